/*
 * Converts colours between memory and XML nodes with "r", "g", "b" and "a" attributes. Reading has
 * two paths: the XmlNodeToObject specialization clamps each channel into 0..255, while
 * ReadCheckedColor passes each through the serializer's range check and stores only accepted
 * values. Writing goes through ObjectToXmlNode, which adds a hex text built from the same
 * channels.
 */
#include "quillo_full/utils/colorelement.h"

#include <algorithm>

#include "vorn/utils/xml/xmlvaluerange.h"

namespace quillo {

namespace {

void AppendHexByte( std::string& text, unsigned char value )
{
	static const char digits[] = "0123456789ABCDEF";
	// High digit first and always two digits: 10 gives "0A".
	text += digits[ value >> 4 ];
	text += digits[ value & 0x0F ];
}

void ReadChannel( const vorn::CXmlNode* node, const char* name, unsigned char& channel )
{
	// A missing attribute keeps the caller's value, so the colour must be initialised beforehand.
	if( !node->HasAttribute( name ) )
		return;
	const int value = vorn::CAnyContainerToInt( node->GetAttribute( name ) );
	// Clamped before narrowing: 300 becomes 255, where a bare cast would wrap it to 44.
	channel = static_cast< unsigned char >( std::min( 255, std::max( 0, value ) ) );
}

const vorn::CValueRange< int > CHANNEL_RANGE{ 0, 255 };

void ReadCheckedChannel( vorn::CXmlSerializer& xml, const vorn::CXmlNode* node, const char* name, unsigned char& channel )
{
	// An int, so that 256 reaches the range check instead of wrapping to 0.
	int value = channel;
	if( vorn::ReadRangedAttribute( xml, node, name, value, CHANNEL_RANGE ) )
		channel = static_cast< unsigned char >( value );
}

} // end of anonymous namespace

void ReadCheckedColor( vorn::CXmlSerializer& xml, const vorn::CXmlNode* node, Color& color )
{
	if( node == nullptr )
		return;
	ReadCheckedChannel( xml, node, "r", color.r );
	ReadCheckedChannel( xml, node, "g", color.g );
	ReadCheckedChannel( xml, node, "b", color.b );
	ReadCheckedChannel( xml, node, "a", color.a );
}

std::string ColorToHexText( const Color& color )
{
	std::string text;
	text.reserve( 8 );
	// Blue goes first: r 255, g 128, b 0, a 255 gives "0080FFFF".
	AppendHexByte( text, color.b );
	AppendHexByte( text, color.g );
	AppendHexByte( text, color.r );
	AppendHexByte( text, color.a );
	return text;
}

} // end of namespace quillo

namespace vorn {

template<>
void XmlNodeToObject< CColor< unsigned char > >( CXmlNode* node, CColor< unsigned char >& color )
{
	if( node == nullptr )
		return;
	quillo::ReadChannel( node, "r", color.r );
	quillo::ReadChannel( node, "g", color.g );
	quillo::ReadChannel( node, "b", color.b );
	quillo::ReadChannel( node, "a", color.a );
}

template<>
CXmlNode* ObjectToXmlNode< CColor< unsigned char > >( const CColor< unsigned char >& color, const std::string& name )
{
	CXmlNode* node = CXmlNode::Create();
	if( node == nullptr )
		return nullptr;
	node->SetName( name );
	node->AddAttribute( "r", CAnyContainer( static_cast< int >( color.r ) ) );
	node->AddAttribute( "g", CAnyContainer( static_cast< int >( color.g ) ) );
	node->AddAttribute( "b", CAnyContainer( static_cast< int >( color.b ) ) );
	node->AddAttribute( "a", CAnyContainer( static_cast< int >( color.a ) ) );
	// Neither reader here looks at this attribute; changing it alone leaves the colour read
	// unchanged.
	node->AddAttribute( "_hex", CAnyContainer( quillo::ColorToHexText( color ) ) );
	return node;
}

} // end of namespace vorn
