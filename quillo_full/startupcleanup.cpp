#include "quillo_full/startupcleanup.h"

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"

namespace quillo {

namespace {

// Deep enough for "My Levels/<folder>/" and "data/map/", the deepest folders
// the game saves into.
const int PART_FOLDER_DEPTH = 4;

// Eight letters or digits, as RandomString( 8 ) gives them.
std::string RandomPart()
{
	std::string pattern;
	for( int i = 0; i < 8; ++i )
		pattern += "[[:alnum:]]";
	return pattern;
}

} // end of anonymous namespace

const std::vector< std::string >& TempFileNames()
{
	static const std::vector< std::string > names = {
		RandomPart() + "zql.png",
		RandomPart() + "qv_th.png",
		RandomPart() + "c*c*.*",
		"temp_shot.png",
	};
	return names;
}

void CleanUpUserFoldersAtStart( const std::vector< std::string >& keepInTemp )
{
	vorn::CFileSystemUtils::ClearTempFolder( keepInTemp, TempFileNames() );

	int removed = 0;
	for( int kind : { vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, vorn::CFileSystemUtils::SHELL_FOLDER_DOCUMENTS } )
	{
		const std::string folder = vorn::CFileSystemUtils::GetUserFolder( kind );
		if( !folder.empty() )
			removed += vorn::userfolders::RemoveStaleParts( folder, PART_FOLDER_DEPTH );
	}
	if( removed > 0 )
		vorn::CLog::GetSingleton()->Print( "Removed " + std::to_string( removed ) + " part files of saves that were cut off\n" );
}

} // end of namespace quillo
