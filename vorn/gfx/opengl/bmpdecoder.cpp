#include "vorn/gfx/opengl/bmpdecoder.h"

#include <SDL_image.h>
#include <dlfcn.h>

#include "vorn/log.h"

namespace vorn {

const char* const SDL_IMAGE_LIBRARY = "libSDL_image-1.2.so.0";

BmpDecoder OpenBmpDecoder(const char* fileName)
{
	void* library = dlopen( fileName, RTLD_NOW | RTLD_LOCAL );
	if( library == nullptr )
	{
		const char* why = dlerror();
		CLog::GetSingleton()->Error() << "BMP: the picture library could not be loaded (" << ( why ? why : fileName ) << ")" << std::endl;
		return nullptr;
	}
	// Checked against the header's declaration, so that a change of its
	// form fails the build instead of the call.
	decltype( &::IMG_LoadBMP_RW ) decoder = reinterpret_cast< decltype( &::IMG_LoadBMP_RW ) >( dlsym( library, "IMG_LoadBMP_RW" ) );
	if( decoder == nullptr )
	{
		CLog::GetSingleton()->Error() << "BMP: the picture library " << fileName << " has no IMG_LoadBMP_RW" << std::endl;
		dlclose( library );
		return nullptr;
	}
	return decoder;
}

} // end of namespace vorn
