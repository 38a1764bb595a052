/*
 * Drives the animation updater with chosen clock values and checks which frames and animators run,
 * in what order, and what they do to the sprite. Stub frames and animators append names to one
 * shared journal, which TakeJournal empties between ticks, while a recording masker keeps its
 * progress values and counts live instances. The fixture swaps in a new updater before each test,
 * so time, sprites and animators start from nothing. Its teardown deletes the listed sprites first
 * and then expects the updater to be empty, so a test that deletes a sprite itself must also take
 * it out of that list.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/animation/animatedsprite.h"
#include "vorn/gfx/animation/animation.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/gfx/animation/externalanimator.h"
#include "vorn/gfx/animation/frame.h"
#include "vorn/gfx/animation/framerect.h"
#include "vorn/gfx/animation/moveanimators.h"
#include "vorn/gfx/animation/spritemaskers.h"

namespace vorn {
namespace test {
namespace {

// Shared by all stubs, so the order of its entries is the order of the calls across different
// sprites.
std::vector< std::string > ourJournal;

// Writes its name into the journal at every update and lasts a fixed time.
class CJournalFrame : public IFrame
{
public:
	CJournalFrame(const std::string& name, unsigned int length) : myName( name ), myLength( length ) {}
	frame_type GetType() const override { return frame_rect; }
	bool Update(CSprite*, unsigned int elapsed) override
	{
		ourJournal.push_back( myName );
		// The boundary counts as done: a frame of length 100 ends at an elapsed time of exactly
		// 100.
		return elapsed >= myLength;
	}
	// Delay and length agree, so a sprite showing this frame is next due just when the frame ends.
	// The tick times in the tests rely on that.
	unsigned int GetDelay() const override { return myLength; }
	unsigned int GetLength() const override { return myLength; }
	void Serialize(CXmlSerializer&) override {}

private:
	std::string myName;
	unsigned int myLength;
};

// Switches its sprite to another animation from inside the sprite's update,
// which lists the sprite anew while the updater walks over it.
class CSwitchingFrame : public CJournalFrame
{
public:
	CSwitchingFrame(const std::string& name, const std::string& next) : CJournalFrame( name, 10 ), myNext( next ) {}
	bool Update(CSprite* sprite, unsigned int elapsed) override
	{
		// The switch comes before the journal entry, so the sprite is already listed anew when the
		// base class writes this frame's name.
		sprite->PlayAnimation( myNext );
		return CJournalFrame::Update( sprite, elapsed );
	}

private:
	std::string myNext;
};

// Keeps every progress handed to it and counts the live maskers.
class CRecordingMasker : public ISpriteMasker
{
public:
	explicit CRecordingMasker(CSprite* sprite) : ISpriteMasker( sprite ) { ++ourLive; }
	~CRecordingMasker() override { --ourLive; }
	void Update(float progress) override { values.push_back( progress ); }

	std::vector< float > values;
	// A static count outlives a single test, so SetUp resets it to keep one test's leftovers from
	// failing the next.
	static int ourLive;
};

int CRecordingMasker::ourLive = 0;

// Deletes its sprite during its own update, as game code reacting to an
// event might.
class CSpriteKiller : public IExternalAnimator
{
public:
	explicit CSpriteKiller(CSprite* sprite) : IExternalAnimator( sprite ) {}
	void Update(unsigned int) override
	{
		// The entry is written first because deleting the sprite also deletes its animators, this
		// one included. No member may be touched after the delete.
		ourJournal.push_back( "killer" );
		delete mySprite;
	}
};

class CJournalAnimator : public IExternalAnimator
{
public:
	CJournalAnimator(CSprite* sprite, const std::string& name) : IExternalAnimator( sprite ), myName( name ) {}
	void Update(unsigned int) override { ourJournal.push_back( myName ); }

private:
	std::string myName;
};

class AnimationUpdatorTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		CGfxTest::SetUp();
		// Once the old singleton is gone, GetSingleton builds a new one whose clock stands at 0.
		// HasSingleton is asked first so that none is built merely to be deleted.
		if( CAnimationUpdator::HasSingleton() )
			delete CAnimationUpdator::GetSingleton();
		updater = CAnimationUpdator::GetSingleton();
		ourJournal.clear();
		CRecordingMasker::ourLive = 0;
	}

	void TearDown() override
	{
		// Deleting a sprite has to unlist it and delete its animators and their maskers, which is
		// what the three counts below check. The updater must therefore still exist here.
		for( CSprite* sprite : sprites )
			delete sprite;
		EXPECT_EQ( 0, updater->GetAnimatorCount() );
		EXPECT_EQ( 0, updater->GetSpriteCount() );
		EXPECT_EQ( 0, CRecordingMasker::ourLive );
		delete updater;
		CGfxTest::TearDown();
	}

	// The sprite stays with the fixture, which deletes it in TearDown unless the test removes it
	// from the list.
	CSprite* NewSprite(int alpha = 255)
	{
		CSprite* sprite = new CSprite( factory->NewBuffer( 20, 20 ) );
		sprite->SetAlpha( alpha );
		sprites.push_back( sprite );
		return sprite;
	}

	// Builds a sprite with one animation, "run", whose single frame journals the given name. The
	// frame is handed to the animation and the animation to the sprite, so only the sprite is kept
	// for deletion.
	CAnimatedSprite* NewAnimated(const std::string& name, unsigned int length)
	{
		CAnimatedSprite* sprite = new CAnimatedSprite( factory->NewBuffer( 20, 20 ) );
		CAnimation* animation = new CAnimation( "run" );
		animation->AddFrame( new CJournalFrame( name, length ) );
		sprite->AddAnimation( animation );
		sprites.push_back( sprite );
		return sprite;
	}

	std::vector< std::string > TakeJournal()
	{
		std::vector< std::string > journal;
		// Swapping with an empty vector both returns the entries and clears the journal, so each
		// call reports just what happened since the one before.
		journal.swap( ourJournal );
		return journal;
	}

	CAnimationUpdator* updater = nullptr;
	std::vector< CSprite* > sprites;
};

typedef std::vector< std::string > Journal;

TEST_F(AnimationUpdatorTest, SpritesDueTogetherRunInTheOrderTheyWereAdded)
{
	CAnimatedSprite* first = NewAnimated( "first", 100 );
	CAnimatedSprite* second = NewAnimated( "second", 100 );
	CAnimatedSprite* third = NewAnimated( "third", 100 );
	// The play order differs from the creation order, so the journal shows which of the two
	// decides.
	second->PlayAnimation( "run" );
	first->PlayAnimation( "run" );
	third->PlayAnimation( "run" );
	updater->Update( 500 );
	EXPECT_EQ( ( Journal{ "second", "first", "third" } ), TakeJournal() );
	// All three ran at 500 with a delay of 100, so 600 is the first time they are due again, and
	// the tie must keep its order.
	updater->Update( 600 );
	EXPECT_EQ( ( Journal{ "second", "first", "third" } ), TakeJournal() );
	EXPECT_EQ( 600u, first->GetClock() );
	EXPECT_EQ( 600u, second->GetClock() );
	EXPECT_EQ( 600u, third->GetClock() );
}

TEST_F(AnimationUpdatorTest, ListsASpriteOnceAndForgetsWithoutDeleting)
{
	CAnimatedSprite* sprite = NewAnimated( "one", 100 );
	updater->AddSprite( sprite );
	updater->AddSprite( sprite );
	// Neither the repeated sprite nor the null one may add an entry, so the count stays at 1.
	updater->AddSprite( nullptr );
	EXPECT_EQ( 1, updater->GetSpriteCount() );
	updater->RemoveSprite( sprite );
	updater->RemoveSprite( sprite );
	EXPECT_EQ( 0, updater->GetSpriteCount() );

	// A new updater starts empty; the old one deleted nothing it listed.
	sprite->PlayAnimation( "run" );
	// The animator lists itself with the updater on construction, so the updater is deleted while
	// it still lists a sprite and an animator.
	CMoveBasic* move = new CMoveBasic( sprite, 5, 5, 100 );
	delete updater;
	updater = CAnimationUpdator::GetSingleton();
	EXPECT_EQ( 0, updater->GetSpriteCount() );
	EXPECT_EQ( 0, updater->GetAnimatorCount() );
	EXPECT_EQ( 0u, updater->GetTime() );
	// Reading the sprite through the move shows that the move outlived the old updater.
	EXPECT_EQ( sprite, move->GetSprite() );
	// The new updater has no record of this move, so the test deletes it by hand.
	delete move;
	sprite->Stop();
}

TEST_F(AnimationUpdatorTest, AQuickSpriteIsNotHeldUpBehindASlowOne)
{
	CAnimatedSprite* slow = NewAnimated( "slow", 100 );
	CAnimatedSprite* quick = NewAnimated( "quick", 30 );
	slow->PlayAnimation( "run" );
	quick->PlayAnimation( "run" );
	// Listed by next update time: the quick one's first delay is shorter.
	updater->Update( 1000 );
	// After this tick the quick sprite is due at 1030 and the slow one at 1100.
	EXPECT_EQ( ( Journal{ "quick", "slow" } ), TakeJournal() );

	// The quick sprite comes due every 30 from 1000, so at 1030, 1060, 1090 and 1120, and the slow
	// one at 1100. At 1016 nobody is due, and at 1100 the quick one still has 20 to wait.
	const struct { unsigned int now; Journal visited; } ticks[] = {
		{ 1016, {} },
		{ 1030, { "quick" } },
		{ 1060, { "quick" } },
		{ 1090, { "quick" } },
		{ 1100, { "slow" } },
		{ 1120, { "quick" } },
	};
	for( const auto& tick : ticks )
	{
		updater->Update( tick.now );
		EXPECT_EQ( tick.visited, TakeJournal() ) << "at " << tick.now;
	}
	// The list stays ordered by next update time.
	for( int i = 0; i + 1 < updater->GetSpriteCount(); ++i )
		EXPECT_LE( updater->GetSprite( i )->GetNextUpdateTime(), updater->GetSprite( i + 1 )->GetNextUpdateTime() );
}

TEST_F(AnimationUpdatorTest, ASpriteThatPlaysAgainDuringItsUpdateKeepsTheWalkValid)
{
	// Two animations that start each other are needed here, so the sprite is built by hand instead
	// of through NewAnimated.
	CAnimatedSprite* switching = new CAnimatedSprite( factory->NewBuffer( 20, 20 ) );
	CAnimation* ping = new CAnimation( "ping" );
	ping->AddFrame( new CSwitchingFrame( "ping", "pong" ) );
	CAnimation* pong = new CAnimation( "pong" );
	pong->AddFrame( new CSwitchingFrame( "pong", "ping" ) );
	switching->AddAnimation( ping );
	switching->AddAnimation( pong );
	sprites.push_back( switching );
	CAnimatedSprite* other = NewAnimated( "other", 10 );

	switching->PlayAnimation( "ping" );
	other->PlayAnimation( "run" );
	// Had the relisted sprite been visited again in the same tick, "pong" would show up in the
	// journal as well.
	updater->Update( 100 );
	// Each sprite is visited once per tick, whatever the other does.
	EXPECT_EQ( ( Journal{ "ping", "other" } ), TakeJournal() );
	updater->Update( 200 );
	Journal second = TakeJournal();
	// Guards the two index reads below, which would run past the end of a shorter journal.
	ASSERT_EQ( 2u, second.size() );
	EXPECT_EQ( "pong", second[ 0 ] );
	EXPECT_EQ( "other", second[ 1 ] );
	// Listing the sprite anew moves its entry and does not add a second one.
	EXPECT_EQ( 2, updater->GetSpriteCount() );
}

TEST_F(AnimationUpdatorTest, AFadeAppliesHalfwayAndFullAndEndsAfterItsDuration)
{
	// Moving the clock to 5000 first shows that an animator counts time from its creation, not
	// from zero.
	updater->Update( 5000 );
	CSprite* sprite = NewSprite( 255 );
	// The animator lists itself and takes over the masker, so neither is kept here. The masker's
	// last argument of 1 lets each update through, and the final true clamps the formula's result.
	new CExternalAnimator( new CSpriteSetAlphaUpdator( sprite, 0, 1 ), 1000, "t", true );
	ASSERT_EQ( 1, updater->GetAnimatorCount() );

	// The change in alpha is cut toward zero: at half way 127.5 becomes 127, leaving 128, and at
	// three quarters 191.25 becomes 191, leaving 64. At 6000 the end value is applied with the
	// animator still listed, and the first tick past the duration removes it.
	const struct { unsigned int now; int alpha; int animators; } ticks[] = {
		{ 5500, 128, 1 },
		{ 5750, 64, 1 },
		{ 6000, 0, 1 },
		{ 6001, 0, 0 },
	};
	for( const auto& tick : ticks )
	{
		updater->Update( tick.now );
		EXPECT_EQ( tick.alpha, sprite->GetAlpha() ) << "at " << tick.now;
		EXPECT_EQ( tick.animators, updater->GetAnimatorCount() ) << "at " << tick.now;
	}
}

TEST_F(AnimationUpdatorTest, TheFormulaTSeesTheProgressWithSixDigits)
{
	CSprite* sprite = NewSprite();
	CRecordingMasker* masker = new CRecordingMasker( sprite );
	new CExternalAnimator( masker, 3000, "t", false );
	updater->Update( 1000 );
	updater->Update( 3000 );
	// The masker can still be read because a tick at exactly the duration keeps the animator. One
	// tick later both would be gone and this pointer would dangle.
	ASSERT_EQ( 2u, masker->values.size() );
	EXPECT_FLOAT_EQ( 0.333333f, masker->values[ 0 ] );
	// The progress goes into the formula as text with six digits, so a third arrives as 0.333333.
	// That is about 3.3e-7 short, more than EXPECT_FLOAT_EQ lets pass.
	EXPECT_NE( 1.0f / 3.0f, masker->values[ 0 ] );
	EXPECT_FLOAT_EQ( 1.0f, masker->values[ 1 ] );
}

TEST_F(AnimationUpdatorTest, FormulasReplaceEveryLetterT)
{
	CCalculator< float > calculator;
	// The progress is put in place of the letter before evaluation, so "1-t" at 0.75 is worked out
	// as 1-0.75. The tolerance of 1e-5 leaves room for the six-digit text.
	const struct { const char* formula; float progress; float expected; } cases[] = {
		{ "t", 0.5f, 0.5f },
		{ "t*2", 0.25f, 0.5f },
		{ "1-t", 0.75f, 0.25f },
		{ "sin(t*1.57)", 1.0f, 0.99999968f },
		{ "", 0.5f, 0.0f },
	};
	for( const auto& c : cases )
		EXPECT_NEAR( c.expected, EvaluateTimeFormula( calculator, c.formula, c.progress ), 1e-5f ) << c.formula;

	// The t of "sqrt" is replaced too: the name is no longer a function.
	EXPECT_NE( 0.5f, EvaluateTimeFormula( calculator, "sqrt(t)", 0.25f ) );
}

TEST_F(AnimationUpdatorTest, WithoutClampAFormulaMayOvershoot)
{
	CSprite* sprite = NewSprite();
	CRecordingMasker* clamped = new CRecordingMasker( sprite );
	CRecordingMasker* free = new CRecordingMasker( sprite );
	new CExternalAnimator( clamped, 100, "t*3-1", true );
	new CExternalAnimator( free, 100, "t*3-1", false );
	updater->Update( 50 );
	ASSERT_EQ( 1u, clamped->values.size() );
	ASSERT_EQ( 1u, free->values.size() );
	EXPECT_FLOAT_EQ( 0.5f, clamped->values[ 0 ] );
	EXPECT_FLOAT_EQ( 0.5f, free->values[ 0 ] );
	// The formula gives 3-1 = 2 at full progress, which the clamp cuts to 1.
	updater->Update( 100 );
	EXPECT_FLOAT_EQ( 1.0f, clamped->values[ 1 ] );
	EXPECT_FLOAT_EQ( 2.0f, free->values[ 1 ] );
	// The clock may step back: at 10 the progress is 0.1 and the formula gives 0.3-1 = -0.7, which
	// the clamp raises to 0.
	updater->Update( 10 );
	EXPECT_FLOAT_EQ( 0.0f, clamped->values[ 2 ] );
	EXPECT_FLOAT_EQ( -0.7f, free->values[ 2 ] );
	delete sprite;
	// Without this, TearDown would delete the sprite a second time.
	sprites.clear();
}

TEST_F(AnimationUpdatorTest, DeletingASpriteDeletesItsAnimatorsAndTheirMaskers)
{
	CSprite* sprite = NewSprite();
	CSprite* bystander = NewSprite();
	new CExternalAnimator( new CRecordingMasker( sprite ), 1000, "t", true );
	IExternalAnimator* other = new CExternalAnimator( new CRecordingMasker( bystander ), 1000, "t", true );
	new CMoveBasic( sprite, 10, 10, 1000 );
	ASSERT_EQ( 3, updater->GetAnimatorCount() );
	// Three animators but two recording maskers, since the move has none of this kind.
	EXPECT_EQ( 2, CRecordingMasker::ourLive );
	EXPECT_NE( nullptr, updater->FindAnimatorOf( sprite ) );

	delete sprite;
	// The deleted sprite was created first, so it is the first entry. The bystander stays for
	// TearDown.
	sprites.erase( sprites.begin() );
	EXPECT_EQ( 1, updater->GetAnimatorCount() );
	EXPECT_EQ( 1, CRecordingMasker::ourLive );
	EXPECT_TRUE( updater->HasAnimator( other ) );
	EXPECT_EQ( nullptr, updater->FindAnimatorOf( sprite ) );
	// A tick after the deletion shows that the updater can still walk the animators that are left.
	updater->Update( 100 );
	delete other;
	EXPECT_EQ( 0, updater->GetAnimatorCount() );
}

TEST_F(AnimationUpdatorTest, FindAnimatorOfWalksOnFromTheOneGiven)
{
	CSprite* sprite = NewSprite();
	CSprite* bystander = NewSprite();
	IExternalAnimator* a = new CMoveBasic( sprite, 1, 1, 100 );
	IExternalAnimator* b = new CMoveBasic( bystander, 1, 1, 100 );
	IExternalAnimator* c = new CMoveSlide( sprite, 1, 1, 100 );
	EXPECT_EQ( a, updater->FindAnimatorOf( sprite ) );
	// The search goes on behind the given animator, so it passes over b, which belongs to the
	// other sprite, and finds c.
	EXPECT_EQ( c, updater->FindAnimatorOf( sprite, a ) );
	EXPECT_EQ( nullptr, updater->FindAnimatorOf( sprite, c ) );
	EXPECT_EQ( b, updater->FindAnimatorOf( bystander ) );
	delete b;
	// An animator that is no longer listed gives no place to start from, so the result is null
	// even though a and c are still there.
	EXPECT_EQ( nullptr, updater->FindAnimatorOf( sprite, b ) );
}

TEST_F(AnimationUpdatorTest, AnAnimatorThatDeletesItsSpriteEndsTheWalkForTheTick)
{
	CSprite* victim = NewSprite();
	// The victim deletes itself through the killer, so it must leave the list before TearDown.
	// Clearing comes before the bystander is added, which TearDown still has to delete.
	sprites.clear();
	CSprite* bystander = NewSprite();
	new CSpriteKiller( victim );
	new CJournalAnimator( bystander, "after" );
	updater->Update( 100 );
	// The bystander's animator stands behind the killer and misses this tick, because the walk
	// stops once the list has changed under it.
	EXPECT_EQ( ( Journal{ "killer" } ), TakeJournal() );
	EXPECT_EQ( 1, updater->GetAnimatorCount() );
	updater->Update( 116 );
	EXPECT_EQ( ( Journal{ "after" } ), TakeJournal() );
}

TEST_F(AnimationUpdatorTest, DeletingAnAnimatorEndsIt)
{
	CSprite* sprite = NewSprite();
	IExternalAnimator* move = new CMoveBasic( sprite, 100, 0, 1000 );
	updater->Update( 500 );
	EXPECT_EQ( 50, sprite->GetX() );
	delete move;
	EXPECT_EQ( 0, updater->GetAnimatorCount() );
	// The move would have reached 100 at this time, so an unchanged 50 shows that it no longer
	// runs.
	updater->Update( 1000 );
	EXPECT_EQ( 50, sprite->GetX() );
}

TEST_F(AnimationUpdatorTest, MovesTruncateTowardZeroInBothDirections)
{
	CSprite* right = NewSprite();
	CSprite* left = NewSprite();
	left->MoveTo( 100, 90 );
	new CMoveBasic( right, 100, -100, 3000 );
	new CMoveBasic( left, 0, 0, 3000 );
	// At a third of the way the change of -33.3 is cut to -33, so the left sprite stands at 67,
	// where rounding down would give 66. The 60 needs the unrounded third: with 0.333333 the
	// change would be -29.99997, cut to -29, giving 61.
	updater->Update( 1000 );
	EXPECT_EQ( 33, right->GetX() );
	EXPECT_EQ( -33, right->GetY() );
	EXPECT_EQ( 67, left->GetX() );
	EXPECT_EQ( 60, left->GetY() );
}

TEST(Interpolate, TruncatesTowardZeroAndStaysWithinInt)
{
	// The change is cut toward zero and then added to the start: 100 to 0 at 0.333333 changes by
	// -33 and gives 67. Results beyond int stop at its limits, and a NaN progress leaves the start
	// value. The smallest int is written as a subtraction because 2147483648 does not fit an int
	// literal.
	const struct { int start; int target; float progress; int expected; } cases[] = {
		{ 0, 100, 0.5f, 50 },
		{ 100, 0, 0.333333f, 67 },
		{ 0, -100, 0.333333f, -33 },
		{ 10, 20, 2.0f, 30 },
		{ 0, 100, 1e30f, 2147483647 },
		{ 0, 100, -1e30f, -2147483647 - 1 },
		{ -2147483647 - 1, 2147483647, 1.0f, 2147483647 },
		{ 5, 100, std::numeric_limits< float >::quiet_NaN(), 5 },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.expected, Interpolate( c.start, c.target, c.progress ) ) << c.start << " " << c.target << " " << c.progress;
}

TEST_F(AnimationUpdatorTest, MoveFunctionFollowsItsFormulaUnclamped)
{
	CSprite* sprite = NewSprite();
	new CMoveFunction( sprite, 100, 0, 1000, "sin(t*1.57)" );
	updater->Update( 1000 );
	// The sine of 1.57 is 0.99999968, so the position is 99.99997 and is cut to 99, one short of
	// the target.
	EXPECT_EQ( 99, sprite->GetX() );

	CSprite* over = NewSprite();
	// This move starts at 1000, so at 1500 its progress is 0.5 and the formula already gives 1. It
	// runs on past the target to twice the distance, since time and not position ends it.
	new CMoveFunction( over, 100, 50, 1000, "t*2" );
	updater->Update( 1500 );
	EXPECT_EQ( 100, over->GetX() );
	EXPECT_EQ( 50, over->GetY() );
	updater->Update( 2000 );
	EXPECT_EQ( 200, over->GetX() );
	EXPECT_EQ( 100, over->GetY() );
	updater->Update( 2001 );
	EXPECT_EQ( 0, updater->GetAnimatorCount() );
}

TEST_F(AnimationUpdatorTest, SpeedChangesKeepTheProgressAndUndoEachOther)
{
	CSprite* sprite = NewSprite();
	CMoveBasic* move = new CMoveBasic( sprite, 1000, 0, 1000 );
	updater->Update( 400 );
	EXPECT_EQ( 400, sprite->GetX() );

	// Doubling the speed halves the duration but keeps the progress of 0.4, so the sprite does not
	// jump at the same clock value. The next 100 are a fifth of the new 500, which brings the
	// progress to 0.6.
	move->SetSpeed( 2.0f );
	EXPECT_EQ( 500u, move->GetTiming().duration );
	updater->Update( 400 );
	EXPECT_EQ( 400, sprite->GetX() );
	updater->Update( 500 );
	EXPECT_EQ( 600, sprite->GetX() );

	// The factor refers to the original duration and not to the current one: going from 2 to 1
	// gives 1000 again, and 4 gives 250.
	move->SetSpeed( 1.0f );
	EXPECT_EQ( 1000u, move->GetTiming().duration );
	move->SetSpeed( 4.0f );
	EXPECT_EQ( 250u, move->GetTiming().duration );
	move->SetSpeed( 1.0f );
	EXPECT_EQ( 1000u, move->GetTiming().duration );

	// Speeds no clock can follow are ignored.
	move->SetSpeed( 0.0f );
	move->SetSpeed( -2.0f );
	EXPECT_EQ( 1000u, move->GetTiming().duration );
	EXPECT_FLOAT_EQ( 1.0f, move->GetTiming().speedFactor );
}

TEST_F(AnimationUpdatorTest, APausedAnimatorContinuesWhereItStopped)
{
	CSprite* sprite = NewSprite();
	IExternalAnimator* move = new CMoveBasic( sprite, 1000, 0, 1000 );
	updater->Update( 200 );
	EXPECT_EQ( 200, sprite->GetX() );
	move->Pause();
	updater->Update( 700 );
	EXPECT_EQ( 200, sprite->GetX() );
	// The 500 spent paused do not count. At 900 the move has run 200 before and 200 after the
	// pause, which gives 400.
	move->Resume();
	updater->Update( 900 );
	EXPECT_EQ( 400, sprite->GetX() );
}

TEST_F(AnimationUpdatorTest, ADurationOfZeroNeverAppliesNorFinishes)
{
	CSprite* sprite = NewSprite();
	CRecordingMasker* masker = new CRecordingMasker( sprite );
	new CExternalAnimator( masker, 0, "", false );
	// The four ticks from 0 to 75000 never reach the masker, so no progress is computed from a
	// zero duration. The animator stays listed until its sprite is deleted in TearDown.
	for( unsigned int now = 0; now < 100000; now += 25000 )
		updater->Update( now );
	EXPECT_TRUE( masker->values.empty() );
	EXPECT_EQ( 1, updater->GetAnimatorCount() );
}

TEST_F(AnimationUpdatorTest, AlphaUpdatesThinOutButTheLastIsAlwaysApplied)
{
	CSprite* sprite = NewSprite( 0 );
	// With a step of 3, the third update is the first to be applied: 0.3 of 200 gives 60. Progress
	// 1.0 is applied out of turn so that the end value is never skipped, and the later 0.5 leaves
	// it standing. No animator owns this masker, so it can live on the stack.
	CSpriteSetAlphaUpdator masker( sprite, 200, 3 );
	const struct { float progress; int alpha; } steps[] = {
		{ 0.1f, 0 },
		{ 0.2f, 0 },
		{ 0.3f, 60 },
		{ 0.4f, 60 },
		{ 1.0f, 200 },
		{ 0.5f, 200 },
	};
	for( const auto& step : steps )
	{
		masker.Update( step.progress );
		EXPECT_EQ( step.alpha, sprite->GetAlpha() ) << step.progress;
	}
}

TEST_F(AnimationUpdatorTest, MoveToMaskerPlacesBetweenStartAndTarget)
{
	CSprite* sprite = NewSprite();
	sprite->MoveTo( 10, 20 );
	CSpriteMoveToUpdator masker( sprite, 110, -80 );
	// Half of the change of 100 and -100 is added to the start at 10 and 20, which gives 60 and
	// -30.
	masker.Update( 0.5f );
	EXPECT_EQ( 60, sprite->GetX() );
	EXPECT_EQ( -30, sprite->GetY() );
	masker.Update( 1.0f );
	EXPECT_EQ( 110, sprite->GetX() );
	EXPECT_EQ( -80, sprite->GetY() );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
