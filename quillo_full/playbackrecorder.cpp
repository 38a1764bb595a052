/*
 * Strokes, clicks and level resets heard from the mouse controller become lines of one text held
 * in memory, which replaces the raw recording file after each action. Start must run first, since
 * it sets the file path, and an empty path turns recording and saving off. SaveSolution does not
 * use the text in memory: it lets a CPlaybackPlayer load the file and the stroke paths it names,
 * then write them out as a solution.
 */
#include "quillo_full/playbackrecorder.h"

#include <ctime>

#include "quillo_full/mousecontroller.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/playbackaction.h"
#include "quillo_full/playbackplayer.h"
#include "quillo_full/scriptedevents.h"
#include "quillo_full/solutionfilename.h"
#include "quillo_full/utils/solutionmanager.h"
#include "quillo_full/utils/levelmetadata.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// CPlaybackPlayer::Load picks the raw reader by the ending "tmp"; with an ending it does not know,
// a solution would be saved without actions.
const char* const RAW_RECORDING = "data/recordings/temp/current_recording.tmp";
const char* const MOUSE_PATH_FILE = "data/recordings/temp/mouse_path_";

// Fills the colour of lines that are not strokes; the replay uses the colour of strokes alone.
const Color NO_COLOR( 0, 0, 0, 0 );

} // end of anonymous namespace

CPlaybackRecorder::CPlaybackRecorder() :
	myController( nullptr ),
	myStrokeCount( 0 )
{
}

CPlaybackRecorder::~CPlaybackRecorder()
{
	// Another listener may have taken the controller since; it must stay connected.
	if( myController && myController->GetListener() == this )
		myController->SetListener( nullptr );
}

void CPlaybackRecorder::Start(const std::string& levelFile)
{
	myLevelFile = levelFile;
	myRawRecordingPath = vorn::CFileSystemUtils::GetAppDataPath( RAW_RECORDING );
	if( myRawRecordingPath.empty() )
		return;
	myRawText = FormatRawLevelLine( levelFile ) + '\n';
	WriteRawRecording();
}

void CPlaybackRecorder::WriteRawRecording()
{
	// Whole or not at all: a kill in the middle of a line leaves the last
	// recording as it was.
	vorn::userfolders::ReplaceFile( myRawRecordingPath, myRawText );
}

void CPlaybackRecorder::SetMouseController(IMouseControllerCommands* controller)
{
	IPlayback::SetMouseController( controller );
	// The old controller is let go before the new one is taken, so null just disconnects the
	// recorder.
	if( myController && myController->GetListener() == this )
		myController->SetListener( nullptr );
	myController = dynamic_cast< CMouseController* >( controller );
	if( myController )
		myController->SetListener( this );
}

void CPlaybackRecorder::RecordAction(int action, unsigned int time, const CIntPoint& point, const std::string& pathFile, const Color& color)
{
	if( myRawRecordingPath.empty() )
		return;
	CRawActionLine line;
	line.action = action;
	line.time = time;
	line.position = point;
	line.pathFile = pathFile;
	line.color = color;
	myRawText += FormatRawActionLine( line ) + '\n';
	WriteRawRecording();
}

void CPlaybackRecorder::OnStroke(const CMousePath& path, const Color& color)
{
	// Counted up before use: the first stroke goes to "mouse_path_1.xml".
	++myStrokeCount;
	const std::string pathFile = vorn::CFileSystemUtils::GetAppDataPath( MOUSE_PATH_FILE + std::to_string( myStrokeCount ) + ".xml" );
	if( !pathFile.empty() )
		vorn::SaveObjectToXmlFile( path, pathFile, "MousePath" );
	RecordAction( CPlaybackAction::ACTION_STROKE, myTime, CIntPoint( 0, 0 ), pathFile, color );
}

void CPlaybackRecorder::OnRightClick(const CIntPoint& point)
{
	RecordAction( CPlaybackAction::ACTION_RIGHT_CLICK, myTime, point, std::string(), NO_COLOR );
}

void CPlaybackRecorder::OnLeftClick(const CIntPoint& point)
{
	RecordAction( CPlaybackAction::ACTION_LEFT_CLICK, myTime, point, std::string(), NO_COLOR );
}

void CPlaybackRecorder::OnLevelReset()
{
	// Unlike Reset, this keeps the step count and the lines so far, and the replay performs the
	// reset as an action.
	RecordAction( CPlaybackAction::ACTION_RESET, myTime, CIntPoint( 0, 0 ), std::string(), NO_COLOR );
}

void CPlaybackRecorder::Reset()
{
	if( !myRawRecordingPath.empty() )
		RecordAction( CPlaybackAction::ACTION_NEXT_LEVEL, myTime, CIntPoint( 0, 0 ), std::string(), NO_COLOR );
	myTime = 0;
	// Start builds the text anew from the level line, so a later solution holds no action from
	// before the restart.
	Start( myLevelFile );
}

void CPlaybackRecorder::SaveSolution(CPhysicsTask* task)
{
	const std::string levelName = task ? task->GetLevelMetadata().levelName : std::string();
	const std::string path = MakeSolutionPath( MakeSolutionTitle( levelName, myLevelFile ), std::time( nullptr ) );
	if( path.empty() || myRawRecordingPath.empty() )
		return;

	CPlaybackPlayer player;
	player.Load( myRawRecordingPath );
	CScriptedEvents* events = task ? task->GetScriptedEvents() : nullptr;
	// Set before saving, because the statistics enter the file and its checksum.
	if( events )
		player.SetStats( events->GetLevelStats() );
	if( !player.SaveSolutionFile( path ) )
		return;
	myLastSolutionPath = path;
	// Listed only once its file is written, so the store never names a
	// solution that is not there.
	if( events )
	{
		// Not null here: the same events pointer led to SetStats above.
		CLevelStats stats = *player.GetStats();
		stats.myPlaybackFile = path;
		CSolutionManager::GetSingleton()->AddSolution( myLevelFile, stats );
	}
}

} // end of namespace quillo
