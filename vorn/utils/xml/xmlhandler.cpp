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
	ReleaseXmlNode( myRoot );
}

void CXmlHandler::StartDocument()
{
	ReleaseXmlNode( myRoot );
	myRoot = nullptr;
	myCurrent = nullptr;
}

void CXmlHandler::EndDocument()
{
}

void CXmlHandler::Characters( const std::string& text )
{
	// Of text interrupted by child elements only the last run stays.
	if( myCurrent )
		myCurrent->SetContent( text );
}

void CXmlHandler::StartElement( const std::string& name, const CXmlAttributeMap& attributes )
{
	CXmlNode* node = CXmlNode::Create();
	if( !node )
		return;

	node->SetName( name );
	for( const CXmlAttributeMap::value_type& attribute : attributes )
		node->AddAttribute( attribute.first, attribute.second );

	if( myCurrent )
	{
		myCurrent->AddChild( node );
	}
	else
	{
		// A later top-level element replaces the root.
		ReleaseXmlNode( myRoot );
		myRoot = node;
	}
	myCurrent = node;
}

void CXmlHandler::EndElement( const std::string& name )
{
	// End tags close the open element whatever their name.
	if( myCurrent )
		myCurrent = myCurrent->GetParent();
}

CXmlNode* CXmlHandler::GetRootNode()
{
	CXmlNode* root = myRoot;
	myRoot = nullptr;
	myCurrent = nullptr;
	return root;
}

} // end of namespace vorn
