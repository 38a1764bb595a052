/*
 * Decides how island map entries are shown, which of them can be entered and how the routes
 * between them look, and turns map positions into rectangles and display points. Connections name
 * levels by their index in the level list, so the functions that follow them check each index
 * before use. The sea gate test feeds both the access rule and the route style, so a change to it
 * shows in both. No state is kept here; only the camera and the localized texts are read from
 * outside.
 */
#include "quillo_full/ui/levelmaphelpers.h"

#include <cmath>

#include "quillo_full/camera.h"
#include "quillo_full/locales.h"
#include "vorn/consolequote.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace quillo {

namespace {

bool IsIndex( int index, const std::vector< CLevelEntry >& levels )
{
	// The cast keeps the comparison signed. An empty list refuses 0 as well.
	return index >= 0 && index < static_cast< int >( levels.size() );
}

} // end of anonymous namespace

bool IsSeaGate( const CLevelEntry& entry )
{
	return entry.myType == CLevelEntry::TYPE_SEA_EXIT
		|| ( entry.myType == CLevelEntry::TYPE_HARBOUR && entry.myIslandId == 1 );
}

int GetLevelBoxKind( const CLevelEntry& entry )
{
	if( entry.myType == CLevelEntry::TYPE_HARBOUR && entry.myIslandId == 1 )
		return CLevelEntry::TYPE_SEA_EXIT;
	return entry.myType;
}

bool IsLevelAccessible( int level, const std::vector< CLevelEntry >& levels, const std::vector< CLevelConnection >& connections )
{
	for( const CLevelConnection& connection : connections )
	{
		// Connections have no direction, so the level may stand at either end.
		int neighbour;
		if( connection.myFirst == level )
			neighbour = connection.mySecond;
		else if( connection.mySecond == level )
			neighbour = connection.myFirst;
		else
			continue;
		if( !IsIndex( neighbour, levels ) )
			continue;
		const CLevelEntry& entry = levels[ neighbour ];
		if( !entry.IsOpen() || IsSeaGate( entry ) )
			continue;
		return true;
	}
	return false;
}

void PropagateIslandIds( std::vector< CLevelEntry >& levels, const std::vector< CLevelConnection >& connections )
{
	// An id runs down a chain in one pass when the connections are listed in its direction, but
	// moves one step a pass against it. With 0-1, 1-2, 2-3 in that order, an id at level 0 needs
	// one pass and an id at level 3 needs three.
	for( int pass = 0; pass < 5; ++pass )
	{
		for( const CLevelConnection& connection : connections )
		{
			if( !IsIndex( connection.myFirst, levels ) || !IsIndex( connection.mySecond, levels ) )
				continue;
			CLevelEntry& a = levels[ connection.myFirst ];
			CLevelEntry& b = levels[ connection.mySecond ];
			// Pairs that agree and pairs with two different ids are passed over, so an id once set
			// is not overwritten. Exactly one of the two is 0 after this test.
			if( a.myIslandId == b.myIslandId || ( a.myIslandId != 0 && b.myIslandId != 0 ) )
				continue;
			if( a.myType != CLevelEntry::TYPE_LEVEL || b.myType != CLevelEntry::TYPE_LEVEL )
				continue;
			if( a.myIslandId == 0 )
				a.myIslandId = b.myIslandId;
			if( b.myIslandId == 0 )
				b.myIslandId = a.myIslandId;
		}
	}
}

std::string GetIslandDrawingFile( int island )
{
	return "data/map/island0" + vorn::IntToString( island ) + "_drawing.xml";
}

bool RouteTouchesCurrentLevel( const CLevelEntry& a, const CLevelEntry& b, const std::string& currentLevel )
{
	// Without this an entry with an empty file name would match an empty current level.
	if( currentLevel.empty() )
		return false;
	return ( a.myLevelFilename == currentLevel && a.IsOpen() && !b.IsOpen() )
		|| ( b.myLevelFilename == currentLevel && b.IsOpen() && !a.IsOpen() );
}

ERouteStyle GetRouteStyle( const CLevelEntry& a, const CLevelEntry& b, const std::string& currentLevel )
{
	if( ( IsSeaGate( a ) && !b.IsOpen() ) || ( IsSeaGate( b ) && !a.IsOpen() ) )
		return ROUTE_LIGHT;
	if( RouteTouchesCurrentLevel( a, b, currentLevel ) )
		return ROUTE_LIGHT;
	// The type counts here as well as the state: two open sea exits are joined by a light route,
	// an open sea exit and a completed level by a dark one.
	const bool aUndone = !a.IsOpen() || a.myType == CLevelEntry::TYPE_SEA_EXIT;
	const bool bUndone = !b.IsOpen() || b.myType == CLevelEntry::TYPE_SEA_EXIT;
	if( aUndone && bUndone )
		return ROUTE_LIGHT;
	return ROUTE_DARK;
}

float DistanceToSegment( const vorn::math::CVector2< float >& a, const vorn::math::CVector2< float >& b,
	const vorn::math::CVector2< float >& p )
{
	const vorn::math::CVector2< float > closest = vorn::math::ClosestPointOnSegment( a, b, p );
	const float dx = p.x - closest.x;
	const float dy = p.y - closest.y;
	return std::sqrt( dx * dx + dy * dy );
}

vorn::CRect< int > MakeCenteredRect( const CMapPoint& centre, int width, int height )
{
	return vorn::CRect< int >( static_cast< int >( centre.x - width * 0.5 ), static_cast< int >( centre.y - height * 0.5 ), width, height );
}

vorn::math::CVector2< float > MapToDisplay( const vorn::math::CVector2< float >& point )
{
	// The camera shows P at C + Z (P - C) + (O - C).
	CCamera* camera = CCamera::GetSingleton();
	const CFloatPoint& centre = camera->GetTransformer()->GetCentre();
	const CFloatPoint offset = camera->GetOffset();
	const float zoom = camera->GetScale();
	// With the centre at 400, zoom 2 and offset 450, a point at 500 shows at 400 + 2 * 100 + 450 -
	// 400 = 650.
	return vorn::math::CVector2< float >( centre.x + zoom * ( point.x - centre.x ) + offset.x - centre.x,
		centre.y + zoom * ( point.y - centre.y ) + offset.y - centre.y );
}

std::string MakeCannotAccessLine()
{
	const std::string text = vorn::QuoteConsoleArgument( Localize( "LOL_YOU_CANNOT_ACCESS" ), "MakeCannotAccessLine" );
	const std::string title = vorn::QuoteConsoleArgument( Localize( "LOL_NEEDS_MORE_STARS" ), "MakeCannotAccessLine" );
	// One missing text drops the whole line, so the caller gets a complete command or nothing.
	if( text.empty() || title.empty() )
		return std::string();
	return "Game::OpenPopUp( \"popup_messagebox\", " + text + ", \"\", " + title + " )";
}

} // end of namespace quillo
