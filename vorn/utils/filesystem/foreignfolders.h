#ifndef VORN_UTILS_FILESYSTEM_FOREIGNFOLDERS_H
#define VORN_UTILS_FILESYSTEM_FOREIGNFOLDERS_H

#include <string>
#include <vector>

// Folders that another user left in the player's per-user folders (a start
// as root of an older version, a machine the players share) are that
// user's, and the player may make nothing in them: every save into them
// would fail at every start, the map drawing and the recordings lost each
// time. The player may still rename such a folder in a folder of the
// player's own, so at start it is put beside ("<name>.aside", else
// "<name>.aside2", ...), a folder of the player's takes its place, and the
// files of the old one that the player may read are copied into it, so
// that nothing the other user saved is lost either.
//
// The copy is bounded, as the folder left may hold anything: it makes so
// many entries and writes so many bytes at most, leaves the disk room (in
// bytes and in entries) for the player's saves, copies a file with holes as
// such or not at all, and takes the player's own files first. What it did
// not copy lies in the folder kept aside only, and the log and the player
// are told so. Each file is copied as the game saves one, beside its place
// and renamed into it once whole; the folder kept aside bears a name of its
// own until its copy is done (".copying" after its kept name), and a start
// that finds one, left by a start cut off, goes on with that copy; only
// another user's folder that the player may not write is taken for one,
// since only such a folder is put aside. A copy writes over and removes
// nothing that stands in the new folder, where the player may have saved
// since: a file at a copied file's name stays, and the kept file, unless
// the two hold the same bytes, lies in the folder kept aside only.
namespace vorn {
namespace foreignfolders {

struct CRenewed
{
	// The folder as the game uses it, made anew.
	std::string folder;
	// Where the other user's folder is kept.
	std::string keptAs;
	// Its files, links and folders that were not copied: they lie in
	// keptAs only.
	int notCopied = 0;
	// The folder held more than the start looked at: more than notCopied
	// may lie in keptAs only.
	bool notAllListed = false;
	// Some of notCopied found too little room on the disk.
	bool noRoom = false;
};

// The order of a file or folder in the copies, by its path as the game
// uses it: lower first. The game ranks the player's own files (solutions,
// levels, progress, map drawings) first, so that the bounds leave out the
// rest. Without one every file ranks alike; the smaller go first then.
typedef int ( *CopyRank )( const std::string& path );

// The rank of what is none of the player's own kinds of files, and of
// every file without a rank. A lower rank tells one of the player's own,
// which is copied whenever it fits and leaves the room that its saves and
// the others' need, also on a disk that keeps less free than the copies of
// the rest must leave.
const int RANK_OF_OTHER_FILES = 100;

// Set before RenewAtStart: the renewal comes before the game starts.
void SetCopyRank( CopyRank rank );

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
