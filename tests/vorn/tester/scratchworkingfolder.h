#ifndef TESTS_VORN_TESTER_SCRATCHWORKINGFOLDER_H
#define TESTS_VORN_TESTER_SCRATCHWORKINGFOLDER_H

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace vorn {
namespace test {

// An empty folder of the test program's scratch folder as the working folder
// while it lives, for built-in tests that write into the working folder.
class CScratchWorkingFolder
{
public:
	explicit CScratchWorkingFolder( const std::string& name ) :
		myPrevious( std::filesystem::current_path() ),
		myPath( std::filesystem::path( ::testing::TempDir() ) / name )
	{
		std::filesystem::remove_all( myPath );
		std::filesystem::create_directories( myPath );
		std::filesystem::current_path( myPath );
	}

	~CScratchWorkingFolder() { std::filesystem::current_path( myPrevious ); }

	CScratchWorkingFolder( const CScratchWorkingFolder& ) = delete;
	CScratchWorkingFolder& operator=( const CScratchWorkingFolder& ) = delete;

	const std::filesystem::path& Path() const { return myPath; }

private:
	std::filesystem::path myPrevious;
	std::filesystem::path myPath;
};

} // namespace test
} // namespace vorn

#endif
