#ifndef VORN_PHYSICS_B2SHAPE_H
#define VORN_PHYSICS_B2SHAPE_H

#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {

class b2PhysBody;
class b2SweepBroadPhase;
class b2BlockPool;

enum b2ShapeType
{
    e_unknownShape = -1,
    e_circleShape = 0,
    e_boxShape = 1,
    e_polyShape = 2,
    e_shapeTypeCount = 4,
};

struct b2PhysMassData
{
    float mass;
    b2PhysVec2 center;
    float I; // about the centre of mass
};

struct b2ShapeDef
{
    b2ShapeDef()
        : type(e_unknownShape), userData(nullptr), localRotation(0.0f), friction(0.2f), restitution(0.0f),
          density(0.0f), categoryBits(0x0001), maskBits(0xFFFF), groupIndex(0)
    {
    }
    virtual ~b2ShapeDef() {}

    void ComputeMass(b2PhysMassData* massData) const;

    int32 type;
    void* userData;
    b2PhysVec2 localPosition;
    float localRotation;
    float friction;
    float restitution;
    float density;
    uint16 categoryBits;
    uint16 maskBits;
    int16 groupIndex;
};

struct b2CircleDef : public b2ShapeDef
{
    b2CircleDef() : radius(1.0f) { type = e_circleShape; }

    float radius;
};

struct b2BoxDef : public b2ShapeDef
{
    b2BoxDef() : extents(1.0f, 1.0f) { type = e_boxShape; }

    b2PhysVec2 extents; // half width and half height
};

// Vertices are counter-clockwise and form a convex polygon.
struct b2PolyDef : public b2ShapeDef
{
    b2PolyDef() : vertexCount(0) { type = e_polyShape; }

    b2PhysVec2 vertices[b2MaxPolyVertices];
    int32 vertexCount;
};

// Whether a definition can be turned into a well-formed shape. Malformed
// definitions (wrong winding, too few corners, non-finite numbers, no area)
// would otherwise give bodies of non-finite mass; *reason names the fault.
bool b2IsShapeDefValid(const b2ShapeDef* def, const char** reason);

// The area-weighted centre of a convex polygon.
b2PhysVec2 b2PolyCentroid(const b2PhysVec2* vertices, int32 count);

// The unit outward normal of every edge of a counter-clockwise polygon
// (normals[i] belongs to the edge from vertex i to the next one) and its core:
// every corner moved in until it lies b2ToiSlop inside both of its edges.
// Returns the smallest distance from the polygon's origin to a core edge.
float b2PolyNormalsAndCore(const b2PhysVec2* vertices, int32 count, b2PhysVec2* normals, b2PhysVec2* coreVertices);

class b2Shape
{
public:
    static b2Shape* Create(const b2ShapeDef* def, b2PhysBody* body, const b2PhysVec2& centerOfMass);
    static void Destroy(b2Shape*& shape);

    virtual bool TestPoint(const b2PhysVec2& p) = 0;
    virtual void ResetProxy(b2SweepBroadPhase* broadPhase) = 0;
    virtual ~b2Shape();

    // Moves the shape to pose 2 and its proxy to the box covering both poses.
    virtual void Synchronize(const b2PhysVec2& position1, const b2PhysMat22& R1,
                             const b2PhysVec2& position2, const b2PhysMat22& R2) = 0;
    virtual void QuickSync(const b2PhysVec2& position, const b2PhysMat22& R) = 0;
    virtual b2PhysVec2 Support(const b2PhysVec2& d) const = 0;

    int32 GetType() const { return m_type; }
    void* GetUserData() const { return m_userData; }
    b2PhysBody* GetBody() const { return m_body; }
    const b2PhysVec2& GetPosition() const { return m_position; }
    const b2PhysMat22& GetRotationMatrix() const { return m_R; }
    b2Shape* GetNext() const { return m_next; }

    b2Shape* m_next;
    b2PhysMat22 m_R;
    b2PhysVec2 m_position;
    int32 m_type;
    void* m_userData;
    b2PhysBody* m_body;
    float m_friction;
    float m_restitution;
    float m_minRadius;
    float m_maxRadius;
    uint16 m_proxyId;
    uint16 m_categoryBits;
    uint16 m_maskBits;
    int16 m_groupIndex;
    b2PhysVec2 m_localPosition;
    // The definition's local position, in the body's frame: written out
    // as it came in, so that a world read again makes the same shape.
    b2PhysVec2 m_givenLocalPosition;
    float m_density;

protected:
    b2Shape(const b2ShapeDef* def, b2PhysBody* body);

    // Gives the shape a proxy for the box, or freezes its body when the box
    // is outside the world or no proxy is left.
    void CreateProxyOrFreeze(b2SweepBroadPhase* broadPhase, const b2PhysAABB& aabb);
    // Moves the proxy to the box, or freezes the body when it left the world.
    void MoveProxyOrFreeze(b2SweepBroadPhase* broadPhase, const b2PhysAABB& aabb);
    b2SweepBroadPhase* GetBroadPhase() const;
};

} // namespace physics
} // namespace vorn

#endif
