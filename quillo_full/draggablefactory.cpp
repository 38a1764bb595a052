/*
 * Turns XML elements into editor handles and puts the objects they describe into a level.
 * CreateFromFile loads a tree and passes its root to CreateFromXml, which parses the kind code,
 * gets a handle from CreateByType, lets the handle read the element and has AdoptCreated move the
 * result into the level or refuse it. That order matters: pins and force arrows don't exist before
 * the read, while a star is in its list before it. The steps share the pointers of one record. The
 * physics task's factory builds a new record and a short-lived factory for each call.
 */
#include "quillo_full/draggablefactory.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "quillo_full/draggablepins.h"
#include "quillo_full/forceobject.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/wallpin.h"
#include "vorn/log.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// The whole text is one whole number (blanks around it allowed).
bool ParseWholeNumber(const std::string& text, int& value)
{
	const char* start = text.c_str();
	char* end = nullptr;
	// strtol sets errno only on failure, so an ERANGE left by an earlier call would refuse a good
	// number.
	errno = 0;
	const long number = std::strtol( start, &end, 10 );
	// No digits leave end at start. ERANGE catches what a long can't hold; the INT bounds matter
	// where long is wider than int. A refusal leaves value untouched.
	if( end == start || errno == ERANGE || number < INT_MIN || number > INT_MAX )
		return false;
	// strtol skips leading blanks itself, so only trailing ones are skipped here: " 7 " gives 7,
	// while "7a" and "3.5" stop at 'a' and '.' and are refused.
	while( *end == ' ' || *end == '\t' )
		++end;
	if( *end != '\0' )
		return false;
	value = static_cast< int >( number );
	return true;
}

} // end of anonymous namespace

CDraggableInterfaceFactory::CDraggableInterfaceFactory(const CDraggableFactoryRecord& record) :
	myRecord( record )
{
}

IDraggableInterface* CDraggableInterfaceFactory::CreateByType(int type)
{
	switch( type )
	{
	case DRAGGABLE_WALL_PIN:
		return new CDraggableWallPin( nullptr );
	case DRAGGABLE_STAR:
	{
		if( myRecord.stars == nullptr )
			return nullptr;
		// The star is in the level from now on, whatever the element holds.
		CCollectable star;
		// The index is the size before the append: with 4 stars in the list the new one gets 4.
		// The append must come before the handle is made, as its constructor takes the serial from
		// the list entry.
		star.index = static_cast< int >( myRecord.stars->size() );
		myRecord.stars->push_back( star );
		return new CDraggableCollectable( myRecord.stars, static_cast< unsigned int >( star.index ) );
	}
	case DRAGGABLE_BODY:
	{
		CDraggableBody* body = new CDraggableBody( nullptr, myRecord.bridgeFactory, myRecord.world );
		// Tracking starts while the handle is empty, so it covers the body read later.
		body->Track( myRecord.bodyHandles );
		return body;
	}
	case DRAGGABLE_FORCE_OBJECT:
		return new CDraggableForceObject( nullptr );
	case DRAGGABLE_USER_PIN:
		return new CDraggableUserPin( nullptr, myRecord.world );
	case DRAGGABLE_EDITOR_SELECTION:
		if( !myRecord.editorSelection )
			return nullptr;
		// The selection keeps the factory it gets, and this one may be a temporary of
		// CPhysicsTaskDraggableFactory, so the lasting one goes first.
		return myRecord.editorSelection( myRecord.task, myRecord.lastingFactory ? myRecord.lastingFactory : this );
	case DRAGGABLE_BODIES:
	{
		CDraggableBodies* bodies = new CDraggableBodies( std::vector< b2PhysBody* >(), myRecord.task ? myRecord.task->GetImpl() : nullptr );
		bodies->Track( myRecord.bodyHandles );
		return bodies;
	}
	default:
		return nullptr;
	}
}

IDraggableInterface* CDraggableInterfaceFactory::CreateFromXml(vorn::CXmlNode* node)
{
	if( node == nullptr || !node->HasAttribute( "type" ) )
		return nullptr;
	int type = 0;
	if( !ParseWholeNumber( vorn::AnyToString( node->GetAttribute( "type" ) ), type ) )
		return nullptr;
	IDraggableInterface* draggable = CreateByType( type );
	if( draggable == nullptr )
		return nullptr;
	vorn::XmlNodeToObject( node, *draggable );
	// On refusal the handle still owns any pin or arrow it read, and deleting the handle deletes
	// that too.
	if( !AdoptCreated( draggable ) )
	{
		delete draggable;
		return nullptr;
	}
	return draggable;
}

// Must run after the read: before it TakeCreated has nothing to give. The casts rely on each kind
// code standing for one handle class, as CreateByType pairs them.
bool CDraggableInterfaceFactory::AdoptCreated(IDraggableInterface* draggable)
{
	vorn::CLog& log = *vorn::CLog::GetSingleton();
	switch( draggable->GetType() )
	{
	case DRAGGABLE_WALL_PIN:
		if( myRecord.wallPins == nullptr )
			return false;
		myRecord.wallPins->push_back( static_cast< CDraggableWallPin* >( draggable )->TakeCreated() );
		return true;
	case DRAGGABLE_FORCE_OBJECT:
		if( myRecord.forceObjects == nullptr )
			return false;
		myRecord.forceObjects->push_back( static_cast< CDraggableForceObject* >( draggable )->TakeCreated() );
		return true;
	case DRAGGABLE_USER_PIN:
		if( myRecord.userPins == nullptr )
			return false;
		myRecord.userPins->Add( static_cast< CDraggableUserPin* >( draggable )->TakeCreated() );
		return true;
	case DRAGGABLE_BODY:
		if( static_cast< CDraggableBody* >( draggable )->GetBody() == nullptr )
		{
			log.Warning() << "CDraggableInterfaceFactory::CreateFromXml() - the element gives no usable body" << std::endl;
			return false;
		}
		return true;
	case DRAGGABLE_BODIES:
		if( static_cast< CDraggableBodies* >( draggable )->GetBodies().empty() )
		{
			log.Warning() << "CDraggableInterfaceFactory::CreateFromXml() - the element gives no usable rope" << std::endl;
			return false;
		}
		return true;
	default:
		return true;
	}
}

IDraggableInterface* CDraggableInterfaceFactory::CreateFromFile(const std::string& file)
{
	vorn::CLog& log = *vorn::CLog::GetSingleton();
	const std::string shown = vorn::ReplaceControlCharacters( file, '?' );
	// Reached once, by its read, which holds it to the size of any XML file
	// the game reads, as a level file is: an object file is a part of one.
	vorn::CXmlFileRead read;
	vorn::CXmlNode* root = vorn::LoadXmlTree( file, read, vorn::XML_LOAD_MAY_BE_MISSING );
	if( root == nullptr )
	{
		if( read.found == vorn::XML_FILE_DAMAGED )
			log.Error() << "CDraggableInterfaceFactory::CreateFromFile() - the object file " << shown << " holds no object" << std::endl;
		else
			log.Error() << "CDraggableInterfaceFactory::CreateFromFile() - couldn't read the object file " << shown << std::endl;
		return nullptr;
	}
	IDraggableInterface* draggable = CreateFromXml( root );
	// Reading is finished, so the tree goes whether or not a handle came out of it.
	vorn::ReleaseXmlNode( root );
	if( draggable == nullptr )
		log.Error() << "CDraggableInterfaceFactory::CreateFromFile() - the object file " << shown << " holds no object" << std::endl;
	return draggable;
}

//.............................................................................

CPhysicsTaskDraggableFactory::CPhysicsTaskDraggableFactory(CPhysicsTask::CPhysicsTaskImpl* task) :
	myTask( task )
{
}

IDraggableInterface* CPhysicsTaskDraggableFactory::CreateFromXml(vorn::CXmlNode* node)
{
	// The record is made inside the call, so its pointers are those of the current world. The task
	// must not be null.
	return CDraggableInterfaceFactory( myTask->MakeDraggableRecord() ).CreateFromXml( node );
}

} // end of namespace quillo
