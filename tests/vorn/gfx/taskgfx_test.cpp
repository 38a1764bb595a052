/*
 * Checks the clock of the basic graphics task and the two exhibits of the graphics test task, a
 * colour pattern and a turning sprite. Time is faked for the clock, and exact floats pin how the
 * rotation angle adds up. Init has to come before Update, and OnKill takes down what Init set up.
 */
#include "vorn/gfx/taskgfx.h"
#include "vorn/gfx/testtaskgfx.h"

#include <gtest/gtest.h>

#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/eventbridge.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/gfx/sprite.h"

namespace vorn {
namespace {

TEST(GraphicsBaseTask, ClockStartsAtInitAndStandsStillWithoutFocus)
{
	test::CFakeTime time( 5000 );
	CGlobalAppTimer::GetSingleton()->Reset();
	CTaskGfx task;
	time.Advance( 300 );
	EXPECT_TRUE( task.GetClock().IsPaused() );

	ASSERT_TRUE( task.Init() );
	// The 300 that passed before Init do not count.
	EXPECT_EQ( 0u, task.GetClock().GetTime() );
	task.Update();
	time.Advance( 40 );
	EXPECT_EQ( 40u, task.GetClock().GetTime() );

	CEventBridge::GetSingleton()->OnFocusChange( false );
	time.Advance( 1000 );
	EXPECT_EQ( 40u, task.GetClock().GetTime() );
	CEventBridge::GetSingleton()->OnFocusChange( true );
	time.Advance( 10 );
	// The 1000 without focus are dropped, so 40 + 10 = 50.
	EXPECT_EQ( 50u, task.GetClock().GetTime() );

	task.OnKill();
	EXPECT_TRUE( task.GetClock().IsPaused() );
	EXPECT_FALSE( CScreenLayer::HasSingleton() );
}

TEST(GraphicsTestTask, PatternColours)
{
	struct Case { int x, y; int r, g, b; };
	// The rows fit red = (x % 256) / 3, green = 2 * (y % 128) and blue = x % 128 + y % 128. For
	// (1000, 200) that is 232 / 3 = 77, 2 * 72 = 144 and 104 + 72 = 176.
	const Case cases[] = {
		{ 0, 0, 0, 0, 0 },
		{ 3, 1, 1, 2, 4 },
		{ 130, 130, 43, 4, 4 },
		{ 768, 128, 0, 0, 0 },
		{ 1000, 200, 77, 144, 176 },
		{ 1023, 767, 85, 254, 254 },
	};
	for( const Case& c : cases )
	{
		const CColor< unsigned char > color = CTestTaskGfx::PatternColor( c.x, c.y );
		EXPECT_EQ( ( std::vector< int >{ c.r, c.g, c.b, 255 } ), ( std::vector< int >{ color.r, color.g, color.b, color.a } ) )
			<< c.x << "," << c.y;
	}
}

// GoogleTest does not let TEST and TEST_F share a suite name, hence a second one.
class GraphicsTestTaskTest : public test::CGfxTest
{
};

TEST_F(GraphicsTestTaskTest, RotationOvershootsSevenThenWraps)
{
	CTestTaskGfx::CRotationTest rotation;
	rotation.sprite = new CSprite( Gfx::NewBuffer( 20, 100 ) );
	for( int i = 0; i < 139; ++i )
		rotation.Update();
	EXPECT_EQ( 6.9500084f, rotation.angle );
	rotation.Update();
	// The sprite gets the angle past 7 first; only then does the stored angle drop by about two
	// pi.
	EXPECT_EQ( 7.0000086f, rotation.sprite->GetRotation() );
	EXPECT_EQ( 0.7168236f, rotation.angle );
	delete rotation.sprite;
}

TEST_F(GraphicsTestTaskTest, PatternFillsTheScreenBehindTheTurningSprite)
{
	CTestTaskGfx task;
	ASSERT_TRUE( task.Init( nullptr ) );
	ASSERT_NE( nullptr, task.GetRotationTest() );
	CSprite* pattern = task.GetPatternSprite();
	ASSERT_NE( nullptr, pattern );
	EXPECT_EQ( 1024, pattern->GetImageOf( pattern )->GetWidth() );
	EXPECT_EQ( 768, pattern->GetImageOf( pattern )->GetHeight() );
	const CPixelData pixels = pattern->GetImageOf( pattern )->GetPixelData();
	const CColor< unsigned char > c = pixels.At( 3, 1 );
	EXPECT_EQ( ( std::vector< int >{ 1, 2, 4, 255 } ), ( std::vector< int >{ c.r, c.g, c.b, c.a } ) );
	EXPECT_GT( pattern->GetZ(), task.GetRotationTest()->sprite->GetZ() );

	task.Update();
	EXPECT_FLOAT_EQ( 0.05f, task.GetRotationTest()->angle );
	task.OnKill();
	EXPECT_EQ( nullptr, task.GetRotationTest() );
	EXPECT_EQ( nullptr, task.GetPatternSprite() );
}

TEST_F(GraphicsTestTaskTest, WithoutScreenOnlyTheRotationStarts)
{
	// Without a screen Init still succeeds, but leaves the pattern out.
	Gfx::SetScreen( CPixelNull::GetSingleton() );
	CTestTaskGfx task;
	ASSERT_TRUE( task.Init( nullptr ) );
	EXPECT_NE( nullptr, task.GetRotationTest() );
	EXPECT_EQ( nullptr, task.GetPatternSprite() );
	task.OnKill();
}

} // namespace
} // namespace vorn
