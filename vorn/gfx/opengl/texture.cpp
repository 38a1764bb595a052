#include "vorn/gfx/opengl/texture.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "vorn/gfx/dirtyarea.h"
#include "vorn/gfx/opengl/picturereader.h"
#include "vorn/gfx/opengl/textureapi.h"
#include "vorn/log.h"

namespace vorn {

namespace {

bool uploadBeforeNextFrame = false;

// Uploads go through one staging area of at most this size; a rectangle
// larger than it goes up in bands of rows.
const size_t stagingLimit = 16 * 1024 * 1024;
// The area grows to the largest band uploaded so far and is kept for the
// next frames while it is no larger than this (a 1024 x 1024 texture);
// a larger one is given back once its upload is done.
const size_t stagingKept = 4 * 1024 * 1024;

std::unique_ptr< unsigned char[] > staging;
size_t stagingBytes = 0;

// Room for at least the given bytes, left uninitialised: every byte of a
// band is written before it goes up.
unsigned char* Staging(size_t bytes)
{
	if( stagingBytes < bytes )
	{
		staging.reset();
		staging.reset( new unsigned char[ bytes ] );
		stagingBytes = bytes;
	}
	return staging.get();
}

void ReleaseLargeStaging()
{
	if( stagingBytes <= stagingKept )
		return;
	staging.reset();
	stagingBytes = 0;
}

void SetTextureCoords(float coords[ 4 ])
{
	coords[ 0 ] = 0.0f;
	coords[ 1 ] = 0.0f;
	coords[ 2 ] = 1.0f;
	coords[ 3 ] = 1.0f;
}

bool FitsTheDriver(int width, int height, const std::string& what)
{
	return FitsTextureSize( width, height, GetTextureApi()->GetMaxSize(), what );
}

// The file's picture, refused (with a log line) when it claims more than the
// driver takes.
bool ReadTexturePicture(const std::string& file, CPngImage& picture)
{
	return ReadPictureFile( file, GetTextureApi()->GetMaxSize(), picture );
}

} // namespace

size_t GetUploadStagingBytes() { return stagingBytes; }

bool GetUploadBeforeNextFrame() { return uploadBeforeNextFrame; }
void SetUploadBeforeNextFrame(bool upload) { uploadBeforeNextFrame = upload; }

//.............................................................................

CTexturePixelCache::CTexturePixelCache(const COpenGLTexture* texture, bool heldByTexture)
	: dirty( false )
	, pixels( texture->width, texture->height )
{
	if( !heldByTexture )
		uploadBeforeNextFrame = true;
}

void CTexturePixelCache::AddDirtyRect(const CRect< int >& rect)
{
	if( GrowDirtyArea( dirty, dirtyRect, rect, pixels.width, pixels.height ) )
		uploadBeforeNextFrame = true;
}

void CTexturePixelCache::Upload(const COpenGLTexture* texture)
{
	if( !dirty || texture->name == 0 )
		return;
	dirty = false;

	// Only the part that lies inside both the cache and the texture.
	const int left = std::max( dirtyRect.x, 0 );
	const int top = std::max( dirtyRect.y, 0 );
	const int right = std::min( { dirtyRect.x + dirtyRect.w, pixels.width, texture->width } );
	const int bottom = std::min( { dirtyRect.y + dirtyRect.h, pixels.height, texture->height } );
	if( right <= left || bottom <= top )
		return;

	const int width = right - left;
	const size_t rowBytes = static_cast< size_t >( width ) * 4;
	const int bandRows = std::min( bottom - top, std::max( 1, static_cast< int >( stagingLimit / rowBytes ) ) );
	unsigned char* const band = Staging( rowBytes * bandRows );
	for( int bandTop = top; bandTop < bottom; bandTop += bandRows )
	{
		const int rows = std::min( bandRows, bottom - bandTop );
		unsigned char* out = band;
		for( int y = bandTop; y < bandTop + rows; ++y )
		{
			for( int x = left; x < right; ++x )
			{
				const CImageBuffer::word_type word = pixels.At( x, y );
				*out++ = static_cast< unsigned char >( word );
				*out++ = static_cast< unsigned char >( word >> 8 );
				*out++ = static_cast< unsigned char >( word >> 16 );
				*out++ = static_cast< unsigned char >( word >> 24 );
			}
		}
		GetTextureApi()->Replace( texture->name, left, bandTop, width, rows, band );
	}
	ReleaseLargeStaging();
}

//.............................................................................

COpenGLTexture::COpenGLTexture(unsigned int name_, int width_, int height_, const std::string& fileName_)
	: name( name_ )
	, width( width_ )
	, height( height_ )
	, fileName( fileName_ )
	, cache( nullptr )
{
	SetTextureCoords( coords );
}

COpenGLTexture::~COpenGLTexture()
{
	delete cache;
}

CTexturePixelCache* COpenGLTexture::GetOrMakeCache()
{
	if( cache == nullptr )
		cache = new CTexturePixelCache( this );
	return cache;
}

void COpenGLTextureReleaser::operator()(COpenGLTexture* texture) const
{
	if( texture->name != 0 )
		GetTextureApi()->Destroy( texture->name );
	texture->name = 0;
	delete texture->cache;
	texture->cache = nullptr;
	delete texture;
}

//.............................................................................

bool OpenGL_UploadSurface(SDL_Surface* surface, unsigned int& name, float coords[ 4 ])
{
	SetTextureCoords( coords );
	std::vector< unsigned char > rgba;
	if( !SurfaceToRgba( surface, rgba ) )
		return false;
	name = GetTextureApi()->Create( surface->w, surface->h, rgba.data() );
	return name != 0;
}

COpenGLTexture* OpenGL_LoadTexture(const std::string& file)
{
	CPngImage picture;
	if( !ReadTexturePicture( file, picture ) )
		return nullptr;
	const unsigned int name = GetTextureApi()->Create( picture.width, picture.height, picture.rgba.data() );
	if( name == 0 )
		return nullptr;
	return new COpenGLTexture( name, picture.width, picture.height, file );
}

COpenGLTexture* OpenGL_NewTexture(int width, int height)
{
	if( !FitsTheDriver( width, height, "a blank texture" ) )
		return nullptr;
	// The cache's words are cleared once, and the texture starts from them:
	// zero words are zero bytes in any order.
	COpenGLTexture* texture = new COpenGLTexture( 0, width, height, "" );
	texture->cache = new CTexturePixelCache( texture, true );
	texture->name = GetTextureApi()->Create( width, height, reinterpret_cast< const unsigned char* >( texture->cache->pixels.pixels.data() ) );
	return texture;
}

void OpenGL_ReleaseAllTextures()
{
	if( !CAutoList< COpenGLTexture >::HasList() )
		return;
	for( COpenGLTexture* texture : CAutoList< COpenGLTexture >::GetList() )
	{
		if( texture->name != 0 )
			GetTextureApi()->Destroy( texture->name );
		texture->name = 0;
	}
}

void OpenGL_RecreateAllTextures()
{
	if( !CAutoList< COpenGLTexture >::HasList() )
		return;
	for( COpenGLTexture* texture : CAutoList< COpenGLTexture >::GetList() )
	{
		if( texture->name != 0 )
			continue;
		if( !texture->fileName.empty() )
		{
			// The file may have changed since it was loaded; a picture of
			// another size would not fit the texture the surfaces know.
			CPngImage picture;
			if( ReadTexturePicture( texture->fileName, picture ) && picture.width == texture->width && picture.height == texture->height )
				texture->name = GetTextureApi()->Create( picture.width, picture.height, picture.rgba.data() );
			const bool reloaded = texture->name != 0;
			if( !reloaded )
			{
				CLog::GetSingleton()->Error() << "OpenGL_RecreateAllTextures() - Failed at reloading a texture - " << texture->fileName << std::endl;
			}
			// Strokes drawn into a loaded picture live in its cache, which
			// began as the file's pixels: upload it whole, or they vanish
			// with every new context.
			if( texture->cache == nullptr || reloaded )
			{
				if( texture->cache )
					texture->cache->AddDirtyRect( CRect< int >( 0, 0, texture->width, texture->height ) );
				continue;
			}
		}
		if( texture->cache )
			texture->cache->AddDirtyRect( CRect< int >( 0, 0, texture->width, texture->height ) );
		texture->name = GetTextureApi()->Create( texture->width, texture->height, nullptr );
	}
}

void OpenGL_UploadAllTextures()
{
	if( !CAutoList< COpenGLTexture >::HasList() )
		return;
	for( COpenGLTexture* texture : CAutoList< COpenGLTexture >::GetList() )
	{
		if( texture->name != 0 && texture->cache )
			texture->cache->Upload( texture );
	}
}

CPixelData OpenGL_LoadImageData(const std::string& file)
{
	CPngImage picture;
	if( file.empty() || !ReadTexturePicture( file, picture ) )
	{
		CLog::GetSingleton()->Error() << "OpenGL_LoadImageData() - Failed to load image: " << file << std::endl;
		return CPixelData();
	}

	CPixelData data( picture.width, picture.height );
	const unsigned char* p = picture.rgba.data();
	for( int y = 0; y < picture.height; ++y )
		for( int x = 0; x < picture.width; ++x, p += 4 )
			data.Set( x, y, CColor< unsigned char >( p[ 0 ], p[ 1 ], p[ 2 ], p[ 3 ] ) );
	return data;
}

bool OpenGL_SeedCacheFromFile(COpenGLTexture* texture)
{
	CTexturePixelCache* cache = texture->GetOrMakeCache();
	CPngImage picture;
	if( texture->fileName.empty() || !ReadTexturePicture( texture->fileName, picture ) )
	{
		CLog::GetSingleton()->Error() << "OpenGL_LoadImageData() - Failed to load image: " << texture->fileName << std::endl;
		return false;
	}

	// Straight into the cache's words: no copy of the picture in any other
	// form on the way.
	const int width = std::min( picture.width, cache->pixels.width );
	const int height = std::min( picture.height, cache->pixels.height );
	for( int y = 0; y < height; ++y )
	{
		const unsigned char* p = picture.rgba.data() + static_cast< size_t >( y ) * picture.width * 4;
		for( int x = 0; x < width; ++x, p += 4 )
			cache->pixels.Ref( x, y ) = PackColor( CColor< unsigned char >( p[ 0 ], p[ 1 ], p[ 2 ], p[ 3 ] ) );
	}
	return true;
}

} // end of namespace vorn
