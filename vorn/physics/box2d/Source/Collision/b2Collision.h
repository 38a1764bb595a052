#ifndef VORN_PHYSICS_B2COLLISION_H
#define VORN_PHYSICS_B2COLLISION_H

#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {

class b2Shape;
class b2CircleShape;
class b2PolyShape;
class b2PhysBody;

// Identifies a contact point from step to step by the features that made it.
union b2PhysContactID
{
    struct Features
    {
        uint8 referenceFace;
        uint8 incidentEdge;
        uint8 incidentVertex;
        uint8 flip;
    } features;
    uint32 key;
};

struct b2PhysContactPoint
{
    b2PhysVec2 position;
    float separation; // negative when penetrating
    float normalImpulse;
    float tangentImpulse;
    b2PhysContactID id;
};

struct b2PhysManifold
{
    b2PhysContactPoint points[b2MaxManifoldPoints];
    b2PhysVec2 normal; // from the first shape to the second
    int32 pointCount;
};

void b2CollideCircles(b2PhysManifold* manifold, const b2CircleShape* circle1, const b2CircleShape* circle2);
void b2CollidePolyAndCircle(b2PhysManifold* manifold, const b2PolyShape* poly, const b2CircleShape* circle);
void b2CollidePolys(b2PhysManifold* manifold, const b2PolyShape* polyA, const b2PolyShape* polyB);

// The same tests on plain geometry: a circle by its centre and radius, a
// polygon by its rotation, the world position of its centroid, and its
// vertices and edge normals relative to the centroid.
void b2CollideCircleCores(b2PhysManifold* manifold, const b2PhysVec2& position1, float radius1,
                          const b2PhysVec2& position2, float radius2);
void b2CollidePolyCoreAndCircle(b2PhysManifold* manifold, const b2PhysMat22& R, const b2PhysVec2& position,
                                const b2PhysVec2* vertices, const b2PhysVec2* normals, int32 vertexCount,
                                const b2PhysVec2& center, float radius);

// Distance between the cores of two shapes; x1 and x2 receive the closest
// core points.
float b2Distance(b2PhysVec2* x1, b2PhysVec2* x2, const b2Shape* shape1, const b2Shape* shape2);

// Whether any shape of one body overlaps a shape of the other deeper than
// the two core margins.
bool b2TestBodiesTouch(const b2PhysBody* body1, const b2PhysBody* body2);

} // namespace physics
} // namespace vorn

#endif
