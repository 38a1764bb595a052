// Every particle effect on a real (virtual) display through the OpenGL back
// end, with the shipped pictures, over a sheet of paper as a level shows
// them: smoke is dark grey, flames orange to red, sparks yellow and spread
// wide, the exhaust puff grey and growing. The picture of each effect is
// kept as a PNG in the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "quillo_full/particleeffects.h"
#include "quillo_full/particlesystem.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "vorn/utils/random/random.h"

namespace quillo {
namespace {

using namespace test;

class EffectsDisplayTest : public CDisplayTest
{
protected:
	void SetUp() override
	{
		vorn::SeedRandomInt( 17 );
		vorn::CRandomSeed( 4711 );
		CDisplayTest::SetUp();
	}

	void SetUpScene() override
	{
		LayPaper();
		system.reset( new CParticleSystem );
	}

	void TearDown() override
	{
		system.reset();
		CDisplayTest::TearDown();
	}

	// Simulation steps of 17 ms, each followed by a frame of the graphics
	// task, with something done before each step.
	void Run( int steps, const std::function< void( int ) >& beforeStep )
	{
		for( int step = 0; step < steps; ++step )
		{
			if( beforeStep )
				beforeStep( step );
			system->Update( 17 );
			RunFrame( 17 );
		}
	}

	// The frame as the graphics task draws it, read once its last quads are
	// sent and before it is presented, and kept as a PNG.
	void Show( const std::string& name )
	{
		ReadFrame();
		SaveArtefact( name );
	}

	static bool IsMagenta( const SRgb& c ) { return c.r > 200 && c.b > 200 && c.g < 80; }
	static bool IsPaper( const SRgb& c ) { return NearPaper( c, 6 ); }
	// Grey ink, darker than the paper, without a strong hue.
	static bool IsDarkGrey( const SRgb& c )
	{
		return c.r < 190 && std::abs( c.r - c.g ) < 24 && std::abs( c.r - c.b ) < 30;
	}
	// Flame colours: much more red than blue, clearly coloured.
	static bool IsFlame( const SRgb& c ) { return c.r > 170 && c.r - c.b > 90 && c.g < c.r; }
	static bool IsYellow( const SRgb& c ) { return c.r > 200 && c.g > 170 && c.b < 150; }

	std::unique_ptr< CParticleSystem > system;
};

TEST_F(EffectsDisplayTest, SmokeRisesInDarkGreyPuffs)
{
	const CParticleVector point( 512, 500 );
	// Three puffs of smoke, a third of a second apart, as a chimney would.
	Run( 45, [ & ]( int step ) { if( step % 20 == 0 ) PlayParticleEffect( *system, point, "smoke" ); } );
	Show( "effect_smoke.png" );

	EXPECT_EQ( 0, CountWhole( IsMagenta ) );
	EXPECT_GT( Count( 512, 450, 120, IsDarkGrey ), 600 );
	EXPECT_EQ( 0, Count( 512, 450, 120, IsFlame ) );
	// It rose: more of it above the point than below it.
	EXPECT_GT( Count( 512, 400, 100, IsDarkGrey ), Count( 512, 600, 100, IsDarkGrey ) );
}

TEST_F(EffectsDisplayTest, FireFlickersOrangeAndRed)
{
	const CParticleVector point( 512, 400 );
	// A flame at every step, as a burning body's emitter gives.
	Run( 30, [ & ]( int ) { PlayParticleEffect( *system, point, "fire" ); } );
	Show( "effect_fire.png" );

	EXPECT_EQ( 0, CountWhole( IsMagenta ) );
	EXPECT_GT( Count( 512, 390, 60, IsFlame ), 300 );
	// Nothing of it far from the point.
	EXPECT_EQ( 0, Count( 100, 100, 80, []( const SRgb& c ) { return !IsPaper( c ); } ) );
}

TEST_F(EffectsDisplayTest, AnExplosionThrowsSparksWideAroundItsFlames)
{
	const CParticleVector point( 512, 384 );
	PlayParticleEffect( *system, point, "explosion" );
	Run( 12, nullptr );
	Show( "effect_explosion.png" );

	EXPECT_EQ( 0, CountWhole( IsMagenta ) );
	EXPECT_GT( Count( 512, 384, 70, IsFlame ), 150 );
	EXPECT_GT( Count( 512, 384, 70, IsDarkGrey ), 100 );
	// Sparks fly far beyond the flames.
	const int sparksFar = CountWhole( IsYellow ) - Count( 512, 384, 80, IsYellow );
	EXPECT_GT( sparksFar, 40 );
}

TEST_F(EffectsDisplayTest, ExhaustPuffsGrowGreyAndFade)
{
	const CParticleVector point( 512, 420 );
	Run( 40, [ & ]( int step ) { if( step % 8 == 0 ) PlayParticleEffect( *system, point, "zetor" ); } );
	Show( "effect_zetor.png" );

	EXPECT_EQ( 0, CountWhole( IsMagenta ) );
	EXPECT_EQ( 0, CountWhole( IsFlame ) );
	// The oldest puffs have grown to several times the picture's size.
	const int grey = CountWhole( IsDarkGrey );
	EXPECT_GT( grey, 2000 );
	EXPECT_GT( Count( 512, 300, 250, IsDarkGrey ), 0 );
}

TEST_F(EffectsDisplayTest, AllFourSideBySide)
{
	Run( 24, [ & ]( int step ) {
		if( step % 10 == 0 )
			PlayParticleEffect( *system, CParticleVector( 160, 520 ), "smoke" );
		PlayParticleEffect( *system, CParticleVector( 400, 520 ), "fire" );
		if( step == 10 )
			PlayParticleEffect( *system, CParticleVector( 640, 420 ), "explosion" );
		if( step % 6 == 0 )
			PlayParticleEffect( *system, CParticleVector( 880, 520 ), "zetor" );
	} );
	Show( "effect_all.png" );

	EXPECT_EQ( 0, CountWhole( IsMagenta ) );
	EXPECT_GT( Count( 160, 440, 110, IsDarkGrey ), 200 );
	EXPECT_GT( Count( 400, 510, 50, IsFlame ), 100 );
	EXPECT_GT( Count( 640, 420, 70, IsFlame ), 80 );
	EXPECT_GT( Count( 880, 480, 110, IsDarkGrey ), 200 );
}

} // namespace
} // namespace quillo
