// Every particle effect on a real (virtual) display through the OpenGL back
// end, with the shipped pictures, over a sheet of paper as a level shows
// them: smoke is dark grey, flames orange to red, sparks yellow and spread
// wide, the exhaust puff grey and growing. The picture of each effect is
// kept as a PNG in the build tree.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/particleeffects.h"
#include "quillo_full/particlesystem.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/opengl/texture.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/utils/random/random.h"

namespace quillo {
namespace {

using vorn::CSprite;

struct SRgb
{
	int r, g, b;
};

const int WIDTH = 1024;
const int HEIGHT = 768;
const SRgb PAPER{ 236, 230, 214 };

class EffectsDisplayTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		time.reset( new vorn::test::CFakeTime( 1000 ) );
		std::srand( 17 );
		vorn::CRandomSeed( 4711 );
		vorn::CConsoleArgs size;
		size.AddNumber( WIDTH );
		size.AddNumber( HEIGHT );
		window = new vorn::CTaskWindowOpenGL;
		window->Init( &size );
		ASSERT_TRUE( window->HasScreen() );
		gfx = new vorn::CTaskGfxOpenGL;
		ASSERT_TRUE( gfx->Init() );

		vorn::IPixel* surface = vorn::Gfx::NewBuffer( WIDTH, HEIGHT );
		vorn::CPixelData pixels( WIDTH, HEIGHT );
		pixels.Fill( vorn::CColor< unsigned char >( PAPER.r, PAPER.g, PAPER.b, 255 ) );
		surface->SetPixelData( &pixels );
		CSprite* sheet = new CSprite( surface );
		sheet->SetZ( 1000 );
		sheet->SetParent( vorn::CScreenLayer::GetSingleton() );
		paper = sheet;
		system.reset( new CParticleSystem );
	}

	void TearDown() override
	{
		system.reset();
		paper = nullptr;
		if( gfx )
		{
			gfx->OnKill();
			delete gfx;
		}
		if( window )
		{
			window->OnKill();
			delete window;
		}
		if( vorn::COpenGLTextureManager::HasSingleton() )
			delete vorn::GetTextureManager();
		time.reset();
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
			time->Advance( 17 );
			gfx->Update();
		}
	}

	// The frame as the graphics task draws it, read before it is presented
	// and kept as a PNG.
	void Show( const std::string& name )
	{
		vorn::OpenGL_UploadAllTextures();
		vorn::CScreenLayer::GetSingleton()->Update();
		pixels.assign( static_cast< size_t >( WIDTH ) * HEIGHT * 4, 0 );
		glFinish();
		glReadBuffer( GL_BACK );
		glPixelStorei( GL_PACK_ALIGNMENT, 1 );
		glReadPixels( 0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data() );
		vorn::Gfx::GetScreen()->EndFrame();

		vorn::CPngImage image;
		image.width = WIDTH;
		image.height = HEIGHT;
		image.rgba.resize( pixels.size() );
		for( int y = 0; y < HEIGHT; ++y )
			std::copy_n( pixels.data() + static_cast< size_t >( HEIGHT - 1 - y ) * WIDTH * 4, WIDTH * 4,
				image.rgba.data() + static_cast< size_t >( y ) * WIDTH * 4 );
		vorn::WritePngFile( std::string( QUILLO_ARTEFACT_DIR ) + "/" + name, image );
	}

	SRgb At( int x, int y ) const
	{
		const unsigned char* p = pixels.data() + ( static_cast< size_t >( HEIGHT - 1 - y ) * WIDTH + x ) * 4;
		return SRgb{ p[ 0 ], p[ 1 ], p[ 2 ] };
	}

	// Pixels within the box around a point that pass the test.
	int Count( int cx, int cy, int half, const std::function< bool( const SRgb& ) >& test ) const
	{
		int count = 0;
		for( int y = std::max( 0, cy - half ); y < std::min( HEIGHT, cy + half ); ++y )
			for( int x = std::max( 0, cx - half ); x < std::min( WIDTH, cx + half ); ++x )
				if( test( At( x, y ) ) )
					++count;
		return count;
	}

	int CountWhole( const std::function< bool( const SRgb& ) >& test ) const
	{
		return Count( WIDTH / 2, HEIGHT / 2, WIDTH / 2, test );
	}

	static bool IsMagenta( const SRgb& c ) { return c.r > 200 && c.b > 200 && c.g < 80; }
	static bool IsPaper( const SRgb& c )
	{
		return std::abs( c.r - PAPER.r ) < 6 && std::abs( c.g - PAPER.g ) < 6 && std::abs( c.b - PAPER.b ) < 6;
	}
	// Grey ink, darker than the paper, without a strong hue.
	static bool IsDarkGrey( const SRgb& c )
	{
		return c.r < 190 && std::abs( c.r - c.g ) < 24 && std::abs( c.r - c.b ) < 30;
	}
	// Flame colours: much more red than blue, clearly coloured.
	static bool IsFlame( const SRgb& c ) { return c.r > 170 && c.r - c.b > 90 && c.g < c.r; }
	static bool IsYellow( const SRgb& c ) { return c.r > 200 && c.g > 170 && c.b < 150; }

	std::unique_ptr< vorn::test::CFakeTime > time;
	vorn::CTaskWindowOpenGL* window = nullptr;
	vorn::CTaskGfxOpenGL* gfx = nullptr;
	vorn::CSmartPtr< CSprite > paper;
	std::unique_ptr< CParticleSystem > system;
	std::vector< unsigned char > pixels;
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
