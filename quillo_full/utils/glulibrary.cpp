#include "quillo_full/utils/glulibrary.h"

#include <dlfcn.h>

#include "vorn/log.h"

namespace quillo {

const char* const GLU_LIBRARY = "libGLU.so.1";

namespace {

template< class Function >
bool Find( void* library, const char* fileName, const char* name, Function& function )
{
	function = reinterpret_cast< Function >( dlsym( library, name ) );
	if( function )
		return true;
	vorn::CLog::GetSingleton()->Error() << "The polygon library " << fileName << " has no " << name << "; no outline is cut into triangles"
										<< std::endl;
	return false;
}

bool FindAll( void* library, const char* fileName, CGluLibrary& glu )
{
	return Find( library, fileName, "gluNewTess", glu.newTess ) && Find( library, fileName, "gluDeleteTess", glu.deleteTess ) &&
		Find( library, fileName, "gluTessCallback", glu.tessCallback ) && Find( library, fileName, "gluTessProperty", glu.tessProperty ) &&
		Find( library, fileName, "gluTessNormal", glu.tessNormal ) &&
		Find( library, fileName, "gluTessBeginPolygon", glu.tessBeginPolygon ) &&
		Find( library, fileName, "gluTessBeginContour", glu.tessBeginContour ) && Find( library, fileName, "gluTessVertex", glu.tessVertex ) &&
		Find( library, fileName, "gluTessEndContour", glu.tessEndContour ) &&
		Find( library, fileName, "gluTessEndPolygon", glu.tessEndPolygon );
}

} // namespace

CGluLibrary OpenGluLibrary( const char* fileName )
{
	void* library = dlopen( fileName, RTLD_NOW | RTLD_LOCAL );
	if( !library )
	{
		const char* why = dlerror();
		vorn::CLog::GetSingleton()->Error() << "The polygon library could not be loaded (" << ( why ? why : fileName )
											<< "); no outline is cut into triangles" << std::endl;
		return CGluLibrary();
	}
	CGluLibrary found;
	if( !FindAll( library, fileName, found ) )
	{
		dlclose( library );
		return CGluLibrary();
	}
	return found;
}

const CGluLibrary& GetGluLibrary()
{
	static const CGluLibrary glu = OpenGluLibrary( GLU_LIBRARY );
	return glu;
}

} // namespace quillo
