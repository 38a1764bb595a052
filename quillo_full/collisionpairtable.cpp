/*
 * Counts, for each unordered pair of bodies, the rules that keep the two apart; a count of 1 or
 * more stops them colliding. Access by pair goes through MakeKey, so the order of the two
 * arguments does not matter, while the operations on one body scan the whole map and test both
 * halves of the key. A count of 0 and a missing entry both let the pair collide, but GetRuleCount
 * tells them apart.
 */
#include "quillo_full/collisionpairtable.h"

#include <functional>
#include <limits>

#include "quillo_full/collisionpairrules.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {

CCollisionPairTable* CCollisionPairTable::Of(b2PhysWorld* world)
{
	if( world == nullptr )
		return nullptr;
	// The cast gives null both for a world without a filter and for one whose filter is of another
	// class.
	CCollisionPairFilter* filter = dynamic_cast< CCollisionPairFilter* >( world->m_filter );
	return filter ? &filter->GetCollisionPairs() : nullptr;
}

CCollisionPairTable::Key CCollisionPairTable::MakeKey(b2PhysBody* a, b2PhysBody* b)
{
	// std::less gives a total order on unrelated pointers, which < does not.
	return std::less< b2PhysBody* >()( b, a ) ? Key( b, a ) : Key( a, b );
}

bool CCollisionPairTable::ShouldCollide(b2PhysBody* a, b2PhysBody* b) const
{
	// Looks up with find, because operator[] would add an entry to the map.
	std::map< Key, std::int16_t >::const_iterator entry = myPairs.find( MakeKey( a, b ) );
	return entry == myPairs.end() || entry->second < 1;
}

void CCollisionPairTable::AddRule(b2PhysBody* a, b2PhysBody* b)
{
	// A missing entry is created at 0, so the first rule brings the count to 1.
	std::int16_t& count = myPairs[ MakeKey( a, b ) ];
	// A count that cannot grow further still keeps the pair apart.
	if( count < std::numeric_limits< std::int16_t >::max() )
		++count;
}

void CCollisionPairTable::RemoveRule(b2PhysBody* a, b2PhysBody* b)
{
	std::int16_t& count = myPairs[ MakeKey( a, b ) ];
	if( count > 0 )
		--count;
}

void CCollisionPairTable::Reset(b2PhysBody* a, b2PhysBody* b, bool allowCollision)
{
	if( allowCollision )
		myPairs[ MakeKey( a, b ) ] = 0;
	else
		AddRule( a, b );
}

void CCollisionPairTable::RemoveBody(b2PhysBody* body)
{
	for( std::map< Key, std::int16_t >::iterator i = myPairs.begin(); i != myPairs.end(); )
	{
		// Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
		if( i->first.first == body || i->first.second == body )
			i = myPairs.erase( i );
		else
			++i;
	}
}

void CCollisionPairTable::Clear()
{
	myPairs.clear();
}

int CCollisionPairTable::GetRuleCount(b2PhysBody* a, b2PhysBody* b) const
{
	std::map< Key, std::int16_t >::const_iterator entry = myPairs.find( MakeKey( a, b ) );
	return entry == myPairs.end() ? -1 : entry->second;
}

int CCollisionPairTable::GetEntryCountOf(const b2PhysBody* body) const
{
	int count = 0;
	for( const std::pair< const Key, std::int16_t >& entry : myPairs )
		count += entry.first.first == body || entry.first.second == body;
	return count;
}

} // end of namespace quillo
