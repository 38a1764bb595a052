#ifndef QUILLO_STARTUPCLEANUP_H
#define QUILLO_STARTUPCLEANUP_H

namespace quillo {

// Clears what an earlier run left behind in the per-user folders before
// anything of this run is saved there: the ".part" files of saves that a
// crash or a kill cut off. The manager task calls it once, as it starts.
void CleanUpUserFoldersAtStart();

} // end of namespace quillo

#endif
