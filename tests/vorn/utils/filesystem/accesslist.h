#ifndef TESTS_VORN_UTILS_FILESYSTEM_ACCESSLIST_H
#define TESTS_VORN_UTILS_FILESYSTEM_ACCESSLIST_H

#include <sys/types.h>
#include <sys/xattr.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorn {
namespace test {

// An entry of an access list as the kernel keeps it on a file (the value
// of "system.posix_acl_access"), in the kernel's own words, so that a test
// states the list it means without the system's tools.
struct CListEntry
{
	unsigned int tag;
	unsigned int permissions;
	unsigned int id;
};

const unsigned int LIST_USER_OBJ = 0x01;
const unsigned int LIST_USER = 0x02;
const unsigned int LIST_GROUP_OBJ = 0x04;
const unsigned int LIST_GROUP = 0x08;
const unsigned int LIST_MASK = 0x10;
const unsigned int LIST_OTHER = 0x20;
const unsigned int LIST_NO_ID = 0xffffffffu;

// The list's bytes: version 2, then each entry little-endian.
inline std::string AccessListBytes( const std::vector< CListEntry >& entries )
{
	std::string bytes;
	const auto put = [ &bytes ]( unsigned int value, int width ) {
		for( int i = 0; i < width; ++i )
			bytes += static_cast< char >( ( value >> ( 8 * i ) ) & 0xff );
	};
	put( 2, 4 );
	for( const CListEntry& entry : entries )
	{
		put( entry.tag, 2 );
		put( entry.permissions, 2 );
		put( entry.id, 4 );
	}
	return bytes;
}

// The owner with every right, the owning group and all others reading and
// searching, the named entries given and the mask over them, in the order
// the kernel asks for.
inline std::vector< CListEntry > NamedEntries( std::vector< CListEntry > named, unsigned int mask, unsigned int group = 5 )
{
	std::sort( named.begin(), named.end(),
		[]( const CListEntry& a, const CListEntry& b ) { return a.tag != b.tag ? a.tag < b.tag : a.id < b.id; } );
	std::vector< CListEntry > entries = { { LIST_USER_OBJ, 7, LIST_NO_ID } };
	for( const CListEntry& entry : named )
	{
		if( entry.tag == LIST_USER )
			entries.push_back( entry );
	}
	entries.push_back( { LIST_GROUP_OBJ, group, LIST_NO_ID } );
	for( const CListEntry& entry : named )
	{
		if( entry.tag == LIST_GROUP )
			entries.push_back( entry );
	}
	entries.push_back( { LIST_MASK, mask, LIST_NO_ID } );
	entries.push_back( { LIST_OTHER, 5, LIST_NO_ID } );
	return entries;
}

// Gives the entry the access list; false, errno set, where the file system
// keeps none (EOPNOTSUPP) or refuses it.
inline bool SetAccessList( const std::string& path, const std::vector< CListEntry >& entries )
{
	const std::string bytes = AccessListBytes( entries );
	return setxattr( path.c_str(), "system.posix_acl_access", bytes.data(), bytes.size(), 0 ) == 0;
}

} // end of namespace test
} // end of namespace vorn

#endif
