// The cached drawings and thumbnails of levels and the developer routine
// that brings the map data in line, on a copy of the game's data folder in
// a working folder of the test's own, with an in-memory back end that
// paints as the shipped ones do. The thumbnails of the shipped levels are
// kept under artefacts/thumbnails/ in the build tree.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/slowdrawer.h"
#include "quillo_full/utils/levelcache.h"
#include "quillo_full/utils/levelmapupdate.h"
#include "quillo_full/utils/mapdatafile.h"
#include "quillo_full/utils/quillolevellist.h"
#include "quillo_full/utils/solutionmanager.h"
#include "tests/quillo_full/drawingtestfixture.h"
#include "tests/quillo_full/levelplayer.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/gfx/imagebuffer.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

// The fixture's base has file helpers of its own in its scratch folder;
// these work in the test's working folder.
using quillo::test::ReadFile;
// The name goes to the shared helper as given, so a relative one lands in the current folder. For
// LevelCacheTest that is the working folder entered in SetUp.
void WriteWorkFile( const std::string& name, const std::string& text )
{
	quillo::test::WriteFile( name, text );
}

// The folder, written with either kind of slash, and the last extension are dropped, then the
// suffix is added under cache/. Levels with equal file names in different folders therefore share
// their cached files, so the count of three files per level further down needs distinct names
// among the shipped levels.
TEST(LevelCacheNames, CachedFilesAreNamedAfterTheLevelFileAlone)
{
	EXPECT_EQ( "cache/level3_dd.xml", GetLevelDrawingCacheFile( "data/levels/island1/level3.xml" ) );
	EXPECT_EQ( "cache/level3_big_thumb.png", GetLevelBigThumbnailFile( "data/levels/island1/level3.xml" ) );
	EXPECT_EQ( "cache/level3_small_thumb.png", GetLevelSmallThumbnailFile( "data/levels/island1/level3.xml" ) );
	// Only the last dot starts the extension, so "my.level.xml" keeps "my.level".
	EXPECT_EQ( "cache/my.level_dd.xml", GetLevelDrawingCacheFile( "my.level.xml" ) );
	EXPECT_EQ( "cache/level_small_thumb.png", GetLevelSmallThumbnailFile( "levels\\level.xml" ) );
	// A name without an extension is kept whole.
	EXPECT_EQ( "cache/noext_dd.xml", GetLevelDrawingCacheFile( "data/noext" ) );
}

// The test builds a view smaller than its buffer and reads the PNG back. Word index is (yOffset +
// row) * 5 + xOffset + column: row 0 starts at 1 * 5 + 1 = 6, and row 1 would start at 11, beyond
// the ten words, so it must come out as transparent black instead of being read.
TEST(SaveImageAsPng, WordsAreAlphaRedGreenBlueAndRowsFollowThePitchAndOffsets)
{
	// A 3 x 2 view at (1, 1) of a buffer of 5 words a row; the view's last
	// row reaches past the buffer's words.
	vorn::CImageBuffer buffer( 5, 2 );
	// The size is narrowed after construction, while the words stay laid out five to a row.
	buffer.width = 3;
	buffer.height = 2;
	buffer.xOffset = 1;
	buffer.yOffset = 1;
	// Each word carries its own index in red, plus 100 in green and 200 in blue, so a wrong offset
	// or swapped channel shows in the result. With i at most 9 the largest value is 209, so no
	// channel spills into its neighbour.
	for( std::size_t i = 0; i < buffer.pixels.size(); ++i )
		buffer.pixels[ i ] = 0x80000000u | static_cast< vorn::CImageBuffer::word_type >( i << 16 | ( i + 100 ) << 8 | ( i + 200 ) );
	const std::string file = vorn::test::ScratchPath( "words.png" );
	ASSERT_TRUE( SaveImageAsPng( &buffer, file ) );
	vorn::CPngImage image;
	ASSERT_TRUE( vorn::ReadPngFile( file, image ) );
	ASSERT_EQ( 3, image.width );
	ASSERT_EQ( 2, image.height );
	// Row 0 holds the words 6, 7 and 8; row 1 lies past the ten words.
	const std::vector< unsigned char > expected = {
		6, 106, 206, 128, 7, 107, 207, 128, 8, 108, 208, 128,
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	};
	EXPECT_EQ( expected, image.rgba );

	// A null image is refused with false, and no empty file is left behind.
	const std::string none = vorn::test::ScratchPath( "none.png" );
	EXPECT_FALSE( SaveImageAsPng( nullptr, none ) );
	EXPECT_FALSE( std::filesystem::exists( none ) );
}

// The game's data folder copied into the test's working folder, with the
// game's pictures in the painting back end.
class LevelCacheTest : public test::CDrawingTest
{
protected:
	// The order matters: the working folder has to be entered before the copy, because the target
	// "data" and the paths after it are relative. The copy lets a test delete and rewrite game
	// data without touching the original.
	void SetUp() override
	{
		test::CDrawingTest::SetUp();
		folders.Enter();
		std::filesystem::copy( folders.StartFolder() / "data", "data", std::filesystem::copy_options::recursive );
		// The tests give the lists and the map data themselves.
		std::filesystem::remove( DEFAULT_LEVEL_LIST_FILE );
		std::filesystem::remove( PLAYER_LEVEL_LIST_FILE );
		std::filesystem::remove_all( "data/map" );
		// The pictures are registered under their relative path with forward slashes, such as
		// "data/gfx/name.png", which gives the same name on each platform.
		for( const auto& entry : std::filesystem::directory_iterator( "data/gfx" ) )
			if( entry.path().extension() == ".png" )
				AddGamePicture( entry.path().generic_string() );
		// The solution manager is a singleton, so solutions left by an earlier test would
		// otherwise still be there.
		CSolutionManager::GetSingleton()->Clear();
		levels = test::GameLevelFiles();
	}

	void TearDown() override
	{
		// Slow drawing is a global setting; it is switched off again here, with its time left as
		// it was, so that it does not carry over into the next test.
		SetDrawSlowly( false, GetSlowDrawingTime() );
		// The working folder is left before the base fixture is taken down, the reverse of SetUp.
		folders.Leave();
		test::CDrawingTest::TearDown();
	}

	// Turns the decoded bytes, four to a pixel in the order red, green, blue, alpha, into the
	// colours the painting back end takes. A failing ASSERT_TRUE returns from this helper alone:
	// the test is marked as failed, but SetUp goes on with the next picture.
	void AddGamePicture( const std::string& file )
	{
		vorn::CPngImage picture;
		ASSERT_TRUE( vorn::ReadPngFile( file, picture ) ) << file;
		std::vector< vorn::CColor< unsigned char > > pixels;
		for( size_t at = 0; at + 3 < picture.rgba.size(); at += 4 )
			pixels.emplace_back( picture.rgba[ at ], picture.rgba[ at + 1 ], picture.rgba[ at + 2 ], picture.rgba[ at + 3 ] );
		paint->AddPicture( file, picture.width, picture.height, pixels );
	}

	// The list of the shipped levels behind the placeholder.
	void FillList( CQuilloLevelList& list )
	{
		// The empty name takes index 0, so levels[ i ] sits at index i + 1 of the list.
		list.AddLevel( "" );
		for( const std::string& level : levels )
			list.AddLevel( level );
	}

	// Gives an empty result when "cache" is missing or is a plain file, where a directory iterator
	// would throw. The names are sorted because the iterator's order is unspecified.
	static std::vector< std::string > CacheFiles()
	{
		std::vector< std::string > files;
		if( std::filesystem::is_directory( "cache" ) )
			for( const auto& entry : std::filesystem::directory_iterator( "cache" ) )
				files.push_back( entry.path().filename().string() );
		std::sort( files.begin(), files.end() );
		return files;
	}

	test::CProgressFolders folders;
	// Paths relative to the working folder, beginning with "data/levels".
	std::vector< std::string > levels;
};

// Opaque pixels of the picture, and whether some of them are the ball's red.
struct SPictureCount
{
	int opaque = 0;
	// A count of pixels, not a flag; the tests ask for more than four.
	int red = 0;
};

// Red has to exceed both green and blue by more than 60: (200, 100, 100) counts, (160, 100, 100)
// does not. Fully transparent pixels are passed over, so leftover colour under alpha 0 is not
// counted.
SPictureCount Count( const vorn::CPngImage& image )
{
	SPictureCount count;
	for( std::size_t at = 0; at + 3 < image.rgba.size(); at += 4 )
	{
		if( image.rgba[ at + 3 ] == 0 )
			continue;
		++count.opaque;
		count.red += image.rgba[ at ] > image.rgba[ at + 1 ] + 60 && image.rgba[ at ] > image.rgba[ at + 2 ] + 60;
	}
	return count;
}

TEST_F(LevelCacheTest, EveryShippedLevelGetsItsDrawingAndTwoThumbnailsThatShowIt)
{
	ASSERT_FALSE( levels.empty() );
	CQuilloLevelList list;
	FillList( list );
	// The capture starts before the thumbnails are made, so that the check at the end sees the
	// lines logged on the way.
	vorn::test::CLogCapture log;
	ASSERT_TRUE( CreateLevelThumbnails( list ) );

	const std::string artefacts = std::string( QUILLO_ARTEFACT_DIR ) + "/thumbnails";
	std::filesystem::create_directories( artefacts );
	for( const std::string& level : levels )
	{
		SCOPED_TRACE( level );
		// The loaded tree belongs to the caller and is released below, once its name and children
		// have been checked.
		vorn::CXmlNode* drawing = vorn::LoadXmlTree( GetLevelDrawingCacheFile( level ) );
		ASSERT_NE( nullptr, drawing );
		EXPECT_EQ( "DrawingData", drawing->GetName() );
		EXPECT_GT( drawing->GetChildCount(), 1 );
		vorn::ReleaseXmlNode( drawing );

		struct SThumbnail
		{
			std::string file;
			int width;
			int height;
		};
		for( const SThumbnail& thumbnail : { SThumbnail{ GetLevelBigThumbnailFile( level ), 512, 384 },
				 SThumbnail{ GetLevelSmallThumbnailFile( level ), 256, 192 } } )
		{
			vorn::CPngImage image;
			ASSERT_TRUE( vorn::ReadPngFile( thumbnail.file, image ) ) << thumbnail.file;
			EXPECT_EQ( thumbnail.width, image.width );
			EXPECT_EQ( thumbnail.height, image.height );
			// The ground and the background's drawings cover a good share;
			// the ball shows in its red.
			const SPictureCount count = Count( image );
			// A twentieth of the picture is 9830 pixels for the big thumbnail and 2457 for the
			// small one.
			EXPECT_GT( count.opaque, image.width * image.height / 20 ) << thumbnail.file;
			EXPECT_GT( count.red, 4 ) << thumbnail.file;
			// The folder goes into the artefact's name: "data/levels/island1/level1.xml" becomes
			// "island1_level1" with "_big.png" or "_small.png" behind it, so equal file names on
			// two islands do not collide.
			std::string name = std::filesystem::path( level ).lexically_relative( "data/levels" ).replace_extension().generic_string();
			std::replace( name.begin(), name.end(), '/', '_' );
			// The artefact folder outlives a run, and copying onto an existing file would fail
			// without the overwrite option.
			std::filesystem::copy_file( thumbnail.file, artefacts + "/" + name + ( image.width == 512 ? "_big.png" : "_small.png" ),
				std::filesystem::copy_options::overwrite_existing );
		}
	}
	EXPECT_EQ( levels.size() * 3, CacheFiles().size() ) << "the placeholder writes nothing";
	// The pair holds the text first and the severity second; a single warning or worse fails the
	// test.
	for( const auto& line : log.Lines() )
		EXPECT_LT( line.second, vorn::CLog::LINE_WARNING ) << line.first;
}

TEST_F(LevelCacheTest, AMissingLevelOrAnEmptyListWritesNothingAndAnUnwritableCacheFolderOneLine)
{
	CreateLevelCache( "data/levels/no_such_level.xml", "cache_dd.xml", "big.png", "small.png" );
	EXPECT_FALSE( std::filesystem::exists( "cache_dd.xml" ) );
	EXPECT_FALSE( std::filesystem::exists( "big.png" ) );

	// An empty list counts as success, since there was nothing to fail on.
	CQuilloLevelList empty;
	EXPECT_TRUE( CreateLevelThumbnails( empty ) );
	EXPECT_TRUE( CacheFiles().empty() );

	// A plain file named "cache" makes it impossible to create the folder.
	std::filesystem::remove_all( "cache" );
	WriteWorkFile( "cache", "a file where the folder should be" );
	CQuilloLevelList list;
	FillList( list );
	vorn::test::CLogCapture log;
	EXPECT_FALSE( CreateLevelThumbnails( list ) );
	// The run reports the folder once, not once for each level in the list.
	EXPECT_EQ( 1u, log.Lines().size() );
	EXPECT_EQ( "a file where the folder should be", ReadFile( "cache" ) );
}

// EXPECT_TRUE is used because ASSERT_TRUE contains a plain return and does not compile in a
// function that returns a value. After a failed load the caller gets whatever map there is.
CLevelMapData ReadMapData()
{
	CLevelMapData map;
	EXPECT_TRUE( vorn::LoadObjectFromXmlFile( map, MAP_DATA_FILE, "MapData" ) );
	return map;
}

TEST_F(LevelCacheTest, TheMapToolGivesEveryListedLevelAPlaceOnTheMap)
{
	WriteWorkFile( MAP_DATA_FILE, "<MapData/>" );
	CQuilloLevelList list;
	FillList( list );
	// Progress is put into the list so that the checks below can tell the shipped list, which must
	// not contain it, from the list in memory, which must keep it.
	list.SetLevelCompleted( levels[ 0 ], true );
	list.GetStarManager().CollectStar( levels[ 0 ], 0 );
	ASSERT_TRUE( UpdateLevelMapData( list ) );

	const CLevelMapData map = ReadMapData();
	ASSERT_EQ( levels.size() + 1, map.myLevels.size() ) << "the placeholder's empty name gets an entry too";
	for( std::size_t i = 0; i < map.myLevels.size(); ++i )
	{
		// Starting from an empty map, ids follow the order of the list, and each new entry gets
		// the default place (512, 384) on island 0.
		const CLevelEntry& entry = map.myLevels[ i ];
		EXPECT_EQ( static_cast< int >( i ), entry.myId );
		EXPECT_EQ( list.GetLevelFile( static_cast< int >( i ) ), entry.myLevelFilename );
		EXPECT_EQ( CMapPoint( 512, 384 ), entry.myGfxPosition );
		EXPECT_EQ( 0, entry.myIslandId );
	}
	EXPECT_EQ( levels.size() * 3, CacheFiles().size() ) << "the thumbnails were made first";

	// The new default list holds the levels without progress; the
	// developer's progress went aside and is back in the list, and no
	// player's list was left in the installation, where every new player
	// would start from it.
	const std::string shipped = ReadFile( DEFAULT_LEVEL_LIST_FILE );
	EXPECT_EQ( std::string::npos, shipped.find( "completed=\"1\"" ) );
	EXPECT_EQ( std::string::npos, shipped.find( "StarData" ) );
	EXPECT_NE( std::string::npos, shipped.find( "filename=\"" + levels.back() + "\"" ) );
	EXPECT_TRUE( list.IsLevelFileCompleted( levels[ 0 ] ) );
	EXPECT_TRUE( list.GetStarManager().IsStarCollected( levels[ 0 ], 0 ) );
	EXPECT_FALSE( std::filesystem::exists( PLAYER_LEVEL_LIST_FILE ) );
}

// The list has indices 0 to 2 and the map ids 0, 1 and 3. The level known only to the map joins
// the list at index 3, id 2 is filled with a default entry, and levels[ 1 ], listed but not on the
// map, takes the next free id, 4. That makes five map entries but four listed levels.
TEST_F(LevelCacheTest, TheMapToolAppendsMapOnlyLevelsToTheListAndFillsIdGaps)
{
	WriteWorkFile( MAP_DATA_FILE,
		"<MapData>"
		"<LevelEntry id=\"0\" type=\"0\"><LevelFilename></LevelFilename><GfxPosition x=\"1\" y=\"2\"/></LevelEntry>"
		"<LevelEntry id=\"1\" island_id=\"3\"><LevelFilename>" + levels[ 0 ] + "</LevelFilename><GfxPosition x=\"100\" y=\"200\"/></LevelEntry>"
		"<LevelEntry id=\"3\" type=\"1\"><LevelFilename>data/levels/only_on_the_map.xml</LevelFilename></LevelEntry>"
		"<Connection id_first=\"1\" id_second=\"3\"/>"
		"</MapData>" );
	CQuilloLevelList list;
	list.AddLevel( "" );
	list.AddLevel( levels[ 0 ] );
	list.AddLevel( levels[ 1 ] );
	ASSERT_TRUE( UpdateLevelMapData( list ) );

	EXPECT_EQ( "data/levels/only_on_the_map.xml", list.GetLevelFile( 3 ) ) << "appended behind the listed levels";
	// With no title of its own, the appended level is named by its file.
	EXPECT_EQ( "data/levels/only_on_the_map.xml", list.GetLevelName( "data/levels/only_on_the_map.xml" ) );
	EXPECT_FALSE( list.IsLevelFileCompleted( "data/levels/only_on_the_map.xml" ) );
	EXPECT_EQ( 4, list.GetLevelCount() ) << "the gap's empty name is the placeholder's";

	const CLevelMapData map = ReadMapData();
	ASSERT_EQ( 5u, map.myLevels.size() );
	EXPECT_EQ( CMapPoint( 1, 2 ), map.myLevels[ 0 ].myGfxPosition );
	EXPECT_EQ( 3, map.myLevels[ 1 ].myIslandId ) << "entries on the map keep their place";
	EXPECT_EQ( CMapPoint( 100, 200 ), map.myLevels[ 1 ].myGfxPosition );
	EXPECT_EQ( "", map.myLevels[ 2 ].myLevelFilename ) << "the gap is written as a default entry";
	EXPECT_EQ( 2, map.myLevels[ 2 ].myId );
	EXPECT_EQ( CMapPoint( 512, 384 ), map.myLevels[ 2 ].myGfxPosition );
	EXPECT_EQ( 1, map.myLevels[ 3 ].myType );
	// List index and map id differ here: levels[ 1 ] is at 2 in the list and at 4 on the map.
	EXPECT_EQ( levels[ 1 ], map.myLevels[ 4 ].myLevelFilename );
	EXPECT_EQ( 4, map.myLevels[ 4 ].myId );
	ASSERT_EQ( 1u, map.myConnections.size() );
	EXPECT_EQ( 3, map.myConnections[ 0 ].mySecond );
}

TEST_F(LevelCacheTest, AnInstallationThatCannotBeWrittenLogsOneLineAndKeepsItsFiles)
{
	std::filesystem::remove_all( "data/map" );
	// A plain file in place of the folder keeps the map data from being written.
	WriteWorkFile( "data/map", "not a folder" );
	WriteWorkFile( DEFAULT_LEVEL_LIST_FILE, "<LevelList/>" );
	CQuilloLevelList list;
	FillList( list );
	vorn::test::CLogCapture log;
	EXPECT_FALSE( UpdateLevelMapData( list ) );
	EXPECT_EQ( 1u, log.Lines().size() );
	// The failure has to be noticed before anything is changed: the old list is intact, no
	// progress was set aside, and not even the thumbnails, otherwise the first step, were made.
	EXPECT_EQ( "<LevelList/>", ReadFile( DEFAULT_LEVEL_LIST_FILE ) );
	EXPECT_FALSE( std::filesystem::exists( PLAYER_LEVEL_LIST_FILE ) );
	EXPECT_TRUE( CacheFiles().empty() );
}

} // namespace
} // namespace quillo
