#ifndef VORN_UTILS_XML_XMLSTREAMHANDLER_H
#define VORN_UTILS_XML_XMLSTREAMHANDLER_H

#include <ostream>
#include <string>

#include "vorn/utils/xml/xmlhandler.h"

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
	void WriteLine( const std::string& text, std::ostream& stream );

	int myDepth;
	bool myCompact;
};

} // end of namespace vorn

#endif
