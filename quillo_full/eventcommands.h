#ifndef QUILLO_EVENTCOMMANDS_H
#define QUILLO_EVENTCOMMANDS_H

#include <string>

#include "quillo_full/gameplaycommand.h"

namespace quillo {

// The script commands of the level's scripted events: clearing an event's
// script and the timed lines. The timed commands live on the script
// console, where the level's scripts call them without a namespace.

// "ClearEvent( name )": the event keeps an empty script.
class CClearEventCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "SetTimeout( script, time )": the script runs once time ms of level time
// have passed; with a time of 0 or less at once, before the command answers.
class CSetTimeoutCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "SetTimeAt( script, time )": the script runs when the level time reaches
// time (never when it has passed); at once for 0 or less.
class CSetTimeAtCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "ClearTimed": every queued script is forgotten.
class CClearTimedCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute() override;
};

} // end of namespace quillo

#endif
