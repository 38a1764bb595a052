#include "vorn/gfx/opengl/gfxfactoryopengl.h"

#include "vorn/gfx/opengl/pixelopengl.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/log.h"

namespace vorn {

IPixel* CGfxFactoryOpenGL::NewBuffer(int w, int h, const CColor< unsigned char >&)
{
	return NewBuffer( w, h );
}

IPixel* CGfxFactoryOpenGL::NewBuffer(int w, int h)
{
	COpenGLTexture* texture = OpenGL_NewTexture( w, h );
	if( texture == nullptr )
		return CPixelNull::GetSingleton();
	CPixelOpenGL* surface = new CPixelOpenGL( texture );
	surface->Clean( CRect< int >( 0, 0, w, h ) );
	return surface;
}

IPixel* CGfxFactoryOpenGL::LoadImage(const std::string& file, const CColor< unsigned char >&)
{
	if( file.empty() )
		return CPixelNull::GetSingleton();

	COpenGLTextureManager* manager = GetTextureManager();
	if( !manager->Has( file ) )
	{
		COpenGLTexture* texture = OpenGL_LoadTexture( file );
		if( texture == nullptr )
		{
			CLog::GetSingleton()->Error() << "COULDN'T LOAD IMAGE: " << file << std::endl;
			return CPixelNull::GetSingleton();
		}
		// The new entry's count is the reference of the surface made below.
		manager->AddNew( file, texture, false );
		return new CPixelOpenGL( texture, file );
	}

	COpenGLTexture* texture = manager->GetPointer( file );
	if( texture == nullptr )
		return CPixelNull::GetSingleton();
	return new CPixelOpenGL( texture, file );
}

IPixel* CGfxFactoryOpenGL::NewBuffer(const IPixel*)
{
	return new CPixelOpenGL( nullptr );
}

void CGfxFactoryOpenGL::PreloadImage(const std::string& file)
{
	COpenGLTextureManager* manager = GetTextureManager();
	if( manager->Has( file ) )
		return;
	if( COpenGLTexture* texture = OpenGL_LoadTexture( file ) )
		manager->AddNew( file, texture, true );
}

void CGfxFactoryOpenGL::UnloadImage(const std::string& file)
{
	GetTextureManager()->UnloadFile( file );
}

} // end of namespace vorn
