/*
 * Turns physics bodies into XML and back. SerializeWorld takes its direction from the serializer:
 * writing sends each body that qualifies through a CBodyEntry, reading makes one entry per "Body"
 * node. An entry being read first gathers plain definitions and a graphics bridge, and the world
 * is touched only in CreateBody, so Serialize has to run before it. A bad shape costs only itself
 * unless no usable shape is left, and a refused body does not stop the bodies after it. The entry
 * owns the bridge until the engine has made the body, and from then on the body carries it.
 */
#include "quillo_full/physicsserializer.h"

#include "quillo_full/graphicsbridge.h"
#include "quillo_full/graphicsbridgeinterface.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/shapedefcheck.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

using namespace vorn::physics;

namespace {

const char* const who = "CPhysicsSerializer";

// User data is an untyped pointer, so this cast holds only when exactly an IGraphicsBridge pointer
// was stored there, as CreateBody does. Storing a derived pointer without converting it first
// could give a wrong address here. No body, or a body without a bridge, gives null.
IGraphicsBridge* GetBodyBridge(b2PhysBody* body)
{
	return body ? static_cast< IGraphicsBridge* >( body->GetUserData() ) : nullptr;
}

// The passed value comes back unchanged when the node is null or lacks the attribute, so the
// caller chooses the default.
float ReadFloatAttribute(const vorn::CXmlNode* node, const char* name, float value)
{
	if( node && node->HasAttribute( name ) )
		return vorn::CAnyContainerCast< float >( node->GetAttribute( name ) );
	return value;
}

void WriteShape(vorn::CXmlSerializer& xml, const b2Shape* shape)
{
	xml.WriteAttribute( "shape_type", vorn::CAnyContainer( static_cast< int >( shape->GetType() ) ) );
	// The engine keeps a shape's place relative to the body's centre of
	// mass and a polygon's corners about its centroid; the file keeps what
	// the shape was made of, in the body's own frame, so that reading it
	// again makes the same shape instead of one rounded a little.
	vorn::WriteFloatPointElement( xml, "LocalPosition", shape->m_givenLocalPosition.x, shape->m_givenLocalPosition.y );
	xml.WriteChildValue( 0.0f, "LocalRotation" );
	xml.WriteChildValue( shape->m_friction, "Friction" );
	xml.WriteChildValue( shape->m_restitution, "Restitution" );
	xml.WriteChildValue( shape->m_density, "Density" );
	xml.WriteChildValue( shape->m_groupIndex, "GroupIndex" );

	if( shape->GetType() == e_circleShape )
		xml.WriteChildValue( static_cast< const b2CircleShape* >( shape )->m_radius, "Radius" );
	else if( shape->GetType() == e_polyShape )
	{
		// Corners about the local position, local rotation included.
		const b2PolyShape* poly = static_cast< const b2PolyShape* >( shape );
		xml.StartNode( "Vertices" );
		for( int32 i = 0; i < poly->m_vertexCount; ++i )
			vorn::WriteFloatPointElement( xml, "Vertex", poly->m_givenVertices[ i ].x, poly->m_givenVertices[ i ].y );
		xml.EndNode( "Vertices" );
	}
}

// A shape definition from the current "Shape" node; null, with the reason,
// when the shape cannot be used.
std::unique_ptr< b2ShapeDef > ReadShape(vorn::CXmlSerializer& xml, std::string& reason, std::string& note)
{
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	// -1 matches no case of CreateShapeDef, so a node without "shape_type" ends as an unknown
	// type, just like one with a bad number.
	int type = -1;
	if( node && node->HasAttribute( "shape_type" ) )
		type = vorn::CAnyContainerCast< int >( node->GetAttribute( "shape_type" ) );
	std::unique_ptr< b2ShapeDef > def( CPhysicsSerializer::CreateShapeDef( type ) );
	if( !def )
	{
		reason = "the shape type is unknown";
		return nullptr;
	}

	// What was left of a polygon of too many vertices.
	std::string kept;

	// -1 marks a density that the file does not give.
	def->density = -1.0f;
	vorn::ReadFloatPointElement( xml, "LocalPosition", def->localPosition.x, def->localPosition.y );
	// "LocalRotation" is not read: files always hold 0 there, and the shape
	// keeps its vertices turned already.
	xml.ReadChildValue( def->friction, "Friction" );
	xml.ReadChildValue( def->restitution, "Restitution" );
	xml.ReadChildValue( def->density, "Density" );
	xml.ReadChildValue( def->groupIndex, "GroupIndex" );
	// Catches a missing element, where the -1 set above is still there, as well as a negative
	// number in the file. A density of 0 is kept as given.
	if( def->density < 0.0f )
		def->density = GameplayOptions().physicsDefaultDensity;

	if( type == e_circleShape )
		xml.ReadChildValue( static_cast< b2CircleDef* >( def.get() )->radius, "Radius" );
	else if( type == e_polyShape )
	{
		// The cast is sound because the same type number chose the definition's class in
		// CreateShapeDef.
		b2PolyDef* poly = static_cast< b2PolyDef* >( def.get() );
		int count = 0;
		// Without a "Vertices" child the count stays 0, and CheckShapeDef gets a polygon without
		// corners to judge.
		if( vorn::CXmlNode* vertices = xml.GetChild( "Vertices" ) )
		{
			for( int i = 0; i < vertices->GetChildCount(); ++i )
			{
				const vorn::CXmlNode* vertex = vertices->GetChild( i );
				if( vertex->GetName() != "Vertex" )
					continue;
				// The array has a fixed size, so only the first b2MaxPolyVertices corners are
				// stored, while the count runs on to let the note name the full number. With three
				// corners too many, count reaches the limit plus 3, goes into the note, and is
				// then cut back to the limit.
				if( count < b2MaxPolyVertices )
				{
					poly->vertices[ count ].x = ReadFloatAttribute( vertex, "x", 0.0f );
					poly->vertices[ count ].y = ReadFloatAttribute( vertex, "y", 0.0f );
				}
				++count;
			}
		}
		if( count > b2MaxPolyVertices )
		{
			kept = "a polygon of " + std::to_string( count ) + " vertices keeps its first " + std::to_string( b2MaxPolyVertices );
			count = b2MaxPolyVertices;
		}
		poly->vertexCount = count;
	}
	// A box keeps the definition's half extents (1, 1): files give no size.

	if( !CheckShapeDef( *def, reason, note ) )
		return nullptr;
	// Both notes go out as one text, the dropped corners first. The caller logs it, since the
	// shape is still used.
	if( !kept.empty() )
		note = note.empty() ? kept : kept + ", " + note;
	return def;
}

} // end of anonymous namespace

// Both pointers are borrowed and have to outlive the serializer. A null world is allowed: writing
// then gives an empty "Bodies" element and reading does nothing.
CPhysicsSerializer::CPhysicsSerializer(b2PhysWorld* world, IGraphicsBridgeFactory* factory) :
	myWorld( world ),
	myFactory( factory )
{
}

b2ShapeDef* CPhysicsSerializer::CreateShapeDef(int type)
{
	switch( type )
	{
	case e_circleShape:
		return new b2CircleDef;
	case e_boxShape:
		return new b2BoxDef;
	case e_polyShape:
		return new b2PolyDef;
	default:
		return nullptr;
	}
}

CPhysicsSerializer::CBodyEntry* CPhysicsSerializer::NewBodyEntry(b2PhysBody* body, IGraphicsBridgeFactory* factory, int id)
{
	return new CBodyEntry( body, factory, id );
}

void CPhysicsSerializer::SerializeWorld(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		xml.StartNode( "Bodies" );
		if( myWorld )
		{
			// The world lists its newest body first: written from the
			// last, the bodies keep the order they were read or made in.
			std::vector< b2PhysBody* > bodies;
			for( b2PhysBody* body = myWorld->GetBodyList(); body; body = body->GetNext() )
			{
				// The ground body belongs to the world itself, so saving it would add a second one
				// as an ordinary body on reading.
				if( body == myWorld->GetGroundBody() )
					continue;
				const IGraphicsBridge* bridge = GetBodyBridge( body );
				if( bridge == nullptr || !bridge->IsSerializable() )
					continue;
				bodies.push_back( body );
			}
			for( auto body = bodies.rbegin(); body != bodies.rend(); ++body )
			{
				xml.StartNode( "Body" );
				// The id 0 means no "id" attribute is written.
				WriteBody( xml, *body, 0, true );
				xml.EndNode( "Body" );
			}
		}
		xml.EndNode( "Bodies" );
		return;
	}

	// A level without "Bodies" is no error: the world stays as it is.
	if( !xml.HasChild( "Bodies" ) || myWorld == nullptr )
		return;
	vorn::CXmlNode* bodies = xml.GetChild( "Bodies" );
	for( int i = 0; i < bodies->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = bodies->GetChild( i );
		if( child->GetName() != "Body" )
			continue;
		// Each body gets a reader rooted at its own node, so the lookups of "Position", "Shapes"
		// or "Gfx" start from that body.
		vorn::CXmlSerializer body( child, vorn::CXmlSerializer::MODE_READ );
		// The result can be ignored: the world keeps the new body, and a refused one has already
		// been logged.
		ReadBody( body, myWorld, myFactory );
	}
}

// No factory is needed, as the entry makes no bridge when writing. Its own bridge pointer stays
// null, so its destructor leaves the bridge of the living body alone.
void CPhysicsSerializer::WriteBody(vorn::CXmlSerializer& xml, b2PhysBody* body, int id, bool withGraphics)
{
	CBodyEntry entry( body, nullptr, id );
	entry.withGraphics = withGraphics;
	entry.Serialize( xml );
}

// The entry lives only for this call. When the body is refused, the destructor frees the bridge
// that was made for it along with the definitions.
b2PhysBody* CPhysicsSerializer::ReadBody(vorn::CXmlSerializer& xml, b2PhysWorld* world, IGraphicsBridgeFactory* factory)
{
	CBodyEntry entry( nullptr, factory, 0 );
	entry.Serialize( xml );
	return entry.CreateBody( world );
}

//.............................................................................

CPhysicsSerializer::CBodyEntry::CBodyEntry(b2PhysBody* body, IGraphicsBridgeFactory* factory, int id) :
	withGraphics( true ),
	id( id ),
	myBridge( nullptr ),
	myShapesGiven( 0 ),
	myDef( new b2PhysBodyDef ),
	myBody( body ),
	myFactory( factory )
{
}

// CreateBody clears myBridge when a body takes the bridge over, and deleting null does nothing, so
// a bridge in use is not deleted here.
CPhysicsSerializer::CBodyEntry::~CBodyEntry()
{
	delete myBridge;
}

void CPhysicsSerializer::CBodyEntry::Serialize(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
		Write( xml );
	else
		Read( xml );
}

void CPhysicsSerializer::CBodyEntry::Write(vorn::CXmlSerializer& xml)
{
	// Without a body nothing is written, and the caller's element stays empty.
	if( myBody == nullptr )
		return;
	if( id != 0 )
		xml.WriteAttribute( "id", vorn::CAnyContainer( id ) );
	xml.WriteAttribute( "linearDamping", vorn::CAnyContainer( myBody->GetGivenLinearDamping() ) );
	xml.WriteAttribute( "angularDamping", vorn::CAnyContainer( myBody->GetGivenAngularDamping() ) );

	const b2PhysVec2 origin = myBody->GetGivenOriginPosition();
	vorn::WriteFloatPointElement( xml, "Position", origin.x, origin.y );
	xml.WriteChildValue( myBody->GetRotation(), "Rotation" );

	// The body lists its newest shape first: written from the last, the
	// shapes keep the order they were read in.
	const b2Shape* shapes[ b2MaxShapesPerBody ];
	int count = 0;
	// The bound keeps the fixed array from overflowing. As the list starts with the newest shape,
	// the oldest ones would be cut off at the limit.
	for( const b2Shape* shape = myBody->GetShapeList(); shape && count < b2MaxShapesPerBody; shape = shape->GetNext() )
		shapes[ count++ ] = shape;
	xml.StartNode( "Shapes" );
	while( count > 0 )
	{
		// With three shapes, count goes from 3 to 0 and the indexes written are 2, 1, 0, which
		// puts the oldest first.
		xml.StartNode( "Shape" );
		WriteShape( xml, shapes[ --count ] );
		xml.EndNode( "Shape" );
	}
	xml.EndNode( "Shapes" );

	IGraphicsBridge* bridge = GetBodyBridge( myBody );
	if( bridge && withGraphics )
		xml.WriteChildObject( *bridge, "Gfx" );
}

void CPhysicsSerializer::CBodyEntry::Read(vorn::CXmlSerializer& xml)
{
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node && node->HasAttribute( "id" ) )
		id = vorn::CAnyContainerCast< int >( node->GetAttribute( "id" ) );
	myDef->linearDamping = ReadFloatAttribute( node, "linearDamping", 0.0f );
	myDef->angularDamping = ReadFloatAttribute( node, "angularDamping", 0.0f );
	vorn::ReadFloatPointElement( xml, "Position", myDef->position.x, myDef->position.y );
	xml.ReadChildValue( myDef->rotation, "Rotation" );
	ReadShapes( xml );

	// Without a factory the body gets no bridge, and any "Gfx" data in the file is passed over.
	if( myFactory )
	{
		// A second read with the same entry would otherwise leak the bridge of the first.
		delete myBridge;
		// The body does not exist yet, so the bridge starts without one, and CreateBody binds it
		// later.
		myBridge = myFactory->CreateBridge( nullptr );
		if( myBridge && xml.HasChild( "Gfx" ) )
			vorn::XmlNodeToObject( xml.GetChild( "Gfx" ), *myBridge );
	}
}

void CPhysicsSerializer::CBodyEntry::ReadShapes(vorn::CXmlSerializer& xml)
{
	if( !xml.HasChild( "Shapes" ) )
		return;
	vorn::CXmlNode* shapes = xml.GetChild( "Shapes" );
	int dropped = 0;
	for( int i = 0; i < shapes->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = shapes->GetChild( i );
		if( child->GetName() != "Shape" )
			continue;
		// Counted before any check can turn the shape away, so that CreateBody can tell a body
		// whose shapes all failed from one that has none in the file.
		++myShapesGiven;
		// The limit is compared with the shapes kept so far, so a rejected shape does not use up a
		// place for a later good one.
		if( static_cast< int >( myShapes.size() ) >= b2MaxShapesPerBody )
		{
			++dropped;
			continue;
		}
		vorn::CXmlSerializer shapeXml( child, vorn::CXmlSerializer::MODE_READ );
		std::string reason;
		std::string note;
		std::unique_ptr< b2ShapeDef > def = ReadShape( shapeXml, reason, note );
		if( !def )
		{
			vorn::CLog::GetSingleton()->Warning() << who << " - a shape was left out: " << reason << std::endl;
			continue;
		}
		if( !note.empty() )
			vorn::CLog::GetSingleton()->Warning() << who << " - a shape was mended: " << note << std::endl;
		myShapes.push_back( std::move( def ) );
	}
	if( dropped > 0 )
		vorn::CLog::GetSingleton()->Warning() << who << " - a body has more than " << b2MaxShapesPerBody << " shapes, "
			<< dropped << " were left out" << std::endl;
}

b2PhysBody* CPhysicsSerializer::CBodyEntry::CreateBody(b2PhysWorld* world)
{
	// A null world gives null without a warning line, unlike the refusals below.
	if( world == nullptr )
		return nullptr;
	std::string reason;
	if( !CheckBodyDef( *myDef, reason ) )
	{
		vorn::CLog::GetSingleton()->Warning() << who << " - a body was left out: " << reason << std::endl;
		return nullptr;
	}
	// A body of the file's shapes none of which could be used would be an
	// invisible wall; one without shapes in the file is meant so.
	if( myShapesGiven > 0 && myShapes.empty() )
	{
		vorn::CLog::GetSingleton()->Warning() << who << " - a body was left out: none of its shapes is usable" << std::endl;
		return nullptr;
	}

	// The slots are emptied first because AddShape fills the free ones. They hold borrowed
	// pointers: myShapes still owns the definitions, and ReadShapes has kept their number within
	// the limit.
	for( int i = 0; i < b2MaxShapesPerBody; ++i )
		myDef->shapes[ i ] = nullptr;
	for( const std::unique_ptr< b2ShapeDef >& shape : myShapes )
		myDef->AddShape( shape.get() );
	b2PhysBody* body = world->CreateBody( myDef.get() );
	// The bridge has not been handed over yet, so on this path it is still freed with the entry.
	if( body == nullptr )
	{
		vorn::CLog::GetSingleton()->Warning() << who << " - a body was left out: the physics engine refused it" << std::endl;
		return nullptr;
	}

	// Ownership moves only now that the body exists. Clearing myBridge is what keeps the
	// destructor from deleting a bridge that the body points to.
	IGraphicsBridge* bridge = myBridge;
	myBridge = nullptr;
	body->m_userData = bridge;
	// A null bridge or one of another kind fails the cast and is simply not bound.
	if( CQuilloGraphicsBridge* quilloBridge = dynamic_cast< CQuilloGraphicsBridge* >( bridge ) )
		quilloBridge->SetBody( body );
	// Places the graphics at once from the body's new pose, after binding. The point passed is the
	// centre of mass, not the origin that the file gives.
	if( bridge )
		bridge->Update( body->GetCenterPosition(), body->GetRotation(), b2PhysVec2( 0.0f, 0.0f ) );
	return body;
}

} // end of namespace quillo
