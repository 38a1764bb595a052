#ifndef BENCHMARKS_FLOORTEXTURE_H
#define BENCHMARKS_FLOORTEXTURE_H

// The floor programs' texture: a picture handed to OpenGL as a bare program
// of SDL and OpenGL would hand it, edges clamped and rows packed tight. The
// floors use no engine code, so that what they cost is OpenGL's alone.

#include <GL/gl.h>

inline GLuint MakeFloorTexture( GLint filter, GLint internalFormat, GLsizei width, GLsizei height, const void* rgbaPixels )
{
	GLuint name = 0;
	glGenTextures( 1, &name );
	glBindTexture( GL_TEXTURE_2D, name );
	glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter );
	glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter );
	glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE );
	glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE );
	glPixelStorei( GL_UNPACK_ALIGNMENT, 1 );
	glTexImage2D( GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaPixels );
	return name;
}

#endif
