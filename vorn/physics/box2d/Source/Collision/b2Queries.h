#ifndef VORN_PHYSICS_B2QUERIES_H
#define VORN_PHYSICS_B2QUERIES_H

#include "vorn/physics/box2d/Source/Collision/b2Collision.h"

namespace vorn {
namespace physics {

// Geometry queries for callers outside the world: rays against segments,
// circles and polygons, and the collision and distance tests on plain
// records that need no body.

// The ray runs from start along r for lambda in [0, maxLambda]. On a hit
// lambda and the unit normal of the hit surface are returned.
bool b2RayTestSegment(const b2PhysVec2& p1, const b2PhysVec2& p2, const b2PhysVec2& start, const b2PhysVec2& r,
                      float maxLambda, float* lambda, b2PhysVec2* normal);
// A ray starting inside the circle does not hit it.
bool b2RayTestCircle(const b2PhysVec2& center, float radius, const b2PhysVec2& start, const b2PhysVec2& r,
                     float maxLambda, float* lambda, b2PhysVec2* normal);

struct b2PhysCircleRecord
{
    b2PhysVec2 center;
    float radius;
};

// A convex polygon built like a polygon shape: the vertices and core
// vertices relative to the centroid, the centroid in world coordinates.
struct b2PhysPolyRecord
{
    // Vertices counter-clockwise in the frame given by position and angle.
    void Set(const b2PhysVec2& position, float angle, const b2PhysVec2* points, int32 count);

    b2PhysVec2 Support(const b2PhysVec2& d) const;
    bool TestPoint(const b2PhysVec2& p) const;
    b2PhysAABB ComputeAABB() const;
    bool RayTest(const b2PhysVec2& start, const b2PhysVec2& r, float maxLambda, float* lambda,
                 b2PhysVec2* normal) const;

    b2PhysMat22 R;
    b2PhysVec2 position; // of the centroid
    b2PhysVec2 centroid; // in the frame the vertices were given in
    b2PhysVec2 vertices[b2MaxPolyVertices];
    b2PhysVec2 coreVertices[b2MaxPolyVertices];
    b2PhysVec2 normals[b2MaxPolyVertices];
    int32 vertexCount;
    float minRadius; // smallest core extent
    float maxRadius; // largest core extent
};

void b2CollideCircles(b2PhysManifold* manifold, const b2PhysCircleRecord& circle1, const b2PhysCircleRecord& circle2);
void b2CollidePolyAndCircle(b2PhysManifold* manifold, const b2PhysPolyRecord& poly, const b2PhysCircleRecord& circle);

// Distance between the surfaces, 0 when they overlap; x1 and x2 receive the
// closest points.
float b2Distance(b2PhysVec2* x1, b2PhysVec2* x2, const b2PhysCircleRecord& circle1,
                 const b2PhysCircleRecord& circle2);
// Distance from the polygon's core to the circle, 0 when the centre lies
// within the radius of it.
float b2Distance(b2PhysVec2* x1, b2PhysVec2* x2, const b2PhysPolyRecord& poly, const b2PhysCircleRecord& circle);

} // namespace physics
} // namespace vorn

#endif
