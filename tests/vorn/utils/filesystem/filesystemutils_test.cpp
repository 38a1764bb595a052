#include "vorn/utils/filesystem/filesystemutils.h"

#include "vorn/log.h"
#include "vorn/utils/filesystem/damagedfiles.h"
#include "vorn/utils/filesystem/savefaults.h"
#include "vorn/utils/filesystem/userfolderlock.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/accesslist.h"
#include "tests/vorn/utils/filesystem/anotheruser.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "tests/vorn/utils/filesystem/fulldisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace vorn {
namespace {

namespace fs = CFileSystemUtils;

std::string Environment( const char* name )
{
	const char* value = std::getenv( name );
	return value ? value : "";
}

void WriteFile( const std::string& path, const std::string& content )
{
	std::ofstream file( path.c_str(), std::ios::binary );
	file << content;
}

std::string ReadAll( const std::string& path )
{
	std::ifstream in( path.c_str(), std::ios::binary );
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

struct CLogCapture : public ILogListener
{
	CLogCapture() { CLog::GetSingleton()->AddListener( this ); }
	~CLogCapture() override { CLog::GetSingleton()->RemoveListener( this ); }
	void OnLine( const std::string& line, int type ) override
	{
		if( type == CLog::LINE_ERROR )
			errors.push_back( line );
		else if( type == CLog::LINE_WARNING )
			warnings.push_back( line );
	}
	std::vector< std::string > errors;
	std::vector< std::string > warnings;
};

// Restores an environment variable when the test ends.
class CEnvironmentGuard
{
public:
	explicit CEnvironmentGuard( const char* name ) : myName( name ), myHad( std::getenv( name ) != nullptr ), myValue( Environment( name ) ) { }
	~CEnvironmentGuard()
	{
		if( myHad )
			setenv( myName, myValue.c_str(), 1 );
		else
			unsetenv( myName );
	}

private:
	const char* myName;
	bool myHad;
	std::string myValue;
};

struct PathCase
{
	std::string path;
	std::string fileName;
	std::string directory;
	std::string extension;
	std::string withoutExtension;
};

TEST( FileSystemUtils, PathTextHelpers )
{
	const PathCase cases[] = {
		{ "data/levels/a.png", "a.png", "data/levels", "png", "a" },
		{ "a.png", "", "", "png", "" },
		{ "data/", "", "data", "", "" },
		{ "Level.PNG", "", "", "png", "" },
		{ "dir/name.", "name.", "dir", "", "name" },
		{ "dir/noext", "noext", "dir", "", "noext" },
		{ "dir.x/file", "file", "dir.x", "x/file", "file" },
		{ "dir/a.b.xml", "a.b.xml", "dir", "xml", "a.b" },
		{ "", "", "", "", "" },
	};
	for( const PathCase& c : cases )
	{
		EXPECT_EQ( c.fileName, fs::GetFileName( c.path ) ) << c.path;
		EXPECT_EQ( c.directory, fs::GetDirectory( c.path ) ) << c.path;
		EXPECT_EQ( c.extension, fs::GetExtension( c.path ) ) << c.path;
		EXPECT_EQ( c.withoutExtension, fs::GetFileNameWithoutExtension( c.path ) ) << c.path;
	}
	EXPECT_EQ( "a/b/c", fs::NormalizeSlashes( "a\\b/c" ) );
	EXPECT_EQ( "-12", IntToString( -12 ) );
	EXPECT_EQ( "123456", IntToString( 123456 ) );
}

TEST( FileSystemUtils, UserFoldersFollowTheEnvironment )
{
	const std::string data = Environment( "XDG_DATA_HOME" );
	const std::string documents = Environment( "XDG_DOCUMENTS_DIR" );
	ASSERT_FALSE( data.empty() ) << "tests run with the XDG folders set";
	EXPECT_EQ( data, fs::GetShellFolderPath( fs::SHELL_FOLDER_APPDATA ) );
	EXPECT_EQ( documents, fs::GetShellFolderPath( fs::SHELL_FOLDER_DOCUMENTS ) );

	CEnvironmentGuard dataGuard( "XDG_DATA_HOME" );
	CEnvironmentGuard documentsGuard( "XDG_DOCUMENTS_DIR" );
	const std::string home = Environment( "HOME" );

	unsetenv( "XDG_DATA_HOME" );
	EXPECT_EQ( home + "/.local/share", fs::GetShellFolderPath( fs::SHELL_FOLDER_APPDATA ) );
	setenv( "XDG_DATA_HOME", "relative/folder", 1 );
	EXPECT_EQ( home + "/.local/share", fs::GetShellFolderPath( fs::SHELL_FOLDER_APPDATA ) );
	setenv( "XDG_DATA_HOME", ( data + "//" ).c_str(), 1 );
	EXPECT_EQ( data, fs::GetShellFolderPath( fs::SHELL_FOLDER_APPDATA ) );

	unsetenv( "XDG_DOCUMENTS_DIR" );
	EXPECT_EQ( home + "/Documents", fs::GetShellFolderPath( fs::SHELL_FOLDER_DOCUMENTS ) );
}

// A service or a job started without HOME still finds the user's folders:
// the password database names the home folder.
TEST( FileSystemUtils, WithoutHomeTheUserFoldersComeFromThePasswordDatabase )
{
	const struct passwd* entry = getpwuid( getuid() );
	ASSERT_NE( nullptr, entry ) << "the test user has an entry in the password database";
	const std::string home = entry->pw_dir;
	ASSERT_FALSE( home.empty() );

	CEnvironmentGuard homeGuard( "HOME" );
	CEnvironmentGuard dataGuard( "XDG_DATA_HOME" );
	CEnvironmentGuard documentsGuard( "XDG_DOCUMENTS_DIR" );
	CEnvironmentGuard configGuard( "XDG_CONFIG_HOME" );
	unsetenv( "XDG_DATA_HOME" );
	unsetenv( "XDG_DOCUMENTS_DIR" );
	// No settings of the real user's are read.
	setenv( "XDG_CONFIG_HOME", ( ::testing::TempDir() + "no_settings" ).c_str(), 1 );
	for( const char* value : { static_cast< const char* >( nullptr ), "", "relative/home" } )
	{
		if( value )
			setenv( "HOME", value, 1 );
		else
			unsetenv( "HOME" );
		const std::string shown = value ? value : "(unset)";
		// Only the folder's name is asked for: nothing is made in the real home.
		EXPECT_EQ( home + "/.local/share", fs::GetShellFolderPath( fs::SHELL_FOLDER_APPDATA ) ) << shown;
		EXPECT_EQ( home + "/Documents", fs::GetShellFolderPath( fs::SHELL_FOLDER_DOCUMENTS ) ) << shown;
	}
}

// A program whose effective user is not its real one (a service that
// switched, a setuid helper) takes the effective user's home, whose way
// the rule holds and whose folders the record keeps: never the real
// user's.
TEST( FileSystemUtils, WithoutHomeTheFoldersAreTheEffectiveUsers )
{
	if( geteuid() != 0 )
		GTEST_SKIP() << "needs root to take another user as the effective one";
	const struct passwd* entry = getpwuid( 65534 );
	ASSERT_NE( nullptr, entry );
	const std::string home = entry->pw_dir;
	const std::string report = test::RunAsPlayer( []() {
		for( const char* variable : { "HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME" } )
			unsetenv( variable );
		return fs::GetShellFolderPath( fs::SHELL_FOLDER_APPDATA ) + " as the real user " + std::to_string( getuid() );
	}, true );
	EXPECT_EQ( home + "/.local/share as the real user 0", report );
}

// Desktop programs read the documents folder from the user's own settings
// when the environment does not name it, so a localised folder is found.
// The folders are found once for an environment: each case has a settings
// folder of its own.
TEST( FileSystemUtils, DocumentsFolderIsReadFromTheUserDirsFile )
{
	CEnvironmentGuard documentsGuard( "XDG_DOCUMENTS_DIR" );
	CEnvironmentGuard configGuard( "XDG_CONFIG_HOME" );
	unsetenv( "XDG_DOCUMENTS_DIR" );
	unsetenv( "XDG_CONFIG_HOME" );
	const std::string home = Environment( "HOME" );

	// Where it lies without XDG_CONFIG_HOME.
	std::filesystem::create_directories( home + "/.config" );
	WriteFile( home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n" );
	EXPECT_EQ( home + "/Dokumente", fs::GetShellFolderPath( fs::SHELL_FOLDER_DOCUMENTS ) );
	std::remove( ( home + "/.config/user-dirs.dirs" ).c_str() );

	struct Case { const char* content; std::string expected; };
	const Case cases[] = {
		{ "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", home + "/Dokumente" },
		{ "XDG_DOCUMENTS_DIR=\"/srv/papers/\"\r\n", "/srv/papers" },
		{ "  XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Papers\\\"\"\n", home + "/My \"Papers\"" },
		{ "XDG_DOCUMENTS_DIR=\"$HOME/First\"\nXDG_DOCUMENTS_DIR=\"$HOME/Second\"\n", home + "/Second" },
		{ "XDG_DOCUMENTS_DIR=\"$HOME\"\n", home },
		// Values that are not a folder of the user's are passed over.
		{ "XDG_DOCUMENTS_DIR=\"relative/papers\"\n", home + "/Documents" },
		{ "XDG_DOCUMENTS_DIR=\"$HOMEWORK/papers\"\n", home + "/Documents" },
		{ "XDG_DOCUMENTS_DIR=$HOME/unquoted\n", home + "/Documents" },
		{ "# XDG_DOCUMENTS_DIR=\"$HOME/commented\"\n", home + "/Documents" },
		{ "XDG_DOCUMENTS_DIRS=\"$HOME/other\"\n", home + "/Documents" },
		{ "", home + "/Documents" },
	};
	int index = 0;
	for( const Case& c : cases )
	{
		const std::string config = home + "/config" + std::to_string( ++index );
		std::filesystem::create_directories( config );
		WriteFile( config + "/user-dirs.dirs", c.content );
		setenv( "XDG_CONFIG_HOME", config.c_str(), 1 );
		EXPECT_EQ( c.expected, fs::GetShellFolderPath( fs::SHELL_FOLDER_DOCUMENTS ) ) << c.content;
		std::filesystem::remove_all( config );
	}

	// The environment still comes first.
	setenv( "XDG_DOCUMENTS_DIR", ( home + "/FromEnvironment" ).c_str(), 1 );
	EXPECT_EQ( home + "/FromEnvironment", fs::GetShellFolderPath( fs::SHELL_FOLDER_DOCUMENTS ) );
}

// The settings tell the way into the per-user folders, so they are read
// only as the folders themselves are used: a file that another user may
// have written (by its mode, its access list or a group of other users),
// or that lies where another user may change it, names no folder, and a
// pipe in its place holds nothing up; nor is a file larger than such a
// file ever is read. The documents folder is then the default one, which
// the way's own rule holds to, and the log says why the file was not read;
// a link that names nothing names no folder either, as no file does.
TEST( FileSystemUtils, UserDirsFileOthersMayChangeIsNotRead )
{
	CEnvironmentGuard documentsGuard( "XDG_DOCUMENTS_DIR" );
	CEnvironmentGuard configGuard( "XDG_CONFIG_HOME" );
	unsetenv( "XDG_DOCUMENTS_DIR" );
	const std::string home = Environment( "HOME" );
	enum EEntry { WRITABLE_BY_ALL, IN_A_FOLDER_ALL_MAY_WRITE, ANOTHER_USERS, A_PIPE, A_LINK_OF_ANOTHER_USER, TOO_LARGE,
		A_GROUP_OF_OTHERS, A_LIST_ENTRY_OF_ANOTHER_USER, A_LINK_TO_NOTHING };
	struct Case { const char* name; EEntry entry; const char* said; };
	const Case cases[] = {
		{ "a file all may write", WRITABLE_BY_ALL, "user-dirs.dirs may be changed by other users" },
		{ "a file in a folder all may write", IN_A_FOLDER_ALL_MAY_WRITE, "/config may be changed by other users" },
		{ "a file of another user's", ANOTHER_USERS, "user-dirs.dirs belongs to nobody" },
		{ "a pipe", A_PIPE, "user-dirs.dirs is no plain file" },
		{ "a link of another user's on the way", A_LINK_OF_ANOTHER_USER, "/link belongs to nobody" },
		{ "a file larger than such a file is", TOO_LARGE, "user-dirs.dirs is larger than the 65536 bytes such a file holds" },
		{ "a file a group of other users may write", A_GROUP_OF_OTHERS, "user-dirs.dirs may be changed by other users" },
		{ "a file another user may write by its access list", A_LIST_ENTRY_OF_ANOTHER_USER,
			"user-dirs.dirs may be changed by other users" },
		{ "a link that names nothing", A_LINK_TO_NOTHING, nullptr },
	};
	const bool root = geteuid() == 0;
	int index = 0;
	for( const Case& c : cases )
	{
		if( !root && ( c.entry == ANOTHER_USERS || c.entry == A_LINK_OF_ANOTHER_USER || c.entry == A_GROUP_OF_OTHERS ) )
			continue;
		const std::string folder = home + "/unsafe" + std::to_string( ++index );
		std::string config = folder + "/config";
		std::filesystem::create_directories( config );
		const std::string file = config + "/user-dirs.dirs";
		if( c.entry == A_PIPE )
		{
			ASSERT_EQ( 0, mkfifo( file.c_str(), 0644 ) );
		}
		else if( c.entry == A_LINK_TO_NOTHING )
		{
			ASSERT_EQ( 0, symlink( ( config + "/gone" ).c_str(), file.c_str() ) );
		}
		else
		{
			WriteFile( file, "XDG_DOCUMENTS_DIR=\"$HOME/Elsewhere\"\n" + std::string( c.entry == TOO_LARGE ? 65537 : 0, '#' ) );
			chmod( file.c_str(), 0644 );
		}
		if( c.entry == WRITABLE_BY_ALL )
			chmod( file.c_str(), 0666 );
		if( c.entry == IN_A_FOLDER_ALL_MAY_WRITE )
			chmod( config.c_str(), 0777 );
		if( c.entry == ANOTHER_USERS )
		{
			ASSERT_EQ( 0, chown( file.c_str(), 65534, 65534 ) );
		}
		if( c.entry == A_LINK_OF_ANOTHER_USER )
		{
			ASSERT_EQ( 0, symlink( config.c_str(), ( folder + "/link" ).c_str() ) );
			ASSERT_EQ( 0, lchown( ( folder + "/link" ).c_str(), 65534, 65534 ) );
			config = folder + "/link";
		}
		if( c.entry == A_GROUP_OF_OTHERS )
		{
			ASSERT_EQ( 0, chown( file.c_str(), 0, 65534 ) );
			chmod( file.c_str(), 0664 );
		}
		if( c.entry == A_LIST_ENTRY_OF_ANOTHER_USER &&
			!test::SetAccessList( file, test::NamedEntries( { { test::LIST_USER, 6, 65534 } }, 6, 4 ) ) )
		{
			ASSERT_EQ( EOPNOTSUPP, errno ) << std::strerror( errno );
			std::filesystem::remove_all( folder );
			continue;
		}
		setenv( "XDG_CONFIG_HOME", config.c_str(), 1 );
		test::CLogCapture log;
		EXPECT_EQ( home + "/Documents", fs::GetShellFolderPath( fs::SHELL_FOLDER_DOCUMENTS ) ) << c.name;
		EXPECT_EQ( c.said != nullptr, log.Joined().find( "Not reading " + config + "/user-dirs.dirs: " ) != std::string::npos )
			<< c.name << log.Joined();
		EXPECT_TRUE( !c.said || log.Joined().find( c.said ) != std::string::npos ) << c.name << log.Joined();
		std::filesystem::remove_all( folder );
	}
}

// A file or a folder on the way that only the runner's own group may write
// besides the runner (a user-private group under umask 002 makes the
// settings 0664) is the runner's as much as one of mode 0644: the
// documents folder it names is used.
TEST( FileSystemUtils, UserDirsFileOnlyTheRunnersOwnGroupMayWriteIsRead )
{
	if( geteuid() != 0 )
		GTEST_SKIP() << "a group of root's alone is known to have no other member";
	CEnvironmentGuard documentsGuard( "XDG_DOCUMENTS_DIR" );
	CEnvironmentGuard configGuard( "XDG_CONFIG_HOME" );
	unsetenv( "XDG_DOCUMENTS_DIR" );
	const std::string home = Environment( "HOME" );
	struct Case { const char* name; mode_t file; mode_t folder; };
	const Case cases[] = {
		{ "a file of mode 0664", 0664, 0755 },
		{ "in a folder of mode 0775", 0644, 0775 },
		{ "both", 0664, 0775 },
	};
	int index = 0;
	for( const Case& c : cases )
	{
		const std::string config = home + "/owngroup" + std::to_string( ++index );
		std::filesystem::create_directories( config );
		const std::string file = config + "/user-dirs.dirs";
		WriteFile( file, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n" );
		ASSERT_EQ( 0, chown( file.c_str(), geteuid(), getegid() ) );
		ASSERT_EQ( 0, chown( config.c_str(), geteuid(), getegid() ) );
		chmod( file.c_str(), c.file );
		chmod( config.c_str(), c.folder );
		setenv( "XDG_CONFIG_HOME", config.c_str(), 1 );
		test::CLogCapture log;
		EXPECT_EQ( home + "/Dokumente", fs::GetShellFolderPath( fs::SHELL_FOLDER_DOCUMENTS ) ) << c.name << log.Joined();
		std::filesystem::remove_all( config );
	}
}

TEST( FileSystemUtils, WritablePathsCreateTheirFolders )
{
	const std::string data = Environment( "XDG_DATA_HOME" );
	const std::string documents = Environment( "XDG_DOCUMENTS_DIR" );

	EXPECT_EQ( data + "/Quillomat/", fs::GetAppDataPath( "" ) );
	EXPECT_TRUE( fs::PathExists( data + "/Quillomat" ) );

	EXPECT_EQ( data + "/Quillomat/data/dev/gameoptions.xml", fs::GetAppDataPath( "data/dev/gameoptions.xml" ) );
	EXPECT_TRUE( fs::PathExists( data + "/Quillomat/data/dev" ) );
	EXPECT_FALSE( fs::PathExists( data + "/Quillomat/data/dev/gameoptions.xml" ) );

	EXPECT_EQ( documents + "/Quillomat/My Levels/", fs::GetDocumentsPath( "My Levels/" ) );
	EXPECT_TRUE( fs::PathExists( documents + "/Quillomat/My Levels" ) );

	EXPECT_EQ( data + "/Quillomat/temp/shot.png", fs::GetTempPath( "shot.png" ) );
	EXPECT_TRUE( fs::PathExists( data + "/Quillomat/temp" ) );

	// A path too long to open makes no folders; the caller's open fails.
	std::filesystem::remove_all( data + "/Quillomat/deep" );
	std::string deep = "deep/";
	for( int i = 0; i < 3000; ++i )
		deep += "a/";
	EXPECT_EQ( data + "/Quillomat/" + deep + "x.xml", fs::GetAppDataPath( deep + "x.xml" ) );
	EXPECT_FALSE( fs::PathExists( data + "/Quillomat/deep" ) );
}

TEST( FileSystemUtils, UserCopyIsUsedOnlyWhenItExists )
{
	const std::string data = Environment( "XDG_DATA_HOME" );
	EXPECT_EQ( "data/unknown/never.xml", fs::GetAppDataFileIfExists( "data/unknown/never.xml" ) );
	EXPECT_FALSE( fs::PathExists( data + "/Quillomat/data/unknown" ) );

	const std::string copy = fs::GetAppDataPath( "data/copy/options.xml" );
	WriteFile( copy, "<Options/>" );
	EXPECT_EQ( copy, fs::GetAppDataFileIfExists( "data/copy/options.xml" ) );

	const std::string level = fs::GetDocumentsPath( "My Levels/mine.xml" );
	WriteFile( level, "<Level/>" );
	EXPECT_EQ( level, fs::GetDocumentsFileIfExists( "My Levels/mine.xml" ) );
	EXPECT_EQ( "My Levels/other.xml", fs::GetDocumentsFileIfExists( "My Levels/other.xml" ) );

	// Names that would leave the folder are never looked up there; a full
	// path is the caller's own.
	const std::string climbing = "../Quillomat/data/copy/options.xml";
	CLogCapture capture;
	EXPECT_EQ( climbing, fs::GetAppDataFileIfExists( climbing ) );
	EXPECT_EQ( 1u, capture.warnings.size() );
	EXPECT_EQ( copy, fs::GetAppDataFileIfExists( copy ) );
	EXPECT_EQ( 1u, capture.warnings.size() );
}

TEST( FileSystemUtils, NamesThatWouldLeaveTheUserFolderAreRefused )
{
	const std::string refused[] = { "../escape.txt", "a/../../b.txt", "/etc/passwd", "\\share\\x", "C:/x.txt", "a\\..\\..\\b", ".." };
	for( const std::string& name : refused )
	{
		CLogCapture capture;
		EXPECT_EQ( "", fs::GetAppDataPath( name ) ) << name;
		EXPECT_EQ( "", fs::GetDocumentsPath( name ) ) << name;
		EXPECT_EQ( "", fs::GetTempPath( name ) ) << name;
		EXPECT_EQ( 3u, capture.errors.size() ) << name;
	}
	EXPECT_FALSE( fs::PathExists( Environment( "XDG_DATA_HOME" ) + "/escape.txt" ) );

	const std::string accepted[] = { "a..b/c.txt", "..hidden", "dir/.../x", "" };
	for( const std::string& name : accepted )
		EXPECT_NE( "", fs::GetAppDataPath( name ) ) << name;
}

// At start the temporary folder loses the game's own files of earlier
// runs, told by their names, but those kept; nothing else goes: not the
// player's files, nor links, nor folders.
TEST( FileSystemUtils, ClearTempFolderRemovesOnlyTheGamesOwnFiles )
{
	const std::string temp = fs::GetDirectory( fs::GetTempPath( "x" ) );
	const std::string outside = fs::GetAppDataPath( "outside.txt" );
	const std::vector< std::string > own = { "*.upload", "[[:alnum:]][[:alnum:]]patch.*" };
	WriteFile( outside, "mine" );
	WriteFile( temp + "/old.upload", "a" );
	WriteFile( temp + "/b2patch.zip", "b" );
	WriteFile( temp + "/c3patch.zip", "the patch" );
	WriteFile( temp + "/notes.txt", "the player's" );
	WriteFile( temp + "/half.part", "b" );
	ASSERT_EQ( 0, symlink( outside.c_str(), ( temp + "/link.upload" ).c_str() ) );
	std::filesystem::create_directories( temp + "/folder.upload" );
	WriteFile( temp + "/folder.upload/inner.upload", "c" );

	EXPECT_EQ( 2, fs::ClearTempFolder( { temp + "/c3patch.zip", "" }, own ) );
	std::vector< std::string > left = userfolders::FilesIn( temp );
	std::sort( left.begin(), left.end() );
	EXPECT_EQ( std::vector< std::string >( { "c3patch.zip", "half.part", "link.upload", "notes.txt" } ), left );
	EXPECT_EQ( "mine", ReadAll( outside ) );
	EXPECT_TRUE( fs::PathExists( temp + "/folder.upload/inner.upload" ) );
	EXPECT_EQ( 0, fs::ClearTempFolder( { temp + "/c3patch.zip" }, own ) );
	EXPECT_EQ( 1, fs::ClearTempFolder( {}, own ) );
	std::filesystem::remove_all( temp );
}

// Removing one file takes a file, or a link itself, and never a folder: not
// one that holds files, not an empty one (which a removal of folders would
// take without a word), not the folder a link names.
TEST( FileSystemUtils, RemoveFileTakesAFileOrALinkNeverAFolder )
{
	const std::string folder = fs::GetAppDataPath( "removefile/" );
	std::filesystem::remove_all( folder );
	std::filesystem::create_directories( folder + "full.upload" );
	WriteFile( folder + "full.upload/inner.upload", "c" );
	std::filesystem::create_directories( folder + "empty.upload" );
	WriteFile( folder + "file.upload", "a" );
	ASSERT_EQ( 0, symlink( ( folder + "full.upload" ).c_str(), ( folder + "link.upload" ).c_str() ) );

	const struct
	{
		const char* name;
		bool removed;
		bool stays;
	} cases[] = {
		{ "full.upload", false, true },
		{ "empty.upload", false, true },
		{ "link.upload", true, false },
		{ "file.upload", true, false },
		{ "missing.upload", false, false },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.name );
		EXPECT_EQ( c.removed, userfolders::RemoveFile( folder + c.name ) );
		struct stat status;
		EXPECT_EQ( c.stays, lstat( ( folder + c.name ).c_str(), &status ) == 0 );
	}
	EXPECT_TRUE( std::filesystem::is_directory( folder + "empty.upload" ) );
	EXPECT_EQ( "c", ReadAll( folder + "full.upload/inner.upload" ) ) << "the folder the link named, and its file";
	std::filesystem::remove_all( folder );
}

// A "temp" that is a link, the player's own (to a RAM disk, another drive)
// or planted by someone else, is never cleared: the folder it names may
// hold anything, and none of it is the game's to remove.
TEST( FileSystemUtils, ClearTempFolderNeverGoesThroughALink )
{
	const std::string temp = fs::GetDirectory( fs::GetTempPath( "x" ) );
	const std::string elsewhere = fs::GetAppDataPath( "elsewhere/" );
	std::filesystem::remove_all( temp );
	WriteFile( elsewhere + "notes.txt", "the player's" );
	WriteFile( elsewhere + "old.upload", "named as the game names its files" );
	ASSERT_EQ( 0, symlink( elsewhere.c_str(), temp.c_str() ) );

	CLogCapture capture;
	EXPECT_EQ( 0, fs::ClearTempFolder( {}, { "*.upload", "*" } ) );
	EXPECT_EQ( "the player's", ReadAll( elsewhere + "notes.txt" ) );
	EXPECT_EQ( "named as the game names its files", ReadAll( elsewhere + "old.upload" ) );
	EXPECT_EQ( 1u, capture.warnings.size() );
	std::filesystem::remove( temp );
	std::filesystem::remove_all( elsewhere );
}

class FileSystemFiles : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The scratch folder outlives a run; each test starts from an empty one.
		const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
		std::filesystem::remove_all( fs::GetAppDataPath( "files/" + name ) );
		myFolder = fs::GetAppDataPath( "files/" + name + "/" );
	}

	std::string myFolder;
};

TEST_F( FileSystemFiles, FileExistsTakesWildcardsAndFolders )
{
	WriteFile( myFolder + "one.xml", "x" );
	EXPECT_TRUE( fs::FileExists( myFolder + "one.xml" ) );
	EXPECT_TRUE( fs::FileExists( myFolder + "*.xml" ) );
	EXPECT_TRUE( fs::FileExists( myFolder + "o?e.*" ) );
	EXPECT_FALSE( fs::FileExists( myFolder + "*.png" ) );
	EXPECT_TRUE( fs::FileExists( fs::GetDirectory( myFolder ) ) );
	EXPECT_FALSE( fs::FileExists( "" ) );
}

TEST_F( FileSystemFiles, MakeUniqueFileNameCountsUp )
{
	const std::string base = myFolder + "shot";
	EXPECT_EQ( base, fs::MakeUniqueFileName( base, "png" ) );
	WriteFile( base + ".png", "" );
	EXPECT_EQ( base + "1", fs::MakeUniqueFileName( base, "png" ) );
	WriteFile( base + "1.png", "" );
	WriteFile( base + "2.png", "" );
	EXPECT_EQ( base + "3", fs::MakeUniqueFileName( base, "png" ) );
}

TEST_F( FileSystemFiles, TimeStampIsTheLastWriteInLocalTime )
{
	const std::string path = myFolder + "stamped.txt";
	WriteFile( path, "x" );

	std::tm local = {};
	local.tm_year = 108;
	local.tm_mon = 6;
	local.tm_mday = 15;
	local.tm_hour = 14;
	local.tm_min = 5;
	local.tm_isdst = -1;
	utimbuf times;
	times.actime = times.modtime = std::mktime( &local );
	ASSERT_EQ( 0, utime( path.c_str(), &times ) );

	EXPECT_EQ( "0807151405", fs::GetFileTimeStamp( path ) );
	EXPECT_EQ( "", fs::GetFileTimeStamp( myFolder + "missing.txt" ) );
}

TEST_F( FileSystemFiles, ReadFileGivesEveryByte )
{
	const std::string content( "a\0b\r\n\xff", 6 );
	const std::string path = myFolder + "bytes.bin";
	WriteFile( path, content );

	EXPECT_EQ( 6, fs::GetFileSize( path ) );
	CByteBuffer buffer;
	fs::ReadFile( path, buffer );
	ASSERT_EQ( 6, buffer.size );
	EXPECT_EQ( content, std::string( buffer.data, buffer.size ) );

	std::ifstream stream( path.c_str(), std::ios::binary );
	EXPECT_EQ( 'a', stream.get() );
	EXPECT_EQ( 6, fs::GetStreamSize( stream ) );
	EXPECT_EQ( '\0', stream.get() );  // the read position stayed
	EXPECT_EQ( 'b', stream.get() );
}

TEST_F( FileSystemFiles, UnreadableFilesAreReportedAndChangeNothing )
{
	const std::string missing = myFolder + "missing.bin";
	CLogCapture capture;

	EXPECT_EQ( 0, fs::GetFileSize( missing ) );
	CByteBuffer buffer;
	buffer.Resize( 3 );
	buffer.data[ 0 ] = 'k';
	fs::ReadFile( missing, buffer );
	EXPECT_EQ( 3, buffer.size );
	EXPECT_EQ( 'k', buffer.data[ 0 ] );
	EXPECT_EQ( "", fs::ChecksumFile( missing, 8 ) );

	// A folder is no readable file either.
	const std::string folder = fs::GetDirectory( myFolder );
	EXPECT_EQ( 0, fs::GetFileSize( folder ) );
	fs::ReadFile( folder, buffer );
	EXPECT_EQ( 3, buffer.size );

	ASSERT_EQ( 5u, capture.errors.size() );
	EXPECT_EQ( "Error! Could not open " + missing + " for reading\n", capture.errors[ 0 ] );
	EXPECT_EQ( "Error! Could not open " + folder + " for reading\n", capture.errors[ 4 ] );
}

// Files from outside are read whole only up to a size; a pipe is not opened
// (it would wait for a writer) but refused like a folder.
TEST_F( FileSystemFiles, ReadFileOfAtMostRefusesLargerAndUnreadableFiles )
{
	WriteFile( myFolder + "six.bin", std::string( "a\0b\r\n\xff", 6 ) );
	WriteFile( myFolder + "empty.bin", "" );
	const std::string pipe = myFolder + "pipe";
	ASSERT_EQ( 0, mkfifo( pipe.c_str(), 0600 ) );

	struct Case { std::string name; int maxBytes; bool read; std::string bytes; std::string error; };
	const Case cases[] = {
		{ "six.bin", 6, true, std::string( "a\0b\r\n\xff", 6 ), "" },
		{ "six.bin", 5, false, "", "Error! " + myFolder + "six.bin is larger than 5 bytes\n" },
		{ "empty.bin", 5, true, "", "" },
		{ "missing.bin", 5, false, "", "Error! Could not open " + myFolder + "missing.bin for reading\n" },
		{ "pipe", 5, false, "", "Error! Could not open " + pipe + " for reading\n" },
	};
	for( const Case& c : cases )
	{
		CLogCapture capture;
		CByteBuffer buffer;
		buffer.Resize( 2 );
		EXPECT_EQ( c.read, fs::ReadFileOfAtMost( myFolder + c.name, c.maxBytes, buffer ) ) << c.name;
		EXPECT_EQ( c.bytes, std::string( buffer.data ? buffer.data : "", buffer.size ) ) << c.name;
		EXPECT_EQ( c.error.empty() ? std::vector< std::string >() : std::vector< std::string >{ c.error }, capture.errors ) << c.name;
	}
}

TEST( FileSystemUtils, ByteBufferResizeGivesZeroBytes )
{
	CByteBuffer buffer;
	buffer.Resize( 4 );
	ASSERT_NE( nullptr, buffer.data );
	for( int i = 0; i < 4; ++i )
		EXPECT_EQ( 0, buffer.data[ i ] );
	buffer.Clear();
	EXPECT_EQ( nullptr, buffer.data );
	EXPECT_EQ( 0, buffer.size );
}

TEST( FileSystemUtils, ChecksumHasTheAskedLengthInItsAlphabet )
{
	EXPECT_EQ( "", fs::ChecksumString( "", 8 ) );
	EXPECT_EQ( "", fs::ChecksumString( "abc", 0 ) );

	const std::string texts[] = { "a", "b", "ab", "ba", "level data", std::string( "\x80\x00\xff", 3 ), std::string( 10000, 'z' ) };
	std::vector< std::string > sums;
	for( const std::string& text : texts )
	{
		for( int length : { 1, 8, 32 } )
		{
			const std::string sum = fs::ChecksumString( text, length );
			ASSERT_EQ( static_cast< size_t >( length ), sum.size() );
			for( char c : sum )
			{
				EXPECT_GE( c, 32 );
				EXPECT_LE( c, 125 );
			}
			EXPECT_EQ( sum, fs::ChecksumString( text, length ) );
		}
		sums.push_back( fs::ChecksumString( text, 16 ) );
	}
	// Different texts, different sums (also for swapped bytes).
	for( size_t i = 0; i < sums.size(); ++i )
	{
		for( size_t j = i + 1; j < sums.size(); ++j )
			EXPECT_NE( sums[ i ], sums[ j ] ) << i << " " << j;
	}
}

// Level files, level pictures, solutions and the user id file store these
// sums: their values never change, however they are computed.
TEST( FileSystemUtils, ChecksumValuesAreThoseStoredFilesHold )
{
	struct Case { std::string text; int length; const char* sum; };
	const Case cases[] = {
		{ "level data", 1, "&" },
		{ "level data", 7, "*%yNg'\"" },
		{ "level data", 24, "TQZ[p}i^lFjs6A7j(]t?pg|q" },
		{ "level data", 32, "\"\\_(pc.Pd[jY+W4u(]pJp+dqb+FN.[9/" },
		{ std::string( "\x80\x00\xff", 3 ), 1, "\"" },
		{ std::string( "\x80\x00\xff", 3 ), 7, "]z8gpco" },
		{ std::string( "\x80\x00\xff", 3 ), 24, "?G^gpc*yd[%R6A4u(]t?p+dq" },
		{ std::string( "\x80\x00\xff", 3 ), 32, "eB^gpc*yd[j;pA4u(]t?p+dqb+Eu.[v]" },
		{ std::string( 3000, 'z' ), 1, "=" },
		{ std::string( 3000, 'z' ), 7, ":QAjED*" },
		{ std::string( 3000, 'z' ), 24, "<G)-]$ji]OT@uGjR=pWW%pDz" },
		{ std::string( 3000, 'z' ), 32, "(V=R6nYI1' e llf`bjsV<FfnUwWRI^j" },
	};
	for( const Case& c : cases )
		EXPECT_EQ( c.sum, fs::ChecksumString( c.text, c.length ) ) << c.text.substr( 0, 12 ) << " " << c.length;
}

// Bytes of every value, high bit set or not, in an order no text has: the
// sums of long and odd-sized runs of them stay as stored files hold them.
std::string MixedBytes( size_t size, uint32_t seed )
{
	std::string bytes( size, '\0' );
	for( char& byte : bytes )
	{
		seed = seed * 1103515245u + 12345u;
		byte = static_cast< char >( seed >> 16 );
	}
	return bytes;
}

TEST( FileSystemUtils, ChecksumValuesOfMixedBytesAreThoseStoredFilesHold )
{
	struct Case { size_t size; uint32_t seed; int length; const char* sum; };
	const Case cases[] = {
		{ 1, 1, 24, "]j^gpc*yd[js6A4u(]t?p+dq" },
		{ 1, 1, 32, "]j^gpc*yd[js6A4u(]t?p+dqb+,7.[v]" },
		{ 2, 2, 24, "ix^gpc*yd[js6A4u(]:2p+dq" },
		{ 2, 2, 32, "ix^gpc*yd[js6A4u(]:2p+dqb+,7.[v]" },
		{ 31, 3, 24, "VGeCpc*yf@{N&Hg5oS>QMjQZ" },
		{ 31, 3, 32, "#<ugXCch+@Z{`\"OMi#=Dd/ 7O;Cg^\\9q" },
		{ 33, 4, 24, "n x/AH4)RTCw@e#-,/8k$xLq" },
		{ 33, 4, 32, "Aq^g'LXOe=H5<dZZ|F#x(+dRG+,n{>GD" },
		{ 1000, 5, 24, ";GhDQvp(,Nc$O;*@N\\#(q$XF" },
		{ 1000, 5, 32, "\"x rA\"y:'gMri9Rj<E3wHK#mwM[4C`<5" },
		{ 1000, 5, 7, "lvGMa44" },
		{ 1000, 5, 1, "z" },
		{ 4099, 6, 24, "%6a)JOVetLU#9)/n`WmAH1'E" },
		{ 4099, 6, 32, "hXM:^65Tpq_>P`$*]ZnzUN=gnr>z%-_r" },
		{ 100000, 7, 24, "wRD)D\\##Fflf8!F% r;<wetQ" },
		{ 100000, 7, 32, "T^_8WGh;XAmyZN54V?%wTcB\"LZDGIzjq" },
		{ 100000, 7, 7, "wpQn24U" },
		{ 100000, 7, 1, "/" },
		{ 1500001, 8, 24, "fCY' }.PX,5dq&|p.Tplvi|." },
		{ 1500001, 8, 32, "J-C,5tGG2cAO&%Be6]tHJ;wh?Ed\\k-u<" }
	};
	for( const Case& c : cases )
	{
		const std::string bytes = MixedBytes( c.size, c.seed );
		CByteBuffer buffer;
		buffer.Resize( static_cast< int >( bytes.size() ) );
		std::copy( bytes.begin(), bytes.end(), buffer.data );
		EXPECT_EQ( c.sum, fs::ChecksumBuffer( buffer, c.length ) ) << c.size << " " << c.seed << " " << c.length;
		EXPECT_EQ( c.sum, fs::ChecksumString( bytes, c.length ) ) << c.size << " " << c.seed << " " << c.length;
	}
}

TEST_F( FileSystemFiles, ChecksumOfAFileIsThatOfItsBytes )
{
	const std::string path = myFolder + "level.png";
	WriteFile( path, "png bytes" );
	EXPECT_EQ( fs::ChecksumString( "png bytes", 12 ), fs::ChecksumFile( path, 12 ) );
}

TEST( FileSystemUtils, ReplaceFileKeepsTheOldFileUntilTheNewOneIsWhole )
{
	const std::string folder = ::testing::TempDir() + "replacefile";
	std::filesystem::create_directories( folder );
	const std::string file = folder + "/kept.txt";
	WriteFile( file, "old" );
	// A part file left by an earlier cut-off write, with wider rights.
	WriteFile( file + ".part", "stale and longer" );
	chmod( ( file + ".part" ).c_str(), 0644 );

	ASSERT_TRUE( userfolders::ReplaceFile( file, "new", true ) );
	std::ifstream in( file.c_str() );
	std::string text;
	std::getline( in, text );
	EXPECT_EQ( "new", text );
	EXPECT_FALSE( std::filesystem::exists( file + ".part" ) );
	struct stat status;
	ASSERT_EQ( 0, stat( file.c_str(), &status ) );
	EXPECT_EQ( 0600u, status.st_mode & 0777 );

	// A folder that is not there: nothing written, nothing left behind.
	EXPECT_FALSE( userfolders::ReplaceFile( folder + "/missing/file.txt", "x" ) );
	EXPECT_FALSE( std::filesystem::exists( folder + "/missing" ) );
}

// An entry in the part file's place that a save cannot remove (a folder,
// left by a crash of some other program or a hand) is kept aside, and the
// save goes through: the file is not unsavable for good. The log names the
// entry at fault, not the file saved.
TEST_F( FileSystemFiles, AFolderInThePartFilesPlaceIsKeptAsideAndTheSaveGoesThrough )
{
	const std::string progress = myFolder + "player_level_list.xml";
	WriteFile( progress, "old progress" );
	std::filesystem::create_directories( progress + ".part/inside" );
	WriteFile( progress + ".part/inside/note.txt", "kept" );

	CLogCapture capture;
	for( const char* text : { "new progress", "newer progress" } )
	{
		ASSERT_TRUE( userfolders::ReplaceFile( progress, text ) ) << text;
		EXPECT_EQ( text, ReadAll( progress ) );
	}
	EXPECT_EQ( "kept", ReadAll( progress + ".part.aside/inside/note.txt" ) );
	EXPECT_FALSE( std::filesystem::exists( std::filesystem::symlink_status( progress + ".part" ) ) );
	EXPECT_TRUE( capture.errors.empty() );
	ASSERT_EQ( 1u, capture.warnings.size() );
	EXPECT_EQ( "The entry " + progress + ".part was no file a save could use (a folder?): it is kept as " + progress +
		".part.aside\n", capture.warnings[ 0 ] );
}

std::string ReadWhole( const std::string& path )
{
	std::ifstream in( path.c_str(), std::ios::binary );
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// The note names the file, so the reader's spelling of its path and the
// writer's meet; an unnoted file is replaced as always.
TEST_F( FileSystemFiles, ReplaceFileKeepsANotedFileBesideBeforeWritingOverIt )
{
	damagedfiles::ForgetAll();
	CLogCapture log;
	const std::string file = myFolder + "progress.xml";
	WriteFile( file, "damaged bytes" );
	damagedfiles::NoteDamagedFile( myFolder + "./progress.xml" );
	damagedfiles::NoteDamagedFile( myFolder + "not-there.xml" );
	EXPECT_TRUE( damagedfiles::IsNoted( file ) );

	ASSERT_TRUE( userfolders::ReplaceFile( file, "new" ) );
	EXPECT_EQ( "new", ReadWhole( file ) );
	EXPECT_EQ( "damaged bytes", ReadWhole( file + ".damaged" ) );
	ASSERT_EQ( 1u, log.warnings.size() );
	EXPECT_EQ( "The file " + file + " could not be read, it is kept as " + file + ".damaged\n", log.warnings[ 0 ] );
	EXPECT_FALSE( damagedfiles::IsNoted( file ) );

	ASSERT_TRUE( userfolders::ReplaceFile( file, "newer" ) );
	EXPECT_EQ( "damaged bytes", ReadWhole( file + ".damaged" ) );
	EXPECT_FALSE( fs::PathExists( file + ".damaged2" ) );
	EXPECT_EQ( 1u, log.warnings.size() );
	EXPECT_TRUE( log.errors.empty() );
}

// A noted file is kept beside when the player is told of it. One not read
// goes aside at once: its reader used nothing of it, and the next start
// finds no damage to tell again. One read in part is copied and stays, so
// that the next start reads the same part; that start finds its copy and
// neither copies nor tells again, and the save over it makes no second
// copy. A file noted as read in part and as not read counts as not read.
TEST_F( FileSystemFiles, KeepNowKeepsANotedFileBesideAtOnce )
{
	damagedfiles::ForgetAll();
	CLogCapture log;
	bool before = true;
	const std::string unread = myFolder + "options.xml";
	WriteFile( unread, "garbage" );
	damagedfiles::NoteDamagedFile( unread, damagedfiles::DAMAGE_READ_IN_PART );
	damagedfiles::NoteDamagedFile( unread );
	const std::vector< damagedfiles::CNotedFile > untold = damagedfiles::TakeUntold();
	ASSERT_EQ( 1u, untold.size() );
	EXPECT_EQ( damagedfiles::DAMAGE_NOT_READ, untold[ 0 ].damage );
	EXPECT_EQ( unread + ".damaged", damagedfiles::KeepNow( unread, before ) );
	EXPECT_FALSE( before );
	EXPECT_FALSE( fs::PathExists( unread ) );
	EXPECT_EQ( "garbage", ReadWhole( unread + ".damaged" ) );

	const std::string cut = myFolder + "drawing.xml";
	WriteFile( cut, "<DrawingData><DrawData" );
	damagedfiles::NoteDamagedFile( cut, damagedfiles::DAMAGE_READ_IN_PART );
	EXPECT_EQ( cut + ".damaged", damagedfiles::KeepNow( cut, before ) );
	EXPECT_FALSE( before );
	EXPECT_EQ( "<DrawingData><DrawData", ReadWhole( cut ) );
	EXPECT_EQ( "<DrawingData><DrawData", ReadWhole( cut + ".damaged" ) );
	EXPECT_FALSE( damagedfiles::IsNoted( cut ) ) << "kept already";
	const std::vector< std::string > told = { "The file " + unread + " could not be read, it is kept as " + unread + ".damaged\n",
		"The file " + cut + " could be read only in part, it is kept as " + cut + ".damaged\n" };
	EXPECT_EQ( told, log.warnings );

	// The next start, the file not written anew.
	damagedfiles::ForgetAll();
	damagedfiles::NoteDamagedFile( cut, damagedfiles::DAMAGE_READ_IN_PART );
	EXPECT_EQ( cut + ".damaged", damagedfiles::KeepNow( cut, before ) );
	EXPECT_TRUE( before );
	EXPECT_FALSE( fs::PathExists( cut + ".damaged2" ) );
	ASSERT_TRUE( userfolders::ReplaceFile( cut, "<DrawingData/>" ) );
	EXPECT_FALSE( fs::PathExists( cut + ".damaged2" ) );
	EXPECT_EQ( "<DrawingData><DrawData", ReadWhole( cut + ".damaged" ) );
	EXPECT_EQ( told, log.warnings );

	// Damaged again later, in other bytes: a copy of their own.
	WriteFile( cut, "<DrawingData><Draw" );
	damagedfiles::NoteDamagedFile( cut, damagedfiles::DAMAGE_READ_IN_PART );
	EXPECT_EQ( cut + ".damaged2", damagedfiles::KeepNow( cut, before ) );
	EXPECT_FALSE( before );
	EXPECT_EQ( "<DrawingData><Draw", ReadWhole( cut + ".damaged2" ) );
	// A file that is not noted is not kept.
	WriteFile( myFolder + "whole.xml", "<a/>" );
	EXPECT_EQ( "", damagedfiles::KeepNow( myFolder + "whole.xml", before ) );
	EXPECT_FALSE( fs::PathExists( myFolder + "whole.xml.damaged" ) );
	EXPECT_TRUE( log.errors.empty() );
	damagedfiles::ForgetAll();
}

// A file kept aside never takes the place of what came to its kept name
// between the look for a free name and the rename (a copy the player made
// a moment ago): that stays, and the file goes to the next free name, at
// the player's telling and before a save writes over it.
TEST_F( FileSystemFiles, KeepingAsideNeverReplacesWhatCameToTheKeptName )
{
	if( !test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	for( const bool atTheSave : { false, true } )
	{
		SCOPED_TRACE( atTheSave ? "before a save" : "at the telling" );
		damagedfiles::ForgetAll();
		CLogCapture log;
		const std::string file = myFolder + "options.xml";
		WriteFile( file, "garbage" );
		damagedfiles::NoteDamagedFile( file );
		{
			test::CFileCalls recorded( myFolder + "outside" );
			recorded.BeforeRename( []( int folder, const char* name ) {
				if( std::string( name ) != "options.xml.damaged" )
					return;
				const int planted = openat( folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644 );
				if( planted >= 0 )
				{
					EXPECT_EQ( 7, write( planted, "planted", 7 ) );
					close( planted );
				}
			} );
			if( atTheSave )
				EXPECT_TRUE( userfolders::ReplaceFile( file, "<Options/>" ) );
			else
			{
				bool before = true;
				EXPECT_EQ( file + ".damaged2", damagedfiles::KeepNow( file, before ) );
				EXPECT_FALSE( before );
			}
		}
		EXPECT_EQ( "planted", ReadWhole( file + ".damaged" ) ) << "what came to the name stays";
		EXPECT_EQ( "garbage", ReadWhole( file + ".damaged2" ) );
		EXPECT_EQ( atTheSave ? "<Options/>" : "", fs::PathExists( file ) ? ReadWhole( file ) : std::string() );
		EXPECT_EQ( std::vector< std::string >{ "The file " + file + " could not be read, it is kept as " + file + ".damaged2\n" },
			log.warnings );
		std::filesystem::remove( file );
		std::filesystem::remove( file + ".damaged" );
		std::filesystem::remove( file + ".damaged2" );
	}
}

TEST( SaveFaults, KindsOfFailure )
{
	EXPECT_EQ( savefaults::SAVE_FAULT_DISK_FULL, savefaults::KindOf( ENOSPC ) );
	EXPECT_EQ( savefaults::SAVE_FAULT_DISK_FULL, savefaults::KindOf( EDQUOT ) );
	EXPECT_EQ( savefaults::SAVE_FAULT_NOT_ALLOWED, savefaults::KindOf( EACCES ) );
	EXPECT_EQ( savefaults::SAVE_FAULT_NOT_ALLOWED, savefaults::KindOf( EROFS ) );
	EXPECT_EQ( savefaults::SAVE_FAULT_OTHER, savefaults::KindOf( ENOENT ) );
	EXPECT_EQ( savefaults::SAVE_FAULT_OTHER, savefaults::KindOf( EIO ) );
}

// A failed save of the player's files is told once per kind, however often
// it fails; what fails outside the per-user folders is not the player's.
TEST_F( FileSystemFiles, AFailedSaveOfThePlayersFileIsToldOncePerKind )
{
	savefaults::ForgetAll();
	EXPECT_EQ( savefaults::SAVE_FAULT_NONE, savefaults::TakeUntold() );

	// The disk is full: the write finds no room.
	const std::string file = myFolder + "progress.xml";
	WriteFile( file, "old" );
	{
		const test::CFullDisk full;
		EXPECT_FALSE( userfolders::ReplaceFile( file, "new" ) );
		EXPECT_EQ( EFBIG, errno );
	}
	EXPECT_EQ( "old", ReadWhole( file ) );
	EXPECT_FALSE( fs::PathExists( file + ".part" ) );
	EXPECT_FALSE( userfolders::ReplaceFile( myFolder + "missing/progress.xml", "new" ) );
	EXPECT_FALSE( userfolders::ReplaceFile( myFolder + "missing/other.xml", "new" ) );

	EXPECT_EQ( savefaults::SAVE_FAULT_DISK_FULL, savefaults::TakeUntold() );
	EXPECT_EQ( savefaults::SAVE_FAULT_OTHER, savefaults::TakeUntold() );
	EXPECT_EQ( savefaults::SAVE_FAULT_NONE, savefaults::TakeUntold() );

	EXPECT_FALSE( userfolders::ReplaceFile( myFolder + "missing/progress.xml", "new" ) );
	EXPECT_EQ( savefaults::SAVE_FAULT_NONE, savefaults::TakeUntold() ) << "told once in a run";

	savefaults::ForgetAll();
	const std::string outside = ::testing::TempDir() + "no-such-folder/x.xml";
	EXPECT_FALSE( userfolders::ReplaceFile( outside, "new" ) );
	EXPECT_EQ( savefaults::SAVE_FAULT_NONE, savefaults::TakeUntold() ) << "not a file of the player's";
	savefaults::ForgetAll();
}

// A save that fails names the file and the system's reason in the log,
// whatever the cause.
TEST_F( FileSystemFiles, AFailedSaveLogsThePathAndTheSystemsReason )
{
	savefaults::ForgetAll();
	fs::CreateDirectoryRecursive( myFolder + "userid.txt" );
	struct CCase
	{
		const char* name;
		std::string path;
		int error;
		bool diskFull;
	};
	const CCase cases[] = {
		{ "the disk is full", myFolder + "full.xml", EFBIG, true },
		{ "a folder stands in the file's place", myFolder + "userid.txt", EISDIR, false },
		{ "the folder is missing", myFolder + "missing/progress.xml", ENOENT, false },
		{ "the name is too long", myFolder + std::string( 300, 'n' ) + ".png", ENAMETOOLONG, false },
	};
	for( const CCase& c : cases )
	{
		CLogCapture log;
		int error = 0;
		{
			std::unique_ptr< test::CFullDisk > full( c.diskFull ? new test::CFullDisk : nullptr );
			EXPECT_FALSE( userfolders::ReplaceFile( c.path, "new" ) ) << c.name;
			error = errno;
		}
		EXPECT_EQ( c.error, error ) << c.name;
		EXPECT_EQ( std::vector< std::string >( { "Could not save " + c.path + ": " + std::strerror( c.error ) + "\n" } ),
			log.errors ) << c.name;
	}
	savefaults::ForgetAll();
}

// What saves cut off by a kill left behind goes at the next start: only
// ".part" files, in the folder and the levels below it, links not followed.
TEST_F( FileSystemFiles, RemoveStalePartsTakesOnlyPartFilesOfTheFolders )
{
	const std::string outside = myFolder + "outside/";
	fs::CreateDirectoryRecursive( outside + "x" );
	WriteFile( outside + "linked.part", "x" );
	const std::string root = myFolder + "user";
	fs::CreateDirectoryRecursive( root + "/data/map/deep" );
	for( const char* name : { "/a.xml.part", "/data/player_level_list.xml.part", "/data/map/island.xml.part",
		"/data/map/deep/too_deep.part" } )
	{
		WriteFile( root + name, "part" );
	}
	WriteFile( root + "/data/player_level_list.xml", "whole" );
	WriteFile( root + "/data/notes.partial", "whole" );
	fs::CreateDirectoryRecursive( root + "/folder.part" );
	ASSERT_EQ( 0, symlink( outside.c_str(), ( root + "/data/link" ).c_str() ) );
	// A link planted where a save will write its part file.
	ASSERT_EQ( 0, symlink( ( outside + "linked.part" ).c_str(), ( root + "/data/options.xml.part" ).c_str() ) );

	EXPECT_EQ( 4, userfolders::RemoveStaleParts( root, 2 ) );
	EXPECT_FALSE( std::filesystem::exists( std::filesystem::symlink_status( root + "/data/options.xml.part" ) ) );
	EXPECT_FALSE( fs::PathExists( root + "/a.xml.part" ) );
	EXPECT_FALSE( fs::PathExists( root + "/data/player_level_list.xml.part" ) );
	EXPECT_FALSE( fs::PathExists( root + "/data/map/island.xml.part" ) );
	EXPECT_TRUE( fs::PathExists( root + "/data/map/deep/too_deep.part" ) );
	EXPECT_TRUE( fs::PathExists( root + "/data/player_level_list.xml" ) );
	EXPECT_TRUE( fs::PathExists( root + "/data/notes.partial" ) );
	EXPECT_TRUE( fs::PathExists( root + "/folder.part" ) );
	EXPECT_TRUE( fs::PathExists( outside + "linked.part" ) );
	EXPECT_EQ( 0, userfolders::RemoveStaleParts( myFolder + "missing", 2 ) );
}

// The lock of the player's folders has one holder at a time, in one process
// as in two; the system drops the lock of a holder that was killed, so a game
// that was killed stops no later start. Where no lock can be had, nobody is
// stopped.
TEST_F( FileSystemFiles, TheLockHasOneHolderAndGoesWithAKilledOne )
{
	using userfolderlock::CFileLock;
	const std::string path = myFolder + "running.lock";
	CFileLock first;
	CFileLock second;
	EXPECT_EQ( userfolderlock::HOLD_OWN, first.Take( path ) );
	EXPECT_EQ( userfolderlock::HOLD_OTHER_COPY, second.Take( path ) );
	first.Release();
	EXPECT_EQ( userfolderlock::HOLD_OWN, second.Take( path ) );
	second.Release();

	int ready[ 2 ];
	ASSERT_EQ( 0, pipe( ready ) );
	const pid_t holder = fork();
	ASSERT_GE( holder, 0 );
	if( holder == 0 )
	{
		CFileLock held;
		const char answer = held.Take( path ) == userfolderlock::HOLD_OWN ? 'y' : 'n';
		if( write( ready[ 1 ], &answer, 1 ) != 1 )
			_exit( 1 );
		pause();
		_exit( 0 );
	}
	char answer = 0;
	EXPECT_EQ( 1, read( ready[ 0 ], &answer, 1 ) );
	EXPECT_EQ( 'y', answer );
	EXPECT_EQ( userfolderlock::HOLD_OTHER_COPY, first.Take( path ) );
	kill( holder, SIGKILL );
	waitpid( holder, nullptr, 0 );
	close( ready[ 0 ] );
	close( ready[ 1 ] );
	EXPECT_EQ( userfolderlock::HOLD_OWN, first.Take( path ) ) << "the killed holder's lock went with it";
	first.Release();

	fs::CreateDirectoryRecursive( myFolder + "folder.lock" );
	ASSERT_EQ( 0, symlink( path.c_str(), ( myFolder + "link.lock" ).c_str() ) );
	for( const std::string& unusable : { std::string(), myFolder + "folder.lock", myFolder + "link.lock",
		myFolder + "missing/running.lock" } )
	{
		EXPECT_EQ( userfolderlock::HOLD_NONE, first.Take( unusable ) ) << unusable;
		EXPECT_EQ( userfolderlock::HOLD_OWN, second.Take( path ) ) << "nothing held after " << unusable;
		second.Release();
	}
}

// A lock file that a start as another user left behind (sudo with the
// player's home), or an entry that is no file at all, keeps no later start
// from locking: a file that may only be read is locked through a read-only
// descriptor, and an entry no start can use is put aside for a new file
// when the folder may be written. The takes run as
// another user than the one who made the entries (as root, the tests'
// user "nobody"), as the player would after such a start.
TEST( UserFolderLock, AnEntryLeftByAnotherUserOrNoFileStopsNoStart )
{
	const std::string scratch = test::PlayerScratchFolder();
	ASSERT_FALSE( scratch.empty() );
	const test::CPlayer player;
	enum EEntry { READ_ONLY_FILE, UNREADABLE_FILE, FOLDER, LINK, UNREADABLE_IN_FIXED_FOLDER };
	struct Case
	{
		const char* name;
		EEntry entry;
		int hold;
		bool putAside;
	};
	const Case cases[] = {
		{ "a file it may only read", READ_ONLY_FILE, userfolderlock::HOLD_OWN, false },
		{ "a file of mode 000", UNREADABLE_FILE, userfolderlock::HOLD_OWN, true },
		{ "a folder", FOLDER, userfolderlock::HOLD_OWN, true },
		{ "a link", LINK, userfolderlock::HOLD_OWN, true },
		{ "a file of mode 000 in a folder it may not write", UNREADABLE_IN_FIXED_FOLDER, userfolderlock::HOLD_NONE, false },
	};
	int index = 0;
	for( const Case& c : cases )
	{
		const std::string folder = scratch + "/lock_entry_" + std::to_string( ++index );
		std::filesystem::remove_all( folder );
		ASSERT_EQ( 0, mkdir( folder.c_str(), 0755 ) ) << folder;
		const std::string path = folder + "/running.lock";
		switch( c.entry )
		{
		case READ_ONLY_FILE:
			WriteFile( path, "" );
			chmod( path.c_str(), 0444 );
			break;
		case UNREADABLE_FILE:
		case UNREADABLE_IN_FIXED_FOLDER:
			WriteFile( path, "" );
			chmod( path.c_str(), 0 );
			break;
		case FOLDER:
			ASSERT_EQ( 0, mkdir( path.c_str(), 0755 ) );
			break;
		case LINK:
			WriteFile( folder + "/elsewhere", "" );
			ASSERT_EQ( 0, symlink( ( folder + "/elsewhere" ).c_str(), path.c_str() ) );
			break;
		}
		if( c.entry == UNREADABLE_IN_FIXED_FOLDER )
		{
			chmod( folder.c_str(), 0555 );
		}
		else
		{
			ASSERT_TRUE( test::GiveToPlayer( folder ) );
		}
		struct stat before;
		ASSERT_EQ( 0, lstat( path.c_str(), &before ) );

		// The player's start, in a process of its own: what it answered, whether
		// the entry went aside, and whether a second take in it finds the
		// first one's lock.
		const std::string report = test::RunAsPlayer( [ &path ]() {
			userfolderlock::CFileLock lock;
			const userfolderlock::CHold hold = userfolderlock::TakeOrRenew( lock, path );
			userfolderlock::CFileLock second;
			return std::string( { static_cast< char >( '0' + hold.hold ),
				hold.putAside == path + ".aside" ? 'a' : hold.putAside.empty() ? '-' : '?',
				static_cast< char >( '0' + second.Take( path ) ) } );
		} );
		chmod( folder.c_str(), 0755 );
		ASSERT_EQ( 3u, report.size() ) << c.name << ": " << report;

		EXPECT_EQ( '0' + c.hold, report[ 0 ] ) << c.name;
		EXPECT_EQ( c.putAside ? 'a' : '-', report[ 1 ] ) << c.name;
		if( c.hold == userfolderlock::HOLD_OWN )
		{
			EXPECT_EQ( '0' + userfolderlock::HOLD_OTHER_COPY, report[ 2 ] ) << c.name << ": the lock was held";
		}
		struct stat aside;
		EXPECT_EQ( c.putAside, lstat( ( path + ".aside" ).c_str(), &aside ) == 0 && aside.st_ino == before.st_ino )
			<< c.name << ": the entry itself went aside";
		struct stat after;
		const bool kept = lstat( path.c_str(), &after ) == 0 && after.st_ino == before.st_ino;
		EXPECT_EQ( !c.putAside, kept ) << c.name << ": the entry is left as it was unless it went aside";
		EXPECT_TRUE( S_ISREG( after.st_mode ) || !c.putAside ) << c.name << ": a new file in its place";
		if( c.entry == LINK )
		{
			EXPECT_TRUE( fs::PathExists( folder + "/elsewhere" ) ) << "what the link pointed to stays";
		}
		std::filesystem::remove_all( folder );
	}
}

// Every user may read the lock file, whatever the umask, and an own file
// of an earlier start is made so: a copy started as another user then locks
// it through a read-only descriptor and learns that it is held.
TEST_F( FileSystemFiles, TheLockFileIsReadableByEveryUserAndTellsThemThatItIsHeld )
{
	// Where the player can reach it, wherever the tests' own folder lies.
	const std::string folder = test::PlayerScratchFolder() + "/lock_mode";
	std::filesystem::remove_all( folder );
	ASSERT_EQ( 0, mkdir( folder.c_str(), 0755 ) ) << folder;
	const std::string made = folder + "/made.lock";
	const std::string earlier = folder + "/earlier.lock";
	WriteFile( earlier, "" );
	chmod( earlier.c_str(), 0600 );
	const mode_t oldMask = umask( 077 );
	userfolderlock::CFileLock madeLock;
	userfolderlock::CFileLock earlierLock;
	EXPECT_EQ( userfolderlock::HOLD_OWN, madeLock.Take( made ) );
	EXPECT_EQ( userfolderlock::HOLD_OWN, earlierLock.Take( earlier ) );
	umask( oldMask );
	for( const std::string& path : { made, earlier } )
	{
		struct stat status;
		ASSERT_EQ( 0, stat( path.c_str(), &status ) );
		EXPECT_EQ( 0644u, status.st_mode & 07777 ) << path;
	}

	ASSERT_TRUE( test::GiveToPlayer( folder ) );
	const std::string report = test::RunAsPlayer( [ &made ]() {
		userfolderlock::CFileLock lock;
		const userfolderlock::CHold hold = userfolderlock::TakeOrRenew( lock, made );
		return std::to_string( hold.hold ) + ( hold.putAside.empty() ? "" : " put aside" );
	} );
	EXPECT_EQ( std::to_string( userfolderlock::HOLD_OTHER_COPY ), report ) << "held";
	std::filesystem::remove_all( folder );
}

// A start in a sandbox, a PID namespace of its own, as the player, sees
// what a start outside sees: a copy running outside it holds its lock file,
// and a lock file that a start as root left behind, which only root may
// open, is put aside and a new one of the player's locked.
TEST( UserFolderLock, AStartInASandboxFindsTheLockOfACopyOutsideAndRenewsALeftover )
{
	if( geteuid() != 0 )
		GTEST_SKIP() << "a PID namespace of its own needs root";
	const std::string scratch = test::PlayerScratchFolder();
	ASSERT_FALSE( scratch.empty() );
	const test::CPlayer player;
	for( const bool leftover : { false, true } )
	{
		const std::string folder = scratch + "/lock_sandbox_" + std::to_string( leftover );
		std::filesystem::remove_all( folder );
		ASSERT_EQ( 0, mkdir( folder.c_str(), 0755 ) );
		ASSERT_TRUE( test::GiveToPlayer( folder ) );
		const std::string path = folder + "/running.lock";
		userfolderlock::CFileLock copyOutside;
		ASSERT_EQ( userfolderlock::HOLD_OWN, copyOutside.Take( path ) );
		// The copy outside runs on; the start as root that left its file,
		// readable by none but root, has ended.
		if( leftover )
		{
			ASSERT_EQ( 0, chown( path.c_str(), 0, 0 ) );
			chmod( path.c_str(), 0600 );
			copyOutside.Release();
		}
		struct stat before;
		ASSERT_EQ( 0, stat( path.c_str(), &before ) );

		int answer[ 2 ];
		ASSERT_EQ( 0, pipe( answer ) );
		const pid_t sandbox = fork();
		ASSERT_GE( sandbox, 0 );
		if( sandbox == 0 )
		{
			// The first process of a new PID namespace, with the system's
			// files of that namespace in a mount namespace of its own.
			if( unshare( CLONE_NEWPID | CLONE_NEWNS ) != 0 )
				_exit( 3 );
			const pid_t start = fork();
			if( start == 0 )
			{
				if( mount( nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr ) != 0 ||
					mount( "proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr ) != 0 ||
					setresgid( player.gid, player.gid, player.gid ) != 0 || setresuid( player.uid, player.uid, player.uid ) != 0 )
					_exit( 3 );
				userfolderlock::CFileLock lock;
				const userfolderlock::CHold hold = userfolderlock::TakeOrRenew( lock, path );
				const std::string report = std::to_string( hold.hold ) + ( hold.putAside == path + ".aside" ? " aside" : "" ) +
					( hold.putAside.empty() || hold.putAside == path + ".aside" ? "" : " elsewhere" );
				_exit( write( answer[ 1 ], report.data(), report.size() ) == static_cast< ssize_t >( report.size() ) ? 0 : 1 );
			}
			int status = 0;
			if( start < 0 || waitpid( start, &status, 0 ) != start || !WIFEXITED( status ) )
				_exit( 1 );
			_exit( WEXITSTATUS( status ) );
		}
		close( answer[ 1 ] );
		char buffer[ 64 ] = {};
		const ssize_t n = read( answer[ 0 ], buffer, sizeof( buffer ) - 1 );
		close( answer[ 0 ] );
		int status = 0;
		waitpid( sandbox, &status, 0 );
		if( WIFEXITED( status ) && WEXITSTATUS( status ) == 3 )
			GTEST_SKIP() << "no PID namespace can be made here";
		ASSERT_TRUE( n > 0 && WIFEXITED( status ) && WEXITSTATUS( status ) == 0 );
		const std::string expected = leftover ? std::to_string( userfolderlock::HOLD_OWN ) + " aside" :
			std::to_string( userfolderlock::HOLD_OTHER_COPY );
		EXPECT_EQ( expected, std::string( buffer, static_cast< size_t >( n ) ) ) << ( leftover ? "root's leftover" : "the copy outside" );
		struct stat after;
		ASSERT_EQ( 0, stat( path.c_str(), &after ) );
		struct stat aside;
		if( leftover )
		{
			ASSERT_EQ( 0, stat( ( path + ".aside" ).c_str(), &aside ) );
			EXPECT_EQ( before.st_ino, aside.st_ino ) << "root's file itself went aside";
			EXPECT_EQ( 0u, aside.st_uid );
			EXPECT_NE( before.st_ino, after.st_ino );
			EXPECT_EQ( player.uid, after.st_uid ) << "a new file of the player's took its place";
		}
		else
		{
			EXPECT_EQ( before.st_ino, after.st_ino );
			EXPECT_FALSE( fs::PathExists( path + ".aside" ) ) << "the running copy's lock file stays";
		}
		copyOutside.Release();
		std::filesystem::remove_all( folder );
	}
}

} // namespace
} // namespace vorn
