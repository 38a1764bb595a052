#ifndef QUILLO_LEVELSTATS_H
#define QUILLO_LEVELSTATS_H

#include <string>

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

} // end of namespace quillo

#endif
