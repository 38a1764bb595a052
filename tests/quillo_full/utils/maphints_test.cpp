/*
 * Checks the hints shown on the map: how a hint is chosen, how hints are read and written, and how
 * a tutorial runs its pages. A hint matches on the level's file and the star count, and the match
 * hands its pages to a tutorial. The tutorial counts page time in steps of 15 ms on a fake clock,
 * brings the picture up late, and ends a page on its event or timeout, though not before a minimum
 * time. Faded pictures are released later by fake threads, so those tests have to move the clock
 * and also run the threads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "quillo_full/utils/maphints.h"
#include "quillo_full/utils/maptutorial.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

// Leaves the hint without pages; tests that run a tutorial add their own.
MapHint Hint( const std::string& level, int stars, int op )
{
	MapHint hint;
	hint.levelFilename = level;
	hint.starAmount = stars;
	hint.operatorAndOr = op;
	return hint;
}

// Operator 1 takes either the level or the stars, operator 2 needs both, and other values match
// nothing. Stars are compared for equality, so 6 does not satisfy a hint for 5, and file names are
// compared with their case.
TEST(MapHintTest, MatchesByLevelOrStarsOrBoth_OtherOperatorsNever)
{
	struct Case
	{
		int op;
		const char* level;
		int stars;
		bool matches;
	};
	const Case cases[] = {
		{ 1, "data/levels/a.xml", 5, true },
		{ 1, "data/levels/a.xml", 6, true },
		{ 1, "data/levels/b.xml", 5, true },
		{ 1, "data/levels/b.xml", 6, false },
		{ 1, "Data/Levels/A.xml", 6, false },
		{ 2, "data/levels/a.xml", 5, true },
		{ 2, "data/levels/a.xml", 6, false },
		{ 2, "data/levels/b.xml", 5, false },
		{ 0, "data/levels/a.xml", 5, false },
		{ 3, "data/levels/a.xml", 5, false },
		{ -1, "data/levels/a.xml", 5, false },
	};
	for( const Case& c : cases )
		EXPECT_EQ( c.matches, Hint( "data/levels/a.xml", 5, c.op ).Matches( c.level, c.stars ) ) << c.op << " " << c.level << " " << c.stars;
}

// The two directions fail differently: an unknown number gives an empty name, an unknown name
// gives 0. Names are case-sensitive, so "Event_Select_Island" counts as unknown.
TEST(MapHintTest, EventNamesBothWays)
{
	EXPECT_EQ( "event_none", MapEventToName( 0 ) );
	EXPECT_EQ( "event_select_island", MapEventToName( 1 ) );
	EXPECT_EQ( "event_click_on_boat", MapEventToName( 2 ) );
	EXPECT_EQ( "", MapEventToName( 3 ) );
	EXPECT_EQ( "", MapEventToName( -1 ) );
	EXPECT_EQ( 2, MapEventFromName( "event_click_on_boat" ) );
	EXPECT_EQ( 1, MapEventFromName( "event_select_island" ) );
	EXPECT_EQ( 0, MapEventFromName( "" ) );
	EXPECT_EQ( 0, MapEventFromName( "Event_Select_Island" ) );
}

// Besides a complete hint this holds the awkward cases: elements of other names between hints and
// between pages, an event name nobody knows, a hint without operator or stars, and one with
// neither level nor pages.
const char* const HINTS_FILE =
	"<MapHints>"
	"<MapHint level_filename=\"data/levels/a.xml\" operator_and_or=\"1\" star_amount=\"3\">"
	"<TutorialPage image_filename=\"data/tutorials/one.png\" event_trigger=\"event_select_island\" timeout=\"5000\" use_timeout=\"1\" allow_mouseovers=\"1\"/>"
	"<Note/>"
	"<TutorialPage image_filename=\"data/tutorials/two.png\" event_trigger=\"event_sing\"/>"
	"</MapHint>"
	"<Other/>"
	"<MapHint level_filename=\"data/levels/a.xml\">"
	"<TutorialPage image_filename=\"data/tutorials/three.png\"/>"
	"</MapHint>"
	"<MapHint star_amount=\"7\" operator_and_or=\"2\"/>"
	"</MapHints>";

class MapHintsFileTest : public ::testing::Test
{
protected:
	// Goes through a real file in the per-user data folder, so loading is tested along with
	// parsing. A failed ASSERT_TRUE leaves this helper but not the calling test.
	void Load( CMapHints& hints, const std::string& text )
	{
		const std::string file = vorn::CFileSystemUtils::GetAppDataPath( "data/tutorials/test_map_hints.xml" );
		vorn::test::WriteTextFile( file, text );
		ASSERT_TRUE( vorn::LoadObjectFromXmlFile( hints, file, "MapHints" ) );
	}
};

TEST_F(MapHintsFileTest, TheFileGivesItsHintsAndPagesInOrder_MissingValuesReadAsZero)
{
	CMapHints hints;
	Load( hints, HINTS_FILE );
	ASSERT_EQ( 3u, hints.GetHints().size() );
	const MapHint& first = hints.GetHints()[ 0 ];
	EXPECT_EQ( 1, first.operatorAndOr );
	EXPECT_EQ( 3, first.starAmount );
	ASSERT_EQ( 2u, first.pages.size() );
	const MapTutorialPage& page = first.pages.front();
	EXPECT_EQ( "data/tutorials/one.png", page.imageFilename );
	EXPECT_EQ( MAP_EVENT_SELECT_ISLAND, page.eventTrigger );
	EXPECT_EQ( 5000u, page.timeout );
	EXPECT_TRUE( page.useTimeout );
	EXPECT_TRUE( page.allowMouseovers );
	const MapTutorialPage& second = first.pages.back();
	EXPECT_EQ( MAP_EVENT_NONE, second.eventTrigger ) << "an unknown event name";
	EXPECT_FALSE( second.useTimeout );
	EXPECT_EQ( 0u, second.timeout );

	const MapHint& noOperator = hints.GetHints()[ 1 ];
	EXPECT_EQ( 0, noOperator.operatorAndOr );
	EXPECT_EQ( 0, noOperator.starAmount );
	// The level and the 0 stars both agree; it is the missing operator, read as 0, that keeps the
	// hint from matching.
	EXPECT_FALSE( noOperator.Matches( "data/levels/a.xml", 0 ) ) << "never selected";
	EXPECT_EQ( "", hints.GetHints()[ 2 ].levelFilename );

	// Reading again replaces the hints.
	Load( hints, "<MapHints><MapHint operator_and_or=\"1\"/></MapHints>" );
	// One hint instead of four shows that the old ones were dropped, not added to.
	EXPECT_EQ( 1u, hints.GetHints().size() );
}

// Pages, event names and timeouts are compared after a trip through a tree, without a file in
// between.
TEST_F(MapHintsFileTest, WrittenHintsReadBackTheSame)
{
	CMapHints hints;
	Load( hints, HINTS_FILE );
	vorn::CXmlNode* root = vorn::ObjectToXmlNode( hints, "MapHints" );
	ASSERT_NE( nullptr, root );
	CMapHints copy;
	vorn::XmlNodeToObject( root, copy );
	vorn::ReleaseXmlNode( root );
	ASSERT_EQ( 3u, copy.GetHints().size() );
	EXPECT_EQ( 2u, copy.GetHints()[ 0 ].pages.size() );
	EXPECT_EQ( MAP_EVENT_SELECT_ISLAND, copy.GetHints()[ 0 ].pages.front().eventTrigger );
	EXPECT_EQ( 5000u, copy.GetHints()[ 0 ].pages.front().timeout );
	EXPECT_TRUE( copy.GetHints()[ 0 ].pages.front().useTimeout );
	EXPECT_EQ( 7, copy.GetHints()[ 2 ].starAmount );
	EXPECT_EQ( 2, copy.GetHints()[ 2 ].operatorAndOr );
}

// The page runner on the fake clock with a memory back end and a picture in
// the per-user data folder.
class MapTutorialTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		// The clock has to stand before any tutorial is made, since page steps are measured on it.
		time.reset( new vorn::test::CFakeTime( 100000 ) );
		for( const char* name : { PICTURE, SECOND_PICTURE } )
		{
			// The file on disk is mere text; the picture's size comes from the image factory,
			// where the same name is registered as 64 by 32.
			vorn::test::WriteTextFile( vorn::CFileSystemUtils::GetAppDataPath( name ), "picture" );
			factory->AddImage( name, 64, 32 );
		}
	}

	// The order is essential: the tutorials go first, which may hand pictures to delayed releases;
	// then the clock passes the 1500 ms these take, and the threads run to carry them out. The
	// clock and the graphics base are still needed for that and go last.
	void TearDown() override
	{
		tutorial.reset();
		hints.reset();
		// Lets the delayed releases run out.
		time->Advance( 5000 );
		vorn::RunFakeThreads( 0 );
		vorn::RunFakeThreads( 0 );
		time.reset();
		vorn::test::CGfxTest::TearDown();
	}

	// By default a page has no timeout, so it waits for its event alone.
	static MapTutorialPage Page( const char* picture, int event, bool useTimeout = false, unsigned int timeout = 0 )
	{
		MapTutorialPage page;
		page.imageFilename = picture;
		page.eventTrigger = event;
		page.useTimeout = useTimeout;
		page.timeout = timeout;
		return page;
	}

	// Replaces a tutorial left from an earlier round, which lets one test run several in a loop.
	void StartTutorial( const MapHint& hint )
	{
		tutorial.reset( new CMapTutorial );
		tutorial->Start( hint );
	}

	// Exactly one step of page time: 15 ms is the least that lets an update count.
	void Step()
	{
		time->Advance( 15 );
		tutorial->Update();
	}

	// Updates 15 ms apart until the page time reaches ms.
	void RunTo( int ms )
	{
		// Stops at the first multiple of 15 that reaches ms, so RunTo( 1000 ) ends at 1005. The
		// time returns to 0 when a next page starts, so the target should lie within the running
		// page, or the loop goes on into the following one.
		while( tutorial->GetElapsed() < ms )
		{
			time->Advance( 15 );
			tutorial->Update();
		}
	}

	static const char* const PICTURE;
	static const char* const SECOND_PICTURE;
	std::unique_ptr< vorn::test::CFakeTime > time;
	std::unique_ptr< CMapTutorial > tutorial;
	std::unique_ptr< CMapHints > hints;
};

const char* const MapTutorialTest::PICTURE = "data/tutorials/test_hint_page.png";
const char* const MapTutorialTest::SECOND_PICTURE = "data/tutorials/test_hint_page2.png";

TEST_F(MapTutorialTest, ThePictureComesUpAt2010FadingInFromNothing)
{
	MapHint hint = Hint( "", 0, 1 );
	hint.pages.push_back( Page( PICTURE, MAP_EVENT_SELECT_ISLAND ) );
	StartTutorial( hint );
	// 1995 is 133 steps, the last at which there is no picture; the 134th gives 2010.
	RunTo( 1995 );
	EXPECT_FALSE( tutorial->GetPicture().IsValid() );
	Step();
	EXPECT_EQ( 2010, tutorial->GetElapsed() );
	ASSERT_TRUE( tutorial->GetPicture().IsValid() );
	EXPECT_EQ( PICTURE, tutorial->GetPicture()->GetName() );
	EXPECT_EQ( 0, tutorial->GetPicture()->GetAlpha() );
	EXPECT_FALSE( tutorial->GetPicture()->GetUseCamera() ) << "fixed on the screen";
}

TEST_F(MapTutorialTest, PageTimeGrows15PerUpdate_HoweverLongTheFrame)
{
	MapHint hint = Hint( "", 0, 1 );
	hint.pages.push_back( Page( PICTURE, MAP_EVENT_NONE ) );
	StartTutorial( hint );
	// 14 ms is one short of a step, and the single millisecond after it completes the step, so the
	// waiting time is carried over between updates.
	time->Advance( 14 );
	tutorial->Update();
	EXPECT_EQ( 0, tutorial->GetElapsed() ) << "too soon for a step";
	time->Advance( 1 );
	tutorial->Update();
	EXPECT_EQ( 15, tutorial->GetElapsed() );
	// The 500 ms bring one step, not 33. The second update at the same instant adds nothing,
	// because the remainder is not saved up.
	time->Advance( 500 );
	tutorial->Update();
	tutorial->Update();
	EXPECT_EQ( 30, tutorial->GetElapsed() ) << "one step per update, and only when 15 ms passed";
}

TEST_F(MapTutorialTest, AnEventBeforeThePictureIsLost_AnEarlyOneEndsThePageAt3510)
{
	MapHint hint = Hint( "", 0, 1 );
	hint.pages.push_back( Page( PICTURE, MAP_EVENT_SELECT_ISLAND ) );
	hint.pages.push_back( Page( SECOND_PICTURE, MAP_EVENT_CLICK_ON_BOAT ) );
	StartTutorial( hint );
	RunTo( 1000 );
	// The right event at the wrong time: it is dropped, not remembered, since page time 3000 finds
	// the same page still up.
	tutorial->OnEvent( MAP_EVENT_SELECT_ISLAND );
	RunTo( 2010 );
	RunTo( 3000 );
	EXPECT_EQ( 2, tutorial->GetPagesLeft() ) << "the event came before the picture";

	tutorial->OnEvent( MAP_EVENT_CLICK_ON_BOAT );
	EXPECT_EQ( 2, tutorial->GetPagesLeft() ) << "not this page's event";
	// This time the picture is showing, so the request is kept until the minimum page time. 3495
	// is step 233, still short of it, and step 234 at 3510 changes the page.
	tutorial->OnEvent( MAP_EVENT_SELECT_ISLAND );
	EXPECT_EQ( 2, tutorial->GetPagesLeft() ) << "asked to end, at the minimum page time";
	RunTo( 3495 );
	EXPECT_EQ( 2, tutorial->GetPagesLeft() );
	Step();
	EXPECT_EQ( 1, tutorial->GetPagesLeft() ) << "ended at page time 3510";
	EXPECT_EQ( 0, tutorial->GetElapsed() ) << "the next page starts";
	EXPECT_FALSE( tutorial->GetPicture().IsValid() );
	ASSERT_NE( nullptr, tutorial->GetCurrentPage() );
	EXPECT_EQ( SECOND_PICTURE, tutorial->GetCurrentPage()->imageFilename );

	// Ends at 4005, beyond the minimum, so the event needs no further update to take effect.
	RunTo( 4000 );
	tutorial->OnEvent( MAP_EVENT_CLICK_ON_BOAT );
	EXPECT_TRUE( tutorial->IsFinished() ) << "past the minimum the event ends the page at once";
}

// With steps of 15, a timeout of 5000 is passed at 5010, as step 333 gives 4995. Timeouts of 0 and
// 3500 both wait for the minimum at 3510.
TEST_F(MapTutorialTest, TimeoutsEndThePageAtTheFirstStepPastThem_NeverBefore3510)
{
	struct Case
	{
		unsigned int timeout;
		int endsAt;
	};
	for( const Case& c : { Case{ 0, 3510 }, Case{ 5000, 5010 }, Case{ 3500, 3510 } } )
	{
		MapHint hint = Hint( "", 0, 1 );
		hint.pages.push_back( Page( PICTURE, MAP_EVENT_NONE, true, c.timeout ) );
		StartTutorial( hint );
		int endedAt = -1;
		// The limit of 1000 steps, or 15000 ms, keeps a page that does not end from hanging the
		// test; endedAt then stays -1 and the comparison fails.
		for( int step = 0; step < 1000 && endedAt < 0; ++step )
		{
			time->Advance( 15 );
			// Page time is read before the update, because it may change when the page ends.
			const int before = tutorial->GetElapsed();
			tutorial->Update();
			if( tutorial->IsFinished() )
				endedAt = before + 15;
		}
		EXPECT_EQ( c.endsAt, endedAt ) << "timeout " << c.timeout;
	}
}

TEST_F(MapTutorialTest, APageWithoutEventOrTimeoutStaysUp)
{
	MapHint hint = Hint( "", 0, 1 );
	hint.pages.push_back( Page( PICTURE, MAP_EVENT_NONE ) );
	StartTutorial( hint );
	RunTo( 60000 );
	// A page whose trigger is no event is not ended by an event that does arrive.
	tutorial->OnEvent( MAP_EVENT_SELECT_ISLAND );
	EXPECT_EQ( 1, tutorial->GetPagesLeft() );
	EXPECT_TRUE( tutorial->GetPicture().IsValid() );
}

TEST_F(MapTutorialTest, AFadingPictureIsReleased1500MsAfterItsPageEnded_ADeletedTutorialsAtOnce)
{
	// Records the sprite's deletion, which cannot be asked of the tutorial, as its picture handle
	// is empty as soon as the page ends.
	struct CWatcher : vorn::ISpriteWatcher
	{
		bool deleted = false;
		void OnSpriteDeleted( vorn::CSprite* ) override { deleted = true; }
	};
	MapHint hint = Hint( "", 0, 1 );
	hint.pages.push_back( Page( PICTURE, MAP_EVENT_SELECT_ISLAND ) );
	hint.pages.push_back( Page( SECOND_PICTURE, MAP_EVENT_NONE ) );
	StartTutorial( hint );
	RunTo( 4000 );
	CWatcher first;
	tutorial->GetPicture()->AddWatcher( &first );
	tutorial->OnEvent( MAP_EVENT_SELECT_ISLAND );
	EXPECT_FALSE( tutorial->GetPicture().IsValid() );
	// The kernel steps the delayed release every frame.
	vorn::RunFakeThreads( 0 );
	// 1499 ms and then 1 more pin the release to 1500. The first thread run, before the clock
	// moves, lets the release begin at the moment the page ended.
	time->Advance( 1499 );
	vorn::RunFakeThreads( 0 );
	EXPECT_FALSE( first.deleted ) << "still fading out";
	time->Advance( 1 );
	vorn::RunFakeThreads( 0 );
	vorn::RunFakeThreads( 0 );
	EXPECT_TRUE( first.deleted );

	// The second page's time started at 0, so 2100 is late enough for its picture to be up.
	RunTo( 2100 );
	ASSERT_TRUE( tutorial->GetPicture().IsValid() );
	CWatcher second;
	tutorial->GetPicture()->AddWatcher( &second );
	// No clock step or thread run follows, so the deletion has to happen within the reset itself.
	tutorial.reset();
	EXPECT_TRUE( second.deleted ) << "a shown picture goes with the tutorial";
}

TEST_F(MapTutorialTest, APictureOutsideTheDataFolderIsNotLoaded_ThePageRunsOn)
{
	MapHint hint = Hint( "", 0, 1 );
	// The absolute path lies outside the data folder. A sprite is made all the same, with an empty
	// name and no picture, and the timeout still ends the page at 4005, the first step past 4000.
	hint.pages.push_back( Page( "/etc/passwd", MAP_EVENT_NONE, true, 4000 ) );
	StartTutorial( hint );
	RunTo( 2010 );
	ASSERT_TRUE( tutorial->GetPicture().IsValid() );
	EXPECT_EQ( "", tutorial->GetPicture()->GetName() );
	RunTo( 4005 );
	EXPECT_TRUE( tutorial->IsFinished() );
}

TEST_F(MapTutorialTest, TheFirstMatchingHintRuns_NoMatchKeepsTheRunningOne)
{
	// The hints are kept in the fixture's member so that TearDown deletes them while the clock
	// still exists.
	hints.reset( new CMapHints );
	hints->Update();
	hints->OnEvent( MAP_EVENT_SELECT_ISLAND );
	EXPECT_EQ( nullptr, hints->GetRunningTutorial() ) << "nothing runs, nothing happens";

	vorn::test::WriteTextFile( vorn::CFileSystemUtils::GetAppDataPath( "data/tutorials/test_map_hints.xml" ),
		std::string( "<MapHints>" )
		+ "<MapHint level_filename=\"data/levels/b.xml\" operator_and_or=\"2\" star_amount=\"4\"><TutorialPage image_filename=\"" + PICTURE + "\"/></MapHint>"
		+ "<MapHint star_amount=\"4\" operator_and_or=\"1\"><TutorialPage image_filename=\"" + SECOND_PICTURE + "\" event_trigger=\"event_click_on_boat\"/></MapHint>"
		+ "<MapHint star_amount=\"4\" operator_and_or=\"1\"><TutorialPage image_filename=\"" + PICTURE + "\"/></MapHint>"
		+ "</MapHints>" );
	ASSERT_TRUE( vorn::LoadObjectFromXmlFile( *hints, vorn::CFileSystemUtils::GetAppDataPath( "data/tutorials/test_map_hints.xml" ), "MapHints" ) );

	hints->Start( "data/levels/b.xml", 3 );
	EXPECT_EQ( nullptr, hints->GetRunningTutorial() ) << "the level alone is not enough for operator 2";
	// The first hint fails on its level; the second and third both match on 4 stars, and the
	// earlier one wins.
	hints->Start( "data/levels/a.xml", 4 );
	// The tutorial belongs to the hints, so this pointer must not be followed after Stop.
	const CMapTutorial* running = hints->GetRunningTutorial();
	ASSERT_NE( nullptr, running );
	EXPECT_EQ( SECOND_PICTURE, running->GetCurrentPage()->imageFilename ) << "the first of two matches";

	// 250 steps make 3750 ms, past both the picture's start and the minimum page time, so the
	// event below ends the page at once.
	for( int i = 0; i < 250; ++i )
	{
		time->Advance( 15 );
		hints->Update();
	}
	EXPECT_TRUE( running->GetPicture().IsValid() ) << "the map's update steps it";
	hints->OnEvent( MAP_EVENT_CLICK_ON_BOAT );
	EXPECT_TRUE( running->IsFinished() ) << "the map's events reach it";

	// Nothing matches, so the same tutorial stays in place even though it has finished; Stop is
	// what removes it.
	hints->Start( "data/levels/c.xml", 9 );
	EXPECT_EQ( running, hints->GetRunningTutorial() );
	hints->Stop();
	EXPECT_EQ( nullptr, hints->GetRunningTutorial() );
}

} // end of anonymous namespace
} // end of namespace quillo
