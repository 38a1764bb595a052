#ifndef VORN_PHYSICS_B2POLYSHAPE_H
#define VORN_PHYSICS_B2POLYSHAPE_H

#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"

namespace vorn {
namespace physics {

struct b2PhysOBB
{
    b2PhysMat22 R;
    b2PhysVec2 center;
    b2PhysVec2 extents;
};

// A convex polygon; boxes become polygons too. Geometry is kept relative to
// the centroid, in the body frame.
class b2PolyShape : public b2Shape
{
public:
    b2PolyShape(const b2ShapeDef* def, b2PhysBody* body, const b2PhysVec2& centerOfMass);

    bool TestPoint(const b2PhysVec2& p) override;
    void ResetProxy(b2SweepBroadPhase* broadPhase) override;
    void Synchronize(const b2PhysVec2& position1, const b2PhysMat22& R1,
                     const b2PhysVec2& position2, const b2PhysMat22& R2) override;
    void QuickSync(const b2PhysVec2& position, const b2PhysMat22& R) override;
    b2PhysVec2 Support(const b2PhysVec2& d) const override;

    // The world box of the oriented box at the given pose of the shape.
    b2PhysAABB ComputeAABB(const b2PhysVec2& position, const b2PhysMat22& R) const;

    b2PhysVec2 m_localCentroid;
    b2PhysOBB m_localOBB;
    b2PhysVec2 m_vertices[b2MaxPolyVertices];
    // The corners as the definition gave them (turned by its local
    // rotation), about the definition's local position rather than the
    // centroid: a polygon written from these reads back the same.
    b2PhysVec2 m_givenVertices[b2MaxPolyVertices];
    b2PhysVec2 m_coreVertices[b2MaxPolyVertices];
    int32 m_vertexCount;
    b2PhysVec2 m_normals[b2MaxPolyVertices];
};

} // namespace physics
} // namespace vorn

#endif
