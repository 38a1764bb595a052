#include "vorn/utils/filesystem/userfolders.h"

#include <dirent.h>
#include <glob.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "vorn/log.h"
#include "vorn/utils/filesystem/damagedfiles.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/savefaults.h"
#include "vorn/utils/filesystem/userfolderlock.h"
#include "vorn/utils/filesystem/writablefile.h"

namespace vorn {
namespace userfolders {

namespace {

std::string FromEnvironment( const char* variable )
{
	const char* value = std::getenv( variable );
	return value ? std::string( value ) : std::string();
}

std::string WithoutTrailingSlashes( std::string path )
{
	while( path.size() > 1 && path.back() == '/' )
		path.erase( path.size() - 1 );
	return path;
}

bool HasWildcards( const std::string& name )
{
	return name.find_first_of( "*?" ) != std::string::npos;
}

// The first path that matches a wildcard name; only '*' and '?' are
// wildcards, so other glob characters are escaped.
bool FirstMatch( const std::string& name, std::string& match )
{
	std::string pattern;
	for( char c : name )
	{
		if( c == '[' || c == ']' || c == '\\' )
			pattern += '\\';
		pattern += c;
	}

	glob_t found;
	const int result = glob( pattern.c_str(), GLOB_NOSORT, nullptr, &found );
	const bool any = ( result == 0 && found.gl_pathc > 0 );
	if( any )
		match = found.gl_pathv[ 0 ];
	globfree( &found );
	return any;
}

bool IsAbsolute( const std::string& path )
{
	return !path.empty() && path[ 0 ] == '/';
}

// The user's home folder: HOME, or, for a program started without it (a
// service, a job), the home the password database gives the user.
std::string HomeFolder()
{
	const std::string home = FromEnvironment( "HOME" );
	if( IsAbsolute( home ) )
		return WithoutTrailingSlashes( home );

	std::vector< char > buffer( 16384 );
	struct passwd entry;
	struct passwd* found = nullptr;
	if( getpwuid_r( getuid(), &entry, buffer.data(), buffer.size(), &found ) != 0 || found == nullptr || found->pw_dir == nullptr )
		return std::string();
	const std::string database = found->pw_dir;
	return IsAbsolute( database ) ? WithoutTrailingSlashes( database ) : std::string();
}

// The documents folder named in the user's desktop settings
// ($XDG_CONFIG_HOME/user-dirs.dirs, by default ~/.config/user-dirs.dirs),
// where desktop programs keep it, localised: a line
// XDG_DOCUMENTS_DIR="$HOME/Dokumente" or with an absolute path. Empty when
// the file names none; the last such line counts, as in a shell.
std::string DocumentsFromUserDirs( const std::string& home )
{
	std::string config = FromEnvironment( "XDG_CONFIG_HOME" );
	if( !IsAbsolute( config ) )
		config = home + "/.config";
	const std::string file = config + "/user-dirs.dirs";
	if( !IsRegularFile( file ) )
		return std::string();
	std::ifstream settings( file.c_str() );
	const std::string key = "XDG_DOCUMENTS_DIR=";
	std::string folder;
	std::string line;
	while( std::getline( settings, line ) )
	{
		const std::string::size_type start = line.find_first_not_of( " \t" );
		if( start == std::string::npos || line.compare( start, key.size(), key ) != 0 )
			continue;
		std::string value = line.substr( start + key.size() );
		value.erase( value.find_last_not_of( " \t\r" ) + 1 );
		if( value.size() < 2 || value.front() != '"' || value.back() != '"' )
			continue;
		// Inside the quotes a backslash takes the next character as it is.
		std::string path;
		for( std::string::size_type i = 1; i + 1 < value.size(); ++i )
		{
			if( value[ i ] == '\\' && i + 2 < value.size() )
				++i;
			path += value[ i ];
		}
		const std::string homeVariable = "$HOME";
		if( path.compare( 0, homeVariable.size(), homeVariable ) == 0 &&
			( path.size() == homeVariable.size() || path[ homeVariable.size() ] == '/' ) )
			folder = home + path.substr( homeVariable.size() );
		else if( IsAbsolute( path ) )
			folder = path;
	}
	return folder;
}

} // end of anonymous namespace

std::string GetFolder( int kind )
{
	const char* variable = ( kind == FOLDER_DOCUMENTS ) ? "XDG_DOCUMENTS_DIR" : "XDG_DATA_HOME";
	const char* fallback = ( kind == FOLDER_DOCUMENTS ) ? "/Documents" : "/.local/share";
	if( kind != FOLDER_DOCUMENTS && kind != FOLDER_APPDATA )
		return std::string();

	// Relative values are invalid for these variables and are ignored.
	std::string folder = FromEnvironment( variable );
	if( !IsAbsolute( folder ) )
	{
		const std::string home = HomeFolder();
		if( home.empty() )
			return std::string();
		folder = ( kind == FOLDER_DOCUMENTS ) ? DocumentsFromUserDirs( home ) : std::string();
		if( folder.empty() )
			folder = home + fallback;
	}

	folder = WithoutTrailingSlashes( folder );
	if( folder == "/" )
		return std::string();
	return folder;
}

bool PathExists( const std::string& path )
{
	struct stat status;
	return !path.empty() && stat( path.c_str(), &status ) == 0;
}

bool IsRegularFile( const std::string& path )
{
	struct stat status;
	return !path.empty() && stat( path.c_str(), &status ) == 0 && S_ISREG( status.st_mode );
}

void MakeDirectory( const std::string& path )
{
	mkdir( path.c_str(), 0755 );
}

bool RemoveFile( const std::string& path )
{
	struct stat status;
	if( path.empty() || lstat( path.c_str(), &status ) != 0 || S_ISDIR( status.st_mode ) )
		return false;
	return unlink( path.c_str() ) == 0;
}

std::vector< std::string > FilesIn( const std::string& folder )
{
	std::vector< std::string > names;
	DIR* listing = opendir( folder.c_str() );
	if( !listing )
		return names;
	while( const dirent* entry = readdir( listing ) )
	{
		const std::string name = entry->d_name;
		struct stat status;
		if( name == "." || name == ".." || lstat( ( folder + "/" + name ).c_str(), &status ) != 0 || S_ISDIR( status.st_mode ) )
			continue;
		names.push_back( name );
	}
	closedir( listing );
	return names;
}

bool AnyEntryMatches( const std::string& name )
{
	if( name.empty() )
		return false;
	if( !HasWildcards( name ) )
		return PathExists( name );

	std::string match;
	return FirstMatch( name, match );
}

bool GetEntryTime( const std::string& name, std::time_t& time )
{
	std::string path = name;
	if( name.empty() || ( HasWildcards( name ) && !FirstMatch( name, path ) ) )
		return false;

	struct stat status;
	if( stat( path.c_str(), &status ) != 0 )
		return false;

	time = status.st_mtime;
	if( time == 0 )
		time = status.st_ctime;
	if( time == 0 )
		time = status.st_atime;
	return true;
}

long long GetByteCount( const std::string& path )
{
	struct stat status;
	if( path.empty() || stat( path.c_str(), &status ) != 0 )
		return -1;
	return static_cast< long long >( status.st_size );
}

bool GetFileStamp( const std::string& path, CFileStamp& stamp )
{
	struct stat status;
	if( path.empty() || stat( path.c_str(), &status ) != 0 )
		return false;
	stamp.device = static_cast< unsigned long long >( status.st_dev );
	stamp.inode = static_cast< unsigned long long >( status.st_ino );
	stamp.size = static_cast< long long >( status.st_size );
	stamp.changedNs = static_cast< long long >( status.st_mtim.tv_sec ) * 1000000000LL + status.st_mtim.tv_nsec;
	return true;
}

namespace {

// The bytes into the part file, on the disk before it is renamed; errno of
// the first failure, 0 when all went well. The part file is always made
// new: a stale one, or a link planted in its place, takes none of them.
int WritePart( const std::string& part, const std::string& bytes, bool ownerOnly )
{
	const int descriptor = writablefile::Open( part, writablefile::OPEN_NEW, ownerOnly ? 0600 : 0666 );
	if( descriptor < 0 )
		return errno;
	int error = writablefile::WriteAll( descriptor, bytes );
	if( fsync( descriptor ) != 0 && error == 0 )
		error = errno;
	if( close( descriptor ) != 0 && error == 0 )
		error = errno;
	return error;
}

bool EndsWith( const std::string& text, const std::string& end )
{
	return text.size() >= end.size() && text.compare( text.size() - end.size(), end.size(), end ) == 0;
}

// Whatever called the save, the log says which file failed and why; errno
// is the failure's again afterwards. Only a file of the player's makes it an
// error: a developer's dump into a missing folder of the working folder
// fails by design.
void FailedSave( const std::string& path, int error )
{
	CLog* log = CLog::GetSingleton();
	if( CFileSystemUtils::IsInUserFolder( path ) )
		log->Error();
	*log << "Could not save " << path << ": " << std::strerror( error ) << std::endl;
	savefaults::Report( error, path );
	errno = error;
}

userfolderlock::CHold& Hold()
{
	static userfolderlock::CHold* hold = new userfolderlock::CHold;
	return *hold;
}

std::atomic< bool > ourRefusalTold( false );

} // end of anonymous namespace

void SetHold( const userfolderlock::CHold& hold )
{
	Hold() = hold;
	ourRefusalTold = false;
	if( !hold.putAside.empty() )
		CLog::GetSingleton()->Warning() << "The lock file " << hold.path << " could not be used (a start as another user "
			"or a folder may leave such): it is kept as " << hold.putAside << " and a new one is used" << std::endl;
	if( hold.holderUnknown )
		CLog::GetSingleton()->Warning() << "The lock file " << hold.path << " cannot be opened by this user, and whether a copy "
			"of the game started as another user holds it cannot be seen from here: it is left as it is" << std::endl;
}

const userfolderlock::CHold& GetHold()
{
	return Hold();
}

bool IsLeftToAnotherCopy( const std::string& path )
{
	return Hold().hold == userfolderlock::HOLD_OTHER_COPY && CFileSystemUtils::IsInUserFolder( path );
}

bool ReplaceFile( const std::string& path, const std::string& bytes, bool ownerOnly )
{
	// The copy that runs first keeps the player's files; what this one
	// would save is older than what that one saves. Each of its saves is
	// refused alike: one line says so.
	if( IsLeftToAnotherCopy( path ) )
	{
		if( !ourRefusalTold.exchange( true ) )
			CLog::GetSingleton()->Warning() << "Not saved " << path << ": another copy of the game runs for this player, "
				"and this copy saves nothing of the player's" << std::endl;
		errno = EBUSY;
		return false;
	}
	if( !damagedfiles::KeepBeforeReplacing( path ) )
	{
		FailedSave( path, errno );
		return false;
	}
	const std::string part = path + ".part";
	int error = WritePart( part, bytes, ownerOnly );
	if( error == 0 && std::rename( part.c_str(), path.c_str() ) != 0 )
		error = errno;
	if( error != 0 )
	{
		std::remove( part.c_str() );
		FailedSave( path, error );
		return false;
	}
	return true;
}

int RemoveStaleParts( const std::string& folder, int depth )
{
	DIR* listing = opendir( folder.c_str() );
	if( listing == nullptr )
		return 0;
	std::vector< std::string > parts;
	std::vector< std::string > folders;
	while( const dirent* entry = readdir( listing ) )
	{
		const std::string name = entry->d_name;
		if( name == "." || name == ".." )
			continue;
		const std::string path = folder + "/" + name;
		// Links are not followed: only what lies in the folder itself. A
		// link in a part file's place goes, what it names stays.
		struct stat status;
		if( lstat( path.c_str(), &status ) != 0 )
			continue;
		if( S_ISDIR( status.st_mode ) )
			folders.push_back( path );
		else if( ( S_ISREG( status.st_mode ) || S_ISLNK( status.st_mode ) ) && EndsWith( name, ".part" ) )
			parts.push_back( path );
	}
	closedir( listing );

	int removed = 0;
	for( const std::string& part : parts )
		removed += std::remove( part.c_str() ) == 0;
	if( depth > 0 )
	{
		for( const std::string& below : folders )
			removed += RemoveStaleParts( below, depth - 1 );
	}
	return removed;
}

} // end of namespace userfolders
} // end of namespace vorn
