#ifndef QUILLO_LEVELTEXT_H
#define QUILLO_LEVELTEXT_H

#include <string>

namespace quillo {

// The whole level of a level file as one line of XML text, as a saved
// solution carries it and its checksum covers it:
// - an XML level (extension "xml" in any case): every line of the file with
//   leading spaces and tabs and trailing spaces, tabs and carriage returns
//   removed, joined without separators;
// - a level picture ("png" in any case): the level text it carries, joined
//   the same way;
// - anything else, or a file that cannot be read: "".
std::string ReadLevelText(const std::string& file);

// The lines of the text trimmed as above and joined without separators. The
// engine's XML reader ignores the difference, and a solution file keeps the
// level on the one line its readers expect.
std::string JoinTrimmedLines(const std::string& text);

// Level files above this size are not read.
const int MAX_LEVEL_TEXT_FILE_BYTES = 16 * 1024 * 1024;

} // end of namespace quillo

#endif
