#ifndef QUILLO_COLLECTABLE_H
#define QUILLO_COLLECTABLE_H

#include "quillo_full/camera.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
class CXmlSerializer;
}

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

// A number for a new star, never given twice in a run.
unsigned int NewStarSerial();

// A star of a level. The ball collects it by touching it; a collected star
// stays in the level's list, without its sprite.
struct CCollectable
{
	// Releases the sprite and tells the listener, the first time only.
	void Collect();

	// The "Collectable" element of a level file. Reading loads the sprite the
	// element names (the star's own when it names none), places it and
	// leaves the star not collected and outside a list (index -1).
	void Serialize(vorn::CXmlSerializer& xml);

	bool collected = false;
	// The star's place in its level's list; -1 outside a list. Removing a
	// star renumbers the stars after it.
	int index = -1;
	vorn::CSmartPtr< vorn::CSprite > sprite;
	CFloatPoint position;
	float radius = 1.0f;
	// Who the star is, whatever its index: a copy keeps it, so a star moved
	// to another place in the list is still known by it.
	unsigned int serial = NewStarSerial();
};

} // end of namespace quillo

#endif
