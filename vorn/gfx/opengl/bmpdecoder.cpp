#include "vorn/gfx/opengl/bmpdecoder.h"

#include <SDL_image.h>

#include "vorn/utils/sharedlibrary/sharedlibrary.h"

namespace vorn {

const char* const SDL_IMAGE_LIBRARY = "libSDL_image-1.2.so.0";

BmpDecoder OpenBmpDecoder(const char* fileName)
{
	CSharedLibrary library( fileName, "picture library", "BMP pictures are refused" );
	// Typed by the header's declaration, so that a change of its form fails
	// the build instead of the call.
	decltype( &::IMG_LoadBMP_RW ) decoder = nullptr;
	if( !library.Find( "IMG_LoadBMP_RW", decoder ) )
		return nullptr;
	library.Keep();
	return decoder;
}

} // end of namespace vorn
