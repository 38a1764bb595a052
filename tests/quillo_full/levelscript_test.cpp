// A level's scripts in a running program: the application reads its start
// script, which starts the task named "Game"; that task plays a level whose
// "Events" element was read from a file, as the gameplay object plays one
// (start-up event at the first update, then one simulation step a frame).
// The level's start-up script tries to load a script file, quit, start a
// task and set an engine variable: each gets the refusal line and does
// nothing, the program keeps running, and the level's own commands work.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/quillo_full/gameplaytestowner.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/application.h"
#include "vorn/applicationfactory.h"
#include "vorn/kernel.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

const int framesToRun = 60;

// What the level saw, kept after the program ended.
struct CLevelReport
{
	int frames = 0;
	bool levelEnd = false;
	float crateSpeed = 0;
	int engineValueSeen = 0;
	bool intruderStarted = false;
};
CLevelReport report;
int engineValue = 7;

// The "Game" task: owns a level's gameplay, reads the level's events from
// "level_events.xml", plays it for a number of frames and then ends the
// program.
class CLevelGameTask : public vorn::CTask
{
public:
	using vorn::CTask::Init;
	bool Init() override
	{
		myGameplay.reset( new test::CTestGameplay );
		test::CTestGameTask::ourOwner = myGameplay.get();
		myCrate = myGameplay->AddBody( "removeable_crate", 2, 0 );
		myGameplay->AddBody( "floor", 0, 3, 10, 0.5f, 0.0f );
		vorn::LoadObjectFromXmlFile( *myGameplay->GetScriptedEvents(), "level_events.xml", "Events" );
		return true;
	}

	void Update() override
	{
		if( myStartupPending )
		{
			myStartupPending = false;
			myGameplay->GetScriptedEvents()->OnStartup();
		}
		myGameplay->task.Update( 0.016f );
		++report.frames;
		if( report.frames == 5 )
			report.crateSpeed = myCrate->GetLinearVelocity().Length();
		if( report.frames == framesToRun )
		{
			report.levelEnd = myGameplay->task.IsLevelEnd();
			report.engineValueSeen = engineValue;
			report.intruderStarted = vorn::CTaskFactory::GetSingleton()->FindTask( "Intruder" ) != nullptr;
			vorn::CKernel::GetSingleton()->Quit();
		}
	}

	void OnKill() override
	{
		test::CTestGameTask::ourOwner = nullptr;
		myGameplay.reset();
	}

	bool HandleConsoleCommand(const std::string& line) override
	{
		if( myGameplay )
			myGameplay->Run( line );
		return true;
	}

private:
	std::unique_ptr< test::CTestGameplay > myGameplay;
	b2PhysBody* myCrate = nullptr;
	bool myStartupPending = true;
};

vorn::CTaskRegistration< CLevelGameTask > ourGameRegistration( "quillo_level_script_game" );

class CIntruderTask : public vorn::CTask
{
public:
	void Update() override {}
};
vorn::CTaskRegistration< CIntruderTask > ourIntruderRegistration( "quillo_level_script_intruder" );

class LevelScriptTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		oldFolder = std::filesystem::current_path();
		const char* scratch = std::getenv( "TEST_TMPDIR" );
		folder = std::filesystem::path( scratch ? scratch : std::filesystem::temp_directory_path().string() ) / "levelscript";
		std::filesystem::remove_all( folder );
		std::filesystem::create_directories( folder / "data" );
		std::filesystem::current_path( folder );
		report = CLevelReport();
		engineValue = 7;
	}

	void TearDown() override
	{
		// The ended program's tasks stay known to the factory, which outlives
		// it: the next run's "Game" would not get the name.
		vorn::CTaskFactory::GetSingleton()->RemoveDeadTasks();
		std::filesystem::current_path( oldFolder );
		std::filesystem::remove_all( folder );
	}

	std::filesystem::path oldFolder;
	std::filesystem::path folder;
};

TEST_F(LevelScriptTest, AHostileStartUpEventIsRefusedAndTheProgramKeepsRunning)
{
	// A script file that would end the program if a level could load it.
	std::ofstream( "data/evil.txt" ) << "quit\ntestEngineValue = 99\n";
	std::ofstream( "autoexec.txt" ) << "starttask(quillo_level_script_game, Game, 10)\n";
	std::ofstream( "level_events.xml" ) <<
		"<Events>\n"
		"<OnEvent event=\"event_startup\"><ExecuteScript>"
		"load(\"data/evil.txt\");"
		"quit;"
		"starttask(quillo_level_script_intruder, Intruder, 10);"
		"testEngineValue = 99;"
		"Game::GameSetLevelEnd(1);"
		"SetTimeout(\"Game::PhysicsAddExplosion(0, 0, 4, 30)\", 40)"
		"</ExecuteScript></OnEvent>\n"
		"</Events>\n";

	vorn::CApplication application( { "autoexec.txt" } );
	vorn::CApplicationFactory::GetSingleton()->GetConsole()->BindVariable( "testEngineValue", &engineValue );
	std::unique_ptr< vorn::test::CLogCapture > log( new vorn::test::CLogCapture );
	EXPECT_EQ( 0, application.Run() );

	// The program ran every frame the level asked for and ended by itself.
	EXPECT_EQ( framesToRun, report.frames );
	int refusals = 0;
	for( const std::string& line : log->Texts() )
		if( line.find( "CScriptConsole - a level script may not run: " ) != std::string::npos )
			++refusals;
	EXPECT_EQ( 4, refusals );
	EXPECT_TRUE( log->Contains( "CScriptConsole - a level script may not run: load(\"data/evil.txt\")" ) );
	EXPECT_TRUE( log->Contains( "CScriptConsole - a level script may not run: quit" ) );
	EXPECT_TRUE( log->Contains( "CScriptConsole - a level script may not run: testEngineValue = 99" ) );
	EXPECT_EQ( 7, report.engineValueSeen );
	EXPECT_FALSE( report.intruderStarted );
	// The level's own commands did their work: the end is set, and the
	// timed explosion went off 40 ms of level time later.
	EXPECT_TRUE( report.levelEnd );
	EXPECT_GT( report.crateSpeed, 1.0f );
	log.reset();
}

} // namespace
} // namespace quillo
