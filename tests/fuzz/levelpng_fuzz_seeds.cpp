// Writes the level PNG fuzz target's first inputs into the folder given:
// each level file named after it as the game saves it (a 256 x 192 picture
// with the level, checksum and version chunks), the same after an upload
// (web id, name, description), from a newer game, and with the level's key
// left without its end, which takes the reader's other road.
//
//     quillo_levelpng_fuzz_seeds FOLDER LEVEL.xml...

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "quillo_full/gameversion.h"
#include "quillo_full/levelpng.h"
#include "tests/vorn/gfx/hostilepictures.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace {

// A picture with a few strokes of colour on transparent black, as a level's
// drawing looks.
vorn::CPngImage Picture()
{
	vorn::CPngImage picture;
	picture.width = quillo::LEVEL_PNG_WIDTH;
	picture.height = quillo::LEVEL_PNG_HEIGHT;
	picture.rgba.assign( static_cast< size_t >( picture.width ) * picture.height * 4, 0 );
	for( int x = 20; x < 230; ++x )
	{
		for( int y : { 150 + x / 20, 151 + x / 20, 40 + ( x * x ) % 90 } )
		{
			unsigned char* pixel = &picture.rgba[ ( static_cast< size_t >( y ) * picture.width + x ) * 4 ];
			pixel[ 0 ] = static_cast< unsigned char >( 40 + x / 2 );
			pixel[ 1 ] = 60;
			pixel[ 2 ] = 30;
			pixel[ 3 ] = 255;
		}
	}
	return picture;
}

std::string CompactText(const std::string& file)
{
	vorn::CXmlNode* root = vorn::LoadXmlTree( file );
	if( root == nullptr )
		return std::string();
	std::ostringstream text;
	vorn::CXmlStreamHandler writer;
	writer.SetCompact( true );
	writer.WriteNode( root, text );
	vorn::ReleaseXmlNode( root );
	return text.str();
}

void WriteBytes(const std::string& file, const std::string& bytes)
{
	std::ofstream( file.c_str(), std::ios::binary | std::ios::trunc ) << bytes;
}

std::string BaseName(const std::string& path)
{
	std::string name = path.substr( path.find_last_of( '/' ) + 1 );
	return name.substr( 0, name.find( '.' ) );
}

} // namespace

int main(int argc, char** argv)
{
	if( argc < 3 )
	{
		std::fprintf( stderr, "usage: %s FOLDER LEVEL.xml...\n", argv[ 0 ] );
		return 2;
	}
	const std::string folder = argv[ 1 ];
	int written = 0;
	for( int i = 2; i < argc; ++i )
	{
		const std::string level = CompactText( argv[ i ] );
		if( level.empty() )
			continue;
		const std::string name = folder + "/" + BaseName( argv[ i ] );
		if( !quillo::WriteLevelPng( name + ".png", level, Picture() ) )
			continue;
		++written;

		if( quillo::WriteLevelPng( name + "_shared.png", level, Picture() ) )
			quillo::WriteLevelPngShareInfo( name + "_shared.png", "123456", name + "_thumbnail.png", "A level", "Its description" );

		using vorn::test::PngChunk;
		const std::string checksum = vorn::CFileSystemUtils::ChecksumString( level, 32 );
		const std::string versions =
			PngChunk( "tEXt", std::string( "Version", 8 ) + "1.0.0" ) + PngChunk( "tEXt", std::string( "QuilloVersion", 14 ) + quillo::GAME_VERSION );
		WriteBytes( name + "_keyless.png", vorn::test::PlainPng( 8, 6, "\x40\x50\x60\xff", PngChunk( "tEXt", "QuilloLevel" + level ) +
			PngChunk( "tEXt", std::string( "Checksum", 9 ) + checksum ) + versions ) );
		WriteBytes( name + "_newer.png", vorn::test::PlainPng( 8, 6, "\x40\x50\x60\xff",
			PngChunk( "tEXt", std::string( "QuilloLevel", 12 ) + level ) + PngChunk( "tEXt", std::string( "Checksum", 9 ) + checksum ) +
			PngChunk( "tEXt", std::string( "QuilloVersion", 14 ) + "99.00.00" ) ) );
	}
	std::printf( "%d levels written as seeds\n", written );
	return written > 0 ? 0 : 1;
}
