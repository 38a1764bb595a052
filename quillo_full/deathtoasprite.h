#ifndef QUILLO_DEATHTOASPRITE_H
#define QUILLO_DEATHTOASPRITE_H

#include "vorn/gfx/sprite.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

// Keeps a sprite alive for a while after its owner let go of it, so that it
// can finish a fade-out; then lets go of it too (the sprite goes with its
// last handle).
class CDeathToASprite : public vorn::CFakeThread
{
public:
	CDeathToASprite( const vorn::CSmartPtr< vorn::CSprite >& sprite, unsigned int delay );

	void Update() override;

	vorn::CSprite* GetSprite() const { return mySprite.Get(); }

private:
	vorn::CSmartPtr< vorn::CSprite > mySprite;
	unsigned int myDelay;
};

// Holds a handle of the sprite for ms milliseconds.
void DeleteSpriteLater( const vorn::CSmartPtr< vorn::CSprite >& sprite, unsigned int ms );

} // end of namespace quillo

#endif
