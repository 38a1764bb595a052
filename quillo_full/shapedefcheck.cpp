/*
 * Checks shape and body definitions before they are handed to the physics engine, and repairs what
 * can be repaired. CheckShapeDef tests the plain numbers first, then the geometry of the shape's
 * type, and asks the engine last, so each stage can rely on the one before. A refusal returns
 * false with a reason; a repair changes the caller's definition in place and leaves a note, so the
 * caller must go on with that same object. CheckBodyDef only judges and changes nothing.
 */
#include "quillo_full/shapedefcheck.h"

#include <algorithm>
#include <cmath>

#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace quillo {

using namespace vorn::physics;

namespace {

bool IsUsable(float value)
{
	// NaN and infinity fail the first test; the bound applies to both signs and includes the limit
	// itself.
	return std::isfinite( value ) && std::fabs( value ) <= MAX_LEVEL_COORDINATE;
}

bool IsUsable(const b2PhysVec2& v)
{
	return IsUsable( v.x ) && IsUsable( v.y );
}

// Twice the signed area: positive for a counter-clockwise outline.
float TwiceSignedArea(const b2PhysVec2* vertices, int count)
{
	// The unit square (0,0), (1,0), (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2, twice its area of 1.
	float area = 0.0f;
	for( int i = 0; i < count; ++i )
		area += b2Cross( vertices[ i ], vertices[ ( i + 1 ) % count ] );
	return area;
}

// The engine's own demands on a counter-clockwise polygon: no corner on top
// of its neighbour, and every corner turning left by a measurable angle.
bool IsConvex(const b2PhysVec2* vertices, int count)
{
	for( int i = 0; i < count; ++i )
	{
		const b2PhysVec2 e1 = vertices[ ( i + 1 ) % count ] - vertices[ i ];
		const b2PhysVec2 e2 = vertices[ ( i + 2 ) % count ] - vertices[ ( i + 1 ) % count ];
		const float l1 = e1.Length();
		const float l2 = e2.Length();
		// Tested before the angle, which means nothing for an edge of almost no length.
		if( l1 < 1.0e-5f || l2 < 1.0e-5f )
			return false;
		// The cross product is l1 * l2 times the sine of the turn, so the limit is on the angle
		// whatever the size. Three corners in a line give 0 and are refused.
		if( b2Cross( e1, e2 ) <= 1.0e-4f * l1 * l2 )
			return false;
	}
	return true;
}

bool CheckPolygon(b2PolyDef& poly, std::string& reason, std::string& note)
{
	const int count = poly.vertexCount;
	// Must precede the loops, which would otherwise read past the vertex array.
	if( count < 3 || count > b2MaxPolyVertices )
	{
		reason = "a polygon needs 3 to 8 vertices, it has " + std::to_string( count );
		return false;
	}
	for( int i = 0; i < count; ++i )
	{
		if( !IsUsable( poly.vertices[ i ] ) )
		{
			reason = "a vertex is not a usable number";
			return false;
		}
	}
	const float twiceArea = TwiceSignedArea( poly.vertices, count );
	// The sign is ignored because the winding is not settled yet.
	if( !std::isfinite( twiceArea ) || 0.5f * std::fabs( twiceArea ) < MIN_SHAPE_AREA )
	{
		reason = "the polygon has no area";
		return false;
	}
	if( twiceArea < 0.0f )
	{
		// Has to happen before IsConvex, which accepts left turns only and would refuse each
		// clockwise outline.
		std::reverse( poly.vertices, poly.vertices + count );
		note = "a clockwise polygon was reversed";
	}
	if( !IsConvex( poly.vertices, count ) )
	{
		reason = "the polygon is not convex";
		return false;
	}
	return true;
}

} // end of anonymous namespace

bool CheckShapeDef(b2ShapeDef& def, std::string& reason, std::string& note)
{
	reason.clear();
	note.clear();
	// The rotation need only be finite, while the position must also lie within the level's
	// coordinate limit.
	if( !IsUsable( def.localPosition ) || !std::isfinite( def.localRotation ) || !std::isfinite( def.friction ) ||
		!std::isfinite( def.restitution ) || !std::isfinite( def.density ) )
	{
		reason = "a number is not usable";
		return false;
	}
	if( def.density < 0.0f )
	{
		reason = "the density is negative";
		return false;
	}
	// Friction and restitution are corrected where density is refused: a friction of -0.2 becomes
	// 0, a restitution of 1.4 becomes 1, but a density of -1 ends the check.
	if( def.friction < 0.0f )
	{
		def.friction = 0.0f;
		note = "the friction was raised to 0";
	}
	if( def.restitution < 0.0f || def.restitution > 1.0f )
	{
		def.restitution = std::min( std::max( def.restitution, 0.0f ), 1.0f );
		note = "the restitution was clamped to [0, 1]";
	}

	// The casts below rely on the type field telling the real class of the definition.
	switch( def.type )
	{
	case e_circleShape:
	{
		const float radius = static_cast< b2CircleDef& >( def ).radius;
		if( !IsUsable( radius ) || radius <= 0.0f )
		{
			reason = "the radius must be above 0";
			return false;
		}
		if( b2_pi * radius * radius < MIN_SHAPE_AREA )
		{
			reason = "the circle has no area";
			return false;
		}
		break;
	}
	case e_boxShape:
	{
		const b2PhysVec2& extents = static_cast< b2BoxDef& >( def ).extents;
		if( !IsUsable( extents ) || extents.x <= 0.0f || extents.y <= 0.0f )
		{
			reason = "the box sides must be above 0";
			return false;
		}
		// The extents are half sides, hence the factor 4: 0.5 by 0.25 is an area of 0.5.
		if( 4.0f * extents.x * extents.y < MIN_SHAPE_AREA )
		{
			reason = "the box has no area";
			return false;
		}
		break;
	}
	case e_polyShape:
	{
		// Kept apart so that an earlier note on friction or restitution is joined with a comma,
		// not overwritten.
		std::string polygonNote;
		if( !CheckPolygon( static_cast< b2PolyDef& >( def ), reason, polygonNote ) )
			return false;
		if( !polygonNote.empty() )
			note = note.empty() ? polygonNote : note + ", " + polygonNote;
		break;
	}
	default:
		reason = "the shape type is unknown";
		return false;
	}

	// What is left: a mass or inertia that overflows (a huge density).
	const char* engineReason = nullptr;
	if( !b2IsShapeDefValid( &def, &engineReason ) )
	{
		// The engine may refuse without giving a text, so a general reason stands in.
		reason = engineReason ? engineReason : "the engine refuses it";
		return false;
	}
	return true;
}

bool CheckBodyDef(const b2PhysBodyDef& def, std::string& reason)
{
	// The result is whether the reason stayed empty, so text left by the caller would count as a
	// refusal. The chain reports the first problem only.
	reason.clear();
	if( !IsUsable( def.position ) )
		reason = "its position is not a usable number";
	else if( !std::isfinite( def.rotation ) )
		reason = "its angle is not a number";
	else if( !IsUsable( def.linearVelocity ) || !IsUsable( def.angularVelocity ) )
		reason = "its velocity is not a usable number";
	else if( !std::isfinite( def.linearDamping ) || !std::isfinite( def.angularDamping ) )
		reason = "its damping is not a number";
	return reason.empty();
}

} // end of namespace quillo
