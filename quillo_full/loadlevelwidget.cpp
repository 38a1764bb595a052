/*
 * Lays the level buttons out as one horizontal strip, with separate buttons to step back, step
 * forward and leave. No page number is kept: the sprite positions of the first and last level
 * buttons are the scroll state, and both step methods read them before they shift the strip. A
 * click on a level button is only passed on through mySignalLevelChosen, while the exit button
 * notes the time and starts the fade.
 */
#include "quillo_full/loadlevelwidget.h"

#include <sstream>

#include "quillo_full/blackfader.h"
#include "quillo_full/utils/quillolevellist.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

const char* const BACKGROUND_FILE = "data/gfx/ui/loadmenu_background.xml";
const char* const LEVEL_BUTTON_FILE = "data/gfx/ui/loadmenu_levelnum.xml";
const char* const PREV_BUTTON_FILE = "data/gfx/ui/loadmenu_prev_button.xml";
const char* const NEXT_BUTTON_FILE = "data/gfx/ui/loadmenu_next_button.xml";
const char* const EXIT_BUTTON_FILE = "data/gfx/ui/loadmenu_exit_button.xml";

const int SCREEN_W = 1024;
const unsigned int CLOSING_FADE_MS = 1400;

} // namespace

CLoadLevelWidget::CLoadLevelWidget( vorn::ui::CWidget* parent, const vorn::CRect< int >& rect, const std::string& name ) :
	vorn::ui::CWidget( parent, rect, false, name, BACKGROUND_FILE ),
	myIsClosing( false ),
	myClosingTime( 0 ),
	myPrevButton( nullptr ),
	myNextButton( nullptr ),
	myExitButton( nullptr )
{
	const int count = CQuilloLevelList::GetSingleton()->GetLevelCount();
	// Two fewer buttons than the list has levels, numbered from 1: a count of 10 gives buttons 1
	// to 8. A count of 2 or less gives none, which the step methods have to allow for.
	for( int i = 1; i <= count - 2; ++i )
	{
		// Neighbours lie one SCROLL_STEP apart, so a single step moves the strip by exactly one
		// button.
		const vorn::CRect< int > place( FIRST_BUTTON_X + SCROLL_STEP * ( i - 1 ), BUTTON_Y, BUTTON_W, BUTTON_H );
		vorn::ui::CModifiedButtonWidget* button = new vorn::ui::CModifiedButtonWidget( this, place, false, "load_button", LEVEL_BUTTON_FILE, i );
		if( button->GetSprite().IsValid() )
		{
			std::ostringstream number;
			number << i << std::endl;
			button->GetSprite()->SetText( number.str() );
		}
		myLevelButtons.push_back( button );
	}

	myPrevButton = new vorn::ui::CButtonWidget( this, vorn::CRect< int >( 20, 496, 60, 86 ), false, "prev_button", PREV_BUTTON_FILE );
	myNextButton = new vorn::ui::CButtonWidget( this, vorn::CRect< int >( 944, 496, 60, 86 ), false, "next_button", NEXT_BUTTON_FILE );
	myExitButton = new vorn::ui::CButtonWidget( this, vorn::CRect< int >( 20, 85, 143, 132 ), false, "exit_button", EXIT_BUTTON_FILE );

	myPrevButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLoadLevelWidget::StepBack ) );
	myNextButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLoadLevelWidget::StepForward ) );
	myExitButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLoadLevelWidget::StartClosing ) );
	for( vorn::ui::CModifiedButtonWidget* button : myLevelButtons )
		button->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLoadLevelWidget::OnLevelButton ) );
}

CLoadLevelWidget::~CLoadLevelWidget()
{
}

void CLoadLevelWidget::StartClosing()
{
	// Further clicks during the fade are ignored, as they would set the closing time anew and
	// start the fade again.
	if( myIsClosing )
		return;
	myClosingTime = myTimer.GetTime();
	myIsClosing = true;
	FadeToBlack( CLOSING_FADE_MS );
}

void CLoadLevelWidget::OnLevelButton( int index )
{
	mySignalLevelChosen.Emit( index );
}

void CLoadLevelWidget::StepBack()
{
	if( myLevelButtons.empty() || !myLevelButtons.front()->GetSprite().IsValid() )
		return;
	// At rest the first button stands at FIRST_BUTTON_X, and since the strip moves in whole steps,
	// stepping back ends exactly there.
	if( myLevelButtons.front()->GetSprite()->GetX() < FIRST_BUTTON_X )
		MoveStrip( SCROLL_STEP );
}

void CLoadLevelWidget::StepForward()
{
	if( myLevelButtons.empty() || !myLevelButtons.back()->GetSprite().IsValid() )
		return;
	// Measured at the last button's left edge: once it is at least one step in from the right
	// screen border, the strip goes no further.
	if( myLevelButtons.back()->GetSprite()->GetX() > SCREEN_W - SCROLL_STEP )
		MoveStrip( -SCROLL_STEP );
}

void CLoadLevelWidget::MoveStrip( int dx )
{
	for( vorn::ui::CModifiedButtonWidget* button : myLevelButtons )
		button->MoveBy( dx, 0 );
}

} // end of namespace quillo
