#ifndef VORN_UTILS_FILESYSTEM_DAMAGEDFILES_H
#define VORN_UTILS_FILESYSTEM_DAMAGEDFILES_H

#include <sys/stat.h>

#include <string>
#include <vector>

#include "vorn/utils/filesystem/userpath.h"

// A file that the program read but could not use (cut off, garbage, too
// large, another file's document) may still hold what the player cares
// about: progress, options, solutions, drawings. Such a file is never
// written over without a copy. A file that could not be opened at all is
// no damaged one: what it holds is unknown (unopenedfiles.h).
// Its reader notes it here; the player's files are kept beside when the
// player is told of them (KeepNow), and the one save path
// (userfolders::ReplaceFile) moves any other noted file aside under a new
// name before new bytes take its place.
//
// A note names the file itself as it was read (its device and inode, size
// and last change), not its path, so the relative name a reader used and
// the full per-user path a writer uses meet, and a file written anew since
// is no longer the damaged one.
namespace vorn {
namespace damagedfiles {

// How much of a damaged file its reader could use.
enum EDamage
{
	// Nothing: the reader goes on as if there were no such file.
	DAMAGE_NOT_READ,
	// What came before a cut, or all but the values it refused.
	DAMAGE_READ_IN_PART
};

// Notes the file that failed to read; a path that names no file notes
// nothing. A file noted twice in a run counts as read in part only when
// both readers used part of it.
void NoteDamagedFile( const std::string& path, EDamage damage = DAMAGE_NOT_READ );
// The same for the file its reader opened, by the status of its descriptor:
// the file read, whatever the path names by now.
void NoteDamagedFile( const std::string& path, const struct stat& status, EDamage damage = DAMAGE_NOT_READ );

struct CNotedFile
{
	// As its reader named it.
	std::string path;
	EDamage damage;
};

// The files noted since the last call, each once, in the order noted: the
// player is told of them.
std::vector< CNotedFile > TakeUntold();

// Whether the file at the path was noted and has not been kept yet.
bool IsNoted( const std::string& path );

// Keeps the noted file at the path beside itself now, as the player is told
// of it, with one log line. A file not read is moved aside: its reader used
// nothing of it, and the next start finds no damage to tell again. A file
// read in part is copied and stays, so that a start before the game writes
// it anew reads the same part; the copy of an earlier start with the same
// bytes serves again, and alreadyKept says so (the player was told then).
// Answers the name the file is kept under; when it could not be kept now
// (logged), the name it will be moved to before it is replaced. Empty when
// the file is not noted.
std::string KeepNow( const std::string& path, bool& alreadyKept );

// Before the file at the place is replaced (the save has reached its
// folder): a noted file not kept yet is renamed beside itself
// ("<name>.damaged", else "<name>.damaged2", ...), with one log line that
// says where. False when a noted file could not be moved: it must not be
// replaced then (errno tells why). True for every other file.
bool KeepBeforeReplacingIn( const userpath::CPlace& place );

// Forgets every note.
void ForgetAll();

} // end of namespace damagedfiles
} // end of namespace vorn

#endif
