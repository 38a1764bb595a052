#ifndef VORN_GFX_BRUSH_MAT22_H
#define VORN_GFX_BRUSH_MAT22_H

#include <cmath>

#include "vorn/utils/math/vector2.h"

namespace vorn {
namespace math {

// A 2 x 2 matrix of two columns, col1 = (a, c) and col2 = (b, d).
class CMat22
{
public:
	CMat22() : a( 0 ), c( 0 ), b( 0 ), d( 0 ) {}
	CMat22(float a_, float c_, float b_, float d_) : a( a_ ), c( c_ ), b( b_ ), d( d_ ) {}

	// The rotation by angle radians.
	void Set(float angle)
	{
		const float cosine = std::cos( angle );
		const float sine = std::sin( angle );
		a = cosine;
		c = sine;
		b = -sine;
		d = cosine;
	}

	// Only rotations are inverted here, so the determinant is never 0.
	CMat22 Invert() const
	{
		float det = a * d - b * c;
		det = 1.0f / det;
		return CMat22( det * d, -det * c, -det * b, det * a );
	}

	float a, c, b, d;
};

inline CVector2< float > Mul(const CMat22& m, const CVector2< float >& v)
{
	return CVector2< float >( m.a * v.x + m.b * v.y, m.c * v.x + m.d * v.y );
}

inline CVector2< float > operator-(const CVector2< float >& v)
{
	return CVector2< float >( -v.x, -v.y );
}

inline CVector2< float >& operator+=(CVector2< float >& v, const CVector2< float >& other)
{
	v.x += other.x;
	v.y += other.y;
	return v;
}

inline CVector2< float > ToFloat(const CVector2< int >& v)
{
	return CVector2< float >( static_cast< float >( v.x ), static_cast< float >( v.y ) );
}

} // end of namespace math
} // end of namespace vorn

#endif
