#include "vorn/utils/filesystem/otherwriters.h"

#include "tests/vorn/utils/filesystem/accesslist.h"
#include "tests/vorn/utils/filesystem/anotheruser.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace vorn {
namespace {

using namespace otherwriters;
using test::CListEntry;

// The kernel's bytes of a list are read as they are; what no kernel gives
// is no list at all, so that the folder fails rather than passes.
TEST( OtherWriters, AnAccessListIsReadFromTheKernelsBytesOrNotAtAll )
{
	const std::vector< CListEntry > least = { { test::LIST_USER_OBJ, 7, test::LIST_NO_ID }, { test::LIST_GROUP_OBJ, 5, test::LIST_NO_ID },
		{ test::LIST_OTHER, 5, test::LIST_NO_ID } };
	const std::vector< CListEntry > named = test::NamedEntries( { { test::LIST_USER, 7, 65534 }, { test::LIST_GROUP, 6, 42 } }, 7 );
	std::vector< CListEntry > twoMasks = named;
	twoMasks.insert( twoMasks.end() - 1, CListEntry{ test::LIST_MASK, 5, test::LIST_NO_ID } );
	std::vector< CListEntry > noOwner( least.begin() + 1, least.end() );
	std::vector< CListEntry > unknownTag = least;
	unknownTag.push_back( { 0x40, 7, 1 } );
	std::vector< CListEntry > widePermissions = least;
	widePermissions[ 2 ].permissions = 8;
	std::string otherVersion = test::AccessListBytes( least );
	otherVersion[ 0 ] = 1;
	const std::string cut = test::AccessListBytes( least ).substr( 0, 4 + 8 * 3 - 1 );
	struct Case
	{
		const char* name;
		std::string bytes;
		bool read;
		std::size_t entries;
	};
	const Case cases[] = {
		{ "the owner's, the group's and the others' entries", test::AccessListBytes( least ), true, 3 },
		{ "with a named user and group and their mask", test::AccessListBytes( named ), true, 6 },
		{ "nothing", "", false, 0 },
		{ "the version alone", test::AccessListBytes( {} ), false, 0 },
		{ "another version", otherVersion, false, 0 },
		{ "an entry cut off", cut, false, 0 },
		{ "no owner's entry", test::AccessListBytes( noOwner ), false, 0 },
		{ "two masks", test::AccessListBytes( twoMasks ), false, 0 },
		{ "a tag no kernel gives", test::AccessListBytes( unknownTag ), false, 0 },
		{ "rights beyond reading, writing and searching", test::AccessListBytes( widePermissions ), false, 0 },
	};
	for( const Case& c : cases )
	{
		std::vector< CAccessEntry > entries;
		EXPECT_EQ( c.read, ParseAccessList( c.bytes.data(), c.bytes.size(), entries ) ) << c.name;
		if( c.read )
		{
			EXPECT_EQ( c.entries, entries.size() ) << c.name;
		}
	}
	std::vector< CAccessEntry > entries;
	const std::string bytes = test::AccessListBytes( named );
	ASSERT_TRUE( ParseAccessList( bytes.data(), bytes.size(), entries ) );
	EXPECT_EQ( static_cast< unsigned int >( TAG_USER ), entries[ 1 ].tag );
	EXPECT_EQ( 7u, entries[ 1 ].permissions );
	EXPECT_EQ( 65534u, entries[ 1 ].id );
	EXPECT_EQ( static_cast< unsigned int >( TAG_GROUP ), entries[ 3 ].tag );
	EXPECT_EQ( 42u, entries[ 3 ].id );
}

// Who else may change an entry, by its mode and its access list: the mask
// caps the named entries and the owning group's, never the others'; a
// folder with the sticky bit lets nobody rename or remove what is not
// theirs; a group that is not the runner's own is another user's.
TEST( OtherWriters, TheModeAndTheAccessListNameEveryOtherWriter )
{
	const bool root = geteuid() == 0;
	const unsigned int nobody = 65534;
	const auto entriesOf = []( const std::vector< CListEntry >& list ) {
		std::vector< CAccessEntry > entries;
		for( const CListEntry& entry : list )
			entries.push_back( CAccessEntry{ entry.tag, entry.permissions, entry.id } );
		return entries;
	};
	struct Case
	{
		const char* name;
		mode_t mode;
		gid_t group;
		std::vector< CListEntry > list;
		bool withList;
		int answer;
		const char* who;
	};
	const gid_t own = getegid();
	const gid_t another = own == 12345 ? 12346 : 12345;
	const Case cases[] = {
		{ "a folder only its owner may write", S_IFDIR | 0755, own, {}, false, WRITERS_NONE, "" },
		{ "a folder all may write", S_IFDIR | 0757, own, {}, false, WRITERS_OTHERS, "every user" },
		{ "a folder all may write, with the sticky bit", S_IFDIR | 01777, own, {}, false, WRITERS_NONE, "" },
		{ "a file all may write, with the sticky bit", S_IFREG | 01666, own, {}, false, WRITERS_OTHERS, "every user" },
		{ "a folder another group may write", S_IFDIR | 0775, another, {}, false, WRITERS_OTHERS, "the group gid 12345" },
		{ "another user named", S_IFDIR | 0775, own, test::NamedEntries( { { test::LIST_USER, 7, nobody } }, 7 ), true, WRITERS_OTHERS,
			"the user nobody, by its access list" },
		{ "another user named, writing masked off", S_IFDIR | 0755, own, test::NamedEntries( { { test::LIST_USER, 7, nobody } }, 5 ),
			true, WRITERS_NONE, "" },
		{ "the runner named", S_IFDIR | 0775, own, test::NamedEntries( { { test::LIST_USER, 7, geteuid() } }, 7 ), true, WRITERS_NONE, "" },
		{ "root named", S_IFDIR | 0775, own, test::NamedEntries( { { test::LIST_USER, 7, 0 } }, 7 ), true, WRITERS_NONE, "" },
		{ "another group named", S_IFDIR | 0775, own, test::NamedEntries( { { test::LIST_GROUP, 7, another } }, 7 ), true, WRITERS_OTHERS,
			"the group gid 12345, by its access list" },
		{ "the owning group's entry lets another group write", S_IFDIR | 0775, another, test::NamedEntries( {}, 7, 7 ), true,
			WRITERS_OTHERS, "the group gid 12345" },
		{ "the owning group's entry masked off", S_IFDIR | 0755, another, test::NamedEntries( {}, 5, 7 ), true, WRITERS_NONE, "" },
		{ "the others' entry writes, whatever the mask", S_IFDIR | 0757, own,
			{ { test::LIST_USER_OBJ, 7, test::LIST_NO_ID }, { test::LIST_GROUP_OBJ, 5, test::LIST_NO_ID },
				{ test::LIST_MASK, 5, test::LIST_NO_ID }, { test::LIST_OTHER, 7, test::LIST_NO_ID } }, true, WRITERS_OTHERS, "every user" },
		{ "another user named without a mask", S_IFDIR | 0775, own,
			{ { test::LIST_USER_OBJ, 7, test::LIST_NO_ID }, { test::LIST_USER, 6, nobody }, { test::LIST_GROUP_OBJ, 5, test::LIST_NO_ID },
				{ test::LIST_OTHER, 5, test::LIST_NO_ID } }, true, WRITERS_OTHERS, "the user nobody, by its access list" },
	};
	for( const Case& c : cases )
	{
		if( geteuid() == nobody && std::string( c.who ).find( "nobody" ) != std::string::npos )
			continue;
		struct stat status = {};
		status.st_mode = c.mode;
		status.st_uid = geteuid();
		status.st_gid = c.group;
		const std::vector< CAccessEntry > entries = entriesOf( c.list );
		const CAnswer answer = Judge( status, c.withList ? &entries : nullptr );
		EXPECT_EQ( c.answer, answer.answer ) << c.name << ": " << answer.who;
		EXPECT_EQ( c.who, answer.who ) << c.name;
	}
	// Root's own group has no member but root.
	if( root )
	{
		EXPECT_EQ( WRITERS_NONE, OfGroup( 0 ).answer ) << OfGroup( 0 ).who;
	}
}

// A group is every user the system counts in it: "nogroup" names no member
// in the group database, but it is the primary group of _apt and sync, so
// it is no group of the player "nobody" alone.
TEST( OtherWriters, AGroupsMembersByTheirPrimaryGroupCount )
{
	if( geteuid() != 0 )
		GTEST_SKIP() << "needs root to run as the player nobody";
	const std::string report = test::RunAsPlayer( []() {
		const CAnswer answer = OfGroup( 65534 );
		return std::to_string( answer.answer ) + " " + answer.who;
	} );
	EXPECT_EQ( 0u, report.find( std::to_string( WRITERS_OTHERS ) + " the group nogroup, the primary group of " ) ) << report;
}

// Runs the check as the player in a process whose password database's file
// holds the lines given, with that mode, in a mount namespace of its own;
// answers what it returned, or why it could not run.
std::string WithPasswordFile( const std::string& lines, mode_t mode, const std::function< std::string() >& check )
{
	const std::string file = test::PlayerScratchFolder() + "/passwd_" + std::to_string( getpid() );
	std::ofstream( file ) << lines;
	chmod( file.c_str(), mode );
	int answer[ 2 ];
	if( pipe( answer ) != 0 )
		return "no pipe";
	const pid_t child = fork();
	if( child == 0 )
	{
		close( answer[ 0 ] );
		if( unshare( CLONE_NEWNS ) != 0 || mount( nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr ) != 0 ||
			mount( file.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr ) != 0 )
			_exit( 3 );
		const std::string report = test::RunAsPlayer( check );
		_exit( write( answer[ 1 ], report.data(), report.size() ) == static_cast< ssize_t >( report.size() ) ? 0 : 1 );
	}
	close( answer[ 1 ] );
	std::string report;
	char buffer[ 256 ];
	for( ssize_t n; child > 0 && ( n = read( answer[ 0 ], buffer, sizeof( buffer ) ) ) > 0; )
		report.append( buffer, static_cast< size_t >( n ) );
	close( answer[ 0 ] );
	int status = 0;
	if( child > 0 )
		waitpid( child, &status, 0 );
	unlink( file.c_str() );
	if( child < 0 || !WIFEXITED( status ) )
		return "no process";
	if( WEXITSTATUS( status ) == 3 )
		return "no mount namespace";
	return report;
}

// Whether the player's own group has no other member is known only from a
// walk of the users that is seen to have reached every user: one that did
// not even meet the player (a database that cannot be read, a source that
// lists no users) leaves the answer unknown, never a pass.
TEST( OtherWriters, AWalkOfTheUsersThatMissedSomeLeavesTheAnswerUnknown )
{
	if( geteuid() != 0 )
		GTEST_SKIP() << "needs root to give the player a database of its own";
	const std::string root = "root:x:0:0:root:/root:/bin/sh\n";
	const std::string player = "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n";
	const std::string other = "sync:x:4:65534:sync:/bin:/bin/sync\n";
	const struct
	{
		const char* what;
		std::string lines;
		mode_t mode;
		std::string answer;
	} cases[] = {
		{ "every user, none other in the group", root + player, 0644, std::to_string( WRITERS_NONE ) + " " },
		{ "another user of the group", root + player + other, 0644,
			std::to_string( WRITERS_OTHERS ) + " the group nogroup, the primary group of sync" },
		{ "no user listed", "", 0644, std::to_string( WRITERS_UNKNOWN ) + " the users of the group nogroup cannot be listed" },
		{ "the player not listed", root, 0644, std::to_string( WRITERS_UNKNOWN ) + " the users of the group nogroup cannot be listed" },
		{ "a database the player may not read", root + player, 0600,
			std::to_string( WRITERS_UNKNOWN ) + " the users of the group nogroup cannot be listed" },
	};
	for( const auto& c : cases )
	{
		const std::string report = WithPasswordFile( c.lines, c.mode, []() {
			const CAnswer answer = OfGroup( 65534 );
			return std::to_string( answer.answer ) + " " + answer.who;
		} );
		if( report == "no mount namespace" )
			GTEST_SKIP() << "no mount namespace of its own can be had here";
		EXPECT_EQ( c.answer, report ) << c.what;
	}
}

// The list is read from the entry itself, by a descriptor opened only to
// walk through or by its name in the folder that holds it; a link has none
// of its own. A list that cannot be read leaves the answer unknown, never
// a pass.
TEST( OtherWriters, TheListIsReadFromTheEntryItselfOrTheAnswerIsUnknown )
{
	const std::string folder = test::PlayerScratchFolder() + "/otherwriters_" + std::to_string( getpid() );
	std::filesystem::remove_all( folder );
	ASSERT_TRUE( std::filesystem::create_directories( folder + "/listed" ) );
	std::ofstream( folder + "/plain" ) << "a file";
	ASSERT_EQ( 0, symlink( "listed", ( folder + "/link" ).c_str() ) );
	const std::vector< CListEntry > list = test::NamedEntries( { { test::LIST_USER, 7, 65534 } }, 7 );
	if( !test::SetAccessList( folder + "/listed", list ) )
	{
		ASSERT_EQ( EOPNOTSUPP, errno ) << std::strerror( errno );
		std::filesystem::remove_all( folder );
		GTEST_SKIP() << "the file system keeps no access lists";
	}
	const int above = open( folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC );
	const int walked = openat( above, "listed", O_PATH | O_NOFOLLOW | O_CLOEXEC );
	const int opened = openat( above, "listed", O_RDONLY | O_DIRECTORY | O_CLOEXEC );
	const int plain = openat( above, "plain", O_PATH | O_CLOEXEC );
	ASSERT_GE( above, 0 );
	struct Case
	{
		const char* name;
		int descriptor;
		const char* entry;
		int read;
	};
	const Case cases[] = {
		{ "a folder opened to walk through", walked, nullptr, LIST_READ },
		{ "a folder opened to read", opened, nullptr, LIST_READ },
		{ "a folder by its name", above, "listed", LIST_READ },
		{ "a file without a list", plain, nullptr, LIST_NONE },
		{ "a link by its name", above, "link", LIST_NONE },
		{ "no entry", -1, nullptr, LIST_UNREADABLE },
	};
	for( const Case& c : cases )
	{
		std::vector< CAccessEntry > entries;
		EXPECT_EQ( c.read, ReadAccessList( c.descriptor, c.entry, entries ) ) << c.name;
		EXPECT_EQ( c.read == LIST_READ ? list.size() : 0u, entries.size() ) << c.name;
	}
	struct stat status;
	ASSERT_EQ( 0, fstat( walked, &status ) );
	const CAnswer listed = OfEntry( walked, status );
	EXPECT_EQ( WRITERS_OTHERS, listed.answer );
	EXPECT_EQ( "the user nobody, by its access list", listed.who );
	const CAnswer unread = OfEntry( -1, status );
	EXPECT_EQ( WRITERS_UNKNOWN, unread.answer ) << "a list that cannot be read";
	EXPECT_EQ( "its access list cannot be read", unread.who );
	for( const int descriptor : { above, walked, opened, plain } )
		close( descriptor );
	std::filesystem::remove_all( folder );
}

} // namespace
} // namespace vorn
