#ifndef VORN_UTILS_XML_XMLTEXTARENA_H
#define VORN_UTILS_XML_XMLTEXTARENA_H

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace vorn {

// Copies length bytes, from WORD to 2 * WORD, as the first and the last
// WORD of them, which may overlap: a short text without a call.
template< size_t WORD >
__attribute__(( always_inline )) inline void CopyOverlappingWords( char* to, const char* from, size_t length )
{
	char head[ WORD ];
	char tail[ WORD ];
	std::memcpy( head, from, WORD );
	std::memcpy( tail, from + length - WORD, WORD );
	std::memcpy( to, head, WORD );
	std::memcpy( to + length - WORD, tail, WORD );
}

// The text of a tree read from a file: element contents and attribute values
// lie one after another in a few large blocks instead of a string each, which
// would cost a call into the string library per value and a heap block per
// long one. Every node that holds text here is one of the arena's users; the
// arena goes with its last user, so a node keeps its text wherever it goes
// and however long it outlives the parser and the rest of its tree. Not
// locked: as with the node pool, a tree is used on one thread at a time.
class CXmlTextArena
{
public:
	// A new arena without users.
	static CXmlTextArena* Make() { return new CXmlTextArena; }

	void AddUser() { ++myUsers; }
	// Frees the arena when this was its last user; null is ignored.
	static void RemoveUser( CXmlTextArena* arena )
	{
		if( arena && --arena->myUsers == 0 )
			delete arena;
	}

	// A copy of the text that lives as long as the arena.
	std::string_view Copy( const char* text, size_t length )
	{
		if( length == 0 )
			return std::string_view();
		return CopyNonEmpty( text, length );
	}
	// The same of a text of one character at least.
	std::string_view CopyNonEmpty( const char* text, size_t length )
	{
		char* const room = Allocate( length );
		CopyBytes( room, text, length );
		return std::string_view( room, length );
	}
	// The same, of a text whose characters may be read up to readable, at
	// least sixteen from its start: a short one is copied in one chunk of
	// sixteen while the arena's room holds that many, instead of by the
	// case of its length.
	std::string_view CopyNonEmpty( const char* text, size_t length, const char* readable )
	{
		if( length <= 16 && readable - text >= 16 && myEnd - myAt >= 16 )
		{
			char* const room = myAt;
			std::memcpy( room, text, 16 );
			myAt += length;
			return std::string_view( room, length );
		}
		return CopyNonEmpty( text, length );
	}
	// The same, with its entities decoded.
	std::string_view CopyDecoded( const char* text, size_t length );
	// Room for length characters (one at least), for a text whose place is
	// needed before it is known to be kept: Fill then copies it there, or
	// GiveBack returns the room. Nothing else may be copied to the arena in
	// between.
	char* Reserve( size_t length ) { return Allocate( length ); }
	// Copies the text to room reserved for it: the arena then holds what
	// Copy of the text would have given.
	static void Fill( char* room, const char* text, size_t length ) { CopyBytes( room, text, length ); }
	// Gives back the end of the room last reserved, from room on, length
	// characters; room in a block of its own stays.
	void GiveBack( char* room, size_t length )
	{
		if( room + length == myAt )
			myAt = room;
	}

	// A string that lives as long as the arena, holding the name: the one
	// given for the same name before, when it was among the last few names
	// asked for. Nodes read from a file share their long names so: a
	// level's are the same few over and over. Only those few are looked
	// at, so that a file of many names costs a bounded look for each.
	const std::string& ShareName( const char* name, size_t length );

	// The bytes the arena holds from the heap, blocks and their heads.
	size_t GetHeapBytes() const { return myHeapBytes; }

private:
	CXmlTextArena() = default;
	~CXmlTextArena();
	CXmlTextArena( const CXmlTextArena& ) = delete;
	CXmlTextArena& operator=( const CXmlTextArena& ) = delete;

	// Most texts of a file are short numbers and names: those are copied
	// here in two words that may overlap, instead of by a call.
	static void CopyBytes( char* to, const char* from, size_t length )
	{
		if( length > 16 )
		{
			std::memcpy( to, from, length );
		}
		else if( length >= 8 )
		{
			CopyOverlappingWords< 8 >( to, from, length );
		}
		else if( length >= 4 )
		{
			CopyOverlappingWords< 4 >( to, from, length );
		}
		else
		{
			for( size_t i = 0; i < length; ++i )
				to[ i ] = from[ i ];
		}
	}

	// Room for length characters.
	char* Allocate( size_t length )
	{
		if( length <= static_cast< size_t >( myEnd - myAt ) )
		{
			char* const room = myAt;
			myAt += length;
			return room;
		}
		return AllocateInNewBlock( length );
	}
	__attribute__(( noinline )) char* AllocateInNewBlock( size_t length );

	// A block's head; its characters follow it.
	struct CBlock
	{
		CBlock* myNext;
	};

	// A name shared by nodes; all of them are linked, newest first.
	struct CSharedName
	{
		CSharedName* myNext;
		std::string myName;
	};
	// ShareName's look through all the recent names, and the adding of a
	// name none of them is.
	__attribute__(( noinline )) const std::string& ShareRecentName( const char* name, size_t length );
	__attribute__(( noinline )) const std::string& AddName( const char* name, size_t length );
	static const size_t RECENT_NAMES = 4;

	CBlock* myBlocks = nullptr;
	// The free room of the newest small block.
	char* myAt = nullptr;
	char* myEnd = nullptr;
	// The size of the next small block: they double up to a limit, so that
	// a small file takes little room and a large one few blocks.
	size_t myNextBlockSize = 256;
	size_t myHeapBytes = 0;
	size_t myUsers = 0;
	CSharedName* myNames = nullptr;
	// The names last added, looked at before a new one is added; the
	// oldest gives way.
	CSharedName* myRecentNames[ RECENT_NAMES ] = {};
	size_t myNextRecentName = 0;
	// The one of them found or added last.
	size_t myLastRecentName = 0;
};

} // end of namespace vorn

#endif
