#include "vorn/utils/xml/xmlhandler.h"

#include "vorn/utils/xml/xmlnode.h"

namespace vorn {

CXmlHandler::CXmlHandler() :
	myRoot( nullptr ),
	myCurrent( nullptr )
{
}

CXmlHandler::~CXmlHandler()
{
	HandOverAllWaitingChildren();
	ReleaseXmlNode( myRoot );
}

void CXmlHandler::StartDocument()
{
	HandOverAllWaitingChildren();
	ReleaseXmlNode( myRoot );
	myRoot = nullptr;
	myCurrent = nullptr;
}

void CXmlHandler::EndDocument()
{
	HandOverAllWaitingChildren();
}

void CXmlHandler::Characters( const std::string& text )
{
	SetText( text.data(), text.size() );
}

void CXmlHandler::StartElement( const std::string& name, const CXmlAttributeMap& attributes )
{
	CXmlNode* node = OpenElement( name.data(), name.size(), attributes.size() );
	if( !node )
		return;
	for( const CXmlAttributeMap::value_type& attribute : attributes )
		node->AddAttribute( attribute.first, attribute.second );
}

void CXmlHandler::EndElement( const std::string& name )
{
	CloseElement();
}

CXmlNode* CXmlHandler::OpenElement( const char* name, size_t length, size_t attributeCount )
{
	// Made here rather than by CXmlNode::Create, to be named as it is made.
	CXmlNode* node = new CXmlNode( name, length );
	if( !node )
		return nullptr;
	if( attributeCount > 0 )
		node->MakeAttributeRoom( attributeCount );

	if( myCurrent )
	{
		// A first child needs no array; from the second on they wait.
		if( !myOpenElements.empty() && myOpenElements.back().myNode == myCurrent )
		{
			myWaitingChildren.push_back( node );
		}
		else if( myCurrent->myChildCount == 0 )
		{
			// A node without children always has room for one.
			myCurrent->myChildren[ 0 ] = node;
			myCurrent->myChildCount = 1;
		}
		else
		{
			myOpenElements.push_back( COpenElement{ myCurrent, myWaitingChildren.size() } );
			myWaitingChildren.push_back( node );
		}
		node->myParent = myCurrent;
	}
	else
	{
		// A later top-level element replaces the root.
		HandOverAllWaitingChildren();
		ReleaseXmlNode( myRoot );
		myRoot = node;
	}
	myCurrent = node;
	return node;
}

void CXmlHandler::HandOverWaitingChildren()
{
	const COpenElement element = myOpenElements.back();
	myOpenElements.pop_back();
	const size_t count = myWaitingChildren.size() - element.myFirstChild;
	if( count > 0 )
	{
		element.myNode->AdoptChildren( myWaitingChildren.data() + element.myFirstChild, static_cast< int >( count ) );
		myWaitingChildren.resize( element.myFirstChild );
	}
}

void CXmlHandler::HandOverAllWaitingChildren()
{
	while( !myOpenElements.empty() )
		HandOverWaitingChildren();
}

CXmlNode* CXmlHandler::GetRootNode()
{
	HandOverAllWaitingChildren();
	CXmlNode* root = myRoot;
	myRoot = nullptr;
	myCurrent = nullptr;
	return root;
}

} // end of namespace vorn
