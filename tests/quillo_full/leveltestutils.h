#ifndef TESTS_QUILLO_FULL_LEVELTESTUTILS_H
#define TESTS_QUILLO_FULL_LEVELTESTUTILS_H

#include <memory>
#include <sstream>
#include <string>

#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace quillo {
namespace test {

// A tree that releases itself.
struct CXmlTreeDeleter
{
	void operator()(vorn::CXmlNode* node) const { vorn::ReleaseXmlNode( node ); }
};
typedef std::unique_ptr< vorn::CXmlNode, CXmlTreeDeleter > CXmlTree;

// The text read as a file is read (line by line, each line trimmed).
inline CXmlTree ParseXml(const std::string& text)
{
	const std::string path = vorn::test::ScratchPath( "parsed.xml" );
	vorn::test::WriteTextFile( path, text );
	return CXmlTree( vorn::LoadXmlTree( path ) );
}

// The tree as the level files hold it: indented, one tag or text a line.
inline std::string XmlFileText(const vorn::CXmlNode* node)
{
	std::ostringstream stream;
	vorn::CXmlStreamHandler writer;
	writer.WriteNode( node, stream );
	return stream.str();
}

} // namespace test
} // namespace quillo

#endif
