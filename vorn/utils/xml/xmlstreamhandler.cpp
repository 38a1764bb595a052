#include "vorn/utils/xml/xmlstreamhandler.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <typeinfo>
#include <utility>

#include "vorn/utils/xml/xmlentities.h"

namespace vorn {

namespace {

// Deeper elements are written at this indentation: without a cap a tree
// nested n deep would take n squared spaces, so a small hostile file could
// be saved as a huge one. Readers ignore the indentation.
const int maxIndentDepth = 32;

// Two per indentation level, down to the deepest.
const char INDENTATION[] = "                                                                ";
static_assert( sizeof( INDENTATION ) - 1 == 2 * maxIndentDepth, "two blanks per level" );

// The text of a whole tree goes to the stream whenever it reaches this size.
const size_t WRITE_BLOCK = 64 * 1024;

} // end of anonymous namespace

CXmlAttributeMap MakeXmlAttributeMap( const CXmlNode* node )
{
	CXmlAttributeMap attributes;
	if( !node )
		return attributes;

	for( int i = 0; i < node->GetAttributeCount(); ++i )
		attributes.emplace( node->GetAttributeName( i ), node->GetAttributeValue( i ) );
	return attributes;
}

//-----------------------------------------------------------------------------

CXmlStreamHandler::CText::~CText()
{
	Send();
}

void CXmlStreamHandler::CText::AppendBeyondRoom( const char* text, size_t length )
{
	if( mySize + length <= WRITE_BLOCK )
	{
		myRoom.resize( std::min( std::max( 2 * myRoom.size(), mySize + length + 256 ), WRITE_BLOCK ) );
	}
	else
	{
		Send();
		if( length > WRITE_BLOCK / 2 )
		{
			myStream.write( text, static_cast< std::streamsize >( length ) );
			return;
		}
		if( length > myRoom.size() )
			myRoom.resize( WRITE_BLOCK );
	}
	std::memcpy( &myRoom[ mySize ], text, length );
	mySize += length;
}

void CXmlStreamHandler::CText::AppendEscaped( std::string_view text, bool quotes )
{
	EscapeXml( text.data(), text.size(), quotes, [ this ]( const char* piece, size_t length ) { Append( piece, length ); } );
}

void CXmlStreamHandler::CText::Send()
{
	if( mySize > 0 )
		myStream.write( myRoom.data(), static_cast< std::streamsize >( mySize ) );
	mySize = 0;
}

//-----------------------------------------------------------------------------

CXmlStreamHandler::CXmlStreamHandler() :
	myDepth( 0 ),
	myCompact( false )
{
}

void CXmlStreamHandler::WriteCharacters( const std::string& text, std::ostream& stream )
{
	CText line( stream );
	AppendCharacters( line, text );
}

void CXmlStreamHandler::WriteStartElement( const std::string& name, const CXmlAttributeMap& attributes, std::ostream& stream )
{
	CText line( stream );
	AppendLineStart( line );
	line.Append( '<' );
	line.Append( name );
	if( !attributes.empty() )
	{
		line.Append( ' ' );
		for( const CXmlAttributeMap::value_type& attribute : attributes )
			AppendAttribute( line, attribute.first, attribute.second );
	}
	line.Append( '>' );
	AppendLineEnd( line );
	++myDepth;
}

void CXmlStreamHandler::WriteEndElement( const std::string& name, std::ostream& stream )
{
	CText line( stream );
	AppendEndElement( line, name );
}

void CXmlStreamHandler::WriteNode( const CXmlNode* node, std::ostream& stream )
{
	if( !node )
		return;
	// A derived writer may have changed how elements and text are written.
	if( typeid( *this ) == typeid( CXmlStreamHandler ) )
		WriteTree( *node, stream );
	else
		WriteTreeByOperations( *node, stream );
}

void CXmlStreamHandler::WriteTree( const CXmlNode& root, std::ostream& stream )
{
	CText text( stream );

	// Depth-first with a stack of our own: a tree read from a hostile file
	// can be nested far deeper than the call stack allows.
	std::vector< std::pair< const CXmlNode*, int > > open;
	AppendStartElement( text, root );
	AppendCharacters( text, root.Content() );
	open.emplace_back( &root, 0 );
	while( !open.empty() )
	{
		const CXmlNode* parent = open.back().first;
		const int index = open.back().second;
		if( index >= parent->GetChildCount() )
		{
			AppendEndElement( text, parent->GetName() );
			open.pop_back();
			continue;
		}
		++open.back().second;

		const CXmlNode* child = parent->GetChild( index );
		if( !child )
			continue;
		AppendStartElement( text, *child );
		AppendCharacters( text, child->Content() );
		open.emplace_back( child, 0 );
	}
}

void CXmlStreamHandler::WriteTreeByOperations( const CXmlNode& root, std::ostream& stream )
{
	std::vector< std::pair< const CXmlNode*, int > > open;
	WriteStartElement( root.GetName(), MakeXmlAttributeMap( &root ), stream );
	WriteCharacters( std::string( root.Content() ), stream );
	open.emplace_back( &root, 0 );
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
		WriteCharacters( std::string( child->Content() ), stream );
		open.emplace_back( child, 0 );
	}
}

void CXmlStreamHandler::AppendLineStart( CText& out ) const
{
	if( !myCompact && myDepth > 0 )
		out.Append( INDENTATION, 2 * static_cast< size_t >( std::min( myDepth, maxIndentDepth ) ) );
}

void CXmlStreamHandler::AppendLineEnd( CText& out ) const
{
	// "\n" rather than std::endl: a flush per line makes big files slow.
	if( !myCompact )
		out.Append( '\n' );
}

void CXmlStreamHandler::AppendAttribute( CText& out, std::string_view name, const CAnyContainer& value )
{
	// A held text is escaped where it is; any other value through its text.
	if( const std::string* text = value.Get< std::string >() )
		AppendAttributeText( out, name, *text );
	else
		AppendAttributeText( out, name, AnyToString( value ) );
}

void CXmlStreamHandler::AppendAttributeText( CText& out, std::string_view name, std::string_view text )
{
	out.Append( name.data(), name.size() );
	out.Append( "=\"", 2 );
	out.AppendEscaped( text, true );
	out.Append( "\" ", 2 );
}

void CXmlStreamHandler::AppendStartElement( CText& out, const CXmlNode& node )
{
	AppendLineStart( out );
	out.Append( '<' );
	out.Append( node.GetName() );
	node.GetAttributesInNameOrder( myAttributes );
	if( !myAttributes.empty() )
	{
		out.Append( ' ' );
		for( const CXmlNode::CAttribute* attribute : myAttributes )
		{
			// A value read from a file is written from its text, without
			// making it a container.
			if( attribute->IsTextOnly() )
				AppendAttributeText( out, attribute->Name(), attribute->Text() );
			else
				AppendAttribute( out, attribute->Name(), attribute->Value() );
		}
	}
	out.Append( '>' );
	AppendLineEnd( out );
	++myDepth;
}

void CXmlStreamHandler::AppendCharacters( CText& out, std::string_view text ) const
{
	if( text.empty() )
		return;
	AppendLineStart( out );
	out.AppendEscaped( text, false );
	AppendLineEnd( out );
}

void CXmlStreamHandler::AppendEndElement( CText& out, const std::string& name )
{
	--myDepth;
	AppendLineStart( out );
	out.Append( "</", 2 );
	out.Append( name );
	out.Append( '>' );
	AppendLineEnd( out );
}

std::string CompactXmlText( const CXmlNode* node )
{
	std::ostringstream text;
	CXmlStreamHandler writer;
	writer.SetCompact( true );
	writer.WriteNode( node, text );
	return text.str();
}

} // end of namespace vorn
