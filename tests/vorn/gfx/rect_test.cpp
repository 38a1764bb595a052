#include "vorn/gfx/rect.h"

#include <sstream>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace vorn {
namespace {

TEST( Rect, TextFormListsCornerAndSize )
{
	std::ostringstream stream;
	stream << CRect< int >( 1, -2, 30, 40 );
	EXPECT_EQ( "(1, -2, 30, 40)", stream.str() );
	EXPECT_EQ( "(0.5, 0, 2, 3)", ::testing::PrintToString( CRect< float >( 0.5f, 0, 2, 3 ) ) );
}

TEST( Rect, HeldInAContainerPrintsItsTextForm )
{
	EXPECT_EQ( "(1, 2, 3, 4)", CAnyContainer( CRect< int >( 1, 2, 3, 4 ) ).ToString() );
}

// Printing a rectangle in a failed comparison once recursed until the stack
// overflowed.
TEST( Rect, FailedComparisonNamesBothRectangles )
{
	EXPECT_NONFATAL_FAILURE( EXPECT_EQ( CRect< int >( 1, 2, 3, 4 ), CRect< int >( 1, 2, 3, 5 ) ), "(1, 2, 3, 5)" );
}

} // namespace
} // namespace vorn
