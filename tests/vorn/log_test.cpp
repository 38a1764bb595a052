#include "vorn/log.h"

#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "tests/vorn/utils/filesystem/anotheruser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vorn {
namespace {

typedef std::vector< std::pair< std::string, int > > Lines;

struct CCapture : public ILogListener
{
	void OnLine( const std::string& line, int type ) override { lines.push_back( std::make_pair( line, type ) ); }
	Lines lines;
};

std::string ReadAll( const std::string& path )
{
	std::ifstream file( path.c_str(), std::ios::binary );
	std::stringstream content;
	content << file.rdbuf();
	return content.str();
}

std::vector< std::string > ReadLines( const std::string& path )
{
	std::vector< std::string > lines;
	std::ifstream file( path.c_str(), std::ios::binary );
	std::string line;
	while( std::getline( file, line ) )
		lines.push_back( line );
	return lines;
}

// Whether text fits a shape in which 'A' stands for an upper-case letter, 'a'
// for a lower-case one, '9' for a digit, '_' for a digit or a blank, and
// every other character for itself.
bool FitsShape( const std::string& text, const std::string& shape )
{
	if( text.size() != shape.size() )
		return false;
	for( size_t i = 0; i < text.size(); ++i )
	{
		const unsigned char c = static_cast< unsigned char >( text[ i ] );
		bool fits = false;
		switch( shape[ i ] )
		{
		case 'A': fits = std::isupper( c ) != 0; break;
		case 'a': fits = std::islower( c ) != 0; break;
		case '9': fits = std::isdigit( c ) != 0; break;
		case '_': fits = std::isdigit( c ) != 0 || c == ' '; break;
		default: fits = ( text[ i ] == shape[ i ] ); break;
		}
		if( !fits )
			return false;
	}
	return true;
}

const std::string RULE( 62, '-' );
const int HEADER_LINES = 5;

void ExpectHeader( const std::vector< std::string >& lines )
{
	ASSERT_GE( lines.size(), static_cast< size_t >( HEADER_LINES ) );
	EXPECT_EQ( "( ) " + RULE, lines[ 0 ] );
	EXPECT_TRUE( FitsShape( lines[ 1 ], "( ) New log created on Aaa,Aaa 99,99:99 AM" ) || FitsShape( lines[ 1 ], "( ) New log created on Aaa,Aaa 99,99:99 PM" ) ) << lines[ 1 ];
	EXPECT_EQ( "( ) Using Vorn version 0.3.0", lines[ 2 ] );
	EXPECT_TRUE( FitsShape( lines[ 3 ], "( ) Build in Unknown compiler at Aaa _9 9999 99:99:99" ) ) << lines[ 3 ];
	EXPECT_EQ( "( ) " + RULE, lines[ 4 ] );
}

std::vector< std::string > AfterHeader( const std::vector< std::string >& lines )
{
	if( lines.size() < static_cast< size_t >( HEADER_LINES ) )
		return std::vector< std::string >();
	return std::vector< std::string >( lines.begin() + HEADER_LINES, lines.end() );
}

// The log truncates its file and writes the header when it is made on a path
// other than the last one truncated in the process, as at the start of a run;
// a log made again on the same path appends.
TEST( LogFile, NewLogStartsWithTheHeaderAndARecreatedLogAppends )
{
	// Another file truncated last, whatever ran before in this process.
	CLogListenerForFile( CFileSystemUtils::GetAppDataPath( "logtests/before.txt" ), VORN_VERSION_TEXT, false );
	delete CLog::GetSingleton();

	const std::string path = CFileSystemUtils::GetAppDataPath( "log.txt" );
	CLog::GetSingleton()->Debug() << "first run line " << 42 << std::endl;

	std::vector< std::string > lines = ReadLines( path );
	ExpectHeader( lines );
	ASSERT_EQ( 6u, lines.size() );
	EXPECT_EQ( "(d) first run line 42", lines[ 5 ] );

	delete CLog::GetSingleton();
	CLog::GetSingleton()->Warning() << "after recreation" << std::endl;

	lines = ReadLines( path );
	ExpectHeader( lines );
	ASSERT_EQ( 7u, lines.size() );
	EXPECT_EQ( "(!) after recreation", lines[ 6 ] );
}

class LogTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		myLog = CLog::GetSingleton();
		myLog->AddListener( &myCapture );
	}

	void TearDown() override
	{
		myLog->RemoveListener( &myCapture );
	}

	CLog* myLog = nullptr;
	CCapture myCapture;
};

struct ChainCase
{
	const char* name;
	void ( *write )( CLog& log );
	Lines expected;
};

TEST_F( LogTest, LineTypeIsTheOneCurrentWhenTheLineEnds )
{
	const ChainCase cases[] = {
		{ "plain", []( CLog& log ) { log << "hello" << std::endl; }, { { "hello\n", 1 } } },
		{ "error then line feed", []( CLog& log ) { log.Error() << "\n"; }, { { "\n", 3 } } },
		{ "marker late in the chain", []( CLog& log ) { log << "x=" << 5; log.Warning() << std::endl; }, { { "x=5\n", 2 } } },
		{ "two breaks in one insertion", []( CLog& log ) { log.Error() << "a\nb\n"; }, { { "a\n", 3 }, { "b\n", 1 } } },
		{ "CR LF ends two lines", []( CLog& log ) { log << "x\r\n"; }, { { "x\n", 1 }, { "\n", 1 } } },
		{ "NUL ends a line", []( CLog& log ) { log << std::string( "a\0b\n", 4 ); }, { { "a\n", 1 }, { "b\n", 1 } } },
		{ "pending text joins the next line", []( CLog& log ) { log << "pending "; log.Debug() << "next" << std::endl; }, { { "pending next\n", 0 } } },
		{ "values", []( CLog& log ) { log << 1 << " " << 2u << " " << true << " " << 1.5f << " " << -7L << std::endl; }, { { "1 2 1 1.5 -7\n", 1 } } },
		{ "indent bypasses the buffer", []( CLog& log ) { log.Error() << "a"; log.IncreaseIndent(); log << "b\n"; log.DecreaseIndent(); },
			{ { "", -2 }, { "ab\n", 3 }, { "", -1 } } },
	};
	for( const ChainCase& c : cases )
	{
		myCapture.lines.clear();
		c.write( *myLog );
		EXPECT_EQ( c.expected, myCapture.lines ) << c.name;
	}
}

TEST_F( LogTest, PrintfAndFormatAreBoundedAndTakeNoFormatFromInsertedText )
{
	myLog->Printf( "%d-%s\n", 7, "x" );
	myLog->Format( "%05.1f", 2.25 ) << "|%s%n" << std::endl;
	// The cut drops the line feed too; the line ends with the next one.
	myLog->Printf( "%s\n", std::string( 5000, 'y' ).c_str() );
	*myLog << std::endl;
	myLog->Format( "%s", std::string( 3000, 'z' ).c_str() ) << "!" << std::endl;

	ASSERT_EQ( 4u, myCapture.lines.size() );
	EXPECT_EQ( "7-x\n", myCapture.lines[ 0 ].first );
	EXPECT_EQ( "002.2|%s%n\n", myCapture.lines[ 1 ].first );
	EXPECT_EQ( std::string( 1023, 'y' ) + "\n", myCapture.lines[ 2 ].first );
	EXPECT_EQ( std::string( 1023, 'z' ) + "!\n", myCapture.lines[ 3 ].first );
}

TEST_F( LogTest, ListenerAddedTwiceHearsTwiceAndIsRemovedOnceAtATime )
{
	CCapture twice;
	myLog->AddListener( &twice );
	myLog->AddListener( &twice );
	myLog->AddListener( nullptr );
	*myLog << "one" << std::endl;
	EXPECT_EQ( 2u, twice.lines.size() );

	myLog->RemoveListener( &twice );
	*myLog << "two" << std::endl;
	EXPECT_EQ( 3u, twice.lines.size() );

	myLog->RemoveListener( &twice );
	myLog->RemoveListener( &twice );
	*myLog << "three" << std::endl;
	EXPECT_EQ( 3u, twice.lines.size() );
	EXPECT_EQ( 3u, myCapture.lines.size() );
}

TEST_F( LogTest, TraceWritesDebugLinesAroundAnIndentedSection )
{
	{
		CLogTrace trace( "Load" );
		CLogIndent indent( myLog );
		*myLog << "inside" << std::endl;
	}
	const Lines expected = { { "<Load> [TRACE]\n", 0 }, { "", -2 }, { "", -2 }, { "inside\n", 1 }, { "", -1 }, { "", -1 }, { "</Load> [TRACE]\n", 0 } };
	EXPECT_EQ( expected, myCapture.lines );
}

TEST_F( LogTest, LinesOfTwoThreadsDoNotMix )
{
	auto writer = [ this ]( char name ) {
		for( int i = 0; i < 300; ++i )
			myLog->Print( std::string( 40, name ) + "\n" );
	};
	std::thread a( writer, 'a' );
	std::thread b( writer, 'b' );
	a.join();
	b.join();

	ASSERT_EQ( 600u, myCapture.lines.size() );
	for( const auto& line : myCapture.lines )
	{
		ASSERT_EQ( 41u, line.first.size() );
		EXPECT_EQ( std::string( 40, line.first[ 0 ] ) + "\n", line.first );
	}
}

// Lines written piece by piece keep their text and their type apart, as the
// web requests' worker threads write them beside the main thread.
TEST_F( LogTest, ChainedLinesOfTwoThreadsKeepTheirTextAndType )
{
	const int count = 20000;
	// The log's file is left out, or the test would mostly time file opens.
	myLog->SetFileMinType( CLog::LINE_ERROR + 1 );
	auto writer = [ this ]( char name, bool error ) {
		for( int i = 0; i < count; ++i )
			( error ? myLog->Error() : myLog->Warning() ) << name << i << name << "-" << name << std::endl;
	};
	std::thread a( writer, 'a', true );
	std::thread b( writer, 'b', false );
	a.join();
	b.join();
	myLog->SetFileMinType( CLog::LINE_DEBUG );

	ASSERT_EQ( static_cast< size_t >( 2 * count ), myCapture.lines.size() );
	int mixed = 0;
	int wrongType = 0;
	for( const auto& line : myCapture.lines )
	{
		const char name = line.first[ 0 ];
		if( line.first.find( name == 'a' ? 'b' : 'a' ) != std::string::npos || line.first.size() < 6 || line.first.back() != '\n' )
			++mixed;
		if( line.second != ( name == 'a' ? CLog::LINE_ERROR : CLog::LINE_WARNING ) )
			++wrongType;
	}
	EXPECT_EQ( 0, mixed );
	EXPECT_EQ( 0, wrongType );
}

//-----------------------------------------------------------------------------
// The file listener on files of its own.

class LogFileListenerTest : public ::testing::Test
{
protected:
	// A file of its own on every call: the first open of a path in a process
	// is what decides on the header, so a repeated run must not meet the
	// paths of the run before.
	std::string PathFor( const std::string& name )
	{
		static int made = 0;
		return CFileSystemUtils::GetAppDataPath( "logtests/" + std::to_string( ++made ) + "-" + name );
	}
};

TEST_F( LogFileListenerTest, MarksIndentationAndMinimumType )
{
	const std::string path = PathFor( "marks.txt" );
	CLogListenerForFile file( path, VORN_VERSION_TEXT, false );
	file.OnLine( "normal\n", 1 );
	file.OnLine( "debug left out\n", 0 );
	file.OnLine( "\n", 3 );
	file.OnLine( "warn\n", 2 );
	file.OnLine( "", -2 );
	file.OnLine( "one\n", 1 );
	file.OnLine( "", -2 );
	file.OnLine( "two\n", 3 );
	file.OnLine( "", -1 );
	file.OnLine( "", -1 );
	file.OnLine( "", -1 );
	file.OnLine( "", -1 );
	file.OnLine( "", -2 );
	file.OnLine( "reset\n", 1 );  // level went to -1, is reset to 0 when written
	file.OnLine( "", -2 );
	file.OnLine( "again\n", 1 );
	file.SetMinType( 0 );
	file.OnLine( "debug kept\n", 0 );
	file.OnLine( "odd type\n", 9 );

	const std::vector< std::string > lines = ReadLines( path );
	ExpectHeader( lines );
	const std::vector< std::string > expected = {
		"( ) normal", "<!> ", "(!) warn", "( )   one", "<!>     two", "( ) reset", "( )   again", "(d)   debug kept", "  odd type",
	};
	EXPECT_EQ( expected, AfterHeader( lines ) );
}

TEST_F( LogFileListenerTest, HeaderOnlyWhenThePathDiffersFromTheLastTruncated )
{
	const std::string first = PathFor( "first.txt" );
	const std::string second = PathFor( "second.txt" );
	CLogListenerForFile file( first, VORN_VERSION_TEXT, false );
	file.OnLine( "a\n", 1 );
	file.Open( first, VORN_VERSION_TEXT, false );
	file.OnLine( "b\n", 1 );
	EXPECT_EQ( std::vector< std::string >( { "( ) a", "( ) b" } ), AfterHeader( ReadLines( first ) ) );

	file.Open( second, VORN_VERSION_TEXT, false );
	file.OnLine( "c\n", 1 );
	ExpectHeader( ReadLines( second ) );
	EXPECT_EQ( std::vector< std::string >( { "( ) c" } ), AfterHeader( ReadLines( second ) ) );

	file.Open( first, VORN_VERSION_TEXT, false );
	file.OnLine( "d\n", 1 );
	ExpectHeader( ReadLines( first ) );
	EXPECT_EQ( std::vector< std::string >( { "( ) d" } ), AfterHeader( ReadLines( first ) ) );

	file.Close();
	file.OnLine( "closed\n", 1 );
	EXPECT_EQ( std::vector< std::string >( { "( ) d" } ), AfterHeader( ReadLines( first ) ) );
}

TEST_F( LogFileListenerTest, CollectingListenerWritesASummary )
{
	const std::string path = PathFor( "summary.txt" );
	{
		CLogListenerForFile file( path, "Test version 1", true );
		file.OnLine( "careful\n", 2 );
		file.OnLine( "fine\n", 1 );
		file.OnLine( "broken\n", 3 );
		file.OnLine( "careful again\n", 2 );
	}
	const std::string content = ReadAll( path );
	const std::string::size_type summary = content.find( "\n\n------------------------Test version 1------------------------\n\n" );
	ASSERT_NE( std::string::npos, summary ) << content;

	const std::string rule( 24, '-' );
	const std::string expected = "\n\n" + rule + "Test version 1" + rule + "\n\n"
		+ "99:99:99 [WARNING] careful\n\n"
		+ "99:99:99 [ERROR] broken\n\n"
		+ "99:99:99 [WARNING] careful again\n\n"
		+ "\nTest version 1 - 1 error(s), 2 warning(s)\n";
	EXPECT_TRUE( FitsShape( content.substr( summary ), expected ) ) << content.substr( summary );
}

TEST_F( LogFileListenerTest, UnopenableFileSwallowsLines )
{
	CLogListenerForFile file( "/nonexistent-folder-for-log-tests/x/log.txt", VORN_VERSION_TEXT, true );
	file.OnLine( "lost\n", 3 );
	file.Close();
	EXPECT_FALSE( CFileSystemUtils::PathExists( "/nonexistent-folder-for-log-tests" ) );
}

TEST_F( LogTest, SetLogFileMovesTheOwnFileListener )
{
	static int run = 0;
	const std::string path = CFileSystemUtils::GetAppDataPath( "logtests/moved-" + std::to_string( ++run ) + ".txt" );
	myLog->SetLogFile( path );
	myLog->Debug() << "moved debug" << std::endl;
	myLog->SetFileMinType( 1 );
	myLog->Debug() << "hidden debug" << std::endl;
	myLog->Error() << "moved error" << std::endl;
	// Back to its own file for the tests that follow.
	myLog->SetLogFile( CFileSystemUtils::GetAppDataPath( "log.txt" ) );
	myLog->SetFileMinType( CLog::LINE_DEBUG );

	const std::vector< std::string > lines = ReadLines( path );
	ExpectHeader( lines );
	EXPECT_EQ( std::vector< std::string >( { "(d) moved debug", "<!> moved error" } ), AfterHeader( lines ) );
	EXPECT_EQ( 3u, myCapture.lines.size() );
}

// A second copy of the program for the same player (a process of its own,
// as the "threadsafe" death test starts one) leaves the first copy's log and
// the player's files alone: its lines go to its standard error, and its save
// into the per-user folders is refused, so that its older state never takes
// the place of what the first copy saved.
TEST( LogSecondCopy, ASecondCopyWritesNeitherTheFirstCopysLogNorThePlayersFiles )
{
	CLog::GetSingleton()->Print( "The first copy runs\n" );
	const std::string logFile = CFileSystemUtils::GetAppDataPath( "log.txt" );
	const std::string progress = CFileSystemUtils::GetAppDataPath( "second_copy/progress.xml" );
	{
		std::ofstream file( progress.c_str(), std::ios::binary | std::ios::trunc );
		file << "saved by the first copy";
	}
	const std::string logBefore = ReadAll( logFile );

	GTEST_FLAG_SET( death_test_style, "threadsafe" );
	EXPECT_EXIT(
		{
			CLog::GetSingleton()->Print( "The second copy runs\n" );
			const bool saved = userfolders::ReplaceFile( progress, "older" );
			std::exit( saved ? 1 : 0 );
		},
		::testing::ExitedWithCode( 0 ),
		"The second copy runs.*Not saved .*second_copy/progress.xml: another copy of the game runs for this player" );

	EXPECT_EQ( logBefore, ReadAll( logFile ) );
	EXPECT_EQ( "saved by the first copy", ReadAll( progress ) );
	EXPECT_FALSE( CFileSystemUtils::PathExists( progress + ".part" ) );
}

// A start that cannot write log.txt (a per-user folder that is no folder,
// or one that may not be written) still logs: the lines go to the standard
// error, from the first one on, and the log says why, so that the game can
// tell the player. The start is a process of its own, as the "threadsafe"
// death test starts one, for a player of its own whose per-user folder is
// a file, which no save could go into: the start uses nothing of the
// folders and says so.
TEST( LogUnwritableFile, TheLinesGoToTheStandardErrorWhenLogTxtCannotBeWritten )
{
	const char* const own = std::getenv( "XDG_DATA_HOME" );
	const std::string ownData = own ? own : "";
	// Where the death test's child, which runs the test anew, finds it too.
	const std::string otherData = std::string( std::getenv( "TEST_TMPDIR" ) ) + "/other_player";
	std::filesystem::remove_all( otherData );
	std::filesystem::create_directories( otherData );
	std::ofstream( otherData + "/Quillomat" ) << "a file where the folder belongs";

	setenv( "XDG_DATA_HOME", otherData.c_str(), 1 );
	GTEST_FLAG_SET( death_test_style, "threadsafe" );
	EXPECT_EXIT(
		{
			CLog::GetSingleton()->Print( "A line of the player's start\n" );
			std::exit( CLog::GetSingleton()->WritesItsFile() ? 1 : 0 );
		},
		::testing::ExitedWithCode( 0 ),
		"Quillomat runs as .*, but .*/other_player/Quillomat is no folder: start it with its folders elsewhere\n"
		"\\( \\) A line of the player's start" );
	setenv( "XDG_DATA_HOME", ownData.c_str(), 1 );
	EXPECT_TRUE( CLog::GetSingleton()->WritesItsFile() );
}

// A log.txt that a start as another user left (sudo keeping HOME), or a
// link, a second name of another file or a folder in its place, goes aside
// for a new one: the start writes its own log file, says where the old
// entry went, and the player is not told at every later start that the log
// goes to the standard error. Neither kind of link is written through. As
// in the test above, the start is a process of its own, which runs the test
// anew: it finds the entry its parent made.
class LogLeftByAnotherStart : public ::testing::Test
{
protected:
	enum EEntry { FOLDER, LINK, HARD_LINK };

	void StartAfter( EEntry entry )
	{
		const bool theStart = std::getenv( "XDG_DATA_HOME" ) == myData;
		if( !theStart )
		{
			std::filesystem::remove_all( myData );
			std::filesystem::create_directories( myData + "/Quillomat" );
			std::ofstream( myElsewhere ) << "a file of root's";
			if( entry == LINK )
				std::filesystem::create_symlink( myElsewhere, myLogFile );
			else if( entry == HARD_LINK )
				std::filesystem::create_hard_link( myElsewhere, myLogFile );
			else
				std::filesystem::create_directories( myLogFile + "/inside" );
		}
		const char* const own = std::getenv( "XDG_DATA_HOME" );
		const std::string ownData = own ? own : "";
		setenv( "XDG_DATA_HOME", myData.c_str(), 1 );
		GTEST_FLAG_SET( death_test_style, "threadsafe" );
		EXPECT_EXIT(
			{
				CLog::GetSingleton()->Print( "A line of the player's start\n" );
				std::exit( CLog::GetSingleton()->WritesItsFile() ? 0 : 1 );
			},
			::testing::ExitedWithCode( 0 ), "" );
		setenv( "XDG_DATA_HOME", ownData.c_str(), 1 );

		const std::vector< std::string > lines = ReadLines( myLogFile );
		ExpectHeader( lines );
		const std::vector< std::string > after = AfterHeader( lines );
		EXPECT_NE( after.end(), std::find( after.begin(), after.end(), "(!) The log file " + myLogFile + " could not be written (a "
			"start as another user or a link may leave such): it is kept as " + myLogFile + ".aside and a new one is used" ) )
			<< ReadAll( myLogFile );
		EXPECT_NE( after.end(), std::find( after.begin(), after.end(), "( ) A line of the player's start" ) ) << ReadAll( myLogFile );
		EXPECT_EQ( entry == LINK, std::filesystem::is_symlink( myLogFile + ".aside" ) );
		EXPECT_EQ( entry == FOLDER, std::filesystem::is_directory( myLogFile + ".aside/inside" ) );
		EXPECT_EQ( "a file of root's", ReadAll( myElsewhere ) ) << "what the link named";
		EXPECT_EQ( 1u, std::filesystem::hard_link_count( myLogFile ) );
	}

	// Where the player can reach it, wherever the tests' own folder lies.
	const std::string myData = test::PlayerScratchFolder() + "/player_after_sudo";
	const std::string myLogFile = myData + "/Quillomat/log.txt";
	const std::string myElsewhere = myData + "/root_owned_file";
};

TEST_F( LogLeftByAnotherStart, AFolderInTheLogFilesPlace )
{
	StartAfter( FOLDER );
}

TEST_F( LogLeftByAnotherStart, ALinkInTheLogFilesPlace )
{
	StartAfter( LINK );
}

TEST_F( LogLeftByAnotherStart, ASecondNameOfAnotherFileInTheLogFilesPlace )
{
	StartAfter( HARD_LINK );
}

// The other user's own file, which the player may not write.
TEST_F( LogLeftByAnotherStart, TheOtherUsersLogFile )
{
	std::filesystem::remove_all( myData );
	std::filesystem::create_directories( myData );
	const std::string logFile = myData + "/log.txt";
	std::ofstream( logFile ) << "the other start's log";
	ASSERT_TRUE( test::GiveToPlayer( myData ) );
	const std::string report = test::RunAsPlayer( [ &logFile ]() {
		CLogListenerForFile file( logFile, VORN_VERSION_TEXT, false );
		file.OnLine( "the player's line\n", CLog::LINE_NORMAL );
		return std::string( file.IsWritable() ? "writable " : "not writable " ) + file.PutAside();
	} );
	const bool another = test::CPlayer().another;
	EXPECT_EQ( "writable " + ( another ? logFile + ".aside" : std::string() ), report );
	EXPECT_EQ( std::vector< std::string >( { "( ) the player's line" } ), AfterHeader( ReadLines( logFile ) ) );
	if( another )
	{
		EXPECT_EQ( "the other start's log", ReadAll( logFile + ".aside" ) );
	}
}

// A program that never starts the log (a benchmark, a fuzz target, a tool)
// loses no line: what it logged reaches its standard error by its end, also
// what it logged after its log was deleted and made anew.
TEST( LogWithoutStart, TheLinesReachTheStandardErrorAtTheEnd )
{
	const std::string output = CFileSystemUtils::GetAppDataPath( "logtests/without_start.txt" );
	const std::string command = std::string( VORN_LOG_WITHOUT_START ) + " 2> " + output;
	ASSERT_EQ( 0, std::system( command.c_str() ) );
	EXPECT_EQ( "(!) A line of a program that never starts the log\n( ) A line of its log made anew\n", ReadAll( output ) );
}

} // namespace
} // namespace vorn
