// The developer console's text through the OpenGL back end: the log drawn
// glyph by glyph into the console's texture with the built-in font, then one
// drawn frame (upload pass, drawing, buffer swap). Needs a display; run it on
// a virtual one with software OpenGL:
//
//   bash tests/e2e/with_display.sh <build>/vorn/vorn_display_probe
//     <build>/vorn/vorn_ui_console_benchmark   (one line)
//
// The time column is the wall time per redraw and frame; a frame lasts 16 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/font/font.h"
#include "vorn/gfx/font/systemfontloader.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/ui/loglistenerforconsole.h"
#include "vorn/ui/lotsatextsprite.h"

namespace vorn {
namespace {

// The console widget's text area in a window maximized to the virtual
// screen: the window's client area less the input line.
const int MAXIMIZED_W = 1020;
const int MAXIMIZED_H = 724;
const int NORMAL_W = 400;
const int NORMAL_H = 180;

// A window, the graphics task and a console text sprite over a log of 200
// lines, as the developer console shows it.
class CConsoleScene
{
public:
	CConsoleScene() : time( 1000 )
	{
		CConsoleArgs size;
		size.AddNumber( 1024 );
		size.AddNumber( 768 );
		window.Init( &size );
		if( !window.HasScreen() )
			return;
		gfx.Init();
		font = new CFont;
		CSystemFontLoader( font, "" );
		log.SetFont( font );
		for( int i = 0; i < 200; ++i )
			log.OnLine( "(" + std::to_string( i ) + ") Kernel::Update - task \"Gfx\" drew frame " + std::to_string( i * 7 ) + " of the level\n", 1 );
		text = new CLotsATextSprite( NORMAL_W, NORMAL_H );
		text->SetDrawer( &log );
		text->SetParent( CScreenLayer::GetSingleton() );
		ready = true;
	}

	~CConsoleScene()
	{
		if( ready )
		{
			delete text;
			log.SetFont( nullptr );
			delete font;
			gfx.OnKill();
		}
		window.OnKill();
	}

	void DrawFrame()
	{
		time.Advance( 16 );
		gfx.Update();
	}

	test::CFakeTime time;
	CTaskWindowOpenGL window;
	CTaskGfxOpenGL gfx;
	CLogListenerForConsole log;
	CFont* font = nullptr;
	CLotsATextSprite* text = nullptr;
	bool ready = false;
};

// A scroll by a few rows: the whole view is drawn again, then the next frame
// shows it (a new line at the bottom costs the same).
void BM_RedrawMaximizedConsole(benchmark::State& state)
{
	CConsoleScene scene;
	if( !scene.ready )
	{
		state.SkipWithError( "no OpenGL window" );
		return;
	}
	scene.text->Resize( MAXIMIZED_W, MAXIMIZED_H );
	scene.DrawFrame();
	bool up = false;
	for( auto _ : state )
	{
		up = !up;
		scene.text->SetScroll( up ? 0.99f : 1.0f );
		scene.DrawFrame();
	}
}
BENCHMARK(BM_RedrawMaximizedConsole)->Unit(benchmark::kMillisecond)->UseRealTime();

// The maximize button and back: each resize makes a new texture and draws
// the view into it.
void BM_MaximizeAndRestoreConsole(benchmark::State& state)
{
	CConsoleScene scene;
	if( !scene.ready )
	{
		state.SkipWithError( "no OpenGL window" );
		return;
	}
	scene.DrawFrame();
	for( auto _ : state )
	{
		scene.text->Resize( MAXIMIZED_W, MAXIMIZED_H );
		scene.DrawFrame();
		scene.text->Resize( NORMAL_W, NORMAL_H );
		scene.DrawFrame();
	}
}
BENCHMARK(BM_MaximizeAndRestoreConsole)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace vorn

BENCHMARK_MAIN();
