#ifndef VORN_UTILS_FILESYSTEM_READABLEFILE_H
#define VORN_UTILS_FILESYSTEM_READABLEFILE_H

#include <sys/stat.h>

#include <cstdio>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

#include "vorn/utils/filesystem/userpath.h"

// The one way the program opens a file to read it: the player's files and
// the game's own data alike. Below the per-user folders the file is
// reached as userpath.h says, so that a link planted there by another user
// takes no read to a file of someone else's (whose values would otherwise
// reach the log). Only plain files open: a file name may come from
// downloaded data, and a device or a pipe would never end or never answer.
namespace vorn {
namespace readablefile {

// The file open for reading through the C library; null, with errno, when
// it cannot be opened (nothing there, a folder, a pipe, another user's
// link). The caller closes it.
std::FILE* Open( const std::string& path );

// A file reached once and open for reading, with its status as the
// descriptor gives it. A reader takes everything from here: its size, and
// which file it is when it has to be noted. The path may name another
// file, or none, a moment later.
struct COpenFile
{
	userpath::CDescriptor descriptor;
	struct stat status = {};
	// 0 once open; else why it could not be opened (errno).
	int error = 0;
	// The path of a file opened by OpenOrHold: a read of it that fails
	// part way holds it as a failed open does.
	std::string heldPath;

	bool IsOpen() const { return descriptor.IsOpen(); }
};

// The file at the path, opened as Open opens it.
COpenFile OpenOnce( const std::string& path );

// The same, for a reader whose file the game saves again with what it took
// from it (the player's progress, settings, id, levels): a file that is
// there but could not be opened (OPEN_FAILURE_NOT_REACHED), or whose read
// fails part way, is held against every save of this run
// (unopenedfiles.h), so that what the reader holds in its place is not put
// over it. An open that gets through, or that finds nothing there, lets
// saves replace it again.
COpenFile OpenOrHold( const std::string& path );

// Why an open fails, by its errno. A file that is simply not there and an
// entry that is no file to read are the same at every try; any other
// failure (not allowed, too many files open, a fault of the disk, a folder
// on the way taken away for a moment) says nothing about what the file
// holds, which may well be whole.
enum EOpenFailure
{
	// No such entry, or no folder where one of its way should be.
	OPEN_FAILURE_MISSING,
	// A folder, a pipe or a device: nothing a reader takes.
	OPEN_FAILURE_NO_FILE,
	// A link that is not followed (another user's): the entry is no file
	// of the player's at all.
	OPEN_FAILURE_LINK,
	OPEN_FAILURE_NOT_REACHED
};
EOpenFailure OpenFailureOf( int error );

// Reads up to size bytes from the descriptor into out, whatever pieces the
// system hands them over in; answers how many came (fewer at the file's
// end, or at a failure).
size_t ReadUpTo( int descriptor, char* out, size_t size );
// The same; error is errno of a read that failed, 0 when none did.
size_t ReadUpTo( int descriptor, char* out, size_t size, int& error );
// The same from the open file; a failed read of a file opened by
// OpenOrHold holds it.
size_t ReadUpTo( const COpenFile& file, char* out, size_t size, int& error );

// A read of the open file failed with that errno, however its reader read
// the descriptor: a file opened by OpenOrHold is held.
void NoteFailedRead( const COpenFile& file, int error );

// The open file's bytes from where it stands to its end, never more than
// maxBytes: a file whose status or whose read shows more is refused with
// EFBIG, one whose read fails with that errno (and is held when it was
// opened by OpenOrHold); 0 when all were read.
int ReadRest( const COpenFile& file, std::string& bytes, long long maxBytes );

// Why a reader has nothing of the file, for its log line: "could not be
// opened (<the system's reason>)" for a file that did not open, "could not
// be read through (<reason>)" for a read of it that failed with the errno.
std::string NotReadReason( const COpenFile& file, int error );

// The whole file's bytes; false, with errno, when it cannot be opened or
// holds more than maxBytes (EFBIG), before more than that is read.
bool ReadWhole( const std::string& path, std::string& bytes, long long maxBytes );

// The file as a stream read from its start; it fails at once (is_open
// false) when the file cannot be opened.
class CInputFile : public std::istream
{
public:
	explicit CInputFile( const std::string& path );
	~CInputFile() override;

	bool is_open() const { return myBuffer != nullptr; }

private:
	CInputFile( const CInputFile& ) = delete;
	CInputFile& operator=( const CInputFile& ) = delete;

	std::unique_ptr< std::streambuf > myBuffer;
};

} // end of namespace readablefile
} // end of namespace vorn

#endif
