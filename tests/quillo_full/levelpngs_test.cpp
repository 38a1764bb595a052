// The level PNG of every level of the game (data/levels), as players share
// levels, written by the game's own saver on a back end that paints as the
// shipped ones do: a picture with the level on it whose level text reads
// back to the level. The pictures are kept under artefacts/levels/ in the
// build tree, named after the level ("island1_level1.level.png").
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/levelpng.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/slowdrawer.h"
#include "tests/quillo_full/drawingtestfixture.h"
#include "tests/quillo_full/levelplayer.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace quillo {
namespace {

std::string FileText(const vorn::CXmlNode* node)
{
	std::ostringstream stream;
	vorn::CXmlStreamHandler writer;
	writer.WriteNode( node, stream );
	return stream.str();
}

class GameLevelPngTest : public test::CDrawingTest
{
protected:
	void SetUp() override
	{
		test::CDrawingTest::SetUp();
		// Every picture of the data folder, with its own pixels: brushes,
		// the ball, the stars and the pins.
		for( const auto& entry : std::filesystem::directory_iterator( "data/gfx" ) )
			if( entry.path().extension() == ".png" )
				AddGamePicture( entry.path().generic_string() );
	}

	void TearDown() override
	{
		SetDrawSlowly( false, GetSlowDrawingTime() );
		GameplayOptions() = COptionsGameplay();
		test::CDrawingTest::TearDown();
	}

	void AddGamePicture(const std::string& file)
	{
		vorn::CPngImage picture;
		ASSERT_TRUE( vorn::ReadPngFile( file, picture ) ) << file;
		std::vector< vorn::CColor< unsigned char > > pixels;
		for( size_t at = 0; at + 3 < picture.rgba.size(); at += 4 )
			pixels.emplace_back( picture.rgba[ at ], picture.rgba[ at + 1 ], picture.rgba[ at + 2 ], picture.rgba[ at + 3 ] );
		paint->AddPicture( file, picture.width, picture.height, pixels );
	}
};

TEST_F(GameLevelPngTest, EveryLevelSavesAsALevelPngThatReadsBack)
{
	const std::string folder = std::string( QUILLO_ARTEFACT_DIR ) + "/levels";
	std::filesystem::create_directories( folder );
	const std::vector< std::string > files = test::GameLevelFiles();
	ASSERT_FALSE( files.empty() );
	for( const std::string& file : files )
	{
		SCOPED_TRACE( file );
		vorn::test::CLogCapture log;
		CPhysicsTask task;
		ASSERT_TRUE( task.LoadLevel( file ) );
		std::string name = std::filesystem::path( file ).lexically_relative( "data/levels" ).replace_extension( ".level.png" ).generic_string();
		std::replace( name.begin(), name.end(), '/', '_' );
		const std::string png = folder + "/" + name;
		ASSERT_TRUE( SaveLevelPng( &task, png ) );

		vorn::CPngImage picture;
		ASSERT_TRUE( vorn::ReadPngFile( png, picture ) );
		EXPECT_EQ( LEVEL_PNG_WIDTH, picture.width );
		EXPECT_EQ( LEVEL_PNG_HEIGHT, picture.height );
		// The ground's line, the ball and the star cover more than a few
		// pixels of the picture.
		int painted = 0;
		for( size_t at = 3; at < picture.rgba.size(); at += 4 )
			painted += picture.rgba[ at ] > 64;
		EXPECT_GT( painted, LEVEL_PNG_WIDTH * LEVEL_PNG_HEIGHT / 50 );

		vorn::CXmlNode* saved = task.GetLevelXml();
		vorn::CXmlNode* read = ReadLevelPngXml( png );
		ASSERT_NE( nullptr, read );
		EXPECT_EQ( FileText( saved ), FileText( read ) );
		vorn::ReleaseXmlNode( saved );
		vorn::ReleaseXmlNode( read );
		for( const auto& line : log.Lines() )
			EXPECT_LT( line.second, vorn::CLog::LINE_WARNING ) << line.first;
	}
}

} // namespace
} // namespace quillo
