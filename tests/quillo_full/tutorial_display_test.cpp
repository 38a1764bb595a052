// The first page of the draw-a-box tutorial over the first level, through
// the OpenGL back end: nothing at first, the card fading in, the card with
// its words, the card fading out once the player has drawn, and the level
// alone again; and the levels whose trick the level alone does not show,
// each starting its own page as it starts. The frames are kept under
// artefacts/tutorial/.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "quillo_full/recognizedshape.h"
#include "quillo_full/scriptedevents.h"
#include "quillo_full/tutorialdrawabox.h"
#include "quillo_full/tutorialgeneric.h"
#include "quillo_full/tutorialrunner.h"
#include "tests/quillo_full/gameplaytestowner.h"
#include "tests/quillo_full/leveldisplaytestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/tasks/fakethread.h"

namespace quillo {
namespace {

using test::SRgb;

// The page's card: 560 x 150 at (232, 70).
const int CARD_X = 512;
const int CARD_Y = 145;

bool IsLetterInk( const SRgb& c )
{
	return c.r < 90 && c.g < 90 && c.b < 110;
}

class TutorialDisplayTest : public test::CLevelDisplayTest
{
protected:
	void SetUpScene() override
	{
		test::CLevelDisplayTest::SetUpScene();
		vorn::CGlobalAppTimer::GetSingleton();
		std::filesystem::create_directories( ArtefactPath( "tutorial" ) );
	}

	void TearDown() override
	{
		runner = nullptr;
		for( int i = 0; i < 120; ++i )
			Frame();
		test::CLevelDisplayTest::TearDown();
	}

	void Frame()
	{
		RunFrame( 17 );
		vorn::RunFakeThreads( 0 );
		if( runner.IsValid() )
			runner->Update();
	}

	CTutorialDrawABox& Tutorial() { return *dynamic_cast< CTutorialDrawABox* >( runner.Get() ); }

	// Frames until the runner's time has passed elapsed, the last read.
	void RunUntil( int elapsed )
	{
		while( Tutorial().GetElapsed() < elapsed )
			Frame();
		ReadFrame();
	}

	void Frames( int count )
	{
		for( int i = 0; i < count; ++i )
			Frame();
		ReadFrame();
	}

	void Keep( const std::string& name ) { SaveArtefact( "tutorial/" + name ); }

	// How far the card's place lies from the level as it was: the summed
	// channel differences over the card, per pixel.
	long Difference( const test::CDisplayFrame& before ) const
	{
		long sum = 0;
		for( int y = CARD_Y - 75; y < CARD_Y + 75; ++y )
			for( int x = CARD_X - 280; x < CARD_X + 280; ++x )
			{
				const SRgb now = At( x, y );
				const SRgb was = before.At( x, y );
				sum += std::abs( now.r - was.r ) + std::abs( now.g - was.g ) + std::abs( now.b - was.b );
			}
		return sum / ( 560 * 150 );
	}

	vorn::CSmartPtr< ITutorialRunner > runner;
};

TEST_F(TutorialDisplayTest, TheFirstPageFadesInOverTheLevelAndOutOnceTheBoxIsDrawn)
{
	ASSERT_TRUE( task->LoadLevel( "data/levels/island1/level1.xml" ) );
	task->Update( 0 );
	ASSERT_TRUE( StartTutorialRunner( runner, "", false ) );

	RunUntil( 1500 );
	Keep( "page_not_yet.png" );
	EXPECT_FALSE( Tutorial().GetPageSprite().IsValid() );
	const test::CDisplayFrame level = shown;
	const int inkBefore = Count( CARD_X, CARD_Y, 70, IsLetterInk );

	RunUntil( 2010 + 700 );
	Keep( "page_fading_in.png" );
	ASSERT_TRUE( Tutorial().GetPageSprite().IsValid() );
	const long halfway = Difference( level );

	RunUntil( 4000 );
	Keep( "page_shown.png" );
	const long full = Difference( level );
	EXPECT_GT( full, 8 ) << "the card covers the level";
	EXPECT_GT( halfway, full / 4 ) << "half faded in, the card already shows";
	EXPECT_LT( halfway, full * 4 / 5 ) << "but not yet fully";
	EXPECT_GT( Count( CARD_X, CARD_Y, 70, IsLetterInk ), inkBefore + 200 ) << "the words on the card";
	EXPECT_EQ( 0, CountWhole( IsColourKey ) );

	// The player draws a box: the page leaves.
	Tutorial().OnDrawObject( 0 );
	EXPECT_EQ( 1, Tutorial().GetStep() );
	Frames( 41 );
	Keep( "page_fading_out.png" );
	const long leaving = Difference( level );
	EXPECT_LT( leaving, full * 4 / 5 );
	EXPECT_GT( leaving, full / 5 );

	Frames( 60 );
	Keep( "page_gone.png" );
	EXPECT_LE( Difference( level ), 1 ) << "the level as it was";
	EXPECT_FALSE( Tutorial().GetPageSprite().IsValid() ) << "the next page waits its 2000 ms";
}

// A level whose trick a player cannot see in it: the tutorial page it
// starts as it starts, like the first level's, and its picture.
struct STrickLevel
{
	const char* level;
	const char* picture;
};

TEST_F(TutorialDisplayTest, LevelsWithAHiddenTrickTeachItOnAPageOfTheirOwn)
{
	const STrickLevel levels[] = {
		{ "data/levels/island1/level8.xml", "trap_door" },
		{ "data/levels/island2/level14.xml", "ramp_from_the_pin" },
		{ "data/levels/island2/level15.xml", "magic_gate" },
	};
	// The level's "Game::" lines reach a gameplay of the test's, which notes
	// the tutorials asked for.
	test::CTestGameplay owner;
	test::GetTestGameTask();
	test::CTestGameTask::ourOwner = &owner;
	for( const STrickLevel& entry : levels )
	{
		SCOPED_TRACE( entry.level );
		vorn::test::CLogCapture log;
		owner.tutorials.clear();
		ASSERT_TRUE( task->LoadLevel( entry.level ) );
		task->Update( 0 );
		task->GetScriptedEvents()->OnStartup();
		ASSERT_EQ( 1u, owner.tutorials.size() ) << "the level starts no tutorial";
		ASSERT_TRUE( StartTutorialRunner( runner, owner.tutorials[ 0 ], false ) );
		CTutorialGeneric* tutorial = dynamic_cast< CTutorialGeneric* >( runner.Get() );
		ASSERT_NE( nullptr, tutorial );
		ASSERT_FALSE( tutorial->GetPages().empty() );
		EXPECT_EQ( ITutorialRunner::EVENT_DRAW_OBJECT, tutorial->GetPages().front().eventTrigger )
			<< "the page leaves when the player draws";

		Frames( 30 );
		const int inkBefore = Count( CARD_X, CARD_Y, 70, IsLetterInk );
		while( tutorial->GetElapsed() < 4000 )
			Frame();
		ReadFrame();
		Keep( std::string( entry.picture ) + "_page.png" );
		ASSERT_TRUE( tutorial->GetPageSprite().IsValid() );
		EXPECT_GT( Count( CARD_X, CARD_Y, 70, IsLetterInk ), inkBefore + 200 ) << "the words on the card";
		EXPECT_EQ( 0, CountWhole( IsColourKey ) );
		for( const auto& line : log.Lines() )
			EXPECT_LT( line.second, vorn::CLog::LINE_WARNING ) << line.first;

		// The player draws: the page goes, and with it the tutorial.
		runner->OnDrawObject( SHAPE_BOX );
		Frames( 120 );
		EXPECT_TRUE( runner->IsFinished() );
		runner = nullptr;
		Frames( 1 );
	}
	test::CTestGameTask::ourOwner = nullptr;
}

} // namespace
} // namespace quillo
