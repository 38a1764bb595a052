// Built-in self-test of the pausable timer, run by the "unittest" task.
// Readings after sleeps depend on the clock's ticks, so the checks bound them
// by readings of the global clock taken around each step, never by fixed
// amounts of time.
#include <chrono>
#include <thread>

#include "vorn/tester/testtable.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
namespace {

void Sleep100()
{
	std::this_thread::sleep_for( std::chrono::milliseconds( 100 ) );
}

int CTimerTest()
{
	const unsigned int beforeA = GetGlobalTime();
	CTimer a;
	const unsigned int afterA = GetGlobalTime();
	const unsigned int started = a.GetTime();
	const float startedSeconds = a.GetSeconds();
	const unsigned int afterReading = GetGlobalTime();
	VORN_TEST_ASSERT( started <= afterReading - beforeA );
	VORN_TEST_ASSERT( startedSeconds * 1000.0f <= static_cast< float >( afterReading - beforeA ) + 0.5f );

	Sleep100();
	const unsigned int beforePause = GetGlobalTime();
	a.Pause();
	const unsigned int afterPause = GetGlobalTime();
	const unsigned int pausedAt = a.GetTime();
	VORN_TEST_ASSERT( pausedAt >= beforePause - afterA && pausedAt <= afterPause - beforeA );
	Sleep100();
	VORN_TEST_ASSERT( a.GetTime() == pausedAt );

	CTimer b;
	b.SetTime( 10 );
	b.SetTime( 100 );
	VORN_TEST_ASSERT( b.GetTime() >= 100 );

	// b is not paused, so resuming changes nothing.
	b.Resume();
	VORN_TEST_ASSERT( !b.IsPaused() && b.GetTime() >= 100 );

	b.SetTime( 120 );
	b.Pause();
	const unsigned int frozen = b.GetTime();
	VORN_TEST_ASSERT( b.IsPaused() && frozen >= 120 );
	b.Resume();
	VORN_TEST_ASSERT( !b.IsPaused() && b.GetTime() >= frozen );
	b.Pause();
	b.Resume();

	const unsigned int beforeLowering = GetGlobalTime();
	const unsigned int reading = b.GetTime();
	b -= 50;
	const unsigned int lowered = b.GetTime();
	const unsigned int afterLowering = GetGlobalTime();
	VORN_TEST_ASSERT( lowered + 50 >= reading && lowered + 50 - reading <= afterLowering - beforeLowering );
	return 0;
}

VORN_REGISTER_TEST( "CTimerTest", &CTimerTest );

} // namespace
} // namespace vorn
