/*
 * Tests the way of a patch offer from the web server to the disk: the reply is parsed, its names
 * are checked, the patch is fetched and records of it are kept. Small tests pin down single steps,
 * and one long test runs the whole task against a local web server. Its phases build on the files,
 * the login and the request count left by the phases before them, so they cannot be reordered. A
 * check starts once per process, which is why ResetCheckForTests stands before each simulated new
 * run.
 */
#include "quillo_full/updatedownloadertask.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/vorn/utils/xml/xmltestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "quillo_full/utils/md5hex.h"
#include "tests/quillo_full/utils/webtestserver.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"

using namespace quillo;
using vorn::test::ReadTextFile;
using vorn::test::ScratchPath;
using vorn::test::WriteTextFile;
using vorn::CFileSystemUtils::FileExists;
using vorn::CFileSystemUtils::GetAppDataPath;

namespace {

std::string Encode( const std::string& text )
{
	return WebApiUrlEncode( text );
}

} // namespace

TEST( UpdateReply, Table )
{
	// A checksum of 32 characters is accepted; substr( 1 ) leaves 31 and makes the whole entry
	// invalid.
	const std::string sum( 32, 'c' );
	struct Case
	{
		std::string reply;
		bool valid;
		// A reply that names no extension gives "tmp", and so do the invalid replies here, the
		// empty one included.
		const char* extension;
	};
	const Case cases[] = {
		{ "update_from:1.0\nupdate_to:1.1\nfile:http://x/p\nchecksum:" + sum + "\n", true, "tmp" },
		{ "update_from:1.0\r\nupdate_to:1.1\r\nfile:http://x/p\r\nchecksum:" + sum + "\r\nextension:zip\r\n", true, "zip" },
		{ "update_from:1.0\nupdate_to:1.1\nfile:http://x/p\nchecksum:" + sum.substr( 1 ) + "\n", false, "tmp" },
		{ "update_to:1.1\nfile:http://x/p\nchecksum:" + sum + "\n", false, "tmp" },
		{ "", false, "tmp" },
	};
	for( const Case& c : cases )
	{
		// With CR LF line ends the CR must go as well: left on, the checksum would have 33
		// characters and the extension would be "zip\r".
		const UpdateFileEntry entry = ParseUpdateReply( c.reply );
		EXPECT_EQ( c.valid, entry.valid ) << c.reply;
		EXPECT_EQ( c.extension, entry.extension ) << c.reply;
		if( c.valid )
		{
			EXPECT_EQ( sum, entry.checksum );
		}
	}
}

TEST( UpdateReply, OnlyPlainNamesAreStored )
{
	// The extension keeps its default here, so that default has to pass the check too; an empty
	// extension is refused further down.
	UpdateFileEntry entry;
	entry.updateFrom = "1.0";
	entry.updateTo = "1.1";
	EXPECT_TRUE( IsSafeUpdateEntry( entry ) );
	for( const char* version : { "../x", "a/b", "..", "1 0", "" } )
	{
		// A fresh copy for each case leaves exactly one bad field, so a refusal can only come from
		// that field.
		UpdateFileEntry bad = entry;
		bad.updateTo = version;
		EXPECT_FALSE( IsSafeUpdateEntry( bad ) ) << version;
	}
	for( const char* extension : { "exe", "sh", "", "tmp/../x" } )
	{
		UpdateFileEntry bad = entry;
		bad.extension = extension;
		EXPECT_FALSE( IsSafeUpdateEntry( bad ) ) << extension;
	}
}

TEST( UpdateInfoFile, ExactlyTheFourAttributesEscaped )
{
	UpdateInfoRecord record;
	record.checksumFile = "/a/checksum.txt";
	// The name holds a quote, an ampersand and both angle brackets, so each of them has to be
	// escaped on writing and restored on reading.
	record.filename = "/a/\"x\"&<y>.tmp";
	record.updateFromVersion = "1.0";
	record.updateVersion = "1.1";
	const std::string file = ScratchPath( "update_info.xml" );
	ASSERT_TRUE( WriteUpdateInfoFile( file, record ) );
	EXPECT_EQ( "<UpdateInfo checksum_file=\"/a/checksum.txt\" filename=\"/a/&quot;x&quot;&amp;&lt;y&gt;.tmp\" "
		"update_from_version=\"1.0\" update_version=\"1.1\" >\n</UpdateInfo>\n", ReadTextFile( file ) );

	UpdateInfoRecord read;
	ASSERT_TRUE( vorn::LoadObjectFromXmlFile( read, file, "UpdateInfo" ) );
	EXPECT_EQ( record.filename, read.filename );
	EXPECT_EQ( record.updateVersion, read.updateVersion );
}

// One run of the task's life: logged out, logged in, checked once, then
// what a later run finds.
TEST( UpdateDownloaderTask, ChecksOncePerRunAndOnlyWhenLoggedIn )
{
	// A run of the game from its start, also when the program runs the test
	// again: no check yet in this process, and no records of an earlier one.
	CUpdateDownloaderTask::ResetCheckForTests();
	// A patch still intact from an earlier run would keep the task from asking the server, and the
	// request counts below would be wrong.
	std::filesystem::remove_all( GetAppDataPath( "updates" ) );
	const std::string folder = ScratchPath( "updaterun" );
	mkdir( folder.c_str(), 0700 );
	mkdir( ( folder + "/updates" ).c_str(), 0700 );
	CWebTestServer server( ScratchPath( "updateserver" ) );
	ASSERT_TRUE( server.IsRunning() );
	// The server's address already ends in a slash, so "update/" is joined to it directly and the
	// check arrives as POST /update/.
	WriteTextFile( folder + "/updates/server.xml", "<Server crypted=\"0\"><ServerAddress>" + server.GetAddress() +
		"</ServerAddress><UpdateServer>" + server.GetAddress() + "update/</UpdateServer></Server>" );
	WriteTextFile( folder + "/version.xml", "<VersionInfo current_version=\"1.0\"/>" );
	// Init takes no path: server.xml and version.xml are found through the working folder, which
	// changes for the whole process.
	ASSERT_EQ( 0, chdir( folder.c_str() ) );

	const std::string patch = ScratchPath( "patch.bin" );
	WriteTextFile( patch, "the patch bytes" );
	const std::string sum = vorn::CFileSystemUtils::ChecksumFile( patch, 32 );
	ASSERT_EQ( 32u, sum.size() );
	ASSERT_TRUE( server.Control( "file=p," + patch ) );
	ASSERT_TRUE( server.Control( "update=" + Encode( "update_from:1.0\r\nupdate_to:1.1\r\nfile:" + server.GetAddress() +
		"files/p\r\nchecksum:" + sum + "\r\n" ) ) );

	vorn::test::CLogCapture log;
	// Logged out: nothing, and a later start may still check.
	CUpdateDownloaderTask first;
	// Init returns false here and also after the login below, so its result does not tell whether
	// a check began; HasCheckStarted and the request count do.
	EXPECT_FALSE( first.Init() );
	EXPECT_FALSE( CUpdateDownloaderTask::HasCheckStarted() );
	EXPECT_EQ( 0, server.GetRequestCount() );

	ASSERT_TRUE( server.Control( "account=u@x.y,uma," + MD5HexString( "pw" ) ) );
	CWebApiData* client = CWebApiData::GetSingleton();
	client->LoginWithPassword( "u@x.y", "pw" );
	// Waits for the login for at most 4000 * 5 ms, about 20 seconds.
	for( int i = 0; i < 4000 && !client->Poll(); ++i )
		usleep( 5000 );
	ASSERT_TRUE( client->GetResult().loggedIn );
	// The login makes requests of its own, so the later counts are taken relative to this one.
	const int afterLogin = server.GetRequestCount();

	CUpdateDownloaderTask second;
	EXPECT_FALSE( second.Init() );
	// The check goes on after Init has returned; counts, log and files may be looked at only once
	// this wait has succeeded.
	ASSERT_TRUE( CUpdateDownloaderTask::WaitForCheckForTests( 20000 ) );
	EXPECT_NE( std::string::npos, log.Joined().find( "Starting the automatic patch downloading\t[done]\n" ) ) << log.Joined();
	// The check and the patch.
	EXPECT_EQ( afterLogin + 2, server.GetRequestCount() );
	// Requests are numbered from 1, so the first one after the login is afterLogin + 1: the check,
	// with the patch following it.
	const std::string check = server.GetRequest( afterLogin + 1 );
	EXPECT_NE( std::string::npos, check.find( "POST /update/?v=1.0" ) );
	EXPECT_NE( std::string::npos, check.find( "name=\"platform\"" ) );

	const std::string info = ReadTextFile( GetAppDataPath( "updates/update_info.xml" ) );
	EXPECT_NE( std::string::npos, info.find( "update_version=\"1.1\"" ) ) << info;
	EXPECT_EQ( sum, ReadFirstLine( GetAppDataPath( "updates/checksum.txt" ) ) );
	UpdateInfoRecord record;
	ASSERT_TRUE( vorn::LoadObjectFromXmlFile( record, GetAppDataPath( "updates/update_info.xml" ), "UpdateInfo" ) );
	EXPECT_EQ( "the patch bytes", ReadTextFile( record.filename ) );
	// The last 12 characters are "c1.0", "c1.1" and ".tmp", built from both versions and the
	// extension. What comes before them is left open, as a later fetch has to get a different
	// name.
	EXPECT_EQ( "c1.0c1.1.tmp", record.filename.substr( record.filename.size() - 12 ) );
	EXPECT_EQ( GetAppDataPath( "temp" ), vorn::CFileSystemUtils::GetDirectory( record.filename ) );

	// A second login in the same run checks nothing.
	CUpdateDownloaderTask third;
	third.Init();
	ASSERT_TRUE( CUpdateDownloaderTask::WaitForCheckForTests( 20000 ) );
	EXPECT_EQ( afterLogin + 2, server.GetRequestCount() );

	// A later run finds the patch intact and asks nothing.
	CUpdateDownloaderTask::ResetCheckForTests();
	// Only the process-wide mark was reset; the records and the patch are still on disk, and they
	// alone make this run ask nothing.
	CUpdateDownloaderTask laterRun;
	laterRun.Init();
	ASSERT_TRUE( CUpdateDownloaderTask::WaitForCheckForTests( 20000 ) );
	EXPECT_EQ( afterLogin + 2, server.GetRequestCount() );

	// A damaged patch is asked for again; an offer with a short checksum or
	// unsafe names is not downloaded and the records stay.
	WriteTextFile( record.filename, "damaged" );
	const std::string before = ReadTextFile( GetAppDataPath( "updates/update_info.xml" ) );
	const std::string offers[] = {
		"update_from:1.0\nupdate_to:1.1\nfile:" + server.GetAddress() + "files/p\nchecksum:" + sum.substr( 1 ) + "\n",
		"update_from:../x\nupdate_to:1.1\nfile:" + server.GetAddress() + "files/p\nchecksum:" + sum + "\n",
		"update_from:1.0\nupdate_to:a/b\nfile:" + server.GetAddress() + "files/p\nchecksum:" + sum + "\n",
		"update_from:1.0\nupdate_to:1.1\nfile:" + server.GetAddress() + "files/p\nchecksum:" + sum + "\nextension:exe\n",
	};
	// Each refused offer costs one request, the check, and none for the patch: the count goes from
	// afterLogin + 3 after the first offer to afterLogin + 6 after the fourth.
	int expected = afterLogin + 2;
	for( const std::string& offer : offers )
	{
		ASSERT_TRUE( server.Control( "update=" + Encode( offer ) ) );
		CUpdateDownloaderTask::ResetCheckForTests();
		CUpdateDownloaderTask again;
		again.Init();
		ASSERT_TRUE( CUpdateDownloaderTask::WaitForCheckForTests( 20000 ) );
		++expected;
		EXPECT_EQ( expected, server.GetRequestCount() ) << offer;
		EXPECT_EQ( before, ReadTextFile( GetAppDataPath( "updates/update_info.xml" ) ) ) << offer;
	}
	// The versions "../x" and "a/b" hold path separators; neither may have left anything outside
	// or below the temp folder.
	EXPECT_FALSE( FileExists( GetAppDataPath( "x" ) ) );
	EXPECT_FALSE( FileExists( GetAppDataPath( "temp/a" ) ) );

	// The damaged patch offered again is fetched under a new name, and the
	// one recorded before goes: one patch waits at most.
	EXPECT_EQ( record.filename, RecordedPatchFile() );
	ASSERT_TRUE( server.Control( "update=" + Encode( "update_from:1.0\nupdate_to:1.1\nfile:" + server.GetAddress() +
		"files/p\nchecksum:" + sum + "\n" ) ) );
	CUpdateDownloaderTask::ResetCheckForTests();
	CUpdateDownloaderTask refetch;
	refetch.Init();
	ASSERT_TRUE( CUpdateDownloaderTask::WaitForCheckForTests( 20000 ) );
	// The records now name another file, so the path is read again instead of being taken from the
	// old record.
	const std::string patchFile = RecordedPatchFile();
	EXPECT_NE( record.filename, patchFile );
	EXPECT_EQ( "the patch bytes", ReadTextFile( patchFile ) );
	EXPECT_FALSE( FileExists( record.filename ) );

	// A reply of any length leaves one short line in the log.
	const std::string flood( 30000, 'x' );
	ASSERT_TRUE( server.Control( "update=" + Encode( flood ) ) );
	// The patch just fetched is intact and would end the run without a request; damaging it forces
	// the check that receives the long reply.
	WriteTextFile( patchFile, "damaged again" );
	CUpdateDownloaderTask::ResetCheckForTests();
	// Only the text logged from here on is measured, since the capture holds the lines of all the
	// phases before.
	const size_t logged = log.Joined().size();
	CUpdateDownloaderTask flooded;
	flooded.Init();
	ASSERT_TRUE( CUpdateDownloaderTask::WaitForCheckForTests( 20000 ) );
	const std::string added = log.Joined().substr( logged );
	// Room for the 200 characters shown, the note of the full length and the other lines of a run,
	// but far below the 30000 bytes received.
	EXPECT_LT( added.size(), 600u ) << added.size();
	EXPECT_NE( std::string::npos, added.find( "Debug: xxxx" ) ) << added;
	EXPECT_NE( std::string::npos, added.find( "... (30000 bytes)" ) ) << added;
	// The client is one object for the whole process and still holds the login, which must not
	// reach tests that run later.
	CWebApiData::Delete();
}

TEST( UpdateReply, TheLogShowsOneShortLine )
{
	// CR and LF each become one space, so the CR LF at the end leaves two.
	EXPECT_EQ( "update_from:1.0 update_to:1.1  ", ShownUpdateReply( "update_from:1.0\nupdate_to:1.1\r\n" ) );
	EXPECT_EQ( "", ShownUpdateReply( "" ) );
	// The limit is 200 characters: 201 are cut and get the note with the full length, while
	// exactly 200 are shown unchanged.
	const std::string shown = ShownUpdateReply( std::string( 201, 'a' ) );
	EXPECT_EQ( std::string( 200, 'a' ) + "... (201 bytes)", shown );
	EXPECT_EQ( std::string( 200, 'b' ), ShownUpdateReply( std::string( 200, 'b' ) ) );
}
