// A tinted body on the real OpenGL back end: the colour a level names for a
// body is the colour the player sees, channel for channel.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "quillo_full/graphicsbridgefactory.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/texture.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/gfx/screenlayer.h"

namespace quillo {
namespace {

using Bytes = std::vector< unsigned char >;

class BridgeTintDisplayTest : public test::CDisplayTest
{
protected:
	void SetUpScene() override { UseLevelCamera(); }

	void TearDown() override
	{
		if( vorn::COpenGLTextureManager::HasSingleton() )
			vorn::GetTextureManager()->SetVerbose( false );
		CDisplayTest::TearDown();
	}

	// Draws a frame as the graphics task does and reads a pixel of the
	// virtual screen from it before it is presented.
	static Bytes DrawnPixel(int x, int y)
	{
		vorn::OpenGL_UploadAllTextures();
		vorn::CScreenLayer::GetSingleton()->Update();
		// Quads are collected during the frame; the frame's end sends them.
		vorn::GetQuadBatch().Finish();
		Bytes pixel( 4 );
		glReadBuffer( GL_BACK );
		glPixelStorei( GL_PACK_ALIGNMENT, 1 );
		glReadPixels( x, 768 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data() );
		return pixel;
	}
};

TEST_F(BridgeTintDisplayTest, EachPrimaryColourShowsAsItself)
{
	const vorn::CColor< unsigned char > colours[] = {
		vorn::CColor< unsigned char >( 255, 0, 0, 255 ),
		vorn::CColor< unsigned char >( 0, 255, 0, 255 ),
		vorn::CColor< unsigned char >( 0, 0, 255, 255 ),
	};
	for( const vorn::CColor< unsigned char >& colour : colours )
	{
		// A white picture.
		vorn::IPixel* white = vorn::Gfx::NewBuffer( 64, 64 );
		vorn::CPixelData pixels( 64, 64 );
		for( int y = 0; y < 64; ++y )
			for( int x = 0; x < 64; ++x )
				pixels.Set( x, y, vorn::CColor< unsigned char >( 255, 255, 255, 255 ) );
		white->SetPixelData( &pixels );
		vorn::CSprite* sprite = new vorn::CSprite( white );
		sprite->SetParent( vorn::CScreenLayer::GetSingleton() );
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( nullptr, CSpritePtr( sprite ) );
		bridge->SetColor( colour );
		// World (0, 0) is the screen point (512, 584).
		bridge->Update( b2PhysVec2( 0, 0 ), 0, b2PhysVec2( 0, 0 ) );
		EXPECT_EQ( ( Bytes{ colour.r, colour.g, colour.b, 255 } ), DrawnPixel( 512, 584 ) )
			<< int( colour.r ) << " " << int( colour.g ) << " " << int( colour.b );
		RunFrame( 20 );
		delete bridge;
	}
}

} // namespace
} // namespace quillo
