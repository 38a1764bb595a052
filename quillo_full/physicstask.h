#ifndef QUILLO_PHYSICSTASK_H
#define QUILLO_PHYSICSTASK_H

#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/color/color.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
class CXmlNode;
namespace physics {
class b2PhysBody;
class b2PhysWorld;
}
}

namespace quillo {

class CBackgroundHandler;
class CForceObject;
class CLevelMetadata;
class CLevelObjectPlaces;
class IDraggableInterface;
class CQuilloDrawingData;
class CScriptedEvents;
class CUndoQueue;
class CUserPin;
class CUserPinContainer;
class CWallPin;
class IPhysicsConstantForce;
class IPhysicsTaskListener;

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysVec2;
using vorn::physics::b2PhysWorld;

// The world of one level as the rest of the game sees it: a thin public face
// whose operations forward to the implementation, which owns the physics
// world and every object of the level. The game task and the level editor
// each own one; the gameplay object calls Update once per simulation step.
class CPhysicsTask
{
public:
	class CPhysicsTaskImpl;

	// An empty world.
	CPhysicsTask();
	~CPhysicsTask();

	// One simulation step. Only whether the frame time is 0 matters: 0 only
	// places the sprites on their bodies (and still reports impacts, checks
	// the stars and shows the overload message); anything above 0 steps the
	// world by 0.017 s.
	void Update(float frameTime);
	// Deletes every level object and starts an empty world.
	void ResetWorld();
	// An edit is over: the pins it left on bodies ride on them from now on
	// (while editing), and a snapshot of the level goes to the editor's undo
	// queue, when the editor attached one that records, with a log line of
	// how long that took.
	void UpdateUndoState();
	// The queue the snapshots go to; the task does not own it. The editor
	// attaches a new one after every load; null records nothing.
	void SetUndoQueue(CUndoQueue* queue) { myUndoQueue = queue; }
	CUndoQueue* GetUndoQueue() const { return myUndoQueue; }

	// The ball: one circle of radius 0.75 with the sprite
	// "data/gfx/the_ball.xml", resettable, named "da_ball".
	void AddBall(const CFloatPoint& world);
	// A star of radius 1 with the sprite "data/gfx/collectable.xml".
	void AddCollectable(const CFloatPoint& world);
	// The task takes ownership; the pin joins nothing until the pins are
	// attached.
	void AddWallPin(CWallPin* pin);
	// The task takes ownership.
	void AddConstantForce(IPhysicsConstantForce* force);

	// Bodies from the player's drawings (positions and sizes in world units,
	// outlines and points relative to the position); each answers the new
	// body or null. A recognised box or circle (kind 0 or 1) whose width and
	// height both exceed 0.03; the outline serves only when the drawing goes
	// round another body and must stay hollow.
	b2PhysBody* AddObject(const b2PhysVec2& position, float angle, const b2PhysVec2& size, int kind,
		const vorn::CSmartPtr< vorn::CSprite >& sprite, bool isStatic, bool isRemoveable, std::vector< CFloatPoint >& outline);
	// A closed outline of at least 3 points: triangles, or a hollow chain of
	// thin boxes round another body. A solid body closes the outline (its
	// first point is appended).
	b2PhysBody* AddPolygonObject(const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& outline, int kind,
		const vorn::CSmartPtr< vorn::CSprite >& sprite, bool isStatic, bool isRemoveable);
	// An open stroke of at least 2 points: a chain of thin boxes.
	b2PhysBody* AddLineObject(const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& points, int kind,
		const vorn::CSmartPtr< vorn::CSprite >& sprite, bool isStatic, bool isRemoveable);
	// Joins the bodies under the wall pins, then anchors the user pins; the
	// level editor and the level reader (when it prepares levels) call it.
	void AttachPins();

	// The editor's pin: not anchored until the pins are attached, not
	// removeable by the player. Refused (false) while the world is
	// overloaded, and, unless forced or the options allow pins on the
	// background, where no body is.
	bool AddUserPin(const CFloatPoint& world, const vorn::CSmartPtr< vorn::CSprite >& sprite, bool forced);
	// The player's pin ("data/gfx/game_pin_00.xml" tinted with the drawing
	// colour), anchored on the body at the point and joined to the other
	// bodies there. False where no body is near enough, on the ball (unless
	// the options allow it) and while the world is overloaded; true also
	// where a pin already is. The second argument is not used.
	bool AddGamePin(const CFloatPoint& world, int unused, const vorn::CColor< unsigned char >& color);
	// The first user pin over the point; null when none.
	CUserPin* GetUserPinAt(const CFloatPoint& world, float margin);
	CUserPinContainer* GetUserPins() const;
	// The level's background, which the task owns.
	CBackgroundHandler* GetBackgroundHandler();

	// A rope along the stroke (points relative to the position, turned by
	// the angle about it as a drawn body's outline is): pieces of the
	// options' rope length, named "da_rope_" and the next rope number
	// ("removeable_" in front when the player may erase it), hanging from the
	// user pins at its ends. Nothing for fewer than two points or while the
	// world is overloaded. The sprite and number are not used; the answer is
	// always 0.
	int AddRope(const b2PhysVec2& position, float angle, const std::vector< CFloatPoint >& points, const vorn::CSmartPtr< vorn::CSprite >& sprite,
		int number, bool removeable, const vorn::CColor< unsigned char >& color);

	// The player's kick: a horizontal push for one step and a spin, each
	// reduced by the ball's present motion and halved when the ball was
	// awake. Outside the editor the level hears of a click to the right
	// (force.x > 0) or to the left (force.x < 0).
	void KickBall(const b2PhysVec2& force, float spin);

	// The player's eraser: a removeable user pin, else the removeable body
	// within reach of the point (a rope as a whole).
	void EraseObjectAt(const CFloatPoint& world);
	// The editor's delete: a wall pin, else a user pin, else a star, else any
	// body within reach (a rope as a whole); true when something went.
	bool RemoveObjectAt(const CFloatPoint& world);

	// One drawing of the whole level, for thumbnails and snapshots.
	vorn::CSmartPtr< CQuilloDrawingData > CreateLevelDrawing();
	// Every body of the world, the ground body too, in the world's order.
	std::vector< b2PhysBody* > GetBodies();
	// Takes every entry of the force out of the list without deleting it.
	void RemoveConstantForce(IPhysicsConstantForce* force);
	void SetUseConstantForces(bool use);

	// Puts the body back to its reset record; null is ignored.
	void ResetBody(b2PhysBody* body);
	// Every non-static body whose name contains "removeable" goes, its
	// sprites fading out (scripts clear the player's drawings).
	void RemoveAllBodies();
	// Scripts take pins off a body: the user pins let go of it and the
	// joints of the first wall pin that holds it go ...
	void RemoveAJoint(b2PhysBody* body);
	// ... or those of every wall pin, and then every other joint of the
	// body (rope links too) but its remove-collision joints. Null is ignored.
	void RemoveAllJoints(b2PhysBody* body);
	// Counts the level's balls and logs a level with several, and one
	// without a ball unless the level is in the making.
	void RecheckBallPosition();
	void StoreResetPositions();
	// The first body whose bridge bears the name exactly (the newest), or null.
	b2PhysBody* FindBody(const std::string& name);
	// The first body one of whose shapes contains the point, or null.
	b2PhysBody* GetBodyAt(const CFloatPoint& world);
	// Scripts switch collision between two bodies off and on again.
	void SetCollisionBetween(b2PhysBody* a, b2PhysBody* b, bool collide);
	// An explosion impulse on every body around the point.
	void AddExplosion(const CFloatPoint& world, float radius, float force);

	// Draggable handles (physicstaskdraggables.cpp). A new handle on the
	// object at the point, or null; the caller deletes it with
	// DeleteDraggable. With allowAll (the editor) any body, a rope piece
	// standing for its whole rope; without it only the ball and rockets.
	IDraggableInterface* GetDraggableAt(const CFloatPoint& world, bool allowAll);
	// Deletes the handle, never its object; null is ignored.
	void DeleteDraggable(IDraggableInterface* draggable);
	// Where every object of the level lies now.
	CLevelObjectPlaces GetObjectPlaces();
	// New handles, which the caller owns, on every object that lies
	// otherwise than the places hold: each one put in or moved since they
	// were taken. A pin that rides on a body among them has no handle of its
	// own: it goes wherever the body goes.
	std::vector< IDraggableInterface* > GetDraggablesPlacedSince(const CLevelObjectPlaces& before);
	// The first piece of the rope the body belongs to; any other body (and a
	// piece without a previous one) is its own head.
	b2PhysBody* FindRopeHead(b2PhysBody* body);
	// The editor's object files: one "Draggable" element as the root.
	// Importing reads the object into the level and moves it to the world
	// point; false (nothing imported) for a file that holds no object.
	bool ImportObject(const std::string& file, const CFloatPoint& world);
	// Writes the handle's object; false (logged) when the file cannot be
	// written.
	bool ExportObject(IDraggableInterface* draggable, const std::string& file);

	// While editing, a pin rides on the body it would hold in a test run:
	// wherever that body is moved or turned it takes the pin along, and a
	// body deleted takes with it the pins that no other body carries on.
	void SetEditorMode(bool editorMode);
	bool IsEditorMode() const;
	// Reading a level also stores the reset positions and attaches the pins;
	// the editor turns it off.
	void SetPrepareOnLoad(bool prepare);
	bool IsPrepareOnLoad() const;
	// The editor's level is in the making, in its test runs too: it has no
	// ball until one is put in, and that is no fault of the level. A level
	// played in the game without its ball is one.
	void SetLevelInTheMaking(bool making);
	bool IsLevelInTheMaking() const;
	// The editor calls these; there is nothing for them to do.
	void SetTestPlaying(bool playing) {}
	void OnLevelFileLoaded() {}

	// The level's end as a script decided it; from then on the stars no
	// longer decide it.
	void SetLevelEnd(bool levelEnd);
	bool IsLevelEnd() const;
	// The ball's position at the last step.
	b2PhysVec2 GetBallPosition() const;

	// The keepers of level objects hear of bodies and joints that go and of
	// the moments of the update; the task does not own them.
	void AddListener(IPhysicsTaskListener* listener);
	void RemoveListener(IPhysicsTaskListener* listener);

	// Level files: the "Level" element (version "1.8.0"; every older version
	// is read too). Reading replaces the whole level; a file that cannot be
	// read, is too large or holds no element logs one line and leaves an
	// empty level (false). A level file sets the current level checksum to
	// the file's checksum, an element to a random text.
	bool LoadLevel(const std::string& file);
	// False, with a log line, when the file cannot be written; an old file
	// of the name stays whole then.
	bool SaveLevel(const std::string& file);
	// A new element holding the level; the caller owns it. Touches no file.
	vorn::CXmlNode* GetLevelXml();
	void LoadLevelXml(vorn::CXmlNode* element);
	CLevelMetadata& GetLevelMetadata();
	// The task takes ownership.
	void AddForceObject(CForceObject* force);

	b2PhysWorld* GetWorld() const;
	CPhysicsTaskImpl* GetImpl() const { return myImpl; }
	// The level's scripts, timed lines, body effects and particles; the
	// task's first listener.
	CScriptedEvents* GetScriptedEvents() const { return myScriptedEvents; }

	// While true, each body added from a drawing is joined to every attached
	// user pin that lies on it.
	bool GetJoinNewBodies() const { return myJoinNewBodies; }

private:
	CPhysicsTask(const CPhysicsTask&) = delete;
	CPhysicsTask& operator=(const CPhysicsTask&) = delete;

	CPhysicsTaskImpl* myImpl;
	CScriptedEvents* myScriptedEvents;
	bool myJoinNewBodies;
	CUndoQueue* myUndoQueue;
};

// The one process-wide editor-mode flag, which mirrors the editor mode of the
// last physics task switched; force objects read it to show their arrows.
bool IsGlobalEditorMode();
void SetGlobalEditorMode(bool editorMode);

} // end of namespace quillo

#endif
