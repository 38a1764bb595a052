#include "quillo_full/quillotaskcommands.h"

#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/quillotaskimpl.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/utils/quillolevellist.h"
#include "vorn/keyboard.h"
#include "vorn/log.h"

namespace quillo {

namespace {

// Key lines that mean nothing in a level: the level editor's own, and Return,
// which only a pop-up answers. Their keys reach the game as well; they must
// not end in the level's console as unknown commands. The offline box's
// decline of the account offer, which only the main menu's welcome offer
// answers, is one of them too.
bool IsKeyLineOfElsewhere( const std::string& line )
{
	static const char* const LINES[] = { "EnterPressed()", "ToggleSimulation()", "AddAWallPin()", "AddCollectable()", "AddTheBall()",
		"RandomDrawingColor()", "SaveToFileWithoutDialog()", "ToggleDrawingToBackground()", "ToggleDrawingStatic()", "Undo()",
		"Redo()", "movingShiftDown = 1", "movingShiftDown = 0", "SkipRegisteration()" };
	for( const char* each : LINES )
		if( line == each )
			return true;
	return false;
}

} // namespace

const char* const CQuilloTaskCommands::SCRATCH_LEVEL_FILE = "temp/temp_crap.xml";

bool CQuilloTaskCommands::Handle( const std::string& line )
{
	CQuilloTask::CQuilloTaskImpl& task = *myOwner;
	// A key pressed over a box on the map (a level's solutions) is the
	// box's, as a key over the game's own boxes is: Escape closes it, the
	// others reach nothing of the map or the game below.
	CPopUpHandler* mapBox = GetMapPopUpHandler();
	if( mapBox && !mapBox->IsFinished() && line != "EscPressed()" && vorn::CKeyboard::HasSingleton() &&
		vorn::CKeyboard::GetSingleton()->IsDispatchingPress() )
	{
		vorn::CLog::GetSingleton()->Debug() << "CQuilloTask - a key under the box on the map does nothing: " << line << std::endl;
		return true;
	}
	if( line == "Reset()" )
	{
		task.ReloadLevel();
		if( ITutorialRunner* runner = task.GetTutorialRunner() )
			runner->OnResetLevel();
	}
	else if( line == "LoadNextLevel()" )
		static_cast< IQuilloGameplayInterface& >( task ).OnLevelCompleted();
	else if( line == "SaveLevel()" )
	{
		if( CPhysicsTask* physics = task.GetPhysicsTask() )
			physics->SaveLevel( SCRATCH_LEVEL_FILE );
	}
	else if( line == "LoadLevel()" )
	{
		if( CPhysicsTask* physics = task.GetPhysicsTask() )
			physics->LoadLevel( SCRATCH_LEVEL_FILE );
	}
	else if( line == "EscPressed()" )
	{
		// Escape closes a box over the map, such as a level's solutions,
		// as it closes every other box, before it opens the menu.
		CPopUpHandler* box = GetMapPopUpHandler();
		if( box && !box->IsFinished() )
		{
			box->ClosePopUp();
			return true;
		}
		task.ToggleMenu();
		if( ITutorialRunner* runner = task.GetTutorialRunner() )
			runner->OnAccessMenu();
	}
	else if( line == "CheatAllStars()" )
		CQuilloLevelList::GetSingleton()->CompleteAllLevels();
	else if( line == "TogglePhysicsCollisions()" )
		DebugOptions().physicsShowWireframeCollisions = !DebugOptions().physicsShowWireframeCollisions;
	else if( line == "AddAGamePin()" )
		task.AddGamePinAtPointer();
	else if( line == "DebugExplosion()" )
	{
		// Accepted; it has no effect.
	}
	else if( line == "SwapToBetweenEditorAndGame()" )
		task.RequestEditor();
	else if( line == "ClearUserDrawnMaps()" )
		task.ReloadMap();
	else if( !IsKeyLineOfElsewhere( line ) )
		return false;
	return true;
}

} // end of namespace quillo
