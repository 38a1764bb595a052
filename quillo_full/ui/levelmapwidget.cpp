/*
 * Shows the levels of an island as boxes joined by drawn routes, with badges, hover cards and a
 * ball that rolls between them, and keeps the player's choice in mySelected. OpenIsland tears the
 * view down and rebuilds it through SetIsland, SetLevels and DrawConnections, in that order. The
 * index of a level in myLevels ties together its box, its cheap widget and its edit button. Update
 * drives the late route, the animations, the mouse controller and the camera, and slots called
 * from the controller may replace that controller. In map editing the edit buttons change myLevels
 * and myConnections directly.
 */
#include "quillo_full/ui/levelmapwidget.h"

#include <algorithm>

#include "quillo_full/blackfader.h"
#include "quillo_full/camera.h"
#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/numericfilter.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/slowdrawer.h"
#include "quillo_full/ui/islandselector.h"
#include "quillo_full/ui/levelmaphelpers.h"
#include "quillo_full/ui/levelsolutionswidget.h"
#include "quillo_full/ui/mappathlines.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/ui/simpleanimation.h"
#include "quillo_full/ui/starcounterdisplay.h"
#include "quillo_full/ui/xmlresourcemanager.h"
#include "quillo_full/utils/levelcache.h"
#include "quillo_full/utils/quillolevellist.h"
#include "quillo_full/utils/solutionkinds.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/log.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/modifiedbuttonwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/random/random.h"

namespace quillo {

// These two stand in mySelected in place of a level file name. A harbour gives the first; a sea
// exit, or the first island's harbour, gives the second.
const char* const OPEN_SEA_MAP = "?open_seamap?";
const char* const OPEN_SEA_MAP_EXIT = "?open_seamap_exit?";

namespace {

typedef vorn::CSmartPtr< vorn::CSprite > SpritePtr;

const char* const BOX_COMPLETED = "data/gfx/ui/map_select_empty.xml";
const char* const BOX_REACHABLE = "data/gfx/ui/map_select_filled.xml";
const char* const BOX_UNREACHABLE = "data/gfx/ui/map_select_unreachable.xml";
const char* const BOX_SEA = "data/gfx/ui/map_select_seastuff.xml";
const char* const ARROW = "data/gfx/ui/map_arrow.xml";
const char* const HOVER_TEXT = "data/gfx/ui/map_alt_text.xml";
const char* const HOVER_CARD = "data/gfx/ui/map_alt_background.xml";
const char* const SEA_THUMBNAIL = "data/gfx/ui/sea_thumb.png";
const char* const BIG_STAR = "data/gfx/ui/map_big_star.xml";
const char* const ROUTE_BRUSH = "data/gfx/quillo_brush.xml";
const char* const EDIT_BUTTON = "data/gfx/ui/map_unreachables.png";
const char* const EDIT_BUTTON_NAME = "load_button";
const int EDIT_BUTTON_SIZE = 58;
// The right button drags an edit button.
const int EDIT_DRAG_BUTTONS = 4;
const int EDIT_THUMBNAIL_ALPHA = 200;
// Widgets stack from z 25 downwards; this puts the edit buttons in front of
// the boxes (57) and their arrows.
const int EDIT_BUTTON_Z_OFFSET = 31;

// Depths: routes and scribbles behind the boxes, hover pictures in front.
const int DEPTH_ROUTES = 59;
// One nearer than the other routes, so the dark route drawn later covers the light one it
// replaces.
const int DEPTH_NEXT_ROUTE = 58;
const int DEPTH_BOX = 57;
const int DEPTH_ARROW = 56;
const int DEPTH_CARD = 53;
const int DEPTH_THUMBNAIL = 52;
const int DEPTH_HOVER_TEXT = 51;
// A long name takes up to four lines of the plate.
const int HOVER_TEXT_MOST_HEIGHT = 160;
const int DEPTH_STAR = 50;
const int DEPTH_BACKGROUND = 60;

const int ANIMATION_STEP_MS = 16;
// Also the full value in the fades of the route sprite, so that hiding and showing it again ends
// here and not at 255.
const int ROUTE_ALPHA = 128;

const Color LIGHT_ROUTE( 125, 125, 125, 200 );
const Color DARK_ROUTE( 65, 65, 65, 225 );

// Sine easing, shared.
INumericFilter* Sine()
{
	return GetNumericFilter( 1 );
}

Vec2f ToFloat( const CMapPoint& point )
{
	return Vec2f( static_cast< float >( point.x ), static_cast< float >( point.y ) );
}

// Loads a sprite that lives in map coordinates and moves with the camera. The result may be null,
// so each caller tests it.
SpritePtr LoadMapSprite( const std::string& file )
{
	SpritePtr sprite = LoadSpriteFromFile( file );
	if( sprite.Get() )
		sprite->SetUseCamera( true );
	return sprite;
}

// A level thumbnail, whatever its size, shown as 192 x 144 centred on the
// point.
void PlaceThumbnail( const SpritePtr& sprite, const Vec2f& centre )
{
	const vorn::CRect< int > rect = sprite->GetRect();
	// Guards the divisions against an empty picture. A 256 x 192 picture gets 0.75 both ways; one
	// of other proportions is stretched, not cropped.
	if( rect.w > 0 && rect.h > 0 )
		sprite->SetScale( 192.0f / static_cast< float >( rect.w ), 144.0f / static_cast< float >( rect.h ) );
	sprite->SetCenterPos( centre );
}

// An edit button of map editing: it follows the pointer while the right
// button drags it.
class CMapEditButton : public vorn::ui::CModifiedButtonWidget
{
public:
	CMapEditButton( vorn::ui::CWidget* parent, const vorn::CRect< int >& rect, const std::string& sprite, int level ) :
		vorn::ui::CModifiedButtonWidget( parent, rect, false, EDIT_BUTTON_NAME, sprite, level )
	{
	}

protected:
	void ReportDragged( int dx, int dy ) override
	{
		MoveBy( dx, dy );
		vorn::ui::CModifiedButtonWidget::ReportDragged( dx, dy );
	}
};

// Returns a new drawing that the caller hands on to a collection. Only a light route names a brush
// file; a dark one keeps the brush the drawing starts with.
CQuilloDrawingData* MakeRouteDrawing( const std::vector< CPathPoint >& points, bool light )
{
	CQuilloDrawingData* drawing = new CQuilloDrawingData( points, light ? LIGHT_ROUTE : DARK_ROUTE, Vec2i( 0, 0 ) );
	if( light )
		drawing->SetBrushFile( ROUTE_BRUSH );
	return drawing;
}

} // end of anonymous namespace

CLevelMapWidget::CLevelMapWidget( vorn::ui::CWidget* parent, const vorn::CRect< int >& rect, const std::string& name ) :
	vorn::ui::CWidget( parent, rect, false, name, "" ),
	myLevelsHidden( false ),
	myLeaving( false ),
	myLeaveTime( 0 ),
	myClock( *vorn::CGlobalAppTimer::GetSingleton() ),
	myLastAnimationStep( 0 ),
	myPlayback( false ),
	myIsland( -1 ),
	myRouteDelay( ROUTE_DELAY_MS ),
	myLevelCallback( nullptr ),
	myIslandDrawing( nullptr ),
	myEditSpriteAdapter( EDIT_BUTTON_Z_OFFSET, false ),
	myEditSource( -1 ),
	myMouseController( nullptr ),
	myRetiredController( nullptr ),
	myUpdatingController( false ),
	myPointerThreshold( 1 ),
	myXmlCache( nullptr ),
	myDrawingCache( nullptr )
{
	// Children made later (the edit buttons) take it over.
	SetSpriteAdapter( &myEditSpriteAdapter );
	// The map itself and what stands beside it all the time (the menu tab)
	// are on the desktop already; a window more takes the pointer.
	myPointerThreshold = static_cast< int >( vorn::ui::CDesktopWidget::GetSingleton()->GetChildren().size() );
	// Made after the threshold is measured, because the controller is given its value.
	MakeMouseController();
}

CLevelMapWidget::~CLevelMapWidget()
{
	SetMapPopUpHandler( nullptr );
	myAnimations.Clear();
	// The manager was given the address of myLevels, so it is let go while that list still exists.
	myCameraManager = nullptr;
	// The controllers work on myLevelBoxes, so they go before ClearBoxes empties it.
	delete myMouseController;
	myMouseController = nullptr;
	delete myRetiredController;
	myRetiredController = nullptr;
	ClearBoxes();
	myBall = nullptr;
}

void CLevelMapWidget::MakeMouseController()
{
	DeleteMouseController();
	myMouseController = new CCheapMouseController( &myLevelBoxes );
	// IsCovered compares with the same number, so the controller and OnBoxPointerMove work from
	// one threshold.
	myMouseController->myBlockingThreshold = myPointerThreshold;
}

// With two desktop children when the map was made, a third one covers it.
bool CLevelMapWidget::IsCovered() const
{
	return static_cast< int >( vorn::ui::CDesktopWidget::GetSingleton()->GetChildren().size() ) > myPointerThreshold;
}

// Must come before SetIsland, which loads no island drawing without the drawing cache, and before
// the first SetupCameraManager, which reads the island cameras from the other one.
void CLevelMapWidget::SetCaches( CXmlResourceManager* xmlCache, CQuilloDrawingResourceManager* drawingCache )
{
	myXmlCache = xmlCache;
	myDrawingCache = drawingCache;
}

int CLevelMapWidget::GetClockMs() const
{
	return static_cast< int >( myClock.GetTime() );
}

// Gives 0 both while the map stays and at the moment it starts to leave, so it cannot tell these
// two apart; myLeaving can.
int CLevelMapWidget::GetLeaveElapsed() const
{
	return myLeaving ? GetClockMs() - myLeaveTime : 0;
}

void CLevelMapWidget::StartLeaving( bool fade )
{
	// Only the first call counts: a later one neither moves the leave time nor starts a second
	// fade, even if the first one came without a fade.
	if( myLeaving )
		return;
	myLeaving = true;
	myLeaveTime = GetClockMs();
	if( fade )
		FadeToBlack( LEAVE_FADE_MS );
}

void CLevelMapWidget::LoadLevel( const std::string& levelFile )
{
	StartLeaving( true );
	// Stored even when the map is already leaving, so the last call decides the selection although
	// the first one set the time.
	mySelected = levelFile;
	myPlaybackText.clear();
	myPlayback = false;
}

void CLevelMapWidget::PlayPlayback( const std::string& playbackFile, const std::string& levelFile )
{
	StartLeaving( true );
	// The playback file takes the place of the level file in mySelected, and the level file goes
	// to myPlaybackText. myPlayback tells the reader of mySelected which of the two kinds it
	// holds.
	mySelected = playbackFile;
	myPlaybackText = levelFile;
	myPlayback = true;
}

void CLevelMapWidget::UpdateLevelFlag( const std::string& levelFile )
{
	for( const CLevelEntry& level : myLevels )
	{
		if( level.myLevelFilename != levelFile )
			continue;
		// AddLevelBadges only adds, so the old badges have to come off first or both sets would
		// show. An unknown file name changes nothing, and of several entries with the same name
		// the first one is served.
		RemoveLevelBadges( levelFile );
		AddLevelBadges( levelFile, ToFloat( level.myGfxPosition ) );
		return;
	}
}

void CLevelMapWidget::RefreshStarCount()
{
	// Runs before the recounts, so that both counters see the updated bonus stars and share one
	// answer on whether to pulse. Either counter may be absent.
	const bool pulse = CQuilloLevelList::GetSingleton()->GetStarManager().UpdateBonusStars();
	if( StarCounterDisplay* counter = GetMapStarCounter() )
		counter->Recount( pulse );
	if( StarCounterDisplay* counter = GetMapImplStarCounter() )
		counter->Recount( pulse );
}

// Must run before SetLevels, because AddIslandBackground chooses its pictures by myIsland. While
// the map is edited the island asked for is replaced by -1, the view of all islands.
void CLevelMapWidget::SetIsland( int island )
{
	myIsland = DebugOptions().mapEditing ? -1 : island;
	myIslandDrawing = nullptr;
	if( !myDrawingCache )
		return;
	myIslandDrawing = myDrawingCache->GetDrawingCollection( GetIslandDrawingFile( myIsland ) );
	// An empty collection gets no sprite but stays in myIslandDrawing, so AddUserDrawing can still
	// put strokes into it.
	if( !myIslandDrawing || myIslandDrawing->GetDrawings().empty() )
		return;
	SpritePtr sprite = CreateDrawing( myIslandDrawing, 1.0f );
	if( !sprite.Get() )
		return;
	sprite->SetUseCamera( true );
	sprite->SetZ( DEPTH_ROUTES );
	myDrawings.push_back( sprite );
}

// Keeps copies of both lists and builds a box for each shown level. It adds to myBoxes and
// myBackgrounds without emptying them, so a rebuild has to clear those first, as OpenIsland does.
// The order of myLevels must not change while the boxes exist, since they refer to it by index.
void CLevelMapWidget::SetLevels( const std::vector< CLevelEntry >& levels, const std::vector< CLevelConnection >& connections )
{
	myLevels = levels;
	myConnections = connections;
	myDecorations.clear();
	for( int i = 0; i < static_cast< int >( myLevels.size() ); ++i )
	{
		if( !IsShown( myLevels[ i ] ) )
			continue;
		// Judged on the whole list, so a neighbour that is not shown can still make a level
		// reachable.
		const bool reachable = IsLevelAccessible( i, myLevels, myConnections );
		AddLevelBox( i, reachable, GetLevelBoxKind( myLevels[ i ] ) );
	}
	if( DebugOptions().mapEditing )
		AddEditThumbnails();
	AddIslandBackground();
	// Comes last because it goes through the buttons made above. A second run over the same
	// buttons would connect their slots twice.
	ConnectLevelSlots();
}

// The kind is the one from GetLevelBoxKind, not the entry's own type, so the first island's
// harbour is treated as a sea exit throughout. When the box picture fails to load, the box is
// still recorded but gets no card, arrow, badges or button.
void CLevelMapWidget::AddLevelBox( int index, bool reachable, int kind )
{
	const CLevelEntry& level = myLevels[ index ];
	const bool completed = level.IsOpen();
	const bool gate = kind == CLevelEntry::TYPE_HARBOUR || kind == CLevelEntry::TYPE_SEA_EXIT;
	// One text serves all boxes. It is made with the first box and stays off the layer and far
	// outside the display until ShowHover needs it.
	if( !myHoverText.Get() )
	{
		myHoverText = LoadSpriteFromFile( HOVER_TEXT );
		if( myHoverText.Get() )
		{
			myHoverText->SetUseCamera( false );
			myHoverText->SetZ( DEPTH_HOVER_TEXT );
			myHoverText->SetInLayer( false );
			myHoverText->SetCenterPos( vorn::math::CVector2< float >( -100000.0f, -100000.0f ) );
			// Taken before any name is set, because ShowHover lays out each name from this frame
			// and not from the size the last name left.
			if( myHoverText->GetType() == vorn::SPRITE_TYPE_TEXT )
				myHoverTextFrame = FrameOf( static_cast< const vorn::CTextSprite& >( *myHoverText.Get() ) );
		}
	}

	const char* file = completed ? BOX_COMPLETED : ( reachable ? BOX_REACHABLE : BOX_UNREACHABLE );
	if( gate )
		file = BOX_SEA;
	// A reachable sea exit has an arrow even when it is completed, and a harbour has none. An
	// ordinary level has one only while it can be reached and is not completed.
	const bool arrow = gate ? ( reachable && kind == CLevelEntry::TYPE_SEA_EXIT ) : ( !completed && reachable );

	CMapLevelBox box;
	box.level = index;
	box.sprite = LoadMapSprite( file );
	const Vec2f position = ToFloat( level.myGfxPosition );
	if( box.sprite.Get() )
	{
		box.sprite->SetZ( DEPTH_BOX );
		box.sprite->SetCenterPos( position );
	}

	// A level that is neither completed nor reachable gets no card, picture or name, so hovering
	// over it shows nothing.
	if( box.sprite.Get() && ( completed || reachable ) )
	{
		const std::string picture = gate ? std::string( SEA_THUMBNAIL ) : GetLevelSmallThumbnailFile( level.myLevelFilename );
		box.thumbnailCard = LoadMapSprite( HOVER_CARD );
		box.thumbnail = LoadMapSprite( picture );
		// OnEditButtonsMoved uses the same 130, so the two have to change together.
		const Vec2f cardCentre( position.x, position.y - 130.0f );
		if( box.thumbnailCard.Get() )
		{
			// Leaves a border of 7.5 on each side of the 192 x 144 thumbnail.
			box.thumbnailCard->Resize( 207, 159 );
			box.thumbnailCard->SetZ( DEPTH_CARD );
			box.thumbnailCard->SetCenterPos( cardCentre );
			box.thumbnailCard->SetInLayer( false );
		}
		if( box.thumbnail.Get() )
		{
			PlaceThumbnail( box.thumbnail, cardCentre );
			box.thumbnail->SetZ( DEPTH_THUMBNAIL );
			box.thumbnail->SetInLayer( false );
		}
		box.name = CQuilloLevelList::GetSingleton()->GetLevelName( level.myLevelFilename );
	}

	if( box.sprite.Get() && arrow )
	{
		SpritePtr sprite = LoadMapSprite( ARROW );
		if( sprite.Get() )
		{
			sprite->SetZ( DEPTH_ARROW );
			// The arrow moves 50 units: over a box at y 300 it goes between 249.5 and 199.5.
			const Vec2f from( position.x + 5.0f, position.y - 50.5f );
			const Vec2f to( position.x + 5.0f, position.y - 100.5f );
			sprite->SetCenterPos( from );
			CSimpleUpdatable* bob = myAnimations.Add( sprite );
			bob->Start( new animations::CMover( from, to, Sine(), false ), 500 );
			bob->pingPong = true;
			// Being in myDrawings, the arrow fades with the levels and is dropped when another
			// island opens.
			myDrawings.push_back( sprite );
		}
	}

	if( box.sprite.Get() && completed && !gate )
		AddLevelBadges( level.myLevelFilename, position );

	if( box.sprite.Get() && gate )
	{
		CSimpleUpdatable* rock = myAnimations.Add( box.sprite );
		// The random part, up to 150 ms either way, keeps several boats from rocking in step.
		rock->Start( new animations::CRotator( -0.15f, 0.15f, Sine() ), static_cast< unsigned int >( 1000 + vorn::RandomInt( -150, 150 ) ) );
		rock->pingPong = true;
	}

	// The value carries the level index to FindBox and to the slots; the position in the widget
	// list would not do, as levels without a sprite are left out.
	if( box.sprite.Get() )
		myLevelBoxes.AddWidget( box.sprite )->SetValue( index );
	myBoxes.push_back( box );

	if( DebugOptions().mapEditing )
		AddEditButton( index, gate );
}

// The level index becomes the button's id, which FindEditButtonAt and OnEditButtonsMoved read
// back. ClearBoxes deletes the buttons through myEditButtons, so each one has to be recorded
// there.
void CLevelMapWidget::AddEditButton( int index, bool gate )
{
	const vorn::CRect< int > rect = MakeCenteredRect( myLevels[ index ].myGfxPosition, EDIT_BUTTON_SIZE, EDIT_BUTTON_SIZE );
	vorn::ui::CModifiedButtonWidget* button = new CMapEditButton( this, rect, gate ? BOX_SEA : EDIT_BUTTON, index );
	button->SetDraggable( true );
	button->SetDragButtons( EDIT_DRAG_BUTTONS );
	myEditButtons.push_back( button );
}

void CLevelMapWidget::ConnectLevelSlots()
{
	const bool editing = DebugOptions().mapEditing;
	for( CCheapWidget* button : myLevelBoxes.GetWidgets() )
	{
		// The box's button: a click plays the level, the hover shows its
		// card and name. While the map is edited the edit button over the
		// box takes the click.
		if( !editing )
			button->mySignalClick.Connect( new vorn::CSlotConnection( this, &CLevelMapWidget::OnLevelClicked ) );
		button->mySignalMouseOver.Connect( new vorn::CSlotConnection( this, &CLevelMapWidget::OnBoxMouseOver ) );
		button->mySignalMouseOut.Connect( new vorn::CSlotConnection( this, &CLevelMapWidget::OnBoxMouseOut ) );
	}
	for( vorn::ui::CModifiedButtonWidget* button : myEditButtons )
	{
		button->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelMapWidget::OnLevelClicked ) );
		button->myOnDragEnded.Connect( new vorn::CSlotConnection( this, &CLevelMapWidget::OnEditButtonsMoved ) );
	}
}

// Puts up to two badges below a box. Each sprite is held twice: in myDrawings, so that it fades
// with the rest, and in a decoration under the level's file name, so that it can be found again to
// be moved or removed.
void CLevelMapWidget::AddLevelBadges( const std::string& levelFile, const Vec2f& position )
{
	const std::pair< std::string, std::string > flags = GetLevelFlagSprites( levelFile );
	CDecoration decoration;
	decoration.levelFile = levelFile;
	const std::string files[ 2 ] = { flags.first, flags.second };
	const float angles[ 2 ] = { -0.45f, 0.45f };
	for( int i = 0; i < 2; ++i )
	{
		if( files[ i ].empty() )
			continue;
		SpritePtr badge = LoadMapSprite( files[ i ] );
		if( !badge.Get() )
			continue;
		badge->SetCenterPoint( 55, 91 );
		// Both badges share one position and lean opposite ways about the point set above, so they
		// spread apart.
		badge->SetRotation( angles[ i ] );
		badge->SetZ( DEPTH_ARROW );
		badge->SetCenterPos( Vec2f( position.x, position.y + 45.0f ) );
		myDrawings.push_back( badge );
		( i == 0 ? decoration.first : decoration.second ) = badge;
	}
	myDecorations.push_back( decoration );
}

void CLevelMapWidget::RemoveLevelBadges( const std::string& levelFile )
{
	for( CDecoration& decoration : myDecorations )
	{
		if( decoration.levelFile != levelFile )
			continue;
		// The decoration keeps its pointers, so dropping the badge from myDrawings is not enough
		// to hide it: it is taken out of the layer too.
		for( SpritePtr* badge : { &decoration.first, &decoration.second } )
		{
			if( !badge->Get() )
				continue;
			for( size_t i = 0; i < myDrawings.size(); ++i )
			{
				if( myDrawings[ i ].Get() == badge->Get() )
				{
					// Otherwise HideLevels and ShowLevels would go on fading a badge that was
					// removed. The loop ends here because the erase shifts the entries behind it.
					myDrawings.erase( myDrawings.begin() + static_cast< long >( i ) );
					break;
				}
			}
			( *badge )->SetInLayer( false );
		}
	}
}

void CLevelMapWidget::AddIslandBackground()
{
	// The view of all islands shows the picture of each island with levels.
	std::vector< int > islands;
	if( myIsland >= 0 )
		islands.push_back( myIsland );
	else
	{
		// Negative ids are left out and each other id is taken once, so an island with ten levels
		// still gets one picture.
		for( const CLevelEntry& level : myLevels )
			if( level.myIslandId >= 0 && std::find( islands.begin(), islands.end(), level.myIslandId ) == islands.end() )
				islands.push_back( level.myIslandId );
		// Makes the order of the pictures independent of the order of the levels.
		std::sort( islands.begin(), islands.end() );
	}
	for( int island : islands )
	{
		SpritePtr sprite = LoadMapSprite( "data/gfx/ui/map_island" + vorn::IntToString( island ) + "_background.xml" );
		if( !sprite.Get() )
			continue;
		sprite->SetZ( DEPTH_BACKGROUND );
		myBackgrounds.push_back( sprite );
	}
}

void CLevelMapWidget::AddEditThumbnails()
{
	// The set is rebuilt from the current positions, because this runs again each time an edit
	// button is dropped.
	myEditThumbnails.clear();
	for( const CLevelEntry& level : myLevels )
	{
		if( !IsShown( level ) || !level.IsOpen() || level.myLevelFilename.empty() )
			continue;
		SpritePtr thumbnail = LoadMapSprite( GetLevelSmallThumbnailFile( level.myLevelFilename ) );
		if( !thumbnail.Get() )
			continue;
		// Its top-left corner at the position minus (96, 72), 67.5 higher.
		const Vec2f position = ToFloat( level.myGfxPosition );
		PlaceThumbnail( thumbnail, Vec2f( position.x, position.y - 67.5f ) );
		thumbnail->SetAlpha( EDIT_THUMBNAIL_ALPHA );
		thumbnail->SetZ( DEPTH_CARD );
		myEditThumbnails.push_back( thumbnail );
	}
}

// Gives the level index of the edit button under the point, or -1 if there is none. Where buttons
// overlap, the one made first wins.
int CLevelMapWidget::FindEditButtonAt( const vorn::ui::CPoint& point ) const
{
	for( const vorn::ui::CModifiedButtonWidget* button : myEditButtons )
	{
		if( button->IsDraggable() && vorn::ui::IsPointInside( point, button->GetRect() ) )
			return button->GetId();
	}
	return -1;
}

void CLevelMapWidget::OnEvent( vorn::ui::IEvent* event )
{
	// The base class may run slots that end in the deletion of this widget, so the guard is asked
	// before any member is read again.
	CDeletionGuard guard( this );
	vorn::ui::CWidget::OnEvent( event );
	if( guard.IsDestroyed() || myEditButtons.empty() )
		return;
	if( event->type != vorn::ui::EVENT_MOUSE_BUTTON_DOWN && event->type != vorn::ui::EVENT_MOUSE_BUTTON_UP )
		return;
	const vorn::ui::CMouseEvent* mouse = static_cast< const vorn::ui::CMouseEvent* >( event );
	if( !( mouse->buttons & vorn::ui::MOUSE_BUTTON_LEFT ) )
		return;
	// The left button joins levels, as the right one drags. A press over level 3 and a release
	// over level 5 calls AddConnection( 5, 3 ); a press or release beside the buttons counts as
	// -1.
	const int under = FindEditButtonAt( mouse->GetPosition() );
	if( event->type == vorn::ui::EVENT_MOUSE_BUTTON_DOWN )
	{
		myEditSource = under;
		return;
	}
	const int source = myEditSource;
	// Forgotten at each release, so that a later release without its own press has no source.
	myEditSource = -1;
	if( under != source )
		AddConnection( under, source );
}

void CLevelMapWidget::AddConnection( int a, int b )
{
	if( !IsLevel( a ) || !IsLevel( b ) || a == b )
		return;
	for( const CLevelConnection& connection : myConnections )
	{
		// A connection has no direction, so 2-5 and 5-2 are the same one and the second is not
		// added.
		if( ( connection.myFirst == a && connection.mySecond == b ) || ( connection.myFirst == b && connection.mySecond == a ) )
			return;
	}
	myConnections.push_back( CLevelConnection( a, b ) );
	vorn::CLog::GetSingleton()->Debug() << "CLevelMapWidget - map editing: levels " << a << " and " << b << " joined" << std::endl;
	DrawConnections();
}

// Redraws the routes only. The boxes keep the pictures that AddLevelBox chose from the connections
// of that time.
void CLevelMapWidget::SetConnections( const std::vector< CLevelConnection >& connections )
{
	myConnections = connections;
	DrawConnections();
}

// Reads the dropped buttons' places back into myLevels and then moves everything that hangs on a
// level's position. Without map editing the positions stay as they are and just the routes are
// drawn anew.
void CLevelMapWidget::OnEditButtonsMoved()
{
	const COptionsDebug& debug = DebugOptions();
	if( !debug.mapEditing )
	{
		DrawConnections();
		return;
	}
	for( const vorn::ui::CModifiedButtonWidget* button : myEditButtons )
	{
		if( !button->IsDraggable() || !IsLevel( button->GetId() ) )
			continue;
		const vorn::CRect< int >& rect = button->GetRect();
		CMapPoint& position = myLevels[ button->GetId() ].myGfxPosition;
		// Undoes MakeCenteredRect. A level at 100 has a 58 wide button starting at 71, and 71 + 29
		// gives 100 back; the even size keeps halves out, so a button that was not dragged counts
		// as unmoved.
		const CMapPoint moved( static_cast< int >( rect.x + rect.w * 0.5 ), static_cast< int >( rect.y + rect.h * 0.5 ) );
		if( moved.x == position.x && moved.y == position.y )
			continue;
		position = moved;
		vorn::CLog::GetSingleton()->Debug() << "CLevelMapWidget - map editing: level " << button->GetId() << " moved to ("
			<< moved.x << ", " << moved.y << ")" << std::endl;
	}
	for( const CMapLevelBox& box : myBoxes )
	{
		// Cards are moved although they are out of sight, because ShowHover only switches them on
		// and does not place them.
		const Vec2f position = ToFloat( myLevels[ box.level ].myGfxPosition );
		const Vec2f cardCentre( position.x, position.y - 130.0f );
		if( box.sprite.Get() )
			box.sprite->SetCenterPos( position );
		if( box.thumbnailCard.Get() )
			box.thumbnailCard->SetCenterPos( cardCentre );
		if( box.thumbnail.Get() )
			box.thumbnail->SetCenterPos( cardCentre );
	}
	for( const CDecoration& decoration : myDecorations )
	{
		// Decorations know their level by file name and not by index, so the entry is searched
		// for. The first match places the badges with the same 45 as AddLevelBadges.
		for( const CLevelEntry& level : myLevels )
		{
			if( level.myLevelFilename != decoration.levelFile )
				continue;
			const Vec2f at( static_cast< float >( level.myGfxPosition.x ), level.myGfxPosition.y + 45.0f );
			for( const SpritePtr* badge : { &decoration.first, &decoration.second } )
				if( badge->Get() )
					( *badge )->SetCenterPos( at );
			break;
		}
	}
	AddEditThumbnails();
	// Without this option the routes keep their old ends until something else calls
	// DrawConnections.
	if( debug.mapEditingRedrawConnections )
		DrawConnections();
}

// Rebuilds the routes from myConnections. Each route between two shown levels goes into
// myRouteDrawing; one that leads on from the current level goes dark into myNextRouteDrawing as
// well, which Update draws later on top of the light one.
void CLevelMapWidget::DrawConnections()
{
	myRouteDrawing = new CQuilloDrawingDataCollection;
	myNextRouteDrawing = new CQuilloDrawingDataCollection;
	bool hasNext = false;
	for( const CLevelConnection& connection : myConnections )
	{
		if( !IsLevel( connection.myFirst ) || !IsLevel( connection.mySecond ) )
			continue;
		const CLevelEntry* a = &myLevels[ connection.myFirst ];
		const CLevelEntry* b = &myLevels[ connection.mySecond ];
		if( !IsShown( *a ) || !IsShown( *b ) )
			continue;
		const bool touches = RouteTouchesCurrentLevel( *a, *b, myCurrentLevel );
		// Turns the route round so that it starts at the current level. With the current level as
		// b, the points would otherwise run towards it.
		if( touches && b->myLevelFilename == myCurrentLevel )
			std::swap( a, b );
		// A route that touches the current level comes out light here in every case, which leaves
		// the dark version to the next route.
		const bool light = GetRouteStyle( *a, *b, myCurrentLevel ) == ROUTE_LIGHT;
		const std::vector< CPathPoint > points = light
			? MakeWanderingLine( a->myGfxPosition, b->myGfxPosition )
			: MakeHatchedLine( a->myGfxPosition, b->myGfxPosition );
		myRouteDrawing->AddDrawing( MakeRouteDrawing( points, light ) );
		if( touches )
		{
			myNextRouteDrawing->AddDrawing( MakeRouteDrawing( MakeHatchedLine( a->myGfxPosition, b->myGfxPosition ), false ) );
			hasNext = true;
		}
	}
	// A null collection tells Update that there is nothing to draw later.
	if( !hasNext )
		myNextRouteDrawing = nullptr;

	// Slow drawing is a setting outside this widget that Update turns on for the next route. It is
	// turned off here so that these routes appear whole.
	SetDrawSlowly( false, 2000 );
	myRouteSprite = myRouteDrawing->GetDrawings().empty() ? SpritePtr() : CreateDrawing( myRouteDrawing.Get(), 1.0f );
	if( myRouteSprite.Get() )
	{
		myRouteSprite->SetUseCamera( true );
		myRouteSprite->SetAlpha( ROUTE_ALPHA );
		myRouteSprite->SetZ( DEPTH_ROUTES );
	}
	// Update makes this sprite only while it is null, so clearing it lets the new next route be
	// drawn.
	myNextRouteSprite = nullptr;
}

void CLevelMapWidget::DoStarAnimation( const Vec2f& point )
{
	vorn::CLog::GetSingleton()->Debug() << "CLevelMapWidget::DoStarAnimation - called" << std::endl;
	SpritePtr star = LoadMapSprite( BIG_STAR );
	if( !star.Get() )
		return;
	star->SetZ( DEPTH_STAR );
	// Out of sight until the fade below takes over the alpha, which it runs from 255 down to 0.
	star->SetAlpha( 0 );
	star->Resize( 80, 75 );
	star->SetCenterPos( point );
	const unsigned int ms = 1500;
	// Each Add gives the star an animation of its own, so the fade, the growth and the rise by 250
	// run side by side for the same 1.5 seconds. GetOrAdd would hand back one and the same.
	myAnimations.Add( star )->Start( new animations::CAlphaSetter( 255, 0, Sine() ), ms );
	myAnimations.Add( star )->Start( new animations::CResizer( Vec2f( 80, 75 ), Vec2f( 320, 305 ), Sine() ), ms );
	myAnimations.Add( star )->Start( new animations::CMover( point, Vec2f( point.x, point.y - 250.0f ), Sine(), true ), ms );
}

void CLevelMapWidget::SetupCameraManager()
{
	if( myCameraManager.Get() )
	{
		// The manager outlives a change of island, so a later call just sends it to the new one.
		myCameraManager->SetIslandCamera( myIsland, 1500 );
		return;
	}
	// It is given the address of myLevels, not a copy. SetLevels assigns into that same vector, so
	// the address stays good when the levels change.
	myCameraManager = new CCameraManager( &myLevels );
	myCameraManager->LoadIslandCameras( myXmlCache );
	myCameraManager->SetBall( myBall );
	myCameraManager->Init( myIsland );
}

// Replaces the whole view by that of another island, using the levels and connections already
// held. It may run inside a slot called from the mouse controller, which is why the controller is
// replaced through MakeMouseController and not simply deleted.
void CLevelMapWidget::OpenIsland( int island, bool fromBoat )
{
	// Has to come before SetIsland, which puts the new island's drawing into this list.
	myDrawings.clear();
	myIslandDrawing = nullptr;
	myAnimations.Clear();
	SetIsland( island );
	// Needs the island that SetIsland has just stored, which is -1 while the map is edited.
	SetupCameraManager();

	ClearBoxes();
	MakeMouseController();
	mySelected.clear();
	myBackgrounds.clear();
	myRouteSprite = nullptr;
	myNextRouteSprite = nullptr;
	myRouteDrawing = nullptr;
	myNextRouteDrawing = nullptr;
	myLeaving = false;
	myPlayback = false;

	// Whoever comes by boat starts at the island's harbour. With several harbours the last in the
	// list is taken; with none the ball stays as Reset left it.
	if( myBall.Get() && fromBoat )
	{
		myBall->Reset();
		int harbour = -1;
		for( int i = 0; i < static_cast< int >( myLevels.size() ); ++i )
		{
			if( myLevels[ i ].myIslandId == island && myLevels[ i ].myType == CLevelEntry::TYPE_HARBOUR )
				harbour = i;
		}
		if( harbour >= 0 )
			myBall->SetLevel( harbour );
	}

	// SetLevels assigns its arguments to these two members, so it is given copies and not the
	// members themselves.
	const std::vector< CLevelEntry > levels = myLevels;
	const std::vector< CLevelConnection > connections = myConnections;
	SetLevels( levels, connections );
	// With no current level no route counts as touching it, so DrawConnections makes no next route
	// for an island opened this way.
	myCurrentLevel.clear();
	DrawConnections();
}

// Takes the two ends as for fading in and swaps them for fading out: HideLevels passes 0 and 128
// for the routes, and they go from 128 to 0. A null sprite is ignored, so callers need not test
// for it.
void CLevelMapWidget::FadeSprite( const SpritePtr& sprite, bool out, int ms, int from, int to )
{
	if( !sprite.Get() )
		return;
	CSimpleUpdatable* animation = myAnimations.GetOrAdd( sprite );
	// A bobbing arrow or rocking boat has its endless movement taken off first. The test below
	// would otherwise find it running and turn it round instead of fading the sprite.
	if( out && animation->pingPong )
	{
		myAnimations.StopAnimationsOf( sprite );
		animation = myAnimations.GetOrAdd( sprite );
	}
	// A fade still under way is turned round and not replaced, so showing the levels soon after
	// hiding them goes back along the same fade. The time and the alpha values passed in are not
	// used then.
	if( animation->GetAnimation() && !animation->finished )
	{
		animation->reversing = !animation->reversing;
		return;
	}
	if( out )
		std::swap( from, to );
	// A negative time counts as 0; cast to unsigned it would become an enormous one.
	animation->Start( new animations::CAlphaSetter( from, to, Sine() ), static_cast< unsigned int >( ms > 0 ? ms : 0 ) );
}

void CLevelMapWidget::HideLevels( int ms )
{
	// A second call must do nothing, because FadeSprite would turn the running fades round and
	// bring the levels back.
	if( myLevelsHidden )
		return;
	myLevelsHidden = true;
	// Also makes the hovered box let go, so its card and name do not stay over the fading map.
	SetBoxInputEnabled( false );
	FadeSprite( myRouteSprite, true, ms, 0, ROUTE_ALPHA );
	FadeSprite( myNextRouteSprite, true, ms, 0, 255 );
	for( const SpritePtr& sprite : myDrawings )
		FadeSprite( sprite, true, ms, 0, 255 );
	for( const SpritePtr& sprite : myBackgrounds )
		FadeSprite( sprite, true, ms, 0, 255 );
	for( const CMapLevelBox& box : myBoxes )
		FadeSprite( box.sprite, true, ms, 0, 255 );
}

// Goes through the same sprites as HideLevels, with the same alpha values. A group added to one
// has to be added to the other, or it would stay faded out.
void CLevelMapWidget::ShowLevels()
{
	if( !myLevelsHidden )
		return;
	myLevelsHidden = false;
	SetBoxInputEnabled( true );
	const int ms = 1500;
	FadeSprite( myRouteSprite, false, ms, 0, ROUTE_ALPHA );
	FadeSprite( myNextRouteSprite, false, ms, 0, 255 );
	for( const SpritePtr& sprite : myDrawings )
		FadeSprite( sprite, false, ms, 0, 255 );
	for( const SpritePtr& sprite : myBackgrounds )
		FadeSprite( sprite, false, ms, 0, 255 );
	for( const CMapLevelBox& box : myBoxes )
		FadeSprite( box.sprite, false, ms, 0, 255 );
}

// Advances everything that moves on the map: the late route, the animations, the pointer over the
// boxes and the camera.
void CLevelMapWidget::Update()
{
	const int now = GetClockMs();
	// The next route is made once: as soon as its sprite exists this test fails, until
	// DrawConnections clears it.
	if( !myNextRouteSprite.Get() && now > myRouteDelay && myNextRouteDrawing.Get() )
	{
		const unsigned int duration = GameplayOptions().drawingAnimationDuration;
		// Slow drawing is on just for this one CreateDrawing and off again right after it, so that
		// other drawings appear at once. A duration of 0 shows the route whole.
		SetDrawSlowly( duration > 0, duration );
		myNextRouteSprite = CreateDrawing( myNextRouteDrawing.Get(), 1.0f );
		SetDrawSlowly( false, 2000 );
		if( myNextRouteSprite.Get() )
		{
			myNextRouteSprite->SetUseCamera( true );
			myNextRouteSprite->SetZ( DEPTH_NEXT_ROUTE );
		}
		else
		{
			// Nothing to draw: do not try again every frame.
			myNextRouteDrawing = nullptr;
		}
	}

	// At most one step of 16 ms is taken in a call, however long the gap was. After 50 ms the
	// animations still advance by 16, so on a slow display they run slower and do not jump.
	if( now - myLastAnimationStep > ANIMATION_STEP_MS )
	{
		myLastAnimationStep = now;
		myAnimations.Update( ANIMATION_STEP_MS );
	}

	if( myMouseController )
	{
		// A slot called from here may open another island and so replace the controller. While the
		// flag is set, DeleteMouseController puts the old one aside, and it is deleted below once
		// its Update has returned.
		myUpdatingController = true;
		myMouseController->Update();
		myUpdatingController = false;
		delete myRetiredController;
		myRetiredController = nullptr;
	}

	if( myCameraManager.Get() )
		myCameraManager->Update();
}

// Takes over the drawing: it goes into the island's collection or is deleted here, so the caller
// must not use it afterwards. The sprite joins myDrawings and from then on fades with the levels.
void CLevelMapWidget::AddUserDrawing( const SpritePtr& sprite, CQuilloDrawingData* drawing )
{
	if( sprite.Get() && drawing )
	{
		if( !myIslandDrawing && myDrawingCache )
			myIslandDrawing = myDrawingCache->GetDrawingCollection( GetIslandDrawingFile( myIsland ) );
		if( myIslandDrawing )
		{
			// The island's strokes lie from its drawing's MoveBy origin.
			const Vec2i origin = myIslandDrawing->GetMoveByOffset();
			// Turns map positions into the collection's own: with an origin of (100, 50) the
			// stroke moves by (-100, -50). Its box is computed anew before it is added, as the
			// points have moved.
			drawing->MoveBy( Vec2f( static_cast< float >( -origin.x ), static_cast< float >( -origin.y ) ) );
			drawing->UpdateBoundingBox();
			myIslandDrawing->AddDrawing( drawing );
			// The eraser skips points outside the collection's box.
			myIslandDrawing->UpdateBoundingBox();
		}
		else
			delete drawing;
		myDrawings.push_back( sprite );
	}
	else
	{
		delete drawing;
	}
	// The island's drawing is marked as modified even when no new stroke came in.
	if( myDrawingCache )
		myDrawingCache->MarkDrawingModified( GetIslandDrawingFile( myIsland ), vorn::CSmartPtr< CQuilloDrawingDataCollection >() );
}

// Answers a click on a box or an edit button. It sends the ball on its way if there is one and
// then sets mySelected; a refused click leaves the selection as it was. The order matters, as the
// sea entries replace the file name set earlier.
void CLevelMapWidget::OnLevelClicked( int index )
{
	// Also catches the -1 that HandOverBoat leaves on the button of a boat that has gone.
	if( !IsLevel( index ) )
		return;
	const CLevelEntry& level = myLevels[ index ];
	if( level.myType == CLevelEntry::TYPE_LOCKED || ( myBall.Get() && myBall->IsArrived() ) )
	{
		// The message is composed but not shown: the click does nothing.
		myRefusalLine = MakeCannotAccessLine();
		return;
	}
	bool route = false;
	if( myBall.Get() )
	{
		// The hold is lifted so that the ball may set off, and its old state is kept to be put
		// back if there is no way.
		const bool held = myBall->IsHeld();
		myBall->SetHold( false );
		route = myBall->MoveTo( index );
		LogRoute( level, route );
		// Only ordinary levels are refused for want of a route. A harbour or sea exit goes on to
		// be selected without one.
		if( !route && level.myType == CLevelEntry::TYPE_LEVEL )
		{
			// No way there past the levels not done yet: the ball stays where
			// it is, and nothing is selected that it would start on arrival.
			myBall->SetHold( held );
			myRefusalLine = MakeCannotAccessLine();
			return;
		}
	}
	mySelected = level.myLevelFilename;
	if( myBall.Get() )
	{
		// Only for a level still to be completed. The test at the top reads this state back
		// through IsArrived and refuses further clicks.
		if( route && !level.IsOpen() )
			myBall->SetArrived( true );
		if( level.myType == CLevelEntry::TYPE_HARBOUR || level.myType == CLevelEntry::TYPE_SEA_EXIT )
		{
			myBall->SetArrived( true );
			HandOverBoat( index );
		}
	}
	if( level.myType == CLevelEntry::TYPE_LEVEL && level.IsOpen() )
	{
		// A completed level: the ball rolls there and stays, and the
		// level's solutions show.
		if( myBall.Get() )
		{
			myBall->SetHold( true );
			myBall->SetArrived( false );
		}
		ShowLevelSolutions( level.myLevelFilename, this );
	}
	// Comes last, because it puts a sea marker in place of the file name stored above.
	if( level.myType == CLevelEntry::TYPE_HARBOUR )
		mySelected = GetLevelBoxKind( level ) == CLevelEntry::TYPE_SEA_EXIT ? OPEN_SEA_MAP_EXIT : OPEN_SEA_MAP;
	else if( level.myType == CLevelEntry::TYPE_SEA_EXIT )
		mySelected = OPEN_SEA_MAP_EXIT;
}

// Reads myBall without a test when a route was found, so it may be called only while there is a
// ball.
void CLevelMapWidget::LogRoute( const CLevelEntry& level, bool found ) const
{
	if( !found )
	{
		vorn::CLog::GetSingleton()->Debug() << "CLevelMapWidget - no route to " << level.GetLogName() << std::endl;
		return;
	}
	std::string route;
	// A step that is no index into myLevels is logged as its bare number.
	for( int step : myBall->GetRoute() )
		route += " " + ( IsLevel( step ) ? myLevels[ step ].GetLogName() : std::to_string( step ) );
	vorn::CLog::GetSingleton()->Debug() << "CLevelMapWidget - the ball rolls to " << level.GetLogName() << " via" << route << std::endl;
}

// Passes the box's sprite on to the sea view. The box itself stays in myBoxes without a sprite, so
// later fades and moves pass it by.
void CLevelMapWidget::HandOverBoat( int index )
{
	for( CMapLevelBox& box : myBoxes )
	{
		if( box.level != index || !box.sprite.Get() )
			continue;
		// The boat stops rocking where it lies; the sea view sails it on.
		myAnimations.StopAnimationsOf( box.sprite );
		SetHandOverBoat( box.sprite );
		box.sprite = nullptr;
		// Its button (inside whose click this may run) stays, but stands
		// for no level any more.
		myLevelBoxes.ResetHover();
		// Done after the hover is reset, because GetHoveredBox looks the box up by this value and
		// finds none for -1.
		for( CCheapWidget* button : myLevelBoxes.GetWidgets() )
			if( button->GetValue() == index )
				button->SetValue( -1 );
		return;
	}
}

// The pointer leads into myBoxes, so it is good only until a box is added or ClearBoxes runs. Null
// means that no box stands for the level.
const CMapLevelBox* CLevelMapWidget::FindBox( int level ) const
{
	for( const CMapLevelBox& box : myBoxes )
		if( box.level == level )
			return &box;
	return nullptr;
}

const CMapLevelBox* CLevelMapWidget::FindBoxAt( const Vec2f& mapPoint ) const
{
	const CCheapWidget* button = myLevelBoxes.FindWidgetAt( CFloatPoint( mapPoint.x, mapPoint.y ) );
	return button ? FindBox( button->GetValue() ) : nullptr;
}

const CMapLevelBox* CLevelMapWidget::GetHoveredBox() const
{
	const CCheapWidget* button = myLevelBoxes.GetHovered();
	return button ? FindBox( button->GetValue() ) : nullptr;
}

// Switches the card, the thumbnail and the shared name text of one box on or off. A null box is
// ignored, and a box without a name leaves the text alone.
void CLevelMapWidget::ShowHover( const CMapLevelBox* box, bool shown )
{
	if( !box )
		return;
	if( box->thumbnailCard.Get() )
		box->thumbnailCard->SetInLayer( shown );
	if( box->thumbnail.Get() )
		box->thumbnail->SetInLayer( shown );
	if( !myHoverText.Get() || box->name.empty() )
		return;
	if( shown )
	{
		if( myHoverText->GetType() == vorn::SPRITE_TYPE_TEXT )
		{
			vorn::CTextSprite& plate = static_cast< vorn::CTextSprite& >( *myHoverText.Get() );
			myHoverText->SetText( LayOutText( plate, myHoverTextFrame, box->name, 0, HOVER_TEXT_MOST_HEIGHT ).shown );
		}
		else
			myHoverText->SetText( box->name );
		// The name sits under the card, on the display, its plate grown
		// about its middle.
		const CMapPoint& position = myLevels[ box->level ].myGfxPosition;
		// The text does not use the camera while the boxes do, so its place, 40 above the level,
		// is converted from the map to the display.
		const CFloatPoint display = MapToDisplay( CFloatPoint( static_cast< float >( position.x ), position.y - 40.0f ) );
		myHoverText->SetCenterPos( Vec2f( display.x, display.y ) );
		myHoverText->SetInLayer( true );
	}
	else if( myHoverText->GetText() == box->name )
	{
		// All boxes share this text, so a box may hide it only while its own name is the one
		// shown.
		myHoverText->SetInLayer( false );
		// The text's plate is a sprite of its own: it goes out of sight too.
		myHoverText->SetCenterPos( vorn::math::CVector2< float >( -100000.0f, -100000.0f ) );
	}
}

void CLevelMapWidget::OnBoxPointerMove( const Vec2f& mapPoint )
{
	// Moves over the map are dropped while the boxes are faded out or another window lies on top.
	if( IsBoxInputEnabled() && !IsCovered() )
		myLevelBoxes.OnMouseMove( CFloatPoint( mapPoint.x, mapPoint.y ) );
}

void CLevelMapWidget::SetBoxInputEnabled( bool enabled )
{
	// Off, the hovered box lets go: its card and name go too.
	if( myMouseController )
		myMouseController->SetEnabled( enabled );
	else
		myLevelBoxes.ResetHover();
}

void CLevelMapWidget::DeleteMouseController()
{
	myLevelBoxes.ResetHover();
	if( !myMouseController )
		return;
	// Here the controller is still running its own Update further up the call stack, so deleting
	// it would pull the object away from under that call. It is disabled and put aside instead.
	if( myUpdatingController )
	{
		delete myRetiredController;
		myRetiredController = myMouseController;
		myRetiredController->SetEnabled( false );
	}
	else
	{
		delete myMouseController;
	}
	myMouseController = nullptr;
}

void CLevelMapWidget::ClearBoxes()
{
	// The hovered box lets go while its widget and its entry in myBoxes still exist, so that its
	// card and name can be hidden.
	myLevelBoxes.ResetHover();
	myLevelBoxes.Clear();
	myBoxes.clear();
	for( vorn::ui::CModifiedButtonWidget* button : myEditButtons )
		delete button;
	myEditButtons.clear();
	myEditThumbnails.clear();
	// The index belonged to the old buttons. Kept, it could join the wrong levels at the next
	// release.
	myEditSource = -1;
}

} // end of namespace quillo
