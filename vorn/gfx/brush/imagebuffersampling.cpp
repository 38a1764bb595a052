#include "vorn/gfx/brush/imagebuffersampling.h"

#include <algorithm>
#include <cmath>

#include "vorn/gfx/gfx.h"

namespace vorn {

namespace {

float Value(const CImageBuffer& buffer, int x, int y)
{
	return static_cast< float >( static_cast< int >( buffer.At( x, y ) ) );
}

} // end of anonymous namespace

int SampleBilinear(const math::CVector2< float >& point, const CImageBuffer& buffer)
{
	const float fx = point.x + static_cast< float >( buffer.width ) * 0.5f;
	const float fy = point.y + static_cast< float >( buffer.height ) * 0.5f;
	// Written as a negation so that a point that is not a number reads 0.
	if( !( fx >= 0 ) || !( fy >= 0 ) )
		return 0;
	// A huge point lies outside every buffer; this also keeps the integer
	// conversion below defined.
	if( fx >= static_cast< float >( buffer.width ) + 1.0f || fy >= static_cast< float >( buffer.height ) + 1.0f )
		return 0;

	const int ix = static_cast< int >( fx );
	const int iy = static_cast< int >( fy );
	const float dx = fx - static_cast< float >( ix );
	const float dy = fy - static_cast< float >( iy );

	const float t00 = Value( buffer, ix, iy );
	const float t10 = Value( buffer, ix + 1, iy );
	const float t01 = Value( buffer, ix, iy + 1 );
	const float t11 = Value( buffer, ix + 1, iy + 1 );

	const float s = dy * ( t01 * ( 1.0f - dx ) + dx * t11 ) + ( ( 1.0f - dx ) * t00 + dx * t10 ) * ( 1.0f - dy );
	return static_cast< int >( s + 0.5f );
}

int SampleBilinearTransformed(const math::CVector2< float >& point, const math::CMat22& matrix, const CImageBuffer& buffer)
{
	return SampleBilinear( math::Mul( matrix, point ), buffer );
}

CImageBuffer* RotateImageBuffer(const CImageBuffer& source, float angle)
{
	const float hw = static_cast< float >( source.width ) * 0.5f;
	const float hh = static_cast< float >( source.height ) * 0.5f;
	// An angle from a broken brush file must not size the buffer.
	if( !std::isfinite( angle ) )
		angle = 0;
	math::CMat22 rotation;
	rotation.Set( angle );

	// Only one corner is measured: exact for the square brush pictures.
	const math::CVector2< float > corner = math::Mul( rotation, math::CVector2< float >( -hw, -hh ) );
	const float span = 2.0f * std::max( std::fabs( corner.x ), std::fabs( corner.y ) );
	const int n = static_cast< int >( span + 1.5f );
	const float m = span * 0.5f;

	CImageBuffer* result = new CImageBuffer( n, n );
	if( result->GetCount() == 0 )
		return result;

	const math::CMat22 inverse = rotation.Invert();
	const math::CVector2< float > columnStep = math::Mul( inverse, math::CVector2< float >( 1.0f, 0.0f ) );
	for( int j = 0; j < n; ++j )
	{
		math::CVector2< float > p = math::Mul( inverse, math::CVector2< float >( -m, -m + static_cast< float >( j ) ) );
		for( int i = 0; i < n; ++i )
		{
			result->Ref( i, j ) = static_cast< CImageBuffer::word_type >( SampleBilinear( p, source ) );
			p += columnStep;
		}
	}
	return result;
}

CImageBuffer* LoadImageBuffer(const std::string& file)
{
	IPixel* surface = Gfx::LoadImage( file, Gfx::ColorKey() );
	if( surface == nullptr || surface->IsNull() )
		return nullptr;

	CImageBuffer* buffer = new CImageBuffer( surface->GetWidth(), surface->GetHeight() );
	// The surface's own pixel words where it has them (alpha in their top
	// byte, as every back end packs them): four bytes a pixel instead of
	// the colour array's twenty-four.
	if( const CImageBuffer* words = surface->GetPixelBuffer( false ) )
	{
		for( int y = 0; y < buffer->height; ++y )
			for( int x = 0; x < buffer->width; ++x )
				buffer->Ref( x, y ) = words->At( x, y ) >> 24;
	}
	else
	{
		const CPixelData data = surface->GetPixelData();
		if( data.GetWidth() > 0 && data.GetHeight() > 0 )
		{
			for( int y = 0; y < buffer->height; ++y )
				for( int x = 0; x < buffer->width; ++x )
					buffer->Ref( x, y ) = data.AtClamped( x, y ).a;
		}
	}
	buffer->name = file;

	// Only the alpha values are kept; the surface would otherwise stay
	// behind, one per brush picture read.
	Gfx::FreeImage( surface );
	return buffer;
}

} // end of namespace vorn
