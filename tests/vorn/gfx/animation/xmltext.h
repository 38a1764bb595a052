#ifndef TESTS_VORN_GFX_ANIMATION_XMLTEXT_H
#define TESTS_VORN_GFX_ANIMATION_XMLTEXT_H

#include <string>

#include "tests/vorn/gfx/scratchfile.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace test {

// The tree of the text, read through the engine's own file reader; the
// caller releases it.
inline CXmlNode* LoadXmlTreeFromText(const std::string& text)
{
	return LoadXmlTree( WriteScratchFile( "gfx_animation_scratch.xml", text ) );
}

} // end of namespace test
} // end of namespace vorn

#endif
