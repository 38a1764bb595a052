#ifndef VORN_UTILS_FILESYSTEM_UNOPENEDFILES_H
#define VORN_UTILS_FILESYSTEM_UNOPENEDFILES_H

#include <string>
#include <vector>

// A file that is there but could not be opened or read through (not
// allowed, too many files open, a fault of the disk, a folder on its way
// swapped for a moment) is no damaged file (damagedfiles.h): what it holds
// is unknown and most likely whole. Its reader goes on without it, and a
// save of what the reader holds instead (the defaults, a fresh start)
// would put that in place of the player's file. So until a later read of
// the file gets through, no save replaces it in this run; the player is
// told once, and the next start reads it again.
//
// A note names the file by its path as the reader named it: the file could
// not be reached, so there is nothing else to name it by. The game's
// readers and savers of a player's file name it by the same full path.
namespace vorn {
namespace unopenedfiles {

// The file at the path could not be opened or read, for that errno.
void Note( const std::string& path, int error );

// The file at the path was opened since: saves may replace it again.
void NoteOpened( const std::string& path );

// Whether a save to the path must leave the file as it is. The first such
// save of a file logs one line that says why; the later ones are refused
// without a word, as the player was told already.
bool RefusesSave( const std::string& path );

struct CUnopenedFile
{
	std::string path;
	// Why it could not be opened or read.
	int error;
};

// The files noted since the last call and not opened since, each once, in
// the order noted: the player is told of them.
std::vector< CUnopenedFile > TakeUntold();

// Forgets every note.
void ForgetAll();

} // end of namespace unopenedfiles
} // end of namespace vorn

#endif
