#ifndef QUILLO_STARTUPCLEANUP_H
#define QUILLO_STARTUPCLEANUP_H

#include <string>
#include <vector>

namespace quillo {

// Clears what an earlier run left behind in the per-user folders before
// anything of this run is saved there: the ".part" files of saves that a
// crash or a kill cut off, and every file of temp/ but those named in
// keepInTemp. The manager task calls it once, as it starts.
void CleanUpUserFoldersAtStart( const std::vector< std::string >& keepInTemp );

} // end of namespace quillo

#endif
