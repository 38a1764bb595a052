#ifndef VORN_UTILS_XML_XMLVALUERANGE_H
#define VORN_UTILS_XML_XMLVALUERANGE_H

#include <string>

#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

// The values a key of a file takes, from low to high, both included. A
// reader states each key's range beside its read, as the program itself
// writes the key: a value outside is refused like a text that does not read
// at all (CXmlSerializer::NoteBadValue), so that a player's file holding one
// is kept beside before it is saved over instead of being written back
// changed without a word.
template< class T >
struct CValueRange
{
	T low;
	T high;

	// Written with >= and <= so that a float that is not a number lies
	// outside every range.
	bool Holds( const T& value ) const { return value >= low && value <= high; }
};

// CXmlSerializer::ReadCheckedAttribute within a range: a text that does not
// read whole, or a value outside the range, is refused and the value keeps
// what it held. A missing attribute is no fault. True when the value was
// read.
template< class T >
bool ReadRangedAttribute( CXmlSerializer& xml, const CXmlNode* node, const std::string& name, T& value, const CValueRange< T >& range )
{
	if( !node || !node->HasAttribute( name ) )
		return false;
	const std::string text = AnyToString( node->GetAttribute( name ) );
	T read = value;
	if( ReadWholeValue( text, read ) && range.Holds( read ) )
	{
		value = read;
		return true;
	}
	xml.NoteBadValue( name, text );
	return false;
}

// The same of the text of the current node's child of that name
// (CXmlSerializer::ReadCheckedChildValue).
template< class T >
bool ReadRangedChildValue( CXmlSerializer& xml, T& value, const std::string& name, const CValueRange< T >& range )
{
	if( !xml.IsReading() )
		return false;
	const CXmlNode* child = xml.GetChild( name );
	if( !child )
		return false;
	T read = value;
	if( ReadWholeValue( child->GetContent(), read ) && range.Holds( read ) )
	{
		value = read;
		return true;
	}
	xml.NoteBadValue( name, child->GetContent() );
	return false;
}

} // end of namespace vorn

#endif
