#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/brushfile.h"
#include "quillo_full/camera.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/ui/islanddata.h"
#include "quillo_full/ui/islandselector.h"
#include "quillo_full/ui/levelmaphelpers.h"
#include "quillo_full/ui/levelmapwidget.h"
#include "quillo_full/ui/quillolevelcallback.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/ui/quillolevelmapimpl.h"
#include "quillo_full/ui/starcounterdisplay.h"
#include "quillo_full/ui/xmlresourcemanager.h"
#include "quillo_full/utils/levelcache.h"
#include "quillo_full/utils/mapdatafile.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/mouse.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widget.h"
#include "vorn/ui/modifiedbuttonwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using test::ReadFile;
using test::WriteFile;

// The map data of three levels A, B and C in a row on island 1, 300 pixels
// apart from firstX, joined A-B and B-C.
void WriteThreeLevelMap( int firstX );

// Remembers what the map asked its owner for.
class CCallbackRecorder : public IQuilloLevelCallback
{
public:
	void LoadLevel( const std::string& levelFile ) override { calls.push_back( "load " + levelFile ); }
	void PlayPlayback( const std::string& playbackFile, const std::string& levelFile ) override
	{
		calls.push_back( "play " + playbackFile + " " + levelFile );
	}
	std::vector< std::string > calls;
};

const char* const LEVEL_A = "data/levels/a.xml";
const char* const LEVEL_B = "data/levels/b.xml";
const char* const LEVEL_C = "data/levels/c.xml";

// A map of island 1 with three levels in a row at y 400 (a - b - c) in a
// throw-away installation and HOME, an in-memory screen and a clock that
// moves only when told.
class LevelMapTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		folders.Enter();
		// Each test has a data folder of its own: the brushes (and the files
		// that were no brush) an earlier test read are not this one's.
		ClearBrushCache();
		time.reset( new vorn::test::CFakeTime( 1000 ) );
		WriteFile( "data/level_list.xml",
			"<LevelList show_map=\"1\" version=\"2\"><LastPlayedLevel></LastPlayedLevel>"
			"<Level filename=\"data/levels/a.xml\" level_name=\"Level A\" position=\"1\"/>"
			"<Level filename=\"data/levels/b.xml\" level_name=\"Level B\" position=\"2\"/>"
			"<Level filename=\"data/levels/c.xml\" level_name=\"Level C\" position=\"3\"/>"
			"<StarManager/></LevelList>" );
		WriteThreeLevelMap( 200 );
		WriteFile( "data/map/map_colors.xml",
			"<ColorScheme><CurrentColor>0</CurrentColor><Color r=\"10\" g=\"20\" b=\"30\" a=\"255\"/>"
			"<Color r=\"200\" g=\"100\" b=\"50\" a=\"255\"/></ColorScheme>" );
		// The level boxes are sprite buttons: hit where their 58 x 58
		// pictures are.
		for( const char* box : { "map_select_empty", "map_select_filled", "map_select_unreachable", "map_select_seastuff" } )
		{
			const std::string image = std::string( "data/gfx/ui/" ) + box + ".png";
			WriteFile( image, "image" );
			factory->AddImage( image, 58, 58 );
			WriteFile( std::string( "data/gfx/ui/" ) + box + ".xml", "<Sprite type=\"sprite_base\"><ImageFilename>" + image + "</ImageFilename></Sprite>" );
		}
		CCamera::GetSingleton()->SetOffset( CFloatPoint( 512, 384 ) );
		CCamera::GetSingleton()->SetScale( 1 );
	}

	void TearDown() override
	{
		map.reset();
		// Lets every job (the fade to black among them) run out, so that
		// none outlives the test's pictures.
		for( int i = 0; i < 2000 && vorn::CFakeThread::HasList(); ++i )
		{
			time->Advance( 10 );
			vorn::RunFakeThreads( 0 );
		}
		CQuilloLevelList::Delete();
		time.reset();
		folders.Leave();
		vorn::test::CGfxTest::TearDown();
	}

	// A map object opened at the level, its callback recorded.
	void OpenMap( const std::string& level, int mode = 0 )
	{
		map.reset( new CQuilloLevelMap );
		map->SetLevelCallback( &callback );
		map->SetCurrentLevel( level );
		map->CreateMap( mode );
	}

	CQuilloLevelMap::CQuilloLevelMapImpl* Impl() const { return map->GetImpl(); }
	CLevelMapWidget* Widget() const { return Impl()->GetWidget(); }

	// Frames of 17 ms for the given time.
	void Run( unsigned int ms )
	{
		for( unsigned int done = 0; done < ms; done += 17 )
		{
			time->Advance( 17 );
			map->Update();
		}
	}

	// The pointer over a map point, wherever the camera stands, through the
	// engine's mouse as the program hands it on; the boxes take it in the
	// map's next frame, which comes at once.
	void PointAt( int x, int y )
	{
		const CFloatPoint display = MapToDisplay( CFloatPoint( static_cast< float >( x ), static_cast< float >( y ) ) );
		vorn::CMouse::GetSingleton()->OnMouseMove( static_cast< int >( std::lround( display.x ) ), static_cast< int >( std::lround( display.y ) ) );
		map->Update();
	}

	// A left click where the pointer is, a frame after the press.
	void Click()
	{
		vorn::CMouse::GetSingleton()->OnMouseButtonDown( 1 );
		map->Update();
		vorn::CMouse::GetSingleton()->OnMouseButtonUp( 1 );
		map->Update();
	}

	CStarManager& Stars() { return CQuilloLevelList::GetSingleton()->GetStarManager(); }

	test::CProgressFolders folders;
	std::unique_ptr< vorn::test::CFakeTime > time;
	std::unique_ptr< CQuilloLevelMap > map;
	CCallbackRecorder callback;
};

void WriteThreeLevelMap( int firstX )
{
	std::string data = "<MapData>";
	const char* files[] = { LEVEL_A, LEVEL_B, LEVEL_C };
	for( int i = 0; i < 3; ++i )
	{
		data += "<LevelEntry id=\"" + std::to_string( i ) + "\" type=\"0\" island_id=\"1\"><LevelFilename>" + files[ i ]
			+ "</LevelFilename><GfxPosition x=\"" + std::to_string( firstX + 300 * i ) + "\" y=\"400\"/></LevelEntry>";
	}
	data += "<Connection id_first=\"0\" id_second=\"1\"/><Connection id_first=\"1\" id_second=\"2\"/></MapData>";
	WriteFile( "data/map/map_data.xml", data );
}

TEST_F(LevelMapTest, EachStarOfACreditedLevelIsRecordedOnce_ReplaysAndUncreditedLevelsRecordNothing)
{
	CQuilloLevelMap levelMap;
	EXPECT_EQ( &levelMap, GetCollectableListener() );
	levelMap.SetStarLevel( "Data/Levels/A.xml" );
	levelMap.OnCollect( 2, CFloatPoint( 10, 10 ) );
	levelMap.OnCollect( 2, CFloatPoint( 10, 10 ) );
	EXPECT_TRUE( Stars().IsStarCollected( "data/levels/a.xml", 2 ) );
	EXPECT_EQ( 1, Stars().GetStarCount( false ) ) << "the second pick-up of one star counts nothing";

	for( const char* level : { "?playback?", "" } )
	{
		levelMap.SetStarLevel( level );
		levelMap.OnCollect( 3, CFloatPoint( 0, 0 ) );
		EXPECT_FALSE( Stars().IsStarCollected( level, 3 ) ) << "'" << level << "'";
	}
	EXPECT_EQ( 1, Stars().GetStarCount( false ) );
}

// The player's own level, a dropped or downloaded one is not in the level
// list: its stars float away and are not the player's progress.
TEST_F(LevelMapTest, StarsOfALevelNotInTheListAreNotRecorded)
{
	CQuilloLevelMap levelMap;
	ASSERT_NE( nullptr, levelMap.GetStarCounter() );
	const int shown = levelMap.GetStarCounter()->GetStarCount();
	levelMap.SetStarLevel( "My Levels/Mine.png" );
	for( int star = 0; star < 5; ++star )
		levelMap.OnCollect( star, CFloatPoint( 10, 10 ) );
	EXPECT_FALSE( Stars().IsStarCollected( "My Levels/Mine.png", 0 ) );
	EXPECT_EQ( 0, Stars().GetStarCount( true ) );
	EXPECT_EQ( shown, levelMap.GetStarCounter()->GetStarCount() );
}

TEST_F(LevelMapTest, AStarIsRecordedWhileTheStarCounterIsSwitchedOff)
{
	GameplayOptions().showStarCounter = false;
	CQuilloLevelMap levelMap;
	EXPECT_FALSE( levelMap.HasStarCounter() );
	levelMap.SetStarLevel( LEVEL_B );
	levelMap.OnCollect( 0, CFloatPoint( 0, 0 ) );
	EXPECT_TRUE( Stars().IsStarCollected( LEVEL_B, 0 ) );
}

TEST_F(LevelMapTest, ThePointerInTheTopLeftCornerAsksForTheStarCounter)
{
	CQuilloLevelMap levelMap;
	const struct
	{
		int x;
		int y;
		bool hovered;
	} cases[] = { { 199, 79, true }, { 200, 10, false }, { 0, 0, true }, { 10, 80, false } };
	for( const auto& c : cases )
	{
		levelMap.OnMouseMove( c.x, c.y );
		EXPECT_EQ( c.hovered, levelMap.IsStarCounterHovered() ) << c.x << ", " << c.y;
	}
}

TEST_F(LevelMapTest, ANewStarFliesToTheCounterAndARepeatedOneFloatsAway)
{
	GameplayOptions().showStarCounter = true;
	CQuilloLevelMap levelMap;
	StarCounterDisplay* counter = levelMap.GetStarCounter();
	ASSERT_NE( nullptr, counter );
	EXPECT_EQ( counter, GetMapStarCounter() );
	levelMap.SetStarLevel( LEVEL_A );

	levelMap.OnCollect( 1, CFloatPoint( 400, 300 ) );
	EXPECT_TRUE( levelMap.IsStarAnimationRunning() );
	EXPECT_EQ( StarCounterDisplay::MODE_SHOWN, counter->GetShownMode() );
	EXPECT_EQ( 1, counter->GetStarCount() );
	for( int ms = 0; ms < 1700; ms += 17 )
	{
		time->Advance( 17 );
		levelMap.Update();
	}
	EXPECT_FALSE( levelMap.IsStarAnimationRunning() );

	// The same star again: it floats away and counts nothing.
	levelMap.OnCollect( 1, CFloatPoint( 400, 300 ) );
	EXPECT_TRUE( levelMap.IsStarAnimationRunning() );
	for( int ms = 0; ms < 1700; ms += 17 )
	{
		time->Advance( 17 );
		levelMap.Update();
	}
	EXPECT_EQ( 1, counter->GetStarCount() );
	EXPECT_EQ( 1, Stars().GetStarCount( false ) );

	// Shown for 5 s only: hidden, the corner brings it back.
	time->Advance( 5000 );
	levelMap.Update();
	EXPECT_EQ( StarCounterDisplay::MODE_HIDDEN, counter->GetShownMode() );
	levelMap.OnMouseMove( 50, 40 );
	EXPECT_EQ( StarCounterDisplay::MODE_SHOWN_BY_HOVER, counter->GetShownMode() );
	levelMap.OnMouseMove( 500, 40 );
	EXPECT_EQ( StarCounterDisplay::MODE_HIDDEN, counter->GetShownMode() );
}

TEST_F(LevelMapTest, TheShownMapPinsItsOwnCounterAndRecountsBoth)
{
	GameplayOptions().showStarCounter = true;
	OpenMap( LEVEL_B );
	StarCounterDisplay* pinned = Impl()->GetStarCounter();
	ASSERT_NE( nullptr, pinned );
	EXPECT_EQ( pinned, GetMapImplStarCounter() );
	EXPECT_EQ( StarCounterDisplay::MODE_SHOWN, pinned->GetShownMode() );
	EXPECT_EQ( 0u, pinned->GetAutoHideTime() ) << "no auto-hide";

	Stars().CollectStar( LEVEL_A, 0 );
	Stars().CollectStar( LEVEL_A, 1 );
	Widget()->RefreshStarCount();
	EXPECT_EQ( 2, pinned->GetStarCount() );
	EXPECT_EQ( 2, map->GetStarCounter()->GetStarCount() );
	Run( 6000 );
	EXPECT_EQ( StarCounterDisplay::MODE_SHOWN, pinned->GetShownMode() ) << "pinned";

	map->CloseMap();
	EXPECT_EQ( nullptr, GetMapImplStarCounter() );
	map.reset();
	EXPECT_EQ( nullptr, GetMapStarCounter() );
}

// A map task's map over the game's: when it goes, the game's map hears the
// stars again; when the last goes, nothing does.
TEST_F(LevelMapTest, TheLastMapMadeIsCurrent_DestroyingItMakesTheOneBeforeCurrentAgain)
{
	std::unique_ptr< CQuilloLevelMap > first( new CQuilloLevelMap );
	std::unique_ptr< CQuilloLevelMap > second( new CQuilloLevelMap );
	EXPECT_EQ( second.get(), GetCurrentLevelMap() );
	EXPECT_EQ( second.get(), GetCollectableListener() );
	second.reset();
	EXPECT_EQ( first.get(), GetCurrentLevelMap() );
	EXPECT_EQ( first.get(), GetCollectableListener() );
	EXPECT_EQ( first->GetStarCounter(), GetMapStarCounter() );
	first->SetStarLevel( LEVEL_A );
	GetCollectableListener()->OnCollect( 0, CFloatPoint( 0, 0 ) );
	EXPECT_TRUE( Stars().IsStarCollected( LEVEL_A, 0 ) );

	// Destroyed in the order they were made, too.
	second.reset( new CQuilloLevelMap );
	first.reset();
	EXPECT_EQ( second.get(), GetCurrentLevelMap() );
	EXPECT_EQ( second.get(), GetCollectableListener() );
	second.reset();
	EXPECT_EQ( nullptr, GetCurrentLevelMap() );
	EXPECT_EQ( nullptr, GetCollectableListener() );
	EXPECT_EQ( nullptr, GetMapStarCounter() );
}

TEST_F(LevelMapTest, CacheNamesDifferingInCaseShareOneEntry_WrittenInLowerCaseInTheUserFolder)
{
	WriteFile( "data/map/island_data.xml", "<IslandData><IslandEntry island_id=\"4\"/></IslandData>" );
	{
		CXmlResourceManager cache;
		CXmlResourceEntry* upper = cache.GetResource( "Data/Map/Island_Data.XML", true );
		CXmlResourceEntry* lower = cache.GetResource( "data/map/island_data.xml", false );
		ASSERT_NE( nullptr, upper );
		EXPECT_EQ( upper, lower );
		EXPECT_EQ( 1, cache.GetEntryCount() );
		ASSERT_NE( nullptr, upper->tree ) << "read from the installation";
		EXPECT_EQ( nullptr, cache.GetResource( "data/map/other.xml", false ) );
		upper->modified = true;
	}
	EXPECT_TRUE( std::filesystem::exists( folders.UserFile( "data/map/island_data.xml" ) ) );
	EXPECT_NE( std::string::npos, ReadFile( folders.UserFile( "data/map/island_data.xml" ) ).find( "island_id=\"4\"" ) );

	// The player's copy wins over the installation's from now on.
	WriteFile( "data/map/island_data.xml", "<IslandData/>" );
	CXmlResourceManager again;
	const CXmlResourceEntry* entry = again.GetResource( "data/map/island_data.xml", true );
	ASSERT_TRUE( entry && entry->tree );
	EXPECT_EQ( 1, entry->tree->GetChildCount() );
}

TEST_F(LevelMapTest, ACacheNeverReadsOrWritesOutsideTheDataFolder)
{
	CXmlResourceManager cache;
	CXmlResourceEntry* entry = cache.GetResource( "../outside.xml", true );
	ASSERT_NE( nullptr, entry );
	EXPECT_EQ( nullptr, entry->tree );
	entry->SetTree( vorn::CXmlNode::Create() );
	entry->modified = true;
	cache.SaveModified();
	EXPECT_FALSE( std::filesystem::exists( "../outside.xml" ) );
}

TEST_F(LevelMapTest, AStrokeOnAnIslandWithoutADrawingFileGivesANewDrawingFileWhenTheMapGoes)
{
	const std::string file = folders.UserFile( "data/map/island01_drawing.xml" );
	OpenMap( LEVEL_A );
	PointAt( 300, 600 );
	Impl()->OnMouseButtonDown( 1 );
	for( int i = 1; i <= 20; ++i )
		PointAt( 300 + 10 * i, 600 + 3 * i );
	Impl()->OnMouseButtonUp( 1 );
	ASSERT_NE( nullptr, Widget()->GetIslandDrawing() );
	EXPECT_EQ( 1u, Widget()->GetIslandDrawing()->GetDrawings().size() );
	EXPECT_FALSE( std::filesystem::exists( file ) ) << "nothing is written during play";

	map.reset();
	ASSERT_TRUE( std::filesystem::exists( file ) );
	const std::string text = ReadFile( file );
	EXPECT_EQ( 0u, text.find( "<DrawingData" ) ) << text.substr( 0, 80 );

	// The next map shows it again.
	OpenMap( LEVEL_A );
	ASSERT_NE( nullptr, Widget()->GetIslandDrawing() );
	EXPECT_EQ( 1u, Widget()->GetIslandDrawing()->GetDrawings().size() );
}

// An island drawing written from a MoveBy origin: a new stroke is kept from
// the same origin, so the picture, which adds it, shows the stroke where it
// was drawn, and the file keeps points the drawing reader accepts.
TEST_F(LevelMapTest, AStrokeOnAnIslandDrawnFromAnOriginIsKeptFromThatOrigin)
{
	WriteFile( "data/map/island01_drawing.xml", "<DrawingData><MoveBy x=\"1024\" y=\"0\"/><DrawData version=\"1.3.1\">"
		"<Color r=\"10\" g=\"20\" b=\"30\" a=\"255\"/><CenterPoint x=\"-700\" y=\"300\"/><Points><DrawData>-724,300;-676,300;</DrawData></Points>"
		"</DrawData></DrawingData>" );
	OpenMap( LEVEL_A );
	PointAt( 300, 600 );
	Impl()->OnMouseButtonDown( 1 );
	for( int i = 1; i <= 20; ++i )
		PointAt( 300 + 10 * i, 600 + 3 * i );
	Impl()->OnMouseButtonUp( 1 );
	const CQuilloDrawingDataCollection* drawing = Widget()->GetIslandDrawing();
	ASSERT_NE( nullptr, drawing );
	ASSERT_EQ( 2u, drawing->GetDrawings().size() );
	EXPECT_EQ( 1024, drawing->GetMoveByOffset().x );
	const std::vector< Vec2f >& points = drawing->GetDrawings()[ 1 ]->GetPoints();
	ASSERT_FALSE( points.empty() );
	for( const Vec2f& p : points )
	{
		EXPECT_GE( p.x, 300.0f - 1024.0f - 1.0f ) << "a point kept where the picture shows it 1024 pixels to the right";
		EXPECT_LE( p.x, 500.0f - 1024.0f + 1.0f );
	}
}

// A drawing of the player's cut off (a crash while it was written) keeps the
// strokes before the cut on the map; the file is noted as damaged and kept
// beside, byte for byte, when the map writes the drawing anew.
TEST_F(LevelMapTest, ACutScribbleFileKeepsTheStrokesBeforeTheCut)
{
	const std::string file = folders.UserFile( "data/map/island01_drawing.xml" );
	std::filesystem::remove( file + ".damaged" );
	const std::string stroke = "<DrawData version=\"1.3.1\"><Color r=\"10\" g=\"20\" b=\"30\" a=\"255\"/>"
		"<CenterPoint x=\"300\" y=\"300\"/><Points><DrawData>276,300;324,300;</DrawData></Points></DrawData>";
	// Cut inside the third stroke's tag, as a crash while writing leaves it.
	const std::string cut = "<DrawingData>" + stroke + stroke + stroke.substr( 0, 16 );
	WriteFile( file, cut );
	vorn::test::CLogCapture log;
	OpenMap( LEVEL_A );
	ASSERT_NE( nullptr, Widget()->GetIslandDrawing() );
	EXPECT_EQ( 2u, Widget()->GetIslandDrawing()->GetDrawings().size() ) << log.Joined();
	EXPECT_TRUE( log.Contains( "The xml-file " + file + " ends before its element <DrawingData> does, only what comes before the cut is read" ) )
		<< log.Joined();
	PointAt( 300, 600 );
	Impl()->OnMouseButtonDown( 1 );
	for( int i = 1; i <= 20; ++i )
		PointAt( 300 + 10 * i, 600 + 3 * i );
	Impl()->OnMouseButtonUp( 1 );
	map.reset();
	EXPECT_EQ( cut, ReadFile( file + ".damaged" ) );
	OpenMap( LEVEL_A );
	ASSERT_NE( nullptr, Widget()->GetIslandDrawing() );
	EXPECT_EQ( 3u, Widget()->GetIslandDrawing()->GetDrawings().size() );
	std::filesystem::remove( file + ".damaged" );
}

// An island right of x = 2048 (the second island lies there): its routes
// draw without a line about a damaged drawing, where its levels are.
TEST_F(LevelMapTest, TheRoutesOfAnIslandFarRightDrawWhereItsLevelsAre)
{
	WriteThreeLevelMap( 2200 );
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	vorn::test::CLogCapture log;
	OpenMap( LEVEL_B );
	Run( 3000 );
	for( const auto& line : log.Lines() )
		EXPECT_EQ( std::string::npos, line.first.find( "corrupted" ) ) << line.first;
	ASSERT_TRUE( Widget()->GetRouteSprite().IsValid() );
	const vorn::CSprite* routes = Widget()->GetRouteSprite().Get();
	// The routes run from level a's box (x 2200) to level c's (x 2800).
	EXPECT_GE( routes->GetX(), 2200.0f );
	EXPECT_LT( routes->GetX(), 2260.0f );
	EXPECT_GT( routes->GetX() + routes->GetRect().w, 2740.0f );
	EXPECT_LE( routes->GetX() + routes->GetRect().w, 2800.0f );
}

// The points of every drawing of a collection.
size_t PointCount( const CQuilloDrawingDataCollection* collection )
{
	size_t count = 0;
	for( const CQuilloDrawingData* drawing : collection->GetDrawings() )
		count += drawing->GetPoints().size();
	return count;
}

// Where the drawings of a collection leave ink within the rectangle: the
// stamps an erased drawing keeps, or the points of one never erased. An
// erased stamp lies on the one before it and leaves no ink of its own, and
// the file keeps no such repeat: a point equal to the one before is not
// counted.
size_t InkIn( const CQuilloDrawingDataCollection* collection, float left, float top, float right, float bottom )
{
	size_t count = 0;
	for( const CQuilloDrawingData* drawing : collection->GetDrawings() )
	{
		const auto& points = drawing->GetDensePoints().empty() ? drawing->GetPoints() : drawing->GetDensePoints();
		for( size_t i = 0; i < points.size(); ++i )
		{
			const auto& p = points[ i ];
			const bool repeat = i > 0 && p.x == points[ i - 1 ].x && p.y == points[ i - 1 ].y;
			count += !repeat && p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
		}
	}
	return count;
}

TEST_F(LevelMapTest, TheEraserTakesTheInkItCrossesOnly_AndTheMapRemembersTheRest)
{
	// The eraser works on the stamps of the drawing's hand-drawn brush: the game's own.
	std::filesystem::create_directories( "data/gfx" );
	for( const std::string name : { "quillo_brush.xml", "quillo_brush_01.png", "quillo_brush_02.png", "quillo_brush_03.png",
		"quillo_brush_04.png", "quillo_brush_05.png", "quillo_brush_06.png" } )
		std::filesystem::copy_file( std::string( QUILLO_SOURCE_DIR ) + "/data/gfx/" + name, "data/gfx/" + name );
	OpenMap( LEVEL_A );
	PointAt( 300, 600 );
	Impl()->OnMouseButtonDown( 1 );
	for( int i = 1; i <= 30; ++i )
		PointAt( 300 + 10 * i, 600 + 12 * ( i % 2 ) );
	Impl()->OnMouseButtonUp( 1 );
	const CQuilloDrawingDataCollection* drawing = Widget()->GetIslandDrawing();
	ASSERT_NE( nullptr, drawing );
	ASSERT_GT( PointCount( drawing ), 10u );
	// The scribble runs from x 300 to 600 between y 600 and 612.
	ASSERT_GT( InkIn( drawing, 447, 590, 453, 622 ), 0u );

	// A right-button stroke straight down through the middle of the scribble.
	PointAt( 450, 560 );
	Impl()->OnMouseButtonDown( 4 );
	EXPECT_TRUE( Impl()->IsErasing() );
	EXPECT_FALSE( Impl()->IsDrawing() );
	for( int i = 1; i <= 16; ++i )
		PointAt( 450, 560 + 5 * i );
	Impl()->OnMouseButtonUp( 4 );
	EXPECT_FALSE( Impl()->IsErasing() );

	EXPECT_EQ( 0u, InkIn( drawing, 447, 590, 453, 622 ) ) << "nothing is left under the eraser";
	// The halves are split where the eraser went and reach far beyond the
	// scribble: the brush scatters its stamps at random, and the file keeps
	// six digits, so a stamp by a narrower edge could cross it on reading.
	const size_t left = InkIn( drawing, 200, 500, 450, 720 );
	const size_t right = InkIn( drawing, 450, 500, 700, 720 );
	EXPECT_GT( left, 0u ) << "the scribble's ends stay";
	EXPECT_GT( right, 0u );

	// A right-button stroke where nothing is drawn changes nothing.
	PointAt( 300, 900 );
	Impl()->OnMouseButtonDown( 4 );
	PointAt( 400, 900 );
	Impl()->OnMouseButtonUp( 4 );
	EXPECT_EQ( left, InkIn( drawing, 200, 500, 450, 720 ) );
	EXPECT_EQ( right, InkIn( drawing, 450, 500, 700, 720 ) );

	// Written when the map goes; the next map shows what was left.
	map.reset();
	EXPECT_TRUE( std::filesystem::exists( folders.UserFile( "data/map/island01_drawing.xml" ) ) );
	OpenMap( LEVEL_A );
	const CQuilloDrawingDataCollection* again = Widget()->GetIslandDrawing();
	ASSERT_NE( nullptr, again );
	EXPECT_EQ( 0u, InkIn( again, 447, 590, 453, 622 ) );
	EXPECT_EQ( left, InkIn( again, 200, 500, 450, 720 ) );
	EXPECT_EQ( right, InkIn( again, 450, 500, 700, 720 ) );
}

TEST_F(LevelMapTest, ReloadingSavesAndRebuilds_TheLastColourChosenStays)
{
	vorn::test::CLogCatcher log;
	OpenMap( LEVEL_A );
	EXPECT_EQ( 0, Impl()->GetColors().GetCurrent() );
	Impl()->OnMouseButtonDown( 8 );
	EXPECT_EQ( 1, Impl()->GetColors().GetCurrent() );
	map->ReloadMap();
	EXPECT_EQ( 1, log.Count( "WE DID IT! Map Drawings" ) );
	ASSERT_NE( nullptr, Impl() );
	EXPECT_EQ( 1, Impl()->GetColors().GetCurrent() );
	EXPECT_TRUE( std::filesystem::exists( folders.UserFile( "data/map/map_colors.xml" ) ) );
}

// A colour scheme of the player's that cannot be read is kept beside, and
// the shipped scheme serves; a scheme that was never read is never written.
TEST_F(LevelMapTest, ADamagedColourSchemeIsKeptBesideAndNeverWrittenEmpty)
{
	const std::string player = folders.UserFile( "data/map/map_colors.xml" );
	WriteFile( player, "<ColorScheme><Color r=\"1\"" );
	OpenMap( LEVEL_A );
	EXPECT_EQ( 2, static_cast< int >( Impl()->GetColors().GetColors().size() ) ) << "the shipped scheme";
	map.reset();
	EXPECT_EQ( "<ColorScheme><Color r=\"1\"", ReadFile( player + ".damaged" ) );
	EXPECT_NE( std::string::npos, ReadFile( player ).find( "r=\"200\"" ) );

	// Neither copy can be read: nothing is written over the player's.
	std::filesystem::remove( player + ".damaged" );
	WriteFile( player, "garbage" );
	WriteFile( "data/map/map_colors.xml", "" );
	OpenMap( LEVEL_A );
	EXPECT_EQ( 0, static_cast< int >( Impl()->GetColors().GetColors().size() ) );
	map.reset();
	EXPECT_EQ( "garbage", ReadFile( player ) );
	EXPECT_FALSE( std::filesystem::exists( player + ".damaged" ) );
}

// A colour scheme of the player's with a value the game never writes (an
// index past the last colour, a channel past 255) is read with the
// defaults in their place, logged, and kept beside when it is written back.
TEST_F(LevelMapTest, AColourSchemeWithAValueOutOfItsRangeIsKeptBeside)
{
	const std::string player = folders.UserFile( "data/map/map_colors.xml" );
	const std::string bytes = "<ColorScheme><CurrentColor>2</CurrentColor><Color r=\"10\" g=\"20\" b=\"30\" a=\"255\"/>"
		"<Color r=\"300\" g=\"100\" b=\"50\" a=\"255\"/></ColorScheme>";
	WriteFile( player, bytes );
	{
		vorn::test::CLogCatcher log;
		OpenMap( LEVEL_A );
		EXPECT_EQ( 1, log.Count( "holds CurrentColor \"2\", which is not a value it takes" ) );
		EXPECT_EQ( 1, log.Count( "holds r \"300\", which is not a value it takes" ) );
	}
	EXPECT_EQ( 0, Impl()->GetColors().GetCurrent() );
	ASSERT_EQ( 2u, Impl()->GetColors().GetColors().size() );
	EXPECT_EQ( Color( 0, 100, 50, 255 ), Impl()->GetColors().GetColors()[ 1 ] ) << "only the channel falls back";
	map.reset();
	EXPECT_EQ( bytes, ReadFile( player + ".damaged" ) );
	std::string written = ReadFile( player );
	written.erase( std::remove_if( written.begin(), written.end(), []( char c ) { return std::isspace( static_cast< unsigned char >( c ) ); } ),
		written.end() );
	EXPECT_NE( std::string::npos, written.find( "<CurrentColor>0</CurrentColor>" ) ) << written;
}

TEST_F(LevelMapTest, TheMapOpensAtTheCurrentLevel_TheDefaultLevelWhenNoneIsGiven)
{
	OpenMap( LEVEL_B );
	ASSERT_TRUE( Impl()->GetBall().IsValid() );
	EXPECT_EQ( 1, Impl()->GetBall()->GetCurrentLevel() );
	EXPECT_EQ( 1, Widget()->GetIsland() );
	EXPECT_TRUE( Widget()->GetCameraManager().IsValid() );
	EXPECT_EQ( "", map->GetCurrentLevel() ) << "taken by the built map";

	// A level not on this map (the default level here, the player's own
	// level, one the map no longer has) would give a bare island with
	// nothing to click: the map opens at the first level of the list that
	// is not completed.
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	for( const char* level : { "", "My Levels/Mine.png", "data/levels/gone.xml" } )
	{
		OpenMap( level );
		EXPECT_EQ( LEVEL_B, Impl()->GetCurrentLevel() ) << level;
		ASSERT_TRUE( Impl()->GetBall().IsValid() ) << level;
		EXPECT_EQ( 1, Impl()->GetBall()->GetCurrentLevel() ) << level;
		EXPECT_EQ( 1, Widget()->GetIsland() ) << level;
	}

	// Every level done: the default level, not on this map.
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_B, true );
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_C, true );
	OpenMap( "My Levels/Mine.png" );
	EXPECT_EQ( CQuilloLevelMap::DEFAULT_LEVEL, Impl()->GetCurrentLevel() );
	EXPECT_FALSE( Impl()->GetBall().IsValid() ) << "a level not on the map: no ball";
	EXPECT_FALSE( Widget()->GetCameraManager().IsValid() );
	EXPECT_EQ( 0, Widget()->GetIsland() );
}

TEST_F(LevelMapTest, BoxesShowProgress_CompletedLevelsLetTheirNeighboursBeReached)
{
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	OpenMap( LEVEL_A );
	const std::vector< CMapLevelBox >& boxes = Widget()->GetBoxes();
	ASSERT_EQ( 3u, boxes.size() );
	EXPECT_EQ( "data/gfx/ui/map_select_empty.xml", boxes[ 0 ].sprite->GetName() );
	EXPECT_EQ( "data/gfx/ui/map_select_filled.xml", boxes[ 1 ].sprite->GetName() );
	EXPECT_EQ( "data/gfx/ui/map_select_unreachable.xml", boxes[ 2 ].sprite->GetName() );
	EXPECT_EQ( "Level B", boxes[ 1 ].name );
	EXPECT_TRUE( boxes[ 1 ].thumbnail.IsValid() );
	EXPECT_FALSE( boxes[ 2 ].thumbnail.IsValid() ) << "no hover picture for a level out of reach";

	PointAt( 500, 400 );
	EXPECT_EQ( &boxes[ 1 ], Widget()->GetHoveredBox() );
	PointAt( 500, 300 );
	EXPECT_EQ( nullptr, Widget()->GetHoveredBox() );
}

TEST_F(LevelMapTest, TheNextRouteIsDrawnAfterHalfASecond_AfterAnUnlockAfterThreeAndAHalf)
{
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	for( int delay : { 500, 3500 } )
	{
		OpenMap( LEVEL_A );
		Widget()->SetRouteDelay( delay );
		ASSERT_NE( nullptr, Widget()->GetNextRouteDrawing() ) << "a to b leads to a new level";
		while( Widget()->GetClockMs() + 17 <= delay )
		{
			Run( 17 );
			ASSERT_FALSE( Widget()->GetNextRouteSprite().IsValid() ) << Widget()->GetClockMs() << " ms, delay " << delay;
		}
		Run( 34 );
		EXPECT_TRUE( Widget()->GetNextRouteSprite().IsValid() ) << "delay " << delay;
	}
}

// The map opened from the menu over a level left unsolved (level b, after
// a): no route is drawn anew from it towards c, which stays out of reach;
// the way from a to b stays as it was.
TEST_F(LevelMapTest, AnUnsolvedCurrentLevelDrawsNoNextRouteTowardsALockedLevel)
{
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	OpenMap( LEVEL_B );
	EXPECT_EQ( "data/gfx/ui/map_select_unreachable.xml", Widget()->GetBoxes()[ 2 ].sprite->GetName() );
	EXPECT_EQ( nullptr, Widget()->GetNextRouteDrawing() );
	Run( 1000 );
	EXPECT_FALSE( Widget()->GetNextRouteSprite().IsValid() ) << "nothing drawn after the route delay";
	EXPECT_TRUE( Widget()->GetRouteSprite().IsValid() ) << "the routes themselves are drawn";
}

TEST_F(LevelMapTest, ChoosingALevelLeavesOnce_TheCallbackComesAfterMoreThan1400msOfFade)
{
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	OpenMap( LEVEL_A );
	PointAt( 500, 400 );
	Click();
	ASSERT_EQ( LEVEL_B, Widget()->GetSelected() );
	map->Update();
	ASSERT_TRUE( Widget()->IsLeaving() );

	// The same box again while leaving.
	Click();
	while( Widget()->GetLeaveElapsed() + 17 <= 1400 )
	{
		Run( 17 );
		ASSERT_TRUE( callback.calls.empty() ) << Widget()->GetLeaveElapsed() << " ms";
	}
	Run( 340 );
	EXPECT_EQ( std::vector< std::string >{ std::string( "load " ) + LEVEL_B }, callback.calls );
	EXPECT_FALSE( Impl()->HasLevelCallback() );
}

TEST_F(LevelMapTest, AReplayChosenInTheSolutionsWindowIsPlayed)
{
	OpenMap( LEVEL_A );
	Widget()->PlayPlayback( "solutions/a_1.xml", LEVEL_A );
	Run( 1500 );
	EXPECT_EQ( std::vector< std::string >{ std::string( "play solutions/a_1.xml " ) + LEVEL_A }, callback.calls );
}

TEST_F(LevelMapTest, ALevelOutOfReachOrALockedBoxIsNotEntered)
{
	OpenMap( LEVEL_A );
	PointAt( 800, 400 );
	Click();
	Run( 2000 );
	EXPECT_FALSE( Widget()->IsLeaving() );
	EXPECT_TRUE( callback.calls.empty() );

	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	OpenMap( LEVEL_A );
	Widget()->OnLevelClicked( 1 );
	Widget()->OnLevelClicked( 1 );
	EXPECT_NE( "", Widget()->GetRefusalLine() ) << "a second click while the map leaves";
}

TEST_F(LevelMapTest, AClickOnALevelOutOfReachLeavesTheBallWaitingWhereItRolled)
{
	// The ball rolls from b to done level a and waits there; c lies behind
	// b, not done yet.
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	OpenMap( LEVEL_B );
	Widget()->OnLevelClicked( 0 );
	Run( 3000 );
	ASSERT_FALSE( Widget()->IsLeaving() );
	ASSERT_TRUE( Impl()->GetBall()->IsHeld() );

	Widget()->OnLevelClicked( 2 );
	Run( 3000 );
	EXPECT_FALSE( Widget()->IsLeaving() ) << "no route to c";
	EXPECT_TRUE( callback.calls.empty() );
	EXPECT_NE( LEVEL_C, Widget()->GetSelected() );
	EXPECT_TRUE( Impl()->GetBall()->IsHeld() ) << "the ball still waits on a";
	EXPECT_NE( "", Widget()->GetRefusalLine() );
}

TEST_F(LevelMapTest, TheRouteToAGateNamesTheGate)
{
	// a - b - c as ever, and a harbour (id 3, no level file) beyond a.
	std::string data = "<MapData>";
	const char* files[] = { LEVEL_A, LEVEL_B, LEVEL_C, "" };
	const int types[] = { 0, 0, 0, 1 };
	for( int i = 0; i < 4; ++i )
	{
		data += "<LevelEntry id=\"" + std::to_string( i ) + "\" type=\"" + std::to_string( types[ i ] ) + "\" island_id=\"1\"><LevelFilename>"
			+ files[ i ] + "</LevelFilename><GfxPosition x=\"" + std::to_string( 200 + 300 * i ) + "\" y=\"400\"/></LevelEntry>";
	}
	data += "<Connection id_first=\"0\" id_second=\"1\"/><Connection id_first=\"1\" id_second=\"2\"/>"
		"<Connection id_first=\"2\" id_second=\"3\"/></MapData>";
	WriteFile( "data/map/map_data.xml", data );
	for( const char* level : { LEVEL_A, LEVEL_B, LEVEL_C } )
		CQuilloLevelList::GetSingleton()->SetLevelCompleted( level, true );
	OpenMap( LEVEL_C );

	vorn::test::CLogCatcher log;
	Widget()->OnLevelClicked( 3 );
	EXPECT_EQ( 1, log.Count( std::string( "the ball rolls to harbour 3 via " ) ) ) << ( log.lines.empty() ? "" : log.lines.back() );
	EXPECT_EQ( 0, log.Count( "rolls to  via" ) );
}

TEST_F(LevelMapTest, LeftAndRightPressedTogetherStartOneStroke)
{
	OpenMap( LEVEL_A );
	PointAt( 300, 600 );
	Impl()->OnMouseButtonDown( 1 );
	Impl()->OnMouseButtonDown( 4 );
	EXPECT_TRUE( Impl()->IsDrawing() );
	EXPECT_FALSE( Impl()->IsErasing() );
	Impl()->OnMouseButtonUp( 4 );
	EXPECT_TRUE( Impl()->IsDrawing() );
	Impl()->OnMouseButtonUp( 1 );
	EXPECT_FALSE( Impl()->IsDrawing() );

	PointAt( 200, 400 );
	Impl()->OnMouseButtonDown( 1 );
	EXPECT_FALSE( Impl()->IsDrawing() ) << "a press on a level box is no stroke";
	Impl()->OnMouseButtonUp( 1 );

	Impl()->SetInputEnabled( false );
	PointAt( 300, 600 );
	Impl()->OnMouseButtonDown( 1 );
	EXPECT_FALSE( Impl()->IsDrawing() ) << "no strokes while a menu is open";
}

TEST_F(LevelMapTest, TheCameraFollowsTheBallFromLevelToLevel)
{
	WriteFile( "data/map/islands_and_cameras.xml",
		"<IslandsAndCameras><IslandCameraData island_id=\"1\" camera_filename=\"data/map/camera1.xml\" stars_low=\"0\" stars_high=\"100000\"/></IslandsAndCameras>" );
	WriteFile( "data/map/camera1.xml",
		"<MouseMoveCamera><WindowSize x=\"1024\" y=\"768\"/><MoveBuffer x=\"0\" y=\"0\"/><CameraRectLow x=\"-1000\" y=\"384\"/>"
		"<CameraRectHigh x=\"1000\" y=\"384\"/><CameraScale>1</CameraScale></MouseMoveCamera>" );
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_B, true );
	OpenMap( LEVEL_A );
	EXPECT_FLOAT_EQ( 1024 - 200, CCamera::GetSingleton()->GetOffset().x ) << "at once on the ball's level";

	Widget()->OnLevelClicked( 1 );
	EXPECT_NE( nullptr, GetMapPopUpHandler() ) << "a completed level shows its solutions";
	// The island view stands still under the window; closed at once here.
	SetMapPopUpHandler( nullptr );
	Run( 4000 );
	EXPECT_EQ( 1, Impl()->GetBall()->GetCurrentLevel() );
	EXPECT_NEAR( 1024 - 500, CCamera::GetSingleton()->GetOffset().x, 1.0f );
	EXPECT_FALSE( Widget()->IsLeaving() ) << "a completed level: the ball stays";
}

TEST_F(LevelMapTest, AWindowOverTheMapTakesItsClicks_NoBoxAndNoStrokeUnderIt)
{
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	OpenMap( LEVEL_A );
	// A pop-up box on the desktop, as the game's windows come.
	vorn::ui::CWidget* window = new vorn::ui::CWidget( vorn::ui::CDesktopWidget::GetSingleton(),
		vorn::CRect< int >( 300, 200, 400, 300 ), false, "popup", "" );
	PointAt( 500, 400 );
	EXPECT_EQ( nullptr, Widget()->GetHoveredBox() ) << "no hover under a window";
	Click();
	Run( 2000 );
	EXPECT_EQ( "", Widget()->GetSelected() );
	EXPECT_FALSE( Widget()->IsLeaving() );
	PointAt( 300, 600 );
	vorn::CMouse::GetSingleton()->OnMouseButtonDown( 1 );
	EXPECT_FALSE( Impl()->IsDrawing() ) << "no stroke under a window";
	vorn::CMouse::GetSingleton()->OnMouseButtonUp( 1 );

	delete window;
	PointAt( 500, 400 );
	EXPECT_NE( nullptr, Widget()->GetHoveredBox() );
	Click();
	EXPECT_EQ( LEVEL_B, Widget()->GetSelected() );
}

TEST_F(LevelMapTest, TheSolutionsWindowsButtonsAreNotTheBoxesUnderThem)
{
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_B, true );
	OpenMap( LEVEL_A );
	PointAt( 500, 400 );
	Click();
	ASSERT_NE( nullptr, GetMapPopUpHandler() ) << "level b shows its solutions";
	// Level a's box lies under the window's left side.
	PointAt( 200, 400 );
	Click();
	Run( 2000 );
	EXPECT_EQ( LEVEL_B, Widget()->GetSelected() ) << "the box under the window took the click";
	EXPECT_FALSE( Widget()->IsLeaving() );
}

TEST_F(LevelMapTest, TheSolutionsWindowLeavesNoLevelNameUnderIt)
{
	WriteFile( "data/gfx/ui/map_alt_text.xml", "<Sprite type=\"sprite_text\"><ImageRect x=\"0\" y=\"0\" w=\"180\" h=\"34\"/><Text></Text></Sprite>" );
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_B, true );
	OpenMap( LEVEL_A );
	// The solutions window's place on the screen.
	const vorn::CRect< int > window( 270, 60, 467, 609 );
	const auto covered = [ & ]( const vorn::CRect< int >& r )
	{
		return r.x < window.x + window.w && window.x < r.x + r.w && r.y < window.y + window.h && window.y < r.y + r.h;
	};
	PointAt( 500, 400 );
	ASSERT_TRUE( Widget()->GetHoverText().IsValid() );
	ASSERT_EQ( "Level B", Widget()->GetHoverText()->GetText() );
	ASSERT_TRUE( covered( Widget()->GetHoverText()->GetRect() ) ) << "level b's name lies where the window comes";
	Click();
	ASSERT_NE( nullptr, GetMapPopUpHandler() ) << "level b shows its solutions";
	Run( 100 );
	EXPECT_FALSE( covered( Widget()->GetHoverText()->GetRect() ) ) << "a name half hidden under the window";
	EXPECT_EQ( nullptr, Widget()->GetHoveredBox() );
}

TEST_F(LevelMapTest, AScribbleEndsWhenThePointerIsTaken_TheLateReleaseJoinsNothing)
{
	OpenMap( LEVEL_A );
	PointAt( 300, 600 );
	vorn::CMouse::GetSingleton()->OnMouseButtonDown( 1 );
	for( int i = 1; i <= 10; ++i )
		PointAt( 300 + 10 * i, 600 + 3 * i );
	vorn::CMouse::GetSingleton()->EndGestures();
	EXPECT_FALSE( Impl()->IsDrawing() );
	ASSERT_NE( nullptr, Widget()->GetIslandDrawing() );
	EXPECT_EQ( 1u, Widget()->GetIslandDrawing()->GetDrawings().size() );
	PointAt( 450, 700 );
	vorn::CMouse::GetSingleton()->OnMouseButtonUp( 1 );

	PointAt( 300, 800 );
	vorn::CMouse::GetSingleton()->OnMouseButtonDown( 1 );
	for( int i = 1; i <= 10; ++i )
		PointAt( 300 + 10 * i, 800 );
	vorn::CMouse::GetSingleton()->OnMouseButtonUp( 1 );
	ASSERT_EQ( 2u, Widget()->GetIslandDrawing()->GetDrawings().size() ) << "two strokes, not one joined";
	for( const auto& p : Widget()->GetIslandDrawing()->GetDrawings()[ 1 ]->GetPoints() )
		EXPECT_GE( p.y, 790.0f ) << "the second stroke holds none of the first";
}

// Map editing (the debug option mapEditing) on the test's map with a fourth
// level, d, on island 2 right of c and joined to it, and a fifth, e, placed
// without an island below d and joined to it. The pointer reaches the map
// through the widgets, as the ui task hands it on.
class MapEditingTest : public LevelMapTest
{
protected:
	void SetUp() override
	{
		LevelMapTest::SetUp();
		WriteMap( 1200 );
		WriteFile( EDIT_BUTTON, "image" );
		factory->AddImage( EDIT_BUTTON, 58, 58 );
		DebugOptions().mapEditing = true;
	}

	void TearDown() override
	{
		map.reset();
		DebugOptions().mapEditing = false;
		DebugOptions().mapEditingRedrawConnections = false;
		vorn::ui::SetUseScreenCoordinates( true );
		delete vorn::ui::CDesktopWidget::GetSingleton();
		LevelMapTest::TearDown();
	}

	// Levels a, b and c in a row on island 1, d on island 2 at x
	// secondIslandX, e below d with no island yet, joined in that order.
	static void WriteMap( int secondIslandX )
	{
		std::string map = "<MapData>";
		const struct
		{
			const char* file;
			int x, y, island;
		} levels[] = { { LEVEL_A, 200, 400, 1 }, { LEVEL_B, 500, 400, 1 }, { LEVEL_C, 800, 400, 1 },
			{ LEVEL_D, secondIslandX, 400, 2 }, { LEVEL_E, 1200, 700, 0 } };
		for( int i = 0; i < 5; ++i )
		{
			map += "<LevelEntry id=\"" + std::to_string( i ) + "\" type=\"0\" island_id=\"" + std::to_string( levels[ i ].island ) + "\"><LevelFilename>"
				+ levels[ i ].file + "</LevelFilename><GfxPosition x=\"" + std::to_string( levels[ i ].x ) + "\" y=\"" + std::to_string( levels[ i ].y ) + "\"/></LevelEntry>";
		}
		map += "<Connection id_first=\"0\" id_second=\"1\"/><Connection id_first=\"1\" id_second=\"2\"/>"
			"<Connection id_first=\"2\" id_second=\"3\"/><Connection id_first=\"3\" id_second=\"4\"/></MapData>";
		WriteFile( "data/map/map_data.xml", map );
	}

	vorn::ui::CModifiedButtonWidget* Button( int level ) const
	{
		for( vorn::ui::CModifiedButtonWidget* button : Widget()->GetEditButtons() )
			if( button->GetId() == level )
				return button;
		return nullptr;
	}

	static CMapPoint Centre( const vorn::ui::CWidget* widget )
	{
		const vorn::CRect< int > r = widget->GetRect();
		return CMapPoint( r.x + r.w / 2, r.y + r.h / 2 );
	}

	// A pointer event at a map point from the display, as the program hands
	// it on: to the engine's mouse and to the widgets; a frame follows.
	void Mouse( int kind, const CMapPoint& at, int buttons )
	{
		const CFloatPoint display = MapToDisplay( CFloatPoint( static_cast< float >( at.x ), static_cast< float >( at.y ) ) );
		const int x = static_cast< int >( std::lround( display.x ) );
		const int y = static_cast< int >( std::lround( display.y ) );
		vorn::CMouse* mouse = vorn::CMouse::GetSingleton();
		if( kind == vorn::ui::EVENT_MOUSE_MOVE )
			mouse->OnMouseMove( x, y );
		else if( kind == vorn::ui::EVENT_MOUSE_BUTTON_DOWN )
			mouse->OnMouseButtonDown( buttons );
		else
			mouse->OnMouseButtonUp( buttons );
		vorn::ui::CMouseEvent event( kind, x, y, buttons, nullptr );
		vorn::ui::CDesktopWidget::GetSingleton()->OnEvent( &event );
		map->Update();
	}

	// A press at one map point, moves to another in steps, and the release.
	void Drag( const CMapPoint& from, const CMapPoint& to, int buttons )
	{
		Mouse( vorn::ui::EVENT_MOUSE_MOVE, from, 0 );
		Mouse( vorn::ui::EVENT_MOUSE_BUTTON_DOWN, from, buttons );
		for( int step = 1; step <= 4; ++step )
			Mouse( vorn::ui::EVENT_MOUSE_MOVE, CMapPoint( from.x + ( to.x - from.x ) * step / 4, from.y + ( to.y - from.y ) * step / 4 ), 0 );
		Mouse( vorn::ui::EVENT_MOUSE_BUTTON_UP, to, buttons );
	}

	size_t RouteCount() const
	{
		return Widget()->GetRouteDrawing() ? Widget()->GetRouteDrawing()->GetDrawings().size() : 0;
	}

	static constexpr const char* LEVEL_D = "data/levels/d.xml";
	static constexpr const char* LEVEL_E = "data/levels/e.xml";
	static constexpr const char* EDIT_BUTTON = "data/gfx/ui/map_unreachables.png";
	static constexpr int LEFT = vorn::ui::MOUSE_BUTTON_LEFT;
	static constexpr int RIGHT = 4;
};

TEST_F(MapEditingTest, EveryIslandShowsAtOnce_EachLevelOpenUnderAnEditButton)
{
	DebugOptions().mapEditing = false;
	OpenMap( LEVEL_A );
	EXPECT_EQ( 1, Widget()->GetIsland() );
	EXPECT_EQ( 3u, Widget()->GetBoxes().size() ) << "the player sees the island of the level";
	EXPECT_EQ( 2u, RouteCount() );
	EXPECT_TRUE( Widget()->GetEditButtons().empty() );
	EXPECT_TRUE( Widget()->GetEditThumbnails().empty() );
	map.reset();

	// The map opens on the sea's camera, over every island.
	WriteFile( "data/map/islands_and_cameras.xml",
		"<IslandsAndCameras><IslandCameraData island_id=\"0\" camera_filename=\"data/map/sea.xml\"/></IslandsAndCameras>" );
	WriteFile( "data/map/sea.xml",
		"<MouseMoveCamera><WindowSize x=\"1024\" y=\"768\"/><CameraRectLow x=\"300\" y=\"200\"/>"
		"<CameraRectHigh x=\"300\" y=\"200\"/><CameraScale>0.5</CameraScale></MouseMoveCamera>" );
	DebugOptions().mapEditing = true;
	OpenMap( LEVEL_A );
	Run( 2000 );
	EXPECT_FLOAT_EQ( 0.5f, CCamera::GetSingleton()->GetScale() );
	EXPECT_NEAR( 300.0f, CCamera::GetSingleton()->GetOffset().x, 0.5f );
	EXPECT_NEAR( 200.0f, CCamera::GetSingleton()->GetOffset().y, 0.5f );
	EXPECT_EQ( -1, Widget()->GetIsland() );
	EXPECT_EQ( 5u, Widget()->GetBoxes().size() );
	EXPECT_EQ( 4u, RouteCount() ) << "the routes of every island";
	ASSERT_EQ( 5u, Widget()->GetEditButtons().size() );
	for( int i = 0; i < 5; ++i )
	{
		const CLevelEntry& level = Widget()->GetLevels()[ i ];
		EXPECT_TRUE( level.IsOpen() ) << i;
		const vorn::ui::CModifiedButtonWidget* button = Button( i );
		ASSERT_NE( nullptr, button ) << i;
		EXPECT_EQ( MakeCenteredRect( level.myGfxPosition, 58, 58 ), button->GetRect() ) << i;
		EXPECT_EQ( "load_button", button->GetName() );
		EXPECT_EQ( EDIT_BUTTON, button->GetSprite()->GetName() );
		EXPECT_TRUE( button->IsDraggable() );
		EXPECT_EQ( RIGHT, button->GetDragButtons() );
		EXPECT_TRUE( button->GetSprite()->GetUseCamera() ) << "drawn on the map";
	}
	ASSERT_EQ( 5u, Widget()->GetEditThumbnails().size() ) << "every level is done while the map is edited";
	const vorn::CSmartPtr< vorn::CSprite >& thumbnail = Widget()->GetEditThumbnails()[ 1 ];
	EXPECT_EQ( GetLevelSmallThumbnailFile( LEVEL_B ), thumbnail->GetName() );
	EXPECT_EQ( 200, thumbnail->GetAlpha() );
	EXPECT_EQ( 53, thumbnail->GetZ() );
	EXPECT_NEAR( 500.0f, thumbnail->GetCenterPos().x, 1.0f );
	EXPECT_NEAR( 400.0f - 67.5f, thumbnail->GetCenterPos().y, 1.0f );
	EXPECT_FALSE( Impl()->GetSeaView()->HasNewlyUnlockedIsland() );
}

TEST_F(MapEditingTest, TheRightButtonDragsALevel_ItLandsOnTheButtonsCentreTruncated)
{
	OpenMap( LEVEL_A );
	Run( 2000 );
	vorn::ui::CModifiedButtonWidget* button = Button( 1 );
	ASSERT_NE( nullptr, button );
	Drag( CMapPoint( 500, 400 ), CMapPoint( 540, 330 ), LEFT );
	EXPECT_EQ( CMapPoint( 500, 400 ), Widget()->GetLevels()[ 1 ].myGfxPosition ) << "the left button drags nothing";

	Drag( CMapPoint( 500, 400 ), CMapPoint( 540, 330 ), RIGHT );
	EXPECT_FALSE( button->IsDragging() );
	EXPECT_EQ( CMapPoint( 540, 330 ), Centre( button ) );
	EXPECT_EQ( CMapPoint( 540, 330 ), Widget()->GetLevels()[ 1 ].myGfxPosition );
	const vorn::math::CVector2< float > box = Widget()->GetBoxes()[ 1 ].sprite->GetCenterPos();
	EXPECT_NEAR( 540.0f, box.x, 1.0f );
	EXPECT_NEAR( 330.0f, box.y, 1.0f );
	EXPECT_NEAR( 330.0f - 67.5f, Widget()->GetEditThumbnails()[ 1 ]->GetCenterPos().y, 1.0f ) << "its thumbnail follows";
	EXPECT_EQ( CMapPoint( 200, 400 ), Widget()->GetLevels()[ 0 ].myGfxPosition ) << "the others stay";

	// The corner plus half the size, truncated towards zero.
	const struct
	{
		vorn::ui::CPoint corner;
		int size;
		CMapPoint position;
	} cases[] = {
		{ vorn::ui::CPoint( 100, 100 ), 57, CMapPoint( 128, 128 ) },
		{ vorn::ui::CPoint( -100, -100 ), 57, CMapPoint( -71, -71 ) },
		{ vorn::ui::CPoint( -1, 0 ), 58, CMapPoint( 28, 29 ) },
	};
	for( const auto& c : cases )
	{
		button->Resize( vorn::ui::CPoint( c.size, c.size ) );
		button->SetPosition( c.corner );
		Widget()->OnEditButtonsMoved();
		EXPECT_EQ( c.position, Widget()->GetLevels()[ 1 ].myGfxPosition ) << c.corner.x << ", " << c.corner.y << " + " << c.size;
	}
}

TEST_F(MapEditingTest, ALeftPressOnOneLevelAndAReleaseOnAnotherJoinThemOnce)
{
	OpenMap( LEVEL_A );
	Run( 2000 );
	ASSERT_EQ( 4u, Widget()->GetConnections().size() );
	Drag( CMapPoint( 200, 400 ), CMapPoint( 800, 400 ), LEFT );
	ASSERT_EQ( 5u, Widget()->GetConnections().size() );
	EXPECT_EQ( 2, Widget()->GetConnections().back().myFirst ) << "the level released on first";
	EXPECT_EQ( 0, Widget()->GetConnections().back().mySecond );
	EXPECT_EQ( 5u, RouteCount() ) << "drawn at once";
	EXPECT_EQ( -1, Widget()->GetEditSource() );

	const struct
	{
		CMapPoint from, to;
		const char* what;
	} refused[] = {
		{ CMapPoint( 800, 400 ), CMapPoint( 200, 400 ), "the same two the other way round" },
		{ CMapPoint( 200, 400 ), CMapPoint( 500, 400 ), "two levels a route joins already" },
		{ CMapPoint( 500, 400 ), CMapPoint( 500, 400 ), "a level with itself" },
		{ CMapPoint( 650, 600 ), CMapPoint( 1200, 400 ), "a press on free map" },
		{ CMapPoint( 1200, 400 ), CMapPoint( 650, 600 ), "a release on free map" },
	};
	for( const auto& c : refused )
	{
		Drag( c.from, c.to, LEFT );
		SetMapPopUpHandler( nullptr );
		EXPECT_EQ( 5u, Widget()->GetConnections().size() ) << c.what;
	}

	// A right-button drag ends no connection.
	Drag( CMapPoint( 1200, 700 ), CMapPoint( 200, 400 ), RIGHT );
	EXPECT_EQ( 5u, Widget()->GetConnections().size() );
}

TEST_F(MapEditingTest, TheRoutesFollowADraggedLevelOnlyWithTheRedrawSwitch)
{
	for( bool redraw : { false, true } )
	{
		DebugOptions().mapEditingRedrawConnections = redraw;
		OpenMap( LEVEL_A );
		Run( 2000 );
		const vorn::CSprite* before = Widget()->GetRouteSprite().Get();
		ASSERT_NE( nullptr, before );
		Drag( CMapPoint( 500, 400 ), CMapPoint( 520, 450 ), RIGHT );
		ASSERT_EQ( CMapPoint( 520, 450 ), Widget()->GetLevels()[ 1 ].myGfxPosition );
		EXPECT_EQ( redraw, Widget()->GetRouteSprite().Get() != before ) << "redraw " << redraw;
		EXPECT_EQ( 4u, RouteCount() );
	}
}

// The second island right of x = 2048, where the shipped one lies: the
// routes of every island are drawn, and drawn again after a level is
// dragged, without a line about a damaged drawing.
TEST_F(MapEditingTest, TheRoutesOfAnIslandFarRightRedrawWithoutDamageLines)
{
	WriteMap( 2300 );
	DebugOptions().mapEditingRedrawConnections = true;
	vorn::test::CLogCapture log;
	OpenMap( LEVEL_A );
	Run( 2000 );
	const vorn::CSprite* before = Widget()->GetRouteSprite().Get();
	Drag( CMapPoint( 500, 400 ), CMapPoint( 520, 450 ), RIGHT );
	ASSERT_NE( before, Widget()->GetRouteSprite().Get() ) << "the routes were drawn anew";
	EXPECT_EQ( 4u, RouteCount() );
	for( const auto& line : log.Lines() )
		EXPECT_EQ( std::string::npos, line.first.find( "corrupted" ) ) << line.first;
	// From level a's box (x 200) on the first island to level d's (x 2300)
	// on the second.
	const vorn::CSprite* routes = Widget()->GetRouteSprite().Get();
	ASSERT_NE( nullptr, routes );
	EXPECT_LT( routes->GetX(), 300.0f );
	EXPECT_GT( routes->GetX() + routes->GetRect().w, 2200.0f );
}

TEST_F(MapEditingTest, TheEditedMapGoesBesideTheDataFileInASourceCheckoutOnly)
{
	const std::string out = "data/map/map_data.xml_out";
	{
		vorn::test::CLogCatcher log;
		OpenMap( LEVEL_A );
		Drag( CMapPoint( 500, 400 ), CMapPoint( 520, 450 ), RIGHT );
		map.reset();
		EXPECT_FALSE( std::filesystem::exists( out ) );
		EXPECT_EQ( 1, log.Count( "the edited map is written in a source checkout only" ) );
	}

	WriteFile( "CMakeLists.txt", "project(quillomat)\n" );
	OpenMap( LEVEL_A );
	Run( 2000 );
	Drag( CMapPoint( 500, 400 ), CMapPoint( 520, 450 ), RIGHT );
	Drag( CMapPoint( 200, 400 ), CMapPoint( 800, 400 ), LEFT );
	PointAt( 350, 424 );
	Impl()->RemovePathAtMousePos();
	EXPECT_EQ( 5u, Widget()->GetEditButtons().size() ) << "the view stays as it is";
	EXPECT_EQ( -1, Widget()->GetIsland() );
	map.reset();

	CLevelMapData written;
	ASSERT_TRUE( vorn::LoadObjectFromXmlFile( written, out, "MapData" ) );
	ASSERT_EQ( 5u, written.myLevels.size() );
	EXPECT_EQ( LEVEL_B, written.myLevels[ 1 ].myLevelFilename ) << "the copy reads as map data";
	EXPECT_EQ( CMapPoint( 520, 450 ), written.myLevels[ 1 ].myGfxPosition );
	EXPECT_EQ( CMapPoint( 200, 400 ), written.myLevels[ 0 ].myGfxPosition );
	EXPECT_EQ( 2, written.myLevels[ 4 ].myIslandId ) << "a level without an island takes its neighbour's";
	std::vector< std::pair< int, int > > routes;
	for( const CLevelConnection& connection : written.myConnections )
		routes.emplace_back( connection.myFirst, connection.mySecond );
	EXPECT_EQ( ( std::vector< std::pair< int, int > >{ { 2, 0 }, { 1, 2 }, { 2, 3 }, { 3, 4 } } ), routes )
		<< "the route under the pointer (0 - 1) went, the last one took its place";
}

// The shipped islands' drawings read without a line about damage, and each
// stroke starts on its island's part of the map.
TEST(ShippedMap, TheIslandDrawingsLieWithinTheReadersRangeOnTheirIslands)
{
	const std::string root = std::string( QUILLO_SOURCE_DIR ) + "/";
	struct Island { const char* file; float left; float right; };
	for( const Island& island : { Island{ "data/map/island01_drawing.xml", 0.0f, 1024.0f }, Island{ "data/map/island02_drawing.xml", 1900.0f, 2924.0f } } )
	{
		SCOPED_TRACE( island.file );
		vorn::test::CLogCapture log;
		vorn::CXmlNode* tree = vorn::LoadXmlTree( root + island.file );
		ASSERT_NE( nullptr, tree );
		CQuilloDrawingDataCollection collection;
		{
			vorn::CXmlSerializer xml( tree, vorn::CXmlSerializer::MODE_READ );
			collection.Serialize( xml );
		}
		vorn::ReleaseXmlNode( tree );
		// (The brush is the data folder's; this test runs elsewhere.)
		for( const auto& line : log.Lines() )
			EXPECT_EQ( std::string::npos, line.first.find( "corrupted" ) ) << line.first;
		ASSERT_GT( collection.GetDrawings().size(), 5u );
		const Vec2i origin = collection.GetMoveByOffset();
		for( const CQuilloDrawingData* drawing : collection.GetDrawings() )
		{
			ASSERT_FALSE( drawing->GetPoints().empty() );
			const float start = drawing->GetPoints().front().x + origin.x;
			EXPECT_GE( start, island.left );
			EXPECT_LE( start, island.right );
		}
	}
}

// The shipped map: the second island is locked for a new player and opens
// with most, not all, of the first island's stars; its levels lie on it and
// open one after the other from its harbour.
TEST(ShippedMap, TheSecondIslandOpensWithMostOfTheFirstIslandsStars)
{
	const std::string root = std::string( QUILLO_SOURCE_DIR ) + "/";
	std::vector< CIslandEntry > islands;
	vorn::CXmlNode* tree = vorn::LoadXmlTree( root + "data/map/island_data.xml" );
	ASSERT_NE( nullptr, tree );
	{
		vorn::CXmlSerializer xml( tree, vorn::CXmlSerializer::MODE_READ );
		SerializeIslandData( xml, islands );
	}
	vorn::ReleaseXmlNode( tree );
	ASSERT_EQ( 2u, islands.size() );
	EXPECT_EQ( 0, islands[ 0 ].myStarAmount ) << "the first island is open from the start";
	const int needed = islands[ 1 ].myStarAmount;

	CLevelMapData map;
	ASSERT_TRUE( vorn::LoadObjectFromXmlFile( map, root + "data/map/map_data.xml", "MapData" ) );
	int firstIslandStars = 0;
	std::vector< int > secondIsland;
	for( int i = 0; i < static_cast< int >( map.myLevels.size() ); ++i )
	{
		const CLevelEntry& entry = map.myLevels[ i ];
		if( entry.myLevelFilename.empty() )
			continue;
		const std::string text = ReadFile( root + entry.myLevelFilename );
		ASSERT_FALSE( text.empty() ) << entry.myLevelFilename;
		int stars = 0;
		for( size_t at = text.find( "<Collectable " ); at != std::string::npos; at = text.find( "<Collectable ", at + 1 ) )
			++stars;
		if( entry.myIslandId == 1 )
			firstIslandStars += stars;
		else if( entry.myIslandId == 2 )
			secondIsland.push_back( i );
	}
	EXPECT_GT( needed, 0 ) << "a new player has no stars";
	EXPECT_GT( 2 * needed, firstIslandStars ) << "most of the first island";
	EXPECT_LE( needed, firstIslandStars ) << "the first island alone opens it";
	ASSERT_GE( secondIsland.size(), 5u );

	// Each of its levels opens once the ones before it are done.
	std::vector< CLevelEntry > levels = map.myLevels;
	for( CLevelEntry& entry : levels )
		entry.SetOpen( entry.myType != CLevelEntry::TYPE_LEVEL );
	for( int level : secondIsland )
	{
		EXPECT_TRUE( IsLevelAccessible( level, levels, map.myConnections ) ) << levels[ level ].myLevelFilename;
		levels[ level ].SetOpen( true );
	}
}

} // namespace
} // namespace quillo
