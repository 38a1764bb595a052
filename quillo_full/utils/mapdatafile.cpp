/*
 * Turns the map data element into the level and connection lists and back, and tells whether a
 * level file is already on the map. Reading first gathers the children in local lists, then
 * renumbers the levels and checks the connections against the final level count. A null current
 * node returns before either member list changes.
 */
#include "quillo_full/utils/mapdatafile.h"

#include "vorn/log.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

const char* const MAP_DATA_FILE = "data/map/map_data.xml";

namespace {

// An end of a connection names a level of the list, or -1 for none.
bool IsConnectionEnd( int id, int count )
{
	return id == -1 || ( id >= 0 && id < count );
}

} // end of anonymous namespace

void CLevelMapData::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.IsWriting() )
	{
		for( const CLevelEntry& entry : myLevels )
			xml.WriteChildObject( entry, "LevelEntry" );
		for( const CLevelConnection& connection : myConnections )
			xml.WriteChildObject( connection, "Connection" );
		return;
	}

	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	std::vector< CLevelEntry > levels;
	std::vector< CLevelConnection > connections;
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child == nullptr )
			continue;
		if( child->GetName() == "LevelEntry" )
		{
			CLevelEntry entry;
			vorn::XmlNodeToObject( child, entry );
			// Tested before the cast below, which would turn a negative id into a huge slot
			// number.
			if( entry.myId < 0 || entry.myId > MAX_LEVEL_ID )
			{
				vorn::CLog::GetSingleton()->Warning() << "CLevelMapData - a LevelEntry with the id " << entry.myId
					<< " is skipped (ids run from 0 to " << MAX_LEVEL_ID << ")" << std::endl;
				continue;
			}
			const std::size_t slot = static_cast< std::size_t >( entry.myId );
			// Ids may come in any order: id 5 in an empty list grows it to 6 slots, and 0 to 4
			// hold default entries until elements with those ids arrive.
			if( slot >= levels.size() )
				levels.resize( slot + 1 );
			if( myOpenRule )
				entry.SetOpen( myOpenRule( entry ) );
			levels[ slot ] = entry;
		}
		else if( child->GetName() == "Connection" )
		{
			CLevelConnection connection;
			vorn::XmlNodeToObject( child, connection );
			connections.push_back( connection );
		}
	}

	// Filled slots already carry their index; this gives the slots left in gaps theirs.
	for( std::size_t i = 0; i < levels.size(); ++i )
		levels[ i ].myId = static_cast< int >( i );

	// Only now is the list's length known: connections may come first.
	const int count = static_cast< int >( levels.size() );
	myConnections.clear();
	for( const CLevelConnection& connection : connections )
	{
		// With 3 levels the ends -1, 0, 1 and 2 pass and 3 does not. A gap slot counts as a level
		// here.
		if( IsConnectionEnd( connection.myFirst, count ) && IsConnectionEnd( connection.mySecond, count ) )
		{
			myConnections.push_back( connection );
			continue;
		}
		vorn::CLog::GetSingleton()->Warning() << "CLevelMapData - the Connection from " << connection.myFirst << " to "
			<< connection.mySecond << " is skipped: the map has " << count << " levels" << std::endl;
	}
	myLevels.swap( levels );
}

bool MapDataHasLevel( const CLevelMapData& map, const std::string& levelFile )
{
	for( const CLevelEntry& entry : map.myLevels )
	{
		if( entry.myLevelFilename == levelFile )
			return true;
	}
	return false;
}

} // end of namespace quillo
