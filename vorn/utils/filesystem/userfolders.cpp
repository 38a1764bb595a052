#include "vorn/utils/filesystem/userfolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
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
#include <mutex>
#include <sstream>
#include <vector>

#include "vorn/log.h"
#include "vorn/utils/filesystem/damagedfiles.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/savefaults.h"
#include "vorn/utils/filesystem/userfolderlock.h"
#include "vorn/utils/filesystem/userpath.h"
#include "vorn/utils/filesystem/writablefile.h"

namespace vorn {
namespace userfolders {

namespace {

std::string FromEnvironment( const char* variable )
{
	const char* value = std::getenv( variable );
	return value ? std::string( value ) : std::string();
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
// service, a job), the home the password database gives the user the game
// runs as: its effective user, whom the way's rule and the record of the
// folders go by too.
std::string HomeFolder()
{
	const std::string home = FromEnvironment( "HOME" );
	if( IsAbsolute( home ) )
		return CFileSystemUtils::WithoutTrailingSlashes( home );

	std::vector< char > buffer( 16384 );
	struct passwd entry;
	struct passwd* found = nullptr;
	if( getpwuid_r( geteuid(), &entry, buffer.data(), buffer.size(), &found ) != 0 || found == nullptr || found->pw_dir == nullptr )
		return std::string();
	const std::string database = found->pw_dir;
	return IsAbsolute( database ) ? CFileSystemUtils::WithoutTrailingSlashes( database ) : std::string();
}

// The desktop settings are a few lines; a larger file is no such file.
const long long MAX_USER_DIRS_BYTES = 65536;

// The settings not read, as a log line says it.
std::string NotReadLine( const CSettingsNotice& notice )
{
	std::string why;
	switch( notice.fault )
	{
	case SETTINGS_REFUSED:
		why = userpath::Cause( notice.finding );
		break;
	case SETTINGS_NO_PLAIN_FILE:
		why = notice.file + " is no plain file";
		break;
	case SETTINGS_TOO_LARGE:
		why = notice.file + " is larger than the " + std::to_string( MAX_USER_DIRS_BYTES ) + " bytes such a file holds";
		break;
	default:
		why = notice.file + " cannot be read (" + std::strerror( notice.error ) + ")";
		break;
	}
	return "Not reading " + notice.file + ": " + why + "; the documents folder is the default one";
}

// The documents folder named in the user's desktop settings
// ($XDG_CONFIG_HOME/user-dirs.dirs, by default ~/.config/user-dirs.dirs),
// where desktop programs keep it, localised: a line
// XDG_DOCUMENTS_DIR="$HOME/Dokumente" or with an absolute path. Empty when
// the file names none; the last such line counts, as in a shell. The file
// tells the way into the per-user folders, so it is read only when it and
// its way hold to the same rule (userpath::OpenOnTheWay); notice says why
// a file that is there was not read.
std::string DocumentsFromUserDirs( const std::string& home, CSettingsNotice& notice )
{
	std::string config = FromEnvironment( "XDG_CONFIG_HOME" );
	if( !IsAbsolute( config ) )
		config = home + "/.config";
	notice = CSettingsNotice();
	notice.file = CFileSystemUtils::WithoutTrailingSlashes( config ) + "/user-dirs.dirs";
	const userpath::CDescriptor opened( userpath::OpenOnTheWay( notice.file, notice.finding ) );
	notice.error = errno;
	struct stat status;
	if( !opened.IsOpen() || fstat( opened.Get(), &status ) != 0 )
	{
		// Settings that are not there name no folder that could be missed.
		notice.fault = notice.finding.kind != userpath::FINDING_NONE ? SETTINGS_REFUSED : notice.error == ENOENT ? SETTINGS_READ :
			notice.error == EINVAL ? SETTINGS_NO_PLAIN_FILE : SETTINGS_UNREADABLE;
		return std::string();
	}
	if( status.st_size > MAX_USER_DIRS_BYTES )
	{
		notice.fault = SETTINGS_TOO_LARGE;
		return std::string();
	}
	notice = CSettingsNotice();
	std::string bytes( static_cast< size_t >( status.st_size ), '\0' );
	bytes.resize( bytes.empty() ? 0 : readablefile::ReadUpTo( opened.Get(), &bytes[ 0 ], bytes.size() ) );

	std::istringstream settings( bytes );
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

// One of the two folders as the environment names it.
std::string FindFolder( int kind, CSettingsNotice& notice )
{
	const char* variable = ( kind == FOLDER_DOCUMENTS ) ? "XDG_DOCUMENTS_DIR" : "XDG_DATA_HOME";
	const char* fallback = ( kind == FOLDER_DOCUMENTS ) ? "/Documents" : "/.local/share";

	// Relative values are invalid for these variables and are ignored.
	std::string folder = FromEnvironment( variable );
	if( !IsAbsolute( folder ) )
	{
		const std::string home = HomeFolder();
		if( home.empty() )
			return std::string();
		folder = ( kind == FOLDER_DOCUMENTS ) ? DocumentsFromUserDirs( home, notice ) : std::string();
		if( folder.empty() )
			folder = home + fallback;
	}

	folder = CFileSystemUtils::WithoutTrailingSlashes( folder );
	if( folder == "/" )
		return std::string();
	return folder;
}

// The folders as found for the environment they were found in: every path
// the game asks about is checked against them, and the desktop settings
// are read once, not at every question. A test or a tool that changes the
// environment finds them anew.
struct CFound
{
	std::string environment;
	bool known = false;
	std::string documents;
	std::string data;
	CSettingsNotice settings;
};

std::string EnvironmentKey()
{
	std::string key = std::to_string( geteuid() );
	for( const char* variable : { "HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME" } )
	{
		const char* value = std::getenv( variable );
		key += value ? std::string( "\n=" ) + value : std::string( "\n" );
	}
	return key;
}

// The folder of the kind as found for the environment; notice, when given,
// receives what the documents folder's settings found.
std::string FolderFound( int kind, CSettingsNotice* notice )
{
	if( kind != FOLDER_DOCUMENTS && kind != FOLDER_APPDATA )
		return std::string();
	// Saves run on worker threads too; the record never goes, as the
	// program's last saves come after the static objects have gone.
	static std::mutex* const lock = new std::mutex;
	static CFound* const found = new CFound;
	const std::string environment = EnvironmentKey();
	std::string told;
	std::string folder;
	{
		std::lock_guard< std::mutex > guard( *lock );
		if( !found->known || found->environment != environment )
		{
			found->environment = environment;
			found->settings = CSettingsNotice();
			found->documents = FindFolder( FOLDER_DOCUMENTS, found->settings );
			CSettingsNotice none;
			found->data = FindFolder( FOLDER_APPDATA, none );
			found->known = true;
			if( found->settings.fault != SETTINGS_READ )
				told = NotReadLine( found->settings );
		}
		folder = kind == FOLDER_DOCUMENTS ? found->documents : found->data;
		if( notice )
			*notice = found->settings;
	}
	// Said outside the lock: the log asks for its own folder.
	if( !told.empty() )
		CLog::GetSingleton()->Warning() << told << std::endl;
	return folder;
}

} // end of anonymous namespace

std::string GetFolder( int kind )
{
	return FolderFound( kind, nullptr );
}

CSettingsNotice GetSettingsNotice()
{
	CSettingsNotice notice;
	FolderFound( FOLDER_DOCUMENTS, &notice );
	return notice;
}

bool CheckTheWay( userpath::CFinding& finding )
{
	for( int kind : { FOLDER_APPDATA, FOLDER_DOCUMENTS } )
	{
		const std::string folder = CFileSystemUtils::GetUserFolder( kind );
		if( !folder.empty() && !userpath::CheckWay( folder, finding ) )
			return false;
	}
	finding = userpath::CFinding();
	return true;
}

bool PathExists( const std::string& path )
{
	struct stat status;
	return !path.empty() && userpath::Status( path, status );
}

bool IsRegularFile( const std::string& path )
{
	// Another user's link reads as a file that cannot be opened: its reader
	// fails on it and says so, as for any file it may not read.
	struct stat status;
	bool notFollowed = false;
	return !path.empty() && userpath::Status( path, status, &notFollowed ) && ( S_ISREG( status.st_mode ) || notFollowed );
}

void MakeDirectory( const std::string& path )
{
	userpath::CPlace place;
	if( userpath::Reach( path, false, place, userpath::FOR_SAVING ) )
		userpath::MakeFolderIn( place );
}

bool RemoveFile( const std::string& path )
{
	userpath::CPlace place;
	return !path.empty() && userpath::Reach( path, false, place, userpath::FOR_PUTTING_ASIDE ) && userpath::RemoveIn( place );
}

std::vector< std::string > FilesIn( const std::string& folder )
{
	std::vector< std::string > names;
	const userpath::CDescriptor listing( userpath::OpenFolder( folder, false, userpath::FOR_READING ) );
	if( !listing.IsOpen() )
		return names;
	for( const userpath::CListedEntry& entry : userpath::List( listing.Get() ) )
	{
		if( !S_ISDIR( entry.status.st_mode ) )
			names.push_back( entry.name );
	}
	return names;
}

namespace {

// The first entry whose path matches a wildcard name. Below the per-user
// folders only the last name may hold wildcards, matched against the
// entries of its folder as reached there.
bool FirstGuardedMatch( const std::string& name, std::string& match )
{
	userpath::CPlace place;
	if( !userpath::Reach( name, false, place, userpath::FOR_PUTTING_ASIDE ) )
		return false;
	for( const userpath::CListedEntry& entry : userpath::List( place.folder.Get() ) )
	{
		if( fnmatch( place.name.c_str(), entry.name.c_str(), FNM_NOESCAPE | FNM_PERIOD ) == 0 )
		{
			match = userpath::PathBeside( place, entry.name );
			return true;
		}
	}
	return false;
}

bool FirstAnyMatch( const std::string& name, std::string& match )
{
	return userpath::IsGuarded( name ) ? FirstGuardedMatch( name, match ) : FirstMatch( name, match );
}

} // end of anonymous namespace

bool AnyEntryMatches( const std::string& name )
{
	if( name.empty() )
		return false;
	if( !HasWildcards( name ) )
		return PathExists( name );

	std::string match;
	return FirstAnyMatch( name, match );
}

bool GetEntryTime( const std::string& name, std::time_t& time )
{
	std::string path = name;
	if( name.empty() || ( HasWildcards( name ) && !FirstAnyMatch( name, path ) ) )
		return false;

	struct stat status;
	if( !userpath::Status( path, status ) )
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
	if( path.empty() || !userpath::Status( path, status ) )
		return -1;
	return static_cast< long long >( status.st_size );
}

CFileStamp StampOf( const struct stat& status )
{
	CFileStamp stamp;
	stamp.device = static_cast< unsigned long long >( status.st_dev );
	stamp.inode = static_cast< unsigned long long >( status.st_ino );
	stamp.size = static_cast< long long >( status.st_size );
	stamp.changedNs = static_cast< long long >( status.st_mtim.tv_sec ) * 1000000000LL + status.st_mtim.tv_nsec;
	return stamp;
}

bool GetFileStamp( const std::string& path, CFileStamp& stamp )
{
	struct stat status;
	if( path.empty() || !userpath::Status( path, status ) )
		return false;
	stamp = StampOf( status );
	return true;
}

namespace {

// The bytes into the part file, on the disk before it is renamed; errno of
// the first failure, 0 when all went well. The part file is always made
// new: a stale one, or a link planted in its place, takes none of them; an
// entry there that cannot be removed (a folder) is put aside, and the log
// names it.
int WritePart( const userpath::CPlace& part, const std::string& bytes, bool ownerOnly )
{
	std::string putAside;
	const int descriptor = writablefile::OpenOrRenewIn( part, writablefile::OPEN_NEW, putAside, ownerOnly ? 0600 : 0666 );
	if( !putAside.empty() )
		CLog::GetSingleton()->Warning() << "The entry " << part.path << " was no file a save could use (a folder?): it is kept as "
			<< putAside << std::endl;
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

// Whatever called the save, the log says which file failed and why, and
// the player hears the same: a way the rule refused as such; errno is the
// failure's again afterwards. Only a file of the player's makes it an
// error: a developer's dump into a missing folder of the working folder
// fails by design.
void FailedSave( const std::string& path, int error, const userpath::CFinding& refusal = userpath::CFinding() )
{
	CLog* log = CLog::GetSingleton();
	if( CFileSystemUtils::IsInUserFolder( path ) )
		log->Error();
	const bool refused = refusal.kind != userpath::FINDING_NONE;
	*log << "Could not save " << path << ": " << ( refused ? userpath::Cause( refusal ) : std::strerror( error ) ) << std::endl;
	if( refused )
		savefaults::ReportRefusedWay( path );
	else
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
}

const userfolderlock::CHold& GetHold()
{
	return Hold();
}

bool SavesNothingTo( const std::string& path )
{
	// A copy beside another that holds the folders, or one whose folders are
	// another user's, saves nothing there at all. Whatever the path's
	// spelling, the folder its walk reaches tells whether it lies there.
	return ( Hold().hold == userfolderlock::HOLD_OTHER_COPY || Hold().hold == userfolderlock::HOLD_REFUSED ) &&
		CFileSystemUtils::IsInUserFolder( path );
}

bool ReplaceFile( const std::string& path, const std::string& bytes, bool ownerOnly )
{
	// The copy that runs first keeps the player's files; what this one
	// would save is older than what that one saves. Each of its saves is
	// refused alike: one line says so.
	if( SavesNothingTo( path ) )
	{
		if( !ourRefusalTold.exchange( true ) )
		{
			CLog::GetSingleton()->Warning() << "Not saved " << path << ": " << ( Hold().hold == userfolderlock::HOLD_REFUSED ?
				"the per-user folders are not this user's" : "another copy of the game runs for this player" ) << ", and this copy saves nothing of the player's" << std::endl;
		}
		errno = EBUSY;
		return false;
	}
	// The folder is reached once: every step below is done in it, so a
	// folder swapped for a link meanwhile takes none of them elsewhere.
	userpath::CPlace part;
	if( !userpath::Reach( path, false, part, userpath::FOR_SAVING ) || !damagedfiles::KeepBeforeReplacingIn( part ) )
	{
		FailedSave( path, errno, part.refusal );
		return false;
	}
	const std::string name = part.name;
	part.name += ".part";
	part.path = userpath::PathBeside( part, part.name );
	int error = WritePart( part, bytes, ownerOnly );
	if( error == 0 && renameat( part.folder.Get(), part.name.c_str(), part.folder.Get(), name.c_str() ) != 0 )
		error = errno;
	if( error != 0 )
	{
		userpath::RemoveIn( part );
		FailedSave( path, error );
		return false;
	}
	return true;
}

namespace {

int RemovePartsIn( int folder, int depth )
{
	std::vector< std::string > below;
	int removed = 0;
	for( const userpath::CListedEntry& entry : userpath::List( folder ) )
	{
		// Links are not followed: only what lies in the folder itself. A
		// link in a part file's place goes, what it names stays.
		if( S_ISDIR( entry.status.st_mode ) )
			below.push_back( entry.name );
		else if( ( S_ISREG( entry.status.st_mode ) || S_ISLNK( entry.status.st_mode ) ) && EndsWith( entry.name, ".part" ) )
			removed += unlinkat( folder, entry.name.c_str(), 0 ) == 0;
	}
	if( depth > 0 )
	{
		for( const std::string& name : below )
		{
			const userpath::CDescriptor inside( userpath::OpenFolderIn( folder, name ) );
			if( inside.IsOpen() )
				removed += RemovePartsIn( inside.Get(), depth - 1 );
		}
	}
	return removed;
}

} // end of anonymous namespace

int RemoveStaleParts( const std::string& folder, int depth )
{
	const userpath::CDescriptor listing( userpath::OpenFolder( folder, false, userpath::FOR_READING ) );
	return listing.IsOpen() ? RemovePartsIn( listing.Get(), depth ) : 0;
}

} // end of namespace userfolders
} // end of namespace vorn
