#ifndef QUILLO_GAMEPLAYCONSOLE_H
#define QUILLO_GAMEPLAYCONSOLE_H

#include <memory>
#include <string>

namespace vorn {
class CConsole;
}

namespace quillo {

class CGameplayCommandSet;
class IQuilloGameplayInterface;

// The gameplay's private console with the script commands bound to one
// gameplay interface. Lines of the game's namespace that the game task does
// not handle itself run here. Going, it takes its commands off every console
// first, so nothing is left pointing at the interface.
class CGameplayConsole
{
public:
	explicit CGameplayConsole(IQuilloGameplayInterface* target);
	~CGameplayConsole();

	// Runs the line and logs a non-empty answer: "Unknown command - " and the
	// line when no command knows it, else "Script returned: " and the answer.
	// With the debug option "showScriptedLinesInLog" the line itself is
	// logged first.
	void Run(const std::string& line);

	vorn::CConsole* GetConsole() const { return myConsole.get(); }

private:
	CGameplayConsole(const CGameplayConsole&) = delete;
	CGameplayConsole& operator=(const CGameplayConsole&) = delete;

	std::unique_ptr< vorn::CConsole > myConsole;
	std::unique_ptr< CGameplayCommandSet > myCommands;
};

} // end of namespace quillo

#endif
