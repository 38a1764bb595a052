#ifndef VORN_TASKMOUSE_H
#define VORN_TASKMOUSE_H

#include <string>

#include "vorn/console.h"
#include "vorn/tasks/task.h"

namespace vorn {

// The cursor kinds by the names that CursorChangeTo accepts; a name that is
// not known gives 0, "cursor_none".
int CursorNameToKind(const std::string& name);

class CConsoleCommandCursorHide : public CConsoleCommand
{
public:
	std::string Execute() override;
};

class CConsoleCommandCursorShow : public CConsoleCommand
{
public:
	std::string Execute() override;
};

class CConsoleCommandCursorChangeTo : public CConsoleCommand
{
public:
	std::string Execute(const CConsoleArgs* args) override;
	std::string Execute() override;
};

class CConsoleCommandCaptureInput : public CConsoleCommand
{
public:
	std::string Execute(const CConsoleArgs* args) override;
	std::string Execute() override;
};

// Task type "mouse": console commands that hide, show and shape the pointer
// and grab the input. It needs no per-frame work, so it waits in the
// kernel's paused list, still reachable by its instance name.
class CTaskMouse : public CTask
{
public:
	CTaskMouse();
	~CTaskMouse() override;

	using CTask::Init;
	bool Init() override;
	void Update() override {}
	void OnKill() override;
	bool HandleConsoleCommand(const std::string& line) override;

private:
	void DeleteCommands();

	CConsole* myConsole;
	CConsoleCommandCursorHide* myCursorHide;
	CConsoleCommandCursorShow* myCursorShow;
	CConsoleCommandCursorChangeTo* myCursorChangeTo;
	CConsoleCommandCaptureInput* myCaptureInput;
};

} // end of namespace vorn

#endif
