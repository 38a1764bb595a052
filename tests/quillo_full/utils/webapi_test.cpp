/*
 * Exercises the web client at three levels: the reply parsers on fixed texts, the loading of the
 * server file, and CWebApiData against a local test server. A request is started by Login,
 * Register, Upload or Download, and its outcome becomes visible through Poll, so the tests wait
 * for that before they read the result, status, error or download lists. The server is shared by
 * the suite and keeps its mode, so each test begins by setting the normal one, with a new client.
 * The server's request counter tells a test which request is its own and when one has arrived.
 */
#include "quillo_full/utils/webapi.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/socket.h>
#include <netinet/in.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/vorn/utils/xml/xmltestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/utils/md5hex.h"
#include "tests/quillo_full/utils/webtestserver.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/gfx/pngcodec.h"

using namespace quillo;
using vorn::test::ReadTextFile;
using vorn::test::ScratchPath;
using vorn::test::WriteTextFile;

namespace {

// With crypted="0" the loader takes both addresses as they stand; without that attribute it would
// decipher them first.
std::string PlainServerFile( const std::string& name, const std::string& address, const std::string& update )
{
	const std::string file = ScratchPath( name );
	WriteTextFile( file, "<Server crypted=\"0\">\n<ServerAddress>" + address + "</ServerAddress>\n<UpdateServer>" + update +
		"</UpdateServer>\n</Server>\n" );
	return file;
}

// Polls until the client has a result, as the game's fake thread does; the
// cap only keeps a broken test from hanging.
bool WaitForResult( CWebApiData& client, int capMs = 20000 )
{
	// The cap counts the sleeps, not the clock: 1500 ms means 300 polls. Tests that expect no
	// answer pass a short cap and want false back.
	for( int waited = 0; waited < capMs; waited += 5 )
	{
		if( client.Poll() )
			return true;
		std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
	}
	return false;
}

// A loopback port that nobody listens on.
int ClosedPort()
{
	const int s = socket( AF_INET, SOCK_STREAM, 0 );
	sockaddr_in address = {};
	// The port stays 0, so the system picks a free one and getsockname reads back which. The
	// socket never listens and is closed before returning, so a connection to that port is
	// refused.
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
	bind( s, reinterpret_cast< sockaddr* >( &address ), sizeof( address ) );
	socklen_t length = sizeof( address );
	getsockname( s, reinterpret_cast< sockaddr* >( &address ), &length );
	close( s );
	return ntohs( address.sin_port );
}

// Login and Register take this hash, while LoginWithPassword takes the plain word and hashes it
// itself. Test accounts are stored under the hash, so both ways must lead to the same login.
const std::string PASSWORD_HASH = MD5HexString( "password" );

} // namespace

//-----------------------------------------------------------------------------
// Replies

TEST( WebApiReplies, Login )
{
	struct Case
	{
		const char* reply;
		bool loggedIn;
		const char* id;
	};
	// A login needs logged_in:1 and an e-mail together. The id is reported as it was read even
	// when the login fails, which is why the failed rows still expect one.
	const Case cases[] = {
		{ "id:7\ngame_session:s\nusername:u\nemail:e@x\nuserlevel:1\nlogged_in:1\n", true, "7" },
		// No e-mail: not logged in, whatever logged_in says.
		{ "id:7\ngame_session:s\nusername:u\nlogged_in:1\n", false, "7" },
		{ "id:7\ngame_session:s\nusername:u\nemail:e@x\nlogged_in:0\n", false, "7" },
		// The value is everything after the colon, blanks included (and an
		// id with a blank is no id the game accepts).
		{ "id: 42\ngame_session:s\nusername:u\nemail:e@x\nlogged_in:0\n", false, " 42" },
		// Carriage returns and leading blanks are trimmed away.
		{ "  id:9\r\n\tgame_session:s\r\nusername:u\r\nemail:e\r\nlogged_in:1\r\n", true, "9" },
		{ "", false, "" },
	};
	for( const Case& c : cases )
	{
		WebApiError error;
		const WebApiLoginResult result = ParseLoginReply( c.reply, &error );
		EXPECT_EQ( c.loggedIn, result.loggedIn ) << c.reply;
		// result.error is just the reverse of loggedIn here, whereas error.flag stays down: a
		// reply that says no is an answer, not a fault of the request.
		EXPECT_EQ( !c.loggedIn, result.error ) << c.reply;
		EXPECT_EQ( c.id, result.id ) << c.reply;
		EXPECT_FALSE( error.flag ) << c.reply;
	}
}

TEST( WebApiReplies, LoginIdsOutsideTheRuleAreRefused )
{
	// Both go back to the service in URLs and forms.
	const char* const replies[] = {
		"id:7;quit()\ngame_session:s\nusername:u\nemail:e@x\nlogged_in:1\n",
		"id:7\ngame_session:s\");quit();(\"\nusername:u\nemail:e@x\nlogged_in:1\n",
		"id:7\ngame_session:a&b=c\nusername:u\nemail:e@x\nlogged_in:1\n",
		"id: 42\ngame_session:s\nusername:u\nemail:e@x\nlogged_in:1\n",
	};
	// Each reply would log in but for its id or session. The id " 42" raises the error here, yet
	// not in the Login test, where logged_in:0 already kept the player out.
	for( const char* reply : replies )
	{
		// The capture is made anew in each round, so the log line must come from this reply and
		// not from an earlier one.
		vorn::test::CLogCapture log;
		WebApiError error;
		const WebApiLoginResult result = ParseLoginReply( reply, &error );
		EXPECT_FALSE( result.loggedIn ) << reply;
		EXPECT_TRUE( result.error ) << reply;
		EXPECT_TRUE( error.flag ) << reply;
		EXPECT_NE( std::string::npos, log.Joined().find( "the player stays logged out" ) ) << reply;
	}
}

TEST( WebApiReplies, Status )
{
	struct Case
	{
		const char* reply;
		int code;
		const char* data;
		bool error;
		const char* errorText;
	};
	// Code 1 is success and 2 is everything else, even an empty reply; data is handed over only
	// with 1. After "error:" each line's value becomes "* value", so a line without a colon leaves
	// "* " with nothing behind it.
	const Case cases[] = {
		{ "success:1\ndata:hello\n", 1, "hello", false, "" },
		{ "success:1\n", 1, "", false, "" },
		{ "success:0\ndata:x\n", 2, "", false, "" },
		{ "success:yes\n", 2, "", false, "" },
		{ "error:\na:x\nb:y\n", 2, "", true, "* x\n* y\n" },
		{ "error:\na:x\nno colon here\n", 2, "", true, "* x\n* \n" },
		// The block ends the reading: a success after it does not count.
		{ "error:\nsuccess:1\n", 2, "", true, "* 1\n" },
		{ "", 2, "", false, "" },
	};
	for( const Case& c : cases )
	{
		WebApiError error;
		const WebApiStatus status = ParseStatusReply( c.reply, error );
		EXPECT_EQ( c.code, status.code ) << c.reply;
		EXPECT_EQ( c.data, status.data ) << c.reply;
		EXPECT_EQ( c.error, error.flag ) << c.reply;
		EXPECT_EQ( c.errorText, error.text ) << c.reply;
	}
}

TEST( WebApiReplies, Upload )
{
	// Part 1 yields the session that part 2 must send back, so a reply without one counts as
	// failed.
	EXPECT_FALSE( ParseUploadPart1Reply( "upload_id:5\nupload_session:abc\n" ).failed );
	EXPECT_EQ( "abc", ParseUploadPart1Reply( "upload_id:5\nupload_session:abc\n" ).uploadSession );
	EXPECT_TRUE( ParseUploadPart1Reply( "upload_id:5\n" ).failed );

	// The code follows the same 1 and 2 as a status reply, and data carries the upload's id, which
	// becomes the level's web id.
	EXPECT_EQ( 1, ParseUploadPart2Reply( "upload_id:5\nupload_ok:1\n" ).code );
	EXPECT_EQ( "5", ParseUploadPart2Reply( "upload_id:5\nupload_ok:1\n" ).data );
	EXPECT_EQ( 2, ParseUploadPart2Reply( "upload_id:5\nupload_ok:0\n" ).code );
	// upload_ok needs an id beside it.
	EXPECT_EQ( 2, ParseUploadPart2Reply( "upload_id:\nupload_ok:1\n" ).code );
}

TEST( WebApiIds, OnlyPlainIdsPass )
{
	// Letters, digits, underscore and hyphen pass, from 1 up to 64 characters.
	EXPECT_TRUE( IsValidWebId( "abc_DEF-123" ) );
	EXPECT_TRUE( IsValidWebId( std::string( 64, 'a' ) ) );
	EXPECT_FALSE( IsValidWebId( std::string( 65, 'a' ) ) );
	EXPECT_FALSE( IsValidWebId( "" ) );
	// The last text is one non-ASCII letter as two UTF-8 bytes: a letter in some alphabet is not
	// enough to pass.
	for( const char* bad : { "a b", "a&b=c", "../x", "a/b", "a\"", "a;quit()", "\xC3\xA4" } )
		EXPECT_FALSE( IsValidWebId( bad ) ) << bad;
}

TEST( WebApiMd5, LowerCaseHex )
{
	EXPECT_EQ( "5f933566e6a228758725650790720349", MD5HexString( "password" ) );
	EXPECT_EQ( "d41d8cd98f00b204e9800998ecf8427e", MD5HexString( "" ) );
}

//-----------------------------------------------------------------------------
// The server file

TEST( WebApiServerFile, PlainAndEnciphered )
{
	const ServerConfig plain = LoadServerConfig( PlainServerFile( "plain.xml", "http://a/", "http://b/" ) );
	EXPECT_EQ( "http://a/", plain.serverAddress );
	EXPECT_EQ( "http://b/", plain.updateServer );

	// Without "crypted" the addresses are enciphered.
	const std::string file = ScratchPath( "crypted.xml" );
	// Both addresses go through EncryptServerAddress, so this checks that loading undoes exactly
	// what that function does.
	WriteTextFile( file, "<Server><ServerAddress>" + EncryptServerAddress( "http://c/" ) + "</ServerAddress><UpdateServer>" +
		EncryptServerAddress( "http://d/" ) + "</UpdateServer></Server>" );
	const ServerConfig crypted = LoadServerConfig( file );
	EXPECT_EQ( "http://c/", crypted.serverAddress );
	EXPECT_EQ( "http://d/", crypted.updateServer );

	// A file that is absent or cut off gives empty addresses instead of a failure the caller has
	// to handle; the client then runs without a service.
	EXPECT_EQ( "", LoadServerConfig( ScratchPath( "missing.xml" ) ).serverAddress );
	WriteTextFile( ScratchPath( "broken.xml" ), "<Server><ServerAddress>" );
	EXPECT_EQ( "", LoadServerConfig( ScratchPath( "broken.xml" ) ).serverAddress );
}

TEST( WebApiServerFile, NoServiceFailsAtOnce )
{
	CWebApiData client( ScratchPath( "no-such-server.xml" ) );
	client.Login( "a@b", PASSWORD_HASH );
	// Even without an address the failure is delivered through Poll like any other answer, so the
	// game needs no separate path for it.
	ASSERT_TRUE( WaitForResult( client ) );
	EXPECT_TRUE( client.GetError().flag );
	EXPECT_FALSE( client.GetResult().loggedIn );
	// No address and no login leave the prefix, id and session empty, but the URL is still built.
	// An unfit level id gives an empty URL instead, because the id would be pasted into the query.
	EXPECT_EQ( "api_download.php?id=&session=&level_id=12", client.MakeDownloadUrl( "12" ) );
	EXPECT_EQ( "", client.MakeDownloadUrl( "../12" ) );
}

//-----------------------------------------------------------------------------
// Against the test server

class WebApiServerTest : public ::testing::Test
{
protected:
	// One service for the whole suite: starting it is the slow part.
	static void SetUpTestSuite()
	{
		// The suite owns this pointer: TearDownTestSuite deletes it, and the tests only borrow it
		// through myServer.
		theServer = new CWebTestServer( ScratchPath( "webapiserver" ) );
		// As at the game's start: nothing of an earlier run in temp/.
		vorn::CFileSystemUtils::ClearTempFolder( {}, { "*" } );
	}

	static void TearDownTestSuite()
	{
		delete theServer;
		theServer = nullptr;
	}

	void SetUp() override
	{
		myServer = theServer;
		// A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
		// server that is not there.
		ASSERT_TRUE( myServer->IsRunning() );
		ASSERT_TRUE( myServer->Control( "mode=normal" ) );
		// The new client has no login, result or pending download from the test before.
		myClient.reset( new CWebApiData(
			PlainServerFile( "server.xml", myServer->GetAddress(), myServer->GetAddress() + "update/" ) ) );
		// The limits are set by a free function and not on the client, so they outlast the test.
		// TearDown sets 15000 and 60000 for whatever runs next.
		SetWebApiTimeouts( 5000, 20000 );
	}

	void TearDown() override
	{
		myClient.reset();
		SetWebApiTimeouts( 15000, 60000 );
	}

	void LogIn()
	{
		// The account must exist before the login. It is given as e-mail, name and password hash,
		// the same hash the client makes from "password".
		ASSERT_TRUE( myServer->Control( "account=a@b.c,anna," + PASSWORD_HASH ) );
		myClient->LoginWithPassword( "a@b.c", "password" );
		ASSERT_TRUE( WaitForResult( *myClient ) );
		ASSERT_TRUE( myClient->GetResult().loggedIn );
	}

	static CWebTestServer* theServer;
	CWebTestServer* myServer = nullptr;
	std::unique_ptr< CWebApiData > myClient;
};

CWebTestServer* WebApiServerTest::theServer = nullptr;

TEST_F( WebApiServerTest, LoginSendsTheHashAndReadsTheAccount )
{
	// GetRequest counts from one and control calls are not counted: LogIn makes one first, and
	// still before + 1 is the login's POST.
	const int before = myServer->GetRequestCount();
	LogIn();
	EXPECT_EQ( "anna", myClient->GetResult().username );
	EXPECT_EQ( "a@b.c", myClient->GetResult().email );
	EXPECT_FALSE( myClient->GetError().flag );

	const std::string request = myServer->GetRequest( before + 1 );
	EXPECT_NE( std::string::npos, request.find( "POST /api_fernhollow.php" ) );
	EXPECT_NE( std::string::npos, request.find( PASSWORD_HASH ) );
	// The search includes the blank line before and the line end after a form value, so it finds
	// the plain word only as a whole value and not inside a field name.
	EXPECT_EQ( std::string::npos, request.find( "\r\n\r\npassword\r\n" ) );

	// This client was logged in a moment ago, so the refused login must replace that result and
	// not leave the old one standing.
	myClient->LoginWithPassword( "a@b.c", "wrong" );
	ASSERT_TRUE( WaitForResult( *myClient ) );
	EXPECT_FALSE( myClient->GetResult().loggedIn );
}

TEST_F( WebApiServerTest, CreateAccountThenTheSameAgain )
{
	myClient->Register( "new@b.c", "nina", PASSWORD_HASH );
	ASSERT_TRUE( WaitForResult( *myClient ) );
	EXPECT_EQ( 1, myClient->GetStatus().code );
	EXPECT_FALSE( myClient->GetError().flag );

	myClient->Register( "new@b.c", "nina", PASSWORD_HASH );
	ASSERT_TRUE( WaitForResult( *myClient ) );
	EXPECT_EQ( 2, myClient->GetStatus().code );
	EXPECT_TRUE( myClient->GetError().flag );
	// There are two blanks because the parser puts "* " before the value as it came, and the value
	// here begins with a blank of its own.
	EXPECT_EQ( "*  That address already has an account\n", myClient->GetError().text );

	// The new account logs in.
	myClient->LoginWithPassword( "new@b.c", "password" );
	ASSERT_TRUE( WaitForResult( *myClient ) );
	EXPECT_TRUE( myClient->GetResult().loggedIn );
}

TEST_F( WebApiServerTest, UploadInTwoStepsThenDownload )
{
	LogIn();
	const std::string level = ScratchPath( "shared level.png" );
	vorn::CPngImage picture;
	picture.width = 256;
	picture.height = 192;
	// Four bytes per pixel, 256 * 192 * 4 = 196608 in all; the vector must match the width and
	// height given above.
	picture.rgba.assign( 256 * 192 * 4, 200 );
	ASSERT_TRUE( WriteLevelPng( level, "<Level version=\"3\"></Level>", picture ) );

	const int before = myServer->GetRequestCount();
	// The arguments after the file are name, description and tags. The description is empty, so
	// that the check below can see its field left out.
	myClient->Upload( level, "My ramp", "", "ramp" );
	ASSERT_TRUE( WaitForResult( *myClient ) );
	ASSERT_EQ( 1, myClient->GetStatus().code );
	const std::string uploadId = myClient->GetStatus().data;
	EXPECT_TRUE( IsValidWebId( uploadId ) ) << uploadId;

	// Part 1: the text fields in order, the empty description left out.
	const std::string first = myServer->GetRequest( before + 1 );
	const size_t id = first.find( "name=\"id\"" );
	const size_t session = first.find( "name=\"session\"" );
	const size_t name = first.find( "name=\"levelname\"" );
	const size_t tags = first.find( "name=\"tags\"" );
	const size_t part1 = first.find( "name=\"subupload_part1\"" );
	EXPECT_TRUE( id < session && session < name && name < tags && tags < part1 ) << first;
	EXPECT_EQ( std::string::npos, first.find( "name=\"description\"" ) );

	// Part 2: text parts first, then the level and its thumbnail.
	const std::string second = myServer->GetRequest( before + 2 );
	const size_t uploadSession = second.find( "name=\"upload_session\"" );
	const size_t part2 = second.find( "name=\"subupload_part2\"" );
	const size_t file = second.find( "name=\"file\"" );
	const size_t thumbnail = second.find( "name=\"thumbnail\"" );
	// Only the first 2000 characters are printed, since the rest of the body holds the bytes of
	// two pictures.
	EXPECT_TRUE( uploadSession < part2 && part2 < file && file < thumbnail ) << second.substr( 0, 2000 );
	EXPECT_NE( std::string::npos, second.find( "filename=\"shared level.png\"" ) );

	// The level now carries its web id; the thumbnail made for the upload
	// is gone with it, the level the player chose stays.
	EXPECT_EQ( uploadId, ReadLevelPngWebId( level ) );
	// The thumbnail is made in the temp folder, which is found here as the directory of a made-up
	// temp path. The suite clears that folder at its start, so a match would come from this run.
	for( const std::string& entry : vorn::userfolders::FilesIn( vorn::CFileSystemUtils::GetDirectory(
		vorn::CFileSystemUtils::GetTempPath( "x" ) ) ) )
		EXPECT_EQ( std::string::npos, entry.find( "qv_th.png" ) ) << entry;
	EXPECT_EQ( uploadId, ReadLevelPngWebId( myServer->GetFolder() + "/levels/" + uploadId + ".png" ) );

	// The URL carries the id and session of the login, so it can only be complete after LogIn.
	const std::string url = myClient->MakeDownloadUrl( uploadId );
	EXPECT_EQ( myServer->GetAddress() + "api_download.php?id=" + myClient->GetResult().id + "&session=" +
		myClient->GetResult().session + "&level_id=" + uploadId, url );
	const std::string target = ScratchPath( "downloaded.png" );
	myClient->Download( url, target );
	ASSERT_TRUE( WaitForResult( *myClient ) );
	// Taking the list also empties it, so a finished file is reported once; the second call at the
	// end checks that.
	const std::vector< std::string > finished = myClient->TakeFinishedDownloads();
	ASSERT_EQ( 1u, finished.size() );
	EXPECT_EQ( target, finished[ 0 ] );
	EXPECT_EQ( ReadTextFile( myServer->GetFolder() + "/levels/" + uploadId + ".png" ), ReadTextFile( target ) );
	EXPECT_TRUE( myClient->TakeFinishedDownloads().empty() );
}

TEST_F( WebApiServerTest, UploadWithoutLoginStoresNothing )
{
	const std::string level = ScratchPath( "level.png" );
	vorn::CPngImage picture;
	picture.width = 4;
	picture.height = 4;
	// 4 * 4 pixels of four bytes make 64.
	picture.rgba.assign( 64, 0 );
	ASSERT_TRUE( WriteLevelPng( level, "<Level/>", picture ) );
	const std::string before = ReadTextFile( level );

	const int requests = myServer->GetRequestCount();
	myClient->Upload( level, "x", "y", "z" );
	// No answer comes at all, not even an error, so the wait is meant to run out. This differs
	// from a login without a service, which does report its failure.
	EXPECT_FALSE( WaitForResult( *myClient, 1500 ) );
	EXPECT_EQ( requests, myServer->GetRequestCount() ) << "the upload reached the server";
	// A successful upload writes the web id into the player's file, so an unchanged file shows
	// that this step was not reached.
	EXPECT_EQ( before, ReadTextFile( level ) );
}

TEST_F( WebApiServerTest, FailedDownloadsWriteNothingAndAreReported )
{
	LogIn();
	const std::string target = ScratchPath( "kept.png" );
	for( const char* mode : { "404", "500", "cut" } )
	{
		// The old text is put back in each round, so every mode has to prove by itself that it
		// leaves the target alone.
		WriteTextFile( target, "old" );
		ASSERT_TRUE( myServer->Control( std::string( "mode=" ) + mode ) );
		myClient->Download( myServer->GetAddress() + "files/any", target );
		ASSERT_TRUE( WaitForResult( *myClient ) ) << mode;
		EXPECT_TRUE( myClient->GetError().flag ) << mode;
		EXPECT_TRUE( myClient->TakeFinishedDownloads().empty() ) << mode;
		// The failed download is named by its target path, which is how the caller can tell which
		// one it was.
		EXPECT_EQ( std::vector< std::string >{ target }, myClient->TakeFailedDownloads() ) << mode;
		EXPECT_EQ( "old", ReadTextFile( target ) ) << mode;
		// Nothing half-written may stay beside the target either.
		EXPECT_FALSE( vorn::CFileSystemUtils::FileExists( target + ".part" ) ) << mode;
	}
}

TEST_F( WebApiServerTest, SilentServerTimesOut )
{
	// Both limits go down to 2 seconds. The bound of 15 checked below lies between that and the 20
	// of WaitForResult, so passing it means that the time-out fired and not the cap.
	SetWebApiTimeouts( 2000, 2000 );
	ASSERT_TRUE( myServer->Control( "mode=silent" ) );
	const auto start = std::chrono::steady_clock::now();
	myClient->Login( "a@b.c", PASSWORD_HASH );
	ASSERT_TRUE( WaitForResult( *myClient ) );
	const auto waited = std::chrono::steady_clock::now() - start;
	EXPECT_TRUE( myClient->GetError().flag );
	EXPECT_FALSE( myClient->GetResult().loggedIn );
	// Well within the cap of the wait: the total time-out ended it.
	EXPECT_LT( waited, std::chrono::seconds( 15 ) );
}

TEST_F( WebApiServerTest, OnlyTheNewestRequestIsAnswered )
{
	LogIn();
	const std::string source = ScratchPath( "offered.bin" );
	WriteTextFile( source, "bytes" );
	ASSERT_TRUE( myServer->Control( "file=a," + source ) );

	// A download whose answer was never taken is dropped when the next
	// request starts: only the second one's file is handed over.
	const std::string first = ScratchPath( "first.bin" );
	const std::string second = ScratchPath( "second.bin" );
	// The loop below takes the file's existence as its signal, so one left by an earlier run would
	// end the wait too soon.
	std::remove( first.c_str() );
	std::remove( second.c_str() );
	myClient->Download( myServer->GetAddress() + "files/a", first );
	// The wait watches the file and not Poll, because Poll would take the answer that has to stay
	// untaken. 4000 rounds of 5 ms allow about 20 seconds.
	for( int i = 0; i < 4000 && !vorn::CFileSystemUtils::FileExists( first ); ++i )
		std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
	// The file may appear shortly before the transfer hands in its answer; the pause lets that
	// answer arrive before the next request starts.
	std::this_thread::sleep_for( std::chrono::milliseconds( 50 ) );
	myClient->Download( myServer->GetAddress() + "files/a", second );
	ASSERT_TRUE( WaitForResult( *myClient ) );
	EXPECT_EQ( std::vector< std::string >{ second }, myClient->TakeFinishedDownloads() );

	// A slow login is overtaken by a new request: its answer is not taken
	// for the new one's.
	// The service must have taken the login in the slow mode before it goes
	// back to normal, or the login may end before the new request starts.
	ASSERT_TRUE( myServer->Control( "mode=slow" ) );
	const int before = myServer->GetRequestCount();
	// The wrong hash makes this login fail, so if its late answer were taken, loggedIn would turn
	// false and the last check would show it.
	myClient->Login( "a@b.c", "not the hash" );
	for( int i = 0; i < 4000 && myServer->GetRequestCount() == before; ++i )
		std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
	ASSERT_LT( before, myServer->GetRequestCount() );
	ASSERT_TRUE( myServer->Control( "mode=normal" ) );
	myClient->Register( "late@b.c", "lou", PASSWORD_HASH );
	ASSERT_TRUE( WaitForResult( *myClient ) );
	EXPECT_EQ( 1, myClient->GetStatus().code );
	// The slow login ends meanwhile and changes nothing.
	std::this_thread::sleep_for( std::chrono::milliseconds( 2500 ) );
	// No new result may turn up now: the register's answer has been taken and the login's was
	// dropped.
	EXPECT_FALSE( myClient->Poll() );
	// This is still the login from the start of the test; neither the register nor the overtaken
	// login has touched it.
	EXPECT_TRUE( myClient->GetResult().loggedIn );
}

TEST_F( WebApiServerTest, ACancelledDownloadStopsAndWritesNothing )
{
	LogIn();
	const std::string source = ScratchPath( "held.bin" );
	WriteTextFile( source, "bytes" );
	ASSERT_TRUE( myServer->Control( "file=held," + source ) );
	const std::string target = ScratchPath( "held_target.bin" );
	std::remove( target.c_str() );

	vorn::test::CLogCapture log;
	ASSERT_TRUE( myServer->Control( "mode=hold" ) );
	const int before = myServer->GetRequestCount();
	// Download returns the number of its request, which Cancel needs to know what to stop.
	const unsigned int request = myClient->Download( myServer->GetAddress() + "files/held", target );
	// The cancel must hit a transfer under way, so it waits until the server has counted the
	// request; the held answer keeps the transfer open meanwhile.
	for( int i = 0; i < 4000 && myServer->GetRequestCount() == before; ++i )
		std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
	myClient->Cancel( request );
	// The transfer notices within about a second and says so once.
	for( int i = 0; i < 1000 && log.Joined().find( "nothing waits for any more" ) == std::string::npos; ++i )
		std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
	EXPECT_NE( std::string::npos, log.Joined().find(
		"The answer of a web request (download) that nothing waits for any more is dropped" ) ) << log.Joined();
	// Now the held answer is let go: if the client still listened, a result or a file would show
	// up in the next half second.
	ASSERT_TRUE( myServer->Control( "release=1" ) );
	EXPECT_FALSE( WaitForResult( *myClient, 500 ) );
	EXPECT_FALSE( vorn::CFileSystemUtils::FileExists( target ) );
	// A cancelled transfer is no error, so the log must not hold the line that a failed one
	// writes.
	EXPECT_EQ( std::string::npos, log.Joined().find( "Error: [" ) ) << log.Joined();
}

TEST_F( WebApiServerTest, RefusedAndUnknownHosts )
{
	// Nobody listens on this port, so the connection is refused without waiting for a time-out.
	CWebApiData refused( PlainServerFile( "refused.xml", "http://127.0.0.1:" + std::to_string( ClosedPort() ) + "/", "" ) );
	refused.Login( "a@b.c", PASSWORD_HASH );
	ASSERT_TRUE( WaitForResult( refused ) );
	EXPECT_TRUE( refused.GetError().flag );
	EXPECT_FALSE( refused.GetError().text.empty() );

	// The capture starts after the refused login, so the lines checked below belong to the unknown
	// host.
	vorn::test::CLogCapture log;
	// Names under .invalid are reserved and never resolve, so the lookup fails on any network.
	CWebApiData unknown( PlainServerFile( "unknown.xml", "http://quillomat-test.invalid/", "" ) );
	unknown.Login( "a@b.c", PASSWORD_HASH );
	ASSERT_TRUE( WaitForResult( unknown ) );
	EXPECT_TRUE( unknown.GetError().flag );
	EXPECT_EQ( "Couldn't find host. Check that your firewall allows quillo.exe to connect to the internet",
		unknown.GetError().text );
	EXPECT_NE( std::string::npos, log.Joined().find( "Error: [6] - " ) ) << log.Joined();
	// Neither the address with its session nor the form reaches the log.
	EXPECT_EQ( std::string::npos, log.Joined().find( PASSWORD_HASH ) );
}
