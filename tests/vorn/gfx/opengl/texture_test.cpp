/*
 * Drives the texture code and its manager against a fake texture API that records uploads and
 * destroyed names in place of a driver. Drawing goes into a texture's pixel cache and is marked by
 * dirty rectangles, which an upload pass then sends to the fake. The manager shares textures by
 * name and counts their references, and the context tests release every texture and build it again
 * from its file or its cache. The manager, the list of live textures, the upload flag and the
 * staging area are global, so the tests release what they make.
 */
#include "vorn/gfx/opengl/texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/vorn/gfx/opengl/faketextureapi.h"
#include "tests/vorn/gfx/scratchfile.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/gfx/pngcodec.h"

namespace vorn {
namespace {

using test::CFakeTextureApi;
using test::ScratchPath;
using Bytes = std::vector< unsigned char >;

// A 24-bit BMP whose pixel (x, y) is (x * 10, y * 20, 200).
std::string WriteBmp(const std::string& name, int w, int h)
{
	// These masks put red in the lowest byte, which is p[ 0 ] on a little-endian machine. There is
	// no alpha mask, which is why loaded texels are expected with alpha 255.
	SDL_Surface* surface = SDL_CreateRGBSurface( SDL_SWSURFACE, w, h, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0 );
	for( int y = 0; y < h; ++y )
		for( int x = 0; x < w; ++x )
		{
			// Rows are stepped by the pitch, as SDL pads them to four bytes: 3 pixels take 9
			// bytes, but the row takes 12.
			Uint8* p = static_cast< Uint8* >( surface->pixels ) + y * surface->pitch + x * 3;
			// This wraps from x = 26 on, so wider pictures repeat their reds; the 300 pixel one is
			// only there to be refused.
			p[ 0 ] = static_cast< Uint8 >( x * 10 );
			p[ 1 ] = static_cast< Uint8 >( y * 20 );
			p[ 2 ] = 200;
		}
	const std::string file = ScratchPath( name );
	SDL_SaveBMP( surface, file.c_str() );
	SDL_FreeSurface( surface );
	return file;
}

// The fake is a member, so it is in place before SetUp() and still there when TearDown() deletes
// the manager.
class TextureTest : public ::testing::Test
{
protected:
	void SetUp() override { SetUploadBeforeNextFrame( false ); }
	void TearDown() override
	{
		// Asked first because GetTextureManager() makes a manager where there is none.
		if( COpenGLTextureManager::HasSingleton() )
		{
			GetTextureManager()->SetVerbose( false );
			delete GetTextureManager();
		}
	}
	CFakeTextureApi gl;
};

TEST_F(TextureTest, SharedTextureIsReleasedWithTheLastReference)
{
	COpenGLTexture* texture = OpenGL_NewTexture( 4, 4 );
	// Copied now, because the last Release() takes the texture object with it.
	const unsigned int name = texture->name;
	COpenGLTextureManager* manager = GetTextureManager();
	manager->AddNew( "a.png", texture, false );
	EXPECT_EQ( texture, manager->GetPointer( "a.png" ) );
	EXPECT_EQ( texture, manager->GetPointer( "a.png" ) );
	// AddNew() counts as the first reference and each GetPointer() adds one: 1 + 2 = 3, so three
	// releases are due.
	EXPECT_EQ( 3, manager->GetCount( "a.png" ) );

	manager->Release( texture );
	manager->Release( texture );
	EXPECT_TRUE( manager->Has( "a.png" ) );
	EXPECT_TRUE( gl.destroyed.empty() );
	manager->Release( texture );
	EXPECT_FALSE( manager->Has( "a.png" ) );
	EXPECT_EQ( std::vector< unsigned int >{ name }, gl.destroyed );
	// The list of live textures goes with its last member, so a texture left over anywhere would
	// show here.
	EXPECT_FALSE( CAutoList< COpenGLTexture >::HasList() );
}

TEST_F(TextureTest, MisuseIsLoggedAndLeavesTheEntriesAlone)
{
	test::CLogCapture log;
	COpenGLTexture* first = OpenGL_NewTexture( 2, 2 );
	COpenGLTexture* second = OpenGL_NewTexture( 2, 2 );
	COpenGLTextureManager* manager = GetTextureManager();
	manager->AddNew( "a.png", first, false );
	// The name is taken, so the entry keeps the first texture and the second stays the caller's to
	// release.
	manager->AddNew( "a.png", second, false );
	EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( "CTextureManager::AddNew() - trying to add a new texture, but we already have one of the same name: a.png" ) );
	EXPECT_EQ( first, manager->GetPointer( "a.png" ) );

	EXPECT_EQ( nullptr, manager->GetPointer( "b.png" ) );
	EXPECT_EQ( CLog::LINE_WARNING, log.TypeOf( "CTextureManager::GetPointer() - trying to get pointer to a file that doesn't exist: b.png" ) );
	manager->UnloadFile( "b.png" );
	EXPECT_EQ( CLog::LINE_WARNING, log.TypeOf( "CTextureManager::UnloadFile() - trying to unload a file that doesn't exist: b.png" ) );

	// A texture the manager does not hold is released at once.
	manager->Release( second );
	EXPECT_EQ( 1u, gl.destroyed.size() );
	// One release for AddNew() and one for the successful GetPointer().
	manager->Release( first );
	manager->Release( first );
}

TEST_F(TextureTest, KeptEntryStaysUntilUnloadedAndUnused)
{
	COpenGLTexture* texture = OpenGL_NewTexture( 2, 2 );
	COpenGLTextureManager* manager = GetTextureManager();
	manager->AddNew( "kept.png", texture, true );
	manager->GetPointer( "kept.png" );
	manager->Release( texture );
	manager->Release( texture );
	EXPECT_TRUE( manager->Has( "kept.png" ) );
	// The count went 1, 2, 1, 0; the keep flag alone holds the entry now.
	EXPECT_EQ( 0, manager->GetCount( "kept.png" ) );

	// With no reference left, clearing the flag frees the texture at once instead of waiting for a
	// release.
	manager->UnloadFile( "kept.png" );
	EXPECT_FALSE( manager->Has( "kept.png" ) );
	EXPECT_EQ( 1u, gl.destroyed.size() );
}

TEST_F(TextureTest, UnloadWhileInUseOnlyClearsTheKeepFlag)
{
	COpenGLTexture* texture = OpenGL_NewTexture( 2, 2 );
	COpenGLTextureManager* manager = GetTextureManager();
	manager->AddNew( "kept.png", texture, true );
	manager->UnloadFile( "kept.png" );
	EXPECT_TRUE( manager->Has( "kept.png" ) );
	// The flag is gone, so the release that takes the count from 1 to 0 removes the entry as it
	// would any other.
	manager->Release( texture );
	EXPECT_FALSE( manager->Has( "kept.png" ) );
}

TEST_F(TextureTest, DestroyingTheManagerListsItsLeftovers)
{
	COpenGLTexture* texture = OpenGL_NewTexture( 2, 2 );
	GetTextureManager()->AddNew( "left.png", texture, true );
	{
		test::CLogCapture log;
		DestroyTextureManager();
		EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( "CTextureManager unreleased garbage!" ) );
		EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( "left.png\t1, 1" ) );
	}
	// The manager's end leaves the textures it held alive, so this one is released by hand.
	COpenGLTextureReleaser()( texture );
	test::CLogCapture log;
	// This destroys a fresh, empty manager, which has nothing to list.
	DestroyTextureManager();
	EXPECT_EQ( CLog::LINE_DEBUG, log.TypeOf( "CTextureManager died gracefully" ) );
}

TEST_F(TextureTest, DirtyRectanglesUploadAsTheirBoundingBoxInTrueColours)
{
	COpenGLTexture* texture = OpenGL_NewTexture( 64, 32 );
	CTexturePixelCache* cache = texture->GetOrMakeCache();
	// The blank texture holds its blank cache already.
	EXPECT_FALSE( GetUploadBeforeNextFrame() );

	// Pixel (12, 11) lies inside the first rectangle below; writing to the cache does not mark
	// anything dirty by itself.
	cache->pixels.Ref( 12, 11 ) = PackColor( CColor< unsigned char >( 10, 20, 30, 40 ) );
	cache->AddDirtyRect( CRect< int >( 10, 10, 5, 5 ) );
	cache->AddDirtyRect( CRect< int >( 30, 0, 10, 10 ) );
	EXPECT_FALSE( GetUploadBeforeNextFrame() );
	OpenGL_UploadAllTextures();

	ASSERT_EQ( 1u, gl.replaced.size() );
	const CFakeTextureApi::CReplace& r = gl.replaced[ 0 ];
	// The rectangles span x 10 to 15 and 30 to 40, y 10 to 15 and 0 to 10. Their common box is x
	// 10 to 40, y 0 to 15, so one upload of 30 x 15 at (10, 0) covers both.
	EXPECT_EQ( ( std::vector< int >{ 10, 0, 30, 15 } ), ( std::vector< int >{ r.x, r.y, r.w, r.h } ) );
	EXPECT_EQ( ( Bytes{ 10, 20, 30, 40 } ), gl.Texel( texture->name, 12, 11 ) );
	EXPECT_FALSE( cache->dirty );

	// Nothing dirty, nothing uploaded.
	OpenGL_UploadAllTextures();
	EXPECT_EQ( 1u, gl.replaced.size() );
	COpenGLTextureReleaser()( texture );
}

TEST_F(TextureTest, WholeAreaDirtyAsksForAnUploadBeforeTheNextFrame)
{
	COpenGLTexture* texture = OpenGL_NewTexture( 8, 8 );
	texture->GetOrMakeCache();
	SetUploadBeforeNextFrame( false );
	// Rows 0 to 6 leave the last row clean. The next rectangle covers rows 1 to 7, so neither is
	// the whole area, but their bounding box is, and that is what sets the flag.
	texture->cache->AddDirtyRect( CRect< int >( 0, 0, 8, 7 ) );
	EXPECT_FALSE( GetUploadBeforeNextFrame() );
	texture->cache->AddDirtyRect( CRect< int >( 0, 1, 8, 7 ) );
	EXPECT_TRUE( GetUploadBeforeNextFrame() );
	COpenGLTextureReleaser()( texture );
}

TEST_F(TextureTest, LargeUploadGoesUpInBandsWithinTheStagingArea)
{
	COpenGLTexture* texture = OpenGL_NewTexture( 2048, 2100 );
	CTexturePixelCache* cache = texture->GetOrMakeCache();
	// The last pixel of the last row lies in the second band, so it arrives only if that band
	// reads from the right cache rows.
	cache->pixels.Ref( 2047, 2099 ) = PackColor( CColor< unsigned char >( 1, 2, 3, 4 ) );
	cache->AddDirtyRect( CRect< int >( 0, 0, 2048, 2100 ) );
	cache->Upload( texture );

	ASSERT_EQ( 2u, gl.replaced.size() );
	// A row takes 2048 * 4 = 8192 bytes, so 2048 rows fill 16 MiB. The remaining 2100 - 2048 = 52
	// rows go in a second band that starts at row 2048.
	EXPECT_EQ( 2048, gl.replaced[ 0 ].h );
	EXPECT_EQ( 2048, gl.replaced[ 1 ].y );
	EXPECT_EQ( 52, gl.replaced[ 1 ].h );
	EXPECT_EQ( ( Bytes{ 1, 2, 3, 4 } ), gl.Texel( texture->name, 2047, 2099 ) );
	COpenGLTextureReleaser()( texture );
}

TEST_F(TextureTest, StagingAreaIsSizedToTheUploadAndLargeOnesAreGivenBack)
{
	COpenGLTexture* large = OpenGL_NewTexture( 2048, 1024 );
	COpenGLTexture* small = OpenGL_NewTexture( 10, 10 );

	// An 8 MiB upload is staged whole and given back afterwards.
	large->GetOrMakeCache()->pixels.Ref( 2047, 1023 ) = PackColor( CColor< unsigned char >( 5, 6, 7, 8 ) );
	large->cache->AddDirtyRect( CRect< int >( 0, 0, 2048, 1024 ) );
	OpenGL_UploadAllTextures();
	// The small texture has no dirty rectangle yet, so the pass uploads the large one alone.
	ASSERT_EQ( 1u, gl.replaced.size() );
	EXPECT_EQ( 1024, gl.replaced[ 0 ].h );
	EXPECT_EQ( ( Bytes{ 5, 6, 7, 8 } ), gl.Texel( large->name, 2047, 1023 ) );
	EXPECT_EQ( 0u, GetUploadStagingBytes() );

	// A small change needs the bytes of its rectangle only, and keeps them
	// for the next frames.
	small->GetOrMakeCache()->pixels.Ref( 3, 4 ) = PackColor( CColor< unsigned char >( 9, 8, 7, 6 ) );
	small->cache->AddDirtyRect( CRect< int >( 2, 3, 5, 4 ) );
	OpenGL_UploadAllTextures();
	// 5 wide, 4 high, 4 bytes a pixel: 80 bytes, against 400 for the whole 10 x 10 texture.
	EXPECT_EQ( 5u * 4 * 4, GetUploadStagingBytes() );
	EXPECT_EQ( ( Bytes{ 9, 8, 7, 6 } ), gl.Texel( small->name, 3, 4 ) );

	COpenGLTextureReleaser()( small );
	COpenGLTextureReleaser()( large );
}

TEST_F(TextureTest, DirtyRectangleBeyondTheCacheIsCutToIt)
{
	COpenGLTexture* texture = OpenGL_NewTexture( 16, 16 );
	CTexturePixelCache* cache = texture->GetOrMakeCache();
	cache->AddDirtyRect( CRect< int >( -5, 10, 40, 40 ) );
	cache->Upload( texture );
	ASSERT_EQ( 1u, gl.replaced.size() );
	// The rectangle spans x -5 to 35 and y 10 to 50. Cut to 16 x 16 it keeps x 0 to 16 and y 10 to
	// 16, which is 16 x 6 at (0, 10).
	EXPECT_EQ( ( std::vector< int >{ 0, 10, 16, 6 } ),
			   ( std::vector< int >{ gl.replaced[ 0 ].x, gl.replaced[ 0 ].y, gl.replaced[ 0 ].w, gl.replaced[ 0 ].h } ) );
	COpenGLTextureReleaser()( texture );
}

TEST_F(TextureTest, TexturesBeyondTheDriverLimitAreRefused)
{
	// Made after the fixture's fake, this one takes its place, with 256 as the largest side.
	CFakeTextureApi small( 256 );
	test::CLogCapture log;
	EXPECT_EQ( nullptr, OpenGL_NewTexture( 257, 10 ) );
	EXPECT_EQ( nullptr, OpenGL_NewTexture( 0, 10 ) );
	EXPECT_EQ( nullptr, OpenGL_LoadTexture( WriteBmp( "wide.bmp", 300, 2 ) ) );
	// One line for each refusal: a side over the limit, a side of zero, and a file that is too
	// wide.
	EXPECT_EQ( 3u, log.Lines().size() );
	EXPECT_TRUE( small.textures.empty() );
}

// The first bytes of a PNG claiming the given size; nothing decodable follows.
std::string WritePngHeader(const std::string& name, unsigned int w, unsigned int h)
{
	// The length is given because the literal holds zero bytes, at the first of which a plain C
	// string would end.
	std::string bytes( "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16 );
	// PNG stores its numbers with the highest byte first: 257 becomes 0, 0, 1, 1.
	for( unsigned int side : { w, h } )
		for( int shift : { 24, 16, 8, 0 } )
			bytes += static_cast< char >( ( side >> shift ) & 0xFF );
	bytes += std::string( "\x08\x06\0\0\0", 5 );
	const std::string file = ScratchPath( name );
	// Binary mode keeps the line ending bytes as they are, and the temporary stream closes the
	// file at the end of this statement, before anyone loads it.
	std::ofstream( file, std::ios::binary ) << bytes;
	return file;
}

TEST_F(TextureTest, PngTooLargeForTheDriverIsRefusedBeforeDecoding)
{
	CFakeTextureApi small( 256 );
	struct Case { const char* name; unsigned int w, h; const char* size; };
	// One side over the limit is enough for a refusal. The last size does not fit a signed int and
	// is reported as the largest one, 2147483647.
	const Case cases[] = {
		{ "wide_header.png", 257, 2, "257 x 2" },
		{ "tall_header.png", 2, 100000, "2 x 100000" },
		{ "vast_header.png", 0xFFFFFFFFu, 0xFFFFFFFFu, "2147483647 x 2147483647" },
	};
	for( const Case& c : cases )
	{
		const std::string file = WritePngHeader( c.name, c.w, c.h );
		test::CLogCapture log;
		EXPECT_EQ( nullptr, OpenGL_LoadTexture( file ) ) << c.name;
		EXPECT_TRUE( log.Contains( "OpenGL texture refused: " + file + " is " + c.size + ", the driver takes at most 256 x 256" ) ) << c.name;
		// Image data has no null to return; a failed load gives an empty picture of width 0.
		EXPECT_EQ( 0, OpenGL_LoadImageData( file ).GetWidth() ) << c.name;
		EXPECT_TRUE( log.Contains( "OpenGL_LoadImageData() - Failed to load image: " + file ) ) << c.name;
	}
	EXPECT_TRUE( small.textures.empty() );

	// A PNG within the limit still loads.
	CPngImage image;
	image.width = 3;
	image.height = 2;
	image.rgba.assign( 3 * 2 * 4, 77 );
	const std::string fits = ScratchPath( "fits.png" );
	ASSERT_TRUE( WritePngFile( fits, image ) );
	COpenGLTexture* texture = OpenGL_LoadTexture( fits );
	ASSERT_NE( nullptr, texture );
	EXPECT_EQ( ( Bytes{ 77, 77, 77, 77 } ), small.Texel( texture->name, 2, 1 ) );
	EXPECT_EQ( 3, OpenGL_LoadImageData( fits ).GetWidth() );
	COpenGLTextureReleaser()( texture );
}

TEST_F(TextureTest, LoadedTextureHoldsTheFilesColours)
{
	COpenGLTexture* texture = OpenGL_LoadTexture( WriteBmp( "colours.bmp", 6, 5 ) );
	ASSERT_NE( nullptr, texture );
	EXPECT_EQ( 6, texture->width );
	EXPECT_EQ( 5, texture->height );
	// Pixel (3, 4) is 3 * 10, 4 * 20 and 200; the file has no alpha, so the texel is opaque.
	EXPECT_EQ( ( Bytes{ 30, 80, 200, 255 } ), gl.Texel( texture->name, 3, 4 ) );
	EXPECT_EQ( nullptr, OpenGL_LoadTexture( ScratchPath( "missing.png" ) ) );
	COpenGLTextureReleaser()( texture );
}

TEST_F(TextureTest, ImageDataOfAnOpaqueImageIsOpaque)
{
	const CPixelData data = OpenGL_LoadImageData( WriteBmp( "opaque.bmp", 4, 3 ) );
	ASSERT_EQ( 4, data.GetWidth() );
	ASSERT_EQ( 3, data.GetHeight() );
	const CColor< unsigned char > c = data.At( 2, 1 );
	// Pixel (2, 1) is 2 * 10, 1 * 20 and 200.
	EXPECT_EQ( ( std::vector< int >{ 20, 20, 200, 255 } ), ( std::vector< int >{ c.r, c.g, c.b, c.a } ) );

	test::CLogCapture log;
	EXPECT_EQ( 0, OpenGL_LoadImageData( ScratchPath( "missing.png" ) ).GetWidth() );
	EXPECT_TRUE( log.Contains( "OpenGL_LoadImageData() - Failed to load image: " + ScratchPath( "missing.png" ) ) );
}

TEST_F(TextureTest, NewContextGetsEveryTextureBack)
{
	const std::string file = WriteBmp( "reload.bmp", 3, 3 );
	COpenGLTexture* fromFile = OpenGL_LoadTexture( file );
	COpenGLTexture* drawn = OpenGL_NewTexture( 4, 4 );
	// No dirty rectangle is added, so this pixel can reach the driver only if the recreation marks
	// the cache dirty.
	drawn->GetOrMakeCache()->pixels.Ref( 1, 1 ) = PackColor( CColor< unsigned char >( 9, 8, 7, 6 ) );
	COpenGLTexture* blank = OpenGL_NewTexture( 2, 2 );
	COpenGLTexture* lost = OpenGL_LoadTexture( WriteBmp( "lost.bmp", 2, 2 ) );
	// Removed after the load, so that the texture exists but its file cannot be read again.
	std::remove( ScratchPath( "lost.bmp" ).c_str() );

	OpenGL_ReleaseAllTextures();
	EXPECT_EQ( 4u, gl.destroyed.size() );
	EXPECT_TRUE( gl.textures.empty() );
	// The objects outlive the context; a name of 0 marks one that has no driver texture.
	for( COpenGLTexture* t : { fromFile, drawn, blank, lost } )
		EXPECT_EQ( 0u, t->name );

	test::CLogCapture log;
	OpenGL_RecreateAllTextures();
	EXPECT_TRUE( log.Contains( "OpenGL_RecreateAllTextures() - Failed at reloading a texture - " + ScratchPath( "lost.bmp" ) ) );
	// A texture that could not be rebuilt keeps the name 0 and does not stop the others from
	// coming back.
	EXPECT_EQ( 0u, lost->name );
	ASSERT_NE( 0u, fromFile->name );
	EXPECT_EQ( ( Bytes{ 10, 20, 200, 255 } ), gl.Texel( fromFile->name, 1, 1 ) );
	ASSERT_NE( 0u, blank->name );
	EXPECT_EQ( ( Bytes{ 0, 0, 0, 0 } ), gl.Texel( blank->name, 1, 1 ) );

	ASSERT_NE( 0u, drawn->name );
	EXPECT_TRUE( drawn->cache->dirty );
	// The recreation gives the drawn texture a name; its pixels follow with the next upload pass.
	OpenGL_UploadAllTextures();
	EXPECT_EQ( ( Bytes{ 9, 8, 7, 6 } ), gl.Texel( drawn->name, 1, 1 ) );

	for( COpenGLTexture* t : { fromFile, drawn, blank, lost } )
		COpenGLTextureReleaser()( t );
}

// A picture drawn into keeps its strokes through a new context, and a file
// that changed on disk is not forced into a texture of the old size.
TEST_F(TextureTest, NewContextKeepsStrokesAndRefusesChangedFiles)
{
	const CColor< unsigned char > stroke( 9, 8, 7, 6 );
	// A newWidth of 0 removes the file, 3 leaves it as it was, and another value writes it anew at
	// that width.
	struct Case { const char* name; int newWidth; bool painted; bool comesBack; Bytes texel; };
	const Case cases[] = {
		// The file again, with the stroke drawn over it.
		{ "painted_same.bmp", 3, true, true, Bytes{ 9, 8, 7, 6 } },
		// Unpainted and unchanged: the file's own pixel.
		{ "plain_same.bmp", 3, false, true, Bytes{ 10, 20, 200, 255 } },
		// Resized on disk: the cache still knows the old picture.
		{ "painted_resized.bmp", 5, true, true, Bytes{ 9, 8, 7, 6 } },
		// Resized on disk and nothing to rebuild it from.
		{ "plain_resized.bmp", 5, false, false, Bytes{} },
		// Removed from disk, but painted: rebuilt from the cache.
		{ "painted_removed.bmp", 0, true, true, Bytes{ 9, 8, 7, 6 } },
	};
	for( const Case& c : cases )
	{
		const std::string file = WriteBmp( c.name, 3, 3 );
		COpenGLTexture* texture = OpenGL_LoadTexture( file );
		ASSERT_NE( nullptr, texture ) << c.name;
		if( c.painted )
		{
			// The whole cache is filled from the file before the stroke, so that a rebuild from
			// the cache alone also has the right colours around it.
			CPixelData seeded = OpenGL_LoadImageData( file );
			CTexturePixelCache* cache = texture->GetOrMakeCache();
			for( int y = 0; y < 3; ++y )
				for( int x = 0; x < 3; ++x )
					cache->pixels.Ref( x, y ) = PackColor( seeded.At( x, y ) );
			cache->pixels.Ref( 1, 1 ) = PackColor( stroke );
			// Only the stroke's pixel is marked, as the driver's texture already holds the rest.
			cache->AddDirtyRect( CRect< int >( 1, 1, 1, 1 ) );
			OpenGL_UploadAllTextures();
		}
		if( c.newWidth == 0 )
			std::remove( file.c_str() );
		else if( c.newWidth != 3 )
			WriteBmp( c.name, c.newWidth, 3 );

		OpenGL_ReleaseAllTextures();
		test::CLogCapture log;
		OpenGL_RecreateAllTextures();
		OpenGL_UploadAllTextures();

		// The failure is logged for each changed or missing file, even where the cache then brings
		// the picture back.
		EXPECT_EQ( c.newWidth != 3, log.Contains( "OpenGL_RecreateAllTextures() - Failed at reloading a texture - " + file ) ) << c.name;
		if( c.comesBack )
		{
			ASSERT_NE( 0u, texture->name ) << c.name;
			// The texture keeps its old width of 3, also where the file is now 5 wide.
			EXPECT_EQ( 3, gl.textures.at( texture->name ).width ) << c.name;
			EXPECT_EQ( c.texel, gl.Texel( texture->name, 1, 1 ) ) << c.name;
			// A pixel away from the stroke, 2 * 10 and 2 * 20, shows that the rest of the picture
			// came back too.
			EXPECT_EQ( ( Bytes{ 20, 40, 200, 255 } ), gl.Texel( texture->name, 2, 2 ) ) << c.name;
		}
		else
		{
			EXPECT_EQ( 0u, texture->name ) << c.name;
		}
		COpenGLTextureReleaser()( texture );
	}
}

// Global because the manager is given the releaser as a type, so the test has no releaser object
// to ask.
int ourPlainReleased = 0;

struct CCountingReleaser
{
	void operator()(int* texture) const
	{
		++ourPlainReleased;
		delete texture;
	}
};

// The manager on plain numbers instead of textures: sharing by name, kept
// entries, and textures that are no entry's.
TEST(TextureManager, SharesCountsAndKeepsPlainNumbers)
{
	// Other template arguments make another class with its own singleton, apart from the manager
	// of the OpenGL textures.
	typedef CTextureManager< int*, CCountingReleaser > CPlainManager;
	ourPlainReleased = 0;
	CPlainManager* manager = CPlainManager::GetSingleton();
	manager->SetVerbose( false );

	int* shared = new int( 1 );
	manager->AddNew( "shared", shared, false );
	EXPECT_EQ( shared, manager->GetPointer( "shared" ) );
	// One from AddNew() and one from GetPointer().
	EXPECT_EQ( 2, manager->GetCount( "shared" ) );
	manager->Release( shared );
	EXPECT_TRUE( manager->Has( "shared" ) );
	EXPECT_EQ( 0, ourPlainReleased );
	manager->Release( shared );
	EXPECT_FALSE( manager->Has( "shared" ) );
	EXPECT_EQ( 1, ourPlainReleased );

	int* kept = new int( 2 );
	manager->AddNew( "kept", kept, true );
	// The count falls to 0 here, but the keep flag holds the number back from the releaser.
	manager->Release( kept );
	EXPECT_TRUE( manager->Has( "kept" ) );
	EXPECT_EQ( 1, ourPlainReleased );
	manager->UnloadFile( "kept" );
	EXPECT_FALSE( manager->Has( "kept" ) );
	EXPECT_EQ( 2, ourPlainReleased );

	// A texture that is no entry's is freed at once; the first of two with
	// one name stays.
	int* first = new int( 3 );
	int* second = new int( 4 );
	manager->AddNew( "twice", first, false );
	manager->AddNew( "twice", second, false );
	manager->Release( second );
	EXPECT_EQ( 3, ourPlainReleased );
	EXPECT_EQ( first, manager->GetPointer( "twice" ) );
	// The refused AddNew() left this count alone: one reference from the first AddNew(), one from
	// GetPointer().
	manager->Release( first );
	manager->Release( first );
	// Four numbers were made and four released, so none leaked and none was deleted twice.
	EXPECT_EQ( 4, ourPlainReleased );
	EXPECT_EQ( 0, manager->GetEntryCount() );

	// Deleted by hand, as the fixture's TearDown() does not run for this test.
	delete manager;
}

} // namespace
} // namespace vorn
