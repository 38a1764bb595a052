#include "vorn/gfx/brush/brushdrawing.h"

#include <algorithm>
#include <cmath>

#include "vorn/gfx/brush/brush.h"
#include "vorn/gfx/brush/mat22.h"
#include "vorn/gfx/imagebuffer.h"
#include "vorn/gfx/pixel.h"
#include "vorn/gfx/sprite.h"
#include "vorn/log.h"
#include "vorn/utils/random/random.h"

namespace vorn {

namespace {

// The float nearest to pi, as the turning has always used it.
const float WRAP_PI = 3.1415925f;

// Rounds a stamp coordinate to a pixel; a scatter from a broken brush file
// can throw a stamp far off, but never outside the integers.
int ToPixel(float value)
{
	const float limit = 1e9f;
	if( !( value > -limit ) )
		return static_cast< int >( -limit );
	if( value > limit )
		return static_cast< int >( limit );
	return static_cast< int >( value + 0.5f );
}

float Sign(float x)
{
	return x < 0 ? -1.0f : 1.0f;
}

void ChooseRandomImage(CBrush* brush)
{
	const int count = static_cast< int >( brush->GetImages().size() );
	if( count > 0 )
		brush->SelectImage( RandomInt( 0, count - 1 ) );
}

// A dash of about spacing, then a gap of about spacing: the dash counter
// after a stamp.
float DashAfterStamp(float counter, float spacing)
{
	if( spacing == 0 || counter <= spacing )
		return counter;
	counter -= 2 * spacing;
	return counter > 0 ? 2 * spacing : counter;
}

void ApplyDashRule(CBrush* brush)
{
	brush->SetDashCounter( DashAfterStamp( brush->GetDashCounter(), brush->GetSpacing() ) );
}

// Turns the picture toward the direction of travel by at most the brush's
// largest turn per stamp, over the given number of stamps.
void TurnByDirection(CBrush* brush, const math::CVector2< float >& direction, double stamps = 1)
{
	CBrushImage* image = brush->GetCurrentImage();
	const float a = std::atan2( direction.y, direction.x );
	float velocityAngle = brush->GetVelocityAngle();
	if( velocityAngle == 0 )
	{
		brush->SetVelocityAngle( a );
		image->Rotate( a );
		return;
	}
	if( velocityAngle == a || std::fabs( a - velocityAngle ) < 0.005f )
		return;

	float d = a - velocityAngle;
	if( std::fabs( d ) > WRAP_PI )
		d -= Sign( d ) * 2 * WRAP_PI;
	const double maxTurn = brush->GetMaxTurn() * stamps;
	if( std::fabs( d ) > maxTurn )
		d = static_cast< float >( Sign( d ) * maxTurn );
	velocityAngle += d;
	brush->SetVelocityAngle( velocityAngle );
	image->Rotate( velocityAngle );
}

// A step of 0 or less would never get along the segment, and a tiny one
// would stamp millions of times into the same few pixels.
float WalkingStep(CBrush* brush)
{
	const float MIN_STEP = 0.1f;
	const float step = brush->GetStep();
	if( step >= MIN_STEP )
		return step;
	const float used = step > 0 ? MIN_STEP : 1.0f;
	if( brush->TakeStepWarning() )
		CLog::GetSingleton()->Warning() << "Brush step (Repeat) is " << step << ", using a step of " << used << " pixel instead" << std::endl;
	return used;
}

// The walk shared by drawing and by the stamp centres. stamp receives the
// jittered point whenever the dash counter lets a stamp through; turn is
// called before each stamp after the first of the segment.
template< class StampFunction, class TurnFunction >
void WalkSegment(const math::CVector2< float >& from, const math::CVector2< float >& to, CBrush* brush, StampFunction stamp, TurnFunction turn)
{
	const float step = WalkingStep( brush );
	math::CVector2< float > p = from;
	const math::CVector2< float > d = to - p;
	float len = d.Length();

	const float first = step - brush->GetLeftover();
	if( first > len )
	{
		brush->SetLeftover( brush->GetLeftover() + len );
		brush->SetDashCounter( brush->GetDashCounter() + len );
		return;
	}

	math::CVector2< float > u( 0, 0 );
	if( len > 0 )
		u = math::CVector2< float >( d.x / len, d.y / len );

	p += first * u;
	float jy = RandomFloat( -brush->GetScatter().y, brush->GetScatter().y );
	float jx = RandomFloat( -brush->GetScatter().x, brush->GetScatter().x );
	brush->SetDashCounter( brush->GetDashCounter() + first );
	if( brush->GetDashCounter() > 0 )
		stamp( math::CVector2< float >( p.x + jx, p.y + jy ) );
	ApplyDashRule( brush );

	len -= first;
	brush->SetLeftover( 0 );
	const math::CVector2< float > advance = step * u;
	ChooseRandomImage( brush );
	if( len <= 0 )
		return;

	while( step <= len )
	{
		p += advance;
		jy = RandomFloat( -brush->GetScatter().y, brush->GetScatter().y );
		jx = RandomFloat( -brush->GetScatter().x, brush->GetScatter().x );
		brush->SetDashCounter( brush->GetDashCounter() + step );
		turn( u );
		if( brush->GetDashCounter() > 0 )
			stamp( math::CVector2< float >( p.x + jx, p.y + jy ) );
		ApplyDashRule( brush );

		const float rest = len - step;
		if( rest == len )
			return; // a segment too long for float steps; nothing would change
		len = rest;
		if( len <= 0 )
			return;
	}
	brush->SetLeftover( brush->GetLeftover() + len );
	brush->SetDashCounter( brush->GetDashCounter() + len );
}

// What walking a stretch of the given length does to the brush, without a
// stamp and without the random numbers of stamps: the step's phase, the dash
// counter and the turn toward the direction of travel come out as after the
// walk, so that the stamps after it fall where they would have.
void SkipWalk(double length, const math::CVector2< float >& direction, CBrush* brush)
{
	if( !( length > 0 ) )
		return;
	const double step = WalkingStep( brush );
	const double first = step - brush->GetLeftover();
	if( first > length )
	{
		brush->SetLeftover( static_cast< float >( brush->GetLeftover() + length ) );
		brush->SetDashCounter( static_cast< float >( brush->GetDashCounter() + length ) );
		return;
	}

	const double stamps = 1 + std::floor( ( length - first ) / step );
	const double rest = std::max( 0.0, length - first - ( stamps - 1 ) * step );

	// The dash counter stamp by stamp for the first stamps; past them it
	// repeats with a period of twice the spacing (steps up to the spacing)
	// or stays where it is (longer steps, which leave no gaps).
	const float spacing = brush->GetSpacing();
	float counter = DashAfterStamp( brush->GetDashCounter() + static_cast< float >( first ), spacing );
	const double exactStamps = std::min( stamps, 4096.0 );
	for( double i = 1; i < exactStamps; ++i )
		counter = DashAfterStamp( counter + static_cast< float >( step ), spacing );
	const double later = stamps - exactStamps;
	if( later > 0 && spacing == 0 )
		counter = static_cast< float >( counter + later * step );
	else if( later > 0 && step <= spacing )
	{
		const double period = 2.0 * spacing;
		double value = counter + later * step;
		value -= period * std::ceil( ( value - spacing ) / period );
		counter = static_cast< float >( value );
	}

	brush->SetLeftover( static_cast< float >( rest ) );
	brush->SetDashCounter( static_cast< float >( counter + rest ) );
	if( brush->GetRotateByVelocity() && brush->GetCurrentImage() && stamps > 1 )
		TurnByDirection( brush, direction, stamps - 1 );
}

// How far from the sprite's surface a stamp centre can still put ink on it:
// the largest picture turned any way, and the scatter.
double StampReach(CBrush* brush)
{
	int side = 0;
	for( const CBrush::ImagePtr& image : brush->GetImages() )
	{
		if( image.Get() == nullptr )
			continue;
		side = std::max( side, std::max( image->GetWidth(), image->GetHeight() ) );
		if( const CImageBuffer* source = image->GetSource() )
			side = std::max( side, std::max( source->width, source->height ) );
	}
	double scatter = std::max( std::fabs( brush->GetScatter().x ), std::fabs( brush->GetScatter().y ) );
	// A scatter out of all proportion throws the stamps anywhere: the whole
	// line is walked then, as its stamps might land anywhere.
	if( !( scatter < 1e7 ) )
		scatter = 1e7;
	return side * 0.75 + 2 + scatter;
}

// The part [t0, t1] of the segment from a to b that lies inside the box, or
// false when none does (Liang and Barsky).
bool ClipSegment(const math::CVector2< double >& a, const math::CVector2< double >& b, double left, double top, double right, double bottom,
	double& t0, double& t1)
{
	t0 = 0;
	t1 = 1;
	const double dx = b.x - a.x;
	const double dy = b.y - a.y;
	const double p[ 4 ] = { -dx, dx, -dy, dy };
	const double q[ 4 ] = { a.x - left, right - a.x, a.y - top, bottom - a.y };
	for( int i = 0; i < 4; ++i )
	{
		if( p[ i ] == 0 )
		{
			if( q[ i ] < 0 )
				return false;
			continue;
		}
		const double t = q[ i ] / p[ i ];
		if( p[ i ] < 0 )
			t0 = std::max( t0, t );
		else
			t1 = std::min( t1, t );
		if( t0 > t1 )
			return false;
	}
	return true;
}

} // end of anonymous namespace

void BrushDrawPoint(const math::CVector2< int >& point, CBrush* brush, CSprite* sprite)
{
	if( brush == nullptr || sprite == nullptr )
		return;
	CBrushImage* image = brush->GetCurrentImage();
	if( image == nullptr )
		return;

	image->SetColor( brush->GetColor() );
	image->SetPosition( point.x, point.y );
	image->Blit( sprite );
	sprite->MakeDirty();

	// The jitter is taken as radians: 0.0175 already spans a full turn.
	if( brush->GetAngleJitter() != 0 )
		image->Rotate( RandomFloat( 0, brush->GetAngleJitter() * 360.0f ) );
	ChooseRandomImage( brush );
}

void BrushDrawLine(const math::CVector2< int >& from, const math::CVector2< int >& to, CBrush* brush, CSprite* sprite)
{
	if( brush == nullptr || brush->GetCurrentImage() == nullptr )
		return;

	// Strokes come from level files: a segment reaching far beyond the
	// surface is walked only where its stamps can touch the surface.
	const math::CVector2< double > a( from.x, from.y );
	const math::CVector2< double > b( to.x, to.y );
	const double dx = b.x - a.x;
	const double dy = b.y - a.y;
	const double length = std::sqrt( dx * dx + dy * dy );
	const math::CVector2< float > direction = length > 0 ?
		math::CVector2< float >( static_cast< float >( dx / length ), static_cast< float >( dy / length ) ) : math::CVector2< float >( 0, 0 );
	IPixel* surface = sprite ? sprite->GetImageOf( sprite ) : nullptr;
	double t0 = 0;
	double t1 = 1;
	bool reaches = false;
	if( surface != nullptr && !surface->IsNull() )
	{
		const double reach = StampReach( brush );
		const double left = static_cast< double >( sprite->GetX() ) - reach;
		const double top = static_cast< double >( sprite->GetY() ) - reach;
		const double right = static_cast< double >( sprite->GetX() ) + std::max( surface->GetWidth(), surface->GetFullWidth() ) + reach;
		const double bottom = static_cast< double >( sprite->GetY() ) + std::max( surface->GetHeight(), surface->GetFullHeight() ) + reach;
		reaches = ClipSegment( a, b, left, top, right, bottom, t0, t1 );
	}
	if( !reaches )
	{
		SkipWalk( length, direction, brush );
		return;
	}

	SkipWalk( t0 * length, direction, brush );
	const math::CVector2< float > start( static_cast< float >( a.x + t0 * dx ), static_cast< float >( a.y + t0 * dy ) );
	const math::CVector2< float > end( static_cast< float >( a.x + t1 * dx ), static_cast< float >( a.y + t1 * dy ) );
	WalkSegment( start, end, brush,
		[brush, sprite]( const math::CVector2< float >& p )
		{
			BrushDrawPoint( math::CVector2< int >( ToPixel( p.x ), ToPixel( p.y ) ), brush, sprite );
		},
		[brush]( const math::CVector2< float >& travel )
		{
			if( brush->GetRotateByVelocity() && brush->GetCurrentImage() )
				TurnByDirection( brush, travel );
		} );
	SkipWalk( ( 1 - t1 ) * length, direction, brush );
}

void BrushLinePoints(const math::CVector2< int >& from, const math::CVector2< int >& to, CBrush* brush, std::vector< math::CVector2< float > >& points)
{
	if( brush == nullptr || brush->GetCurrentImage() == nullptr )
		return;

	WalkSegment( math::ToFloat( from ), math::ToFloat( to ), brush,
		[&points]( const math::CVector2< float >& p ) { points.push_back( p ); },
		[]( const math::CVector2< float >& ) {} );
}

} // end of namespace vorn
