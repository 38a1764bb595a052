/*
 * These tests fix the arithmetic of the three colour mixers and the mapping between mixer numbers,
 * names and objects. A table feeds single pixels through Mix() with a source, a destination and an
 * alpha limit and compares the exact result. A second test feeds the result back in as the next
 * destination, as overlapping stamps do. The expected values depend on fractions being cut off, so
 * a change in rounding shows up here.
 */
#include <gtest/gtest.h>

#include "vorn/gfx/brush/colormixer.h"

namespace vorn {
namespace {

typedef CColor< unsigned char > Color;

struct SMixCase
{
	const char* what;
	int mixer;
	Color source;
	Color destination;
	// Held as int and narrowed to unsigned char at the call, so it must stay within 0 to 255.
	int limit;
	Color expected;
};

TEST(ColorMixer, MixesAsTheFormulasSay)
{
	// Quillo adds half the source alpha when the brush is fainter: 150 + 100 / 2 = 200. Its limit
	// stops growth but leaves a higher old alpha alone, so 250 stays 250 under 240, whereas normal
	// alpha drops 200 to a limit of 100. Colours blend by source alpha: 51 / 255 = 0.2, and 100 +
	// 0.2 * 155 = 131. The eraser scales alpha down and keeps the colour: 200 * (1 - 128 / 255) =
	// 99.6, cut to 99.
	const SMixCase cases[] = {
		{ "quillo: transparent source changes nothing", COLOR_MIXER_QUILLO, Color( 10, 20, 30, 0 ), Color( 1, 2, 3, 4 ), 255, Color( 1, 2, 3, 4 ) },
		{ "quillo: black takes the brush colour", COLOR_MIXER_QUILLO, Color( 200, 100, 50, 255 ), Color( 0, 0, 0, 0 ), 255, Color( 200, 100, 50, 255 ) },
		{ "quillo: opaque black too", COLOR_MIXER_QUILLO, Color( 200, 100, 50, 10 ), Color( 0, 0, 0, 255 ), 255, Color( 200, 100, 50, 255 ) },
		{ "quillo: fainter brush creeps by half", COLOR_MIXER_QUILLO, Color( 9, 9, 9, 100 ), Color( 9, 9, 9, 150 ), 255, Color( 9, 9, 9, 200 ) },
		{ "quillo: capped at the limit", COLOR_MIXER_QUILLO, Color( 9, 9, 9, 100 ), Color( 9, 9, 9, 250 ), 255, Color( 9, 9, 9, 255 ) },
		{ "quillo: never lowered to the limit", COLOR_MIXER_QUILLO, Color( 9, 9, 9, 100 ), Color( 9, 9, 9, 250 ), 240, Color( 9, 9, 9, 250 ) },
		{ "quillo: stronger brush builds up", COLOR_MIXER_QUILLO, Color( 9, 9, 9, 200 ), Color( 9, 9, 9, 50 ), 255, Color( 9, 9, 9, 167 ) },
		{ "quillo: blends colours by source alpha", COLOR_MIXER_QUILLO, Color( 255, 255, 255, 51 ), Color( 100, 100, 100, 255 ), 255, Color( 131, 131, 131, 255 ) },
		{ "normal: sum clamped to 255", COLOR_MIXER_NORMAL_ALPHA, Color( 9, 9, 9, 128 ), Color( 9, 9, 9, 200 ), 255, Color( 9, 9, 9, 255 ) },
		{ "normal: clamped to the limit, even below the old alpha", COLOR_MIXER_NORMAL_ALPHA, Color( 9, 9, 9, 128 ), Color( 9, 9, 9, 200 ), 100, Color( 9, 9, 9, 100 ) },
		{ "normal: adds alphas", COLOR_MIXER_NORMAL_ALPHA, Color( 9, 9, 9, 51 ), Color( 9, 9, 9, 51 ), 255, Color( 9, 9, 9, 102 ) },
		{ "normal: transparent source changes nothing", COLOR_MIXER_NORMAL_ALPHA, Color( 9, 9, 9, 0 ), Color( 1, 2, 3, 4 ), 255, Color( 1, 2, 3, 4 ) },
		{ "eraser: full strength clears", COLOR_MIXER_ERASER, Color( 5, 5, 5, 255 ), Color( 10, 20, 30, 200 ), 255, Color( 10, 20, 30, 0 ) },
		{ "eraser: half strength", COLOR_MIXER_ERASER, Color( 5, 5, 5, 128 ), Color( 10, 20, 30, 200 ), 255, Color( 10, 20, 30, 99 ) },
		{ "eraser: transparent destination unchanged", COLOR_MIXER_ERASER, Color( 5, 5, 5, 255 ), Color( 10, 20, 30, 0 ), 255, Color( 10, 20, 30, 0 ) },
		{ "eraser: transparent source unchanged", COLOR_MIXER_ERASER, Color( 5, 5, 5, 0 ), Color( 10, 20, 30, 90 ), 255, Color( 10, 20, 30, 90 ) },
	};
	for( const SMixCase& c : cases )
	{
		const Color result = GetColorMixer( c.mixer )->Mix( c.source, c.destination, static_cast< unsigned char >( c.limit ) );
		EXPECT_EQ( c.expected, result ) << c.what << ": got " << int( result.r ) << ", " << int( result.g ) << ", " << int( result.b ) << ", " << int( result.a );
		// Mixing must hand back a colour with its alpha mask intact, not just the right channels.
		EXPECT_EQ( 0xFF000000u, result.aMask ) << c.what;
	}
}

TEST(ColorMixer, RepeatedStampsRaiseAlphaToTheLimitAndNoFurther)
{
	const IColorMixer* mixer = GetColorMixer( COLOR_MIXER_QUILLO );
	Color pixel( 0, 0, 0, 0 );
	int last = 0;
	for( int i = 0; i < 20; ++i )
	{
		// The limit of 180 is below the source alpha of 200, so the cap and not the brush decides
		// where the alpha ends.
		pixel = mixer->Mix( Color( 50, 60, 70, 200 ), pixel, 180 );
		// Alpha may stand still between stamps but must not fall.
		EXPECT_GE( pixel.a, last );
		EXPECT_LE( pixel.a, 180 );
		last = pixel.a;
	}
	EXPECT_EQ( 180, pixel.a );
}

TEST(ColorMixer, TypeNamesAndNumbers)
{
	const struct
	{
		int type;
		const char* name;
	} known[] = { { 0, "brush_quillo" }, { 1, "brush_normal_alpha" }, { 2, "brush_eraser" } };
	for( const auto& k : known )
	{
		EXPECT_EQ( k.name, ColorMixerTypeToName( k.type ) );
		EXPECT_EQ( k.type, ColorMixerNameToType( k.name ) );
	}
	// Numbers outside 0 to 2 are accepted and give an empty name.
	EXPECT_EQ( "", ColorMixerTypeToName( 7 ) );
	EXPECT_EQ( "", ColorMixerTypeToName( -1 ) );
	EXPECT_EQ( 0, ColorMixerNameToType( "Brush_Eraser" ) );
	EXPECT_EQ( 0, ColorMixerNameToType( "" ) );
	// Names must match exactly, so a trailing space is enough to fall back to type 0.
	EXPECT_EQ( 0, ColorMixerNameToType( "brush_eraser " ) );

	EXPECT_NE( nullptr, dynamic_cast< CQuilloMixer* >( GetColorMixer( 0 ) ) );
	EXPECT_NE( nullptr, dynamic_cast< CNormalAlphaMixer* >( GetColorMixer( 1 ) ) );
	EXPECT_NE( nullptr, dynamic_cast< CEraserMixer* >( GetColorMixer( 2 ) ) );
	// Repeated calls return the same object, so mixers can be compared by pointer and callers must
	// not delete them.
	EXPECT_EQ( GetColorMixer( 2 ), GetColorMixer( 2 ) );
}

} // end of anonymous namespace
} // end of namespace vorn
