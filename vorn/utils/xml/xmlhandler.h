#ifndef VORN_UTILS_XML_XMLHANDLER_H
#define VORN_UTILS_XML_XMLHANDLER_H

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/xml/xmlnode.h"

namespace vorn {

// Attributes of one start tag by name; every value the parser delivers is a
// std::string.
typedef std::map< std::string, CAnyContainer > CXmlAttributeMap;

// Receives what the parser finds, in document order.
class CXmlHandlerInterface
{
public:
	virtual ~CXmlHandlerInterface() { }

	virtual void StartDocument() { }
	virtual void EndDocument() { }
	// Element text as it stands in the file, entities not yet decoded.
	virtual void Characters( const std::string& text ) { }
	// Attribute values arrive with their entities decoded.
	virtual void StartElement( const std::string& name, const CXmlAttributeMap& attributes ) { }
	virtual void EndElement( const std::string& name ) { }
};

// Builds a node tree from the parser's events.
class CXmlHandler : public CXmlHandlerInterface
{
public:
	CXmlHandler();
	// Releases a tree that nobody took with GetRootNode.
	~CXmlHandler() override;

	void StartDocument() override;
	void EndDocument() override;
	void Characters( const std::string& text ) override;
	void StartElement( const std::string& name, const CXmlAttributeMap& attributes ) override;
	void EndElement( const std::string& name ) override;

	// The root of the last parse, null when the document held no element.
	// The caller takes the tree over and frees it with ReleaseXmlNode; the
	// handler forgets it.
	virtual CXmlNode* GetRootNode();
	// Whether the last parse read a root element and its end: a document
	// cut off inside its root (a file half written, a text cut short) has
	// only the part before the cut, which must not pass for the whole. A
	// declaration ("<?xml ...?>") is read as a root that never closes: the
	// element after it is what must have ended.
	bool IsRootClosed() const
	{
		return myRoot != nullptr &&
			( myCurrent == nullptr || ( myCurrent == myRoot && myRoot->GetName().compare( 0, 1, "?" ) == 0 && myRoot->GetChildCount() > 0 ) );
	}
	// Of a document cut off inside its root, before GetRootNode: the
	// innermost element still open is left out when it is not the root and
	// holds neither element nor text. The parser hands text over only at the
	// "<" after it, so an element cut inside its text ("<a>0.3" of
	// "<a>0.37</a>") stands without one and would read as an empty value;
	// one cut inside its end tag ("<a>0.3</a") has its text whole and stays.
	void LeaveOutCutText();

private:
	// The parser builds the tree of a plain CXmlHandler through the
	// operations below instead of the events: they do what the events do,
	// straight from the text it has read.
	friend class CXmlParser;

	CXmlHandler( const CXmlHandler& ) = delete;
	CXmlHandler& operator=( const CXmlHandler& ) = delete;

	// StartElement, with room for that many attributes, which come in
	// ascending name order or not; the new node is current and is returned,
	// so that the attributes can be added to it.
	__attribute__(( always_inline )) CXmlNode* OpenElement( const char* name, size_t length, size_t attributeCount, bool inNameOrder = true )
	{
		// Made here rather than by CXmlNode::Create, to be named as it is
		// made; a long name is shared with the tree's other nodes so named.
		CXmlNode* node = length < CXmlNode::SHARED_NAME_LENGTH ? new CXmlNode( name, length ) : NewNodeWithSharedName( name, length );
		if( !node )
			return nullptr;
		if( attributeCount > 0 )
			node->MakeAttributeRoom( attributeCount, inNameOrder );
		if( !myCurrent )
		{
			SetRoot( node );
			return node;
		}
		AddToCurrent( node );
		myCurrent = node;
		return node;
	}
	// OpenElement of an element whose attributes the parser has read into
	// the list, their names and texts into the arena, which is the
	// document's: the node is made with them. Null, the list left to the
	// caller, when no node could be made.
	__attribute__(( always_inline )) CXmlNode* OpenElementWithList( const char* name, size_t length, CXmlNode::CAttributeList* list, bool inNameOrder, CXmlTextArena& arena )
	{
		CXmlNode* node;
		if( length < CXmlNode::SHARED_NAME_LENGTH )
		{
			node = new CXmlNode( name, length, list, inNameOrder, arena );
		}
		else
		{
			node = NewNodeWithSharedName( name, length );
			if( node )
			{
				node->TakeAttributeList( list, inNameOrder );
				node->UseArena( arena );
			}
		}
		if( !node )
			return nullptr;
		if( !myCurrent )
		{
			SetRoot( node );
			return node;
		}
		AddToCurrent( node );
		myCurrent = node;
		return node;
	}
	// OpenElement, SetPlainText and CloseElement, of an element without
	// attributes whose content is a text without "&", as "<x>0</x>": the
	// node is made with its text and never becomes current. There must be
	// a current node, and a text of one character at least.
	// The characters after the text may be read up to readable. Tells
	// whether the node was made; when not, the current node may be another.
	__attribute__(( always_inline )) bool AddPlainTextElement( const char* name, size_t length, const char* text, size_t textLength, const char* readable )
	{
		CXmlTextArena& arena = Arena();
		CXmlNode* node;
		if( length < CXmlNode::SHARED_NAME_LENGTH )
		{
			// The text is copied once the node's slot is taken.
			node = new CXmlNode( name, length, arena, arena.CopyNonEmpty( text, textLength, readable ) );
		}
		else
		{
			node = NewNodeWithSharedName( name, length );
			if( node )
				node->SetParsedPlainContent( arena, text, textLength );
		}
		if( !node )
		{
			// As OpenElement leaves it: the text and the end go to the
			// current node.
			SetPlainText( text, textLength );
			CloseElement();
			return false;
		}
		AddToCurrent( node );
		return true;
	}
	// The same of a text that holds an "&", decoded into the arena; apart,
	// as such texts are few.
	__attribute__(( always_inline )) void AddTextElement( const char* name, size_t length, const char* text, size_t textLength )
	{
		CXmlTextArena& arena = Arena();
		CXmlNode* node;
		if( length < CXmlNode::SHARED_NAME_LENGTH )
		{
			node = new CXmlNode( name, length, arena, arena.CopyDecoded( text, textLength ) );
		}
		else
		{
			node = NewNodeWithSharedName( name, length );
			if( node )
				node->SetParsedContent( arena, text, textLength );
		}
		if( !node )
		{
			SetText( text, textLength );
			CloseElement();
			return;
		}
		AddToCurrent( node );
	}
	// The node becomes the last child of the current one, which there must
	// be.
	__attribute__(( always_inline )) void AddToCurrent( CXmlNode* node )
	{
		// A first child needs no array; from the second on they wait.
		if( myWaitingOwner == myCurrent )
		{
			AddWaitingChild( node );
		}
		else if( myCurrent->myChildCount == 0 )
		{
			// A node without children has no array: the child is kept in
			// the node itself.
			myCurrent->myOnlyChild = node;
			myCurrent->myChildCount = 1;
		}
		else
		{
			myOpenElements.push_back( COpenElement{ myCurrent, WaitingCount() } );
			myWaitingOwner = myCurrent;
			AddWaitingChild( node );
		}
		node->myParent = myCurrent;
	}
	// A node whose long name is shared through the arena; apart, so that
	// the opening of the commoner short-named node stays small.
	__attribute__(( noinline )) CXmlNode* NewNodeWithSharedName( const char* name, size_t length );
	// The node opened at the top level becomes the root and is current.
	__attribute__(( noinline )) void SetRoot( CXmlNode* node );
	// An attribute of the node just opened, each name once, in the order
	// OpenElement was told of, as the parser hands them over.
	void AddParsedAttribute( CXmlNode* node, std::string_view name, std::string_view value )
	{
		node->AddParsedAttribute( Arena(), name, value );
	}
	// The same for attributes whose texts the parser has put in the arena
	// itself: the node is made a user of the arena, which is returned, and
	// AddArenaAttribute then only points the node at them.
	CXmlTextArena& ArenaFor( CXmlNode* node )
	{
		CXmlTextArena& arena = Arena();
		node->UseArena( arena );
		return arena;
	}
	static void AddArenaAttribute( CXmlNode* node, std::string_view name, std::string_view value )
	{
		node->myAttributes->Append( name, value );
	}
	// Characters. Of text interrupted by child elements only the last run
	// stays.
	void SetText( const char* text, size_t length )
	{
		if( myCurrent )
			myCurrent->SetParsedContent( Arena(), text, length );
	}
	// The same, of a text the parser has seen to hold no "&".
	void SetPlainText( const char* text, size_t length )
	{
		if( myCurrent )
			myCurrent->SetParsedPlainContent( Arena(), text, length );
	}
	// The same, of a text of one character at least.
	void SetNonEmptyPlainText( const char* text, size_t length )
	{
		if( myCurrent )
			myCurrent->SetParsedNonEmptyPlainContent( Arena(), text, length );
	}
	// The arena of the document being read, made on the first text.
	CXmlTextArena& Arena()
	{
		if( !myArena )
			MakeArena();
		return *myArena;
	}
	__attribute__(( noinline )) void MakeArena();
	// The handler stops adding to the arena, which lives on with the nodes
	// that use it.
	void LeaveArena();
	// EndElement: end tags close the open element whatever their name.
	void CloseElement()
	{
		if( !myCurrent )
			return;
		if( myWaitingOwner == myCurrent )
			HandOverWaitingChildren();
		myCurrent = myCurrent->GetParent();
	}

	// A child waits, after those before it; room is made by a call only
	// when there is none.
	__attribute__(( always_inline )) void AddWaitingChild( CXmlNode* node )
	{
		if( myWaitingEnd == myWaitingRoomEnd )
			GrowWaitingChildren();
		*myWaitingEnd++ = node;
	}
	__attribute__(( noinline )) void GrowWaitingChildren();
	size_t WaitingCount() const { return static_cast< size_t >( myWaitingEnd - myWaitingChildren.data() ); }
	// The waiting children of the innermost open element that has any go
	// to it.
	void HandOverWaitingChildren();
	// And those of every open element, so that the tree is whole.
	void HandOverAllWaitingChildren();

	// An open element with children waiting in myWaitingChildren.
	struct COpenElement
	{
		CXmlNode* myNode;
		// Where its children start there.
		size_t myFirstChild;
	};

	CXmlNode* myRoot;
	CXmlNode* myCurrent;
	// The texts of the document being read; the handler is one of its users.
	CXmlTextArena* myArena;
	// An open element keeps its first child itself; the others wait here
	// until it ends, after those of the elements around it, and then go to
	// it in one array of the right size instead of one grown child by child.
	// They run from its start to myWaitingEnd; the rest, to
	// myWaitingRoomEnd, is room.
	std::vector< CXmlNode* > myWaitingChildren;
	CXmlNode** myWaitingEnd;
	CXmlNode** myWaitingRoomEnd;
	// The open elements that have children waiting, innermost last.
	std::vector< COpenElement > myOpenElements;
	// The node of the last of them, null when there is none: one look tells
	// whether the current element has children waiting.
	CXmlNode* myWaitingOwner;
};

} // end of namespace vorn

#endif
