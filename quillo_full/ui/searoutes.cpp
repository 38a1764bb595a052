#include "quillo_full/ui/searoutes.h"

#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

void SerializeIsland( vorn::CXmlSerializer& xml, int& island, const char* name )
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( name, vorn::CAnyContainer( island ) );
		return;
	}
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node && node->HasAttribute( name ) )
		island = vorn::CAnyContainerToInt( node->GetAttribute( name ) );
}

} // end of anonymous namespace

void CSeaRoute::Serialize( vorn::CXmlSerializer& xml )
{
	SerializeIsland( xml, myIsland1, "island1" );
	SerializeIsland( xml, myIsland2, "island2" );
	if( xml.IsWriting() )
	{
		if( myDrawing )
			xml.WriteChildObject( *myDrawing, "DrawData" );
		return;
	}
	myDrawing.reset( new CQuilloDrawingData );
	if( xml.HasChild( "DrawData" ) )
		xml.ReadChildObject( *myDrawing, "DrawData" );
}

void CSeaRoutesHandler::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.IsWriting() )
	{
		for( const CSeaRoute& route : myRoutes )
			xml.WriteChildObject( route, "SeaRoute" );
		return;
	}
	Clear();
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child == nullptr || child->GetName() != "SeaRoute" )
			continue;
		CSeaRoute route;
		vorn::XmlNodeToObject( child, route );
		myRoutes.push_back( std::move( route ) );
	}
}

} // end of namespace quillo
