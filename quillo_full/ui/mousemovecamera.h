#ifndef QUILLO_UI_MOUSEMOVECAMERA_H
#define QUILLO_UI_MOUSEMOVECAMERA_H

#include "quillo_full/cameraanimator.h"
#include "vorn/gfx/mouseable.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// The island map's camera control: scrolls the map while the pointer rests
// in a zone along an edge of the window, keeps the camera offset inside a
// rectangle, and plays camera moves (to a level, to another island) during
// which the pointer is ignored.
//
// It hears every pointer move from the mouse (a receive-all mouseable) and
// steps at most once per 16 ms of the global clock, whatever the frame rate.
// The settings come from a file with the root "MouseMoveCamera" per island
// (WindowSize, MoveBuffer, MaxSpeed, Acceleration, CameraRectLow,
// CameraRectHigh as "x"/"y" attributes, CameraScale as text), used as read:
// a zero move buffer switches that axis's zones off.
class CMouseMoveCamera : public vorn::CMouseableImpl
{
public:
	typedef vorn::math::CVector2< float > CVector;

	enum EState
	{
		STATE_INACTIVE = 0,
		STATE_SCROLLING = 1,
		// A move that pointer movement into an edge zone breaks off. Nothing
		// enters it yet; the update handles it for a move that should.
		STATE_INTERRUPTIBLE_MOVE = 2,
		STATE_MOVE = 3
	};

	// Registers with the mouse.
	CMouseMoveCamera();
	~CMouseMoveCamera() override;

	void OnMouseMove( int x, int y ) override;

	// One step of scrolling and of the running move; every frame.
	void Update();

	// Moves the camera offset against the velocity, within the limits.
	void MoveBy( const CVector& velocity );
	// Sets the camera offset, clamped into the limits.
	void SetOffset( CVector point );
	// The offset that shows a map point in the middle of the window at the
	// camera's scale, clamped into the limits. The camera is not changed.
	CVector GetOffsetFor( const CVector& point ) const;
	// Scale, no turn, and the middle of the allowed offsets.
	CCameraTarget GetCameraTarget() const;
	// Starts a move (replacing a running one); the pointer is ignored until
	// it ends. islandChanged is told by the map's camera manager and does not
	// change the move.
	void AnimateTo( const CCameraTarget& target, int ms, bool islandChanged );
	void SetActive( bool active );

	void Serialize( vorn::CXmlSerializer& xml );

	int GetState() const { return myState; }
	const CVector& GetVelocity() const { return myVelocity; }
	const CVector& GetMousePosition() const { return myMousePosition; }
	const CVector& GetWindowSize() const { return myWindowSize; }
	const CVector& GetMoveBuffer() const { return myMoveBuffer; }
	const CVector& GetMaxSpeed() const { return myMaxSpeed; }
	const CVector& GetAcceleration() const { return myAcceleration; }
	const CVector& GetCameraRectLow() const { return myCameraRectLow; }
	const CVector& GetCameraRectHigh() const { return myCameraRectHigh; }
	float GetCameraScale() const { return myCameraScale; }
	bool IsAnimating() const { return !myAnimator.IsIdle(); }

private:
	CMouseMoveCamera( const CMouseMoveCamera& ) = delete;
	CMouseMoveCamera& operator=( const CMouseMoveCamera& ) = delete;

	CVector ClampToRect( const CVector& point ) const;

	CVector myWindowSize;
	CVector myMoveBuffer;
	CVector myMaxSpeed;
	CVector myAcceleration;
	CVector myCameraRectLow;
	CVector myCameraRectHigh;
	float myCameraScale;
	int myState;
	CVector myMousePosition;
	CVector myVelocity;
	CVector myTargetSpeed;
	bool myMouseMoved;
	// On the global clock: scrolling goes on while the window has no focus.
	vorn::CTimer myTimer;
	CCameraAnimator myAnimator;
};

} // end of namespace quillo

#endif
