/*
 * Runs the level editor around one physics task, whose world is either edited through the editor's
 * own mouse controller or played by a CQuilloGameplay that borrows the same task. SetEditing
 * switches between the two: it takes the level as an XML snapshot, plays from it, and loads it
 * again afterwards, so what happens in a run does not stay in the edited level. Undo, redo and
 * file loading also bring levels back as XML. Frames, pointer moves and buttons go to the side
 * that is active, decided by myEditing and myTestPlay together. CLevelEditor forwards to
 * CLevelEditorImpl, which holds the state and deletes its parts in a fixed order.
 */
#include "quillo_full/leveleditor.h"

#include <ctime>
#include <functional>

#include "quillo_full/bodyplacement.h"
#include "quillo_full/editorgui.h"
#include "quillo_full/editortoolbars.h"
#include "quillo_full/editormousecontroller.h"
#include "quillo_full/editorselection.h"
#include "quillo_full/gameplay.h"
#include "quillo_full/gameversion.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/leveleditorimpl.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/texthelpers.h"
#include "quillo_full/undoqueue.h"
#include "quillo_full/userid.h"
#include "quillo_full/utils/levelmetadata.h"
#include "quillo_full/utils/webapi.h"
#include "quillo_full/wallpin.h"
#include "quillo_full/webinterface.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

using vorn::math::TruncateToInt;

const char* const EMPTY_LEVEL_FILE = "data/editor/empty_level.xml";

namespace {

const char* const COLORS_FILE = "data/editor/editor_colors.xml";
const char* const EDITOR_CAMERA_FILE = "data/editor/camera_editor.xml";
const char* const PLAYABLE_CAMERA_FILE = "data/editor/camera_playable.xml";
const char* const BACKGROUND_SPRITE = "data/gfx/editor/editor_background.xml";
const char* const BLACK_HOLE_SPRITE = "data/gfx/editor/editor_blackhole.xml";
const char* const GAME_PIN_SPRITE = "data/gfx/game_pin_01.xml";
// Used for the opening zoom alone; later changes of mode take their times from the gameplay
// options.
const unsigned int EDITOR_ZOOM_MS = 500;

vorn::CSmartPtr< vorn::CSprite > LoadEditorSprite(const std::string& file)
{
	return vorn::CSmartPtr< vorn::CSprite >( vorn::CSpriteFactory::GetSingleton()->LoadSprite( file ) );
}

// Lower case lets "Level.PNG" and "level.png" take the same path in LoadLevel and SaveLevel.
std::string LowerExtension(const std::string& file)
{
	return vorn::ToLower( vorn::CFileSystemUtils::GetExtension( file ) );
}

// The time a level was saved, as the level files store it.
std::string SaveTimeText()
{
	const std::time_t now = std::time( nullptr );
	std::tm local;
	// Starts empty so that a failed time conversion gives an empty text instead of stray
	// characters. The format holds no year, so the text cannot be turned back into a full date.
	char text[ 80 ] = "";
	if( localtime_r( &now, &local ) )
		std::strftime( text, sizeof( text ), "%a,%b %d,%I:%M %p", &local );
	return text;
}

} // end of anonymous namespace

//-----------------------------------------------------------------------------

CLevelEditor::CLevelEditorImpl::CLevelEditorImpl(const std::string& levelFile) :
	myTestPlay( nullptr ),
	myMouseController( nullptr ),
	myControls( nullptr ),
	myPhysicsTask( new CPhysicsTask ),
	myEditing( true ),
	myMovingTool( false ),
	myUndoQueue( nullptr ),
	myLeftReleased( false )
{
	myBackground.background = LoadEditorSprite( BACKGROUND_SPRITE );
	myBackground.blackHole = LoadEditorSprite( BLACK_HOLE_SPRITE );
	if( myBackground.blackHole.Get() )
		myBackground.blackHole->SetInLayer( false );
	// The steps from here on build on each other: the mouse controller needs the task, the toolbar
	// test needs the controls, and LoadLevel uses the task, the mouse controller and the colours.
	InstallEditorSelectionMaker( myPhysicsTask );

	myMouseController = new CEditorMouseController;
	myMouseController->SetPhysicsTask( myPhysicsTask );

	myControls = new CEditorGui;
	myControls->SetCommandSet( this );
	// The test reads myControls at each call, not once, so after the destructor has cleared it the
	// answer is simply false.
	myMouseController->SetToolbarArea( [ this ](const CIntPoint& point) { return myControls && myControls->IsOverToolbars( point ); } );

	// The modes are set before the first level is loaded, so that load already runs under them.
	myPhysicsTask->SetPrepareOnLoad( false );
	myPhysicsTask->SetLevelInTheMaking( true );
	myPhysicsTask->SetTestPlaying( false );
	myPhysicsTask->SetEditorMode( true );

	// The colours are read before LoadLevel, because ResetToLoadedLevel ends by taking a colour
	// from this list.
	vorn::LoadObjectFromXmlFile( myColors, COLORS_FILE, "ColorScheme" );
	myMouseController->LoadColorScheme( COLORS_FILE );

	// The result is not needed here: even when the file is refused, LoadLevel sees that no undo
	// queue exists yet and sets one up.
	LoadLevel( levelFile );

	// Replaces the colour that loading the level has just applied, so a new editor starts with a
	// random one.
	myMouseController->SetDrawColor( myColors.RandomColor() );

	LoadCameraTargetFile( myEditorCamera, EDITOR_CAMERA_FILE, "CameraTarget" );
	LoadCameraTargetFile( myPlayableCamera, PLAYABLE_CAMERA_FILE, "CameraTarget" );
	if( GameplayOptions().editorZoomCamera )
		myCameraAnimator.AnimateTo( myEditorCamera, EDITOR_ZOOM_MS );
}

CLevelEditor::CLevelEditorImpl::~CLevelEditorImpl()
{
	// The task lets go of the undo queue before the queue is deleted; otherwise it would hold a
	// dangling pointer until its own deletion further down.
	if( myPhysicsTask )
		myPhysicsTask->SetUndoQueue( nullptr );
	delete myUndoQueue;
	myUndoQueue = nullptr;
	myTestPlaySnapshot = vorn::CSmartPtr< vorn::CXmlNode >();
	myLoadedLevel = vorn::CSmartPtr< vorn::CXmlNode >();
	myBackground = CEditorBackground();
	// The test play plays the editor's world without owning it; it goes
	// before the world it points at.
	delete myTestPlay;
	myTestPlay = nullptr;
	// The controls and the mouse controller point at this object and the
	// world: they go before the world.
	delete myControls;
	myControls = nullptr;
	delete myMouseController;
	myMouseController = nullptr;
	delete myPhysicsTask;
	myPhysicsTask = nullptr;
}

// Null when the controller reports a type other than 1, so callers must check. Without it
// SetMovingToolFlag changes only the editor's flag, and IsMovingTool answers false.
CEditorMouseController* CLevelEditor::CLevelEditorImpl::GetEditorMouseController() const
{
	return ( myMouseController && myMouseController->GetType() == 1 ) ? myMouseController : nullptr;
}

const CFloatPoint& CLevelEditor::CLevelEditorImpl::GetPointerOnScreen() const
{
	// During a test run the pointer moves the run's controller alone.
	if( !myEditing && myTestPlay )
		return myTestPlay->GetMouseController()->GetMousePosition();
	return myMouseController->GetMousePosition();
}

// Turns the pointer's place into world coordinates by undoing the camera: take off the offset,
// then divide by the scale, which must not be 0. The pointer is cut to whole pixels first. With a
// pointer x of 300.7, an offset of 100 and a scale of 0.5, the result is (300 - 100) / 0.5 = 400.
CFloatPoint CLevelEditor::CLevelEditorImpl::GetMouseWorldPosition() const
{
	const CFloatPoint& screen = GetPointerOnScreen();
	const float x = static_cast< float >( TruncateToInt( screen.x ) );
	const float y = static_cast< float >( TruncateToInt( screen.y ) );
	const CCamera* camera = CCamera::GetSingleton();
	const CFloatPoint offset = camera->GetWorldOffset();
	const CFloatPoint scale = camera->GetWorldScale();
	return CFloatPoint( ( x - offset.x ) / scale.x, ( y - offset.y ) / scale.y );
}

// Asks the editor's own controller, so the drag-adding methods do nothing while a stroke is being
// drawn.
bool CLevelEditor::CLevelEditorImpl::IsControllerBusy() const
{
	return myMouseController->IsDrawing();
}

// Runs the given function through the mouse controller so that the new object is held by the
// pointer, then takes the hover off the toolbars. myLeftReleased, kept up to date by
// OnMouseButtonDown and OnMouseButtonUp, tells whether the button is already up.
void CLevelEditor::CLevelEditorImpl::AddAndPickUp(const std::function< void() >& add)
{
	myMouseController->AddAndPickUp( add );
	if( myControls )
		myControls->SetToolbarHover( CEditorGui::AWAY );
	// The toolbars hear a press at the next frame: a quick click was let go
	// before its object came, and nothing else would let go of it.
	if( myLeftReleased )
		myMouseController->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
}

//.............................................................................
// Drag-adding from the toolbars

void CLevelEditor::CLevelEditorImpl::AddBallOnDrag(int x, int y)
{
	if( IsControllerBusy() )
		return;
	vorn::CLog::GetSingleton()->Debug() << "AddBallOnDrag(" << x << ", " << y << ") - called!" << std::endl;
	AddAndPickUp( [ this ]() { PutBallAtMouse(); } );
}

void CLevelEditor::CLevelEditorImpl::AddCollectableOnDrag(int x, int y)
{
	if( IsControllerBusy() )
		return;
	AddAndPickUp( [ this ]() { myPhysicsTask->AddCollectable( GetMouseWorldPosition() ); } );
}

void CLevelEditor::CLevelEditorImpl::AddWallPinOnDrag(int x, int y, int pinIndex)
{
	if( IsControllerBusy() )
		return;
	// Wall pins are built from whole screen pixels, while the other objects are placed in world
	// coordinates.
	const CFloatPoint& screen = myMouseController->GetMousePosition();
	AddAndPickUp( [ this, &screen, pinIndex ]() {
		myPhysicsTask->AddWallPin( new CWallPin( CIntPoint( TruncateToInt( screen.x ), TruncateToInt( screen.y ) ), pinIndex ) );
	} );
}

void CLevelEditor::CLevelEditorImpl::AddUserPinOnDrag(int x, int y, int pinIndex)
{
	if( IsControllerBusy() )
		return;
	AddAndPickUp( [ this, pinIndex ]() {
		// The index is put right after a 0, so it must be a single digit: 1 gives
		// "data/gfx/game_pin_01.xml", the sprite AddGamePinAtMouse uses.
		myPhysicsTask->AddUserPin( GetMouseWorldPosition(), LoadEditorSprite( "data/gfx/game_pin_0" + std::to_string( pinIndex ) + ".xml" ), true );
	} );
}

void CLevelEditor::CLevelEditorImpl::AddObjectOnDrag(const std::string& objectFile, int x, int y)
{
	if( IsControllerBusy() )
		return;
	// The file name is captured by reference, so the function must not be kept beyond this call.
	AddAndPickUp( [ this, &objectFile ]() {
		myPhysicsTask->ImportObject( vorn::CFileSystemUtils::GetAppDataFileIfExists( objectFile ), GetMouseWorldPosition() );
	} );
}

//.............................................................................
// Tools

void CLevelEditor::CLevelEditorImpl::SetMovingToolFlag(bool on)
{
	if( on == myMovingTool )
		return;
	myMovingTool = on;
	if( CEditorMouseController* controller = GetEditorMouseController() )
		controller->SetMovingTool( on );
}

void CLevelEditor::CLevelEditorImpl::SetMovingTool(bool on)
{
	SetMovingToolFlag( on );
}

void CLevelEditor::CLevelEditorImpl::SetRopeMode(bool on)
{
	myMouseController->SetRopeMode( on );
}

// Drawing is what remains when neither moving nor rope mode is on; no flag of its own exists for
// it here.
bool CLevelEditor::CLevelEditorImpl::IsDrawingTool()
{
	return !IsMovingTool() && !IsRopeMode();
}

bool CLevelEditor::CLevelEditorImpl::IsMovingTool()
{
	const CEditorMouseController* controller = GetEditorMouseController();
	return controller && controller->IsMovingTool();
}

bool CLevelEditor::CLevelEditorImpl::IsRopeMode()
{
	return myMouseController->IsRopeMode();
}

// Takes the colour from the editor's list again by one step on and one step back, and hands it to
// the mouse controller after a change of mode or a reset.
void CLevelEditor::CLevelEditorImpl::ReapplyDrawColor()
{
	myColors.NextColor();
	myMouseController->SetDrawColor( myColors.PrevColor() );
}

//.............................................................................
// Modes

void CLevelEditor::CLevelEditorImpl::SetEditing(bool editing)
{
	// Set before the early return, so the global mode is right even when this editor's mode does
	// not change, as during construction, where myEditing starts out true.
	SetGlobalEditorMode( editing );
	if( editing == myEditing )
		return;

	myEditing = editing;
	// The selection is dropped before the level is loaded anew below, since the selected objects
	// belong to the world as it was.
	myMouseController->ClearSelection();
	myPhysicsTask->SetEditorMode( editing );

	if( !editing )
	{
		if( GameplayOptions().editorZoomCamera )
			myCameraAnimator.AnimateTo( myPlayableCamera, GameplayOptions().editorZoomInTime );
		SetMovingToolFlag( false );
		// Recording stops before the run touches the world, so that the run adds no steps to the
		// editing history.
		if( myUndoQueue )
			myUndoQueue->SetRecording( false );

		delete myTestPlay;
		myTestPlay = new CQuilloGameplay;
		// The level is written to XML and read straight back, so the first run starts from the
		// same data as every restart and as the return to editing.
		myTestPlaySnapshot = vorn::CSmartPtr< vorn::CXmlNode >( myPhysicsTask->GetLevelXml() );
		if( myTestPlaySnapshot.Get() )
			myPhysicsTask->LoadLevelXml( myTestPlaySnapshot.Get() );
		// Pins are attached and reset positions stored only after the load, as both work on the
		// bodies it has just made. RestartTestPlay repeats this order.
		myPhysicsTask->AttachPins();
		myPhysicsTask->StoreResetPositions();
		myPhysicsTask->SetTestPlaying( true );
		// The task is handed over once the level stands ready; the editor still owns it.
		myTestPlay->SetPhysicsTask( myPhysicsTask );
		// Scripts and players reading the log see where a run begins and ends.
		vorn::CLog::GetSingleton()->Debug() << "CLevelEditor - test run started" << std::endl;
	}
	else
	{
		if( GameplayOptions().editorZoomCamera )
			myCameraAnimator.AnimateTo( myEditorCamera, GameplayOptions().editorZoomOutTime );
		if( myUndoQueue )
			myUndoQueue->SetRecording( true );

		// The player goes before its world is replaced, and the pointer is cleared because input
		// and frames are routed by it.
		delete myTestPlay;
		myTestPlay = nullptr;
		myPhysicsTask->SetTestPlaying( false );
		// Brings back the level as it was when the run began; balls moved or objects added during
		// the run vanish with this load.
		if( myTestPlaySnapshot.Get() )
			myPhysicsTask->LoadLevelXml( myTestPlaySnapshot.Get() );
		vorn::CLog::GetSingleton()->Debug() << "CLevelEditor - test run ended, editing again" << std::endl;
	}

	if( myControls )
		myControls->SetEditing( editing );
	ReapplyDrawColor();
}

// Starts the run over from its snapshot without a new CQuilloGameplay or a change of mode. Without
// a snapshot nothing happens.
void CLevelEditor::CLevelEditorImpl::RestartTestPlay()
{
	if( myTestPlaySnapshot.Get() == nullptr )
		return;
	myPhysicsTask->LoadLevelXml( myTestPlaySnapshot.Get() );
	myPhysicsTask->AttachPins();
	myPhysicsTask->StoreResetPositions();
	myPhysicsTask->SetTestPlaying( true );
}

//.............................................................................
// Loading and saving

bool CLevelEditor::CLevelEditorImpl::LoadLevel(const std::string& file)
{
	// Whatever the pointer was doing belongs to the level that goes: a press
	// whose release never came (Escape opened the menu) would join the next
	// stroke, and a drag would hold an object of the old world.
	myMouseController->DropGesture();
	// Ends a test run first, so that the copy taken below is the edited level and not the played
	// one.
	SetEditing( true );

	const std::string extension = LowerExtension( file );
	vorn::CSmartPtr< vorn::CXmlNode > level;
	if( extension == "xml" )
	{
		// The physics task empties the world when it refuses a file: the
		// level as it was then comes back.
		const vorn::CSmartPtr< vorn::CXmlNode > before( myPhysicsTask->GetLevelXml() );
		if( myPhysicsTask->LoadLevel( file ) )
			level = vorn::CSmartPtr< vorn::CXmlNode >( myPhysicsTask->GetLevelXml() );
		else
			myPhysicsTask->LoadLevelXml( before.Get() );
	}
	else if( extension == "png" )
		level = vorn::CSmartPtr< vorn::CXmlNode >( ReadLevelPngXml( file ) );

	if( level.Get() == nullptr )
	{
		// The file name stays too: a quick save writes the level to the file
		// it came from, never over the file that was refused.
		vorn::CLog::GetSingleton()->Error() << "CLevelEditor::LoadLevel - no level could be read from "
			<< vorn::ReplaceControlCharacters( file, '?' ) << ", the level and its file stay as they were" << std::endl;
		// True only when the very first load fails. The reset then creates the undo queue that
		// later edits need, and with no loaded level it leaves the world's contents alone.
		if( myUndoQueue == nullptr )
			ResetToLoadedLevel();
		return false;
	}
	myLoadedLevel = level;
	myLevelFile = file;
	ResetToLoadedLevel();
	return true;
}

// Puts the level back to the state it was loaded in and begins a new undo history, so steps from
// before can no longer be undone.
void CLevelEditor::CLevelEditorImpl::ResetToLoadedLevel()
{
	SetEditing( true );
	if( myLoadedLevel.Get() )
		myPhysicsTask->LoadLevelXml( myLoadedLevel.Get() );
	myPhysicsTask->OnLevelFileLoaded();

	// The task gets the new queue before the old one is deleted, so it never points at freed
	// memory.
	CUndoQueue* old = myUndoQueue;
	myUndoQueue = new CUndoQueue;
	myPhysicsTask->SetUndoQueue( myUndoQueue );
	delete old;
	// Comes after the new queue is attached, so that the loaded level's state goes there and not
	// to the old queue.
	myPhysicsTask->UpdateUndoState();

	ReapplyDrawColor();
}

// Writes into the task's own metadata, so it must run before the level is saved. The values stay
// there even if the saving then fails.
void CLevelEditor::CLevelEditorImpl::UpdateMetaData()
{
	CLevelMetadata& metadata = myPhysicsTask->GetLevelMetadata();
	metadata.uid = GetUserId();
	metadata.author = CWebApiData::GetSingleton()->GetResult().id;
	metadata.fullVersion = true;
	metadata.dateCreated = SaveTimeText();
	metadata.gameVersion = GAME_VERSION;
}

bool CLevelEditor::CLevelEditorImpl::SaveLevel(const std::string& file)
{
	vorn::CLog::GetSingleton()->Debug() << "Update meta data" << std::endl;
	UpdateMetaData();
	vorn::CLog::GetSingleton()->Debug() << "Update meta data done" << std::endl;

	bool saved;
	// Every extension other than "xml" is written as a PNG level.
	if( LowerExtension( file ) == "xml" )
		saved = myPhysicsTask->SaveLevel( file );
	else
		saved = SaveLevelPng( myPhysicsTask, file );
	if( !saved )
		vorn::CLog::GetSingleton()->Error() << "CLevelEditor::SaveLevel - the level was not saved to " << file << std::endl;
	myLevelFile = file;
	return saved;
}

// Saves the level to a temporary PNG under a random name and opens the upload pop-up with its
// path. True means the pop-up was asked for, not that the upload went through. myLevelFile is left
// alone, so later saves are not sent to the temporary file.
bool CLevelEditor::CLevelEditorImpl::UploadLevel()
{
	UpdateMetaData();
	const std::string path = vorn::CFileSystemUtils::GetTempPath( RandomString( 8 ) + "zql.png" );
	if( path.empty() || !SaveLevelPng( myPhysicsTask, path ) )
	{
		vorn::CLog::GetSingleton()->Error() << "CLevelEditor::UploadLevel - the level could not be saved for the upload" << std::endl;
		return false;
	}
	CWebInterface::GetSingleton()->OpenUploadPopUp( path );
	return true;
}

// Steps back one snapshot. RefusesKey tells the player its reason itself, so that case just
// returns, while an empty history is told here. Redo works the same way in the other direction.
void CLevelEditor::CLevelEditorImpl::Undo()
{
	if( myUndoQueue == nullptr || RefusesKey( "nothing is undone", REFUSED_WHILE_CARRYING | REFUSED_DURING_TEST_RUN ) )
		return;
	if( myUndoQueue->GetUndoCount() == 0 )
	{
		TellRefusal( "nothing is undone", "LOL_NOTHING_TO_UNDO" );
		return;
	}
	// Cleared before the load, which replaces the objects the selection refers to.
	myMouseController->ClearSelection();
	const CUndoQueue::Snapshot snapshot = myUndoQueue->Undo();
	// An empty snapshot leaves the level as it is.
	if( snapshot.Get() )
		myPhysicsTask->LoadLevelXml( snapshot.Get() );
}

void CLevelEditor::CLevelEditorImpl::Redo()
{
	if( myUndoQueue == nullptr || RefusesKey( "nothing is redone", REFUSED_WHILE_CARRYING | REFUSED_DURING_TEST_RUN ) )
		return;
	if( myUndoQueue->GetRedoCount() == 0 )
	{
		TellRefusal( "nothing is redone", "LOL_NOTHING_TO_REDO" );
		return;
	}
	myMouseController->ClearSelection();
	const CUndoQueue::Snapshot snapshot = myUndoQueue->Redo();
	if( snapshot.Get() )
		myPhysicsTask->LoadLevelXml( snapshot.Get() );
}

//.............................................................................
// Frames and input

void CLevelEditor::CLevelEditorImpl::Update()
{
	// During a run the task is not updated from here but left to myTestPlay, which was given it in
	// SetEditing.
	if( myEditing || myTestPlay == nullptr )
		myPhysicsTask->Update( 0 );
	else
		myTestPlay->Update();
	if( myControls )
		myControls->Update();
	myCameraAnimator.Update();
}

// Moves the pointer of the active side only, then asks that same controller whether it is drawing.
// While it is, the controls hear nothing, so a stroke across a toolbar does not set off its hover.
void CLevelEditor::CLevelEditorImpl::OnMouseMove(const CFloatPoint& point)
{
	CMouseController* controller = myMouseController;
	if( myEditing || myTestPlay == nullptr )
		myMouseController->OnMouseMoveClamped( point );
	else
	{
		myTestPlay->MoveMouseTo( point );
		controller = myTestPlay->GetMouseController();
	}
	if( myControls && !controller->IsDrawing() )
		myControls->OnMouseMove( CIntPoint( TruncateToInt( point.x ), TruncateToInt( point.y ) ) );
}

CFloatPoint CLevelEditor::CLevelEditorImpl::DisplayToScreenInView(const CIntPoint& display) const
{
	if( !GameplayOptions().editorZoomCamera )
		return CCamera::GetSingleton()->DisplayToScreen( display );
	// Uses the camera the current mode ends up with, not the one still being animated, so a point
	// maps the same way during the zoom as after it.
	return TargetDisplayToScreen( myEditing ? myEditorCamera : myPlayableCamera, display );
}

void CLevelEditor::CLevelEditorImpl::OnMouseButtonDown(int button)
{
	// Noted before the split between run and editor, so AddAndPickUp knows the button's state
	// whichever side gets the press.
	if( button == CMouseController::BUTTON_LEFT )
		myLeftReleased = false;
	if( !myEditing && myTestPlay )
	{
		myTestPlay->OnMouseButtonDown( button );
		return;
	}
	const CFloatPoint& screen = myMouseController->GetMousePosition();
	const CIntPoint pointer( TruncateToInt( screen.x ), TruncateToInt( screen.y ) );
	// A press on the controls is kept from the mouse controller, so clicking a toolbar does not
	// also draw beneath it. The wheel steps below apply even there.
	if( myControls == nullptr || !myControls->IsPressOnControls( pointer ) )
		myMouseController->OnMouseButtonDown( button );

	if( button == CMouseController::BUTTON_WHEEL_UP )
	{
		myMouseController->SetDrawColor( myColors.NextColor() );
		// One notch both changes the colour and turns what is being dragged; a notch the other way
		// turns it back by the same amount.
		myMouseController->RotateDragged( 0.1f );
	}
	else if( button == CMouseController::BUTTON_WHEEL_DOWN )
	{
		myMouseController->SetDrawColor( myColors.PrevColor() );
		myMouseController->RotateDragged( -0.1f );
	}
}

// Unlike a press, a release is passed on without asking the controls, so a stroke begun on the
// level still ends when the pointer is over a toolbar.
void CLevelEditor::CLevelEditorImpl::OnMouseButtonUp(int button)
{
	if( button == CMouseController::BUTTON_LEFT )
		myLeftReleased = true;
	if( !myEditing && myTestPlay )
		myTestPlay->OnMouseButtonUp( button );
	// A wheel notch changed the colour from the editor's list when it came;
	// the controller would step its own list again on the release and show
	// a colour that is not the editor's current one.
	else if( button != CMouseController::BUTTON_WHEEL_UP && button != CMouseController::BUTTON_WHEEL_DOWN )
		myMouseController->OnMouseButtonUp( button );
}

// Handles three commands itself by exact text, brackets included. Any other line goes to the test
// play's script runner, and is dropped while editing because there is no test play then.
void CLevelEditor::CLevelEditorImpl::HandleCommand(const std::string& line)
{
	if( line == "Reset()" )
	{
		if( myEditing )
			TellRefusal( "no test run is started again", "LOL_NO_TEST_RUN" );
		else
			RestartTestPlay();
		return;
	}
	if( line == "NextDrawingColor()" )
	{
		myMouseController->SetDrawColor( myColors.NextColor() );
		return;
	}
	if( line == "PrevDrawingColor()" )
	{
		myMouseController->SetDrawColor( myColors.PrevColor() );
		return;
	}
	if( myTestPlay )
		myTestPlay->RunScript( line );
}

//.............................................................................
// Console commands at the pointer

bool CLevelEditor::CLevelEditorImpl::RefusesKey(const std::string& what, int states)
{
	// The object carried from the toolbars is one step with the level as it
	// was before it: a change now would go with it when it is let go over
	// the toolbars, or join its step.
	if( ( states & REFUSED_WHILE_CARRYING ) && myMouseController->IsAddingFromToolbars() )
	{
		TellRefusal( what + " while an object from the toolbars is carried", "LOL_LET_GO_FIRST" );
		return true;
	}
	if( ( states & REFUSED_DURING_TEST_RUN ) && !myEditing )
	{
		TellRefusal( what + " during a test run", "LOL_STOP_THE_TEST_RUN_FIRST" );
		return true;
	}
	return false;
}

void CLevelEditor::CLevelEditorImpl::TellRefusal(const std::string& what, const std::string& reasonKey)
{
	if( myControls )
		myControls->TellRefusal( what, reasonKey );
}

// Like the other methods here that add at the pointer, it is refused only while an object is
// carried. It therefore works during a test run too, but what it adds is gone when the run's
// snapshot is loaded back.
void CLevelEditor::CLevelEditorImpl::AddWallPinAtMouse()
{
	if( RefusesKey( "no wall pin is added", REFUSED_WHILE_CARRYING ) )
		return;
	const CFloatPoint& screen = GetPointerOnScreen();
	myPhysicsTask->AddWallPin( new CWallPin( CIntPoint( TruncateToInt( screen.x ), TruncateToInt( screen.y ) ), vorn::RandomInt( 2, 5 ) ) );
}

void CLevelEditor::CLevelEditorImpl::AddGamePinAtMouse()
{
	if( RefusesKey( "no player pin is added", REFUSED_WHILE_CARRYING ) )
		return;
	myPhysicsTask->AddUserPin( GetMouseWorldPosition(), LoadEditorSprite( GAME_PIN_SPRITE ), true );
}

void CLevelEditor::CLevelEditorImpl::AddCollectableAtMouse()
{
	if( RefusesKey( "no star is added", REFUSED_WHILE_CARRYING ) )
		return;
	myPhysicsTask->AddCollectable( GetMouseWorldPosition() );
}

void CLevelEditor::CLevelEditorImpl::AddBallAtMouse()
{
	if( RefusesKey( "no ball is added", REFUSED_WHILE_CARRYING ) )
		return;
	PutBallAtMouse();
}

// Keeps the level at one ball: adds it when there is none, otherwise moves the one found. It makes
// no check for a carried object, because AddBallOnDrag calls it in the middle of picking one up.
void CLevelEditor::CLevelEditorImpl::PutBallAtMouse()
{
	const CFloatPoint world = GetMouseWorldPosition();
	b2PhysBody* ball = myPhysicsTask->FindBody( BALL_NAME );
	if( ball == nullptr )
	{
		myPhysicsTask->AddBall( world );
		return;
	}
	// A second ball could never be played: a click on either does nothing
	// in the game.
	PlaceBody( ball, b2PhysVec2( world.x, world.y ), ball->GetRotation(), b2PhysVec2( 0, 0 ), 0 );
	// The bridge is updated by hand so that the picture follows the body at once.
	if( CQuilloGraphicsBridge* bridge = GetBridge( ball ) )
		bridge->Update( ball->GetCenterPosition(), ball->GetRotation(), b2PhysVec2( 0, 0 ) );
	myPhysicsTask->UpdateUndoState();
}

void CLevelEditor::CLevelEditorImpl::ImportObjectAtMouse(const std::string& objectFile)
{
	if( RefusesKey( "no object is added", REFUSED_WHILE_CARRYING ) )
		return;
	// What the player exported is read from the exports folder; another name
	// is one of the game's own object files.
	std::string file = ExportedObjectFile( objectFile );
	if( !vorn::userfolders::IsRegularFile( file ) )
	{
		file = vorn::CheckDataFileName( objectFile, "", "CLevelEditor::ImportObjectAtMouse" );
		if( file.empty() )
			return;
		file = vorn::CFileSystemUtils::GetAppDataFileIfExists( file );
	}
	myPhysicsTask->ImportObject( file, GetMouseWorldPosition() );
	myPhysicsTask->UpdateUndoState();
}

bool CLevelEditor::CLevelEditorImpl::ExportSelection(const std::string& file)
{
	// Export works on the editor's selection, which SetEditing clears when a run begins.
	if( !myEditing )
		return false;
	return myMouseController->ExportSelection( file );
}

void CLevelEditor::CLevelEditorImpl::SetDrawColor(const Color& color)
{
	myMouseController->SetDrawColor( color );
}

void CLevelEditor::CLevelEditorImpl::LoadBrush(const std::string& brushFile)
{
	myMouseController->LoadBrush( brushFile );
}

void CLevelEditor::CLevelEditorImpl::SetDrawingToBackground(bool on)
{
	// Ignored during a test run, as is ClearSelection, while the static flag, the brush and the
	// colour may be set in both modes.
	if( myEditing )
		myMouseController->SetDrawToBackground( on );
}

void CLevelEditor::CLevelEditorImpl::SetDrawingStatic(bool on)
{
	myMouseController->SetStatic( on );
}

void CLevelEditor::CLevelEditorImpl::ClearSelection()
{
	if( myEditing )
		myMouseController->ClearSelection();
}

void CLevelEditor::CLevelEditorImpl::ApplyToolbarTool()
{
	// Either the controls or their drawing toolbar may be absent; the current tool is then left as
	// it is.
	if( myControls && myControls->GetDrawingToolbar() )
		myControls->GetDrawingToolbar()->ApplyTool();
}

//-----------------------------------------------------------------------------

CLevelEditor::CLevelEditor(const std::string& levelFile) :
	myImpl( new CLevelEditorImpl( levelFile ) )
{
}

CLevelEditor::~CLevelEditor()
{
	delete myImpl;
}

std::string CLevelEditor::GetFileName() const { return myImpl->GetFileName(); }
bool CLevelEditor::IsEditing() const { return myImpl->IsEditing(); }
void CLevelEditor::Update() { myImpl->Update(); }
void CLevelEditor::OnMouseMove(const CFloatPoint& point) { myImpl->OnMouseMove( point ); }
CFloatPoint CLevelEditor::DisplayToScreenInView(const CIntPoint& display) const { return myImpl->DisplayToScreenInView( display ); }
void CLevelEditor::OnMouseButtonDown(int button) { myImpl->OnMouseButtonDown( button ); }
void CLevelEditor::OnMouseButtonUp(int button) { myImpl->OnMouseButtonUp( button ); }
void CLevelEditor::HandleCommand(const std::string& line) { myImpl->HandleCommand( line ); }
// One call serves both ways: it starts a test run while editing and ends it otherwise.
void CLevelEditor::ToggleSimulation() { myImpl->SetEditing( !myImpl->IsEditing() ); }
bool CLevelEditor::SaveLevel(const std::string& file) { return myImpl->SaveLevel( file ); }
bool CLevelEditor::LoadLevel(const std::string& file) { return myImpl->LoadLevel( file ); }
bool CLevelEditor::UploadLevel() { return myImpl->UploadLevel(); }
void CLevelEditor::Undo() { myImpl->Undo(); }
void CLevelEditor::Redo() { myImpl->Redo(); }
bool CLevelEditor::RefusesKey(const std::string& what, int states) { return myImpl->RefusesKey( what, states ); }
void CLevelEditor::TellRefusal(const std::string& what, const std::string& reasonKey) { myImpl->TellRefusal( what, reasonKey ); }
void CLevelEditor::AddWallPinAtMouse() { myImpl->AddWallPinAtMouse(); }
void CLevelEditor::AddGamePinAtMouse() { myImpl->AddGamePinAtMouse(); }
void CLevelEditor::AddCollectableAtMouse() { myImpl->AddCollectableAtMouse(); }
void CLevelEditor::AddBallAtMouse() { myImpl->AddBallAtMouse(); }
void CLevelEditor::ImportObjectAtMouse(const std::string& objectFile) { myImpl->ImportObjectAtMouse( objectFile ); }
bool CLevelEditor::ExportSelection(const std::string& file) { return myImpl->ExportSelection( file ); }
void CLevelEditor::SetDrawColor(const Color& color) { myImpl->SetDrawColor( color ); }
void CLevelEditor::LoadBrush(const std::string& brushFile) { myImpl->LoadBrush( brushFile ); }
void CLevelEditor::SetDrawingToBackground(bool on) { myImpl->SetDrawingToBackground( on ); }
void CLevelEditor::SetDrawingStatic(bool on) { myImpl->SetDrawingStatic( on ); }
void CLevelEditor::SetRopeMode(bool on) { myImpl->SetRopeMode( on ); }
void CLevelEditor::SetMovingTool(bool on) { myImpl->SetMovingTool( on ); }
// Reads the editor's own flag, whereas the method of this name in CLevelEditorImpl asks the mouse
// controller.
bool CLevelEditor::IsMovingTool() const { return myImpl->GetMovingToolFlag(); }
void CLevelEditor::ClearSelection() { myImpl->ClearSelection(); }
void CLevelEditor::ApplyToolbarTool() { myImpl->ApplyToolbarTool(); }
CEditorMouseController* CLevelEditor::GetEditorMouseController() const { return myImpl->GetEditorMouseController(); }
CPhysicsTask* CLevelEditor::GetPhysicsTask() const { return myImpl->GetPhysicsTask(); }

} // end of namespace quillo
