/*
 * Slides a window between its hidden and shown positions. SlideIn and SlideOut only choose the
 * target; each Update then closes part of the gap, and IsMoving applies the same threshold to tell
 * whether steps remain.
 */
#include "quillo_full/popupwindow.h"

namespace quillo {

namespace {

// Squared pixels within which a window counts as arrived.
const float ARRIVED = 0.1f;
const float STEP = 0.35f;

float SquaredDistance( const IPopUpWindow::Position& a, const IPopUpWindow::Position& b )
{
	const float dx = a.x - b.x;
	const float dy = a.y - b.y;
	return dx * dx + dy * dy;
}

} // namespace

IPopUpWindow::IPopUpWindow( const Position& shown, const Position& hidden ) :
	myTargetPosition( hidden ),
	myCurrentPosition( hidden ),
	myHiddenPosition( hidden ),
	myShownPosition( shown ),
	myIsDone( false )
{
}

void IPopUpWindow::Update()
{
	const Position target = GetTargetPosition();
	const Position current = GetCurrentPosition();
	if( SquaredDistance( target, current ) > ARRIVED )
	{
		// A gap of 100 pixels shrinks to 65 and then 42.25, so the slide slows as it nears the
		// target.
		const Position next( current.x + STEP * ( target.x - current.x ), current.y + STEP * ( target.y - current.y ) );
		MoveTo( next );
		SetCurrentPosition( next );
	}
	else
	{
		SetCurrentPosition( target );
	}
}

bool IPopUpWindow::IsMoving() const
{
	return SquaredDistance( GetTargetPosition(), GetCurrentPosition() ) > ARRIVED;
}

} // end of namespace quillo
