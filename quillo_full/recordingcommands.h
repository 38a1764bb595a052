#ifndef QUILLO_RECORDINGCOMMANDS_H
#define QUILLO_RECORDINGCOMMANDS_H

#include <string>

#include "quillo_full/gameplaycommand.h"

namespace quillo {

// The developer's script commands: strokes replayed from files, and
// solutions recorded and played. Level scripts may not use them.

// "DebugLoadShape( filename )": a stroke saved as "MousePath" XML is
// finished as if the player had drawn it.
class CDebugLoadShapeCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "DebugOpenRecording[( filename )]": the solution of the file is played,
// restarting the level. Without a file name there is no file dialog here:
// one log line, and nothing happens, as if the dialog was cancelled.
class CDebugOpenRecordingCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "RecordingStart": a new recorder replaces the recorder or player.
class CRecordingStartCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute() override;
};

// "RecordingStop": the recorder or player goes.
class CRecordingStopCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute() override;
};

// "RecordingPlay( filename )": as DebugOpenRecording with a file name.
class CRecordingPlayCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

} // end of namespace quillo

#endif
