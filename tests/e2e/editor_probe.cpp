// Task type "editorprobe" for the end-to-end test of the level editor's
// pointer: built into a copy of the program, it stands in for the editor
// core that will own the editing: a physics task in editor mode with the
// undo history attached, the editor's mouse controller fed with every
// pointer event, the wheel turning what is dragged, and the camera zoomed
// out as the editor shows a level. Its lines (started under the name Editor):
//   LoadLevel(file)             loads the level for editing
//   MovingTool(0|1), Shift(0|1), Background(0|1)
//                               the editor's switches
//   Report()                    logs the bodies, stars, selection and
//                               background drawings, with display points
//                               (stamps left by an eraser collapse onto the
//                               one before: fewer places than stamps)
// and it logs each undo snapshot.
#include <cstdio>
#include <string>

#include "quillo_full/backgroundhandler.h"
#include "quillo_full/camera.h"
#include "quillo_full/editormousecontroller.h"
#include "quillo_full/editorselection.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/strokedrawer.h"
#include "quillo_full/undoqueue.h"
#include "tests/e2e/probecommand.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/mouseable.h"
#include "vorn/log.h"
#include "vorn/mouse.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/tasks/task.h"
#include "vorn/tasks/taskfactory.h"

namespace quillo {
namespace {

// The editor shows a level zoomed out, with room around it: the bottom of
// the window lies below the bottom of the level's screen.
const float EDITOR_ZOOM = 0.85f;

void Note(const std::string& text)
{
	vorn::CLog::GetSingleton()->Print( "EditorProbe - " + text + "\n" );
}

std::string Number(float value)
{
	char text[ 32 ];
	std::snprintf( text, sizeof( text ), "%.2f", value );
	return text;
}

// "x y" of the display point where a screen point shows.
std::string Display(const CFloatPoint& screen)
{
	const CFloatPoint display = CCamera::GetSingleton()->ScreenToDisplay( screen );
	return Number( display.x ) + " " + Number( display.y );
}

class CTaskEditorProbe : public vorn::CTask, public vorn::CMouseableImpl
{
public:
	~CTaskEditorProbe() override { Stop(); }

	using vorn::CTask::Init;
	bool Init() override
	{
		vorn::Gfx::SetCamera( CCamera::GetSingleton()->GetTransformer() );
		CCamera::GetSingleton()->SetScale( EDITOR_ZOOM );
		myTask = new CPhysicsTask;
		myTask->SetEditorMode( true );
		myTask->SetPrepareOnLoad( false );
		InstallEditorSelectionMaker( myTask );
		myController = new CEditorMouseController;
		myController->SetPhysicsTask( myTask );
		vorn::CMouse::GetSingleton()->AddGlobalMouseable( this );
		myConsole = vorn::CApplicationFactory::GetSingleton()->CreateConsole();
		myConsole->RegisterCommand( "LoadLevel", &myLoadLevel );
		myConsole->RegisterCommand( "MovingTool", &myMovingTool );
		myConsole->RegisterCommand( "Shift", &myShift );
		myConsole->RegisterCommand( "Background", &myBackground );
		myConsole->RegisterCommand( "Report", &myReport );
		return true;
	}

	// Editing: the world stands still; the sprites follow their bodies.
	void Update() override
	{
		if( myTask )
			myTask->Update( 0 );
		if( myHistory && myHistory->GetUndoCount() != myLastUndoCount )
		{
			myLastUndoCount = myHistory->GetUndoCount();
			Note( "undo snapshots " + std::to_string( myLastUndoCount ) );
		}
	}

	void OnKill() override { Stop(); }

	bool HandleConsoleCommand(const std::string& line) override
	{
		if( myConsole )
			myConsole->Execute( line, false );
		return true;
	}

	void OnMouseMove(int x, int y) override
	{
		if( myController )
			myController->OnMouseMoveClamped( CCamera::GetSingleton()->DisplayToScreen( CIntPoint( x, y ) ) );
	}
	void OnMouseButtonDown(int button) override
	{
		if( myController == nullptr )
			return;
		// The wheel turns what is dragged; the controller changes the
		// colour on its release.
		if( button == CMouseController::BUTTON_WHEEL_UP || button == CMouseController::BUTTON_WHEEL_DOWN )
		{
			if( myController->IsDraggingObject() || myController->IsDraggingSelection() )
			{
				myController->RotateDragged( button == CMouseController::BUTTON_WHEEL_UP ? 0.1f : -0.1f );
				Note( "turned by the wheel" );
			}
			return;
		}
		myController->OnMouseButtonDown( button );
	}
	void OnMouseButtonUp(int button) override
	{
		if( myController )
			myController->OnMouseButtonUp( button );
	}

private:
	void Stop()
	{
		if( vorn::CMouse::HasSingleton() )
			vorn::CMouse::GetSingleton()->RemoveGlobalMouseable( this );
		delete myConsole;
		myConsole = nullptr;
		delete myController;
		myController = nullptr;
		if( myTask )
			myTask->SetUndoQueue( nullptr );
		delete myTask;
		myTask = nullptr;
		delete myHistory;
		myHistory = nullptr;
		SetGlobalEditorMode( false );
	}

	void Load(const std::string& file)
	{
		myController->ClearSelection();
		myTask->SetUndoQueue( nullptr );
		delete myHistory;
		myTask->LoadLevel( file );
		// The drawing colours of the game.
		myController->LoadColorScheme( "data/gfx/game_colors.xml" );
		myController->SetColorSchemeLoaded( true );
		myController->RandomDrawingColor();
		// The loaded level is the first state of the history.
		myHistory = new CUndoQueue;
		myTask->SetUndoQueue( myHistory );
		myTask->UpdateUndoState();
		myLastUndoCount = 0;
		Note( "level loaded" );
	}

	void Report()
	{
		for( b2PhysBody* body : myTask->GetBodies() )
		{
			const CQuilloGraphicsBridge* bridge = GetBridge( body );
			if( bridge == nullptr )
				continue;
			const b2PhysVec2 at = body->GetCenterPosition();
			const CFloatPoint screen = DraggableWorldToScreen( CFloatPoint( at.x, at.y ) );
			Note( "body \"" + bridge->GetName() + "\" at " + Number( at.x ) + " " + Number( at.y ) + " turned "
				+ Number( body->GetRotation() ) + " shows at " + Display( screen ) + " decorations "
				+ std::to_string( bridge->GetDrawing() ? 1 : 0 ) );
		}
		for( const CCollectable& star : myTask->GetImpl()->GetStars() )
			Note( "star at " + Number( star.position.x ) + " " + Number( star.position.y ) + " shows at "
				+ Display( DraggableWorldToScreen( star.position ) ) );
		if( const CEditorSelection* selection = myController->GetSelection() )
			Note( "selection of " + std::to_string( selection->GetMembers().size() ) + " centre at " + Display( selection->GetCentrePoint() )
				+ " handle at " + Display( selection->GetRotatePoint() ) + " handle sprite " + ( selection->GetRotationSprite().IsValid() ? "1" : "0" ) );
		else
			Note( "no selection" );
		const CQuilloDrawingDataCollection* drawings = myTask->GetBackgroundHandler()->GetDrawings();
		if( drawings )
		{
			for( const CQuilloDrawingData* drawing : drawings->GetDrawings() )
			{
				std::size_t places = 0;
				const PointList& dense = drawing->GetDensePoints();
				for( std::size_t i = 0; i < dense.size(); ++i )
					places += i == 0 || dense[ i ].x != dense[ i - 1 ].x || dense[ i ].y != dense[ i - 1 ].y;
				const Color& color = drawing->GetColor();
				Note( "background drawing of " + std::to_string( drawing->GetPoints().size() ) + " points, " + std::to_string( dense.size() )
					+ " stamps at " + std::to_string( places ) + " places, colour " + std::to_string( color.r ) + " " + std::to_string( color.g )
					+ " " + std::to_string( color.b ) );
			}
		}
		Note( "report done" );
	}

	// A console command of one line of the probe's own.
	typedef vorn::test::CProbeCommand< CTaskEditorProbe > CCommand;

	static bool Flag(const vorn::CConsoleArgs* args)
	{
		return args && args->Count() > 0 && ( args->GetString( 0 ) == "1" || args->GetNumber( 0 ) != 0 );
	}
	void OnLoadLevel(const vorn::CConsoleArgs* args)
	{
		if( args && args->Count() > 0 )
			Load( args->GetString( 0 ) );
	}
	void OnMovingTool(const vorn::CConsoleArgs* args) { myController->SetMovingTool( Flag( args ) ); }
	void OnShift(const vorn::CConsoleArgs* args) { myController->SetMovingShiftDown( Flag( args ) ); }
	void OnBackground(const vorn::CConsoleArgs* args) { myController->SetDrawToBackground( Flag( args ) ); }
	void OnReport(const vorn::CConsoleArgs*) { Report(); }

	CPhysicsTask* myTask = nullptr;
	CEditorMouseController* myController = nullptr;
	CUndoQueue* myHistory = nullptr;
	int myLastUndoCount = 0;
	vorn::CConsole* myConsole = nullptr;
	CCommand myLoadLevel{ this, &CTaskEditorProbe::OnLoadLevel };
	CCommand myMovingTool{ this, &CTaskEditorProbe::OnMovingTool };
	CCommand myShift{ this, &CTaskEditorProbe::OnShift };
	CCommand myBackground{ this, &CTaskEditorProbe::OnBackground };
	CCommand myReport{ this, &CTaskEditorProbe::OnReport };
};

vorn::CTaskRegistration< CTaskEditorProbe > ourRegistration( "editorprobe" );

} // namespace
} // namespace quillo
