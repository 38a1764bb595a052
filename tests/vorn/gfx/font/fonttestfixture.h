#ifndef TESTS_VORN_GFX_FONT_FONTTESTFIXTURE_H
#define TESTS_VORN_GFX_FONT_FONTTESTFIXTURE_H

#include <string>
#include <vector>

#include "tests/vorn/gfx/brush/painttestfixture.h"
#include "vorn/gfx/font/font.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace vorn {
namespace test {

// Fonts drawn onto the recording screen of the in-memory back end: every
// glyph blit is one draw call with its source and destination rectangles.
class CFontTest : public CPaintTest
{
protected:
	// A font over a new image whose glyphs are given as (code, rect); line
	// height 16, space width 8, and the image drawn without the camera so
	// that destinations stay in screen pixels.
	CFont* NewFont(const std::vector< std::pair< int, CRect< int > > >& glyphs, int imageWidth = 256, int imageHeight = 256)
	{
		CFont* font = new CFont;
		IPixel* image = Gfx::NewBuffer( imageWidth, imageHeight );
		image->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( false ) );
		font->SetImage( image );
		for( const auto& glyph : glyphs )
			font->SetGlyphRect( glyph.first, glyph.second );
		font->SetLineHeight( 16 );
		font->SetSpaceWidth( 8 );
		return font;
	}

	// Every printable ASCII character 10 pixels wide and 16 high.
	CFont* NewFixedFont()
	{
		std::vector< std::pair< int, CRect< int > > > glyphs;
		for( int code = 33; code < 127; ++code )
			glyphs.push_back( std::make_pair( code, CRect< int >( 16 * ( code % 16 ), 16 * ( code / 16 ), 10, 16 ) ) );
		CFont* font = NewFont( glyphs );
		font->SetSpaceWidth( 10 );
		return font;
	}

	// Destination x of every glyph drawn since the last call.
	std::vector< int > DrawnX()
	{
		std::vector< int > xs;
		for( const SDrawCall& call : screen->draws )
			xs.push_back( call.dst.x );
		screen->draws.clear();
		return xs;
	}

	std::vector< CRect< int > > DrawnRects() { return Drawn( &SDrawCall::dst ); }

	// The glyph of the image that every draw since the last call copied.
	std::vector< CRect< int > > DrawnGlyphs() { return Drawn( &SDrawCall::src ); }

private:
	std::vector< CRect< int > > Drawn(CRect< int > SDrawCall::* rect)
	{
		std::vector< CRect< int > > rects;
		for( const SDrawCall& call : screen->draws )
			rects.push_back( call.*rect );
		screen->draws.clear();
		return rects;
	}
};

} // end of namespace test
} // end of namespace vorn

#endif
