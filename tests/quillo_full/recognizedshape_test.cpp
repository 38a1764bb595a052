/*
 * Checks how a recognized shape turns screen pixels into world units, keeps its bounds and places
 * its points and corners. The conversion tests share the one camera singleton, so their expected
 * numbers hold only under its fixed mapping. Bounds are expected in world space with the position
 * included, while stored points stay relative to it. The last test skips the camera and gives
 * position and angle straight to the transform calls.
 */
#include "quillo_full/recognizedshape.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

typedef CRecognizedShape::Vec2 V;

// The camera's fixed mapping: 32 pixels per unit, the world origin at (512, 584).
const CCamera& Camera()
{
	return *CCamera::GetSingleton();
}

void ExpectNear( const V& expected, const V& actual, const char* what )
{
	EXPECT_NEAR( expected.x, actual.x, 1e-5f ) << what;
	EXPECT_NEAR( expected.y, actual.y, 1e-5f ) << what;
}

TEST( RecognizedShape, Defaults )
{
	const CRecognizedShape shape;
	EXPECT_EQ( SHAPE_BOX, shape.GetKind() );
	EXPECT_EQ( V( 0, 0 ), shape.GetPosition() );
	EXPECT_EQ( V( 0, 0 ), shape.GetSize() );
	EXPECT_EQ( 0.0f, shape.GetAngle() );
	EXPECT_EQ( 0.0f, shape.GetScore() );
	EXPECT_FLOAT_EQ( 0.91f, shape.GetWeight() );
	EXPECT_TRUE( shape.GetPoints().empty() );
	// The bounds of a shape without points stay at -10000 and 10000.
	EXPECT_EQ( -10000.0f, shape.GetMaxX() );
	EXPECT_EQ( -10000.0f, shape.GetMaxY() );
	// The minimum starts above the maximum, so the first point added can set both.
	EXPECT_EQ( 10000.0f, shape.GetMinX() );
	EXPECT_EQ( 10000.0f, shape.GetMinY() );
}

TEST( RecognizedShape, ScreenBoxCutsItsNumbersToWholePixels )
{
	const CRecognizedShape box( Camera(), 544.9f, 552.7f, 0.25f, 64.9f, 32.2f );
	EXPECT_EQ( SHAPE_BOX, box.GetKind() );
	EXPECT_EQ( 1.0f, box.GetWeight() );
	EXPECT_EQ( 0.25f, box.GetAngle() );
	// 544.9 is cut to 544, and (544 - 512) / 32 = 1; uncut it would give about 1.028, far outside
	// the tolerance.
	ExpectNear( V( 1, -1 ), box.GetPosition(), "position" );
	ExpectNear( V( 2, 1 ), box.GetSize(), "size" );
	// Half the size on each side of the centre: 1 + 2 / 2 = 2. The angle of 0.25 does not widen
	// the bounds.
	EXPECT_FLOAT_EQ( 2.0f, box.GetMaxX() );
	EXPECT_FLOAT_EQ( -0.5f, box.GetMaxY() );
	EXPECT_FLOAT_EQ( 0.0f, box.GetMinX() );
	EXPECT_FLOAT_EQ( -1.5f, box.GetMinY() );
	EXPECT_TRUE( box.GetPoints().empty() );
}

TEST( RecognizedShape, PointsFromScreenWidenTheBounds )
{
	CRecognizedShape shape;
	shape.SetPositionFromScreen( Camera(), V( 576, 584 ) );
	ExpectNear( V( 2, 0 ), shape.GetPosition(), "position" );
	// These are pixel offsets from the position, so they are only divided by 32, without the
	// camera's origin: (-64, 32) becomes (-2, 1).
	shape.SetPointsFromScreen( Camera(), { V( 32, 0 ), V( -64, 32 ), V( 16, -16 ) } );
	ASSERT_EQ( 3u, shape.GetPoints().size() );
	ExpectNear( V( -2, 1 ), shape.GetPoints()[ 1 ], "relative point" );
	// Position plus the furthest offset: 2 + 32 / 32 = 3.
	EXPECT_FLOAT_EQ( 3.0f, shape.GetMaxX() );
	EXPECT_FLOAT_EQ( 1.0f, shape.GetMaxY() );
	EXPECT_FLOAT_EQ( 0.0f, shape.GetMinX() );
	EXPECT_FLOAT_EQ( -0.5f, shape.GetMinY() );

	// New points replace the old ones; the bounds only grow.
	shape.SetPointsFromScreen( Camera(), { V( 0, 0 ) } );
	EXPECT_EQ( 1u, shape.GetPoints().size() );
	EXPECT_FLOAT_EQ( 3.0f, shape.GetMaxX() );
}

TEST( RecognizedShape, TurnsItsPointsAndCorners )
{
	CRecognizedShape shape;
	shape.GetPoints() = { V( 1, 0 ), V( 0, 2 ) };
	const float quarter = 1.5707963f;
	// A quarter turn takes (x, y) to (-y, x) before the position is added: (0, 2) becomes (-2, 0),
	// then (8, 20).
	const std::vector< V > turned = shape.GetTransformedPoints( V( 10, 20 ), quarter );
	ASSERT_EQ( 2u, turned.size() );
	ExpectNear( V( 10, 21 ), turned[ 0 ], "first point" );
	ExpectNear( V( 8, 20 ), turned[ 1 ], "second point" );

	shape.SetSize( V( 4, 2 ) );
	V corners[ 4 ];
	shape.GetBoxCorners( V( 10, 20 ), 0.0f, corners );
	ExpectNear( V( 8, 19 ), corners[ 0 ], "corner 0" );
	ExpectNear( V( 12, 19 ), corners[ 1 ], "corner 1" );
	ExpectNear( V( 12, 21 ), corners[ 2 ], "corner 2" );
	ExpectNear( V( 8, 21 ), corners[ 3 ], "corner 3" );
	shape.GetBoxCorners( V( 0, 0 ), quarter, corners );
	// Corner 0 is (-2, -1) before the turn, which takes it to (1, -2).
	ExpectNear( V( 1, -2 ), corners[ 0 ], "turned corner 0" );
	ExpectNear( V( 1, 2 ), corners[ 1 ], "turned corner 1" );
}

} // namespace
} // namespace quillo
