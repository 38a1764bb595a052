/*
 * Builds the box that collects a level's name, description and tags, and passes them on with the
 * level file for upload. The pop-up system creates it through the maker registered here, with the
 * level file as first text. The constructor lays out labels, inputs and buttons and connects their
 * signals; from then on FocusStep, UploadAction and CancelAction are driven by keys and clicks.
 */
#include "quillo_full/uploadbox.h"

#include "quillo_full/accountrequests.h"
#include "quillo_full/locales.h"
#include "quillo_full/popuphandler.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

const char* const TEXT_CURSOR = "data/gfx/ui/login_box_text_cursor.xml";

// Further texts are ignored, and an empty list gives a box with an empty level file name instead
// of reading past the end.
IPopUpWindow* MakeUploadBox( const std::vector< std::string >& texts )
{
	return new CUpload( vorn::ui::CDesktopWidget::GetSingleton(), texts.empty() ? std::string() : texts[ 0 ] );
}

const CPopUpKindRegistration theUploadKind( POPUP_UPLOAD, &MakeUploadBox );

} // namespace

// The second position puts the box wholly above its parent: from -550, a height of 487 ends at
// -63.
CUpload::CUpload( vorn::ui::CWidget* parent, const std::string& levelFile ) :
	CPopUpBox( parent, vorn::CRect< int >( 274, 170, 477, 487 ), "upload_lox",
		"data/gfx/ui/upload_background.xml", Position( 274, 170 ), Position( 276, -550 ) ),
	myNameInput( nullptr ),
	myDescriptionInput( nullptr ),
	myTagsInput( nullptr ),
	myCancelButton( nullptr ),
	myUploadButton( nullptr )
{
	using vorn::CRect;
	using vorn::ui::CTextInputWidget;

	// One place for each of the six decorations added below.
	myDecorations.reserve( 6 );
	AddDecoration( "data/gfx/ui/upload_title.png", CRect< int >( 0, 0, 313, 59 ) );
	AddDecoration( "data/gfx/ui/upload_description.xml", CRect< int >( 83, 62, 337, 69 ) );
	AddDecoration( "data/gfx/ui/upload_input_desc.xml", CRect< int >( 83, 133, 337, 21 ) );
	AddDecoration( "data/gfx/ui/upload_input_desc.xml", CRect< int >( 83, 198, 337, 21 ) );
	AddDecoration( "data/gfx/ui/upload_input_desc.xml", CRect< int >( 83, 345, 337, 21 ) );
	AddDecoration( "data/gfx/ui/upload_input_desc.xml", CRect< int >( 83, 394, 337, 21 ) );

	// Each input starts where its label ends, give or take a pixel: the tags label at 345 with
	// height 21 ends at 366. The separator hint at 394 sits below the tags input, which ends at
	// 392.
	myNameInput = new CTextInputWidget( this, CRect< int >( 83, 153, 321, 26 ), true, "input",
		"data/gfx/ui/upload_input.xml", TEXT_CURSOR, true );
	myDescriptionInput = new CTextInputWidget( this, CRect< int >( 83, 218, 320, 108 ), true, "input",
		"data/gfx/ui/upload_big_input.xml", TEXT_CURSOR, false );
	myTagsInput = new CTextInputWidget( this, CRect< int >( 83, 366, 321, 26 ), true, "input",
		"data/gfx/ui/upload_input.xml", TEXT_CURSOR, true );
	myCancelButton = AddButton( "register", "data/gfx/ui/upload_small_button.xml", CRect< int >( 234, 444, 109, 43 ) );
	myUploadButton = AddButton( "register", "data/gfx/ui/upload_small_button.xml", CRect< int >( 354, 444, 109, 43 ) );
	// The indices follow the order of the AddDecoration calls above, so inserting one there shifts
	// these texts. Index 0 is the title picture and gets no text.
	SetChildText( myDecorations[ 1 ], Localize( "LOL_TIME_TO_SHARE" ) );
	SetChildText( myDecorations[ 2 ], Localize( "LOL_LEVEL_NAME" ) );
	SetChildText( myDecorations[ 3 ], Localize( "LOL_DESCRIPTION" ) );
	SetChildText( myDecorations[ 4 ], Localize( "LOL_TAGS" ) );
	SetChildText( myDecorations[ 5 ], Localize( "LOL_SEPARATE_TAGS_WITH" ) );
	SetChildText( myCancelButton, Localize( "LOL_CANCEL" ) );
	SetChildText( myUploadButton, Localize( "LOL_UPLOAD" ) );

	SetFocus( myNameInput );

	// Tab and Escape are connected on every input, so they work whichever of the three has the
	// focus.
	CTextInputWidget* const inputs[] = { myNameInput, myDescriptionInput, myTagsInput };
	for( CTextInputWidget* input : inputs )
		input->myOnTab.Connect( new vorn::CSlotConnection( this, &CUpload::FocusStep ) );
	for( CTextInputWidget* input : inputs )
		input->myOnEscape.Connect( new vorn::CSlotConnection( this, &CUpload::CancelAction ) );
	// The description spans several lines: Return there does not upload.
	myNameInput->myOnEnter.Connect( new vorn::CSlotConnection( this, &CUpload::UploadAction ) );
	myTagsInput->myOnEnter.Connect( new vorn::CSlotConnection( this, &CUpload::UploadAction ) );
	myUploadButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CUpload::UploadAction ) );
	myCancelButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CUpload::CancelAction ) );

	myLevelFile = levelFile;
}

// When the focus is on none of the three inputs, it stays where it is.
void CUpload::FocusStep()
{
	const vorn::ui::CWidget* focused = vorn::ui::GetFocusedWidget();
	if( focused == myNameInput )
		SetFocus( myDescriptionInput );
	else if( focused == myDescriptionInput )
		SetFocus( myTagsInput );
	else if( focused == myTagsInput )
		SetFocus( myNameInput );
}

void CUpload::UploadAction()
{
	// The texts go out as typed, with no check for empty ones here, and unlike CancelAction this
	// does not itself call Close.
	AccountRequests().UploadLevel( myLevelFile, myNameInput->GetText(), myDescriptionInput->GetText(), myTagsInput->GetText() );
}

} // end of namespace quillo
