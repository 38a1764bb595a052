/*
 * Points the island map's camera at the ball's level and loads the settings that fit the player's
 * star count. Update passes the ball's current level to FocusLevel, which changes island through
 * SetIslandCamera when needed and then glides to the level. myFocusedLevel and myCameraIsland
 * remember the last choice, so the calls made each frame start a glide only on a change. The
 * camera records and the ball have to be set before Init, which reads both.
 */
#include "quillo_full/ui/cameramanager.h"

#include "quillo_full/camera.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/ui/xmlresourcemanager.h"
#include "quillo_full/utils/quillolevellist.h"
#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

const int FOLLOW_MS = 1500;

// Reads the island camera list below its root.
struct CIslandCameraList
{
	void Serialize( vorn::CXmlSerializer& xml ) { SerializeIslandCameras( xml, cameras ); }
	std::vector< CIslandCameraData > cameras;
};

} // end of anonymous namespace

const char* const CCameraManager::ISLAND_CAMERAS_FILE = "data/map/islands_and_cameras.xml";

CCameraManager::CCameraManager( const std::vector< CLevelEntry >* levels ) :
	myLevels( levels ),
	myFocusedLevel( -1 ),
	myCameraIsland( -1 ),
	myActive( !DebugOptions().mapEditing )
{
	myCamera.SetActive( false );
}

CCameraManager::~CCameraManager()
{
}

void CCameraManager::LoadIslandCameras( CXmlResourceManager* cache )
{
	if( !cache )
		return;
	const CXmlResourceEntry* entry = cache->GetResource( ISLAND_CAMERAS_FILE, true );
	// A missing file leaves the records read earlier in place.
	if( !entry || !entry->tree )
		return;
	CIslandCameraList list;
	vorn::XmlNodeToObject( entry->tree, list );
	myIslandCameras = list.cameras;
}

std::string CCameraManager::GetCameraFile( int island, int stars ) const
{
	for( const CIslandCameraData& camera : myIslandCameras )
	{
		// The half-open range lets neighbours share a bound: with records 0 to 10 and 10 to 20, a
		// count of 10 picks the second.
		if( camera.myIslandId == island && camera.myStarsLow <= stars && stars < camera.myStarsHigh )
			return camera.myCameraFilename;
	}
	return std::string();
}

bool CCameraManager::IsLevel( int level ) const
{
	return myLevels && level >= 0 && level < static_cast< int >( myLevels->size() );
}

void CCameraManager::LoadCameraFile( int island )
{
	const std::string file = vorn::CheckDataFileName( GetCameraFile( island, GetCollectedStarCount() ), "", "CCameraManager" );
	if( !file.empty() )
		vorn::LoadObjectFromXmlFile( myCamera, file, "MouseMoveCamera" );
	myCamera.SetActive( true );
}

// Indexes the level list unchecked, so callers test IsLevel first. Everything but the offset comes
// from the settings loaded last.
CCameraTarget CCameraManager::GetLevelTarget( int level ) const
{
	CCameraTarget target = myCamera.GetCameraTarget();
	const CMapPoint& position = ( *myLevels )[ level ].myGfxPosition;
	target.offset = myCamera.GetOffsetFor( CMouseMoveCamera::CVector( static_cast< float >( position.x ), static_cast< float >( position.y ) ) );
	return target;
}

void CCameraManager::Init( int island )
{
	if( !myActive )
		return;
	const int ballLevel = myBall.Get() ? myBall->GetCurrentLevel() : -1;
	const bool ballOnLevel = IsLevel( ballLevel );
	if( ballOnLevel )
	{
		// Recording the level here makes the next Update see no change, so no glide starts towards
		// a place the camera already has.
		myFocusedLevel = ballLevel;
		if( island == -1 )
			island = ( *myLevels )[ ballLevel ].myIslandId;
	}
	if( island == -1 )
		return;
	myCameraIsland = island;
	LoadCameraFile( island );
	if( ballOnLevel )
	{
		const CCameraTarget target = GetLevelTarget( ballLevel );
		CCamera::GetSingleton()->SetScale( target.zoom );
		CCamera::GetSingleton()->SetAngle( 0 );
		myCamera.SetOffset( target.offset );
	}
}

void CCameraManager::SetIslandCamera( int island, int ms )
{
	if( island == myCameraIsland )
		return;
	myCameraIsland = island;
	LoadCameraFile( island );
	myCamera.AnimateTo( myCamera.GetCameraTarget(), ms, true );
}

void CCameraManager::FocusLevel( int level )
{
	if( !myActive || level == myFocusedLevel )
		return;
	// Recorded before the range check, so an id outside the list also counts as a change, and
	// coming back from it glides again.
	myFocusedLevel = level;
	if( !IsLevel( level ) )
		return;
	const int island = ( *myLevels )[ level ].myIslandId;
	// The island's settings must be loaded before GetLevelTarget below reads them from myCamera.
	if( island != myCameraIsland )
		SetIslandCamera( island, FOLLOW_MS );
	myCamera.AnimateTo( GetLevelTarget( level ), FOLLOW_MS, false );
}

void CCameraManager::Update()
{
	if( !myActive )
	{
		// The camera of the edited map follows nothing, but it glides to the
		// view it was sent to: the sea's, over every island.
		if( DebugOptions().mapEditing && myCamera.IsAnimating() )
			myCamera.Update();
		return;
	}
	myCamera.Update();
	if( myBall.Get() )
		FocusLevel( myBall->GetCurrentLevel() );
}

} // end of namespace quillo
