/*
 * Implements surfaces as pixel arrays in main memory and a factory that makes them from registered
 * sizes and colours. Pixel access and blits use coordinates relative to a surface's rectangle,
 * while filling and whole-data transfers work on the full array. Scale, angle and colour never
 * change the pixels: they show up only in the records a screen surface collects. Each surface may
 * hold a pointer to its factory, which it asks whether setters should derive copies, so the
 * factory has to outlive such calls.
 */
#include "tests/vorn/gfx/memorysurface.h"

#include <algorithm>

#include "vorn/gfx/surfacerules.h"
#include "vorn/utils/math/mathutils.h"

namespace vorn {
namespace test {

// Raised in the constructor and lowered in the destructor; clones go through the same constructor,
// so a forgotten copy shows up in the count too.
int CPixelMemory::ourLive = 0;

// Negative sizes become 0, which gives an empty surface. The colour has four parts, with alpha at
// index 3.
CPixelMemory::CPixelMemory(int w, int h, bool isScreen, CGfxFactoryMemory* factory) :
	myPixels( std::max( w, 0 ), std::max( h, 0 ) ),
	myRect( 0, 0, std::max( w, 0 ), std::max( h, 0 ) ),
	myColor( 4, 1.0f ),
	myIsScreen( isScreen ),
	myFactory( factory )
{
	++ourLive;
}

CPixelMemory::~CPixelMemory()
{
	--ourLive;
}

// With a rectangle starting at x = 10, x = 3 writes column 13. The second check is needed because
// SetRect takes any rectangle, also one reaching past the right or bottom edge of the pixels.
void CPixelMemory::PutPixel(int x, int y, const CColor< unsigned char >& color)
{
	if( x < 0 || y < 0 || x >= myRect.w || y >= myRect.h )
		return;
	const int px = x + myRect.x;
	const int py = y + myRect.y;
	if( px < myPixels.width && py < myPixels.height )
		myPixels.Ref( px, py ) = color.Get32();
}

CColor< unsigned char > CPixelMemory::GetPixel(int x, int y) const
{
	// Outside the rectangle the answer is transparent black, even where the array has a pixel.
	if( x < 0 || y < 0 || x >= myRect.w || y >= myRect.h )
		return CColor< unsigned char >( 0, 0, 0, 0 );
	return CColor< unsigned char >( myPixels.At( x + myRect.x, y + myRect.y ) );
}

void CPixelMemory::Fill(const CColor< unsigned char >& color)
{
	std::fill( myPixels.pixels.begin(), myPixels.pixels.end(), color.Get32() );
}

// Clips twice, first to the surface's rectangle, then to the array. Cleaning x = -5 with width 20
// leaves 0 to 15; if the rectangle starts at 10, columns 10 to 24 are zeroed.
void CPixelMemory::Clean(const CRect< int >& rect)
{
	const int left = std::max( rect.x, 0 );
	const int top = std::max( rect.y, 0 );
	const int right = std::min( rect.x + rect.w, myRect.w );
	const int bottom = std::min( rect.y + rect.h, myRect.h );
	for( int y = top; y < bottom; ++y )
	{
		const int py = y + myRect.y;
		if( py < 0 || py >= myPixels.height )
			continue;
		const int from = std::max( left + myRect.x, 0 );
		const int to = std::min( right + myRect.x, myPixels.width );
		// An empty or reversed range must not reach std::fill.
		if( to > from )
			std::fill( &myPixels.Ref( from, py ), &myPixels.Ref( from, py ) + ( to - from ), 0u );
	}
}

// Answers either this surface or a new one that the caller must free, so callers have to go on
// with the result. A surface without a factory, such as the fixture's screen, answers itself.
IPixel* CPixelMemory::Derived()
{
	if( myFactory == nullptr || !myFactory->deriveCopies )
		return this;
	return Clone();
}

IPixel* CPixelMemory::Resize(int w, int h)
{
	CPixelMemory* result = static_cast< CPixelMemory* >( Derived() );
	// The scale is relative to the rectangle, not to the scale before: a width of 100 resized to
	// 50 gives 0.5, and then to 100 gives 1.0. A zero size gets 1.0 to avoid dividing by zero.
	result->myScaleX = myRect.w ? static_cast< float >( w ) / myRect.w : 1.0f;
	result->myScaleY = myRect.h ? static_cast< float >( h ) / myRect.h : 1.0f;
	return result;
}

void CPixelMemory::SetScale(float sx, float sy)
{
	myScaleX = sx;
	myScaleY = sy;
}

IPixel* CPixelMemory::Rotate(float degrees)
{
	CPixelMemory* result = static_cast< CPixelMemory* >( Derived() );
	// Stored in radians and turned the other way: 90 degrees becomes 270, about 4.712. Rotate( 0 )
	// stores about 6.283, a full turn, not 0.
	result->myAngle = ( 360.0f - degrees ) * 0.017453292f;
	return result;
}

IPixel* CPixelMemory::SetAlpha(int alpha)
{
	CPixelMemory* result = static_cast< CPixelMemory* >( Derived() );
	result->myColor[ 3 ] = static_cast< float >( alpha ) / 255.0f;
	return result;
}

// Sized by the full array, with the rectangle copied afterwards, so a sub-rectangle survives.
// Recorded draws, static marks and dirty rectangles are not taken over.
IPixel* CPixelMemory::Clone()
{
	CPixelMemory* copy = new CPixelMemory( myPixels.width, myPixels.height, myIsScreen, myFactory );
	copy->myPixels = myPixels;
	copy->myRect = myRect;
	copy->myName = myName;
	copy->myScaleX = myScaleX;
	copy->myScaleY = myScaleY;
	copy->myAngle = myAngle;
	copy->myColor = myColor;
	copy->myUseCamera = myUseCamera;
	return copy;
}

CPixelData CPixelMemory::GetPixelData() const
{
	CPixelData data( myPixels.width, myPixels.height );
	for( int y = 0; y < myPixels.height; ++y )
		for( int x = 0; x < myPixels.width; ++x )
			data.At( x, y ) = CColor< unsigned char >( myPixels.At( x, y ) );
	return data;
}

void CPixelMemory::SetPixelData(const CPixelData* data)
{
	if( data == nullptr )
		return;
	// Only the overlap is written; pixels beyond the smaller size keep their value.
	for( int y = 0; y < std::min( data->GetHeight(), myPixels.height ); ++y )
		for( int x = 0; x < std::min( data->GetWidth(), myPixels.width ); ++x )
			myPixels.Ref( x, y ) = data->At( x, y ).Get32();
}

// Copies without scaling or blending, so transparent pixels overwrite too. Source pixels outside
// the rectangle are skipped and PutPixel drops those outside the target; the result is true even
// if nothing was copied.
bool CPixelMemory::CopyPixelsTo(CPixelMemory* dest, const CRect< int >& src, const CRect< int >& dst) const
{
	const int w = std::min( src.w, dst.w );
	const int h = std::min( src.h, dst.h );
	for( int y = 0; y < h; ++y )
	{
		for( int x = 0; x < w; ++x )
		{
			const int sx = src.x + x;
			const int sy = src.y + y;
			if( sx < 0 || sy < 0 || sx >= myRect.w || sy >= myRect.h )
				continue;
			dest->PutPixel( dst.x + x, dst.y + y, GetPixel( sx, sy ) );
		}
	}
	return true;
}

// Does the plain blit first, then adds the turning centre to the record that blit has just
// appended. For a target that is not a screen the centre has no effect.
bool CPixelMemory::BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst, const math::CVector2< float >& centre)
{
	const bool result = BlitTo( dest, src, dst );
	if( result && dest->GetType() == GetType() )
	{
		CPixelMemory* screen = static_cast< CPixelMemory* >( dest );
		if( screen->myIsScreen && !screen->draws.empty() )
		{
			screen->draws.back().turned = true;
			screen->draws.back().centre = centre;
		}
	}
	return result;
}

bool CPixelMemory::BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst)
{
	if( !MayBlitTo( *this, dest, "CPixelMemory" ) )
		return false;
	// Guards the cast below, which is valid only for surfaces of this class.
	if( dest->GetType() != GetType() )
		return false;

	CPixelMemory* target = static_cast< CPixelMemory* >( dest );
	if( !target->myIsScreen )
		return CopyPixelsTo( target, src, dst );

	SDrawCall call;
	call.source = this;
	call.name = myName;
	call.src = src;
	// The scale changes the size but not the position: a width of 100 at scale 0.5 is 50. In the
	// record, positions are truncated while sizes are rounded, so 50.6 gives x = 50 but a width of
	// 51.
	const float rect[ 4 ] = { static_cast< float >( dst.x ), static_cast< float >( dst.y ), dst.w * myScaleX, dst.h * myScaleY };
	STransformedRect shown;
	if( myUseCamera )
	{
		shown = Gfx::GetCamera()->TransformRect( rect, myAngle );
	}
	else
	{
		shown.x = rect[ 0 ];
		shown.y = rect[ 1 ];
		shown.w = rect[ 2 ];
		shown.h = rect[ 3 ];
		shown.angle = myAngle;
	}
	// Saturated, as a sprite from a broken file may ask for any size.
	call.dst = CRect< int >( math::TruncateToInt( shown.x ), math::TruncateToInt( shown.y ), math::TruncateToInt( shown.w + 0.5 ),
		math::TruncateToInt( shown.h + 0.5 ) );
	call.angle = shown.angle;
	call.color = myColor;
	target->draws.push_back( call );
	return true;
}

bool CPixelMemory::BlitTo(IPixel* dest)
{
	const CRect< int > whole( 0, 0, myRect.w, myRect.h );
	return BlitTo( dest, whole, whole );
}

bool CPixelMemory::HasSubRect() const
{
	// Compares with the whole array, so a rectangle larger than the pixels counts as well.
	return myRect != CRect< int >( 0, 0, myPixels.width, myPixels.height );
}

void CPixelMemory::SetProperty(unsigned int id, const CAnyContainer& value)
{
	SetSurfaceProperty( id, value, myUseCamera, myColor.data() );
}

void CPixelMemory::SetColor(const std::vector< float >& color)
{
	// Any other length is ignored, as SetAlpha relies on index 3 being there.
	if( color.size() == myColor.size() )
		myColor = color;
}

//=============================================================================

void CGfxFactoryMemory::AddImage(const std::string& file, int w, int h, const CColor< unsigned char >& fill)
{
	SImage image = { w, h, fill };
	// Adding a name again replaces its entry for later loads; surfaces already loaded stay as they
	// are.
	myImages[ file ] = image;
}

IPixel* CGfxFactoryMemory::NewBuffer(int w, int h, const CColor< unsigned char >& fill)
{
	return NewBuffer( w, h );
}

IPixel* CGfxFactoryMemory::NewBuffer(int w, int h)
{
	return new CPixelMemory( w, h, false, this );
}

// Each successful load makes a new surface. Unknown or empty names answer the shared null surface
// and are not counted in loads.
IPixel* CGfxFactoryMemory::LoadImage(const std::string& file, const CColor< unsigned char >& colorKey)
{
	std::map< std::string, SImage >::const_iterator found = myImages.find( file );
	if( file.empty() || found == myImages.end() )
		return CPixelNull::GetSingleton();

	++loads;
	CPixelMemory* surface = new CPixelMemory( found->second.w, found->second.h, false, this );
	surface->Fill( found->second.fill );
	surface->SetFileName( file );
	return surface;
}

IPixel* CGfxFactoryMemory::NewBuffer(const IPixel* source)
{
	return new CPixelMemory( 0, 0, false, this );
}

void CGfxFactoryMemory::FreeImage(IPixel* surface)
{
	// Counted before the base class gets the surface, which may be gone afterwards. Buffers from
	// NewBuffer count too, so frees can exceed loads.
	if( surface && !surface->IsNull() )
		++frees;
	CGfxFactory::FreeImage( surface );
}

} // end of namespace test
} // end of namespace vorn
