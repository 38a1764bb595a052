#ifndef QUILLO_PLAYERFILEKINDS_H
#define QUILLO_PLAYERFILEKINDS_H

#include <string>

namespace quillo {

// The kinds of the player's files, as the game names them when one could
// not be saved: the box says that the level, the options or the player id
// could not be saved, not the progress whatever the file was. Each kind is
// told of once per kind of failure (savefaults.h sorts by these).
enum EPlayerFileKind
{
	// Downloads, caches, update records, temporary files.
	PLAYER_FILE_OTHER = 0,
	// The level list with its stars, and the store of solutions.
	PLAYER_FILE_PROGRESS,
	PLAYER_FILE_OPTIONS,
	// The island map's drawings and colours.
	PLAYER_FILE_MAP,
	PLAYER_FILE_USER_ID,
	PLAYER_FILE_ACCOUNT,
	PLAYER_FILE_LEVEL,
	PLAYER_FILE_SOLUTION
};

// The kind of a file by its full path in the per-user folders.
int PlayerFileKind( const std::string& path );

// A file of the player's that could not be read and is kept aside is told
// of by what it held (progress, solutions, settings, map drawing, map
// colours, account, web cache): the place of its kind in the order the box
// names them, -1 for a file that is none of these (downloads, levels,
// files of the installation). Files of one kind may share a place.
int KeptAsideOrder( const std::string& path );
// The locale key of the words of that place ("LOL_KEPT_ASIDE_PROGRESS");
// null for -1.
const char* KeptAsideWordsOf( int order );

// The rank of a file in the copies of a folder another user left
// (foreignfolders.h): the player's solutions first, then levels, progress,
// map drawings, then the player's other own files (options, the map's
// colours, the account), then the rest, which is none of the player's own.
int CopyRank( const std::string& path );

// The locale key of the sentence that says a file of the kind could not be
// saved ("Your level could not be saved.").
const char* NotSavedTextOf( int kind );
// What the box of a failed save says: that sentence for the kind, then why,
// by the fault as vorn/utils/filesystem/savefaults.h names it.
std::string NotSavedText( int kind, int fault );

} // end of namespace quillo

#endif
