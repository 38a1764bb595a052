/*
 * Builds the node tree while the parser reports elements and text, with myCurrent as the innermost
 * open element. Second and later children wait on one stack shared by all open elements and reach
 * their parent when it ends. Whatever frees, replaces or gives away the tree therefore hands the
 * waiting children over first, or they would be missing from it.
 */
#include "vorn/utils/xml/xmlhandler.h"

#include <algorithm>

#include "vorn/utils/xml/xmlnode.h"

namespace vorn {

CXmlHandler::CXmlHandler() :
	myRoot( nullptr ),
	myCurrent( nullptr ),
	myArena( nullptr ),
	myWaitingEnd( nullptr ),
	myWaitingRoomEnd( nullptr ),
	myWaitingOwner( nullptr )
{
}

CXmlHandler::~CXmlHandler()
{
	HandOverAllWaitingChildren();
	ReleaseXmlNode( myRoot );
	LeaveArena();
}

void CXmlHandler::StartDocument()
{
	HandOverAllWaitingChildren();
	ReleaseXmlNode( myRoot );
	myRoot = nullptr;
	myCurrent = nullptr;
	// Each document's tree has an arena of its own, so that a tree taken
	// over keeps no text of the documents after it alive.
	LeaveArena();
}

void CXmlHandler::MakeArena()
{
	// The handler counts as a user itself until LeaveArena, whichever nodes come and go.
	myArena = CXmlTextArena::Make();
	myArena->AddUser();
}

void CXmlHandler::LeaveArena()
{
	CXmlTextArena::RemoveUser( myArena );
	myArena = nullptr;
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
	// The map iterates in ascending name order, which OpenElement assumes by default.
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

CXmlNode* CXmlHandler::NewNodeWithSharedName( const char* name, size_t length )
{
	return new CXmlNode( Arena(), name, length );
}

void CXmlHandler::SetRoot( CXmlNode* node )
{
	// A later top-level element replaces the root.
	HandOverAllWaitingChildren();
	ReleaseXmlNode( myRoot );
	myRoot = node;
	myCurrent = node;
}

void CXmlHandler::HandOverWaitingChildren()
{
	const COpenElement element = myOpenElements.back();
	myOpenElements.pop_back();
	myWaitingOwner = myOpenElements.empty() ? nullptr : myOpenElements.back().myNode;
	// The innermost element's children lie on top of the stack: with 5 waiting and myFirstChild 3,
	// the last 2 go and the end moves back to 3.
	const size_t count = WaitingCount() - element.myFirstChild;
	if( count > 0 )
	{
		element.myNode->AdoptChildren( myWaitingChildren.data() + element.myFirstChild, static_cast< int >( count ) );
		myWaitingEnd = myWaitingChildren.data() + element.myFirstChild;
	}
}

void CXmlHandler::GrowWaitingChildren()
{
	// Counted before the resize, which may move the array and leave both end pointers stale. The
	// vector's size is the room, 64, then 128, not the number waiting.
	const size_t count = WaitingCount();
	myWaitingChildren.resize( std::max< size_t >( 64, 2 * myWaitingChildren.size() ) );
	myWaitingEnd = myWaitingChildren.data() + count;
	myWaitingRoomEnd = myWaitingChildren.data() + myWaitingChildren.size();
}

void CXmlHandler::HandOverAllWaitingChildren()
{
	while( !myOpenElements.empty() )
		HandOverWaitingChildren();
}

void CXmlHandler::LeaveOutCutText()
{
	HandOverAllWaitingChildren();
	CXmlNode* open = myCurrent;
	if( open == nullptr || open == myRoot || open->myChildCount != 0 || !open->myContent.empty() )
		return;
	// The open element is the last of its parent's children.
	CXmlNode* parent = open->myParent;
	if( parent == nullptr || parent->myChildCount == 0 || parent->Children()[ parent->myChildCount - 1 ] != open )
		return;
	// The parent must drop the node before it is released, and myCurrent must move up, so that
	// neither keeps a freed pointer.
	--parent->myChildCount;
	if( !parent->HasChildArray() )
		parent->myOnlyChild = nullptr;
	myCurrent = parent;
	ReleaseXmlNode( open );
}

CXmlNode* CXmlHandler::GetRootNode()
{
	HandOverAllWaitingChildren();
	// Once myRoot is null, neither the destructor nor the next StartDocument frees the caller's
	// tree, and IsRootClosed returns false.
	CXmlNode* root = myRoot;
	myRoot = nullptr;
	myCurrent = nullptr;
	return root;
}

} // end of namespace vorn
