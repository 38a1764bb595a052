/*
 * Checks the text form of points in both directions, from a single float up to the element that
 * CVertexSerializer writes. A serializer works on the PointList it is constructed with: writing
 * takes the points from that list and reading puts them into it, so the tests look at their own
 * list afterwards.
 */
#include <gtest/gtest.h>

#include "quillo_full/utils/vertexserializer.h"
#include "tests/quillo_full/drawingxml.h"

namespace quillo {
namespace {

using Vec2f = vorn::math::CVector2< float >;

std::string PointText( const PointList& points )
{
	std::string text;
	for( const Vec2f& p : points )
		AppendPointText( text, p );
	return text;
}

TEST(PointText, NumbersAreWrittenAsADefaultStreamWritesThem)
{
	struct Case { float value; const char* text; };
	// Six significant digits are kept: 1234.567 becomes 1234.57, and 1234567 turns to the exponent
	// form 1.23457e+06.
	const Case cases[] = {
		{ 12.5f, "12.5" }, { 40.0f, "40" }, { -0.25f, "-0.25" }, { 1234.567f, "1234.57" },
		{ 1234567.0f, "1.23457e+06" }, { 0.0001f, "0.0001" }, { 0.00001f, "1e-05" }, { 0.0f, "0" },
	};
	for( const Case& c : cases )
	{
		std::string text;
		AppendFloatText( text, c.value );
		EXPECT_EQ( c.text, text ) << c.value;
	}
	EXPECT_EQ( "12.5,40;13,41.25;", PointText( { Vec2f( 12.5f, 40 ), Vec2f( 13, 41.25f ) } ) );
}

TEST(PointText, ReadingSkipsBrokenPiecesAndReadsBadNumbersAsZero)
{
	struct Case { const char* text; PointList points; };
	const Case cases[] = {
		{ "12.5,40;13,41.25;", { Vec2f( 12.5f, 40 ), Vec2f( 13, 41.25f ) } },
		{ "1,2", { Vec2f( 1, 2 ) } },
		{ ";;1,2;;", { Vec2f( 1, 2 ) } },
		// A piece without a comma is skipped; parts beyond two are ignored.
		{ "5;1,2,3;", { Vec2f( 1, 2 ) } },
		// Empty parts are dropped before counting.
		{ ",7;,,8,9;", { Vec2f( 8, 9 ) } },
		{ " 1 , +2 ;\n 3,4x;", { Vec2f( 1, 2 ), Vec2f( 3, 4 ) } },
		{ "abc,2;1e50,nan;inf,-inf;", { Vec2f( 0, 2 ), Vec2f( 0, 0 ), Vec2f( 0, 0 ) } },
		{ "", {} },
	};
	for( const Case& c : cases )
	{
		PointList points;
		ReadPointText( c.text, points );
		EXPECT_EQ( c.points, points ) << c.text;
	}

	// ReadPointText appends: the point already there is neither cleared nor moved. The offset goes
	// onto the point read, 1+112 and 2+84 giving 113,86.
	PointList shifted( 1, Vec2f( 7, 7 ) );
	ReadPointText( "1,2;", shifted, Vec2f( 112, 84 ) );
	EXPECT_EQ( ( PointList{ Vec2f( 7, 7 ), Vec2f( 113, 86 ) } ), shifted );
}

TEST(VertexSerializer, WritesVerticesWithoutRepeatsAndReadsThemBack)
{
	// Only neighbours are compared, and by their text, so the last 1,2 stays because 3,4 stands
	// before it.
	PointList points = { Vec2f( 1, 2 ), Vec2f( 1, 2 ), Vec2f( 1.0000001f, 2 ), Vec2f( 3, 4 ), Vec2f( 1, 2 ) };
	CVertexSerializer writer( points );
	const std::string text = test::WriteObjectText( writer, "UncompressedPoints" );
	// 1.0000001 prints as 1, the same text as the point before it.
	EXPECT_EQ( "<UncompressedPoints><Vertices>1,2;3,4;1,2;</Vertices></UncompressedPoints>", text );

	// Unlike ReadPointText, the serializer replaces what the list held, so 9,9 must be gone.
	PointList read = { Vec2f( 9, 9 ) };
	CVertexSerializer reader( read );
	test::ReadObjectText( text, reader );
	EXPECT_EQ( ( PointList{ Vec2f( 1, 2 ), Vec2f( 3, 4 ), Vec2f( 1, 2 ) } ), read );

	PointList none;
	CVertexSerializer empty( none );
	EXPECT_EQ( "<UncompressedPoints><Vertices></Vertices></UncompressedPoints>", test::WriteObjectText( empty, "UncompressedPoints" ) );
}

} // end of anonymous namespace
} // end of namespace quillo
