// The main menu window and each pause menu on a real (virtual) display
// through the OpenGL back end, with one button under the pointer and one
// pressed. The pictures are kept under artefacts/menus/ in the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/mainmenuwidget.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "vorn/ui/desktopwidget.h"

namespace quillo {
namespace {

using namespace test;
using vorn::ui::CButtonWidget;

bool IsInk( const SRgb& c ) { return c.r + c.g + c.b < 300; }

int Brightness( const SRgb& c ) { return c.r + c.g + c.b; }

class MenuDisplayTest : public CDisplayTest
{
protected:
	void SetUpScene() override
	{
		// The options and the level list write into a HOME of the test's own.
		const char* home = std::getenv( "HOME" );
		myOldHome = home ? home : "";
		myHome = std::filesystem::path( ::testing::TempDir() ) / ( std::string( "menus_" ) + ::testing::UnitTest::GetInstance()->current_test_info()->name() );
		std::filesystem::remove_all( myHome );
		std::filesystem::create_directories( myHome );
		setenv( "HOME", myHome.c_str(), 1 );

		UseLevelCamera();
		LayPaper();
	}

	void TearDown() override
	{
		menu.reset();
		if( vorn::ui::CDesktopWidget::HasSingleton() )
			delete vorn::ui::CDesktopWidget::GetSingleton();
		CQuilloLevelList::Delete();
		CGlobalOptions::Delete();
		CDisplayTest::TearDown();
		setenv( "HOME", myOldHome.c_str(), 1 );
		std::error_code error;
		std::filesystem::remove_all( myHome, error );
	}

	void Build( const std::function< void( CMainMenuWidget& ) >& build, bool pause )
	{
		vorn::ui::CDesktopWidget* desktop = vorn::ui::CDesktopWidget::GetSingleton();
		desktop->Resize( 1024, 768 );
		if( pause )
			menu.reset( new CMainMenuWidget( desktop, desktop->GetRect(), "mainmenu Window", true ) );
		else
			menu.reset( new CMainMenuWidget( desktop, vorn::CRect< int >( 261, 250, 522, 505 ), "mainmenu_window", false ) );
		build( *menu );
		// The pause menus slide in from above.
		for( int i = 0; i < 40; ++i )
		{
			time->Advance( 16 );
			menu->UpdateSlideIn();
		}
	}

	// Every button shows its paper and its label in ink.
	void ExpectLabelledButtons( const std::string& name )
	{
		for( vorn::ui::CWidget* child : menu->GetChildren() )
		{
			if( child->GetName() != "budget_button" || child->GetSprite()->GetText().empty() )
				continue;
			const vorn::CRect< int > r = child->GetRect();
			const int cx = r.x + r.w / 2;
			const int cy = r.y + r.h / 2;
			EXPECT_GT( Count( cx, cy, 18, IsInk ), 20 ) << name << ": the label of " << child->GetSprite()->GetText();
			// A pause row's strip starts 20 pixels into its picture.
			EXPECT_FALSE( NearPaper( At( r.x + 32, cy ), 4 ) ) << name << ": the paper of " << child->GetSprite()->GetText();
		}
		EXPECT_EQ( 0, CountWhole( IsColourKey ) ) << name;
	}

	void Show( const std::string& name, CButtonWidget* hovered, CButtonWidget* pressed )
	{
		if( hovered )
			hovered->GetSprite()->PlayAnimation( "mouse_over" );
		if( pressed )
			pressed->GetSprite()->PlayAnimation( "mouse_button_down" );
		ShowFrames();
		SaveArtefact( "menus/" + name + ".png" );
		ExpectLabelledButtons( name );
	}

	std::unique_ptr< CMainMenuWidget > menu;

private:
	std::filesystem::path myHome;
	std::string myOldHome;
};

TEST_F(MenuDisplayTest, TheMainMenuWithAndWithoutContinue)
{
	Build( []( CMainMenuWidget& m ) { m.BuildMainMenu( true ); }, false );
	Show( "main_menu", menu->GetNewGameButton(), menu->GetOptionsButton() );

	Build( []( CMainMenuWidget& m ) { m.BuildMainMenu( false ); }, false );
	Show( "main_menu_without_continue", menu->GetLevelEditorButton(), nullptr );
}

TEST_F(MenuDisplayTest, ThePauseMenusOverALevelAReplayTheMapAndTheEditor)
{
	CQuilloLevelList::GetSingleton()->AddLevel( "data/levels/level01.xml" );
	CQuilloLevelList::GetSingleton()->GetStarManager().CollectStar( "data/levels/level01.xml", 0 );

	Build( []( CMainMenuWidget& m ) { m.BuildGamePauseMenu(); }, true );
	// The same button at rest and pressed: pressed paper is darker.
	CButtonWidget* restart = menu->GetRestartButton();
	ShowFrames();
	const vorn::CRect< int > r = restart->GetRect();
	const int atRest = Brightness( At( r.x + 30, r.y + r.h / 2 ) );
	Show( "pause_level", menu->GetOptionsButton(), restart );
	EXPECT_LT( Brightness( At( r.x + 31, r.y + r.h / 2 + 1 ) ), atRest ) << "the pressed look is darker";

	Build( []( CMainMenuWidget& m ) { m.BuildPlaybackPauseMenu(); }, true );
	Show( "pause_replay", menu->GetLoadLevelButton(), menu->GetContinueButton() );

	Build( []( CMainMenuWidget& m ) { m.BuildMapPauseMenu(); }, true );
	Show( "pause_map", menu->GetClearMapsButton(), menu->GetLoadLevelButton() );

	Build( []( CMainMenuWidget& m ) { m.BuildEditorPauseMenu(); }, true );
	Show( "pause_editor", menu->GetSaveButton(), menu->GetUploadButton() );
}

} // namespace
} // namespace quillo
