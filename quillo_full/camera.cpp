#include "quillo_full/camera.h"

#include <cmath>

#include "vorn/gfx/gfx.h"
#include "vorn/utils/math/mathutils.h"

namespace quillo {

using vorn::math::TruncateToInt;

namespace {

// Where the world origin lies on the screen, and its pixels per world unit.
// Plain numbers: the camera can be made while static objects are still being
// initialised.
const float worldOffsetX = 512.0f;
const float worldOffsetY = 584.0f;
const float worldScale = 32.0f;

// Half of the 1024 x 768 virtual screen.
const float centreX = 512.0f;
const float centreY = 384.0f;

// a + b, held within the int range (hostile world points can be huge).
int AddSaturated(int a, int b)
{
	return TruncateToInt( static_cast< double >( a ) + static_cast< double >( b ) );
}

} // end of anonymous namespace

//.............................................................................

CCamera::CCameraTransformer::CCameraTransformer() :
	myAngle( 0 ),
	myCos( 1 ),
	mySin( 0 ),
	myZoom( 1, 1 ),
	myCentre( centreX, centreY ),
	myOffset( centreX, centreY )
{
}

void CCamera::CCameraTransformer::SetAngle(float angle)
{
	if( angle == myAngle )
		return;
	myAngle = angle;
	myCos = std::cos( angle );
	mySin = std::sin( angle );
}

vorn::STransformedRect CCamera::CCameraTransformer::TransformRect(const float rect[4], float angle) const
{
	const float px = rect[ 0 ] + rect[ 2 ] / 2;
	const float py = rect[ 1 ] + rect[ 3 ] / 2;
	const float vx = myZoom.x * ( px - myCentre.x ) + ( myOffset.x - myCentre.x );
	const float vy = myZoom.y * ( py - myCentre.y ) + ( myOffset.y - myCentre.y );
	const float dx = myCentre.x + myCos * vx - mySin * vy;
	const float dy = myCentre.y + mySin * vx + myCos * vy;

	vorn::STransformedRect result;
	result.w = rect[ 2 ] * myZoom.x;
	result.h = rect[ 3 ] * myZoom.y;
	result.x = dx - result.w / 2;
	result.y = dy - result.h / 2;
	result.angle = myAngle + angle;
	result.flag = true;
	return result;
}

CFloatPoint CCamera::CCameraTransformer::DisplayToScreenFloat(const CIntPoint& display) const
{
	// TransformRect shows P at D = C + R (Z (P - C) + (O - C)), so
	// P = (R^-1 (D - C) - (O - C)) / Z + C. The rotation's inverse is the
	// general 2x2 one: one over the determinant times the adjugate.
	const float determinant = myCos * myCos + mySin * mySin;
	const float dx = static_cast< float >( display.x ) - myCentre.x;
	const float dy = static_cast< float >( display.y ) - myCentre.y;
	const float rx = ( myCos * dx + mySin * dy ) / determinant - ( myOffset.x - myCentre.x );
	const float ry = ( -mySin * dx + myCos * dy ) / determinant - ( myOffset.y - myCentre.y );
	return CFloatPoint( rx / myZoom.x + myCentre.x, ry / myZoom.y + myCentre.y );
}

void CCamera::CCameraTransformer::DisplayToScreen(const int point[2], int result[2]) const
{
	const CFloatPoint screen = DisplayToScreenFloat( CIntPoint( point[ 0 ], point[ 1 ] ) );
	result[ 0 ] = TruncateToInt( screen.x + 0.5f );
	result[ 1 ] = TruncateToInt( screen.y + 0.5f );
}

CFloatPoint CCamera::CCameraTransformer::ScreenToDisplay(const CFloatPoint& screen) const
{
	return CFloatPoint( myZoom.x * ( screen.x - myOffset.x ) + myCentre.x,
		myZoom.y * ( screen.y - myOffset.y ) + myCentre.y );
}

//.............................................................................

CCamera::CCamera() :
	myWorldOffset( worldOffsetX, worldOffsetY ),
	myWorldScale( worldScale, worldScale ),
	myTransformer( new CCameraTransformer )
{
	vorn::Gfx::SetCamera( myTransformer );
}

CCamera::~CCamera()
{
	if( vorn::Gfx::GetCamera() == myTransformer )
		vorn::Gfx::SetCamera( nullptr );
	delete myTransformer;
}

CFloatPoint CCamera::DisplayToScreen(const CIntPoint& display) const
{
	return myTransformer->DisplayToScreenFloat( display );
}

CFloatPoint CCamera::ScreenToDisplay(const CFloatPoint& screen) const
{
	return myTransformer->ScreenToDisplay( screen );
}

CIntPoint CCamera::WorldToScreen(const CFloatPoint& world) const
{
	return CIntPoint( AddSaturated( TruncateToInt( myWorldScale.x * world.x ), TruncateToInt( myWorldOffset.x ) ),
		AddSaturated( TruncateToInt( myWorldScale.y * world.y ), TruncateToInt( myWorldOffset.y ) ) );
}

CFloatPoint CCamera::WorldToScreenFloat(const CFloatPoint& world) const
{
	return CFloatPoint( myWorldScale.x * world.x + myWorldOffset.x, myWorldScale.y * world.y + myWorldOffset.y );
}

CIntPoint CCamera::WorldToScreenSize(const CFloatPoint& size) const
{
	return CIntPoint( TruncateToInt( myWorldScale.x * size.x + 0.5f ), TruncateToInt( myWorldScale.y * size.y + 0.5f ) );
}

CFloatPoint CCamera::ScreenToWorldUnrotated(const CIntPoint& screen) const
{
	return ScreenToWorldFloat( CFloatPoint( static_cast< float >( screen.x ), static_cast< float >( screen.y ) ) );
}

CFloatPoint CCamera::ScreenToWorldFloat(const CFloatPoint& screen) const
{
	return CFloatPoint( ( screen.x - myWorldOffset.x ) / myWorldScale.x, ( screen.y - myWorldOffset.y ) / myWorldScale.y );
}

CFloatPoint CCamera::ScreenToWorldSize(const CFloatPoint& size) const
{
	return CFloatPoint( size.x / myWorldScale.x, size.y / myWorldScale.y );
}

} // end of namespace quillo
