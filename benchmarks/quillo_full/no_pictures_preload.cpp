// Preloaded into the game by startup_memory_compare.sh when NO_PICTURES
// names this library: every picture the game hands OpenGL with its pixels
// goes to the driver as one transparent pixel instead, so that the run shows
// what the game holds at the main menu apart from its pictures' own memory.
// The pictures are still read and decoded as always; only the driver's copy
// is left out. Textures made without pixels (the copies of the window) keep
// their size. Only for that measure: the window no longer shows the game's
// pictures, and a later change to a shrunk picture is refused by OpenGL.
#include <GL/gl.h>

#include <dlfcn.h>

extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels)
{
	typedef void ( *TexImageFunction )( GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void* );
	static const TexImageFunction real = reinterpret_cast< TexImageFunction >( dlsym( RTLD_NEXT, "glTexImage2D" ) );
	if( real == nullptr )
		return;
	if( pixels == nullptr )
	{
		real( target, level, internalFormat, width, height, border, format, type, pixels );
		return;
	}
	static const unsigned char clear[ 4 ] = { 0, 0, 0, 0 };
	real( target, level, internalFormat, 1, 1, border, GL_RGBA, GL_UNSIGNED_BYTE, clear );
}
