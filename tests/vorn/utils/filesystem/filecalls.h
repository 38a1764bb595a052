#ifndef TESTS_VORN_UTILS_FILESYSTEM_FILECALLS_H
#define TESTS_VORN_UTILS_FILESYSTEM_FILECALLS_H

#include <functional>
#include <string>
#include <vector>

// The calls of the program that open, make, give away, rename or remove an
// entry, as the system would take them: the test program that links
// filecalls.cpp has them pass through here first. While a recording lives,
// each call that names an entry at or below its folder is noted, with the
// full path of the entry (a folder's descriptor resolved), so a test can
// show that some code never touched a tree at all, not even with a look
// through a descriptor; and opens, reads, writes, makes and looks at an
// entry can be made to fail, as a moment of too many open files, a fault of
// the disk or a quota used up fails them.
namespace vorn {
namespace test {

// A way a good file fails to be read that says nothing of what it holds.
struct CReadFailure
{
	const char* what;
	int error;
	// A read part way fails, not the open.
	bool partWay;
};

// Each such way, for the tests of a reader to go through: too many files
// open, not allowed, a fault of the disk at the open and part way.
const std::vector< CReadFailure >& ReadFailures();

class CFileCalls
{
public:
	explicit CFileCalls( const std::string& folder );
	~CFileCalls();

	// Whether calls can be recorded here: not in a build whose sanitizers
	// take the same calls first.
	static bool Available();

	// "openat /tmp/x/home/.local", "mkdirat /tmp/x/home/Documents", ...
	std::vector< std::string > Calls() const;
	// The calls joined by line ends, for a failure's message.
	std::string Joined() const;

	// Each open of a folder that starts a walk from "/" (a path of its own,
	// not relative to a descriptor), in any folder.
	int WalksFromTheTop() const;

	// While the recording lives, the deed runs just before each rename the
	// program makes, given the folder and the new name: a test does there
	// what another program may do between a look and the rename.
	void BeforeRename( const std::function< void( int folder, const char* name ) >& deed );
	// The deed most tests want: a file of those bytes comes to the name just
	// before the program renames an entry to it (a test reads it afterwards
	// to see that it stayed).
	void PlantBeforeRename( const std::string& name, const std::string& bytes );

	// While the recording lives, the next opens of the entry at the full
	// path (as Calls names it) to read or write it, so many of them, fail
	// with that errno as the system would fail them; the later ones go
	// through, and so does every look at the entry itself (O_PATH).
	void FailOpens( const std::string& path, int error, int times = 1 );
	// The same for reads of the file at the full path, through any
	// descriptor open on it: a fault of the disk part way.
	void FailReads( const std::string& path, int error, int times = 1 );
	// The same for looks at the entry at the full path (its status, by
	// path or in its folder): what a folder the player may not look into,
	// a moment of too many open files or a fault of the disk does to a
	// look before a read. Opens of the entry go through.
	void FailLooks( const std::string& path, int error, int times = 1 );
	// The same for writes to the file at the full path, through any
	// descriptor open on it: a disk, or a quota of the user's, that has no
	// room for them however much the disk shows free.
	void FailWrites( const std::string& path, int error, int times = 1 );
	// The same for makes of a folder at the full path.
	void FailMakes( const std::string& path, int error, int times = 1 );
	// The next open or read of the entry fails so.
	void Fail( const std::string& path, const CReadFailure& failure );
	// How many of those have not come yet.
	int FailuresLeft() const;

	// How many opens to read or write the entry at the full path were
	// made, failed or not; looks at the entry itself (O_PATH) not counted.
	int Opens( const std::string& path ) const;

private:
	CFileCalls( const CFileCalls& ) = delete;
	CFileCalls& operator=( const CFileCalls& ) = delete;
};

} // end of namespace test
} // end of namespace vorn

#endif
