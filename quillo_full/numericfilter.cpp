#include "quillo_full/numericfilter.h"

#include <algorithm>
#include <cmath>

namespace quillo {

namespace {

// One single-precision step below the float nearest to pi, as the curves
// have always used it.
const float CURVE_PI = 3.1415925f;

float Clamped( float value, bool clamp )
{
	return clamp ? std::clamp( value, 0.0f, 1.0f ) : value;
}

} // end of anonymous namespace

float CFilterSinSmooth::Filter( float t, bool clamp ) const
{
	const float a = ( t - 0.5f ) * CURVE_PI;
	const float s = std::sin( a );
	return Clamped( s * 0.5f + 0.5f, clamp );
}

float CFilterUpNDown::Filter( float t, bool clamp ) const
{
	const float u = 2 * t - 1;
	return Clamped( 1 - u * u, clamp );
}

float CFilterWaitTill::Filter( float t, bool clamp ) const
{
	if( myWait > t )
		return Clamped( 0, clamp );
	return Clamped( ( t - myWait ) / ( 1 - myWait ), clamp );
}

INumericFilter* GetNumericFilter( int type )
{
	// Function statics: made on first use, gone when the process ends.
	static CFilterSinSmooth sinSmooth;
	static CFilterUpNDown upAndDown;
	switch( type )
	{
	case 1:
		return &sinSmooth;
	case 2:
		return &upAndDown;
	default:
		return nullptr;
	}
}

} // end of namespace quillo
