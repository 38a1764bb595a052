// One frame of a running level through the OpenGL back end: the gameplay
// object's update (a simulation step of the world, the bridges moving their
// sprites, the mouse controller) and the drawing of the frame, with 0 and 30
// bodies the player drew, against the same window drawing nothing but the
// level's paper. The level is the end-to-end test's
// (tests/e2e/make_gameplay_level.py), written with a copy of the data folder
// into a scratch folder; run from the repository's root on a display, e.g.
//   tests/e2e/with_display.sh build/vorn_display_probe build/quillo_gameplay_benchmark
// The CPU column is the main thread's CPU time per frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "quillo_full/camera.h"
#include "quillo_full/gameplay.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/mousecursor.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"

namespace quillo {
namespace {

const char* const levelFile = "data/levels/drawing_test.xml";
const char* const paperFile = "data/gfx/drawing_test_paper.xml";

// A scratch folder with a copy of the data folder and the level, made once
// and entered for the whole run.
bool EnterScratchFolder()
{
	static bool entered = false;
	if( entered )
		return true;
	namespace fs = std::filesystem;
	const fs::path repo = fs::current_path();
	const fs::path scratch = fs::temp_directory_path() / ( "quillo_gameplay_benchmark_" + std::to_string( getpid() ) );
	std::error_code error;
	fs::remove_all( scratch, error );
	fs::create_directories( scratch, error );
	fs::copy( repo / "data", scratch / "data", fs::copy_options::recursive, error );
	fs::create_directories( scratch / "data" / "levels", error );
	if( error )
		return false;
	const std::string command = "python3 '" + ( repo / "tests/e2e/make_gameplay_level.py" ).string() + "' '" + ( scratch / levelFile ).string() + "' '"
		+ ( scratch / "data/gfx/drawing_test_paper.png" ).string() + "' data/gfx/drawing_test_paper.png";
	if( std::system( command.c_str() ) != 0 )
		return false;
	fs::current_path( scratch );
	entered = true;
	return true;
}

// The window and the graphics task, torn down in order.
class CScene
{
public:
	explicit CScene(benchmark::State& state) : myTime( 1000 )
	{
		if( !EnterScratchFolder() )
		{
			state.SkipWithError( "no scratch folder with the level" );
			return;
		}
		vorn::CConsoleArgs size;
		size.AddNumber( 1024 );
		size.AddNumber( 768 );
		myWindow.Init( &size );
		if( !myWindow.HasScreen() )
		{
			state.SkipWithError( "no OpenGL window" );
			return;
		}
		myGfx.Init();
		vorn::Gfx::SetCamera( CCamera::GetSingleton()->GetTransformer() );
		myReady = true;
	}
	~CScene()
	{
		myGfx.OnKill();
		myWindow.OnKill();
	}

	bool IsReady() const { return myReady; }
	void Frame()
	{
		myTime.Advance( 17 );
		myGfx.Update();
	}
	vorn::test::CFakeTime& Time() { return myTime; }

private:
	vorn::test::CFakeTime myTime;
	vorn::CTaskWindowOpenGL myWindow;
	vorn::CTaskGfxOpenGL myGfx;
	bool myReady = false;
};

// A stroke of the player through the controller: a box or a circle about the
// point, as the pointer draws it.
void DrawShape(CQuilloGameplay& gameplay, int index, float cx, float cy)
{
	CMouseController* controller = gameplay.GetMouseController();
	const int points = 28;
	for( int i = 0; i <= points; ++i )
	{
		const float t = static_cast< float >( i ) / points * 6.2832f;
		float x = cx + 22.0f * std::cos( t );
		float y = cy + 22.0f * std::sin( t );
		if( index % 2 == 0 )
		{
			// Round the square's outline at the same pace.
			const float s = std::max( std::fabs( std::cos( t ) ), std::fabs( std::sin( t ) ) );
			x = cx + 22.0f * std::cos( t ) / s;
			y = cy + 18.0f * std::sin( t ) / s;
		}
		controller->OnMouseMoveClamped( CFloatPoint( x, y ) );
		if( i == 0 )
			controller->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
	}
	controller->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
}

int CountDrawn(CQuilloGameplay& gameplay)
{
	int drawn = 0;
	for( b2PhysBody* body : gameplay.GetPhysicsTask()->GetBodies() )
		drawn += GetBridge( body ) && GetBridge( body )->NameContains( "removeable" );
	return drawn;
}

void BM_LevelWithDrawnBodies(benchmark::State& state)
{
	CScene scene( state );
	if( !scene.IsReady() )
		return;
	{
		CQuilloGameplay gameplay;
		gameplay.LoadLevel( levelFile );
		const int count = static_cast< int >( state.range( 0 ) );
		for( int i = 0; i < count; ++i )
		{
			// Far apart in time: no double clicks.
			scene.Time().Advance( 1000 );
			DrawShape( gameplay, i, 360.0f + 60.0f * static_cast< float >( i % 10 ), 60.0f + 60.0f * static_cast< float >( i / 10 ) );
		}
		state.counters[ "drawn" ] = CountDrawn( gameplay );
		// The drawings fall and settle before the frames are timed.
		for( int i = 0; i < 240; ++i )
		{
			scene.Frame();
			gameplay.Update();
		}
		for( auto _ : state )
		{
			scene.Frame();
			gameplay.Update();
		}
		state.counters[ "kept" ] = CountDrawn( gameplay );
	}
	if( CMouseCursor::HasSingleton() )
		delete CMouseCursor::GetSingleton();
}

void BM_PaperOnly(benchmark::State& state)
{
	CScene scene( state );
	if( !scene.IsReady() )
		return;
	vorn::CSmartPtr< vorn::CSprite > paper = LoadLevelSprite( paperFile, "BM_PaperOnly" );
	for( auto _ : state )
		scene.Frame();
}

BENCHMARK(BM_PaperOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelWithDrawnBodies)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillo

BENCHMARK_MAIN();
