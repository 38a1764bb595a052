// Needs a display: run through tests/e2e/with_display.sh.
#include <gtest/gtest.h>

// After the test framework: Xlib's macros would rename its types.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "vorn/ui/clipboard.h"

namespace vorn {
namespace test {
namespace {

// Another program on the display that owns the clipboard and answers
// requests for it with a text, until it is stopped.
class CClipboardOwner
{
public:
	// Returns only after the thread has claimed the clipboard or failed to reach the display, so a
	// test can read right after construction.
	explicit CClipboardOwner(const std::string& text) : myText( text ), myStop( false ), myReady( false )
	{
		myThread = std::thread( [ this ]() { Serve(); } );
		while( !myReady )
			std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
	}

	~CClipboardOwner()
	{
		myStop = true;
		myThread.join();
	}

private:
	void Serve()
	{
		Display* display = XOpenDisplay( nullptr );
		if( display == nullptr )
		{
			// Without this the constructor would wait forever when no display opens.
			myReady = true;
			return;
		}
		const Window window = XCreateSimpleWindow( display, DefaultRootWindow( display ), 0, 0, 1, 1, 0, 0, 0 );
		const Atom clipboard = XInternAtom( display, "CLIPBOARD", False );
		const Atom utf8 = XInternAtom( display, "UTF8_STRING", False );
		XSetSelectionOwner( display, clipboard, window, CurrentTime );
		// Waits until the server has handled the claim; a request merely queued would let the test
		// read too early.
		XSync( display, False );
		myReady = true;

		while( !myStop )
		{
			XEvent event;
			// Does not block, so the loop gets back to myStop even when nobody asks for the text.
			if( !XCheckTypedWindowEvent( display, window, SelectionRequest, &event ) )
			{
				std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
				continue;
			}
			const XSelectionRequestEvent& request = event.xselectionrequest;
			XEvent reply;
			std::memset( &reply, 0, sizeof( reply ) );
			reply.xselection.type = SelectionNotify;
			reply.xselection.display = display;
			reply.xselection.requestor = request.requestor;
			reply.xselection.selection = request.selection;
			reply.xselection.target = request.target;
			reply.xselection.time = request.time;
			// None tells the requestor that the target is refused. It stays so for targets other
			// than the two text ones.
			reply.xselection.property = None;
			if( request.target == utf8 || request.target == XA_STRING )
			{
				// The text must be in the requestor's property before the notify event announces
				// it.
				XChangeProperty( display, request.requestor, request.property, request.target, 8, PropModeReplace,
								 reinterpret_cast< const unsigned char* >( myText.data() ), static_cast< int >( myText.size() ) );
				reply.xselection.property = request.property;
			}
			XSendEvent( display, request.requestor, False, NoEventMask, &reply );
			XFlush( display );
		}
		// The server drops a selection whose owner window is destroyed, so after the destructor's
		// join this owner no longer holds the clipboard.
		XDestroyWindow( display, window );
		XCloseDisplay( display );
	}

	std::string myText;
	std::atomic< bool > myStop;
	std::atomic< bool > myReady;
	std::thread myThread;
};

TEST(X11Clipboard, ReadsTheTextOfTheClipboardOwner)
{
	// Without a display the test fails rather than passing unnoticed.
	ASSERT_NE( nullptr, std::getenv( "DISPLAY" ) );
	for( const std::string& text : { std::string( "Hello, level 7!" ), std::string( "tab\there" ), std::string( 5000, 'x' ) } )
	{
		CClipboardOwner owner( text );
		EXPECT_EQ( text, GetClipboardText() );
	}
}

TEST(X11Clipboard, NoOwnerGivesNothingAtOnce)
{
	{
		// The inner scope ends the owner before the clock starts.
		CClipboardOwner gone( "left behind" );
	}
	const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
	EXPECT_EQ( "", GetClipboardText() );
	// The limit catches a reader that waits for an answer nobody will send.
	EXPECT_LT( std::chrono::steady_clock::now() - start, std::chrono::seconds( 2 ) );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
