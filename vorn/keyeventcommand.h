#ifndef VORN_KEYEVENTCOMMAND_H
#define VORN_KEYEVENTCOMMAND_H

#include <string>

#include "vorn/keyevent.h"

namespace vorn {

// A key binding: runs a console line on the main console when its key goes
// down or comes up. It never consumes the key.
class CKeyEventCommand : public IKeyEvent
{
public:
	CKeyEventCommand(const std::string& line, bool firesOnKeyDown, bool firesOnKeyUp);

	void Execute(int key) override;
	bool FiresOnKeyUp() const override { return myFiresOnKeyUp; }
	bool FiresOnKeyDown() const override { return myFiresOnKeyDown; }

private:
	bool myFiresOnKeyUp;
	bool myFiresOnKeyDown;
	std::string myLine;
};

// Runs a bound line on the main console; the answer is of no use to a key.
void ExecuteBoundLine(const std::string& line);

} // end of namespace vorn

#endif
