// The physics task's draggable handles as the rest of the game sees them:
// the handle at a point and the editor's object files.

#include "quillo_full/physicstask.h"

#include "quillo_full/draggablefactory.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/rope.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

IDraggableInterface* CPhysicsTask::GetDraggableAt(const CFloatPoint& world, bool allowAll)
{
	return myImpl->GetDraggableAt( world, allowAll );
}

void CPhysicsTask::DeleteDraggable(IDraggableInterface* draggable)
{
	delete draggable;
}

b2PhysBody* CPhysicsTask::FindRopeHead(b2PhysBody* body)
{
	return GetFirstRopeBody( body );
}

bool CPhysicsTask::ImportObject(const std::string& file, const CFloatPoint& world)
{
	CDraggableInterfaceFactory factory( myImpl->MakeDraggableRecord() );
	IDraggableInterface* draggable = factory.CreateFromFile( file );
	if( draggable == nullptr )
		return false;
	// Placed as a drag that ends at once, so that nothing (a wall pin's
	// lifted look, a star drawn in front) stays as while dragging.
	draggable->DragTo( DraggableWorldToScreen( world ) );
	draggable->EndDrag();
	delete draggable;
	return true;
}

bool CPhysicsTask::ExportObject(IDraggableInterface* draggable, const std::string& file)
{
	if( draggable == nullptr )
		return false;
	vorn::CXmlNode* root = DraggableToXmlNode( *draggable, "Draggable" );
	// A file that cannot be written is logged there, and an older file of
	// the name stays whole.
	const bool saved = vorn::SaveXmlTree( root, file );
	vorn::ReleaseXmlNode( root );
	return saved;
}

} // end of namespace quillo
