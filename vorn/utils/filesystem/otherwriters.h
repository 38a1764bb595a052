#ifndef VORN_UTILS_FILESYSTEM_OTHERWRITERS_H
#define VORN_UTILS_FILESYSTEM_OTHERWRITERS_H

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// Who besides the user running the game and root may change an entry: add,
// remove or rename the entries of a folder, or write a file. The way to the
// per-user folders holds only where nobody else may (userpath.h).
//
// The mode bits say it all only where the entry has no access list. An
// access list names users and groups of its own, and its mask caps what
// they and the owning group may do (the mode's group bits then show the
// mask, not the group). A group is every user the system counts in it: the
// members the group database names and every user whose primary group it is
// in the password database. A group is the runner's own only when it is the
// runner's effective group and no user but the runner and root belongs to
// it. Where the answer cannot be had (a list that cannot be read, a
// database that cannot be walked), the entry counts as one others may
// change.
namespace vorn {
namespace otherwriters {

enum EAnswer
{
	WRITERS_NONE = 0,
	WRITERS_OTHERS,
	WRITERS_UNKNOWN
};

struct CAnswer
{
	int answer = WRITERS_NONE;
	// For WRITERS_OTHERS, one of them as a log line names it ("every user",
	// "the user sync, by its access list", "the group nogroup, which _apt
	// belongs to"); for WRITERS_UNKNOWN, why the answer cannot be had.
	std::string who;
};

// An entry of an access list in the kernel's own form (the extended
// attribute "system.posix_acl_access"): a four-byte version, 2, then eight
// bytes an entry, little-endian.
enum ETag
{
	TAG_USER_OBJ = 0x01,
	TAG_USER = 0x02,
	TAG_GROUP_OBJ = 0x04,
	TAG_GROUP = 0x08,
	TAG_MASK = 0x10,
	TAG_OTHER = 0x20
};

struct CAccessEntry
{
	unsigned int tag;
	unsigned int permissions;
	unsigned int id;
};

// The entries of the list's bytes; false for bytes of no well-formed list
// (another version, a cut entry, a tag the kernel does not give, the
// owner's, the owning group's or the others' entry missing or twice).
bool ParseAccessList( const char* bytes, std::size_t size, std::vector< CAccessEntry >& entries );

// The answer for an entry of that status, with its access list or none
// (null). A folder with the sticky bit has none: there only an entry's
// owner may rename or remove it, and what another user adds is that user's.
CAnswer Judge( const struct stat& status, const std::vector< CAccessEntry >* list );

// The answer for a group that may write the entry.
CAnswer OfGroup( gid_t group );

// Whether the entry's access list can change the answer of its mode: only
// where the mode's group bits let write, for they show the mask that caps
// every entry of the list but the owner's and the others'.
bool NeedsAccessList( const struct stat& status );

// How an entry's access list was found.
enum EList
{
	// The entry has none, or its file system keeps none.
	LIST_NONE = 0,
	LIST_READ,
	LIST_UNREADABLE
};

// The access list of the entry open at the descriptor (one opened only to
// walk through, O_PATH, will do); with a name, of the entry of that name in
// the folder open at the descriptor, a link itself and not what it names.
int ReadAccessList( int descriptor, const char* name, std::vector< CAccessEntry >& entries );

// The answer for the entry open at the descriptor, with its status; an
// access list that cannot be read makes it WRITERS_UNKNOWN.
CAnswer OfEntry( int descriptor, const struct stat& status );

} // end of namespace otherwriters
} // end of namespace vorn

#endif
