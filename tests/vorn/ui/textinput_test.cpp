#include <filesystem>

#include <gtest/gtest.h>

#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/gfx/font/font.h"
#include "vorn/gfx/font/fontalign.h"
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
	int enters = 0;
	int ups = 0;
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

	// The single-line layout of the shipped inputs, which places the cursor.
	void UseLayout()
	{
		text->GetFont()->SetAlignment( FONT_ALIGN_LEFT );
		text->GetFont()->SetSingleLine( true );
	}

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
// brings 22), the keypad's enter a carriage return: none of them is text.
// Every other character is, in UTF-8, a letter beyond ASCII too.
TEST_F(TextInputTest, EveryCharacterButTheControlsIsTyped)
{
	Focus();
	struct { int key; int character; const char* text; } cases[] = {
		{ 'v', 0x16, "" },
		{ 'a', 0x01, "" },
		{ 271, '\r', "" },
		{ 'x', 0x7f, "" },
		{ 0, 0x85, "" },
		{ 0, 0x9F, "" },
		{ 308, 0, "" },
		{ 0, 0xD800, "" },
		{ 0, 0x110000, "" },
		{ 'a', 'A', "A" },
		{ ' ', ' ', " " },
		{ '`', '~', "~" },
		{ 160, 0xE9, "\xC3\xA9" },
		{ 0, 0xA0, "\xC2\xA0" },
		{ 0, 0x17F, "\xC5\xBF" },
		{ 0, 0x416, "\xD0\x96" },
		{ 0, 0x20AC, "\xE2\x82\xAC" },
		{ 0, 0x1F600, "\xF0\x9F\x98\x80" },
	};
	for( const auto& c : cases )
	{
		input->SetText( "" );
		Key( desktop, EVENT_KEY_DOWN, c.key, c.character );
		EXPECT_EQ( c.text, input->GetText() ) << c.key << " " << c.character;
		EXPECT_EQ( c.text, text->GetText() ) << c.key << " " << c.character;
	}
}

// "café" typed with a dead key for the accent: the "é" is one step of the
// cursor either way, BackSpace and Delete take it whole, and what is typed
// next goes before or after it, never inside.
TEST_F(TextInputTest, ALetterOfSeveralBytesIsOneStep)
{
	Focus();
	const int E_ACUTE = 0xE9;
	const int CJK = 0x4E2D;
	struct
	{
		const char* what;
		std::vector< std::pair< int, int > > keys;  // (key, character)
		const char* text;
		int cursor;
	} cases[] = {
		{ "typed", { { 0, E_ACUTE } }, "caf\xC3\xA9", 5 },
		{ "left over it", { { 0, E_ACUTE }, { CTextInputWidget::KEY_LEFT, 0 } }, "caf\xC3\xA9", 3 },
		{ "left and right", { { 0, E_ACUTE }, { CTextInputWidget::KEY_LEFT, 0 }, { CTextInputWidget::KEY_RIGHT, 0 } }, "caf\xC3\xA9", 5 },
		{ "typed before it", { { 0, E_ACUTE }, { CTextInputWidget::KEY_LEFT, 0 }, { 'x', 'x' } }, "cafx\xC3\xA9", 4 },
		{ "backspace", { { 0, E_ACUTE }, { CTextInputWidget::KEY_BACKSPACE, 0 } }, "caf", 3 },
		{ "delete", { { 0, E_ACUTE }, { CTextInputWidget::KEY_LEFT, 0 }, { CTextInputWidget::KEY_DELETE, 0 } }, "caf", 3 },
		{ "three bytes", { { 0, CJK }, { 0, E_ACUTE }, { CTextInputWidget::KEY_LEFT, 0 }, { CTextInputWidget::KEY_LEFT, 0 } }, "caf\xE4\xB8\xAD\xC3\xA9", 3 },
		{ "three bytes taken", { { 0, CJK }, { 0, E_ACUTE }, { CTextInputWidget::KEY_LEFT, 0 }, { CTextInputWidget::KEY_BACKSPACE, 0 } }, "caf\xC3\xA9", 3 },
	};
	for( const auto& c : cases )
	{
		input->SetText( "" );
		Type( "caf" );
		for( const auto& key : c.keys )
			Key( desktop, EVENT_KEY_DOWN, key.first, key.second );
		EXPECT_EQ( c.text, input->GetText() ) << c.what;
		EXPECT_EQ( c.text, text->GetText() ) << c.what;
		EXPECT_EQ( c.cursor, input->GetCursor() ) << c.what;
	}

	// Text set from outside keeps the cursor out of a letter.
	input->SetText( "abcde" );
	Press( CTextInputWidget::KEY_HOME );
	for( int i = 0; i < 3; ++i )
		Press( CTextInputWidget::KEY_RIGHT );
	input->SetText( "\xC3\xA9\xC3\xA9" );
	EXPECT_EQ( 2, input->GetCursor() );
}

// A click puts the cursor before or after the letter it falls on, never
// inside it; the shown cursor stands where the letter ends.
TEST_F(TextInputTest, AClickPutsTheCursorBetweenLetters)
{
	UseLayout();
	Focus();
	// The built-in font: 8 pixels a letter, the text from x 100.
	input->SetText( "a\xC3\xBC" "b" );
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 114, 105 );
	EXPECT_EQ( 3, input->GetCursor() );
	EXPECT_EQ( 116, input->GetCursorSprite()->GetX() );
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 109, 105 );
	EXPECT_EQ( 1, input->GetCursor() );
	EXPECT_EQ( 108, input->GetCursorSprite()->GetX() );
}

// A held key repeats what it typed, a letter of any length as a whole.
TEST_F(TextInputTest, AHeldKeyRepeatsItsWholeLetter)
{
	Focus();
	struct { int key; int character; std::string letter; } cases[] = {
		{ 'a', 'a', "a" },
		{ 233, 0xE9, "\xC3\xA9" },
		{ 246, 0xF6, "\xC3\xB6" },
		{ 'e', 0x20AC, "\xE2\x82\xAC" },
	};
	for( const auto& c : cases )
	{
		input->SetText( "" );
		Key( desktop, EVENT_KEY_DOWN, c.key, c.character );
		for( int frame = 0; frame < 60; ++frame )
		{
			Advance( 16 );
			desktop->UpdateKeyRepeat();
		}
		Key( desktop, EVENT_KEY_UP, c.key, 0 );
		const std::string typed = input->GetText();
		EXPECT_LT( 4u, typed.size() / c.letter.size() ) << c.key;
		std::string whole;
		while( whole.size() < typed.size() )
			whole += c.letter;
		EXPECT_EQ( whole, typed ) << c.key;
	}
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

// One star a character, and the cursor after the stars of the characters
// before it.
TEST_F(TextInputTest, PasswordModeShowsStars)
{
	input->SetPasswordMode( true );
	input->SetText( "abc" );
	EXPECT_EQ( "***", text->GetText() );
	EXPECT_EQ( "abc", input->GetText() );

	UseLayout();
	Focus();
	input->SetText( "a\xC3\xBC\xE4\xB8\xAD" );
	EXPECT_EQ( "***", text->GetText() );
	Press( CTextInputWidget::KEY_END );
	EXPECT_EQ( 6, input->GetCursor() );
	EXPECT_EQ( 124, input->GetCursorSprite()->GetX() );
	Press( CTextInputWidget::KEY_LEFT );
	EXPECT_EQ( 3, input->GetCursor() );
	EXPECT_EQ( 116, input->GetCursorSprite()->GetX() );
	// A click on the right half of the second star puts the cursor after
	// its letter, in the text's bytes.
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 113, 105 );
	EXPECT_EQ( 3, input->GetCursor() );
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 109, 105 );
	EXPECT_EQ( 1, input->GetCursor() );
	Press( CTextInputWidget::KEY_DELETE );
	EXPECT_EQ( "a\xE4\xB8\xAD", input->GetText() );
	EXPECT_EQ( "**", text->GetText() );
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
