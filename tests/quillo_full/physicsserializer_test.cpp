/*
 * Checks how CPhysicsSerializer turns Box2D worlds into XML and back. The tests either build
 * bodies by hand and write them, or put together XML text, read it into a world and look at the
 * bodies and the log. The fixture owns one world; bodies carry a graphics bridge in their user
 * data, which has to be deleted before the world goes. New bodies stand at the front of Box2D's
 * list, so many tests read one body after another into the same world and look at the first.
 */
#include "quillo_full/physicsserializer.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/options/globaloptions.h"
#include "tests/quillo_full/leveltestutils.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using namespace test;
using vorn::CXmlNode;
using vorn::test::CLogCapture;

class PhysicsSerializerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		world = MakeWorld();
	}

	void TearDown() override
	{
		// The bridges are reached through the world's body list, so they have to go while the
		// world still exists.
		ClearBodies( world );
		delete world;
		// The options are shared by the whole program. One test changes the default density, which
		// must not reach the next one.
		GameplayOptions() = COptionsGameplay();
	}

	static void ClearBodies(b2PhysWorld* w)
	{
		for( b2PhysBody* body = w->GetBodyList(); body; body = body->GetNext() )
		{
			delete GetBridge( body );
			// The pointer is cleared so that nothing finds the deleted bridge through the body
			// afterwards.
			body->m_userData = nullptr;
		}
	}

	static std::vector< b2PhysBody* > Bodies(b2PhysWorld* w)
	{
		// The ground body is made by the world itself and not by a test or a file, so it is left
		// out. The order is Box2D's own, the newest body first.
		std::vector< b2PhysBody* > bodies;
		for( b2PhysBody* body = w->GetBodyList(); body; body = body->GetNext() )
			if( body != w->GetGroundBody() )
				bodies.push_back( body );
		return bodies;
	}

	static std::vector< b2Shape* > Shapes(b2PhysBody* body)
	{
		std::vector< b2Shape* > shapes;
		for( b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext() )
			shapes.push_back( shape );
		return shapes;
	}

	// A body needs a bridge to be written at all, so this gives it one without a sprite. The
	// bridge is then freed by ClearBodies; the body is returned to let the call wrap its creation.
	b2PhysBody* AddNamed(b2PhysBody* body, const std::string& name)
	{
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, CSpritePtr() );
		bridge->SetName( name );
		SetBridge( body, bridge );
		return body;
	}

	CXmlTree Write(b2PhysWorld* w)
	{
		// Writing gets by without a bridge factory; only reading has to make bridges.
		CPhysicsSerializer serializer( w, nullptr );
		return CXmlTree( vorn::ObjectToXmlNode( serializer, "World" ) );
	}

	void Read(const CXmlNode* node, b2PhysWorld* w)
	{
		// Bodies are added to whatever the world already holds, which the tests use to read
		// several times into one world.
		CPhysicsSerializer serializer( w, &factory );
		vorn::XmlNodeToObject( const_cast< CXmlNode* >( node ), serializer );
	}

	// A world element of one body with the shapes' XML.
	void ReadOneBody(const std::string& shapes, const std::string& body = "<Position x=\"0\" y=\"0\"/>")
	{
		// The body text stands before the shapes and can be replaced, so that a test can give a
		// bad position.
		CXmlTree tree = ParseXml( "<World><Bodies><Body>" + body + "<Shapes>" + shapes + "</Shapes></Body></Bodies></World>" );
		Read( tree.get(), world );
	}

	b2PhysWorld* world = nullptr;
	CQuilloGraphicsBridgeFactory factory;
};

// In these tests type 0 is used with a radius as a circle, 1 is the box and 2 a polygon with
// vertices.
std::string Shape(int type, const std::string& content)
{
	return "<Shape shape_type=\"" + std::to_string( type ) + "\">" + content + "</Shape>";
}

// std::to_string writes six decimals and no exponent: 0.7 becomes 0.700000, and 1e30 a long row of
// digits.
std::string Vertices(const std::vector< std::pair< float, float > >& points)
{
	std::string text = "<Vertices>";
	for( const auto& p : points )
		text += "<Vertex x=\"" + std::to_string( p.first ) + "\" y=\"" + std::to_string( p.second ) + "\"/>";
	return text + "</Vertices>";
}

// The corners run counter-clockwise, which the reader takes as they are; the square is 2 x 2.
const std::string unitSquare = Vertices( { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } } );

//.............................................................................

TEST_F(PhysicsSerializerTest, AWorldOfTheGroundBodyAloneWritesEmptyBodies)
{
	CXmlTree tree = Write( world );
	EXPECT_EQ( "World{Bodies}", vorn::test::DescribeXmlTree( tree.get() ) );
}

TEST_F(PhysicsSerializerTest, OnlyBodiesWithASerializableBridgeAreWritten)
{
	// Three bodies, three cases: the first has no bridge, the second has one and is written, the
	// third has one that is marked as not to be saved.
	MakeBox( world, 0, 0, 1, 1 );
	AddNamed( MakeBox( world, 3, 0, 1, 1 ), "kept" );
	b2PhysBody* rope = AddNamed( MakeBox( world, 6, 0, 1, 1 ), "da_rope_1" );
	GetBridge( rope )->SetSerializable( false );

	CXmlTree tree = Write( world );
	const CXmlNode* bodies = tree->GetChild( 0 );
	ASSERT_EQ( 1, bodies->GetChildCount() );
	EXPECT_EQ( "Body", bodies->GetChild( 0 )->GetName() );
	EXPECT_NE( std::string::npos, XmlFileText( bodies ).find( "kept" ) );
	// The world writer never writes an id.
	EXPECT_FALSE( bodies->GetChild( 0 )->HasAttribute( "id" ) );
}

TEST_F(PhysicsSerializerTest, ABodyComesBackWhereItWasWithItsShapesAndDamping)
{
	b2CircleDef circle;
	circle.radius = 0.5f;
	// The circle and the triangle lie off the body's origin, so that its centre of mass differs
	// from the origin and a mix-up of the two would show below.
	circle.localPosition.Set( 1.0f, 0.25f );
	circle.friction = 0.4f;
	circle.restitution = 0.25f;
	circle.density = 2.0f;
	circle.groupIndex = -3;
	b2PolyDef triangle;
	triangle.vertexCount = 3;
	triangle.vertices[ 0 ].Set( -2.0f, 0.0f );
	triangle.vertices[ 1 ].Set( 0.0f, 0.0f );
	triangle.vertices[ 2 ].Set( -1.0f, 1.5f );
	triangle.density = 1.0f;
	// A turned box, as the line bodies of drawings have them.
	b2BoxDef line;
	// Extents are half sizes in Box2D, so this box is 2 x 0.2.
	line.extents.Set( 1.0f, 0.1f );
	line.localPosition.Set( 0.0f, -1.0f );
	line.localRotation = 0.7f;
	line.density = 3.0f;
	b2PhysBodyDef def;
	def.position.Set( 2.0f, -3.0f );
	def.rotation = 0.5f;
	def.linearDamping = 0.1f;
	def.angularDamping = 0.2f;
	def.AddShape( &circle );
	def.AddShape( &triangle );
	def.AddShape( &line );
	b2PhysBody* original = AddNamed( world->CreateBody( &def ), "thing" );

	CXmlTree first = Write( world );
	const std::string text = XmlFileText( first.get() );
	// The file holds the damping as the definition gives it, although the body stores something
	// else; see the checks on the copy.
	EXPECT_NE( std::string::npos, text.find( "linearDamping=\"0.1\"" ) ) << text;
	EXPECT_NE( std::string::npos, text.find( "angularDamping=\"0.2\"" ) ) << text;

	b2PhysWorld* copy = MakeWorld();
	Read( first.get(), copy );
	const std::vector< b2PhysBody* > bodies = Bodies( copy );
	ASSERT_EQ( 1u, bodies.size() );
	b2PhysBody* body = bodies[ 0 ];
	// Both the centre of mass and the origin are compared: the centre also depends on the shapes
	// and densities, so it only fits if these came back as well.
	EXPECT_NEAR( original->GetCenterPosition().x, body->GetCenterPosition().x, 1e-4f );
	EXPECT_NEAR( original->GetCenterPosition().y, body->GetCenterPosition().y, 1e-4f );
	EXPECT_NEAR( original->GetOriginPosition().x, body->GetOriginPosition().x, 1e-4f );
	EXPECT_FLOAT_EQ( 0.5f, body->GetRotation() );
	// Box2D keeps the damping as the factor that is left, 1 - 0.1 = 0.9 and 1 - 0.2 = 0.8. A
	// writer that saved this factor as it stands would change the damping with each round trip.
	EXPECT_NEAR( 0.9f, body->m_linearDamping, 1e-6f );
	EXPECT_NEAR( 0.8f, body->m_angularDamping, 1e-6f );
	EXPECT_NEAR( original->GetMass(), body->GetMass(), 1e-4f );
	EXPECT_NEAR( original->GetInertia(), body->GetInertia(), 1e-3f );
	ASSERT_EQ( "thing", GetBridge( body )->GetName() );
	EXPECT_EQ( body, GetBridge( body )->GetBody() );

	// The shapes lie where they lay, with their materials.
	const std::vector< b2Shape* > before = Shapes( original );
	const std::vector< b2Shape* > after = Shapes( body );
	ASSERT_EQ( 3u, after.size() );
	// Written and read, the shapes keep their order.
	for( size_t k = 0; k < before.size(); ++k )
	{
		const b2Shape* was = before[ k ];
		const b2Shape* now = after[ k ];
		// The turned box is a polygon in the engine already, so its type stays the same even
		// though the file no longer knows it as a box.
		ASSERT_EQ( was->GetType(), now->GetType() );
		EXPECT_NEAR( was->GetPosition().x, now->GetPosition().x, 1e-4f );
		EXPECT_NEAR( was->GetPosition().y, now->GetPosition().y, 1e-4f );
		EXPECT_FLOAT_EQ( was->m_friction, now->m_friction );
		EXPECT_FLOAT_EQ( was->m_restitution, now->m_restitution );
		EXPECT_FLOAT_EQ( was->m_density, now->m_density );
		EXPECT_EQ( was->m_groupIndex, now->m_groupIndex );
		if( was->GetType() == e_circleShape )
			EXPECT_FLOAT_EQ( 0.5f, static_cast< const b2CircleShape* >( now )->m_radius );
		else
		{
			const b2PolyShape* p = static_cast< const b2PolyShape* >( was );
			const b2PolyShape* q = static_cast< const b2PolyShape* >( now );
			ASSERT_EQ( p->m_vertexCount, q->m_vertexCount );
			for( int i = 0; i < p->m_vertexCount; ++i )
			{
				// The vertices are stored about the shape's own centre. Together with the position
				// checked above they fix where the shape lies.
				EXPECT_NEAR( p->m_vertices[ i ].x, q->m_vertices[ i ].x, 1e-4f );
				EXPECT_NEAR( p->m_vertices[ i ].y, q->m_vertices[ i ].y, 1e-4f );
			}
		}
	}

	// Every round trip gives the same text: bodies and shapes keep their
	// order and their numbers.
	CXmlTree second = Write( copy );
	// A second trip is needed to see drift: one pass could still turn the order round or change
	// the last digits, and a comparison of the bodies would let that through.
	b2PhysWorld* third = MakeWorld();
	Read( second.get(), third );
	CXmlTree again = Write( third );
	EXPECT_EQ( text, XmlFileText( again.get() ) );
	EXPECT_EQ( text, XmlFileText( second.get() ) );

	// TearDown only knows the fixture's own world, so these two are cleaned up here, bridges
	// first.
	ClearBodies( copy );
	delete copy;
	ClearBodies( third );
	delete third;
}

TEST_F(PhysicsSerializerTest, DensityBoxSizeAndLocalRotationAsTheFileGivesThem)
{
	// A value of its own makes the default recognisable. It stands in for a missing density and
	// for a negative one, while 0 is a real value and is kept.
	GameplayOptions().physicsDefaultDensity = 2.5f;
	struct
	{
		std::string density;
		float expected;
	} densities[] = {
		{ "", 2.5f },
		{ "<Density>-3</Density>", 2.5f },
		{ "<Density>0</Density>", 0.0f },
		{ "<Density>0.75</Density>", 0.75f },
	};
	for( const auto& row : densities )
	{
		ReadOneBody( Shape( 0, "<LocalPosition x=\"0\" y=\"0\"/>" + row.density + "<Radius>1</Radius>" ) );
		b2PhysBody* body = Bodies( world ).front();
		EXPECT_FLOAT_EQ( row.expected, body->GetShapeList()->m_density ) << row.density;
		// A shape without density has no mass, and a body without mass is static in Box2D.
		EXPECT_EQ( row.expected == 0.0f, body->IsStatic() ) << row.density;
	}

	// A box is always 2 x 2, whatever the file says beside its type.
	ReadOneBody( Shape( 1, "<LocalPosition x=\"3\" y=\"0\"/><Radius>7</Radius>" +
		Vertices( { { 0, 0 }, { 9, 0 }, { 9, 9 } } ) + "<Friction>0.6</Friction>" ) );
	// The radius of 7 and the three vertices are ignored: four corners at 1 or -1 about the centre
	// are what is left.
	const b2PolyShape* box = static_cast< const b2PolyShape* >( Bodies( world ).front()->GetShapeList() );
	ASSERT_EQ( e_polyShape, box->GetType() );
	ASSERT_EQ( 4, box->m_vertexCount );
	for( int i = 0; i < 4; ++i )
	{
		EXPECT_FLOAT_EQ( 1.0f, std::fabs( box->m_vertices[ i ].x ) );
		EXPECT_FLOAT_EQ( 1.0f, std::fabs( box->m_vertices[ i ].y ) );
	}
	EXPECT_FLOAT_EQ( 0.6f, box->m_friction );

	// ... and it is written back as a polygon of four corners.
	CXmlTree tree = Write( world );
	const std::string text = XmlFileText( tree.get() );
	// The other bodies in this world are circles, so a polygon in the text can only be the box.
	EXPECT_NE( std::string::npos, text.find( "shape_type=\"2\"" ) );

	// "LocalRotation" is not read.
	ClearBodies( world );
	delete world;
	// A fresh world holds just the two bodies read next, so that they can be told apart by their
	// index.
	world = MakeWorld();
	const std::string triangle = Vertices( { { 0, 0 }, { 2, 0 }, { 0, 2 } } );
	ReadOneBody( Shape( 2, "<LocalRotation>1.0</LocalRotation>" + triangle ) );
	ReadOneBody( Shape( 2, "<LocalRotation>0</LocalRotation>" + triangle ) );
	const std::vector< b2PhysBody* > pair = Bodies( world );
	// The newest body comes first: index 1 is the one read first, with a rotation of 1.0, and
	// index 0 the one with 0. Equal vertices show that the rotation had no effect.
	const b2PolyShape* turned = static_cast< const b2PolyShape* >( pair[ 1 ]->GetShapeList() );
	const b2PolyShape* plain = static_cast< const b2PolyShape* >( pair[ 0 ]->GetShapeList() );
	for( int i = 0; i < 3; ++i )
	{
		EXPECT_FLOAT_EQ( plain->m_vertices[ i ].x, turned->m_vertices[ i ].x );
		EXPECT_FLOAT_EQ( plain->m_vertices[ i ].y, turned->m_vertices[ i ].y );
	}
}

TEST_F(PhysicsSerializerTest, ShapesTheEngineCannotTakeAreLeftOutWithAWarning)
{
	const std::string square = Shape( 2, unitSquare );
	// Some rows sit just where a rule begins. The four-cornered polygon has a positive area but
	// turns the wrong way at (1, 0.5), so it is rejected for its shape and not its size. A density
	// of 1e38 is a valid float by itself, but times the box's area of 4 it gives 4e38, more than a
	// float can hold. A shape without a type is treated like one of an unknown type.
	struct
	{
		std::string shape;
		std::string warning;
	} rows[] = {
		{ Shape( 0, "<Radius>0</Radius>" ), "a shape was left out: the radius must be above 0" },
		{ Shape( 0, "<Radius>-1</Radius>" ), "a shape was left out: the radius must be above 0" },
		{ Shape( 0, "<Radius>1e30</Radius>" ), "a shape was left out: the radius must be above 0" },
		{ Shape( 0, "<Radius>0.0001</Radius>" ), "a shape was left out: the circle has no area" },
		{ Shape( 2, Vertices( { { 0, 0 }, { 1, 0 } } ) ), "a shape was left out: a polygon needs 3 to 8 vertices, it has 2" },
		{ Shape( 2, "" ), "a shape was left out: a polygon needs 3 to 8 vertices, it has 0" },
		{ Shape( 2, Vertices( { { 0, 0 }, { 1, 1 }, { 2, 2 } } ) ), "a shape was left out: the polygon has no area" },
		{ Shape( 2, Vertices( { { 0, 0 }, { 2, 0 }, { 1, 0.5f }, { 1, 2 } } ) ), "a shape was left out: the polygon is not convex" },
		{ Shape( 2, Vertices( { { 0, 0 }, { 1e30f, 0 }, { 0, 1 } } ) ), "a shape was left out: a vertex is not a usable number" },
		{ Shape( 2, "<LocalPosition x=\"1e30\" y=\"0\"/>" + unitSquare ), "a shape was left out: a number is not usable" },
		{ Shape( 1, "<Density>1e38</Density>" ), "a shape was left out: mass is not finite" },
		{ Shape( 7, unitSquare ), "a shape was left out: the shape type is unknown" },
		{ "<Shape>" + unitSquare + "</Shape>", "a shape was left out: the shape type is unknown" },
	};
	for( const auto& row : rows )
	{
		CLogCapture log;
		// With a good shape beside it the body stays.
		ReadOneBody( row.shape + square );
		EXPECT_TRUE( log.Contains( "CPhysicsSerializer - " + row.warning ) ) << row.shape;
		b2PhysBody* body = Bodies( world ).front();
		// Only the square is left: a bad shape costs the body that one shape and not the others.
		EXPECT_EQ( 1u, Shapes( body ).size() ) << row.shape;
		// Alone, it leaves nothing to make a body of.
		const size_t count = Bodies( world ).size();
		// When every shape is rejected the body goes too. Kept without shapes it would turn into a
		// static body, which the file did not ask for.
		ReadOneBody( row.shape );
		EXPECT_EQ( count, Bodies( world ).size() ) << row.shape;
		EXPECT_TRUE( log.Contains( "CPhysicsSerializer - a body was left out: none of its shapes is usable" ) ) << row.shape;
	}
}

// A polygon of more vertices than a shape holds keeps the first ones.
TEST_F(PhysicsSerializerTest, APolygonOfNineVerticesKeepsItsFirstEight)
{
	// The ninth point lies between the eighth and the first, so it can be dropped and a convex
	// polygon remains.
	const std::vector< std::pair< float, float > > ring = { { 1, 0 }, { 0.7f, 0.7f }, { 0, 1 }, { -0.7f, 0.7f }, { -1, 0 },
		{ -0.7f, -0.7f }, { 0, -1 }, { 0.7f, -0.7f }, { 0.9f, -0.3f } };
	CLogCapture log;
	ReadOneBody( Shape( 2, Vertices( ring ) ) );
	EXPECT_TRUE( log.Contains( "CPhysicsSerializer - a shape was mended: a polygon of 9 vertices keeps its first 8" ) );
	ASSERT_EQ( 1u, Bodies( world ).size() );
	const b2Shape* shape = Bodies( world ).front()->GetShapeList();
	ASSERT_NE( nullptr, shape );
	ASSERT_EQ( e_polyShape, shape->GetType() );
	const b2PolyShape* poly = static_cast< const b2PolyShape* >( shape );
	ASSERT_EQ( 8, poly->m_vertexCount );
	// The shape holds its vertices about its centroid: the edges between them
	// are the ring's first eight points.
	for( int i = 0; i < 8; ++i )
	{
		// The difference of two vertices does not depend on where the centre is, so the centroid
		// need not be worked out. The last edge runs from point 8 straight back to point 1, (0.3,
		// 0.7), which shows that the ninth is gone.
		const b2PhysVec2 edge = poly->m_vertices[ ( i + 1 ) % 8 ] - poly->m_vertices[ i ];
		const size_t next = ( i + 1 ) % 8;
		EXPECT_NEAR( ring[ next ].first - ring[ i ].first, edge.x, 1e-5f ) << i;
		EXPECT_NEAR( ring[ next ].second - ring[ i ].second, edge.y, 1e-5f ) << i;
	}
}

TEST_F(PhysicsSerializerTest, ShapesThatCanBeMendedAreMended)
{
	// The friction of 0.2 and the restitution of 0 in the rows that do not set them are the
	// reader's defaults. The circles also give no radius and are still made.
	struct
	{
		std::string shape;
		std::string note;
		float friction;
		float restitution;
	} rows[] = {
		{ Shape( 2, Vertices( { { 0, 0 }, { 0, 2 }, { 2, 0 } } ) ), "a clockwise polygon was reversed", 0.2f, 0.0f },
		{ Shape( 0, "<Friction>-1</Friction>" ), "the friction was raised to 0", 0.0f, 0.0f },
		{ Shape( 0, "<Restitution>2</Restitution>" ), "the restitution was clamped to [0, 1]", 0.2f, 1.0f },
		{ Shape( 0, "<Restitution>-0.5</Restitution>" ), "the restitution was clamped to [0, 1]", 0.2f, 0.0f },
	};
	for( const auto& row : rows )
	{
		CLogCapture log;
		ReadOneBody( row.shape );
		EXPECT_TRUE( log.Contains( "CPhysicsSerializer - a shape was mended: " + row.note ) ) << row.shape;
		const b2Shape* shape = Bodies( world ).front()->GetShapeList();
		ASSERT_NE( nullptr, shape ) << row.shape;
		EXPECT_FLOAT_EQ( row.friction, shape->m_friction );
		EXPECT_FLOAT_EQ( row.restitution, shape->m_restitution );
		if( shape->GetType() == e_polyShape )
		{
			const b2PolyShape* poly = static_cast< const b2PolyShape* >( shape );
			// The sum of cross products is twice the signed area. The triangle has an area of 2,
			// so the result is 4 if it runs counter-clockwise and would be -4 had it not been
			// reversed.
			float twiceArea = 0;
			for( int i = 0; i < poly->m_vertexCount; ++i )
				twiceArea += b2Cross( poly->m_vertices[ i ], poly->m_vertices[ ( i + 1 ) % poly->m_vertexCount ] );
			EXPECT_NEAR( 4.0f, twiceArea, 1e-4f );
		}
	}
}

TEST_F(PhysicsSerializerTest, BodiesOfUnusableNumbersAreLeftOutAndShapelessBodiesStay)
{
	CLogCapture log;
	// 1e30 still fits a float, but the reader does not accept it as a position. The good square
	// shows that the position alone is the reason.
	ReadOneBody( Shape( 2, unitSquare ), "<Position x=\"1e30\" y=\"0\"/>" );
	EXPECT_TRUE( Bodies( world ).empty() );
	EXPECT_TRUE( log.Contains( "CPhysicsSerializer - a body was left out: its position is not a usable number" ) );

	// A body the file gives without shapes is meant so: static, no shapes.
	CXmlTree tree = ParseXml( "<World><Bodies><Body><Position x=\"1\" y=\"2\"/></Body><Other/></Bodies></World>" );
	Read( tree.get(), world );
	ASSERT_EQ( 1u, Bodies( world ).size() );
	// This differs from a body whose shapes were all rejected, which is dropped. The neighbouring
	// element named Other is passed over.
	EXPECT_TRUE( Bodies( world ).front()->IsStatic() );
	EXPECT_EQ( nullptr, Bodies( world ).front()->GetShapeList() );

	// Reading only adds.
	Read( tree.get(), world );
	// The same tree read again gives a second body; the reader neither replaces nor compares.
	EXPECT_EQ( 2u, Bodies( world ).size() );

	// No "Bodies", no bodies.
	CXmlTree bare = ParseXml( "<World><Body/></World>" );
	Read( bare.get(), world );
	// A Body directly under World does not count, so the number stays at 2.
	EXPECT_EQ( 2u, Bodies( world ).size() );
}

TEST_F(PhysicsSerializerTest, ABodyKeepsItsFirst64Shapes)
{
	std::string shapes;
	for( int i = 0; i < 70; ++i )
		shapes += Shape( 0, "<LocalPosition x=\"" + std::to_string( i ) + "\" y=\"0\"/><Radius>0.4</Radius>" );
	CLogCapture log;
	ReadOneBody( shapes );
	// Of the 70 good circles 64 are kept and 70 - 64 = 6 are reported, in one warning for the
	// body.
	EXPECT_EQ( 64u, Shapes( Bodies( world ).front() ).size() );
	EXPECT_TRUE( log.Contains( "CPhysicsSerializer - a body has more than 64 shapes, 6 were left out" ) );
}

TEST_F(PhysicsSerializerTest, ABodyEntryWritesAnIdAndLeavesOutGraphicsWhenAsked)
{
	b2PhysBody* body = AddNamed( MakeBox( world, 1, 1, 0.5f, 0.5f ), "piece" );
	// This node is held by a plain pointer, so the test releases it itself at the end.
	vorn::CXmlNode* node = vorn::CXmlNode::Create();
	node->SetName( "RBody" );
	vorn::CXmlSerializer xml( node, vorn::CXmlSerializer::MODE_WRITE );
	// The 3 is written as the id, and false leaves out the graphics element. Writing a whole world
	// gives no id.
	CPhysicsSerializer::WriteBody( xml, body, 3, false );
	EXPECT_EQ( "3", vorn::AnyToString( node->GetAttribute( "id" ) ) );
	EXPECT_FALSE( xml.HasChild( "Gfx" ) );

	// Read with or without "Gfx": without it the body keeps an empty bridge.
	vorn::CXmlSerializer reader( node, vorn::CXmlSerializer::MODE_READ );
	// The copy goes into the same world as its original, so TearDown frees both bridges.
	b2PhysBody* copy = CPhysicsSerializer::ReadBody( reader, world, &factory );
	ASSERT_NE( nullptr, copy );
	ASSERT_NE( nullptr, GetBridge( copy ) );
	// The name is stored with the graphics, so it is lost here. The bridge itself must still be
	// there, because other code reaches the body's data through it.
	EXPECT_EQ( "", GetBridge( copy )->GetName() );
	EXPECT_NEAR( 1.0f, copy->GetCenterPosition().x, 1e-5f );
	vorn::ReleaseXmlNode( node );
}

} // namespace
} // namespace quillo
