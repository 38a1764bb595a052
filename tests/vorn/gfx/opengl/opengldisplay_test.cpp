// The OpenGL tasks on a real (virtual) display: the window, its commands and
// new contexts, the graphics task's device and frames, and files dropped on
// the window by another X client.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's macros clash with GoogleTest's names.
#undef None
#undef Bool
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include "tests/vorn/gfx/scratchfile.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/brush/colormixer.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/gfxfactoryopengl.h"
#include "vorn/gfx/opengl/globalopengl.h"
#include "vorn/gfx/opengl/pixelopengl.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/taskeventopengl.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/gfx/opengl/windowpresenter.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/kernel.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace vorn {
namespace {

using Bytes = std::vector< unsigned char >;
using test::ScratchPath;

CConsoleArgs Size(int w, int h)
{
	CConsoleArgs args;
	args.AddNumber( w );
	args.AddNumber( h );
	return args;
}

std::vector< int > Viewport()
{
	GLint v[ 4 ] = {};
	glGetIntegerv( GL_VIEWPORT, v );
	return std::vector< int >( v, v + 4 );
}

Bytes TexturePixel(unsigned int name, int width, int height, int x, int y)
{
	std::vector< unsigned char > pixels( static_cast< size_t >( width ) * height * 4 );
	glBindTexture( GL_TEXTURE_2D, name );
	glPixelStorei( GL_PACK_ALIGNMENT, 1 );
	glGetTexImage( GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data() );
	const size_t at = ( static_cast< size_t >( y ) * width + x ) * 4;
	return Bytes( pixels.begin() + at, pixels.begin() + at + 4 );
}

int CountLines(const test::CLogCapture& log, const std::string& prefix)
{
	int count = 0;
	for( const std::string& line : log.Texts() )
		if( line.compare( 0, prefix.size(), prefix ) == 0 )
			++count;
	return count;
}

class OpenGLDisplayTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		if( window )
		{
			window->OnKill();
			delete window;
		}
		if( COpenGLTextureManager::HasSingleton() )
		{
			GetTextureManager()->SetVerbose( false );
			delete GetTextureManager();
		}
	}

	void OpenWindow(const CConsoleArgs* args)
	{
		window = new CTaskWindowOpenGL;
		EXPECT_FALSE( window->Init( args ) );
		ASSERT_TRUE( window->HasScreen() );
	}

	CTaskWindowOpenGL* window = nullptr;
};

TEST_F(OpenGLDisplayTest, DefaultWindowIsResizableAndCaptioned)
{
	test::CLogCapture log;
	OpenWindow( nullptr );
	EXPECT_EQ( 640, SDL_GetVideoSurface()->w );
	EXPECT_EQ( 480, SDL_GetVideoSurface()->h );
	EXPECT_NE( 0u, SDL_GetVideoSurface()->flags & SDL_RESIZABLE );
	char* title = nullptr;
	SDL_WM_GetCaption( &title, nullptr );
	EXPECT_STREQ( "SDL Window", title );
	EXPECT_TRUE( log.Contains( "Setting screen mode: 640, 480 @ 32" ) );
	EXPECT_EQ( ( std::vector< int >{ 0, 0, 640, 480 } ), Viewport() );
	EXPECT_TRUE( log.Contains( "New window created succesfully" ) );
}

TEST_F(OpenGLDisplayTest, WindowSizesAreLetterboxedAndMapped)
{
	struct Case { int w, h; std::vector< int > viewport; };
	const Case cases[] = {
		{ 1280, 720, { 160, 0, 960, 720 } },
		{ 800, 600, { 0, 0, 800, 600 } },
		{ 1280, 1024, { 0, 32, 1280, 960 } },
	};
	for( const Case& c : cases )
	{
		const CConsoleArgs args = Size( c.w, c.h );
		OpenWindow( &args );
		EXPECT_EQ( c.viewport, Viewport() ) << c.w << "x" << c.h;
		const CCoordinateTransform& transform = impl::CGlobalOpenGL::GetSingleton()->transform;
		EXPECT_EQ( c.viewport, ( std::vector< int >{ transform.xOffset, transform.yOffset, transform.externalWidth, transform.externalHeight } ) );
		window->OnKill();
		delete window;
		window = nullptr;
	}
}

TEST_F(OpenGLDisplayTest, CommandsResizeAndSwitchTheWindow)
{
	OpenWindow( nullptr );
	CConsole* console = window->GetConsole();
	ASSERT_NE( nullptr, console );
	EXPECT_EQ( "0", console->Execute( "GetFullscreen()" ) );
	EXPECT_EQ( "[ERROR] You should give atleast two parameters", console->Execute( "Resize()" ) );
	EXPECT_EQ( "[ERROR] You have to give atleast one parameter", console->Execute( "SetIcon()" ) );

	{
		test::CLogCapture log;
		console->Execute( "Resize(640, 480)" );
		EXPECT_EQ( 0, CountLines( log, "Setting screen mode" ) );
		console->Execute( "Resize(800, 600)" );
		EXPECT_EQ( 1, CountLines( log, "Setting screen mode" ) );
		EXPECT_EQ( 800, SDL_GetVideoSurface()->w );
		EXPECT_EQ( 800, CEventBridge::GetSingleton()->GetLastWidth() );
	}

	// The desktop-size mode keeps the desktop's size; a resize there only
	// changes the size to come back to.
	console->Execute( "SetFullscreen(2)" );
	EXPECT_EQ( "2", console->Execute( "GetFullscreen()" ) );
	EXPECT_EQ( 1280, SDL_GetVideoSurface()->w );
	EXPECT_EQ( 1024, SDL_GetVideoSurface()->h );
	EXPECT_NE( 0u, SDL_GetVideoSurface()->flags & SDL_NOFRAME );
	EXPECT_EQ( 2, impl::CGlobalOpenGL::GetSingleton()->screenState.mode );
	console->Execute( "Resize(700, 500)" );
	EXPECT_EQ( 1280, SDL_GetVideoSurface()->w );

	console->Execute( "SetFullscreen(0)" );
	EXPECT_EQ( 700, SDL_GetVideoSurface()->w );
	EXPECT_EQ( 500, SDL_GetVideoSurface()->h );
	EXPECT_FALSE( impl::CGlobalOpenGL::GetSingleton()->screenState.fullscreen );

	console->Execute( "ToggleFullscreen()" );
	EXPECT_EQ( "2", console->Execute( "GetFullscreen()" ) );
	console->Execute( "ToggleFullscreen()" );
	EXPECT_EQ( "0", console->Execute( "GetFullscreen()" ) );

	console->Execute( "SetName(Quillomat)" );
	char* title = nullptr;
	SDL_WM_GetCaption( &title, nullptr );
	EXPECT_STREQ( "Quillomat", title );
}

// Numbers the window cannot take are refused whole with the command's usage
// line, before they reach an int or SDL.
TEST_F(OpenGLDisplayTest, OutOfRangeNumbersAreRefusedWithTheUsageLine)
{
	const std::string resizeUsage = "[ERROR] Resize needs a width and a height from 1 to 16384";
	const std::string modeUsage = "[ERROR] SetFullscreen needs a mode: 0 windowed, 1 fullscreen, 2 desktop size";
	struct Case { const char* command; std::vector< double > numbers; std::string reply; };
	const double inf = std::numeric_limits< double >::infinity();
	const double nan = std::numeric_limits< double >::quiet_NaN();
	const Case cases[] = {
		{ "Resize", { 1e10, 100 }, resizeUsage },
		{ "Resize", { 100, 1e10 }, resizeUsage },
		{ "Resize", { -5, 100 }, resizeUsage },
		{ "Resize", { 0, 100 }, resizeUsage },
		{ "Resize", { 16385, 100 }, resizeUsage },
		{ "Resize", { -2147483649.0, 100 }, resizeUsage },
		{ "Resize", { inf, 100 }, resizeUsage },
		{ "Resize", { 100, nan }, resizeUsage },
		{ "SetFullscreen", { 1e12 }, modeUsage },
		{ "SetFullscreen", { 3 }, modeUsage },
		{ "SetFullscreen", { -1 }, modeUsage },
		{ "SetFullscreen", { -inf }, modeUsage },
		{ "SetFullscreen", { nan }, modeUsage },
	};
	OpenWindow( nullptr );
	CConsole* console = window->GetConsole();
	for( const Case& c : cases )
	{
		CConsoleArgs args;
		for( double number : c.numbers )
			args.AddNumber( number );
		EXPECT_EQ( c.reply, console->FindCommand( c.command )->Execute( &args ) ) << c.command << " " << c.numbers[ 0 ];
		EXPECT_EQ( 640, SDL_GetVideoSurface()->w ) << c.command << " " << c.numbers[ 0 ];
		EXPECT_EQ( 480, SDL_GetVideoSurface()->h ) << c.command << " " << c.numbers[ 0 ];
		EXPECT_EQ( 0, window->GetMode() ) << c.command << " " << c.numbers[ 0 ];
	}

	// The edges of the ranges are taken; a fraction is cut off.
	EXPECT_EQ( "", console->Execute( "Resize(16384, 1.9)" ) );
	EXPECT_EQ( 16384, window->GetWidth() );
	EXPECT_EQ( 1, window->GetHeight() );
	EXPECT_EQ( "", console->Execute( "Resize(640, 480)" ) );
	EXPECT_EQ( "", console->Execute( "SetFullscreen(2.5)" ) );
	EXPECT_EQ( 2, window->GetMode() );
	EXPECT_EQ( "", console->Execute( "SetFullscreen(0)" ) );
	EXPECT_EQ( 640, SDL_GetVideoSurface()->w );
}

TEST_F(OpenGLDisplayTest, OutOfRangeStartParametersKeepTheirDefaults)
{
	CConsoleArgs args;
	args.AddNumber( 1e10 );
	args.AddNumber( 300 );
	args.AddNumber( 1e12 );
	args.AddNumber( -1e12 );
	OpenWindow( &args );
	EXPECT_EQ( 640, SDL_GetVideoSurface()->w );
	EXPECT_EQ( 300, SDL_GetVideoSurface()->h );
	EXPECT_EQ( 0, window->GetMode() );
}

TEST_F(OpenGLDisplayTest, StartInDesktopModeOpensADesktopSizeWindow)
{
	CConsoleArgs args = Size( 640, 480 );
	args.AddNumber( 0 );
	args.AddNumber( 2 );
	OpenWindow( &args );
	EXPECT_EQ( 1280, SDL_GetVideoSurface()->w );
	EXPECT_EQ( 1024, SDL_GetVideoSurface()->h );
	EXPECT_NE( 0u, SDL_GetVideoSurface()->flags & SDL_NOFRAME );
	window->GetConsole()->Execute( "SetFullscreen(0)" );
	EXPECT_EQ( 640, SDL_GetVideoSurface()->w );
	EXPECT_EQ( 480, SDL_GetVideoSurface()->h );
}

TEST_F(OpenGLDisplayTest, IconsLargerThan32PixelsAreRefused)
{
	OpenWindow( nullptr );
	struct Case { int w, h; bool wideWarning, highWarning; };
	const Case cases[] = { { 32, 32, false, false }, { 48, 48, true, true }, { 48, 16, true, false } };
	for( const Case& c : cases )
	{
		SDL_Surface* icon = SDL_CreateRGBSurface( SDL_SWSURFACE, c.w, c.h, 24, 0xFF, 0xFF00, 0xFF0000, 0 );
		const std::string file = ScratchPath( "icon" + std::to_string( c.w ) + "x" + std::to_string( c.h ) + ".bmp" );
		SDL_SaveBMP( icon, file.c_str() );
		SDL_FreeSurface( icon );
		test::CLogCapture log;
		window->GetConsole()->Execute( "SetIcon(" + file + ")" );
		EXPECT_EQ( c.wideWarning, log.Contains( " CApplicationSDL::WindowSetIcon() Image's (" + file + ") width is larger than 32 pixels " ) );
		EXPECT_EQ( c.highWarning, log.Contains( " CApplicationSDL::WindowSetIcon() Image's (" + file + ") height is larger than 32 pixels " ) );
	}
	// A missing file, a picture cut off after its header and one that is no
	// picture at all: one warning each, no icon, the window goes on.
	const std::string whole = ScratchPath( "icon32x32.bmp" );
	std::string bytes;
	{
		std::ifstream in( whole.c_str(), std::ios::binary );
		bytes.assign( std::istreambuf_iterator< char >( in ), std::istreambuf_iterator< char >() );
	}
	ASSERT_GT( bytes.size(), 100u );
	const std::string cut = ScratchPath( "cut_icon.bmp" );
	const std::string text = ScratchPath( "text_icon.bmp" );
	std::ofstream( cut.c_str(), std::ios::binary ) << bytes.substr( 0, 60 );
	std::ofstream( text.c_str(), std::ios::binary ) << "no picture here";
	for( const std::string& file : { ScratchPath( "no_icon.bmp" ), cut, text } )
	{
		test::CLogCapture log;
		window->WindowSetIcon( file );
		EXPECT_EQ( CLog::LINE_WARNING, log.TypeOf( " CApplicationSDL::WindowSetIcon() Could not load file: " + file ) ) << file;
		EXPECT_EQ( 1, CountLines( log, "" ) ) << file;
	}
}

TEST_F(OpenGLDisplayTest, NewContextGetsTheTexturesBack)
{
	OpenWindow( nullptr );
	CGfxFactoryOpenGL factory;
	CPixelOpenGL* surface = static_cast< CPixelOpenGL* >( factory.NewBuffer( 4, 4 ) );
	CPixelData data( 4, 4 );
	data.Set( 2, 1, CColor< unsigned char >( 10, 200, 30, 255 ) );
	surface->SetPixelData( &data );
	OpenGL_UploadAllTextures();
	COpenGLTexture* texture = surface->GetTexture();
	EXPECT_EQ( ( Bytes{ 10, 200, 30, 255 } ), TexturePixel( texture->name, 4, 4, 2, 1 ) );

	window->GetConsole()->Execute( "Resize(800, 600)" );
	ASSERT_NE( 0u, texture->name );
	EXPECT_EQ( GL_TRUE, glIsTexture( texture->name ) );
	OpenGL_UploadAllTextures();
	EXPECT_EQ( ( Bytes{ 10, 200, 30, 255 } ), TexturePixel( texture->name, 4, 4, 2, 1 ) );
	factory.FreeImage( surface );
}

class GraphicsTaskTest : public OpenGLDisplayTest
{
protected:
	void StartGraphics()
	{
		const CConsoleArgs args = Size( 1024, 768 );
		OpenWindow( &args );
		gfx = new CTaskGfxOpenGL;
		ASSERT_TRUE( gfx->Init() );
	}
	void TearDown() override
	{
		if( gfx )
		{
			gfx->OnKill();
			delete gfx;
		}
		OpenGLDisplayTest::TearDown();
	}
	CTaskGfxOpenGL* gfx = nullptr;
};

TEST_F(GraphicsTaskTest, FramesArePacedAt16Milliseconds)
{
	test::CFakeTime time( 1000 );
	StartGraphics();
	struct Step { unsigned int advance; int frames; };
	const Step steps[] = { { 0, 0 }, { 16, 1 }, { 10, 1 }, { 5, 1 }, { 1, 2 }, { 100, 3 }, { 0, 3 } };
	for( const Step& step : steps )
	{
		time.Advance( step.advance );
		gfx->Update();
		EXPECT_EQ( step.frames, gfx->GetFramesDrawn() ) << "at " << time.Now();
	}
}

TEST_F(GraphicsTaskTest, DeviceIsCreatedOnceAndResetOnResize)
{
	test::CLogCapture log;
	StartGraphics();
	EXPECT_TRUE( gfx->IsDeviceCreated() );
	EXPECT_EQ( 1, CountLines( log, "Creating OpenGL device [OK]" ) );
	EXPECT_NE( CPixelNull::GetSingleton(), Gfx::GetScreen() );

	window->GetConsole()->Execute( "Resize(800, 600)" );
	EXPECT_EQ( 1, CountLines( log, "Creating OpenGL device [OK]" ) );
	EXPECT_TRUE( log.Contains( "Recreating OpenGL device" ) );
	EXPECT_TRUE( log.Contains( "OpenGL device reset [OK]" ) );
	EXPECT_EQ( 800, GetWindowRect().w );
	EXPECT_EQ( 600, GetWindowRect().h );
}

// The pixel as the X server has it in the window: what a person sees, which
// the back buffer that the frame was drawn into need not be.
Bytes WindowPixel(int x, int y)
{
	SDL_SysWMinfo info;
	SDL_VERSION( &info.version );
	if( SDL_GetWMInfo( &info ) <= 0 || info.subsystem != SDL_SYSWM_X11 )
		return Bytes();
	XSync( info.info.x11.display, False );
	XImage* image = XGetImage( info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap );
	if( image == nullptr )
		return Bytes();
	const unsigned long pixel = XGetPixel( image, 0, 0 );
	XDestroyImage( image );
	return Bytes{ static_cast< unsigned char >( ( pixel >> 16 ) & 0xFF ), static_cast< unsigned char >( ( pixel >> 8 ) & 0xFF ),
		static_cast< unsigned char >( pixel & 0xFF ) };
}

// After the window takes another size, smaller or larger, the frames show
// in it whole and in their place: a picture over the top half of the
// virtual screen fills the top half of the window (within its letterbox),
// and the bottom half is black, over frames that go to the window whole
// and in changed parts.
TEST_F(GraphicsTaskTest, AResizedWindowShowsTheFrameInItsPlace)
{
	StartGraphics();
	IPixel* screen = Gfx::GetScreen();
	IPixel* blue = Gfx::NewBuffer( 4, 4 );
	CPixelData data( 4, 4 );
	for( int y = 0; y < 4; ++y )
		for( int x = 0; x < 4; ++x )
			data.Set( x, y, CColor< unsigned char >( 40, 90, 230, 255 ) );
	blue->SetPixelData( &data );
	blue->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( false ) );
	blue->SetScale( 256.0f, 96.0f );
	const Bytes shown{ 40, 90, 230 };
	const Bytes black{ 0, 0, 0 };

	struct Size { int w, h; };
	const Size sizes[] = { { 800, 600 }, { 640, 480 }, { 1280, 960 }, { 1024, 768 } };
	for( const Size& size : sizes )
	{
		window->GetConsole()->Execute( "Resize(" + std::to_string( size.w ) + ", " + std::to_string( size.h ) + ")" );
		ASSERT_EQ( size.w, SDL_GetVideoSurface()->w );
		for( int frame = 0; frame < 2; ++frame )
		{
			OpenGL_UploadAllTextures();
			blue->BlitTo( screen, CRect< int >( 0, 0, 4, 4 ), CRect< int >( 0, 0, 4, 4 ) );
			screen->EndFrame();
		}
		const std::string where = std::to_string( size.w ) + " x " + std::to_string( size.h );
		for( int column : { 1, 2, 3 } )
		{
			const int x = size.w * column / 4;
			EXPECT_EQ( shown, WindowPixel( x, 2 ) ) << where << " at x " << x;
			EXPECT_EQ( shown, WindowPixel( x, size.h / 4 ) ) << where << " at x " << x;
			EXPECT_EQ( shown, WindowPixel( x, size.h / 2 - 2 ) ) << where << " at x " << x;
			EXPECT_EQ( black, WindowPixel( x, size.h / 2 + 2 ) ) << where << " at x " << x;
			EXPECT_EQ( black, WindowPixel( x, size.h - 2 ) ) << where << " at x " << x;
		}
	}
	Gfx::FreeImage( blue );
}

// After the window takes a new size, its first frame goes out by a buffer
// swap, where a driver takes the new size; what the back buffer holds after
// a swap is undefined, so the frame after is drawn whole again, and only the
// third is drawn where it changed.
TEST_F(GraphicsTaskTest, TheFirstFrameInAResizedWindowGoesOutByASwap)
{
	StartGraphics();
	ASSERT_TRUE( COpenGLWindowPresenter::CanPresentParts() ) << "the test display copies no part of a back buffer";
	COpenGLQuadBatch& batch = GetQuadBatch();
	batch.SetChangesOnly( true );
	IPixel* screen = Gfx::GetScreen();
	IPixel* dot = Gfx::NewBuffer( 4, 4 );
	dot->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( false ) );
	for( const char* size : { "800, 600", "1024, 768" } )
	{
		window->GetConsole()->Execute( std::string( "Resize(" ) + size + ")" );
		const COpenGLQuadBatch::EComposition expected[] = { COpenGLQuadBatch::COMPOSED_WHOLE, COpenGLQuadBatch::COMPOSED_WHOLE,
			COpenGLQuadBatch::COMPOSED_UNCHANGED };
		for( int frame = 0; frame < 3; ++frame )
		{
			OpenGL_UploadAllTextures();
			dot->BlitTo( screen, CRect< int >( 0, 0, 4, 4 ), CRect< int >( 0, 0, 4, 4 ) );
			screen->EndFrame();
			EXPECT_EQ( expected[ frame ], batch.GetLastComposition() ) << size << ", frame " << frame;
		}
	}
	Gfx::FreeImage( dot );
}

TEST_F(GraphicsTaskTest, StrokeDuringAFrameShowsFromTheNextFrame)
{
	test::CFakeTime time( 1000 );
	StartGraphics();
	IPixel* canvas = Gfx::NewBuffer( 16, 16 );
	COpenGLTexture* texture = static_cast< CPixelOpenGL* >( canvas )->GetTexture();
	time.Advance( 20 );
	gfx->Update();

	CImageBuffer dot( 1, 1 );
	dot.Ref( 0, 0 ) = 255;
	CNormalAlphaMixer mixer;
	canvas->GetBrushBlittingInterface()->Blit( canvas, &dot, math::CVector2< int >( 5, 5 ), CColor< unsigned char >( 0, 0, 255, 255 ), &mixer, 255 );
	EXPECT_EQ( ( Bytes{ 0, 0, 0, 0 } ), TexturePixel( texture->name, 16, 16, 4, 4 ) );

	time.Advance( 20 );
	gfx->Update();
	const Bytes shown = TexturePixel( texture->name, 16, 16, 4, 4 );
	EXPECT_EQ( 255, shown[ 2 ] );
	EXPECT_GT( shown[ 3 ], 0 );
	Gfx::FreeImage( canvas );
}

TEST_F(GraphicsTaskTest, ShutDownReportsLeftoverTexturesFirst)
{
	StartGraphics();
	IPixel* kept = Gfx::LoadImage( "data/dev/rotation_tester.png", Gfx::ColorKey() );
	ASSERT_FALSE( kept->IsNull() );
	test::CLogCapture log;
	gfx->OnKill();
	delete gfx;
	gfx = nullptr;
	const std::vector< std::string > lines = log.Texts();
	const auto garbage = std::find( lines.begin(), lines.end(), "CTextureManager unreleased garbage!" );
	const auto done = std::find( lines.begin(), lines.end(), "GfxShutDown complete" );
	ASSERT_NE( lines.end(), garbage );
	ASSERT_NE( lines.end(), done );
	EXPECT_LT( garbage, done );
	EXPECT_EQ( nullptr, Gfx::GetGfxFactory() );
	delete kept;
}

//.............................................................................

// Another X client drags three files onto the window and drops them, the way
// a desktop file manager does.
void DragThreeFiles(const char* displayName, Window target)
{
	Display* display = XOpenDisplay( displayName );
	if( display == nullptr )
		_exit( 2 );
	const Window source = XCreateSimpleWindow( display, DefaultRootWindow( display ), 0, 0, 10, 10, 0, 0, 0 );
	auto atom = [display](const char* name) { return XInternAtom( display, name, False ); };
	XSetSelectionOwner( display, atom( "XdndSelection" ), source, CurrentTime );

	auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
		XEvent e;
		std::memset( &e, 0, sizeof( e ) );
		e.xclient.type = ClientMessage;
		e.xclient.window = target;
		e.xclient.message_type = atom( type );
		e.xclient.format = 32;
		e.xclient.data.l[ 0 ] = static_cast< long >( source );
		e.xclient.data.l[ 1 ] = l1;
		e.xclient.data.l[ 2 ] = l2;
		e.xclient.data.l[ 3 ] = l3;
		e.xclient.data.l[ 4 ] = l4;
		XSendEvent( display, target, False, NoEventMask, &e );
		XFlush( display );
	};
	send( "XdndEnter", 5L << 24, static_cast< long >( atom( "text/uri-list" ) ), 0, 0 );
	send( "XdndPosition", 0, ( 100 << 16 ) | 100, CurrentTime, static_cast< long >( atom( "XdndActionCopy" ) ) );

	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds( 10 );
	bool statusSeen = false;
	while( std::chrono::steady_clock::now() < deadline )
	{
		if( !XPending( display ) )
		{
			std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
			continue;
		}
		XEvent e;
		XNextEvent( display, &e );
		if( e.type == ClientMessage && e.xclient.message_type == atom( "XdndStatus" ) && !statusSeen )
		{
			statusSeen = true;
			if( ( e.xclient.data.l[ 1 ] & 1 ) == 0 )
				_exit( 3 );
			send( "XdndDrop", 0, CurrentTime, 0, 0 );
		}
		else if( e.type == SelectionRequest )
		{
			const std::string list = "file:///tmp/first%20one.png\r\nfile:///tmp/second.png\r\nfile:///tmp/third.png\r\n";
			XChangeProperty( display, e.xselectionrequest.requestor, e.xselectionrequest.property, e.xselectionrequest.target, 8,
							 PropModeReplace, reinterpret_cast< const unsigned char* >( list.data() ), static_cast< int >( list.size() ) );
			XEvent reply;
			std::memset( &reply, 0, sizeof( reply ) );
			reply.xselection.type = SelectionNotify;
			reply.xselection.requestor = e.xselectionrequest.requestor;
			reply.xselection.selection = e.xselectionrequest.selection;
			reply.xselection.target = e.xselectionrequest.target;
			reply.xselection.property = e.xselectionrequest.property;
			reply.xselection.time = e.xselectionrequest.time;
			XSendEvent( display, e.xselectionrequest.requestor, False, NoEventMask, &reply );
			XFlush( display );
		}
		else if( e.type == ClientMessage && e.xclient.message_type == atom( "XdndFinished" ) )
		{
			_exit( ( e.xclient.data.l[ 1 ] & 1 ) ? 0 : 4 );
		}
	}
	_exit( 5 );
}

class CDropListener : public IWindowListener
{
public:
	CDropListener() { CEventBridge::GetSingleton()->AddWindowListener( this ); }
	void OnResize(int, int) override {}
	void OnFocus(bool) override {}
	void OnFileDropped(const std::string& path) override { dropped.push_back( path ); }
	std::vector< std::string > dropped;
};

TEST_F(OpenGLDisplayTest, FileDroppedFromTheDesktopReachesWindowListeners)
{
	OpenWindow( nullptr );
	CTaskEventOpenGL events;
	events.Init();
	CDropListener listener;

	SDL_SysWMinfo info;
	SDL_VERSION( &info.version );
	ASSERT_GT( SDL_GetWMInfo( &info ), 0 );
	const Window target = info.info.x11.wmwindow;

	const pid_t child = fork();
	ASSERT_GE( child, 0 );
	if( child == 0 )
		DragThreeFiles( std::getenv( "DISPLAY" ), target );

	int status = -1;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds( 10 );
	while( std::chrono::steady_clock::now() < deadline )
	{
		events.Update();
		if( waitpid( child, &status, WNOHANG ) == child )
			break;
		std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
	}
	events.Update();
	ASSERT_TRUE( WIFEXITED( status ) ) << "the drag source did not finish";
	EXPECT_EQ( 0, WEXITSTATUS( status ) );
	EXPECT_EQ( std::vector< std::string >{ "/tmp/first one.png" }, listener.dropped );
	events.OnKill();
}

// The finished frame as drawn into the back buffer, read before the frame
// ends and is presented.
Bytes ReadFrameAndEnd(IPixel* screen)
{
	Bytes pixels( 1024u * 768u * 4 );
	glPixelStorei( GL_PACK_ALIGNMENT, 1 );
	glReadPixels( 0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data() );
	screen->EndFrame();
	return pixels;
}

// A frame of many quads: two textures taking turns, turned, scaled, cropped,
// tinted and faded, with and without the camera, and a loaded picture
// cleaned part way through the frame (the quads drawn before must show it
// whole). Returns the finished picture, read before it is presented.
Bytes DrawMixedFrame()
{
	IPixel* screen = Gfx::GetScreen();
	IPixel* picture = Gfx::LoadImage( "data/dev/rotation_tester.png", Gfx::ColorKey() );
	IPixel* sameTexture = Gfx::LoadImage( "data/dev/rotation_tester.png", Gfx::ColorKey() );
	IPixel* canvas = Gfx::NewBuffer( 64, 64 );
	CImageBuffer brush( 9, 9 );
	for( int y = 0; y < 9; ++y )
		for( int x = 0; x < 9; ++x )
			brush.Ref( x, y ) = static_cast< CImageBuffer::word_type >( 255 - 20 * ( std::abs( x - 4 ) + std::abs( y - 4 ) ) );
	CNormalAlphaMixer mixer;
	for( int i = 0; i < 12; ++i )
		canvas->GetBrushBlittingInterface()->Blit( canvas, &brush, math::CVector2< int >( 5 + i * 5, 10 + ( i * 7 ) % 40 ),
												   CColor< unsigned char >( 40 + i * 15, 200 - i * 10, 90, 255 ), &mixer, 255 );
	OpenGL_UploadAllTextures();

	// A run of quads that differ only in place and angle ...
	for( int i = 0; i < 30; ++i )
	{
		picture->Rotate( static_cast< float >( i * 11 ) );
		picture->BlitTo( screen, CRect< int >( 0, 0, picture->GetWidth(), picture->GetHeight() ),
						 CRect< int >( 20 + i * 33, 700 - ( i * 13 ) % 90, picture->GetWidth(), picture->GetHeight() ) );
	}
	// ... then ones that change texture or colour often.
	for( int i = 0; i < 60; ++i )
	{
		IPixel* surface = ( i % 4 == 3 ) ? canvas : picture;
		surface->Rotate( static_cast< float >( i * 23 ) );
		surface->SetScale( 1.0f + ( i % 3 ) * 0.5f, 1.0f + ( i % 2 ) * 0.25f );
		surface->SetAlpha( i % 5 == 0 ? 128 : 255 );
		surface->SetProperty( PIXEL_PROPERTY_COLOR, CAnyContainer( CColor< unsigned char >( 255, i % 7 == 0 ? 120 : 255, 255, 255 ) ) );
		surface->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( i % 6 != 0 ) );
		const int w = surface->GetWidth(), h = surface->GetHeight();
		const CRect< int > source = ( i % 5 == 1 ) ? CRect< int >( 2, 5, w / 2, h / 2 ) : CRect< int >( 0, 0, w, h );
		surface->BlitTo( screen, source, CRect< int >( ( i * 97 ) % 960, ( i * 61 ) % 700, source.w, source.h ) );
		if( i == 40 )
			sameTexture->Clean( CRect< int >( 0, 0, 20, 50 ) );
	}
	GetQuadBatch().Finish();
	Bytes pixels = ReadFrameAndEnd( screen );

	Gfx::FreeImage( picture );
	Gfx::FreeImage( sameTexture );
	Gfx::FreeImage( canvas );
	return pixels;
}

void SaveSnapshot(const Bytes& bottomUp, const std::string& file)
{
	CPngImage image;
	image.width = 1024;
	image.height = 768;
	for( int y = 767; y >= 0; --y )
		image.rgba.insert( image.rgba.end(), bottomUp.begin() + y * 1024 * 4, bottomUp.begin() + ( y + 1 ) * 1024 * 4 );
	WritePngFile( file, image );
}

// Whether two finished frames agree in every byte; where they do not, both
// are kept in the test's scratch folder, as <name>_expected.png and
// <name>_shown.png, and the failure names them.
testing::AssertionResult SameFrame(const Bytes& expected, const Bytes& shown, const std::string& name)
{
	if( expected.size() != shown.size() )
		return testing::AssertionFailure() << name << ": frames of " << expected.size() << " and " << shown.size() << " bytes";
	size_t differing = 0;
	for( size_t i = 0; i < expected.size(); ++i )
		differing += expected[ i ] != shown[ i ];
	if( differing == 0 )
		return testing::AssertionSuccess();
	SaveSnapshot( expected, ScratchPath( name + "_expected.png" ) );
	SaveSnapshot( shown, ScratchPath( name + "_shown.png" ) );
	return testing::AssertionFailure() << differing << " bytes differ; see " << name << "_expected.png and " << name
									   << "_shown.png in the test's scratch folder";
}

TEST_F(GraphicsTaskTest, BatchedQuadsShowTheSamePixelsAsQuadsDrawnOneByOne)
{
	StartGraphics();
	COpenGLQuadBatch& batch = GetQuadBatch();

	batch.SetEnabled( false );
	const int callsBefore = batch.GetDrawCalls();
	const Bytes oneByOne = DrawMixedFrame();
	const int oneByOneCalls = batch.GetDrawCalls() - callsBefore;
	batch.SetEnabled( true );
	const Bytes batched = DrawMixedFrame();
	const int batchedCalls = batch.GetDrawCalls() - callsBefore - oneByOneCalls;
	SaveSnapshot( oneByOne, ScratchPath( "quads_one_by_one.png" ) );
	SaveSnapshot( batched, ScratchPath( "quads_batched.png" ) );

	size_t lit = 0;
	for( size_t i = 0; i < oneByOne.size(); i += 4 )
		lit += ( oneByOne[ i ] | oneByOne[ i + 1 ] | oneByOne[ i + 2 ] ) != 0;
	EXPECT_LT( 20000u, lit ) << "the frame shows too little to compare";
	EXPECT_EQ( 90, oneByOneCalls );
	// One call for the first 30 quads; a call per run of one texture and one
	// colour among the rest.
	EXPECT_GE( oneByOneCalls - 29, batchedCalls );
	EXPECT_TRUE( SameFrame( oneByOne, batched, "quads" ) );
}

// One long run of quads of one texture, each turned and at a place of its
// own; longer than the batch's first room, so the batch grows in the middle
// of it. Returns the finished picture, read before it is presented.
Bytes DrawLongRun(int quads)
{
	IPixel* screen = Gfx::GetScreen();
	IPixel* picture = Gfx::LoadImage( "data/dev/rotation_tester.png", Gfx::ColorKey() );
	for( int i = 0; i < quads; ++i )
	{
		picture->Rotate( static_cast< float >( i * 7 ) );
		picture->BlitTo( screen, CRect< int >( 0, 0, picture->GetWidth(), picture->GetHeight() ),
						 CRect< int >( ( i * 53 ) % 960, ( i * 37 ) % 700, picture->GetWidth(), picture->GetHeight() ) );
	}
	GetQuadBatch().Finish();
	Bytes pixels = ReadFrameAndEnd( screen );
	Gfx::FreeImage( picture );
	return pixels;
}

TEST_F(GraphicsTaskTest, ALongRunOfQuadsGoesOutInOneCallWithTheSamePixels)
{
	StartGraphics();
	COpenGLQuadBatch& batch = GetQuadBatch();

	batch.SetEnabled( false );
	const Bytes oneByOne = DrawLongRun( 1100 );
	batch.SetEnabled( true );
	// The first frame grows the batch; the second draws into the room the
	// first left.
	for( int frame = 0; frame < 2; ++frame )
	{
		const int callsBefore = batch.GetDrawCalls();
		const Bytes batched = DrawLongRun( 1100 );
		EXPECT_EQ( 1, batch.GetDrawCalls() - callsBefore ) << "frame " << frame;
		EXPECT_TRUE( SameFrame( oneByOne, batched, "long_run_" + std::to_string( frame ) ) );
	}
}

// Another client asks the window manager's way to close the window, after a
// moment, so that the close arrives while the event task waits.
void CloseFromAnotherClient(const char* displayName, Window target)
{
	std::this_thread::sleep_for( std::chrono::milliseconds( 200 ) );
	Display* display = XOpenDisplay( displayName );
	if( display == nullptr )
		_exit( 2 );
	XEvent close;
	std::memset( &close, 0, sizeof( close ) );
	close.xclient.type = ClientMessage;
	close.xclient.window = target;
	close.xclient.message_type = XInternAtom( display, "WM_PROTOCOLS", False );
	close.xclient.format = 32;
	close.xclient.data.l[ 0 ] = static_cast< long >( XInternAtom( display, "WM_DELETE_WINDOW", False ) );
	close.xclient.data.l[ 1 ] = CurrentTime;
	XSendEvent( display, target, False, NoEventMask, &close );
	XCloseDisplay( display );
	_exit( 0 );
}

// A canvas with a few dabs of paint, or one more where dab names it.
void PaintDab(IPixel* canvas, int x, int y, int shade)
{
	CImageBuffer brush( 7, 7 );
	for( int by = 0; by < 7; ++by )
		for( int bx = 0; bx < 7; ++bx )
			brush.Ref( bx, by ) = static_cast< CImageBuffer::word_type >( 255 - 30 * ( std::abs( bx - 3 ) + std::abs( by - 3 ) ) );
	CNormalAlphaMixer mixer;
	canvas->GetBrushBlittingInterface()->Blit( canvas, &brush, math::CVector2< int >( x, y ), CColor< unsigned char >( shade, 220 - shade, 90, 255 ), &mixer, 255 );
}

IPixel* NewPaintedCanvas()
{
	IPixel* canvas = Gfx::NewBuffer( 64, 64 );
	for( int i = 0; i < 6; ++i )
		PaintDab( canvas, 6 + i * 9, 12 + ( i * 7 ) % 30, 40 + i * 30 );
	return canvas;
}

// A frame of a scene in which most quads stay where they are: turned
// pictures over the screen, one that moves with the step, and the canvas,
// which gets one more dab of paint at step 2. Returns the composed picture,
// read before it is presented.
Bytes DrawSceneStep(IPixel* picture, IPixel* canvas, int step)
{
	IPixel* screen = Gfx::GetScreen();
	if( step == 2 )
		PaintDab( canvas, 40, 50, 200 );
	OpenGL_UploadAllTextures();
	for( int i = 0; i < 40; ++i )
	{
		picture->Rotate( static_cast< float >( i * 9 ) );
		picture->BlitTo( screen, CRect< int >( 0, 0, picture->GetWidth(), picture->GetHeight() ),
						 CRect< int >( ( i * 97 ) % 960, ( i * 61 ) % 700, picture->GetWidth(), picture->GetHeight() ) );
	}
	picture->Rotate( 30.0f );
	picture->BlitTo( screen, CRect< int >( 0, 0, picture->GetWidth(), picture->GetHeight() ),
					 CRect< int >( 100 + 37 * std::min( step, 2 ), 330, picture->GetWidth(), picture->GetHeight() ) );
	canvas->BlitTo( screen, CRect< int >( 0, 0, 64, 64 ), CRect< int >( 600, 420, 64, 64 ) );
	GetQuadBatch().ComposeFrame();
	return ReadFrameAndEnd( screen );
}

// Frames drawn only where they differ from the one before show every pixel
// as frames drawn whole do: a quad that moved, texture pixels that changed,
// and a frame that changed nothing.
TEST_F(GraphicsTaskTest, FramesDrawnWhereTheyChangedShowTheSamePixelsAsFramesDrawnWhole)
{
	StartGraphics();
	ASSERT_TRUE( COpenGLWindowPresenter::CanPresentParts() ) << "the test display copies no part of a back buffer";
	COpenGLQuadBatch& batch = GetQuadBatch();
	IPixel* picture = Gfx::LoadImage( "data/dev/rotation_tester.png", Gfx::ColorKey() );
	const int steps[] = { 0, 1, 2, 3 };
	const COpenGLQuadBatch::EComposition expected[] = { COpenGLQuadBatch::COMPOSED_WHOLE, COpenGLQuadBatch::COMPOSED_CHANGES,
		COpenGLQuadBatch::COMPOSED_CHANGES, COpenGLQuadBatch::COMPOSED_UNCHANGED };

	batch.SetChangesOnly( false );
	IPixel* canvas = NewPaintedCanvas();
	std::vector< Bytes > whole;
	for( int step : steps )
	{
		whole.push_back( DrawSceneStep( picture, canvas, step ) );
		EXPECT_EQ( COpenGLQuadBatch::COMPOSED_WHOLE, batch.GetLastComposition() ) << "step " << step;
	}
	Gfx::FreeImage( canvas );

	batch.SetChangesOnly( true );
	canvas = NewPaintedCanvas();
	for( int step : steps )
	{
		const Bytes shown = DrawSceneStep( picture, canvas, step );
		EXPECT_EQ( expected[ step ], batch.GetLastComposition() ) << "step " << step;
		// The moved quad and the dab are a small part of the screen.
		float area = 0.0f;
		for( const SScreenBox& box : batch.GetLastDamage() )
			area += box.Area();
		if( expected[ step ] == COpenGLQuadBatch::COMPOSED_CHANGES )
		{
			EXPECT_LT( 0.0f, area ) << "step " << step;
			EXPECT_GT( 1024.0f * 768.0f / 20.0f, area ) << "step " << step;
		}
		EXPECT_TRUE( SameFrame( whole[ step ], shown, "changes_" + std::to_string( step ) ) );
	}
	Gfx::FreeImage( canvas );
	Gfx::FreeImage( picture );
}

// A frame whose first quads are layers that stay put, marked as such when
// marked is set: a large picture that shifts at step 3 (as under a camera
// move), the canvas, which gets one more dab of paint at step 2, and the
// picture again, tinted; over them pictures of which one moves with the
// step. Returns the composed picture, read before it is presented.
Bytes DrawLayeredStep(IPixel* picture, IPixel* canvas, int step, bool marked)
{
	IPixel* screen = Gfx::GetScreen();
	if( step == 2 )
		PaintDab( canvas, 30, 20, 230 );
	OpenGL_UploadAllTextures();
	picture->Rotate( 0.0f );
	picture->SetAlpha( 255 );
	picture->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( false ) );
	picture->SetProperty( PIXEL_PROPERTY_COLOR, CAnyContainer( CColor< unsigned char >( 255, 255, 255, 255 ) ) );
	picture->SetScale( 6.0f, 5.0f );
	const CRect< int > whole( 0, 0, picture->GetWidth(), picture->GetHeight() );
	picture->BlitTo( screen, whole, CRect< int >( step >= 3 ? -40 : 10, 20, whole.w, whole.h ) );
	canvas->SetScale( 8.0f, 8.0f );
	canvas->BlitTo( screen, CRect< int >( 0, 0, 64, 64 ), CRect< int >( 400, 200, 64, 64 ) );
	picture->SetScale( 3.0f, 3.0f );
	picture->SetProperty( PIXEL_PROPERTY_COLOR, CAnyContainer( CColor< unsigned char >( 120, 255, 200, 255 ) ) );
	picture->BlitTo( screen, whole, CRect< int >( 600, 400, whole.w, whole.h ) );
	if( marked )
		screen->EndStaticLayers();
	picture->SetScale( 1.0f, 1.0f );
	picture->SetProperty( PIXEL_PROPERTY_COLOR, CAnyContainer( CColor< unsigned char >( 255, 255, 255, 255 ) ) );
	for( int i = 0; i < 5; ++i )
	{
		picture->Rotate( static_cast< float >( 20 + i * 31 ) );
		const int x = ( i == 0 ) ? 100 + 29 * std::min( step, 2 ) : 150 + i * 160;
		picture->BlitTo( screen, whole, CRect< int >( x, 300 + ( i * 53 ) % 200, whole.w, whole.h ) );
	}
	GetQuadBatch().ComposeFrame();
	return ReadFrameAndEnd( screen );
}

// The layers that stay put are drawn once into a kept picture and shown from
// it, with every pixel as when they are drawn each frame: frames drawn whole
// and frames drawn where they changed, after a change of the layers'
// texture pixels and a move of one of them, and in a frame that changed
// nothing. A frame drawn whole over the kept picture sends none of the
// layers' quads again.
TEST_F(GraphicsTaskTest, LayersThatStayPutAreKeptWithTheSamePixels)
{
	StartGraphics();
	ASSERT_TRUE( COpenGLWindowPresenter::CanPresentParts() ) << "the test display copies no part of a back buffer";
	COpenGLQuadBatch& batch = GetQuadBatch();
	IPixel* picture = Gfx::LoadImage( "data/dev/rotation_tester.png", Gfx::ColorKey() );
	const int steps[] = { 0, 1, 2, 3, 4 };

	for( bool changesOnly : { false, true } )
	{
		batch.SetChangesOnly( changesOnly );
		std::vector< Bytes > plain;
		std::vector< int > plainCalls;
		IPixel* canvas = NewPaintedCanvas();
		for( int step : steps )
		{
			const int callsBefore = batch.GetDrawCalls();
			plain.push_back( DrawLayeredStep( picture, canvas, step, false ) );
			plainCalls.push_back( batch.GetDrawCalls() - callsBefore );
		}
		Gfx::FreeImage( canvas );

		canvas = NewPaintedCanvas();
		// The first frame again from a clear window.
		batch.SetChangesOnly( changesOnly );
		for( int step : steps )
		{
			const int composesBefore = batch.GetStaticComposes(), shownBefore = batch.GetStaticShown();
			const int callsBefore = batch.GetDrawCalls();
			const Bytes shown = DrawLayeredStep( picture, canvas, step, true );
			const int calls = batch.GetDrawCalls() - callsBefore;
			const int composes = batch.GetStaticComposes() - composesBefore, kept = batch.GetStaticShown() - shownBefore;
			EXPECT_TRUE( SameFrame( plain[ step ], shown, "layers_" + std::to_string( changesOnly ) + "_" + std::to_string( step ) ) );
			if( changesOnly )
			{
				// A frame in which the layers changed is drawn whole and
				// kept; the moved picture is drawn again over the kept
				// layers; the last frame changed nothing.
				const bool layersChanged = step == 0 || step == 2 || step == 3;
				EXPECT_EQ( layersChanged ? 1 : 0, composes ) << "step " << step;
				EXPECT_EQ( step == 1 ? 1 : 0, kept ) << "step " << step;
				EXPECT_EQ( layersChanged ? COpenGLQuadBatch::COMPOSED_WHOLE
						   : step == 1 ? COpenGLQuadBatch::COMPOSED_CHANGES : COpenGLQuadBatch::COMPOSED_UNCHANGED,
					batch.GetLastComposition() ) << "step " << step;
				continue;
			}
			// Drawn whole: the layers are kept anew where they changed, and
			// shown with one call where they did not, in place of their three.
			const bool layersChanged = step == 0 || step == 2 || step == 3;
			EXPECT_EQ( layersChanged ? 1 : 0, composes ) << "step " << step;
			EXPECT_EQ( layersChanged ? 0 : 1, kept ) << "step " << step;
			EXPECT_EQ( layersChanged ? plainCalls[ step ] : plainCalls[ step ] - 2, calls ) << "step " << step;
		}
		Gfx::FreeImage( canvas );
	}
	batch.SetChangesOnly( true );
	Gfx::FreeImage( picture );
}

// A paused scene under a full-screen picture whose alpha changes with the
// step, as a pause menu's faders flicker over a level, and a small picture
// over both. Returns the composed picture, read before it is presented.
Bytes DrawUnderAFaderStep(IPixel* picture, IPixel* canvas, int step)
{
	IPixel* screen = Gfx::GetScreen();
	OpenGL_UploadAllTextures();
	picture->Rotate( 0.0f );
	picture->SetAlpha( 255 );
	picture->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( false ) );
	picture->SetProperty( PIXEL_PROPERTY_COLOR, CAnyContainer( CColor< unsigned char >( 255, 255, 255, 255 ) ) );
	picture->SetScale( 6.0f, 5.0f );
	const CRect< int > whole( 0, 0, picture->GetWidth(), picture->GetHeight() );
	picture->BlitTo( screen, whole, CRect< int >( 10, 20, whole.w, whole.h ) );
	canvas->SetScale( 8.0f, 8.0f );
	canvas->BlitTo( screen, CRect< int >( 0, 0, 64, 64 ), CRect< int >( 400, 200, 64, 64 ) );
	picture->SetScale( 3.0f, 3.0f );
	picture->SetProperty( PIXEL_PROPERTY_COLOR, CAnyContainer( CColor< unsigned char >( 120, 255, 200, 255 ) ) );
	picture->BlitTo( screen, whole, CRect< int >( 600, 400, whole.w, whole.h ) );
	// The fader over the whole screen.
	picture->SetScale( 52.0f, 8.0f );
	picture->SetProperty( PIXEL_PROPERTY_COLOR, CAnyContainer( CColor< unsigned char >( 40, 40, 90, 255 ) ) );
	picture->SetAlpha( static_cast< unsigned char >( 30 + 9 * step ) );
	picture->BlitTo( screen, whole, CRect< int >( 0, 0, whole.w, whole.h ) );
	picture->SetScale( 2.0f, 2.0f );
	picture->SetAlpha( 255 );
	picture->SetProperty( PIXEL_PROPERTY_COLOR, CAnyContainer( CColor< unsigned char >( 255, 255, 255, 255 ) ) );
	picture->BlitTo( screen, whole, CRect< int >( 480, 300, whole.w, whole.h ) );
	GetQuadBatch().ComposeFrame();
	return ReadFrameAndEnd( screen );
}

// Frames that change the whole screen, as a pause menu's flickering faders
// do, are drawn whole; the quads under the change that stayed the same are
// kept, unmarked as layers that stay put, once the frame before had them as
// well, and the frames after show them from the kept picture with one call
// in place of their three, with every pixel as when they are blended again.
TEST_F(GraphicsTaskTest, QuadsThatStayUnderAChangingScreenAreKeptWithTheSamePixels)
{
	StartGraphics();
	ASSERT_TRUE( COpenGLWindowPresenter::CanPresentParts() ) << "the test display copies no part of a back buffer";
	COpenGLQuadBatch& batch = GetQuadBatch();
	IPixel* picture = Gfx::LoadImage( "data/dev/rotation_tester.png", Gfx::ColorKey() );
	IPixel* canvas = NewPaintedCanvas();
	const int steps[] = { 0, 1, 2, 3, 4, 5 };

	batch.SetChangesOnly( false );
	std::vector< Bytes > plain;
	std::vector< int > plainCalls;
	for( int step : steps )
	{
		const int callsBefore = batch.GetDrawCalls();
		plain.push_back( DrawUnderAFaderStep( picture, canvas, step ) );
		plainCalls.push_back( batch.GetDrawCalls() - callsBefore );
	}

	batch.SetChangesOnly( true );
	const int composesBefore = batch.GetStaticComposes();
	for( int step : steps )
	{
		const int shownBefore = batch.GetStaticShown(), callsBefore = batch.GetDrawCalls();
		const Bytes shown = DrawUnderAFaderStep( picture, canvas, step );
		EXPECT_EQ( COpenGLQuadBatch::COMPOSED_WHOLE, batch.GetLastComposition() ) << "step " << step;
		EXPECT_TRUE( SameFrame( plain[ step ], shown, "fader_" + std::to_string( step ) ) );
		if( step >= 2 )
		{
			EXPECT_EQ( 1, batch.GetStaticShown() - shownBefore ) << "step " << step;
			EXPECT_EQ( plainCalls[ step ] - 2, batch.GetDrawCalls() - callsBefore ) << "step " << step;
		}
	}
	// Kept once, not again every frame.
	EXPECT_EQ( 1, batch.GetStaticComposes() - composesBefore );
	Gfx::FreeImage( canvas );
	Gfx::FreeImage( picture );
}

TEST_F(OpenGLDisplayTest, EventTaskWaitsForTheKernelAndWakesOnInput)
{
	OpenWindow( nullptr );
	CTaskEventOpenGL events;
	events.Init();
	EXPECT_EQ( &events, CKernel::GetSingleton()->GetInputWaiter() );
	events.Update();

	SDL_SysWMinfo info;
	SDL_VERSION( &info.version );
	ASSERT_GT( SDL_GetWMInfo( &info ), 0 );
	const pid_t child = fork();
	ASSERT_GE( child, 0 );
	if( child == 0 )
		CloseFromAnotherClient( std::getenv( "DISPLAY" ), info.info.x11.wmwindow );

	// Each wait may last 20 s; the close must end one long before that.
	const auto start = std::chrono::steady_clock::now();
	while( !CKernel::GetSingleton()->IsQuitting() && std::chrono::steady_clock::now() - start < std::chrono::seconds( 20 ) )
		events.WaitForInput( 20 * 1000 * 1000 );
	const auto waited = std::chrono::steady_clock::now() - start;
	int status = -1;
	waitpid( child, &status, 0 );
	EXPECT_TRUE( CKernel::GetSingleton()->IsQuitting() ) << "the close did not reach the kernel";
	EXPECT_LT( waited, std::chrono::seconds( 10 ) ) << "the wait did not wake on input";

	events.OnKill();
	EXPECT_EQ( nullptr, CKernel::GetSingleton()->GetInputWaiter() );
	delete CKernel::GetSingleton();
}

} // namespace
} // namespace vorn
