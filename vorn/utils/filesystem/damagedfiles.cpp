#include "vorn/utils/filesystem/damagedfiles.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

#include "vorn/log.h"
#include "vorn/utils/filesystem/userfolders.h"

namespace vorn {
namespace damagedfiles {

namespace {

// Files are saved from worker threads too (downloads). Both live to the
// program's very end, never destroyed: objects of static life (the options)
// still save through here as the program exits.
std::mutex& Lock()
{
	static std::mutex* const lock = new std::mutex;
	return *lock;
}

std::set< userfolders::CFileStamp >& Notes()
{
	static std::set< userfolders::CFileStamp >* const notes = new std::set< userfolders::CFileStamp >;
	return *notes;
}

// The paths noted since the player was last told, in the order noted.
std::vector< std::string >& Untold()
{
	static std::vector< std::string >* const untold = new std::vector< std::string >;
	return *untold;
}

} // end of anonymous namespace

void NoteDamagedFile( const std::string& path )
{
	userfolders::CFileStamp id;
	if( !userfolders::GetFileStamp( path, id ) )
		return;
	std::lock_guard< std::mutex > guard( Lock() );
	// A file read again while still damaged is told once.
	if( Notes().insert( id ).second )
		Untold().push_back( path );
}

std::vector< std::string > TakeUntold()
{
	std::lock_guard< std::mutex > guard( Lock() );
	std::vector< std::string > taken;
	taken.swap( Untold() );
	return taken;
}

bool IsNoted( const std::string& path )
{
	userfolders::CFileStamp id;
	if( !userfolders::GetFileStamp( path, id ) )
		return false;
	std::lock_guard< std::mutex > guard( Lock() );
	return Notes().count( id ) != 0;
}

std::string KeptName( const std::string& path )
{
	const std::string base = path + ".damaged";
	std::string name = base;
	for( int i = 2; userfolders::PathExists( name ); ++i )
		name = base + std::to_string( i );
	return name;
}

bool KeepBeforeReplacing( const std::string& path )
{
	userfolders::CFileStamp id;
	if( !userfolders::GetFileStamp( path, id ) )
		return true;
	std::lock_guard< std::mutex > guard( Lock() );
	if( Notes().count( id ) == 0 )
		return true;

	const std::string kept = KeptName( path );
	if( std::rename( path.c_str(), kept.c_str() ) != 0 )
	{
		const int error = errno;
		CLog::GetSingleton()->Error() << "The file " << path << " could not be read and cannot be kept as " << kept
			<< ", so it is not written over" << std::endl;
		errno = error;
		return false;
	}
	Notes().erase( id );
	CLog::GetSingleton()->Warning() << "The file " << path << " could not be read, it is kept as " << kept << std::endl;
	return true;
}

void ForgetAll()
{
	std::lock_guard< std::mutex > guard( Lock() );
	Notes().clear();
	Untold().clear();
}

} // end of namespace damagedfiles
} // end of namespace vorn
