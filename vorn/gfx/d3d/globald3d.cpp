/*
 * Converts external positions to the internal size and draws polygon outlines through the Direct3D
 * line object. SetExternalCoordinates() stores the size that MapToInternal() scales by, so it has
 * to be called first. DrawPolygonOutlines() sends each point through the camera, hands the points
 * over in pieces and marks the list as drawn.
 */
#include "vorn/gfx/d3d/globald3d.h"

#include <algorithm>
#include <cmath>

#include "vorn/gfx/gfx.h"
#include "vorn/log.h"

namespace vorn {
namespace impl {

namespace {

float Scale(int internalSize, int externalSize)
{
	return externalSize != 0 ? static_cast< float >( internalSize ) / static_cast< float >( externalSize ) : 0.0f;
}

// Points handed to the line object at a time.
const size_t MaxPointsPerDraw = 256;

// The line object's colour word: A8R8G8B8.
d3d9::D3DCOLOR LineColor(const CColor< unsigned char >& c)
{
	return static_cast< d3d9::D3DCOLOR >( c.a ) << 24 | static_cast< d3d9::D3DCOLOR >( c.r ) << 16 |
		   static_cast< d3d9::D3DCOLOR >( c.g ) << 8 | c.b;
}

} // namespace

void CGlobalD3D::CCoordinateTransform::SetExternalCoordinates(int width, int height)
{
	myExternalWidth = width;
	myExternalHeight = height;

	const float external = height != 0 ? static_cast< float >( width ) / static_cast< float >( height ) : 0.0f;
	const float internal = static_cast< float >( myInternalWidth ) / static_cast< float >( myInternalHeight );
	// When the two shapes agree, myAdjustedWidth keeps its earlier value.
	if( std::fabs( external - internal ) < 0.0001f )
		return;

	CLog* log = CLog::GetSingleton();
	log->Error() << "Weird aspect ration, the probably doesn't run properly" << std::endl;
	const float adjusted = static_cast< float >( myInternalHeight ) * external;
	// With 800 x 600 inside and 1920 x 1080 outside this is 600 * 1.7778, cut to 1066. A value too
	// large for an int becomes 0, since casting it would be undefined.
	myAdjustedWidth = std::isfinite( adjusted ) && std::fabs( adjusted ) < 2147483520.0f ? static_cast< int >( adjusted ) : 0;
	log->Debug() << "SetExternalCoordinates() - new_internal_width: " << myAdjustedWidth << std::endl;
}

math::CVector2< int > CGlobalD3D::CCoordinateTransform::MapToInternal(const math::CVector2< int >& point) const
{
	if( myInternalWidth == myExternalWidth && myInternalHeight == myExternalHeight )
		return point;
	// An external side of 0 scales to 0. From 1600 x 1200 to 800 x 600, (101, 50) becomes (50,
	// 25), cut towards zero.
	const float x = Scale( myInternalWidth, myExternalWidth ) * static_cast< float >( point.x );
	const float y = Scale( myInternalHeight, myExternalHeight ) * static_cast< float >( point.y );
	return math::CVector2< int >( static_cast< int >( x ), static_cast< int >( y ) );
}

void DrawPolygonOutlines(CPolygonOutlineList& outlines, d3d9::ID3DXLine* line)
{
	const ICamera* camera = Gfx::GetCamera();
	d3d9::D3DXVECTOR2 points[ MaxPointsPerDraw ];
	for( const CPolygonOutlineList::CPolygon& polygon : outlines.GetPolygons() )
	{
		const d3d9::D3DCOLOR color = LineColor( polygon.color );
		const size_t count = polygon.points.size();
		// Each piece starts where the one before ended.
		for( size_t first = 0; first + 1 < count || ( first == 0 && count == 1 ); first += MaxPointsPerDraw - 1 )
		{
			// 300 points go as points 0 to 255 and then 255 to 299. A line leaves out its last
			// point, so the shared one is not blended twice. A single point is still handed over;
			// an empty polygon never gets here.
			const size_t pieceCount = std::min< size_t >( MaxPointsPerDraw, count - first );
			for( size_t i = 0; i < pieceCount; ++i )
			{
				const math::CVector2< int >& point = polygon.points[ first + i ];
				const float rect[ 4 ] = { static_cast< float >( point.x ), static_cast< float >( point.y ), 0.0f, 0.0f };
				const STransformedRect shown = camera->TransformRect( rect, 0.0f );
				points[ i ] = d3d9::D3DXVECTOR2{ shown.x, shown.y };
			}
			line->Draw( points, static_cast< d3d9::DWORD >( pieceCount ), color );
		}
	}
	outlines.MarkDrawn();
}

} // end of namespace impl
} // end of namespace vorn
