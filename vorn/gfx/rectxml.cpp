#include "vorn/gfx/rectxml.h"

#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

namespace {

CXmlNode* AppendChild(CXmlSerializer& xml, const std::string& name)
{
	CXmlNode* parent = xml.IsWriting() ? xml.GetCurrentNode() : nullptr;
	CXmlNode* node = parent ? CXmlNode::Create() : nullptr;
	if( node == nullptr )
		return nullptr;
	node->SetName( name );
	parent->AddChild( node );
	return node;
}

void ReadInt(const CXmlNode* node, const char* name, int& value)
{
	if( node->HasAttribute( name ) )
		value = CAnyContainerToInt( node->GetAttribute( name ) );
}

void ReadFloat(const CXmlNode* node, const char* name, float& value)
{
	if( node->HasAttribute( name ) )
		value = CAnyContainerToFloat( node->GetAttribute( name ) );
}

} // end of anonymous namespace

void WriteRectElement(CXmlSerializer& xml, const std::string& name, const CRect< int >& rect)
{
	if( CXmlNode* node = AppendChild( xml, name ) )
	{
		node->AddAttribute( "x", CAnyContainer( rect.x ) );
		node->AddAttribute( "y", CAnyContainer( rect.y ) );
		node->AddAttribute( "w", CAnyContainer( rect.w ) );
		node->AddAttribute( "h", CAnyContainer( rect.h ) );
	}
}

bool ReadRectElement(CXmlSerializer& xml, const std::string& name, CRect< int >& rect)
{
	const CXmlNode* node = xml.IsReading() ? xml.GetChild( name ) : nullptr;
	if( node == nullptr )
		return false;
	ReadInt( node, "x", rect.x );
	ReadInt( node, "y", rect.y );
	ReadInt( node, "w", rect.w );
	ReadInt( node, "h", rect.h );
	return true;
}

void WriteIntPointElement(CXmlSerializer& xml, const std::string& name, int x, int y)
{
	if( CXmlNode* node = AppendChild( xml, name ) )
	{
		node->AddAttribute( "x", CAnyContainer( x ) );
		node->AddAttribute( "y", CAnyContainer( y ) );
	}
}

bool ReadIntPointElement(CXmlSerializer& xml, const std::string& name, int& x, int& y)
{
	const CXmlNode* node = xml.IsReading() ? xml.GetChild( name ) : nullptr;
	if( node == nullptr )
		return false;
	ReadInt( node, "x", x );
	ReadInt( node, "y", y );
	return true;
}

void WriteFloatPointElement(CXmlSerializer& xml, const std::string& name, float x, float y)
{
	if( CXmlNode* node = AppendChild( xml, name ) )
	{
		node->AddAttribute( "x", CAnyContainer( x ) );
		node->AddAttribute( "y", CAnyContainer( y ) );
	}
}

bool ReadFloatPointElement(CXmlSerializer& xml, const std::string& name, float& x, float& y)
{
	const CXmlNode* node = xml.IsReading() ? xml.GetChild( name ) : nullptr;
	if( node == nullptr )
		return false;
	ReadFloat( node, "x", x );
	ReadFloat( node, "y", y );
	return true;
}

} // end of namespace vorn
