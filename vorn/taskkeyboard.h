#ifndef VORN_TASKKEYBOARD_H
#define VORN_TASKKEYBOARD_H

#include "vorn/console.h"
#include "vorn/tasks/task.h"

namespace vorn {

// Task type "keyboard": lets the keyboard dispatch the keys of each frame,
// and ties console lines to keys and key combinations with Bind, BindOnDown
// and BindOnUp. A bound line runs on the main console.
class CTaskKeyboard : public CTask
{
public:
	// The binding procedure shared by the three commands; the flags tell on
	// which edge the binding fires.
	class CBindingCommand : public CConsoleCommand
	{
	public:
		CBindingCommand(bool firesOnKeyDown, bool firesOnKeyUp);
		std::string Execute(const CConsoleArgs* args) override;
		std::string Execute() override;

	private:
		bool myFiresOnKeyDown;
		bool myFiresOnKeyUp;
	};

	class CCommandBind : public CBindingCommand
	{
	public:
		CCommandBind() : CBindingCommand( true, false ) {}
	};

	class CCommandBindOnDown : public CBindingCommand
	{
	public:
		CCommandBindOnDown() : CBindingCommand( true, false ) {}
	};

	class CCommandBindOnUp : public CBindingCommand
	{
	public:
		CCommandBindOnUp() : CBindingCommand( false, true ) {}
	};

	CTaskKeyboard();
	~CTaskKeyboard() override;

	using CTask::Init;
	bool Init() override;
	void Update() override;
	// Bindings stay registered with the keyboard.
	void OnKill() override {}
	bool HandleConsoleCommand(const std::string& line) override;

private:
	CConsole* myConsole;
	CCommandBind myBind;
	CCommandBindOnDown myBindOnDown;
	CCommandBindOnUp myBindOnUp;
};

} // end of namespace vorn

#endif
