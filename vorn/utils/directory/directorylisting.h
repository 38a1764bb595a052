#ifndef VORN_UTILS_DIRECTORY_DIRECTORYLISTING_H
#define VORN_UTILS_DIRECTORY_DIRECTORYLISTING_H

#include <list>
#include <string>

namespace vorn {

// Lists the entries of one folder that match a wildcard mask such as
// "data/levels/*.xml": sub-folders first, then files, each group sorted by
// name so that every list built from a folder has the same order on every
// run. Entries are bare names without the folder part.
class CDirectoryListing
{
public:
	CDirectoryListing();
	~CDirectoryListing();

	void Read(const std::string& mask);
	bool IsEnd() const;
	// The next entry, or "" once every entry has been handed out.
	std::string GetNext();

private:
	void ReadPass(const std::string& mask, bool folders);

	std::list<std::string> m_entries;
	std::list<std::string>::const_iterator m_cursor;
};

// "." becomes "./*.*"; backslashes become slashes.
std::string NormalizeMask(const std::string& mask);
// The folder to search, as a pattern: the mask's folder part + "/*.*".
std::string GetSearchPattern(const std::string& mask);
// The pattern names must match.
std::string GetFileMask(const std::string& mask);
// '*' is the only wildcard; case-sensitive.
bool MatchWildcard(const std::string& name, const std::string& pattern);

}  // namespace vorn

#endif
