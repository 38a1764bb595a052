#include "quillo_full/quillotask.h"

#include <ctime>

#include "quillo_full/blackfader.h"
#include "quillo_full/camera.h"
#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/cameraanimator.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/playback.h"
#include "quillo_full/quillomanagertask.h"
#include "quillo_full/quillotaskimpl.h"
#include "quillo_full/scriptedevents.h"
#include "quillo_full/slowdrawer.h"
#include "quillo_full/ui/quillolevelmapimpl.h"
#include "quillo_full/utils/quillolevellist.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/consoleargs.h"
#include "vorn/consolequote.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/log.h"
#include "vorn/mouse.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/random/random.h"

namespace quillo {

namespace {

vorn::CTaskRegistration< CQuilloTask > ourRegistration( "game" );

vorn::CTask* MakeGameTask()
{
	return new CQuilloTask;
}

const CSubTaskRegistration ourSubTask( "Game", MakeGameTask );

const char* const OPEN_MAP_NAME = "?open_map?";
const char* const PLAYBACK_NAME = "?playback?";
const char* const GAME_PIN_FILE = "data/gfx/game_pin_01.xml";
const char* const BLACK_HOLE_FILE = "data/gfx/black_hole.xml";
const int SCREEN_W = 1024;
const int SCREEN_H = 768;
// The fade to black when a level is completed, the time the completion
// timer must pass before the next level loads, and the fade in after it.
const unsigned int COMPLETION_FADE_MS = 1000;
const unsigned int FADE_IN_MS = 3000;
// How long drawings take to appear once the level has loaded.
const unsigned int PLAY_DRAWING_MS = 2000;
// The in-game menu's end and quit requests wait for its fade to black; the
// map fades in after an end; the menu goes once it has been closing this
// long.
const unsigned int MENU_LEAVE_MS = 700;
const unsigned int MENU_MAP_FADE_IN_MS = 1000;
const unsigned int MENU_REMOVAL_MS = 800;

void RunLine( const std::string& line )
{
	if( line.empty() )
		return;
	if( vorn::CConsole* console = vorn::CApplicationFactory::GetSingleton()->GetConsole() )
		console->Execute( line, false );
}

} // namespace

// ---------------------------------------------------------------------------
// CQuilloTask

CQuilloTask::CQuilloTask() :
	myImpl( nullptr )
{
}

CQuilloTask::~CQuilloTask()
{
	CQuilloTaskImpl* impl = myImpl;
	myImpl = nullptr;
	delete impl;
}

bool CQuilloTask::Init()
{
	return Init( nullptr );
}

bool CQuilloTask::Init( const vorn::CConsoleArgs* args )
{
	std::string name;
	std::string mode;
	if( args && args->Count() > 0 && args->IsType( 0, vorn::CVariable::TYPE_STRING ) )
		name = args->GetString( 0 );
	if( args && args->Count() > 1 && args->IsType( 1, vorn::CVariable::TYPE_STRING ) )
		mode = args->GetString( 1 );

	delete myImpl;
	myImpl = nullptr;
	if( mode == "playback" )
	{
		myImpl = new CQuilloTaskImpl( PLAYBACK_NAME );
		myImpl->StartPlayback( name, "" );
	}
	else
		myImpl = new CQuilloTaskImpl( name );
	return true;
}

std::string CQuilloTask::MakeEditorLine( const std::string& levelFile )
{
	const std::string quoted = vorn::QuoteConsoleArgument( levelFile, "CQuilloTask - switch to the editor" );
	if( quoted.empty() )
		return std::string();
	return "Game::StartSubTask( Editor, " + quoted + ", 1 )";
}

void CQuilloTask::Update()
{
	if( myImpl == nullptr )
		return;
	myImpl->Update();

	std::string line;
	if( myImpl->WantsMainMenu() )
		line = "Game::StartSubTask( Menu )";
	else if( myImpl->WantsEditor() )
	{
		line = MakeEditorLine( myImpl->GetLevelFile() );
		// A name that cannot be quoted leaves the player in the game: the
		// refusal is logged once and the request goes.
		if( line.empty() )
		{
			myImpl->DropEditorRequest();
			return;
		}
	}
	else
		return;

	vorn::CLog::GetSingleton()->Debug() << "CQuilloTask - " << line << std::endl;
	CQuilloTaskImpl* impl = myImpl;
	myImpl = nullptr;
	delete impl;
	// The manager deletes this task while the line runs: nothing after it.
	RunLine( line );
}

void CQuilloTask::OnKill()
{
	CQuilloTaskImpl* impl = myImpl;
	myImpl = nullptr;
	delete impl;
}

void CQuilloTask::OnPause()
{
	if( myImpl )
		myImpl->Pause();
}

void CQuilloTask::OnResume()
{
	if( myImpl )
		myImpl->Resume();
}

bool CQuilloTask::HandleConsoleCommand( const std::string& line )
{
	if( myImpl == nullptr )
		return true;
	if( line == "Reset()" && myImpl->IsPlaybackMode() )
		return true;
	if( !myImpl->HandleCommand( line ) )
		myImpl->GetGameplay().RunScript( line );
	return true;
}

// ---------------------------------------------------------------------------
// CQuilloTask::CQuilloTaskImpl

CQuilloTask::CQuilloTaskImpl::CQuilloTaskImpl( const std::string& name ) :
	myCommands( this ),
	myPauseCount( 0 ),
	myMovieBars( 2 ),
	myLevelCompleted( false ),
	myLevelEndTime( 0 ),
	myCompletionTimer( *vorn::CGlobalAppTimer::GetSingleton() ),
	myButtonHeld( false ),
	myGoToMenu( false ),
	myGoToEditor( false ),
	myPlaybackMode( false ),
	myPlaybackCompleted( false )
{
	vorn::CRandomSeed( static_cast< double >( std::time( nullptr ) ) );
	vorn::CMouse::GetSingleton()->AddGlobalMouseable( this );
	myGameplay.BindCommands( this );
	myPauseCount = 0;
	myCompletionTimer.Reset();
	myCompletionTimer.Pause();
	if( GameplayOptions().mouseOnlyMenu != 0 )
		myMenuButton.reset( new COpenMenuButton );

	myLevelMap.reset( new CQuilloLevelMap );
	myLevelMap->SetLevelCallback( this );

	if( name == OPEN_MAP_NAME )
		OpenMap( "", 0 );
	else if( name == PLAYBACK_NAME )
	{
		myPlaybackMode = true;
		myPlaybackCompleted = false;
	}
	else if( !name.empty() )
		LoadLevelFile( name );
	else
		LoadNextLevel();

	LoadBlackHole();
}

CQuilloTask::CQuilloTaskImpl::~CQuilloTaskImpl()
{
	myMenu.reset();
	// The bars slide no more: they go with the task.
	myMovieBars.clear();
	myBlackHole = nullptr;
	// The map saves the player's scribbles as it goes.
	myLevelMap.reset();
	myStopButton.reset();
	myMenuButton.reset();
	myTutorialRunner = nullptr;
	if( CScriptedEvents* events = myGameplay.GetScriptedEvents() )
		events->SetTutorialRunner( vorn::CSmartPtr< ITutorialRunner >() );
	// The gameplay goes with the members; the mouse forgets this object in
	// the IMouseable destructor.
}

void CQuilloTask::CQuilloTaskImpl::LoadBlackHole()
{
	if( myBlackHole.IsValid() )
		return;
	myBlackHole = vorn::CSpriteFactory::GetSingleton()->LoadSprite( BLACK_HOLE_FILE );
	if( !myBlackHole.IsValid() )
		return;
	myBlackHole->Resize( SCREEN_W, SCREEN_H );
	myBlackHole->SetUseCamera( false );
}

void CQuilloTask::CQuilloTaskImpl::Pause()
{
	vorn::CMouse::GetSingleton()->EndGestures();
	++myPauseCount;
}

void CQuilloTask::CQuilloTaskImpl::Resume()
{
	if( myPauseCount > 0 )
		--myPauseCount;
}

void CQuilloTask::CQuilloTaskImpl::LoadLevelFile( const std::string& levelFile )
{
	myLevelFile = levelFile;
	CQuilloLevelList* levels = CQuilloLevelList::GetSingleton();
	levels->SetCurrentLevel( levelFile );
	levels->myLastPlayedLevel = levelFile;
	myLevelMap->SetStarLevel( levelFile );
	// Another level: the last one's tutorial ends (a level starts its own
	// as it loads).
	EndTutorial();

	const unsigned int drawing = GameplayOptions().drawingAnimationDuration;
	SetDrawSlowly( drawing != 0, drawing );
	SetSlowDrawersActive( false );
	ReloadLevel();
	SetDrawSlowly( false, PLAY_DRAWING_MS );
	SetSlowDrawersActive( true );
}

void CQuilloTask::CQuilloTaskImpl::ReloadLevel()
{
	if( IsMapShown() )
		return;
	CGlobalOptions::GetSingleton()->RestoreGameplayOptions();
	CQuilloLevelList::GetSingleton()->myLastPlayedLevel = myLevelFile;
	myLevelMap->SetStarLevel( myLevelFile );
	myLevelMap->ShowStarCounter();
	LoadBlackHole();
	// Without a slide: the bars vanish with the level.
	myMovieBars[ 0 ] = nullptr;
	myMovieBars[ 1 ] = nullptr;
	vorn::CLog::GetSingleton()->Debug() << "Loaded level: " << myLevelFile << std::endl;
	if( IPlayback* playback = myGameplay.GetPlaybackRecorder() )
		playback->OnLevelReset();
	myGameplay.LoadLevel( myLevelFile );

	myLevelCompleted = false;
	myLevelEndTime = 0;
	myCompletionTimer.Reset();
	myCompletionTimer.Pause();
	myPlaybackMode = false;
	myPlaybackCompleted = false;
	myStopButton.reset();
	CCameraAnimator::GetSingleton()->Clear();
}

void CQuilloTask::CQuilloTaskImpl::ResetPhysicsWorld()
{
	if( CPhysicsTask* physics = myGameplay.GetPhysicsTask() )
		physics->ResetWorld();
}

void CQuilloTask::CQuilloTaskImpl::LoadNextLevel()
{
	if( myPlaybackMode )
	{
		if( myPlaybackLevel.empty() )
		{
			myGoToMenu = true;
			return;
		}
		ResetPhysicsWorld();
		SetDrawSlowly( false, PLAY_DRAWING_MS );
		OpenMap( myPlaybackLevel, 1 );
		return;
	}

	myGameplay.SaveSolution();
	const unsigned int drawing = GameplayOptions().drawingAnimationDuration;
	SetDrawSlowly( drawing != 0, drawing );
	const std::string finished = myLevelFile;
	myLevelFile = CQuilloLevelList::GetSingleton()->CompleteCurrentLevel();
	const bool toMap = GameplayOptions().showMapAfterLevelFinish;
	if( !toMap )
	{
		if( myLevelFile.empty() )
		{
			// The last level is done: nothing is left to load.
			vorn::CLog::GetSingleton()->Debug() << "Last level completed: " << finished << std::endl;
			SetDrawSlowly( false, PLAY_DRAWING_MS );
			myGoToMenu = true;
			return;
		}
		EndTutorial();
		ReloadLevel();
	}
	else
		ResetPhysicsWorld();
	SetDrawSlowly( false, PLAY_DRAWING_MS );
	if( toMap )
		OpenMap( finished, 1 );
}

void CQuilloTask::CQuilloTaskImpl::OpenMap( const std::string& levelFile, int startMode )
{
	if( myPlaybackMode )
	{
		myPlaybackLevel.clear();
		myStopButton.reset();
		if( DebugOptions().automaticRecording )
		{
			if( IPlayback* recorder = MakePlaybackRecorder() )
				myGameplay.SetPlaybackRecorder( recorder );
		}
	}
	std::string level = levelFile;
	if( level.empty() )
		level = CQuilloLevelList::GetSingleton()->GetCurrentLevel();
	// No page of the level's tutorial stays over the map.
	EndTutorial();
	ResetPhysicsWorld();
	// A map built anew over a shown one holds the one pause it had.
	const bool shown = IsMapShown();
	myLevelMap->SetCurrentLevel( level );
	myLevelMap->CreateMap( startMode );
	vorn::CLog::GetSingleton()->Debug() << "CQuilloTask - island map at: " << level << std::endl;
	if( !shown )
		Pause();
}

bool CQuilloTask::CQuilloTaskImpl::IsMapShown() const
{
	return myLevelMap && myLevelMap->GetImpl() != nullptr;
}

bool CQuilloTask::CQuilloTaskImpl::UpdateMap()
{
	myLevelMap->Update();
	return IsMapShown();
}

void CQuilloTask::CQuilloTaskImpl::CloseMap()
{
	if( !IsMapShown() )
		return;
	myLevelMap->CloseMap();
	Resume();
}

void CQuilloTask::CQuilloTaskImpl::StartPlayback( const std::string& playbackFile, const std::string& levelFile )
{
	vorn::CLog::GetSingleton()->Debug() << "Playing solution: " << playbackFile << " of " << levelFile << std::endl;
	myLevelFile = levelFile;
	// A solution dropped on the window has no level of the list: the
	// player's place in the list stays as it was.
	if( !levelFile.empty() )
	{
		CQuilloLevelList* levels = CQuilloLevelList::GetSingleton();
		levels->SetCurrentLevel( levelFile );
		levels->myLastPlayedLevel = levelFile;
	}
	// Stars collected in a replay of no level are not the player's.
	myLevelMap->SetStarLevel( levelFile );
	EndTutorial();
	myPlaybackMode = true;
	myPlaybackCompleted = false;

	IPlayback* player = MakePlaybackPlayer( playbackFile );
	if( player )
		SetPlaybackRecorder( player );
	else
	{
		// Nothing to replay: the playback ends at once, as if played through.
		vorn::CLog::GetSingleton()->Warning() << "CQuilloTask - cannot play the solution: " << playbackFile << std::endl;
		myPlaybackCompleted = true;
	}
	myStopButton.reset( new CStopMenuButton );
	myPlaybackLevel = levelFile;
	myLevelCompleted = false;
	myLevelEndTime = 0;
	myCompletionTimer.Reset();
	myCompletionTimer.Pause();
}

void CQuilloTask::CQuilloTaskImpl::LoadLevel( const std::string& levelFile )
{
	// The name may live in the map, which goes now.
	const std::string level = levelFile;
	CloseMap();
	LoadLevelFile( level );
	FadeFromBlack( FADE_IN_MS );
}

void CQuilloTask::CQuilloTaskImpl::PlayPlayback( const std::string& playbackFile, const std::string& levelFile )
{
	if( !IsMapShown() )
		return;
	const std::string playback = playbackFile;
	const std::string level = levelFile;
	CloseMap();
	StartPlayback( playback, level );
	FadeFromBlack( FADE_IN_MS );
	myLevelCompleted = false;
}

void CQuilloTask::CQuilloTaskImpl::OnLevelCompleted()
{
	if( myLevelCompleted )
		return;
	myLevelCompleted = true;
	myCompletionTimer.Reset();
	myCompletionTimer.Resume();
	if( myPlaybackMode )
		myPlaybackCompleted = true;
	FadeToBlack( COMPLETION_FADE_MS );
}

bool CQuilloTask::CQuilloTaskImpl::HandleCommand( const std::string& line )
{
	return myCommands.Handle( line );
}

void CQuilloTask::CQuilloTaskImpl::AddGamePinAtPointer()
{
	CPhysicsTask* physics = myGameplay.GetPhysicsTask();
	if( physics == nullptr )
		return;
	const CFloatPoint& pointer = myGameplay.GetMouseController()->GetMousePosition();
	const CIntPoint screen( static_cast< int >( pointer.x ), static_cast< int >( pointer.y ) );
	const CFloatPoint world = CCamera::GetSingleton()->ScreenToWorldUnrotated( screen );
	const vorn::CSmartPtr< vorn::CSprite > pin( vorn::CSpriteFactory::GetSingleton()->LoadSprite( GAME_PIN_FILE ) );
	physics->AddUserPin( world, pin, false );
}

void CQuilloTask::CQuilloTaskImpl::ReloadMap()
{
	const bool shown = IsMapShown();
	// The map is built again where it stood, not at the first level.
	if( shown )
		myLevelMap->SetCurrentLevel( myLevelMap->GetImpl()->GetCurrentLevel() );
	myLevelMap->ReloadMap();
	// Over a level the drawings are saved and read again, but no map may
	// cover the level and take its pointer.
	if( !shown )
		myLevelMap->CloseMap();
}

void CQuilloTask::CQuilloTaskImpl::SetMapInputEnabled( bool enabled )
{
	myLevelMap->SetInputEnabled( enabled );
}

void CQuilloTask::CQuilloTaskImpl::ToggleMenu()
{
	if( myMenu )
	{
		myMenu->Close();
		if( IsMapShown() )
			SetMapInputEnabled( true );
		return;
	}
	OpenMenu();
}

void CQuilloTask::CQuilloTaskImpl::OpenMenu()
{
	// One menu, one pause and one removal: a level script that asks while a
	// menu is open or closing changes nothing.
	if( myMenu )
		return;
	Pause();
	if( IsMapShown() )
		SetMapInputEnabled( false );
	int type = CGameMenu::TYPE_LEVEL;
	if( myPlaybackMode )
		type = CGameMenu::TYPE_PLAYBACK;
	else if( IsMapShown() )
		type = CGameMenu::TYPE_MAP;
	myMenu.reset( new CGameMenu( type ) );
	if( myMenuButton )
		myMenuButton->Hide();
	if( myStopButton )
		myStopButton->Hide();
}

void CQuilloTask::CQuilloTaskImpl::ProcessMenuRequests()
{
	const unsigned int elapsed = myMenu->GetClosingTime();
	if( myMenu->HasRestartRequest() )
	{
		myMenu->ClearRestartRequest();
		ReloadLevel();
		return;
	}
	if( myMenu->HasEndRequest() && elapsed > MENU_LEAVE_MS )
	{
		myMenu->ClearEndRequest();
		OpenMap( myLevelFile, 0 );
		FadeFromBlack( MENU_MAP_FADE_IN_MS );
		return;
	}
	if( myMenu->HasQuitRequest() && elapsed > MENU_LEAVE_MS )
	{
		myMenu->ClearQuitRequest();
		myGoToMenu = true;
	}
}

void CQuilloTask::CQuilloTaskImpl::UpdateMenu()
{
	myMenu->Update();
	if( !myMenu->IsClosing() )
		return;
	ProcessMenuRequests();
	if( myMenu->GetClosingTime() <= MENU_REMOVAL_MS )
		return;
	if( myMenuButton )
		myMenuButton->Show();
	if( myStopButton )
		myStopButton->Show();
	if( IsMapShown() )
		SetMapInputEnabled( true );
	myMenu.reset();
	Resume();
	// Until here Escape found the menu still closing and took nothing.
	vorn::CLog::GetSingleton()->Debug() << "CQuilloTask - the menu is gone" << std::endl;
}

void CQuilloTask::CQuilloTaskImpl::UpdateTabs()
{
	if( myMenuButton )
	{
		myMenuButton->Update();
		if( myMenuButton->WasClicked() )
			ExecuteConsoleCommand( GameplayOptions().mouseOnlyMenuExecute );
	}
	if( myStopButton )
	{
		myStopButton->Update();
		// The replay ends as a finished level does.
		if( myStopButton->WasClicked() )
			OnLevelCompleted();
	}
}

void CQuilloTask::CQuilloTaskImpl::ShareTutorialRunner()
{
	if( CScriptedEvents* events = myGameplay.GetScriptedEvents() )
		events->SetTutorialRunner( myTutorialRunner );
}

void CQuilloTask::CQuilloTaskImpl::StartTutorialDrawABox()
{
	if( StartTutorialRunner( myTutorialRunner, std::string(), myPlaybackMode ) )
		ShareTutorialRunner();
}

void CQuilloTask::CQuilloTaskImpl::StartTutorial( const std::string& file )
{
	if( StartTutorialRunner( myTutorialRunner, file, myPlaybackMode ) )
		ShareTutorialRunner();
}

void CQuilloTask::CQuilloTaskImpl::EndTutorial()
{
	if( !myTutorialRunner.IsValid() )
		return;
	myTutorialRunner = nullptr;
	ShareTutorialRunner();
}

void CQuilloTask::CQuilloTaskImpl::UpdateTutorial()
{
	if( UpdateTutorialRunner( myTutorialRunner ) )
		ShareTutorialRunner();
}

void CQuilloTask::CQuilloTaskImpl::MovieBarsOpen()
{
	OpenMovieBars( myMovieBars );
}

void CQuilloTask::CQuilloTaskImpl::MovieBarsClose()
{
	CloseMovieBars( myMovieBars );
}

void CQuilloTask::CQuilloTaskImpl::Update()
{
	if( myMenu )
		UpdateMenu();
	else if( UpdateMap() )
		return;
	CCameraAnimator::GetSingleton()->Update();
	UpdateTutorial();
	if( myPauseCount == 0 )
	{
		myGameplay.Update();
		UpdateLevelEnd();
	}
	UpdateTabs();
}

void CQuilloTask::CQuilloTaskImpl::UpdateLevelEnd()
{
	CPhysicsTask* physics = myGameplay.GetPhysicsTask();
	const bool levelEnd = physics && physics->IsLevelEnd();
	if( !levelEnd && !myPlaybackCompleted )
		return;
	const unsigned int now = vorn::CGlobalAppTimer::GetSingleton()->GetTime();
	if( myLevelEndTime == 0 && levelEnd )
		myLevelEndTime = now + GameplayOptions().waitBeforeLoadingNextLevel;
	// A star on its way to the counter arrives before the level goes.
	if( !myLevelCompleted && !myLevelMap->IsStarAnimationRunning() && now >= myLevelEndTime )
		OnLevelCompleted();
	if( myLevelCompleted && myCompletionTimer.GetTime() > COMPLETION_FADE_MS )
	{
		LoadNextLevel();
		FadeFromBlack( FADE_IN_MS );
	}
}

void CQuilloTask::CQuilloTaskImpl::OnMouseMove( int x, int y )
{
	if( myPauseCount > 0 )
		return;
	if( !myPlaybackMode )
	{
		myGameplay.OnMouseMove( x, y );
		// The star counter shows while the pointer rests in its corner.
		if( !myButtonHeld )
			myLevelMap->OnMouseMove( x, y );
	}
	if( myGameplay.GetMouseController()->IsDrawing() )
		return;
	if( myMenuButton )
		myMenuButton->OnMouseMove( x, y );
	if( myStopButton )
		myStopButton->OnMouseMove( x, y );
}

void CQuilloTask::CQuilloTaskImpl::OnMouseButtonDown( int button )
{
	if( myPauseCount > 0 || myPlaybackMode )
		return;
	myGameplay.OnMouseButtonDown( button );
	myButtonHeld = true;
}

void CQuilloTask::CQuilloTaskImpl::OnMouseButtonUp( int button )
{
	if( myPauseCount > 0 || myPlaybackMode )
		return;
	myButtonHeld = false;
	myGameplay.OnMouseButtonUp( button );
}

} // end of namespace quillo
