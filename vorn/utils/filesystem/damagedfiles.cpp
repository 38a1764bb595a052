#include "vorn/utils/filesystem/damagedfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "vorn/log.h"
#include "vorn/utils/filesystem/readablefile.h"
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

// The entry's stamp in its folder; false when there is none.
bool StampIn( const userpath::CPlace& place, userfolders::CFileStamp& stamp )
{
	struct stat status;
	if( !userpath::StatusIn( place, status ) )
		return false;
	stamp = userfolders::StampOf( status );
	return true;
}

bool ExistsIn( const userpath::CPlace& place, const std::string& name )
{
	struct stat status;
	return fstatat( place.folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW ) == 0;
}

std::string ReadBytesIn( const userpath::CPlace& place )
{
	std::string bytes;
	const userpath::CDescriptor file( userpath::OpenForReadingIn( place ) );
	struct stat status;
	if( !file.IsOpen() || fstat( file.Get(), &status ) != 0 )
		return bytes;
	bytes.resize( static_cast< size_t >( status.st_size ) );
	bytes.resize( bytes.empty() ? 0 : readablefile::ReadUpTo( file.Get(), &bytes[ 0 ], bytes.size() ) );
	return bytes;
}

// A copy of the file of its own at the kept name beside it, with the
// file's permissions and never over another entry; false with errno.
bool CopyTo( const userpath::CPlace& place, const std::string& kept, const std::string& bytes )
{
	struct stat status;
	if( !userpath::StatusIn( place, status ) )
		return false;
	const userpath::CPlace copy = userpath::PlaceBeside( place, kept );
	const int descriptor = userpath::OpenIn( copy, O_WRONLY | O_CREAT | O_EXCL, status.st_mode & 0777 );
	if( descriptor < 0 )
		return false;
	int error = writablefile::WriteAll( descriptor, bytes );
	if( close( descriptor ) != 0 && error == 0 )
		error = errno;
	if( error != 0 )
	{
		userpath::RemoveIn( copy );
		errno = error;
		return false;
	}
	return true;
}

// The names a file is kept under, in the order they are taken: number 1
// is "<name>.damaged", then "<name>.damaged2", ...
std::string KeptNameNumber( const std::string& name, int number )
{
	return name + ".damaged" + ( number > 1 ? std::to_string( number ) : std::string() );
}

// The number of the first kept name beside the file that is free.
int FreeKeptNumber( const userpath::CPlace& place )
{
	int number = 1;
	while( ExistsIn( place, KeptNameNumber( place.name, number ) ) )
		++number;
	return number;
}

// The name beside the file that holds these very bytes; empty when none.
std::string KeptCopyOf( const userpath::CPlace& place, const std::string& bytes )
{
	std::string name;
	for( int number = 1; ExistsIn( place, name = KeptNameNumber( place.name, number ) ); ++number )
	{
		const userpath::CPlace kept = userpath::PlaceBeside( place, name );
		struct stat status;
		if( userpath::StatusIn( kept, status ) && S_ISREG( status.st_mode ) &&
			status.st_size == static_cast< off_t >( bytes.size() ) && ReadBytesIn( kept ) == bytes )
			return name;
	}
	return std::string();
}

// Renames the noted file to the first free kept name and forgets the note,
// with the line that says where; false, errno set, when it could not be
// renamed. The name used, or the last one tried, is left in keptName.
bool MoveAside( const userpath::CPlace& place, std::map< userfolders::CFileStamp, CNote >::iterator note, std::string& keptName )
{
	// What came to a free name a moment ago (a copy of the player's, another
	// program) stays: the file goes to the next one.
	for( int number = FreeKeptNumber( place );; ++number )
	{
		keptName = KeptNameNumber( place.name, number );
		if( userpath::RenameInWithoutReplacing( place, keptName ) )
			break;
		if( errno != EEXIST || number == INT_MAX )
			return false;
	}
	Notes().erase( note );
	CLog::GetSingleton()->Warning() << "The file " << place.path << " could not be read, it is kept as "
		<< userpath::PathBeside( place, keptName ) << std::endl;
	return true;
}

} // end of anonymous namespace

void NoteDamagedFile( const std::string& path, EDamage damage )
{
	struct stat status;
	if( userpath::Status( path, status ) )
		NoteDamagedFile( path, status, damage );
}

void NoteDamagedFile( const std::string& path, const struct stat& status, EDamage damage )
{
	const userfolders::CFileStamp id = userfolders::StampOf( status );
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

std::string KeepNow( const std::string& path, bool& alreadyKept )
{
	alreadyKept = false;
	// The file as its reader read it, reached once; every step is done in
	// its folder.
	userpath::CPlace place;
	userfolders::CFileStamp id;
	if( !userpath::Reach( path, false, place, userpath::FOR_READING ) || !StampIn( place, id ) )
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

	if( note->second.damage == DAMAGE_NOT_READ )
	{
		std::string keptName;
		const bool moved = MoveAside( place, note, keptName );
		const std::string kept = userpath::PathBeside( place, keptName );
		if( !moved )
			CLog::GetSingleton()->Error() << "The file " << place.path << " could not be read and cannot be kept as " << kept
				<< " now, it is kept when it is written anew" << std::endl;
		return kept;
	}

	const std::string keptName = KeptNameNumber( place.name, FreeKeptNumber( place ) );
	const std::string kept = userpath::PathBeside( place, keptName );

	const std::string bytes = ReadBytesIn( place );
	const std::string earlierName = KeptCopyOf( place, bytes );
	if( !earlierName.empty() )
	{
		const std::string earlier = userpath::PathBeside( place, earlierName );
		note->second.kept = earlier;
		alreadyKept = true;
		*CLog::GetSingleton() << "The file " << place.path << " could be read only in part, as at an earlier start that kept it as "
			<< earlier << std::endl;
		return earlier;
	}
	// A copy of its own: the file itself stays for the next start to read.
	if( !CopyTo( place, keptName, bytes ) )
	{
		CLog::GetSingleton()->Error() << "The file " << place.path << " could be read only in part and cannot be copied to " << kept
			<< " (" << std::strerror( errno ) << "), it is kept when it is written anew" << std::endl;
		return kept;
	}
	note->second.kept = kept;
	CLog::GetSingleton()->Warning() << "The file " << place.path << " could be read only in part, it is kept as " << kept << std::endl;
	return kept;
}

bool KeepBeforeReplacingIn( const userpath::CPlace& place )
{
	userfolders::CFileStamp id;
	if( !StampIn( place, id ) )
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

	std::string kept;
	if( MoveAside( place, note, kept ) )
		return true;
	const int error = errno;
	CLog::GetSingleton()->Error() << "The file " << place.path << " could not be read and cannot be kept as "
		<< userpath::PathBeside( place, kept ) << ", so it is not written over" << std::endl;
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
