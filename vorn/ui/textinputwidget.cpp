/*
 * Holds a UTF-8 text with a byte cursor and mirrors both into a text sprite and a cursor sprite. A
 * key press becomes a signal whose connected slot edits the text or moves the cursor, while other
 * keys go through TypeCharacter to InsertChar. Edits work on a copy, set the cursor, hand the copy
 * to StoreText and end in UpdateCursor, which turns the byte index into a place on screen. Gaining
 * the focus creates the cursor sprite and losing it drops the sprite, so the steps that need its
 * place do nothing without focus.
 */
#include "vorn/ui/textinputwidget.h"

#include <algorithm>

#include "vorn/log.h"
#include "vorn/ui/widgetfactory.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/signalslot/slotconnection.h"
#include "vorn/utils/string/utf8.h"

namespace vorn {
namespace ui {

namespace {

CWidgetRegistration< CTextInputWidget > ourRegistration( "CTextInputWidget" );

} // end of anonymous namespace

CTextInputWidget::CTextInputWidget() :
	myCursorPos( 0 ),
	myCursorShown( false ),
	myPasswordMode( false )
{
	// Without a given line mode the widget counts as multi-line, so up and down are connected as
	// well.
	ConnectDefaultKeys( false );
}

CTextInputWidget::CTextInputWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile, const std::string& cursorSpriteFile, bool singleLine) :
	CWidget( parent, rect, relativeToParent, name, spriteFile ),
	myCursorSpriteFile( cursorSpriteFile ),
	myCursorPos( 0 ),
	myCursorShown( false ),
	myPasswordMode( false )
{
	ConnectDefaultKeys( singleLine );
	if( mySprite.IsValid() )
	{
		mySpriteAdapter->SetSingleLine( mySprite, singleLine );
		// The base constructor already set the rectangle, but a virtual call made there runs
		// CWidget's own UpdateSprite, not the override below. The text area therefore has to be
		// fitted here once.
		mySpriteAdapter->FitTextArea( mySprite, myRect.w, myRect.h );
	}
}

CTextInputWidget::~CTextInputWidget()
{
	myCursorSprite = nullptr;
}

void CTextInputWidget::ConnectDefaultKeys(bool singleLine)
{
	// CWidget's constructor turns the focus events off. This widget needs them to show and hide
	// its cursor.
	SetEventIgnored( EVENT_FOCUS_LOST, false );
	SetEventIgnored( EVENT_FOCUS_GAINED, false );
	// The editing methods are virtual, and a call through a member pointer still picks the
	// override, so a subclass can change what a key does without connecting it anew.
	myOnBackspace.Connect( new CSlotConnection( this, &CTextInputWidget::Backspace ) );
	myOnDelete.Connect( new CSlotConnection( this, &CTextInputWidget::DeleteChar ) );
	myOnLeft.Connect( new CSlotConnection( this, &CTextInputWidget::CursorLeft ) );
	myOnRight.Connect( new CSlotConnection( this, &CTextInputWidget::CursorRight ) );
	myOnHome.Connect( new CSlotConnection( this, &CTextInputWidget::CursorHome ) );
	myOnEnd.Connect( new CSlotConnection( this, &CTextInputWidget::CursorEnd ) );
	if( !singleLine )
	{
		myOnDown.Connect( new CSlotConnection( this, &CTextInputWidget::CursorDown ) );
		myOnUp.Connect( new CSlotConnection( this, &CTextInputWidget::CursorUp ) );
	}
}

void CTextInputWidget::SetText(const std::string& text)
{
	if( text == myText )
		return;
	StoreText( text );
	const int length = static_cast< int >( myText.size() );
	// The old index may lie past the new text or inside one of its characters. With the cursor at
	// 5, the text "hi" brings it to 2. With the cursor at 1, a text of one two-byte letter brings
	// it back to 0.
	const int clamped = static_cast< int >( utf8::StartOf( myText, static_cast< std::size_t >( std::max( 0, std::min( myCursorPos, length ) ) ) ) );
	if( clamped != myCursorPos )
	{
		myCursorPos = clamped;
		UpdateCursor();
	}
}

// Leaves the cursor alone; the callers set it to fit the new text.
void CTextInputWidget::StoreText(const std::string& text)
{
	if( text == myText )
		return;
	myText = text;
	// The sprite gets the display form, so in password mode it is handed stars in place of the
	// text.
	if( mySprite.IsValid() )
		mySpriteAdapter->SetText( mySprite, GetDisplayText( myText ) );
}

std::string CTextInputWidget::GetDisplayText(const std::string& text) const
{
	if( text.empty() )
		return std::string();
	// One star for each character, not for each byte: two letters that take three bytes show as
	// two stars.
	if( myPasswordMode )
		return std::string( utf8::CountCharacters( text ), '*' );
	return text;
}

int CTextInputWidget::ToDisplayIndex(int index) const
{
	if( !myPasswordMode )
		return index;
	// Clamped first, so a cursor outside the text counts as its start or its end.
	const std::size_t end = static_cast< std::size_t >( std::max( 0, std::min( index, static_cast< int >( myText.size() ) ) ) );
	int stars = 0;
	// Next moves pos past one whole character, so the loop counts characters up to the cursor. For
	// a two-byte letter followed by "a", byte 2 gives 1 and byte 3 gives 2.
	for( std::size_t pos = 0; pos < end; ++stars )
		utf8::Next( myText, pos );
	return stars;
}

int CTextInputWidget::FromDisplayIndex(int index) const
{
	// The index may come from a point on the sprite, so it is clamped and moved to the start of
	// the character it falls in.
	if( !myPasswordMode )
		return static_cast< int >( utf8::StartOf( myText, static_cast< std::size_t >( std::max( 0, std::min( index, static_cast< int >( myText.size() ) ) ) ) ) );
	std::size_t pos = 0;
	// Walks one character for each star. A negative index stays at 0 and one past the last star
	// stops at the end of the text.
	for( int star = 0; star < index && pos < myText.size(); ++star )
		utf8::Next( myText, pos );
	return static_cast< int >( pos );
}

void CTextInputWidget::Backspace()
{
	const int n = static_cast< int >( myText.size() );
	if( n == 0 )
		return;
	if( myCursorPos > n )
		myCursorPos = n;
	if( myCursorPos < 1 )
		return;
	// Finds where the character before the cursor starts. In "a" plus a two-byte letter with the
	// cursor at 3 that is byte 1: two bytes go and the cursor lands on 1.
	const std::size_t previous = utf8::Previous( myText, static_cast< std::size_t >( myCursorPos ) );
	// The edit is made on a copy because StoreText compares its argument with myText. A change
	// made in myText itself would look like no change and leave the sprite showing the old text.
	std::string text = myText;
	text.erase( previous, static_cast< std::size_t >( myCursorPos ) - previous );
	myCursorPos = static_cast< int >( previous );
	StoreText( text );
	UpdateCursor();
}

void CTextInputWidget::DeleteChar()
{
	const int n = static_cast< int >( myText.size() );
	if( n == 0 )
		return;
	if( myCursorPos < 0 )
		myCursorPos = 0;
	// At the end of the text there is no character to take. Elsewhere the cursor keeps its index
	// and the following text closes up to it.
	if( myCursorPos >= n )
		return;
	std::string text = myText;
	text.erase( static_cast< std::size_t >( myCursorPos ), utf8::LengthAt( myText, static_cast< std::size_t >( myCursorPos ) ) );
	StoreText( text );
	UpdateCursor();
}

void CTextInputWidget::InsertChar(int c)
{
	const std::string character = utf8::Encode( c );
	if( character.empty() )
		return;
	const int n = static_cast< int >( myText.size() );
	myCursorPos = std::max( 0, std::min( myCursorPos, n ) );
	std::string text = myText;
	text.insert( static_cast< std::string::size_type >( myCursorPos ), character );
	// The cursor moves by the bytes added, so it stands behind the new character: by 1 for a plain
	// letter, by 3 for one encoded in three bytes.
	myCursorPos += static_cast< int >( character.size() );
	StoreText( text );
	UpdateCursor();
}

void CTextInputWidget::CursorLeft()
{
	if( myCursorPos >= 1 )
	{
		myCursorPos = static_cast< int >( utf8::Previous( myText, static_cast< std::size_t >( myCursorPos ) ) );
		UpdateCursor();
	}
}

void CTextInputWidget::CursorRight()
{
	// The end of the text is left out, since LengthAt needs a character at the index.
	if( myCursorPos >= 0 && myCursorPos < static_cast< int >( myText.size() ) )
	{
		myCursorPos += static_cast< int >( utf8::LengthAt( myText, static_cast< std::size_t >( myCursorPos ) ) );
		UpdateCursor();
	}
}

void CTextInputWidget::CursorHome()
{
	if( myCursorPos != 0 )
	{
		myCursorPos = 0;
		UpdateCursor();
	}
}

void CTextInputWidget::CursorEnd()
{
	const int n = static_cast< int >( myText.size() );
	if( myCursorPos != n )
	{
		myCursorPos = n;
		UpdateCursor();
	}
}

void CTextInputWidget::CursorDown()
{
	if( myCursorPos >= static_cast< int >( myText.size() ) || !myCursorSprite.IsValid() )
		return;
	const CRect< int > r = mySpriteAdapter->GetRect( myCursorSprite );
	// Aims one and a half cursor heights below the cursor's top, the middle of the next line when
	// lines are as high as the cursor. From y 100 with height 20 that is 130.
	SetCursorAt( CPoint( r.x, r.y + static_cast< int >( 1.5 * r.h ) ) );
}

void CTextInputWidget::CursorUp()
{
	if( myCursorPos <= 0 || !myCursorSprite.IsValid() )
		return;
	const CRect< int > r = mySpriteAdapter->GetRect( myCursorSprite );
	// Half a height above the cursor's top is the middle of the line above: from y 100 with height
	// 20 that is 90.
	SetCursorAt( CPoint( r.x, r.y - static_cast< int >( 0.5 * r.h ) ) );
}

// The point becomes an index of the shown text, then a byte index. Nothing happens while there is
// no cursor sprite.
void CTextInputWidget::SetCursorAt(const CPoint& point)
{
	if( !myCursorSprite.IsValid() )
		return;
	myCursorPos = FromDisplayIndex( mySpriteAdapter->GetCharacterAt( mySprite, point ) );
	UpdateCursor();
}

void CTextInputWidget::UpdateCursor()
{
	if( !myCursorSprite.IsValid() )
		return;
	// In password mode the shown text has a star for each character.
	const int shownCursor = ToDisplayIndex( myCursorPos );
	if( mySprite.IsValid() )
		mySpriteAdapter->SetCursorPosition( mySprite, shownCursor );

	// The widget's top left corner serves when there is no text sprite to ask or the index is
	// outside the text.
	CPoint position( myRect.x, myRect.y );
	if( myCursorPos >= 0 && myCursorPos <= static_cast< int >( myText.size() ) && mySprite.IsValid() )
		position = mySpriteAdapter->GetCursorPosition( mySprite, shownCursor );

	// Text wider than the widget would carry the cursor out of it, so the cursor stops at the
	// right edge: at 110 for x 10 and width 100.
	position.x = std::min( position.x, myRect.x + myRect.w );
	mySpriteAdapter->SetPosition( myCursorSprite, position.x, position.y );
}

void CTextInputWidget::ShowCursor()
{
	if( myCursorShown )
		return;
	myCursorShown = true;
	myCursorSprite = mySpriteAdapter->CreateSprite( myCursorSpriteFile );
	// A fresh sprite knows neither the widget's depth nor the cursor's place, so both are set
	// before anything else happens to it.
	ApplyZ();
	UpdateCursor();
}

void CTextInputWidget::HideCursor()
{
	if( !myCursorShown )
		return;
	myCursorShown = false;
	myCursorSprite = nullptr;
}

// SetRect comes through here, so moves and resizes refit the text and then take the cursor along.
// The cursor is placed last, as its position is read from the text sprite.
void CTextInputWidget::UpdateSprite()
{
	CWidget::UpdateSprite();
	if( mySprite.IsValid() )
		mySpriteAdapter->FitTextArea( mySprite, myRect.w, myRect.h );
	UpdateCursor();
}

void CTextInputWidget::ApplyZ()
{
	// The text sprite takes the widget's depth like every widget sprite;
	// left at the depth of its file it would hide behind the window it sits
	// in. The cursor goes one in front of the text.
	CWidget::ApplyZ();
	if( !myCursorSprite.IsValid() )
		return;
	// The depth is read back from the text sprite with the adapter's offset taken off: a sprite at
	// 105 with an offset of 100 gives 5, and the cursor goes to 4. Without a text sprite the
	// widget's own depth stands in.
	const int textZ = mySprite.IsValid() ? mySpriteAdapter->GetZ( mySprite ) - mySpriteAdapter->GetZOffset() : GetZ();
	mySpriteAdapter->SetZ( myCursorSprite, textZ - 1 );
}

void CTextInputWidget::OnMouseEvent(IEvent* event)
{
	if( event->type == EVENT_MOUSE_BUTTON_DOWN )
		SetCursorAt( static_cast< CMouseEvent* >( event )->GetPosition() );
}

void CTextInputWidget::OnKeyboardEvent(IEvent* event)
{
	if( event->type != EVENT_KEY_DOWN )
		return;
	CKeyboardEvent* key = static_cast< CKeyboardEvent* >( event );
	// The editing keys are matched by key code first, so the characters that come with them do not
	// reach TypeCharacter.
	switch( key->key )
	{
	case KEY_BACKSPACE: myOnBackspace.Emit(); break;
	case KEY_TAB: myOnTab.Emit(); break;
	case KEY_RETURN: myOnEnter.Emit(); break;
	case KEY_ESCAPE: myOnEscape.Emit(); break;
	case KEY_DELETE: myOnDelete.Emit(); break;
	case KEY_UP: myOnUp.Emit(); break;
	case KEY_DOWN: myOnDown.Emit(); break;
	case KEY_RIGHT: myOnRight.Emit(); break;
	case KEY_LEFT: myOnLeft.Emit(); break;
	case KEY_HOME: myOnHome.Emit(); break;
	case KEY_END: myOnEnd.Emit(); break;
	default:
		// A letter refused at its key's press is not refused again at each
		// repeat of the held key.
		if( !key->repeat || TakesCharacter( key->character ) )
			TypeCharacter( key->character );
		break;
	}
}

void CTextInputWidget::TypeCharacter(int character)
{
	// Control characters come with Ctrl+letter (Ctrl+V, the paste key,
	// brings 22), with the keypad's enter and with Delete; they are not
	// text, and pass unsaid.
	if( TakesCharacter( character ) )
		InsertChar( character );
}

bool CTextInputWidget::TakesCharacter(int character)
{
	return character >= 32 && !( character >= 127 && character < 160 ) && utf8::IsCodePoint( character );
}

void CTextInputWidget::OnFocusEvent(IEvent* event)
{
	switch( event->type )
	{
	case EVENT_FOCUS_GAINED:
		// Must come before SetCursorAt, which returns at once without a cursor sprite. The cursor
		// then starts at the point the event carries.
		ShowCursor();
		SetCursorAt( static_cast< CFocusEvent* >( event )->GetPosition() );
		break;
	case EVENT_FOCUS_LOST:
		HideCursor();
		break;
	default:
		CLog::GetSingleton()->Error() << "CTextInputWidget::OnFocusEvent() - Received an impossible event." << std::endl;
		break;
	}
}

} // end of namespace ui
} // end of namespace vorn
