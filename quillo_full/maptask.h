#ifndef QUILLO_MAPTASK_H
#define QUILLO_MAPTASK_H

#include <bitset>
#include <string>

#include "vorn/console.h"
#include "vorn/tasks/task.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

class CQuilloLevelMap;

// The camera buttons of the map task, by index; a name that is none of
// them counts as "camera_up".
enum ECameraButton
{
	CAMERA_UP = 0,
	CAMERA_DOWN,
	CAMERA_LEFT,
	CAMERA_RIGHT,
	CAMERA_ZOOM_IN,
	CAMERA_ZOOM_OUT,
	CAMERA_ROTATE_CLOCK,
	CAMERA_ROTATE_COUNTER,
	CAMERA_SPEED_THINGS,
	CAMERA_SLOW_THINGS,
	CAMERA_COUNT
};

// "camera_up" ... "camera_slow_things", "camera_count".
int CameraButtonFromName( const std::string& name );

// Which camera buttons are held, and the camera's steps while they are: at
// most one step per 16 ms of the application clock, moving, zooming and
// turning at the normal speed, five times it, or a quarter of it.
class CCameraButtons
{
public:
	CCameraButtons();

	void SetPressed( int button, bool pressed );
	bool IsPressed( int button ) const;
	// Moves the camera when a step is due.
	void Step();

private:
	std::bitset< CAMERA_COUNT > myPressed;
	vorn::CTimer myStepTimer;
};

// "CameraButtonDown" and "CameraButtonUp": press or release the button
// named by the first argument; a usage text starting "Error" when there is
// no argument list or its first argument is no text.
class CCameraButtonCommand : public vorn::CConsoleCommand
{
public:
	CCameraButtonCommand( CCameraButtons* buttons, bool down );
	std::string Execute() override;
	std::string Execute( const vorn::CConsoleArgs* args ) override;

private:
	CCameraButtons* myButtons;
	bool myDown;
};

// The map task's console: the two camera commands on a private console,
// and the developer lines that reach the map itself.
class CMapTaskCommands
{
public:
	CMapTaskCommands( CQuilloLevelMap* map, CCameraButtons* buttons );
	~CMapTaskCommands();

	// "RemovePathAtMousePos()" and "DumpCameraData()" exactly; anything else
	// goes to the private console and its answer is dropped.
	void HandleLine( const std::string& line );
	vorn::CConsole& GetConsole() { return myConsole; }

private:
	CMapTaskCommands( const CMapTaskCommands& ) = delete;
	CMapTaskCommands& operator=( const CMapTaskCommands& ) = delete;

	CQuilloLevelMap* myMap;
	vorn::CConsole myConsole;
	CCameraButtonCommand myButtonDown;
	CCameraButtonCommand myButtonUp;
};

// Logs the camera ("Camera dump: ") and where the screen's corners lie on
// the map ("Position dump: ").
void DumpCameraData();

// The task "map": the island map on its own, for map authors. It shows the
// map (without a way into the levels), lets key bindings steer the camera
// through the camera buttons and answers the developer lines.
class CMapTask : public vorn::CTask
{
public:
	CMapTask();
	~CMapTask() override;

	bool Init( const vorn::CConsoleArgs* args ) override;
	bool Init() override;
	void Update() override;
	void OnKill() override;
	void OnPause() override {}
	void OnResume() override {}
	bool HandleConsoleCommand( const std::string& line ) override;
	bool PauseOnFocusLoss() const override { return true; }

	CQuilloLevelMap* GetLevelMap() const { return myLevelMap; }
	CCameraButtons* GetCameraButtons() const { return myCameraButtons; }
	CMapTaskCommands* GetCommands() const { return myCommands; }

private:
	CMapTask( const CMapTask& ) = delete;
	CMapTask& operator=( const CMapTask& ) = delete;

	CQuilloLevelMap* myLevelMap;
	CCameraButtons* myCameraButtons;
	CMapTaskCommands* myCommands;
};

} // end of namespace quillo

#endif
