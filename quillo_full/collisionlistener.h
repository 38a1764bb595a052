#ifndef QUILLO_COLLISIONLISTENER_H
#define QUILLO_COLLISIONLISTENER_H

#include <string>

#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
class CXmlSerializer;
namespace physics {
class b2PhysBody;
}
}

namespace quillo {

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysVec2;

// Hears of every contact of the body whose graphics bridge owns it: the other
// body, the impact speed and the contact point, for every contact point of
// every step.
class ICollisionListener
{
public:
	typedef ICollisionListener* (*Maker)();

	virtual ~ICollisionListener() {}

	virtual std::string GetTypeName() const = 0;
	virtual void Reset() = 0;
	virtual void SetBody(b2PhysBody* body) { myBody = body; }
	virtual void OnCollision(b2PhysBody* other, float impact, const b2PhysVec2& point) = 0;
	// The unique number the bridge gives the listener after loading.
	virtual void SetId(int id) {}
	// Reads or writes the listener's fields in its "CollisionListener"
	// element; the "type" attribute is the listener's own to write.
	virtual void Serialize(vorn::CXmlSerializer& xml) = 0;

	b2PhysBody* GetBody() const { return myBody; }

	// A new listener of a registered type name, owned by the caller; null
	// with a log line for a name that is not registered.
	static ICollisionListener* CreateNew(const std::string& typeName);
	// Makes the type known to CreateNew; the kinds of listener register
	// themselves when the program starts.
	static void RegisterType(const std::string& typeName, Maker maker);

protected:
	b2PhysBody* myBody = nullptr;
};

} // end of namespace quillo

#endif
