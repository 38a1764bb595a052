/*
 * Checks the HTTP helpers, from the write callback, error filling and URL encoding, which need no
 * server, up to whole form posts. The posts go to a test server that keeps each request, and the
 * test searches the raw multipart text for the parts and their order. Requests are fetched by
 * number, so adding or moving a post shifts the numbers after it.
 */
#include "quillo_full/utils/httptransfer.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/vorn/utils/xml/xmltestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/quillo_full/utils/webtestserver.h"

using namespace quillo;
using vorn::test::ReadTextFile;
using vorn::test::ScratchPath;
using vorn::test::WriteTextFile;

namespace {

} // namespace

TEST( HttpTransfer, WriteToStringNeedsAText )
{
	char data[] = "abcd";
	std::string text;
	// The result is the number of bytes taken, size times count: 2 * 2 = 4. Without a text it is
	// 0, which libcurl takes as a failed write.
	EXPECT_EQ( 4u, WebApiWriteToString( data, 2, 2, &text ) );
	EXPECT_EQ( "abcd", text );
	EXPECT_EQ( 0u, WebApiWriteToString( data, 2, 2, nullptr ) );
}

TEST( HttpTransfer, TransferErrors )
{
	WebApiError error;
	// Code 6 puts its own message in place of the text passed in, while 7 passes the text through.
	// The same error object is reused, so the second text must replace the first.
	WebApiSetTransferError( 6, &error, "Could not resolve host" );
	EXPECT_TRUE( error.flag );
	EXPECT_EQ( "Couldn't find host. Check that your firewall allows quillo.exe to connect to the internet", error.text );
	WebApiSetTransferError( 7, &error, "Connection refused" );
	EXPECT_EQ( "Connection refused", error.text );
	// There is nothing to compare here: the call only has to return when no error object is given.
	WebApiSetTransferError( 7, nullptr, "nothing to fill" );
}

TEST( HttpTransfer, UrlEncoding )
{
	EXPECT_EQ( "aZ09-._~", WebApiUrlEncode( "aZ09-._~" ) );
	EXPECT_EQ( "a%20b%26c%3Dd%2F%3F%25", WebApiUrlEncode( "a b&c=d/?%" ) );
	// Each byte of a multi-byte UTF-8 character is escaped separately, with upper-case hex digits.
	EXPECT_EQ( "%C3%A4", WebApiUrlEncode( "\xC3\xA4" ) );
}

TEST( HttpTransfer, OnlyHttpAndHttps )
{
	WebApiError error;
	EXPECT_EQ( "", WebApiGetOrPost( "file:///etc/hostname", "", &error ) );
	EXPECT_TRUE( error.flag );
	const std::string target = ScratchPath( "from-file.txt" );
	// The download has no error object, so a refusal shows only in its result and in a target
	// without content.
	EXPECT_FALSE( WebApiDownloadToFile( "file:///etc/hostname", target ) );
	EXPECT_EQ( "", ReadTextFile( target ) );
}

TEST( HttpTransfer, FormsAgainstTheTestServer )
{
	CWebTestServer server( ScratchPath( "server" ) );
	ASSERT_TRUE( server.IsRunning() );

	// An empty value leaves its field out; the answer comes back whatever
	// its status.
	ASSERT_TRUE( server.Control( "mode=500" ) );
	WebApiError error;
	// The field with an empty name is dropped too, although it has a value.
	const std::string page = WebApiPostForm( server.GetAddress() + "api_fernhollow.php",
		{ { "a", "1" }, { "empty", "" }, { "", "nameless" }, { "b", "2" } }, &error );
	EXPECT_EQ( "<html>error 500</html>", page );
	// The flag reports a failed transfer, not the server's status, so a 500 page that arrives
	// leaves it unset.
	EXPECT_FALSE( error.flag );
	const std::string request = server.GetRequest( 1 );
	EXPECT_NE( std::string::npos, request.find( "name=\"a\"" ) );
	EXPECT_NE( std::string::npos, request.find( "name=\"b\"" ) );
	EXPECT_EQ( std::string::npos, request.find( "name=\"empty\"" ) );
	EXPECT_EQ( std::string::npos, request.find( "nameless" ) );

	// Text parts first, then the files, each in list order.
	ASSERT_TRUE( server.Control( "mode=normal" ) );
	const std::string level = ScratchPath( "level.png" );
	// The temporary stream is destroyed at the end of the statement, which flushes and closes the
	// file before the upload reads it.
	std::ofstream( level.c_str() ) << "LEVEL";
	const std::string thumb = ScratchPath( "thumb.png" );
	std::ofstream( thumb.c_str() ) << "THUMB";
	WebApiPostFormWithFiles( server.GetAddress() + "api_fernhollow.php", { { "file", level }, { "thumbnail", thumb } },
		{ { "id", "7" }, { "session", "s" } } );
	// Control calls do not count as requests: this is number 2 although the mode was switched in
	// between.
	const std::string both = server.GetRequest( 2 );
	const size_t id = both.find( "name=\"id\"" );
	const size_t session = both.find( "name=\"session\"" );
	const size_t file = both.find( "name=\"file\"" );
	const size_t thumbnail = both.find( "name=\"thumbnail\"" );
	// Checking the last position is enough. npos is the largest size_t, so another missing part
	// breaks the chain of comparisons below, but a missing last one would pass it.
	ASSERT_NE( std::string::npos, thumbnail );
	EXPECT_TRUE( id < session && session < file && file < thumbnail );
	EXPECT_NE( std::string::npos, both.find( "LEVEL" ) );

	// "name", "size", the extra parts, then the file.
	WebApiPostFile( server.GetAddress() + "api_fernhollow.php", level, { { "x", "y" } } );
	const std::string single = server.GetRequest( 3 );
	const size_t name = single.find( "name=\"name\"" );
	const size_t size = single.find( "name=\"size\"" );
	const size_t x = single.find( "name=\"x\"" );
	const size_t part = single.find( "name=\"file\"" );
	ASSERT_NE( std::string::npos, part );
	EXPECT_TRUE( name < size && size < x && x < part );
	// The blank line ends the headers of a part, and 5 is the value of "size": the byte count of
	// LEVEL.
	EXPECT_NE( std::string::npos, single.find( "\r\n\r\n5\r\n" ) );
}
