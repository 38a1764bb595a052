#include "quillo_full/utils/levelmapupdate.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "quillo_full/utils/levelcache.h"
#include "quillo_full/utils/mapdatafile.h"
#include "quillo_full/utils/quillolevellist.h"
#include "vorn/log.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// The folders the routine writes into, made when missing; false, with one
// log line, when one cannot be made or written.
bool CanWriteInstallation()
{
	const std::filesystem::path mapFolder = std::filesystem::path( MAP_DATA_FILE ).parent_path();
	std::error_code error;
	std::filesystem::create_directories( mapFolder, error );
	for( const std::filesystem::path& folder : { std::filesystem::path( DEFAULT_LEVEL_LIST_FILE ).parent_path(), mapFolder } )
	{
		if( error || !std::filesystem::is_directory( folder, error ) || access( folder.c_str(), W_OK ) != 0 )
		{
			vorn::CLog::GetSingleton()->Error() << "UpdateLevelMapData - the folder " << folder.generic_string()
				<< " of the installation cannot be written, the map data are not updated" << std::endl;
			return false;
		}
	}
	return true;
}

} // end of anonymous namespace

bool UpdateLevelMapData( CQuilloLevelList& levels )
{
	if( !CanWriteInstallation() || !CreateLevelThumbnails( levels ) )
		return false;

	CLevelMapData map;
	vorn::LoadObjectFromXmlFile( map, MAP_DATA_FILE, "MapData" );
	for( int i = 0; i < levels.GetLevelCount(); ++i )
	{
		const std::string file = levels.GetLevelFile( i );
		if( MapDataHasLevel( map, file ) )
			continue;
		CLevelEntry entry;
		entry.myLevelFilename = file;
		entry.myId = static_cast< int >( map.myLevels.size() );
		map.myLevels.push_back( entry );
	}
	for( const CLevelEntry& entry : map.myLevels )
		levels.AddLevel( entry.myLevelFilename );

	// The default list is written without the developer's progress, which
	// is kept aside in memory and read back: a player's list in the
	// installation would be every new player's progress.
	vorn::CXmlNode* progress = vorn::ObjectToXmlNode( levels, "LevelList" );
	levels.ResetProgress();
	levels.SaveTo( DEFAULT_LEVEL_LIST_FILE );
	vorn::XmlNodeToObject( progress, levels );
	vorn::ReleaseXmlNode( progress );

	vorn::SaveObjectToXmlFile( map, MAP_DATA_FILE, "MapData" );
	return true;
}

bool UpdateLevelMapData()
{
	return UpdateLevelMapData( *CQuilloLevelList::GetSingleton() );
}

} // end of namespace quillo
