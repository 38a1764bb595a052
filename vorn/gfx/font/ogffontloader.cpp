#include "vorn/gfx/font/ogffontloader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <vector>

#include "vorn/gfx/font/font.h"
#include "vorn/gfx/gfx.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/string/utf8.h"

namespace vorn {

namespace {

// Decimal numbers of the description; anything else is a broken file.
bool ReadDecimal(const std::string& text, int maxValue, int& value)
{
	if( text.empty() || text.size() > 9 )
		return false;
	for( char c : text )
		if( !std::isdigit( static_cast< unsigned char >( c ) ) )
			return false;
	value = std::stoi( text );
	return value <= maxValue;
}

struct STint
{
	float red = 0;
	float green = 0;
	float blue = 0;
	CColor< unsigned char > compare;
};

unsigned char FactorToByte(float factor)
{
	const float value = 255.0f * factor;
	if( !( value > 0 ) )
		return 0;
	return value >= 255.0f ? 255 : static_cast< unsigned char >( static_cast< int >( value ) );
}

int DecimalOrZero(const std::string& text)
{
	std::string digits = Trim( text );
	if( digits.empty() || digits.size() > 9 || !std::all_of( digits.begin(), digits.end(), []( char c ) { return std::isdigit( static_cast< unsigned char >( c ) ) != 0; } ) )
		return 0;
	return std::stoi( digits );
}

STint ReadTint(const std::string& field)
{
	STint tint;
	if( field.find( "0x" ) != std::string::npos )
	{
		unsigned long value = 0;
		const std::string digits = field.size() > 2 ? field.substr( 2 ) : "";
		for( char c : digits )
		{
			if( !std::isxdigit( static_cast< unsigned char >( c ) ) )
				break;
			value = ( ( value << 4 ) | static_cast< unsigned long >( std::stoi( std::string( 1, c ), nullptr, 16 ) ) ) & 0xFFFFFFFFul;
		}
		tint.compare = CColor< unsigned char >( static_cast< uint32_t >( value ) );
		tint.red = tint.compare.r / 255.0f;
		tint.green = tint.compare.g / 255.0f;
		tint.blue = tint.compare.b / 255.0f;
		return tint;
	}

	if( field.find( ',' ) != std::string::npos )
	{
		const std::vector< std::string > parts = Split( ",", field );
		if( parts.size() > 2 )
		{
			tint.red = DecimalOrZero( parts[ 0 ] ) / 255.0f;
			tint.green = DecimalOrZero( parts[ 1 ] ) / 255.0f;
			tint.blue = DecimalOrZero( parts[ 2 ] ) / 255.0f;
		}
	}
	else
	{
		// Three digits in eighths: 8 is full strength.
		float* factors[ 3 ] = { &tint.red, &tint.green, &tint.blue };
		for( std::size_t i = 0; i < 3; ++i )
		{
			if( i < field.size() && std::isdigit( static_cast< unsigned char >( field[ i ] ) ) )
				*factors[ i ] = ( field[ i ] - '0' ) * 0.125f;
		}
	}
	tint.compare = CColor< unsigned char >( FactorToByte( tint.red ), FactorToByte( tint.green ), FactorToByte( tint.blue ), 255 );
	return tint;
}

void TintPixels(IPixel* image, const STint& tint)
{
	if( image->GetType() == PIXEL_TYPE_D3D || image->GetType() == PIXEL_TYPE_OPENGL )
	{
		const CColor< unsigned char > multipliers( tint.compare.r, tint.compare.g, tint.compare.b, 255 );
		image->SetProperty( PIXEL_PROPERTY_COLOR, CAnyContainer( multipliers ) );
		return;
	}
	for( int y = 0; y < image->GetHeight(); ++y )
	{
		for( int x = 0; x < image->GetWidth(); ++x )
		{
			const CColor< unsigned char > pixel = image->GetPixel( x, y );
			image->PutPixel( x, y, CColor< unsigned char >(
				FactorToByte( pixel.r / 255.0f * tint.red ),
				FactorToByte( pixel.g / 255.0f * tint.green ),
				FactorToByte( pixel.b / 255.0f * tint.blue ),
				pixel.a ) );
		}
	}
}

// The code points of a piece of the character list, after those before it:
// UTF-8, where a byte that begins no character of UTF-8 is read as the
// Latin-1 letter of that byte, as lists written byte by byte were meant.
void AddCodePoints(const std::string& characters, std::vector< int >& codes)
{
	for( std::size_t pos = 0; pos < characters.size(); )
	{
		const std::size_t start = pos;
		const int code = utf8::Next( characters, pos );
		codes.push_back( code != utf8::NO_CODE_POINT ? code : static_cast< unsigned char >( characters[ start ] ) );
	}
}

} // end of anonymous namespace

void COgfFontLoader::Load(CFont* font, const std::string& file)
{
	if( font == nullptr )
		return;
	font->SetName( file );
	CLog* log = CLog::GetSingleton();

	// The description is one short line; a file without a line break is
	// not read past this.
	const std::size_t MAX_LINE = 1 << 16;
	std::string line;
	{
		readablefile::CInputFile in( file );
		char c = 0;
		while( line.size() < MAX_LINE && in.get( c ) && c != '\n' )
			line += c;
	}
	// Files saved on Windows end the line with "\r\n".
	if( !line.empty() && line.back() == '\r' )
		line.pop_back();
	if( line.empty() )
	{
		log->Error() << "Could not open ogf file: " << file << " for loading" << std::endl;
		return;
	}

	const std::vector< std::string > fields = Split( ";", line );
	int columns = 0;
	int rows = 0;
	int cellWidth = 0;
	int cellHeight = 0;
	int count = 0;
	// The glyph sheet is drawn at cell size times cell count; a sheet larger
	// than this either way is a broken file, and the scales and line heights
	// derived from it would no longer fit an int.
	const int MAX_SIZE = 1 << 15;
	// Far more than a sheet of the Latin letters needs; the widths of more
	// would not fit the line.
	const int MAX_GLYPHS = 4096;
	if( fields.size() < 8 || fields[ 0 ] != "OGF" ||
		!ReadDecimal( fields[ 1 ], MAX_SIZE, columns ) || !ReadDecimal( fields[ 2 ], MAX_SIZE, rows ) ||
		!ReadDecimal( fields[ 3 ], MAX_SIZE, cellWidth ) || !ReadDecimal( fields[ 4 ], MAX_SIZE, cellHeight ) ||
		!ReadDecimal( fields[ 5 ], MAX_GLYPHS, count ) || columns < 1 || rows < 1 ||
		cellWidth * columns > MAX_SIZE || cellHeight * rows > MAX_SIZE )
	{
		log->Error() << file << " is probably not a ogf file" << std::endl;
		return;
	}
	const STint tint = ReadTint( fields[ 6 ] );

	// The character list may hold ";" itself, which the split took out. It
	// is counted in characters, not bytes; no character of UTF-8 holds the
	// byte of ";", so its pieces read alone as they read joined.
	std::vector< int > codes;
	AddCodePoints( fields[ 7 ], codes );
	std::size_t next = 8;
	while( static_cast< int >( codes.size() ) < count && next < fields.size() )
	{
		codes.push_back( ';' );
		AddCodePoints( fields[ next++ ], codes );
	}
	if( static_cast< int >( codes.size() ) != count )
	{
		log->Error() << file << "Error, the char count (" << count << ") and numbers of charachters (" << codes.size() << ") don't match" << std::endl;
		return;
	}

	const std::string widths = next < fields.size() ? fields[ next++ ] : "";
	const bool decimalWidths = std::all_of( widths.begin(), widths.end(), []( char c ) { return std::isdigit( static_cast< unsigned char >( c ) ) != 0; } );
	if( static_cast< int >( widths.size() ) != 2 * count || !decimalWidths )
	{
		log->Error() << file << " Error, the number of character width's ( " << widths.size() << ") doesn't match the number of characters (" << count << ") times two" << std::endl;
		return;
	}

	const std::string imageFile = next < fields.size() ? fields[ next ] : "";
	IPixel* image = Gfx::LoadImage( imageFile, Gfx::ColorKey() );
	if( image == nullptr || image->IsNull() || image->IsEmpty() )
	{
		log->Warning() << "Could not load image " << imageFile << std::endl;
		if( image )
			Gfx::FreeImage( image );
		return;
	}

	const int cw = image->GetWidth() / columns;
	const int ch = image->GetHeight() / rows;
	for( int j = 0; j < count; ++j )
	{
		const int v = ( widths[ 2 * j ] - '0' ) * 10 + ( widths[ 2 * j + 1 ] - '0' );
		const CRect< int > rect( ( j % columns ) * cw, ( j / columns ) * ch, static_cast< int >( v / 64.0f * cw + 0.5f ), ch );
		font->SetGlyphRect( codes[ static_cast< std::size_t >( j ) ], rect );
	}

	if( tint.compare != CColor< unsigned char >( 255, 255, 255, 255 ) )
		TintPixels( image, tint );

	// The cells appear at the declared size; the rectangles stay in image
	// pixels.
	if( image->GetWidth() != cellWidth * columns || image->GetHeight() != cellHeight * rows )
	{
		IPixel* resized = image->Resize( cellWidth * columns, cellHeight * rows );
		if( resized && resized != image )
		{
			Gfx::FreeImage( image );
			image = resized;
		}
	}

	font->SetImage( image );
	font->SetLetterSpacing( 0 );
	font->SetLineHeight( cellHeight );
	font->SetSpaceWidth( font->GetGlyphRect( ' ' ).w );
}

} // end of namespace vorn
