/*
 * Turns a wildcard mask into a sorted list of names from one folder. Read splits the mask into the
 * folder to open and the pattern for the names, then goes through the folder twice, first for
 * sub-folders and then for files. The matches gather in one list, which GetNext hands out through
 * a cursor until IsEnd. Each Read discards the former list and starts the cursor anew.
 */
#include "vorn/utils/directory/directorylisting.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "vorn/utils/filesystem/userpath.h"
#include "vorn/utils/string/stringutils.h"

namespace vorn {

namespace {

// As a pattern this requires a dot in the name, so a file called "readme" does not match it.
const char kAllFiles[] = "*.*";

std::string TrimmedMask(const std::string& mask)
{
	return Trim(NormalizeMask(mask));
}

// The folder part of a search pattern made by GetSearchPattern.
std::string SearchFolder(const std::string& searchPattern)
{
	std::string folder = searchPattern.substr(0, searchPattern.size() - (sizeof(kAllFiles) - 1));
	if (folder.empty())
	{
		folder = ".";
	}
	return folder;
}

bool IsFolder(const std::string& folder, const userpath::CListedEntry& entry)
{
	if (!S_ISLNK(entry.status.st_mode))
	{
		return S_ISDIR(entry.status.st_mode);
	}

	// A link: what it names, where it may be followed.
	std::string path = folder;
	if (path.back() != '/')
	{
		path += '/';
	}
	path += entry.name;
	struct stat info;
	bool notFollowed = false;
	// A link that cannot be resolved or may not be followed counts as no folder, so it is listed
	// among the files.
	return userpath::Status(path, info, &notFollowed) && !notFollowed && S_ISDIR(info.st_mode);
}

}  // namespace

std::string NormalizeMask(const std::string& mask)
{
	std::string result = mask == "." ? std::string("./") + kAllFiles : mask;
	std::replace(result.begin(), result.end(), '\\', '/');
	return result;
}

std::string GetSearchPattern(const std::string& mask)
{
	const std::string m = TrimmedMask(mask);
	const std::string::size_type slash = m.rfind('/');
	if (slash == std::string::npos)
	{
		return std::string("./") + kAllFiles;
	}

	const std::string folder = m.substr(0, slash);
	if (!folder.empty() && folder.back() == '/')
	{
		return folder + kAllFiles;
	}
	// An absolute mask such as "/data" leaves an empty folder part; the
	// result "/*.*" then searches the root folder.
	return folder + "/" + kAllFiles;
}

std::string GetFileMask(const std::string& mask)
{
	const std::string m = TrimmedMask(mask);
	const std::string::size_type slash = m.rfind('/');
	if (slash == std::string::npos)
	{
		return m;
	}

	const std::string last = m.substr(slash + 1);
	if (last.find('.') == std::string::npos)
	{
		// A last part without a dot is not used as a pattern: "data/levels" lists what matches
		// "*.*" in "data". Without a slash, the mask is returned above as it stands.
		return kAllFiles;
	}
	return last;
}

bool MatchWildcard(const std::string& name, const std::string& pattern)
{
	const std::vector<std::string> pieces = Split("*", pattern);
	if (pieces.empty())
	{
		return true;
	}

	// An end of the pattern without a star ties its piece to that end of the name. With "lev*.xml"
	// and "level1.xml", "lev" is found at 0 and ".xml" at 6, and 6 + 4 is the full length of 10.
	const bool anchoredStart = pattern.front() != '*';
	const bool anchoredEnd = pattern.back() != '*';
	std::string::size_type start = 0;
	for (size_t i = 0; i < pieces.size(); ++i)
	{
		const std::string& piece = pieces[i];
		const std::string::size_type pos = name.find(piece, start);
		if (pos == std::string::npos)
		{
			return false;
		}
		if (i == 0 && anchoredStart && pos != 0)
		{
			return false;
		}
		if (i + 1 == pieces.size() && anchoredEnd && pos + piece.size() != name.size())
		{
			return false;
		}
		// The next piece is sought behind this one, so pieces keep their order and never overlap.
		start = pos + piece.size();
	}
	return true;
}

// Makes IsEnd true before the first Read; m_entries must stay declared before m_cursor for this.
CDirectoryListing::CDirectoryListing() : m_cursor(m_entries.end()) {}

CDirectoryListing::~CDirectoryListing()
{
	m_entries.clear();
}

void CDirectoryListing::Read(const std::string& mask)
{
	m_entries.clear();
	ReadPass(mask, true);
	ReadPass(mask, false);
	// Clearing the list invalidated the old cursor, so it is set again once both passes have
	// filled the list.
	m_cursor = m_entries.begin();
}

bool CDirectoryListing::IsEnd() const
{
	return m_cursor == m_entries.end();
}

std::string CDirectoryListing::GetNext()
{
	if (m_cursor == m_entries.end())
	{
		return std::string();
	}
	return *m_cursor++;
}

void CDirectoryListing::ReadPass(const std::string& mask, bool folders)
{
	const std::string folder = SearchFolder(GetSearchPattern(mask));
	const std::string pattern = GetFileMask(mask);

	// Below the per-user folders the folder is reached as userpath.h says.
	const userpath::CDescriptor listing(userpath::OpenFolder(folder, false, userpath::FOR_READING));
	if (!listing.IsOpen())
	{
		// A folder that cannot be opened adds nothing, so the caller sees an empty list and no
		// error.
		return;
	}

	std::vector<std::string> names;
	for (const userpath::CListedEntry& entry : userpath::List(listing.Get()))
	{
		const std::string& name = entry.name;
		if (name.empty() || IsFolder(folder, entry) != folders)
		{
			continue;
		}
		// Folders are tested with a dot added, so that "*.*" also takes
		// folder names without one.
		if (MatchWildcard(folders ? name + "." : name, pattern))
		{
			names.push_back(name);
		}
	}

	// Only this pass's names are sorted before they are appended, which keeps the folders ahead of
	// the files.
	std::sort(names.begin(), names.end());
	m_entries.insert(m_entries.end(), names.begin(), names.end());
}

}  // namespace vorn
