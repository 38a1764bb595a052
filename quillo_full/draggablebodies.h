#ifndef QUILLO_DRAGGABLEBODIES_H
#define QUILLO_DRAGGABLEBODIES_H

#include <memory>
#include <vector>

#include "quillo_full/draggable.h"
#include "quillo_full/physicstask.h"

namespace quillo {

class IGraphicsBridgeFactory;

// The handles that hold bodies, as the physics task knows them: when a body
// leaves the level every handle registered here lets go of it, so that no
// handle the editor still holds moves a body that is gone. The physics task
// shares it with its handles; a handle that outlives the task stays
// registered with a registry that no longer hears of anything.
class CDraggableBodyRegistry
{
public:
	class IHolder
	{
	public:
		virtual ~IHolder() {}
		virtual void ForgetBody(b2PhysBody* body) = 0;
	};

	void Add(IHolder* holder);
	void Remove(IHolder* holder);
	// Every holder lets go of the body.
	void ForgetBody(b2PhysBody* body);
	size_t GetHolderCount() const { return myHolders.size(); }

private:
	std::vector< IHolder* > myHolders;
};

typedef std::shared_ptr< CDraggableBodyRegistry > CDraggableBodyRegistryPtr;

// One rigid body. Dragging places the body directly (no forces, collisions
// ignored until the next step) and moves its sprites at once. Its element is
// a "Body" in the world element's format, without an id.
class CDraggableBody : public IDraggableInterface, private CDraggableBodyRegistry::IHolder
{
public:
	// An empty handle (body null) reads its body into the world with a bridge
	// from the factory.
	explicit CDraggableBody(b2PhysBody* body, IGraphicsBridgeFactory* factory = nullptr, b2PhysWorld* world = nullptr);
	~CDraggableBody() override;

	int GetType() const override { return DRAGGABLE_BODY; }
	bool IsSame(const IDraggableInterface* other) const override;
	// The body's centre of mass; (0, 0) without a body.
	CFloatPoint GetScreenPosition() override;
	void DragTo(const CFloatPoint& screen) override;
	void EndDrag() override {}
	// The body's centre turns about the centre and the body turns with it.
	void RotateAround(const CFloatPoint& centre, float angle) override;
	// The bridge's selection outline.
	void SetHighlight(bool on) override;
	bool HasRotationHandle() const override { return true; }
	// Just outside the body's outline towards its upper right corner in its
	// own frame, turning with it; (0, 0) without a body.
	CFloatPoint GetRotationHandlePosition() override;
	void Serialize(vorn::CXmlSerializer& xml) override;

	b2PhysBody* GetBody() const { return myBody; }
	// From now on the handle lets go of its body when the body leaves the
	// level.
	void Track(const CDraggableBodyRegistryPtr& registry);

private:
	void ForgetBody(b2PhysBody* body) override;

	IGraphicsBridgeFactory* myFactory;
	b2PhysWorld* myWorld;
	b2PhysBody* myBody;
	CDraggableBodyRegistryPtr myRegistry;
	CDraggablePlace myPlace;
};

// Several bodies moved and turned as one: every piece of a rope. Its element
// is the "RopeBodies" of the rope its first body belongs to; reading makes a
// new rope under a new name.
class CDraggableBodies : public IDraggableInterface, private CDraggableBodyRegistry::IHolder
{
public:
	// The handle keeps the list (not the bodies). The task (its
	// implementation), needed to read a rope, may be null otherwise.
	CDraggableBodies(const std::vector< b2PhysBody* >& bodies, CPhysicsTask::CPhysicsTaskImpl* task = nullptr);
	~CDraggableBodies() override;

	int GetType() const override { return DRAGGABLE_BODIES; }
	// The same bodies in the same order.
	bool IsSame(const IDraggableInterface* other) const override;
	// The middle body (index n / 2); (0, 0) for none.
	CFloatPoint GetScreenPosition() override;
	// Every body moves by the same distance and keeps its angle.
	void DragTo(const CFloatPoint& screen) override;
	void EndDrag() override {}
	// The bodies turn about the centre as one rigid piece.
	void RotateAround(const CFloatPoint& centre, float angle) override;
	// Every piece wears the rope highlight over its picture.
	void SetHighlight(bool on) override;
	bool HasRotationHandle() const override { return true; }
	// That of the last body, as for one body.
	CFloatPoint GetRotationHandlePosition() override;
	void Serialize(vorn::CXmlSerializer& xml) override;

	const std::vector< b2PhysBody* >& GetBodies() const { return myBodies; }
	void Track(const CDraggableBodyRegistryPtr& registry);

private:
	void ForgetBody(b2PhysBody* body) override;
	CFloatPoint MiddleScreenPosition() const;

	CPhysicsTask::CPhysicsTaskImpl* myTask;
	std::vector< b2PhysBody* > myBodies;
	CDraggableBodyRegistryPtr myRegistry;
	// The place last reported and where every piece was then.
	bool myReported;
	CFloatPoint myReportedScreen;
	std::vector< b2PhysVec2 > myReportedPlaces;
};

} // end of namespace quillo

#endif
