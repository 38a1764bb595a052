#ifndef QUILLO_INGAMEFILEDIALOGS_H
#define QUILLO_INGAMEFILEDIALOGS_H

#include <memory>
#include <string>
#include <vector>

#include "quillo_full/filedialogs.h"
#include "quillo_full/reasontext.h"
#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/textinputwidget.h"
#include "vorn/ui/widget.h"
#include "vorn/ui/widgetspriteadapter.h"

namespace quillo {

class CInGameFileDialogs;

// One dialog on the screen: a sheet over the whole screen that takes every
// pointer event (the menu behind it waits), with a card in its middle. The
// open dialog lists the levels of the folder, a page at a time, and a click
// on one opens it; the save dialog lists them too (a click takes the name)
// above a text input for the name, and says under the input why a name is
// not saved; the question shows a
// text with Yes and No, No in the look of the answer that Return gives, as
// the message box's questions show it. The window only reports: its dialogs
// decide.
class CFileDialogWindow : public vorn::ui::CWidget
{
public:
	enum EKind { KIND_OPEN, KIND_SAVE, KIND_QUESTION };
	enum { ROWS_PER_PAGE = 8 };

	// The question shows the level's name as its title.
	CFileDialogWindow( CInGameFileDialogs* owner, EKind kind, const std::string& folder, const std::string& levelName );
	~CFileDialogWindow() override;

	EKind GetKind() const { return myKind; }
	const std::vector< std::string >& GetNames() const { return myNames; }
	int GetPage() const { return myPage; }
	int GetPageCount() const;
	// The name a row shows now, "" for an empty row.
	std::string GetRowName( int row ) const;

	void OnRowClicked( int row );
	void ShowPage( int page );
	void NextPage() { ShowPage( myPage + 1 ); }
	void PreviousPage() { ShowPage( myPage - 1 ); }
	void OnAccept();
	// Cancel, or Escape in the name input.
	void OnCancel();
	// The name input was emptied: a reason shown goes with the name.
	void OnNameEmptied();
	// Why the name was not saved, as shown under the name input; "" while
	// nothing is shown.
	const std::string& GetReason() const { return myReason.GetText(); }

	vorn::ui::CButtonWidget* GetRow( int row ) const { return myRows[ row ]; }
	vorn::ui::CTextInputWidget* GetNameInput() const { return myNameInput; }
	vorn::ui::CButtonWidget* GetAcceptButton() const { return myAcceptButton; }
	vorn::ui::CButtonWidget* GetCancelButton() const { return myCancelButton; }
	vorn::ui::CButtonWidget* GetPreviousButton() const { return myPreviousButton; }
	vorn::ui::CButtonWidget* GetNextButton() const { return myNextButton; }

private:
	vorn::ui::CButtonWidget* AddPiece( const std::string& spriteFile, int x, int y, int w, int h, const std::string& text );

	CInGameFileDialogs* myOwner;
	EKind myKind;
	std::string myFolder;
	std::vector< std::string > myNames;
	int myPage;
	// Under the name input.
	CReasonText myReason;
	vorn::ui::CWidgetSpriteAdapter myAdapter;
	std::vector< vorn::ui::CButtonWidget* > myRows;
	vorn::ui::CTextInputWidget* myNameInput;
	vorn::ui::CButtonWidget* myAcceptButton;
	vorn::ui::CButtonWidget* myCancelButton;
	vorn::ui::CButtonWidget* myPreviousButton;
	vorn::ui::CButtonWidget* myNextButton;
};

// The dialogs made of the engine's widgets, on the desktop widget, in
// front of the pause menu. At most one dialog is shown at a time; a new
// question cancels the one before.
class CInGameFileDialogs : public IFileDialogs
{
public:
	CInGameFileDialogs();
	~CInGameFileDialogs() override;

	void AskLevelToOpen( const std::string& folder, const CFileAnswer& answer ) override;
	void AskLevelToSave( const std::string& folder, const CFileAnswer& answer ) override;
	void AskOverwrite( const std::string& path, const CQuestionAnswer& answer ) override;
	bool IsOpen() const override { return myWindow != nullptr; }
	void Cancel() override;
	// A question answers No.
	void ReturnPressed() override;
	void Update() override;

	CFileDialogWindow* GetWindow() const { return myWindow; }

	// From the window. The window is taken down first (later, in Update,
	// as the answer may come from one of its own buttons); then the answer
	// runs.
	void Answer( const std::string& path );
	void AnswerQuestion( bool yes );

private:
	CInGameFileDialogs( const CInGameFileDialogs& ) = delete;
	CInGameFileDialogs& operator=( const CInGameFileDialogs& ) = delete;

	void Show( CFileDialogWindow* window );
	// Hides the window now and deletes it at the next Update.
	void TakeDown();

	CFileDialogWindow* myWindow;
	// Whether the desktop took the window down (at the program's end).
	std::weak_ptr< const void > myWindowLife;
	std::vector< CFileDialogWindow* > myLeftWindows;
	CFileAnswer myFileAnswer;
	CQuestionAnswer myQuestionAnswer;
};

} // end of namespace quillo

#endif
