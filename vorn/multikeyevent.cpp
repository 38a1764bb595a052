/*
 * Tests a key combination against a borrowed table of key states; the command variant runs its
 * line only if every key is held at the moment it is executed.
 */
#include "vorn/multikeyevent.h"

#include "vorn/keyeventcommand.h"
#include "vorn/keynames.h"

namespace vorn {

CMultiKeyEvent::CMultiKeyEvent(const std::vector< int >& keys)
	: myKeyStates( nullptr )
	, myKeys( keys )
{
}

void CMultiKeyEvent::Execute(int key)
{
	AreAllKeysDown();
}

bool CMultiKeyEvent::AreAllKeysDown() const
{
	// Before SetKeyStates supplies a table nothing counts as held, not even an empty combination.
	if( myKeyStates == nullptr )
		return false;
	for( int key : myKeys )
	{
		// A code beyond the table (bound by number) is never held.
		if( key < 0 || key >= KEY_CODE_COUNT || !myKeyStates[ key ] )
			return false;
	}
	return true;
}

CMultiKeyEventCommand::CMultiKeyEventCommand(const std::vector< int >& keys, const std::string& line, bool firesOnKeyDown, bool firesOnKeyUp)
	: CMultiKeyEvent( keys )
	, myFiresOnKeyUp( firesOnKeyUp )
	, myFiresOnKeyDown( firesOnKeyDown )
	, myLine( line )
{
}

void CMultiKeyEventCommand::Execute(int key)
{
	if( AreAllKeysDown() )
		ExecuteBoundLine( myLine );
}

} // end of namespace vorn
