// Replaying the solutions shipped beside the game's levels
// (data/levels/**/*.solution.xml) headless, as fast as the machine goes: the
// gameplay object loads the level the solution carries and steps it on a
// clock driven frame by frame (60 frames a second of level time) until the
// level ends. Nothing is shown; the pictures the game paints (the player's
// strokes, the level's drawings) are painted into main memory with the data
// folder's own brushes. "realtime_factor" is the level time over the CPU
// time the replay took; the goal is at least 100 on every level. Run it from
// the repository's root:
//   build/quillo_full/quillo_shipped_replay_benchmark
// The player's files go to a scratch home of the run's own.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/gameplay.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/playback.h"
#include "tests/vorn/gfx/brush/painttestfixture.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/log.h"
#include "vorn/mouse.h"
#include "vorn/playbacktimer.h"
#include "vorn/tasks/task.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {
namespace {

const int FRAMES_PER_SECOND = 60;
// More than any shipped solution takes.
const int MOST_FRAMES = 120 * FRAMES_PER_SECOND;

// The task named "Game": the level's "Game::" lines go to the gameplay, as
// the game task passes them on.
class CReplayGameTask : public vorn::CTask
{
public:
	void Update() override {}
	bool HandleConsoleCommand(const std::string& line) override
	{
		if( ourGameplay )
			ourGameplay->RunScript( line );
		return true;
	}

	static inline CQuilloGameplay* ourGameplay = nullptr;
};

// Paint surfaces that load the data folder's pictures.
class CDataPaintFactory : public vorn::test::CPaintFactory
{
public:
	vorn::IPixel* LoadImage(const std::string& file, const vorn::CColor< unsigned char >& colorKey) override
	{
		if( std::find( myRead.begin(), myRead.end(), file ) == myRead.end() )
		{
			myRead.push_back( file );
			vorn::CPngImage picture;
			if( vorn::ReadPngFile( file, picture ) )
			{
				std::vector< vorn::CColor< unsigned char > > pixels;
				pixels.reserve( static_cast< size_t >( picture.width ) * picture.height );
				for( size_t i = 0; i + 3 < picture.rgba.size(); i += 4 )
					pixels.push_back( vorn::CColor< unsigned char >( picture.rgba[ i ], picture.rgba[ i + 1 ], picture.rgba[ i + 2 ], picture.rgba[ i + 3 ] ) );
				AddPicture( file, picture.width, picture.height, pixels );
			}
		}
		return vorn::test::CPaintFactory::LoadImage( file, colorKey );
	}

private:
	std::vector< std::string > myRead;
};

std::vector< std::string > ShippedSolutions()
{
	std::vector< std::string > files;
	const std::string ending = ".solution.xml";
	if( std::filesystem::is_directory( "data/levels" ) )
		for( const auto& entry : std::filesystem::recursive_directory_iterator( "data/levels" ) )
		{
			const std::string name = entry.path().generic_string();
			if( entry.is_regular_file() && name.size() > ending.size() && name.compare( name.size() - ending.size(), ending.size(), ending ) == 0 )
				files.push_back( name );
		}
	std::sort( files.begin(), files.end() );
	return files;
}

void ReplayShippedSolution(benchmark::State& state, const std::string& solution)
{
	const unsigned int start = 100000000;
	vorn::CPlaybackTimer* clock = new vorn::CPlaybackTimer;
	clock->SetTime( start );
	vorn::SetGlobalTimerImpl( clock );
	vorn::Gfx::SetCamera( CCamera::GetSingleton()->GetTransformer() );

	long long clockFrames = 0;
	// Plays the solution to the level's end; the frames it took, negative
	// when the level did not end.
	auto replay = [ & ]() {
		std::unique_ptr< CQuilloGameplay > gameplay( new CQuilloGameplay );
		CReplayGameTask::ourGameplay = gameplay.get();
		IPlayback* player = MakePlaybackPlayer( solution );
		if( player == nullptr )
			return 0;
		gameplay->SetPlaybackRecorder( player );
		int frames = 0;
		while( frames < MOST_FRAMES && !gameplay->GetPhysicsTask()->IsLevelEnd() )
		{
			++frames;
			++clockFrames;
			clock->SetTime( start + static_cast< unsigned int >( clockFrames * 1000 / FRAMES_PER_SECOND ) );
			gameplay->Update();
		}
		const bool ended = gameplay->GetPhysicsTask()->IsLevelEnd();
		CReplayGameTask::ourGameplay = nullptr;
		return ended ? frames : -frames;
	};

	// The data folder's pictures are read once, by a replay before the
	// timed ones.
	if( replay() == 0 )
	{
		state.SkipWithError( "the solution could not be read" );
		return;
	}
	long long levelFrames = 0;
	bool allEnded = true;
	for( auto _ : state )
	{
		const int frames = replay();
		allEnded = allEnded && frames > 0;
		levelFrames += frames > 0 ? frames : -frames;
	}
	state.counters[ "ended" ] = allEnded ? 1 : 0;
	state.counters[ "level_s" ] = static_cast< double >( levelFrames ) / FRAMES_PER_SECOND / std::max< double >( 1, state.iterations() );
	state.counters[ "realtime_factor" ] = benchmark::Counter( static_cast< double >( levelFrames ) / FRAMES_PER_SECOND, benchmark::Counter::kIsRate );
	if( CMouseCursor::HasSingleton() )
		delete CMouseCursor::GetSingleton();
	if( vorn::CMouse::HasSingleton() )
		delete vorn::CMouse::GetSingleton();
	vorn::SetGlobalTimerImpl( new vorn::CGlobalTimerImplTimeH );
}

} // namespace
} // namespace quillo

int main(int argc, char** argv)
{
	// The player's progress and solutions go to a scratch home.
	const std::filesystem::path home = std::filesystem::temp_directory_path() / ( "quillo_shipped_replay_" + std::to_string( getpid() ) );
	std::filesystem::create_directories( home );
	setenv( "HOME", home.c_str(), 1 );
	setenv( "XDG_DATA_HOME", ( home / ".local/share" ).c_str(), 1 );
	vorn::CLog::GetSingleton()->SetFileMinType( vorn::CLog::LINE_ERROR + 1 );

	quillo::CDataPaintFactory* factory = new quillo::CDataPaintFactory;
	vorn::Gfx::SetGfxFactory( factory );
	vorn::test::CPixelMemory* screen = new vorn::test::CPixelMemory( 1024, 768, true );
	vorn::Gfx::SetScreen( screen );
	vorn::Gfx::SetUseBackgroundSurfaces( false );
	vorn::CTaskFactory* tasks = vorn::CTaskFactory::GetSingleton();
	tasks->GetMakers().Register< quillo::CReplayGameTask >( "quillo_replay_game_task" );
	tasks->StartTask( "quillo_replay_game_task", "Game", 0, nullptr );

	for( const std::string& file : quillo::ShippedSolutions() )
		benchmark::RegisterBenchmark( ( "ShippedSolution/" + std::filesystem::path( file ).filename().string() ).c_str(),
			[ file ]( benchmark::State& state ) { quillo::ReplayShippedSolution( state, file ); } )->Unit( benchmark::kMillisecond );

	benchmark::Initialize( &argc, argv );
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();

	if( vorn::CScreenLayer::HasSingleton() )
		delete vorn::CScreenLayer::GetSingleton();
	vorn::Gfx::SetScreen( vorn::CPixelNull::GetSingleton() );
	delete screen;
	vorn::Gfx::DeleteGfxFactory();
	std::filesystem::remove_all( home );
	return 0;
}
