#include "quillo_full/texthelpers.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "vorn/utils/random/random.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/string/utf8.h"

namespace quillo {

char RandomAlnumChar()
{
	const int value = vorn::RandomInt( 0, 61 );
	if( value < 10 )
		return static_cast< char >( '0' + value );
	if( value < 36 )
		return static_cast< char >( 'A' + value - 10 );
	return static_cast< char >( 'a' + value - 36 );
}

std::string RandomString(int n)
{
	std::string text;
	for( int i = 0; i < n; ++i )
		text += RandomAlnumChar();
	return text;
}

std::string ReplaceUidText(const std::string& text, const std::string& id)
{
	static const std::string open = "[UID]";
	static const std::string close = "[/UID]";

	std::string result = text;
	std::string::size_type start = 0;
	while( true )
	{
		const std::string::size_type begin = result.find( open, start );
		if( begin == std::string::npos )
			break;
		const std::string::size_type content = begin + open.size();
		const std::string::size_type end = result.find( close, content );
		if( end == std::string::npos )
			break;
		result.replace( content, end - content, id );
		start = content + id.size() + close.size();
	}
	return result;
}

std::string FormatPlayTime(unsigned int ms)
{
	char text[ 32 ];
	std::snprintf( text, sizeof( text ), "%02u:%02u:%02u", ms / 60000, ( ms % 60000 ) / 1000, ( ms % 1000 ) / 10 );
	return text;
}

std::string FormatSliderValue(float value)
{
	std::ostringstream text;
	text << value;
	return text.str();
}

namespace {

// Around a path in a box's text, and between its wordings; no path keeps
// any of them.
const char PATH_START = '\x02';
const char PATH_END = '\x03';
const char OR_SHORTER = '\x1f';
const char* const PATH_GAP = "...";
const std::size_t PATH_GAP_LENGTH = 3;
// What is left of a path at most, in characters: its first and its last.
const std::size_t PATH_HEAD = 6;
const std::size_t PATH_TAIL = 12;
const std::size_t SHORTEST_PATH = PATH_HEAD + PATH_GAP_LENGTH + PATH_TAIL;

// Words of the text as they are, or a path.
struct CTextPiece
{
	bool isPath;
	std::string text;
	// Where each character of a path begins.
	std::vector< std::size_t > characters;
};

// The characters are those the fonts draw (vorn/utils/string/utf8.h): a
// byte that begins no character of UTF-8 is one of its own, so a path is
// never cut inside a letter, and each character it keeps shows.
std::vector< CTextPiece > PiecesOf( const std::string& text )
{
	std::vector< CTextPiece > pieces( 1, CTextPiece{ false, std::string(), {} } );
	for( std::size_t pos = 0; pos < text.size(); )
	{
		const std::size_t start = pos;
		const int code = vorn::utf8::Next( text, pos );
		if( code == PATH_START || code == PATH_END )
		{
			// A mark that opens or closes nothing is left out.
			const bool opens = code == PATH_START;
			if( opens != pieces.back().isPath )
				pieces.push_back( CTextPiece{ opens, std::string(), {} } );
			continue;
		}
		CTextPiece& piece = pieces.back();
		if( piece.isPath )
			piece.characters.push_back( piece.text.size() );
		piece.text.append( text, start, pos - start );
	}
	return pieces;
}

// The text with each path that has more characters than most shortened to
// most: a third of what stays at its start, the rest at its end, which
// names the file or the folder.
std::string ShownText( const std::vector< CTextPiece >& pieces, std::size_t most )
{
	std::string shown;
	for( const CTextPiece& piece : pieces )
	{
		const std::size_t count = piece.characters.size();
		if( !piece.isPath || count <= most )
		{
			shown += piece.text;
			continue;
		}
		const std::size_t kept = most - PATH_GAP_LENGTH;
		const std::size_t head = std::max( PATH_HEAD, kept / 3 );
		shown.append( piece.text, 0, piece.characters[ head ] );
		shown += PATH_GAP;
		shown.append( piece.text, piece.characters[ count - ( kept - head ) ], std::string::npos );
	}
	return shown;
}

// Whether the text fits with its paths shortened as far as needed; shown is
// the text so, or with its paths as short as they get.
bool ShortenPathsToFit( const std::string& text, const std::function< bool( const std::string& ) >& fits, std::string& shown )
{
	const std::vector< CTextPiece > pieces = PiecesOf( text );
	std::size_t longest = 0;
	for( const CTextPiece& piece : pieces )
		longest = std::max( longest, piece.characters.size() );
	shown = ShownText( pieces, longest );
	if( fits( shown ) )
		return true;
	if( longest <= SHORTEST_PATH )
		return false;
	// The most characters a path may keep: the text fits with fitting of
	// them and not with tooMany. A shorter path makes the text no longer as
	// a rule, so the cut is found by halving; what it finds was seen to fit.
	std::size_t fitting = SHORTEST_PATH;
	std::size_t tooMany = longest;
	shown = ShownText( pieces, fitting );
	if( !fits( shown ) )
		return false;
	while( tooMany - fitting > 1 )
	{
		const std::size_t most = fitting + ( tooMany - fitting ) / 2;
		( fits( ShownText( pieces, most ) ) ? fitting : tooMany ) = most;
	}
	shown = ShownText( pieces, fitting );
	return true;
}

} // end of anonymous namespace

std::string MarkedPath(const std::string& path)
{
	return PATH_START + vorn::ReplaceControlCharacters( path, '?' ) + PATH_END;
}

std::string OrShorter(const std::string& text, const std::string& shorter)
{
	return text + OR_SHORTER + shorter;
}

std::string FitText(const std::string& text, const std::function< bool( const std::string& ) >& fits)
{
	std::string shown;
	std::size_t start = 0;
	for( std::size_t end; ( end = text.find( OR_SHORTER, start ) ) != std::string::npos; start = end + 1 )
	{
		if( ShortenPathsToFit( text.substr( start, end - start ), fits, shown ) )
			return shown;
	}
	ShortenPathsToFit( text.substr( start ), fits, shown );
	return shown;
}

} // end of namespace quillo
