/*
 * Turns a recording's name into a path under the recordings folder, one function for writing and
 * one for reading. Both put the name through the same check first, so a refused name is logged and
 * comes back as an empty path.
 */
#include "vorn/recordingfiles.h"

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace vorn {

const char* const RecordingFolder = "recordings/";

namespace {

bool Refuse(const std::string& name, const char* who)
{
	if( IsRecordingName( name ) )
		return false;
	CLog::GetSingleton()->Error() << who << " - a recording is named by a plain file name, not \"" << name << "\"" << std::endl;
	return true;
}

} // namespace

bool IsRecordingName(const std::string& name)
{
	// Both kinds of slash are refused on every platform; dots inside a name are fine, so "run..1"
	// passes.
	return !name.empty() && name != "." && name != ".." && name.find_first_of( "/\\" ) == std::string::npos;
}

std::string GetRecordingPath(const std::string& name, const char* who)
{
	if( Refuse( name, who ) )
		return std::string();
	return CFileSystemUtils::GetAppDataPath( RecordingFolder + name );
}

std::string FindRecording(const std::string& name, const char* who)
{
	if( Refuse( name, who ) )
		return std::string();
	return CFileSystemUtils::GetAppDataFileIfExists( RecordingFolder + name );
}

} // end of namespace vorn
