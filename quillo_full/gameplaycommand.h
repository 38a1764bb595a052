#ifndef QUILLO_GAMEPLAYCOMMAND_H
#define QUILLO_GAMEPLAYCOMMAND_H

#include <string>

#include "vorn/console.h"

namespace quillo {

class CPhysicsTask;
class CScriptedEvents;
class IQuilloGameplayInterface;

// A script command that acts on a running level through its gameplay
// interface. Commands answer an empty text on success and an error or
// usage text otherwise; they never log: the console that ran them does.
class CGameplayCommand : public vorn::CConsoleCommand
{
public:
	explicit CGameplayCommand(IQuilloGameplayInterface* target) : myTarget( target ) {}

protected:
	CPhysicsTask* GetPhysicsTask() const;
	CScriptedEvents* GetScriptedEvents() const;

	static int Count(const vorn::CConsoleArgs* args);
	// A text argument.
	static bool IsText(const vorn::CConsoleArgs* args, int i);
	// A number argument that is finite: a number too large to hold counts
	// as no number at all, so that nothing infinite reaches the world.
	static bool IsNumber(const vorn::CConsoleArgs* args, int i);
	// The argument read as text, whatever its type.
	static std::string Text(const vorn::CConsoleArgs* args, int i);
	// The number, or the fallback when the argument is missing or no number.
	static float Number(const vorn::CConsoleArgs* args, int i, float fallback = 0.0f);
	// Whole milliseconds: truncated toward zero, at least 0.
	static unsigned int Milliseconds(double ms);
	// A yes/no value truncated first: 0.5 means no.
	static bool TruncatedYes(const vorn::CConsoleArgs* args, int i);

	IQuilloGameplayInterface* myTarget;
};

} // end of namespace quillo

#endif
