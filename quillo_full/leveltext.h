#ifndef QUILLO_LEVELTEXT_H
#define QUILLO_LEVELTEXT_H

#include <string>

namespace quillo {

// The whole level of a level file as XML text, as a saved solution carries
// it and its checksum covers it, read as the game reads the level:
// - an XML level (extension "xml" in any case): every line of the file with
//   leading spaces and tabs and trailing spaces, tabs and carriage returns
//   removed, joined without separators (the engine's file reader joins the
//   lines of a file so);
// - a level picture ("png" in any case): the level text it carries, its
//   lines trimmed the same way and joined with line breaks (its text is read
//   whole, line breaks included, and a level script runs line by line);
// - anything else, or a file that cannot be read: "".
std::string ReadLevelText(const std::string& file);

// The lines of the text trimmed as above and joined without separators, or
// with line breaks.
std::string JoinTrimmedLines(const std::string& text, bool keepBreaks = false);

// The level text with its line breaks taken out: solutions saved before the
// breaks of a level picture's text were kept covered it so.
std::string JoinedWithoutBreaks(const std::string& levelText);

// Level files above this size are not read.
const int MAX_LEVEL_TEXT_FILE_BYTES = 16 * 1024 * 1024;

} // end of namespace quillo

#endif
