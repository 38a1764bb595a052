/*
 * Reads and writes the island and island camera records as XML. Each record's Serialize serves
 * both directions: the helpers ask the serializer whether it is writing and otherwise read from
 * its current node. SerializeRecords handles the lists and hands every matching child to the
 * record's own Serialize.
 */
#include "quillo_full/ui/islanddata.h"

#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// A missing attribute leaves the value untouched, which is how the defaults of the structs survive
// a sparse element.
template< class T >
void SerializeAttribute( vorn::CXmlSerializer& xml, T& value, const char* name )
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( name, vorn::CAnyContainer( value ) );
		return;
	}
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node && node->HasAttribute( name ) )
		value = vorn::CAnyContainerCast< T >( node->GetAttribute( name ) );
}

// Strings are converted with AnyToString instead of cast to the exact type. The specialization has
// to stand before its first use, in CIslandCameraData::Serialize.
template<>
void SerializeAttribute< std::string >( vorn::CXmlSerializer& xml, std::string& value, const char* name )
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( name, vorn::CAnyContainer( value ) );
		return;
	}
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node && node->HasAttribute( name ) )
		value = vorn::AnyToString( node->GetAttribute( name ) );
}

void SerializeText( vorn::CXmlSerializer& xml, std::string& text, const char* name )
{
	if( xml.IsWriting() )
		xml.WriteChildValue( text, name );
	else if( xml.HasChild( name ) )
		xml.ReadChildValue( text, name );
}

// The member's type picks the overload: whole-number points come here, float points go to the next
// one.
void SerializePoint( vorn::CXmlSerializer& xml, CMapPoint& point, const char* name )
{
	if( xml.IsWriting() )
	{
		xml.StartNode( name );
		SerializeIntPoint( xml, point );
		xml.EndNode( name );
	}
	else if( xml.HasChild( name ) )
	{
		// The point's values sit on the child element, so a second serializer is set on that node
		// to read them.
		vorn::CXmlSerializer child( xml.GetChild( name ), vorn::CXmlSerializer::MODE_READ );
		SerializeIntPoint( child, point );
	}
}

void SerializePoint( vorn::CXmlSerializer& xml, vorn::math::CVector2< float >& point, const char* name )
{
	if( xml.IsWriting() )
	{
		xml.StartNode( name );
		SerializeAttribute( xml, point.x, "x" );
		SerializeAttribute( xml, point.y, "y" );
		xml.EndNode( name );
	}
	else if( xml.HasChild( name ) )
	{
		vorn::CXmlSerializer child( xml.GetChild( name ), vorn::CXmlSerializer::MODE_READ );
		SerializeAttribute( child, point.x, "x" );
		SerializeAttribute( child, point.y, "y" );
	}
}

template< class T >
void SerializeRecords( vorn::CXmlSerializer& xml, std::vector< T >& records, const char* name )
{
	if( xml.IsWriting() )
	{
		for( const T& record : records )
			xml.WriteChildObject( record, name );
		return;
	}
	// Cleared before the node is checked, so reading without a node gives an empty list rather
	// than the old one.
	records.clear();
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child == nullptr || child->GetName() != name )
			continue;
		// A fresh record for each child keeps values of one element from leaking into the next
		// that lacks them.
		T record;
		vorn::XmlNodeToObject( child, record );
		records.push_back( record );
	}
}

} // end of anonymous namespace

// The order of the calls is the order in which the children are written; reading finds them by
// name.
void CIslandEntry::Serialize( vorn::CXmlSerializer& xml )
{
	SerializeAttribute( xml, myIslandId, "island_id" );
	SerializeAttribute( xml, myStarAmount, "star_amount" );
	SerializeText( xml, myImageFile, "ImageFile" );
	SerializePoint( xml, myGfxPosition, "GfxPosition" );
	SerializePoint( xml, myLockPosition, "LockPosition" );
	SerializePoint( xml, myTextPosition, "TextPosition" );
}

void CIslandCameraData::Serialize( vorn::CXmlSerializer& xml )
{
	SerializeAttribute( xml, myIslandId, "island_id" );
	SerializeAttribute( xml, myCameraFilename, "camera_filename" );
	SerializeAttribute( xml, myStarsLow, "stars_low" );
	SerializeAttribute( xml, myStarsHigh, "stars_high" );
}

void SerializeIslandData( vorn::CXmlSerializer& xml, std::vector< CIslandEntry >& islands )
{
	SerializeRecords( xml, islands, "IslandEntry" );
}

void SerializeIslandCameras( vorn::CXmlSerializer& xml, std::vector< CIslandCameraData >& cameras )
{
	SerializeRecords( xml, cameras, "IslandCameraData" );
}

} // end of namespace quillo
