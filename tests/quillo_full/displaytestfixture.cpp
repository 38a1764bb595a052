/*
 * Brings up a real OpenGL window and graphics task for a test, runs frames on a fake clock, and
 * reads the drawn picture back for checks on its pixels. A test lays out its scene, advances
 * frames, then calls ReadFrame, which fills `shown`; the colour helpers look at that copy and not
 * at the display, so they answer for the last frame read. TearDown undoes the set-up in reverse:
 * sprites and camera, then the graphics task, then its window.
 */
#include "tests/quillo_full/displaytestfixture.h"

#include <algorithm>
#include <cstdlib>

#include "quillo_full/camera.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/texture.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/utils/random/random.h"

namespace quillo {
namespace test {

namespace {

// Takes the pointer by reference so that it is null afterwards. A null task is passed over, since
// a fatal assertion in SetUp can end it before the graphics task is made, and TearDown still runs.
template< class TTask >
void EndTask( TTask*& task )
{
	if( task == nullptr )
		return;
	task->OnKill();
	delete task;
	task = nullptr;
}

} // namespace

void CDisplayTest::SetUp()
{
	time.reset( new vorn::test::CFakeTime( 1000 ) );
	// The brush's grain and scatter come from both random generators, which
	// start from the clock: seeded alike in every test, a picture and its
	// checks repeat from run to run.
	vorn::CRandomSeed( 20261 );
	vorn::SeedRandomInt( 20261 );
	vorn::CConsoleArgs size;
	size.AddNumber( WIDTH );
	size.AddNumber( HEIGHT );
	window = new vorn::CTaskWindowOpenGL;
	window->Init( &size );
	ASSERT_TRUE( window->HasScreen() );
	gfx = new vorn::CTaskGfxOpenGL;
	ASSERT_TRUE( gfx->Init() );
	SetUpScene();
}

void CDisplayTest::TearDown()
{
	sprites.clear();
	paper = nullptr;
	if( CCamera::HasSingleton() )
		delete CCamera::GetSingleton();
	// The graphics task goes before the window it draws in.
	EndTask( gfx );
	EndTask( window );
	if( vorn::COpenGLTextureManager::HasSingleton() )
		delete vorn::GetTextureManager();
	time.reset();
}

void CDisplayTest::UseLevelCamera()
{
	vorn::Gfx::SetCamera( CCamera::GetSingleton()->GetTransformer() );
}

void CDisplayTest::LayPaper()
{
	vorn::IPixel* surface = vorn::Gfx::NewBuffer( WIDTH, HEIGHT );
	vorn::CPixelData pixels( WIDTH, HEIGHT );
	pixels.Fill( vorn::CColor< unsigned char >( PAPER.r, PAPER.g, PAPER.b, 255 ) );
	surface->SetPixelData( &pixels );
	vorn::CSprite* sheet = new vorn::CSprite( surface );
	sheet->SetZ( 1000 );
	sheet->SetUseCamera( false );
	sheet->SetParent( vorn::CScreenLayer::GetSingleton() );
	paper = sheet;
}

void CDisplayTest::RunFrame( unsigned int ms )
{
	time->Advance( ms );
	gfx->Update();
}

void CDisplayTest::ReadFrame( bool sendQueuedQuads )
{
	// Textures go up before the layer is drawn with them, and the reading comes before EndFrame:
	// after a swap OpenGL leaves the back buffer's contents undefined.
	vorn::OpenGL_UploadAllTextures();
	vorn::CScreenLayer::GetSingleton()->Update();
	if( sendQueuedQuads )
		vorn::GetQuadBatch().Finish();
	shown.Read();
	vorn::Gfx::GetScreen()->EndFrame();
}

void CDisplayTest::ShowFrames()
{
	for( int i = 0; i < 2; ++i )
		RunFrame( 20 );
	ReadFrame();
}

std::string CDisplayTest::ArtefactPath( const std::string& name )
{
	return std::string( QUILLO_ARTEFACT_DIR ) + "/" + name;
}

void CDisplayTest::SaveArtefact( const std::string& name ) const
{
	const std::string path = ArtefactPath( name );
	EXPECT_TRUE( shown.Save( path ) ) << "cannot keep " << path;
}

SRgb CDisplayTest::At( int x, int y ) const
{
	return shown.At( std::clamp( x, 0, WIDTH - 1 ), std::clamp( y, 0, HEIGHT - 1 ) );
}

SRgb CDisplayTest::Around( float wx, float wy, int half ) const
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
	// Pixels off the display count too, as At answers them with the nearest edge, so the divisor
	// is fixed: half 1 gives 9.
	const int count = ( 2 * half + 1 ) * ( 2 * half + 1 );
	return SRgb{ r / count, g / count, b / count };
}

int CDisplayTest::Count( int cx, int cy, int half, const std::function< bool( const SRgb& ) >& test ) const
{
	// The box leaves out its right and lower edges, so half 1 tests 4 pixels where Around takes 9,
	// and what lies off the display is not counted.
	int count = 0;
	for( int y = std::max( 0, cy - half ); y < std::min( HEIGHT, cy + half ); ++y )
		for( int x = std::max( 0, cx - half ); x < std::min( WIDTH, cx + half ); ++x )
			if( test( shown.At( x, y ) ) )
				++count;
	return count;
}

int CDisplayTest::CountWhole( const std::function< bool( const SRgb& ) >& test ) const
{
	// Half the width serves for both directions: 384 - 512 and 384 + 512 are cut to rows 0 to 767.
	return Count( WIDTH / 2, HEIGHT / 2, WIDTH / 2, test );
}

bool CDisplayTest::NearPaper( const SRgb& c, int tolerance )
{
	return std::abs( c.r - PAPER.r ) < tolerance && std::abs( c.g - PAPER.g ) < tolerance && std::abs( c.b - PAPER.b ) < tolerance;
}

int CDisplayTest::PaperDistance( const SRgb& c )
{
	return std::abs( c.r - PAPER.r ) + std::abs( c.g - PAPER.g ) + std::abs( c.b - PAPER.b );
}

} // namespace test
} // namespace quillo
