#include "vorn/utils/filesystem/foreignfolders.h"

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/anotheruser.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "tests/vorn/utils/filesystem/openingwatch.h"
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
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vorn {
namespace {

using test::OwnerOf;
using test::ReadAll;
using test::WriteFile;

const long long MB = 1024 * 1024;

// A disk of that many megabytes of the test's own (a tmpfs) on the folder
// while it lives, where the room the copies take is measured alone; with
// entries given, it holds so many files and folders at most. It needs root,
// in mounts of the test's own that leave the machine's alone; where there
// are none, the folder stays on the test's disk.
class CSmallDisk
{
public:
	CSmallDisk( const std::string& folder, long long megabytes, long long entries = 0 ) : myFolder( folder )
	{
		static const bool ownMounts = unshare( CLONE_NEWNS ) == 0 && mount( nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr ) == 0;
		const std::string options = "size=" + std::to_string( megabytes ) + "m,mode=0755" +
			( entries > 0 ? ",nr_inodes=" + std::to_string( entries ) : std::string() );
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
	const std::string& Folder() const { return myFolder; }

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

bool EndsWith( const std::string& text, const std::string& end )
{
	return text.size() >= end.size() && text.compare( text.size() - end.size(), end.size(), end ) == 0;
}

// The order the game gives the copies: the player's solutions first, then
// the map's drawings and colours, which are the player's own too; the rest
// is none of the player's own.
int OwnFilesFirst( const std::string& path )
{
	if( path.find( "/My Solutions/" ) != std::string::npos && EndsWith( path, ".xml" ) )
		return 0;
	if( path.find( "/data/map/" ) != std::string::npos && EndsWith( path, ".xml" ) )
		return 1;
	return foreignfolders::RANK_OF_OTHER_FILES;
}

// The player's start, which renews what another user left: a line
// "<folder> > <kept as> <not copied>" for each, "+" after it when not all
// was listed, " no room" when the disk had too little; with a file given,
// a line that says whether the player's save of it worked afterwards; then
// the log's lines.
std::string PlayersStart( const std::string& saved = std::string() )
{
	return test::RunAsPlayer( [ &saved ]() {
		test::CLogCapture log;
		std::string text;
		for( const foreignfolders::CRenewed& renewed : foreignfolders::RenewAtStart() )
			text += renewed.folder + " > " + renewed.keptAs + " " + std::to_string( renewed.notCopied ) +
				( renewed.notAllListed ? "+" : "" ) + ( renewed.noRoom ? " no room" : "" ) + "\n";
		if( !saved.empty() )
			text += userfolders::ReplaceFile( saved, "saved after the start" ) ? "saved\n" :
				"not saved (" + std::string( std::strerror( errno ) ) + ")\n";
		return text + log.Joined();
	} );
}

// The lines of the text that hold the words.
int LinesWith( const std::string& text, const std::string& words )
{
	int lines = 0;
	std::istringstream in( text );
	for( std::string line; std::getline( in, line ); )
		lines += line.find( words ) != std::string::npos ? 1 : 0;
	return lines;
}

// The names of the files below the folder that end so.
std::vector< std::string > FilesEnding( const std::string& folder, const std::string& end )
{
	std::vector< std::string > found;
	std::error_code error;
	for( auto it = std::filesystem::recursive_directory_iterator( folder, error ); it != std::filesystem::recursive_directory_iterator(); ++it )
	{
		if( EndsWith( it->path().string(), end ) )
			found.push_back( it->path().string() );
	}
	return found;
}

// The folder and each entry below it as it stands: by its path there ("" for
// the folder), its inode, owner and kind, and a file's bytes (their count and
// hash).
std::map< std::string, std::string > EntriesAsTheyStand( const std::string& folder )
{
	std::map< std::string, std::string > entries;
	const auto note = [ &folder, &entries ]( const std::string& path ) {
		struct stat status;
		if( lstat( path.c_str(), &status ) != 0 )
			return;
		const std::string bytes = S_ISREG( status.st_mode ) ? ReadAll( path ) : std::string();
		entries[ path.substr( folder.size() ) ] = "inode " + std::to_string( status.st_ino ) + " of uid " +
			std::to_string( status.st_uid ) + ( S_ISREG( status.st_mode ) ? ", a file of " + std::to_string( bytes.size() ) +
			" bytes " + std::to_string( std::hash< std::string >()( bytes ) ) : S_ISDIR( status.st_mode ) ? ", a folder" : ", no file" );
	};
	note( folder );
	std::error_code error;
	for( auto it = std::filesystem::recursive_directory_iterator( folder, error ); it != std::filesystem::recursive_directory_iterator(); ++it )
		note( it->path().string() );
	return entries;
}

// The entries of the first that the second lacks or holds otherwise, one a
// line.
std::string NotAsTheyStood( const std::map< std::string, std::string >& before, const std::map< std::string, std::string >& after )
{
	std::string changed;
	for( const auto& entry : before )
	{
		const auto now = after.find( entry.first );
		if( now == after.end() )
			changed += entry.first + " is gone\n";
		else if( now->second != entry.second )
			changed += entry.first + " was " + entry.second + ", is " + now->second + "\n";
	}
	return changed;
}

class ForeignFolders : public test::CUserTree
{
protected:
	void TearDown() override
	{
		foreignfolders::SetCopyRank( nullptr );
		test::CUserTree::TearDown();
	}

	// The home on a disk of that size of its own (and of so many entries at
	// most, when given), while the answer lives; its folders as the fixture
	// made them.
	std::unique_ptr< CSmallDisk > SmallHome( long long megabytes, long long entries = 0 )
	{
		std::unique_ptr< CSmallDisk > disk( new CSmallDisk( myRoot + "/home", megabytes, entries ) );
		for( const std::string& folder : { myRoot + "/home/data", myRoot + "/home/documents" } )
		{
			mkdir( folder.c_str(), 0755 );
			chmod( folder.c_str(), 0755 );
		}
		return disk;
	}

	// The home on a disk of that size of its own, with root's map folder
	// in the player's folders; none without root or a disk of its own.
	std::unique_ptr< CSmallDisk > MapOfRootsOnSmallHome( long long megabytes )
	{
		std::unique_ptr< CSmallDisk > disk;
		if( !test::CPlayer().another || !( disk = SmallHome( megabytes ) )->IsMounted() )
			return std::unique_ptr< CSmallDisk >();
		std::filesystem::create_directories( Data( "data/map" ) );
		GiveToPlayer( { myRoot + "/home", myRoot + "/home/data", Data( "" ), Data( "data" ) } );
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

// A folder of root's goes aside only where nothing stands: an empty folder
// that came to its kept name between the look for a free name and the
// rename (another program of the player's) is not taken over, and root's
// folder stays where it is, with the log line that nothing can be saved in
// it.
TEST_F( ForeignFolders, PuttingAFolderAsideNeverReplacesWhatCameToItsName )
{
	const test::CPlayer player;
	if( !player.another || !test::CFileCalls::Available() )
		GTEST_SKIP() << "needs root to leave another user's folder, and the file calls";
	const std::string home = myRoot + "/home";
	std::filesystem::create_directories( Data( "data" ) );
	LeaveRootsFolder( Data( "data/map" ) );
	GiveToPlayer( { home, home + "/data", Data( "" ), Data( "data" ) } );

	const std::string planted = Data( "data/map.aside.copying" );
	const std::string report = test::RunAsPlayer( [ planted ]() {
		test::CLogCapture log;
		std::string text;
		{
			test::CFileCalls recorded( planted + "/outside" );
			recorded.BeforeRename( []( int folder, const char* name ) {
				if( std::string( name ) == "map.aside.copying" )
					mkdirat( folder, name, 0755 );
			} );
			text += std::to_string( foreignfolders::RenewAtStart().size() ) + " renewed\n";
		}
		return text + log.Joined();
	} );
	EXPECT_NE( std::string::npos, report.find( "0 renewed\n" ) ) << report;
	EXPECT_NE( std::string::npos, report.find( "cannot be moved aside (File exists): nothing can be saved in it" ) ) << report;
	EXPECT_TRUE( std::filesystem::is_directory( planted ) ) << report;
	EXPECT_EQ( player.uid, OwnerOf( planted ) ) << "the planted folder is the player's";
	EXPECT_EQ( 0u, OwnerOf( Data( "data/map" ) ) );
	EXPECT_EQ( "saved by root", ReadAll( Data( "data/map/saved.xml" ) ) );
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
// the disk's room in bytes and in entries; the player's own files are
// copied first, whatever else the folder holds, and on a disk of any room
// as long as they and their saves fit. What was left out lies in the folder
// kept aside, under its real name, and the log says how much and where.
// The player's saves that follow find room.
TEST_F( ForeignFolders, TheCopiesKeepToTheirBoundsAndSayWhatLiesOnlyInTheFolderKeptAside )
{
	const test::CPlayer player;
	if( !player.another )
		GTEST_SKIP() << "needs root to leave another user's folders";
	const struct
	{
		const char* name;
		long long megabytes;
		// Of the disk of its own; 0 for as many as the system gives.
		long long entries;
		// Needs a disk of its own to show.
		bool ownDisk;
		// What another user left, as root; the folder renewed and where it is kept.
		std::function< void() > leave;
		std::string folder;
		std::string keptAs;
		std::vector< std::string > copied;
		std::vector< std::string > notCopied;
		// Left out for the room on the disk.
		bool noRoom;
	} cases[] = {
		{ "more entries than the copies make", 1024, 0, false, [ this ]() {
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
			{ "My Solutions/level01_20240101.xml" }, {}, false },
		{ "more bytes than the copies write", 1024, 0, false, [ this ]() {
			std::filesystem::create_directories( Data( "data" ) );
			GiveToPlayer( { Data( "" ), Data( "data" ) } );
			ASSERT_EQ( 0, mkdir( Data( "data/recordings" ).c_str(), 0755 ) );
			WriteFull( Data( "data/recordings/short.rec" ), 100 * MB );
			WriteFull( Data( "data/recordings/long.rec" ), 200 * MB );
		}, Data( "data/recordings" ), Data( "data/recordings.aside" ), { "short.rec" }, { "long.rec" }, false },
		{ "a disk with little room", 400, 0, true, [ this ]() {
			std::filesystem::create_directories( Data( "data" ) );
			GiveToPlayer( { Data( "" ), Data( "data" ) } );
			for( const char* folder : { "data/map", "data/map.aside", "data/map.aside2" } )
				ASSERT_EQ( 0, mkdir( Data( folder ).c_str(), 0755 ) );
			WriteFile( Data( "data/map/island00_drawing.xml" ), "<MapDrawing/>" );
			WriteFull( Data( "data/map/photo.png" ), 100 * MB );
		}, Data( "data/map" ), Data( "data/map.aside3" ), { "island00_drawing.xml" }, { "photo.png" }, true },
		{ "a disk with less room than the copies of the rest leave", 200, 0, true, [ this ]() {
			// Too little for a picture, room for the player's own drawing
			// and colours of a few bytes.
			std::filesystem::create_directories( Data( "data" ) );
			GiveToPlayer( { Data( "" ), Data( "data" ) } );
			ASSERT_EQ( 0, mkdir( Data( "data/map" ).c_str(), 0755 ) );
			WriteFile( Data( "data/map/island00_drawing.xml" ), "<MapDrawing/>" );
			WriteFile( Data( "data/map/map_colors.xml" ), "<MapColors/>" );
			WriteFull( Data( "data/map/photo.png" ), 10 * MB );
		}, Data( "data/map" ), Data( "data/map.aside" ), { "island00_drawing.xml", "map_colors.xml" }, { "photo.png" }, true },
		{ "a disk of few entries", 1024, 40000, true, [ this ]() {
			// Small files that would take every entry left, and the
			// player's own drawing after them.
			std::filesystem::create_directories( Data( "data" ) );
			GiveToPlayer( { Data( "" ), Data( "data" ) } );
			ASSERT_EQ( 0, mkdir( Data( "data/map" ).c_str(), 0755 ) );
			for( int i = 0; i < 20100; ++i )
				WriteFile( Data( "data/map/" + std::to_string( i ) ), "d" );
			WriteFile( Data( "data/map/island00_drawing.xml" ), "<MapDrawing>a drawing of the player's</MapDrawing>" );
		}, Data( "data/map" ), Data( "data/map.aside" ), { "island00_drawing.xml" }, {}, true },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.name );
		{
			const std::unique_ptr< CSmallDisk > disk = SmallHome( c.megabytes, c.entries );
			if( c.ownDisk && !disk->IsMounted() )
			{
				// Root without the right to mount (a container): the room on
				// the machine's own disk cannot be set.
				std::cerr << "skipped \"" << c.name << "\": no disk of the test's own could be made" << std::endl;
				continue;
			}
			GiveToPlayer( { myRoot + "/home", myRoot + "/home/data", myRoot + "/home/documents" } );
			c.leave();
			foreignfolders::SetCopyRank( &OwnFilesFirst );

			const std::string saved = c.folder + "/saved_after_the_start.xml";
			const std::string report = PlayersStart( saved );
			std::filesystem::remove( saved );
			const int left = EntriesBelow( c.keptAs );
			const int made = EntriesBelow( c.folder );
			EXPECT_EQ( 0u, report.find( c.folder + " > " + c.keptAs + " " + std::to_string( left - made ) + ( c.noRoom ? " no room" : "" ) +
				"\nsaved\n" ) ) << report.substr( 0, 2000 );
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

// The disk says it has no room at a write of the copies, as when another
// program takes its last room meanwhile: the copies end there at once,
// with one line that says that the disk has no room, nothing half-made is
// left, and what was not copied is told as left out for the room on the
// disk, not as files not written in full.
TEST_F( ForeignFolders, ADiskWithoutRoomEndsTheCopiesAtOnce )
{
	const std::unique_ptr< CSmallDisk > disk = MapOfRootsOnSmallHome( 64 );
	if( !disk )
		GTEST_SKIP() << "needs root to leave another user's folders, on a disk of the test's own";
	for( const char* name : { "island00_drawing.xml", "island01_drawing.xml", "map_colors.xml" } )
		WriteFile( Data( "data/map/" ) + name, std::string( "<Map>" ) + name + "</Map>" );
	foreignfolders::SetCopyRank( &OwnFilesFirst );
	// Another program's file, open before anything waits for the watch.
	const int other = open( ( myRoot + "/home/other.dat" ).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600 );
	ASSERT_LE( 0, other );

	const std::string made = Data( "data/map/" );
	std::atomic< int > openings( 0 );
	std::string report;
	{
		// The first file opened in the new folder finds the disk full.
		const test::COpeningWatch watch( disk->Folder(), [ &made, &openings, other ]( const std::string& path, pid_t ) {
			if( path.compare( 0, made.size(), made ) != 0 || openings++ > 0 )
				return;
			const std::string chunk( MB, 'o' );
			while( write( other, chunk.data(), chunk.size() ) > 0 )
				;
		} );
		if( !watch.IsWatching() )
		{
			close( other );
			GTEST_SKIP() << "no watch of the openings can be had here";
		}
		report = PlayersStart();
	}
	close( other );
	EXPECT_EQ( 0u, report.find( Data( "data/map" ) + " > " + Data( "data/map.aside" ) + " 3 no room\n" ) ) << report;
	EXPECT_EQ( 1, openings.load() ) << "nothing more was tried";
	EXPECT_EQ( 1, LinesWith( report, "has no room left (" + std::string( std::strerror( ENOSPC ) ) + ")" ) ) << report;
	EXPECT_NE( std::string::npos, report.find( "3 of its entries were not copied and lie in " + Data( "data/map.aside" ) +
		" only (3 for the room on the disk)" ) ) << report;
	EXPECT_EQ( 0, EntriesBelow( Data( "data/map" ) ) ) << "nothing half-made is left";
}

// A start killed while it copies a folder another user left leaves no copy
// cut short under a file's name: the file it copied lies half-made beside
// its place. The next start goes on with the copy: every file lies whole in
// the new folder, nothing half-made is left, the folder kept aside has its
// real name, and the log says so.
TEST_F( ForeignFolders, ACopyCutOffByAKillIsFinishedByTheNextStart )
{
	const test::CPlayer player;
	const std::unique_ptr< CSmallDisk > disk = MapOfRootsOnSmallHome( 512 );
	if( !disk )
		GTEST_SKIP() << "needs root to leave another user's folders, on a disk of the test's own";
	WriteFile( Data( "data/map/island00_drawing.xml" ), "<MapDrawing>one</MapDrawing>" );
	WriteFile( Data( "data/map/map_colors.xml" ), "<MapColors/>" );
	WriteFull( Data( "data/map/dense.xml" ), 16 * MB );
	const std::vector< std::string > names = { "island00_drawing.xml", "map_colors.xml", "dense.xml" };
	foreignfolders::SetCopyRank( &OwnFilesFirst );

	// The start is killed as it opens its copy of the largest file, which
	// it copies last.
	const std::string dense = Data( "data/map/dense.xml" );
	std::atomic< bool > killed( false );
	{
		const test::COpeningWatch watch( disk->Folder(), [ &dense, &killed ]( const std::string& path, pid_t opener ) {
			if( path.compare( 0, dense.size(), dense ) == 0 && !killed.exchange( true ) )
				kill( opener, SIGKILL );
		} );
		if( !watch.IsWatching() )
			GTEST_SKIP() << "no watch of the openings can be had here";
		EXPECT_EQ( "the player's process failed", PlayersStart() );
	}
	ASSERT_TRUE( killed.load() );
	EXPECT_FALSE( std::filesystem::exists( dense ) ) << "no copy cut short lies under the file's name";
	EXPECT_EQ( ReadAll( Data( "data/map.aside.copying/island00_drawing.xml" ) ), ReadAll( Data( "data/map/island00_drawing.xml" ) ) );

	const std::string report = PlayersStart();
	EXPECT_EQ( 0u, report.find( Data( "data/map" ) + " > " + Data( "data/map.aside" ) + " 0\n" ) ) << report;
	EXPECT_NE( std::string::npos, report.find( "a start cut off while it copied them left them unfinished, and this one went on" ) ) << report;
	for( const std::string& name : names )
	{
		EXPECT_EQ( ReadAll( Data( "data/map.aside/" + name ) ), ReadAll( Data( "data/map/" + name ) ) ) << name;
		EXPECT_EQ( player.uid, OwnerOf( Data( "data/map/" + name ) ) ) << name;
	}
	EXPECT_EQ( std::vector< std::string >(), FilesEnding( Data( "data/map" ), ".part" ) );
	EXPECT_FALSE( std::filesystem::exists( Data( "data/map.aside.copying" ) ) );
	EXPECT_EQ( 0u, OwnerOf( Data( "data/map.aside" ) ) );
	EXPECT_EQ( std::string::npos, PlayersStart().find( " > " ) ) << "a later start renews nothing more";
}

// What a start cut off while it copied leaves, wherever the cut came: the
// folder kept aside under its name while copied, and in the new folder the
// copies renamed into place and one half-made beside its place, or no new
// folder yet. The next start goes on with the copy: the whole copies stay
// as they are, the half-made one is made anew, nothing half-made is left,
// not even of a file that it cannot copy (the other user has since made it
// unreadable), and the kept folder takes its real name, the next free one
// where another folder took that meanwhile.
TEST_F( ForeignFolders, TheNextStartGoesOnWithACopyThatWasCutOff )
{
	const test::CPlayer player;
	if( !player.another )
		GTEST_SKIP() << "needs root to leave another user's folders";
	const std::string data = myRoot + "/home/data";
	const struct
	{
		const char* name;
		// The folder renewed, its kept folder while copied, and the name it takes.
		std::string folder;
		std::string copying;
		std::string keptAs;
		// Whether the cut came after the new folder was made.
		bool made;
		// Folders that took the kept folder's name meanwhile.
		std::vector< std::string > taken;
	} cases[] = {
		{ "a folder in the per-user folder", Data( "data/map" ), Data( "data/map.aside.copying" ), Data( "data/map.aside" ), true, {} },
		{ "the per-user folder itself", data + "/Quillomat", data + "/Quillomat.aside.copying", data + "/Quillomat.aside", true, {} },
		{ "a cut before the new folder was made", Data( "data/map" ), Data( "data/map.aside.copying" ), Data( "data/map.aside" ), false, {} },
		{ "a kept name taken meanwhile", Data( "data/map" ), Data( "data/map.aside2.copying" ), Data( "data/map.aside3" ), true,
			{ Data( "data/map.aside" ), Data( "data/map.aside2" ) } },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.name );
		std::filesystem::remove_all( data );
		ASSERT_EQ( 0, mkdir( data.c_str(), 0755 ) );
		GiveToPlayer( { myRoot + "/home", data } );
		if( c.folder != data + "/Quillomat" )
		{
			std::filesystem::create_directories( Data( "data" ) );
			GiveToPlayer( { Data( "" ), Data( "data" ) } );
		}
		// Root's folder, under its name while copied.
		ASSERT_EQ( 0, mkdir( c.copying.c_str(), 0755 ) );
		WriteFile( c.copying + "/island00_drawing.xml", "<MapDrawing>whole</MapDrawing>" );
		WriteFile( c.copying + "/island01_drawing.xml", "<MapDrawing>cut while it was copied</MapDrawing>" );
		WriteFile( c.copying + "/private.xml", "root's only" );
		chmod( ( c.copying + "/private.xml" ).c_str(), 0600 );
		for( const std::string& taken : c.taken )
			ASSERT_EQ( 0, mkdir( taken.c_str(), 0755 ) ) << taken;
		if( c.made )
		{
			ASSERT_EQ( 0, mkdir( c.folder.c_str(), 0755 ) );
			WriteFile( c.folder + "/island00_drawing.xml", "<MapDrawing>whole</MapDrawing>" );
			WriteFile( c.folder + "/island01_drawing.xml.part", "<MapDrawing>cut" );
			WriteFile( c.folder + "/private.xml.part", "root's" );
			for( const std::string& path : { c.folder, c.folder + "/island00_drawing.xml", c.folder + "/island01_drawing.xml.part",
				c.folder + "/private.xml.part" } )
				GiveToPlayer( { path } );
		}
		struct stat whole;
		ASSERT_EQ( c.made ? 0 : -1, stat( ( c.folder + "/island00_drawing.xml" ).c_str(), &whole ) );

		const std::string report = PlayersStart();
		EXPECT_EQ( 0u, report.find( c.folder + " > " + c.keptAs + " 1\n" ) ) << report;
		EXPECT_NE( std::string::npos, report.find( "and this one went on); 1 of its entries were not copied" ) ) << report;
		EXPECT_FALSE( std::filesystem::exists( c.copying ) );
		EXPECT_EQ( 0u, OwnerOf( c.keptAs ) );
		EXPECT_EQ( player.uid, OwnerOf( c.folder ) );
		for( const char* name : { "island00_drawing.xml", "island01_drawing.xml" } )
		{
			EXPECT_EQ( ReadAll( c.keptAs + "/" + name ), ReadAll( c.folder + "/" + name ) ) << name;
			EXPECT_EQ( player.uid, OwnerOf( c.folder + "/" + name ) ) << name;
		}
		struct stat after;
		ASSERT_EQ( 0, stat( ( c.folder + "/island00_drawing.xml" ).c_str(), &after ) );
		if( c.made )
		{
			EXPECT_EQ( whole.st_ino, after.st_ino ) << "the whole copy stays as it is";
		}
		EXPECT_EQ( std::vector< std::string >(), FilesEnding( c.folder, ".part" ) );
		EXPECT_EQ( "root's only", ReadAll( c.keptAs + "/private.xml" ) );
		EXPECT_EQ( std::string::npos, PlayersStart().find( " > " ) ) << "a later start renews nothing more";
	}
	std::filesystem::remove_all( data );
	ASSERT_EQ( 0, mkdir( data.c_str(), 0755 ) );
}

// What a copy finds in the new folder, where the player may have saved
// since a start was cut off while it copied (a backup put back, the game
// played meanwhile): root's map folder, under its name while copied, holds
// a drawing of 50 bytes, a file of its own and a level in a folder. Whatever
// stands in the player's map folder stays as it stood, however it differs
// from root's: a file at the drawing's name, bigger, smaller, of the same
// size, root's that the player may not read, a link to a file of the same
// bytes, or one that comes there just before the copy is renamed into place;
// a folder or root's file at its part file's name; a file where the level's
// folder should be. What cannot be copied so lies in root's folder only,
// counted and told with its own reason; a file of the very same bytes counts
// as copied, also one the player may not write. The rest is copied.
TEST_F( ForeignFolders, ACopyWritesOverAndRemovesNothingThatStandsInTheNewFolder )
{
	const test::CPlayer player;
	if( !player.another )
		GTEST_SKIP() << "needs root to leave another user's folders";
	const std::string drawing( "<DrawingData>root's drawing of fifty</DrawingData>" );
	ASSERT_EQ( 50u, drawing.size() );
	std::string players( 15 * 1024, '\0' );
	for( std::string::size_type i = 0; i < players.size(); ++i )
		players[ i ] = "<DrawData>0123456789;</DrawData>\n"[ i % 33 ];
	const std::string map = Data( "data/map" );
	const std::string copying = Data( "data/map.aside.copying" );
	const std::string kept = Data( "data/map.aside" );
	// The player's file at the path there.
	const auto playersFile = [ this ]( const std::string& path, const std::string& bytes ) {
		WriteFile( path, bytes );
		GiveToPlayer( { path } );
	};
	// What the log says of so many entries left out for what stood in the way.
	const auto inTheWay = [ &kept ]( int count ) {
		return "; " + std::to_string( count ) + " of its entries were not copied and lie in " + kept + " only (" + std::to_string( count ) +
			" whose names in the new folder something else already takes, which stays as it is)\n";
	};
	const struct
	{
		const char* name;
		// What stands in the player's map folder, or in its place.
		std::function< void() > plant;
		// A file of these bytes comes to the drawing's name just before the
		// copy is renamed to it.
		std::string cameMeanwhile;
		// What the drawing's name holds afterwards; empty for nothing.
		std::string drawingAfter;
		// Root's entries not copied, and what the log says of them.
		int notCopied;
		std::string said;
		// Root's entries copied.
		std::vector< std::string > copied;
	} cases[] = {
		{ "the player's file is bigger", [ & ]() { playersFile( map + "/island01_drawing.xml", players ); }, "", players, 1, inTheWay( 1 ),
			{ "notes.xml", "levels/level.xml" } },
		{ "the player's file is smaller", [ & ]() { playersFile( map + "/island01_drawing.xml", "<DrawingData/>" ); }, "",
			"<DrawingData/>", 1, inTheWay( 1 ), { "notes.xml", "levels/level.xml" } },
		{ "the player's file is of the same size, with other bytes", [ & ]() {
			ASSERT_EQ( drawing.size(), std::string( "<DrawingData>the player's, fifty too</DrawingData>" ).size() );
			playersFile( map + "/island01_drawing.xml", "<DrawingData>the player's, fifty too</DrawingData>" );
		}, "", "<DrawingData>the player's, fifty too</DrawingData>", 1, inTheWay( 1 ), { "notes.xml", "levels/level.xml" } },
		{ "the player's file holds the very same bytes", [ & ]() { playersFile( map + "/island01_drawing.xml", drawing ); }, "",
			drawing, 0, "holds copies of its files (a start cut off while it copied them left them unfinished, and this one went on), "
			"all of them\n", { "island01_drawing.xml", "notes.xml", "levels/level.xml" } },
		{ "the player's file of the very same bytes that the player may not write", [ & ]() {
			playersFile( map + "/island01_drawing.xml", drawing );
			ASSERT_EQ( 0, chmod( ( map + "/island01_drawing.xml" ).c_str(), 0444 ) );
		}, "", drawing, 0, "holds copies of its files (a start cut off while it copied them left them unfinished, and this one went on), "
			"all of them\n", { "island01_drawing.xml", "notes.xml", "levels/level.xml" } },
		{ "another user's file that the player may not read", [ & ]() {
			WriteFile( map + "/island01_drawing.xml", drawing );
			ASSERT_EQ( 0, chmod( ( map + "/island01_drawing.xml" ).c_str(), 0600 ) );
		}, "", drawing, 1, inTheWay( 1 ), { "notes.xml", "levels/level.xml" } },
		{ "a link of the player's to a file of the very same bytes", [ & ]() {
			playersFile( Data( "drawing.xml" ), drawing );
			ASSERT_EQ( 0, symlink( Data( "drawing.xml" ).c_str(), ( map + "/island01_drawing.xml" ).c_str() ) );
			ASSERT_EQ( 0, lchown( ( map + "/island01_drawing.xml" ).c_str(), player.uid, player.gid ) );
		}, "", drawing, 1, inTheWay( 1 ), { "notes.xml", "levels/level.xml" } },
		{ "a file comes to the name just before the rename", []() {}, "<DrawingData>saved meanwhile</DrawingData>",
			"<DrawingData>saved meanwhile</DrawingData>", 1, inTheWay( 1 ), { "notes.xml", "levels/level.xml" } },
		{ "a folder of the player's at the part file's name", [ & ]() {
			ASSERT_EQ( 0, mkdir( ( map + "/island01_drawing.xml.part" ).c_str(), 0755 ) );
			GiveToPlayer( { map + "/island01_drawing.xml.part" } );
			playersFile( map + "/island01_drawing.xml.part/inside.xml", "the player's" );
		}, "", "", 1, inTheWay( 1 ), { "notes.xml", "levels/level.xml" } },
		{ "another user's file at the part file's name", [ & ]() {
			WriteFile( map + "/island01_drawing.xml.part", "root's, in the player's folder" );
		}, "", "", 1, inTheWay( 1 ), { "notes.xml", "levels/level.xml" } },
		{ "a file of the player's where a folder should be", [ & ]() { playersFile( map + "/levels", players ); }, "", drawing, 2,
			inTheWay( 2 ), { "island01_drawing.xml", "notes.xml" } },
		{ "a file of the player's where the new folder should be", [ & ]() {
			ASSERT_EQ( 0, rmdir( map.c_str() ) );
			playersFile( map, players );
		}, "", "", 0, ", but no new one could be had (" + std::string( std::strerror( ENOTDIR ) ) + "): its files lie there only\n", {} },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.name );
		if( !c.cameMeanwhile.empty() && !test::CFileCalls::Available() )
		{
			std::cerr << "skipped \"" << c.name << "\": no file calls to plant by" << std::endl;
			continue;
		}
		std::filesystem::create_directories( Data( "data" ) );
		GiveToPlayer( { myRoot + "/home", myRoot + "/home/data", Data( "" ), Data( "data" ) } );
		// Root's folder, under its name while copied.
		ASSERT_EQ( 0, mkdir( copying.c_str(), 0755 ) );
		ASSERT_EQ( 0, mkdir( ( copying + "/levels" ).c_str(), 0755 ) );
		WriteFile( copying + "/island01_drawing.xml", drawing );
		WriteFile( copying + "/notes.xml", "root's notes" );
		WriteFile( copying + "/levels/level.xml", "root's level" );
		ASSERT_EQ( 0, mkdir( map.c_str(), 0755 ) );
		GiveToPlayer( { map } );
		c.plant();
		foreignfolders::SetCopyRank( &OwnFilesFirst );
		const std::map< std::string, std::string > playersBefore = EntriesAsTheyStand( map );
		const std::map< std::string, std::string > rootsBefore = EntriesAsTheyStand( copying );

		const std::string meanwhile = c.cameMeanwhile;
		const std::string report = test::RunAsPlayer( [ &map, &meanwhile ]() {
			std::unique_ptr< test::CFileCalls > calls;
			if( !meanwhile.empty() )
			{
				calls.reset( new test::CFileCalls( map ) );
				calls->PlantBeforeRename( "island01_drawing.xml", meanwhile );
			}
			test::CLogCapture log;
			std::string text;
			for( const foreignfolders::CRenewed& renewed : foreignfolders::RenewAtStart() )
				text += renewed.folder + " > " + renewed.keptAs + " " + std::to_string( renewed.notCopied ) + "\n";
			return text + log.Joined();
		} );
		EXPECT_EQ( 0u, report.find( map + " > " + kept + " " + std::to_string( c.notCopied ) + "\n" ) ) << report;
		EXPECT_EQ( "", NotAsTheyStood( playersBefore, EntriesAsTheyStand( map ) ) ) << "what stood in the player's folder";
		EXPECT_EQ( "", NotAsTheyStood( rootsBefore, EntriesAsTheyStand( kept ) ) ) << "root's folder, kept aside";
		if( c.drawingAfter.empty() )
		{
			EXPECT_FALSE( std::filesystem::exists( std::filesystem::symlink_status( map + "/island01_drawing.xml" ) ) );
		}
		else
		{
			const std::string after = ReadAll( map + "/island01_drawing.xml" );
			EXPECT_TRUE( after == c.drawingAfter ) << after.size() << " bytes: " << after.substr( 0, 60 );
		}
		for( const std::string& name : c.copied )
		{
			EXPECT_EQ( ReadAll( kept + "/" + name ), ReadAll( map + "/" + name ) ) << name;
			EXPECT_EQ( player.uid, OwnerOf( map + "/" + name ) ) << name;
		}
		for( const std::string& part : FilesEnding( map, ".part" ) )
			EXPECT_EQ( 1u, playersBefore.count( part.substr( map.size() ) ) ) << part << ": a part file of the copy is left";
		EXPECT_NE( std::string::npos, report.find( c.said ) ) << report;
		std::filesystem::remove_all( Data( "" ) );
	}
}

// A folder named as a copy the game began and did not end, that the player
// may write: the player's own (a backup put back, beside a folder of the
// game's or beside the per-user folder itself), or root's that everyone may
// write. The game puts only folders the player may not write aside, so it
// is none: it stays exactly as it is, nothing is copied from it into the
// player's folder beside, which stays as it is too, and one log line names
// its owner as it is.
TEST_F( ForeignFolders, AFolderThePlayerMayWriteIsNeverTakenForACutCopy )
{
	const test::CPlayer player;
	if( !player.another )
		GTEST_SKIP() << "needs root to leave another user's folders";
	const std::string data = myRoot + "/home/data";
	const struct
	{
		const char* name;
		std::string folder;
		// Whose the folder under the copying name is, and its mode.
		bool players;
		mode_t mode;
		std::string owner;
	} cases[] = {
		{ "the player's own", Data( "data/map" ), true, 0755, "this user's own (uid 65534)" },
		{ "the player's own, beside the per-user folder", data + "/Quillomat", true, 0755, "this user's own (uid 65534)" },
		{ "root's, that everyone may write", Data( "data/map" ), false, 0777, "another user's (uid 0) that this user may write" },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.name );
		std::filesystem::create_directories( Data( "data" ) );
		std::filesystem::create_directories( c.folder );
		GiveToPlayer( { myRoot + "/home", data, Data( "" ), Data( "data" ) } );
		const std::string copying = c.folder + ".aside.copying";
		ASSERT_EQ( 0, mkdir( copying.c_str(), c.mode ) );
		chmod( copying.c_str(), c.mode );
		WriteFile( copying + "/island01_drawing.xml", "<DrawingData>of the backup</DrawingData>" );
		WriteFile( copying + "/notes.xml", "notes of the backup" );
		WriteFile( c.folder + "/island01_drawing.xml", "<DrawingData>the player's newer drawing</DrawingData>" );
		if( c.players )
			GiveToPlayer( { copying, copying + "/island01_drawing.xml", copying + "/notes.xml" } );
		GiveToPlayer( { c.folder, c.folder + "/island01_drawing.xml" } );
		const std::map< std::string, std::string > folderBefore = EntriesAsTheyStand( c.folder );
		const std::map< std::string, std::string > copyingBefore = EntriesAsTheyStand( copying );

		const std::string report = PlayersStart();
		EXPECT_EQ( std::string::npos, report.find( " > " ) ) << report;
		EXPECT_EQ( "", NotAsTheyStood( copyingBefore, EntriesAsTheyStand( copying ) ) );
		EXPECT_EQ( copyingBefore.size(), EntriesAsTheyStand( copying ).size() );
		EXPECT_EQ( "", NotAsTheyStood( folderBefore, EntriesAsTheyStand( c.folder ) ) );
		EXPECT_FALSE( std::filesystem::exists( c.folder + "/notes.xml" ) ) << "nothing is copied from it";
		EXPECT_FALSE( std::filesystem::exists( c.folder + ".aside" ) ) << "nor is it renamed";
		EXPECT_EQ( 1, LinesWith( report, "The folder " + copying + " is named as a copy this game began and did not end, but it is " +
			c.owner + ", and the game puts aside only folders of other users that this user may not write: it is left as it is" ) ) << report;
		EXPECT_EQ( 0, LinesWith( report, "another user's (uid " + std::to_string( player.uid ) ) ) << report;
		std::filesystem::remove_all( data );
		ASSERT_EQ( 0, mkdir( data.c_str(), 0755 ) );
	}
}

// A quota of the player's used up, or a disk with no room for a write
// however much it shows free: the first make, open or write of the copies
// that fails so ends them at once. Nothing more is tried, what was made
// before stays, nothing half-made is left, one log line says that the disk
// has no room, and what was not copied is told as left out for the room on
// the disk, for the box's sentence on it.
TEST_F( ForeignFolders, AQuotaUsedUpEndsTheCopiesAtOnceThoughTheDiskShowsRoom )
{
	const test::CPlayer player;
	if( !player.another || !test::CFileCalls::Available() )
		GTEST_SKIP() << "needs root to leave another user's folders, and the file calls";
	const std::string map = Data( "data/map" );
	const std::string kept = Data( "data/map.aside" );
	// The order of the copies, by their ranks: the folder first.
	static const std::vector< std::string > order = { "levels", "a.xml", "b.xml", "c.xml", "levels/d.xml" };
	enum { FAILS_OPEN, FAILS_WRITE, FAILS_MAKE };
	const struct
	{
		const char* name;
		int fails;
		// Of the entry in the order that fails, with that errno.
		std::size_t at;
		int error;
	} cases[] = {
		{ "the quota used up at the open of a copy", FAILS_OPEN, 2, EDQUOT },
		{ "the quota used up at a write", FAILS_WRITE, 2, EDQUOT },
		{ "the quota used up at the make of a folder", FAILS_MAKE, 0, EDQUOT },
		{ "no room at a write on a disk that shows room", FAILS_WRITE, 1, ENOSPC },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.name );
		std::filesystem::create_directories( map + "/levels" );
		GiveToPlayer( { myRoot + "/home", myRoot + "/home/data", Data( "" ), Data( "data" ) } );
		for( std::size_t i = 1; i < order.size(); ++i )
			WriteFile( map + "/" + order[ i ], std::string( 10 * i, static_cast< char >( 'a' + i ) ) );
		foreignfolders::SetCopyRank( []( const std::string& path ) {
			for( std::size_t i = 0; i < order.size(); ++i )
			{
				if( EndsWith( path, "/data/map/" + order[ i ] ) )
					return static_cast< int >( i );
			}
			return foreignfolders::RANK_OF_OTHER_FILES;
		} );
		struct statvfs disk;
		ASSERT_EQ( 0, statvfs( map.c_str(), &disk ) );
		ASSERT_GT( static_cast< long long >( disk.f_bavail ) * static_cast< long long >( disk.f_frsize ), 64 * MB ) << "the disk shows room";

		const std::string failing = map + "/" + order[ c.at ] + ( c.fails == FAILS_MAKE ? "" : ".part" );
		const int fails = c.fails;
		const int error = c.error;
		const std::string report = test::RunAsPlayer( [ &map, &failing, fails, error ]() {
			test::CLogCapture log;
			std::string text;
			{
				test::CFileCalls calls( map );
				if( fails == FAILS_OPEN )
					calls.FailOpens( failing, error );
				else if( fails == FAILS_WRITE )
					calls.FailWrites( failing, error );
				else
					calls.FailMakes( failing, error );
				for( const foreignfolders::CRenewed& renewed : foreignfolders::RenewAtStart() )
					text += renewed.folder + " > " + renewed.keptAs + " " + std::to_string( renewed.notCopied ) +
						( renewed.noRoom ? " no room" : "" ) + "\n";
				text += std::to_string( calls.FailuresLeft() ) + " failures left\n";
				// Each make of an entry in the new folder, in order: its
				// folders and its part files.
				for( const std::string& call : calls.Calls() )
				{
					if( call.compare( 0, 8, "mkdirat " ) == 0 || ( call.compare( 0, 7, "openat " ) == 0 && EndsWith( call, ".part" ) ) )
						text += "made " + call.substr( call.find( ' ' ) + 1 ) + "\n";
				}
			}
			return text + log.Joined();
		} );
		const int notCopied = static_cast< int >( order.size() - c.at );
		EXPECT_EQ( 0u, report.find( map + " > " + kept + " " + std::to_string( notCopied ) + " no room\n0 failures left\n" ) ) << report;
		// The new folder itself first.
		std::string made = "made " + map + "\n";
		for( std::size_t i = 0; i <= c.at; ++i )
			made += "made " + map + "/" + order[ i ] + ( i == 0 ? "" : ".part" ) + "\n";
		EXPECT_NE( std::string::npos, report.find( "failures left\n" + made + "The disk of" ) ) << "nothing more was tried after the "
			"failure\n" << report;
		EXPECT_EQ( 1, LinesWith( report, "The disk of " + map + " has no room left (" + std::strerror( c.error ) + "): the copies of "
			"the folders another user left end here" ) ) << report;
		EXPECT_NE( std::string::npos, report.find( std::to_string( notCopied ) + " of its entries were not copied and lie in " + kept +
			" only (" + std::to_string( notCopied ) + " for the room on the disk)" ) ) << report;
		for( std::size_t i = 1; i < order.size(); ++i )
		{
			if( i < c.at )
			{
				EXPECT_EQ( ReadAll( kept + "/" + order[ i ] ), ReadAll( map + "/" + order[ i ] ) ) << order[ i ];
			}
			else
			{
				EXPECT_FALSE( std::filesystem::exists( map + "/" + order[ i ] ) ) << order[ i ];
			}
		}
		EXPECT_EQ( std::vector< std::string >(), FilesEnding( map, ".part" ) ) << "nothing half-made is left";
		std::filesystem::remove_all( Data( "" ) );
	}
}

} // namespace
} // namespace vorn
