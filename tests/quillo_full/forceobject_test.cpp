/*
 * Checks the force arrow of a level: the picture chosen for its length, the area that takes a
 * click, its rotation, and its XML form. Position is the arrow's tail and direction the vector
 * from tail to tip, both in level units; the tests set these two and read every result from them.
 */
#include "quillo_full/forceobject.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "quillo_full/physicstask.h"
#include "tests/quillo_full/leveltestutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using namespace test;

TEST(ForceObjectTest, TheArrowPictureFollowsTheLength)
{
	// The ends are clamped: lengths up to 3 take the first picture, 7 and above the tenth. NaN
	// fails every comparison, yet must still give an existing picture number.
	struct
	{
		float length;
		const char* file;
	} rows[] = {
		{ 0.0f, "data/gfx/forcearrow_01.xml" },
		{ 3.0f, "data/gfx/forcearrow_01.xml" },
		{ 3.175f, "data/gfx/forcearrow_02.xml" },
		{ 3.5f, "data/gfx/forcearrow_02.xml" },
		{ 5.0f, "data/gfx/forcearrow_05.xml" },
		{ 6.9f, "data/gfx/forcearrow_09.xml" },
		{ 7.0f, "data/gfx/forcearrow_10.xml" },
		{ 100.0f, "data/gfx/forcearrow_10.xml" },
		{ std::numeric_limits< float >::quiet_NaN(), "data/gfx/forcearrow_10.xml" },
	};
	for( const auto& row : rows )
		EXPECT_EQ( row.file, CForceObject::GetArrowSpriteFile( row.length ) ) << row.length;
}

TEST(ForceObjectTest, TheHitAreaIsTheArrowByOneUnitAcross)
{
	SetGlobalEditorMode( false );
	CForceObject force;
	force.SetPosition( CFloatPoint( 2.0f, 1.0f ) );
	force.SetDirection( CFloatPoint( 4.0f, 0.0f ) );
	// The arrow runs from (2, 1) to (6, 1), half a unit wide on each side. The area includes its
	// near edges and excludes the far ones: x from 2 up to but not 6, y from 0.5 up to but not
	// 1.5.
	struct
	{
		CFloatPoint point;
		bool hit;
	} rows[] = {
		{ CFloatPoint( 2.0f, 1.0f ), true },    // the tail
		{ CFloatPoint( 6.0f, 1.0f ), false },   // the tip
		{ CFloatPoint( 5.9f, 1.0f ), true },
		{ CFloatPoint( 3.0f, 0.5f ), true },    // half a unit to one side
		{ CFloatPoint( 3.0f, 1.5f ), false },   // and to the other
		{ CFloatPoint( 1.9f, 1.0f ), false },
	};
	for( const auto& row : rows )
		EXPECT_EQ( row.hit, force.HitTest( row.point ) ) << row.point.x << ", " << row.point.y;

	// Turned up the screen (the default direction) the area turns with it.
	force.SetDirection( CFloatPoint( 0.0f, -5.0f ) );
	// The arrow now runs from y = 1 to y = -4, so this point is 4.9 units along it. The point (4,
	// 1) below lay on the old arrow and must now miss.
	EXPECT_TRUE( force.HitTest( CFloatPoint( 2.0f, -3.9f ) ) );
	EXPECT_FALSE( force.HitTest( CFloatPoint( 4.0f, 1.0f ) ) );
	// Hit testing works from position and direction alone, without loading a picture.
	EXPECT_FALSE( force.GetSprite().IsValid() );
}

TEST(ForceObjectTest, AQuarterTurnAboutItsTailTurnsOnlyTheDirection)
{
	CForceObject force;
	EXPECT_FLOAT_EQ( -5.0f, force.GetDirection().y );
	force.SetPosition( CFloatPoint( 1.0f, 2.0f ) );
	// A quarter turn takes (0, -5) to (5, 0). The checks allow a small tolerance for the rounded
	// pi and the float sine and cosine.
	force.RotateAround( 0.5f * 3.14159265f, CFloatPoint( 1.0f, 2.0f ) );
	EXPECT_NEAR( 1.0f, force.GetPosition().x, 1e-5f );
	EXPECT_NEAR( 2.0f, force.GetPosition().y, 1e-5f );
	EXPECT_NEAR( 5.0f, force.GetDirection().x, 1e-5f );
	EXPECT_NEAR( 0.0f, force.GetDirection().y, 1e-5f );

	// About another point the tail moves along a circle.
	force.RotateAround( 3.14159265f, CFloatPoint( 0.0f, 2.0f ) );
	// Half a turn about (0, 2) carries the tail from (1, 2) to (-1, 2) and reverses the direction
	// from (5, 0) to (-5, 0).
	EXPECT_NEAR( -1.0f, force.GetPosition().x, 1e-5f );
	EXPECT_NEAR( -5.0f, force.GetDirection().x, 1e-5f );
}

TEST(ForceObjectTest, ItsElementKeepsPositionAndDirection)
{
	CForceObject force;
	force.SetPosition( CFloatPoint( 1.5f, -2.0f ) );
	force.SetDirection( CFloatPoint( 3.0f, 4.0f ) );
	CXmlTree tree( vorn::ObjectToXmlNode( force, "ForceObject" ) );
	EXPECT_EQ( "ForceObject{ForcePosition[x=1.5 y=-2],ForceDirection[x=3 y=4]}", vorn::test::DescribeXmlTree( tree.get() ) );

	CForceObject read;
	vorn::XmlNodeToObject( tree.get(), read );
	EXPECT_FLOAT_EQ( 1.5f, read.GetPosition().x );
	EXPECT_FLOAT_EQ( 4.0f, read.GetDirection().y );

	// A missing child keeps the value.
	CXmlTree partial = ParseXml( "<ForceObject><ForcePosition x=\"7\" y=\"8\"/></ForceObject>" );
	// Read into the object filled above, so the direction (3, 4) left from that first read shows
	// that the absent element changed nothing.
	vorn::XmlNodeToObject( partial.get(), read );
	EXPECT_FLOAT_EQ( 7.0f, read.GetPosition().x );
	EXPECT_FLOAT_EQ( 3.0f, read.GetDirection().x );
	EXPECT_FLOAT_EQ( 40.0f, CForceObject::ScaleToPixels( CFloatPoint( 1.0f, 0.0f ) ).x );
}

} // namespace
} // namespace quillo
