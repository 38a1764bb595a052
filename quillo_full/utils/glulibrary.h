#ifndef QUILLO_UTILS_GLULIBRARY_H
#define QUILLO_UTILS_GLULIBRARY_H

#include <GL/glu.h>

// GLU opened by the program itself, with the first outline it cuts into
// triangles, instead of linked with it: linked, it and the OpenGL library it
// needs were loaded at every start, some 0.4 MB resident before the main
// menu, though only its polygon tessellator is used, for drawings that
// become bodies (triangulation.cpp).
namespace quillo {

extern const char* const GLU_LIBRARY;

// The tessellator's functions; all null when the library could not be
// opened.
struct CGluLibrary
{
	decltype( &::gluNewTess ) newTess = nullptr;
	decltype( &::gluDeleteTess ) deleteTess = nullptr;
	decltype( &::gluTessCallback ) tessCallback = nullptr;
	decltype( &::gluTessProperty ) tessProperty = nullptr;
	decltype( &::gluTessNormal ) tessNormal = nullptr;
	decltype( &::gluTessBeginPolygon ) tessBeginPolygon = nullptr;
	decltype( &::gluTessBeginContour ) tessBeginContour = nullptr;
	decltype( &::gluTessVertex ) tessVertex = nullptr;
	decltype( &::gluTessEndContour ) tessEndContour = nullptr;
	decltype( &::gluTessEndPolygon ) tessEndPolygon = nullptr;

	bool IsLoaded() const { return newTess != nullptr; }
};

// Opens the library file and finds every function above. When the file
// cannot be opened or lacks one, a log line says so and the answer is not
// loaded. A loaded library stays open until the program ends.
CGluLibrary OpenGluLibrary( const char* fileName );

// The program's GLU, opened with the first call (GLU_LIBRARY); when it
// could not be, it is not tried again.
const CGluLibrary& GetGluLibrary();

} // namespace quillo

#endif
