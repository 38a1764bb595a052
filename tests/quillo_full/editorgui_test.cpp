// The level editor's toolbars and stop window on a clock in the test's
// hand: which pin a press takes, the advanced toolbar sliding away and back,
// the stop window peeking, rising and sinking during test play, presses
// that belong to the toolbars, the tools, and a ball dragged out of its
// button with the pointer as the player moves it.
#include "quillo_full/editorgui.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/cheapmousecontroller.h"
#include "quillo_full/editormousecontroller.h"
#include "quillo_full/editortoolbars.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/leveleditorstopmenuwindow.h"
#include "tests/quillo_full/leveleditortestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/ui/buttonwidget.h"

namespace quillo {
namespace {

TEST(EditorPinIcons, APressTakesTheNearestPinPictureAndTiesGoToTheLowerNumber)
{
	struct Case { int x, y, wall, user; };
	const Case cases[] = {
		{ 60, 815, 2, 2 },		// distances about 19.0, 18.4 and 28.3
		{ 53, 797, 1, 2 },		// as far from centre 1 as from centre 2
		{ 42, 821, 1, 2 },
		{ 77, 808, 2, 2 },
		{ 75, 839, 3, 2 },
		{ 468, 833, 2, 1 },
		{ 449, 803, 2, 2 },
		{ 485, 803, 2, 3 },
		{ 467, 803, 2, 2 },		// as far from user pin 2 as from 3
		{ 0, 0, 2, 2 } };
	for( const Case& each : cases )
	{
		EXPECT_EQ( each.wall, NearestWallPinIcon( each.x, each.y ) ) << each.x << "," << each.y;
		EXPECT_EQ( each.user, NearestUserPinIcon( each.x, each.y ) ) << each.x << "," << each.y;
	}
}

class EditorGuiTest : public test::CLevelEditorTest
{
protected:
	void SetUp() override
	{
		test::CLevelEditorTest::SetUp();
		Open();
	}

	int AdvancedY() { return Gui()->GetAdvancedToolbar()->GetBackground()->GetRect().y; }
	int StopY() { return Gui()->GetStopWindow()->GetRect().y; }

	int Balls()
	{
		int count = 0;
		for( vorn::physics::b2PhysBody* body : Task()->GetBodies() )
			if( GetBridge( body ) && GetBridge( body )->HasName( "da_ball" ) )
				++count;
		return count;
	}
};

TEST_F(EditorGuiTest, TheAdvancedToolbarSlidesAwayAfterALittleMoreThan100Ms)
{
	ASSERT_EQ( CEditorAdvancedToolbar::SHOWN_Y, AdvancedY() );
	const int buttonY = Gui()->GetAdvancedToolbar()->GetRocketButton()->GetSprite()->GetRect().y;
	// 100 ms after the start it still stands.
	Frame( 50 );
	Frame( 50 );
	EXPECT_EQ( CEditorAdvancedToolbar::SHOWN_Y, AdvancedY() );
	Frame( 20 );
	EXPECT_EQ( CEditorAdvancedToolbar::SHOWN_Y + 50, AdvancedY() );
	// Two updates less than 18 ms apart: the second moves nothing.
	Frame( 17 );
	EXPECT_EQ( CEditorAdvancedToolbar::SHOWN_Y + 50, AdvancedY() );
	std::vector< int > places;
	for( int i = 0; i < 20; ++i )
	{
		Frame( 18 );
		places.push_back( AdvancedY() );
	}
	EXPECT_EQ( CEditorAdvancedToolbar::HIDDEN_Y, places.back() );
	for( std::size_t i = 1; i < places.size(); ++i )
		EXPECT_LE( places[ i - 1 ], places[ i ] );
	EXPECT_EQ( CEditorGui::HIDDEN, Gui()->GetAdvancedSlide().settled );
	EXPECT_EQ( buttonY + 100, Gui()->GetAdvancedToolbar()->GetRocketButton()->GetSprite()->GetRect().y );

	// The pointer in its place brings it back at once; away again, it
	// waits before it goes.
	Move( 520, 800 );
	EXPECT_EQ( CEditorGui::SHOWN, Gui()->GetAdvancedSlide().target );
	for( int i = 0; i < 20; ++i )
		Frame( 18 );
	EXPECT_EQ( CEditorAdvancedToolbar::SHOWN_Y, AdvancedY() );
	Move( 520, 400 );
	Frame( 50 );
	Frame( 50 );
	EXPECT_EQ( CEditorAdvancedToolbar::SHOWN_Y, AdvancedY() );
	Frame( 20 );
	EXPECT_LT( CEditorAdvancedToolbar::SHOWN_Y, AdvancedY() );
}

// The editor's view reaches a little below the hidden place: settled there
// the toolbar is taken off the screen, and it comes back as it starts to
// rise.
TEST_F(EditorGuiTest, TheHiddenAdvancedToolbarIsOutOfSight)
{
	CEditorAdvancedToolbar* toolbar = Gui()->GetAdvancedToolbar();
	const vorn::CSprite* const pictures[] = { toolbar->GetBackground().Get(), toolbar->GetUserPinsButton()->GetSprite().Get(),
		toolbar->GetRocketButton()->GetSprite().Get(), toolbar->GetForceButton()->GetSprite().Get() };
	const auto shown = [ &pictures ]()
	{
		int count = 0;
		for( const vorn::CSprite* picture : pictures )
			count += picture->GetParent() != nullptr;
		return count;
	};
	ASSERT_EQ( 4, shown() );
	Frame( 120 );
	for( int i = 0; i < 40 && Gui()->GetAdvancedSlide().settled != CEditorGui::HIDDEN; ++i )
	{
		EXPECT_EQ( 4, shown() ) << "sliding down at y " << AdvancedY();
		Frame( 18 );
	}
	EXPECT_EQ( CEditorAdvancedToolbar::HIDDEN_Y, AdvancedY() );
	EXPECT_EQ( 0, shown() );

	Move( 520, 800 );
	Frame( 18 );
	EXPECT_EQ( 4, shown() );
	EXPECT_GT( CEditorAdvancedToolbar::HIDDEN_Y, AdvancedY() );
}

TEST_F(EditorGuiTest, TheStopWindowPeeksRisesAndSinksDuringTestPlay)
{
	vorn::ui::CWidget* desktop = vorn::ui::CDesktopWidget::GetSingleton();
	ASSERT_EQ( desktop, Gui()->GetStopWindow()->GetParent() );
	EXPECT_EQ( "StopMenu Window", Gui()->GetStopWindow()->GetName() );
	EXPECT_EQ( CLevelEditorStopMenuWindow::HIDDEN_Y, StopY() );

	editor->ToggleSimulation();
	EXPECT_EQ( CEditorGui::HIDDEN, Gui()->GetStopWindowSlide().target );
	Frame( 50 );
	Frame( 50 );
	EXPECT_EQ( CLevelEditorStopMenuWindow::HIDDEN_Y, StopY() );
	for( int i = 0; i < 20; ++i )
		Frame( 18 );
	EXPECT_EQ( CLevelEditorStopMenuWindow::PEEKING_Y, StopY() );
	EXPECT_EQ( CLevelEditorStopMenuWindow::X, Gui()->GetStopWindow()->GetRect().x );

	// Into the strip at the bottom: it rises at once.
	Move( 900, 742 );
	EXPECT_EQ( CEditorGui::HIDDEN, Gui()->GetStopWindowSlide().target );
	Move( 900, 743 );
	EXPECT_EQ( CEditorGui::SHOWN, Gui()->GetStopWindowSlide().target );
	Frame( 20 );
	EXPECT_LT( StopY(), CLevelEditorStopMenuWindow::PEEKING_Y );
	for( int i = 0; i < 20; ++i )
		Frame( 18 );
	EXPECT_EQ( CLevelEditorStopMenuWindow::SHOWN_Y, StopY() );
	// A press on it belongs to the controls.
	EXPECT_TRUE( Gui()->IsPressOnControls( CIntPoint( 800, 700 ) ) );
	EXPECT_FALSE( Gui()->IsPressOnControls( CIntPoint( 400, 700 ) ) );

	// Within the keep area it stays; outside it sinks after 100 ms.
	Move( 800, 620 );
	EXPECT_EQ( CEditorGui::SHOWN, Gui()->GetStopWindowSlide().target );
	Move( 700, 600 );
	Frame( 50 );
	Frame( 50 );
	EXPECT_EQ( CLevelEditorStopMenuWindow::SHOWN_Y, StopY() );
	for( int i = 0; i < 20; ++i )
		Frame( 18 );
	EXPECT_EQ( CLevelEditorStopMenuWindow::PEEKING_Y, StopY() );
	EXPECT_FALSE( Gui()->IsPressOnControls( CIntPoint( 800, 740 ) ) );

	// The stop button brings the editor back; the window slides out.
	Gui()->GetStopWindow()->GetStopButton()->myOnClicked.Emit();
	EXPECT_TRUE( editor->IsEditing() );
	for( int i = 0; i < 20; ++i )
		Frame( 18 );
	EXPECT_EQ( CLevelEditorStopMenuWindow::HIDDEN_Y, StopY() );
}

TEST_F(EditorGuiTest, TheDesktopMayTakeTheStopWindowWithItWhenItGoesFirst)
{
	// The user-interface task ends before the editor's owner at exit.
	delete vorn::ui::CDesktopWidget::GetSingleton();
	EXPECT_EQ( nullptr, Gui()->GetStopWindow() );
	editor->ToggleSimulation();
	Move( 900, 750 );
	EXPECT_FALSE( Gui()->IsPressOnControls( CIntPoint( 800, 700 ) ) );
	for( int i = 0; i < 10; ++i )
		Frame( 18 );
	editor->ToggleSimulation();
	editor.reset();
}

TEST_F(EditorGuiTest, PressesBelongToTheToolbarsOnlyWhileThePointerIsOverThem)
{
	const CIntPoint onBall( 140, 820 );
	ASSERT_TRUE( Gui()->IsOverToolbars( onBall ) );
	EXPECT_FALSE( Gui()->IsOverToolbars( CIntPoint( 500, 300 ) ) );
	EXPECT_TRUE( Gui()->IsOverToolbars( CIntPoint( 950, 820 ) ) );
	// Away at first, even over the toolbars.
	EXPECT_EQ( CEditorGui::AWAY, Gui()->GetToolbarHover().target );
	EXPECT_FALSE( Gui()->IsPressOnControls( onBall ) );
	Move( onBall.x, onBall.y );
	EXPECT_EQ( CEditorGui::OVER, Gui()->GetToolbarHover().target );
	EXPECT_TRUE( Gui()->IsPressOnControls( onBall ) );
	Move( 500, 300 );
	EXPECT_FALSE( Gui()->IsPressOnControls( onBall ) );

	// A stroke that starts over a toolbar while the hover is away (just
	// after a drag-add) reaches the mouse controller.
	Move( onBall.x, onBall.y );
	Gui()->SetToolbarHover( CEditorGui::AWAY );
	editor->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
	EXPECT_TRUE( editor->GetEditorMouseController()->IsDrawing() );
	editor->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
}

TEST_F(EditorGuiTest, TheToolButtonsSwitchTheToolsAndTestPlayComesBackWithTheDrawingTool)
{
	CEditorDrawingToolbar* tools = Gui()->GetDrawingToolbar();
	ASSERT_EQ( CEditorDrawingToolbar::DRAWING_TOOL, tools->GetTool() );
	EXPECT_TRUE( tools->GetDrawButton()->IsSelected() );
	ILevelEditorCommandSet* commands = Impl();
	EXPECT_TRUE( commands->IsDrawingTool() );

	tools->GetMoveButton()->mySignalClick.Emit( 0 );
	EXPECT_TRUE( commands->IsMovingTool() );
	EXPECT_TRUE( editor->IsMovingTool() );
	EXPECT_FALSE( commands->IsDrawingTool() );
	EXPECT_TRUE( tools->GetMoveButton()->IsSelected() );
	EXPECT_FALSE( tools->GetDrawButton()->IsSelected() );

	tools->GetRopeButton()->mySignalClick.Emit( 0 );
	EXPECT_TRUE( commands->IsRopeMode() );
	EXPECT_FALSE( commands->IsMovingTool() );

	// Another part of the editor turned rope mode off: the toolbar's tool
	// is applied again.
	editor->SetRopeMode( false );
	editor->ApplyToolbarTool();
	EXPECT_TRUE( commands->IsRopeMode() );

	Gui()->GetPlayToolbar()->GetPlayButton()->mySignalClick.Emit( 0 );
	EXPECT_FALSE( editor->IsEditing() );
	// The buttons take no pointer during test play.
	EXPECT_FALSE( Gui()->GetButtonMouse()->IsEnabled() );
	EXPECT_EQ( CEditorDrawingToolbar::DRAWING_TOOL, tools->GetTool() );
	EXPECT_TRUE( commands->IsDrawingTool() );
	tools->GetMoveButton()->mySignalClick.Emit( 0 );
	editor->ToggleSimulation();
	EXPECT_EQ( CEditorDrawingToolbar::DRAWING_TOOL, tools->GetTool() );
	EXPECT_FALSE( editor->IsMovingTool() );
	EXPECT_TRUE( Gui()->GetButtonMouse()->IsEnabled() );
}

TEST_F(EditorGuiTest, DraggingTheBallButtonAddsOneBallThatFollowsThePointer)
{
	vorn::test::CLogCapture log;
	Move( 140, 822 );
	Frame();
	Press();
	Frame();
	for( int x = 142; x <= 150; x += 2 )
	{
		Move( x, 822 );
		Frame();
	}
	EXPECT_EQ( 1, Balls() );
	int called = 0;
	for( const std::string& line : log.Texts() )
		called += line.find( "AddBallOnDrag(" ) == 0 && line.find( ") - called!" ) != std::string::npos;
	EXPECT_EQ( 1, called ) << log.Joined();
	EXPECT_TRUE( editor->GetEditorMouseController()->IsDraggingObject() );

	// Out of the toolbar and into the level, where it stays.
	for( int y = 800; y >= 400; y -= 40 )
	{
		Move( 300, y );
		Frame();
	}
	Release();
	Frame();
	EXPECT_EQ( 1, Balls() );
	EXPECT_FALSE( editor->GetEditorMouseController()->IsDrawing() );
	vorn::physics::b2PhysBody* ball = Task()->FindBody( "da_ball" );
	ASSERT_NE( nullptr, ball );
	EXPECT_NEAR( ( 300.0f - 512.0f ) / 32.0f, ball->GetCenterPosition().x, 0.5f );
	EXPECT_NEAR( ( 400.0f - 584.0f ) / 32.0f, ball->GetCenterPosition().y, 0.5f );

	// The star button the same way, the pins button on its press.
	Move( 212, 822 );
	Frame();
	Press();
	Frame();
	Move( 214, 823 );
	Frame();
	EXPECT_TRUE( editor->GetEditorMouseController()->IsDraggingObject() );
	Move( 400, 300 );
	Frame();
	Release();
	Frame();
	EXPECT_FALSE( editor->GetEditorMouseController()->IsDrawing() );
}

} // end of anonymous namespace
} // end of namespace quillo
