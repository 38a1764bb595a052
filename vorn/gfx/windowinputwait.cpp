#include "vorn/gfx/windowinputwait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <ctime>

namespace vorn {

void WaitForWindowInput(unsigned int microseconds)
{
	SDL_SysWMinfo info;
	SDL_VERSION( &info.version );
	if( SDL_GetWMInfo( &info ) > 0 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr )
	{
		pollfd connection = { ConnectionNumber( info.info.x11.display ), POLLIN, 0 };
		const timespec timeout = { static_cast< time_t >( microseconds / 1000000 ), static_cast< long >( microseconds % 1000000 ) * 1000 };
		ppoll( &connection, 1, &timeout, nullptr );
	}
	else
	{
		// No connection to sleep on (no window, another video driver): look
		// again every millisecond.
		SDL_Delay( 1 );
	}
}

} // end of namespace vorn
