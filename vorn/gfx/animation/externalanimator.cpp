/*
 * Changes sprites over time through animators that enter themselves in the animation updater when
 * made and leave it when deleted. On a tick the updater calls Update, the timing turns the time
 * into progress, and Apply passes that, shaped by a formula if there is one, to a masker. The
 * updater deletes an animator that has finished.
 */
#include "vorn/gfx/animation/externalanimator.h"

#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>

#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/gfx/animation/spritemaskers.h"
#include "vorn/utils/math/mathutils.h"

namespace vorn {

namespace {

// Converts like an unsigned 32-bit store of the truncated value: negative
// results wrap, as the unsigned times they stand for do.
unsigned int WrapToUnsigned(double value)
{
	// Written as a negation so that not-a-number also ends here; the bounds keep the signed 64-bit
	// cast below defined.
	if( !( value > -9.0e18 && value < 9.0e18 ) )
		return 0;
	return static_cast< unsigned int >( static_cast< std::uint64_t >( static_cast< std::int64_t >( value ) ) & 0xFFFFFFFFu );
}

} // end of anonymous namespace

IExternalAnimator::IExternalAnimator(CSprite* sprite) :
	mySprite( sprite ),
	myFinished( false )
{
	CAnimationUpdator::GetSingleton()->AddAnimator( this );
}

IExternalAnimator::~IExternalAnimator()
{
	if( CAnimationUpdator::HasSingleton() )
		CAnimationUpdator::GetSingleton()->RemoveAnimator( this );
}

//-----------------------------------------------------------------------------

CAnimatorTiming::CAnimatorTiming(unsigned int duration_) :
	paused( false ),
	startTime( CAnimationUpdator::GetSingleton()->GetTime() ),
	duration( duration_ ),
	lastTime( startTime ),
	speedFactor( 1.0f )
{
}

bool CAnimatorTiming::Advance(unsigned int time, float& progress)
{
	// The start moves along with the time, so progress resumes where it stood: start 1000 and last
	// time 1100, paused until 1500, give start 1400, still 100 in. A zero duration also ends here,
	// before the division.
	if( paused || duration == 0 )
	{
		startTime += time - lastTime;
		lastTime = time;
		return false;
	}

	lastTime = time;
	progress = static_cast< float >( static_cast< double >( time - startTime ) / static_cast< double >( duration ) );
	return true;
}

void CAnimatorTiming::SetSpeed(float speed)
{
	if( !( speed > 0.0f ) || std::isinf( speed ) )
		return;

	// The former factor is taken out first, so that a new speed replaces the old one instead of
	// multiplying it.
	if( speedFactor != 1.0f )
	{
		const double undo = 1.0 / speedFactor;
		duration = WrapToUnsigned( duration * undo + 0.5 );
		startTime = WrapToUnsigned( lastTime - undo * ( lastTime - startTime ) + 0.5 );
	}
	if( speed == 1.0f )
	{
		speedFactor = 1.0f;
		return;
	}
	speedFactor = 1.0f / speed;
	duration = WrapToUnsigned( duration * static_cast< double >( speedFactor ) + 0.5 );
	// The start moves so that progress does not jump: at speed 2, duration 400, start 1000 and
	// last time 1100 become duration 200 and start 1050, and 100/400 equals 50/200.
	startTime = WrapToUnsigned( lastTime - static_cast< double >( speedFactor ) * ( lastTime - startTime ) );
}

//-----------------------------------------------------------------------------

CTimedAnimator::CTimedAnimator(CSprite* sprite, unsigned int duration) :
	IExternalAnimator( sprite ),
	myTiming( duration )
{
}

void CTimedAnimator::Update(unsigned int time)
{
	float progress = 0.0f;
	if( !myTiming.Advance( time, progress ) )
		return;
	// Exactly 1 is not yet finished; a tick past it is, and still applies 1 so that the end state
	// is reached.
	if( progress > 1.0f )
	{
		SetFinished( true );
		progress = 1.0f;
	}
	Apply( progress );
}

//-----------------------------------------------------------------------------

float EvaluateTimeFormula(CCalculator< float >& calculator, const std::string& formula, float progress)
{
	std::ostringstream stream;
	// The classic locale writes a dot as decimal point whatever the global locale is: "t*t" at 0.5
	// becomes "0.5*0.5".
	stream.imbue( std::locale::classic() );
	stream << progress;
	const std::string value = stream.str();

	std::string text;
	text.reserve( formula.size() + 16 );
	for( char c : formula )
	{
		if( c == 't' )
			text += value;
		else
			text += c;
	}
	return calculator.Calculate( text );
}

int Interpolate(int start, int target, float progress)
{
	const float span = static_cast< float >( static_cast< double >( target ) - static_cast< double >( start ) );
	const float product = progress * span;
	if( std::isnan( product ) )
		return start;
	// The share is cut toward zero: from 10 to 5 at 0.5 it is -2.5, cut to -2, which gives 8.
	const double sum = static_cast< double >( start ) + std::trunc( static_cast< double >( product ) );
	if( sum >= 2147483647.0 )
		return 2147483647;
	if( sum <= -2147483648.0 )
		return -2147483647 - 1;
	return static_cast< int >( sum );
}

//-----------------------------------------------------------------------------

CExternalAnimator::CExternalAnimator(ISpriteMasker* masker, unsigned int duration, const std::string& formula, bool clamp) :
	CTimedAnimator( masker ? masker->GetSprite() : nullptr, duration ),
	myMasker( masker ),
	myClamp( clamp ),
	myFormula( formula )
{
}

CExternalAnimator::~CExternalAnimator()
{
	delete myMasker;
}

void CExternalAnimator::Apply(float progress)
{
	float value = progress;
	if( !myFormula.empty() )
	{
		value = EvaluateTimeFormula( myCalculator, myFormula, progress );
		// Clamping applies to a formula's result; without a formula the progress goes on as it is.
		if( myClamp )
			value = value < 0.0f ? 0.0f : ( value > 1.0f ? 1.0f : value );
	}
	if( myMasker )
		myMasker->Update( value );
}

} // end of namespace vorn
