#include "quillo_full/ui/mousemovecamera.h"

#include "quillo_full/camera.h"
#include "vorn/mouse.h"
#include "vorn/utils/containers/anycontainer/anycontainerxml.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

// Steps closer together than this are skipped.
const unsigned int STEP_MS = 16;

// max(low, min(value, high)): a low bound above the high one pins the value
// to the low bound.
float ClampAxis( float value, float low, float high )
{
	const float upper = value < high ? value : high;
	return low > upper ? low : upper;
}

// The edge zone of one axis that the pointer is in: -1 the low one (left,
// top), 1 the high one, 0 none; depth is 0 at the zone's inner border and 1
// at the window's edge. The tests are strict and the low zone wins when the
// zones overlap. A buffer of 0 (or less) switches the axis off and is never
// divided by, also for a pointer beyond the window.
int EdgeZone( float position, float buffer, float size, float& depth )
{
	if( !( buffer > 0 ) )
		return 0;
	if( position < buffer )
	{
		depth = 1 - position / buffer;
		return -1;
	}
	if( position > size - buffer )
	{
		depth = ( position - ( size - buffer ) ) / buffer;
		return 1;
	}
	return 0;
}

void SerializeVector( vorn::CXmlSerializer& xml, CMouseMoveCamera::CVector& value, const char* name )
{
	if( xml.IsWriting() )
	{
		xml.StartNode( name );
		vorn::XmlWritePoint( &xml, value );
		xml.EndNode( name );
		return;
	}
	if( !xml.HasChild( name ) )
		return;
	if( vorn::CXmlNode* node = xml.GetChild( name ) )
	{
		vorn::CXmlSerializer child( node, vorn::CXmlSerializer::MODE_READ );
		vorn::XmlReadPoint( &child, value );
	}
}

} // end of anonymous namespace

CMouseMoveCamera::CMouseMoveCamera()
	: myWindowSize( 1024, 768 )
	, myMoveBuffer( 80, 65 )
	, myMaxSpeed( 3, 3 )
	, myAcceleration( 0.3f, 0.3f )
	, myCameraRectLow( 0, 0 )
	, myCameraRectHigh( 1024, 768 )
	, myCameraScale( 1.0f )
	, myState( STATE_SCROLLING )
	, myMousePosition( 512, 384 )
	, myVelocity( 0, 0 )
	, myTargetSpeed( 0, 0 )
	, myMouseMoved( false )
{
	vorn::CMouse::GetSingleton()->AddGlobalMouseable( this );
}

CMouseMoveCamera::~CMouseMoveCamera()
{
	if( vorn::CMouse::HasSingleton() )
		vorn::CMouse::GetSingleton()->RemoveGlobalMouseable( this );
}

void CMouseMoveCamera::OnMouseMove( int x, int y )
{
	const CVector position( static_cast< float >( x ), static_cast< float >( y ) );
	if( position == myMousePosition )
		return;
	myMousePosition = position;
	myMouseMoved = true;
}

void CMouseMoveCamera::Update()
{
	if( myTimer.GetDelta() < STEP_MS )
		return;
	myTimer.UpdateDelta();

	const bool moved = myMouseMoved;
	myMouseMoved = false;
	if( myState == STATE_INACTIVE )
		return;

	myAnimator.Update();
	if( ( myState == STATE_MOVE || myState == STATE_INTERRUPTIBLE_MOVE ) && myAnimator.IsIdle() )
		myState = STATE_SCROLLING;
	if( myState == STATE_MOVE )
		return;
	if( myState == STATE_INTERRUPTIBLE_MOVE && !moved )
		return;

	float fx = 0;
	float fy = 0;
	const int zoneX = EdgeZone( myMousePosition.x, myMoveBuffer.x, myWindowSize.x, fx );
	const int zoneY = EdgeZone( myMousePosition.y, myMoveBuffer.y, myWindowSize.y, fy );
	const bool left = zoneX < 0;
	const bool right = zoneX > 0;
	const bool up = zoneY < 0;
	const bool down = zoneY > 0;

	if( myState == STATE_INTERRUPTIBLE_MOVE && ( left || right || up || down ) )
	{
		myAnimator.Clear();
		myState = STATE_SCROLLING;
	}
	if( myState == STATE_INTERRUPTIBLE_MOVE )
		return;

	// The speed limit grows with the square of the depth into the zone.
	myTargetSpeed = CVector( myMaxSpeed.x * fx * fx, myMaxSpeed.y * fy * fy );
	if( left )
		myVelocity.x -= myAcceleration.x;
	if( right )
		myVelocity.x += myAcceleration.x;
	if( up )
		myVelocity.y -= myAcceleration.y;
	if( down )
		myVelocity.y += myAcceleration.y;

	// Eases towards the limit; outside the zones (limit 0) the speed falls to
	// a quarter per step, so the map glides to a stop.
	myVelocity.x = 0.25f * myVelocity.x + 0.75f * ClampAxis( myVelocity.x, -myTargetSpeed.x, myTargetSpeed.x );
	myVelocity.y = 0.25f * myVelocity.y + 0.75f * ClampAxis( myVelocity.y, -myTargetSpeed.y, myTargetSpeed.y );
	myVelocity.x = ClampAxis( myVelocity.x, -myMaxSpeed.x, myMaxSpeed.x );
	myVelocity.y = ClampAxis( myVelocity.y, -myMaxSpeed.y, myMaxSpeed.y );

	MoveBy( myVelocity );
}

CMouseMoveCamera::CVector CMouseMoveCamera::ClampToRect( const CVector& point ) const
{
	return CVector( ClampAxis( point.x, myCameraRectLow.x, myCameraRectHigh.x ),
		ClampAxis( point.y, myCameraRectLow.y, myCameraRectHigh.y ) );
}

void CMouseMoveCamera::MoveBy( const CVector& velocity )
{
	CCamera* camera = CCamera::GetSingleton();
	camera->SetOffset( ClampToRect( camera->GetOffset() - velocity ) );
}

void CMouseMoveCamera::SetOffset( CVector point )
{
	CCamera::GetSingleton()->SetOffset( ClampToRect( point ) );
}

CMouseMoveCamera::CVector CMouseMoveCamera::GetOffsetFor( const CVector& point ) const
{
	const CVector offset = myWindowSize - point;
	const CVector centre = myCameraRectLow + 0.5f * ( myCameraRectHigh - myCameraRectLow );
	return ClampToRect( centre + myCameraScale * ( offset - centre ) );
}

CCameraTarget CMouseMoveCamera::GetCameraTarget() const
{
	CCameraTarget target;
	target.angleFilter = 0;
	target.scaleFilter = 0;
	target.offsetFilter = 0;
	target.angle = 0;
	target.zoom = myCameraScale;
	target.offset = myCameraRectLow + 0.5f * ( myCameraRectHigh - myCameraRectLow );
	return target;
}

void CMouseMoveCamera::AnimateTo( const CCameraTarget& target, int ms, bool islandChanged )
{
	// Both kinds of move ignore the pointer until they end.
	(void)islandChanged;
	myAnimator.AnimateTo( target, ms > 0 ? static_cast< unsigned int >( ms ) : 0u );
	myState = STATE_MOVE;
}

void CMouseMoveCamera::SetActive( bool active )
{
	myState = active ? STATE_SCROLLING : STATE_INACTIVE;
}

void CMouseMoveCamera::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.GetCurrentNode() == nullptr )
		return;
	SerializeVector( xml, myWindowSize, "WindowSize" );
	SerializeVector( xml, myMoveBuffer, "MoveBuffer" );
	SerializeVector( xml, myMaxSpeed, "MaxSpeed" );
	SerializeVector( xml, myAcceleration, "Acceleration" );
	SerializeVector( xml, myCameraRectLow, "CameraRectLow" );
	SerializeVector( xml, myCameraRectHigh, "CameraRectHigh" );
	if( xml.IsWriting() )
		xml.WriteChildValue( myCameraScale, "CameraScale" );
	else
		xml.ReadChildValue( myCameraScale, "CameraScale" );
}

} // end of namespace quillo
