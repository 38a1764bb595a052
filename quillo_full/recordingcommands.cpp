/*
 * Carries out the console commands that replay a stroke and that record or play a solution. File
 * names go through the data file check before a file is opened. Recorders and players reach the
 * gameplay through the same call, SetPlaybackRecorder, so setting one replaces the other and null
 * takes away whichever is there.
 */
#include "quillo_full/recordingcommands.h"

#include "quillo_full/gameplayinterface.h"
#include "quillo_full/mousepath.h"
#include "quillo_full/playback.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// Plays the solution of a file of the data folder; the checks log what
// they refuse.
void PlayRecording(IQuilloGameplayInterface* target, const std::string& name, const char* who)
{
	const std::string file = vorn::CheckDataFileName( name, std::string(), who );
	// An empty name here means that the check refused it. The target is tested before a player is
	// made, so that none is left without an owner.
	if( file.empty() || target == nullptr )
		return;
	if( IPlayback* player = MakePlaybackPlayer( vorn::CFileSystemUtils::GetAppDataFileIfExists( file ) ) )
		target->SetPlaybackRecorder( player );
}

} // end of anonymous namespace

std::string CDebugLoadShapeCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 1 )
		return Execute();
	const std::string file = vorn::CheckDataFileName( Text( args, 0 ), std::string(), "DebugLoadShape" );
	IMouseControllerCommands* controller = myTarget ? myTarget->GetMouseController() : nullptr;
	if( file.empty() || controller == nullptr )
		return std::string();
	CMousePath path;
	// The controller gets the path only when loading succeeded; a failed load finishes no stroke.
	if( vorn::LoadObjectFromDataFile( path, file, "MousePath" ) )
		controller->FinishStrokeFromPath( path );
	return std::string();
}

std::string CDebugLoadShapeCommand::Execute()
{
	return "Error - DebugLoadShape( filename ) requires at least one parameter.";
}

std::string CDebugOpenRecordingCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 1 )
		return Execute();
	PlayRecording( myTarget, Text( args, 0 ), "DebugOpenRecording" );
	return std::string();
}

std::string CDebugOpenRecordingCommand::Execute()
{
	vorn::CLog::GetSingleton()->Warning() << "DebugOpenRecording - there is no file dialog; give the recording's file name" << std::endl;
	return std::string();
}

std::string CRecordingStartCommand::Execute()
{
	// Whoever holds the recorder must release it: the target takes it over when there is one,
	// otherwise it is deleted here. Deleting null does nothing, so the else branch also covers a
	// recorder that was not made.
	IPlayback* recorder = MakePlaybackRecorder();
	if( recorder && myTarget )
		myTarget->SetPlaybackRecorder( recorder );
	else
		delete recorder;
	return std::string();
}

std::string CRecordingStopCommand::Execute()
{
	if( myTarget )
		myTarget->SetPlaybackRecorder( nullptr );
	return std::string();
}

std::string CRecordingPlayCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 1 )
		return Execute();
	PlayRecording( myTarget, Text( args, 0 ), "RecordingPlay" );
	return std::string();
}

std::string CRecordingPlayCommand::Execute()
{
	return "Error - RecordingPlay( filename ) requires at least one parameter.";
}

} // end of namespace quillo
