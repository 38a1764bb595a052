#include "vorn/utils/xml/xmlstreamhandler.h"

#include <utility>
#include <vector>

#include "vorn/utils/xml/xmlentities.h"
#include "vorn/utils/xml/xmlnode.h"

namespace vorn {

namespace {

// Deeper elements are written at this indentation: without a cap a tree
// nested n deep would take n squared spaces, so a small hostile file could
// be saved as a huge one. Readers ignore the indentation.
const int maxIndentDepth = 32;

} // end of anonymous namespace

CXmlAttributeMap MakeXmlAttributeMap( const CXmlNode* node )
{
	CXmlAttributeMap attributes;
	if( !node )
		return attributes;

	for( const std::pair< const std::string, int >& entry : node->GetAttributeIndex() )
		attributes.emplace( entry.first, node->GetAttributeValue( entry.second ) );
	return attributes;
}

CXmlStreamHandler::CXmlStreamHandler() :
	myDepth( 0 ),
	myCompact( false )
{
}

void CXmlStreamHandler::WriteCharacters( const std::string& text, std::ostream& stream )
{
	if( !text.empty() )
		WriteLine( EscapeXmlContent( text ), stream );
}

void CXmlStreamHandler::WriteStartElement( const std::string& name, const CXmlAttributeMap& attributes, std::ostream& stream )
{
	std::string line = "<" + name;
	if( !attributes.empty() )
	{
		line += " ";
		for( const CXmlAttributeMap::value_type& attribute : attributes )
			line += attribute.first + "=\"" + EscapeXmlAttribute( AnyToString( attribute.second ) ) + "\" ";
	}
	line += ">";
	WriteLine( line, stream );
	++myDepth;
}

void CXmlStreamHandler::WriteEndElement( const std::string& name, std::ostream& stream )
{
	--myDepth;
	WriteLine( "</" + name + ">", stream );
}

void CXmlStreamHandler::WriteNode( const CXmlNode* node, std::ostream& stream )
{
	if( !node )
		return;

	// Depth-first with a stack of our own: a tree read from a hostile file
	// can be nested far deeper than the call stack allows.
	std::vector< std::pair< const CXmlNode*, int > > open;
	WriteStartElement( node->GetName(), MakeXmlAttributeMap( node ), stream );
	WriteCharacters( node->GetContent(), stream );
	open.emplace_back( node, 0 );
	while( !open.empty() )
	{
		const CXmlNode* parent = open.back().first;
		const int index = open.back().second;
		if( index >= parent->GetChildCount() )
		{
			WriteEndElement( parent->GetName(), stream );
			open.pop_back();
			continue;
		}
		++open.back().second;

		const CXmlNode* child = parent->GetChild( index );
		if( !child )
			continue;
		WriteStartElement( child->GetName(), MakeXmlAttributeMap( child ), stream );
		WriteCharacters( child->GetContent(), stream );
		open.emplace_back( child, 0 );
	}
}

void CXmlStreamHandler::WriteLine( const std::string& text, std::ostream& stream )
{
	if( myCompact )
	{
		stream << text;
		return;
	}
	for( int i = 0; i < myDepth && i < maxIndentDepth; ++i )
		stream << "  ";
	// "\n" rather than std::endl: a flush per line makes big files slow.
	stream << text << '\n';
}

} // end of namespace vorn
