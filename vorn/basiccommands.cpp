/*
 * Implements the console commands that control the program, its scripts and its tasks, plus a
 * logical not. The console calls Execute(args) for a line with parentheses and Execute() for one
 * without; except in quit, the first form falls back on the second, a usage error, when its
 * argument is missing or unsuitable. The objects hold no state of their own, so one instance can
 * serve several consoles.
 */
#include "vorn/basiccommands.h"

#include "vorn/applicationfactory.h"
#include "vorn/commandfactory.h"
#include "vorn/kernel.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/tasks/taskloader.h"
#include "vorn/utils/math/mathutils.h"

namespace vorn {

namespace {

// Keeps callers from reading an argument that is absent or a number. The console turns an unquoted
// 7 into a number and a quoted one into a string, so load(7) gives the usage error and load("7")
// looks for a file.
bool FirstIsString(const CConsoleArgs* args)
{
	return args != nullptr && args->Count() > 0 && args->IsType(0, CVariable::TYPE_STRING);
}

} // namespace

std::string CConsoleCmdQuit::Execute()
{
	CKernel::GetSingleton()->Quit("the console command quit");
	return "bye bye";
}

std::string CConsoleCmdLoad::Execute(const CConsoleArgs* args)
{
	if (!FirstIsString(args))
		return Execute();
	// Runs in the application's console; CConsole::ExecuteFile returns empty text even when the
	// file cannot be opened.
	return CApplicationFactory::GetSingleton()->GetConsole()->ExecuteFile(args->GetString(0));
}

std::string CConsoleCmdLoad::Execute()
{
	return "Error: Load() You need to give a filename as a parameter.";
}

std::string CConsoleCmdTaskLoad::Execute(const CConsoleArgs* args)
{
	if (!FirstIsString(args))
		return Execute();
	TaskLoad(args->GetString(0));
	return "";
}

std::string CConsoleCmdTaskLoad::Execute()
{
	return "Error: TaskLoad() You need to give a task library name as a parameter.";
}

// Takes type, name and priority off the front of a copy, in that order; the last two may be left
// out. starttask("audio", "Audio", 50, 44100) starts type audio as Audio with priority 50 and
// passes on only 44100. A number right after type or name is read as the priority, so a numeric
// start parameter needs one before it.
std::string CConsoleCmdStartTask::Execute(const CConsoleArgs* args)
{
	if (!FirstIsString(args))
		return Execute();

	// The console owns the list; the rest after type, name and priority
	// goes to the task as its start parameters.
	CConsoleArgs rest(*args);
	const std::string type = rest.GetString(0);
	rest.PopFront();

	std::string name = type;
	if (rest.Count() > 0 && rest.IsType(0, CVariable::TYPE_STRING))
	{
		name = rest.GetString(0);
		rest.PopFront();
	}

	int priority = 100;
	if (rest.Count() > 0 && rest.IsType(0, CVariable::TYPE_NUMBER))
	{
		// A priority outside the int range (or no number at all) cannot be
		// converted; it is clamped rather than left undefined.
		priority = math::TruncateToInt(rest.GetNumber(0));
		rest.PopFront();
	}

	if (CTaskFactory::GetSingleton()->StartTask(type, name, priority, &rest))
		return type + " started";
	return "failed to start " + type;
}

std::string CConsoleCmdStartTask::Execute()
{
	return "Error: StartTask( tasktype, taskname, priority ) requires atleast one parameter.";
}

std::string CConsoleCmdPauseTask::Execute(const CConsoleArgs* args)
{
	if (!FirstIsString(args))
		return Execute();
	// Expects the instance name, the second argument of starttask, which is the type when no name
	// was given.
	CTaskFactory::GetSingleton()->PauseTask(args->GetString(0));
	return "";
}

std::string CConsoleCmdPauseTask::Execute()
{
	return "Error: PauseTask( taskname ) requires atleast one parameter.";
}

std::string CConsoleCmdResumeTask::Execute(const CConsoleArgs* args)
{
	if (!FirstIsString(args))
		return Execute();
	CTaskFactory::GetSingleton()->ResumeTask(args->GetString(0));
	return "";
}

std::string CConsoleCmdResumeTask::Execute()
{
	return "Error: ResumeTask( taskname ) requires atleast one parameter.";
}

std::string CConsoleCmdStopTask::Execute(const CConsoleArgs* args)
{
	if (!FirstIsString(args))
		return Execute();
	CTaskFactory::GetSingleton()->StopTask(args->GetString(0));
	return "";
}

std::string CConsoleCmdStopTask::Execute()
{
	return "Error: StopTask( taskname ) requires atleast one parameter.";
}

// Answers "1" or "0", which the console reads as a number again when the call is itself an
// argument: not(not(5)) gives "0" inside and "1" outside. The words true and false count in lower
// case only.
std::string CConsoleCmdNot::Execute(const CConsoleArgs* args)
{
	if (args == nullptr || args->Count() == 0)
		return Execute();

	if (args->IsType(0, CVariable::TYPE_NUMBER))
		return args->GetNumber(0) == 0 ? "1" : "0";
	if (args->IsType(0, CVariable::TYPE_STRING))
	{
		const std::string text = args->GetString(0);
		if (text == "true")
			return "0";
		if (text == "false")
			return "1";
		return "Error - Couldn't figure out the whole thing";
	}
	return "1";
}

std::string CConsoleCmdNot::Execute()
{
	return "Error: Not( value ) requires at least one parameter.";
}

std::string CConsoleCmdSetFocusLose::Execute(const CConsoleArgs* args)
{
	if (args == nullptr || args->Count() == 0)
		return Execute();
	// Any number but 0 turns the pause on.
	CKernel::GetSingleton()->SetPauseOnFocusLoss(args->GetNumber(0) != 0);
	return "";
}

std::string CConsoleCmdSetFocusLose::Execute()
{
	return "Error: SetFocusLose( boolean ) requires atleast one parameter.";
}

void RegisterBasicCommands()
{
	// A second run would allocate commands that CCmdLib::AddCommand does not store, since the
	// first one under a name stays.
	static bool registered = false;
	if (registered)
		return;
	registered = true;

	CCommandFactory* factory = CCommandFactory::GetSingleton();
	factory->RegisterCommand("basic", "quit", new CConsoleCmdQuit);
	factory->RegisterCommand("basic", "load", new CConsoleCmdLoad);
	factory->RegisterCommand("basic", "taskload", new CConsoleCmdTaskLoad);
	factory->RegisterCommand("basic", "starttask", new CConsoleCmdStartTask);
	factory->RegisterCommand("basic", "pausetask", new CConsoleCmdPauseTask);
	factory->RegisterCommand("basic", "resumetask", new CConsoleCmdResumeTask);
	factory->RegisterCommand("basic", "stoptask", new CConsoleCmdStopTask);
	factory->RegisterCommand("basic", "not", new CConsoleCmdNot);
	factory->RegisterCommand("basic", "setfocuslose", new CConsoleCmdSetFocusLose);
}

} // namespace vorn
