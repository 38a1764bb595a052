#ifndef VORN_KEYBOARD_H
#define VORN_KEYBOARD_H

#include <vector>

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/keyevent.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {

// Keeps the state of every key and hands the presses and releases heard from
// the event bridge to the key events registered for them, once per frame
// from the keyboard task. Until then presses and releases only queue up.
// When the window loses the focus every key counts as released, since the
// releases then go to another program.
class CKeyboard : public CSingleton< CKeyboard >
{
public:
	class CKeyboardImpl;

	CKeyboard();
	~CKeyboard() override;

	// The handle keeps the event alive; an empty handle is ignored.
	void AddKeyEvent(int key, CSmartPtr< IKeyEvent > event, int priority);
	// Registers the event under each listed key and hands it the table of
	// held keys.
	void AddMultiKeyEvent(const std::vector< int >& keys, CSmartPtr< IKeyEvent > event, int priority);

	// Global events are not owned. They are offered only keys that have a
	// binding, together with the bindings in priority order; at equal
	// priority a global event goes first. The first one that claims a key as
	// it arrives (IKeyEvent::ClaimsKeyOnArrival) consumes that press and the
	// release that ends it, whatever it answers when it is offered them; once
	// it has left the keyboard, the bindings from its priority on stay
	// silent for them.
	void AddGlobalKeyEvent(IKeyEvent* event, int priority);
	void RemoveGlobalKeyEvent(IKeyEvent* event);

	// Dispatches every queued press, then every queued release.
	void Update();
	// Whether a key press is being handed to its events now: a line they run
	// meanwhile is the player's press, or what it set off. A release is the
	// end of a press made before, whatever came meanwhile.
	bool IsDispatchingPress() const;
	// While a press is handed to its events: where the pointer was, in the
	// display coordinates of the event bridge, when the key went down. On a
	// loaded machine that may lie a frame's moves before the pointer now.
	// False outside a press, and when no pointer was heard before it.
	bool GetPressPointer(int& x, int& y) const;

private:
	CKeyboardImpl* myImpl;
};

} // end of namespace vorn

#endif
