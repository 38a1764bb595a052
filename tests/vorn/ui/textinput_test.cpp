#include <filesystem>

#include <gtest/gtest.h>

#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/gfx/font/font.h"
#include "vorn/gfx/font/systemfontloader.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/ui/textinputwidget.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace vorn {
namespace test {
namespace {

using namespace ui;
typedef CRect< int > R;

class CKeyListener : public CSlotTarget
{
public:
	void Enter() { ++enters; }
	void Up() { ++ups; }
	void Refused(int character) { refused.push_back( character ); }
	int enters = 0;
	int ups = 0;
	std::vector< int > refused;
};

class TextInputTest : public CUiTest
{
protected:
	void SetUp() override
	{
		CUiTest::SetUp();
		factory->AddImage( "cursor.png", 2, 15 );
		desktop = Desktop();
		input = MakeInput( true );
		input->myOnEnter.Connect( new CSlotConnection( &listener, &CKeyListener::Enter ) );
		input->myOnUp.Connect( new CSlotConnection( &listener, &CKeyListener::Up ) );
		input->myOnCharacterRefused.Connect( new CSlotConnection( &listener, &CKeyListener::Refused ) );
	}

	CTextInputWidget* MakeInput(bool singleLine)
	{
		CTextInputWidget* widget = new CTextInputWidget( desktop, R( 100, 100, 200, 40 ), false, "", "", "cursor.png", singleLine );
		CFont* font = new CFont;
		CSystemFontLoader( font, "" );
		text = new CTextSprite( font, 200, 40 );
		widget->SetSprite( CSpriteHandle( text ) );
		return widget;
	}

	void Type(const std::string& keys)
	{
		for( char c : keys )
			Key( desktop, EVENT_KEY_DOWN, c, c );
	}

	void Press(int key) { Key( desktop, EVENT_KEY_DOWN, key, 0 ); }

	void Focus() { Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 101, 101 ); }

	CDesktopWidget* desktop = nullptr;
	CTextInputWidget* input = nullptr;
	CTextSprite* text = nullptr;
	CKeyListener listener;
};

TEST_F(TextInputTest, KeysReachItOnlyWithTheFocus)
{
	Type( "ab" );
	EXPECT_EQ( "", input->GetText() );
	Focus();
	EXPECT_TRUE( input->IsCursorShown() );
	Type( "ab" );
	Key( desktop, EVENT_KEY_UP, 'c', 'c' );
	EXPECT_EQ( "ab", input->GetText() );
	EXPECT_EQ( "ab", text->GetText() );
}

TEST_F(TextInputTest, EditingKeys)
{
	Focus();
	struct { const char* typed; std::vector< int > keys; const char* text; int cursor; } cases[] = {
		{ "ab", { CTextInputWidget::KEY_HOME }, "xab", 1 },
		{ "", { CTextInputWidget::KEY_BACKSPACE }, "", 0 },
		{ "abc", { CTextInputWidget::KEY_LEFT, CTextInputWidget::KEY_BACKSPACE }, "ac", 1 },
		{ "abc", { CTextInputWidget::KEY_HOME, CTextInputWidget::KEY_BACKSPACE, CTextInputWidget::KEY_DELETE }, "bc", 0 },
		{ "abc", { CTextInputWidget::KEY_DELETE, CTextInputWidget::KEY_END, CTextInputWidget::KEY_RIGHT }, "abc", 3 },
		{ "ab", { CTextInputWidget::KEY_RETURN, CTextInputWidget::KEY_TAB, CTextInputWidget::KEY_ESCAPE }, "ab", 2 },
	};
	for( const auto& c : cases )
	{
		input->SetText( "" );
		Type( c.typed );
		for( int key : c.keys )
			Press( key );
		if( std::string( c.text ) == "xab" )
			Type( "x" );
		EXPECT_EQ( c.text, input->GetText() ) << c.typed;
		EXPECT_EQ( c.cursor, input->GetCursor() ) << c.typed;
	}
	EXPECT_EQ( 1, listener.enters );
}

// Keys held with Ctrl bring control characters (Ctrl+V, the paste key,
// brings 22), the keypad's enter a carriage return: none of them is text,
// and none is a letter to refuse. A letter beyond ASCII, which the fonts
// cannot draw, is refused.
TEST_F(TextInputTest, OnlyPrintableCharactersAreTyped)
{
	Focus();
	struct { int key; int character; const char* text; bool refused; } cases[] = {
		{ 'v', 0x16, "", false },
		{ 'a', 0x01, "", false },
		{ 271, '\r', "", false },
		{ 'x', 0x7f, "", false },
		{ 0, 0x85, "", false },
		{ 308, 0, "", false },
		{ 'a', 'A', "A", false },
		{ ' ', ' ', " ", false },
		{ '`', '~', "~", false },
		{ 160, 0xE9, "", true },
		{ 0, 0xA0, "", true },
		{ 0, 0x416, "", true },
	};
	for( const auto& c : cases )
	{
		input->SetText( "" );
		listener.refused.clear();
		Key( desktop, EVENT_KEY_DOWN, c.key, c.character );
		EXPECT_EQ( c.text, input->GetText() ) << c.key << " " << c.character;
		EXPECT_EQ( c.refused ? std::vector< int >{ c.character } : std::vector< int >(), listener.refused ) << c.key << " " << c.character;
	}
}

// "café" typed with a dead key for the accent: the input holds and shows
// "caf", and BackSpace takes the "f".
TEST_F(TextInputTest, ARefusedLetterLeavesNothingHiddenInTheText)
{
	Focus();
	Type( "caf" );
	Key( desktop, EVENT_KEY_DOWN, 0, 0xE9 );
	EXPECT_EQ( "caf", input->GetText() );
	EXPECT_EQ( "caf", text->GetText() );
	EXPECT_EQ( 3, input->GetCursor() );
	EXPECT_EQ( std::vector< int >{ 0xE9 }, listener.refused );
	Press( CTextInputWidget::KEY_BACKSPACE );
	EXPECT_EQ( "ca", input->GetText() );
	EXPECT_EQ( "ca", text->GetText() );
}

// A held key repeats what it typed: a letter the input takes goes in again
// at each repeat, a refused one is refused once, at the press.
TEST_F(TextInputTest, AHeldKeyRefusesItsLetterOncePerPress)
{
	Focus();
	struct { int key; int character; bool taken; } cases[] = {
		{ 'a', 'a', true },
		{ 233, 0xE9, false },
		{ 246, 0xF6, false },
	};
	for( const auto& c : cases )
	{
		input->SetText( "" );
		listener.refused.clear();
		Key( desktop, EVENT_KEY_DOWN, c.key, c.character );
		for( int frame = 0; frame < 60; ++frame )
		{
			Advance( 16 );
			desktop->UpdateKeyRepeat();
		}
		Key( desktop, EVENT_KEY_UP, c.key, 0 );
		if( c.taken )
		{
			EXPECT_LT( 4u, input->GetText().size() ) << c.key;
			EXPECT_TRUE( listener.refused.empty() ) << c.key;
		}
		else
		{
			EXPECT_EQ( "", input->GetText() ) << c.key;
			EXPECT_EQ( std::vector< int >{ c.character }, listener.refused ) << c.key;
		}
	}
	// Each press of the refused letter is refused anew.
	listener.refused.clear();
	Key( desktop, EVENT_KEY_DOWN, 233, 0xE9 );
	Key( desktop, EVENT_KEY_UP, 233, 0 );
	Key( desktop, EVENT_KEY_DOWN, 233, 0xE9 );
	EXPECT_EQ( ( std::vector< int >{ 0xE9, 0xE9 } ), listener.refused );
}

TEST_F(TextInputTest, SetTextClampsTheCursorOnlyWhenShorter)
{
	Focus();
	Type( "hello" );
	input->SetText( "hello" );
	EXPECT_EQ( 5, input->GetCursor() );
	input->SetText( "he" );
	EXPECT_EQ( 2, input->GetCursor() );
}

TEST_F(TextInputTest, PasswordModeShowsStars)
{
	input->SetPasswordMode( true );
	input->SetText( "abc" );
	EXPECT_EQ( "***", text->GetText() );
	EXPECT_EQ( "abc", input->GetText() );
}

TEST_F(TextInputTest, SingleLineLeavesUpToTheOwner)
{
	Focus();
	Type( "ab" );
	Press( CTextInputWidget::KEY_UP );
	EXPECT_EQ( 1, listener.ups );
	EXPECT_EQ( 2, input->GetCursor() );
}

TEST_F(TextInputTest, CursorSpriteStaysInsideAndInFront)
{
	Focus();
	Type( std::string( 80, 'W' ) );
	CSpriteHandle cursor = input->GetCursorSprite();
	ASSERT_TRUE( cursor.IsValid() );
	EXPECT_LE( cursor->GetX(), 300 );
	EXPECT_EQ( text->GetZ() - 1, cursor->GetZ() );
	EXPECT_LE( text->GetZ(), 25 );
}

TEST_F(TextInputTest, FocusLossHidesTheCursor)
{
	Focus();
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 900, 700 );
	EXPECT_FALSE( input->IsCursorShown() );
	EXPECT_FALSE( input->GetCursorSprite().IsValid() );
	EXPECT_EQ( nullptr, GetFocusedWidget() );
}

TEST_F(TextInputTest, RightButtonDoesNotGiveTheFocus)
{
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 101, 101, 4 );
	EXPECT_EQ( nullptr, GetFocusedWidget() );
}

TEST_F(TextInputTest, ImpossibleFocusKindIsLogged)
{
	CLogCatcher log;
	CFocusEvent odd( EVENT_MOUSE_MOVE, 0, 0 );
	input->OnFocusEvent( &odd );
	EXPECT_EQ( 1, log.Count( "CTextInputWidget::OnFocusEvent() - Received an impossible event." ) );
}

// The input the engine ships: its field is the text sprite's backdrop, in
// the screen layer and as large as the widget, and its text rectangle spans
// the widget less its margins, one line high, whatever size the widget takes.
TEST_F(TextInputTest, ShippedInputDrawsItsFieldAndFitsItsTextToTheWidget)
{
	const std::filesystem::path root = std::filesystem::path( VORN_SOURCE_DIR );
	const std::filesystem::path before = std::filesystem::current_path();
	std::filesystem::current_path( root );
	factory->AddImage( "data/gui/text_input.png", 64, 20 );

	CTextInputWidget* line = new CTextInputWidget( desktop, R( 10, 190, 400, 20 ), false, "", "data/gui/text_input.xml", "cursor.png", true );
	CTextInputWidget* block = new CTextInputWidget( desktop, R( 10, 300, 300, 100 ), false, "", "data/gui/text_input.xml", "cursor.png", false );
	std::filesystem::current_path( before );

	ASSERT_TRUE( line->GetSprite().IsValid() );
	ASSERT_EQ( SPRITE_TYPE_TEXT, line->GetSprite()->GetType() );
	CTextSprite* lineText = static_cast< CTextSprite* >( line->GetSprite().Get() );
	CSprite* field = lineText->GetBackdrop();
	ASSERT_NE( nullptr, field );
	EXPECT_EQ( CScreenLayer::GetSingleton(), field->GetParent() );
	EXPECT_EQ( "data/gui/text_input.png", field->GetImageOf( field )->GetFileName() );
	EXPECT_EQ( lineText->GetZ() + 1, field->GetZ() );
	ASSERT_NE( nullptr, lineText->GetFont() );
	const int lineHeight = lineText->GetFont()->GetLineHeight();
	EXPECT_EQ( 15, lineHeight );

	struct { int w, h; } sizes[] = { { 400, 20 }, { 1020, 20 }, { 120, 20 } };
	for( const auto& size : sizes )
	{
		line->Resize( size.w, size.h );
		// The field keeps its picture's size and is drawn scaled.
		const CRect< int > shown = field->GetRect();
		const math::CVector2< float > scale = field->GetImageOf( field )->GetScale();
		EXPECT_EQ( line->GetRect(), R( shown.x, shown.y, static_cast< int >( shown.w * scale.x + 0.5f ), static_cast< int >( shown.h * scale.y + 0.5f ) ) ) << size.w;
		EXPECT_EQ( R( 3, 3, size.w - 6, lineHeight ), lineText->GetFontRect() ) << size.w;
	}

	const CTextSprite* blockText = static_cast< const CTextSprite* >( block->GetSprite().Get() );
	EXPECT_EQ( R( 3, 3, 294, 94 ), blockText->GetFontRect() );
	delete line;
	delete block;
}

TEST_F(TextInputTest, BuiltInFontGetsALayoutForItsCursor)
{
	CFont* font = new CFont;
	CSystemFontLoader( font, "" );
	ASSERT_EQ( nullptr, font->GetAlignment() );
	CTextSprite* sprite = new CTextSprite( font, 200, 20 );
	ui::CSpriteHandle handle( sprite );
	ui::CWidgetSpriteAdapter adapter;
	adapter.SetSingleLine( handle, true );
	EXPECT_NE( nullptr, font->GetAlignment() );
	EXPECT_TRUE( font->GetSingleLine() );

	// With a layout the cursor follows the text instead of sitting at (0, 0).
	sprite->MoveTo( 100, 100 );
	sprite->SetText( "abc" );
	EXPECT_GT( adapter.GetCursorPosition( handle, 3 ).x, 100 );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
