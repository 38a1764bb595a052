#include "vorn/gfx/opengl/textureatlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/vorn/gfx/opengl/faketextureapi.h"
#include "tests/vorn/gfx/opengl/paintedtexels.h"
#include "vorn/gfx/brush/colormixer.h"
#include "vorn/gfx/opengl/gfxfactoryopengl.h"
#include "vorn/gfx/opengl/texturemanager.h"

namespace vorn {
namespace {

using test::CCopyMixer;
using test::CFakeTextureApi;
using Bytes = std::vector< unsigned char >;

class TextureAtlasTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		EXPECT_EQ( 0, GetTextureAtlas().GetPageCount() );
		if( COpenGLTextureManager::HasSingleton() )
		{
			GetTextureManager()->SetVerbose( false );
			delete GetTextureManager();
		}
	}

	CPixelOpenGL* NewShared(int w, int h) { return static_cast< CPixelOpenGL* >( factory.NewSharedBuffer( w, h ) ); }

	// The place's rectangle on its page, with the border every place keeps.
	static CRect< int > Cell(const CPixelOpenGL* surface)
	{
		return CRect< int >( surface->GetRectX() - 1, surface->GetRectY() - 1, surface->GetWidth() + 2, surface->GetHeight() + 2 );
	}

	static bool Overlap(const CRect< int >& a, const CRect< int >& b)
	{
		return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
	}

	CFakeTextureApi gl;
	CGfxFactoryOpenGL factory;
};

// A hundred pictures of drawn bodies' sizes share one texture, each in a
// place of its own with a blank texel around it; the page goes back to the
// driver with the last of them.
TEST_F(TextureAtlasTest, SmallSurfacesShareOnePageWithoutTouching)
{
	std::vector< CPixelOpenGL* > surfaces;
	for( int i = 0; i < 100; ++i )
		surfaces.push_back( NewShared( 40 + ( i * 7 ) % 30, 35 + ( i * 11 ) % 40 ) );
	EXPECT_EQ( 1, GetTextureAtlas().GetPageCount() );
	EXPECT_EQ( 1u, gl.textures.size() );
	const unsigned int page = surfaces[ 0 ]->GetTexture()->name;
	for( size_t i = 0; i < surfaces.size(); ++i )
	{
		const CPixelOpenGL* surface = surfaces[ i ];
		EXPECT_EQ( page, surface->GetTexture()->name );
		EXPECT_EQ( 40 + static_cast< int >( i * 7 ) % 30, surface->GetWidth() );
		EXPECT_EQ( 35 + static_cast< int >( i * 11 ) % 40, surface->GetHeight() );
		EXPECT_FALSE( surface->HasSubRect() );
		const CRect< int > cell = Cell( surface );
		EXPECT_GE( cell.x, 0 );
		EXPECT_GE( cell.y, 0 );
		EXPECT_LE( cell.x + cell.w, COpenGLTextureAtlas::PAGE_SIDE );
		EXPECT_LE( cell.y + cell.h, COpenGLTextureAtlas::PAGE_SIDE );
		for( size_t j = 0; j < i; ++j )
			EXPECT_FALSE( Overlap( cell, Cell( surfaces[ j ] ) ) ) << i << " and " << j;
	}
	for( CPixelOpenGL* surface : surfaces )
		factory.FreeImage( surface );
	EXPECT_EQ( std::vector< unsigned int >{ page }, gl.destroyed );
}

// Too large for a place, or not there at all: a texture of its own.
TEST_F(TextureAtlasTest, LargeOrEmptySurfacesHaveTexturesOfTheirOwn)
{
	CPixelOpenGL* small = NewShared( 10, 10 );
	CPixelOpenGL* wide = NewShared( COpenGLTextureAtlas::LARGEST_SIDE + 1, 10 );
	CPixelOpenGL* tall = NewShared( 10, COpenGLTextureAtlas::LARGEST_SIDE + 1 );
	EXPECT_EQ( 1, GetTextureAtlas().GetSurfaceCount() );
	EXPECT_NE( small->GetTexture()->name, wide->GetTexture()->name );
	EXPECT_EQ( 0, wide->GetRectX() );
	EXPECT_EQ( COpenGLTextureAtlas::LARGEST_SIDE + 1, wide->GetTexture()->width );
	EXPECT_EQ( COpenGLTextureAtlas::LARGEST_SIDE + 1, tall->GetTexture()->height );
	EXPECT_EQ( nullptr, GetTextureAtlas().NewSurface( 0, 5 ) );
	for( CPixelOpenGL* surface : { small, wide, tall } )
		factory.FreeImage( surface );
}

// A full page opens the next; a page that empties goes while the other
// stays.
TEST_F(TextureAtlasTest, AFullPageOpensAnother)
{
	const int side = COpenGLTextureAtlas::LARGEST_SIDE;
	const int perPage = ( COpenGLTextureAtlas::PAGE_SIDE / ( side + 2 ) ) * ( COpenGLTextureAtlas::PAGE_SIDE / ( side + 8 ) );
	std::vector< CPixelOpenGL* > surfaces;
	for( int i = 0; i <= perPage; ++i )
		surfaces.push_back( NewShared( side, side ) );
	EXPECT_EQ( 2, GetTextureAtlas().GetPageCount() );
	const unsigned int second = surfaces.back()->GetTexture()->name;
	EXPECT_NE( surfaces.front()->GetTexture()->name, second );
	factory.FreeImage( surfaces.back() );
	surfaces.pop_back();
	EXPECT_EQ( 1, GetTextureAtlas().GetPageCount() );
	EXPECT_EQ( std::vector< unsigned int >{ second }, gl.destroyed );
	for( CPixelOpenGL* surface : surfaces )
		factory.FreeImage( surface );
}

// Brushes, copies, cleaning and pixel data work in the surface's own
// coordinates and never reach past its place; a place given back is blank
// for the next surface.
TEST_F(TextureAtlasTest, DrawingStaysInsideThePlace)
{
	CPixelOpenGL* first = NewShared( 30, 20 );
	CPixelOpenGL* surface = NewShared( 12, 10 );
	ASSERT_EQ( first->GetTexture(), surface->GetTexture() );
	const int x = surface->GetRectX(), y = surface->GetRectY();
	ASSERT_TRUE( x > 0 || y > 0 );

	CImageBuffer brush( 5, 5 );
	for( CImageBuffer::word_type& word : brush.pixels )
		word = 200;
	CCopyMixer mixer;
	surface->GetBrushBlittingInterface()->Blit( surface, &brush, math::CVector2< int >( 0, 0 ), CColor< unsigned char >( 255, 0, 0, 255 ), &mixer, 255 );
	surface->GetBrushBlittingInterface()->Blit( surface, &brush, math::CVector2< int >( 11, 9 ), CColor< unsigned char >( 0, 0, 255, 255 ), &mixer, 255 );
	const std::vector< std::string > painted = test::PaintedTexels( surface );
	// The first stamp's lower right 2 x 2 pixels, the second's upper left
	// 4 x 4.
	ASSERT_EQ( 4u + 16u, painted.size() );
	EXPECT_EQ( std::to_string( x ) + "," + std::to_string( y ), painted.front() );
	EXPECT_EQ( std::to_string( x + 11 ) + "," + std::to_string( y + 9 ), painted.back() );
	EXPECT_EQ( 255, surface->GetPixel( 0, 0 ).r );
	EXPECT_EQ( 255, surface->GetPixel( 11, 9 ).b );
	EXPECT_EQ( 0, surface->GetPixel( 5, 5 ).a );

	const CPixelData data = surface->GetPixelData();
	EXPECT_EQ( 12, data.GetWidth() );
	EXPECT_EQ( 10, data.GetHeight() );
	EXPECT_EQ( 255, data.At( 1, 1 ).r );
	EXPECT_EQ( 255, data.At( 10, 8 ).b );

	// Copied in from a surface of its own, cut at the place's edges.
	CPixelOpenGL* source = static_cast< CPixelOpenGL* >( factory.NewBuffer( 40, 40 ) );
	CPixelData green( 40, 40 );
	green.Fill( CColor< unsigned char >( 0, 255, 0, 255 ) );
	source->SetPixelData( &green );
	source->BlitTo( surface, CRect< int >( 0, 0, 40, 40 ), CRect< int >( 6, 5, 40, 40 ) );
	EXPECT_EQ( 255, surface->GetPixel( 11, 9 ).g );
	EXPECT_EQ( 255, surface->GetPixel( 0, 0 ).r );
	EXPECT_EQ( 4u + 6u * 5u, test::PaintedTexels( surface ).size() );
	factory.FreeImage( source );

	surface->Clean( CRect< int >( 0, 0, 100, 100 ) );
	EXPECT_TRUE( test::PaintedTexels( surface ).empty() );
	CPixelData full( 50, 50 );
	full.Fill( CColor< unsigned char >( 1, 2, 3, 4 ) );
	surface->SetPixelData( &full );
	EXPECT_EQ( 120u, test::PaintedTexels( surface ).size() );

	// Up it goes with the rest of the page's changes, and a new surface in
	// the same place finds it blank.
	OpenGL_UploadAllTextures();
	EXPECT_EQ( ( Bytes{ 1, 2, 3, 4 } ), gl.Texel( surface->GetTexture()->name, x + 11, y + 9 ) );
	EXPECT_EQ( ( Bytes{ 0, 0, 0, 0 } ), gl.Texel( surface->GetTexture()->name, x + 12, y + 9 ) );
	factory.FreeImage( surface );
	CPixelOpenGL* again = NewShared( 12, 10 );
	EXPECT_EQ( x, again->GetRectX() );
	EXPECT_EQ( y, again->GetRectY() );
	EXPECT_TRUE( test::PaintedTexels( again ).empty() );
	OpenGL_UploadAllTextures();
	EXPECT_EQ( ( Bytes{ 0, 0, 0, 0 } ), gl.Texel( again->GetTexture()->name, x + 11, y + 9 ) );
	factory.FreeImage( again );
	factory.FreeImage( first );
}

} // namespace
} // namespace vorn
