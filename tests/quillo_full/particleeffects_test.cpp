// The named particle effects on the in-memory graphics back end: how many
// particles each adds and how they are set up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>
#include <string>

#include "quillo_full/particleeffects.h"
#include "quillo_full/particlesystem.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/utils/random/random.h"

namespace quillo {
namespace {

// The registered picture names are what the tests go by: Shows looks for a part of the name, so a
// particle's kind can be told without the effects code marking it.
class ParticleEffectsTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		for( int n = 1; n <= 5; ++n )
		{
			factory->AddImage( "data/gfx/smoke_0" + std::to_string( n ) + ".png", 48, 48 );
			factory->AddImage( "data/gfx/spark_0" + std::to_string( n ) + ".png", 12, 36 );
		}
		factory->AddImage( "data/gfx/zetor.png", 64, 64 );
		// Both random generators are seeded, so that every test draws the same numbers from run to
		// run.
		vorn::SeedRandomInt( 5 );
		vorn::CRandomSeed( 12345 );
	}

	static bool Shows(const CParticle* particle, const std::string& part)
	{
		// The filler particles have no sprite, so validity is checked before the name is asked
		// for.
		return particle->GetSprite().IsValid() && particle->GetSprite()->GetName().find( part ) != std::string::npos;
	}

	static int CountShowing(const CParticleSystem& system, const std::string& part)
	{
		int count = 0;
		for( const CParticle* particle : system.GetLive() )
			if( Shows( particle, part ) )
				++count;
		return count;
	}

	// Particles without sprites, to fill the system past its cap.
	static void Fill(CParticleSystem& system, int n, int priority = 1)
	{
		// The cap is set to n itself and not to the live count plus n, so this fits an empty
		// system. Afterwards the usual cap of 650 holds again; with n = 700 the system is then 50
		// over it.
		system.SetMaxLive( n );
		for( int i = 0; i < n; ++i )
			system.AddParticle( CSpritePtr(), 1000.0f, CParticleVector( 0, 0 ), 0, priority );
		system.SetMaxLive( 650 );
	}

	const CParticleVector point = CParticleVector( 400, 300 );
};

TEST_F(ParticleEffectsTest, AnExplosionIsSmokeFifteenFlamesAndTwentyFiveSparks)
{
	// The number of smoke puffs is random, so one explosion would not show its range. The limits
	// are 25 sparks + 15 flames + 2 puffs = 42 and 25 + 15 + 6 = 46.
	for( int run = 0; run < 40; ++run )
	{
		CParticleSystem system;
		PlayParticleEffect( system, point, "explosion" );
		const int live = system.GetLiveCount();
		EXPECT_GE( live, 42 );
		EXPECT_LE( live, 46 );
		EXPECT_EQ( 25, CountShowing( system, "spark_" ) );

		int flames = 0;
		int smoke = 0;
		for( const CParticle* particle : system.GetLive() )
		{
			if( !Shows( particle, "smoke_" ) )
				continue;
			// Flames and smoke use the same pictures and differ in how they change: a flame loses
			// red at 2 per second, while smoke keeps its colour.
			if( particle->myColorRates[ 0 ] == -2.0f )
				++flames;
			else
				++smoke;
		}
		EXPECT_EQ( 15, flames );
		EXPECT_GE( smoke, 2 );
		EXPECT_LE( smoke, 6 );
	}
}

TEST_F(ParticleEffectsTest, SmokeRisesWhileSparksFallAndTurnAlongTheirPath)
{
	CParticleSystem system;
	PlayParticleEffect( system, point, "explosion" );
	for( const CParticle* particle : system.GetLive() )
	{
		EXPECT_EQ( 75, particle->GetSprite()->GetZ() );
		if( Shows( particle, "spark_" ) )
		{
			EXPECT_EQ( 0.0f, particle->myAcceleration.x );
			EXPECT_EQ( 600.0f, particle->myAcceleration.y );
			EXPECT_FLOAT_EQ( 0.2f, particle->myDrag );
			EXPECT_TRUE( particle->myOrientToVelocity );
			EXPECT_TRUE( particle->myDeathAnimation );
			EXPECT_EQ( 0, particle->myPriority );
			EXPECT_GE( particle->myLifeTime, 0.75f );
			EXPECT_LE( particle->myLifeTime, 1.25f );
			// Alpha and green fade at a rate that takes them from 1 to 0 in just one life: a spark
			// that lives 0.8 s has a rate of -1.25. A fixed rate would cut short the long-lived
			// sparks or let the short-lived ones vanish while still visible.
			EXPECT_FLOAT_EQ( -1.0f / particle->myLifeTime, particle->myAlphaRate );
			EXPECT_FLOAT_EQ( -1.0f / particle->myLifeTime, particle->myColorRates[ 1 ] );
			const std::vector< float >& color = particle->GetColor();
			EXPECT_GE( color[ 0 ], 0.75f );
			EXPECT_GE( color[ 1 ], 0.75f );
			EXPECT_EQ( 0.0f, color[ 2 ] );
			EXPECT_LE( std::abs( particle->GetPosition().x - point.x ), 5.5f );
		}
		else if( particle->myColorRates[ 0 ] == 0.0f )
		{
			// Smoke: dark grey, rising against the drag.
			EXPECT_LT( particle->myAcceleration.y, -299.0f );
			// The two limits allow for an upward pull of 300 to 600, with 1 to spare at each end.
			// Up is negative y.
			EXPECT_GT( particle->myAcceleration.y, -601.0f );
			EXPECT_EQ( 1.0f, particle->myDrag );
			EXPECT_FLOAT_EQ( -1.0f / particle->myLifeTime, particle->myAlphaRate );
			EXPECT_LE( particle->GetColor()[ 0 ], 0.25f );
			// Red and blue are equal, which keeps the smoke grey.
			EXPECT_EQ( particle->GetColor()[ 0 ], particle->GetColor()[ 2 ] );
			EXPECT_GE( particle->GetScale().x, 0.74f );
			EXPECT_LE( particle->GetScale().x, 1.26f );
		}
		else
		{
			// Flames: no acceleration, fading in a second.
			EXPECT_EQ( 0.0f, particle->myAcceleration.y );
			EXPECT_EQ( 1.0f, particle->myLifeTime );
			// An alpha rate of -1 matches the life of 1 s. The colour goes twice as fast, so a
			// flame is dark after half a second and fades out from there.
			EXPECT_EQ( -1.0f, particle->myAlphaRate );
			EXPECT_EQ( -2.0f, particle->myColorRates[ 1 ] );
		}
	}

	// Ten steps later every spark has been pulled down by its gravity of 600
	// against the drag of 0.2 per second.
	std::vector< std::pair< const CParticle*, float > > sparks;
	// The pointers stay good through the ten steps below: these take 0.17 s, the shortest spark
	// lives 0.75 s, and with at most 46 live particles nothing is culled.
	for( const CParticle* particle : system.GetLive() )
		if( Shows( particle, "spark_" ) )
			sparks.push_back( std::make_pair( particle, particle->myVelocity.y ) );
	for( int step = 0; step < 10; ++step )
		system.Update( 17 );
	// Drag leaves this share of the velocity after a step: 1 - 0.2 * 0.017 = 0.9966.
	const float keep = 1.0f - 0.2f * 0.017f;
	float expectedPull = 0;
	// This follows the particle's own order, drag first and then gravity. Each step adds 600 *
	// 0.017 = 10.2, so the pull is 10.2 after one step, about 20.37 after two and about 100 after
	// ten.
	for( int step = 0; step < 10; ++step )
		expectedPull = expectedPull * keep + 600.0f * 0.017f;
	for( const auto& spark : sparks )
		EXPECT_NEAR( spark.second * std::pow( keep, 10.0f ) + expectedPull, spark.first->myVelocity.y, 0.05f );
}

TEST_F(ParticleEffectsTest, FireSmokeAndZetorOnTheirOwn)
{
	{
		CParticleSystem system;
		PlayParticleEffect( system, point, "fire" );
		ASSERT_EQ( 1, system.GetLiveCount() );
		const CParticle* flame = system.GetLive()[ 0 ];
		// Life and fade belong together: 0.25 s at -4 per second takes alpha from 1 to 0.
		EXPECT_EQ( 0.25f, flame->myLifeTime );
		EXPECT_EQ( -4.0f, flame->myAlphaRate );
		EXPECT_LT( flame->myAcceleration.y, 0.0f );
		// Sprites take whole pixels: 0.85 of 48 is 40.
		EXPECT_NEAR( 0.85f, flame->GetScale().x, 1.0f / 48 );
		// The vertical speed may point either way, up to 60; the small rest is for float error.
		EXPECT_LE( std::abs( flame->myVelocity.y ), 60.001f );
	}
	{
		CParticleSystem system;
		PlayParticleEffect( system, point, "smoke" );
		EXPECT_GE( system.GetLiveCount(), 2 );
		EXPECT_LE( system.GetLiveCount(), 6 );
		EXPECT_EQ( system.GetLiveCount(), CountShowing( system, "smoke_" ) );
	}
	{
		CParticleSystem system;
		PlayParticleEffect( system, point, "zetor" );
		ASSERT_EQ( 1, system.GetLiveCount() );
		const CParticle* puff = system.GetLive()[ 0 ];
		EXPECT_TRUE( Shows( puff, "zetor.png" ) );
		// At 5 per second a puff that starts at a scale of 0.2 has reached 5.2 after one second.
		EXPECT_EQ( 5.0f, puff->myScaleVelocity.x );
		EXPECT_GE( puff->GetScale().x, 0.15f );
		EXPECT_LE( puff->GetScale().x, 0.5f );
		EXPECT_GE( puff->myLifeTime, 1.0f );
		EXPECT_LE( puff->myLifeTime, 2.0f );
		EXPECT_EQ( 0.0f, puff->mySpin );
	}
}

TEST_F(ParticleEffectsTest, NamesAreComparedExactly)
{
	CParticleSystem system;
	// The names differ from real ones by case, a trailing space or an added character, or name
	// only a picture, so a comparison that ignores case, trims or looks at the beginning alone
	// would fail here. An unknown name adds nothing.
	for( const char* name : { "spark", "Smoke", "EXPLOSION", "fire ", "", "zetor2" } )
	{
		PlayParticleEffect( system, point, name );
		EXPECT_EQ( 0, system.GetLiveCount() ) << name;
	}
}

TEST_F(ParticleEffectsTest, AFullSystemStillShowsTheSparksAndDropsTheLowPriorityRest)
{
	CParticleSystem system;
	Fill( system, 700 );
	PlayParticleEffect( system, point, "explosion" );
	EXPECT_EQ( 25, CountShowing( system, "spark_" ) );
	// This counts the smoke and flame particles that did get in, and so enters the sum below as an
	// addition.
	int dropped = 0;
	for( const CParticle* particle : system.GetLive() )
	{
		// A negative priority would have gone to the dummy while the system is over its cap, so
		// none may be live.
		EXPECT_GE( particle->myPriority, 0 );
		if( Shows( particle, "smoke_" ) )
			++dropped;
	}
	// Of the 17 to 21 smoke and flame particles only those of priority 0
	// were added.
	EXPECT_LT( dropped, 21 );
	// The 700 fillers have priority 1 and cannot be pushed out, so what was added comes on top of
	// them.
	EXPECT_EQ( 700 + 25 + dropped, system.GetLiveCount() );

	// With unprotected particles instead, every particle added first
	// pushes one out (now and then an earlier spark).
	CParticleSystem unprotected;
	Fill( unprotected, 700, 0 );
	ASSERT_EQ( 700, unprotected.GetLiveCount() );
	PlayParticleEffect( unprotected, point, "explosion" );
	// Each particle that is added takes the place of another, so the count stays at 700 instead of
	// falling to the cap.
	EXPECT_EQ( 700, unprotected.GetLiveCount() );
	EXPECT_GE( CountShowing( unprotected, "spark_" ), 20 );
	for( const CParticle* particle : unprotected.GetLive() )
		EXPECT_GE( particle->myPriority, 0 );
}

TEST_F(ParticleEffectsTest, ThePoolIsReusedAndNeverExceeded)
{
	CParticleSystem system;
	for( int burst = 0; burst < 120; ++burst )
	{
		PlayParticleEffect( system, point, "explosion" );
		PlayParticleEffect( system, point, "zetor" );
		system.Update( 17 );
		EXPECT_LE( system.GetPooledCount(), CParticleSystem::POOL_LIMIT );
		// Obtaining and culling both hold the count near the cap. The 50 to spare cover one burst,
		// which is at most 46 particles and one exhaust puff.
		EXPECT_LE( system.GetLiveCount(), 650 + 50 );
	}
	// These 200 steps are 3.4 s, so the particles of the last burst come to their end as well.
	for( int step = 0; step < 200; ++step )
		system.Update( 17 );
	EXPECT_EQ( 0, system.GetLiveCount() );
	const int pooled = system.GetPooledCount();
	// More than 46 have to be in the pool, or the largest explosion could not be served from it
	// alone and the last check would not hold.
	EXPECT_GT( pooled, 46 );
	EXPECT_LE( pooled, CParticleSystem::POOL_LIMIT );

	// The next explosion takes its particles from the pool.
	PlayParticleEffect( system, point, "explosion" );
	// Nothing was live before this explosion, so each live particle must be one that is now gone
	// from the pool.
	EXPECT_EQ( pooled - system.GetLiveCount(), system.GetPooledCount() );
}

} // namespace
} // namespace quillo
