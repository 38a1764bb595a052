/*
 * Runs the OpenGL surfaces, their factory and the texture manager against a fake texture API, so
 * that what would reach the driver can be read back. Surfaces come from the factory and go back to
 * it through FreeImage. Painting and copying change the words cached beside a texture and mark the
 * changed rectangle; OpenGL_UploadAllTextures then sends the marked part. The tests therefore look
 * at the cache straight after a change, but at the fake's texels after an upload pass. The texture
 * manager and the upload flag are shared by the whole process, so the fixture deletes the manager
 * after a test, and tests that check the flag reset it first.
 */
#include "vorn/gfx/opengl/pixelopengl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/vorn/gfx/opengl/faketextureapi.h"
#include "tests/vorn/gfx/opengl/paintedtexels.h"
#include "tests/vorn/gfx/scratchfile.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/brush/colormixer.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/gfxfactoryopengl.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace vorn {
namespace {

using test::CCopyMixer;
using test::CFakeTextureApi;
using test::ScratchPath;
using Bytes = std::vector< unsigned char >;

// The fill of 50, 60, 70 is what later tests expect from a loaded picture. The file has 24 bits
// and no alpha, so it loads as opaque.
std::string WriteBmp(const std::string& name, int w, int h)
{
	SDL_Surface* surface = SDL_CreateRGBSurface( SDL_SWSURFACE, w, h, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0 );
	SDL_FillRect( surface, nullptr, SDL_MapRGB( surface->format, 50, 60, 70 ) );
	const std::string file = ScratchPath( name );
	SDL_SaveBMP( surface, file.c_str() );
	SDL_FreeSurface( surface );
	return file;
}

// gl is declared before factory and so is destroyed after it. TearDown runs before either goes,
// which lets the manager be deleted while the fake texture API is still in place.
class PixelOpenGLTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		// A manager left alive would carry its entries and counts into the next test.
		if( COpenGLTextureManager::HasSingleton() )
		{
			GetTextureManager()->SetVerbose( false );
			delete GetTextureManager();
		}
	}

	// The cast is unchecked and relies on this factory making CPixelOpenGL surfaces. The caller
	// hands the surface back with factory.FreeImage.
	CPixelOpenGL* NewSurface(int w, int h) { return static_cast< CPixelOpenGL* >( factory.NewBuffer( w, h ) ); }

	CFakeTextureApi gl;
	CGfxFactoryOpenGL factory;
};

TEST_F(PixelOpenGLTest, DrawingSettingsAreStoredOnTheSurface)
{
	IPixel* surface = factory.NewBuffer( 100, 100 );
	CPixelOpenGL* gl_surface = static_cast< CPixelOpenGL* >( surface );

	// The stored angle is a full turn less the one given, in radians: 90 degrees becomes 2π - π/2
	// = 4.712389, and 0 becomes 2π, not 0.
	EXPECT_EQ( surface, surface->Rotate( 90 ) );
	EXPECT_FLOAT_EQ( 4.712389f, gl_surface->GetAngle() );
	surface->Rotate( 0 );
	EXPECT_EQ( 6.2831855f, gl_surface->GetAngle() );

	// Resize changes the scale against the surface's own 100 x 100 size: 200 / 100 = 2 across and
	// 100 / 100 = 1 down.
	surface->Resize( 200, 100 );
	EXPECT_EQ( 2.0f, surface->GetScale().x );
	EXPECT_EQ( 1.0f, surface->GetScale().y );

	surface->SetAlpha( 128 );
	EXPECT_EQ( 128 / 255.0f, surface->GetColor()[ 3 ] );
	// Two floats are too few for a colour, so the call changes nothing and red stays at 1 instead
	// of becoming 0.5.
	surface->SetColor( { 0.5f, 0.25f } );
	EXPECT_EQ( 1.0f, surface->GetColor()[ 0 ] );
	// The colour property sets red, green and blue, with 51 / 255 = 0.2. Its alpha of 7 is dropped
	// and the 128 from SetAlpha stays.
	surface->SetProperty( PIXEL_PROPERTY_COLOR, CAnyContainer( CColor< unsigned char >( 255, 0, 51, 7 ) ) );
	EXPECT_EQ( ( std::vector< float >{ 1.0f, 0.0f, 0.2f, 128 / 255.0f } ), surface->GetColor() );
	surface->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( false ) );
	EXPECT_FALSE( gl_surface->UsesCamera() );
	factory.FreeImage( surface );
}

// Blank as it is made, and cleared once on the way: the texture starts from
// the blank words kept beside it, with no upload to follow.
TEST_F(PixelOpenGLTest, NewBufferIsTransparentBlack)
{
	// The flag is shared and may still be raised from earlier work; lowered here, it tells below
	// whether NewBuffer raised it.
	SetUploadBeforeNextFrame( false );
	IPixel* surface = factory.NewBuffer( 8, 4 );
	CPixelOpenGL* gl_surface = static_cast< CPixelOpenGL* >( surface );
	EXPECT_FALSE( surface->IsEmpty() );
	EXPECT_EQ( 8, surface->GetWidth() );
	EXPECT_EQ( 4, surface->GetHeight() );
	EXPECT_EQ( ( Bytes{ 0, 0, 0, 0 } ), gl.Texel( gl_surface->GetTexture()->name, 7, 3 ) );
	EXPECT_TRUE( CColor< unsigned char >( 0, 0, 0, 0 ) == surface->GetPixel( 7, 3 ) );
	// A single creation, and that one with data: the texture was not made empty first and filled
	// afterwards.
	EXPECT_EQ( std::vector< bool >{ true }, gl.createdWithData );
	EXPECT_FALSE( GetUploadBeforeNextFrame() );
	OpenGL_UploadAllTextures();
	EXPECT_TRUE( gl.replaced.empty() );
	factory.FreeImage( surface );
	EXPECT_EQ( 1u, gl.destroyed.size() );
}

// A surface asked for with a fill colour has it everywhere, in the texture
// after the upload pass and when read back; transparent black is the blank
// surface.
TEST_F(PixelOpenGLTest, NewBufferWithAFillColourIsFilledWithIt)
{
	const CColor< unsigned char > magenta( 255, 0, 255, 255 );
	IPixel* surface = factory.NewBuffer( 5, 3, magenta );
	CPixelOpenGL* gl_surface = static_cast< CPixelOpenGL* >( surface );
	EXPECT_EQ( 5, surface->GetWidth() );
	EXPECT_EQ( 3, surface->GetHeight() );
	// The fill reaches the texture with this pass, so the texels are compared after it.
	OpenGL_UploadAllTextures();
	for( int y = 0; y < 3; ++y )
		for( int x = 0; x < 5; ++x )
		{
			EXPECT_EQ( ( Bytes{ 255, 0, 255, 255 } ), gl.Texel( gl_surface->GetTexture()->name, x, y ) ) << x << "," << y;
			EXPECT_TRUE( magenta == surface->GetPixel( x, y ) ) << x << "," << y;
		}
	factory.FreeImage( surface );

	// Colour and alpha must arrive as given; colours multiplied by their alpha would come out
	// darker than 10, 20, 30.
	IPixel* translucent = factory.NewBuffer( 2, 2, CColor< unsigned char >( 10, 20, 30, 40 ) );
	OpenGL_UploadAllTextures();
	EXPECT_EQ( ( Bytes{ 10, 20, 30, 40 } ), gl.Texel( static_cast< CPixelOpenGL* >( translucent )->GetTexture()->name, 1, 1 ) );
	factory.FreeImage( translucent );

	// No upload pass comes before this check, because a blank surface's texture starts out right.
	IPixel* blank = factory.NewBuffer( 2, 2, CColor< unsigned char >( 0, 0, 0, 0 ) );
	EXPECT_EQ( ( Bytes{ 0, 0, 0, 0 } ), gl.Texel( static_cast< CPixelOpenGL* >( blank )->GetTexture()->name, 1, 1 ) );
	factory.FreeImage( blank );
}

TEST_F(PixelOpenGLTest, AuthoredColourReachesTextureAndSavedPngUnchanged)
{
	CPixelOpenGL* surface = NewSurface( 3, 2 );
	CPixelData data( 3, 2 );
	data.Set( 1, 0, CColor< unsigned char >( 200, 100, 50, 255 ) );
	// The low alpha makes a change of colour show: multiplied by 4 / 255, the channels 1, 2, 3
	// would all round to 0.
	data.Set( 2, 1, CColor< unsigned char >( 1, 2, 3, 4 ) );
	surface->SetPixelData( &data );
	OpenGL_UploadAllTextures();
	EXPECT_EQ( ( Bytes{ 200, 100, 50, 255 } ), gl.Texel( surface->GetTexture()->name, 1, 0 ) );

	const std::string file = ScratchPath( "authored.png" );
	ASSERT_TRUE( surface->SaveTo( file ) );
	CPngImage saved;
	ASSERT_TRUE( ReadPngFile( file, saved ) );
	EXPECT_EQ( 3, saved.width );
	// Offsets into rows of three pixels: (1, 0) starts at byte 1 * 4 = 4, and (2, 1) at (1 * 3 +
	// 2) * 4 = 20.
	EXPECT_EQ( ( Bytes{ 200, 100, 50, 255 } ), Bytes( saved.rgba.begin() + 4, saved.rgba.begin() + 8 ) );
	EXPECT_EQ( ( Bytes{ 1, 2, 3, 4 } ), Bytes( saved.rgba.begin() + 20, saved.rgba.begin() + 24 ) );
	// The text entry is part of the saved file, so a change of encoder settings that drops or
	// rewords it fails here.
	ASSERT_EQ( 1u, saved.texts.size() );
	EXPECT_EQ( "Comment", saved.texts[ 0 ].first );
	EXPECT_EQ( "Created with LodePNG", saved.texts[ 0 ].second );

	// The extension is matched by its exact letters: capitals are refused just as another format
	// is.
	EXPECT_FALSE( surface->SaveTo( ScratchPath( "capitals.PNG" ) ) );
	EXPECT_FALSE( surface->SaveTo( ScratchPath( "picture.bmp" ) ) );
	factory.FreeImage( surface );
}

// The 10 x 2 data is too wide and too short for the 4 x 4 surface; 4 columns by 2 rows are shared,
// which makes 8 texels.
TEST_F(PixelOpenGLTest, SetPixelDataCopiesOnlyTheOverlap)
{
	CPixelOpenGL* surface = NewSurface( 4, 4 );
	CPixelData big( 10, 2 );
	big.Fill( CColor< unsigned char >( 9, 9, 9, 9 ) );
	surface->SetPixelData( &big );
	EXPECT_EQ( 8u, test::PaintedTexels( surface ).size() );
	factory.FreeImage( surface );
}

TEST_F(PixelOpenGLTest, CleanClearsOnlyItsPartOfTheSurface)
{
	CPixelOpenGL* surface = NewSurface( 100, 100 );
	CPixelData full( 100, 100 );
	full.Fill( CColor< unsigned char >( 1, 1, 1, 1 ) );
	surface->SetPixelData( &full );

	// The rectangle is a corner and a size, so it covers 10 to 14 both ways: (14, 14) is its last
	// cleared texel and (15, 14) the first one kept.
	surface->Clean( CRect< int >( 10, 10, 5, 5 ) );
	std::vector< std::string > painted = test::PaintedTexels( surface );
	EXPECT_EQ( 100u * 100u - 25u, painted.size() );
	EXPECT_EQ( 0u, surface->GetTexture()->cache->pixels.At( 14, 14 ) );
	EXPECT_NE( 0u, surface->GetTexture()->cache->pixels.At( 15, 14 ) );

	// Rectangles wholly outside, past the far corner or at negative coordinates, must change
	// nothing, not wrap or clamp onto the edge.
	surface->Clean( CRect< int >( 200, 200, 5, 5 ) );
	surface->Clean( CRect< int >( -50, -50, 10, 10 ) );
	EXPECT_EQ( painted, test::PaintedTexels( surface ) );
	factory.FreeImage( surface );
}

TEST_F(PixelOpenGLTest, BrushIsCentredOnThePositionAndClipped)
{
	// The values run from 10 to 34 without repeating. None is zero, so a painted texel can be told
	// from a blank one, and CCopyMixer puts the value in the alpha, which names the brush pixel
	// that landed there.
	CImageBuffer brush( 5, 5 );
	for( int y = 0; y < 5; ++y )
		for( int x = 0; x < 5; ++x )
			brush.Ref( x, y ) = static_cast< CImageBuffer::word_type >( 10 + x + 5 * y );
	CCopyMixer mixer;

	struct Case { int x, y; std::vector< std::string > first, last; size_t count; };
	// The brush starts three texels before the position: at (10, 10) it covers 7 to 11. At (0, 0)
	// it covers -3 to 1, of which 0 and 1 remain both ways, so 4 texels. At x = -3 it ends at -2
	// and misses the surface.
	const Case cases[] = {
		{ 10, 10, { "7,7" }, { "11,11" }, 25 },
		{ 0, 0, { "0,0" }, { "1,1" }, 4 },
		{ 500, 500, {}, {}, 0 },
		{ -3, 2, {}, {}, 0 },
	};
	for( const Case& c : cases )
	{
		CPixelOpenGL* surface = NewSurface( 40, 40 );
		surface->GetBrushBlittingInterface()->Blit( surface, &brush, math::CVector2< int >( c.x, c.y ),
													CColor< unsigned char >( 255, 0, 0, 255 ), &mixer, 255 );
		// These cases have no first or last text to index. A blit that lands nowhere may also
		// leave the surface without a cache, and PaintedTexels would follow that null pointer, so
		// the cache is tested first.
		if( c.count == 0 )
		{
			EXPECT_TRUE( surface->GetTexture()->cache == nullptr || test::PaintedTexels( surface ).empty() ) << c.x << "," << c.y;
			factory.FreeImage( surface );
			continue;
		}
		const std::vector< std::string > painted = test::PaintedTexels( surface );
		ASSERT_EQ( c.count, painted.size() ) << c.x << "," << c.y;
		// PaintedTexels goes row by row, so the front is the top left texel painted and the back
		// the bottom right one.
		EXPECT_EQ( c.first[ 0 ], painted.front() );
		EXPECT_EQ( c.last[ 0 ], painted.back() );
		factory.FreeImage( surface );
	}

	// At (0, 0) the brush's lower right 2 x 2 pixels land; its centre (2, 2)
	// lands at (9, 9) when stamped at (10, 10).
	CPixelOpenGL* corner = NewSurface( 40, 40 );
	corner->GetBrushBlittingInterface()->Blit( corner, &brush, math::CVector2< int >( 0, 0 ), CColor< unsigned char >( 255, 0, 0, 255 ), &mixer, 255 );
	EXPECT_EQ( 10 + 3 + 5 * 3, UnpackColor( corner->GetTexture()->cache->pixels.At( 0, 0 ) ).a );
	corner->GetBrushBlittingInterface()->Blit( corner, &brush, math::CVector2< int >( 10, 10 ), CColor< unsigned char >( 255, 0, 0, 255 ), &mixer, 255 );
	EXPECT_EQ( 10 + 2 + 5 * 2, UnpackColor( corner->GetTexture()->cache->pixels.At( 9, 9 ) ).a );
	EXPECT_EQ( 255, UnpackColor( corner->GetTexture()->cache->pixels.At( 9, 9 ) ).r );
	factory.FreeImage( corner );
}

// Painting needs a cache, and a loaded picture's cache has to start from the picture's own pixels.
// If it started blank, the corner far from the dot would read 0 instead of the file's green 60 and
// full alpha.
TEST_F(PixelOpenGLTest, BrushOnALoadedImageKeepsThePicture)
{
	IPixel* surface = factory.LoadImage( WriteBmp( "picture.bmp", 10, 10 ), Gfx::ColorKey() );
	CImageBuffer dot( 1, 1 );
	dot.Ref( 0, 0 ) = 255;
	CCopyMixer mixer;
	surface->GetBrushBlittingInterface()->Blit( surface, &dot, math::CVector2< int >( 5, 5 ), CColor< unsigned char >( 0, 255, 0, 255 ), &mixer, 255 );
	const CPixelData data = surface->GetPixelData();
	EXPECT_EQ( 60, data.At( 0, 0 ).g );
	EXPECT_EQ( 255, data.At( 0, 0 ).a );
	factory.FreeImage( surface );
}

// The same rule for a copy: with no rectangles given, the 2 x 2 source lands at the top left, so
// (1, 1) is overwritten while (5, 5) keeps the file's red 50.
TEST_F(PixelOpenGLTest, CopyIntoALoadedImageKeepsTheRestOfThePicture)
{
	IPixel* picture = factory.LoadImage( WriteBmp( "copy_target.bmp", 10, 10 ), Gfx::ColorKey() );
	CPixelOpenGL* from = NewSurface( 2, 2 );
	CPixelData data( 2, 2 );
	data.Fill( CColor< unsigned char >( 1, 2, 3, 255 ) );
	from->SetPixelData( &data );
	EXPECT_TRUE( from->BlitTo( picture ) );
	const CPixelData result = picture->GetPixelData();
	EXPECT_EQ( 1, result.At( 1, 1 ).r );
	EXPECT_EQ( 50, result.At( 5, 5 ).r );
	EXPECT_EQ( 255, result.At( 5, 5 ).a );
	factory.FreeImage( from );
	factory.FreeImage( picture );
}

// Savers read a picture a pixel at a time: what was painted, through a
// surface cut to a part of its texture, a picture from a file, and nothing
// beyond the surface.
TEST_F(PixelOpenGLTest, GetPixelReadsWhatIsOnTheTexture)
{
	CPixelOpenGL* surface = NewSurface( 8, 8 );
	EXPECT_EQ( 0, surface->GetPixel( 3, 3 ).a ) << "a surface never painted is transparent";
	CPixelData data( 8, 8 );
	data.Fill( CColor< unsigned char >( 0, 0, 0, 0 ) );
	data.Set( 5, 6, CColor< unsigned char >( 200, 100, 50, 255 ) );
	surface->SetPixelData( &data );
	const CColor< unsigned char > painted = surface->GetPixel( 5, 6 );
	EXPECT_EQ( 200, painted.r );
	EXPECT_EQ( 100, painted.g );
	EXPECT_EQ( 50, painted.b );
	EXPECT_EQ( 255, painted.a );
	EXPECT_EQ( 0, surface->GetPixel( 6, 5 ).a );

	// The surface now shows the lower right quarter of its texture, so its (1, 2) is texel (4 + 1,
	// 4 + 2) = (5, 6), the one painted above.
	surface->SetRect( CRect< int >( 4, 4, 4, 4 ) );
	EXPECT_EQ( 200, surface->GetPixel( 1, 2 ).r ) << "coordinates are the cut part's";
	// One step beyond each side of the 4 x 4 part; such reads give alpha 0 and are not an error.
	const int outside[][ 2 ] = { { -1, 0 }, { 0, -1 }, { 4, 0 }, { 0, 4 } };
	for( const auto& point : outside )
		EXPECT_EQ( 0, surface->GetPixel( point[ 0 ], point[ 1 ] ).a ) << point[ 0 ] << "," << point[ 1 ];
	factory.FreeImage( surface );

	IPixel* picture = factory.LoadImage( WriteBmp( "get_pixel.bmp", 4, 4 ), Gfx::ColorKey() );
	EXPECT_EQ( 50, picture->GetPixel( 2, 2 ).r );
	EXPECT_EQ( 70, picture->GetPixel( 2, 2 ).b );
	EXPECT_EQ( 255, picture->GetPixel( 2, 2 ).a );
	factory.FreeImage( picture );
}

TEST_F(PixelOpenGLTest, PutPixelOnATextureLogsOncePerRun)
{
	test::CLogCapture log;
	CPixelOpenGL* surface = NewSurface( 4, 4 );
	for( int i = 0; i < 3; ++i )
		surface->PutPixel( 1, 1, CColor< unsigned char >( 1, 1, 1, 1 ) );
	// A second surface shows that the line is held back for the whole run, not once for each
	// surface.
	CPixelOpenGL* other = NewSurface( 4, 4 );
	other->PutPixel( 1, 1, CColor< unsigned char >( 1, 1, 1, 1 ) );
	// An earlier test of this run may have written it already.
	const std::vector< std::string > texts = log.Texts();
	EXPECT_LE( std::count( texts.begin(), texts.end(), "CPixelOpenGL::PutPixel() : not implemented!" ), 1 );
	factory.FreeImage( surface );
	factory.FreeImage( other );
}

TEST_F(PixelOpenGLTest, BlitsThatCannotHappenSayWhy)
{
	test::CLogCapture log;
	CPixelOpenGL* surface = NewSurface( 4, 4 );
	// The null surface is a shared singleton, so it is not passed to FreeImage here.
	EXPECT_FALSE( surface->BlitTo( CPixelNull::GetSingleton() ) );
	EXPECT_TRUE( log.Contains( "CPixelOpenGL::BlitTo() - failed because we tried to blit to a null surface." ) );

	log.Clear();
	// The cast picks the overload that takes a surface. Given none, the factory still returns an
	// object, one without a texture, which has to be freed like the others.
	IPixel* empty = factory.NewBuffer( static_cast< const IPixel* >( nullptr ) );
	EXPECT_TRUE( empty->IsEmpty() );
	// An empty source makes the copy fail without a word, whereas an empty destination, further
	// down, is logged.
	EXPECT_FALSE( empty->BlitTo( surface ) );
	EXPECT_TRUE( log.Lines().empty() );

	EXPECT_FALSE( surface->BlitTo( empty ) );
	EXPECT_TRUE( log.Contains( "CPixelOpenGL::BlitTo() failed because destination didn't have a texture set." ) );
	factory.FreeImage( empty );
	factory.FreeImage( surface );
}

TEST_F(PixelOpenGLTest, CopyBetweenTexturesStaysInsideBoth)
{
	CPixelOpenGL* from = NewSurface( 8, 8 );
	CPixelData data( 8, 8 );
	data.Fill( CColor< unsigned char >( 5, 6, 7, 8 ) );
	from->SetPixelData( &data );
	CPixelOpenGL* to = NewSurface( 4, 4 );

	struct Case { CRect< int > src, dst; size_t painted; };
	// Clipping the source moves the destination along with it. In the third case the source loses
	// one row and column, so the copy starts at (-1, 1), and 4 columns by 3 rows land: 12. In the
	// fourth it loses four, so the copy starts at (2, 4), below the 4 x 4 target, and nothing
	// lands.
	const Case cases[] = {
		{ CRect< int >( 0, 0, 8, 8 ), CRect< int >( 0, 0, 8, 8 ), 16 },
		{ CRect< int >( 0, 0, 2, 2 ), CRect< int >( 3, 3, 2, 2 ), 1 },
		{ CRect< int >( -1, -1, 8, 8 ), CRect< int >( -2, 0, 8, 8 ), 12 },
		{ CRect< int >( -4, -4, 8, 8 ), CRect< int >( -2, 0, 8, 8 ), 0 },
		{ CRect< int >( 0, 0, 8, 8 ), CRect< int >( 10, 10, 8, 8 ), 0 },
	};
	for( const Case& c : cases )
	{
		// Cleared before each case, since texels left from the one before would be counted again.
		to->Clean( CRect< int >( 0, 0, 4, 4 ) );
		// The copy reports success even when clipping leaves nothing to write.
		EXPECT_TRUE( from->BlitTo( to, c.src, c.dst ) );
		EXPECT_EQ( c.painted, test::PaintedTexels( to ).size() ) << c.dst.x << "," << c.dst.y;
	}
	factory.FreeImage( from );
	factory.FreeImage( to );
}

// Text reaches a texture glyph by glyph: each copy only marks what it wrote,
// and the frame's upload pass sends the bounding box of all of them once.
TEST_F(PixelOpenGLTest, CopiesMarkWhatTheyWroteAndWaitForTheUploadPass)
{
	CPixelOpenGL* glyphs = NewSurface( 8, 8 );
	CPixelData data( 8, 8 );
	data.Fill( CColor< unsigned char >( 5, 6, 7, 8 ) );
	glyphs->SetPixelData( &data );
	CPixelOpenGL* text = NewSurface( 200, 100 );
	// Its first copy gives it a cache, which wants an upload of its own.
	glyphs->BlitTo( text, CRect< int >( 0, 0, 1, 1 ), CRect< int >( 0, 0, 1, 1 ) );
	// From here to the clearing of gl.replaced the surface is brought to rest: blank, uploaded,
	// flag down and no uploads on record. What is seen afterwards comes from the copies below.
	text->Clean( CRect< int >( 0, 0, 200, 100 ) );
	OpenGL_UploadAllTextures();
	SetUploadBeforeNextFrame( false );
	gl.replaced.clear();

	EXPECT_TRUE( glyphs->BlitTo( text, CRect< int >( 0, 0, 4, 6 ), CRect< int >( 10, 20, 4, 6 ) ) );
	EXPECT_TRUE( glyphs->BlitTo( text, CRect< int >( 2, 0, 5, 6 ), CRect< int >( 30, 22, 5, 6 ) ) );
	// A copy that lands outside the texture writes and marks nothing.
	EXPECT_TRUE( glyphs->BlitTo( text, CRect< int >( 0, 0, 4, 6 ), CRect< int >( 300, 20, 4, 6 ) ) );
	EXPECT_TRUE( gl.replaced.empty() );
	EXPECT_FALSE( GetUploadBeforeNextFrame() );
	const CTexturePixelCache* cache = text->GetTexture()->cache;
	ASSERT_TRUE( cache->dirty );
	// The copies cover 10 to 13 by 20 to 25 and 30 to 34 by 22 to 27. The box around both runs
	// from (10, 20) to (34, 27), which is 25 x 8.
	EXPECT_EQ( CRect< int >( 10, 20, 25, 8 ), cache->dirtyRect );

	OpenGL_UploadAllTextures();
	ASSERT_EQ( 1u, gl.replaced.size() );
	EXPECT_EQ( text->GetTexture()->name, gl.replaced[ 0 ].name );
	EXPECT_EQ( 10, gl.replaced[ 0 ].x );
	EXPECT_EQ( 20, gl.replaced[ 0 ].y );
	EXPECT_EQ( 25, gl.replaced[ 0 ].w );
	EXPECT_EQ( 8, gl.replaced[ 0 ].h );
	// (34, 27) is the last texel of the second copy and (35, 27) the first one past it, so an
	// upload shifted or widened by one shows up here.
	EXPECT_EQ( ( Bytes{ 5, 6, 7, 8 } ), gl.Texel( text->GetTexture()->name, 34, 27 ) );
	EXPECT_EQ( ( Bytes{ 0, 0, 0, 0 } ), gl.Texel( text->GetTexture()->name, 35, 27 ) );
	factory.FreeImage( glyphs );
	factory.FreeImage( text );
}

// The manager keeps one texture for a file name and counts the surfaces using it. Freeing the
// first surface must leave the texture for the second; freeing the last one destroys it.
TEST_F(PixelOpenGLTest, LoadedFilesShareOneTexture)
{
	const std::string file = WriteBmp( "shared.bmp", 5, 5 );
	IPixel* first = factory.LoadImage( file, Gfx::ColorKey() );
	IPixel* second = factory.LoadImage( file, Gfx::ColorKey() );
	EXPECT_EQ( static_cast< CPixelOpenGL* >( first )->GetTexture(), static_cast< CPixelOpenGL* >( second )->GetTexture() );
	EXPECT_EQ( 2, GetTextureManager()->GetCount( file ) );
	EXPECT_EQ( file, first->GetFileName() );
	EXPECT_EQ( 1u, gl.textures.size() );

	factory.FreeImage( first );
	EXPECT_TRUE( GetTextureManager()->Has( file ) );
	factory.FreeImage( second );
	EXPECT_FALSE( GetTextureManager()->Has( file ) );
	EXPECT_TRUE( gl.textures.empty() );
}

// A preload holds the texture without counting as a user, which is why the entry can stay with a
// count of 0.
TEST_F(PixelOpenGLTest, PreloadedFileStaysUntilUnloaded)
{
	const std::string file = WriteBmp( "preload.bmp", 5, 5 );
	factory.PreloadImage( file );
	IPixel* surface = factory.LoadImage( file, Gfx::ColorKey() );
	factory.FreeImage( surface );
	// No surface uses it, and it stays.
	EXPECT_EQ( 0, GetTextureManager()->GetCount( file ) );
	EXPECT_TRUE( GetTextureManager()->Has( file ) );
	EXPECT_EQ( 1u, gl.textures.size() );

	// Unloaded while a surface uses it, it goes with the surface.
	surface = factory.LoadImage( file, Gfx::ColorKey() );
	// Unloading gives up the preload's hold but must not take the texture from a surface still
	// drawing with it; FreeImage then removes it.
	factory.UnloadImage( file );
	EXPECT_TRUE( GetTextureManager()->Has( file ) );
	factory.FreeImage( surface );
	EXPECT_FALSE( GetTextureManager()->Has( file ) );
	EXPECT_TRUE( gl.textures.empty() );
}

// A failed load gives the shared null surface instead of a null pointer, so callers can go on
// using the result, and there is nothing to free.
TEST_F(PixelOpenGLTest, MissingOrUnnamedFilesGiveTheNullSurface)
{
	test::CLogCapture log;
	EXPECT_EQ( CPixelNull::GetSingleton(), factory.LoadImage( "", Gfx::ColorKey() ) );
	EXPECT_TRUE( log.Lines().empty() );
	const std::string missing = ScratchPath( "missing.png" );
	EXPECT_EQ( CPixelNull::GetSingleton(), factory.LoadImage( missing, Gfx::ColorKey() ) );
	EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( "COULDN'T LOAD IMAGE: " + missing ) );
	// A failed preload must leave no entry behind, or the manager would claim to have a file that
	// never loaded.
	factory.PreloadImage( missing );
	EXPECT_FALSE( GetTextureManager()->Has( missing ) );
}

TEST_F(PixelOpenGLTest, ScreenIsTheVirtualScreenAndRefusesTextureWork)
{
	test::CLogCapture log;
	// Built directly, without the factory or a window; the size still comes out as 1024 x 768.
	CPixelScreenOpenGL screen;
	EXPECT_FALSE( screen.IsEmpty() );
	EXPECT_TRUE( screen.IsScreen() );
	EXPECT_EQ( 1024, screen.GetWidth() );
	EXPECT_EQ( 768, screen.GetHeight() );
	EXPECT_FALSE( screen.SaveTo( ScratchPath( "screen.png" ) ) );
	EXPECT_TRUE( log.Contains( "CPixelScreenOpenGL::SaveTo() : not implemented!" ) );
	EXPECT_FALSE( screen.HasFrameBegun() );
	screen.EndFrame();   // nothing drawn, nothing presented
	EXPECT_FALSE( screen.HasFrameBegun() );
}

} // namespace
} // namespace vorn
