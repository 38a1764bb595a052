#include <cmath>

#include <gtest/gtest.h>

#include "quillo_full/camera.h"
#include "vorn/gfx/gfx.h"

namespace quillo {
namespace {

// Every test starts from the camera's neutral view and leaves it so.
class CameraTest : public ::testing::Test
{
protected:
	void SetUp() override { Neutral(); }
	void TearDown() override { Neutral(); }

	static void Neutral()
	{
		CCamera* camera = CCamera::GetSingleton();
		camera->SetAngle( 0 );
		camera->SetScale( 1 );
		camera->SetOffset( CFloatPoint( 512, 384 ) );
	}

	static CIntPoint Display(int x, int y)
	{
		int in[ 2 ] = { x, y };
		int out[ 2 ] = { 0, 0 };
		CCamera::GetSingleton()->GetTransformer()->DisplayToScreen( in, out );
		return CIntPoint( out[ 0 ], out[ 1 ] );
	}

	// The centre of a one-pixel rectangle at the point, as the display shows it.
	static CFloatPoint Shown(const CFloatPoint& p)
	{
		const float rect[ 4 ] = { p.x - 0.5f, p.y - 0.5f, 1, 1 };
		const vorn::STransformedRect r = CCamera::GetSingleton()->GetTransformer()->TransformRect( rect, 0 );
		return CFloatPoint( r.x + r.w / 2, r.y + r.h / 2 );
	}
};

struct WorldCase
{
	float x, y;
	int sx, sy;
};

TEST_F(CameraTest, WorldToScreenTruncatesProductAndOffsetApart)
{
	const WorldCase cases[] = {
		{ 0, 0, 512, 584 },
		{ 1, -1, 544, 552 },
		{ -0.01f, 0, 512, 584 },   // int(-0.32) is 0, not -1
		{ -1.5f, 0.99f, 464, 615 },
		{ 0.03f, -0.03f, 512, 584 },
		{ 1e30f, -1e30f, 2147483647, -2147483647 - 1 + 584 },   // saturates instead of overflowing
	};
	for( const WorldCase& c : cases )
	{
		const CIntPoint s = CCamera::GetSingleton()->WorldToScreen( CFloatPoint( c.x, c.y ) );
		EXPECT_EQ( c.sx, s.x ) << c.x << ", " << c.y;
		EXPECT_EQ( c.sy, s.y ) << c.x << ", " << c.y;
	}
}

TEST_F(CameraTest, WorldScreenAndSizeConversions)
{
	CCamera* camera = CCamera::GetSingleton();
	const CFloatPoint f = camera->WorldToScreenFloat( CFloatPoint( -0.01f, 2 ) );
	EXPECT_FLOAT_EQ( 511.68f, f.x );
	EXPECT_FLOAT_EQ( 648, f.y );

	const CFloatPoint w = camera->ScreenToWorldUnrotated( CIntPoint( 544, 552 ) );
	EXPECT_FLOAT_EQ( 1, w.x );
	EXPECT_FLOAT_EQ( -1, w.y );
	const CFloatPoint between = camera->ScreenToWorldFloat( CFloatPoint( 528, 568 ) );
	EXPECT_FLOAT_EQ( 0.5f, between.x );
	EXPECT_FLOAT_EQ( -0.5f, between.y );
	const CFloatPoint relative = camera->ScreenToWorldSize( CFloatPoint( 16, -64 ) );
	EXPECT_FLOAT_EQ( 0.5f, relative.x );
	EXPECT_FLOAT_EQ( -2, relative.y );

	// Rounded, without the offset.
	const CIntPoint size = camera->WorldToScreenSize( CFloatPoint( 0.03f, 2.5f ) );
	EXPECT_EQ( 1, size.x );
	EXPECT_EQ( 80, size.y );

	// The view transform does not touch the world mapping.
	camera->SetScale( 2 );
	camera->SetAngle( 1 );
	EXPECT_EQ( 544, camera->WorldToScreen( CFloatPoint( 1, -1 ) ).x );
}

TEST_F(CameraTest, NeutralViewIsTheIdentity)
{
	CCamera* camera = CCamera::GetSingleton();
	EXPECT_FALSE( camera->GetTransformer()->IsIdentity() );

	const float rect[ 4 ] = { 10, 20, 30, 40 };
	const vorn::STransformedRect r = camera->GetTransformer()->TransformRect( rect, 0.25f );
	EXPECT_FLOAT_EQ( 10, r.x );
	EXPECT_FLOAT_EQ( 20, r.y );
	EXPECT_FLOAT_EQ( 30, r.w );
	EXPECT_FLOAT_EQ( 40, r.h );
	EXPECT_FLOAT_EQ( 0.25f, r.angle );
	EXPECT_TRUE( r.flag );

	EXPECT_EQ( CIntPoint( 100, 700 ), Display( 100, 700 ) );
	const CFloatPoint d = camera->ScreenToDisplay( CFloatPoint( 100.5f, 7 ) );
	EXPECT_FLOAT_EQ( 100.5f, d.x );
	EXPECT_FLOAT_EQ( 7, d.y );
}

struct RoundingCase
{
	float offsetX;
	int displayX;
	int screenX;
};

TEST_F(CameraTest, DisplayToScreenRoundsByAddingAHalfAndTruncating)
{
	// With zoom 1 and angle 0, screen x = display x - offset x + 512.
	const RoundingCase cases[] = {
		{ 512.5f, 512, 512 },   // 511.5 becomes 512
		{ 512.6f, 512, 511 },   // 511.4 becomes 511
		{ 512.7f, 0, 0 },       // -0.7 becomes 0: truncation toward zero after adding a half
		{ 0.6f, 0, 511 },
	};
	for( const RoundingCase& c : cases )
	{
		CCamera::GetSingleton()->SetOffset( CFloatPoint( c.offsetX, 384 ) );
		EXPECT_EQ( c.screenX, Display( c.displayX, 384 ).x ) << c.offsetX << " " << c.displayX;
	}
	// -1.7 + 0.5 truncates to -1.
	CCamera::GetSingleton()->SetOffset( CFloatPoint( 513.7f, 384 ) );
	EXPECT_EQ( -1, Display( 0, 384 ).x );
}

// A world point shown on the display and the pixel it lands on converted
// back to the world are the same place within a pixel, for every turn, zoom
// and pan of the camera animations (the menu's turn of -0.02 at 1.08, the
// editor's 0.87 and beyond).
TEST_F(CameraTest, DisplayToWorldInvertsWorldToDisplayWithinAPixel)
{
	CCamera* camera = CCamera::GetSingleton();
	const float angles[] = { 0, -0.02f, 0.3f, -0.7f, 1.5708f, 3.1f, -2.5f };
	const float zooms[] = { 0.5f, 0.87f, 1, 1.08f, 2, 3 };
	const CFloatPoint pans[] = { CFloatPoint( 512, 384 ), CFloatPoint( 528, 376 ), CFloatPoint( 512, 334 ),
		CFloatPoint( 812, 184 ), CFloatPoint( -200, 900 ) };
	const CFloatPoint worlds[] = { CFloatPoint( 0, 0 ), CFloatPoint( -14, -15 ), CFloatPoint( 14.5f, 5.2f ),
		CFloatPoint( 3.3f, -9.1f ), CFloatPoint( -7.8f, 4.4f ) };
	for( float angle : angles )
		for( float zoom : zooms )
			for( const CFloatPoint& pan : pans )
			{
				camera->SetAngle( angle );
				camera->SetScale( zoom );
				camera->SetOffset( pan );
				for( const CFloatPoint& world : worlds )
				{
					const CFloatPoint shown = Shown( camera->WorldToScreenFloat( world ) );
					const CIntPoint pixel( static_cast< int >( std::lround( shown.x ) ), static_cast< int >( std::lround( shown.y ) ) );
					const CFloatPoint back = camera->ScreenToWorldFloat( camera->DisplayToScreen( pixel ) );
					const CFloatPoint again = Shown( camera->WorldToScreenFloat( back ) );
					// Back on the very pixel, give or take the float arithmetic.
					EXPECT_LE( std::hypot( again.x - static_cast< float >( pixel.x ), again.y - static_cast< float >( pixel.y ) ), 0.01f )
						<< "angle " << angle << " zoom " << zoom << " pan " << pan.x << "," << pan.y;
				}
			}
}

// The integer form reads the screen pixel under the display pixel.
TEST_F(CameraTest, DisplayToScreenOfATurnedAndPannedViewFindsTheShownPixel)
{
	CCamera* camera = CCamera::GetSingleton();
	camera->SetAngle( 0.5f );
	camera->SetScale( 2 );
	camera->SetOffset( CFloatPoint( 612, 434 ) );
	const CIntPoint points[] = { CIntPoint( 400, 300 ), CIntPoint( 0, 0 ), CIntPoint( 1023, 767 ), CIntPoint( 512, 384 ) };
	for( const CIntPoint& p : points )
	{
		const CFloatPoint shown = Shown( CFloatPoint( static_cast< float >( p.x ), static_cast< float >( p.y ) ) );
		const CIntPoint pixel( static_cast< int >( std::lround( shown.x ) ), static_cast< int >( std::lround( shown.y ) ) );
		EXPECT_EQ( p.x, Display( pixel.x, pixel.y ).x ) << p.x << "," << p.y;
		EXPECT_EQ( p.y, Display( pixel.x, pixel.y ).y ) << p.x << "," << p.y;
	}
}

TEST_F(CameraTest, ScreenToDisplayZoomsAboutTheOffsetWithoutTurning)
{
	CCamera* camera = CCamera::GetSingleton();
	camera->SetScale( 2 );
	camera->SetOffset( CFloatPoint( 612, 384 ) );
	EXPECT_FLOAT_EQ( 612, Shown( CFloatPoint( 512, 384 ) ).x );
	const CFloatPoint d = camera->ScreenToDisplay( CFloatPoint( 512, 384 ) );
	EXPECT_FLOAT_EQ( 312, d.x );
	EXPECT_FLOAT_EQ( 384, d.y );

	camera->SetAngle( 1 );
	EXPECT_FLOAT_EQ( 312, camera->ScreenToDisplay( CFloatPoint( 512, 384 ) ).x );
}

TEST_F(CameraTest, TransformRectZoomsPansAndTurnsAboutTheCentre)
{
	CCamera* camera = CCamera::GetSingleton();
	camera->SetScale( 2 );
	camera->SetOffset( CFloatPoint( 532, 384 ) );
	camera->SetAngle( 3.14159265f / 2 );
	const float rect[ 4 ] = { 522, 374, 20, 20 };   // centred on (532, 384)
	const vorn::STransformedRect r = camera->GetTransformer()->TransformRect( rect, 0.1f );
	// V = 2 (20, 0) + (20, 0) = (60, 0); turned a quarter: (0, 60) from the centre.
	EXPECT_NEAR( 512 - 20, r.x, 1e-3f );
	EXPECT_NEAR( 384 + 60 - 20, r.y, 1e-3f );
	EXPECT_FLOAT_EQ( 40, r.w );
	EXPECT_FLOAT_EQ( 40, r.h );
	EXPECT_NEAR( 3.14159265f / 2 + 0.1f, r.angle, 1e-6f );
}

TEST_F(CameraTest, ScaleSetsBothAxesAndReadsX)
{
	CCamera* camera = CCamera::GetSingleton();
	camera->SetScale( 1.75f );
	EXPECT_FLOAT_EQ( 1.75f, camera->GetScale() );
	EXPECT_FLOAT_EQ( 1.75f, camera->GetTransformer()->GetZoom().y );
	camera->SetAngle( 0.3f );
	EXPECT_FLOAT_EQ( 0.3f, camera->GetAngle() );
}

TEST(CameraLifetime, PublishesItsTransformerAndTakesItBack)
{
	CCamera* camera = CCamera::GetSingleton();
	EXPECT_EQ( camera->GetTransformer(), vorn::Gfx::GetCamera() );
	delete camera;
	EXPECT_TRUE( vorn::Gfx::GetCamera()->IsIdentity() );

	// A camera that is no longer current leaves the engine's camera alone.
	camera = CCamera::GetSingleton();
	vorn::CCameraNull* other = vorn::CCameraNull::GetSingleton();
	vorn::Gfx::SetCamera( other );
	delete camera;
	EXPECT_EQ( other, vorn::Gfx::GetCamera() );
	vorn::Gfx::SetCamera( nullptr );
}

} // namespace
} // namespace quillo
