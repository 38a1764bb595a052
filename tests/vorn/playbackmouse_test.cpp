/*
 * Replays small text recordings through CPlaybackMouse and checks which events reach the event
 * bridge, what the global clock shows and how the random generator is seeded. A recording holds
 * the seed on its first line and one event on each further line. A player that loaded its file
 * takes over the global clock, Update moves that clock and sends the events that are due, and
 * destroying the player brings real time back unless another clock was installed meanwhile. Clock,
 * bridge, generator and files are shared by the whole process, so the order in which a test sets
 * them up matters.
 */
#include "vorn/playbackmouse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/vorn/tasks/logcapture.h"
#include "vorn/eventbridge.h"
#include "vorn/recordmouse.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
namespace {

typedef CPlaybackMouse::CPlayback CPlayback;

class CHandClock : public IGlobalTimerImpl
{
public:
	unsigned int GetTime() override { return time; }
	unsigned int time = 0;
};

// Notes every event that reaches the bridge with the global time of its
// arrival.
class CBridgeProbe : public IMouseListener
{
public:
	CBridgeProbe() { CEventBridge::GetSingleton()->AddMouseListener( this ); }

	void OnMouseMove(int x, int y) override { Note( "mm " + std::to_string( x ) + " " + std::to_string( y ) ); }
	void OnMouseRelativeMove(int dx, int dy) override { Note( "rel " + std::to_string( dx ) + " " + std::to_string( dy ) ); }
	void OnMouseButtonDown(int button) override { Note( "md " + std::to_string( button ) ); }
	void OnMouseButtonUp(int button) override { Note( "mu " + std::to_string( button ) ); }

	std::vector< std::string > events;
	std::function< void() > onEvent;

private:
	// The time is read at the moment of arrival, so a note shows where the playback's clock stood
	// during the event. The note is stored before onEvent runs, because that callback may delete
	// the player that is sending the event.
	void Note(const std::string& what)
	{
		events.push_back( std::to_string( GetGlobalTime() ) + " " + what );
		if( onEvent )
			onEvent();
	}
};

void WriteRecording(const std::string& name, const std::string& text)
{
	// Binary mode keeps "\r\n" in a test text byte for byte, and truncation lets a test loop reuse
	// one name. The stream closes on return, so the text is in the file before a player opens it.
	std::ofstream file( CFileSystemUtils::GetAppDataPath( "recordings/" + name ).c_str(), std::ios::binary | std::ios::trunc );
	file << text;
}

// Real time since the process started, never below the given value.
void WaitForRealTime(unsigned int ms)
{
	// Uses a clock object of its own instead of GetGlobalTime(), since a playback's clock stands
	// still between updates and the loop would then never end.
	CGlobalTimerImplTimeH real;
	while( real.GetTime() < ms )
		std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
}

class PlaybackMouseTest : public ::testing::Test
{
protected:
	// Runs after the test body's locals are gone, so after a player on the stack has been
	// destroyed. It puts a real clock in place of whatever the test left, or the next test would
	// start with that one.
	~PlaybackMouseTest() override { SetGlobalTimerImpl( new CGlobalTimerImplTimeH ); }
};

struct SParseCase
{
	const char* line;
	int kind;
	unsigned int time;
	int x, y;
	unsigned int button;
};

TEST(PlaybackParseTest, LinesBecomeEventsAndMissingNumbersKeepTheirDefaults)
{
	const int none = CPlayback::KIND_NONE, move = CPlayback::KIND_MOVE, press = CPlayback::KIND_PRESS, release = CPlayback::KIND_RELEASE;
	// Two rules show here. A number that is missing, unreadable or out of range becomes 0 without
	// spoiling the rest: "10 mm 99999999999 5" still gives y = 5. A move needs both coordinates,
	// though, so "1500 mm 100" gives 0, 0 and not 100, 0. Kinds are case sensitive, and an unknown
	// kind keeps its time.
	const SParseCase cases[] = {
		{ "1500 mm 100 200", move, 1500, 100, 200, 0 },
		{ "1500  mm   100  200", move, 1500, 100, 200, 0 },
		{ "  7 mm -4 -9  ", move, 7, -4, -9, 0 },
		{ "1500 mm 100", move, 1500, 0, 0, 0 },
		{ "1600 md 1", press, 1600, 0, 0, 1 },
		{ "1700 mu 16", release, 1700, 0, 0, 16 },
		{ "1700 mu", release, 1700, 0, 0, 0 },
		{ "1700 md 1 2 3", press, 1700, 0, 0, 1 },
		{ "4294967295 md 4", press, 4294967295u, 0, 0, 4 },
		{ "", none, 0, 0, 0, 0 },
		{ "1800", none, 1800, 0, 0, 0 },
		{ "12 xx 3", none, 12, 0, 0, 0 },
		{ "12 MM 3 4", none, 12, 0, 0, 0 },
		{ "abc mm 1 2", move, 0, 1, 2, 0 },
		{ "-5 md 1", press, 0, 0, 0, 1 },
		{ "4294967296 md 1", press, 0, 0, 0, 1 },
		{ "10 md -1", press, 10, 0, 0, 0 },
		{ "10 mm 99999999999 5", move, 10, 0, 5, 0 },
		{ "10 mm x y", move, 10, 0, 0, 0 },
	};
	for( const SParseCase& entry : cases )
	{
		const CPlayback event = CPlayback::Parse( entry.line );
		EXPECT_EQ( entry.kind, event.kind ) << "'" << entry.line << "'";
		EXPECT_EQ( entry.time, event.time ) << "'" << entry.line << "'";
		EXPECT_EQ( entry.x, event.x ) << "'" << entry.line << "'";
		EXPECT_EQ( entry.y, event.y ) << "'" << entry.line << "'";
		EXPECT_EQ( entry.button, event.button ) << "'" << entry.line << "'";
	}
}

// The clock starts at 0, stops at each event's time until the event has been
// replayed, and then follows real time.
TEST_F(PlaybackMouseTest, EventsArriveAtTheirRecordedTimes)
{
	WriteRecording( "play.txt", "123456\n10 mm 100 200\n20 md 1\n20 mu 1\n" );
	// Real time has to be past the last event at 20 ms, so that it is the events alone that hold
	// the clock back in the updates below.
	WaitForRealTime( 30 );
	CBridgeProbe probe;
	test::CLogCapture log;

	CPlaybackMouse player( "play.txt" );
	// The playback's clock starts at 0 although at least 30 ms of real time have passed.
	EXPECT_EQ( 0u, GetGlobalTime() );
	EXPECT_EQ( 3u, player.GetEvents().size() );

	// Each update first replays what is due at the present time, then moves the clock to the next
	// event. This one goes from 0 to 10 and sends nothing; the second sends the move and goes to
	// 20; the third sends both events of time 20 and lets the clock catch up with real time.
	player.Update();
	EXPECT_EQ( 10u, GetGlobalTime() );
	EXPECT_TRUE( probe.events.empty() );
	player.Update();
	EXPECT_EQ( ( std::vector< std::string >{ "10 mm 100 200", "10 rel 0 0" } ), probe.events );
	EXPECT_EQ( 20u, GetGlobalTime() );
	player.Update();
	EXPECT_EQ( ( std::vector< std::string >{ "10 mm 100 200", "10 rel 0 0", "20 md 1", "20 mu 1" } ), probe.events );
	EXPECT_TRUE( player.IsFinished() );
	EXPECT_GE( GetGlobalTime(), 30u );

	// The file holds no relative movement for a move, so listeners get "rel 0 0" and the log gets
	// this error.
	EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( "CPlaybackMouse::CPlayback::DoTheMagic() - HelperPlayback doesn't work properly with delta" ) );
}

TEST_F(PlaybackMouseTest, TheClockRunsWithRealTimeUpToTheNextEvent)
{
	// The event lies about 46 days ahead but still fits an unsigned int, so real time cannot reach
	// it during the test.
	WriteRecording( "future.txt", "1\n4000000000 md 1\n" );
	CBridgeProbe probe;
	CPlaybackMouse player( "future.txt" );
	CGlobalTimerImplTimeH real;
	// The clock is set inside Update, so its value must lie between a real reading taken before
	// the call and one taken after it.
	const unsigned int before = real.GetTime();
	player.Update();
	EXPECT_GE( GetGlobalTime(), before );
	EXPECT_LE( GetGlobalTime(), real.GetTime() );
	player.Update();
	EXPECT_TRUE( probe.events.empty() );
	EXPECT_FALSE( player.IsFinished() );
}

TEST_F(PlaybackMouseTest, TheFirstLineSeedsTheRandomGenerator)
{
	struct SSeedCase { const char* text; double seed; };
	const SSeedCase cases[] = {
		{ "987654\n", 987654 },
		{ "-42\n5 md 1\n", -42 },
		{ "not a number\n5 md 1\n", 0 },
		{ "\n", 0 },
		{ "77\r\n5 md 1\r\n", 77 },
	};
	for( const SSeedCase& entry : cases )
	{
		WriteRecording( "seed.txt", entry.text );
		// Starts from a known other seed, so a player that failed to seed would draw a different
		// number than the expected one.
		CRandomSeed( 1 );
		CPlaybackMouse player( "seed.txt" );
		const double drawn = CRandomLehmer();
		CRandomSeed( entry.seed );
		EXPECT_EQ( CRandomLehmer(), drawn ) << entry.text;
	}
}

TEST_F(PlaybackMouseTest, AFileWithOnlyTheStampReplaysNothing)
{
	WriteRecording( "empty.txt", "5\n" );
	CBridgeProbe probe;
	CPlaybackMouse player( "empty.txt" );
	EXPECT_TRUE( player.IsFinished() );
	// No event holds the clock back, so this single update is enough to hand over to real time.
	player.Update();
	EXPECT_TRUE( probe.events.empty() );

	// Time runs on after the playback without further updates.
	const unsigned int ended = GetGlobalTime();
	EXPECT_GT( ended, 0u );
	WaitForRealTime( ended + 3 );
	EXPECT_GE( GetGlobalTime(), ended + 3 );
}

// A file that is not a recording (one endless line, say) is read no further
// than the line limit at a time: over-long lines are dropped whole, even when
// they start like an event, and the lines around them still load.
TEST_F(PlaybackMouseTest, OverLongLinesAreDroppedAndTheRestLoads)
{
	const std::size_t limit = CPlaybackMouse::MAX_LINE_LENGTH;
	// As long as the limit by itself, so a line with this tail is too long whatever stands before
	// it.
	const std::string longTail( limit, '7' );
	// The second case sits exactly on the limit: "20 mm 1 " has 8 characters and limit - 8 digits
	// follow, while the carriage return is not counted. In the last case the dropped line still
	// takes the place of the seed line, so "10 md 1" loads as an event.
	struct { const char* what; std::string text; std::vector< unsigned int > times; bool warned; } cases[] = {
		{ "an event line padded past the limit",
			"5\n10 md 1\n20 mm 1 2" + longTail + "\n30 mu 1\n", { 10, 30 }, true },
		{ "a line of exactly the limit, carriage return aside",
			"5\n10 md 1\n20 mm 1 " + std::string( limit - 8, '2' ) + "\r\n30 mu 1\n", { 10, 20, 30 }, false },
		{ "an endless last line without a line break",
			"5\n10 md 1\n" + std::string( limit * 64, 'x' ), { 10 }, true },
		{ "an endless first line",
			std::string( limit * 64, '9' ) + "\n10 md 1\n", { 10 }, true },
	};
	for( const auto& entry : cases )
	{
		WriteRecording( "long.txt", entry.text );
		test::CLogCapture log;
		std::vector< unsigned int > times;
		{
			CPlaybackMouse player( "long.txt" );
			for( const CPlayback& event : player.GetEvents() )
				times.push_back( event.time );
		}
		EXPECT_EQ( entry.times, times ) << entry.what;
		// A line of 64 times the limit is read in many pieces but must be counted once, hence "1
		// lines" in each case that warns.
		EXPECT_EQ( entry.warned, log.Contains( "CPlaybackMouse - the recording \"long.txt\" has 1 lines longer than "
			+ std::to_string( limit ) + " characters; they are left out" ) ) << entry.what;
	}
}

TEST_F(PlaybackMouseTest, AMissingRecordingGivesAnEmptyPlaybackAndLeavesTheGeneratorAlone)
{
	const char* const names[] = { "no_such_recording.txt", "", ".", "../log.txt", "recordings/play.txt" };
	for( const char* name : names )
	{
		test::CLogCapture log;
		CRandomSeed( 3 );
		// The first number after seed 3. Seeding with 3 again and building the player must still
		// give this number, which shows that a failed load neither seeds nor draws.
		const double expected = CRandomLehmer();
		CRandomSeed( 3 );
		CPlaybackMouse player( name );
		EXPECT_EQ( expected, CRandomLehmer() ) << name;
		EXPECT_TRUE( player.IsFinished() ) << name;
		EXPECT_FALSE( log.Lines().empty() ) << name;
		player.Update();
		// The real clock again, which runs (a playback's clock stands still
		// between its events): also in the first milliseconds of the program.
		const unsigned int now = GetGlobalTime();
		std::this_thread::sleep_for( std::chrono::milliseconds( 2 ) );
		EXPECT_GT( GetGlobalTime(), now ) << name;
	}
}

TEST_F(PlaybackMouseTest, RealTimeReturnsWhenThePlayerGoes)
{
	WriteRecording( "stop.txt", "1\n4000000000 md 1\n" );
	CGlobalTimerImplTimeH real;
	{
		CPlaybackMouse player( "stop.txt" );
		EXPECT_EQ( 0u, GetGlobalTime() );
	}
	// The playback clock stood at 0 and was never updated, so a reading at or above real time can
	// only come from a real clock.
	const unsigned int before = real.GetTime();
	EXPECT_GE( GetGlobalTime(), before );

	// A source installed by someone else after the player stays.
	CHandClock* clock = new CHandClock;
	clock->time = 77;
	{
		CPlaybackMouse player( "stop.txt" );
		// Replaces the player's clock while the player lives. Its Update and destructor must then
		// leave the global clock alone, so 77 is still read after the block.
		SetGlobalTimerImpl( clock );
		player.Update();
	}
	EXPECT_EQ( 77u, GetGlobalTime() );
}

TEST_F(PlaybackMouseTest, AListenerMayEndThePlaybackWhileAnEventIsReplayed)
{
	// All events are due at time 0, where the clock starts, so the first update would send the
	// three of them in a row if nothing stopped it.
	WriteRecording( "end.txt", "1\n0 md 1\n0 mu 1\n0 md 2\n" );
	CBridgeProbe probe;
	CPlaybackMouse* player = new CPlaybackMouse( "end.txt" );
	// Deletes the player from inside its own Update, which therefore may not touch its members
	// once the listener has returned. The count of one event shows that the remaining two are not
	// sent.
	probe.onEvent = [&player]() {
		delete player;
		player = nullptr;
	};
	player->Update();
	EXPECT_EQ( nullptr, player );
	EXPECT_EQ( 1u, probe.events.size() );
	EXPECT_GT( GetGlobalTime(), 0u );
}

// Recording the replayed events again gives the same events at the same
// times: what a playback is for.
TEST_F(PlaybackMouseTest, ARecordingPlaysBackToTheSameEventsAtTheSameTimes)
{
	CHandClock* clock = new CHandClock;
	// Must be installed before the recorder runs, so that the script decides the times that end up
	// in the file.
	SetGlobalTimerImpl( clock );
	std::string original;
	{
		// The block ends the recorder before the playback starts, or the replayed events would be
		// added to the original file too.
		CRecordMouse recorder( "original.txt" );
		const struct { unsigned int time; char kind; int a, b; } script[] = {
			{ 3, 'm', 10, 20 }, { 5, 'm', 11, 22 }, { 5, 'd', 1, 0 }, { 9, 'm', 400, 300 },
			{ 12, 'u', 1, 0 }, { 12, 'd', 4, 0 }, { 15, 'm', -2, 900 }, { 18, 'u', 4, 0 },
		};
		for( const auto& step : script )
		{
			clock->time = step.time;
			if( step.kind == 'm' )
				CEventBridge::GetSingleton()->OnMouseMove( step.a, step.b, 1, 1 );
			else if( step.kind == 'd' )
				CEventBridge::GetSingleton()->OnMouseButtonDown( step.a );
			else
				CEventBridge::GetSingleton()->OnMouseButtonUp( step.a );
		}
		original = CFileSystemUtils::GetAppDataPath( "recordings/original.txt" );
	}
	// The recorder seeded the generator with the stamp it wrote on the first line. The player must
	// seed it with the same stamp, so its first number has to match this one.
	const double firstDraw = CRandomLehmer();
	// The last event is at 18 ms; with real time past it, no update has to wait.
	WaitForRealTime( 20 );

	CPlaybackMouse player( "original.txt" );
	EXPECT_EQ( firstDraw, CRandomLehmer() );
	// Built only after the random check above, because a recorder seeds the generator as well. It
	// has to exist before the first update to catch every event.
	CRecordMouse again( "again.txt" );
	// Six different times take seven updates: one to reach time 3 and one for each time replayed.
	// The bound of 100 turns a playback that never ends into a failure instead of a hang.
	for( int frame = 0; frame < 100 && !player.IsFinished(); ++frame )
		player.Update();
	ASSERT_TRUE( player.IsFinished() );

	// Skips the first line, since each recording carries the stamp of its own start. The second
	// recorder is still alive when its file is read, so its lines must have been written out by
	// then.
	auto eventLines = []( const std::string& path ) {
		std::ifstream file( path.c_str() );
		std::string line;
		std::getline( file, line );
		std::string rest;
		while( std::getline( file, line ) )
			rest += line + "\n";
		return rest;
	};
	EXPECT_EQ( eventLines( original ), eventLines( CFileSystemUtils::GetAppDataPath( "recordings/again.txt" ) ) );
	EXPECT_EQ( "3 mm 10 20\n5 mm 11 22\n5 md 1\n9 mm 400 300\n12 mu 1\n12 md 4\n15 mm -2 900\n18 mu 4\n", eventLines( original ) );
}

} // namespace
} // namespace vorn
