/*
 * Checks how an int limited to a range is read from an attribute and from a child element. One
 * table of texts drives both parameterized tests: each wraps the text in a tiny tree, reads the
 * key k into a value that holds 7, then compares the result, the value, the count of bad values
 * and the log. Two plain tests cover an absent key and the bounds of a float range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlvaluerange.h"

namespace vorn {
namespace {

// One text of a key whose values run from -1 to 2, and what reading it
// leaves in a value that held 7.
struct CRangedCase
{
	const char* myText;
	bool myRead;
	int myValue;
};

// The 7 lies outside the range, so a value left alone cannot be taken for one that was read.
// Spaces around a number are accepted, while a trailing letter, an empty text and a number too
// large for an int are refused.
const CRangedCase RANGED_CASES[] =
{
	{ "-1", true, -1 },
	{ "0", true, 0 },
	{ " 2 ", true, 2 },
	{ "-2", false, 7 },
	{ "3", false, 7 },
	{ "99999999999", false, 7 },
	{ "1x", false, 7 },
	{ "", false, 7 },
};

const CValueRange< int > SMALL_RANGE{ -1, 2 };

class XmlValueRange : public ::testing::TestWithParam< CRangedCase > { };

TEST_P( XmlValueRange, AnAttributeOutsideItsRangeIsRefusedAndTheValueStays )
{
	const CRangedCase& c = GetParam();
	CXmlNode* root = test::ParseXmlString( std::string( "<r k=\"" ) + c.myText + "\"/>" );
	ASSERT_NE( nullptr, root );
	CXmlSerializer xml( root, CXmlSerializer::MODE_READ );
	test::CLogCapture log;
	int value = 7;
	EXPECT_EQ( c.myRead, ReadRangedAttribute( xml, root, "k", value, SMALL_RANGE ) );
	EXPECT_EQ( c.myValue, value );
	EXPECT_EQ( c.myRead ? 0 : 1, xml.GetBadValueCount() );
	// The message has to be there exactly when the read is refused: "3" must log it, "2" must not.
	EXPECT_EQ( c.myRead, !log.Contains( std::string( "An xml-text holds k \"" ) + c.myText + "\", which is not a value it takes, the default stands in" ) )
		<< log.Joined();
	ReleaseXmlNode( root );
}

TEST_P( XmlValueRange, AChildValueOutsideItsRangeIsRefusedAndTheValueStays )
{
	const CRangedCase& c = GetParam();
	CXmlNode* root = test::ParseXmlString( std::string( "<r><k>" ) + c.myText + "</k></r>" );
	ASSERT_NE( nullptr, root );
	CXmlSerializer xml( root, CXmlSerializer::MODE_READ );
	test::CLogCapture log;
	int value = 7;
	EXPECT_EQ( c.myRead, ReadRangedChildValue( xml, value, "k", SMALL_RANGE ) );
	EXPECT_EQ( c.myValue, value );
	EXPECT_EQ( c.myRead ? 0 : 1, xml.GetBadValueCount() );
	// Unlike the attribute test, this one asks only whether anything was logged, not for the
	// wording.
	EXPECT_EQ( c.myRead, log.Lines().empty() ) << log.Joined();
	ReleaseXmlNode( root );
}

INSTANTIATE_TEST_SUITE_P( Cases, XmlValueRange, ::testing::ValuesIn( RANGED_CASES ) );

// Both reads return false and keep the 7, as for a refused text, but the count of bad values stays
// 0; that count tells absent from wrong.
TEST( XmlValueRange, AMissingKeyIsNoFault )
{
	CXmlNode* root = test::ParseXmlString( "<r other=\"9\"><other>9</other></r>" );
	ASSERT_NE( nullptr, root );
	CXmlSerializer xml( root, CXmlSerializer::MODE_READ );
	int value = 7;
	EXPECT_FALSE( ReadRangedAttribute( xml, root, "k", value, SMALL_RANGE ) );
	EXPECT_FALSE( ReadRangedChildValue( xml, value, "k", SMALL_RANGE ) );
	EXPECT_EQ( 7, value );
	EXPECT_EQ( 0, xml.GetBadValueCount() );
	ReleaseXmlNode( root );
}

// The bounds of a float range hold; a value just past either does not, nor
// a float that is not a number.
TEST( XmlValueRange, FloatBoundsAreIncluded )
{
	const CValueRange< float > unit{ 0.0f, 1.0f };
	EXPECT_TRUE( unit.Holds( 0.0f ) );
	EXPECT_TRUE( unit.Holds( 1.0f ) );
	EXPECT_FALSE( unit.Holds( -0.001f ) );
	EXPECT_FALSE( unit.Holds( 1.001f ) );
	// A NaN compares false with everything, so a check that only rejects values below or above the
	// bounds would let it in.
	EXPECT_FALSE( unit.Holds( std::nanf( "" ) ) );
}

} // end of anonymous namespace
} // end of namespace vorn
