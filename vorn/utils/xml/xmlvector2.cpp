/*
 * Carries a 2-D float vector to and from two attributes of one element, reading each coordinate on
 * its own so that one failing leaves the other read.
 */
#include "vorn/utils/xml/xmlvector2.h"

#include <locale>
#include <sstream>

#include "vorn/utils/xml/xmlnode.h"

namespace vorn {

namespace {

void ReadCoordinate( const CXmlNode* node, const char* name, float& coordinate )
{
	if( !node->HasAttribute( name ) )
		return;
	std::istringstream stream( AnyToString( node->GetAttribute( name ) ) );
	// Under a global locale with a decimal comma, "1.5" would read as 1.
	stream.imbue( std::locale::classic() );
	// A failed extraction overwrites its target, so the caller's coordinate stays out of it.
	float read = 0;
	// Text after the number is ignored: "1.5 2" gives 1.5.
	if( stream >> read )
		coordinate = read;
}

} // end of anonymous namespace

void XmlToValue( const CXmlNode* node, math::CVector2< float >& value )
{
	if( !node )
		return;
	ReadCoordinate( node, "x", value.x );
	ReadCoordinate( node, "y", value.y );
}

void ValueToXml( CXmlNode* node, const math::CVector2< float >& value )
{
	if( !node )
		return;
	node->AddAttribute( "x", CAnyContainer( value.x ) );
	node->AddAttribute( "y", CAnyContainer( value.y ) );
}

} // end of namespace vorn
