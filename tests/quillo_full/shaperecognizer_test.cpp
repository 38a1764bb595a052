#include "quillo_full/shaperecognizer.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/mousepath.h"
#include "quillo_full/options/globaloptions.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/log.h"
#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlparser.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

typedef CMousePath::Vec2 V;

// The camera's fixed mapping: 32 pixels per unit, the world origin at (512, 584).
const CCamera& Camera()
{
	return *CCamera::GetSingleton();
}

V World( float x, float y )
{
	return Camera().ScreenToWorldFloat( V( x, y ) );
}

CMousePath LoadPath( const std::string& name )
{
	CMousePath path;
	EXPECT_TRUE( vorn::LoadObjectFromXmlFile( path, std::string( QUILLO_MOUSE_PATH_FIXTURES ) + "/" + name, "MousePath" ) ) << name;
	EXPECT_FALSE( path.IsEmpty() ) << name;
	return path;
}

CMousePath PathFromXml( const std::string& text )
{
	vorn::CXmlHandler handler;
	vorn::CXmlParser parser;
	parser.SetHandler( &handler );
	parser.ParseString( text );
	CMousePath path;
	vorn::XmlNodeToObject( handler.GetRootNode(), path );
	vorn::ReleaseXmlNode( handler.GetRootNode() );
	return path;
}

// The pointer moved along the polyline in steps of the given length.
CMousePath Draw( const std::vector< V >& corners, float step = 3.0f )
{
	CMousePath path;
	for( std::size_t i = 0; i + 1 < corners.size(); ++i )
	{
		const V a = corners[ i ];
		const V b = corners[ i + 1 ];
		const float length = ( b - a ).Length();
		for( float s = 0; s < length; s += step )
			path.AddPoint( V( a.x + ( b.x - a.x ) * s / length, a.y + ( b.y - a.y ) * s / length ) );
	}
	path.AddPoint( corners.back() );
	return path;
}

// A polyline whose points alternate to either side by the amplitude, one
// every half period: it keeps many points in both copies of the path.
CMousePath Zigzag( const std::vector< V >& corners, float period, float amplitude )
{
	CMousePath path;
	int side = 0;
	for( std::size_t i = 0; i + 1 < corners.size(); ++i )
	{
		const V a = corners[ i ];
		const V b = corners[ i + 1 ];
		const float length = ( b - a ).Length();
		const V normal( -( b.y - a.y ) / length, ( b.x - a.x ) / length );
		for( float s = 0; s < length; s += period * 0.5f )
		{
			const float off = side++ % 2 == 0 ? amplitude : -amplitude;
			path.AddPoint( V( a.x + ( b.x - a.x ) * s / length + normal.x * off, a.y + ( b.y - a.y ) * s / length + normal.y * off ) );
		}
	}
	path.AddPoint( corners.back() );
	return path;
}

// Every point kept, in both copies.
CMousePath Exact( const std::vector< V >& points )
{
	COptionsGameplay& options = GameplayOptions();
	options.highDetailPixelPlot = options.lowDetailPixelPlot = 0.0f;
	options.highDetailPixelChange = options.lowDetailPixelChange = -1.0f;
	CMousePath path;
	for( const V& p : points )
		path.AddPoint( p );
	options = COptionsGameplay();
	return path;
}

struct FixtureCase
{
	const char* file;
	int kind;
	V position;      // world units; tolerance 0.25
	V size;          // boxes and circles: world units, tolerance 'slack'; others: the points' extent (slack 0: not checked)
	float slack;
	float angle;     // boxes: modulo a quarter turn, tolerance 0.05; NAN: not checked
	const char* log; // a line that must be logged, or null
};

// The recorded strokes of tools/geometry/make_mouse_paths.py: what was drawn
// is what comes out, within a hand's accuracy.
TEST( ShapeRecognizer, RecognisesRecordedStrokes )
{
	const float none = std::nanf( "" );
	const FixtureCase cases[] = {
		{ "box_upright.xml", SHAPE_BOX, World( 500, 360 ), V( 200 / 32.0f, 120 / 32.0f ), 0.25f, 0.0f, nullptr },
		{ "box_turned.xml", SHAPE_BOX, World( 505, 375 ), V( 150 / 32.0f, 150 / 32.0f ), 0.25f, 25.0f * 3.14159265f / 180.0f, nullptr },
		{ "box_small.xml", SHAPE_BOX, World( 620, 215 ), V( 40 / 32.0f, 30 / 32.0f ), 0.15f, 0.0f, nullptr },
		{ "circle_large.xml", SHAPE_CIRCLE, World( 512, 380 ), V( 180 / 32.0f, 180 / 32.0f ), 0.3f, none, nullptr },
		{ "circle_small.xml", SHAPE_CIRCLE, World( 300, 250 ), V( 50 / 32.0f, 50 / 32.0f ), 0.15f, none, nullptr },
		// The centroid of the corners (310, 500), (500, 500), (400, 330).
		{ "triangle.xml", SHAPE_POLYGON, World( 403, 443 ), V( 200 / 32.0f, 170 / 32.0f ), 0.3f, none, nullptr },
		{ "open_line.xml", SHAPE_LINE, V( 0, 0 ), V( 500 / 32.0f, 0 ), 0.3f, none, "New line" },
		{ "scribble.xml", SHAPE_LINE, V( 0, 0 ), V( 0, 0 ), 0.0f, none, "Found a Mess" },
		// Four pixels of scribble make a circle two pixels wide.
		{ "tiny_scribble.xml", SHAPE_CIRCLE, World( 701.5f, 601.5f ), V( 2 / 32.0f, 2 / 32.0f ), 0.04f, none, nullptr },
	};
	const CShapeRecognizer recognizer( Camera() );
	for( const FixtureCase& c : cases )
	{
		const CMousePath path = LoadPath( c.file );
		vorn::test::CLogCapture log;
		const CRecognizedShape shape = recognizer.Recognize( path );
		ASSERT_EQ( c.kind, shape.GetKind() ) << c.file;
		if( c.log )
		{
			EXPECT_TRUE( log.Contains( c.log ) ) << c.file;
			EXPECT_EQ( vorn::CLog::LINE_DEBUG, log.TypeOf( c.log ) ) << c.file;
		}
		else
		{
			EXPECT_TRUE( log.Lines().empty() ) << c.file << ": " << ( log.Lines().empty() ? "" : log.Lines()[ 0 ].first );
		}

		if( c.kind == SHAPE_BOX || c.kind == SHAPE_CIRCLE )
		{
			EXPECT_NEAR( c.size.x, shape.GetSize().x, c.slack ) << c.file;
			EXPECT_NEAR( c.size.y, shape.GetSize().y, c.slack ) << c.file;
			EXPECT_NEAR( c.position.x, shape.GetPosition().x, 0.25f ) << c.file;
			EXPECT_NEAR( c.position.y, shape.GetPosition().y, 0.25f ) << c.file;
		}
		if( c.kind == SHAPE_BOX )
		{
			const float quarter = 3.14159265f / 2.0f;
			const float off = std::remainder( shape.GetAngle() - c.angle, quarter );
			EXPECT_NEAR( 0.0f, off, 0.05f ) << c.file << ": angle " << shape.GetAngle();
			// The width and height fit the angle: a box turned by a quarter
			// has its sides exchanged.
			if( c.size.x != c.size.y )
			{
				EXPECT_EQ( 0.0f, shape.GetAngle() ) << c.file;
			}
		}
		if( c.kind == SHAPE_POLYGON || c.kind == SHAPE_LINE )
		{
			// Outlines and lines carry the stroke, relative to their position.
			ASSERT_GE( shape.GetPoints().size(), c.kind == SHAPE_POLYGON ? 3u : 2u ) << c.file;
			EXPECT_EQ( path.GetSimplifiedPoints().size(), shape.GetPoints().size() ) << c.file;
			if( c.slack > 0.0f )
			{
				EXPECT_NEAR( c.size.x, shape.GetMaxX() - shape.GetMinX(), c.slack ) << c.file;
			}
			if( c.kind == SHAPE_POLYGON )
			{
				EXPECT_NEAR( c.size.y, shape.GetMaxY() - shape.GetMinY(), c.slack ) << c.file;
				EXPECT_NEAR( c.position.x, shape.GetPosition().x, 0.25f ) << c.file;
				EXPECT_NEAR( c.position.y, shape.GetPosition().y, 0.25f ) << c.file;
			}
		}
	}
}

TEST( ShapeRecognizer, StrokesWithoutAnAreaAreLines )
{
	const CShapeRecognizer recognizer( Camera() );
	struct Case
	{
		const char* name;
		CMousePath path;
		std::size_t points;
	} cases[] = {
		{ "nothing", CMousePath(), 0 },
		{ "a click", Exact( { V( 300, 300 ) } ), 1 },
		{ "two points", Exact( { V( 300, 300 ), V( 400, 350 ) } ), 2 },
		// There and back along one line: the ends meet, but nothing is enclosed.
		{ "collinear", Exact( { V( 100, 100 ), V( 200, 150 ), V( 300, 200 ), V( 200, 150 ), V( 100, 100 ) } ), 5 },
	};
	for( const Case& c : cases )
	{
		vorn::test::CLogCapture log;
		const CRecognizedShape shape = recognizer.Recognize( c.path );
		EXPECT_EQ( SHAPE_LINE, shape.GetKind() ) << c.name;
		EXPECT_EQ( c.points, shape.GetPoints().size() ) << c.name;
		EXPECT_TRUE( log.Lines().empty() ) << c.name;
	}

	// A line keeps the stroke around its position.
	const CRecognizedShape two = recognizer.Recognize( cases[ 2 ].path );
	const V first = two.GetPosition() + two.GetPoints()[ 0 ];
	const V second = two.GetPosition() + two.GetPoints()[ 1 ];
	EXPECT_NEAR( World( 300, 300 ).x, first.x, 1e-4f );
	EXPECT_NEAR( World( 300, 300 ).y, first.y, 1e-4f );
	EXPECT_NEAR( World( 400, 350 ).x, second.x, 1e-4f );
	EXPECT_NEAR( World( 400, 350 ).y, second.y, 1e-4f );
}

TEST( ShapeRecognizer, OpenStrokesBecomeLines )
{
	const CShapeRecognizer recognizer( Camera() );
	// A U whose ends are 150 pixels apart.
	vorn::test::CLogCapture log;
	const CRecognizedShape u = recognizer.Recognize( Draw( { V( 100, 100 ), V( 100, 300 ), V( 250, 300 ), V( 250, 100 ) } ) );
	EXPECT_EQ( SHAPE_LINE, u.GetKind() );
	EXPECT_TRUE( log.Contains( "New line" ) );

	// Ends 60 pixels apart on a stroke 170 pixels across (more than 0.35 of it).
	log.Clear();
	const CRecognizedShape c = recognizer.Recognize( Draw( { V( 160, 100 ), V( 100, 100 ), V( 100, 250 ), V( 250, 250 ), V( 250, 160 ) } ) );
	EXPECT_EQ( SHAPE_LINE, c.GetKind() );
	EXPECT_TRUE( log.Contains( "New line" ) );

	// The same stroke closed to within 20 pixels is a box.
	log.Clear();
	const CRecognizedShape box = recognizer.Recognize( Draw( { V( 110, 100 ), V( 250, 100 ), V( 250, 250 ), V( 100, 250 ), V( 100, 120 ) } ) );
	EXPECT_EQ( SHAPE_BOX, box.GetKind() );
	EXPECT_FALSE( log.Contains( "New line" ) );
}

TEST( ShapeRecognizer, ScorerVerdicts )
{
	const CShapeRecognizer recognizer( Camera() );

	// Ten corners, six of which turn by 0.95 to 2.4 radians (box score 0.5);
	// four of them stay below the circle's threshold of this small stroke and
	// the two others come late, where the circle forgives them (circle score
	// 1/4 + 0.25). Equal scores give the circle.
	const CMousePath tie = Exact( { V( 124, 114 ), V( 126, 124 ), V( 118, 131 ), V( 109, 127 ), V( 105, 124 ), V( 97, 114 ), V( 101, 103 ),
		V( 112, 101 ), V( 121, 96 ), V( 130, 104 ) } );
	CStrokeVerdict verdict = recognizer.ScoreStrokeFeatures( tie );
	EXPECT_EQ( CStrokeVerdict::CIRCLE, verdict.code );
	EXPECT_FLOAT_EQ( 0.5f, verdict.confidence );

	// An ellipse twice as wide as high gets no circle score; without corners
	// it gets no box score either, and the tie at 0 is a circle with no
	// confidence. A rounder one scores as a circle.
	std::vector< V > wide;
	std::vector< V > round;
	for( int i = 0; i <= 48; ++i )
	{
		const float a = 6.2831853f * i / 48;
		wide.push_back( V( std::trunc( 500 + 160 * std::cos( a ) ), std::trunc( 400 + 80 * std::sin( a ) ) ) );
		round.push_back( V( std::trunc( 500 + 96 * std::cos( a ) ), std::trunc( 400 + 80 * std::sin( a ) ) ) );
	}
	verdict = recognizer.ScoreStrokeFeatures( Exact( wide ) );
	EXPECT_EQ( CStrokeVerdict::CIRCLE, verdict.code );
	EXPECT_EQ( 0.0f, verdict.confidence );
	verdict = recognizer.ScoreStrokeFeatures( Exact( round ) );
	EXPECT_EQ( CStrokeVerdict::CIRCLE, verdict.code );
	EXPECT_GT( verdict.confidence, 0.45f );

	// A plain box drawn round: four corners.
	verdict = recognizer.ScoreStrokeFeatures( Exact( { V( 100, 100 ), V( 200, 100 ), V( 200, 180 ), V( 100, 180 ), V( 100, 105 ) } ) );
	EXPECT_EQ( CStrokeVerdict::BOX, verdict.code );
	EXPECT_FLOAT_EQ( 0.75f, verdict.confidence );

	// The recorded scribble: a mess.
	vorn::test::CLogCapture log;
	verdict = recognizer.ScoreStrokeFeatures( LoadPath( "scribble.xml" ) );
	EXPECT_EQ( CStrokeVerdict::MESS, verdict.code );
	EXPECT_FLOAT_EQ( 2.1f, verdict.confidence );
	EXPECT_TRUE( log.Lines().empty() ) << "only the classification logs the mess";
}

TEST( ShapeRecognizer, AnUprightBoxMustFollowTheStroke )
{
	const CShapeRecognizer recognizer( Camera() );
	struct Case
	{
		const char* name;
		std::vector< V > corners;
		int kind;
		bool trogdor;
	} cases[] = {
		// A dent 19 pixels deep stays within reach of the box's outline.
		{ "dent of 19", { V( 408, 300 ), V( 490, 300 ), V( 500, 319 ), V( 510, 300 ), V( 600, 300 ), V( 600, 420 ), V( 400, 420 ), V( 400, 300 ), V( 420, 300 ) }, SHAPE_BOX, false },
		{ "dent of 21", { V( 408, 300 ), V( 490, 300 ), V( 500, 321 ), V( 510, 300 ), V( 600, 300 ), V( 600, 420 ), V( 400, 420 ), V( 400, 300 ), V( 420, 300 ) }, SHAPE_POLYGON, false },
		// A corner cut off: no stroke point within 10 pixels of it.
		{ "cut corner", { V( 408, 300 ), V( 576, 300 ), V( 600, 324 ), V( 600, 420 ), V( 400, 420 ), V( 400, 300 ), V( 420, 300 ) }, SHAPE_POLYGON, true },
	};
	for( const Case& c : cases )
	{
		const CMousePath path = Draw( c.corners );
		// The raster stage itself picks an upright box in every case.
		CMousePath classified( path );
		const CRecognizedShape candidate = recognizer.ClassifyStroke( classified );
		ASSERT_EQ( SHAPE_BOX, candidate.GetKind() ) << c.name;
		ASSERT_EQ( 0.0f, candidate.GetAngle() ) << c.name;

		vorn::test::CLogCapture log;
		const CRecognizedShape shape = recognizer.Recognize( path );
		EXPECT_EQ( c.kind, shape.GetKind() ) << c.name;
		EXPECT_EQ( c.trogdor, log.Contains( "Trogdor strikes again!" ) ) << c.name;
		EXPECT_EQ( c.trogdor ? 1u : 0u, log.Lines().size() ) << c.name;
		if( c.kind == SHAPE_POLYGON )
		{
			EXPECT_EQ( path.GetSimplifiedPoints().size(), shape.GetPoints().size() ) << c.name;
		}
	}
}

TEST( ShapeRecognizer, PolygonCandidatesOfAHundredPointsOrMoreNeverWin )
{
	const CShapeRecognizer recognizer( Camera() );
	const std::vector< V > triangle = { V( 300, 500 ), V( 600, 500 ), V( 450, 240 ), V( 300, 500 ) };
	CMousePath coarse = Zigzag( triangle, 24.0f, 3.0f );
	ASSERT_LT( coarse.GetSimplifiedPoints().size(), 100u );
	EXPECT_EQ( SHAPE_POLYGON, recognizer.ClassifyStroke( coarse ).GetKind() );

	CMousePath fine = Zigzag( triangle, 16.0f, 3.0f );
	ASSERT_GE( fine.GetSimplifiedPoints().size(), 100u );
	EXPECT_NE( SHAPE_POLYGON, recognizer.ClassifyStroke( fine ).GetKind() );
}

TEST( ShapeRecognizer, ClassifyStrokeTurnsTheStrokeToAPositiveWindingAndFindsItsCentre )
{
	const CShapeRecognizer recognizer( Camera() );
	const std::vector< V > clockwise = { V( 100, 100 ), V( 200, 100 ), V( 200, 180 ), V( 100, 180 ), V( 100, 105 ) };
	const std::vector< V > anticlockwise( clockwise.rbegin(), clockwise.rend() );
	for( const std::vector< V >& points : { clockwise, anticlockwise } )
	{
		CMousePath path = Exact( points );
		const CRecognizedShape shape = recognizer.ClassifyStroke( path );
		EXPECT_EQ( SHAPE_BOX, shape.GetKind() );
		EXPECT_EQ( clockwise, path.GetPoints() );
		EXPECT_NEAR( 150.0f, path.GetCenter().x, 0.5f );
		EXPECT_NEAR( 140.0f, path.GetCenter().y, 0.5f );
	}
}

TEST( ShapeRecognizer, StrokesNarrowerThanAPixelAreLines )
{
	// Only a file can hold such a stroke: the mouse gives whole pixels.
	const CMousePath path = PathFromXml(
		"<MousePath><RectMin x=\"10\" y=\"10\"/><RectMax x=\"10.5\" y=\"10.5\"/><PLeft x=\"10\" y=\"10\"/><PRight x=\"10.5\" y=\"10\"/>"
		"<PTop x=\"10\" y=\"10\"/><PBottom x=\"10\" y=\"10.5\"/>"
		"<PathPoints><PData>10,10;10.5,10;10.5,10.5;10,10.5;10,10;</PData></PathPoints>"
		"<SimplifiedPathPoints><PData>10,10;10.5,10.5;</PData></SimplifiedPathPoints></MousePath>" );
	ASSERT_EQ( 5u, path.GetPathPoints().size() );
	const CShapeRecognizer recognizer( Camera() );
	CMousePath copy( path );
	EXPECT_EQ( SHAPE_LINE, recognizer.ClassifyStroke( copy ).GetKind() );
	EXPECT_EQ( SHAPE_LINE, recognizer.Recognize( path ).GetKind() );
}

TEST( ShapeRecognizer, HostileStrokesFromFilesGiveNothing )
{
	const CShapeRecognizer recognizer( Camera() );
	const char* const texts[] = {
		"<MousePath><PathPoints><PData>10,10;2e6,10;10,30;</PData></PathPoints></MousePath>",
		"<MousePath><RectMin x=\"0\" y=\"-3e30\"/><RectMax x=\"100\" y=\"100\"/><PathPoints><PData>10,10;90,10;50,90;</PData></PathPoints></MousePath>",
		"<MousePath><SimplifiedPathPoints><PData>1,1;3e38,1;</PData></SimplifiedPathPoints></MousePath>",
	};
	for( const char* text : texts )
	{
		vorn::test::CLogCapture log;
		const CRecognizedShape shape = recognizer.Recognize( PathFromXml( text ) );
		EXPECT_EQ( SHAPE_LINE, shape.GetKind() ) << text;
		EXPECT_TRUE( shape.GetPoints().empty() ) << text;
		EXPECT_EQ( 1u, log.Lines().size() ) << text;
		EXPECT_EQ( vorn::CLog::LINE_WARNING, log.Lines().empty() ? -1 : log.Lines()[ 0 ].second ) << text;
	}

	// Extremes that disagree with the points: recognised without harm.
	const CMousePath wrong = PathFromXml(
		"<MousePath><RectMin x=\"0\" y=\"0\"/><RectMax x=\"3\" y=\"2\"/><PLeft x=\"0\" y=\"0\"/><PRight x=\"3\" y=\"0\"/><PTop x=\"0\" y=\"0\"/><PBottom x=\"0\" y=\"2\"/>"
		"<PathPoints><PData>-900000,-900000;900000,-900000;900000,900000;-900000,900000;-900000,-899000;</PData></PathPoints>"
		"<SimplifiedPathPoints><PData>-900000,-900000;900000,900000;</PData></SimplifiedPathPoints></MousePath>" );
	const CRecognizedShape shape = recognizer.Recognize( wrong );
	EXPECT_GE( shape.GetKind(), SHAPE_BOX );
	EXPECT_LE( shape.GetKind(), SHAPE_LINE );
}

} // namespace
} // namespace quillo
