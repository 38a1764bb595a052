/*
 * Checks how drawn outlines become physics shapes and bodies. The first tests call the shape
 * builders directly: a polygon is cut into triangles, or becomes a chain of thin boxes where it
 * cannot be cut or the options ask for it. The later ones go through CPhysicsTask, whose Add calls
 * refuse bad input, build the body and tell a listener that records what it hears. Outlines are
 * passed by reference and can grow by a closing point, so the tests check their size after a call.
 * The gameplay options are global, so the fixtures put the defaults back.
 */
#include "quillo_full/drawnbodies.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/recognizedshape.h"
#include "quillo_full/strokegeometry.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"
#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlparser.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using namespace vorn::physics;
using vorn::CLog;
using vorn::test::CLogCapture;

typedef std::vector< CFloatPoint > Outline;

const float PI = 3.14159265f;

// The corners run counter-clockwise and the first is not repeated at the end, so the number of
// points equals the number of corners.
Outline Circle( int corners, float radius )
{
	Outline outline;
	for( int i = 0; i < corners; ++i )
	{
		const float a = 2.0f * PI * i / corners;
		outline.push_back( CFloatPoint( radius * std::cos( a ), radius * std::sin( a ) ) );
	}
	return outline;
}

// The same shape with the opposite winding, to show that the direction in which an outline was
// drawn does not matter.
Outline Reversed( const Outline& outline )
{
	return Outline( outline.rbegin(), outline.rend() );
}

// Signed: positive for corners that run counter-clockwise. (0, 0), (1, 0), (0, 1) gives 0.5, and
// swapping the last two gives -0.5.
float TriangleArea( const b2PhysVec2& a, const b2PhysVec2& b, const b2PhysVec2& c )
{
	return 0.5f * b2Cross( b - a, c - a );
}

// The area of the triangles; every one of them must run the engine's way.
float PolygonShapesArea( const CShapeDefList& shapes, const std::string& name )
{
	float total = 0.0f;
	for( const std::unique_ptr< b2ShapeDef >& shape : shapes )
	{
		EXPECT_EQ( e_polyShape, shape->type ) << name;
		// The failed expectation does not leave the loop. Without this skip the cast below would
		// read another kind of shape as a polygon.
		if( shape->type != e_polyShape )
			continue;
		const b2PolyDef& poly = static_cast< const b2PolyDef& >( *shape );
		EXPECT_EQ( 3, poly.vertexCount ) << name;
		EXPECT_TRUE( IsTriangleAreaPositive( poly.vertices[ 0 ], poly.vertices[ 1 ], poly.vertices[ 2 ] ) ) << name;
		const float area = TriangleArea( poly.vertices[ 0 ], poly.vertices[ 1 ], poly.vertices[ 2 ] );
		// No sliver may be left among the triangles; the cut has to drop what falls below this
		// area.
		EXPECT_GE( area, MIN_TRIANGLE_AREA ) << name;
		EXPECT_TRUE( b2IsShapeDefValid( &poly, nullptr ) ) << name;
		total += area;
	}
	return total;
}

// Counts by the type the shape has on the body. A box definition ends up there as e_polyShape, so
// boxes and triangles are counted alike.
int CountShapes( b2PhysBody* body, int type )
{
	int count = 0;
	for( const b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext() )
		count += shape->GetType() == type ? 1 : 0;
	return count;
}

int CountShapes( b2PhysBody* body )
{
	int count = 0;
	for( const b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext() )
		++count;
	return count;
}

class OptionsTest : public ::testing::Test
{
protected:
	// The options are read before a test listens to the log: their first
	// reading in the program logs its lines.
	void SetUp() override { GameplayOptions(); }
	// A test that turns on the line method or changes the box thickness would otherwise alter the
	// shapes of the tests after it.
	void TearDown() override { GameplayOptions() = COptionsGameplay(); }
};

//.............................................................................

TEST( LineBox, CoversItsSegment )
{
	// The box's long half side is half the segment's length plus extra, its short one is half. In
	// the third case the length is 2, so 1 + 0.2 = 1.2; the middle of (3, 1) and (1, 1) is (2, 1),
	// and the direction (-2, 0) has the angle PI.
	struct Case
	{
		b2PhysVec2 from, to;
		float half, extra;
		b2PhysVec2 extents, position;
		float rotation;
	} cases[] = {
		{ { 0, 0 }, { 2, 0 }, 0.1f, 0.0f, { 1, 0.1f }, { 1, 0 }, 0.0f },
		{ { 0, 0 }, { 0, 2 }, 0.1f, 0.0f, { 1, 0.1f }, { 0, 1 }, PI / 2 },
		{ { 3, 1 }, { 1, 1 }, 0.035f, 0.2f, { 1.2f, 0.035f }, { 2, 1 }, PI },
		{ { 1, 1 }, { 2, 2 }, 0.5f, 0.0f, { std::sqrt( 0.5f ), 0.5f }, { 1.5f, 1.5f }, PI / 4 },
		// No length: the angle of the zero direction.
		{ { 4, 4 }, { 4, 4 }, 0.1f, 0.5f, { 0.5f, 0.1f }, { 4, 4 }, 0.0f },
	};
	for( const Case& c : cases )
	{
		b2BoxDef box;
		box.friction = 0.7f;
		box.density = 3.0f;
		MakeLineBox( box, c.from, c.to, c.half, c.extra );
		EXPECT_NEAR( c.extents.x, box.extents.x, 1e-6f );
		EXPECT_NEAR( c.extents.y, box.extents.y, 1e-6f );
		EXPECT_NEAR( c.position.x, box.localPosition.x, 1e-6f );
		EXPECT_NEAR( c.position.y, box.localPosition.y, 1e-6f );
		EXPECT_NEAR( c.rotation, box.localRotation, 1e-6f );
		EXPECT_EQ( 0.7f, box.friction ) << "the rest stays as the caller set it";
		EXPECT_EQ( 3.0f, box.density );
	}
}

TEST( DrawnBodies, TriangleAreaSign )
{
	EXPECT_TRUE( IsTriangleAreaPositive( { 0, 0 }, { 1, 0 }, { 0, 1 } ) );
	EXPECT_FALSE( IsTriangleAreaPositive( { 0, 0 }, { 0, 1 }, { 1, 0 } ) );
	// Three points on one line have the area 0, which does not count as positive.
	EXPECT_FALSE( IsTriangleAreaPositive( { 0, 0 }, { 1, 1 }, { 2, 2 } ) );
}

TEST_F( OptionsTest, PolygonShapesAreTrianglesOfTheOutline )
{
	const Outline square = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
	const Outline concaveL = { { 0, 0 }, { 3, 0 }, { 3, 1 }, { 1, 1 }, { 1, 3 }, { 0, 3 } };
	// A simple polygon of n corners is cut into n - 2 triangles, whichever way it runs: 4 corners
	// give 2, the 6 of the L give 4, and 40 give 38.
	struct Case
	{
		const char* name;
		Outline outline;
		std::size_t shapes;
	} cases[] = {
		{ "square", square, 2 },
		{ "square the other way round", Reversed( square ), 2 },
		{ "concave L", concaveL, 4 },
		{ "concave L the other way round", Reversed( concaveL ), 4 },
		{ "circle of 40 corners", Circle( 40, 2.0f ), 38 },
	};
	for( Case& c : cases )
	{
		Outline outline = c.outline;
		// Measured before the call, which adds the closing point to the outline.
		const float area = GetPolygonArea( outline );
		const CShapeDefList shapes = CreatePolygonShapes( b2PhysVec2( 5, 5 ), 0.0f, outline, 0.3f, 1.0f );
		EXPECT_EQ( c.shapes, shapes.size() ) << c.name;
		// Equal areas, together with the winding check on each triangle, show that the cut neither
		// leaves gaps nor reaches outside the notch of the L.
		EXPECT_NEAR( area, PolygonShapesArea( shapes, c.name ), area * 1e-4f ) << c.name;
		// The caller's outline is closed by its first point.
		ASSERT_EQ( c.outline.size() + 1, outline.size() ) << c.name;
		EXPECT_EQ( outline.front(), outline.back() ) << c.name;
		for( const std::unique_ptr< b2ShapeDef >& shape : shapes )
		{
			EXPECT_EQ( 0.3f, shape->friction ) << c.name;
			EXPECT_EQ( 1.0f, shape->density ) << c.name;
			// The bounce is not an argument of the call, so it has to be filled in by the builder.
			EXPECT_EQ( 0.15f, shape->restitution ) << c.name;
		}
	}

	Outline empty;
	// Without a first point there is nothing to close with, so the empty outline also stays empty.
	EXPECT_TRUE( CreatePolygonShapes( b2PhysVec2( 0, 0 ), 0.0f, empty, 0.3f, 1.0f ).empty() );
	EXPECT_TRUE( empty.empty() );
}

TEST_F( OptionsTest, PolygonShapesLeaveOutSlivers )
{
	// The third corner lies a millionth off the line of the first two: the
	// triangle there has next to no area.
	Outline outline = { { 0, 0 }, { 1, 0 }, { 2, 1e-6f }, { 2, 2 }, { 0, 2 } };
	const float area = GetPolygonArea( outline );
	const CShapeDefList shapes = CreatePolygonShapes( b2PhysVec2( 0, 0 ), 0.0f, outline, 0.3f, 1.0f );
	// The number of triangles is left open, as it depends on where the cut begins; the sliver
	// itself has an area of only 5e-7, far inside the tolerance below.
	EXPECT_FALSE( shapes.empty() );
	EXPECT_NEAR( area, PolygonShapesArea( shapes, "sliver" ), 1e-4f );
}

TEST_F( OptionsTest, PolygonShapesUseTheFirst64PointsOnly )
{
	// 99 corners round a circle: the outline closed is 100 points, of which
	// the first 64 are cut, an arc closed by its chord.
	Outline outline = Circle( 99, 3.0f );
	// Copied before the call, as the reference for which points may be used.
	const Outline arc( outline.begin(), outline.begin() + 64 );
	const CShapeDefList shapes = CreatePolygonShapes( b2PhysVec2( 0, 0 ), 0.0f, outline, 0.3f, 1.0f );
	// 64 corners make 64 - 2 = 62 triangles.
	EXPECT_EQ( 62u, shapes.size() );
	EXPECT_NEAR( GetPolygonArea( arc ), PolygonShapesArea( shapes, "first 64" ), 1e-3f );
	for( const std::unique_ptr< b2ShapeDef >& shape : shapes )
	{
		const b2PolyDef& poly = static_cast< const b2PolyDef& >( *shape );
		for( int k = 0; k < 3; ++k )
		{
			// The coordinates are compared exactly: cutting only picks corners of the outline and
			// must not compute new ones.
			bool found = false;
			for( const CFloatPoint& p : arc )
				found = found || ( p.x == poly.vertices[ k ].x && p.y == poly.vertices[ k ].y );
			EXPECT_TRUE( found );
		}
	}
}

TEST_F( OptionsTest, OutlinesThatCannotBeCutBecomeBoxesAlongThemselves )
{
	// A figure eight: four boxes along its four edges, closed once.
	Outline eight = { { 0, 0 }, { 2, 2 }, { 2, 0 }, { 0, 2 } };
	CLogCapture log;
	const CShapeDefList shapes = CreatePolygonShapes( b2PhysVec2( 0, 0 ), 0.0f, eight, 0.3f, 1.0f );
	ASSERT_EQ( 4u, shapes.size() );
	// The closing point is added once, although the cut was tried before the boxes were made.
	EXPECT_EQ( 5u, eight.size() );
	for( const std::unique_ptr< b2ShapeDef >& shape : shapes )
	{
		ASSERT_EQ( e_boxShape, shape->type );
		EXPECT_FLOAT_EQ( 0.035f, static_cast< const b2BoxDef& >( *shape ).extents.y );
	}
	// The first edge runs from (0, 0) to (2, 2) and is 2 * sqrt( 2 ) long; extents hold half of
	// that.
	EXPECT_FLOAT_EQ( std::sqrt( 2.0f ), static_cast< const b2BoxDef& >( *shapes[ 0 ] ).extents.x );
	// Falling back to boxes is an ordinary case and logs nothing.
	EXPECT_TRUE( log.Lines().empty() ) << log.Joined();

	// With the line method only, a polygon of 4 points becomes 4 boxes along
	// its closed outline.
	GameplayOptions().useOnlyLineMethod = true;
	Outline square = { { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } };
	const CShapeDefList boxes = CreatePolygonShapes( b2PhysVec2( 0, 0 ), 0.0f, square, 0.3f, 1.0f );
	ASSERT_EQ( 4u, boxes.size() );
	EXPECT_EQ( 5u, square.size() );
	// The last box covers the closing edge from (0, 2) back to (0, 0), whose middle is (0, 1).
	const b2BoxDef& closing = static_cast< const b2BoxDef& >( *boxes[ 3 ] );
	EXPECT_FLOAT_EQ( 0.0f, closing.localPosition.x );
	EXPECT_FLOAT_EQ( 1.0f, closing.localPosition.y );
}

TEST_F( OptionsTest, LineShapesStopAtTheBodysLimit )
{
	// An open line of n points has n - 1 segments, a closed one has n. So 64 points stay below the
	// limit of 64 boxes when open (63) and reach it when closed, and 70 points lose their last 5
	// segments.
	struct Case
	{
		int points;
		bool close;
		std::size_t boxes;
		bool error;
	} cases[] = {
		{ 0, true, 0, false },
		{ 1, false, 0, false },
		{ 1, true, 1, false },  // closed onto itself: one box of no length
		{ 2, false, 1, false },
		{ 64, false, 63, false },
		// The limit is reached with the last segment: the line is still logged.
		{ 65, false, 64, true },
		{ 70, false, 64, true },
		{ 64, true, 64, true },
	};
	// The option goes straight into extents.y, which is half a side, so these boxes are 0.1 thick.
	GameplayOptions().physicsLineBoxThickness = 0.05f;
	for( const Case& c : cases )
	{
		Outline line;
		for( int i = 0; i < c.points; ++i )
			line.push_back( CFloatPoint( 0.5f * i, 0.1f * ( i % 2 ) ) );
		CLogCapture log;
		const CShapeDefList shapes = CreatePolygonLineShape( b2PhysVec2( 0, 0 ), 0.0f, line, 0.4f, 0.0f, c.close );
		EXPECT_EQ( c.boxes, shapes.size() ) << c.points;
		EXPECT_EQ( c.error, log.Contains( "CreatePolygonLineShape() - too many polygons for one body" ) ) << c.points;
		if( c.error )
		{
			EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( "CreatePolygonLineShape() - too many polygons for one body" ) );
		}
		// A closed line keeps its added point even where the limit stopped the boxes: 64 points
		// become 65. An empty line gets none.
		EXPECT_EQ( c.points + ( c.close && c.points > 0 ? 1u : 0u ), line.size() );
		for( const std::unique_ptr< b2ShapeDef >& shape : shapes )
		{
			EXPECT_FLOAT_EQ( 0.05f, static_cast< const b2BoxDef& >( *shape ).extents.y );
			EXPECT_EQ( 0.4f, shape->friction );
			EXPECT_EQ( 0.0f, shape->density );
		}
	}
}

TEST( DrawnBodies, ReadsOldOutlines )
{
	vorn::CXmlHandler handler;
	vorn::CXmlParser parser;
	parser.SetHandler( &handler );
	// Covers an element of another name, which is skipped, a coordinate that is not a number,
	// which reads as 0, and a missing x, which is 0 too.
	parser.ParseString( "<PolygonVertices><Vertex x=\"1\" y=\"2\"/><Other x=\"9\" y=\"9\"/><Vertex x=\"-3.5\" y=\"nan\"/><Vertex y=\"4\"/></PolygonVertices>" );
	vorn::CXmlNode* root = handler.GetRootNode();
	ASSERT_NE( nullptr, root );
	// The point already in the outline must be gone after reading: the list is replaced, not added
	// to.
	Outline outline = { { 7, 7 } };
	vorn::CXmlSerializer reader( root, vorn::CXmlSerializer::MODE_READ );
	ReadOldVertexList( reader, outline );
	EXPECT_EQ( ( Outline{ { 1, 2 }, { -3.5f, 0 }, { 0, 4 } } ), outline );

	vorn::CXmlSerializer writer( root, vorn::CXmlSerializer::MODE_WRITE );
	// The same function runs in write mode, where it must leave both the tree and the outline as
	// they are.
	ReadOldVertexList( writer, outline );
	EXPECT_EQ( 4, root->GetChildCount() ) << "nothing is written";
	EXPECT_EQ( 3u, outline.size() );
	// The tree is the test's to release, after the reader and the writer that work on it have been
	// used.
	vorn::ReleaseXmlNode( root );
}

//.............................................................................

// Hears of the drawings, and stands in for the level's user pins.
class CDrawingListener : public IPhysicsTaskListener
{
public:
	void OnObjectDrawn( int kind, const CFloatPoint& position ) override
	{
		kinds.push_back( kind );
		positions.push_back( position );
	}
	bool IsUserPinInside( const std::vector< CFloatPoint >& outline ) override
	{
		// Keeps a copy of each outline asked about and gives the answer that the test has set in
		// pinInside.
		asked.push_back( outline );
		return pinInside;
	}
	void OnDrawnBodyAdded( b2PhysBody* body ) override { attached.push_back( body ); }

	// kinds and positions grow together, so the same index in both belongs to one drawing.
	std::vector< int > kinds;
	std::vector< CFloatPoint > positions;
	bool pinInside = false;
	std::vector< std::vector< CFloatPoint > > asked;
	std::vector< b2PhysBody* > attached;
};

class DrawnBodiesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The task keeps a pointer to the listener, which is a member of the fixture and so
		// outlives the task that TearDown deletes.
		task = new CPhysicsTask;
		task->AddListener( &listener );
	}

	void TearDown() override
	{
		delete task;
		GameplayOptions() = COptionsGameplay();
	}

	// The cast is not checked, so this is meant for bodies made by the task, whose user data is
	// their bridge.
	CQuilloGraphicsBridge* Bridge( b2PhysBody* body )
	{
		return static_cast< CQuilloGraphicsBridge* >( body->GetUserData() );
	}

	CPhysicsTask* task = nullptr;
	CDrawingListener listener;
};

TEST_F( DrawnBodiesTest, BoxesAndCirclesAreRefusedUnlessBothSidesExceedTheLimit )
{
	// The limit of 0.03 is itself refused and 0.0301 passes. NaN is refused as well, since a
	// comparison with it is false: the check has to ask whether both sides exceed the limit, not
	// whether one falls short.
	struct Case
	{
		float w, h;
		bool made;
		const char* line;
	} cases[] = {
		{ 0.03f, 1.0f, false, "No AddObject called, because: 0.03, 1" },
		{ 1.0f, 0.03f, false, "No AddObject called, because: 1, 0.03" },
		{ 0.0301f, 0.0301f, true, nullptr },
		{ -2.0f, 1.0f, false, "No AddObject called, because: -2, 1" },
		{ std::nanf( "" ), 1.0f, false, "No AddObject called, because: nan, 1" },
	};
	for( const Case& c : cases )
	{
		CLogCapture log;
		Outline outline;
		b2PhysBody* body = task->AddObject( b2PhysVec2( 0, 0 ), 0.0f, b2PhysVec2( c.w, c.h ), SHAPE_BOX, CSpritePtr(), false, false, outline );
		EXPECT_EQ( c.made, body != nullptr ) << c.w << " x " << c.h;
		if( c.line )
		{
			ASSERT_EQ( 1u, log.Lines().size() ) << c.line;
			EXPECT_EQ( c.line, log.Lines()[ 0 ].first );
			EXPECT_EQ( CLog::LINE_DEBUG, log.Lines()[ 0 ].second );
		}
	}
	// The five cases hold one accepted box, the one of 0.0301 x 0.0301.
	EXPECT_EQ( 1u, listener.kinds.size() ) << "only the accepted drawing is told";

	CLogCapture log;
	Outline outline;
	EXPECT_EQ( nullptr, task->AddObject( b2PhysVec2( 0, 0 ), 0.0f, b2PhysVec2( 0, 0 ), SHAPE_CIRCLE, CSpritePtr(), false, false, outline ) );
	// A circle without size logs a line of its own before the refusal it shares with the boxes.
	EXPECT_EQ( ( std::vector< std::string >{ "Object from hell", "No AddObject called, because: 0, 0" } ), log.Texts() );
}

TEST_F( DrawnBodiesTest, BoxAndCircleBodies )
{
	Outline outline;
	// The two flags stand for static and removeable. The box gets false and true, the circle
	// further down true and false, so each flag is seen both ways.
	b2PhysBody* box = task->AddObject( b2PhysVec2( 3, -2 ), 0.5f, b2PhysVec2( 2, 3 ), SHAPE_BOX, CSpritePtr(), false, true, outline );
	ASSERT_NE( nullptr, box );
	ASSERT_EQ( 1, CountShapes( box, e_polyShape ) );
	// The half sides are 1 and 1.5, so the area and with it the mass is 4 * 1 * 1.5 = 6.
	EXPECT_FLOAT_EQ( 4.0f * 1.0f * 1.5f, box->GetMass() ) << "density 1 over the 2 x 3 box";
	EXPECT_NEAR( 3.0f, box->GetCenterPosition().x, 1e-5f );
	EXPECT_NEAR( -2.0f, box->GetCenterPosition().y, 1e-5f );
	EXPECT_NEAR( 0.5f, box->GetRotation(), 1e-6f );
	ASSERT_NE( nullptr, Bridge( box ) );
	EXPECT_EQ( SHAPE_BOX, Bridge( box )->GetShapeKind() );
	EXPECT_EQ( "removeable", Bridge( box )->GetName() );
	EXPECT_EQ( 0.3f, box->GetShapeList()->m_friction );
	EXPECT_EQ( 0.15f, box->GetShapeList()->m_restitution );

	b2PhysBody* circle = task->AddObject( b2PhysVec2( -3, -2 ), 0.0f, b2PhysVec2( 2, 3 ), SHAPE_CIRCLE, CSpritePtr(), true, false, outline );
	ASSERT_NE( nullptr, circle );
	ASSERT_EQ( 1, CountShapes( circle, e_circleShape ) );
	// The radius is half of the first size, 2 / 2 = 1; the 3 plays no part.
	EXPECT_FLOAT_EQ( 1.0f, static_cast< b2CircleShape* >( circle->GetShapeList() )->m_radius );
	EXPECT_TRUE( circle->IsStatic() );
	EXPECT_EQ( SHAPE_CIRCLE, Bridge( circle )->GetShapeKind() );
	EXPECT_NE( "removeable", Bridge( circle )->GetName() );

	EXPECT_EQ( ( std::vector< int >{ SHAPE_BOX, SHAPE_CIRCLE } ), listener.kinds );
	EXPECT_EQ( ( std::vector< b2PhysBody* >{ box, circle } ), listener.attached );
}

TEST_F( DrawnBodiesTest, NothingIsAddedToAnOverloadedWorld )
{
	Outline outline = { { 0, 0 }, { 1, 0 }, { 0, 1 } };
	b2SetWorldOverloaded( true );
	CLogCapture log;
	EXPECT_EQ( nullptr, task->AddObject( b2PhysVec2( 0, 0 ), 0.0f, b2PhysVec2( 1, 1 ), SHAPE_BOX, CSpritePtr(), false, false, outline ) );
	EXPECT_EQ( nullptr, task->AddPolygonObject( b2PhysVec2( 0, 0 ), 0.0f, outline, SHAPE_POLYGON, CSpritePtr(), false, false ) );
	EXPECT_EQ( nullptr, task->AddLineObject( b2PhysVec2( 0, 0 ), 0.0f, outline, SHAPE_LINE, CSpritePtr(), false, false ) );
	// The flag belongs to the engine and not to this task, so left on it would make later tests
	// fail to add bodies.
	b2SetWorldOverloaded( false );
	EXPECT_TRUE( log.Lines().empty() );
	EXPECT_TRUE( listener.kinds.empty() );
	// The refusal comes before the outline is touched: the polygon call has not added its closing
	// point.
	EXPECT_EQ( 3u, outline.size() );
}

// A polygon needs three points and a line two. Fewer are turned down without a log line, unlike a
// box that is too small.
TEST_F( DrawnBodiesTest, PolygonsAndLinesNeedTheirPoints )
{
	CLogCapture log;
	Outline two = { { 0, 0 }, { 1, 0 } };
	Outline one = { { 0, 0 } };
	EXPECT_EQ( nullptr, task->AddPolygonObject( b2PhysVec2( 0, 0 ), 0.0f, two, SHAPE_POLYGON, CSpritePtr(), false, false ) );
	EXPECT_EQ( nullptr, task->AddLineObject( b2PhysVec2( 0, 0 ), 0.0f, one, SHAPE_LINE, CSpritePtr(), false, false ) );
	EXPECT_TRUE( log.Lines().empty() );

	// The two points refused as a polygon do as a line: one segment, one box.
	b2PhysBody* line = task->AddLineObject( b2PhysVec2( 0, 0 ), 0.0f, two, SHAPE_LINE, CSpritePtr(), false, false );
	ASSERT_NE( nullptr, line );
	EXPECT_EQ( 1, CountShapes( line ) );
	EXPECT_EQ( SHAPE_LINE, Bridge( line )->GetShapeKind() );
}

TEST_F( DrawnBodiesTest, ALongLineGets64Boxes )
{
	Outline line;
	for( int i = 0; i < 70; ++i )
		line.push_back( CFloatPoint( 0.3f * i - 10.0f, 0.2f * ( i % 3 ) ) );
	CLogCapture log;
	b2PhysBody* body = task->AddLineObject( b2PhysVec2( 0, -5 ), 0.0f, line, SHAPE_LINE, CSpritePtr(), false, false );
	// Too many segments shorten the chain but do not refuse the body: 70 points have 69 segments,
	// of which the first 64 get a box.
	ASSERT_NE( nullptr, body );
	EXPECT_EQ( 64, CountShapes( body, e_polyShape ) );
	EXPECT_TRUE( log.Contains( "CreatePolygonLineShape() - too many polygons for one body" ) );
	EXPECT_EQ( 70u, line.size() ) << "a line is not closed";
}

TEST_F( DrawnBodiesTest, SolidPolygonsGrowTheOutlineByItsClosingPoint )
{
	Outline outline = Circle( 12, 1.5f );
	b2PhysBody* body = task->AddPolygonObject( b2PhysVec2( 4, -3 ), 0.0f, outline, SHAPE_POLYGON, CSpritePtr(), false, false );
	ASSERT_NE( nullptr, body );
	// 12 corners give 12 - 2 = 10 triangles.
	EXPECT_EQ( 10, CountShapes( body, e_polyShape ) );
	EXPECT_EQ( 13u, outline.size() );
	EXPECT_EQ( SHAPE_POLYGON, Bridge( body )->GetShapeKind() );
	// The corners lie evenly round the origin, so the centre of mass falls on the position given
	// to the call.
	EXPECT_NEAR( 4.0f, body->GetCenterPosition().x, 1e-4f );
	EXPECT_NEAR( -3.0f, body->GetCenterPosition().y, 1e-4f );
	// The regular 12-gon of radius 1.5 has the area 0.5 * 12 * 2.25 * sin( 30 degrees ) = 6.75,
	// which at density 1 is also the mass.
	EXPECT_NEAR( GetPolygonArea( Circle( 12, 1.5f ) ), body->GetMass(), 1e-3f ) << "density 1";

	// With the line method only: 4 points give 4 boxes.
	GameplayOptions().useOnlyLineMethod = true;
	Outline square = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
	b2PhysBody* boxes = task->AddPolygonObject( b2PhysVec2( -4, -3 ), 0.0f, square, SHAPE_POLYGON, CSpritePtr(), false, false );
	ASSERT_NE( nullptr, boxes );
	// The fourth box is the closing edge: a polygon made by the line method is closed, unlike a
	// hollow one, which gets three boxes from the same corners.
	EXPECT_EQ( 4, CountShapes( boxes ) );
}

TEST_F( DrawnBodiesTest, ADrawingAroundABodyIsHollow )
{
	// A small box lies at (0, -2); the drawings go round it.
	b2PhysBody* inside = test::MakeBox( task->GetWorld(), 0, -2, 0.3f, 0.3f );
	ASSERT_NE( nullptr, inside );
	const Outline around = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
	const b2PhysVec2 centre( 0, -2 );

	// In the game a body inside makes the drawing hollow unless a user pin is inside too; in the
	// editor it does so only with the option on.
	struct Case
	{
		const char* name;
		bool editor;
		bool inEditorOption;
		bool pinInside;
		bool hollow;
	} cases[] = {
		{ "game", false, false, false, true },
		{ "game, a user pin inside", false, false, true, false },
		{ "editor", true, false, false, false },
		{ "editor, hollow drawings on", true, true, false, true },
	};
	for( const Case& c : cases )
	{
		// The mode, the option and the pin's answer persist from case to case, so each case sets
		// all three.
		task->SetEditorMode( c.editor );
		GameplayOptions().physicsDoHollowObjectsInEditor = c.inEditorOption;
		listener.pinInside = c.pinInside;

		CLogCapture log;
		// A fresh copy for each case, since a solid polygon adds its closing point.
		Outline outline = around;
		b2PhysBody* polygon = task->AddPolygonObject( centre, 0.0f, outline, SHAPE_POLYGON, CSpritePtr(), false, false );
		ASSERT_NE( nullptr, polygon ) << c.name;
		EXPECT_EQ( c.hollow, log.Contains( "There was something inside the polygon" ) ) << c.name;
		if( c.hollow )
		{
			// Three boxes: the chain is not closed.
			EXPECT_EQ( 3, CountShapes( polygon ) ) << c.name;
			EXPECT_EQ( 4u, outline.size() ) << c.name;
			// A hollow polygon is turned into a line for good: its bridge carries the kind of a
			// line from then on.
			EXPECT_EQ( SHAPE_LINE, Bridge( polygon )->GetShapeKind() ) << c.name;
		}
		else
		{
			// The solid square is cut into two triangles, and its outline is closed, 4 + 1 points.
			EXPECT_EQ( 2, CountShapes( polygon ) ) << c.name;
			EXPECT_EQ( 5u, outline.size() ) << c.name;
			EXPECT_EQ( SHAPE_POLYGON, Bridge( polygon )->GetShapeKind() ) << c.name;
		}

		log.Clear();
		Outline boxOutline = around;
		b2PhysBody* box = task->AddObject( centre, 0.0f, b2PhysVec2( 2, 2 ), SHAPE_BOX, CSpritePtr(), false, false, boxOutline );
		ASSERT_NE( nullptr, box ) << c.name;
		EXPECT_EQ( c.hollow, log.Contains( "There was something inside: doing a 0" ) ) << c.name;
		// Hollow, the box is built from the outline as an open chain of three; solid, it is one
		// box from the size, and the outline serves only the check for bodies inside.
		EXPECT_EQ( c.hollow ? 3 : 1, CountShapes( box ) ) << c.name;
		EXPECT_EQ( SHAPE_BOX, Bridge( box )->GetShapeKind() ) << c.name << ": a hollow box keeps its kind";
		EXPECT_EQ( 4u, boxOutline.size() ) << c.name;

		// Both bodies go before the next case, so that it starts with the small box alone.
		// Removing only marks them here; DestroyPendingBodies completes it.
		task->GetImpl()->RemoveBody( polygon, true );
		task->GetImpl()->RemoveBody( box, true );
		task->GetWorld()->DestroyPendingBodies();
	}
	// The pins are asked whenever the check runs, with the outline in the world.
	ASSERT_EQ( 6u, listener.asked.size() );
	// The corner (-1, -1) is moved by the centre (0, -2) to (-1, -3).
	EXPECT_EQ( CFloatPoint( -1, -3 ), listener.asked[ 0 ][ 0 ] );
}

TEST_F( DrawnBodiesTest, TheLevelHearsOfDrawingsOutsideTheEditorOnly )
{
	Outline line = { { 0, 0 }, { 1, 1 } };
	task->AddLineObject( b2PhysVec2( 2, -1 ), 0.0f, line, SHAPE_LINE, CSpritePtr(), false, false );
	ASSERT_EQ( 1u, listener.kinds.size() );
	EXPECT_EQ( SHAPE_LINE, listener.kinds[ 0 ] );
	EXPECT_EQ( 2.0f, listener.positions[ 0 ].x );

	// From here the count of drawings stands still at one while the count of added bodies goes on
	// to two.
	task->SetEditorMode( true );
	task->AddLineObject( b2PhysVec2( 2, -1 ), 0.0f, line, SHAPE_LINE, CSpritePtr(), false, false );
	EXPECT_EQ( 1u, listener.kinds.size() );
	EXPECT_EQ( 2u, listener.attached.size() ) << "pins are joined in the editor too";
}

TEST_F( DrawnBodiesTest, OldLevelBodies )
{
	std::vector< COldBodyRecord > records( 5 );
	records[ 0 ].kind = SHAPE_BOX;
	records[ 0 ].size = b2PhysVec2( 2, 1 );
	records[ 0 ].name = "crate";
	records[ 1 ].kind = SHAPE_CIRCLE;
	records[ 1 ].size = b2PhysVec2( 1, 1 );
	records[ 1 ].position = b2PhysVec2( 5, 0 );
	records[ 1 ].isStatic = true;
	records[ 2 ].kind = SHAPE_POLYGON;
	records[ 2 ].position = b2PhysVec2( -5, 0 );
	records[ 2 ].outline = { { 0, 0 }, { 1, 0 }, { 0, 1 } };
	records[ 2 ].name = "wedge";
	// No shape has the kind 7, so this record is logged and passed over.
	records[ 3 ].kind = 7;
	records[ 4 ].kind = SHAPE_BOX;
	records[ 4 ].size = b2PhysVec2( 1, 1 );
	// The fifth record stays without a bridge and is skipped for that alone, as its box is valid.
	// The one of kind 7 has a bridge, so only its kind can be the reason it is refused.
	for( int i = 0; i < 4; ++i )
		records[ i ].bridge = CreateGraphicsBridge( nullptr, CSpritePtr() );

	CLogCapture log;
	// Counted first, so that bodies the world may already hold do not matter.
	const int before = task->GetWorld()->GetBodyCount();
	CDrawnBodyBuilder( *task->GetImpl() ).AddOldBodies( records );
	EXPECT_EQ( before + 3, task->GetWorld()->GetBodyCount() ) << "the unknown kind and the record without a bridge make nothing";
	EXPECT_TRUE( log.Contains( "OldSerializerHelper::AddToWorld() - unrecognized shape" ) );
	// The record's name becomes the body's, by which the task finds it.
	EXPECT_NE( nullptr, task->FindBody( "crate" ) );
	b2PhysBody* wedge = task->FindBody( "wedge" );
	ASSERT_NE( nullptr, wedge );
	// Three corners make a single triangle, so the old outline goes through the same cutting as a
	// drawn one.
	EXPECT_EQ( 1, CountShapes( wedge, e_polyShape ) );
	EXPECT_TRUE( listener.kinds.empty() ) << "old bodies are no drawings";
}

} // namespace
} // namespace quillo
