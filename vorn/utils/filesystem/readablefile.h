#ifndef VORN_UTILS_FILESYSTEM_READABLEFILE_H
#define VORN_UTILS_FILESYSTEM_READABLEFILE_H

#include <cstdio>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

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

// Whether the file at the path can be opened for reading.
bool Opens( const std::string& path );

// Reads up to size bytes from the descriptor into out, whatever pieces the
// system hands them over in; answers how many came (fewer at the file's
// end, or at a failure).
size_t ReadUpTo( int descriptor, char* out, size_t size );

// The whole file's bytes; false, with errno, when it cannot be opened or
// holds more than maxBytes (EFBIG), before anything is read.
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
