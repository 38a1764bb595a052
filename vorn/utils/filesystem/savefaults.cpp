#include "vorn/utils/filesystem/savefaults.h"

#include <atomic>
#include <cerrno>

#include "vorn/utils/filesystem/filesystemutils.h"

namespace vorn {
namespace savefaults {

namespace {

// One bit per kind; saves may fail on worker threads too.
std::atomic< unsigned int > ourUntold( 0 );
std::atomic< unsigned int > ourTold( 0 );

} // end of anonymous namespace

int KindOf( int error )
{
	switch( error )
	{
	case ENOSPC:
	case EDQUOT:
	case EFBIG:
		return SAVE_FAULT_DISK_FULL;
	case EACCES:
	case EPERM:
	case EROFS:
		return SAVE_FAULT_NOT_ALLOWED;
	default:
		return SAVE_FAULT_OTHER;
	}
}

void Report( int error, const std::string& path )
{
	if( !CFileSystemUtils::IsInUserFolder( path ) )
		return;
	const unsigned int bit = 1u << KindOf( error );
	if( ( ourTold.load() & bit ) == 0 )
		ourUntold.fetch_or( bit );
}

int TakeUntold()
{
	if( ourUntold.load() == 0 )
		return SAVE_FAULT_NONE;
	for( int kind = SAVE_FAULT_DISK_FULL; kind <= SAVE_FAULT_OTHER; ++kind )
	{
		const unsigned int bit = 1u << kind;
		if( ( ourUntold.fetch_and( ~bit ) & bit ) != 0 && ( ourTold.fetch_or( bit ) & bit ) == 0 )
			return kind;
	}
	return SAVE_FAULT_NONE;
}

void ForgetAll()
{
	ourUntold.store( 0 );
	ourTold.store( 0 );
}

} // end of namespace savefaults
} // end of namespace vorn
