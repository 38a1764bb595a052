/*
 * Runs the island map as a task and steers its camera from console lines. A line handed to the
 * task goes to its command object, whose private console turns the two button commands into held
 * flags; each Update then lets those flags move the shared camera by at most one step. Map and
 * command object are made in Init and dropped in OnKill, while the flags live as long as the task.
 * The command object points at both the map and the flags, so it has to go before either.
 */
#include "quillo_full/maptask.h"

#include "quillo_full/camera.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "vorn/log.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/string/stringutils.h"

namespace quillo {

namespace {

vorn::CTaskRegistration< CMapTask > ourRegistration( "map" );

// Indexed by ECameraButton, so the order must follow the enum; the extra last name stands at index
// CAMERA_COUNT.
const char* const BUTTON_NAMES[ CAMERA_COUNT + 1 ] = {
	"camera_up", "camera_down", "camera_left", "camera_right", "camera_zoomin", "camera_zoomout",
	"camera_rotateclock", "camera_rotatecounter", "camera_speed_things", "camera_slow_things", "camera_count" };

const unsigned int STEP_MS = 16;
const float ANGLE_STEP = 0.025f;
const float ZOOM_STEP = 0.01f;

} // end of anonymous namespace

int CameraButtonFromName( const std::string& name )
{
	// The loop takes in CAMERA_COUNT itself: "camera_count" gives 10, which SetPressed ignores,
	// instead of falling through to CAMERA_UP.
	for( int i = 0; i <= CAMERA_COUNT; ++i )
	{
		if( name == BUTTON_NAMES[ i ] )
			return i;
	}
	return CAMERA_UP;
}

//-----------------------------------------------------------------------------

CCameraButtons::CCameraButtons() :
	myStepTimer( *vorn::CGlobalAppTimer::GetSingleton() )
{
}

void CCameraButtons::SetPressed( int button, bool pressed )
{
	if( button >= 0 && button < CAMERA_COUNT )
		myPressed[ static_cast< size_t >( button ) ] = pressed;
}

bool CCameraButtons::IsPressed( int button ) const
{
	return button >= 0 && button < CAMERA_COUNT && myPressed[ static_cast< size_t >( button ) ];
}

void CCameraButtons::Step()
{
	// A long frame is not caught up: after 50 ms there is still a single step, so the camera slows
	// down with the frame rate once frames exceed 16 ms.
	if( myStepTimer.GetDelta() < STEP_MS )
		return;
	myStepTimer.UpdateDelta();

	float speed = 1.0f;
	if( IsPressed( CAMERA_SPEED_THINGS ) )
		speed = 5.0f;
	// Tested after the other: slow wins when both are held.
	if( IsPressed( CAMERA_SLOW_THINGS ) )
		speed = 0.25f;
	// The speed factor scales turning and zooming as well as moving: with slow held, a step turns
	// by 0.25 * 0.025 = 0.00625 and zooms by 0.0025.
	const float angleStep = speed * ANGLE_STEP;
	const float zoomStep = speed * ZOOM_STEP;

	float dx = 0;
	float dy = 0;
	float dAngle = 0;
	float dZoom = 0;
	// The first button of a pair assigns and the second subtracts or adds, so opposite buttons
	// held together cancel out: up and down give speed - speed = 0.
	if( IsPressed( CAMERA_UP ) )
		dy = speed;
	if( IsPressed( CAMERA_DOWN ) )
		dy -= speed;
	if( IsPressed( CAMERA_LEFT ) )
		dx = speed;
	if( IsPressed( CAMERA_RIGHT ) )
		dx -= speed;
	if( IsPressed( CAMERA_ROTATE_CLOCK ) )
		dAngle = -angleStep;
	if( IsPressed( CAMERA_ROTATE_COUNTER ) )
		dAngle += angleStep;
	if( IsPressed( CAMERA_ZOOM_IN ) )
		dZoom = zoomStep;
	if( IsPressed( CAMERA_ZOOM_OUT ) )
		dZoom -= zoomStep;

	CCamera* camera = CCamera::GetSingleton();
	camera->SetAngle( camera->GetAngle() + dAngle );
	camera->SetScale( camera->GetScale() + dZoom );
	const CFloatPoint offset = camera->GetOffset();
	camera->SetOffset( CFloatPoint( offset.x + dx, offset.y + dy ) );
}

//-----------------------------------------------------------------------------

CCameraButtonCommand::CCameraButtonCommand( CCameraButtons* buttons, bool down ) :
	myButtons( buttons ),
	myDown( down )
{
}

std::string CCameraButtonCommand::Execute()
{
	return myDown ? "Error, CameraButtonDown needs a parameter" : "Error, CameraButtonUp needs a parameter";
}

std::string CCameraButtonCommand::Execute( const vorn::CConsoleArgs* args )
{
	// Without an argument list the usage text of the other overload is the answer.
	if( !args )
		return Execute();
	if( args->Count() == 0 || !args->IsType( 0, vorn::CVariable::TYPE_STRING ) )
	{
		return myDown ? "Error, CameraButtonDown Couldn't figure out the given parameter."
			: "Error, CameraButtonUp Couldn't figure out the given parameter.";
	}
	// Blanks around the name are trimmed first, since the lookup needs an exact match; an empty
	// result means success.
	myButtons->SetPressed( CameraButtonFromName( vorn::Trim( args->GetString( 0 ) ) ), myDown );
	return std::string();
}

//-----------------------------------------------------------------------------

CMapTaskCommands::CMapTaskCommands( CQuilloLevelMap* map, CCameraButtons* buttons ) :
	myMap( map ),
	myButtonDown( buttons, true ),
	myButtonUp( buttons, false )
{
	myConsole.RegisterCommand( "CameraButtonDown", &myButtonDown );
	myConsole.RegisterCommand( "CameraButtonUp", &myButtonUp );
}

CMapTaskCommands::~CMapTaskCommands()
{
	// The commands are members declared after the console and so are destroyed before it;
	// unregistering here keeps it from holding pointers to dead commands.
	myConsole.UnregisterCommand( "CameraButtonDown" );
	myConsole.UnregisterCommand( "CameraButtonUp" );
}

void CMapTaskCommands::HandleLine( const std::string& line )
{
	if( line == "RemovePathAtMousePos()" )
	{
		if( myMap )
			myMap->RemovePathAtMousePos();
		return;
	}
	if( line == "DumpCameraData()" )
	{
		DumpCameraData();
		return;
	}
	myConsole.Execute( line, false );
}

void DumpCameraData()
{
	const CCamera* camera = CCamera::GetSingleton();
	const CFloatPoint offset = camera->GetOffset();
	vorn::CLog* log = vorn::CLog::GetSingleton();
	*log << "Camera dump: " << offset.x << ", " << offset.y << "\t" << camera->GetScale() << "\t" << camera->GetAngle() << std::endl;
	const CFloatPoint topLeft = camera->DisplayToScreen( CIntPoint( 0, 0 ) );
	const CFloatPoint bottomRight = camera->DisplayToScreen( CIntPoint( 1024, 768 ) );
	*log << "Position dump: " << topLeft.x << ", " << topLeft.y << " \t" << bottomRight.x << ", " << bottomRight.y << std::endl;
}

//-----------------------------------------------------------------------------

CMapTask::CMapTask() :
	myLevelMap( nullptr ),
	myCameraButtons( new CCameraButtons ),
	myCommands( nullptr )
{
}

CMapTask::~CMapTask()
{
	delete myCommands;
	delete myCameraButtons;
	delete myLevelMap;
}

bool CMapTask::Init( const vorn::CConsoleArgs* )
{
	// Init may run again on a live task: the old commands go first because they point at the old
	// map, and the pointer is nulled before the new map is built.
	delete myCommands;
	myCommands = nullptr;
	delete myLevelMap;
	myLevelMap = new CQuilloLevelMap;
	myLevelMap->CreateMap( 0 );
	myCommands = new CMapTaskCommands( myLevelMap, myCameraButtons );
	return true;
}

bool CMapTask::Init()
{
	return Init( nullptr );
}

void CMapTask::Update()
{
	if( myLevelMap )
		myLevelMap->Update();
	myCameraButtons->Step();
}

void CMapTask::OnKill()
{
	// The held flags are kept, so a button still down here counts as held after a later Init.
	delete myCommands;
	myCommands = nullptr;
	delete myLevelMap;
	myLevelMap = nullptr;
}

bool CMapTask::HandleConsoleCommand( const std::string& line )
{
	if( myCommands )
		myCommands->HandleLine( line );
	// The result is false whether or not the line was handled.
	return false;
}

} // end of namespace quillo
