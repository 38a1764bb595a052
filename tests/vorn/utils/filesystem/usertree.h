#ifndef TESTS_VORN_UTILS_FILESYSTEM_USERTREE_H
#define TESTS_VORN_UTILS_FILESYSTEM_USERTREE_H

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/vorn/utils/filesystem/anotheruser.h"
#include "vorn/utils/filesystem/damagedfiles.h"

namespace vorn {
namespace test {

inline void WriteFile( const std::string& path, const std::string& content )
{
	std::ofstream( path.c_str(), std::ios::binary ) << content;
}

inline std::string ReadAll( const std::string& path )
{
	std::ifstream in( path.c_str(), std::ios::binary );
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

inline bool IsLink( const std::string& path )
{
	struct stat entry;
	return lstat( path.c_str(), &entry ) == 0 && S_ISLNK( entry.st_mode );
}

inline uid_t OwnerOf( const std::string& path )
{
	struct stat entry;
	return lstat( path.c_str(), &entry ) == 0 ? entry.st_uid : static_cast< uid_t >( -1 );
}

// The per-user folders of a player of the test's own, in a folder the
// player can reach, with a folder outside them for what links name. As
// root the test is a start with the player's home (sudo keeping HOME), and
// the player is "nobody"; otherwise the player's links are the test's own.
class CUserTree : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
		const std::string scratch = test::PlayerScratchFolder();
		ASSERT_FALSE( scratch.empty() );
		// A tree of its own in each run, also when the program runs the test
		// again (--gtest_repeat): the log hears of a refused entry once per
		// process, by its path.
		static int runs = 0;
		myRoot = scratch + "/userpath_" + name + "_" + std::to_string( ++runs );
		std::filesystem::remove_all( myRoot );
		for( const std::string& folder : { myRoot, myRoot + "/home", myRoot + "/home/data", myRoot + "/home/documents", myRoot + "/outside" } )
		{
			ASSERT_EQ( 0, mkdir( folder.c_str(), 0755 ) ) << folder;
			chmod( folder.c_str(), 0755 );
		}
		SaveVariable( "XDG_DATA_HOME", myRoot + "/home/data" );
		SaveVariable( "XDG_DOCUMENTS_DIR", myRoot + "/home/documents" );
	}

	void TearDown() override
	{
		for( const auto& variable : mySaved )
			setenv( variable.first.c_str(), variable.second.c_str(), 1 );
		damagedfiles::ForgetAll();
		std::filesystem::remove_all( myRoot );
	}

	void SaveVariable( const char* name, const std::string& value )
	{
		const char* own = std::getenv( name );
		mySaved.emplace_back( name, own ? own : "" );
		setenv( name, value.c_str(), 1 );
	}

	std::string Data( const std::string& name ) const { return myRoot + "/home/data/Quillomat/" + name; }
	std::string Documents( const std::string& name ) const { return myRoot + "/home/documents/Quillomat/" + name; }
	std::string Outside( const std::string& name ) const { return myRoot + "/outside/" + name; }

	// A link of the player's at the path to what lies outside.
	void PlantLink( const std::string& path, const std::string& target )
	{
		std::filesystem::create_directories( std::filesystem::path( path ).parent_path() );
		ASSERT_EQ( 0, symlink( target.c_str(), path.c_str() ) ) << path;
		ASSERT_TRUE( test::GiveToPlayer( path ) );
	}

	std::string myRoot;
	std::vector< std::pair< std::string, std::string > > mySaved;
};

} // end of namespace test
} // end of namespace vorn

#endif
