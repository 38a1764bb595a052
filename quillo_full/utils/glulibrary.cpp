/*
 * Looks up the GLU tessellator functions at run time and shares one table of them with the whole
 * program. The table is all or nothing: one missing symbol empties it, so testing a single pointer
 * answers for the rest.
 */
#include "quillo_full/utils/glulibrary.h"

#include "vorn/utils/sharedlibrary/sharedlibrary.h"

namespace quillo {

const char* const GLU_LIBRARY = "libGLU.so.1";

namespace {

bool FindAll( vorn::CSharedLibrary& library, CGluLibrary& glu )
{
	return library.Find( "gluNewTess", glu.newTess ) && library.Find( "gluDeleteTess", glu.deleteTess ) &&
		library.Find( "gluTessCallback", glu.tessCallback ) && library.Find( "gluTessProperty", glu.tessProperty ) &&
		library.Find( "gluTessNormal", glu.tessNormal ) && library.Find( "gluTessBeginPolygon", glu.tessBeginPolygon ) &&
		library.Find( "gluTessBeginContour", glu.tessBeginContour ) && library.Find( "gluTessVertex", glu.tessVertex ) &&
		library.Find( "gluTessEndContour", glu.tessEndContour ) && library.Find( "gluTessEndPolygon", glu.tessEndPolygon );
}

} // namespace

CGluLibrary OpenGluLibrary( const char* fileName )
{
	vorn::CSharedLibrary library( fileName, "polygon library", "no outline is cut into triangles" );
	CGluLibrary found;
	if( !FindAll( library, found ) )
		return CGluLibrary();
	// The found pointers lead into the library, so it has to outlive this local object.
	library.Keep();
	return found;
}

const CGluLibrary& GetGluLibrary()
{
	// Initialised once, even when several threads arrive together.
	static const CGluLibrary glu = OpenGluLibrary( GLU_LIBRARY );
	return glu;
}

} // namespace quillo
