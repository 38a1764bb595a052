#include "vorn/gfx/opengl/taskeventopengl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorn/gfx/opengl/globalopengl.h"
#include "vorn/gfx/opengl/x11filedrop.h"
#include "vorn/kernel.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/tasks/taskloader.h"

namespace vorn {
namespace {

std::vector< std::string > heard;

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

// SDL's video on its dummy driver: cursors and the event queue work, no
// window is needed.
class EventTaskTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		setenv( "SDL_VIDEODRIVER", "dummy", 1 );
		ASSERT_EQ( 0, SDL_Init( SDL_INIT_VIDEO ) );
		SDL_Event drain;
		while( SDL_PollEvent( &drain ) ) {}
		heard.clear();
		impl::CGlobalOpenGL::GetSingleton()->transform = CCoordinateTransform();
	}
	void TearDown() override
	{
		SDL_Quit();
		if( CEventBridge::HasSingleton() )
			CEventBridge::GetSingleton()->SetMouseHardware( nullptr );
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

TEST(EventTaskValues, ButtonsAndCharactersAsTheBridgeCarriesThem)
{
	const int buttons[][ 2 ] = { { SDL_BUTTON_LEFT, 1 }, { SDL_BUTTON_MIDDLE, 2 }, { SDL_BUTTON_RIGHT, 4 },
								 { SDL_BUTTON_WHEELUP, 8 }, { SDL_BUTTON_WHEELDOWN, 16 }, { 6, 0 }, { 0, 0 } };
	for( const auto& b : buttons )
		EXPECT_EQ( b[ 1 ], CTaskEventOpenGL::ButtonBit( b[ 0 ] ) ) << b[ 0 ];

	const unsigned int characters[][ 2 ] = { { 0, 0 }, { 1, 1 }, { 97, 'a' }, { 127, 127 }, { 128, 0 }, { 0x263A, 0 } };
	for( const auto& c : characters )
		EXPECT_EQ( static_cast< char >( c[ 1 ] ), CTaskEventOpenGL::KeyCharacter( c[ 0 ] ) ) << c[ 0 ];
}

TEST_F(EventTaskTest, StartingReportsAGainedFocusToEarlierListeners)
{
	CListener listener;
	CTaskEventOpenGL task;
	EXPECT_EQ( ( std::vector< std::string >{ "blur", "focus" } ), heard );
}

TEST_F(EventTaskTest, KeysButtonsAndResizesReachTheBridge)
{
	CTaskEventOpenGL task;
	CListener listener;
	task.HandleEvent( KeyEvent( SDL_KEYDOWN, SDLK_a, 97 ) );
	task.HandleEvent( KeyEvent( SDL_KEYUP, SDLK_a, 200 ) );
	for( Uint8 button = 1; button <= 5; ++button )
	{
		task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONDOWN, button ) );
		task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONUP, button ) );
	}
	SDL_Event resize = {};
	resize.type = SDL_VIDEORESIZE;
	resize.resize.w = 800;
	resize.resize.h = 600;
	task.HandleEvent( resize );

	EXPECT_EQ( ( std::vector< std::string >{ "down 97 97", "up 97 0",
		"press 1", "release 1", "press 2", "release 2", "press 4", "release 4", "press 8", "release 8", "press 16", "release 16",
		"resize 800x600" } ), heard );
}

TEST_F(EventTaskTest, PointerIsMappedIntoTheLetterboxedVirtualScreen)
{
	CCoordinateTransform& transform = impl::CGlobalOpenGL::GetSingleton()->transform;
	transform.externalWidth = 960;
	transform.externalHeight = 720;
	transform.xOffset = 160;
	CTaskEventOpenGL task;
	CListener listener;

	SDL_Event motion = {};
	motion.type = SDL_MOUSEMOTION;
	motion.motion.x = 160;
	motion.motion.y = 0;
	motion.motion.xrel = 15;
	motion.motion.yrel = -30;
	task.HandleEvent( motion );
	task.HandleEvent( ButtonEvent( SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT ) );
	EXPECT_EQ( ( std::vector< std::string >{ "move 0,0", "rel 16,-32", "press 1" } ), heard );
}

TEST_F(EventTaskTest, CloseButtonEndsTheFrame)
{
	if( CKernel::HasSingleton() )
		delete CKernel::GetSingleton();
	CTaskEventOpenGL task;
	SDL_Event quit = {};
	quit.type = SDL_QUIT;
	task.HandleEvent( quit );
	EXPECT_TRUE( CKernel::GetSingleton()->IsQuitting() );
	delete CKernel::GetSingleton();
}

TEST_F(EventTaskTest, LostFocusIsReportedOnceAndRegainedByTheProbe)
{
	CTaskEventOpenGL task;
	CListener listener;
	SDL_Event active = {};
	active.type = SDL_ACTIVEEVENT;
	active.active.state = SDL_APPMOUSEFOCUS;
	active.active.gain = 0;
	task.HandleEvent( active );
	EXPECT_TRUE( heard.empty() );

	active.active.state = SDL_APPINPUTFOCUS;
	task.HandleEvent( active );
	EXPECT_EQ( std::vector< std::string >{ "blur" }, heard );

	// The gain's event never comes, but SDL's own state has the focus.
	ASSERT_NE( 0, SDL_GetAppState() & SDL_APPINPUTFOCUS );
	task.Update();
	task.Update();
	EXPECT_EQ( ( std::vector< std::string >{ "blur", "focus" } ), heard );
}

TEST_F(EventTaskTest, CursorShapesAreBuiltOncePerChange)
{
	CTaskEventOpenGL task;
	task.Init();
	EXPECT_EQ( &task, CEventBridge::GetSingleton()->GetMouseHardware() );

	struct Step { int kind; int built; };
	const Step steps[] = { { 1, 1 }, { 1, 1 }, { 0, 1 }, { 1, 2 }, { 9, 3 }, { 5, 4 }, { 5, 4 } };
	for( const Step& step : steps )
	{
		CEventBridge::GetSingleton()->SetCursor( step.kind );
		EXPECT_EQ( step.kind, task.GetCursorKind() );
		EXPECT_EQ( step.built, task.GetCursorsBuilt() ) << "after kind " << step.kind;
	}

	task.OnKill();
	EXPECT_EQ( nullptr, CEventBridge::GetSingleton()->GetMouseHardware() );
	CEventBridge::GetSingleton()->SetCursor( 2 );
	EXPECT_EQ( 5, task.GetCursorKind() );
}

TEST(OpenGLLibrary, TaskLoadRegistersTheThreeTaskTypes)
{
	TaskLoad( "opengl" );
	const CTaskFactory::MakerRegistry& makers = CTaskFactory::GetSingleton()->GetMakers();
	for( const char* type : { "window", "event", "gfx" } )
		EXPECT_TRUE( makers.IsRegistered( type ) ) << type;
	EXPECT_TRUE( makers.IsRegistered( "gfxtest" ) );
}

TEST(FileDropList, FirstLocalPathOfAUriList)
{
	struct Case { std::string list; std::string path; };
	const Case cases[] = {
		{ "file:///home/ann/level%201.png\r\nfile:///tmp/b.png\r\nfile:///tmp/c.png\r\n", "/home/ann/level 1.png" },
		{ "# comment\r\nfile:///tmp/x.png", "/tmp/x.png" },
		{ "file://laptop/tmp/y.png\n", "/tmp/y.png" },
		{ "http://example.invalid/z.png\r\n", "" },
		{ "file:///tmp/evil%00.png\r\n", "" },
		{ "file:///tmp/odd%zz.png", "/tmp/odd%zz.png" },
		{ "", "" },
		{ "file://nohost", "" },
	};
	for( const Case& c : cases )
		EXPECT_EQ( c.path, CX11FileDrop::FirstPathOfUriList( c.list ) ) << c.list;
}

} // namespace
} // namespace vorn
