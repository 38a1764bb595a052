#include "vorn/gfx/x11widecharacters.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>

namespace vorn {

namespace {

struct CNote
{
	int keycode;
	// 0 for a note taken.
	int character;
	unsigned long order;
};

// More presses than come before their releases, also of a key held until
// it repeats for a frame or two.
const int NOTE_COUNT = 16;
CNote theNotes[ NOTE_COUNT ] = {};
int theNextNote = 0;
unsigned long theNotesMade = 0;

// The key presses X handed to SDL since they were last looked at: more
// than a frame's typing.
const int COPY_COUNT = 16;
XKeyEvent theCopies[ COPY_COUNT ];
int theCopyCount = 0;

// The connection whose key presses are copied, and how its events were
// made before.
Display* theDisplay = nullptr;
typedef Bool ( *WireToEvent )( Display*, XEvent*, xEvent* );
WireToEvent theWireToEvent = nullptr;

// Runs inside Xlib as each key press comes from the connection: it only
// copies what Xlib made of it.
Bool CopyPress(Display* display, XEvent* event, xEvent* wire)
{
	const Bool made = theWireToEvent( display, event, wire );
	if( made && event->type == KeyPress && theCopyCount < COPY_COUNT )
		theCopies[ theCopyCount++ ] = event->xkey;
	return made;
}

} // end of anonymous namespace

int CX11WideCharacters::WideCharacter(unsigned long keysym)
{
	// X names every Unicode character 0x1000000 above its code point.
	const unsigned long UNICODE_KEYSYM = 0x1000000;
	return keysym >= UNICODE_KEYSYM + 0x10000 && keysym <= UNICODE_KEYSYM + 0x10FFFF ? static_cast< int >( keysym - UNICODE_KEYSYM ) : 0;
}

void CX11WideCharacters::NotePresses()
{
	SDL_SysWMinfo info;
	SDL_VERSION( &info.version );
	if( SDL_GetWMInfo( &info ) <= 0 || info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr )
		return;
	Display* display = info.info.x11.display;
	if( display != theDisplay )
	{
		// A connection of its own, for SDL opens one with each start of its
		// video.
		if( info.info.x11.lock_func )
			info.info.x11.lock_func();
		theWireToEvent = XESetWireToEvent( display, KeyPress, &CopyPress );
		if( info.info.x11.unlock_func )
			info.info.x11.unlock_func();
		theDisplay = display;
		theCopyCount = 0;
		return;
	}
	if( theCopyCount == 0 )
		return;
	if( info.info.x11.lock_func )
		info.info.x11.lock_func();
	for( int i = 0; i < theCopyCount; ++i )
	{
		KeySym keysym = NoSymbol;
		char bytes[ 16 ];
		XLookupString( &theCopies[ i ], bytes, sizeof( bytes ), &keysym, nullptr );
		if( const int character = WideCharacter( keysym ) )
			Note( static_cast< int >( theCopies[ i ].keycode ), character );
	}
	theCopyCount = 0;
	if( info.info.x11.unlock_func )
		info.info.x11.unlock_func();
}

void CX11WideCharacters::Note(int keycode, int character)
{
	// With every note taken, the oldest makes room.
	theNotes[ theNextNote ] = { keycode, character, ++theNotesMade };
	theNextNote = ( theNextNote + 1 ) % NOTE_COUNT;
}

int CX11WideCharacters::Take(int keycode)
{
	const CNote* first = nullptr;
	for( const CNote& note : theNotes )
		if( note.character != 0 && note.keycode == keycode && ( first == nullptr || note.order < first->order ) )
			first = &note;
	if( first == nullptr )
		return 0;
	const int character = first->character;
	for( CNote& note : theNotes )
		if( note.keycode == keycode )
			note.character = 0;
	return character;
}

bool CX11WideCharacters::TakeOldest(int& keycode, int& character)
{
	CNote* oldest = nullptr;
	for( CNote& note : theNotes )
		if( note.character != 0 && ( oldest == nullptr || note.order < oldest->order ) )
			oldest = &note;
	if( oldest == nullptr )
		return false;
	keycode = oldest->keycode;
	character = oldest->character;
	oldest->character = 0;
	return true;
}

void CX11WideCharacters::ForgetAll()
{
	for( CNote& note : theNotes )
		note.character = 0;
}

} // end of namespace vorn
