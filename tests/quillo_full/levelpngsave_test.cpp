// A level of the physics task saved as a level PNG and read back, on the
// in-memory graphics back end, run from the repository so that the game's
// own sprite, drawing and brush files are there.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/brushfile.h"
#include "quillo_full/collectable.h"
#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/gameversion.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/slowdrawer.h"
#include "quillo_full/utils/levelmetadata.h"
#include "tests/quillo_full/leveltestutils.h"
#include "tests/quillo_full/drawingtestfixture.h"
#include "tests/vorn/gfx/scratchfile.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/brush/brush.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace quillo {
namespace {

using namespace test;
using Texts = std::vector< std::pair< std::string, std::string > >;

const std::string fixture = "tests/quillo_full/data/levels/current.xml";

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
	const std::string::size_type at = text.find( from );
	EXPECT_NE( std::string::npos, at ) << from;
	if( at != std::string::npos )
		text.replace( at, from.size(), to );
	return text;
}

// The test level with its plank drawn by the player and its ball in its
// picture, as a player's level looks.
std::string DrawnFixture()
{
	std::ifstream in( fixture.c_str(), std::ios::binary );
	std::string text( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );
	text = Replaced( text, "<Gfx shape=\"0\">",
		"<Gfx shape=\"0\" type=\"drawing\"><DrawingData version=\"1.3.1\"><Color r=\"40\" g=\"90\" b=\"160\" a=\"255\"/>"
		"<Points><DrawData>420,450;450,452;480,451;510,449;540,450;570,452;600,451;</DrawData></Points></DrawingData>" );
	text = Replaced( text, "<Gfx shape=\"1\" reset_phys_pos=\"1\">",
		"<Gfx shape=\"1\" reset_phys_pos=\"1\" type=\"file\"><GfxFilename>data/gfx/the_ball.xml</GfxFilename>" );
	const std::string path = vorn::test::ScratchPath( "drawn_level.xml" );
	std::ofstream( path.c_str(), std::ios::binary | std::ios::trunc ) << text;
	return path;
}

std::string CompactText(const vorn::CXmlNode* node)
{
	std::ostringstream text;
	vorn::CXmlStreamHandler writer;
	writer.SetCompact( true );
	writer.WriteNode( node, text );
	return text.str();
}

bool IsOpaque(const vorn::CPngImage& picture, int x, int y)
{
	return picture.rgba[ ( static_cast< size_t >( y ) * picture.width + x ) * 4 + 3 ] != 0;
}

// Every object's rectangle on the screen holds paint where it lands in the
// picture, and no paint lies outside them (with a margin of three pixels:
// the brush scatters its stamps at random, a little beyond a drawing's
// sprite at times). The
// level's drawing spans the screen at the scale, plus the brush's radius on
// every side, and is resampled to the picture's size.
void ExpectShowsOnlyObjects(const vorn::CPngImage& picture, const std::vector< vorn::CRect< int > >& objects, double scale)
{
	vorn::CBrush brush;
	ASSERT_TRUE( LoadBrushFromFile( brush, DEFAULT_BRUSH_FILE ) );
	const double margin = brush.GetRadius();
	const double fx = picture.width / ( 1024 * scale + 2 * margin );
	const double fy = picture.height / ( 768 * scale + 2 * margin );
	std::vector< vorn::CRect< int > > shrunk;
	for( const vorn::CRect< int >& r : objects )
	{
		const int left = static_cast< int >( ( r.x * scale + margin ) * fx ) - 3;
		const int top = static_cast< int >( ( r.y * scale + margin ) * fy ) - 3;
		const int right = static_cast< int >( ( ( r.x + r.w ) * scale + margin ) * fx ) + 4;
		const int bottom = static_cast< int >( ( ( r.y + r.h ) * scale + margin ) * fy ) + 4;
		shrunk.emplace_back( left, top, right - left, bottom - top );
		int painted = 0;
		for( int row = std::max( 0, top ); row < std::min( picture.height, bottom ); ++row )
			for( int column = std::max( 0, left ); column < std::min( picture.width, right ); ++column )
				painted += IsOpaque( picture, column, row );
		EXPECT_GT( painted, 0 ) << "nothing where the object at " << r.x << "," << r.y << " is";
	}
	int outside = 0;
	int inside = 0;
	std::string firstOutside;
	for( int y = 0; y < picture.height; ++y )
	{
		for( int x = 0; x < picture.width; ++x )
		{
			if( !IsOpaque( picture, x, y ) )
				continue;
			bool in = false;
			for( const vorn::CRect< int >& r : shrunk )
				in = in || ( x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h );
			++( in ? inside : outside );
			if( !in && firstOutside.empty() )
				firstOutside = std::to_string( x ) + "," + std::to_string( y );
		}
	}
	EXPECT_EQ( 0, outside ) << "paint at " << firstOutside;
	EXPECT_GT( inside, 30 );
}

// A back end that paints as the shipped ones do, with the game's own brush
// pictures.
class LevelPngSaveTest : public CDrawingTest
{
protected:
	void SetUp() override
	{
		CDrawingTest::SetUp();
		for( int i = 1; i <= 6; ++i )
			AddGamePicture( "data/gfx/quillo_brush_0" + std::to_string( i ) + ".png" );
		AddGamePicture( "data/gfx/the_ball.png" );
		AddGamePicture( "data/gfx/collectable.png" );
		task = new CPhysicsTask;
		ASSERT_TRUE( task->LoadLevel( DrawnFixture() ) );
	}

	void TearDown() override
	{
		delete task;
		SetDrawSlowly( false, GetSlowDrawingTime() );
		GameplayOptions() = COptionsGameplay();
		CDrawingTest::TearDown();
	}

	// A picture of the data folder, loaded with its own pixels.
	void AddGamePicture(const std::string& file)
	{
		vorn::CPngImage picture;
		ASSERT_TRUE( vorn::ReadPngFile( file, picture ) ) << file;
		std::vector< vorn::CColor< unsigned char > > pixels;
		for( size_t at = 0; at + 3 < picture.rgba.size(); at += 4 )
			pixels.emplace_back( picture.rgba[ at ], picture.rgba[ at + 1 ], picture.rgba[ at + 2 ], picture.rgba[ at + 3 ] );
		paint->AddPicture( file, picture.width, picture.height, pixels );
	}

	// Where the level's drawn bodies, its ball and its stars are on the
	// screen.
	std::vector< vorn::CRect< int > > ObjectRects()
	{
		std::vector< vorn::CRect< int > > rects;
		for( b2PhysBody* body : task->GetBodies() )
		{
			const CQuilloGraphicsBridge* bridge = GetBridge( body );
			if( bridge != nullptr && bridge->GetMainSprite().IsValid() )
				rects.push_back( bridge->GetMainSprite()->GetRect() );
		}
		for( const CCollectable& star : task->GetImpl()->GetStars() )
			if( star.sprite.IsValid() )
				rects.push_back( star.sprite->GetRect() );
		return rects;
	}

	std::string LevelText()
	{
		CXmlTree level( task->GetLevelXml() );
		return CompactText( level.get() );
	}

	static vorn::CPngImage Decoded(const std::string& file)
	{
		vorn::CPngImage image;
		vorn::ReadPngFile( file, image );
		return image;
	}

	CPhysicsTask* task = nullptr;
};

TEST_F(LevelPngSaveTest, TheSavedLevelReadsBackAndItsPictureIsTheLevelAtHalfSize)
{
	const std::string file = vorn::test::ScratchPath( "saved_level.png" );
	const std::string level = LevelText();
	vorn::test::CLogCapture log;
	ASSERT_TRUE( SaveLevelPng( task, file ) );
#ifdef QUILLO_ARTEFACT_DIR
	std::filesystem::copy_file( file, std::string( QUILLO_ARTEFACT_DIR ) + "/level_png.png",
		std::filesystem::copy_options::overwrite_existing );
#endif

	CLevelPngError error;
	EXPECT_EQ( level, ReadLevelPng( file, &error ) );
	EXPECT_FALSE( error.error );
	EXPECT_EQ( std::string::npos, level.find( '\n' ) );

	const vorn::CPngImage saved = Decoded( file );
	EXPECT_EQ( ( Texts{ { "QuilloLevel", level },
					   { "Checksum", vorn::CFileSystemUtils::ChecksumString( level, 32 ) },
					   { "Version", "1.0.0" },
					   { "QuilloVersion", GAME_VERSION } } ),
		saved.texts );
	ASSERT_EQ( LEVEL_PNG_WIDTH, saved.width );
	ASSERT_EQ( LEVEL_PNG_HEIGHT, saved.height );
	// The plank, the ball and the two stars show where they are on the
	// screen, and nothing else does: the ground has no drawing.
	const std::vector< vorn::CRect< int > > objects = ObjectRects();
	ASSERT_EQ( 4u, objects.size() );
	ExpectShowsOnlyObjects( saved, objects, 0.5 );
	EXPECT_FALSE( log.Contains( "error: checksum didn't match!" ) );
}

// Loaded from its picture, the level is the one that was saved: it writes
// the same text as the saved text loaded straight.
TEST_F(LevelPngSaveTest, ALevelLoadedFromItsPictureIsTheSavedLevel)
{
	const std::string file = vorn::test::ScratchPath( "round_trip.png" );
	const std::string level = LevelText();
	ASSERT_TRUE( SaveLevelPng( task, file ) );

	CPhysicsTask* straight = new CPhysicsTask;
	CXmlTree text = ParseXml( level );
	straight->LoadLevelXml( text.get() );
	const std::string expected = CompactText( CXmlTree( straight->GetLevelXml() ).get() );
	delete straight;

	vorn::CXmlNode* root = ReadLevelPngXml( file );
	ASSERT_NE( nullptr, root );
	EXPECT_EQ( level, CompactText( root ) );
	task->LoadLevelXml( root );
	vorn::ReleaseXmlNode( root );
	EXPECT_EQ( expected, LevelText() );
	EXPECT_EQ( "Rocket <test>", task->GetLevelMetadata().levelName );
}

// The picture is drawn whole at once even while the game draws its
// drawings stroke by stroke, or it would be saved blank.
TEST_F(LevelPngSaveTest, ThePictureIsWholeWhileDrawingsAreDrawnSlowly)
{
	const std::string file = vorn::test::ScratchPath( "slowly.png" );
	SetDrawSlowly( true, 500 );
	ASSERT_TRUE( SaveLevelPng( task, file ) );
	EXPECT_TRUE( GetDrawSlowly() );
	EXPECT_EQ( 500u, GetSlowDrawingTime() );
	ExpectShowsOnlyObjects( Decoded( file ), ObjectRects(), 0.5 );
}

TEST_F(LevelPngSaveTest, TheSnapshotIsAPlainPictureAtItsOwnScale)
{
	const std::string file = vorn::test::ScratchPath( "snapshot.png" );
	ASSERT_TRUE( SaveLevelSnapshotPng( task, file, 400, 300 ) );
	const vorn::CPngImage snapshot = Decoded( file );
	ASSERT_EQ( 400, snapshot.width );
	ASSERT_EQ( 300, snapshot.height );
	EXPECT_TRUE( snapshot.texts.empty() );
	ExpectShowsOnlyObjects( snapshot, ObjectRects(), 1.0 );

	// No level in it, and no error either.
	CLevelPngError error;
	EXPECT_EQ( "", ReadLevelPng( file, &error ) );
	EXPECT_FALSE( error.error );

	// A size no picture can have writes nothing.
	vorn::test::CLogCapture log;
	for( const auto& size : std::vector< std::pair< int, int > >{ { 0, 300 }, { 400, -1 }, { 100000, 10 } } )
	{
		const std::string refused = vorn::test::ScratchPath( "refused_snapshot.png" );
		std::remove( refused.c_str() );
		EXPECT_FALSE( SaveLevelSnapshotPng( task, refused, size.first, size.second ) ) << size.first << "x" << size.second;
		EXPECT_FALSE( std::ifstream( refused ).good() ) << size.first << "x" << size.second;
	}
	EXPECT_FALSE( SaveLevelPng( nullptr, vorn::test::ScratchPath( "no_task.png" ) ) );
}

} // namespace
} // namespace quillo
