#ifndef VORN_UTILS_FILESYSTEM_FOREIGNFOLDERS_H
#define VORN_UTILS_FILESYSTEM_FOREIGNFOLDERS_H

#include <string>
#include <vector>

// Folders that a start as another user made in the player's per-user
// folders (sudo keeping HOME, before such starts gave what they make to the
// player) are that user's, and the player may make nothing in them: every
// save into them would fail at every start, the map drawing and the
// recordings lost each time. The player may still rename such a folder in
// a folder of the player's own, so at start it is put beside ("<name>.aside",
// else "<name>.aside2", ...), a folder of the player's takes its place, and
// the files of the old one that the player may read are copied into it, so
// that nothing the other start saved is lost either.
namespace vorn {
namespace foreignfolders {

struct CRenewed
{
	// The folder as the game uses it, made anew.
	std::string folder;
	// Where the other user's folder is kept.
	std::string keptAs;
	// Its files and links that could not be copied: they lie in keptAs only.
	int notCopied = 0;
};

// Walks both per-user folders, a few levels down, and renews each folder of
// another user that this user may not write, with one log line each; a
// folder that cannot be moved stays and is named in the log. Only for the
// copy of the game that holds the per-user folders (userfolderlock.h),
// before anything is saved there. Answers what was renewed.
std::vector< CRenewed > RenewAtStart();

// What RenewAtStart renewed and the player has not been told of yet.
std::vector< CRenewed > TakeUntold();

} // end of namespace foreignfolders
} // end of namespace vorn

#endif
