/*
 * Turns shapes, bodies, rectangles and point lists into outlines and queues them on the shared
 * debug outline list. The drawing functions work out world points, convert them with ToScreen
 * through the camera, and pass the finished polygon to Queue, which sets its colour. A body is
 * drawn shape by shape, one outline for each.
 */
#include "quillo_full/debugdraw.h"

#include <cmath>

#include "vorn/gfx/polygonoutlinelist.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace quillo {

using vorn::physics::b2PhysVec2;

namespace {

void Queue(vorn::CPolygonOutlineList::CPolygon& polygon, const vorn::CColor< unsigned char >& color)
{
	polygon.color = color;
	vorn::CPolygonOutlineList::GetDebugOutlines().AddPolygon( polygon );
}

CIntPoint ToScreen(const b2PhysVec2& p)
{
	return CCamera::GetSingleton()->WorldToScreen( CFloatPoint( p.x, p.y ) );
}

} // end of anonymous namespace

void DebugDrawShape(const b2Shape* shape, const vorn::CColor< unsigned char >& color)
{
	if( shape == nullptr )
		return;

	vorn::CPolygonOutlineList::CPolygon polygon;
	if( shape->GetType() == vorn::physics::e_circleShape )
	{
		const float radius = static_cast< const vorn::physics::b2CircleShape* >( shape )->m_radius;
		const b2PhysVec2& centre = shape->GetPosition();
		for( int i = 0; i < 16; ++i )
		{
			// The step is pi / 8, so 16 points go once round the circle: i = 4 gives pi / 2, the
			// point (centre.x, centre.y + radius).
			const float angle = static_cast< float >( i ) * 3.14159265f / 8.0f;
			polygon.points.push_back( ToScreen( b2PhysVec2( centre.x + radius * std::cos( angle ), centre.y + radius * std::sin( angle ) ) ) );
		}
	}
	else if( shape->GetType() == vorn::physics::e_polyShape )
	{
		const vorn::physics::b2PolyShape* poly = static_cast< const vorn::physics::b2PolyShape* >( shape );
		// The corners are stored in the shape's own frame, so they are turned first and then moved
		// to its position.
		for( int i = 0; i < poly->m_vertexCount; ++i )
			polygon.points.push_back( ToScreen( shape->GetPosition() + vorn::physics::b2Mul( shape->GetRotationMatrix(), poly->m_vertices[ i ] ) ) );
	}
	// Empty for a shape of another type or a polygon without corners; front() below needs at least
	// one point.
	if( polygon.points.empty() )
		return;
	// Repeating the first point closes the outline, so a circle is queued with 17 points.
	polygon.points.push_back( polygon.points.front() );
	Queue( polygon, color );
}

void DebugDrawBodyShapes(b2PhysBody* body, const vorn::CColor< unsigned char >& color)
{
	if( body == nullptr )
		return;
	for( b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext() )
		DebugDrawShape( shape, color );
}

void DebugDrawRect(const float rect[4], const vorn::CColor< unsigned char >& color)
{
	vorn::CPolygonOutlineList::CPolygon polygon;
	// The corners must follow the edge, or the outline would cross itself. The rectangle (0, 0, 2,
	// 1) gives (2, 1), (0, 1), (0, 0), (2, 0) and (2, 1) again.
	polygon.points.push_back( ToScreen( b2PhysVec2( rect[ 2 ], rect[ 3 ] ) ) );
	polygon.points.push_back( ToScreen( b2PhysVec2( rect[ 0 ], rect[ 3 ] ) ) );
	polygon.points.push_back( ToScreen( b2PhysVec2( rect[ 0 ], rect[ 1 ] ) ) );
	polygon.points.push_back( ToScreen( b2PhysVec2( rect[ 2 ], rect[ 1 ] ) ) );
	polygon.points.push_back( polygon.points.front() );
	Queue( polygon, color );
}

void DebugDrawPolygon(const std::vector< CFloatPoint >& points, const vorn::CColor< unsigned char >& color)
{
	vorn::CPolygonOutlineList::CPolygon polygon;
	for( const CFloatPoint& p : points )
		polygon.points.push_back( ToScreen( b2PhysVec2( p.x, p.y ) ) );
	if( !polygon.points.empty() )
		Queue( polygon, color );
}

} // end of namespace quillo
