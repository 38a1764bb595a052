#ifndef VORN_UTILS_XML_XMLNODE_H
#define VORN_UTILS_XML_XMLNODE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <locale>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/memorypool/memorypool.h"
#include "vorn/utils/xml/xmlentities.h"
#include "vorn/utils/xml/xmltextarena.h"

namespace vorn {

// One XML element: name, text content, attributes and ordered children.
// Nodes come from a shared pool because levels, drawings and map data build
// and free trees of thousands of them. Whoever creates a root owns the whole
// tree and frees it with ReleaseXmlNode; a node owns its children. The text
// of a node read from a file, and its name when that is long, lie in its
// tree's arena, which the node keeps alive (see CXmlTextArena); text given
// through SetContent and a name given through SetName are the node's own.
namespace impl {

// Attribute lists with room for 1, 2, 4 and 8 entries come from a pool for
// each, made when a list of its size is first wanted (see xmlnode.cpp).
const size_t POOLED_ATTRIBUTE_LISTS = 4;
extern std::atomic< CMemoryPool* > theAttributeListPools[ POOLED_ATTRIBUTE_LISTS ];

// Whether a list with room for so many comes from a pool, and which: the
// room of pool i, 1 << i, is the least power of two of at least capacity.
inline bool IsPooledAttributeList( size_t capacity )
{
	return capacity <= size_t( 1 ) << ( POOLED_ATTRIBUTE_LISTS - 1 );
}
inline size_t AttributeListPoolIndex( size_t capacity )
{
	return capacity <= 1 ? 0 : 64 - __builtin_clzll( capacity - 1 );
}

} // end of namespace impl

class CXmlNode final : public CMemoryPoolObject< CXmlNode, 5000 >
{
public:
	// Every node is made here, so that it comes from the node pool.
	static CXmlNode* Create();

	~CXmlNode();

	// Releases every child and empties the name, content, attributes and
	// the parent pointer.
	void Clear();

	const std::string& GetName() const { return myNameShared ? *mySharedName : myOwnName; }
	// The name becomes the node's own, whatever it was.
	void SetName( const std::string& name )
	{
		if( myNameShared )
			TakeOwnName( name );
		else
			myOwnName = name;
	}

	std::string GetContent() const { return std::string( myContent ); }

	// Stores the text as it is given: the writer escapes it and the reader
	// decodes what it reads, so a text that holds entity names itself
	// ("&amp;" typed by a player) reads back as it was given.
	void SetContent( const std::string& text );

	CXmlNode* GetParent() const { return myParent; }
	// Only sets the pointer; AddChild is what links a child in.
	void SetParent( CXmlNode* parent ) { myParent = parent; }

	// Takes ownership of the child.
	void AddChild( CXmlNode* child );
	int GetChildCount() const { return myChildCount; }
	// Null for an index out of range.
	CXmlNode* GetChild( int index ) const
	{
		return index >= 0 && index < myChildCount ? Children()[ index ] : nullptr;
	}

	// The first value given for a name stays; later ones are ignored.
	void AddAttribute( const std::string& name, const CAnyContainer& value );
	void AddAttribute( const std::string& name, CAnyContainer&& value );
	bool HasAttribute( const std::string& name ) const;
	// An empty container when there is no such attribute.
	const CAnyContainer& GetAttribute( const std::string& name ) const;

	int GetAttributeCount() const;
	// "" for an index that has no name.
	std::string GetAttributeName( int index ) const;
	// An empty container for an index out of range.
	const CAnyContainer& GetAttributeValue( int index ) const;

	// Attribute names with their positions, in ascending name order; made
	// anew by every call.
	std::map< std::string, int > GetAttributeIndex() const;

private:
	// The tree builder fills content straight from the parser's text, and
	// the writer reads content and attributes without copying them.
	friend class CXmlHandler;
	friend class CXmlStreamHandler;
	// The parser fills the attribute list of a plain start tag while it
	// reads the tag, before the node is made.
	friend class CXmlParser;

	// A value read from a file is kept as its text, and becomes a container
	// only when somebody asks for it: most of a file's values are read once
	// as a number or written back as they are, and a container per value
	// would cost far more than the reading itself. The container, once made,
	// takes the room the text had.
	// The name of an attribute read from a file lies in the node's arena
	// too, which saves making and freeing a string for each; the name of one
	// added otherwise is the attribute's own, in a block from the heap.
	// An entry is kept small, as a file's tags have thousands of them, each
	// written once as it is read.
	struct CAttribute
	{
		CAttribute( const std::string& name, const CAnyContainer& value ) : CAttribute( name ) { TakeValue( CAnyContainer( value ) ); }
		CAttribute( const std::string& name, CAnyContainer&& value ) : CAttribute( name ) { TakeValue( std::move( value ) ); }
		// A value read from a file, entities already decoded; the name and
		// the text lie in the node's arena.
		CAttribute( std::string_view name, std::string_view text ) :
			myName( name.data() ),
			myNameLength( static_cast< uint32_t >( name.size() ) ),
			myOwnsName( false ),
			myTextOnly( true )
		{
			myHeld.myText = text;
		}
		// A moved-from entry keeps a name of nothing and, when it held a
		// container, an empty one.
		CAttribute( CAttribute&& other ) noexcept :
			myName( other.myName ),
			myNameLength( other.myNameLength ),
			myOwnsName( other.myOwnsName ),
			myTextOnly( other.myTextOnly )
		{
			if( myTextOnly )
				myHeld.myText = other.myHeld.myText;
			else
				::new( static_cast< void* >( &myHeld.myValue ) ) CAnyContainer( std::move( other.myHeld.myValue ) );
			if( myOwnsName )
			{
				other.myName = nullptr;
				other.myNameLength = 0;
			}
		}
		CAttribute& operator=( CAttribute&& other ) noexcept
		{
			if( this != &other )
			{
				this->~CAttribute();
				::new( static_cast< void* >( this ) ) CAttribute( std::move( other ) );
			}
			return *this;
		}
		CAttribute( const CAttribute& ) = delete;
		CAttribute& operator=( const CAttribute& ) = delete;
		// Exchanges names and values.
		void Swap( CAttribute& other ) noexcept;
		~CAttribute()
		{
			if( myOwnsName )
				delete[] myName;
			if( !myTextOnly )
				myHeld.myValue.~CAnyContainer();
		}

		std::string_view Name() const { return std::string_view( myName, myNameLength ); }

		// The value as a container holding its text, made on the first ask;
		// the node asks through its list's ValueOf, which learns of it.
		const CAnyContainer& Value() const
		{
			if( myTextOnly )
				MakeValue();
			return myHeld.myValue;
		}
		// Whether the value is still only its text, as read from a file.
		bool IsTextOnly() const { return myTextOnly; }
		// That text; empty once the value is a container.
		std::string_view Text() const { return myTextOnly ? myHeld.myText : std::string_view(); }
		// What lies in the arena, the name read and the text while the
		// value is still only that, is copied to the arena.
		void MoveText( CXmlTextArena& arena )
		{
			if( !myOwnsName )
				myName = arena.Copy( myName, myNameLength ).data();
			if( myTextOnly )
				myHeld.myText = arena.Copy( myHeld.myText.data(), myHeld.myText.size() );
		}

	private:
		// The name copied to a block of the entry's own, with an empty
		// text until the caller gives the value.
		explicit CAttribute( const std::string& name );
		void TakeValue( CAnyContainer&& value ) noexcept
		{
			::new( static_cast< void* >( &myHeld.myValue ) ) CAnyContainer( std::move( value ) );
			myTextOnly = false;
		}
		// Puts the container in the text's room.
		__attribute__(( noinline )) void MakeValue() const;

		// The text while myTextOnly, the container after.
		union CHeld
		{
			CHeld() { }
			~CHeld() { }
			std::string_view myText;
			CAnyContainer myValue;
		};

		// In the arena, or in a block of the entry's own when myOwnsName.
		const char* myName;
		mutable CHeld myHeld;
		uint32_t myNameLength;
		bool myOwnsName;
		mutable bool myTextOnly;
	};

	// The attributes in the order of adding. Most elements have none, so the
	// list lives apart from the node and only when there is one, in one
	// block from a pool or the heap: its figures, then its entries.
	class CAttributeList
	{
	public:
		// An empty list with room for so many entries.
		static CAttributeList* Make( size_t capacity );
		// The same from the current block of its pool when that has room
		// and the pool is made; null otherwise, when Make is left to.
		static CAttributeList* MakeInCurrent( size_t capacity );
		// The same entries in a list with room for so many; frees the old.
		static CAttributeList* Grow( CAttributeList* list, size_t capacity );
		// Destroys the entries and frees the block; null is ignored.
		static void Free( CAttributeList* list );

		CAttribute* begin() { return reinterpret_cast< CAttribute* >( this + 1 ); }
		CAttribute* end() { return begin() + mySize; }
		const CAttribute* begin() const { return reinterpret_cast< const CAttribute* >( this + 1 ); }
		const CAttribute* end() const { return begin() + mySize; }
		size_t size() const { return mySize; }
		bool IsFull() const { return mySize == uint32_t( 1 ) << myRoomShift; }

		// There must be room for it. An attribute read from a file, its name
		// and text in the node's arena.
		void Append( std::string_view name, std::string_view text )
		{
			::new( static_cast< void* >( end() ) ) CAttribute( name, text );
			++mySize;
		}
		// The first count entries of the room, made in place while the list
		// was empty, each read from a file, become its entries.
		void TakeReadEntries( size_t count ) { mySize = static_cast< uint32_t >( count ); }
		// One added otherwise, which holds a name and a value of its own.
		template< class V >
		void Append( const std::string& name, V&& value )
		{
			::new( static_cast< void* >( end() ) ) CAttribute( name, std::forward< V >( value ) );
			++mySize;
			myHoldsOwn = true;
		}

		// The value of an entry; one that is still only its text becomes a
		// container, which the list then holds.
		const CAnyContainer& ValueOf( const CAttribute& attribute ) const
		{
			if( attribute.IsTextOnly() )
				myHoldsOwn = true;
			return attribute.Value();
		}

		// While the order of adding is also ascending name order, which is
		// how the parser adds many, a name is found by halving.
		bool myInNameOrder;
		// The few attributes of a tag are added in the order read, and put
		// in ascending name order, where the positions of a read node's
		// attributes have always been, only when first asked for by
		// position or added to: most are only ever looked up by name.
		bool myInReadOrder;

		// Puts the attributes read in name order, if they still wait for it.
		void OrderRead()
		{
			if( myInReadOrder )
				SortByName();
		}

	private:
		CAttributeList( uint8_t roomShift, CMemoryPool* pool ) : myInNameOrder( true ), myInReadOrder( false ), myHoldsOwn( false ), myRoomShift( roomShift ), mySize( 0 ), myPool( pool ) { }

		__attribute__(( noinline )) void SortByName();

		// Whether an entry may hold something of its own, a name or a value
		// container: entries read from a file only point into the arena
		// until a value is made of their text, and a list of those alone is
		// freed without a look at each. Never cleared.
		mutable bool myHoldsOwn;
		// The room is a power of two, 1 << myRoomShift, from the heap too:
		// a byte for it and a count of 32 bits leave room for the pool in
		// a head of two words, a quarter of the line of the one entry most
		// lists have.
		uint8_t myRoomShift;
		uint32_t mySize;
		// The pool the block came from, null for the heap: kept, so that
		// freeing a tree's lists needs no look for it.
		CMemoryPool* myPool;
	};

	struct CAttributeListFree
	{
		void operator()( CAttributeList* list ) const { CAttributeList::Free( list ); }
	};

	CXmlNode();
	// A node with its name, as the tree builder makes them: the string's
	// making is inlined, as a call for the few characters of a short name
	// cost about as much as the rest of the node.
	// The name is shorter than SHARED_NAME_LENGTH.
	__attribute__(( always_inline, flatten )) CXmlNode( const char* name, size_t length )
	{
		MakeShortName( name, length );
	}
	// The same with a text read from a file, which lies in the arena
	// already: the node becomes one of the arena's users.
	__attribute__(( always_inline, flatten )) CXmlNode( const char* name, size_t length, CXmlTextArena& arena, std::string_view content ) :
		myContent( content ),
		myArena( &arena )
	{
		MakeShortName( name, length );
		arena.AddUser();
	}
	// The same with the attributes read from a file into the list, their
	// names and texts in the arena, in name order or not.
	__attribute__(( always_inline, flatten )) CXmlNode( const char* name, size_t length, CAttributeList* list, bool inNameOrder, CXmlTextArena& arena ) :
		myAttributes( list ),
		myArena( &arena )
	{
		list->myInNameOrder = inNameOrder;
		list->myInReadOrder = !inNameOrder;
		MakeShortName( name, length );
		arena.AddUser();
	}
	// The same for a name longer than a string holds without a heap block
	// (SHARED_NAME_LENGTH on): the name is the one the arena keeps for
	// every node so named, and the node becomes one of the arena's users.
	CXmlNode( CXmlTextArena& arena, const char* name, size_t length ) :
		mySharedName( &arena.ShareName( name, length ) ),
		myNameShared( true ),
		myArena( &arena )
	{
		arena.AddUser();
	}
	// The length from which the tree builder shares a name: shorter ones
	// lie in the string itself (the standard library's inline room).
	static const size_t SHARED_NAME_LENGTH = 16;
	// What the string of a short name is made of before the name is
	// copied there: a string made straight of a name of any length copies
	// it by a call. Of signed characters, so that the string is made of
	// them by code of its own, which is inlined.
	static constexpr signed char SHORT_NAME_ROOM[ SHARED_NAME_LENGTH ] = {};
	// Makes myOwnName of the name, shorter than SHARED_NAME_LENGTH. A name
	// of one character, the commonest, is made so long and then set; a
	// longer one is copied in two words that may overlap to a string of
	// all the room it has without a heap block, which is then cut to it.
	__attribute__(( always_inline )) void MakeShortName( const char* name, size_t length )
	{
		if( length == 1 )
		{
			::new( static_cast< void* >( &myOwnName ) ) std::string( SHORT_NAME_ROOM, SHORT_NAME_ROOM + 1 );
			myOwnName[ 0 ] = name[ 0 ];
			return;
		}
		::new( static_cast< void* >( &myOwnName ) ) std::string( SHORT_NAME_ROOM, SHORT_NAME_ROOM + SHARED_NAME_LENGTH - 1 );
		char* const room = myOwnName.data();
		if( length >= 8 )
			CopyOverlappingWords< 8 >( room, name, length );
		else if( length >= 4 )
			CopyOverlappingWords< 4 >( room, name, length );
		else if( length >= 2 )
			CopyOverlappingWords< 2 >( room, name, length );
		myOwnName.erase( length );
	}
	CXmlNode( const CXmlNode& ) = delete;
	CXmlNode& operator=( const CXmlNode& ) = delete;

	// An empty attribute list with room for so many, to be added in
	// ascending name order or in the order read.
	__attribute__(( noinline )) void MakeAttributeRoom( size_t count, bool inNameOrder );
	__attribute__(( noinline )) void MakeAttributeRoomElsewhere( size_t count, bool inNameOrder );
	// An empty list with room for so many, for a node yet to be made, to
	// which it then goes as MakeAttributeRoom would have made it.
	// Inline while the current block of its pool has room.
	static CAttributeList* MakeAttributeList( size_t count );
	__attribute__(( noinline )) static CAttributeList* MakeAttributeListElsewhere( size_t count );
	void TakeAttributeList( CAttributeList* list, bool inNameOrder )
	{
		list->myInNameOrder = inNameOrder;
		list->myInReadOrder = !inNameOrder;
		myAttributes.reset( list );
	}
	const CAttribute* FindAttribute( const std::string& name ) const;
	// Whether the name is new, and whether it keeps the list in name order.
	bool MayAdd( const std::string& name );
	void GrowChildren();
	void FreeChildArray();
	// An array for children with room for at least capacity, which becomes
	// its room, a power of two; given back with that room.
	static CXmlNode** NewChildArray( int& capacity );
	static void DeleteChildArray( CXmlNode** array, int capacity );
	// Deletes the children with their subtrees; the node has none after.
	void ReleaseChildren();
	// Frees what the node holds but its children, as its destructor does:
	// the node is left only to be destroyed or to have its slot freed.
	void FreeHeld();
	// The same of a node known to have no array of children.
	void FreeHeldButChildArray();
	// Without children, as most nodes are, and so without an array for
	// them.
	bool IsBare() const { return myChildCount == 0; }
	// The children in order: myOnlyChild or the array.
	CXmlNode* const* Children() const { return HasChildArray() ? myChildArray : &myOnlyChild; }
	CXmlNode** Children() { return HasChildArray() ? myChildArray : &myOnlyChild; }
	bool HasChildArray() const { return myChildRoomOrder != 0; }
	int ChildRoom() const { return 1 << myChildRoomOrder; }
	// The array becomes the node's, its room a power of two.
	void TakeChildArray( CXmlNode** array, int room )
	{
		myChildArray = array;
		myChildRoomOrder = static_cast< uint8_t >( __builtin_ctz( static_cast< unsigned >( room ) ) );
	}
	// Appends children whose parent is already set to this node.
	void AdoptChildren( CXmlNode* const* children, int count );

	// The text as it stands in a file, entities not yet decoded: decoded
	// into the arena.
	void SetParsedContent( CXmlTextArena& arena, const char* text, size_t length )
	{
		UseArena( arena );
		if( myOwnsContent )
			FreeContent();
		// A text of a few chunks of sixteen is copied by the decoding as
		// fast as it would be looked through for an "&" first; a longer one
		// is looked through by the C library faster than the decoding
		// copies it, and a shorter one in words, without a call.
		const bool decode = length >= 16 ? length < 64 || std::memchr( text, '&', length ) : MayHoldXmlEntities( text, length );
		myContent = decode ? arena.CopyDecoded( text, length ) : arena.Copy( text, length );
	}
	// The same, of a text known to hold no "&".
	void SetParsedPlainContent( CXmlTextArena& arena, const char* text, size_t length )
	{
		UseArena( arena );
		if( myOwnsContent )
			FreeContent();
		myContent = arena.Copy( text, length );
	}
	// The same, of a text of one character at least.
	void SetParsedNonEmptyPlainContent( CXmlTextArena& arena, const char* text, size_t length )
	{
		UseArena( arena );
		if( myOwnsContent )
			FreeContent();
		myContent = arena.CopyNonEmpty( text, length );
	}
	// An attribute read from a file, its value decoded already: its text
	// goes to the arena. The list must have room for it, and the name must
	// be new and, when the list was made in name order, come after the
	// names before it.
	void AddParsedAttribute( CXmlTextArena& arena, std::string_view name, std::string_view value )
	{
		UseArena( arena );
		myAttributes->Append( arena.Copy( name.data(), name.size() ), arena.Copy( value.data(), value.size() ) );
	}
	// Texts go to the arena; the node becomes one of its users.
	void UseArena( CXmlTextArena& arena )
	{
		if( myArena == &arena )
			return;
		if( myArena )
		{
			MoveToArena( arena );
			return;
		}
		arena.AddUser();
		myArena = &arena;
	}
	// The same for a node that uses another arena, whose texts are then
	// copied over.
	__attribute__(( noinline )) void MoveToArena( CXmlTextArena& arena );
	// Frees content of the node's own; the content is empty after.
	void FreeContent();
	// A shared name gives way to a name of the node's own.
	__attribute__(( noinline )) void TakeOwnName( const std::string& name );
	std::string_view Content() const { return myContent; }
	// The attributes in ascending name order, into list (emptied first).
	void GetAttributesInNameOrder( std::vector< const CAttribute* >& list ) const;

	CXmlNode* myParent = nullptr;
	// The node's own name, or the one the arena keeps for the long name of
	// a node read from a file (while myNameShared): most of a level's long
	// names are the same few over and over, and a string of their own each
	// would cost a heap block to make and free.
	union
	{
		std::string myOwnName;
		const std::string* mySharedName;
	};
	// In the arena, or in a block of the node's own when myOwnsContent.
	std::string_view myContent;
	// The children in order. A node with one child, the commonest parent of
	// all, keeps it in myOnlyChild, in the place of the array, and needs no
	// array from the heap until a second child comes: a room of one means
	// there is no array (see Children). A node without children has none,
	// but while its children are released.
	union
	{
		CXmlNode* myOnlyChild = nullptr;
		CXmlNode** myChildArray;
	};
	int myChildCount = 0;
	// The room for children is 1 << myChildRoomOrder: 0 for myOnlyChild,
	// a power of two for an array.
	uint8_t myChildRoomOrder = 0;
	// FreeHeld tests these two as one pair: they stay side by side.
	bool myNameShared = false;
	bool myOwnsContent = false;
	std::unique_ptr< CAttributeList, CAttributeListFree > myAttributes;
	// Where the node's texts read from a file lie; the node is one of its
	// users. Null for a node that holds no such text.
	CXmlTextArena* myArena = nullptr;
};

inline CXmlNode::CAttributeList* CXmlNode::CAttributeList::MakeInCurrent( size_t capacity )
{
	if( capacity == 0 || !impl::IsPooledAttributeList( capacity ) )
		return nullptr;
	const size_t i = impl::AttributeListPoolIndex( capacity );
	CMemoryPool* const pool = impl::theAttributeListPools[ i ].load( std::memory_order_acquire );
	const size_t room = size_t( 1 ) << i;
	void* const block = pool ? pool->AllocateInCurrent( sizeof( CAttributeList ) + room * sizeof( CAttribute ) ) : nullptr;
	return block ? ::new( block ) CAttributeList( static_cast< uint8_t >( i ), pool ) : nullptr;
}

inline CXmlNode::CAttributeList* CXmlNode::MakeAttributeList( size_t count )
{
	if( CAttributeList* const list = CAttributeList::MakeInCurrent( count ) )
		return list;
	return MakeAttributeListElsewhere( count );
}

// Deletes the node with its whole subtree; null is ignored.
void ReleaseXmlNode( CXmlNode* node );

// The text form of an attribute value.
std::string AnyToString( const CAnyContainer& value );

//-----------------------------------------------------------------------------
// Values of basic types as the content of an element.

// A new node named elementName whose content is the value in the stream's
// default format: bools as "1"/"0", numbers with a fraction in the shortest
// form that reads back as the same number.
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
