#ifndef QUILLO_UTILS_MAPDATAFILE_H
#define QUILLO_UTILS_MAPDATAFILE_H

#include <functional>
#include <string>
#include <vector>

#include "quillo_full/ui/levelmapdata.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// The map data file, relative to the working folder.
extern const char* const MAP_DATA_FILE;

// The map's levels and paths ("MapData" in "data/map/map_data.xml"):
// entry i is the level with id i.
//
// Reading replaces both lists. Each "LevelEntry" goes to the slot of its id,
// the list growing as far as needed (a later entry of the same id wins);
// slots no entry filled hold default entries, and every entry's id is its
// index afterwards. Ids below 0 or above MAX_LEVEL_ID and connections that
// name a level outside the list (-1 stands for none and is kept) are
// skipped with one warning each. LevelEntry and Connection elements may be
// interleaved; other children are ignored.
//
// Writing gives one "LevelEntry" per slot in index order, then one
// "Connection" per path in list order.
class CLevelMapData
{
public:
	// The largest level id a map may use: a hostile file must not make the
	// list grow without bound.
	static constexpr int MAX_LEVEL_ID = 4096;

	void Serialize( vorn::CXmlSerializer& xml );

	// When set, reading opens each entry that an element filled with
	// SetOpen( rule( entry ) ); without it, and in slots no element filled,
	// entries stay closed.
	std::function< bool( const CLevelEntry& ) > myOpenRule;

	std::vector< CLevelEntry > myLevels;
	std::vector< CLevelConnection > myConnections;
};

// Whether some entry carries exactly that level file (case-sensitive).
bool MapDataHasLevel( const CLevelMapData& map, const std::string& levelFile );

} // end of namespace quillo

#endif
