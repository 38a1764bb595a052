#ifndef QUILLO_UTILS_QUILLOLEVELLIST_H
#define QUILLO_UTILS_QUILLOLEVELLIST_H

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "quillo_full/utils/starmanager.h"
#include "vorn/designpatterns/singleton/singleton.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// One level of the list ("Level").
struct LevelListEntry
{
	// The level file as the game loads it; compared byte for byte.
	std::string filename;
	// The name shown; the file name serves when it is empty.
	std::string level_name;
	bool completed = false;
	int island_id = 0;
};

// The player's progress: the game's levels in play order with their
// completed flags and islands, the level being played, the level last
// started and the stars (CStarManager).
//
// Index 0 is a placeholder with an empty file name: the levels' positions in
// the list files start at 1. Menus and the map show the levels 1 to count -
// 1; the operations here do not skip the placeholder unless they say so, so
// it may take an island or the completed flag, which its file keeps at
// position 0; a level named at position 0 is not read.
//
// The list reads the installation's default list "data/level_list.xml" and
// then, on top of it, the player's list "data/player_level_list.xml" (the
// per-user copy when there is one). A player's list of the current version
// overrides the default entries at its positions; one of a lower version
// only lends its completed flags and islands, by file name, and lowers the
// list's version so that the next save writes that version again. The list
// is saved to the per-user folder at every completed level and when the
// process ends.
class CQuilloLevelList : public vorn::CSingleton< CQuilloLevelList >
{
public:
	// Reads the default list, then the player's list.
	CQuilloLevelList();
	// Saves the list to the per-user folder.
	~CQuilloLevelList() override;

	// The entry count, the placeholder included.
	int GetLevelCount() const { return static_cast< int >( myLevels.size() ); }
	// "" out of range.
	std::string GetLevelFile( int index ) const;
	// False out of range.
	bool IsLevelCompleted( int index ) const;
	// The flag of the first entry with exactly that file name; false when
	// none has it.
	bool IsLevelFileCompleted( const std::string& file ) const;
	// The first such entry's level name, or the file name when that is
	// empty; "" when no entry has the file.
	std::string GetLevelName( const std::string& file ) const;

	// Whether an entry has exactly that file name.
	bool HasLevel( const std::string& file ) const;
	// Whether an entry's file name, lower-cased as in star ids
	// (CStarManager::MakeStarLevel), is that text.
	bool HasStarLevel( std::string_view starLevel ) const;

	// The current level becomes the first entry with the file; a file that
	// no entry has leaves no current level, so that finishing that level
	// completes nothing of the list.
	void SetCurrentLevel( const std::string& file );
	// The level last started (not the current index).
	std::string GetCurrentLevel() const { return myLastPlayedLevel; }

	// Change the first entry with that file name; nothing when none has it.
	void SetLevelCompleted( const std::string& file, bool completed );
	// An island outside 0 to 9999, which the list's file cannot keep, is
	// not taken (logged).
	void SetLevelIsland( const std::string& file, int island );

	// Entries on the island with a file name, and those of them completed.
	int CountLevelsOnIsland( int island ) const;
	int CountCompletedLevelsOnIsland( int island ) const;

	// Appends the level (no name, not completed, island 0) unless an entry
	// has that file name already.
	void AddLevel( const std::string& file );

	// Marks the current level completed and moves on to the next (only
	// while the current index lies in the list), saves the list in any case,
	// and answers the next level's file ("" past the last, and for a level
	// not in the list).
	std::string CompleteCurrentLevel();
	// Every entry, the placeholder too, completed with its stars 0 to 4;
	// answers the entry count. Saves nothing.
	int CompleteAllLevels();
	// Clears every completed flag and every star; the bonus and last seen
	// star counts stay until the next UpdateBonusStars. Saves nothing.
	void ResetProgress();
	// Whether ResetProgress would forget anything: a completed level or a
	// collected star.
	bool HasProgress() const;

	CStarManager& GetStarManager() { return myStarManager; }
	const CStarManager& GetStarManager() const { return myStarManager; }

	const std::vector< LevelListEntry >& GetLevels() const { return myLevels; }
	int GetVersion() const { return myVersion; }
	bool GetShowMap() const { return myShowMap; }

	// Reads a list file on top of what the list holds (see the class
	// comment); a file that cannot be read leaves the list unchanged and
	// answers false. Of a file cut off inside its root, what comes before
	// the cut is read. A file whose root is not "LevelList" is not read. A
	// value that does not read whole or lies outside the range the game
	// writes (a version past CURRENT_VERSION, a position or island past
	// 9999, a star other than 0 or 1) is left out alone: the entry keeps its
	// other values, and an entry whose position is so damaged goes to the
	// level of its file name (past the last entry when the list has none).
	// Such a file is kept beside before the list is saved over it
	// (vorn::LoadPlayerFile); one that could not be opened is not saved
	// over in this run. mayBeMissing: a player's first start has no list
	// yet, which is no fault to log.
	bool Load( const std::string& file, bool mayBeMissing = false );
	// Writes the list ("LevelList") to the file, beside it first; false,
	// with one log line, when it cannot be written.
	bool SaveTo( const std::string& file ) const;
	// SaveTo the per-user "data/player_level_list.xml".
	bool Save() const;

	// The root's attributes "show_map" and "version", then the children
	// "LastPlayedLevel", one "Level" per entry from index 0 and
	// "StarManager". Past the entries of the installation's list, an entry
	// with nothing in it is left out (the last one excepted): reading the
	// file makes it again, and a player's list naming position 9999 is
	// written as a few entries, not ten thousand.
	void Serialize( vorn::CXmlSerializer& xml );

	// The file or solution last started; the game task sets it directly.
	std::string myLastPlayedLevel;

	// The format version the program writes.
	static constexpr int CURRENT_VERSION = 2;

private:
	static constexpr int NO_CURRENT_LEVEL = -1;

	// The first entry with exactly that file name; null when none has it.
	LevelListEntry* FindEntry( const std::string& file );

	std::vector< LevelListEntry > myLevels;
	// The entries of the installation's list, each written as it stands.
	int myDefaultCount = 0;
	int myCurrentLevel = 0;
	// The entries' file names as star ids have them, made when first asked
	// after the entries changed.
	mutable std::set< std::string, std::less<> > myStarLevels;
	mutable bool myStarLevelsKnown = false;
	CStarManager myStarManager;
	int myVersion = CURRENT_VERSION;
	bool myShowMap = true;
};

// The default list of the installation and the player's list, relative to
// the working folder or to the per-user folder.
extern const char* const DEFAULT_LEVEL_LIST_FILE;
extern const char* const PLAYER_LEVEL_LIST_FILE;

// CountLevelsOnIsland of the one list.
int CountIslandLevels( int island );

// Whether the solution store holds an elegant, an old-school and an awesome
// solution of the level.
bool HasAllSolutionKinds( const std::string& levelFile );
// Completed entries (the placeholder included) whose level has all kinds.
int CountBonusStars( const CQuilloLevelList& levels );
int CountBonusStars();
// Entries on the island with a file name whose level has all kinds,
// completed or not.
int CountBonusStarsOnIsland( int island );

} // end of namespace quillo

#endif
