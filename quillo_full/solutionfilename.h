#ifndef QUILLO_SOLUTIONFILENAME_H
#define QUILLO_SOLUTIONFILENAME_H

#include <ctime>
#include <string>

namespace quillo {

// Where a saved solution goes: "My Solutions/" in the per-user documents
// folder, named after the level's title and the minute it was saved,
// "<title> - yymmdd-hhmm.xml" (the hour on the 12-hour clock), with 1, 2, ...
// after the minute when that name is taken.

// Only digits, ASCII letters and blanks of the text.
std::string FilterTitleCharacters(const std::string& text);

// The title part of the name: the level's own name when it has one, else
// the name of its file without folder and extension; filtered to the
// characters above, trimmed and cut to MAX_SOLUTION_TITLE characters, and
// "solution" when nothing is left. So a title can never name a folder.
std::string MakeSolutionTitle(const std::string& levelName, const std::string& levelFile);

// The full path of a new solution file for the title at that time, its
// folder created; "" when the documents folder cannot be had, or no name
// there can be told free (MakeUniqueFileName).
std::string MakeSolutionPath(const std::string& title, std::time_t now);

const size_t MAX_SOLUTION_TITLE = 64;

} // end of namespace quillo

#endif
