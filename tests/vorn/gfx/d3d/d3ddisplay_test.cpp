// The Direct3D tasks on a real (virtual) display with the software device:
// what a frame shows in the window, stretched to its size, the desktop-size
// window, a lost device that comes back, and the window as a drop target.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstring>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's macros clash with GoogleTest's names.
#undef None
#undef Bool

#include "tests/vorn/gfx/d3d/d3dfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/d3d/d3d9device.h"
#include "vorn/gfx/d3d/globald3d.h"
#include "vorn/gfx/d3d/pixeld3d.h"
#include "vorn/gfx/d3d/taskgfxd3d.h"
#include "vorn/gfx/d3d/taskwindowd3d.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/sprite.h"

namespace vorn {
namespace {

using Color = CColor< unsigned char >;

// The channels are ints, wider than a byte, so that ServerPixel can answer -1 for a failed read, a
// value no real colour equals. EXPECT_EQ needs the comparison, and the stream operator below makes
// a mismatch readable.
struct CRgb
{
	int r, g, b;
	bool operator==(const CRgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const CRgb& c) { return out << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// The window surface's pixel, as the last SDL_Flip showed it.
CRgb WindowPixel(int x, int y)
{
	SDL_Surface* screen = SDL_GetVideoSurface();
	// The pitch is the length of a row in bytes and may exceed width times pixel size, so rows are
	// stepped by it. Nothing checks x and y: they must lie inside the surface.
	const Uint8* at = static_cast< const Uint8* >( screen->pixels ) + static_cast< size_t >( y ) * screen->pitch + x * screen->format->BytesPerPixel;
	// Cleared first, because the copy below fills only as many bytes as a pixel has, which may be
	// fewer than four.
	Uint32 value = 0;
	std::memcpy( &value, at, screen->format->BytesPerPixel );
	Uint8 r, g, b;
	SDL_GetRGB( value, screen->format, &r, &g, &b );
	return CRgb{ r, g, b };
}

// Handles borrowed from SDL, which owns them: the tests must not close or destroy them. They stay
// null when SDL does not run on X11, so the callers need an X11 display.
struct CX11Window
{
	Display* display = nullptr;
	Window window = 0;
	Window frame = 0;
};

CX11Window X11Window()
{
	SDL_SysWMinfo info;
	// SDL_GetWMInfo reads this version to learn which layout of the structure the caller was built
	// with, so it must be set before the call.
	SDL_VERSION( &info.version );
	CX11Window result;
	if( SDL_GetWMInfo( &info ) > 0 && info.subsystem == SDL_SYSWM_X11 )
	{
		result.display = info.info.x11.display;
		result.window = info.info.x11.window;
		result.frame = info.info.x11.wmwindow;
	}
	return result;
}

// The pixel as the X server has it in the window.
CRgb ServerPixel(int x, int y)
{
	const CX11Window w = X11Window();
	// Waits until the server has handled what was sent on this connection, so the image read next
	// is not older than the frame. False keeps the queued events for SDL.
	XSync( w.display, False );
	XImage* image = XGetImage( w.display, w.window, x, y, 1, 1, AllPlanes, ZPixmap );
	if( image == nullptr )
		return CRgb{ -1, -1, -1 };
	const unsigned long pixel = XGetPixel( image, 0, 0 );
	XDestroyImage( image );
	// Assumes eight bits a channel with red on top: 0x826963 gives 130, 105, 99.
	return CRgb{ static_cast< int >( ( pixel >> 16 ) & 0xFF ), static_cast< int >( ( pixel >> 8 ) & 0xFF ), static_cast< int >( pixel & 0xFF ) };
}

class D3DDisplayTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		// Undoes Open and Show in reverse: sprites, then the graphics task, then the window. The
		// null checks matter because this also runs when an assertion stopped Open halfway.
		for( CSprite* sprite : sprites )
			delete sprite;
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
		// Both records live in a singleton that outlasts the test, so they go back to their
		// defaults for the next one.
		impl::CGlobalD3D::GetSingleton()->GetDeviceInfo() = impl::CGlobalD3D::CD3DDeviceInfo();
		impl::CGlobalD3D::GetSingleton()->GetTransform() = impl::CGlobalD3D::CCoordinateTransform();
	}

	// The window comes first, since the graphics task is set up on its screen. A failed ASSERT
	// leaves only this helper, not the test that called it.
	void Open(int width, int height)
	{
		CConsoleArgs size;
		size.AddNumber( width );
		size.AddNumber( height );
		window = new CTaskWindowD3D;
		window->Init( &size );
		ASSERT_TRUE( window->HasScreen() );
		gfx = new CTaskGfxD3D;
		ASSERT_TRUE( gfx->Init() );
		ASSERT_NE( nullptr, gfx->GetObjects().myDevice );
	}

	void Show(IPixel* image, int x, int y)
	{
		CSprite* sprite = new CSprite( image );
		sprite->MoveTo( x, y );
		// The layer is shared by all tests, so the sprite is also noted in the list that TearDown
		// deletes.
		sprite->SetParent( CScreenLayer::GetSingleton() );
		sprites.push_back( sprite );
	}

	void Frame()
	{
		time.Advance( 16 );
		gfx->Update();
	}

	test::CFakeTime time{ 1000 };
	CTaskWindowD3D* window = nullptr;
	CTaskGfxD3D* gfx = nullptr;
	std::vector< CSprite* > sprites;
};

// Over a 4 x 4 picture red is 10, 50, 90, 130 and green 5, 55, 105, 155, so no two texels match
// and swapped axes show. Values fit a byte up to x = 6 and y = 5.
Color Distinct(int x, int y) { return Color( static_cast< unsigned char >( 40 * x + 10 ), static_cast< unsigned char >( 50 * y + 5 ), 99, 255 ); }

// At 1024 x 768 every texel of a sprite reaches its own window pixel, on the
// black of the cleared frame.
TEST_F(D3DDisplayTest, ThePictureReachesTheWindowOneToOne)
{
	Open( 1024, 768 );
	const std::string file = test::WritePicture( "display_sprite.png", 4, 4, &Distinct );
	Show( Gfx::LoadImage( file, Gfx::ColorKey() ), 10, 20 );
	Frame();
	for( int y = 0; y < 4; ++y )
		for( int x = 0; x < 4; ++x )
		{
			const Color c = Distinct( x, y );
			EXPECT_EQ( ( CRgb{ c.r, c.g, c.b } ), WindowPixel( 10 + x, 20 + y ) ) << x << "," << y;
		}
	// The sprite covers columns 10 to 13, so these are its direct neighbours left and right. Black
	// here means that nothing bleeds over the edge.
	EXPECT_EQ( ( CRgb{ 0, 0, 0 } ), WindowPixel( 9, 20 ) );
	EXPECT_EQ( ( CRgb{ 0, 0, 0 } ), WindowPixel( 14, 23 ) );
	const Color c = Distinct( 3, 2 );
	EXPECT_EQ( ( CRgb{ c.r, c.g, c.b } ), ServerPixel( 13, 22 ) ) << "the X server shows it";
}

// The 1024 x 768 picture covers the whole window, whatever its shape: no
// letterbox.
TEST_F(D3DDisplayTest, ThePictureIsStretchedOverTheWholeWindow)
{
	// Picture columns are halved, so the colour edge at 512 falls between window columns 255 and
	// 256. Kept at 4:3, the picture would be only 384 rows high and leave 48 black rows above and
	// below, which the corner checks would catch.
	Open( 512, 480 );
	IPixel* halves = Gfx::NewBuffer( 1024, 768 );
	CPixelData colours( 1024, 768 );
	for( int y = 0; y < 768; ++y )
		for( int x = 0; x < 1024; ++x )
			colours.Set( x, y, x < 512 ? Color( 0, 200, 0, 255 ) : Color( 0, 0, 200, 255 ) );
	halves->SetPixelData( &colours );
	Show( halves, 0, 0 );
	Frame();
	EXPECT_EQ( ( CRgb{ 0, 200, 0 } ), WindowPixel( 0, 0 ) );
	EXPECT_EQ( ( CRgb{ 0, 200, 0 } ), WindowPixel( 255, 479 ) );
	EXPECT_EQ( ( CRgb{ 0, 0, 200 } ), WindowPixel( 256, 0 ) );
	EXPECT_EQ( ( CRgb{ 0, 0, 200 } ), WindowPixel( 511, 479 ) );
	EXPECT_EQ( ( CRgb{ 0, 0, 200 } ), ServerPixel( 400, 300 ) );
}

// A lost device shows the last frame until it is reset; then the same
// picture comes back, its textures made again.
TEST_F(D3DDisplayTest, ALostDeviceComesBackWithTheSamePicture)
{
	Open( 1024, 768 );
	const std::string file = test::WritePicture( "display_lost.png", 4, 4, &Distinct );
	Show( Gfx::LoadImage( file, Gfx::ColorKey() ), 100, 100 );
	IPixel* drawn = Gfx::NewBuffer( 2, 2 );
	CPixelData red( 2, 2 );
	red.Fill( Color( 255, 0, 0, 255 ) );
	drawn->SetPixelData( &red );
	Show( drawn, 200, 100 );
	Frame();
	const CRgb before[] = { WindowPixel( 102, 103 ), WindowPixel( 201, 101 ) };
	EXPECT_EQ( ( CRgb{ 255, 0, 0 } ), before[ 1 ] );

	// Losing a device on purpose is done through the software device's own class, so the interface
	// pointer is cast and checked.
	d3d9::CDevice* device = dynamic_cast< d3d9::CDevice* >( gfx->GetObjects().myDevice );
	ASSERT_NE( nullptr, device );
	test::CLogCapture log;
	device->LoseDevice();
	// Two frames pass while the device can't be reset yet. The frame after MakeResettable does the
	// reset, and one more is drawn before the pixels are compared.
	Frame();
	Frame();
	device->MakeResettable();
	Frame();
	EXPECT_TRUE( log.Contains( "Direct3D device reset [OK]" ) );
	Frame();
	EXPECT_EQ( before[ 0 ], WindowPixel( 102, 103 ) );
	EXPECT_EQ( before[ 1 ], WindowPixel( 201, 101 ) );
}

TEST_F(D3DDisplayTest, TheDesktopModeCoversTheDesktop)
{
	Open( 640, 480 );
	EXPECT_EQ( "", window->GetConsole()->Execute( "SetFullscreen(2)" ) );
	const Screen* desktop = DefaultScreenOfDisplay( X11Window().display );
	EXPECT_EQ( WidthOfScreen( desktop ), SDL_GetVideoSurface()->w );
	EXPECT_EQ( HeightOfScreen( desktop ), SDL_GetVideoSurface()->h );
	EXPECT_NE( 0u, SDL_GetVideoSurface()->flags & SDL_NOFRAME );
	// Asked for again after the mode change, as SDL may have replaced the window.
	const CX11Window w = X11Window();
	XSync( w.display, False );
	// Starting at -1 makes the checks fail if the call below writes nothing.
	int x = -1, y = -1;
	Window child;
	XTranslateCoordinates( w.display, w.window, DefaultRootWindow( w.display ), 0, 0, &x, &y, &child );
	EXPECT_EQ( 0, x );
	EXPECT_EQ( 0, y );
	EXPECT_EQ( WidthOfScreen( desktop ), impl::CGlobalD3D::GetSingleton()->GetTransform().myExternalWidth );

	// Mode 0 returns to the size given to Open. The corner pixel read afterwards exists only if
	// the surface really has that size.
	EXPECT_EQ( "", window->GetConsole()->Execute( "SetFullscreen(0)" ) );
	EXPECT_EQ( 640, SDL_GetVideoSurface()->w );
	EXPECT_EQ( 480, SDL_GetVideoSurface()->h );
	Frame();
	EXPECT_EQ( ( CRgb{ 0, 0, 0 } ), WindowPixel( 639, 479 ) ) << "frames go on after the changes";
}

TEST_F(D3DDisplayTest, TheWindowTakesDroppedFiles)
{
	Open( 640, 480 );
	const CX11Window w = X11Window();
	Atom type = 0;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	// A missing property still returns Success, with a count of 0, so the count is the real check.
	// The top-level window is asked because that is where drag sources look for XdndAware.
	ASSERT_EQ( Success, XGetWindowProperty( w.display, w.frame, XInternAtom( w.display, "XdndAware", False ), 0, 1, False,
											 XA_ATOM, &type, &format, &count, &after, &data ) );
	EXPECT_EQ( 1u, count ) << "the window is a drop target";
	if( data )
		XFree( data );
}

} // namespace
} // end of namespace vorn
