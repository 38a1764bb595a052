/*
 * Holds one proposed shape in world units and turns its local outline into placed points. Screen
 * values pass through the camera on the way in, and the geometry after that is plain world
 * arithmetic. The position must be set before SetPointsFromScreen, because the bounds are widened
 * with each point placed at the position held at that moment.
 */
#include "quillo_full/recognizedshape.h"

#include <algorithm>
#include <cmath>

#include "vorn/utils/math/mathutils.h"

namespace quillo {

namespace {

// The bounds start inside out, maximum -10000 and minimum 10000, so the first point replaces both:
// x = 3 makes both 3. This holds for coordinates between these two values.
const float BOUNDS_START = 10000.0f;

} // end of anonymous namespace

CRecognizedShape::CRecognizedShape() :
	myKind( SHAPE_BOX ),
	myAngle( 0.0f ),
	myScore( 0.0f ),
	myWeight( 0.91f ),
	myMaxX( -BOUNDS_START ),
	myMaxY( -BOUNDS_START ),
	myMinX( BOUNDS_START ),
	myMinY( BOUNDS_START )
{
}

CRecognizedShape::CRecognizedShape( const CCamera& camera, float x, float y, float angle, float width, float height ) :
	CRecognizedShape()
{
	using vorn::math::TruncateToInt;
	myWeight = 1.0f;
	myAngle = angle;
	myPosition = camera.ScreenToWorldFloat( Vec2( static_cast< float >( TruncateToInt( x ) ), static_cast< float >( TruncateToInt( y ) ) ) );
	mySize = camera.ScreenToWorldSize( Vec2( static_cast< float >( TruncateToInt( width ) ), static_cast< float >( TruncateToInt( height ) ) ) );
	myMaxX = myPosition.x + mySize.x * 0.5f;
	myMaxY = myPosition.y + mySize.y * 0.5f;
	myMinX = myPosition.x - mySize.x * 0.5f;
	myMinY = myPosition.y - mySize.y * 0.5f;
}

void CRecognizedShape::SetPositionFromScreen( const CCamera& camera, const Vec2& screen )
{
	myPosition = camera.ScreenToWorldFloat( screen );
}

void CRecognizedShape::SetPointsFromScreen( const CCamera& camera, const std::vector< Vec2 >& offsets )
{
	myPoints.clear();
	myPoints.reserve( offsets.size() );
	for( const Vec2& offset : offsets )
	{
		const Vec2 point = camera.ScreenToWorldSize( offset );
		myPoints.push_back( point );
		// The points were replaced above, but the bounds are only widened.
		Widen( point + myPosition );
	}
}

// Turns each point about the shape's own centre first and moves it afterwards. With a quarter turn
// and offset (5, 5), the point (1, 0) becomes (5, 6). The stored points stay as they are.
std::vector< CRecognizedShape::Vec2 > CRecognizedShape::GetTransformedPoints( const Vec2& offset, float angle ) const
{
	const float c = std::cos( angle );
	const float s = std::sin( angle );
	std::vector< Vec2 > result;
	result.reserve( myPoints.size() );
	for( const Vec2& p : myPoints )
		result.push_back( Vec2( offset.x + c * p.x - s * p.y, offset.y + s * p.x + c * p.y ) );
	return result;
}

void CRecognizedShape::GetBoxCorners( const Vec2& offset, float angle, Vec2 corners[ 4 ] ) const
{
	const float c = std::cos( angle );
	const float s = std::sin( angle );
	const float hw = mySize.x * 0.5f;
	const float hh = mySize.y * 0.5f;
	const Vec2 local[ 4 ] = { Vec2( -hw, -hh ), Vec2( hw, -hh ), Vec2( hw, hh ), Vec2( -hw, hh ) };
	for( int i = 0; i < 4; ++i )
		corners[ i ] = Vec2( offset.x + c * local[ i ].x - s * local[ i ].y, offset.y + s * local[ i ].x + c * local[ i ].y );
}

void CRecognizedShape::Widen( const Vec2& point )
{
	myMaxX = std::max( myMaxX, point.x );
	myMaxY = std::max( myMaxY, point.y );
	myMinX = std::min( myMinX, point.x );
	myMinY = std::min( myMinY, point.y );
}

} // end of namespace quillo
