// Fuzz target: a level PNG from outside (players share them) through the
// readers the game uses: the level text with its checks, the parsed level
// loaded into a physics task as the editor loads it, the web id, and the
// upload's rewrite with its thumbnail, after which the level must read the
// same. The chunks' CRCs are put right before the readers see the file, so
// that changes inside the chunks reach the readers (the codec's own target
// covers broken CRCs). Run from the repository's folder, so that the game's
// own sprite files are found (scripts/fuzz.sh does).

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>

#include "quillo_full/levelpng.h"
#include "quillo_full/physicstask.h"
#include "tests/fuzz/fuzzfolders.h"
#include "tests/vorn/gfx/memorysurface.h"
#include "vorn/gfx/gfx.h"
#include "vorn/log.h"
#include "vorn/utils/xml/xmlnode.h"

namespace {

int memoryFile = -1;
std::string path;
std::string shareFile;
std::string thumbnailFile;
quillo::CPhysicsTask* task = nullptr;

void Require(bool condition)
{
	if( !condition )
		std::abort();
}

bool WriteWhole(const std::string& file, const std::uint8_t* data, std::size_t size)
{
	FILE* out = std::fopen( file.c_str(), "wb" );
	if( out == nullptr )
		return false;
	const bool written = std::fwrite( data, 1, size, out ) == size;
	return std::fclose( out ) == 0 && written;
}

// Every whole chunk after the signature gets the CRC of its type and data.
void RepairCrcs(std::vector< std::uint8_t >& bytes)
{
	size_t at = 8;
	while( at + 12 <= bytes.size() )
	{
		const size_t length = ( static_cast< size_t >( bytes[ at ] ) << 24 ) | ( bytes[ at + 1 ] << 16 ) | ( bytes[ at + 2 ] << 8 ) |
							  bytes[ at + 3 ];
		if( length > bytes.size() - at - 12 )
			break;
		const uLong crc = crc32( 0L, bytes.data() + at + 4, static_cast< uInt >( length + 4 ) );
		std::uint8_t* out = bytes.data() + at + 8 + length;
		out[ 0 ] = static_cast< std::uint8_t >( crc >> 24 );
		out[ 1 ] = static_cast< std::uint8_t >( crc >> 16 );
		out[ 2 ] = static_cast< std::uint8_t >( crc >> 8 );
		out[ 3 ] = static_cast< std::uint8_t >( crc );
		at += 12 + length;
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	// The game's options, which the task reads, are written back as the
	// program ends: into a home of the run's own, which goes after them.
	static const vorn::fuzz::CFuzzHome home( "quillo_levelpng_fuzz" );
	// Every refusal logs a line; the log file would only slow the run.
	vorn::CLog::GetSingleton()->SetFileMinType( vorn::CLog::LINE_ERROR + 1 );
	vorn::Gfx::SetGfxFactory( new vorn::test::CGfxFactoryMemory );
	// The readers take a file: the input becomes one that lives in memory.
	memoryFile = memfd_create( "levelpng", 0 );
	Require( memoryFile >= 0 );
	path = "/proc/self/fd/" + std::to_string( memoryFile );
	// The upload rewrites its file beside itself, which a memory file
	// cannot do: that one is a real file.
	const char* folder = std::getenv( "TMPDIR" );
	const std::string prefix = std::string( folder ? folder : "/tmp" ) + "/quillo_levelpng_fuzz_" + std::to_string( getpid() );
	shareFile = prefix + ".png";
	thumbnailFile = prefix + "_thumbnail.png";
	std::atexit( []() {
		std::remove( shareFile.c_str() );
		std::remove( thumbnailFile.c_str() );
	} );
	task = new quillo::CPhysicsTask;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	std::vector< std::uint8_t > bytes( data, data + size );
	RepairCrcs( bytes );
	data = bytes.data();
	Require( ftruncate( memoryFile, 0 ) == 0 && pwrite( memoryFile, data, size, 0 ) == static_cast< ssize_t >( size ) );

	quillo::CLevelPngError error;
	const std::string level = quillo::ReadLevelPng( path, &error );
	// Only a level from a newer game comes back with an error.
	Require( level.empty() || !error.error || error.message.compare( 0, 12, "The level re" ) == 0 );

	if( vorn::CXmlNode* root = quillo::ReadLevelPngXml( path ) )
	{
		Require( !level.empty() );
		task->LoadLevelXml( root );
		vorn::ReleaseXmlNode( root );
	}
	quillo::ReadLevelPngWebId( path );

	// The upload's rewrite never turns a file into another level. (It may
	// lose one: the writer cuts a text at a zero byte and tidies the blanks
	// of keys, as PNG keys must be.)
	Require( WriteWhole( shareFile, data, size ) );
	quillo::WriteLevelPngShareInfo( shareFile, "4711", thumbnailFile, "name", "description" );
	const std::string shared = quillo::ReadLevelPng( shareFile );
	Require( shared.empty() || shared == level );
	return 0;
}
