#ifndef TESTS_VORN_GFX_SDLEVENTTASKFIXTURE_H
#define TESTS_VORN_GFX_SDLEVENTTASKFIXTURE_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "vorn/eventbridge.h"

namespace vorn {
namespace test {

// What the event bridge passed on, one line an event: "down 97 97",
// "move 0,0", "focus", ...
inline std::vector< std::string > heard;

// Listens to every kind of event the bridge carries and writes it into
// heard.
class CHeardListener : public IWindowListener, public IKeyboardListener, public IMouseListener
{
public:
	CHeardListener()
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

// A back end's SDL event task on SDL's dummy video driver: cursors and the
// event queue work without a display. The back end's fixture says how its
// window maps to its screen before and after each test.
class CSdlEventTaskTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		setenv( "SDL_VIDEODRIVER", "dummy", 1 );
		ASSERT_EQ( 0, SDL_Init( SDL_INIT_VIDEO ) );
		SDL_Event drain;
		while( SDL_PollEvent( &drain ) ) {}
		heard.clear();
		ResetScreenMapping();
	}

	void TearDown() override
	{
		SDL_Quit();
		unsetenv( "SDL_VIDEODRIVER" );
		if( CEventBridge::HasSingleton() )
			CEventBridge::GetSingleton()->SetMouseHardware( nullptr );
		ResetScreenMapping();
	}

	// The window mapped one to one to the screen.
	virtual void ResetScreenMapping() = 0;
};

// The scancode names the physical key; 0 when the event names none.
inline SDL_Event KeyEvent(Uint8 type, SDLKey key, Uint16 unicode, Uint8 scancode = 0)
{
	SDL_Event event = {};
	event.type = type;
	event.key.keysym.sym = key;
	event.key.keysym.unicode = unicode;
	event.key.keysym.scancode = scancode;
	return event;
}

inline SDL_Event ButtonEvent(Uint8 type, Uint8 button)
{
	SDL_Event event = {};
	event.type = type;
	event.button.button = button;
	return event;
}

inline SDL_Event MotionEvent(Uint16 x, Uint16 y, Sint16 dx, Sint16 dy)
{
	SDL_Event event = {};
	event.type = SDL_MOUSEMOTION;
	event.motion.x = x;
	event.motion.y = y;
	event.motion.xrel = dx;
	event.motion.yrel = dy;
	return event;
}

inline SDL_Event FocusEvent(bool gained, Uint8 state = SDL_APPINPUTFOCUS)
{
	SDL_Event event = {};
	event.type = SDL_ACTIVEEVENT;
	event.active.gain = gained ? 1 : 0;
	event.active.state = state;
	return event;
}

inline SDL_Event ResizeEvent(int w, int h)
{
	SDL_Event event = {};
	event.type = SDL_VIDEORESIZE;
	event.resize.w = w;
	event.resize.h = h;
	return event;
}

inline SDL_Event QuitEvent()
{
	SDL_Event event = {};
	event.type = SDL_QUIT;
	return event;
}

// SDL's buttons and key characters as the task hands them to the bridge.
template< class TTask >
void ExpectButtonBitsAndKeyCharacters()
{
	const int buttons[][ 2 ] = { { SDL_BUTTON_LEFT, 1 }, { SDL_BUTTON_MIDDLE, 2 }, { SDL_BUTTON_RIGHT, 4 },
								 { SDL_BUTTON_WHEELUP, 8 }, { SDL_BUTTON_WHEELDOWN, 16 }, { 6, 0 }, { 0, 0 } };
	for( const auto& b : buttons )
		EXPECT_EQ( b[ 1 ], TTask::ButtonBit( b[ 0 ] ) ) << b[ 0 ];

	// Letters beyond ASCII keep their code points, those beyond 16 bits
	// too; half of a surrogate pair and a number past U+10FFFF are no
	// characters.
	const unsigned int characters[][ 2 ] = { { 0, 0 }, { 1, 1 }, { 97, 'a' }, { 127, 127 }, { 128, 128 }, { 0xE9, 0xE9 },
											 { 0x416, 0x416 }, { 0x263A, 0x263A }, { 0xD7FF, 0xD7FF }, { 0xD800, 0 }, { 0xDFFF, 0 },
											 { 0xE000, 0xE000 }, { 0xFFFF, 0xFFFF }, { 0x10000, 0x10000 }, { 0x1F600, 0x1F600 },
											 { 0x10FFFF, 0x10FFFF }, { 0x110000, 0 }, { 0xFFFFFFFF, 0 } };
	for( const auto& c : characters )
		EXPECT_EQ( static_cast< int >( c[ 1 ] ), TTask::KeyCharacter( c[ 0 ] ) ) << c[ 0 ];
}

} // namespace test
} // namespace vorn

#endif
