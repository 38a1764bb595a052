#ifndef QUILLO_UTILS_MAPCAMERADUMP_H
#define QUILLO_UTILS_MAPCAMERADUMP_H

#include <string>
#include <vector>

#include "quillo_full/ui/levelmapdata.h"

namespace quillo {

// "temp/map_camerastuff.txt", relative to the working folder.
extern const char* const MAP_CAMERA_DUMP_FILE;

// A help for the map's author: from the positions of each island's levels,
// the range within which the island's camera may move and the area its
// background has to cover (islands 0 to 8; levels on other islands are left
// out). Five lines per island:
//   island: 0
//   camera_offset_min: x="874" y="653"
//   camera_offset_max: x="150" y="115"
//   background_pos_min: x="312" y="234"
//   background_pos_max: size_x="1424" size_y="1068"
// The minimum camera offset is shifted by the screen size (1024, 768); an
// island without levels shows the start values (100000 and -100000).
std::string MapCameraBoundsText( const std::vector< CLevelEntry >& levels );

// Writes that text to the file (beside it first, then renamed over it). A
// file that cannot be written (no "temp" folder) logs why and one line of
// its own, none of them an error; the map does not depend on the file.
void DumpCameraBounds( const std::vector< CLevelEntry >& levels, const std::string& file = MAP_CAMERA_DUMP_FILE );

} // end of namespace quillo

#endif
