#include "quillo_full/userid.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "quillo_full/gameversion.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "vorn/utils/cipher/stringcipher.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/unopenedfiles.h"
#include "vorn/utils/string/stringutils.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// Each test has an application-data folder of its own, and a working folder
// without a "userid.txt" of its own.
class UserIdFile : public ::testing::Test
{
public:
	void SetUp() override
	{
		const char* scratch = std::getenv( "TEST_TMPDIR" );
		myRoot = fs::path( scratch ? scratch : fs::temp_directory_path().string() ) / "userid";
		fs::remove_all( myRoot );
		fs::create_directories( myRoot / "work" );
		myOldFolder = fs::current_path();
		fs::current_path( myRoot / "work" );
		const char* data = std::getenv( "XDG_DATA_HOME" );
		myOldData = data ? data : "";
		UseDataFolder( "data" );
		GetUserIdCache().clear();
	}

	void TearDown() override
	{
		setenv( "XDG_DATA_HOME", myOldData.c_str(), 1 );
		fs::current_path( myOldFolder );
		fs::remove_all( myRoot );
		GetUserIdCache().clear();
	}

	void UseDataFolder(const std::string& name)
	{
		setenv( "XDG_DATA_HOME", ( myRoot / name ).string().c_str(), 1 );
	}

	std::string FilePath() const
	{
		return ( fs::path( std::getenv( "XDG_DATA_HOME" ) ) / "Quillomat" / "userid.txt" ).string();
	}

	std::string FileText() const
	{
		std::ifstream in( FilePath(), std::ios::binary );
		return std::string( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );
	}

	void WriteFileText(const std::string& text)
	{
		fs::create_directories( fs::path( FilePath() ).parent_path() );
		std::ofstream( FilePath(), std::ios::binary | std::ios::trunc ) << text;
	}

	// Moves the file's modification time by the minutes given.
	void ShiftFileTime(int minutes)
	{
		fs::last_write_time( FilePath(), fs::last_write_time( FilePath() ) + std::chrono::minutes( minutes ) );
	}

	// An id as the game makes it, with a stamp and path of the test's choice.
	static std::string MakeId(const std::string& stamp, const std::string& path)
	{
		const std::string salt = "SaltSaltSaltSalt7";
		const std::string pathHash = vorn::CFileSystemUtils::ChecksumString( path, 32 );
		const std::string firstFour = salt + "\n" + stamp + "\n" + pathHash + "\n" + GAME_VERSION + "\n";
		return vorn::CStringCipher::Encrypt( firstFour + vorn::CFileSystemUtils::ChecksumString( firstFour, 24 ), GetUserIdKey() );
	}

	fs::path myRoot;
	fs::path myOldFolder;
	std::string myOldData;
};

TEST_F(UserIdFile, FirstRunCreatesTheFileAndLaterRunsReadTheSameId)
{
	ASSERT_FALSE( fs::exists( FilePath() ) );
	const std::string id = LoadOrCreateUserId();
	ASSERT_FALSE( id.empty() );
	EXPECT_EQ( std::string::npos, id.find_first_not_of( "0123456789abcdef" ) ) << id;
	EXPECT_EQ( id + "\n", FileText() );

	EXPECT_EQ( id, LoadOrCreateUserId() );
	EXPECT_EQ( id + "\n", FileText() );

	// A run asks once: the id stays when the file goes in the meantime.
	EXPECT_EQ( id, GetUserId() );
	fs::remove( FilePath() );
	EXPECT_EQ( id, GetUserId() );
	EXPECT_FALSE( fs::exists( FilePath() ) );
}

// A new id goes to its file whole: beside it first, then in its place, so
// that a kill in the middle leaves the old file, not half a new one.
TEST_F(UserIdFile, ANewIdReplacesTheFileWholeInsteadOfWritingIntoIt)
{
	const std::string id = LoadOrCreateUserId();
	WriteFileText( "spoilt\n" );
	// A second name of the old file: writing into the file would show there.
	const std::string old = FilePath() + ".old";
	ASSERT_EQ( 0, link( FilePath().c_str(), old.c_str() ) );
	const std::string again = LoadOrCreateUserId();
	EXPECT_NE( id, again );
	EXPECT_EQ( again + "\n", FileText() );
	std::ifstream kept( old, std::ios::binary );
	EXPECT_EQ( "spoilt\n", std::string( ( std::istreambuf_iterator< char >( kept ) ), std::istreambuf_iterator< char >() ) );
	EXPECT_FALSE( fs::exists( FilePath() + ".part" ) );
}

// The record behind the id: salt, the file's stamp, the hash of its path,
// the game's version and the check of those four.
TEST_F(UserIdFile, TheIdIsTheScrambledRecordOfItsFile)
{
	const std::string id = CreateUserIdFile();
	const std::vector< std::string > parts = vorn::Split( "\n", vorn::CStringCipher::Decrypt( id, GetUserIdKey() ) );
	ASSERT_EQ( 5u, parts.size() );
	EXPECT_GE( parts[ 0 ].size(), 16u );
	EXPECT_LE( parts[ 0 ].size(), 32u );
	EXPECT_EQ( std::string::npos, parts[ 0 ].find_first_not_of( "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz" ) );
	EXPECT_EQ( vorn::CFileSystemUtils::GetFileTimeStamp( FilePath() ), parts[ 1 ] );
	EXPECT_EQ( 10u, parts[ 1 ].size() );
	EXPECT_EQ( vorn::CFileSystemUtils::ChecksumString( FilePath(), 32 ), parts[ 2 ] );
	EXPECT_EQ( GAME_VERSION, parts[ 3 ] );
	EXPECT_EQ( vorn::CFileSystemUtils::ChecksumString( parts[ 0 ] + "\n" + parts[ 1 ] + "\n" + parts[ 2 ] + "\n" + parts[ 3 ] + "\n", 24 ),
		parts[ 4 ] );
	EXPECT_EQ( 24u, parts[ 4 ].size() );

	// Two ids differ in their salt.
	EXPECT_NE( id, CreateUserIdFile() );
}

// Whatever happened to the file, a new id is made and written, and the
// next run reads that one.
TEST_F(UserIdFile, AFileThatIsNotItsOwnGetsANewId)
{
	struct Case
	{
		const char* what;
		void ( *spoil )( UserIdFile& test, const std::string& id );
	};
	const Case cases[] = {
		{ "touched an hour later", []( UserIdFile& test, const std::string& ) { test.ShiftFileTime( 60 ); } },
		{ "touched a day earlier", []( UserIdFile& test, const std::string& ) { test.ShiftFileTime( -24 * 60 ); } },
		{ "removed", []( UserIdFile& test, const std::string& ) { fs::remove( test.FilePath() ); } },
		{ "emptied", []( UserIdFile& test, const std::string& ) { test.WriteFileText( "" ); } },
		{ "one digit changed, its time kept",
		  []( UserIdFile& test, const std::string& id ) {
			  const auto time = fs::last_write_time( test.FilePath() );
			  std::string edited = id;
			  edited[ 20 ] = edited[ 20 ] == '0' ? '1' : '0';
			  test.WriteFileText( edited + "\n" );
			  fs::last_write_time( test.FilePath(), time );
		  } },
		{ "cut short, its time kept",
		  []( UserIdFile& test, const std::string& id ) {
			  const auto time = fs::last_write_time( test.FilePath() );
			  test.WriteFileText( id.substr( 0, 40 ) + "\n" );
			  fs::last_write_time( test.FilePath(), time );
		  } },
		{ "not hexadecimal", []( UserIdFile& test, const std::string& ) { test.WriteFileText( "Hello world\n" ); } },
		{ "a folder in its place",
		  []( UserIdFile& test, const std::string& ) {
			  fs::remove( test.FilePath() );
			  fs::create_directories( test.FilePath() );
		  } },
	};
	for( const Case& c : cases )
	{
		fs::remove_all( FilePath() );
		const std::string id = LoadOrCreateUserId();
		c.spoil( *this, id );
		const std::string renewed = LoadOrCreateUserId();
		EXPECT_FALSE( renewed.empty() ) << c.what;
		EXPECT_NE( id, renewed ) << c.what;
		if( fs::is_regular_file( FilePath() ) )
		{
			EXPECT_EQ( renewed + "\n", FileText() ) << c.what;
			EXPECT_EQ( renewed, LoadOrCreateUserId() ) << c.what;
		}
	}
}

// A copy in another user's folder, even with its time kept, is not theirs;
// the first user's file stays valid.
TEST_F(UserIdFile, ACopyInAnotherFolderGetsANewId)
{
	const std::string id = LoadOrCreateUserId();
	const std::string original = FilePath();

	UseDataFolder( "other_user" );
	fs::create_directories( fs::path( FilePath() ).parent_path() );
	fs::copy_file( original, FilePath() );
	fs::last_write_time( FilePath(), fs::last_write_time( original ) );

	const std::string theirs = LoadOrCreateUserId();
	EXPECT_NE( id, theirs );
	EXPECT_EQ( theirs + "\n", FileText() );

	UseDataFolder( "data" );
	EXPECT_EQ( id, LoadOrCreateUserId() );
}

// A stored stamp within three minutes of the reference stamp passes
// whatever the file's time; only the first line counts.
TEST_F(UserIdFile, StampsNearTheReferenceStampPass)
{
	struct Case { const char* stamp; bool passes; };
	const Case cases[] = {
		{ USER_ID_REFERENCE_STAMP, true },
		{ "0905011203", true },
		{ "0905011157", true },
		{ "0905011204", false },
		{ "0905011156", false },
		{ "0905021200", false },
		{ "090501120", false },
	};
	for( const Case& c : cases )
	{
		fs::remove_all( FilePath() );
		fs::create_directories( fs::path( FilePath() ).parent_path() );
		const std::string id = MakeId( c.stamp, FilePath() );
		WriteFileText( id + "\nsecond line\nthird line\n" );
		const std::string read = LoadOrCreateUserId();
		EXPECT_EQ( c.passes, read == id ) << c.stamp;
	}

	// The file's own stamp passes too, however far from the reference; a
	// line end of CR LF is taken as one.
	fs::remove_all( FilePath() );
	WriteFileText( "x" );
	const auto time = fs::last_write_time( FilePath() ) - std::chrono::hours( 50 );
	fs::last_write_time( FilePath(), time );
	const std::string id = MakeId( vorn::CFileSystemUtils::GetFileTimeStamp( FilePath() ), FilePath() );
	WriteFileText( id + "\r\n" );
	fs::last_write_time( FilePath(), time );
	EXPECT_EQ( id, LoadOrCreateUserId() );
}

// A good id file that could not be opened for a moment, not read through,
// or not looked at (a folder the player may not look into fails the look
// and the open alike) may hold the player's id, whole: the log says why it
// was not read, an id made meanwhile serves the run, and the file stays as
// it was, byte for byte, with nothing beside it, its refused saves said in
// one line. The next read gets the player's id.
TEST_F(UserIdFile, AnIdFileThatCouldNotBeOpenedIsLeftAsItWasAndReadTheNextTime)
{
	if( !vorn::test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	const std::string id = LoadOrCreateUserId();
	const std::string file = fs::canonical( FilePath() ).string();
	struct Case
	{
		std::string what;
		std::function< void( vorn::test::CFileCalls& ) > fail;
		int error;
		const char* told;
	};
	std::vector< Case > cases;
	for( const vorn::test::CReadFailure& c : vorn::test::ReadFailures() )
		cases.push_back( Case{ c.what, [ &file, c ]( vorn::test::CFileCalls& calls ) { calls.Fail( file, c ); }, c.error,
			c.partWay ? "could not be read through" : "could not be opened" } );
	cases.push_back( Case{ "a folder the player may not look into", [ &file ]( vorn::test::CFileCalls& calls ) {
		calls.FailLooks( file, EACCES );
		calls.FailOpens( file, EACCES );
	}, EACCES, "could not be opened" } );
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		vorn::unopenedfiles::ForgetAll();
		vorn::test::CLogCapture log;
		{
			vorn::test::CFileCalls calls( fs::path( file ).parent_path().string() );
			c.fail( calls );
			const std::string meanwhile = LoadOrCreateUserId();
			EXPECT_FALSE( meanwhile.empty() );
			EXPECT_NE( id, meanwhile );
			EXPECT_EQ( 0, calls.FailuresLeft() ) << "the file was not read";
		}
		EXPECT_EQ( id + "\n", FileText() );
		EXPECT_FALSE( fs::exists( FilePath() + ".part" ) );
		EXPECT_TRUE( log.Contains( "The user id file " + FilePath() + " " + c.told + " (" + std::strerror( c.error ) + "), it is not read" ) )
			<< log.Joined();
		const std::string notSaved = "Not saved " + FilePath() + ": it could not be opened when it was read (" + std::strerror( c.error ) +
			"), and what this run holds in its place would be written over it";
		const std::vector< std::string > lines = log.Texts();
		EXPECT_EQ( 1, std::count( lines.begin(), lines.end(), notSaved ) ) << log.Joined();
		const std::vector< vorn::unopenedfiles::CUnopenedFile > told = vorn::unopenedfiles::TakeUntold();
		EXPECT_EQ( 1u, told.size() );
		for( const vorn::unopenedfiles::CUnopenedFile& noted : told )
			EXPECT_EQ( FilePath(), noted.path );

		EXPECT_EQ( id, LoadOrCreateUserId() );
		EXPECT_EQ( id + "\n", FileText() );
	}
	vorn::unopenedfiles::ForgetAll();
}

// A user id made where nothing can be written still serves the run.
TEST_F(UserIdFile, AnIdIsMadeEvenWhenTheFileCannotBeWritten)
{
	std::ofstream( ( myRoot / "blocked" ).string() ) << "a file where the folder should be";
	UseDataFolder( "blocked" );
	const std::string id = GetUserId();
	EXPECT_FALSE( id.empty() );
	EXPECT_EQ( id, GetUserId() );
	EXPECT_FALSE( vorn::CStringCipher::Decrypt( id, GetUserIdKey() ).empty() );
}

TEST(UserIdStamp, MinutesGrowWithTime)
{
	EXPECT_EQ( 0, UserIdStampToMinutes( "0000000000" ) );
	EXPECT_EQ( 9 * 937440 + 5 * 44640 + 1 * 1440 + 12 * 60 + 0, UserIdStampToMinutes( "0905011200" ) );
	EXPECT_EQ( 99 * 937440 + 12 * 44640 + 31 * 1440 + 23 * 60 + 59, UserIdStampToMinutes( "9912312359" ) );

	// Each later minute across the turns of hour, day, month and year.
	const char* const later[][ 2 ] = {
		{ "0905011259", "0905011300" },
		{ "0905012359", "0905020000" },
		{ "0905312359", "0906010000" },
		{ "0912312359", "1001010000" },
	};
	for( const auto& pair : later )
		EXPECT_LT( UserIdStampToMinutes( pair[ 0 ] ), UserIdStampToMinutes( pair[ 1 ] ) ) << pair[ 0 ];

	for( const char* stamp : { "", "090501120", "09050112000", "09O5011200", "-905011200", " 905011200" } )
		EXPECT_EQ( -1, UserIdStampToMinutes( stamp ) ) << '"' << stamp << '"';
}

} // namespace
} // namespace quillo
