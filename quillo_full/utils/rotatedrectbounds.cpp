/*
 * Turns the rectangle's four corners about its centre and spans an upright box over the smallest
 * and largest coordinates they reach.
 */
#include "quillo_full/utils/rotatedrectbounds.h"

#include <algorithm>
#include <cmath>

#include "vorn/utils/math/mathutils.h"

namespace quillo {

vorn::CRect< int > RotatedRectBounds(const vorn::CRect< int >& rect, float angle)
{
	using vorn::math::Vec2;

	const float x = static_cast< float >( rect.x );
	const float y = static_cast< float >( rect.y );
	const float w = static_cast< float >( rect.w );
	const float h = static_cast< float >( rect.h );
	// Halved in floats, so an odd side keeps its true middle: x 0 and w 5 give 2.5.
	const Vec2 centre( x + 0.5f * w, y + 0.5f * h );
	const Vec2 corners[ 4 ] = { Vec2( x, y ), Vec2( x + w, y ), Vec2( x + w, y + h ), Vec2( x, y + h ) };

	const float cosine = std::cos( angle );
	const float sine = std::sin( angle );
	// Seeded with a turned corner, not zero, which would pull the origin into the box. A 10 by 4
	// rectangle at 0, 0 after a quarter turn spans about 3 to 7 across and -3 to 7 down.
	Vec2 low = vorn::math::RotateAround( corners[ 0 ], centre, cosine, sine );
	Vec2 high = low;
	for( int i = 1; i < 4; ++i )
	{
		const Vec2 turned = vorn::math::RotateAround( corners[ i ], centre, cosine, sine );
		low.x = std::min( low.x, turned.x );
		low.y = std::min( low.y, turned.y );
		high.x = std::max( high.x, turned.x );
		high.y = std::max( high.y, turned.y );
	}

	// Huge or non-finite sizes saturate instead of overflowing the int.
	return vorn::CRect< int >( vorn::math::TruncateToInt( low.x ), vorn::math::TruncateToInt( low.y ),
		vorn::math::TruncateToInt( high.x - low.x ), vorn::math::TruncateToInt( high.y - low.y ) );
}

} // end of namespace quillo
