#ifndef VORN_UTILS_FILESYSTEM_FILESYSTEMUTILS_H
#define VORN_UTILS_FILESYSTEM_FILESYSTEMUTILS_H

#include <istream>
#include <string>
#include <vector>

namespace vorn {

// An owned byte array; the owner frees it with Clear (or the destructor).
struct CByteBuffer
{
	CByteBuffer() = default;
	~CByteBuffer() { Clear(); }

	CByteBuffer( const CByteBuffer& ) = delete;
	CByteBuffer& operator=( const CByteBuffer& ) = delete;

	// Frees the old bytes and gives n zero bytes.
	void Resize( int n );
	void Clear();

	char* data = nullptr;
	int size = 0;
};

std::string IntToString( int number );

// Where the program places its files. Everything it writes lives below one
// of the two per-user folders "/Quillomat/"; its own data are read through
// relative paths from the working folder.
namespace CFileSystemUtils {

enum { SHELL_FOLDER_DOCUMENTS = 5, SHELL_FOLDER_APPDATA = 26 };

bool PathExists( const std::string& path );
std::string NormalizeSlashes( const std::string& path );
// The path without the slashes at its end; "/" stays.
std::string WithoutTrailingSlashes( std::string path );
// The program's name, which its per-user folders carry.
std::string GetProductName();
std::string GetShellFolderPath( int kind );
// The program's own folder in the shell folder ("<folder>/Quillomat"),
// without a trailing slash; empty when the shell folder is unknown.
std::string GetUserFolder( int kind );

// Whether the path, as a text, lies below the folder (given without a
// trailing slash); never below an empty folder, nor below itself.
bool IsBelowFolder( const std::string& path, const std::string& folder );

// Whether the path lies below one of the two per-user folders, by the
// folder its walk reaches however it is spelt: a file of the player's, not
// of the installation or of a developer's tool.
bool IsInUserFolder( const std::string& path );

// True when any entry matches; wildcards count, and so do folders.
bool FileExists( const std::string& name );

std::string GetFileName( const std::string& path );
std::string GetDirectory( const std::string& path );
std::string GetExtension( const std::string& name );
std::string GetFileNameWithoutExtension( const std::string& path );

// The user's copy of a relative name when it exists, else the name itself.
// Creates nothing. Full paths and names that climb with ".." are returned as
// they are, without a look into the user folder.
std::string GetAppDataFileIfExists( const std::string& name );
std::string GetDocumentsFileIfExists( const std::string& name );

// The per-user path of a relative name, with its missing folders created.
// A name that is absolute or climbs with ".." could leave the per-user
// folder; it is refused with a log line and gives an empty path, and so
// does any name when the per-user folder is unknown (no home).
std::string GetAppDataPath( const std::string& name );
std::string GetDocumentsPath( const std::string& name );
std::string GetTempPath( const std::string& name );

// The per-user "temp/" folder holds what the game puts there for a while
// (the pictures of an upload, downloaded updates, the editor's snapshot). At
// start the files of the game's own kinds that an earlier run left there
// go, told by their names (ownNames, with the shell's wildcards), but for
// those named in keep (full paths); anything else the folder holds stays.
// Only plain files in the folder itself go: a "temp" that is a link is left
// alone, so whatever the player keeps where it points is never touched.
// Answers how many went; a line in the log says so.
int ClearTempFolder( const std::vector< std::string >& keep, const std::vector< std::string >& ownNames );

void CreateDirectoryRecursive( std::string path );

// base, base1, base2, ... whichever first has no file base.extension.
std::string MakeUniqueFileName( const std::string& base, const std::string& extension );

// YYMMDDhhmm of the file's last write in local time; empty when not found.
std::string GetFileTimeStamp( const std::string& name );

std::streamoff GetStreamSize( std::istream& stream );
int GetFileSize( const std::string& name );
void ReadFile( const std::string& name, CByteBuffer& buffer );
// ReadFile for files that are read whole but come from outside: a file
// larger than maxBytes is refused, like one that cannot be opened, with a
// log line and false, before anything is allocated for it.
bool ReadFileOfAtMost( const std::string& name, int maxBytes, CByteBuffer& buffer );

// A text of exactly length characters from ' ' to '}'; empty for no bytes.
// Every writer and reader of the game's checksummed files shares it.
std::string ChecksumBuffer( const CByteBuffer& buffer, int length );
std::string ChecksumString( const std::string& text, int length );
std::string ChecksumFile( const std::string& name, int length );

// Whether a name stays inside the folder it is appended to: relative, and
// without a ".." segment.
bool IsContainedName( const std::string& name );

// The per-user path of a relative name, whether or not anything is there:
// it makes nothing and looks at nothing, so that a reader of the player's
// file reaches it once, with its open, and tells a missing file from one
// that could not be opened. Empty as GetAppDataPath's path would be.
std::string GetAppDataFile( const std::string& name );

} // end of namespace CFileSystemUtils

} // end of namespace vorn

#endif
