#ifndef QUILLO_EXECUTECONSOLECOMMAND_H
#define QUILLO_EXECUTECONSOLECOMMAND_H

#include <string>

namespace quillo {

// Runs one line on the main console at once, echo off, and drops its
// answer. The line may hold several commands separated by ";" and commands
// for other tasks ("Audio::...", "Game::..."). Text from outside goes into
// such a line only through vorn::QuoteConsoleArgument.
void ExecuteConsoleCommand(const std::string& line);

} // end of namespace quillo

#endif
