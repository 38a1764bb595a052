#ifndef QUILLO_PHYSICSTASKIMPL_H
#define QUILLO_PHYSICSTASKIMPL_H

#include <string>
#include <vector>

#include "quillo_full/backgroundhandler.h"
#include "quillo_full/balltracker.h"
#include "quillo_full/collectable.h"
#include "quillo_full/collisionpairrules.h"
#include "quillo_full/constantforcelist.h"
#include "quillo_full/draggablefactory.h"
#include "quillo_full/draggabletarget.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/impactdispatch.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/pincarriers.h"
#include "quillo_full/rope.h"
#include "quillo_full/ropelinks.h"
#include "quillo_full/utils/levelmetadata.h"
#include "vorn/physics/box2d/Source/Dynamics/b2WorldCallbacks.h"

namespace vorn {
class CXmlNode;
class CXmlSerializer;
}

namespace quillo {

class CForceObject;
class CQuilloDrawingDataCollection;
class CUserPin;
class CUserPinContainer;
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
// and rope neighbours never point at a body that is gone; every joint the
// task destroys or the world destroys with a body is forgotten by the pins
// and the rope links first.
//
// Its operations live in several files by concern: the world and its step
// here, the pins in physicstaskpins.cpp, the ropes in physicstaskropes.cpp,
// the ball, stars and removals in physicstaskobjects.cpp.
class CPhysicsTask::CPhysicsTaskImpl : public vorn::physics::b2WorldListener, public CCollisionPairFilter
{
public:
	explicit CPhysicsTaskImpl(CPhysicsTask* owner);
	// Resets the world first, so every object is deleted.
	~CPhysicsTaskImpl() override;

	void NotifyJointDestroyed(b2Joint* joint) override;
	// A resettable body is kept and put back after the step; any other body
	// leaves the level and the world destroys it.
	int32 NotifyBoundaryViolated(b2PhysBody* body) override;

	void Update(float frameTime);
	void ResetWorld();

	// The body's keepers let go of it: the listeners (particles, delayed
	// scripts, draggable handles), then the user pins; null is ignored.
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
	// Deletes the pin; false when it is not one of the level's.
	bool RemoveWallPin(CWallPin* pin);
	void ClearWallPins();
	// Joins the bodies under the wall pins (see AttachWallPins).
	void AttachWallPins();
	void AttachUserPins();
	// While editing: every pin takes its place on the body that carries it
	// (CPinCarriers), and each pin that no body carries is taken on by the
	// body it would hold in a test run, if any: a wall pin by the first
	// moving body under it (none for a rocket's pin on a force arrow), a
	// user pin by the body it would be anchored on. Every edit ends with it,
	// and every read of a level.
	void SettlePins();
	// The body that would carry a pin at the point, as SettlePins chooses
	// it; with a body that leaves, another body the point lies on.
	b2PhysBody* WallPinCarrierAt(const CFloatPoint& world, const b2PhysBody* leaving) const;
	b2PhysBody* UserPinCarrierAt(const CFloatPoint& world, const b2PhysBody* leaving) const;
	// The body leaves while editing: each pin it carried goes on with
	// another body under it that it would hold, or goes with it.
	void HandOnPinsOf(b2PhysBody* body);
	const CPinCarriers& GetPinCarriers() const { return myPinCarriers; }

	// What bodies from drawings tell and ask the level's keepers (see
	// IPhysicsTaskListener); the user pins and the ball tracker answer first.
	void NotifyObjectDrawn(int kind, const CFloatPoint& position);
	bool IsUserPinInside(const std::vector< CFloatPoint >& outline);
	void NotifyDrawnBodyAdded(b2PhysBody* body);
	// Tells the listeners one of the moments without arguments.
	void Tell(void (IPhysicsTaskListener::*moment)());

	// Pins.
	CUserPinContainer* GetUserPins() const { return myUserPins; }
	// A pin on the body nearest the point, when one is near enough (strictly
	// closer than the pin radius; a squared distance for polygon shapes)
	// and is not the ball (unless the options allow it): the sprite loaded
	// from the file and tinted, and the other bodies under the point joined
	// to it. A pin already there counts as placed. True when placed; the new
	// pin, if any, goes to added.
	bool AddUserPinOnBody(const CFloatPoint& world, const std::string& spriteFile, const vorn::CColor< unsigned char >& tint,
		CUserPin** added = nullptr);

	// Ropes.
	// The name ("removeable_da_rope_N" or "da_rope_N", with the next rope
	// number) and BuildRope; answers the name.
	std::string AddNamedRope(const b2PhysVec2& position, const std::vector< CFloatPoint >& points, bool removeable,
		const vorn::CColor< unsigned char >& color);
	// Pieces along the stroke (points relative to the position), their
	// graphics, and the user pins at the stroke's ends joined to its end
	// pieces.
	void BuildRope(const b2PhysVec2& position, const std::vector< CFloatPoint >& points, const vorn::CColor< unsigned char >& color,
		const std::string& name);
	// One box body per piece of the stroke, in rope order, joined to their
	// neighbours; the pieces made so far when the world overloads (then
	// unjoined). A body the world refuses stays in the list as null.
	std::vector< b2PhysBody* > CreateRopeBodies(const b2PhysVec2& position, const std::vector< CFloatPoint >& points, int group);
	// Links every piece to the one before it: two breakable joints at the
	// end of the piece that faces its neighbour. A null piece ends the
	// linking.
	void JoinRopePieces(const CRopeInfo& rope);
	// A bridge for every piece with a random cut of a rope picture, the
	// rope's colour and name, and the links to its neighbours.
	void SetRopePieceGraphics(const std::vector< b2PhysBody* >& bodies, const vorn::CColor< unsigned char >& color, const std::string& name);
	// The content of a level's "Ropes" element: a "RopeBodies" for every
	// rope, with its name, colour and pieces (bodies of the world element,
	// without graphics), and an empty one for every other body. Reading
	// builds the ropes again, also those of older files kept as strokes.
	void SerializeRopes(vorn::CXmlSerializer& xml);
	// One rope as a "RopeBodies" child of the current node: its name, colour
	// and pieces. An empty description writes an element without pieces.
	static void WriteRope(vorn::CXmlSerializer& xml, const CRopeInfo& rope);
	// The rope of a "RopeBodies" element (or of an older "RopeBody" stroke),
	// built, joined and dressed; its pieces in rope order, none when the
	// element has none. With newName the rope takes the next rope number
	// (keeping "removeable"), so that a rope brought from another level
	// never shares a name with one of this level.
	std::vector< b2PhysBody* > ReadRope(vorn::CXmlNode* element, bool newName);
	// The bodies whose bridge bears exactly the name, in world order.
	std::vector< b2PhysBody* > GetBodiesByName(const std::string& name) const;
	std::vector< b2PhysBody* > GetBodies() const;
	// What a draggable handle at the point would hold, the first of: a wall
	// pin, a user pin, a force arrow, a star, then the bodies at the point (or the nearest
	// within the options' selection buffer). With allowAll (the editor) any
	// body, a rope piece standing for its whole rope; without it (the
	// player) only the ball and rockets.
	CDraggableTarget FindDraggableAt(const CFloatPoint& world, bool allowAll);
	// A new handle on what FindDraggableAt finds, or null; the caller owns it.
	// Handles on bodies let go of a body when it leaves the level.
	IDraggableInterface* GetDraggableAt(const CFloatPoint& world, bool allowAll);
	// A new handle on the target, as GetDraggableAt makes it; null for
	// nothing.
	IDraggableInterface* MakeDraggable(const CDraggableTarget& target);
	// Pointers into the level as it is now, for a draggable factory.
	CDraggableFactoryRecord MakeDraggableRecord();
	// The task's own factory, good for as long as the task lives.
	IDraggableInterfaceFactory& GetDraggableFactory() { return myDraggableFactory; }
	const CDraggableBodyRegistryPtr& GetDraggableBodyHandles() const { return myDraggableBodyHandles; }
	void SetEditorSelectionMaker(const CEditorSelectionMaker& maker) { myEditorSelectionMaker = maker; }
	const CRopeLinks& GetRopeLinks() const { return myRopeLinks; }

	// The ball and the stars.
	// A horizontal push for one step and a spin, each beyond the ball's
	// present motion reduced by it, halved when the ball was awake.
	void KickBall(const b2PhysVec2& force, float spin);
	const CBallTracker& GetBallTracker() const { return myBallTracker; }
	// Collects the star at the index, or takes it out of the list (the last
	// star takes its place) and renumbers the stars.
	void CollectOrRemoveStar(int index, bool remove);
	// The index of the star with the serial, -1 when it is gone.
	int FindStar(unsigned int serial) const;

	// Removals.
	// The player's eraser: a removeable pin, else a removeable body or a
	// whole rope within reach. True when a body or rope went.
	bool EraseObjectAt(const CFloatPoint& world);
	// The editor's delete: a wall pin, a user pin, a star or any body (a
	// whole rope) under the point, the first that applies.
	bool RemoveObjectAt(const CFloatPoint& world);
	// Every body whose bridge bears exactly the name; flush destroys them
	// at once instead of at the next step.
	void RemoveBodiesByName(const std::string& name, bool flush);

	// One drawing of the whole level: the background's drawings, every
	// body's drawings where it is, the ball and star
	// drawings on the ball and the stars left, and two invisible points at
	// the corners of the screen. The caller owns it.
	CQuilloDrawingDataCollection* CreateLevelDrawing();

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

	// Level files. The one reader and writer of the "Level" element, in the
	// serializer's direction (physicstasklevel.cpp; the versions before
	// "1.3.0" in physicstaskoldlevel.cpp). Reading replaces the whole level.
	void SerializeLevel(vorn::CXmlSerializer& xml);
	// A new element of the name holding the level; the caller owns it.
	vorn::CXmlNode* WriteLevelElement(const std::string& name);
	// Null leaves an empty level.
	void ReadLevelElement(vorn::CXmlNode* element);
	// A wall pin on a force arrow becomes a rocket on the body under it,
	// one per arrow and body, steered by the body when two of its pins lie
	// on the arrow; every pin on an arrow then holds nothing.
	void CreateRocketsFromForceObjects();
	// The task takes ownership.
	void AddForceObject(CForceObject* force);
	void ClearForceObjects();
	// The first force arrow on the point, or null.
	CForceObject* ForceObjectAt(const CFloatPoint& world) const;
	// Deletes the first force arrow on the point (the last one takes its
	// place in the list); false when none is there.
	bool RemoveForceObjectAt(const CFloatPoint& world);
	std::vector< CForceObject* >& GetForceObjects() { return myForceObjects; }
	CLevelMetadata& GetLevelMetadata() { return myLevelMetadata; }

	void AddListener(IPhysicsTaskListener* listener);
	void RemoveListener(IPhysicsTaskListener* listener);

	b2PhysWorld* GetWorld() const { return myWorld; }
	CPhysicsTask* GetOwner() const { return myOwner; }
	CQuilloGraphicsBridgeFactory& GetBridgeFactory() { return myBridgeFactory; }
	std::vector< CCollectable >& GetStars() { return myStars; }
	CBackgroundHandler& GetBackgroundHandler() { return myBackgroundHandler; }
	std::vector< CWallPin* >& GetWallPins() { return myWallPins; }
	CConstantForceList& GetConstantForces() { return myConstantForces; }
	float GetBodyFriction() const { return myBodyFriction; }
	float GetTimeStep() const { return myTimeStep; }

	bool IsEditorMode() const { return myEditorMode; }
	// Out of the editor the pins hold bodies by their joints: the carriers
	// let go of them, and take them on again when editing begins.
	void SetEditorMode(bool editorMode);
	bool IsPrepareOnLoad() const { return myPrepareOnLoad; }
	void SetPrepareOnLoad(bool prepare) { myPrepareOnLoad = prepare; }
	bool IsLevelInTheMaking() const { return myLevelInTheMaking; }
	void SetLevelInTheMaking(bool making) { myLevelInTheMaking = making; }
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
	// The ball tracker's step, and what follows from its strikes.
	void TrackBall();
	// Every body but the ground body leaves, then the world goes.
	void DeleteWorld();
	void StepPass(float frameTime);
	void StarTest(b2PhysBody* ball);
	void WallPinPass();
	// The bodies that left the world box during the step, handled after it.
	void ReleaseLeavingBodies();
	// The bridge goes and the pair table forgets the body.
	void ForgetBody(b2PhysBody* body);

	// The members of the level element.
	void SerializeEvents(vorn::CXmlSerializer& xml);
	// Every child of the name is a star.
	void SerializeCollectables(vorn::CXmlSerializer& xml, const std::string& name);
	void SerializeWallPins(vorn::CXmlSerializer& xml);
	void SerializeForceObjects(vorn::CXmlSerializer& xml);
	// The two warning lines of a level older than its reader.
	static void LogOldVersion();
	void SerializeLevelOld(vorn::CXmlSerializer& xml, const std::string& version);
	void SerializeLevel11(vorn::CXmlSerializer& xml);
	// A background of older versions: a sprite file's name.
	void ReadOldBackground(vorn::CXmlSerializer& xml);
	// The bodies of the older world element.
	void ReadOldWorld(vorn::CXmlSerializer& xml);

	b2PhysWorld* myWorld;
	float myTimeStep;
	int myScriptedEventStep;
	// The level time of this world (see levelclock.h).
	unsigned int myLevelTime;
	bool myLevelEnd;
	bool myLevelEndSet;
	float myBodyFriction;
	CQuilloGraphicsBridgeFactory myBridgeFactory;
	bool myPrepareOnLoad;
	bool myLevelInTheMaking;
	std::vector< CCollectable > myStars;
	CBackgroundHandler myBackgroundHandler;
	bool myEditorMode;
	b2PhysVec2 myBallPosition;
	std::vector< CWallPin* > myWallPins;
	CPinCarriers myPinCarriers;
	CConstantForceList myConstantForces;
	bool myUseConstantForces;
	CImpactDispatcher myImpactDispatcher;
	std::vector< IPhysicsTaskListener* > myListeners;
	std::vector< b2PhysBody* > myLeavingBodies;
	CUserPinContainer* myUserPins;
	CRopeLinks myRopeLinks;
	CBallTracker myBallTracker;
	std::vector< CForceObject* > myForceObjects;
	CLevelMetadata myLevelMetadata;
	// Counts the worlds deleted, so that a walk over the world can tell
	// when a script it ran reset the level under it.
	unsigned int myWorldGeneration;
	CPhysicsTask* myOwner;
	CDraggableBodyRegistryPtr myDraggableBodyHandles;
	CPhysicsTaskDraggableFactory myDraggableFactory;
	CEditorSelectionMaker myEditorSelectionMaker;
};

} // end of namespace quillo

#endif
