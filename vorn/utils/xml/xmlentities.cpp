#include "vorn/utils/xml/xmlentities.h"

#include <cstring>

#include "vorn/utils/string/utf8.h"

#if defined( __SSE2__ )
#include <emmintrin.h>
#endif

namespace vorn {

namespace {

// The entity that stands at text (which starts with "&"), as its length and
// character; 0 when there is none.
size_t MatchEntity( const char* text, size_t length, char& character )
{
	if( length < 4 )
		return 0;
	switch( text[ 1 ] )
	{
	case 'l':
		if( std::memcmp( text, "&lt;", 4 ) != 0 )
			return 0;
		character = '<';
		return 4;
	case 'g':
		if( std::memcmp( text, "&gt;", 4 ) != 0 )
			return 0;
		character = '>';
		return 4;
	case 'a':
		if( length >= 5 && std::memcmp( text, "&amp;", 5 ) == 0 )
		{
			character = '&';
			return 5;
		}
		if( length >= 6 && std::memcmp( text, "&apos;", 6 ) == 0 )
		{
			character = '\'';
			return 6;
		}
		return 0;
	case 'q':
		if( length < 6 || std::memcmp( text, "&quot;", 6 ) != 0 )
			return 0;
		character = '"';
		return 6;
	default:
		return 0;
	}
}

// The character reference at text, which starts with "&#" and holds length
// characters: decimal digits, or "x" and hexadecimal digits, then ";". Its
// character is written at out in UTF-8 and the reference's length returned,
// out's length added to written; 0, with nothing written, for a reference of
// no character (0, a surrogate, past 0x10FFFF) or one that is not ended. The
// reference is read whole before out is written, so out may lie at text or
// before it: the UTF-8 form is never longer than the reference. Apart, as
// such references are rare.
__attribute__(( noinline )) size_t DecodeCharacterReference( const char* text, size_t length, char* out, size_t& written )
{
	size_t at = 2;
	const bool hex = at < length && text[ at ] == 'x';
	if( hex )
		++at;
	const size_t digits = at;
	uint32_t code = 0;
	for( ; at < length; ++at )
	{
		const unsigned char c = static_cast< unsigned char >( text[ at ] );
		uint32_t digit = 0;
		if( c >= '0' && c <= '9' )
			digit = c - '0';
		else if( hex && ( c | 0x20 ) >= 'a' && ( c | 0x20 ) <= 'f' )
			digit = ( c | 0x20 ) - 'a' + 10;
		else
			break;
		code = code * ( hex ? 16 : 10 ) + digit;
		// Leading zeros may run on; a number past the last character ends
		// the look at once, so no digit string is read twice.
		if( code > 0x10FFFF )
			return 0;
	}
	if( at == digits || at >= length || text[ at ] != ';' )
		return 0;
	if( code == 0 || ( code >= 0xD800 && code <= 0xDFFF ) )
		return 0;

	char bytes[ 4 ];
	const size_t count = utf8::Encode( static_cast< int >( code ), bytes );
	std::memcpy( out, bytes, count );
	written += count;
	return at + 1;
}

// The entity or reference at text (which starts with "&" and holds length
// characters), matched already as a named one of matched characters (0 for
// none) giving character: its decoding goes to out at write, which moves
// on; returns how many characters of text it took, the "&" alone when it is
// none.
inline size_t PutEntity( const char* text, size_t length, size_t matched, char character, char* out, size_t& write )
{
	if( matched == 0 && length > 3 && text[ 1 ] == '#' )
	{
		const size_t reference = DecodeCharacterReference( text, length, out + write, write );
		if( reference != 0 )
			return reference;
	}
	out[ write++ ] = character;
	return matched ? matched : 1;
}

// The decoding of the text from its first "&" on, into out, which holds the
// characters before it already; returns the length decoded. out may be the
// text itself: it is written behind where it is read, never ahead, as each
// entity is at least as long as its character.
size_t DecodeFrom( const char* data, size_t size, char* out, size_t first )
{
	size_t read = first;
	size_t write = read;
	while( read < size )
	{
		// Here data[ read ] is an "&".
		char character = '&';
		const size_t matched = MatchEntity( data + read, size - read, character );
		read += PutEntity( data + read, size - read, matched, character, out, write );

#if defined( __GNUC__ ) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
		// Runs between entities are mostly short: up to 32 characters in
		// words of eight before a call for what lies further. A word without
		// an "&" is stored whole, which overwrites only what has been read;
		// of the word with the next "&" only the characters before it go.
		const uint64_t ampersands = impl::SpreadByte< uint64_t >( '&' );
		bool ended = false;
		for( int words = 0; words < 4 && size - read >= 8; ++words )
		{
			const uint64_t word = impl::LoadWord< uint64_t >( data + read );
			const uint64_t marks = impl::ZeroByteMarks( word ^ ampersands );
			if( marks == 0 )
			{
				std::memcpy( out + write, &word, sizeof( word ) );
				read += 8;
				write += 8;
				continue;
			}
			const int taken = __builtin_ctzll( marks ) / 8;
			for( int i = 0; i < taken; ++i )
				out[ write + i ] = static_cast< char >( word >> ( 8 * i ) );
			read += taken;
			write += taken;
			ended = true;
			break;
		}
		if( ended )
			continue;
#endif
		const char* next = read < size ? static_cast< const char* >( std::memchr( data + read, '&', size - read ) ) : nullptr;
		const size_t runEnd = next ? static_cast< size_t >( next - data ) : size;
		std::memmove( out + write, data + read, runEnd - read );
		write += runEnd - read;
		read = runEnd;
	}
	return write;
}

#if defined( __SSE2__ ) && defined( __GNUC__ ) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// The first characters of an entity as the low bytes of a word.
constexpr uint64_t EntityWord( const char* entity, size_t length )
{
	uint64_t word = 0;
	for( size_t i = 0; i < length; ++i )
		word |= static_cast< uint64_t >( static_cast< unsigned char >( entity[ i ] ) ) << ( 8 * i );
	return word;
}

// MatchEntity of a text with eight characters at least from its "&": they
// are compared as one word.
inline size_t MatchEntityInWord( const char* text, char& character )
{
	const uint64_t word = impl::LoadWord< uint64_t >( text );
	const uint64_t four = word & 0xffffffffull;
	if( four == EntityWord( "&lt;", 4 ) )
	{
		character = '<';
		return 4;
	}
	if( four == EntityWord( "&gt;", 4 ) )
	{
		character = '>';
		return 4;
	}
	if( ( word & 0xffffffffffull ) == EntityWord( "&amp;", 5 ) )
	{
		character = '&';
		return 5;
	}
	const uint64_t six = word & 0xffffffffffffull;
	if( six == EntityWord( "&quot;", 6 ) )
	{
		character = '"';
		return 6;
	}
	if( six == EntityWord( "&apos;", 6 ) )
	{
		character = '\'';
		return 6;
	}
	return 0;
}

// The decoding of the whole text into out apart from it; returns the length
// decoded. The runs between entities go sixteen characters at a time, the
// run before the first one too, each chunk stored whole while the "&" in it
// is looked for; the last few characters go in a word of eight and one by
// one. A chunk is stored only where the decoded text has room up to its
// end, as it never runs ahead of the text read; the stores past the run
// are overwritten by what follows, or lie past the decoded length.
size_t DecodeApart( const char* data, size_t size, char* out )
{
	const __m128i ampersands = _mm_set1_epi8( '&' );
	size_t read = 0;
	size_t write = 0;
	// The last places from which a chunk and a word can be read, below 0
	// for a text shorter than them.
	const ptrdiff_t lastChunk = static_cast< ptrdiff_t >( size ) - 16;
	const ptrdiff_t lastWord = static_cast< ptrdiff_t >( size ) - 8;
	for( ;; )
	{
		// The run up to the next "&", or to the end.
		for( ;; )
		{
			if( static_cast< ptrdiff_t >( read ) > lastChunk )
			{
				if( size - read >= 8 )
				{
					const uint64_t word = impl::LoadWord< uint64_t >( data + read );
					std::memcpy( out + write, &word, sizeof( word ) );
					const uint64_t marks = impl::ZeroByteMarks( word ^ impl::SpreadByte< uint64_t >( '&' ) );
					if( marks != 0 )
					{
						const size_t taken = static_cast< size_t >( __builtin_ctzll( marks ) / 8 );
						read += taken;
						write += taken;
						break;
					}
					read += 8;
					write += 8;
				}
				while( read < size && data[ read ] != '&' )
					out[ write++ ] = data[ read++ ];
				if( read == size )
					return write;
				break;
			}
			const __m128i chunk = _mm_loadu_si128( reinterpret_cast< const __m128i* >( data + read ) );
			_mm_storeu_si128( reinterpret_cast< __m128i* >( out + write ), chunk );
			const unsigned marks = static_cast< unsigned >( _mm_movemask_epi8( _mm_cmpeq_epi8( chunk, ampersands ) ) );
			if( marks != 0 )
			{
				const unsigned taken = static_cast< unsigned >( __builtin_ctz( marks ) );
				read += taken;
				write += taken;
				break;
			}
			read += 16;
			write += 16;
		}

		// Here data[ read ] is an "&".
		char character = '&';
		const size_t matched = static_cast< ptrdiff_t >( read ) <= lastWord ? MatchEntityInWord( data + read, character ) : MatchEntity( data + read, size - read, character );
		read += PutEntity( data + read, size - read, matched, character, out, write );
	}
}
#else
size_t DecodeApart( const char* data, size_t size, char* out )
{
	const void* const ampersand = size > 0 ? std::memchr( data, '&', size ) : nullptr;
	const size_t first = ampersand ? static_cast< size_t >( static_cast< const char* >( ampersand ) - data ) : size;
	if( first > 0 )
		std::memcpy( out, data, first );
	return first < size ? DecodeFrom( data, size, out, first ) : size;
}
#endif

std::string Escape( const std::string& text, bool quotes )
{
	std::string result;
	result.reserve( text.size() );
	AppendEscapedXml( result, text.data(), text.size(), quotes );
	return result;
}

} // end of anonymous namespace

namespace impl {

size_t ControlReference( unsigned char c, char* room )
{
	size_t length = 0;
	room[ length++ ] = '&';
	room[ length++ ] = '#';
	if( c >= 10 )
		room[ length++ ] = static_cast< char >( '0' + c / 10 );
	room[ length++ ] = static_cast< char >( '0' + c % 10 );
	room[ length++ ] = ';';
	return length;
}

} // end of namespace impl

std::string EscapeXmlContent( const std::string& text )
{
	return Escape( text, false );
}

std::string EscapeXmlAttribute( const std::string& text )
{
	return Escape( text, true );
}

void AppendEscapedXml( std::string& out, const char* text, size_t length, bool quotes )
{
	EscapeXml( text, length, quotes, [ &out ]( const char* piece, size_t pieceLength ) { out.append( piece, pieceLength ); } );
}

std::string DecodeXmlEntities( const std::string& text )
{
	std::string result = text;
	DecodeXmlEntitiesInPlace( result );
	return result;
}

void DecodeXmlEntitiesInPlace( std::string& text )
{
	if( !MayHoldXmlEntities( text.data(), text.size() ) )
		return;
	const size_t first = static_cast< const char* >( std::memchr( text.data(), '&', text.size() ) ) - text.data();
	text.resize( DecodeFrom( text.data(), text.size(), &text[ 0 ], first ) );
}

size_t DecodeXmlEntities( const char* text, size_t length, char* out )
{
	if( out != text )
		return DecodeApart( text, length, out );
	const void* const ampersand = length > 0 ? std::memchr( text, '&', length ) : nullptr;
	return ampersand ? DecodeFrom( text, length, out, static_cast< size_t >( static_cast< const char* >( ampersand ) - text ) ) : length;
}

} // end of namespace vorn
