#include "vorn/utils/filesystem/userpath.h"

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/anotheruser.h"
#include "tests/vorn/utils/filesystem/usertree.h"
#include "vorn/utils/filesystem/damagedfiles.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/filesystem/writablefile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A start as root gives every folder and file it makes in the player's
// folders to the player, the folders above the per-user folder among them,
// so that the player's later starts can write, rename and fill them; a file
// only its owner may read is the player's to read.
TEST_F( UserPath, WhatAStartAsRootMakesInThePlayersFoldersIsThePlayers )
{
	const test::CPlayer player;
	if( !player.another )
		GTEST_SKIP() << "only root makes entries in another user's folder";
	const std::string home = myRoot + "/home";
	ASSERT_TRUE( test::GiveToPlayer( home ) );
	std::filesystem::remove_all( home + "/data" );
	setenv( "XDG_DATA_HOME", ( home + "/data/share" ).c_str(), 1 );

	const std::string drawing = fs::GetAppDataPath( "data/map/island00_drawing.xml" );
	ASSERT_EQ( home + "/data/share/Quillomat/data/map/island00_drawing.xml", drawing );
	ASSERT_TRUE( userfolders::ReplaceFile( drawing, "the drawing", true ) );
	ASSERT_EQ( 0, writablefile::Write( fs::GetAppDataPath( "log.txt" ), "a line", writablefile::OPEN_TRUNCATE ) );
	for( const std::string& made : { home + "/data", home + "/data/share", home + "/data/share/Quillomat",
		home + "/data/share/Quillomat/data", home + "/data/share/Quillomat/data/map", drawing,
		home + "/data/share/Quillomat/log.txt" } )
		EXPECT_EQ( player.uid, OwnerOf( made ) ) << made;

	const std::string report = test::RunAsPlayer( [ &drawing ]() {
		std::string read;
		const bool readable = readablefile::ReadWhole( drawing, read, 100 );
		const bool saved = userfolders::ReplaceFile( drawing, "the player's drawing" );
		const bool made = userfolders::ReplaceFile( fs::GetDirectory( drawing ) + "/island00_colours.xml", "colours" );
		return read + ( readable ? " read" : "" ) + ( saved ? " saved" : "" ) + ( made ? " made" : "" );
	} );
	EXPECT_EQ( "the drawing read saved made", report );
}

// A start as a user other than root cannot give away what it makes, so it
// makes nothing in a folder of another user, even one it may write, and
// says so once.
TEST_F( UserPath, AStartAsAnotherUserMakesNothingInAFolderItCannotGiveAway )
{
	if( !test::CPlayer().another )
		GTEST_SKIP() << "needs root to make a folder of a third user";
	const std::string folder = Data( "data/map" );
	std::filesystem::create_directories( folder );
	for( std::string path = folder; path != myRoot + "/home"; path = fs::GetDirectory( path ) )
		ASSERT_EQ( 0, chown( path.c_str(), 12345, 12345 ) );
	chmod( folder.c_str(), 0777 );
	const std::string report = test::RunAsPlayer( [ &folder ]() {
		test::CLogCapture log;
		const bool saved = userfolders::ReplaceFile( folder + "/island00_drawing.xml", "drawing" );
		const int error = errno;
		const bool again = userfolders::ReplaceFile( folder + "/island01_drawing.xml", "drawing" );
		return std::string( saved || again ? "saved" : "refused" ) + " " + std::to_string( error ) + " " +
			std::to_string( log.Joined().find( "Making nothing in " + folder + ": it is a folder of another user (uid 12345)" ) ==
				std::string::npos ? 0 : 1 );
	} );
	EXPECT_EQ( "refused " + std::to_string( EPERM ) + " 1", report );
	EXPECT_TRUE( std::filesystem::is_empty( folder ) );
}

} // namespace
} // namespace vorn
