/*
 * Keeps the island map screen alive between showings and records the stars picked up in levels.
 * The object holds what must outlast a shown map: the two caches, the hints and the optional star
 * counter. CreateMap, ReloadMap and CloseMap build and delete the implementation behind it. The
 * owner sets the level callback and the opening level first, then calls CreateMap, then Update.
 * File-level slots point to the current map, the counters and the pop-up, and constructors and
 * destructors keep them in step with the objects alive.
 */
#include "quillo_full/ui/quillolevelmap.h"

#include <algorithm>
#include <vector>

#include "quillo_full/options/globaloptions.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/ui/levelmapwidget.h"
#include "quillo_full/ui/islandselector.h"
#include "quillo_full/ui/quillolevelmapimpl.h"
#include "quillo_full/ui/starcounterdisplay.h"
#include "quillo_full/ui/xmlresourcemanager.h"
#include "quillo_full/utils/levelcache.h"
#include "quillo_full/utils/mapcameradump.h"
#include "quillo_full/utils/maphints.h"
#include "quillo_full/utils/quillolevellist.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/log.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

CQuilloLevelMap* ourCurrentMap = nullptr;
// Every map object alive, the one made last at the back: when the current
// one goes (a map task ending over the game's map), the one before it is
// current again.
std::vector< CQuilloLevelMap* > ourLiveMaps;
// Owned through this slot: SetMapPopUpHandler deletes what it replaces. The two counter slots
// below only borrow, as the map object and its implementation delete their own counters.
CPopUpHandler* ourMapPopUpHandler = nullptr;
StarCounterDisplay* ourMapStarCounter = nullptr;
StarCounterDisplay* ourMapImplStarCounter = nullptr;

// The text that stands for a replay when a level is credited with stars.
const char* const PLAYBACK_LEVEL = "?playback?";

// The corner of the screen in which the pointer shows the star counter.
const int STAR_COUNTER_HOVER_W = 200;
const int STAR_COUNTER_HOVER_H = 80;

} // end of anonymous namespace

const char* const CQuilloLevelMap::DEFAULT_LEVEL = "data/levels/tutorial_draw_a_box.xml";
const char* const CQuilloLevelMap::MAP_DATA_FILE = "data/map/map_data.xml";
const char* const CQuilloLevelMap::MAP_HINTS_FILE = "data/tutorials/map_hints.xml";

CQuilloLevelMap* GetCurrentLevelMap()
{
	return ourCurrentMap;
}

StarCounterDisplay* GetMapStarCounter()
{
	return ourMapStarCounter;
}

StarCounterDisplay* GetMapImplStarCounter()
{
	return ourMapImplStarCounter;
}

void SetMapImplStarCounter( StarCounterDisplay* counter )
{
	ourMapImplStarCounter = counter;
}

CPopUpHandler* GetMapPopUpHandler()
{
	return ourMapPopUpHandler;
}

void SetMapPopUpHandler( CPopUpHandler* handler )
{
	// Setting the handler already held must do nothing, or the slot would be left pointing at a
	// deleted object.
	if( handler == ourMapPopUpHandler )
		return;
	CPopUpHandler* old = ourMapPopUpHandler;
	ourMapPopUpHandler = handler;
	// The slot already holds the new value here, so code that runs in the old handler's destructor
	// and asks for the pop-up does not get the dying one.
	delete old;
}

CQuilloLevelMap::CQuilloLevelMap() :
	myImpl( nullptr ),
	myStarCounter( nullptr ),
	myXmlCache( nullptr ),
	myDrawingCache( nullptr ),
	myLevelCallback( nullptr )
{
	ourCurrentMap = this;
	ourLiveMaps.push_back( this );
	SetCollectableListener( this );

	if( GameplayOptions().showStarCounter )
		myStarCounter = new StarCounterDisplay;
	// Set even when this map has no counter: the slot then goes null although an older map may
	// still have one. The destructor gives the older map's counter back.
	ourMapStarCounter = myStarCounter;

	myXmlCache = new CXmlResourceManager;
	myDrawingCache = new CQuilloDrawingResourceManager;

	// Map editing places its widgets in map coordinates.
	if( DebugOptions().mapEditing )
		vorn::ui::SetUseScreenCoordinates( false );

	myMapHints = new CMapHints;
	vorn::LoadObjectFromXmlFile( *myMapHints.Get(), MAP_HINTS_FILE, "MapHints" );
}

CQuilloLevelMap::~CQuilloLevelMap()
{
	TakeHandOverBoat();
	if( ourMapStarCounter == myStarCounter )
		ourMapStarCounter = nullptr;
	// The implementation goes first because its destructor puts the colour scheme back into the
	// XML cache; saved before that, the cache would miss the last chosen colour. The caches
	// themselves can be deleted only after both steps.
	delete myImpl;
	myImpl = nullptr;

	myDrawingCache->SaveModified();
	myXmlCache->SaveModified();

	ourLiveMaps.erase( std::remove( ourLiveMaps.begin(), ourLiveMaps.end(), this ), ourLiveMaps.end() );
	if( ourCurrentMap == this )
	{
		ourCurrentMap = ourLiveMaps.empty() ? nullptr : ourLiveMaps.back();
		if( ourCurrentMap && !ourMapStarCounter )
			ourMapStarCounter = ourCurrentMap->myStarCounter;
	}
	if( GetCollectableListener() == this )
		SetCollectableListener( ourCurrentMap );

	myMapHints = nullptr;
	delete myDrawingCache;
	delete myXmlCache;
	delete myStarCounter;
}

void CQuilloLevelMap::CreateMap( int mode )
{
	CQuilloLevelMapImpl* impl = new CQuilloLevelMapImpl( myLevelCallback, myXmlCache, myDrawingCache );
	delete myImpl;
	myImpl = impl;

	myImpl->SetCurrentLevel( myCurrentLevel );
	myImpl->SetMapHints( myMapHints );
	// The opening level serves one build. A second CreateMap without SetCurrentLevel in between
	// passes an empty name, for which LoadMapData takes DEFAULT_LEVEL.
	myCurrentLevel.clear();
	myImpl->LoadMapData( MAP_DATA_FILE, mode );

	DumpCameraBounds( myImpl->GetLevels() );
}

void CQuilloLevelMap::ReloadMap()
{
	vorn::CLog::GetSingleton()->Print( "WE DID IT! Map Drawings" );
	vorn::CLog::GetSingleton()->Print( "\n" );

	// The map must be gone before the caches are swapped: it holds plain pointers to them and
	// writes its colours into the XML cache as it dies.
	delete myImpl;
	myImpl = nullptr;

	myXmlCache->SaveModified();
	CXmlResourceManager* oldXml = myXmlCache;
	myXmlCache = new CXmlResourceManager;
	delete oldXml;

	CQuilloDrawingResourceManager* oldDrawings = myDrawingCache;
	myDrawingCache = new CQuilloDrawingResourceManager;
	delete oldDrawings;

	CreateMap( 0 );
}

void CQuilloLevelMap::CloseMap()
{
	delete myImpl;
	myImpl = nullptr;
	if( myMapHints.Get() )
		myMapHints->Stop();
}

void CQuilloLevelMap::Update()
{
	// This call can end in the level callback, where the owner calls CloseMap and myImpl is
	// deleted. Nothing below may rely on myImpl.
	if( myImpl )
		myImpl->Update();

	if( ourMapPopUpHandler )
	{
		if( ourMapPopUpHandler->IsFinished() )
		{
			SetMapPopUpHandler( nullptr );
			vorn::CLog::GetSingleton()->Debug() << "Map pop-up closed" << std::endl;
		}
		else
			ourMapPopUpHandler->Update();
	}

	if( myStarCounter )
		myStarCounter->Update();
}

void CQuilloLevelMap::RemovePathAtMousePos()
{
	if( myImpl )
		myImpl->RemovePathAtMousePos();
}

void CQuilloLevelMap::SetInputEnabled( bool enabled )
{
	if( myImpl )
		myImpl->SetInputEnabled( enabled );
}

void CQuilloLevelMap::OnMouseMove( int x, int y )
{
	if( !myStarCounter )
		return;
	// Both limits are exclusive: 199, 79 is inside the corner, 200, 79 is not.
	myStarCounterHovered = x < STAR_COUNTER_HOVER_W && y < STAR_COUNTER_HOVER_H;
	if( myStarCounterHovered )
		myStarCounter->ShowByHover();
	else
		myStarCounter->HideIfShownByHover();
}

void CQuilloLevelMap::ShowStarCounter()
{
	if( myStarCounter )
		myStarCounter->Show();
}

bool CQuilloLevelMap::IsStarAnimationRunning() const
{
	return myStarCounter && ( myStarCounter->IsFlyInRunning() || myStarCounter->IsPending() );
}

void CQuilloLevelMap::OnCollect( int index, const CFloatPoint& screenPoint )
{
	CQuilloLevelList* levels = CQuilloLevelList::GetSingleton();
	CStarManager& stars = levels->GetStarManager();
	// Stars of a level the list does not hold (the player's own, a dropped
	// or downloaded one) are not the player's progress.
	const bool credited = !myStarLevel.empty() && myStarLevel != PLAYBACK_LEVEL &&
		levels->HasStarLevel( CStarManager::MakeStarLevel( myStarLevel ) );
	// Read before CollectStar marks the star, since the same answer later decides whether it flies
	// to the counter. A star already collected in an earlier run of the level gives false and
	// floats away.
	const bool counts = credited && !stars.IsStarCollected( myStarLevel, index );
	// The star is the player's whether or not the counter shows it.
	if( counts )
		stars.CollectStar( myStarLevel, index );
	if( !myStarCounter )
		return;
	const vorn::math::CVector2< float > from( screenPoint.x, screenPoint.y );
	if( counts )
	{
		myStarCounter->FlyStarToCounter( from );
		myStarCounter->AddStar();
	}
	else
		myStarCounter->FloatStarAway( from );
	ShowStarCounter();
}

vorn::CSmartPtr< vorn::CSprite > LoadSpriteFromFile( const std::string& file )
{
	return vorn::CSmartPtr< vorn::CSprite >( vorn::CSpriteFactory::GetSingleton()->LoadSprite( file ) );
}

std::string GetLevelThumbnailFile( const std::string& levelFile )
{
	if( vorn::CFileSystemUtils::GetExtension( levelFile ) == "png" )
		return levelFile;
	return GetLevelBigThumbnailFile( levelFile );
}

std::string GetLevelDisplayName( const std::string& levelFile )
{
	return CQuilloLevelList::GetSingleton()->GetLevelName( levelFile );
}

} // end of namespace quillo
