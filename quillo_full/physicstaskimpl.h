#ifndef QUILLO_PHYSICSTASKIMPL_H
#define QUILLO_PHYSICSTASKIMPL_H

#include <vector>

#include "quillo_full/collectable.h"
#include "quillo_full/constantforcelist.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/impactdispatch.h"
#include "quillo_full/physicstask.h"
#include "vorn/physics/box2d/Source/Dynamics/b2WorldCallbacks.h"

namespace quillo {

class CWallPin;
class IPhysicsTaskListener;

using vorn::physics::b2Joint;
using vorn::physics::b2Shape;
using vorn::physics::int32;

// The world of a level and everything in it. It is the world's listener (it
// hears of joints destroyed with their bodies and of bodies that leave the
// world box) and its collision filter (the collision pair table first).
//
// Every way a body leaves the level goes through DetachBody first, so that
// pins, draggable handles, particles, delayed scripts, rockets, the pair table
// and rope neighbours never point at a body that is gone.
class CPhysicsTask::CPhysicsTaskImpl : public vorn::physics::b2WorldListener, public vorn::physics::b2CollisionFilter
{
public:
	explicit CPhysicsTaskImpl(CPhysicsTask* owner);
	// Resets the world first, so every object is deleted.
	~CPhysicsTaskImpl() override;

	void NotifyJointDestroyed(b2Joint* joint) override;
	// A resettable body is kept and put back after the step; any other body
	// leaves the level and the world destroys it.
	int32 NotifyBoundaryViolated(b2PhysBody* body) override;
	bool ShouldCollide(b2Shape* shape1, b2Shape* shape2) override;

	void Update(float frameTime);
	void ResetWorld();

	// The body's listeners let go of it (particles, delayed scripts,
	// draggable handles, user pins); null is ignored.
	void DetachBody(b2PhysBody* body);
	// Detaches the body, deletes its rockets, its bridge and its pair-table
	// entries, and hands it to the world for destruction (at the next step or
	// an explicit b2PhysWorld::DestroyPendingBodies) when destroyNow is set.
	void RemoveBody(b2PhysBody* body, bool destroyNow);
	// Resets a resettable body that left the playing area; once the level
	// has ended it is removed instead, unless the options keep resetting.
	void CheckBodyBounds(b2PhysBody* body);
	// Puts a resettable body back to its record, at rest as recorded; its
	// listeners let go of it and its rockets are deleted.
	void ResetBody(b2PhysBody* body);
	void ResetBall();

	void AddBall(const CFloatPoint& world);
	void AddCollectable(const CFloatPoint& world);
	void AddWallPin(CWallPin* pin);

	// The first star, in list order, that is not collected and whose radius
	// reaches strictly beyond the point; -1 when none.
	int StarAt(const CFloatPoint& world) const;
	CWallPin* WallPinAt(const CFloatPoint& world, float margin) const;
	bool RemoveWallPinAt(const CFloatPoint& world);
	void ClearWallPins();
	// Joins the bodies under the wall pins (see AttachWallPins).
	void AttachWallPins();
	void AttachUserPins();

	// What bodies from drawings tell and ask the level's keepers (see
	// IPhysicsTaskListener).
	void NotifyObjectDrawn(int kind, const CFloatPoint& position);
	bool IsUserPinInside(const std::vector< CFloatPoint >& outline);
	void NotifyDrawnBodyAdded(b2PhysBody* body);

	// The joint goes, and whatever held it (wall pins, listeners) forgets
	// it first.
	void DestroyJoint(b2Joint* joint);
	// The user pins let go of the body, then the joints of the first wall
	// pin that holds it go; with all, those of every wall pin and then every
	// other joint of the body too (remove-collision joints stay).
	void RemovePinJoints(b2PhysBody* body, bool all);
	// Every non-static body whose name marks it removeable goes, its sprites
	// fading out.
	void RemoveAllBodies();

	void ApplyConstantForces(float timeStep);
	void RemoveConstantForce(IPhysicsConstantForce* force);
	// Deletes the forces that push the body.
	void RemoveConstantForcesOfBody(b2PhysBody* body);
	void ClearConstantForces();

	void DispatchImpacts();
	// The star rule for the end of the level, at every update.
	void CheckLevelEnd();
	void RecheckBallPosition();
	void ApplyDefaultRestitution(bool oldLevel);

	void AddListener(IPhysicsTaskListener* listener);
	void RemoveListener(IPhysicsTaskListener* listener);

	b2PhysWorld* GetWorld() const { return myWorld; }
	CPhysicsTask* GetOwner() const { return myOwner; }
	CQuilloGraphicsBridgeFactory& GetBridgeFactory() { return myBridgeFactory; }
	std::vector< CCollectable >& GetStars() { return myStars; }
	std::vector< CWallPin* >& GetWallPins() { return myWallPins; }
	CConstantForceList& GetConstantForces() { return myConstantForces; }
	float GetBodyFriction() const { return myBodyFriction; }
	float GetTimeStep() const { return myTimeStep; }

	bool IsEditorMode() const { return myEditorMode; }
	void SetEditorMode(bool editorMode) { myEditorMode = editorMode; }
	bool IsPrepareOnLoad() const { return myPrepareOnLoad; }
	void SetPrepareOnLoad(bool prepare) { myPrepareOnLoad = prepare; }
	bool IsUseConstantForces() const { return myUseConstantForces; }
	void SetUseConstantForces(bool use) { myUseConstantForces = use; }
	bool IsLevelEnd() const { return myLevelEnd; }
	void SetLevelEnd(bool levelEnd);
	bool IsLevelEndSet() const { return myLevelEndSet; }
	const b2PhysVec2& GetBallPosition() const { return myBallPosition; }

private:
	CPhysicsTaskImpl(const CPhysicsTaskImpl&) = delete;
	CPhysicsTaskImpl& operator=(const CPhysicsTaskImpl&) = delete;

	void BuildWorld();
	// Every body but the ground body leaves, then the world goes.
	void DeleteWorld();
	void StepPass(float frameTime);
	void StarTest(b2PhysBody* ball);
	void WallPinPass();
	// The bodies that left the world box during the step, handled after it.
	void ReleaseLeavingBodies();
	// The bridge goes and the pair table forgets the body.
	void ForgetBody(b2PhysBody* body);

	b2PhysWorld* myWorld;
	float myTimeStep;
	int myScriptedEventStep;
	bool myLevelEnd;
	bool myLevelEndSet;
	float myBodyFriction;
	CQuilloGraphicsBridgeFactory myBridgeFactory;
	bool myPrepareOnLoad;
	std::vector< CCollectable > myStars;
	bool myEditorMode;
	b2PhysVec2 myBallPosition;
	std::vector< CWallPin* > myWallPins;
	CConstantForceList myConstantForces;
	bool myUseConstantForces;
	CImpactDispatcher myImpactDispatcher;
	std::vector< IPhysicsTaskListener* > myListeners;
	std::vector< b2PhysBody* > myLeavingBodies;
	// Counts the worlds deleted, so that a walk over the world can tell
	// when a script it ran reset the level under it.
	unsigned int myWorldGeneration;
	CPhysicsTask* myOwner;
};

} // end of namespace quillo

#endif
