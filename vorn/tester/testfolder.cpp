/*
 * Gives the built-in tests a place to write files. The guard object moves the process into a fresh
 * temporary folder and back again, and MakeTestFolder creates its relative "temp" inside whichever
 * folder is current at the time.
 */
#include "vorn/tester/testfolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace vorn {
namespace tester {

bool MakeTestFolder()
{
	const std::string folder = "temp";
	CFileSystemUtils::CreateDirectoryRecursive( folder );
	// Success is judged by the folder being there, so one left by an earlier test counts too.
	if( CFileSystemUtils::PathExists( folder ) )
		return true;
	CLog::GetSingleton()->Error() << "Built-in tests: unable to create the folder " << folder << " in the working folder" << std::endl;
	return false;
}

CThrowAwayWorkingFolder::CThrowAwayWorkingFolder() : myPrevious( open( ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC ) )
{
	std::error_code error;
	const std::string pattern = ( std::filesystem::temp_directory_path( error ) / "vorn-selftests-XXXXXX" ).string();
	std::vector< char > name( pattern.begin(), pattern.end() );
	// mkdtemp overwrites the X's in place and needs a writable, null-terminated buffer.
	name.push_back( '\0' );
	// The tests run left to right, so no folder is created when there is no way back from it.
	if( error || myPrevious < 0 || mkdtemp( name.data() ) == nullptr )
	{
		CLog::GetSingleton()->Error() << "Built-in tests: unable to make a throw-away folder, the tests write into the working folder" << std::endl;
		return;
	}
	if( chdir( name.data() ) != 0 )
	{
		CLog::GetSingleton()->Error() << "Built-in tests: unable to enter the throw-away folder " << name.data() << ", the tests write into the working folder" << std::endl;
		rmdir( name.data() );
		return;
	}
	// Set last: a non-empty path tells the destructor that the working folder was changed.
	myPath = name.data();
}

CThrowAwayWorkingFolder::~CThrowAwayWorkingFolder()
{
	if( !myPath.empty() )
	{
		if( myPrevious < 0 || fchdir( myPrevious ) != 0 )
			CLog::GetSingleton()->Error() << "Built-in tests: unable to return to the working folder" << std::endl;
		std::error_code error;
		// With the error argument a failed deletion is not thrown out of the destructor.
		std::filesystem::remove_all( myPath, error );
	}
	if( myPrevious >= 0 )
		close( myPrevious );
}

} // namespace tester
} // namespace vorn
