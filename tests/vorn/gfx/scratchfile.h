#ifndef TESTS_VORN_GFX_SCRATCHFILE_H
#define TESTS_VORN_GFX_SCRATCHFILE_H

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace vorn {
namespace test {

// The path of a file in the test program's own scratch folder.
inline std::string ScratchPath(const std::string& name)
{
	return ::testing::TempDir() + name;
}

// Writes the text to a scratch file and answers its path.
inline std::string WriteScratchFile(const std::string& name, const std::string& text)
{
	const std::string path = ScratchPath( name );
	std::ofstream( path ) << text;
	return path;
}

} // end of namespace test
} // end of namespace vorn

#endif
