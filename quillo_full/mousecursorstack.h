#ifndef QUILLO_MOUSECURSORSTACK_H
#define QUILLO_MOUSECURSORSTACK_H

namespace quillo {

// The game's own mouse pointer as scripts switch it: types are pushed on a
// stack and popped again, so that nested users restore each other's
// cursor. Types: 0 system arrow, 1 drawing, 2 ball can be kicked, 3 ball
// cannot be kicked yet, 4 hidden, 5 move arrow, 6 rope; 7 (popping only)
// whatever is on top.
class IMouseCursorStack
{
public:
	virtual ~IMouseCursorStack() {}
	virtual void PushCursor(int type) = 0;
	virtual void PopCursor(int type) = 0;
};

// The cursor installs itself when it exists; null before, and then the
// scripts' cursor commands only count.
void SetMouseCursorStack(IMouseCursorStack* cursor);
IMouseCursorStack* GetMouseCursorStack();

} // end of namespace quillo

#endif
