/*
 * Checks which drawings of a level are kept, judged by how far off the screen their first point
 * lies. There are three outcomes: kept silently, kept with an error line, or dropped with a second
 * line as well. The first test asks about single drawings, the second filters a whole picture in
 * place.
 */
#include "quillo_full/leveldrawingcheck.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/quillodrawingdata.h"
#include "tests/vorn/tasks/logcapture.h"

namespace quillo {
namespace {

using vorn::test::CLogCapture;

// Both texts are compared with whole log lines, so they must match the logged wording letter for
// letter, spelling included.
const char* const CORRUPTED_LINE = "Level structure corrupted contains #ind elements";
const char* const SKIPPING_LINE = "Skipping this drawing for safty";

int CountLines( const CLogCapture& log, const std::string& text )
{
	const std::vector< std::string > lines = log.Texts();
	return static_cast< int >( std::count( lines.begin(), lines.end(), text ) );
}

// Only the first point's x varies; the second point stays at (0, 10), so the outcome depends on x
// alone. The caller owns the result.
CQuilloDrawingData* StrokeFrom( float x )
{
	return new CQuilloDrawingData( { Vec2f( x, 10 ), Vec2f( 0, 10 ) }, Color( 10, 20, 30, 255 ), Vec2i( 0, 0 ) );
}

TEST(LevelDrawingCheck, AFirstPointFarOffTheScreenMarksADamagedLevel)
{
	struct Case { float x; bool kept; int corrupted; int skipped; };
	const Case cases[] = {
		{ 500, true, 0, 0 },
		{ -1024, true, 0, 0 },
		{ 2048, true, 0, 0 },
		{ 3000, true, 1, 0 },
		{ -5000, true, 1, 0 },
		{ 11024, true, 1, 0 },
		{ 20000, false, 1, 1 },
		{ -10001, false, 1, 1 },
	};
	for( const Case& c : cases )
	{
		// A new capture for each case, so the counts start from zero.
		CLogCapture log;
		const std::unique_ptr< CQuilloDrawingData > drawing( StrokeFrom( c.x ) );
		EXPECT_EQ( c.kept, IsKeptLevelDrawing( *drawing ) ) << c.x;
		EXPECT_EQ( c.corrupted, CountLines( log, CORRUPTED_LINE ) ) << c.x;
		EXPECT_EQ( c.skipped, CountLines( log, SKIPPING_LINE ) ) << c.x;
		if( c.corrupted )
		{
			EXPECT_EQ( vorn::CLog::LINE_ERROR, log.TypeOf( CORRUPTED_LINE ) );
		}
	}
}

// Only the members that lie too far off go; the others keep their order.
TEST(LevelDrawingCheck, APictureReadFromALevelLosesOnlyItsDrawingsTooFarOff)
{
	CQuilloDrawingDataCollection picture;
	for( float x : { 100.0f, 20000.0f, 3000.0f, -10001.0f, 200.0f } )
		picture.GetDrawings().push_back( StrokeFrom( x ) );
	CLogCapture log;
	DropDamagedLevelDrawings( picture );
	std::vector< float > kept;
	for( const CQuilloDrawingData* member : picture.GetDrawings() )
		kept.push_back( member->GetPoints().front().x );
	EXPECT_EQ( ( std::vector< float >{ 100, 3000, 200 } ), kept );
	// 20000, 3000 and -10001 are each reported, but 3000 is kept, so only two skipping lines
	// follow.
	EXPECT_EQ( 3, CountLines( log, CORRUPTED_LINE ) );
	EXPECT_EQ( 2, CountLines( log, SKIPPING_LINE ) );
}

} // namespace
} // namespace quillo
