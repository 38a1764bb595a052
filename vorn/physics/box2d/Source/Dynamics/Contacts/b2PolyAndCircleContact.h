/*
 * Declares the contact between a polygon and a circle; shape1 must be the polygon and shape2 the
 * circle, as Evaluate casts them unchecked.
 */
#ifndef VORN_PHYSICS_B2POLYANDCIRCLECONTACT_H
#define VORN_PHYSICS_B2POLYANDCIRCLECONTACT_H

#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2ManifoldContact.h"

namespace vorn {
namespace physics {

class b2PolyAndCircleContact : public b2ManifoldContact<b2PolyAndCircleContact>
{
public:
    b2PolyAndCircleContact(b2Shape* shape1, b2Shape* shape2) : b2ManifoldContact(shape1, shape2) {}

    void Evaluate() override;
};

} // namespace physics
} // namespace vorn

#endif
