#ifndef QUILLO_UTILS_LEVELMETADATA_H
#define QUILLO_UTILS_LEVELMETADATA_H

#include <string>

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// What a level says about itself, kept in its "MetaData" element: who made
// it and when, with which version of the game, its name and description,
// and two flags. The physics task holds the record of the current level;
// the editor fills it before saving, solutions copy it.
//
//   <MetaData full_version="0" is_editable="1">
//     <UID/> <Author/> <DateCreated/> <GameVersion/> <LevelName/> <LevelDescription/>
//   </MetaData>
//
// The texts are written as they are: the XML writer escapes what needs it,
// so a name holding "&" or "<" reads back unchanged and saving twice writes
// the same text.
class CLevelMetadata
{
public:
	CLevelMetadata();

	// Every text empty, not a full version, editable.
	void Clear();

	// Reading takes only what the element has; the rest keeps its value.
	void Serialize(vorn::CXmlSerializer& xml);

	std::string uid;
	std::string author;
	std::string dateCreated;
	std::string gameVersion;
	std::string levelName;
	std::string levelDescription;
	bool fullVersion;
	bool editable;
};

} // end of namespace quillo

#endif
