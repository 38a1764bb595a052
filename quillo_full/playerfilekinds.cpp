#include "quillo_full/playerfilekinds.h"

#include <cstring>

#include "quillo_full/locales.h"
#include "quillo_full/userid.h"
#include "quillo_full/utils/quillolevellist.h"
#include "quillo_full/utils/solutionmanager.h"
#include "quillo_full/utils/webfilecache.h"
#include "quillo_full/webinterface.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/foreignfolders.h"
#include "vorn/utils/filesystem/savefaults.h"

namespace quillo {

namespace {

// Why saving the player's files failed, as the player is told, by kind.
const char* SaveFaultText( int fault )
{
	switch( fault )
	{
	case vorn::savefaults::SAVE_FAULT_DISK_FULL:
		return "LOL_NOT_SAVED_DISK_FULL";
	case vorn::savefaults::SAVE_FAULT_NOT_ALLOWED:
		return "LOL_NOT_SAVED_NOT_ALLOWED";
	case vorn::savefaults::SAVE_FAULT_WAY_REFUSED:
		return "LOL_NOT_SAVED_WAY";
	default:
		return "LOL_NOT_SAVED_WHY";
	}
}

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

// The files the player is told of when they could not be read and are kept
// aside, by the words that say what they held, in the order the box names
// them. The first entry that names a file is its.
struct CToldFiles
{
	int folder;
	const char* name;
	const char* words;
};

const CToldFiles TOLD_FILES[] = {
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, PLAYER_LEVEL_LIST_FILE, "LOL_KEPT_ASIDE_PROGRESS" },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, SOLUTION_STORE_FILE, "LOL_KEPT_ASIDE_SOLUTIONS" },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, "data/dev/", "LOL_KEPT_ASIDE_SETTINGS" },
	// The island map's colour scheme; every other file of the map's folder
	// holds what the player drew on it.
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, "data/map/map_colors.xml", "LOL_KEPT_ASIDE_MAP_COLOURS" },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, "data/map/", "LOL_KEPT_ASIDE_MAP_DRAWING" },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, USER_ID_FILE, "LOL_KEPT_ASIDE_ACCOUNT" },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, USER_INFO_FILE, "LOL_KEPT_ASIDE_ACCOUNT" },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, WEB_CACHE_INDEX_FILE, "LOL_KEPT_ASIDE_WEB_CACHE" },
};

// The player's own files, which no later start could make again, copied
// first out of a folder another user left: solutions, levels, progress,
// map drawings, then the options, the map's colours and the account, each
// ranked by its place here. Every other file ranks as the engine ranks
// what is none of the player's own.
struct CCopiedFirst
{
	int folder;
	const char* name;
	// The end of the file's name; empty for any.
	const char* ending;
	int rank;
};

const CCopiedFirst COPIED_FIRST[] = {
	{ vorn::CFileSystemUtils::SHELL_FOLDER_DOCUMENTS, "My Solutions/", ".xml", 0 },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_DOCUMENTS, "My Levels/", ".png", 1 },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_DOCUMENTS, "My Levels/", ".xml", 1 },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, PLAYER_LEVEL_LIST_FILE, "", 2 },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, SOLUTION_STORE_FILE, "", 2 },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, "data/map/", "_drawing.xml", 3 },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, "data/map/", ".xml", 4 },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, "data/dev/", ".xml", 4 },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, USER_ID_FILE, "", 4 },
	{ vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, USER_INFO_FILE, "", 4 },
};
const int COPIED_LATER = vorn::foreignfolders::RANK_OF_OTHER_FILES;

// Whether the path is the file of that name in the folder, or with a
// trailing slash a file below that folder of it.
bool Names( int folderId, const std::string& name, const std::string& path )
{
	const std::string folder = vorn::CFileSystemUtils::GetUserFolder( folderId );
	if( !vorn::CFileSystemUtils::IsBelowFolder( path, folder ) )
		return false;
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
		if( Names( files.folder, files.name, path ) )
			return files.kind;
	}
	return PLAYER_FILE_OTHER;
}

int KeptAsideOrder( const std::string& path )
{
	const int count = static_cast< int >( sizeof( TOLD_FILES ) / sizeof( TOLD_FILES[ 0 ] ) );
	for( int i = 0; i < count; ++i )
	{
		if( Names( TOLD_FILES[ i ].folder, TOLD_FILES[ i ].name, path ) )
			return i;
	}
	return -1;
}

const char* KeptAsideWordsOf( int order )
{
	const int count = static_cast< int >( sizeof( TOLD_FILES ) / sizeof( TOLD_FILES[ 0 ] ) );
	return order >= 0 && order < count ? TOLD_FILES[ order ].words : nullptr;
}

int CopyRank( const std::string& path )
{
	for( const CCopiedFirst& files : COPIED_FIRST )
	{
		const std::string::size_type ending = std::strlen( files.ending );
		if( Names( files.folder, files.name, path ) && path.size() >= ending &&
			path.compare( path.size() - ending, ending, files.ending ) == 0 )
			return files.rank;
	}
	return COPIED_LATER;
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

std::string NotSavedText( int kind, int fault )
{
	return Localize( NotSavedTextOf( kind ) ) + " " + Localize( SaveFaultText( fault ) );
}

} // end of namespace quillo
