/*
 * Exercises the static Gfx functions in two states: without a factory, where requests for a
 * surface answer one shared null surface and mostly log a warning, and with the in-memory factory,
 * where they make real surfaces. The null surface, the null camera, the mapping of points by the
 * camera base class and the bounds of CImageBuffer are tested as well. Gfx keeps its factory,
 * screen and camera between calls, so tests that depend on one set it first.
 */
#include <gtest/gtest.h>

#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/gfx.h"

namespace vorn {
namespace test {
namespace {

class GfxWithoutBackEnd : public ::testing::Test
{
protected:
	void SetUp() override { Gfx::SetGfxFactory( nullptr ); }
	// A member, so it already listens when SetUp and the test body run and catches the warnings of
	// the whole test.
	CLogCatcher log;
};

TEST_F(GfxWithoutBackEnd, SurfaceFunctionsAnswerTheOneNullSurfaceAndWarnOncePerCall)
{
	IPixel* null = CPixelNull::GetSingleton();
	EXPECT_EQ( null, Gfx::NewBuffer( 10, 10 ) );
	EXPECT_EQ( null, Gfx::NewBuffer( 10, 10 ) );
	EXPECT_EQ( null, Gfx::NewBuffer( null ) );
	EXPECT_EQ( null, Gfx::LoadImage( "data/gfx/ball.png", Gfx::ColorKey() ) );
	EXPECT_EQ( 3, log.Count( "Gfx::NewBuffer() - no GFXFactory given, cannot create graphics surface." ) );
	EXPECT_EQ( 1, log.Count( "Gfx::LoadImage() - no GFXFactory given, cannot create graphics surface." ) );

	// With a fill colour it fails silently.
	const std::size_t before = log.lines.size();
	EXPECT_EQ( null, Gfx::NewBuffer( 10, 10, CColor< unsigned char >( 1, 2, 3, 4 ) ) );
	EXPECT_EQ( before, log.lines.size() );

	Gfx::PreloadImage( "a.png" );
	Gfx::UnloadImage( "a.png" );
	EXPECT_EQ( 1, log.Count( "Gfx::PreloadImage() - no GFXFactory given, cannot preload graphics surface." ) );
	EXPECT_EQ( 1, log.Count( "Gfx::UnloadImage() - no GFXFactory given, cannot preload graphics surface." ) );
	EXPECT_EQ( nullptr, Gfx::ReservedQuery( 1 ) );
}

TEST_F(GfxWithoutBackEnd, FreeImageWithoutFactoryFreesNothing)
{
	// On the stack, so a FreeImage that really deleted it would destroy it twice; the unchanged
	// live count shows that it does not.
	CPixelMemory surface( 4, 4 );
	const int live = CPixelMemory::GetLiveCount();
	Gfx::FreeImage( &surface );
	EXPECT_EQ( live, CPixelMemory::GetLiveCount() );
	EXPECT_EQ( 1, log.Count( "Gfx::FreeImage() - no GFXFactory given, cannot free graphics surface." ) );
}

TEST_F(GfxWithoutBackEnd, ScreenIsTheNullSurfaceAndNeverNull)
{
	EXPECT_EQ( CPixelNull::GetSingleton(), Gfx::GetScreen() );
	// Setting no screen brings back the null surface, so callers can use GetScreen() without
	// testing for a null pointer.
	Gfx::SetScreen( nullptr );
	EXPECT_EQ( CPixelNull::GetSingleton(), Gfx::GetScreen() );
}

TEST(PixelNull, AnswersTheNeutralValues)
{
	CPixelNull* null = CPixelNull::GetSingleton();
	EXPECT_TRUE( null->IsNull() );
	EXPECT_TRUE( null->IsEmpty() );
	EXPECT_EQ( 0, null->GetType() );
	EXPECT_TRUE( null->GetPixel( 3, 3 ) == CColor< unsigned char >( 255, 0, 255, 255 ) );
	// Operations that return a surface return the null surface itself, so chained calls go on
	// working on it.
	EXPECT_EQ( null, null->Resize( 10, 10 ) );
	EXPECT_EQ( null, null->Rotate( 90 ) );
	EXPECT_EQ( null, null->SetAlpha( 10 ) );
	EXPECT_EQ( null, null->Clone() );
	EXPECT_EQ( 0, null->GetPixelData().GetWidth() );
	EXPECT_TRUE( null->GetRect() == CRect< int >( 0, 0, 0, 0 ) );
	EXPECT_FALSE( null->BlitTo( null ) );
	EXPECT_FALSE( null->SaveTo( "x.png" ) );
	EXPECT_EQ( nullptr, null->GetBrushBlittingInterface() );
	EXPECT_TRUE( null->GetColor().empty() );
	EXPECT_EQ( 1.0f, null->GetScale().x );
}

TEST(NullCamera, IsCurrentWithoutAGameCameraAndChangesNothing)
{
	Gfx::SetCamera( nullptr );
	ICamera* camera = Gfx::GetCamera();
	ASSERT_NE( nullptr, camera );
	EXPECT_TRUE( camera->IsIdentity() );
	EXPECT_EQ( camera, Gfx::GetCamera() );

	const float rect[ 4 ] = { 10.5f, 20, 30, 40 };
	const STransformedRect shown = camera->TransformRect( rect, 1.25f );
	EXPECT_FLOAT_EQ( 10.5f, shown.x );
	EXPECT_FLOAT_EQ( 20, shown.y );
	EXPECT_FLOAT_EQ( 30, shown.w );
	EXPECT_FLOAT_EQ( 40, shown.h );
	EXPECT_FLOAT_EQ( 1.25f, shown.angle );
	EXPECT_TRUE( shown.flag );

	const int points[][ 2 ] = { { 0, 0 }, { 17, 5 }, { 1023, 767 } };
	for( const auto& point : points )
	{
		// Starts at -1, which is none of the expected values, so that a result left unwritten is
		// noticed.
		int result[ 2 ] = { -1, -1 };
		camera->DisplayToScreen( point, result );
		EXPECT_EQ( point[ 0 ], result[ 0 ] );
		EXPECT_EQ( point[ 1 ], result[ 1 ] );
	}
}

// A camera that only implements the forward transform: the base maps
// display points back through it.
class CShiftingCamera : public ICamera
{
public:
	bool IsIdentity() const override { return false; }
	STransformedRect TransformRect(const float rect[4], float angle) const override
	{
		STransformedRect r;
		// Doubling as well as shifting makes the centre of the transformed pixel differ from its
		// corner: reading the corner would give (119, 89) in the test below.
		r.x = rect[ 0 ] * 2 + 100;
		r.y = rect[ 1 ] * 2 + 50;
		r.w = rect[ 2 ] * 2;
		r.h = rect[ 3 ] * 2;
		r.angle = angle;
		return r;
	}
};

TEST(Camera, DisplayToScreenReadsTheCentreOfTheTransformedPixel)
{
	CShiftingCamera camera;
	const int point[ 2 ] = { 10, 20 };
	int result[ 2 ] = { 0, 0 };
	camera.DisplayToScreen( point, result );
	// Pixel (9.5, 19.5, 1, 1) becomes (119, 89, 2, 2), centre (120, 90).
	EXPECT_EQ( 120, result[ 0 ] );
	EXPECT_EQ( 90, result[ 1 ] );
}

class GfxWithBackEnd : public CGfxTest
{
};

TEST_F(GfxWithBackEnd, FreeImageLeavesTheNullSurfaceAndNullAlone)
{
	Gfx::FreeImage( nullptr );
	Gfx::FreeImage( CPixelNull::GetSingleton() );
	EXPECT_TRUE( CPixelNull::GetSingleton()->IsNull() );

	IPixel* surface = Gfx::NewBuffer( 3, 3 );
	// Counted after the surface is made, so freeing it has to lower the number by exactly one. The
	// calls above must leave the shared null surface usable.
	const int live = CPixelMemory::GetLiveCount();
	Gfx::FreeImage( surface );
	EXPECT_EQ( live - 1, CPixelMemory::GetLiveCount() );
}

TEST_F(GfxWithBackEnd, LoadImageGoesToTheFactory)
{
	factory->AddImage( "data/gfx/ball.png", 32, 16 );
	IPixel* image = Gfx::LoadImage( "data/gfx/ball.png", Gfx::ColorKey() );
	EXPECT_FALSE( image->IsNull() );
	EXPECT_EQ( 32, image->GetWidth() );
	EXPECT_EQ( "data/gfx/ball.png", image->GetFileName() );
	Gfx::FreeImage( image );

	// A picture that cannot be found yields the null surface and not a null pointer, which is why
	// IsNull() can be called on the result directly.
	EXPECT_TRUE( Gfx::LoadImage( "missing.png", Gfx::ColorKey() )->IsNull() );
}

// A surface with one opaque column per x in columns, in a 16 x 4 image.
IPixel* ImageWithColumns(const std::vector< int >& columns, unsigned char alpha = 255)
{
	IPixel* image = Gfx::NewBuffer( 16, 4 );
	// Each listed column is painted over all four rows, so at full alpha it sums to 4 x 255 =
	// 1020.
	for( int x : columns )
		for( int y = 0; y < 4; ++y )
			image->PutPixel( x, y, CColor< unsigned char >( 9, 9, 9, alpha ) );
	return image;
}

TEST_F(GfxWithBackEnd, FindContentColumns)
{
	// A column counts as content when its alpha, summed over the rows of the area, exceeds the
	// threshold. The result runs from the first such column to the last, blank ones between them
	// included: columns 3 and 9 give a width of 9 - 3 + 1 = 7. Row and height are those of the
	// area, unless nothing is found and all four numbers are zero.
	struct Case
	{
		std::vector< int > columns;
		CRect< int > area;
		int threshold;
		CRect< int > expected;
	};
	const Case cases[] = {
		{ {}, CRect< int >( 0, 0, 16, 4 ), 0, CRect< int >( 0, 0, 0, 0 ) },
		{ { 7 }, CRect< int >( 0, 1, 16, 3 ), 0, CRect< int >( 7, 1, 1, 3 ) },
		{ { 3, 9 }, CRect< int >( 0, 0, 16, 4 ), 0, CRect< int >( 3, 0, 7, 4 ) },
		// Outside the area: nothing.
		{ { 3 }, CRect< int >( 4, 0, 8, 4 ), 0, CRect< int >( 0, 0, 0, 0 ) },
		// 4 x 255 = 1020 does not exceed 1020.
		{ { 5 }, CRect< int >( 0, 0, 16, 4 ), 1020, CRect< int >( 0, 0, 0, 0 ) },
		{ { 5 }, CRect< int >( 0, 0, 16, 4 ), 1019, CRect< int >( 5, 0, 1, 4 ) },
	};
	for( const Case& c : cases )
	{
		IPixel* image = ImageWithColumns( c.columns );
		const CRect< int > found = Gfx::FindContentColumns( image, c.area, c.threshold );
		EXPECT_TRUE( found == c.expected ) << "got " << found.x << "," << found.y << "," << found.w << "," << found.h;
		Gfx::FreeImage( image );
	}
}

TEST_F(GfxWithBackEnd, RespaceGridMovesEveryCellToItsNewPlace)
{
	// Two 4 x 4 cells side by side; each holds one marked pixel.
	IPixel* image = Gfx::NewBuffer( 8, 4 );
	image->PutPixel( 1, 2, CColor< unsigned char >( 255, 0, 0, 255 ) );
	image->PutPixel( 6, 1, CColor< unsigned char >( 0, 255, 0, 255 ) );

	// Two cells in one row, now 6 x 5 each, make 12 x 5. The green pixel at x = 6 is in column 2
	// of the second cell, which now starts at 6, so it moves to 8.
	IPixel* spaced = Gfx::RespaceGrid( image, CRect< int >( 0, 0, 4, 4 ), CRect< int >( 0, 0, 6, 5 ) );
	ASSERT_NE( nullptr, spaced );
	EXPECT_EQ( 12, spaced->GetWidth() );
	EXPECT_EQ( 5, spaced->GetHeight() );
	EXPECT_TRUE( spaced->GetPixel( 1, 2 ) == CColor< unsigned char >( 255, 0, 0, 255 ) );
	EXPECT_TRUE( spaced->GetPixel( 8, 1 ) == CColor< unsigned char >( 0, 255, 0, 255 ) );
	// The old place of the green pixel is now the first column of the second cell and has to be
	// blank.
	EXPECT_EQ( 0, spaced->GetPixel( 6, 1 ).a );

	// A cell without width cannot divide the image; the answer is a null pointer here, not the
	// null surface.
	EXPECT_EQ( nullptr, Gfx::RespaceGrid( image, CRect< int >( 0, 0, 0, 4 ), CRect< int >( 0, 0, 6, 5 ) ) );
	Gfx::FreeImage( spaced );
	Gfx::FreeImage( image );
}

TEST_F(GfxWithBackEnd, PackGridCellsMovesContentToTheLeftEdgePlusMargin)
{
	IPixel* image = Gfx::NewBuffer( 16, 4 );
	// Cell 0 (x 0..7): content in columns 4 and 5. Cell 1 (x 8..15): columns 8..15 full.
	for( int y = 0; y < 4; ++y )
	{
		image->PutPixel( 4, y, CColor< unsigned char >( 1, 1, 1, 255 ) );
		image->PutPixel( 5, y, CColor< unsigned char >( 2, 2, 2, 255 ) );
		for( int x = 8; x < 16; ++x )
			image->PutPixel( x, y, CColor< unsigned char >( 3, 3, 3, 255 ) );
	}

	// With a margin of 1 the content of cell 0 moves from columns 4 and 5 to 1 and 2. The second
	// cell begins at 8, so its content begins at 9 and only seven of its eight columns fit before
	// the cell ends at 15.
	IPixel* packed = Gfx::PackGridCells( image, CRect< int >( 0, 0, 8, 4 ), 1 );
	ASSERT_NE( nullptr, packed );
	EXPECT_EQ( 0, packed->GetPixel( 0, 0 ).a );
	EXPECT_EQ( 1, packed->GetPixel( 1, 0 ).r );
	EXPECT_EQ( 2, packed->GetPixel( 2, 3 ).r );
	EXPECT_EQ( 0, packed->GetPixel( 3, 0 ).a );
	// Full cell: cut to 8 - 1 columns starting at its left edge + 1.
	EXPECT_EQ( 0, packed->GetPixel( 8, 0 ).a );
	EXPECT_EQ( 3, packed->GetPixel( 9, 0 ).r );
	EXPECT_EQ( 3, packed->GetPixel( 15, 0 ).r );
	// The packed image is a surface of its own, so it and its source are freed separately.
	Gfx::FreeImage( packed );
	Gfx::FreeImage( image );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn

namespace vorn {
namespace test {
namespace {

TEST(ImageBuffer, HoldsZeroedWordsAndReadsZeroOutside)
{
	CImageBuffer buffer( 3, 2 );
	EXPECT_EQ( 6, buffer.GetCount() );
	EXPECT_EQ( 3u, buffer.pitch );
	// The pitch counts words, so (2, 1) is word 1 x 3 + 2 = 5, the last of the six.
	buffer.Ref( 2, 1 ) = 200;
	EXPECT_EQ( 200u, buffer.At( 2, 1 ) );
	EXPECT_EQ( 0u, buffer.At( 0, 0 ) );
	const int outside[][ 2 ] = { { -1, 0 }, { 0, -1 }, { 3, 0 }, { 0, 2 } };
	for( const auto& p : outside )
		EXPECT_EQ( 0u, buffer.At( p[ 0 ], p[ 1 ] ) ) << p[ 0 ] << "," << p[ 1 ];

	// A view of the lower right 2 x 1 pixels of a wider buffer.
	buffer.width = 2;
	buffer.height = 1;
	buffer.xOffset = 1;
	buffer.yOffset = 1;
	// The offsets are added first: (1, 0) reads (2, 1) of the whole buffer. The pitch stays 3, the
	// width of the storage, although the view is only 2 wide.
	EXPECT_EQ( 200u, buffer.At( 1, 0 ) );
}

TEST(ImageBuffer, RefusesImpossibleSizes)
{
	CLogCatcher log;
	// Besides the negative sizes, 2^15 x 2^15 = 2^30 pixels would still fit an int and is refused
	// all the same, while 2^30 x 2 = 2^31 is one more than a 32-bit int can hold.
	const int sizes[][ 2 ] = { { -1, 5 }, { 5, -1 }, { 1 << 15, 1 << 15 }, { 1 << 30, 2 } };
	for( const auto& size : sizes )
	{
		CImageBuffer buffer( size[ 0 ], size[ 1 ] );
		// A refused buffer is still a valid object, with no pixels and a count of zero, so its
		// creator has to check the count before writing to it.
		EXPECT_EQ( 0, buffer.GetCount() );
		EXPECT_TRUE( buffer.pixels.empty() );
	}
	EXPECT_EQ( 4, log.Count( "CImageBuffer::CImageBuffer() - refusing a buffer" ) );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
