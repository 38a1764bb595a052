/*
 * Checks the path from a key event to a console line: a binding command runs on a console, the
 * event bridge is told of presses and releases, and an update of the keyboard task dispatches
 * them. The bound lines call a command on the main console that records its argument, so the tests
 * compare recorded notes with an expected list. The keyboard, the kernel and the main console are
 * singletons that outlive a test, so the fixture and the table loop delete the keyboard to drop
 * earlier bindings. The last test goes through the task factory and the kernel loop instead of
 * calling the task directly.
 */
#include "vorn/taskkeyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorn/applicationfactory.h"
#include "vorn/eventbridge.h"
#include "vorn/kernel.h"
#include "vorn/keyboard.h"
#include "vorn/keynames.h"
#include "vorn/tasks/taskfactory.h"

namespace vorn {
namespace {

// A main-console command that notes its first argument: what bound lines ran.
class CNoteCommand : public CConsoleCommand
{
public:
	// A null or empty argument list is noted as an empty string, so a call without arguments still
	// leaves an entry to compare.
	std::string Execute(const CConsoleArgs* args) override
	{
		notes.push_back( args != nullptr && args->Count() > 0 ? args->GetString( 0 ) : std::string() );
		return std::string();
	}
	std::string Execute() override { return Execute( nullptr ); }

	std::vector< std::string > notes;
};

// The answer is compared whole, so the line feed at its end counts too.
const std::string Usage = "[ERROR] You cannot bind unless you give us something to bind to something\n";

class TaskKeyboardTest : public ::testing::Test
{
protected:
	// Bindings and tasks from an earlier test go first. The kernel is then fetched only so that
	// one exists before the command is registered and the task initialised; its return value isn't
	// needed.
	TaskKeyboardTest()
	{
		if( CKeyboard::HasSingleton() )
			delete CKeyboard::GetSingleton();
		if( CKernel::HasSingleton() )
			delete CKernel::GetSingleton();
		CKernel::GetSingleton();
		CApplicationFactory::GetSingleton()->GetConsole()->RegisterCommand( "Note", &note );
		task.Init();
	}

	// The main console holds the address of a member of this fixture, so the command must be
	// unregistered before the member is destroyed.
	~TaskKeyboardTest() override
	{
		CApplicationFactory::GetSingleton()->GetConsole()->UnregisterCommand( "Note" );
		if( CKeyboard::HasSingleton() )
			delete CKeyboard::GetSingleton();
	}

	// Runs a Bind, BindOnDown or BindOnUp line on the task's console.
	std::string Run(const std::string& line)
	{
		// This console lives for one line only. The binding outlasts it, since the tests play
		// their keys after Run has returned.
		CConsole console;
		console.RegisterCommand( "Bind", &bind );
		console.RegisterCommand( "BindOnDown", &bindOnDown );
		console.RegisterCommand( "BindOnUp", &bindOnUp );
		return console.Execute( line, false );
	}

	// This only tells the bridge about the key; the bound line runs when Frame lets the task
	// dispatch it.
	void Press(const std::string& key) { CEventBridge::GetSingleton()->OnKeyDown( NameToKey( key ), 0 ); }
	void Release(const std::string& key) { CEventBridge::GetSingleton()->OnKeyUp( NameToKey( key ), 0 ); }
	void Frame() { task.Update(); }

	CNoteCommand note;
	CTaskKeyboard task;
	CTaskKeyboard::CCommandBind bind;
	CTaskKeyboard::CCommandBindOnDown bindOnDown;
	CTaskKeyboard::CCommandBindOnUp bindOnUp;
};

struct SAnswerCase
{
	const char* line;
	std::string answer;
};

TEST_F(TaskKeyboardTest, BindingCommandsAnswerTheUsageWhenTheyCannotBind)
{
	// An empty answer means the binding was accepted, not that it can run. The combination of
	// blanks is accepted here, yet the next test shows that no key sets it off.
	const SAnswerCase cases[] = {
		{ "Bind()", Usage },
		{ "Bind", Usage },
		{ "BindOnDown", Usage },
		{ "BindOnUp", Usage },
		{ "Bind(escape)", Usage },
		{ "Bind(\"\", \"Note(x)\")", Usage },
		{ "Bind(323, \"Note(x)\")", Usage },
		{ "Bind(escape, 12)", Usage },
		{ "BindOnUp(space)", Usage },
		{ "Bind(escape, \"Note(x)\")", "" },
		{ "BindOnDown(27, \"Note(x)\")", "" },
		{ "BindOnUp(\"left_ctrl s\", \"Note(x)\", 3)", "" },
		{ "Bind(\"   \", \"Note(x)\")", "" },
		{ "Bind(nosuchkey, \"Note(x)\")", "" },
	};
	for( const SAnswerCase& entry : cases )
		EXPECT_EQ( entry.answer, Run( entry.line ) ) << entry.line;
}

// Each case binds some lines, then plays key presses (+name) and releases
// (-name), one frame per step, and lists the notes the bound lines made.
struct SBindingCase
{
	const char* what;
	std::vector< std::string > lines;
	std::vector< std::string > keys;
	std::vector< std::string > notes;
};

TEST_F(TaskKeyboardTest, BoundLinesRunOnTheMainConsoleInPriorityOrder)
{
	// Lower numbers run first and 10 is the default, so priorities 5, "x" and 11 give five, ten,
	// eleven. For the left_ctrl and s combination, the first press of s finds left_ctrl up and
	// notes nothing. With left_ctrl held, s completes it and notes the first save. After both are
	// released, s followed by left_ctrl completes it the other way round and notes the second.
	const SBindingCase cases[] = {
		{ "a bound key runs its line at every press, not at its release",
			{ "Bind(escape, \"Note(esc)\")" },
			{ "+escape", "-escape", "+escape", "-escape" },
			{ "esc", "esc" } },
		{ "a numeric key is the key code",
			{ "Bind(27, \"Note(esc)\")" },
			{ "+escape" },
			{ "esc" } },
		{ "BindOnUp runs at the release only",
			{ "BindOnUp(space, \"Note(up)\")" },
			{ "+space", "-space" },
			{ "up" } },
		{ "a binding of priority 20 made first runs after one of the default priority",
			{ "Bind(a, \"Note(twenty)\", 20)", "Bind(a, \"Note(ten)\")" },
			{ "+a" },
			{ "ten", "twenty" } },
		{ "among equal priorities the later binding runs first",
			{ "Bind(a, \"Note(older)\")", "Bind(a, \"Note(newer)\")" },
			{ "+a" },
			{ "newer", "older" } },
		{ "a string as the third argument leaves the priority at 10",
			{ "Bind(a, \"Note(five)\", 5)", "Bind(a, \"Note(ten)\", \"x\")", "Bind(a, \"Note(eleven)\", 11)" },
			{ "+a" },
			{ "five", "ten", "eleven" } },
		{ "a combination runs whichever of its keys comes last, and not for one key alone",
			{ "Bind(\"left_ctrl s\", \"Note(save)\")" },
			{ "+s", "-s", "+left_ctrl", "+s", "-s", "-left_ctrl", "+s", "+left_ctrl" },
			{ "save", "save" } },
		{ "several spaces between the keys of a combination count as one",
			{ "Bind(\"left_ctrl    s\", \"Note(save)\")" },
			{ "+left_ctrl", "+s" },
			{ "save" } },
		{ "a combination made after a single binding of equal priority consumes the key",
			{ "Bind(a, \"Note(single)\")", "Bind(\"left_ctrl a\", \"Note(combo)\")" },
			{ "+left_ctrl", "+a", "-a", "-left_ctrl", "+a" },
			{ "combo", "single" } },
		{ "a combination made before a single binding of equal priority comes after it",
			{ "Bind(\"left_ctrl a\", \"Note(combo)\")", "Bind(a, \"Note(single)\")" },
			{ "+left_ctrl", "+a" },
			{ "single", "combo" } },
		{ "a combination bound on the release never runs",
			{ "BindOnUp(\"left_ctrl a\", \"Note(combo)\")" },
			{ "+left_ctrl", "+a", "-a", "-left_ctrl" },
			{} },
		{ "a combination of no keys is never offered a key",
			{ "Bind(\"   \", \"Note(none)\")" },
			{ "+a", "+space", "-a" },
			{} },
		{ "an unknown name binds the code of unidentified keys",
			{ "Bind(nosuchkey, \"Note(zero)\")" },
			{ "+a", "+nosuchkey" },
			{ "zero" } },
	};

	for( const SBindingCase& entry : cases )
	{
		// Several cases bind the key a. Bindings left over from an earlier case would add their
		// notes to this one.
		if( CKeyboard::HasSingleton() )
			delete CKeyboard::GetSingleton();
		note.notes.clear();
		// A line that is refused ends the whole test here, because the notes could not match
		// without its binding.
		for( const std::string& line : entry.lines )
			ASSERT_EQ( "", Run( line ) ) << entry.what << ": " << line;
		for( const std::string& key : entry.keys )
		{
			if( key[ 0 ] == '+' )
				Press( key.substr( 1 ) );
			else
				Release( key.substr( 1 ) );
			Frame();
		}
		EXPECT_EQ( entry.notes, note.notes ) << entry.what;
	}
}

// The task as the start script starts it: commands reach its private console
// through its instance name, and its update dispatches the frame's keys.
TEST_F(TaskKeyboardTest, TheStartedTaskBindsThroughItsNameAndDispatchesEveryFrame)
{
	// The type name is "keyboard" and the instance name is "Keys"; commands are addressed by the
	// latter. The fixture's own task is not updated in this test, so the note can only come from
	// the started one.
	ASSERT_TRUE( CTaskFactory::GetSingleton()->StartTask( "keyboard", "Keys", 10, nullptr ) );
	CConsole* console = CApplicationFactory::GetSingleton()->GetConsole();
	console->Execute( "Keys::Bind(f1, \"Note(help)\")", false );
	console->Execute( "Keys::Bind(\"q\", \"quit()\")", false );

	// Both presses are handed over before the loop starts, because the test gets no turn while Run
	// is busy. Without the press of q nothing here would end the loop.
	Press( "f1" );
	Press( "q" );
	// The kernel runs frames until the bound quit line ends the loop.
	CKernel::GetSingleton()->Run();
	EXPECT_EQ( ( std::vector< std::string >{ "help" } ), note.notes );

	// The quit killed it; its name is free again for a repeated run, which
	// would otherwise start a second task that nobody owns.
	CTask* task = CTaskFactory::GetSingleton()->FindTask( "Keys" );
	// A killed task can still be found by its name until it is removed from the factory.
	ASSERT_NE( nullptr, task );
	EXPECT_TRUE( task->IsDead() );
	// RemoveTask forgets the task without deleting it, so the delete is left to the test. It comes
	// second because the factory needs a live pointer to look up.
	CTaskFactory::GetSingleton()->RemoveTask( task );
	delete task;
}

} // namespace
} // namespace vorn
