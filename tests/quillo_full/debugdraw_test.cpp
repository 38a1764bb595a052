// The physics' debug outlines reach whichever graphics back end runs: queued
// once, the Direct3D screen draws them over its frame, and the OpenGL screen
// draws the same list.
#include "quillo_full/debugdraw.h"

#include <gtest/gtest.h>

#include "quillo_full/camera.h"
#include "tests/vorn/gfx/d3d/d3dfixture.h"
#include "vorn/gfx/d3d/gfxfactoryd3d.h"
#include "vorn/gfx/d3d/pixelscreend3d.h"
#include "vorn/gfx/polygonoutlinelist.h"

namespace quillo {
namespace {

using vorn::CPolygonOutlineList;

class DebugDrawTest : public vorn::test::D3DDeviceTest
{
protected:
	void SetUp() override
	{
		vorn::test::D3DDeviceTest::SetUp();
		ASSERT_EQ( vorn::d3d9::D3D_OK, vorn::d3d9::D3DXCreateSprite( device, &sprite ) );
		screen = new vorn::CPixelScreenD3D( device, sprite );
		surface = factory.NewBuffer( 8, 8 );
		CPolygonOutlineList::GetDebugOutlines().Clear();
	}

	void TearDown() override
	{
		factory.FreeImage( surface );
		delete screen;
		sprite->Release();
		CPolygonOutlineList::GetDebugOutlines().Clear();
		vorn::test::D3DDeviceTest::TearDown();
	}

	// One frame of the Direct3D screen: a blit begins it, EndFrame draws the
	// outlines and presents it. Answers the polylines drawn.
	std::vector< const vorn::d3d9::CRecordedCall* > Frame()
	{
		device->ClearCalls();
		surface->BlitTo( screen );
		screen->EndFrame();
		return device->Find( "Line::Draw" );
	}

	vorn::CGfxFactoryD3D factory;
	vorn::d3d9::ID3DXSprite* sprite = nullptr;
	vorn::CPixelScreenD3D* screen = nullptr;
	vorn::IPixel* surface = nullptr;
};

TEST_F(DebugDrawTest, ARectangleIsDrawnByTheDirect3DScreenInScreenPixels)
{
	// World (-1, -1) to (2, 1): screen x 480 to 576, y 552 to 616.
	const float rect[ 4 ] = { -1, -1, 2, 1 };
	DebugDrawRect( rect, vorn::CColor< unsigned char >( 255, 255, 255, 255 ) );

	const std::vector< const vorn::d3d9::CRecordedCall* > lines = Frame();
	ASSERT_EQ( 1u, lines.size() );
	const std::vector< vorn::d3d9::D3DXVECTOR2 >& points = lines[ 0 ]->points;
	ASSERT_EQ( 5u, points.size() );
	const float expected[ 5 ][ 2 ] = { { 576, 616 }, { 480, 616 }, { 480, 552 }, { 576, 552 }, { 576, 616 } };
	for( size_t i = 0; i < 5; ++i )
	{
		EXPECT_FLOAT_EQ( expected[ i ][ 0 ], points[ i ].x ) << i;
		EXPECT_FLOAT_EQ( expected[ i ][ 1 ], points[ i ].y ) << i;
	}
	EXPECT_EQ( 0xFFFFFFFFu, lines[ 0 ]->color );
}

TEST_F(DebugDrawTest, OneListServesBothBackEnds)
{
	std::vector< CFloatPoint > triangle = { CFloatPoint( 0, 0 ), CFloatPoint( 1, 0 ), CFloatPoint( 0, 1 ) };
	DebugDrawPolygon( triangle, vorn::CColor< unsigned char >( 0, 255, 0, 128 ) );
	DebugDrawShape( nullptr, vorn::CColor< unsigned char >( 0, 255, 0, 128 ) );

	// The list the OpenGL screen draws at the end of its frames.
	const CPolygonOutlineList& outlines = CPolygonOutlineList::GetDebugOutlines();
	ASSERT_EQ( 1u, outlines.GetPolygons().size() );
	EXPECT_EQ( 3u, outlines.GetPolygons().front().points.size() );
	EXPECT_EQ( &outlines, &vorn::impl::CGlobalD3D::GetSingleton()->GetOutlines() );

	// Direct3D keeps a set without news for 32 frames.
	for( int frame = 0; frame < 32; ++frame )
		EXPECT_EQ( 1u, Frame().size() ) << frame;
	EXPECT_TRUE( Frame().empty() );
	EXPECT_TRUE( outlines.IsEmpty() );
}

} // namespace
} // namespace quillo
