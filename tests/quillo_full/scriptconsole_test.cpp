// The script console that runs every script from a level: the level's own
// vocabulary passes, everything else is refused with one log line and does
// nothing.
#include "quillo_full/scriptconsole.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/quillo_full/gameplaytestowner.h"
#include "tests/vorn/gfx/animation/audioprobe.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/applicationfactory.h"
#include "vorn/kernel.h"
#include "vorn/tasks/taskfactory.h"

namespace quillo {
namespace {

using vorn::test::CLogCapture;

int CountContaining(const CLogCapture& log, const std::string& part)
{
	int count = 0;
	for( const std::string& line : log.Texts() )
		if( line.find( part ) != std::string::npos )
			++count;
	return count;
}

const char* const refusal = "CScriptConsole - a level script may not run: ";

// Counts its calls.
class CCountCommand : public vorn::CConsoleCommand
{
public:
	std::string Execute() override
	{
		++calls;
		return std::string();
	}
	int calls = 0;
};

class ScriptConsoleTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		game = test::GetTestGameTask();
		game->lines.clear();
		audio = vorn::test::GetAudioProbe();
		audio->lines.clear();
		// An engine variable of the main console.
		vorn::CApplicationFactory::GetSingleton()->GetConsole()->BindVariable( "testEngineValue", &engineValue );

		oldFolder = std::filesystem::current_path();
		const char* scratch = std::getenv( "TEST_TMPDIR" );
		folder = std::filesystem::path( scratch ? scratch : std::filesystem::temp_directory_path().string() ) / "scriptconsole";
		std::filesystem::remove_all( folder );
		std::filesystem::create_directories( folder / "data" / "sfx" );
		std::filesystem::current_path( folder );
		std::ofstream( "data/sfx/boom.wav" ) << "sound";
		std::ofstream( "evil.txt" ) << "testEngineValue = 99\nquit\n";
	}

	void TearDown() override
	{
		vorn::CApplicationFactory::GetSingleton()->GetConsole()->UnregisterVariable( "testEngineValue" );
		std::filesystem::current_path( oldFolder );
		std::filesystem::remove_all( folder );
	}

	test::CTestGameTask* game = nullptr;
	vorn::test::CAudioProbe* audio = nullptr;
	int engineValue = 7;
	std::filesystem::path oldFolder;
	std::filesystem::path folder;
};

TEST_F(ScriptConsoleTest, LinesOutsideTheLevelVocabularyAreRefusedWithOneLineEach)
{
	const char* const refused[] = {
		"load(\"evil.txt\")",
		"quit",
		"quit()",
		"starttask(quillo_test_game_task, Intruder, 10)",
		"stoptask(Game)",
		"taskload(opengl)",
		"testEngineValue = 99",
		"x = Not(1)",
		"Window::Resize(10, 10)",
		"Game::Reset()",
		"Game::LoadNextLevel()",
		"Game::OpenPopUp(popup_messagebox, hello)",
		"Game::DebugLoadShape(data/temp/debug/mouse_path_1.xml)",
		"Game::DebugOpenRecording()",
		"Game::RecordingStart()",
		"Game::RecordingStop()",
		"Game::RecordingPlay(data/x.xml)",
		"Game::SetTimeout(\"quit\", 0)",
		"Audio::PlayMusic(\"data/sfx/boom.wav\")",
		"Audio::PlayEffect(\"../boom.wav\", 2)",
		"Audio::PlayEffect(5)",
		"SetTimeout(Window::Resize(1, 1), 0)",
		// The namespace is taken as written, as the main console takes it.
		"Not(1); Game::MenuOpen()",
	};
	for( const char* line : refused )
	{
		CLogCapture log;
		GetScriptConsole()->Execute( line );
		EXPECT_EQ( 1, CountContaining( log, refusal ) ) << line;
	}
	EXPECT_EQ( 7, engineValue );
	EXPECT_FALSE( vorn::CKernel::GetSingleton()->IsQuitting() );
	EXPECT_EQ( nullptr, vorn::CTaskFactory::GetSingleton()->FindTask( "Intruder" ) );
	EXPECT_TRUE( game->lines.empty() );
	EXPECT_TRUE( audio->lines.empty() );
	// No variable of the name was made on the script console either.
	EXPECT_EQ( nullptr, GetScriptConsole()->FindVariable( "testEngineValue" ) );
	EXPECT_EQ( nullptr, GetScriptConsole()->FindVariable( "x" ) );
}

TEST_F(ScriptConsoleTest, TheLevelVocabularyGoesOnToTheGameTask)
{
	CLogCapture log;
	GetScriptConsole()->RunScript(
		"Game::GameSetLevelEnd(1)\n"
		"Game::PhysicsAddExplosion(4, 3, 3, 50)\n"
		"Game::playparticleeffect(10, 20, smoke);Game::MousePushCursor(cursor_draw_icon)\r\n"
		"Game::Not(0)\n" );
	EXPECT_EQ( 0, CountContaining( log, refusal ) );
	// The arguments go on as values: texts quoted, numbers as they read.
	const std::vector< std::string > expected = {
		"GameSetLevelEnd(1)",
		"PhysicsAddExplosion(4, 3, 3, 50)",
		"playparticleeffect(10, 20, \"smoke\")",
		"MousePushCursor(\"cursor_draw_icon\")",
		"Not(0)",
	};
	EXPECT_EQ( expected, game->lines );

	// Every name of the vocabulary, and no debug or recording command.
	for( const char* name : { "TutorialStart", "CameraLoadAnimation", "MenuOpen", "OptionsReload", "BackgroundAddElement",
		"BackgroundHideElement", "BackgroundShowElement", "MousePushCursor", "MousePopCursor", "GameSetLevelEnd", "MovieBarsOpen",
		"MovieBarsClose", "PhysicsSetProperty", "PhysicsSetCollisionBetween", "PhysicsRemoveAllJoints", "PhysicsRemoveAJoint",
		"PhysicsRenameObject", "PhysicsAddExplosion", "PhysicsExplodeObject", "PhysicsRemoveAllBodies", "PhysicsAddConstantForce",
		"PhysicsSetUseConstantForces", "PhysicsGfxPlayAnimation", "ClearEvent", "PlayParticleEffect", "PlayParticleEffectOnElement",
		"AddParticlesToBody", "Not" } )
		EXPECT_TRUE( CScriptConsole::IsLevelCommand( name ) ) << name;
	for( const char* name : { "DebugLoadShape", "DebugOpenRecording", "RecordingStart", "RecordingStop", "RecordingPlay",
		"SetTimeout", "SetTimeAt", "ClearTimed", "Reset", "LoadNextLevel", "" } )
		EXPECT_FALSE( CScriptConsole::IsLevelCommand( name ) ) << name;
}

TEST_F(ScriptConsoleTest, CallsInsideArgumentsPassTheSameRulesAtEveryDepth)
{
	// The gameplay's own console behind the game task: every command there,
	// the debug and recording ones included.
	test::CTestGameplay gameplay;
	test::CTestGameTask::ourOwner = &gameplay;
	struct CCase
	{
		const char* line;
		// What reaches the game task; empty when the line is refused.
		const char* forwarded;
	};
	const CCase cases[] = {
		// Calls of other commands inside arguments, at any depth and place.
		{ "Game::PhysicsSetProperty(RecordingStart(), 1, 1)", "" },
		{ "Game::PhysicsSetProperty(ball, 1, RecordingStart())", "" },
		{ "Game::MenuOpen(DebugOpenRecording(\"data/levels/island1/level2.solution.xml\"))", "" },
		{ "Game::ClearEvent(DebugLoadShape(data/temp/debug/mouse_path_1.xml))", "" },
		{ "Game::ClearEvent(RecordingStop())", "" },
		{ "Game::ClearEvent( recordingstop ( ) )", "" },
		{ "Game::PhysicsSetProperty(Not(RecordingStart()), 1, 1)", "" },
		{ "Game::PhysicsSetProperty(Not(Not(Not(RecordingPlay(x)))), 1, 1)", "" },
		{ "Game::ClearEvent(quit())", "" },
		{ "Game::ClearEvent(load(\"evil.txt\"))", "" },
		{ "Not(RecordingStart())", "" },
		{ "SetTimeout(RecordingStart(), 10)", "" },
		{ "Audio::PlayEffect(RecordingStart())", "" },
		// Mixed with quotes: a quote inside a value would end it on the
		// gameplay's console.
		{ "Game::ClearEvent(a\"b)", "" },
		{ "Game::ClearEvent(\"x\" RecordingStart() \"y\")", "" },
		// An allowed command inside an argument is still refused there: only
		// the script console's own run inside arguments.
		{ "Game::ClearEvent(PhysicsRemoveAllBodies())", "" },
		// Quoted calls are texts, the script console's own calls are values.
		{ "Game::ClearEvent(\"RecordingStart()\")", "ClearEvent(\"RecordingStart()\")" },
		{ "Game::PhysicsSetProperty(ball, visible, Not(1))", "PhysicsSetProperty(\"ball\", \"visible\", 0)" },
		{ "Game::PhysicsSetProperty( ball , 0.25, -3)", "PhysicsSetProperty(\"ball\", 0.25, -3)" },
		{ "Game::MovieBarsClose()", "MovieBarsClose()" },
		{ "Game::MovieBarsClose", "MovieBarsClose" },
		// A second "::" would cut the line there: the outer command would
		// run without its arguments. The whole line is refused, a list with
		// such a statement too.
		{ "Game::PhysicsSetProperty(Game::MenuOpen(), 1, 1)", "" },
		{ "Game::ClearEvent(Game::Reset())", "" },
		{ "Game::PhysicsSetProperty(ball, Audio::PlayEffect(\"data/sfx/boom.wav\"))", "" },
		{ "Game::Game::MovieBarsClose()", "" },
		{ "Game:::MovieBarsClose()", "" },
		{ "Not(Game::Reset::x())", "" },
		{ "Game::MovieBarsOpen(); Game::ClearEvent(Game::Reset())", "" },
		// Inside quotes and in a comment it is text.
		{ "Game::ClearEvent(\"a::b\")", "ClearEvent(\"a::b\")" },
		{ "Game::MovieBarsClose() // not Game::Reset()", "MovieBarsClose()" },
	};
	for( const CCase& c : cases )
	{
		game->lines.clear();
		CLogCapture log;
		GetScriptConsole()->RunScript( c.line );
		const bool refused = *c.forwarded == 0;
		EXPECT_EQ( refused ? 1 : 0, CountContaining( log, refusal ) ) << c.line;
		if( refused )
			EXPECT_TRUE( game->lines.empty() ) << c.line;
		else
			EXPECT_EQ( std::vector< std::string >( 1, c.forwarded ), game->lines ) << c.line;
	}
	// None of the refused calls ran on the gameplay's console.
	EXPECT_EQ( 0, gameplay.playbackChanges );
	EXPECT_TRUE( gameplay.strokes.empty() );
	EXPECT_EQ( 0, gameplay.menus );
	EXPECT_FALSE( vorn::CKernel::GetSingleton()->IsQuitting() );
	EXPECT_TRUE( audio->lines.empty() );
	test::CTestGameTask::ourOwner = nullptr;
}

TEST_F(ScriptConsoleTest, SoundEffectsOfTheDataFolderPlayQuoted)
{
	CLogCapture log;
	GetScriptConsole()->RunScript( "Audio::PlayEffect(\"data/sfx/boom.wav\")\nAudio::PlayEffect( data\\sfx\\boom.wav )" );
	EXPECT_EQ( 0, CountContaining( log, refusal ) );
	const std::vector< std::string > expected = { "PlayEffect( \"data/sfx/boom.wav\" )", "PlayEffect( \"data/sfx/boom.wav\" )" };
	EXPECT_EQ( expected, audio->lines );

	// Outside the data folder or missing: the data-folder check says why.
	audio->lines.clear();
	GetScriptConsole()->RunScript( "Audio::PlayEffect(\"/etc/passwd\")\nAudio::PlayEffect(\"data/sfx/missing.wav\")" );
	EXPECT_TRUE( audio->lines.empty() );
	EXPECT_EQ( 2, CountContaining( log, "CScriptConsole - \"" ) );
}

TEST_F(ScriptConsoleTest, ValuesInArgumentsAreNoStatements)
{
	CLogCapture log;
	EXPECT_EQ( "0", GetScriptConsole()->Execute( "Not(true)" ) );
	EXPECT_EQ( "1", GetScriptConsole()->Execute( "not(false)" ) );
	EXPECT_EQ( "1", GetScriptConsole()->Execute( "Not(Not(1))" ) );
	EXPECT_EQ( 0, CountContaining( log, refusal ) );
	// An assignment inside an argument is refused like any other.
	GetScriptConsole()->Execute( "Not(testEngineValue = 1)" );
	EXPECT_EQ( 1, CountContaining( log, refusal ) );
	EXPECT_EQ( 7, engineValue );
}

TEST_F(ScriptConsoleTest, EachLineOfAScriptHasItsOwnEvaluationLimit)
{
	CCountCommand count;
	GetScriptConsole()->RegisterCommand( "Count", &count );
	// A line of 3000 calls fits in the limit, two such lines in one line do
	// not.
	std::string line = "Count()";
	for( int i = 1; i < 3000; ++i )
		line += "; Count()";

	CLogCapture log;
	GetScriptConsole()->RunScript( line + "\n" + line + "\n" + line );
	EXPECT_EQ( 9000, count.calls );
	EXPECT_EQ( 0, CountContaining( log, "evaluations" ) );

	count.calls = 0;
	GetScriptConsole()->RunScript( line + "; " + line + "; " + line + "; " + line );
	EXPECT_LT( count.calls, 12000 );
	EXPECT_EQ( 1, CountContaining( log, "evaluations" ) );
	GetScriptConsole()->UnregisterCommand( "Count" );
}

} // namespace
} // namespace quillo
