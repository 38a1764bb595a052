#ifndef QUILLO_FULL_SCREENMAPPING_H
#define QUILLO_FULL_SCREENMAPPING_H

#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/math/vector2.h"

namespace quillo {

// The fixed relation between world units and screen pixels: the screen point
// of the world origin and the pixels per world unit, x and y separately. The
// camera's view transform (pan, zoom, turn) is not part of it. Both spaces
// have y pointing down.
struct CScreenMapping
{
	typedef vorn::math::CVector2< float > Vec2;
	typedef vorn::math::CVector2< int > Point;

	CScreenMapping( const Vec2& offset_, const Vec2& scale_ ) : offset( offset_ ), scale( scale_ ) { }

	// world = (screen - offset) / scale
	Vec2 ScreenToWorld( const Vec2& screen ) const
	{
		return Vec2( ( screen.x - offset.x ) / scale.x, ( screen.y - offset.y ) / scale.y );
	}

	// For sizes and points relative to a shape's position.
	Vec2 ScreenToWorldSize( const Vec2& screen ) const
	{
		return Vec2( screen.x / scale.x, screen.y / scale.y );
	}

	// screen = int(scale * world) + int(offset): the product and the offset
	// are each cut toward zero on their own.
	Point WorldToScreen( const Vec2& world ) const
	{
		return Point( vorn::math::TruncateToInt( scale.x * world.x ) + vorn::math::TruncateToInt( offset.x ),
			vorn::math::TruncateToInt( scale.y * world.y ) + vorn::math::TruncateToInt( offset.y ) );
	}

	// A size in whole pixels, rounded half up.
	Point WorldToScreenSize( const Vec2& size ) const
	{
		return Point( vorn::math::TruncateToInt( scale.x * size.x + 0.5f ),
			vorn::math::TruncateToInt( scale.y * size.y + 0.5f ) );
	}

	Vec2 offset;
	Vec2 scale;
};

} // end of namespace quillo

#endif
