/*
 * Remembers when each held key was pressed and what it typed, and sends further presses from that.
 * KeyDown and KeyUp maintain the table, and Repeat, called regularly, compares its times with the
 * clock.
 */
#include "vorn/ui/keyrepeatstate.h"

#include "vorn/ui/event.h"
#include "vorn/ui/widgetrouting.h"

namespace vorn {
namespace ui {

CKeyRepeatState::CKeyRepeatState() :
	keepChildrenInside( true ),
	myLastRepeat( 0 ),
	myInterval( REPEAT_INTERVAL ),
	myDelay( REPEAT_DELAY ),
	myHeldCount( 0 )
{
	for( SHeldKey*& held : myHeld )
		held = nullptr;
}

CKeyRepeatState::~CKeyRepeatState()
{
	Clear();
}

void CKeyRepeatState::KeyDown(int key, int character)
{
	if( !IsRepeatable( key ) )
		return;
	// Only a new entry raises the count, so it counts keys and not presses.
	if( myHeld[ key ] == nullptr )
	{
		myHeld[ key ] = new SHeldKey;
		++myHeldCount;
	}
	myHeld[ key ]->pressTime = static_cast< int >( myClock.GetTime() );
	myHeld[ key ]->character = character;
}

void CKeyRepeatState::KeyUp(int key)
{
	if( !IsRepeatable( key ) || myHeld[ key ] == nullptr )
		return;
	delete myHeld[ key ];
	myHeld[ key ] = nullptr;
	--myHeldCount;
}

void CKeyRepeatState::Clear()
{
	for( SHeldKey*& held : myHeld )
	{
		delete held;
		held = nullptr;
	}
	myHeldCount = 0;
}

void CKeyRepeatState::Repeat()
{
	if( myHeldCount < 1 )
		return;
	const int now = static_cast< int >( myClock.GetTime() );
	if( now - myLastRepeat <= myInterval )
		return;

	// One time stamp serves all keys and moves on even when no key is due yet. A key pressed at
	// 1000 repeats from 1651 at the earliest, and after a pass at 1651 the next comes at 1677 or
	// later.
	myLastRepeat = now;
	for( int key = 0; key < KEY_COUNT; ++key )
	{
		// A receiver may clear the table while it handles a repeat.
		SHeldKey* held = myHeld[ key ];
		if( held && now - held->pressTime > myDelay )
		{
			CKeyboardEvent event( EVENT_KEY_DOWN, key, held->character );
			event.repeat = true;
			SendToKeyboardFocus( &event );
		}
	}
}

} // end of namespace ui
} // end of namespace vorn
