/*
 * Checks the values behind console arguments and the list that carries them: how a number becomes
 * text, how text becomes a number, and what the list does when it is shortened, copied or read
 * beyond its ends. The number-to-text cases are a table run through one parameterised test; the
 * other cases build their own values and share no state.
 */
#include "vorn/consoleargs.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

struct NumberText
{
	double number;
	const char* text;
};

class VariableNumberTest : public ::testing::TestWithParam< NumberText > { };

TEST_P( VariableNumberTest, WritesTheShortestTextThatReadsBackAsTheNumber )
{
	CVariableNumber value( GetParam().number );
	EXPECT_EQ( GetParam().text, value.GetString() );
	EXPECT_EQ( CVariable::TYPE_NUMBER, value.GetType() );
}

// A fixed precision would fail here: six digits turn 1234567 into 1.23457e+06, and seventeen turn
// 0.1 into 0.10000000000000001.
INSTANTIATE_TEST_SUITE_P( Numbers, VariableNumberTest, ::testing::Values(
	NumberText{ 50, "50" },
	NumberText{ 0.1, "0.1" },
	NumberText{ 0.5, "0.5" },
	NumberText{ 100, "100" },
	NumberText{ 1234567, "1234567" },
	NumberText{ 1.0 / 3.0, "0.3333333333333333" },
	NumberText{ 1e300, "1e+300" },
	NumberText{ -2.5, "-2.5" } ) );

TEST( VariableTest, NumberReadsALeadingNumberOrKeepsItsValue )
{
	CVariableNumber value( 4 );
	value.SetString( "2.5 apples" );
	EXPECT_EQ( 2.5, value.GetNumber() );
	// This text has no leading number, so the write is dropped and the 2.5 read before it stays.
	value.SetString( "apples" );
	EXPECT_EQ( 2.5, value.GetNumber() );
	value.SetNumber( 8 );
	EXPECT_EQ( 8, value.GetNumber() );
}

TEST( VariableTest, StringAnswersItsLeadingNumber )
{
	CVariableString value( "3.5kg" );
	EXPECT_EQ( 3.5, value.GetNumber() );
	EXPECT_EQ( "3.5kg", value.GetString() );
	EXPECT_TRUE( value.IsType( CVariable::TYPE_STRING ) );
	EXPECT_FALSE( value.IsType( CVariable::TYPE_NUMBER ) );
	value.SetNumber( 0.25 );
	EXPECT_EQ( "0.25", value.GetString() );
	// Unlike a number variable, a string takes text without a number too, so the earlier 0.25 is
	// gone and the number reads as 0.
	value.SetString( "kg" );
	EXPECT_EQ( 0, value.GetNumber() );
}

TEST( VariableTest, NoneIsEmptyAndIgnoresWrites )
{
	CVariable value;
	value.SetString( "x" );
	value.SetNumber( 3 );
	EXPECT_EQ( "", value.GetString() );
	EXPECT_EQ( 0, value.GetNumber() );
	EXPECT_TRUE( value.IsType( CVariable::TYPE_NONE ) );
}

TEST( ConsoleArgsTest, PopFrontMovesTheOthersForward )
{
	CConsoleArgs args;
	args.AddString( "first" );
	args.AddNumber( 2 );
	args.AddEmpty();
	args.PopFront();
	ASSERT_EQ( 2, args.Count() );
	EXPECT_TRUE( args.IsType( 0, CVariable::TYPE_NUMBER ) );
	EXPECT_EQ( 2, args.GetNumber( 0 ) );
	EXPECT_EQ( CVariable::TYPE_NONE, args.GetType( 1 ) );
}

TEST( ConsoleArgsTest, CopiesAreIndependentOfTheirSource )
{
	CConsoleArgs* source = new CConsoleArgs;
	source->AddString( "Menu" );
	source->AddNumber( 10 );
	source->AddEmpty();
	CConsoleArgs copy( *source );
	// The source goes before the copy is read, so a copy that shared its entries would read freed
	// memory.
	delete source;

	ASSERT_EQ( 3, copy.Count() );
	EXPECT_EQ( "Menu", copy.GetString( 0 ) );
	EXPECT_EQ( 10, copy.GetNumber( 1 ) );
	EXPECT_TRUE( copy.IsType( 2, CVariable::TYPE_NONE ) );

	CConsoleArgs assigned;
	assigned.AddNumber( 1 );
	// The target already holds one entry; assignment must replace it, as appending would give 4
	// entries instead of 3.
	assigned = copy;
	EXPECT_EQ( 3, assigned.Count() );
	EXPECT_EQ( "Menu", assigned.GetString( 0 ) );
}

TEST( ConsoleArgsTest, ReadingBeyondTheListGivesNone )
{
	CConsoleArgs args;
	args.AddNumber( 1 );
	EXPECT_EQ( CVariable::TYPE_NONE, args.GetType( 1 ) );
	EXPECT_EQ( "", args.GetString( -1 ) );
	args.PopFront();
	// The list is already empty at this second call, and the count must stay at 0.
	args.PopFront();
	EXPECT_EQ( 0, args.Count() );
}

} // end of anonymous namespace
} // end of namespace vorn
