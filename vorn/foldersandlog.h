#ifndef VORN_FOLDERSANDLOG_H
#define VORN_FOLDERSANDLOG_H

namespace vorn {

namespace userfolderlock {
struct CHold;
}

// The first step of the game's main and of each test program's: takes the
// lock of the per-user folders for this process (userfolderlock.h) and
// hands the answer to the log, which then opens its file or, beside another
// copy, the standard error, and to the per-user folders, which refuse
// saves while another copy holds them. Whether the folders are this
// copy's must be known before the log starts: a second copy must not empty
// the first one's log. A program that never calls it (a benchmark, a tool)
// holds no lock and writes its log lines to the standard error as it exits.
// First of all, the way to the per-user folders is held to its rule
// (userpath.h): a start whose folders another user may change takes no
// lock, logs to the standard error, and uses nothing there (HOLD_REFUSED);
// nor do the libraries it loads later: their caches are switched off.
// Before the log starts, folders that a start as another user left in the
// per-user folders are made the player's again (foreignfolders.h).
void LockUserFoldersAndStartLog();

// Its second half: the log and the per-user folders told what the lock's
// hold is.
void StartLogWith( const userfolderlock::CHold& hold );

} // end of namespace vorn

#endif
