// The bodies that carry the pins of a level being edited: a carried pin
// keeps its place on its body in every pose, exactly the place it had once
// the body is back; a pin moved otherwise, deleted or let go of is carried
// no more.
#include "quillo_full/pincarriers.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/userpin.h"
#include "quillo_full/wallpin.h"
#include "tests/quillo_full/worldtestutils.h"

namespace quillo {
namespace {

using namespace test;

// Either kind of pin, by the operations the carriers use.
struct SPinKind
{
	const char* what;
	std::function< std::shared_ptr< void >( b2PhysWorld*, const b2PhysVec2& ) > make;
	std::function< void( CPinCarriers&, void*, b2PhysBody* ) > carry;
	std::function< bool( const CPinCarriers&, void* ) > isCarried;
	std::function< b2PhysVec2( void* ) > place;
	std::function< void( void*, const b2PhysVec2& ) > put;
};

std::vector< SPinKind > PinKinds()
{
	return {
		{ "wall pin",
			[]( b2PhysWorld*, const b2PhysVec2& at ) {
				std::shared_ptr< CWallPin > pin( new CWallPin );
				pin->SetWorldPosition( CFloatPoint( at.x, at.y ) );
				return std::shared_ptr< void >( pin );
			},
			[]( CPinCarriers& carriers, void* pin, b2PhysBody* body ) { carriers.Carry( static_cast< CWallPin* >( pin ), body ); },
			[]( const CPinCarriers& carriers, void* pin ) { return carriers.IsCarried( static_cast< CWallPin* >( pin ) ); },
			[]( void* pin ) {
				const CFloatPoint& at = static_cast< CWallPin* >( pin )->GetWorldPosition();
				return b2PhysVec2( at.x, at.y );
			},
			[]( void* pin, const b2PhysVec2& at ) { static_cast< CWallPin* >( pin )->SetWorldPosition( CFloatPoint( at.x, at.y ) ); } },
		{ "user pin",
			[]( b2PhysWorld* world, const b2PhysVec2& at ) {
				std::shared_ptr< CUserPin > pin( new CUserPin( world ) );
				pin->SetPosition( at );
				return std::shared_ptr< void >( pin );
			},
			[]( CPinCarriers& carriers, void* pin, b2PhysBody* body ) { carriers.Carry( static_cast< CUserPin* >( pin ), body ); },
			[]( const CPinCarriers& carriers, void* pin ) { return carriers.IsCarried( static_cast< CUserPin* >( pin ) ); },
			[]( void* pin ) { return static_cast< CUserPin* >( pin )->GetPosition(); },
			[]( void* pin, const b2PhysVec2& at ) { static_cast< CUserPin* >( pin )->SetPosition( at ); } },
	};
}

class PinCarriersTest : public ::testing::Test
{
protected:
	void SetUp() override { world.reset( MakeWorld() ); }

	std::unique_ptr< b2PhysWorld > world;
	CPinCarriers carriers;
};

// Poses of a body and the pin's place on it: turned bodies and places whose
// point in the body's frame does not give them back to the last digit.
TEST_F(PinCarriersTest, ACarriedPinKeepsItsPlaceOnItsBodyAndComesBackExactly)
{
	struct SPose
	{
		b2PhysVec2 body;
		float angle;
		b2PhysVec2 pin;
	};
	const SPose poses[] = {
		{ b2PhysVec2( 0, 0 ), 0, b2PhysVec2( 0.25f, 0 ) },
		{ b2PhysVec2( -6.625f, -2.6875f ), 0.1f, b2PhysVec2( -6.375f, -2.6875f ) },
		{ b2PhysVec2( 18.98f, -0.07f ), 4.153f, b2PhysVec2( 18.19f, -0.47f ) },
		{ b2PhysVec2( 9.87f, -0.11f ), 0.794f, b2PhysVec2( 10.66f, 0.1f ) },
		{ b2PhysVec2( -1.85f, 12.5f ), 0.644f, b2PhysVec2( -1.58f, 13.26f ) },
	};
	const b2PhysVec2 movedTo( -10.3f, 2.9f );
	const float turnedBy = 0.7f;
	for( const SPinKind& kind : PinKinds() )
		for( const SPose& pose : poses )
		{
			SCOPED_TRACE( std::string( kind.what ) + " at angle " + std::to_string( pose.angle ) );
			b2PhysBody* body = MakeBox( world.get(), pose.body.x, pose.body.y, 1, 1, 1, pose.angle );
			std::shared_ptr< void > pin = kind.make( world.get(), pose.pin );
			kind.carry( carriers, pin.get(), body );
			EXPECT_TRUE( kind.isCarried( carriers, pin.get() ) );
			const b2PhysVec2 local = body->GetLocalPoint( pose.pin );

			body->SetCenterPosition( movedTo, pose.angle + turnedBy );
			carriers.Follow();
			EXPECT_LT( ( kind.place( pin.get() ) - body->GetWorldPoint( local ) ).Length(), 1e-5f );
			EXPECT_GT( ( kind.place( pin.get() ) - pose.pin ).Length(), 5.0f );

			body->SetCenterPosition( pose.body, pose.angle );
			carriers.Follow();
			EXPECT_EQ( pose.pin, kind.place( pin.get() ) );
			EXPECT_TRUE( kind.isCarried( carriers, pin.get() ) );
			carriers.Clear();
			world->DestroyBody( body );
		}
}

// A pin that something else put elsewhere (its own drag) stays there, and
// its body moves without it from then on; a pin carried anew rides from its
// new place.
TEST_F(PinCarriersTest, APinMovedOtherwiseLeavesItsCarrier)
{
	for( const SPinKind& kind : PinKinds() )
	{
		SCOPED_TRACE( kind.what );
		b2PhysBody* body = MakeBox( world.get(), 0, 0, 1, 1 );
		std::shared_ptr< void > pin = kind.make( world.get(), b2PhysVec2( 0.5f, 0 ) );
		kind.carry( carriers, pin.get(), body );
		body->SetCenterPosition( b2PhysVec2( 2, 0 ), 0 );
		carriers.Follow();
		ASSERT_EQ( b2PhysVec2( 2.5f, 0 ), kind.place( pin.get() ) );

		kind.put( pin.get(), b2PhysVec2( 9, 9 ) );
		body->SetCenterPosition( b2PhysVec2( 4, 0 ), 0 );
		carriers.Follow();
		EXPECT_EQ( b2PhysVec2( 9, 9 ), kind.place( pin.get() ) );
		EXPECT_FALSE( kind.isCarried( carriers, pin.get() ) );
		EXPECT_EQ( 0u, carriers.GetCount() );

		kind.carry( carriers, pin.get(), body );
		body->SetCenterPosition( b2PhysVec2( 5, 1 ), 0 );
		carriers.Follow();
		EXPECT_EQ( b2PhysVec2( 10, 10 ), kind.place( pin.get() ) );
		carriers.Clear();
		world->DestroyBody( body );
	}
}

// A pin deleted while carried is forgotten, also when a new pin comes at
// its address; carrying a pin again, or by null, forgets its old carrier.
TEST_F(PinCarriersTest, APinDeletedOrCarriedAnewIsForgotten)
{
	b2PhysBody* a = MakeBox( world.get(), 0, 0, 1, 1 );
	b2PhysBody* b = MakeBox( world.get(), 5, 0, 1, 1 );
	for( const SPinKind& kind : PinKinds() )
	{
		SCOPED_TRACE( kind.what );
		std::shared_ptr< void > pin = kind.make( world.get(), b2PhysVec2( 0, 0 ) );
		kind.carry( carriers, pin.get(), a );
		pin.reset();
		a->SetCenterPosition( b2PhysVec2( 1, 0 ), 0 );
		carriers.Follow();
		EXPECT_EQ( 0u, carriers.GetCount() );
		a->SetCenterPosition( b2PhysVec2( 0, 0 ), 0 );

		std::shared_ptr< void > other = kind.make( world.get(), b2PhysVec2( 5, 0 ) );
		kind.carry( carriers, other.get(), a );
		kind.carry( carriers, other.get(), b );
		EXPECT_EQ( 1u, carriers.GetCount() );
		a->SetCenterPosition( b2PhysVec2( 0, 3 ), 0 );
		carriers.Follow();
		EXPECT_EQ( b2PhysVec2( 5, 0 ), kind.place( other.get() ) );
		b->SetCenterPosition( b2PhysVec2( 5, 3 ), 0 );
		carriers.Follow();
		EXPECT_EQ( b2PhysVec2( 5, 3 ), kind.place( other.get() ) );
		kind.carry( carriers, other.get(), nullptr );
		EXPECT_FALSE( kind.isCarried( carriers, other.get() ) );
		EXPECT_EQ( 0u, carriers.GetCount() );
		a->SetCenterPosition( b2PhysVec2( 0, 0 ), 0 );
		b->SetCenterPosition( b2PhysVec2( 5, 0 ), 0 );
	}
}

// A body that leaves answers the living pins it carried, and only those;
// the others ride on.
TEST_F(PinCarriersTest, ABodyThatLeavesAnswersItsPins)
{
	b2PhysBody* leaving = MakeBox( world.get(), 0, 0, 1, 1 );
	b2PhysBody* staying = MakeBox( world.get(), 5, 0, 1, 1 );
	std::shared_ptr< CWallPin > wall( new CWallPin );
	std::shared_ptr< CUserPin > user( new CUserPin( world.get() ) );
	std::shared_ptr< CWallPin > gone( new CWallPin );
	std::shared_ptr< CUserPin > other( new CUserPin( world.get() ) );
	other->SetPosition( b2PhysVec2( 5, 0.5f ) );
	carriers.Carry( wall.get(), leaving );
	carriers.Carry( user.get(), leaving );
	carriers.Carry( gone.get(), leaving );
	carriers.Carry( other.get(), staying );
	gone.reset();

	const std::vector< CCarriedPin > released = carriers.Release( leaving );
	ASSERT_EQ( 2u, released.size() );
	bool wallFound = false;
	bool userFound = false;
	for( const CCarriedPin& pin : released )
	{
		wallFound = wallFound || pin.wallPin == wall.get();
		userFound = userFound || pin.userPin == user.get();
	}
	EXPECT_TRUE( wallFound );
	EXPECT_TRUE( userFound );
	EXPECT_FALSE( carriers.IsCarried( wall.get() ) );
	EXPECT_TRUE( carriers.IsCarried( other.get() ) );
	EXPECT_TRUE( carriers.Release( leaving ).empty() );
	staying->SetCenterPosition( b2PhysVec2( 5, 2 ), 0 );
	carriers.Follow();
	EXPECT_EQ( b2PhysVec2( 5, 2.5f ), other->GetPosition() );
}

} // namespace
} // namespace quillo
