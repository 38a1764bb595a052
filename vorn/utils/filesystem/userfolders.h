#ifndef VORN_UTILS_FILESYSTEM_USERFOLDERS_H
#define VORN_UTILS_FILESYSTEM_USERFOLDERS_H

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "vorn/utils/filesystem/userfolderlock.h"
#include "vorn/utils/filesystem/userpath.h"

// The one place that asks the operating system about folders and files.
namespace vorn {
namespace userfolders {

// The two per-user folder kinds: the user's documents and application data.
enum EFolderKind
{
	FOLDER_DOCUMENTS = 5,
	FOLDER_APPDATA = 26
};

// The folder with forward slashes and without a trailing slash; empty when
// it cannot be found.
std::string GetFolder( int kind );

// Why the desktop settings that may name the documents folder
// (user-dirs.dirs) were not read; the documents folder is then the default
// one, ~/Documents.
enum ESettingsFault
{
	// Read, or not there.
	SETTINGS_READ = 0,
	// The file or its way fails the way's rule (userpath.h), or its way
	// cannot be walked: the finding says how.
	SETTINGS_REFUSED,
	// A folder, a pipe, anything but a plain file.
	SETTINGS_NO_PLAIN_FILE,
	// Larger than such a file ever is.
	SETTINGS_TOO_LARGE,
	// It could not be opened: error says why.
	SETTINGS_UNREADABLE
};

struct CSettingsNotice
{
	int fault = SETTINGS_READ;
	std::string file;
	userpath::CFinding finding;
	int error = 0;
};

// What the documents folder's settings were found to be, in the
// environment as it is; the log has said it once.
CSettingsNotice GetSettingsNotice();

// Holds both per-user folders to the way's rule (userpath.h), each from "/"
// down to the program's own folder in it; false, with the first finding,
// when either fails it. Reads, makes and changes nothing: a start asks
// before it uses the folders at all.
bool CheckTheWay( userpath::CFinding& finding );

// True when a file or folder of that path exists.
bool PathExists( const std::string& path );

// True when the path names a file that can be read as bytes (not a folder).
bool IsRegularFile( const std::string& path );

// The size in bytes of the file, without opening it; -1 when the path
// names nothing.
long long GetByteCount( const std::string& path );

// One file as it stands, whatever path leads to it: its device and inode,
// with its size and last change, so that a file written anew (or another
// file that got the inode of a removed one) is told apart.
struct CFileStamp
{
	unsigned long long device = 0;
	unsigned long long inode = 0;
	long long size = 0;
	long long changedNs = 0;
	bool operator<( const CFileStamp& other ) const
	{
		if( device != other.device )
			return device < other.device;
		if( inode != other.inode )
			return inode < other.inode;
		return size != other.size ? size < other.size : changedNs < other.changedNs;
	}
};

// False when the path names nothing.
bool GetFileStamp( const std::string& path, CFileStamp& stamp );
CFileStamp StampOf( const struct stat& status );

// What main found of the lock of the per-user folders; until it says, no
// lock is held and every save goes through.
void SetHold( const userfolderlock::CHold& hold );
const userfolderlock::CHold& GetHold();

// Whether this copy of the game saves nothing to the path: it lies in the
// per-user folders, and another copy holds them, or this start found them
// not this user's.
bool SavesNothingTo( const std::string& path );

// The one way the program saves a file. Writes the bytes beside the file
// (path + ".part"), flushes them to the disk and renames that over it, so a
// failed write (a full disk, a crash, a kill) leaves the old file whole; a
// stale ".part" of an earlier cut-off write, or a link in its place, is
// removed and the part file made new (writablefile.h). A file that failed
// to read is first kept beside under a new name (damagedfiles.h), and is
// not replaced when it cannot be. ownerOnly makes the file readable by its
// owner alone, from its first byte on. False when the file could not be
// written; nothing is left behind then, the log names the file and the
// system's reason, and a failure in a per-user folder is reported for the
// player (savefaults.h). While another copy of the game
// holds the per-user folders (userfolderlock.h), nothing is written there
// (errno EBUSY), and the log says so at the first such save alone.
bool ReplaceFile( const std::string& path, const std::string& bytes, bool ownerOnly = false );

// Removes the ".part" files that saves cut off by a crash or a kill left in
// the folder and the folders below it, at most depth levels down, and links
// of such names (never what they name); answers how many went. Only for the program's own folders, at start, before any
// save of this run.
int RemoveStaleParts( const std::string& folder, int depth );

// Creates one folder; the parent must exist. Failures are not reported.
void MakeDirectory( const std::string& path );

// Removes one file (a link itself, never what it points to); not a folder.
// False when nothing was removed.
bool RemoveFile( const std::string& path );

// The names of the entries directly in the folder that are not folders
// (files and links), in no particular order; none when it cannot be read.
std::vector< std::string > FilesIn( const std::string& folder );

// True when at least one entry matches the name, which may hold the
// wildcards '*' and '?'.
bool AnyEntryMatches( const std::string& name );

// The last-write time of the first entry that matches the name, falling back
// to the status-change and the access time when it is 0. False when nothing
// matches.
bool GetEntryTime( const std::string& name, std::time_t& time );

} // end of namespace userfolders
} // end of namespace vorn

#endif
