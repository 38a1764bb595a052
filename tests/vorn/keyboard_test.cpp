#include "vorn/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vorn/eventbridge.h"
#include "vorn/keynames.h"

namespace vorn {
namespace {

typedef std::vector< std::string > Trace;

// The key state table is indexed by SDL key code, which for letters is the
// letter's own code.
const int KEY_A = 'a';

// Writes "name+" for a press and "name-" for a release it receives, and
// "name?" when it is asked whether it consumes.
class CProbeEvent : public IKeyEvent
{
public:
	CProbeEvent(Trace& trace, const std::string& name, bool consumes = false, bool onDown = true, bool onUp = false)
		: myTrace( trace ), myName( name ), myConsumes( consumes ), myOnDown( onDown ), myOnUp( onUp ) {}

	void Execute(int key) override { lastKey = key; }
	void OnKeyDown(int key) override
	{
		myTrace.push_back( myName + "+" );
		Execute( key );
		if( onDown )
			onDown();
	}
	void OnKeyUp(int key) override
	{
		myTrace.push_back( myName + "-" );
		Execute( key );
		if( onUp )
			onUp();
	}
	bool FiresOnKeyDown() const override { return myOnDown; }
	bool FiresOnKeyUp() const override { return myOnUp; }
	bool ConsumesKey() const override
	{
		myTrace.push_back( myName + "?" );
		return myConsumes;
	}
	void SetKeyStates(const bool* states) override { keyStates = states; }

	int lastKey = -1;
	const bool* keyStates = nullptr;
	std::function< void() > onDown;
	std::function< void() > onUp;

private:
	Trace& myTrace;
	std::string myName;
	bool myConsumes;
	bool myOnDown;
	bool myOnUp;
};

class KeyboardTest : public ::testing::Test
{
protected:
	KeyboardTest() { Reset(); }
	~KeyboardTest() override { Reset(); }

	static void Reset()
	{
		if( CKeyboard::HasSingleton() )
			delete CKeyboard::GetSingleton();
	}

	static void Press(int key) { CEventBridge::GetSingleton()->OnKeyDown( key, 0 ); }
	static void Release(int key) { CEventBridge::GetSingleton()->OnKeyUp( key, 0 ); }

	CProbeEvent* Bind(int key, const std::string& name, int priority, bool consumes = false, bool onDown = true, bool onUp = false)
	{
		CProbeEvent* event = new CProbeEvent( trace, name, consumes, onDown, onUp );
		CKeyboard::GetSingleton()->AddKeyEvent( key, CSmartPtr< IKeyEvent >( event ), priority );
		return event;
	}

	CProbeEvent* Global(const std::string& name, int priority, bool consumes = false)
	{
		globals.emplace_back( new CProbeEvent( trace, name, consumes, true, true ) );
		CKeyboard::GetSingleton()->AddGlobalKeyEvent( globals.back().get(), priority );
		return globals.back().get();
	}

	Trace trace;
	std::vector< std::unique_ptr< CProbeEvent > > globals;
};

// One press of a key with bindings (b...) and global events (g...): who hears
// it and in which order.
struct SDispatchCase
{
	const char* what;
	struct SEvent { const char* name; int priority; bool consumes; bool global; bool onDown; };
	std::vector< SEvent > events;
	Trace expected;
};

TEST_F(KeyboardTest, APressIsOfferedInPriorityOrderUntilConsumed)
{
	const SDispatchCase cases[] = {
		{ "lower priority first, whatever the order of adding",
			{ { "b20", 20, false, false, true }, { "b5", 5, false, false, true } },
			{ "b5+", "b5?", "b20+", "b20?" } },
		{ "equal priority: the one added later first",
			{ { "first", 10, false, false, true }, { "second", 10, false, false, true } },
			{ "second+", "second?", "first+", "first?" } },
		{ "a consuming global event of priority 5 keeps a binding of 10 silent",
			{ { "b10", 10, false, false, true }, { "g5", 5, true, true, true } },
			{ "g5+", "g5?" } },
		{ "a binding of priority 4 still runs before a consuming global event of priority 5",
			{ { "b10", 10, false, false, true }, { "b4", 4, false, false, true }, { "g5", 5, true, true, true } },
			{ "b4+", "b4?", "g5+", "g5?" } },
		{ "a global event that does not consume hears the key once, before the binding",
			{ { "b10", 10, false, false, true }, { "g5", 5, false, true, true } },
			{ "g5+", "g5?", "b10+", "b10?" } },
		{ "at equal priority the global event goes first",
			{ { "b10", 10, false, false, true }, { "g10", 10, false, true, true } },
			{ "g10+", "g10?", "b10+", "b10?" } },
		{ "a global event of a higher number hears the key after every binding",
			{ { "b10", 10, false, false, true }, { "b3", 3, false, false, true }, { "g50", 50, false, true, true } },
			{ "b3+", "b3?", "b10+", "b10?", "g50+", "g50?" } },
		{ "a consuming binding stops the bindings after it, not the global events",
			{ { "b10", 10, false, false, true }, { "b1", 1, true, false, true }, { "g20", 20, false, true, true }, { "g30", 30, false, true, true } },
			{ "b1+", "b1?", "g20+", "g20?", "g30+", "g30?" } },
		{ "a consuming global event among the late ones stops the rest of them",
			{ { "b1", 1, false, false, true }, { "g20", 20, true, true, true }, { "g30", 30, false, true, true } },
			{ "b1+", "b1?", "g20+", "g20?" } },
		{ "an event that does not fire on a press is not asked and cannot stop it",
			{ { "b10", 10, false, false, true }, { "up1", 1, true, false, false } },
			{ "b10+", "b10?" } },
	};

	for( const SDispatchCase& entry : cases )
	{
		Reset();
		trace.clear();
		globals.clear();
		const int key = NameToKey( "a" );
		for( const SDispatchCase::SEvent& event : entry.events )
		{
			if( event.global )
				Global( event.name, event.priority, event.consumes );
			else
				Bind( key, event.name, event.priority, event.consumes, event.onDown );
		}
		Press( key );
		CKeyboard::GetSingleton()->Update();
		EXPECT_EQ( entry.expected, trace ) << entry.what;
		// Globals must leave before their objects go.
		for( auto& global : globals )
			CKeyboard::GetSingleton()->RemoveGlobalKeyEvent( global.get() );
	}
}

TEST_F(KeyboardTest, AKeyWithoutBindingOnlyChangesItsState)
{
	Global( "ui", 5 );
	CProbeEvent* combo = new CProbeEvent( trace, "combo" );
	CKeyboard::GetSingleton()->AddMultiKeyEvent( { 'b' }, CSmartPtr< IKeyEvent >( combo ), 10 );
	ASSERT_NE( nullptr, combo->keyStates );

	Press( 'a' );
	CKeyboard::GetSingleton()->Update();
	EXPECT_TRUE( trace.empty() );
	EXPECT_TRUE( combo->keyStates[ KEY_A ] );

	Release( 'a' );
	CKeyboard::GetSingleton()->Update();
	EXPECT_TRUE( trace.empty() );
	EXPECT_FALSE( combo->keyStates[ KEY_A ] );
	CKeyboard::GetSingleton()->RemoveGlobalKeyEvent( globals.back().get() );
}

TEST_F(KeyboardTest, PressesOfAFrameGoBeforeItsReleases)
{
	CProbeEvent* event = Bind( 'a', "a", 10, false, true, true );
	CKeyboard::GetSingleton()->AddMultiKeyEvent( {}, CSmartPtr< IKeyEvent >( new CProbeEvent( trace, "states" ) ), 10 );

	// Nothing is dispatched before the update.
	Press( 'a' );
	Release( 'a' );
	EXPECT_TRUE( trace.empty() );
	CKeyboard::GetSingleton()->Update();
	EXPECT_EQ( ( Trace{ "a+", "a?", "a-", "a?" } ), trace );
	EXPECT_EQ( 'a', event->lastKey );

	// Released and pressed again within one frame: still a press first, so
	// the key ends the frame released.
	Press( 'a' );
	CKeyboard::GetSingleton()->Update();
	trace.clear();
	Release( 'a' );
	Press( 'a' );
	CKeyboard::GetSingleton()->Update();
	EXPECT_EQ( ( Trace{ "a+", "a?", "a-", "a?" } ), trace );

	CProbeEvent* watcher = new CProbeEvent( trace, "watch" );
	CKeyboard::GetSingleton()->AddMultiKeyEvent( { 'z' }, CSmartPtr< IKeyEvent >( watcher ), 10 );
	EXPECT_FALSE( watcher->keyStates[ KEY_A ] );
}

TEST_F(KeyboardTest, EventsSeeTheNewStateOfTheirKey)
{
	bool heldAtPress = false;
	CProbeEvent* combo = new CProbeEvent( trace, "combo" );
	CKeyboard::GetSingleton()->AddMultiKeyEvent( { 'a' }, CSmartPtr< IKeyEvent >( combo ), 10 );
	combo->onDown = [&]() { heldAtPress = combo->keyStates[ KEY_A ]; };
	Press( 'a' );
	CKeyboard::GetSingleton()->Update();
	EXPECT_TRUE( heldAtPress );
}

// A key held when the window loses the focus is released elsewhere: it must
// not stay held, or a later single key would run a combination with it.
TEST_F(KeyboardTest, LosingTheWindowFocusReleasesEveryKey)
{
	const int ctrl = NameToKey( "left_ctrl" );
	struct { const char* what; bool frameBeforeLoss; std::vector< bool > focusChanges; bool held; } cases[] = {
		{ "the window keeps the focus", true, {}, true },
		{ "the focus goes after the press was dispatched", true, { false }, false },
		{ "the focus goes before the press was dispatched", false, { false }, false },
		{ "the focus goes and comes back", true, { false, true }, false },
		{ "the window is told it has the focus", true, { true }, true },
	};
	for( const auto& entry : cases )
	{
		Reset();
		trace.clear();
		CProbeEvent* combo = new CProbeEvent( trace, "combo" );
		CKeyboard::GetSingleton()->AddMultiKeyEvent( { ctrl, 's' }, CSmartPtr< IKeyEvent >( combo ), 10 );
		Press( ctrl );
		if( entry.frameBeforeLoss )
			CKeyboard::GetSingleton()->Update();
		for( bool focused : entry.focusChanges )
			CEventBridge::GetSingleton()->OnFocusChange( focused );
		CKeyboard::GetSingleton()->Update();
		EXPECT_EQ( entry.held, combo->keyStates[ ctrl ] ) << entry.what;
		// The press itself was dispatched in every case.
		EXPECT_EQ( "combo+", trace.empty() ? "" : trace.front() ) << entry.what;
	}
}

TEST_F(KeyboardTest, ACombinationRegistersUnderEachKeyAsOftenAsListed)
{
	CProbeEvent* combo = new CProbeEvent( trace, "combo" );
	CKeyboard::GetSingleton()->AddMultiKeyEvent( { 'a', 'b', 'a' }, CSmartPtr< IKeyEvent >( combo ), 7 );
	EXPECT_EQ( 7, combo->GetPriority() );

	Press( 'a' );
	Press( 'b' );
	CKeyboard::GetSingleton()->Update();
	EXPECT_EQ( ( Trace{ "combo+", "combo?", "combo+", "combo?", "combo+", "combo?" } ), trace );
}

TEST_F(KeyboardTest, CodesOutsideTheStateTableAreNotQueued)
{
	Bind( KEY_CODE_COUNT, "beyond", 10 );
	Bind( -1, "negative", 10 );
	Press( KEY_CODE_COUNT );
	Press( -1 );
	Press( 100000 );
	Release( KEY_CODE_COUNT );
	CKeyboard::GetSingleton()->Update();
	EXPECT_TRUE( trace.empty() );
}

TEST_F(KeyboardTest, AnEmptyHandleOrNullGlobalEventIsIgnored)
{
	CKeyboard::GetSingleton()->AddKeyEvent( 'a', CSmartPtr< IKeyEvent >(), 10 );
	CKeyboard::GetSingleton()->AddMultiKeyEvent( { 'a' }, CSmartPtr< IKeyEvent >(), 10 );
	CKeyboard::GetSingleton()->AddGlobalKeyEvent( nullptr, 10 );
	Press( 'a' );
	CKeyboard::GetSingleton()->Update();
	Bind( 'a', "a", 10 );
	Press( 'a' );
	CKeyboard::GetSingleton()->Update();
	EXPECT_EQ( ( Trace{ "a+", "a?" } ), trace );
}

// An event may change the keyboard from inside the dispatch: a global event
// removed by an earlier one is not offered the key any more, and bindings
// added meanwhile do not disturb the walk.
TEST_F(KeyboardTest, EventsMayChangeTheKeyboardDuringTheDispatch)
{
	CProbeEvent* late = Global( "late", 50 );
	CProbeEvent* first = Bind( 'a', "first", 1 );
	first->onDown = [&]() {
		CKeyboard::GetSingleton()->RemoveGlobalKeyEvent( late );
		for( int i = 0; i < 20; ++i )
			Bind( 'a', "added", 1 + i % 3 );
		Global( "new", 60 );
	};
	Bind( 'a', "second", 2 );

	Press( 'a' );
	CKeyboard::GetSingleton()->Update();
	ASSERT_GE( trace.size(), 2u );
	EXPECT_EQ( "first+", trace[ 0 ] );
	EXPECT_EQ( trace.end(), std::find( trace.begin(), trace.end(), "late+" ) );
	EXPECT_NE( trace.end(), std::find( trace.begin(), trace.end(), "second+" ) );
	for( auto& global : globals )
		CKeyboard::GetSingleton()->RemoveGlobalKeyEvent( global.get() );
}

// What a key's press runs, runs inside the dispatch of the press, and only
// there: the game tells a key press's own lines by it. A release is no
// press.
TEST_F(KeyboardTest, TheKeyboardSaysWhileItHandsAPressToItsEvents)
{
	std::vector< bool > seen;
	CProbeEvent* binding = Bind( 'a', "binding", 5 );
	binding->onDown = [&]() { seen.push_back( CKeyboard::GetSingleton()->IsDispatchingPress() ); };
	CProbeEvent* global = Global( "global", 1 );
	global->onDown = binding->onDown;
	CProbeEvent* released = Bind( 'b', "released", 5, false, false, true );

	EXPECT_FALSE( CKeyboard::GetSingleton()->IsDispatchingPress() );
	Press( 'a' );
	EXPECT_FALSE( CKeyboard::GetSingleton()->IsDispatchingPress() ) << "a press only queues up";
	CKeyboard::GetSingleton()->Update();
	EXPECT_EQ( ( std::vector< bool >{ true, true } ), seen );
	EXPECT_FALSE( CKeyboard::GetSingleton()->IsDispatchingPress() ) << "the dispatch has ended";

	// The releases of a frame come after its presses.
	bool releasing = true;
	released->onUp = [&]() { releasing = CKeyboard::GetSingleton()->IsDispatchingPress(); };
	Press( 'a' );
	Release( 'b' );
	CKeyboard::GetSingleton()->Update();
	EXPECT_FALSE( releasing );
	CKeyboard::GetSingleton()->RemoveGlobalKeyEvent( global );
}

// A slow frame pumps a press and the moves after it before the press is
// handed on: the press keeps the place of the last move before it.
TEST_F(KeyboardTest, APressKeepsWhereThePointerWasWhenTheKeyWentDown)
{
	struct SSeen { bool known; int x; int y; };
	std::vector< SSeen > seen;
	const auto look = [&]() {
		SSeen at{ false, -1, -1 };
		at.known = CKeyboard::GetSingleton()->GetPressPointer( at.x, at.y );
		seen.push_back( at );
	};
	Bind( 'a', "a", 5 )->onDown = look;
	Bind( 'b', "b", 5 )->onDown = look;
	CProbeEvent* released = Bind( 'c', "c", 5, false, false, true );
	released->onUp = look;
	CEventBridge* bridge = CEventBridge::GetSingleton();

	Press( 'a' );
	CKeyboard::GetSingleton()->Update();
	ASSERT_EQ( 1u, seen.size() );
	EXPECT_FALSE( seen[ 0 ].known ) << "no pointer was heard before the press";

	seen.clear();
	bridge->OnMouseMove( 10, 20, 0, 0 );
	Press( 'a' );
	bridge->OnMouseMove( 30, 40, 20, 20 );
	Press( 'b' );
	Release( 'c' );
	bridge->OnMouseMove( 50, 60, 20, 20 );
	int x = -1, y = -1;
	EXPECT_FALSE( CKeyboard::GetSingleton()->GetPressPointer( x, y ) ) << "a press only queues up";
	CKeyboard::GetSingleton()->Update();
	ASSERT_EQ( 3u, seen.size() );
	EXPECT_TRUE( seen[ 0 ].known && seen[ 0 ].x == 10 && seen[ 0 ].y == 20 ) << seen[ 0 ].x << ", " << seen[ 0 ].y;
	EXPECT_TRUE( seen[ 1 ].known && seen[ 1 ].x == 30 && seen[ 1 ].y == 40 ) << seen[ 1 ].x << ", " << seen[ 1 ].y;
	EXPECT_FALSE( seen[ 2 ].known ) << "a release is no press";
	EXPECT_FALSE( CKeyboard::GetSingleton()->GetPressPointer( x, y ) ) << "the dispatch has ended";
}

// A global event that claims keys while its flag is up, as the ui task does
// while a text input has the focus.
class CClaimingEvent : public CProbeEvent
{
public:
	CClaimingEvent(Trace& trace, const bool& claiming) : CProbeEvent( trace, "claimer", false, true, true ), myClaiming( claiming ) {}
	bool ClaimsKeyOnArrival(int) const override { return myClaiming; }

private:
	const bool& myClaiming;
};

// Acts on a press as it goes down, as the ui task types it into a dialog
// that the key then closes.
class CFlagLowerer : public IKeyboardListener
{
public:
	void OnKeyDown(int) override
	{
		if( flag )
			*flag = false;
	}
	void OnKeyUp(int) override {}
	bool* flag = nullptr;
};

// At a static address, below the keyboard's own listener on the heap: the
// bridge calls it first.
CFlagLowerer ourLowerer;

// A key claimed as it arrives is the claimer's, whatever holds by the
// frame's dispatch: a binding before the claimer in priority hears it, the
// claimer consumes it, no binding after it hears its press or the release
// that ends it. A key that arrived unclaimed reaches every binding, also
// when the claimer would claim it by the dispatch.
TEST_F(KeyboardTest, AKeyIsTheClaimersWhenItWasClaimedAsItArrived)
{
	enum EMeanwhile { NOTHING, FLAG_UP, FLAG_DOWN, LOWERED_AS_IT_GOES_DOWN, CLAIMER_LEAVES };
	const Trace unclaimed{ "b4+", "b4?", "claimer+", "claimer?", "b10+", "b10?", "claimer-", "claimer?", "b10-", "b10?" };
	const Trace claimed{ "b4+", "b4?", "claimer+", "claimer?", "claimer-", "claimer?" };
	const struct
	{
		const char* what;
		bool claimingAtArrival;
		EMeanwhile meanwhile;
		bool releasedNextFrame;
		Trace expected;
	} cases[] = {
		{ "unclaimed", false, NOTHING, false, unclaimed },
		{ "claimed", true, NOTHING, false, claimed },
		{ "unclaimed, claiming by the dispatch", false, FLAG_UP, false, unclaimed },
		{ "claimed, no longer claiming by the dispatch", true, FLAG_DOWN, false, claimed },
		{ "claimed, no longer claiming once a listener acted on the press", true, LOWERED_AS_IT_GOES_DOWN, false, claimed },
		{ "unclaimed, released a frame later while claiming", false, FLAG_UP, true, unclaimed },
		{ "claimed, released a frame later while not claiming", true, FLAG_DOWN, true, claimed },
		{ "claimed by an event that left before the dispatch", true, CLAIMER_LEAVES, false, { "b4+", "b4?" } },
	};
	CEventBridge::GetSingleton()->AddKeyboardListener( &ourLowerer );
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.what );
		Reset();
		trace.clear();
		bool claiming = c.claimingAtArrival;
		CClaimingEvent claimer( trace, claiming );
		Bind( 'a', "b10", 10, false, true, true );
		Bind( 'a', "b4", 4 );
		CKeyboard::GetSingleton()->AddGlobalKeyEvent( &claimer, 5 );
		ourLowerer.flag = c.meanwhile == LOWERED_AS_IT_GOES_DOWN ? &claiming : nullptr;

		Press( 'a' );
		if( c.releasedNextFrame )
			CKeyboard::GetSingleton()->Update();
		if( c.meanwhile == FLAG_UP || c.meanwhile == FLAG_DOWN )
			claiming = c.meanwhile == FLAG_UP;
		else if( c.meanwhile == CLAIMER_LEAVES )
			CKeyboard::GetSingleton()->RemoveGlobalKeyEvent( &claimer );
		Release( 'a' );
		CKeyboard::GetSingleton()->Update();
		EXPECT_EQ( c.expected, trace );
		CKeyboard::GetSingleton()->RemoveGlobalKeyEvent( &claimer );
	}
	CEventBridge::GetSingleton()->RemoveKeyboardListener( &ourLowerer );
}

TEST_F(KeyboardTest, GlobalEventsAreStableSortedAndRemovedOnce)
{
	Bind( 'a', "b", 100 );
	CProbeEvent* g1 = Global( "g1", 10 );
	Global( "g2", 5 );
	Global( "g3", 10 );
	CKeyboard::GetSingleton()->AddGlobalKeyEvent( g1, 10 );

	Press( 'a' );
	CKeyboard::GetSingleton()->Update();
	EXPECT_EQ( ( Trace{ "g2+", "g2?", "g1+", "g1?", "g3+", "g3?", "g1+", "g1?", "b+", "b?" } ), trace );

	trace.clear();
	CKeyboard::GetSingleton()->RemoveGlobalKeyEvent( g1 );
	Press( 'a' );
	CKeyboard::GetSingleton()->Update();
	EXPECT_EQ( ( Trace{ "g2+", "g2?", "g3+", "g3?", "g1+", "g1?", "b+", "b?" } ), trace );
	for( auto& global : globals )
	{
		CKeyboard::GetSingleton()->RemoveGlobalKeyEvent( global.get() );
		CKeyboard::GetSingleton()->RemoveGlobalKeyEvent( global.get() );
	}
}

TEST_F(KeyboardTest, TheKeyboardLeavesTheBridgeAndReleasesItsBindings)
{
	bool deleted = false;
	struct CWatched : public IKeyEvent
	{
		explicit CWatched(bool& flag) : myFlag( flag ) {}
		~CWatched() override { myFlag = true; }
		void Execute(int) override {}
		bool& myFlag;
	};
	CKeyboard::GetSingleton()->AddKeyEvent( 'a', CSmartPtr< IKeyEvent >( new CWatched( deleted ) ), 10 );
	delete CKeyboard::GetSingleton();
	EXPECT_TRUE( deleted );
	// The bridge no longer knows the keyboard.
	Press( 'a' );
}

} // namespace
} // namespace vorn
