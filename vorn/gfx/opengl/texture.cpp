#include "vorn/gfx/opengl/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "vorn/gfx/opengl/textureapi.h"
#include "vorn/gfx/pngcodec.h"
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
	const int maxSize = GetTextureApi()->GetMaxSize();
	if( width > 0 && height > 0 && width <= maxSize && height <= maxSize )
		return true;
	CLog::GetSingleton()->Error() << "OpenGL texture refused: " << what << " is " << width << " x " << height
								  << ", the driver takes at most " << maxSize << " x " << maxSize << std::endl;
	return false;
}

// A PNG names its size in its first bytes: one too large for the driver is
// refused before it is decoded, so a small file cannot make us allocate and
// unpack gigabytes. Other formats are checked once decoded.
bool HeaderFitsTheDriver(const std::string& file)
{
	int width = 0, height = 0;
	return !ReadPngSize( file, width, height ) || FitsTheDriver( width, height, file );
}

// A copy of the surface as 8-bit RGBA rows without padding, alpha copied
// rather than blended; null when SDL cannot make it.
SDL_Surface* ToRgba(SDL_Surface* source)
{
	SDL_Surface* rgba = SDL_CreateRGBSurface( SDL_SWSURFACE | SDL_SRCALPHA, source->w, source->h, 32,
											  0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 );
	if( rgba == nullptr )
		return nullptr;

	const Uint32 savedFlags = source->flags & ( SDL_SRCALPHA | SDL_RLEACCELOK );
	const Uint8 savedAlpha = source->format->alpha;
	if( savedFlags & SDL_SRCALPHA )
		SDL_SetAlpha( source, 0, 0 );
	SDL_BlitSurface( source, nullptr, rgba, nullptr );
	if( savedFlags & SDL_SRCALPHA )
		SDL_SetAlpha( source, savedFlags, savedAlpha );
	return rgba;
}

// The rows of an RGBA surface without the padding SDL may add.
const unsigned char* TightRows(SDL_Surface* rgba, std::vector< unsigned char >& copy)
{
	const size_t row = static_cast< size_t >( rgba->w ) * 4;
	const unsigned char* pixels = static_cast< const unsigned char* >( rgba->pixels );
	if( static_cast< size_t >( rgba->pitch ) == row )
		return pixels;
	copy.resize( row * rgba->h );
	for( int y = 0; y < rgba->h; ++y )
		std::copy( pixels + static_cast< size_t >( y ) * rgba->pitch, pixels + static_cast< size_t >( y ) * rgba->pitch + row,
				   copy.begin() + row * y );
	return copy.data();
}

} // namespace

size_t GetUploadStagingBytes() { return stagingBytes; }

bool GetUploadBeforeNextFrame() { return uploadBeforeNextFrame; }
void SetUploadBeforeNextFrame(bool upload) { uploadBeforeNextFrame = upload; }

//.............................................................................

CTexturePixelCache::CTexturePixelCache(const COpenGLTexture* texture)
	: dirty( false )
	, pixels( texture->width, texture->height )
{
	uploadBeforeNextFrame = true;
}

void CTexturePixelCache::AddDirtyRect(const CRect< int >& rect)
{
	if( !dirty )
	{
		dirtyRect = rect;
		dirty = true;
	}
	else
	{
		const int left = std::min( dirtyRect.x, rect.x );
		const int top = std::min( dirtyRect.y, rect.y );
		const int right = std::max( dirtyRect.x + dirtyRect.w, rect.x + rect.w );
		const int bottom = std::max( dirtyRect.y + dirtyRect.h, rect.y + rect.h );
		dirtyRect = CRect< int >( left, top, right - left, bottom - top );
	}
	if( dirtyRect.w >= pixels.width && dirtyRect.h >= pixels.height )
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
	if( surface == nullptr )
		return false;
	SDL_Surface* rgba = ToRgba( surface );
	if( rgba == nullptr )
		return false;
	std::vector< unsigned char > copy;
	SDL_LockSurface( rgba );
	name = GetTextureApi()->Create( rgba->w, rgba->h, TightRows( rgba, copy ) );
	SDL_UnlockSurface( rgba );
	SDL_FreeSurface( rgba );
	return name != 0;
}

COpenGLTexture* OpenGL_LoadTexture(const std::string& file)
{
	if( !HeaderFitsTheDriver( file ) )
		return nullptr;
	SDL_Surface* image = IMG_Load( file.c_str() );
	if( image == nullptr )
		return nullptr;

	COpenGLTexture* texture = nullptr;
	unsigned int name = 0;
	float coords[ 4 ];
	if( FitsTheDriver( image->w, image->h, file ) && OpenGL_UploadSurface( image, name, coords ) )
		texture = new COpenGLTexture( name, image->w, image->h, file );
	SDL_FreeSurface( image );
	return texture;
}

COpenGLTexture* OpenGL_NewTexture(int width, int height)
{
	if( !FitsTheDriver( width, height, "a blank texture" ) )
		return nullptr;
	return new COpenGLTexture( GetTextureApi()->Create( width, height, nullptr ), width, height, "" );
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
			SDL_Surface* image = HeaderFitsTheDriver( texture->fileName ) ? IMG_Load( texture->fileName.c_str() ) : nullptr;
			const bool reloaded = image != nullptr && image->w == texture->width && image->h == texture->height &&
								  OpenGL_UploadSurface( image, texture->name, texture->coords );
			if( image )
				SDL_FreeSurface( image );
			if( !reloaded )
			{
				texture->name = 0;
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
	SDL_Surface* image = file.empty() || !HeaderFitsTheDriver( file ) ? nullptr : IMG_Load( file.c_str() );
	if( image == nullptr )
	{
		CLog::GetSingleton()->Error() << "OpenGL_LoadImageData() - Failed to load image: " << file << std::endl;
		return CPixelData();
	}

	// Each pixel through the image's own format, so an image without alpha
	// is opaque and a paletted one shows its palette's colours.
	CPixelData data( image->w, image->h );
	SDL_LockSurface( image );
	const int bytes = image->format->BytesPerPixel;
	for( int y = 0; y < image->h; ++y )
	{
		const Uint8* row = static_cast< const Uint8* >( image->pixels ) + static_cast< size_t >( y ) * image->pitch;
		for( int x = 0; x < image->w; ++x )
		{
			const Uint8* p = row + static_cast< size_t >( x ) * bytes;
			Uint32 raw = 0;
			switch( bytes )
			{
			case 1: raw = *p; break;
			case 2: raw = *reinterpret_cast< const Uint16* >( p ); break;
			case 3: raw = p[ 0 ] | ( p[ 1 ] << 8 ) | ( p[ 2 ] << 16 ); break;
			default: raw = *reinterpret_cast< const Uint32* >( p ); break;
			}
			Uint8 r = 0, g = 0, b = 0, a = 0;
			SDL_GetRGBA( raw, image->format, &r, &g, &b, &a );
			data.Set( x, y, CColor< unsigned char >( r, g, b, a ) );
		}
	}
	SDL_UnlockSurface( image );
	SDL_FreeSurface( image );
	return data;
}

} // end of namespace vorn
