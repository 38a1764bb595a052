#ifndef VORN_UTILS_XML_XMLVECTOR2_H
#define VORN_UTILS_XML_XMLVECTOR2_H

#include "vorn/utils/math/vector2.h"

namespace vorn {

class CXmlNode;

// A 2-D vector as the attributes "x" and "y" of its element. Reading keeps a
// coordinate whose attribute is missing or holds no number; a null node
// reads nothing.
void XmlToValue( const CXmlNode* node, math::CVector2< float >& value );
// Adds the two attributes to the element, in the stream's default format.
void ValueToXml( CXmlNode* node, const math::CVector2< float >& value );

} // end of namespace vorn

#endif
