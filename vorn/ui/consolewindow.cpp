#include "vorn/ui/consolewindow.h"

#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/ui/consolewidget.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/textinputwidget.h"
#include "vorn/ui/windowwidget.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace vorn {

CConsoleWindow::CConsoleWindow() :
	myWindow( nullptr ),
	myInput( nullptr ),
	myHistoryIndex( 0 )
{
}

CConsoleWindow::~CConsoleWindow()
{
	ForgetLostWindow();
	delete myWindow;
	myWindow = nullptr;
	myInput = nullptr;
}

void CConsoleWindow::ForgetLostWindow()
{
	if( myWindow == nullptr )
		return;
	// The ui task deletes the desktop with every window on it when it ends,
	// which may come before this console is closed.
	if( ui::CDesktopWidget::HasSingleton() )
	{
		for( ui::CWidget* child : ui::CDesktopWidget::GetSingleton()->GetChildren() )
		{
			if( child == myWindow )
				return;
		}
	}
	myWindow = nullptr;
	myInput = nullptr;
}

bool CConsoleWindow::IsCloseRequested()
{
	ForgetLostWindow();
	return myWindow != nullptr && myWindow->IsCloseRequested();
}

void CConsoleWindow::Toggle()
{
	ForgetLostWindow();
	if( myWindow )
	{
		delete myWindow;
		myWindow = nullptr;
		myInput = nullptr;
		return;
	}
	Open();
}

void CConsoleWindow::Open()
{
	ui::CWindowWidget* window = new ui::CWindowWidget( ui::CDesktopWidget::GetSingleton(), CRect< int >( 10, 10, 400, 200 ), false, "Dev-tool", "data/gui/background.png" );
	ui::CWidget* client = window->GetClientWidget();
	new ui::CConsoleWidget( client, "Dev-tool: console" );

	// One line: a long command scrolls sideways with the cursor instead of
	// wrapping below the window; up and down only recall the history.
	myInput = new ui::CTextInputWidget( client, CRect< int >( 10, 190, 400, 20 ), false, "Dev-tool: input", "data/gui/text_input.xml", "data/gui/text_cursor.png", true );
	myInput->SetGeometry( "parent.x", "parent.y + parent.h - 20", "parent.w", "20" );
	myInput->myOnEnter.Connect( new CSlotConnection( this, &CConsoleWindow::OnEnter ) );
	myInput->myOnUp.Connect( new CSlotConnection( this, &CConsoleWindow::OnHistoryUp ) );
	myInput->myOnDown.Connect( new CSlotConnection( this, &CConsoleWindow::OnHistoryDown ) );

	myWindow = window;
	myHistoryIndex = 0;
}

void CConsoleWindow::OnEnter()
{
	ForgetLostWindow();
	if( myInput == nullptr )
		return;
	const std::string line = myInput->GetText();
	myInput->SetText( "" );
	myHistory.push_back( line );
	myHistoryIndex = 0;
	// The line may close this window (ToggleConsole); nothing of it is
	// touched afterwards.
	CApplicationFactory::GetSingleton()->GetConsole()->Execute( line, true );
}

void CConsoleWindow::ShowHistoryEntry()
{
	const int n = static_cast< int >( myHistory.size() );
	const int entry = n - 1 - myHistoryIndex;
	if( entry >= 0 && entry < n )
		myInput->SetText( myHistory[ static_cast< size_t >( entry ) ] );
}

void CConsoleWindow::OnHistoryUp()
{
	if( myInput == nullptr )
		return;
	if( myHistoryIndex == 0 )
	{
		const std::string current = myInput->GetText();
		if( !current.empty() )
			myHistory.push_back( current );
	}
	// Nothing to recall: the index stays on the line being edited.
	if( myHistory.empty() )
		return;
	++myHistoryIndex;
	const int n = static_cast< int >( myHistory.size() );
	if( myHistoryIndex >= n )
		myHistoryIndex = n - 1;
	ShowHistoryEntry();
}

void CConsoleWindow::OnHistoryDown()
{
	if( myInput == nullptr )
		return;
	// Below the newest entry there is nothing to show.
	if( myHistoryIndex <= 0 )
		return;
	--myHistoryIndex;
	ShowHistoryEntry();
}

} // end of namespace vorn
