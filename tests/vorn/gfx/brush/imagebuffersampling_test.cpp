#include <cmath>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/brush/painttestfixture.h"
#include "vorn/gfx/brush/imagebuffersampling.h"

namespace vorn {
namespace test {
namespace {

CImageBuffer Filled(int w, int h, int value)
{
	CImageBuffer buffer( w, h );
	for( CImageBuffer::word_type& word : buffer.pixels )
		word = static_cast< CImageBuffer::word_type >( value );
	return buffer;
}

struct SSampleCase
{
	// Size of the buffer and the one value that fills it.
	int w, h, value;
	// Position relative to the centre, so (0, 0) is the middle of the picture.
	float x, y;
	int expected;
};

TEST(SampleBilinear, ReadsAtHalfPixelOffsetAndFadesAtTheEdges)
{
	// Half the size is added to get a buffer position: for 2 x 2, 0.5 becomes 1.5, half on the
	// last column and half past it, giving 100. For 1 x 1 the centre is 0.5 both ways, so 200 / 4
	// = 50. The right and bottom edges fade like this, while anything left of or above the buffer
	// is 0 at once. Huge and NaN positions must give 0 too.
	const SSampleCase cases[] = {
		{ 2, 2, 200, -1.0f, -1.0f, 200 },  // top-left pixel, exactly
		{ 2, 2, 200, 0.0f, 0.0f, 200 },    // centre reads the pixel whose corner is there
		{ 2, 2, 200, 0.5f, 0.0f, 100 },    // half-way into the empty column on the right
		{ 2, 2, 200, 0.0f, 0.5f, 100 },
		{ 2, 2, 200, -1.01f, 0.0f, 0 },    // left of the buffer: no interpolation
		{ 2, 2, 200, 0.0f, -1.01f, 0 },
		{ 1, 1, 200, 0.0f, 0.0f, 50 },     // fades in both directions
		{ 2, 2, 200, 5.0f, 5.0f, 0 },
		{ 2, 2, 200, 1e30f, 0.0f, 0 },
		{ 2, 2, 200, NAN, 0.0f, 0 },
	};
	for( const SSampleCase& c : cases )
	{
		const CImageBuffer buffer = Filled( c.w, c.h, c.value );
		EXPECT_EQ( c.expected, SampleBilinear( math::CVector2< float >( c.x, c.y ), buffer ) ) << c.w << "x" << c.h << " at " << c.x << ", " << c.y;
	}
}

TEST(SampleBilinear, TransformedSamplingTurnsThePointFirst)
{
	CImageBuffer buffer( 4, 4 );
	buffer.Ref( 3, 1 ) = 90;  // centred position (1, -1)
	math::CMat22 quarter;
	quarter.Set( static_cast< float >( M_PI / 2 ) );
	// A quarter turn takes (-1, -1) to (1, -1).
	EXPECT_EQ( 90, SampleBilinearTransformed( math::CVector2< float >( -1.0f, -1.0f ), quarter, buffer ) );
	// Unturned, the same point reads pixel (1, 1), which is empty, so the 90 above can only come
	// from the turn.
	EXPECT_EQ( 0, SampleBilinear( math::CVector2< float >( -1.0f, -1.0f ), buffer ) );
}

TEST(ImageBuffer, AtIsZeroOutside)
{
	const CImageBuffer buffer = Filled( 3, 2, 7 );
	EXPECT_EQ( 7u, buffer.At( 2, 1 ) );
	// Each read is one step past a different side of the 3 x 2 buffer.
	EXPECT_EQ( 0u, buffer.At( -1, 0 ) );
	EXPECT_EQ( 0u, buffer.At( 0, -1 ) );
	EXPECT_EQ( 0u, buffer.At( 3, 0 ) );
	EXPECT_EQ( 0u, buffer.At( 0, 2 ) );
}

TEST(Mat22, RotationInvertsToTheTurnBack)
{
	math::CMat22 m;
	m.Set( 0.7f );
	const math::CMat22 inverse = m.Invert();
	const math::CVector2< float > p( 3.0f, -2.0f );
	const math::CVector2< float > back = math::Mul( inverse, math::Mul( m, p ) );
	EXPECT_NEAR( 3.0f, back.x, 1e-5f );
	EXPECT_NEAR( -2.0f, back.y, 1e-5f );
	// The first row of the matrix is a, b and the second starts with c, so x becomes a * x + b *
	// y. The sign of b sets the direction of turning.
	EXPECT_FLOAT_EQ( std::cos( 0.7f ), m.a );
	EXPECT_FLOAT_EQ( std::sin( 0.7f ), m.c );
	EXPECT_FLOAT_EQ( -std::sin( 0.7f ), m.b );
}

struct SRotateCase
{
	int w, h;
	float angle;
	int side;
};

TEST(RotateImageBuffer, OutputIsSquareAndBoundsTheTurnedPicture)
{
	// The side is the span cut to a whole number plus 1: 10 gives 11, 14.14 gives 15, and even an
	// empty picture gives 1.
	const SRotateCase cases[] = {
		{ 10, 10, 0.0f, 11 },
		{ 10, 10, static_cast< float >( M_PI / 4 ), 15 },  // span 2 x 5 sqrt 2
		{ 1, 1, 0.0f, 2 },
		{ 0, 0, 1.0f, 1 },
	};
	for( const SRotateCase& c : cases )
	{
		CImageBuffer* turned = RotateImageBuffer( Filled( c.w, c.h, 100 ), c.angle );
		EXPECT_EQ( c.side, turned->width ) << c.w << "x" << c.h << " by " << c.angle;
		EXPECT_EQ( c.side, turned->height );
		delete turned;
	}
	// The angles run past a full turn in both directions, so they need not be normalised first.
	for( float angle = -7.0f; angle < 7.0f; angle += 0.37f )
	{
		CImageBuffer* turned = RotateImageBuffer( Filled( 12, 5, 100 ), angle );
		EXPECT_EQ( turned->width, turned->height ) << angle;
		EXPECT_EQ( turned->GetCount(), static_cast< int >( turned->pixels.size() ) );
		delete turned;
	}
}

TEST(RotateImageBuffer, ZeroAngleKeepsEveryValueInPlace)
{
	CImageBuffer source( 10, 10 );
	// Every pixel gets a different value, so one that moved cannot be mistaken for its neighbour.
	for( int k = 0; k < 100; ++k )
		source.pixels[ k ] = static_cast< CImageBuffer::word_type >( 2 * k );
	CImageBuffer* turned = RotateImageBuffer( source, 0.0f );
	// The output is one pixel larger than the source, and At() gives 0 for the extra row and
	// column, so these must stay empty.
	for( int y = 0; y < 11; ++y )
		for( int x = 0; x < 11; ++x )
			EXPECT_EQ( source.At( x, y ), turned->At( x, y ) ) << x << ", " << y;
	EXPECT_EQ( 0u, source.At( 10, 10 ) );
	delete turned;
}

TEST(RotateImageBuffer, QuarterTurnMovesAPixelClockwiseOnScreen)
{
	CImageBuffer source( 10, 10 );
	source.Ref( 7, 2 ) = 255;
	CImageBuffer* turned = RotateImageBuffer( source, static_cast< float >( M_PI / 2 ) );
	// Output (i, j) reads source (j, 10 - i): the pixel lands at (8, 7).
	int brightest = 0;
	// The whole output is searched because interpolation may spread the pixel over its neighbours;
	// the brightest one marks where it went.
	int bx = -1;
	int by = -1;
	for( int y = 0; y < turned->height; ++y )
		for( int x = 0; x < turned->width; ++x )
			if( static_cast< int >( turned->At( x, y ) ) > brightest )
			{
				brightest = static_cast< int >( turned->At( x, y ) );
				bx = x;
				by = y;
			}
	EXPECT_EQ( 8, bx );
	EXPECT_EQ( 7, by );
	// The sine and cosine of a float quarter turn are not exact, so a little of the 255 may leak
	// away.
	EXPECT_GE( brightest, 250 );
	delete turned;
}

class LoadImageBufferTest : public CPaintTest
{
};

TEST_F(LoadImageBufferTest, KeepsTheAlphaOfEveryPixelAndFreesTheSurface)
{
	// Alphas are listed row by row, so with a width of 3 index 3 is pixel (0, 1), which holds 30.
	paint->AddAlphaPicture( "data/gfx/stamp.png", 3, 2, { 0, 10, 20, 30, 40, 255 } );
	CImageBuffer* buffer = LoadImageBuffer( "data/gfx/stamp.png" );
	ASSERT_NE( nullptr, buffer );
	EXPECT_EQ( 3, buffer->width );
	EXPECT_EQ( 2, buffer->height );
	// The pitch counts pixels and not bytes, so it equals the width.
	EXPECT_EQ( 3u, buffer->pitch );
	EXPECT_EQ( "data/gfx/stamp.png", buffer->name );
	EXPECT_EQ( 10u, buffer->At( 1, 0 ) );
	EXPECT_EQ( 30u, buffer->At( 0, 1 ) );
	EXPECT_EQ( 255u, buffer->At( 2, 1 ) );
	// The loaded surface is released exactly once, and the buffer read above does not depend on
	// it.
	EXPECT_EQ( 1, paint->frees );
	delete buffer;
}

TEST_F(LoadImageBufferTest, MissingFileGivesNull)
{
	// Failure is reported as null and not as an empty buffer, so callers have to check the result.
	EXPECT_EQ( nullptr, LoadImageBuffer( "data/gfx/no_such_picture.png" ) );
	EXPECT_EQ( nullptr, LoadImageBuffer( "" ) );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
