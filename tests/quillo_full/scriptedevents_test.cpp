// A level's scripted events: event scripts and their "Events" element, the
// timed queue on the level clock, body emitters and the level statistics.
#include "quillo_full/scriptedevents.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/bodyparticleemitter.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/scriptconsole.h"
#include "quillo_full/scriptedcollisions.h"
#include "tests/quillo_full/gameplaytestowner.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using vorn::test::CLogCapture;

// Writes its argument into a shared trace; registered on the script console
// as "Trace".
class CTraceCommand : public vorn::CConsoleCommand
{
public:
	// A call without arguments, or with a null list, is recorded as an empty string, so every run
	// leaves one trace entry. The text is stored before the action runs. The action gets a
	// reference to the last element, so it must not run another Trace while it still needs the
	// text.
	std::string Execute(const vorn::CConsoleArgs* args) override
	{
		trace.push_back( args && args->Count() > 0 ? args->GetString( 0 ) : std::string() );
		if( action )
			action( trace.back() );
		return std::string();
	}
	std::string Execute() override { return Execute( nullptr ); }

	std::vector< std::string > trace;
	// Optional; a test sets it to act in the middle of a running script, such as queueing more
	// lines or deleting the events.
	std::function< void( const std::string& ) > action;
};

// Notes the player's actions it is told of.
class CTutorialProbe : public ITutorialRunner
{
public:
	int GetType() const override { return 1; }
	bool IsFinished() const override { return false; }
	void Update() override {}
	void NextStep() override {}
	void OnEvent(int code) override { events.push_back( code ); }
	std::vector< int > events;
};

// The fixture's own trace and events are new for each test, while the script console, the debug
// options and the CLevelStats singleton are shared and have to be put back by hand.
class ScriptedEventsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The console is given the address of a fixture member, so TearDown must unregister it
		// before the fixture is destroyed.
		GetScriptConsole()->RegisterCommand( "Trace", &trace );
		CLevelStats::GetSingleton().Reset();
	}

	void TearDown() override
	{
		GetScriptConsole()->UnregisterCommand( "Trace" );
		// One test switches runAutomatedTests on; left on, it would make OnStartup queue extra
		// lines in later tests.
		DebugOptions() = COptionsDebug();
	}

	// The "Events" element written, as a one-line picture of its tree.
	static std::string Written(CScriptedEvents& events)
	{
		// The node belongs to the caller and is released by hand, so the text is taken from it
		// first.
		vorn::CXmlNode* node = vorn::ObjectToXmlNode( events, "Events" );
		const std::string text = vorn::test::DescribeXmlTree( node );
		vorn::ReleaseXmlNode( node );
		return text;
	}

	static void Read(CScriptedEvents& events, const std::string& xml)
	{
		vorn::CXmlNode* node = vorn::test::ParseXmlString( xml );
		// A failed ASSERT leaves only this helper, not the calling test, which then goes on with
		// the events unchanged.
		ASSERT_NE( nullptr, node );
		vorn::XmlNodeToObject( node, events );
		vorn::ReleaseXmlNode( node );
	}

	// Written by one, read by the other.
	static void Copy(CScriptedEvents& from, CScriptedEvents& to)
	{
		vorn::CXmlNode* node = vorn::ObjectToXmlNode( from, "Events" );
		vorn::XmlNodeToObject( node, to );
		vorn::ReleaseXmlNode( node );
	}

	CTraceCommand trace;
	CScriptedEvents events;
};

TEST_F(ScriptedEventsTest, TheFirstScriptOfAnEventWinsAndEveryEntryIsWrittenBack)
{
	Read( events,
		"<Events>"
		"<OnEvent event=\"event_levelend\"><ExecuteScript>Trace(end)</ExecuteScript></OnEvent>"
		"<OnEvent event=\"event_startup\"><ExecuteScript>Trace(first)\nTrace(second)</ExecuteScript></OnEvent>"
		"<OnEvent event=\"event_startup\"><ExecuteScript>Trace(ignored)</ExecuteScript></OnEvent>"
		"<Other/>"
		"<OnEvent event=\"event_unknown\"><ExecuteScript>Trace(never)</ExecuteScript></OnEvent>"
		"<OnEvent><ExecuteScript>Trace(never either)</ExecuteScript></OnEvent>"
		"</Events>" );
	// Five OnEvent elements leave three entries: start-up, level end, and one for code 0, which
	// the unknown name and the missing attribute share. The first one wins there too, so "never"
	// is kept and "never either" is dropped.
	ASSERT_EQ( 3u, events.GetEventScripts().size() );

	events.OnStartup();
	events.OnLevelEnd();
	// The start-up script holds two lines, and each runs as a command of its own, in order.
	const std::vector< std::string > expected = { "first", "second", "end" };
	EXPECT_EQ( expected, trace.trace );

	// A cleared event keeps an empty entry; one without a script gets one.
	events.ClearEvent( "event_startup" );
	events.ClearEvent( "event_drawanobject" );
	// An unknown name is ignored here: it neither adds an entry nor empties the one already kept
	// under code 0, as the next check shows.
	events.ClearEvent( "no_such_event" );
	// Entries are written by event code, not in the order read: level end came first in the file
	// but follows start-up here. Code 0 has no name, so its attribute is written empty.
	EXPECT_EQ( "Events{"
		"OnEvent[event=]{ExecuteScript'Trace(never)'},"
		"OnEvent[event=event_startup]{ExecuteScript},"
		"OnEvent[event=event_levelend]{ExecuteScript'Trace(end)'},"
		"OnEvent[event=event_drawanobject]{ExecuteScript}}", Written( events ) );

	// Reading again replaces everything.
	CScriptedEvents copy;
	Copy( events, copy );
	EXPECT_EQ( Written( events ), Written( copy ) );
	Read( copy, "<Events/>" );
	EXPECT_TRUE( copy.GetEventScripts().empty() );
}

TEST_F(ScriptedEventsTest, EventNamesAndCodes)
{
	EXPECT_EQ( 1, CScriptedEvents::EventFromName( "event_startup" ) );
	EXPECT_EQ( 2, CScriptedEvents::EventFromName( "event_levelend" ) );
	EXPECT_EQ( 3, CScriptedEvents::EventFromName( "event_drawanobject" ) );
	// Names are case-sensitive, and a name that isn't known gives 0.
	EXPECT_EQ( 0, CScriptedEvents::EventFromName( "Event_Startup" ) );
	EXPECT_EQ( "event_drawanobject", CScriptedEvents::EventName( 3 ) );
	EXPECT_EQ( "", CScriptedEvents::EventName( 0 ) );
	EXPECT_EQ( "", CScriptedEvents::EventName( 4 ) );
}

TEST_F(ScriptedEventsTest, TheQueueRunsByLevelTimeInQueueOrder)
{
	events.AddDelayedScript( "Trace(b1)", 100 );
	events.AddDelayedScript( "Trace(a)", 50 );
	events.AddDelayedScript( "Trace(b2)", 100 );
	events.AddDelayedScript( "Trace(c)", 101 );
	// The clock goes 17, 51, 100, 101. At 51 only the line for 50 is due; at 100 both lines for
	// 100 run, since a line is due once the clock reaches its time, and they keep the order they
	// were queued in. The line for 101 waits for the last step.
	events.Update( 17 );
	EXPECT_TRUE( trace.trace.empty() );
	events.Update( 34 );
	EXPECT_EQ( std::vector< std::string >{ "a" }, trace.trace );
	events.Update( 49 );
	EXPECT_EQ( 100u, events.GetTime() );
	const std::vector< std::string > due = { "a", "b1", "b2" };
	EXPECT_EQ( due, trace.trace );
	events.Update( 1 );
	EXPECT_EQ( "c", trace.trace.back() );
	EXPECT_TRUE( events.GetDelayed().empty() );
}

TEST_F(ScriptedEventsTest, SetTimeAtQueuesFromNowAndDropsThePast)
{
	events.Update( 500 );
	events.SetTimeAt( "Trace(now)", 500 );
	// A time equal to the clock is still accepted; 499 is already behind 500 and is dropped
	// without running.
	events.SetTimeAt( "Trace(past)", 499 );
	events.SetTimeAt( "Trace(later)", 600 );
	ASSERT_EQ( 2u, events.GetDelayed().size() );
	EXPECT_EQ( 500u, events.GetDelayed().front().myTime );
	// Queueing for the present moment doesn't run the line at once; that waits for the next
	// Update.
	EXPECT_TRUE( trace.trace.empty() );
	events.Update( 17 );
	EXPECT_EQ( std::vector< std::string >{ "now" }, trace.trace );
}

TEST_F(ScriptedEventsTest, AScriptQueuedForNowRunsInTheSameUpdate)
{
	trace.action = [ this ]( const std::string& text ) {
		// Only "first" queues a follow-up. Without this test "follow" would queue itself again
		// with no delay, and the same Update might never end.
		if( text == "first" )
			events.AddDelayedScript( "Trace(follow)", 0 );
	};
	events.AddDelayedScript( "Trace(first)", 10 );
	events.Update( 17 );
	const std::vector< std::string > expected = { "first", "follow" };
	EXPECT_EQ( expected, trace.trace );
}

TEST_F(ScriptedEventsTest, ClearingEmptiesTheLevelButKeepsTheFileName)
{
	events.AddDelayedScript( "Trace(never)", 10 );
	events.ClearEvent( "event_startup" );
	events.AddBodyEmitter( nullptr, "smoke", 100, CParticleVector( 0, 0 ) );
	events.GetLevelStats().myLevelFilename = "data/levels/one.xml";
	events.OnDrawRope();
	// The clock moves to 5, short of the line's time of 10, so the line is still waiting when
	// Clear is called.
	events.Update( 5 );
	events.Clear();
	EXPECT_EQ( 0u, events.GetTime() );
	EXPECT_TRUE( events.GetDelayed().empty() );
	EXPECT_TRUE( events.GetEventScripts().empty() );
	EXPECT_EQ( 0, events.GetEmitterCount() );
	EXPECT_EQ( 0, events.GetLevelStats().myDrawnRopes );
	EXPECT_EQ( "data/levels/one.xml", events.GetLevelStats().myLevelFilename );
	// Time 20 is past the old due time of 10, so a line that had survived Clear would show up in
	// the trace.
	events.Update( 20 );
	EXPECT_TRUE( trace.trace.empty() );
}

TEST_F(ScriptedEventsTest, ACollisionScriptsTimedLineGoesWithItsBodyAnEventsStays)
{
	test::CTestGameplay owner;
	b2PhysBody* body = owner.AddBody( "removeable_box", 0, 0 );
	CScriptedEvents* levelEvents = owner.task.GetScriptedEvents();

	// A line queued while a collision body is set is tied to that body. It must be set back to
	// null before the next line is queued, or the event's line would go with the body too.
	SetCurrentCollisionBody( body );
	levelEvents->AddDelayedScript( "Trace(collision)", 100 );
	SetCurrentCollisionBody( nullptr );
	levelEvents->AddDelayedScript( "Trace(event)", 100 );

	owner.task.ResetBody( body );   // not resettable: nothing happens
	EXPECT_EQ( 2u, levelEvents->GetDelayed().size() );
	levelEvents->OnBodyRemoved( body );
	ASSERT_EQ( 1u, levelEvents->GetDelayed().size() );
	// Six steps of 17 bring the clock to 102, just past the due time of 100.
	for( int i = 0; i < 6; ++i )
		levelEvents->Update( 17 );
	EXPECT_EQ( std::vector< std::string >{ "event" }, trace.trace );
}

TEST_F(ScriptedEventsTest, ABodyThatGoesLetsItsCollisionRulesFireAgain)
{
	test::CTestGameplay owner;
	b2PhysBody* body = owner.AddBody( "lamp", 0, 0 );
	CScriptedCollisions* rules = new CScriptedCollisions;
	CScriptedCollisionRule* rule = new CScriptedCollisionRule;
	// Any value other than 0 will do, so that the reset below can be seen.
	rule->myLastFireTime = 1234;
	rules->AddRule( rule );
	GetBridge( body )->SetCollisionListener( rules );

	owner.task.GetScriptedEvents()->OnBodyRemoved( body );
	// The rule is read after the call, so OnBodyRemoved may reset the rules but must not destroy
	// them.
	EXPECT_EQ( 0u, rule->myLastFireTime );
}

TEST_F(ScriptedEventsTest, EmittersFireOnceMoreThanTheirIntervalHasPassed)
{
	CParticleSystem system;
	{
		// Made at level time 5000: fires at the next update.
		CBodyParticleEmitter emitter( &system, nullptr, "smoke", 1000, CParticleVector( 0, 0 ) );
		// The last time starts at 0, and firing needs more than the interval: 5017 - 0 fires, 6017
		// - 5017 = 1000 does not, 6034 - 5017 = 1017 does.
		emitter.Update( 5017 );
		EXPECT_EQ( 5017u, emitter.GetLastTime() );
		emitter.Update( 6017 );
		EXPECT_EQ( 5017u, emitter.GetLastTime() );
		emitter.Update( 6034 );
		EXPECT_EQ( 6034u, emitter.GetLastTime() );
	}
	{
		// Made at level time 500: first once the time exceeds 1000.
		CBodyParticleEmitter emitter( &system, nullptr, "smoke", 1000, CParticleVector( 0, 0 ) );
		// The steps run from 517 to 993, all within 1000 of the starting last time of 0.
		for( unsigned int now = 517; now <= 1000; now += 17 )
		{
			emitter.Update( now );
			EXPECT_EQ( 0u, emitter.GetLastTime() ) << now;
		}
		emitter.Update( 1003 );
		EXPECT_EQ( 1003u, emitter.GetLastTime() );
	}
}

TEST_F(ScriptedEventsTest, AnEmitterGoesWithItsBody)
{
	test::CTestGameplay owner;
	b2PhysBody* body = owner.AddBody( "torch", 1, 2 );
	b2PhysBody* other = owner.AddBody( "lamp", 3, 2 );
	CScriptedEvents* levelEvents = owner.task.GetScriptedEvents();
	levelEvents->AddBodyEmitter( body, "fire", 100, CParticleVector( 0, 0 ) );
	levelEvents->AddBodyEmitter( other, "fire", 100, CParticleVector( 0, 0 ) );
	levelEvents->AddBodyEmitter( body, "smoke", 100, CParticleVector( 0, 0 ) );
	levelEvents->OnBodyRemoved( body );
	// Both emitters of the removed body go, not just the first one found; the lamp's stays.
	EXPECT_EQ( 1, levelEvents->GetEmitterCount() );
}

TEST_F(ScriptedEventsTest, ThePlayersActionsAreCountedAndToldToTheTutorial)
{
	// The raw pointer is kept to read the probe while the events hold it; it isn't used after the
	// runner is replaced at the end.
	CTutorialProbe* tutorial = new CTutorialProbe;
	events.SetTutorialRunner( vorn::CSmartPtr< ITutorialRunner >( tutorial ) );
	Read( events, "<Events><OnEvent event=\"event_drawanobject\"><ExecuteScript>Trace(drawn)</ExecuteScript></OnEvent></Events>" );

	events.OnDrawObject( 0 );
	events.OnDrawObject( 2 );
	events.OnDrawRope();
	events.OnEraseObject();
	events.OnDrawPin();
	events.OnBallClickLeft();
	events.OnBallClickRight();
	// Both OnDrawObject calls report code 1 whatever their argument, and each also runs the
	// event's script.
	const std::vector< int > told = { 1, 1, 5, 2, 6, 7, 8 };
	EXPECT_EQ( told, tutorial->events );
	EXPECT_EQ( ( std::vector< std::string >{ "drawn", "drawn" } ), trace.trace );

	events.Update( 340 );
	const CLevelStats& stats = events.GetLevelStats();
	EXPECT_EQ( 2, stats.myDrawnObjects );
	EXPECT_EQ( 1, stats.myDrawnRopes );
	EXPECT_EQ( 1, stats.myErasedObjects );
	EXPECT_EQ( 1, stats.myDrawnPins );
	// Left and right clicks have separate tutorial codes but share one counter.
	EXPECT_EQ( 2, stats.myClickedBall );
	EXPECT_EQ( 340u, stats.myTime );
	// Update also passes the level's time on to the shared statistics.
	EXPECT_EQ( 340u, CLevelStats::GetSingleton().myTime );

	// The start-up begins the statistics afresh; the level clock goes on.
	events.OnStartup();
	EXPECT_EQ( 0, events.GetLevelStats().myDrawnObjects );
	EXPECT_EQ( 340u, events.GetLevelStats().myTime );
	events.SetTutorialRunner( vorn::CSmartPtr< ITutorialRunner >() );
}

TEST_F(ScriptedEventsTest, AScriptThatEndsTheLevelUnderTheQueueStopsIt)
{
	// The scripted events go while one of their timed lines runs, as when
	// a line makes the game leave the level.
	CScriptedEvents* doomed = new CScriptedEvents;
	// The pointer is captured by reference so that the action can set it to null and the test can
	// see that the deletion took place.
	trace.action = [ &doomed ]( const std::string& text ) {
		if( text == "leave" )
		{
			delete doomed;
			doomed = nullptr;
		}
	};
	doomed->AddDelayedScript( "Trace(leave)", 10 );
	doomed->AddDelayedScript( "Trace(never)", 10 );
	// The object is deleted inside its own Update, which must then touch no member and run no
	// further line, although "never" is due at the same time. The text passed to the action lives
	// in the trace, so it outlives the deletion.
	doomed->Update( 17 );
	EXPECT_EQ( nullptr, doomed );
	EXPECT_EQ( std::vector< std::string >{ "leave" }, trace.trace );
}

TEST_F(ScriptedEventsTest, TheAutomatedTestRunQueuesTheGamesOwnLines)
{
	DebugOptions().runAutomatedTests = true;
	events.OnStartup();
	ASSERT_FALSE( events.GetDelayed().empty() );
	const CDelayedScript& first = events.GetDelayed().front();
	EXPECT_EQ( "Game::RecordingStart(debug)", first.myScript );
	EXPECT_EQ( 0u, first.myTime );
	int shapes = 0;
	for( const CDelayedScript& entry : events.GetDelayed() )
	{
		// RecordingStart and DebugLoadShape are outside the level vocabulary that the script
		// console accepts, so each of these entries has to carry the flag.
		EXPECT_TRUE( entry.myTrusted ) << entry.myScript;
		if( entry.myScript.find( "Game::DebugLoadShape(data/temp/debug/mouse_path_" ) == 0 )
			++shapes;
	}
	// The number of shapes isn't fixed; the test only holds it between 1 and 100.
	EXPECT_GE( shapes, 1 );
	EXPECT_LE( shapes, 100 );
}

} // namespace
} // namespace quillo
