/*
 * Tests the helpers that move rectangles and points between plain structs and the attributes of an
 * XML node. A serializer opened on the node in write or read mode stands between the two, and the
 * helpers fit any struct with the right field names, whether int or float.
 */
#include "vorn/utils/containers/anycontainer/anycontainerxml.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

struct Rect
{
	int x, y, w, h;
};

struct PointF
{
	float x, y;
};

class AnyContainerXmlTest : public ::testing::Test
{
protected:
	AnyContainerXmlTest() : myNode( CXmlNode::Create() ) { myNode->SetName( "Area" ); }
	// The node comes from CXmlNode::Create and is given back here, after the serializers local to
	// each test have gone.
	~AnyContainerXmlTest() override { ReleaseXmlNode( myNode ); }

	CXmlNode* myNode;
};

TEST_F( AnyContainerXmlTest, RectIsWrittenAsIntAttributesAndReadBack )
{
	CXmlSerializer writer( myNode, CXmlSerializer::MODE_WRITE );
	XmlWriteRect( &writer, Rect{ 10, -20, 300, 40 } );
	// A typed read succeeds, so the attribute holds an int and not its text.
	ASSERT_NE( nullptr, myNode->GetAttribute( "w" ).Get< int >() );
	EXPECT_EQ( "300", myNode->GetAttribute( "w" ).ToString() );

	CXmlSerializer reader( myNode, CXmlSerializer::MODE_READ );
	Rect read{ 0, 0, 0, 0 };
	XmlReadRect( &reader, read );
	EXPECT_EQ( 10, read.x );
	EXPECT_EQ( -20, read.y );
	EXPECT_EQ( 300, read.w );
	EXPECT_EQ( 40, read.h );
}

TEST_F( AnyContainerXmlTest, ExistingAttributesKeepTheirValue )
{
	myNode->AddAttribute( "x", CAnyContainer( 5 ) );
	CXmlSerializer writer( myNode, CXmlSerializer::MODE_WRITE );
	XmlWritePoint( &writer, Rect{ 1, 2, 3, 4 } );
	// Writing does not overwrite: x was already present and keeps 5, while the absent y is added
	// as 2.
	EXPECT_EQ( "5", myNode->GetAttribute( "x" ).ToString() );
	EXPECT_EQ( "2", myNode->GetAttribute( "y" ).ToString() );
}

TEST_F( AnyContainerXmlTest, MissingAttributesLeaveTheirFieldsAlone )
{
	// As the parser stores them: text.
	myNode->AddAttribute( "y", CAnyContainer( "  7" ) );
	myNode->AddAttribute( "h", CAnyContainer( "12" ) );
	CXmlSerializer reader( myNode, CXmlSerializer::MODE_READ );
	// Four distinct starting values show which fields were touched: only y and h have attributes,
	// so x stays 1 and w stays 3.
	Rect rect{ 1, 2, 3, 4 };
	XmlReadRect( &reader, rect );
	EXPECT_EQ( 1, rect.x );
	EXPECT_EQ( 7, rect.y );
	EXPECT_EQ( 3, rect.w );
	EXPECT_EQ( 12, rect.h );
}

TEST_F( AnyContainerXmlTest, FloatPointsKeepTheirFractions )
{
	myNode->AddAttribute( "x", CAnyContainer( "2.5" ) );
	CXmlSerializer reader( myNode, CXmlSerializer::MODE_READ );
	PointF point{ 0, 9 };
	XmlReadPoint( &reader, point );
	EXPECT_EQ( 2.5f, point.x );
	// There is no y attribute, so the starting 9 remains.
	EXPECT_EQ( 9.0f, point.y );
}

TEST( AnyContainerXmlNoSerializerTest, NothingHappensWithoutASerializer )
{
	Rect rect{ 1, 2, 3, 4 };
	XmlReadRect( nullptr, rect );
	XmlWriteRect( nullptr, rect );
	XmlReadPoint( nullptr, rect );
	XmlWritePoint( nullptr, rect );
	EXPECT_EQ( 1, rect.x );
	EXPECT_EQ( 4, rect.h );
}

} // end of anonymous namespace
} // end of namespace vorn
