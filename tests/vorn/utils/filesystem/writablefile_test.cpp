#include "vorn/utils/filesystem/writablefile.h"

#include "tests/vorn/utils/filesystem/anotheruser.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vorn {
namespace {

void WriteFile( const std::string& path, const std::string& content )
{
	std::ofstream( path.c_str(), std::ios::binary ) << content;
}

std::string ReadWhole( const std::string& path )
{
	std::ifstream in( path.c_str(), std::ios::binary );
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

bool IsLink( const std::string& path )
{
	struct stat entry;
	return lstat( path.c_str(), &entry ) == 0 && S_ISLNK( entry.st_mode );
}

class WritableFile : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
		myFolder = CFileSystemUtils::GetAppDataPath( "writablefile/" + name );
		std::filesystem::remove_all( myFolder );
		std::filesystem::create_directories( myFolder + "/outside" );
		myFolder += "/";
	}

	std::string myFolder;
};

// What stands at the path decides what a write does: a plain file is
// written as asked; a link of the runner's own is followed, so the file it
// names is written, or made where it points; a link of another user's,
// to a file or to nothing, is never followed, so what it names keeps its
// bytes and no file appears where it points; nor is a second name of
// another file written through, nor a folder. A pipe receives nothing and
// holds nobody up. A write made new removes whatever stood there first.
TEST_F( WritableFile, AWriteNeverGoesThroughALinkNorIntoAnythingButAPlainFile )
{
	enum EEntry { NOTHING, PLAIN_FILE, OWN_LINK_TO_FILE, OWN_LINK_TO_NOTHING, LINK_TO_FILE, LINK_TO_NOTHING, HARD_LINK, FOLDER, PIPE };
	struct Case
	{
		const char* name;
		EEntry entry;
		int opening;
		int error;
		// What the path reads afterwards; null when it is not written.
		const char* content;
		// What the file a link names reads afterwards.
		const char* target;
	};
	using namespace writablefile;
	const char* const other = "the other file";
	const Case cases[] = {
		{ "nothing, emptied", NOTHING, OPEN_TRUNCATE, 0, "new", other },
		{ "nothing, appended to", NOTHING, OPEN_APPEND, 0, "new", other },
		{ "nothing, made new", NOTHING, OPEN_NEW, 0, "new", other },
		{ "a file, emptied", PLAIN_FILE, OPEN_TRUNCATE, 0, "new", other },
		{ "a file, appended to", PLAIN_FILE, OPEN_APPEND, 0, "oldnew", other },
		{ "a file, made new", PLAIN_FILE, OPEN_NEW, 0, "new", other },
		{ "an own link to a file, emptied", OWN_LINK_TO_FILE, OPEN_TRUNCATE, 0, nullptr, "new" },
		{ "an own link to a file, appended to", OWN_LINK_TO_FILE, OPEN_APPEND, 0, nullptr, "the other filenew" },
		{ "an own link to nothing, emptied", OWN_LINK_TO_NOTHING, OPEN_TRUNCATE, 0, nullptr, other },
		{ "another user's link to a file, emptied", LINK_TO_FILE, OPEN_TRUNCATE, ELOOP, nullptr, other },
		{ "another user's link to a file, appended to", LINK_TO_FILE, OPEN_APPEND, ELOOP, nullptr, other },
		{ "another user's link to a file, made new", LINK_TO_FILE, OPEN_NEW, 0, "new", other },
		{ "another user's link to nothing, emptied", LINK_TO_NOTHING, OPEN_TRUNCATE, ELOOP, nullptr, other },
		{ "another user's link to nothing, appended to", LINK_TO_NOTHING, OPEN_APPEND, ELOOP, nullptr, other },
		{ "another user's link to nothing, made new", LINK_TO_NOTHING, OPEN_NEW, 0, "new", other },
		{ "a second name of another file, emptied", HARD_LINK, OPEN_TRUNCATE, EMLINK, nullptr, other },
		{ "a second name of another file, appended to", HARD_LINK, OPEN_APPEND, EMLINK, nullptr, other },
		{ "a second name of another file, made new", HARD_LINK, OPEN_NEW, 0, "new", other },
		{ "a folder, emptied", FOLDER, OPEN_TRUNCATE, EISDIR, nullptr, other },
		{ "a folder, made new", FOLDER, OPEN_NEW, EISDIR, nullptr, other },
		{ "a pipe, emptied", PIPE, OPEN_TRUNCATE, EINVAL, nullptr, other },
		{ "a pipe, appended to", PIPE, OPEN_APPEND, EINVAL, nullptr, other },
		{ "a pipe, made new", PIPE, OPEN_NEW, 0, "new", other },
	};
	// Links of another user can be planted by root alone.
	const bool another = test::CPlayer().another;
	const std::string target = myFolder + "outside/target.xml";
	const std::string missing = myFolder + "outside/missing.xml";
	const std::string path = myFolder + "options.xml";
	for( const Case& c : cases )
	{
		if( !another && ( c.entry == LINK_TO_FILE || c.entry == LINK_TO_NOTHING ) )
			continue;
		std::filesystem::remove_all( path );
		std::filesystem::remove( missing );
		WriteFile( target, other );
		switch( c.entry )
		{
		case NOTHING:
			break;
		case PLAIN_FILE:
			WriteFile( path, "old" );
			break;
		case OWN_LINK_TO_FILE:
		case LINK_TO_FILE:
			ASSERT_EQ( 0, symlink( target.c_str(), path.c_str() ) );
			break;
		case OWN_LINK_TO_NOTHING:
		case LINK_TO_NOTHING:
			ASSERT_EQ( 0, symlink( missing.c_str(), path.c_str() ) );
			break;
		case HARD_LINK:
			ASSERT_EQ( 0, link( target.c_str(), path.c_str() ) );
			break;
		case FOLDER:
			ASSERT_EQ( 0, mkdir( path.c_str(), 0755 ) );
			break;
		case PIPE:
			ASSERT_EQ( 0, mkfifo( path.c_str(), 0644 ) );
			break;
		}
		if( c.entry == LINK_TO_FILE || c.entry == LINK_TO_NOTHING )
		{
			ASSERT_TRUE( test::GiveToPlayer( path ) );
		}
		EXPECT_EQ( c.error, Write( path, "new", c.opening ) ) << c.name;
		if( c.content )
		{
			EXPECT_FALSE( IsLink( path ) ) << c.name;
			EXPECT_EQ( c.content, ReadWhole( path ) ) << c.name;
		}
		EXPECT_EQ( c.target, ReadWhole( target ) ) << c.name << ": what a link names is written only through an own link";
		EXPECT_EQ( c.entry == OWN_LINK_TO_NOTHING, std::filesystem::exists( missing ) ) << c.name
			<< ": a file where a link points only for an own link";
	}
}

// An entry the player can never write, left by a start as another user
// (its log, a link, a folder), goes aside for a new file, so that later
// starts do not lose their file to it; a folder the player may not change
// keeps its entry, and the opening fails as the entry made it.
TEST_F( WritableFile, AnEntryThePlayerCannotWriteGoesAsideForANewFile )
{
	const test::CPlayer player;
	enum EEntry { OTHER_USERS_FILE, LINK, FOLDER, IN_A_FOLDER_OF_THE_OTHER_USER, PLAYERS_OWN_FILE };
	struct Case
	{
		const char* name;
		EEntry entry;
		bool renewed;
	};
	const Case cases[] = {
		{ "the other user's file", OTHER_USERS_FILE, player.another },
		{ "a link", LINK, true },
		{ "a folder", FOLDER, true },
		{ "a file in a folder the player may not change", IN_A_FOLDER_OF_THE_OTHER_USER, false },
		{ "the player's own file", PLAYERS_OWN_FILE, false },
	};
	int index = 0;
	for( const Case& c : cases )
	{
		// Where the player can reach it, wherever the tests' own folder lies.
		const std::string folder = test::PlayerScratchFolder() + "/writable_home" + std::to_string( ++index );
		std::filesystem::remove_all( folder );
		ASSERT_EQ( 0, mkdir( folder.c_str(), 0755 ) ) << folder;
		const std::string path = folder + "/log.txt";
		switch( c.entry )
		{
		case OTHER_USERS_FILE:
		case IN_A_FOLDER_OF_THE_OTHER_USER:
		case PLAYERS_OWN_FILE:
			WriteFile( path, "the other start's log" );
			break;
		case LINK:
			WriteFile( myFolder + "outside/elsewhere", "the other start's log" );
			ASSERT_EQ( 0, symlink( ( myFolder + "outside/elsewhere" ).c_str(), path.c_str() ) );
			break;
		case FOLDER:
			ASSERT_EQ( 0, mkdir( path.c_str(), 0755 ) );
			break;
		}
		if( c.entry == IN_A_FOLDER_OF_THE_OTHER_USER )
			chmod( folder.c_str(), 0555 );
		else
		{
			ASSERT_TRUE( test::GiveToPlayer( folder ) );
		}
		if( c.entry == PLAYERS_OWN_FILE )
		{
			ASSERT_TRUE( test::GiveToPlayer( path ) );
		}
		struct stat before;
		ASSERT_EQ( 0, lstat( path.c_str(), &before ) );

		const std::string report = test::RunAsPlayer( [ & ]() {
			std::string putAside;
			const int descriptor = writablefile::OpenOrRenew( path, writablefile::OPEN_TRUNCATE, putAside );
			const bool written = descriptor >= 0 && writablefile::WriteAll( descriptor, "the player's log" ) == 0;
			if( descriptor >= 0 )
				close( descriptor );
			return std::string( written ? "written" : "not written" ) + " " + ( putAside.empty() ? "-" : putAside );
		} );
		chmod( folder.c_str(), 0755 );

		const bool mayWrite = c.renewed || c.entry == PLAYERS_OWN_FILE || !player.another;
		EXPECT_EQ( std::string( mayWrite ? "written" : "not written" ) + " " + ( c.renewed ? path + ".aside" : "-" ), report ) << c.name;
		struct stat aside;
		EXPECT_EQ( c.renewed, lstat( ( path + ".aside" ).c_str(), &aside ) == 0 && aside.st_ino == before.st_ino )
			<< c.name << ": the entry itself went aside";
		if( mayWrite )
		{
			EXPECT_EQ( "the player's log", ReadWhole( path ) ) << c.name;
		}
		if( c.entry == LINK )
		{
			EXPECT_EQ( "the other start's log", ReadWhole( myFolder + "outside/elsewhere" ) ) << "what the link named";
		}
		std::filesystem::remove_all( folder );
	}
}

// The saves, the log and the recordings write through here; a save's half-
// written copy is made new, so a link planted in its place by someone who
// knows where a start as another user will save takes none of the bytes,
// and neither does the stale copy's old mode.
TEST_F( WritableFile, ASaveDoesNotWriteThroughALinkInItsPartFilesPlace )
{
	const std::string target = myFolder + "outside/progress_of_root.xml";
	WriteFile( target, "root's own file" );
	const std::string progress = myFolder + "player_level_list.xml";
	WriteFile( progress, "old progress" );
	ASSERT_EQ( 0, symlink( target.c_str(), ( progress + ".part" ).c_str() ) );

	EXPECT_TRUE( userfolders::ReplaceFile( progress, "new progress" ) );
	EXPECT_EQ( "new progress", ReadWhole( progress ) );
	EXPECT_FALSE( IsLink( progress ) );
	EXPECT_EQ( "root's own file", ReadWhole( target ) );
	EXPECT_FALSE( std::filesystem::exists( std::filesystem::symlink_status( progress + ".part" ) ) );
}

// Putting an entry aside never takes the place of what came to the kept
// name meanwhile: what another program (another start) put there between
// the look for a free name and the rename stays, and the entry goes to the
// next free name.
TEST_F( WritableFile, PuttingAsideNeverReplacesWhatCameToTheKeptName )
{
	if( !test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	const std::string path = myFolder + "running.lock";
	WriteFile( path, "the entry" );
	std::string kept;
	{
		test::CFileCalls recorded( myFolder + "outside" );
		recorded.BeforeRename( []( int folder, const char* name ) {
			if( std::string( name ) != "running.lock.aside" )
				return;
			const int planted = openat( folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644 );
			if( planted >= 0 )
			{
				EXPECT_EQ( 7, write( planted, "planted", 7 ) );
				close( planted );
			}
		} );
		kept = writablefile::PutAside( path );
	}
	EXPECT_EQ( myFolder + "running.lock.aside2", kept );
	EXPECT_EQ( "planted", ReadWhole( myFolder + "running.lock.aside" ) ) << "what came to the name stays";
	EXPECT_EQ( "the entry", ReadWhole( myFolder + "running.lock.aside2" ) );
	EXPECT_FALSE( std::filesystem::exists( path ) );
}

} // namespace
} // namespace vorn
