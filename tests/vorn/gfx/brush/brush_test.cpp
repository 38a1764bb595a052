#include <cmath>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/brush/painttestfixture.h"
#include "tests/vorn/gfx/font/testpng.h"
#include "vorn/gfx/brush/brush.h"
#include "vorn/gfx/brush/brushdrawing.h"
#include "vorn/gfx/brush/colormixer.h"
#include "vorn/gfx/brush/imagebuffersampling.h"
#include "vorn/gfx/imagebuffer.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace test {
namespace {

class BrushTest : public CPaintTest
{
protected:
	void SetUp() override
	{
		CPaintTest::SetUp();
		// The two shapes differ on purpose: big.png is the taller and wide.png the wider, so
		// neither one holds both the greatest width and the greatest height. The base SetUp() has
		// to run first, because paint is used here.
		paint->AddAlphaPicture( "big.png", 32, 32, std::vector< int >( 32 * 32, 100 ) );
		paint->AddAlphaPicture( "wide.png", 48, 16, std::vector< int >( 48 * 16, 200 ) );
	}
};

TEST_F(BrushTest, SizeIsTheDiagonalOfTheLargestPicturePlusScatter)
{
	// The scatter element stands between the two pictures, so reading must not depend on the
	// BrushImage elements being adjacent. Their relative order still has to survive.
	const std::string file = WriteFile( "sized_brush.xml",
		"<Brush type=\"brush_quillo\">\n"
		"  <BrushImage image_file=\"big.png\"/>\n"
		"  <ScatterVector x=\"3\" y=\"4\"/>\n"
		"  <BrushImage image_file=\"wide.png\"/>\n"
		"  <AngleJitter>0.5</AngleJitter>\n"
		"  <Repeat>7.5</Repeat>\n"
		"  <Spacing>12</Spacing>\n"
		"  <RotateBasedOnVelocity>1</RotateBasedOnVelocity>\n"
		"</Brush>\n" );
	CBrush* brush = NewBrushFromFile( file );
	ASSERT_EQ( 2u, brush->GetImages().size() );
	EXPECT_EQ( "big.png", brush->GetImages()[ 0 ]->GetSource()->name );
	EXPECT_EQ( "wide.png", brush->GetImages()[ 1 ]->GetSource()->name );
	// The first picture in the file is the current one until drawing picks another.
	EXPECT_EQ( brush->GetImages()[ 0 ].Get(), brush->GetCurrentImage() );
	// Width and height are maximised separately over the pictures: 48 comes from wide.png and 32
	// from big.png. The diagonal is sqrt(2304 + 1024) = 57.69, and the scatter's x of 3 makes
	// 60.69. Neither picture alone gives this, as their own diagonals are 45.25 and 50.60.
	EXPECT_NEAR( std::sqrt( 48.0f * 48 + 32 * 32 ) + 3, brush->GetWidth(), 1e-4 );
	// The same diagonal of 57.69 with the scatter's y of 4 added.
	EXPECT_NEAR( 61.69f, brush->GetHeight(), 0.01 );
	EXPECT_FLOAT_EQ( 0.5f, brush->GetAngleJitter() );
	// The step between stamps is stored in the file under the tag Repeat.
	EXPECT_FLOAT_EQ( 7.5f, brush->GetStep() );
	EXPECT_FLOAT_EQ( 12.0f, brush->GetSpacing() );
	EXPECT_TRUE( brush->GetRotateByVelocity() );
	EXPECT_EQ( 3.0f, brush->GetScatter().x );
	EXPECT_EQ( 4.0f, brush->GetScatter().y );
	EXPECT_FALSE( brush->IsEmpty() );
	delete brush;
}

TEST_F(BrushTest, TypeNameChoosesTheMixerOfEveryPicture)
{
	// Type names are matched with their case, so the upper-case eraser name falls back to the
	// quillo mixer instead of failing.
	const struct
	{
		const char* type;
		int expected;
	} cases[] = { { "brush_eraser", COLOR_MIXER_ERASER }, { "brush_normal_alpha", COLOR_MIXER_NORMAL_ALPHA }, { "BRUSH_ERASER", COLOR_MIXER_QUILLO }, { "", COLOR_MIXER_QUILLO } };
	for( const auto& c : cases )
	{
		const std::string file = WriteFile( "typed_brush.xml", std::string( "<Brush type=\"" ) + c.type + "\"><BrushImage image_file=\"big.png\"/><BrushImage image_file=\"wide.png\"/></Brush>" );
		CBrush* brush = NewBrushFromFile( file );
		EXPECT_EQ( c.expected, brush->GetMixerType() ) << c.type;
		// Each picture holds its own mixer pointer, so the type has to reach the second picture as
		// well as the current one. Comparing pointers works because GetColorMixer() hands out one
		// shared object per type.
		for( const CBrush::ImagePtr& image : brush->GetImages() )
			EXPECT_EQ( GetColorMixer( c.expected ), image->GetMixer() ) << c.type;
		delete brush;
	}
}

TEST_F(BrushTest, UnreadableFileLeavesAnEmptyBrushThatDrawsNothing)
{
	CLogCatcher log;
	CBrush* brush = NewBrushFromFile( ::testing::TempDir() + "no_such_brush.xml" );
	EXPECT_TRUE( brush->IsEmpty() );
	// Without a file the brush keeps a size of 20 x 20 although it has no picture, so a nonzero
	// size does not mean that it can draw.
	EXPECT_EQ( math::CVector2< int >( 20, 20 ), brush->GetSize() );
	EXPECT_EQ( nullptr, brush->GetCurrentImage() );

	CSprite* canvas = NewCanvas( 40, 40 );
	// A step of 5 gives the 40 pixel line room for 8 stamps, so the empty change list is due to
	// the missing pictures and not to a line that is too short.
	brush->SetStep( 5 );
	BrushDrawLine( math::CVector2< int >( 0, 10 ), math::CVector2< int >( 40, 10 ), brush, canvas );
	BrushDrawPoint( math::CVector2< int >( 10, 10 ), brush, canvas );
	EXPECT_TRUE( SurfaceOf( canvas )->changed.empty() );
	delete canvas;
	delete brush;
}

TEST_F(BrushTest, PictureWhoseFileFailsStampsNothing)
{
	// One picture names a file that cannot be loaded and the other names none. Both still take a
	// place in the list, so IsEmpty() is no test for whether a brush has pixels.
	const std::string file = WriteFile( "broken_brush.xml", "<Brush><BrushImage image_file=\"missing.png\"/><BrushImage/></Brush>" );
	CBrush* brush = NewBrushFromFile( file );
	ASSERT_EQ( 2u, brush->GetImages().size() );
	// The picture object exists while its buffer is null, so code that draws or turns has to check
	// the buffer and not just the picture.
	CBrushImage* image = brush->GetCurrentImage();
	EXPECT_EQ( nullptr, image->GetCurrent() );
	// Pictures without a buffer add nothing to the diagonal, and this brush has no scatter, which
	// leaves 0.
	EXPECT_EQ( 0.0f, brush->GetWidth() );
	image->Rotate( 1.0f );
	EXPECT_EQ( nullptr, image->GetCurrent() );

	CSprite* canvas = NewCanvas( 20, 20 );
	BrushDrawPoint( math::CVector2< int >( 10, 10 ), brush, canvas );
	EXPECT_TRUE( SurfaceOf( canvas )->changed.empty() );
	delete canvas;
	delete brush;
}

TEST_F(BrushTest, WrittenBrushReadsBackTheSame)
{
	const std::string source = WriteFile( "source_brush.xml",
		"<Brush type=\"brush_normal_alpha\"><BrushImage image_file=\"wide.png\"/><BrushImage image_file=\"big.png\"/>"
		"<ScatterVector x=\"1.25\" y=\"-2\"/><AngleJitter>0.0174533</AngleJitter><Repeat>3.3333333</Repeat><Spacing>0</Spacing>"
		"<RotateBasedOnVelocity>0</RotateBasedOnVelocity></Brush>" );
	CBrush* first = NewBrushFromFile( source );
	const std::string copy = ::testing::TempDir() + "written_brush.xml";
	// A failed write ends the test here, before the copy is read.
	ASSERT_TRUE( SaveObjectToXmlFile( *first, copy, "Brush" ) );
	CBrush* second = NewBrushFromFile( copy );
	std::remove( copy.c_str() );

	EXPECT_EQ( COLOR_MIXER_NORMAL_ALPHA, second->GetMixerType() );
	ASSERT_EQ( 2u, second->GetImages().size() );
	EXPECT_EQ( "wide.png", second->GetImages()[ 0 ]->GetSource()->name );
	EXPECT_EQ( "big.png", second->GetImages()[ 1 ]->GetSource()->name );
	EXPECT_FLOAT_EQ( 1.25f, second->GetScatter().x );
	EXPECT_FLOAT_EQ( -2.0f, second->GetScatter().y );
	// The number has been through text, so the last digits may differ. The tolerance allows for
	// that.
	EXPECT_NEAR( first->GetAngleJitter(), second->GetAngleJitter(), 1e-6 );
	EXPECT_NEAR( first->GetStep(), second->GetStep(), 1e-5 );
	EXPECT_FALSE( second->GetRotateByVelocity() );
	// Both sides should be sqrt(48 * 48 + 32 * 32) + 1.25 = 58.94, which only holds if pictures
	// and scatter both came through.
	EXPECT_FLOAT_EQ( first->GetWidth(), second->GetWidth() );
	// Two reads of the same file make separate pictures.
	EXPECT_NE( first->GetImages()[ 0 ].Get(), second->GetImages()[ 0 ].Get() );
	delete first;
	delete second;
}

TEST(Brush, ColourAlphaZeroMeansFullStrength)
{
	CBrush brush;
	brush.SetColor( CColor< unsigned char >( 1, 2, 3, 0 ) );
	EXPECT_EQ( CColor< unsigned char >( 1, 2, 3, 255 ), brush.GetColor() );
	// Alpha 1 is the nearest neighbour of the special case and is kept, so only an exact 0 is
	// replaced by 255.
	brush.SetColor( CColor< unsigned char >( 1, 2, 3, 1 ) );
	EXPECT_EQ( CColor< unsigned char >( 1, 2, 3, 1 ), brush.GetColor() );
}

TEST(Brush, SizesRoundHalfUp)
{
	CBrush brush;
	brush.SetSize( 20.4f, 21.0f );
	// Halves are rounded after dividing: 20.4 / 2 + 0.5 = 10.7 gives 10, and 21 / 2 + 0.5 = 11
	// gives 11. The radius below equals the larger half.
	EXPECT_EQ( math::CVector2< int >( 10, 11 ), brush.GetHalfSize() );
	EXPECT_EQ( math::CVector2< int >( 20, 21 ), brush.GetSize() );
	EXPECT_EQ( 11, brush.GetRadius() );
}

TEST(Brush, CopiesShareThePicturesAndFreeThemWithTheLastCopy)
{
	CBrush* original = new CBrush;
	CBrushImage* image = new CBrushImage;
	// The brush takes over the raw pointer, so the test never deletes image.
	original->AddImage( image );
	original->SetStep( 4 );
	original->SetColor( CColor< unsigned char >( 9, 8, 7, 6 ) );

	CBrush copy;
	copy = *original;
	EXPECT_EQ( image, copy.GetCurrentImage() );
	EXPECT_EQ( 4.0f, copy.GetStep() );
	EXPECT_EQ( CColor< unsigned char >( 9, 8, 7, 6 ), copy.GetColor() );
	// Each brush accounts for two holders of the picture, so two brushes make 4, and deleting one
	// leaves 2.
	EXPECT_EQ( 4, CBrush::ImagePtr::Manager::GetSingleton()->GetHolderCount( image ) );
	delete original;
	EXPECT_EQ( 2, CBrush::ImagePtr::Manager::GetSingleton()->GetHolderCount( image ) );
	// Reading the width after the original is gone shows that the copy kept the picture alive.
	EXPECT_EQ( 10, copy.GetCurrentImage()->GetWidth() );
}

TEST(BrushImage, DefaultPictureIsARampAndTurningStartsFromTheSource)
{
	CBrushImage image;
	ASSERT_NE( nullptr, image.GetSource() );
	EXPECT_EQ( image.GetSource(), image.GetCurrent() );
	EXPECT_EQ( 0u, image.GetSource()->At( 0, 0 ) );
	// The ramp's last pixel has index 99 and holds 2 * 99 = 198.
	EXPECT_EQ( 198u, image.GetSource()->At( 9, 9 ) );
	EXPECT_EQ( CColor< unsigned char >( 55, 68, 223, 0 ), image.GetColor() );
	EXPECT_EQ( GetColorMixer( COLOR_MIXER_QUILLO ), image.GetMixer() );

	image.Rotate( static_cast< float >( M_PI / 4 ) );
	// A 10 x 10 square turned by 45 degrees spans 10 * sqrt 2 = 14.14, which needs 15 pixels.
	EXPECT_EQ( 15, image.GetWidth() );
	EXPECT_NE( image.GetSource(), image.GetCurrent() );
	image.Rotate( 0.0f );
	// Turning makes a new buffer from the 10 wide source, so the result is 11 wide. Had it started
	// from the 15 wide copy, the picture would grow with every turn.
	EXPECT_EQ( 11, image.GetWidth() );
	EXPECT_EQ( 10, image.GetSource()->width );

	// Installing the source again drops the turned copy.
	image.SetImage( const_cast< CImageBuffer* >( image.GetSource() ) );
	EXPECT_EQ( image.GetSource(), image.GetCurrent() );
	EXPECT_EQ( 10, image.GetWidth() );
	// Reading a pixel shows that SetImage() did not free the buffer when it was handed the one it
	// already owned.
	EXPECT_EQ( 198u, image.GetCurrent()->At( 9, 9 ) );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn

namespace vorn {
namespace test {
namespace {

struct SShippedBrush
{
	// Path relative to VORN_SOURCE_DIR.
	const char* file;
	int mixer;
	std::size_t pictures;
	bool rotates;
};

// The brushes the game ships, read with their real pictures.
class ShippedBrushTest : public CPaintTest
{
protected:
	void AddShippedPicture(const std::string& name)
	{
		int w = 0;
		int h = 0;
		std::vector< CColor< unsigned char > > pixels;
		// A failed ASSERT leaves only this helper, not the calling test. The null checks on
		// GetSource() in the tests catch a picture that was not registered.
		ASSERT_TRUE( ReadTestPng( std::string( VORN_SOURCE_DIR ) + "/" + name, w, h, pixels ) ) << name;
		// The picture is registered under its relative path, without the source directory it was
		// read from.
		paint->AddPicture( name, w, h, pixels );
	}
};

TEST_F(ShippedBrushTest, EveryBrushReadsAndDrawsAlongItsStroke)
{
	const char* const pictures[] = {
		"data/gfx/quillo_brush_01.png", "data/gfx/quillo_brush_02.png", "data/gfx/quillo_brush_03.png",
		"data/gfx/quillo_brush_04.png", "data/gfx/quillo_brush_05.png", "data/gfx/quillo_brush_06.png",
		"data/gfx/eraser_brush_01.png", "data/gfx/dashed_brush_01.png", "data/gfx/dashed_double_brush_01.png" };
	for( const char* picture : pictures )
		AddShippedPicture( picture );

	const SShippedBrush brushes[] = {
		{ "data/gfx/quillo_brush.xml", COLOR_MIXER_QUILLO, 6, false },
		{ "data/gfx/eraser_brush.xml", COLOR_MIXER_ERASER, 1, false },
		{ "data/gfx/dashed_brush.xml", COLOR_MIXER_NORMAL_ALPHA, 1, false },
		{ "data/gfx/dashed_double_brush.xml", COLOR_MIXER_NORMAL_ALPHA, 1, true },
	};
	for( const SShippedBrush& shipped : brushes )
	{
		CBrush* brush = NewBrushFromFile( std::string( VORN_SOURCE_DIR ) + "/" + shipped.file );
		ASSERT_EQ( shipped.pictures, brush->GetImages().size() ) << shipped.file;
		EXPECT_EQ( shipped.mixer, brush->GetMixerType() ) << shipped.file;
		EXPECT_EQ( shipped.rotates, brush->GetRotateByVelocity() ) << shipped.file;
		// A step of 0 would still draw, pixel by pixel, so the stroke below would not reveal it.
		EXPECT_GT( brush->GetStep(), 0.0f ) << shipped.file;
		for( const CBrush::ImagePtr& image : brush->GetImages() )
			ASSERT_NE( nullptr, image->GetSource() ) << shipped.file;

		CSprite* canvas = NewCanvas( 200, 60 );
		CPaintSurface* surface = SurfaceOf( canvas );
		// The eraser needs something to erase.
		if( shipped.mixer == COLOR_MIXER_ERASER )
			surface->Fill( CColor< unsigned char >( 10, 20, 30, 255 ) );
		brush->SetColor( CColor< unsigned char >( 40, 40, 90, 255 ) );
		BrushDrawLine( math::CVector2< int >( 20, 30 ), math::CVector2< int >( 180, 30 ), brush, canvas );

		// Columns changed within 6 pixels of the line; dashes leave gaps.
		int changedColumns = 0;
		// The 140 columns looked at stay 10 pixels inside both ends of the line, where a stamp may
		// be missing.
		for( int x = 30; x < 170; ++x )
		{
			bool changed = false;
			for( int y = 24; y <= 36; ++y )
				changed = changed || ( shipped.mixer == COLOR_MIXER_ERASER ? surface->GetPixel( x, y ).a < 255 : surface->GetPixel( x, y ).a > 0 );
			changedColumns += changed;
		}
		// More than 60 of 140 columns is under half, which leaves room for the gaps of the dashed
		// brushes.
		EXPECT_GT( changedColumns, 60 ) << shipped.file;
		for( int x = 0; x < 200; ++x )
		{
			// Row 2 lies 28 pixels above the line, so it must keep its starting alpha: 255 on the
			// filled eraser canvas, 0 on the others.
			const CColor< unsigned char > far = surface->GetPixel( x, 2 );
			EXPECT_TRUE( shipped.mixer == COLOR_MIXER_ERASER ? far.a == 255 : far.a == 0 ) << shipped.file << " at " << x;
		}
		delete canvas;
		delete brush;
	}
}

// Brushes that turn with the stroke: their pictures keep their ink at every
// angle, so a dashed line is as dark along a slope as along the level.
TEST_F(ShippedBrushTest, TurningBrushesKeepTheirInkAtEveryAngle)
{
	AddShippedPicture( "data/gfx/dashed_double_brush_01.png" );
	CBrush* brush = NewBrushFromFile( std::string( VORN_SOURCE_DIR ) + "/data/gfx/dashed_double_brush.xml" );
	ASSERT_TRUE( brush->GetRotateByVelocity() );
	ASSERT_EQ( 1u, brush->GetImages().size() );
	const CImageBuffer* source = brush->GetImages()[ 0 ]->GetSource();
	ASSERT_NE( nullptr, source );

	// Ink is the sum of the low byte of each pixel, the part that holds the picture's alpha.
	auto ink = []( const CImageBuffer& buffer ) {
		long sum = 0;
		for( int y = 0; y < buffer.height; ++y )
			for( int x = 0; x < buffer.width; ++x )
				sum += static_cast< long >( buffer.At( x, y ) & 0xFF );
		return sum;
	};
	const long upright = ink( *source );
	// Guards the division by upright below.
	ASSERT_GT( upright, 0 );
	for( int degrees = 0; degrees < 360; degrees += 15 )
	{
		CImageBuffer* turned = RotateImageBuffer( *source, static_cast< float >( degrees ) * 3.14159265f / 180.0f );
		const double kept = static_cast< double >( ink( *turned ) ) / static_cast< double >( upright );
		// Resampling at odd angles shifts a little ink, so 5 percent either way is accepted. A
		// picture whose corners were cut off while turning would fall below that.
		EXPECT_GT( kept, 0.95 ) << degrees << " degrees";
		EXPECT_LT( kept, 1.05 ) << degrees << " degrees";
		delete turned;
	}
	delete brush;
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
