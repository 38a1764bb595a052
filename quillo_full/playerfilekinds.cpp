#include "quillo_full/playerfilekinds.h"

#include "quillo_full/userid.h"
#include "quillo_full/utils/quillolevellist.h"
#include "quillo_full/utils/solutionmanager.h"
#include "quillo_full/webinterface.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/savefaults.h"

namespace quillo {

namespace {

static_assert( PLAYER_FILE_SOLUTION < vorn::savefaults::MAX_FILE_KINDS, "every kind is told apart" );

// A file, or with a trailing slash every file below a folder, of one of the
// two per-user folders.
struct CNamedFiles
{
	int folder;
	const char* name;
	int kind;
};

const CNamedFiles NAMED_FILES[] = {
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, PLAYER_LEVEL_LIST_FILE, PLAYER_FILE_PROGRESS },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, SOLUTION_STORE_FILE, PLAYER_FILE_PROGRESS },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, "data/dev/", PLAYER_FILE_OPTIONS },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, "data/map/", PLAYER_FILE_MAP },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, USER_ID_FILE, PLAYER_FILE_USER_ID },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, USER_INFO_FILE, PLAYER_FILE_ACCOUNT },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_DOCUMENTS, "My Levels/", PLAYER_FILE_LEVEL },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_DOCUMENTS, "My Solutions/", PLAYER_FILE_SOLUTION },
};

bool Names( const CNamedFiles& files, const std::string& path )
{
	const std::string folder = vorn::CFileSystemUtils::GetUserFolder( files.folder );
	if( !vorn::CFileSystemUtils::IsBelowFolder( path, folder ) )
		return false;
	const std::string name = files.name;
	const std::string relative = path.substr( folder.size() + 1 );
	if( !name.empty() && name.back() == '/' )
		return relative.size() > name.size() && relative.compare( 0, name.size(), name ) == 0;
	return relative == name;
}

} // end of anonymous namespace

int PlayerFileKind( const std::string& path )
{
	for( const CNamedFiles& files : NAMED_FILES )
	{
		if( Names( files, path ) )
			return files.kind;
	}
	return PLAYER_FILE_OTHER;
}

const char* NotSavedTextOf( int kind )
{
	switch( kind )
	{
	case PLAYER_FILE_PROGRESS:
		return "LOL_NOT_SAVED_PROGRESS";
	case PLAYER_FILE_OPTIONS:
		return "LOL_NOT_SAVED_OPTIONS";
	case PLAYER_FILE_MAP:
		return "LOL_NOT_SAVED_MAP";
	case PLAYER_FILE_USER_ID:
		return "LOL_NOT_SAVED_USER_ID";
	case PLAYER_FILE_ACCOUNT:
		return "LOL_NOT_SAVED_ACCOUNT";
	case PLAYER_FILE_LEVEL:
		return "LOL_NOT_SAVED_LEVEL";
	case PLAYER_FILE_SOLUTION:
		return "LOL_NOT_SAVED_SOLUTION";
	default:
		return "LOL_NOT_SAVED_FILE";
	}
}

} // end of namespace quillo
