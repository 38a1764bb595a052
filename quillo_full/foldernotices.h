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

// The folder that holds both folders: the longest run of whole folder
// names they begin with.
std::string CommonFolder( const std::string& a, const std::string& b );

// The folders another user left, as they were kept aside and made anew:
// their real kept names, by the folder they lie in, what lies only there,
// and whether the disk had too little room for the rest.
std::string FoldersOfAnotherUserText( const std::vector< vorn::foreignfolders::CRenewed >& renewed );

// A start whose per-user folders lie where another user may change them,
// or on a way that cannot be walked: the folder as the system names it (the
// player's "~" is not the runner's), its owner, the user the game runs as,
// and what to do. finding is what the way's rule found (userpath.h), error
// the system's errno for a way that cannot be walked.
std::string NotYourFoldersText( int finding, int error, const std::string& folder, const std::string& owner,
	const std::string& runner, bool runsAsRoot );
// The locale key of its box's title.
const char* NotYourFoldersTitle( int finding );

// Desktop settings that may name the documents folder were not read: the
// file, why (fault and finding as userfolders.h says them, with the owner
// of what the finding found), and the folder that holds the player's levels
// and solutions instead.
std::string SettingsNotReadText( int fault, int finding, const std::string& owner, const std::string& file,
	const std::string& folder );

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
