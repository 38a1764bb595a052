#ifndef VORN_BASICCOMMANDS_H
#define VORN_BASICCOMMANDS_H

#include "vorn/console.h"

namespace vorn {

// The commands every console line can use without any task running; they
// live in the namespace "basic".

class CConsoleCmdQuit : public CConsoleCommand
{
public:
	std::string Execute() override;
};

class CConsoleCmdLoad : public CConsoleCommand
{
public:
	std::string Execute(const CConsoleArgs* args) override;
	std::string Execute() override;
};

class CConsoleCmdTaskLoad : public CConsoleCommand
{
public:
	std::string Execute(const CConsoleArgs* args) override;
	std::string Execute() override;
};

class CConsoleCmdStartTask : public CConsoleCommand
{
public:
	std::string Execute(const CConsoleArgs* args) override;
	std::string Execute() override;
};

class CConsoleCmdPauseTask : public CConsoleCommand
{
public:
	std::string Execute(const CConsoleArgs* args) override;
	std::string Execute() override;
};

class CConsoleCmdResumeTask : public CConsoleCommand
{
public:
	std::string Execute(const CConsoleArgs* args) override;
	std::string Execute() override;
};

class CConsoleCmdStopTask : public CConsoleCommand
{
public:
	std::string Execute(const CConsoleArgs* args) override;
	std::string Execute() override;
};

class CConsoleCmdNot : public CConsoleCommand
{
public:
	std::string Execute(const CConsoleArgs* args) override;
	std::string Execute() override;
};

class CConsoleCmdSetFocusLose : public CConsoleCommand
{
public:
	std::string Execute(const CConsoleArgs* args) override;
	std::string Execute() override;
};

// Registers the nine commands in the namespace "basic"; only the first call
// does anything.
void RegisterBasicCommands();

} // namespace vorn

#endif
