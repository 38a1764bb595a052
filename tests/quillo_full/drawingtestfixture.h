#ifndef TESTS_QUILLO_FULL_DRAWINGTESTFIXTURE_H
#define TESTS_QUILLO_FULL_DRAWINGTESTFIXTURE_H

#include <string>
#include <vector>

#include "quillo_full/brushfile.h"
#include "tests/quillo_full/drawingxml.h"
#include "tests/vorn/gfx/brush/painttestfixture.h"
#include "vorn/gfx/sprite.h"

namespace quillo {
namespace test {

// An in-memory back end that paints as the shipped ones do, with brush files
// of square dots made up by the test.
class CDrawingTest : public vorn::test::CPaintTest
{
protected:
	// Brush files are read once per run; the pictures here are the test's.
	void TearDown() override
	{
		ClearBrushCache();
		vorn::test::CPaintTest::TearDown();
	}

	// A brush of one size x size picture at full strength, stamped every
	// repeat pixels without scatter or turning.
	std::string DotBrushFile( int size = 3, float repeat = 1 )
	{
		const std::string picture = "dot_" + std::to_string( size ) + ".png";
		paint->AddAlphaPicture( picture, size, size, std::vector< int >( static_cast< std::size_t >( size * size ), 255 ) );
		return WriteFile( "dot_" + std::to_string( size ) + "_" + std::to_string( repeat ) + ".xml",
			"<Brush type=\"brush_normal_alpha\"><BrushImage image_file=\"" + picture + "\"/><Repeat>" + std::to_string( repeat ) + "</Repeat></Brush>" );
	}

	// Pixels of the sprite's surface that hold any paint.
	static int PaintedPixels( vorn::CSprite* sprite )
	{
		vorn::test::CPaintSurface* surface = SurfaceOf( sprite );
		int count = 0;
		for( int y = 0; y < surface->GetHeight(); ++y )
			for( int x = 0; x < surface->GetWidth(); ++x )
				if( surface->GetPixel( x, y ).a != 0 )
					++count;
		return count;
	}

	static bool IsPainted( vorn::CSprite* sprite, int x, int y )
	{
		return SurfaceOf( sprite )->GetPixel( x, y ).a != 0;
	}
};

} // end of namespace test
} // end of namespace quillo

#endif
