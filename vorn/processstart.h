#ifndef VORN_PROCESSSTART_H
#define VORN_PROCESSSTART_H

namespace vorn {

// The first step of every main, the game's and each test program's: takes
// the lock of the per-user folders for this process (userfolderlock.h) and
// hands the answer to the log, which then opens its file or, beside another
// copy, the standard error, and to the per-user folders, which refuse
// saves while another copy holds them. Whether the folders are this
// copy's must be known before the log starts: a second copy must not empty
// the first one's log.
void StartProcess();

} // end of namespace vorn

#endif
