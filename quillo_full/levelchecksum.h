#ifndef QUILLO_LEVELCHECKSUM_H
#define QUILLO_LEVELCHECKSUM_H

#include <string>

namespace quillo {

// The hash of the level loaded last: the checksum of its file, or a random
// text for a level given as an element, so that two loads of one element
// never share it. The level loaders set it; the online services read it.
void SetCurrentLevelChecksum(const std::string& checksum);
const std::string& GetCurrentLevelChecksum();

} // end of namespace quillo

#endif
