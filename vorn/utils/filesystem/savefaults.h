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
	SAVE_FAULT_OTHER = 3
};

// The kind of a failure with that errno value.
int KindOf( int error );

// A save to the path failed with that errno value. Only saves into the
// per-user folders count: what a developer tool writes into the
// installation, say, is not the player's.
void Report( int error, const std::string& path );

// The kind of a failure not told yet, SAVE_FAULT_NONE when there is none.
// Each kind is answered once in a run, however often it happens.
int TakeUntold();

// Forgets what was reported and told.
void ForgetAll();

} // end of namespace savefaults
} // end of namespace vorn

#endif
