#ifndef QUILLO_MOUSECONTROLLERLISTENER_H
#define QUILLO_MOUSECONTROLLERLISTENER_H

#include "quillo_full/camera.h"
#include "quillo_full/utils/colorelement.h"

namespace quillo {

class CMousePath;

// Hears what the player does with the pointer in a level: the solution
// recorder keeps it. Points are whole screen pixels.
class IMouseControllerListener
{
public:
	virtual ~IMouseControllerListener() {}

	// A finished stroke, before anything is made of it, in the drawing colour.
	virtual void OnStroke(const CMousePath& path, const Color& color) = 0;
	// A right click (an erase, or a kick to the left).
	virtual void OnRightClick(const CIntPoint& point) = 0;
	// A kick to the right.
	virtual void OnLeftClick(const CIntPoint& point) = 0;
};

} // end of namespace quillo

#endif
