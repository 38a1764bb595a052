/*
 * Turns recorded actions and level names into single lines of text and back. FormatRawActionLine
 * joins the fields with bars and ParseRawActionLine splits them again, while the colour goes
 * through its own pair of hexadecimal functions. The bar is not escaped, so a path file name must
 * not contain one.
 */
#include "quillo_full/playbackaction.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vorn/utils/xml/xmlentities.h"

namespace quillo {

namespace {

// strtoll and strtoull accept leading blanks and a sign; what follows the
// number is ignored, as with the stream reads of the other readers.
long long ReadSigned(const std::string& text)
{
	return std::strtoll( text.c_str(), nullptr, 10 );
}

// Reads into a wider type first, so that a large value is clamped rather than wrapped: with a
// 32-bit int "3000000000" gives INT_MAX.
int ReadInt(const std::string& text)
{
	const long long value = ReadSigned( text );
	if( value < INT_MIN )
		return INT_MIN;
	if( value > INT_MAX )
		return INT_MAX;
	return static_cast< int >( value );
}

// Reads signed on purpose: strtoull would turn "-1" into a huge number, while here it becomes 0.
unsigned int ReadUnsigned(const std::string& text)
{
	const long long value = ReadSigned( text );
	if( value < 0 )
		return 0;
	if( value > static_cast< long long >( UINT_MAX ) )
		return UINT_MAX;
	return static_cast< unsigned int >( value );
}

// Gives one field more than there are bars and keeps empty ones: "a||b" gives "a", "" and "b", and
// an empty text gives one empty field.
std::vector< std::string > SplitFields(const std::string& text)
{
	std::vector< std::string > fields;
	std::string::size_type start = 0;
	for( ;; )
	{
		const std::string::size_type bar = text.find( '|', start );
		if( bar == std::string::npos )
		{
			fields.push_back( text.substr( start ) );
			return fields;
		}
		fields.push_back( text.substr( start, bar - start ) );
		start = bar + 1;
	}
}

} // end of anonymous namespace

std::string ColorToRawField(const Color& color)
{
	const uint32_t packed = static_cast< uint32_t >( color.r ) | ( static_cast< uint32_t >( color.g ) << 8 )
		| ( static_cast< uint32_t >( color.b ) << 16 ) | ( static_cast< uint32_t >( color.a ) << 24 );
	static const char digits[] = "0123456789abcdef";
	std::string field;
	uint32_t rest = packed;
	// The lowest digit comes out first, hence the insertion at the front; testing at the end lets
	// 0 give "0". Channels 16, 32, 0 and alpha 1 pack to 0x01002010 and give "1002010".
	do
	{
		field.insert( field.begin(), digits[ rest & 0xF ] );
		rest >>= 4;
	}
	while( rest != 0 );
	return field;
}

Color RawFieldToColor(const std::string& field)
{
	// Only the low 32 bits count; a longer number keeps its last eight digits.
	const unsigned long long value = std::strtoull( field.c_str(), nullptr, 16 );
	// Red is the lowest byte, so a short field has no alpha: "ff" is red 255 with alpha 0.
	return Color( static_cast< unsigned char >( value & 0xFF ), static_cast< unsigned char >( ( value >> 8 ) & 0xFF ),
		static_cast< unsigned char >( ( value >> 16 ) & 0xFF ), static_cast< unsigned char >( ( value >> 24 ) & 0xFF ) );
}

std::string FormatRawLevelLine(const std::string& levelFile)
{
	return vorn::EscapeXmlContent( levelFile );
}

std::string ParseRawLevelLine(const std::string& line)
{
	return vorn::DecodeXmlEntities( line );
}

std::string FormatRawActionLine(const CRawActionLine& line)
{
	std::string text = std::to_string( line.action );
	text += '|';
	text += std::to_string( line.time );
	text += '|';
	text += std::to_string( line.position.x );
	text += '|';
	text += std::to_string( line.position.y );
	text += '|';
	text += line.pathFile;
	// Alpha 0 counts as no colour whatever the other channels hold; reading such a line leaves all
	// four at 0.
	if( line.color.a != 0 )
	{
		text += '|';
		text += ColorToRawField( line.color );
	}
	return text;
}

bool ParseRawActionLine(const std::string& text, CRawActionLine& line)
{
	// A file written on another system may end its lines in "\r".
	std::string trimmed = text;
	if( !trimmed.empty() && trimmed.back() == '\r' )
		trimmed.pop_back();
	const std::vector< std::string > fields = SplitFields( trimmed );
	if( fields.size() < 4 )
		return false;

	// Reset only once the line is accepted: a refused line leaves the caller's object untouched,
	// and an accepted one keeps nothing from an earlier line.
	line = CRawActionLine();
	line.action = ReadInt( fields[ 0 ] );
	line.time = ReadUnsigned( fields[ 1 ] );
	line.position = CIntPoint( ReadInt( fields[ 2 ] ), ReadInt( fields[ 3 ] ) );
	if( fields.size() > 4 )
		line.pathFile = fields[ 4 ];
	if( fields.size() > 5 && !fields[ 5 ].empty() )
		line.color = RawFieldToColor( fields[ 5 ] );
	return true;
}

} // end of namespace quillo
