#ifndef VORN_UTILS_FILESYSTEM_USERPATH_H
#define VORN_UTILS_FILESYSTEM_USERPATH_H

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// How every entry below the two per-user folders ("<data folder>/Quillomat",
// "<documents folder>/Quillomat") is reached: what the game reads, writes,
// makes, renames or removes there.
//
// Two rules, the ones the most trusted tools hold (a version control tool
// refuses a repository of another user, a remote shell refuses key files on
// a path another user could change):
//
// - The way: every folder from "/" down to a per-user folder, that folder
//   included, belongs to the user running the game or to root, and no user
//   but those two may add, remove or rename an entry in it: not by its mode
//   (a folder writable by all only with the sticky bit, as /tmp), not by its
//   access list, not as a member of a group that may write it, be it named
//   in the group database or the user's primary group (otherwriters.h).
//   Where that cannot be told, the folder fails. A link on the way belongs
//   to one of the two as well, and the way must lead somewhere: a folder
//   the runner may not look into, links in a loop, a link to nothing or a
//   file in a folder's place fail it too (a folder still to be made does
//   not). Otherwise the game uses nothing there: a start as root with the
//   player's home (sudo keeping HOME) is refused before it reads, makes or
//   changes a thing in the player's folders (userfolders::CheckTheWay).
// - The tree: below a per-user folder, a link is followed only when it
//   belongs to the runner or to root, whom the system trusts alike (a
//   player's own "My Levels" on another drive, a link root made for the
//   player); what lies behind another user's link is neither read nor
//   written, and the log names the link once. What a followed link names is
//   walked under the same rule.
//
// Each folder is opened from the one above it, so an entry checked is the
// entry used; a save or a read walks its path once and does every step
// relative to the folder it reached. Whether a path lies in a per-user
// folder is decided by the folder its walk reaches, however it is spelt
// ("//", "./", "..", a link above the folders, relative to the working
// folder). Paths outside the per-user folders (the game's own data, a file
// the player chose) are taken as the system takes them.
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

// What each kind of caller does with a link at the end of its path, in one
// place. On the way to it, trusted links are followed alike.
enum EPurpose
{
	// Readers, the status of a file, listings: what a trusted link names.
	FOR_READING,
	// Saves of the player's files, recordings, folders made: what a trusted
	// link names (a "My Levels" on another drive, options kept elsewhere).
	FOR_SAVING,
	// The game's own entries: the log, the lock, and the clean-up of temp/
	// and of stale part files. Never through a link, not even the runner's
	// own: what it names is no file of the game's, and may hold what the
	// player put there.
	FOR_OWN_ENTRIES,
	// Putting an entry aside or removing it: the entry itself, a link as it
	// is, never what it names.
	FOR_PUTTING_ASIDE
};

// Whether a link at the end of the path is followed for the purpose.
bool FollowsLinkAtEnd( EPurpose purpose );

// Why a way to the per-user folders may not be used.
enum EFinding
{
	FINDING_NONE = 0,
	// A folder or a link of another user than the runner and root.
	FINDING_OTHER_OWNER,
	// A folder that another user may change.
	FINDING_OTHERS_MAY_CHANGE,
	// A folder of which it cannot be told who else may change it (an access
	// list that cannot be read, a user database that cannot be walked).
	FINDING_WRITERS_UNKNOWN,
	// A way the walk cannot go (errno in error).
	FINDING_UNREACHABLE
};

struct CFinding
{
	int kind = FINDING_NONE;
	// The folder or link, as the way reached it.
	std::string path;
	uid_t owner = 0;
	// The entry is a link.
	bool link = false;
	// For FINDING_OTHERS_MAY_CHANGE, one of the others ("every user", "the
	// user sync, by its access list"); for FINDING_WRITERS_UNKNOWN, why it
	// cannot be told.
	std::string who;
	// For FINDING_UNREACHABLE, the system's errno: EACCES for a folder the
	// runner may not look into, ELOOP for links in a loop, ENOENT for a link
	// that names nothing, ENOTDIR for a file in a folder's place.
	int error = 0;
};

// The user's name for the uid, or "uid <n>" when the system names none.
std::string UserName( uid_t uid );

// What the finding found, for a log line: "/home/ann belongs to ann",
// "/srv may be changed by other users (the group staff)".
std::string Cause( const CFinding& finding );

// The finding said in a line, with what to do: "Quillomat runs as root, but
// /home/ann belongs to ann: start it as ann, or with sudo -H".
std::string Describe( const CFinding& finding );

// Holds the folder at the full path to the way's rule, from "/" down, and
// every folder and link on the way to it; a part that is missing ends the
// walk well. False, with the finding, when one of them fails the rule or
// the walk cannot go on; nothing is opened below the entry that fails.
bool CheckWay( const std::string& path, CFinding& finding );

// The file at the full path, open for reading, when it and its way hold to
// the way's rule (a trusted link at its end followed): a plain file of the
// runner's or root's that no other user may write, on a way as CheckWay
// holds it. -1 otherwise, with the finding where the rule failed or the
// walk could not go on, else errno: ENOENT when it or a folder above it is
// missing, EINVAL for an entry that is no plain file (a pipe never holds
// the game up).
int OpenOnTheWay( const std::string& path, CFinding& finding );

// An entry as reached: the folder that holds it, open, and its name there.
struct CPlace
{
	CDescriptor folder;
	std::string name;
	// The path of the entry, for log lines: the one given, or where a
	// followed link led.
	std::string path;
	// Below the per-user folders: the tree's rule holds for the entry too.
	bool guarded = false;
	// What the way's rule found when the place could not be reached for it.
	CFinding refusal;
};

// The path of another entry in the same folder as the place's.
std::string PathBeside( const CPlace& place, const std::string& name );

// Another entry in the same folder, reached with it: no walk again.
CPlace PlaceBeside( const CPlace& place, const std::string& name );

// Whether the path is a per-user folder or lies below one, by the folder
// its walk reaches; below, when given, tells that it lies below one.
bool IsGuarded( const std::string& path, bool* below = nullptr );

// Reaches the folder that holds the entry at the path; with make, missing
// folders on the way are made first. A trusted link at the end is followed
// when the purpose says so: the place is then the entry it names. False,
// with errno, when a folder on the way cannot be reached: ELOOP for a link
// that is not followed, EPERM for a way that fails its rule. A path of no
// folder ("name") lies in the working folder; "" is refused (ENOENT), and a
// path that climbs with ".." below the per-user folders (EINVAL). A folder
// on the way that is missing gives ENOENT, or, for a purpose that writes,
// why it may not be made there (EACCES, EROFS).
bool Reach( const std::string& path, bool make, CPlace& place, EPurpose purpose );

// The folder itself, open for listing; with make, made when missing. -1
// with errno when it cannot be reached.
int OpenFolder( const std::string& path, bool make, EPurpose purpose );

// A folder in an open folder, open for listing, never through a link (the
// game's own clean-up walks so); -1 with errno, ELOOP or ENOTDIR for a link.
int OpenFolderIn( int folder, const std::string& name );

// Makes the folder and those above it that are missing; true when it
// stands as a folder afterwards.
bool MakeFolders( const std::string& path );

// The file at the path, open for reading (not handed to programs the game
// starts); -1 with errno: ELOOP for a link that is not followed, EISDIR for
// a folder, EINVAL for an entry that is no plain file (a pipe never holds
// the game up).
int OpenForReading( const std::string& path );
int OpenForReadingIn( const CPlace& place );

// The status of the entry at the path: of what a followed link names, or,
// for a link that is not followed, of the link itself (then notFollowed,
// when given, is set). False with errno when there is no such entry.
bool Status( const std::string& path, struct stat& status, bool* notFollowed = nullptr );

// The entry's status in its folder, the same way.
bool StatusIn( const CPlace& place, struct stat& status, bool* notFollowed = nullptr );

// The entry opened in its folder with the flags given (O_CREAT among them
// or not): a link there is never followed (ELOOP). -1 with errno.
int OpenIn( const CPlace& place, int flags, unsigned int permissions );

// Makes one folder in the place's folder; true when a folder stands there
// afterwards.
bool MakeFolderIn( const CPlace& place );

// Removes the entry (a link itself, never what it names); not a folder.
bool RemoveIn( const CPlace& place );

// Renames an entry within one folder, a link as it is, never over an entry
// that stands at the new name (EEXIST), also one that came there a moment
// ago. False with errno.
bool RenameInWithoutReplacing( const CPlace& place, const std::string& newName );
// The same for the entry of the name in an open folder.
bool RenameInWithoutReplacing( int folder, const std::string& name, const std::string& newName );

// The entries of an open folder, without "." and "..", each with its own
// status (links not followed); the descriptor is the caller's still. At
// most the number given: cut, when given, tells that there were more.
struct CListedEntry
{
	std::string name;
	struct stat status;
};
std::vector< CListedEntry > List( int folder, std::size_t most = static_cast< std::size_t >( -1 ), bool* cut = nullptr );

} // end of namespace userpath
} // end of namespace vorn

#endif
