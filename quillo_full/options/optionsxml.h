#ifndef QUILLO_OPTIONS_OPTIONSXML_H
#define QUILLO_OPTIONS_OPTIONSXML_H

#include <string>

#include "vorn/utils/math/vector2.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlvaluerange.h"
#include "vorn/utils/xml/xmlvector2.h"

namespace quillo {

// One option key as a child element of its record's root: writing appends
// the child, reading takes the child at the expected place or else the
// first of that name, and a missing child keeps the value. A text that does
// not read whole as the key's type keeps it too, and is refused as a bad
// value of the file (vorn::CXmlSerializer::NoteBadValue).
template< class T >
void SerializeOption(vorn::CXmlSerializer& xml, T& value, const char* key)
{
	if( xml.IsWriting() )
		xml.WriteChildValue( value, key );
	else
		xml.ReadCheckedChildValue( value, key );
}

// The same for a key whose values lie from low to high: one outside is
// refused alike.
template< class T >
void SerializeOption(vorn::CXmlSerializer& xml, T& value, const char* key, T low, T high)
{
	if( xml.IsWriting() )
		xml.WriteChildValue( value, key );
	else
		vorn::ReadRangedChildValue( xml, value, key, vorn::CValueRange< T >{ low, high } );
}

// A 2-D value is one element with the attributes "x" and "y", each from low
// to high; a coordinate outside, or one that does not read, is refused and
// keeps its value.
inline void SerializeOption(vorn::CXmlSerializer& xml, vorn::math::CVector2< float >& value, const char* key, float low, float high)
{
	if( xml.IsWriting() )
	{
		vorn::CXmlNode* node = vorn::CXmlNode::Create();
		node->SetName( key );
		vorn::ValueToXml( node, value );
		xml.GetCurrentNode()->AddChild( node );
		return;
	}
	const vorn::CXmlNode* child = xml.GetChild( key );
	if( !child )
		return;
	const vorn::CValueRange< float > range{ low, high };
	for( float* coordinate : { &value.x, &value.y } )
	{
		const char* name = coordinate == &value.x ? "x" : "y";
		if( !child->HasAttribute( name ) )
			continue;
		const std::string text = vorn::AnyToString( child->GetAttribute( name ) );
		float read = *coordinate;
		if( vorn::ReadWholeValue( text, read ) && range.Holds( read ) )
			*coordinate = read;
		else
			xml.NoteBadValue( std::string( key ) + " " + name, text );
	}
}

} // end of namespace quillo

// The key is the field's own name.
#define QUILLO_OPTION( xml, field ) ::quillo::SerializeOption( xml, field, #field )
#define QUILLO_RANGED_OPTION( xml, field, low, high ) ::quillo::SerializeOption( xml, field, #field, low, high )

#endif
