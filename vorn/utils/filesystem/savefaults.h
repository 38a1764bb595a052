#ifndef VORN_UTILS_FILESYSTEM_SAVEFAULTS_H
#define VORN_UTILS_FILESYSTEM_SAVEFAULTS_H

#include <string>

// Saves of the player's files that failed, for the player to be told: a
// finish screen while nothing was saved would pass a failure off as
// success. The one save path (userfolders::ReplaceFile) reports each failure
// here; the game asks now and then and shows what it has not shown yet.
namespace vorn {
namespace savefaults {

enum ESaveFault
{
	SAVE_FAULT_NONE = 0,
	// No room left on the disk (or in the user's quota).
	SAVE_FAULT_DISK_FULL = 1,
	// The folder or the file may not be written.
	SAVE_FAULT_NOT_ALLOWED = 2,
	SAVE_FAULT_OTHER = 3,
	// The way's rule refused a folder on the way to the file (userpath.h):
	// other users may now change it, or it is now another user's.
	SAVE_FAULT_WAY_REFUSED = 4
};

// The kind of a failure with that errno value.
int KindOf( int error );

// The kinds of files the game tells apart when it says what could not be
// saved: a sorter gives the kind of a file of the player's, from 0 (any
// file it does not name) to MAX_FILE_KINDS - 1.
const int MAX_FILE_KINDS = 8;
typedef int ( *FileSorter )( const std::string& path );

// How the files of failed saves are sorted; without a sorter (null) every
// file is of kind 0. It may be asked on any thread.
void SetFileSorter( FileSorter sorter );

// A save to the path failed with that errno value. Only saves into the
// per-user folders count: what a developer tool writes into the
// installation, say, is not the player's.
void Report( int error, const std::string& path );

// A save to the path was refused by the way's rule.
void ReportRefusedWay( const std::string& path );

// The kind of a failure not told yet, SAVE_FAULT_NONE when there is none;
// fileKind, when given, receives the kind of its file. Each kind of failure
// of each kind of file is answered once in a run, however often it happens.
int TakeUntold( int* fileKind = nullptr );

// Forgets what was reported and told.
void ForgetAll();

} // end of namespace savefaults
} // end of namespace vorn

#endif
