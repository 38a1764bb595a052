#ifndef TESTS_QUILLO_FULL_DRAWINGXML_H
#define TESTS_QUILLO_FULL_DRAWINGXML_H

#include <sstream>
#include <string>

#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/gfx/rect.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

// Readable failure messages. Without these GoogleTest would print a
// rectangle through the engine's boxed values, which have no text form for
// it.
namespace vorn {
inline void PrintTo( const CRect< int >& r, std::ostream* os )
{
	*os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
namespace math {
template< class T >
void PrintTo( const CVector2< T >& p, std::ostream* os )
{
	*os << "(" << p.x << ", " << p.y << ")";
}
} // end of namespace math
} // end of namespace vorn

namespace quillo {
namespace test {

// The compact text of an XML tree, as it would sit inside a level file.
inline std::string XmlText( const vorn::CXmlNode* node )
{
	vorn::CXmlStreamHandler writer;
	writer.SetCompact( true );
	std::ostringstream text;
	writer.WriteNode( node, text );
	return text.str();
}

// The compact text of the object written under the element name.
template< class T >
std::string WriteObjectText( const T& object, const std::string& name )
{
	vorn::CXmlNode* node = vorn::ObjectToXmlNode( object, name );
	const std::string text = XmlText( node );
	vorn::ReleaseXmlNode( node );
	return text;
}

// Reads the object from the root element of the text.
template< class T >
void ReadObjectText( const std::string& text, T& object )
{
	vorn::CXmlNode* node = vorn::test::ParseXmlString( text );
	vorn::XmlNodeToObject( node, object );
	vorn::ReleaseXmlNode( node );
}

} // end of namespace test
} // end of namespace quillo

#endif
