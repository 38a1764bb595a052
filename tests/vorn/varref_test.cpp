/*
 * Checks the references that tie a name to a variable and carry its value to and from text. The
 * usual path binds a local variable by address, hands a text to SetFromString, then looks at both
 * the variable and ToString. The read-only kinds must ignore the text, and the empty kind keeps a
 * text of its own with no variable behind it.
 */
#include "vorn/varref.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace vorn {
namespace {

struct SetCase
{
	const char* text;
	int expected;
};

class VarRefIntTest : public ::testing::TestWithParam< SetCase > { };

TEST_P( VarRefIntTest, ReadsTheLeadingIntOrKeepsTheValue )
{
	int value = 5;
	CVarRef< int > reference( "value", &value );
	reference.SetFromString( GetParam().text );
	EXPECT_EQ( GetParam().expected, value );
	EXPECT_EQ( std::to_string( GetParam().expected ), reference.ToString() );
}

// Leading spaces are skipped and reading stops at the first character that is no digit, so "12abc"
// gives 12. A text with no number at its start, or with one too large for an int, keeps the 5.
INSTANTIATE_TEST_SUITE_P( Texts, VarRefIntTest, ::testing::Values(
	SetCase{ "abc", 5 },
	SetCase{ "12abc", 12 },
	SetCase{ " 7", 7 },
	SetCase{ "-3", -3 },
	SetCase{ "", 5 },
	SetCase{ "99999999999", 5 } ) );

TEST( VarRefTest, BoolAcceptsOnlyZeroAndOne )
{
	bool flag = false;
	CVarRef< bool > reference( "flag", &flag );
	reference.SetFromString( "1" );
	EXPECT_TRUE( flag );
	EXPECT_EQ( "1", reference.ToString() );
	reference.SetFromString( "true" );
	EXPECT_TRUE( flag );
	reference.SetFromString( "2" );
	EXPECT_TRUE( flag );
	reference.SetFromString( "0" );
	EXPECT_FALSE( flag );
	EXPECT_EQ( "0", reference.ToString() );
}

TEST( VarRefTest, StringTakesTheWholeText )
{
	std::string text = "old";
	CVarRef< std::string > reference( "text", &text );
	// The inner and the trailing space must both survive, which reading word by word would lose.
	reference.SetFromString( "two words " );
	EXPECT_EQ( "two words ", text );
	EXPECT_EQ( "two words ", reference.ToString() );
}

TEST( VarRefTest, NumbersPrintInTheShortestFormThatReadsBackTheSame )
{
	float value = 0;
	CVarRef< float > reference( "value", &value );
	reference.SetFromString( "2.5e1" );
	EXPECT_EQ( 25.0f, value );

	struct Case { float value; const char* text; };
	// The float sum of 0.1 and 0.2 is the very float nearest to 0.3, so one digit is enough for
	// it. The row also covers negative zero and both ends of the float's magnitude.
	for( const Case& c : { Case{ 0.1f, "0.1" }, Case{ 1234567.0f, "1234567" }, Case{ 0.12345679f, "0.12345679" },
		Case{ 0.1f + 0.2f, "0.3" }, Case{ 1.0f / 3.0f, "0.33333334" }, Case{ -7.6543212f, "-7.654321" },
		Case{ 1e20f, "1e+20" }, Case{ 1e-5f, "1e-05" }, Case{ 3.4028235e38f, "3.4028235e+38" }, Case{ 1e-45f, "1e-45" },
		Case{ -0.0f, "-0" }, Case{ 16777216.0f, "16777216" } } )
	{
		value = c.value;
		EXPECT_EQ( c.text, reference.ToString() );
		// No row holds 1, so a read that left this value alone would fail the comparison.
		float read = 1;
		CVarRef< float > back( "back", &read );
		back.SetFromString( reference.ToString() );
		// The bytes are compared because -0.0f equals 0.0f, and a lost sign would go unnoticed
		// with ==.
		EXPECT_EQ( 0, std::memcmp( &c.value, &read, sizeof read ) ) << c.text;
	}

	// Every float of a spread of bit patterns reads back bit for bit.
	for( unsigned int bits = 0x00000001u; bits < 0x7f800000u; bits += 0x00012345u )
	{
		// The reference reads the variable at each ToString call, so changing its bits here is
		// enough. The loop ends below the pattern of infinity, which keeps every value finite and
		// positive.
		std::memcpy( &value, &bits, sizeof value );
		float read = 0;
		CVarRef< float > back( "back", &read );
		back.SetFromString( reference.ToString() );
		ASSERT_EQ( value, read ) << reference.ToString();
	}

	double number = 0.1;
	CVarRef< double > doubles( "number", &number );
	EXPECT_EQ( "0.1", doubles.ToString() );
	number = 1.0 / 3.0;
	// A double needs sixteen digits for a third, where the float above needs eight.
	EXPECT_EQ( "0.3333333333333333", doubles.ToString() );
}

TEST( VarRefTest, ConstReferenceIsReadOnly )
{
	const int value = 3;
	CVarRefConst< int > reference( "value", &value );
	reference.SetFromString( "9" );
	EXPECT_EQ( 3, value );
	EXPECT_EQ( "3", reference.ToString() );
	EXPECT_TRUE( reference.IsReadOnly() );
	EXPECT_EQ( "value", reference.GetName() );
	EXPECT_EQ( "int", reference.GetTypeName() );
}

struct Opaque
{
	int member;
};

TEST( VarRefTest, DummyPrintsNothingAndIgnoresText )
{
	Opaque value{ 4 };
	CVarRefDummy< Opaque > reference( "opaque", &value );
	reference.SetFromString( "8" );
	EXPECT_EQ( 4, value.member );
	EXPECT_EQ( "", reference.ToString() );
	EXPECT_TRUE( reference.IsReadOnly() );
}

TEST( VarRefTest, EmptyReferenceHoldsItsOwnText )
{
	CVarRefEmpty< std::string > reference( "Free" );
	EXPECT_EQ( "", reference.ToString() );
	EXPECT_FALSE( reference.IsReadOnly() );
	reference.SetFromString( " spaced out " );
	EXPECT_EQ( " spaced out ", reference.ToString() );
	EXPECT_EQ( "Free", reference.GetName() );
}

// Declared but not defined in this file, so the reference has to work with a pointer to an
// incomplete type.
struct Node;

TEST( VarRefTest, PointerPrintsItsAddressAndReadsNothing )
{
	// The address is made up; the test only compares and prints it and must not follow it.
	Node* pointer = reinterpret_cast< Node* >( 0x1234 );
	CVarRef< Node* > reference( "node", &pointer );
	reference.SetFromString( "0" );
	EXPECT_EQ( reinterpret_cast< Node* >( 0x1234 ), pointer );
	EXPECT_EQ( "0x1234", reference.ToString() );
}

} // end of anonymous namespace
} // end of namespace vorn
