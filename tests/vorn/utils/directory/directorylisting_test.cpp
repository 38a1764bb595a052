#include "vorn/utils/directory/directorylisting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace vorn {
namespace {

TEST(DirectoryListingTest, SearchPatternAndFileMask)
{
	// Backslashes become slashes and outer blanks are dropped. A last part with a dot is the file
	// pattern; one without is discarded in favour of "*.*", so "data/levels" searches data, while
	// "data/levels/" searches levels.
	const struct
	{
		const char* mask;
		const char* search;
		const char* pattern;
	} cases[] = {
		{"data/levels/*.xml", "data/levels/*.*", "*.xml"},
		{".", "./*.*", "*.*"},
		{"data/levels", "data/*.*", "*.*"},
		{"data\\levels\\*.png", "data/levels/*.*", "*.png"},
		{"  data/levels/*.xml\t", "data/levels/*.*", "*.xml"},
		{"*.xml", "./*.*", "*.xml"},
		{"data//x.xml", "data/*.*", "x.xml"},
		{"data/levels/", "data/levels/*.*", "*.*"},
		{"/data", "/*.*", "*.*"},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(c.search, GetSearchPattern(c.mask)) << c.mask;
		EXPECT_EQ(c.pattern, GetFileMask(c.mask)) << c.mask;
	}
	EXPECT_EQ("./*.*", NormalizeMask("."));
	EXPECT_EQ("a/b/c", NormalizeMask("a\\b/c"));
}

TEST(DirectoryListingTest, MatchWildcard)
{
	// Matching respects case and must use up the whole name. A star does not retry later places:
	// for "a.xml.xml" it stops at the first dot, and the second ".xml" is left over. "*.*" needs a
	// real dot, so "README" fails.
	const struct
	{
		const char* name;
		const char* pattern;
		bool matches;
	} cases[] = {
		{"level1.xml", "*.xml", true},
		{"LEVEL.XML", "*.xml", false},
		{"a.xml.xml", "*.xml", false},
		{"levels.", "*.xml", false},
		{"ab", "a*b", true},
		{"axxb", "a*b", true},
		{"xab", "a*b", false},
		{"abx", "a*b", false},
		{"README", "*.*", false},
		{"README.", "*.*", true},
		{"anything", "*", true},
		{"anything", "**", true},
		{"", "*", true},
		{"exact", "exact", true},
		{"exact2", "exact", false},
		{"a.b.c", "*.b.*", true},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(c.matches, MatchWildcard(c.name, c.pattern)) << c.name << " ~ " << c.pattern;
	}
}

class DirectoryListingFolderTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// mkdtemp writes the final name over the X characters, so this has to be a writable array
		// and not a pointer to a literal.
		char pattern[] = "/tmp/vorn_listing_XXXXXX";
		ASSERT_NE(nullptr, mkdtemp(pattern));
		m_root = pattern;
		for (const char* folder : {"zeta", "alpha", "dotted.dir", "levels"})
		{
			ASSERT_EQ(0, mkdir((m_root + "/" + folder).c_str(), 0700));
		}
		for (const char* file : {"b.xml", "a.xml", "README", "notes.txt", "c.XML", "d.xml.bak", "levels/one.xml"})
		{
			std::ofstream(m_root + "/" + file) << "x";
		}
		// A link to a folder is included to check that it is listed among the folders.
		ASSERT_EQ(0, symlink((m_root + "/alpha").c_str(), (m_root + "/link").c_str()));
	}

	void TearDown() override
	{
		// rm removes the link itself and does not follow it into its target.
		const std::string command = "rm -rf '" + m_root + "'";
		EXPECT_EQ(0, std::system(command.c_str()));
	}

	// Reads a mask and drains the listing into a vector. Each use also checks that reading past
	// the end gives an empty string and leaves the listing at its end.
	static std::vector<std::string> List(const std::string& mask)
	{
		CDirectoryListing listing;
		listing.Read(mask);
		std::vector<std::string> names;
		while (!listing.IsEnd())
		{
			names.push_back(listing.GetNext());
		}
		EXPECT_EQ("", listing.GetNext());
		EXPECT_TRUE(listing.IsEnd());
		return names;
	}

	std::string m_root;
};

TEST_F(DirectoryListingFolderTest, XmlMaskTakesOnlyFilesEndingInXml)
{
	// c.XML is left out for its case and d.xml.bak for its ending; no folders appear under this
	// mask.
	EXPECT_EQ((std::vector<std::string>{"a.xml", "b.xml"}), List(m_root + "/*.xml"));
}

TEST_F(DirectoryListingFolderTest, AllMaskListsSortedFoldersThenDottedFiles)
{
	// Folders come first, even those without a dot, then files, each group sorted. README has no
	// dot and is missing, and one.xml is absent because subfolders are not entered.
	const std::vector<std::string> expected = {"alpha", "dotted.dir", "levels", "link", "zeta",
											   "a.xml", "b.xml", "c.XML", "d.xml.bak", "notes.txt"};
	EXPECT_EQ(expected, List(m_root + "/*.*"));
	// A last part without a dot lists its folder.
	EXPECT_EQ(expected, List(m_root + "/nothing"));
}

TEST_F(DirectoryListingFolderTest, WorkingFolderMask)
{
	char previous[4096];
	// The working folder belongs to the whole process, so it is saved here and restored before the
	// names are compared.
	ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
	ASSERT_EQ(0, chdir((m_root + "/levels").c_str()));
	const std::vector<std::string> names = List(".");
	ASSERT_EQ(0, chdir(previous));
	EXPECT_EQ((std::vector<std::string>{"one.xml"}), names);
}

TEST_F(DirectoryListingFolderTest, ReadReplacesTheListAndMissingFoldersGiveNothing)
{
	CDirectoryListing listing;
	listing.Read(m_root + "/*.txt");
	EXPECT_FALSE(listing.IsEnd());
	// The earlier result still has an unread name; reading a missing folder must discard it and
	// leave an empty list.
	listing.Read(m_root + "/missing/*.xml");
	EXPECT_TRUE(listing.IsEnd());
	EXPECT_EQ("", listing.GetNext());

	CDirectoryListing unread;
	EXPECT_TRUE(unread.IsEnd());
	EXPECT_EQ("", unread.GetNext());
}

}  // namespace
}  // namespace vorn
