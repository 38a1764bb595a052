#ifndef QUILLO_BALLTRACKER_H
#define QUILLO_BALLTRACKER_H

#include <vector>

#include "quillo_full/camera.h"
#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace quillo {

using vorn::physics::b2PhysVec2;

// Watches the ball's path and the objects drawn near it, to tell when the
// player carries the ball up with drawn shapes instead of letting physics
// move it. Every 60 steps it weighs the drawings of the last 300 steps by
// their closeness to the ball and turns a heavy window into strikes; the
// physics task acts once the strikes exceed 2.
class CBallTracker
{
public:
	// One object drawn near the ball.
	struct CDrawnObject
	{
		int objectId;
		int step;
		float distance;
	};

	// Steps per window, and how far back drawings count.
	static const int WINDOW_STEPS = 60;
	static const int DRAWING_MEMORY_STEPS = 300;

	CBallTracker();

	// Everything back to the start: no steps, no path, no drawings, no strikes.
	void Reset();

	// One physics step with the ball there: Record, then the step count
	// grows, and every WINDOW_STEPS steps the window is evaluated.
	void Step(const b2PhysVec2& ball);
	// Records the ball's position for the current step.
	void Record(const b2PhysVec2& ball);
	// An object drawn at the point, at its distance from the ball's last
	// recorded position.
	void AddDrawnObject(int objectId, const CFloatPoint& point);
	// Weighs the current window and starts a new one.
	void Evaluate();

	int GetStrikes() const { return myStrikes; }
	void ClearStrikes() { myStrikes = 0; }
	int GetLifts() const { return myLifts; }
	int GetStepCount() const { return myStepCount; }
	// The ball's position every 5 steps; the oldest go once 5000 steps have
	// passed, so it keeps about the last 1000.
	std::vector< b2PhysVec2 > GetPath() const;
	const std::vector< CDrawnObject >& GetDrawnObjects() const { return myDrawnObjects; }
	const b2PhysVec2& GetMovement() const { return myMovement; }

private:
	void AppendToPath(const b2PhysVec2& ball, bool dropOldest);

	int myStepCount;
	b2PhysVec2 myLastPosition;
	b2PhysVec2 myMovement;
	// A ring of path positions: myPathStart is the oldest of myPathCount.
	std::vector< b2PhysVec2 > myPath;
	size_t myPathStart;
	size_t myPathCount;
	std::vector< CDrawnObject > myDrawnObjects;
	// Largest y (lowest on screen) and smallest y of the window.
	b2PhysVec2 myLowest;
	b2PhysVec2 myHighest;
	int myStrikes;
	int myLifts;
};

} // end of namespace quillo

#endif
