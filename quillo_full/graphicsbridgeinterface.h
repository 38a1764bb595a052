#ifndef QUILLO_GRAPHICSBRIDGEINTERFACE_H
#define QUILLO_GRAPHICSBRIDGEINTERFACE_H

#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
class CXmlSerializer;
namespace physics {
class b2PhysBody;
}
}

namespace quillo {

class ICollisionListener;

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysVec2;

// What a level body carries as its user data: the link between the body and
// what the player sees of it.
class IGraphicsBridge
{
public:
	virtual ~IGraphicsBridge() {}

	// Called at every physics step with the body's position and angle; the
	// third vector is (0, 0) from every caller.
	virtual void Update(const b2PhysVec2& position, float angle, const b2PhysVec2& extra) = 0;

	// The content of the body's "Gfx" element.
	virtual void Serialize(vorn::CXmlSerializer& xml) = 0;

	// A body whose bridge answers false is left out of the saved world (rope
	// pieces are saved with their rope).
	bool IsSerializable() const { return mySerializable; }
	void SetSerializable(bool serializable) { mySerializable = serializable; }

	// -1 unknown, 0 box, 1 circle, 2 polygon, 3 open line, 4 rope piece.
	virtual void SetShapeKind(int kind) = 0;

	// The listener of the body's contacts, owned by the bridge; null for
	// none.
	virtual ICollisionListener* GetCollisionListener() const { return nullptr; }

private:
	bool mySerializable = true;
};

// Makes the bridge of every body that the world reader creates.
class IGraphicsBridgeFactory
{
public:
	virtual ~IGraphicsBridgeFactory() {}
	// body may be null; the caller owns the bridge.
	virtual IGraphicsBridge* CreateBridge(b2PhysBody* body) = 0;
};

} // end of namespace quillo

#endif
