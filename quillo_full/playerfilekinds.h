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

// The locale key of the sentence that says a file of the kind could not be
// saved ("Your level could not be saved.").
const char* NotSavedTextOf( int kind );

} // end of namespace quillo

#endif
