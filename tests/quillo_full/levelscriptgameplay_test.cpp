// A shared level whose scripts try to reach the gameplay's own commands
// through the arguments of the level's commands, played by the gameplay
// object as the game plays it: the level file is loaded from disk, its
// start-up and timed scripts run on the script console and the "Game::"
// lines go through the main console and the task named "Game" to the
// gameplay's console. Every hostile line is refused with one log line and
// does nothing: no recording starts, no file is written, no other level or
// solution is loaded, and the level keeps running. Run from the repository,
// so that the data folder is the game's.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/gameplay.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/scriptedevents.h"
#include "quillo_full/utils/levelmetadata.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/mouse.h"
#include "vorn/playbacktimer.h"
#include "vorn/tasks/task.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {
namespace {

using vorn::test::CLogCapture;

const char* const refusal = "CScriptConsole - a level script may not run: ";

// The task named "Game": the level's "Game::" lines go to the gameplay, as
// the game task passes them on.
class CHostileLevelGameTask : public vorn::CTask
{
public:
	void Update() override {}
	bool HandleConsoleCommand(const std::string& line) override
	{
		lines.push_back( line );
		if( ourGameplay )
			ourGameplay->RunScript( line );
		return true;
	}

	static inline CQuilloGameplay* ourGameplay = nullptr;
	static inline std::vector< std::string > lines;
};

// The XML text of a script: the few characters XML gives a meaning.
std::string XmlText(const std::string& text)
{
	std::string out;
	for( char c : text )
	{
		switch( c )
		{
		case '&': out += "&amp;"; break;
		case '<': out += "&lt;"; break;
		case '>': out += "&gt;"; break;
		case '"': out += "&quot;"; break;
		default: out += c;
		}
	}
	return out;
}

class HostileLevelScriptTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		const char* scratch = std::getenv( "TEST_TMPDIR" );
		folder = std::filesystem::path( scratch ? scratch : std::filesystem::temp_directory_path().string() ) / "hostilelevel";
		std::filesystem::remove_all( folder );
		std::filesystem::create_directories( folder );
		const char* data = std::getenv( "XDG_DATA_HOME" );
		userData = data ? std::filesystem::path( data ) : folder / "userdata";

		clock = new vorn::CPlaybackTimer;
		clock->SetTime( 100000000 );
		vorn::SetGlobalTimerImpl( clock );
		vorn::CTaskFactory* factory = vorn::CTaskFactory::GetSingleton();
		if( factory->FindTask( "Game" ) == nullptr )
		{
			factory->GetMakers().Register< CHostileLevelGameTask >( "quillo_hostile_level_game_task" );
			factory->StartTask( "quillo_hostile_level_game_task", "Game", 0, nullptr );
		}
		// The installation records the player's play; here a recorder may
		// come only from a level's script, which must not start one.
		DebugOptions().automaticRecording = false;
		gameplay.reset( new CQuilloGameplay );
		CHostileLevelGameTask::ourGameplay = gameplay.get();
		CHostileLevelGameTask::lines.clear();
	}

	void TearDown() override
	{
		CHostileLevelGameTask::ourGameplay = nullptr;
		gameplay.reset();
		if( CMouseCursor::HasSingleton() )
			delete CMouseCursor::GetSingleton();
		if( vorn::CMouse::HasSingleton() )
			delete vorn::CMouse::GetSingleton();
		GameplayOptions() = COptionsGameplay();
		DebugOptions() = COptionsDebug();
		vorn::SetGlobalTimerImpl( new vorn::CGlobalTimerImplTimeH );
		clock = nullptr;
		std::filesystem::remove_all( folder );
		vorn::test::CGfxTest::TearDown();
	}

	// The first island's first level with the start-up script put in its
	// "Events" element, written to the scratch folder.
	std::string WriteLevel(const std::string& startupScript)
	{
		std::ifstream in( "data/levels/island1/level1.xml", std::ios::binary );
		std::stringstream text;
		text << in.rdbuf();
		std::string level = text.str();
		const std::string events = "<Events/>";
		const std::string::size_type at = level.find( events );
		if( at == std::string::npos )
			return std::string();
		level.replace( at, events.size(), "<Events><OnEvent event=\"event_startup\"><ExecuteScript>" + XmlText( startupScript ) +
			"</ExecuteScript></OnEvent></Events>" );
		const std::string file = ( folder / "hostile_level.xml" ).string();
		std::ofstream( file, std::ios::binary ) << level;
		return file;
	}

	// Frames of a little over one step each.
	void Run(int frames)
	{
		for( int i = 0; i < frames; ++i )
		{
			clock->SetTime( clock->GetTime() + 18 );
			gameplay->Update();
		}
	}

	// Every file in the player's data folder.
	std::vector< std::string > UserFiles() const
	{
		std::vector< std::string > files;
		std::error_code error;
		if( !std::filesystem::exists( userData, error ) )
			return files;
		for( const auto& entry : std::filesystem::recursive_directory_iterator( userData, error ) )
			if( entry.is_regular_file() )
				files.push_back( entry.path().string() );
		return files;
	}

	std::filesystem::path folder;
	std::filesystem::path userData;
	vorn::CPlaybackTimer* clock = nullptr;
	std::unique_ptr< CQuilloGameplay > gameplay;
};

TEST_F(HostileLevelScriptTest, NestedQuotedAndMixedCallsAreRefusedAndTheLevelKeepsRunning)
{
	// Each is the start-up script of a level of its own; the timed ones
	// come back to the script console later.
	const char* const hostile[] = {
		"Game::PhysicsSetProperty(RecordingStart(), 1, 1)",
		"Game::MenuOpen(DebugOpenRecording(\"data/levels/island1/level2.solution.xml\"))",
		"Game::ClearEvent(DebugLoadShape(\"data/recordings/temp/mouse_path_1.xml\"))",
		"Game::ClearEvent(RecordingStop())",
		"Game::PhysicsSetProperty(da_ball, 1, Not(RecordingPlay(\"data/levels/island1/level2.solution.xml\")))",
		"Game::ClearEvent( recordingstart ( ) ); Game::GameSetLevelEnd(RecordingStart())",
		"Not(RecordingStart())",
		"Game::ClearEvent(\"x\" RecordingStart() \"y\")",
		"SetTimeout(\"Game::ClearEvent(RecordingStart())\", 100)",
		"SetTimeout(\"Game::MenuOpen(DebugOpenRecording(data/levels/island1/level2.solution.xml))\", 200)",
	};
	const std::vector< std::string > filesBefore = UserFiles();
	CPhysicsTask& task = *gameplay->GetPhysicsTask();
	for( const char* line : hostile )
	{
		const std::string file = WriteLevel( line );
		ASSERT_FALSE( file.empty() );
		CLogCapture log;
		gameplay->LoadLevel( file );
		ASSERT_NE( nullptr, task.FindBody( "da_ball" ) ) << line;
		const std::string levelName = task.GetLevelMetadata().levelName;
		Run( 30 );

		// One refusal (it ends the rest of its line), the timed ones when
		// they come due; nothing went on to the game.
		int refusals = 0;
		for( const std::string& text : log.Texts() )
			if( text.find( refusal ) != std::string::npos )
				++refusals;
		EXPECT_EQ( 1, refusals ) << line;
		EXPECT_TRUE( CHostileLevelGameTask::lines.empty() ) << line;
		// No recorder or player took over, and the same level goes on: its
		// ball is there, level time passes, it did not end.
		EXPECT_EQ( nullptr, gameplay->GetPlaybackRecorder() ) << line;
		EXPECT_EQ( levelName, task.GetLevelMetadata().levelName ) << line;
		EXPECT_NE( nullptr, task.FindBody( "da_ball" ) ) << line;
		EXPECT_FALSE( task.IsLevelEnd() ) << line;
		const unsigned int time = task.GetScriptedEvents()->GetTime();
		Run( 5 );
		EXPECT_GT( task.GetScriptedEvents()->GetTime(), time ) << line;
	}
	// Nothing was written.
	EXPECT_EQ( filesBefore, UserFiles() );

	// A line the level may run, with a value made by a call of its own,
	// goes on with its values.
	CLogCapture log;
	gameplay->LoadLevel( WriteLevel( "Game::PhysicsSetProperty(no_such_body, visible, Not(1))" ) );
	Run( 2 );
	EXPECT_FALSE( log.Contains( refusal ) );
	const std::vector< std::string > forwarded = { "PhysicsSetProperty(\"no_such_body\", \"visible\", 0)" };
	EXPECT_EQ( forwarded, CHostileLevelGameTask::lines );
}

} // namespace
} // namespace quillo
