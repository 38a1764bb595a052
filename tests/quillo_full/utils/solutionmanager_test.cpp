// The store of saved solutions: lower-case level keys, playback files kept
// once per level in the order of adding, and its file with one "Solution"
// element per record.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "quillo_full/utils/solutionmanager.h"
#include "tests/vorn/utils/filesystem/fulldisk.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

CLevelStats Solution(const std::string& playbackFile, int drawnObjects = 1)
{
	CLevelStats stats;
	stats.myPlaybackFile = playbackFile;
	stats.myDrawnObjects = drawnObjects;
	stats.myTime = 1200;
	return stats;
}

// The store written into a root element, as the one-line picture of its tree.
std::string Written(const CSolutionManager& store)
{
	vorn::CXmlNode* root = vorn::ObjectToXmlNode( store, SOLUTION_STORE_ROOT );
	const std::string tree = vorn::test::DescribeXmlTree( root );
	vorn::ReleaseXmlNode( root );
	return tree;
}

TEST(SolutionManager, KeysAreLowerCaseAndPlaybackFilesCountOncePerLevel)
{
	CSolutionManager store;
	store.AddSolution( "data/levels/Island1/Level3.xml", Solution( "My Solutions/a.xml" ) );

	EXPECT_TRUE( store.HasLevel( "data/levels/island1/level3.xml" ) );
	EXPECT_TRUE( store.HasLevel( "DATA/levels/ISLAND1/level3.XML" ) );
	ASSERT_EQ( 1u, store.GetAllSolutions().size() );
	EXPECT_EQ( "data/levels/island1/level3.xml", store.GetAllSolutions().begin()->first );
	// The record keeps the name as it was given.
	EXPECT_EQ( "data/levels/Island1/Level3.xml", store.GetSolutions( "data/levels/island1/level3.xml" ).front().myLevelFilename );

	// Writing names the level as the record has it: on a disk that tells
	// capitals apart a lower-cased name would be a file that is not there.
	EXPECT_EQ( "SolutionManager{Solution[clicked_ball=0 drawing_under_the_ball=0 drawn_objects=1 drawn_pins=0 "
		"drawn_ropes=0 erased_objects=0 has_awesome_solution=0 time=1200]"
		"{LevelFilename'data/levels/Island1/Level3.xml',PlaybackFile'My Solutions/a.xml',Version'1.0.0'}}",
		Written( store ) );

	// The same playback file under the name in other capitals is not added
	// again, but the name given last is the level's (the solution folder,
	// read after the store, gives the name the solution's own file has);
	// playback files themselves are compared exactly.
	store.AddSolution( "DATA/LEVELS/island1/LEVEL3.xml", Solution( "My Solutions/a.xml", 7 ) );
	EXPECT_TRUE( store.HasSolution( "data/levels/island1/level3.xml", "My Solutions/a.xml" ) );
	EXPECT_FALSE( store.HasSolution( "data/levels/island1/level3.xml", "My Solutions/A.xml" ) );
	ASSERT_EQ( 1u, store.GetSolutions( "data/levels/island1/level3.xml" ).size() );
	EXPECT_EQ( 1, store.GetSolutions( "data/levels/island1/level3.xml" ).front().myDrawnObjects );
	EXPECT_EQ( "DATA/LEVELS/island1/LEVEL3.xml", store.GetSolutions( "data/levels/island1/level3.xml" ).front().myLevelFilename );
}

// A store written by an older game named every level in lower case; the
// player's solution folder, read after it, gives the names back.
TEST(SolutionManager, TheStoreWritesTheLevelsOwnNameAndTheFolderMendsALowerCasedOne)
{
	const std::string file = vorn::test::ScratchPath( "store_capitals.xml" );
	CSolutionManager store;
	store.AddSolution( "My Levels/Big Bridge.png", Solution( "My Solutions/bridge.xml" ) );
	ASSERT_TRUE( store.SaveToFile( file ) );
	CSolutionManager read;
	ASSERT_TRUE( read.LoadFromFile( file ) );
	EXPECT_EQ( "My Levels/Big Bridge.png", read.GetSolutions( "my levels/big bridge.png" ).front().myLevelFilename );

	vorn::test::WriteTextFile( file,
		"<SolutionManager><Solution time=\"5\"><LevelFilename>my levels/big bridge.png</LevelFilename>"
		"<PlaybackFile>My Solutions/bridge.xml</PlaybackFile></Solution></SolutionManager>" );
	CSolutionManager old;
	ASSERT_TRUE( old.LoadFromFile( file ) );
	old.AddSolution( "My Levels/Big Bridge.png", Solution( "My Solutions/bridge.xml" ) );
	ASSERT_EQ( 1u, old.GetSolutions( "my levels/big bridge.png" ).size() );
	EXPECT_EQ( "My Levels/Big Bridge.png", old.GetSolutions( "my levels/big bridge.png" ).front().myLevelFilename );
	EXPECT_EQ( 5u, old.GetSolutions( "my levels/big bridge.png" ).front().myTime ) << "the store's record stays";
}

TEST(SolutionManager, KeepsTheOrderOfAddingPerLevel)
{
	CSolutionManager store;
	store.AddSolution( "b.xml", Solution( "two.xml", 2 ) );
	store.AddSolution( "a.xml", Solution( "one.xml", 1 ) );
	store.AddSolution( "b.xml", Solution( "one.xml", 3 ) );
	// The same playback file under another level is another solution.
	store.AddSolution( "c.xml", Solution( "one.xml", 4 ) );

	const CSolutionManager::SolutionList& b = store.GetSolutions( "B.xml" );
	ASSERT_EQ( 2u, b.size() );
	EXPECT_EQ( "two.xml", b.front().myPlaybackFile );
	EXPECT_EQ( "one.xml", b.back().myPlaybackFile );
	EXPECT_TRUE( store.HasSolution( "c.xml", "one.xml" ) );

	// Written in key order, then in the order of adding; read back alike.
	vorn::CXmlNode* root = vorn::ObjectToXmlNode( store, SOLUTION_STORE_ROOT );
	ASSERT_EQ( 4, root->GetChildCount() );
	CSolutionManager read;
	read.AddSolution( "stale.xml", Solution( "stale.xml" ) );
	vorn::XmlNodeToObject( root, read );
	vorn::ReleaseXmlNode( root );
	EXPECT_FALSE( read.HasLevel( "stale.xml" ) );
	int drawn = 0;
	for( const auto& level : read.GetAllSolutions() )
		for( const CLevelStats& stats : level.second )
			drawn = drawn * 10 + stats.myDrawnObjects;
	EXPECT_EQ( 1234, drawn );

	// Asking for a level without solutions gives it an empty list.
	EXPECT_FALSE( store.HasLevel( "d.xml" ) );
	EXPECT_TRUE( store.GetSolutions( "d.xml" ).empty() );
	EXPECT_TRUE( store.HasLevel( "d.xml" ) );
	store.Clear();
	EXPECT_TRUE( store.GetAllSolutions().empty() );
}

TEST(SolutionManager, TheRecordWritesItsFilesOnlyWhenAsked)
{
	CLevelStats fresh;
	fresh.mySerializeFiles = true;
	vorn::CXmlNode* withFiles = vorn::ObjectToXmlNode( fresh, "Solution" );
	EXPECT_EQ( "Solution[clicked_ball=0 drawing_under_the_ball=0 drawn_objects=0 drawn_pins=0 drawn_ropes=0 "
		"erased_objects=0 has_awesome_solution=0 time=0]{LevelFilename,PlaybackFile,Version'1.0.0'}",
		vorn::test::DescribeXmlTree( withFiles ) );
	vorn::ReleaseXmlNode( withFiles );

	CLevelStats plain = Solution( "p.xml" );
	plain.myLevelFilename = "l.xml";
	plain.myHasAwesomeSolution = true;
	vorn::CXmlNode* element = vorn::ObjectToXmlNode( plain, "LevelStats" );
	ASSERT_EQ( 8, element->GetAttributeCount() );
	const char* const order[] = { "time", "drawn_objects", "drawn_ropes", "clicked_ball", "drawn_pins",
		"drawing_under_the_ball", "erased_objects", "has_awesome_solution" };
	for( int i = 0; i < 8; ++i )
		EXPECT_EQ( order[ i ], element->GetAttributeName( i ) );
	EXPECT_EQ( 0, element->GetChildCount() );

	// Read into a record that expects the files, the strings stay.
	CLevelStats read;
	read.mySerializeFiles = true;
	read.myLevelFilename = "kept.xml";
	read.myPlaybackFile = "kept too.xml";
	ReadLevelStatsXml( element, read );
	vorn::ReleaseXmlNode( element );
	EXPECT_EQ( "kept.xml", read.myLevelFilename );
	EXPECT_EQ( "kept too.xml", read.myPlaybackFile );
	EXPECT_EQ( "1.0.0", read.myVersion );
	EXPECT_EQ( 1200u, read.myTime );
	EXPECT_TRUE( read.myHasAwesomeSolution );

	// Reset keeps the level file name.
	read.Reset();
	EXPECT_EQ( "kept.xml", read.myLevelFilename );
	EXPECT_EQ( "", read.myPlaybackFile );
	EXPECT_EQ( 0u, read.myTime );
	EXPECT_FALSE( read.mySerializeFiles );
}

TEST(SolutionManager, LoadsTheStoreAndSkipsWhatIsNoSolution)
{
	const std::string file = vorn::test::ScratchPath( "junk_store.xml" );
	vorn::test::WriteTextFile( file,
		"<SolutionManager>\n"
		"  <Junk time=\"5\"/>\n"
		"  <Solution time=\"70\" drawn_pins=\"x\" clicked_ball=\"2\">\n"
		"    <LevelFilename>Data/Levels/A.xml</LevelFilename>\n"
		"    <PlaybackFile>sol.xml</PlaybackFile>\n"
		"  </Solution>\n"
		"  <Solution time=\"9\"><PlaybackFile>nameless.xml</PlaybackFile></Solution>\n"
		"</SolutionManager>\n" );
	CSolutionManager store;
	ASSERT_TRUE( store.LoadFromFile( file ) );
	ASSERT_EQ( 1u, store.GetAllSolutions().size() );
	const CLevelStats& a = store.GetSolutions( "data/levels/a.xml" ).front();
	EXPECT_EQ( 70u, a.myTime );
	EXPECT_EQ( 2, a.myClickedBall );
	EXPECT_EQ( 0, a.myDrawnPins );
	EXPECT_EQ( "1.0.0", a.myVersion );
	// Without a level file name the solution lies under no level: it waits
	// for the solution file it names.
	EXPECT_FALSE( store.HasLevel( "" ) );
	EXPECT_EQ( 9u, store.TakeUnplacedRecord( "nameless.xml", CLevelStats() ).myTime );

	// A missing file says so once and leaves the store.
	vorn::test::CLogCapture log;
	EXPECT_FALSE( store.LoadFromFile( vorn::test::ScratchPath( "missing.xml" ) ) );
	EXPECT_EQ( 1u, store.GetAllSolutions().size() );
	EXPECT_EQ( 1u, log.Lines().size() );
}

// A store that reads but is another file's document, or holds a count that
// does not read as a number, is damaged: its reading is logged, the count
// is its default for the run, and the file is kept beside, byte for byte,
// before the store is saved over it.
TEST(SolutionManager, AStoreOfTheWrongKindOrWithValuesOfTheWrongTypeIsKeptBeside)
{
	const std::string file = vorn::test::ScratchPath( "wrong_store.xml" );
	const std::string record = "<LevelFilename>levels/a.xml</LevelFilename><PlaybackFile>a1.xml</PlaybackFile>";
	struct Case
	{
		const char* what;
		std::string bytes;
		const char* logged;
		// The records read, and the time and objects of the first.
		size_t records;
		unsigned int time;
		int drawn;
	};
	const Case cases[] = {
		{ "the progress document",
			"<LevelList show_map=\"1\" version=\"2\">\n  <Level completed=\"1\" filename=\"levels/a.xml\" position=\"1\" />\n</LevelList>\n",
			"holds <LevelList>, not <SolutionManager>, it is not read", 0, 0, 0 },
		{ "a time of no number",
			"<SolutionManager><Solution time=\"ten\" drawn_objects=\"3\">" + record + "</Solution></SolutionManager>",
			"holds time \"ten\", which is not a value it takes, the default stands in", 1, 0, 3 },
		{ "objects with a tail",
			"<SolutionManager><Solution time=\"70\" drawn_objects=\"2x\">" + record + "</Solution></SolutionManager>",
			"holds drawn_objects \"2x\", which is not a value it takes, the default stands in", 1, 70, 0 },
		{ "a negative time",
			"<SolutionManager><Solution time=\"-5\" drawn_objects=\"1\">" + record + "</Solution></SolutionManager>",
			"holds time \"-5\", which is not a value it takes, the default stands in", 1, 0, 1 },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		std::filesystem::remove( file + ".damaged" );
		vorn::test::WriteTextFile( file, c.bytes );
		CSolutionManager store;
		{
			vorn::test::CLogCapture log;
			store.LoadFromFile( file );
			EXPECT_TRUE( log.Contains( "The xml-file " + file + " " + c.logged ) ) << log.Joined();
		}
		const CSolutionManager::SolutionList read = store.GetLevelSolutions( "levels/a.xml" );
		ASSERT_EQ( c.records, read.size() );
		if( c.records > 0 )
		{
			EXPECT_EQ( c.time, read.front().myTime );
			EXPECT_EQ( c.drawn, read.front().myDrawnObjects );
		}
		ASSERT_TRUE( store.SaveToFile( file ) );
		EXPECT_EQ( c.bytes, vorn::test::ReadTextFile( file + ".damaged" ) );
	}
}

// A store cut off by a crash still holds the records before the cut: an
// awesome solution there keeps its mark, and the file is kept beside.
TEST(SolutionManager, ACutOffStoreKeepsTheRecordsBeforeTheCut)
{
	const std::string file = vorn::test::ScratchPath( "cut_store.xml" );
	std::filesystem::remove( file + ".damaged" );
	const std::string cut =
		"<SolutionManager>\n"
		"  <Solution drawn_objects=\"1\" has_awesome_solution=\"1\" time=\"300\">\n"
		"    <LevelFilename>levels/a.xml</LevelFilename>\n"
		"    <PlaybackFile>a1.xml</PlaybackFile>\n"
		"    <Version>1.2.0</Version>\n"
		"  </Solution>\n"
		"  <Solution drawn_objects=\"4\" time=\"900\">\n"
		"    <LevelFilename>levels/b.xml</LevelFilename>\n"
		"    <PlaybackFile>b1.x";
	vorn::test::WriteTextFile( file, cut );
	CSolutionManager store;
	vorn::test::CLogCapture log;
	EXPECT_TRUE( store.LoadFromFile( file ) );
	EXPECT_TRUE( store.HasAwesomeSolution( "levels/a.xml" ) );
	EXPECT_TRUE( store.HasSolution( "levels/a.xml", "a1.xml" ) );
	EXPECT_FALSE( store.HasSolution( "levels/b.xml", "b1.x" ) ) << "a file name cut short is no file of the player's";
	EXPECT_TRUE( log.Contains( "The xml-file " + file + " ends before its element <SolutionManager> does, only what comes before the cut is read" ) )
		<< log.Joined();
	ASSERT_TRUE( store.SaveToFile( file ) );
	EXPECT_EQ( cut, vorn::test::ReadTextFile( file + ".damaged" ) );
	CSolutionManager again;
	ASSERT_TRUE( again.LoadFromFile( file ) );
	EXPECT_TRUE( again.HasAwesomeSolution( "levels/a.xml" ) );
}

// Every value of a record is read against what the game writes: a count
// below zero, a flag other than 0 or 1 or a version that is not digits and
// dots is refused, its default stands in for the run, the rest of the
// record stays, and the file is kept beside. A level the installation does
// not list may be sound: it is kept and written back as it was.
TEST(SolutionManager, EveryValueOfARecordIsReadAgainstWhatTheGameWrites)
{
	const std::string file = vorn::test::ScratchPath( "ranged_store.xml" );
	const std::string files = "<LevelFilename>levels/a.xml</LevelFilename><PlaybackFile>a1.xml</PlaybackFile>";
	struct Case
	{
		const char* key;
		// Nothing refused: the value is written back as it was.
		const char* text;
		bool refused;
	};
	const Case cases[] = {
		{ "drawn_objects", "-1", true },
		{ "drawn_ropes", "-2", true },
		{ "clicked_ball", "-3", true },
		{ "drawn_pins", "-4", true },
		{ "drawing_under_the_ball", "-5", true },
		{ "erased_objects", "-2147483648", true },
		{ "has_awesome_solution", "2", true },
		{ "drawn_objects", "2147483647", false },
		{ "erased_objects", "0", false },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( std::string( c.key ) + "=" + c.text );
		std::filesystem::remove( file + ".damaged" );
		const std::string bytes = "<SolutionManager><Solution time=\"70\" " + std::string( c.key ) + "=\"" + c.text + "\">" + files
			+ "<Version>1.2.0</Version></Solution></SolutionManager>";
		vorn::test::WriteTextFile( file, bytes );
		CSolutionManager store;
		{
			vorn::test::CLogCapture log;
			ASSERT_TRUE( store.LoadFromFile( file ) );
			EXPECT_EQ( c.refused, log.Contains( "The xml-file " + file + " holds " + c.key + " \"" + c.text + "\", which is not a value it takes, the default stands in" ) )
				<< log.Joined();
		}
		const CSolutionManager::SolutionList read = store.GetLevelSolutions( "levels/a.xml" );
		ASSERT_EQ( 1u, read.size() ) << "the rest of the record stays";
		EXPECT_EQ( 70u, read.front().myTime );
		EXPECT_EQ( "a1.xml", read.front().myPlaybackFile );
		EXPECT_EQ( "1.2.0", read.front().myVersion );
		ASSERT_TRUE( store.SaveToFile( file ) );
		const std::string written = vorn::test::ReadTextFile( file );
		if( c.refused )
		{
			EXPECT_EQ( bytes, vorn::test::ReadTextFile( file + ".damaged" ) );
			EXPECT_EQ( std::string::npos, written.find( std::string( c.key ) + "=\"" + c.text + "\"" ) ) << written;
		}
		else
		{
			EXPECT_FALSE( std::filesystem::exists( file + ".damaged" ) );
			EXPECT_NE( std::string::npos, written.find( std::string( c.key ) + "=\"" + c.text + "\"" ) ) << written;
		}
	}
	// A version of other signs is refused alike, the default stands in.
	std::filesystem::remove( file + ".damaged" );
	vorn::test::WriteTextFile( file, "<SolutionManager><Solution time=\"70\">" + files + "<Version>1.2;rm</Version></Solution></SolutionManager>" );
	CSolutionManager store;
	ASSERT_TRUE( store.LoadFromFile( file ) );
	ASSERT_EQ( 1u, store.GetLevelSolutions( "levels/a.xml" ).size() );
	EXPECT_EQ( "1.0.0", store.GetLevelSolutions( "levels/a.xml" ).front().myVersion );
	ASSERT_TRUE( store.SaveToFile( file ) );
	EXPECT_TRUE( std::filesystem::exists( file + ".damaged" ) );
}

// A store cut inside a record's level name leaves that record without a
// level: it is left out of the live store, where its awesome mark would
// count for no level, and stays in the kept copy; the solution file it
// names places it again, marks and all.
TEST(SolutionManager, ARecordWithoutItsLevelWaitsForTheSolutionFileItNames)
{
	const std::string file = vorn::test::ScratchPath( "cut_level_store.xml" );
	std::filesystem::remove( file + ".damaged" );
	const std::string whole =
		"<SolutionManager>\n"
		"  <Solution drawn_objects=\"4\" has_awesome_solution=\"1\" time=\"900\">\n"
		"    <PlaybackFile>b1.xml</PlaybackFile>\n"
		"    <Version>1.2.0</Version>\n"
		"  </Solution>\n"
		"  <Solution drawn_objects=\"1\" has_awesome_solution=\"1\" time=\"300\">\n"
		"    <LevelFilename>levels/a.xml</LevelFilename>\n"
		"    <PlaybackFile>a1.xml</PlaybackFile>\n"
		"  </Solution>\n"
		"  <Solution drawn_objects=\"2\" has_awesome_solution=\"1\" time=\"500\">\n"
		"    <LevelFilename>levels/c.x";
	vorn::test::WriteTextFile( file, whole );
	CSolutionManager store;
	vorn::test::CLogCapture log;
	ASSERT_TRUE( store.LoadFromFile( file ) );
	EXPECT_FALSE( store.HasLevel( "" ) ) << "no record lies under no level";
	EXPECT_FALSE( store.HasAwesomeSolution( "" ) );
	EXPECT_TRUE( store.HasAwesomeSolution( "levels/a.xml" ) );
	EXPECT_EQ( 1u, store.GetAllSolutions().size() );
	// The solution folder, read next, finds b1.xml's level.
	CLevelStats fromFile;
	fromFile.myPlaybackFile = "b1.xml";
	fromFile.myDrawnObjects = 7;
	const CLevelStats placed = store.TakeUnplacedRecord( "b1.xml", fromFile );
	EXPECT_TRUE( placed.myHasAwesomeSolution );
	EXPECT_EQ( 4, placed.myDrawnObjects );
	EXPECT_EQ( 7, store.TakeUnplacedRecord( "b1.xml", fromFile ).myDrawnObjects ) << "a record is placed once";
	EXPECT_EQ( 7, store.TakeUnplacedRecord( "c1.xml", fromFile ).myDrawnObjects );
	ASSERT_TRUE( store.SaveToFile( file ) );
	EXPECT_EQ( whole, vorn::test::ReadTextFile( file + ".damaged" ) );
}

TEST(SolutionManager, AFailedSaveLeavesTheOldFile)
{
	const std::string file = vorn::test::ScratchPath( "solution_manager.xml" );
	const std::string blocker = file + ".part";
	std::filesystem::remove_all( blocker );
	CSolutionManager store;
	store.AddSolution( "a.xml", Solution( "a1.xml" ) );
	ASSERT_TRUE( store.SaveToFile( file ) );
	const std::string saved = vorn::test::ReadTextFile( file );

	CSolutionManager again;
	ASSERT_TRUE( again.LoadFromFile( file ) );
	EXPECT_EQ( Written( store ), Written( again ) );

	// No room for the new text: the save fails.
	store.AddSolution( "b.xml", Solution( "b1.xml" ) );
	vorn::test::CLogCapture log;
	{
		const vorn::test::CFullDisk full;
		EXPECT_FALSE( store.SaveToFile( file ) );
	}
	EXPECT_EQ( saved, vorn::test::ReadTextFile( file ) );
	ASSERT_EQ( 2u, log.Lines().size() );
	EXPECT_EQ( "Could not save " + file + ": " + std::strerror( EFBIG ), log.Lines()[ 0 ].first );
	EXPECT_FALSE( std::filesystem::exists( std::filesystem::symlink_status( blocker ) ) ) << "nothing is left beside it";
}

} // end of anonymous namespace
} // end of namespace quillo
