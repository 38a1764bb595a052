/*
 * Checks the strokes of a drawing, singly and in collections: the XML they are written to and read
 * from, the edits that move, scale, turn, copy or jitter them, and the eraser. A drawing holds an
 * outline (GetPoints) and a list of dense points, the stamps, and many tests fill the second by
 * hand so that results can be worked out on paper. Strokes come from small helpers that return raw
 * pointers, which a test either wraps in a unique_ptr or hands to a collection. Reading tests go
 * from text to object and compare fields; log lines are caught while an object is read or added.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "quillo_full/quillodrawingdata.h"
#include "tests/quillo_full/drawingxml.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"

namespace quillo {
namespace {

using vorn::test::CLogCapture;

// These texts are compared whole with the logged lines, so they must match what the logger
// receives letter for letter, spelling included.
const char* const OLD_FORMAT_LINE = "Old .xml file format in use, the newer one is faster and takes much less diskspace!";
const char* const CORRUPTED_LINE = "Level structure corrupted contains #ind elements";
const char* const SKIPPING_LINE = "Skipping this drawing for safty";

// Counts the captured lines equal to the text. A line that merely contains it does not count,
// unlike the prefix search in the brush file test.
int CountLines( const CLogCapture& log, const std::string& text )
{
	const std::vector< std::string > lines = log.Texts();
	return static_cast< int >( std::count( lines.begin(), lines.end(), text ) );
}

// The element of the drawing, found by name among the written children.
std::string WrittenChild( const CQuilloDrawingData& drawing, const std::string& name )
{
	// The node tree belongs to this function and is released below. If no child has the name, the
	// result is an empty string; if several have it, the last one wins.
	vorn::CXmlNode* node = vorn::ObjectToXmlNode( drawing, "DrawData" );
	std::string text;
	for( int i = 0; i < node->GetChildCount(); ++i )
		if( node->GetChild( i )->GetName() == name )
			text = vorn::test::DescribeXmlTree( node->GetChild( i ) );
	// The description was copied into a string of its own, so the tree can go before the text is
	// returned.
	vorn::ReleaseXmlNode( node );
	return text;
}

// Reads into a freshly constructed drawing, so whatever the text leaves out shows the default
// value. The caller owns the result.
CQuilloDrawingData* ReadDrawing( const std::string& text )
{
	CQuilloDrawingData* drawing = new CQuilloDrawingData;
	test::ReadObjectText( text, *drawing );
	return drawing;
}

// The centre is passed separately and not worked out from the points: without the argument it is
// (0, 0) wherever the stroke lies. The caller owns the result.
CQuilloDrawingData* Stroke( const PointList& points, const Vec2i& centre = Vec2i( 0, 0 ) )
{
	return new CQuilloDrawingData( points, Color( 10, 20, 30, 255 ), centre );
}

//-----------------------------------------------------------------------------
// The DrawData text

TEST(DrawData, WritesTheCurrentVersionWithEveryPart)
{
	// Red 0x12, green 0x34 and blue 0x56 are 18, 52 and 86 in decimal. The _hex attribute holds
	// the same bytes in the order blue, green, red, alpha, which gives 563412FF.
	PointList points = { Vec2f( 12.5f, 40 ), Vec2f( 13, 41.25f ) };
	CQuilloDrawingData drawing( points, Color( 0x12, 0x34, 0x56, 0xFF ), Vec2i( 20, -3 ) );
	drawing.GetDensePoints() = { Vec2f( 1, 2 ) };
	drawing.SetErasable( false );
	vorn::CXmlNode* node = vorn::ObjectToXmlNode( drawing, "DrawData" );
	EXPECT_EQ( "DrawData[is_erasable=0 version=1.3.1]{"
		"Color[_hex=563412FF a=255 b=86 g=52 r=18],"
		"BrushFile'data/gfx/quillo_brush.xml',"
		"CenterPoint[x=20 y=-3],"
		"Points{DrawData'12.5,40;13,41.25;'},"
		"UncompressedPoints{Vertices'1,2;'}}", vorn::test::DescribeXmlTree( node ) );
	vorn::ReleaseXmlNode( node );
}

// The distance is measured from the last point written, not from the last one looked at. In the
// second case 5.9 is 0.9 from 5 and goes, 6 is exactly 1 away and stays, 6.5 is 0.5 from 6 and
// goes, and 7.1 is 1.1 from 6 and stays.
TEST(DrawData, PointsCloserThanOnePixelToTheLastWrittenAreLeftOut)
{
	struct Case { PointList points; const char* written; };
	const Case cases[] = {
		// The last point written starts as the origin.
		{ { Vec2f( 0.5f, 0.5f ), Vec2f( 5, 5 ) }, "5,5;" },
		{ { Vec2f( 5, 5 ), Vec2f( 5.9f, 5 ), Vec2f( 6, 5 ), Vec2f( 6.5f, 5 ), Vec2f( 7.1f, 5 ) }, "5,5;6,5;7.1,5;" },
		{ { Vec2f( 1234.567f, -2 ) }, "1234.57,-2;" },
		{ {}, "" },
	};
	for( const Case& c : cases )
	{
		CQuilloDrawingData drawing( c.points, Color( 0, 0, 0, 255 ), Vec2i( 0, 0 ) );
		// An outline without points still writes its DrawData element, but with no text, so the
		// expected description then has no quotes either.
		const std::string expected = std::string( "Points{DrawData" ) + ( *c.written ? std::string( "'" ) + c.written + "'" : "" ) + "}";
		EXPECT_EQ( expected, WrittenChild( drawing, "Points" ) ) << c.written;
	}
}

TEST(DrawData, WriteReadWriteGivesTheSameText)
{
	// The third point lies 0.233 to the right of the second and is lost on writing. The tiny 7e-5
	// checks that a number written with an exponent can be read back.
	PointList points = { Vec2f( 100.25f, 200 ), Vec2f( 1234.567f, 300.5f ), Vec2f( 1234.8f, 300.5f ), Vec2f( -20, 7e-5f ) };
	CQuilloDrawingData drawing( points, Color( 255, 1, 128, 17 ), Vec2i( 640, 480 ) );
	drawing.GetDensePoints() = { Vec2f( 3, 4 ), Vec2f( 3, 4 ), Vec2f( 5.123456f, 6 ) };
	drawing.SetBrushFile( "data/gfx/dashed_brush.xml" );
	const std::string first = test::WriteObjectText( drawing, "DrawingData" );

	std::unique_ptr< CQuilloDrawingData > read( ReadDrawing( first ) );
	// The first write has already rounded the numbers and thinned the points, so a second pass
	// finds nothing more to drop: 1234.567 became 1234.57, which is written as 1234.57 again.
	EXPECT_EQ( first, test::WriteObjectText( *read, "DrawingData" ) );
	// What comes back: six significant digits, without the point within a
	// pixel of the one before it and without the repeated dense point.
	EXPECT_EQ( ( PointList{ Vec2f( 100.25f, 200 ), Vec2f( 1234.57f, 300.5f ), Vec2f( -20, 7e-5f ) } ), read->GetPoints() );
	EXPECT_EQ( ( PointList{ Vec2f( 3, 4 ), Vec2f( 5.12346f, 6 ) } ), read->GetDensePoints() );
	EXPECT_EQ( Color( 255, 1, 128, 17 ), read->GetColor() );
	EXPECT_EQ( Vec2i( 640, 480 ), read->GetCenter() );
	EXPECT_EQ( "data/gfx/dashed_brush.xml", read->GetBrushFile() );
	EXPECT_FALSE( read->GetBrush().IsEmpty() ) << "the brush is read along with the drawing";
}

// Versions compare as text: "1.10.0" sorts before "1.2.0" and so reads no
// brush file, but it is not older than "1.1.0" either.
TEST(DrawData, OlderVersionsReadWhatTheyHad)
{
	// Here offset means that the version is old enough to have its coordinates shifted, and
	// brushFile that the BrushFile element is honoured. As text, "1.10.0" is above "1.1.0" because
	// '0' sorts after '.', and below "1.2.0" because '1' sorts before '2'.
	struct Case { const char* version; bool offset; bool brushFile; };
	const Case cases[] = {
		{ nullptr, true, false },
		{ "1.0.9", true, false },
		{ "1.1.0", false, false },
		{ "1.10.0", false, false },
		{ "1.2.0", false, true },
		{ "1.3.1", false, true },
	};
	for( const Case& c : cases )
	{
		const std::string version = c.version ? std::string( " version=\"" ) + c.version + "\"" : "";
		std::unique_ptr< CQuilloDrawingData > drawing( ReadDrawing(
			"<DrawData" + version + "><BrushFile>data/gfx/dashed_brush.xml</BrushFile><CenterPoint x=\"10\" y=\"20\"/>"
			"<Points><DrawData>1,2;3.5,4;</DrawData></Points>"
			"<UncompressedPoints><Vertices>7,8;</Vertices></UncompressedPoints></DrawData>" ) );
		const std::string label = c.version ? c.version : "(none)";
		// Points and centre of the oldest versions move by the same amount, so a stroke keeps its
		// place relative to its centre: centre (10, 20) becomes (122, 104) and point (1, 2)
		// becomes (113, 86).
		const Vec2f shift = c.offset ? Vec2f( 112, 84 ) : Vec2f( 0, 0 );
		EXPECT_EQ( Vec2i( 10, 20 ) + Vec2i( static_cast< int >( shift.x ), static_cast< int >( shift.y ) ), drawing->GetCenter() ) << label;
		EXPECT_EQ( ( PointList{ Vec2f( 1, 2 ) + shift, Vec2f( 3.5f, 4 ) + shift } ), drawing->GetPoints() ) << label;
		// Where the shift applies, the stored dense points are not taken over at all, so the list
		// stays empty although the text has one.
		EXPECT_EQ( c.offset ? PointList() : PointList{ Vec2f( 7, 8 ) }, drawing->GetDensePoints() ) << label;
		EXPECT_EQ( c.brushFile ? "data/gfx/dashed_brush.xml" : "data/gfx/quillo_brush.xml", drawing->GetBrushFile() ) << label;
	}
}

// Levels are shared online: a drawing may name only a brush file of the data
// folder.
TEST(DrawData, BrushFilesOutsideTheDataFolderFallBackToTheDefault)
{
	struct Case { const char* named; const char* kept; bool logged; };
	// Backslashes are turned into slashes before the name is kept. An empty name is kept as it is
	// and logs nothing. An absolute path, a ".." step, a missing file and a folder each give the
	// default brush; a ".." is refused even where the path leads back into the data folder.
	const Case cases[] = {
		{ "data/gfx/dashed_brush.xml", "data/gfx/dashed_brush.xml", false },
		{ "data\\gfx\\dashed_brush.xml", "data/gfx/dashed_brush.xml", false },
		{ "", "", false },
		{ "/etc/hostname", "data/gfx/quillo_brush.xml", true },
		{ "data/../CMakeLists.txt", "data/gfx/quillo_brush.xml", true },
		{ "../data/gfx/dashed_brush.xml", "data/gfx/quillo_brush.xml", true },
		{ "data/gfx/no_such_brush.xml", "data/gfx/quillo_brush.xml", true },
		{ "data/gfx", "data/gfx/quillo_brush.xml", true },
	};
	for( const Case& c : cases )
	{
		// A new capture for each case, so the count below holds only the lines of this one read.
		CLogCapture log;
		std::unique_ptr< CQuilloDrawingData > drawing( ReadDrawing(
			std::string( "<DrawData version=\"1.3.1\"><BrushFile>" ) + c.named + "</BrushFile></DrawData>" ) );
		EXPECT_EQ( c.kept, drawing->GetBrushFile() ) << c.named;
		// Only the start of the line is matched, so the rest of the message may change without
		// touching this test; a refused name must log exactly once.
		int named = 0;
		for( const std::string& line : log.Texts() )
			if( line.find( "CQuilloDrawingData::Serialize - " ) == 0 )
				++named;
		EXPECT_EQ( c.logged ? 1 : 0, named ) << c.named;
	}
}

TEST(DrawData, OldestPointElementsLogOncePerPoint)
{
	CLogCapture log;
	// P elements and DrawData text may be mixed, and the points keep the order of the elements;
	// Other is passed over. With no version the shift of (112, 84) applies, so (5.5, 6) arrives as
	// (117.5, 90). Only the two P elements log the warning.
	std::unique_ptr< CQuilloDrawingData > drawing( ReadDrawing(
		"<DrawData><Points><P x=\"1\" y=\"2\"/><DrawData>3,4;</DrawData><P x=\"5.5\" y=\"6\"/><Other/></Points></DrawData>" ) );
	EXPECT_EQ( ( PointList{ Vec2f( 113, 86 ), Vec2f( 115, 88 ), Vec2f( 117.5f, 90 ) } ), drawing->GetPoints() );
	EXPECT_EQ( 2, CountLines( log, OLD_FORMAT_LINE ) );
	EXPECT_EQ( vorn::CLog::LINE_WARNING, log.TypeOf( OLD_FORMAT_LINE ) );
}

// The colour is read from the single channel attributes, and _hex is ignored. A channel that is
// absent keeps the value the drawing had, so g alone changes the default (0, 0, 0, 255) to (0, 99,
// 0, 255).
TEST(DrawData, ColourWithOnlyTheHexFormStaysAsItWas)
{
	std::unique_ptr< CQuilloDrawingData > drawing( ReadDrawing( "<DrawData version=\"1.3.1\"><Color _hex=\"563412FF\"/></DrawData>" ) );
	EXPECT_EQ( Color( 0, 0, 0, 255 ), drawing->GetColor() );
	std::unique_ptr< CQuilloDrawingData > partly( ReadDrawing( "<DrawData version=\"1.3.1\"><Color g=\"99\"/></DrawData>" ) );
	EXPECT_EQ( Color( 0, 99, 0, 255 ), partly->GetColor() );
}

TEST(DrawData, AnEmptyPointsElementEmptiesTheOutline)
{
	std::unique_ptr< CQuilloDrawingData > drawing( Stroke( { Vec2f( 1, 1 ), Vec2f( 9, 9 ) } ) );
	test::ReadObjectText( "<DrawData version=\"1.3.1\"><Points/></DrawData>", *drawing );
	EXPECT_TRUE( drawing->IsEmpty() );
	// The box of a drawing without points is inside out, its min above its max. Code that takes a
	// width from it would get a negative number, so IsEmpty should be asked first.
	EXPECT_EQ( Vec2f( 1000000, 1000000 ), drawing->GetBoundingBox().min );
	EXPECT_EQ( Vec2f( -1000000, -1000000 ), drawing->GetBoundingBox().max );
}

// The placement is no part of the text, and even an element without children clears it: a drawing
// that is read again does not keep the placement it had before.
TEST(DrawData, ReadingDropsThePlacement)
{
	std::unique_ptr< CQuilloDrawingData > drawing( Stroke( { Vec2f( 1, 1 ) } ) );
	drawing->SetPlacement( CDrawingPlacement() );
	test::ReadObjectText( "<DrawData version=\"1.3.1\"/>", *drawing );
	EXPECT_EQ( nullptr, drawing->GetPlacement() );
}

//-----------------------------------------------------------------------------
// Collections

TEST(DrawingCollection, WritesMoveByAndEveryMemberWithPoints)
{
	CQuilloDrawingDataCollection collection;
	collection.SetMoveByOffset( Vec2i( 3, -4 ) );
	// Members are pushed as raw pointers and the test never deletes them. Pushing straight into
	// the list also lets the empty member in, which AddDrawing would leave out.
	collection.GetDrawings().push_back( Stroke( { Vec2f( 10, 10 ) } ) );
	collection.GetDrawings().push_back( new CQuilloDrawingData );
	collection.GetDrawings().push_back( Stroke( { Vec2f( 20, 20 ) } ) );
	const std::string text = test::WriteObjectText( collection, "BackgroundDrawingData" );
	vorn::CXmlNode* tree = vorn::test::ParseXmlString( text );
	ASSERT_EQ( 3, tree->GetChildCount() ) << "MoveBy and two members; the empty one is left out";
	EXPECT_EQ( "MoveBy[x=3 y=-4]", vorn::test::DescribeXmlTree( tree->GetChild( 0 ) ) );
	vorn::ReleaseXmlNode( tree );

	CQuilloDrawingDataCollection read;
	// A member put in beforehand shows that reading replaces the list and does not append to it;
	// otherwise three members would be found.
	read.GetDrawings().push_back( Stroke( { Vec2f( 99, 99 ) } ) );
	test::ReadObjectText( text, read );
	ASSERT_EQ( 2u, read.GetDrawings().size() ) << "the member held before is replaced";
	EXPECT_EQ( Vec2i( 3, -4 ), read.GetMoveByOffset() );
	EXPECT_EQ( ( PointList{ Vec2f( 20, 20 ) } ), read.GetDrawings()[ 1 ]->GetPoints() );
	EXPECT_EQ( text, test::WriteObjectText( read, "BackgroundDrawingData" ) );
}

// Reading and writing treat empty members differently: the writer leaves them out, while the
// reader keeps one for each DrawData element. The unknown X is skipped, and as the text has no
// MoveBy, the old (5, 5) goes back to (0, 0).
TEST(DrawingCollection, ReadingKeepsEmptyMembersAndResetsMoveBy)
{
	CQuilloDrawingDataCollection collection;
	collection.SetMoveByOffset( Vec2i( 5, 5 ) );
	test::ReadObjectText( "<C><DrawData version=\"1.3.1\"/><X/><DrawData version=\"1.3.1\"><Points><DrawData>1,1;</DrawData></Points></DrawData></C>", collection );
	ASSERT_EQ( 2u, collection.GetDrawings().size() );
	EXPECT_TRUE( collection.GetDrawings()[ 0 ]->IsEmpty() );
	EXPECT_EQ( Vec2i( 0, 0 ), collection.GetMoveByOffset() );
}

// Where a drawing lies is the level reader's question (leveldrawingcheck):
// the map's islands and routes lie far right of the screen, and a picture
// takes them as it takes any other stroke, without a line about damage.
TEST(DrawingCollection, AddDrawingTakesAStrokeWhereverItLies)
{
	for( float x : { 500.0f, 3000.0f, 20000.0f, -10001.0f } )
	{
		CLogCapture log;
		CQuilloDrawingDataCollection collection;
		collection.AddDrawing( Stroke( { Vec2f( x, 10 ), Vec2f( 0, 10 ) } ) );
		EXPECT_EQ( 1u, collection.GetDrawings().size() ) << x;
		EXPECT_EQ( 0, CountLines( log, CORRUPTED_LINE ) ) << x;
		EXPECT_EQ( 0, CountLines( log, SKIPPING_LINE ) ) << x;
	}
}

// A collection's members lie from its MoveBy origin, as its picture shows
// them: the eraser, at a point of the scene, finds them there.
TEST(DrawingCollection, ErasingFindsTheMembersFromTheMoveByOrigin)
{
	CQuilloDrawingDataCollection collection;
	collection.SetMoveByOffset( Vec2i( 1024, 0 ) );
	CQuilloDrawingData* drawing = Stroke( { Vec2f( 0, 0 ), Vec2f( 100, 0 ) } );
	drawing->GetDensePoints() = { Vec2f( 0, 0 ), Vec2f( 50, 0 ), Vec2f( 100, 0 ) };
	collection.AddDrawing( drawing );
	const CQuilloDrawingData* member = collection.GetDrawings().at( 0 );
	// The scene point is taken relative to the MoveBy origin: 50 - 1024 = -974 lies far from the
	// stroke, while 1074 - 1024 = 50 hits the middle stamp, which then collapses onto the one
	// before it at (0, 0).
	collection.EraseAt( Vec2f( 50, 0 ), 3 );
	EXPECT_EQ( Vec2f( 50, 0 ), member->GetDensePoints()[ 1 ] ) << "nothing is drawn at the scene's (50, 0)";
	collection.EraseAt( Vec2f( 1074, 0 ), 3 );
	EXPECT_EQ( Vec2f( 0, 0 ), member->GetDensePoints()[ 1 ] ) << "the middle stamp, shown at (1074, 0), is erased";
}

TEST(DrawingCollection, AddDrawingTakesCopiesOfACollectionsMembers)
{
	CQuilloDrawingDataCollection collection;
	collection.AddDrawing( nullptr );
	collection.AddDrawing( new CQuilloDrawingData );
	EXPECT_TRUE( collection.IsEmpty() );

	// A collection handed to AddDrawing is not nested. Its members with points are added one by
	// one as single drawings, and the empty one is dropped. The test neither deletes nor uses this
	// collection after the call.
	CQuilloDrawingDataCollection* other = new CQuilloDrawingDataCollection;
	other->GetDrawings().push_back( Stroke( { Vec2f( 1, 1 ) } ) );
	other->GetDrawings().push_back( new CQuilloDrawingData );
	other->GetDrawings().push_back( Stroke( { Vec2f( 2, 2 ) } ) );
	collection.AddDrawing( other );
	ASSERT_EQ( 2u, collection.GetDrawings().size() );
	EXPECT_EQ( DRAWING_TYPE_SINGLE, collection.GetDrawings()[ 1 ]->GetType() );
	EXPECT_EQ( ( PointList{ Vec2f( 2, 2 ) } ), collection.GetDrawings()[ 1 ]->GetPoints() );
}

TEST(DrawingCollection, OperationsReachEveryMember)
{
	CQuilloDrawingDataCollection collection;
	collection.AddDrawing( Stroke( { Vec2f( 10, 20 ), Vec2f( 30, 5 ) }, Vec2i( 20, 12 ) ) );
	collection.AddDrawing( Stroke( { Vec2f( -4, 50 ) }, Vec2i( -4, 50 ) ) );

	// Points move by the full fraction, but the centre is in whole pixels: 1.9 counts as 1 and
	// -2.5 as -2, so (20, 12) becomes (21, 10). Many small moves can therefore leave the centre
	// behind its points.
	collection.MoveBy( Vec2f( 1.9f, -2.5f ) );
	EXPECT_EQ( ( PointList{ Vec2f( 11.9f, 17.5f ), Vec2f( 31.9f, 2.5f ) } ), collection.GetDrawings()[ 0 ]->GetPoints() );
	EXPECT_EQ( Vec2i( 21, 10 ), collection.GetDrawings()[ 0 ]->GetCenter() ) << "the offset truncated toward zero";
	EXPECT_EQ( Vec2i( 0, 0 ), collection.GetMoveByOffset() ) << "moving is not the MoveBy value";

	// The box has to be brought up to date after the move and before it is read. It then spans all
	// members: the left edge comes from the second one, -4 + 1.9 = -2.1, and the top from the
	// first, 5 - 2.5 = 2.5.
	collection.UpdateBoundingBox();
	EXPECT_EQ( Vec2f( -2.1f, 2.5f ), collection.GetBoundingBox().min );
	EXPECT_EQ( Vec2f( 31.9f, 47.5f ), collection.GetBoundingBox().max );
	EXPECT_EQ( Vec2f( -2.1f, 2.5f ), collection.GetTopLeft() );

	collection.Scale( Vec2f( 2, 2 ), Vec2f( 0, 0 ) );
	EXPECT_EQ( Vec2f( -4.2f, 95 ), collection.GetDrawings()[ 1 ]->GetPoints()[ 0 ] );

	// The clone is returned as a plain drawing pointer, but for a collection it is a collection,
	// hence the cast. Its members are copies of their own, with equal points at other addresses.
	std::unique_ptr< CQuilloDrawingDataCollection > copy( static_cast< CQuilloDrawingDataCollection* >( CloneDrawingData( &collection ) ) );
	ASSERT_EQ( 2u, copy->GetDrawings().size() );
	EXPECT_NE( collection.GetDrawings()[ 0 ], copy->GetDrawings()[ 0 ] );
	EXPECT_EQ( collection.GetDrawings()[ 0 ]->GetPoints(), copy->GetDrawings()[ 0 ]->GetPoints() );
}

// The search for the smallest corner starts from a fixed value, and with no points that value
// itself comes back. The single drawing's start is larger than the collection's in both
// coordinates, so an empty member never lowers the result.
TEST(DrawingCollection, TopLeftStartsFromItsOwnConstants)
{
	CQuilloDrawingDataCollection collection;
	EXPECT_EQ( Vec2f( 1000000, 100000 ), collection.GetTopLeft() );
	CQuilloDrawingData single;
	EXPECT_EQ( Vec2f( 100000000, 10000000 ), single.GetTopLeft() );
	collection.GetDrawings().push_back( new CQuilloDrawingData );
	EXPECT_EQ( Vec2f( 1000000, 100000 ), collection.GetTopLeft() ) << "an empty member answers larger values";
}

TEST(DrawingCollection, RemoveErasableDrawingsKeepsTheOthersInOrder)
{
	CQuilloDrawingDataCollection collection;
	for( int i = 0; i < 5; ++i )
	{
		CQuilloDrawingData* drawing = Stroke( { Vec2f( static_cast< float >( i ), 0 ) } );
		// Members 0, 2 and 4 are erasable and go; 1 and 3 stay, and their x values prove that the
		// order was kept.
		drawing->SetErasable( i % 2 == 0 );
		collection.GetDrawings().push_back( drawing );
	}
	RemoveErasableDrawings( &collection );
	RemoveErasableDrawings( nullptr );
	ASSERT_EQ( 2u, collection.GetDrawings().size() );
	EXPECT_EQ( 1.0f, collection.GetDrawings()[ 0 ]->GetPoints()[ 0 ].x );
	EXPECT_EQ( 3.0f, collection.GetDrawings()[ 1 ]->GetPoints()[ 0 ].x );
}

//-----------------------------------------------------------------------------
// Editing a single drawing

TEST(DrawingEdits, ScaleAndRotateRoundTheCentre)
{
	CQuilloDrawingData drawing( { Vec2f( 10, 10 ), Vec2f( 20, 10 ) }, Color( 0, 0, 0, 255 ), Vec2i( 15, 10 ) );
	drawing.GetDensePoints() = { Vec2f( 12, 10 ) };
	// Points scale about the exact pivot: 10.7 + (10 - 10.7) * 1.5 = 9.65 in x and 10.7 - 0.7 * 3
	// = 8.6 in y. The dense points follow the same rule: 10.7 + 1.3 * 1.5 = 12.65.
	drawing.Scale( Vec2f( 1.5f, 3 ), Vec2f( 10.7f, 10.7f ) );
	EXPECT_NEAR( 9.65f, drawing.GetPoints()[ 0 ].x, 1e-4f );
	EXPECT_NEAR( 8.6f, drawing.GetPoints()[ 0 ].y, 1e-4f );
	EXPECT_NEAR( 24.65f, drawing.GetPoints()[ 1 ].x, 1e-4f );
	EXPECT_NEAR( 12.65f, drawing.GetDensePoints()[ 0 ].x, 1e-4f );
	// About the pivot truncated to (10, 10): 10 + int(5 * 1.5 + 0.5), 10 + int(0 + 0.5).
	EXPECT_EQ( Vec2i( 18, 10 ), drawing.GetCenter() );
	EXPECT_EQ( Vec2f( 10, 10 ), drawing.GetBoundingBox().min ) << "the box is not recomputed";

	CQuilloDrawingData turned( { Vec2f( 10, 0 ) }, Color( 0, 0, 0, 255 ), Vec2i( 10, 0 ) );
	// A positive angle takes the x axis to the y axis, so (10, 0) goes to (0, 10). The angle is
	// only a rounded quarter turn, hence the tolerance for the points; the centre is rounded to
	// whole pixels and can be compared exactly.
	turned.Rotate( 1.5707964f, Vec2f( 0, 0 ) );
	EXPECT_NEAR( 0.0f, turned.GetPoints()[ 0 ].x, 1e-5f );
	EXPECT_NEAR( 10.0f, turned.GetPoints()[ 0 ].y, 1e-5f );
	EXPECT_EQ( Vec2i( 0, 10 ), turned.GetCenter() );
}

TEST(DrawingEdits, ReverseAndCloneWorkOnTheDrawingsOwnLists)
{
	CQuilloDrawingData drawing( { Vec2f( 1, 0 ), Vec2f( 2, 0 ), Vec2f( 3, 0 ) }, Color( 0, 0, 0, 255 ), Vec2i( 0, 0 ) );
	drawing.GetDensePoints() = { Vec2f( 7, 0 ) };
	drawing.SetPlacement( CDrawingPlacement() );
	ReverseDrawingPoints( &drawing );
	ReverseDrawingPoints( nullptr );
	EXPECT_EQ( ( PointList{ Vec2f( 3, 0 ), Vec2f( 2, 0 ), Vec2f( 1, 0 ) } ), drawing.GetPoints() );

	std::unique_ptr< CQuilloDrawingData > copy( CloneDrawingData( &drawing ) );
	EXPECT_EQ( drawing.GetPoints(), copy->GetPoints() );
	EXPECT_EQ( drawing.GetDensePoints(), copy->GetDensePoints() );
	EXPECT_EQ( nullptr, copy->GetPlacement() ) << "a copy starts where it was drawn";
	EXPECT_EQ( nullptr, CloneDrawingData( nullptr ) );
}

// The two lists are shaken differently. Outline points may land up to the amount from their place,
// while each dense point also stays close to its neighbour: with an amount of 2, a step is at most
// 0.2. The extra 1e-4 allows for float rounding near 100.
TEST(DrawingEdits, JitterStaysWithinTheAmount)
{
	CQuilloDrawingData drawing( PointList( 50, Vec2f( 100, 100 ) ), Color( 0, 0, 0, 255 ), Vec2i( 0, 0 ) );
	drawing.GetDensePoints() = PointList( 400, Vec2f( 100, 100 ) );
	JitterDrawing( &drawing, 2 );
	bool moved = false;
	for( const Vec2f& p : drawing.GetPoints() )
	{
		EXPECT_LE( std::abs( p.x - 100 ), 2.0f );
		EXPECT_LE( std::abs( p.y - 100 ), 2.0f );
		moved = moved || p != Vec2f( 100, 100 );
	}
	EXPECT_TRUE( moved );
	for( std::size_t i = 1; i < drawing.GetDensePoints().size(); ++i )
	{
		const Vec2f& p = drawing.GetDensePoints()[ i ];
		const Vec2f& before = drawing.GetDensePoints()[ i - 1 ];
		EXPECT_LE( std::abs( p.x - 100 ), 2.0f );
		// A walk: neighbours differ by at most a tenth of the amount.
		EXPECT_LE( std::abs( p.x - before.x ), 0.2f + 1e-4f );
		EXPECT_LE( std::abs( p.y - before.y ), 0.2f + 1e-4f );
	}
}

// The box is already right when the eraser is returned, without a call to UpdateBoundingBox.
TEST(DrawingEdits, EraserDrawingIsOneTransparentPoint)
{
	std::unique_ptr< CQuilloDrawingData > eraser( CreateEraserDrawing( Vec2i( -5, 7 ) ) );
	EXPECT_EQ( ( PointList{ Vec2f( -5, 7 ) } ), eraser->GetPoints() );
	EXPECT_EQ( Color( 0, 0, 0, 0 ), eraser->GetColor() );
	EXPECT_EQ( Vec2f( -5, 7 ), eraser->GetBoundingBox().min );
}

//-----------------------------------------------------------------------------
// Erasing

class EraseTest : public ::testing::Test
{
protected:
	// A drawing whose stamps are already single points along y = 0.
	CQuilloDrawingData* Stamps( const PointList& dense )
	{
		// The outline fixes the box that EraseAt tests first, while the dense points are what it
		// erases. The two are set apart here, so a test can place stamps outside the outline's
		// box.
		CQuilloDrawingData* drawing = Stroke( { Vec2f( 0, 0 ), Vec2f( 100, 0 ) } );
		drawing->GetDensePoints() = dense;
		return drawing;
	}
};

TEST_F(EraseTest, ErasedStampsCollapseOntoTheStampBefore)
{
	std::unique_ptr< CQuilloDrawingData > drawing( Stamps( { Vec2f( 0, 0 ), Vec2f( 10, 0 ), Vec2f( 20, 0 ), Vec2f( 30, 0 ), Vec2f( 40, 0 ) } ) );
	// Stamps at 20 and 30 are 4 and 6 away, within the radius 7; those at 10 and 40 are 14 and 16
	// away. Both erased stamps take the place of the last one kept, (10, 0), so the list keeps its
	// length and the indices of later stamps stay valid.
	drawing->EraseAt( Vec2f( 24, 0 ), 7 );
	EXPECT_EQ( ( PointList{ Vec2f( 0, 0 ), Vec2f( 10, 0 ), Vec2f( 10, 0 ), Vec2f( 10, 0 ), Vec2f( 40, 0 ) } ), drawing->GetDensePoints() );
	EXPECT_FALSE( drawing->IsEmpty() );

	// The first stamp takes the second's place.
	std::unique_ptr< CQuilloDrawingData > front( Stamps( { Vec2f( 0, 0 ), Vec2f( 10, 0 ), Vec2f( 20, 0 ) } ) );
	front->EraseAt( Vec2f( 0, 0 ), 3 );
	EXPECT_EQ( ( PointList{ Vec2f( 10, 0 ), Vec2f( 10, 0 ), Vec2f( 20, 0 ) } ), front->GetDensePoints() );
}

TEST_F(EraseTest, ADrawingWithNothingLeftBecomesEmpty)
{
	std::unique_ptr< CQuilloDrawingData > drawing( Stamps( { Vec2f( 10, 0 ), Vec2f( 12, 0 ), Vec2f( 14, 0 ) } ) );
	// The outer stamps are 2 away from the point and the radius is 5, so no stamp is left whose
	// place the others could take. Instead of collapsing, the drawing is emptied.
	drawing->EraseAt( Vec2f( 12, 0 ), 5 );
	EXPECT_TRUE( drawing->IsEmpty() );
	EXPECT_TRUE( drawing->GetDensePoints().empty() );

	std::unique_ptr< CQuilloDrawingData > single( Stamps( { Vec2f( 50, 0 ) } ) );
	single->EraseAt( Vec2f( 50, 1 ), 5 );
	EXPECT_TRUE( single->IsEmpty() );
}

TEST_F(EraseTest, PointsOutsideTheWidenedBoxAndFixedDrawingsAreLeftAlone)
{
	// The outline's box is [0, 100] x [0, 0]; two stamps lie beside it, as
	// a brush's scatter puts them.
	const PointList dense = { Vec2f( 0, 0 ), Vec2f( 50, 3 ), Vec2f( 50, -3 ), Vec2f( 100, 0 ) };
	struct Case { Vec2f point; bool erasable; bool changes; };
	// The box is tested before any stamp: (50, 5) is only 2 from the stamp at (50, 3), yet nothing
	// changes, because y must be below 0 + 5. At (50, -5) the bound itself counts as inside, and
	// the stamp at (50, -3) is erased.
	const Case cases[] = {
		{ Vec2f( 50, 3 ), true, true },
		// Widened by the radius 5, the lower bound included, the upper one not.
		{ Vec2f( 50, 4.9f ), true, true },
		{ Vec2f( 50, 5 ), true, false },
		{ Vec2f( 50, -5 ), true, true },
		{ Vec2f( 50, -5.1f ), true, false },
		{ Vec2f( 104.9f, 0 ), true, true },
		{ Vec2f( 105, 0 ), true, false },
		{ Vec2f( 50, 3 ), false, false },
	};
	for( const Case& c : cases )
	{
		std::unique_ptr< CQuilloDrawingData > drawing( Stamps( dense ) );
		drawing->SetErasable( c.erasable );
		drawing->EraseAt( c.point, 5 );
		EXPECT_EQ( !c.changes, drawing->GetDensePoints() == dense ) << c.point.x << "," << c.point.y << ( c.erasable ? "" : " fixed" );
	}
}

TEST_F(EraseTest, ThePlacementMapsTheSceneBackToTheDrawing)
{
	std::unique_ptr< CQuilloDrawingData > drawing( Stamps( { Vec2f( 0, 0 ), Vec2f( 50, 0 ), Vec2f( 100, 0 ) } ) );
	CDrawingPlacement placement;
	// The offset is added first and the turn about the pivot comes second; the order matters.
	// Turned first, (0, 250) would go to (-150, 0) and then to (-150, -200), nowhere near the
	// stroke.
	placement.offset = Vec2f( 0, -200 );
	placement.angle = 1.5707964f;
	placement.pivot = Vec2f( 50, 50 );
	drawing->SetPlacement( placement );
	// (100, 200) + (0, -200) = (100, 0), turned a quarter about (50, 50),
	// lands on (100, 100)... far from every stamp: nothing changes.
	drawing->EraseAt( Vec2f( 100, 200 ), 3 );
	EXPECT_EQ( Vec2f( 50, 0 ), drawing->GetDensePoints()[ 1 ] );
	// (0, 250) + (0, -200) = (0, 50), turned a quarter about (50, 50),
	// lands on (50, 0), the middle stamp.
	drawing->EraseAt( Vec2f( 0, 250 ), 3 );
	EXPECT_EQ( Vec2f( 0, 0 ), drawing->GetDensePoints()[ 1 ] );
}

TEST_F(EraseTest, StampingAlongAPathErasesEverySpacing)
{
	// 51 stamps, 2 apart, so the stamp at x has index x / 2; erased ones keep their index, and
	// entry 21 is still the stamp at 42.
	PointList dense;
	for( int x = 0; x <= 100; x += 2 )
		dense.push_back( Vec2f( static_cast< float >( x ), 0 ) );
	std::unique_ptr< CQuilloDrawingData > drawing( Stamps( dense ) );
	// The radius is 1 and the spacing 2, so each step erases only the stamp right under it. The
	// first step falls one spacing along the path, at 22, which is why the stamp at the path's
	// start, 20, survives.
	StampBrushAlongPath( drawing.get(), { Vec2f( 20, 0 ), Vec2f( 40, 0 ) }, 1, 2 );
	// Stamps from 22 through 40 collapse onto 20, the last one kept before.
	for( const Vec2f& p : drawing->GetDensePoints() )
		if( p.x > 20 && p.x <= 40 )
			ADD_FAILURE() << "stamp left at " << p.x;
	EXPECT_EQ( Vec2f( 42, 0 ), drawing->GetDensePoints()[ 21 ] );

	// A path of one point, a zero spacing and a null drawing do nothing.
	const PointList before = drawing->GetDensePoints();
	StampBrushAlongPath( drawing.get(), { Vec2f( 60, 0 ) }, 5, 2 );
	StampBrushAlongPath( drawing.get(), { Vec2f( 60, 0 ), Vec2f( 80, 0 ) }, 5, 0 );
	StampBrushAlongPath( nullptr, { Vec2f( 60, 0 ), Vec2f( 80, 0 ) }, 5, 2 );
	EXPECT_EQ( before, drawing->GetDensePoints() );
}

} // end of anonymous namespace
} // end of namespace quillo
