#ifndef QUILLO_DRAGGABLEFACTORY_H
#define QUILLO_DRAGGABLEFACTORY_H

#include <functional>
#include <string>
#include <vector>

#include "quillo_full/collectable.h"
#include "quillo_full/draggable.h"
#include "quillo_full/draggablebodies.h"

namespace quillo {

class CForceObject;
class CUserPinContainer;
class CWallPin;

// Makes the level editor's selection of several objects (kind 6) for a
// physics task; the selection reads its members with the factory. The editor
// installs it on its physics task (CPhysicsTask::SetEditorSelectionMaker).
typedef std::function< IDraggableInterface*( CPhysicsTask* task, IDraggableInterfaceFactory* factory ) > CEditorSelectionMaker;

// Where a draggable factory puts the objects it reads: pointers into one
// physics task, valid until the task's world is reset (the task makes a
// record for each use).
struct CDraggableFactoryRecord
{
	IGraphicsBridgeFactory* bridgeFactory = nullptr;
	b2PhysWorld* world = nullptr;
	std::vector< CCollectable >* stars = nullptr;
	std::vector< CWallPin* >* wallPins = nullptr;
	std::vector< CForceObject* >* forceObjects = nullptr;
	CUserPinContainer* userPins = nullptr;
	CPhysicsTask* task = nullptr;
	// The task's handles on bodies, which let go of bodies that go.
	CDraggableBodyRegistryPtr bodyHandles;
	// The task's own factory, which the editor's selection keeps.
	IDraggableInterfaceFactory* lastingFactory = nullptr;
	CEditorSelectionMaker editorSelection;
};

// Makes handles with their objects from "Draggable" elements and the
// editor's object files (one "Draggable" element as the root). Every object
// read goes into the level of the record: bodies and rope pieces are checked
// as a level's bodies are, and the file names they give as a level's are.
class CDraggableInterfaceFactory : public IDraggableInterfaceFactory
{
public:
	explicit CDraggableInterfaceFactory(const CDraggableFactoryRecord& record);

	// Null without an element, without a whole-number "type" attribute, for a
	// type that is no kind, or when the element gives no object (a body or
	// rope whose every piece is refused, with a log line). Otherwise a new
	// handle whose object is in the level: a star already when the handle is
	// made, pins and force arrows once they have read their element.
	IDraggableInterface* CreateFromXml(vorn::CXmlNode* node) override;
	// A handle for a kind code (1 to 7), empty but for a star, which is made
	// and appended to the level's stars (radius 1, no sprite) at once; null
	// for any other code, and for the editor's selection without a maker.
	IDraggableInterface* CreateByType(int type);
	// The handle of an object file's root element, or null with a log line.
	// Only regular files of a level file's size at most are read.
	IDraggableInterface* CreateFromFile(const std::string& file);

private:
	// Hands the object a handle read to the level's list; false when the
	// level has no list for it.
	bool AdoptCreated(IDraggableInterface* draggable);

	CDraggableFactoryRecord myRecord;
};

// The factory of a physics task as the task is at each call: it makes a
// fresh record every time, so it stays good across resets of the world.
class CPhysicsTaskDraggableFactory : public IDraggableInterfaceFactory
{
public:
	explicit CPhysicsTaskDraggableFactory(CPhysicsTask::CPhysicsTaskImpl* task);
	IDraggableInterface* CreateFromXml(vorn::CXmlNode* node) override;

private:
	CPhysicsTask::CPhysicsTaskImpl* myTask;
};

} // end of namespace quillo

#endif
