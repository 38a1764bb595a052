#include "quillo_full/utils/mapcameradump.h"

#include <algorithm>
#include <sstream>

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"

namespace quillo {

const char* const MAP_CAMERA_DUMP_FILE = "temp/map_camerastuff.txt";

namespace {

const int ISLAND_COUNT = 9;

// Minimum and maximum of a box, starting inside out so that the first point
// sets both.
struct CBox
{
	float minX = 100000.0f;
	float minY = 100000.0f;
	float maxX = -100000.0f;
	float maxY = -100000.0f;

	void Add( float x0, float y0, float x1, float y1 )
	{
		minX = std::min( x0, minX );
		minY = std::min( y0, minY );
		maxX = std::max( x1, maxX );
		maxY = std::max( y1, maxY );
	}
};

struct CIslandBounds
{
	CBox camera;
	CBox background;
};

std::string Quoted( float value )
{
	std::ostringstream text;
	text << '"' << value << '"';
	return text.str();
}

std::string Quoted( int value )
{
	std::ostringstream text;
	text << '"' << value << '"';
	return text.str();
}

} // end of anonymous namespace

std::string MapCameraBoundsText( const std::vector< CLevelEntry >& levels )
{
	CIslandBounds islands[ ISLAND_COUNT ];
	for( const CLevelEntry& level : levels )
	{
		if( level.myIslandId < 0 || level.myIslandId >= ISLAND_COUNT )
			continue;
		CIslandBounds& island = islands[ level.myIslandId ];
		const float x = static_cast< float >( level.myGfxPosition.x );
		const float y = static_cast< float >( level.myGfxPosition.y );
		island.background.Add( x - 200, y - 150, x + 200, y + 150 );
		// The camera offset that centres the level on the screen, with room
		// around it, kept within the largest map.
		const float h = 512 - x;
		const float k = 384 - y;
		CBox& camera = island.camera;
		camera.Add( h - 150, k - 115, h + 150, k + 115 );
		camera.minX = std::max( -2488.0f, camera.minX );
		camera.minY = std::max( -1865.0f, camera.minY );
		camera.maxX = std::min( 2510.0f, camera.maxX );
		camera.maxY = std::min( 1884.0f, camera.maxY );
	}

	std::ostringstream text;
	for( int i = 0; i < ISLAND_COUNT; ++i )
	{
		const CIslandBounds& island = islands[ i ];
		const CBox& camera = island.camera;
		const CBox& background = island.background;
		text << "island: " << i << "\n";
		text << "camera_offset_min: x=" << Quoted( camera.minX + 1024 ) << " y=" << Quoted( camera.minY + 768 ) << "\n";
		text << "camera_offset_max: x=" << Quoted( camera.maxX ) << " y=" << Quoted( camera.maxY ) << "\n";
		text << "background_pos_min: x=" << Quoted( background.minX ) << " y=" << Quoted( background.minY ) << "\n";
		text << "background_pos_max: size_x=" << Quoted( static_cast< int >( background.maxX - background.minX ) + 1024 )
			<< " size_y=" << Quoted( static_cast< int >( background.maxY - background.minY ) + 768 ) << "\n";
	}
	return text.str();
}

void DumpCameraBounds( const std::vector< CLevelEntry >& levels, const std::string& file )
{
	// The dump is for the map's author, who makes its folder in the working
	// folder; without that folder nothing is written and nothing said, so
	// that a player's map visits leave no line in the log.
	const std::string folder = vorn::CFileSystemUtils::GetDirectory( file );
	if( !folder.empty() && !vorn::CFileSystemUtils::FileExists( folder ) )
		return;
	if( vorn::userfolders::ReplaceFile( file, MapCameraBoundsText( levels ) ) )
		return;
	*vorn::CLog::GetSingleton() << "DumpCameraBounds - " << file << " is not written" << std::endl;
}

} // end of namespace quillo
