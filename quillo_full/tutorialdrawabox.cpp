/*
 * Steps through a fixed list of four pages, one at a time, in runner time that grows by a fixed
 * amount per accepted update. Update brings up the current page and carries out held or late
 * advances; the game-event handlers ask for an advance only when their own step is current.
 * NextStep is the one place where a page leaves, and it restarts the page time for the next.
 */
#include "quillo_full/tutorialdrawabox.h"

namespace quillo {
namespace {

// The draw-a-box pages fade in and out in steps of two updates.
const int FADE_INTERVAL = 2;

} // end of anonymous namespace

CTutorialDrawABox::CTutorialDrawABox()
	: myClock( *vorn::CGlobalAppTimer::GetSingleton() )
	, myElapsed( 0 )
	, myPages{ "data/tutorials/text_draw_a_box.xml", "data/tutorials/text_use_right_click.xml",
		"data/tutorials/text_use_esc_to.xml", "data/tutorials/text_use_spacebar_to.xml" }
	, myStep( 0 )
	, myIsFinished( false )
	, myLateTimeout( false )
	, myAdvancePending( false )
{
}

CTutorialDrawABox::~CTutorialDrawABox()
{
}

void CTutorialDrawABox::Update()
{
	if( myClock.GetDelta() < tutorialpage::STEP_MS )
		return;
	myElapsed += tutorialpage::STEP_MS;
	myClock.UpdateDelta();

	if( myStep >= static_cast< int >( myPages.size() ) )
	{
		myIsFinished = true;
		return;
	}

	if( !myPageSprite.IsValid() && myElapsed > tutorialpage::SHOW_AFTER_MS )
		myPageSprite = tutorialpage::Show( myPages[ myStep ], FADE_INTERVAL );

	if( myAdvancePending && myElapsed > tutorialpage::MINIMUM_SHOWN_MS )
		NextStep();
	// An advance just made above has emptied the sprite, so one update never skips two pages.
	if( myPageSprite.IsValid() && myLateTimeout && myElapsed > tutorialpage::LATE_TIMEOUT_MS )
		NextStep();
}

void CTutorialDrawABox::NextStep()
{
	myAdvancePending = false;
	if( !myPageSprite.IsValid() )
		return;
	if( myElapsed <= tutorialpage::MINIMUM_SHOWN_MS )
	{
		myAdvancePending = true;
		return;
	}
	tutorialpage::SendAway( myPageSprite, FADE_INTERVAL );
	myElapsed = 0;
	++myStep;
	if( myStep >= static_cast< int >( myPages.size() ) )
		myIsFinished = true;
}

void CTutorialDrawABox::AdvanceOn(int step)
{
	if( myStep == step )
		NextStep();
}

void CTutorialDrawABox::OnDrawObject(int shapeKind)
{
	AdvanceOn( STEP_DRAW );
}

void CTutorialDrawABox::OnEraseObject()
{
	AdvanceOn( STEP_ERASE );
}

void CTutorialDrawABox::OnAccessMenu()
{
	if( myStep != STEP_MENU )
		return;
	NextStep();
	// Set even when NextStep dropped or held the call, so the menu page itself can time out too.
	myLateTimeout = true;
}

void CTutorialDrawABox::OnResetLevel()
{
	if( myStep != STEP_RESET )
		return;
	NextStep();
	myLateTimeout = true;
}

} // end of namespace quillo
