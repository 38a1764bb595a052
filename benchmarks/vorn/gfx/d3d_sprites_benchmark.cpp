// One drawn frame of the engine's 200 turning sprites (and 1,000 for scale)
// through the Direct3D back end on its software device, beside the same
// scene through the OpenGL back end on this machine's Mesa, in one program:
// sprite layer, blits, upload pass and the frame shown in the window.
// `d3d_sprites_compare.sh` (target vorn_d3d_sprites_compare) runs it on a
// virtual display and prints the ratio.
//
// Each scene is timed twice: by the main thread's CPU time, and by the whole
// process's, which also counts the threads software OpenGL draws with (the
// software device draws on the main thread alone).
#include "benchmarks/vorn/gfx/turningsprites.h"
#include "vorn/gfx/d3d/taskgfxd3d.h"
#include "vorn/gfx/d3d/taskwindowd3d.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"

namespace vorn {
namespace {

void Nothing() {}

void BM_D3DTurningSprites(benchmark::State& state) { RunTurningSprites< CTaskWindowD3D, CTaskGfxD3D >( state, "no window", &Nothing, &Nothing ); }
void BM_OpenGLTurningSprites(benchmark::State& state) { RunTurningSprites< CTaskWindowOpenGL, CTaskGfxOpenGL >( state, "no window", &Nothing, &Nothing ); }

BENCHMARK(BM_D3DTurningSprites)->Name("BM_D3DTurningSprites/main")->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGLTurningSprites)->Name("BM_OpenGLTurningSprites/main")->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D3DTurningSprites)->Name("BM_D3DTurningSprites/process")->Arg(200)->Arg(1000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGLTurningSprites)->Name("BM_OpenGLTurningSprites/process")->Arg(200)->Arg(1000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorn

BENCHMARK_MAIN();
