/*
 * Drives a physics task through whole updates and checks what becomes of its level: star pickup,
 * level end, bodies leaving the playing area, constant forces, collision pairs, reset positions
 * and log lines. Each test gets a fresh task from the fixture, fills the world through the task or
 * the box helper, calls Update, then reads the result from the bodies, the task's impl or the
 * recording listener. Tests with a table of cases reset the world at the top of each pass, so
 * nothing carries over. Gameplay options, the global editor mode, the overload flag and the "Game"
 * task outlive a single task, so tests must put them back or allow for leftovers.
 */
#include "quillo_full/physicstask.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/bodyqueries.h"
#include "quillo_full/collisionpairtable.h"
#include "quillo_full/constantforce.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/overloadmessage.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/pinjoint.h"
#include "quillo_full/resetrecord.h"
#include "quillo_full/wallpin.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/gfx/animation/audioprobe.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/tasks/taskfactory.h"

namespace quillo {
namespace {

using namespace test;
using vorn::CLog;
using vorn::test::CLogCapture;

// Seconds given to one Update. The level time reported for it is 17 ms, not 16, so expected times
// can't be had by multiplying this value.
const float frame = 0.016f;

// Hears everything the physics task tells its keepers.
class CRecordingListener : public IPhysicsTaskListener
{
public:
	void OnBodyRemoved(b2PhysBody* body) override { removed.push_back( body ); }
	void OnJointDestroyed(b2Joint* joint) override { joints.push_back( joint ); }
	void OnStepped() override { ++stepped; }
	// Adds up over updates, so an update that reports no time leaves the sum as it was.
	void OnLevelTime(int ms) override { levelTime += ms; }
	void OnLevelEnd() override { ++levelEnds; }
	void OnWorldReset() override { ++resets; }

	// Both lists are for comparing addresses only: a recorded body or joint may already be
	// destroyed when a test looks at it.
	std::vector< b2PhysBody* > removed;
	std::vector< b2Joint* > joints;
	int stepped = 0;
	int levelTime = 0;
	int levelEnds = 0;
	int resets = 0;
};

// Counts its applications and its deletion.
class CCountedForce : public IPhysicsConstantForce
{
public:
	// The counter belongs to the test and is held by reference, so it can be read once the force
	// is gone. It is a local of the test body while the task dies later, in TearDown, so a force
	// using it must be deleted before the test ends.
	CCountedForce(b2PhysBody* body, int& deleted) : myBody( body ), myDeleted( deleted ) {}
	~CCountedForce() override { ++myDeleted; }
	void Apply(float) override { ++applied; }
	// Ties the force to one body, so that removing a body takes its own forces along and leaves
	// those of others.
	bool IsOnBody(const b2PhysBody* body) const override { return body == myBody; }
	int applied = 0;

private:
	b2PhysBody* myBody;
	int& myDeleted;
};

// The console lines sent to the task named "Game".
vorn::test::CAudioProbe* GetGameProbe()
{
	// Looks before it registers, so the probe is made once and then shared by later callers in the
	// process. It keeps the lines it heard earlier; clear them before counting.
	vorn::CTaskFactory* factory = vorn::CTaskFactory::GetSingleton();
	// The cast is unchecked: a task already running under this name has to be a CAudioProbe.
	if( vorn::CTask* task = factory->FindTask( "Game" ) )
		return static_cast< vorn::test::CAudioProbe* >( task );
	factory->GetMakers().Register< vorn::test::CAudioProbe >( "quillo_test_game_probe" );
	factory->StartTask( "quillo_test_game_probe", "Game", 0, nullptr );
	return static_cast< vorn::test::CAudioProbe* >( factory->FindTask( "Game" ) );
}

// Owns the task and listens to it. The listener is a plain member, so it is still alive when
// TearDown deletes the task, and impl is only a borrowed pointer that dies with the task.
class PhysicsTaskTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		task = new CPhysicsTask;
		task->AddListener( &listener );
		impl = task->GetImpl();
	}

	void TearDown() override
	{
		delete task;
		// The options are shared by the whole process; without this a switch turned on in one test
		// would change the next.
		GameplayOptions() = COptionsGameplay();
	}

	b2PhysWorld* World() { return task->GetWorld(); }

	b2PhysBody* Ball()
	{
		// Looked up anew at each call and null when the world has no ball, which the removal and
		// reset tests rely on.
		return FindBall( World() );
	}

	// A level body with a bridge of its own name.
	b2PhysBody* AddBody(const std::string& name, float x, float y, float hx = 0.5f, float hy = 0.5f, float density = 1.0f)
	{
		// hx and hy are half sizes, and y grows downwards. Density 0 makes a body that doesn't
		// move, as the ground tests need.
		b2PhysBody* body = MakeBox( World(), x, y, hx, hy, density );
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, CSpritePtr() );
		bridge->SetName( name );
		SetBridge( body, bridge );
		return body;
	}

	void Place(b2PhysBody* body, float x, float y)
	{
		// Jumps to the spot with angle 0, with no simulation in between, so nothing on the way is
		// touched.
		body->SetCenterPosition( b2PhysVec2( x, y ), 0 );
	}

	CPhysicsTask* task = nullptr;
	CPhysicsTask::CPhysicsTaskImpl* impl = nullptr;
	CRecordingListener listener;
};

//.............................................................................

TEST_F(PhysicsTaskTest, StarRimIsStrict)
{
	struct StarCase
	{
		float distance;
		bool collected;
	};
	// Ball radius 0.75, star radius 1: the rim distance is 1.75.
	const StarCase cases[] = {
		{ 1.75f, false },
		{ 1.74f, true },
		{ 1.76f, false },
		{ 0.0f, true },
	};
	for( const StarCase& c : cases )
	{
		// Empties the star list too, so that index 0 below is the star of this case.
		task->ResetWorld();
		task->AddBall( CFloatPoint( 0, 0 ) );
		FreezeBody( Ball() );   // stays where it is
		// 0.75, 1 and 1.75 are exact in binary floating point, so the case on the rim really tests
		// "less than" against "less or equal". An unfrozen ball would fall during the step and
		// spoil the distance.
		task->AddCollectable( CFloatPoint( c.distance, 0 ) );
		task->Update( frame );
		EXPECT_EQ( c.collected, impl->GetStars()[ 0 ].collected ) << c.distance;
	}
}

TEST_F(PhysicsTaskTest, UpdateWithoutTimeOnlyPlacesSprites)
{
	task->AddBall( CFloatPoint( 0, 0 ) );
	task->AddCollectable( CFloatPoint( 1, 0 ) );
	const b2PhysVec2 before = Ball()->GetCenterPosition();
	// The ball is already 1 from the star, inside the 1.75 rim, so only the missing time keeps it
	// from being collected.
	task->Update( 0 );
	EXPECT_EQ( before.y, Ball()->GetCenterPosition().y );
	EXPECT_FALSE( impl->GetStars()[ 0 ].collected );
	EXPECT_EQ( 0, listener.stepped );
	EXPECT_EQ( 0, listener.levelTime );

	task->Update( frame );
	// Falling makes y larger.
	EXPECT_GT( Ball()->GetCenterPosition().y, before.y );
	EXPECT_TRUE( impl->GetStars()[ 0 ].collected );
	EXPECT_EQ( 1, listener.stepped );
	EXPECT_EQ( 17, listener.levelTime );
	// The end check runs without time as well.
	EXPECT_EQ( 1, listener.levelEnds );
	task->Update( 0 );
	EXPECT_EQ( 2, listener.levelEnds );
	EXPECT_EQ( 17, listener.levelTime );
}

TEST_F(PhysicsTaskTest, ABallDroppedOntoAStarCollectsItAndTheLevelEndKeepsFiring)
{
	// The top edge lies at 6 - 0.5 = 5.5, so a ball of radius 0.75 comes to rest with its centre
	// at 4.75.
	AddBody( "ground", 0, 6, 20, 0.5f, 0.0f );
	task->AddBall( CFloatPoint( 0, -5 ) );
	task->AddCollectable( CFloatPoint( 0, 3 ) );
	task->AddCollectable( CFloatPoint( 10, 3 ) );   // out of reach

	// 200 updates of 0.016 make 3.2 seconds, enough to fall past the first star and settle.
	for( int i = 0; i < 200; ++i )
		task->Update( frame );
	EXPECT_TRUE( impl->GetStars()[ 0 ].collected );
	EXPECT_FALSE( impl->GetStars()[ 1 ].collected );
	// One star of two is not enough to end the level.
	EXPECT_FALSE( task->IsLevelEnd() );
	EXPECT_EQ( 0, listener.levelEnds );
	// The ball rests on the ground.
	EXPECT_NEAR( 4.75f, Ball()->GetCenterPosition().y, 0.05f );
	EXPECT_NEAR( 4.75f, task->GetBallPosition().y, 0.05f );

	// Roll it over to the second star: the level ends, and the end scripts
	// run again at every update.
	Place( Ball(), 10, 4.7f );
	// At height 4.7 the ball is 1.7 from the star at height 3, just inside the rim. At its resting
	// height of 4.75 the distance would be 1.75, which does not collect.
	task->Update( frame );
	EXPECT_TRUE( task->IsLevelEnd() );
	EXPECT_EQ( 1, listener.levelEnds );
	for( int i = 0; i < 5; ++i )
		task->Update( frame );
	// One from the update that collected the star and five from the loop.
	EXPECT_EQ( 6, listener.levelEnds );

	// Until a script decides the end.
	task->SetLevelEnd( false );
	// Both stars are still collected here, so a value set by hand outranks the star count.
	task->Update( frame );
	EXPECT_FALSE( task->IsLevelEnd() );
	EXPECT_EQ( 6, listener.levelEnds );
}

// An empty star list must not pass for "all stars collected", or such a level would end at its
// first update.
TEST_F(PhysicsTaskTest, ALevelWithoutStarsNeverEndsByStars)
{
	task->AddBall( CFloatPoint( 0, 0 ) );
	for( int i = 0; i < 5; ++i )
		task->Update( frame );
	EXPECT_FALSE( task->IsLevelEnd() );
	EXPECT_EQ( 0, listener.levelEnds );
}

TEST_F(PhysicsTaskTest, ResettableBodiesOutsideThePlayingAreaComeBack)
{
	struct BoundsCase
	{
		float x, y;
		bool reset;
	};
	// The limits themselves still count as inside: x from -35 to 35, y from -40 to 15. As y grows
	// downwards, there is more room above than below.
	const BoundsCase cases[] = {
		{ 35.0f, 0, false },
		{ 35.01f, 0, true },
		{ -35.0f, 0, false },
		{ -35.01f, 0, true },
		{ 0, 15.0f, false },
		{ 0, 15.01f, true },
		{ 0, -40.0f, false },
		{ 0, -40.01f, true },
	};
	for( const BoundsCase& c : cases )
	{
		task->ResetWorld();
		task->AddBall( CFloatPoint( 1, 2 ) );
		FreezeBody( Ball() );
		// Has to come after the ball is added and before it is moved, as this records the place it
		// returns to. The stored (1, 2) differs from the origin, so a ball merely put to zero
		// would fail.
		task->StoreResetPositions();
		Place( Ball(), c.x, c.y );
		task->Update( frame );
		const b2PhysVec2 p = Ball()->GetCenterPosition();
		if( c.reset )
		{
			EXPECT_FLOAT_EQ( 1, p.x ) << c.x << ", " << c.y;
			EXPECT_FLOAT_EQ( 2, p.y ) << c.x << ", " << c.y;
		}
		else
		{
			EXPECT_FLOAT_EQ( c.x, p.x ) << c.x << ", " << c.y;
			EXPECT_FLOAT_EQ( c.y, p.y ) << c.x << ", " << c.y;
		}
	}
}

TEST_F(PhysicsTaskTest, OnceTheLevelEndedBodiesOutsideAreRemovedUnlessTheOptionsKeepThem)
{
	task->AddBall( CFloatPoint( 0, 0 ) );
	task->StoreResetPositions();
	task->SetLevelEnd( true );
	// 36 is past the limit of 35. The reset position is stored, yet with the level ended it is not
	// used.
	Place( Ball(), 36, 0 );
	task->Update( frame );
	EXPECT_EQ( nullptr, Ball() );
	ASSERT_EQ( 1u, listener.removed.size() );

	task->ResetWorld();
	GameplayOptions().gameResetThingsIfLevelFinished = true;
	task->AddBall( CFloatPoint( 0, 0 ) );
	task->StoreResetPositions();
	// Needed again, since ResetWorld has cleared the end set above.
	task->SetLevelEnd( true );
	Place( Ball(), 36, 0 );
	task->Update( frame );
	ASSERT_NE( nullptr, Ball() );
	EXPECT_NEAR( 0, Ball()->GetCenterPosition().x, 1e-4f );
}

TEST_F(PhysicsTaskTest, ABallPushedOutOfTheWorldComesBackWithNothingDangling)
{
	AddBody( "ground", 0, 6, 20, 0.5f, 0.0f );
	task->AddBall( CFloatPoint( 0, 0 ) );
	task->StoreResetPositions();
	b2PhysBody* ball = Ball();
	int deleted = 0;
	CCountedForce* rocket = new CCountedForce( ball, deleted );
	task->AddConstantForce( rocket );

	// Pushed far beyond the world box: the engine freezes it at once.
	Place( ball, 70, 0 );
	// The rest of the test only means something if the engine has really frozen the body.
	ASSERT_TRUE( ball->IsFrozen() );
	CLogCapture log;
	task->Update( frame );
	EXPECT_TRUE( log.Contains( "Physics broken, kinda. A resetable body passed the boarders and leaked and died." ) );
	EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( "Physics broken, kinda. A resetable body passed the boarders and leaked and died." ) );

	// The same body is back where it was stored, alive, without its rocket.
	ASSERT_EQ( ball, Ball() );
	// A frozen body takes no part in the simulation, so being back in place is not enough; it must
	// be thawed as well.
	EXPECT_FALSE( ball->IsFrozen() );
	EXPECT_NEAR( 0, ball->GetCenterPosition().x, 1e-4f );
	EXPECT_EQ( 1, deleted );
	EXPECT_EQ( 0, impl->GetConstantForces().GetCount() );
	// Listeners hear of a removal even though the body lives on, so they must drop what they hold
	// on it and not take the pointer for dead.
	ASSERT_EQ( 1u, listener.removed.size() );
	EXPECT_EQ( ball, listener.removed[ 0 ] );

	// It collides again: it lands on the ground.
	for( int i = 0; i < 150; ++i )
		task->Update( frame );
	EXPECT_NEAR( 4.75f, ball->GetCenterPosition().y, 0.05f );
}

TEST_F(PhysicsTaskTest, ABodyThatLeavesTheWorldLeavesNothingPointingAtIt)
{
	b2PhysBody* anchor = AddBody( "anchor", -5, 0, 0.5f, 0.5f, 0.0f );
	b2PhysBody* leaving = AddBody( "removeable", 5, 0 );
	b2PhysBody* neighbour = AddBody( "da_rope_7", 6, 0 );
	// The rope link is set from both sides, so a removal that clears only the leaving body's side
	// would leave the neighbour pointing at it.
	GetBridge( neighbour )->SetPrevRopeBody( leaving );
	GetBridge( leaving )->SetNextRopeBody( neighbour );
	int deleted = 0;
	task->AddConstantForce( new CCountedForce( leaving, deleted ) );
	task->SetCollisionBetween( leaving, anchor, false );
	ASSERT_EQ( 1, impl->GetCollisionPairs().GetEntryCount() );

	CWallPin* pin = new CWallPin;
	task->AddWallPin( pin );
	b2Joint* joint = CreatePinJoint( World(), leaving, anchor, b2PhysVec2( 0, 0 ), pin );
	// The pin's own list is filled by hand here; the last check of the test needs the joint in it.
	pin->GetJoints().push_back( joint );

	const int bodies = World()->GetBodyCount();
	// No reset position was stored for this body, so it is removed where the ball of the previous
	// test came back.
	Place( leaving, 80, 0 );
	task->Update( frame );
	// Let go of at once: listeners, rocket, pair table, bridge and the rope
	// neighbour's link.
	ASSERT_EQ( 1u, listener.removed.size() );
	EXPECT_EQ( leaving, listener.removed[ 0 ] );
	EXPECT_EQ( 1, deleted );
	EXPECT_EQ( 0, impl->GetCollisionPairs().GetEntryCount() );
	EXPECT_EQ( nullptr, GetBridge( neighbour )->GetPrevRopeBody() );
	EXPECT_EQ( nullptr, FindBodyByName( World(), "removeable" ) );
	// The count drops right away, although the body itself is destroyed only at the next step.
	EXPECT_EQ( bodies - 1, World()->GetBodyCount() );

	// The world destroys it at the next step, with its joint, which leaves
	// the wall pin.
	task->Update( frame );
	ASSERT_EQ( 1u, listener.joints.size() );
	EXPECT_EQ( joint, listener.joints[ 0 ] );
	EXPECT_TRUE( pin->GetJoints().empty() );
}

// The editor's test play runs a second world beside the edited one: each
// keeps its own collision rules, and neither one's reset clears the other's.
TEST_F(PhysicsTaskTest, EachWorldKeepsItsOwnCollisionRules)
{
	b2PhysBody* a = AddBody( "a", 0, 0 );
	b2PhysBody* b = AddBody( "b", 3, 0 );
	task->SetCollisionBetween( a, b, false );

	CPhysicsTask* other = new CPhysicsTask;
	b2PhysBody* c = MakeBox( other->GetWorld(), 0, 0, 0.5f, 0.5f, 1.0f );
	b2PhysBody* d = MakeBox( other->GetWorld(), 3, 0, 0.5f, 0.5f, 1.0f );
	other->SetCollisionBetween( c, d, false );
	// Destroys c and d along with their rule, which is why e and f are made below.
	other->ResetWorld();
	EXPECT_FALSE( World()->m_filter->ShouldCollide( a->GetShapeList(), b->GetShapeList() ) );

	b2PhysBody* e = MakeBox( other->GetWorld(), 0, 0, 0.5f, 0.5f, 1.0f );
	b2PhysBody* f = MakeBox( other->GetWorld(), 3, 0, 0.5f, 0.5f, 1.0f );
	other->SetCollisionBetween( e, f, false );
	// The two worlds now hold opposite rules, so a table shared between them would fail one of the
	// next two checks.
	task->SetCollisionBetween( a, b, true );
	EXPECT_TRUE( World()->m_filter->ShouldCollide( a->GetShapeList(), b->GetShapeList() ) );
	EXPECT_FALSE( other->GetWorld()->m_filter->ShouldCollide( e->GetShapeList(), f->GetShapeList() ) );
	delete other;

	// Its rules went with it.
	task->SetCollisionBetween( a, b, false );
	EXPECT_FALSE( World()->m_filter->ShouldCollide( a->GetShapeList(), b->GetShapeList() ) );
	// The pair was forbidden, allowed and forbidden again, and still takes up one entry.
	EXPECT_EQ( 1, impl->GetCollisionPairs().GetEntryCount() );
}

TEST_F(PhysicsTaskTest, RemovingABodyDeletesItsRocketsAndForgetsItsPairs)
{
	b2PhysBody* a = AddBody( "removeable_a", 0, 0 );
	b2PhysBody* b = AddBody( "removeable_b", 3, 0 );
	int deleted = 0;
	CCountedForce* rocket = new CCountedForce( a, deleted );
	CCountedForce* other = new CCountedForce( b, deleted );
	// The task owns the force from here on and deletes it with its body, or when the world is
	// reset.
	task->AddConstantForce( rocket );
	task->AddConstantForce( other );
	task->SetCollisionBetween( a, b, false );

	impl->RemoveBody( a, true );
	EXPECT_EQ( 1, deleted );
	EXPECT_EQ( 1, impl->GetConstantForces().GetCount() );
	EXPECT_TRUE( impl->GetConstantForces().Contains( other ) );
	EXPECT_EQ( 0, impl->GetCollisionPairs().GetEntryCount() );
	// The body can still be read at this point because the world destroys it only at the next
	// step. Its bridge is already detached.
	EXPECT_EQ( nullptr, a->GetUserData() );

	// Switched off, rockets push nothing but stay.
	task->SetUseConstantForces( false );
	task->Update( frame );
	EXPECT_EQ( 0, other->applied );
	task->SetUseConstantForces( true );
	task->Update( frame );
	task->Update( 0 );
	// One from the update with time and one from the update without: forces are applied in both.
	// The update while they were switched off added none.
	EXPECT_EQ( 2, other->applied );

	// Taken out by hand, a force is the caller's again.
	task->RemoveConstantForce( other );
	EXPECT_EQ( 0, impl->GetConstantForces().GetCount() );
	EXPECT_EQ( 1, deleted );
	// RemoveConstantForce did not delete it, as the count of 1 above shows, so the test has to.
	delete other;
}

TEST_F(PhysicsTaskTest, BallCheckLogLines)
{
	const std::string none = "CPhysicsTask::RecheckBallPosition() - couldn't find any reference to the ball in this level.";
	const std::string several = "CPhysicsTask::RecheckBallPosition() - found multiple balls in this level, couldn't figure out which to use.";
	{
		// Each block has its own capture, so it sees only the lines of its own check.
		CLogCapture log;
		task->RecheckBallPosition();
		EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( none ) );
		EXPECT_FALSE( log.Contains( several ) );
	}
	task->AddBall( CFloatPoint( 3, 0 ) );
	{
		CLogCapture log;
		task->RecheckBallPosition();
		EXPECT_TRUE( log.Lines().empty() );
		EXPECT_FLOAT_EQ( 3, task->GetBallPosition().x );
	}
	task->AddBall( CFloatPoint( 5, 0 ) );
	{
		CLogCapture log;
		task->RecheckBallPosition();
		// Two balls give a single line, not one for each ball.
		EXPECT_EQ( 1u, log.Lines().size() );
		EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( several ) );
		// The last one found in list order (the oldest) stays.
		EXPECT_FLOAT_EQ( 3, task->GetBallPosition().x );
	}
	// FindBody gives the newest.
	EXPECT_FLOAT_EQ( 5, task->FindBody( BALL_NAME )->GetCenterPosition().x );
	// Names must match in case too: two balls are present and this spelling finds neither.
	EXPECT_EQ( nullptr, task->FindBody( "DA_BALL" ) );

	// A level in the making (the editor's) has no ball yet without a fault;
	// two balls are one still.
	task->SetLevelInTheMaking( true );
	EXPECT_TRUE( task->IsLevelInTheMaking() );
	{
		CLogCapture log;
		task->RecheckBallPosition();
		EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( several ) );
	}
	// The reset must leave the level-in-the-making flag alone, otherwise the missing ball would be
	// logged below.
	task->ResetWorld();
	{
		CLogCapture log;
		task->RecheckBallPosition();
		EXPECT_TRUE( log.Lines().empty() );
	}
}

TEST_F(PhysicsTaskTest, StoredResetPositionsPutABodyBackAtRest)
{
	b2PhysBody* body = AddBody( "removeable_box", 2, -3 );
	GetBridge( body )->SetResetRecord( new CResetRecord );
	b2PhysBody* plain = AddBody( "plain", 8, -3 );
	task->AddBall( CFloatPoint( 0, 0 ) );
	// Takes the ball's record away to bring out the complaint about a missing one.
	GetBridge( Ball() )->SetResetRecord( nullptr );
	// The body is moving when its position is stored, yet has to come back at rest: the velocity
	// is zeroed, not restored.
	body->SetLinearVelocity( b2PhysVec2( 4, 1 ) );
	body->SetAngularVelocity( 2 );

	CLogCapture log;
	task->StoreResetPositions();
	EXPECT_TRUE( log.Contains( "Somehow there's no reset shit for this one" ) );
	int resetting = 0;
	for( const std::string& line : log.Texts() )
		resetting += line == "Resetting reset positions" ? 1 : 0;
	// The box and the ball. The plain body is passed over and still has no record afterwards.
	EXPECT_EQ( 2, resetting );
	EXPECT_EQ( CLog::LINE_NORMAL, log.TypeOf( "Resetting reset positions" ) );
	EXPECT_EQ( nullptr, GetBridge( plain )->GetResetRecord() );

	// Lets the body drift off, so that the reset has something to undo.
	for( int i = 0; i < 20; ++i )
		task->Update( frame );
	task->ResetBody( body );
	// A null body is accepted and ignored.
	task->ResetBody( nullptr );
	EXPECT_NEAR( 2, body->GetCenterPosition().x, 1e-5f );
	EXPECT_NEAR( -3, body->GetCenterPosition().y, 1e-5f );
	EXPECT_EQ( 0, body->GetLinearVelocity().x );
	EXPECT_EQ( 0, body->GetAngularVelocity() );
}

TEST_F(PhysicsTaskTest, DefaultRestitutionOnlyFillsInZeroes)
{
	struct RestitutionCase
	{
		bool oldLevel;
		float ball;
		float other;
	};
	EXPECT_TRUE( IsLevelWithoutRestitution( "1.5.4" ) );
	EXPECT_TRUE( IsLevelWithoutRestitution( "1.2" ) );
	EXPECT_FALSE( IsLevelWithoutRestitution( "1.8.0" ) );
	// The ball gets 0.3 in either kind of level; other bodies get 0.15 only in an old one and
	// otherwise stay at 0.
	const RestitutionCase cases[] = {
		{ true, 0.3f, 0.15f },
		{ false, 0.3f, 0.0f },
	};
	for( const RestitutionCase& c : cases )
	{
		task->ResetWorld();
		task->AddBall( CFloatPoint( 0, 0 ) );
		b2PhysBody* other = AddBody( "box", 4, 0 );
		b2PhysBody* bouncy = AddBody( "bouncy", 8, 0 );
		// Any value other than zero counts as chosen by the level and must survive.
		bouncy->GetShapeList()->m_restitution = 0.9f;
		impl->ApplyDefaultRestitution( c.oldLevel );
		EXPECT_FLOAT_EQ( c.ball, Ball()->GetShapeList()->m_restitution );
		EXPECT_FLOAT_EQ( c.other, other->GetShapeList()->m_restitution );
		EXPECT_FLOAT_EQ( 0.9f, bouncy->GetShapeList()->m_restitution );
	}
}

TEST_F(PhysicsTaskTest, TheOverloadMessageRunsAtEveryUpdateUntilANewWorld)
{
	vorn::test::CAudioProbe* game = GetGameProbe();
	// The probe may hold lines from earlier use, and the checks below count from zero.
	game->lines.clear();
	task->Update( frame );
	EXPECT_TRUE( game->lines.empty() );

	// The flag belongs to the engine, not to this task. ResetWorld below clears it, which also
	// keeps it from reaching other tests.
	vorn::physics::b2SetWorldOverloaded( true );
	task->Update( frame );
	task->Update( 0 );
	ASSERT_EQ( 2u, game->lines.size() );
	EXPECT_EQ( "OpenPopUp( \"popup_messagebox\", \"You broke my game!\nThere's too many objects on the screen. "
		"The physics engine can't keep up with it. Unfortunately you'll have to restart the level :(\", "
		"\"Game::ClosePopUp();Game::Reset();Game::Undo()\", \"Error\", \"\" )", game->lines[ 0 ] );
	// The full console line names its target first; the task receives it without the "Game::" in
	// front.
	EXPECT_EQ( "Game::" + game->lines[ 0 ], MakeOverloadMessageLine() );

	task->ResetWorld();
	task->Update( frame );
	EXPECT_EQ( 2u, game->lines.size() );
}

TEST_F(PhysicsTaskTest, StarsAndWallPinsUnderAPoint)
{
	task->AddCollectable( CFloatPoint( 0, 0 ) );
	task->AddCollectable( CFloatPoint( 0, 0 ) );
	// Both stars lie on the same spot, so a search that ignored the collected state would return 0
	// instead of 1.
	impl->GetStars()[ 0 ].Collect();
	// Collected stars are passed over; the rim is not on the star.
	EXPECT_EQ( 1, impl->StarAt( CFloatPoint( 0.5f, 0 ) ) );
	EXPECT_EQ( -1, impl->StarAt( CFloatPoint( 1.0f, 0 ) ) );
	EXPECT_EQ( 0, impl->GetStars()[ 0 ].index );
	EXPECT_EQ( 1, impl->GetStars()[ 1 ].index );

	CWallPin* pins[ 3 ];
	for( int i = 0; i < 3; ++i )
	{
		pins[ i ] = new CWallPin;
		pins[ i ]->SetWorldPosition( CFloatPoint( static_cast< float >( i ) * 10, 0 ) );
		task->AddWallPin( pins[ i ] );
	}
	// A pin reaches somewhere between 0.2 and 0.3 from its centre, and the second argument widens
	// that: 0.3 misses with 0 and hits with 0.1.
	EXPECT_EQ( pins[ 1 ], impl->WallPinAt( CFloatPoint( 10.2f, 0 ), 0 ) );
	EXPECT_EQ( nullptr, impl->WallPinAt( CFloatPoint( 10.3f, 0 ), 0 ) );
	EXPECT_EQ( pins[ 1 ], impl->WallPinAt( CFloatPoint( 10.3f, 0 ), 0.1f ) );
	EXPECT_FALSE( impl->RemoveWallPinAt( CFloatPoint( 5, 0 ) ) );
	EXPECT_TRUE( impl->RemoveWallPinAt( CFloatPoint( 0, 0 ) ) );
	ASSERT_EQ( 2u, impl->GetWallPins().size() );
	// The last pin has moved into the gap, so removal does not keep the order, and an index held
	// across it may mean another pin.
	EXPECT_EQ( pins[ 2 ], impl->GetWallPins()[ 0 ] );
}

TEST_F(PhysicsTaskTest, EditorModeIsMirroredProcessWide)
{
	task->SetEditorMode( true );
	EXPECT_TRUE( task->IsEditorMode() );
	EXPECT_TRUE( IsGlobalEditorMode() );
	// A new task starts the game mode for everybody.
	CPhysicsTask other;
	// The global flag follows whoever wrote it last, while each task keeps its own.
	EXPECT_FALSE( IsGlobalEditorMode() );
	EXPECT_TRUE( task->IsEditorMode() );
	EXPECT_TRUE( task->IsPrepareOnLoad() );
	task->SetPrepareOnLoad( false );
	EXPECT_FALSE( task->IsPrepareOnLoad() );
}

TEST_F(PhysicsTaskTest, ResettingTheWorldEmptiesTheLevel)
{
	task->AddBall( CFloatPoint( 0, 0 ) );
	task->AddCollectable( CFloatPoint( 1, 1 ) );
	task->AddWallPin( new CWallPin );
	b2PhysBody* a = AddBody( "a", 4, 0 );
	b2PhysBody* b = AddBody( "b", 6, 0 );
	task->SetCollisionBetween( a, b, false );
	int deleted = 0;
	task->AddConstantForce( new CCountedForce( a, deleted ) );
	// This and the next line move both switches off their defaults, so the checks below can tell
	// that the reset put them back.
	task->SetLevelEnd( true );
	task->SetUseConstantForces( false );

	task->ResetWorld();
	EXPECT_EQ( 1, listener.resets );
	EXPECT_EQ( 1, deleted );
	EXPECT_EQ( nullptr, Ball() );
	EXPECT_TRUE( impl->GetStars().empty() );
	EXPECT_TRUE( impl->GetWallPins().empty() );
	EXPECT_FALSE( task->IsLevelEnd() );
	// IsLevelEnd would also be false after SetLevelEnd( false ); this makes sure that no decision
	// is left over to outrank the stars of the next level.
	EXPECT_FALSE( impl->IsLevelEndSet() );
	EXPECT_TRUE( impl->IsUseConstantForces() );
	// Only the ground body is left.
	EXPECT_EQ( 1, World()->GetBodyCount() );
}

} // namespace
} // namespace quillo
