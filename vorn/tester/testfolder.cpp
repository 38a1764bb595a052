#include "vorn/tester/testfolder.h"

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace vorn {
namespace tester {

bool MakeTestFolder()
{
	const std::string folder = "temp";
	CFileSystemUtils::CreateDirectoryRecursive( folder );
	if( CFileSystemUtils::PathExists( folder ) )
		return true;
	CLog::GetSingleton()->Error() << "Built-in tests: unable to create the folder " << folder << " in the working folder" << std::endl;
	return false;
}

} // namespace tester
} // namespace vorn
