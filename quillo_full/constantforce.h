#ifndef QUILLO_CONSTANTFORCE_H
#define QUILLO_CONSTANTFORCE_H

#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {
class b2PhysBody;
}
}

namespace quillo {

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysVec2;

// A force that pushes one body at every physics step until it is removed:
// rockets and the forces that level scripts add.
class IPhysicsConstantForce
{
public:
	virtual ~IPhysicsConstantForce() {}
	virtual void Apply(float timeStep) = 0;
	virtual bool IsOnBody(const b2PhysBody* body) const = 0;
};

// A force that can turn with its body (rockets) and that stops pushing once
// the body already moves fast enough along it: the force is held back while
// the body's speed exceeds both the force's length and the speed's distance
// from the force vector. That compares a speed with a force and uses the
// unturned force vector even for a relative force; levels are tuned to it.
class CPhysicsRelativeForce : public IPhysicsConstantForce
{
public:
	// The application point is in the body's frame, relative to its centre
	// of mass, and always turns with the body.
	CPhysicsRelativeForce(b2PhysBody* body, const b2PhysVec2& force, float angularForce, const b2PhysVec2& applicationPoint, bool isRelative);

	void Apply(float timeStep) override;
	bool IsOnBody(const b2PhysBody* body) const override { return myBody == body; }

	b2PhysBody* GetBody() const { return myBody; }
	const b2PhysVec2& GetForce() const { return myForce; }
	float GetAngularForce() const { return myAngularForce; }
	const b2PhysVec2& GetApplicationPoint() const { return myApplicationPoint; }
	bool IsRelative() const { return myIsRelative; }

	// Whether the debug trace is on: the "runningDebug" option as it was the
	// first time it was asked; later changes of the option do not count.
	static bool IsTraceOn();

private:
	b2PhysBody* myBody;
	b2PhysVec2 myForce;
	float myAngularForce;
	b2PhysVec2 myApplicationPoint;
	bool myIsRelative;
	float myForceLength;
};

} // end of namespace quillo

#endif
