// Every level of the game as it starts, on a real (virtual) display through
// the OpenGL back end, on the paper the game is played on: the picture of
// each is kept under artefacts/levels/ in the build tree for people to look
// at, and checked for what a player must see at once: the ball in its red,
// every star in its gold, ink where the ground is, and no colour key.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/collectable.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "tests/quillo_full/levelplayer.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/log.h"

namespace quillo {
namespace {

struct SRgb
{
	int r, g, b;
};

const int WIDTH = 1024;
const int HEIGHT = 768;
const SRgb PAPER{ 236, 230, 214 };

class LevelsDisplayTest : public ::testing::Test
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
		vorn::CPixelData sheetPixels( WIDTH, HEIGHT );
		sheetPixels.Fill( vorn::CColor< unsigned char >( PAPER.r, PAPER.g, PAPER.b, 255 ) );
		surface->SetPixelData( &sheetPixels );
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
		x = std::clamp( x, 0, WIDTH - 1 );
		y = std::clamp( y, 0, HEIGHT - 1 );
		const unsigned char* p = pixels.data() + ( static_cast< size_t >( HEIGHT - 1 - y ) * WIDTH + x ) * 4;
		return SRgb{ p[ 0 ], p[ 1 ], p[ 2 ] };
	}

	// The mean colour of the square about the screen point of a world point.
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
		vorn::WritePngFile( name, image );
	}

	std::unique_ptr< vorn::test::CFakeTime > time;
	vorn::CTaskWindowOpenGL* window = nullptr;
	vorn::CTaskGfxOpenGL* gfx = nullptr;
	CSpritePtr paper;
	CPhysicsTask* task = nullptr;
	std::vector< unsigned char > pixels;
};

TEST_F(LevelsDisplayTest, EveryLevelShowsItsBallStarsAndGroundOnPaper)
{
	const std::string folder = std::string( QUILLO_ARTEFACT_DIR ) + "/levels";
	std::filesystem::create_directories( folder );
	const std::vector< std::string > files = test::GameLevelFiles();
	ASSERT_FALSE( files.empty() );
	for( const std::string& file : files )
	{
		SCOPED_TRACE( file );
		vorn::test::CLogCapture log;
		ASSERT_TRUE( task->LoadLevel( file ) );
		task->Update( 0 );
		ShowFrames();
		// island1/level1.xml is kept as island1_level1.png.
		std::string name = std::filesystem::path( file ).lexically_relative( "data/levels" ).replace_extension( ".png" ).generic_string();
		std::replace( name.begin(), name.end(), '/', '_' );
		Save( folder + "/" + name );

		// The level's PNG, saved as the editor saves it on this back end,
		// shows the level: its picture is not left empty.
		const std::string levelPng = folder + "/" + std::filesystem::path( name ).replace_extension( ".opengl.level.png" ).string();
		ASSERT_TRUE( SaveLevelPng( task, levelPng ) );
		vorn::CPngImage saved;
		ASSERT_TRUE( vorn::ReadPngFile( levelPng, saved ) );
		int opaque = 0;
		for( size_t i = 3; i < saved.rgba.size(); i += 4 )
			opaque += saved.rgba[ i ] > 0;
		EXPECT_GT( opaque, saved.width * saved.height / 100 ) << levelPng;

		for( const auto& line : log.Lines() )
			EXPECT_LT( line.second, vorn::CLog::LINE_WARNING ) << line.first;

		// The ball: its red leads clearly over green and blue.
		const b2PhysVec2 ball = task->GetBallPosition();
		const SRgb red = Around( ball.x, ball.y, 8 );
		EXPECT_GT( red.r, red.g + 60 ) << "ball " << red.r << " " << red.g << " " << red.b;
		EXPECT_GT( red.r, red.b + 60 ) << "ball " << red.r << " " << red.g << " " << red.b;

		// Every star is gold: red and green high, blue well below.
		for( const CCollectable& star : task->GetImpl()->GetStars() )
		{
			const SRgb gold = Around( star.position.x, star.position.y, 3 );
			EXPECT_GT( gold.r, 200 ) << "star at " << star.position.x << ", " << star.position.y;
			EXPECT_GT( gold.g, 140 );
			EXPECT_LT( gold.b, gold.g - 60 );
		}

		// The ground is drawn: a good share of the screen's lower quarter is
		// ink, not paper. No pixel shows the colour key.
		int ink = 0;
		int lower = 0;
		int magenta = 0;
		for( int y = 0; y < HEIGHT; ++y )
			for( int x = 0; x < WIDTH; ++x )
			{
				const SRgb p = At( x, y );
				magenta += p.r > 240 && p.g < 20 && p.b > 240;
				if( y >= HEIGHT * 3 / 4 )
				{
					++lower;
					ink += std::abs( p.r - PAPER.r ) + std::abs( p.g - PAPER.g ) + std::abs( p.b - PAPER.b ) > 60;
				}
			}
		EXPECT_EQ( 0, magenta );
		EXPECT_GT( ink, lower / 50 );
	}
}

} // namespace
} // namespace quillo
