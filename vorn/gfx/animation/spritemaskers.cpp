/*
 * Turns a progress value into a sprite's alpha or position, interpolating between the value
 * captured at construction and a target.
 */
#include "vorn/gfx/animation/spritemaskers.h"

#include <cmath>

#include "vorn/gfx/animation/externalanimator.h"
#include "vorn/gfx/sprite.h"

namespace vorn {

CSpriteSetAlphaUpdator::CSpriteSetAlphaUpdator(CSprite* sprite, unsigned char targetAlpha, int interval) :
	ISpriteMasker( sprite ),
	myTargetAlpha( targetAlpha ),
	myStartAlpha( sprite ? static_cast< unsigned char >( sprite->GetAlpha() ) : 255 ),
	myInterval( interval ),
	myCounter( 0 )
{
}

void CSpriteSetAlphaUpdator::Update(float progress)
{
	++myCounter;
	// With an interval of 3, two calls only count and the third applies its progress and restarts
	// the count. A progress within 0.0001 of 1 skips the wait, so that the fade does not stop
	// short of its target.
	if( !( std::fabs( progress - 1.0f ) < 0.0001f ) && myCounter < myInterval )
		return;
	myCounter = 0;
	if( mySprite == nullptr )
		return;
	mySprite->SetAlpha( Interpolate( myStartAlpha, myTargetAlpha, progress ) & 0xFF );
}

CSpriteMoveToUpdator::CSpriteMoveToUpdator(CSprite* sprite, int targetX, int targetY) :
	ISpriteMasker( sprite ),
	myTargetX( targetX ),
	myTargetY( targetY ),
	myStartX( sprite ? sprite->GetX() : 0 ),
	myStartY( sprite ? sprite->GetY() : 0 )
{
}

void CSpriteMoveToUpdator::Update(float progress)
{
	if( mySprite == nullptr )
		return;
	mySprite->MoveTo( Interpolate( myStartX, myTargetX, progress ), Interpolate( myStartY, myTargetY, progress ) );
}

} // end of namespace vorn
