#include "quillo_full/leveleditortask.h"

#include <algorithm>
#include <ctime>

#include "quillo_full/camera.h"
#include "quillo_full/editormenu.h"
#include "quillo_full/filedialogs.h"
#include "quillo_full/leveleditortaskimpl.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/quillomanagertask.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/consoleargs.h"
#include "vorn/consolequote.h"
#include "vorn/keyboard.h"
#include "vorn/log.h"
#include "vorn/mouse.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/random/random.h"

namespace quillo {

using vorn::math::TruncateToInt;

namespace {

vorn::CTaskRegistration< CLevelEditorTask > ourRegistration( "editor" );

vorn::CTask* MakeEditorTask()
{
	return new CLevelEditorTask;
}

const CSubTaskRegistration ourSubTask( "Editor", MakeEditorTask );

const char* const QUIT_LINE = "Game::StartSubTask( Menu )";

// The pointer lies on the 1024 x 768 virtual screen.
const int SCREEN_WIDTH = 1024;
const int SCREEN_HEIGHT = 768;

void RunLine( const std::string& line )
{
	if( vorn::CConsole* console = vorn::CApplicationFactory::GetSingleton()->GetConsole() )
		console->Execute( line, false );
}

class CKeyPressedAtCmd : public vorn::CConsoleCommand
{
public:
	explicit CKeyPressedAtCmd( CLevelEditorTask::CLevelEditorTaskImpl* task ) : myTask( task ) { }

	std::string Execute() override { return "Error: KeyPressedAt() - parameters required ( x, y )"; }
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		if( args == nullptr || args->Count() < 2 || !args->IsType( 0, vorn::CVariable::TYPE_NUMBER )
			|| !args->IsType( 1, vorn::CVariable::TYPE_NUMBER ) )
			return Execute();
		const int x = std::clamp( TruncateToInt( args->GetNumber( 0 ) ), 0, SCREEN_WIDTH - 1 );
		const int y = std::clamp( TruncateToInt( args->GetNumber( 1 ) ), 0, SCREEN_HEIGHT - 1 );
		myTask->OnKeyPressedAt( CIntPoint( x, y ) );
		return std::string();
	}

private:
	CLevelEditorTask::CLevelEditorTaskImpl* myTask;
};

} // namespace

// ---------------------------------------------------------------------------
// CLevelEditorTask

CLevelEditorTask::CLevelEditorTask() :
	myImpl( nullptr )
{
}

CLevelEditorTask::~CLevelEditorTask()
{
	CLevelEditorTaskImpl* impl = myImpl;
	myImpl = nullptr;
	delete impl;
}

bool CLevelEditorTask::Init()
{
	return Init( nullptr );
}

bool CLevelEditorTask::Init( const vorn::CConsoleArgs* args )
{
	std::string levelFile;
	if( args && args->Count() > 0 && args->IsType( 0, vorn::CVariable::TYPE_STRING ) )
		levelFile = args->GetString( 0 );
	CLevelEditorTaskImpl* old = myImpl;
	myImpl = nullptr;
	delete old;
	myImpl = new CLevelEditorTaskImpl( levelFile );
	return true;
}

std::string CLevelEditorTask::MakePlayLine( const std::string& levelFile )
{
	// Names of the player's levels hold blanks: the file goes as one quoted
	// argument, or not at all.
	const std::string quoted = vorn::QuoteConsoleArgument( levelFile, "CLevelEditorTask - test play in the game" );
	if( quoted.empty() )
		return std::string();
	return "Game::StartSubTask( Game, " + quoted + ", 1 )";
}

void CLevelEditorTask::Update()
{
	if( myImpl == nullptr )
		return;
	myImpl->Update();

	std::string line;
	if( myImpl->IsQuitRequested() )
		line = QUIT_LINE;
	else if( myImpl->IsPlayRequested() )
	{
		line = MakePlayLine( myImpl->GetEditor().GetFileName() );
		// A name that cannot be quoted leaves the player in the editor, who
		// is told why.
		if( line.empty() )
		{
			myImpl->ClearPlayRequest();
			myImpl->GetEditor().TellRefusal( "the level is not played in the game", "LOL_NAME_CANNOT_BE_PLAYED" );
			return;
		}
	}
	else
		return;

	vorn::CLog::GetSingleton()->Debug() << "CLevelEditorTask - " << line << std::endl;
	CLevelEditorTaskImpl* impl = myImpl;
	myImpl = nullptr;
	delete impl;
	// The manager deletes this task while the line runs: nothing after it.
	RunLine( line );
}

void CLevelEditorTask::OnPause()
{
	if( myImpl )
		myImpl->Pause();
}

void CLevelEditorTask::OnResume()
{
	if( myImpl )
		myImpl->Resume();
}

void CLevelEditorTask::OnKill()
{
	CLevelEditorTaskImpl* impl = myImpl;
	myImpl = nullptr;
	delete impl;
}

bool CLevelEditorTask::HandleConsoleCommand( const std::string& line )
{
	if( myImpl )
		myImpl->ExecuteLine( line );
	return true;
}

// ---------------------------------------------------------------------------
// CLevelEditorTaskImpl

CLevelEditorTask::CLevelEditorTaskImpl::CLevelEditorTaskImpl( const std::string& levelFile ) :
	myEditor( levelFile ),
	myConsole( vorn::CApplicationFactory::GetSingleton()->CreateConsole() ),
	myCommands( &myEditor ),
	myKeyPressedAt( new CKeyPressedAtCmd( this ) ),
	myMenuOpen( false ),
	myPauseCount( 0 ),
	myMenu( nullptr ),
	myQuitRequested( false ),
	myPlayRequested( false ),
	myPointerKnown( false ),
	myPointerHeard( false )
{
	vorn::CRandomSeed( static_cast< double >( std::time( nullptr ) ) );
	vorn::CMouse::GetSingleton()->AddGlobalMouseable( this );
	myCommands.Register( myConsole.get() );
	myConsole->RegisterCommand( "KeyPressedAt", myKeyPressedAt.get() );
}

CLevelEditorTask::CLevelEditorTaskImpl::~CLevelEditorTaskImpl()
{
	DeleteMenu();
	// The console goes before the commands and settings it points at.
	myConsole.reset();
}

void CLevelEditorTask::CLevelEditorTaskImpl::DeleteMenu()
{
	CEditorMenu* menu = myMenu;
	myMenu = nullptr;
	delete menu;
}

void CLevelEditorTask::CLevelEditorTaskImpl::Update()
{
	if( !myMenuOpen )
	{
		myEditor.Update();
		FollowPointer();
	}
	if( myMenu == nullptr )
		return;
	myMenu->Update();
	ApplyOpenMenuResult();
	if( !myMenu->IsClosing() )
		return;
	ApplyMenuResult();
	if( myMenu->GetTimeSinceClosingBegan() > MENU_CLOSING_MS )
	{
		DeleteMenu();
		myMenuOpen = false;
		vorn::CLog::GetSingleton()->Debug() << "CLevelEditorTask - the menu is gone" << std::endl;
	}
}

void CLevelEditorTask::CLevelEditorTaskImpl::ApplyOpenMenuResult()
{
	// What may bring a box is done while the menu stays: the box comes over
	// the menu, and closing the box leaves the player in it.
	if( myMenu->IsSaveRequested() )
	{
		myMenu->ClearSaveRequest();
		// A level not saved keeps the menu for another try; the box that
		// says why comes over it.
		if( myEditor.SaveLevel( myMenu->GetSaveFileName() ) )
			myMenu->StartClosing();
	}
	if( myMenu->IsUploadRequested() )
	{
		myMenu->ClearUploadRequest();
		myEditor.UploadLevel();
	}
}

void CLevelEditorTask::CLevelEditorTaskImpl::ApplyMenuResult()
{
	if( myMenu->IsClearRequested() )
	{
		myMenu->ClearClearRequest();
		myEditor.LoadLevel( EMPTY_LEVEL_FILE );
	}
	if( myMenu->IsLoadRequested() )
	{
		myMenu->ClearLoadRequest();
		myEditor.LoadLevel( myMenu->GetLoadFileName() );
	}
	if( myMenu->IsQuitRequested() && myMenu->GetTimeSinceClosingBegan() > QUIT_AFTER_MS )
	{
		myMenu->ClearQuitRequest();
		myQuitRequested = true;
	}
}

void CLevelEditorTask::CLevelEditorTaskImpl::OpenMenu()
{
	// The menu takes the pointer: a stroke or drag under way ends here, as
	// its release would end it.
	vorn::CMouse::GetSingleton()->EndGestures();
	myMenuOpen = true;
	CEditorMenu* old = myMenu;
	myMenu = new CEditorMenu;
	delete old;
}

void CLevelEditorTask::CLevelEditorTaskImpl::OnEscPressed()
{
	// Escape first closes a file dialog of the menu.
	if( myMenu && myMenu->DialogTakesEscape() )
	{
		myMenu->CancelDialog();
		return;
	}
	if( myEditor.IsEditing() )
	{
		if( myMenu )
			myMenu->StartClosing();
		else
			OpenMenu();
	}
	else
		myEditor.ToggleSimulation();
}

void CLevelEditorTask::CLevelEditorTaskImpl::QuickSave()
{
	// A test run is no level: what is saved is the level as it stood
	// before the run.
	if( !myEditor.IsEditing() )
		myEditor.ToggleSimulation();
	const std::string& file = myEditor.GetFileName();
	if( IsInMyLevelsFolder( file ) )
	{
		myEditor.SaveLevel( file );
		return;
	}
	// A new level, or a file of the installation such as the empty level or
	// a level of the game: writing it in place would change the game
	// itself.
	vorn::CLog::GetSingleton()->Debug() << "CLevelEditorTask - the level is not one of the player's yet, asking for its name: " << file << std::endl;
	if( myMenu == nullptr )
		OpenMenu();
	if( !myMenu->IsClosing() )
		myMenu->OnSaveClicked();
}

bool CLevelEditorTask::CLevelEditorTaskImpl::RunEditorLine( const std::string& line )
{
	if( line == "ToggleSimulation()" )
	{
		if( !myEditor.RefusesKey( "no test run starts", CLevelEditor::REFUSED_WHILE_CARRYING ) )
			myEditor.ToggleSimulation();
	}
	else if( line == "AddAWallPin()" )
		myEditor.AddWallPinAtMouse();
	else if( line == "AddAGamePin()" )
		myEditor.AddGamePinAtMouse();
	else if( line == "AddCollectable()" )
		myEditor.AddCollectableAtMouse();
	else if( line == "AddTheBall()" )
		myEditor.AddBallAtMouse();
	// The drawing settings are the editor's: a test run draws as the game
	// does, and the run's end puts the editor's colour back.
	else if( line == "RandomDrawingColor()" )
	{
		if( myEditor.RefusesKey( "the drawing colour stays", CLevelEditor::REFUSED_DURING_TEST_RUN ) )
			return true;
		const std::vector< Color >& palette = RandomDrawingPalette();
		myEditor.SetDrawColor( palette[ static_cast< size_t >( vorn::RandomInt( 0, static_cast< int >( palette.size() ) - 1 ) ) ] );
	}
	else if( line == "TogglePhysicsCollisions()" )
		DebugOptions().physicsShowWireframeCollisions = !DebugOptions().physicsShowWireframeCollisions;
	else if( line == "SaveToFileWithoutDialog()" )
	{
		if( !myEditor.RefusesKey( "the level is not saved", CLevelEditor::REFUSED_WHILE_CARRYING ) )
			QuickSave();
	}
	else if( line == "ToggleDrawingToBackground()" )
	{
		if( !myEditor.RefusesKey( "drawing on the background is not switched", CLevelEditor::REFUSED_DURING_TEST_RUN ) )
			myCommands.drawingToBackground = !myCommands.drawingToBackground;
	}
	else if( line == "ToggleDrawingStatic()" )
	{
		if( !myEditor.RefusesKey( "drawing static bodies is not switched", CLevelEditor::REFUSED_DURING_TEST_RUN ) )
			myCommands.drawingStatic = !myCommands.drawingStatic;
	}
	else if( line == "EscPressed()" )
		OnEscPressed();
	else if( line == "Undo()" )
		myEditor.Undo();
	else if( line == "Redo()" )
		myEditor.Redo();
	else if( line == "SwapToBetweenEditorAndGame()" )
		myPlayRequested = true;
	else if( line == "EnterPressed()" )
	{
		// Return answers pop-ups and the menu's questions; in a test run it
		// would end in the level's console as an unknown command.
		if( myMenu )
			myMenu->DialogReturnPressed();
	}
	else if( line == "SkipRegisteration()" )
	{
		// A declined account offer is the main menu's.
	}
	else
		return false;
	return true;
}

void CLevelEditorTask::CLevelEditorTaskImpl::ExecuteLine( const std::string& line )
{
	PointAtPress();
	if( !RunEditorLine( line ) )
	{
		myConsole->Execute( line, false );
		myEditor.HandleCommand( line );
	}
	myCommands.ApplySettings();
}

void CLevelEditorTask::CLevelEditorTaskImpl::OnMouseMove( int x, int y )
{
	myPointerKnown = true;
	myPointer = CIntPoint( x, y );
	if( !EditorHearsPointer() )
		return;
	myPointerHeard = true;
	myPointerInLevel = CCamera::GetSingleton()->DisplayToScreen( myPointer );
	myEditor.OnMouseMove( myPointerInLevel );
}

void CLevelEditorTask::CLevelEditorTaskImpl::OnKeyPressedAt( const CIntPoint& display )
{
	if( myMenuOpen )
		return;
	myPointerHeard = true;
	myPointerInLevel = myEditor.DisplayToScreenInView( display );
	myEditor.OnMouseMove( myPointerInLevel );
}

void CLevelEditorTask::CLevelEditorTaskImpl::PointAtPress()
{
	int x = 0, y = 0;
	if( !EditorHearsPointer() || vorn::CMouse::GetSingleton()->GetHeldButtons() != 0 || !vorn::CKeyboard::HasSingleton() ||
		!vorn::CKeyboard::GetSingleton()->GetPressPointer( x, y ) )
		return;
	HearPointerAt( CCamera::GetSingleton()->DisplayToScreen( CIntPoint( x, y ) ) );
}

void CLevelEditorTask::CLevelEditorTaskImpl::FollowPointer()
{
	if( myPointerKnown )
		HearPointerAt( CCamera::GetSingleton()->DisplayToScreen( myPointer ) );
}

void CLevelEditorTask::CLevelEditorTaskImpl::HearPointerAt( const CFloatPoint& inLevel )
{
	if( myPointerHeard && inLevel == myPointerInLevel )
		return;
	myPointerHeard = true;
	myPointerInLevel = inLevel;
	myEditor.OnMouseMove( inLevel );
}

void CLevelEditorTask::CLevelEditorTaskImpl::OnMouseButtonDown( int button )
{
	if( EditorHearsPointer() )
		myEditor.OnMouseButtonDown( button );
}

void CLevelEditorTask::CLevelEditorTaskImpl::OnMouseButtonUp( int button )
{
	if( EditorHearsPointer() )
		myEditor.OnMouseButtonUp( button );
}

void CLevelEditorTask::CLevelEditorTaskImpl::Pause()
{
	vorn::CMouse::GetSingleton()->EndGestures();
	++myPauseCount;
}

void CLevelEditorTask::CLevelEditorTaskImpl::Resume()
{
	if( myPauseCount > 0 )
		--myPauseCount;
}

} // end of namespace quillo
