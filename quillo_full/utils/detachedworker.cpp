/*
 * Turns the thread constructor's std::system_error into a false return, so callers need no
 * exception handling.
 */
#include "quillo_full/utils/detachedworker.h"

#include <system_error>
#include <thread>

namespace quillo {

bool StartDetachedWorker( int ( *worker )( void* ), void* data )
{
	try
	{
		std::thread( worker, data ).detach();
	}
	catch( const std::system_error& )
	{
		return false;
	}
	return true;
}

} // end of namespace quillo
