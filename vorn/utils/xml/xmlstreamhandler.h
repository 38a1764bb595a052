#ifndef VORN_UTILS_XML_XMLSTREAMHANDLER_H
#define VORN_UTILS_XML_XMLSTREAMHANDLER_H

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlnode.h"

namespace vorn {

// Copies of all the node's attributes, in ascending name order.
CXmlAttributeMap MakeXmlAttributeMap( const CXmlNode* node );

// Writes a node tree as text. Indented form (files): start tag, content and
// end tag each on a line of their own, two spaces per level (levels below the
// 32nd are indented as the 32nd). Compact form (XML embedded in other data):
// everything on one line. No declaration is written; attributes follow in
// ascending name order, each followed by one space. Text and attribute values
// are escaped so that they read back unchanged; names are written as they are.
class CXmlStreamHandler : public CXmlHandlerInterface
{
public:
	CXmlStreamHandler();

	void SetCompact( bool compact ) { myCompact = compact; }
	bool IsCompact() const { return myCompact; }

	// Empty content writes nothing.
	virtual void WriteCharacters( const std::string& text, std::ostream& stream );
	virtual void WriteStartElement( const std::string& name, const CXmlAttributeMap& attributes, std::ostream& stream );
	virtual void WriteEndElement( const std::string& name, std::ostream& stream );

	// Writes the node and its subtree; the tree is left as it was. Write
	// errors show in the stream's state.
	void WriteNode( const CXmlNode* node, std::ostream& stream );

private:
	// Text put together in memory and handed to the stream in large blocks:
	// the stream's own calls cost far more per piece than the copying.
	class CText
	{
	public:
		explicit CText( std::ostream& stream ) : myStream( stream ) { }
		// Sends what is left.
		~CText();

		void Append( const char* text, size_t length )
		{
			// An empty text read from a file points nowhere, which memcpy
			// must not be given even for nothing.
			if( length == 0 )
				return;
			if( length <= myRoom.size() - mySize )
			{
				std::memcpy( &myRoom[ mySize ], text, length );
				mySize += length;
			}
			else
			{
				AppendBeyondRoom( text, length );
			}
		}
		void Append( std::string_view text ) { Append( text.data(), text.size() ); }
		void Append( char c ) { Append( &c, 1 ); }
		// With quotes, as an attribute value; else as content.
		void AppendEscaped( std::string_view text, bool quotes );

	private:
		CText( const CText& ) = delete;
		CText& operator=( const CText& ) = delete;

		// Grows the room up to a block; past that, sends the block first.
		void AppendBeyondRoom( const char* text, size_t length );
		void Send();

		std::ostream& myStream;
		// Only the first mySize characters are text; the rest is room.
		std::string myRoom;
		size_t mySize = 0;
	};

	void AppendLineStart( CText& out ) const;
	void AppendLineEnd( CText& out ) const;
	static void AppendAttribute( CText& out, std::string_view name, const CAnyContainer& value );
	static void AppendAttributeText( CText& out, std::string_view name, std::string_view text );
	void AppendStartElement( CText& out, const CXmlNode& node );
	void AppendCharacters( CText& out, std::string_view text ) const;
	void AppendEndElement( CText& out, const std::string& name );
	// WriteNode of a plain stream handler: the whole tree into one text that
	// goes to the stream in large blocks.
	void WriteTree( const CXmlNode& root, std::ostream& stream );
	// WriteNode of a derived writer, through its writing operations.
	void WriteTreeByOperations( const CXmlNode& root, std::ostream& stream );

	int myDepth;
	bool myCompact;
	std::vector< const CXmlNode::CAttribute* > myAttributes;
};

// The node and its subtree in the compact form, as one string; empty for no
// node. Two trees hold the same data when their texts are equal.
std::string CompactXmlText( const CXmlNode* node );

} // end of namespace vorn

#endif
