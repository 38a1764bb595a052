/*
 * Keeps failed saves as bits in two atomic words, one for failures waiting to be told and one for
 * those told. A report sorts its path and sets a waiting bit unless that failure was told;
 * TakeUntold moves one bit across per call. No lock joins the two words.
 */
#include "vorn/utils/filesystem/savefaults.h"

#include <atomic>
#include <cerrno>

#include "vorn/utils/filesystem/filesystemutils.h"

namespace vorn {
namespace savefaults {

namespace {

// One bit per kind of failure of each kind of file; saves may fail on
// worker threads too.
const int LAST_FAULT = SAVE_FAULT_WAY_REFUSED;
const int FAULT_BITS = LAST_FAULT + 1;
typedef unsigned long long TBits;
static_assert( MAX_FILE_KINDS * FAULT_BITS <= 64, "the bits of every kind fit in one word" );
std::atomic< TBits > ourUntold( 0 );
std::atomic< TBits > ourTold( 0 );
std::atomic< FileSorter > ourSorter( nullptr );

TBits BitOf( int fileKind, int fault )
{
	// File kind 2 with fault 4 gives bit 2 * 5 + 4 = 14.
	return TBits( 1 ) << ( fileKind * FAULT_BITS + fault );
}

void ReportFault( int fault, const std::string& path )
{
	if( !CFileSystemUtils::IsInUserFolder( path ) )
		return;
	// Loaded once, so a sorter reset to null meanwhile is not called.
	const FileSorter sorter = ourSorter.load();
	int fileKind = sorter ? sorter( path ) : 0;
	// Other kinds would give a bit TakeUntold never visits, or an invalid shift.
	if( fileKind < 0 || fileKind >= MAX_FILE_KINDS )
		fileKind = 0;
	const TBits bit = BitOf( fileKind, fault );
	if( ( ourTold.load() & bit ) == 0 )
		ourUntold.fetch_or( bit );
}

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

void SetFileSorter( FileSorter sorter )
{
	ourSorter.store( sorter );
}

void Report( int error, const std::string& path )
{
	ReportFault( KindOf( error ), path );
}

void ReportRefusedWay( const std::string& path )
{
	ReportFault( SAVE_FAULT_WAY_REFUSED, path );
}

// Lower file kinds go first, then lower faults; fileKind stays untouched when nothing is left.
int TakeUntold( int* fileKind )
{
	if( ourUntold.load() == 0 )
		return SAVE_FAULT_NONE;
	for( int file = 0; file < MAX_FILE_KINDS; ++file )
	{
		for( int kind = SAVE_FAULT_DISK_FULL; kind <= LAST_FAULT; ++kind )
		{
			const TBits bit = BitOf( file, kind );
			// Of several callers, only the one that clears the bit goes on. A report racing with
			// this may set it again; the told word then drops the repeat.
			if( ( ourUntold.fetch_and( ~bit ) & bit ) != 0 && ( ourTold.fetch_or( bit ) & bit ) == 0 )
			{
				if( fileKind )
					*fileKind = file;
				return kind;
			}
		}
	}
	return SAVE_FAULT_NONE;
}

// The sorter stays set.
void ForgetAll()
{
	ourUntold.store( 0 );
	ourTold.store( 0 );
}

} // end of namespace savefaults
} // end of namespace vorn
