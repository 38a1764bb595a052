/*
 * Fires window, key, mouse and cursor events at the event bridge and checks which listeners hear
 * them, in what order and how often. Recorders turn each call into a line of text in the shared
 * calls vector, which a test compares with the expected lines and clears between steps. The
 * fixture empties that vector and fetches the bridge before a test and deletes the bridge
 * afterwards. Much of the work is about listeners that leave, or are deleted, while the bridge is
 * still walking through its listeners.
 */
#include "vorn/eventbridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace vorn;

namespace {

// Every call any recorder receives, in the order received.
std::vector< std::string > calls;

// Joins both parts with a colon: "a" and "resize 640x480" become "a:resize 640x480".
void Record(const std::string& who, const std::string& what) { calls.push_back( who + ":" + what ); }

class CWindowRecorder : public IWindowListener
{
public:
	explicit CWindowRecorder(std::string name) : myName( std::move( name ) ) {}
	void OnResize(int width, int height) override { Record( myName, "resize " + std::to_string( width ) + "x" + std::to_string( height ) ); }
	void OnFocus(bool focused) override { Record( myName, focused ? "focus" : "blur" ); }
	void OnFileDropped(const std::string& path) override { Record( myName, "drop " + path ); }

private:
	std::string myName;
};

class CKeyRecorder : public IKeyboardListener
{
public:
	explicit CKeyRecorder(std::string name) : myName( std::move( name ) ) {}
	// The base call stores the character so that GetLastChar still works; the override only adds
	// the record.
	void SetLastChar(int c) override { IKeyboardListener::SetLastChar( c ); Record( myName, "char " + std::to_string( c ) ); }
	void OnKeyArriving(int key) override { Record( myName, "arriving " + std::to_string( key ) ); }
	void OnKeyDown(int key) override { Record( myName, "down " + std::to_string( key ) ); }
	void OnKeyUp(int key) override { Record( myName, "up " + std::to_string( key ) ); }

private:
	std::string myName;
};

class CMouseRecorder : public IMouseListener
{
public:
	explicit CMouseRecorder(std::string name, bool leaveOnRelease = false)
		: myName( std::move( name ) ), myLeaveOnRelease( leaveOnRelease ) {}
	void OnMouseMove(int x, int y) override { Record( myName, "move " + std::to_string( x ) + "," + std::to_string( y ) ); }
	void OnMouseRelativeMove(int dx, int dy) override { Record( myName, "rel " + std::to_string( dx ) + "," + std::to_string( dy ) ); }
	void OnMouseButtonDown(int button) override { Record( myName, "press " + std::to_string( button ) ); }
	// With leaveOnRelease set, the listener removes itself while the bridge is in the middle of
	// calling it. It records first, so its own call still shows in the log.
	void OnMouseButtonUp(int button) override
	{
		Record( myName, "release " + std::to_string( button ) );
		if( myLeaveOnRelease )
			CEventBridge::GetSingleton()->RemoveMouseListener( this );
	}

private:
	std::string myName;
	bool myLeaveOnRelease;
};

class CHardwareRecorder : public IMouseHardware
{
public:
	void ShowCursor() override { Record( "hw", "show" ); }
	void HideCursor() override { Record( "hw", "hide" ); }
	void SetCursor(int kind) override { Record( "hw", "cursor " + std::to_string( kind ) ); }
	void GrabInput(bool grab) override { Record( "hw", grab ? "grab" : "free" ); }
};

class EventBridgeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		calls.clear();
		bridge = CEventBridge::GetSingleton();
	}
	// Listeners local to a test body are destroyed before this runs, so they leave a bridge that
	// still exists. Deleting it keeps sizes and registrations from reaching the next test of this
	// fixture.
	void TearDown() override { delete CEventBridge::GetSingleton(); }

	CEventBridge* bridge = nullptr;
};

// Gives the braced list a vector type and keeps its commas inside parentheses; EXPECT_EQ would
// otherwise take them as separators between macro arguments.
std::vector< std::string > Expect(std::initializer_list< std::string > list) { return list; }

TEST_F(EventBridgeTest, LastSizeStartsAtZeroAndFollowsResizesWithoutRecords)
{
	EXPECT_EQ( 0, bridge->GetLastWidth() );
	EXPECT_EQ( 0, bridge->GetLastHeight() );
	bridge->OnResize( 800, 600 );
	EXPECT_EQ( 800, bridge->GetLastWidth() );
	EXPECT_EQ( 600, bridge->GetLastHeight() );
	EXPECT_TRUE( calls.empty() );
}

TEST_F(EventBridgeTest, WindowListenerRegisteredTwiceHasOneEntryButTwoResizeRecords)
{
	CWindowRecorder a( "a" );
	bridge->AddWindowListener( &a );
	bridge->AddWindowListener( &a );

	bridge->OnFocusChange( false );
	bridge->OnFileDrop( "/tmp/level.png" );
	bridge->OnResize( 640, 480 );
	// The second add made no second listener entry, so focus and drop come once. It did add a
	// second resize record, so the resize comes twice.
	EXPECT_EQ( Expect( { "a:blur", "a:drop /tmp/level.png", "a:resize 640x480", "a:resize 640x480" } ), calls );

	calls.clear();
	// One removal must clear the entry and both resize records, although the listener was added
	// twice.
	bridge->RemoveWindowListener( &a );
	bridge->OnFocusChange( true );
	bridge->OnResize( 10, 10 );
	EXPECT_TRUE( calls.empty() );
}

TEST_F(EventBridgeTest, ResizeRecordsAreCalledInOrderOfAdditionWhateverTheAddresses)
{
	// Array elements have rising addresses, so "low" is known to lie before "high". Adding them in
	// reverse makes order of addition and order of address give different results.
	CWindowRecorder pair[ 2 ] = { CWindowRecorder( "low" ), CWindowRecorder( "high" ) };
	bridge->AddWindowListener( &pair[ 1 ] );
	bridge->AddWindowListener( &pair[ 0 ] );

	bridge->OnResize( 1, 2 );
	EXPECT_EQ( Expect( { "high:resize 1x2", "low:resize 1x2" } ), calls );

	calls.clear();
	bridge->OnFocusChange( true );
	// Focus calls follow the addresses, unlike the resize calls above, for the same two listeners.
	EXPECT_EQ( Expect( { "low:focus", "high:focus" } ), calls );
}

// What a listener does with a press (a Return that closes a dialog) comes
// after every listener has heard the press arrive.
TEST_F(EventBridgeTest, KeyboardListenersRunInAddressOrderEachWithItsCharacterFirst_AllHearAPressArriveFirst)
{
	CKeyRecorder pair[ 2 ] = { CKeyRecorder( "low" ), CKeyRecorder( "high" ) };
	bridge->AddKeyboardListener( &pair[ 1 ] );
	bridge->AddKeyboardListener( &pair[ 0 ] );

	bridge->OnKeyDown( 97, 'a' );
	bridge->OnKeyUp( 273, 0 );
	// A press makes two rounds: character and arriving for both listeners, then character and down
	// for both. A release makes a single round without arriving.
	EXPECT_EQ( Expect( { "low:char 97", "low:arriving 97", "high:char 97", "high:arriving 97",
		"low:char 97", "low:down 97", "high:char 97", "high:down 97",
		"low:char 0", "low:up 273", "high:char 0", "high:up 273" } ), calls );
	// The release carried character 0, which replaced the 97 stored by the press.
	EXPECT_EQ( 0, pair[ 0 ].GetLastChar() );
}

TEST_F(EventBridgeTest, LastCharacterIsKeptByTheDefaultListener)
{
	// Overrides just the two key handlers, so the inherited SetLastChar does the storing that is
	// tested here.
	struct CPlain : IKeyboardListener
	{
		void OnKeyDown(int) override {}
		void OnKeyUp(int) override {}
	} plain;
	EXPECT_EQ( 0, plain.GetLastChar() );
	bridge->AddKeyboardListener( &plain );
	bridge->OnKeyDown( 120, 'x' );
	EXPECT_EQ( 'x', plain.GetLastChar() );
	// An accent composed with a dead key: no key, a letter beyond ASCII.
	bridge->OnKeyDown( 0, 0xE9 );
	// 0xE9 is 233. Squeezed through a signed 8-bit char it would come back as -23, so the value
	// has to travel as an int.
	EXPECT_EQ( 0xE9, plain.GetLastChar() );
}

TEST_F(EventBridgeTest, MouseMoveGivesPositionThenMotionToEachListener)
{
	CMouseRecorder pair[ 2 ] = { CMouseRecorder( "low" ), CMouseRecorder( "high" ) };
	bridge->AddMouseListener( &pair[ 1 ] );
	bridge->AddMouseListener( &pair[ 0 ] );
	// Adding the same mouse listener again must not give it a second call; "low" appears once per
	// event below.
	bridge->AddMouseListener( &pair[ 0 ] );

	bridge->OnMouseMove( 512, 384, -3, 4 );
	bridge->OnMouseButtonDown( 4 );
	// One listener gets its position and its motion before the next listener is called, rather
	// than all positions first and then all motions.
	EXPECT_EQ( Expect( { "low:move 512,384", "low:rel -3,4", "high:move 512,384", "high:rel -3,4",
		"low:press 4", "high:press 4" } ), calls );
}

TEST_F(EventBridgeTest, ListenerLeavingOnReleaseDoesNotStopTheOthers)
{
	struct Case { bool lowLeaves; bool highLeaves; std::vector< std::string > expected; };
	const Case cases[] = {
		{ true, false, { "low:release 1", "high:release 1" } },
		{ false, true, { "low:release 1", "high:release 1" } },
		{ true, true, { "low:release 1", "high:release 1" } },
	};
	for( const Case& c : cases )
	{
		calls.clear();
		// The recorders live for one pass of the loop. Their destructors take any that stayed out
		// of the bridge, so the next case starts without listeners.
		CMouseRecorder pair[ 2 ] = { CMouseRecorder( "low", c.lowLeaves ), CMouseRecorder( "high", c.highLeaves ) };
		bridge->AddMouseListener( &pair[ 0 ] );
		bridge->AddMouseListener( &pair[ 1 ] );
		bridge->OnMouseButtonUp( 1 );
		EXPECT_EQ( c.expected, calls );

		// Whoever left hears nothing more.
		calls.clear();
		bridge->OnMouseButtonUp( 2 );
		// Builds the lines expected from the second release. With both leaving it stays empty;
		// with only "low" leaving it holds just "high:release 2".
		std::vector< std::string > second;
		if( !c.lowLeaves )
			second.push_back( "low:release 2" );
		if( !c.highLeaves )
			second.push_back( "high:release 2" );
		EXPECT_EQ( second, calls );
	}
}

// When the sole listener removes itself, the walk has nothing left to go on to and must end there.
// The second release then finds nobody, so one line is expected from two events.
TEST_F(EventBridgeTest, OnlyListenerLeavingOnReleaseEndsTheDispatch)
{
	CMouseRecorder only( "only", true );
	bridge->AddMouseListener( &only );
	bridge->OnMouseButtonUp( 16 );
	bridge->OnMouseButtonUp( 16 );
	EXPECT_EQ( Expect( { "only:release 16" } ), calls );
}

// Hears every kind of event and, when told to, deletes itself on the first
// one it receives, the way a closed window or a finished drag goes away.
class CSelfDeleter : public IWindowListener, public IKeyboardListener, public IMouseListener
{
public:
	// Names are given here and not in a constructor because a listener's number depends on its
	// place after sorting, which is known only once the objects exist.
	void Set(std::string name, bool leave, CSelfDeleter* victim = nullptr)
	{
		myName = std::move( name );
		myLeave = leave;
		myVictim = victim;
	}
	void OnResize(int, int) override { Heard( "resize" ); }
	void OnFocus(bool) override { Heard( "focus" ); }
	void OnFileDropped(const std::string&) override { Heard( "drop" ); }
	// OnKeyArriving is not overridden, so a press is heard once, as "down", and a listener that
	// leaves does so in the second round of the press.
	void OnKeyDown(int) override { Heard( "down" ); }
	void OnKeyUp(int) override { Heard( "up" ); }
	void OnMouseMove(int, int) override { Heard( "move" ); }
	void OnMouseRelativeMove(int, int) override { Heard( "rel" ); }
	void OnMouseButtonDown(int) override { Heard( "press" ); }
	void OnMouseButtonUp(int) override { Heard( "release" ); }

private:
	// The order matters: the line is recorded while myName still exists, the victim goes next, and
	// the object itself goes last. No member may be touched after that, so the handlers do nothing
	// once this returns. Objects told to leave must come from new.
	void Heard(const char* what)
	{
		Record( myName, what );
		delete myVictim;
		// Without this a second event would delete the same victim again.
		myVictim = nullptr;
		if( myLeave )
			delete this;
	}

	std::string myName;
	bool myLeave = false;
	CSelfDeleter* myVictim = nullptr;
};

TEST_F(EventBridgeTest, ListenerDeletingItselfDuringAnyEventLeavesTheOthersTheirCall)
{
	struct Case { std::string event; std::function< void(CEventBridge*) > fire; };
	const Case cases[] = {
		{ "focus", [](CEventBridge* b) { b->OnFocusChange( true ); } },
		{ "drop", [](CEventBridge* b) { b->OnFileDrop( "/tmp/x" ); } },
		{ "down", [](CEventBridge* b) { b->OnKeyDown( 32, ' ' ); } },
		{ "up", [](CEventBridge* b) { b->OnKeyUp( 32, ' ' ); } },
		{ "move", [](CEventBridge* b) { b->OnMouseMove( 1, 2, 3, 4 ); } },
		{ "press", [](CEventBridge* b) { b->OnMouseButtonDown( 1 ); } },
		{ "release", [](CEventBridge* b) { b->OnMouseButtonUp( 1 ); } },
	};
	for( const Case& c : cases )
	{
		// The first, middle and last listener in address order leave in turn.
		for( int leaver = 0; leaver < 3; ++leaver )
		{
			std::vector< CSelfDeleter* > listeners{ new CSelfDeleter, new CSelfDeleter, new CSelfDeleter };
			// Separate allocations come in no fixed order. After sorting, index i is also the
			// place in address order; the bases lie at the same offset in each object, so this
			// holds for the window, keyboard and mouse parts alike.
			std::sort( listeners.begin(), listeners.end() );
			// Expected lines for the first and second firing. For "move" with leaver 1, first is
			// 0:move, 0:rel, 1:move, 2:move, 2:rel, and second is the same without 1:move.
			std::vector< std::string > first, second;
			for( int i = 0; i < 3; ++i )
			{
				const std::string who = std::to_string( i );
				listeners[ i ]->Set( who, i == leaver );
				bridge->AddWindowListener( listeners[ i ] );
				bridge->AddKeyboardListener( listeners[ i ] );
				bridge->AddMouseListener( listeners[ i ] );

				// Everyone hears the first event once, in address order (a
				// mover that left on the move misses its relative part);
				// the one that left hears nothing more.
				first.push_back( who + ":" + c.event );
				if( c.event == "move" && i != leaver )
					first.push_back( who + ":rel" );
				// Copies the lines just added for this listener: two for a move, which has a
				// relative part, otherwise one.
				if( i != leaver )
					second.insert( second.end(), first.end() - ( c.event == "move" ? 2 : 1 ), first.end() );
			}

			calls.clear();
			c.fire( bridge );
			EXPECT_EQ( first, calls ) << c.event << ", leaver " << leaver;
			calls.clear();
			c.fire( bridge );
			EXPECT_EQ( second, calls ) << c.event << ", leaver " << leaver;

			// The leaver has already deleted itself and must be skipped here. Deleting the others
			// empties the bridge for the next round.
			for( int i = 0; i < 3; ++i )
				if( i != leaver )
					delete listeners[ i ];
		}
	}
}

// Resize records run in order of addition; a handler may delete its own
// listener or a later one without derailing the walk.
TEST_F(EventBridgeTest, ListenerDeletedDuringAResizeLeavesTheOtherRecordsTheirCall)
{
	// The three numbers are places in the order of addition, with -1 for none. The leaver deletes
	// itself, the killer deletes the victim, and first and second are the lines expected from two
	// resizes in a row.
	struct Case { int leaver; int killer; int victim; std::vector< std::string > first, second; };
	const Case cases[] = {
		{ 0, -1, -1, { "0:resize", "1:resize", "2:resize" }, { "1:resize", "2:resize" } },
		{ 1, -1, -1, { "0:resize", "1:resize", "2:resize" }, { "0:resize", "2:resize" } },
		{ 2, -1, -1, { "0:resize", "1:resize", "2:resize" }, { "0:resize", "1:resize" } },
		// The next record's listener is deleted before its turn.
		{ -1, 0, 1, { "0:resize", "2:resize" }, { "0:resize", "2:resize" } },
		// An earlier record's listener, already called, is deleted.
		{ -1, 2, 0, { "0:resize", "1:resize", "2:resize" }, { "1:resize", "2:resize" } },
		// Both leave at once: the middle one takes the last with it.
		{ 1, 1, 2, { "0:resize", "1:resize" }, { "0:resize" } },
	};
	for( const Case& c : cases )
	{
		std::vector< CSelfDeleter* > listeners{ new CSelfDeleter, new CSelfDeleter, new CSelfDeleter };
		for( int i = 0; i < 3; ++i )
		{
			// The victim's index is read only for the killer, so the -1 of cases without a victim
			// never reaches the vector. No sorting is needed, since resize calls follow the order
			// of addition.
			listeners[ i ]->Set( std::to_string( i ), i == c.leaver, i == c.killer ? listeners[ c.victim ] : nullptr );
			bridge->AddWindowListener( listeners[ i ] );
		}
		calls.clear();
		bridge->OnResize( 8, 6 );
		EXPECT_EQ( c.first, calls ) << c.leaver << " " << c.killer;
		calls.clear();
		bridge->OnResize( 8, 6 );
		EXPECT_EQ( c.second, calls ) << c.leaver << " " << c.killer;
		EXPECT_EQ( 8, bridge->GetLastWidth() );

		// Leaver and victim were deleted during the first resize; only the survivors are left to
		// free.
		for( int i = 0; i < 3; ++i )
			if( i != c.leaver && i != c.victim )
				delete listeners[ i ];
	}
}

TEST_F(EventBridgeTest, CursorRequestsReachOnlyStoredHardware)
{
	auto requestAll = [this]() {
		bridge->ShowCursor();
		bridge->HideCursor();
		bridge->SetCursor( 7 );
		bridge->GrabInput( true );
	};
	requestAll();
	EXPECT_TRUE( calls.empty() );

	CHardwareRecorder hardware;
	bridge->SetMouseHardware( &hardware );
	requestAll();
	// Exactly four lines show that the requests made before any hardware was stored were dropped,
	// not kept and replayed.
	EXPECT_EQ( Expect( { "hw:show", "hw:hide", "hw:cursor 7", "hw:grab" } ), calls );

	calls.clear();
	// Storing null takes the hardware out again, before the local object goes out of scope.
	bridge->SetMouseHardware( nullptr );
	requestAll();
	EXPECT_TRUE( calls.empty() );
}

TEST_F(EventBridgeTest, RectangleTakesTheSizeAndKeepsItsCorner)
{
	CRect<int> area( 5, 6, 7, 8 );
	bridge->AddResizeListener( &area );
	bridge->OnResize( 1280, 720 );
	// Only width and height are replaced, 7 x 8 by 1280 x 720; the corner at 5, 6 stays.
	EXPECT_EQ( CRect<int>( 5, 6, 1280, 720 ), area );

	bridge->RemoveResizeListener( &area );
	bridge->OnResize( 1, 1 );
	EXPECT_EQ( CRect<int>( 5, 6, 1280, 720 ), area );
}

TEST_F(EventBridgeTest, ListenersLeaveTheBridgeWhenDestroyed)
{
	{
		// None of these is removed by hand. Their destructors at the closing brace must do it, or
		// the events below would call dead objects.
		CWindowRecorder window( "w" );
		CKeyRecorder keys( "k" );
		CMouseRecorder mouse( "m" );
		bridge->AddWindowListener( &window );
		bridge->AddKeyboardListener( &keys );
		bridge->AddMouseListener( &mouse );
	}
	bridge->OnResize( 3, 3 );
	bridge->OnFocusChange( false );
	bridge->OnKeyDown( 1, 'a' );
	bridge->OnMouseMove( 1, 1, 0, 0 );
	bridge->OnMouseButtonUp( 1 );
	EXPECT_TRUE( calls.empty() );
}

TEST_F(EventBridgeTest, RemovingWhatIsNotRegisteredDoesNothing)
{
	CWindowRecorder stranger( "s" );
	CWindowRecorder member( "m" );
	CRect<int> rect;
	bridge->AddWindowListener( &member );
	// Neither the stranger nor the rectangle was ever added. Removing them must leave the member's
	// registration alone, as its one resize line shows.
	bridge->RemoveWindowListener( &stranger );
	bridge->RemoveResizeListener( &rect );
	bridge->OnResize( 2, 2 );
	EXPECT_EQ( Expect( { "m:resize 2x2" } ), calls );
}

// Stands outside the fixture because it deletes the bridge itself, while a listener is still
// registered, and TearDown would delete one too.
TEST(EventBridgeLifetime, ListenerOutlivingTheBridgeDoesNotRecreateIt)
{
	CWindowRecorder late( "late" );
	CEventBridge::GetSingleton()->AddWindowListener( &late );
	delete CEventBridge::GetSingleton();
	EXPECT_FALSE( CEventBridge::HasSingleton() );
	// late's destructor runs at the end of this scope without a bridge.
}

} // namespace
