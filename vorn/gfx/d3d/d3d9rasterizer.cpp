#include "vorn/gfx/d3d/d3d9rasterizer.h"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace d3d9 {

namespace {

// Texel coordinates are kept in 16.16 fixed point; their largest magnitude
// keeps every product inside 64 bits.
const double maxFixed = 1099511627776.0; // 2^40

struct CScreenVertex
{
	double x;
	double y;
	double u;
	double v;
	D3DCOLOR diffuse;
};

// a and b mixed channel by channel, f from 0 (all a) to 256 (all b).
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f)
{
	const std::uint32_t g = 256 - f;
	const std::uint32_t redBlue = ( ( ( a & 0x00FF00FFu ) * g + ( b & 0x00FF00FFu ) * f ) >> 8 ) & 0x00FF00FFu;
	const std::uint32_t alphaGreen = ( ( ( a >> 8 ) & 0x00FF00FFu ) * g + ( ( b >> 8 ) & 0x00FF00FFu ) * f ) & 0xFF00FF00u;
	return redBlue | alphaGreen;
}

// a x b / 255 for channels 0..255, rounded.
inline std::uint32_t Multiply(std::uint32_t a, std::uint32_t b)
{
	const std::uint32_t product = a * b + 128;
	return ( product + ( product >> 8 ) ) >> 8;
}

inline std::uint32_t Channel(std::uint32_t word, int shift) { return ( word >> shift ) & 0xFF; }

// Each channel of the two words multiplied.
inline std::uint32_t Modulate(std::uint32_t a, std::uint32_t b)
{
	return Multiply( Channel( a, 24 ), Channel( b, 24 ) ) << 24 | Multiply( Channel( a, 16 ), Channel( b, 16 ) ) << 16 |
		   Multiply( Channel( a, 8 ), Channel( b, 8 ) ) << 8 | Multiply( Channel( a, 0 ), Channel( b, 0 ) );
}

// Source over destination by the source's alpha.
inline std::uint32_t BlendOver(std::uint32_t destination, std::uint32_t source)
{
	const std::uint32_t alpha = source >> 24;
	return Lerp( destination, source, alpha + ( alpha >> 7 ) );
}

std::uint32_t BlendFactor(D3DBLEND blend, std::uint32_t sourceAlpha)
{
	switch( blend )
	{
	case D3DBLEND_ZERO: return 0;
	case D3DBLEND_SRCALPHA: return sourceAlpha;
	case D3DBLEND_INVSRCALPHA: return 255 - sourceAlpha;
	default: return 255;
	}
}

// Any pair of blend factors, channel by channel, saturated.
std::uint32_t BlendAny(std::uint32_t destination, std::uint32_t source, D3DBLEND sourceBlend, D3DBLEND destBlend)
{
	const std::uint32_t alpha = source >> 24;
	const std::uint32_t fs = BlendFactor( sourceBlend, alpha );
	const std::uint32_t fd = BlendFactor( destBlend, alpha );
	std::uint32_t result = 0;
	for( int shift = 0; shift < 32; shift += 8 )
	{
		const std::uint32_t c = Multiply( Channel( source, shift ), fs ) + Multiply( Channel( destination, shift ), fd );
		result |= std::min< std::uint32_t >( c, 255 ) << shift;
	}
	return result;
}

int CeilClamped(double value, int low, int high)
{
	if( !( value > low ) )
		return low;
	if( value >= high )
		return high;
	return static_cast< int >( std::ceil( value ) );
}

long long ToFixed(double value)
{
	const double fixed = std::max( -maxFixed, std::min( maxFixed, value * 65536.0 ) );
	return static_cast< long long >( fixed < 0.0 ? fixed - 0.5 : fixed + 0.5 );
}

// An edge from its upper end (strictly above) to its lower one, and the x
// at which it crosses a row. Both triangles of a shared edge see the same
// ends in the same roles, so they compute the same values and split the
// row's pixels exactly.
struct CEdge
{
	CEdge(const CScreenVertex& upper, const CScreenVertex& lower)
		: x( upper.x )
		, y( upper.y )
		, slope( lower.y > upper.y ? ( lower.x - upper.x ) / ( lower.y - upper.y ) : 0.0 )
	{
	}

	double At(double row) const { return x + ( row - y ) * slope; }

	double x;
	double y;
	double slope;
};

class CSampler
{
public:
	CSampler(const CDeviceStates& states, bool minifies)
		: myTexture( states.texture )
		, myTexels( myTexture ? myTexture->GetTexels() : nullptr )
		, myWidth( myTexture ? myTexture->GetWidth() : 1 )
		, myHeight( myTexture ? myTexture->GetHeight() : 1 )
		, myOpaque( myTexture && myTexture->GetFormat() == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0 )
		, myWrapU( states.addressU == D3DTADDRESS_WRAP )
		, myWrapV( states.addressV == D3DTADDRESS_WRAP )
	{
		myLinear = ( minifies ? states.minFilter : states.magFilter ) == D3DTEXF_LINEAR;
	}

	bool HasTexture() const { return myTexture != nullptr; }
	bool IsLinear() const { return myLinear; }
	int GetWidth() const { return myWidth; }
	int GetHeight() const { return myHeight; }

	std::uint32_t Fetch(long long x, long long y) const
	{
		x = myWrapU ? ( ( x % myWidth ) + myWidth ) % myWidth : std::max( 0LL, std::min< long long >( x, myWidth - 1 ) );
		y = myWrapV ? ( ( y % myHeight ) + myHeight ) % myHeight : std::max( 0LL, std::min< long long >( y, myHeight - 1 ) );
		return myTexels[ y * myWidth + x ] | myOpaque;
	}

	// tx, ty: 16.16 texel coordinates measured from texel centres.
	template < bool Linear >
	std::uint32_t Sample(long long tx, long long ty) const
	{
		if( !myTexture )
			return 0xFFFFFFFFu;
		if( !Linear )
			return Fetch( ( tx + 32768 ) >> 16, ( ty + 32768 ) >> 16 );
		// Weights of 1/256 texel, rounded, so that a centre computed a hair
		// off still reads its texel alone.
		const long long qx = ( tx + 128 ) >> 8;
		const long long qy = ( ty + 128 ) >> 8;
		const long long x = qx >> 8;
		const long long y = qy >> 8;
		const std::uint32_t fx = static_cast< std::uint32_t >( qx & 255 );
		const std::uint32_t fy = static_cast< std::uint32_t >( qy & 255 );
		if( fx == 0 && fy == 0 )
			return Fetch( x, y );
		const std::uint32_t top = Lerp( Fetch( x, y ), Fetch( x + 1, y ), fx );
		if( fy == 0 )
			return top;
		return Lerp( top, Lerp( Fetch( x, y + 1 ), Fetch( x + 1, y + 1 ), fx ), fy );
	}

private:
	const CTexture* myTexture;
	const std::uint32_t* myTexels;
	int myWidth;
	int myHeight;
	std::uint32_t myOpaque;
	bool myWrapU;
	bool myWrapV;
	bool myLinear;
};

// The common case in 32-bit arithmetic: a texture clamped at its edges and
// coordinates well inside 16.16 fixed point. Where only the result's alpha
// matters when it is 0 (blending over the target), four transparent
// neighbours give transparent black at once.
class CClampedSampler
{
public:
	CClampedSampler(const CTexture& texture)
		: myTexels( texture.GetTexels() )
		, myWidth( texture.GetWidth() )
		, myMaxX( texture.GetWidth() - 1 )
		, myMaxY( texture.GetHeight() - 1 )
		, myOpaque( texture.GetFormat() == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0 )
	{
	}

	template < bool Linear, bool SkipTransparent >
	std::uint32_t Sample(int tx, int ty) const
	{
		if( !Linear )
			return Texel( Clamp( ( tx + 32768 ) >> 16, myMaxX ), Clamp( ( ty + 32768 ) >> 16, myMaxY ) );
		const int qx = ( tx + 128 ) >> 8;
		const int qy = ( ty + 128 ) >> 8;
		const int x = qx >> 8;
		const int y = qy >> 8;
		const std::uint32_t fx = static_cast< std::uint32_t >( qx & 255 );
		const std::uint32_t fy = static_cast< std::uint32_t >( qy & 255 );
		const int x0 = Clamp( x, myMaxX ), x1 = Clamp( x + 1, myMaxX );
		const std::uint32_t* row0 = myTexels + static_cast< size_t >( Clamp( y, myMaxY ) ) * myWidth;
		const std::uint32_t* row1 = myTexels + static_cast< size_t >( Clamp( y + 1, myMaxY ) ) * myWidth;
		const std::uint32_t a = row0[ x0 ] | myOpaque, b = row0[ x1 ] | myOpaque;
		const std::uint32_t c = row1[ x0 ] | myOpaque, d = row1[ x1 ] | myOpaque;
		if( SkipTransparent && ( a | b | c | d ) < 0x01000000u )
			return 0;
		const std::uint32_t top = fx ? Lerp( a, b, fx ) : a;
		if( fy == 0 )
			return top;
		return Lerp( top, fx ? Lerp( c, d, fx ) : c, fy );
	}

private:
	static int Clamp(int value, int high) { return value < 0 ? 0 : ( value > high ? high : value ); }
	std::uint32_t Texel(int x, int y) const { return myTexels[ static_cast< size_t >( y ) * myWidth + x ] | myOpaque; }

	const std::uint32_t* myTexels;
	int myWidth;
	int myMaxX;
	int myMaxY;
	std::uint32_t myOpaque;
};

enum EBlend
{
	BLEND_NONE,
	BLEND_OVER,
	BLEND_ANY
};

// What the first stage makes of a texel and a diffuse colour.
std::uint32_t StageArgument(DWORD argument, std::uint32_t texel, std::uint32_t diffuse)
{
	return argument == D3DTA_TEXTURE ? texel : diffuse;
}

std::uint32_t StageOperation(D3DTEXTUREOP op, std::uint32_t arg1, std::uint32_t arg2, std::uint32_t diffuse)
{
	switch( op )
	{
	case D3DTOP_SELECTARG1: return arg1;
	case D3DTOP_SELECTARG2: return arg2;
	case D3DTOP_MODULATE: return Modulate( arg1, arg2 );
	default: return diffuse;
	}
}

std::uint32_t Stage(const CDeviceStates& states, std::uint32_t texel, std::uint32_t diffuse)
{
	const std::uint32_t color = StageOperation( states.colorOp, StageArgument( states.colorArg1, texel, diffuse ),
												StageArgument( states.colorArg2, texel, diffuse ), diffuse );
	const std::uint32_t alpha = StageOperation( states.alphaOp, StageArgument( states.alphaArg1, texel, diffuse ),
												StageArgument( states.alphaArg2, texel, diffuse ), diffuse );
	return ( alpha & 0xFF000000u ) | ( color & 0x00FFFFFFu );
}

// The stage as texel x factor, when the operations allow it: a modulation
// of texture and diffuse multiplies by the diffuse channel, a selection of
// the texture by 255. False for anything else.
bool StageFactor(D3DTEXTUREOP op, DWORD arg1, DWORD arg2, std::uint32_t diffuse, int shift, std::uint32_t& factor)
{
	const bool modulates = op == D3DTOP_MODULATE && ( ( arg1 == D3DTA_TEXTURE && arg2 == D3DTA_DIFFUSE ) ||
													 ( arg1 == D3DTA_DIFFUSE && arg2 == D3DTA_TEXTURE ) );
	const bool selects = ( op == D3DTOP_SELECTARG1 && arg1 == D3DTA_TEXTURE ) || ( op == D3DTOP_SELECTARG2 && arg2 == D3DTA_TEXTURE );
	if( modulates )
		factor |= diffuse & ( 0xFFu << shift );
	else if( selects )
		factor |= 0xFFu << shift;
	return modulates || selects;
}

struct CSpan
{
	std::uint32_t* pixels;
	int count;
	long long tx;
	long long ty;
	long long dtx;
	long long dty;
};

inline void Write(std::uint32_t& pixel, std::uint32_t color, EBlend blend, const CDeviceStates& states)
{
	if( blend == BLEND_NONE )
		pixel = color;
	else if( blend == BLEND_OVER )
	{
		if( color >= 0xFF000000u )
			pixel = color;
		else if( color >= 0x01000000u )
			pixel = BlendOver( pixel, color );
	}
	else
		pixel = BlendAny( pixel, color, states.sourceBlend, states.destBlend );
}

// Fast: the clamped sampler in 32-bit coordinates (see CanShadeFast).
template < bool Linear, bool Factor, EBlend Blend, bool Fast >
void ShadeSpan(const CSpan& span, const CSampler& sampler, std::uint32_t factor, const CDeviceStates& states)
{
	if constexpr( Fast )
	{
		const CClampedSampler clamped( *states.texture );
		int tx = static_cast< int >( span.tx );
		int ty = static_cast< int >( span.ty );
		const int dtx = static_cast< int >( span.dtx );
		const int dty = static_cast< int >( span.dty );
		for( int i = 0; i < span.count; ++i, tx += dtx, ty += dty )
		{
			std::uint32_t color = clamped.Sample< Linear, Blend == BLEND_OVER >( tx, ty );
			if( Factor )
				color = Modulate( color, factor );
			Write( span.pixels[ i ], color, Blend, states );
		}
	}
	else
	{
		long long tx = span.tx;
		long long ty = span.ty;
		for( int i = 0; i < span.count; ++i, tx += span.dtx, ty += span.dty )
		{
			std::uint32_t color = sampler.Sample< Linear >( tx, ty );
			if( Factor )
				color = Modulate( color, factor );
			Write( span.pixels[ i ], color, Blend, states );
		}
	}
}

typedef void (*SpanShader)(const CSpan&, const CSampler&, std::uint32_t, const CDeviceStates&);

template < bool Linear, bool Factor, bool Fast >
SpanShader ChooseBlend(EBlend blend)
{
	switch( blend )
	{
	case BLEND_NONE: return &ShadeSpan< Linear, Factor, BLEND_NONE, Fast >;
	case BLEND_OVER: return &ShadeSpan< Linear, Factor, BLEND_OVER, Fast >;
	default: return &ShadeSpan< Linear, Factor, BLEND_ANY, Fast >;
	}
}

template < bool Fast >
SpanShader ChooseShader(bool linear, bool factor, EBlend blend)
{
	if( linear )
		return factor ? ChooseBlend< true, true, Fast >( blend ) : ChooseBlend< true, false, Fast >( blend );
	return factor ? ChooseBlend< false, true, Fast >( blend ) : ChooseBlend< false, false, Fast >( blend );
}

// Whether the span's texel coordinates stay well inside 32 bits from its
// first pixel to its last.
bool FitsFast(const CSpan& span)
{
	const long long limit = 1LL << 30;
	const long long lastX = span.tx + span.dtx * span.count;
	const long long lastY = span.ty + span.dty * span.count;
	return std::llabs( span.tx ) < limit && std::llabs( span.ty ) < limit && std::llabs( lastX ) < limit && std::llabs( lastY ) < limit;
}

// The rare case of diffuse colours that differ between the vertices, or of
// stage operations outside the texel x factor form: every pixel computed on
// its own.
struct CGradients
{
	double dudx, dudy, dvdx, dvdy;
	double dcdx[ 4 ], dcdy[ 4 ];
};

void ShadePixelByPixel(std::uint32_t* pixels, int px0, int px1, int py, const CScreenVertex& a, const CGradients& g,
					   const CSampler& sampler, const CDeviceStates& states, EBlend blend, bool varying)
{
	for( int px = px0; px < px1; ++px )
	{
		const double dx = px - a.x;
		const double dy = py - a.y;
		const double u = a.u + g.dudx * dx + g.dudy * dy;
		const double v = a.v + g.dvdx * dx + g.dvdy * dy;
		const long long tx = ToFixed( u * sampler.GetWidth() - 0.5 );
		const long long ty = ToFixed( v * sampler.GetHeight() - 0.5 );
		const std::uint32_t texel = sampler.IsLinear() ? sampler.Sample< true >( tx, ty ) : sampler.Sample< false >( tx, ty );
		std::uint32_t diffuse = a.diffuse;
		if( varying )
		{
			diffuse = 0;
			for( int c = 0; c < 4; ++c )
			{
				const double value = Channel( a.diffuse, c * 8 ) + g.dcdx[ c ] * dx + g.dcdy[ c ] * dy;
				diffuse |= static_cast< std::uint32_t >( std::lround( std::max( 0.0, std::min( 255.0, value ) ) ) ) << ( c * 8 );
			}
		}
		const std::uint32_t color = Stage( states, texel, diffuse );
		std::uint32_t& pixel = pixels[ px ];
		if( blend == BLEND_NONE )
			pixel = color;
		else if( blend == BLEND_OVER )
			pixel = BlendOver( pixel, color );
		else
			pixel = BlendAny( pixel, color, states.sourceBlend, states.destBlend );
	}
}

void DrawTriangle(const CRenderTarget& target, const CScreenVertex& a, const CScreenVertex& b, const CScreenVertex& c,
				  const CDeviceStates& states, EBlend blend)
{
	const double det = ( b.x - a.x ) * ( c.y - a.y ) - ( c.x - a.x ) * ( b.y - a.y );
	if( det == 0.0 || !std::isfinite( det ) )
		return;

	CGradients g;
	g.dudx = ( ( b.u - a.u ) * ( c.y - a.y ) - ( c.u - a.u ) * ( b.y - a.y ) ) / det;
	g.dudy = ( ( c.u - a.u ) * ( b.x - a.x ) - ( b.u - a.u ) * ( c.x - a.x ) ) / det;
	g.dvdx = ( ( b.v - a.v ) * ( c.y - a.y ) - ( c.v - a.v ) * ( b.y - a.y ) ) / det;
	g.dvdy = ( ( c.v - a.v ) * ( b.x - a.x ) - ( b.v - a.v ) * ( c.x - a.x ) ) / det;
	if( !std::isfinite( g.dudx ) || !std::isfinite( g.dudy ) || !std::isfinite( g.dvdx ) || !std::isfinite( g.dvdy ) )
		return;
	const bool varying = a.diffuse != b.diffuse || a.diffuse != c.diffuse;
	for( int channel = 0; channel < 4; ++channel )
	{
		const double ca = Channel( a.diffuse, channel * 8 );
		const double cb = Channel( b.diffuse, channel * 8 );
		const double cc = Channel( c.diffuse, channel * 8 );
		g.dcdx[ channel ] = ( ( cb - ca ) * ( c.y - a.y ) - ( cc - ca ) * ( b.y - a.y ) ) / det;
		g.dcdy[ channel ] = ( ( cc - ca ) * ( b.x - a.x ) - ( cb - ca ) * ( c.x - a.x ) ) / det;
	}

	CSampler probe( states, false );
	// Texels per pixel along the larger direction decide between the
	// minifying and the magnifying filter.
	const double texelsX = std::fabs( g.dudx * probe.GetWidth() ) + std::fabs( g.dvdx * probe.GetHeight() );
	const double texelsY = std::fabs( g.dudy * probe.GetWidth() ) + std::fabs( g.dvdy * probe.GetHeight() );
	const CSampler sampler( states, std::max( texelsX, texelsY ) > 1.0 );

	std::uint32_t factor = 0;
	const bool byFactor = !varying &&
						  StageFactor( states.colorOp, states.colorArg1, states.colorArg2, a.diffuse, 0, factor ) &&
						  StageFactor( states.colorOp, states.colorArg1, states.colorArg2, a.diffuse, 8, factor ) &&
						  StageFactor( states.colorOp, states.colorArg1, states.colorArg2, a.diffuse, 16, factor ) &&
						  StageFactor( states.alphaOp, states.alphaArg1, states.alphaArg2, a.diffuse, 24, factor );
	const bool clamped = states.texture && states.addressU == D3DTADDRESS_CLAMP && states.addressV == D3DTADDRESS_CLAMP;
	const SpanShader shader = byFactor ? ChooseShader< false >( sampler.IsLinear(), factor != 0xFFFFFFFFu, blend ) : nullptr;
	const SpanShader fastShader = byFactor && clamped ? ChooseShader< true >( sampler.IsLinear(), factor != 0xFFFFFFFFu, blend ) : nullptr;

	// Top to bottom.
	const CScreenVertex* v[ 3 ] = { &a, &b, &c };
	std::sort( v, v + 3, [](const CScreenVertex* p, const CScreenVertex* q) { return p->y < q->y; } );
	const CScreenVertex& top = *v[ 0 ];
	const CScreenVertex& middle = *v[ 1 ];
	const CScreenVertex& bottom = *v[ 2 ];

	const int rowBegin = CeilClamped( top.y, 0, target.height );
	const int rowEnd = CeilClamped( bottom.y, 0, target.height );
	const long long dtx = ToFixed( g.dudx * sampler.GetWidth() );
	const long long dty = ToFixed( g.dvdx * sampler.GetHeight() );
	const CEdge longEdge( top, bottom );
	const CEdge upperEdge( top, middle );
	const CEdge lowerEdge( middle, bottom );
	for( int py = rowBegin; py < rowEnd; ++py )
	{
		const double y = py;
		const double xLong = longEdge.At( y );
		const double xShort = y < middle.y ? upperEdge.At( y ) : lowerEdge.At( y );
		const int px0 = CeilClamped( std::min( xLong, xShort ), 0, target.width );
		const int px1 = CeilClamped( std::max( xLong, xShort ), 0, target.width );
		if( px0 >= px1 )
			continue;
		std::uint32_t* row = target.pixels + static_cast< size_t >( py ) * target.width;
		if( shader == nullptr )
		{
			ShadePixelByPixel( row, px0, px1, py, a, g, sampler, states, blend, varying );
			continue;
		}
		const double dx = px0 - a.x;
		const double dy = y - a.y;
		CSpan span;
		span.pixels = row + px0;
		span.count = px1 - px0;
		span.tx = ToFixed( ( a.u + g.dudx * dx + g.dudy * dy ) * sampler.GetWidth() - 0.5 );
		span.ty = ToFixed( ( a.v + g.dvdx * dx + g.dvdy * dy ) * sampler.GetHeight() - 0.5 );
		span.dtx = dtx;
		span.dty = dty;
		( fastShader && FitsFast( span ) ? fastShader : shader )( span, sampler, factor, states );
	}
}

double Snap(double value)
{
	// Far outside any target nothing is snapped (nor needs to be).
	if( !( std::fabs( value ) < 1e12 ) )
		return value;
	return std::round( value * 256.0 ) / 256.0;
}

CScreenVertex ToScreen(const CVertex& vertex, const CRenderTarget& target)
{
	// Positions are snapped to 1/256 pixel, as rasterisers do: a corner
	// meant to lie on a whole pixel lands there exactly, whatever rounding
	// its trip through clip space left.
	CScreenVertex screen;
	screen.x = Snap( ( static_cast< double >( vertex.x ) + 1.0 ) * 0.5 * target.width );
	screen.y = Snap( ( 1.0 - static_cast< double >( vertex.y ) ) * 0.5 * target.height );
	screen.u = vertex.u;
	screen.v = vertex.v;
	screen.diffuse = vertex.diffuse;
	return screen;
}

bool IsFinite(const CScreenVertex& v)
{
	return std::isfinite( v.x ) && std::isfinite( v.y ) && std::isfinite( v.u ) && std::isfinite( v.v );
}

void BlendPixel(const CRenderTarget& target, int x, int y, D3DCOLOR color)
{
	if( x < 0 || y < 0 || x >= target.width || y >= target.height )
		return;
	std::uint32_t& pixel = target.pixels[ static_cast< size_t >( y ) * target.width + x ];
	pixel = BlendOver( pixel, color );
}

// The segment cut to the rectangle [low, high] in both directions
// (Liang-Barsky); false when nothing of it is inside.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double lowX, double lowY, double highX, double highY)
{
	double t0 = 0.0, t1 = 1.0;
	const double dx = x1 - x0, dy = y1 - y0;
	const double p[ 4 ] = { -dx, dx, -dy, dy };
	const double q[ 4 ] = { x0 - lowX, highX - x0, y0 - lowY, highY - y0 };
	for( int i = 0; i < 4; ++i )
	{
		if( p[ i ] == 0.0 )
		{
			if( q[ i ] < 0.0 )
				return false;
			continue;
		}
		const double t = q[ i ] / p[ i ];
		if( p[ i ] < 0.0 )
			t0 = std::max( t0, t );
		else
			t1 = std::min( t1, t );
		if( t0 > t1 )
			return false;
	}
	const double sx = x0, sy = y0;
	x0 = sx + t0 * dx;
	y0 = sy + t0 * dy;
	x1 = sx + t1 * dx;
	y1 = sy + t1 * dy;
	return true;
}

} // namespace

void ClearTarget(const CRenderTarget& target, D3DCOLOR color)
{
	std::fill( target.pixels, target.pixels + static_cast< size_t >( target.width ) * target.height, color );
}

void DrawTriangleStrip(const CRenderTarget& target, const CVertex* vertices, unsigned int count, const CDeviceStates& states)
{
	EBlend blend = BLEND_NONE;
	if( states.alphaBlend )
		blend = ( states.sourceBlend == D3DBLEND_SRCALPHA && states.destBlend == D3DBLEND_INVSRCALPHA ) ? BLEND_OVER : BLEND_ANY;

	for( unsigned int i = 0; i + 2 < count; ++i )
	{
		const CScreenVertex a = ToScreen( vertices[ i ], target );
		const CScreenVertex b = ToScreen( vertices[ i + 1 ], target );
		const CScreenVertex c = ToScreen( vertices[ i + 2 ], target );
		if( IsFinite( a ) && IsFinite( b ) && IsFinite( c ) )
			DrawTriangle( target, a, b, c, states, blend );
	}
}

void DrawLineStrip(const CRenderTarget& target, const D3DXVECTOR2* points, unsigned int count, D3DCOLOR color)
{
	for( unsigned int i = 0; i + 1 < count; ++i )
	{
		double x0 = points[ i ].x, y0 = points[ i ].y;
		double x1 = points[ i + 1 ].x, y1 = points[ i + 1 ].y;
		if( !std::isfinite( x0 ) || !std::isfinite( y0 ) || !std::isfinite( x1 ) || !std::isfinite( y1 ) )
			continue;
		// The segment is cut to the target (with a pixel to spare, so that a
		// cut end is never a pixel that should show) first, so that no far
		// point costs a long walk.
		if( !ClipSegment( x0, y0, x1, y1, -1.5, -1.5, target.width + 0.5, target.height + 0.5 ) )
			continue;
		const long long ax = std::llround( std::floor( x0 + 0.5 ) ), ay = std::llround( std::floor( y0 + 0.5 ) );
		const long long bx = std::llround( std::floor( x1 + 0.5 ) ), by = std::llround( std::floor( y1 + 0.5 ) );
		const long long dx = std::llabs( bx - ax ), dy = -std::llabs( by - ay );
		const long long sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
		long long error = dx + dy;
		long long x = ax, y = ay;
		// Bresenham, leaving out the segment's last pixel, which is the next
		// segment's first.
		while( x != bx || y != by )
		{
			BlendPixel( target, static_cast< int >( x ), static_cast< int >( y ), color );
			const long long twice = 2 * error;
			if( twice >= dy )
			{
				error += dy;
				x += sx;
			}
			if( twice <= dx )
			{
				error += dx;
				y += sy;
			}
		}
	}
}

} // end of namespace d3d9
} // end of namespace vorn
