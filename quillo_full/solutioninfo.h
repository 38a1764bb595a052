#ifndef QUILLO_SOLUTIONINFO_H
#define QUILLO_SOLUTIONINFO_H

#include <string>

namespace quillo {

// The short messages that explain the rated kinds of solution, behind the
// three description buttons of the level-solutions window: each opens the
// message box through the manager task with the explanation, no command for
// its button and the title of "LOL_DESCRIPTION".

// The console line Game::OpenPopUp("popup_messagebox", "TEXT", "", "TITLE").
// Texts come from locale files, so each goes in only as a quoted argument;
// "" (and a log line) when one of them cannot be quoted.
std::string SolutionInfoLine( const std::string& text, const std::string& title );

// Runs that line with the text; nothing when it cannot be made.
void ShowSolutionInfo( const std::string& text );

// The three description buttons: elegant ("LOL_YOU_CAN_ONLY"), old school
// ("LOL_CLICKING_THE_BALL") and awesome ("LOL_DONE_AN_OVERLY").
void ShowSingleObjectInfo();
void ShowOldSchoolInfo();
void ShowAwesomeInfo();

} // end of namespace quillo

#endif
