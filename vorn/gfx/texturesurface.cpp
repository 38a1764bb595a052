/*
 * Holds the state and arithmetic that texture surfaces of different back ends have in common:
 * scale, camera use, colour multipliers, saving and clipping. Saving asks the derived class for
 * pixels through ReadSavedPixels and encodes them as PNG.
 */
#include "vorn/gfx/texturesurface.h"

#include <algorithm>

#include "vorn/gfx/pngcodec.h"
#include "vorn/gfx/surfacerules.h"

namespace vorn {

CTextureSurface::CTextureSurface(const std::string& name)
	: myName( name )
	, myAngle( 0.0f )
	, myScaleX( 1.0f )
	, myScaleY( 1.0f )
	, myUseCamera( true )
	, myColor{ 1.0f, 1.0f, 1.0f, 1.0f }
{
}

void CTextureSurface::SetScale(float sx, float sy)
{
	myScaleX = sx;
	myScaleY = sy;
}

math::CVector2< float > CTextureSurface::GetScale() const { return math::CVector2< float >( myScaleX, myScaleY ); }

void CTextureSurface::SetProperty(unsigned int id, const CAnyContainer& value)
{
	SetSurfaceProperty( id, value, myUseCamera, myColor );
}

bool CTextureSurface::BlitTo(IPixel* dest)
{
	const CRect< int > whole( 0, 0, myRect.w, myRect.h );
	return BlitTo( dest, whole, whole );
}

bool CTextureSurface::SaveTo(const std::string& file)
{
	// The length test comes first because size() - 3 would wrap around for a shorter name. The
	// comparison is case-sensitive, so "shot.PNG" is refused.
	if( file.size() < 3 || file.compare( file.size() - 3, 3, "png" ) != 0 )
		return false;
	CPixelData pixels;
	if( !ReadSavedPixels( pixels ) )
		return false;
	CPngImage image;
	image.width = pixels.GetWidth();
	image.height = pixels.GetHeight();
	// The width is widened before multiplying, so the byte count of a large image is not computed
	// in int. Each pixel takes four bytes, stored row by row.
	image.rgba.reserve( static_cast< size_t >( image.width ) * image.height * 4 );
	for( int y = 0; y < image.height; ++y )
	{
		for( int x = 0; x < image.width; ++x )
		{
			const CColor< unsigned char >& c = pixels.At( x, y );
			image.rgba.insert( image.rgba.end(), { c.r, c.g, c.b, c.a } );
		}
	}
	image.texts.emplace_back( "Comment", "Created with LodePNG" );
	return WritePngFile( file, image );
}

std::vector< float > CTextureSurface::GetColor() const { return std::vector< float >( myColor, myColor + 4 ); }

void CTextureSurface::SetColor(const std::vector< float >& color)
{
	if( color.size() == 4 )
		std::copy( color.begin(), color.end(), myColor );
}

// With the surface at (10, 10, 50, 50) in a 64 by 64 texture, the rectangle (-5, 0, 20, 20) moves
// to (5, 10, 20, 20) and is cut to (10, 10, 15, 20).
CRect< int > CTextureSurface::CleanArea(const CRect< int >& rect, int textureWidth, int textureHeight) const
{
	const CRect< int > moved( rect.x + myRect.x, rect.y + myRect.y, rect.w, rect.h );
	const int left = std::max( { moved.x, myRect.x, 0 } );
	const int top = std::max( { moved.y, myRect.y, 0 } );
	const int right = std::min( { moved.x + moved.w, myRect.x + myRect.w, textureWidth } );
	const int bottom = std::min( { moved.y + moved.h, myRect.y + myRect.h, textureHeight } );
	// Rectangles that do not overlap would give a negative size; they end as zero instead.
	return CRect< int >( left, top, std::max( 0, right - left ), std::max( 0, bottom - top ) );
}

} // end of namespace vorn
