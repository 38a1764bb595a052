/*
 * Tests the jobs that paint a drawing onto a sprite little by little. StartSlowDrawer queues a
 * job, the fake clock and RunJobs move it on in 25 ms steps, and it ends by itself, through a
 * finish call or when its drawing is deleted. Results are read as painted pixels of the canvas,
 * whose coordinates are the drawing's minus the canvas position at the start. The list of jobs and
 * the active switch are shared by the whole program, so each test has to leave them as it found
 * them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/slowdrawer.h"
#include "quillo_full/brushfile.h"
#include "tests/quillo_full/drawingtestfixture.h"
#include "tests/vorn/tasks/taskrecorder.h"

namespace quillo {
namespace {

using vorn::CSmartPtr;
using vorn::CSprite;

// The start delay is at most 650 ms; a step is due every 25 ms.
const unsigned int PAST_ANY_DELAY = 700;

class SlowDrawerTest : public test::CDrawingTest
{
protected:
	void SetUp() override
	{
		test::CDrawingTest::SetUp();
		time.reset( new vorn::test::CFakeTime( 1000 ) );
	}

	void TearDown() override
	{
		// Finished jobs stay listed until the jobs run once more, so RunJobs follows before the
		// canvas, the clock and the base fixture go. The switch is set back because one test turns
		// the jobs off.
		FinishAllSlowDrawers();
		RunJobs();
		SetSlowDrawersActive( true );
		canvas = nullptr;
		time.reset();
		test::CDrawingTest::TearDown();
	}

	// A canvas at (x, y) and a drawing of a horizontal line in its brush.
	CQuilloDrawingData* LineDrawing( float from, float to, float y )
	{
		// The centre is (25, 15) whatever the points are; the transform check below counts on it.
		// The caller owns the drawing.
		CQuilloDrawingData* drawing = new CQuilloDrawingData( { Vec2f( from, y ), Vec2f( to, y ) }, Color( 200, 30, 40, 255 ), Vec2i( 25, 15 ) );
		drawing->SetBrushFile( DotBrushFile() );
		drawing->LoadBrushIfEmpty();
		drawing->GetBrush().SetColor( drawing->GetColor() );
		return drawing;
	}

	void MakeCanvas( int x, int y, int w, int h )
	{
		// NewCanvas takes the size before the position, the reverse of this method's order.
		canvas = NewCanvas( w, h, x, y );
	}

	void RunJobs()
	{
		vorn::RunFakeThreads( 0 );
	}

	// Steps the jobs every 25 ms for the given time.
	void RunFor( unsigned int ms )
	{
		// Time is rounded up to whole steps: 800 ms gives 32 runs of the jobs, 810 ms would give
		// 33.
		for( unsigned int t = 0; t < ms; t += 25 )
		{
			time->Advance( 25 );
			RunJobs();
		}
	}

	std::unique_ptr< vorn::test::CFakeTime > time;
	CSmartPtr< CSprite > canvas;
};

// Three starts that must queue nothing: a null sprite, a drawing without points and a null
// drawing.
TEST_F(SlowDrawerTest, NothingStartsWithoutASpriteOrPoints)
{
	std::unique_ptr< CQuilloDrawingData > drawing( LineDrawing( 10, 60, 10 ) );
	StartSlowDrawer( drawing.get(), 1000, CSmartPtr< CSprite >() );
	CQuilloDrawingData empty;
	MakeCanvas( 0, 0, 80, 20 );
	StartSlowDrawer( &empty, 1000, canvas );
	StartSlowDrawer( nullptr, 1000, canvas );
	EXPECT_FALSE( IsAnySlowDrawerRunning() );
}

TEST_F(SlowDrawerTest, DrawsALittleEveryStepUntilTheWholeLineIsThere)
{
	std::unique_ptr< CQuilloDrawingData > drawing( LineDrawing( 110, 290, 210 ) );
	// With the canvas at (100, 200), the line from (110, 210) to (290, 210) lands on canvas pixels
	// 10 to 190 in row 10.
	MakeCanvas( 100, 200, 200, 20 );
	StartSlowDrawer( drawing.get(), 3000, canvas );
	ASSERT_TRUE( IsAnySlowDrawerRunning() );
	// The sprite turns about the drawing's centre.
	ASSERT_NE( nullptr, canvas->GetTransform() );
	// The centre is given in canvas coordinates: 25 in the drawing less the canvas's x of 100 is
	// -75.
	EXPECT_EQ( 25 - 100, static_cast< int >( canvas->GetTransform()->centreX ) );

	RunJobs();
	EXPECT_EQ( 0, PaintedPixels( canvas.Get() ) ) << "nothing before the start delay";

	std::vector< int > painted;
	// The bound of 200 steps is 5000 ms, well over the longest delay plus the drawing time, 650 +
	// 3000 ms. A job that never ends fails the check below instead of looping on.
	for( int step = 0; step < 200 && IsAnySlowDrawerRunning(); ++step )
	{
		time->Advance( 25 );
		RunJobs();
		painted.push_back( PaintedPixels( canvas.Get() ) );
	}
	EXPECT_FALSE( IsAnySlowDrawerRunning() ) << "the job ends by itself";
	// 180 pixels over three seconds at 30 steps a second: 2 to 2.5 pixels a
	// step, so the line grows over many steps.
	int growing = 0;
	for( std::size_t i = 1; i < painted.size(); ++i )
		if( painted[ i ] > painted[ i - 1 ] )
			++growing;
	// At 2 to 2.5 pixels a step, 180 pixels take 72 to 90 growing steps, so 40 leaves room for
	// rounding while still ruling out a line painted in a few jumps.
	EXPECT_GT( growing, 40 );
	EXPECT_TRUE( IsPainted( canvas.Get(), 10, 10 ) );
	EXPECT_TRUE( IsPainted( canvas.Get(), 100, 10 ) );
	EXPECT_TRUE( IsPainted( canvas.Get(), 189, 10 ) );
	EXPECT_FALSE( IsPainted( canvas.Get(), 100, 2 ) );
	// The one holder left is the fixture's own canvas pointer.
	EXPECT_EQ( 1, vorn::CSmartPtrManager< CSprite >::GetSingleton()->GetHolderCount( canvas.Get() ) ) << "the job let go of the sprite";
}

TEST_F(SlowDrawerTest, ASpriteThatMovesStillGetsTheRestInItsOwnPlace)
{
	std::unique_ptr< CQuilloDrawingData > drawing( LineDrawing( 10, 190, 10 ) );
	MakeCanvas( 0, 0, 200, 20 );
	StartSlowDrawer( drawing.get(), 3000, canvas );
	RunFor( PAST_ANY_DELAY + 200 );
	// The move comes 900 ms in, with part of the line still to draw. The rest must keep the offset
	// of the start: taken from the new position, point (180, 10) would fall at (-120, -390),
	// outside the canvas.
	canvas->MoveTo( 300, 400 );
	RunFor( 4000 );
	EXPECT_FALSE( IsAnySlowDrawerRunning() );
	EXPECT_TRUE( IsPainted( canvas.Get(), 180, 10 ) );
	EXPECT_FALSE( IsPainted( canvas.Get(), 180, 3 ) );
}

TEST_F(SlowDrawerTest, FinishingAHalfDrawnJobDrawsEverySegmentLeft)
{
	std::unique_ptr< CQuilloDrawingData > drawing( new CQuilloDrawingData(
		{ Vec2f( 10, 10 ), Vec2f( 100, 10 ), Vec2f( 100, 60 ), Vec2f( 10, 60 ) }, Color( 0, 0, 255, 255 ), Vec2i( 0, 0 ) ) );
	drawing->SetBrushFile( DotBrushFile() );
	drawing->LoadBrushIfEmpty();
	MakeCanvas( 0, 0, 120, 80 );
	// The three segments are 90, 50 and 90 pixels long. Spread over 20 seconds, they leave the
	// third untouched after the 800 ms run below.
	StartSlowDrawer( drawing.get(), 20000, canvas );
	RunFor( PAST_ANY_DELAY + 100 );
	EXPECT_FALSE( IsPainted( canvas.Get(), 20, 60 ) ) << "the last segment is not drawn yet";

	CQuilloDrawingData other;
	FinishSlowDrawersOf( &other );
	EXPECT_FALSE( IsPainted( canvas.Get(), 20, 60 ) ) << "another drawing's jobs are left alone";

	FinishSlowDrawersOf( drawing.get() );
	// (100, 35) is halfway down the second segment, and the next two points lie near both ends of
	// the third, which runs from x = 100 back to 10.
	EXPECT_TRUE( IsPainted( canvas.Get(), 100, 35 ) );
	EXPECT_TRUE( IsPainted( canvas.Get(), 20, 60 ) );
	EXPECT_TRUE( IsPainted( canvas.Get(), 11, 60 ) ) << "the last segment reaches its end";
	const int finished = PaintedPixels( canvas.Get() );
	FinishSlowDrawersOf( drawing.get() );
	EXPECT_EQ( finished, PaintedPixels( canvas.Get() ) ) << "a second finish draws nothing more";
	EXPECT_TRUE( IsAnySlowDrawerRunning() ) << "a finished job stays listed until the kernel deletes it";
	RunJobs();
	EXPECT_FALSE( IsAnySlowDrawerRunning() );
}

TEST_F(SlowDrawerTest, ADrawingDeletedWhileItIsDrawnIsFinishedAndForgotten)
{
	// Held by a plain pointer because the test itself deletes the drawing while its job is
	// running.
	CQuilloDrawingData* drawing = LineDrawing( 10, 190, 10 );
	MakeCanvas( 0, 0, 200, 20 );
	StartSlowDrawer( drawing, 5000, canvas );
	RunFor( PAST_ANY_DELAY + 100 );
	// No step runs between the delete and the check, so the deletion itself has to paint the rest,
	// while the points can still be read.
	delete drawing;
	EXPECT_TRUE( IsPainted( canvas.Get(), 189, 10 ) );
	// The job is dead and never reads the deleted drawing again.
	RunFor( 200 );
	EXPECT_FALSE( IsAnySlowDrawerRunning() );
}

TEST_F(SlowDrawerTest, InactiveJobsWaitAndShortPicturesKeepAMinimumSpeed)
{
	std::unique_ptr< CQuilloDrawingData > drawing( LineDrawing( 10, 12, 10 ) );
	MakeCanvas( 0, 0, 200, 20 );
	SetSlowDrawersActive( false );
	StartSlowDrawer( drawing.get(), 1000, canvas );
	// 2000 ms is longer than the start delay and the 1000 ms of drawing together, so only the
	// switch can be holding the job back.
	RunFor( 2000 );
	EXPECT_EQ( 0, PaintedPixels( canvas.Get() ) );
	EXPECT_TRUE( IsAnySlowDrawerRunning() );
	SetSlowDrawersActive( true );
	// The job must be over within 800 ms, start delay included, although 1000 ms were asked for: a
	// line of 2 pixels is not stretched over the full time.
	RunFor( PAST_ANY_DELAY + 100 );
	EXPECT_FALSE( IsAnySlowDrawerRunning() );
	EXPECT_GT( PaintedPixels( canvas.Get() ), 0 );
}

TEST_F(SlowDrawerTest, AStrokeWithoutLengthStillEnds)
{
	// Three points in one place: no length to spread over a long time.
	std::unique_ptr< CQuilloDrawingData > drawing( new CQuilloDrawingData(
		{ Vec2f( 10, 10 ), Vec2f( 10, 10 ), Vec2f( 10, 10 ) }, Color( 0, 0, 0, 255 ), Vec2i( 0, 0 ) ) );
	drawing->SetBrushFile( DotBrushFile() );
	MakeCanvas( 0, 0, 20, 20 );
	StartSlowDrawer( drawing.get(), 5000, canvas );
	// The job has to end within 800 ms, not after the 5000 ms asked for.
	RunFor( PAST_ANY_DELAY + 100 );
	EXPECT_FALSE( IsAnySlowDrawerRunning() );
}

TEST_F(SlowDrawerTest, DensePointsAreSingleStamps)
{
	std::unique_ptr< CQuilloDrawingData > drawing( LineDrawing( 0, 100, 10 ) );
	// Dense points are drawn in place of the line's own two points. Were the line from 0 to 100
	// drawn, pixel 25 would be painted as well.
	drawing->GetDensePoints() = { Vec2f( 10, 10 ), Vec2f( 40, 10 ), Vec2f( 70, 10 ) };
	MakeCanvas( 0, 0, 100, 20 );
	StartSlowDrawer( drawing.get(), 1000, canvas );
	RunFor( PAST_ANY_DELAY + 300 );
	EXPECT_FALSE( IsAnySlowDrawerRunning() );
	// Each point is one 3 x 3 stamp, the first one's too, and nothing lies
	// between them.
	EXPECT_EQ( 27, PaintedPixels( canvas.Get() ) );
	EXPECT_TRUE( IsPainted( canvas.Get(), 10, 10 ) );
	EXPECT_TRUE( IsPainted( canvas.Get(), 40, 10 ) );
	EXPECT_TRUE( IsPainted( canvas.Get(), 70, 10 ) );
	EXPECT_FALSE( IsPainted( canvas.Get(), 25, 10 ) );
}

TEST_F(SlowDrawerTest, FinishingAnErasedDrawingKeepsItsGaps)
{
	std::unique_ptr< CQuilloDrawingData > drawing( LineDrawing( 0, 100, 10 ) );
	// An eraser collapsed the stamps from 30 to 60 onto 20.
	drawing->GetDensePoints() = { Vec2f( 10, 10 ), Vec2f( 20, 10 ), Vec2f( 20, 10 ), Vec2f( 20, 10 ), Vec2f( 20, 10 ), Vec2f( 70, 10 ), Vec2f( 80, 10 ) };
	MakeCanvas( 0, 0, 100, 20 );
	StartSlowDrawer( drawing.get(), 60000, canvas );
	// Finished before any step has run, so the finish call alone paints the drawing. It must stamp
	// the dense points one by one: joining 20 to 70 would paint pixel 45.
	FinishSlowDrawersOf( drawing.get() );
	EXPECT_TRUE( IsPainted( canvas.Get(), 20, 10 ) );
	EXPECT_TRUE( IsPainted( canvas.Get(), 70, 10 ) );
	EXPECT_TRUE( IsPainted( canvas.Get(), 80, 10 ) );
	EXPECT_FALSE( IsPainted( canvas.Get(), 45, 10 ) ) << "the erased stretch stays erased";
}

} // end of anonymous namespace
} // end of namespace quillo
