/*
 * Builds the level editor's toolbars and turns presses and clicks on their buttons into editor
 * commands. Each constructor loads its sprites, adds its buttons to the shared list and connects
 * their signals to its own handlers. Buttons that take out an object answer to the press, while
 * tools, play and menu answer to the click. The handlers pass the work to the command set, which
 * is null until SetCommandSet is called; only the menu button goes through a console command
 * instead. The advanced toolbar can also be moved and taken off the screen, with its background
 * and buttons kept together.
 */
#include "quillo_full/editortoolbars.h"

#include <cmath>

#include "quillo_full/cheapwidgetlist.h"
#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/leveleditorcommandset.h"
#include "quillo_full/locales.h"
#include "vorn/gfx/spritefactory.h"

namespace quillo {

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be private to this file.
const char* const EDITOR_TEXT_SPRITE = "data/gfx/editor/editor_alt_text.xml";

namespace {

const char* const ROCKET_OBJECT = "data/editor/rocket_object.xml";
const char* const FORCE_OBJECT = "data/editor/force_object.xml";

CCheapSpriteHandle LoadToolbarSprite(const std::string& file)
{
	return CCheapSpriteHandle( vorn::CSpriteFactory::GetSingleton()->LoadSprite( file ) );
}

// A button of the list over the sprite of the file, with its hover text
// when a key is given.
CCheapWidget* AddButton(CCheapWidgetList* buttons, const std::string& file, const char* tooltipKey, bool draggable)
{
	CCheapWidget* button = buttons->AddWidget( LoadToolbarSprite( file ) );
	button->SetDraggable( draggable );
	// The play and menu buttons pass no key and so get no hover text.
	if( tooltipKey )
	{
		SetWidgetTooltip( button, Localize( tooltipKey ), EDITOR_TEXT_SPRITE );
		// Letters are drawn on the display, not through the camera: the text
		// stands where its file puts it on the screen, above the toolbars as
		// the editor's view shows them.
		if( button->GetTooltipSprite().Get() )
			button->GetTooltipSprite()->SetUseCamera( false );
	}
	return button;
}

// Gives a number from 1 to 3, not an array index. The parameter is a reference to an array of
// exactly three, so a table of another size does not compile.
int NearestIcon(int x, int y, const CIntPoint (&centres)[ 3 ])
{
	float distances[ 3 ];
	for( int i = 0; i < 3; ++i )
	{
		const float dx = static_cast< float >( x - centres[ i ].x );
		const float dy = static_cast< float >( y - centres[ i ].y );
		distances[ i ] = std::sqrt( dx * dx + dy * dy );
	}
	float best = distances[ 0 ];
	int index = 1;
	// A strict comparison here and below keeps the lower number on a tie.
	if( distances[ 1 ] < distances[ 0 ] )
	{
		best = distances[ 1 ];
		index = 2;
	}
	// The third is measured against the nearer of the first two. For the wall pins, a press at
	// (76, 830) lies about 35.2, 22.0 and 9.1 from the centres, so the answer is 3.
	return distances[ 2 ] < best ? 3 : index;
}

} // end of anonymous namespace

int NearestWallPinIcon(int x, int y)
{
	// In the same coordinates as the press, and in the order of the pin numbers. They must be
	// changed together with the button's picture or its place.
	static const CIntPoint centres[ 3 ] = { CIntPoint( 42, 821 ), CIntPoint( 77, 808 ), CIntPoint( 75, 839 ) };
	return NearestIcon( x, y, centres );
}

int NearestUserPinIcon(int x, int y)
{
	// Fixed points that do not follow MoveTo: their y values, 803 to 833, belong to the toolbar
	// standing at SHOWN_Y.
	static const CIntPoint centres[ 3 ] = { CIntPoint( 468, 833 ), CIntPoint( 449, 803 ), CIntPoint( 485, 803 ) };
	return NearestIcon( x, y, centres );
}

//-----------------------------------------------------------------------------

CEditorBasicToolbar::CEditorBasicToolbar(CCheapWidgetList* buttons) :
	myBackground( LoadToolbarSprite( "data/gfx/editor/editor_basic_background.xml" ) ),
	myPinsButton( AddButton( buttons, "data/gfx/editor/editor_pins_button.xml", "LOL_PINS!_DRAG_THESE", true ) ),
	myBallButton( AddButton( buttons, "data/gfx/editor/editor_ball_button.xml", "LOL_THE_BALL!_DRAG", true ) ),
	myStarButton( AddButton( buttons, "data/gfx/editor/editor_star_button.xml", "LOL_STARS!_DRAG_STARS", true ) ),
	myCommands( nullptr )
{
	// Comes last because it uses the button pointers set by the initialisers.
	ConnectSignals();
}

CEditorBasicToolbar::~CEditorBasicToolbar()
{
	// The slot target then leaves the buttons' signals.
	myBackground = CCheapSpriteHandle();
}

void CEditorBasicToolbar::ConnectSignals()
{
	// The press and not the click, so that the object exists while the button is still held and
	// the same press can drag it.
	myBallButton->mySignalPress.Connect( new vorn::CSlotConnection( this, &CEditorBasicToolbar::OnBallPressed ) );
	myStarButton->mySignalPress.Connect( new vorn::CSlotConnection( this, &CEditorBasicToolbar::OnStarPressed ) );
	myPinsButton->mySignalPress.Connect( new vorn::CSlotConnection( this, &CEditorBasicToolbar::OnPinsPressed ) );
}

void CEditorBasicToolbar::OnBallPressed(int x, int y)
{
	if( myCommands )
		myCommands->AddBallOnDrag( x, y );
}

void CEditorBasicToolbar::OnStarPressed(int x, int y)
{
	if( myCommands )
		myCommands->AddCollectableOnDrag( x, y );
}

void CEditorBasicToolbar::OnPinsPressed(int x, int y)
{
	// The point serves twice: as the place for the new pin and to choose which of the three pins
	// it is.
	if( myCommands )
		myCommands->AddWallPinOnDrag( x, y, NearestWallPinIcon( x, y ) );
}

//-----------------------------------------------------------------------------

CEditorAdvancedToolbar::CEditorAdvancedToolbar(CCheapWidgetList* buttons) :
	myBackground( LoadToolbarSprite( "data/gfx/editor/editor_advanced_background.xml" ) ),
	myUserPinsButton( AddButton( buttons, "data/gfx/editor/editor_userpins_button.xml", "LOL_GAME_PINS!_PRE-SET", true ) ),
	myRocketButton( AddButton( buttons, "data/gfx/editor/editor_rocket_button.xml", "LOL_ROCKET!_ROCKETS_WHAT", true ) ),
	myForceButton( AddButton( buttons, "data/gfx/editor/editor_force_button.xml", "LOL_FORCE!_FORCE_ARROWS", true ) ),
	myInSight( true ),
	myCommands( nullptr )
{
	// Gives the rectangle its x, width and height; only y is replaced below.
	if( myBackground.Get() )
		myRect = myBackground->GetRect();
	myRect.y = SHOWN_Y;
	// MoveTo works out its steps from this position, so the sprite files have to place the toolbar
	// at SHOWN_Y to begin with.
	myLastPosition = CIntPoint( myRect.x, SHOWN_Y );
	myPosition = CFloatPoint( static_cast< float >( myRect.x ), static_cast< float >( SHOWN_Y ) );
	// The toolbar starts in view with its target 100 lower. Nothing in this class moves it from
	// one to the other: the owner changes both points through their accessors and calls MoveTo.
	myTargetPosition = CFloatPoint( static_cast< float >( myRect.x ), static_cast< float >( HIDDEN_Y ) );
	ConnectSignals();
}

CEditorAdvancedToolbar::~CEditorAdvancedToolbar()
{
	// The slot target then leaves the buttons' signals.
	myBackground = CCheapSpriteHandle();
}

void CEditorAdvancedToolbar::ConnectSignals()
{
	// Connected to the press, as in the basic toolbar, so that the object can be dragged at once.
	myUserPinsButton->mySignalPress.Connect( new vorn::CSlotConnection( this, &CEditorAdvancedToolbar::OnUserPinsPressed ) );
	myRocketButton->mySignalPress.Connect( new vorn::CSlotConnection( this, &CEditorAdvancedToolbar::OnRocketPressed ) );
	myForceButton->mySignalPress.Connect( new vorn::CSlotConnection( this, &CEditorAdvancedToolbar::OnForcePressed ) );
}

void CEditorAdvancedToolbar::OnUserPinsPressed(int x, int y)
{
	// The third argument is the pin's number from 1 to 3, found from the same point.
	if( myCommands )
		myCommands->AddUserPinOnDrag( x, y, NearestUserPinIcon( x, y ) );
}

void CEditorAdvancedToolbar::OnRocketPressed(int x, int y)
{
	// Rockets and force arrows share one command and differ only in the object file they name.
	if( myCommands )
		myCommands->AddObjectOnDrag( ROCKET_OBJECT, x, y );
}

void CEditorAdvancedToolbar::OnForcePressed(int x, int y)
{
	if( myCommands )
		myCommands->AddObjectOnDrag( FORCE_OBJECT, x, y );
}

void CEditorAdvancedToolbar::MoveTo(const CIntPoint& point)
{
	if( point == myLastPosition )
		return;
	// All sprites shift by the same whole step, which keeps their layout. From y 772 to 800, dy is
	// 28 and each sprite goes 28 down from where it stands.
	const int dx = point.x - myLastPosition.x;
	const int dy = point.y - myLastPosition.y;
	CCheapWidget* const movers[] = { myUserPinsButton, myRocketButton, myForceButton };
	if( myBackground.Get() )
		myBackground->MoveTo( myBackground->GetRect().x + dx, myBackground->GetRect().y + dy );
	for( CCheapWidget* button : movers )
		if( button->GetSprite().Get() )
			button->GetSprite()->MoveTo( button->GetSprite()->GetRect().x + dx, button->GetSprite()->GetRect().y + dy );
	// Must follow the moves, since the next step is taken from here. It is stored even if a sprite
	// is missing.
	myLastPosition = point;
}

void CEditorAdvancedToolbar::SetInSight(bool inSight)
{
	// The flag starts as true, so the first call that has an effect is one with false.
	if( inSight == myInSight )
		return;
	myInSight = inSight;
	// Only the layer changes. MoveTo does not look at the flag, so the toolbar can go on moving
	// while it is out of sight.
	if( myBackground.Get() )
		myBackground->SetInLayer( inSight );
	for( CCheapWidget* button : { myUserPinsButton, myRocketButton, myForceButton } )
		if( button->GetSprite().Get() )
			button->GetSprite()->SetInLayer( inSight );
}

//-----------------------------------------------------------------------------

CEditorDrawingToolbar::CEditorDrawingToolbar(CCheapWidgetList* buttons) :
	myBackground( LoadToolbarSprite( "data/gfx/editor/editor_drawing_background.xml" ) ),
	myDrawButton( AddButton( buttons, "data/gfx/editor/editor_draw_icon.xml", "LOL_DRAWING_TOOL._DRAW", false ) ),
	myMoveButton( AddButton( buttons, "data/gfx/editor/editor_move_icon.xml", "LOL_MOVE_TOOL._ALLOWS", false ) ),
	myRopeButton( AddButton( buttons, "data/gfx/editor/editor_rope_icon.xml", "LOL_ROPE_DRAWING_TOOL.", false ) ),
	myTool( DRAWING_TOOL ),
	myCommands( nullptr )
{
	// Only the button is marked here, as there is no command set yet. The editor learns of the
	// starting tool when ApplyTool or a click comes after SetCommandSet.
	UpdateHighlight();
	ConnectSignals();
}

CEditorDrawingToolbar::~CEditorDrawingToolbar()
{
	// The slot target then leaves the buttons' signals.
	myBackground = CCheapSpriteHandle();
}

void CEditorDrawingToolbar::ConnectSignals()
{
	// These act on the click, since choosing a tool takes no object out to be dragged.
	myDrawButton->mySignalClick.Connect( new vorn::CSlotConnection( this, &CEditorDrawingToolbar::SelectDrawTool ) );
	myMoveButton->mySignalClick.Connect( new vorn::CSlotConnection( this, &CEditorDrawingToolbar::SelectMoveTool ) );
	myRopeButton->mySignalClick.Connect( new vorn::CSlotConnection( this, &CEditorDrawingToolbar::SelectRopeTool ) );
}

void CEditorDrawingToolbar::Apply(bool drawing, bool moving, bool rope)
{
	if( myCommands )
	{
		// All three modes are sent each time, so that the tool left behind is switched off along
		// with the new one being switched on.
		myCommands->SetDrawingTool( drawing );
		myCommands->SetMovingTool( moving );
		myCommands->SetRopeMode( rope );
	}
	// Reads myTool and not the flags, so callers set myTool before they call Apply. It runs
	// without a command set too, and the buttons then still follow the choice.
	UpdateHighlight();
}

// The value comes with the click signal and is not used; the slot needs it to fit the signal.
void CEditorDrawingToolbar::SelectDrawTool(int value)
{
	myTool = DRAWING_TOOL;
	Apply( true, false, false );
}

void CEditorDrawingToolbar::SelectMoveTool(int value)
{
	myTool = MOVING_TOOL;
	Apply( false, true, false );
}

void CEditorDrawingToolbar::SelectRopeTool(int value)
{
	myTool = ROPE_TOOL;
	Apply( false, false, true );
}

void CEditorDrawingToolbar::ApplyTool()
{
	// myTool holds one value, so at most one flag is true. With ROPE_TOOL the call is Apply(
	// false, false, true ).
	Apply( myTool == DRAWING_TOOL, myTool == MOVING_TOOL, myTool == ROPE_TOOL );
}

void CEditorDrawingToolbar::UpdateHighlight()
{
	// Each button is set on or off from the same value, so marking one clears the others.
	myDrawButton->SetSelected( myTool == DRAWING_TOOL );
	myMoveButton->SetSelected( myTool == MOVING_TOOL );
	myRopeButton->SetSelected( myTool == ROPE_TOOL );
}

//-----------------------------------------------------------------------------

CEditorPlayToolbar::CEditorPlayToolbar(CCheapWidgetList* buttons) :
	myBackground( LoadToolbarSprite( "data/gfx/editor/editor_play_background.xml" ) ),
	myPlayButton( AddButton( buttons, "data/gfx/editor/editor_play_button.xml", nullptr, false ) ),
	myCommands( nullptr )
{
	ConnectSignals();
}

CEditorPlayToolbar::~CEditorPlayToolbar()
{
	// The slot target then leaves the buttons' signals.
	myBackground = CCheapSpriteHandle();
}

void CEditorPlayToolbar::ConnectSignals()
{
	// A click, so test play does not start while the button is merely held down.
	myPlayButton->mySignalClick.Connect( new vorn::CSlotConnection( this, &CEditorPlayToolbar::OnPlayClicked ) );
}

void CEditorPlayToolbar::OnPlayClicked(int value)
{
	if( myCommands )
		myCommands->StartTestPlay();
}

//-----------------------------------------------------------------------------

CEditorMenuToolbar::CEditorMenuToolbar(CCheapWidgetList* buttons) :
	myMenuButton( AddButton( buttons, "data/gfx/editor/editor_menu_button.xml", nullptr, false ) ),
	myCommands( nullptr )
{
	ConnectSignals();
}

// There is no background sprite to let go of here, and the button belongs to the list.
CEditorMenuToolbar::~CEditorMenuToolbar()
{
}

void CEditorMenuToolbar::ConnectSignals()
{
	myMenuButton->mySignalClick.Connect( new vorn::CSlotConnection( this, &CEditorMenuToolbar::OnMenuClicked ) );
}

void CEditorMenuToolbar::OnMenuClicked(int value)
{
	// Does not consult myCommands, so the menu button works even when no command set is given.
	ExecuteConsoleCommand( "Game::EscPressed()" );
}

} // end of namespace quillo
