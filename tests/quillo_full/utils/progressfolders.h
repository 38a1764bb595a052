#ifndef TESTS_QUILLO_FULL_UTILS_PROGRESSFOLDERS_H
#define TESTS_QUILLO_FULL_UTILS_PROGRESSFOLDERS_H

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "quillo_full/options/globaloptions.h"
#include "tests/vorn/utils/xml/xmltestutils.h"

namespace quillo {
namespace test {

// A throw-away working folder (the installation) and HOME (the per-user
// folders) for the running test: made and entered by Enter, left and
// removed by Leave (or the destructor). Options made inside are written
// and dropped by Leave, into the test's folders, not the real HOME at exit.
class CProgressFolders
{
public:
	~CProgressFolders() { Leave(); }

	void Enter()
	{
		const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
		myRoot = std::filesystem::path( ::testing::TempDir() ) / ( std::string( "progress_" ) + info->test_suite_name() + "_" + info->name() );
		std::filesystem::remove_all( myRoot );
		std::filesystem::create_directories( myRoot / "work" );
		std::filesystem::create_directories( myRoot / "home" );
		myOldFolder = std::filesystem::current_path();
		std::filesystem::current_path( myRoot / "work" );
		Keep( "HOME", myOldHome, myHadHome );
		Keep( "XDG_DATA_HOME", myOldDataHome, myHadDataHome );
		setenv( "HOME", ( myRoot / "home" ).c_str(), 1 );
		unsetenv( "XDG_DATA_HOME" );
		myEntered = true;
	}

	void Leave()
	{
		if( !myEntered )
			return;
		myEntered = false;
		CGlobalOptions::Delete();
		std::filesystem::current_path( myOldFolder );
		Restore( "HOME", myOldHome, myHadHome );
		Restore( "XDG_DATA_HOME", myOldDataHome, myHadDataHome );
		std::error_code error;
		std::filesystem::remove_all( myRoot, error );
	}

	// Where the program keeps a per-user file of that relative name.
	std::string UserFile( const std::string& name ) const
	{
		return ( myRoot / "home" / ".local/share/Quillomat" / name ).string();
	}

	// The folder the test started in (the repository for tests run there).
	const std::filesystem::path& StartFolder() const { return myOldFolder; }

private:
	static void Keep( const char* name, std::string& value, bool& had )
	{
		const char* old = std::getenv( name );
		had = old != nullptr;
		value = had ? old : "";
	}

	static void Restore( const char* name, const std::string& value, bool had )
	{
		if( had )
			setenv( name, value.c_str(), 1 );
		else
			unsetenv( name );
	}

	std::filesystem::path myRoot;
	std::filesystem::path myOldFolder;
	std::string myOldHome;
	std::string myOldDataHome;
	bool myHadHome = false;
	bool myHadDataHome = false;
	bool myEntered = false;
};

// A file of the working folder, its folders made.
inline void WriteFile( const std::string& name, const std::string& text )
{
	const std::filesystem::path path( name );
	if( path.has_parent_path() )
		std::filesystem::create_directories( path.parent_path() );
	vorn::test::WriteTextFile( name, text );
}

inline std::string ReadFile( const std::string& name )
{
	return vorn::test::ReadTextFile( name );
}

// A test that runs in folders of its own.
class ProgressFolderTest : public ::testing::Test
{
protected:
	void SetUp() override { folders.Enter(); }
	void TearDown() override { folders.Leave(); }

	std::string UserFile( const std::string& name ) const { return folders.UserFile( name ); }

	CProgressFolders folders;
};

} // namespace test
} // namespace quillo

#endif
