// The editor task: its lines and commands, its settings applied after
// every line, the pause menu it opens and deletes, what it does with the
// menu's requests, and the two lines with which it leaves.
#include "quillo_full/leveleditortask.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/editormenu.h"
#include "quillo_full/editormousecontroller.h"
#include "quillo_full/editortoolbars.h"
#include "quillo_full/filedialogs.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/ingamefiledialogs.h"
#include "quillo_full/leveleditortaskimpl.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/locales.h"
#include "quillo_full/undoqueue.h"
#include "vorn/utils/xml/xmlnode.h"
#include "quillo_full/mainmenuwidget.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/userpin.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/wallpin.h"
#include "quillo_full/strokedrawer.h"
#include "quillo_full/updatelevelstask.h"
#include "tests/vorn/callkey.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/eventbridge.h"
#include "vorn/keyboard.h"
#include "vorn/mouse.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/gfx/pngcodec.h"
#include "tests/quillo_full/leveleditortestfixture.h"
#include "tests/quillo_full/scriptedfiledialogs.h"
#include "tests/quillo_full/utils/gamelines.h"
#include "tests/quillo_full/utils/shippedkeys.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/console.h"
#include "vorn/consoleargs.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/random/random.h"

namespace quillo {
namespace {

using vorn::physics::b2PhysBody;
typedef CLevelEditorTask::CLevelEditorTaskImpl CTaskImpl;

class LevelEditorTaskTest : public test::CLevelEditorTest
{
protected:
	void SetUp() override
	{
		test::CLevelEditorTest::SetUp();
		vorn::ui::CDesktopWidget::GetSingleton()->Resize( 1024, 768 );
		lines.reset( new test::CGameLines );
		std::filesystem::remove_all( GetMyLevelsFolder() );
	}

	void TearDown() override
	{
		task.reset();
		dialogs.reset();
		lines.reset();
		std::filesystem::remove_all( GetMyLevelsFolder() );
		test::CLevelEditorTest::TearDown();
	}

	void Start( const std::string& level = EMPTY_LEVEL_FILE )
	{
		vorn::CConsoleArgs args;
		args.AddString( level );
		args.AddNumber( 1 );
		task.reset( new CLevelEditorTask );
		ASSERT_TRUE( task->Init( &args ) );
	}

	CTaskImpl* TaskImpl() const { return task->GetImpl(); }
	CLevelEditor& Editor() const { return TaskImpl()->GetEditor(); }
	void Line( const std::string& line ) { EXPECT_TRUE( task->HandleConsoleCommand( line ) ); }
	std::string Answer( const std::string& line ) { return TaskImpl()->GetConsole()->Execute( line ); }

	// One frame of the task after the time.
	void TaskFrame( unsigned int ms = 20 )
	{
		Advance( ms );
		task->Update();
	}

	std::vector< b2PhysBody* > Balls()
	{
		std::vector< b2PhysBody* > balls;
		for( b2PhysBody* body : Editor().GetPhysicsTask()->GetBodies() )
		{
			const CQuilloGraphicsBridge* bridge = GetBridge( body );
			if( bridge && bridge->HasName( "da_ball" ) )
				balls.push_back( body );
		}
		return balls;
	}

	Color DrawingColor() { return Editor().GetEditorMouseController()->GetStrokeDrawer()->GetColor(); }

	// Where a screen point shows on the display: the camera, unturned, zooms
	// the screen about its centre and pans it by offset - centre.
	static CFloatPoint Shown( const CFloatPoint& screen )
	{
		const CCamera::CCameraTransformer* view = CCamera::GetSingleton()->GetTransformer();
		return CFloatPoint( view->GetZoom().x * ( screen.x - view->GetCentre().x ) + view->GetOffset().x,
			view->GetZoom().y * ( screen.y - view->GetCentre().y ) + view->GetOffset().y );
	}
	static CFloatPoint ShownWorld( float x, float y ) { return Shown( CCamera::GetSingleton()->WorldToScreenFloat( CFloatPoint( x, y ) ) ); }
	CFloatPoint BallShown()
	{
		const vorn::physics::b2PhysVec2 world = Balls().front()->GetCenterPosition();
		return ShownWorld( world.x, world.y );
	}

	void UseScriptedDialogs() { dialogs.reset( new test::CScriptedDialogsInstalled ); }

	std::unique_ptr< test::CGameLines > lines;
	std::unique_ptr< test::CScriptedDialogsInstalled > dialogs;
	std::unique_ptr< CLevelEditorTask > task;
};

TEST_F(LevelEditorTaskTest, StartedWithoutATextTheEditorHasNoFileName)
{
	vorn::CConsoleArgs number;
	number.AddNumber( 7 );
	task.reset( new CLevelEditorTask );
	EXPECT_TRUE( task->Init( &number ) );
	EXPECT_EQ( "", Editor().GetFileName() );
	EXPECT_TRUE( task->Init() );
	EXPECT_EQ( "", Editor().GetFileName() );
	Start();
	EXPECT_EQ( EMPTY_LEVEL_FILE, Editor().GetFileName() );
	EXPECT_TRUE( task->PauseOnFocusLoss() );
}

TEST_F(LevelEditorTaskTest, CommandsWithoutArgumentsAnswerTheirUsage)
{
	Start();
	const std::map< std::string, std::string > answers = {
		{ "SetDrawingColor", "Error: parameters required (r, g, b)" },
		{ "LoadBrushFromFile", "Error: LoadBrushFromFile( file ) - at least one parameter required." },
		{ "LoadBrushFromFile(7)", "Error: LoadBrushFromFile( file ) - at least one parameter required." },
		{ "ImportObject", "Error: ImportObject() - parameters required ( file )" },
		{ "ExportObject", "Error: ExportObject() - parameters required ( file )" },
		{ "SetMovingTool", "Error: SetMovingTool() - parameters required ( bool )" },
		{ "KeyPressedAt", "Error: KeyPressedAt() - parameters required ( x, y )" },
		{ "KeyPressedAt( 7 )", "Error: KeyPressedAt() - parameters required ( x, y )" },
		{ "KeyPressedAt( \"7\", 8 )", "Error: KeyPressedAt() - parameters required ( x, y )" },
		{ "KeyPressedAt( 7, 8 )", "" },
		{ "SetDrawingColor(1, 2, 3)", "" },
		{ "SetMovingTool(0)", "" },
		{ "DeleteSelection()", "" },
	};
	for( const auto& a : answers )
		EXPECT_EQ( a.second, Answer( a.first ) ) << a.first;
}

TEST_F(LevelEditorTaskTest, SetDrawingColorTakesTheLowBytesAndAlphaZero)
{
	Start();
	struct SCase
	{
		const char* line;
		Color expected;
	};
	const SCase cases[] = {
		{ "SetDrawingColor(255, 0, 0)", Color( 255, 0, 0, 0 ) },
		{ "SetDrawingColor(255)", Color( 255, 0, 0, 0 ) },
		{ "SetDrawingColor(10, 20, 30)", Color( 10, 20, 30, 0 ) },
		{ "SetDrawingColor(256, 257, -1)", Color( 0, 1, 255, 0 ) },
		{ "SetDrawingColor(\"red\", 5)", Color( 0, 5, 0, 0 ) },
	};
	for( const SCase& c : cases )
	{
		Line( c.line );
		const Color got = DrawingColor();
		EXPECT_EQ( c.expected.GetR(), got.GetR() ) << c.line;
		EXPECT_EQ( c.expected.GetG(), got.GetG() ) << c.line;
		EXPECT_EQ( c.expected.GetB(), got.GetB() ) << c.line;
		EXPECT_EQ( 0, got.GetA() ) << c.line;
	}
}

TEST_F(LevelEditorTaskTest, AStrokeInAColourOfTheLineShowsAlthoughItsAlphaIsZero)
{
	Start();
	Line( "SetDrawingColor(230, 20, 20)" );
	ASSERT_EQ( 0, DrawingColor().GetA() );
	Editor().OnMouseMove( CFloatPoint( 200, 300 ) );
	Editor().OnMouseButtonDown( CMouseController::BUTTON_LEFT );
	for( int x = 200; x <= 800; x += 10 )
		Editor().OnMouseMove( CFloatPoint( static_cast< float >( x ), 300.0f + static_cast< float >( ( x / 10 ) % 3 ) ) );
	Editor().OnMouseButtonUp( CMouseController::BUTTON_LEFT );
	ASSERT_TRUE( Editor().SaveLevel( Scratch( "red.png" ) ) );

	vorn::CPngImage picture;
	ASSERT_TRUE( vorn::ReadPngFile( Scratch( "red.png" ), picture ) );
	int red = 0;
	for( std::size_t at = 0; at + 3 < picture.rgba.size(); at += 4 )
	{
		const int r = picture.rgba[ at ], g = picture.rgba[ at + 1 ], b = picture.rgba[ at + 2 ], a = picture.rgba[ at + 3 ];
		if( a > 128 && r > 150 && g < 110 && b < 110 )
			++red;
	}
	EXPECT_GT( red, 20 ) << "the stroke is drawn at full strength";
}

TEST_F(LevelEditorTaskTest, RandomDrawingColorHitsAllElevenRows_TheDoubledColoursTwiceAsOften)
{
	Start();
	vorn::SeedRandomInt( 1234 );
	std::map< unsigned int, int > seen;
	const int draws = 11000;
	for( int i = 0; i < draws; ++i )
	{
		Line( "RandomDrawingColor()" );
		const Color c = DrawingColor();
		++seen[ ( c.GetR() << 16 ) | ( c.GetG() << 8 ) | c.GetB() ];
		ASSERT_EQ( 0, c.GetA() );
	}
	const std::vector< Color >& palette = RandomDrawingPalette();
	ASSERT_EQ( 11u, palette.size() );
	EXPECT_EQ( 9u, seen.size() ) << "eleven rows, two of them twice";
	for( size_t row = 0; row < palette.size(); ++row )
	{
		const Color c = palette[ row ];
		const int count = seen[ ( c.GetR() << 16 ) | ( c.GetG() << 8 ) | c.GetB() ];
		const bool doubled = row >= 6 && row <= 9;
		EXPECT_NEAR( doubled ? 2000 : 1000, count, doubled ? 300 : 200 ) << "row " << row;
	}
}

TEST_F(LevelEditorTaskTest, SettingsAreAppliedAfterEveryLine)
{
	Start();
	CEditorMouseController* controller = Editor().GetEditorMouseController();
	ASSERT_NE( nullptr, controller );
	EXPECT_FALSE( controller->IsMovingTool() );
	Line( "movingObjects = 1" );
	EXPECT_TRUE( controller->IsMovingTool() ) << "at once";
	Line( "movingObjects = 0" );
	EXPECT_FALSE( controller->IsMovingTool() );

	// The moving tool chosen on the toolbar stays when the setting goes off.
	Editor().GetImpl()->GetControls()->GetDrawingToolbar()->GetMoveButton()->mySignalClick.Emit( 0 );
	ASSERT_TRUE( Editor().IsMovingTool() );
	Line( "movingObjects = 0" );
	EXPECT_TRUE( controller->IsMovingTool() );
	Editor().GetImpl()->GetControls()->GetDrawingToolbar()->GetDrawButton()->mySignalClick.Emit( 0 );
	EXPECT_FALSE( controller->IsMovingTool() );

	Line( "draggingEverybody = 1" );
	EXPECT_TRUE( TaskImpl()->GetCommands().draggingEverybody );
	Line( "ToggleDrawingStatic()" );
	EXPECT_TRUE( TaskImpl()->GetCommands().drawingStatic );
	Line( "ToggleDrawingToBackground()" );
	EXPECT_TRUE( TaskImpl()->GetCommands().drawingToBackground );
	Line( "ToggleDrawingToBackground()" );
	EXPECT_FALSE( TaskImpl()->GetCommands().drawingToBackground );

	const bool wireframe = DebugOptions().physicsShowWireframeCollisions;
	Line( "TogglePhysicsCollisions()" );
	EXPECT_NE( wireframe, DebugOptions().physicsShowWireframeCollisions );
	Line( "TogglePhysicsCollisions()" );
	EXPECT_EQ( wireframe, DebugOptions().physicsShowWireframeCollisions );
}

TEST_F(LevelEditorTaskTest, ResetDuringTestPlayRestartsIt_WhileEditingItIsIgnored)
{
	Start();
	Editor().OnMouseMove( CFloatPoint( 300, 200 ) );
	Line( "AddTheBall()" );
	ASSERT_EQ( 1u, Balls().size() );
	const float startY = Balls().front()->GetCenterPosition().y;
	Line( "Reset()" );
	EXPECT_TRUE( Editor().IsEditing() );

	Line( "ToggleSimulation()" );
	ASSERT_FALSE( Editor().IsEditing() );
	for( int i = 0; i < 30; ++i )
		TaskFrame();
	ASSERT_GT( Balls().front()->GetCenterPosition().y, startY + 0.5f );
	Line( "Reset()" );
	EXPECT_FALSE( Editor().IsEditing() );
	EXPECT_FLOAT_EQ( startY, Balls().front()->GetCenterPosition().y );

	// Escape during test play returns to editing, without a menu.
	Line( "EscPressed()" );
	EXPECT_TRUE( Editor().IsEditing() );
	EXPECT_EQ( nullptr, TaskImpl()->GetMenu() );
}

TEST_F(LevelEditorTaskTest, EscapeOpensTheMenuAndStartsClosingIt_AThirdPressDoesNothing)
{
	Start();
	Line( "EscPressed()" );
	CEditorMenu* menu = TaskImpl()->GetMenu();
	ASSERT_NE( nullptr, menu );
	EXPECT_TRUE( TaskImpl()->IsMenuOpen() );
	EXPECT_FALSE( menu->IsClosing() );
	TaskFrame( 500 );
	Line( "EscPressed()" );
	EXPECT_TRUE( menu->IsClosing() );
	TaskFrame( 500 );
	Line( "EscPressed()" );
	EXPECT_EQ( menu, TaskImpl()->GetMenu() ) << "not made again";
	TaskFrame( 500 );
	Line( "EscPressed()" );
	EXPECT_EQ( menu, TaskImpl()->GetMenu() ) << "not made again";
	EXPECT_TRUE( menu->IsClosing() );

	// Deleted once more than 1500 ms passed since closing began.
	TaskFrame( 500 );
	ASSERT_NE( nullptr, TaskImpl()->GetMenu() );
	EXPECT_TRUE( TaskImpl()->IsMenuOpen() );
	TaskFrame( 1 );
	EXPECT_EQ( nullptr, TaskImpl()->GetMenu() );
	EXPECT_FALSE( TaskImpl()->IsMenuOpen() );
	Line( "EscPressed()" );
	EXPECT_NE( nullptr, TaskImpl()->GetMenu() );
}

// Upload Level opens its box (the offline box, without a service) over the
// menu, which stays open under it: closing the box leaves the player in the
// menu, and only the next Escape closes the menu.
TEST_F(LevelEditorTaskTest, UploadOpensItsBoxOverTheMenuThatStaysOpen)
{
	Start();
	Line( "EscPressed()" );
	CEditorMenu* menu = TaskImpl()->GetMenu();
	ASSERT_NE( nullptr, menu );
	TaskFrame( 500 );
	menu->GetWindow()->GetUploadButton()->myOnClicked.Emit();
	TaskFrame();
	ASSERT_EQ( 1u, lines->Lines().size() );
	EXPECT_EQ( "OpenPopUp(\"popup_offline\")", lines->Lines()[ 0 ] );
	for( int i = 0; i < 100; ++i )
		TaskFrame();
	EXPECT_EQ( menu, TaskImpl()->GetMenu() );
	EXPECT_FALSE( menu->IsClosing() );
	EXPECT_EQ( 1u, lines->Lines().size() ) << "one upload per click";
	Line( "EscPressed()" );
	EXPECT_TRUE( menu->IsClosing() );
}

TEST_F(LevelEditorTaskTest, WhileTheMenuIsUpTheEditorStandsStillAndHearsNoPointer)
{
	Start();
	Editor().OnMouseMove( CFloatPoint( 300, 200 ) );
	Line( "AddTheBall()" );
	Line( "EscPressed()" );
	ASSERT_TRUE( TaskImpl()->IsMenuOpen() );
	// Lines still run: test play starts under the menu, but no step is taken.
	Line( "ToggleSimulation()" );
	ASSERT_FALSE( Editor().IsEditing() );
	const float y = Balls().front()->GetCenterPosition().y;
	for( int i = 0; i < 30; ++i )
		TaskFrame();
	EXPECT_FLOAT_EQ( y, Balls().front()->GetCenterPosition().y ) << "no step while the menu is up";

	// The pointer reaches nobody.
	const int balls = static_cast< int >( Balls().size() );
	TaskImpl()->OnMouseMove( 700, 300 );
	TaskImpl()->OnMouseButtonDown( 1 );
	TaskImpl()->OnMouseButtonUp( 1 );
	EXPECT_EQ( balls, static_cast< int >( Balls().size() ) );
	EXPECT_FLOAT_EQ( y, Balls().front()->GetCenterPosition().y );
}

// The editor's opening zoom moves the level under a pointer that rests
// where it was when the editor came: a key pressed once the zoom has ended
// acts where the pointer shows, not where it pointed before the zoom. A
// pointer moved while the pause menu held it is where the next key acts
// once the menu has gone.
TEST_F(LevelEditorTaskTest, KeysActWhereThePointerShowsAfterTheZoomAndAfterTheMenu)
{
	GameplayOptions().editorZoomCamera = true;
	Start();
	TaskImpl()->OnMouseMove( 522, 503 );
	ASSERT_FALSE( Editor().GetImpl()->GetCameraAnimator().IsIdle() );
	for( int i = 0; i < 60; ++i )
		TaskFrame();
	ASSERT_TRUE( Editor().GetImpl()->GetCameraAnimator().IsIdle() );
	Line( "AddTheBall()" );
	ASSERT_EQ( 1u, Balls().size() );
	EXPECT_NEAR( 522.0f, BallShown().x, 1.5f );
	EXPECT_NEAR( 503.0f, BallShown().y, 1.5f );

	Line( "EscPressed()" );
	ASSERT_TRUE( TaskImpl()->IsMenuOpen() );
	TaskImpl()->OnMouseMove( 300, 200 );
	Line( "EscPressed()" );
	for( int i = 0; i < 100 && TaskImpl()->IsMenuOpen(); ++i )
		TaskFrame();
	ASSERT_FALSE( TaskImpl()->IsMenuOpen() );
	TaskFrame();
	Line( "AddTheBall()" );
	ASSERT_EQ( 1u, Balls().size() );
	EXPECT_NEAR( 300.0f, BallShown().x, 1.5f );
	EXPECT_NEAR( 200.0f, BallShown().y, 1.5f );
}

// On a slow frame the keyboard hands a key on after the moves that followed
// it: in the open editor the key acts where it went down, and the next
// frame the editor follows the pointer where it is now; a key pressed with
// the pointer at rest acts there.
TEST_F(LevelEditorTaskTest, AKeyOfASlowFrameActsWhereItWentDown)
{
	GameplayOptions().editorZoomCamera = false;
	Start();
	for( int i = 0; i < 60; ++i )
		TaskFrame();
	// The keyboard goes with the test, also when an assertion ends it.
	const std::unique_ptr< vorn::CKeyboard > keyboard( vorn::CKeyboard::GetSingleton() );
	keyboard->AddKeyEvent( 'o', vorn::test::CCallKey::Make( [ this ] { task->HandleConsoleCommand( "AddTheBall()" ); } ), 5 );
	vorn::CEventBridge* bridge = vorn::CEventBridge::GetSingleton();

	bridge->OnMouseMove( 250, 450, 0, 0 );
	bridge->OnKeyDown( 'o', 0 );
	bridge->OnKeyUp( 'o', 0 );
	bridge->OnMouseMove( 400, 380, 150, -70 );
	bridge->OnMouseMove( 600, 300, 200, -80 );
	keyboard->Update();
	ASSERT_EQ( 1u, Balls().size() );
	EXPECT_NEAR( 250.0f, BallShown().x, 1.5f );
	EXPECT_NEAR( 450.0f, BallShown().y, 1.5f );

	TaskFrame();
	Line( "AddTheBall()" );
	EXPECT_NEAR( 600.0f, BallShown().x, 1.5f ) << "the editor follows the pointer again";
	EXPECT_NEAR( 300.0f, BallShown().y, 1.5f );

	bridge->OnMouseMove( 700, 250, 100, -50 );
	TaskFrame();
	bridge->OnKeyDown( 'o', 0 );
	keyboard->Update();
	EXPECT_NEAR( 700.0f, BallShown().x, 1.5f );
	EXPECT_NEAR( 250.0f, BallShown().y, 1.5f );
}

// The keys pressed while the main menu faded to the editor come before its
// first frame, each after the point where it was pressed, while the
// pointer rests elsewhere: once the editor's zoom has ended, what each key
// that acts at the pointer put in shows where the same key puts it in the
// open editor with the pointer at that point. The next frame the editor
// follows the resting pointer again.
TEST_F(LevelEditorTaskTest, KeysPressedBeforeTheEditorWasThereActWhereEachWasPressed)
{
	CPhysicsTask* physics = nullptr;
	auto shownBodies = [ & ]( const char* name )
	{
		std::vector< CFloatPoint > shown;
		for( b2PhysBody* body : physics->GetBodies() )
		{
			const CQuilloGraphicsBridge* bridge = GetBridge( body );
			if( bridge && bridge->HasName( name ) )
				shown.push_back( ShownWorld( body->GetCenterPosition().x, body->GetCenterPosition().y ) );
		}
		return shown;
	};
	struct SCase
	{
		const char* line;
		CIntPoint pressedAt;
		// Where each object of the kind the key puts in shows.
		std::function< std::vector< CFloatPoint >() > shown;
		// A key pressed before it, at the same point.
		const char* before;
	};
	auto shownStars = [ & ]
	{
		std::vector< CFloatPoint > shown;
		for( const CCollectable& star : physics->GetImpl()->GetStars() )
			shown.push_back( ShownWorld( star.position.x, star.position.y ) );
		return shown;
	};
	auto shownWallPins = [ & ]
	{
		std::vector< CFloatPoint > shown;
		for( const CWallPin* pin : physics->GetImpl()->GetWallPins() )
			shown.push_back( Shown( CFloatPoint( static_cast< float >( pin->GetScreenPosition().x ), static_cast< float >( pin->GetScreenPosition().y ) ) ) );
		return shown;
	};
	auto shownUserPins = [ & ]
	{
		std::vector< CFloatPoint > shown;
		for( const CUserPin* pin : physics->GetUserPins()->GetPins() )
			shown.push_back( ShownWorld( pin->GetPosition().x, pin->GetPosition().y ) );
		return shown;
	};
	const SCase cases[] = {
		{ "AddTheBall()", CIntPoint( 250, 450 ), [ & ] { return shownBodies( "da_ball" ); }, nullptr },
		{ "AddCollectable()", CIntPoint( 700, 250 ), shownStars, nullptr },
		{ "AddAWallPin()", CIntPoint( 130, 180 ), shownWallPins, nullptr },
		{ "AddAGamePin()", CIntPoint( 820, 520 ), shownUserPins, nullptr },
		{ "ImportObject( \"data/editor/rocket_object.xml\" )", CIntPoint( 400, 300 ), [ & ] { return shownBodies( "da_rocket" ); }, nullptr },
		// A test run zooms to a view of its own.
		{ "AddAGamePin()", CIntPoint( 820, 520 ), shownUserPins, "ToggleSimulation()" },
	};
	GameplayOptions().editorZoomCamera = true;
	for( const SCase& each : cases )
	{
		SCOPED_TRACE( each.before ? std::string( each.before ) + ", then " + each.line : std::string( each.line ) );
		Start();
		physics = Editor().GetPhysicsTask();
		// As the manager reports it once the editor is made.
		TaskImpl()->OnMouseMove( 900, 120 );
		const std::string pressedAt = "KeyPressedAt( " + std::to_string( each.pressedAt.x ) + ", " + std::to_string( each.pressedAt.y ) + " )";
		for( const char* line : { each.before, each.line } )
		{
			if( line == nullptr )
				continue;
			Line( pressedAt );
			Line( line );
		}
		for( int i = 0; i < 100; ++i )
			TaskFrame();
		ASSERT_TRUE( Editor().GetImpl()->GetCameraAnimator().IsIdle() );
		const std::vector< CFloatPoint > held = each.shown();
		ASSERT_EQ( 1u, held.size() );

		TaskImpl()->OnMouseMove( each.pressedAt.x, each.pressedAt.y );
		Line( each.line );
		const std::vector< CFloatPoint > open = each.shown();
		ASSERT_FALSE( open.empty() );
		for( const CFloatPoint& shown : open )
		{
			EXPECT_NEAR( held.front().x, shown.x, 1.0f );
			EXPECT_NEAR( held.front().y, shown.y, 1.0f );
		}
	}

	// The ball alone lies where its point is.
	Start();
	TaskImpl()->OnMouseMove( 900, 120 );
	Line( "KeyPressedAt( 250, 450 )" );
	Line( "AddTheBall()" );
	for( int i = 0; i < 60; ++i )
		TaskFrame();
	EXPECT_NEAR( 250.0f, BallShown().x, 1.5f );
	EXPECT_NEAR( 450.0f, BallShown().y, 1.5f );
	Line( "AddTheBall()" );
	EXPECT_NEAR( 900.0f, BallShown().x, 1.5f );
	EXPECT_NEAR( 120.0f, BallShown().y, 1.5f );

	// The pointer lies on the screen: a point off it is taken at its edge.
	Line( "KeyPressedAt( -5000, 99999999 )" );
	Line( "AddTheBall()" );
	EXPECT_NEAR( 0.0f, BallShown().x, 1.5f );
	EXPECT_NEAR( 767.0f, BallShown().y, 1.5f );
}

TEST_F(LevelEditorTaskTest, TheMenuEndsTheStrokeUnderWayAsItsReleaseWould)
{
	Start();
	vorn::CMouse* mouse = vorn::CMouse::GetSingleton();
	mouse->OnMouseMove( 200, 300 );
	mouse->OnMouseButtonDown( 1 );
	for( int x = 210; x <= 400; x += 10 )
		mouse->OnMouseMove( x, 300 + ( x / 10 ) % 3 );
	ASSERT_NE( nullptr, Editor().GetEditorMouseController() );
	ASSERT_TRUE( Editor().GetEditorMouseController()->IsDrawing() );
	Line( "EscPressed()" );
	ASSERT_TRUE( TaskImpl()->IsMenuOpen() );
	EXPECT_FALSE( Editor().GetEditorMouseController()->IsDrawing() );
	EXPECT_TRUE( Editor().GetEditorMouseController()->GetMousePath().GetPathPoints().empty() ) << "nothing is left to join the next stroke";
	mouse->OnMouseButtonUp( 1 );
}

// A box that holds the editor (a save that failed, a file dropped that is no
// level) pauses the task: the stroke under way ends as its release would,
// and the player's clicks on the box draw nothing in the level below it.
// Once the box has gone, strokes draw again.
TEST_F(LevelEditorTaskTest, WhileABoxHoldsTheEditorItsClicksDrawNothingBelow)
{
	Start();
	vorn::CMouse* mouse = vorn::CMouse::GetSingleton();
	const auto stroke = [ mouse ]( int y ) {
		mouse->OnMouseMove( 200, y );
		mouse->OnMouseButtonDown( 1 );
		for( int x = 210; x <= 400; x += 10 )
			mouse->OnMouseMove( x, y + ( x / 10 ) % 3 );
	};
	const size_t bodies = Editor().GetPhysicsTask()->GetBodies().size();
	stroke( 300 );
	ASSERT_TRUE( Editor().GetEditorMouseController()->IsDrawing() );
	task->OnPause();
	EXPECT_FALSE( Editor().GetEditorMouseController()->IsDrawing() );
	mouse->OnMouseButtonUp( 1 );
	const size_t ended = Editor().GetPhysicsTask()->GetBodies().size();

	// Clicks and a stroke on the box.
	stroke( 500 );
	EXPECT_FALSE( Editor().GetEditorMouseController()->IsDrawing() );
	mouse->OnMouseButtonUp( 1 );
	mouse->OnMouseMove( 640, 400 );
	mouse->OnMouseButtonDown( 1 );
	mouse->OnMouseButtonUp( 1 );
	EXPECT_EQ( ended, Editor().GetPhysicsTask()->GetBodies().size() ) << "a click on the box drew in the level";

	task->OnResume();
	TaskFrame();
	stroke( 600 );
	EXPECT_TRUE( Editor().GetEditorMouseController()->IsDrawing() );
	mouse->OnMouseButtonUp( 1 );
	EXPECT_GT( Editor().GetPhysicsTask()->GetBodies().size(), ended );
	EXPECT_GE( ended, bodies );
}

TEST_F(LevelEditorTaskTest, QuitLeavesForTheMenuOnlyAfterMoreThan1400Ms_LaterClicksDoNothing)
{
	Start();
	Line( "EscPressed()" );
	CEditorMenu* menu = TaskImpl()->GetMenu();
	for( int i = 0; i < 100 && !menu->GetWindow()->IsSlideDone(); ++i )
		TaskFrame();
	// The player's clicks: the menu on its way out takes no more.
	vorn::test::ClickOn( menu->GetWindow()->GetQuitButton() );
	vorn::test::ClickOn( menu->GetWindow()->GetRestartButton() );
	vorn::test::ClickOn( menu->GetWindow()->GetQuitButton() );
	EXPECT_TRUE( menu->IsQuitRequested() );
	EXPECT_FALSE( menu->IsClearRequested() );
	for( int t = 0; t < 1400; t += 100 )
		TaskFrame( 100 );
	EXPECT_TRUE( lines->Lines().empty() );
	ASSERT_NE( nullptr, task->GetImpl() );
	TaskFrame( 1 );
	const std::vector< std::string > expected = { "StartSubTask( Menu )" };
	EXPECT_EQ( expected, lines->Lines() );
	EXPECT_EQ( nullptr, task->GetImpl() ) << "the editor is gone before the line runs";
	TaskFrame( 100 );
	EXPECT_EQ( expected, lines->Lines() );
}

TEST_F(LevelEditorTaskTest, ThePlayLineNamesTheLevelFileQuotedInTheNextFrame)
{
	const std::string file = GetMyLevelsFolder() + "my ramp.xml";
	std::filesystem::copy_file( EMPTY_LEVEL_FILE, file );
	Start( file );
	Line( "SwapToBetweenEditorAndGame()" );
	EXPECT_TRUE( lines->Lines().empty() );
	ASSERT_NE( nullptr, task->GetImpl() );
	TaskFrame();
	const std::vector< std::string > expected = { "StartSubTask( Game, \"" + file + "\", 1 )" };
	EXPECT_EQ( expected, lines->Lines() );
	EXPECT_EQ( nullptr, task->GetImpl() );

	// A name that cannot be quoted keeps the player in the editor.
	EXPECT_EQ( "", CLevelEditorTask::MakePlayLine( "a \"quoted\" name.png" ) );
}

// A level file whose name no console line can carry (a double quote, a
// control character) is not played in the game: F6 leaves the player in
// the editor and says why at the top of the screen, not only in the log.
TEST_F(LevelEditorTaskTest, F6OnAFileNameThatCannotBeQuotedStaysAndSaysWhyOnScreen)
{
	const std::string file = GetMyLevelsFolder() + "say \"hi\".xml";
	std::filesystem::create_directories( GetMyLevelsFolder() );
	std::filesystem::copy_file( EMPTY_LEVEL_FILE, file );
	Start( file );
	ASSERT_EQ( file, Editor().GetFileName() );
	CEditorGui* gui = Editor().GetImpl()->GetControls();
	const std::string reason = Localize( "LOL_NAME_CANNOT_BE_PLAYED" );
	ASSERT_NE( "LOL_NAME_CANNOT_BE_PLAYED", reason ) << "the reason has its text";
	vorn::test::CLogCapture log;
	Line( "SwapToBetweenEditorAndGame()" );
	TaskFrame();
	EXPECT_TRUE( lines->Lines().empty() );
	ASSERT_NE( nullptr, task->GetImpl() );
	EXPECT_FALSE( TaskImpl()->IsPlayRequested() );
	EXPECT_EQ( reason, gui->GetNote() );
	ASSERT_NE( nullptr, gui->GetNoteText().GetSprite().Get() );
	EXPECT_NE( nullptr, gui->GetNoteText().GetSprite()->GetParent() ) << "the note shows";
	EXPECT_TRUE( log.Contains( "CLevelEditor - the level is not played in the game: " + reason ) ) << log.Joined();

	// The frames after it ask nothing more; the note goes in its time.
	TaskFrame( CEditorGui::NOTE_MS + 1 );
	EXPECT_TRUE( lines->Lines().empty() );
	EXPECT_EQ( "", gui->GetNote() );
}

TEST_F(LevelEditorTaskTest, TheMenuSavesThroughTheDialog_ACancelSavesNothing_NoKeepsTheOldFile)
{
	UseScriptedDialogs();
	Start();
	const std::string file = GetMyLevelsFolder() + "my ramp.png";

	Line( "EscPressed()" );
	TaskImpl()->GetMenu()->OnSaveClicked();
	EXPECT_FALSE( TaskImpl()->GetMenu()->IsClosing() ) << "cancelled";
	dialogs->script->files.push_back( file );
	TaskImpl()->GetMenu()->OnSaveClicked();
	TaskFrame();
	ASSERT_TRUE( std::filesystem::exists( file ) );
	EXPECT_EQ( file, Editor().GetFileName() );
	const std::string saved = vorn::test::ReadTextFile( file );
	for( int i = 0; i < 100 && TaskImpl()->GetMenu(); ++i )
		TaskFrame( 100 );

	// The same name again: "no" writes nothing.
	Line( "EscPressed()" );
	dialogs->script->files.push_back( file );
	dialogs->script->overwrites.push_back( false );
	TaskImpl()->GetMenu()->OnSaveClicked();
	Advance( 60000 );
	TaskFrame();
	EXPECT_EQ( saved, vorn::test::ReadTextFile( file ) );
	EXPECT_FALSE( TaskImpl()->GetMenu()->IsClosing() );

	// Yes writes it anew (the level picture carries a new date).
	dialogs->script->files.push_back( file );
	dialogs->script->overwrites.push_back( true );
	TaskImpl()->GetMenu()->OnSaveClicked();
	TaskFrame();
	EXPECT_TRUE( TaskImpl()->GetMenu()->IsClosing() );
	const std::vector< std::string > asked = { "save " + GetMyLevelsFolder(), "save " + GetMyLevelsFolder(),
		"save " + GetMyLevelsFolder(), "overwrite " + file, "save " + GetMyLevelsFolder(), "overwrite " + file };
	EXPECT_EQ( asked, dialogs->script->asked );
}

// A level that could not be saved keeps the menu open for another try (the
// box that says why comes over it); the next save that works closes it.
TEST_F(LevelEditorTaskTest, ASaveThatFailsKeepsTheMenuForAnotherTry)
{
	UseScriptedDialogs();
	Start();
	const std::string tooLong = GetMyLevelsFolder() + std::string( 300, 'a' ) + ".png";
	const std::string file = GetMyLevelsFolder() + "my ramp.png";
	Line( "EscPressed()" );
	CEditorMenu* menu = TaskImpl()->GetMenu();
	dialogs->script->files.push_back( tooLong );
	menu->OnSaveClicked();
	for( int i = 0; i < 30; ++i )
		TaskFrame( 100 );
	std::error_code error;
	EXPECT_FALSE( std::filesystem::exists( tooLong, error ) );
	ASSERT_EQ( menu, TaskImpl()->GetMenu() );
	EXPECT_FALSE( menu->IsClosing() );
	EXPECT_FALSE( menu->IsSaveRequested() ) << "saved once, not at every frame";

	dialogs->script->files.push_back( file );
	menu->OnSaveClicked();
	TaskFrame();
	EXPECT_TRUE( std::filesystem::exists( file ) );
	EXPECT_TRUE( menu->IsClosing() );
}

// Return on the menu's question whether to save over a level of the player
// answers No: the level stays as it was, and the menu stays for another
// name.
TEST_F(LevelEditorTaskTest, ReturnOnTheOverwriteQuestionKeepsTheOldLevel)
{
	const std::string file = GetMyLevelsFolder() + "my ramp.png";
	vorn::test::WriteTextFile( file, "the old level" );
	Start();
	Line( "EscPressed()" );
	CEditorMenu* menu = TaskImpl()->GetMenu();
	menu->OnSaveClicked();
	CInGameFileDialogs* shown = dynamic_cast< CInGameFileDialogs* >( menu->GetDialogs() );
	ASSERT_NE( nullptr, shown );
	ASSERT_NE( nullptr, shown->GetWindow() );
	shown->GetWindow()->GetNameInput()->SetText( "my ramp" );
	shown->GetWindow()->OnAccept();
	ASSERT_EQ( CFileDialogWindow::KIND_QUESTION, shown->GetWindow()->GetKind() );
	TaskFrame();
	Line( "EnterPressed()" );
	EXPECT_FALSE( shown->IsOpen() );
	for( int i = 0; i < 20; ++i )
		TaskFrame( 100 );
	EXPECT_EQ( "the old level", vorn::test::ReadTextFile( file ) );
	EXPECT_EQ( menu, TaskImpl()->GetMenu() );
	EXPECT_FALSE( menu->IsClosing() );
}

// The quick save writes a level of the player in place. The empty level
// and the game's own levels are files of the installation: the first quick
// save asks for a name instead of writing over them, and a test run is
// ended first, so that the level is saved as it stood before the run.
TEST_F(LevelEditorTaskTest, TheQuickSaveWritesOnlyThePlayersLevelsInPlace)
{
	UseScriptedDialogs();
	const std::string empty = vorn::test::ReadTextFile( EMPTY_LEVEL_FILE );
	Start();
	const std::string file = GetMyLevelsFolder() + "quick.xml";

	Line( "SaveToFileWithoutDialog()" );
	EXPECT_EQ( empty, vorn::test::ReadTextFile( EMPTY_LEVEL_FILE ) );
	EXPECT_TRUE( TaskImpl()->IsMenuOpen() );
	EXPECT_FALSE( TaskImpl()->GetMenu()->IsClosing() ) << "the name was not given";
	EXPECT_EQ( std::vector< std::string >{ "save " + GetMyLevelsFolder() }, dialogs->script->asked );
	Line( "EscPressed()" );
	for( int i = 0; i < 100 && TaskImpl()->GetMenu(); ++i )
		TaskFrame( 100 );

	dialogs->script->files.push_back( file );
	Line( "SaveToFileWithoutDialog()" );
	TaskFrame();
	ASSERT_TRUE( std::filesystem::exists( file ) );
	EXPECT_EQ( file, Editor().GetFileName() );
	for( int i = 0; i < 100 && TaskImpl()->GetMenu(); ++i )
		TaskFrame( 100 );

	// Now the level is the player's: written in place, nothing asked, also
	// from a test run, which ends.
	std::filesystem::remove( file );
	Line( "ToggleSimulation()" );
	ASSERT_FALSE( Editor().IsEditing() );
	Line( "SaveToFileWithoutDialog()" );
	EXPECT_TRUE( Editor().IsEditing() );
	EXPECT_TRUE( std::filesystem::exists( file ) );
	EXPECT_FALSE( TaskImpl()->IsMenuOpen() );
	EXPECT_EQ( 2u, dialogs->script->asked.size() );
	EXPECT_EQ( empty, vorn::test::ReadTextFile( EMPTY_LEVEL_FILE ) );
}

// Every key of the shipped start script reaches the editor, while editing
// and during a test run: none may end in the test run's level console.
TEST_F(LevelEditorTaskTest, TheShippedKeysLeaveNoErrorWhileEditingOrTesting)
{
	UseScriptedDialogs();
	const std::vector< std::string > lines = test::ShippedGameKeyLines( std::filesystem::current_path() );
	ASSERT_GE( lines.size(), 16u );
	for( const bool testRun : { false, true } )
	{
		for( const std::string& line : lines )
		{
			Start();
			if( testRun )
				Line( "ToggleSimulation()" );
			vorn::test::CLogCapture log;
			Line( line );
			EXPECT_FALSE( log.Contains( "Unknown command - " + line ) ) << line << ( testRun ? " in a test run" : "" );
		}
	}
}

// Every key of the shipped start script in each state of the editor in
// which the player presses it: it acts, or it changes nothing and says why
// at the top of the screen. Return answers only boxes, and Shift changes
// only what a later click does: neither says anything. (With the pause
// menu or a box up the keys are the menu's and the box's.)
TEST_F(LevelEditorTaskTest, EveryKeyActsOrSaysWhyNotInEveryState)
{
	UseScriptedDialogs();
	const auto levelText = [ this ]() {
		vorn::CXmlNode* level = Editor().GetPhysicsTask()->GetLevelXml();
		const std::string text = vorn::test::DescribeXmlTree( level );
		vorn::ReleaseXmlNode( level );
		return text;
	};
	// What each key changes when it acts, as a text to compare.
	const std::map< std::string, std::function< std::string() > > changes = {
		{ "EscPressed()", [ this ] { return std::to_string( TaskImpl()->IsMenuOpen() ) + std::to_string( Editor().IsEditing() ); } },
		{ "EnterPressed()", levelText },
		{ "Reset()", levelText },
		{ "Undo()", levelText },
		{ "Redo()", levelText },
		{ "SaveToFileWithoutDialog()", [ this ] {
			return std::to_string( TaskImpl()->IsMenuOpen() ) + std::to_string( dialogs->script->asked.size() );
		} },
		{ "ToggleSimulation()", [ this ] { return std::to_string( Editor().IsEditing() ); } },
		{ "SwapToBetweenEditorAndGame()", [ this ] { return std::to_string( TaskImpl()->IsPlayRequested() ); } },
		{ "TogglePhysicsCollisions()", [] { return std::to_string( DebugOptions().physicsShowWireframeCollisions ); } },
		{ "ToggleDrawingStatic()", [ this ] { return std::to_string( TaskImpl()->GetCommands().drawingStatic ); } },
		{ "ToggleDrawingToBackground()", [ this ] { return std::to_string( TaskImpl()->GetCommands().drawingToBackground ); } },
		{ "AddTheBall()", levelText },
		{ "AddCollectable()", levelText },
		{ "AddAWallPin()", levelText },
		{ "AddAGamePin()", levelText },
		{ "RandomDrawingColor()", [ this ] {
			const Color c = DrawingColor();
			return std::to_string( c.r ) + " " + std::to_string( c.g ) + " " + std::to_string( c.b ) + " " + std::to_string( c.a );
		} },
		{ "movingShiftDown = 1", [ this ] { return std::to_string( Editor().GetEditorMouseController()->IsMovingShiftDown() ); } },
		{ "movingShiftDown = 0", [ this ] { return std::to_string( Editor().GetEditorMouseController()->IsMovingShiftDown() ); } },
	};
	const std::vector< std::string > keys = test::ShippedGameKeyLines( std::filesystem::current_path() );
	for( const std::string& key : keys )
		ASSERT_EQ( 1u, changes.count( key ) ) << key << " is pressed nowhere below";

	// The outcome of a key: it acts, it stays quiet by design, or it is
	// refused for the reason of the locale key.
	const std::string ACTS = "acts";
	const std::string QUIET = "quiet";
	enum EState { NOTHING_DONE, EDITING, TEST_RUN, CARRYING };
	const auto outcome = [ & ]( EState state, const std::string& key ) -> std::string {
		if( key == "EnterPressed()" )
			return QUIET;
		if( key == "Reset()" )
			return state == TEST_RUN ? ACTS : "LOL_NO_TEST_RUN";
		if( state == CARRYING && ( key == "Undo()" || key == "Redo()" || key.compare( 0, 3, "Add" ) == 0
			|| key == "SaveToFileWithoutDialog()" || key == "ToggleSimulation()" ) )
			return "LOL_LET_GO_FIRST";
		if( state == TEST_RUN && ( key == "Undo()" || key == "Redo()" || key == "ToggleDrawingStatic()"
			|| key == "ToggleDrawingToBackground()" || key == "RandomDrawingColor()" ) )
			return "LOL_STOP_THE_TEST_RUN_FIRST";
		if( state == NOTHING_DONE && key == "Undo()" )
			return "LOL_NOTHING_TO_UNDO";
		if( state == NOTHING_DONE && key == "Redo()" )
			return "LOL_NOTHING_TO_REDO";
		return ACTS;
	};
	const char* const stateNames[] = { "nothing done yet", "editing", "a test run", "a star carried from the toolbar" };
	for( const EState state : { NOTHING_DONE, EDITING, TEST_RUN, CARRYING } )
	{
		for( const std::string& key : keys )
		{
			SCOPED_TRACE( key + " in " + stateNames[ state ] );
			Start();
			DebugOptions().physicsShowWireframeCollisions = false;
			TaskImpl()->OnMouseMove( 300, 200 );
			if( state != NOTHING_DONE )
			{
				// A ball and a star, the star undone: one step to undo, one
				// to redo.
				Line( "AddTheBall()" );
				TaskImpl()->OnMouseMove( 600, 250 );
				Line( "AddCollectable()" );
				Line( "Undo()" );
				ASSERT_EQ( 1, Editor().GetImpl()->GetUndoQueue()->GetUndoCount() );
				ASSERT_EQ( 1, Editor().GetImpl()->GetUndoQueue()->GetRedoCount() );
			}
			if( state == TEST_RUN )
			{
				Line( "ToggleSimulation()" );
				for( int i = 0; i < 30; ++i )
					TaskFrame();
				ASSERT_FALSE( Editor().IsEditing() );
			}
			if( state == CARRYING )
			{
				Editor().GetImpl()->AddCollectableOnDrag( 251, 715 );
				ASSERT_TRUE( Editor().GetEditorMouseController()->IsAddingFromToolbars() );
			}
			if( key == "movingShiftDown = 0" )
				Line( "movingShiftDown = 1" );
			CEditorGui* gui = Editor().GetImpl()->GetControls();
			ASSERT_EQ( "", gui->GetNote() );
			const std::string expected = outcome( state, key );
			const std::string before = changes.at( key )();
			vorn::test::CLogCapture log;
			Line( key );
			const std::string after = changes.at( key )();
			if( expected == ACTS )
			{
				EXPECT_NE( before, after ) << "the key did nothing";
				EXPECT_EQ( "", gui->GetNote() );
			}
			else if( expected == QUIET )
			{
				EXPECT_EQ( before, after );
				EXPECT_EQ( "", gui->GetNote() );
			}
			else
			{
				const std::string reason = Localize( expected );
				ASSERT_NE( expected, reason ) << "the reason has its text";
				EXPECT_EQ( before, after ) << "a refused key changed something";
				EXPECT_EQ( reason, gui->GetNote() );
				ASSERT_NE( nullptr, gui->GetNoteText().GetSprite().Get() );
				EXPECT_NE( nullptr, gui->GetNoteText().GetSprite()->GetParent() ) << "the note shows";
				EXPECT_NE( std::string::npos, log.Joined().find( ": " + reason + "\n" ) ) << "and in the log\n" << log.Joined();
			}
		}
	}
	DebugOptions().physicsShowWireframeCollisions = false;
}

TEST(MyLevelsFolderTest, OnlyFilesInsideThePlayersLevelFolderCount)
{
	const std::string folder = GetMyLevelsFolder();
	ASSERT_FALSE( folder.empty() );
	EXPECT_TRUE( IsInMyLevelsFolder( folder + "ramp.png" ) );
	EXPECT_TRUE( IsInMyLevelsFolder( folder + "old/ramp.png" ) );
	EXPECT_FALSE( IsInMyLevelsFolder( folder + "../ramp.png" ) );
	EXPECT_FALSE( IsInMyLevelsFolder( folder ) );
	EXPECT_FALSE( IsInMyLevelsFolder( "data/editor/empty_level.xml" ) );
	EXPECT_FALSE( IsInMyLevelsFolder( "" ) );
}

TEST_F(LevelEditorTaskTest, TheMenuLoadsAndClears)
{
	UseScriptedDialogs();
	const std::string file = GetMyLevelsFolder() + "tower.xml";
	std::filesystem::copy_file( EMPTY_LEVEL_FILE, file );
	Start();
	Line( "EscPressed()" );
	dialogs->script->files.push_back( file );
	TaskImpl()->GetMenu()->OnLoadClicked();
	TaskFrame();
	EXPECT_EQ( file, Editor().GetFileName() );
	for( int i = 0; i < 100 && TaskImpl()->GetMenu(); ++i )
		TaskFrame( 100 );

	Line( "EscPressed()" );
	TaskImpl()->GetMenu()->OnClearLevelClicked();
	TaskFrame();
	EXPECT_EQ( EMPTY_LEVEL_FILE, Editor().GetFileName() );
}

// A press that Escape cut off (its release fell while the menu was up), a
// dragged object and a dragged selection: clearing or loading the level
// ends them, and the next stroke is a body of its own.
TEST_F(LevelEditorTaskTest, ClearingOrLoadingALevelEndsTheStrokeTheDragAndTheSelection)
{
	UseScriptedDialogs();
	const std::string file = GetMyLevelsFolder() + "tower.xml";
	std::filesystem::copy_file( EMPTY_LEVEL_FILE, file );
	Start();
	CEditorMouseController* controller = Editor().GetEditorMouseController();
	const auto pointTo = [ this ]( float x, float y ) { Editor().OnMouseMove( CFloatPoint( x, y ) ); };
	const auto closeMenu = [ this ]() {
		for( int i = 0; i < 100 && TaskImpl()->GetMenu(); ++i )
			TaskFrame( 100 );
	};

	pointTo( 150, 300 );
	TaskImpl()->OnMouseButtonDown( 1 );
	for( float x = 160; x <= 350; x += 10 )
		pointTo( x, 300 + ( x - 150 ) / 4 );
	Line( "EscPressed()" );
	TaskImpl()->OnMouseButtonUp( 1 );
	ASSERT_TRUE( controller->IsDrawing() );
	TaskImpl()->GetMenu()->OnClearLevelClicked();
	TaskFrame();
	EXPECT_FALSE( controller->IsDrawing() );
	closeMenu();
	const std::vector< b2PhysBody* > before = Editor().GetPhysicsTask()->GetBodies();
	pointTo( 650, 500 );
	TaskImpl()->OnMouseButtonDown( 1 );
	for( float x = 660; x <= 850; x += 10 )
		pointTo( x, 500 - ( x - 650 ) / 4 );
	TaskImpl()->OnMouseButtonUp( 1 );
	std::vector< b2PhysBody* > made;
	for( b2PhysBody* body : Editor().GetPhysicsTask()->GetBodies() )
		if( std::find( before.begin(), before.end(), body ) == before.end() )
			made.push_back( body );
	ASSERT_EQ( 1u, made.size() );
	// Joined to the old stroke it would reach back to the left half.
	EXPECT_GT( made.front()->GetCenterPosition().x, ( 700.0f - 512.0f ) / 32.0f );

	// An object dragged, then the selection of the moving tool dragged.
	pointTo( 300, 200 );
	Line( "AddTheBall()" );
	TaskImpl()->OnMouseButtonDown( 1 );
	pointTo( 320, 210 );
	ASSERT_TRUE( controller->IsDraggingObject() );
	Line( "EscPressed()" );
	TaskImpl()->OnMouseButtonUp( 1 );
	TaskImpl()->GetMenu()->OnClearLevelClicked();
	TaskFrame();
	EXPECT_FALSE( controller->IsDrawing() );
	EXPECT_EQ( nullptr, controller->GetDraggedObject() );
	closeMenu();

	Line( "AddTheBall()" );
	Line( "movingObjects = 1" );
	TaskImpl()->OnMouseButtonDown( 1 );
	pointTo( 340, 220 );
	ASSERT_TRUE( controller->IsDraggingSelection() );
	Line( "EscPressed()" );
	TaskImpl()->OnMouseButtonUp( 1 );
	dialogs->script->files.push_back( file );
	TaskImpl()->GetMenu()->OnLoadClicked();
	TaskFrame();
	EXPECT_EQ( file, Editor().GetFileName() );
	EXPECT_FALSE( controller->IsDrawing() );
	EXPECT_EQ( nullptr, controller->GetSelection() );
	EXPECT_TRUE( Balls().empty() );
}

// A file that is refused as a level does not become the editor's file: the
// next quick save writes the level back to its own file, and the refused
// file (perhaps only cut off) stays as it was.
TEST_F(LevelEditorTaskTest, AQuickSaveAfterARefusedLoadWritesTheLevelsOwnFile)
{
	UseScriptedDialogs();
	const std::string own = GetMyLevelsFolder() + "mine.png";
	const std::string cut = GetMyLevelsFolder() + "cut.png";
	Start();
	Editor().OnMouseMove( CFloatPoint( 300, 200 ) );
	Line( "AddTheBall()" );
	ASSERT_TRUE( Editor().SaveLevel( own ) );
	const std::string whole = vorn::test::ReadTextFile( own );
	std::ofstream( cut.c_str(), std::ios::binary ) << whole.substr( 0, whole.size() / 2 );
	const std::string cutBytes = vorn::test::ReadTextFile( cut );

	Line( "EscPressed()" );
	dialogs->script->files.push_back( cut );
	TaskImpl()->GetMenu()->OnLoadClicked();
	TaskFrame();
	EXPECT_EQ( own, Editor().GetFileName() );
	EXPECT_EQ( 1u, Balls().size() );
	for( int i = 0; i < 100 && TaskImpl()->GetMenu(); ++i )
		TaskFrame( 100 );
	Line( "SaveToFileWithoutDialog()" );
	EXPECT_EQ( cutBytes, vorn::test::ReadTextFile( cut ) );
	vorn::CXmlNode* level = ReadLevelPngXml( own );
	EXPECT_NE( nullptr, level );
	vorn::ReleaseXmlNode( level );
}

// Exported objects go to the player's exports folder and import from
// there: never over a file of the installation, nor over a file that the
// game keeps the player's data in, nor as a per-user copy of a data file,
// which the game would read in place of its own.
TEST_F(LevelEditorTaskTest, AnExportedObjectLandsInThePlayersFolderAndImportsFromThere)
{
	struct SName
	{
		const char* file;
		// The player's own file of that name, or null when the player has
		// none (a file of the installation).
		const char* players;
	};
	const SName names[] = {
		{ "data/levels/island1/level1.xml", nullptr },
		{ "data/map/island01_drawing.xml", "<Drawing>the player's scribbles</Drawing>" },
		{ "data/dev/gameoptions.xml", "<GameOptions><Fullscreen>0</Fullscreen></GameOptions>" },
		{ "data/player_level_list.xml", "<PlayerLevelList>the player's stars</PlayerLevelList>" },
		{ "data/solution_manager.xml", "<SolutionManager>the player's solutions</SolutionManager>" },
	};
	const std::string user = vorn::CFileSystemUtils::GetUserFolder( vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA ) + "/";
	struct SRemoved
	{
		~SRemoved()
		{
			for( const std::string& file : files )
				std::filesystem::remove( file );
		}
		std::vector< std::string > files;
	} removed;
	std::map< std::string, std::string > installed;
	for( const SName& name : names )
	{
		removed.files.push_back( user + name.file );
		removed.files.push_back( user + "exports/" + name.file );
		if( name.players )
		{
			std::filesystem::create_directories( std::filesystem::path( user + name.file ).parent_path() );
			std::ofstream( user + name.file, std::ios::binary ) << name.players;
		}
		else
			installed[ name.file ] = vorn::test::ReadTextFile( name.file );
	}

	Start();
	Editor().OnMouseMove( CFloatPoint( 300, 200 ) );
	Line( "AddTheBall()" );
	Line( "movingObjects = 1" );
	TaskImpl()->OnMouseButtonDown( 1 );
	TaskImpl()->OnMouseButtonUp( 1 );
	ASSERT_NE( nullptr, Editor().GetEditorMouseController()->GetSelection() );
	for( const SName& name : names )
	{
		SCOPED_TRACE( name.file );
		EXPECT_EQ( "", Answer( "ExportObject(\"" + std::string( name.file ) + "\")" ) );
		if( name.players )
			EXPECT_EQ( name.players, vorn::test::ReadTextFile( user + name.file ) );
		else
		{
			EXPECT_EQ( installed[ name.file ], vorn::test::ReadTextFile( name.file ) );
			EXPECT_FALSE( std::filesystem::exists( user + name.file ) );
		}
		EXPECT_TRUE( std::filesystem::exists( user + "exports/" + name.file ) );
		EXPECT_NE( std::string::npos, vorn::test::ReadTextFile( user + "exports/" + name.file ).find( "<Draggable" ) );
	}

	Line( "movingObjects = 0" );
	std::size_t balls = 1;
	for( const SName& name : names )
	{
		SCOPED_TRACE( name.file );
		Editor().OnMouseMove( CFloatPoint( 400.0f + 100.0f * static_cast< float >( balls ), 200 ) );
		Line( "ImportObject(\"" + std::string( name.file ) + "\")" );
		EXPECT_EQ( ++balls, Balls().size() );
	}
}

TEST_F(LevelEditorTaskTest, ObjectFilesAreFilesOfTheDataFolder)
{
	Start();
	for( const char* line : { "ImportObject(\"../outside.xml\")", "ImportObject(\"/etc/passwd\")", "ExportObject(\"/tmp/out.xml\")",
		"ExportObject(\"../out.xml\")", "LoadBrushFromFile(\"/etc/passwd\")" } )
		EXPECT_EQ( "", Answer( line ) ) << line;
	EXPECT_FALSE( std::filesystem::exists( "/tmp/out.xml" ) );
	EXPECT_FALSE( std::filesystem::exists( "../out.xml" ) );
}

} // namespace
} // end of namespace quillo

namespace quillo {
namespace {

// The level update with the real editor, on a copy of the first island's
// levels and solutions in one folder.
class UpdateLevelsWithTheEditorTest : public test::CLevelEditorTest
{
protected:
	std::size_t BodyCount( const std::string& file )
	{
		CLevelEditor check( EMPTY_LEVEL_FILE );
		EXPECT_TRUE( check.LoadLevel( file ) ) << file;
		return check.GetPhysicsTask()->GetBodies().size();
	}
};

TEST_F(UpdateLevelsWithTheEditorTest, EveryLevelIsRewrittenAndStillLoads_SolutionsAndDamagedFilesStay)
{
	std::vector< std::string > levels;
	std::vector< std::string > others;
	for( const auto& entry : std::filesystem::directory_iterator( "data/levels/island1" ) )
	{
		const std::string name = entry.path().filename().string();
		if( entry.path().extension() != ".xml" )
			continue;
		std::filesystem::copy_file( entry.path(), scratch / name );
		( name.find( ".solution." ) == std::string::npos ? levels : others ).push_back( name );
	}
	ASSERT_EQ( 10u, levels.size() );
	const std::string damaged = "<Level version=\"1.8.0\"><MetaData><Level";
	std::ofstream( scratch / "damaged.xml", std::ios::binary ) << damaged;
	others.push_back( "damaged.xml" );

	std::map< std::string, std::string > before;
	std::map< std::string, std::size_t > bodies;
	for( const std::string& name : levels )
	{
		before[ name ] = vorn::test::ReadTextFile( Scratch( name ) );
		bodies[ name ] = BodyCount( Scratch( name ) );
	}
	for( const std::string& name : others )
		before[ name ] = vorn::test::ReadTextFile( Scratch( name ) );

	vorn::test::CLogCapture log;
	EXPECT_EQ( static_cast< int >( levels.size() ), UpdateLevels( scratch.string() ) );
	for( const std::string& name : levels )
	{
		const std::string after = vorn::test::ReadTextFile( Scratch( name ) );
		EXPECT_NE( before[ name ], after ) << name << " was written anew, with fresh metadata";
		EXPECT_EQ( 0u, after.find( "<Level version=\"1.8.0\"" ) ) << name << " is in the current format";
		EXPECT_EQ( bodies[ name ], BodyCount( Scratch( name ) ) ) << name << " still loads, whole";
	}
	for( const std::string& name : others )
		EXPECT_EQ( before[ name ], vorn::test::ReadTextFile( Scratch( name ) ) ) << name << " is left byte for byte";
	EXPECT_TRUE( log.Contains( "UpdateLevels - " + Scratch( "damaged.xml" ) + " did not load as a level, it is left as it was" ) );
}

TEST_F(UpdateLevelsWithTheEditorTest, TheTaskRegistersAndStaysPausedAfterItsPass)
{
	vorn::CTask* task = vorn::CTaskFactory::GetSingleton()->GetMakers().Create( "utils_updatelevels" );
	ASSERT_NE( nullptr, task );
	EXPECT_FALSE( task->PauseOnFocusLoss() );
	EXPECT_FALSE( task->HandleConsoleCommand( "anything" ) );
	delete task;
	vorn::CTask* editorTask = vorn::CTaskFactory::GetSingleton()->GetMakers().Create( "editor" );
	EXPECT_NE( nullptr, dynamic_cast< CLevelEditorTask* >( editorTask ) );
	delete editorTask;
}

} // namespace
} // end of namespace quillo
