// The island map's star counter on the in-memory back end, with the shipped
// counter pictures and a clock that moves only when the test says so.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/ui/simpleupdatable.h"
#include "quillo_full/ui/starcounterdisplay.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/screenlayerimmediatemode.h"

namespace quillo {
namespace {

// Drives a StarCounterDisplay through fades, hide times, number changes and star flights, and
// checks its state and sprites after each stretch of time. SetUp enters a folder with its own
// level list, tells the back end the picture sizes and puts in a clock that stands still until
// Advance is called. MakeCounter builds the counter on that clock, and Run plays frames by
// advancing the clock and calling Update in turn. Where exact tween times matter, a test steps
// GetAnimations() itself and leaves the clock alone. The big stars have no accessor here, so
// BigStars finds them by name in the lists of the drawing strategy that SetUp installed.
typedef vorn::CSmartPtr< vorn::CSprite > SpritePtr;
typedef vorn::math::CVector2< float > CVector;

// The flying, floating and pulse stars share this name, so a search by it can't tell one kind from
// another.
const char* const BIG_STAR = "data/gfx/big_star.xml";

class StarCounterTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		// As the graphics task sets it up: every sprite in one drawing list.
		vorn::CScreenLayer::GetSingleton()->SetStrategy( new vorn::CScreenLayerImmediateMode );
		folders.Enter();
		// The installation's pictures and font; a level list of the levels
		// the tests collect stars in, and no stars.
		const std::filesystem::path data = folders.StartFolder() / "data";
		// Relative paths lead into the test's folder once Enter has run, so the installation's
		// files have to be reached through StartFolder().
		std::filesystem::create_directories( "data" );
		test::WriteFile( "data/level_list.xml", "<LevelList version=\"2\"><Level position=\"1\" filename=\"levels/a.xml\"/>"
			"<Level position=\"2\" filename=\"levels/b.xml\"/></LevelList>" );
		// The target is built from StartFolder() because a relative link target would be looked up
		// from the link's own folder. The list above is a file of its own, so the installation's
		// levels don't matter.
		std::filesystem::create_directory_symlink( data / "gfx", "data/gfx" );
		std::filesystem::create_directory_symlink( data / "fonts", "data/fonts" );
		// The back end in memory knows pictures by name and size.
		factory->AddImage( "data/gfx/big_star.png", 66, 63 );
		factory->AddImage( "data/gfx/ui/small_display_star.png", 44, 42 );
		factory->AddImage( "data/gfx/ui/small_display_back.png", 92, 44 );
		factory->AddImage( "data/fonts/quillo_font.png", 384, 240 );
		// Far ahead of the real clock, with the application clock started
		// anew on it: made before, it keeps what an earlier test's loss of
		// focus did to it.
		time.reset( new vorn::test::CFakeTime( 100000000 ) );
		vorn::CGlobalAppTimer::GetSingleton()->Reset();
	}

	// Undoes SetUp backwards. The counter goes first, while the level list, the clock and the
	// graphics it works with still exist.
	void TearDown() override
	{
		counter.reset();
		// Stars collected in one test live in this singleton and would otherwise count in the next
		// test's total.
		CQuilloLevelList::Delete();
		time.reset();
		folders.Leave();
		vorn::test::CGfxTest::TearDown();
	}

	// The new counter is built before reset destroys an old one, so a test that makes several
	// calls counter.reset() in between to keep two from existing at once. The returned reference
	// is good until the next reset.
	StarCounterDisplay& MakeCounter()
	{
		counter.reset( new StarCounterDisplay );
		// The first update only sets the step mark: nothing runs yet.
		counter->Update();
		return *counter;
	}

	// Calls Update every step ms for ms milliseconds, as frames would.
	void Run( unsigned int ms, unsigned int step = 17 )
	{
		// Makes ms / step calls, rounded down, so the clock may stop short of ms: Run( 1100 ) is
		// 64 calls and 1088 ms. With a step of 17 each call moves the tweens by 16 ms, here 1024
		// ms in all.
		for( unsigned int passed = step; passed <= ms; passed += step )
		{
			// The clock moves before Update, so the last call already sees the full time.
			time->Advance( step );
			counter->Update();
		}
	}

	// The tween of a counter sprite (its fade).
	CSimpleUpdatable* FadeOf( const SpritePtr& sprite ) { return counter->GetAnimations().GetOrAdd( sprite ); }

	// Collects the big stars by name. The pointers own nothing and go stale when a star is removed
	// at the end of its tweens.
	static std::vector< vorn::CSprite* > BigStars()
	{
		std::vector< vorn::CSprite* > stars;
		// The screen layer hands its children to its drawing strategy.
		const vorn::CScreenLayerImmediateMode* layer = dynamic_cast< const vorn::CScreenLayerImmediateMode* >( vorn::CScreenLayer::GetSingleton()->GetStrategy() );
		// Under another strategy the list is empty, so tests that index the result assert its size
		// first.
		if( !layer )
			return stars;
		// Hidden sprites are searched too, so a star that isn't being drawn is still counted.
		// Shown ones come first, which means the order of the result says nothing about which star
		// is which.
		for( const std::list< vorn::CSprite* >* children : { &layer->GetSprites(), &layer->GetHiddenSprites() } )
			for( vorn::CSprite* child : *children )
				if( child->GetName() == BIG_STAR )
					stars.push_back( child );
		return stars;
	}

	// Size on the screen: the picture's rectangle times the sprite's scale, so growth shows
	// although the rectangle stays the same.
	static CVector DrawnSize( const vorn::CSprite& sprite )
	{
		const vorn::CRect< int > rect = sprite.GetRect();
		return CVector( rect.w * sprite.GetScaleX(), rect.h * sprite.GetScaleY() );
	}

	test::CProgressFolders folders;
	std::unique_ptr< vorn::test::CFakeTime > time;
	// Held by the fixture and not by the test body, so TearDown destroys it even after a failed
	// ASSERT has left the test early.
	std::unique_ptr< StarCounterDisplay > counter;
};

TEST_F(StarCounterTest, StartsHiddenWithThePlayersTotal_TheSpritesComeWithTheFirstShow)
{
	// Collected before the counter is made, because it takes over the total when it is built. A
	// star collected later needs AddStar or Recount to be seen.
	CQuilloLevelList::GetSingleton()->GetStarManager().CollectStar( "levels/a.xml", 0 );
	CQuilloLevelList::GetSingleton()->GetStarManager().CollectStar( "levels/a.xml", 1 );
	StarCounterDisplay& display = MakeCounter();
	EXPECT_EQ( 2, display.GetStarCount() );
	EXPECT_EQ( StarCounterDisplay::MODE_HIDDEN, display.GetShownMode() );
	// The sprite handles stay invalid until something shows the counter, so they must not be used
	// before that.
	EXPECT_FALSE( display.GetTextSprite().IsValid() );
	EXPECT_FALSE( display.IsFlyInRunning() );
	EXPECT_FALSE( display.IsPending() );

	display.Show();
	ASSERT_TRUE( display.GetTextSprite().IsValid() );
	ASSERT_TRUE( display.GetStarSprite().IsValid() );
	EXPECT_EQ( "x 2", display.GetTextSprite()->GetText() );
	EXPECT_EQ( 0, display.GetStarSprite()->GetAlpha() ) << "fades in from nothing";
	EXPECT_FALSE( display.GetStarSprite()->GetUseCamera() ) << "fixed on the screen, not on the map";
	EXPECT_FALSE( display.GetTextSprite()->GetUseCamera() );

	Run( 1100 );
	EXPECT_EQ( 255, display.GetStarSprite()->GetAlpha() );
	EXPECT_EQ( 255, display.GetTextSprite()->GetAlpha() );
}

TEST_F(StarCounterTest, HidesItself5000MsAfterTheLastShow_AShowWhileShownStartsNoFade)
{
	StarCounterDisplay& display = MakeCounter();
	display.Show();
	const unsigned int first = display.GetTime();
	EXPECT_EQ( first + 5000, display.GetAutoHideTime() );
	// 29 frames, or 464 ms of the fade: still running when the second Show comes.
	Run( 500 );
	CSimpleUpdatable* fade = FadeOf( display.GetStarSprite() );
	// The same pointer and the same elapsed time together prove that Show neither replaced the
	// tween nor restarted it.
	const int elapsed = fade->GetElapsed();
	display.Show();
	EXPECT_EQ( display.GetTime() + 5000, display.GetAutoHideTime() ) << "pushed out";
	EXPECT_EQ( fade, FadeOf( display.GetStarSprite() ) );
	EXPECT_EQ( elapsed, fade->GetElapsed() );
	EXPECT_FALSE( fade->reversing ) << "the fade-in runs on";

	Run( 2500 );
	EXPECT_TRUE( display.GetAnimations().IsEmpty() );
	display.Show();
	EXPECT_TRUE( display.GetAnimations().IsEmpty() ) << "no new fade";

	// Until 5000 ms after the second Show it stays.
	const unsigned int hideAt = display.GetAutoHideTime();
	// Stops at the last frame not past the hide time. 294 frames make 4998 ms, so the clock stands
	// 2 ms before it and the next frame lands 15 ms after it.
	while( display.GetTime() + 17 <= hideAt )
	{
		time->Advance( 17 );
		display.Update();
	}
	EXPECT_EQ( StarCounterDisplay::MODE_SHOWN, display.GetShownMode() );
	time->Advance( 17 );
	display.Update();
	EXPECT_EQ( StarCounterDisplay::MODE_HIDDEN, display.GetShownMode() );
	// Zero means that no hide time is set.
	EXPECT_EQ( 0u, display.GetAutoHideTime() );
	Run( 1100 );
	EXPECT_EQ( 0, display.GetStarSprite()->GetAlpha() );
	EXPECT_EQ( 0, display.GetTextSprite()->GetAlpha() );
}

TEST_F(StarCounterTest, HideAfter400MsOfTheFadeInTurnsTheSameTweenBack)
{
	StarCounterDisplay& display = MakeCounter();
	display.Show();
	CSimpleUpdatable* fade = FadeOf( display.GetStarSprite() );
	// 25 steps of 16 ms: 400 ms of the fade.
	Run( 25 * 17 );
	ASSERT_EQ( 400, fade->GetElapsed() );
	const int reached = display.GetStarSprite()->GetAlpha();
	EXPECT_GT( reached, 0 );
	EXPECT_LT( reached, 255 );

	display.Hide();
	EXPECT_EQ( StarCounterDisplay::MODE_HIDDEN, display.GetShownMode() );
	EXPECT_EQ( fade, FadeOf( display.GetStarSprite() ) ) << "the same tween";
	EXPECT_TRUE( fade->reversing );
	// One tween for the star and one for the text; a Hide that added its own would make more.
	EXPECT_EQ( 2, display.GetAnimations().GetCount() ) << "no second tween";

	// The reversed tween counts down from 400: 24 steps of 16 ms take off 384 and leave 16.
	Run( 24 * 17 );
	EXPECT_FALSE( fade->finished );
	EXPECT_EQ( 16, fade->GetElapsed() );
	Run( 17 );
	EXPECT_EQ( 0, display.GetStarSprite()->GetAlpha() ) << "back at 0 after another 400 ms";
	// The step that reaches 0 doesn't finish the tween yet; that takes one more.
	Run( 17 );
	EXPECT_TRUE( fade->finished );

	// Shown again while it fades out: the fade turns back towards 255.
	display.Show();
	Run( 5 * 17 );
	display.Hide();
	display.Show();
	EXPECT_FALSE( FadeOf( display.GetTextSprite() )->reversing );
}

TEST_F(StarCounterTest, HoverShowsAHiddenCounterOnly_AndHidesOnlyWhatItShowed)
{
	StarCounterDisplay& display = MakeCounter();
	display.ShowByHover();
	EXPECT_EQ( StarCounterDisplay::MODE_SHOWN_BY_HOVER, display.GetShownMode() );
	display.HideIfShownByHover();
	EXPECT_EQ( StarCounterDisplay::MODE_HIDDEN, display.GetShownMode() );

	// Shown by the map, hover changes nothing, also not the hide time.
	Run( 1100 );
	display.Show();
	const unsigned int hideAt = display.GetAutoHideTime();
	// Moves the clock by 986 ms, so a hover that set the hide time anew would give a different
	// value below.
	Run( 1000 );
	display.ShowByHover();
	EXPECT_EQ( StarCounterDisplay::MODE_SHOWN, display.GetShownMode() );
	EXPECT_EQ( hideAt, display.GetAutoHideTime() );
	display.HideIfShownByHover();
	EXPECT_EQ( StarCounterDisplay::MODE_SHOWN, display.GetShownMode() );

	// A Show while shown by hover makes it a normal shown counter.
	display.Hide();
	// Lets the fade-out run to its end, so the hover starts from a fully hidden counter.
	Run( 1100 );
	display.ShowByHover();
	display.Show();
	EXPECT_EQ( StarCounterDisplay::MODE_SHOWN, display.GetShownMode() );
	display.HideIfShownByHover();
	EXPECT_EQ( StarCounterDisplay::MODE_SHOWN, display.GetShownMode() );
}

TEST_F(StarCounterTest, APinnedCounterNeverHidesByItself_HideStillFadesIt)
{
	StarCounterDisplay& display = MakeCounter();
	display.ShowPinned();
	EXPECT_EQ( 0u, display.GetAutoHideTime() );
	EXPECT_EQ( 1, display.GetStarSprite()->GetZ() );
	EXPECT_EQ( 1, display.GetTextSprite()->GetZ() );
	// 11985 ms, more than twice the 5000 ms after which a normal Show would have ended.
	Run( 12000 );
	EXPECT_EQ( StarCounterDisplay::MODE_SHOWN, display.GetShownMode() );
	EXPECT_EQ( 255, display.GetStarSprite()->GetAlpha() );

	display.Hide();
	Run( 1100 );
	EXPECT_EQ( StarCounterDisplay::MODE_HIDDEN, display.GetShownMode() );
	EXPECT_EQ( 0, display.GetStarSprite()->GetAlpha() );
}

TEST_F(StarCounterTest, TheNumberChanges1500MsAfterAddStar_TwoStarsCloseTogetherJumpByTwo)
{
	StarCounterDisplay& display = MakeCounter();
	display.Show();
	EXPECT_EQ( "x 0", display.GetTextSprite()->GetText() );

	display.AddStar();
	// The count rises at once; the text follows after the delay.
	EXPECT_EQ( 1, display.GetStarCount() );
	// 88 frames are exactly 1496 ms, just under the 1500; the two frames after them bring it to
	// 1530.
	Run( 1496 );
	EXPECT_EQ( "x 0", display.GetTextSprite()->GetText() ) << "the star is still on its way";
	Run( 34 );
	EXPECT_EQ( "x 1", display.GetTextSprite()->GetText() );

	display.AddStar();
	Run( 1003 );
	display.AddStar();
	// Now 2006 ms after the first star but 1003 after the second. The delay runs from the latest
	// AddStar, so the text waits and then goes from 1 straight to 3.
	Run( 1003 );
	EXPECT_EQ( "x 1", display.GetTextSprite()->GetText() ) << "the second star pushed the change out";
	Run( 527 );
	EXPECT_EQ( "x 3", display.GetTextSprite()->GetText() );
}

TEST_F(StarCounterTest, RecountReadsTheTotalAgain_AndPulsesTheCounterStar)
{
	StarCounterDisplay& display = MakeCounter();
	display.Show();
	// Goes past the counter, which keeps its old total until Recount reads it again.
	CQuilloLevelList::GetSingleton()->GetStarManager().CollectStar( "levels/b.xml", 0 );
	display.Recount( true );
	EXPECT_EQ( 1, display.GetStarCount() );
	EXPECT_EQ( 1u, BigStars().size() ) << "the pulse star";
	Run( 136 );
	EXPECT_EQ( "x 1", display.GetTextSprite()->GetText() );
	Run( 700 );
	display.Update();
	Run( 34 );
	EXPECT_TRUE( BigStars().empty() ) << "the pulse star goes with its tweens";

	// A recount before anything showed the counter makes its sprites.
	counter.reset();
	// Nothing has shown this counter, so its sprites are still missing when Recount needs them.
	StarCounterDisplay& fresh = MakeCounter();
	fresh.Recount( true );
	EXPECT_TRUE( fresh.GetStarSprite().IsValid() );
	EXPECT_EQ( 1u, BigStars().size() );
}

TEST_F(StarCounterTest, AFlyInIsBusyFor1650Ms_AFloatAwayFor1500)
{
	struct Case
	{
		bool counts;
		unsigned int busy;
	};
	for( const Case& c : { Case{ true, 1650 }, Case{ false, 1500 } } )
	{
		SCOPED_TRACE( c.counts ? "fly-in" : "float-away" );
		StarCounterDisplay& display = MakeCounter();
		if( c.counts )
			display.FlyStarToCounter( CVector( 400, 300 ) );
		else
			display.FloatStarAway( CVector( 400, 300 ) );
		EXPECT_TRUE( display.IsFlyInRunning() );
		// Update isn't called in between: the busy time is read from the clock and doesn't depend
		// on how far the tweens have come.
		time->Advance( c.busy - 1 );
		EXPECT_TRUE( display.IsFlyInRunning() );
		time->Advance( 1 );
		EXPECT_FALSE( display.IsFlyInRunning() );
		counter.reset();
	}
}

TEST_F(StarCounterTest, TheFlyInStartsBelowTheStar_SwellsFiveTimesAtMidFlight_AndEndsOnTheCounter)
{
	StarCounterDisplay& display = MakeCounter();
	display.FlyStarToCounter( CVector( 500, 400 ) );
	std::vector< vorn::CSprite* > stars = BigStars();
	ASSERT_EQ( 2u, stars.size() ) << "the flying star and the pulse star";
	// The flying star is the one with a transform; its place in the list can't be relied on.
	vorn::CSprite* flying = stars[ 0 ]->GetTransform() ? stars[ 0 ] : stars[ 1 ];
	vorn::CSprite* pulse = flying == stars[ 0 ] ? stars[ 1 ] : stars[ 0 ];
	ASSERT_NE( nullptr, flying->GetTransform() );
	EXPECT_EQ( CVector( 500, 424 ), flying->GetCenterPos() ) << "(p.x, p.y + 24.5), cut to whole pixels";
	EXPECT_EQ( CVector( 66, 63 ), DrawnSize( *flying ) );
	EXPECT_EQ( 0, pulse->GetAlpha() ) << "the pulse star waits unseen";
	EXPECT_EQ( display.GetStarSprite()->GetX(), pulse->GetX() );
	EXPECT_EQ( display.GetStarSprite()->GetY(), pulse->GetY() );

	// 25 steps of 20 ms: exactly half way.
	for( int i = 0; i < 25; ++i )
		display.GetAnimations().Update( 20 );
	// Five times the picture's 66 by 63.
	EXPECT_EQ( CVector( 330, 315 ), DrawnSize( *flying ) );
	EXPECT_EQ( 255, flying->GetAlpha() ) << "opaque until 900 ms";
	for( int i = 0; i < 20; ++i )
		display.GetAnimations().Update( 20 );
	EXPECT_EQ( 255, flying->GetAlpha() ) << "opaque until 900 ms";
	EXPECT_GT( pulse->GetAlpha(), 0 ) << "the pulse star appears from 832 ms";
	EXPECT_LT( pulse->GetAlpha(), 255 );
	for( int i = 0; i < 3; ++i )
		display.GetAnimations().Update( 20 );
	EXPECT_GT( flying->GetAlpha(), 0 ) << "fading at 960 ms";
	EXPECT_LT( flying->GetAlpha(), 255 );
	display.GetAnimations().Update( 20 );
	display.GetAnimations().Update( 20 );
	// 50 steps of 20 ms have run, so the flight is at exactly 1000 ms and the star is over the
	// counter.
	EXPECT_EQ( CVector( 30, 30 ), flying->GetCenterPos() );
	EXPECT_EQ( 0, flying->GetAlpha() ) << "gone by 1000 ms";
	// The pulse grows about the counter's star and fades out until 1325 ms.
	for( int i = 0; i < 17; ++i )
		display.GetAnimations().Update( 20 );
	EXPECT_EQ( 0, pulse->GetAlpha() );
	// Measured against the counter star's unscaled width, though the pulse is already invisible:
	// its size can still be read at 1340 ms.
	EXPECT_GT( DrawnSize( *pulse ).x, 2 * display.GetStarSprite()->GetRect().w );
}

TEST_F(StarCounterTest, AFloatAwayRisesFromTheStarAndFades)
{
	StarCounterDisplay& display = MakeCounter();
	display.FloatStarAway( CVector( 200, 300 ) );
	std::vector< vorn::CSprite* > stars = BigStars();
	ASSERT_EQ( 1u, stars.size() ) << "no pulse: the counter does not change";
	vorn::CSprite* star = stars[ 0 ];
	EXPECT_EQ( CVector( 200, 324 ), star->GetCenterPos() );
	// 75 steps of 20 ms make the full 1500 ms of the float.
	for( int i = 0; i < 75; ++i )
		display.GetAnimations().Update( 20 );
	EXPECT_EQ( 0, star->GetAlpha() );
	EXPECT_EQ( CVector( 320, 305 ), DrawnSize( *star ) );
	// Centre mode: the drawn picture's middle has risen 250 pixels.
	EXPECT_NEAR( 324.5f - 250, star->GetY() + 305 * 0.5f, 1.0f );
}

TEST_F(StarCounterTest, UpdateStepsBy16MsAtMostEvery17MsOfTheClock)
{
	// callEvery is the time between two calls of Update, calls their number, and elapsed the tween
	// time they should add up to.
	struct Case
	{
		unsigned int callEvery;
		unsigned int calls;
		int elapsed;
	};
	// Every 1 ms: a step each 17 ms (10 in 170 ms), 16/17 of real time.
	// Every 5 ms: a step each fourth call, 20 ms apart, 80 % of real time.
	for( const Case& c : { Case{ 1, 170, 160 }, Case{ 5, 40, 160 }, Case{ 16, 10, 80 }, Case{ 40, 5, 80 } } )
	{
		// At 16 ms a single call is too early, so every second one steps: 5 steps of 16 ms from 10
		// calls. At 40 ms each call steps, but by no more than 16 ms, so the rest of the time is
		// dropped and not caught up.
		SCOPED_TRACE( c.callEvery );
		StarCounterDisplay& display = MakeCounter();
		display.Show();
		CSimpleUpdatable* fade = FadeOf( display.GetStarSprite() );
		for( unsigned int call = 0; call < c.calls; ++call )
		{
			time->Advance( c.callEvery );
			display.Update();
		}
		EXPECT_EQ( c.elapsed, fade->GetElapsed() );
		counter.reset();
	}
}

TEST_F(StarCounterTest, TheClockStandsStillWithoutFocus)
{
	StarCounterDisplay& display = MakeCounter();
	display.FlyStarToCounter( CVector( 100, 100 ) );
	vorn::CGlobalAppTimer::GetSingleton()->GetFocusHandler()->OnFocus( false );
	// Far more than the 1650 ms of a fly-in, so the star would have landed if the time without
	// focus counted.
	time->Advance( 5000 );
	EXPECT_TRUE( display.IsFlyInRunning() );
	vorn::CGlobalAppTimer::GetSingleton()->GetFocusHandler()->OnFocus( true );
	// The whole busy time passes only after the focus is back, and then the fly-in ends as usual.
	time->Advance( 1650 );
	EXPECT_FALSE( display.IsFlyInRunning() );
}

} // namespace
} // namespace quillo
