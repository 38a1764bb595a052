#ifndef QUILLO_SHELLOPEN_H
#define QUILLO_SHELLOPEN_H

#include <string>
#include <vector>

namespace quillo {

// Opens a web page in the user's browser: the desktop's "xdg-open" is
// started with the address as its one argument, never through a shell, so
// nothing in the address can become a command. Only "http://" and
// "https://" addresses without blanks or control characters are opened;
// anything else (files, other schemes, options) is refused with a log line.
// The answer tells whether the program could be started; nobody waits for
// it.
bool ShellOpen(const std::string& target);

// The argument vector ShellOpen starts for the target; empty when the
// target is refused.
std::vector< std::string > ShellOpenArguments(const std::string& target);

} // end of namespace quillo

#endif
