#ifndef VORN_UTILS_FILESYSTEM_USERFOLDERLOCK_H
#define VORN_UTILS_FILESYSTEM_USERFOLDERLOCK_H

#include <string>

#include "vorn/utils/filesystem/userpath.h"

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
//
// The program's main takes the lock once, before the log opens its file,
// and hands the answer to the log, the per-user folders and the game.
namespace vorn {
namespace userfolderlock {

enum EHold
{
	// This process holds the lock: the folders are its own.
	HOLD_OWN = 0,
	// Another running copy holds it.
	HOLD_OTHER_COPY = 1,
	// No lock could be had (no per-user folder, a file system without
	// locks, a lock file that can neither be opened nor put aside): the
	// program runs, but nothing keeps a second copy from writing over it.
	HOLD_NONE = 2,
	// The way to the per-user folders is another user's (userpath.h): no
	// lock is taken, and nothing there is read, made or changed.
	HOLD_REFUSED = 3
};

// What the start of the program found.
struct CHold
{
	int hold = HOLD_NONE;
	// For HOLD_NONE, the errno value that said why; 0 otherwise.
	int error = 0;
	// The lock file; empty when the per-user folder is unknown.
	std::string path;
	// Where an entry that was no usable lock file went; empty when none did.
	std::string putAside;
	// For HOLD_REFUSED: what the way's rule found.
	userpath::CFinding refusal;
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
	// is missing, readable by every user, and an own file is made so: a lock
	// needs no right to write, and a copy started as another user locks it
	// through a read-only descriptor all the same, to learn that it is held.
	int Take( const std::string& path );
	void Release();

private:
	CFileLock( const CFileLock& ) = delete;
	CFileLock& operator=( const CFileLock& ) = delete;

	int myDescriptor = -1;
};

// Takes the lock at the path with the lock given. An entry there that is no
// usable file (a folder, a link, a file this user may not open, which only a
// start as another user can have left) is renamed beside it ("<name>.aside",
// else "<name>.aside2", ...) and a new file takes its place, when the folder
// may be written.
CHold TakeOrRenew( CFileLock& lock, const std::string& path );

// The lock file, "running.lock" in the per-user application-data folder;
// empty when that folder is unknown.
std::string LockPath();

// This process's hold on the per-user folders: the first call takes it
// (main, first thing), later calls answer the same. Kept until the process
// ends, past every exit routine that may still save.
const CHold& TakeForProcess();

// Takes the lock anew after the folder that held its file was made anew
// (foreignfolders.h), and answers as TakeForProcess does from then on.
const CHold& TakeAgainForProcess();

} // end of namespace userfolderlock
} // end of namespace vorn

#endif
