/*
 * Checks how the web cache makes up file names and how its index carries entries from one cache
 * object to the next. Put adds a key and its path, Save writes them to cache_manager.xml, and a
 * newly built WebFileCache reads that file back, dropping entries it does not accept. Some tests
 * go through that whole round, others write the index by hand to see what the reading makes of it.
 * All work in the one cache folder below GetAppDataPath.
 */
#include "quillo_full/utils/webfilecache.h"

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/vorn/utils/xml/xmltestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/utils/filesystem/filesystemutils.h"

using namespace quillo;
using vorn::test::ReadTextFile;
using vorn::test::ScratchPath;
using vorn::test::WriteTextFile;
using vorn::CFileSystemUtils::FileExists;
using vorn::CFileSystemUtils::GetAppDataPath;

namespace {

class WebFileCacheTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A new cache reads this index, so one left by an earlier test would bring its entries
		// along. When there is no such file remove just fails, which is fine here.
		std::remove( GetAppDataPath( "cache/cache_manager.xml" ).c_str() );
	}
};

} // namespace

TEST_F( WebFileCacheTest, NamesAreMadeFromTheKey )
{
	WebFileCache cache;
	const std::string name = cache.NewFileName( "zq://abc", "png" );
	const std::string folder = GetAppDataPath( "cache" ) + "/";
	// A match proves that name is at least as long as folder; on a shorter one the substr below
	// could throw.
	ASSERT_EQ( folder, name.substr( 0, folder.size() ) );
	// The prefix's underscore becomes a letter too.
	EXPECT_EQ( "tempY", name.substr( folder.size(), 5 ) );
	EXPECT_EQ( ".png", name.substr( name.size() - 4 ) );
	EXPECT_EQ( name, cache.NewFileName( "zq://abc", "png" ) );

	// A failed download leaves no file: the key is absent and gets the same
	// name again.
	EXPECT_FALSE( cache.Contains( "zq://abc" ) );

	WriteTextFile( name, "level" );
	// The key was never Put, so the file on disk alone makes the name taken: X.png becomes X1.png.
	const std::string next = cache.NewFileName( "zq://abc", "png" );
	EXPECT_EQ( name.substr( 0, name.size() - 4 ) + "1.png", next );
	std::remove( name.c_str() );
}

TEST_F( WebFileCacheTest, EntriesSurviveOnlyWithTheirFileInTheCache )
{
	const std::string kept = GetAppDataPath( "cache/tempYkept.png" );
	const std::string gone = GetAppDataPath( "cache/tempYgone.png" );
	WriteTextFile( kept, "a" );
	WriteTextFile( gone, "b" );
	const std::string outside = GetAppDataPath( "outside.png" );
	WriteTextFile( outside, "c" );
	{
		WebFileCache cache;
		cache.Put( "zq://kept", kept );
		// The key already has a path, so this second Put changes nothing, as the Get below shows.
		cache.Put( "zq://kept", gone );
		cache.Put( "zq://gone", gone );
		cache.Put( "zq://outside", outside );
		EXPECT_EQ( kept, cache.Get( "zq://kept" ) );
		EXPECT_TRUE( cache.Contains( "zq://gone" ) );
		ASSERT_TRUE( cache.Save() );
	}
	// The saved index still names this file, so it is the next reading that has to drop the entry.
	std::remove( gone.c_str() );
	EXPECT_FALSE( WebFileCache().Contains( "zq://gone" ) );

	WebFileCache cache;
	EXPECT_TRUE( cache.Contains( "zq://kept" ) );
	EXPECT_EQ( "", cache.Get( "zq://gone" ) );
	EXPECT_EQ( "", cache.Get( "zq://outside" ) );
	// Saving again writes what survived the reading, so the dropped keys leave the index as well.
	ASSERT_TRUE( cache.Save() );
	const std::string index = ReadTextFile( GetAppDataPath( "cache/cache_manager.xml" ) );
	EXPECT_NE( std::string::npos, index.find( "zq://kept" ) );
	EXPECT_EQ( std::string::npos, index.find( "zq://gone" ) );
	EXPECT_EQ( std::string::npos, index.find( "zq://outside" ) );
	std::remove( kept.c_str() );
	std::remove( outside.c_str() );
}

TEST_F( WebFileCacheTest, HandWrittenIndexes )
{
	const std::string file = GetAppDataPath( "cache/tempYhand.png" );
	WriteTextFile( file, "x" );
	const std::string cacheFolder = GetAppDataPath( "cache" );
	// Entries that climb out of the folder, name a folder or another place
	// are dropped; the first of two equal keys stays.
	WriteTextFile( GetAppDataPath( "cache/cache_manager.xml" ),
		"<WebCache>\n"
		"<Entry id=\"zq://a\"><Value>" + file + "</Value></Entry>\n"
		"<Entry id=\"zq://a\"><Value>" + cacheFolder + "/other.png</Value></Entry>\n"
		"<Entry id=\"zq://up\"><Value>" + cacheFolder + "/../../../etc/passwd</Value></Entry>\n"
		"<Entry id=\"zq://dir\"><Value>" + cacheFolder + "</Value></Entry>\n"
		"<Entry id=\"zq://abs\"><Value>/etc/passwd</Value></Entry>\n"
		"<Entry><Value>" + file + "</Value></Entry>\n"
		"</WebCache>\n" );
	WebFileCache cache;
	EXPECT_EQ( file, cache.Get( "zq://a" ) );
	for( const char* key : { "zq://up", "zq://dir", "zq://abs" } )
		EXPECT_EQ( "", cache.Get( key ) ) << key;
	std::remove( file.c_str() );
}

// An index that reads but is another file's document gives an empty cache
// too, with a log line, and is kept beside when the index is saved.
TEST_F( WebFileCacheTest, AnIndexOfTheWrongKindIsKeptBesideWhenSaved )
{
	const std::string file = GetAppDataPath( "cache/tempYkept.png" );
	WriteTextFile( file, "x" );
	const std::string index = GetAppDataPath( "cache/cache_manager.xml" );
	// A copy left by an earlier run must not be taken for the one this Save makes.
	std::remove( ( index + ".damaged" ).c_str() );
	// The entry would be good by itself, as its file exists in the cache folder; the root
	// element's name is what rules it out.
	const std::string other = "<UserInfo remember_me=\"0\">\n  <Entry id=\"zq://a\"><Value>" + file + "</Value></Entry>\n</UserInfo>\n";
	WriteTextFile( index, other );
	vorn::test::CLogCapture log;
	WebFileCache cache;
	EXPECT_TRUE( cache.GetEntries().empty() );
	EXPECT_TRUE( log.Contains( "The xml-file " + index + " holds <UserInfo>, not <WebCache>, it is not read" ) ) << log.Joined();
	cache.Put( "zq://new", file );
	EXPECT_TRUE( cache.Save() );
	EXPECT_EQ( other, ReadTextFile( index + ".damaged" ) );
	std::remove( ( index + ".damaged" ).c_str() );
	std::remove( file.c_str() );
}

TEST_F( WebFileCacheTest, DamagedIndexGivesAnEmptyCacheAndIsKeptBesideWhenSaved )
{
	const std::string index = GetAppDataPath( "cache/cache_manager.xml" );
	std::remove( ( index + ".damaged" ).c_str() );
	WriteTextFile( index, "<WebCache><Entry id=\"x\"><Val" );
	WebFileCache cache;
	EXPECT_TRUE( cache.GetEntries().empty() );
	// No new.png is ever written: Put and Save take a path without its file, unlike the reading of
	// an index.
	cache.Put( "zq://new", GetAppDataPath( "cache/new.png" ) );
	EXPECT_TRUE( cache.Save() );
	EXPECT_EQ( "<WebCache><Entry id=\"x\"><Val", ReadTextFile( index + ".damaged" ) );
	EXPECT_NE( std::string::npos, ReadTextFile( index ).find( "zq://new" ) );
	std::remove( ( index + ".damaged" ).c_str() );
}
