// Saved solutions read into the store when the game starts.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/utils/levelstats.h"
#include "quillo_full/utils/solutionfiles.h"
#include "quillo_full/utils/solutionmanager.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

// A solution file as the game's recorder lays out its head, with the
// statistics and a body that is never read.
std::string SolutionText( const std::string& header, const std::string& level )
{
	// The header stays on a line of its own, so a test can swap the opening tag and leave the rest
	// alone. The Child's drawn_objects of 9 and the second Level with "not this" are decoys: a
	// reader that took values from beyond the head would show them in place of 3 and the given
	// level.
	return header + "\n"
		"  <Level>\n"
		"    " + level + "\n"
		"  </Level>\n"
		"  <LevelStats clicked_ball=\"1\" drawing_under_the_ball=\"0\" drawn_objects=\"3\" drawn_pins=\"2\" drawn_ropes=\"1\" "
		"erased_objects=\"0\" has_awesome_solution=\"1\" time=\"4505\" >\n"
		"    <Child drawn_objects=\"9\"/>\n"
		"  </LevelStats>\n"
		"  <LevelData>\n"
		"    <Level>not this</Level>\n"
		"  </LevelData>\n"
		"</Playback>\n";
}

// Tests that reuse a name, such as "name.xml" in a loop, count on the new text replacing the old.
std::string Scratch( const std::string& name, const std::string& text )
{
	const std::string path = vorn::test::ScratchPath( name );
	vorn::test::WriteTextFile( path, text );
	return path;
}

// Each test gets a fresh fixture, but a loop inside one test shares the store between its cases.
// Such loops call Clear() themselves where an earlier case could leave a level behind.
class SolutionFilesTest : public ::testing::Test
{
protected:
	void SetUp() override { store.Clear(); }
	void TearDown() override { store.Clear(); }

	// The one record the store holds for the level; fails when there is not
	// exactly one.
	const CLevelStats* Only( const std::string& level )
	{
		// HasLevel is asked first, so GetSolutions is reached only for a level the store knows.
		if( !store.HasLevel( level ) || store.GetSolutions( level ).size() != 1 )
		{
			// An ASSERT macro can't be used in a function that returns a value. The failure is
			// recorded here and null is returned, so callers stop themselves with ASSERT_NE before
			// they use the pointer.
			ADD_FAILURE() << "no single solution for " << level;
			return nullptr;
		}
		// Use the pointer before the store is cleared or loaded again.
		return &store.GetSolutions( level ).front();
	}

	CSolutionManager store;
};

TEST_F(SolutionFilesTest, TheHeadOfASavedSolutionGivesItsLevelVersionAndCounts)
{
	const std::string file = Scratch( "plain.xml", SolutionText( "<Playback version=\"1.2.0\" >", "data/levels/island1/level3.xml" ) );
	LoadSolutionFile( file, store );
	const CLevelStats* stats = Only( "data/levels/island1/level3.xml" );
	ASSERT_NE( nullptr, stats );
	EXPECT_EQ( "data/levels/island1/level3.xml", stats->myLevelFilename );
	EXPECT_EQ( "1.2.0", stats->myVersion );
	EXPECT_EQ( file, stats->myPlaybackFile );
	EXPECT_EQ( 4505u, stats->myTime );
	EXPECT_EQ( 3, stats->myDrawnObjects ) << "only the opening element counts";
	EXPECT_EQ( 1, stats->myDrawnRopes );
	EXPECT_EQ( 1, stats->myClickedBall );
	EXPECT_EQ( 2, stats->myDrawnPins );
	EXPECT_TRUE( stats->myHasAwesomeSolution );

	// The second load passes the same path, which is what marks the solution as already listed.
	LoadSolutionFile( file, store );
	EXPECT_EQ( 1u, store.GetSolutions( "data/levels/island1/level3.xml" ).size() ) << "a playback file is listed once";
}

// A store record that lost its level to a cut is placed under the level its
// solution file names, with the store's awesome mark and counts; a file
// without a level places nothing.
TEST_F(SolutionFilesTest, AStoreRecordWithoutItsLevelIsPlacedByItsSolutionFile)
{
	const std::string placed = Scratch( "placed.xml", SolutionText( "<Playback version=\"1.2.0\" >", "levels/b.xml" ) );
	// This file has a good version and statistics but no Level element, so nothing in it can place
	// the record that points to it.
	const std::string headless = Scratch( "headless.xml", "<Playback version=\"1.2.0\" >\n  <LevelStats time=\"1\" >\n  </LevelStats>\n" );
	// The counts differ from the file's on purpose: the record says 8 objects and time 900, while
	// SolutionText writes 3 and 4505. The values found at the end thus tell which source won.
	vorn::CXmlNode* root = vorn::test::ParseXmlString( "<SolutionManager>"
		"<Solution drawn_objects=\"8\" has_awesome_solution=\"1\" time=\"900\"><PlaybackFile>" + placed + "</PlaybackFile></Solution>"
		"<Solution drawn_objects=\"6\" has_awesome_solution=\"1\" time=\"900\"><PlaybackFile>" + headless + "</PlaybackFile></Solution>"
		"</SolutionManager>" );
	ASSERT_NE( nullptr, root );
	vorn::XmlNodeToObject( root, store );
	// The tree is released before the files are loaded, so the store must have taken what it needs
	// from it by now.
	vorn::ReleaseXmlNode( root );
	// Both records wait unlisted at this point; a record appears under a level once its playback
	// file has been read.
	EXPECT_TRUE( store.GetAllSolutions().empty() );
	LoadSolutionFile( placed, store );
	LoadSolutionFile( headless, store );
	const CLevelStats* record = Only( "levels/b.xml" );
	ASSERT_NE( nullptr, record );
	EXPECT_EQ( 8, record->myDrawnObjects );
	EXPECT_EQ( 900u, record->myTime );
	EXPECT_TRUE( record->myHasAwesomeSolution );
	EXPECT_EQ( "levels/b.xml", record->myLevelFilename );
	// The record of the headless file must not end up under an empty level name.
	EXPECT_FALSE( store.HasAwesomeSolution( "" ) );
}

TEST_F(SolutionFilesTest, VersionsCompareNumberByNumberAndOnlyDigitsAndDotsCount)
{
	struct SCase
	{
		const char* header;
		// Why the solution is not listed; null: it is.
		const char* refused;
	};
	// Parts compare as numbers: in 1.10.0 the 10 beats the 2 of 1.2.0, though as text "1.10.0"
	// sorts first. Missing parts count as zero, so 1.2 and 2 pass, and leading zeros change
	// nothing. The twenty nines don't fit in 64 bits and must still count as new enough. The
	// element's name has to match whole: a carriage return ends it, but PlaybackData is another
	// element.
	const std::vector< SCase > cases = {
		{ "<Playback version=\"1.10.0\" >", nullptr },
		{ "<Playback version=\"1.2\" >", nullptr },
		{ "<Playback version=\"2\" >", nullptr },
		{ "<Playback version=\"01.02.00\" >", nullptr },
		{ "<Playback version=\"1.1.9\" >", "it is of a version too old (1.1.9, older than 1.2.0)" },
		{ "<Playback version=\"1.3.0beta\" >", "it is damaged: its version \"1.3.0beta\" is no version number" },
		{ "<Playback version=\"\" >", "it is damaged: its version \"\" is no version number" },
		{ "<Playback version=\"99999999999999999999.0\" >", nullptr },
		// The first solutions the game wrote had no version.
		{ "<Playback>", "it is of a version too old (1.0.0, older than 1.2.0)" },
		{ "<Playback\r", "it is of a version too old (1.0.0, older than 1.2.0)" },
		{ "<PlaybackData version=\"1.2.0\" >", "it is damaged or no solution: no Playback element begins in it" },
		{ "<Level version=\"1.8.0\">", "it is damaged or no solution: no Playback element begins in it" },
	};
	int index = 0;
	for( const SCase& c : cases )
	{
		SCOPED_TRACE( c.header );
		// All the cases name levels/v.xml, so a level left from an accepted case would make a
		// refused one look listed.
		store.Clear();
		const std::string file = Scratch( "version" + std::to_string( index++ ) + ".xml", SolutionText( c.header, "levels/v.xml" ) );
		vorn::test::CLogCapture log;
		LoadSolutionFile( file, store );
		EXPECT_EQ( c.refused == nullptr, store.HasLevel( "levels/v.xml" ) );
		// The whole list of log lines is compared: a refusal gives exactly one line, and an
		// accepted file gives none.
		if( c.refused )
			EXPECT_EQ( std::vector< std::string >{ "Can't load solution: " + file + ", because " + c.refused }, log.Texts() );
		else
			EXPECT_TRUE( log.Texts().empty() ) << log.Joined();
	}
	EXPECT_TRUE( IsVersionAtLeast( "1.10.0", "1.2.0" ) );
	EXPECT_FALSE( IsVersionAtLeast( "1.2.0", "1.10.0" ) );
	EXPECT_TRUE( IsVersionAtLeast( "1.2.0", "1.2" ) );
	// The missing third part counts as 0, which is less than 1.
	EXPECT_FALSE( IsVersionAtLeast( "1.2", "1.2.1" ) );
}

// An empty file, or one cut off before its head, holds no solution.
TEST_F(SolutionFilesTest, AFileWithoutAHeadIsRefusedAsDamaged)
{
	for( const char* text : { "", "<Playb", "\n\n" } )
	{
		SCOPED_TRACE( text );
		const std::string file = Scratch( "headless_cut.xml", text );
		vorn::test::CLogCapture log;
		LoadSolutionFile( file, store );
		EXPECT_TRUE( store.GetAllSolutions().empty() );
		EXPECT_EQ( std::vector< std::string >{ "Can't load solution: " + file + ", because it is damaged or no solution: no Playback element begins in it" },
			log.Texts() );
	}
}

TEST_F(SolutionFilesTest, TheLevelNameIsTheTrimmedAndDecodedLineBetweenTheTags)
{
	// Trimming comes before decoding, so a blank written as &#32; survives at the ends of a name
	// while plain blanks and tabs go. Decoding is done once: &amp;#233; becomes the text &#233;
	// and not an accented letter, while &#233; and &#xE9; both give the UTF-8 bytes c3 a9. Of
	// several lines between the tags the last one is the name.
	struct SCase
	{
		const char* what;
		std::string text;
		// Empty when the solution must not be listed.
		std::string level;
	};
	// A name on the tags' line is not read, nor is a tag's line a name: the
	// head names no level, and a solution of no level is listed nowhere.
	const std::vector< SCase > cases = {
		{ "tags and name on one line", "<Playback version=\"1.2.0\">\n<Level>levels/x.xml</Level>\n<LevelStats drawn_pins=\"1\">\n</LevelStats>\n", "" },
		{ "carriage returns and tabs", "<Playback version=\"1.2.0\">\r\n<Level>\r\n\t levels/x.xml \t\r\n</Level>\r\n<LevelStats drawn_pins=\"1\">\r\n</LevelStats>\r\n",
			"levels/x.xml" },
		{ "the last line before the end tag", "<Playback version=\"1.2.0\">\n<Level>\nfirst\nlevels/y.xml\n</Level>\n<LevelStats drawn_pins=\"1\">\n</LevelStats>\n",
			"levels/y.xml" },
		{ "no statistics", "<Playback version=\"1.2.0\">\n<Level>\nlevels/z.xml\n</Level>\n", "levels/z.xml" },
		// The writer lays out an empty name as the two tags' lines alone.
		{ "tags on two lines with nothing between", "<Playback version=\"1.2.0\">\n  <Level>\n  </Level>\n  <LevelStats drawn_pins=\"1\">\n  </LevelStats>\n", "" },
		{ "an empty element on one line", "<Playback version=\"1.2.0\">\n  <Level/>\n  <LevelStats drawn_pins=\"1\">\n  </LevelStats>\n", "" },
		{ "an empty element's tags on one line", "<Playback version=\"1.2.0\">\n  <Level></Level>\n  <LevelStats drawn_pins=\"1\">\n  </LevelStats>\n", "" },
		// The name as the writer escapes it: XML's signs, blanks at its
		// ends or alone and control characters, and character references
		// of another writer's.
		{ "a name escaped by the writer", "<Playback version=\"1.2.0\">\n  <Level>\n    &#32;My Levels/&lt;a&gt; &amp; &quot;b&quot;&#9;&#10;.png&#32;\n  </Level>\n"
			"  <LevelStats drawn_pins=\"1\">\n  </LevelStats>\n", " My Levels/<a> & \"b\"\t\n.png " },
		{ "a name of blanks only", "<Playback version=\"1.2.0\">\n  <Level>\n    &#32;&#32;\n  </Level>\n  <LevelStats drawn_pins=\"1\">\n  </LevelStats>\n", "  " },
		{ "a name of character references", "<Playback version=\"1.2.0\">\n  <Level>\n    caf&#233;&#xE9;&amp;#233;\n  </Level>\n", "caf\xc3\xa9\xc3\xa9&#233;" },
	};
	for( const SCase& c : cases )
	{
		SCOPED_TRACE( c.what );
		store.Clear();
		vorn::test::CLogCapture log;
		const std::string file = Scratch( "name.xml", c.text );
		LoadSolutionFile( file, store );
		if( c.level.empty() )
		{
			EXPECT_TRUE( store.GetAllSolutions().empty() );
			EXPECT_TRUE( log.Contains( "CSolutionManager - the solution " + file + " names no level, it is not listed" ) ) << log.Joined();
			// Only() would report a failure here, since no level is listed.
			continue;
		}
		const CLevelStats* stats = Only( c.level );
		ASSERT_NE( nullptr, stats );
		EXPECT_EQ( c.level, stats->myLevelFilename );
	}
}

// A good solution that could not be opened or read through is not listed,
// and the log says what happened, with the system's reason; the next read
// lists it.
TEST_F(SolutionFilesTest, AFileThatCannotBeReadSaysWhy)
{
	{
		vorn::test::CLogCapture log;
		const std::string missing = vorn::test::ScratchPath( "no_such_solution.xml" );
		LoadSolutionFile( missing, store );
		EXPECT_TRUE( store.GetAllSolutions().empty() );
		EXPECT_EQ( std::vector< std::string >{ "Can't load solution: " + missing + ", because it could not be opened (" + std::strerror( ENOENT ) + ")" },
			log.Texts() );
	}
	// The missing file above needs no replaced file calls, so it is checked even where the rest is
	// skipped.
	if( !vorn::test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	// The path must exist before canonical() can resolve it, so the file is written first. The
	// folder and the file handed to CFileCalls below then share one absolute spelling without
	// links.
	const std::string file = std::filesystem::canonical(
		Scratch( "unread.xml", SolutionText( "<Playback version=\"1.2.0\" >", "levels/u.xml" ) ) ).string();
	for( const vorn::test::CReadFailure& c : vorn::test::ReadFailures() )
	{
		SCOPED_TRACE( c.what );
		store.Clear();
		vorn::test::CLogCapture log;
		{
			// The inner scope ends the arranged failure before the file is loaded again further
			// down.
			vorn::test::CFileCalls calls( std::filesystem::path( file ).parent_path().string() );
			calls.Fail( file, c );
			LoadSolutionFile( file, store );
			// Without this check the case could pass without its failure having been met.
			EXPECT_EQ( 0, calls.FailuresLeft() ) << "the file was not read";
		}
		EXPECT_TRUE( store.GetAllSolutions().empty() );
		EXPECT_EQ( std::vector< std::string >{ "Can't load solution: " + file + ", because it could not be " + ( c.partWay ? "read through" : "opened" ) +
			" (" + std::strerror( c.error ) + ")" }, log.Texts() );
		// The same file now loads, so a failed read must leave nothing in the store that blocks a
		// later one.
		LoadSolutionFile( file, store );
		EXPECT_TRUE( store.HasSolution( "levels/u.xml", file ) );
	}
}

TEST_F(SolutionFilesTest, TheSolutionsTheGamesRecorderSavedForTheShippedLevelsLoadFromTheirFolder)
{
	const std::filesystem::path levels = std::filesystem::path( QUILLO_SOURCE_DIR ) / "data/levels/island1";
	const std::filesystem::path folder = std::filesystem::path( vorn::test::ScratchPath( "My Solutions" ) );
	// Solutions left from an earlier run would be loaded too and upset the count at the end.
	std::filesystem::remove_all( folder );
	// This makes the folder and, inside it, a directory whose name ends in .xml, which the loader
	// has to pass over.
	std::filesystem::create_directories( folder / "a folder.xml" );
	int copied = 0;
	for( const auto& entry : std::filesystem::directory_iterator( levels ) )
	{
		const std::string name = entry.path().filename().string();
		if( name.find( ".solution.xml" ) == std::string::npos )
			continue;
		std::filesystem::copy_file( entry.path(), folder / name );
		++copied;
	}
	// With nothing copied, the comparison at the end would hold as 0 == 0 and prove nothing.
	ASSERT_GT( copied, 0 );
	// The head is good and only the extension is wrong. If the loader took it, the level
	// levels/txt.xml would fail the prefix check and the count would be one too high.
	vorn::test::WriteTextFile( ( folder / "notes.txt" ).string(), "<Playback version=\"1.2.0\">\n<Level>\nlevels/txt.xml\n</Level>\n" );

	LoadSolutionFolder( folder.string(), store );
	// Solutions are counted across all levels, because one level may hold several.
	int loaded = 0;
	for( const auto& level : store.GetAllSolutions() )
	{
		SCOPED_TRACE( level.first );
		EXPECT_EQ( 0u, level.first.find( "data/levels/island1/level" ) );
		for( const CLevelStats& stats : level.second )
		{
			EXPECT_EQ( "1.2.0", stats.myVersion );
			EXPECT_GT( stats.myTime, 0u );
			// The stored path is the folder as it was passed in, a slash and then the file name.
			EXPECT_EQ( folder.string() + "/", stats.myPlaybackFile.substr( 0, folder.string().size() + 1 ) );
			++loaded;
		}
	}
	EXPECT_EQ( copied, loaded );
}

} // namespace
} // namespace quillo
