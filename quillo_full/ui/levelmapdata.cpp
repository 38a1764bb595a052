/*
 * Moves level boxes and the links between them to and from XML, with one routine per type serving
 * both directions. The serializer's mode picks the direction, and integer attributes pass through
 * a shared helper that leaves a value alone when its attribute is absent. Defaults therefore come
 * from the constructors, so reading into an already filled object keeps its old values wherever
 * the XML is silent. The open state is not serialized and has to be set after the type is known.
 */
#include "quillo_full/ui/levelmapdata.h"

#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

void BindIntAttribute( vorn::CXmlSerializer& xml, const char* name, int& value )
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	if( xml.IsWriting() )
		xml.WriteAttribute( name, vorn::CAnyContainer( value ) );
	else if( node->HasAttribute( name ) )
		value = vorn::CAnyContainerToInt( node->GetAttribute( name ) );
}

} // end of anonymous namespace

void SerializeIntPoint( vorn::CXmlSerializer& xml, CMapPoint& point )
{
	BindIntAttribute( xml, "x", point.x );
	BindIntAttribute( xml, "y", point.y );
}

CLevelEntry::CLevelEntry()
	: myGfxPosition( 512, 384 )
	, myId( 0 )
	, myType( TYPE_LEVEL )
	, myStarAmount( 0 )
	, myIslandId( 0 )
	, myOpen( false )
{
}

void CLevelEntry::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.GetCurrentNode() == nullptr )
		return;
	BindIntAttribute( xml, "id", myId );
	BindIntAttribute( xml, "type", myType );
	BindIntAttribute( xml, "island_id", myIslandId );
	if( xml.IsWriting() )
	{
		xml.WriteChildValue( myLevelFilename, "LevelFilename" );
		// The point's x and y go to the current element, so the child must be open around this
		// call.
		xml.StartNode( "GfxPosition" );
		SerializeIntPoint( xml, myGfxPosition );
		xml.EndNode( "GfxPosition" );
		xml.WriteChildValue( myStarAmount, "StarAmount" );
		return;
	}
	if( xml.HasChild( "LevelFilename" ) )
		xml.ReadChildValue( myLevelFilename, "LevelFilename" );
	if( xml.HasChild( "GfxPosition" ) )
	{
		// A second serializer rooted at the child makes x and y resolve there rather than on the
		// level entry itself.
		vorn::CXmlSerializer position( xml.GetChild( "GfxPosition" ), vorn::CXmlSerializer::MODE_READ );
		SerializeIntPoint( position, myGfxPosition );
	}
	if( xml.HasChild( "StarAmount" ) )
		xml.ReadChildValue( myStarAmount, "StarAmount" );
}

std::string CLevelEntry::GetLogName() const
{
	if( !myLevelFilename.empty() )
		return myLevelFilename;
	const char* kind = "box";
	switch( myType )
	{
	case TYPE_LEVEL: kind = "level"; break;
	case TYPE_HARBOUR: kind = "harbour"; break;
	case TYPE_LOCKED: kind = "locked box"; break;
	case TYPE_SEA_EXIT: kind = "sea exit"; break;
	// The type comes unchecked from the XML, so an unknown value such as 9 with id 4 gives "box
	// 4".
	default: break;
	}
	return std::string( kind ) + " " + std::to_string( myId );
}

void CLevelEntry::SetOpen( bool open )
{
	// Depends on myType: a harbour passed false still becomes open, while a locked box takes the
	// flag as given. Until this runs, even a harbour reports closed.
	myOpen = myType == TYPE_HARBOUR || myType == TYPE_SEA_EXIT ? true : open;
}

CLevelConnection::CLevelConnection()
	: myFirst( 0 )
	, mySecond( 0 )
{
}

CLevelConnection::CLevelConnection( int first, int second )
	: myFirst( first )
	, mySecond( second )
{
}

// Needs no null check of its own, as the helper ignores a missing current node.
void CLevelConnection::Serialize( vorn::CXmlSerializer& xml )
{
	BindIntAttribute( xml, "id_first", myFirst );
	BindIntAttribute( xml, "id_second", mySecond );
}

} // end of namespace quillo
