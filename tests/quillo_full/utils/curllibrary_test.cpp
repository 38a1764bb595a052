#include "quillo_full/utils/curllibrary.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"

using namespace quillo;

namespace {

// Every function of the answer, loaded or not, as one list.
std::vector< const void* > Functions( const CCurlLibrary& curl )
{
	return { reinterpret_cast< const void* >( curl.global_init ), reinterpret_cast< const void* >( curl.easy_init ),
		reinterpret_cast< const void* >( curl.easy_setopt ), reinterpret_cast< const void* >( curl.easy_perform ),
		reinterpret_cast< const void* >( curl.easy_getinfo ), reinterpret_cast< const void* >( curl.easy_cleanup ),
		reinterpret_cast< const void* >( curl.easy_strerror ), reinterpret_cast< const void* >( curl.mime_init ),
		reinterpret_cast< const void* >( curl.mime_addpart ), reinterpret_cast< const void* >( curl.mime_name ),
		reinterpret_cast< const void* >( curl.mime_data ), reinterpret_cast< const void* >( curl.mime_filedata ),
		reinterpret_cast< const void* >( curl.mime_free ) };
}

} // namespace

// A missing library, and one that is there but is not libcurl: nothing is
// loaded, no function is kept, and the log says why, naming what was asked.
TEST( CurlLibrary, WhatCannotBeUsedLeavesTheGameOffline )
{
	struct Case
	{
		const char* fileName;
		const char* logged;
	};
	const Case cases[] = {
		{ "libquillo-no-such-web-library.so.4", "The web library could not be loaded (libquillo-no-such-web-library.so.4" },
		{ "libm.so.6", "The web library libm.so.6 has no curl_global_init; the game stays offline" },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.fileName );
		vorn::test::CLogCapture log;
		const CCurlLibrary curl = OpenCurlLibrary( c.fileName );
		EXPECT_FALSE( curl.IsLoaded() );
		for( const void* function : Functions( curl ) )
			EXPECT_EQ( nullptr, function );
		const std::string lines = log.Joined();
		EXPECT_NE( std::string::npos, lines.find( c.logged ) ) << lines;
		EXPECT_NE( std::string::npos, lines.find( "the game stays offline" ) ) << lines;
	}
}

// The system's libcurl: every function is found, the library is ready (an
// easy handle can be made and given back) and nothing is logged.
TEST( CurlLibrary, TheSystemLibraryIsReady )
{
	vorn::test::CLogCapture log;
	const CCurlLibrary curl = OpenCurlLibrary( CURL_LIBRARY );
	ASSERT_TRUE( curl.IsLoaded() ) << log.Joined();
	for( const void* function : Functions( curl ) )
		EXPECT_NE( nullptr, function );
	CURL* handle = curl.easy_init();
	ASSERT_NE( nullptr, handle );
	EXPECT_EQ( CURLE_OK, curl.easy_setopt( handle, CURLOPT_URL, "http://127.0.0.1:9/" ) );
	curl.easy_cleanup( handle );
	EXPECT_EQ( "", log.Joined() );
}
