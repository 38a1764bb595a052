#ifndef VORN_MULTIKEYEVENT_H
#define VORN_MULTIKEYEVENT_H

#include <string>
#include <vector>

#include "vorn/keyevent.h"

namespace vorn {

// A combination of keys, registered under each of them. It holds while all
// its keys are held, and then consumes the key that was offered to it.
class CMultiKeyEvent : public IKeyEvent
{
public:
	explicit CMultiKeyEvent(const std::vector< int >& keys);

	void Execute(int key) override;
	bool ConsumesKey() const override { return AreAllKeysDown(); }
	void SetKeyStates(const bool* keyStates) override { myKeyStates = keyStates; }

	// An empty combination holds as soon as it knows the key states.
	bool AreAllKeysDown() const;

private:
	const bool* myKeyStates;
	std::vector< int > myKeys;
};

// A key combination that runs a console line on the main console. Made to
// fire on key up it never runs: the released key no longer counts as held.
class CMultiKeyEventCommand : public CMultiKeyEvent
{
public:
	CMultiKeyEventCommand(const std::vector< int >& keys, const std::string& line, bool firesOnKeyDown, bool firesOnKeyUp);

	void Execute(int key) override;
	bool FiresOnKeyUp() const override { return myFiresOnKeyUp; }
	bool FiresOnKeyDown() const override { return myFiresOnKeyDown; }

private:
	bool myFiresOnKeyUp;
	bool myFiresOnKeyDown;
	std::string myLine;
};

} // end of namespace vorn

#endif
