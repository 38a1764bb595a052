// One frame of a level through the OpenGL back end with the in-game menu
// closed (the level steps and draws) against the same level paused under the
// open menu (the menu steps; four full-screen faders, the dark overlay and
// the menu window are drawn over the level). The level is the end-to-end
// test's (tests/e2e/make_gameplay_level.py), written with a copy of the data
// folder into a scratch folder; run from the repository's root on a display:
//   tests/e2e/with_display.sh build/vorn_display_probe build/quillo_gamemenu_benchmark
// The CPU column is the main thread's CPU time per frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "quillo_full/camera.h"
#include "quillo_full/gamemenu.h"
#include "quillo_full/gameplay.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/ui/desktopwidget.h"

namespace quillo {
namespace {

const char* const levelFile = "data/levels/drawing_test.xml";

bool EnterScratchFolder()
{
	static bool entered = false;
	if( entered )
		return true;
	namespace fs = std::filesystem;
	const fs::path repo = fs::current_path();
	const fs::path scratch = fs::temp_directory_path() / ( "quillo_gamemenu_benchmark_" + std::to_string( getpid() ) );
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
	setenv( "HOME", ( scratch / "home" ).c_str(), 1 );
	entered = true;
	return true;
}

// The window, the graphics task and the level, torn down in order.
class CScene
{
public:
	explicit CScene( benchmark::State& state ) : myTime( 1000 )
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
		vorn::ui::CDesktopWidget::GetSingleton()->Resize( 1024, 768 );
		myGameplay.reset( new CQuilloGameplay );
		myGameplay->LoadLevel( levelFile );
		myReady = true;
	}
	~CScene()
	{
		myGameplay.reset();
		if( vorn::ui::CDesktopWidget::HasSingleton() )
			delete vorn::ui::CDesktopWidget::GetSingleton();
		if( CMouseCursor::HasSingleton() )
			delete CMouseCursor::GetSingleton();
		myGfx.OnKill();
		myWindow.OnKill();
	}

	bool IsReady() const { return myReady; }
	void Frame()
	{
		myTime.Advance( 17 );
		myGfx.Update();
	}
	CQuilloGameplay& Gameplay() { return *myGameplay; }

private:
	vorn::test::CFakeTime myTime;
	vorn::CTaskWindowOpenGL myWindow;
	vorn::CTaskGfxOpenGL myGfx;
	std::unique_ptr< CQuilloGameplay > myGameplay;
	bool myReady = false;
};

void BM_LevelMenuClosed( benchmark::State& state )
{
	CScene scene( state );
	if( !scene.IsReady() )
		return;
	for( int i = 0; i < 120; ++i )
	{
		scene.Frame();
		scene.Gameplay().Update();
	}
	for( auto _ : state )
	{
		scene.Frame();
		scene.Gameplay().Update();
	}
}

void BM_LevelMenuOpen( benchmark::State& state )
{
	CScene scene( state );
	if( !scene.IsReady() )
		return;
	std::unique_ptr< CGameMenu > menu( new CGameMenu( CGameMenu::TYPE_LEVEL ) );
	// Slid in, the overlay at its darkest and the faders at their cycle.
	for( int i = 0; i < 240; ++i )
	{
		scene.Frame();
		menu->Update();
	}
	for( auto _ : state )
	{
		scene.Frame();
		menu->Update();
	}
	state.counters[ "overlay" ] = menu->GetOverlay() ? menu->GetOverlay()->GetAlpha() : -1;
	menu.reset();
}

BENCHMARK(BM_LevelMenuClosed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelMenuOpen)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillo

BENCHMARK_MAIN();
