/*
 * Builds console commands that open a message box with a localized text, and runs them; the three
 * button functions differ only in the text they look up.
 */
#include "quillo_full/solutioninfo.h"

#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/locales.h"
#include "vorn/consolequote.h"

namespace quillo {

std::string SolutionInfoLine( const std::string& text, const std::string& title )
{
	const std::string who = "ShowSolutionInfo";
	const std::string quotedText = vorn::QuoteConsoleArgument( text, who );
	const std::string quotedTitle = vorn::QuoteConsoleArgument( title, who );
	// The quotes belong to the quoted form, since the line below adds none around the two; an
	// empty result therefore means a refusal, and no half-filled command is made.
	if( quotedText.empty() || quotedTitle.empty() )
		return std::string();
	return "Game::OpenPopUp(\"popup_messagebox\", " + quotedText + ", \"\", " + quotedTitle + ")";
}

void ShowSolutionInfo( const std::string& text )
{
	const std::string line = SolutionInfoLine( text, Localize( "LOL_DESCRIPTION" ) );
	if( !line.empty() )
		ExecuteConsoleCommand( line );
}

void ShowSingleObjectInfo()
{
	ShowSolutionInfo( Localize( "LOL_YOU_CAN_ONLY" ) );
}

void ShowOldSchoolInfo()
{
	ShowSolutionInfo( Localize( "LOL_CLICKING_THE_BALL" ) );
}

void ShowAwesomeInfo()
{
	ShowSolutionInfo( Localize( "LOL_DONE_AN_OVERLY" ) );
}

} // end of namespace quillo
