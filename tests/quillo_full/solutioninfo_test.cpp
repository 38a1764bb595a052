// The messages that explain the rated kinds of solution, as console lines to
// the manager task.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/locales.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/solutioninfo.h"
#include "tests/quillo_full/utils/gamelines.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/utils/localization/localization.h"

namespace quillo {
namespace {

// English texts of the test's own in a fresh installation folder.
class SolutionInfoTest : public test::ProgressFolderTest
{
protected:
	void SetUp() override
	{
		// The base class goes first, because the locale file below belongs in the folder it
		// prepares.
		test::ProgressFolderTest::SetUp();
		test::WriteFile( LocaleFileName( "en" ),
			"<LocalizationData language=\"English\">\n"
			"  <Entry id=\"LOL_DESCRIPTION\">About it</Entry>\n"
			"  <Entry id=\"LOL_YOU_CAN_ONLY\">One thing only.</Entry>\n"
			"  <Entry id=\"LOL_CLICKING_THE_BALL\">No clicks, no pins.</Entry>\n"
			"  <Entry id=\"LOL_DONE_AN_OVERLY\">Mark it, if it is, awesome!</Entry>\n"
			"</LocalizationData>\n" );
		// Texts that an earlier test loaded are dropped once the new file is in place, so that the
		// messages come from this file.
		ResetLocales();
		vorn::CLocalization::DeleteSingleton();
		GameOptions().language = "en";
	}

	void TearDown() override
	{
		// These texts must not outlive the test, so they are dropped before the base class cleans
		// up.
		ResetLocales();
		vorn::CLocalization::DeleteSingleton();
		test::ProgressFolderTest::TearDown();
	}
};

TEST_F(SolutionInfoTest, EachDescriptionButtonOpensTheMessageBoxWithItsTextUnderTheDescriptionTitle)
{
	test::CGameLines game;
	ShowSingleObjectInfo();
	ShowOldSchoolInfo();
	ShowAwesomeInfo();
	// The recorded lines lack the "Game::" that SolutionInfoLine puts in front. The commas and the
	// exclamation mark of the third text arrive unchanged inside its quotes.
	EXPECT_EQ( ( std::vector< std::string >{
		"OpenPopUp(\"popup_messagebox\", \"One thing only.\", \"\", \"About it\")",
		"OpenPopUp(\"popup_messagebox\", \"No clicks, no pins.\", \"\", \"About it\")",
		"OpenPopUp(\"popup_messagebox\", \"Mark it, if it is, awesome!\", \"\", \"About it\")",
	} ), game.Lines() );
}

TEST_F(SolutionInfoTest, ATextThatCouldEndItsQuotesOpensNothing)
{
	EXPECT_EQ( "Game::OpenPopUp(\"popup_messagebox\", \"a\", \"\", \"b\")", SolutionInfoLine( "a", "b" ) );
	vorn::test::CLogCapture log;
	// A quote in the text or a line break in the title gives an empty line, and each refusal logs
	// one line, hence the 2 below.
	EXPECT_EQ( "", SolutionInfoLine( "say \"hi\"); quit(", "b" ) );
	EXPECT_EQ( "", SolutionInfoLine( "a", "line\nbreak" ) );
	EXPECT_EQ( 2u, log.Lines().size() );

	test::CGameLines game;
	// The same check holds on the way to the game: a refused text sends no line at all.
	ShowSolutionInfo( "\"); quit(\"" );
	EXPECT_TRUE( game.Lines().empty() );
}

} // namespace
} // namespace quillo
