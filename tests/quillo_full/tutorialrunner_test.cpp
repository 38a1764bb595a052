// The tutorial runners on the in-memory back end, with an application clock
// that moves only when the test says so, in a working folder of the test's
// own with the pages it needs.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "quillo_full/tutorialdrawabox.h"
#include "quillo_full/tutorialgeneric.h"
#include "quillo_full/tutorialrunner.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

typedef vorn::CSmartPtr< ITutorialRunner > RunnerPtr;

const char* const PAGE = "data/tutorials/page.png";

// Gives a test its own working folder, a fake clock and a slot for the current runner. Tests move
// time through Frame and RunUntil, since a runner's time goes on only when Update finds that the
// clock has moved.
class TutorialTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		// The base fixture goes first because the factory that gets the images below comes from
		// it.
		vorn::test::CGfxTest::SetUp();
		const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
		const char* scratch = std::getenv( "TEST_TMPDIR" );
		folder = std::filesystem::path( scratch ? scratch : ::testing::TempDir() ) / ( std::string( "tutorial_" ) + info->name() );
		// A run that was cut short may have left its folder behind, and old files could upset
		// tests about missing ones.
		std::filesystem::remove_all( folder );
		std::filesystem::create_directories( folder / "data" / "tutorials" );
		oldFolder = std::filesystem::current_path();
		std::filesystem::current_path( folder );
		for( const char* file : { PAGE, "data/tutorials/text_draw_a_box.png", "data/tutorials/text_use_right_click.png",
			"data/tutorials/text_use_esc_to.png", "data/tutorials/text_use_spacebar_to.png" } )
		{
			// The file holds plain text, not an image: it only has to exist on disk, while the
			// factory answers for the picture under the same name.
			vorn::test::WriteTextFile( file, "picture" );
			factory->AddImage( file, 200, 80 );
		}
		// The draw-a-box pages are sprite files over their pictures.
		for( const char* name : { "text_draw_a_box", "text_use_right_click", "text_use_esc_to", "text_use_spacebar_to" } )
			vorn::test::WriteTextFile( std::string( "data/tutorials/" ) + name + ".xml",
				std::string( "<Sprite type=\"sprite_base\"><ImageFilename>data/tutorials/" ) + name + ".png</ImageFilename></Sprite>" );
		// Far ahead of the real clock: the application clock, made before,
		// keeps running forward.
		time.reset( new vorn::test::CFakeTime( 200000000 ) );
		vorn::CGlobalAppTimer::GetSingleton();
	}

	void TearDown() override
	{
		// The runner goes before the clock moves, so that a page it still shows is sent away first
		// and the 2000 ms below cover the time such a page lasts.
		runner = nullptr;
		// The pages sent away go 1500 ms later.
		time->Advance( 2000 );
		vorn::RunFakeThreads( 0 );
		vorn::RunFakeThreads( 0 );
		time.reset();
		std::filesystem::current_path( oldFolder );
		std::filesystem::remove_all( folder );
		vorn::test::CGfxTest::TearDown();
	}

	// One update after a frame of ms.
	void Frame( unsigned int ms = 15 )
	{
		// The clock moves before the threads and the runner, so the whole frame sees the new time.
		time->Advance( ms );
		vorn::RunFakeThreads( 0 );
		runner->Update();
	}

	// Frames of 15 ms until the runner's time has passed elapsed.
	template< class T >
	void RunUntil( T& tutorial, int elapsed )
	{
		// Ends at the first multiple of 15 that is not below elapsed: 4000 stops at 4005, 1995 at
		// exactly 1995. A page change sets the time back to 0, and the loop then counts on in the
		// next page. There is no frame limit, so the target must be one the runner can reach.
		while( tutorial.GetElapsed() < elapsed )
			Frame();
	}

	template< class T >
	T& Make( int type )
	{
		// The old runner is let go here, so references returned by earlier calls end with it.
		runner = CreateTutorialRunner( type );
		// The type must match T, 0 for CTutorialDrawABox and 1 for CTutorialGeneric; otherwise the
		// cast gives null and there is nothing to refer to.
		return *dynamic_cast< T* >( runner.Get() );
	}

	CTutorialGeneric& Generic( const std::string& pages )
	{
		vorn::test::WriteTextFile( "data/tutorials/generic.xml", "<TutorialGeneric>" + pages + "</TutorialGeneric>" );
		CTutorialGeneric& tutorial = Make< CTutorialGeneric >( 1 );
		tutorial.Load( "data/tutorials/generic.xml" );
		return tutorial;
	}

	std::filesystem::path folder;
	std::filesystem::path oldFolder;
	std::unique_ptr< vorn::test::CFakeTime > time;
	RunnerPtr runner;
};

TEST_F(TutorialTest, RunnersByTypeAndEventNames)
{
	for( int type : { 0, 1 } )
	{
		RunnerPtr made( CreateTutorialRunner( type ) );
		ASSERT_TRUE( made.IsValid() );
		EXPECT_EQ( type, made->GetType() );
		EXPECT_FALSE( made->IsFinished() );
	}
	for( int type : { -1, 2, 7 } )
		EXPECT_EQ( nullptr, CreateTutorialRunner( type ) ) << type;

	// The position in this list is the event's code, so the order matters: event_draw_rope at
	// index 5 has code 5.
	const char* const names[] = { "event_draw_none", "event_draw_object", "event_erase_object", "event_reset_level",
		"event_access_menu", "event_draw_rope", "event_draw_pin", "event_ball_click_left", "event_ball_click_right" };
	for( int code = 0; code <= 8; ++code )
	{
		EXPECT_EQ( names[ code ], TutorialEventName( code ) );
		EXPECT_EQ( code, TutorialEventFromName( names[ code ] ) );
	}
	EXPECT_EQ( "", TutorialEventName( 9 ) );
	EXPECT_EQ( "", TutorialEventName( -1 ) );
	// Names must match in full and in case. An unknown name gives 0, the same code as
	// event_draw_none, so the result alone does not tell the two apart.
	for( const char* other : { "", "event_draw_objects", "EVENT_DRAW_OBJECT", "1" } )
		EXPECT_EQ( 0, TutorialEventFromName( other ) ) << other;
}

TEST_F(TutorialTest, ThePageAppearsAfter2000MsOfRunnerTime_EachFrameAddingExactly15)
{
	CTutorialDrawABox& tutorial = Make< CTutorialDrawABox >( 0 );
	// A late frame counts as one step, however long it was, so a stall delays the tutorial instead
	// of skipping part of it.
	Frame( 100 );
	EXPECT_EQ( 15, tutorial.GetElapsed() ) << "a frame of 100 ms adds 15";
	// 14 ms is one short of a step. The remainder is kept, so 1 ms more in the next frame
	// completes it.
	Frame( 14 );
	EXPECT_EQ( 15, tutorial.GetElapsed() ) << "less than 15 ms since the last step adds nothing";
	Frame( 1 );
	EXPECT_EQ( 30, tutorial.GetElapsed() );

	RunUntil( tutorial, 1995 );
	ASSERT_EQ( 1995, tutorial.GetElapsed() );
	EXPECT_FALSE( tutorial.GetPageSprite().IsValid() );
	Frame();
	ASSERT_TRUE( tutorial.GetPageSprite().IsValid() ) << "elapsed 2010";
	EXPECT_EQ( "data/tutorials/text_draw_a_box.xml", tutorial.GetPageSprite()->GetName() );
	EXPECT_EQ( 0, tutorial.GetPageSprite()->GetAlpha() ) << "fades in";
	EXPECT_FALSE( tutorial.GetPageSprite()->GetUseCamera() );
}

TEST_F(TutorialTest, ADrawBeforeThePageIsLost_OneAt3000KeepsThePageUntilTheFirstUpdateAbove3500)
{
	CTutorialDrawABox& tutorial = Make< CTutorialDrawABox >( 0 );
	RunUntil( tutorial, 1500 );
	tutorial.OnDrawObject( 0 );
	EXPECT_FALSE( tutorial.IsAdvancePending() );
	// Had the draw been kept, the page would have left at 3510 and the step would be 1 by now.
	RunUntil( tutorial, 3600 );
	EXPECT_EQ( 0, tutorial.GetStep() ) << "the early draw was lost";

	// The next page, drawn on 1000 ms after it appeared.
	runner = nullptr;
	CTutorialDrawABox& second = Make< CTutorialDrawABox >( 0 );
	RunUntil( second, 3000 );
	second.OnDrawObject( 0 );
	EXPECT_TRUE( second.IsAdvancePending() );
	EXPECT_EQ( 0, second.GetStep() );
	RunUntil( second, 3495 );
	EXPECT_EQ( 0, second.GetStep() );
	// Held only to show that a page was there just before it left; it is compared with null and
	// never dereferenced, as the sprite may be gone.
	vorn::CSprite* page = second.GetPageSprite().Get();
	Frame();
	EXPECT_EQ( 1, second.GetStep() ) << "left at elapsed 3510";
	EXPECT_EQ( 0, second.GetElapsed() ) << "the next page's time starts over";
	EXPECT_FALSE( second.GetPageSprite().IsValid() );
	EXPECT_NE( nullptr, page );
}

TEST_F(TutorialTest, EachDrawABoxPageLeavesOnItsOwnActionOnly)
{
	CTutorialDrawABox& tutorial = Make< CTutorialDrawABox >( 0 );
	// Ordered by step: the entry at index n is the one action that page n waits for.
	const std::function< void( ITutorialRunner& ) > actions[] = {
		[]( ITutorialRunner& r ) { r.OnDrawObject( 1 ); },
		[]( ITutorialRunner& r ) { r.OnEraseObject(); },
		[]( ITutorialRunner& r ) { r.OnAccessMenu(); },
		[]( ITutorialRunner& r ) { r.OnResetLevel(); },
	};
	// No page reacts to these. The last one reports a drawn object by event code, which does not
	// count here: this runner leaves its first page through OnDrawObject.
	const std::function< void( ITutorialRunner& ) > others[] = {
		[]( ITutorialRunner& r ) { r.OnDrawRope(); },
		[]( ITutorialRunner& r ) { r.OnDrawPin(); },
		[]( ITutorialRunner& r ) { r.OnBallClickLeft(); },
		[]( ITutorialRunner& r ) { r.OnBallClickRight(); },
		[]( ITutorialRunner& r ) { r.OnEvent( ITutorialRunner::EVENT_DRAW_OBJECT ); },
	};
	for( int step = 0; step < 4; ++step )
	{
		SCOPED_TRACE( step );
		RunUntil( tutorial, 4000 );
		ASSERT_TRUE( tutorial.GetPageSprite().IsValid() );
		EXPECT_EQ( tutorial.GetPages()[ step ], tutorial.GetPageSprite()->GetName() );
		for( int other = 0; other < 4; ++other )
			if( other != step )
				actions[ other ]( tutorial );
		for( const auto& action : others )
			action( tutorial );
		EXPECT_EQ( step, tutorial.GetStep() );
		// The menu and the reset do nothing on a page that waits for something else: both were
		// called on steps 0 and 1 without setting the late timeout. The menu on step 2 sets it,
		// and it stays set on step 3.
		EXPECT_EQ( step >= 3, tutorial.HasLateTimeout() );
		actions[ step ]( tutorial );
		EXPECT_EQ( step + 1, tutorial.GetStep() );
		EXPECT_EQ( step >= 2, tutorial.HasLateTimeout() ) << "menu and reset set the late timeout";
	}
	EXPECT_TRUE( tutorial.IsFinished() );
	// Returns true once it has released the runner, after which the reference tutorial must not be
	// used.
	EXPECT_TRUE( UpdateTutorialRunner( runner ) ) << "a finished runner is let go";
	EXPECT_FALSE( runner.IsValid() );
}

TEST_F(TutorialTest, TheLateTimeoutLetsPagesLeaveAfter15000OnlyOnceTheMenuWasOpened)
{
	CTutorialDrawABox& tutorial = Make< CTutorialDrawABox >( 0 );
	RunUntil( tutorial, 4000 );
	tutorial.OnDrawObject( 0 );
	RunUntil( tutorial, 4000 );
	tutorial.OnEraseObject();
	ASSERT_EQ( 2, tutorial.GetStep() );

	// Without the menu the third page waits for good.
	RunUntil( tutorial, 20000 );
	EXPECT_EQ( 2, tutorial.GetStep() );

	// The menu opened early in the page's time: pending, and the late
	// timeout is set at once.
	runner = nullptr;
	CTutorialDrawABox& again = Make< CTutorialDrawABox >( 0 );
	RunUntil( again, 4000 );
	again.OnDrawObject( 0 );
	RunUntil( again, 4000 );
	again.OnEraseObject();
	RunUntil( again, 2500 );
	again.OnAccessMenu();
	EXPECT_TRUE( again.HasLateTimeout() );
	EXPECT_TRUE( again.IsAdvancePending() );
	// The third page leaves when its time would reach 3510 and the count goes back to 0, so this
	// loop carries on into the fourth page and stops at 3510 there.
	RunUntil( again, 3510 );
	ASSERT_EQ( 3, again.GetStep() );

	// The fourth page leaves by itself after 15000 ms.
	RunUntil( again, 14995 );
	// The time is exactly 15000 here, which is not enough; the next step, 15015, is the first
	// above the limit.
	EXPECT_EQ( 3, again.GetStep() );
	Frame();
	EXPECT_EQ( 4, again.GetStep() );
	EXPECT_TRUE( again.IsFinished() );
}

TEST_F(TutorialTest, AGenericPageWithATimeoutOf1000LeavesAtTheFirstUpdateAbove3500)
{
	CTutorialGeneric& tutorial = Generic(
		"<TutorialPage image_filename=\"data/tutorials/page.png\" event_trigger=\"event_draw_pin\" timeout=\"1000\" use_timeout=\"1\"/>"
		"<TutorialPage image_filename=\"data/tutorials/page.png\" event_trigger=\"event_draw_rope\"/>" );
	ASSERT_EQ( 2u, tutorial.GetPages().size() );
	RunUntil( tutorial, 2010 );
	EXPECT_TRUE( tutorial.GetPageSprite().IsValid() );
	// The timeout counts from the start of the page's time, not from when it appears: 1000 was
	// over long before the page showed at 2010.
	EXPECT_TRUE( tutorial.IsAdvancePending() ) << "timed out, held until the minimum time";
	RunUntil( tutorial, 3495 );
	EXPECT_EQ( 2u, tutorial.GetPages().size() );
	Frame();
	// A page that has left is taken off the list, so the front is the current page and the last
	// one leaves it empty.
	EXPECT_EQ( 1u, tutorial.GetPages().size() );
	EXPECT_EQ( 0, tutorial.GetElapsed() );

	// The second page leaves on its event only.
	RunUntil( tutorial, 4000 );
	tutorial.OnDrawPin();
	tutorial.OnEvent( ITutorialRunner::EVENT_DRAW_NONE );
	EXPECT_EQ( 1u, tutorial.GetPages().size() );
	tutorial.OnDrawRope();
	EXPECT_TRUE( tutorial.GetPages().empty() );
	EXPECT_TRUE( tutorial.IsFinished() );
}

TEST_F(TutorialTest, AGenericPageWaitingForNoEventOrAnUnknownOneNeverLeaves)
{
	// All three read as code 0, the event that no action reports. The timeout of 100 has no effect
	// either, since use_timeout is missing and reads as false.
	for( const std::string trigger : { "event_draw_none", "event_jump", "" } )
	{
		SCOPED_TRACE( trigger );
		CTutorialGeneric& tutorial = Generic( "<TutorialPage image_filename=\"data/tutorials/page.png\" event_trigger=\"" + trigger + "\" timeout=\"100\"/>" );
		RunUntil( tutorial, 4000 );
		// Every action the game reports (code 0 is never reported).
		for( int code = 1; code <= 8; ++code )
			tutorial.OnEvent( code );
		tutorial.OnDrawObject( 0 );
		tutorial.OnResetLevel();
		RunUntil( tutorial, 30000 );
		EXPECT_EQ( 1u, tutorial.GetPages().size() );
		EXPECT_FALSE( tutorial.IsFinished() );
		EXPECT_TRUE( tutorial.GetPageSprite().IsValid() );
	}
}

TEST_F(TutorialTest, TheFileReadsAndWritesBackWithEventNames)
{
	CTutorialGeneric& tutorial = Generic(
		"<TutorialPage image_filename=\"data/tutorials/a.xml\" event_trigger=\"event_ball_click_left\" timeout=\"2500\" use_timeout=\"1\"/>"
		"<Other image_filename=\"skipped.png\"/>"
		"<TutorialPage event_trigger=\"event_nonsense\"/>"
		"<TutorialPage image_filename=\"data/tutorials/c.png\" timeout=\"7\"/>" );
	ASSERT_EQ( 3u, tutorial.GetPages().size() );
	const TutorialPage& first = tutorial.GetPages().front();
	EXPECT_EQ( "data/tutorials/a.xml", first.imageFilename );
	EXPECT_EQ( ITutorialRunner::EVENT_BALL_CLICK_LEFT, first.eventTrigger );
	EXPECT_EQ( 2500u, first.timeout );
	EXPECT_TRUE( first.useTimeout );
	const TutorialPage& second = *std::next( tutorial.GetPages().begin() );
	EXPECT_EQ( "", second.imageFilename );
	// An unknown event name is not kept, so saving writes event_draw_none in its place, as the
	// written tree below shows.
	EXPECT_EQ( 0, second.eventTrigger );
	EXPECT_EQ( 0u, second.timeout );
	EXPECT_FALSE( second.useTimeout );

	ASSERT_TRUE( tutorial.Save( "written.xml" ) );
	vorn::CXmlNode* root = vorn::LoadXmlTree( "written.xml" );
	ASSERT_NE( nullptr, root );
	EXPECT_EQ( "TutorialGeneric", root->GetName() );
	ASSERT_EQ( 3, root->GetChildCount() );
	EXPECT_EQ( "event_ball_click_left", root->GetChild( 0 )->GetAttribute( "event_trigger" ).ToString() );
	EXPECT_EQ( "event_draw_none", root->GetChild( 1 )->GetAttribute( "event_trigger" ).ToString() );
	vorn::ReleaseXmlNode( root );

	// Read again, the pages are the same; reading empties the list first.
	CTutorialGeneric again;
	again.Load( "written.xml" );
	// If loading added to the list, there would be 6 pages now.
	again.Load( "written.xml" );
	ASSERT_EQ( 3u, again.GetPages().size() );
	EXPECT_EQ( ITutorialRunner::EVENT_BALL_CLICK_LEFT, again.GetPages().front().eventTrigger );
	EXPECT_EQ( 7u, again.GetPages().back().timeout );
	EXPECT_EQ( "data/tutorials/c.png", again.GetPages().back().imageFilename );

	// Any root element will do.
	vorn::test::WriteTextFile( "other_root.xml", "<Whatever><TutorialPage event_trigger=\"event_draw_pin\"/></Whatever>" );
	again.Load( "other_root.xml" );
	ASSERT_EQ( 1u, again.GetPages().size() );
	EXPECT_EQ( ITutorialRunner::EVENT_DRAW_PIN, again.GetPages().front().eventTrigger );
}

TEST_F(TutorialTest, AnUnreadableFileFinishesAtTheFirstStep)
{
	vorn::test::WriteTextFile( "broken.xml", "<TutorialGeneric><TutorialPage" );
	for( const char* file : { "missing.xml", "broken.xml" } )
	{
		SCOPED_TRACE( file );
		runner = CreateTutorialRunner( 1 );
		runner->Load( file );
		// Loading alone does not finish the runner, even with nothing to show; it takes an update
		// with a full step.
		EXPECT_FALSE( runner->IsFinished() );
		Frame();
		EXPECT_TRUE( runner->IsFinished() );
	}
}

TEST_F(TutorialTest, APageOutsideTheDataFolderShowsNothing_ButItsTimeRuns)
{
	vorn::test::WriteTextFile( "outside.png", "picture" );
	factory->AddImage( "outside.png", 50, 50 );
	// The factory knows the image under both spellings, so for these names an empty page comes
	// from the name being refused and not from a missing picture.
	factory->AddImage( "data/../outside.png", 50, 50 );
	for( const std::string& name : { std::string( "outside.png" ), std::string( "data/../outside.png" ),
		( folder / "outside.png" ).string(), std::string( "data/tutorials/missing.png" ) } )
	{
		SCOPED_TRACE( name );
		vorn::test::CLogCatcher log;
		CTutorialGeneric& tutorial = Generic( "<TutorialPage image_filename=\"" + name + "\" timeout=\"4000\" use_timeout=\"1\"/>" );
		RunUntil( tutorial, 2010 );
		ASSERT_TRUE( tutorial.GetPageSprite().IsValid() );
		EXPECT_EQ( "", tutorial.GetPageSprite()->GetName() ) << "an empty page, no file read";
		EXPECT_EQ( 0, factory->loads ) << "nothing loaded from outside";
		EXPECT_EQ( 1, log.Count( name ) ) << "one line names the refused file";
		RunUntil( tutorial, 4005 );
		Frame();
		EXPECT_TRUE( tutorial.IsFinished() ) << "the page left on its timeout";
	}
}

TEST_F(TutorialTest, StartingTutorialsFromALevel)
{
	vorn::test::WriteTextFile( "data/tutorials/generic.xml", "<TutorialGeneric><TutorialPage/></TutorialGeneric>" );
	// No tutorial starts in a playback.
	EXPECT_FALSE( StartTutorialRunner( runner, "", true ) );
	// The playback flag wins over the file name: with it set nothing is created and the runner
	// stays null.
	EXPECT_FALSE( StartTutorialRunner( runner, "data/tutorials/generic.xml", true ) );
	EXPECT_FALSE( runner.IsValid() );

	ASSERT_TRUE( StartTutorialRunner( runner, "", false ) );
	ASSERT_EQ( 0, runner->GetType() );
	ITutorialRunner* drawABox = runner.Get();
	EXPECT_FALSE( StartTutorialRunner( runner, "", false ) ) << "one runs already";
	EXPECT_EQ( drawABox, runner.Get() );

	// A file replaces the draw-a-box tutorial.
	ASSERT_TRUE( StartTutorialRunner( runner, "data/tutorials/generic.xml", false ) );
	EXPECT_EQ( 1, runner->GetType() );
	EXPECT_EQ( 1u, dynamic_cast< CTutorialGeneric* >( runner.Get() )->GetPages().size() );
	// Replacement goes one way: a file takes over from draw-a-box, but an empty name starts
	// nothing while either kind is running.
	EXPECT_FALSE( StartTutorialRunner( runner, "", false ) ) << "nor while a file's tutorial runs";
	EXPECT_EQ( 1, runner->GetType() );
	EXPECT_FALSE( UpdateTutorialRunner( runner ) );
	EXPECT_TRUE( runner.IsValid() );
}

} // namespace
} // namespace quillo
