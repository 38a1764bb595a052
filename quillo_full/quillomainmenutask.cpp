#include "quillo_full/quillomainmenutask.h"

#include <ctime>

#include "quillo_full/blackfader.h"
#include "quillo_full/camera.h"
#include "quillo_full/cheapmousecontroller.h"
#include "quillo_full/deathtoasprite.h"
#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/guistopevents.h"
#include "quillo_full/locales.h"
#include "quillo_full/loadlevelwidget.h"
#include "quillo_full/mainmenuanimation.h"
#include "quillo_full/mainmenuwidget.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/quillomainmenutaskimpl.h"
#include "quillo_full/quillomanagertask.h"
#include "quillo_full/utils/levelstats.h"
#include "quillo_full/utils/quillolevellist.h"
#include "quillo_full/utils/webapi.h"
#include "quillo_full/webinterface.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/consoleargs.h"
#include "vorn/consolequote.h"
#include "vorn/gfx/animation/externalanimator.h"
#include "vorn/gfx/animation/spritemaskers.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/keyboard.h"
#include "vorn/log.h"
#include "vorn/mouse.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

vorn::CTaskRegistration< CQuilloMainMenuTask > ourRegistration( "menu" );

vorn::CTask* MakeMenuTask()
{
	return new CQuilloMainMenuTask;
}

const CSubTaskRegistration ourSubTask( "Menu", MakeMenuTask );

const char* const SKIP_BUTTON_FILE = "data/gfx/ui/skip_registeration.xml";
const char* const WELCOME_FILE = "data/gfx/welcome_message.xml";
const char* const LOGO_BACKGROUND_FILE = "data/gfx/logo_background.xml";
const char* const LOGO_TEXT_FILE = "data/gfx/logo_text.xml";
const char* const NEW_GAME_MESSAGE_FILE = "data/gfx/new_game_message.xml";
const char* const PLAYGROUND_FILE = "data/gfx/ui/main_menu_playground.xml";
const char* const LOGIN_FILE = "data/gfx/ui/main_menu_login.xml";
const char* const WELCOME_BACK_FILE = "data/gfx/ui/main_menu_welcome.xml";
const char* const CAMERA_START_FILE = "data/gfx/mainmenu_camera_start.xml";
const char* const CAMERA_GOAL_FILE = "data/gfx/mainmenu_camera_ani.xml";
const char* const CAMERA_ROOT = "CameraTarget";

const char* const MENU_MUSIC_LINE = "Audio::PlayMusicFadeIn( \"data/sfx/quillo_dreams.ogg\", 3000 );";
const char* const GAME_MUSIC_LINE = "Audio::PlayMusicFadeIn( \"data/sfx/quillo07.ogg\", 3000 );";
const char* const REGISTER_LINE = "Game::OpenPopUpSoft(\"popup_register\", 543, 371)";
const char* const QUIT_LINE = "Quit()";
// The lines the new-game question's two answers send back to the menu.
const char* const NEW_GAME_ANSWER = "StartNewGame()";
const char* const NEW_GAME_DECLINED = "KeepProgress()";
// The line the question's box sends as it comes in.
const char* const NEW_GAME_QUESTION_SHOWN = "NewGameQuestionShown()";

// The menu runs its line more than this long after the choice.
const unsigned int LEAVE_DELAY_MS = 1100;
const unsigned int LEAVE_FADE_MS = 1000;
const unsigned int LOAD_LEVEL_FADE_MS = 1400;
const unsigned int LOAD_LEVEL_DELAY_MS = 1450;
const unsigned int LOAD_LEVEL_FADE_IN_MS = 1500;
const unsigned int WELCOME_FADE_MS = 1500;
const unsigned int MENU_FADE_IN_MS = 4000;
const unsigned int CAMERA_DRIFT_MS = 30000;
const unsigned int NEW_GAME_MESSAGE_AFTER_MS = 950;
const unsigned int NEW_GAME_LEAVE_AFTER_MS = 3000;

// The sprite buttons take the pointer only while the desktop holds just the
// main window; the welcome offer's skip button takes it over its pop-ups.
const int MENU_BUTTON_THRESHOLD = 1;
const int WELCOME_BUTTON_THRESHOLD = 1000;

// One automatic login per process, in the first menu that did not start
// with the welcome offer.
bool ourAutoLoginDone = false;

// The lines meant for the menu itself: the login's refresh, the welcome
// offer's decline and New Game's two answers. Any other line is a key's.
bool IsMenuOwnLine( const std::string& line )
{
	return line == "RefreshLogin()" || line == "SkipRegisteration()" || line == NEW_GAME_ANSWER || line == NEW_GAME_DECLINED;
}

bool Elapsed( const vorn::CTimer& timer, unsigned int since, unsigned int ms )
{
	return timer.GetTime() - since > ms;
}

vorn::CSmartPtr< vorn::CSprite > LoadMenuSprite( const char* file )
{
	vorn::CSmartPtr< vorn::CSprite > sprite( vorn::CSpriteFactory::GetSingleton()->LoadSprite( file ) );
	if( !sprite.IsValid() )
		vorn::CLog::GetSingleton()->Error() << "CQuilloMainMenuTask - could not load " << file << std::endl;
	return sprite;
}

void HoldTimer( vorn::CTimer& timer, bool held )
{
	if( held )
		timer.Pause();
	else
		timer.Resume();
}

void FadeAlpha( vorn::CSprite* sprite, unsigned char alpha, int which )
{
	new vorn::CExternalAnimator( new vorn::CSpriteSetAlphaUpdator( sprite, alpha, which ), 500, "t", true );
}

} // namespace

// ---------------------------------------------------------------------------
// The welcome offer: the welcome picture, the sign-up box beside it and a
// skip button that works over the box.

class CWelcomeMessage : public vorn::CSlotTarget
{
public:
	CWelcomeMessage() :
		myIsClosed( false ),
		myIsClosing( false ),
		mySkipButton( nullptr ),
		myButtonController( nullptr )
	{
		myButtonController = new CCheapMouseController( &myButtons );
		vorn::CSmartPtr< vorn::CSprite > skip = LoadMenuSprite( SKIP_BUTTON_FILE );
		mySkipButton = myButtons.AddWidget( skip );
		if( skip.IsValid() )
			skip->SetUseCamera( false );
		myBackground = LoadMenuSprite( WELCOME_FILE );
		if( myBackground.IsValid() )
			myBackground->SetUseCamera( false );
		mySkipButton->mySignalClick.Connect( new vorn::CSlotConnection( this, &CWelcomeMessage::OnSkipClicked ) );
		ExecuteConsoleCommand( REGISTER_LINE );
		myButtonController->myBlockingThreshold = WELCOME_BUTTON_THRESHOLD;
		FadeFromBlack( WELCOME_FADE_MS );
	}

	~CWelcomeMessage() override
	{
		delete myButtonController;
		myButtons.Clear();
	}

	// The skip button's click carries the button's value, unused here.
	void OnSkipClicked( int )
	{
		Skip();
	}

	void Skip()
	{
		if( myIsClosing )
			return;
		myIsClosing = true;
		myTimer.Reset();
		FadeToBlack( WELCOME_FADE_MS );
	}

	void Update()
	{
		myButtonController->Update();
		if( !myIsClosing || myIsClosed || myTimer.GetTime() <= WELCOME_FADE_MS )
			return;
		// The page has faded to black with its sign-up box: the box goes at
		// once, where it would slide out over the logo on a slow machine,
		// and a box waiting behind it comes in over the logo.
		ExecuteConsoleCommand( "Game::ClosePopUpAtOnce()" );
		myIsClosed = true;
	}

	// A decline under way waits while the page is held.
	void Hold( bool held ) { HoldTimer( myTimer, held ); }

	bool IsClosed() const { return myIsClosed; }
	bool IsClosing() const { return myIsClosing; }
	CCheapWidget* GetSkipButton() const { return mySkipButton; }

private:
	bool myIsClosed;
	bool myIsClosing;
	vorn::CTimer myTimer;
	vorn::CSmartPtr< vorn::CSprite > myBackground;
	CCheapWidgetList myButtons;
	CCheapWidget* mySkipButton;
	CCheapMouseController* myButtonController;
};

// ---------------------------------------------------------------------------
// The logo: a full-screen picture, its name fading in after half a second
// and out after four, over a stop widget that holds the pointer back.

class CMainMenuLogo
{
public:
	CMainMenuLogo() :
		myIsDone( false ),
		myTextShown( false )
	{
		myBackground = LoadMenuSprite( LOGO_BACKGROUND_FILE );
		if( myBackground.IsValid() )
		{
			myBackground->SetUseCamera( false );
			myBackground->Resize( 1024, 768 );
			myBackground->MoveTo( 0, 0 );
		}
		myText = LoadMenuSprite( LOGO_TEXT_FILE );
		if( myText.IsValid() )
		{
			myText->SetUseCamera( false );
			myText->SetAlpha( 0 );
		}
		myStopEvents.Reset( new CGuiStopEvents( vorn::ui::CDesktopWidget::GetSingleton() ) );
		vorn::ui::CDesktopWidget::GetSingleton()->SetKeepChildrenInside( false );
	}

	void Update()
	{
		if( !myTextShown && myTimer.GetTime() > 500 )
		{
			myTextShown = true;
			if( myText.IsValid() )
				FadeAlpha( myText.Get(), 255, 1 );
		}
		if( myText.IsValid() && myTimer.GetTime() > 4000 )
		{
			FadeAlpha( myText.Get(), 0, 2 );
			DeleteSpriteLater( myText, 550 );
			myText = vorn::CSmartPtr< vorn::CSprite >();
		}
		if( !myIsDone && myTimer.GetTime() > 4500 )
			myIsDone = true;
	}

	// The logo's seconds count only while it is not held: a box shown over
	// it leaves it all its time once the box has gone.
	void Hold( bool held ) { HoldTimer( myTimer, held ); }

	void SetDone() { myIsDone = true; }
	bool IsDone() const { return myIsDone; }
	vorn::CSprite* GetText() const { return myText.Get(); }

private:
	// Unless the desktop took it down first, at the program's end.
	vorn::ui::COwnedWidget< CGuiStopEvents > myStopEvents;
	bool myIsDone;
	vorn::CTimer myTimer;
	bool myTextShown;
	vorn::CSmartPtr< vorn::CSprite > myBackground;
	vorn::CSmartPtr< vorn::CSprite > myText;
};

// ---------------------------------------------------------------------------
// CQuilloMainMenuTask

CQuilloMainMenuTask::CQuilloMainMenuTask() :
	myImpl( nullptr ),
	myActive( false )
{
}

CQuilloMainMenuTask::~CQuilloMainMenuTask()
{
	delete myImpl;
}

bool CQuilloMainMenuTask::Init()
{
	return Init( nullptr );
}

bool CQuilloMainMenuTask::Init( const vorn::CConsoleArgs* args )
{
	myActive = true;
	bool firstStart = false;
	if( args && args->Count() > 0 && args->IsType( 0, vorn::CVariable::TYPE_NUMBER ) )
		firstStart = static_cast< int >( args->GetNumber( 0 ) ) != 0;
	CQuilloMainMenuTaskImpl* old = myImpl;
	myImpl = nullptr;
	delete old;
	myImpl = new CQuilloMainMenuTaskImpl( firstStart );
	return true;
}

void CQuilloMainMenuTask::Update()
{
	if( myImpl == nullptr )
		return;
	myImpl->Update();
	if( !myImpl->IsLeaving() || !Elapsed( myImpl->GetTimer(), myImpl->GetRequestTime(), LEAVE_DELAY_MS ) )
		return;

	const std::string command = myImpl->GetCommand();
	const std::vector< CQuilloMainMenuTaskImpl::SHeldKey > held = myImpl->TakeHeldKeys();
	CQuilloMainMenuTaskImpl* impl = myImpl;
	myImpl = nullptr;
	delete impl;
	// The command may make the manager delete this task: nothing after it
	// touches the task. The keys pressed while the menu left go to the
	// editor it opened, each with the point where it was pressed.
	if( !command.empty() )
	{
		if( vorn::CConsole* console = vorn::CApplicationFactory::GetSingleton()->GetConsole() )
		{
			console->Execute( command, false );
			for( const CQuilloMainMenuTaskImpl::SHeldKey& key : held )
			{
				vorn::CLog::GetSingleton()->Debug() << "CQuilloMainMenuTask - a key pressed while leaving goes on: " << key.line
					<< ", pressed at (" << key.pointer.x << ", " << key.pointer.y << ")" << std::endl;
				console->Execute( "Game::KeyPressedAt( " + std::to_string( key.pointer.x ) + ", " + std::to_string( key.pointer.y ) + " )", false );
				console->Execute( "Game::" + key.line, false );
			}
		}
	}
	FadeFromBlack( 3000 );
	ExecuteConsoleCommand( GAME_MUSIC_LINE );
}

void CQuilloMainMenuTask::OnPause()
{
	if( myImpl )
		myImpl->Hold( true );
}

void CQuilloMainMenuTask::OnResume()
{
	if( myImpl )
		myImpl->Hold( false );
}

void CQuilloMainMenuTask::OnKill()
{
	myActive = false;
	CQuilloMainMenuTaskImpl* impl = myImpl;
	myImpl = nullptr;
	delete impl;
}

bool CQuilloMainMenuTask::HandleConsoleCommand( const std::string& line )
{
	if( myImpl )
		myImpl->HandleCommand( line );
	return true;
}

// ---------------------------------------------------------------------------
// CQuilloMainMenuTask::CQuilloMainMenuTaskImpl

typedef CQuilloMainMenuTask::CQuilloMainMenuTaskImpl CMenuImpl;

CMenuImpl::CQuilloMainMenuTaskImpl( bool firstStart ) :
	myMainWindow( nullptr ),
	myIsLeaving( false ),
	myHoldsKeys( false ),
	myRequestTime( 0 ),
	myLoadLevelRequested( false ),
	myWelcomeMessage( nullptr ),
	myLogo( nullptr ),
	myMenuAnimation( nullptr ),
	myWelcomeWasShown( false ),
	myButtonController( nullptr ),
	myLoginButton( nullptr ),
	myPlaygroundButton( nullptr ),
	myNewGameState( NEW_GAME_IDLE ),
	myNewGameTime( 0 ),
	myNewGameQuestion( QUESTION_NONE )
{
	vorn::CRandomSeed( static_cast< double >( std::time( nullptr ) ) );
	// The player's progress is read as the title screen comes, not with the
	// menu: what of it could not be read is told over the logo.
	CQuilloLevelList::GetSingleton();
	if( firstStart )
	{
		COptionsGame& game = GameOptions();
		const bool welcome = game.showWelcomeMessage;
		game.showWelcomeMessage = false;
		if( welcome )
		{
			myWelcomeWasShown = true;
			ShowWelcomeMessage();
		}
		else
		{
			vorn::CLog::GetSingleton()->Debug() << "CQuilloMainMenuTask - logo" << std::endl;
			myLogo = new CMainMenuLogo;
		}
	}
	else
	{
		StartMenuScene();
	}
}

CMenuImpl::~CQuilloMainMenuTaskImpl()
{
	// Quitting leaves the window standing for the last frames; at the end of
	// the program the desktop may have taken it already.
	if( myCommand != QUIT_LINE && myMainWindowLife.IsAlive() )
		delete myMainWindow;
	myMainWindow = nullptr;
	myNewGameMessage = vorn::CSmartPtr< vorn::CSprite >();
	delete myButtonController;
	myButtonController = nullptr;
	myButtons.Clear();
	myLoginButton = nullptr;
	myPlaygroundButton = nullptr;
	myCameraAnimator.Clear();
	delete myMenuAnimation;
	myMenuAnimation = nullptr;
	delete myLogo;
	myLogo = nullptr;
	delete myWelcomeMessage;
	myWelcomeMessage = nullptr;
	myLoadLevelWindow.Reset();
}

bool CMenuImpl::HasAutoLoginRun()
{
	return ourAutoLoginDone;
}

void CMenuImpl::ResetAutoLogin()
{
	ourAutoLoginDone = false;
}

vorn::CSprite* CMenuImpl::GetLogoText() const
{
	return myLogo ? myLogo->GetText() : nullptr;
}

CCheapWidget* CMenuImpl::GetSkipButton() const
{
	return myWelcomeMessage ? myWelcomeMessage->GetSkipButton() : nullptr;
}

void CMenuImpl::HandleCommand( const std::string& line )
{
	// The screen fades to the editor for a second: a key pressed meanwhile
	// (O, T, Ctrl+Z, Escape ...) is the editor's, not lost on the menu that
	// goes. Only the answers meant for the menu itself stay here.
	const bool key = !IsMenuOwnLine( line );
	if( myIsLeaving && myHoldsKeys && key )
	{
		myHeldKeys.push_back( HeardKey( line ) );
		return;
	}
	// The keys of a frame reach the menu once the event task has pumped
	// them, but a click acts as it is pumped, also in the wait that ends
	// the frame: a click on Level Editor may come after a key of its own
	// frame, which goes to the editor as well.
	if( key && !myIsLeaving )
		myKeysThisFrame.push_back( HeardKey( line ) );
	if( line == "EscPressed()" || line == "SkipRegisteration()" )
	{
		if( myWelcomeMessage && !myWelcomeMessage->IsClosing() )
			myWelcomeMessage->Skip();
		if( myLogo )
			myLogo->SetDone();
		if( myLoadLevelWindow )
			myLoadLevelWindow->StartClosing();
	}
	else if( line == "RefreshLogin()" )
	{
		// Before the menu the login comes with it, as it is then.
		if( myButtonController )
			RefreshLoginButton();
	}
	else if( line == NEW_GAME_ANSWER )
	{
		// Asked by no question (a key binding, a script), the line is New
		// Game itself, in the menu: it asks first when there is progress
		// to lose. A question that waits behind another box has not been
		// seen: the line answers nothing.
		if( myNewGameQuestion == QUESTION_SHOWN )
			StartNewGame();
		else if( myNewGameQuestion == QUESTION_NONE && !myWelcomeMessage && !myLogo && GetMainWindow() )
			OnNewGame();
	}
	else if( line == NEW_GAME_DECLINED )
	{
		if( myNewGameQuestion == QUESTION_SHOWN )
			myNewGameQuestion = QUESTION_NONE;
	}
	else if( line == NEW_GAME_QUESTION_SHOWN )
	{
		if( myNewGameQuestion == QUESTION_WAITING )
			myNewGameQuestion = QUESTION_SHOWN;
	}
}

void CMenuImpl::Update()
{
	// The update stands between the keys of a frame and a click in the wait
	// at its end: the keys stay for one more update, no longer.
	myKeysLastFrame.swap( myKeysThisFrame );
	myKeysThisFrame.clear();
	if( myWelcomeMessage )
	{
		myWelcomeMessage->Update();
		if( myWelcomeMessage->IsClosed() )
			OnWelcomeClosed();
		return;
	}
	if( myLogo )
	{
		myLogo->Update();
		if( myLogo->IsDone() )
			StartMenuScene();
		return;
	}
	myCameraAnimator.Update();
	if( myButtonController )
		myButtonController->Update();
	UpdateNewGame();
	UpdateLoadLevel();
}

void CMenuImpl::Hold( bool held )
{
	if( myWelcomeMessage )
		myWelcomeMessage->Hold( held );
	if( myLogo )
		myLogo->Hold( held );
}

void CMenuImpl::ShowWelcomeMessage()
{
	delete myWelcomeMessage;
	myWelcomeMessage = nullptr;
	vorn::CLog::GetSingleton()->Debug() << "CQuilloMainMenuTask - welcome offer" << std::endl;
	myWelcomeMessage = new CWelcomeMessage;
}

void CMenuImpl::OnWelcomeClosed()
{
	delete myWelcomeMessage;
	myWelcomeMessage = nullptr;
	vorn::CLog::GetSingleton()->Debug() << "CQuilloMainMenuTask - logo" << std::endl;
	myLogo = new CMainMenuLogo;
	FadeFromBlack( WELCOME_FADE_MS );
	myTimer.Reset();
}

void CMenuImpl::StartMenuScene()
{
	delete myLogo;
	myLogo = nullptr;
	delete myWelcomeMessage;
	myWelcomeMessage = nullptr;
	// Made only once the logo has gone: the depth of the window's buttons
	// follows how many widgets the desktop holds, and with boxes shown over
	// the logo they would lie in front of its picture.
	BuildMainWindow();
	vorn::CLog::GetSingleton()->Debug() << "CQuilloMainMenuTask - menu" << std::endl;
	FadeFromBlack( MENU_FADE_IN_MS );
	myTimer.Reset();

	CCameraTarget goal;
	CCameraTarget start;
	LoadCameraTargetFile( goal, CAMERA_GOAL_FILE, CAMERA_ROOT );
	LoadCameraTargetFile( start, CAMERA_START_FILE, CAMERA_ROOT );
	CCamera* camera = CCamera::GetSingleton();
	camera->SetAngle( start.angle );
	camera->SetScale( start.zoom );
	camera->SetOffset( CFloatPoint( start.offset.x, start.offset.y ) );
	myCameraAnimator.AnimateTo( goal, CAMERA_DRIFT_MS );

	ExecuteConsoleCommand( MENU_MUSIC_LINE );

	if( !myWelcomeWasShown && !ourAutoLoginDone )
	{
		ourAutoLoginDone = true;
		if( !GameOptions().playOffline )
			CWebInterface::GetSingleton()->AutoLogin();
	}
}

void CMenuImpl::BuildMainWindow()
{
	const bool withContinue = CQuilloLevelList::GetSingleton()->IsLevelCompleted( 1 );
	if( myMainWindowLife.IsAlive() )
		delete myMainWindow;
	myMainWindow = new CMainMenuWidget( vorn::ui::CDesktopWidget::GetSingleton(), vorn::CRect< int >( 261, 250, 522, 505 ),
		"mainmenu_window", false );
	myMainWindowLife = myMainWindow->WatchLife();
	myMainWindow->BuildMainMenu( withContinue );
	if( myMainWindow->GetContinueButton() )
		myMainWindow->GetContinueButton()->myOnClicked.Connect( new vorn::CSlotConnection( this, &CMenuImpl::OnContinue ) );
	if( myMainWindow->GetNewGameButton() )
		myMainWindow->GetNewGameButton()->myOnClicked.Connect( new vorn::CSlotConnection( this, &CMenuImpl::OnNewGame ) );
	if( myMainWindow->GetLoadLevelButton() )
		myMainWindow->GetLoadLevelButton()->myOnClicked.Connect( new vorn::CSlotConnection( this, &CMenuImpl::OnLoadLevel ) );
	if( myMainWindow->GetLevelEditorButton() )
		myMainWindow->GetLevelEditorButton()->myOnClicked.Connect( new vorn::CSlotConnection( this, &CMenuImpl::OnLevelEditor ) );
	if( myMainWindow->GetQuitButton() )
		myMainWindow->GetQuitButton()->myOnClicked.Connect( new vorn::CSlotConnection( this, &CMenuImpl::OnQuit ) );

	delete myMenuAnimation;
	myMenuAnimation = new CMainMenuAnimation;

	delete myButtonController;
	myButtonController = new CCheapMouseController( &myButtons );
	myButtonController->myBlockingThreshold = MENU_BUTTON_THRESHOLD;

	RefreshLoginButton();

	if( myPlaygroundButton )
		myButtons.RemoveWidget( myPlaygroundButton );
	vorn::CSmartPtr< vorn::CSprite > playground = LoadMenuSprite( PLAYGROUND_FILE );
	myPlaygroundButton = myButtons.AddWidget( playground );
	if( playground.IsValid() )
		playground->SetUseCamera( false );
	myPlaygroundButton->mySignalClick.Connect( new vorn::CSlotConnection( this, &CMenuImpl::OnPlayground ) );
}

void CMenuImpl::RefreshLoginButton()
{
	if( myLoginButton )
		myButtons.RemoveWidget( myLoginButton );
	myLoginButton = nullptr;
	vorn::CSmartPtr< vorn::CSprite > sprite;
	const WebApiLoginResult& result = CWebApiData::GetSingleton()->GetResult();
	if( result.loggedIn )
	{
		sprite = LoadMenuSprite( WELCOME_BACK_FILE );
		if( sprite.IsValid() )
			sprite->SetText( result.username );
	}
	else
	{
		sprite = LoadMenuSprite( LOGIN_FILE );
	}
	myLoginButton = myButtons.AddWidget( sprite );
	if( sprite.IsValid() )
		sprite->SetUseCamera( false );
	myLoginButton->mySignalClick.Connect( new vorn::CSlotConnection( this, &CMenuImpl::OnLoginButton ) );
}

CMenuImpl::SHeldKey CMenuImpl::HeardKey( const std::string& line )
{
	int x = 0, y = 0;
	if( !vorn::CKeyboard::HasSingleton() || !vorn::CKeyboard::GetSingleton()->GetPressPointer( x, y ) )
	{
		const vorn::CMouse* mouse = vorn::CMouse::GetSingleton();
		x = mouse->GetMouseX();
		y = mouse->GetMouseY();
	}
	return SHeldKey{ line, CIntPoint( x, y ) };
}

std::vector< CMenuImpl::SHeldKey > CMenuImpl::TakeHeldKeys()
{
	std::vector< SHeldKey > held;
	held.swap( myHeldKeys );
	return held;
}

void CMenuImpl::LeaveMenu()
{
	if( myIsLeaving )
		return;
	myIsLeaving = true;
	vorn::CLog::GetSingleton()->Debug() << "CQuilloMainMenuTask - leaving: " << myCommand << std::endl;
	FadeToBlack( LEAVE_FADE_MS );
	myRequestTime = myTimer.GetTime();
	ExecuteConsoleCommand( "Audio::StopMusicFadeOut( " + std::to_string( LEAVE_FADE_MS ) + " );" );
}

std::string CMenuImpl::MakeGameLine( const std::string& levelFile )
{
	// An empty name (a level list too short) still goes as "".
	if( levelFile.empty() )
		return "Game::StartSubTask( Game, \"\");";
	const std::string quoted = vorn::QuoteConsoleArgument( levelFile, "CQuilloMainMenuTask - start a level" );
	if( quoted.empty() )
		return std::string();
	return "Game::StartSubTask( Game, " + quoted + ");";
}

void CMenuImpl::OnContinue()
{
	if( myIsLeaving )
		return;
	myCommand = "Game::StartSubTask( Game, \"?open_map?\");";
	LeaveMenu();
}

void CMenuImpl::OnNewGame()
{
	if( myIsLeaving || myNewGameState != NEW_GAME_IDLE || myNewGameQuestion != QUESTION_NONE )
		return;
	// A new game forgets every level and star: a click on New Game by
	// mistake, meant for a button beside it, must not lose them.
	if( CQuilloLevelList::GetSingleton()->HasProgress() )
		AskBeforeNewGame();
	else
		StartNewGame();
}

void CMenuImpl::AskBeforeNewGame()
{
	// A translation the console cannot carry opens no box (logged), and the
	// progress stays.
	const char* const who = "CQuilloMainMenuTask - new game question";
	const std::string text = vorn::QuoteConsoleArgument( Localize( "LOL_START_A_NEW_GAME?" ), who );
	const std::string title = vorn::QuoteConsoleArgument( Localize( "LOL_NEW_GAME" ), who );
	const std::string button = vorn::QuoteConsoleArgument( Localize( "LOL_START" ), who );
	const std::string keep = vorn::QuoteConsoleArgument( Localize( "LOL_KEEP_PROGRESS" ), who );
	if( text.empty() || title.empty() || button.empty() || keep.empty() )
		return;
	// However the box goes, one of the two answers comes back: Return,
	// Escape and any other close keep the progress as the second button
	// does. The question counts as asked once its box shows: it may wait
	// behind another box.
	myNewGameQuestion = QUESTION_WAITING;
	ExecuteConsoleCommand( "Game::OpenPopUp( \"popup_messagebox\", " + text + ", \"Game::" + NEW_GAME_ANSWER + "\", " +
		title + ", \"\", " + button + ", " + keep + ", \"Game::" + NEW_GAME_DECLINED + "\", \"Game::" + NEW_GAME_QUESTION_SHOWN +
		"\" )" );
}

void CMenuImpl::StartNewGame()
{
	if( myIsLeaving || myNewGameState != NEW_GAME_IDLE )
		return;
	myNewGameQuestion = QUESTION_NONE;
	CQuilloLevelList* levels = CQuilloLevelList::GetSingleton();
	const std::string line = MakeGameLine( levels->GetLevelFile( 1 ) );
	if( line.empty() )
		return;
	vorn::CLog::GetSingleton()->Debug() << "CQuilloMainMenuTask - new game: the progress is forgotten" << std::endl;
	levels->ResetProgress();
	myCommand = line;
	CLevelStats& stats = CLevelStats::GetSingleton();
	stats.Reset();
	GameplayOptions().showMapAfterLevelFinish = levels->GetShowMap();
	FadeToBlack( LEAVE_FADE_MS );
	ExecuteConsoleCommand( "Audio::StopMusicFadeOut( " + std::to_string( LEAVE_FADE_MS ) + " );" );
	myNewGameState = NEW_GAME_FADING;
	myNewGameTime = myTimer.GetTime();
}

void CMenuImpl::OnLoadLevel()
{
	// No test of myIsLeaving: a click after a choice only moves the leave
	// (the request and the leave share myRequestTime).
	if( myLoadLevelRequested || myLoadLevelWindow )
		return;
	myLoadLevelRequested = true;
	myRequestTime = myTimer.GetTime();
	FadeToBlack( LOAD_LEVEL_FADE_MS );
}

void CMenuImpl::OnLevelEditor()
{
	if( myIsLeaving )
		return;
	myCommand = "Game::StartSubTask( Editor, \"data/editor/empty_level.xml\" );";
	myHoldsKeys = true;
	myHeldKeys = myKeysLastFrame;
	myHeldKeys.insert( myHeldKeys.end(), myKeysThisFrame.begin(), myKeysThisFrame.end() );
	LeaveMenu();
}

void CMenuImpl::OnQuit()
{
	if( myIsLeaving )
		return;
	myCommand = QUIT_LINE;
	LeaveMenu();
}

void CMenuImpl::OnPlayground( int )
{
	if( myIsLeaving )
		return;
	CWebInterface::GetSingleton()->OpenHomePage();
}

void CMenuImpl::OnLoginButton( int )
{
	ExecuteConsoleCommand( "Game::OpenPopUp(popup_login)" );
}

void CMenuImpl::OnLevelChosen( int index )
{
	if( myIsLeaving )
		return;
	const std::string line = MakeGameLine( CQuilloLevelList::GetSingleton()->GetLevelFile( index ) );
	if( line.empty() )
		return;
	myCommand = line;
	LeaveMenu();
}

void CMenuImpl::UpdateNewGame()
{
	if( myNewGameState == NEW_GAME_FADING && Elapsed( myTimer, myNewGameTime, NEW_GAME_MESSAGE_AFTER_MS ) )
	{
		myNewGameState = NEW_GAME_MESSAGE;
		myNewGameMessage = LoadMenuSprite( NEW_GAME_MESSAGE_FILE );
		if( myNewGameMessage.IsValid() )
			myNewGameMessage->SetUseCamera( false );
		myNewGameTime = myTimer.GetTime();
		FadeFromBlack( LEAVE_FADE_MS );
	}
	else if( myNewGameState == NEW_GAME_MESSAGE && Elapsed( myTimer, myNewGameTime, NEW_GAME_LEAVE_AFTER_MS ) )
	{
		LeaveMenu();
		myNewGameState = NEW_GAME_DONE;
	}
}

void CMenuImpl::UpdateLoadLevel()
{
	if( myLoadLevelWindow )
	{
		if( myLoadLevelWindow->IsClosing() &&
			Elapsed( myLoadLevelWindow->GetTimer(), myLoadLevelWindow->GetClosingTime(), LOAD_LEVEL_DELAY_MS ) )
		{
			myLoadLevelWindow.Reset();
			FadeFromBlack( LOAD_LEVEL_FADE_IN_MS );
		}
		return;
	}
	// A choice made meanwhile moved myRequestTime: the menu is left before
	// this wait ends, so the screen stays black.
	if( myLoadLevelRequested && Elapsed( myTimer, myRequestTime, LOAD_LEVEL_DELAY_MS ) )
	{
		myLoadLevelWindow.Reset( new CLoadLevelWidget( vorn::ui::CDesktopWidget::GetSingleton(), vorn::CRect< int >( 0, 0, 1024, 768 ),
			"loadgame Window" ) );
		myLoadLevelWindow->mySignalLevelChosen.Connect( new vorn::CSlotConnection( this, &CMenuImpl::OnLevelChosen ) );
		FadeFromBlack( LOAD_LEVEL_FADE_IN_MS );
		myLoadLevelRequested = false;
		vorn::CLog::GetSingleton()->Debug() << "CQuilloMainMenuTask - load-level menu" << std::endl;
	}
}

} // end of namespace quillo
