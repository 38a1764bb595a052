/*
 * Stores rectangles and points as named child elements and reads them back. The public functions
 * differ only in value type and in the attribute function they hand to WriteElement or
 * ReadElement, which make or find the child and bind a second serializer to it. A write in read
 * mode does nothing, and a read in write mode returns false.
 */
#include "vorn/gfx/rectxml.h"

#include "vorn/utils/containers/anycontainer/anycontainerxml.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

namespace {

// The child's attributes are bound by a serializer of the child's own.
template< class Value, class Write >
void WriteElement(CXmlSerializer& xml, const std::string& name, const Value& value, Write write)
{
	// Stays null in read mode, so no node is created that would have no parent to join.
	CXmlNode* parent = xml.IsWriting() ? xml.GetCurrentNode() : nullptr;
	CXmlNode* node = parent ? CXmlNode::Create() : nullptr;
	if( node == nullptr )
		return;
	node->SetName( name );
	parent->AddChild( node );
	CXmlSerializer child( node, CXmlSerializer::MODE_WRITE );
	write( &child, value );
}

// The result tells only whether the child was found; without it the value is left untouched.
template< class Value, class Read >
bool ReadElement(CXmlSerializer& xml, const std::string& name, Value& value, Read read)
{
	CXmlNode* node = xml.IsReading() ? xml.GetChild( name ) : nullptr;
	if( node == nullptr )
		return false;
	CXmlSerializer child( node, CXmlSerializer::MODE_READ );
	read( &child, value );
	return true;
}

} // end of anonymous namespace

void WriteRectElement(CXmlSerializer& xml, const std::string& name, const CRect< int >& rect)
{
	WriteElement( xml, name, rect, &XmlWriteRect< CRect< int > > );
}

bool ReadRectElement(CXmlSerializer& xml, const std::string& name, CRect< int >& rect)
{
	return ReadElement( xml, name, rect, &XmlReadRect< CRect< int > > );
}

void WriteIntPointElement(CXmlSerializer& xml, const std::string& name, int x, int y)
{
	WriteElement( xml, name, math::CVector2< int >( x, y ), &XmlWritePoint< math::CVector2< int > > );
}

bool ReadIntPointElement(CXmlSerializer& xml, const std::string& name, int& x, int& y)
{
	// Starting from the caller's numbers keeps them when the child is missing: with x 3 and y 4
	// the point stays (3, 4) and false is returned.
	math::CVector2< int > point( x, y );
	const bool found = ReadElement( xml, name, point, &XmlReadPoint< math::CVector2< int > > );
	x = point.x;
	y = point.y;
	return found;
}

void WriteFloatPointElement(CXmlSerializer& xml, const std::string& name, float x, float y)
{
	WriteElement( xml, name, math::CVector2< float >( x, y ), &XmlWritePoint< math::CVector2< float > > );
}

bool ReadFloatPointElement(CXmlSerializer& xml, const std::string& name, float& x, float& y)
{
	math::CVector2< float > point( x, y );
	const bool found = ReadElement( xml, name, point, &XmlReadPoint< math::CVector2< float > > );
	x = point.x;
	y = point.y;
	return found;
}

} // end of namespace vorn
