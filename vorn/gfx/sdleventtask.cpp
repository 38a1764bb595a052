#include "vorn/gfx/sdleventtask.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#include "vorn/gfx/opengl/cursorshapes.h"
#include "vorn/gfx/opengl/x11filedrop.h"
#include "vorn/gfx/windowinputwait.h"
#include "vorn/gfx/x11pointer.h"
#include "vorn/gfx/x11widecharacters.h"
#include "vorn/gfx/x11windowwatch.h"
#include "vorn/utils/string/utf8.h"

namespace vorn {

namespace {

CSdlEventTask::PointerQuery thePointerQuery = &QueryX11Pointer;

} // namespace

CSdlEventTask::PointerQuery CSdlEventTask::SetPointerQuery(PointerQuery query)
{
	const PointerQuery before = thePointerQuery;
	thePointerQuery = query != nullptr ? query : &QueryX11Pointer;
	return before;
}

CSdlEventTask::CSdlEventTask()
	: myBridge( CEventBridge::GetSingleton() )
	, myCursorKind( 0 )
	, myCursor( nullptr )
	, myHasFocus( true )
	, myCursorsBuilt( 0 )
	, myWindowLost( false )
	, myPointerKnown( false )
{
	for( int& key : myKeysHeld )
		key = 0;
	for( bool& held : myWideKeysHeld )
		held = false;
}

CSdlEventTask::~CSdlEventTask()
{
	if( CKernel* kernel = CKernel::GetExistingSingleton() )
		if( kernel->GetInputWaiter() == this )
			kernel->SetInputWaiter( nullptr );
	if( CEventBridge::HasSingleton() )
	{
		CEventBridge* bridge = CEventBridge::GetSingleton();
		bridge->RemoveResizeListener( this );
		if( bridge->GetMouseHardware() == this )
			bridge->SetMouseHardware( nullptr );
	}
	if( myCursor )
		SDL_FreeCursor( myCursor );
}

bool CSdlEventTask::Init()
{
	myBridge->SetMouseHardware( this );
	// After the window task's record: the window has its new mapping when
	// this one runs.
	myBridge->RemoveResizeListener( this );
	myBridge->AddResizeListener( this );
	SDL_EnableUNICODE( 1 );
	CKernel::GetSingleton()->SetInputWaiter( this );
	return true;
}

void CSdlEventTask::OnKill()
{
	myBridge->SetMouseHardware( nullptr );
	myBridge->RemoveResizeListener( this );
	if( CKernel* kernel = CKernel::GetExistingSingleton() )
		if( kernel->GetInputWaiter() == this )
			kernel->SetInputWaiter( nullptr );
}

int CSdlEventTask::ButtonBit(int sdlButton)
{
	switch( sdlButton )
	{
	case SDL_BUTTON_LEFT: return 1;
	case SDL_BUTTON_MIDDLE: return 2;
	case SDL_BUTTON_RIGHT: return 4;
	case SDL_BUTTON_WHEELUP: return 8;
	case SDL_BUTTON_WHEELDOWN: return 16;
	default: return 0;
	}
}

int CSdlEventTask::KeyCharacter(unsigned int unicode)
{
	return unicode <= 0x10FFFF && utf8::IsCodePoint( static_cast< int >( unicode ) ) ? static_cast< int >( unicode ) : 0;
}

void CSdlEventTask::Update()
{
	// Focus loss is learnt from events only; a regained focus is noticed
	// even when its event was lost.
	if( !myHasFocus )
	{
		const bool focused = ( SDL_GetAppState() & SDL_APPINPUTFOCUS ) != 0;
		if( focused != myHasFocus )
		{
			myHasFocus = focused;
			myBridge->OnFocusChange( focused );
		}
	}
	PumpEvents();
}

bool CSdlEventTask::PumpEvents()
{
	bool any = false;
	SDL_Event event;
	while( SDL_PollEvent( &event ) )
	{
		// What SDL read of X's key presses, before the first event that
		// follows them: the release of a key whose press SDL dropped.
		CX11WideCharacters::NotePresses();
		HandleEvent( event );
		any = true;
	}
	// A press SDL dropped leaves it no event: it is looked up while the
	// key is still held, the keyboard's map as it is at the press, and
	// passed on now that every event before it has been.
	CX11WideCharacters::NotePresses();
	int code = 0;
	int character = 0;
	while( CX11WideCharacters::TakeOldest( code, character ) )
		PressWideKey( code, character );
	LeaveSdlKeyStateUndecided();
	// A window destroyed from outside sends no quit: it ends the program as
	// a close request does.
	if( !myWindowLost && CX11WindowWatch::IsWindowLost() )
	{
		myWindowLost = true;
		CKernel::GetSingleton()->Quit( "the window was destroyed" );
	}
	return any;
}

void CSdlEventTask::WaitForInput(unsigned int microseconds)
{
	// Polling drained the connection's queue as well, so from here on new
	// input shows as data on the connection.
	if( PumpEvents() )
		return;
	WaitForWindowInput( microseconds );
	PumpEvents();
}

void CSdlEventTask::HandleEvent(const SDL_Event& event)
{
	switch( event.type )
	{
	case SDL_ACTIVEEVENT:
		if( event.active.state & SDL_APPINPUTFOCUS )
		{
			myHasFocus = event.active.gain != 0;
			// The releases of the keys held now go to another window; the
			// listeners count every key as released.
			if( !myHasFocus )
			{
				for( int& key : myKeysHeld )
					key = 0;
				for( bool& held : myWideKeysHeld )
					held = false;
				CX11WideCharacters::ForgetAll();
			}
			myBridge->OnFocusChange( myHasFocus );
		}
		break;
	case SDL_KEYDOWN:
		PressKey( event.key.keysym.scancode, event.key.keysym.sym, KeyCharacter( event.key.keysym.unicode ) );
		break;
	case SDL_KEYUP:
		// The press of a character beyond SDL's 16 bits, if it has not gone
		// yet, goes just before the key's release.
		if( const int dropped = CX11WideCharacters::Take( event.key.keysym.scancode ) )
			PressWideKey( event.key.keysym.scancode, dropped );
		ReleaseKey( event.key.keysym.scancode, event.key.keysym.sym, KeyCharacter( event.key.keysym.unicode ) );
		break;
	case SDL_MOUSEMOTION:
	{
		myPointer = math::CVector2< int >( event.motion.x, event.motion.y );
		const math::CVector2< int > position = MapPosition( myPointer );
		const math::CVector2< int > motion = MapMotion( math::CVector2< int >( event.motion.xrel, event.motion.yrel ) );
		myPointerKnown = true;
		myBridge->OnMouseMove( position.x, position.y, motion.x, motion.y );
		break;
	}
	case SDL_MOUSEBUTTONDOWN:
		ReportRestingPointer();
		myBridge->OnMouseButtonDown( ButtonBit( event.button.button ) );
		break;
	case SDL_MOUSEBUTTONUP:
		ReportRestingPointer();
		myBridge->OnMouseButtonUp( ButtonBit( event.button.button ) );
		break;
	case SDL_QUIT:
		CKernel::GetSingleton()->Quit( "the window was closed" );
		break;
	case SDL_SYSWMEVENT:
	{
		if( event.syswm.msg && event.syswm.msg->subsystem == SDL_SYSWM_X11 && CX11WindowWatch::HandleEvent( event.syswm.msg->event.xevent ) )
			break;
		std::string path;
		if( CX11FileDrop::HandleEvent( event.syswm.msg, path ) )
			myBridge->OnFileDrop( path );
		break;
	}
	case SDL_VIDEORESIZE:
		myBridge->OnResize( event.resize.w, event.resize.h );
		break;
	case SDL_VIDEOEXPOSE:
		myBridge->OnExpose();
		break;
	default:
		break;
	}
}

void CSdlEventTask::PressKey(int code, int key, int character)
{
	if( code > 0 && code < PHYSICAL_KEY_COUNT )
	{
		if( myKeysHeld[ code ] != 0 )
			return;
		myKeysHeld[ code ] = key;
	}
	myBridge->OnKeyDown( key, character );
}

void CSdlEventTask::PressWideKey(int code, int character)
{
	if( code > 0 && code < PHYSICAL_KEY_COUNT )
	{
		if( myWideKeysHeld[ code ] )
			return;
		myWideKeysHeld[ code ] = true;
	}
	myBridge->OnKeyDown( SDLK_UNKNOWN, character );
}

void CSdlEventTask::ReleaseKey(int code, int key, int character)
{
	if( code > 0 && code < PHYSICAL_KEY_COUNT )
	{
		myWideKeysHeld[ code ] = false;
		if( myKeysHeld[ code ] != 0 )
		{
			key = myKeysHeld[ code ];
			myKeysHeld[ code ] = 0;
		}
	}
	myBridge->OnKeyUp( key, character );
}

void CSdlEventTask::LeaveSdlKeyStateUndecided()
{
	// Neither SDL_PRESSED nor SDL_RELEASED.
	const Uint8 UNDECIDED = 2;
	int count = 0;
	Uint8* state = SDL_GetKeyState( &count );
	for( int i = 0; i < count; ++i )
		state[ i ] = UNDECIDED;
}

void CSdlEventTask::ReportRestingPointer()
{
	if( !myPointerKnown )
		ReportPointer();
}

void CSdlEventTask::ReportPointer()
{
	int x = 0, y = 0;
	if( thePointerQuery( x, y ) )
		myPointer = math::CVector2< int >( x, y );
	else if( !myPointerKnown )
		return;
	myPointerKnown = true;
	const math::CVector2< int > position = MapPosition( myPointer );
	myBridge->OnMouseMove( position.x, position.y, 0, 0 );
}

void CSdlEventTask::OnResize(int width, int height)
{
	ReportPointer();
}

void CSdlEventTask::ShowCursor() { SDL_ShowCursor( SDL_ENABLE ); }

void CSdlEventTask::HideCursor() { SDL_ShowCursor( SDL_DISABLE ); }

void CSdlEventTask::GrabInput(bool grab) { SDL_WM_GrabInput( grab ? SDL_GRAB_ON : SDL_GRAB_OFF ); }

void CSdlEventTask::SetCursor(int kind)
{
	if( kind == myCursorKind )
		return;
	myCursorKind = kind;
	// Kind 0 leaves the cursor on screen as it is; kinds beyond the nine
	// shapes likewise.
	Uint8 data[ 4 * 32 ];
	Uint8 mask[ 4 * 32 ];
	int hotX = 0, hotY = 0;
	if( !CursorShapeBits( kind, data, mask, hotX, hotY ) )
		return;
	SDL_Cursor* cursor = SDL_CreateCursor( data, mask, 32, 32, hotX, hotY );
	++myCursorsBuilt;
	// A cursor SDL could not make leaves the one on screen in place.
	if( cursor == nullptr )
		return;
	SDL_SetCursor( cursor );
	if( myCursor )
		SDL_FreeCursor( myCursor );
	myCursor = cursor;
}

} // end of namespace vorn
