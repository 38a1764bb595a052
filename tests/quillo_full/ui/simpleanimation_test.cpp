/*
 * Steps sprite tweens by hand and checks the time they count, when they finish and what they leave
 * on the sprite. In the timing tests the list hands out an updatable for a sprite, Start gives it
 * an animation and a duration, and each list update moves its time on and passes the animation a
 * progress value t held between 0 and 1. Recorded values land in one vector of the fixture, so a
 * test can compare a whole sequence. Tests of a single effect skip the list and call the animation
 * directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "quillo_full/numericfilter.h"
#include "quillo_full/ui/simpleanimation.h"
#include "quillo_full/ui/simpleupdatable.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/screenlayer.h"

namespace quillo {
namespace {

using animations::CVector;
typedef vorn::CSmartPtr< vorn::CSprite > SpritePtr;

// Writes down every progress value it is given.
class CRecordingAnimation : public ISimpleAnimation
{
public:
	// Both pointers are borrowed and must outlive the animation; deleted may be null when a test
	// does not care about the animation's end.
	explicit CRecordingAnimation( std::vector< float >* seen, bool* deleted = nullptr ) : mySeen( seen ), myDeleted( deleted ) {}
	~CRecordingAnimation() override
	{
		if( myDeleted )
			*myDeleted = true;
	}
	void Update( float t, SpritePtr& ) override { mySeen->push_back( t ); }

private:
	std::vector< float >* mySeen;
	bool* myDeleted;
};

// Answers a fixed eased value whatever t is.
class CFixedFilter : public INumericFilter
{
public:
	// Ignoring t lets a test push the eased value outside 0 to 1.
	explicit CFixedFilter( float value ) : myValue( value ) {}
	float Filter( float, bool ) const override { return myValue; }

private:
	float myValue;
};

class SimpleAnimationTest : public vorn::test::CGfxTest
{
protected:
	SpritePtr MakeSprite( int w, int h )
	{
		return SpritePtr( new vorn::CSprite( new vorn::test::CPixelMemory( w, h, false, factory ) ) );
	}

	// Starts an animation of the sprite that records its t values.
	CSimpleUpdatable* StartRecording( const SpritePtr& sprite, unsigned int ms )
	{
		// The list owns the updatable, so the returned pointer is good until the update that drops
		// it, one after the finishing one.
		CSimpleUpdatable* updatable = list.Add( sprite );
		updatable->Start( new CRecordingAnimation( &seen ), ms );
		return updatable;
	}

	void TearDown() override
	{
		// Drops the sprites and animations before the base fixture is taken down; the list member
		// itself is destroyed later than that.
		list.Clear();
		vorn::test::CGfxTest::TearDown();
	}

	CSimpleUpdatableList list;
	std::vector< float > seen;
};

TEST_F(SimpleAnimationTest, AFadeSteppedBy50MsMoves20PerUpdateEndsOnce_AndGoesOneUpdateLater)
{
	SpritePtr sprite = MakeSprite( 10, 10 );
	CSimpleUpdatable* fade = list.Add( sprite );
	fade->Start( new animations::CAlphaSetter( 255, 0, nullptr ), 1000 );

	list.Update( 50 );
	EXPECT_EQ( 20, fade->GetElapsed() ) << "a list step is capped at 20 ms";
	EXPECT_EQ( 249, sprite->GetAlpha() ) << "255 x 0.98 truncated";
	// Fifty steps of 20 ms make exactly 1000 ms. That gives t = 1, but finishing needs an elapsed
	// time above the duration.
	for( int update = 2; update <= 50; ++update )
		list.Update( 50 );
	EXPECT_FALSE( fade->finished ) << "1000 ms is not yet past the duration";
	EXPECT_EQ( 0, sprite->GetAlpha() ) << "t = 1 at elapsed 1000";

	// The alpha is already 0 here, so a different value is put in to prove that the ending step
	// writes to the sprite once more.
	sprite->SetAlpha( 77 );
	list.Update( 50 );
	EXPECT_TRUE( fade->finished );
	EXPECT_EQ( 1020, fade->GetElapsed() );
	EXPECT_EQ( 0, sprite->GetAlpha() ) << "the ending step is drawn at t = 1";
	EXPECT_EQ( 1, list.GetCount() ) << "kept one update so that it can still be found";

	list.Update( 50 );
	EXPECT_TRUE( list.IsEmpty() ) << "deleted on the 52nd update";
}

TEST_F(SimpleAnimationTest, ReversingMidRunRunsBackAndEndsBelowZeroAtTZero)
{
	SpritePtr sprite = MakeSprite( 10, 10 );
	CSimpleUpdatable* run = StartRecording( sprite, 100 );
	for( int i = 0; i < 3; ++i )
		list.Update( 20 );
	ASSERT_EQ( 60, run->GetElapsed() );
	run->reversing = true;
	// Drops the forward values 0.2, 0.4 and 0.6, so that the comparison below sees the way back
	// alone.
	seen.clear();
	for( int i = 0; i < 3; ++i )
		list.Update( 20 );
	EXPECT_FALSE( run->finished ) << "elapsed 0 is not below 0";
	list.Update( 20 );
	EXPECT_TRUE( run->finished );
	EXPECT_EQ( -20, run->GetElapsed() );
	// Elapsed runs 40, 20, 0, -20 over a duration of 100. Elapsed itself may go below zero, but t
	// is held at 0.
	EXPECT_EQ( ( std::vector< float >{ 0.4f, 0.2f, 0.0f, 0.0f } ), seen );
	list.Update( 20 );
	EXPECT_TRUE( list.IsEmpty() );
}

TEST_F(SimpleAnimationTest, PingPongNeverFinishesAndTurnsAtBothEnds)
{
	SpritePtr sprite = MakeSprite( 10, 10 );
	CSimpleUpdatable* run = StartRecording( sprite, 40 );
	// Set after Start, because Start clears the flag.
	run->pingPong = true;
	for( int i = 0; i < 100; ++i )
		list.Update( 20 );
	EXPECT_FALSE( run->finished );
	EXPECT_EQ( 1, list.GetCount() );
	// 20, 40, 60 (turns), 40, 20, 0, -20 (turns), 0, 20, ...
	const std::vector< float > start( seen.begin(), seen.begin() + 9 );
	// The steps that overrun still call the animation, with t held at the end: 40, 60, 40 of 40 ms
	// give 1.0 three times, and 0, -20, 0 give 0.0 three times.
	EXPECT_EQ( ( std::vector< float >{ 0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f } ), start );
}

TEST_F(SimpleAnimationTest, IslandBobbingStartsWithElapsedZeroAndReversing_TurnsAtOnce)
{
	SpritePtr sprite = MakeSprite( 10, 10 );
	CSimpleUpdatable* run = StartRecording( sprite, 40 );
	run->pingPong = true;
	run->reversing = true;
	// The first step takes elapsed from 0 to -20, which is past the lower end; with pingPong set
	// this turns the run instead of finishing it.
	list.Update( 20 );
	EXPECT_FALSE( run->reversing );
	EXPECT_FALSE( run->finished );
	EXPECT_EQ( ( std::vector< float >{ 0.0f } ), seen );
}

TEST_F(SimpleAnimationTest, ZeroDurationEndsOnTheFirstStepAtTOne)
{
	SpritePtr sprite = MakeSprite( 10, 10 );
	CSimpleUpdatable* run = StartRecording( sprite, 0 );
	// 16 ms is already past a duration of 0, so the first step is also the ending one and t
	// arrives as 1, although no fraction of 0 can be worked out.
	list.Update( 16 );
	EXPECT_TRUE( run->finished );
	EXPECT_EQ( ( std::vector< float >{ 1.0f } ), seen );
}

TEST_F(SimpleAnimationTest, AnEmptySpriteHandleCountsTimeButNeverCallsItsAnimation)
{
	CSimpleUpdatable* run = StartRecording( SpritePtr(), 30 );
	list.Update( 20 );
	// Elapsed is now 40, past the 30 ms, so the run finishes without a sprite to draw on.
	list.Update( 20 );
	EXPECT_TRUE( run->finished );
	EXPECT_TRUE( seen.empty() );
}

TEST_F(SimpleAnimationTest, AnUpdatableNeverStartedFinishesAtTheNextUpdateAndGoesAfterIt)
{
	SpritePtr sprite = MakeSprite( 10, 10 );
	CSimpleUpdatable* idle = list.Add( sprite );
	// Without Start the updatable behaves as if its duration were 0: elapsed 0 is not past it, the
	// 5 ms below are.
	list.Update( 0 );
	EXPECT_FALSE( idle->finished ) << "no time passed";
	list.Update( 5 );
	EXPECT_TRUE( idle->finished );
	list.Update( 5 );
	EXPECT_TRUE( list.IsEmpty() );
}

TEST_F(SimpleAnimationTest, StartAgainOnAFinishedUpdatableKeepsItAndDeletesTheOldAnimation)
{
	SpritePtr sprite = MakeSprite( 10, 10 );
	bool firstDeleted = false;
	CSimpleUpdatable* run = list.Add( sprite );
	run->Start( new CRecordingAnimation( &seen, &firstDeleted ), 10 );
	run->pingPong = true;
	list.Update( 20 );
	// The 20 ms step overran the 10 ms run, but pingPong only turned it, so the flag is set by
	// hand. Start must come before the next update, which would drop a finished updatable.
	run->finished = true;
	run->Start( new CRecordingAnimation( &seen ), 100 );
	EXPECT_TRUE( firstDeleted );
	EXPECT_FALSE( run->finished );
	EXPECT_FALSE( run->pingPong );
	EXPECT_EQ( 0, run->GetElapsed() );
	list.Update( 20 );
	EXPECT_EQ( 1, list.GetCount() );
	// 20 of 100 ms. The first animation wrote to the same vector, hence the look at the last
	// value.
	EXPECT_FLOAT_EQ( 0.2f, seen.back() );
}

TEST_F(SimpleAnimationTest, GetOrAddFindsTheSpritesUpdatableByObject_StopKeepsTheSpriteWhereItIs)
{
	SpritePtr sprite = MakeSprite( 10, 10 );
	SpritePtr other = MakeSprite( 10, 10 );
	EXPECT_FALSE( list.StopAnimationsOf( sprite ) ) << "nothing runs on it yet";

	CSimpleUpdatable* move = list.Add( sprite );
	move->Start( new animations::CMover( CVector( 0, 0 ), CVector( 100, 0 ), nullptr, false ), 100 );
	// A second sprite's tween runs alongside to show that stopping one sprite leaves the others
	// alone.
	list.Add( other )->Start( new animations::CAlphaSetter( 255, 0, nullptr ), 100 );
	EXPECT_EQ( move, list.GetOrAdd( SpritePtr( sprite ) ) ) << "another handle of the same sprite";

	list.Update( 20 );
	list.Update( 20 );
	const int x = sprite->GetX();
	EXPECT_EQ( 35, x ) << "centre at 40, half of 10 to the left";
	EXPECT_TRUE( list.StopAnimationsOf( sprite ) );
	// This step would reveal a late move, and it gives the stopped updatable time to leave before
	// the count is taken.
	list.Update( 20 );
	EXPECT_EQ( x, sprite->GetX() ) << "no jump to the end";
	EXPECT_EQ( 1, list.GetCount() ) << "only the other sprite's fade is left";
	CSimpleUpdatable* fresh = list.GetOrAdd( sprite );
	EXPECT_NE( nullptr, fresh );
	EXPECT_EQ( 2, list.GetCount() );
}

TEST_F(SimpleAnimationTest, AlphaFromFullToNothingAtHalfIs127_ClampedToTheByte)
{
	SpritePtr sprite = MakeSprite( 10, 10 );
	animations::CAlphaSetter fade( 255, 0, nullptr );
	fade.Update( 0.5f, sprite );
	EXPECT_EQ( 127, sprite->GetAlpha() );

	// An eased value of -0.5 gives 255 + 127.5 = 382; cut to a byte without the clamp, that would
	// wrap to 126.
	CFixedFilter overshoot( -0.5f );
	animations::CAlphaSetter wild( 255, 0, &overshoot );
	wild.Update( 0.5f, sprite );
	EXPECT_EQ( 255, sprite->GetAlpha() ) << "382 is held to 255";
}

TEST_F(SimpleAnimationTest, WhileTheEasedValueIsZeroTheResizerWaitsButTheFadeAppliesItsStart)
{
	SpritePtr sprite = MakeSprite( 40, 20 );
	sprite->MoveTo( 100, 100 );
	sprite->SetAlpha( 30 );
	// Two tweens share this filter from the stack, so they do not own it, and the list must not be
	// stepped after the test body ends.
	CFilterWaitTill wait( 0.5f );
	CSimpleUpdatable* grow = list.Add( sprite );
	grow->Start( new animations::CResizer( CVector( 10, 10 ), CVector( 80, 40 ), &wait ), 100 );
	CSimpleUpdatable* fade = list.Add( sprite );
	fade->Start( new animations::CAlphaSetter( 200, 0, &wait ), 100 );
	// t is 0.2, before the filter's 0.5, so the eased value is 0. Had the resizer applied its
	// start size, the scale would be 10 / 40 = 0.25.
	list.Update( 20 );
	EXPECT_FLOAT_EQ( 1.0f, sprite->GetScaleX() ) << "untouched";
	EXPECT_EQ( 100, sprite->GetX() );
	EXPECT_EQ( 200, sprite->GetAlpha() ) << "the fade sets its start alpha";
}

TEST_F(SimpleAnimationTest, TheResizerGrowsTheDrawnPictureAboutAFixedCentre)
{
	SpritePtr sprite = MakeSprite( 40, 20 );
	sprite->MoveTo( 100, 100 );
	animations::CResizer grow( CVector( 40, 20 ), CVector( 80, 40 ), nullptr );
	grow.Update( 1.0f, sprite );
	EXPECT_FLOAT_EQ( 2.0f, sprite->GetScaleX() );
	EXPECT_FLOAT_EQ( 2.0f, sprite->GetScaleY() );
	EXPECT_EQ( 80, sprite->GetX() ) << "drawn from 80 to 160 about the centre 120";
	EXPECT_EQ( 90, sprite->GetY() );
	// The sprite is now doubled and at 80, 90, yet the centre 120, 110 still holds: 60 x 30 about
	// it starts at 90, 95. Repeated steps must not drift.
	grow.Update( 0.5f, sprite );
	EXPECT_FLOAT_EQ( 1.5f, sprite->GetScaleX() );
	EXPECT_EQ( 90, sprite->GetX() );
	EXPECT_EQ( 95, sprite->GetY() );
}

TEST_F(SimpleAnimationTest, TheResizerWithScaleLaysTheNewSizeAboutTheScaledCentre)
{
	SpritePtr sprite = MakeSprite( 40, 20 );
	sprite->Resize( 80, 40 );
	sprite->MoveTo( 100, 100 );
	animations::CResizerWithScale shrink( CVector( 80, 40 ), CVector( 20, 10 ), nullptr );
	shrink.Update( 1.0f, sprite );
	// The scale is measured against the picture's own width, 20 / 40, not against the 80 it was
	// drawn at.
	EXPECT_FLOAT_EQ( 0.5f, sprite->GetScaleX() );
	EXPECT_EQ( 130, sprite->GetX() ) << "centre 140 kept, 20 wide";
	EXPECT_EQ( 115, sprite->GetY() );
}

TEST_F(SimpleAnimationTest, TheMoverPlacesTheCentre_OrInCentreModeTheScaledCorner)
{
	SpritePtr sprite = MakeSprite( 40, 20 );
	animations::CMover move( CVector( 100, 100 ), CVector( 200, 300 ), nullptr, false );
	move.Update( 0.5f, sprite );
	EXPECT_EQ( 150 - 20, sprite->GetX() );
	EXPECT_EQ( 200 - 10, sprite->GetY() );

	sprite->Resize( 80, 40 );
	animations::CMover centred( CVector( 100, 100 ), CVector( 200, 300 ), nullptr, true );
	centred.Update( 1.0f, sprite );
	EXPECT_EQ( 200 - 40, sprite->GetX() ) << "half the drawn width";
	EXPECT_EQ( 300 - 20, sprite->GetY() );

	CFilterUpNDown outAndBack;
	animations::CMover eased( CVector( 0, 0 ), CVector( 100, 0 ), &outAndBack, false );
	// Back to the picture's own size, so that half the width is 20 again.
	sprite->Resize( 40, 20 );
	eased.Update( 0.5f, sprite );
	EXPECT_EQ( 100 - 20, sprite->GetX() ) << "the filter's end at mid-time";
}

TEST_F(SimpleAnimationTest, TheRotatorTurnsInRadians)
{
	SpritePtr sprite = MakeSprite( 40, 20 );
	animations::CRotator turn( 0.0f, 1.0f, nullptr );
	turn.Update( 0.25f, sprite );
	EXPECT_FLOAT_EQ( 0.25f, sprite->GetRotation() );
}

TEST_F(SimpleAnimationTest, TheVisibilitySetterActsOnlyPastNineTenths)
{
	SpritePtr sprite = MakeSprite( 40, 20 );
	// Hiding takes the sprite from its parent and remembers that parent, so it needs one first.
	sprite->SetParent( vorn::CScreenLayer::GetSingleton() );
	animations::CVisibilitySetter hide( false, nullptr );
	hide.Update( 0.9f, sprite );
	EXPECT_EQ( nullptr, sprite->GetHiddenFrom() ) << "0.9 itself is not past";
	hide.Update( 0.95f, sprite );
	EXPECT_NE( nullptr, sprite->GetHiddenFrom() );
	// A second hiding step must not overwrite the remembered parent, or showing could not put the
	// sprite back.
	hide.Update( 1.0f, sprite );
	EXPECT_NE( nullptr, sprite->GetHiddenFrom() ) << "stays hidden at later steps";

	animations::CVisibilitySetter show( true, nullptr );
	show.Update( 1.0f, sprite );
	EXPECT_EQ( nullptr, sprite->GetHiddenFrom() );
	EXPECT_NE( nullptr, sprite->GetParent() );
}

TEST_F(SimpleAnimationTest, TweensStartedTogetherStepInListOrder_TheLaterOneWins)
{
	SpritePtr sprite = MakeSprite( 10, 10 );
	// Add makes a new updatable even for a sprite that has one, unlike GetOrAdd. Equal start and
	// end values make t irrelevant, so the alpha tells which tween wrote last.
	list.Add( sprite )->Start( new animations::CAlphaSetter( 0, 0, nullptr ), 100 );
	list.Add( sprite )->Start( new animations::CAlphaSetter( 100, 100, nullptr ), 100 );
	list.Update( 20 );
	EXPECT_EQ( 100, sprite->GetAlpha() );
}

TEST_F(SimpleAnimationTest, TheListHoldsItsSpritesUntilTheUpdatablesGo)
{
	vorn::CSprite* raw = new vorn::CSprite( new vorn::test::CPixelMemory( 10, 10, false, factory ) );
	bool deleted = false;
	struct CWatcher : vorn::ISpriteWatcher
	{
		bool* flag;
		void OnSpriteDeleted( vorn::CSprite* ) override { *flag = true; }
	} watcher;
	watcher.flag = &deleted;
	raw->AddWatcher( &watcher );
	// The temporary handle dies with this statement, which leaves the updatable's reference as the
	// one keeping the sprite. A null animation is allowed: time still runs.
	list.Add( SpritePtr( raw ) )->Start( nullptr, 10 );
	EXPECT_FALSE( deleted ) << "the updatable keeps its own reference";
	// 20 ms is past 10, so this update finishes the updatable; the next one drops it and the
	// sprite with it.
	list.Update( 20 );
	list.Update( 20 );
	EXPECT_TRUE( deleted );
}

} // end of anonymous namespace
} // end of namespace quillo
