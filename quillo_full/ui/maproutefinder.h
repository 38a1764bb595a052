#ifndef QUILLO_UI_MAPROUTEFINDER_H
#define QUILLO_UI_MAPROUTEFINDER_H

#include <list>
#include <utility>
#include <vector>

#include "quillo_full/ui/levelmapdata.h"

namespace quillo {

// Finds the way of the map ball from one level to another along the map's
// connections, for one trip. The ball may pass only through open levels;
// the goal itself may be closed when it lies next to an open level.
//
// The search is greedy on level ids: of the levels found but not yet
// expanded it always expands the one whose id is closest to the goal's id.
// Map levels are numbered along their paths, so this finds the natural way;
// it need not be the shortest one.
class CMapRouteFinder
{
public:
	// A level and the level it was reached from (-1 for none).
	typedef std::pair< int, int > CStep;

	// Bounds on the work of one search, whatever the map holds.
	enum { MAX_ITERATIONS = 10000, MAX_PATH_LENGTH = 1000 };

	CMapRouteFinder();
	~CMapRouteFinder();

	bool IsVisited( int level ) const;
	bool IsPassable( int level ) const;
	// The passable levels joined to the level, in connection order.
	// Connections with an end outside the level list lead nowhere.
	void GetNeighbours( int level, std::list< int >& neighbours ) const;
	void Expand( int level, int predecessor );
	CStep Lookup( int level ) const;
	// Fills path; empty when the goal cannot be reached.
	void Search( int start, int goal );
	void BuildPath( int openIndex, int start );

	int goal;
	// Level ids in travel order. The start is at the front only when it is
	// the goal's own predecessor.
	std::list< int > path;
	std::vector< CStep > visited;
	std::vector< CStep > open;
	std::vector< CLevelEntry > levels;
	std::vector< CLevelConnection > connections;

private:
	bool IsLevel( int level ) const { return level >= 0 && level < static_cast< int >( levels.size() ); }
};

} // end of namespace quillo

#endif
