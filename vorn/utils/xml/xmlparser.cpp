#include "vorn/utils/xml/xmlparser.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <typeinfo>
#include <vector>

#if defined( __SSE2__ )
#include <emmintrin.h>
#endif

#include "vorn/log.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/xml/xmlentities.h"
#include "vorn/utils/xml/xmlnode.h"

namespace vorn {

namespace {

// Longer file lines are fed in pieces.
const std::string::size_type LONGEST_WHOLE_LINE = 256;

// A start tag with more attributes than this has those of repeated names
// dropped as it is taken apart.
const size_t SOME_ATTRIBUTES = 64;

// A start tag with up to so many attributes keeps them in the order read.
const size_t FEW_ATTRIBUTES = 16;

// A start tag of the form the writer writes with up to so many attributes
// is read straight into its node's attribute list.
const size_t LISTED_ATTRIBUTES = 8;
// The characters of their names and values, blanks, "=" and quotes between
// them included, at most.
const size_t LISTED_SPAN = 1024;

// Bytes read from a file at a time.
const size_t READ_BLOCK = 64 * 1024;

bool IsBlank( char c )
{
	return c == ' ' || c == '\t';
}

// What Trim removes from the end of a text.
bool IsTrailingBlank( char c )
{
	return c == ' ' || c == '\t' || c == '\r';
}

// Above the blank, as most characters are, so neither a blank nor a line
// end of any kind: one comparison rules them all out.
inline bool IsAboveBlank( char c )
{
	return static_cast< unsigned char >( c ) > ' ';
}

// Skips blanks and tabs up to end at most.
inline const char* SkipBlanks( const char* begin, const char* end )
{
	if( begin == end || IsAboveBlank( *begin ) )
		return begin;
#if defined( __SSE2__ )
	// Indentation is a good part of some files, in blanks or tabs: sixteen
	// characters at a time, up to the first that is neither.
	const __m128i blanks = _mm_set1_epi8( ' ' );
	const __m128i tabs = _mm_set1_epi8( '\t' );
	while( end - begin >= 16 )
	{
		const __m128i chunk = _mm_loadu_si128( reinterpret_cast< const __m128i* >( begin ) );
		const int other = _mm_movemask_epi8( _mm_or_si128( _mm_cmpeq_epi8( chunk, blanks ), _mm_cmpeq_epi8( chunk, tabs ) ) ) ^ 0xffff;
		if( other != 0 )
			return begin + __builtin_ctz( other );
		begin += 16;
	}
#elif defined( __GNUC__ ) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
	// Indentation is a good part of some files: eight characters at a time,
	// up to the first that is neither a blank nor a tab.
	const uint64_t eightBlanks = 0x2020202020202020ull;
	while( end - begin >= 8 )
	{
		uint64_t word;
		std::memcpy( &word, begin, sizeof( word ) );
		const uint64_t other = word ^ eightBlanks;
		if( other == 0 )
		{
			begin += 8;
			continue;
		}
		begin += __builtin_ctzll( other ) / 8;
		if( *begin != '\t' )
			return begin;
		++begin;
	}
#endif
	while( begin < end && IsBlank( *begin ) )
		++begin;
	return begin;
}

// The same where blanks are rare, as after the "<" and ">" of a line's tags:
// the first character is looked at where it is called.
__attribute__(( always_inline )) inline const char* SkipRareBlanks( const char* begin, const char* end )
{
	return begin == end || IsAboveBlank( *begin ) ? begin : SkipBlanks( begin, end );
}

// The first of the two characters in the range, or end when neither is
// there. Sixteen characters at a time where the processor can.
inline const char* FindEither( const char* begin, const char* end, char first, char second )
{
#if defined( __SSE2__ )
	const __m128i firsts = _mm_set1_epi8( first );
	const __m128i seconds = _mm_set1_epi8( second );
	while( end - begin >= 16 )
	{
		const __m128i chunk = _mm_loadu_si128( reinterpret_cast< const __m128i* >( begin ) );
		const int found = _mm_movemask_epi8( _mm_or_si128( _mm_cmpeq_epi8( chunk, firsts ), _mm_cmpeq_epi8( chunk, seconds ) ) );
		if( found != 0 )
			return begin + __builtin_ctz( found );
		begin += 16;
	}
#endif
	while( begin < end && *begin != first && *begin != second )
		++begin;
	return begin;
}

// The first of the three characters in the range, or end when none is
// there. Sixteen characters at a time where the processor can. BEFORE_END
// tells the compiler that what is found sixteen at a time stands before end,
// which spares the caller's look for end on that way.
template< bool BEFORE_END >
__attribute__(( always_inline )) inline const char* FindOneOfThreeIn( const char* begin, const char* end, char first, char second, char third )
{
#if defined( __SSE2__ )
	const __m128i firsts = _mm_set1_epi8( first );
	const __m128i seconds = _mm_set1_epi8( second );
	const __m128i thirds = _mm_set1_epi8( third );
	while( end - begin >= 16 )
	{
		const __m128i chunk = _mm_loadu_si128( reinterpret_cast< const __m128i* >( begin ) );
		const __m128i either = _mm_or_si128( _mm_cmpeq_epi8( chunk, firsts ), _mm_cmpeq_epi8( chunk, seconds ) );
		const int found = _mm_movemask_epi8( _mm_or_si128( either, _mm_cmpeq_epi8( chunk, thirds ) ) );
		if( found != 0 )
		{
			const char* const at = begin + __builtin_ctz( found );
			if( BEFORE_END && at >= end )
				__builtin_unreachable();
			return at;
		}
		begin += 16;
	}
#endif
	while( begin < end && *begin != first && *begin != second && *begin != third )
		++begin;
	return begin;
}

inline const char* FindOneOfThree( const char* begin, const char* end, char first, char second, char third )
{
	return FindOneOfThreeIn< false >( begin, end, first, second, third );
}

// The first "<", ">" or "&" in the range, or end when none is there: for
// a text before a tag, which may be long, as those of drawn points. Past the
// first sixteen characters thirty-two at a time; "<" and ">" differ only in
// the bit of 2, which makes them one character with that bit set.
inline const char* FindTagOrEntity( const char* begin, const char* end )
{
#if defined( __SSE2__ )
	const __m128i bit = _mm_set1_epi8( 2 );
	const __m128i closes = _mm_set1_epi8( '>' );
	const __m128i ampersands = _mm_set1_epi8( '&' );
	// The characters of the sixteen at, marked.
	const auto marks = [ & ]( const char* at )
	{
		const __m128i chunk = _mm_loadu_si128( reinterpret_cast< const __m128i* >( at ) );
		return _mm_or_si128( _mm_cmpeq_epi8( _mm_or_si128( chunk, bit ), closes ), _mm_cmpeq_epi8( chunk, ampersands ) );
	};
	if( end - begin >= 16 )
	{
		const int found = _mm_movemask_epi8( marks( begin ) );
		if( found != 0 )
			return begin + __builtin_ctz( found );
		begin += 16;
		while( end - begin >= 32 )
		{
			const __m128i low = marks( begin );
			const __m128i high = marks( begin + 16 );
			if( _mm_movemask_epi8( _mm_or_si128( low, high ) ) != 0 )
			{
				const int inLow = _mm_movemask_epi8( low );
				return inLow != 0 ? begin + __builtin_ctz( inLow ) : begin + 16 + __builtin_ctz( _mm_movemask_epi8( high ) );
			}
			begin += 32;
		}
	}
#endif
	return FindOneOfThree( begin, end, '<', '>', '&' );
}

// The first such character among the four or more, up to fifteen, from
// begin to end, in two words that overlap; end when there is none. The
// lowest byte of a word comes first in memory.
template< class T >
inline const char* FindInTwoWords( const char* begin, const char* end, char c )
{
	const T spread = impl::SpreadByte< T >( c );
	T marks = impl::ZeroByteMarks( impl::LoadWord< T >( begin ) ^ spread );
	if( marks != 0 )
		return begin + __builtin_ctzll( marks ) / 8;
	marks = impl::ZeroByteMarks( impl::LoadWord< T >( end - sizeof( T ) ) ^ spread );
	if( marks != 0 )
		return end - sizeof( T ) + __builtin_ctzll( marks ) / 8;
	return end;
}

// The first such character in the range, or end when there is none: for
// the short distances that are the most, without a call.
__attribute__(( always_inline )) inline const char* FindOrEnd( const char* begin, const char* end, char c )
{
	const ptrdiff_t length = end - begin;
#if defined( __SSE2__ )
	if( length >= 16 )
	{
		const __m128i chunk = _mm_loadu_si128( reinterpret_cast< const __m128i* >( begin ) );
		const int found = _mm_movemask_epi8( _mm_cmpeq_epi8( chunk, _mm_set1_epi8( c ) ) );
		if( found != 0 )
			return begin + __builtin_ctz( found );
		const void* further = std::memchr( begin + 16, c, length - 16 );
		return further ? static_cast< const char* >( further ) : end;
	}
#endif
#if defined( __GNUC__ ) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
	if( length >= 8 )
		return FindInTwoWords< uint64_t >( begin, end, c );
	if( length >= 4 )
		return FindInTwoWords< uint32_t >( begin, end, c );
#endif
	while( begin < end && *begin != c )
		++begin;
	return begin;
}

// The same for the rest of a tag, which is rarely far: sixteen characters
// at a time without a call.
inline const char* FindInTag( const char* begin, const char* end, char c )
{
#if defined( __SSE2__ )
	const __m128i cs = _mm_set1_epi8( c );
	while( end - begin >= 16 )
	{
		const __m128i chunk = _mm_loadu_si128( reinterpret_cast< const __m128i* >( begin ) );
		const int found = _mm_movemask_epi8( _mm_cmpeq_epi8( chunk, cs ) );
		if( found != 0 )
			return begin + __builtin_ctz( found );
		begin += 16;
	}
#endif
	return FindOrEnd( begin, end, c );
}

inline void TrimEnd( const char* begin, const char*& end )
{
	if( end > begin && IsAboveBlank( end[ -1 ] ) )
		return;
	while( end > begin && IsTrailingBlank( end[ -1 ] ) )
		--end;
}

// The trim of Trim: blanks and tabs at the start, and carriage returns too
// at the end.
inline void TrimRange( const char*& begin, const char*& end )
{
	TrimEnd( begin, end );
	begin = SkipBlanks( begin, end );
}

// Drops line feeds from the end while at least two characters remain, then
// trims; a lone line feed survives both.
inline void CleanRange( const char*& begin, const char*& end )
{
	while( end - begin >= 2 && end[ -1 ] == '\n' )
		--end;
	TrimRange( begin, end );
}

// CleanRange of a range whose start is trimmed already.
inline void CleanEnd( const char* begin, const char*& end )
{
	if( end > begin && IsAboveBlank( end[ -1 ] ) )
		return;
	while( end - begin >= 2 && end[ -1 ] == '\n' )
		--end;
	TrimEnd( begin, end );
}

// Characters that end a name in a tag or make it more than a plain name,
// marked in a table of all 256: a look at a name's character costs one load.
struct CNameStops
{
	constexpr CNameStops() : isStop()
	{
		for( const char c : { ' ', '\t', '\r', '\n', '=', '"', '\'', '/', '<', '>', '&' } )
			isStop[ static_cast< unsigned char >( c ) ] = true;
	}
	bool isStop[ 256 ];
};
constexpr CNameStops NAME_STOPS;

inline bool IsNameStop( char c )
{
	return NAME_STOPS.isStop[ static_cast< unsigned char >( c ) ];
}

// Whether name a sorts before name b, as their comparison does: names mostly
// differ in their first character, which settles it without a call.
inline bool NameBefore( std::string_view a, std::string_view b )
{
	if( !a.empty() && !b.empty() && a[ 0 ] != b[ 0 ] )
		return static_cast< unsigned char >( a[ 0 ] ) < static_cast< unsigned char >( b[ 0 ] );
	return a < b;
}

// Whether the two characters at at are "=" and a double quote, as between
// an attribute's name and value they mostly are: one comparison of both.
inline bool IsEqualsQuote( const char* at )
{
	uint16_t pair;
	std::memcpy( &pair, at, sizeof( pair ) );
	uint16_t equalsQuote;
	std::memcpy( &equalsQuote, "=\"", sizeof( equalsQuote ) );
	return pair == equalsQuote;
}

// What OrderAttributes would look at first, gathered on the way through a
// tag's names: whether their first characters ascend, which puts the names
// in name order, and whether any two share a bit of those for their first
// characters, without which no name is there twice.
struct CNameFirsts
{
	void Take( const char* name )
	{
		const unsigned char first = static_cast< unsigned char >( *name );
		ascending = ascending && first > lastFirst;
		lastFirst = first;
		const uint64_t firstBit = uint64_t( 1 ) << ( first & 63 );
		sharedFirsts |= firsts & firstBit;
		firsts |= firstBit;
	}
	// Whether the attributes go as they stand: when the first characters
	// of their names ascend, or, a few, when no two of them share a bit,
	// which leaves them out of name order with no name twice. Names that
	// share a first character are left to OrderAttributes.
	bool Settled( size_t count ) const { return ascending || ( sharedFirsts == 0 && count <= FEW_ATTRIBUTES ); }

	unsigned char lastFirst = 0;
	bool ascending = true;
	uint64_t firsts = 0;
	uint64_t sharedFirsts = 0;
};

// The first such character in the range, or null when there is none.
__attribute__(( always_inline )) inline const char* Find( const char* begin, const char* end, char c )
{
	const char* const found = FindOrEnd( begin, end, c );
	return found != end ? found : nullptr;
}

#if defined( __SSE2__ )
// Looks through the characters from begin to end sixteen at a time for the
// first that marks (a mask of the sixteen from a chunk) and accept (of a
// marked one) both take; end when none does, or where fewer than sixteen
// are left and floor is too near to read the sixteen before end. Near the
// end those sixteen are read, and the ones before begin left out. The
// characters from floor to end may be read, begin among them.
template< typename Marks, typename Accept >
__attribute__(( always_inline )) inline const char* FindBySixteen( const char*& begin, const char* end, const char* floor, Marks marks, Accept accept )
{
	for( ;; )
	{
		const char* base = begin;
		if( end - begin < 16 )
		{
			if( begin == end || end - floor < 16 )
				return nullptr;
			base = end - 16;
		}
		unsigned found = marks( _mm_loadu_si128( reinterpret_cast< const __m128i* >( base ) ) );
		found &= ~0u << ( begin - base );
		while( found != 0 )
		{
			const char* const at = base + __builtin_ctz( found );
			if( accept( at ) )
				return at;
			found &= found - 1;
		}
		begin = base + 16;
	}
}
#endif

// The end of a name in a tag: of the characters up to the first that may
// end or split one in any way. The characters from floor to end may be
// read, begin among them.
inline const char* SkipName( const char* begin, const char* end, const char* floor )
{
#if defined( __SSE2__ )
	// Every stop character lies at or below ">", and most characters of a
	// name above it: only those at or below are looked up in the table.
	// Those leave ">" the greater of the two, which takes the chunk once.
	const __m128i highestStop = _mm_set1_epi8( '>' );
	if( const char* const stop = FindBySixteen( begin, end, floor,
			[ highestStop ]( __m128i chunk ) { return static_cast< unsigned >( _mm_movemask_epi8( _mm_cmpeq_epi8( _mm_max_epu8( chunk, highestStop ), highestStop ) ) ); },
			[]( const char* at ) { return IsNameStop( *at ); } ) )
		return stop;
#endif
	while( begin < end && !IsNameStop( *begin ) )
		++begin;
	return begin;
}

// The first double quote or "&" from begin to end, or end when there is
// neither; the characters from floor to end may be read, begin among them.
inline const char* FindQuoteOrAmpersand( const char* begin, const char* end, const char* floor )
{
#if defined( __SSE2__ )
	const __m128i quotes = _mm_set1_epi8( '"' );
	const __m128i ampersands = _mm_set1_epi8( '&' );
	if( const char* const found = FindBySixteen( begin, end, floor,
			[ quotes, ampersands ]( __m128i chunk ) { return static_cast< unsigned >( _mm_movemask_epi8( _mm_or_si128( _mm_cmpeq_epi8( chunk, quotes ), _mm_cmpeq_epi8( chunk, ampersands ) ) ) ); },
			[]( const char* ) { return true; } ) )
		return found;
#endif
	while( begin < end && *begin != '"' && *begin != '&' )
		++begin;
	return begin;
}

// The room FindQuotes needs past the most it looks for: all of a chunk's
// sixteen characters go there before their number is checked.
const size_t QUOTES_PAST_MOST = 16;

// Where the double quotes from begin to end stand, into quotes, which has
// room for most of them and QUOTES_PAST_MOST more; how many there are, or
// most + 1 when there are more or an "&" stands there too. The characters
// from floor to end may be read, begin among them.
inline size_t FindQuotes( const char* begin, const char* end, const char* floor, const char** quotes, size_t most )
{
	size_t count = 0;
#if defined( __SSE2__ )
	// Sixteen at a time: an "&" among them fails the whole look at once,
	// and only the quotes are then taken one by one.
	const __m128i quoteChunk = _mm_set1_epi8( '"' );
	const __m128i ampersands = _mm_set1_epi8( '&' );
	for( ;; )
	{
		const char* base = begin;
		if( end - begin < 16 )
		{
			if( begin == end )
				return count;
			if( end - floor < 16 )
				break;
			base = end - 16;
		}
		const __m128i chunk = _mm_loadu_si128( reinterpret_cast< const __m128i* >( base ) );
		const unsigned from = ~0u << ( begin - base );
		if( ( static_cast< unsigned >( _mm_movemask_epi8( _mm_cmpeq_epi8( chunk, ampersands ) ) ) & from ) != 0 )
			return most + 1;
		unsigned found = static_cast< unsigned >( _mm_movemask_epi8( _mm_cmpeq_epi8( chunk, quoteChunk ) ) ) & from;
		// The room past most takes the chunk's quotes, counted after it.
		while( found != 0 )
		{
			quotes[ count++ ] = base + __builtin_ctz( found );
			found &= found - 1;
		}
		if( count > most )
			return most + 1;
		begin = base + 16;
	}
#endif
	for( ; begin < end; ++begin )
	{
		if( *begin == '&' || ( *begin == '"' && count == most ) )
			return most + 1;
		if( *begin == '"' )
			quotes[ count++ ] = begin;
	}
	return count;
}

// FindEither, where the characters from floor to end may be read, begin
// among them: the last fewer than sixteen are looked through with the
// sixteen before end instead of one at a time.
inline const char* FindEitherAbove( const char* begin, const char* end, const char* floor, char first, char second )
{
#if defined( __SSE2__ )
	const char* const wholeEnd = begin + ( ( end - begin ) & ~static_cast< std::ptrdiff_t >( 15 ) );
	begin = FindEither( begin, wholeEnd, first, second );
	if( begin != wholeEnd )
		return begin;
	if( begin < end && end - floor >= 16 )
	{
		const char* const base = end - 16;
		const __m128i chunk = _mm_loadu_si128( reinterpret_cast< const __m128i* >( base ) );
		const __m128i either = _mm_or_si128( _mm_cmpeq_epi8( chunk, _mm_set1_epi8( first ) ), _mm_cmpeq_epi8( chunk, _mm_set1_epi8( second ) ) );
		const unsigned found = static_cast< unsigned >( _mm_movemask_epi8( either ) ) & ( ~0u << ( begin - base ) );
		return found != 0 ? base + __builtin_ctz( found ) : end;
	}
#endif
	while( begin < end && *begin != first && *begin != second )
		++begin;
	return begin;
}

bool IsQuote( char c )
{
	return c == '"' || c == '\'';
}

// The block a file is read into. Each thread keeps one for its reads, made
// at its first, so that a read takes nothing from the heap; a read that
// starts while another of the same thread holds it (a handler that reads a
// file of its own) has one of its own.
class CReadBlock
{
public:
	CReadBlock()
	{
		if( !theHeld )
		{
			if( !theBlock )
				theBlock.reset( new char[ READ_BLOCK ] );
			theHeld = true;
			myBlock = theBlock.get();
		}
		else
		{
			myOwn.reset( new char[ READ_BLOCK ] );
			myBlock = myOwn.get();
		}
	}
	~CReadBlock()
	{
		if( !myOwn )
			theHeld = false;
	}
	CReadBlock( const CReadBlock& ) = delete;
	CReadBlock& operator=( const CReadBlock& ) = delete;

	char* get() const { return myBlock; }

private:
	static thread_local std::unique_ptr< char[] > theBlock;
	static thread_local bool theHeld;
	std::unique_ptr< char[] > myOwn;
	char* myBlock;
};

thread_local std::unique_ptr< char[] > CReadBlock::theBlock;
thread_local bool CReadBlock::theHeld = false;

} // end of anonymous namespace

CXmlParser::CGatheredText::~CGatheredText()
{
	std::free( myData );
}

void CXmlParser::CGatheredText::append( const char* text, size_t length )
{
	if( length == 0 )
		return;
	if( length > myCapacity - mySize )
	{
		if( length > SIZE_MAX / 2 - mySize )
			throw std::bad_alloc();
		const size_t capacity = std::max( { myCapacity * 2, mySize + length, size_t( 256 ) } );
		char* const data = static_cast< char* >( std::realloc( myData, capacity ) );
		if( !data )
			throw std::bad_alloc();
		myData = data;
		myCapacity = capacity;
	}
	std::memcpy( myData + mySize, text, length );
	mySize += length;
}

CXmlParser::CXmlParser() :
	myState( STATE_TEXT ),
	myHandler( nullptr ),
	myTreeBuilder( nullptr ),
	myPendingText( nullptr ),
	myPendingTextEnd( nullptr ),
	myPendingTextPlain( false ),
	myTagAttributeCount( 0 ),
	myAttributesToDropRepeated( 0 ),
	myGivenCount( 0 ),
	myGivenFromTag( true ),
	myAttributesInNameOrder( true ),
	myPlainSpan( nullptr ),
	myPlainSpanEnd( nullptr )
{
}

void CXmlParser::SetHandler( CXmlHandlerInterface* handler )
{
	myHandler = handler;
	// Only a plain tree builder: a class derived from it may want the events.
	myTreeBuilder = handler && typeid( *handler ) == typeid( CXmlHandler ) ? static_cast< CXmlHandler* >( handler ) : nullptr;
}

void CXmlParser::ParseFile( const std::string& fileName )
{
	// Only plain files: a file name may come from downloaded data, and a
	// device or a pipe would never end or never answer.
	const userpath::CDescriptor file( userpath::OpenForReading( fileName ) );
	if( !file.IsOpen() )
	{
		if( myHandler )
		{
			myHandler->StartDocument();
			myHandler->EndDocument();
		}
		CLog::GetSingleton()->Error() << "Unable to open xml-file: " << fileName << std::endl;
		return;
	}
	// A read error part way, as of a failing disk.
	const int error = ParseOpenFile( file.Get(), std::numeric_limits< long long >::max() );
	if( error != 0 )
		CLog::GetSingleton()->Error() << "Unable to read xml-file: " << fileName << " (" << std::strerror( error ) << ")" << std::endl;
}

template< class Next >
void CXmlParser::FeedFileBlocks( Next nextBlock )
{
	// The text comes in large blocks and is cut into lines here: a line at
	// a time through a stream costs more than the parsing. Only an unfinished
	// line is carried over to the next block and, once it is known to be
	// long, only its unfinished piece, as a long line is fed in pieces as
	// they end. So memory stays bounded by the block and the longest short
	// line or piece.
	std::string carried;
	bool longLine = false;
	// Where the line after the last long line fed whole starts.
	const char* afterLongLine = nullptr;
	for( ;; )
	{
		KeepPendingText();
		const char* at = nullptr;
		const size_t got = nextBlock( at );
		if( got == 0 )
			break;
		const char* const end = at + got;
		while( at < end )
		{
			const bool lineStart = carried.empty() && !longLine;
			if( lineStart )
			{
				at = TakeSimpleLines( at, end );
				if( at == end )
					break;
			}
			const char* newline = Find( at, end, '\n' );
			if( newline && lineStart )
			{
				if( static_cast< std::string::size_type >( newline - at ) <= LONGEST_WHOLE_LINE )
				{
					FeedLine( at, newline );
				}
				else
				{
					// As FeedLine takes a long line.
					FeedInPieces( at, newline );
					// A long line right after another: the lines after
					// them are mostly long too, as in a long text, and go
					// in pieces as they are found, without
					// TakeSimpleLines looking through each up to its
					// limit only to leave it. The first short one goes
					// back to it.
					if( at == afterLongLine )
					{
						for( ;; )
						{
							const char* const next = Find( newline + 1, end, '\n' );
							if( !next || static_cast< std::string::size_type >( next - ( newline + 1 ) ) <= LONGEST_WHOLE_LINE )
								break;
							FeedInPieces( newline + 1, next );
							newline = next;
						}
					}
					afterLongLine = newline + 1;
				}
				at = newline + 1;
				continue;
			}
			const char* const stop = newline ? newline : end;
			if( !longLine && carried.size() + static_cast< size_t >( stop - at ) <= LONGEST_WHOLE_LINE )
			{
				carried.append( at, stop - at );
				if( !newline )
					break;
				FeedLine( carried.data(), carried.data() + carried.size() );
				KeepPendingText();
				carried.clear();
				at = newline + 1;
				continue;
			}
			if( !longLine )
			{
				// The line so far turns out long: its pieces that have
				// ended go now.
				longLine = true;
				const std::string::size_type close = carried.rfind( '>' );
				if( close != std::string::npos )
				{
					FeedInPieces( carried.data(), carried.data() + close + 1 );
					carried.erase( 0, close + 1 );
				}
			}
			FeedLongLine( carried, at, stop, newline != nullptr );
			if( !newline )
				break;
			longLine = false;
			at = newline + 1;
		}
	}
	// The last line, when the file does not end with a line break.
	if( longLine )
		Feed( carried.data(), carried.data() + carried.size() );
	else if( !carried.empty() )
		FeedLine( carried.data(), carried.data() + carried.size() );
	KeepPendingText();
}

int CXmlParser::ParseOpenFile( int descriptor, long long maxBytes )
{
	if( myHandler )
		myHandler->StartDocument();

	// Read straight into our block: neither a stream nor the C library's
	// file takes a block of the heap large enough to make it sort its free
	// lists anew, which the stream's buffer did at every file read after a
	// tree was freed. The block is left uninitialised: only what is read
	// into it is ever looked at, and clearing it would cost a small file
	// more than its parse.
	const CReadBlock block;
	// The bytes the limit leaves, one past it to tell a file that holds
	// more.
	unsigned long long left = static_cast< unsigned long long >( maxBytes < 0 ? 0 : maxBytes ) + 1;
	int error = 0;
	FeedFileBlocks( [ & ]( const char*& at ) -> size_t {
		const size_t want = static_cast< size_t >( std::min< unsigned long long >( READ_BLOCK, left ) );
		const size_t got = readablefile::ReadUpTo( descriptor, block.get(), want, error );
		if( got == 0 || error != 0 )
			return 0;
		left -= got;
		if( left == 0 )
		{
			error = EFBIG;
			return 0;
		}
		at = block.get();
		return got;
	} );

	if( myHandler )
		myHandler->EndDocument();
	return error;
}

void CXmlParser::ParseFileText( const char* text, size_t size )
{
	if( myHandler )
		myHandler->StartDocument();
	bool given = false;
	FeedFileBlocks( [ & ]( const char*& at ) -> size_t {
		if( given )
			return 0;
		given = true;
		at = text;
		return size;
	} );
	if( myHandler )
		myHandler->EndDocument();
}

void CXmlParser::ParseString( const std::string& text )
{
	if( myHandler )
		myHandler->StartDocument();
	FeedInPieces( text.data(), text.data() + text.size() );
	if( myHandler )
		myHandler->EndDocument();
}

inline void CXmlParser::FeedLine( const char* begin, const char* end )
{
	if( static_cast< std::string::size_type >( end - begin ) > LONGEST_WHOLE_LINE )
	{
		FeedInPieces( begin, end );
		return;
	}

	// Most lines of a file hold one tag and nothing else. Such a line is
	// taken here as Feed would take it: the text before its "<" ends, and
	// the tag is all there is between "<" and the only ">".
	TrimEnd( begin, end );
	begin = SkipBlanks( begin, end );
	if( begin == end )
		return;
	if( myState == STATE_TEXT && *begin == '<' )
	{
		const char* const close = FindOrEnd( begin + 1, end, '>' );
		if( close == end - 1 )
		{
			FlushCollectedText();
			HandleTag( SkipBlanks( begin + 1, end ), close );
			return;
		}
		// Many others hold a tag, a text and a tag, as "<x>0</x>": the
		// text runs to the next "<", and the second tag to the ">" after
		// it, which ends the line.
		if( close != end )
		{
			const char* const text = close + 1;
			const char* const secondOpen = FindOrEnd( text, end, '<' );
			if( secondOpen != end && FindOrEnd( secondOpen + 1, end, '>' ) == end - 1 )
			{
				FlushCollectedText();
				HandleTag( SkipBlanks( begin + 1, close ), close );
				FlushText( SkipBlanks( text, secondOpen ), secondOpen );
				HandleTag( SkipBlanks( secondOpen + 1, end - 1 ), end - 1 );
				return;
			}
		}
	}
	// And most others hold text only.
	if( myState == STATE_TEXT && !Find( begin, end, '<' ) )
	{
		CollectText( begin, end );
		return;
	}
	Feed( begin, end );
}

inline void CXmlParser::CollectText( const char* begin, const char* end, bool plain )
{
	if( !myPendingText && myTextBuffer.empty() )
	{
		myPendingText = begin;
		myPendingTextEnd = end;
		myPendingTextPlain = plain;
	}
	else
	{
		KeepPendingText();
		myTextBuffer.append( begin, end - begin );
	}
}

const char* CXmlParser::TakeSimpleLines( const char* at, const char* end )
{
	// Such lines leave the parser reading text, as they find it.
	if( myState != STATE_TEXT )
		return at;
	return myTreeBuilder ? TakeSimpleLinesFor< true >( at, end ) : TakeSimpleLinesFor< false >( at, end );
}

template< bool TREE >
const char* CXmlParser::TakeSimpleLinesFor( const char* at, const char* end )
{
	const std::uintptr_t lastLong = static_cast< std::string::size_type >( end - at ) > LONGEST_WHOLE_LINE ? reinterpret_cast< std::uintptr_t >( end ) - ( LONGEST_WHOLE_LINE + 1 ) : 0;
	while( at < end )
	{
		const char* const next = TakeSimpleLine< TREE >( at, end, lastLong );
		if( !next )
			break;
		at = next;
	}
	return at;
}

template< bool TREE >
__attribute__(( always_inline )) inline const char* CXmlParser::TakeSimpleLine( const char* line, const char* end, std::uintptr_t lastLong )
{
	// A line whose line feed is not among its first LONGEST_WHOLE_LINE + 1
	// characters is long and is fed in pieces; scanning stops there.
	const char* const limit = reinterpret_cast< std::uintptr_t >( line ) <= lastLong ? line + LONGEST_WHOLE_LINE + 1 : end;
	const char* at = line;
	if( at != limit && !IsAboveBlank( *at ) )
	{
#if defined( __SSE2__ )
		// An indented line's first sixteen characters are read once, for
		// where its indentation ends and, mostly among them too, where its
		// tag or text ends.
		if( limit - at >= 16 )
		{
			const __m128i first = _mm_loadu_si128( reinterpret_cast< const __m128i* >( line ) );
			const unsigned other = static_cast< unsigned >( _mm_movemask_epi8( _mm_or_si128( _mm_cmpeq_epi8( first, _mm_set1_epi8( ' ' ) ), _mm_cmpeq_epi8( first, _mm_set1_epi8( '\t' ) ) ) ) ) ^ 0xffff;
			if( other != 0 )
			{
				// The characters before at are blanks and tabs, which none
				// of those looked for below is.
				at += __builtin_ctz( other );
				// What is found among them stands before limit, sixteen
				// characters on at least: told so, the compiler leaves out
				// the looks for limit after.
				const auto before = [ line, limit ]( unsigned found )
				{
					const char* const stop = line + __builtin_ctz( found );
					if( stop >= limit )
						__builtin_unreachable();
					return stop;
				};
				if( *at == '<' )
				{
					const __m128i ends = _mm_or_si128( _mm_cmpeq_epi8( first, _mm_set1_epi8( '>' ) ), _mm_cmpeq_epi8( first, _mm_set1_epi8( '\n' ) ) );
					const unsigned found = static_cast< unsigned >( _mm_movemask_epi8( _mm_or_si128( ends, _mm_cmpeq_epi8( first, _mm_set1_epi8( '=' ) ) ) ) );
					return TakeTagLine< TREE >( at, found != 0 ? before( found ) : FindOneOfThreeIn< true >( line + 16, limit, '>', '\n', '=' ), limit );
				}
				if( *at == '\n' )
					return at + 1;
				const __m128i ends = _mm_or_si128( _mm_cmpeq_epi8( first, _mm_set1_epi8( '\n' ) ), _mm_cmpeq_epi8( first, _mm_set1_epi8( '<' ) ) );
				const unsigned found = static_cast< unsigned >( _mm_movemask_epi8( _mm_or_si128( ends, _mm_cmpeq_epi8( first, _mm_set1_epi8( '&' ) ) ) ) );
				return TakeTextLine< TREE >( line, at, found != 0 ? before( found ) : FindOneOfThree( line + 16, limit, '\n', '<', '&' ), limit );
			}
			at += 16;
		}
#endif
		at = SkipBlanks( at, limit );
		if( at == limit )
			return nullptr;
		if( *at == '\n' )
			return at + 1;
	}
	else if( at == limit )
	{
		return nullptr;
	}
	if( *at == '<' )
		return TakeTagLine< TREE >( at, FindOneOfThreeIn< true >( at + 1, limit, '>', '\n', '=' ), limit );
	return TakeTextLine< TREE >( line, at, FindOneOfThreeIn< false >( at, limit, '\n', '<', '&' ), limit );
}

template< bool TREE >
__attribute__(( always_inline )) inline const char* CXmlParser::TakeTagLine( const char* at, const char* close, const char* limit )
{
	// One tag, then nothing but what trimming removes. Whether the tag
	// holds a "=" is seen on the way to its ">".
	if( close == limit )
		return nullptr;
	const bool withEquals = *close != '>';
	if( withEquals )
	{
		if( *close == '\n' )
			return nullptr;
		close = FindEither( close + 1, limit, '>', '\n' );
		if( close == limit || *close == '\n' )
			return nullptr;
	}
	const char* after = close + 1;
	if( after == limit || *after != '\n' )
	{
		while( after < limit && IsTrailingBlank( *after ) )
			++after;
		if( after == limit )
			return nullptr;
		if( *after != '\n' )
			return TREE ? TakeTreeTextLine( at, close, withEquals, limit ) : nullptr;
	}
	// The character after the "<" is there, at most the ">" itself.
	const char* const tag = IsAboveBlank( at[ 1 ] ) ? at + 1 : SkipBlanks( at + 1, close + 1 );
	const char* tagEnd = close;
	if( TREE )
	{
		if( myPendingText )
		{
			// A line's text, trimmed and never empty.
			if( myPendingTextPlain )
				myTreeBuilder->SetNonEmptyPlainText( myPendingText, myPendingTextEnd - myPendingText );
			else
				myTreeBuilder->SetText( myPendingText, myPendingTextEnd - myPendingText );
			myPendingText = nullptr;
		}
		else if( !myTextBuffer.empty() )
		{
			FlushTextBuffer();
		}
		// An end tag closes whatever follows its "/", which trimming
		// leaves where it is.
		if( *tag == '/' )
		{
			myTreeBuilder->CloseElement();
		}
		else
		{
			TrimEnd( tag, tagEnd );
			HandleTreeTag( tag, tagEnd, withEquals );
		}
	}
	else
	{
		TrimEnd( tag, tagEnd );
		FlushCollectedText();
		HandleCleanTag( tag, tagEnd, withEquals );
	}
	return after + 1;
}

template< bool TREE >
__attribute__(( always_inline )) inline const char* CXmlParser::TakeTextLine( const char* line, const char* at, const char* newline, const char* limit )
{
	// Text only. Whether it holds an entity is seen on the way to its end.
	if( newline == limit )
		return nullptr;
	const bool plain = *newline == '\n';
	if( !plain )
	{
		if( *newline == '<' )
			return nullptr;
		newline = FindEitherAbove( newline + 1, limit, line, '\n', '<' );
		if( newline == limit || *newline == '<' )
			return nullptr;
	}
	// The text has a character at least, at, which is no line feed.
	const char* textEnd = newline;
	if( !IsAboveBlank( textEnd[ -1 ] ) )
		TrimEnd( at, textEnd );
	if( at != textEnd )
		CollectText( at, textEnd, TREE && plain );
	return newline + 1;
}

const char* CXmlParser::TakeTreeTextLine( const char* open, const char* close, bool withEquals, const char* limit )
{
	// As FeedLine takes such a line: the text runs from the first tag's
	// ">" to the next "<", and the second tag to the ">" after it, which
	// only what trimming removes follows. Whether the text holds an "&" is
	// seen on the way.
	const char* secondOpen = FindOneOfThree( close + 1, limit, '<', '\n', '&' );
	const bool plain = secondOpen == limit || *secondOpen != '&';
	if( !plain )
		secondOpen = FindEitherAbove( secondOpen + 1, limit, open, '<', '\n' );
	if( secondOpen == limit || *secondOpen != '<' )
		return nullptr;
	const char* const secondClose = FindEither( secondOpen + 1, limit, '>', '\n' );
	if( secondClose == limit || *secondClose != '>' )
		return nullptr;
	const char* after = secondClose + 1;
	while( after < limit && IsTrailingBlank( *after ) )
		++after;
	if( after == limit || *after != '\n' )
		return nullptr;

	FlushCollectedText();
	const char* const tag = SkipRareBlanks( open + 1, close + 1 );
	const char* tagEnd = close;
	TrimEnd( tag, tagEnd );
	HandleTreeTag( tag, tagEnd, withEquals );
	const char* const text = SkipRareBlanks( close + 1, secondOpen );
	if( text != secondOpen )
	{
		const char* textEnd = secondOpen;
		TrimEnd( text, textEnd );
		if( plain )
			myTreeBuilder->SetPlainText( text, textEnd - text );
		else
			myTreeBuilder->SetText( text, textEnd - text );
	}
	const char* const secondTag = SkipRareBlanks( secondOpen + 1, secondClose );
	// Mostly the end tag of the first, which closes whatever follows its
	// "/": trimming leaves that where it is. The ">" stands after a tag
	// that is empty.
	if( *secondTag == '/' )
	{
		myTreeBuilder->CloseElement();
	}
	else
	{
		const char* secondTagEnd = secondClose;
		TrimEnd( secondTag, secondTagEnd );
		HandleCleanTag( secondTag, secondTagEnd );
	}
	return after + 1;
}

void CXmlParser::FeedLongLine( std::string& piece, const char* begin, const char* end, bool lineEnds )
{
	if( !piece.empty() )
	{
		const char* close = Find( begin, end, '>' );
		if( !close )
		{
			piece.append( begin, end - begin );
			if( lineEnds )
			{
				Feed( piece.data(), piece.data() + piece.size() );
				piece.clear();
			}
			return;
		}
		piece.append( begin, close + 1 - begin );
		Feed( piece.data(), piece.data() + piece.size() );
		piece.clear();
		begin = close + 1;
	}
	if( lineEnds )
	{
		FeedInPieces( begin, end );
		return;
	}
	const char* piecesEnd = end;
	while( piecesEnd > begin && piecesEnd[ -1 ] != '>' )
		--piecesEnd;
	FeedInPieces( begin, piecesEnd );
	piece.assign( piecesEnd, end - piecesEnd );
}

void CXmlParser::FeedInPieces( const char* begin, const char* end )
{
	while( begin < end )
	{
		// Taking a simple piece leaves the parser as it finds it, reading
		// text with none collected: a run of them needs one look at that.
		if( myState == STATE_TEXT && !myPendingText && myTextBuffer.empty() )
		{
			if( myTreeBuilder )
			{
				begin = TakeTreePieces( begin, end );
				if( begin == end )
					return;
			}
			else
			{
				while( const char* const next = TakeSimplePiece( begin, end ) )
				{
					begin = next;
					if( begin == end )
						return;
				}
			}
		}
		const char* const close = FindOrEnd( begin, end, '>' );
		const char* const pieceEnd = close < end ? close + 1 : end;
		Feed( begin, pieceEnd );
		begin = pieceEnd;
	}
}

__attribute__(( always_inline )) inline const char* CXmlParser::TakeSimplePiece( const char* begin, const char* end )
{
	// As Feed would take the piece, but each start is trimmed once: the end
	// is all that FlushText and HandleTag would trim again.
	const char* const text = SkipBlanks( begin, end );
	// No ">" before the "<", so the tag's ">" ends the piece. Most pieces
	// start with their tag.
	const char* const open = text != end && *text == '<' ? text : FindEither( text, end, '<', '>' );
	if( open == end || *open != '<' )
		return nullptr;
	const char* const close = FindOrEnd( open + 1, end, '>' );
	if( close == end )
		return nullptr;
	if( open != text )
	{
		const char* textEnd = open;
		CleanEnd( text, textEnd );
		DeliverText( text, textEnd );
	}
	const char* const tag = SkipBlanks( open + 1, close + 1 );
	const char* tagEnd = close;
	CleanEnd( tag, tagEnd );
	HandleCleanTag( tag, tagEnd );
	return close + 1;
}

const char* CXmlParser::TakeTreePieces( const char* begin, const char* end )
{
	// As TakeSimplePiece takes each, with the handler known: a text goes to
	// the tree builder and a tag is taken apart here, and whether a tag
	// holds a "=" is seen on the way to its ">".
	for( ;; )
	{
		const char* const text = SkipBlanks( begin, end );
		// Whether a text before the tag holds an entity is seen on the
		// way to the tag.
		const char* open = text;
		bool plain = true;
		if( text == end || *text != '<' )
		{
			open = FindTagOrEntity( text, end );
			if( open != end && *open == '&' )
			{
				plain = false;
				open = FindEitherAbove( open + 1, end, begin, '<', '>' );
			}
		}
		if( open == end || *open != '<' )
			return begin;
		const char* close = FindEither( open + 1, end, '>', '=' );
		const bool withEquals = close != end && *close == '=';
		if( withEquals )
			close = FindInTag( close + 1, end, '>' );
		if( close == end )
			return begin;
		if( open != text )
		{
			const char* textEnd = open;
			CleanEnd( text, textEnd );
			if( plain )
				myTreeBuilder->SetPlainText( text, textEnd - text );
			else
				myTreeBuilder->SetText( text, textEnd - text );
		}
		// An end tag closes whatever follows its "/", which trimming
		// leaves where it is.
		const char* const tag = SkipBlanks( open + 1, close + 1 );
		if( *tag == '/' )
		{
			myTreeBuilder->CloseElement();
		}
		else
		{
			const char* tagEnd = close;
			CleanEnd( tag, tagEnd );
			// Mostly an element of a text alone, as "<x>0</x>": when the
			// text follows the ">" right away, without a blank at its end,
			// and an end tag follows it, the three are taken as one.
			const char* const content = close + 1;
			if( !withEquals && content != end && IsAboveBlank( *content ) && *content != '<' && tag != tagEnd && *tag != '!' && tagEnd[ -1 ] != '/' && myTreeBuilder->myCurrent )
			{
				const char* const endOpen = FindTagOrEntity( content, end );
				if( end - endOpen >= 2 && *endOpen == '<' && endOpen[ 1 ] == '/' && IsAboveBlank( endOpen[ -1 ] ) )
				{
					const char* const endClose = FindOrEnd( endOpen + 2, end, '>' );
					if( endClose != end )
					{
						myTreeBuilder->AddPlainTextElement( tag, tagEnd - tag, content, endOpen - content, end );
						begin = endClose + 1;
						// Such short elements come in runs, as the points
						// of a drawing: the ones after it are each taken
						// from one chunk, and lines of other tags pay
						// nothing for that.
						if( endClose - open < 16 )
							begin = TakeTreeTextElementsInChunks( begin, end );
						if( begin == end )
							return begin;
						continue;
					}
				}
				else if( endOpen != end && *endOpen == '&' )
				{
					const char* const next = TakeTreeEntityTextElement( tag, tagEnd, content, endOpen, end );
					if( next )
					{
						begin = next;
						if( begin == end )
							return begin;
						continue;
					}
				}
			}
			HandleTreeTag( tag, tagEnd, withEquals );
		}
		begin = close + 1;
		if( begin == end )
			return begin;
	}
}

__attribute__(( always_inline )) inline const char* CXmlParser::TakeTreeTextElementInChunk( const char* open, const char* end, bool& made )
{
#if defined( __SSE2__ )
	// As the rest of TakeTreePieces would take it: a start tag without a
	// "=", whose name starts and ends above the blank and is neither an end
	// tag, a "!" nor an empty element's, a text above the blank at both
	// ends that starts with neither "<" nor "&" and holds no ">", and an
	// end tag right after it, whose first ">" ends the element.
	const unsigned char first = static_cast< unsigned char >( open[ 1 ] );
	if( first <= ' ' || first == '/' || first == '!' || first == '>' )
		return nullptr;
	// The first character of the chunk is that of the name.
	const __m128i chunk = _mm_loadu_si128( reinterpret_cast< const __m128i* >( open + 1 ) );
	const unsigned closes = static_cast< unsigned >( _mm_movemask_epi8( _mm_cmpeq_epi8( chunk, _mm_set1_epi8( '>' ) ) ) );
	const unsigned equals = static_cast< unsigned >( _mm_movemask_epi8( _mm_cmpeq_epi8( chunk, _mm_set1_epi8( '=' ) ) ) );
	// "<" and ">" differ only in the bit of 2, as in FindTagOrEntity.
	const __m128i stops = _mm_or_si128( _mm_cmpeq_epi8( _mm_or_si128( chunk, _mm_set1_epi8( 2 ) ), _mm_set1_epi8( '>' ) ), _mm_cmpeq_epi8( chunk, _mm_set1_epi8( '&' ) ) );
	const unsigned textStops = static_cast< unsigned >( _mm_movemask_epi8( stops ) );
	const unsigned tagStops = closes | equals;
	if( tagStops == 0 )
		return nullptr;
	// The start tag's ">" at nameLength; a "=" first makes it a tag with
	// attributes.
	const unsigned nameLength = static_cast< unsigned >( __builtin_ctz( tagStops ) );
	if( ( equals >> nameLength ) & 1 )
		return nullptr;
	// The text's end, the first "<", ">" or "&" after the ">", which must
	// be the "<" of an end tag whose "/" lies in the chunk too. The text
	// starts in the chunk when it ends there.
	const unsigned afterClose = textStops & ( ~1u << nameLength );
	if( afterClose == 0 )
		return nullptr;
	const char* const close = open + 1 + nameLength;
	const char* const content = close + 1;
	if( !IsAboveBlank( close[ -1 ] ) || close[ -1 ] == '/' || !IsAboveBlank( *content ) || *content == '<' )
		return nullptr;
	const unsigned textEnd = static_cast< unsigned >( __builtin_ctz( afterClose ) );
	const char* const endOpen = open + 1 + textEnd;
	if( textEnd >= 15 || *endOpen != '<' || endOpen[ 1 ] != '/' || !IsAboveBlank( endOpen[ -1 ] ) )
		return nullptr;
	// The end tag's first ">".
	const unsigned endCloses = closes & ( ~1u << ( textEnd + 1 ) );
	if( endCloses == 0 )
		return nullptr;
	const char* const after = open + 2 + __builtin_ctz( endCloses );
	made = myTreeBuilder->AddPlainTextElement( open + 1, nameLength, content, endOpen - content, end );
	return after;
#else
	( void )open;
	( void )end;
	( void )made;
	return nullptr;
#endif
}

const char* CXmlParser::TakeTreeTextElementsInChunks( const char* begin, const char* end )
{
	// Each element leaves the current node as it finds it, unless its node
	// cannot be made.
	if( !myTreeBuilder->myCurrent )
		return begin;
	for( ;; )
	{
		const char* const open = SkipBlanks( begin, end );
		if( end - open <= 16 || *open != '<' )
			return begin;
		bool made;
		const char* const next = TakeTreeTextElementInChunk( open, end, made );
		if( !next )
			return begin;
		if( !made )
			return next;
		begin = next;
	}
}

const char* CXmlParser::TakeTreeEntityTextElement( const char* tag, const char* tagEnd, const char* content, const char* ampersand, const char* end )
{
	// The text goes on to the next "<", unless a ">" comes first.
	const char* const endOpen = FindEitherAbove( ampersand + 1, end, content, '<', '>' );
	if( end - endOpen < 2 || *endOpen != '<' || endOpen[ 1 ] != '/' || !IsAboveBlank( endOpen[ -1 ] ) )
		return nullptr;
	const char* const endClose = FindOrEnd( endOpen + 2, end, '>' );
	if( endClose == end )
		return nullptr;
	myTreeBuilder->AddTextElement( tag, tagEnd - tag, content, endOpen - content );
	return endClose + 1;
}

void CXmlParser::Feed( const std::string& piece )
{
	Feed( piece.data(), piece.data() + piece.size() );
}

void CXmlParser::Feed( const char* begin, const char* end )
{
	KeepPendingText();
	// The piece is trimmed as Trim does, and so is what follows every "<"
	// and ">" in it; trimming that again at its end would change nothing.
	TrimEnd( begin, end );
	for( ;; )
	{
		begin = SkipBlanks( begin, end );
		if( begin == end )
			return;

		if( myState == STATE_TEXT )
		{
			// Most lines start with their tag.
			const char* open = *begin == '<' ? begin : Find( begin, end, '<' );
			if( !open )
			{
				myTextBuffer.append( begin, end - begin );
				return;
			}
			myState = STATE_TAG;
			if( myTextBuffer.empty() )
			{
				if( open != begin )
					FlushText( begin, open );
			}
			else
			{
				myTextBuffer.append( begin, open - begin );
				FlushTextBuffer();
			}
			begin = open + 1;
		}
		else
		{
			const char* close = Find( begin, end, '>' );
			if( !close )
			{
				myTagBuffer.append( begin, end - begin );
				return;
			}
			myState = STATE_TEXT;
			if( myTagBuffer.empty() )
			{
				HandleTag( begin, close );
			}
			else
			{
				myTagBuffer.append( begin, close - begin );
				HandleTag( myTagBuffer.data(), myTagBuffer.data() + myTagBuffer.size() );
				myTagBuffer.clear();
			}
			begin = close + 1;
		}
	}
}

inline void CXmlParser::FlushCollectedText()
{
	if( myPendingText )
	{
		// A line trimmed already, never empty.
		DeliverText( myPendingText, myPendingTextEnd );
		myPendingText = nullptr;
	}
	else if( !myTextBuffer.empty() )
	{
		FlushTextBuffer();
	}
}

void CXmlParser::KeepPendingText()
{
	if( !myPendingText )
		return;
	myTextBuffer.append( myPendingText, myPendingTextEnd - myPendingText );
	myPendingText = nullptr;
}

void CXmlParser::FlushText( const char* begin, const char* end )
{
	if( begin == end || !myHandler )
		return;

	CleanRange( begin, end );
	DeliverText( begin, end );
}

void CXmlParser::FlushTextBuffer()
{
	const char* const data = myTextBuffer.data();
	FlushText( data, data + myTextBuffer.size() );
	myTextBuffer.clear();
}

inline void CXmlParser::DeliverText( const char* begin, const char* end )
{
	if( myTreeBuilder )
	{
		myTreeBuilder->SetText( begin, end - begin );
	}
	else if( myHandler )
	{
		myText.assign( begin, end - begin );
		myHandler->Characters( myText );
	}
}

inline void CXmlParser::HandleTag( const char* begin, const char* end )
{
	CleanRange( begin, end );
	HandleCleanTag( begin, end );
}

inline void CXmlParser::HandleCleanTag( const char* begin, const char* end )
{
	HandleCleanTag( begin, end, begin != end && *begin != '/' && *begin != '!' && FindOrEnd( begin, end, '=' ) != end );
}

inline void CXmlParser::HandleCleanTag( const char* begin, const char* end, bool withEquals )
{
	if( begin == end || !myHandler )
		return;

	if( *begin == '/' )
	{
		if( myTreeBuilder )
		{
			myTreeBuilder->CloseElement();
		}
		else
		{
			myText.assign( begin + 1, end - begin - 1 );
			myHandler->EndElement( myText );
		}
	}
	else if( *begin != '!' )
	{
		HandleStartTag( begin, end, withEquals );
	}
}

void CXmlParser::HandleStartTag( const char* begin, const char* end, bool withEquals )
{
	if( myTreeBuilder )
	{
		OpenTreeElement( begin, end, withEquals );
		return;
	}
	const char* name = begin;
	const char* nameEnd = end;
	bool empty;
	if( TakeElementName( name, nameEnd, empty, withEquals ) )
		ReportStartTag( name, nameEnd, empty );
}

__attribute__(( always_inline )) inline void CXmlParser::HandleTreeTag( const char* begin, const char* end, bool withEquals )
{
	if( begin == end )
		return;
	if( *begin == '/' )
		myTreeBuilder->CloseElement();
	else if( *begin != '!' )
		OpenTreeElement( begin, end, withEquals );
}

__attribute__(( always_inline )) inline void CXmlParser::OpenTreeElement( const char* begin, const char* end, bool withEquals )
{
	if( withEquals )
	{
		OpenTreeElementWithAttributes( begin, end );
		return;
	}
	const char* name = begin;
	const char* nameEnd = end;
	bool empty;
	TakeElementName( name, nameEnd, empty, false );
	myTreeBuilder->OpenElement( name, nameEnd - name, 0 );
	if( empty )
		myTreeBuilder->CloseElement();
}

void CXmlParser::OpenTreeElementWithAttributes( const char* begin, const char* end )
{
	if( OpenListedTreeElement( begin, end ) )
		return;
	const char* name = begin;
	const char* nameEnd = end;
	bool empty;
	if( !TakeAttributes( name, nameEnd, empty ) )
		return;
	CXmlNode* node = myTreeBuilder->OpenElement( name, nameEnd - name, myGivenCount, myAttributesInNameOrder );
	if( node && myGivenCount > 0 )
		GiveAttributes( node );
	if( empty )
		myTreeBuilder->CloseElement();
	myGivenCount = 0;
}

__attribute__(( always_inline )) inline bool CXmlParser::TakeElementName( const char*& name, const char*& nameEnd, bool& empty, bool withEquals )
{
	if( withEquals )
		return TakeAttributes( name, nameEnd, empty );
	// The tag is not empty, and "/" alone is an end tag.
	empty = nameEnd[ -1 ] == '/';
	if( empty )
	{
		--nameEnd;
		TrimRange( name, nameEnd );
	}
	return true;
}

void CXmlParser::ReportStartTag( const char* name, const char* nameEnd, bool empty )
{
	for( size_t i = 0; i < myGivenCount; ++i )
	{
		const CTagAttribute& attribute = GivenAttribute( i );
		myAttributes.emplace_hint( myAttributes.end(), std::string( attribute.Name() ), CAnyContainer( std::string( attribute.Value() ) ) );
	}
	myText.assign( name, nameEnd - name );
	myHandler->StartElement( myText, myAttributes );
	if( empty )
		myHandler->EndElement( myText );
	myAttributes.clear();
	myGivenCount = 0;
}

inline void CXmlParser::GiveAttributes( CXmlNode* node )
{
	if( !myPlainSpan )
	{
		for( size_t i = 0; i < myGivenCount; ++i )
		{
			const CTagAttribute& attribute = GivenAttribute( i );
			myTreeBuilder->AddParsedAttribute( node, attribute.Name(), attribute.Value() );
		}
		return;
	}
	// The names and plain values of a tag of the commonest form go to the
	// arena in one copy of the part of the tag where they stand, blanks,
	// "=" and quotes between them included, instead of a copy each.
	CXmlTextArena& arena = myTreeBuilder->ArenaFor( node );
	const char* const copy = arena.Copy( myPlainSpan, myPlainSpanEnd - myPlainSpan ).data();
	for( size_t i = 0; i < myGivenCount; ++i )
	{
		const CTagAttribute& attribute = GivenAttribute( i );
		const std::string_view name( copy + ( attribute.myNameInTag - myPlainSpan ), attribute.myNameLength );
		const std::string_view value = attribute.myValueInTag
			? std::string_view( copy + ( attribute.myValueInTag - myPlainSpan ), attribute.myValueLength )
			: arena.Copy( attribute.myValue.data(), attribute.myValue.size() );
		CXmlHandler::AddArenaAttribute( node, name, value );
	}
}

inline bool CXmlParser::OpenListedTreeElement( const char* tag, const char* tagEnd )
{
	// The tag is taken apart as TakePlainAttributes does, which tells the
	// form and the checks, but only where that gives its attributes as they
	// stand and none holds an entity: each entry is then written once, to
	// the node's list, pointing at where its name and value will lie in the
	// arena. Their number is known before, from the quotes, and where
	// their values end.
	const char* at = SkipName( tag, tagEnd, tag );
	if( at == tag || at == tagEnd || !IsBlank( *at ) )
		return false;
	const char* const nameEnd = at;
	const char* const span = at + 1;
	// The quotes, two for each attribute, also tell where each value ends.
	const char* quotes[ 2 * LISTED_ATTRIBUTES + QUOTES_PAST_MOST ];
	const size_t found = FindQuotes( span, tagEnd, tag, quotes, 2 * LISTED_ATTRIBUTES );
	if( found < 2 || found > 2 * LISTED_ATTRIBUTES )
		return false;
	const size_t count = found / 2;
	// The names and values go to the arena in one copy of the part of the
	// tag where they stand, as GiveAttributes copies it: up to the last
	// closing quote, before the blanks and the "/" of an empty element.
	const char* spanEnd = tagEnd;
	if( tagEnd[ -1 ] == '/' )
	{
		--spanEnd;
		while( spanEnd > span && IsBlank( spanEnd[ -1 ] ) )
			--spanEnd;
	}
	const size_t reserved = spanEnd - span;
	// A long one is left to GiveAttributes, so that a hostile tag that
	// fails late costs the arena nothing.
	if( reserved == 0 || reserved > LISTED_SPAN )
		return false;

	CXmlTextArena& arena = myTreeBuilder->Arena();
	char* const copy = arena.Reserve( reserved );
	CXmlNode::CAttributeList* const list = CXmlNode::MakeAttributeList( count );
	CXmlNode::CAttribute* const entries = list->begin();
	CNameFirsts names;
	// Each attribute holds two of the quotes counted, so that exactly count
	// of them, the last ending where the span ends, are the whole tag.
	for( size_t made = 0; ; )
	{
		const char* const attributeName = at + 1;
		// The name stops at this attribute's first quote at the latest, a
		// quote before the last: the character after its end may be read.
		const char* const equals = SkipName( attributeName, tagEnd, tag );
		if( equals == attributeName || !IsEqualsQuote( equals ) )
			break;
		names.Take( attributeName );
		// The quote after the "=" is the first of this attribute's two, as
		// names hold none and a blank alone stands between attributes; the
		// value ends at the next, as no "&" stands in the tag.
		const char* const value = equals + 2;
		const char* const quote = quotes[ 2 * made + 1 ];
		::new( static_cast< void* >( entries + made ) ) CXmlNode::CAttribute(
			std::string_view( copy + ( attributeName - span ), equals - attributeName ),
			std::string_view( copy + ( value - span ), quote - value ) );
		at = quote + 1;
		if( ++made == count )
			break;
		// One blank and the next name follow; anything else fails, and is
		// left to the readers of other forms. Quotes are left, so the blank
		// and the name's first character lie before the end; a character
		// there that stops a name fails as the next name's end above.
		if( !IsBlank( *at ) )
			break;
	}
	// Every attribute taken, up to the end, and given as they stand.
	if( __builtin_expect( at != spanEnd || !names.Settled( count ), 0 ) )
	{
		CXmlNode::CAttributeList::Free( list );
		arena.GiveBack( copy, reserved );
		return false;
	}
	const bool empty = spanEnd != tagEnd;
	if( myTreeBuilder->OpenElementWithList( tag, nameEnd - tag, list, names.ascending, arena ) )
	{
		list->TakeReadEntries( count );
		CXmlTextArena::Fill( copy, span, reserved );
	}
	else
	{
		CXmlNode::CAttributeList::Free( list );
		arena.GiveBack( copy, reserved );
	}
	if( empty )
		myTreeBuilder->CloseElement();
	return true;
}

inline bool CXmlParser::TakePlainAttributes( const char* tag, const char* tagEnd, const char*& nameEnd, bool& empty, bool& settled )
{
	// The form the writer writes: the element name, then name="value" pairs
	// each after one blank or tab, and perhaps a "/" at the end, after
	// blanks or not. TakeOffAttributes makes of such a tag what is taken
	// here in one pass: each value ends at its closing quote, which a blank,
	// the "/" or the end follows, and after each pair the text left is the
	// element name again. Anything else is left to TakeOffAttributes.
	const char* at = SkipName( tag, tagEnd, tag );
	if( at == tag || at == tagEnd || !IsBlank( *at ) )
		return false;
	nameEnd = at;
	CNameFirsts names;
	// The entries kept from tags before, and how many; the first count
	// are this tag's, which become myTagAttributeCount at the end.
	CTagAttribute* attributes = myTagAttributes.data();
	size_t room = myTagAttributes.size();
	size_t count = 0;
	for( ;; )
	{
		// Here *at is the blank before an attribute.
		const char* const attributeName = at + 1;
		const char* const equals = SkipName( attributeName, tagEnd, tag );
		if( equals == attributeName || tagEnd - equals < 2 || !IsEqualsQuote( equals ) )
			return false;
		names.Take( attributeName );
		const char* const value = equals + 2;
		// The closing quote, and whether an entity comes before it, in one
		// look; a value that holds one is looked through again.
		const char* const stop = FindQuoteOrAmpersand( value, tagEnd, tag );
		const bool plain = stop < tagEnd && *stop == '"';
		const char* const quote = plain ? stop : Find( stop, tagEnd, '"' );
		if( !quote || count + 1 >= SOME_ATTRIBUTES )
			return false;

		if( count == room )
		{
			myTagAttributes.emplace_back();
			room = myTagAttributes.size();
			attributes = myTagAttributes.data();
		}
		CTagAttribute& attribute = attributes[ count++ ];
		attribute.myNameInTag = attributeName;
		attribute.myNameLength = equals - attributeName;
		if( !plain )
		{
			attribute.myValue.assign( value, quote - value );
			DecodeXmlEntitiesInPlace( attribute.myValue );
			attribute.myValueInTag = nullptr;
		}
		else
		{
			attribute.myValueInTag = value;
			attribute.myValueLength = quote - value;
		}

		at = quote + 1;
		if( at == tagEnd )
		{
			empty = false;
			break;
		}
		// Mostly one blank and the next name follow. Any other character
		// that stops a name fails there as the next name's start, as it
		// does after the blanks are skipped below.
		if( IsBlank( *at ) && tagEnd - at >= 2 && !IsNameStop( at[ 1 ] ) )
			continue;
		const char* const next = SkipBlanks( at, tagEnd );
		if( next < tagEnd && *next == '/' )
		{
			if( next + 1 != tagEnd )
				return false;
			empty = true;
			break;
		}
		// Neither a blank nor the "/" after the value. A second blank fails
		// as the next attribute's name.
		if( next == at )
			return false;
	}
	myPlainSpan = nameEnd + 1;
	myPlainSpanEnd = at;
	myTagAttributeCount = count;

	if( names.Settled( count ) )
	{
		myGivenCount = count;
		myGivenFromTag = true;
		myAttributesInNameOrder = names.ascending;
		settled = true;
	}
	return true;
}

inline bool CXmlParser::TakeAttributes( const char*& name, const char*& nameEnd, bool& empty )
{
	const char* const tagEnd = nameEnd;
	myTagAttributeCount = 0;
	bool settled = false;
	if( !TakePlainAttributes( name, tagEnd, nameEnd, empty, settled ) )
	{
		myPlainSpan = nullptr;
		myTagAttributeCount = 0;
		TakeOffAttributes( name, tagEnd );
		name = myElementName.data();
		nameEnd = name + myElementName.size();
		if( name == nameEnd )
			return false;

		empty = nameEnd[ -1 ] == '/';
		if( empty )
		{
			--nameEnd;
			TrimRange( name, nameEnd );
		}
	}
	if( myTagAttributeCount > 0 && !settled )
		OrderAttributes();
	return true;
}

void CXmlParser::TakeOffAttributes( const char* tag, const char* tagEnd )
{
	// One attribute per round: the text before the first "=" ends with the
	// attribute's name (after its last blank or tab); the value runs from
	// after the "=" to the first blank, tab or "/" outside double quotes, and
	// whatever follows the value joins the text that is left.
	//
	// The text left is kept as myHead + tag[from...]: myHead holds no "=",
	// so the next "=" always lies in the tag itself, and myHead only grows
	// and shrinks at its end. That keeps a hostile tag of a million
	// attributes linear; taking the text apart anew in every round would not.
	myHead.clear();
	myHeadBlanks.clear();
	myAttributesToDropRepeated = SOME_ATTRIBUTES;
	const size_t size = tagEnd - tag;
	size_t from = 0;
	for( ;; )
	{
		const char* found = Find( tag + from, tagEnd, '=' );
		if( !found )
		{
			myElementName.assign( myHead );
			myElementName.append( tag + from, size - from );
			return;
		}
		const size_t equals = found - tag;

		// The text before the "=", trimmed, is myHead followed by this piece.
		size_t pieceBegin = from;
		if( myHead.empty() )
		{
			while( pieceBegin < equals && IsBlank( tag[ pieceBegin ] ) )
				++pieceBegin;
		}
		for( size_t i = pieceBegin; i < equals; ++i )
		{
			if( IsBlank( tag[ i ] ) )
				myHeadBlanks.push_back( myHead.size() + ( i - pieceBegin ) );
		}
		myHead.append( tag + pieceBegin, equals - pieceBegin );
		while( !myHead.empty() && IsTrailingBlank( myHead.back() ) )
		{
			if( IsBlank( myHead.back() ) )
				myHeadBlanks.pop_back();
			myHead.pop_back();
		}

		// Without a blank in front of the attribute name, as in "<a=1>" or a
		// name glued to the element by a line break, the text stays the
		// element's name and the attribute is dropped.
		if( myTagAttributeCount == myTagAttributes.size() )
			myTagAttributes.emplace_back();
		CTagAttribute& attribute = myTagAttributes[ myTagAttributeCount ];
		attribute.myNameInTag = nullptr;
		attribute.myValueInTag = nullptr;
		attribute.myName.clear();
		if( !myHeadBlanks.empty() )
		{
			const std::string::size_type blank = myHeadBlanks.back();
			myHeadBlanks.pop_back();
			attribute.myName.append( myHead, blank + 1, std::string::npos );
			myHead.resize( blank );
		}

		size_t valueBegin = equals + 1;
		while( valueBegin < size && IsBlank( tag[ valueBegin ] ) )
			++valueBegin;
		size_t valueEnd = valueBegin;
		bool quoted = false;
		for( ; valueEnd < size; ++valueEnd )
		{
			const char c = tag[ valueEnd ];
			if( c == '"' )
				quoted = !quoted;
			else if( !quoted && ( IsBlank( c ) || c == '/' ) )
				break;
		}

		if( !attribute.myName.empty() )
		{
			// Trimmed, then one quote taken off each end.
			const char* value = tag + valueBegin;
			const char* valueStop = tag + valueEnd;
			TrimRange( value, valueStop );
			if( value < valueStop && IsQuote( *value ) )
				++value;
			if( value < valueStop && IsQuote( valueStop[ -1 ] ) )
				--valueStop;
			attribute.myValue.clear();
			attribute.myValue.append( value, valueStop - value );
			DecodeXmlEntitiesInPlace( attribute.myValue );
			if( ++myTagAttributeCount >= myAttributesToDropRepeated )
				DropRepeatedAttributes();
		}
		from = valueEnd;
	}
}

void CXmlParser::DropRepeatedAttributes()
{
	// Stable, so that of several attributes of one name the first stays.
	const std::vector< CTagAttribute >::iterator begin = myTagAttributes.begin();
	const std::vector< CTagAttribute >::iterator end = begin + myTagAttributeCount;
	std::stable_sort( begin, end, []( const CTagAttribute& a, const CTagAttribute& b ) { return a.Name() < b.Name(); } );
	myTagAttributeCount = std::unique( begin, end, []( const CTagAttribute& a, const CTagAttribute& b ) { return a.Name() == b.Name(); } ) - begin;
	// Doubling the count that calls for the next round keeps the rounds to
	// a share of the work linear in the tag's length.
	myAttributesToDropRepeated = std::max( SOME_ATTRIBUTES, 2 * myTagAttributeCount );
}

void CXmlParser::OrderAttributes()
{
	// The first of each name stays, in the order read: a tag of a few
	// attributes is only looked through for repeated names, and the node
	// puts them in name order only when somebody asks for them by position.
	// As the writer writes them, in name order, or without a name twice,
	// they are given as they stand in myTagAttributes.
	const CTagAttribute* const tagAttributes = myTagAttributes.data();
	myGivenCount = myTagAttributeCount;
	myGivenFromTag = true;
	myAttributesInNameOrder = true;
	for( size_t i = 1; i < myTagAttributeCount; ++i )
	{
		if( !NameBefore( tagAttributes[ i - 1 ].Name(), tagAttributes[ i ].Name() ) )
		{
			myAttributesInNameOrder = false;
			break;
		}
	}
	if( myAttributesInNameOrder )
		return;

	// Names mostly differ in their length or first character, which settles
	// it without a call.
	const auto same = []( std::string_view a, std::string_view b ) { return a.size() == b.size() && ( a.empty() || ( a[ 0 ] == b[ 0 ] && a == b ) ); };
	if( myTagAttributeCount <= FEW_ATTRIBUTES )
	{
		// Names that differ in their first character, as a tag's mostly
		// do, are no name twice: one bit for each, where two characters
		// may share a bit and then are looked at closer.
		uint64_t firsts = 0;
		size_t distinct = 0;
		for( ; distinct < myTagAttributeCount; ++distinct )
		{
			const std::string_view name = tagAttributes[ distinct ].Name();
			const uint64_t bit = name.empty() ? 1 : uint64_t( 1 ) << ( static_cast< unsigned char >( name[ 0 ] ) & 63 );
			if( ( firsts & bit ) != 0 )
				break;
			firsts |= bit;
		}
		if( distinct == myTagAttributeCount )
			return;
		size_t repeated = 1;
		for( ; repeated < myTagAttributeCount; ++repeated )
		{
			const std::string_view name = tagAttributes[ repeated ].Name();
			size_t before = 0;
			while( before < repeated && !same( tagAttributes[ before ].Name(), name ) )
				++before;
			if( before < repeated )
				break;
		}
		if( repeated == myTagAttributeCount )
			return;
	}

	myGivenFromTag = false;
	myAttributeOrder.clear();
	for( size_t i = 0; i < myTagAttributeCount; ++i )
		myAttributeOrder.push_back( &tagAttributes[ i ] );
	const auto byName = []( const CTagAttribute* a, const CTagAttribute* b ) { return NameBefore( a->Name(), b->Name() ); };
	if( myAttributeOrder.size() <= FEW_ATTRIBUTES )
	{
		size_t kept = 1;
		for( size_t i = 1; i < myAttributeOrder.size(); ++i )
		{
			const std::string_view name = myAttributeOrder[ i ]->Name();
			size_t before = 0;
			while( before < kept && !same( myAttributeOrder[ before ]->Name(), name ) )
				++before;
			if( before == kept )
				myAttributeOrder[ kept++ ] = myAttributeOrder[ i ];
		}
		myAttributeOrder.resize( kept );
		myGivenCount = kept;
		return;
	}

	// Many are put in name order here, as a hostile tag of thousands would
	// otherwise be looked through in quadratic time.
	std::stable_sort( myAttributeOrder.begin(), myAttributeOrder.end(), byName );
	// In name order, a name that does not come after the one before it is
	// the same name again; the first of them stays.
	size_t kept = 1;
	for( size_t i = 1; i < myAttributeOrder.size(); ++i )
	{
		if( byName( myAttributeOrder[ kept - 1 ], myAttributeOrder[ i ] ) )
			myAttributeOrder[ kept++ ] = myAttributeOrder[ i ];
	}
	myAttributeOrder.resize( kept );
	myGivenCount = kept;
	myAttributesInNameOrder = true;
}

} // end of namespace vorn
