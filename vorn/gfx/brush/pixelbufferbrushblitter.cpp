/*
 * Stamps an alpha grid onto a surface: the stamp's rectangle is clipped to the surface, each
 * non-zero grid value is mixed with the pixel beneath it, and the clipped rectangle is then marked
 * dirty. Pixels are changed directly in the surface's pixel buffer if it has one, otherwise
 * through GetPixel and PutPixel.
 */
#include "vorn/gfx/brush/pixelbufferbrushblitter.h"

#include <algorithm>

#include "vorn/gfx/brush/colormixer.h"
#include "vorn/gfx/imagebuffer.h"
#include "vorn/gfx/pixel.h"

namespace vorn {

CRect< int > CPixelBufferBrushBlitter::CoveredRect(const IPixel* surface, const CImageBuffer* buffer, const math::CVector2< int >& position)
{
	// Half the size, rounded: at position 20 a width of 10 starts at 15, and a width of 5 starts
	// at 17.
	const int left = position.x - static_cast< int >( buffer->width * 0.5f + 0.5f );
	const int top = position.y - static_cast< int >( buffer->height * 0.5f + 0.5f );
	const int x0 = std::max( left, 0 );
	const int y0 = std::max( top, 0 );
	const int x1 = std::min( left + buffer->width, surface->GetWidth() );
	const int y1 = std::min( top + buffer->height, surface->GetHeight() );
	if( x1 <= x0 || y1 <= y0 )
		return CRect< int >( 0, 0, 0, 0 );
	return CRect< int >( x0, y0, x1 - x0, y1 - y0 );
}

void CPixelBufferBrushBlitter::Blit(IPixel* surface, const CImageBuffer* buffer, const math::CVector2< int >& position,
								   const CColor< unsigned char >& color, const IColorMixer* mixer, unsigned char alphaLimit)
{
	if( surface == nullptr || surface->IsNull() || buffer == nullptr || mixer == nullptr )
		return;

	const CRect< int > covered = CoveredRect( surface, buffer, position );
	if( covered.w == 0 )
		return;

	// The corner before clipping, needed to index the grid: with left at -3, surface column 0
	// reads grid column 3. It must be computed just as in CoveredRect, or the reads would shift.
	const int left = position.x - static_cast< int >( buffer->width * 0.5f + 0.5f );
	const int top = position.y - static_cast< int >( buffer->height * 0.5f + 0.5f );
	CColor< unsigned char > source( color.r, color.g, color.b, 0 );

	CImageBuffer* pixels = surface->GetPixelBuffer( false );
	const int rectX = surface->GetRectX();
	const int rectY = surface->GetRectY();
	for( int y = covered.y; y < covered.y + covered.h; ++y )
	{
		for( int x = covered.x; x < covered.x + covered.w; ++x )
		{
			const CImageBuffer::word_type v = buffer->At( x - left, y - top );
			if( v == 0 )
				continue;
			source.a = static_cast< unsigned char >( v & 0xFF );

			if( pixels )
			{
				// The pixel buffer has its own origin, so the surface's rectangle offset is added,
				// and the result is checked against the buffer's bounds.
				const int px = x + rectX;
				const int py = y + rectY;
				if( px < 0 || py < 0 || px >= pixels->width || py >= pixels->height )
					continue;
				CImageBuffer::word_type& word = pixels->Ref( px, py );
				word = mixer->Mix( source, CColor< unsigned char >( word ), alphaLimit ).Get32();
			}
			else
			{
				surface->PutPixel( x, y, mixer->Mix( source, surface->GetPixel( x, y ), alphaLimit ) );
			}
		}
	}
	// Takes surface coordinates, without the rectangle offset.
	surface->AddDirtyRect( covered );
}

CPixelBufferBrushBlitter* CPixelBufferBrushBlitter::GetShared()
{
	static CPixelBufferBrushBlitter shared;
	return &shared;
}

} // end of namespace vorn
