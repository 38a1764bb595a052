#include "quillo_full/utils/vertexserializer.h"

#include <charconv>
#include <cmath>

#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

using vorn::math::CVector2;

namespace {

bool IsBlank( char c )
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads the number at the start of [first, last) after blanks and a plus
// sign, as a stream would; anything after the number is ignored.
float ReadNumber( const char* first, const char* last )
{
	while( first != last && IsBlank( *first ) )
		++first;
	if( first != last && *first == '+' )
		++first;
	float value = 0;
	const std::from_chars_result result = std::from_chars( first, last, value, std::chars_format::general );
	if( result.ec != std::errc() || !std::isfinite( value ) )
		return 0;
	return value;
}

} // end of anonymous namespace

void AppendFloatText( std::string& text, float value )
{
	// The shortest of fixed and exponent form with six significant digits is
	// what a default stream writes, without depending on a locale.
	char buffer[ 32 ];
	const std::to_chars_result result = std::to_chars( buffer, buffer + sizeof( buffer ), static_cast< double >( value ), std::chars_format::general, 6 );
	text.append( buffer, result.ptr );
}

void AppendPointText( std::string& text, const CVector2< float >& point )
{
	AppendFloatText( text, point.x );
	text += ',';
	AppendFloatText( text, point.y );
	text += ';';
}

float ReadFloatText( const std::string& text )
{
	return ReadNumber( text.data(), text.data() + text.size() );
}

void ReadPointText( const std::string& text, PointList& points, const CVector2< float >& offset )
{
	const char* const data = text.data();
	const std::size_t size = text.size();
	std::size_t piece = 0;
	while( piece < size )
	{
		std::size_t pieceEnd = text.find( ';', piece );
		if( pieceEnd == std::string::npos )
			pieceEnd = size;

		// The parts between commas, empty ones dropped; the first two count.
		std::size_t parts[ 2 ][ 2 ] = {};
		int found = 0;
		std::size_t part = piece;
		while( part < pieceEnd && found < 2 )
		{
			std::size_t partEnd = part;
			while( partEnd < pieceEnd && data[ partEnd ] != ',' )
				++partEnd;
			if( partEnd != part )
			{
				parts[ found ][ 0 ] = part;
				parts[ found ][ 1 ] = partEnd;
				++found;
			}
			part = partEnd + 1;
		}
		if( found == 2 )
		{
			const float x = ReadNumber( data + parts[ 0 ][ 0 ], data + parts[ 0 ][ 1 ] );
			const float y = ReadNumber( data + parts[ 1 ][ 0 ], data + parts[ 1 ][ 1 ] );
			points.push_back( CVector2< float >( x + offset.x, y + offset.y ) );
		}
		piece = pieceEnd + 1;
	}
}

void CVertexSerializer::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.IsReading() )
	{
		myPoints.clear();
		if( const vorn::CXmlNode* vertices = xml.GetChild( "Vertices" ) )
			ReadPointText( vertices->GetContent(), myPoints );
		return;
	}

	std::string text;
	std::string last;
	std::string current;
	for( const CVector2< float >& point : myPoints )
	{
		current.clear();
		AppendPointText( current, point );
		if( current == last )
			continue;
		text += current;
		last.swap( current );
	}
	xml.WriteChildValue( text, "Vertices" );
}

} // end of namespace quillo
