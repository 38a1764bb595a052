/*
 * Keeps pins at a fixed place on moving bodies: each pin's point is stored in its carrier's frame
 * and turned back into a world point on demand. Carry records the pose and the place, Follow moves
 * the pins and drops stale records, and Release gives up the records of one body. The records hold
 * plain body pointers, so a body must be released before it is destroyed.
 */
#include "quillo_full/pincarriers.h"

#include "quillo_full/userpin.h"
#include "quillo_full/wallpin.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace quillo {

namespace {

// Reads through the raw pointer, so the pin must still live and one of the two pointers must be
// set.
b2PhysVec2 PlaceOf(const CCarriedPin& pin)
{
	if( pin.wallPin )
	{
		const CFloatPoint& at = pin.wallPin->GetWorldPosition();
		return b2PhysVec2( at.x, at.y );
	}
	return pin.userPin->GetPosition();
}

void Put(const CCarriedPin& pin, const b2PhysVec2& at)
{
	if( pin.wallPin )
		pin.wallPin->SetWorldPosition( CFloatPoint( at.x, at.y ) );
	else
		pin.userPin->SetPosition( at );
}

} // end of anonymous namespace

void CPinCarriers::Carry(CWallPin* pin, b2PhysBody* body)
{
	if( pin == nullptr )
		return;
	CCarriedPin carried;
	carried.wallPin = pin;
	Carry( carried, pin->WatchLife(), body );
}

void CPinCarriers::Carry(CUserPin* pin, b2PhysBody* body)
{
	if( pin == nullptr )
		return;
	CCarriedPin carried;
	carried.userPin = pin;
	Carry( carried, pin->WatchLife(), body );
}

void CPinCarriers::Carry(const CCarriedPin& pin, const CLifeWatch& life, b2PhysBody* body)
{
	// The old record goes before the null check on the body, so a pin has at most one carrier and
	// carrying it on a null body detaches it.
	for( size_t i = 0; i < myCarried.size(); ++i )
	{
		if( myCarried[ i ].pin.wallPin == pin.wallPin && myCarried[ i ].pin.userPin == pin.userPin )
		{
			myCarried[ i ] = myCarried.back();
			myCarried.pop_back();
			break;
		}
	}
	if( body == nullptr )
		return;
	CCarried carried;
	carried.pin = pin;
	carried.life = life;
	carried.body = body;
	carried.bodyPosition = body->GetCenterPosition();
	carried.bodyRotation = body->GetRotation();
	carried.start = PlaceOf( pin );
	// For an unrotated body with its frame at (10, 5) and a pin at (12, 5) this is (2, 0); after a
	// positive quarter turn Follow puts the pin at (10, 7).
	carried.local = body->GetLocalPoint( carried.start );
	carried.placed = carried.start;
	myCarried.push_back( carried );
}

const b2PhysBody* CPinCarriers::CarrierOf(const CWallPin* wallPin, const CUserPin* userPin, const CLifeWatch& life) const
{
	// The address alone would not do: a new pin may be allocated where a deleted one stood.
	for( const CCarried& carried : myCarried )
		if( carried.pin.wallPin == wallPin && carried.pin.userPin == userPin && carried.life.Watches( life ) )
			return carried.body;
	return nullptr;
}

const b2PhysBody* CPinCarriers::CarrierOf(const CWallPin* pin) const
{
	return pin ? CarrierOf( pin, nullptr, pin->WatchLife() ) : nullptr;
}

const b2PhysBody* CPinCarriers::CarrierOf(const CUserPin* pin) const
{
	return pin ? CarrierOf( nullptr, pin, pin->WatchLife() ) : nullptr;
}

void CPinCarriers::Follow()
{
	for( size_t i = 0; i < myCarried.size(); )
	{
		CCarried& carried = myCarried[ i ];
		// IsAlive must come first, since PlaceOf reads the pin itself.
		if( !carried.life.IsAlive() || !( PlaceOf( carried.pin ) == carried.placed ) )
		{
			// The last record fills the gap and i stays, so that the moved record is looked at
			// next.
			carried = myCarried.back();
			myCarried.pop_back();
			continue;
		}
		// Worked out from where the pin was taken on, never step by step:
		// steps would add up their rounding, and a body put back exactly
		// where it was would leave its pin beside its place.
		const b2PhysBody* body = carried.body;
		const bool back = body->GetCenterPosition() == carried.bodyPosition && body->GetRotation() == carried.bodyRotation;
		const b2PhysVec2 at = back ? carried.start : body->GetWorldPoint( carried.local );
		if( !( at == carried.placed ) )
		{
			Put( carried.pin, at );
			carried.placed = at;
		}
		++i;
	}
}

std::vector< CCarriedPin > CPinCarriers::Release(const b2PhysBody* body)
{
	std::vector< CCarriedPin > released;
	for( size_t i = 0; i < myCarried.size(); )
	{
		if( myCarried[ i ].body != body )
		{
			++i;
			continue;
		}
		// Only living pins are answered, as the caller gets raw pointers; the records of dead ones
		// are dropped all the same.
		if( myCarried[ i ].life.IsAlive() )
			released.push_back( myCarried[ i ].pin );
		myCarried[ i ] = myCarried.back();
		myCarried.pop_back();
	}
	return released;
}

} // end of namespace quillo
