// The Direct3D window task on SDL's dummy video driver: start parameters,
// the video mode, the commands and their sizes, the icon, and a start
// without video. The desktop-size window is checked on a display
// (d3ddisplay_test.cpp).
#include "vorn/gfx/d3d/taskwindowd3d.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/vorn/gfx/d3d/d3dfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/d3d/globald3d.h"
#include "vorn/gfx/d3d/taskgfxd3d.h"
#include "vorn/kernel.h"

namespace vorn {
namespace {

// Opens the window task without a real display. gfx stays null except in the test that needs a
// device to reset, and TearDown kills whichever of the two tasks exist.
class WindowTaskD3DTest : public ::testing::Test
{
protected:
	// SDL reads this variable when its video part starts, so it has to be set before the window's
	// Init. The 1 replaces a value already in the environment.
	void SetUp() override { setenv( "SDL_VIDEODRIVER", "dummy", 1 ); }

	void TearDown() override
	{
		// Taken down in the reverse of the order they were made: the graphics task first, then the
		// window it draws into.
		if( gfx )
		{
			gfx->OnKill();
			delete gfx;
		}
		if( window )
		{
			window->OnKill();
			delete window;
		}
		unsetenv( "SDL_VIDEODRIVER" );
		// Both tasks write their mode, sizes and mapping into this singleton, which outlives them;
		// default values keep them from the next test.
		impl::CGlobalD3D::GetSingleton()->GetDeviceInfo() = impl::CGlobalD3D::CD3DDeviceInfo();
		impl::CGlobalD3D::GetSingleton()->GetTransform() = impl::CGlobalD3D::CCoordinateTransform();
	}

	// Init returns false even when all went well, so HasScreen is what tells a working start. The
	// assertion leaves only this helper, not the calling test.
	void Open(const CConsoleArgs* args)
	{
		window = new CTaskWindowD3D;
		EXPECT_FALSE( window->Init( args ) ) << "the task waits in the paused list";
		ASSERT_TRUE( window->HasScreen() );
	}

	// The answer is the command's result as text: empty when it has nothing to say, a value such
	// as "1", or a line beginning with "[ERROR]".
	std::string Run(const std::string& line) { return window->GetConsole()->Execute( line ); }

	// Asks SDL for the real surface instead of trusting the task's own numbers. A video mode must
	// be set, as SDL returns null without one.
	static std::pair< int, int > ScreenSize() { return { SDL_GetVideoSurface()->w, SDL_GetVideoSurface()->h }; }

	CTaskWindowD3D* window = nullptr;
	CTaskGfxD3D* gfx = nullptr;
};

TEST_F(WindowTaskD3DTest, DefaultWindowIsResizableAndCaptioned)
{
	test::CLogCapture log;
	Open( nullptr );
	EXPECT_EQ( std::make_pair( 640, 480 ), ScreenSize() );
	EXPECT_NE( 0u, window->GetVideoFlags() & SDL_RESIZABLE );
	EXPECT_EQ( 0u, SDL_GetVideoSurface()->flags & SDL_OPENGL ) << "plain SDL video";
	char* title = nullptr;
	// SDL hands out its own string, so the title is not freed here.
	SDL_WM_GetCaption( &title, nullptr );
	EXPECT_STREQ( "SDL Window", title );
	for( const char* line : { "Initializing video [OK]", "Creating new window", "Using resizable ( SDL_RESIZABLE )",
							  "Using anyformat ( SDL_ANYFORMAT )", "Valid resolutions for current flags", "New window created succesfully" } )
		EXPECT_TRUE( log.Contains( line ) ) << line;
	for( const auto& line : log.Lines() )
		EXPECT_NE( CLog::LINE_ERROR, line.second ) << line.first;
	// The window size also goes into the mapping that the pointer is scaled by.
	EXPECT_EQ( 640, impl::CGlobalD3D::GetSingleton()->GetTransform().myExternalWidth );
	EXPECT_EQ( 0, impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myMode );
}

// (800, 600, 0, 0, 0, "Game"): an 800 x 600 window the user cannot resize.
TEST_F(WindowTaskD3DTest, StartParametersShapeTheWindow)
{
	// The numbers go in by position, width and height first, and the caption follows as a string.
	CConsoleArgs args;
	for( double n : { 800.0, 600.0, 0.0, 0.0, 0.0 } )
		args.AddNumber( n );
	args.AddString( "Game" );
	Open( &args );
	EXPECT_EQ( std::make_pair( 800, 600 ), ScreenSize() );
	EXPECT_EQ( 0u, window->GetVideoFlags() & SDL_RESIZABLE );
	EXPECT_EQ( "Game", window->GetCaption() );

	// Out of range they keep their defaults.
	window->OnKill();
	// Open overwrites the pointer, so the first window has to be killed and deleted before the
	// second is made.
	delete window;
	CConsoleArgs wrong;
	// 1e12 does not fit an int, -5 is no height and 99 is no fullscreen mode. The remaining
	// parameters are left out altogether.
	for( double n : { 1e12, -5.0, 99.0, 7.0 } )
		wrong.AddNumber( n );
	Open( &wrong );
	EXPECT_EQ( std::make_pair( 640, 480 ), std::make_pair( window->GetWidth(), window->GetHeight() ) );
	EXPECT_EQ( 0, window->GetFullscreenMode() );
}

TEST_F(WindowTaskD3DTest, ResizeSetsTheModeAndResetsTheDevice)
{
	test::CRecordingDirect3D recording;
	Open( nullptr );
	// Made after the window, so that the resize below has a device to reset. The log is captured
	// only after this start and holds the resize alone.
	gfx = new CTaskGfxD3D;
	gfx->Init();
	test::CLogCapture log;
	// One command has to reach three places: SDL's video mode, the pointer mapping and the
	// Direct3D device.
	EXPECT_EQ( "", Run( "Resize(800, 600)" ) );
	EXPECT_EQ( std::make_pair( 800, 600 ), ScreenSize() );
	EXPECT_EQ( 800, impl::CGlobalD3D::GetSingleton()->GetTransform().myExternalWidth );
	EXPECT_EQ( 600, impl::CGlobalD3D::GetSingleton()->GetTransform().myExternalHeight );
	EXPECT_TRUE( log.Contains( "Direct3D device reset [OK]" ) );

	log.Clear();
	EXPECT_EQ( "", Run( "Resize(800, 600)" ) );
	EXPECT_TRUE( log.Lines().empty() ) << "the same size changes nothing";

	EXPECT_EQ( "[ERROR] You should give atleast two parameters", Run( "Resize()" ) );
	// Values outside 1 to 16384 are refused before anything changes, so the screen is still 800 x
	// 600 after both calls.
	EXPECT_EQ( "[ERROR] Resize needs a width and a height from 1 to 16384", Run( "Resize(99999, 600)" ) );
	EXPECT_EQ( "[ERROR] Resize needs a width and a height from 1 to 16384", Run( "Resize(640, -1)" ) );
	EXPECT_EQ( std::make_pair( 800, 600 ), ScreenSize() );
	// Only the width is given: 800 x 600 becomes 1024 x 600.
	EXPECT_EQ( "", Run( "Resize(1024)" ) ) << "a missing height keeps the current one";
	EXPECT_EQ( std::make_pair( 1024, 600 ), ScreenSize() );
}

TEST_F(WindowTaskD3DTest, FullscreenModesAndToggling)
{
	Open( nullptr );
	impl::CGlobalD3D::CD3DDeviceInfo& info = impl::CGlobalD3D::GetSingleton()->GetDeviceInfo();
	EXPECT_EQ( "0", Run( "GetFullscreen()" ) );
	// Without a parameter the command means mode 1.
	EXPECT_EQ( "", Run( "SetFullscreen()" ) );
	EXPECT_EQ( "1", Run( "GetFullscreen()" ) );
	EXPECT_TRUE( info.myIsFullscreen );
	EXPECT_EQ( 1, info.myMode );
	EXPECT_NE( 0u, SDL_GetVideoSurface()->flags & SDL_FULLSCREEN );
	EXPECT_EQ( std::make_pair( 640, 480 ), ScreenSize() ) << "0 to 1 keeps the size";

	EXPECT_EQ( "", Run( "ToggleFullscreen()" ) );
	EXPECT_EQ( "0", Run( "GetFullscreen()" ) );
	EXPECT_FALSE( info.myIsFullscreen );
	// Toggling leaves for mode 0 and then returns to the mode used before, here 1.
	EXPECT_EQ( "", Run( "ToggleFullscreen()" ) );
	EXPECT_EQ( "1", Run( "GetFullscreen()" ) ) << "back to the last mode";
	// A refused mode leaves the current one in force, as the next line checks.
	EXPECT_EQ( "[ERROR] SetFullscreen needs a mode: 0 windowed, 1 fullscreen, 2 desktop size", Run( "SetFullscreen(3)" ) );
	EXPECT_EQ( "1", Run( "GetFullscreen()" ) );
}

// In the desktop-size mode size changes only note the windowed size to go
// back to.
TEST_F(WindowTaskD3DTest, TheDesktopModeKeepsTheWindowedSizeForLater)
{
	Open( nullptr );
	EXPECT_EQ( "", Run( "SetFullscreen(2)" ) );
	// Mode 2 is a frameless window, not SDL fullscreen, so the mode and the fullscreen flag differ
	// here.
	EXPECT_EQ( 2, impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myMode );
	EXPECT_FALSE( impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myIsFullscreen );
	EXPECT_NE( 0u, SDL_GetVideoSurface()->flags & SDL_NOFRAME );
	// The size depends on the display, so it is read and compared instead of being written out.
	const std::pair< int, int > desktop = ScreenSize();
	// The screen stays as it is and 700 x 500 is only remembered. Leaving the mode then uses that
	// size, not the 640 x 480 the window opened with.
	CEventBridge::GetSingleton()->OnResize( 700, 500 );
	EXPECT_EQ( desktop, ScreenSize() );
	EXPECT_EQ( "", Run( "SetFullscreen(0)" ) );
	EXPECT_EQ( std::make_pair( 700, 500 ), ScreenSize() );
}

TEST_F(WindowTaskD3DTest, IconsMustBeSmallBmpFiles)
{
	Open( nullptr );
	// Writes a 24-bit BMP of the given size to the scratch folder and returns its path. Only the
	// size matters to the checks, so no pixels are drawn.
	auto bmp = [](const std::string& name, int w, int h) {
		SDL_Surface* surface = SDL_CreateRGBSurface( SDL_SWSURFACE, w, h, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0 );
		const std::string file = test::ScratchPath( name );
		SDL_SaveBMP( surface, file.c_str() );
		SDL_FreeSurface( surface );
		return file;
	};
	// 48 x 48 breaks both limits but logs only the width, which is thus checked first. 16 x 40
	// breaks the height alone, and 32 x 32 lies exactly on the limit and is accepted.
	const std::string wide = bmp( "icon_wide.bmp", 48, 48 );
	const std::string tall = bmp( "icon_tall.bmp", 16, 40 );
	const std::string fine = bmp( "icon_fine.bmp", 32, 32 );
	test::CLogCapture log;
	// This error goes back to the caller only; the log below holds no line for it.
	EXPECT_EQ( "[ERROR] You have to give atleast one parameter", Run( "SetIcon()" ) );
	Run( "SetIcon(\"" + wide + "\")" );
	Run( "SetIcon(\"" + tall + "\")" );
	Run( "SetIcon(\"" + fine + "\")" );
	Run( "SetIcon(\"no_such_icon.bmp\")" );
	// Three lines for four icons: the accepted one logs nothing.
	EXPECT_EQ( ( std::vector< std::string >{
				   " CApplicationSDL::WindowSetIcon() Image's (" + wide + ") width is larger than 32 pixels ",
				   " CApplicationSDL::WindowSetIcon() Image's (" + tall + ") height is larger than 32 pixels ",
				   " CApplicationSDL::WindowSetIcon() Could not load file: no_such_icon.bmp" } ),
			   log.Texts() );
	EXPECT_EQ( CLog::LINE_WARNING, log.Lines()[ 0 ].second );
	// The console command SetName changes the caption, unlike the task's own SetName method in the
	// next test.
	Run( "SetName(\"Renamed\")" );
	EXPECT_EQ( "Renamed", window->GetCaption() );
}

// The task factory names the task "Window" as the start script says, which
// the kernel finds it by; its caption is the start parameter's.
TEST_F(WindowTaskD3DTest, TheTasksNameIsNotItsCaption)
{
	CConsoleArgs args;
	for( double n : { 800.0, 600.0, 0.0, 0.0, 0.0 } )
		args.AddNumber( n );
	args.AddString( "Game" );
	window = new CTaskWindowD3D;
	// The name is set before Init, which must not overwrite it with the caption from the start
	// parameters.
	window->SetName( "Window" );
	EXPECT_FALSE( window->Init( &args ) );
	EXPECT_EQ( "Window", window->GetName() );
	EXPECT_EQ( "Game", window->GetCaption() );
}

// Without video there is no window to draw into nor to close: the program
// ends, with a failure.
TEST_F(WindowTaskD3DTest, WithoutVideoTheProgramEnds)
{
	// Replaces the dummy driver chosen in SetUp with one SDL does not have, so that starting video
	// fails. TearDown removes the variable either way.
	setenv( "SDL_VIDEODRIVER", "no_such_video_driver", 1 );
	CKernel* kernel = CKernel::GetSingleton();
	test::CLogCapture log;
	window = new CTaskWindowD3D;
	// Init returns false after a good start too, so the log, the kernel's state and the missing
	// screen are what show the failure.
	EXPECT_FALSE( window->Init( nullptr ) );
	EXPECT_TRUE( log.Contains( "Error on initialing video or timer." ) );
	EXPECT_TRUE( log.Contains( "Exiting on error " ) );
	EXPECT_TRUE( kernel->IsQuitting() );
	EXPECT_EQ( 1, kernel->GetExitStatus() );
	EXPECT_FALSE( window->HasScreen() );
	// The quit request and exit status 1 sit on the kernel singleton, so it is not kept past this
	// test.
	delete kernel;
}

} // namespace
} // end of namespace vorn
