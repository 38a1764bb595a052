#ifndef VORN_UTILS_FILESYSTEM_USERFOLDERLOCK_H
#define VORN_UTILS_FILESYSTEM_USERFOLDERLOCK_H

#include <string>

// One running program per player. Two copies that share the per-user
// folders each read the player's files as they start and write them as they
// end, so the copy that ends last writes its old progress over what the
// other saved; and each start clears the temporary and half-written files,
// the other copy's among them. The first copy holds a lock on a file of the
// per-user application-data folder for its whole run. A later copy finds it
// held and leaves the folders to it: it keeps no log there, clears nothing
// and saves nothing (userfolders::ReplaceFile refuses), and the game says so
// and ends. The system drops a lock with the process that held it, so a copy
// that was killed or crashed stops no later start.
namespace vorn {
namespace userfolderlock {

enum EHold
{
	// This process holds the lock: the folders are its own.
	HOLD_OWN = 0,
	// Another running copy holds it.
	HOLD_OTHER_COPY = 1,
	// No lock could be had (no per-user folder, a file system without
	// locks, a lock file that is not a plain file): the program runs as it
	// did before there was a lock.
	HOLD_NONE = 2
};

// A lock on one file, held from a Take that answers HOLD_OWN until Release
// or the end of the object. Two holders of one file exclude each other, in
// one process as in two.
class CFileLock
{
public:
	CFileLock() = default;
	~CFileLock();

	// One of EHold; for HOLD_NONE, errno tells why. The file is made when it
	// is missing.
	int Take( const std::string& path );
	void Release();

private:
	CFileLock( const CFileLock& ) = delete;
	CFileLock& operator=( const CFileLock& ) = delete;

	int myDescriptor = -1;
};

// The lock file, "running.lock" in the per-user application-data folder;
// empty when that folder is unknown.
std::string LockPath();

// This process's hold on the per-user folders: taken at the first call (the
// log's start, before main) and kept until the process ends.
int GetHold();

// For HOLD_NONE, the errno value that said why; 0 otherwise.
int GetHoldError();

// Whether another running copy holds the per-user folders.
bool AnotherCopyRuns();

// Lets go of this process's lock and takes it anew (tests).
int TakeAgain();

} // end of namespace userfolderlock
} // end of namespace vorn

#endif
