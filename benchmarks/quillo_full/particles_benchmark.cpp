// A frame of a level whose particle system has reached its live cap: an
// explosion every other step keeps more than 650 particles alive, so every
// update culls. "Update" times the particle step alone (the new effects,
// the moves, the culling); "Frame" adds the frame the graphics task draws
// through the OpenGL back end. Run it on a display, for example with
// tests/e2e/with_display.sh, from the source folder (the pictures are read
// from data/gfx/).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "quillo_full/particleeffects.h"
#include "quillo_full/particlesystem.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/opengl/texturemanager.h"

namespace quillo {
namespace {

void RunAtCap(benchmark::State& state, bool draw)
{
	std::srand( 1 );
	vorn::test::CFakeTime time( 1000 );
	vorn::CTaskWindowOpenGL window;
	vorn::CConsoleArgs size;
	size.AddNumber( 1024 );
	size.AddNumber( 768 );
	window.Init( &size );
	if( !window.HasScreen() )
	{
		state.SkipWithError( "no OpenGL window" );
		return;
	}
	vorn::CTaskGfxOpenGL gfx;
	gfx.Init();

	{
		CParticleSystem system;
		const CParticleVector points[] = { CParticleVector( 300, 300 ), CParticleVector( 700, 420 ), CParticleVector( 512, 200 ) };
		int step = 0;
		// Up to the cap before timing.
		while( system.GetLiveCount() <= system.GetMaxLive() )
		{
			PlayParticleEffect( system, points[ step % 3 ], "explosion" );
			PlayParticleEffect( system, points[ ( step + 1 ) % 3 ], "smoke" );
			system.Update( 17 );
			++step;
		}

		long long live = 0;
		for( auto _ : state )
		{
			if( step % 2 == 0 )
				PlayParticleEffect( system, points[ step % 3 ], "explosion" );
			PlayParticleEffect( system, points[ ( step + 1 ) % 3 ], "fire" );
			system.Update( 17 );
			++step;
			live += system.GetLiveCount();
			if( draw )
			{
				time.Advance( 17 );
				gfx.Update();
			}
		}
		state.counters[ "live" ] = benchmark::Counter( static_cast< double >( live ), benchmark::Counter::kAvgIterations );
		state.counters[ "peak" ] = system.GetPeakCount();
	}

	gfx.OnKill();
	window.OnKill();
	if( vorn::COpenGLTextureManager::HasSingleton() )
		delete vorn::GetTextureManager();
}

void BM_ParticlesAtCapUpdate(benchmark::State& state) { RunAtCap( state, false ); }
void BM_ParticlesAtCapFrame(benchmark::State& state) { RunAtCap( state, true ); }

BENCHMARK(BM_ParticlesAtCapUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticlesAtCapFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillo

BENCHMARK_MAIN();
