#ifndef VORN_UTILS_FILESYSTEM_USERPATH_H
#define VORN_UTILS_FILESYSTEM_USERPATH_H

#include <sys/stat.h>

#include <string>
#include <vector>

// How every entry below the two per-user folders ("<data folder>/Quillomat",
// "<documents folder>/Quillomat") is reached: what the game reads, writes,
// makes, renames or removes there. A start as another user with the
// player's home (sudo keeping HOME) walks folders the player may change at
// will, and a link the player planted there, anywhere on the way, would
// take that user's reads and writes anywhere else. So each folder is opened
// from the one above it, and a link is followed only when it belongs to the
// user running the game (a player's own "My Levels" on another drive works
// for the player; the same link is not followed by a start as root). What
// lies behind a link that is not followed is neither read nor written, and
// the log names the link once.
//
// What this process makes in a folder of another user it gives to that user
// when it can (a start as root): a start as another user leaves nothing
// the player cannot use. A start that cannot give it away (another user
// that is not root) makes nothing there and says so.
//
// Paths outside the per-user folders (the game's own data, a file the
// player chose) are taken as the system takes them.
namespace vorn {
namespace userpath {

// A descriptor that closes itself.
class CDescriptor
{
public:
	CDescriptor() = default;
	explicit CDescriptor( int descriptor ) : myDescriptor( descriptor ) { }
	~CDescriptor();
	CDescriptor( CDescriptor&& other ) noexcept;
	CDescriptor& operator=( CDescriptor&& other ) noexcept;

	int Get() const { return myDescriptor; }
	bool IsOpen() const { return myDescriptor >= 0; }
	// Hands the descriptor over: the caller closes it.
	int Release();

private:
	CDescriptor( const CDescriptor& ) = delete;
	CDescriptor& operator=( const CDescriptor& ) = delete;

	int myDescriptor = -1;
};

// An entry as reached: the folder that holds it, open, and its name there.
struct CPlace
{
	CDescriptor folder;
	std::string name;
	// The path as given, for log lines.
	std::string path;
	// Below the per-user folders: the rule holds for the entry itself too.
	bool guarded = false;
};

// The path of another entry in the same folder as the place's.
std::string PathBeside( const CPlace& place, const std::string& name );

// Whether the path is a per-user folder or lies below one.
bool IsGuarded( const std::string& path );

// Reaches the folder that holds the entry at the path; with make, missing
// folders on the way are made first. False, with errno, when a folder on
// the way cannot be opened: ELOOP for a link that is not followed, EPERM
// for a folder that may not be made. A path of no folder ("name") lies in
// the working folder; "" and a path that climbs with ".." below the
// per-user folders are refused (EINVAL).
bool Reach( const std::string& path, bool make, CPlace& place );

// The folder itself, open for listing; with make, made when missing.
// -1 with errno when it cannot be reached.
int OpenFolder( const std::string& path, bool make );

// Makes the folder and those above it that are missing; true when it
// stands as a folder afterwards.
bool MakeFolders( const std::string& path );

// The file at the path, open for reading (not handed to programs the game
// starts); -1 with errno: ELOOP for a link that is not followed, EISDIR for
// a folder, EINVAL for an entry that is no plain file (a pipe never holds
// the game up).
int OpenForReading( const std::string& path );

// The status of the entry at the path: of what a followed link names, or,
// for a link that is not followed, of the link itself (then notFollowed,
// when given, is set). False with errno when there is no such entry.
bool Status( const std::string& path, struct stat& status, bool* notFollowed = nullptr );

// The entry's status in its folder, the same way.
bool StatusIn( const CPlace& place, struct stat& status, bool* notFollowed = nullptr );

// The entry opened in its folder with the flags given (O_CREAT among them
// or not): a link at the end is never followed (ELOOP). An entry made here
// is given to the folder's owner where it must be (see above), and none is
// made where it may not be (EPERM). -1 with errno.
int OpenIn( const CPlace& place, int flags, unsigned int permissions );

// Makes one folder in the place's folder, given away like a file; true when
// a folder stands there afterwards.
bool MakeFolderIn( const CPlace& place );

// Removes the entry (a link itself, never what it names); not a folder.
bool RemoveIn( const CPlace& place );

// Renames an entry within one folder; a link is renamed as it is. False
// with errno.
bool RenameIn( const CPlace& place, const std::string& newName );

// Renames the entry at one path to the other; both are reached under the
// rule. False with errno.
bool Rename( const std::string& from, const std::string& to );

// Whether this process may make entries in the folder (see above); false
// with errno EPERM, and a line in the log the first time for that folder.
bool MayMakeIn( int folder, const std::string& path );

// The entries of an open folder, without "." and "..", each with its own
// status (links not followed); the descriptor is the caller's still.
struct CListedEntry
{
	std::string name;
	struct stat status;
};
std::vector< CListedEntry > List( int folder );

} // end of namespace userpath
} // end of namespace vorn

#endif
