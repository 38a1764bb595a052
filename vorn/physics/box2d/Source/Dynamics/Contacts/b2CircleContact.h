/*
 * Declares the contact for a pair of circles, which passes its own type to the manifold contact
 * template and overrides Evaluate.
 */
#ifndef VORN_PHYSICS_B2CIRCLECONTACT_H
#define VORN_PHYSICS_B2CIRCLECONTACT_H

#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2ManifoldContact.h"

namespace vorn {
namespace physics {

class b2CircleContact : public b2ManifoldContact<b2CircleContact>
{
public:
    b2CircleContact(b2Shape* shape1, b2Shape* shape2) : b2ManifoldContact(shape1, shape2) {}

    void Evaluate() override;
};

} // namespace physics
} // namespace vorn

#endif
