#include "vorn/gfx/opengl/gfxfactoryopengl.h"

#include <cstdint>

#include "vorn/gfx/opengl/pixelopengl.h"
#include "vorn/gfx/opengl/texture.h"
#include "vorn/gfx/opengl/textureatlas.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/log.h"

namespace vorn {

namespace {

void FillBuffer(IPixel* surface, const CColor< unsigned char >& fill)
{
	const CColor< unsigned char > blank( 0, 0, 0, 0 );
	if( surface->IsNull() || fill == blank )
		return;
	// Painted in the pixels kept beside the texture, which the next upload
	// pass sends, so that reading the surface back gives the fill too.
	COpenGLTexture* texture = static_cast< CPixelOpenGL* >( surface )->GetTexture();
	CTexturePixelCache* cache = texture->GetOrMakeCache();
	const std::uint32_t word = PackColor( fill );
	for( int y = 0; y < cache->pixels.height; ++y )
		for( int x = 0; x < cache->pixels.width; ++x )
			cache->pixels.Ref( x, y ) = word;
	cache->AddDirtyRect( CRect< int >( 0, 0, cache->pixels.width, cache->pixels.height ) );
}

IPixel* NewTextureBuffer(int w, int h)
{
	COpenGLTexture* texture = OpenGL_NewTexture( w, h );
	if( texture == nullptr )
		return CPixelNull::GetSingleton();
	// Blank already, as the texture was made.
	return new CPixelOpenGL( texture );
}

// Small ones go side by side on the atlas's pages.
IPixel* NewSharedTextureBuffer(int w, int h)
{
	if( CPixelOpenGL* surface = GetTextureAtlas().NewSurface( w, h ) )
		return surface;
	return NewTextureBuffer( w, h );
}

IPixel* LoadPicture(const std::string& file, const CColor< unsigned char >&)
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

IPixel* NewEmptySurface()
{
	return new CPixelOpenGL( nullptr );
}

void PreloadPicture(const std::string& file)
{
	GetTextureManager()->Preload( file, &OpenGL_LoadTexture );
}

void UnloadPicture(const std::string& file)
{
	GetTextureManager()->UnloadFile( file );
}

} // namespace

CGfxFactoryOpenGL::CGfxFactoryOpenGL()
	: CTextureGfxFactory( { &NewTextureBuffer, &FillBuffer, &LoadPicture, &NewEmptySurface, &PreloadPicture, &UnloadPicture, &NewSharedTextureBuffer } )
{
}

} // end of namespace vorn
