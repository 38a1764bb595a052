#ifndef QUILLO_STARTUPCLEANUP_H
#define QUILLO_STARTUPCLEANUP_H

#include <string>
#include <vector>

namespace quillo {

// The names of the files the game leaves in the per-user temp/ folder, with
// the shell's wildcards: the level picture and thumbnail of an upload
// (eight letters or digits, then "zql.png" or "qv_th.png"), a downloaded
// update (eight letters or digits, "c", two versions between "c"s and an
// extension) and the editor's snapshot.
const std::vector< std::string >& TempFileNames();

// Clears what an earlier run left behind in the per-user folders before
// anything of this run is saved there: the ".part" files of saves that a
// crash or a kill cut off, and the game's own files in temp/ (TempFileNames)
// but those named in keepInTemp. The manager task calls it once, as it
// starts.
void CleanUpUserFoldersAtStart( const std::vector< std::string >& keepInTemp );

} // end of namespace quillo

#endif
