/*
 * Runs the sea map, from which the player picks an island. LoadIslandData reads the islands and
 * has BuildIslands make their sprites and buttons for the current star count; Show and Hide fade
 * these and create or delete the mouse controller. Update drives the rest on myClock: animations,
 * the boat, due routes and the opening of an island. A click ends in OnIslandClicked, which either
 * opens the island or plans a boat trip that Update finishes; the result is left in myOpenIsland.
 * SetCaches has to come before LoadIslandData, since without the XML cache the island list stays
 * empty.
 */
#include "quillo_full/ui/islandselector.h"

#include <cmath>

#include "quillo_full/cheapmousecontroller.h"
#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/locales.h"
#include "quillo_full/numericfilter.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/slowdrawer.h"
#include "quillo_full/ui/levelmaphelpers.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/ui/simpleanimation.h"
#include "quillo_full/ui/xmlresourcemanager.h"
#include "quillo_full/utils/levelcache.h"
#include "quillo_full/utils/quillolevellist.h"
#include "vorn/consolequote.h"
#include "vorn/gfx/spritecollection.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/signalslot/slotconnection.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

// The stretch is the inverse of the drawing scale (0.2925 * 3.4188035 is 1), so a drawing made
// small and stretched back regains its size. The two must be changed together; the text stretch is
// three quarters of SEA_STRETCH.
const float CIslandSelector::SEA_DRAWING_SCALE = 0.2925f;
const float CIslandSelector::SEA_STRETCH = 3.4188035f;
const float CIslandSelector::SEA_TEXT_STRETCH = 2.5641026f;

const char* const CIslandSelector::ISLAND_DATA_FILE = "data/map/island_data.xml";
const char* const CIslandSelector::SEA_DRAWING_FILE = "data/map/sea_drawing.xml";
const char* const CIslandSelector::SEA_ROUTES_FILE = "data/map/sea_routes.xml";

namespace {

typedef vorn::CSmartPtr< vorn::CSprite > SpritePtr;
typedef vorn::math::CVector2< float > Vec;

const char* const LOCK_SPRITE = "data/gfx/ui/map_star_lock.xml";
const char* const LOCK_OPEN_SPRITE = "data/gfx/ui/map_star_lock_open.xml";
const char* const STAR_NUMBER_SPRITE = "data/gfx/ui/map_icon_text.xml";
const char* const COUNT_SPRITE = "data/gfx/ui/island_x_of_x_text.xml";
const char* const BOAT_SPRITE = "data/gfx/ui/map_select_seastuff.xml";
// The open sea behind the islands, drawn small like the sea's drawings.
const char* const SEA_BACKGROUND_SPRITE = "data/gfx/ui/map_sea_background.xml";

// Larger depths lie further back: the open sea at 61 is behind the pictures at 59, and marks and
// routes at 58 are in front of them.
const int DEPTH_SEA = 59;
const int DEPTH_SEA_BACKGROUND = 61;
const int DEPTH_PICTURE = 59;
const int DEPTH_MARKS = 58;
const int DEPTH_ROUTE = 58;

// Half of the stretch: the lock's corner lies this many lock sizes up and
// left of its point.
const float LOCK_OFFSET = 1.7094017f;
// Already in stretched pixels, so it is subtracted from the lock's point without further scaling.
const Vec STAR_NUMBER_OFFSET( 92.30769f, 71.794876f );

// The length of one animation and boat step; FadeSprite also takes a shorter fade as one to be
// done at once.
const int STEP_MS = 16;
const int FADE_MS = 1500;
const int BOAT_FADE_MS = 750;
const int LOCK_DELAY_MS = 250;
const int LOCK_ANIMATION_MS = 1500;
// The pending island opens this long into the clock after the lock delay.
const int PENDING_OPEN_MS = 1850;
const int ROUTE_DELAY_MS = 50;
// 2000 ms after the exit route's time, so that the way out is drawn before the routes to other
// islands.
const int ROUTE_AFTER_EXIT_MS = 2050;

// Walker and boat values count per step of 16 ms, not per second. The boat's top speed of 18 stays
// below the walker's 20, so the walker can keep ahead of it.
const float WALKER_BUDGET = 20.0f;
const float WALKER_STEP = 20.0f;
const float BOAT_PULL = 2.0f;
const float BOAT_MAX_SPEED = 18.0f;

// The stars above which the short form of the lock message is used.
const int SHORT_MESSAGE_STARS = 70;

// Holds the boat that one view leaves for the next. The slot is created on first use and not
// destroyed, so it does not depend on the order in which statics go at exit.
SpritePtr& HandOverBoatSlot()
{
	static SpritePtr* slot = new SpritePtr;
	return *slot;
}

INumericFilter* Sine()
{
	return GetNumericFilter( 1 );
}

// Shortens a vector but keeps its direction: (30, 40) has length 50, so cut to 20 it becomes (12,
// 16). Shorter vectors come back unchanged.
Vec CutToLength( const Vec& v, float length )
{
	const float l = std::sqrt( v.x * v.x + v.y * v.y );
	if( l > length && l > 0 )
		return Vec( v.x * length / l, v.y * length / l );
	return v;
}

float Length( const Vec& v )
{
	return std::sqrt( v.x * v.x + v.y * v.y );
}

// Includes the sprite's scale, because StretchSprite enlarges text by scale and not by a new size.
Vec DrawnSize( const SpritePtr& sprite )
{
	const vorn::CRect< int > rect = sprite->GetRect();
	return Vec( rect.w * sprite->GetScaleX(), rect.h * sprite->GetScaleY() );
}

Vec TopLeft( const SpritePtr& sprite )
{
	return Vec( static_cast< float >( sprite->GetX() ), static_cast< float >( sprite->GetY() ) );
}

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2.
int Truncate( float value )
{
	return static_cast< int >( value );
}

// A sprite of the map data folder, drawn through the camera; empty when the
// file is not a data file or gives nothing.
SpritePtr LoadSeaSprite( const std::string& file )
{
	const std::string checked = vorn::CheckDataFileName( file, "", "CIslandSelector" );
	if( checked.empty() )
		return SpritePtr();
	SpritePtr sprite = LoadSpriteFromFile( checked );
	if( sprite.Get() )
		sprite->SetUseCamera( true );
	return sprite;
}

// The sprite stretched from its image size. Text is laid out anew at the
// new size, so its letters grow with it.
void StretchSprite( const SpritePtr& sprite, float factor )
{
	const vorn::CRect< int > rect = sprite->GetRect();
	if( sprite->GetType() == vorn::SPRITE_TYPE_TEXT )
		sprite->SetScale( factor, factor );
	else
		sprite->Resize( Truncate( rect.w * factor ), Truncate( rect.h * factor ) );
}

// A drawing on the sea: drawn at a fraction of its size, then stretched
// back, so it costs little at the distance it is seen from. The drawing is
// left at its own size.
SpritePtr MakeSmallStretched( CQuilloDrawingData* drawing )
{
	if( !drawing || drawing->IsEmpty() )
		return SpritePtr();
	// Both scalings use this same corner, so the drawing returns to its place and not only to its
	// size.
	const Vec corner = drawing->GetTopLeft();
	drawing->Scale( Vec( CIslandSelector::SEA_DRAWING_SCALE, CIslandSelector::SEA_DRAWING_SCALE ), corner );
	SpritePtr sprite = CreateDrawing( drawing, 1.0f );
	// Undone before the sprite is checked, so a drawing that gives no sprite is restored as well.
	drawing->Scale( Vec( CIslandSelector::SEA_STRETCH, CIslandSelector::SEA_STRETCH ), corner );
	if( !sprite.Get() )
		return sprite;
	sprite->SetUseCamera( true );
	const vorn::CRect< int > rect = sprite->GetRect();
	// The cut to whole pixels can lose a little: a width of 292 grows to 998.
	sprite->Resize( Truncate( rect.w * CIslandSelector::SEA_STRETCH ), Truncate( rect.h * CIslandSelector::SEA_STRETCH ) );
	return sprite;
}

// The islands of the island data file, for the serializer.
struct CIslandList
{
	void Serialize( vorn::CXmlSerializer& xml ) { SerializeIslandData( xml, islands ); }
	std::vector< CIslandEntry > islands;
};

// The island's sprites as one button, hit where its picture lies.
class CIslandButtonSprite : public vorn::CSpriteCollection
{
public:
	explicit CIslandButtonSprite( const SpritePtr& picture ) : myPicture( picture ) {}

	// The lock, texts and numbers belong to the group but do not widen the clickable area. Only a
	// group without a picture falls back to the collection's own rectangle.
	vorn::CRect< int > GetRect() const override
	{
		if( !myPicture.Get() )
			return vorn::CSpriteCollection::GetRect();
		const vorn::CRect< int > rect = myPicture->GetRect();
		return vorn::CRect< int >( myPicture->GetX(), myPicture->GetY(), Truncate( rect.w * myPicture->GetScaleX() ), Truncate( rect.h * myPicture->GetScaleY() ) );
	}
	bool GetUseCamera() const override { return myPicture.Get() ? myPicture->GetUseCamera() : true; }

private:
	SpritePtr myPicture;
};

} // end of anonymous namespace

// The short form needs both counts above 70: with 75 stars for an island of 80 it is used, with 60
// stars for the same island it is not.
std::string MakeIslandLockMessage( int stars, int starAmount )
{
	const std::string amount = vorn::IntToString( starAmount );
	if( stars > SHORT_MESSAGE_STARS && starAmount > SHORT_MESSAGE_STARS )
		return Localize( "LOL_YOU_NEED" ) + " " + amount + " " + Localize( "LOL_STARS_TO_ENTER" );
	return Localize( "LOL_SORRY,_YOU_HAVE" ) + " " + amount + " " + Localize( "LOL_SORRY,_YOU_HAVE_P2" );
}

// Both texts become arguments of a console command and so have to be quoted. If either comes back
// empty the whole line is empty, and OnIslandClicked then runs nothing.
std::string MakeIslandLockLine( int stars, int starAmount )
{
	const std::string text = vorn::QuoteConsoleArgument( MakeIslandLockMessage( stars, starAmount ), "CIslandSelector" );
	const std::string title = vorn::QuoteConsoleArgument( Localize( "LOL_NEEDS_MORE_STARS" ), "CIslandSelector" );
	if( text.empty() || title.empty() )
		return std::string();
	return "Game::OpenPopUp( \"popup_messagebox\", " + text + ", \"\", " + title + " )";
}

void SetHandOverBoat( const SpritePtr& boat )
{
	HandOverBoatSlot() = boat;
}

// Empties the slot as it hands the boat over, so a boat is taken once and a second call gets an
// empty handle.
SpritePtr TakeHandOverBoat()
{
	SpritePtr boat = HandOverBoatSlot();
	HandOverBoatSlot() = nullptr;
	return boat;
}

//-----------------------------------------------------------------------------

CIslandSelector::CIslandSelector() :
	myHidden( true ),
	myOpenIsland( -1 ),
	myPendingIsland( -1 ),
	mySeaDrawing( nullptr ),
	myLockAnimationPending( false ),
	myWalker( 0, 0 ),
	myBoatVelocity( 0, 0 ),
	myBoatPosition( 0, 0 ),
	myPathIndex( 0 ),
	myDestination( -1 ),
	myStartIsland( -1 ),
	myStarAnimation( false ),
	myClock( *vorn::CGlobalAppTimer::GetSingleton() ),
	myLastStep( 0 ),
	myMouseController( nullptr ),
	myPointerThreshold( 1 ),
	myAnimationDelay( 0 ),
	myXmlCache( nullptr ),
	myDrawingCache( nullptr )
{
}

CIslandSelector::~CIslandSelector()
{
	// The controller works on myIslandButtons, so it goes before the buttons are cleared.
	delete myMouseController;
	myMouseController = nullptr;
	myAnimations.Clear();
	myIslandButtons.Clear();
}

void CIslandSelector::SetCaches( CXmlResourceManager* xmlCache, CQuilloDrawingResourceManager* drawingCache )
{
	myXmlCache = xmlCache;
	myDrawingCache = drawingCache;
}

// Update restarts this clock during the lock's delay, so a time taken from it holds only until the
// next restart.
int CIslandSelector::GetClockMs() const
{
	return static_cast< int >( myClock.GetTime() );
}

void CIslandSelector::LoadIslandData( const std::string& file, bool starAnimation )
{
	myIslands.clear();
	if( myXmlCache )
	{
		const CXmlResourceEntry* entry = myXmlCache->GetResource( file, true );
		if( entry && entry->tree )
		{
			CIslandList list;
			vorn::XmlNodeToObject( entry->tree, list );
			myIslands = list.islands;
		}
	}
	// Runs even when no list could be read; the sea is then built without islands.
	BuildIslands( starAnimation );
}

bool CIslandSelector::HasNewlyUnlockedIsland() const
{
	if( DebugOptions().mapEditing )
		return false;
	const int stars = GetCollectedStarCount();
	if( stars == 0 )
		return false;
	const int lastSeen = GetLastShownStarCount();
	for( const CIslandEntry& island : myIslands )
	{
		// True for an amount the player passed since the count was last shown: with 8 shown and 12
		// now, an island of 10 or 12 counts and one of 8 does not.
		if( island.myStarAmount <= stars && lastSeen < island.myStarAmount )
			return true;
	}
	return false;
}

// Throws away what the last build made and starts over. myHidden decides the starting alpha of the
// new sprites, so a build while hidden stays invisible until Show fades it in.
void CIslandSelector::BuildIslands( bool starAnimation )
{
	myIslandButtons.Clear();
	myParts.clear();
	myIslandSprites.clear();
	myUnlockNames.clear();
	mySeaSprites.clear();
	myBoatPath.clear();
	myWalker = Vec( 0, 0 );
	myPathIndex = 0;
	myBoatVelocity = Vec( 0, 0 );
	myBoat = nullptr;
	myStarAnimation = starAnimation;

	SpritePtr backdrop = LoadSeaSprite( SEA_BACKGROUND_SPRITE );
	if( backdrop.Get() )
	{
		StretchSprite( backdrop, SEA_STRETCH );
		backdrop->SetZ( DEPTH_SEA_BACKGROUND );
	}
	// This is the cache's own collection, the one AddUserDrawing later adds the player's strokes
	// to.
	mySeaDrawing = myDrawingCache ? myDrawingCache->GetDrawingCollection( SEA_DRAWING_FILE ) : nullptr;
	SpritePtr sea = MakeSmallStretched( mySeaDrawing );
	if( sea.Get() )
		sea->SetZ( DEPTH_SEA );
	for( const SpritePtr& sprite : { backdrop, sea } )
	{
		if( !sprite.Get() )
			continue;
		if( myHidden )
			sprite->SetAlpha( 0 );
		mySeaSprites.push_back( sprite );
	}

	// Read once, so that all islands are judged by the same count.
	const int stars = GetCollectedStarCount();
	for( int i = 0; i < static_cast< int >( myIslands.size() ); ++i )
		BuildIsland( i, stars );

	// Cleared first, so no route of an earlier build remains beside the loaded ones.
	mySeaRoutes.Clear();
	vorn::LoadObjectFromXmlFile( mySeaRoutes, SEA_ROUTES_FILE, "SeaRoutesHandler" );

	// The value BuildIsland gave a button is its island's index, which OnIslandClicked uses to
	// look the island up.
	for( CCheapWidget* button : myIslandButtons.GetWidgets() )
		button->mySignalClick.Connect( new vorn::CSlotConnection( this, &CIslandSelector::OnIslandClicked ) );
}

SpritePtr CIslandSelector::MakeDrawingSprite( const CIslandEntry& island )
{
	if( !myDrawingCache )
		return SpritePtr();
	CQuilloDrawingDataCollection* drawing = myDrawingCache->GetDrawingCollection( GetIslandDrawingFile( island.myIslandId ) );
	if( !drawing || drawing->IsEmpty() )
		return SpritePtr();
	// The player's own strokes stay off the island's picture.
	CQuilloDrawingDataCollection copy( *drawing );
	// Removal and jitter both change the collection they are given, hence the copy of the cached
	// one.
	RemoveErasableDrawings( &copy );
	JitterDrawing( &copy, 1.5f );
	return MakeSmallStretched( &copy );
}

// Builds one island in one of three states. For an amount of 10, 8 stars give a locked island with
// lock and number; 12 stars with 8 shown last and the star animation on give an opening one, whose
// lock flies off; 12 stars with 12 shown give an open one with name and count. The island gets a
// button and a parts entry in each state.
void CIslandSelector::BuildIsland( int index, int stars )
{
	const CIslandEntry& island = myIslands[ index ];
	const COptionsDebug& debug = DebugOptions();
	CIslandParts parts;

	SpritePtr picture;
	if( debug.mapEditing || debug.mapCreateIslandPng )
	{
		picture = MakeDrawingSprite( island );
		if( !picture.Get() )
		{
			picture = LoadSeaSprite( island.myImageFile );
			// The image stands in for a missing drawing and is placed by the island data; a
			// drawing brings its own position along.
			if( picture.Get() )
				picture->MoveTo( island.myGfxPosition.x, island.myGfxPosition.y );
		}
		else if( debug.mapEditing && debug.mapCreateIslandPng )
		{
			// The developer's export of the island's picture: beside the
			// sources only, never into an installation.
			if( vorn::CFileSystemUtils::FileExists( "CMakeLists.txt" ) )
			{
				SaveSpriteImage( picture, "data/gfx/ui/map_island_button_" + vorn::IntToString( island.myIslandId ) + ".png" );
				vorn::SaveObjectToXmlFile( *picture, island.myImageFile + "_out", "Sprite" );
			}
			else
			{
				vorn::CLog::GetSingleton()->Warning() << "CIslandSelector - island pictures are exported in a source checkout only" << std::endl;
			}
		}
	}
	else
	{
		picture = LoadSeaSprite( island.myImageFile );
		if( picture.Get() )
			StretchSprite( picture, SEA_STRETCH );
	}
	parts.picture = picture;
	// Lock and text positions are measured from this corner in unstretched picture pixels, so 100
	// in the data ends up about 341 pixels away on the map.
	const Vec corner = picture.Get() ? TopLeft( picture ) : Vec( static_cast< float >( island.myGfxPosition.x ), static_cast< float >( island.myGfxPosition.y ) );

	const bool locked = stars < island.myStarAmount;
	const bool unlocking = !locked && GetLastShownStarCount() < island.myStarAmount
		&& stars > 0 && myStarAnimation;

	if( locked || unlocking )
	{
		const Vec point( corner.x + island.myLockPosition.x * SEA_STRETCH, corner.y + island.myLockPosition.y * SEA_STRETCH );
		parts.lock = LoadSeaSprite( unlocking ? LOCK_OPEN_SPRITE : LOCK_SPRITE );
		if( parts.lock.Get() )
		{
			StretchSprite( parts.lock, SEA_STRETCH );
			// The stretched size is scaled once more for the offset: the lock
			// sits up and to the left of its point.
			const Vec size = DrawnSize( parts.lock );
			// For a lock drawn 40 wide with its point at x 500, the offset is 68.4 and the lock
			// starts at 431.
			parts.lock->MoveTo( Truncate( point.x - LOCK_OFFSET * size.x ), Truncate( point.y - LOCK_OFFSET * size.y ) );
			parts.lock->SetZ( DEPTH_MARKS );
			// An opening lock stays out of the list that Show and Hide fade, because FadeSprite
			// would reverse or stop the animation started below. The same holds for its star
			// number.
			if( !unlocking )
			{
				if( myHidden )
					parts.lock->SetAlpha( 0 );
				myIslandSprites.push_back( parts.lock );
			}
		}
		parts.starNumber = LoadSeaSprite( STAR_NUMBER_SPRITE );
		if( parts.starNumber.Get() )
		{
			StretchSprite( parts.starNumber, SEA_TEXT_STRETCH );
			parts.starNumber->SetText( vorn::IntToString( island.myStarAmount ) );
			parts.starNumber->MoveTo( Truncate( point.x - STAR_NUMBER_OFFSET.x ), Truncate( point.y - STAR_NUMBER_OFFSET.y ) );
			parts.starNumber->SetZ( DEPTH_MARKS );
		}
		if( unlocking )
		{
			if( parts.lock.Get() )
				AnimateLockOpen( parts.lock, point );
			if( parts.starNumber.Get() )
				myAnimations.Add( parts.starNumber )->Start( new animations::CAlphaSetter( 255, 0, Sine() ), LOCK_ANIMATION_MS );
		}
		else if( parts.starNumber.Get() )
		{
			if( myHidden )
				parts.starNumber->SetAlpha( 0 );
			myIslandSprites.push_back( parts.starNumber );
		}
	}

	if( !locked )
	{
		parts.name = LoadSeaSprite( "data/gfx/ui/island_text_" + vorn::IntToString( island.myIslandId ) + ".xml" );
		Vec nameCorner( corner.x + island.myTextPosition.x * SEA_STRETCH, corner.y + island.myTextPosition.y * SEA_STRETCH );
		float nameHeight = 0;
		// Without a name sprite nameHeight stays 0 and the count takes the name's place.
		if( parts.name.Get() )
		{
			StretchSprite( parts.name, SEA_STRETCH );
			parts.name->MoveTo( Truncate( nameCorner.x ), Truncate( nameCorner.y ) );
			parts.name->SetZ( DEPTH_MARKS );
			nameHeight = DrawnSize( parts.name ).y;
		}
		parts.count = LoadSeaSprite( COUNT_SPRITE );
		if( parts.count.Get() )
		{
			StretchSprite( parts.count, SEA_TEXT_STRETCH );
			const int id = island.myIslandId;
			const CQuilloLevelList* list = CQuilloLevelList::GetSingleton();
			// Both numbers add two sources: 3 completed levels and 1 bonus star, out of 10 and 2,
			// show as "4 / 12".
			const int done = list->CountCompletedLevelsOnIsland( id ) + CountBonusStarsOnIsland( id );
			const int total = list->CountLevelsOnIsland( id ) + CountIslandLevels( id );
			parts.count->SetText( vorn::IntToString( done ) + " / " + vorn::IntToString( total ) );
			parts.count->MoveTo( Truncate( nameCorner.x ), Truncate( nameCorner.y + nameHeight * SEA_STRETCH ) );
			parts.count->SetZ( DEPTH_MARKS );
		}
		for( const SpritePtr* text : { &parts.name, &parts.count } )
		{
			if( !text->Get() )
				continue;
			// Texts of an opening island start invisible even on a visible sea and go to their own
			// list, which Show passes over while the star animation is pending.
			if( myHidden || unlocking )
				( *text )->SetAlpha( 0 );
			( unlocking ? myUnlockNames : myIslandSprites ).push_back( *text );
		}
	}

	if( picture.Get() )
	{
		picture->SetZ( DEPTH_PICTURE );
		if( myHidden )
			picture->SetAlpha( 0 );
		myIslandSprites.push_back( picture );
	}

	// Made even without a picture, so that myIslands, myParts and the button values keep the same
	// indices. The handle on the next line takes ownership, and group is used only while that
	// handle lives.
	CIslandButtonSprite* group = new CIslandButtonSprite( picture );
	SpritePtr collection( group );
	for( const SpritePtr* member : { &parts.picture, &parts.lock, &parts.starNumber, &parts.name, &parts.count } )
		group->AddSprite( *member );
	CCheapWidget* button = myIslandButtons.AddWidget( collection );
	button->SetValue( index );
	myParts.push_back( parts );
}

// Fades the lock out while it grows to 2.5 times its size and rises 750 pixels. The pointer is
// switched off, and the flag makes Show create its controller disabled too, since the sea may
// still be hidden at this point.
void CIslandSelector::AnimateLockOpen( const SpritePtr& lock, const Vec& point )
{
	myLockAnimationPending = true;
	// Update holds all animations back until this has run down: 250 ms takes 16 steps of 16 ms.
	myAnimationDelay = LOCK_DELAY_MS;
	SetMouseEnabled( false );
	const Vec size = DrawnSize( lock );
	myAnimations.Add( lock )->Start( new animations::CAlphaSetter( 255, 0, Sine() ), LOCK_ANIMATION_MS );
	myAnimations.Add( lock )->Start( new animations::CResizer( size, Vec( size.x * 2.5f, size.y * 2.5f ), Sine() ), LOCK_ANIMATION_MS );
	myAnimations.Add( lock )->Start( new animations::CMover( point, Vec( point.x, point.y - 750.0f ), Sine(), false ), LOCK_ANIMATION_MS );
}

void CIslandSelector::SetMouseEnabled( bool enabled )
{
	if( myMouseController )
		myMouseController->SetEnabled( enabled );
	else if( !enabled )
		myIslandButtons.ResetHover();
}

// Prepares the routes from an island without drawing them; DrawDueRoute does that once their time
// has come. Slot 0 holds the routes to the other islands the player can enter, slot 1 the way out
// of the island just left.
void CIslandSelector::ShowRoutes( int island, bool exit )
{
	for( CRouteEntry& route : myRoutes )
	{
		route.drawing = nullptr;
		route.sprite = nullptr;
		route.time = 0;
		route.drawn = false;
	}
	const int now = GetClockMs();
	const int stars = GetCollectedStarCount();
	CRouteEntry& open = myRoutes[ 0 ];
	open.drawing = new CQuilloDrawingDataCollection;
	for( const CIslandEntry& other : myIslands )
	{
		if( other.myIslandId == island || other.myStarAmount > stars )
			continue;
		open.drawing->AddDrawing( mySeaRoutes.FindRoute( island, other.myIslandId ) );
	}
	open.time = now + ROUTE_DELAY_MS;
	if( exit )
	{
		CRouteEntry& exitRoute = myRoutes[ 1 ];
		// An island's way out is stored as a route from its id times ten plus two: for island 3,
		// from 32 to 3.
		if( CQuilloDrawingData* route = mySeaRoutes.FindRoute( island * 10 + 2, island ) )
		{
			exitRoute.drawing = new CQuilloDrawingDataCollection;
			exitRoute.drawing->AddDrawing( route );
			exitRoute.time = now + ROUTE_DELAY_MS;
		}
		open.time = now + ROUTE_AFTER_EXIT_MS;
	}
	// PlanBoatPath starts its trips here, so ShowRoutes has to run before an island is picked.
	myStartIsland = island;
}

// Joins the way out, if there is one, and the route to the island into one list of points. Without
// any points the path stays empty, and Update opens the destination at once.
void CIslandSelector::PlanBoatPath( int island )
{
	myBoatPath.clear();
	myPathIndex = 0;
	if( CQuilloDrawingDataCollection* exit = myRoutes[ 1 ].drawing.Get() )
	{
		for( const CQuilloDrawingData* route : exit->GetDrawings() )
			myBoatPath.insert( myBoatPath.end(), route->GetPoints().begin(), route->GetPoints().end() );
	}
	// FindRoute's result belongs to the caller; only its points are kept, so it is released on
	// return.
	std::unique_ptr< CQuilloDrawingData > route( mySeaRoutes.FindRoute( myStartIsland, island ) );
	if( route )
		myBoatPath.insert( myBoatPath.end(), route->GetPoints().begin(), route->GetPoints().end() );
}

// A boat handed over by another view wins over the given point and stays where it was, so it does
// not jump when the views change.
void CIslandSelector::SetBoatPosition( const Vec& point )
{
	Vec at = point;
	SpritePtr handed = TakeHandOverBoat();
	if( handed.Get() )
	{
		myBoat = handed;
		at = myBoat->GetCenterPos();
	}
	else
	{
		myBoat = LoadSeaSprite( BOAT_SPRITE );
		if( myBoat.Get() )
			myBoat->SetCenterPos( at );
	}
	// Walker and boat start together, so nothing pulls the boat until a path moves the walker.
	myWalker = at;
	myBoatPosition = at;
	myBoatPath.clear();
	myPathIndex = 0;
	myDestination = -1;
}

void CIslandSelector::DropBoat()
{
	// Its animations are stopped before the sprite leaves the layer and the handle is dropped.
	if( myBoat.Get() )
	{
		myAnimations.StopAnimationsOf( myBoat );
		myBoat->SetInLayer( false );
	}
	myBoat = nullptr;
}

void CIslandSelector::FadeSprite( const SpritePtr& sprite, bool out, int ms )
{
	if( !sprite.Get() )
		return;
	if( ms < STEP_MS )
	{
		// Shorter than one step of the animations, so done now: the sea shown
		// at once after a level that opened an island must not wait out the
		// lock's delay, which holds the animations back.
		myAnimations.StopAnimationsOf( sprite );
		sprite->SetAlpha( out ? 0 : 255 );
		return;
	}
	// From here a fade under way ignores both the direction and the time asked for.
	CSimpleUpdatable* animation = myAnimations.GetOrAdd( sprite );
	if( animation->GetAnimation() && !animation->finished )
	{
		// A fade under way turns back from where it stands.
		animation->reversing = !animation->reversing;
		return;
	}
	animation->Start( new animations::CAlphaSetter( out ? 255 : 0, out ? 0 : 255, Sine() ), static_cast< unsigned int >( ms > 0 ? ms : 0 ) );
}

void CIslandSelector::Hide()
{
	if( myHidden )
		return;
	myHidden = true;
	for( const std::vector< SpritePtr >* list : { &mySeaSprites, &myIslandSprites, &myUnlockNames } )
		for( const SpritePtr& sprite : *list )
			FadeSprite( sprite, true, FADE_MS );
	for( const CRouteEntry& route : myRoutes )
		FadeSprite( route.sprite, true, FADE_MS );
	FadeSprite( myBoat, true, BOAT_FADE_MS );
	// Without a controller Update passes no pointer input to the buttons until Show makes a new
	// one.
	delete myMouseController;
	myMouseController = nullptr;
}

void CIslandSelector::Show( int ms )
{
	if( !myHidden )
		return;
	myHidden = false;
	for( const std::vector< SpritePtr >* list : { &mySeaSprites, &myIslandSprites } )
		for( const SpritePtr& sprite : *list )
			FadeSprite( sprite, false, ms );
	// Routes are drawn again by Update.
	for( CRouteEntry& route : myRoutes )
	{
		if( route.sprite.Get() )
			route.sprite->SetInLayer( false );
		route.sprite = nullptr;
		// The route's time is kept, so one that is already due is drawn again without a new wait.
		route.drawn = false;
	}
	if( myStarAnimation )
	{
		// The names of islands opening now appear the next time the sea
		// shows.
		myStarAnimation = false;
	}
	else
	{
		for( const SpritePtr& sprite : myUnlockNames )
			FadeSprite( sprite, false, ms );
	}
	FadeSprite( myBoat, false, ms );
	delete myMouseController;
	myMouseController = new CCheapMouseController( &myIslandButtons );
	myMouseController->myBlockingThreshold = myPointerThreshold;
	// A lock that began to open while the sea was hidden had no controller to disable, so it is
	// done here.
	if( myLockAnimationPending )
		myMouseController->SetEnabled( false );
}

// Makes one step of the trip. The path leads the walker and the boat only accelerates towards the
// walker, which rounds off the path's corners.
void CIslandSelector::MoveBoat()
{
	// The walker runs ahead along the path; the boat is pulled after it.
	float budget = WALKER_BUDGET;
	Vec last = myWalker;
	bool examined = false;
	while( myPathIndex < static_cast< int >( myBoatPath.size() ) )
	{
		const Vec& next = myBoatPath[ static_cast< size_t >( myPathIndex ) ];
		last = next;
		examined = true;
		// Distances are taken from the walker's place at the start of the step, not from point to
		// point. With points 5, 10 and 15 ahead the budget falls to 15, 5 and -10, so the third
		// becomes the goal. A single point 100 ahead ends the loop at once and the walker goes 20
		// towards it.
		budget -= Length( Vec( next.x - myWalker.x, next.y - myWalker.y ) );
		if( budget < 0 )
			break;
		++myPathIndex;
	}
	// At the end of the path no point is examined and the walker stands still, while the boat goes
	// on being pulled towards it.
	if( examined )
		myWalker = myWalker + CutToLength( Vec( last.x - myWalker.x, last.y - myWalker.y ), WALKER_STEP );

	const Vec pull = CutToLength( Vec( myWalker.x - myBoatPosition.x, myWalker.y - myBoatPosition.y ), BOAT_PULL );
	// From rest, with the walker 20 ahead, the boat moves 2 in the first step and 4 in the second,
	// up to 18 a step.
	myBoatVelocity = CutToLength( myBoatVelocity + pull, BOAT_MAX_SPEED );
	myBoatPosition = myBoatPosition + myBoatVelocity;
	if( myBoat.Get() )
	{
		myBoat->PlayAnimation( myBoatVelocity.x > 0 ? "swim_right" : "swim_left" );
		myBoat->SetCenterPos( myBoatPosition );
	}
}

// Starts at most one route per call, because the slow drawing setting and the running drawer are
// shared by the whole game.
void CIslandSelector::DrawDueRoute()
{
	const int now = GetClockMs();
	for( CRouteEntry& route : myRoutes )
	{
		if( route.drawn || !route.drawing.Get() || route.drawing->IsEmpty() || now < route.time )
			continue;
		// The route stays undrawn and is tried again in the next frame.
		if( IsAnySlowDrawerRunning() )
			return;
		const unsigned int duration = GameplayOptions().drawingAnimationDuration;
		SetDrawSlowly( duration > 0, duration );
		route.sprite = MakeSmallStretched( route.drawing.Get() );
		// Put back at once, or drawings made elsewhere afterwards would be drawn slowly as well.
		SetDrawSlowly( false, 2000 );
		// Set even when no sprite came out, so a failed route is not tried again every frame.
		route.drawn = true;
		if( route.sprite.Get() )
			route.sprite->SetZ( DEPTH_ROUTE );
		return;
	}
}

// Called every frame. Steps come first, then pointer and routes while the sea is visible, and last
// the two ways an island opens by itself: a pending one by time, a destination by the end of the
// path.
void CIslandSelector::Update()
{
	const int now = GetClockMs();
	// At most one step per call, and it counts as 16 ms however long the frame was, so slow frames
	// stretch the animations instead of skipping parts of them.
	if( now - myLastStep >= STEP_MS )
	{
		myLastStep = now;
		if( myAnimationDelay > 0 )
		{
			myAnimationDelay -= STEP_MS;
			// Restarting the clock through the delay makes PENDING_OPEN_MS count from the delay's
			// end, which leaves room for the 1500 ms lock animation.
			myClock.Reset();
			// Must follow the restart, or the difference above would be negative and the steps
			// would stall until the clock caught up.
			myLastStep = 0;
		}
		else
		{
			myAnimations.Update( STEP_MS );
		}
		if( !myBoatPath.empty() )
			MoveBoat();
	}

	if( !myHidden )
	{
		if( myMouseController )
			myMouseController->Update();
		DrawDueRoute();
	}

	// Reads the clock anew, since the value taken at the top may be from before a restart.
	if( myPendingIsland != -1 && GetClockMs() > PENDING_OPEN_MS )
	{
		myOpenIsland = myPendingIsland;
		Hide();
		myPendingIsland = -1;
	}

	// Arrival is judged by the walker's path, not by the boat, which may still trail behind.
	if( myDestination != -1 && myPathIndex >= static_cast< int >( myBoatPath.size() ) )
	{
		myOpenIsland = myDestination;
		// Dropped before Hide, so the boat vanishes at once instead of fading out with the sea.
		DropBoat();
		Hide();
		myDestination = -1;
	}
}

void CIslandSelector::OnIslandClicked( int index )
{
	if( index < 0 || index >= static_cast< int >( myIslands.size() ) )
		return;
	const CIslandEntry& island = myIslands[ static_cast< size_t >( index ) ];
	const int stars = GetCollectedStarCount();
	if( stars < island.myStarAmount )
	{
		myLockMessageLine = MakeIslandLockLine( stars, island.myStarAmount );
		if( !myLockMessageLine.empty() )
			ExecuteConsoleCommand( myLockMessageLine );
		return;
	}
	// A second click on the island the boat is heading for skips the rest of the trip.
	if( island.myIslandId == myDestination )
	{
		myOpenIsland = island.myIslandId;
		myDestination = -1;
		DropBoat();
		Hide();
		return;
	}
	if( GameplayOptions().showFloatingMovingBoat )
	{
		myDestination = island.myIslandId;
		// A click on another island during a trip replaces the path, and the walker heads from
		// where it is to the new path's first point.
		PlanBoatPath( island.myIslandId );
		return;
	}
	myOpenIsland = island.myIslandId;
	Hide();
}

// Takes over the drawing in every case: it goes to the sea's collection or is deleted, so the
// caller must not use it for cleanup afterwards.
void CIslandSelector::AddUserDrawing( const SpritePtr& sprite, CQuilloDrawingData* drawing )
{
	if( sprite.Get() && drawing )
	{
		if( !mySeaDrawing && myDrawingCache )
			mySeaDrawing = myDrawingCache->GetDrawingCollection( SEA_DRAWING_FILE );
		if( mySeaDrawing )
		{
			// The stroke's own bounds are brought up to date before those of the collection that
			// contains it.
			drawing->UpdateBoundingBox();
			mySeaDrawing->AddDrawing( drawing );
			mySeaDrawing->UpdateBoundingBox();
		}
		else
		{
			delete drawing;
		}
		// From now on the sprite fades in and out with the rest of the sea.
		mySeaSprites.push_back( sprite );
	}
	else
	{
		delete drawing;
	}
	if( myDrawingCache )
		myDrawingCache->MarkDrawingModified( SEA_DRAWING_FILE, vorn::CSmartPtr< CQuilloDrawingDataCollection >() );
}

// Takes the island's index in the list, not its id. Empty for a locked island, which has no count,
// and for an index out of range.
SpritePtr CIslandSelector::GetCountText( int index ) const
{
	if( index < 0 || index >= static_cast< int >( myParts.size() ) )
		return SpritePtr();
	return myParts[ static_cast< size_t >( index ) ].count;
}

// Empty for an island that was open when built; an opening island still gives its lock.
SpritePtr CIslandSelector::GetLockSprite( int index ) const
{
	if( index < 0 || index >= static_cast< int >( myParts.size() ) )
		return SpritePtr();
	return myParts[ static_cast< size_t >( index ) ].lock;
}

} // end of namespace quillo
