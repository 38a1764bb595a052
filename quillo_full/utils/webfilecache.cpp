/*
 * Maps each key to a local file path in memory and mirrors that map to an XML index. Load fills
 * the map from the index, keeping only entries whose file lies in the cache folder, and Put adds
 * new ones. A caller takes a path from NewFileName, writes the file there and then passes that
 * path to Put. The modified flag ties it together: adding or dropping an entry sets it, and the
 * destructor saves only while it is set.
 */
#include "quillo_full/utils/webfilecache.h"

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

const char* const WEB_CACHE_INDEX_FILE = "cache/cache_manager.xml";

namespace {

const char* const INDEX_ROOT = "WebCache";

// Only files that the cache itself made are taken from an index: a file
// directly in the per-user "cache/" folder. An index can be edited by hand
// or come from elsewhere, and an entry is opened as a level.
bool IsCacheFile( const std::string& file, const std::string& folder )
{
	// The length test comes first so that the index into file stays in range and the name is never
	// empty. With folder "/u/cache", "/u/cache/a.xml" passes, while "/u/cache2/a.xml" fails
	// because its character 8 is "2".
	if( folder.empty() || file.size() <= folder.size() + 1 || file.compare( 0, folder.size(), folder ) != 0 ||
		file[ folder.size() ] != '/' )
	{
		return false;
	}
	const std::string name = file.substr( folder.size() + 1 );
	return name.find( '/' ) == std::string::npos && vorn::CFileSystemUtils::IsContainedName( name ) &&
		vorn::userfolders::IsRegularFile( file );
}

} // namespace

WebFileCache::WebFileCache() :
	myAutoSave( true ),
	myModified( false )
{
	Load( vorn::CFileSystemUtils::GetAppDataFile( WEB_CACHE_INDEX_FILE ) );
}

WebFileCache::~WebFileCache()
{
	if( myAutoSave && myModified )
		Save();
}

void WebFileCache::Load( const std::string& indexFile )
{
	myEntries.clear();
	// Reset before the early return, so a missing index leaves an empty cache that writes nothing
	// at exit until something is put in it.
	myModified = false;
	// Reached once, by its read: a player who never downloaded has no index.
	vorn::CXmlNode* root = vorn::LoadPlayerXmlTree( indexFile, INDEX_ROOT, vorn::XML_LOAD_MAY_BE_MISSING );
	if( !root )
		return;
	const std::string folder = vorn::CFileSystemUtils::GetAppDataPath( "cache" );
	int dropped = 0;
	for( int i = 0; i < root->GetChildCount(); ++i )
	{
		const vorn::CXmlNode* entry = root->GetChild( i );
		if( entry->GetName() != "Entry" )
			continue;
		std::string key;
		if( entry->HasAttribute( "id" ) )
			key = vorn::AnyToString( entry->GetAttribute( "id" ) );
		std::string file;
		// The first "Value" child counts. Without one, file stays empty and IsCacheFile refuses
		// it.
		for( int j = 0; j < entry->GetChildCount(); ++j )
		{
			if( entry->GetChild( j )->GetName() == "Value" )
			{
				file = entry->GetChild( j )->GetContent();
				break;
			}
		}
		if( !IsCacheFile( file, folder ) )
		{
			++dropped;
			continue;
		}
		// For a key listed twice, insert keeps the first file.
		myEntries.insert( std::make_pair( key, file ) );
	}
	vorn::ReleaseXmlNode( root );
	if( dropped > 0 )
	{
		vorn::CLog::GetSingleton()->Warning() << "WebFileCache - " << dropped
			<< " entries without their file in the cache folder were dropped" << std::endl;
		// Makes the destructor write the index again without the dropped entries.
		myModified = true;
	}
}

bool WebFileCache::Contains( const std::string& key ) const
{
	const auto entry = myEntries.find( key );
	return entry != myEntries.end() && vorn::CFileSystemUtils::FileExists( entry->second );
}

std::string WebFileCache::Get( const std::string& key ) const
{
	const auto entry = myEntries.find( key );
	return entry != myEntries.end() ? entry->second : std::string();
}

void WebFileCache::Put( const std::string& key, const std::string& file )
{
	if( myEntries.insert( std::make_pair( key, file ) ).second )
		myModified = true;
}

std::string WebFileCache::NewFileName( const std::string& key, const std::string& extension ) const
{
	// The name comes from a checksum, so characters of the key such as "://" never reach the file
	// system.
	const std::string name = vorn::MakeAlphaNumeric( "temp_" + vorn::CFileSystemUtils::ChecksumString( key, 16 ) );
	const std::string path = vorn::CFileSystemUtils::GetAppDataPath( "cache/" + name );
	return vorn::CFileSystemUtils::MakeUniqueFileName( path, extension ) + "." + extension;
}

bool WebFileCache::Save()
{
	vorn::CXmlNode* root = vorn::CXmlNode::Create();
	root->SetName( INDEX_ROOT );
	for( const auto& entry : myEntries )
	{
		vorn::CXmlNode* node = vorn::CXmlNode::Create();
		node->SetName( "Entry" );
		node->AddAttribute( "id", vorn::CAnyContainer( entry.first ) );
		node->AddChild( vorn::ValueToXmlNode< std::string >( entry.second, "Value" ) );
		root->AddChild( node );
	}
	const bool saved = vorn::SaveXmlTree( root, vorn::CFileSystemUtils::GetAppDataPath( WEB_CACHE_INDEX_FILE ) );
	vorn::ReleaseXmlNode( root );
	// After a failed save the flag stays set, so the destructor tries once more.
	if( saved )
		myModified = false;
	return saved;
}

} // end of namespace quillo
