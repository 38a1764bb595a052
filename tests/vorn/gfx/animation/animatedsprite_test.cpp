/*
 * Checks how an animated sprite steps through its frames and how it is read from and written to
 * XML. Tests pass times to the updater by hand, so results do not depend on a real clock.
 * PlayAnimation enters the sprite in the updater, and Update then visits it, applies a frame that
 * is due and moves on. The fixture makes a new updater and a sprite over a 64 x 16 buffer, wide
 * enough for four cells, so the image rectangle tells which frame was applied last.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/animation/xmltext.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/animation/animatedsprite.h"
#include "vorn/gfx/animation/animation.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/gfx/animation/framerect.h"
#include "vorn/gfx/animation/framesound.h"
#include "vorn/gfx/spritefactory.h"

namespace vorn {
namespace test {
namespace {

// A sheet of 16 x 16 cells side by side; frame k shows cell k.
CAnimation* MakeStrip(const std::string& name, int frames, unsigned int length, bool loop = true)
{
	// The tests pass the result to AddAnimation and never delete it themselves. With three frames
	// the cells start at x 0, 16 and 32.
	CAnimation* animation = new CAnimation( name, loop );
	for( int k = 0; k < frames; ++k )
		animation->AddFrame( new CFrameRect( length, CRect< int >( 16 * k, 0, 16, 16 ) ) );
	return animation;
}

class AnimatedSpriteTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		CGfxTest::SetUp();
		// An updater left by an earlier test could still hold sprites or an old time, so the test
		// starts with a new one.
		if( CAnimationUpdator::HasSingleton() )
			delete CAnimationUpdator::GetSingleton();
		updater = CAnimationUpdator::GetSingleton();
		sprite = new CAnimatedSprite( factory->NewBuffer( 64, 16 ) );
	}

	void TearDown() override
	{
		// The sprite goes while the updater still exists, and the count of 0 shows that its
		// destructor took it out. The base class is torn down last because the sprite's buffer
		// came from its factory.
		delete sprite;
		EXPECT_EQ( 0, updater->GetSpriteCount() );
		delete updater;
		CGfxTest::TearDown();
	}

	// Turns the left edge back into a cell number, so x 32 gives cell 2.
	int ShownCell() const { return sprite->GetImageRect().x / 16; }

	CAnimationUpdator* updater = nullptr;
	CAnimatedSprite* sprite = nullptr;
	CLogCatcher log;
};

TEST_F(AnimatedSpriteTest, FramesAdvanceWhenTheirDelayHasPassed)
{
	sprite->AddAnimation( MakeStrip( "walk", 3, 100 ) );
	sprite->PlayAnimation( "walk" );
	ASSERT_TRUE( updater->HasSprite( sprite ) );

	// Ticks as the graphics task would give them; each row is the state
	// after the tick. The first visit shows frame 0 and moves on at once,
	// since a fresh animation was last updated at time 0.
	const struct { unsigned int now; int frame; int cell; unsigned int next; } ticks[] = {
		{ 1000, 1, 0, 1100 },
		{ 1016, 1, 0, 1100 },
		{ 1099, 1, 0, 1100 },
		{ 1100, 2, 1, 1200 },
		{ 1150, 2, 1, 1200 },
		{ 1210, 0, 2, 1310 },
		{ 1309, 0, 2, 1310 },
		{ 1310, 1, 0, 1410 },
	};
	// The current frame is the one waiting to be applied, so the cell shown is one step behind it.
	// Delays count from the actual visit: the tick at 1210 comes 10 ms late, and the next step is
	// due at 1310, not 1300.
	for( const auto& tick : ticks )
	{
		updater->Update( tick.now );
		EXPECT_EQ( tick.frame, sprite->GetCurrentFrame() ) << "at " << tick.now;
		EXPECT_EQ( tick.cell, ShownCell() ) << "at " << tick.now;
		EXPECT_EQ( tick.next, sprite->GetNextUpdateTime() ) << "at " << tick.now;
	}
	// With a time factor of 1 the clock is the updater's time.
	EXPECT_EQ( 1310u, sprite->GetClock() );
	EXPECT_TRUE( sprite->IsPlaying() );
}

TEST_F(AnimatedSpriteTest, AOneFrameLoopAppliesItsCellAtEveryVisit)
{
	CAnimation* still = new CAnimation( "still" );
	still->AddFrame( new CFrameRect( 50, CRect< int >( 32, 0, 16, 16 ) ) );
	sprite->AddAnimation( still );
	sprite->PlayAnimation( "still" );
	for( unsigned int now = 1000; now <= 1200; now += 50 )
	{
		// Puts the whole sheet back, which reads as cell 0. Finding cell 2 after the update
		// therefore proves that the frame was applied again on this visit.
		sprite->SetImageRect( CRect< int >( 0, 0, 64, 16 ) );
		updater->Update( now );
		EXPECT_EQ( 2, ShownCell() ) << now;
		EXPECT_EQ( 16, sprite->GetRect().w ) << now;
		EXPECT_EQ( 0, sprite->GetCurrentFrame() ) << now;
	}
}

TEST_F(AnimatedSpriteTest, ANonLoopingAnimationStopsOnItsLastFrameAndRestartsWhenPlayedAgain)
{
	sprite->AddAnimation( MakeStrip( "pop", 3, 100, false ) );
	sprite->PlayAnimation( "pop" );
	updater->Update( 1000 );
	updater->Update( 1100 );
	EXPECT_TRUE( sprite->IsPlaying() );
	// Frames 0 and 1 were applied at 1000 and 1100. This visit applies frame 2, and with no loop
	// the current frame stays at 2 and the sprite leaves the updater.
	updater->Update( 1200 );
	EXPECT_EQ( 2, sprite->GetCurrentFrame() );
	EXPECT_EQ( 2, ShownCell() );
	EXPECT_FALSE( sprite->IsPlaying() );
	EXPECT_FALSE( updater->HasSprite( sprite ) );

	// The sprite is no longer in the updater, so even a much later time changes nothing.
	updater->Update( 5000 );
	EXPECT_EQ( 2, sprite->GetCurrentFrame() );

	// The same name restarts here because the animation had stopped. The clock goes back to 0, so
	// the visit at 6000 counts as the first one and shows frame 0 at once.
	sprite->PlayAnimation( "pop" );
	EXPECT_EQ( 0, sprite->GetCurrentFrame() );
	EXPECT_EQ( 0u, sprite->GetClock() );
	EXPECT_TRUE( sprite->IsPlaying() );
	EXPECT_TRUE( updater->HasSprite( sprite ) );
	updater->Update( 6000 );
	EXPECT_EQ( 0, ShownCell() );
	EXPECT_EQ( 1, sprite->GetCurrentFrame() );
}

TEST_F(AnimatedSpriteTest, PlayingTheAnimationThatPlaysKeepsItsPlace)
{
	sprite->AddAnimation( MakeStrip( "idle", 3, 100 ) );
	sprite->AddAnimation( MakeStrip( "mouse_over", 2, 40 ) );
	sprite->PlayAnimation( "idle" );
	updater->Update( 1000 );
	updater->Update( 1100 );
	ASSERT_EQ( 2, sprite->GetCurrentFrame() );

	// Asking for the animation that is already running must not rewind it, so frame 2 and clock
	// 1100 stay. Code may thus repeat the request without freezing the picture on its first frame.
	sprite->PlayAnimation( "idle" );
	EXPECT_EQ( 2, sprite->GetCurrentFrame() );
	EXPECT_EQ( 1100u, sprite->GetClock() );

	// A different name does start over: frame and clock return to 0, and the frame count is that
	// of the new animation.
	sprite->PlayAnimation( "mouse_over" );
	EXPECT_EQ( "mouse_over", sprite->GetCurrentAnimationName() );
	EXPECT_EQ( 0, sprite->GetCurrentFrame() );
	EXPECT_EQ( 0u, sprite->GetClock() );
	EXPECT_EQ( 2, sprite->GetFrameCount() );
}

TEST_F(AnimatedSpriteTest, AnUnknownNameKeepsTheAnimationButRewindsAndPlays)
{
	sprite->AddAnimation( MakeStrip( "idle", 3, 100 ) );
	sprite->PlayAnimation( "idle" );
	updater->Update( 1000 );
	sprite->Stop();
	ASSERT_FALSE( updater->HasSprite( sprite ) );

	// The name matches nothing, so "idle" stays current, but the call still rewinds it and puts
	// the stopped sprite back into the updater.
	sprite->PlayAnimation( "no_such_look" );
	EXPECT_EQ( "idle", sprite->GetCurrentAnimationName() );
	EXPECT_EQ( 0, sprite->GetCurrentFrame() );
	EXPECT_EQ( 0u, sprite->GetClock() );
	EXPECT_TRUE( sprite->IsPlaying() );
	EXPECT_TRUE( updater->HasSprite( sprite ) );

	// Without any animation the sprite is visited every MinimumUpdateTime
	// milliseconds and nothing changes.
	CAnimatedSprite* bare = new CAnimatedSprite;
	bare->PlayAnimation( "anything" );
	EXPECT_EQ( "", bare->GetCurrentAnimationName() );
	EXPECT_EQ( 0, bare->GetFrameCount() );
	updater->Update( 2000 );
	// The default minimum update time is 250 ms, so a visit at 2000 sets the next one to 2250.
	EXPECT_EQ( 2250u, bare->GetNextUpdateTime() );
	updater->Update( 2250 );
	EXPECT_EQ( 2500u, bare->GetNextUpdateTime() );
	delete bare;
	EXPECT_FALSE( updater->HasSprite( bare ) );
}

TEST_F(AnimatedSpriteTest, StopAndRewindLeavesTheUpdaterAtTheStart)
{
	sprite->AddAnimation( MakeStrip( "idle", 3, 100 ) );
	sprite->PlayAnimation( "idle" );
	updater->Update( 1000 );
	// The visit at 1000 had moved the sprite to frame 1 and its clock to 1000, so the zeros below
	// come from the rewind.
	sprite->StopAndRewind();
	EXPECT_FALSE( sprite->IsPlaying() );
	EXPECT_FALSE( updater->HasSprite( sprite ) );
	EXPECT_EQ( 0, sprite->GetCurrentFrame() );
	EXPECT_EQ( 0u, sprite->GetClock() );
}

TEST_F(AnimatedSpriteTest, AnAnimationWithoutFramesOrAFrameBeyondThemIsSafe)
{
	// With no frames there is nothing to index, so the visit has to get by without reading a
	// frame.
	sprite->AddAnimation( new CAnimation( "empty" ) );
	sprite->AddAnimation( MakeStrip( "three", 3, 100 ) );
	sprite->PlayAnimation( "empty" );
	updater->Update( 1000 );
	EXPECT_EQ( 0, sprite->GetCurrentFrame() );
	// Treated like no animation: visited every MinimumUpdateTime.
	EXPECT_EQ( 1250u, sprite->GetNextUpdateTime() );
	updater->Update( 1250 );
	EXPECT_EQ( 1500u, sprite->GetNextUpdateTime() );

	sprite->PlayAnimation( "three" );
	updater->Update( 2000 );
	ASSERT_EQ( 1, sprite->GetCurrentFrame() );
	// Valid frames are 0 to 2. The list tries the first number past the end, one far beyond it and
	// one below zero.
	const int beyond[] = { 3, 99, -1 };
	unsigned int now = 2000;
	for( int frame : beyond )
	{
		sprite->SetCurrentFrame( frame );
		// Adds a full frame length on each pass, giving 2100, 2200 and 2300, so that a frame is
		// due at each visit.
		now += 100;
		updater->Update( now );
		// Starts over at the first frame, which is shown and done.
		EXPECT_EQ( 0, ShownCell() ) << frame;
		EXPECT_EQ( 1, sprite->GetCurrentFrame() ) << frame;
	}
}

TEST_F(AnimatedSpriteTest, ASoundFrameWithoutTimingPassesInTheSameVisit)
{
	CAnimation* animation = new CAnimation( "bang" );
	animation->AddFrame( new CFrameRect( 100, CRect< int >( 16, 0, 16, 16 ) ) );
	animation->AddFrame( new CFrameSound );
	animation->AddFrame( new CFrameRect( 100, CRect< int >( 48, 0, 16, 16 ) ) );
	sprite->AddAnimation( animation );
	sprite->PlayAnimation( "bang" );
	updater->Update( 1000 );
	EXPECT_EQ( 1, sprite->GetCurrentFrame() );
	// The sound frame lasts 0 ms: due at once, done at once.
	EXPECT_EQ( 1000u, sprite->GetNextUpdateTime() );
	// A frame's length is the wait before it is applied. The sound frame is done at 1016 without
	// changing the picture, and the last frame then waits its own 100 ms from there, until 1116.
	updater->Update( 1016 );
	EXPECT_EQ( 2, sprite->GetCurrentFrame() );
	EXPECT_EQ( 1, ShownCell() );
	updater->Update( 1116 );
	EXPECT_EQ( 3, ShownCell() );
}

TEST_F(AnimatedSpriteTest, TheTimeFactorScalesEachStepButTheClockKeepsPace)
{
	// The divisor is kept as its inverse, so 2 becomes a factor of 0.5.
	sprite->SetTimeDivisor( 2.0f );
	EXPECT_FLOAT_EQ( 0.5f, sprite->GetTimeMultiply() );
	// A clock at 0 takes over the given time as it is. Scaling this first step would have given
	// 500.
	sprite->AdvanceClock( 1000 );
	EXPECT_EQ( 1000u, sprite->GetClock() );
	sprite->AdvanceClock( 1016 );
	EXPECT_EQ( 1008u, sprite->GetClock() );
	// The factor applies to the gap between the new time and the sprite's own clock, not to the
	// time since the last call: 1032 - 1008 = 24, half of that is 12, and 1008 + 12 = 1020.
	sprite->AdvanceClock( 1032 );
	EXPECT_EQ( 1020u, sprite->GetClock() );
	unsigned int now = 1032;
	for( int i = 0; i < 40; ++i )
	{
		now += 16;
		sprite->AdvanceClock( now );
	}
	// The lag does not grow without end. It goes 8, 12, 14, 15 and settles at 16, where half of
	// the 32 ms gap is just the 16 ms of one step.
	EXPECT_EQ( now - 16, sprite->GetClock() );

	// Factors no clock can follow leave it standing.
	const float odd[] = { std::numeric_limits< float >::infinity(), std::numeric_limits< float >::quiet_NaN() };
	for( float factor : odd )
	{
		CAnimatedSprite other;
		// The setter takes the inverse, so infinity is passed as a divisor of 0 and NaN as NaN.
		// The first advance still sets the clock to 100, and the second must leave it there.
		other.SetTimeDivisor( 1.0f / factor );
		other.AdvanceClock( 100 );
		other.AdvanceClock( 200 );
		EXPECT_EQ( 100u, other.GetClock() ) << factor;
	}
}

TEST_F(AnimatedSpriteTest, DeletingASpriteTakesItOutOfTheUpdater)
{
	CAnimatedSprite* other = new CAnimatedSprite( factory->NewBuffer( 64, 16 ) );
	other->AddAnimation( MakeStrip( "a", 2, 10 ) );
	other->PlayAnimation( "a" );
	ASSERT_TRUE( updater->HasSprite( other ) );
	delete other;
	EXPECT_FALSE( updater->HasSprite( other ) );
	// If the entry had stayed behind, this update would visit the deleted sprite.
	updater->Update( 100 );
}

TEST_F(AnimatedSpriteTest, ReadsFramesByTheirTypeText)
{
	// The element name MiniumUpdateTime is spelled this way on purpose of the format: the check
	// for 40 below depends on it. The frames cover a sound, a rectangle, a picture and one without
	// a type.
	CXmlNode* root = LoadXmlTreeFromText(
		"<Sprite type=\"sprite_animated\">"
		"<MiniumUpdateTime>40</MiniumUpdateTime><TimeMultiply>2</TimeMultiply>"
		"<Animation name=\"mixed\" loop=\"0\">"
		"<Frame type=\"frame_sound\" sound_file=\"a.wav\"/>"
		"<Frame type=\"frame_rect\"><Rect x=\"16\" y=\"0\" w=\"16\" h=\"16\"/><FrameLength>80</FrameLength></Frame>"
		"<Frame type=\"frame_picture\"><FrameLength>30</FrameLength></Frame>"
		"<Frame><FrameLength>30</FrameLength></Frame>"
		"</Animation>"
		"<Animation name=\"second\"/>"
		"</Sprite>" );
	ASSERT_NE( nullptr, root );
	CAnimatedSprite read;
	XmlNodeToObject( root, read );
	ReleaseXmlNode( root );

	EXPECT_EQ( 40u, read.GetMinimumUpdateTime() );
	EXPECT_FLOAT_EQ( 2.0f, read.GetTimeMultiply() );
	ASSERT_EQ( 2, read.GetAnimationCount() );
	CAnimation* mixed = read.GetAnimation( 0 );
	EXPECT_EQ( "mixed", mixed->GetName() );
	EXPECT_FALSE( mixed->GetLoop() );
	// The "Frame" without a type is left out.
	ASSERT_EQ( 3, mixed->GetFrameCount() );
	EXPECT_EQ( IFrame::frame_sound, mixed->GetFrame( 0 )->GetType() );
	EXPECT_EQ( IFrame::frame_rect, mixed->GetFrame( 1 )->GetType() );
	// The text "frame_picture" gives a frame of type frame_rect, so two texts lead to the same
	// type.
	EXPECT_EQ( IFrame::frame_rect, mixed->GetFrame( 2 )->GetType() );
	EXPECT_EQ( 80u, mixed->GetFrame( 1 )->GetLength() );
	// Without a loop attribute an animation loops; "0" turned it off for the first one.
	EXPECT_TRUE( read.GetAnimation( 1 )->GetLoop() );
	// Nothing names a current animation, so none is current.
	EXPECT_EQ( "", read.GetCurrentAnimationName() );
	EXPECT_FALSE( updater->HasSprite( &read ) );
}

TEST_F(AnimatedSpriteTest, ASpriteFileWithACurrentAnimationStartsItFromTheFirstFrame)
{
	factory->AddImage( "sheet.png", 64, 16 );
	// The file asks for frame 2 and no playing, but it also names a current animation. That name
	// wins: the sprite starts at frame 0 and plays.
	const std::string file = WriteScratchFile( "animated_button.xml",
		"<Sprite type=\"sprite_animated\"><ImageFilename>sheet.png</ImageFilename>"
		"<ImageRect x=\"5\" y=\"6\" w=\"16\" h=\"16\"/>"
		"<CurrentAnimation>mouse_out</CurrentAnimation><CurrentFrame>2</CurrentFrame><Play>0</Play>"
		"<Animation name=\"mouse_over\"><Frame type=\"frame_rect\"><Rect x=\"16\" y=\"0\" w=\"16\" h=\"16\"/><FrameLength>100</FrameLength></Frame></Animation>"
		"<Animation name=\"mouse_out\"><Frame type=\"frame_rect\"><Rect x=\"0\" y=\"0\" w=\"16\" h=\"16\"/><FrameLength>100</FrameLength></Frame></Animation>"
		"</Sprite>" );
	CSprite* loaded = CSpriteFactory::GetSingleton()->LoadSprite( file );
	ASSERT_EQ( SPRITE_TYPE_ANIMATED, loaded->GetType() );
	// The cast relies on the type check just above, which ends the test if another kind of sprite
	// was loaded.
	CAnimatedSprite* animated = static_cast< CAnimatedSprite* >( loaded );
	EXPECT_EQ( "mouse_out", animated->GetCurrentAnimationName() );
	EXPECT_EQ( 0, animated->GetCurrentFrame() );
	EXPECT_TRUE( animated->IsPlaying() );
	EXPECT_TRUE( updater->HasSprite( animated ) );
	// The x of 5 in the ImageRect element arrives as the sprite's position.
	EXPECT_EQ( 5, animated->GetX() );

	animated->PlayAnimation( "mouse_over" );
	updater->Update( 3000 );
	EXPECT_TRUE( animated->GetImageRect() == CRect< int >( 16, 0, 16, 16 ) );
	delete loaded;
}

TEST_F(AnimatedSpriteTest, WritesWhatItReadsBack)
{
	CAnimation* looks = MakeStrip( "mouse_over", 2, 60, false );
	// The sound frame wraps a rectangle frame of 30 ms, which gives it a length while in memory.
	// That inner frame is not written, so the copy read back has a length of 0.
	CFrameSound* click = new CFrameSound( new CFrameRect( 30, CRect< int >( 48, 0, 16, 16 ) ) );
	click->SetSoundFile( "click.wav" );
	looks->AddFrame( click );
	sprite->AddAnimation( looks );
	sprite->AddAnimation( MakeStrip( "mouse_out", 1, 100 ) );
	sprite->SetMinimumUpdateTime( 33 );
	sprite->SetTimeDivisor( 4.0f );
	sprite->PlayAnimation( "mouse_out" );

	CXmlNode* node = ObjectToXmlNode( *sprite, "Sprite" );
	ASSERT_NE( nullptr, node );
	EXPECT_EQ( "sprite_animated", AnyToString( node->GetAttribute( "type" ) ) );
	CAnimatedSprite copy;
	XmlNodeToObject( node, copy );
	ReleaseXmlNode( node );

	ASSERT_EQ( 2, copy.GetAnimationCount() );
	EXPECT_EQ( "mouse_over", copy.GetAnimation( 0 )->GetName() );
	EXPECT_FALSE( copy.GetAnimation( 0 )->GetLoop() );
	EXPECT_EQ( 3, copy.GetAnimation( 0 )->GetFrameCount() );
	EXPECT_EQ( IFrame::frame_sound, copy.GetAnimation( 0 )->GetFrame( 2 )->GetType() );
	// The sound frame's timing is not stored.
	EXPECT_EQ( 0u, copy.GetAnimation( 0 )->GetFrame( 2 )->GetLength() );
	EXPECT_EQ( 60u, copy.GetAnimation( 0 )->GetFrame( 1 )->GetLength() );
	EXPECT_EQ( "mouse_out", copy.GetCurrentAnimationName() );
	EXPECT_EQ( 33u, copy.GetMinimumUpdateTime() );
	// The divisor of 4 comes back as a factor of 0.25.
	EXPECT_FLOAT_EQ( 0.25f, copy.GetTimeMultiply() );
	// The written node names "mouse_out" as current, and reading that name starts the copy
	// playing.
	EXPECT_TRUE( copy.IsPlaying() );
	copy.Stop();
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
