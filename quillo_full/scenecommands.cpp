/*
 * Turns script calls into calls on the gameplay target, the physics task, the cursor stack or a
 * singleton. A command that needs arguments checks them in the Execute taking args and falls back
 * to the Execute without them, which returns the error text; a call that passes returns an empty
 * string, even when the object it would act on is absent. The two cursor commands also share a
 * counter and switch the mouse controller's cursor updates off and on.
 */
#include "quillo_full/scenecommands.h"

#include "quillo_full/backgroundhandler.h"
#include "quillo_full/cameraanimator.h"
#include "quillo_full/gameplayinterface.h"
#include "quillo_full/mousecursorstack.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "vorn/utils/filesystem/datafile.h"

namespace quillo {

namespace {

// A name's index is the number handed to the cursor stack, so the order matters:
// "cursor_draw_rope" is 6. The index of "cursor_anything" has to stay equal to anyCursor below.
const char* const cursorNames[] = {
	"cursor_normal_arrow",
	"cursor_draw_icon",
	"cursor_kickball_icon",
	"cursor_cantkickball_icon",
	"cursor_hidden_cursor",
	"cursor_move_arrow",
	"cursor_draw_rope",
	"cursor_anything",
};

// Pops whatever cursor is on top.
const int anyCursor = 7;

} // end of anonymous namespace

int CMousePushCursorCommand::ourPushedCount = 0;

//.............................................................................

std::string CTutorialStartCommand::Execute(const vorn::CConsoleArgs* args)
{
	// Having no arguments is a valid call here and not an error: it starts the draw-a-box
	// tutorial.
	if( Count( args ) == 0 )
		return Execute();
	if( IsText( args, 0 ) && myTarget )
	{
		// Tutorial files are the game's own, like every file a level names.
		const std::string file = vorn::CheckDataFileName( Text( args, 0 ), std::string(), "TutorialStart" );
		// A name that comes back empty from the check starts nothing; it does not fall back to the
		// draw-a-box tutorial.
		if( !file.empty() )
			myTarget->StartTutorial( file );
	}
	return std::string();
}

std::string CTutorialStartCommand::Execute()
{
	if( myTarget )
		myTarget->StartTutorialDrawABox();
	return std::string();
}

std::string CCameraLoadAnimationCommand::Execute(const vorn::CConsoleArgs* args)
{
	// Only a missing argument gives the error text; a first argument that is not text loads
	// nothing and returns an empty string.
	if( Count( args ) < 1 )
		return Execute();
	// The animator reads files of the data folder only.
	if( IsText( args, 0 ) )
		CCameraAnimator::GetSingleton()->LoadAnimation( Text( args, 0 ) );
	return std::string();
}

std::string CCameraLoadAnimationCommand::Execute()
{
	return "Error - CameraLoadAnimation requires at least one parameter.";
}

std::string CMenuOpenCommand::Execute()
{
	if( myTarget )
		myTarget->OpenMenu();
	return std::string();
}

std::string COptionsReloadCommand::Execute()
{
	// Works on the global options alone, so it needs no target.
	CGlobalOptions::GetSingleton()->Reload();
	return std::string();
}

std::string CBackgroundAddElementCommand::Execute(const vorn::CConsoleArgs* args)
{
	// The count is tested first, so the arguments are looked at only once two are known to exist.
	if( Count( args ) < 2 || !IsText( args, 0 ) || !IsText( args, 1 ) )
		return Execute();
	// The element list reads files of the data folder only.
	if( CBackgroundHandler* background = myTarget ? myTarget->GetBackgroundHandler() : nullptr )
		background->AddElement( Text( args, 0 ), Text( args, 1 ) );
	return std::string();
}

std::string CBackgroundAddElementCommand::Execute()
{
	return "Error - BackgroundAddElement requires at least two parameter.";
}

std::string CBackgroundHideElementCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 1 || !IsText( args, 0 ) )
		return Execute();
	// A missing target and a target without a background handler end the same way: nothing is
	// hidden and no error is returned.
	if( CBackgroundHandler* background = myTarget ? myTarget->GetBackgroundHandler() : nullptr )
		background->HideElement( Text( args, 0 ) );
	return std::string();
}

std::string CBackgroundHideElementCommand::Execute()
{
	return "Error - BackgroundHideElement requires at least one parameter.";
}

std::string CBackgroundShowElementCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 1 )
		return Execute();
	// A number as the id is dropped silently here, while BackgroundHideElement answers it with its
	// error text.
	if( !IsText( args, 0 ) )
		return std::string();
	if( CBackgroundHandler* background = myTarget ? myTarget->GetBackgroundHandler() : nullptr )
		background->ShowElement( Text( args, 0 ) );
	return std::string();
}

std::string CBackgroundShowElementCommand::Execute()
{
	return "Error - BackgroundShowElement requires at least one parameter.";
}

//.............................................................................

int CMousePushCursorCommand::CursorType(const std::string& name)
{
	// The match is exact, upper and lower case included. The bound comes from the table's size, so
	// a name added there is found without a change here.
	for( int type = 0; type < static_cast< int >( sizeof( cursorNames ) / sizeof( cursorNames[ 0 ] ) ); ++type )
		if( name == cursorNames[ type ] )
			return type;
	return 0;
}

std::string CMousePushCursorCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 1 )
		return Execute();
	if( IMouseCursorStack* cursor = GetMouseCursorStack() )
		cursor->PushCursor( CursorType( Text( args, 0 ) ) );
	// Counted even when there is no cursor stack to push to, just as the pop command subtracts
	// without one.
	++ourPushedCount;
	if( IMouseControllerCommands* controller = myTarget ? myTarget->GetMouseController() : nullptr )
		controller->SetCursorUpdates( false );
	return std::string();
}

std::string CMousePushCursorCommand::Execute()
{
	return "Error - MousePushCursor( cursor_id ) requires at least one parameter.";
}

std::string CMousePopCursorCommand::Execute()
{
	if( IMouseCursorStack* cursor = GetMouseCursorStack() )
		cursor->PopCursor( anyCursor );
	--CMousePushCursorCommand::ourPushedCount;
	if( IMouseControllerCommands* controller = myTarget ? myTarget->GetMouseController() : nullptr )
		controller->SetCursorUpdates( true );
	return std::string();
}

//.............................................................................

std::string CGameSetLevelEndCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 1 )
		return Execute();
	// The task is looked up at each call; while there is none, the command has no effect and still
	// returns an empty string.
	if( CPhysicsTask* task = GetPhysicsTask() )
		task->SetLevelEnd( TruncatedYes( args, 0 ) );
	return std::string();
}

std::string CGameSetLevelEndCommand::Execute()
{
	return "Error - GameSetLevelEnd( value ) requires at least one parameter.";
}

std::string CMovieBarsOpenCommand::Execute()
{
	if( myTarget )
		myTarget->MovieBarsOpen();
	return std::string();
}

std::string CMovieBarsCloseCommand::Execute()
{
	if( myTarget )
		myTarget->MovieBarsClose();
	return std::string();
}

} // end of namespace quillo
