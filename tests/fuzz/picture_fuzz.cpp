// Fuzz target: a picture file from outside through the texture loader, the
// graphics factory and the read-back of its pixels, as a sprite, a font, a
// brush or a level would name it.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/vorn/gfx/opengl/faketextureapi.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/gfxfactoryopengl.h"
#include "vorn/gfx/opengl/texture.h"
#include "vorn/log.h"

namespace {

int memoryFile = -1;
std::string path;

// A driver that takes 2048 x 2048, as small ones do.
vorn::test::CFakeTextureApi* driver = nullptr;

void Require(bool condition)
{
	if( !condition )
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	// Every refusal logs a line; the log file would only slow the run.
	vorn::CLog::GetSingleton()->SetFileMinType( vorn::CLog::LINE_ERROR + 1 );
	driver = new vorn::test::CFakeTextureApi( 2048 );
	// The loaders read files: the input becomes one that lives in memory.
	memoryFile = memfd_create( "picture", 0 );
	Require( memoryFile >= 0 );
	path = "/proc/self/fd/" + std::to_string( memoryFile );
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	Require( ftruncate( memoryFile, 0 ) == 0 && pwrite( memoryFile, data, size, 0 ) == static_cast< ssize_t >( size ) );

	vorn::CGfxFactoryOpenGL factory;
	vorn::IPixel* surface = factory.LoadImage( path, vorn::Gfx::ColorKey() );
	const bool loaded = !surface->IsNull();
	const int width = surface->GetWidth();
	const int height = surface->GetHeight();
	if( loaded )
	{
		Require( width > 0 && height > 0 && width <= 2048 && height <= 2048 );
		const vorn::CImageBuffer* words = surface->GetPixelBuffer( false );
		Require( words != nullptr && words->width == width && words->height == height );
		factory.FreeImage( surface );
	}
	Require( driver->textures.empty() );

	// The pixel data of the same file: there exactly when the texture was.
	const vorn::CPixelData pixels = vorn::OpenGL_LoadImageData( path );
	Require( pixels.GetWidth() == ( loaded ? width : 0 ) && pixels.GetHeight() == ( loaded ? height : 0 ) );
	return 0;
}
