#ifndef QUILLO_UTILS_LEVELSTATS_H
#define QUILLO_UTILS_LEVELSTATS_H

#include <string>

namespace vorn {
class CXmlNode;
class CXmlSerializer;
}

namespace quillo {

// The statistics of one play of a level: play time and what the player drew,
// clicked and erased. Each level's scripted events keep one; one record for
// the whole program counts the game in progress.
struct CLevelStats
{
	// The counters 0, the flags false, "Version" "1.0.0", the playback file
	// empty; the level file name stays.
	void Reset();

	// The record of the game in progress, made on first use.
	static CLevelStats& GetSingleton();

	// The record as an element: the counts and the flag as the attributes
	// "time", "drawn_objects", "drawn_ropes", "clicked_ball", "drawn_pins",
	// "drawing_under_the_ball", "erased_objects" and "has_awesome_solution";
	// with mySerializeFiles also the children "LevelFilename",
	// "PlaybackFile" and "Version". Reading keeps what the element lacks,
	// and refuses (CXmlSerializer::NoteBadValue) a count below zero, a flag
	// other than 0 or 1 and a version that is not digits and dots.
	void Serialize(vorn::CXmlSerializer& xml);

	unsigned int myTime = 0;
	int myDrawnObjects = 0;
	int myDrawnRopes = 0;
	int myClickedBall = 0;
	int myDrawnPins = 0;
	int myDrawingUnderTheBall = 0;
	int myErasedObjects = 0;
	bool myHasAwesomeSolution = false;
	std::string myLevelFilename;
	std::string myVersion = "1.0.0";
	std::string myPlaybackFile;
	// Whether the file names are read and written with the counts.
	bool mySerializeFiles = false;
};

// Whether the text is a version as the game writes one: digits and dots.
bool IsVersionText(const std::string& text);

// Reads the record from the element; nothing happens for null.
void ReadLevelStatsXml(const vorn::CXmlNode* element, CLevelStats& stats);
// Writing: adds the record as a child element of that name to the
// serializer's current element.
void AddLevelStatsElement(vorn::CXmlSerializer& xml, const std::string& name, const CLevelStats& stats);

} // end of namespace quillo

#endif
