/*
 * Runs the screen fader's jobs on a fake clock and checks what the display, the cursor and the job
 * show at each moment. Tests start a fade and call RunUntil, which moves the clock in steps of 8
 * ms, lets the fake threads run and stores a snapshot per step; FirstTime then searches the
 * snapshots for when something first happened. Elapsed time is counted from the start of the test,
 * not from the latest fade, so the end given to RunUntil grows when a test starts a second fade.
 * Expected times are therefore multiples of 8, the first step at or after the moment concerned.
 */
#include <gtest/gtest.h>

#include <memory>

#include "quillo_full/blackfader.h"
#include "quillo_full/deathtoasprite.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/taskrecorder.h"

namespace quillo {
namespace {

using vorn::CSmartPtr;
using vorn::CSprite;

// Stands in for the real cursor and counts the calls, so that a test can tell one Show from one
// repeated at every step.
class CFakeCursor : public IFaderCursor
{
public:
	bool IsHidden() const override { return hidden; }
	void Hide() override { hidden = true; ++hides; }
	void Show() override { hidden = false; ++shows; }

	bool hidden = false;
	int hides = 0;
	int shows = 0;
};

// What a step of the fader showed.
struct SShown
{
	unsigned int time;
	bool sprite;
	// Stays at -1, like the frame, while there is no sprite. A search for a low alpha must also
	// ask for the sprite, or -1 would pass as nearly clear.
	int alpha;
	int frame;
	bool cursorHidden;
	bool job;
};

class FaderTest : public vorn::test::CGfxTest
{
protected:
	// The base class goes first because it provides the factory that the images are added to.
	// Frames 00 and 01 are both registered, as a fade changes from one to the other.
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		time.reset( new vorn::test::CFakeTime( 5000 ) );
		factory->AddImage( "data/gfx/title_fader_00.png", 64, 48, vorn::CColor< unsigned char >( 0, 0, 0, 255 ) );
		factory->AddImage( "data/gfx/title_fader_01.png", 64, 48, vorn::CColor< unsigned char >( 10, 10, 20, 255 ) );
		SetFaderCursor( &cursor );
	}

	// The order matters: the jobs run out while the clock and the cursor are still there for them,
	// and only then is the cursor unregistered and the clock destroyed. The loop is bounded at
	// 2000 passes of 10 ms, 20 s of fake time, so a job that never ends can't hang the test.
	void TearDown() override
	{
		// Lets every job run out, so that none outlives the test.
		for( int i = 0; i < 2000 && vorn::CFakeThread::HasList(); ++i )
		{
			time->Advance( 10 );
			vorn::RunFakeThreads( 0 );
		}
		SetFaderCursor( nullptr );
		time.reset();
		vorn::test::CGfxTest::TearDown();
	}

	// Runs the jobs every 8 ms until the time since the start reaches end,
	// noting what the fader showed after each step.
	void RunUntil( unsigned int end )
	{
		// Stops at the first multiple of 8 that is not below end: 1100 runs to 1104, while 1240 is
		// met exactly.
		while( elapsed < end )
		{
			time->Advance( 8 );
			elapsed += 8;
			vorn::RunFakeThreads( 0 );
			shown.push_back( Shown() );
		}
	}

	SShown Shown() const
	{
		SShown s{ elapsed, false, -1, -1, cursor.hidden, GetBlackFaderJob() != nullptr };
		CBlackFaderUpdator* job = GetBlackFaderJob();
		if( job != nullptr && job->GetFader()->GetSprite() != nullptr )
		{
			s.sprite = true;
			s.alpha = job->GetFader()->GetSprite()->GetAlpha();
			s.frame = job->GetFader()->GetFrame();
		}
		return s;
	}

	// The first step at which the condition holds.
	template< class Condition >
	unsigned int FirstTime( Condition condition ) const
	{
		for( const SShown& s : shown )
			if( condition( s ) )
				return s.time;
		// 0 means it never happened; no snapshot has that time, since the first is taken at 8.
		return 0;
	}

	std::unique_ptr< vorn::test::CFakeTime > time;
	CFakeCursor cursor;
	unsigned int elapsed = 0;
	std::vector< SShown > shown;
};

TEST_F(FaderTest, FadeFromBlackClearsTheDisplayAndBringsTheCursorBack)
{
	cursor.hidden = true;
	FadeFromBlack( 4000 );
	CBlackFaderUpdator* job = GetBlackFaderJob();
	ASSERT_NE( nullptr, job );
	CSprite* picture = job->GetFader()->GetSprite();
	ASSERT_NE( nullptr, picture );
	EXPECT_EQ( 255, picture->GetAlpha() );
	EXPECT_EQ( 0, job->GetFader()->GetFrame() );
	EXPECT_EQ( "data/gfx/title_fader_00.png", picture->GetName() );
	// Stretched one pixel beyond every edge, in front, outside the camera.
	EXPECT_EQ( -1, picture->GetX() );
	EXPECT_EQ( -1, picture->GetY() );
	// From -1 a width of 1026 reaches to 1025, one pixel past a display 1024 wide. Adding 0.5
	// before the cast rounds, so a scale slightly too small doesn't lose a pixel.
	EXPECT_EQ( 1026, static_cast< int >( picture->GetRect().w * picture->GetScaleX() + 0.5f ) );
	EXPECT_EQ( 770, static_cast< int >( picture->GetRect().h * picture->GetScaleY() + 0.5f ) );
	EXPECT_EQ( -55, picture->GetZ() );
	EXPECT_FALSE( picture->GetUseCamera() );

	RunUntil( 4300 );
	// Alpha (1 - t / 4000) x 280 stays at 255 up to about 357 ms.
	EXPECT_EQ( 360u, FirstTime( []( const SShown& s ) { return s.sprite && s.alpha < 255; } ) );
	EXPECT_EQ( 2000u, FirstTime( []( const SShown& s ) { return s.frame == 1; } ) );
	// 1400 ms, 35% of the fade, is itself a step and the cursor is still hidden there; it returns
	// at the next one.
	EXPECT_EQ( 1408u, FirstTime( []( const SShown& s ) { return !s.cursorHidden; } ) );
	EXPECT_EQ( 4000u, FirstTime( []( const SShown& s ) { return !s.sprite; } ) );
	EXPECT_EQ( 1, cursor.shows );
	EXPECT_EQ( 4256u, FirstTime( []( const SShown& s ) { return !s.job; } ) ) << "the job ends 250 ms after the fade";
}

TEST_F(FaderTest, FadeToBlackHidesTheCursorAndKeepsThePictureUntilTheJobEnds)
{
	FadeToBlack( 1000 );
	EXPECT_EQ( 0, GetBlackFaderJob()->GetFader()->GetSprite()->GetAlpha() ) << "a fade to black starts clear";
	// The fade ends at 1000 and its job at 1250, so 1240 is the last step at which the job can
	// still be seen.
	RunUntil( 1240 );
	EXPECT_EQ( 656u, FirstTime( []( const SShown& s ) { return s.cursorHidden; } ) );
	// 280 x 0.912 is 255.4, the first step to reach full black; at 904 it is still 253.
	EXPECT_EQ( 912u, FirstTime( []( const SShown& s ) { return s.alpha == 255; } ) );
	ASSERT_NE( nullptr, GetBlackFaderJob() );
	EXPECT_EQ( CBlackFader::MODE_IDLE, GetBlackFaderJob()->GetFader()->GetMode() );
	ASSERT_NE( nullptr, GetBlackFaderJob()->GetFader()->GetSprite() ) << "the display stays black";
	EXPECT_EQ( 255, GetBlackFaderJob()->GetFader()->GetSprite()->GetAlpha() );

	// A plain pointer, so that the test itself holds nothing. After the job has gone it serves
	// only as the key for the holder count and must not be dereferenced.
	CSprite* picture = GetBlackFaderJob()->GetFader()->GetSprite();
	RunUntil( 1260 );
	EXPECT_EQ( nullptr, GetBlackFaderJob() );
	EXPECT_EQ( 0, vorn::CSmartPtrManager< CSprite >::GetSingleton()->GetHolderCount( picture ) ) << "the black picture went with the job";
}

TEST_F(FaderTest, AFadeFromBlackAfterAFadeToBlackKeepsThePicture)
{
	FadeToBlack( 1000 );
	RunUntil( 1100 );
	// Starts at 1104, so the fade ends at 2104 and the job at 2354. The first fade alone would
	// have ended the job at 1250, before the check at 1304.
	FadeFromBlack( 1000 );
	EXPECT_EQ( 255, GetBlackFaderJob()->GetFader()->GetSprite()->GetAlpha() );
	RunUntil( 1300 );
	ASSERT_NE( nullptr, GetBlackFaderJob() ) << "the second fade moved the job's end";
	EXPECT_NE( nullptr, GetBlackFaderJob()->GetFader()->GetSprite() );
	RunUntil( 2400 );
	EXPECT_EQ( nullptr, GetBlackFaderJob() );
}

TEST_F(FaderTest, AFadeToBlackDuringAFadeFromBlackStartsFromAClearDisplay)
{
	FadeFromBlack( 4000 );
	RunUntil( 1000 );
	// A quarter of the way alpha is 0.75 x 280 = 210, so the 0 expected below shows a restart and
	// not a continuation.
	const int before = GetBlackFaderJob()->GetFader()->GetSprite()->GetAlpha();
	EXPECT_GT( before, 150 );
	FadeToBlack( 512 );
	EXPECT_EQ( 0, GetBlackFaderJob()->GetFader()->GetSprite()->GetAlpha() );
	RunUntil( 1256 );
	EXPECT_EQ( 140, GetBlackFaderJob()->GetFader()->GetSprite()->GetAlpha() ) << "half way: 0.5 x 280";
	RunUntil( 1504 );
	EXPECT_EQ( 255, GetBlackFaderJob()->GetFader()->GetSprite()->GetAlpha() );
}

TEST_F(FaderTest, AFadeAskedForWhileTheJobEndsGetsAJobOfItsOwn)
{
	FadeToBlack( 100 );
	// Steps until the job has killed itself but is not deleted yet: one
	// step at its end time kills it, the kernel deletes it in that pass.
	RunUntil( 344 );
	ASSERT_NE( nullptr, GetBlackFaderJob() );
	time->Advance( 8 );
	elapsed += 8;
	// Called directly instead of through RunFakeThreads, so that the job dies at 352, past its end
	// at 350, without the kernel deleting it yet.
	GetBlackFaderJob()->Update();
	EXPECT_EQ( nullptr, GetBlackFaderJob() ) << "a dying job takes no more fades";
	FadeFromBlack( 1000 );
	ASSERT_NE( nullptr, GetBlackFaderJob() );
	EXPECT_FALSE( GetBlackFaderJob()->IsDead() );
	RunUntil( 800 );
	EXPECT_NE( nullptr, GetBlackFaderJob() );
}

TEST_F(FaderTest, PreloadingAsksForEveryFaderAndBrushPicture)
{
	class CCountingFactory : public vorn::test::CGfxFactoryMemory
	{
	public:
		void PreloadImage( const std::string& file ) override { preloaded.push_back( file ); }
		void UnloadImage( const std::string& file ) override { unloaded.push_back( file ); }
		std::vector< std::string > preloaded;
		std::vector< std::string > unloaded;
	};
	CCountingFactory counting;
	vorn::Gfx::SetGfxFactory( &counting );
	PreloadFaderImages();
	// A fade still running at the end (the menu fades as it quits) goes
	// with the pictures it holds.
	FadeToBlack( 1000 );
	ASSERT_NE( nullptr, GetBlackFaderJob() );
	UnloadFaderImages();
	EXPECT_EQ( nullptr, GetBlackFaderJob() );
	// The counting factory is local to the test, so the fixture's own factory goes back before it
	// is destroyed.
	vorn::Gfx::SetGfxFactory( factory );
	// Eight fader frames, 00 to 07, then six brushes, 01 to 06.
	ASSERT_EQ( 14u, counting.preloaded.size() );
	EXPECT_EQ( "data/gfx/title_fader_00.png", counting.preloaded[ 0 ] );
	EXPECT_EQ( "data/gfx/title_fader_07.png", counting.preloaded[ 7 ] );
	EXPECT_EQ( "data/gfx/quillo_brush_01.png", counting.preloaded[ 8 ] );
	EXPECT_EQ( "data/gfx/quillo_brush_06.png", counting.preloaded[ 13 ] );
	EXPECT_EQ( counting.preloaded, counting.unloaded );
}

TEST_F(FaderTest, DeleteSpriteLaterKeepsTheSpriteForItsTime)
{
	CSprite* sprite = new CSprite( vorn::Gfx::NewBuffer( 4, 4 ) );
	sprite->SetParent( vorn::CScreenLayer::GetSingleton() );
	{
		CSmartPtr< CSprite > owner( sprite );
		DeleteSpriteLater( owner, 1150 );
	}
	// Asks the manager by address, which works without touching a sprite that may already be
	// deleted.
	auto alive = [sprite]() { return vorn::CSmartPtrManager< CSprite >::GetSingleton()->GetHolderCount( sprite ) > 0; };
	vorn::RunFakeThreads( 0 );
	time->Advance( 1149 );
	vorn::RunFakeThreads( 0 );
	EXPECT_TRUE( alive() ) << "still held at 1149 ms";
	time->Advance( 1 );
	vorn::RunFakeThreads( 0 );
	EXPECT_FALSE( alive() ) << "let go at 1150 ms";
}

} // end of anonymous namespace
} // end of namespace quillo
