#ifndef QUILLO_UI_CAMERAMANAGER_H
#define QUILLO_UI_CAMERAMANAGER_H

#include <string>
#include <vector>

#include "quillo_full/ui/ballroller.h"
#include "quillo_full/ui/islanddata.h"
#include "quillo_full/ui/levelmapdata.h"
#include "quillo_full/ui/mousemovecamera.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

class CXmlResourceManager;

// The island map's camera: it picks the camera settings of an island for
// the player's star count, glides to an island's view when the map
// switches islands (island 0 is the sea) and follows the map ball from
// level to level in 1500 ms glides. The island view makes it and shares it
// with the sea view; the map switches it off (active false) while the
// player draws on the map, and then it neither follows the ball nor
// scrolls with the pointer.
class CCameraManager
{
public:
	// The island camera list file and its root.
	static const char* const ISLAND_CAMERAS_FILE;

	// Levels is the island view's list, which outlives the manager.
	explicit CCameraManager( const std::vector< CLevelEntry >* levels );
	~CCameraManager();

	// Reads the island camera records through the map's XML cache.
	void LoadIslandCameras( CXmlResourceManager* cache );
	void SetIslandCameras( const std::vector< CIslandCameraData >& cameras ) { myIslandCameras = cameras; }
	void SetBall( const vorn::CSmartPtr< CBallRoller >& ball ) { myBall = ball; }

	// The camera file of the first record of the island whose star range
	// holds the count (low inclusive, high exclusive); "" when none does.
	std::string GetCameraFile( int island, int stars ) const;

	// Loads the island's camera at the ball's level (island -1: the island
	// of the ball's level) and puts the camera there at once.
	void Init( int island );
	// Glides over ms to the island's view, unless it is the island shown.
	void SetIslandCamera( int island, int ms );
	// Glides over 1500 ms to the level (switching island first when the
	// level lies on another one), unless it is the level focused last.
	void FocusLevel( int level );
	// Every frame: edge scrolling, then following the ball.
	void Update();

	void SetActive( bool active ) { myActive = active; }
	bool IsActive() const { return myActive; }
	int GetFocusedLevel() const { return myFocusedLevel; }
	int GetCameraIsland() const { return myCameraIsland; }
	CMouseMoveCamera& GetCamera() { return myCamera; }

private:
	CCameraManager( const CCameraManager& ) = delete;
	CCameraManager& operator=( const CCameraManager& ) = delete;

	bool IsLevel( int level ) const;
	// Reads the island's camera file for the player's star count; a
	// missing record or file keeps the camera's settings.
	void LoadCameraFile( int island );
	CCameraTarget GetLevelTarget( int level ) const;

	const std::vector< CLevelEntry >* myLevels;
	vorn::CSmartPtr< CBallRoller > myBall;
	CMouseMoveCamera myCamera;
	int myFocusedLevel;
	int myCameraIsland;
	std::vector< CIslandCameraData > myIslandCameras;
	bool myActive;
};

} // end of namespace quillo

#endif
