#include "vorn/utils/xml/xmlnode.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <stdexcept>


namespace vorn {

std::atomic< CMemoryPool* > impl::theAttributeListPools[ impl::POOLED_ATTRIBUTE_LISTS ] = {};

namespace {

const CAnyContainer& EmptyAttribute()
{
	static const CAnyContainer empty;
	return empty;
}

// Attribute lists and arrays of children come from pools, one for each room
// size of a power of two up to a limit: a file's tags mostly have a handful
// of attributes and of children, and the heap is slow at handing out that
// many small blocks. Each pool is made when a list or an array of its size
// is first wanted, with blocks of 32 kB at most, so that a program that
// reads little XML holds little for it. The pools are never destroyed, as
// the node pool. Neither these pools nor the node pool are locked: trees are
// made, changed and freed on one thread at a time; only their making is
// safe from any thread.
const size_t POOL_BLOCK_BYTES = 32 * 1024;

// Lists and arrays are aligned as their entries and pointers need, not as
// malloc aligns its blocks: their slots lie no further apart than that.
__attribute__(( noinline )) CMemoryPool* MakePool( std::atomic< CMemoryPool* >& pool, size_t slotBytes, size_t alignment )
{
	const size_t slots = std::min< size_t >( 256, std::max< size_t >( 32, POOL_BLOCK_BYTES / slotBytes ) );
	CMemoryPool* const made = new CMemoryPool( slotBytes, static_cast< int >( slots ), alignment );
	CMemoryPool* already = nullptr;
	if( pool.compare_exchange_strong( already, made, std::memory_order_acq_rel ) )
		return made;
	delete made;
	return already;
}

// The pool of the room size 1 << i, made if need be.
inline CMemoryPool* PoolOfRoom( std::atomic< CMemoryPool* >& pool, size_t slotBytes, size_t alignment )
{
	CMemoryPool* const made = pool.load( std::memory_order_acquire );
	return made != nullptr ? made : MakePool( pool, slotBytes, alignment );
}

using impl::theAttributeListPools;
using impl::IsPooledAttributeList;
using impl::AttributeListPoolIndex;

// The pool for a list with room for so many, which it rounds up to the
// pool's room, given the bytes of the list's figures and of an entry; null
// for a list too long for any, which comes from the heap.
inline CMemoryPool* AttributeListPool( size_t& capacity, size_t listBytes, size_t entryBytes, size_t alignment )
{
	if( !IsPooledAttributeList( capacity ) )
		return nullptr;
	const size_t i = AttributeListPoolIndex( capacity );
	capacity = size_t( 1 ) << i;
	return PoolOfRoom( theAttributeListPools[ i ], listBytes + capacity * entryBytes, alignment );
}

// Arrays of children with room for 2, 4, 8, 16 and 32. A node moved to
// another tree keeps its array: the pools serve every tree alike.
const int POOLED_CHILD_ARRAYS = 5;
std::atomic< CMemoryPool* > theChildArrayPools[ POOLED_CHILD_ARRAYS ] = {};

// The pool for an array with room for so many, which it rounds up to the
// pool's room; null for a longer one, which comes from the heap.
inline CMemoryPool* ChildArrayPool( int& capacity )
{
	if( capacity > 2 << ( POOLED_CHILD_ARRAYS - 1 ) )
		return nullptr;
	// The room of 2 << i is the least power of two of at least capacity.
	const int i = capacity <= 2 ? 0 : 31 - __builtin_clz( static_cast< unsigned >( capacity - 1 ) );
	capacity = 2 << i;
	return PoolOfRoom( theChildArrayPools[ i ], static_cast< size_t >( capacity ) * sizeof( CXmlNode* ), alignof( CXmlNode* ) );
}

} // end of anonymous namespace

__attribute__(( always_inline )) inline CXmlNode** CXmlNode::NewChildArray( int& capacity )
{
	CMemoryPool* const pool = ChildArrayPool( capacity );
	if( !pool )
	{
		// Far more than the memory of any machine holds.
		if( capacity <= 0 || capacity > 1 << 30 )
			throw std::bad_alloc();
		capacity = 1 << ( 32 - __builtin_clz( static_cast< unsigned >( capacity - 1 ) ) );
	}
	const size_t bytes = static_cast< size_t >( capacity ) * sizeof( CXmlNode* );
	void* const array = pool ? pool->Allocate( bytes ) : ::operator new( bytes );
	if( !array )
		throw std::bad_alloc();
	return static_cast< CXmlNode** >( array );
}

void CXmlNode::DeleteChildArray( CXmlNode** array, int capacity )
{
	if( CMemoryPool* const pool = ChildArrayPool( capacity ) )
		pool->Free( array );
	else
		::operator delete( array );
}

CXmlNode::CAttribute::CAttribute( const std::string& name ) :
	myName( nullptr ),
	myNameLength( 0 ),
	myOwnsName( true ),
	myTextOnly( true )
{
	myHeld.myText = std::string_view();
	// Far longer than any name a program gives.
	if( name.size() > UINT32_MAX )
		throw std::length_error( "XML attribute name too long" );
	if( !name.empty() )
	{
		char* const own = new char[ name.size() ];
		std::memcpy( own, name.data(), name.size() );
		myName = own;
		myNameLength = static_cast< uint32_t >( name.size() );
	}
}

void CXmlNode::CAttribute::Swap( CAttribute& other ) noexcept
{
	std::swap( myName, other.myName );
	std::swap( myNameLength, other.myNameLength );
	std::swap( myOwnsName, other.myOwnsName );
	if( myTextOnly && other.myTextOnly )
	{
		std::swap( myHeld.myText, other.myHeld.myText );
		return;
	}
	if( !myTextOnly && !other.myTextOnly )
	{
		std::swap( myHeld.myValue, other.myHeld.myValue );
		return;
	}
	// One holds a text, the other a container, which goes over.
	CAttribute& text = myTextOnly ? *this : other;
	CAttribute& value = myTextOnly ? other : *this;
	const std::string_view held = text.myHeld.myText;
	::new( static_cast< void* >( &text.myHeld.myValue ) ) CAnyContainer( std::move( value.myHeld.myValue ) );
	value.myHeld.myValue.~CAnyContainer();
	value.myHeld.myText = held;
	std::swap( myTextOnly, other.myTextOnly );
}

void CXmlNode::CAttribute::MakeValue() const
{
	// The short values that make up most of a file ("0", "255", a version)
	// share one container each among the values read on this thread: a
	// container's value never changes, so values can share it as copies do.
	struct CRecentValue
	{
		std::string myText;
		CAnyContainer myValue;
	};
	static const size_t RECENT_VALUES = 64;
	static const size_t SHARED_VALUE_LENGTH = 15;
	static thread_local CRecentValue recentValues[ RECENT_VALUES ];

	// The container goes where the text was: the text is taken first, and
	// stays while making the container may still fail.
	const std::string_view text = myHeld.myText;
	if( text.size() > SHARED_VALUE_LENGTH )
	{
		CAnyContainer made( ( std::string( text ) ) );
		::new( static_cast< void* >( &myHeld.myValue ) ) CAnyContainer( std::move( made ) );
	}
	else
	{
		size_t hash = 2166136261u;
		for( const char c : text )
			hash = ( hash ^ static_cast< unsigned char >( c ) ) * 16777619u;
		CRecentValue& recent = recentValues[ ( hash ^ ( hash >> 7 ) ) % RECENT_VALUES ];
		if( recent.myValue.IsEmpty() || recent.myText != text )
		{
			recent.myText.assign( text.data(), text.size() );
			recent.myValue = CAnyContainer( recent.myText );
		}
		::new( static_cast< void* >( &myHeld.myValue ) ) CAnyContainer( recent.myValue );
	}
	myTextOnly = false;
}

CXmlNode* CXmlNode::Create()
{
	return new CXmlNode;
}

CXmlNode::CXmlNode() :
	myOwnName()
{
}

CXmlNode::~CXmlNode()
{
	if( myChildCount > 0 )
		ReleaseChildren();
	FreeHeld();
	myAttributes.release();
}

__attribute__(( always_inline )) inline void CXmlNode::FreeHeld()
{
	// Only what the node holds is freed; nothing is reset, as Clear would,
	// for a node that is going.
	if( HasChildArray() )
		DeleteChildArray( myChildArray, ChildRoom() );
	FreeHeldButChildArray();
}

__attribute__(( always_inline )) inline void CXmlNode::FreeHeldButChildArray()
{
	// Mostly neither flag is set: one test for both, which lie side by side.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
	static_assert( offsetof( CXmlNode, myOwnsContent ) == offsetof( CXmlNode, myNameShared ) + 1, "the flags are tested as one pair" );
#pragma GCC diagnostic pop
	uint16_t flags;
	std::memcpy( &flags, &myNameShared, sizeof flags );
	if( flags == 0 )
	{
		myOwnName.~basic_string();
	}
	else
	{
		if( myOwnsContent )
			delete[] myContent.data();
		if( !myNameShared )
			myOwnName.~basic_string();
	}
	CXmlTextArena::RemoveUser( myArena );
	CAttributeList::Free( myAttributes.get() );
}

void CXmlNode::Clear()
{
	if( myChildCount > 0 )
		ReleaseChildren();
	FreeChildArray();

	myParent = nullptr;
	if( myNameShared )
		TakeOwnName( std::string() );
	else
		myOwnName.clear();
	FreeContent();
	myAttributes.reset();
	CXmlTextArena::RemoveUser( myArena );
	myArena = nullptr;
}

__attribute__(( flatten )) void CXmlNode::ReleaseChildren()
{
	// A file can nest elements hundreds of thousands deep, so the subtree is
	// taken apart in one loop instead of recursive deletes. The nodes still
	// to go wait in a list linked through their parent pointers, which
	// nobody reads any more: no list from the heap. The commonest node, one
	// without children, never joins it: it goes as soon as its parent is
	// taken off. Children go on in reverse, so that the nodes of a subtree
	// go back to the pool near the order they came from it, which keeps the
	// pool's frees in the block of the last.
	CXmlNode* pending = nullptr;
	// Every node goes back to the one node pool, in a run of frees: a
	// tree's nodes lie one after another in its blocks.
	CMemoryPool::CFreeRun run( GetPool() );
	CXmlNode* const* const own = Children();
	for( int i = myChildCount; i-- > 0; )
	{
		own[ i ]->myParent = pending;
		pending = own[ i ];
	}
	myChildCount = 0;
	while( pending )
	{
		CXmlNode* const node = pending;
		pending = node->myParent;
		// A child without children or room for them, the commonest, goes at
		// once, before its parent; the others wait in the list.
		const auto take = [ &run, &pending ]( CXmlNode* const child ) __attribute__(( always_inline ))
		{
			if( child->IsBare() )
			{
				child->FreeHeldButChildArray();
				run.Free( child );
			}
			else
			{
				child->myParent = pending;
				pending = child;
			}
		};
		// Mostly the one child a node keeps itself, or none.
		if( !node->HasChildArray() )
		{
			if( node->myChildCount != 0 )
				take( node->myOnlyChild );
		}
		else
		{
			CXmlNode* const* const children = node->myChildArray;
			for( CXmlNode* const* at = children + node->myChildCount; at != children; )
				take( *--at );
		}
		// The node goes as its deletion would take it, but for the
		// children, which are gone or wait in the list, and the members and
		// base, which hold nothing more: the slot is all that is left.
		node->FreeHeld();
		run.Free( node );
	}
}

void CXmlNode::SetContent( const std::string& text )
{
	char* const own = text.empty() ? nullptr : new char[ text.size() ];
	if( own )
		std::memcpy( own, text.data(), text.size() );
	FreeContent();
	myContent = std::string_view( own, text.size() );
	myOwnsContent = own != nullptr;
}

void CXmlNode::FreeContent()
{
	if( myOwnsContent )
		delete[] myContent.data();
	myOwnsContent = false;
	myContent = std::string_view();
}

void CXmlNode::TakeOwnName( const std::string& name )
{
	// The shared name, which the given one may be, stays whole while the
	// node is a user of its arena.
	::new( static_cast< void* >( &myOwnName ) ) std::string( name );
	myNameShared = false;
}

void CXmlNode::MoveToArena( CXmlTextArena& arena )
{
	// The node stays a user of one arena only.
	arena.AddUser();
	if( myNameShared )
		mySharedName = &arena.ShareName( mySharedName->data(), mySharedName->size() );
	if( !myOwnsContent )
		myContent = arena.Copy( myContent.data(), myContent.size() );
	if( myAttributes )
	{
		for( CAttribute& attribute : *myAttributes )
			attribute.MoveText( arena );
	}
	CXmlTextArena::RemoveUser( myArena );
	myArena = &arena;
}

void CXmlNode::FreeChildArray()
{
	if( HasChildArray() )
		DeleteChildArray( myChildArray, ChildRoom() );
	myOnlyChild = nullptr;
	myChildRoomOrder = 0;
	myChildCount = 0;
}

void CXmlNode::AddChild( CXmlNode* child )
{
	if( !child )
		return;
	child->myParent = this;
	if( myChildCount == ChildRoom() )
		GrowChildren();
	Children()[ myChildCount++ ] = child;
}

void CXmlNode::GrowChildren()
{
	// Rounded up to twice the room.
	int capacity = myChildCount + 1;
	CXmlNode** children = NewChildArray( capacity );
	CXmlNode* const* const old = Children();
	std::copy( old, old + myChildCount, children );
	if( HasChildArray() )
		DeleteChildArray( myChildArray, ChildRoom() );
	TakeChildArray( children, capacity );
}

namespace {

// Mostly a few, which a call to copy them would cost more than.
inline void CopyChildren( CXmlNode* const* from, int count, CXmlNode** to )
{
	if( count <= 4 )
	{
		for( int i = 0; i < count; ++i )
			to[ i ] = from[ i ];
	}
	else
	{
		std::copy( from, from + count, to );
	}
}

} // end of anonymous namespace

void CXmlNode::AdoptChildren( CXmlNode* const* children, int count )
{
	const int total = myChildCount + count;
	CXmlNode** to;
	if( !HasChildArray() )
	{
		to = &myOnlyChild;
		if( total > 1 )
		{
			// Mostly the one child an element keeps itself goes to the
			// array first.
			int capacity = total;
			CXmlNode** const array = NewChildArray( capacity );
			CopyChildren( &myOnlyChild, myChildCount, array );
			TakeChildArray( array, capacity );
			to = array;
		}
	}
	else
	{
		to = myChildArray;
		if( total > ChildRoom() )
		{
			int capacity = total;
			CXmlNode** const array = NewChildArray( capacity );
			CopyChildren( myChildArray, myChildCount, array );
			DeleteChildArray( myChildArray, ChildRoom() );
			TakeChildArray( array, capacity );
			to = array;
		}
	}
	CopyChildren( children, count, to + myChildCount );
	myChildCount = total;
}

__attribute__(( always_inline )) inline CXmlNode::CAttributeList* CXmlNode::CAttributeList::Make( size_t capacity )
{
	static_assert( sizeof( CAttributeList ) % alignof( CAttribute ) == 0, "the entries follow the figures" );
	static_assert( sizeof( CAttributeList ) <= 16, "the head of a list stays at two words" );
	CMemoryPool* const pool = AttributeListPool( capacity, sizeof( CAttributeList ), sizeof( CAttribute ), std::max( alignof( CAttributeList ), alignof( CAttribute ) ) );
	// Far more than the memory of any machine holds.
	if( !pool && capacity > size_t( 1 ) << 31 )
		throw std::bad_alloc();
	// The room of a pool is a power of two already; one from the heap is
	// made so.
	const unsigned shift = capacity <= 1 ? 0 : 64 - __builtin_clzll( capacity - 1 );
	capacity = size_t( 1 ) << shift;
	const size_t bytes = sizeof( CAttributeList ) + capacity * sizeof( CAttribute );
	void* block = pool ? pool->Allocate( bytes ) : ::operator new( bytes );
	if( !block )
		throw std::bad_alloc();
	return ::new( block ) CAttributeList( static_cast< uint8_t >( shift ), pool );
}

CXmlNode::CAttributeList* CXmlNode::CAttributeList::Grow( CAttributeList* list, size_t capacity )
{
	CAttributeList* grown = Make( capacity );
	grown->myInNameOrder = list->myInNameOrder;
	grown->myInReadOrder = list->myInReadOrder;
	grown->myHoldsOwn = list->myHoldsOwn;
	for( CAttribute& attribute : *list )
	{
		::new( static_cast< void* >( grown->end() ) ) CAttribute( std::move( attribute ) );
		++grown->mySize;
	}
	Free( list );
	return grown;
}

void CXmlNode::CAttributeList::Free( CAttributeList* list )
{
	if( !list )
		return;
	if( list->myHoldsOwn )
	{
		for( CAttribute& attribute : *list )
			attribute.~CAttribute();
	}
	CMemoryPool* const pool = list->myPool;
	list->~CAttributeList();
	if( pool )
		pool->Free( list );
	else
		::operator delete( list );
}

void CXmlNode::CAttributeList::SortByName()
{
	// Few, and each name once.
	CAttribute* const first = begin();
	for( size_t i = 1; i < mySize; ++i )
	{
		for( size_t at = i; at > 0 && first[ at ].Name() < first[ at - 1 ].Name(); --at )
			first[ at ].Swap( first[ at - 1 ] );
	}
	myInReadOrder = false;
	myInNameOrder = true;
}

void CXmlNode::MakeAttributeRoom( size_t count, bool inNameOrder )
{
	// Mostly a node without a list yet, whose pool has a current block
	// with room: then without a call, and so without saving registers.
	if( !myAttributes )
	{
		if( CAttributeList* const list = CAttributeList::MakeInCurrent( count ) )
		{
			list->myInNameOrder = inNameOrder;
			list->myInReadOrder = !inNameOrder;
			myAttributes.reset( list );
			return;
		}
	}
	MakeAttributeRoomElsewhere( count, inNameOrder );
}

void CXmlNode::MakeAttributeRoomElsewhere( size_t count, bool inNameOrder )
{
	myAttributes.reset( CAttributeList::Make( count ) );
	myAttributes->myInNameOrder = inNameOrder;
	myAttributes->myInReadOrder = !inNameOrder;
}

CXmlNode::CAttributeList* CXmlNode::MakeAttributeListElsewhere( size_t count )
{
	return CAttributeList::Make( count );
}

const CXmlNode::CAttribute* CXmlNode::FindAttribute( const std::string& name ) const
{
	if( !myAttributes )
		return nullptr;
	const CAttributeList& entries = *myAttributes;
	if( entries.myInNameOrder )
	{
		const CAttribute* found = std::lower_bound( entries.begin(), entries.end(), name,
			[]( const CAttribute& attribute, std::string_view key ) { return attribute.Name() < key; } );
		return found != entries.end() && found->Name() == name ? found : nullptr;
	}
	for( const CAttribute& attribute : entries )
	{
		if( attribute.Name() == name )
			return &attribute;
	}
	return nullptr;
}

bool CXmlNode::MayAdd( const std::string& name )
{
	if( !myAttributes )
	{
		myAttributes.reset( CAttributeList::Make( 1 ) );
		return true;
	}
	// Names that come in ascending order, as from the parser, are new
	// without a search.
	CAttributeList& entries = *myAttributes;
	entries.OrderRead();
	if( !( entries.myInNameOrder && ( entries.size() == 0 || entries.end()[ -1 ].Name() < name ) ) )
	{
		if( FindAttribute( name ) )
			return false;
		entries.myInNameOrder = false;
	}
	if( entries.IsFull() )
	{
		const size_t capacity = std::max< size_t >( 1, 2 * entries.size() );
		myAttributes.reset( CAttributeList::Grow( myAttributes.release(), capacity ) );
	}
	return true;
}

void CXmlNode::AddAttribute( const std::string& name, const CAnyContainer& value )
{
	if( MayAdd( name ) )
		myAttributes->Append( name, value );
}

void CXmlNode::AddAttribute( const std::string& name, CAnyContainer&& value )
{
	if( MayAdd( name ) )
		myAttributes->Append( name, std::move( value ) );
}

bool CXmlNode::HasAttribute( const std::string& name ) const
{
	return FindAttribute( name ) != nullptr;
}

const CAnyContainer& CXmlNode::GetAttribute( const std::string& name ) const
{
	const CAttribute* attribute = FindAttribute( name );
	return attribute ? myAttributes->ValueOf( *attribute ) : EmptyAttribute();
}

int CXmlNode::GetAttributeCount() const
{
	return myAttributes ? static_cast< int >( myAttributes->size() ) : 0;
}

std::string CXmlNode::GetAttributeName( int index ) const
{
	if( index < 0 || index >= GetAttributeCount() )
		return std::string();
	myAttributes->OrderRead();
	return std::string( myAttributes->begin()[ index ].Name() );
}

const CAnyContainer& CXmlNode::GetAttributeValue( int index ) const
{
	if( index < 0 || index >= GetAttributeCount() )
		return EmptyAttribute();
	myAttributes->OrderRead();
	return myAttributes->ValueOf( myAttributes->begin()[ index ] );
}

std::map< std::string, int > CXmlNode::GetAttributeIndex() const
{
	std::map< std::string, int > index;
	if( myAttributes )
		myAttributes->OrderRead();
	for( int i = 0; i < GetAttributeCount(); ++i )
		index.emplace( myAttributes->begin()[ i ].Name(), i );
	return index;
}

void CXmlNode::GetAttributesInNameOrder( std::vector< const CAttribute* >& list ) const
{
	list.clear();
	if( !myAttributes )
		return;
	// Read attributes are put in name order once, for this and every later
	// writing.
	myAttributes->OrderRead();
	for( const CAttribute& attribute : *myAttributes )
		list.push_back( &attribute );
	if( !myAttributes->myInNameOrder )
		std::sort( list.begin(), list.end(), []( const CAttribute* a, const CAttribute* b ) { return a->Name() < b->Name(); } );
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
