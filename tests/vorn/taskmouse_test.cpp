/*
 * Checks that the console commands for the mouse end as calls on the mouse hardware interface. The
 * fixture installs a recording probe in the event bridge, so a command line leaves text entries in
 * the probe's list, and the tests compare both the command's answer and that list. A further test
 * sends the commands to a started task through its instance name and checks that they lose their
 * effect once it is killed. The last one takes the hardware away.
 */
#include "vorn/taskmouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorn/applicationfactory.h"
#include "vorn/eventbridge.h"
#include "vorn/kernel.h"
#include "vorn/tasks/taskfactory.h"

namespace vorn {
namespace {

// The cursor as an event task would drive it: each request noted as text.
class CHardwareProbe : public IMouseHardware
{
public:
	void ShowCursor() override { calls.push_back( "show" ); }
	void HideCursor() override { calls.push_back( "hide" ); }
	// The number is part of the entry, so the table below pins the value that each cursor name
	// maps to.
	void SetCursor(int kind) override { calls.push_back( "cursor " + std::to_string( kind ) ); }
	void GrabInput(bool grab) override { calls.push_back( grab ? "grab" : "release" ); }

	std::vector< std::string > calls;
};

class TaskMouseTest : public ::testing::Test
{
protected:
	TaskMouseTest()
	{
		CEventBridge::GetSingleton()->SetMouseHardware( &hardware );
		console.RegisterCommand( "CursorHide", &hide );
		console.RegisterCommand( "CursorShow", &show );
		console.RegisterCommand( "CursorChangeTo", &changeTo );
		console.RegisterCommand( "CaptureInput", &capture );
	}
	// The bridge is a singleton and outlives the fixture, so it must let go of the probe before
	// the probe is destroyed.
	~TaskMouseTest() override { CEventBridge::GetSingleton()->SetMouseHardware( nullptr ); }

	CHardwareProbe hardware;
	CConsole console;
	CConsoleCommandCursorHide hide;
	CConsoleCommandCursorShow show;
	CConsoleCommandCursorChangeTo changeTo;
	CConsoleCommandCaptureInput capture;
};

struct SCommandCase
{
	const char* line;
	std::string answer;
	std::vector< std::string > calls;
};

TEST_F(TaskMouseTest, CommandsDriveTheCursorThroughTheBridge)
{
	const std::string noParameter = "[ERROR] Needs a parameter to define to what we change our cursor( like arrow, cross, text... )";
	const std::string unknownType = "[ERROR] Could not recognize your cursor type";
	const std::string notNumber = "[ERROR] Input need to be of number";
	// An unknown name is no error: "hand" and the upper-case spelling both select cursor 0. A
	// number or an empty pair of parentheses is refused, and leaving the parentheses out gives a
	// different message. CaptureInput behaves as if its number were cut to an integer: 0.5 and
	// -0.9 become 0 and release, while 2.7 and -2 become 2 and -2 and grab.
	const SCommandCase cases[] = {
		{ "CursorHide()", "", { "hide" } },
		{ "CursorHide(1, 2)", "", { "hide" } },
		{ "CursorShow", "", { "show" } },
		{ "CursorChangeTo(cursor_none)", "", { "cursor 0" } },
		{ "CursorChangeTo(cursor_arrow)", "", { "cursor 1" } },
		{ "CursorChangeTo(cursor_cross)", "", { "cursor 2" } },
		{ "CursorChangeTo(cursor_text)", "", { "cursor 3" } },
		{ "CursorChangeTo(cursor_hand)", "", { "cursor 4" } },
		{ "CursorChangeTo(\"cursor_busy\")", "", { "cursor 5" } },
		{ "CursorChangeTo(cursor_resize_horizontal)", "", { "cursor 6" } },
		{ "CursorChangeTo(cursor_resize_vertical)", "", { "cursor 7" } },
		{ "CursorChangeTo(cursor_resize_diagonal1)", "", { "cursor 8" } },
		{ "CursorChangeTo(cursor_resize_diagonal2)", "", { "cursor 9" } },
		{ "CursorChangeTo(hand)", "", { "cursor 0" } },
		{ "CursorChangeTo(CURSOR_HAND)", "", { "cursor 0" } },
		{ "CursorChangeTo", noParameter, {} },
		{ "CursorChangeTo()", unknownType, {} },
		{ "CursorChangeTo(3)", unknownType, {} },
		{ "CaptureInput(1)", "", { "grab" } },
		{ "CaptureInput(0)", "", { "release" } },
		{ "CaptureInput(0.5)", "", { "release" } },
		{ "CaptureInput(-0.9)", "", { "release" } },
		{ "CaptureInput(-2)", "", { "grab" } },
		{ "CaptureInput(2.7)", "", { "grab" } },
		{ "CaptureInput(yes)", notNumber, {} },
		{ "CaptureInput()", notNumber, {} },
		{ "CaptureInput", notNumber, {} },
	};
	for( const SCommandCase& entry : cases )
	{
		// The probe is shared by all cases. Once it is emptied, an expected empty list shows that
		// a refused command left the hardware alone.
		hardware.calls.clear();
		EXPECT_EQ( entry.answer, console.Execute( entry.line, false ) ) << entry.line;
		EXPECT_EQ( entry.calls, hardware.calls ) << entry.line;
	}
}

TEST_F(TaskMouseTest, TheStartedTaskWaitsPausedAndStillHearsItsCommandsUntilKilled)
{
	// Tasks that earlier tests left in the kernel must not take part in this one.
	if( CKernel::HasSingleton() )
		delete CKernel::GetSingleton();
	ASSERT_TRUE( CTaskFactory::GetSingleton()->StartTask( "mouse", "Mouse", 10, nullptr ) );
	CTask* mouseTask = CTaskFactory::GetSingleton()->FindTask( "Mouse" );
	ASSERT_NE( nullptr, mouseTask );
	// StartTask reports success although Init returns false, so Init's result has to be read from
	// a separate instance.
	CTaskMouse probe;
	EXPECT_FALSE( probe.Init() ) << "no per-frame work: the task stays in the paused list";

	CConsole* main = CApplicationFactory::GetSingleton()->GetConsole();
	// The main console passes the part after "Mouse::" to the task of that name, whose own
	// commands then reach the probe through the bridge.
	main->Execute( "Mouse::CursorChangeTo(cursor_hand)", false );
	main->Execute( "Mouse::CaptureInput(1)", false );
	EXPECT_EQ( ( std::vector< std::string >{ "cursor 4", "grab" } ), hardware.calls );

	mouseTask->OnKill();
	// The entries made while the task was alive must go, or the check for an empty list could not
	// tell whether the killed task still acted.
	hardware.calls.clear();
	// A killed task still reports the command as handled, but nothing arrives at the hardware.
	EXPECT_TRUE( mouseTask->HandleConsoleCommand( "CursorHide()" ) );
	EXPECT_TRUE( hardware.calls.empty() );
	// The kernel goes before the task. This relies on the kernel not deleting its tasks, since
	// mouseTask is still used below.
	delete CKernel::GetSingleton();
	// The name is free again for a repeated run, which would otherwise keep
	// sending to this task.
	CTaskFactory::GetSingleton()->RemoveTask( mouseTask );
	delete mouseTask;
}

TEST_F(TaskMouseTest, WithoutMouseHardwareTheCommandsChangeNothing)
{
	// The probe is detached but still watched. The commands answer as they do on success, so the
	// answer alone doesn't tell whether any hardware was there.
	CEventBridge::GetSingleton()->SetMouseHardware( nullptr );
	EXPECT_EQ( "", console.Execute( "CursorHide()", false ) );
	EXPECT_EQ( "", console.Execute( "CaptureInput(1)", false ) );
	EXPECT_TRUE( hardware.calls.empty() );
}

} // namespace
} // namespace vorn
