#ifndef QUILLO_UTILS_LEVELMAPUPDATE_H
#define QUILLO_UTILS_LEVELMAPUPDATE_H

namespace quillo {

class CQuilloLevelList;

// A developer routine (the console command "DevUpdateLevelMap") that brings
// the installation's data in line after levels were added: it writes every
// level's cache and thumbnails, gives every level of the list a place on
// the map ("data/map/map_data.xml": at (512, 384) on island 0), appends
// every level of the map to the list, and rewrites the default level list
// "data/level_list.xml" without the developer's progress (which goes to the
// installation's "data/player_level_list.xml" and stays in the list).
//
// It works on the data under the working folder. When that cannot be
// written (an installed game), one line is logged and nothing is written:
// false then.
bool UpdateLevelMapData( CQuilloLevelList& levels );
// The same on the one level list.
bool UpdateLevelMapData();

} // end of namespace quillo

#endif
