/*
 * Answers geometric questions about the bodies of a physics world, and changes bodies directly to
 * freeze them or blow them apart. The world searches go through QueryShapes, which collects
 * candidate shapes by bounding box into a fixed array, so a crowded box can leave some out.
 * Callers narrow the candidates with exact point or distance tests where needed and merge shapes
 * into bodies. Shape positions and rotations are already in world space, so no body transform is
 * applied here.
 */
#include "quillo_full/bodyqueries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelbodies.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/utils/math/mathutils.h"

namespace quillo {

using namespace vorn::physics;
using vorn::math::Vec2;

namespace {

bool IsFinite(const CFloatPoint& p)
{
	return std::isfinite( p.x ) && std::isfinite( p.y );
}

b2PhysVec2 ToPhys(const CFloatPoint& p)
{
	return b2PhysVec2( p.x, p.y );
}

CFloatPoint ToPoint(const b2PhysVec2& p)
{
	return CFloatPoint( p.x, p.y );
}

// The shapes whose broad-phase boxes overlap the box, at most count of them.
int QueryShapes(b2PhysWorld* world, const CFloatPoint& lower, const CFloatPoint& upper, b2Shape** shapes, int count)
{
	// A box of numbers that are not finite would reach the broad phase's
	// quantisation, which cannot take them.
	if( world == nullptr || !IsFinite( lower ) || !IsFinite( upper ) )
		return 0;
	b2PhysAABB box;
	box.minVertex = ToPhys( lower );
	box.maxVertex = ToPhys( upper );
	return world->Query( box, shapes, count );
}

// Vertices are stored relative to the shape, so each is turned by the shape's rotation before its
// position is added.
CFloatPoint PolygonVertex(const b2PolyShape* poly, int i)
{
	return ToPoint( poly->GetPosition() + b2Mul( poly->GetRotationMatrix(), poly->m_vertices[ i ] ) );
}

// A body with several shapes turns up once per shape; the first occurrence keeps its place in the
// order.
void AddOnce(std::vector< b2PhysBody* >& bodies, b2PhysBody* body)
{
	if( std::find( bodies.begin(), bodies.end(), body ) == bodies.end() )
		bodies.push_back( body );
}

// The rectangle test rejects far points cheaply before the walk over the edges. The closed polygon
// must repeat its first point at the end.
bool IsPointInside(const CFloatPoint& p, const CFloatPoint& lower, const CFloatPoint& upper, const CWorldPolygon& closed)
{
	return vorn::math::PointInRect( p, lower, upper ) && vorn::math::IsPointInsidePolygon( p, closed );
}

// A polygon shape counts as inside when all its vertices are; its edges are not tested.
bool IsShapeInside(const b2Shape* shape, const CFloatPoint& lower, const CFloatPoint& upper, const CWorldPolygon& closed)
{
	if( shape->GetType() == e_polyShape )
	{
		const b2PolyShape* poly = static_cast< const b2PolyShape* >( shape );
		for( int i = 0; i < poly->m_vertexCount; ++i )
			if( !IsPointInside( PolygonVertex( poly, i ), lower, upper, closed ) )
				return false;
		return true;
	}
	if( shape->GetType() == e_circleShape )
	{
		// A ball of radius 1 is tested at 0.65, so a stroke may cut through its outer part and
		// still enclose it.
		float radius = static_cast< const b2CircleShape* >( shape )->m_radius;
		const CQuilloGraphicsBridge* bridge = GetBridge( shape->GetBody() );
		if( bridge && bridge->HasName( BALL_NAME ) )
			radius *= 0.65f;
		const b2PhysVec2& centre = shape->GetPosition();
		for( int k = 0; k < 10; ++k )
		{
			// The step is a tenth of a full turn, so k = 5 gives the point opposite k = 0.
			const float angle = static_cast< float >( k ) * 0.62831855f;
			const CFloatPoint p( centre.x + radius * std::cos( angle ), centre.y + radius * std::sin( angle ) );
			if( !IsPointInside( p, lower, upper, closed ) )
				return false;
		}
		return true;
	}
	// Other kinds of shape do not stop a body from counting as enclosed.
	return true;
}

} // end of anonymous namespace

bool IsBodyRemoveable(const b2PhysBody* body)
{
	if( body == nullptr || body->IsStatic() )
		return false;
	const CQuilloGraphicsBridge* bridge = GetBridge( body );
	return bridge && bridge->NameContains( "removeable" );
}

void FreezeBody(b2PhysBody* body)
{
	if( body == nullptr )
		return;
	body->m_linearVelocity.SetZero();
	body->m_angularVelocity = 0;
	body->m_force.SetZero();
	body->m_torque = 0;
	// Without inverse mass the solver moves it no more than any static body.
	body->m_invMass = 0;
	// Zero inverse inertia does for rotation what zero inverse mass does for movement.
	body->m_invI = 0;
	// With this flag set, IsBodyRemoveable answers false and ApplyExplosion skips the body.
	body->m_flags |= b2PhysBody::e_staticFlag;
}

// A point inside a polygon still gets its distance to the nearest edge, not 0, so callers that
// care about containment use TestPoint first.
float GetDistanceToShape(const CFloatPoint& point, const b2Shape* shape)
{
	if( shape->GetType() == e_polyShape )
	{
		const b2PolyShape* poly = static_cast< const b2PolyShape* >( shape );
		float best = FLT_MAX;
		for( int i = 0; i < poly->m_vertexCount; ++i )
		{
			const CFloatPoint a = PolygonVertex( poly, i );
			// The modulo joins the last vertex to the first: with 4 vertices, i = 3 pairs vertex 3
			// with vertex 0.
			const CFloatPoint b = PolygonVertex( poly, ( i + 1 ) % poly->m_vertexCount );
			best = std::min( best, vorn::math::DistanceSquaredToSegment( a, b, point ) );
		}
		return best;
	}
	if( shape->GetType() == e_circleShape )
	{
		const float radius = static_cast< const b2CircleShape* >( shape )->m_radius;
		const float distance = ( point - ToPoint( shape->GetPosition() ) ).Length() - radius;
		return distance > 0 ? distance : 0;
	}
	return FLT_MAX;
}

float GetDistanceToBody(const CFloatPoint& point, b2PhysBody* body)
{
	if( body == nullptr )
		return FLT_MAX;
	float best = FLT_MAX;
	for( b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext() )
	{
		if( shape->TestPoint( ToPhys( point ) ) )
			return 0;
		best = std::min( best, GetDistanceToShape( point, shape ) );
	}
	return best;
}

// Compares squared distances for polygons and circles alike, so both rank on one scale. A point
// inside a shape is still moved to its outline.
CFloatPoint GetClosestPointOnBody(const CFloatPoint& point, b2PhysBody* body)
{
	CFloatPoint closest( 0, 0 );
	float best = FLT_MAX;
	if( body == nullptr )
		return closest;
	for( b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext() )
	{
		CFloatPoint candidate( 0, 0 );
		if( shape->GetType() == e_polyShape )
		{
			const b2PolyShape* poly = static_cast< const b2PolyShape* >( shape );
			float bestEdge = FLT_MAX;
			for( int i = 0; i < poly->m_vertexCount; ++i )
			{
				const Vec2 p = vorn::math::ClosestPointOnSegment( PolygonVertex( poly, i ), PolygonVertex( poly, ( i + 1 ) % poly->m_vertexCount ), point );
				const float d = ( p - point ).LengthSquared();
				if( d < bestEdge )
				{
					bestEdge = d;
					candidate = p;
				}
			}
		}
		else if( shape->GetType() == e_circleShape )
		{
			const float radius = static_cast< const b2CircleShape* >( shape )->m_radius;
			const CFloatPoint centre = ToPoint( shape->GetPosition() );
			CFloatPoint direction = point - centre;
			const float length = direction.Length();
			// A point exactly at the centre has no direction; dividing by its zero length is
			// avoided and the candidate stays the centre itself.
			if( length > 0 )
				direction *= 1.0f / length;
			candidate = centre + radius * direction;
		}
		const float d = ( candidate - point ).LengthSquared();
		if( d < best )
		{
			best = d;
			closest = candidate;
		}
	}
	return closest;
}

std::vector< b2PhysBody* > GetBodiesAtPoint(const CFloatPoint& point, b2PhysWorld* world, bool includeStatic)
{
	std::vector< b2PhysBody* > bodies;
	b2Shape* shapes[ 10 ];
	// The margin only gives the broad-phase query a box with some extent; TestPoint below decides
	// on the exact point.
	const CFloatPoint margin( 0.001f, 0.001f );
	const int count = QueryShapes( world, point - margin, point + margin, shapes, 10 );
	for( int i = 0; i < count; ++i )
	{
		b2PhysBody* body = shapes[ i ]->GetBody();
		if( body->IsStatic() && !includeStatic )
			continue;
		if( shapes[ i ]->TestPoint( ToPhys( point ) ) )
			AddOnce( bodies, body );
	}
	return bodies;
}

std::vector< b2PhysBody* > GetBodiesInBox(const CFloatPoint& lower, const CFloatPoint& upper, b2PhysWorld* world, bool includeStatic)
{
	std::vector< b2PhysBody* > bodies;
	b2Shape* shapes[ 10 ];
	const int count = QueryShapes( world, lower, upper, shapes, 10 );
	for( int i = 0; i < count; ++i )
	{
		b2PhysBody* body = shapes[ i ]->GetBody();
		if( body->IsStatic() && !includeStatic )
			continue;
		AddOnce( bodies, body );
	}
	return bodies;
}

CBodyQueryResult FindBodyNearPoint(const CFloatPoint& point, b2PhysWorld* world, float radius, bool includeAll)
{
	CBodyQueryResult result;
	// The starting distance is the limit to beat. With radius 2 it is 3: a circle whose rim is 2.5
	// away is accepted, while a polygon needs a squared distance below 3, about 1.73 units. If
	// nothing is found, this value stays in the result.
	result.distance = radius + 1;
	b2Shape* shapes[ 20 ];
	const CFloatPoint reach( radius, radius );
	const int count = QueryShapes( world, point - reach, point + reach, shapes, 20 );
	for( int i = 0; i < count; ++i )
	{
		b2Shape* shape = shapes[ i ];
		b2PhysBody* body = shape->GetBody();
		if( !includeAll && !IsBodyRemoveable( body ) )
			continue;
		if( shape->TestPoint( ToPhys( point ) ) )
		{
			// At distance 0 no later shape outside the point can replace this one. If several
			// shapes contain the point, the last reported becomes the body, while the list
			// collects all of them.
			result.body = body;
			result.shape = shape;
			result.distance = 0;
			result.inside = true;
			AddOnce( result.bodies, body );
			continue;
		}
		const float distance = GetDistanceToShape( point, shape );
		if( distance < result.distance )
		{
			result.body = body;
			result.shape = shape;
			result.distance = distance;
			result.inside = false;
		}
	}
	return result;
}

std::vector< b2PhysBody* > GetBodiesAtPointOrNear(const CFloatPoint& point, b2PhysWorld* world, bool include, float radius)
{
	std::vector< b2PhysBody* > bodies = GetBodiesAtPoint( point, world, include );
	if( !bodies.empty() )
		return bodies;
	// The flag changes meaning here: false kept out only static bodies above, but now keeps out
	// every body that is not removeable.
	const CBodyQueryResult near = FindBodyNearPoint( point, world, radius, include );
	if( near.body )
		return std::vector< b2PhysBody* >( 1, near.body );
	return near.bodies;
}

bool DoesPolygonEncloseBody(b2PhysWorld* world, const CWorldPolygon& polygon)
{
	if( polygon.empty() )
		return false;
	// The bounds start inside out so that the first point sets both corners; this relies on
	// coordinates within a million units.
	CFloatPoint lower( 1000000.0f, 1000000.0f );
	CFloatPoint upper( -1000000.0f, -1000000.0f );
	for( const CFloatPoint& p : polygon )
	{
		lower = CFloatPoint( std::min( lower.x, p.x ), std::min( lower.y, p.y ) );
		upper = CFloatPoint( std::max( upper.x, p.x ), std::max( upper.y, p.y ) );
	}
	// The inside test walks the edges between consecutive points; the last
	// edge goes back to the first point.
	CWorldPolygon closed = polygon;
	closed.push_back( polygon.front() );

	for( b2PhysBody* body : GetBodiesInBox( lower, upper, world, true ) )
	{
		// Without shapes the loop below would leave inside true, and the body would count as
		// enclosed.
		if( body->GetShapeList() == nullptr )
			continue;
		bool inside = true;
		// Walks all the body's shapes, including those the box query did not report.
		for( b2Shape* shape = body->GetShapeList(); shape && inside; shape = shape->GetNext() )
			inside = IsShapeInside( shape, lower, upper, closed );
		if( inside )
			return true;
	}
	return false;
}

// Sums the cross products of neighbouring vertices, which gives twice the signed area. The square
// (0,0), (1,0), (1,1), (0,1) sums to 2, so its area is 1; in reverse order it is -1. Fewer than
// three points give 0 and so false.
bool HasPositiveArea(const CWorldPolygon& polygon)
{
	float sum = 0;
	for( size_t i = 0; i < polygon.size(); ++i )
	{
		const CFloatPoint& a = polygon[ i ];
		const CFloatPoint& b = polygon[ ( i + 1 ) % polygon.size() ];
		sum += a.x * b.y - b.x * a.y;
	}
	return 0.5f * sum > 0;
}

void ApplyExplosion(b2PhysWorld* world, const CFloatPoint& centre, float radius, float force, bool includeAll)
{
	// QueryShapes checks the box but never sees the force, which would otherwise go straight into
	// the body's velocities.
	if( !std::isfinite( radius ) || !std::isfinite( force ) )
		return;
	b2Shape* shapes[ 50 ];
	const CFloatPoint reach( radius, radius );
	const int count = QueryShapes( world, centre - reach, centre + reach, shapes, 50 );
	for( int i = 0; i < count; ++i )
	{
		b2Shape* shape = shapes[ i ];
		b2PhysBody* body = shape->GetBody();
		if( !includeAll && !IsBodyRemoveable( body ) )
			continue;
		// A static body has nothing to move; a velocity on it would only
		// confuse the contact solver.
		if( body->IsStatic() )
			continue;
		// The comparison is strict. With radius 5 a circle is reached when its rim is under 5
		// units away, a polygon when its squared distance is under 5, about 2.24 units.
		if( !shape->TestPoint( ToPhys( centre ) ) && !( radius > GetDistanceToShape( centre, shape ) ) )
			continue;

		// A sleeping body is not moved by the solver, so it must be awake for the new velocity to
		// take effect.
		body->WakeUp();
		b2PhysVec2 direction = shape->GetPosition() - ToPhys( centre );
		const float length = direction.Length();
		// A shape centred on the explosion has no direction to be pushed in, so its body is woken
		// but gets no push.
		if( length > 0 )
			direction *= 1.0f / length;
		else
			direction.SetZero();
		// There is no falloff with distance: force 5 along (0.6, 0.8) adds (3, 4) whether the
		// shape is near or far.
		const b2PhysVec2 impulse = force * direction;
		body->m_linearVelocity += impulse;
		// The spin is the cross product of the arm from the centre of mass to the explosion with
		// the push. When the shape sits on the centre of mass the two are parallel and no spin
		// results.
		body->m_angularVelocity += ( centre.x - body->GetCenterPosition().x ) * impulse.y - ( centre.y - body->GetCenterPosition().y ) * impulse.x;
	}
}

} // end of namespace quillo
