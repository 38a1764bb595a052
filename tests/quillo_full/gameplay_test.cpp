// The gameplay object: its fixed-step pacing on a clock the test sets, the
// private console's log lines, the level's start-up event, the recorder or
// player it holds, and the commands bound to another interface.
#include "quillo_full/gameplay.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/gameplayconsole.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/mousecontrollerlistener.h"
#include "quillo_full/strokedrawer.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/playback.h"
#include "quillo_full/scriptconsole.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/console.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using vorn::test::CLogCapture;

// Counts what the gameplay asks of a recorder or player. A player hands out
// a fresh copy of its level each time, as the real one does.
class CPlaybackProbe : public IPlayback
{
public:
	// The counts live outside the probe, which holds only a reference to them, so a test can still
	// read them once the gameplay has deleted the probe. They must outlive it, because its
	// destructor writes to destroyed.
	struct CCounts
	{
		int ticks = 0;
		int starts = 0;
		int resets = 0;
		int levelCopies = 0;
		bool destroyed = false;
		// Differs from an empty name, so a Start with "" can be told from no Start at all.
		std::string startedWith = "(none)";
	};

	CPlaybackProbe(CCounts& counts, bool recorder, const std::string& levelFile = std::string()) :
		myCounts( counts ), myRecorder( recorder ), myLevelFile( levelFile ) {}
	~CPlaybackProbe() override { myCounts.destroyed = true; }

	bool IsRecorder() const override { return myRecorder; }
	// The caller takes over the tree: each call parses the file anew and the probe keeps no
	// pointer to it.
	vorn::CXmlNode* GetLevelXml() override
	{
		++myCounts.levelCopies;
		return vorn::LoadXmlTree( myLevelFile );
	}
	void Start(const std::string& levelFile) override
	{
		++myCounts.starts;
		myCounts.startedWith = levelFile;
	}
	void Tick() override
	{
		++myCounts.ticks;
		// The hook runs inside the step and may replace this very probe in the gameplay. The count
		// goes up first, so the step is counted whatever the hook does.
		if( onTick )
			onTick();
	}
	void Reset() override { ++myCounts.resets; }

	std::function< void() > onTick;

private:
	CCounts& myCounts;
	bool myRecorder;
	std::string myLevelFile;
};

// A recorder that listens to the controller, as the real one does.
class CListeningPlayback : public CPlaybackProbe, public IMouseControllerListener
{
public:
	using CPlaybackProbe::CPlaybackProbe;
	void SetMouseController(IMouseControllerCommands* controller) override
	{
		// The cast holds only if the controller really is a CMouseController. The controller then
		// keeps a pointer to this object, which has to be cleared before the object goes.
		static_cast< CMouseController* >( controller )->SetListener( this );
	}
	void OnStroke(const CMousePath&, const Color&) override {}
	void OnRightClick(const CIntPoint&) override {}
	void OnLeftClick(const CIntPoint&) override {}
};

// A command of the script console that counts its runs: a level's start-up
// script calls it.
class CCountCommand : public vorn::CConsoleCommand
{
public:
	std::string Execute() override
	{
		++count;
		return std::string();
	}
	std::string Execute(const vorn::CConsoleArgs*) override { return Execute(); }
	int count = 0;
};

// The game task's side of the commands: it hears the movie bars.
class CGameTaskProbe : public IQuilloGameplayInterface
{
public:
	explicit CGameTaskProbe(CQuilloGameplay* gameplay) : myGameplay( gameplay ) {}
	CBackgroundHandler* GetBackgroundHandler() override { return myGameplay->GetBackgroundHandler(); }
	CPhysicsTask* GetPhysicsTask() override { return myGameplay->GetPhysicsTask(); }
	CScriptedEvents* GetScriptedEvents() override { return myGameplay->GetScriptedEvents(); }
	IMouseControllerCommands* GetMouseController() override { return myGameplay->GetMouseController(); }
	void SetPlaybackRecorder(IPlayback* playback) override { myGameplay->SetPlaybackRecorder( playback ); }
	// The call ends here and is not passed on to the gameplay, so the count goes up only when the
	// bound command reaches this object.
	void MovieBarsOpen() override { ++barsOpened; }

	int barsOpened = 0;

private:
	CQuilloGameplay* myGameplay;
};

class GameplayTest : public test::CGameplayTest
{
protected:
	void SetUp() override
	{
		test::CGameplayTest::SetUp();
		// The console gets the address of a fixture member, so TearDown must take the name off
		// again before the fixture goes.
		GetScriptConsole()->RegisterCommand( "CountStartup", &startups );
		Write( "startup_level.xml", "<Level version=\"1.8.0\"><Events><OnEvent event=\"event_startup\">"
			"<ExecuteScript>CountStartup()</ExecuteScript></OnEvent></Events></Level>" );
		gameplay.reset( new CQuilloGameplay );
	}

	void TearDown() override
	{
		// Deleting the gameplay deletes the probe it holds, and that writes to counts. Left to the
		// member destructors the gameplay would go after counts, as members are destroyed in
		// reverse order of declaration.
		gameplay.reset();
		GetScriptConsole()->UnregisterCommand( "CountStartup" );
		test::CGameplayTest::TearDown();
	}

	// A recorder that counts the simulation steps.
	void CountSteps() { gameplay->SetPlaybackRecorder( new CPlaybackProbe( counts, true ) ); }

	std::unique_ptr< CQuilloGameplay > gameplay;
	CPlaybackProbe::CCounts counts;
	CCountCommand startups;
};

// A step runs only while more than 17 ms are waiting. 35 ms leave 18 after the first step, still
// more than 17, then 1, so two steps run. After 1000 ms four steps use 68, and the other 932 are
// set to 0 instead of being carried into the next frame.
TEST_F(GameplayTest, StepsInWholeStepsOfSeventeenMillisecondsAndAtMostFourAFrame)
{
	DebugOptions().logSkippingFrames = true;
	// One update: the time that passes before it, the steps it must run, the time still waiting
	// afterwards, and the exact warning or null for none.
	struct CFrame
	{
		unsigned int ms;
		int steps;
		unsigned int left;
		const char* warning;
	};
	struct CCase
	{
		const char* name;
		std::vector< CFrame > frames;
	};
	const CCase cases[] = {
		{ "17 ms are not more than one step", { { 17, 0, 17, nullptr } } },
		{ "18 ms are one step and leave 1", { { 18, 1, 1, nullptr } } },
		{ "35 ms are two steps in one frame", { { 35, 2, 1, "Skipping frames: 2" } } },
		{ "a stall of a second takes four steps and drops the rest",
			{ { 1000, 4, 0, "Skipping frames: 4" }, { 17, 0, 17, nullptr }, { 1, 1, 1, nullptr } } },
		{ "frames of exactly 17 ms: the first steps nothing, every later one once",
			{ { 17, 0, 17, nullptr }, { 17, 1, 17, nullptr }, { 17, 1, 17, nullptr }, { 17, 1, 17, nullptr } } },
	};
	for( const CCase& c : cases )
	{
		SCOPED_TRACE( c.name );
		// A fresh gameplay for each case, so the time left waiting by the case before does not
		// count towards this one.
		gameplay.reset( new CQuilloGameplay );
		CountSteps();
		for( const CFrame& frame : c.frames )
		{
			const int before = counts.ticks;
			CLogCapture log;
			Advance( frame.ms );
			gameplay->Update();
			EXPECT_EQ( frame.steps, counts.ticks - before ) << frame.ms << " ms";
			EXPECT_EQ( frame.left, gameplay->GetStepTimer().GetTime() );
			if( frame.warning )
			{
				EXPECT_TRUE( log.Contains( frame.warning ) );
			}
			// The expected text is matched exactly, so a warning with another count fails here, as
			// does a warning in a frame that should have none.
			for( const std::string& line : log.Texts() )
			{
				if( frame.warning == nullptr || line != frame.warning )
				{
					EXPECT_EQ( std::string::npos, line.find( "Skipping frames" ) ) << line;
				}
			}
		}
		counts = CPlaybackProbe::CCounts();
	}

	// Without the debug option several steps log nothing.
	DebugOptions().logSkippingFrames = false;
	CLogCapture log;
	// The last case left 17 ms waiting, so 57 are there now. Three steps leave 40, 23 and 6, which
	// would give a warning if the option were on.
	Advance( 40 );
	gameplay->Update();
	for( const std::string& line : log.Texts() )
		EXPECT_EQ( std::string::npos, line.find( "Skipping frames" ) ) << line;
}

TEST_F(GameplayTest, TheConsoleLogsUnknownLinesAndAnswersButNotSilence)
{
	struct CCase
	{
		const char* line;
		std::vector< std::string > logged;
	};
	const CCase cases[] = {
		{ "NoSuchCommand(1, 2)", { "Unknown command - NoSuchCommand(1, 2)" } },
		{ "MousePushCursor", { "Script returned: Error - MousePushCursor( cursor_id ) requires at least one parameter." } },
		{ "MovieBarsOpen()", {} },
	};
	for( const CCase& c : cases )
	{
		SCOPED_TRACE( c.line );
		CLogCapture log;
		gameplay->RunScript( c.line );
		// The whole log is compared in order, so an empty list means that the line logs nothing at
		// all.
		EXPECT_EQ( c.logged, log.Texts() );
	}

	// With the debug option the line itself comes first.
	DebugOptions().showScriptedLinesInLog = true;
	CLogCapture log;
	gameplay->RunScript( "MovieBarsClose()" );
	EXPECT_EQ( std::vector< std::string >{ "MovieBarsClose()" }, log.Texts() );
}

TEST_F(GameplayTest, CommandsBoundToTheGameTaskReachItAndLeaveNothingBehind)
{
	// The commands reach this object through a pointer, so it has to last as long as they do. The
	// gameplay is deleted inside the test, before this local goes.
	CGameTaskProbe gameTask( gameplay.get() );
	gameplay->BindCommands( &gameTask );
	gameplay->RunScript( "MovieBarsOpen()" );
	EXPECT_EQ( 1, gameTask.barsOpened );

	// The timed commands live on the script console while the gameplay
	// does, and go with it.
	const char* const timed[] = { "SetTimeout", "SetTimeAt", "ClearTimed" };
	for( const char* name : timed )
		EXPECT_NE( nullptr, GetScriptConsole()->FindCommand( name ) ) << name;
	gameplay.reset();
	for( const char* name : timed )
		EXPECT_EQ( nullptr, GetScriptConsole()->FindCommand( name ) ) << name << ": no command of the finished gameplay is left";
}

TEST_F(GameplayTest, TheStartupEventFiresOnceAtTheFirstUpdateOfEachLoad)
{
	// Loading only marks the event as pending. The clock has not moved since, so the first Update
	// runs no step, yet it must fire the event.
	gameplay->LoadLevel( "startup_level.xml" );
	EXPECT_TRUE( gameplay->IsStartupPending() );
	EXPECT_EQ( 0, startups.count ) << "not while loading";
	gameplay->Update();
	EXPECT_EQ( 1, startups.count ) << "even though no step ran";
	Advance( 100 );
	gameplay->Update();
	gameplay->Update();
	EXPECT_EQ( 1, startups.count );

	gameplay->Restart();
	gameplay->Update();
	EXPECT_EQ( 2, startups.count );
}

TEST_F(GameplayTest, APlayerPlaysItsRecordedLevelAndRestartsWithIt)
{
	gameplay->LoadLevel( "startup_level.xml" );
	CPlaybackProbe::CCounts recorder;
	// Set on a loaded level, a recorder is started at once with the name of the level's file.
	gameplay->SetPlaybackRecorder( new CPlaybackProbe( recorder, true ) );
	EXPECT_EQ( 1, recorder.starts );
	EXPECT_EQ( "startup_level.xml", recorder.startedWith );
	EXPECT_EQ( 0, recorder.levelCopies ) << "a recorder keeps the level as it is";

	// A player brings its own level: the gameplay takes one tree from it and restarts on that, now
	// without a file name.
	gameplay->SetPlaybackRecorder( new CPlaybackProbe( counts, false, "startup_level.xml" ) );
	EXPECT_TRUE( recorder.destroyed ) << "the recorder before is deleted";
	EXPECT_EQ( 1, counts.levelCopies );
	ASSERT_NE( nullptr, gameplay->GetLevelData() );
	EXPECT_EQ( "", gameplay->GetLevelFile() );
	EXPECT_EQ( "", counts.startedWith ) << "restarted on the recorded level";

	vorn::CXmlNode* data = gameplay->GetLevelData();
	// Taken as a base, since setting the player may already have called Reset.
	const int resets = counts.resets;
	gameplay->Restart();
	EXPECT_EQ( resets + 1, counts.resets );
	EXPECT_EQ( data, gameplay->GetLevelData() ) << "the recorded level again, not a file";
	gameplay->Update();
	// The level was loaded from the file, taken from the player and restarted, but only one Update
	// came, so only one start-up script has run.
	EXPECT_EQ( 1, startups.count ) << "the recorded level's start-up script";

	// A file again frees the recorded level (the leak check sees it).
	gameplay->LoadLevel( "startup_level.xml" );
	EXPECT_EQ( nullptr, gameplay->GetLevelData() );
}

TEST_F(GameplayTest, ALevelPictureFromTheEditorPlaysItsLevelOnEveryRestart)
{
	vorn::CPngImage picture;
	picture.width = 4;
	picture.height = 3;
	// Four bytes a pixel: 4 by 3 pixels need 48 bytes, and the buffer has to match the width and
	// height.
	picture.rgba.assign( 4 * 3 * 4, 200 );
	ASSERT_TRUE( WriteLevelPng( "my ramp.png", "<Level version=\"1.8.0\"><Events><OnEvent event=\"event_startup\">"
		"<ExecuteScript>CountStartup()</ExecuteScript></OnEvent></Events></Level>", picture ) );

	gameplay->LoadLevel( "my ramp.png" );
	EXPECT_EQ( "my ramp.png", gameplay->GetLevelFile() ) << "the file stays the level's name";
	ASSERT_NE( nullptr, gameplay->GetLevelData() );
	gameplay->Update();
	EXPECT_EQ( 1, startups.count );
	gameplay->Restart();
	gameplay->Update();
	EXPECT_EQ( 2, startups.count );

	// A picture without a level plays nothing, as a missing file.
	Write( "plain.png", "not a picture" );
	vorn::test::CLogCapture log;
	gameplay->LoadLevel( "plain.png" );
	EXPECT_EQ( nullptr, gameplay->GetLevelData() );
	gameplay->Update();
	// The failed load also drops the level of the earlier picture, so its script cannot run again
	// and the count stays at 2.
	EXPECT_EQ( 2, startups.count );
}

TEST_F(GameplayTest, APlaybackReplacedByItsOwnStepGoesWhenTheStepIsDone)
{
	CPlaybackProbe* probe = new CPlaybackProbe( counts, true );
	CPlaybackProbe::CCounts next;
	// Deleting the probe in the middle of its Tick would destroy this hook while it runs, so the
	// gameplay has to keep the replaced probe until the step is over. The counts in next must
	// outlive the new probe, which goes when null is set further down.
	probe->onTick = [ this, &next ]() { gameplay->SetPlaybackRecorder( new CPlaybackProbe( next, true ) ); };
	gameplay->SetPlaybackRecorder( probe );
	Advance( 18 );
	gameplay->Update();
	EXPECT_EQ( 1, counts.ticks );
	EXPECT_TRUE( counts.destroyed ) << "deleted once its step was over";
	EXPECT_EQ( gameplay->GetPlaybackRecorder() != nullptr, true );

	// Outside a step nothing has to wait, so the probe is deleted at once. SaveSolution must then
	// cope with no recorder being held.
	gameplay->SetPlaybackRecorder( nullptr );
	EXPECT_TRUE( next.destroyed );
	EXPECT_EQ( nullptr, gameplay->GetPlaybackRecorder() );
	gameplay->SaveSolution();

	// A recorder that listened to the controller is no longer heard once it
	// is replaced, also while it waits for its step's end.
	CPlaybackProbe::CCounts listening;
	CListeningPlayback* recorder = new CListeningPlayback( listening, true );
	recorder->onTick = [ this ]() { gameplay->SetPlaybackRecorder( nullptr ); };
	gameplay->SetPlaybackRecorder( recorder );
	// Setting the recorder hands it the controller, and the recorder registers itself there as the
	// listener.
	EXPECT_EQ( recorder, gameplay->GetMouseController()->GetListener() );
	Advance( 18 );
	gameplay->Update();
	EXPECT_TRUE( listening.destroyed );
	EXPECT_EQ( nullptr, gameplay->GetMouseController()->GetListener() );
}

TEST_F(GameplayTest, TheFirstLevelPicksAColourOfTheSchemeAndLaterOnesKeepThePlayers)
{
	const Color red( 200, 10, 20, 255 ), green( 10, 200, 20, 255 ), blue( 10, 20, 200, 255 );
	gameplay->LoadLevel( "startup_level.xml" );
	CMouseController* controller = gameplay->GetMouseController();
	EXPECT_TRUE( controller->IsColorSchemeLoaded() );
	const Color first = controller->GetStrokeDrawer()->GetColor();
	// Which of the three is picked is left open, so each of them passes.
	EXPECT_TRUE( first == red || first == green || first == blue );

	// Not a colour of the scheme, so a fresh pick on the restart would show.
	const Color mine( 1, 2, 3, 255 );
	controller->SetDrawColor( mine );
	controller->SetCursorUpdates( false );
	gameplay->Restart();
	EXPECT_EQ( mine, controller->GetStrokeDrawer()->GetColor() );
	EXPECT_TRUE( controller->GetCursorUpdates() ) << "a script's hold on the cursor ends with the level";
}

} // namespace
} // namespace quillo
