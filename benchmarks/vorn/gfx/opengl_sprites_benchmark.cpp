// One drawn frame of 200, 1,000 and 5,000 textured, turning sprites through
// the OpenGL back end: sprite layer, blits, upload pass and buffer swap. The
// floor to hold it against is opengl_sprites_floor.cpp (the same picture
// with bare SDL and OpenGL); `opengl_sprites_compare.sh` runs both on one
// virtual display with software OpenGL, as does the target
// vorn_opengl_sprites_compare.
//
// The CPU column is the main thread's CPU time per frame (the software
// rasteriser's own threads are not in it). The OneByOne rows draw every quad
// with a call of its own, the way the back end did before it batched them.
#include "benchmarks/vorn/gfx/turningsprites.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"

namespace vorn {
namespace {

void RunBatchedOrNot(benchmark::State& state, bool batched)
{
	RunTurningSprites< CTaskWindowOpenGL, CTaskGfxOpenGL >(
		state, "no OpenGL window", [ batched ] { GetQuadBatch().SetEnabled( batched ); }, [] { GetQuadBatch().SetEnabled( true ); } );
}

void BM_TurningSprites(benchmark::State& state) { RunBatchedOrNot( state, true ); }
void BM_TurningSpritesOneByOne(benchmark::State& state) { RunBatchedOrNot( state, false ); }

BENCHMARK(BM_TurningSprites)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurningSpritesOneByOne)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorn

BENCHMARK_MAIN();
