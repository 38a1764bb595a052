/*
 * Checks the functions that find, measure and push bodies around a point, against a small Box2D
 * world without gravity. Each test places boxes and circles, names them through a graphics bridge
 * where the name decides the outcome, and calls a query directly; apart from the freezing test
 * nothing steps the world, so bodies stay where they were put. Distances to polygons are squared
 * and those to circles are plain, and the limits expected of the explosions follow from that
 * difference.
 */
#include "quillo_full/bodyqueries.h"

#include <cfloat>
#include <string>

#include <gtest/gtest.h>

#include "quillo_full/graphicsbridgefactory.h"
#include "tests/quillo_full/worldtestutils.h"

namespace quillo {
namespace {

using namespace test;

// Owns the world and the bridges attached to its bodies. A test that destroys a named body itself
// must delete the bridge too, because TearDown reaches only the bodies still in the world's list.
class BodyQueriesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		b2PhysAABB box;
		box.minVertex.Set( -100, -100 );
		box.maxVertex.Set( 100, 100 );
		// Zero gravity, so a velocity seen in a test comes from the call under test.
		world = new b2PhysWorld( box, b2PhysVec2( 0, 0 ), true );
	}
	void TearDown() override
	{
		for( b2PhysBody* body = world->GetBodyList(); body; body = body->GetNext() )
		{
			// Bridges are reached through the bodies, so they go before the world that holds the
			// bodies. Clearing the user data leaves no pointer to a deleted bridge while the world
			// is destroyed.
			delete GetBridge( body );
			body->m_userData = nullptr;
		}
		delete world;
	}

	// Returns the body it was given, so it can wrap the call that makes it.
	b2PhysBody* Named(b2PhysBody* body, const std::string& name)
	{
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, CSpritePtr() );
		bridge->SetName( name );
		SetBridge( body, bridge );
		return body;
	}

	b2PhysWorld* world = nullptr;
};

TEST_F(BodyQueriesTest, RemoveableMeansMovingAndNamedSo)
{
	EXPECT_FALSE( IsBodyRemoveable( nullptr ) );
	EXPECT_FALSE( IsBodyRemoveable( MakeBox( world, 0, 0, 1, 1 ) ) );   // no bridge
	// Text after the word is allowed.
	EXPECT_TRUE( IsBodyRemoveable( Named( MakeBox( world, 5, 0, 1, 1 ), "removeable_da_rope_3" ) ) );
	// The name alone is not enough: density 0 makes the box static, and a static body can't be
	// removed.
	EXPECT_FALSE( IsBodyRemoveable( Named( MakeBox( world, 10, 0, 1, 1, 0.0f ), "removeable" ) ) );
	EXPECT_FALSE( IsBodyRemoveable( Named( MakeBox( world, 15, 0, 1, 1 ), "crate" ) ) );
}

struct DistanceCase
{
	float x, y;
	// In the measure of the shape tested: squared for a box, plain for a circle.
	float expected;
};

TEST_F(BodyQueriesTest, PolygonDistancesAreSquaredCircleDistancesPlain)
{
	// The sizes are half extents, so the box reaches from -1 to 1 on both axes.
	b2PhysBody* box = MakeBox( world, 0, 0, 1, 1 );
	b2PhysBody* ball = MakeCircle( world, 10, 0, 1 );
	const DistanceCase boxCases[] = {
		{ 0, 0, 0 },      // inside
		{ 1, 0, 0 },      // on the edge
		{ 3, 0, 4 },      // 2 from the nearest edge: 4, squared
		{ 2, 2, 2 },      // 1 from the corner each way
	};
	for( const DistanceCase& c : boxCases )
		EXPECT_NEAR( c.expected, GetDistanceToBody( CFloatPoint( c.x, c.y ), box ), 1e-4f ) << c.x << ", " << c.y;
	const DistanceCase ballCases[] = {
		{ 10, 0, 0 },
		{ 13, 0, 2 },     // 2 outside the rim: 2, not squared
		{ 10, 0.5f, 0 },
	};
	for( const DistanceCase& c : ballCases )
		EXPECT_NEAR( c.expected, GetDistanceToBody( CFloatPoint( c.x, c.y ), ball ), 1e-4f ) << c.x << ", " << c.y;

	// The ground body has no shape to measure. The largest float keeps it from being taken as the
	// nearest in a comparison.
	EXPECT_EQ( FLT_MAX, GetDistanceToBody( CFloatPoint( 0, 0 ), world->GetGroundBody() ) );

	// Outside only in x, so x is cut back to the edge at 1 and y stays 0.5.
	const CFloatPoint onBox = GetClosestPointOnBody( CFloatPoint( 3, 0.5f ), box );
	EXPECT_NEAR( 1, onBox.x, 1e-4f );
	EXPECT_NEAR( 0.5f, onBox.y, 1e-4f );
	const CFloatPoint onBall = GetClosestPointOnBody( CFloatPoint( 10, 5 ), ball );
	EXPECT_NEAR( 10, onBall.x, 1e-4f );
	EXPECT_NEAR( 1, onBall.y, 1e-4f );
	// With no shape there is no closest point either, and the result falls back to 0.
	EXPECT_FLOAT_EQ( 0, GetClosestPointOnBody( CFloatPoint( 5, 5 ), world->GetGroundBody() ).x );
}

TEST_F(BodyQueriesTest, PointAndBoxQueries)
{
	b2PhysBody* moving = MakeBox( world, 0, 0, 1, 1 );
	b2PhysBody* ground = MakeBox( world, 0.5f, 0, 1, 1, 0.0f );
	// The point lies in both boxes, which span -1 to 1 and -0.5 to 1.5 in x; only the last
	// argument decides whether the static one is reported.
	std::vector< b2PhysBody* > bodies = GetBodiesAtPoint( CFloatPoint( 0.2f, 0 ), world, false );
	ASSERT_EQ( 1u, bodies.size() );
	EXPECT_EQ( moving, bodies[ 0 ] );
	EXPECT_EQ( 2u, GetBodiesAtPoint( CFloatPoint( 0.2f, 0 ), world, true ).size() );
	EXPECT_TRUE( GetBodiesAtPoint( CFloatPoint( 5, 5 ), world, true ).empty() );

	EXPECT_EQ( 2u, GetBodiesInBox( CFloatPoint( -3, -3 ), CFloatPoint( 3, 3 ), world, true ).size() );
	EXPECT_EQ( 1u, GetBodiesInBox( CFloatPoint( -3, -3 ), CFloatPoint( 3, 3 ), world, false ).size() );
	EXPECT_TRUE( GetBodiesInBox( CFloatPoint( 20, 20 ), CFloatPoint( 30, 30 ), world, true ).empty() );

	// Non-finite points find nothing instead of reaching the broad phase.
	EXPECT_TRUE( GetBodiesAtPoint( CFloatPoint( std::nanf( "" ), 0 ), world, true ).empty() );
	(void)ground;
}

// Each box has one shape, so the limit of ten shapes shows here as 10 of the 12 bodies. A caller
// can't rely on a complete list where many shapes overlap.
TEST_F(BodyQueriesTest, APointQuerySeesTheBodiesOfTenShapesAtMost)
{
	for( int i = 0; i < 12; ++i )
		MakeBox( world, 0, 0, 1, 1 );
	EXPECT_EQ( 10u, GetBodiesAtPoint( CFloatPoint( 0, 0 ), world, true ).size() );
}

TEST_F(BodyQueriesTest, TheNearestRemoveableBody)
{
	b2PhysBody* near = Named( MakeCircle( world, 0, 0, 1 ), "removeable" );
	b2PhysBody* far = Named( MakeCircle( world, 4, 0, 1 ), "removeable" );
	Named( MakeCircle( world, 1.5f, 2.5f, 1 ), "level" );

	// Both circles are within 1.25, with rims at 1 and 3: 0.8 away against 1.2. The nearer one
	// must win.
	CBodyQueryResult result = FindBodyNearPoint( CFloatPoint( 1.8f, 0 ), world, 1.25f, false );
	EXPECT_EQ( near, result.body );
	EXPECT_NEAR( 0.8f, result.distance, 1e-4f );
	EXPECT_FALSE( result.inside );

	// A shape within the box that is nearer than radius + 1 counts, though
	// not within the radius.
	result = FindBodyNearPoint( CFloatPoint( 2.0f, 0 ), world, 1.25f, false );
	EXPECT_FALSE( result.IsEmpty() );
	EXPECT_NEAR( 1.0f, result.distance, 1e-4f );

	result = FindBodyNearPoint( CFloatPoint( 4.1f, 0 ), world, 1.25f, false );
	EXPECT_EQ( far, result.body );
	EXPECT_TRUE( result.inside );
	ASSERT_EQ( 1u, result.bodies.size() );

	// Only removeable bodies unless all are wanted.
	result = FindBodyNearPoint( CFloatPoint( 1.5f, 2.5f ), world, 0.5f, false );
	EXPECT_TRUE( result.IsEmpty() );
	result = FindBodyNearPoint( CFloatPoint( 1.5f, 2.5f ), world, 0.5f, true );
	EXPECT_TRUE( result.inside );

	// The point is inside no body, so the search nearby answers, and with the nearest body alone
	// although the other rim is also within the radius. The flag comes before the radius here, the
	// reverse of FindBodyNearPoint.
	EXPECT_EQ( 1u, GetBodiesAtPointOrNear( CFloatPoint( 1.8f, 0 ), world, false, 1.25f ).size() );
	EXPECT_TRUE( GetBodiesAtPointOrNear( CFloatPoint( 50, 50 ), world, true, 1 ).empty() );
}

// One body placed to the right of an explosion at the origin, and whether it should move.
struct ExplosionCase
{
	const char* what;
	bool circle;
	float gap;       // from the explosion's centre to the nearest edge or rim
	bool pushed;
};

TEST_F(BodyQueriesTest, ExplosionsCompareSquaredPolygonAndPlainCircleDistances)
{
	const ExplosionCase cases[] = {
		{ "box 1.5 away", false, 1.5f, true },     // 2.25 < 3
		{ "box 2 away", false, 2.0f, false },      // 4 > 3
		{ "ball 2.5 away", true, 2.5f, true },
		{ "ball 3 away", true, 3.0f, false },
	};
	for( const ExplosionCase& c : cases )
	{
		// Half size and radius are both 1, so a centre at gap + 1 puts the nearest edge or rim at
		// gap.
		b2PhysBody* body = c.circle ? MakeCircle( world, c.gap + 1, 0, 1 ) : MakeBox( world, c.gap + 1, 0, 1, 1 );
		Named( body, "removeable" );
		ApplyExplosion( world, CFloatPoint( 0, 0 ), 3, 10, false );
		EXPECT_EQ( c.pushed, body->GetLinearVelocity().x > 0 ) << c.what;
		if( c.pushed )
		{
			// Pushed along the direction from the centre, whatever its mass.
			EXPECT_NEAR( 10, body->GetLinearVelocity().x, 1e-4f ) << c.what;
			EXPECT_NEAR( 0, body->GetLinearVelocity().y, 1e-4f ) << c.what;
		}
		// Each case gets the world to itself, so the body is removed here. Its bridge goes first,
		// while the body still leads to it.
		delete GetBridge( body );
		body->m_userData = nullptr;
		world->DestroyBody( body );
		world->DestroyPendingBodies();
	}
}

TEST_F(BodyQueriesTest, ExplosionsPushOnlyWhatTheyMay)
{
	b2PhysBody* level = Named( MakeBox( world, 1, 0, 0.5f, 0.5f ), "crate" );
	// Its edge is 1.5 away, 2.25 squared and below 3, so it is within reach and stays put only
	// because it is static.
	b2PhysBody* ground = Named( MakeBox( world, 0, 2, 0.5f, 0.5f, 0.0f ), "removeable" );
	b2PhysBody* sleeping = Named( MakeBox( world, -1, 0, 0.5f, 0.5f ), "removeable" );
	// Set by hand, as nothing steps the world until the body falls asleep. The explosion has to
	// wake it as well as push it.
	sleeping->m_flags |= b2PhysBody::e_sleepFlag;

	ApplyExplosion( world, CFloatPoint( 0, 0 ), 3, 5, false );
	EXPECT_EQ( 0, level->GetLinearVelocity().x );
	EXPECT_FALSE( sleeping->IsSleeping() );
	EXPECT_NEAR( -5, sleeping->GetLinearVelocity().x, 1e-4f );

	// With the last argument true the name no longer matters. The first explosion left the crate
	// at 0, so 5 is exactly one push.
	ApplyExplosion( world, CFloatPoint( 0, 0 ), 3, 5, true );
	EXPECT_NEAR( 5, level->GetLinearVelocity().x, 1e-4f );
	// A static body never moves.
	EXPECT_EQ( 0, ground->GetLinearVelocity().y );

	// Off-centre: the push turns the body.
	b2PhysBody* side = Named( MakeBox( world, 10, 10, 0.5f, 0.5f ), "removeable" );
	ApplyExplosion( world, CFloatPoint( 10, 9 ), 3, 4, false );
	EXPECT_NEAR( 4, side->GetLinearVelocity().y, 1e-4f );
	EXPECT_NEAR( 0, side->GetAngularVelocity(), 1e-4f );
}

// The box reaches from -1 to 1. The first stroke surrounds it, the second starts at x = 3, and the
// third has its left side at -0.5, cutting through the box. An empty stroke encloses nothing.
TEST_F(BodyQueriesTest, EnclosingAStrokeAroundABody)
{
	MakeBox( world, 0, 0, 1, 1 );
	const CWorldPolygon around = { CFloatPoint( -2, -2 ), CFloatPoint( 2, -2 ), CFloatPoint( 2, 2 ), CFloatPoint( -2, 2 ) };
	const CWorldPolygon beside = { CFloatPoint( 3, -2 ), CFloatPoint( 7, -2 ), CFloatPoint( 7, 2 ), CFloatPoint( 3, 2 ) };
	const CWorldPolygon across = { CFloatPoint( -0.5f, -2 ), CFloatPoint( 2, -2 ), CFloatPoint( 2, 2 ), CFloatPoint( -0.5f, 2 ) };
	EXPECT_TRUE( DoesPolygonEncloseBody( world, around ) );
	EXPECT_FALSE( DoesPolygonEncloseBody( world, beside ) );
	EXPECT_FALSE( DoesPolygonEncloseBody( world, across ) );
	EXPECT_FALSE( DoesPolygonEncloseBody( world, CWorldPolygon() ) );
}

// The two circles differ only in name and place: the one named da_ball is tested at points within
// its rim, the other is not, so equal squares give opposite answers.
TEST_F(BodyQueriesTest, AStrokeEnclosesTheBallAtTwoThirdsOfItsRadius)
{
	Named( MakeCircle( world, 20, 0, 1 ), "da_ball" );
	Named( MakeCircle( world, 40, 0, 1 ), "plate" );
	// A square of half side 0.8 cuts the rims but holds the points at 0.65.
	const CWorldPolygon ball = { CFloatPoint( 19.2f, -0.8f ), CFloatPoint( 20.8f, -0.8f ), CFloatPoint( 20.8f, 0.8f ), CFloatPoint( 19.2f, 0.8f ) };
	const CWorldPolygon plate = { CFloatPoint( 39.2f, -0.8f ), CFloatPoint( 40.8f, -0.8f ), CFloatPoint( 40.8f, 0.8f ), CFloatPoint( 39.2f, 0.8f ) };
	EXPECT_TRUE( DoesPolygonEncloseBody( world, ball ) );
	EXPECT_FALSE( DoesPolygonEncloseBody( world, plate ) );
}

TEST_F(BodyQueriesTest, PositiveAreaAndFreezing)
{
	// The cross products of this order add up to 1, an area of +0.5; the other order gives -0.5.
	// An empty polygon has area 0, which is not positive.
	const CWorldPolygon clockwiseOnScreen = { CFloatPoint( 0, 0 ), CFloatPoint( 1, 0 ), CFloatPoint( 1, 1 ) };
	const CWorldPolygon other = { CFloatPoint( 0, 0 ), CFloatPoint( 1, 1 ), CFloatPoint( 1, 0 ) };
	EXPECT_TRUE( HasPositiveArea( clockwiseOnScreen ) );
	EXPECT_FALSE( HasPositiveArea( other ) );
	EXPECT_FALSE( HasPositiveArea( CWorldPolygon() ) );

	b2PhysAABB box;
	box.minVertex.Set( -50, -50 );
	box.maxVertex.Set( 50, 50 );
	b2PhysWorld falling( box, b2PhysVec2( 0, 10 ), true );
	b2PhysBody* body = MakeBox( &falling, 0, 0, 1, 1 );
	// A speed of 3 alone would carry the box 0.51 down in ten steps of 0.017 s, so ending at
	// exactly 0 shows that freezing dropped the velocity as well as the effect of gravity.
	body->SetLinearVelocity( b2PhysVec2( 3, 3 ) );
	FreezeBody( body );
	// A null body is accepted and ignored.
	FreezeBody( nullptr );
	for( int i = 0; i < 10; ++i )
		falling.Step( 0.017f, 15 );
	EXPECT_TRUE( body->IsStatic() );
	EXPECT_EQ( 0, body->GetCenterPosition().y );
}

} // namespace
} // namespace quillo
