#include "quillo_full/utils/rotatedrectbounds.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quillo {
namespace {

using vorn::CRect;

const float quarterTurn = 1.5707963f;

TEST( RotatedRectBounds, NoTurnGivesTheRectangleBack )
{
	const CRect< int > rectangles[] = {
		CRect< int >( 0, 0, 10, 20 ),
		CRect< int >( -7, 3, 1, 1 ),
		CRect< int >( 100, -250, 64, 32 ),
		CRect< int >( 5, 5, 0, 0 ),
	};
	for( const CRect< int >& rect : rectangles )
		EXPECT_EQ( rect, RotatedRectBounds( rect, 0.0f ) );
}

TEST( RotatedRectBounds, AQuarterTurnSwapsTheSidesAboutTheCentre )
{
	const CRect< int > turned = RotatedRectBounds( CRect< int >( 0, 0, 10, 20 ), quarterTurn );
	// The exact box is (-5, 5, 20, 10); float rounding may take one off
	// before the truncation.
	EXPECT_TRUE( turned.x == -5 || turned.x == -4 ) << turned;
	EXPECT_TRUE( turned.y == 5 || turned.y == 4 ) << turned;
	EXPECT_TRUE( turned.w == 20 || turned.w == 19 ) << turned;
	EXPECT_TRUE( turned.h == 10 || turned.h == 9 ) << turned;

	// A half turn covers the same place again.
	const CRect< int > half = RotatedRectBounds( CRect< int >( 0, 0, 10, 20 ), 2.0f * quarterTurn );
	EXPECT_NEAR( 0, half.x, 1 );
	EXPECT_NEAR( 0, half.y, 1 );
	EXPECT_NEAR( 10, half.w, 1 );
	EXPECT_NEAR( 20, half.h, 1 );
}

TEST( RotatedRectBounds, TruncatesTowardZeroAndTakesTheSidesFromTheFloatEdges )
{
	struct SCase
	{
		CRect< int > rect;
		CRect< int > bounds;
	};
	// An eighth turn of a 2 x 2 square reaches sqrt(2) = 1.414 from its
	// centre on every side: the box spans 2.83 units.
	const SCase cases[] = {
		// -3.41 .. -0.59 and -1.41 .. 1.41: the left edge -3.41 gives -3, not
		// -4, and the width 2.83 gives 2, where the truncated edges would
		// give 3.
		{ CRect< int >( -3, -1, 2, 2 ), CRect< int >( -3, -1, 2, 2 ) },
		// -0.41 .. 2.41 on both axes.
		{ CRect< int >( 0, 0, 2, 2 ), CRect< int >( 0, 0, 2, 2 ) },
		// 9.59 .. 12.41 and -5.41 .. -2.59.
		{ CRect< int >( 10, -5, 2, 2 ), CRect< int >( 9, -5, 2, 2 ) },
	};
	for( const SCase& entry : cases )
		EXPECT_EQ( entry.bounds, RotatedRectBounds( entry.rect, 0.5f * quarterTurn ) ) << entry.rect;
}

TEST( RotatedRectBounds, ANonsenseAngleGivesAnEmptyBoxAtTheOrigin )
{
	const float nan = std::numeric_limits< float >::quiet_NaN();
	EXPECT_EQ( CRect< int >(), RotatedRectBounds( CRect< int >( 4, 4, 8, 8 ), nan ) );
}

} // end of anonymous namespace
} // end of namespace quillo
