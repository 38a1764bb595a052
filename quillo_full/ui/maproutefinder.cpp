/*
 * Searches the level graph greedily by id distance to the goal and turns the result into a list of
 * level ids. Search expands the start, then moves entries from open to visited through Expand
 * until the goal is picked, and BuildPath walks the predecessors back from it. levels and
 * connections must be filled beforehand. Only path is cleared between searches, so one object
 * serves one trip.
 */
#include "quillo_full/ui/maproutefinder.h"

#include <cstdlib>

namespace quillo {
namespace {

// Pairs this far from the goal's id or farther are never picked.
const int FAR_AWAY = 1000000;

} // end of anonymous namespace

CMapRouteFinder::CMapRouteFinder()
	: goal( -1 )
{
}

CMapRouteFinder::~CMapRouteFinder()
{
}

bool CMapRouteFinder::IsVisited( int level ) const
{
	for( const CStep& step : visited )
		if( step.first == level )
			return true;
	return false;
}

bool CMapRouteFinder::IsPassable( int level ) const
{
	if( IsVisited( level ) || !IsLevel( level ) )
		return false;
	if( levels[ level ].IsOpen() )
		return true;
	if( level != goal )
		return false;
	// A closed goal is reachable from an open neighbour.
	for( const CLevelConnection& connection : connections )
	{
		int other = -1;
		if( connection.myFirst == level )
			other = connection.mySecond;
		else if( connection.mySecond == level )
			other = connection.myFirst;
		if( IsLevel( other ) && levels[ other ].IsOpen() )
			return true;
	}
	return false;
}

void CMapRouteFinder::GetNeighbours( int level, std::list< int >& neighbours ) const
{
	// -1 marks a connection's missing end; it is no level to start from.
	if( !IsLevel( level ) )
		return;
	for( const CLevelConnection& connection : connections )
	{
		if( !IsLevel( connection.myFirst ) && connection.myFirst != -1 )
			continue;
		if( !IsLevel( connection.mySecond ) && connection.mySecond != -1 )
			continue;
		int neighbour;
		if( connection.myFirst == level )
			neighbour = connection.mySecond;
		else if( connection.mySecond == level )
			neighbour = connection.myFirst;
		else
			continue;
		if( neighbour != -1 && IsPassable( neighbour ) )
			neighbours.push_back( neighbour );
	}
}

void CMapRouteFinder::Expand( int level, int predecessor )
{
	std::list< int > neighbours;
	GetNeighbours( level, neighbours );
	// Levels already waiting in open are not filtered out, so one level can stand there several
	// times with different predecessors.
	for( int neighbour : neighbours )
		open.push_back( CStep( neighbour, level ) );
	visited.push_back( CStep( level, predecessor ) );
}

CMapRouteFinder::CStep CMapRouteFinder::Lookup( int level ) const
{
	// The oldest entry wins: a level expanded twice keeps its first predecessor, which was
	// expanded before it, so the walk back cannot circle.
	for( const CStep& step : visited )
		if( step.first == level )
			return step;
	for( const CStep& step : open )
		if( step.first == level )
			return step;
	return CStep( level, -1 );
}

void CMapRouteFinder::Search( int start, int goalLevel )
{
	goal = goalLevel;
	path.clear();
	// The start is not tested for passability, so a trip may begin on a closed level.
	Expand( start, -1 );
	for( int iteration = 0; !open.empty() && iteration < MAX_ITERATIONS; ++iteration )
	{
		int best = -1;
		long long bestDistance = FAR_AWAY;
		for( size_t i = 0; i < open.size(); ++i )
		{
			const long long distance = std::llabs( static_cast< long long >( open[ i ].first ) - goal );
			// On equal distances the earlier entry wins: for goal 7, ids 5 and 9 are both 2 away.
			if( distance < bestDistance )
			{
				bestDistance = distance;
				best = static_cast< int >( i );
			}
		}
		if( best < 0 )
			continue;
		if( open[ best ].first == goal )
		{
			BuildPath( best, start );
			return;
		}
		// Copied first, because its slot is overwritten by the last entry and Expand may
		// reallocate open.
		const CStep picked = open[ best ];
		open[ best ] = open.back();
		open.pop_back();
		Expand( picked.first, picked.second );
	}
}

void CMapRouteFinder::BuildPath( int openIndex, int start )
{
	path.clear();
	if( openIndex < 0 || openIndex >= static_cast< int >( open.size() ) )
		return;
	const CStep end = open[ openIndex ];
	path.push_front( end.first );
	int predecessor = end.second;
	// With start 2 and steps 3, 4 to goal 5 this gives 3, 4, 5; with 5 right beside 2 it gives 2,
	// 5.
	for( int count = 0; count < MAX_PATH_LENGTH; ++count )
	{
		path.push_front( predecessor );
		predecessor = Lookup( predecessor ).second;
		if( predecessor == -1 || predecessor == start )
			break;
	}
}

} // end of namespace quillo
