// The software device's drawing: the pixel-centre rule that makes the
// half-texel coordinates show sprites sharp, the edge rule that never draws
// a pixel twice, sampling, the first stage, blending and lines.
#include "vorn/gfx/d3d/d3d9rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/vorn/gfx/d3d/d3dfixture.h"

namespace vorn {
namespace d3d9 {
namespace {

class RasterizerTest : public test::D3DDeviceTest
{
protected:
	void SetUp() override
	{
		test::D3DDeviceTest::SetUp();
		pixels.assign( static_cast< size_t >( width ) * height, background );
		states.alphaBlend = true;
		states.sourceBlend = D3DBLEND_SRCALPHA;
		states.destBlend = D3DBLEND_INVSRCALPHA;
		states.minFilter = D3DTEXF_LINEAR;
		states.magFilter = D3DTEXF_LINEAR;
		states.addressU = D3DTADDRESS_CLAMP;
		states.addressV = D3DTADDRESS_CLAMP;
		states.alphaOp = D3DTOP_MODULATE;
		states.vertexFormat = QUAD_VERTEX_FORMAT;
	}

	void TearDown() override
	{
		if( texture )
			texture->Release();
		test::D3DDeviceTest::TearDown();
	}

	// A texture of the size whose texel (x, y) is the function's word.
	template < class Texel >
	void MakeTexture(int w, int h, Texel texel)
	{
		IDirect3DTexture9* made = nullptr;
		ASSERT_EQ( D3D_OK, D3DXCreateTexture( device, w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &made ) );
		texture = static_cast< CTexture* >( made );
		D3DLOCKED_RECT locked;
		texture->LockRect( 0, &locked, nullptr, 0 );
		for( int y = 0; y < h; ++y )
			for( int x = 0; x < w; ++x )
				static_cast< std::uint32_t* >( locked.pBits )[ y * w + x ] = texel( x, y );
		texture->UnlockRect( 0 );
		states.texture = texture;
	}

	// The quad as the screen surface sends it: at (x, y) of size w x h in
	// target pixels, showing texels tx0..tx1, ty0..ty1 with the half-texel
	// offset.
	void DrawQuad(float x, float y, float w, float h, int tx0, int ty0, int tx1, int ty1, D3DCOLOR diffuse = 0xFFFFFFFFu)
	{
		const float tw = static_cast< float >( texture->GetWidth() );
		const float th = static_cast< float >( texture->GetHeight() );
		auto X = [&](float px) { return px / width * 2.0f - 1.0f; };
		auto Y = [&](float py) { return 1.0f - py / height * 2.0f; };
		const float u0 = ( 0.5f + tx0 ) / tw, u1 = ( 0.5f + tx1 ) / tw;
		const float v0 = ( 0.5f + ty0 ) / th, v1 = ( 0.5f + ty1 ) / th;
		const CVertex quad[ 4 ] = {
			{ X( x ), Y( y + h ), 1.0f, diffuse, u0, v1 },
			{ X( x ), Y( y ), 1.0f, diffuse, u0, v0 },
			{ X( x + w ), Y( y + h ), 1.0f, diffuse, u1, v1 },
			{ X( x + w ), Y( y ), 1.0f, diffuse, u1, v0 } };
		DrawTriangleStrip( Target(), quad, 4, states );
	}

	CRenderTarget Target() { return CRenderTarget{ pixels.data(), width, height }; }
	std::uint32_t At(int x, int y) const { return pixels[ static_cast< size_t >( y ) * width + x ]; }

	const int width = 96;
	const int height = 64;
	const std::uint32_t background = 0xFF102030u;
	std::vector< std::uint32_t > pixels;
	CDeviceStates states;
	CTexture* texture = nullptr;
};

std::uint32_t Distinct(int x, int y) { return 0xFF000000u | static_cast< std::uint32_t >( x ) << 16 | static_cast< std::uint32_t >( y ) << 8 | 0x55u; }

// A quad of the texture's size at whole pixels shows every texel once,
// unblended and unfiltered, and touches nothing around it.
TEST_F(RasterizerTest, HalfTexelQuadsShowEveryTexelOnce)
{
	MakeTexture( 16, 8, &Distinct );
	const int cases[][ 2 ] = { { 0, 0 }, { 5, 7 }, { 80, 56 } };
	for( const auto& at : cases )
	{
		pixels.assign( pixels.size(), background );
		DrawQuad( static_cast< float >( at[ 0 ] ), static_cast< float >( at[ 1 ] ), 16, 8, 0, 0, 16, 8 );
		for( int y = 0; y < height; ++y )
			for( int x = 0; x < width; ++x )
			{
				const bool inside = x >= at[ 0 ] && x < at[ 0 ] + 16 && y >= at[ 1 ] && y < at[ 1 ] + 8;
				const std::uint32_t expected = inside ? Distinct( x - at[ 0 ], y - at[ 1 ] ) : background;
				ASSERT_EQ( expected, At( x, y ) ) << "quad at " << at[ 0 ] << "," << at[ 1 ] << ", pixel " << x << "," << y;
			}
	}
}

// A half-transparent quad is blended exactly once on every pixel, along the
// diagonal the two triangles share as well.
TEST_F(RasterizerTest, TrianglesSharingAnEdgeDrawEachPixelOnce)
{
	MakeTexture( 4, 4, [](int, int) { return 0x80FFFFFFu; } );
	pixels.assign( pixels.size(), 0xFF000000u );
	DrawQuad( 3.0f, 2.0f, 40.0f, 30.0f, 0, 0, 4, 4 );
	for( int y = 2; y < 32; ++y )
		for( int x = 3; x < 43; ++x )
			ASSERT_EQ( 0xBF808080u, At( x, y ) ) << x << "," << y;
	EXPECT_EQ( 0xFF000000u, At( 43, 10 ) );
	EXPECT_EQ( 0xFF000000u, At( 10, 32 ) );

	// Turned, the same holds: every pixel is blended once or not at all.
	pixels.assign( pixels.size(), 0xFF000000u );
	const CVertex turned[ 4 ] = {
		{ -0.6f, -0.1f, 1.0f, 0xFFFFFFFFu, 0.0f, 1.0f },
		{ -0.2f, 0.7f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f },
		{ 0.3f, -0.5f, 1.0f, 0xFFFFFFFFu, 1.0f, 1.0f },
		{ 0.7f, 0.3f, 1.0f, 0xFFFFFFFFu, 1.0f, 0.0f } };
	DrawTriangleStrip( Target(), turned, 4, states );
	int drawn = 0;
	for( std::uint32_t p : pixels )
	{
		ASSERT_TRUE( p == 0xFF000000u || p == 0xBF808080u ) << std::hex << p;
		drawn += p == 0xBF808080u;
	}
	EXPECT_GT( drawn, 500 );
}

// Twice the size, bilinear: every second pixel falls between two texels and
// takes half of each; the edges stay at the border texels (clamped).
TEST_F(RasterizerTest, BilinearSamplingBetweenTexelCentres)
{
	MakeTexture( 2, 1, [](int x, int) { return x == 0 ? 0xFF000000u : 0xFFC8C8C8u; } );
	DrawQuad( 0.0f, 0.0f, 4.0f, 2.0f, 0, 0, 2, 1 );
	EXPECT_EQ( 0xFF000000u, At( 0, 0 ) );
	EXPECT_EQ( 0xFF646464u, At( 1, 0 ) );
	EXPECT_EQ( 0xFFC8C8C8u, At( 2, 0 ) );
	EXPECT_EQ( 0xFFC8C8C8u, At( 3, 0 ) ) << "clamped at the last texel";
	EXPECT_EQ( 0xFF646464u, At( 1, 1 ) );

	states.minFilter = D3DTEXF_POINT;
	states.magFilter = D3DTEXF_POINT;
	pixels.assign( pixels.size(), background );
	DrawQuad( 0.0f, 0.0f, 4.0f, 2.0f, 0, 0, 2, 1 );
	// The second pixel's centre lies on the texels' border, which belongs to
	// the second texel.
	const std::uint32_t row[] = { 0xFF000000u, 0xFFC8C8C8u, 0xFFC8C8C8u, 0xFFC8C8C8u };
	for( int x = 0; x < 4; ++x )
		EXPECT_EQ( row[ x ], At( x, 0 ) ) << x;
}

TEST_F(RasterizerTest, WrappedAddressingRepeatsTheTexture)
{
	MakeTexture( 2, 1, [](int x, int) { return x == 0 ? 0xFF0000FFu : 0xFF00FF00u; } );
	states.addressU = D3DTADDRESS_WRAP;
	states.minFilter = D3DTEXF_POINT;
	states.magFilter = D3DTEXF_POINT;
	DrawQuad( 0.0f, 0.0f, 6.0f, 1.0f, 0, 0, 6, 1 );
	const std::uint32_t row[] = { 0xFF0000FFu, 0xFF00FF00u, 0xFF0000FFu, 0xFF00FF00u, 0xFF0000FFu, 0xFF00FF00u };
	for( int x = 0; x < 6; ++x )
		EXPECT_EQ( row[ x ], At( x, 0 ) ) << x;
}

// Texel times diffuse, then over the target by the resulting alpha.
TEST_F(RasterizerTest, ModulatedColoursBlendOverTheTarget)
{
	MakeTexture( 1, 1, [](int, int) { return 0xFFFF8040u; } );
	struct CCase
	{
		D3DCOLOR diffuse;
		bool blend;
		std::uint32_t expected;
	};
	const CCase cases[] = {
		{ 0xFFFFFFFFu, true, 0xFFFF8040u },
		{ 0xFFFF7F00u, true, 0xFFFF4000u },
		{ 0x00FFFFFFu, true, 0xFF000000u },
		// Alpha is blended with the same factors.
		{ 0x80FFFFFFu, true, 0xBF804020u },
		{ 0x80FFFFFFu, false, 0x80FF8040u },
	};
	for( const CCase& c : cases )
	{
		pixels.assign( pixels.size(), 0xFF000000u );
		states.alphaBlend = c.blend;
		DrawQuad( 0.0f, 0.0f, 2.0f, 2.0f, 0, 0, 1, 1, c.diffuse );
		EXPECT_EQ( c.expected, At( 0, 0 ) ) << std::hex << c.diffuse << ( c.blend ? " blended" : " unblended" );
	}

	// The stage's default colour operation modulates; selecting the texture
	// leaves the diffuse colour out.
	states.alphaBlend = false;
	states.colorOp = D3DTOP_SELECTARG1;
	states.alphaOp = D3DTOP_SELECTARG1;
	DrawQuad( 0.0f, 0.0f, 2.0f, 2.0f, 0, 0, 1, 1, 0x00000000u );
	EXPECT_EQ( 0xFFFF8040u, At( 0, 0 ) );
	states.colorOp = D3DTOP_SELECTARG2;
	DrawQuad( 0.0f, 0.0f, 2.0f, 2.0f, 0, 0, 1, 1, 0x12345678u );
	EXPECT_EQ( 0xFF345678u, At( 0, 0 ) ) << "the diffuse colour with the texture's alpha";
}

TEST_F(RasterizerTest, QuadsOutsideOrBrokenDrawNothing)
{
	MakeTexture( 2, 2, &Distinct );
	DrawQuad( -50.0f, -50.0f, 20.0f, 20.0f, 0, 0, 2, 2 );
	DrawQuad( 200.0f, 10.0f, 20.0f, 20.0f, 0, 0, 2, 2 );
	DrawQuad( 10.0f, 10.0f, 0.0f, 20.0f, 0, 0, 2, 2 );
	const float nan = std::nanf( "" );
	const CVertex broken[ 4 ] = {
		{ nan, 0.0f, 1.0f, 0xFFFFFFFFu, 0, 0 }, { 0.5f, 0.5f, 1.0f, 0xFFFFFFFFu, 0, 0 },
		{ 0.0f, 0.5f, 1.0f, 0xFFFFFFFFu, 0, 0 }, { 0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, std::numeric_limits< float >::infinity(), 0 } };
	DrawTriangleStrip( Target(), broken, 4, states );
	for( std::uint32_t p : pixels )
		ASSERT_EQ( background, p );

	// A huge quad is cut to the target.
	DrawQuad( -1e6f, -1e6f, 2e6f, 2e6f, 0, 0, 2, 2 );
	EXPECT_NE( background, At( 0, 0 ) );
	EXPECT_NE( background, At( width - 1, height - 1 ) );
}

TEST_F(RasterizerTest, LinesLeaveOutTheirLastPixelAndBlend)
{
	const D3DXVECTOR2 points[] = { { 2.0f, 3.0f }, { 6.0f, 3.0f }, { 6.0f, 5.0f } };
	DrawLineStrip( Target(), points, 3, 0xFFFFFFFFu );
	for( int x = 2; x < 6; ++x )
		EXPECT_EQ( 0xFFFFFFFFu, At( x, 3 ) ) << x;
	EXPECT_EQ( 0xFFFFFFFFu, At( 6, 3 ) ) << "the second segment's first pixel";
	EXPECT_EQ( 0xFFFFFFFFu, At( 6, 4 ) );
	EXPECT_EQ( background, At( 6, 5 ) ) << "the last point is not drawn";
	EXPECT_EQ( background, At( 1, 3 ) );

	pixels.assign( pixels.size(), 0xFF000000u );
	const D3DXVECTOR2 far[] = { { -1e9f, 10.0f }, { 1e9f, 10.0f } };
	DrawLineStrip( Target(), far, 2, 0x80FF0000u );
	EXPECT_EQ( 0xBF800000u, At( 0, 10 ) );
	EXPECT_EQ( 0xBF800000u, At( width - 1, 10 ) );
	EXPECT_EQ( 0xFF000000u, At( 0, 11 ) );
}

} // namespace
} // end of namespace d3d9
} // end of namespace vorn
