#ifndef VORN_KEYEVENT_H
#define VORN_KEYEVENT_H

namespace vorn {

// Something that reacts to keys: a key binding, a key combination or a
// global key event of the keyboard. Lower priorities are offered a key first.
class IKeyEvent
{
public:
	IKeyEvent() : myPriority( 10 ) {}
	virtual ~IKeyEvent() {}

	virtual void Execute(int key) = 0;
	virtual bool FiresOnKeyUp() const { return false; }
	virtual bool FiresOnKeyDown() const { return true; }
	virtual void OnKeyDown(int key) { Execute( key ); }
	virtual void OnKeyUp(int key) { Execute( key ); }
	virtual int GetPriority() const { return myPriority; }
	// Asked right after the event received a key; true ends that key's
	// dispatch here.
	virtual bool ConsumesKey() const { return false; }
	// Asked of a global event of the keyboard as a key arrives, before
	// anything has acted on it: true claims the press, and the release that
	// ends it, for this event, which consumes both when the frame's dispatch
	// offers them, whatever changed meanwhile.
	virtual bool ClaimsKeyOnArrival(int key) const { return false; }
	virtual void SetPriority(int priority) { myPriority = priority; }
	// The keyboard's table of held keys, indexed by key code.
	virtual void SetKeyStates(const bool* keyStates) {}

private:
	int myPriority;
};

} // end of namespace vorn

#endif
