#ifndef VORN_CONSOLEQUOTE_H
#define VORN_CONSOLEQUOTE_H

#include <string>

namespace vorn {

// Text from outside the program (file names and texts from levels, sprite
// files and scripts of other players) goes into a console line only as one
// quoted argument made here. The console knows no escapes: a double quote in
// the text would end the argument and let the rest run as commands, and a
// control character could end the line. Such text is refused.
bool IsQuotableConsoleText(const std::string& text);

// The text between double quotes, or the empty text with one log line naming
// who asked when the text could end the quotes. A quoted argument is never
// empty, so the empty answer always means refused.
std::string QuoteConsoleArgument(const std::string& text, const std::string& who);

} // end of namespace vorn

#endif
