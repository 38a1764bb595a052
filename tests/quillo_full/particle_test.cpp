// Particles and the particle system on the in-memory graphics back end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "quillo_full/particlesystem.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/utils/random/random.h"

namespace quillo {
namespace {

// Counts the particles alive, so that deleting can be told from pooling.
class CCountingParticle : public CParticle
{
public:
	explicit CCountingParticle(const CSpritePtr& sprite) : CParticle( sprite ) { ++ourLive; }
	~CCountingParticle() override { --ourLive; }
	static int ourLive;
};
int CCountingParticle::ourLive = 0;

// The image registered here is the one Sprite loads by name, so each test can make sprites of 10 x
// 10 pixels without a file on disk.
class ParticleTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		// The base set-up has to come first, because the next line uses the factory that comes
		// from the base fixture.
		vorn::test::CGfxTest::SetUp();
		factory->AddImage( "particle.png", 10, 10 );
	}

	static CSpritePtr Sprite(float x = 100, float y = 100)
	{
		CSpritePtr sprite( vorn::CSpriteFactory::GetSingleton()->LoadSprite( "particle.png" ) );
		sprite->SetCenterPos( CParticleVector( x, y ) );
		return sprite;
	}

	// n more live particles that do not die on their own; the cap holds
	// only from the next update on.
	static void Fill(CParticleSystem& system, int n, int priority)
	{
		// The cap is raised to the live count plus n while the particles are added, so none pushes
		// out another, and is put back afterwards. With an empty system and n = 660 the cap is 660
		// during the loop and then 650 again, which leaves ten particles too many for the next
		// update to deal with. A life of 1000 s outlasts the updates of these tests.
		const int cap = system.GetMaxLive();
		system.SetMaxLive( system.GetLiveCount() + n );
		for( int i = 0; i < n; ++i )
			system.AddParticle( CSpritePtr(), 1000.0f, CParticleVector( 0, 0 ), 0, priority );
		system.SetMaxLive( cap );
	}
};

TEST_F(ParticleTest, AParticleDiesWhenItsLifeIsOverAndLeavesInTheSameUpdate)
{
	CParticleSystem system;
	// The returned reference is only good until the particle leaves the live list, so myDead is
	// checked before the update and not after it.
	CParticle& particle = system.AddParticle( Sprite(), 0.25f, CParticleVector( 0, 0 ), 0, 0 );
	ASSERT_EQ( 1, system.GetLiveCount() );
	EXPECT_FALSE( particle.myDead );

	// Update takes milliseconds while lives are in seconds: 250 ms is exactly the life of 0.25 s.
	// A particle therefore ends when its age reaches its life, not only once it has passed it.
	system.Update( 250 );
	EXPECT_EQ( 0, system.GetLiveCount() );
	EXPECT_EQ( 1, system.GetPooledCount() );
	// The peak is what is left after an update.
	EXPECT_EQ( 0, system.GetPeakCount() );
}

TEST_F(ParticleTest, ColourChannelsChangeByTheirRatesWithinZeroAndOne)
{
	// The fourth rate goes to myAlphaRate and the first three to myColorRates, in the channel
	// order of the sprite's colour.
	struct Case
	{
		std::vector< float > start;
		float rates[ 4 ];
		float dt;
		std::vector< float > expected;
	};
	const Case cases[] = {
		// A channel at 1 stays at 1 however it is pushed up.
		{ { 1.0f, 0.5f, 0.0f, 1.0f }, { 3.0f, 1.0f, 0.0f, 0.0f }, 0.25f, { 1.0f, 0.75f, 0.0f, 1.0f } },
		// An alpha rate of -4 fades an opaque particle out in 0.25 s.
		{ { 1.0f, 1.0f, 1.0f, 1.0f }, { 0.0f, 0.0f, 0.0f, -4.0f }, 0.25f, { 1.0f, 1.0f, 1.0f, 0.0f } },
		// Nothing goes below 0.
		{ { 0.2f, 0.5f, 0.1f, 0.3f }, { -2.0f, -2.0f, -1.0f, -2.0f }, 0.5f, { 0.0f, 0.0f, 0.0f, 0.0f } },
	};
	for( const Case& c : cases )
	{
		CSpritePtr sprite = Sprite();
		sprite->SetColor( c.start );
		CParticle particle( sprite );
		particle.myLifeTime = 10;
		particle.myColorRates[ 0 ] = c.rates[ 0 ];
		particle.myColorRates[ 1 ] = c.rates[ 1 ];
		particle.myColorRates[ 2 ] = c.rates[ 2 ];
		particle.myAlphaRate = c.rates[ 3 ];
		// Two half steps must give the same as one whole step. In the first case green goes from
		// 0.5 to 0.625 and then to 0.75; in the last one red would be at -0.3 after the first half
		// step and is held at 0.
		particle.Update( c.dt / 2 );
		particle.Update( c.dt / 2 );
		// The colour is read from the sprite and not from the particle, so this also checks that
		// Update hands the colour on.
		const std::vector< float > shown = sprite->GetColor();
		ASSERT_EQ( 4u, shown.size() );
		for( int i = 0; i < 4; ++i )
			EXPECT_NEAR( c.expected[ i ], shown[ i ], 1e-5f ) << "channel " << i;
	}
}

TEST_F(ParticleTest, MotionUsesTheLastVelocityAndDragComesBeforeAcceleration)
{
	CSpritePtr sprite = Sprite( 100, 100 );
	CParticle particle( sprite );
	particle.myLifeTime = 10;
	particle.myVelocity = CParticleVector( 100, 0 );
	particle.myAcceleration = CParticleVector( 0, 100 );
	particle.myDrag = 1.0f;

	// The position moves with the velocity from before the step: 100 + 100 * 0.5 = 150, and y
	// stays at 100 although the acceleration is already at work. Were the acceleration added
	// before the drag, the new y velocity would be 25 and not 50.
	particle.Update( 0.5f );
	EXPECT_FLOAT_EQ( 150.0f, particle.GetPosition().x );
	EXPECT_FLOAT_EQ( 100.0f, particle.GetPosition().y );
	// Drag halves (100, 0), then the acceleration adds (0, 50).
	EXPECT_FLOAT_EQ( 50.0f, particle.myVelocity.x );
	EXPECT_FLOAT_EQ( 50.0f, particle.myVelocity.y );
	EXPECT_EQ( 150, static_cast< int >( sprite->GetCenterPos().x ) );

	// Now the velocity (50, 50) left by the first step counts: 150 + 50 * 0.5 = 175 and 100 + 50 *
	// 0.5 = 125.
	particle.Update( 0.5f );
	EXPECT_FLOAT_EQ( 175.0f, particle.GetPosition().x );
	EXPECT_FLOAT_EQ( 125.0f, particle.GetPosition().y );
}

TEST_F(ParticleTest, ASlowParticleStillMovesItsSpriteStepByStep)
{
	// 10 pixels a second is a sixth of a pixel per step: the particle keeps
	// the fractions its sprite cannot.
	CSpritePtr sprite = Sprite( 100, 100 );
	CParticle particle( sprite );
	particle.myLifeTime = 10;
	particle.myVelocity = CParticleVector( 10, -10 );
	// Sixty steps of 0.017 s are 1.02 s, which at 10 pixels a second makes 10.2 pixels. If the
	// particle took its position back from the sprite, the 0.17 pixels of each step would be
	// rounded away and it would never get off 100.
	for( int step = 0; step < 60; ++step )
		particle.Update( 0.017f );
	EXPECT_NEAR( 110.2f, particle.GetPosition().x, 0.01f );
	EXPECT_NEAR( 89.8f, particle.GetPosition().y, 0.01f );
	// The sprite stands on whole pixels, so it may be up to half a pixel away from the particle;
	// the extra 0.01 is for float error.
	EXPECT_NEAR( 110.2f, sprite->GetCenterPos().x, 0.51f );
	EXPECT_NEAR( 89.8f, sprite->GetCenterPos().y, 0.51f );
}

TEST_F(ParticleTest, TurningGrowingAndOrientingAlongTheVelocity)
{
	{
		CParticle particle( Sprite() );
		particle.myLifeTime = 10;
		particle.mySpin = 2.0f;
		particle.Update( 0.5f );
		EXPECT_FLOAT_EQ( 1.0f, particle.GetAngle() );
	}
	{
		CSpritePtr sprite = Sprite( 200, 200 );
		CParticle particle( sprite );
		particle.myLifeTime = 10;
		// The scale starts at 1 and grows by its rate times the time: 1 + 1 * 0.5 = 1.5 across and
		// 1 + 3 * 0.5 = 2.5 down.
		particle.myScaleVelocity = CParticleVector( 1, 3 );
		particle.Update( 0.5f );
		EXPECT_FLOAT_EQ( 1.5f, particle.GetScale().x );
		EXPECT_FLOAT_EQ( 2.5f, particle.GetScale().y );
		// It grows about the middle of the picture as drawn.
		const vorn::CRect< int > rect = sprite->GetRect();
		// The rectangle's size is multiplied by the scale to get the size as drawn. The 10 x 10
		// picture is then 15 x 25, so its corner has to move to about (192.5, 187.5) for the
		// middle to stay at (200, 200), give or take half a pixel of rounding.
		EXPECT_NEAR( 200.0f, rect.x + rect.w * sprite->GetScaleX() / 2, 0.51f );
		EXPECT_NEAR( 200.0f, rect.y + rect.h * sprite->GetScaleY() / 2, 0.51f );
	}
	// The expected angles are atan2( y, x ) less a quarter turn, so a picture that is drawn
	// pointing down the screen needs no turn. A particle at rest counts as atan2( 0, 0 ) = 0 and
	// gets -1.5707963 like one that moves right.
	const struct
	{
		CParticleVector velocity;
		float angle;
	} orientations[] = {
		{ CParticleVector( 0, 10 ), 0.0f },
		{ CParticleVector( 10, 0 ), -1.5707963f },
		{ CParticleVector( -3, 0 ), 1.5707963f },
		{ CParticleVector( 0, 0 ), -1.5707963f },
	};
	for( const auto& o : orientations )
	{
		CParticle particle( Sprite() );
		particle.myLifeTime = 10;
		// The spin would add 0.5 in this step. It must not show in the result, since orienting
		// along the velocity sets the angle outright.
		particle.mySpin = 5.0f;
		particle.myOrientToVelocity = true;
		particle.myVelocity = o.velocity;
		particle.Update( 0.1f );
		EXPECT_NEAR( o.angle, particle.GetAngle(), 1e-5f ) << o.velocity.x << ", " << o.velocity.y;
	}
}

TEST_F(ParticleTest, AParticleWithoutSpriteNeitherMovesNorAges)
{
	// The inner parentheses are needed: without them the line would declare a function named
	// particle instead of making an object.
	CParticle particle( ( CSpritePtr() ) );
	particle.myLifeTime = 0.1f;
	particle.myVelocity = CParticleVector( 50, 50 );
	// One second is ten times the life set above, so the particle would be dead here if it aged
	// without a sprite.
	particle.Update( 1.0f );
	EXPECT_FALSE( particle.myDead );
	EXPECT_EQ( 0.0f, particle.myAge );
	EXPECT_EQ( 0.0f, particle.GetPosition().x );
}

TEST_F(ParticleTest, AFixedAlphaSetsTheSpritesOwnAlpha)
{
	CSpritePtr sprite = Sprite();
	CParticle particle( sprite );
	particle.myLifeTime = 10;
	particle.myFixedAlpha = 0.5f;
	particle.Update( 0.1f );
	// Half of 255 is 127.5, and the fraction is cut off.
	EXPECT_EQ( 127, sprite->GetAlpha() );
}

TEST_F(ParticleTest, ResetRestoresTheDefaultsButKeepsPriorityAndRecyclable)
{
	CParticle particle( Sprite() );
	// Each of these fields gets a value other than its default, so that the checks below can tell
	// a reset field from one that was left alone.
	particle.myPriority = 3;
	particle.myRecyclable = false;
	particle.myDead = true;
	particle.myAge = 5;
	particle.myLifeTime = 9;
	particle.mySpin = 4;
	particle.myOrientToVelocity = true;
	particle.myDrag = 2;

	CSpritePtr second = Sprite( 300, 40 );
	particle.Reset( second );
	EXPECT_EQ( second.Get(), particle.GetSprite().Get() );
	EXPECT_EQ( 3, particle.myPriority );
	EXPECT_FALSE( particle.myRecyclable );
	EXPECT_FALSE( particle.myDead );
	EXPECT_EQ( 0.0f, particle.myAge );
	EXPECT_EQ( 1.0f, particle.myLifeTime );
	EXPECT_EQ( 0.0f, particle.mySpin );
	EXPECT_FALSE( particle.myOrientToVelocity );
	EXPECT_EQ( 0.0f, particle.myDrag );
	EXPECT_EQ( -1.0f, particle.myFixedAlpha );
	// The position is taken anew from the centre of the second sprite; a reused particle must not
	// start where the last one ended.
	EXPECT_FLOAT_EQ( 300.0f, particle.GetPosition().x );
}

TEST_F(ParticleTest, APhysicsParticleBouncesOnOrDiesAtItsFloor)
{
	{
		CPhysicsParticle particle( Sprite( 400, 370 ) );
		particle.myLifeTime = 10;
		particle.myBounce = true;
		particle.myVelocity = CParticleVector( 20, 100 );
		particle.Update( 0.01f );
		EXPECT_FLOAT_EQ( 20.0f, particle.myVelocity.x );
		// The bounce turns the speed across the floor round and keeps three quarters of it, 100 to
		// -75, while the speed along the floor stays at 20.
		EXPECT_FLOAT_EQ( -75.0f, particle.myVelocity.y );
		EXPECT_FALSE( particle.myDead );
		// Physics particles start out as not recyclable, so Recycle deletes them instead of
		// putting them into the pool, where a plain CParticle is expected.
		EXPECT_FALSE( particle.myRecyclable );
	}
	{
		CPhysicsParticle particle( Sprite( 400, 370 ) );
		particle.myLifeTime = 10;
		particle.myDieOnFloor = true;
		particle.myVelocity = CParticleVector( 0, 5 );
		particle.Update( 0.01f );
		EXPECT_TRUE( particle.myDead );
	}
	{
		// Rising again below the floor, or falling above it: nothing.
		CPhysicsParticle rising( Sprite( 400, 370 ) );
		rising.myLifeTime = 10;
		rising.myDieOnFloor = true;
		rising.myVelocity = CParticleVector( 0, -5 );
		rising.Update( 0.01f );
		EXPECT_FALSE( rising.myDead );
		CPhysicsParticle above( Sprite( 400, 300 ) );
		above.myLifeTime = 10;
		above.myDieOnFloor = true;
		above.myVelocity = CParticleVector( 0, 5 );
		above.Update( 0.01f );
		EXPECT_FALSE( above.myDead );
	}
	{
		// A floor turned a quarter: the floor line is vertical through
		// (620, 360), and a particle right of it moving right bounces back.
		CPhysicsParticle particle( Sprite( 640, 300 ) );
		particle.myLifeTime = 10;
		particle.myBounce = true;
		// With the floor turned, x takes the part of the speed across the floor and y the part
		// along it. The small tolerance is there because the velocity is turned through sine and
		// cosine.
		particle.myFloorAngle = -1.5707963f;
		particle.myVelocity = CParticleVector( 100, 0 );
		particle.Update( 0.01f );
		EXPECT_NEAR( -75.0f, particle.myVelocity.x, 1e-3f );
		EXPECT_NEAR( 0.0f, particle.myVelocity.y, 1e-3f );
	}
}

//.............................................................................

TEST_F(ParticleTest, AnExcessOfTenIsCulledByAtMostTenPerUpdate)
{
	// How many particles one update culls depends on random numbers, so the limits are checked for
	// twenty seeds: between none and the whole excess of ten may go, and never so many that the
	// count falls below the cap.
	for( unsigned int seed = 1; seed <= 20; ++seed )
	{
		vorn::SeedRandomInt( seed );
		CParticleSystem system;
		Fill( system, 660, 0 );
		ASSERT_EQ( 660, system.GetLiveCount() );
		system.Update( 17 );
		EXPECT_GE( system.GetLiveCount(), 650 ) << "seed " << seed;
		EXPECT_LE( system.GetLiveCount(), 660 ) << "seed " << seed;
		// What left went to the pool.
		EXPECT_EQ( 660 - system.GetLiveCount(), system.GetPooledCount() );
	}

	// Over a few updates the excess goes.
	vorn::SeedRandomInt( 7 );
	CParticleSystem system;
	Fill( system, 660, 0 );
	// The loop ends as soon as the cap is reached; the limit of 200 updates only keeps a failing
	// cull from looping forever.
	for( int i = 0; i < 200 && system.GetLiveCount() > 650; ++i )
		system.Update( 17 );
	EXPECT_EQ( 650, system.GetLiveCount() );
}

TEST_F(ParticleTest, ProtectedParticlesLeaveOnlyWhenTheyEnd)
{
	vorn::SeedRandomInt( 3 );
	CParticleSystem system;
	// Priority 1 protects from culling. The 655 long-lived particles are over the cap of 650 by
	// themselves and must all still be there at the end.
	Fill( system, 655, 1 );
	for( int i = 0; i < 5; ++i )
		system.AddParticle( CSpritePtr( Sprite() ), 0.01f, CParticleVector( 0, 0 ), 0, 1 );
	ASSERT_EQ( 660, system.GetLiveCount() );
	// The five short-lived particles end in the first update, as 17 ms is more than 0.01 s. The
	// other nine updates give the cull its chance to take a protected one by mistake.
	for( int i = 0; i < 10; ++i )
		system.Update( 17 );
	EXPECT_EQ( 655, system.GetLiveCount() );
}

TEST_F(ParticleTest, RecyclingPoolsDeletesOrIgnores)
{
	CParticleSystem system;
	// The counter is static and shared by the tests of this file, so a particle left over from an
	// earlier test would spoil the counts below.
	ASSERT_EQ( 0, CCountingParticle::ourLive );

	// The dummy is never live and never recycled.
	system.Recycle( const_cast< CParticle* >( &system.GetDummy() ) );
	EXPECT_EQ( 0, system.GetPooledCount() );

	CCountingParticle* kept = new CCountingParticle( Sprite() );
	system.Recycle( kept );
	EXPECT_EQ( 1, system.GetPooledCount() );
	EXPECT_EQ( 1, CCountingParticle::ourLive );
	// The pooled particle lets go of its sprite, so the pool does not keep pictures alive. The
	// pointer may still be used, as the pool holds the object.
	EXPECT_FALSE( kept->GetSprite().IsValid() );

	// Recycle takes ownership either way. This particle is deleted by it, so the pointer is not to
	// be used afterwards.
	CCountingParticle* fixed = new CCountingParticle( Sprite() );
	fixed->myRecyclable = false;
	system.Recycle( fixed );
	EXPECT_EQ( 1, system.GetPooledCount() );
	EXPECT_EQ( 1, CCountingParticle::ourLive );

	// The pool takes 2046 and deletes the rest.
	for( int i = 1; i < CParticleSystem::POOL_LIMIT + 5; ++i )
		system.Recycle( new CCountingParticle( CSpritePtr() ) );
	// One particle is in the pool already, so the loop starts at 1 and brings POOL_LIMIT + 4 more.
	// With a limit of 2046 that is 2050, of which 2045 fit and 5 are deleted.
	EXPECT_EQ( CParticleSystem::POOL_LIMIT, system.GetPooledCount() );
	EXPECT_EQ( CParticleSystem::POOL_LIMIT, CCountingParticle::ourLive );
}

TEST_F(ParticleTest, ObtainingTakesTheNewestPooledParticleAndAnEmptyPoolMakesOne)
{
	CParticleSystem system;
	CCountingParticle* first = new CCountingParticle( CSpritePtr() );
	CCountingParticle* second = new CCountingParticle( CSpritePtr() );
	system.Recycle( first );
	system.Recycle( second );

	CSpritePtr sprite = Sprite( 12, 34 );
	CParticle* taken = system.ObtainParticle( sprite );
	// The pool works as a stack: second went in last and comes out first, already set up with the
	// new sprite and its position.
	EXPECT_EQ( second, taken );
	EXPECT_EQ( sprite.Get(), taken->GetSprite().Get() );
	EXPECT_FLOAT_EQ( 12.0f, taken->GetPosition().x );
	EXPECT_EQ( first, system.ObtainParticle( CSpritePtr() ) );
	EXPECT_EQ( 0, system.GetPooledCount() );

	// An empty pool hands out new particles and afterwards fills from its
	// bottom again, never from its far end.
	CParticle* made = system.ObtainParticle( CSpritePtr() );
	EXPECT_NE( first, made );
	EXPECT_NE( second, made );
	system.Recycle( made );
	// An obtained particle belongs to the caller until it is made live or recycled, so all three
	// are handed back here.
	system.Recycle( taken );
	system.Recycle( first );
	EXPECT_EQ( 3, system.GetPooledCount() );
}

TEST_F(ParticleTest, ObtainingOverTheCapPushesOutAnUnprotectedParticle)
{
	vorn::SeedRandomInt( 11 );
	CParticleSystem system;
	Fill( system, 651, 0 );
	// Obtaining makes room before the new particle counts as live: 651 falls to 650, and AddLive
	// brings it back to 651.
	CParticle* particle = system.ObtainParticle( CSpritePtr() );
	EXPECT_EQ( 650, system.GetLiveCount() );
	system.AddLive( particle );
	EXPECT_EQ( 651, system.GetLiveCount() );

	CParticleSystem full;
	Fill( full, 651, 1 );
	CParticle* another = full.ObtainParticle( CSpritePtr() );
	// With protected particles alone there is nothing to push out. The caller gets its particle
	// all the same and the count stays over the cap.
	EXPECT_EQ( 651, full.GetLiveCount() );
	// This particle was never made live, so it has to be handed back by hand.
	full.Recycle( another );
}

TEST_F(ParticleTest, NegativePriorityIsDroppedIntoTheDummyWhileOverTheCap)
{
	CParticleSystem system;
	Fill( system, 651, 1 );
	// The caller always gets a particle to write to. Here it is the dummy, which takes the values,
	// such as the life of 2 s, but is not in the live list.
	CParticle& dropped = system.AddParticle( CSpritePtr(), 2.0f, CParticleVector( 1, 2 ), 3, -1 );
	EXPECT_EQ( &system.GetDummy(), &dropped );
	EXPECT_EQ( 651, system.GetLiveCount() );
	EXPECT_FLOAT_EQ( 2.0f, dropped.myLifeTime );

	// Priority 0 is enough to be added over the cap. The others are protected, so none leaves for
	// it and the count grows to 652.
	CParticle& kept = system.AddParticle( CSpritePtr(), 2.0f, CParticleVector( 1, 2 ), 3, 0 );
	EXPECT_NE( &system.GetDummy(), &kept );
	EXPECT_EQ( 652, system.GetLiveCount() );
}

TEST_F(ParticleTest, ClearRecyclesEveryLiveParticle)
{
	CParticleSystem system;
	for( int i = 0; i < 5; ++i )
		system.AddParticle( Sprite(), 1.0f, CParticleVector( 0, 0 ), 0, 0 );
	// The peak is only taken in an update, so one is needed before Clear. The last check shows
	// that Clear leaves the peak as it was.
	system.Update( 17 );
	system.Clear();
	EXPECT_EQ( 0, system.GetLiveCount() );
	EXPECT_EQ( 5, system.GetPooledCount() );
	EXPECT_EQ( 5, system.GetPeakCount() );
}

} // namespace
} // namespace quillo
