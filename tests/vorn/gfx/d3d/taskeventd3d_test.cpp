// The Direct3D event task: SDL events into the event bridge, the pointer
// scaled to the internal screen, focus, cursors and the input waiter.
#include "vorn/gfx/d3d/taskeventd3d.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorn/gfx/d3d/globald3d.h"
#include "vorn/kernel.h"

namespace vorn {
namespace {

using Texts = std::vector< std::string >;

Texts heard;

class CListener : public IWindowListener, public IKeyboardListener, public IMouseListener
{
public:
	CListener()
	{
		CEventBridge::GetSingleton()->AddWindowListener( this );
		CEventBridge::GetSingleton()->AddKeyboardListener( this );
		CEventBridge::GetSingleton()->AddMouseListener( this );
	}
	void OnResize(int w, int h) override { heard.push_back( "resize " + std::to_string( w ) + "x" + std::to_string( h ) ); }
	void OnFocus(bool focused) override { heard.push_back( focused ? "focus" : "blur" ); }
	void OnFileDropped(const std::string& path) override { heard.push_back( "drop " + path ); }
	void OnKeyDown(int key) override { heard.push_back( "down " + std::to_string( key ) + " " + std::to_string( int( GetLastChar() ) ) ); }
	void OnKeyUp(int key) override { heard.push_back( "up " + std::to_string( key ) + " " + std::to_string( int( GetLastChar() ) ) ); }
	void OnMouseMove(int x, int y) override { heard.push_back( "move " + std::to_string( x ) + "," + std::to_string( y ) ); }
	void OnMouseRelativeMove(int dx, int dy) override { heard.push_back( "rel " + std::to_string( dx ) + "," + std::to_string( dy ) ); }
	void OnMouseButtonDown(int button) override { heard.push_back( "press " + std::to_string( button ) ); }
	void OnMouseButtonUp(int button) override { heard.push_back( "release " + std::to_string( button ) ); }
};

// SDL's video on its dummy driver: cursors and the event queue work without
// a display.
class EventTaskD3DTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		setenv( "SDL_VIDEODRIVER", "dummy", 1 );
		ASSERT_EQ( 0, SDL_Init( SDL_INIT_VIDEO ) );
		SDL_Event drain;
		while( SDL_PollEvent( &drain ) ) {}
		heard.clear();
		impl::CGlobalD3D::GetSingleton()->GetTransform() = impl::CGlobalD3D::CCoordinateTransform();
	}

	void TearDown() override
	{
		SDL_Quit();
		unsetenv( "SDL_VIDEODRIVER" );
		impl::CGlobalD3D::GetSingleton()->GetTransform() = impl::CGlobalD3D::CCoordinateTransform();
	}

	static void SetWindow(int width, int height)
	{
		impl::CGlobalD3D::CCoordinateTransform& transform = impl::CGlobalD3D::GetSingleton()->GetTransform();
		transform.myExternalWidth = width;
		transform.myExternalHeight = height;
	}
};

SDL_Event KeyEvent(Uint8 type, SDLKey key, Uint16 unicode)
{
	SDL_Event event = {};
	event.type = type;
	event.key.keysym.sym = key;
	event.key.keysym.unicode = unicode;
	return event;
}

SDL_Event ButtonEvent(Uint8 type, Uint8 button)
{
	SDL_Event event = {};
	event.type = type;
	event.button.button = button;
	return event;
}

SDL_Event MotionEvent(Uint16 x, Uint16 y, Sint16 dx, Sint16 dy)
{
	SDL_Event event = {};
	event.type = SDL_MOUSEMOTION;
	event.motion.x = x;
	event.motion.y = y;
	event.motion.xrel = dx;
	event.motion.yrel = dy;
	return event;
}

SDL_Event FocusEvent(bool gained, Uint8 state = SDL_APPINPUTFOCUS)
{
	SDL_Event event = {};
	event.type = SDL_ACTIVEEVENT;
	event.active.gain = gained ? 1 : 0;
	event.active.state = state;
	return event;
}

TEST(EventTaskD3DValues, ButtonsAndCharactersAsTheBridgeCarriesThem)
{
	const int buttons[][ 2 ] = { { SDL_BUTTON_LEFT, 1 }, { SDL_BUTTON_MIDDLE, 2 }, { SDL_BUTTON_RIGHT, 4 },
								 { SDL_BUTTON_WHEELUP, 8 }, { SDL_BUTTON_WHEELDOWN, 16 }, { 6, 0 }, { 0, 0 } };
	for( const auto& b : buttons )
		EXPECT_EQ( b[ 1 ], CTaskEventD3D::ButtonBit( b[ 0 ] ) ) << b[ 0 ];
	const unsigned int characters[][ 2 ] = { { 0, 0 }, { 1, 1 }, { 97, 'a' }, { 127, 127 }, { 128, 0 }, { 0x263A, 0 } };
	for( const auto& c : characters )
		EXPECT_EQ( static_cast< char >( c[ 1 ] ), CTaskEventD3D::KeyCharacter( c[ 0 ] ) ) << c[ 0 ];
}

TEST_F(EventTaskD3DTest, EventsReachTheBridge)
{
	CTaskEventD3D task;
	CListener listener;
	task.HandleEvent( KeyEvent( SDL_KEYDOWN, SDLK_a, 97 ) );
	task.HandleEvent( KeyEvent( SDL_KEYUP, SDLK_a, 200 ) );
	task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT ) );
	task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELDOWN ) );
	task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONDOWN, 7 ) );
	SDL_Event resize = {};
	resize.type = SDL_VIDEORESIZE;
	resize.resize.w = 800;
	resize.resize.h = 600;
	task.HandleEvent( resize );
	task.HandleEvent( FocusEvent( false, SDL_APPMOUSEFOCUS ) );
	task.HandleEvent( FocusEvent( false ) );
	SDL_Event other = {};
	other.type = SDL_JOYAXISMOTION;
	task.HandleEvent( other );
	EXPECT_EQ( ( Texts{ "down 97 97", "up 97 0", "press 4", "release 16", "press 0", "resize 800x600", "blur" } ), heard );
	EXPECT_FALSE( task.HasFocus() );

	CKernel* kernel = CKernel::GetSingleton();
	SDL_Event quit = {};
	quit.type = SDL_QUIT;
	task.HandleEvent( quit );
	EXPECT_TRUE( kernel->IsQuitting() );
	delete kernel;
}

// Positions and motions scale alike: x by internal over window width, y by
// internal over window height, cut toward zero.
TEST_F(EventTaskD3DTest, ThePointerIsScaledToTheInternalScreen)
{
	CTaskEventD3D task;
	CListener listener;
	SetWindow( 2048, 1536 );
	task.HandleEvent( MotionEvent( 1024, 768, 2, -3 ) );
	SetWindow( 800, 600 );
	task.HandleEvent( MotionEvent( 399, 299, 0, 0 ) );
	SetWindow( 1024, 768 );
	task.HandleEvent( MotionEvent( 1023, 767, 5, -5 ) );
	EXPECT_EQ( ( Texts{ "move 512,384", "rel 1,-1", "move 510,382", "rel 0,0", "move 1023,767", "rel 5,-5" } ), heard );
}

// Focus lost and found without its event is still told once.
TEST_F(EventTaskD3DTest, ARegainedFocusIsNoticedWithoutItsEvent)
{
	CTaskEventD3D task;
	CListener listener;
	task.HandleEvent( FocusEvent( false ) );
	heard.clear();
	task.Update();
	task.Update();
	EXPECT_EQ( Texts{ "focus" }, heard ) << "SDL says the window has the focus";
	EXPECT_TRUE( task.HasFocus() );
}

TEST_F(EventTaskD3DTest, TheFramesPumpDrainsTheQueue)
{
	CTaskEventD3D task;
	CListener listener;
	SDL_Event key = KeyEvent( SDL_KEYDOWN, SDLK_b, 98 );
	SDL_PushEvent( &key );
	SDL_PushEvent( &key );
	task.Update();
	EXPECT_EQ( ( Texts{ "down 98 98", "down 98 98" } ), heard );
	task.Update();
	EXPECT_EQ( 2u, heard.size() );
}

TEST_F(EventTaskD3DTest, CursorsAreBuiltOncePerKind)
{
	CTaskEventD3D task;
	task.SetCursor( 1 );
	task.SetCursor( 1 );
	EXPECT_EQ( 1, task.GetCursorsBuilt() );
	task.SetCursor( 0 );
	EXPECT_EQ( 1, task.GetCursorsBuilt() ) << "kind 0 leaves the arrow on screen";
	task.SetCursor( 1 );
	EXPECT_EQ( 2, task.GetCursorsBuilt() );
	task.SetCursor( 12 );
	EXPECT_EQ( 12, task.GetCursorKind() );
	EXPECT_EQ( 2, task.GetCursorsBuilt() ) << "no shape beyond the nine";
	for( int kind = 2; kind <= 9; ++kind )
		task.SetCursor( kind );
	EXPECT_EQ( 10, task.GetCursorsBuilt() );
}

TEST_F(EventTaskD3DTest, StartAttachesToTheBridgeAndTheKernel)
{
	CKernel* kernel = CKernel::GetSingleton();
	CTaskEventD3D* task = new CTaskEventD3D;
	ASSERT_TRUE( task->Init() );
	EXPECT_EQ( task, CEventBridge::GetSingleton()->GetMouseHardware() );
	EXPECT_EQ( task, kernel->GetInputWaiter() );
	CEventBridge::GetSingleton()->SetCursor( 3 );
	EXPECT_EQ( 3, task->GetCursorKind() );
	task->OnKill();
	EXPECT_EQ( nullptr, CEventBridge::GetSingleton()->GetMouseHardware() );
	EXPECT_EQ( nullptr, kernel->GetInputWaiter() );
	delete task;
	delete kernel;
}

} // namespace
} // end of namespace vorn
