#ifndef QUILLO_UI_SIMPLEUPDATABLE_H
#define QUILLO_UI_SIMPLEUPDATABLE_H

#include <list>

#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

class ISimpleAnimation;

// Drives one animation on one sprite: turns elapsed milliseconds into the
// progress t = elapsed / duration, clamped to [0, 1]. Made and deleted by a
// CSimpleUpdatableList.
//
// The flags are public on purpose: owners set pingPong after Start for an
// endless back-and-forth tween, and toggle reversing to turn a running tween
// around from where it stands.
class CSimpleUpdatable
{
public:
	explicit CSimpleUpdatable( const vorn::CSmartPtr< vorn::CSprite >& sprite );
	virtual ~CSimpleUpdatable();

	// Takes ownership of the animation (null animates nothing) and deletes
	// the previous one; the run starts over with every flag clear, also on a
	// finished updatable the list has not removed yet.
	virtual void Start( ISimpleAnimation* animation, unsigned int durationMs );

	// Moves the run on by ms (backwards while reversing). The step that ends
	// a run still applies its clamped t, so the end state is drawn once. A
	// turn at an end keeps the overshoot: t stays clamped until elapsed is
	// back in range. A duration of 0 counts as t = 1.
	void Update( unsigned int ms );

	const vorn::CSmartPtr< vorn::CSprite >& GetSprite() const { return mySprite; }
	ISimpleAnimation* GetAnimation() const { return myAnimation; }
	unsigned int GetDuration() const { return myDuration; }
	int GetElapsed() const { return myElapsed; }

	bool finished;
	bool reversing;
	bool pingPong;

private:
	CSimpleUpdatable( const CSimpleUpdatable& ) = delete;
	CSimpleUpdatable& operator=( const CSimpleUpdatable& ) = delete;

	vorn::CSmartPtr< vorn::CSprite > mySprite;
	unsigned int myDuration;
	int myElapsed;
	ISimpleAnimation* myAnimation;
};

// The running tweens of an owner, stepped once per frame and deleted one
// list update after they finish, so that a tween that has just ended can
// still be found and restarted in between.
class CSimpleUpdatableList
{
public:
	// A step never moves a tween by more than this, so a long frame (a
	// loading level, a dragged window) makes nothing jump.
	enum { MAX_STEP_MS = 20 };

	CSimpleUpdatableList();
	~CSimpleUpdatableList();

	// A new idle updatable for the sprite, appended; the caller starts it.
	// One that is never started finishes at the next update.
	CSimpleUpdatable* Add( const vorn::CSmartPtr< vorn::CSprite >& sprite );
	// The first updatable of the same sprite object, else a new one as Add.
	CSimpleUpdatable* GetOrAdd( const vorn::CSmartPtr< vorn::CSprite >& sprite );

	void Update( unsigned int ms );

	// Finishes every tween of the sprite where it stands (nothing jumps to
	// an end value); true when there was one.
	bool StopAnimationsOf( const vorn::CSmartPtr< vorn::CSprite >& sprite );

	void Clear();

	bool IsEmpty() const { return myUpdatables.empty(); }
	int GetCount() const { return static_cast< int >( myUpdatables.size() ); }

private:
	CSimpleUpdatableList( const CSimpleUpdatableList& ) = delete;
	CSimpleUpdatableList& operator=( const CSimpleUpdatableList& ) = delete;

	std::list< CSimpleUpdatable* > myUpdatables;
};

} // end of namespace quillo

#endif
