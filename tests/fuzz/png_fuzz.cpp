// Fuzz target: the PNG codec, text chunks included, as the level reader will
// use it; what it reads is written and read back. The read of the texts
// alone, which the level reader uses, takes the same bytes: when both reads
// take a file they give the same size and texts.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vorn/gfx/pngcodec.h"
#include "vorn/log.h"

namespace {

std::string copyFile;
int memoryFile = -1;
std::string memoryPath;

void Require(bool condition)
{
	if( !condition )
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	vorn::CLog::GetSingleton()->SetFileMinType( vorn::CLog::LINE_ERROR + 1 );
	const char* folder = std::getenv( "TMPDIR" );
	copyFile = std::string( folder ? folder : "/tmp" ) + "/vorn_png_fuzz_" + std::to_string( getpid() ) + ".png";
	std::atexit( []() { std::remove( copyFile.c_str() ); } );
	// The texts are read from a file: the input becomes one that lives in
	// memory.
	memoryFile = memfd_create( "png", 0 );
	Require( memoryFile >= 0 );
	memoryPath = "/proc/self/fd/" + std::to_string( memoryFile );
	return 0;
}

namespace {

// Answers whether the texts alone could be read, checking what they gave.
bool ReadTexts(const std::uint8_t* data, std::size_t size, vorn::CPngImage& texts)
{
	Require( ftruncate( memoryFile, 0 ) == 0 && pwrite( memoryFile, data, size, 0 ) == static_cast< ssize_t >( size ) );
	if( !vorn::ReadPngFileTexts( memoryPath, texts ) )
	{
		Require( texts.width == 0 && texts.rgba.empty() && texts.texts.empty() );
		return false;
	}
	Require( texts.width > 0 && texts.height > 0 && texts.width <= 8192 && texts.height <= 8192 && texts.rgba.empty() );
	return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	vorn::CPngImage texts;
	const bool textsRead = ReadTexts( data, size, texts );
	vorn::CPngImage image;
	if( !vorn::ReadPngData( data, size, "fuzz.png", image ) )
	{
		Require( image.width == 0 && image.rgba.empty() && image.texts.empty() );
		return 0;
	}
	Require( !textsRead || ( texts.width == image.width && texts.height == image.height && texts.texts == image.texts ) );
	Require( image.width > 0 && image.height > 0 && image.width <= 8192 && image.height <= 8192 );
	Require( image.rgba.size() == static_cast< std::size_t >( image.width ) * image.height * 4 );
	std::size_t textBytes = 0;
	for( const auto& text : image.texts )
		textBytes += text.first.size() + text.second.size();
	Require( textBytes <= 16u * 1024u * 1024u );

	// The writer takes what the reader gave: the pixels come back unchanged.
	if( vorn::WritePngFile( copyFile, image ) )
	{
		vorn::CPngImage back;
		Require( vorn::ReadPngFile( copyFile, back ) );
		Require( back.width == image.width && back.height == image.height && back.rgba == image.rgba );
	}
	return 0;
}
