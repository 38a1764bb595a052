/*
 * Drives CTaskDebug through its console commands and checks the console window, the assert ban,
 * mouse recording and the frame rate text. The fixture builds the user interface first and starts
 * the task on top of it; teardown goes the other way round. A test that kills the task itself
 * starts it again at its end, so that teardown always ends a running task. The assert ban and the
 * event bridge outlive a single task.
 */
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/assert.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/taskdebug.h"
#include "vorn/ui/consolewindow.h"
#include "vorn/ui/windowwidget.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace vorn {
namespace test {
namespace {

class DebugTaskTest : public CUiTest
{
protected:
	void SetUp() override
	{
		CUiTest::SetUp();
		Desktop();
		task = new CTaskDebug;
		task->Init();
	}

	void TearDown() override
	{
		task->OnKill();
		delete task;
		// The ban is global and BanAsserts changes it, so it is lifted here to keep asserts
		// working in the tests that follow.
		BanAllAsserts( false );
		CUiTest::TearDown();
	}

	// Hands the line straight to the task, so commands work without an open console window.
	void Run(const std::string& line) { task->HandleConsoleCommand( line ); }

	CTaskDebug* task = nullptr;
};

TEST_F(DebugTaskTest, ToggleConsoleOpensAndClosesTheWindow)
{
	Run( "ToggleConsole()" );
	ASSERT_NE( nullptr, task->GetConsoleWindow() );
	EXPECT_TRUE( task->GetConsoleWindow()->IsOpen() );
	EXPECT_NE( nullptr, ui::CDesktopWidget::GetSingleton()->FindByName( "Dev-tool" ) );
	// The parameters are ignored: this toggles just as the empty form does.
	Run( "ToggleConsole(1, 2)" );
	EXPECT_FALSE( task->GetConsoleWindow()->IsOpen() );
}

TEST_F(DebugTaskTest, CloseButtonClosesAtTheNextUpdate)
{
	Run( "ToggleConsole()" );
	task->GetConsoleWindow()->GetWindow()->OnClose();
	// The close button only leaves a request; the window stays open until the next Update carries
	// it out. The toggle afterwards must open it at once, which shows that the task knows the
	// window was closed this way.
	EXPECT_TRUE( task->GetConsoleWindow()->IsOpen() );
	task->Update();
	EXPECT_FALSE( task->GetConsoleWindow()->IsOpen() );
	Run( "ToggleConsole()" );
	EXPECT_TRUE( task->GetConsoleWindow()->IsOpen() );
}

TEST_F(DebugTaskTest, BanAssertsTruncatesItsNumber)
{
	// The number loses its fraction before it is compared with zero: 2.7 becomes 2 and bans, 0.5
	// becomes 0 and lifts the ban. A word logs the usage line and still bans.
	struct { const char* line; bool banned; int usage; } cases[] = {
		{ "BanAsserts(1)", true, 0 },
		{ "BanAsserts(0)", false, 0 },
		{ "BanAsserts(2.7)", true, 0 },
		{ "BanAsserts(0.5)", false, 0 },
		{ "BanAsserts(word)", true, 1 },
	};
	for( const auto& c : cases )
	{
		// Starts from the opposite state, so a command that changes nothing fails the check.
		BanAllAsserts( !c.banned );
		CLogCatcher log;
		Run( c.line );
		EXPECT_EQ( c.banned, AreAssertsBanned() ) << c.line;
		EXPECT_EQ( c.usage, log.Count( "BanAsserts - command, need atleast on parameter." ) ) << c.line;
	}
}

TEST_F(DebugTaskTest, RecordInputNeedsAFileName)
{
	CLogCatcher log;
	// A number does not count as a file name, so this is refused just like a call without
	// parameters.
	Run( "RecordInput(12)" );
	Run( "PlaybackInput()" );
	EXPECT_EQ( nullptr, task->GetRecordingDevice() );
	EXPECT_EQ( 1, log.Count( "RecordInput -command, requires atleast one parameter, the file recording is saved to." ) );
	EXPECT_EQ( 1, log.Count( "PlaybackInput -command, requires atleast one parameter, the file recording is saved to." ) );
}

std::string ReadAll(const std::string& path)
{
	// A missing file reads as an empty string. A check that some text is absent would pass on it,
	// so the tests also look for text that must be there.
	std::ifstream file( path.c_str() );
	return std::string( std::istreambuf_iterator< char >( file ), std::istreambuf_iterator< char >() );
}

TEST_F(DebugTaskTest, ASecondRecordingEndsTheFirst)
{
	const std::string first = CFileSystemUtils::GetAppDataPath( "recordings/debugtask_first.txt" );
	const std::string second = CFileSystemUtils::GetAppDataPath( "recordings/debugtask_second.txt" );
	Run( "RecordInput(\"debugtask_first.txt\")" );
	ASSERT_NE( nullptr, task->GetRecordingDevice() );
	// Three moves mark three periods: 11 12 belongs to the first recording, 21 22 to the second,
	// and 31 32 comes after the kill and must be in neither.
	CEventBridge::GetSingleton()->OnMouseMove( 11, 12, 0, 0 );
	Run( "RecordInput(\"debugtask_second.txt\")" );
	CEventBridge::GetSingleton()->OnMouseMove( 21, 22, 0, 0 );
	task->OnKill();
	EXPECT_EQ( nullptr, task->GetRecordingDevice() );
	CEventBridge::GetSingleton()->OnMouseMove( 31, 32, 0, 0 );

	const std::string firstText = ReadAll( first );
	const std::string secondText = ReadAll( second );
	// The search text starts after the time, which depends on the running clock.
	EXPECT_NE( std::string::npos, firstText.find( " mm 11 12" ) );
	EXPECT_EQ( std::string::npos, firstText.find( " mm 21 22" ) );
	EXPECT_NE( std::string::npos, secondText.find( " mm 21 22" ) );
	EXPECT_EQ( std::string::npos, secondText.find( " mm 31 32" ) );
	std::remove( first.c_str() );
	std::remove( second.c_str() );
	task->Init();
}

TEST_F(DebugTaskTest, RecordingNamedLikeTheLogLeavesTheRunningLogAlone)
{
	// Written before the recording starts, so it would be lost if the recorder emptied the running
	// log.
	CLog::GetSingleton()->Error() << "written before the recording" << std::endl;
	Run( "RecordInput(\"log.txt\")" );
	ASSERT_NE( nullptr, task->GetRecordingDevice() );
	CEventBridge::GetSingleton()->OnMouseMove( 11, 12, 0, 0 );
	task->OnKill();
	EXPECT_NE( std::string::npos, ReadAll( CFileSystemUtils::GetAppDataPath( "log.txt" ) ).find( "<!> written before the recording\n" ) );
	EXPECT_NE( std::string::npos, ReadAll( CFileSystemUtils::GetAppDataPath( "recordings/log.txt" ) ).find( " mm 11 12" ) );
	task->Init();
}

TEST_F(DebugTaskTest, FrameRateCountsTheUpdatesOfEachPeriod)
{
	CTextSprite* text = task->GetFrameRateText();
	ASSERT_NE( nullptr, text );
	// 62 updates of 16 ms make 992 ms, just short of a second, so no text is set yet. The next one
	// reaches 1008 ms and shows all 63 updates.
	for( int frame = 0; frame < 62; ++frame )
	{
		Advance( 16 );
		task->Update();
	}
	EXPECT_EQ( "", text->GetText() );
	Advance( 16 );
	task->Update();
	EXPECT_EQ( "Fps: 63", text->GetText() );
	// Another 63 updates give the same figure only if the count began again at zero; a running
	// total would show 126.
	for( int frame = 0; frame < 63; ++frame )
	{
		Advance( 16 );
		task->Update();
	}
	EXPECT_EQ( "Fps: 63", text->GetText() );
	EXPECT_EQ( -6, text->GetZ() );
}

TEST_F(DebugTaskTest, CommandsOfAKilledTaskDoNothing)
{
	task->OnKill();
	Run( "ToggleConsole()" );
	EXPECT_EQ( nullptr, task->GetConsoleWindow() );
	// Starts the task again because TearDown calls OnKill once more.
	task->Init();
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
