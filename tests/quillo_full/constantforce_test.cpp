#include "quillo_full/constantforce.h"

#include <cmath>

#include <gtest/gtest.h>

#include "quillo_full/constantforcelist.h"
#include "quillo_full/options/globaloptions.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/tasks/logcapture.h"

namespace quillo {
namespace {

using namespace test;

// A body far from everything, without gravity, so that only the rocket moves
// it.
class ConstantForceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The options are read before a test listens to the log: their first
		// reading in the program logs its lines.
		GameplayOptions();
		b2PhysAABB box;
		box.minVertex.Set( -1000, -1000 );
		box.maxVertex.Set( 1000, 1000 );
		world = new b2PhysWorld( box, b2PhysVec2( 0, 0 ), true );
		body = MakeBox( world, 0, 0, 0.5f, 0.5f );   // mass 1
	}
	void TearDown() override { delete world; }

	void Step(IPhysicsConstantForce& force)
	{
		force.Apply( 0.017f );
		world->Step( 0.017f, 15 );
	}

	b2PhysWorld* world = nullptr;
	b2PhysBody* body = nullptr;
};

TEST_F(ConstantForceTest, ARocketPushesUntilTheBodyIsAsFastAsTheForceIsLong)
{
	CPhysicsRelativeForce rocket( body, b2PhysVec2( 0, -5 ), 0, b2PhysVec2( 0, 0 ), true );
	float lastSpeed = 0;
	int steps = 0;
	while( body->GetLinearVelocity().Length() <= 5.0f && steps < 1000 )
	{
		Step( rocket );
		EXPECT_GT( body->GetLinearVelocity().Length(), lastSpeed );
		lastSpeed = body->GetLinearVelocity().Length();
		++steps;
	}
	ASSERT_LT( steps, 1000 );
	EXPECT_LT( body->GetLinearVelocity().x, 1e-4f );
	// Above 5 along the force: held back, the speed stays.
	const b2PhysVec2 before = body->GetLinearVelocity();
	Step( rocket );
	EXPECT_FLOAT_EQ( before.y, body->GetLinearVelocity().y );

	// Turned away from the force it pushes again.
	body->SetLinearVelocity( b2PhysVec2( 6, 0 ) );
	Step( rocket );
	EXPECT_LT( body->GetLinearVelocity().y, 0 );
}

TEST_F(ConstantForceTest, TheHoldBackIsStrict)
{
	// Moving exactly as fast as the force is long, along it: still pushed.
	CPhysicsRelativeForce rocket( body, b2PhysVec2( 0, -5 ), 0, b2PhysVec2( 0, 0 ), false );
	body->SetLinearVelocity( b2PhysVec2( 0, -5 ) );
	rocket.Apply( 0.017f );
	EXPECT_FLOAT_EQ( -5, body->m_force.y );
}

TEST_F(ConstantForceTest, ARelativeForceTurnsWithItsBodyButTheSpeedTestDoesNot)
{
	body->SetCenterPosition( body->GetCenterPosition(), 3.14159265f / 2 );
	CPhysicsRelativeForce rocket( body, b2PhysVec2( 1, 0 ), 0, b2PhysVec2( 0, 0 ), true );
	rocket.Apply( 0.017f );
	EXPECT_NEAR( 0, body->m_force.x, 1e-5f );
	EXPECT_NEAR( 1, body->m_force.y, 1e-5f );

	// Moving at 1.5 along world x, the unturned force (1, 0): held back,
	// although the turned force points along y.
	body->m_force.SetZero();
	body->SetLinearVelocity( b2PhysVec2( 1.5f, 0 ) );
	rocket.Apply( 0.017f );
	EXPECT_EQ( 0, body->m_force.x );
	EXPECT_EQ( 0, body->m_force.y );

	// An absolute force does not turn.
	body->SetLinearVelocity( b2PhysVec2( 0, 0 ) );
	CPhysicsRelativeForce absolute( body, b2PhysVec2( 1, 0 ), 0, b2PhysVec2( 0, 0 ), false );
	absolute.Apply( 0.017f );
	EXPECT_NEAR( 1, body->m_force.x, 1e-5f );
}

TEST_F(ConstantForceTest, TheApplicationPointAlwaysTurnsAndGivesTorque)
{
	body->SetCenterPosition( body->GetCenterPosition(), 3.14159265f / 2 );
	// Not relative: the force stays (1, 0), but the point (0, 1) of the body
	// lies at world (-1, 0) from the centre now.
	CPhysicsRelativeForce rocket( body, b2PhysVec2( 1, 0 ), 0.5f, b2PhysVec2( 0, 1 ), false );
	rocket.Apply( 0.017f );
	EXPECT_NEAR( 1, body->m_force.x, 1e-5f );
	// Cross((-1, 0), (1, 0)) is 0; the angular force is added.
	EXPECT_NEAR( 0.5f, body->m_torque, 1e-5f );

	body->m_torque = 0;
	body->SetCenterPosition( body->GetCenterPosition(), 0 );
	CPhysicsRelativeForce offCentre( body, b2PhysVec2( 1, 0 ), 0, b2PhysVec2( 0, 1 ), false );
	offCentre.Apply( 0.017f );
	EXPECT_NEAR( -1, body->m_torque, 1e-5f );
}

TEST_F(ConstantForceTest, ASleepingBodyIsWokenAndPushedInTheSameStep)
{
	body->m_flags |= b2PhysBody::e_sleepFlag;
	body->m_sleepTime = 3;
	CPhysicsRelativeForce rocket( body, b2PhysVec2( 2, 0 ), 0, b2PhysVec2( 0, 0 ), false );
	rocket.Apply( 0.017f );
	EXPECT_FALSE( body->IsSleeping() );
	EXPECT_EQ( 0, body->m_sleepTime );
	EXPECT_FLOAT_EQ( 2, body->m_force.x );
	EXPECT_TRUE( rocket.IsOnBody( body ) );
	EXPECT_FALSE( rocket.IsOnBody( nullptr ) );
}

TEST_F(ConstantForceTest, WithoutTheDebugSwitchNothingIsTraced)
{
	vorn::test::CLogCapture log;
	CPhysicsRelativeForce rocket( body, b2PhysVec2( 2, 0 ), 0, b2PhysVec2( 0, 0 ), false );
	for( int i = 0; i < 30; ++i )
		rocket.Apply( 0.017f );
	EXPECT_TRUE( log.Lines().empty() );

	CPhysicsRelativeForce nobody( nullptr, b2PhysVec2( 2, 0 ), 0, b2PhysVec2( 0, 0 ), false );
	nobody.Apply( 0.017f );
}

// Counts its own deletion.
class CCountedForce : public IPhysicsConstantForce
{
public:
	CCountedForce(b2PhysBody* body, int& deleted, int& applied) : myBody( body ), myDeleted( deleted ), myApplied( applied ) {}
	~CCountedForce() override { ++myDeleted; }
	void Apply(float) override { ++myApplied; }
	bool IsOnBody(const b2PhysBody* body) const override { return body == myBody; }

private:
	b2PhysBody* myBody;
	int& myDeleted;
	int& myApplied;
};

TEST(ConstantForceList, TakingOutDoesNotDeleteButABodyGoingDoes)
{
	b2PhysBody* a = reinterpret_cast< b2PhysBody* >( 0x10 );
	b2PhysBody* b = reinterpret_cast< b2PhysBody* >( 0x20 );
	int deleted = 0;
	int applied = 0;
	CCountedForce* first = new CCountedForce( a, deleted, applied );
	CCountedForce* twice = new CCountedForce( b, deleted, applied );
	{
		CConstantForceList list;
		list.Add( first );
		list.Add( twice );
		list.Add( twice );
		list.Add( nullptr );
		EXPECT_EQ( 3, list.GetCount() );
		list.Apply( 0.017f );
		EXPECT_EQ( 3, applied );

		// A force added twice is taken out twice, and stays alive.
		list.Remove( twice );
		EXPECT_EQ( 1, list.GetCount() );
		EXPECT_EQ( 0, deleted );

		list.Add( twice );
		list.Add( twice );
		// A body's forces go with it, each deleted once.
		list.DeleteForcesOfBody( b );
		EXPECT_EQ( 1, deleted );
		EXPECT_EQ( 1, list.GetCount() );
		EXPECT_TRUE( list.Contains( first ) );
	}
	// The list deletes what it still holds.
	EXPECT_EQ( 2, deleted );
}

} // namespace
} // namespace quillo
