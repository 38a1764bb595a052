#include "vorn/utils/filesystem/foreignfolders.h"

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/anotheruser.h"
#include "tests/vorn/utils/filesystem/usertree.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn {
namespace {

using test::OwnerOf;
using test::ReadAll;
using test::WriteFile;

const long long MB = 1024 * 1024;

// A disk of that many megabytes of the test's own (a tmpfs) on the folder
// while it lives, where the room the copies take is measured alone. It
// needs root, in mounts of the test's own that leave the machine's alone;
// where there are none, the folder stays on the test's disk.
class CSmallDisk
{
public:
	CSmallDisk( const std::string& folder, long long megabytes ) : myFolder( folder )
	{
		static const bool ownMounts = unshare( CLONE_NEWNS ) == 0 && mount( nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr ) == 0;
		const std::string options = "size=" + std::to_string( megabytes ) + "m,mode=0755";
		myMounted = ownMounts && mount( "tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str() ) == 0;
	}
	~CSmallDisk()
	{
		if( myMounted )
			umount2( myFolder.c_str(), MNT_DETACH );
	}
	bool IsMounted() const { return myMounted; }
	long long FreeBytes() const
	{
		struct statvfs disk;
		return statvfs( myFolder.c_str(), &disk ) == 0 ? static_cast< long long >( disk.f_bavail ) * static_cast< long long >( disk.f_frsize ) : -1;
	}

private:
	CSmallDisk( const CSmallDisk& ) = delete;
	CSmallDisk& operator=( const CSmallDisk& ) = delete;

	std::string myFolder;
	bool myMounted = false;
};

// What another user left: 64 KB of a pattern.
std::string LeftBytes()
{
	std::string run( 64 * 1024, '\0' );
	for( std::string::size_type i = 0; i < run.size(); ++i )
		run[ i ] = static_cast< char >( 'a' + i % 23 );
	return run;
}

// A file of that size with a run at each offset and holes between.
void WriteWithHoles( const std::string& path, long long size, const std::vector< long long >& runs )
{
	const int file = open( path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644 );
	ASSERT_LE( 0, file ) << path;
	EXPECT_EQ( 0, ftruncate( file, size ) );
	const std::string run = LeftBytes();
	for( long long at : runs )
		EXPECT_EQ( static_cast< ssize_t >( run.size() ), pwrite( file, run.data(), run.size(), at ) );
	close( file );
}

// A file of that size with no hole.
void WriteFull( const std::string& path, long long size )
{
	std::ofstream out( path.c_str(), std::ios::binary );
	const std::string chunk( MB, 'x' );
	for( long long written = 0; written < size; written += MB )
		out.write( chunk.data(), static_cast< std::streamsize >( std::min( MB, size - written ) ) );
}

std::string BytesAt( const std::string& path, long long at, std::string::size_type count )
{
	std::string bytes( count, '?' );
	const int file = open( path.c_str(), O_RDONLY );
	const ssize_t n = file >= 0 ? pread( file, &bytes[ 0 ], count, at ) : -1;
	if( file >= 0 )
		close( file );
	return n == static_cast< ssize_t >( count ) ? bytes : std::string();
}

long long BytesOnDisk( const std::string& path )
{
	struct stat status;
	return lstat( path.c_str(), &status ) == 0 ? static_cast< long long >( status.st_blocks ) * 512 : -1;
}

// The entries below the folder, itself not counted.
int EntriesBelow( const std::string& folder )
{
	int count = 0;
	for( auto it = std::filesystem::recursive_directory_iterator( folder ); it != std::filesystem::recursive_directory_iterator(); ++it )
		++count;
	return count;
}

// The order the game gives the copies: the player's solutions first.
int SolutionsFirst( const std::string& path )
{
	const std::string ending = ".xml";
	return path.find( "/My Solutions/" ) != std::string::npos && path.size() > ending.size() &&
		path.compare( path.size() - ending.size(), ending.size(), ending ) == 0 ? 0 : 1;
}

// The player's start, which renews what another user left: a line
// "<folder> > <kept as> <not copied>" for each, "+" after it when not all
// was listed, then the log's lines.
std::string PlayersStart()
{
	return test::RunAsPlayer( []() {
		test::CLogCapture log;
		std::string text;
		for( const foreignfolders::CRenewed& renewed : foreignfolders::RenewAtStart() )
			text += renewed.folder + " > " + renewed.keptAs + " " + std::to_string( renewed.notCopied ) +
				( renewed.notAllListed ? "+" : "" ) + "\n";
		return text + log.Joined();
	} );
}

class ForeignFolders : public test::CUserTree
{
protected:
	void TearDown() override
	{
		foreignfolders::SetCopyRank( nullptr );
		test::CUserTree::TearDown();
	}

	// The home on a disk of that size of its own, while the answer lives;
	// its folders as the fixture made them.
	std::unique_ptr< CSmallDisk > SmallHome( long long megabytes )
	{
		std::unique_ptr< CSmallDisk > disk( new CSmallDisk( myRoot + "/home", megabytes ) );
		for( const std::string& folder : { myRoot + "/home/data", myRoot + "/home/documents" } )
		{
			mkdir( folder.c_str(), 0755 );
			chmod( folder.c_str(), 0755 );
		}
		return disk;
	}

	// The player's own folders, down to where another user's begin.
	void GiveToPlayer( const std::vector< std::string >& paths )
	{
		for( const std::string& path : paths )
			ASSERT_TRUE( test::GiveToPlayer( path ) ) << path;
	}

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
	EXPECT_NE( std::string::npos, report.find( "The folder " + Documents( "My Levels/Fixed" ) + " is another user's (uid 0), and it cannot be "
		"moved aside (" ) ) << report;
	EXPECT_EQ( player.uid, OwnerOf( Data( "" ) ) );
	EXPECT_EQ( "root's log", ReadAll( Data( "log.txt" ) ) );
	EXPECT_EQ( player.uid, OwnerOf( Data( "data/map" ) ) ) << "copied whole, folders below too";
	EXPECT_EQ( 0u, OwnerOf( Documents( "My Levels" ) ) );
	EXPECT_EQ( 0u, OwnerOf( Documents( "My Levels/Fixed" ) ) );
}

// A file with holes that another user left, of a gigabyte with 192 KB in
// it, is copied with its holes: the copy reads as the file does and takes
// its data's room only, on a disk far smaller than the file's size.
TEST_F( ForeignFolders, AFileWithHolesIsCopiedWithItsHoles )
{
	const test::CPlayer player;
	if( !player.another )
		GTEST_SKIP() << "needs root to leave another user's folders";
	const std::unique_ptr< CSmallDisk > disk = SmallHome( 400 );
	const long long size = 1024 * MB;
	const std::vector< long long > runs = { 0, size / 2, size - 64 * 1024 };
	std::filesystem::create_directories( Data( "data" ) );
	ASSERT_EQ( 0, mkdir( Data( "data/recordings" ).c_str(), 0755 ) );
	WriteWithHoles( Data( "data/recordings/long.rec" ), size, runs );
	ASSERT_LT( BytesOnDisk( Data( "data/recordings/long.rec" ) ), 50 * MB ) << "this file system keeps holes";
	GiveToPlayer( { myRoot + "/home", myRoot + "/home/data", Data( "" ), Data( "data" ) } );
	const long long freeBefore = disk->FreeBytes();

	const std::string report = PlayersStart();
	EXPECT_EQ( 0u, report.find( Data( "data/recordings" ) + " > " + Data( "data/recordings.aside" ) + " 0\n" ) ) << report;
	const std::string copy = Data( "data/recordings/long.rec" );
	EXPECT_EQ( player.uid, OwnerOf( copy ) );
	EXPECT_EQ( static_cast< std::uintmax_t >( size ), std::filesystem::file_size( copy ) );
	EXPECT_LT( BytesOnDisk( copy ), 50 * MB );
	if( disk->IsMounted() )
	{
		EXPECT_LT( freeBefore - disk->FreeBytes(), 50 * MB ) << "the room the copy took";
	}
	for( long long at : runs )
		EXPECT_EQ( LeftBytes(), BytesAt( copy, at, LeftBytes().size() ) ) << at;
	EXPECT_EQ( std::string( 4096, '\0' ), BytesAt( copy, size / 4, 4096 ) ) << "a hole reads as zeros";
	EXPECT_EQ( std::string( 4096, '\0' ), BytesAt( copy, size - 128 * 1024, 4096 ) );
}

// The copies keep to their bounds: so many entries, so many bytes, and
// the disk's room; the player's solution is copied first, whatever else
// the folder holds. What was left out lies in the folder kept aside, under
// its real name, and the log says how much and where.
TEST_F( ForeignFolders, TheCopiesKeepToTheirBoundsAndSayWhatLiesOnlyInTheFolderKeptAside )
{
	const test::CPlayer player;
	if( !player.another )
		GTEST_SKIP() << "needs root to leave another user's folders";
	const struct
	{
		const char* name;
		long long megabytes;
		// Needs a disk of its own to show.
		bool ownDisk;
		// What another user left, as root; the folder renewed and where it is kept.
		std::function< void() > leave;
		std::string folder;
		std::string keptAs;
		std::vector< std::string > copied;
		std::vector< std::string > notCopied;
	} cases[] = {
		{ "more entries than the copies make", 1024, false, [ this ]() {
			// A folder of more files than the copies make is listed before
			// the solutions whichever way the folder is listed.
			ASSERT_EQ( 0, mkdir( Documents( "" ).c_str(), 0755 ) );
			for( const char* folder : { "Downloads", "My Solutions", "Pictures" } )
			{
				ASSERT_EQ( 0, mkdir( Documents( folder ).c_str(), 0755 ) );
				for( int i = 0; i < 20100 && std::string( folder ) != "My Solutions"; ++i )
					WriteFile( Documents( folder + ( "/" + std::to_string( i ) ) ), "d" );
			}
			WriteFile( Documents( "My Solutions/level01_20240101.xml" ), "the player's solution" );
		}, Documents( "" ).substr( 0, Documents( "" ).size() - 1 ), myRoot + "/home/documents/Quillomat.aside",
			{ "My Solutions/level01_20240101.xml" }, {} },
		{ "more bytes than the copies write", 1024, false, [ this ]() {
			std::filesystem::create_directories( Data( "data" ) );
			GiveToPlayer( { Data( "" ), Data( "data" ) } );
			ASSERT_EQ( 0, mkdir( Data( "data/recordings" ).c_str(), 0755 ) );
			WriteFull( Data( "data/recordings/short.rec" ), 100 * MB );
			WriteFull( Data( "data/recordings/long.rec" ), 200 * MB );
		}, Data( "data/recordings" ), Data( "data/recordings.aside" ), { "short.rec" }, { "long.rec" } },
		{ "a disk with little room", 400, true, [ this ]() {
			std::filesystem::create_directories( Data( "data" ) );
			GiveToPlayer( { Data( "" ), Data( "data" ) } );
			for( const char* folder : { "data/map", "data/map.aside", "data/map.aside2" } )
				ASSERT_EQ( 0, mkdir( Data( folder ).c_str(), 0755 ) );
			WriteFile( Data( "data/map/island00_drawing.xml" ), "<MapDrawing/>" );
			WriteFull( Data( "data/map/photo.png" ), 100 * MB );
		}, Data( "data/map" ), Data( "data/map.aside3" ), { "island00_drawing.xml" }, { "photo.png" } },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.name );
		{
			const std::unique_ptr< CSmallDisk > disk = SmallHome( c.megabytes );
			if( c.ownDisk && !disk->IsMounted() )
			{
				// Root without the right to mount (a container): the room on
				// the machine's own disk cannot be set.
				std::cerr << "skipped \"" << c.name << "\": no disk of the test's own could be made" << std::endl;
				continue;
			}
			GiveToPlayer( { myRoot + "/home", myRoot + "/home/data", myRoot + "/home/documents" } );
			c.leave();
			foreignfolders::SetCopyRank( &SolutionsFirst );

			const std::string report = PlayersStart();
			const int left = EntriesBelow( c.keptAs );
			const int made = EntriesBelow( c.folder );
			EXPECT_EQ( 0u, report.find( c.folder + " > " + c.keptAs + " " + std::to_string( left - made ) + "\n" ) ) << report.substr( 0, 2000 );
			EXPECT_LE( made, 20000 );
			EXPECT_LT( made, left );
			for( const std::string& name : c.copied )
			{
				EXPECT_EQ( ReadAll( c.keptAs + "/" + name ), ReadAll( c.folder + "/" + name ) ) << name;
				EXPECT_EQ( player.uid, OwnerOf( c.folder + "/" + name ) ) << name;
			}
			for( const std::string& name : c.notCopied )
			{
				EXPECT_FALSE( std::filesystem::exists( c.folder + "/" + name ) ) << name;
				EXPECT_TRUE( std::filesystem::exists( c.keptAs + "/" + name ) ) << name;
			}
			EXPECT_NE( std::string::npos, report.find( "it is kept as " + c.keptAs + ", and a new one of this user's holds copies of its "
				"files; " + std::to_string( left - made ) + " of its entries were not copied and lie in " + c.keptAs + " only (" ) ) <<
				report.substr( 0, 2000 );
		}
		std::filesystem::remove_all( myRoot + "/home" );
		ASSERT_EQ( 0, mkdir( ( myRoot + "/home" ).c_str(), 0755 ) );
	}
}

} // namespace
} // namespace vorn
