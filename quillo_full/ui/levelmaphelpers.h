#ifndef QUILLO_UI_LEVELMAPHELPERS_H
#define QUILLO_UI_LEVELMAPHELPERS_H

#include <string>
#include <vector>

#include "quillo_full/ui/levelmapdata.h"
#include "vorn/gfx/rect.h"

namespace quillo {

// The small rules of the island map that its views share.

// Whether an entry is a gate onto the sea map for the route rules: a sea exit,
// or a harbour of the first island (where the harbour is drawn as an exit).
bool IsSeaGate( const CLevelEntry& entry );

// The kind a level box shows: the entry's type, except that a harbour of the
// first island shows as a sea exit.
int GetLevelBoxKind( const CLevelEntry& entry );

// Whether a connection joins the level to an open neighbour that is not a
// sea gate: the way back from the sea map (type 3) and the first island's
// harbour give no access. Connections and neighbours outside the list are
// skipped.
bool IsLevelAccessible( int level, const std::vector< CLevelEntry >& levels, const std::vector< CLevelConnection >& connections );

// Spreads island ids from levels that have one along connections to
// ordinary levels (type 0) that have none, in five passes over the
// connections in list order. Connections with an end outside the list are
// skipped.
void PropagateIslandIds( std::vector< CLevelEntry >& levels, const std::vector< CLevelConnection >& connections );

// "data/map/island0" + number + "_drawing.xml": island 1 gives island01,
// island 12 gives island012.
std::string GetIslandDrawingFile( int island );

// How a route between two levels is drawn on the island view.
enum ERouteStyle
{
	// Grey and thin: a way not yet travelled.
	ROUTE_LIGHT = 0,
	// Dark: a way between levels the player has done.
	ROUTE_DARK = 1
};

// Whether the route starts at the level the map opened at and leads to a
// level not yet completed (the next route, drawn again after a short
// while); the current level is compared by file name, exactly. A current
// level the player left unsolved opens no way onwards: its routes are not
// drawn again, as if a level beyond it had just been reached.
bool RouteTouchesCurrentLevel( const CLevelEntry& a, const CLevelEntry& b, const std::string& currentLevel );

// Light when one end is a sea gate and the other not completed, when the
// route touches the current level, or when neither end is a completed
// level (a sea exit counts as not completed); dark otherwise.
ERouteStyle GetRouteStyle( const CLevelEntry& a, const CLevelEntry& b, const std::string& currentLevel );

// The distance from p to the nearest point of the segment a-b.
float DistanceToSegment( const vorn::math::CVector2< float >& a, const vorn::math::CVector2< float >& b,
	const vorn::math::CVector2< float >& p );

// The rectangle of the size centred on the point, its corner truncated
// towards zero: 57 wide around x 100 starts at 71, around x -100 at -128.
vorn::CRect< int > MakeCenteredRect( const CMapPoint& centre, int width, int height );

// The console line of the message that a level box cannot be entered (a
// locked box, or a click while the map already leaves): a message box with
// the localized text and title, each quoted; "" when a text cannot be
// quoted. The map composes it and does not run it.
std::string MakeCannotAccessLine();

// Where a map point shows on the display through the game's camera (turn
// left out): the inverse of CCamera::DisplayToScreen.
vorn::math::CVector2< float > MapToDisplay( const vorn::math::CVector2< float >& point );

} // end of namespace quillo

#endif
