/*
 * Moves a sprite on a straight line from the position it had at construction to a target. The
 * inherited timing calls Apply with the progress; CMoveFunction passes it through a formula before
 * the shared interpolation.
 */
#include "vorn/gfx/animation/moveanimators.h"

#include "vorn/gfx/sprite.h"

namespace vorn {

CMoveBasic::CMoveBasic(CSprite* sprite, int targetX, int targetY, unsigned int duration) :
	CTimedAnimator( sprite, duration ),
	myTargetX( targetX ),
	myTargetY( targetY ),
	myStartX( sprite ? sprite->GetX() : 0 ),
	myStartY( sprite ? sprite->GetY() : 0 )
{
}

void CMoveBasic::Apply(float progress)
{
	if( mySprite == nullptr )
		return;
	mySprite->MoveTo( Interpolate( myStartX, myTargetX, progress ), Interpolate( myStartY, myTargetY, progress ) );
}

CMoveFunction::CMoveFunction(CSprite* sprite, int targetX, int targetY, unsigned int duration, const std::string& formula) :
	CMoveBasic( sprite, targetX, targetY, duration ),
	myFormula( formula )
{
}

void CMoveFunction::Apply(float progress)
{
	// The formula's value replaces the progress: 1.2 on a move from 0 to 100 gives about 120.
	CMoveBasic::Apply( EvaluateTimeFormula( myCalculator, myFormula, progress ) );
}

} // end of namespace vorn
