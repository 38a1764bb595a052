#ifndef TESTS_VORN_GFX_ANIMATION_XMLTEXT_H
#define TESTS_VORN_GFX_ANIMATION_XMLTEXT_H

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace test {

// Writes the text to a scratch file and answers its path.
inline std::string WriteScratchFile(const std::string& name, const std::string& text)
{
	const std::string path = ::testing::TempDir() + name;
	std::ofstream( path ) << text;
	return path;
}

// The tree of the text, read through the engine's own file reader; the
// caller releases it.
inline CXmlNode* LoadXmlTreeFromText(const std::string& text)
{
	return LoadXmlTree( WriteScratchFile( "gfx_animation_scratch.xml", text ) );
}

} // end of namespace test
} // end of namespace vorn

#endif
