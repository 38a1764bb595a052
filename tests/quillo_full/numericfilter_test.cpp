#include <gtest/gtest.h>

#include "quillo_full/numericfilter.h"

namespace quillo {
namespace {

TEST(NumericFilter, CurvesAtTheirTellingPoints)
{
	struct Case { const INumericFilter* filter; float t; bool clamp; float expected; };
	const CFilterWaitTill wait( 0.9f );
	const Case cases[] = {
		{ GetNumericFilter( 1 ), 0, false, 0 },
		{ GetNumericFilter( 1 ), 0.25f, false, 0.146447f },
		{ GetNumericFilter( 1 ), 0.5f, false, 0.5f },
		{ GetNumericFilter( 1 ), 1, false, 1 },
		{ GetNumericFilter( 2 ), 0.25f, false, 0.75f },
		{ GetNumericFilter( 2 ), 0.5f, false, 1 },
		{ GetNumericFilter( 2 ), 1, false, 0 },
		{ GetNumericFilter( 2 ), 1.5f, false, -3 },
		{ GetNumericFilter( 2 ), 1.5f, true, 0 },
		{ GetNumericFilter( 2 ), -0.5f, true, 0 },
		{ &wait, 0.5f, false, 0 },
		{ &wait, 0.9f, false, 0 },
		{ &wait, 0.95f, false, 0.5f },
		{ &wait, 1, false, 1 },
		{ &wait, 1.9f, true, 1 },
	};
	for( const Case& c : cases )
		EXPECT_NEAR( c.expected, c.filter->Filter( c.t, c.clamp ), 1e-5f ) << "type " << c.filter->GetType() << " at " << c.t;
}

// The sine curve rounds each step to single precision with pi one float
// step low, so its ends are exact: tweens that start at t = 0 do not move.
TEST(NumericFilter, TheSineCurveIsExactAtItsEnds)
{
	EXPECT_EQ( 0.0f, GetNumericFilter( 1 )->Filter( 0.0f, false ) );
	EXPECT_EQ( 1.0f, GetNumericFilter( 1 )->Filter( 1.0f, false ) );
	EXPECT_EQ( 0.5f, GetNumericFilter( 1 )->Filter( 0.5f, false ) );
	// A wait point changed later applies to the same instance.
	CFilterWaitTill wait( 0.9f );
	wait.SetWait( 0.5f );
	EXPECT_EQ( 0.5f, wait.Filter( 0.75f, false ) );
	EXPECT_EQ( 0.0f, wait.Filter( 0.25f, true ) );
}

TEST(NumericFilter, SharedFiltersByCode)
{
	EXPECT_EQ( GetNumericFilter( 1 ), GetNumericFilter( 1 ) );
	EXPECT_EQ( GetNumericFilter( 2 ), GetNumericFilter( 2 ) );
	EXPECT_NE( GetNumericFilter( 1 ), GetNumericFilter( 2 ) );
	EXPECT_EQ( 1, GetNumericFilter( 1 )->GetType() );
	EXPECT_EQ( 2, GetNumericFilter( 2 )->GetType() );
	for( int code : { 0, 3, -1 } )
		EXPECT_EQ( nullptr, GetNumericFilter( code ) ) << code;
	EXPECT_EQ( -1, CFilterWaitTill( 0.5f ).GetType() );
}

} // end of anonymous namespace
} // end of namespace quillo
