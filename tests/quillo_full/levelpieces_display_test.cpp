// The things a level is played with, as the player sees them on a real
// (virtual) display through the OpenGL back end, from the game's own data:
// the red pin over a wall pin that holds one body, the player's pins in the
// drawing colour, a rope in its colour, the ball and a star. The picture is
// kept as a PNG in the build tree.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/wallpin.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/gfx/screenlayer.h"

namespace quillo {
namespace {

using namespace test;

struct SRgb
{
	int r, g, b;
};

const int WIDTH = 1024;
const int HEIGHT = 768;
const SRgb PAPER{ 236, 230, 214 };

class LevelPiecesDisplayTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		time.reset( new vorn::test::CFakeTime( 1000 ) );
		vorn::CConsoleArgs size;
		size.AddNumber( WIDTH );
		size.AddNumber( HEIGHT );
		window = new vorn::CTaskWindowOpenGL;
		window->Init( &size );
		ASSERT_TRUE( window->HasScreen() );
		gfx = new vorn::CTaskGfxOpenGL;
		ASSERT_TRUE( gfx->Init() );
		vorn::Gfx::SetCamera( CCamera::GetSingleton()->GetTransformer() );

		// A sheet of paper behind everything.
		vorn::IPixel* surface = vorn::Gfx::NewBuffer( WIDTH, HEIGHT );
		vorn::CPixelData pixels( WIDTH, HEIGHT );
		pixels.Fill( vorn::CColor< unsigned char >( PAPER.r, PAPER.g, PAPER.b, 255 ) );
		surface->SetPixelData( &pixels );
		vorn::CSprite* sheet = new vorn::CSprite( surface );
		sheet->SetZ( 1000 );
		sheet->SetUseCamera( false );
		sheet->SetParent( vorn::CScreenLayer::GetSingleton() );
		paper = CSpritePtr( sheet );
		task = new CPhysicsTask;
	}

	void TearDown() override
	{
		delete task;
		paper = CSpritePtr();
		if( CCamera::HasSingleton() )
			delete CCamera::GetSingleton();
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

	// Two frames of the graphics task upload the pictures; a third is drawn
	// as the task draws it and read before it is presented.
	void ShowFrames()
	{
		for( int i = 0; i < 2; ++i )
		{
			time->Advance( 20 );
			gfx->Update();
		}
		vorn::OpenGL_UploadAllTextures();
		vorn::CScreenLayer::GetSingleton()->Update();
		vorn::GetQuadBatch().Finish();
		pixels.assign( static_cast< size_t >( WIDTH ) * HEIGHT * 4, 0 );
		glFinish();
		glReadBuffer( GL_BACK );
		glPixelStorei( GL_PACK_ALIGNMENT, 1 );
		glReadPixels( 0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data() );
		vorn::Gfx::GetScreen()->EndFrame();
	}

	SRgb At(int x, int y) const
	{
		const unsigned char* p = pixels.data() + ( static_cast< size_t >( HEIGHT - 1 - y ) * WIDTH + x ) * 4;
		return SRgb{ p[ 0 ], p[ 1 ], p[ 2 ] };
	}

	// The mean colour of the square about the screen point of a world
	// point, half pixels to each side.
	SRgb Around(float wx, float wy, int half) const
	{
		const CIntPoint c = CCamera::GetSingleton()->WorldToScreen( CFloatPoint( wx, wy ) );
		int r = 0, g = 0, b = 0;
		for( int y = c.y - half; y <= c.y + half; ++y )
			for( int x = c.x - half; x <= c.x + half; ++x )
			{
				const SRgb p = At( x, y );
				r += p.r;
				g += p.g;
				b += p.b;
			}
		const int count = ( 2 * half + 1 ) * ( 2 * half + 1 );
		return SRgb{ r / count, g / count, b / count };
	}

	void Save(const std::string& name) const
	{
		vorn::CPngImage image;
		image.width = WIDTH;
		image.height = HEIGHT;
		image.rgba.resize( pixels.size() );
		for( int y = 0; y < HEIGHT; ++y )
			std::copy_n( pixels.data() + static_cast< size_t >( HEIGHT - 1 - y ) * WIDTH * 4, WIDTH * 4,
				image.rgba.data() + static_cast< size_t >( y ) * WIDTH * 4 );
		vorn::WritePngFile( std::string( QUILLO_ARTEFACT_DIR ) + "/" + name, image );
	}

	b2PhysBody* AddBox(float x, float y, float hx, float hy)
	{
		b2PhysBody* body = MakeBox( task->GetWorld(), x, y, hx, hy );
		SetBridge( body, CreateGraphicsBridge( body, CSpritePtr() ) );
		return body;
	}

	std::unique_ptr< vorn::test::CFakeTime > time;
	vorn::CTaskWindowOpenGL* window = nullptr;
	vorn::CTaskGfxOpenGL* gfx = nullptr;
	CSpritePtr paper;
	CPhysicsTask* task = nullptr;
	std::vector< unsigned char > pixels;
};

TEST_F(LevelPiecesDisplayTest, PinsRopeBallAndStarShowInTheirColours)
{
	// A wall pin over one body: the level's red pin marks it.
	AddBox( -8, -4, 1, 1 );
	CWallPin* wallPin = new CWallPin;
	wallPin->SetWorldPosition( CFloatPoint( -8, -4 ) );
	task->AddWallPin( wallPin );
	task->AttachPins();
	// The player's pins in a blue and a green crayon.
	AddBox( -4, -4, 1, 1 );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( -4, -4 ), 0, vorn::CColor< unsigned char >( 40, 70, 220, 255 ) ) );
	AddBox( 0, -7, 1, 1 );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 0, -6 ), 0, vorn::CColor< unsigned char >( 30, 150, 40, 255 ) ) );
	// A green rope hung from the green pin.
	std::vector< CFloatPoint > stroke = { CFloatPoint( 0, 0 ), CFloatPoint( 0, 4.5f ) };
	task->AddRope( b2PhysVec2( 0, -6 ), 0, stroke, CSpritePtr(), 0, true, vorn::CColor< unsigned char >( 30, 150, 40, 255 ) );
	task->AddBall( CFloatPoint( 6, -4 ) );
	task->AddCollectable( CFloatPoint( 10, -6 ) );
	task->Update( 0 );
	ShowFrames();
	Save( "level_pieces.png" );

	struct Expected
	{
		const char* what;
		float x, y;
		// Half the side of the square looked at.
		int half;
		// The channel that must lead, by at least the margin.
		int lead;
		int margin;
	};
	// Channels: 0 red, 1 green, 2 blue.
	const Expected cases[] = {
		{ "red pin over the wall pin", -8, -4, 3, 0, 60 },
		{ "blue game pin", -4, -4, 3, 2, 60 },
		{ "green rope", 0, -4.5f, 3, 1, 40 },
		{ "ball", 6, -4, 14, 0, 60 },
	};
	for( const Expected& c : cases )
	{
		const SRgb p = Around( c.x, c.y, c.half );
		const int channels[ 3 ] = { p.r, p.g, p.b };
		for( int k = 0; k < 3; ++k )
		{
			if( k != c.lead )
			{
				EXPECT_GE( channels[ c.lead ], channels[ k ] + c.margin ) << c.what << ": " << p.r << " " << p.g << " " << p.b;
			}
		}
	}
	// The star is yellow: red and green high, blue well below.
	const SRgb star = Around( 10, -6, 3 );
	EXPECT_GT( star.r, 200 );
	EXPECT_GT( star.g, 150 );
	EXPECT_LT( star.b, star.g - 60 );

	// The rope hangs in one piece: no gap between its pieces, from the pin
	// (world y -6) to the end of its fourth piece (-2), along its middle.
	int gaps = 0;
	for( int y = 392; y < 518; ++y )
	{
		const SRgb p = At( 512, y );
		gaps += std::abs( p.r - PAPER.r ) < 8 && std::abs( p.g - PAPER.g ) < 8 && std::abs( p.b - PAPER.b ) < 8;
	}
	EXPECT_EQ( 0, gaps );

	// No pixel shows the colour key.
	int magenta = 0;
	for( int y = 0; y < HEIGHT; ++y )
		for( int x = 0; x < WIDTH; ++x )
		{
			const SRgb p = At( x, y );
			magenta += p.r > 240 && p.g < 20 && p.b > 240;
		}
	EXPECT_EQ( 0, magenta );
}

} // namespace
} // namespace quillo
