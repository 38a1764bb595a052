#include "quillo_full/deathtoasprite.h"

namespace quillo {

CDeathToASprite::CDeathToASprite( const vorn::CSmartPtr< vorn::CSprite >& sprite, unsigned int delay ) :
	mySprite( sprite ),
	myDelay( delay )
{
	SetInterval( delay );
	LeaveToTheScheduler();
	Restart();
}

void CDeathToASprite::Update()
{
	// The kernel deletes the job, and with it the handle, once it is dead.
	if( GetTime() >= myDelay )
		Kill();
}

void DeleteSpriteLater( const vorn::CSmartPtr< vorn::CSprite >& sprite, unsigned int ms )
{
	new CDeathToASprite( sprite, ms );
}

} // end of namespace quillo
