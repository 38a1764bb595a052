#ifndef VORN_GFX_D3D_D3DTEXTURE_H
#define VORN_GFX_D3D_D3DTEXTURE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "vorn/designpatterns/singleton/autolist.h"
#include "vorn/gfx/d3d/d3d9.h"
#include "vorn/gfx/imagebuffer.h"
#include "vorn/gfx/rect.h"
#include "vorn/gfx/texturemanager.h"

namespace vorn {

class CD3DTexture;
class IPixel;

// The main-memory copy of a texture that the engine draws into (brushes,
// copies from other drawn textures, whole pictures handed over). Its words
// are the engine's colour words (red in bits 0-7, alpha in 24-31, as
// PackColor makes them); the upload turns them into the texture's A8R8G8B8
// texels. Changes are marked as one growing rectangle and uploaded by the
// graphics task once per frame.
class CD3DDrawingHelper
{
public:
	CD3DDrawingHelper(int width, int height);
	~CD3DDrawingHelper();

	// Grows the dirty rectangle to hold rect; one that covers the whole
	// buffer asks for an upload before the next frame is drawn.
	void AddDirtyRect(const CRect< int >& rect);
	// Uploads the dirty rectangle into the record's texture.
	void Update(CD3DTexture* record);

	// Helpers alive now.
	static int GetLiveCount();

	bool myDirty;
	CRect< int > myDirtyRect;
	CImageBuffer myBuffer;

private:
	CD3DDrawingHelper(const CD3DDrawingHelper&) = delete;
	CD3DDrawingHelper& operator=(const CD3DDrawingHelper&) = delete;
};

// A picture of the back end: its Direct3D texture (in the default pool, so
// a lost device takes it) and what is needed to make it again. Every live
// record is in the auto-list, in creation order.
class CD3DTexture : public CAutoList< CD3DTexture >
{
public:
	// Takes over the texture's one reference; texture may be null.
	CD3DTexture(d3d9::IDirect3DTexture9* texture, int width, int height, const std::string& fileName);
	~CD3DTexture() override;

	d3d9::IDirect3DTexture9* myTexture;
	int myWidth;
	int myHeight;
	std::string myFileName;
	CD3DDrawingHelper* myHelper;
	// Surfaces over the record now. The manager's counts go with the
	// manager at shut-down; this one keeps a record shared by surfaces that
	// outlive it until the last of them is gone.
	int mySurfaces;

private:
	CD3DTexture(const CD3DTexture&) = delete;
	CD3DTexture& operator=(const CD3DTexture&) = delete;
};

// Releases the record's texture, deletes its helper and the record; a
// record that a surface still shows is left to its last surface.
struct CD3DTextureReleaser
{
	static void Release(CD3DTexture* record);
	void operator()(CD3DTexture* record) const { Release( record ); }
};

typedef CTextureManager< CD3DTexture*, CD3DTextureReleaser > CD3DTextureManager;

inline CD3DTextureManager* D3D_GetTextureManager() { return CD3DTextureManager::GetSingleton(); }
// Logs what the manager still holds and deletes it. Records it alone held
// (preloaded files no surface shows) go with it; the others stay with their
// surfaces.
void D3D_DestroyTextureManager();

// The engine's colour word of an A8R8G8B8 texel, and back.
inline std::uint32_t D3D_TexelToColorWord(std::uint32_t texel)
{
	return ( texel & 0xFF00FF00u ) | ( ( texel >> 16 ) & 0xFFu ) | ( ( texel & 0xFFu ) << 16 );
}
inline std::uint32_t D3D_ColorWordToTexel(std::uint32_t word) { return D3D_TexelToColorWord( word ); }

// Set when a helper was made or a dirty rectangle grew to a whole buffer:
// the graphics task then uploads before it draws.
bool D3D_GetUploadFlag();
void D3D_SetUploadFlag(bool upload);

// The load error lines (on by default); the self-tests turn them off.
bool D3D_GetImageLoadErrors();
void D3D_SetImageLoadErrors(bool on);

// A new default-pool texture of the file's own size, or null (with a log
// line).
d3d9::IDirect3DTexture9* D3D_LoadTexture(const std::string& file);
// A record of the file's size and texture (the texture may be missing when
// only the size could be read), or null.
CD3DTexture* D3D_CreateTextureRecord(const std::string& file);
// A surface over the file's shared record, or the null surface.
IPixel* D3D_LoadImage(const std::string& file, std::uint32_t colorKey);
void D3D_PreloadImage(const std::string& file);
void D3D_UnloadImage(const std::string& file);
void D3D_FreeTexture(CD3DTexture* record);
// A blank, transparent surface of its own record, or the null surface.
IPixel* D3D_NewBuffer(int width, int height);
// Fills the rectangle of the record's texture, cut to it, with 0.
void D3D_ClearBuffer(CD3DTexture* record, const CRect< int >& rect);
void D3D_ReleaseAllTextures();
void D3D_RecreateAllTextures();
void D3D_UploadDirtyTextures();
// A helper holding the texture's pixels, or null without record or texture.
CD3DDrawingHelper* D3D_CreateDrawingHelper(CD3DTexture* record);

// The part of rect inside (0, 0, width, height).
inline CRect< int > D3D_CutTo(const CRect< int >& rect, int width, int height)
{
	const int left = std::max( rect.x, 0 );
	const int top = std::max( rect.y, 0 );
	const int right = std::min( rect.x + rect.w, width );
	const int bottom = std::min( rect.y + rect.h, height );
	return CRect< int >( left, top, std::max( 0, right - left ), std::max( 0, bottom - top ) );
}

// Row y of a locked rectangle of 32-bit pixels.
inline std::uint32_t* D3D_LockedRow(const d3d9::D3DLOCKED_RECT& locked, int y)
{
	return reinterpret_cast< std::uint32_t* >( static_cast< unsigned char* >( locked.pBits ) + static_cast< size_t >( y ) * locked.Pitch );
}

} // end of namespace vorn

#endif
