#ifndef QUILLO_GRAPHICSBRIDGEFACTORY_H
#define QUILLO_GRAPHICSBRIDGEFACTORY_H

#include "quillo_full/graphicsbridge.h"

namespace quillo {

// A new bridge over the sprite for the body (which may still be null): shape
// kind -1 (not recognised), the body set. The caller makes it the body's user
// data with SetBridge.
CQuilloGraphicsBridge* CreateGraphicsBridge(b2PhysBody* body, const CSpritePtr& sprite);

// Makes the bridge the body's user data; null clears it. The bridge is not
// owned by the body: the physics task deletes it when the body goes.
void SetBridge(b2PhysBody* body, CQuilloGraphicsBridge* bridge);

// The bridges of the bodies that the world reader builds: without a sprite,
// the bridge reads its own graphics.
class CQuilloGraphicsBridgeFactory : public IGraphicsBridgeFactory
{
public:
	IGraphicsBridge* CreateBridge(b2PhysBody* body) override;
};

} // end of namespace quillo

#endif
