#ifndef QUILLO_BODYQUERIES_H
#define QUILLO_BODYQUERIES_H

#include <vector>

#include "quillo_full/camera.h"

namespace vorn {
namespace physics {
class b2PhysBody;
class b2PhysWorld;
class b2Shape;
}
}

namespace quillo {

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysWorld;
using vorn::physics::b2Shape;

typedef std::vector< CFloatPoint > CWorldPolygon;

// What a search for the body near a point found.
struct CBodyQueryResult
{
	bool IsEmpty() const { return body == nullptr && bodies.empty(); }

	// The nearest body, or null.
	b2PhysBody* body = nullptr;
	b2Shape* shape = nullptr;
	float distance = 0;
	bool inside = false;
	// The bodies one of whose shapes contains the point.
	std::vector< b2PhysBody* > bodies;
};

// The queries see only the shapes that the broad phase reports for their
// box, up to a fixed number each; all points are world points.

// Not static, and the bridge's name contains "removeable": a body the player
// and the scripts may push, erase and blow up.
bool IsBodyRemoveable(const b2PhysBody* body);

// Stops the body for good: no velocity, force or torque, and static.
void FreezeBody(b2PhysBody* body);

// For a polygon the smallest squared distance to its edges, for a circle the
// distance to its rim (0 inside); the largest float for other shapes. The
// explosion compares both kinds with its radius as they are.
float GetDistanceToShape(const CFloatPoint& point, const b2Shape* shape);
// 0 as soon as a shape contains the point; the largest float without shapes.
float GetDistanceToBody(const CFloatPoint& point, b2PhysBody* body);
// The nearest point of any shape's outline; (0, 0) without shapes.
CFloatPoint GetClosestPointOnBody(const CFloatPoint& point, b2PhysBody* body);

// The bodies of the shapes that contain the point, each once, in the order
// the broad phase reports them (room for 10 shapes); static bodies only when
// included.
std::vector< b2PhysBody* > GetBodiesAtPoint(const CFloatPoint& point, b2PhysWorld* world, bool includeStatic);
// The bodies of the shapes whose boxes overlap the box (room for 10 shapes).
std::vector< b2PhysBody* > GetBodiesInBox(const CFloatPoint& lower, const CFloatPoint& upper, b2PhysWorld* world, bool includeStatic);
// The body nearest the point among the shapes within the box of the radius
// (room for 20 shapes), removeable bodies only unless all are included. Any
// shape nearer than radius + 1 counts, not only those within the radius.
CBodyQueryResult FindBodyNearPoint(const CFloatPoint& point, b2PhysWorld* world, float radius, bool includeAll);
// The bodies at the point; when there are none, the nearest within the
// radius.
std::vector< b2PhysBody* > GetBodiesAtPointOrNear(const CFloatPoint& point, b2PhysWorld* world, bool include, float radius);

// Whether some body lies wholly inside the polygon (a stroke drawn around
// it). The ball counts as inside once points at 0.65 of its radius are.
bool DoesPolygonEncloseBody(b2PhysWorld* world, const CWorldPolygon& polygon);
// The signed area of the polygon, last vertex joined to the first, is
// positive.
bool HasPositiveArea(const CWorldPolygon& polygon);

// Pushes the bodies of the shapes around the centre away from it: every shape
// that contains the centre or lies within the radius changes its body's
// velocities directly by force along the direction from the centre to the
// shape, whatever the body's mass (a body is pushed once per such shape).
// Removeable bodies only unless all are included; static bodies never move.
void ApplyExplosion(b2PhysWorld* world, const CFloatPoint& centre, float radius, float force, bool includeAll);

} // end of namespace quillo

#endif
