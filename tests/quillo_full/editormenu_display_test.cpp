// The editor's pause menu over its faders, and the in-game file dialogs in
// front of it, on a real (virtual) display through the OpenGL back end. The
// pictures are kept under artefacts/editormenu/ in the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "quillo_full/blackfader.h"
#include "quillo_full/editormenu.h"
#include "quillo_full/filedialogs.h"
#include "quillo_full/ingamefiledialogs.h"
#include "quillo_full/mainmenuwidget.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "vorn/ui/desktopwidget.h"

namespace quillo {
namespace {

using namespace test;

bool IsInk( const SRgb& c ) { return c.r + c.g + c.b < 300; }

class EditorMenuDisplayTest : public CDisplayTest
{
protected:
	void SetUpScene() override
	{
		const char* home = std::getenv( "HOME" );
		myOldHome = home ? home : "";
		myHome = std::filesystem::path( ::testing::TempDir() ) / ( std::string( "editormenu_" ) + ::testing::UnitTest::GetInstance()->current_test_info()->name() );
		std::filesystem::remove_all( myHome );
		std::filesystem::create_directories( myHome );
		setenv( "HOME", myHome.c_str(), 1 );
		std::filesystem::remove_all( GetMyLevelsFolder() );

		UseLevelCamera();
		LayPaper();
		vorn::ui::CDesktopWidget::GetSingleton()->Resize( 1024, 768 );
	}

	void TearDown() override
	{
		menu.reset();
		if( CBlackFaderUpdator* job = GetBlackFaderJob() )
			delete job;
		if( vorn::ui::CDesktopWidget::HasSingleton() )
			delete vorn::ui::CDesktopWidget::GetSingleton();
		CQuilloLevelList::Delete();
		CGlobalOptions::Delete();
		CDisplayTest::TearDown();
		setenv( "HOME", myOldHome.c_str(), 1 );
		std::error_code error;
		std::filesystem::remove_all( myHome, error );
	}

	// The menu after it slid in and its faders drifted a while.
	void OpenMenu()
	{
		menu.reset( new CEditorMenu );
		for( int i = 0; i < 80; ++i )
		{
			time->Advance( 18 );
			menu->Update();
		}
	}

	CInGameFileDialogs* Dialogs() const { return dynamic_cast< CInGameFileDialogs* >( menu->GetDialogs() ); }

	void Keep( const std::string& name )
	{
		ShowFrames();
		SaveArtefact( "editormenu/" + name + ".png" );
	}

	std::unique_ptr< CEditorMenu > menu;

private:
	std::filesystem::path myHome;
	std::string myOldHome;
};

TEST_F(EditorMenuDisplayTest, TheMenuOverItsFadersThenTheDialogsInFrontOfIt)
{
	for( const char* name : { "my ramp.png", "tower.png", "the long fall.png" } )
		std::ofstream( GetMyLevelsFolder() + name ) << "level";

	OpenMenu();
	Keep( "menu" );
	const vorn::CRect< int > save = menu->GetWindow()->GetSaveButton()->GetRect();
	EXPECT_GT( Count( save.x + save.w / 2, save.y + save.h / 2, 18, IsInk ), 20 ) << "the Save label";
	// The faders tint the paper beside the menu.
	EXPECT_FALSE( NearPaper( At( 100, 400 ), 2 ) );

	menu->OnLoadClicked();
	ASSERT_NE( nullptr, Dialogs() );
	ASSERT_TRUE( Dialogs()->IsOpen() );
	Keep( "load_dialog" );
	CFileDialogWindow* window = Dialogs()->GetWindow();
	for( int row = 0; row < 3; ++row )
	{
		const vorn::CRect< int > r = window->GetRow( row )->GetRect();
		EXPECT_GT( Count( r.x + 40, r.y + r.h / 2, 8, IsInk ), 10 ) << "row " << row << " names its level in front of the menu";
	}
	const vorn::CRect< int > empty = window->GetRow( 5 )->GetRect();
	EXPECT_EQ( 0, Count( empty.x + 40, empty.y + empty.h / 2, 8, IsInk ) ) << "an empty row in front of the menu's buttons";
	Dialogs()->Cancel();

	menu->OnSaveClicked();
	ASSERT_TRUE( Dialogs()->IsOpen() );
	Dialogs()->GetWindow()->GetNameInput()->SetText( "my ramp" );
	Keep( "save_dialog" );
	const vorn::CRect< int > input = Dialogs()->GetWindow()->GetNameInput()->GetRect();
	EXPECT_GT( Count( input.x + 40, input.y + input.h / 2, 8, IsInk ), 10 ) << "the typed name";

	Dialogs()->GetWindow()->OnAccept();
	ASSERT_TRUE( Dialogs()->IsOpen() ) << "my ramp exists: the question";
	EXPECT_EQ( CFileDialogWindow::KIND_QUESTION, Dialogs()->GetWindow()->GetKind() );
	Keep( "overwrite_question" );
	// Only the question shows: the rows of the save dialog are gone.
	EXPECT_EQ( 0, Count( 512, 216, 8, IsInk ) ) << "where the first row of the save dialog was";
	// No, the answer that Return gives, in green with the Return key's
	// arrow at its right end; Yes in the plain look.
	const vorn::CRect< int > no = Dialogs()->GetWindow()->GetCancelButton()->GetRect();
	const vorn::CRect< int > yes = Dialogs()->GetWindow()->GetAcceptButton()->GetRect();
	const auto green = []( const SRgb& c ) { return c.g > c.r + 12 && c.g > c.b + 20; };
	EXPECT_GT( Count( no.x + 20, no.y + 15, 8, green ), 80 ) << "No is green";
	EXPECT_EQ( 0, Count( yes.x + 20, yes.y + 15, 8, green ) ) << "Yes is not";
	EXPECT_GT( Count( no.x + 117, no.y + 15, 6, IsInk ), 8 ) << "the Return arrow on No";
	EXPECT_EQ( 0, Count( yes.x + 117, yes.y + 15, 6, IsInk ) ) << "none on Yes";
	Dialogs()->GetWindow()->OnCancel();
	EXPECT_FALSE( menu->IsSaveRequested() );
	time->Advance( 18 );
	menu->Update();
	Keep( "menu_again" );
}

} // namespace
} // namespace quillo
