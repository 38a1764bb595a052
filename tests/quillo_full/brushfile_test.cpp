// Brush files are read once per run, however many drawings name them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/brushfile.h"
#include "tests/quillo_full/drawingtestfixture.h"
#include "vorn/gfx/brush/brush.h"

namespace quillo {
namespace {

class BrushFileTest : public test::CDrawingTest
{
};

// Each case loads the file, writes the second text over it and loads it
// again: the spacing shows which text the second load read.
TEST_F(BrushFileTest, AFileIsReadAgainOnlyWhileItsPicturesCouldNotBeLoaded)
{
	struct SCase
	{
		const char* what;
		const char* first;
		bool firstLoads;
		bool secondLoads;
		float secondSpacing;
	};
	const std::vector< SCase > cases = {
		{ "a brush naming no picture is kept", "<Brush><Spacing>3</Spacing></Brush>", true, true, 3 },
		{ "a file that cannot be read is not tried again", nullptr, false, false, 0 },
		{ "a brush whose picture did not load is read again",
			"<Brush><BrushImage image_file=\"missing.png\"/><Spacing>3</Spacing></Brush>", true, true, 7 },
	};
	int index = 0;
	for( const SCase& c : cases )
	{
		SCOPED_TRACE( c.what );
		const std::string name = "brush_" + std::to_string( index++ ) + ".xml";
		const std::string file = c.first ? WriteFile( name, c.first ) : ::testing::TempDir() + name;
		vorn::CBrush brush;
		EXPECT_EQ( c.firstLoads, LoadBrushFromFile( brush, file ) );
		WriteFile( name, "<Brush><Spacing>7</Spacing></Brush>" );
		vorn::CBrush again;
		EXPECT_EQ( c.secondLoads, LoadBrushFromFile( again, file ) );
		EXPECT_EQ( c.secondSpacing, again.GetSpacing() );
	}

	// A brush whose pictures all loaded is kept.
	const std::string dots = DotBrushFile( 3 );
	vorn::CBrush brush;
	ASSERT_TRUE( LoadBrushFromFile( brush, dots ) );
	WriteFile( dots.substr( ::testing::TempDir().size() ), "<Brush><Spacing>7</Spacing></Brush>" );
	vorn::CBrush again;
	ASSERT_TRUE( LoadBrushFromFile( again, dots ) );
	EXPECT_EQ( 1u, again.GetImages().size() );
	EXPECT_NE( 7, again.GetSpacing() );
}

} // namespace
} // namespace quillo
