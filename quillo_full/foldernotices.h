#ifndef QUILLO_FOLDERNOTICES_H
#define QUILLO_FOLDERNOTICES_H

#include <cstddef>
#include <string>
#include <vector>

#include "vorn/utils/filesystem/foreignfolders.h"

namespace quillo {

// The texts of the game's boxes that name a folder or a file of the
// player's. Each names it as the player knows it, the home folder as "~",
// and marked (MarkedPath): the box shortens it as a whole to fit its card.

// A start that cannot see whether the holder of the lock file runs: what
// to do, naming the file.
std::string MaybeRunningText( const std::string& lockFile );

// The folder that holds both folders: the longest run of whole folder
// names they begin with.
std::string CommonFolder( const std::string& a, const std::string& b );

// The folders another user left, as they were kept aside and made anew:
// their real kept names, by the folder they lie in, and what lies only
// there.
std::string FoldersOfAnotherUserText( const std::vector< vorn::foreignfolders::CRenewed >& renewed );

// A start whose per-user folders lie where another user may change them:
// the folder as the system names it (the player's "~" is not the runner's),
// its owner, the user the game runs as, and what to do. othersMayChange
// says that the folder is the runner's or root's but writable by others.
std::string NotYourFoldersText( bool othersMayChange, const std::string& folder, const std::string& owner,
	const std::string& runner, bool runsAsRoot );

// The files that could not be read at all and those read in part, each by
// the place of its kind in the box's order (KeptAsideOrder), one file or
// more, and the folder that holds them all.
std::string FilesKeptAsideText( const std::vector< int >& notRead, const std::vector< int >& readInPart,
	const std::string& folder );
// The locale key of its box's title.
const char* FilesKeptAsideTitle( const std::vector< int >& notRead, const std::vector< int >& readInPart );

// The files that could not be opened, each by the place of its kind in the
// box's order (KeptAsideOrder): that the game leaves them as they are, and
// what to do.
std::string FilesNotOpenedText( const std::vector< int >& notOpened );

} // end of namespace quillo

#endif
