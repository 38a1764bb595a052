#include "vorn/utils/filesystem/foreignfolders.h"

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/anotheruser.h"
#include "tests/vorn/utils/filesystem/usertree.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vorn {
namespace {

using test::OwnerOf;
using test::ReadAll;
using test::WriteFile;

class ForeignFolders : public test::CUserTree
{
protected:
	// A folder made by a start as root in the player's tree, with what it
	// saved there: a file everyone may read, one only root may, and a link.
	void LeaveRootsFolder( const std::string& folder )
	{
		ASSERT_EQ( 0, mkdir( folder.c_str(), 0755 ) ) << folder;
		WriteFile( folder + "/saved.xml", "saved by root" );
		WriteFile( folder + "/private.xml", "root's only" );
		chmod( ( folder + "/private.xml" ).c_str(), 0600 );
		ASSERT_EQ( 0, symlink( "saved.xml", ( folder + "/link.xml" ).c_str() ) );
	}
};

// The player's start after one as root (sudo keeping HOME) that made the
// map, recordings and temporary folders: each is kept aside as root left
// it and made anew as the player's, with copies of the files the player
// may read, so that saves there work again and nothing root saved is lost.
// A later start renews nothing more, and the folders kept aside stay.
TEST_F( ForeignFolders, FoldersAStartAsRootMadeAreKeptAsideAndMadeAnewForThePlayer )
{
	const test::CPlayer player;
	if( !player.another )
		GTEST_SKIP() << "needs root to leave another user's folders";
	const std::string home = myRoot + "/home";
	std::filesystem::create_directories( Data( "data/dev" ) );
	WriteFile( Data( "data/dev/gameoptions.xml" ), "the player's options" );
	for( const std::string& folder : { Data( "data/map" ), Data( "data/recordings" ), Data( "temp" ) } )
		LeaveRootsFolder( folder );
	// The player's own tree, but for what root made in it.
	for( const std::string& path : { home, home + "/data", Data( "" ), Data( "data" ), Data( "data/dev" ), Data( "data/dev/gameoptions.xml" ) } )
		ASSERT_TRUE( test::GiveToPlayer( path ) ) << path;

	const std::string report = test::RunAsPlayer( []() {
		std::string text;
		for( const foreignfolders::CRenewed& renewed : foreignfolders::RenewAtStart() )
			text += renewed.folder + " > " + renewed.keptAs + " " + std::to_string( renewed.notCopied ) + "\n";
		const bool saved = userfolders::ReplaceFile( CFileSystemUtils::GetAppDataPath( "data/map/island00_drawing.xml" ), "drawn" );
		text += saved ? "saved\n" : "not saved\n";
		text += std::to_string( foreignfolders::RenewAtStart().size() ) + " at the next start";
		return text;
	} );
	int renewed = 0;
	for( std::string::size_type at = report.find( " > " ); at != std::string::npos; at = report.find( " > ", at + 1 ) )
		++renewed;
	EXPECT_EQ( 3, renewed ) << report;
	for( const std::string& folder : { Data( "data/map" ), Data( "data/recordings" ), Data( "temp" ) } )
	{
		EXPECT_NE( std::string::npos, report.find( folder + " > " + folder + ".aside 2\n" ) ) << report;
		EXPECT_EQ( player.uid, OwnerOf( folder ) ) << folder;
		EXPECT_EQ( "saved by root", ReadAll( folder + "/saved.xml" ) ) << folder;
		EXPECT_EQ( player.uid, OwnerOf( folder + "/saved.xml" ) ) << folder;
		EXPECT_FALSE( std::filesystem::exists( std::filesystem::symlink_status( folder + "/private.xml" ) ) ) << folder;
		EXPECT_EQ( 0u, OwnerOf( folder + ".aside" ) ) << folder;
		EXPECT_EQ( "root's only", ReadAll( folder + ".aside/private.xml" ) ) << folder << ": what could not be copied stays";
	}
	EXPECT_NE( std::string::npos, report.find( "saved\n0 at the next start" ) ) << report;
	EXPECT_EQ( "drawn", ReadAll( Data( "data/map/island00_drawing.xml" ) ) );
	EXPECT_EQ( "the player's options", ReadAll( Data( "data/dev/gameoptions.xml" ) ) );
}

// The program's own folder made by a start as root goes aside whole; a
// folder of root's that the player may not move (it lies in a shared folder
// of root's, where only an entry's owner may rename it) stays, and the log says that nothing can be saved there;
// folders of root's that the player may write, and the player's own, stay
// as they are.
TEST_F( ForeignFolders, OnlyFoldersThePlayerCannotWriteButMayMoveAreRenewed )
{
	const test::CPlayer player;
	if( !player.another )
		GTEST_SKIP() << "needs root to leave another user's folders";
	const std::string home = myRoot + "/home";
	ASSERT_EQ( 0, mkdir( Data( "" ).c_str(), 0755 ) );
	WriteFile( Data( "log.txt" ), "root's log" );
	std::filesystem::create_directories( Data( "data/map" ) );
	ASSERT_EQ( 0, mkdir( Documents( "" ).c_str(), 0755 ) );
	ASSERT_EQ( 0, mkdir( Documents( "My Levels" ).c_str(), 0777 ) );
	chmod( Documents( "My Levels" ).c_str(), 01777 );
	ASSERT_EQ( 0, mkdir( Documents( "My Levels/Fixed" ).c_str(), 0755 ) );
	for( const std::string& path : { home, home + "/data", home + "/documents", Documents( "" ) } )
		ASSERT_TRUE( test::GiveToPlayer( path ) ) << path;

	const std::string report = test::RunAsPlayer( []() {
		test::CLogCapture log;
		std::string text;
		for( const foreignfolders::CRenewed& renewed : foreignfolders::RenewAtStart() )
			text += renewed.folder + " > " + renewed.keptAs + "\n";
		return text + log.Joined();
	} );
	EXPECT_EQ( 0u, report.find( Data( "" ).substr( 0, Data( "" ).size() - 1 ) + " > " + home + "/data/Quillomat.aside\n" ) ) << report;
	EXPECT_EQ( std::string::npos, report.find( "My Levels >" ) ) << "a folder the player may write stays";
	EXPECT_EQ( std::string::npos, report.find( "Fixed >" ) ) << report;
	EXPECT_NE( std::string::npos, report.find( "The folder " + Documents( "My Levels/Fixed" ) + " is another user's (uid 0), who made it "
		"in a start of the game, and it cannot be moved aside (" ) ) << report;
	EXPECT_EQ( player.uid, OwnerOf( Data( "" ) ) );
	EXPECT_EQ( "root's log", ReadAll( Data( "log.txt" ) ) );
	EXPECT_EQ( player.uid, OwnerOf( Data( "data/map" ) ) ) << "copied whole, folders below too";
	EXPECT_EQ( 0u, OwnerOf( Documents( "My Levels" ) ) );
	EXPECT_EQ( 0u, OwnerOf( Documents( "My Levels/Fixed" ) ) );
}

} // namespace
} // namespace vorn
