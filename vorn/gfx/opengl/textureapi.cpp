#include "vorn/gfx/opengl/textureapi.h"

#include "vorn/gfx/opengl/quadbatch.h"

#include <GL/gl.h>
#include <cstddef>
#include <vector>

namespace vorn {

namespace {

class COpenGLTextureApi : public ITextureApi
{
public:
	// Quads collected so far must show the textures as they were, and the
	// calls below change the drawing state: the batch hears of each first.
	unsigned int Create(int width, int height, const unsigned char* pixels) override
	{
		GLuint name = 0;
		glGenTextures( 1, &name );
		glBindTexture( GL_TEXTURE_2D, name );
		glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR );
		glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR );
		glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE );
		glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE );
		glPixelStorei( GL_UNPACK_ALIGNMENT, 1 );
		// A texture defined without data holds whatever the driver had.
		std::vector< unsigned char > zeros;
		if( pixels == nullptr )
		{
			zeros.assign( static_cast< size_t >( width ) * height * 4, 0 );
			pixels = zeros.data();
		}
		glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels );
		GetQuadBatch().OnTextureMade( name, width, height );
		return name;
	}

	void Replace(unsigned int name, int x, int y, int width, int height, const unsigned char* pixels) override
	{
		GetQuadBatch().OnTexturePixels( name, x, y, width, height );
		glEnable( GL_TEXTURE_2D );
		glBindTexture( GL_TEXTURE_2D, name );
		glPixelStorei( GL_UNPACK_ALIGNMENT, 1 );
		glTexSubImage2D( GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels );
		glDisable( GL_TEXTURE_2D );
	}

	void Destroy(unsigned int name) override
	{
		GetQuadBatch().OnTextureGone( name );
		GLuint texture = name;
		glDeleteTextures( 1, &texture );
	}

	int GetMaxSize() override
	{
		GLint size = 0;
		glGetIntegerv( GL_MAX_TEXTURE_SIZE, &size );
		return size;
	}
};

COpenGLTextureApi openGLApi;
ITextureApi* currentApi = &openGLApi;

} // namespace

ITextureApi* GetTextureApi() { return currentApi; }

void SetTextureApi(ITextureApi* api) { currentApi = api ? api : &openGLApi; }

} // end of namespace vorn
