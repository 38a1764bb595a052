#include "quillo_full/ui/slideshow.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/popuphandler.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/kernel.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/ui/widget.h"
#include "vorn/ui/widgetrouting.h"

using namespace quillo;

namespace {

// Notes the lines that reach it as "Note(...)".
class CNoteCommand : public vorn::CConsoleCommand
{
public:
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		notes.push_back( args != nullptr && args->Count() > 0 ? args->GetString( 0 ) : std::string() );
		return std::string();
	}
	std::string Execute() override { return Execute( nullptr ); }

	std::vector< std::string > notes;
};

// Stands in for the game task: its pop-up lines reach the test's handler.
class CGamePopUpTask : public vorn::CTask
{
public:
	void Update() override {}
	bool HandleConsoleCommand( const std::string& line ) override
	{
		if( ourHandler == nullptr )
			return true;
		if( line == "ClosePopUp()" )
			ourHandler->ClosePopUp();
		else if( line.compare( 0, 10, "OpenPopUp(" ) == 0 && line.back() == ')' )
			ourHandler->OpenPopUp( PopUpKindFromName( line.substr( 10, line.size() - 11 ) ), {} );
		return true;
	}
	static CPopUpHandler* ourHandler;
};
CPopUpHandler* CGamePopUpTask::ourHandler = nullptr;

// A window that opens at once and stays, for lines that open another one.
class CStillWindow : public IPopUpWindow
{
public:
	CStillWindow() : IPopUpWindow( Position( 0, 0 ), Position( 0, 0 ) ) { ++ourMade; }
	static int ourMade;
};
int CStillWindow::ourMade = 0;

const CPopUpKindRegistration theStillKind( POPUP_OPTIONS, []( const std::vector< std::string >& ) -> IPopUpWindow* {
	return new CStillWindow;
} );

// Each test works in a scratch folder with a data folder of its own: the
// slide-show files and the slides' pictures (empty files that the memory
// back end "loads" at a size of its own).
class SlideShowTest : public vorn::test::CUiTest
{
protected:
	void SetUp() override
	{
		CUiTest::SetUp();
		char cwd[ 4096 ];
		ASSERT_NE( nullptr, getcwd( cwd, sizeof( cwd ) ) );
		mySourceFolder = cwd;
		const char* tmp = std::getenv( "TEST_TMPDIR" );
		std::string pattern = std::string( tmp != nullptr ? tmp : "/tmp" ) + "/slideshowXXXXXX";
		ASSERT_NE( nullptr, mkdtemp( &pattern[ 0 ] ) );
		ASSERT_EQ( 0, chdir( pattern.c_str() ) );
		vorn::CFileSystemUtils::CreateDirectoryRecursive( "data/slides" );
		for( const char* picture : { "a", "b", "c" } )
		{
			const std::string file = std::string( "data/slides/" ) + picture + ".png";
			std::ofstream( file.c_str() ) << "";
			factory->AddImage( file, 64, 32 );
		}
		vorn::CApplicationFactory::GetSingleton()->GetConsole()->RegisterCommand( "Note", &note );
		if( vorn::CKernel::HasSingleton() )
			delete vorn::CKernel::GetSingleton();
		vorn::CKernel::GetSingleton();
		vorn::CTaskFactory::GetSingleton()->GetMakers().Register< CGamePopUpTask >( "slideshowtest_game" );
		ASSERT_TRUE( vorn::CTaskFactory::GetSingleton()->StartTask( "slideshowtest_game", "Game", 10, nullptr ) );
		CStillWindow::ourMade = 0;
	}

	void TearDown() override
	{
		CGamePopUpTask::ourHandler = nullptr;
		vorn::CKernel::GetSingleton()->Quit();
		vorn::CKernel::GetSingleton()->Run();
		vorn::CTaskFactory::GetSingleton()->RemoveDeadTasks();
		delete vorn::CKernel::GetSingleton();
		vorn::CApplicationFactory::GetSingleton()->GetConsole()->UnregisterCommand( "Note" );
		EXPECT_EQ( 0, chdir( mySourceFolder.c_str() ) );
		CUiTest::TearDown();
	}

	static void Write( const std::string& file, const std::string& text )
	{
		std::ofstream( file.c_str() ) << text;
	}

	// One step of the handler, 17 ms on.
	void Step( CPopUpHandler& handler )
	{
		Advance( 17 );
		handler.Update();
	}

	static std::string FirstSlide( const CSlideShow& show )
	{
		return show.GetSlides().empty() ? std::string( "<none>" ) : show.GetSlides().front()->myFileName;
	}

	CNoteCommand note;

private:
	std::string mySourceFolder;
};

} // namespace

// Slides of 1000, 2000 and 500 ms, the first counted from the reading of the
// file: each ends at the first step past its time; the command runs once
// and the window is gone in that same step.
TEST_F( SlideShowTest, SlidesEndAtTheFirstStepPastTheirTimes )
{
	Write( "data/slides/show.xml",
		"<SlideShow><CommandAtEnd>Note(end)</CommandAtEnd>"
		"<Slide filename=\"data/slides/a.png\" wait_time=\"1000\"/>"
		"<Other filename=\"data/slides/c.png\" wait_time=\"5\"/>"
		"<Slide filename=\"data/slides/b.png\" wait_time=\"2000\"/>"
		"<Slide filename=\"data/slides/c.png\" wait_time=\"500\"/></SlideShow>" );
	CPopUpHandler handler;
	CGamePopUpTask::ourHandler = &handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_SLIDESHOW, { "data/slides/show.xml" } ) );
	CSlideShow* show = dynamic_cast< CSlideShow* >( handler.GetCurrentWindow() );
	ASSERT_NE( nullptr, show );
	ASSERT_EQ( 3u, show->GetSlides().size() );
	EXPECT_EQ( "Note(end)", show->GetCommandAtEnd() );
	EXPECT_FALSE( show->IsMoving() );

	// Counted from the reading of the file, not from the first step.
	Advance( 500 );
	unsigned int elapsed = 500;
	std::vector< std::pair< std::string, unsigned int > > changes;
	std::string first = FirstSlide( *show );
	for( int steps = 0; steps < 400 && handler.GetCurrentWindow() != nullptr; ++steps )
	{
		Step( handler );
		elapsed += 17;
		if( handler.GetCurrentWindow() == nullptr )
		{
			changes.push_back( std::make_pair( std::string( "gone" ), elapsed ) );
			break;
		}
		EXPECT_TRUE( note.notes.empty() ) << elapsed;
		ASSERT_TRUE( show->GetSlides().front()->mySprite.IsValid() ) << elapsed;
		EXPECT_FALSE( show->GetSlides().front()->mySprite->GetUseCamera() ) << "fixed to the screen";
		if( FirstSlide( *show ) != first )
		{
			first = FirstSlide( *show );
			changes.push_back( std::make_pair( first, elapsed ) );
		}
	}
	const std::vector< std::pair< std::string, unsigned int > > expected = {
		{ "data/slides/b.png", 1010 },
		{ "data/slides/c.png", 1010 + 2006 },
		{ "gone", 1010 + 2006 + 510 },
	};
	EXPECT_EQ( expected, changes );
	EXPECT_EQ( std::vector< std::string >{ "end" }, note.notes );
	EXPECT_EQ( nullptr, handler.GetLeavingWindow() ) << "deleted in the same step";
	EXPECT_TRUE( handler.IsFinished() );
}

// A first slide of wait 0 ends at the first step and is never made; a later
// one is shown for one step.
TEST_F( SlideShowTest, SlidesOfNoTime )
{
	Write( "data/slides/show.xml",
		"<Show><Slide filename=\"data/slides/a.png\" wait_time=\"0\"/>"
		"<Slide filename=\"data/slides/b.png\" wait_time=\"100\"/>"
		"<Slide filename=\"data/slides/c.png\"/>"
		"<Slide filename=\"data/slides/a.png\" wait_time=\"100\"/></Show>" );
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_SLIDESHOW, { "data/slides/show.xml" } ) );
	CSlideShow* show = dynamic_cast< CSlideShow* >( handler.GetCurrentWindow() );
	ASSERT_NE( nullptr, show );
	EXPECT_EQ( "", show->GetCommandAtEnd() );
	const int loadsBefore = factory->loads;
	Step( handler );
	EXPECT_EQ( "data/slides/b.png", FirstSlide( *show ) );
	EXPECT_EQ( loadsBefore + 1, factory->loads ) << "the first slide was never made";
	for( int i = 0; i < 5; ++i )
		Step( handler );
	EXPECT_EQ( "data/slides/b.png", FirstSlide( *show ) ) << "85 ms are not over 100";
	Step( handler );
	EXPECT_EQ( "data/slides/c.png", FirstSlide( *show ) ) << "a slide without wait_time waits 0";
	EXPECT_TRUE( show->GetSlides().front()->mySprite.IsValid() );
	Step( handler );
	EXPECT_EQ( "data/slides/a.png", FirstSlide( *show ) ) << "shown for one step";
}

// Closing lines run from inside the show's own step: it leaves in that
// step, and a line that opens another window replaces it.
TEST_F( SlideShowTest, CommandAtEndClosesOrReplacesTheShow )
{
	for( const char* command : { "Game::ClosePopUp()", "Game::OpenPopUp(popup_options)" } )
	{
		SCOPED_TRACE( command );
		Write( "data/slides/show.xml", std::string( "<SlideShow><CommandAtEnd>" ) + command +
			"</CommandAtEnd><Slide filename=\"data/slides/a.png\" wait_time=\"30\"/></SlideShow>" );
		CStillWindow::ourMade = 0;
		CPopUpHandler handler;
		CGamePopUpTask::ourHandler = &handler;
		ASSERT_TRUE( handler.OpenPopUp( POPUP_SLIDESHOW, { "data/slides/show.xml" } ) );
		Step( handler );
		ASSERT_NE( nullptr, dynamic_cast< CSlideShow* >( handler.GetCurrentWindow() ) );
		Step( handler );
		EXPECT_EQ( nullptr, handler.GetLeavingWindow() );
		if( std::string( command ) == "Game::ClosePopUp()" )
		{
			EXPECT_EQ( nullptr, handler.GetCurrentWindow() );
			EXPECT_TRUE( handler.IsFinished() );
		}
		else
		{
			EXPECT_EQ( 1, CStillWindow::ourMade );
			EXPECT_NE( nullptr, dynamic_cast< CStillWindow* >( handler.GetCurrentWindow() ) );
		}
		CGamePopUpTask::ourHandler = nullptr;
	}
}

// The credits from the options: the player's click on Credits puts the show
// in the options' place; one Escape ends the show and brings the options
// back, as the show's end would, and the next Escape closes them.
TEST_F( SlideShowTest, OneEscapeOnTheCreditsBringsBackTheOptions )
{
	Write( "data/slides/show.xml", "<SlideShow><CommandAtEnd>Game::OpenPopUp(popup_options)</CommandAtEnd>"
		"<Slide filename=\"data/slides/a.png\" wait_time=\"3500\"/></SlideShow>" );
	CPopUpHandler handler;
	CGamePopUpTask::ourHandler = &handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_OPTIONS, {} ) );
	IPopUpWindow* options = handler.GetCurrentWindow();
	{
		const vorn::ui::CPlayerInputScope click;
		ASSERT_TRUE( handler.OpenPopUp( POPUP_SLIDESHOW, { "data/slides/show.xml" } ) );
	}
	ASSERT_NE( nullptr, dynamic_cast< CSlideShow* >( handler.GetCurrentWindow() ) );
	EXPECT_EQ( options, handler.GetLeavingWindow() ) << "the options went";
	Step( handler );
	handler.ClosePopUp();
	EXPECT_EQ( 2, CStillWindow::ourMade );
	EXPECT_NE( nullptr, dynamic_cast< CStillWindow* >( handler.GetCurrentWindow() ) ) << "the options came back";
	Step( handler );
	EXPECT_FALSE( handler.IsFinished() );
	handler.ClosePopUp();
	Step( handler );
	EXPECT_TRUE( handler.IsFinished() );
	EXPECT_EQ( 2, CStillWindow::ourMade );
}

// Escape ends the show as its last slide would: its slides' pictures go,
// its command runs once (the credits go back to the options), and the show
// closes at the next step; Enter does nothing.
TEST_F( SlideShowTest, EscapeClosesTheShowAndReleasesItsPictures )
{
	Write( "data/slides/show.xml",
		"<SlideShow><CommandAtEnd>Note(end)</CommandAtEnd>"
		"<Slide filename=\"data/slides/a.png\" wait_time=\"1000\"/>"
		"<Slide filename=\"data/slides/b.png\" wait_time=\"1000\"/></SlideShow>" );
	const int liveBefore = vorn::test::CPixelMemory::GetLiveCount();
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_SLIDESHOW, { "data/slides/show.xml" } ) );
	Step( handler );
	EXPECT_GT( vorn::test::CPixelMemory::GetLiveCount(), liveBefore ) << "the first slide's picture";
	handler.EnterPressed();
	Step( handler );
	ASSERT_NE( nullptr, handler.GetCurrentWindow() );
	EXPECT_FALSE( handler.GetCurrentWindow()->IsDone() );
	handler.ClosePopUp();
	Step( handler );
	EXPECT_EQ( nullptr, handler.GetCurrentWindow() );
	EXPECT_EQ( nullptr, handler.GetLeavingWindow() );
	EXPECT_TRUE( handler.IsFinished() );
	EXPECT_EQ( liveBefore, vorn::test::CPixelMemory::GetLiveCount() );
	EXPECT_EQ( std::vector< std::string >{ "end" }, note.notes );
}

// A missing file: the parser's line, the empty example slide for no time,
// then the empty command. A name outside the data folder is not even read.
TEST_F( SlideShowTest, MissingOrRefusedFileShowsTheExampleSlide )
{
	const struct
	{
		const char* file;
		const char* logged;
	} cases[] = {
		{ "data/slides/missing.xml", "Unable to open xml-file: data/slides/missing.xml" },
		{ "../data/slides/show.xml", "CSlideShow: not a file of the game's data: ../data/slides/show.xml" },
		{ "/etc/passwd", "CSlideShow: not a file of the game's data: /etc/passwd" },
	};
	Write( "data/slides/show.xml", "<SlideShow><CommandAtEnd>Note(end)</CommandAtEnd></SlideShow>" );
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.file );
		vorn::test::CLogCapture log;
		CPopUpHandler handler;
		ASSERT_TRUE( handler.OpenPopUp( POPUP_SLIDESHOW, { c.file } ) );
		CSlideShow* show = dynamic_cast< CSlideShow* >( handler.GetCurrentWindow() );
		ASSERT_NE( nullptr, show );
		EXPECT_TRUE( log.Contains( c.logged ) );
		ASSERT_EQ( 1u, show->GetSlides().size() );
		EXPECT_EQ( "", FirstSlide( *show ) );
		EXPECT_EQ( 0u, show->GetSlides().front()->myWaitTime );
		Step( handler );
		EXPECT_EQ( nullptr, handler.GetCurrentWindow() );
		EXPECT_TRUE( handler.IsFinished() );
	}
	EXPECT_TRUE( note.notes.empty() );
}

// Slides whose pictures are refused or missing show nothing, log once, and
// their time runs; wait times that are no numbers keep 0.
TEST_F( SlideShowTest, BadSlidesShowNothingAndTheirTimeRuns )
{
	Write( "data/slides/show.xml",
		"<SlideShow><CommandAtEnd>Note(end)</CommandAtEnd>"
		"<Slide filename=\"/etc/passwd\" wait_time=\"40\"/>"
		"<Slide filename=\"data/slides/none.png\" wait_time=\"-5\"/>"
		"<Slide filename=\"data/slides/b.png\" wait_time=\"99999999999999999999\"/></SlideShow>" );
	vorn::test::CLogCapture log;
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_SLIDESHOW, { "data/slides/show.xml" } ) );
	CSlideShow* show = dynamic_cast< CSlideShow* >( handler.GetCurrentWindow() );
	ASSERT_NE( nullptr, show );
	ASSERT_EQ( 3u, show->GetSlides().size() );
	const std::vector< unsigned int > waits = { 40, 0, 4294967295u };
	std::vector< unsigned int > read;
	for( const auto& slide : show->GetSlides() )
		read.push_back( slide->myWaitTime );
	EXPECT_EQ( waits, read );
	EXPECT_TRUE( log.Contains( "CSlideShow: a wait_time that is no number of milliseconds: -5" ) );

	Step( handler );
	EXPECT_FALSE( show->GetSlides().front()->mySprite.IsValid() );
	const size_t linesAfterFirstStep = log.Lines().size();
	EXPECT_GT( linesAfterFirstStep, 0u );
	Step( handler );
	EXPECT_EQ( "/etc/passwd", FirstSlide( *show ) ) << "its time runs";
	EXPECT_EQ( linesAfterFirstStep, log.Lines().size() ) << "asked for once";
	Step( handler );
	EXPECT_EQ( "data/slides/none.png", FirstSlide( *show ) );
	Step( handler );
	EXPECT_EQ( "data/slides/b.png", FirstSlide( *show ) );
	EXPECT_TRUE( show->GetSlides().front()->mySprite.IsValid() );
}

// The example file is written at every opening when "temp" exists, and
// only then.
TEST_F( SlideShowTest, ExampleFileOnlyWhenTheTempFolderExists )
{
	{
		CSlideShow show( Desktop(), "data/slides/missing.xml" );
	}
	EXPECT_FALSE( vorn::CFileSystemUtils::FileExists( CSlideShow::EXAMPLE_FILE ) );
	vorn::CFileSystemUtils::CreateDirectoryRecursive( "temp" );
	Write( CSlideShow::EXAMPLE_FILE, "old" );
	{
		CSlideShow show( Desktop(), "data/slides/missing.xml" );
	}
	std::ifstream in( CSlideShow::EXAMPLE_FILE );
	const std::string text( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );
	EXPECT_NE( std::string::npos, text.find( "<SlideShow>" ) ) << text;
	EXPECT_NE( std::string::npos, text.find( "<CommandAtEnd" ) ) << text;
	EXPECT_NE( std::string::npos, text.find( "<Slide filename=\"\" wait_time=\"0\"" ) ) << text;
}

// The shipped credits, read from the source folder as the game reads them:
// hand-drawn cards fixed to the screen, then back to the options box.
class ShippedCreditsTest : public vorn::test::CUiTest
{
};

TEST_F( ShippedCreditsTest, CreditsNameTheirCardsAndGoBackToTheOptions )
{
	vorn::test::CLogCapture log;
	CSlideShow show( Desktop(), "data/gfx/credits.xml" );
	EXPECT_EQ( "Game::OpenPopUp(popup_options)", show.GetCommandAtEnd() );
	ASSERT_GE( show.GetSlides().size(), 3u );
	ASSERT_LE( show.GetSlides().size(), 4u );
	for( const auto& slide : show.GetSlides() )
	{
		SCOPED_TRACE( slide->myFileName );
		EXPECT_EQ( slide->myFileName, vorn::CheckDataFileName( slide->myFileName, std::string(), "test" ) );
		EXPECT_GE( slide->myWaitTime, 2000u );
	}
	EXPECT_TRUE( log.Lines().empty() );
}

// The credits opened from a menu (a window of rows, as deep in the widget
// tree as the pause menus go): each card is drawn over every picture of the
// menu, which was there before it, and the menu's rows never come through.
TEST_F( ShippedCreditsTest, EachCardLiesInFrontOfTheMenuItWasOpenedFrom )
{
	vorn::ui::CWidget* menu = new vorn::ui::CWidget( Desktop(), vorn::CRect< int >( 0, 0, 1024, 768 ), false, "menu", "" );
	std::vector< vorn::ui::CWidget* > rows;
	for( int i = 0; i < 12; ++i )
		rows.push_back( new vorn::ui::CWidget( menu, vorn::CRect< int >( 274, 119 + 40 * i, 475, 40 ), false, "row",
			"data/gfx/ui/pause_background.xml" ) );
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_SLIDESHOW, { "data/gfx/credits.xml" } ) );
	CSlideShow* show = dynamic_cast< CSlideShow* >( handler.GetCurrentWindow() );
	ASSERT_NE( nullptr, show );
	// Every card as it comes, up to the last one (the show ends after it).
	std::vector< std::string > seen;
	for( int frame = 0; frame < 600 && seen.size() < 3; ++frame )
	{
		Advance( 17 );
		handler.Update();
		ASSERT_EQ( show, handler.GetCurrentWindow() );
		const CSlideShow::CSlide& slide = *show->GetSlides().front();
		if( !slide.mySprite.IsValid() || ( !seen.empty() && seen.back() == slide.myFileName ) )
			continue;
		seen.push_back( slide.myFileName );
		for( const vorn::ui::CWidget* row : rows )
		{
			ASSERT_TRUE( row->GetSprite().IsValid() );
			EXPECT_LT( slide.mySprite->GetZ(), row->GetSprite()->GetZ() ) << slide.myFileName << " under a row of the menu";
		}
	}
	EXPECT_EQ( 3u, seen.size() );
	delete menu;
}
