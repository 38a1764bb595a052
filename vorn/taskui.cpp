/*
 * Turns the engine's mouse, keyboard and focus events into calls on the ui desktop. Init
 * subscribes the task, and from then on the input callbacks build a ui event and pass it to the
 * desktop, with mouse state kept here in between. Pasted text takes the same path as pressed keys.
 */
#include "vorn/taskui.h"

#include "vorn/keyboard.h"
#include "vorn/keynames.h"
#include "vorn/log.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/ui/clipboard.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/keyrepeatstate.h"
#include "vorn/ui/textinputwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/string/utf8.h"

namespace vorn {

namespace {

CTaskRegistration< CUiTask > ourUiTaskRegistration( "ui" );

// The desktop gets this fixed size in Init, and OnResize leaves it alone.
const int VIRTUAL_SCREEN_WIDTH = 1024;
const int VIRTUAL_SCREEN_HEIGHT = 768;

} // end of anonymous namespace

void CVornToUiMouse::HideCursor() { CEventBridge::GetSingleton()->HideCursor(); }
void CVornToUiMouse::ShowCursor() { CEventBridge::GetSingleton()->ShowCursor(); }
void CVornToUiMouse::SetCursor(int kind) { CEventBridge::GetSingleton()->SetCursor( kind ); }

void CVornToUiMouse::MoveTo(int x, int y)
{
	// The old position must be saved before it is overwritten. GetRelativeMotion is previous minus
	// current, so a move from x 10 to 15 reads as -5.
	myPreviousX = myX;
	myPreviousY = myY;
	myX = x;
	myY = y;
}

void CVornToUiMouse::SetButton(int button, bool down)
{
	// Buttons are bits of a mask: with 1 and 4 held the value is 5, and releasing 1 leaves 4.
	if( down )
		myButtons |= button;
	else
		myButtons &= ~button;
}

//=============================================================================

CUiTask::CUiTask() :
	myMouse( new CVornToUiMouse ),
	myKeyboard( new CVornToUiKeyboard ),
	myListening( false )
{
	SetName( "AnonymousTask" );
	// Both bases have a SetPriority, so each call must name the one it means.
	CTask::SetPriority( 10 );
	impl::CUiKeyEventPart::SetPriority( 10 );
}

CUiTask::~CUiTask()
{
	delete myMouse;
	myMouse = nullptr;
	delete myKeyboard;
	myKeyboard = nullptr;
	// Unsubscribes only if the bridge still exists; one that kept this pointer would go on calling
	// a destroyed object.
	if( CEventBridge::HasSingleton() )
	{
		CEventBridge* bridge = CEventBridge::GetSingleton();
		bridge->RemoveWindowListener( this );
		bridge->RemoveMouseListener( this );
		bridge->RemoveKeyboardListener( this );
	}
	// Set only by Init, so a task that was never initialised does not remove a key event it never
	// added.
	if( myListening && CKeyboard::HasSingleton() )
		CKeyboard::GetSingleton()->RemoveGlobalKeyEvent( this );
}

bool CUiTask::Init()
{
	CEventBridge* bridge = CEventBridge::GetSingleton();
	bridge->AddKeyboardListener( this );
	bridge->AddMouseListener( this );
	bridge->AddWindowListener( this );
	CKeyboard::GetSingleton()->AddGlobalKeyEvent( this, KEY_EVENT_PRIORITY );
	myListening = true;
	ui::CDesktopWidget::GetSingleton()->Resize( VIRTUAL_SCREEN_WIDTH, VIRTUAL_SCREEN_HEIGHT );
	return true;
}

void CUiTask::Update()
{
	ui::CDesktopWidget::GetSingleton()->UpdateKeyRepeat();
}

void CUiTask::OnKill()
{
	if( ui::CDesktopWidget::HasSingleton() )
		delete ui::CDesktopWidget::GetSingleton();
}

void CUiTask::OnFocus(bool focused)
{
	// OnKill deletes the desktop, while the task stays subscribed until its destructor runs, so a
	// focus change can arrive with no desktop left.
	if( focused || !ui::CDesktopWidget::HasSingleton() )
		return;
	ui::CKeyRepeatState* keys = ui::CDesktopWidget::GetSingleton()->GetKeyRepeatState();
	if( keys )
		keys->Clear();
}

bool CUiTask::HandleConsoleCommand(const std::string& line)
{
	// The whole line must match exactly, brackets included.
	if( line == "PasteText()" )
		PasteText();
	return false;
}

void CUiTask::OnEngineKeyDown(int key)
{
	myKeyboard->OnKeyDown( key );
	// The character comes from GetLastChar, not from the key, so whoever calls this directly must
	// set it first, as PasteText does.
	ui::CKeyboardEvent event( ui::EVENT_KEY_DOWN, key, GetLastChar() );
	ui::CDesktopWidget::GetSingleton()->OnEvent( &event );
}

void CUiTask::OnEngineKeyUp(int key)
{
	myKeyboard->OnKeyUp( key );
	ui::CKeyboardEvent event( ui::EVENT_KEY_UP, key, GetLastChar() );
	ui::CDesktopWidget::GetSingleton()->OnEvent( &event );
}

void CUiTask::OnMouseMove(int x, int y)
{
	myMouse->MoveTo( x, y );
	ui::CMouseEvent event( ui::EVENT_MOUSE_MOVE, x, y, myMouse->GetButtons(), myMouse );
	ui::CDesktopWidget::GetSingleton()->OnEvent( &event );
}

void CUiTask::OnMouseButtonDown(int button)
{
	const ui::CPoint at = myMouse->GetPosition();
	ui::CMouseEvent event( ui::EVENT_MOUSE_BUTTON_DOWN, at.x, at.y, button, myMouse );
	// The mouse state changes before the desktop hears of it, so a widget that asks the mouse
	// during the event sees the button held. The event itself carries just this button, unlike a
	// move, which carries the mask of all held ones.
	myMouse->SetButton( button, true );
	ui::CDesktopWidget::GetSingleton()->OnEvent( &event );
}

void CUiTask::OnMouseButtonUp(int button)
{
	const ui::CPoint at = myMouse->GetPosition();
	ui::CMouseEvent event( ui::EVENT_MOUSE_BUTTON_UP, at.x, at.y, button, myMouse );
	myMouse->SetButton( button, false );
	ui::CDesktopWidget::GetSingleton()->OnEvent( &event );
}

bool CUiTask::ClaimsKeyOnArrival(int) const
{
	// Only typing silences the bindings: a button or a toolbar that holds
	// the focus must not take the game's and the editor's keys away.
	return dynamic_cast< const ui::CTextInputWidget* >( ui::GetKeyboardReceiver() ) != nullptr;
}

void CUiTask::PasteText()
{
	PasteText( GetClipboardText() );
}

void CUiTask::PasteText(const std::string& text)
{
	int typed = 0;
	// The clipboard's text is UTF-8: each character is typed as a key press
	// of its own, a letter beyond ASCII with no key of its own; control
	// characters and bytes that begin no character are left out.
	for( std::size_t pos = 0; pos < text.size(); )
	{
		// Next moves pos on, which is why the loop has no step of its own.
		const int code = utf8::Next( text, pos );
		if( !ui::CTextInputWidget::TakesCharacter( code ) )
			continue;
		// Checked after the filter, so skipped characters do not count. A text with exactly 4096
		// accepted characters gives no warning; the next accepted one does.
		if( typed == MAX_PASTE_CHARACTERS )
		{
			CLog::GetSingleton()->Warning() << "CUiTask::PasteText() - the text is longer than "
				<< static_cast< int >( MAX_PASTE_CHARACTERS ) << " characters; the rest is left out" << std::endl;
			return;
		}
		++typed;
		// Key names are looked up in lower case, while the character keeps its case: "A" finds the
		// key of "a" but is typed as code 65. Codes from 127 up get key 0.
		const int key = code < 127 ? NameToKey( ToLower( std::string( 1, static_cast< char >( code ) ) ) ) : 0;
		SetLastChar( code );
		OnEngineKeyDown( key );
		// Released at once, so that no pasted key stays held for Update to repeat.
		OnEngineKeyUp( key );
	}
}

} // end of namespace vorn
