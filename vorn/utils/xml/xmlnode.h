#ifndef VORN_UTILS_XML_XMLNODE_H
#define VORN_UTILS_XML_XMLNODE_H

#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/memorypool/memorypool.h"

namespace vorn {

// One XML element: name, text content, attributes and ordered children.
// Nodes come from a shared pool because levels, drawings and map data build
// and free trees of thousands of them. Whoever creates a root owns the whole
// tree and frees it with ReleaseXmlNode; a node owns its children.
class CXmlNode : public CMemoryPoolObject< CXmlNode, 5000 >
{
public:
	// Every node is made here, so that it comes from the node pool.
	static CXmlNode* Create();

	~CXmlNode() override;

	// Releases every child and empties the name, content, attributes and
	// the parent pointer.
	void Clear();

	const std::string& GetName() const { return myName; }
	void SetName( const std::string& name ) { myName = name; }

	std::string GetContent() const { return myContent; }

	// Stores the text with the five predefined entities decoded. Writers that
	// escape a text themselves hand the escaped form in here.
	void SetContent( const std::string& text );

	CXmlNode* GetParent() const { return myParent; }
	// Only sets the pointer; AddChild is what links a child in.
	void SetParent( CXmlNode* parent ) { myParent = parent; }

	// Takes ownership of the child.
	void AddChild( CXmlNode* child );
	int GetChildCount() const { return static_cast< int >( myChildren.size() ); }
	// Null for an index out of range.
	CXmlNode* GetChild( int index ) const;

	// The first value given for a name stays; later ones are ignored.
	void AddAttribute( const std::string& name, const CAnyContainer& value );
	bool HasAttribute( const std::string& name ) const;
	// An empty container when there is no such attribute.
	const CAnyContainer& GetAttribute( const std::string& name ) const;

	int GetAttributeCount() const { return static_cast< int >( myAttributeValues.size() ); }
	// "" for an index that has no name.
	std::string GetAttributeName( int index ) const;
	// An empty container for an index out of range.
	const CAnyContainer& GetAttributeValue( int index ) const;

	// Attribute names with their positions, in ascending name order.
	const std::map< std::string, int >& GetAttributeIndex() const { return myAttributeIndex; }

private:
	CXmlNode();
	CXmlNode( const CXmlNode& ) = delete;
	CXmlNode& operator=( const CXmlNode& ) = delete;

	CXmlNode* myParent;
	std::string myName;
	std::string myContent;
	std::vector< CXmlNode* > myChildren;
	std::vector< CAnyContainer > myAttributeValues;
	std::map< std::string, int > myAttributeIndex;
	// The names again by position, so that a walk over the attributes by
	// index does not search the index for every one.
	std::vector< std::string > myAttributeNames;
};

// Deletes the node with its whole subtree; null is ignored.
void ReleaseXmlNode( CXmlNode* node );

// The text form of an attribute value.
std::string AnyToString( const CAnyContainer& value );

//-----------------------------------------------------------------------------
// Values of basic types as the content of an element.

// A new node named elementName whose content is the value in the stream's
// default format: bools as "1"/"0", floats with six significant digits.
// The caller owns the node.
template< class T >
CXmlNode* ValueToXmlNode( const T& value, const std::string& elementName )
{
	CXmlNode* node = CXmlNode::Create();
	if( node )
	{
		node->SetName( elementName );
		node->SetContent( impl::WriteText( value ) );
	}
	return node;
}

// Reads the node's content into value: leading white space is skipped and
// whatever follows the value is ignored. A null node, or content that holds
// no such value, leaves value as it was; that is how absent optional
// elements keep their defaults.
template< class T >
void XmlNodeToValue( const CXmlNode* node, T& value )
{
	if( !node )
		return;

	std::istringstream stream( node->GetContent() );
	stream.imbue( std::locale::classic() );
	// Extraction writes 0 or a limit into its target when it fails.
	T read{};
	if( stream >> read )
		value = read;
}

// Strings take the whole content, blanks included.
template<>
inline void XmlNodeToValue< std::string >( const CXmlNode* node, std::string& value )
{
	if( node )
		value = node->GetContent();
}

} // end of namespace vorn

#endif
