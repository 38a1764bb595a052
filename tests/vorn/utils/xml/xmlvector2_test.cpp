// A 2-D vector as the attributes "x" and "y" of its element.

#include <gtest/gtest.h>

#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlvector2.h"

namespace vorn {
namespace {

TEST( XmlVector2, WritesBothAttributesInTheShortestExactForm )
{
	CXmlNode* node = CXmlNode::Create();
	node->SetName( "ropeExtents" );
	ValueToXml( node, math::CVector2< float >( 1.0f, 1.0f / 3.0f ) );
	// A whole number prints without a fraction, and the third takes eight digits, the fewest that
	// read back as the same float.
	EXPECT_EQ( "ropeExtents[x=1 y=0.33333334]", test::DescribeXmlTree( node ) );
	ReleaseXmlNode( node );
}

TEST( XmlVector2, ReadingKeepsWhatTheElementLacks )
{
	struct Case
	{
		const char* text;
		float x;
		float y;
	};
	// Each read starts from (7, 9), so a 7 or 9 in an expected pair marks a coordinate that was
	// kept. The text "wide" is no number and leaves x at 7, yet y is still read as 1000.
	const Case cases[] = {
		{ "<v x=\"2.5\" y=\"-3\"/>", 2.5f, -3.0f },
		{ "<v x=\"4\"/>", 4.0f, 9.0f },
		{ "<v y=\"0.2\"/>", 7.0f, 0.2f },
		{ "<v x=\"wide\" y=\"1e3\"/>", 7.0f, 1000.0f },
		{ "<v/>", 7.0f, 9.0f },
	};
	for( const Case& c : cases )
	{
		CXmlNode* node = test::ParseXmlString( c.text );
		math::CVector2< float > value( 7.0f, 9.0f );
		XmlToValue( node, value );
		ReleaseXmlNode( node );
		EXPECT_FLOAT_EQ( c.x, value.x ) << c.text;
		EXPECT_FLOAT_EQ( c.y, value.y ) << c.text;
	}
	math::CVector2< float > untouched( 1.0f, 2.0f );
	// A null node is accepted and changes neither coordinate.
	XmlToValue( nullptr, untouched );
	EXPECT_EQ( math::CVector2< float >( 1.0f, 2.0f ), untouched );
}

} // end of anonymous namespace
} // end of namespace vorn
