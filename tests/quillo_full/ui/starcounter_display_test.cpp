// The star counter through the OpenGL back end, as the player sees it over
// the map: a star collected in the middle of the screen flies to the counter
// in the top-left corner, swelling on its way, and the counter then reads
// "x 1". The frames at the start, the middle and the end of the flight and
// the counter afterwards are kept under artefacts/starcounter/.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "quillo_full/ui/starcounterdisplay.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/displaytestfixture.h"

namespace quillo {
namespace {

using test::SRgb;

bool IsGold( const SRgb& c )
{
	return c.r > 200 && c.g > 130 && c.b < c.g - 60;
}

bool IsInk( const SRgb& c )
{
	return c.r < 110 && c.g < 100 && c.b < 90;
}

class StarCounterDisplayTest : public test::CDisplayTest
{
protected:
	void SetUpScene() override
	{
		// The application clock starts on the test's clock.
		vorn::CGlobalAppTimer::GetSingleton();
		LayPaper();
		std::filesystem::create_directories( ArtefactPath( "starcounter" ) );
	}

	void TearDown() override
	{
		counter.reset();
		CQuilloLevelList::Delete();
		test::CDisplayTest::TearDown();
	}

	// Frames of 17 ms for ms milliseconds, the counter stepped in each, and
	// the last one read.
	void Play( unsigned int ms )
	{
		for( unsigned int passed = 0; passed < ms; passed += 17 )
		{
			RunFrame( 17 );
			counter->Update();
		}
		ReadFrame();
	}

	void Keep( const std::string& name ) { SaveArtefact( "starcounter/" + name ); }

	std::unique_ptr< StarCounterDisplay > counter;
};

TEST_F(StarCounterDisplayTest, ACollectedStarFliesToTheCounter_WhichThenReadsOneMore)
{
	CQuilloLevelList::GetSingleton()->GetStarManager().ClearStars();
	counter.reset( new StarCounterDisplay );
	ASSERT_EQ( 0, counter->GetStarCount() );
	counter->ShowPinned();
	Play( 1100 );
	ASSERT_TRUE( counter->GetTextSprite().IsValid() );
	EXPECT_EQ( "x 0", counter->GetTextSprite()->GetText() );
	EXPECT_GT( Count( 30, 30, 20, IsGold ), 200 ) << "the counter's star in the corner";
	EXPECT_GT( Count( 95, 31, 40, IsInk ), 30 ) << "the number on its tag";
	Keep( "counter_shown.png" );

	const vorn::math::CVector2< float > collected( 620, 430 );
	counter->FlyStarToCounter( collected );
	counter->AddStar();
	Play( 17 );
	Keep( "flight_start.png" );
	EXPECT_GT( Count( 620, 454, 30, IsGold ), 500 ) << "the big star where the star was collected";
	const int goldAtStart = CountWhole( IsGold );

	Play( 480 );
	Keep( "flight_middle.png" );
	const int goldInMiddle = CountWhole( IsGold );
	EXPECT_GT( goldInMiddle, 10 * goldAtStart / 2 ) << "swollen on its way: " << goldAtStart << " then " << goldInMiddle;
	EXPECT_EQ( 0, Count( 620, 454, 20, IsGold ) ) << "it has left the place where it was collected";

	Play( 420 );
	Keep( "flight_end.png" );
	EXPECT_LT( CountWhole( IsGold ), goldInMiddle / 3 ) << "shrunk back by the counter";
	EXPECT_GT( Count( 30, 30, 40, IsGold ), 200 );

	Play( 800 );
	Keep( "counter_reads_one.png" );
	EXPECT_EQ( "x 1", counter->GetTextSprite()->GetText() );
	EXPECT_FALSE( counter->IsFlyInRunning() );
	EXPECT_LT( CountWhole( IsGold ), goldAtStart + Count( 30, 30, 30, IsGold ) + 50 ) << "the big stars are gone";
}

} // namespace
} // namespace quillo
