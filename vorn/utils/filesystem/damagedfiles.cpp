#include "vorn/utils/filesystem/damagedfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "vorn/log.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/filesystem/userpath.h"
#include "vorn/utils/filesystem/writablefile.h"

namespace vorn {
namespace damagedfiles {

namespace {

struct CNote
{
	EDamage damage;
	// Where the file is kept beside, once it is.
	std::string kept;
};

struct CUntold
{
	CNotedFile file;
	userfolders::CFileStamp id;
};

// Files are saved from worker threads too (downloads). Both live to the
// program's very end, never destroyed: objects of static life (the options)
// still save through here as the program exits.
std::mutex& Lock()
{
	static std::mutex* const lock = new std::mutex;
	return *lock;
}

std::map< userfolders::CFileStamp, CNote >& Notes()
{
	static std::map< userfolders::CFileStamp, CNote >* const notes = new std::map< userfolders::CFileStamp, CNote >;
	return *notes;
}

// The files noted since the player was last told, in the order noted.
std::vector< CUntold >& Untold()
{
	static std::vector< CUntold >* const untold = new std::vector< CUntold >;
	return *untold;
}

std::string ReadBytes( const std::string& path )
{
	std::string bytes;
	const userpath::CDescriptor file( userpath::OpenForReading( path ) );
	if( !file.IsOpen() )
		return bytes;
	char chunk[ 65536 ];
	for( ssize_t n; ( n = read( file.Get(), chunk, sizeof( chunk ) ) ) != 0; )
	{
		if( n < 0 && errno == EINTR )
			continue;
		if( n < 0 )
			break;
		bytes.append( chunk, static_cast< size_t >( n ) );
	}
	return bytes;
}

// A copy of the file of its own at the kept name, with the file's
// permissions and never over another entry; false with errno.
bool CopyTo( const std::string& path, const std::string& kept, const std::string& bytes )
{
	struct stat status;
	userpath::CPlace place;
	if( !userpath::Status( path, status ) || !userpath::Reach( kept, false, place ) )
		return false;
	const int descriptor = userpath::OpenIn( place, O_WRONLY | O_CREAT | O_EXCL, status.st_mode & 0777 );
	if( descriptor < 0 )
		return false;
	int error = writablefile::WriteAll( descriptor, bytes );
	if( close( descriptor ) != 0 && error == 0 )
		error = errno;
	if( error != 0 )
	{
		userpath::RemoveIn( place );
		errno = error;
		return false;
	}
	return true;
}

// The names a file is kept under, in the order they are taken: number 1
// is "<name>.damaged", then "<name>.damaged2", ...
std::string KeptNameNumber( const std::string& path, int number )
{
	return path + ".damaged" + ( number > 1 ? std::to_string( number ) : std::string() );
}

// The name beside the file that holds these very bytes; empty when none.
std::string KeptCopyOf( const std::string& path, const std::string& bytes )
{
	std::string name;
	for( int number = 1; userfolders::PathExists( name = KeptNameNumber( path, number ) ); ++number )
	{
		if( userfolders::IsRegularFile( name ) && userfolders::GetByteCount( name ) == static_cast< long long >( bytes.size() )
			&& ReadBytes( name ) == bytes )
			return name;
	}
	return std::string();
}

// Renames the noted file to the kept name and forgets the note, with the
// line that says where; false, errno set, when it could not be renamed.
bool MoveAside( const std::string& path, const std::string& kept, std::map< userfolders::CFileStamp, CNote >::iterator note )
{
	if( !userpath::Rename( path, kept ) )
		return false;
	Notes().erase( note );
	CLog::GetSingleton()->Warning() << "The file " << path << " could not be read, it is kept as " << kept << std::endl;
	return true;
}

} // end of anonymous namespace

void NoteDamagedFile( const std::string& path, EDamage damage )
{
	userfolders::CFileStamp id;
	if( !userfolders::GetFileStamp( path, id ) )
		return;
	std::lock_guard< std::mutex > guard( Lock() );
	const auto noted = Notes().emplace( id, CNote{ damage, std::string() } );
	// A file read again while still damaged is told once.
	if( noted.second )
		Untold().push_back( CUntold{ CNotedFile{ path, damage }, id } );
	else if( damage == DAMAGE_NOT_READ )
		noted.first->second.damage = DAMAGE_NOT_READ;
}

std::vector< CNotedFile > TakeUntold()
{
	std::lock_guard< std::mutex > guard( Lock() );
	std::vector< CNotedFile > taken;
	for( const CUntold& untold : Untold() )
	{
		const auto note = Notes().find( untold.id );
		taken.push_back( CNotedFile{ untold.file.path, note != Notes().end() ? note->second.damage : untold.file.damage } );
	}
	Untold().clear();
	return taken;
}

bool IsNoted( const std::string& path )
{
	userfolders::CFileStamp id;
	if( !userfolders::GetFileStamp( path, id ) )
		return false;
	std::lock_guard< std::mutex > guard( Lock() );
	const auto note = Notes().find( id );
	return note != Notes().end() && note->second.kept.empty();
}

std::string KeptName( const std::string& path )
{
	int number = 1;
	while( userfolders::PathExists( KeptNameNumber( path, number ) ) )
		++number;
	return KeptNameNumber( path, number );
}

std::string KeepNow( const std::string& path, bool& alreadyKept )
{
	alreadyKept = false;
	userfolders::CFileStamp id;
	if( !userfolders::GetFileStamp( path, id ) )
		return std::string();
	std::lock_guard< std::mutex > guard( Lock() );
	const auto note = Notes().find( id );
	if( note == Notes().end() )
		return std::string();
	if( !note->second.kept.empty() )
	{
		alreadyKept = true;
		return note->second.kept;
	}

	const std::string kept = KeptName( path );
	if( note->second.damage == DAMAGE_NOT_READ )
	{
		if( !MoveAside( path, kept, note ) )
			CLog::GetSingleton()->Error() << "The file " << path << " could not be read and cannot be kept as " << kept
				<< " now, it is kept when it is written anew" << std::endl;
		return kept;
	}

	const std::string bytes = ReadBytes( path );
	const std::string earlier = KeptCopyOf( path, bytes );
	if( !earlier.empty() )
	{
		note->second.kept = earlier;
		alreadyKept = true;
		*CLog::GetSingleton() << "The file " << path << " could be read only in part, as at an earlier start that kept it as "
			<< earlier << std::endl;
		return earlier;
	}
	// A copy of its own: the file itself stays for the next start to read.
	if( !CopyTo( path, kept, bytes ) )
	{
		CLog::GetSingleton()->Error() << "The file " << path << " could be read only in part and cannot be copied to " << kept
			<< " (" << std::strerror( errno ) << "), it is kept when it is written anew" << std::endl;
		return kept;
	}
	note->second.kept = kept;
	CLog::GetSingleton()->Warning() << "The file " << path << " could be read only in part, it is kept as " << kept << std::endl;
	return kept;
}

bool KeepBeforeReplacing( const std::string& path )
{
	userfolders::CFileStamp id;
	if( !userfolders::GetFileStamp( path, id ) )
		return true;
	std::lock_guard< std::mutex > guard( Lock() );
	const auto note = Notes().find( id );
	if( note == Notes().end() )
		return true;
	// Its bytes lie in the copy already.
	if( !note->second.kept.empty() )
	{
		Notes().erase( note );
		return true;
	}

	const std::string kept = KeptName( path );
	if( MoveAside( path, kept, note ) )
		return true;
	const int error = errno;
	CLog::GetSingleton()->Error() << "The file " << path << " could not be read and cannot be kept as " << kept
		<< ", so it is not written over" << std::endl;
	errno = error;
	return false;
}

void ForgetAll()
{
	std::lock_guard< std::mutex > guard( Lock() );
	Notes().clear();
	Untold().clear();
}

} // end of namespace damagedfiles
} // end of namespace vorn
