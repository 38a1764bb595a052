/*
 * Builds the main menu and the four pause menus out of one set of button pointers, and slides the
 * pause menus in and out. Each Build method creates only the buttons its menu has; the rest stay
 * null, and the code that labels, connects or inspects them skips those. The pause menus end in
 * FinishPauseMenu, which labels, connects and starts the slide. After that UpdateSlideIn has to be
 * called again and again, since each call moves the window by one step at most. Only Options and
 * Clear Maps get their click actions here.
 */
#include "quillo_full/mainmenuwidget.h"

#include <cstdio>

#include "quillo_full/camera.h"
#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/locales.h"
#include "quillo_full/utils/quillolevellist.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/filesystem/writablefile.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

using vorn::math::TruncateToInt;
using vorn::ui::CButtonWidget;
using vorn::ui::CWidget;

namespace {

// Buttons and decorations alike carry this name, so it cannot tell them apart; the member pointers
// do.
const char* const buttonName = "budget_button";

// The main menu's buttons.
const int mainX = 261;
const int mainW = 522;
const int mainH = 60;

// The pause menus' text buttons.
const int pauseX = 274;
const int pauseW = 475;
const int pauseH = 50;

// How far a pause menu slides, and how much of the way left one step goes.
const float slideDistance = 768.0f;
// Each step leaves 65 percent of the way: of 768 pixels 499.2 remain after the first and about
// 324.5 after the second, so the window slows down as it arrives.
const float slideStepShare = 0.35f;
const float slideSnapSquared = 0.1f;
const unsigned int slideStepMs = 15;

// The answer of GetTopLayer when no sprite lies higher.
const int lowestTopLayer = -50;

const char* const optionsLine = "Game::OpenPopUp(popup_options)";

std::string PauseButtonFile( const std::string& colour )
{
	return "data/gfx/ui/pause_text_button_" + colour + ".xml";
}

void Label( CButtonWidget* button, const char* key )
{
	// Skipping null buttons and null keys is what lets LabelButtons run through the whole set for
	// any menu. The text is looked up once, so a label keeps its language until it is set again.
	if( button == nullptr || key == nullptr || !button->GetSprite().IsValid() )
		return;
	button->GetSprite()->SetText( Localize( key ) );
}

// The window lies off the screen while it slides: the desktop must not
// hold it inside (the pop-up handler lets go of its windows alike).
void LetTheWindowLeaveTheScreen( CWidget* parent )
{
	// With any other parent, or none, the cast gives null and nothing changes.
	if( vorn::ui::CDesktopWidget* desktop = dynamic_cast< vorn::ui::CDesktopWidget* >( parent ) )
		desktop->SetKeepChildrenInside( false );
}

// Whether the player has any star, which the End rows of the pause menus
// wait for.
bool PlayerHasStars()
{
	return GetCollectedStarCount() != 0;
}

} // end of anonymous namespace

//.............................................................................

CMainMenuWidget::CMainMenuWidget( CWidget* parent, const vorn::CRect< int >& rect, const std::string& name, bool screenCoordinates ) :
	CWidget( parent, rect, false, name, "" ),
	myContinueButton( nullptr ),
	myNewGameButton( nullptr ),
	myLoadLevelButton( nullptr ),
	myLevelEditorButton( nullptr ),
	myQuitButton( nullptr ),
	myRestartButton( nullptr ),
	mySaveButton( nullptr ),
	myUploadButton( nullptr ),
	myOptionsButton( nullptr ),
	myClearMapsButton( nullptr ),
	mySlideTarget( static_cast< float >( rect.x ), static_cast< float >( rect.y ) ),
	mySlidePosition( mySlideTarget ),
	mySpriteAdapter( 0, screenCoordinates )
{
	// Target and position both start at the corner of rect, so the menu is at rest until a slide
	// is started.
	mySlideTimer.Reset();
	// Set before a Build method adds the first child, and by pointer to a member: the children
	// must be gone before that member is, which the destructor sees to.
	SetSpriteAdapter( &mySpriteAdapter );
}

CMainMenuWidget::~CMainMenuWidget()
{
	// These pointers are children as well and are deleted by the loop below; the list only lets go
	// of them.
	myDecorations.clear();
	// The buttons go while the adapter they were made through still lives.
	while( !myChildren.empty() )
	{
		CWidget* child = myChildren.front();
		delete child;
		// Works whether or not the child's destructor takes it off the list: it is popped only if
		// it is still in front, so the loop gets on either way. The deleted pointer is compared,
		// not followed.
		if( !myChildren.empty() && myChildren.front() == child )
			myChildren.pop_front();
	}
}

CButtonWidget* CMainMenuWidget::AddButton( int x, int y, int w, int h, const std::string& spriteFile )
{
	// The new button becomes a child of the menu, whose destructor deletes it; the pointers kept
	// in members do not own it.
	return new CButtonWidget( this, vorn::CRect< int >( x, y, w, h ), false, buttonName, spriteFile );
}

CButtonWidget* CMainMenuWidget::AddPauseButton( int y, const std::string& colour )
{
	return AddButton( pauseX, y, pauseW, pauseH, PauseButtonFile( colour ) );
}

CButtonWidget* CMainMenuWidget::AddPauseFrame()
{
	myDecorations.push_back( new CWidget( this, vorn::CRect< int >( 274, 119, 475, 529 ), false, buttonName, "data/gfx/ui/pause_background.xml" ) );
	myDecorations.push_back( new CWidget( this, vorn::CRect< int >( 438, 119, 146, 53 ), false, buttonName, "data/gfx/ui/pause_title.png" ) );
	// Returns the close button, for the caller to store under the pointer its menu uses for
	// closing: Load Level in the map menu, Continue in the other pause menus.
	return AddButton( 595, 565, 123, 54, "data/gfx/ui/pause_close_button.xml" );
}

// The three keys passed in belong to buttons whose meaning changes with the menu; a null key
// leaves such a button without text.
void CMainMenuWidget::LabelButtons( const char* continueKey, const char* loadLevelKey, const char* restartKey )
{
	Label( myContinueButton, continueKey );
	Label( myNewGameButton, "LOL_NEW_GAME" );
	Label( myLoadLevelButton, loadLevelKey );
	Label( myLevelEditorButton, "LOL_LEVEL_EDITOR" );
	// Only the main menu has a New Game button, so its presence decides between leaving the game
	// and going back to the menu.
	Label( myQuitButton, myNewGameButton ? "LOL_QUIT" : "LOL_QUIT_TO_MENU" );
	Label( myRestartButton, restartKey );
	Label( mySaveButton, "LOL_SAVE_LEVEL" );
	Label( myUploadButton, "LOL_UPLOAD_LEVEL" );
	Label( myOptionsButton, "LOL_OPTIONS" );
	Label( myClearMapsButton, "LOL_CLEAR_MAPS" );
}

void CMainMenuWidget::FinishPauseMenu( const char* continueKey, const char* loadLevelKey, const char* restartKey )
{
	// Labels and connections reach only the buttons that exist by now, so a Build method calls
	// this last.
	LabelButtons( continueKey, loadLevelKey, restartKey );
	ConnectMenuActions( this );
	StartSlideIn();
}

void CMainMenuWidget::BuildMainMenu( bool withContinue )
{
	// Without Continue its row at 349 stays empty; the other buttons keep their places.
	if( withContinue )
		myContinueButton = AddButton( mainX, 349, mainW, mainH, "data/gfx/ui/mainmenu_text_button_blue.xml" );
	myNewGameButton = AddButton( mainX, 413, mainW, mainH, "data/gfx/ui/mainmenu_text_button_green.xml" );
	myLevelEditorButton = AddButton( mainX, 473, mainW, mainH, "data/gfx/ui/mainmenu_text_button_yellow.xml" );
	myQuitButton = AddButton( mainX, 656, mainW, mainH, "data/gfx/ui/mainmenu_text_button_red.xml" );
	myOptionsButton = AddButton( mainX, 537, mainW, mainH, "data/gfx/ui/mainmenu_text_button_blue.xml" );
	// Load Level fills the row between Options and Quit, which is a pixel
	// lower than a row; its menu lets the player start any level of the
	// level list by its number.
	myLoadLevelButton = AddButton( mainX, 597, mainW, 656 - 597, "data/gfx/ui/mainmenu_text_button_green.xml" );
	LabelButtons( "LOL_CONTINUE", "LOL_LOAD_LEVEL", nullptr );
	ConnectMenuActions( this );
}

void CMainMenuWidget::BuildGamePauseMenu()
{
	myContinueButton = AddPauseFrame();
	myRestartButton = AddPauseButton( 269, "blue" );
	myOptionsButton = AddPauseButton( 319, "green" );
	// Here the Load Level pointer stands for the row that ends the level. Without a star it stays
	// null and the row at 419 is left empty, so users of the pointer must expect null.
	if( PlayerHasStars() )
		myLoadLevelButton = AddPauseButton( 419, "yellow" );
	myQuitButton = AddPauseButton( 469, "red" );
	FinishPauseMenu( "LOL_CLOSE", "LOL_END_LEVEL", "LOL_RESTART_LEVEL" );
}

void CMainMenuWidget::BuildPlaybackPauseMenu()
{
	myContinueButton = AddPauseFrame();
	myOptionsButton = AddPauseButton( 319, "green" );
	// The same rule as in the game's pause menu: the row, here ending the playback, needs at least
	// one star.
	if( PlayerHasStars() )
		myLoadLevelButton = AddPauseButton( 419, "yellow" );
	myQuitButton = AddPauseButton( 469, "red" );
	FinishPauseMenu( "LOL_CLOSE", "LOL_END_PLAYBACK", nullptr );
}

void CMainMenuWidget::BuildMapPauseMenu()
{
	// The close button goes by the Load Level pointer in this menu and Continue stays null, hence
	// the null first key below.
	myLoadLevelButton = AddPauseFrame();
	myOptionsButton = AddPauseButton( 319, "blue" );
	myClearMapsButton = AddPauseButton( 394, "green" );
	myQuitButton = AddPauseButton( 469, "red" );
	PlaceWidgetForCamera( myLoadLevelButton );
	PlaceWidgetForCamera( myQuitButton );
	FinishPauseMenu( nullptr, "LOL_CLOSE", nullptr );
}

void CMainMenuWidget::BuildEditorPauseMenu()
{
	myContinueButton = AddPauseFrame();
	// Restart stands for clearing the level here, as its key below shows.
	myRestartButton = AddPauseButton( 219, "blue" );
	myLoadLevelButton = AddPauseButton( 269, "green" );
	mySaveButton = AddPauseButton( 319, "yellow" );
	myUploadButton = AddPauseButton( 369, "red" );
	myOptionsButton = AddPauseButton( 469, "green" );
	myQuitButton = AddPauseButton( 519, "red" );
	FinishPauseMenu( "LOL_CLOSE", "LOL_LOAD_LEVEL", "LOL_CLEAR_LEVEL" );
}

void CMainMenuWidget::StartSlideIn()
{
	const vorn::CRect< int > rect = GetRect();
	// The present place becomes the resting place, so this must be called while the window is
	// where it should end up. A window at y = 0 is put at -768 and slides down to 0.
	mySlideTarget = CSlidePoint( static_cast< float >( rect.x ), static_cast< float >( rect.y ) );
	mySlidePosition = CSlidePoint( mySlideTarget.x, mySlideTarget.y - slideDistance );
	LetTheWindowLeaveTheScreen( GetParent() );
	SetPosition( TruncateToInt( mySlidePosition.x ), TruncateToInt( mySlidePosition.y ) );
}

void CMainMenuWidget::StartSlideOut()
{
	// Its rows have been answered: a click goes to what lies behind.
	SetPointerIgnored( true );
	const vorn::CRect< int > rect = GetRect();
	// Starts from wherever the window is, even in the middle of sliding in. Only the target is set
	// here; the moving is done by UpdateSlideIn, which serves both directions.
	mySlidePosition = CSlidePoint( static_cast< float >( rect.x ), static_cast< float >( rect.y ) );
	mySlideTarget = CSlidePoint( mySlidePosition.x, mySlidePosition.y - slideDistance );
	LetTheWindowLeaveTheScreen( GetParent() );
}

void CMainMenuWidget::UpdateSlideIn()
{
	// One step per call at most, and none until more than 15 ms have gone by; a late call does not
	// make up for missed steps.
	if( mySlideTimer.GetTime() <= slideStepMs )
		return;
	mySlideTimer.Reset();

	const CSlidePoint d( mySlideTarget.x - mySlidePosition.x, mySlideTarget.y - mySlidePosition.y );
	if( d.x * d.x + d.y * d.y > slideSnapSquared )
	{
		mySlidePosition = CSlidePoint( mySlidePosition.x + slideStepShare * d.x, mySlidePosition.y + slideStepShare * d.y );
		// The widget gets whole pixels, while mySlidePosition carries the fractions on to the next
		// step.
		SetPosition( TruncateToInt( mySlidePosition.x ), TruncateToInt( mySlidePosition.y ) );
	}
	else
		mySlidePosition = mySlideTarget;
}

int CMainMenuWidget::GetTopLayer() const
{
	// Null buttons and widgets without a valid sprite are passed over. Sprites at -60 and -20 give
	// -20; one at -60 alone gives -50.
	int top = lowestTopLayer;
	const CWidget* buttons[] = { myContinueButton, myNewGameButton, myLoadLevelButton, myLevelEditorButton,
		myQuitButton, myRestartButton, mySaveButton, myUploadButton };
	for( const CWidget* button : buttons )
	{
		if( button && button->GetSprite().IsValid() && button->GetSprite()->GetZ() > top )
			top = button->GetSprite()->GetZ();
	}
	for( const CWidget* decoration : myDecorations )
	{
		if( decoration->GetSprite().IsValid() && decoration->GetSprite()->GetZ() > top )
			top = decoration->GetSprite()->GetZ();
	}
	return top;
}

//.............................................................................

void ConnectMenuActions( CMainMenuWidget* menu )
{
	if( menu == nullptr )
		return;
	// Not every menu has both buttons, so each is tested. The slots are free functions and hold no
	// pointer to the menu.
	if( menu->GetOptionsButton() )
		menu->GetOptionsButton()->myOnClicked.Connect( new vorn::CSlotConnection( &OnOptionsClicked ) );
	if( menu->GetClearMapsButton() )
		menu->GetClearMapsButton()->myOnClicked.Connect( new vorn::CSlotConnection( &OnClearMapsClicked ) );
}

void OnOptionsClicked()
{
	ExecuteConsoleCommand( optionsLine );
}

void OnClearMapsClicked()
{
	ExecuteConsoleCommand( "Game::ClearUserDrawnMaps()" );
	for( int i = 1; i <= 8; ++i )
	{
		// For i = 3 this gives "data/map/island03_drawing.xml"; the fixed 0 in the name fits
		// single digits only.
		const std::string name = std::string( "data/map" ) + "/island0" + std::to_string( i ) + "_drawing.xml";
		// Only the player's copy has another name than the installation's.
		const std::string found = vorn::CFileSystemUtils::GetAppDataFileIfExists( name );
		if( found != name )
			EraseFile( found );
	}
	ExecuteConsoleCommand( "Game::ClearUserDrawnMaps()" );
	// Sent last, after the drawings and their files have been dealt with.
	ExecuteConsoleCommand( "Game::EscPressed()" );
}

void EraseFile( const std::string& path )
{
	// Blanked before it is removed: should the removal fail, the old content is gone all the same.
	vorn::writablefile::Write( path, " \n", vorn::writablefile::OPEN_TRUNCATE, vorn::userpath::FOR_PUTTING_ASIDE );
	vorn::userfolders::RemoveFile( path );
}

void PlaceWidgetForCamera( CWidget* widget )
{
	if( widget == nullptr || vorn::ui::GetUseScreenCoordinates() )
		return;
	CCamera* camera = CCamera::GetSingleton();
	// The inverse of the camera's scale, which must not be 0. At scale 2 the close button of 123
	// by 54 becomes 61 by 27, as fractions are cut off.
	const float k = 1.0f / camera->GetScale();
	const vorn::CRect< int > r = widget->GetRect();
	// The sprite's size before the widget's resize reaches it, so that a
	// sprite the widget resizes as well is not shrunk twice.
	const bool hasSprite = widget->GetSprite().IsValid();
	const vorn::CRect< int > spriteRect = hasSprite ? widget->GetSprite()->GetRect() : vorn::CRect< int >();
	// Only the top left corner goes through the camera; the size is scaled by k alone.
	const CFloatPoint p = camera->DisplayToScreen( CIntPoint( r.x, r.y ) );
	widget->SetPosition( TruncateToInt( p.x ), TruncateToInt( p.y ) );
	widget->Resize( TruncateToInt( r.w * k ), TruncateToInt( r.h * k ) );
	// Works from the size noted above, so the result is the same whether or not the widget's
	// resize has reached the sprite: 123 at scale 2 gives 61, not 30.
	if( hasSprite )
		widget->GetSprite()->Resize( TruncateToInt( spriteRect.w * k ), TruncateToInt( spriteRect.h * k ) );
}

} // end of namespace quillo
