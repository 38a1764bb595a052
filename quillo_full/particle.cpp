/*
 * Moves a sprite by keeping exact floating-point state beside it and handing that state over at
 * each step. Construction and Reset follow one path: defaults, then the sprite's own state, then a
 * step of zero length that puts the picture in place. After that the owner changes the public
 * settings and calls Update with seconds; the particle only marks itself dead and leaves removal
 * to its owner. The physics variant runs the same step first and then tests the result against a
 * sloped floor line.
 */
#include "quillo_full/particle.h"

#include <algorithm>
#include <cmath>

namespace quillo {

namespace {

const float quarterTurn = 1.5707963f;

float Clamp01(float value)
{
	return std::max( 0.0f, std::min( 1.0f, value ) );
}

// Places the picture as drawn (its image's size times its scale) with its
// middle on the point. The sprite's own centre is that of the unscaled
// image, which the back ends draw scaled from the top-left corner, so a
// growing puff placed by it would grow away to one side.
void PlaceDrawnCentre(vorn::CSprite* sprite, const CParticleVector& point)
{
	const vorn::CRect< int > rect = sprite->GetRect();
	const float w = static_cast< float >( rect.w ) * sprite->GetScaleX();
	const float h = static_cast< float >( rect.h ) * sprite->GetScaleY();
	// Adding 0.5 before floor rounds to the nearest pixel, on negative coordinates too, where a
	// bare cast would round toward zero. A picture 32 wide at scale 1.5 is drawn 48 wide, so for x
	// = 100 its left edge goes to floor( 100 - 24 + 0.5 ) = 76.
	sprite->MoveTo( static_cast< int >( std::floor( point.x - w * 0.5f + 0.5f ) ), static_cast< int >( std::floor( point.y - h * 0.5f + 0.5f ) ) );
}

CParticleVector Turned(const CParticleVector& v, float angle)
{
	const float c = std::cos( angle );
	const float s = std::sin( angle );
	return CParticleVector( c * v.x - s * v.y, s * v.x + c * v.y );
}

} // end of anonymous namespace

CParticle::CParticle(const CSpritePtr& sprite) :
	myRecyclable( true ),
	myPriority( 0 ),
	mySprite( sprite ),
	myColor( 4, 1.0f )
{
	SetDefaults();
	TakeSpriteState();
	Update( 0 );
}

CParticle::~CParticle()
{
	ReleaseSprite();
}

void CParticle::SetDefaults()
{
	myDead = false;
	myAge = 0;
	myLifeTime = 1.0f;
	myAlphaRate = 0;
	myColorRates[ 0 ] = myColorRates[ 1 ] = myColorRates[ 2 ] = 0;
	myVelocity = CParticleVector( 0, 0 );
	mySpin = 0;
	myScaleVelocity = CParticleVector( 0, 0 );
	myDrag = 0;
	myFixedAlpha = -1.0f;
	myOrientToVelocity = false;
	myDeathAnimation = false;
	myAcceleration = CParticleVector( 0, 0 );
}

void CParticle::TakeSpriteState()
{
	if( !mySprite.IsValid() )
		return;
	myPosition = mySprite->GetCenterPos();
	myAngle = mySprite->GetRotation();
	myScale = CParticleVector( mySprite->GetScaleX(), mySprite->GetScaleY() );
	const std::vector< float > color = mySprite->GetColor();
	// Update indexes four components, so a colour of another size is replaced by opaque white and
	// never stored.
	if( color.size() == 4 )
		myColor = color;
	else
		std::fill( myColor.begin(), myColor.end(), 1.0f );
}

void CParticle::Reset(const CSpritePtr& sprite)
{
	mySprite = sprite;
	SetDefaults();
	TakeSpriteState();
	Update( 0 );
}

void CParticle::ReleaseSprite()
{
	if( !mySprite.IsValid() )
		return;
	if( myDeathAnimation )
		mySprite->PlayAnimation( "death" );
	mySprite = nullptr;
}

void CParticle::Update(float dt)
{
	vorn::CSprite* sprite = mySprite.Get();
	if( sprite == nullptr )
		return;

	if( myFixedAlpha >= 0 )
	{
		sprite->SetAlpha( static_cast< int >( myFixedAlpha * 255.0f ) & 0xFF );
		// A back end may keep the sprite's alpha in its colour.
		const std::vector< float > color = sprite->GetColor();
		if( color.size() == 4 )
			myColor = color;
	}

	myAge += dt;
	if( myAge >= myLifeTime )
		myDead = true;

	if( myColorRates[ 0 ] != 0 || myColorRates[ 1 ] != 0 || myColorRates[ 2 ] != 0 || myAlphaRate != 0 )
	{
		for( int i = 0; i < 3; ++i )
			myColor[ i ] = Clamp01( myColor[ i ] + myColorRates[ i ] * dt );
		myColor[ 3 ] = Clamp01( myColor[ 3 ] + myAlphaRate * dt );
		sprite->SetColor( myColor );
	}

	myPosition.x += myVelocity.x * dt;
	myPosition.y += myVelocity.y * dt;

	float angle = myAngle + mySpin * dt;
	if( myOrientToVelocity )
	{
		// The heading replaces the spin. Flight straight down the screen gives atan2( 1, 0 ) minus
		// a quarter turn, about 0, so the unturned picture stands for falling. A zero velocity is
		// not divided by its length and gets the angle of flight to the right.
		const float length = myVelocity.Length();
		angle = length > 0 ? std::atan2( myVelocity.y / length, myVelocity.x / length ) - quarterTurn : -quarterTurn;
	}

	if( myScaleVelocity.x != 0 || myScaleVelocity.y != 0 )
	{
		myScale.x += myScaleVelocity.x * dt;
		myScale.y += myScaleVelocity.y * dt;
		sprite->SetScale( myScale.x, myScale.y );
	}

	if( angle != myAngle )
	{
		myAngle = angle;
		sprite->SetRotation( myAngle );
	}
	PlaceDrawnCentre( sprite, myPosition );

	if( myDrag != 0 )
	{
		// Drag 1 over 0.1 s keeps 0.9 of the velocity and of the growth. Acceleration is added
		// afterwards, so this step's gain is first damped in the next one.
		const float keep = 1.0f - myDrag * dt;
		myVelocity *= keep;
		myScaleVelocity *= keep;
	}
	myVelocity.x += myAcceleration.x * dt;
	myVelocity.y += myAcceleration.y * dt;
}

//.............................................................................

CPhysicsParticle::CPhysicsParticle(const CSpritePtr& sprite) :
	CParticle( sprite ),
	myFloorPoint( 620, 360 ),
	myFloorAngle( 0 ),
	myBounce( false ),
	myRestitution( 0.75f ),
	myDieOnFloor( false ),
	myKeepFloorVelocity( false )
{
	myRecyclable = false;
}

void CPhysicsParticle::Update(float dt)
{
	CParticle::Update( dt );
	// A negative age set by the owner delays the floor: the particle moves but passes the line
	// until its age reaches 0.
	if( !mySprite.IsValid() || myAge < 0 )
		return;

	// In the floor's frame the floor is the line y = floor point's y.
	CParticleVector velocity = Turned( myVelocity, -myFloorAngle );
	const CParticleVector centre = myFloorPoint + Turned( myPosition - myFloorPoint, -myFloorAngle );
	if( myKeepFloorVelocity )
		myVelocity = velocity;

	// Only motion toward the floor counts, so a particle still below the line after its bounce is
	// not flipped back. With restitution 0.75 a fall of 100 leaves as a rise of 75.
	if( velocity.y >= 0 && centre.y > myFloorPoint.y )
	{
		if( myBounce )
		{
			velocity.y *= -myRestitution;
			myVelocity = Turned( velocity, myFloorAngle );
		}
		if( myDieOnFloor )
			myDead = true;
	}
}

} // end of namespace quillo
