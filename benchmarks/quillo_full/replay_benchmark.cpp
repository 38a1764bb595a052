// Replaying a 60-second solution as fast as the machine goes: the clock is
// driven step by step without waiting for frames. The solution is recorded
// first from a scripted run on an authored level (a box drawn every five
// seconds, twelve in all, on the in-memory graphics back end); each
// iteration loads the saved solution, loads the level it carries and plays
// its 3600 steps. Side by side: the same 3600 steps of the level without a
// player. Target: at least 100 times faster than real time
// ("realtime_factor").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "quillo_full/playbackplayer.h"
#include "quillo_full/playbackrecorder.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/quillo_full/replayharness.h"

namespace quillo {
namespace {

// 60 seconds of 17 ms steps, rounded as the gameplay counts them.
const int STEPS = 3600;
const double SECONDS = 60.0;

// The in-memory back end, data folder and clock of the gameplay tests.
class CReplayBench : public test::CGameplayTest
{
public:
	void TestBody() override {}

	void Open()
	{
		SetUp();
		myLevelFile = ( std::filesystem::current_path() / "data" / "roll.xml" ).string();
		Write( myLevelFile, test::ROLL_LEVEL );
		run.reset( new test::CReplayRun( clock ) );

		CPlaybackRecorder* recorder = new CPlaybackRecorder;
		run->Start( recorder, nullptr, myLevelFile );
		for( int step = 1; step <= STEPS; ++step )
		{
			run->Step();
			if( step % 300 == 5 )
				run->DrawBox( test::Screen( -13.0f + 2.0f * static_cast< float >( step / 300 ), -2.0f ), 40.0f );
		}
		recorder->SaveSolution( run->task.get() );
		solution = recorder->GetLastSolutionPath();
		run->End();
	}

	void Close()
	{
		run.reset();
		std::filesystem::remove( solution );
		TearDown();
	}

	std::string myLevelFile;
	std::string solution;
	std::unique_ptr< test::CReplayRun > run;
};

void ReplaySixtySeconds(benchmark::State& state)
{
	CReplayBench bench;
	bench.Open();
	size_t actions = 0;
	for( auto _ : state )
	{
		CPlaybackPlayer* player = new CPlaybackPlayer;
		player->Load( bench.solution );
		actions = player->GetActions().size();
		bench.run->Start( player, player->GetLevelXml(), bench.myLevelFile );
		for( int step = 0; step < STEPS; ++step )
			bench.run->Step();
		bench.run->End();
	}
	state.counters[ "actions" ] = static_cast< double >( actions );
	state.counters[ "realtime_factor" ] = benchmark::Counter( SECONDS * static_cast< double >( state.iterations() ), benchmark::Counter::kIsRate );
	bench.Close();
}
BENCHMARK(ReplaySixtySeconds)->Unit(benchmark::kMillisecond)->UseRealTime();

void SixtySecondsWithoutPlayer(benchmark::State& state)
{
	CReplayBench bench;
	bench.Open();
	for( auto _ : state )
	{
		bench.run->Start( nullptr, nullptr, bench.myLevelFile );
		for( int step = 0; step < STEPS; ++step )
			bench.run->Step();
		bench.run->End();
	}
	state.counters[ "realtime_factor" ] = benchmark::Counter( SECONDS * static_cast< double >( state.iterations() ), benchmark::Counter::kIsRate );
	bench.Close();
}
BENCHMARK(SixtySecondsWithoutPlayer)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace quillo

BENCHMARK_MAIN();
