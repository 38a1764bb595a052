#ifndef TESTS_VORN_UTILS_XML_XMLTESTUTILS_H
#define TESTS_VORN_UTILS_XML_XMLTESTUTILS_H

#include <string>

namespace vorn {

class CXmlNode;

namespace test {

// A one-line picture of a tree, to compare whole trees in one assertion:
// name, then [attributes] in ascending name order when there are any, then
// 'content' when there is any, then {children} when there are any, e.g.
// a[x=1]'text'{b,c{d}}.
std::string DescribeXmlTree( const CXmlNode* node );

// Parses the text with a fresh parser and tree builder; the caller owns the
// tree.
CXmlNode* ParseXmlString( const std::string& text );

// A fresh file path in the test's own scratch folder.
std::string ScratchPath( const std::string& name );

void WriteTextFile( const std::string& path, const std::string& text );
std::string ReadTextFile( const std::string& path );

} // end of namespace test
} // end of namespace vorn

#endif
