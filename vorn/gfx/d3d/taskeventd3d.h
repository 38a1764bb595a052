#ifndef VORN_GFX_D3D_TASKEVENTD3D_H
#define VORN_GFX_D3D_TASKEVENTD3D_H

#include "vorn/eventbridge.h"
#include "vorn/kernel.h"
#include "vorn/tasks/task.h"

struct SDL_Cursor;
union SDL_Event;

namespace vorn {

// Once per frame drains SDL's event queue into the event bridge, mapping
// the pointer from window pixels to the internal 1024 x 768 screen that the
// Direct3D picture is stretched from. Between frames it is the kernel's
// input waiter: it sleeps on the window's connection and hands what arrives
// to the bridge at once. It is also the bridge's mouse hardware: the system
// cursor, its shapes and the input grab.
class CTaskEventD3D : public CTask, public IMouseHardware, public IInputWaiter
{
public:
	CTaskEventD3D();
	~CTaskEventD3D() override;

	using CTask::Init;
	bool Init() override;
	void Update() override;
	void OnKill() override;

	void ShowCursor() override;
	void HideCursor() override;
	void SetCursor(int kind) override;
	void GrabInput(bool grab) override;

	void WaitForInput(unsigned int microseconds) override;

	// One event into the bridge, as the frame's pump does with each.
	void HandleEvent(const SDL_Event& event);

	int GetCursorKind() const { return myCursorKind; }
	// Cursors built so far, for checks that a kind is built once.
	int GetCursorsBuilt() const { return myCursorsBuilt; }
	bool HasFocus() const { return myHasFocus; }

	// SDL's button number as the bridge's bit: 1 left, 2 middle, 4 right,
	// 8 wheel up, 16 wheel down, 0 for others.
	static int ButtonBit(int sdlButton);
	// The key event's character when it is plain ASCII (1 to 127), else 0.
	static char KeyCharacter(unsigned int unicode);

private:
	// Drains SDL's queue; whether anything came.
	bool PumpEvents();

	int myCursorKind;
	SDL_Cursor* myCursor;
	CEventBridge* myBridge;
	bool myHasFocus;
	int myCursorsBuilt;
};

} // end of namespace vorn

#endif
