#ifndef QUILLO_UTILS_WEBFILECACHE_H
#define QUILLO_UTILS_WEBFILECACHE_H

#include <map>
#include <string>

#include "vorn/designpatterns/singleton/singleton.h"

namespace quillo {

// The per-user file of the cache's index.
extern const char* const WEB_CACHE_INDEX_FILE;

// Which local file holds each file downloaded from the level-sharing
// service, so that a shared level opens again without a request. Keys are
// "zq://" + the level's web id; files live in the per-user "cache/" folder,
// and the index in "cache/cache_manager.xml" beside them.
class WebFileCache : public vorn::CSingleton< WebFileCache >
{
public:
	// Reads the index (the per-user copy, else the working folder's).
	WebFileCache();
	// Writes the index when entries were added since it was last written.
	~WebFileCache() override;

	// The key has an entry and its file is still there.
	bool Contains( const std::string& key ) const;
	// The entry's file, "" when the key has none.
	std::string Get( const std::string& key ) const;
	// Adds the entry unless the key has one; an existing entry keeps its file.
	void Put( const std::string& key, const std::string& file );
	// "cache/temp" + letters made of the key's checksum, numbered until no
	// file of that name exists, + "." + extension, in the per-user folder;
	// "" when no name there can be told free (MakeUniqueFileName).
	std::string NewFileName( const std::string& key, const std::string& extension ) const;

	// Writes the index beside the old one and renames it over; false (logged)
	// when that fails, leaving the old index.
	bool Save();
	// Reads the index file again, dropping what was not saved. An index
	// whose root is not "WebCache" is not read, and is kept beside before
	// the index is saved over it (vorn::LoadPlayerXmlTree).
	void Load( const std::string& indexFile );

	const std::map< std::string, std::string >& GetEntries() const { return myEntries; }

private:
	bool myAutoSave;
	bool myModified;
	std::map< std::string, std::string > myEntries;
};

} // end of namespace quillo

#endif
