#ifndef VORN_KEYNAMES_H
#define VORN_KEYNAMES_H

#include <string>

namespace vorn {

// Key codes are SDL 1.2 key symbols, 0 to 322; scripts and console lines
// name keys by short lower-case names without spaces, since a space
// separates the keys of a combination.
enum { KEY_CODE_COUNT = 323 };

// "unknown key" for a code without a name.
std::string KeyToName(int key);

// Exact, case-sensitive match; a tab, a single space and a single grave
// accent are accepted besides the names. Anything else gives 0, the code of
// keys that cannot be identified.
int NameToKey(const std::string& name);

} // end of namespace vorn

#endif
