/*
 * Tests UpdateLevels, which loads each level file of one folder through an editor and saves it
 * back under the same name. A fake editor stands in for the real one and notes the paths it gets,
 * so the tests can compare calls, file contents, the returned count and the log. Each test works
 * in a folder made anew before it and removed after it.
 */
#include "quillo_full/updatelevelstask.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"

namespace quillo {
namespace {

// An editor that "loads" files holding "<Level" and writes "rewritten"
// over what it saves; what it was asked is noted.
class CFakeRewriter : public ILevelRewriter
{
public:
	bool LoadLevel( const std::string& file ) override
	{
		loaded.push_back( file );
		// The text alone decides, so a test picks a file that loads or fails by what it writes
		// into it.
		return vorn::test::ReadTextFile( file ).find( "<Level" ) != std::string::npos;
	}
	bool SaveLevel( const std::string& file ) override
	{
		saved.push_back( file );
		// The stream is a temporary and closes at the end of this statement, so the new text is on
		// disk when UpdateLevels returns.
		std::ofstream( file, std::ios::binary ) << "<Level version=\"new\"/>";
		return true;
	}
	std::vector< std::string > loaded;
	std::vector< std::string > saved;
};

class UpdateLevelsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		folder = std::filesystem::path( ::testing::TempDir() ) / "update_levels";
		std::filesystem::remove_all( folder );
		std::filesystem::create_directories( folder / "island1" );
	}

	void TearDown() override
	{
		// One test takes away the right to write the folder; without giving it back, the files
		// inside could not be removed.
		std::filesystem::permissions( folder, std::filesystem::perms::owner_all );
		std::filesystem::remove_all( folder );
	}

	void Write( const std::string& name, const std::string& text )
	{
		std::ofstream( folder / name, std::ios::binary ) << text;
	}

	std::string Read( const std::string& name ) const { return vorn::test::ReadTextFile( ( folder / name ).string() ); }

	// Joined with a plain "/" because the results are compared as text with the paths given to the
	// editor and shown in the log.
	std::string Path( const std::string& name ) const { return folder.string() + "/" + name; }

	std::filesystem::path folder;
	CFakeRewriter editor;
};

TEST_F(UpdateLevelsTest, EveryLevelFileOfTheFolderIsLoadedAndSavedUnderItsName_InListingOrder)
{
	// Written as b before a, so the expected order cannot come from the order of creation.
	Write( "b.xml", "<Level version=\"1.5.0\"/>" );
	Write( "a.xml", "<Level version=\"1.8.0\"/>" );
	Write( "notes.txt", "<Level/>" );
	Write( "island1/level1.xml", "<Level version=\"1.0\"/>" );

	EXPECT_EQ( 2, UpdateLevels( folder.string(), editor ) );
	const std::vector< std::string > expected = { Path( "a.xml" ), Path( "b.xml" ) };
	EXPECT_EQ( expected, editor.loaded );
	EXPECT_EQ( expected, editor.saved );
	EXPECT_EQ( "<Level version=\"new\"/>", Read( "a.xml" ) ) << "a file already current is written all the same";
	EXPECT_EQ( "<Level/>", Read( "notes.txt" ) );
	EXPECT_EQ( "<Level version=\"1.0\"/>", Read( "island1/level1.xml" ) ) << "sub-folders are not visited";
}

TEST_F(UpdateLevelsTest, AFileThatDoesNotLoadStaysByteForByteWithOneLogLine)
{
	// The length of 14 is given because the text holds a zero byte, where a plain literal would
	// end after "<Lev". That byte also splits "<Level", so the fake refuses the file.
	const std::string damaged = std::string( "<Lev\0el broken", 14 );
	Write( "damaged.xml", damaged );
	Write( "good.xml", "<Level/>" );
	vorn::test::CLogCapture log;
	// The damaged file sorts before the good one, so a count of 1 also shows that a failed load
	// does not end the run.
	EXPECT_EQ( 1, UpdateLevels( folder.string(), editor ) );
	EXPECT_EQ( damaged, Read( "damaged.xml" ) );
	const std::vector< std::string > saved = { Path( "good.xml" ) };
	EXPECT_EQ( saved, editor.saved );
	EXPECT_TRUE( log.Contains( "UpdateLevels - " + Path( "damaged.xml" ) + " did not load as a level, it is left as it was" ) );
}

TEST_F(UpdateLevelsTest, ASolutionBesideTheLevelsIsNoLevelAndStays)
{
	// The text contains "<Level", so the fake would load it and write over it; UpdateLevels itself
	// has to keep such a file from being saved.
	const std::string solution = "<Playback version=\"2\"><Level version=\"1.8.0\"/></Playback>";
	Write( "level1.solution.xml", solution );
	Write( "level1.xml", "<Level/>" );
	vorn::test::CLogCapture log;
	EXPECT_EQ( 1, UpdateLevels( folder.string(), editor ) );
	EXPECT_EQ( solution, Read( "level1.solution.xml" ) );
	EXPECT_TRUE( log.Contains( "UpdateLevels - " + Path( "level1.solution.xml" ) + " holds no level, it is left as it was" ) );
}

TEST_F(UpdateLevelsTest, AnEmptyFolderWritesNothing)
{
	EXPECT_EQ( 0, UpdateLevels( folder.string(), editor ) );
	EXPECT_TRUE( editor.loaded.empty() );
	// A folder that does not exist counts as an empty one: 0 is returned and nothing is thrown.
	EXPECT_EQ( 0, UpdateLevels( ( folder / "no such folder" ).string(), editor ) );
	EXPECT_TRUE( editor.loaded.empty() );
	EXPECT_TRUE( std::filesystem::is_empty( folder / "island1" ) );
}

TEST_F(UpdateLevelsTest, AFolderThatCannotBeWrittenIsLeftAloneWithOneLogLine)
{
	if( geteuid() == 0 )
		GTEST_SKIP() << "the super-user may write every folder";
	Write( "a.xml", "<Level/>" );
	// Listing and reading still work, only writing is refused.
	std::filesystem::permissions( folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec );
	vorn::test::CLogCapture log;
	EXPECT_EQ( 0, UpdateLevels( folder.string(), editor ) );
	// The folder is tested before the first load, so the editor is not called at all.
	EXPECT_TRUE( editor.loaded.empty() );
	EXPECT_EQ( "<Level/>", Read( "a.xml" ) );
	EXPECT_TRUE( log.Contains( "UpdateLevels - the folder " + folder.string() + " cannot be written, its levels stay as they are" ) );
}

} // namespace
} // end of namespace quillo
