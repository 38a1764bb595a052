#ifndef QUILLO_UTILS_SOLUTIONFILES_H
#define QUILLO_UTILS_SOLUTIONFILES_H

#include <string>

namespace quillo {

class CSolutionManager;

// Reads the head of a saved solution (a "Playback" file): its version, the
// level it solves (the trimmed and decoded last line between the lines of
// "<Level>" and "</Level>", none when there is no line between them) and its
// "LevelStats", and adds the solution to the store. Reading stops at the
// end of the statistics; the level and the recorded actions behind them are
// not read. A solution that is not listed says why in one log line, "Can't
// load solution: FILE, because ...": it could not be opened or read through
// (with the system's reason), no Playback element begins in it, its version
// is not digits and dots, or it is older than version 1.2.0 (a head without
// a version is of 1.0.0). Versions compare number by number, so 1.10.0 is
// newer than 1.2.0.
void LoadSolutionFile( const std::string& file, CSolutionManager& store );

// LoadSolutionFile for every "*.xml" file of the folder, in the folder
// listing's order.
void LoadSolutionFolder( const std::string& folder, CSolutionManager& store );

// Whether the version (digits and dots) is the same as or newer than the
// other, comparing the numbers between the dots one by one; a missing
// number counts as 0.
bool IsVersionAtLeast( const std::string& version, const std::string& other );

} // end of namespace quillo

#endif
