// The level element of the physics task: its reader and writer, the files
// and trees it goes to and comes from, and the rockets that a read level
// makes from its force arrows.

#include "quillo_full/physicstaskimpl.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "quillo_full/backgroundhandler.h"
#include "quillo_full/bodyqueries.h"
#include "quillo_full/constantforce.h"
#include "quillo_full/forceobject.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/levelchecksum.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicsserializer.h"
#include "quillo_full/scriptedevents.h"
#include "quillo_full/texthelpers.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/wallpin.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

using namespace vorn::physics;

const char* const LEVEL_VERSION = "1.8.0";
const char* const FIRST_CURRENT_LEVEL_VERSION = "1.3.0";

namespace {

// Far above any level the game writes (a busy level without drawings is
// about a megabyte); a larger file is not read, so that a hostile one cannot
// fill the memory with its element tree and objects. A level inside a PNG
// picture has the same limit on its text.
const int maxLevelFileBytes = 16 * 1024 * 1024;

// Writing creates the child, also when it stays empty; reading runs only
// when the level has the child.
template< class F >
void SerializeChild(vorn::CXmlSerializer& xml, const std::string& name, F serialize)
{
	if( xml.IsWriting() )
	{
		xml.StartNode( name );
		vorn::CXmlNode* node = xml.GetCurrentNode();
		vorn::CXmlSerializer child( node, vorn::CXmlSerializer::MODE_WRITE );
		serialize( child );
		xml.EndNode( name );
		return;
	}
	if( !xml.HasChild( name ) )
		return;
	vorn::CXmlSerializer child( xml.GetChild( name ), vorn::CXmlSerializer::MODE_READ );
	serialize( child );
}

// Every child of the current node with the name, in document order.
template< class F >
void ForEachChild(vorn::CXmlSerializer& xml, const std::string& name, F read)
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child->GetName() == name )
			read( child );
	}
}

} // end of anonymous namespace

//.............................................................................

void CPhysicsTask::CPhysicsTaskImpl::SerializeLevel(vorn::CXmlSerializer& xml)
{
	std::string version = LEVEL_VERSION;
	if( xml.IsWriting() )
		xml.WriteAttribute( "version", vorn::CAnyContainer( version ) );
	else
	{
		const vorn::CXmlNode* node = xml.GetCurrentNode();
		if( node && node->HasAttribute( "version" ) )
			version = vorn::AnyToString( node->GetAttribute( "version" ) );
		// Reading replaces the whole level: what the file lacks stays empty.
		ResetWorld();
		// Versions compare as plain text: "1.10" is older than "1.3.0".
		if( version < FIRST_CURRENT_LEVEL_VERSION )
		{
			LogOldVersion();
			SerializeLevelOld( xml, version );
			return;
		}
	}

	SerializeChild( xml, "MetaData", [ this ]( vorn::CXmlSerializer& child ) { myLevelMetadata.Serialize( child ); } );
	SerializeChild( xml, "Events", [ this ]( vorn::CXmlSerializer& child ) { SerializeEvents( child ); } );
	SerializeChild( xml, "Background", [ this ]( vorn::CXmlSerializer& child ) { myBackgroundHandler.Serialize( child ); } );
	SerializeChild( xml, "Collectables", [ this ]( vorn::CXmlSerializer& child ) { SerializeCollectables( child, "Collectable" ); } );
	SerializeChild( xml, "WallPins", [ this ]( vorn::CXmlSerializer& child ) { SerializeWallPins( child ); } );
	SerializeChild( xml, "ForceObjects", [ this ]( vorn::CXmlSerializer& child ) { SerializeForceObjects( child ); } );
	SerializeChild( xml, "UserPins", [ this ]( vorn::CXmlSerializer& child ) { myUserPins->Serialize( child ); } );
	SerializeChild( xml, "World", [ this ]( vorn::CXmlSerializer& child )
	{
		CPhysicsSerializer world( myWorld, &myBridgeFactory );
		world.Serialize( child );
	} );
	SerializeChild( xml, "Ropes", [ this ]( vorn::CXmlSerializer& child ) { SerializeRopes( child ); } );

	if( xml.IsReading() )
	{
		ApplyDefaultRestitution( IsLevelWithoutRestitution( version ) );
		if( myPrepareOnLoad )
		{
			quillo::StoreResetPositions( myWorld );
			AttachWallPins();
			AttachUserPins();
		}
	}
}

void CPhysicsTask::CPhysicsTaskImpl::LogOldVersion()
{
	vorn::CLog::GetSingleton()->Warning() << "The current file is in older version of the game" << std::endl;
	vorn::CLog::GetSingleton()->Warning() << "This might cause some problems." << std::endl;
}

vorn::CXmlNode* CPhysicsTask::CPhysicsTaskImpl::WriteLevelElement(const std::string& name)
{
	// A body moved since the last frame has not taken its pins along yet.
	myPinCarriers.Follow();
	vorn::CXmlNode* node = vorn::CXmlNode::Create();
	if( node == nullptr )
		return nullptr;
	node->SetName( name );
	vorn::CXmlSerializer xml( node, vorn::CXmlSerializer::MODE_WRITE );
	SerializeLevel( xml );
	return node;
}

void CPhysicsTask::CPhysicsTaskImpl::ReadLevelElement(vorn::CXmlNode* element)
{
	if( element == nullptr )
	{
		ResetWorld();
		return;
	}
	// A huge level from outside may give the same trouble in every piece:
	// a few lines of each kind and a count, not a line for each.
	vorn::CLogRepeatCap cap;
	vorn::CXmlSerializer xml( element, vorn::CXmlSerializer::MODE_READ );
	SerializeLevel( xml );
	SettlePins();
}

void CPhysicsTask::CPhysicsTaskImpl::SerializeEvents(vorn::CXmlSerializer& xml)
{
	if( CScriptedEvents* events = myOwner ? myOwner->GetScriptedEvents() : nullptr )
		events->Serialize( xml );
}

void CPhysicsTask::CPhysicsTaskImpl::SerializeCollectables(vorn::CXmlSerializer& xml, const std::string& name)
{
	if( xml.IsWriting() )
	{
		for( const CCollectable& star : myStars )
			xml.WriteChildObject( star, name );
		return;
	}
	myStars.clear();
	ForEachChild( xml, name, [ this ]( vorn::CXmlNode* node )
	{
		CCollectable star;
		vorn::XmlNodeToObject( node, star );
		star.index = static_cast< int >( myStars.size() );
		myStars.push_back( star );
	} );
}

void CPhysicsTask::CPhysicsTaskImpl::SerializeWallPins(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		for( const CWallPin* pin : myWallPins )
			xml.WriteChildObject( *pin, "WallPin" );
		return;
	}
	ClearWallPins();
	ForEachChild( xml, "WallPin", [ this ]( vorn::CXmlNode* node )
	{
		CWallPin* pin = new CWallPin;
		vorn::XmlNodeToObject( node, *pin );
		myWallPins.push_back( pin );
	} );
}

void CPhysicsTask::CPhysicsTaskImpl::SerializeForceObjects(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		for( const CForceObject* force : myForceObjects )
			xml.WriteChildObject( *force, "ForceObject" );
		return;
	}
	ClearForceObjects();
	ForEachChild( xml, "ForceObject", [ this ]( vorn::CXmlNode* node )
	{
		CForceObject* force = new CForceObject;
		vorn::XmlNodeToObject( node, *force );
		myForceObjects.push_back( force );
	} );
}

void CPhysicsTask::CPhysicsTaskImpl::AddForceObject(CForceObject* force)
{
	if( force )
		myForceObjects.push_back( force );
}

CForceObject* CPhysicsTask::CPhysicsTaskImpl::ForceObjectAt(const CFloatPoint& world) const
{
	for( CForceObject* force : myForceObjects )
		if( force->HitTest( world ) )
			return force;
	return nullptr;
}

bool CPhysicsTask::CPhysicsTaskImpl::RemoveForceObjectAt(const CFloatPoint& world)
{
	for( size_t i = 0; i < myForceObjects.size(); ++i )
	{
		CForceObject* force = myForceObjects[ i ];
		if( !force->HitTest( world ) )
			continue;
		myForceObjects[ i ] = myForceObjects.back();
		myForceObjects.pop_back();
		delete force;
		return true;
	}
	return false;
}

void CPhysicsTask::CPhysicsTaskImpl::ClearForceObjects()
{
	for( CForceObject* force : myForceObjects )
		delete force;
	myForceObjects.clear();
}

//.............................................................................

void CPhysicsTask::CPhysicsTaskImpl::CreateRocketsFromForceObjects()
{
	if( myWorld == nullptr )
		return;
	const float buffer = GameplayOptions().forcePinBuffer;
	std::vector< CWallPin* > rocketPins;

	for( CForceObject* force : myForceObjects )
	{
		// The pins on this arrow with the body each lies on (null for none).
		std::vector< std::pair< b2PhysBody*, CWallPin* > > pairs;
		for( CWallPin* pin : myWallPins )
		{
			if( !force->HitTest( pin->GetWorldPosition() ) )
				continue;
			// Only a body that moves can carry a rocket.
			const std::vector< b2PhysBody* > bodies = GetBodiesAtPointOrNear( pin->GetWorldPosition(), myWorld, false, buffer );
			pairs.push_back( std::make_pair( bodies.empty() ? nullptr : bodies.front(), pin ) );
		}

		while( !pairs.empty() )
		{
			b2PhysBody* body = pairs.front().first;
			CWallPin* pin = pairs.front().second;
			int count = 0;
			CWallPin* second = nullptr;
			for( const auto& pair : pairs )
			{
				if( pair.first != body )
					continue;
				if( ++count == 2 )
					second = pair.second;
			}
			pairs.erase( std::remove_if( pairs.begin(), pairs.end(),
				[ body ]( const std::pair< b2PhysBody*, CWallPin* >& pair ) { return pair.first == body; } ), pairs.end() );

			// One rocket per arrow and body, at the first pin; with a second
			// pin on the same arrow the body steers it, else it keeps its
			// direction.
			if( body )
			{
				const CFloatPoint& at = pin->GetWorldPosition();
				const b2PhysVec2 point = body->GetLocalPoint( b2PhysVec2( at.x, at.y ) );
				const CFloatPoint push = CForceObject::ScaleToPixels( force->GetDirection() );
				myConstantForces.Add( new CPhysicsRelativeForce( body, b2PhysVec2( push.x, push.y ), 0.0f, point, count >= 2 ) );
			}
			rocketPins.push_back( pin );
			if( second )
				rocketPins.push_back( second );
		}
	}

	// A rocket's pins hold nothing: the wall-pin attachment passes them by.
	for( CWallPin* pin : rocketPins )
		pin->SetSkipped( true );
}

//.............................................................................

bool CPhysicsTask::LoadLevel(const std::string& file)
{
	vorn::CLog& log = *vorn::CLog::GetSingleton();
	vorn::CLogRepeatCap cap;
	// Reached once: the checksum and the level are of the same bytes, read
	// through one descriptor and never more than the limit.
	const vorn::readablefile::COpenFile opened = vorn::readablefile::OpenOnce( file );
	std::string text;
	const int error = opened.IsOpen() ? vorn::readablefile::ReadRest( opened, text, maxLevelFileBytes ) : opened.error;
	if( error == EFBIG )
	{
		log.Error() << "CPhysicsTask::LoadLevel() - the level file " << file << " is larger than " << maxLevelFileBytes
			<< " bytes, it is not read" << std::endl;
		ResetWorld();
		return false;
	}
	if( error != 0 )
	{
		log.Error() << "CPhysicsTask::LoadLevel() - couldn't read the level file " << file
			<< ( error == ENOENT ? std::string() : " (" + std::string( std::strerror( error ) ) + ")" ) << std::endl;
		ResetWorld();
		return false;
	}

	SetCurrentLevelChecksum( vorn::CFileSystemUtils::ChecksumString( text, 32 ) );
	vorn::CXmlFileRead read;
	vorn::CXmlNode* root = vorn::LoadXmlTreeOf( file, opened.status, text, read, vorn::XML_LOAD_WHOLE );
	if( root == nullptr )
	{
		// The reader has said why: a file cut off inside its level, or one
		// without an element.
		ResetWorld();
		return false;
	}
	myImpl->ReadLevelElement( root );
	vorn::ReleaseXmlNode( root );
	RecheckBallPosition();
	return true;
}

bool CPhysicsTask::SaveLevel(const std::string& file)
{
	vorn::CXmlNode* root = myImpl->WriteLevelElement( "Level" );
	const bool saved = vorn::SaveXmlTree( root, file );
	vorn::ReleaseXmlNode( root );
	return saved;
}

vorn::CXmlNode* CPhysicsTask::GetLevelXml()
{
	return myImpl->WriteLevelElement( "Level" );
}

void CPhysicsTask::LoadLevelXml(vorn::CXmlNode* element)
{
	// Two loads of one element never share a hash.
	SetCurrentLevelChecksum( RandomString( 28 ) );
	if( element == nullptr )
	{
		vorn::CLog::GetSingleton()->Error() << "CPhysicsTask::LoadLevelXml() - there is no level to read" << std::endl;
		ResetWorld();
		return;
	}
	myImpl->ReadLevelElement( element );
	RecheckBallPosition();
}

CLevelMetadata& CPhysicsTask::GetLevelMetadata()
{
	return myImpl->GetLevelMetadata();
}

void CPhysicsTask::AddForceObject(CForceObject* force)
{
	myImpl->AddForceObject( force );
	UpdateUndoState();
}

} // end of namespace quillo
