/*
 * Keeps the drawn paths between pairs of islands as XML and finds one for a trip in either
 * direction. A read goes from the handler, which picks out the SeaRoute children, to the single
 * route, which reads its own attributes and drawing. Lookup gives out clones, so a caller can
 * change or delete its path while the stored one stays as loaded.
 */
#include "quillo_full/ui/searoutes.h"

#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// A missing attribute keeps the number already there, which is 0 in a new route.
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

CQuilloDrawingData* CSeaRoutesHandler::FindRoute( int a, int b ) const
{
	for( const CSeaRoute& route : myRoutes )
	{
		if( route.myIsland1 == a && route.myIsland2 == b )
			return CloneDrawingData( route.myDrawing.get() );
		if( route.myIsland1 == b && route.myIsland2 == a )
		{
			CQuilloDrawingData* copy = CloneDrawingData( route.myDrawing.get() );
			// Turned on the copy alone: with a route stored as (2, 5), a search for (5, 2) gets
			// the points from last to first.
			ReverseDrawingPoints( copy );
			return copy;
		}
	}
	return nullptr;
}

} // end of namespace quillo
