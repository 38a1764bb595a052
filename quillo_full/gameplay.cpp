#include "quillo_full/gameplay.h"

#include "quillo_full/gameplaycommandset.h"
#include "quillo_full/gameplayconsole.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/mousecontrollerlistener.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/playback.h"
#include "quillo_full/scriptedevents.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlnode.h"

namespace quillo {

namespace {

const char* const colorSchemeFile = "data/gfx/game_colors.xml";
// What one simulation step hands the physics task (which steps its world by
// its own fixed time).
const float STEP_TIME = 0.016f;

} // end of anonymous namespace

CQuilloGameplay::CQuilloGameplay() :
	myOwnsPhysicsTask( true ),
	myPhysicsTask( new CPhysicsTask ),
	myGameplayConsole( new CGameplayConsole( this ) ),
	myStepTimer( *vorn::CGlobalAppTimer::GetSingleton() ),
	myStepMs( 17 ),
	myStartupPending( false ),
	myLevelData( nullptr ),
	myPlayback( nullptr ),
	myTickingPlayback( nullptr ),
	myRetiredPlayback( nullptr )
{
	myMouseController.SetPhysicsTask( myPhysicsTask );
	if( DebugOptions().automaticRecording )
	{
		if( IPlayback* recorder = MakePlaybackRecorder() )
			SetPlaybackRecorder( recorder );
	}
}

CQuilloGameplay::~CQuilloGameplay()
{
	ForgetListener( myPlayback );
	delete myPlayback;
	myPlayback = nullptr;
	if( myOwnsPhysicsTask )
		delete myPhysicsTask;
	myPhysicsTask = nullptr;
	myMouseController.SetPhysicsTask( nullptr );
	FreeLevelData();
	// The controller, then the console with its commands, go with the members.
}

void CQuilloGameplay::BindCommands(IQuilloGameplayInterface* target)
{
	// The new set registers over the old one's names before the old one goes.
	std::unique_ptr< CGameplayConsole > replaced( new CGameplayConsole( target ) );
	myGameplayConsole.swap( replaced );
}

void CQuilloGameplay::SetPhysicsTask(CPhysicsTask* task)
{
	if( task != myPhysicsTask )
	{
		if( myOwnsPhysicsTask )
			delete myPhysicsTask;
		myOwnsPhysicsTask = false;
	}
	myPhysicsTask = task;
	myMouseController.SetPhysicsTask( task );
	ResetState();
}

void CQuilloGameplay::FreeLevelData()
{
	if( myLevelData )
		vorn::ReleaseXmlNode( myLevelData );
	myLevelData = nullptr;
}

void CQuilloGameplay::LoadLevel(const std::string& file)
{
	myLevelFile = file;
	FreeLevelData();
	// A level picture (a level saved in the editor) carries its level as
	// text: it is read once here, and every restart loads that level. A
	// picture that holds no level loads as a missing file does.
	if( vorn::ToLower( vorn::CFileSystemUtils::GetExtension( file ) ) == "png" )
		myLevelData = ReadLevelPngXml( file );
	Restart();
}

void CQuilloGameplay::LoadLevelData(vorn::CXmlNode* data)
{
	if( data != myLevelData )
		FreeLevelData();
	myLevelData = data;
	myLevelFile.clear();
	Restart();
}

void CQuilloGameplay::Restart()
{
	if( myPlayback )
	{
		myPlayback->Reset();
		myPlayback->Start( myLevelFile );
	}
	ResetState();
	if( myPhysicsTask == nullptr )
		return;
	if( myLevelData )
		myPhysicsTask->LoadLevelXml( myLevelData );
	else
		myPhysicsTask->LoadLevel( myLevelFile );
}

void CQuilloGameplay::ResetState()
{
	CGameplayCommandSet::Reset();
	myMouseController.LoadColorScheme( colorSchemeFile );
	if( !myMouseController.IsColorSchemeLoaded() )
	{
		myMouseController.SetColorSchemeLoaded( true );
		myMouseController.RandomDrawingColor();
	}
	myStartupPending = true;
	myMouseController.SetCursorUpdates( true );
}

void CQuilloGameplay::Update()
{
	if( myStartupPending )
	{
		myStartupPending = false;
		if( CScriptedEvents* events = GetScriptedEvents() )
			events->OnStartup();
	}
	const unsigned int stepMs = static_cast< unsigned int >( myStepMs );
	if( myStepTimer.GetTime() <= stepMs )
		return;

	int steps = 0;
	do
	{
		myStepTimer -= stepMs;
		if( myPhysicsTask )
			myPhysicsTask->Update( STEP_TIME );
		myMouseController.Update();
		if( myPlayback )
			TickPlayback();
		++steps;
	}
	while( steps < MAX_STEPS_PER_FRAME && myStepTimer.GetTime() > stepMs );

	if( steps > 1 && DebugOptions().logSkippingFrames )
		vorn::CLog::GetSingleton()->Warning() << "Skipping frames: " << steps << std::endl;
	// The backlog beyond four steps is dropped.
	if( steps == MAX_STEPS_PER_FRAME )
		myStepTimer.Reset();
}

void CQuilloGameplay::TickPlayback()
{
	myTickingPlayback = myPlayback;
	myPlayback->Tick();
	myTickingPlayback = nullptr;
	delete myRetiredPlayback;
	myRetiredPlayback = nullptr;
}

void CQuilloGameplay::ForgetListener(IPlayback* playback)
{
	// A recorder hears the controller: the controller must not call one that
	// goes (or waits for the end of its step to go).
	IMouseControllerListener* listener = dynamic_cast< IMouseControllerListener* >( playback );
	if( listener && myMouseController.GetListener() == listener )
		myMouseController.SetListener( nullptr );
}

void CQuilloGameplay::RunScript(const std::string& line)
{
	myGameplayConsole->Run( line );
}

void CQuilloGameplay::OnMouseMove(int x, int y)
{
	MoveMouseTo( CCamera::GetSingleton()->DisplayToScreen( CIntPoint( x, y ) ) );
}

void CQuilloGameplay::MoveMouseTo(const CFloatPoint& screen)
{
	myMouseController.OnMouseMoveClamped( screen );
}

void CQuilloGameplay::OnMouseButtonDown(int button)
{
	myMouseController.OnMouseButtonDown( button );
}

void CQuilloGameplay::OnMouseButtonUp(int button)
{
	myMouseController.OnMouseButtonUp( button );
}

void CQuilloGameplay::SaveSolution()
{
	if( myPlayback )
		myPlayback->SaveSolution( myPhysicsTask );
}

CBackgroundHandler* CQuilloGameplay::GetBackgroundHandler()
{
	return myPhysicsTask ? myPhysicsTask->GetBackgroundHandler() : nullptr;
}

CScriptedEvents* CQuilloGameplay::GetScriptedEvents()
{
	return myPhysicsTask ? myPhysicsTask->GetScriptedEvents() : nullptr;
}

void CQuilloGameplay::SetPlaybackRecorder(IPlayback* playback)
{
	IPlayback* old = myPlayback;
	myPlayback = playback;
	if( old && old != playback )
	{
		ForgetListener( old );
		// Its own line may be what replaced it: it goes once its step is done.
		if( old == myTickingPlayback )
		{
			delete myRetiredPlayback;
			myRetiredPlayback = old;
		}
		else
			delete old;
	}
	if( playback == nullptr )
		return;
	playback->SetMouseController( &myMouseController );
	playback->Start( myLevelFile );
	if( !playback->IsRecorder() )
		LoadLevelData( playback->GetLevelXml() );
}

} // end of namespace quillo
