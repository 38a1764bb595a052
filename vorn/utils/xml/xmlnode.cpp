#include "vorn/utils/xml/xmlnode.h"

#include "vorn/utils/xml/xmlentities.h"

namespace vorn {

namespace {

const CAnyContainer& EmptyAttribute()
{
	static const CAnyContainer empty;
	return empty;
}

} // end of anonymous namespace

CXmlNode* CXmlNode::Create()
{
	return new CXmlNode;
}

CXmlNode::CXmlNode() :
	myParent( nullptr )
{
}

CXmlNode::~CXmlNode()
{
	Clear();
}

void CXmlNode::Clear()
{
	// A file can nest elements hundreds of thousands deep, so the subtree is
	// taken apart with a list of its own instead of recursive deletes: every
	// node is emptied of its children before it is deleted.
	std::vector< CXmlNode* > pending;
	pending.swap( myChildren );
	while( !pending.empty() )
	{
		CXmlNode* node = pending.back();
		pending.pop_back();
		if( !node )
			continue;
		pending.insert( pending.end(), node->myChildren.begin(), node->myChildren.end() );
		node->myChildren.clear();
		delete node;
	}

	myParent = nullptr;
	myName.clear();
	myContent.clear();
	myAttributeValues.clear();
	myAttributeIndex.clear();
	myAttributeNames.clear();
}

void CXmlNode::SetContent( const std::string& text )
{
	if( text.find( '&' ) == std::string::npos )
		myContent = text;
	else
		myContent = DecodeXmlEntities( text );
}

void CXmlNode::AddChild( CXmlNode* child )
{
	if( !child )
		return;
	child->myParent = this;
	myChildren.push_back( child );
}

CXmlNode* CXmlNode::GetChild( int index ) const
{
	if( index < 0 || index >= GetChildCount() )
		return nullptr;
	return myChildren[ index ];
}

void CXmlNode::AddAttribute( const std::string& name, const CAnyContainer& value )
{
	if( myAttributeIndex.count( name ) )
		return;
	myAttributeIndex[ name ] = GetAttributeCount();
	myAttributeValues.push_back( value );
	myAttributeNames.push_back( name );
}

bool CXmlNode::HasAttribute( const std::string& name ) const
{
	return myAttributeIndex.count( name ) != 0;
}

const CAnyContainer& CXmlNode::GetAttribute( const std::string& name ) const
{
	std::map< std::string, int >::const_iterator i = myAttributeIndex.find( name );
	if( i == myAttributeIndex.end() )
		return EmptyAttribute();
	return myAttributeValues[ i->second ];
}

std::string CXmlNode::GetAttributeName( int index ) const
{
	if( index < 0 || index >= GetAttributeCount() )
		return std::string();
	return myAttributeNames[ index ];
}

const CAnyContainer& CXmlNode::GetAttributeValue( int index ) const
{
	if( index < 0 || index >= GetAttributeCount() )
		return EmptyAttribute();
	return myAttributeValues[ index ];
}

void ReleaseXmlNode( CXmlNode* node )
{
	delete node;
}

std::string AnyToString( const CAnyContainer& value )
{
	return CAnyContainerCast< std::string >( value );
}

} // end of namespace vorn
