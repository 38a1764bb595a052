#ifndef VORN_GFX_OPENGL_TEXTURE_H
#define VORN_GFX_OPENGL_TEXTURE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "vorn/designpatterns/singleton/autolist.h"
#include "vorn/gfx/imagebuffer.h"
#include "vorn/gfx/pixel.h"
#include "vorn/gfx/rect.h"

struct SDL_Surface;

namespace vorn {

class COpenGLTexture;

// Every pixel word of the back end, in caches and wherever colours are packed:
// red in bits 0-7, green 8-15, blue 16-23, alpha 24-31, so that a colour
// authored in data reaches the screen and a saved PNG as itself.
inline std::uint32_t PackColor(const CColor< unsigned char >& c)
{
	return static_cast< std::uint32_t >( c.r ) | ( static_cast< std::uint32_t >( c.g ) << 8 ) |
		   ( static_cast< std::uint32_t >( c.b ) << 16 ) | ( static_cast< std::uint32_t >( c.a ) << 24 );
}

inline CColor< unsigned char > UnpackColor(std::uint32_t word) { return CColor< unsigned char >( word ); }

// The copy of a texture's pixels in main memory for textures that are drawn
// into; its changed rectangle is uploaded once per drawn frame.
class CTexturePixelCache
{
public:
	// heldByTexture: the texture already holds the cache's pixels (both
	// blank), so nothing needs to go up before the next frame.
	explicit CTexturePixelCache(const COpenGLTexture* texture, bool heldByTexture = false);

	void AddDirtyRect(const CRect< int >& rect);
	void Upload(const COpenGLTexture* texture);

	bool dirty;
	CRect< int > dirtyRect;
	CImageBuffer pixels;
};

// An OpenGL texture with its image size; every live texture is in the
// auto-list, so a new OpenGL context can re-create them all.
class COpenGLTexture : public CAutoList< COpenGLTexture >
{
public:
	COpenGLTexture(unsigned int name, int width, int height, const std::string& fileName);
	~COpenGLTexture() override;

	// The cache, made (all zero) on first use.
	CTexturePixelCache* GetOrMakeCache();

	unsigned int name;
	int width;
	int height;
	float coords[ 4 ];
	std::string fileName;
	CTexturePixelCache* cache;
};

// Deletes the OpenGL name, the cache and the texture.
struct COpenGLTextureReleaser
{
	void operator()(COpenGLTexture* texture) const;
};

// Set when a texture gained a cache or a dirty rectangle grew to its whole
// size: the next drawn frame uploads before it draws.
bool GetUploadBeforeNextFrame();
// Bytes held for staging uploads: as much as the largest band kept so far.
size_t GetUploadStagingBytes();
void SetUploadBeforeNextFrame(bool upload);

// Null when the file cannot be read or the image is larger than the driver
// takes (see ReadPictureFile for what is read).
COpenGLTexture* OpenGL_LoadTexture(const std::string& file);
bool OpenGL_UploadSurface(SDL_Surface* surface, unsigned int& name, float coords[ 4 ]);
// A blank texture with a blank cache, ready to be drawn into.
COpenGLTexture* OpenGL_NewTexture(int width, int height);
void OpenGL_ReleaseAllTextures();
void OpenGL_RecreateAllTextures();
void OpenGL_UploadAllTextures();
// The file's pixels in their true colours; empty (with a log line) when the
// file cannot be read.
CPixelData OpenGL_LoadImageData(const std::string& file);
// Gives the texture a cache when it has none, and fills it, where both
// overlap, with the pixels of the texture's file (as OpenGL_LoadImageData
// reads them, but at four bytes a pixel). False, with that function's log
// line, when the file cannot be read; the cache then stays as it was.
bool OpenGL_SeedCacheFromFile(COpenGLTexture* texture);

} // end of namespace vorn

#endif
