#ifndef QUILLO_UTILS_COLORELEMENT_H
#define QUILLO_UTILS_COLORELEMENT_H

#include <string>

#include "vorn/utils/color/color.h"
#include "vorn/utils/xml/xmlserializer.h"

// The colour element of drawings, colour schemes and sprite colours: the
// attributes "r", "g", "b", "a" as decimal integers and "_hex", the same
// colour as eight upper-case hexadecimal digits in the order blue, green,
// red, alpha (r 0x12, g 0x34, b 0x56, a 0xFF give "563412FF"). The hex form
// is only written; readers take the channels that are present, each limited
// to 0..255, and keep the others.

namespace quillo {

typedef vorn::CColor< unsigned char > Color;

// "563412FF" for r 0x12, g 0x34, b 0x56, a 0xFF.
std::string ColorToHexText( const Color& color );

// The channels of a colour element of a file the game writes itself, each
// read against 0..255: one outside, or one that does not read, is refused
// (vorn::CXmlSerializer::NoteBadValue) and keeps its value, instead of
// being limited without a word.
void ReadCheckedColor( vorn::CXmlSerializer& xml, const vorn::CXmlNode* node, Color& color );

} // end of namespace quillo

namespace vorn {

template<>
void XmlNodeToObject< CColor< unsigned char > >( CXmlNode* node, CColor< unsigned char >& color );

template<>
CXmlNode* ObjectToXmlNode< CColor< unsigned char > >( const CColor< unsigned char >& color, const std::string& name );

} // end of namespace vorn

#endif
