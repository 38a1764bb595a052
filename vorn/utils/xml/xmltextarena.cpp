#include "vorn/utils/xml/xmltextarena.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "vorn/utils/xml/xmlentities.h"

namespace vorn {

namespace {

// Small blocks grow to this size; a text longer than a quarter of it gets a
// block of its own, so that no more than a quarter of a block goes unused
// when a long text comes.
const size_t LARGEST_BLOCK = 64 * 1024;

// A block from the heap with room for so many characters after its head.
template< class Block >
Block* NewBlock( size_t size )
{
	void* const block = std::malloc( sizeof( Block ) + size );
	if( !block )
		throw std::bad_alloc();
	return static_cast< Block* >( block );
}

// Links the block of a long text in behind the newest small block, whose
// room stays in use.
template< class Block >
void KeepLargeBlock( Block*& blocks, Block* block )
{
	if( blocks )
	{
		block->myNext = blocks->myNext;
		blocks->myNext = block;
	}
	else
	{
		block->myNext = nullptr;
		blocks = block;
	}
}

} // end of anonymous namespace

CXmlTextArena::~CXmlTextArena()
{
	while( myNames )
	{
		CSharedName* const next = myNames->myNext;
		delete myNames;
		myNames = next;
	}
	while( myBlocks )
	{
		CBlock* const next = myBlocks->myNext;
		std::free( myBlocks );
		myBlocks = next;
	}
}

char* CXmlTextArena::AllocateInNewBlock( size_t length )
{
	if( length > LARGEST_BLOCK / 4 )
	{
		CBlock* const block = NewBlock< CBlock >( length );
		KeepLargeBlock( myBlocks, block );
		myHeapBytes += sizeof( CBlock ) + length;
		return reinterpret_cast< char* >( block + 1 );
	}

	while( myNextBlockSize < length )
		myNextBlockSize *= 2;
	const size_t size = myNextBlockSize;
	if( myNextBlockSize < LARGEST_BLOCK )
		myNextBlockSize *= 2;
	CBlock* const block = NewBlock< CBlock >( size );
	myHeapBytes += sizeof( CBlock ) + size;
	block->myNext = myBlocks;
	myBlocks = block;
	myAt = reinterpret_cast< char* >( block + 1 );
	myEnd = myAt + size;
	char* const room = myAt;
	myAt += length;
	return room;
}

namespace {

// Whether the bytes of two names of the same length, from 16 to 32, are the
// same: their first and their last 16, compared in words instead of by a
// call.
inline bool SameWordsName( const char* a, const char* b, size_t length )
{
	uint64_t x[ 4 ];
	uint64_t y[ 4 ];
	std::memcpy( x, a, 16 );
	std::memcpy( x + 2, a + length - 16, 16 );
	std::memcpy( y, b, 16 );
	std::memcpy( y + 2, b + length - 16, 16 );
	return ( ( x[ 0 ] ^ y[ 0 ] ) | ( x[ 1 ] ^ y[ 1 ] ) | ( x[ 2 ] ^ y[ 2 ] ) | ( x[ 3 ] ^ y[ 3 ] ) ) == 0;
}

// Whether the bytes of two names of the same length are the same.
bool SameName( const char* a, const char* b, size_t length )
{
	if( length < 16 || length > 32 )
		return std::memcmp( a, b, length ) == 0;
	return SameWordsName( a, b, length );
}

} // end of anonymous namespace

const std::string& CXmlTextArena::ShareName( const char* name, size_t length )
{
	// Mostly the name asked for last is asked for again, as a level's
	// many points of a drawing come one after another: it is looked at
	// first, before the others.
	// That look is kept to what needs no registers of the caller's, a name
	// of words; the others are left to ShareRecentName.
	const CSharedName* const last = myRecentNames[ myLastRecentName ];
	if( last && last->myName.size() == length && length >= 16 && length <= 32 && SameWordsName( last->myName.data(), name, length ) )
		return last->myName;
	return ShareRecentName( name, length );
}

const std::string& CXmlTextArena::ShareRecentName( const char* name, size_t length )
{
	for( size_t i = 0; i < RECENT_NAMES; ++i )
	{
		const CSharedName* const shared = myRecentNames[ i ];
		if( shared && shared->myName.size() == length && SameName( shared->myName.data(), name, length ) )
		{
			myLastRecentName = i;
			return shared->myName;
		}
	}
	myLastRecentName = myNextRecentName;
	return AddName( name, length );
}

const std::string& CXmlTextArena::AddName( const char* name, size_t length )
{
	CSharedName* const shared = new CSharedName{ myNames, std::string( name, length ) };
	myNames = shared;
	myHeapBytes += sizeof( CSharedName ) + length + 1;
	myRecentNames[ myNextRecentName ] = shared;
	myNextRecentName = ( myNextRecentName + 1 ) % RECENT_NAMES;
	return shared->myName;
}

std::string_view CXmlTextArena::CopyDecoded( const char* text, size_t length )
{
	if( length == 0 )
		return std::string_view();
	if( length > LARGEST_BLOCK / 4 )
	{
		// A long text gets a block of its own, cut to its decoded size: a
		// text full of entities shrinks by much.
		CBlock* block = NewBlock< CBlock >( length );
		const size_t decoded = DecodeXmlEntities( text, length, reinterpret_cast< char* >( block + 1 ) );
		if( decoded < length )
		{
			if( CBlock* const shorter = static_cast< CBlock* >( std::realloc( block, sizeof( CBlock ) + decoded ) ) )
				block = shorter;
		}
		KeepLargeBlock( myBlocks, block );
		myHeapBytes += sizeof( CBlock ) + decoded;
		return std::string_view( reinterpret_cast< char* >( block + 1 ), decoded );
	}
	char* const room = Allocate( length );
	const size_t decoded = DecodeXmlEntities( text, length, room );
	// Decoding only shortens: the rest of the room, when it is the last
	// taken, is free again.
	if( room + length == myAt )
		myAt = room + decoded;
	return std::string_view( room, decoded );
}

} // end of namespace vorn
