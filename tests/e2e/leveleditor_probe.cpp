// Task type "leveleditorprobe" for the end-to-end test of the level editor:
// built into a copy of the program, it stands in for the editor task that
// owns the editor. It opens the editor on the new level, gives it every
// pointer event (as screen points, through the camera) and one update a
// frame, and hands it the lines it does not know. Its lines (started under
// the name Editor):
//   Static(0|1)       drawn objects stand still in test play
//   SaveXml()         saves as "edited_level.xml" in the working folder
//   SavePng()         saves as "edited_level.png"
//   ReopenPng()       a new editor on "edited_level.png"
//   Report()          logs the bodies, stars, buttons, stop window and mode,
//                     each with the display point where it shows
#include <cstdio>
#include <memory>
#include <string>

#include "quillo_full/camera.h"
#include "quillo_full/cheapwidget.h"
#include "quillo_full/editorgui.h"
#include "quillo_full/editortoolbars.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/leveleditor.h"
#include "quillo_full/leveleditorimpl.h"
#include "quillo_full/leveleditorstopmenuwindow.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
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

void Note(const std::string& text)
{
	vorn::CLog::GetSingleton()->Print( "LevelEditorProbe - " + text + "\n" );
}

std::string Number(float value)
{
	char text[ 32 ];
	std::snprintf( text, sizeof( text ), "%.2f", value );
	return text;
}

// "x y" of the display point where a scene point shows, through the
// camera's exact view transform.
std::string Display(const CFloatPoint& screen)
{
	const float rect[ 4 ] = { screen.x, screen.y, 0.0f, 0.0f };
	const vorn::STransformedRect shown = CCamera::GetSingleton()->GetTransformer()->TransformRect( rect, 0.0f );
	return Number( shown.x ) + " " + Number( shown.y );
}

std::string ButtonCentre(const CCheapWidget* button)
{
	const vorn::CRect< int > rect = button->GetSprite()->GetRect();
	return Display( CFloatPoint( rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f ) );
}

class CTaskLevelEditorProbe : public vorn::CTask, public vorn::CMouseableImpl
{
public:
	~CTaskLevelEditorProbe() override { Stop(); }

	using vorn::CTask::Init;
	bool Init() override
	{
		vorn::Gfx::SetCamera( CCamera::GetSingleton()->GetTransformer() );
		myEditor.reset( new CLevelEditor( EMPTY_LEVEL_FILE ) );
		vorn::CMouse::GetSingleton()->AddGlobalMouseable( this );
		myConsole = vorn::CApplicationFactory::GetSingleton()->CreateConsole();
		myConsole->RegisterCommand( "Static", &myStatic );
		myConsole->RegisterCommand( "SaveXml", &mySaveXml );
		myConsole->RegisterCommand( "SavePng", &mySavePng );
		myConsole->RegisterCommand( "ReopenPng", &myReopenPng );
		myConsole->RegisterCommand( "Report", &myReport );
		Note( "editor ready" );
		return true;
	}

	void Update() override
	{
		if( myEditor )
			myEditor->Update();
	}

	void OnKill() override { Stop(); }

	bool HandleConsoleCommand(const std::string& line) override
	{
		const std::string name = line.substr( 0, line.find( '(' ) );
		if( myConsole && ( name == "Static" || name == "SaveXml" || name == "SavePng" || name == "ReopenPng" || name == "Report" ) )
			myConsole->Execute( line, false );
		else if( myEditor )
			myEditor->HandleCommand( line );
		return true;
	}

	void OnMouseMove(int x, int y) override
	{
		if( myEditor )
			myEditor->OnMouseMove( CCamera::GetSingleton()->DisplayToScreen( CIntPoint( x, y ) ) );
	}
	void OnMouseButtonDown(int button) override
	{
		if( myEditor )
			myEditor->OnMouseButtonDown( button );
	}
	void OnMouseButtonUp(int button) override
	{
		if( myEditor )
			myEditor->OnMouseButtonUp( button );
	}

private:
	void Stop()
	{
		if( vorn::CMouse::HasSingleton() )
			vorn::CMouse::GetSingleton()->RemoveGlobalMouseable( this );
		delete myConsole;
		myConsole = nullptr;
		myEditor.reset();
	}

	void Report()
	{
		CPhysicsTask* task = myEditor->GetPhysicsTask();
		for( b2PhysBody* body : task->GetBodies() )
		{
			const CQuilloGraphicsBridge* bridge = GetBridge( body );
			if( bridge == nullptr )
				continue;
			const b2PhysVec2 at = body->GetCenterPosition();
			const CFloatPoint screen = CCamera::GetSingleton()->WorldToScreenFloat( CFloatPoint( at.x, at.y ) );
			Note( "body \"" + bridge->GetName() + "\" at " + Number( at.x ) + " " + Number( at.y ) + " turned "
				+ Number( body->GetRotation() ) + " shows at " + Display( screen ) );
		}
		for( const CCollectable& star : task->GetImpl()->GetStars() )
			Note( "star at " + Number( star.position.x ) + " " + Number( star.position.y ) + " shows at "
				+ Display( CCamera::GetSingleton()->WorldToScreenFloat( star.position ) ) );

		CLevelEditor::CLevelEditorImpl* impl = myEditor->GetImpl();
		CEditorGui* gui = impl->GetControls();
		Note( "button ball shows at " + ButtonCentre( gui->GetBasicToolbar()->GetBallButton() ) );
		Note( "button star shows at " + ButtonCentre( gui->GetBasicToolbar()->GetStarButton() ) );
		Note( "button play shows at " + ButtonCentre( gui->GetPlayToolbar()->GetPlayButton() ) );
		Note( "advanced toolbar at " + std::to_string( gui->GetAdvancedToolbar()->GetBackground()->GetRect().y ) );
		const vorn::CRect< int > stop = gui->GetStopWindow()->GetRect();
		Note( "stop window at " + std::to_string( stop.x ) + " " + std::to_string( stop.y ) );
		Note( std::string( "editing " ) + ( myEditor->IsEditing() ? "1" : "0" ) + " camera " + ( impl->GetCameraAnimator().IsIdle() ? "still" : "moving" )
			+ " scale " + Number( CCamera::GetSingleton()->GetScale() ) );
		Note( std::string( "level end " ) + ( task->IsLevelEnd() ? "1" : "0" ) );
		Note( "file " + myEditor->GetFileName() );
		Note( "report done" );
	}

	// A console command of one line of the probe's own.
	typedef vorn::test::CProbeCommand< CTaskLevelEditorProbe > CCommand;

	void OnStatic(const vorn::CConsoleArgs* args)
	{
		myEditor->SetDrawingStatic( args && args->Count() > 0 && args->GetString( 0 ) == "1" );
	}
	void OnSaveXml(const vorn::CConsoleArgs*)
	{
		Note( std::string( "saved xml " ) + ( myEditor->SaveLevel( "edited_level.xml" ) ? "1" : "0" ) );
	}
	void OnSavePng(const vorn::CConsoleArgs*)
	{
		Note( std::string( "saved png " ) + ( myEditor->SaveLevel( "edited_level.png" ) ? "1" : "0" ) );
	}
	void OnReopenPng(const vorn::CConsoleArgs*)
	{
		myEditor.reset();
		myEditor.reset( new CLevelEditor( "edited_level.png" ) );
		Note( "reopened" );
	}
	void OnReport(const vorn::CConsoleArgs*) { Report(); }

	std::unique_ptr< CLevelEditor > myEditor;
	vorn::CConsole* myConsole = nullptr;
	CCommand myStatic{ this, &CTaskLevelEditorProbe::OnStatic };
	CCommand mySaveXml{ this, &CTaskLevelEditorProbe::OnSaveXml };
	CCommand mySavePng{ this, &CTaskLevelEditorProbe::OnSavePng };
	CCommand myReopenPng{ this, &CTaskLevelEditorProbe::OnReopenPng };
	CCommand myReport{ this, &CTaskLevelEditorProbe::OnReport };
};

vorn::CTaskRegistration< CTaskLevelEditorProbe > ourRegistration( "leveleditorprobe" );

} // namespace
} // namespace quillo
