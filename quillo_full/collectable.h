#ifndef QUILLO_COLLECTABLE_H
#define QUILLO_COLLECTABLE_H

#include "quillo_full/camera.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

// The one receiver of collected stars (the island map while it exists).
class ICollectableListener
{
public:
	virtual ~ICollectableListener() {}
	// The star's index and its screen position.
	virtual void OnCollect(int index, const CFloatPoint& screenPoint) = 0;
};

// Null while nobody listens.
void SetCollectableListener(ICollectableListener* listener);
ICollectableListener* GetCollectableListener();

// A star of a level. The ball collects it by touching it; a collected star
// stays in the level's list, without its sprite.
struct CCollectable
{
	// Releases the sprite and tells the listener, the first time only.
	void Collect();

	bool collected = false;
	// The star's place in its level's list; -1 outside a list.
	int index = -1;
	vorn::CSmartPtr< vorn::CSprite > sprite;
	CFloatPoint position;
	float radius = 1.0f;
};

} // end of namespace quillo

#endif
