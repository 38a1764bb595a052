#ifndef QUILLO_UI_SIMPLEANIMATION_H
#define QUILLO_UI_SIMPLEANIMATION_H

#include "vorn/gfx/sprite.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

class INumericFilter;

// A small tween of one sprite: puts the sprite into the state that belongs
// to a progress t between 0 and 1. It never owns the sprite; the updatable
// that drives it hands the sprite in at each step (CSimpleUpdatable).
class ISimpleAnimation
{
public:
	virtual ~ISimpleAnimation() {}
	// t is already clamped to [0, 1].
	virtual void Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite ) = 0;
};

namespace animations {

typedef vorn::math::CVector2< float > CVector;

// Each animation reshapes t through an optional easing filter first. The
// filter is never owned: it is one of the shared filters of
// GetNumericFilter or a member of the animation's owner, and outlives it.

// Moves the sprite's centre from start to end. With centreMode the top-left
// corner is placed half the drawn (scaled) size before the point instead,
// which keeps a scaled sprite centred on the point.
class CMover : public ISimpleAnimation
{
public:
	CMover( const CVector& start, const CVector& end, INumericFilter* filter, bool centreMode );
	void Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite ) override;

private:
	CVector myStart;
	CVector myEnd;
	INumericFilter* myFilter;
	bool myCentreMode;
};

// Turns the sprite about its centre point, angles in radians.
class CRotator : public ISimpleAnimation
{
public:
	CRotator( float start, float end, INumericFilter* filter );
	void Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite ) override;

private:
	float myStart;
	float myEnd;
	INumericFilter* myFilter;
};

// Shows or hides the sprite once the eased progress passes 0.9, and at every
// step after that. Given a slightly longer duration than the tween it goes
// with, the sprite appears or vanishes right as that tween ends.
class CVisibilitySetter : public ISimpleAnimation
{
public:
	CVisibilitySetter( bool visible, INumericFilter* filter );
	void Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite ) override;

private:
	bool myVisible;
	INumericFilter* myFilter;
};

// Resizes the sprite about a fixed centre. An eased progress of exactly 0
// leaves the sprite untouched, so a tween that waits at its start does not
// disturb a sprite that something else is sizing.
class CResizer : public ISimpleAnimation
{
public:
	CResizer( const CVector& start, const CVector& end, INumericFilter* filter );
	void Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite ) override;

private:
	CVector myStart;
	CVector myEnd;
	INumericFilter* myFilter;
};

// Fades the sprite's alpha (0 to 255).
class CAlphaSetter : public ISimpleAnimation
{
public:
	CAlphaSetter( int start, int end, INumericFilter* filter );
	void Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite ) override;

private:
	int myStart;
	int myEnd;
	INumericFilter* myFilter;
};

// Resizes a scaled sprite: the old centre is found through the sprite's
// scale and the new size is laid about it by the corner, not by the
// sprite's own centring.
class CResizerWithScale : public ISimpleAnimation
{
public:
	CResizerWithScale( const CVector& start, const CVector& end, INumericFilter* filter );
	void Update( float t, vorn::CSmartPtr< vorn::CSprite >& sprite ) override;

private:
	CVector myStart;
	CVector myEnd;
	INumericFilter* myFilter;
};

} // end of namespace animations
} // end of namespace quillo

#endif
