/*
 * Sorts saved solutions into kinds by the counts in their statistics and picks a level's map flags
 * from them. CSolutionManager runs the predicates over a level's records, and GetLevelFlagSprites
 * asks that store for three of the answers.
 */
#include "quillo_full/utils/solutionkinds.h"

#include "quillo_full/utils/levelstats.h"
#include "quillo_full/utils/solutionmanager.h"

namespace quillo {

const char* const MAP_FLAG_SINGLE = "data/gfx/ui/map_flag_single.xml";
const char* const MAP_FLAG_NO_PINS = "data/gfx/ui/map_flag_no_pins.xml";
const char* const MAP_FLAG_AWESOME = "data/gfx/ui/map_flag_awesome.xml";
const char* const MAP_FLAG_ALL = "data/gfx/ui/map_flag_all.xml";

bool IsSingleObjectSolution( const CLevelStats& stats )
{
	// Objects and ropes are added up: one object or one rope gives 1 and passes, one of each gives
	// 2 and fails.
	return stats.myDrawnObjects + stats.myDrawnRopes == 1 && stats.myClickedBall == 0;
}

bool IsNoHingesSolution( const CLevelStats& stats )
{
	return stats.myDrawnPins == 0;
}

bool IsOldSchoolSolution( const CLevelStats& stats )
{
	return stats.myDrawnPins == 0 && stats.myDrawingUnderTheBall < 2 && stats.myClickedBall == 0;
}

bool IsNoRopesSolution( const CLevelStats& stats )
{
	return stats.myDrawnRopes == 0;
}

bool IsAwesomeSolution( const CLevelStats& stats )
{
	return stats.myHasAwesomeSolution;
}

std::pair< std::string, std::string > GetLevelFlagSprites( const std::string& levelFile )
{
	const CSolutionManager* store = CSolutionManager::GetSingleton();
	const bool single = store->HasSingleObjectSolution( levelFile );
	const bool old = store->HasOldSchoolSolution( levelFile );
	const bool awesome = store->HasAwesomeSolution( levelFile );

	// The three answers may come from different solutions of the level.
	std::pair< std::string, std::string > flags;
	if( single )
		flags.first = MAP_FLAG_SINGLE;
	if( old )
		( flags.first.empty() ? flags.first : flags.second ) = MAP_FLAG_NO_PINS;
	if( awesome )
	{
		// Elegant and awesome without old school fill both places; when both are already taken,
		// the level has all three kinds and the combined flag replaces the pair.
		if( flags.first.empty() )
			flags.first = MAP_FLAG_AWESOME;
		else if( flags.second.empty() )
			flags.second = MAP_FLAG_AWESOME;
		else
			flags = std::make_pair( std::string( MAP_FLAG_ALL ), std::string() );
	}
	return flags;
}

} // end of namespace quillo
