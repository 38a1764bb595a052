#ifndef VORN_GFX_SCREENSPRITE_H
#define VORN_GFX_SCREENSPRITE_H

#include "vorn/gfx/sprite.h"

namespace vorn {

// The sprite that stands for the window in the screen layer's strategies.
// It shows the screen surface without owning it: the graphics task made the
// screen and frees it, also when it replaces the screen with another.
class CScreenSprite : public CSprite
{
public:
	explicit CScreenSprite(IPixel* screen) : CSprite( screen ) {}

	~CScreenSprite() override
	{
		myImage = nullptr;
		mySourceImage = nullptr;
	}

	void Retarget(IPixel* screen)
	{
		if( screen != myImage )
		{
			MakeDirty();
			myImage = screen;
			mySourceImage = screen;
		}
		SetRect( screen->GetRect() );
	}
};

} // end of namespace vorn

#endif
