#ifndef QUILLO_UTILS_SOLUTIONKINDS_H
#define QUILLO_UTILS_SOLUTIONKINDS_H

#include <string>
#include <utility>

namespace quillo {

struct CLevelStats;

// The kinds of solution the map rewards, by what a saved solution's
// statistics counted. A level solved in the first, third and fifth way
// (elegant, old school, awesome) earns a bonus star once completed.

// Elegant: one drawn object or one rope, and the ball never clicked.
bool IsSingleObjectSolution( const CLevelStats& stats );
bool IsNoHingesSolution( const CLevelStats& stats );
// Old school: no pins, at most one stroke under the ball, no ball click.
bool IsOldSchoolSolution( const CLevelStats& stats );
bool IsNoRopesSolution( const CLevelStats& stats );
bool IsAwesomeSolution( const CLevelStats& stats );

// The map flags of a level by the kinds its saved solutions show: elegant,
// old school and awesome in this order fill the first and then the second
// place; a level with all three shows "data/gfx/ui/map_flag_all.xml" alone.
// Empty texts mean no flag.
std::pair< std::string, std::string > GetLevelFlagSprites( const std::string& levelFile );

extern const char* const MAP_FLAG_SINGLE;
extern const char* const MAP_FLAG_NO_PINS;
extern const char* const MAP_FLAG_AWESOME;
extern const char* const MAP_FLAG_ALL;

} // end of namespace quillo

#endif
