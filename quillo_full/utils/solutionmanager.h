#ifndef QUILLO_UTILS_SOLUTIONMANAGER_H
#define QUILLO_UTILS_SOLUTIONMANAGER_H

#include <list>
#include <map>
#include <string>

#include "quillo_full/utils/levelstats.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// The per-user file of the store and its root element.
extern const char* const SOLUTION_STORE_FILE;
extern const char* const SOLUTION_STORE_ROOT;

// The store of the solutions the player saved: for each level file, the
// statistics records of its solutions in the order they were added. Level
// file names are compared in lower case, so one level reached through names
// in different capitals has one list; playback files are compared exactly.
class CSolutionManager
{
public:
	typedef std::list< CLevelStats > SolutionList;
	typedef std::map< std::string, SolutionList > SolutionMap;

	// The one store of the program, empty until something loads or adds;
	// never written by itself (the manager task saves it at quit).
	static CSolutionManager* GetSingleton();

	// Appends the record to the level's list, its level file name set to the
	// name as given; a playback file that the level already lists is not
	// added again, but takes the level's name as given. A solution of no
	// level (an empty name) is not listed, with one line in the log.
	void AddSolution(const std::string& levelFile, CLevelStats stats);
	bool HasSolution(const std::string& levelFile, const std::string& playbackFile) const;
	bool HasLevel(const std::string& levelFile) const;
	// The level's list; a level without one gets an empty list.
	SolutionList& GetSolutions(const std::string& levelFile);
	// A copy of the level's list; empty for a level without solutions
	// (asking adds no level to the store).
	SolutionList GetLevelSolutions(const std::string& levelFile) const;
	// Sets the awesome mark of the record and of the first solution of its
	// level that has the record's playback file.
	void SetAwesomeSolution(CLevelStats& stats, bool awesome);
	void Clear();

	// Whether some saved solution of the level is of the kind (see
	// solutionkinds.h); false for a level without solutions. Asking adds no
	// level to the store.
	bool HasSingleObjectSolution(const std::string& levelFile) const;
	bool HasNoHingesSolution(const std::string& levelFile) const;
	bool HasOldSchoolSolution(const std::string& levelFile) const;
	bool HasNoRopesSolution(const std::string& levelFile) const;
	bool HasAwesomeSolution(const std::string& levelFile) const;

	const SolutionMap& GetAllSolutions() const { return mySolutions; }

	// One "Solution" child per record, in key order and then list order,
	// each naming its level by the record's own level file name. Reading
	// replaces the whole store, skips children of other names and adds each
	// record through AddSolution. A record without a level name is no
	// record the game can place: it is refused as a bad value (the file is
	// kept beside) and left out; one that names its solution file waits for
	// it (TakeUnplacedRecord).
	// The solution folder, read after the store, reads the file that an
	// unplaced record names: that record, taken out of waiting, when there
	// is one, else the record read from the file.
	CLevelStats TakeUnplacedRecord(const std::string& playbackFile, const CLevelStats& fromFile);
	void Serialize(vorn::CXmlSerializer& xml);

	// The store from the file, up to a cut (vorn::LoadPlayerFile); a file
	// that cannot be read, or holds another root, logs one line and leaves
	// the store as it is. A record's value that does not read keeps its
	// default. Such files are kept beside before the store is saved; one
	// that could not be opened is not saved over in this run. mayBeMissing:
	// a player's first start has no store yet, which is no fault to log.
	bool LoadFromFile(const std::string& fileName, bool mayBeMissing = false);
	// Writes beside the file and renames; a failed save logs one line and
	// leaves the old file.
	bool SaveToFile(const std::string& fileName) const;

private:
	bool HasSolutionOfKind(const std::string& levelFile, bool (*isOfKind)(const CLevelStats&)) const;

	SolutionMap mySolutions;
	// Records read without their level, by the solution file they name.
	SolutionList myUnplaced;
};

} // end of namespace quillo

#endif
