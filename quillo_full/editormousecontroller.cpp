#include "quillo_full/editormousecontroller.h"

#include <cmath>

#include "quillo_full/backgroundhandler.h"
#include "quillo_full/draggable.h"
#include "quillo_full/editorselection.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelobjectplaces.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/strokedrawer.h"
#include "quillo_full/undoqueue.h"
#include "quillo_full/wallpin.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/string/stringutils.h"

namespace quillo {

const char* const DRAG_EXPORT_FILE = "data/editor/drag_rocket.xml";

namespace {

const char* const EXPORTS_FOLDER = "/exports/";

// Below the bottom edge of the 768-pixel screen: a drop there deletes.
const float DROP_DELETE_Y = 770.0f;
// The sprite of the wall pins that pin-sized strokes make on bodies.
const int EDITOR_WALL_PIN_SPRITE = 2;

// Taken once, at first use, from the debug options.
bool DragExport()
{
	static const bool dragExport = DebugOptions().runningDebug;
	return dragExport;
}

CMouseCursor* Cursor()
{
	return CMouseCursor::GetSingleton();
}

} // end of anonymous namespace

CEditorMouseController::CEditorMouseController() :
	myDrawToBackground( false ),
	myBackgroundStroke( false ),
	myErasing( false ),
	myRedrawBackground( false ),
	myMovingTool( false ),
	myMovingShiftDown( false ),
	myDraggingObject( false ),
	myDraggingSelection( false ),
	myRotatingSelection( false ),
	myDraggedObject( nullptr ),
	myDragStart( 0, 0 ),
	myDragFrom( 0, 0 ),
	mySelection( nullptr )
{
	SetRemoveable( false );
}

CEditorMouseController::~CEditorMouseController()
{
	delete mySelection;
	// A handle is deleted as the physics task would delete it, which may be
	// gone already.
	delete myDraggedObject;
	myStrokePainter.ClearTargets();
	ReleaseEraseDrawings();
}

CFloatPoint CEditorMouseController::IntegerMousePoint() const
{
	const CFloatPoint& at = GetMousePosition();
	return CFloatPoint( static_cast< float >( static_cast< int >( at.x ) ), static_cast< float >( static_cast< int >( at.y ) ) );
}

CFloatPoint CEditorMouseController::ToWorld(const CFloatPoint& screen)
{
	return DraggableScreenToWorld( screen );
}

void CEditorMouseController::HoldFrom(IDraggableInterface* held)
{
	myDragStart = held->GetScreenPosition();
	myDragFrom = GetMousePosition();
}

CFloatPoint CEditorMouseController::DragTarget(const CFloatPoint& pointer) const
{
	// The way the pointer went since the press is added to where the
	// object was, rather than the pointer to its offset: back at its start
	// the pointer puts the object back exactly where it was.
	return myDragStart + ( pointer - myDragFrom );
}

void CEditorMouseController::DeleteDraggable(IDraggableInterface* draggable)
{
	if( draggable == nullptr )
		return;
	if( GetPhysicsTask() )
		GetPhysicsTask()->DeleteDraggable( draggable );
	else
		delete draggable;
}

bool CEditorMouseController::IsDrawing() const
{
	return CMouseController::IsDrawing() || myDraggingObject || myDraggingSelection;
}

void CEditorMouseController::DropGesture()
{
	const bool adding = IsAddingFromToolbars();
	if( myDraggingObject && myDraggedObject )
		myDraggedObject->EndDrag();
	myDraggingObject = false;
	DeleteDraggable( myDraggedObject );
	myDraggedObject = nullptr;
	if( myDraggingSelection && mySelection )
		mySelection->EndDrag();
	myDraggingSelection = false;
	myRotatingSelection = false;
	if( myErasing )
	{
		myErasing = false;
		FinishErase();
	}
	myBackgroundStroke = false;
	CMouseController::DropGesture();
	if( adding )
		EndToolbarAdd( KeepsAddAtPointer() );
	ClearSelection();
}

bool CEditorMouseController::IsEditorMode() const
{
	return GetPhysicsTask() && GetPhysicsTask()->IsEditorMode();
}

//.............................................................................

void CEditorMouseController::OnMouseButtonDown(int button)
{
	if( button == BUTTON_LEFT )
		PressLeft();
	else if( button == BUTTON_RIGHT )
		PressRight();
	else
		CMouseController::OnMouseButtonDown( button );
}

void CEditorMouseController::PressLeft()
{
	ResetMoveCount();
	CPhysicsTask* task = GetPhysicsTask();
	if( task == nullptr )
	{
		CMouseController::OnMouseButtonDown( BUTTON_LEFT );
		return;
	}
	const CFloatPoint pointer = IntegerMousePoint();
	const bool group = myMovingTool || mySelection != nullptr;
	IDraggableInterface* grabbed = task->GetDraggableAt( ToWorld( pointer ), group );

	if( mySelection && !myRotatingSelection && mySelection->IsOnRotationHandle( pointer ) )
	{
		myRotatingSelection = true;
		DeleteDraggable( grabbed );
		return;
	}
	if( mySelection && mySelection->Contains( grabbed ) )
	{
		DeleteDraggable( grabbed );
		StartSelectionDrag();
		return;
	}
	if( myMovingTool )
	{
		PressWithMovingTool( grabbed ? std::vector< IDraggableInterface* >{ grabbed } : std::vector< IDraggableInterface* >() );
		return;
	}
	if( !IsRopeMode() && grabbed )
	{
		Grab( grabbed );
		return;
	}
	if( myDrawToBackground )
		myBackgroundStroke = true;
	CMouseController::OnMouseButtonDown( BUTTON_LEFT );
	DeleteDraggable( grabbed );
}

void CEditorMouseController::Grab(IDraggableInterface* grabbed)
{
	myDraggingObject = true;
	myDraggedObject = grabbed;
	HoldFrom( grabbed );
	if( DragExport() && GetPhysicsTask() )
		GetPhysicsTask()->ExportObject( grabbed, vorn::CFileSystemUtils::GetAppDataPath( DRAG_EXPORT_FILE ) );
}

void CEditorMouseController::PressWithMovingTool(const std::vector< IDraggableInterface* >& grabbed)
{
	if( mySelection && !myMovingShiftDown )
	{
		mySelection->ReleaseDraggable( true );
		if( grabbed.empty() )
		{
			myDraggingSelection = false;
			ClearSelection();
			return;
		}
	}
	else if( grabbed.empty() )
	{
		myDraggingSelection = false;
		if( !myMovingShiftDown )
			ClearSelection();
		return;
	}
	else if( mySelection == nullptr )
	{
		mySelection = new CEditorSelection;
		mySelection->SetPhysicsTask( GetPhysicsTask() );
	}
	for( IDraggableInterface* draggable : grabbed )
		mySelection->AddDraggable( draggable );
	StartSelectionDrag();
}

void CEditorMouseController::StartSelectionDrag()
{
	myDraggingSelection = true;
	HoldFrom( mySelection );
}

void CEditorMouseController::PressRight()
{
	if( myDrawToBackground )
	{
		myErasing = true;
		PrepareBackgroundErase();
		return;
	}
	if( myDraggingObject || myDraggingSelection )
		return;
	ClearSelection();
	CPhysicsTask* task = GetPhysicsTask();
	if( task )
	{
		const CFloatPoint pointer = IntegerMousePoint();
		const CIntPoint pixel( static_cast< int >( pointer.x ), static_cast< int >( pointer.y ) );
		// Records an undo snapshot when something went.
		task->RemoveObjectAt( CCamera::GetSingleton()->ScreenToWorldUnrotated( pixel ) );
	}
}

void CEditorMouseController::OnMouseMove(const CFloatPoint& point)
{
	if( mySelection )
	{
		if( myRotatingSelection )
			mySelection->DragRotationHandle( point );
		else
			mySelection->UpdateRotationHandleHover( point );
	}
	if( myDraggingSelection && mySelection )
	{
		mySelection->DragTo( DragTarget( point ) );
		CMouseController::OnMouseMove( point );
	}
	else if( myDraggingObject && myDraggedObject )
	{
		myDraggedObject->DragTo( DragTarget( point ) );
		CMouseController::OnMouseMove( point );
	}
	else if( myErasing && !myBackgroundStroke )
		myStrokePainter.AddPoint( point );
	else
		CMouseController::OnMouseMove( point );
}

void CEditorMouseController::OnMouseButtonUp(int button)
{
	bool released = false;
	if( myRotatingSelection && mySelection && button == BUTTON_LEFT )
	{
		myRotatingSelection = false;
		released = true;
	}
	else if( myDraggingSelection && mySelection && button == BUTTON_LEFT )
	{
		mySelection->EndDrag();
		myDraggingSelection = false;
		released = true;
	}
	else if( myDraggingObject && button == BUTTON_LEFT )
	{
		if( myDraggedObject )
			myDraggedObject->EndDrag();
		myDraggingObject = false;
		DeleteDraggable( myDraggedObject );
		myDraggedObject = nullptr;
		CPhysicsTask* task = GetPhysicsTask();
		// An object added from the toolbars goes with the rest of its add.
		if( task && !IsAddingFromToolbars() && GetMousePosition().y > DROP_DELETE_Y )
			task->RemoveObjectAt( ToWorld( IntegerMousePoint() ) );
		released = true;
	}
	if( released )
	{
		RecordDragEnd();
		return;
	}

	if( myBackgroundStroke && button == BUTTON_LEFT )
		EndBackgroundStroke();
	else if( myErasing && button == BUTTON_RIGHT )
	{
		myErasing = false;
		FinishErase();
	}
	else
		CMouseController::OnMouseButtonUp( button );
}

void CEditorMouseController::RecordDragEnd()
{
	if( IsAddingFromToolbars() )
		EndToolbarAdd( KeepsAddAtPointer() );
	// However short the drag, what it changed is a step of its own, or a
	// later undo would take it back together with the step before; the
	// history leaves out a drag that changed nothing. A press and release
	// without a move changes nothing.
	else if( GetMoveCount() > 0 && GetPhysicsTask() )
		GetPhysicsTask()->UpdateUndoState();
}

//.............................................................................

void CEditorMouseController::AddAndPickUp(const std::function< void() >& add)
{
	CPhysicsTask* task = GetPhysicsTask();
	if( task == nullptr || IsAddingFromToolbars() )
		return;
	// The add's own snapshot would be a step of the history with the object
	// at the button: the step waits for the drop. The level before is kept
	// to take the add back.
	myLevelBeforeAdd = vorn::CSmartPtr< vorn::CXmlNode >( task->GetLevelXml() );
	if( !myLevelBeforeAdd.IsValid() )
		return;
	if( CUndoQueue* queue = task->GetUndoQueue() )
		queue->OpenStep();
	// What the add put in or moved is taken up whole: the handle of
	// whatever lies topmost at the pointer would carry a pin off the ball
	// it pins, or a rocket's arrow off its body.
	const CLevelObjectPlaces before = task->GetObjectPlaces();
	add();
	PickUp( task->GetDraggablesPlacedSince( before ) );
	if( !myDraggingObject && !myDraggingSelection )
		EndToolbarAdd( false );
}

void CEditorMouseController::PickUp(const std::vector< IDraggableInterface* >& added)
{
	ResetMoveCount();
	if( added.empty() )
		return;
	if( myMovingTool )
	{
		PressWithMovingTool( added );
		return;
	}
	if( added.size() == 1 )
	{
		Grab( added.front() );
		return;
	}
	CEditorSelection* whole = new CEditorSelection( false );
	whole->SetPhysicsTask( GetPhysicsTask() );
	for( IDraggableInterface* part : added )
		whole->AddDraggable( part );
	Grab( whole );
}

bool CEditorMouseController::KeepsAddAtPointer() const
{
	const CFloatPoint pointer = IntegerMousePoint();
	if( pointer.y > DROP_DELETE_Y )
		return false;
	return !myIsOverToolbars || !myIsOverToolbars( CIntPoint( static_cast< int >( pointer.x ), static_cast< int >( pointer.y ) ) );
}

void CEditorMouseController::EndToolbarAdd(bool keep)
{
	const vorn::CSmartPtr< vorn::CXmlNode > before = myLevelBeforeAdd;
	myLevelBeforeAdd = vorn::CSmartPtr< vorn::CXmlNode >();
	CPhysicsTask* task = GetPhysicsTask();
	if( task == nullptr || !before.IsValid() )
		return;
	CUndoQueue* queue = task->GetUndoQueue();
	if( keep )
	{
		task->UpdateUndoState();
		if( queue )
			queue->CommitStep();
		return;
	}
	if( queue )
		queue->CancelStep();
	// The selection may hold the added object: it goes before the level is
	// read again.
	ClearSelection();
	task->LoadLevelXml( before.Get() );
}

//.............................................................................

void CEditorMouseController::EndBackgroundStroke()
{
	SetDrawing( false );
	myBackgroundStroke = false;
	CMousePath& path = GetMousePathToEdit();
	const std::vector< CFloatPoint > points = path.GetPoints();
	path.Clear();
	if( points.empty() )
		return;

	vorn::CSmartPtr< vorn::CSprite > sprite = GetStrokeDrawer()->TakeStrokeSprite();
	CQuilloDrawingData* drawing = new CQuilloDrawingData( points, GetStrokeDrawer()->GetColor(), Vec2i( 0, 0 ) );
	CPhysicsTask* task = GetPhysicsTask();
	if( task == nullptr )
	{
		delete drawing;
		return;
	}

	const CIntPoint start( static_cast< int >( points.front().x ), static_cast< int >( points.front().y ) );
	b2PhysBody* body = task->GetBodyAt( CCamera::GetSingleton()->ScreenToWorldUnrotated( start ) );
	CQuilloGraphicsBridge* bridge = body ? GetBridge( body ) : nullptr;
	if( bridge )
	{
		// The decoration moves with the body from now on.
		const float angle = bridge->GetLastAngle();
		bridge->AddDrawing( drawing );
		if( sprite.IsValid() )
			bridge->AddSprite( sprite, angle );
		task->UpdateUndoState();
		return;
	}
	CBackgroundHandler* background = task->GetBackgroundHandler();
	if( background )
	{
		drawing->GetBrush() = GetStrokeDrawer()->GetBrush();
		drawing->SetBrushFile( GetStrokeDrawer()->GetBrushFile() );
		background->AddBackgroundDrawing( drawing, sprite );
		task->UpdateUndoState();
		return;
	}
	delete drawing;
}

void CEditorMouseController::PrepareBackgroundErase()
{
	std::vector< vorn::CSmartPtr< vorn::CSprite > >& targets = myStrokePainter.GetTargets();
	targets.clear();
	ReleaseEraseDrawings();
	myEraseDrawings.reset( new CQuilloDrawingDataCollection );
	// Members are put in directly: adding through the collection would
	// check, clone or delete drawings that others own.
	std::vector< CQuilloDrawingData* >& drawings = myEraseDrawings->GetDrawings();

	CPhysicsTask* task = GetPhysicsTask();
	if( task == nullptr )
		return;
	CBackgroundHandler* background = task->GetBackgroundHandler();
	if( background && background->GetDrawings() )
	{
		for( const vorn::CSmartPtr< vorn::CSprite >& sprite : background->GetExtraSprites() )
			targets.push_back( sprite );
		// The eraser cuts pixels wherever it goes: a picture that also shows
		// art kept from erasing (the level's own hills) is drawn anew from
		// what is left once the stroke ends, so that the screen shows what
		// the level holds.
		if( background->GetDrawnBackgroundSprite() )
		{
			if( background->IsDrawnBackgroundErasable() )
				targets.push_back( vorn::CSmartPtr< vorn::CSprite >( background->GetDrawnBackgroundSprite() ) );
			else
				myRedrawBackground = background->HoldsErasableInDrawnBackground();
		}
		for( CQuilloDrawingData* drawing : background->GetDrawings()->GetDrawings() )
			drawings.push_back( drawing );
	}

	for( b2PhysBody* body : task->GetBodies() )
	{
		CQuilloGraphicsBridge* bridge = GetBridge( body );
		CQuilloDrawingData* placed = bridge ? bridge->GetDrawingWithPlacement() : nullptr;
		// A body's pictures are drawn once, when it is made: one that holds
		// art kept from erasing is left whole, pictures and drawings, as
		// cutting its pixels would show a gap that is not in the level.
		if( placed == nullptr || !IsWhollyErasable( placed ) )
			continue;
		for( const vorn::CSmartPtr< vorn::CSprite >& sprite : bridge->GetSprites() )
			targets.push_back( sprite );
		const CDrawingPlacement* placement = placed->GetPlacement();
		if( placement == nullptr )
			continue;
		if( placed->GetType() == DRAWING_TYPE_COLLECTION )
		{
			for( CQuilloDrawingData* member : static_cast< CQuilloDrawingDataCollection* >( placed )->GetDrawings() )
			{
				member->SetPlacement( *placement );
				drawings.push_back( member );
			}
		}
		else
			drawings.push_back( placed );
	}
	myStrokePainter.SetTargetDrawing( myEraseDrawings.get() );
}

void CEditorMouseController::FinishErase()
{
	myStrokePainter.Finish();
	myStrokePainter.ClearTargets();
	ReleaseEraseDrawings();
	CPhysicsTask* task = GetPhysicsTask();
	if( myRedrawBackground )
	{
		myRedrawBackground = false;
		if( CBackgroundHandler* background = task ? task->GetBackgroundHandler() : nullptr )
			background->RedrawDrawnBackground();
	}
	// What the stroke erased is a change of its own, which an undo takes
	// back alone.
	if( task )
		task->UpdateUndoState();
}

void CEditorMouseController::ReleaseEraseDrawings()
{
	if( myEraseDrawings )
		myEraseDrawings->GetDrawings().clear();
	myEraseDrawings.reset();
}

//.............................................................................

void CEditorMouseController::SetRopeMode(bool ropeMode)
{
	if( ropeMode == IsRopeMode() )
		return;
	CMouseController::SetRopeMode( ropeMode );
	if( ropeMode )
		Cursor()->PushCursor( CMouseCursor::CURSOR_ROPE );
	else
		Cursor()->PopCursor( CMouseCursor::CURSOR_ROPE );
}

void CEditorMouseController::SetMovingTool(bool on)
{
	if( on == myMovingTool )
		return;
	myMovingTool = on;
	if( !on )
	{
		if( myDraggingSelection && mySelection )
		{
			mySelection->EndDrag();
			myDraggingSelection = false;
			RecordDragEnd();
		}
		ClearSelection();
		Cursor()->PopCursor( CMouseCursor::CURSOR_MOVE_ARROW );
	}
	else
		Cursor()->PushCursor( CMouseCursor::CURSOR_MOVE_ARROW );
}

void CEditorMouseController::ClearSelection()
{
	if( mySelection == nullptr )
		return;
	// An object added from the toolbars into the selection: its add ends
	// with the selection's drag, which no release would end any more.
	if( myDraggingSelection && IsAddingFromToolbars() )
	{
		EndToolbarAdd( KeepsAddAtPointer() );
		if( mySelection == nullptr )
			return;
	}
	mySelection->ReleaseDraggable( true );
	delete mySelection;
	mySelection = nullptr;
	myDraggingSelection = false;
	myRotatingSelection = false;
}

bool CEditorMouseController::ExportSelection(const std::string& file)
{
	if( mySelection == nullptr || GetPhysicsTask() == nullptr )
		return false;
	const std::string checked = vorn::NormalizeDataFileName( file );
	if( checked.empty() )
	{
		vorn::CLog::GetSingleton()->Error() << "CEditorMouseController::ExportSelection() - not a file of the data folder: "
			<< vorn::ReplaceControlCharacters( file, '?' ) << std::endl;
		return false;
	}
	// Under the name itself the file would replace one that the game keeps
	// the player's data in, or stand in for one of the installation's, as the
	// game reads the player's copy of its data first.
	const std::string path = ExportedObjectFile( checked );
	if( path.empty() )
		return false;
	vorn::CFileSystemUtils::CreateDirectoryRecursive( vorn::CFileSystemUtils::GetDirectory( path ) );
	return GetPhysicsTask()->ExportObject( mySelection, path );
}

void CEditorMouseController::RotateDragged(float angle)
{
	const CFloatPoint centre = IntegerMousePoint();
	IDraggableInterface* turned = nullptr;
	if( myDraggingObject && myDraggedObject )
		turned = myDraggedObject;
	else if( myDraggingSelection && mySelection )
		turned = mySelection;
	if( turned == nullptr )
		return;
	turned->RotateAround( centre, angle );
	HoldFrom( turned );
	if( GetPhysicsTask() )
		GetPhysicsTask()->UpdateUndoState();
}

bool CEditorMouseController::AddGamePin(const CFloatPoint& world, const vorn::CSmartPtr< vorn::CSprite >& sprite)
{
	CPhysicsTask* task = GetPhysicsTask();
	if( task == nullptr )
		return true;
	if( task->GetBodyAt( world ) == nullptr )
		return true;
	// Records an undo snapshot.
	task->AddWallPin( new CWallPin( CCamera::GetSingleton()->WorldToScreen( world ), EDITOR_WALL_PIN_SPRITE ) );
	return true;
}

std::string ExportedObjectFile(const std::string& file)
{
	const std::string name = vorn::NormalizeDataFileName( file );
	const std::string user = vorn::CFileSystemUtils::GetUserFolder( vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA );
	if( name.empty() || user.empty() )
		return std::string();
	return user + EXPORTS_FOLDER + name;
}

} // end of namespace quillo
