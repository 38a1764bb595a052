#include <gtest/gtest.h>

#include <functional>

#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/keyboard.h"
#include "vorn/taskui.h"
#include "vorn/ui/textinputwidget.h"

namespace vorn {
namespace test {
namespace {

typedef CRect< int > R;

const int KEY_RETURN = ui::CTextInputWidget::KEY_RETURN;

// Notes the key and pointer events it receives.
class CInputProbe : public ui::CWidget
{
public:
	CInputProbe(ui::CWidget* parent, const R& rect) : ui::CWidget( parent, rect, false, "", "" )
	{
		SetEventIgnored( ui::EVENT_FOCUS_GAINED, false );
		SetEventIgnored( ui::EVENT_FOCUS_LOST, false );
	}
	void OnKeyboardEvent(ui::IEvent* event) override
	{
		ui::CKeyboardEvent* key = static_cast< ui::CKeyboardEvent* >( event );
		keys.push_back( Key{ key->type, key->key, key->character } );
	}
	void OnMouseEvent(ui::IEvent* event) override
	{
		ui::CMouseEvent* mouse = static_cast< ui::CMouseEvent* >( event );
		pointer.push_back( Pointer{ mouse->type, mouse->x, mouse->y, mouse->buttons } );
	}
	struct Key { int kind; int key; int character; };
	struct Pointer { int kind; int x; int y; int buttons; };
	std::vector< Key > keys;
	std::vector< Pointer > pointer;
};

class UiTaskTest : public CUiTest
{
protected:
	void SetUp() override
	{
		CUiTest::SetUp();
		task = new CUiTask;
		task->Init();
		probe = new CInputProbe( ui::CDesktopWidget::GetSingleton(), R( 100, 100, 100, 100 ) );
	}

	void TearDown() override
	{
		task->OnKill();
		delete task;
		// The bindings a test made point at its own counters.
		delete CKeyboard::GetSingleton();
		CUiTest::TearDown();
	}

	void FocusProbe()
	{
		CEventBridge* bridge = CEventBridge::GetSingleton();
		bridge->OnMouseMove( 150, 150, 0, 0 );
		bridge->OnMouseButtonDown( 1 );
		bridge->OnMouseButtonUp( 1 );
		probe->pointer.clear();
	}

	CUiTask* task = nullptr;
	CInputProbe* probe = nullptr;
};

TEST_F(UiTaskTest, SizesTheDesktopToTheVirtualScreenAndKeepsIt)
{
	EXPECT_EQ( R( 0, 0, 1024, 768 ), ui::CDesktopWidget::GetSingleton()->GetRect() );
	CEventBridge::GetSingleton()->OnResize( 640, 480 );
	EXPECT_EQ( R( 0, 0, 1024, 768 ), ui::CDesktopWidget::GetSingleton()->GetRect() );
}

TEST_F(UiTaskTest, PressesCarryTheLastPositionAndTheMaskFollowsTheButtons)
{
	CEventBridge* bridge = CEventBridge::GetSingleton();
	bridge->OnMouseMove( 120, 130, 0, 0 );
	bridge->OnMouseButtonDown( 4 );
	bridge->OnMouseMove( 121, 131, 0, 0 );
	bridge->OnMouseButtonUp( 4 );
	bridge->OnMouseMove( 122, 132, 0, 0 );
	ASSERT_EQ( 6u, probe->pointer.size() );
	EXPECT_EQ( ui::EVENT_MOUSE_BUTTON_DOWN, probe->pointer[ 2 ].kind );
	EXPECT_EQ( 120, probe->pointer[ 2 ].x );
	EXPECT_EQ( 130, probe->pointer[ 2 ].y );
	EXPECT_EQ( 4, probe->pointer[ 2 ].buttons );
	EXPECT_EQ( 4, probe->pointer[ 3 ].buttons );
	EXPECT_EQ( 0, probe->pointer[ 5 ].buttons );
	EXPECT_EQ( -1, task->GetUiMouse()->GetRelativeMotion().x );
}

TEST_F(UiTaskTest, KeysReachTheFocusedWidgetWithTheirCharacter)
{
	// A letter beyond ASCII keeps its code point: an accent composed with a
	// dead key comes without a key of its own, a key of its own may carry
	// one too.
	struct { int key; int character; } cases[] = { { 'a', 'A' }, { 0, 0xE9 }, { 252, 0xFC }, { 0, 0x416 } };
	FocusProbe();
	for( const auto& c : cases )
	{
		probe->keys.clear();
		CEventBridge::GetSingleton()->OnKeyDown( c.key, c.character );
		CEventBridge::GetSingleton()->OnKeyUp( c.key, c.character );
		ASSERT_EQ( 2u, probe->keys.size() ) << c.character;
		EXPECT_EQ( ui::EVENT_KEY_DOWN, probe->keys[ 0 ].kind );
		EXPECT_EQ( c.key, probe->keys[ 0 ].key );
		EXPECT_EQ( c.character, probe->keys[ 0 ].character );
		EXPECT_EQ( ui::EVENT_KEY_UP, probe->keys[ 1 ].kind );
	}
}

// Counts the times its binding runs.
class CBindingProbe : public IKeyEvent
{
public:
	explicit CBindingProbe(int* runs) : myRuns( runs ) {}
	void Execute(int) override { ++*myRuns; }
private:
	int* myRuns;
};

int Bind(int key, int priority, int* runs)
{
	CKeyboard::GetSingleton()->AddKeyEvent( key, CSmartPtr< IKeyEvent >( new CBindingProbe( runs ) ), priority );
	return key;
}

// The keyboard task dispatches the queued keys once per frame.
void Press(int key)
{
	CEventBridge::GetSingleton()->OnKeyDown( key, 0 );
	CEventBridge::GetSingleton()->OnKeyUp( key, 0 );
	CKeyboard::GetSingleton()->Update();
}

TEST_F(UiTaskTest, BindingsFromPriorityFiveWaitWhileATextInputHasTheFocus)
{
	factory->AddImage( "cursor.png", 2, 15 );
	ui::CTextInputWidget* input = new ui::CTextInputWidget( ui::CDesktopWidget::GetSingleton(), R( 300, 300, 200, 20 ), false, "", "", "cursor.png", true );
	int usual = 0;
	int early = 0;
	const int usualKey = Bind( 282, 10, &usual );
	const int earlyKey = Bind( 283, 4, &early );

	Press( usualKey );
	Press( earlyKey );
	EXPECT_EQ( 1, usual );
	EXPECT_EQ( 1, early );

	CEventBridge::GetSingleton()->OnMouseMove( 350, 310, 0, 0 );
	CEventBridge::GetSingleton()->OnMouseButtonDown( 1 );
	CEventBridge::GetSingleton()->OnMouseButtonUp( 1 );
	ASSERT_TRUE( ui::IsKeyboardFocus( input ) );
	EXPECT_TRUE( task->ClaimsKeyOnArrival( usualKey ) );
	Press( usualKey );
	Press( earlyKey );
	EXPECT_EQ( 1, usual );
	EXPECT_EQ( 2, early );

	CEventBridge::GetSingleton()->OnMouseMove( 900, 700, 0, 0 );
	CEventBridge::GetSingleton()->OnMouseButtonDown( 1 );
	EXPECT_FALSE( task->ClaimsKeyOnArrival( usualKey ) );
	Press( usualKey );
	EXPECT_EQ( 2, usual );
}

// Counts the presses and the releases its binding hears, and may act on a
// press as a bound line does.
class CPressReleaseProbe : public IKeyEvent
{
public:
	void Execute(int) override {}
	void OnKeyDown(int) override
	{
		++downs;
		if( onDown )
			onDown();
	}
	void OnKeyUp(int) override { ++ups; }
	bool FiresOnKeyUp() const override { return true; }

	int downs = 0;
	int ups = 0;
	std::function< void() > onDown;
};

// A dialog's name input in small: Return answers the dialog, which takes
// the focus away as it goes.
class CAnsweringInput : public ui::CTextInputWidget
{
public:
	explicit CAnsweringInput(const R& rect) : ui::CTextInputWidget( ui::CDesktopWidget::GetSingleton(), rect, false, "", "", "cursor.png", true ) {}
	void OnKeyboardEvent(ui::IEvent* event) override
	{
		ui::CTextInputWidget::OnKeyboardEvent( event );
		const ui::CKeyboardEvent* key = static_cast< const ui::CKeyboardEvent* >( event );
		if( key->type == ui::EVENT_KEY_DOWN && key->key == KEY_RETURN )
			ui::SetFocusedWidget( nullptr );
	}
};

// Each key reaches one receiver, the one it found as it arrived: a text
// input that had the keyboard focus types it, and no binding hears its
// press or its release; else the bindings hear both and nothing types it.
// Within a frame the focus may move between a key's arrival and the
// dispatch of the bindings: a click after the key, the binding of a key
// before it (Ctrl+S opening a dialog), a key typed after it (Return
// answering the dialog). A release goes where its press went, also when
// it comes in a later frame.
TEST_F(UiTaskTest, AKeyReachesTheOneReceiverItFoundAsItArrived)
{
	enum EMove { STAYS, CLICK_ON_INPUT, CLICK_AWAY, BINDING_BEFORE_FOCUSES, RETURN_AFTER };
	const struct
	{
		const char* what;
		bool focusedFirst;
		EMove move;
		bool releasedNextFrame;
	} cases[] = {
		{ "no input has the focus", false, STAYS, false },
		{ "the input has the focus", true, STAYS, false },
		{ "a click after the key gives the input the focus", false, CLICK_ON_INPUT, false },
		{ "the binding of a key before it gives the input the focus", false, BINDING_BEFORE_FOCUSES, false },
		{ "a click after the key takes the focus away", true, CLICK_AWAY, false },
		{ "a Return typed after the key answers the input's dialog", true, RETURN_AFTER, false },
		{ "released in the next frame, after a click gave the input the focus", false, CLICK_ON_INPUT, true },
		{ "released in the next frame, after a click took the focus away", true, CLICK_AWAY, true },
	};
	factory->AddImage( "cursor.png", 2, 15 );
	const R inputRect( 300, 300, 200, 20 );
	CAnsweringInput* input = new CAnsweringInput( inputRect );
	CEventBridge* bridge = CEventBridge::GetSingleton();
	const auto click = [ bridge ]( int x, int y ) {
		bridge->OnMouseMove( x, y, 0, 0 );
		bridge->OnMouseButtonDown( 1 );
		bridge->OnMouseButtonUp( 1 );
	};
	const auto clickOnInput = [ & ]() { click( inputRect.x + 10, inputRect.y + 10 ); };
	const auto clickAway = [ & ]() { click( 900, 700 ); };

	const int key = 'o';
	const int before = 284;
	CPressReleaseProbe* binding = new CPressReleaseProbe;
	CPressReleaseProbe* returnBinding = new CPressReleaseProbe;
	CPressReleaseProbe* beforeBinding = new CPressReleaseProbe;
	beforeBinding->onDown = [ input ]() { ui::CDesktopWidget::GetSingleton()->SetFocus( input ); };
	CKeyboard::GetSingleton()->AddKeyEvent( key, CSmartPtr< IKeyEvent >( binding ), CUiTask::KEY_EVENT_PRIORITY );
	CKeyboard::GetSingleton()->AddKeyEvent( KEY_RETURN, CSmartPtr< IKeyEvent >( returnBinding ), CUiTask::KEY_EVENT_PRIORITY );
	CKeyboard::GetSingleton()->AddKeyEvent( before, CSmartPtr< IKeyEvent >( beforeBinding ), CUiTask::KEY_EVENT_PRIORITY );

	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.what );
		if( c.focusedFirst )
			clickOnInput();
		else
			clickAway();
		ASSERT_EQ( c.focusedFirst, ui::IsKeyboardFocus( input ) );
		input->SetText( std::string() );
		binding->downs = binding->ups = returnBinding->downs = 0;

		if( c.move == BINDING_BEFORE_FOCUSES )
		{
			bridge->OnKeyDown( before, 0 );
			bridge->OnKeyUp( before, 0 );
		}
		bridge->OnKeyDown( key, key );
		if( c.releasedNextFrame )
			CKeyboard::GetSingleton()->Update();
		if( c.move == CLICK_ON_INPUT )
			clickOnInput();
		else if( c.move == CLICK_AWAY )
			clickAway();
		else if( c.move == RETURN_AFTER )
		{
			bridge->OnKeyDown( KEY_RETURN, KEY_RETURN );
			bridge->OnKeyUp( KEY_RETURN, KEY_RETURN );
		}
		bridge->OnKeyUp( key, key );
		CKeyboard::GetSingleton()->Update();

		const bool typed = c.focusedFirst;
		EXPECT_EQ( typed ? "o" : "", input->GetText() );
		EXPECT_EQ( typed ? 0 : 1, binding->downs ) << "the presses the binding heard";
		EXPECT_EQ( typed ? 0 : 1, binding->ups ) << "the releases the binding heard";
		EXPECT_EQ( 0, returnBinding->downs ) << "the Return typed into the input";
	}
}

// A button or a toolbar that holds the focus takes no typing: the keys of
// the game and the editor go on working, and the widget still hears them.
TEST_F(UiTaskTest, AFocusedWidgetThatTakesNoTypingLeavesTheBindingsOn)
{
	int usual = 0;
	const int usualKey = Bind( 282, 10, &usual );
	FocusProbe();
	ASSERT_TRUE( ui::IsKeyboardFocus( probe ) );
	EXPECT_FALSE( task->ClaimsKeyOnArrival( usualKey ) );
	Press( usualKey );
	EXPECT_EQ( 1, usual );
	EXPECT_EQ( 2u, probe->keys.size() );
}

// The clipboard's UTF-8 is typed a character at a time, a letter beyond
// ASCII as one press with no key of its own; control characters and bytes
// that begin no character are left out.
TEST_F(UiTaskTest, PasteTypesPrintableCharactersAsKeyPresses)
{
	FocusProbe();
	task->PasteText( std::string( "Ab %\t\n\x7f\xe9z\xC3\xBC\xC2\x85\xE4\xB8\xAD" ) );
	struct { int kind; int key; int character; } expected[] = {
		{ 6, 'a', 'A' }, { 7, 'a', 'A' }, { 6, 'b', 'b' }, { 7, 'b', 'b' }, { 6, ' ', ' ' }, { 7, ' ', ' ' },
		{ 6, 0, '%' }, { 7, 0, '%' }, { 6, 'z', 'z' }, { 7, 'z', 'z' }, { 6, 0, 0xFC }, { 7, 0, 0xFC },
		{ 6, 0, 0x4E2D }, { 7, 0, 0x4E2D },
	};
	ASSERT_EQ( sizeof( expected ) / sizeof( expected[ 0 ] ), probe->keys.size() );
	for( size_t i = 0; i < probe->keys.size(); ++i )
	{
		EXPECT_EQ( expected[ i ].kind, probe->keys[ i ].kind ) << i;
		EXPECT_EQ( expected[ i ].key, probe->keys[ i ].key ) << i;
		EXPECT_EQ( expected[ i ].character, probe->keys[ i ].character ) << i;
	}
}

// A long clipboard would freeze the game while every character re-lays the
// field's text: the paste stops at its limit and says so. Characters that are
// not typed do not count.
TEST_F(UiTaskTest, APasteTypesAtMostItsLimitOfCharacters)
{
	const int limit = CUiTask::MAX_PASTE_CHARACTERS;
	struct { const char* what; std::string text; int typed; bool warned; } cases[] = {
		{ "exactly the limit", std::string( limit, 'a' ), limit, false },
		{ "the limit and untyped characters", std::string( limit, 'a' ) + "\n\t\xe9", limit, false },
		{ "one more than the limit", std::string( limit + 1, 'a' ), limit, true },
		{ "far more than the limit", std::string( limit * 4, 'a' ), limit, true },
	};
	FocusProbe();
	for( const auto& entry : cases )
	{
		probe->keys.clear();
		CLogCatcher log;
		task->PasteText( entry.text );
		EXPECT_EQ( static_cast< size_t >( entry.typed ) * 2, probe->keys.size() ) << entry.what;
		EXPECT_EQ( entry.warned ? 1 : 0, log.Count( "the rest is left out" ) ) << entry.what;
	}
}

TEST_F(UiTaskTest, OnlyTheExactPasteLineIsTaken)
{
	FocusProbe();
	for( const char* line : { "PasteText", "PasteText( )", "pastetext()", "Other()" } )
		EXPECT_FALSE( task->HandleConsoleCommand( line ) ) << line;
	EXPECT_TRUE( probe->keys.empty() );
}

TEST_F(UiTaskTest, HeldKeyRepeatsThroughTheTaskUpdate)
{
	FocusProbe();
	CEventBridge::GetSingleton()->OnKeyDown( 'x', 'x' );
	probe->keys.clear();
	for( int frame = 0; frame < 60; ++frame )
	{
		Advance( 16 );
		task->Update();
	}
	EXPECT_GE( probe->keys.size(), 10u );
	EXPECT_LE( probe->keys.size(), 20u );
}

// A character composed from several keys comes as a press of key 0 that no
// release follows: it is typed once, never repeated.
TEST_F(UiTaskTest, AComposedCharacterIsTypedOnce)
{
	FocusProbe();
	CEventBridge::GetSingleton()->OnKeyDown( 0, 0xE9 );
	ASSERT_EQ( 1u, probe->keys.size() );
	for( int frame = 0; frame < 60; ++frame )
	{
		Advance( 16 );
		task->Update();
	}
	EXPECT_EQ( 1u, probe->keys.size() );
}

// A key held when the window loses the focus sends its release elsewhere;
// it must not go on repeating into the widget meanwhile or afterwards.
TEST_F(UiTaskTest, LosingTheWindowFocusEndsTheRepeatOfHeldKeys)
{
	struct { const char* what; std::vector< bool > focusChanges; bool repeats; } cases[] = {
		{ "the window keeps the focus", {}, true },
		{ "the window loses the focus", { false }, false },
		{ "the window loses the focus and gets it back", { false, true }, false },
		{ "the window is told it has the focus", { true }, true },
	};
	FocusProbe();
	for( const auto& entry : cases )
	{
		CEventBridge::GetSingleton()->OnKeyDown( 'x', 'x' );
		for( bool focused : entry.focusChanges )
			CEventBridge::GetSingleton()->OnFocusChange( focused );
		probe->keys.clear();
		for( int frame = 0; frame < 60; ++frame )
		{
			Advance( 16 );
			task->Update();
		}
		EXPECT_EQ( entry.repeats, !probe->keys.empty() ) << entry.what;
		CEventBridge::GetSingleton()->OnKeyUp( 'x', 'x' );
	}
}

TEST_F(UiTaskTest, KillingTheTaskEndsTheWidgetTree)
{
	task->OnKill();
	EXPECT_FALSE( ui::CDesktopWidget::HasSingleton() );
	probe = nullptr;
}

TEST_F(UiTaskTest, DestroyedTaskNoLongerHoldsBackBindings)
{
	int runs = 0;
	const int key = Bind( 284, 10, &runs );
	FocusProbe();
	task->OnKill();
	delete task;
	task = nullptr;
	probe = nullptr;

	// A receiver stands in for a focused widget; only the task would consume.
	CInputProbe receiver( nullptr, R( 0, 0, 10, 10 ) );
	ui::SetKeyboardReceiver( &receiver );
	Press( key );
	EXPECT_EQ( 1, runs );
	EXPECT_FALSE( ui::CDesktopWidget::HasSingleton() );
	ui::SetKeyboardReceiver( nullptr );

	task = new CUiTask;
	task->Init();
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
