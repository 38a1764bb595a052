#ifndef VORN_UTILS_FILESYSTEM_WRITABLEFILE_H
#define VORN_UTILS_FILESYSTEM_WRITABLEFILE_H

#include <string>

#include "vorn/utils/filesystem/userpath.h"

// The one way the program opens a file to write it: the log, every save,
// recordings. Below the per-user folders a link at the path is followed
// only as userpath.h says (the runner's or root's); one of another user is
// never, nor a link where a save leaves its half-written copy, which would
// take the save's bytes elsewhere. Nor does an entry that is no plain file
// (a folder, a pipe) ever receive them, nor a file of two names.
namespace vorn {
namespace writablefile {

enum EOpening
{
	// The file emptied, or made when it is missing.
	OPEN_TRUNCATE,
	// Written at its end, or made when it is missing.
	OPEN_APPEND,
	// Whatever stood at the path (a stale copy, a link) is removed first and
	// a file of this opening's own is made, so nothing that stood there
	// receives a byte.
	OPEN_NEW
};

// A descriptor open for writing, not handed to programs the game starts;
// -1 with errno when the file cannot be opened: ELOOP for a link not
// followed, EISDIR for a folder, EINVAL for any other entry that is no plain
// file, EMLINK for a file with more than one name (a hard link planted at
// the path would take the bytes into the file of its other name). Below the
// per-user folders, the folders on the way are reached as userpath.h says.
// permissions are those of a file made new.
// A link at the path is taken as the purpose says (userpath.h): a save goes
// where a trusted link points, what puts an entry aside or erases it writes
// the entry itself or nothing.
int Open( const std::string& path, int opening, unsigned int permissions = 0666,
	userpath::EPurpose purpose = userpath::FOR_SAVING );

// The same for an entry already reached: a writer that opens one file again
// and again (the log, at every line) reaches its folder once.
int OpenIn( const userpath::CPlace& place, int opening, unsigned int permissions = 0666 );

// Every byte to the descriptor: 0, or errno of the first failure.
int WriteAll( int descriptor, const std::string& bytes );

// Open, WriteAll and close in one: 0, or errno of the first failure.
int Write( const std::string& path, const std::string& bytes, int opening, userpath::EPurpose purpose = userpath::FOR_SAVING );

// Renames the entry at the path beside it, "<name>.aside", else
// "<name>.aside2", ...; the new name, or empty (errno tells why) when the
// folder may not be changed.
std::string PutAside( const std::string& path );
std::string PutAsideIn( const userpath::CPlace& place );

// Open, and when the entry at the path is one this user can never write
// (a link, a folder, another user's file, a file of two names) it is put
// aside and a new file made in its place; putAside then names where the
// entry went. A start as another user leaves such entries behind, and the
// player's later starts must not lose their file to them for good.
int OpenOrRenew( const std::string& path, int opening, std::string& putAside, unsigned int permissions = 0666 );
int OpenOrRenewIn( const userpath::CPlace& place, int opening, std::string& putAside, unsigned int permissions = 0666 );

} // end of namespace writablefile
} // end of namespace vorn

#endif
