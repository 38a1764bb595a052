/*
 * Combines a brush pixel with a surface pixel in three ways and links the mixers to type numbers
 * and names. The two painting mixers share one colour blend and differ in how they raise the
 * alpha, while the eraser changes the alpha alone. In all three a source alpha of 0 gives the
 * destination back unchanged.
 */
#include "vorn/gfx/brush/colormixer.h"

namespace vorn {

namespace {

CQuilloMixer ourQuilloMixer;
CNormalAlphaMixer ourNormalAlphaMixer;
CEraserMixer ourEraserMixer;

// Indexed by the COLOR_MIXER_ values, so the order must follow that enum and MIXER_COUNT must
// match the length.
const char* const MIXER_NAMES[] = { "brush_quillo", "brush_normal_alpha", "brush_eraser" };
const int MIXER_COUNT = 3;

// The colour channels shared by the hand-drawn and the normal mixer; the
// alpha is left to the caller.
CColor< unsigned char > MixChannels(const CColor< unsigned char >& source, const CColor< unsigned char >& destination, float f)
{
	CColor< unsigned char > result( destination.r, destination.g, destination.b, destination.a );
	if( destination.r == 0 && destination.g == 0 && destination.b == 0 )
	{
		// Stamping onto black, transparent black included, takes the brush
		// colour outright.
		result.r = source.r;
		result.g = source.g;
		result.b = source.b;
		return result;
	}

	const float g = 1.0f - f;
	const double ff = f;
	const double gg = g;
	// The cast drops the fraction: with source alpha 128, channel 200 over 100 gives 150.2 and is
	// stored as 150.
	result.r = static_cast< unsigned char >( static_cast< int >( ff * source.r + gg * destination.r ) );
	result.g = static_cast< unsigned char >( static_cast< int >( ff * source.g + gg * destination.g ) );
	result.b = static_cast< unsigned char >( static_cast< int >( ff * source.b + gg * destination.b ) );
	return result;
}

} // end of anonymous namespace

CColor< unsigned char > CQuilloMixer::Mix(const CColor< unsigned char >& source, const CColor< unsigned char >& destination, unsigned char alphaLimit) const
{
	const int sa = source.a;
	const int da = destination.a;
	if( sa == 0 )
		return CColor< unsigned char >( destination.r, destination.g, destination.b, destination.a );

	CColor< unsigned char > result = MixChannels( source, destination, static_cast< float >( sa / 255.0 ) );
	// At or above the limit the colour still shifts toward the brush, but the alpha stays as it
	// was.
	if( da >= alphaLimit )
		return result;

	// The gap to the brush alpha is closed in proportion to that alpha: 100 over 40 adds 60 * 100
	// / 255 = 23.5, giving 63. Once the surface has reached 100, the step is a flat 50.
	const double increment = sa > da ? static_cast< double >( ( sa - da ) * sa ) / 255.0 : sa * 0.5;
	float alpha = static_cast< float >( da + increment );
	if( alpha > alphaLimit )
		alpha = alphaLimit;
	result.a = static_cast< unsigned char >( static_cast< int >( alpha ) );
	return result;
}

CColor< unsigned char > CNormalAlphaMixer::Mix(const CColor< unsigned char >& source, const CColor< unsigned char >& destination, unsigned char alphaLimit) const
{
	if( source.a == 0 )
		return CColor< unsigned char >( destination.r, destination.g, destination.b, destination.a );

	const float f = static_cast< float >( source.a / 255.0 );
	CColor< unsigned char > result = MixChannels( source, destination, f );
	const float sum = f + static_cast< float >( destination.a / 255.0 );
	// The alphas simply add up, so 200 over 100 comes to about 300; clamping as an int before the
	// narrowing cast prevents a wrap past 255.
	int alpha = static_cast< int >( 255.0 * sum );
	if( alpha < 0 )
		alpha = 0;
	if( alpha > alphaLimit )
		alpha = alphaLimit;
	result.a = static_cast< unsigned char >( alpha );
	return result;
}

CColor< unsigned char > CEraserMixer::Mix(const CColor< unsigned char >& source, const CColor< unsigned char >& destination, unsigned char alphaLimit) const
{
	CColor< unsigned char > result( destination.r, destination.g, destination.b, destination.a );
	if( source.a == 0 || destination.a == 0 )
		return result;

	const float f = static_cast< float >( source.a / 255.0 );
	// Scales the remaining alpha, so 128 on 200 leaves 99 and 255 clears the pixel. As the alpha
	// cannot rise here, alphaLimit is not consulted.
	float alpha = static_cast< float >( ( 1.0 - f ) * destination.a );
	if( alpha < 0 )
		alpha = 0;
	if( alpha > 255.0f )
		alpha = 255.0f;
	result.a = static_cast< unsigned char >( static_cast< int >( alpha ) );
	return result;
}

IColorMixer* GetColorMixer(int type)
{
	switch( type )
	{
	case COLOR_MIXER_NORMAL_ALPHA:
		return &ourNormalAlphaMixer;
	case COLOR_MIXER_ERASER:
		return &ourEraserMixer;
	default:
		return &ourQuilloMixer;
	}
}

std::string ColorMixerTypeToName(int type)
{
	if( type < 0 || type >= MIXER_COUNT )
		return "";
	return MIXER_NAMES[ type ];
}

int ColorMixerNameToType(const std::string& name)
{
	for( int i = 0; i < MIXER_COUNT; ++i )
		if( name == MIXER_NAMES[ i ] )
			return i;
	// The same fallback as GetColorMixer, so an unknown name and an unknown number end at the same
	// mixer.
	return COLOR_MIXER_QUILLO;
}

} // end of namespace vorn
