/*
 * Checks how contacts of a stepped physics world are turned into collision calls on the bodies'
 * listeners. Each test builds bodies, attaches bridges and recording listeners, steps the world
 * until there is contact, then calls Dispatch once and reads what was recorded. The world, the
 * dispatcher and the generation counter are shared through the fixture. Bridges must be attached
 * before Dispatch, because a listener is reached through its body's bridge.
 */
#include "quillo_full/impactdispatch.h"

#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/collisionlistener.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "tests/quillo_full/worldtestutils.h"
#include "vorn/gfx/polygonoutlinelist.h"

namespace quillo {
namespace {

using namespace test;

// Keeps each call in the order it came, so a test can count calls as well as read them. The
// contact point is dropped, as no test here reads it.
class CRecordingCollisionListener : public ICollisionListener
{
public:
	struct CHit
	{
		b2PhysBody* other;
		float impact;
	};

	std::string GetTypeName() const override { return "recording"; }
	void Reset() override {}
	void OnCollision(b2PhysBody* other, float impact, const b2PhysVec2& point) override
	{
		hits.push_back( CHit{ other, impact } );
	}
	void Serialize(vorn::CXmlSerializer&) override {}

	std::vector< CHit > hits;
};

class ImpactDispatchTest : public ::testing::Test
{
protected:
	void SetUp() override { world = MakeWorld(); }
	void TearDown() override
	{
		// The bridges are deleted here, body by body, while the world still holds the list.
		// Clearing m_userData leaves no body pointing at a deleted bridge when the world goes.
		for( b2PhysBody* body = world->GetBodyList(); body; body = body->GetNext() )
		{
			delete GetBridge( body );
			body->m_userData = nullptr;
		}
		delete world;
	}

	// Reuses the body's bridge if it has one. The returned pointer is for reading the hits after
	// Dispatch.
	CRecordingCollisionListener* Listen(b2PhysBody* body)
	{
		CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( bridge == nullptr )
		{
			bridge = CreateGraphicsBridge( body, CSpritePtr() );
			SetBridge( body, bridge );
		}
		CRecordingCollisionListener* listener = new CRecordingCollisionListener;
		bridge->SetCollisionListener( listener );
		return listener;
	}

	// Gives a body a bridge but no listener. Call it at most once per body: a second bridge would
	// replace the first, which TearDown could then no longer find.
	void Bridge(b2PhysBody* body)
	{
		SetBridge( body, CreateGraphicsBridge( body, CSpritePtr() ) );
	}

	// Steps until the bodies touch.
	void StepUntilContact()
	{
		// A contact can be listed before it has a manifold, that is, before there are touching
		// points. The loop ends at the first listed contact, and one more step follows if none has
		// a manifold yet.
		for( int i = 0; i < 200 && world->GetContactCount() == 0; ++i )
			world->Step( 0.017f, 15 );
		for( b2Contact* c = world->GetContactList(); c; c = c->GetNext() )
			if( c->GetManifoldCount() > 0 )
				return;
		world->Step( 0.017f, 15 );
	}

	b2PhysWorld* world = nullptr;
	CImpactDispatcher dispatcher;
	// Handed to each Dispatch; the last test raises it from inside a callback, while the walk is
	// running.
	unsigned int generation = 0;
};

TEST_F(ImpactDispatchTest, EachListenerHearsTheOtherBodyAtEveryPoint)
{
	// Taking 0.5 as half heights, the box's bottom (1.0 + 0.5) meets the ground's top (2 - 0.5) at
	// 1.5, with y growing downwards.
	b2PhysBody* ground = MakeBox( world, 0, 2, 10, 0.5f, 0.0f );
	b2PhysBody* box = MakeBox( world, 0, 1.0f, 0.5f, 0.5f );
	CRecordingCollisionListener* groundHears = Listen( ground );
	CRecordingCollisionListener* boxHears = Listen( box );
	StepUntilContact();

	dispatcher.Dispatch( world, false, false, generation );
	ASSERT_FALSE( groundHears->hits.empty() );
	EXPECT_EQ( groundHears->hits.size(), boxHears->hits.size() );
	EXPECT_EQ( box, groundHears->hits[ 0 ].other );
	EXPECT_EQ( ground, boxHears->hits[ 0 ].other );
	// A box resting on the ground: two contact points, speed near 0.
	EXPECT_EQ( 2u, boxHears->hits.size() );
	EXPECT_LT( boxHears->hits[ 0 ].impact, 1.0f );
}

TEST_F(ImpactDispatchTest, TheImpactSpeedIsTheSurfacesRelativeSpeed)
{
	b2PhysBody* wall = MakeBox( world, 3, 0, 0.5f, 5, 0.0f );
	b2PhysBody* ball = MakeCircle( world, 2.0f, 0, 0.5f );
	Bridge( wall );
	CRecordingCollisionListener* hears = Listen( ball );
	StepUntilContact();
	// Set after the last step, so the solver cannot change it before Dispatch. It also replaces
	// any falling speed: 5 towards a wall at rest gives an impact of 5.
	ball->SetLinearVelocity( b2PhysVec2( 5, 0 ) );
	dispatcher.Dispatch( world, false, false, generation );
	ASSERT_EQ( 1u, hears->hits.size() );
	EXPECT_NEAR( 5.0f, hears->hits[ 0 ].impact, 0.2f );
}

TEST_F(ImpactDispatchTest, OnlyTheListeningSideHearsAndBodiesWithoutBridgesAreSkipped)
{
	b2PhysBody* ground = MakeBox( world, 0, 2, 10, 0.5f, 0.0f );
	b2PhysBody* box = MakeBox( world, 0, 1.0f, 0.5f, 0.5f );
	b2PhysBody* loose = MakeBox( world, 5, 1.0f, 0.5f, 0.5f );   // no bridge
	Bridge( ground );
	CRecordingCollisionListener* boxHears = Listen( box );
	StepUntilContact();

	// Sounds and debug drawing off: the box still hears the ground.
	dispatcher.Dispatch( world, false, false, generation );
	EXPECT_FALSE( boxHears->hits.empty() );
	for( const auto& hit : boxHears->hits )
		EXPECT_EQ( ground, hit.other );
	// The loose box rests on the ground too, but neither of them listens.
	ASSERT_NE( nullptr, loose->GetContactList() );

	// Two bodies without bridges reach nobody; with debug drawing on, each
	// contact point still gets its white square.
	b2PhysWorld* bare = MakeWorld();
	MakeBox( bare, 0, 2, 10, 0.5f, 0.0f );
	MakeBox( bare, 0, 1.0f, 0.5f, 0.5f );
	for( int i = 0; i < 10; ++i )
		bare->Step( 0.017f, 15 );
	vorn::CPolygonOutlineList& outlines = vorn::CPolygonOutlineList::GetDebugOutlines();
	// The debug outlines are one shared list, so squares from earlier drawing would spoil the
	// count of 2.
	outlines.Clear();
	dispatcher.Dispatch( bare, true, false, generation );
	ASSERT_EQ( 2u, outlines.GetPolygons().size() );
	const vorn::CPolygonOutlineList::CPolygon& square = outlines.GetPolygons().front();
	EXPECT_EQ( 5u, square.points.size() );
	EXPECT_EQ( 255, square.color.r );
	EXPECT_EQ( 255, square.color.a );
	delete bare;
}

TEST_F(ImpactDispatchTest, DebugSquaresGrowWithTheSpeedUpToThree)
{
	// The values fit 0.1 + speed / 10 with a cap of 3: 10 gives 1.1, 29 just reaches 3.0 and 100
	// stays there.
	EXPECT_FLOAT_EQ( 0.1f, CImpactDispatcher::DebugSquareHalfSize( 0 ) );
	EXPECT_FLOAT_EQ( 1.1f, CImpactDispatcher::DebugSquareHalfSize( 10 ) );
	EXPECT_FLOAT_EQ( 3.0f, CImpactDispatcher::DebugSquareHalfSize( 29 ) );
	EXPECT_FLOAT_EQ( 3.0f, CImpactDispatcher::DebugSquareHalfSize( 100 ) );
}

// A listener that resets the level: the walk stops instead of reaching the
// bodies of the old world.
TEST_F(ImpactDispatchTest, TheWalkStopsWhenAListenerResetsTheLevel)
{
	b2PhysBody* ground = MakeBox( world, 0, 2, 10, 0.5f, 0.0f );
	b2PhysBody* box = MakeBox( world, 0, 1.0f, 0.5f, 0.5f );
	struct CResetting : public CRecordingCollisionListener
	{
		void OnCollision(b2PhysBody* other, float impact, const b2PhysVec2& point) override
		{
			// The hit is recorded before the counter is raised, so the call that stops the walk is
			// itself counted.
			CRecordingCollisionListener::OnCollision( other, impact, point );
			++*generation;
		}
		unsigned int* generation = nullptr;
	};
	CResetting* resetting = new CResetting;
	resetting->generation = &generation;
	Bridge( box );
	GetBridge( box )->SetCollisionListener( resetting );
	CRecordingCollisionListener* groundHears = Listen( ground );
	StepUntilContact();
	dispatcher.Dispatch( world, false, false, generation );
	// Two contact points, two listeners: four calls without the stop.
	EXPECT_EQ( 1u, resetting->hits.size() );
	// Either side may be called first at a point, so the ground has heard one hit or none when the
	// walk stops.
	EXPECT_LE( groundHears->hits.size(), 1u );
}

} // namespace
} // namespace quillo
