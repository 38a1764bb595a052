#ifndef VORN_UTILS_FILESYSTEM_USERFOLDERS_H
#define VORN_UTILS_FILESYSTEM_USERFOLDERS_H

#include <ctime>
#include <string>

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

// True when a file or folder of that path exists.
bool PathExists( const std::string& path );

// True when the path names a file that can be read as bytes (not a folder).
bool IsRegularFile( const std::string& path );

// Writes the bytes beside the file (path + ".part") and renames that over
// it, so a failed write (a full disk, a crash) leaves the old file whole; a
// stale ".part" of an earlier cut-off write is replaced. ownerOnly makes the
// file readable by its owner alone, from its first byte on. False when the
// file could not be written; nothing is left behind then.
bool ReplaceFile( const std::string& path, const std::string& bytes, bool ownerOnly = false );

// Creates one folder; the parent must exist. Failures are not reported.
void MakeDirectory( const std::string& path );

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
