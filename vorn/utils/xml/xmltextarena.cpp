#include "vorn/utils/xml/xmltextarena.h"

#include <cstring>
#include <new>

#include "vorn/utils/xml/xmlentities.h"

namespace vorn {

namespace {

// Small blocks grow to this size; a text longer than a quarter of it gets a
// block of its own, so that no more than a quarter of a block goes unused
// when a long text comes.
const size_t LARGEST_BLOCK = 64 * 1024;

} // end of anonymous namespace

CXmlTextArena::~CXmlTextArena()
{
	while( myBlocks )
	{
		CBlock* const next = myBlocks->myNext;
		::operator delete( myBlocks );
		myBlocks = next;
	}
}

char* CXmlTextArena::AllocateInNewBlock( size_t length )
{
	if( length > LARGEST_BLOCK / 4 )
	{
		// Behind the newest small block, whose room stays in use.
		CBlock* const block = static_cast< CBlock* >( ::operator new( sizeof( CBlock ) + length ) );
		myHeapBytes += sizeof( CBlock ) + length;
		if( myBlocks )
		{
			block->myNext = myBlocks->myNext;
			myBlocks->myNext = block;
		}
		else
		{
			block->myNext = nullptr;
			myBlocks = block;
		}
		return reinterpret_cast< char* >( block + 1 );
	}

	while( myNextBlockSize < length )
		myNextBlockSize *= 2;
	const size_t size = myNextBlockSize;
	if( myNextBlockSize < LARGEST_BLOCK )
		myNextBlockSize *= 2;
	CBlock* const block = static_cast< CBlock* >( ::operator new( sizeof( CBlock ) + size ) );
	myHeapBytes += sizeof( CBlock ) + size;
	block->myNext = myBlocks;
	myBlocks = block;
	myAt = reinterpret_cast< char* >( block + 1 );
	myEnd = myAt + size;
	char* const room = myAt;
	myAt += length;
	return room;
}

std::string_view CXmlTextArena::CopyDecoded( const char* text, size_t length )
{
	if( length == 0 )
		return std::string_view();
	char* const room = Allocate( length );
	const size_t decoded = DecodeXmlEntities( text, length, room );
	// Decoding only shortens: the rest of the room, when it is the last
	// taken, is free again.
	if( room + length == myAt )
		myAt = room + decoded;
	return std::string_view( room, decoded );
}

} // end of namespace vorn
