/*
 * Checks that CRecordMouse writes mouse events from the event bridge to a text file in the
 * recordings folder and refuses names that would lead elsewhere. The recorder writes a time stamp
 * on the first line, seeds the random generator with it, and then adds one line for each move or
 * button event until it is destroyed. The fixture installs a clock moved by hand, so the event
 * times are exact, while the stamp comes from the system's calendar time. Files stay on disk
 * between tests, which is why some tests remove what they made.
 */
#include "vorn/recordmouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tests/vorn/tasks/logcapture.h"
#include "vorn/eventbridge.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
namespace {

// A global time source that the test moves by hand.
class CHandClock : public IGlobalTimerImpl
{
public:
	unsigned int GetTime() override { return time; }
	unsigned int time = 0;
};

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps line ends as
// they were written.
std::string ReadWholeFile(const std::string& path)
{
	std::ifstream file( path.c_str(), std::ios::binary );
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

class RecordMouseTest : public ::testing::Test
{
protected:
	RecordMouseTest() : clock( new CHandClock ) { SetGlobalTimerImpl( clock ); }
	~RecordMouseTest() override { SetGlobalTimerImpl( new CGlobalTimerImplTimeH ); }

	// Installed as the global clock for the whole test. Tests set its time before sending an event
	// and do not delete it.
	CHandClock* clock;
};

TEST_F(RecordMouseTest, EveryEventBecomesALineWithTheGlobalTime)
{
	// Taken before the recorder exists, so the stamp cannot be smaller. The five seconds allowed
	// further down leave room for a slow machine.
	const long long before = static_cast< long long >( std::time( nullptr ) );
	std::string path;
	{
		CRecordMouse recorder( "first.txt" );
		path = recorder.GetPath();
		clock->time = 1500;
		// The last two arguments are the relative movement. They do not reach the file: the
		// expected line is "1500 mm 100 200", without 7 and 8.
		CEventBridge::GetSingleton()->OnMouseMove( 100, 200, 7, 8 );
		clock->time = 1600;
		CEventBridge::GetSingleton()->OnMouseButtonDown( 1 );
		clock->time = 1700;
		CEventBridge::GetSingleton()->OnMouseMove( -3, 768, 0, 0 );
		CEventBridge::GetSingleton()->OnMouseButtonUp( 16 );
	}
	// The recorder has left the bridge.
	CEventBridge::GetSingleton()->OnMouseButtonDown( 4 );

	// Recordings have a folder of their own in the per-user folder.
	ASSERT_EQ( CFileSystemUtils::GetAppDataPath( "recordings/first.txt" ), path );
	const std::string text = ReadWholeFile( path );
	const std::string::size_type firstEnd = text.find( '\n' );
	ASSERT_NE( std::string::npos, firstEnd );
	const long long stamp = std::stoll( text.substr( 0, firstEnd ) );
	EXPECT_GE( stamp, before );
	EXPECT_LE( stamp, before + 5 );
	// The whole remainder is compared, so the button 4 sent after the recorder's end would show up
	// as an extra line. Events with equal times keep the order in which they were sent.
	EXPECT_EQ( "1500 mm 100 200\n1600 md 1\n1700 mm -3 768\n1700 mu 16\n", text.substr( firstEnd + 1 ) );
}

TEST_F(RecordMouseTest, TheTimeStampSeedsTheRandomGenerator)
{
	CRecordMouse recorder( "seeded.txt" );
	// Drawn before anything else uses the generator, as each draw moves it on.
	const double drawn = CRandomLehmer();
	// The recorder is still open here, so the stamp has to be in the file as soon as the
	// constructor returns.
	const std::string text = ReadWholeFile( recorder.GetPath() );
	CRandomSeed( static_cast< double >( std::stoll( text ) ) );
	EXPECT_EQ( CRandomLehmer(), drawn );
}

TEST_F(RecordMouseTest, ANewRecordingEmptiesTheFile)
{
	{
		CRecordMouse recorder( "again.txt" );
		CEventBridge::GetSingleton()->OnMouseButtonDown( 1 );
	}
	CRecordMouse recorder( "again.txt" );
	const std::string text = ReadWholeFile( recorder.GetPath() );
	// Only the new stamp may be left. Had the file been appended to, the first recording's stamp
	// and button line would make it three.
	EXPECT_EQ( 1, std::count( text.begin(), text.end(), '\n' ) ) << text;
}

// Recording can be started from console lines out of data: only a plain file
// name is taken, and it always names a file in the recordings folder.
TEST_F(RecordMouseTest, NamesThatAreNoPlainFileNameAreRefused)
{
	const char* const names[] = { "", ".", "..", "../escaped.txt", "a/../../escaped.txt", "/tmp/quillo_escaped_recording.txt",
		"recordings/nested.txt", "sub\\dir.txt", "../log.txt" };
	for( const char* name : names )
	{
		test::CLogCapture log;
		{
			CRecordMouse recorder( name );
			// An empty path marks a refused recording. The events sent next check that such a
			// recorder copes with them while it is alive.
			EXPECT_EQ( "", recorder.GetPath() ) << name;
			CEventBridge::GetSingleton()->OnMouseMove( 1, 2, 0, 0 );
			CEventBridge::GetSingleton()->OnMouseButtonDown( 1 );
		}
		bool logged = false;
		for( const auto& line : log.Lines() )
			logged = logged || line.second == CLog::LINE_ERROR;
		EXPECT_TRUE( logged ) << name;
	}
	EXPECT_FALSE( CFileSystemUtils::PathExists( "/tmp/quillo_escaped_recording.txt" ) );
	EXPECT_FALSE( CFileSystemUtils::PathExists( CFileSystemUtils::GetShellFolderPath( CFileSystemUtils::SHELL_FOLDER_APPDATA ) + "/escaped.txt" ) );
}

// A link another user planted in the recordings folder is not followed:
// what it names keeps its bytes.
TEST_F(RecordMouseTest, ARecordingDoesNotWriteThroughALink)
{
	// Giving the link to another user takes root rights, so other users skip the test.
	if( geteuid() != 0 )
		GTEST_SKIP() << "needs root to plant a link of another user's";
	const std::string outside = CFileSystemUtils::GetAppDataPath( "outside_the_recordings.txt" );
	std::ofstream( outside.c_str() ) << "another user's file\n";
	const std::string linked = CFileSystemUtils::GetAppDataPath( "recordings/linked.txt" );
	// symlink fails when the name already exists, for example after a run that was cut short.
	std::remove( linked.c_str() );
	ASSERT_EQ( 0, symlink( outside.c_str(), linked.c_str() ) );
	// lchown changes the owner of the link itself; chown would follow it and change the file it
	// names.
	ASSERT_EQ( 0, lchown( linked.c_str(), 65534, 65534 ) );
	{
		CRecordMouse recorder( "linked.txt" );
		CEventBridge::GetSingleton()->OnMouseButtonDown( 1 );
	}
	EXPECT_EQ( "another user's file\n", ReadWholeFile( outside ) );
	// Removes the link and not the file behind it, which therefore needs a removal of its own.
	std::remove( linked.c_str() );
	std::remove( outside.c_str() );
}

// A recording named like one of the program's own files leaves that file alone.
TEST_F(RecordMouseTest, RecordingNeverOverwritesTheProgramsOwnFiles)
{
	CLog::GetSingleton()->Error() << "a line the log keeps" << std::endl;
	const std::string logPath = CFileSystemUtils::GetAppDataPath( "log.txt" );
	const std::string options = CFileSystemUtils::GetAppDataPath( "options.xml" );
	// The temporary stream closes at the end of the statement, so the options are on disk before
	// the recorders start.
	std::ofstream( options.c_str() ) << "<Options/>\n";
	for( const char* name : { "log.txt", "options.xml" } )
	{
		CRecordMouse recorder( name );
		// The name is accepted, but it leads to a file of the same name inside the recordings
		// folder.
		EXPECT_EQ( CFileSystemUtils::GetAppDataPath( std::string( "recordings/" ) + name ), recorder.GetPath() );
		CEventBridge::GetSingleton()->OnMouseButtonDown( 1 );
	}
	EXPECT_NE( std::string::npos, ReadWholeFile( logPath ).find( "<!> a line the log keeps\n" ) );
	EXPECT_EQ( "<Options/>\n", ReadWholeFile( options ) );
	// Removed so that later code in this process does not find these empty options.
	std::remove( options.c_str() );
}

} // namespace
} // namespace vorn
