#include "quillo_full/mousecursorstack.h"

namespace quillo {

namespace {

IMouseCursorStack* cursorStack = nullptr;

} // end of anonymous namespace

void SetMouseCursorStack(IMouseCursorStack* cursor)
{
	cursorStack = cursor;
}

IMouseCursorStack* GetMouseCursorStack()
{
	return cursorStack;
}

} // end of namespace quillo
