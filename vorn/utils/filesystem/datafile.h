#ifndef VORN_UTILS_FILESYSTEM_DATAFILE_H
#define VORN_UTILS_FILESYSTEM_DATAFILE_H

#include <string>

namespace vorn {

// The folder of the game's own data, relative to the working folder.
extern const char* const DATA_FOLDER;

// File names read from data files (sprites, sounds and brushes that levels
// name; levels are shared online) may name only the game's own data: a
// relative path under "data/" without a ".." segment. Backslashes of older
// files read as "/". The normalised name, or the empty text when the name is
// not such a path.
std::string NormalizeDataFileName(const std::string& name);

// The normalised name when it also names a regular file (in the per-user
// folder or the installation's); otherwise the fallback, with one log line
// naming who asked. An empty name gives the fallback without a line.
std::string CheckDataFileName(const std::string& name, const std::string& fallback, const std::string& who);

} // end of namespace vorn

#endif
