// The player's level list and stars, read from and written to list files in
// a working folder and HOME of the test's own.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/utils/levelstats.h"
#include "quillo_full/utils/quillolevellist.h"
#include "quillo_full/utils/solutionmanager.h"
#include "tests/vorn/utils/filesystem/fulldisk.h"
#include "tests/quillo_full/utils/gamelines.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using test::ProgressFolderTest;
using test::ReadFile;
using test::WriteFile;

// A current-version list file with the levels a, b and c at 1 to 3.
const std::string defaultList =
	"<LevelList version=\"2\" show_map=\"1\">"
	"<LastPlayedLevel></LastPlayedLevel>"
	"<Level position=\"0\" filename=\"\"/>"
	"<Level position=\"1\" filename=\"levels/a.xml\" level_name=\"First\" island_id=\"1\"/>"
	"<Level position=\"2\" filename=\"levels/b.xml\" island_id=\"1\"/>"
	"<Level position=\"3\" filename=\"levels/c.xml\" island_id=\"2\"/>"
	"</LevelList>";

std::vector< std::string > Files( const CQuilloLevelList& list )
{
	std::vector< std::string > files;
	for( const LevelListEntry& entry : list.GetLevels() )
		files.push_back( entry.filename );
	return files;
}

std::string DescribeFile( const std::string& file )
{
	vorn::CXmlNode* root = vorn::LoadXmlTree( file );
	const std::string text = vorn::test::DescribeXmlTree( root );
	vorn::ReleaseXmlNode( root );
	return text;
}

// A solution of every rated kind at once: one drawn object, no pins, no
// ball click, awesome.
CLevelStats EveryKind( const std::string& playback )
{
	CLevelStats stats;
	stats.myDrawnObjects = 1;
	stats.myHasAwesomeSolution = true;
	stats.myPlaybackFile = playback;
	return stats;
}

class LevelListTest : public ProgressFolderTest
{
protected:
	void SetUp() override
	{
		ProgressFolderTest::SetUp();
		CSolutionManager::GetSingleton()->Clear();
	}
	void TearDown() override
	{
		CSolutionManager::GetSingleton()->Clear();
		ProgressFolderTest::TearDown();
	}
};

TEST_F(LevelListTest, TheDefaultListAndThePlayersListAreReadAndTheListWritesItselfBack)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
	WriteFile( UserFile( PLAYER_LEVEL_LIST_FILE ),
		"<LevelList version=\"2\" show_map=\"0\">"
		"<LastPlayedLevel>levels/b.xml</LastPlayedLevel>"
		"<Level position=\"2\" filename=\"levels/b.xml\" completed=\"1\" island_id=\"1\"/>"
		"<StarManager><StarData id=\"levels/b.xml_s1\" value=\"1\"/><StarData id=\"levels/a.xml_s0\" value=\"1\"/></StarManager>"
		"</LevelList>" );
	{
		CQuilloLevelList list;
		EXPECT_EQ( ( std::vector< std::string >{ "", "levels/a.xml", "levels/b.xml", "levels/c.xml" } ), Files( list ) );
		EXPECT_EQ( "levels/b.xml", list.GetCurrentLevel() );
		EXPECT_FALSE( list.GetShowMap() );
		EXPECT_TRUE( list.IsLevelCompleted( 2 ) );
		EXPECT_FALSE( list.IsLevelCompleted( 1 ) );
		EXPECT_FALSE( list.IsLevelCompleted( -1 ) );
		EXPECT_FALSE( list.IsLevelCompleted( 4 ) );
		EXPECT_EQ( "", list.GetLevelFile( 4 ) );
		EXPECT_EQ( "First", list.GetLevelName( "levels/a.xml" ) );
		EXPECT_EQ( "levels/b.xml", list.GetLevelName( "levels/b.xml" ) ) << "no name: the file name serves";
		EXPECT_EQ( "", list.GetLevelName( "levels/B.xml" ) );
		EXPECT_EQ( 2, list.GetStarManager().myLastSeenStarCount );
		EXPECT_EQ( 2, list.CountLevelsOnIsland( 1 ) );
		EXPECT_EQ( 1, list.CountCompletedLevelsOnIsland( 1 ) );
		EXPECT_EQ( 0, list.CountLevelsOnIsland( 0 ) ) << "the placeholder has no file and does not count";
	}
	// The destructor saved the list for the player.
	EXPECT_EQ( "LevelList[show_map=0 version=2]{"
		"LastPlayedLevel'levels/b.xml',"
		"Level[completed=0 filename= island_id=0 level_name= position=0],"
		"Level[completed=0 filename=levels/a.xml island_id=1 level_name=First position=1],"
		"Level[completed=1 filename=levels/b.xml island_id=1 level_name= position=2],"
		"Level[completed=0 filename=levels/c.xml island_id=2 level_name= position=3],"
		"StarManager{StarData[id=levels/a.xml_s0 value=1],StarData[id=levels/b.xml_s1 value=1]}}",
		DescribeFile( UserFile( PLAYER_LEVEL_LIST_FILE ) ) );

	// What it wrote reads back as the same list.
	CQuilloLevelList again;
	EXPECT_EQ( ( std::vector< std::string >{ "", "levels/a.xml", "levels/b.xml", "levels/c.xml" } ), Files( again ) );
	EXPECT_TRUE( again.IsLevelFileCompleted( "levels/b.xml" ) );
	EXPECT_TRUE( again.GetStarManager().IsStarCollected( "levels/A.xml", 0 ) );
	EXPECT_EQ( 2, again.GetStarManager().GetStarCount( false ) );
}

struct SReadCase
{
	const char* what;
	const char* playerFile;
	std::vector< std::string > files;
	std::vector< bool > completed;
	int version;
};

TEST_F(LevelListTest, ReadingAPlayersListOverTheDefaultList)
{
	const std::vector< SReadCase > cases = {
		{ "a level at position 0 is ignored; levels at 10000 and -4, out of the positions, go past the last",
			"<LevelList><Level position=\"0\" filename=\"zero.xml\" completed=\"1\"/>"
			"<Level position=\"10000\" filename=\"far.xml\"/><Level position=\"-4\" filename=\"minus.xml\" completed=\"1\"/></LevelList>",
			{ "", "levels/a.xml", "levels/b.xml", "levels/c.xml", "far.xml", "minus.xml" }, { false, false, false, false, false, true }, 2 },
		{ "position 0 of no file is the placeholder's, as the writer writes it",
			"<LevelList><Level position=\"0\" filename=\"\" completed=\"1\" island_id=\"2\"/></LevelList>",
			{ "", "levels/a.xml", "levels/b.xml", "levels/c.xml" }, { true, false, false, false }, 2 },
		{ "position 5 grows the list to 6 entries",
			"<LevelList version=\"2\"><Level position=\"5\" filename=\"levels/e.xml\" completed=\"1\"/></LevelList>",
			{ "", "levels/a.xml", "levels/b.xml", "levels/c.xml", "", "levels/e.xml" }, { false, false, false, false, false, true }, 2 },
		{ "an entry without position or filename is ignored",
			"<LevelList><Level filename=\"levels/x.xml\"/><Level position=\"1\" completed=\"1\"/></LevelList>",
			{ "", "levels/a.xml", "levels/b.xml", "levels/c.xml" }, { false, false, false, false }, 2 },
		{ "an entry at a position replaces the default one whole",
			"<LevelList><Level position=\"2\" filename=\"levels/new.xml\" completed=\"1\"/></LevelList>",
			{ "", "levels/a.xml", "levels/new.xml", "levels/c.xml" }, { false, false, true, false }, 2 },
		{ "a version-1 file lends completion by file name only",
			"<LevelList version=\"1\"><Level position=\"1\" filename=\"levels/c.xml\" completed=\"1\"/>"
			"<Level position=\"2\" filename=\"levels/gone.xml\" completed=\"1\"/></LevelList>",
			{ "", "levels/a.xml", "levels/b.xml", "levels/c.xml" }, { false, false, false, true }, 1 },
	};
	for( const SReadCase& c : cases )
	{
		SCOPED_TRACE( c.what );
		WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
		WriteFile( UserFile( PLAYER_LEVEL_LIST_FILE ), c.playerFile );
		CQuilloLevelList list;
		EXPECT_EQ( c.files, Files( list ) );
		std::vector< bool > completed;
		for( const LevelListEntry& entry : list.GetLevels() )
			completed.push_back( entry.completed );
		EXPECT_EQ( c.completed, completed );
		EXPECT_EQ( c.version, list.GetVersion() );
	}
}

// The positions of the "Level" entries of a list file, in file order.
std::vector< int > WrittenPositions( const std::string& file )
{
	std::vector< int > positions;
	vorn::CXmlNode* root = vorn::LoadXmlTree( file );
	for( int i = 0; root && i < root->GetChildCount(); ++i )
	{
		const vorn::CXmlNode* child = root->GetChild( i );
		if( child->GetName() == "Level" )
			positions.push_back( vorn::CAnyContainerToInt( child->GetAttribute( "position" ) ) );
	}
	vorn::ReleaseXmlNode( root );
	return positions;
}

// A player's list may name any position up to 9999; the entries it leaves
// blank on the way are not written, so one short line cannot make every
// save of the list write ten thousand entries. What was written reads back
// as the same list.
TEST_F(LevelListTest, TheBlankEntriesUpToAFarPositionAreNotWrittenAndComeBackWhenRead)
{
	struct SCase
	{
		const char* what;
		const char* playerFile;
		std::vector< int > written;
	};
	const std::vector< SCase > cases = {
		{ "a level at 9999, a blanked default level and an island without a level",
			"<LevelList version=\"2\"><Level position=\"9999\" filename=\"levels/far.xml\" completed=\"1\"/>"
			"<Level position=\"1\" filename=\"\"/><Level position=\"6\" filename=\"\" island_id=\"3\"/></LevelList>",
			{ 0, 1, 2, 3, 6, 9999 } },
		{ "a blank last entry at 9999 keeps the list's length",
			"<LevelList version=\"2\"><Level position=\"9999\" filename=\"\"/></LevelList>",
			{ 0, 1, 2, 3, 9999 } },
	};
	for( const SCase& c : cases )
	{
		SCOPED_TRACE( c.what );
		WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
		WriteFile( UserFile( PLAYER_LEVEL_LIST_FILE ), c.playerFile );
		std::vector< LevelListEntry > read;
		{
			CQuilloLevelList list;
			ASSERT_EQ( 10000, list.GetLevelCount() );
			read = list.GetLevels();
		}
		EXPECT_EQ( c.written, WrittenPositions( UserFile( PLAYER_LEVEL_LIST_FILE ) ) );

		CQuilloLevelList again;
		ASSERT_EQ( read.size(), again.GetLevels().size() );
		for( std::size_t i = 0; i < read.size(); ++i )
		{
			const LevelListEntry& entry = again.GetLevels()[ i ];
			EXPECT_TRUE( entry.filename == read[ i ].filename && entry.level_name == read[ i ].level_name
				&& entry.completed == read[ i ].completed && entry.island_id == read[ i ].island_id ) << "entry " << i;
		}
	}
}

TEST_F(LevelListTest, AnOlderPlayersListCopiesIslandsKeepsTheDefaultNamesAndIsWrittenInItsVersion)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
	WriteFile( UserFile( PLAYER_LEVEL_LIST_FILE ),
		"<LevelList version=\"1\"><Level position=\"7\" filename=\"levels/a.xml\" level_name=\"Old\" island_id=\"5\" completed=\"1\"/></LevelList>" );
	{
		CQuilloLevelList list;
		EXPECT_EQ( "First", list.GetLevelName( "levels/a.xml" ) );
		EXPECT_EQ( 1, list.CountLevelsOnIsland( 5 ) );
		EXPECT_EQ( 4, list.GetLevelCount() );
	}
	const std::string written = DescribeFile( UserFile( PLAYER_LEVEL_LIST_FILE ) );
	EXPECT_EQ( 0u, written.find( "LevelList[show_map=1 version=1]" ) ) << written;
}

// A star is 0 or 1 as the game writes it: another number is refused (the
// star counts as not collected for the run) and leaves the stars around it.
TEST_F(LevelListTest, OfTwoStarsWithOneIdTheFirstCountsAndAStarOtherThanZeroOrOneIsNotCollected)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE,
		"<LevelList><Level position=\"1\" filename=\"a\"/><StarManager>"
		"<StarData id=\"a_s0\" value=\"0\"/><StarData id=\"a_s0\" value=\"1\"/>"
		"<StarData id=\"a_s1\" value=\"257\"/>"
		"<StarData id=\"a_s2\" value=\"-1\"/>"
		"<StarData id=\"a_s3\" value=\"2\"/>"
		"<StarData id=\"a_s4\" value=\"1\"/>"
		"<StarData value=\"1\"/>"
		"</StarManager></LevelList>" );
	vorn::test::CLogCapture log;
	CQuilloLevelList list;
	CStarManager& stars = list.GetStarManager();
	EXPECT_FALSE( stars.IsStarCollected( "a", 0 ) ) << "the first of two equal ids wins";
	for( const char* value : { "257", "-1", "2" } )
		EXPECT_TRUE( log.Contains( std::string( "The xml-file " ) + DEFAULT_LEVEL_LIST_FILE + " holds value \"" + value +
			"\", which is not a value it takes, the default stands in" ) ) << log.Joined();
	EXPECT_FALSE( stars.IsStarCollected( "a", 1 ) );
	EXPECT_FALSE( stars.IsStarCollected( "a", 2 ) );
	EXPECT_FALSE( stars.IsStarCollected( "a", 3 ) );
	EXPECT_TRUE( stars.IsStarCollected( "a", 4 ) );
	// Counted are the collected stars of the list's levels: a_s4 (the star
	// without an id names no level).
	EXPECT_EQ( 1, stars.GetStarCount( true ) );
	EXPECT_EQ( 1, stars.myLastSeenStarCount );
}

TEST_F(LevelListTest, StarIdsFoldOnlyCapitalLettersAndCollectingMarksOneStar)
{
	EXPECT_EQ( "levels/a.xml_s2", CStarManager::MakeStarId( "Levels/A.xml", 2 ) );
	EXPECT_EQ( "data/\xC4x.xml_s10", CStarManager::MakeStarId( "Data/\xC4X.xml", 10 ) ) << "bytes beyond A to Z stay";

	CQuilloLevelList list;
	list.AddLevel( "Data/L1.xml" );
	CStarManager& stars = list.GetStarManager();
	EXPECT_FALSE( stars.IsStarCollected( "Data/L1.xml", 0 ) );
	stars.CollectStar( "Data/L1.xml", 0 );
	stars.CollectStar( "data/l1.xml", 0 );
	EXPECT_TRUE( stars.IsStarCollected( "data/l1.xml", 0 ) );
	EXPECT_FALSE( stars.IsStarCollected( "data/l1.xml", 1 ) );
	EXPECT_EQ( 1, stars.GetStarCount( true ) );
}

// What a new game would forget: a completed level, or a collected star even
// of a level the list does not hold; a star stored as not collected is none.
TEST_F(LevelListTest, ProgressIsACompletedLevelOrACollectedStar)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
	const struct
	{
		const char* players;
		bool progress;
	} cases[] = {
		{ "<LevelList><Level position=\"1\" filename=\"levels/a.xml\"/></LevelList>", false },
		{ "<LevelList><Level position=\"2\" filename=\"levels/b.xml\" completed=\"1\"/></LevelList>", true },
		{ "<LevelList><StarManager><StarData id=\"levels/a.xml_s0\" value=\"256\"/></StarManager></LevelList>", false },
		{ "<LevelList><StarManager><StarData id=\"own.xml_s0\" value=\"1\"/></StarManager></LevelList>", true },
	};
	for( const auto& c : cases )
	{
		WriteFile( UserFile( PLAYER_LEVEL_LIST_FILE ), c.players );
		CQuilloLevelList list;
		EXPECT_EQ( c.progress, list.HasProgress() ) << c.players;
		list.ResetProgress();
		EXPECT_FALSE( list.HasProgress() ) << c.players;
	}
}

TEST_F(LevelListTest, TheMapCountsTheStarsOfTheOneListAndRemembersTheCountItShowed)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
	CQuilloLevelList* list = CQuilloLevelList::GetSingleton();
	list->GetStarManager().CollectStar( "levels/a.xml", 0 );
	list->GetStarManager().CollectStar( "levels/a.xml", 1 );
	EXPECT_EQ( 2, GetCollectedStarCount() );
	EXPECT_EQ( 0, GetLastShownStarCount() ) << "nothing shown yet";
	EXPECT_EQ( list, StoreShownStarCount() );
	EXPECT_EQ( 2, GetLastShownStarCount() );
	list->GetStarManager().CollectStar( "levels/b.xml", 0 );
	EXPECT_EQ( 3, GetCollectedStarCount() );
	EXPECT_EQ( 2, GetLastShownStarCount() ) << "until the map shows the new count";
	CQuilloLevelList::Delete();
}

TEST_F(LevelListTest, CompletingEveryLevelGivesFiveStarsAnEntryAndTheCurrentLevelRunsOffTheEnd)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
	CQuilloLevelList list;
	EXPECT_EQ( 4, list.CompleteAllLevels() );
	EXPECT_EQ( 20, list.GetStarManager().GetStarCount( true ) ) << "the placeholder counts too";
	EXPECT_TRUE( list.IsLevelCompleted( 0 ) );
	EXPECT_FALSE( std::filesystem::exists( UserFile( PLAYER_LEVEL_LIST_FILE ) ) ) << "nothing saved";

	list.ResetProgress();
	EXPECT_FALSE( list.IsLevelCompleted( 3 ) );
	EXPECT_EQ( 0, list.GetStarManager().GetStarCount( true ) );

	list.SetCurrentLevel( "levels/b.xml" );
	EXPECT_EQ( "levels/c.xml", list.CompleteCurrentLevel() );
	EXPECT_TRUE( list.IsLevelFileCompleted( "levels/b.xml" ) );
	EXPECT_TRUE( std::filesystem::exists( UserFile( PLAYER_LEVEL_LIST_FILE ) ) );
	EXPECT_EQ( "", list.CompleteCurrentLevel() );
	EXPECT_TRUE( list.IsLevelFileCompleted( "levels/c.xml" ) );

	// Past the end nothing changes, and the list is still saved.
	std::filesystem::remove( UserFile( PLAYER_LEVEL_LIST_FILE ) );
	EXPECT_EQ( "", list.CompleteCurrentLevel() );
	EXPECT_TRUE( std::filesystem::exists( UserFile( PLAYER_LEVEL_LIST_FILE ) ) );
}

// The shipped list: the load-level menu gives the last entry no button, so
// the list ends with an entry that is no level; playing on from the last
// level finds no next one, and the islands count only levels.
TEST_F(LevelListTest, TheShippedListEndsWithAnEntryThatIsNoLevel)
{
	const std::string root = std::string( QUILLO_SOURCE_DIR ) + "/";
	WriteFile( DEFAULT_LEVEL_LIST_FILE, ReadFile( root + DEFAULT_LEVEL_LIST_FILE ) );
	CQuilloLevelList list;
	const int count = list.GetLevelCount();
	ASSERT_GE( count, 3 );
	EXPECT_EQ( "", list.GetLevelFile( 0 ) );
	EXPECT_EQ( "", list.GetLevelFile( count - 1 ) ) << "the list's end is no level";
	for( int i = 1; i < count - 1; ++i )
	{
		const std::string file = list.GetLevelFile( i );
		EXPECT_TRUE( std::filesystem::is_regular_file( root + file ) ) << "entry " << i << " '" << file << "' is a level of the game";
	}
	EXPECT_EQ( "data/levels/island2/level15.xml", list.GetLevelFile( count - 2 ) );
	EXPECT_EQ( "Magic Gate", list.GetLevelName( list.GetLevelFile( count - 2 ) ) );

	EXPECT_EQ( 11, list.CountLevelsOnIsland( 1 ) );
	EXPECT_EQ( 5, list.CountLevelsOnIsland( 2 ) );
	EXPECT_EQ( 0, list.CountLevelsOnIsland( 0 ) );
	list.CompleteAllLevels();
	EXPECT_EQ( 11, list.CountCompletedLevelsOnIsland( 1 ) );
	EXPECT_EQ( 5, list.CountCompletedLevelsOnIsland( 2 ) );
	list.ResetProgress();

	// Playing on from the last level: no next level, and it is done.
	list.SetCurrentLevel( "data/levels/island2/level14.xml" );
	EXPECT_EQ( "data/levels/island2/level15.xml", list.CompleteCurrentLevel() );
	EXPECT_EQ( "", list.CompleteCurrentLevel() );
	EXPECT_TRUE( list.IsLevelFileCompleted( "data/levels/island2/level15.xml" ) );
	EXPECT_EQ( 2, list.CountCompletedLevelsOnIsland( 2 ) );
	EXPECT_EQ( 0, list.CountCompletedLevelsOnIsland( 0 ) );
}

TEST_F(LevelListTest, ChangesByFileNameReachTheFirstEntryOfThatNameOnly)
{
	CQuilloLevelList list;
	list.AddLevel( "levels/a.xml" );
	EXPECT_EQ( "levels/a.xml", list.GetLevelFile( 0 ) ) << "an empty list takes it at index 0";
	list.AddLevel( "levels/b.xml" );
	list.AddLevel( "levels/a.xml" );
	EXPECT_EQ( 2, list.GetLevelCount() );
	list.SetLevelCompleted( "levels/b.xml", true );
	list.SetLevelIsland( "levels/b.xml", 4 );
	list.SetLevelIsland( "levels/B.xml", 6 );
	EXPECT_TRUE( list.IsLevelFileCompleted( "levels/b.xml" ) );
	EXPECT_FALSE( list.IsLevelFileCompleted( "levels/B.xml" ) );
	EXPECT_EQ( 1, list.CountLevelsOnIsland( 4 ) );
	EXPECT_EQ( 0, list.CountLevelsOnIsland( 6 ) );
}

TEST_F(LevelListTest, BonusStarsComeFromCompletedLevelsSolvedInEveryWayAndANewOneOpensTheNewStarBox)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
	CQuilloLevelList list;
	test::CGameLines game;
	CSolutionManager& store = *CSolutionManager::GetSingleton();
	CStarManager& stars = list.GetStarManager();
	list.SetLevelCompleted( "levels/a.xml", true );
	list.SetLevelCompleted( "levels/b.xml", true );

	// Not all three kinds in one level: no bonus star.
	CLevelStats elegantOnly = EveryKind( "p0" );
	elegantOnly.myHasAwesomeSolution = false;
	store.AddSolution( "levels/a.xml", elegantOnly );
	EXPECT_EQ( 0, stars.GetStarCount( true ) );

	// The first bonus star: counted by GetStarCount, no box.
	store.AddSolution( "Levels/A.xml", EveryKind( "p1" ) );
	EXPECT_EQ( 1, stars.GetStarCount( true ) );
	EXPECT_TRUE( game.Lines().empty() );

	// A rise from 1 to 2 opens the box, once.
	store.AddSolution( "levels/b.xml", EveryKind( "p2" ) );
	EXPECT_EQ( 1, stars.GetStarCount( true ) ) << "a known bonus count is not counted again";
	EXPECT_TRUE( stars.UpdateBonusStars() );
	EXPECT_FALSE( stars.UpdateBonusStars() );
	EXPECT_EQ( ( std::vector< std::string >{ "OpenPopUp(popup_newstarbox)" } ), game.Lines() );

	// An uncompleted level earns none, but counts on its island.
	store.AddSolution( "levels/c.xml", EveryKind( "p3" ) );
	EXPECT_FALSE( stars.UpdateBonusStars() );
	EXPECT_EQ( 2, stars.GetBonusStarCount() );
	EXPECT_EQ( 2, CountBonusStars( list ) );

	// After a reset the old bonus count shows until it is counted again;
	// the fall opens nothing.
	list.ResetProgress();
	EXPECT_EQ( 2, stars.GetStarCount( true ) );
	EXPECT_FALSE( stars.UpdateBonusStars() );
	EXPECT_EQ( 0, stars.GetStarCount( true ) );
	EXPECT_EQ( 1u, game.Lines().size() );

	// The island counts go through the one list, made here from the
	// test's folder and deleted (and so saved) while that is in place.
	CQuilloLevelList::GetSingleton();
	EXPECT_EQ( 2, CountBonusStarsOnIsland( 1 ) ) << "completion is not needed";
	EXPECT_EQ( 1, CountBonusStarsOnIsland( 2 ) );
	EXPECT_EQ( 2, CountIslandLevels( 1 ) );
	CQuilloLevelList::Delete();
}

// A level of the player's own, a dropped or a downloaded one is not in the
// list: finishing it completes no level of the list, and its stars open no
// island.
TEST_F(LevelListTest, ALevelNotInTheListCompletesNothingAndItsStarsDoNotCount)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
	CQuilloLevelList list;
	list.SetCurrentLevel( "levels/a.xml" );
	list.SetCurrentLevel( "My Levels/Mine.png" );
	EXPECT_EQ( "", list.CompleteCurrentLevel() );
	for( int i = 0; i < list.GetLevelCount(); ++i )
		EXPECT_FALSE( list.IsLevelCompleted( i ) ) << i;
	EXPECT_TRUE( std::filesystem::exists( UserFile( PLAYER_LEVEL_LIST_FILE ) ) ) << "saved all the same";

	CStarManager& stars = list.GetStarManager();
	for( int star = 0; star < 5; ++star )
		stars.CollectStar( "My Levels/Mine.png", star );
	stars.CollectStar( "Levels/A.xml", 0 );
	EXPECT_EQ( 1, stars.GetStarCount( true ) );
	EXPECT_TRUE( stars.IsStarCollected( "My Levels/Mine.png", 0 ) ) << "kept, in case the level joins the list";

	// A level added to the list brings its stars along.
	list.AddLevel( "My Levels/Mine.png" );
	EXPECT_EQ( 6, stars.GetStarCount( true ) );
	EXPECT_TRUE( list.HasLevel( "My Levels/Mine.png" ) );
	EXPECT_FALSE( list.HasLevel( "my levels/mine.png" ) );
}

// A list cut off by a crash keeps what it holds before the cut: those
// levels and stars are still the player's. The file itself is kept beside
// when the list is saved, and the saved list holds what was recovered.
TEST_F(LevelListTest, ACutOffPlayersListKeepsWhatComesBeforeTheCut_TheFileIsKeptBeside)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
	const std::string whole =
		"<LevelList version=\"2\" show_map=\"1\">\n"
		"  <LastPlayedLevel>\n    levels/c.xml\n  </LastPlayedLevel>\n"
		"  <Level completed=\"1\" filename=\"levels/a.xml\" island_id=\"1\" level_name=\"First\" position=\"1\" />\n"
		"  <Level completed=\"1\" filename=\"levels/b.xml\" island_id=\"1\" level_name=\"\" position=\"2\" />\n"
		"  <Level completed=\"1\" filename=\"levels/c.xml\" island_id=\"2\" level_name=\"\" position=\"3\" />\n"
		"  <StarManager>\n"
		"    <StarData id=\"levels/a.xml_s0\" value=\"1\" />\n"
		"    <StarData id=\"levels/b.xml_s0\" value=\"1\" />\n"
		"    <StarData id=\"levels/c.xml_s0\" value=\"1\" />\n"
		"  </StarManager>\n"
		"</LevelList>\n";
	struct Case
	{
		const char* what;
		const char* cutAfter;
		std::vector< bool > completed;
		int stars;
	};
	const Case cases[] = {
		{ "in the stars", "levels/b.xml_s0\" val", { false, true, true, true }, 1 },
		{ "in the levels", "filename=\"levels/b.xml\" island_id=\"1\" level_name=\"\" position=\"2\" />\n  <Lev", { false, true, true, false }, 0 },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		const std::string player = UserFile( PLAYER_LEVEL_LIST_FILE );
		std::filesystem::remove( player + ".damaged" );
		const std::string cut = whole.substr( 0, whole.find( c.cutAfter ) + std::string( c.cutAfter ).size() );
		WriteFile( player, cut );
		{
			vorn::test::CLogCapture log;
			CQuilloLevelList list;
			std::vector< bool > completed;
			for( const LevelListEntry& entry : list.GetLevels() )
				completed.push_back( entry.completed );
			EXPECT_EQ( c.completed, completed );
			EXPECT_EQ( c.stars, list.GetStarManager().GetStarCount( true ) );
			EXPECT_EQ( "First", list.GetLevelName( "levels/a.xml" ) );
			EXPECT_TRUE( log.Contains( "The xml-file " + player + " ends before its element <LevelList> does, only what comes before the cut is read" ) )
				<< log.Joined();
		}
		// Saved at the end: the damaged file beside, the recovered list in
		// its place.
		EXPECT_EQ( cut, ReadFile( player + ".damaged" ) );
		CQuilloLevelList again;
		EXPECT_TRUE( again.IsLevelFileCompleted( "levels/b.xml" ) );
		EXPECT_EQ( c.completed[ 3 ], again.IsLevelFileCompleted( "levels/c.xml" ) );
		EXPECT_EQ( c.stars, again.GetStarManager().GetStarCount( true ) );
	}
}

// A player's list that cannot be read at all (empty, garbage, far too
// large) is never written over with empty progress: it is kept beside
// first, and its reading is logged.
TEST_F(LevelListTest, AnUnreadablePlayersListIsKeptBesideBeforeTheListIsSaved)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
	const std::string player = UserFile( PLAYER_LEVEL_LIST_FILE );
	for( const std::string& bytes : { std::string(), std::string( "\x01\x02\x03 not a list" ) } )
	{
		std::filesystem::remove( player + ".damaged" );
		WriteFile( player, bytes );
		{
			vorn::test::CLogCapture log;
			CQuilloLevelList list;
			EXPECT_EQ( 4, list.GetLevelCount() ) << "the default list";
			EXPECT_TRUE( log.Contains( "The xml-file " + player + " holds no element, it is not read" ) ) << log.Joined();
			list.SetCurrentLevel( "levels/a.xml" );
			list.CompleteCurrentLevel();
			EXPECT_TRUE( log.Contains( "The file " + player + " could not be read, it is kept as " + player + ".damaged" ) );
		}
		EXPECT_EQ( bytes, ReadFile( player + ".damaged" ) );
		EXPECT_NE( std::string::npos, ReadFile( player ).find( "completed=\"1\" filename=\"levels/a.xml\"" ) );
	}
}

// A damaged value of a player's entry stands alone: the entry's other
// values are read, the damaged one keeps what the default list says of that
// level, and an entry whose position is damaged goes to the level of its
// file name. An older list, which lends its values by file name, keeps the
// default list's the same way. The file is kept beside before the list is
// saved over it.
TEST_F(LevelListTest, ADamagedValueOfAnEntryLeavesItsOtherValues)
{
	const std::string player = UserFile( PLAYER_LEVEL_LIST_FILE );
	struct Case
	{
		const char* version;
		// Whether the default list has b completed.
		bool doneByDefault;
		const char* key;
		const char* text;
		// The entry of b as the list holds it.
		bool completed;
		int island;
		const char* name;
	};
	// The player's entry of b: completed, on island 3, named "Bee". The
	// default list has it at 2, on island 1, without a name, and in some
	// rows completed: values other than those of an empty entry, which a
	// damaged value must not fall back to. An older list lends no name.
	const Case cases[] = {
		{ "2", false, "completed", "yes", false, 3, "Bee" },
		{ "2", false, "completed", "2", false, 3, "Bee" },
		{ "2", true, "completed", "yes", true, 3, "Bee" },
		{ "2", true, "completed", "2", true, 3, "Bee" },
		{ "2", false, "island_id", "x", true, 1, "Bee" },
		{ "2", false, "island_id", "-2", true, 1, "Bee" },
		{ "2", false, "island_id", "10000", true, 1, "Bee" },
		{ "2", false, "position", "two", true, 3, "Bee" },
		{ "2", false, "position", "-1", true, 3, "Bee" },
		{ "2", false, "position", "10000", true, 3, "Bee" },
		{ "1", false, "completed", "yes", false, 3, "" },
		{ "1", true, "completed", "yes", true, 3, "" },
		{ "1", false, "island_id", "x", true, 1, "" },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( std::string( "version " ) + c.version + ( c.doneByDefault ? ", b done by default, " : ", " ) + c.key + "=" + c.text );
		std::string defaults = defaultList;
		if( c.doneByDefault )
		{
			const std::string b = "filename=\"levels/b.xml\"";
			defaults.insert( defaults.find( b ) + b.size(), " completed=\"1\"" );
		}
		WriteFile( DEFAULT_LEVEL_LIST_FILE, defaults );
		std::filesystem::remove( player + ".damaged" );
		std::string entry = "<Level completed=\"1\" filename=\"levels/b.xml\" island_id=\"3\" level_name=\"Bee\" position=\"2\"/>";
		const std::string key = std::string( c.key ) + "=\"";
		const std::size_t value = entry.find( key ) + key.size();
		entry.replace( value, entry.find( '"', value ) - value, c.text );
		const std::string bytes = std::string( "<LevelList version=\"" ) + c.version + "\">" + entry +
			"<Level completed=\"1\" filename=\"levels/c.xml\" position=\"3\"/></LevelList>";
		WriteFile( player, bytes );
		{
			vorn::test::CLogCapture log;
			CQuilloLevelList list;
			EXPECT_TRUE( log.Contains( "The xml-file " + player + " holds " + c.key + " \"" + c.text +
				"\", which is not a value it takes, the default stands in" ) ) << log.Joined();
			ASSERT_EQ( 4, list.GetLevelCount() );
			const LevelListEntry& b = list.GetLevels()[ 2 ];
			EXPECT_EQ( "levels/b.xml", b.filename );
			EXPECT_EQ( c.completed, b.completed );
			EXPECT_EQ( c.island, b.island_id );
			EXPECT_EQ( c.name, b.level_name );
			EXPECT_TRUE( list.IsLevelFileCompleted( "levels/c.xml" ) ) << "the next entry is read";
		}
		EXPECT_EQ( bytes, ReadFile( player + ".damaged" ) );
	}
}

// An entry whose position is damaged and whose level the list does not hold
// keeps its values past the last entry; one without a file name holds
// nothing to place.
TEST_F(LevelListTest, AnEntryOfADamagedPositionAndAnUnknownLevelGoesPastTheLast)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
	WriteFile( UserFile( PLAYER_LEVEL_LIST_FILE ),
		"<LevelList version=\"2\"><Level completed=\"1\" filename=\"levels/mine.xml\" island_id=\"4\" position=\"x\"/>"
		"<Level completed=\"1\" filename=\"\" position=\"y\"/>"
		"<Level completed=\"1\" filename=\"levels/e.xml\" position=\"5\"/></LevelList>" );
	{
		CQuilloLevelList list;
		EXPECT_EQ( ( std::vector< std::string >{ "", "levels/a.xml", "levels/b.xml", "levels/c.xml", "", "levels/e.xml",
			"levels/mine.xml" } ), Files( list ) );
		EXPECT_TRUE( list.IsLevelCompleted( 6 ) );
		EXPECT_EQ( 1, list.CountLevelsOnIsland( 4 ) );
		EXPECT_FALSE( list.IsLevelCompleted( 0 ) ) << "the placeholder is no level";
	}
	{
		CQuilloLevelList again;
		EXPECT_TRUE( again.IsLevelFileCompleted( "levels/mine.xml" ) ) << "written back at its new position";
	}

	// Past the last position there is no room: the entry is dropped.
	WriteFile( UserFile( PLAYER_LEVEL_LIST_FILE ),
		"<LevelList version=\"2\"><Level filename=\"levels/far.xml\" position=\"9999\"/>"
		"<Level completed=\"1\" filename=\"levels/late.xml\" position=\"x\"/></LevelList>" );
	CQuilloLevelList full;
	EXPECT_EQ( 10000, full.GetLevelCount() );
	EXPECT_FALSE( full.HasLevel( "levels/late.xml" ) );
}

// The list's version runs up to the one this program writes; another is
// refused, and the list is read as one of the current version.
TEST_F(LevelListTest, AVersionPastTheProgramsOrBelowOneIsRefused)
{
	for( const char* version : { "3", "0", "-1" } )
	{
		SCOPED_TRACE( version );
		WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
		WriteFile( UserFile( PLAYER_LEVEL_LIST_FILE ), std::string( "<LevelList version=\"" ) + version + "\">"
			"<Level completed=\"1\" filename=\"levels/new.xml\" position=\"2\"/></LevelList>" );
		vorn::test::CLogCapture log;
		CQuilloLevelList list;
		EXPECT_TRUE( log.Contains( "The xml-file " + UserFile( PLAYER_LEVEL_LIST_FILE ) + " holds version \"" + version +
			"\", which is not a value it takes, the default stands in" ) ) << log.Joined();
		EXPECT_EQ( CQuilloLevelList::CURRENT_VERSION, list.GetVersion() );
		EXPECT_EQ( "levels/new.xml", list.GetLevelFile( 2 ) );
	}
}

// A player's list that reads but is not a list, or holds a value that does
// not read as its type, is damaged too: its reading is logged, the value
// counts as its default for the run, and the file is kept beside, byte for
// byte, before the list is saved over it.
TEST_F(LevelListTest, APlayersListOfTheWrongKindOrWithValuesOfTheWrongTypeIsKeptBeside)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
	const std::string player = UserFile( PLAYER_LEVEL_LIST_FILE );
	struct Case
	{
		const char* what;
		std::string bytes;
		const char* logged;
		// Whether a and b count as done for the run.
		bool aDone;
		bool bDone;
	};
	const Case cases[] = {
		{ "the solution store's document",
			"<SolutionManager>\n  <Solution time=\"5\">\n    <LevelFilename>levels/b.xml</LevelFilename>\n"
			"    <PlaybackFile>b.xml</PlaybackFile>\n  </Solution>\n</SolutionManager>\n",
			"holds <SolutionManager>, not <LevelList>, it is not read", false, false },
		{ "a completed flag that is no bool",
			"<LevelList version=\"2\"><Level completed=\"yes\" filename=\"levels/a.xml\" position=\"1\"/>"
			"<Level completed=\"1\" filename=\"levels/b.xml\" position=\"2\"/></LevelList>",
			"holds completed \"yes\", which is not a value it takes, the default stands in", false, true },
		{ "a position beyond any number",
			"<LevelList version=\"2\"><Level completed=\"1\" filename=\"levels/a.xml\" position=\"99999999999999999999\"/>"
			"<Level completed=\"1\" filename=\"levels/b.xml\" position=\"2\"/></LevelList>",
			"holds position \"99999999999999999999\", which is not a value it takes, the default stands in", true, true },
		{ "a star of no number",
			"<LevelList version=\"2\"><Level completed=\"1\" filename=\"levels/b.xml\" position=\"2\"/>"
			"<StarManager><StarData id=\"levels/b.xml_s0\" value=\"one\"/></StarManager></LevelList>",
			"holds value \"one\", which is not a value it takes, the default stands in", false, true },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		std::filesystem::remove( player + ".damaged" );
		WriteFile( player, c.bytes );
		{
			vorn::test::CLogCapture log;
			CQuilloLevelList list;
			EXPECT_TRUE( log.Contains( "The xml-file " + player + " " + c.logged ) ) << log.Joined();
			EXPECT_EQ( c.aDone, list.IsLevelFileCompleted( "levels/a.xml" ) );
			EXPECT_EQ( c.bDone, list.IsLevelFileCompleted( "levels/b.xml" ) );
			// The end of a level saves the list.
			list.SetCurrentLevel( "levels/c.xml" );
			list.CompleteCurrentLevel();
		}
		EXPECT_EQ( c.bytes, ReadFile( player + ".damaged" ) );
		EXPECT_NE( std::string::npos, ReadFile( player ).find( "completed=\"1\" filename=\"levels/c.xml\"" ) );
	}
}

// The stars the map last acknowledged include the bonus stars of the saved
// progress: a start does not take them for new ones and play the islands'
// unlocking again.
TEST_F(LevelListTest, TheLastSeenStarsOfASavedListIncludeItsBonusStars)
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE, defaultList );
	WriteFile( UserFile( PLAYER_LEVEL_LIST_FILE ),
		"<LevelList version=\"2\"><Level position=\"1\" filename=\"levels/a.xml\" completed=\"1\"/>"
		"<StarManager><StarData id=\"levels/a.xml_s0\" value=\"1\"/><StarData id=\"levels/a.xml_s1\" value=\"1\"/></StarManager></LevelList>" );
	CSolutionManager::GetSingleton()->AddSolution( "levels/a.xml", EveryKind( "p1" ) );
	test::CGameLines game;
	CQuilloLevelList list;
	CStarManager& stars = list.GetStarManager();
	EXPECT_EQ( 3, stars.GetStarCount( true ) );
	EXPECT_EQ( 3, stars.myLastSeenStarCount ) << "two stars and the bonus star were seen before";
	EXPECT_FALSE( stars.UpdateBonusStars() );
	EXPECT_EQ( 3, stars.myLastSeenStarCount );
	EXPECT_TRUE( game.Lines().empty() );
}

TEST_F(LevelListTest, AFileThatCannotBeWrittenLeavesTheOldOne)
{
	CQuilloLevelList list;
	list.AddLevel( "levels/a.xml" );
	const std::string target = "blocked/list.xml";
	WriteFile( target, "old" );
	EXPECT_TRUE( list.SaveTo( target ) );
	{
		const vorn::test::CFullDisk full;
		EXPECT_FALSE( list.SaveTo( target ) );
	}
	EXPECT_NE( std::string::npos, ReadFile( target ).find( "levels/a.xml" ) ) << "the earlier save stays whole";
}

} // namespace
} // namespace quillo
