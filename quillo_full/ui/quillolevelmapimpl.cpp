/*
 * Builds the shown map and runs it until the player leaves. LoadMapData reads the map data,
 * settles the opening level and makes the level view (myWidget), the sea view (mySeaView) and the
 * ball. Update then passes control between the two views and, once a chosen level has faded out,
 * to the level callback. Mouse events come in separately: left draws and right erases through
 * CMapDrawingInput, and the result goes to the view that IsSeaActive picks. The colour scheme is
 * read in the constructor and put back in the destructor, so the XML cache has to outlive the
 * object.
 */
#include "quillo_full/ui/quillolevelmapimpl.h"

#include "quillo_full/camera.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/mousecursorstack.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/ui/cameramanager.h"
#include "quillo_full/ui/islandselector.h"
#include "quillo_full/ui/levelmaphelpers.h"
#include "quillo_full/ui/levelmapwidget.h"
#include "quillo_full/ui/quillolevelcallback.h"
#include "quillo_full/ui/starcounterdisplay.h"
#include "quillo_full/ui/xmlresourcemanager.h"
#include "quillo_full/utils/mapdatafile.h"
#include "quillo_full/utils/maphints.h"
#include "quillo_full/utils/quillolevellist.h"
#include "vorn/gfx/mouseable.h"
#include "vorn/log.h"
#include "vorn/mouse.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

const char* const MAP_COLORS_FILE = "data/map/map_colors.xml";
const char* const MAP_BACKGROUND = "data/gfx/ui/quillo_map_background.xml";
const char* const MAP_BALL = "data/gfx/ui/map_ball.xml";
const char* const MAP_BALL_SHADOW = "data/gfx/ui/map_ball_shadow.xml";

const int LIVE_STROKE_DEPTH = 58;
const int STROKE_DEPTH = 59;
const int BALL_DEPTH = 40;
const int BALL_SHADOW_DEPTH = 41;
const int BACKGROUND_DEPTH = 1000;

// The map leaves for the chosen level this long into the fade to black.
const int LEAVE_MS = 1400;
// Map editing drops a route only when the pointer is this close to it.
const float REMOVE_PATH_DISTANCE = 500.0f;

// The values a mouse event carries, one button each. The handlers compare with ==, so a combined
// value such as 5 would match no case.
enum
{
	BUTTON_LEFT = 1,
	BUTTON_MIDDLE = 2,
	BUTTON_RIGHT = 4,
	BUTTON_WHEEL_UP = 8,
	BUTTON_WHEEL_DOWN = 16
};

// The sea has no level file of its own: its two reserved names travel in the same string as a
// chosen level, so this test has to come before that string is used as a file name.
bool IsSeaRequest( const std::string& selected )
{
	return selected == OPEN_SEA_MAP || selected == OPEN_SEA_MAP_EXIT;
}

vorn::CSmartPtr< vorn::CSprite > LoadCameraSprite( const std::string& file, int depth )
{
	vorn::CSmartPtr< vorn::CSprite > sprite = LoadSpriteFromFile( file );
	if( sprite.Get() )
	{
		sprite->SetUseCamera( true );
		sprite->SetZ( depth );
	}
	return sprite;
}

} // end of anonymous namespace

//-----------------------------------------------------------------------------

CMapDrawingInput::CMapDrawingInput() :
	myDrawer( false ),
	myEraser( new CStrokePainter ),
	myStrokeActive( false ),
	myEraseActive( false ),
	myEnabled( true )
{
}

// A stroke is kept twice: as points in map coordinates, and as ink drawn in display coordinates,
// which EndStroke hands out as a sprite. A begin during a running stroke is ignored, so the
// running one keeps its points.
void CMapDrawingInput::BeginStroke( const CIntPoint& display, const CFloatPoint& map )
{
	if( !myEnabled || myStrokeActive )
		return;
	myStrokeActive = true;
	AddPoint( map );
	myDrawer.BeginStroke( display.x, display.y );
}

void CMapDrawingInput::ContinueStroke( const CIntPoint& display, const CFloatPoint& map )
{
	if( !myEnabled || !myStrokeActive )
		return;
	myDrawer.DrawTo( display.x, display.y );
	AddPoint( map );
}

vorn::CSmartPtr< vorn::CSprite > CMapDrawingInput::EndStroke()
{
	if( !myEnabled || !myStrokeActive )
		return vorn::CSmartPtr< vorn::CSprite >();
	myStrokeActive = false;
	Clear();
	return myDrawer.TakeStrokeSprite();
}

// Has to come before BeginErase: it replaces the eraser, and with it the points gathered so far.
void CMapDrawingInput::SetEraseTarget( const std::vector< vorn::CSmartPtr< vorn::CSprite > >& sprites, CQuilloDrawingData* drawing, float scale )
{
	if( !myEnabled )
		return;
	// A fresh eraser: one that found nothing to erase last time keeps its
	// points.
	myEraser.reset( new CStrokePainter );
	myEraser->GetTargets() = sprites;
	myEraser->SetTargetDrawing( drawing );
	myEraser->SetScale( scale );
}

void CMapDrawingInput::BeginErase( const CFloatPoint& map )
{
	if( !myEnabled )
		return;
	myEraseActive = true;
	myEraser->AddPoint( map );
}

void CMapDrawingInput::ContinueErase( const CFloatPoint& map )
{
	if( myEnabled && myEraseActive )
		myEraser->AddPoint( map );
}

void CMapDrawingInput::EndErase()
{
	if( !myEnabled )
		return;
	myEraseActive = false;
	myEraser->Finish();
	myEraser->ClearTargets();
}

//-----------------------------------------------------------------------------

CQuilloLevelMap::CQuilloLevelMapImpl::CQuilloLevelMapImpl( IQuilloLevelCallback* callback,
	CXmlResourceManager* xmlCache, CQuilloDrawingResourceManager* drawingCache ) :
	myStarCounter( nullptr ),
	mySeaView( nullptr ),
	myLevelCallback( callback ),
	myDrawing( false ),
	myErasing( false ),
	myXmlCache( xmlCache ),
	myDrawingCache( drawingCache )
{
	// From here on mouse events reach this object, so the destructor must take it off the list
	// again. The same pairing holds for the cursor pushed below.
	vorn::CMouse::GetSingleton()->AddGlobalMouseable( this );
	myDrawingInput.GetDrawer().SetDepth( LIVE_STROKE_DEPTH );
	myDrawingInput.GetDrawer().SetTakenSpriteDepth( STROKE_DEPTH );

	if( myXmlCache )
	{
		const CXmlResourceEntry* colors = myXmlCache->GetResource( MAP_COLORS_FILE, true );
		myColorsRead = colors && colors->tree;
		if( myColorsRead )
		{
			// A value out of its range marks the player's copy damaged, so
			// that it is kept beside when the scheme is written back.
			vorn::CXmlSerializer reader( colors->tree, vorn::CXmlSerializer::MODE_READ );
			reader.SetFileName( colors->readFrom );
			myColors.Serialize( reader );
			vorn::EndPlayerFileRead( reader, &colors->read );
		}
	}
	if( GetMouseCursorStack() )
		GetMouseCursorStack()->PushCursor( CMouseCursor::CURSOR_DRAW );
	SetDrawColor( myColors.GetCurrentColor() );
}

CQuilloLevelMap::CQuilloLevelMapImpl::~CQuilloLevelMapImpl()
{
	if( GetMouseCursorStack() )
		GetMouseCursorStack()->PopCursor( CMouseCursor::CURSOR_DRAW );
	vorn::CMouse::GetSingleton()->RemoveGlobalMouseable( this );

	// A scheme that was never read would go back as an empty one, for good.
	if( myXmlCache && myColorsRead )
	{
		CXmlResourceEntry* colors = myXmlCache->GetResource( MAP_COLORS_FILE, true );
		if( colors )
		{
			// This changes the cached entry only. The file is written when the owner calls
			// SaveModified, after it has deleted this object.
			colors->SetTree( vorn::ObjectToXmlNode( myColors, "ColorScheme" ) );
			colors->modified = true;
		}
	}

	if( DebugOptions().mapEditing && !myMapDataFile.empty() )
	{
		// The edited map goes beside the data file, for the developer to
		// look at and copy over; only a source checkout has it.
		if( vorn::CFileSystemUtils::FileExists( "CMakeLists.txt" ) )
		{
			CLevelMapData data;
			// The view's lists come first, since routes are edited there; the loaded lists serve
			// when no view was built. For data/map/map_data.xml the result goes to
			// data/map/map_data.xml_out.
			data.myLevels = myWidget ? myWidget->GetLevels() : myLevels;
			data.myConnections = myWidget ? myWidget->GetConnections() : myConnections;
			// Levels placed without an island take one from their
			// neighbours.
			PropagateIslandIds( data.myLevels, data.myConnections );
			const std::string file = myMapDataFile + "_out";
			if( vorn::SaveObjectToXmlFile( data, file, "MapData" ) )
				vorn::CLog::GetSingleton()->Debug() << "CQuilloLevelMapImpl - the edited map is in " << file << std::endl;
			else
				vorn::CLog::GetSingleton()->Error() << "CQuilloLevelMapImpl - the edited map could not be written to " << file << std::endl;
		}
		else
		{
			vorn::CLog::GetSingleton()->Warning() << "CQuilloLevelMapImpl - the edited map is written in a source checkout only" << std::endl;
		}
	}

	myMapHints = nullptr;
	myBall = nullptr;
	myBackground = nullptr;
	// A map built later may have put its own counter in the slot, so only this map's pointer is
	// cleared, and that before the counter is deleted.
	if( GetMapImplStarCounter() == myStarCounter )
		SetMapImplStarCounter( nullptr );
	delete myStarCounter;
	myStarCounter = nullptr;
	delete mySeaView;
	mySeaView = nullptr;
	// Unless the desktop took it down first, at the program's end.
	myWidget.Reset();
}

void CQuilloLevelMap::CQuilloLevelMapImpl::SetDrawColor( const Color& color )
{
	// One channel order from the colour file to the ink and the cursor.
	myDrawingInput.GetDrawer().SetColor( color );
	if( CMouseCursor* cursor = dynamic_cast< CMouseCursor* >( GetMouseCursorStack() ) )
		cursor->SetCursorColor( color );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::SetInputEnabled( bool enabled )
{
	myDrawingInput.SetEnabled( enabled );
	if( !enabled && myWidget )
		myWidget->LetGoOfHover();
}

void CQuilloLevelMap::CQuilloLevelMapImpl::SelectNextColor()
{
	SetDrawColor( myColors.NextColor() );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::SelectPrevColor()
{
	SetDrawColor( myColors.PrevColor() );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::LoadMapData( const std::string& fileName, int mode )
{
	if( myCurrentLevel.empty() )
		myCurrentLevel = CQuilloLevelMap::DEFAULT_LEVEL;
	myMapDataFile = fileName;

	// The map's own counter stays in the corner for as long as it shows.
	StarCounterDisplay* counter = new StarCounterDisplay;
	if( GetMapImplStarCounter() == myStarCounter )
		SetMapImplStarCounter( nullptr );
	delete myStarCounter;
	myStarCounter = counter;
	SetMapImplStarCounter( myStarCounter );
	myStarCounter->ShowPinned();

	CLevelMapData data;
	const bool editing = DebugOptions().mapEditing;
	const CQuilloLevelList* list = CQuilloLevelList::GetSingleton();
	// Set before the file is read, so that it is there while the entries are filled. Completed
	// levels count as open, and map editing opens every entry.
	data.myOpenRule = [ list, editing ]( const CLevelEntry& entry )
	{
		return editing || list->IsLevelFileCompleted( entry.myLevelFilename );
	};
	vorn::LoadObjectFromXmlFile( data, fileName, "MapData" );
	myLevels = data.myLevels;
	myConnections = data.myConnections;
	StoreIslandIds();
	// The order matters: this may replace myCurrentLevel, and BuildMap looks that name up for the
	// island, the ball and the camera.
	ChooseOpeningLevel();
	BuildMap( myLevels, myConnections, mode );
}

// The names are compared as they are, so another spelling of the same path counts as not on the
// map.
bool CQuilloLevelMap::CQuilloLevelMapImpl::IsOnMap( const std::string& levelFile ) const
{
	for( const CLevelEntry& entry : myLevels )
	{
		if( entry.myLevelFilename == levelFile )
			return true;
	}
	return false;
}

void CQuilloLevelMap::CQuilloLevelMapImpl::ChooseOpeningLevel()
{
	// A level that is not on the map (the player's own, a dropped one, one
	// the map no longer has) would open a bare island with nothing to
	// click, and the last played level comes back at every start: the map
	// opens at the player's next level instead.
	if( myLevels.empty() || IsOnMap( myCurrentLevel ) )
		return;
	const CQuilloLevelList* list = CQuilloLevelList::GetSingleton();
	std::string next = CQuilloLevelMap::DEFAULT_LEVEL;
	// Takes the first level of the list, from index 1 on, that is not completed and is on the map.
	// With 1 and 2 completed, 3 missing from the map and 4 on it but not completed, the result is
	// 4. If none fits, DEFAULT_LEVEL stays, and BuildMap copes when even that one is missing.
	for( int i = 1; i < list->GetLevelCount(); ++i )
	{
		const std::string file = list->GetLevelFile( i );
		if( !list->IsLevelCompleted( i ) && !file.empty() && IsOnMap( file ) )
		{
			next = file;
			break;
		}
	}
	vorn::CLog::GetSingleton()->Debug() << "CQuilloLevelMapImpl - " << vorn::ExcerptForLog( myCurrentLevel, 200 )
		<< " is not on the map, it opens at " << next << std::endl;
	myCurrentLevel = next;
}

void CQuilloLevelMap::CQuilloLevelMapImpl::StoreIslandIds()
{
	CQuilloLevelList* list = CQuilloLevelList::GetSingleton();
	for( const CLevelEntry& entry : myLevels )
		list->SetLevelIsland( entry.myLevelFilename, entry.myIslandId );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::BuildMap( const std::vector< CLevelEntry >& levels,
	const std::vector< CLevelConnection >& connections, int mode )
{
	// Stays -1 when the level is not among the entries. The map is then built for island 0 with no
	// current level and no ball, and no camera manager is set up here, which is why later code
	// tests both before use.
	int currentIndex = -1;
	for( int i = 0; i < static_cast< int >( levels.size() ); ++i )
	{
		if( levels[ i ].myLevelFilename == myCurrentLevel )
		{
			currentIndex = i;
			break;
		}
	}
	const int island = currentIndex >= 0 ? levels[ currentIndex ].myIslandId : 0;
	const bool editing = DebugOptions().mapEditing;

	myBackground = LoadCameraSprite( MAP_BACKGROUND, BACKGROUND_DEPTH );
	if( myBackground.Get() )
		myBackground->MoveTo( 0, 0 );

	myWidget.Reset( new CLevelMapWidget( vorn::ui::CDesktopWidget::GetSingleton(), vorn::CRect< int >( -10000, -10000, 20000, 20000 ), "loadgame Window" ) );
	myWidget->SetCaches( myXmlCache, myDrawingCache );
	myWidget->SetLevelCallback( myLevelCallback );
	myWidget->SetIsland( editing ? -1 : island );
	myWidget->SetLevels( levels, connections );
	myWidget->SetCurrentLevel( currentIndex >= 0 ? myCurrentLevel : std::string() );
	myWidget->DrawConnections();

	delete mySeaView;
	mySeaView = new CIslandSelector;
	mySeaView->SetPointerThreshold( myWidget->GetPointerThreshold() );
	mySeaView->SetCaches( myXmlCache, myDrawingCache );
	mySeaView->LoadIslandData( CIslandSelector::ISLAND_DATA_FILE, mode != 0 );
	const bool unlocked = mySeaView->HasNewlyUnlockedIsland();

	if( currentIndex >= 0 )
	{
		vorn::CSmartPtr< vorn::CSprite > ball = LoadCameraSprite( MAP_BALL, BALL_DEPTH );
		if( ball.Get() )
			ball->SetCenterPoint( 28, 42 );
		vorn::CSmartPtr< vorn::CSprite > shadow = LoadCameraSprite( MAP_BALL_SHADOW, BALL_SHADOW_DEPTH );
		myBall = new CBallRoller( ball, shadow );
		myBall->SetMapData( levels, connections, currentIndex );
		mySeaView->ShowRoutes( island, false );
		// A newly opened island takes precedence: the view turns to the sea further down, so a
		// star animation on this level would not be seen.
		if( !unlocked && mode != 0 )
		{
			const CMapPoint& at = levels[ currentIndex ].myGfxPosition;
			myWidget->DoStarAnimation( vorn::math::CVector2< float >( static_cast< float >( at.x ), static_cast< float >( at.y ) ) );
		}
		myWidget->SetBall( myBall );
		myWidget->SetupCameraManager();
	}
	if( editing && myWidget->GetCameraManager().Get() )
		myWidget->GetCameraManager()->SetIslandCamera( 0, 1500 );
	mySeaView->SetCameraManager( myWidget->GetCameraManager() );

	if( unlocked && mode != 0 )
	{
		ShowUnlockedIslands( island );
		StoreShownStarCount();
		myWidget->SetRouteDelay( CLevelMapWidget::ROUTE_DELAY_AFTER_UNLOCK_MS );
	}

	if( myMapHints.Get() )
		myMapHints->Start( myCurrentLevel, GetCollectedStarCount() );
	RecountStars();
}

void CQuilloLevelMap::CQuilloLevelMapImpl::RecountStars()
{
	// A bonus star just earned (it opens its pop-up) makes both counters
	// pulse.
	const bool pulse = CQuilloLevelList::GetSingleton()->GetStarManager().UpdateBonusStars();
	if( StarCounterDisplay* counter = GetMapStarCounter() )
		counter->Recount( pulse );
	if( myStarCounter )
		myStarCounter->Recount( pulse );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::ShowUnlockedIslands( int island )
{
	if( !myWidget )
		return;
	if( !myWidget->IsLeaving() )
		myWidget->StartLeaving( false );
	if( !myWidget->GetCameraManager().Get() )
		return;
	vorn::CLog::GetSingleton()->Debug() << "CQuilloLevelMapImpl - an island opened: the sea shows its lock" << std::endl;
	// The same turn to the sea as in TurnToSea, but with 1 in place of 1500 as the time, since the
	// map has only just been built and its levels have not been on show yet.
	myWidget->GetCameraManager()->SetIslandCamera( 0, 1 );
	// Without a mouse controller the last test in Update fails, so the leave started above does
	// not end in a call to the level callback.
	myWidget->DeleteMouseController();
	myWidget->HideLevels( 1 );
	if( mySeaView )
	{
		mySeaView->Show( 1 );
		mySeaView->SetPendingIsland( island );
	}
}

// Expects myWidget to exist; Update has tested it. Leaving is started even though no level is
// chosen: IsLeaving then keeps Update from calling this again in each frame while the ball stands
// arrived.
void CQuilloLevelMap::CQuilloLevelMapImpl::TurnToSea( bool exit )
{
	if( !myWidget->IsLeaving() )
		myWidget->StartLeaving( false );
	if( myWidget->GetCameraManager().Get() )
	{
		myWidget->GetCameraManager()->SetIslandCamera( 0, 1500 );
		myWidget->DeleteMouseController();
		myWidget->HideLevels( 1500 );
		if( mySeaView )
		{
			mySeaView->Show( 1500 );
			mySeaView->ShowRoutes( myWidget->GetIsland(), exit );
			// The boat starts where the ball stands, or at 0, 0 when there is no ball.
			mySeaView->SetBoatPosition( myBall.Get() ? myBall->GetPosition() : vorn::math::CVector2< float >( 0, 0 ) );
		}
		if( myBall.Get() )
			myBall->Hide();
	}
	if( myMapHints.Get() )
		myMapHints->OnEvent( 2 ); // event_click_on_boat
}

void CQuilloLevelMap::CQuilloLevelMapImpl::Update()
{
	if( myMapHints.Get() )
		myMapHints->Update();
	if( myStarCounter )
		myStarCounter->Update();
	if( mySeaView )
	{
		mySeaView->Update();
		// An island number other than -1 is a request from the sea view. It is read once and set
		// back to -1, or the island would be opened again in each frame.
		if( mySeaView->GetOpenIsland() != -1 && myWidget )
		{
			bool fromBoat = true;
			if( mySeaView->IsLockAnimationPending() )
			{
				mySeaView->SetMouseEnabled( true );
				mySeaView->SetLockAnimationPending( false );
				fromBoat = false;
			}
			const int island = mySeaView->GetOpenIsland();
			mySeaView->SetOpenIsland( -1 );
			myWidget->OpenIsland( island, fromBoat );
			myWidget->ShowLevels();
			mySeaView->Hide();
			if( myMapHints.Get() )
				myMapHints->OnEvent( 1 ); // event_select_island
		}
	}
	if( !myWidget )
		return;
	// A window over the map (a menu, a pop-up, the level's solutions) takes
	// the pointer: the box it had lets go, with its card and name.
	if( myWidget->IsCovered() )
		myWidget->LetGoOfHover();
	// A map pop-up stops the level view, but not the ball or a leave already running below.
	if( !GetMapPopUpHandler() )
		myWidget->Update();

	if( myBall.Get() )
	{
		myBall->Update();
		// The choice is acted on when the ball has rolled to it, not at the click. IsLeaving keeps
		// this from repeating, and in map editing an arrived ball does not leave the map.
		if( myBall->IsArrived() && !myWidget->IsLeaving() && !DebugOptions().mapEditing )
		{
			if( IsSeaRequest( myWidget->GetSelected() ) )
				TurnToSea( myWidget->GetSelected() == OPEN_SEA_MAP_EXIT );
			else
			{
				myWidget->StartLeaving( true );
			}
		}
	}

	// The limit is exclusive: at 1400 the map still waits, at 1401 it leaves. The mouse controller
	// also serves as the sign that the level view is in charge; ShowUnlockedIslands and TurnToSea
	// delete it to keep this block from running.
	if( myWidget->IsLeaving() && myWidget->GetLeaveElapsed() > LEAVE_MS && myLevelCallback && !myWidget->HasNoMouseController() )
	{
		// A sea request must not reach the callback as a file name. Deleting the controller makes
		// the test above fail from the next frame on.
		if( IsSeaRequest( myWidget->GetSelected() ) )
		{
			myWidget->DeleteMouseController();
			return;
		}
		IQuilloLevelCallback* callback = myLevelCallback;
		myLevelCallback = nullptr;
		// The owner closes this map inside the call: nothing of it is
		// touched afterwards, and the names go as copies.
		const std::string selected = myWidget->GetSelected();
		const std::string playbackText = myWidget->GetPlaybackText();
		if( myWidget->IsPlayback() )
			callback->PlayPlayback( selected, playbackText );
		else
			callback->LoadLevel( selected );
	}
}

void CQuilloLevelMap::CQuilloLevelMapImpl::RemovePathAtMousePos()
{
	if( !myWidget || myWidget->HasNoMouseController() )
		return;
	std::vector< CLevelConnection > connections = myWidget->GetConnections();
	const std::vector< CLevelEntry >& levels = myWidget->GetLevels();
	int nearest = -1;
	// Starting at REMOVE_PATH_DISTANCE makes the limit and the search one test: with routes at
	// 620, 140 and 90 the last one wins, and with only the 620 nothing is removed. Of two equal
	// distances the first stays.
	float nearestDistance = REMOVE_PATH_DISTANCE;
	for( int i = 0; i < static_cast< int >( connections.size() ); ++i )
	{
		const int a = connections[ i ].myFirst;
		const int b = connections[ i ].mySecond;
		if( a < 0 || b < 0 || a >= static_cast< int >( levels.size() ) || b >= static_cast< int >( levels.size() ) )
			continue;
		const CFloatPoint pa( static_cast< float >( levels[ a ].myGfxPosition.x ), static_cast< float >( levels[ a ].myGfxPosition.y ) );
		const CFloatPoint pb( static_cast< float >( levels[ b ].myGfxPosition.x ), static_cast< float >( levels[ b ].myGfxPosition.y ) );
		const float distance = DistanceToSegment( pa, pb, myMouseMapPosition );
		if( distance < nearestDistance )
		{
			nearestDistance = distance;
			nearest = i;
		}
	}
	if( nearest < 0 )
		return;
	// The last route fills the gap, so the order changes: A, B, C, D without B becomes A, D, C.
	// Indices into the list do not hold across this.
	connections[ static_cast< size_t >( nearest ) ] = connections.back();
	connections.pop_back();
	myConnections = connections;
	myWidget->SetConnections( myConnections );
}

CFloatPoint CQuilloLevelMap::CQuilloLevelMapImpl::GetLevelPosition( int id ) const
{
	const std::vector< CLevelEntry >& levels = myWidget ? myWidget->GetLevels() : myLevels;
	if( id < 0 || id >= static_cast< int >( levels.size() ) )
		return CFloatPoint( 0, 0 );
	return CFloatPoint( static_cast< float >( levels[ id ].myGfxPosition.x ), static_cast< float >( levels[ id ].myGfxPosition.y ) );
}

//-----------------------------------------------------------------------------
// The pen

void CQuilloLevelMap::CQuilloLevelMapImpl::OnMouseMove( int x, int y )
{
	// Button events bring no position; they work with the two stored here, in display and in map
	// coordinates.
	myMousePosition = CIntPoint( x, y );
	myMouseMapPosition = CCamera::GetSingleton()->DisplayToScreen( myMousePosition );
	if( myDrawing )
		myDrawingInput.ContinueStroke( myMousePosition, myMouseMapPosition );
	if( myErasing && myDrawingInput.IsEnabled() && myDrawingInput.IsEraseActive() )
		myDrawingInput.ContinueErase( myMouseMapPosition );
}

// More than a query: it first passes the pointer position to the level boxes and the island
// buttons, and only then asks what lies under it. Drawing is allowed off the boxes in the level
// view, and off the island buttons in the sea view if the option mapCanWeDrawOnZoomOut is on.
bool CQuilloLevelMap::CQuilloLevelMapImpl::CanDrawHere()
{
	// Nothing under a window takes its clicks.
	if( GetMapPopUpHandler() || ( myWidget && myWidget->IsCovered() ) )
		return false;
	bool allowed = false;
	if( myWidget && !myWidget->AreLevelsHidden() )
	{
		myWidget->OnBoxPointerMove( myMouseMapPosition );
		allowed = myWidget->FindBoxAt( myMouseMapPosition ) == nullptr;
	}
	if( mySeaView && !mySeaView->IsHidden() )
	{
		mySeaView->GetIslandButtons().OnMouseMove( myMouseMapPosition );
		if( !mySeaView->GetIslandButtons().FindWidgetAt( myMouseMapPosition ) )
			allowed = allowed || GameplayOptions().mapCanWeDrawOnZoomOut;
	}
	return allowed;
}

bool CQuilloLevelMap::CQuilloLevelMapImpl::IsSeaActive() const
{
	// BuildMap makes the sea view along with the level view, so its existence alone says little;
	// which one is in use is read from the levels being hidden.
	return mySeaView && ( !myWidget || myWidget->AreLevelsHidden() );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::SetViewInputActive( bool active )
{
	const bool follow = active && !DebugOptions().mapEditing;
	if( IsSeaActive() )
	{
		mySeaView->SetMouseEnabled( active );
		if( myWidget && myWidget->GetCameraManager().Get() )
			myWidget->GetCameraManager()->SetActive( follow );
		return;
	}
	if( !myWidget )
		return;
	myWidget->SetBoxInputEnabled( active );
	if( myWidget->GetCameraManager().Get() )
		myWidget->GetCameraManager()->SetActive( follow );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::OnMouseButtonDown( int button )
{
	if( button == BUTTON_LEFT || button == BUTTON_RIGHT )
	{
		// The first button held wins: the other one is ignored until it is released, so a stroke
		// and an erase do not overlap.
		if( myDrawing || myErasing )
			return;
		// A press on a box is the box's: its mouse controller clicks it.
		if( !CanDrawHere() )
			return;
		if( !myDrawingInput.IsEnabled() )
			return;
		// The view's own input and the camera stand still until OnMouseButtonUp turns them on
		// again. A moving camera would shift the map under a stroke drawn in display coordinates.
		SetViewInputActive( false );
		if( button == BUTTON_LEFT )
		{
			myDrawing = true;
			myDrawingInput.BeginStroke( myMousePosition, myMouseMapPosition );
		}
		else
		{
			myErasing = true;
			// CanDrawHere has returned true, so at least one view exists, and without a level view
			// the sea counts as active. The other branch can therefore use myWidget untested.
			if( IsSeaActive() )
				myDrawingInput.SetEraseTarget( mySeaView->GetSeaSprites(), mySeaView->GetSeaDrawing(), CIslandSelector::SEA_DRAWING_SCALE );
			else
				myDrawingInput.SetEraseTarget( myWidget->GetDrawings(), myWidget->GetIslandDrawing(), 1.0f );
			myDrawingInput.BeginErase( myMouseMapPosition );
		}
		return;
	}
	if( button == BUTTON_MIDDLE || button == BUTTON_WHEEL_UP )
		SelectNextColor();
	else if( button == BUTTON_WHEEL_DOWN )
		SelectPrevColor();
}

void CQuilloLevelMap::CQuilloLevelMapImpl::OnMouseButtonUp( int button )
{
	if( button == BUTTON_LEFT && myDrawing )
	{
		myDrawing = false;
		// Made before EndStroke, because that clears the input and the points would be gone.
		CQuilloDrawingData* drawing = new CQuilloDrawingData( myDrawingInput.GetPathPoints(), myDrawingInput.GetDrawer().GetColor(), Vec2i( 0, 0 ) );
		vorn::CSmartPtr< vorn::CSprite > sprite = myDrawingInput.EndStroke();
		if( sprite.Get() && ( myWidget || mySeaView ) )
		{
			CCamera* camera = CCamera::GetSingleton();
			const vorn::CRect< int > rect = sprite->GetRect();
			const CFloatPoint corner = camera->DisplayToScreen( CIntPoint( rect.x, rect.y ) );
			// The stroke was drawn in display size and has to lie on the map in map size, hence
			// the division; a scale of 0 or less counts as 1. At scale 0.5 a width of 100 becomes
			// 200; at scale 2 a width of 75 becomes 38, as the added 0.5 rounds 37.5 up.
			const float scale = camera->GetScale() > 0 ? camera->GetScale() : 1.0f;
			sprite->SetUseCamera( true );
			sprite->Resize( static_cast< int >( rect.w / scale + 0.5f ), static_cast< int >( rect.h / scale + 0.5f ) );
			sprite->MoveTo( static_cast< int >( corner.x ), static_cast< int >( corner.y ) );
			if( IsSeaActive() )
				mySeaView->AddUserDrawing( sprite, drawing );
			else
				myWidget->AddUserDrawing( sprite, drawing );
		}
		else
		{
			delete drawing;
		}
		SetViewInputActive( true );
		return;
	}
	if( button == BUTTON_RIGHT && myErasing )
	{
		myErasing = false;
		myDrawingInput.EndErase();
		// An erase leaves no new stroke to add. The view is still called, with an empty sprite and
		// a null drawing, as the drawing it shows may have changed.
		if( IsSeaActive() )
			mySeaView->AddUserDrawing( vorn::CSmartPtr< vorn::CSprite >(), nullptr );
		else if( myWidget )
			myWidget->AddUserDrawing( vorn::CSmartPtr< vorn::CSprite >(), nullptr );
		SetViewInputActive( true );
	}
}

} // end of namespace quillo
