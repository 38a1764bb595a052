// Every file the game writes for the player reads back whole: written from
// a state that makes unusual records, the next start reads it with no value
// refused and nothing taken for damage, and writes the same bytes again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "quillo_full/options/globaloptions.h"
#include "quillo_full/playbackplayer.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/ui/xmlresourcemanager.h"
#include "quillo_full/utils/colorcollection.h"
#include "quillo_full/utils/quillolevellist.h"
#include "quillo_full/utils/solutionfiles.h"
#include "quillo_full/utils/solutionmanager.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "vorn/gfx/windowarguments.h"
#include "vorn/utils/filesystem/damagedfiles.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using test::ReadFile;
using test::WriteFile;

const char* const LEVEL_A = "levels/island1/a.xml";
const char* const LEVEL_B = "levels/island1/b.xml";
const char* const OWN_LEVEL = "My Levels/mine.png";
const char* const MAP_COLORS_FILE = "data/map/map_colors.xml";
const char* const MAP_DRAWING_FILE = "data/map/island01_drawing.xml";
// A name of the player's with spaces and the signs XML escapes.
const char* const ODD_NAME = "My Levels/<Tom> & \"Jerry's\" bridge.png";
// Names a file system gives as they are: blanks at their ends or alone,
// tabs, line ends and other control characters, the text of a character
// reference, and bytes above 0x7F (UTF-8 and Latin-1).
const char* const END_BLANK_NAME = "My Levels/end.png ";
const char* const START_BLANK_NAME = " My Levels/start.png";
const char* const BLANKS_NAME = "  ";
const char* const CONTROL_NAME = "My Levels/\ttwo\nlines\r\x01\x1f.png\t";
const char* const REFERENCE_NAME = "My Levels/caf&#233; &#xe9;\xc3\xa9\xe9.png";

// The solution folder's file of a head that names no level, as one copied in
// by hand or written by another program leaves it.
const char* const NAMELESS_SOLUTION = "<Playback version=\"1.2.0\">\n"
	"  <LevelStats time=\"900\" drawn_objects=\"2\" />\n"
	"  <LevelData>\n  </LevelData>\n</Playback>\n";

// The installation a start reads beside the player's files.
void WriteInstallation()
{
	WriteFile( DEFAULT_LEVEL_LIST_FILE,
		"<LevelList show_map=\"1\" version=\"2\">\n"
		"  <Level completed=\"0\" filename=\"\" island_id=\"0\" level_name=\"\" position=\"0\" />\n"
		"  <Level completed=\"0\" filename=\"levels/island1/a.xml\" island_id=\"1\" level_name=\"A\" position=\"1\" />\n"
		"  <Level completed=\"0\" filename=\"levels/island1/b.xml\" island_id=\"1\" level_name=\"B\" position=\"2\" />\n"
		"</LevelList>\n" );
	WriteFile( MAP_COLORS_FILE,
		"<ColorScheme>\n  <CurrentColor>0</CurrentColor>\n"
		"  <Color a=\"255\" b=\"10\" g=\"20\" r=\"200\" />\n"
		"  <Color a=\"255\" b=\"200\" g=\"20\" r=\"10\" />\n"
		"  <Color a=\"0\" b=\"0\" g=\"0\" r=\"0\" />\n"
		"</ColorScheme>\n" );
}

// One start of the game and its end, as far as each file goes: the file
// read where and as the game reads it, the change made, and the file
// written as the game writes it.

void ProgressRun( const std::function< void( CQuilloLevelList& ) >& change )
{
	change( *CQuilloLevelList::GetSingleton() );
	CQuilloLevelList::Delete();
}

void StoreRun( const std::function< void( CSolutionManager& ) >& change )
{
	CSolutionManager store;
	const std::string file = vorn::CFileSystemUtils::GetAppDataFileIfExists( SOLUTION_STORE_FILE );
	if( vorn::CFileSystemUtils::FileExists( file ) )
		store.LoadFromFile( file );
	LoadSolutionFolder( "My Solutions", store );
	change( store );
	store.SaveToFile( vorn::CFileSystemUtils::GetAppDataPath( SOLUTION_STORE_FILE ) );
}

void OptionsRun( const std::function< void( CGlobalOptions& ) >& change )
{
	change( *CGlobalOptions::GetSingleton() );
	CGlobalOptions::Delete();
}

// As the map reads its colours when it opens and writes them when it goes.
void ColoursRun( const std::function< void( CColorCollection& ) >& change )
{
	CXmlResourceManager cache;
	CXmlResourceEntry* colors = cache.GetResource( MAP_COLORS_FILE, true );
	ASSERT_TRUE( colors && colors->tree );
	CColorCollection scheme;
	vorn::CXmlSerializer reader( colors->tree, vorn::CXmlSerializer::MODE_READ );
	reader.SetFileName( colors->readFrom );
	scheme.Serialize( reader );
	vorn::EndPlayerFileRead( reader );
	change( scheme );
	colors->SetTree( vorn::ObjectToXmlNode( scheme, "ColorScheme" ) );
	colors->modified = true;
}

void DrawingRun( const std::function< void( CQuilloDrawingDataCollection& ) >& change )
{
	CQuilloDrawingResourceManager cache;
	CDrawingResourceEntry* entry = cache.GetDrawing( MAP_DRAWING_FILE, true );
	ASSERT_TRUE( entry && entry->drawing.Get() );
	change( *entry->drawing.Get() );
	cache.MarkDrawingModified( MAP_DRAWING_FILE, entry->drawing );
}

// A solution saved as the recorder saves it when a level is won: its file in
// My Solutions, and its record in the store under the level's name.
void SaveSolution( CSolutionManager& store, const std::string& level, const std::string& file )
{
	CLevelStats stats;
	stats.myTime = 1200;
	stats.myDrawnObjects = 1;
	std::filesystem::create_directories( std::filesystem::path( file ).parent_path() );
	CPlaybackPlayer player;
	player.SetLevelFile( level );
	player.SetStats( stats );
	ASSERT_TRUE( player.SaveSolutionFile( file ) );
	stats.myPlaybackFile = file;
	store.AddSolution( level, stats );
}

CQuilloDrawingData* Stroke( const PointList& points, const std::string& brush )
{
	CQuilloDrawingData* stroke = new CQuilloDrawingData( points, Color( 10, 20, 30, 255 ), Vec2i( 0, 0 ) );
	stroke->SetBrushFile( brush );
	return stroke;
}

struct CRoundTrip
{
	const char* what;
	// The per-user file.
	const char* file;
	// The start that makes the state and writes the file.
	std::function< void() > first;
	// A later start that changes nothing.
	std::function< void() > again;
	// What the first start wrote is looked at too, when there is more to
	// see than that it reads back (a value the reader takes otherwise
	// than the game meant, the same at every start).
	std::function< void( const std::string& written ) > check = nullptr;
};

template< class T >
std::function< void() > Unchanged( void ( *run )( const std::function< void( T& ) >& ) )
{
	return [run]() { run( []( T& ) {} ); };
}

class PlayerFilesTest : public test::ProgressFolderTest
{
protected:
	void SetUp() override
	{
		test::ProgressFolderTest::SetUp();
		WriteInstallation();
		vorn::damagedfiles::ForgetAll();
	}
	void TearDown() override
	{
		CQuilloLevelList::Delete();
		vorn::damagedfiles::ForgetAll();
		test::ProgressFolderTest::TearDown();
	}
};

TEST_F( PlayerFilesTest, EveryFileTheGameWritesReadsBackWhole )
{
	const auto progress = Unchanged< CQuilloLevelList >( ProgressRun );
	const auto store = Unchanged< CSolutionManager >( StoreRun );
	const auto options = Unchanged< CGlobalOptions >( OptionsRun );
	const auto colours = Unchanged< CColorCollection >( ColoursRun );
	const auto drawing = Unchanged< CQuilloDrawingDataCollection >( DrawingRun );
	const std::vector< CRoundTrip > trips = {
		// --- the progress ---
		{ "a level not on the list, done", PLAYER_LEVEL_LIST_FILE, [] { ProgressRun( []( CQuilloLevelList& list ) {
			list.AddLevel( OWN_LEVEL );
			list.SetLevelCompleted( OWN_LEVEL, true );
		} ); }, progress },
		{ "a star the level lacks, and stars of a level not on the list", PLAYER_LEVEL_LIST_FILE, [] { ProgressRun( []( CQuilloLevelList& list ) {
			list.GetStarManager().CollectStar( LEVEL_A, 9 );
			list.GetStarManager().CollectStar( OWN_LEVEL, 0 );
		} ); }, progress },
		// As the cheat of every star leaves them: the placeholder, a level
		// of no name, has its stars too.
		{ "stars of the empty name", PLAYER_LEVEL_LIST_FILE, [] { ProgressRun( []( CQuilloLevelList& list ) {
			for( int star = 0; star < 5; ++star )
				list.GetStarManager().CollectStar( "", star );
		} ); }, progress },
		{ "no level played last", PLAYER_LEVEL_LIST_FILE, [] { ProgressRun( []( CQuilloLevelList& list ) {
			list.myLastPlayedLevel.clear();
		} ); }, progress },
		{ "a name with spaces and XML's signs", PLAYER_LEVEL_LIST_FILE, [] { ProgressRun( []( CQuilloLevelList& list ) {
			list.AddLevel( ODD_NAME );
			list.SetLevelCompleted( ODD_NAME, true );
			list.GetStarManager().CollectStar( ODD_NAME, 1 );
			list.myLastPlayedLevel = ODD_NAME;
		} ); }, progress },
		// The map's data name the islands; a map of the player's own may name
		// one the list does not count.
		{ "islands the map names out of the list's range", PLAYER_LEVEL_LIST_FILE, [] { ProgressRun( []( CQuilloLevelList& list ) {
			list.SetLevelIsland( LEVEL_A, -1 );
			list.SetLevelIsland( LEVEL_B, 10000 );
		} ); }, progress },
		{ "names with blanks at their ends or alone, played last", PLAYER_LEVEL_LIST_FILE, [] { ProgressRun( []( CQuilloLevelList& list ) {
			for( const char* name : { END_BLANK_NAME, START_BLANK_NAME, BLANKS_NAME } )
			{
				list.AddLevel( name );
				list.SetLevelCompleted( name, true );
				list.GetStarManager().CollectStar( name, 2 );
			}
			list.myLastPlayedLevel = END_BLANK_NAME;
		} ); }, progress },
		{ "a blank alone played last", PLAYER_LEVEL_LIST_FILE, [] { ProgressRun( []( CQuilloLevelList& list ) {
			list.myLastPlayedLevel = " ";
		} ); }, progress },
		{ "names with tabs, line ends and control characters", PLAYER_LEVEL_LIST_FILE, [] { ProgressRun( []( CQuilloLevelList& list ) {
			list.AddLevel( CONTROL_NAME );
			list.SetLevelCompleted( CONTROL_NAME, true );
			list.GetStarManager().CollectStar( CONTROL_NAME, 0 );
			list.myLastPlayedLevel = CONTROL_NAME;
		} ); }, progress },
		{ "names with the text of character references and bytes above 0x7F", PLAYER_LEVEL_LIST_FILE, [] { ProgressRun( []( CQuilloLevelList& list ) {
			list.AddLevel( REFERENCE_NAME );
			list.GetStarManager().CollectStar( REFERENCE_NAME, 3 );
			list.myLastPlayedLevel = REFERENCE_NAME;
		} ); }, progress },
		// A list written by hand or by another tool may name a letter by
		// its number; the game reads the letter (UTF-8, as the system's
		// file names are) and writes it as it writes any other.
		{ "a list naming letters by character references", PLAYER_LEVEL_LIST_FILE, [this] {
			WriteFile( UserFile( PLAYER_LEVEL_LIST_FILE ),
				"<LevelList show_map=\"1\" version=\"2\">\n"
				"  <LastPlayedLevel>My Levels/caf&#233;&#x20;</LastPlayedLevel>\n"
				"  <Level completed=\"1\" filename=\"My Levels/caf&#xE9;.png\" island_id=\"0\" level_name=\"Caf&#233;\" position=\"3\" />\n"
				"</LevelList>\n" );
			ProgressRun( []( CQuilloLevelList& list ) {
				EXPECT_EQ( "My Levels/caf\xc3\xa9 ", list.myLastPlayedLevel );
				EXPECT_EQ( "Caf\xc3\xa9", list.GetLevelName( "My Levels/caf\xc3\xa9.png" ) );
				EXPECT_TRUE( list.IsLevelFileCompleted( "My Levels/caf\xc3\xa9.png" ) );
			} );
		}, progress, []( const std::string& written ) {
			EXPECT_EQ( std::string::npos, written.find( "&amp;#" ) ) << written;
		} },
		// The map gives each of its entries' islands to the list, an entry
		// of no level too; the cheat of every star completes every entry.
		// Both reach the placeholder, which is written at position 0.
		{ "the placeholder on an island", PLAYER_LEVEL_LIST_FILE, [] { ProgressRun( []( CQuilloLevelList& list ) {
			list.SetLevelIsland( "", 2 );
		} ); }, progress },
		{ "every entry done by the cheat, the placeholder too", PLAYER_LEVEL_LIST_FILE, [] { ProgressRun( []( CQuilloLevelList& list ) {
			list.CompleteAllLevels();
		} ); }, progress },

		// --- the store of solutions ---
		{ "a solution whose head names no level", SOLUTION_STORE_FILE, [] {
			WriteFile( "My Solutions/nameless.xml", NAMELESS_SOLUTION );
			StoreRun( []( CSolutionManager& ) {} );
		}, store },
		{ "a solution recorded in a level of no file", SOLUTION_STORE_FILE, [] { StoreRun( []( CSolutionManager& solutions ) {
			CLevelStats stats;
			stats.myPlaybackFile = "My Solutions/untitled.xml";
			solutions.AddSolution( "", stats );
			solutions.AddSolution( LEVEL_A, stats );
		} ); }, store },
		{ "a solution of a level not on the list, and one without its file", SOLUTION_STORE_FILE, [] { StoreRun( []( CSolutionManager& solutions ) {
			CLevelStats stats;
			stats.myPlaybackFile = "My Solutions/mine.xml";
			stats.myHasAwesomeSolution = true;
			solutions.AddSolution( OWN_LEVEL, stats );
			solutions.AddSolution( LEVEL_A, CLevelStats() );
		} ); }, store },
		{ "names with spaces and XML's signs", SOLUTION_STORE_FILE, [] { StoreRun( []( CSolutionManager& solutions ) {
			CLevelStats stats;
			stats.myPlaybackFile = ODD_NAME;
			solutions.AddSolution( ODD_NAME, stats );
		} ); }, store },
		// The solution file's head is read at every start too: the store
		// must list each solution under the level its file names.
		{ "a solution of a level whose name is blanks only", SOLUTION_STORE_FILE, [] { StoreRun( []( CSolutionManager& solutions ) {
			SaveSolution( solutions, BLANKS_NAME, "My Solutions/blanks.xml" );
		} ); }, store },
		{ "solutions of levels with a blank at their name's start or end", SOLUTION_STORE_FILE, [] { StoreRun( []( CSolutionManager& solutions ) {
			SaveSolution( solutions, END_BLANK_NAME, "My Solutions/end.xml" );
			SaveSolution( solutions, START_BLANK_NAME, "My Solutions/start.xml" );
		} ); }, store },
		{ "a solution of a level named with tabs, line ends and control characters", SOLUTION_STORE_FILE, [] { StoreRun( []( CSolutionManager& solutions ) {
			SaveSolution( solutions, CONTROL_NAME, "My Solutions/control.xml" );
		} ); }, store },
		{ "a solution of a level named with the text of character references and bytes above 0x7F", SOLUTION_STORE_FILE, [] { StoreRun( []( CSolutionManager& solutions ) {
			SaveSolution( solutions, REFERENCE_NAME, "My Solutions/reference.xml" );
		} ); }, store },
		{ "a solution of XML's signs saved as the recorder saves it", SOLUTION_STORE_FILE, [] { StoreRun( []( CSolutionManager& solutions ) {
			SaveSolution( solutions, ODD_NAME, "My Solutions/odd.xml" );
		} ); }, store },
		// A solution recorded in a level of no file names none in its head;
		// the store lists it nowhere, at this start and the next.
		{ "a solution of no level saved as the recorder saves it", SOLUTION_STORE_FILE, [] { StoreRun( []( CSolutionManager& solutions ) {
			SaveSolution( solutions, "", "My Solutions/untitled.xml" );
		} ); }, store, []( const std::string& written ) {
			EXPECT_EQ( std::string::npos, written.find( "<Solution " ) ) << written;
		} },

		// --- the settings ---
		{ "the first start's settings", GAME_OPTIONS_FILE, options, options },
		{ "the window's and the volumes' ends", GAME_OPTIONS_FILE, [] { OptionsRun( []( CGlobalOptions& all ) {
			all.GetGame().fullscreen = 2;
			all.GetGame().resolution = vorn::maxWindowSide;
			all.GetGame().soundFxVolume = 0.0f;
			all.GetGame().musicVolume = 1.0f;
		} ); }, options },
		{ "the play's ends", GAMEPLAY_OPTIONS_FILE, [] { OptionsRun( []( CGlobalOptions& all ) {
			all.GetGameplay().mouseOnlyMenu = 2;
			all.GetGameplay().editorUndoHistorySize = 0;
			all.GetGameplay().physicsWorldWidth = std::numeric_limits< float >::max();
		} ); }, options },
		{ "a volume a slider gives, another language", GAME_OPTIONS_FILE, [] { OptionsRun( []( CGlobalOptions& all ) {
			all.GetGame().soundFxVolume = 1.0f / 3.0f;
			all.GetGame().musicVolume = 0.999999f;
			all.GetGame().language = "de";
		} ); }, options },
		{ "a console line with blanks and a tab at its ends", GAMEPLAY_OPTIONS_FILE, [] { OptionsRun( []( CGlobalOptions& all ) {
			all.GetGameplay().mouseOnlyMenuExecute = " Game::EscPressed()\t ";
		} ); }, options },

		// --- the map's colours ---
		{ "the scheme, the current colour moved on", MAP_COLORS_FILE, [] { ColoursRun( []( CColorCollection& scheme ) {
			scheme.NextColor();
			scheme.NextColor();
		} ); }, colours },
		{ "the scheme, a colour added", MAP_COLORS_FILE, [] { ColoursRun( []( CColorCollection& scheme ) {
			scheme.AddColor( Color( 255, 255, 255, 128 ) );
			scheme.PrevColor();
		} ); }, colours },

		// --- the map's drawing ---
		{ "no strokes", MAP_DRAWING_FILE, drawing, drawing },
		{ "strokes left of and above the map, one rubbed out whole, one of no brush", MAP_DRAWING_FILE, [] { DrawingRun( []( CQuilloDrawingDataCollection& strokes ) {
			strokes.GetDrawings().push_back( Stroke( { Vec2f( -40.5f, -12 ), Vec2f( 30, 7.25f ), Vec2f( 80, -3 ) }, "data/gfx/quillo_brush.xml" ) );
			strokes.GetDrawings().push_back( Stroke( {}, "data/gfx/quillo_brush.xml" ) );
			strokes.GetDrawings().push_back( Stroke( { Vec2f( 1000, 700 ), Vec2f( 1010, 720 ) }, "" ) );
		} ); }, drawing },
	};
	for( const CRoundTrip& trip : trips )
	{
		SCOPED_TRACE( std::string( trip.what ) + " (" + trip.file + ")" );
		const std::string file = UserFile( trip.file );
		std::filesystem::remove_all( folders.UserFile( "" ) );
		std::filesystem::remove_all( "My Solutions" );
		trip.first();
		const std::string written = ReadFile( file );
		ASSERT_FALSE( written.empty() ) << "nothing was written";
		if( trip.check )
			trip.check( written );

		vorn::damagedfiles::ForgetAll();
		{
			vorn::test::CLogCapture log;
			trip.again();
			EXPECT_FALSE( log.Contains( "which is not a value it takes" ) ) << log.Joined();
		}
		const auto damaged = vorn::damagedfiles::TakeUntold();
		EXPECT_TRUE( damaged.empty() ) << damaged.size() << " file(s) taken for damaged";
		EXPECT_FALSE( std::filesystem::exists( file + ".damaged" ) );
		EXPECT_EQ( written, ReadFile( file ) ) << "the next start wrote other bytes";
	}
}

// Each reader of the player's files reaches each of them once: one walk
// to its folder and one open of it, which tells a missing file from one
// that could not be opened, checks its size and reads it.
TEST_F( PlayerFilesTest, EachReaderReachesThePlayersFilesOnce )
{
	if( !vorn::test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	struct Case
	{
		const char* what;
		std::vector< const char* > files;
		std::function< void() > read;
		// What the run does once the reads are counted (a save at the end).
		std::function< void() > after;
	};
	const Case cases[] = {
		{ "the progress", { PLAYER_LEVEL_LIST_FILE }, [] { CQuilloLevelList::GetSingleton(); }, [] { CQuilloLevelList::Delete(); } },
		{ "the settings", { DEBUG_OPTIONS_FILE, GAMEPLAY_OPTIONS_FILE, GAME_OPTIONS_FILE }, [] { CGlobalOptions::GetSingleton(); },
			[] { CGlobalOptions::Delete(); } },
		{ "the map's colours", { MAP_COLORS_FILE }, [] { CXmlResourceManager cache; cache.GetResource( MAP_COLORS_FILE, true ); }, nullptr },
		{ "the map's drawing", { MAP_DRAWING_FILE }, [] { CQuilloDrawingResourceManager cache; cache.GetDrawing( MAP_DRAWING_FILE, true ); },
			nullptr },
	};
	// Files as the game writes them: a first run of each writes its own.
	ProgressRun( []( CQuilloLevelList& ) {} );
	OptionsRun( []( CGlobalOptions& ) {} );
	ColoursRun( []( CColorCollection& scheme ) { scheme.NextColor(); } );
	DrawingRun( []( CQuilloDrawingDataCollection& strokes ) {
		strokes.GetDrawings().push_back( Stroke( { Vec2f( 1, 2 ), Vec2f( 30, 40 ) }, "" ) );
	} );
	const std::string folder = std::filesystem::canonical( folders.UserFile( "" ) ).string();
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		std::vector< std::string > paths;
		for( const char* file : c.files )
		{
			ASSERT_TRUE( std::filesystem::is_regular_file( UserFile( file ) ) ) << file;
			paths.push_back( std::filesystem::canonical( UserFile( file ) ).string() );
		}
		const vorn::test::CFileCalls calls( folder );
		c.read();
		const std::vector< std::string > made = calls.Calls();
		const std::string where = std::filesystem::path( paths[ 0 ] ).parent_path().string();
		EXPECT_EQ( static_cast< long >( paths.size() ), std::count( made.begin(), made.end(), "openat " + where ) )
			<< "walks to " << where << "\n" << calls.Joined();
		for( const std::string& path : paths )
			EXPECT_EQ( 1, calls.Opens( path ) ) << path << "\n" << calls.Joined();
		if( c.after )
			c.after();
	}
}

} // end of anonymous namespace
} // end of namespace quillo
