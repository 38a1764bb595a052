/*
 * Checks which mouseables hear a mouse event, in which order, and where the walk over them ends.
 * Events go in through CEventBridge, CMouse passes them to the probes, and the probes write their
 * calls into one trace that a test compares as a whole, so an extra or misplaced call fails. A
 * press or release carries no position, so a test moves the pointer first when a hit-tested probe
 * is to hear one.
 */
#include "vorn/mouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vorn/eventbridge.h"

namespace vorn {
namespace {

typedef std::vector< std::string > Trace;

class CProbe : public CMouseableImpl
{
public:
	CProbe(Trace& trace, const std::string& name, CRect< int > rect, bool swallows)
		: myTrace( trace ), myName( name ), myRect( rect ), mySwallows( swallows ) {}

	// The note comes before the action, because the action may delete the probe; nothing after it
	// may touch a member.
	void OnMouseMove(int x, int y) override { Note( "move", x, y ); Then( onMove ); }
	void OnMouseRelativeMove(int dx, int dy) override { Note( "rel", dx, dy ); }
	void OnMouseOut(int x, int y) override { Note( "out", x, y ); }
	void OnMouseButtonDown(int button) override { Note( "down", button ); Then( onDown ); }
	void OnMouseButtonUp(int button) override { Note( "up", button ); Then( onUp ); }
	bool StopsEvents() const override { return mySwallows; }
	CRect< int > GetRect() const override { return myRect; }

	// Runs after the call was noted; it may delete the probe.
	std::function< void() > onMove, onDown, onUp;

private:
	void Note(const char* what, int a) { myTrace.push_back( myName + ":" + what + "(" + std::to_string( a ) + ")" ); }
	void Note(const char* what, int a, int b)
	{
		myTrace.push_back( myName + ":" + what + "(" + std::to_string( a ) + "," + std::to_string( b ) + ")" );
	}
	// Static, so it needs no probe once the action returns. Calling an empty std::function would
	// throw, hence the check.
	static void Then(const std::function< void() >& action)
	{
		if( action )
			action();
	}

	Trace& myTrace;
	std::string myName;
	CRect< int > myRect;
	bool mySwallows;
};

class MouseTest : public ::testing::Test
{
protected:
	MouseTest() { Reset(); }
	// The probes go before the mouse, because their destruction unregisters them through the
	// registry, which is the mouse itself.
	~MouseTest() override
	{
		for( CProbe* probe : myProbes )
			delete probe;
		Reset();
	}

	// HasSingleton is asked first because GetSingleton makes a mouse where there is none, which
	// Hit and Global count on after this.
	static void Reset()
	{
		if( CMouse::HasSingleton() )
			delete CMouse::GetSingleton();
	}

	// The order of the Hit calls is the order in which the mouse walks, so an earlier swallower
	// covers a later probe.
	CProbe* Hit(const std::string& name, CRect< int > rect, bool swallows)
	{
		CProbe* probe = Make( name, rect, swallows );
		CMouse::GetSingleton()->AddMouseable( probe );
		return probe;
	}

	CProbe* Global(const std::string& name, CRect< int > rect = CRect< int >())
	{
		CProbe* probe = Make( name, rect, false );
		CMouse::GetSingleton()->AddGlobalMouseable( probe );
		return probe;
	}

	// A probe that the test deletes itself.
	CProbe* Loose(const std::string& name, CRect< int > rect, bool swallows)
	{
		return new CProbe( trace, name, rect, swallows );
	}

	// The position goes to global and hit-tested probes, the relative part only to global ones,
	// and to those even when it is 0,0.
	static void Move(int x, int y, int dx = 0, int dy = 0) { CEventBridge::GetSingleton()->OnMouseMove( x, y, dx, dy ); }
	static void Down(int button = 1) { CEventBridge::GetSingleton()->OnMouseButtonDown( button ); }
	static void Up(int button = 1) { CEventBridge::GetSingleton()->OnMouseButtonUp( button ); }

	Trace trace;

private:
	// The fixture owns what is made here: a test may unregister such a probe but must not delete
	// it.
	CProbe* Make(const std::string& name, CRect< int > rect, bool swallows)
	{
		myProbes.push_back( new CProbe( trace, name, rect, swallows ) );
		return myProbes.back();
	}

	std::vector< CProbe* > myProbes;
};

TEST(PointInsideRectTest, TheRectangleIsHalfOpen)
{
	struct SCase { CRect< int > rect; int x, y; bool inside; };
	// Inside means x <= px < x + w, and likewise for y. For 10,20 30x40 the last point inside is
	// 39,59, as 10 + 30 = 40 and 20 + 40 = 60 are already out. A width or height of 0 leaves no
	// point inside.
	const SCase cases[] = {
		{ CRect< int >( 10, 20, 30, 40 ), 10, 20, true },
		{ CRect< int >( 10, 20, 30, 40 ), 39, 59, true },
		{ CRect< int >( 10, 20, 30, 40 ), 40, 30, false },
		{ CRect< int >( 10, 20, 30, 40 ), 20, 60, false },
		{ CRect< int >( 10, 20, 30, 40 ), 9, 30, false },
		{ CRect< int >( 10, 20, 30, 40 ), 20, 19, false },
		{ CRect< int >( 10, 20, 0, 40 ), 10, 30, false },
		{ CRect< int >( 10, 20, 30, 0 ), 20, 20, false },
		{ CRect< int >( -5, -5, 10, 10 ), -5, 4, true },
	};
	for( const SCase& entry : cases )
		EXPECT_EQ( entry.inside, math::IsPointInsideRect( entry.rect, entry.x, entry.y ) )
			<< entry.rect.x << "," << entry.rect.y << " " << entry.rect.w << "x" << entry.rect.h << " at " << entry.x << "," << entry.y;
}

TEST_F(MouseTest, OfTwoOverlappingSwallowersOnlyTheFirstHearsTheOverlap)
{
	Hit( "A", CRect< int >( 0, 0, 100, 100 ), true );
	Hit( "B", CRect< int >( 50, 0, 100, 100 ), true );

	// Both rectangles hold x = 60, but A swallows the move, so B is not called. x = 120 lies
	// beyond A's last column 99, and B hears its move before A hears that the pointer left.
	Move( 60, 10 );
	Down();
	Up();
	Move( 120, 10 );
	Down();
	Up();
	EXPECT_EQ( ( Trace{ "A:move(60,10)", "A:down(1)", "A:up(1)",
		"B:move(120,10)", "A:out(120,10)", "B:down(1)", "B:up(1)" } ), trace );
}

TEST_F(MouseTest, GlobalMouseablesHearEverythingFirstAndHitTestedOnesOnlyInside)
{
	Hit( "empty", CRect< int >(), true );
	Hit( "box", CRect< int >( 0, 0, 10, 10 ), false );
	Global( "all" );

	Move( 5, 5, 2, 3 );
	Down( 4 );
	Up( 4 );
	// The box gets no out call here: only swallowers are told that the pointer left.
	Move( 500, 500, -1, 0 );
	Down( 8 );
	EXPECT_EQ( ( Trace{ "all:move(5,5)", "box:move(5,5)", "all:rel(2,3)",
		"all:down(4)", "box:down(4)", "all:up(4)", "box:up(4)",
		"all:move(500,500)", "all:rel(-1,0)", "all:down(8)" } ), trace );
}

TEST_F(MouseTest, AllUnderThePointerHearAPressUntilASwallowerWhichBecomesPressed)
{
	Hit( "plain", CRect< int >( 0, 0, 100, 100 ), false );
	Hit( "button", CRect< int >( 0, 0, 100, 100 ), true );
	Hit( "hidden", CRect< int >( 0, 0, 100, 100 ), true );

	Move( 10, 10 );
	trace.clear();
	Down();
	EXPECT_EQ( ( Trace{ "plain:down(1)", "button:down(1)" } ), trace );

	// Released far away: the pressed button hears it after those under the
	// pointer.
	Hit( "elsewhere", CRect< int >( 200, 200, 10, 10 ), false );
	Move( 205, 205 );
	trace.clear();
	Up();
	EXPECT_EQ( ( Trace{ "elsewhere:up(1)", "button:up(1)" } ), trace );

	trace.clear();
	Up();
	EXPECT_EQ( ( Trace{ "elsewhere:up(1)" } ), trace );
}

TEST_F(MouseTest, AButtonReleasedOnItselfHearsTheReleaseOnce)
{
	Hit( "button", CRect< int >( 0, 0, 100, 100 ), true );
	Move( 10, 10 );
	Down();
	// The button is both under the pointer and pressed, and still gets one call. The second Up
	// reaches it by position alone; the third, from 300,300, reaches nobody.
	Up();
	Up();
	Move( 300, 300 );
	Up();
	EXPECT_EQ( ( Trace{ "button:move(10,10)", "button:down(1)", "button:up(1)", "button:up(1)", "button:out(300,300)" } ), trace );
}

TEST_F(MouseTest, TheHoveredSwallowerHearsThePointerLeaveOnce)
{
	Hit( "A", CRect< int >( 0, 0, 100, 100 ), true );
	Hit( "plain", CRect< int >( 0, 0, 300, 300 ), false );

	Move( 10, 10 );
	// 150,150 is outside A but inside plain, and A hears of it after plain's move. Leaving plain
	// at y = 400 is silent because plain does not swallow.
	Move( 150, 150 );
	Move( 160, 160 );
	Move( 170, 400 );
	EXPECT_EQ( ( Trace{ "A:move(10,10)", "plain:move(150,150)", "A:out(150,150)", "plain:move(160,160)" } ), trace );
}

TEST_F(MouseTest, ASwallowerCoveredByAnEarlierOneIsToldThePointerLeft)
{
	Hit( "cover", CRect< int >( 0, 0, 50, 50 ), true );
	Hit( "below", CRect< int >( 0, 0, 100, 100 ), true );
	Move( 70, 70 );
	Move( 10, 10 );
	EXPECT_EQ( ( Trace{ "below:move(70,70)", "cover:move(10,10)", "below:out(10,10)" } ), trace );
}

TEST_F(MouseTest, AGlobalMouseableLeavingInItsReleaseEndsTheGlobalWalkOnly)
{
	CProbe* dragger = Global( "dragger" );
	// Only unregisters; the fixture still deletes the probe. The box hears this same release, and
	// the second one shows that dragger is gone.
	dragger->onUp = [dragger]() { CMouse::GetSingleton()->RemoveGlobalMouseable( dragger ); };
	Hit( "box", CRect< int >( 0, 0, 10, 10 ), false );
	Move( 1, 1 );
	trace.clear();
	Up();
	Up();
	EXPECT_EQ( ( Trace{ "dragger:up(1)", "box:up(1)", "box:up(1)" } ), trace );
}

// Mouseables that go away while the mouse calls them are neither called nor
// asked anything more, and the walk goes on with those after them.
TEST_F(MouseTest, MouseablesMayDeleteThemselvesWhileTheyAreCalled)
{
	CProbe* moving = Loose( "moving", CRect< int >( 0, 0, 100, 100 ), true );
	CProbe* releasing = Loose( "releasing", CRect< int >( 0, 0, 100, 100 ), true );
	CMouse::GetSingleton()->AddMouseable( moving );
	CMouse::GetSingleton()->AddMouseable( releasing );
	Hit( "last", CRect< int >( 0, 0, 100, 100 ), true );
	moving->onMove = [moving]() { delete moving; };
	releasing->onUp = [releasing]() { delete releasing; };

	// moving is a swallower, but once it has deleted itself that no longer counts, and releasing
	// hears the move too. In the same way the first Up goes on from releasing to last.
	Move( 10, 10 );
	Down();
	Up();
	Move( 20, 20 );
	Down();
	Up();
	EXPECT_EQ( ( Trace{ "moving:move(10,10)", "releasing:move(10,10)", "releasing:down(1)", "releasing:up(1)",
		"last:up(1)", "last:move(20,20)", "last:down(1)", "last:up(1)" } ), trace );
}

TEST_F(MouseTest, AMouseableDeletedInItsPressLeavesNothingPressed)
{
	CProbe* global = Loose( "global", CRect< int >(), false );
	CMouse::GetSingleton()->AddGlobalMouseable( global );
	Global( "second" );
	global->onDown = [global]() { delete global; };
	CProbe* button = Loose( "button", CRect< int >( 0, 0, 100, 100 ), true );
	CMouse::GetSingleton()->AddMouseable( button );
	button->onDown = [button]() { delete button; };
	Hit( "after", CRect< int >( 0, 0, 100, 100 ), true );

	Move( 10, 10 );
	trace.clear();
	Down();
	// A removed global mouseable ends the global walk; a removed hit-tested
	// one ends the press.
	EXPECT_EQ( ( Trace{ "global:down(1)", "button:down(1)" } ), trace );
	trace.clear();
	// 500,500 is outside the rectangles, so a hit-tested probe could hear the Up only as the
	// pressed one, and the deleted button must not be remembered as that.
	Move( 500, 500 );
	Up();
	EXPECT_EQ( ( Trace{ "second:move(500,500)", "second:rel(0,0)", "second:up(1)" } ), trace );
}

TEST_F(MouseTest, MouseablesUnregisterThroughTheRegistryWhenDestroyed)
{
	ASSERT_EQ( static_cast< IMouseableRegistry* >( CMouse::GetSingleton() ), GetMouseableRegistry() );
	CProbe* both = Loose( "both", CRect< int >( 0, 0, 100, 100 ), true );
	CMouse::GetSingleton()->AddMouseable( both );
	CMouse::GetSingleton()->AddGlobalMouseable( both );
	// On both lists, the probe hears the move and the press twice. It is also hovered and pressed
	// when it is deleted, so a leftover of any of these would show as a call on freed memory.
	Move( 10, 10 );
	Down();
	delete both;
	Move( 20, 20 );
	Up();
	EXPECT_EQ( ( Trace{ "both:move(10,10)", "both:move(10,10)", "both:rel(0,0)", "both:down(1)", "both:down(1)" } ), trace );
	EXPECT_EQ( 20, CMouse::GetSingleton()->GetMouseX() );
	EXPECT_EQ( 20, CMouse::GetSingleton()->GetMouseY() );
}

TEST_F(MouseTest, AnObjectAddedTwiceIsCalledTwiceAndRemovedOnceAtATime)
{
	CProbe* twice = Hit( "twice", CRect< int >( 0, 0, 100, 100 ), false );
	CMouse::GetSingleton()->AddMouseable( twice );
	Move( 1, 1 );
	CMouse::GetSingleton()->RemoveMouseable( twice );
	Move( 2, 2 );
	// This removes the last entry; the call after it finds none and does nothing.
	CMouse::GetSingleton()->RemoveMouseable( twice );
	CMouse::GetSingleton()->RemoveMouseable( twice );
	Move( 3, 3 );
	EXPECT_EQ( ( Trace{ "twice:move(1,1)", "twice:move(1,1)", "twice:move(2,2)" } ), trace );
}

TEST_F(MouseTest, TakingThePointerReleasesTheHeldButtonsToTheScenesOnlyAndOnce)
{
	Global( "scene" );
	Hit( "button", CRect< int >( 0, 0, 100, 100 ), true );
	Move( 10, 10 );
	Down( 1 );
	Down( 4 );
	EXPECT_EQ( 5, CMouse::GetSingleton()->GetHeldButtons() );
	trace.clear();

	// Each held button is released to the global probes. The button probe gets no up, although it
	// is pressed and the pointer is on it.
	CMouse::GetSingleton()->EndGestures();
	EXPECT_EQ( ( Trace{ "scene:up(1)", "scene:up(4)" } ), trace ) << "the pressed button clicks nothing";
	EXPECT_EQ( 0, CMouse::GetSingleton()->GetHeldButtons() );
	trace.clear();
	CMouse::GetSingleton()->EndGestures();
	EXPECT_TRUE( trace.empty() ) << "nothing is held any more";

	// The player's own releases come later: they were delivered already.
	Up( 1 );
	Up( 4 );
	EXPECT_TRUE( trace.empty() );
	// The next gesture is whole again.
	Down( 1 );
	Up( 1 );
	// No release is waiting to be skipped any more, so this one passes even without a press, as in
	// the tests above.
	Up( 1 );
	EXPECT_EQ( ( Trace{ "scene:down(1)", "button:down(1)", "scene:up(1)", "button:up(1)", "scene:up(1)", "button:up(1)" } ), trace );
}

TEST_F(MouseTest, TheWindowLosingTheFocusEndsTheGestureUnderWay)
{
	Global( "scene" );
	Down( 1 );
	CEventBridge::GetSingleton()->OnFocusChange( true );
	EXPECT_EQ( ( Trace{ "scene:down(1)" } ), trace ) << "gaining the focus takes nothing";
	CEventBridge::GetSingleton()->OnFocusChange( false );
	EXPECT_EQ( ( Trace{ "scene:down(1)", "scene:up(1)" } ), trace );
	Up( 1 );
	EXPECT_EQ( ( Trace{ "scene:down(1)", "scene:up(1)" } ), trace ) << "the late release is not heard again";
}

TEST_F(MouseTest, APressThatTakesThePointerGoesNoFurther)
{
	CProbe* menu = Global( "menu" );
	Global( "scene" );
	Hit( "button", CRect< int >( 0, 0, 100, 100 ), true );
	// Button 1 already counts as held inside its own press, so EndGestures releases it to both
	// global probes at once. The press then stops before scene and button, and the later Up is
	// skipped.
	menu->onDown = []() { CMouse::GetSingleton()->EndGestures(); };
	Move( 10, 10 );
	trace.clear();
	Down( 1 );
	Up( 1 );
	// A scene may hear a release of a press it never heard; none is left
	// holding a gesture.
	EXPECT_EQ( ( Trace{ "menu:down(1)", "menu:up(1)", "scene:up(1)" } ), trace );
}

} // namespace
} // namespace vorn
