#ifndef VORN_UTILS_FILESYSTEM_DAMAGEDFILES_H
#define VORN_UTILS_FILESYSTEM_DAMAGEDFILES_H

#include <string>
#include <vector>

// A file that the program could not read (cut off, garbage, too large, not
// allowed) may still hold what the player cares about: progress, options,
// solutions, drawings. Such a file is never written over without a copy.
// Its reader notes it here, and the one save path (userfolders::ReplaceFile)
// moves it aside under a new name before new bytes take its place.
//
// A note names the file itself as it was read (its device and inode, size
// and last change), not its path, so the relative name a reader used and
// the full per-user path a writer uses meet, and a file written anew since
// is no longer the damaged one.
namespace vorn {
namespace damagedfiles {

// Notes the file that failed to read; a path that names no file notes
// nothing.
void NoteDamagedFile( const std::string& path );

// The paths of the files noted since the last call, as their readers named
// them, each once, in the order noted: the player is told of them.
std::vector< std::string > TakeUntold();

// Whether the file at the path was noted and has not been kept yet.
bool IsNoted( const std::string& path );

// Before the file at the path is replaced: a noted file is renamed beside
// itself ("<name>.damaged", else "<name>.damaged2", ...), with one log line
// that says where. False when a noted file could not be moved: it must not
// be replaced then (errno tells why). True for every other file.
bool KeepBeforeReplacing( const std::string& path );

// The name the file at the path would be kept under now.
std::string KeptName( const std::string& path );

// Forgets every note.
void ForgetAll();

} // end of namespace damagedfiles
} // end of namespace vorn

#endif
