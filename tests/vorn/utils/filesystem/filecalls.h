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
// through a descriptor.
namespace vorn {
namespace test {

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

private:
	CFileCalls( const CFileCalls& ) = delete;
	CFileCalls& operator=( const CFileCalls& ) = delete;
};

} // end of namespace test
} // end of namespace vorn

#endif
