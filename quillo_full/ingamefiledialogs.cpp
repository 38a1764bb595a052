#include "quillo_full/ingamefiledialogs.h"

#include <algorithm>

#include "quillo_full/locales.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/textframe.h"
#include "quillo_full/texthelpers.h"
#include "vorn/log.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

using vorn::ui::CButtonWidget;
using vorn::ui::CWidget;

// The card lies over the pause menu's sheet and its title, a little larger
// than the sheet so that its paper covers the sheet's; its pieces are
// placed from the corner of its content.
const int CARD_X = 271;
const int CARD_Y = 115;
const int CARD_W = 481;
const int CARD_H = 537;
const int CONTENT_X = 274;
const int CONTENT_Y = 140;

const int ROW_X = 77;
const int ROW_Y = 64;
const int ROW_W = 322;
const int ROW_H = 26;
const int ROW_STEP = 31;
const int BUTTON_Y = 430;
// The save dialog's OK and Cancel lie lower, below the line under the name
// input that says why a name is not saved.
const int SAVE_BUTTON_Y = 444;

// In front of the pause menu (its pictures lie at depth 25 to 30, and
// lower depths are drawn later).
const int Z_OFFSET = -90;

const char* const CARD_FILE = "data/gfx/ui/upload_background.xml";
const char* const TITLE_FILE = "data/gfx/ui/message_box_title.xml";
const char* const TEXT_FILE = "data/gfx/ui/message_box_text.xml";
const char* const ROW_FILE = "data/gfx/ui/upload_input.xml";
const char* const LABEL_FILE = "data/gfx/ui/upload_input_desc.xml";
const char* const BUTTON_FILE = "data/gfx/ui/upload_small_button.xml";
// The question's answers, as the message box's questions show them.
const char* const ANSWER_FILE = "data/gfx/ui/message_box_question_button.xml";
const char* const RETURN_ANSWER_FILE = "data/gfx/ui/message_box_default_button.xml";
const int ANSWER_W = 133;
const char* const TEXT_CURSOR = "data/gfx/ui/login_box_text_cursor.xml";

// A row of the list: it tells the window which row was clicked.
class CFileRow : public CButtonWidget
{
public:
	CFileRow( CFileDialogWindow* window, const vorn::CRect< int >& rect, int row ) :
		CButtonWidget( window, rect, false, "filedialog_row", ROW_FILE ),
		myWindow( window ),
		myRow( row )
	{
	}

protected:
	void ReportClicked() override { myWindow->OnRowClicked( myRow ); }

private:
	CFileDialogWindow* myWindow;
	int myRow;
};

// The save dialog's name input: it tells the window when the player has
// emptied it.
class CLevelNameInput : public vorn::ui::CTextInputWidget
{
public:
	CLevelNameInput( CFileDialogWindow* window, const vorn::CRect< int >& rect ) :
		vorn::ui::CTextInputWidget( window, rect, false, "input", ROW_FILE, TEXT_CURSOR, true ),
		myWindow( window )
	{
	}

	void OnKeyboardEvent( vorn::ui::IEvent* event ) override
	{
		const bool hadText = !GetText().empty();
		vorn::ui::CTextInputWidget::OnKeyboardEvent( event );
		if( hadText && GetText().empty() )
			myWindow->OnNameEmptied();
	}

private:
	CFileDialogWindow* myWindow;
};

// Takes the pictures of a widget and of everything on it off the screen.
void HideSprites( CWidget* widget )
{
	if( widget->GetSprite().IsValid() )
		widget->GetSprite()->SetInLayer( false );
	if( vorn::ui::CTextInputWidget* input = dynamic_cast< vorn::ui::CTextInputWidget* >( widget ) )
	{
		if( input->GetCursorSprite().IsValid() )
			input->GetCursorSprite()->SetInLayer( false );
	}
	for( CWidget* child : widget->GetChildren() )
		HideSprites( child );
}

// A listed name as the player reads it: the name that, typed, saves to the
// same file.
std::string ShownName( const std::string& name )
{
	const std::string::size_type slash = name.rfind( '/' );
	return SaveNameForLevelFile( slash == std::string::npos ? name : name.substr( slash + 1 ) );
}

bool HoldsWidget( CWidget* root, const CWidget* widget )
{
	for( const CWidget* w = widget; w; w = w->GetParent() )
	{
		if( w == root )
			return true;
	}
	return false;
}

} // namespace

//.............................................................................

CFileDialogWindow::CFileDialogWindow( CInGameFileDialogs* owner, EKind kind, const std::string& folder, const std::string& levelName ) :
	CWidget( vorn::ui::CDesktopWidget::GetSingleton(), vorn::CRect< int >( 0, 0, 1024, 768 ), false, "filedialog", "" ),
	myOwner( owner ),
	myKind( kind ),
	myFolder( folder ),
	myPage( 0 ),
	myReason( "CFileDialogWindow" ),
	myAdapter( Z_OFFSET, true ),
	myNameInput( nullptr ),
	myAcceptButton( nullptr ),
	myCancelButton( nullptr ),
	myPreviousButton( nullptr ),
	myNextButton( nullptr )
{
	SetSpriteAdapter( &myAdapter );
	BringToFront();
	new CButtonWidget( this, vorn::CRect< int >( CARD_X, CARD_Y, CARD_W, CARD_H ), false, "filedialog_piece", CARD_FILE );

	if( kind == KIND_QUESTION )
	{
		AddPiece( TITLE_FILE, 26, 150, 425, 30, MarkedPath( levelName ) );
		AddPiece( TEXT_FILE, 26, 200, 425, 60, Localize( "LOL_OVERWRITE_LEVEL" ) );
		myAcceptButton = AddPiece( ANSWER_FILE, 100, 300, ANSWER_W, 43, Localize( "LOL_YES" ) );
		myCancelButton = AddPiece( RETURN_ANSWER_FILE, 243, 300, ANSWER_W, 43, Localize( "LOL_NO" ) );
	}
	else
	{
		AddPiece( TITLE_FILE, 26, 20, 425, 30, Localize( kind == KIND_OPEN ? "LOL_LOAD_LEVEL" : "LOL_SAVE_LEVEL" ) );
		myNames = ListLevelFiles( folder );
		for( int row = 0; row < ROWS_PER_PAGE; ++row )
			myRows.push_back( new CFileRow( this, vorn::CRect< int >( CONTENT_X + ROW_X, CONTENT_Y + ROW_Y + row * ROW_STEP, ROW_W, ROW_H ), row ) );
		myPreviousButton = AddPiece( BUTTON_FILE, ROW_X, 318, 109, 43, "<" );
		myNextButton = AddPiece( BUTTON_FILE, ROW_X + ROW_W - 109, 318, 109, 43, ">" );
		myPreviousButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CFileDialogWindow::PreviousPage ) );
		myNextButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CFileDialogWindow::NextPage ) );
		if( kind == KIND_SAVE )
		{
			AddPiece( LABEL_FILE, ROW_X, 366, 337, 21, Localize( "LOL_LEVEL_NAME" ) );
			myNameInput = new CLevelNameInput( this, vorn::CRect< int >( CONTENT_X + ROW_X, CONTENT_Y + 388, ROW_W, ROW_H ) );
			myNameInput->myOnEnter.Connect( new vorn::CSlotConnection( this, &CFileDialogWindow::OnAccept ) );
			myNameInput->myOnEscape.Connect( new vorn::CSlotConnection( this, &CFileDialogWindow::OnCancel ) );
			myReason.SetSprite( AddPiece( LABEL_FILE, ROW_X, 418, 337, 21, std::string() )->GetSprite() );
			myAcceptButton = AddPiece( BUTTON_FILE, 234, SAVE_BUTTON_Y, 109, 43, Localize( "LOL_OK" ) );
		}
		myCancelButton = AddPiece( BUTTON_FILE, 354, kind == KIND_SAVE ? SAVE_BUTTON_Y : BUTTON_Y, 109, 43, Localize( "LOL_CANCEL" ) );
		ShowPage( 0 );
	}
	if( myAcceptButton )
		myAcceptButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CFileDialogWindow::OnAccept ) );
	myCancelButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CFileDialogWindow::OnCancel ) );

	if( myNameInput )
		SetFocus( myNameInput );
}

CFileDialogWindow::~CFileDialogWindow()
{
	// The pieces go while the adapter they were made through still lives.
	while( !myChildren.empty() )
	{
		CWidget* child = myChildren.front();
		delete child;
		if( !myChildren.empty() && myChildren.front() == child )
			myChildren.pop_front();
	}
}

CButtonWidget* CFileDialogWindow::AddPiece( const std::string& spriteFile, int x, int y, int w, int h, const std::string& text )
{
	CButtonWidget* piece = new CButtonWidget( this, vorn::CRect< int >( CONTENT_X + x, CONTENT_Y + y, w, h ), false, "filedialog_piece", spriteFile );
	if( !text.empty() )
		SetWidgetText( piece, text );
	return piece;
}

int CFileDialogWindow::GetPageCount() const
{
	return std::max( 1, static_cast< int >( ( myNames.size() + ROWS_PER_PAGE - 1 ) / ROWS_PER_PAGE ) );
}

std::string CFileDialogWindow::GetRowName( int row ) const
{
	const size_t index = static_cast< size_t >( myPage ) * ROWS_PER_PAGE + static_cast< size_t >( row );
	if( row < 0 || row >= ROWS_PER_PAGE || index >= myNames.size() )
		return std::string();
	return myNames[ index ];
}

void CFileDialogWindow::ShowPage( int page )
{
	if( myRows.empty() )
		return;
	myPage = std::min( std::max( page, 0 ), GetPageCount() - 1 );
	for( int row = 0; row < ROWS_PER_PAGE; ++row )
		SetWidgetText( myRows[ row ], MarkedPath( ShownName( GetRowName( row ) ) ) );
	if( myNames.empty() )
		SetWidgetText( myRows[ 0 ], Localize( "LOL_NO_SAVED_LEVELS" ) );
}

void CFileDialogWindow::OnRowClicked( int row )
{
	const std::string name = GetRowName( row );
	if( name.empty() )
		return;
	if( myKind == KIND_OPEN )
	{
		myOwner->Answer( myFolder + name );
	}
	else if( myNameInput )
	{
		myNameInput->SetText( ShownName( name ) );
		OnNameEmptied();
		SetFocus( myNameInput );
	}
}

void CFileDialogWindow::OnNameEmptied()
{
	myReason.Show( std::string() );
}

void CFileDialogWindow::OnAccept()
{
	if( myKind == KIND_QUESTION )
	{
		myOwner->AnswerQuestion( true );
		return;
	}
	if( !myNameInput )
		return;
	// A name that is no file name of the folder keeps the dialog open, and
	// the player reads why.
	const std::string problem = SaveNameProblem( myNameInput->GetText() );
	const std::string path = problem.empty() ? LevelFileForSaveName( myFolder, myNameInput->GetText() ) : std::string();
	if( path.empty() )
	{
		myReason.Tell( "the name is not saved", problem.empty() ? std::string( "LOL_LEVEL_NAME_EMPTY" ) : problem );
		return;
	}
	myOwner->Answer( path );
}

void CFileDialogWindow::OnCancel()
{
	if( myKind == KIND_QUESTION )
		myOwner->AnswerQuestion( false );
	else
		myOwner->Answer( std::string() );
}

//.............................................................................

CInGameFileDialogs::CInGameFileDialogs() :
	myWindow( nullptr )
{
}

CInGameFileDialogs::~CInGameFileDialogs()
{
	myFileAnswer = nullptr;
	myQuestionAnswer = nullptr;
	// At the program's end the desktop may have taken the window down first.
	if( myWindowLife.expired() )
		myWindow = nullptr;
	TakeDown();
	for( CFileDialogWindow* window : myLeftWindows )
		delete window;
	myLeftWindows.clear();
}

void CInGameFileDialogs::AskLevelToOpen( const std::string& folder, const CFileAnswer& answer )
{
	Cancel();
	myFileAnswer = answer;
	Show( new CFileDialogWindow( this, CFileDialogWindow::KIND_OPEN, folder, std::string() ) );
}

void CInGameFileDialogs::AskLevelToSave( const std::string& folder, const CFileAnswer& answer )
{
	Cancel();
	myFileAnswer = answer;
	Show( new CFileDialogWindow( this, CFileDialogWindow::KIND_SAVE, folder, std::string() ) );
}

void CInGameFileDialogs::AskOverwrite( const std::string& path, const CQuestionAnswer& answer )
{
	Cancel();
	myQuestionAnswer = answer;
	vorn::CLog::GetSingleton()->Debug() << "CInGameFileDialogs - asks whether to save over " << path << std::endl;
	const std::string name = ShownName( path );
	Show( new CFileDialogWindow( this, CFileDialogWindow::KIND_QUESTION, std::string(), name ) );
}

void CInGameFileDialogs::ReturnPressed()
{
	if( myWindow && myWindow->GetKind() == CFileDialogWindow::KIND_QUESTION )
		AnswerQuestion( false );
}

void CInGameFileDialogs::Show( CFileDialogWindow* window )
{
	myWindow = window;
	myWindowLife = window->WatchWidgetLife();
	// The dialogs stand for the system's own pickers, over which the
	// system's pointer shows, not the level's pencil.
	CMouseCursor::GetSingleton()->PushCursor( CMouseCursor::CURSOR_SYSTEM );
}

void CInGameFileDialogs::Cancel()
{
	if( !myWindow )
		return;
	if( myWindow->GetKind() == CFileDialogWindow::KIND_QUESTION )
		AnswerQuestion( false );
	else
		Answer( std::string() );
}

void CInGameFileDialogs::TakeDown()
{
	if( !myWindow )
		return;
	CFileDialogWindow* window = myWindow;
	myWindow = nullptr;
	if( CMouseCursor::HasSingleton() )
		CMouseCursor::GetSingleton()->PopCursor( CMouseCursor::CURSOR_SYSTEM );
	if( HoldsWidget( window, vorn::ui::GetFocusedWidget() ) )
		vorn::ui::SetFocusedWidget( nullptr );
	if( HoldsWidget( window, vorn::ui::GetHoveredWidget() ) )
		vorn::ui::SetHoveredWidget( nullptr );
	// Pictures with a backdrop keep it in the layer: the window also moves
	// out of sight until it goes.
	HideSprites( window );
	window->SetParent( nullptr );
	window->SetPosition( -4 * CARD_W, -4 * CARD_H );
	myLeftWindows.push_back( window );
}

void CInGameFileDialogs::Answer( const std::string& path )
{
	TakeDown();
	// The answer may ask the next question, which sets a new answer.
	CFileAnswer answer;
	answer.swap( myFileAnswer );
	if( answer )
		answer( path );
}

void CInGameFileDialogs::AnswerQuestion( bool yes )
{
	TakeDown();
	CQuestionAnswer answer;
	answer.swap( myQuestionAnswer );
	if( answer )
		answer( yes );
}

void CInGameFileDialogs::Update()
{
	for( CFileDialogWindow* window : myLeftWindows )
		delete window;
	myLeftWindows.clear();
}

} // end of namespace quillo
