// What the Direct3D back end shares: the mapping from window pixels to the
// internal screen, and the debug outlines over every frame.
#include "vorn/gfx/d3d/globald3d.h"

#include <gtest/gtest.h>

#include "tests/vorn/gfx/d3d/d3dfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/gfx.h"

namespace vorn {
namespace {

using impl::CGlobalD3D;
using Point = math::CVector2< int >;

TEST(CoordinateTransform, OnlyAnotherAspectIsReported)
{
	CGlobalD3D::CCoordinateTransform transform;
	test::CLogCapture log;
	// 800 x 600 is 4:3 like the internal screen, so nothing is logged and the adjusted width is
	// 768 * 800 / 600 = 1024.
	transform.SetExternalCoordinates( 800, 600 );
	EXPECT_TRUE( log.Lines().empty() );
	EXPECT_EQ( 800, transform.myExternalWidth );
	EXPECT_EQ( 1024, transform.myAdjustedWidth );

	transform.SetExternalCoordinates( 1280, 720 );
	ASSERT_EQ( 2u, log.Lines().size() );
	EXPECT_EQ( "Weird aspect ration, the probably doesn't run properly", log.Lines()[ 0 ].first );
	EXPECT_EQ( CLog::LINE_ERROR, log.Lines()[ 0 ].second );
	EXPECT_EQ( "SetExternalCoordinates() - new_internal_width: 1365", log.Lines()[ 1 ].first );
	EXPECT_EQ( CLog::LINE_DEBUG, log.Lines()[ 1 ].second );
	// 768 * 1280 / 720 is 1365.3, cut to 1365. Only this adjusted width follows the window's
	// aspect.
	EXPECT_EQ( 1365, transform.myAdjustedWidth );
	EXPECT_EQ( 1280, transform.myExternalWidth );
	EXPECT_EQ( 720, transform.myExternalHeight );
	EXPECT_EQ( 1024, transform.myInternalWidth ) << "the picture stays 1024 x 768";
}

TEST(CoordinateTransform, WindowPixelsScaleToTheInternalScreen)
{
	struct CCase
	{
		int width, height;
		Point window, internal;
	};
	// Each axis has its own scale, and the result is cut towards zero: 399 * 1024 / 800 = 510.72
	// gives 510, and -3 at half size gives -1, not -2. The last case uses the internal width of
	// 1024; the adjusted 1365 would give 682 instead of 512.
	const CCase cases[] = {
		{ 800, 600, Point( 399, 299 ), Point( 510, 382 ) },
		{ 2048, 1536, Point( 1024, 768 ), Point( 512, 384 ) },
		{ 2048, 1536, Point( 2, 2 ), Point( 1, 1 ) },
		{ 2048, 1536, Point( -3, -3 ), Point( -1, -1 ) },
		{ 1024, 768, Point( 1023, 5 ), Point( 1023, 5 ) },
		{ 1280, 720, Point( 640, 360 ), Point( 512, 384 ) },
	};
	for( const CCase& c : cases )
	{
		CGlobalD3D::CCoordinateTransform transform;
		transform.myExternalWidth = c.width;
		transform.myExternalHeight = c.height;
		EXPECT_EQ( c.internal, transform.MapToInternal( c.window ) ) << c.width << "x" << c.height << " at " << c.window.x << "," << c.window.y;
	}
}

// Adds a line object and an open scene to the recording device. Both must be gone before the base
// TearDown, which expects to release the last reference to the device.
class PolygonOutlineTest : public test::D3DDeviceTest
{
protected:
	void SetUp() override
	{
		test::D3DDeviceTest::SetUp();
		ASSERT_EQ( d3d9::D3D_OK, d3d9::D3DXCreateLine( device, &line ) );
		device->BeginScene();
	}

	void TearDown() override
	{
		device->EndScene();
		line->Release();
		test::D3DDeviceTest::TearDown();
	}

	// Point i is at (i, 2i), so the x of a drawn point tells its index.
	static CGlobalD3D::CPolygonOutlineList::CPolygon Polygon(int points, CColor< unsigned char > color = CColor< unsigned char >( 255, 0, 0, 255 ))
	{
		CGlobalD3D::CPolygonOutlineList::CPolygon polygon;
		for( int i = 0; i < points; ++i )
			polygon.points.push_back( Point( i, 2 * i ) );
		polygon.color = color;
		return polygon;
	}

	// Draws one frame's outlines; how many polylines went to the line.
	int DrawFrame()
	{
		// Drops the calls of earlier frames, so the count returned is for this frame alone.
		device->ClearCalls();
		line->Begin();
		impl::DrawPolygonOutlines( outlines, line );
		line->End();
		return static_cast< int >( device->Find( "Line::Draw" ).size() );
	}

	d3d9::ID3DXLine* line = nullptr;
	CGlobalD3D::CPolygonOutlineList outlines;
};

TEST_F(PolygonOutlineTest, AnOutlineAddedOnceShowsFor32Frames)
{
	// Added once and never again: each draw uses up one of its 32 frames, and the list empties
	// itself after the last.
	outlines.AddPolygon( Polygon( 3 ) );
	for( int frame = 1; frame <= 32; ++frame )
		ASSERT_EQ( 1, DrawFrame() ) << "frame " << frame;
	EXPECT_TRUE( outlines.IsEmpty() );
}

TEST_F(PolygonOutlineTest, OutlinesAddedEveryFrameReplaceTheFormer)
{
	for( int frame = 0; frame < 40; ++frame )
	{
		// The outlines have 2, 3 and 4 points in turn, so the size drawn shows which one it was.
		// Adding after a draw replaces what was shown before, even though it had frames left.
		outlines.AddPolygon( Polygon( 2 + frame % 3 ) );
		ASSERT_EQ( 1, DrawFrame() ) << "frame " << frame;
		EXPECT_EQ( static_cast< size_t >( 2 + frame % 3 ), device->Find( "Line::Draw" )[ 0 ]->points.size() );
	}
}

TEST_F(PolygonOutlineTest, PointsGoThroughTheCameraInTheLinesColour)
{
	// Doubles x and adds 10, and takes 5 from y: the points (0, 0) and (1, 2) become (10, -5) and
	// (12, -3). It must not claim to be the identity, as drawing could then skip it.
	class CShift : public ICamera
	{
	public:
		bool IsIdentity() const override { return false; }
		STransformedRect TransformRect(const float rect[ 4 ], float angle) const override
		{
			STransformedRect shown;
			shown.x = rect[ 0 ] * 2.0f + 10.0f;
			shown.y = rect[ 1 ] - 5.0f;
			shown.angle = angle;
			return shown;
		}
	} camera;
	Gfx::SetCamera( &camera );
	outlines.AddPolygon( Polygon( 2, CColor< unsigned char >( 0x11, 0x22, 0x33, 0x44 ) ) );
	DrawFrame();
	// The camera is a local object behind a global pointer, so it is taken out before an ASSERT
	// can leave the test.
	Gfx::SetCamera( nullptr );
	const d3d9::CRecordedCall& call = *device->Find( "Line::Draw" )[ 0 ];
	ASSERT_EQ( 2u, call.points.size() );
	EXPECT_EQ( 10.0f, call.points[ 0 ].x );
	EXPECT_EQ( -5.0f, call.points[ 0 ].y );
	EXPECT_EQ( 12.0f, call.points[ 1 ].x );
	EXPECT_EQ( -3.0f, call.points[ 1 ].y );
	EXPECT_EQ( 0x44112233u, call.color ) << "alpha, red, green, blue";
}

// The line takes 256 points at a time; longer outlines go in pieces that
// meet, so the polyline stays whole.
TEST_F(PolygonOutlineTest, LongOutlinesGoInPiecesOf256Points)
{
	struct CCase
	{
		int points;
		std::vector< size_t > pieces;
	};
	// Each new piece repeats the last point of the one before: 600 points go as 0 to 255, 255 to
	// 510 and 510 to 599, which is 256, 256 and 90. A single point still makes one draw.
	const CCase cases[] = { { 1, { 1 } }, { 256, { 256 } }, { 257, { 256, 2 } }, { 600, { 256, 256, 90 } } };
	for( const CCase& c : cases )
	{
		// A fresh list for each case, since an outline would stay for further frames and mix with
		// the next.
		CGlobalD3D::CPolygonOutlineList list;
		list.AddPolygon( Polygon( c.points ) );
		device->ClearCalls();
		line->Begin();
		impl::DrawPolygonOutlines( list, line );
		line->End();
		const std::vector< const d3d9::CRecordedCall* > draws = device->Find( "Line::Draw" );
		ASSERT_EQ( c.pieces.size(), draws.size() ) << c.points;
		float lastX = 0.0f;
		for( size_t i = 0; i < draws.size(); ++i )
		{
			EXPECT_EQ( c.pieces[ i ], draws[ i ]->points.size() ) << c.points << " piece " << i;
			if( i > 0 )
			{
				EXPECT_EQ( lastX, draws[ i ]->points.front().x ) << "pieces meet";
			}
			lastX = draws[ i ]->points.back().x;
		}
		// The last piece must end on the last point, so nothing is lost at the end.
		EXPECT_EQ( static_cast< float >( c.points - 1 ), lastX );
	}
}

TEST(PolygonOutlineList, UndrawnOutlinesKeepOnlyTheNewest)
{
	CGlobalD3D::CPolygonOutlineList outlines;
	// With no draw in between, added outlines pile up instead of replacing each other. The limit
	// drops the oldest, so after ten too many the first one left is number 10.
	for( int i = 0; i < CGlobalD3D::CPolygonOutlineList::MaxPending + 10; ++i )
	{
		CGlobalD3D::CPolygonOutlineList::CPolygon polygon;
		polygon.points.push_back( Point( i, 0 ) );
		outlines.AddPolygon( polygon );
	}
	ASSERT_EQ( static_cast< size_t >( CGlobalD3D::CPolygonOutlineList::MaxPending ), outlines.GetPolygons().size() );
	EXPECT_EQ( 10, outlines.GetPolygons().front().points[ 0 ].x );
}

} // namespace
} // end of namespace vorn
