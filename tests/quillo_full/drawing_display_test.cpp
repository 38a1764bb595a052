// Drawings on a real (virtual) display through the OpenGL back end: a
// rasterised stroke shows where the level camera puts it, in the drawing's
// colour and with the brush's hand-drawn edge; the live stroke follows the
// camera too. The picture of each check is kept as a PNG in the build tree.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/strokedrawer.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/opengl/texture.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/gfx/screenlayer.h"

namespace quillo {
namespace {

using vorn::CSmartPtr;
using vorn::CSprite;

struct SRgb
{
	int r, g, b;
};

// What the display shows, read back after a frame, top row first.
class CShownPicture
{
public:
	// Reads the frame being drawn, before it is presented.
	void Read()
	{
		myPixels.assign( static_cast< std::size_t >( WIDTH ) * HEIGHT * 4, 0 );
		glFinish();
		glReadBuffer( GL_BACK );
		glPixelStorei( GL_PACK_ALIGNMENT, 1 );
		glReadPixels( 0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, myPixels.data() );
	}

	SRgb At( int x, int y ) const
	{
		const unsigned char* p = myPixels.data() + ( static_cast< std::size_t >( HEIGHT - 1 - y ) * WIDTH + x ) * 4;
		return SRgb{ p[ 0 ], p[ 1 ], p[ 2 ] };
	}

	void Save( const std::string& name ) const
	{
		vorn::CPngImage image;
		image.width = WIDTH;
		image.height = HEIGHT;
		image.rgba.resize( myPixels.size() );
		for( int y = 0; y < HEIGHT; ++y )
			std::copy_n( myPixels.data() + static_cast< std::size_t >( HEIGHT - 1 - y ) * WIDTH * 4, WIDTH * 4,
				image.rgba.data() + static_cast< std::size_t >( y ) * WIDTH * 4 );
		vorn::WritePngFile( std::string( QUILLO_ARTEFACT_DIR ) + "/" + name, image );
	}

	static const int WIDTH = 1024;
	static const int HEIGHT = 768;

private:
	std::vector< unsigned char > myPixels;
};

const SRgb PAPER{ 236, 230, 214 };

class DrawingDisplayTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		time.reset( new vorn::test::CFakeTime( 1000 ) );
		vorn::CConsoleArgs size;
		size.AddNumber( CShownPicture::WIDTH );
		size.AddNumber( CShownPicture::HEIGHT );
		window = new vorn::CTaskWindowOpenGL;
		window->Init( &size );
		ASSERT_TRUE( window->HasScreen() );
		gfx = new vorn::CTaskGfxOpenGL;
		ASSERT_TRUE( gfx->Init() );

		// A sheet of paper behind everything, drawn without the camera.
		vorn::IPixel* surface = vorn::Gfx::NewBuffer( 1024, 768 );
		vorn::CPixelData pixels( 1024, 768 );
		pixels.Fill( vorn::CColor< unsigned char >( PAPER.r, PAPER.g, PAPER.b, 255 ) );
		surface->SetPixelData( &pixels );
		CSprite* sheet = new CSprite( surface );
		sheet->SetZ( 1000 );
		sheet->SetUseCamera( false );
		sheet->SetParent( vorn::CScreenLayer::GetSingleton() );
		paper = sheet;
	}

	void TearDown() override
	{
		sprites.clear();
		paper = nullptr;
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

	// Two frames of the graphics task upload the new pictures; a third is
	// drawn as the task draws it and read before it is presented.
	void ShowFrames()
	{
		for( int i = 0; i < 2; ++i )
		{
			time->Advance( 20 );
			gfx->Update();
		}
		vorn::OpenGL_UploadAllTextures();
		vorn::CScreenLayer::GetSingleton()->Update();
		// Quads are collected during the frame; the frame's end sends them.
		vorn::GetQuadBatch().Finish();
		shown.Read();
		vorn::Gfx::GetScreen()->EndFrame();
	}

	void AddStroke( const PointList& points, const Color& color )
	{
		CQuilloDrawingData drawing( points, color, Vec2i( 0, 0 ) );
		CSmartPtr< CSprite > sprite = CreateDrawing( &drawing, 1 );
		ASSERT_TRUE( sprite.IsValid() );
		sprites.push_back( sprite );
	}

	static bool IsPaper( const SRgb& c )
	{
		return std::abs( c.r - PAPER.r ) < 4 && std::abs( c.g - PAPER.g ) < 4 && std::abs( c.b - PAPER.b ) < 4;
	}

	// The strongest ink across the stroke at display column x, searched
	// from y0 to y1: the pixel that differs most from the paper.
	SRgb Darkest( int x, int y0, int y1 ) const
	{
		SRgb best = PAPER;
		int bestDistance = 0;
		for( int y = y0; y <= y1; ++y )
		{
			const SRgb c = shown.At( x, y );
			const int distance = std::abs( c.r - PAPER.r ) + std::abs( c.g - PAPER.g ) + std::abs( c.b - PAPER.b );
			if( distance > bestDistance )
			{
				bestDistance = distance;
				best = c;
			}
		}
		return best;
	}

	// The rows of column x, from y0 to y1, that show ink.
	std::vector< int > InkRows( int x, int y0, int y1 ) const
	{
		std::vector< int > rows;
		for( int y = y0; y <= y1; ++y )
			if( !IsPaper( shown.At( x, y ) ) )
				rows.push_back( y );
		return rows;
	}

	std::unique_ptr< vorn::test::CFakeTime > time;
	vorn::CTaskWindowOpenGL* window = nullptr;
	vorn::CTaskGfxOpenGL* gfx = nullptr;
	CSmartPtr< CSprite > paper;
	std::vector< CSmartPtr< CSprite > > sprites;
	CShownPicture shown;
};

// Where the camera shows a screen point with angle 0: zoomed about the
// screen centre and panned by offset - centre.
int Shown( float screen, float centre, float zoom, float offset )
{
	return static_cast< int >( zoom * ( screen - centre ) + offset + 0.5f );
}

TEST_F(DrawingDisplayTest, StrokesShowWhereTheCameraPutsThemInTheirColours)
{
	const float zoom = 1.5f;
	const CFloatPoint offset( 562, 404 );
	CCamera* camera = CCamera::GetSingleton();
	camera->SetScale( zoom );
	camera->SetOffset( offset );

	struct SLine { float y; Color color; SRgb expected; };
	const SLine lines[] = {
		{ 300, Color( 255, 0, 0, 255 ), SRgb{ 255, 0, 0 } },
		{ 340, Color( 0, 255, 0, 255 ), SRgb{ 0, 255, 0 } },
		{ 380, Color( 0, 0, 255, 255 ), SRgb{ 0, 0, 255 } },
	};
	for( const SLine& line : lines )
		AddStroke( { Vec2f( 400, line.y ), Vec2f( 450, line.y + 6 ), Vec2f( 500, line.y ) }, line.color );
	ShowFrames();
	shown.Save( "drawing_strokes_through_camera.png" );

	for( const SLine& line : lines )
	{
		// The middle of the stroke, screen (450, y + 6), on the display.
		const int x = Shown( 450, 512, zoom, offset.x );
		const int y = Shown( line.y + 6, 384, zoom, offset.y );
		const SRgb ink = Darkest( x, y - 8, y + 8 );
		// The primary channel stays, the other two drop well below the paper's.
		const int primary[] = { ink.r, ink.g, ink.b };
		const int wanted[] = { line.expected.r, line.expected.g, line.expected.b };
		for( int channel = 0; channel < 3; ++channel )
		{
			if( wanted[ channel ] == 255 )
				EXPECT_GT( primary[ channel ], 180 ) << "line at " << line.y << ", channel " << channel;
			else
				EXPECT_LT( primary[ channel ], 110 ) << "line at " << line.y << ", channel " << channel;
		}

		// Only the stroke's place shows ink: nothing half a stroke's width
		// further up on the display, where the unzoomed screen would have it.
		const std::vector< int > rows = InkRows( x, y - 40, y + 40 );
		ASSERT_FALSE( rows.empty() ) << "line at " << line.y;
		const int centre = ( rows.front() + rows.back() ) / 2;
		EXPECT_NEAR( y, centre, 4 ) << "line at " << line.y;
		// The brush's width (about 16 pixels) zoomed by 1.5.
		const int thickness = rows.back() - rows.front() + 1;
		EXPECT_GE( thickness, 14 ) << "line at " << line.y;
		EXPECT_LE( thickness, 34 ) << "line at " << line.y;
	}

	// The ends: the stroke begins at screen x 400 and ends at 500.
	const int y = Shown( 303, 384, zoom, offset.y );
	EXPECT_TRUE( IsPaper( Darkest( Shown( 380, 512, zoom, offset.x ), y - 12, y + 12 ) ) );
	EXPECT_FALSE( IsPaper( Darkest( Shown( 410, 512, zoom, offset.x ), y - 12, y + 12 ) ) );
	EXPECT_TRUE( IsPaper( Darkest( Shown( 520, 512, zoom, offset.x ), y - 12, y + 12 ) ) );
}

TEST_F(DrawingDisplayTest, TheBrushGivesAWaxyEdgeNotAFlatBand)
{
	AddStroke( { Vec2f( 200, 400 ), Vec2f( 800, 400 ) }, Color( 40, 60, 200, 255 ) );
	ShowFrames();
	shown.Save( "drawing_brush_look.png" );

	// Along the stroke's middle the wax builds up unevenly, and across it
	// the edge fades out over a few pixels.
	std::set< int > shades;
	for( int x = 250; x < 750; x += 5 )
		shades.insert( shown.At( x, 400 ).b / 4 * 4 + shown.At( x, 400 ).r / 4 * 1000 );
	EXPECT_GE( shades.size(), 4u ) << "the grain shows";
	const std::vector< int > rows = InkRows( 500, 370, 430 );
	ASSERT_GE( rows.size(), 6u );
	const SRgb middle = Darkest( 500, 395, 405 );
	const SRgb edge = shown.At( 500, rows.front() );
	EXPECT_GT( std::abs( edge.r - middle.r ) + std::abs( edge.b - middle.b ), 20 ) << "a soft edge";
}

TEST_F(DrawingDisplayTest, TheLiveStrokeFollowsTheCamera)
{
	CCamera* camera = CCamera::GetSingleton();
	camera->SetScale( 2 );
	camera->SetOffset( CFloatPoint( 512, 384 ) );
	CStrokeDrawer drawer( true );
	drawer.SetColor( Color( 255, 0, 0, 255 ) );
	drawer.BeginStroke( 480, 360 );
	for( int x = 485; x <= 540; x += 5 )
		drawer.DrawTo( x, 360 );
	ShowFrames();
	shown.Save( "drawing_live_stroke.png" );

	// Screen (510, 360) with zoom 2 about the centre: display (508, 336).
	const SRgb ink = Darkest( 508, 320, 352 );
	EXPECT_GT( ink.r, 180 );
	EXPECT_LT( ink.g, 110 );
	EXPECT_LT( ink.b, 110 );
	// At zoom 1 the stroke would lie at display row 360; there is only
	// paper there now.
	EXPECT_TRUE( IsPaper( Darkest( 508, 356, 364 ) ) );

	CSmartPtr< CSprite > taken = drawer.TakeStrokeSprite();
	ASSERT_TRUE( taken.IsValid() );
	sprites.push_back( taken );
	ShowFrames();
	EXPECT_GT( Darkest( 508, 320, 352 ).r, 180 ) << "the cut-out stroke shows where the live one did";
}

} // end of anonymous namespace
} // end of namespace quillo
