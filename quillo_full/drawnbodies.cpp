/*
 * Builds physics bodies from recognised strokes and from old level records. A request passes its
 * checks, is reported to the task, and then becomes a list of shape definitions, which CreateBody
 * hands to the world and Adopt ties to a graphics bridge. Outline points are relative to the
 * body's position throughout, and some steps append a closing point to the caller's list. A bridge
 * handed to one of the Create functions belongs to it from then on and is deleted if no body
 * results, so it may be used afterwards only when a body came back.
 */
#include "quillo_full/drawnbodies.h"

#include <cmath>

#include "quillo_full/bodyqueries.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/recognizedshape.h"
#include "quillo_full/triangulation.h"
#include "vorn/log.h"
#include "vorn/utils/containers/anycontainer/anycontainerxml.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

using vorn::physics::b2CircleDef;
using vorn::physics::b2MaxShapesPerBody;
using vorn::physics::b2PhysBodyDef;
using vorn::physics::b2PolyDef;

namespace {

b2PhysVec2 ToPhys( const CFloatPoint& p )
{
	return b2PhysVec2( p.x, p.y );
}

// A box or circle is refused unless both sides exceed this.
const float MIN_OBJECT_SIDE = 0.03f;

// Boxes along p[0] ... p[n-1], one per segment, appended to the list; the
// list stops at a body's limit of shapes, with an error line.
void AppendLineBoxes( CShapeDefList& shapes, const std::vector< CFloatPoint >& points, float friction, float density )
{
	const COptionsGameplay& options = GameplayOptions();
	// Writing the test as i + 1 keeps an empty list from wrapping the unsigned size. A list of n
	// points gives n - 1 boxes, and a single point gives none.
	for( std::size_t i = 0; i + 1 < points.size(); ++i )
	{
		std::unique_ptr< b2BoxDef > box( new b2BoxDef );
		MakeLineBox( *box, ToPhys( points[ i ] ), ToPhys( points[ i + 1 ] ), options.physicsLineBoxThickness, 0.0f );
		box->friction = friction;
		box->density = density;
		box->restitution = options.physicsDefaultRestitution;
		shapes.push_back( std::move( box ) );
		if( static_cast< int >( shapes.size() ) >= b2MaxShapesPerBody )
		{
			vorn::CLog::GetSingleton()->Error() << "CreatePolygonLineShape() - too many polygons for one body" << std::endl;
			return;
		}
	}
}

} // end of anonymous namespace

// Extents are half sizes. From (0, 0) to (3, 4) with half thickness 0.1 and no extra, the length
// is 5, so the extents are (2.5, 0.1), the centre is (1.5, 2) and the angle is atan2(0.8, 0.6),
// about 0.93 radians.
void MakeLineBox( b2BoxDef& box, const b2PhysVec2& from, const b2PhysVec2& to, float halfThickness, float extraHalfLength )
{
	const b2PhysVec2 d = to - from;
	const float length = d.Length();
	box.extents.Set( 0.5f * length + extraHalfLength, halfThickness );
	box.localPosition = from + 0.5f * d;
	// The angle of the normalised direction; a segment of no length gives
	// atan2(0, 0).
	const b2PhysVec2 unit = length > 0.0f ? b2PhysVec2( d.x / length, d.y / length ) : b2PhysVec2( 0.0f, 0.0f );
	box.localRotation = std::atan2( unit.y, unit.x );
}

// The sign gives the order of the corners: (0, 0), (1, 0), (0, 1) yields 0.5 and true, while the
// reverse order yields -0.5 and false. Corners on one line give false as well.
bool IsTriangleAreaPositive( const b2PhysVec2& a, const b2PhysVec2& b, const b2PhysVec2& c )
{
	return 0.5f * ( vorn::physics::b2Cross( a, b ) + vorn::physics::b2Cross( b, c ) + vorn::physics::b2Cross( c, a ) ) > 0.0f;
}

CShapeDefList CreatePolygonShapes( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& outline, float friction, float density )
{
	// The line method closes the outline itself, which is why close is true here and the outline
	// has not been extended yet.
	if( GameplayOptions().useOnlyLineMethod )
		return CreatePolygonLineShape( position, angle, outline, friction, density, true );

	CShapeDefList shapes;
	if( outline.empty() )
		return shapes;
	// From here on the outline is closed. The fallback to line boxes therefore passes close as
	// false; a second copy of the first point would add a box of no length.
	outline.push_back( outline.front() );

	// Counted after the closing point was added, so a triangle may also refer to that last copy.
	const int n = static_cast< int >( outline.size() );
	const HGRD_TriangleData triangles = TriangulateOutline( outline );
	// Crossing or flat outlines: boxes along the outline, already closed.
	if( triangles.count == 0 )
		return CreatePolygonLineShape( position, angle, outline, friction, density, false );

	const float restitution = GameplayOptions().physicsDefaultRestitution;
	for( int t = 0; t < triangles.count; ++t )
	{
		HGRD_TriangleHelper triangle = triangles.triangles[ t ];
		const int a = triangle[ 0 ];
		const int b = triangle[ 1 ];
		const int c = triangle[ 2 ];
		// A triangle naming a point outside the outline is skipped, and the others still count.
		if( a < 0 || a >= n || b < 0 || b >= n || c < 0 || c >= n )
			continue;

		const b2PhysVec2 pa = ToPhys( outline[ a ] );
		const b2PhysVec2 pb = ToPhys( outline[ b ] );
		const b2PhysVec2 pc = ToPhys( outline[ c ] );
		// Measured on the edges, so that a sliver far from the body's origin
		// is not lost in rounding.
		if( 0.5f * std::fabs( vorn::physics::b2Cross( pb - pa, pc - pa ) ) < MIN_TRIANGLE_AREA )
			continue;

		std::unique_ptr< b2PolyDef > poly( new b2PolyDef );
		poly->vertexCount = 3;
		// Box2D expects the corners of its polygons in one fixed turning order, so a triangle that
		// runs the other way has its first and last corners swapped: (0, 0), (0, 1), (1, 0) is
		// stored as (1, 0), (0, 1), (0, 0).
		const bool positive = IsTriangleAreaPositive( pa, pb, pc );
		poly->vertices[ 0 ] = positive ? pa : pc;
		poly->vertices[ 1 ] = pb;
		poly->vertices[ 2 ] = positive ? pc : pa;
		poly->friction = friction;
		poly->density = density;
		poly->restitution = restitution;
		shapes.push_back( std::move( poly ) );
		// Triangles beyond the limit are dropped, so the body then covers only part of the
		// outline. What has been gathered so far is still returned and used.
		if( static_cast< int >( shapes.size() ) >= b2MaxShapesPerBody )
		{
			vorn::CLog::GetSingleton()->Error() << "CreatePolygonShapes() - too many polygons for one body" << std::endl;
			return shapes;
		}
	}
	return shapes;
}

CShapeDefList CreatePolygonLineShape( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& points, float friction, float density,
	bool close )
{
	// The closing point goes into the caller's own list and stays there after the call.
	if( close && !points.empty() )
		points.push_back( points.front() );
	CShapeDefList shapes;
	AppendLineBoxes( shapes, points, friction, density );
	return shapes;
}

void ReadOldVertexList( vorn::CXmlSerializer& xml, std::vector< CFloatPoint >& outline )
{
	if( !xml.IsReading() )
		return;
	// Cleared before the node is looked at, so reading without a current node leaves an empty
	// outline, not the previous one.
	outline.clear();
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( !node )
		return;
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		const vorn::CXmlNode* child = node->GetChild( i );
		if( child->GetName() != "Vertex" )
			continue;
		CFloatPoint point( 0.0f, 0.0f );
		// The serializer takes a non-const node; the cast serves a serializer opened for reading.
		vorn::CXmlSerializer vertex( const_cast< vorn::CXmlNode* >( child ), vorn::CXmlSerializer::MODE_READ );
		vorn::XmlReadPoint( &vertex, point );
		// Each coordinate is checked separately: an infinite or NaN value becomes 0 while the
		// other one is kept, so no such number reaches the physics shapes.
		outline.push_back( CFloatPoint( std::isfinite( point.x ) ? point.x : 0.0f, std::isfinite( point.y ) ? point.y : 0.0f ) );
	}
}

//.............................................................................

CDrawnBodyBuilder::CDrawnBodyBuilder( CPhysicsTask::CPhysicsTaskImpl& task ) :
	myTask( task )
{
}

// Runs before the body is made, so a drawing is reported even if the world then yields no body.
// Requests refused by the earlier checks are not reported.
void CDrawnBodyBuilder::TellDrawing( int kind, const b2PhysVec2& position )
{
	if( !myTask.IsEditorMode() )
		myTask.NotifyObjectDrawn( kind, CFloatPoint( position.x, position.y ) );
}

// Unlike the report of a drawing, this also happens in the editor; only the switch and an existing
// body count.
void CDrawnBodyBuilder::AfterDrawing( b2PhysBody* body, bool joinPins )
{
	if( joinPins && body )
		myTask.NotifyDrawnBodyAdded( body );
}

b2PhysBody* CDrawnBodyBuilder::AddObject( const b2PhysVec2& position, float angle, const b2PhysVec2& size, int kind, const CSpritePtr& sprite,
	bool isStatic, bool isRemoveable, std::vector< CFloatPoint >& outline, bool joinPins )
{
	if( vorn::physics::b2IsWorldOverloaded() || !myTask.GetWorld() )
		return nullptr;
	// The negated test also refuses NaN sizes. Both sides have to pass: 0.5 by 0.02 is turned
	// down, and so is a side of exactly the minimum.
	if( !( size.x > MIN_OBJECT_SIDE && size.y > MIN_OBJECT_SIDE ) )
	{
		if( size.x == 0.0f && size.y == 0.0f )
			vorn::CLog::GetSingleton()->Debug() << "Object from hell" << std::endl;
		vorn::CLog::GetSingleton()->Debug() << "No AddObject called, because: " << size.x << ", " << size.y << std::endl;
		return nullptr;
	}
	TellDrawing( kind, position );
	b2PhysBody* body = CreateDrawnBody( position, angle, size, kind, sprite, isStatic, isRemoveable, outline );
	AfterDrawing( body, joinPins );
	return body;
}

// Needs at least three points, the fewest that enclose an area. There is no size check here; tiny
// triangles are sorted out later, when the shapes are made.
b2PhysBody* CDrawnBodyBuilder::AddPolygonObject( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& outline, int kind,
	const CSpritePtr& sprite, bool isStatic, bool isRemoveable, bool joinPins )
{
	if( vorn::physics::b2IsWorldOverloaded() || !myTask.GetWorld() || outline.size() < 3 )
		return nullptr;
	TellDrawing( kind, position );
	b2PhysBody* body = CreateDrawnPolygonBody( position, angle, outline, kind, sprite, isStatic, isRemoveable );
	AfterDrawing( body, joinPins );
	return body;
}

// Two points are enough, since they make one segment and so one box.
b2PhysBody* CDrawnBodyBuilder::AddLineObject( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& points, int kind,
	const CSpritePtr& sprite, bool isStatic, bool isRemoveable, bool joinPins )
{
	if( vorn::physics::b2IsWorldOverloaded() || !myTask.GetWorld() || points.size() < 2 )
		return nullptr;
	TellDrawing( kind, position );
	b2PhysBody* body = CreateDrawnLineBody( position, angle, points, kind, sprite, isStatic, isRemoveable );
	AfterDrawing( body, joinPins );
	return body;
}

// A solid body made around another would overlap it from the start, so such a drawing becomes a
// chain of boxes along its outline. The editor and the game each have their own option for this,
// and with that option off the outline is not examined.
bool CDrawnBodyBuilder::ShouldBeHollow( const b2PhysVec2& position, const std::vector< CFloatPoint >& outline )
{
	const COptionsGameplay& options = GameplayOptions();
	const bool check = myTask.IsEditorMode() ? options.physicsDoHollowObjectsInEditor : options.physicsDoHollowObjectsIfSomethingIsInside;
	if( !check )
		return false;

	// The outline is relative to the body while pins and bodies are looked up in the world, so
	// each point is shifted by the position: (0.5, 0) at position (2, 3) becomes (2.5, 3).
	CWorldPolygon world;
	world.reserve( outline.size() );
	for( const CFloatPoint& p : outline )
		world.push_back( CFloatPoint( p.x + position.x, p.y + position.y ) );

	// A user pin inside keeps the drawing solid, so that it can be pinned.
	if( myTask.IsUserPinInside( world ) )
		return false;
	return DoesPolygonEncloseBody( myTask.GetWorld(), world );
}

// The bridge passes to whichever function builds the body. The chain marks it as a line, so the
// kind has to be set after that call, and only when a body exists, since the bridge is otherwise
// already deleted.
b2PhysBody* CDrawnBodyBuilder::CreateDrawnBody( const b2PhysVec2& position, float angle, const b2PhysVec2& size, int kind,
	const CSpritePtr& sprite, bool isStatic, bool isRemoveable, std::vector< CFloatPoint >& outline )
{
	CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( nullptr, sprite );
	b2PhysBody* body = nullptr;
	if( ShouldBeHollow( position, outline ) )
	{
		vorn::CLog::GetSingleton()->Debug() << "There was something inside: doing a " << kind << std::endl;
		body = CreateLineChainBody( position, angle, outline, kind, bridge, isStatic, isRemoveable );
	}
	else
		body = CreateBoxOrCircleBody( position, angle, size, kind, bridge, isStatic, isRemoveable );

	// A hollow box or circle keeps its recognised kind.
	if( body )
		bridge->SetShapeKind( kind );
	return body;
}

// A hollow polygon keeps the line kind that the chain gives it, unlike a hollow box or circle.
b2PhysBody* CDrawnBodyBuilder::CreateDrawnPolygonBody( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& outline, int kind,
	const CSpritePtr& sprite, bool isStatic, bool isRemoveable )
{
	CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( nullptr, sprite );
	if( ShouldBeHollow( position, outline ) )
	{
		vorn::CLog::GetSingleton()->Debug() << "There was something inside the polygon" << std::endl;
		return CreateLineChainBody( position, angle, outline, kind, bridge, isStatic, isRemoveable );
	}
	return CreateSolidPolygonBody( position, angle, outline, kind, bridge, isStatic, isRemoveable );
}

b2PhysBody* CDrawnBodyBuilder::CreateDrawnLineBody( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& points, int kind,
	const CSpritePtr& sprite, bool isStatic, bool isRemoveable )
{
	return CreateLineChainBody( position, angle, points, kind, CreateGraphicsBridge( nullptr, sprite ), isStatic, isRemoveable );
}

// In Box2D a shape without density adds no mass, and a body without mass does not move; this is
// how a static body is made here.
float CDrawnBodyBuilder::Density( bool isStatic ) const
{
	return isStatic ? 0.0f : GameplayOptions().physicsDefaultDensity;
}

// The definition holds plain pointers into the list, so the shapes have to stay alive until the
// world has created the body.
b2PhysBody* CDrawnBodyBuilder::CreateBody( const b2PhysVec2& position, float angle, CShapeDefList& shapes )
{
	b2PhysBodyDef def;
	for( const std::unique_ptr< b2ShapeDef >& shape : shapes )
		def.AddShape( shape.get() );
	def.position = position;
	def.rotation = angle;
	return myTask.GetWorld() ? myTask.GetWorld()->CreateBody( &def ) : nullptr;
}

// Without a bridge the body is returned untouched. With a bridge but no body the bridge is deleted
// here, so callers must not use it after getting null.
b2PhysBody* CDrawnBodyBuilder::Adopt( b2PhysBody* body, CQuilloGraphicsBridge* bridge, bool isRemoveable )
{
	if( !bridge )
		return body;
	if( !body )
	{
		// Nothing will ever show or delete it otherwise.
		delete bridge;
		return nullptr;
	}
	bridge->SetBody( body );
	// Places the picture on the body right away, without waiting for a later update.
	bridge->Update( body->GetCenterPosition(), body->GetRotation(), b2PhysVec2( 0.0f, 0.0f ) );
	if( isRemoveable )
		bridge->SetName( "removeable" );
	SetBridge( body, bridge );
	return body;
}

b2PhysBody* CDrawnBodyBuilder::CreateBoxOrCircleBody( const b2PhysVec2& position, float angle, const b2PhysVec2& size, int kind,
	CQuilloGraphicsBridge* bridge, bool isStatic, bool isRemoveable )
{
	std::unique_ptr< b2ShapeDef > shape;
	// Sizes are full widths while the shapes take halves: a 2 by 1 box gets extents (1, 0.5). A
	// circle takes its diameter from size.x alone. Any other kind goes to Adopt without a body,
	// which disposes of the bridge.
	if( kind == SHAPE_BOX )
	{
		b2BoxDef* box = new b2BoxDef;
		box->extents.Set( size.x * 0.5f, size.y * 0.5f );
		shape.reset( box );
	}
	else if( kind == SHAPE_CIRCLE )
	{
		b2CircleDef* circle = new b2CircleDef;
		circle->radius = size.x * 0.5f;
		shape.reset( circle );
	}
	else
		return Adopt( nullptr, bridge, false );

	shape->friction = myTask.GetBodyFriction();
	shape->restitution = GameplayOptions().physicsDefaultRestitution;
	shape->density = Density( isStatic );
	CShapeDefList shapes;
	shapes.push_back( std::move( shape ) );
	return Adopt( CreateBody( position, angle, shapes ), bridge, isRemoveable );
}

// The outline may come back with a closing point appended. The given kind is recorded even when
// the outline could not be cut into triangles and the body consists of line boxes.
b2PhysBody* CDrawnBodyBuilder::CreateSolidPolygonBody( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& outline, int kind,
	CQuilloGraphicsBridge* bridge, bool isStatic, bool isRemoveable )
{
	CShapeDefList shapes = CreatePolygonShapes( position, angle, outline, myTask.GetBodyFriction(), Density( isStatic ) );
	b2PhysBody* body = Adopt( CreateBody( position, angle, shapes ), bridge, isRemoveable );
	if( body && bridge )
		bridge->SetShapeKind( kind );
	return body;
}

// The points are taken as they come, with no closing segment, so a ring has to repeat its first
// point at the end. The bridge is marked as a line whatever kind was passed; CreateDrawnBody
// overrides that afterwards.
b2PhysBody* CDrawnBodyBuilder::CreateLineChainBody( const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& points, int kind,
	CQuilloGraphicsBridge* bridge, bool isStatic, bool isRemoveable )
{
	CShapeDefList shapes = CreatePolygonLineShape( position, angle, points, myTask.GetBodyFriction(), Density( isStatic ), false );
	b2PhysBody* body = Adopt( CreateBody( position, angle, shapes ), bridge, isRemoveable );
	if( body && bridge )
		bridge->SetShapeKind( SHAPE_LINE );
	return body;
}

void CDrawnBodyBuilder::AddOldBodies( std::vector< COldBodyRecord >& records )
{
	for( COldBodyRecord& record : records )
	{
		CQuilloGraphicsBridge* bridge = record.bridge;
		if( !bridge )
			continue;
		// Ownership leaves the record before anything is built, so the record never keeps a
		// pointer to a bridge that a failed creation deleted. Running the same records again adds
		// nothing.
		record.bridge = nullptr;
		b2PhysBody* body = nullptr;
		if( record.kind == SHAPE_BOX || record.kind == SHAPE_CIRCLE )
			body = CreateBoxOrCircleBody( record.position, record.angle, record.size, record.kind, bridge, record.isStatic, false );
		else if( record.kind == SHAPE_POLYGON )
			body = CreateSolidPolygonBody( record.position, record.angle, record.outline, SHAPE_POLYGON, bridge, record.isStatic, false );
		else
		{
			vorn::CLog::GetSingleton()->Error() << "OldSerializerHelper::AddToWorld() - unrecognized shape" << std::endl;
			delete bridge;
			continue;
		}
		// Old bodies are built with isRemoveable false, so Adopt sets no name and the record's own
		// is put in here. Without a body the bridge no longer exists.
		if( body )
			bridge->SetName( record.name );
	}
}

} // end of namespace quillo
