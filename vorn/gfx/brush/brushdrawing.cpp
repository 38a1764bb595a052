#include "vorn/gfx/brush/brushdrawing.h"

#include <cmath>

#include "vorn/gfx/brush/brush.h"
#include "vorn/gfx/brush/mat22.h"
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

// A dash of about spacing, then a gap of about spacing.
void ApplyDashRule(CBrush* brush)
{
	const float spacing = brush->GetSpacing();
	if( spacing == 0 || brush->GetDashCounter() <= spacing )
		return;
	brush->SetDashCounter( brush->GetDashCounter() - 2 * spacing );
	if( brush->GetDashCounter() > 0 )
		brush->SetDashCounter( 2 * spacing );
}

void TurnByDirection(CBrush* brush, const math::CVector2< float >& direction)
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
	if( std::fabs( d ) > brush->GetMaxTurn() )
		d = Sign( d ) * brush->GetMaxTurn();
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
void WalkSegment(const math::CVector2< int >& from, const math::CVector2< int >& to, CBrush* brush, StampFunction stamp, TurnFunction turn)
{
	const float step = WalkingStep( brush );
	math::CVector2< float > p = math::ToFloat( from );
	const math::CVector2< float > d = math::ToFloat( to ) - p;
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

	WalkSegment( from, to, brush,
		[brush, sprite]( const math::CVector2< float >& p )
		{
			BrushDrawPoint( math::CVector2< int >( ToPixel( p.x ), ToPixel( p.y ) ), brush, sprite );
		},
		[brush]( const math::CVector2< float >& direction )
		{
			if( brush->GetRotateByVelocity() && brush->GetCurrentImage() )
				TurnByDirection( brush, direction );
		} );
}

void BrushLinePoints(const math::CVector2< int >& from, const math::CVector2< int >& to, CBrush* brush, std::vector< math::CVector2< float > >& points)
{
	if( brush == nullptr || brush->GetCurrentImage() == nullptr )
		return;

	WalkSegment( from, to, brush,
		[&points]( const math::CVector2< float >& p ) { points.push_back( p ); },
		[]( const math::CVector2< float >& ) {} );
}

} // end of namespace vorn
