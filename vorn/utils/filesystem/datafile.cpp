#include "vorn/utils/filesystem/datafile.h"

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/string/stringutils.h"

namespace vorn {

const char* const DATA_FOLDER = "data/";

namespace {

// Whether the name stands: the player's copy or else the installation's
// file is a file, or a look at it fails for another reason than that
// nothing is there. Such a file may be whole; its reader meets the failure
// and says so, and what names it (a drawing its brush) keeps its name
// instead of being saved with the fallback's.
bool NamesAFile(const std::string& path)
{
	userfolders::EEntry entry = userfolders::LookAt( CFileSystemUtils::GetAppDataFile( path ) );
	if( entry == userfolders::ENTRY_MISSING )
		entry = userfolders::LookAt( path );
	return entry == userfolders::ENTRY_FILE || entry == userfolders::ENTRY_NOT_TOLD;
}

bool HasParentSegment(const std::string& path)
{
	std::string::size_type start = 0;
	while( start <= path.size() )
	{
		std::string::size_type end = path.find( '/', start );
		if( end == std::string::npos )
			end = path.size();
		if( path.compare( start, end - start, ".." ) == 0 )
			return true;
		start = end + 1;
	}
	return false;
}

} // end of anonymous namespace

std::string NormalizeDataFileName(const std::string& name)
{
	std::string path = name;
	for( char& c : path )
		if( c == '\\' )
			c = '/';

	const std::string folder( DATA_FOLDER );
	if( path.compare( 0, folder.size(), folder ) != 0 || path.size() == folder.size() )
		return std::string();
	if( HasParentSegment( path ) || path.find( '\0' ) != std::string::npos )
		return std::string();
	return path;
}

std::string CheckDataFileName(const std::string& name, const std::string& fallback, const std::string& who)
{
	if( name.empty() )
		return fallback;

	const std::string path = NormalizeDataFileName( name );
	if( path.empty() )
	{
		CLog::GetSingleton()->Warning() << who << " - \"" << ReplaceControlCharacters( name, '?' ) << "\" is not a file of the data folder, using \"" << fallback << "\" instead" << std::endl;
		return fallback;
	}
	if( !NamesAFile( path ) )
	{
		CLog::GetSingleton()->Warning() << who << " - \"" << ReplaceControlCharacters( name, '?' ) << "\" is not a file, using \"" << fallback << "\" instead" << std::endl;
		return fallback;
	}
	return path;
}

} // end of namespace vorn
