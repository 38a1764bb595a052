#ifndef QUILLO_UI_BALLROLLER_H
#define QUILLO_UI_BALLROLLER_H

#include <list>
#include <vector>

#include "quillo_full/ui/levelmapdata.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

// The player's ball on an island map: it stands on a level and, when the
// player picks another level, rolls there along the map's connections,
// speeding up over about a second to 150 pixels per second and turning a
// little as it goes. The map widget owns it, gives it its sprites and map
// data, calls Update every frame and starts the level once the ball has
// arrived.
//
// Time runs on the application clock, which stands still while the window
// has no focus; a long frame moves the ball as 0.5 s at most.
class CBallRoller
{
public:
	typedef vorn::math::CVector2< float > CVector;

	// Below this distance (3.5 px) a waypoint counts as reached.
	static const float ARRIVAL_DISTANCE;
	// Pixels per second at full speed.
	static const float FULL_SPEED;

	CBallRoller( const vorn::CSmartPtr< vorn::CSprite >& ball, const vorn::CSmartPtr< vorn::CSprite >& shadow );
	~CBallRoller();

	// Empties the route and clears moving, arrived and hold; the clock
	// starts over.
	void Reset();
	// Puts the ball and its shadow on the level. An id outside the level
	// list only changes the current level.
	void SetLevel( int level );
	// Copies the map's lists, then SetLevel.
	void SetMapData( const std::vector< CLevelEntry >& levels, const std::vector< CLevelConnection >& connections, int level );
	// Sets off along the route to the level; false (and nothing changes)
	// when no route leads there. At the current level the ball arrives at
	// once, unless held.
	bool MoveTo( int level );
	void Update();
	// Takes the ball off the screen.
	void Hide();

	// Once arrived the ball does nothing until Reset.
	void SetArrived( bool arrived = true ) { myArrived = arrived; }
	bool IsArrived() const { return myArrived; }
	// While held, the end of the route does not count as arrival: the ball
	// eases towards its last target and waits.
	void SetHold( bool hold ) { myHold = hold; }
	bool IsHeld() const { return myHold; }
	int GetCurrentLevel() const { return myCurrentLevel; }

	bool IsMoving() const { return myMoving; }
	const CVector& GetPosition() const { return myPosition; }
	const CVector& GetTarget() const { return myTarget; }
	const std::list< int >& GetRoute() const { return myRoute; }
	float GetSpeedFactor() const { return mySpeedFactor; }
	// The level's map position; (0, 0) for an id outside the level list.
	CVector GetLevelPosition( int level ) const;

private:
	CBallRoller( const CBallRoller& ) = delete;
	CBallRoller& operator=( const CBallRoller& ) = delete;

	void NextWaypoint();
	void PlaceSprites();

	vorn::CSmartPtr< vorn::CSprite > myBall;
	vorn::CSmartPtr< vorn::CSprite > myShadow;
	std::vector< CLevelEntry > myLevels;
	std::vector< CLevelConnection > myConnections;
	std::list< int > myRoute;
	int myCurrentLevel;
	CVector myPosition;
	CVector myTarget;
	bool myMoving;
	vorn::CTimer myTimer;
	float mySpeedFactor;
	bool myArrived;
	bool myHold;
};

} // end of namespace quillo

#endif
