#ifndef VORN_GFX_MOUSEABLE_H
#define VORN_GFX_MOUSEABLE_H

#include "vorn/gfx/rect.h"

namespace vorn {

// A receiver of pointer events from the mouse. An object is in the mouse's
// hit-tested list (it hears of the pointer only inside GetRect), in its
// receive-all list, or both. Coordinates are virtual-screen pixels; buttons
// are single bits (1 left, 2 middle, 4 right).
class IMouseable
{
public:
	// Unregisters the object from the mouse.
	virtual ~IMouseable();

	virtual void OnMouseMove(int x, int y) = 0;
	// Receive-all list only.
	virtual void OnMouseRelativeMove(int dx, int dy) = 0;
	virtual void OnMouseOut(int x, int y) = 0;
	virtual void OnMouseButtonDown(int button) = 0;
	virtual void OnMouseButtonUp(int button) = 0;
	// True keeps a hit from the objects after this one in the hit-tested
	// list.
	virtual bool StopsEvents() const = 0;
	virtual CRect< int > GetRect() const = 0;
	virtual int GetZ() const = 0;
};

// Empty answers for every operation, so that classes override only what
// they need.
class CMouseableImpl : public IMouseable
{
public:
	void OnMouseMove(int x, int y) override {}
	void OnMouseRelativeMove(int dx, int dy) override {}
	void OnMouseOut(int x, int y) override {}
	void OnMouseButtonDown(int button) override {}
	void OnMouseButtonUp(int button) override {}
	bool StopsEvents() const override { return false; }
	CRect< int > GetRect() const override { return CRect< int >( 0, 0, 0, 0 ); }
	int GetZ() const override { return 0; }
};

// What the sprites need of the mouse. The mouse lives in the platform layer,
// above the sprites, and makes itself known here; until it does, nothing is
// registered anywhere, so there is nothing to unregister either.
class IMouseableRegistry
{
public:
	virtual ~IMouseableRegistry() {}

	virtual void AddMouseable(IMouseable* object) = 0;
	// Removes the object from both lists and forgets it as hovered or pressed.
	virtual void RemoveMouseable(IMouseable* object) = 0;
	virtual void AddGlobalMouseable(IMouseable* object) = 0;
	virtual void RemoveGlobalMouseable(IMouseable* object) = 0;
	// The pointer position of the last move.
	virtual int GetMouseX() const = 0;
	virtual int GetMouseY() const = 0;
};

// The getter answers the mouse, creating it when needed.
typedef IMouseableRegistry* (*MouseableRegistryGetter)();
void SetMouseableRegistryGetter(MouseableRegistryGetter getter);
// Null while no mouse has made itself known.
IMouseableRegistry* GetMouseableRegistry();

} // end of namespace vorn

#endif
