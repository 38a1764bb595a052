#include "vorn/utils/filesystem/userpath.h"

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/accesslist.h"
#include "tests/vorn/utils/filesystem/anotheruser.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "tests/vorn/utils/filesystem/usertree.h"
#include "vorn/utils/filesystem/damagedfiles.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/userfolderlock.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/filesystem/writablefile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vorn {
namespace {

namespace fs = CFileSystemUtils;
using test::IsLink;
using test::OwnerOf;
using test::ReadAll;
using test::WriteFile;

class UserPath : public test::CUserTree
{
protected:
	// Every entry below the folder with its owner, mode, size and times.
	static std::string listing( const std::string& folder )
	{
		std::string text;
		std::error_code error;
		for( auto entry = std::filesystem::recursive_directory_iterator( folder, error );
			entry != std::filesystem::recursive_directory_iterator(); entry.increment( error ) )
		{
			struct stat status;
			if( lstat( entry->path().c_str(), &status ) != 0 )
				continue;
			text += entry->path().string() + " " + std::to_string( status.st_uid ) + " " + std::to_string( status.st_mode ) + " " +
				std::to_string( status.st_size ) + " " + std::to_string( status.st_mtim.tv_nsec ) + " " +
				std::to_string( status.st_ctim.tv_sec ) + "." + std::to_string( status.st_ctim.tv_nsec ) + "\n";
		}
		struct stat status;
		if( lstat( folder.c_str(), &status ) == 0 )
			text += folder + " " + std::to_string( status.st_ctim.tv_sec ) + "." + std::to_string( status.st_ctim.tv_nsec ) + "\n";
		return text;
	}

	static std::vector< std::string > NamesIn( const std::string& folder )
	{
		std::vector< std::string > names;
		for( const auto& entry : std::filesystem::directory_iterator( folder ) )
			names.push_back( entry.path().filename().string() );
		std::sort( names.begin(), names.end() );
		return names;
	}
};

// A start as root with the player's home finds links the player planted
// anywhere on the way into the per-user folders: none is followed, so no
// save, folder or recording lands where a link points. The player's own
// start follows the player's own links (a "My Solutions" on another drive).
TEST_F( UserPath, NoWriteGoesThroughALinkOfAnotherUserOnTheWay )
{
	const bool another = test::CPlayer().another;
	struct Case
	{
		const char* name;
		std::string link;
		std::string file;
	};
	const Case cases[] = {
		{ "the program's own folder", Data( "" ), Data( "data/player_level_list.xml" ) },
		{ "data", Data( "data" ), Data( "data/player_level_list.xml" ) },
		{ "data/dev", Data( "data/dev" ), Data( "data/dev/gameoptions.xml" ) },
		{ "data/map", Data( "data/map" ), Data( "data/map/island00_drawing.xml" ) },
		{ "data/recordings", Data( "data/recordings" ), Data( "data/recordings/temp/current_recording.tmp" ) },
		{ "My Solutions", Documents( "My Solutions" ), Documents( "My Solutions/Level - 2612181200.xml" ) },
	};
	for( const Case& c : cases )
	{
		std::filesystem::remove_all( myRoot + "/home/data/Quillomat" );
		std::filesystem::remove_all( myRoot + "/home/documents/Quillomat" );
		std::filesystem::remove_all( Outside( "tree" ) );
		ASSERT_TRUE( std::filesystem::create_directories( Outside( "tree" ) ) );
		PlantLink( fs::NormalizeSlashes( c.link ).substr( 0, c.link.find_last_not_of( '/' ) + 1 ), Outside( "tree" ) );

		test::CLogCapture log;
		fs::CreateDirectoryRecursive( fs::GetDirectory( c.file ) );
		const bool saved = userfolders::ReplaceFile( c.file, "saved" );
		const int error = errno;
		const int written = writablefile::Write( c.file + ".txt", "written", writablefile::OPEN_TRUNCATE );
		userfolders::MakeDirectory( c.file + ".folder" );

		EXPECT_EQ( !another, saved ) << c.name;
		EXPECT_EQ( another ? ELOOP : 0, written ) << c.name;
		const bool outsideEmpty = std::filesystem::is_empty( Outside( "tree" ) );
		EXPECT_EQ( another, outsideEmpty ) << c.name << ": nothing lands where the player's link points";
		if( another )
		{
			EXPECT_EQ( ELOOP, error ) << c.name;
			EXPECT_TRUE( IsLink( c.link.substr( 0, c.link.find_last_not_of( '/' ) + 1 ) ) ) << c.name;
			EXPECT_NE( std::string::npos, log.Joined().find( "Not following the link " ) ) << c.name << log.Joined();
		}
		else
		{
			EXPECT_EQ( "saved", ReadAll( c.file ) ) << c.name << ": the player's own link is followed";
		}
	}
}

// What the per-user folders name through a link of another user is not
// read either: a root-only file behind the player's link gives the game no
// byte. A link at the file itself reads as a file that cannot be opened,
// which its reader notes, so that the player is told and the link is kept
// aside; a link of the running user's own is followed.
TEST_F( UserPath, NoReadGoesThroughALinkOfAnotherUser )
{
	const bool another = test::CPlayer().another;
	const std::string secret = Outside( "secret.conf" );
	WriteFile( secret, "<GameOptions><musicVolume>0.123</musicVolume></GameOptions>" );
	chmod( secret.c_str(), 0600 );
	std::filesystem::create_directories( Outside( "tree/dev" ) );
	WriteFile( Outside( "tree/dev/gameplayoptions.xml" ), "<GameplayOptions/>" );
	std::filesystem::create_directories( Data( "data/dev" ) );
	PlantLink( Data( "data/dev/gameoptions.xml" ), secret );
	PlantLink( Data( "data/dev/own.xml" ), secret );
	// A link of the running user's own.
	ASSERT_EQ( 0, lchown( Data( "data/dev/own.xml" ).c_str(), geteuid(), getegid() ) );
	PlantLink( Documents( "My Levels" ), Outside( "tree/dev" ) );

	test::CLogCapture log;
	const std::string onTheWay = Documents( "My Levels/gameplayoptions.xml" );
	for( const std::string& path : { Data( "data/dev/gameoptions.xml" ), onTheWay } )
	{
		std::FILE* file = readablefile::Open( path );
		EXPECT_EQ( !another, file != nullptr ) << path;
		if( file )
			std::fclose( file );
		CByteBuffer bytes;
		fs::ReadFile( path, bytes );
		EXPECT_EQ( !another, bytes.size > 0 ) << path;
	}
	std::string own;
	EXPECT_TRUE( readablefile::ReadWhole( Data( "data/dev/own.xml" ), own, 1000 ) );
	EXPECT_EQ( ReadAll( secret ), own ) << "a link of the running user's own is followed";

	if( another )
	{
		EXPECT_EQ( std::string::npos, log.Joined().find( "0.123" ) ) << log.Joined();
		// The link at the file reads as a file that cannot be opened; the one
		// on the way hides what lies behind it.
		EXPECT_TRUE( userfolders::IsRegularFile( Data( "data/dev/gameoptions.xml" ) ) );
		EXPECT_FALSE( userfolders::PathExists( onTheWay ) );
		damagedfiles::NoteDamagedFile( Data( "data/dev/gameoptions.xml" ) );
		bool alreadyKept = false;
		EXPECT_EQ( Data( "data/dev/gameoptions.xml.damaged" ), damagedfiles::KeepNow( Data( "data/dev/gameoptions.xml" ), alreadyKept ) );
		EXPECT_TRUE( IsLink( Data( "data/dev/gameoptions.xml.damaged" ) ) ) << "the link itself is kept aside";
		EXPECT_EQ( "<GameOptions><musicVolume>0.123</musicVolume></GameOptions>", ReadAll( secret ) );
	}
}

// The way to the per-user folders is the runner's, or it is not used at
// all: a start as root with the player's home (sudo keeping HOME), a
// folder on the way that other users may change, a link of another user
// above the folders. The start asks first and is refused, with what to do;
// and whatever would still reach into the folders afterwards reads, makes,
// gives away and changes nothing there either: not one call names an entry
// of the tree. A way that is the runner's or root's, a folder all may write
// with the sticky bit (as /tmp) and one that only the runner's own group
// may write are used as ever.
TEST_F( UserPath, AWayAnotherUserMayChangeIsRefusedBeforeAnythingIsTouched )
{
	if( !test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	const bool root = test::CPlayer().another;
	const std::string home = myRoot + "/home";
	enum EWay { OWN, PLAYERS_HOME, ALL_MAY_WRITE, STICKY, OTHER_GROUP_MAY_WRITE, OWN_GROUP_MAY_WRITE, LINK_OF_ANOTHER_USER };
	struct Case
	{
		const char* name;
		EWay way;
		bool needsRoot;
		// The entry refused, below the test's folder; empty when the way is used.
		const char* refused;
		int kind;
		const char* said;
	};
	const Case cases[] = {
		{ "the runner's own way", OWN, false, "", userpath::FINDING_NONE, "" },
		{ "a start as root with the player's home", PLAYERS_HOME, true, "/home", userpath::FINDING_OTHER_OWNER,
			"/home belongs to nobody: start it as nobody, or with sudo -H" },
		{ "a folder on the way all may write", ALL_MAY_WRITE, false, "", userpath::FINDING_OTHERS_MAY_CHANGE,
			" may be changed by other users (every user): make it writable by " },
		{ "a folder all may write with the sticky bit", STICKY, false, "", userpath::FINDING_NONE, "" },
		{ "a folder another group may write", OTHER_GROUP_MAY_WRITE, true, "", userpath::FINDING_OTHERS_MAY_CHANGE,
			" may be changed by other users" },
		{ "a folder the runner's own group may write", OWN_GROUP_MAY_WRITE, false, "", userpath::FINDING_NONE, "" },
		{ "a link of another user above the folders", LINK_OF_ANOTHER_USER, true, "/link", userpath::FINDING_OTHER_OWNER,
			"/link belongs to nobody" },
	};
	for( const Case& c : cases )
	{
		if( c.needsRoot && !root )
			continue;
		std::filesystem::remove_all( home );
		std::filesystem::remove( myRoot + "/link" );
		for( const std::string& folder : { home, home + "/data", home + "/documents", home + "/data/Quillomat",
			home + "/data/Quillomat/data", home + "/documents/Quillomat" } )
			ASSERT_EQ( 0, mkdir( folder.c_str(), 0755 ) ) << folder;
		WriteFile( Data( "data/player_level_list.xml" ), "the player's progress" );
		setenv( "XDG_DATA_HOME", ( home + "/data" ).c_str(), 1 );
		std::string refused = myRoot + c.refused;
		switch( c.way )
		{
		case PLAYERS_HOME:
			for( const std::string& entry : { home, home + "/data", home + "/documents", Data( "" ), Data( "data" ),
				Data( "data/player_level_list.xml" ), Documents( "" ) } )
				ASSERT_TRUE( test::GiveToPlayer( entry ) );
			break;
		case ALL_MAY_WRITE:
			chmod( myRoot.c_str(), 0777 );
			break;
		case STICKY:
			chmod( myRoot.c_str(), 01777 );
			break;
		case OTHER_GROUP_MAY_WRITE:
			ASSERT_EQ( 0, chown( home.c_str(), geteuid(), 12345 ) );
			chmod( home.c_str(), 0775 );
			refused = home;
			break;
		case OWN_GROUP_MAY_WRITE:
			ASSERT_EQ( 0, chown( home.c_str(), geteuid(), getegid() ) );
			chmod( home.c_str(), 0775 );
			break;
		case LINK_OF_ANOTHER_USER:
			ASSERT_EQ( 0, symlink( home.c_str(), ( myRoot + "/link" ).c_str() ) );
			ASSERT_TRUE( test::GiveToPlayer( myRoot + "/link" ) );
			setenv( "XDG_DATA_HOME", ( myRoot + "/link/data" ).c_str(), 1 );
			break;
		default:
			break;
		}
		const std::string tree = listing( home );

		userpath::CFinding finding;
		bool used = false;
		std::string calls;
		{
			const test::CFileCalls recorded( home );
			used = userfolders::CheckTheWay( finding );
			calls = recorded.Joined();
		}
		// Whatever still reaches into the folders.
		std::string later;
		{
			test::CLogCapture log;
			const test::CFileCalls recorded( home );
			fs::GetAppDataPath( "data/dev/gameoptions.xml" );
			CByteBuffer bytes;
			fs::ReadFile( fs::GetAppDataPath( "data/player_level_list.xml" ), bytes );
			userfolders::ReplaceFile( fs::GetUserFolder( fs::SHELL_FOLDER_APPDATA ) + "/data/player_level_list.xml", "saved" );
			writablefile::Write( fs::GetUserFolder( fs::SHELL_FOLDER_APPDATA ) + "/log.txt", "a line", writablefile::OPEN_TRUNCATE );
			fs::ClearTempFolder( {}, { "*" } );
			later = recorded.Joined();
		}
		chmod( myRoot.c_str(), 0755 );

		EXPECT_EQ( c.kind == userpath::FINDING_NONE, used ) << c.name;
		EXPECT_EQ( c.kind, finding.kind ) << c.name;
		if( c.kind == userpath::FINDING_NONE )
			continue;
		EXPECT_EQ( refused, finding.path ) << c.name;
		EXPECT_NE( std::string::npos, userpath::Describe( finding ).find( c.said ) ) << c.name << ": " << userpath::Describe( finding );
		EXPECT_EQ( "", calls ) << c.name << ": the start asked without a look into the folders";
		EXPECT_EQ( "", later ) << c.name << ": nothing reaches into the folders";
		EXPECT_EQ( tree, listing( home ) ) << c.name;
	}
}

// Whoever besides the runner and root may add, remove or rename entries in
// a folder on the way makes the way another user's: a user or a group named
// in the folder's access list (unless its mask withholds writing), and every
// member of a group that may write, those whose primary group it is among
// them. Root's own folder with an entry for "nobody", and the player's own
// folder of mode 0775 whose group, "nogroup", is the primary group of _apt
// and sync as well, are refused as a folder all may write is.
TEST_F( UserPath, EveryOtherUserWhoMayChangeAFolderOnTheWayIsCounted )
{
	const bool root = test::CPlayer().another;
	const std::string home = myRoot + "/home";
	const unsigned int nobody = 65534;
	std::vector< test::CListEntry > runnerAndRoot = { { test::LIST_USER, 7, 0 } };
	if( geteuid() != 0 )
		runnerAndRoot.push_back( { test::LIST_USER, 7, geteuid() } );
	struct Case
	{
		const char* name;
		// The folder's access list; none when empty.
		std::vector< test::CListEntry > list;
		// The folder is the player's, of that mode, and the player checks
		// the way.
		bool players;
		mode_t mode;
		bool needsRoot;
		bool refused;
	};
	const Case cases[] = {
		{ "another user named in its access list", test::NamedEntries( { { test::LIST_USER, 7, nobody } }, 7 ), false, 0, false, true },
		{ "another user named, the mask withholding writing", test::NamedEntries( { { test::LIST_USER, 7, nobody } }, 5 ), false, 0,
			false, false },
		{ "the runner and root named", test::NamedEntries( runnerAndRoot, 7 ), false, 0, false, false },
		{ "a group of other users named", test::NamedEntries( { { test::LIST_GROUP, 7, nobody } }, 7 ), false, 0, false, true },
		{ "root's own group named", test::NamedEntries( { { test::LIST_GROUP, 7, 0 } }, 7 ), false, 0, true, false },
		{ "the player's own group, which others have as their primary group", {}, true, 0775, true, true },
		{ "the player's own folder that only the player may write", {}, true, 0755, true, false },
	};
	for( const Case& c : cases )
	{
		if( c.needsRoot && !root )
			continue;
		std::filesystem::remove_all( home );
		for( const std::string& folder : { home, home + "/data", home + "/documents" } )
			ASSERT_EQ( 0, mkdir( folder.c_str(), 0755 ) ) << folder;
		chmod( home.c_str(), 0755 );
		if( !c.list.empty() && !test::SetAccessList( home, c.list ) )
		{
			ASSERT_EQ( EOPNOTSUPP, errno ) << c.name << ": " << std::strerror( errno );
			std::cout << "SKIP " << c.name << ": the file system keeps no access lists\n";
			continue;
		}
		if( c.players )
		{
			ASSERT_TRUE( test::GiveToPlayer( home ) );
			chmod( home.c_str(), c.mode );
		}
		const auto check = []() {
			userpath::CFinding finding;
			if( userfolders::CheckTheWay( finding ) )
				return std::string( "used" );
			return "refused " + finding.path + "\n" + userpath::Describe( finding );
		};
		const std::string report = c.players ? test::RunAsPlayer( check ) : check();
		if( c.refused )
		{
			EXPECT_EQ( 0u, report.find( "refused " + home + "\n" ) ) << c.name << ": " << report;
			EXPECT_NE( std::string::npos, report.find( home + " may be changed by other users" ) ) << c.name << ": " << report;
		}
		else
		{
			EXPECT_EQ( "used", report ) << c.name;
		}
	}
}

// A way the walk cannot go is refused as one that fails the rule, with its
// cause: every save would fail on it. A folder still to be made is no such
// way: the start makes it.
TEST_F( UserPath, AWayThatCannotBeWalkedIsRefusedWithItsCause )
{
	const bool root = test::CPlayer().another;
	const std::string home = myRoot + "/home";
	const std::string data = home + "/data";
	enum EWay { NOT_SEARCHABLE, LINK_LOOP, LINK_TO_NOTHING, FILE_ON_THE_WAY, STILL_TO_BE_MADE };
	struct Case
	{
		const char* name;
		EWay way;
		// The entry named; empty when the way is used.
		std::string refused;
		const char* said;
	};
	const Case cases[] = {
		{ "a folder the runner may not look into", NOT_SEARCHABLE, home, " may not be looked into by " },
		{ "links on the way that go round in a loop", LINK_LOOP, data, " lead round in a loop" },
		{ "a link on the way that names nothing", LINK_TO_NOTHING, data, " names nothing" },
		{ "a file in the place of a folder on the way", FILE_ON_THE_WAY, data, " is no folder" },
		{ "a folder still to be made", STILL_TO_BE_MADE, "", "" },
	};
	for( const Case& c : cases )
	{
		std::filesystem::remove_all( home );
		for( const std::string& folder : { home, home + "/documents" } )
			ASSERT_EQ( 0, mkdir( folder.c_str(), 0755 ) ) << folder;
		chmod( home.c_str(), 0755 );
		switch( c.way )
		{
		case NOT_SEARCHABLE:
			ASSERT_EQ( 0, mkdir( data.c_str(), 0755 ) );
			// As root, the player may not look into root's folder.
			chmod( home.c_str(), root ? 0700 : 0 );
			break;
		case LINK_LOOP:
			ASSERT_EQ( 0, symlink( "data2", data.c_str() ) );
			ASSERT_EQ( 0, symlink( "data", ( home + "/data2" ).c_str() ) );
			break;
		case LINK_TO_NOTHING:
			ASSERT_EQ( 0, symlink( ( home + "/gone" ).c_str(), data.c_str() ) );
			break;
		case FILE_ON_THE_WAY:
			WriteFile( data, "a file" );
			break;
		case STILL_TO_BE_MADE:
			break;
		}
		const std::string report = test::RunAsPlayer( []() {
			userpath::CFinding finding;
			if( userfolders::CheckTheWay( finding ) )
				return std::string( "used" );
			return "refused " + finding.path + "\n" + userpath::Describe( finding );
		} );
		chmod( home.c_str(), 0755 );
		if( c.refused.empty() )
		{
			EXPECT_EQ( "used", report ) << c.name;
			continue;
		}
		EXPECT_EQ( 0u, report.find( "refused " + c.refused + "\n" ) ) << c.name << ": " << report;
		EXPECT_NE( std::string::npos, report.find( c.refused + c.said ) ) << c.name << ": " << report;
	}
}

// A per-user folder that cannot be made is told as such: a save into it and
// the lock say why the folder is not there (a folder above that the runner
// may not write; a player without HOME, whose home in the password database
// is /nonexistent), not merely that it is missing.
TEST_F( UserPath, AFolderThatCannotBeMadeIsToldWhy )
{
	const bool root = test::CPlayer().another;
	const std::string locked = myRoot + "/locked";
	ASSERT_EQ( 0, mkdir( locked.c_str(), 0555 ) );
	chmod( locked.c_str(), 0555 );
	struct Case
	{
		const char* name;
		bool withoutHome;
	};
	const Case cases[] = {
		{ "below a folder the runner may not write", false },
		{ "a player without HOME", true },
	};
	for( const Case& c : cases )
	{
		if( c.withoutHome && !root )
			continue;
		const std::string report = test::RunAsPlayer( [ &c, &locked ]() {
			if( c.withoutHome )
			{
				for( const char* variable : { "HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME" } )
					unsetenv( variable );
			}
			else
			{
				setenv( "XDG_DATA_HOME", ( locked + "/data" ).c_str(), 1 );
			}
			test::CLogCapture log;
			const std::string path = fs::GetAppDataPath( "data/player_level_list.xml" );
			const bool saved = userfolders::ReplaceFile( path, "progress" );
			const int error = errno;
			userfolderlock::CFileLock lock;
			const userfolderlock::CHold hold = userfolderlock::TakeOrRenew( lock, userfolderlock::LockPath() );
			const bool told = log.Joined().find( "Could not save " + path + ": " + std::strerror( EACCES ) ) != std::string::npos;
			return std::string( saved ? "saved" : "not saved" ) + ": " + std::strerror( error ) + "; lock: " +
				std::strerror( hold.error ) + ( told ? "; told" : "; not told" );
		} );
		EXPECT_EQ( std::string( "not saved: " ) + std::strerror( EACCES ) + "; lock: " + std::strerror( EACCES ) + "; told", report )
			<< c.name;
	}
	chmod( locked.c_str(), 0755 );
}

// Whether a path is one of the player's files is decided by the folder its
// walk reaches, not by how it is spelt: a per-user file named with "//",
// "/./", "..", through a link above the folders or relative to the working
// folder is held to the tree's rule (another user's link in the folders is
// not followed) and is saved by no start that may not use the folders.
TEST_F( UserPath, APerUserFileByAnyNameIsHeldToTheRule )
{
	const bool another = test::CPlayer().another;
	const std::string home = myRoot + "/home";
	ASSERT_EQ( 0, symlink( home.c_str(), ( myRoot + "/alias" ).c_str() ) );
	std::filesystem::create_directories( Data( "data" ) );
	std::filesystem::create_directories( Outside( "tree" ) );
	PlantLink( Data( "data/dev" ), Outside( "tree" ) );
	char working[ 4096 ];
	ASSERT_NE( nullptr, getcwd( working, sizeof( working ) ) );
	ASSERT_EQ( 0, chdir( myRoot.c_str() ) );
	const std::string below = "/data/Quillomat/data/dev/gameoptions.xml";
	const std::string spellings[] = {
		myRoot + "/home/" + below,
		myRoot + "/home/." + below,
		myRoot + "/outside/../home" + below,
		myRoot + "/alias" + below,
		"home" + below,
		"./home/" + below,
	};
	const userfolderlock::CHold own = userfolders::GetHold();
	for( const std::string& path : spellings )
	{
		EXPECT_TRUE( fs::IsInUserFolder( path ) ) << path;
		userfolderlock::CHold refused;
		refused.hold = userfolderlock::HOLD_REFUSED;
		userfolders::SetHold( refused );
		EXPECT_FALSE( userfolders::ReplaceFile( path, "a refused start's" ) ) << path;
		userfolders::SetHold( own );
		EXPECT_TRUE( std::filesystem::is_empty( Outside( "tree" ) ) ) << path << ": a refused start saves nothing there";
		if( !another )
			continue;
		test::CLogCapture log;
		EXPECT_FALSE( userfolders::ReplaceFile( path, "saved" ) ) << path;
		EXPECT_EQ( ELOOP, errno ) << path;
		EXPECT_TRUE( std::filesystem::is_empty( Outside( "tree" ) ) ) << path << ": the player's link is not followed";
	}
	ASSERT_EQ( 0, chdir( working ) );
}

// Inside the per-user folders the system trusts root's links as the
// runner's own: a link root made for the player ("My Solutions" on another
// drive, made with sudo ln -s) takes the player's saves where it points.
TEST_F( UserPath, ALinkRootMadeIsFollowedForThePlayer )
{
	const test::CPlayer player;
	if( !player.another )
		GTEST_SKIP() << "needs root to make a link of root's for another user";
	const std::string home = myRoot + "/home";
	std::filesystem::create_directories( Data( "data" ) );
	std::filesystem::create_directories( Documents( "" ) );
	std::filesystem::create_directories( home + "/drive/solutions" );
	std::filesystem::create_directories( home + "/drive/dev" );
	for( const std::string& entry : { home, home + "/data", home + "/documents", Data( "" ), Data( "data" ), Documents( "" ),
		home + "/drive", home + "/drive/solutions", home + "/drive/dev" } )
		ASSERT_TRUE( test::GiveToPlayer( entry ) ) << entry;
	// root's own links, in the player's folders.
	ASSERT_EQ( 0, symlink( ( home + "/drive/solutions" ).c_str(), Documents( "My Solutions" ).c_str() ) );
	ASSERT_EQ( 0, symlink( ( home + "/drive/dev" ).c_str(), Data( "data/dev" ).c_str() ) );

	const std::string solution = Documents( "My Solutions/Level - 2612241200.xml" );
	const std::string options = Data( "data/dev/gameoptions.xml" );
	const std::string report = test::RunAsPlayer( [ &solution, &options ]() {
		userpath::CFinding finding;
		const bool way = userfolders::CheckTheWay( finding );
		const bool solutionSaved = userfolders::ReplaceFile( solution, "a solution" );
		const bool optionsSaved = userfolders::ReplaceFile( options, "options" );
		std::string read;
		readablefile::ReadWhole( solution, read, 100 );
		return std::string( way ? "way" : "no way" ) + ( solutionSaved ? " solution" : "" ) + ( optionsSaved ? " options" : "" ) + " " + read;
	} );
	EXPECT_EQ( "way solution options a solution", report );
	EXPECT_EQ( "a solution", ReadAll( home + "/drive/solutions/Level - 2612241200.xml" ) );
	EXPECT_EQ( "options", ReadAll( home + "/drive/dev/gameoptions.xml" ) );
	EXPECT_TRUE( IsLink( Documents( "My Solutions" ) ) );
}

// What a followed link names is walked under the same rule: a link of
// root's whose target goes through a link another user planted takes no
// read or write of root's there, as the system's own walk of the target
// would.
TEST_F( UserPath, ATrustedLinksTargetIsWalkedUnderTheRuleToo )
{
	const test::CPlayer player;
	if( !player.another )
		GTEST_SKIP() << "needs root to plant another user's link";
	const std::string secret = Outside( "secret/gameoptions.xml" );
	std::filesystem::create_directories( Outside( "secret" ) );
	WriteFile( secret, "root's own" );
	std::filesystem::create_directories( Outside( "shared" ) );
	// Another user's link on the way to what root's link names.
	PlantLink( Outside( "shared/levels" ), Outside( "secret" ) );
	std::filesystem::create_directories( Data( "data" ) );
	ASSERT_EQ( 0, symlink( Outside( "shared/levels" ).c_str(), Data( "data/dev" ).c_str() ) );
	ASSERT_EQ( 0, symlink( Outside( "shared/levels/gameoptions.xml" ).c_str(), Data( "data/options.xml" ).c_str() ) );

	test::CLogCapture log;
	std::string read;
	EXPECT_FALSE( readablefile::ReadWhole( Data( "data/dev/gameoptions.xml" ), read, 100 ) );
	EXPECT_FALSE( readablefile::ReadWhole( Data( "data/options.xml" ), read, 100 ) );
	EXPECT_FALSE( userfolders::ReplaceFile( Data( "data/dev/gameoptions.xml" ), "steered" ) );
	EXPECT_FALSE( userfolders::ReplaceFile( Data( "data/options.xml" ), "steered" ) );
	EXPECT_EQ( "root's own", ReadAll( secret ) );
	EXPECT_EQ( std::vector< std::string >{ "gameoptions.xml" }, NamesIn( Outside( "secret" ) ) );
	EXPECT_NE( std::string::npos, log.Joined().find( "Not following the link " + Outside( "shared/levels" ) ) ) << log.Joined();
}

// A save reaches the folder of its file once and does every step there:
// the kept copy of a damaged file, the part file, its sync, the rename and
// the failure report. So does a read. A walk from the top begins with the
// one open of a full path.
TEST_F( UserPath, ASaveOrAReadWalksItsPathOnce )
{
	if( !test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	std::filesystem::create_directories( Data( "data/dev" ) );
	const std::string plain = Data( "data/dev/gameoptions.xml" );
	const std::string damaged = Data( "data/dev/gameplayoptions.xml" );
	WriteFile( plain, "old" );
	WriteFile( damaged, "garbage" );
	damagedfiles::NoteDamagedFile( damaged );
	struct Case
	{
		const char* name;
		std::function< bool() > step;
	};
	const Case cases[] = {
		{ "a save", [ & ]() { return userfolders::ReplaceFile( plain, "new" ); } },
		{ "a save of a damaged file", [ & ]() { return userfolders::ReplaceFile( damaged, "new" ); } },
		{ "a save that fails", [ & ]() { return !userfolders::ReplaceFile( Data( "data/dev/missing/x.xml" ), "new" ); } },
		{ "a read", [ & ]() { std::string read; return readablefile::ReadWhole( plain, read, 100 ) && read == "new"; } },
		{ "a read of bytes", [ & ]() { CByteBuffer bytes; fs::ReadFile( plain, bytes ); return bytes.size == 3; } },
	};
	for( const Case& c : cases )
	{
		const test::CFileCalls recorded( myRoot );
		EXPECT_TRUE( c.step() ) << c.name;
		EXPECT_EQ( 1, recorded.WalksFromTheTop() ) << c.name << "\n" << recorded.Joined();
	}
	EXPECT_EQ( "garbage", ReadAll( damaged + ".damaged" ) );
	EXPECT_EQ( "new", ReadAll( damaged ) );
}

} // namespace
} // namespace vorn
