/*
 * Creates the Direct3D object and offers the D3DX helpers on top of the device interfaces. Picture
 * files pass through one kept picture: the size query fills it, and the texture call uses it
 * again, copies it into a locked texture and drops it. Sprite and line objects need a CDevice
 * behind the interface, while textures go through the device's own CreateTexture. Surface copies
 * pass through a temporary buffer, with one surface unlocked before the other is locked.
 */
#include "vorn/gfx/d3d/d3d9.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "vorn/gfx/d3d/d3d9device.h"
#include "vorn/gfx/d3d/d3d9software.h"
#include "vorn/gfx/opengl/picturereader.h"
#include "vorn/gfx/pngcodec.h"

namespace vorn {
namespace d3d9 {

namespace {

Direct3DMaker currentMaker = nullptr;

// A file's picture is asked for twice in a row, its size first and then its
// texels: the picture read for the first stays here for the second, as long
// as the file is the same and unchanged.
class CPictureOfFile
{
public:
	// The file's picture, read unless it is the one kept.
	const CPngImage* Read(const std::string& file)
	{
		// The file is looked up on each call, even when its picture is kept, so a file replaced or
		// deleted between the two calls is noticed.
		struct stat status = {};
		if( stat( file.c_str(), &status ) != 0 )
		{
			Forget();
			return nullptr;
		}
		// Name, modification time to the nanosecond and size must all agree. A pointer handed out
		// here stays good only until the next Forget or a Read that replaces the picture.
		if( myValid && myFile == file && myModified == status.st_mtim.tv_sec && myModifiedNs == status.st_mtim.tv_nsec &&
			mySize == status.st_size )
			return &myPicture;
		// Dropped before reading, because the reader writes straight into myPicture: a failed read
		// then leaves nothing marked as valid.
		Forget();
		if( !ReadPictureFile( file, static_cast< int >( MAX_TEXTURE_SIDE ), myPicture ) )
			return nullptr;
		myValid = true;
		myFile = file;
		myModified = status.st_mtim.tv_sec;
		myModifiedNs = status.st_mtim.tv_nsec;
		mySize = status.st_size;
		return &myPicture;
	}

	// Assigning a fresh CPngImage gives up the decoded texels as well as the mark.
	void Forget()
	{
		myValid = false;
		myFile.clear();
		myPicture = CPngImage();
	}

private:
	bool myValid = false;
	std::string myFile;
	long long myModified = 0;
	long long myModifiedNs = 0;
	long long mySize = 0;
	CPngImage myPicture;
};

CPictureOfFile pictureOfFile;

// A null info is accepted because the texture call passes on its caller's pointer, which is
// optional there.
void FillInfo(const CPngImage& picture, D3DXIMAGE_INFO* info)
{
	if( info == nullptr )
		return;
	info->Width = static_cast< UINT >( picture.width );
	info->Height = static_cast< UINT >( picture.height );
	info->Depth = 1;
	info->MipLevels = 1;
	info->Format = D3DFMT_A8R8G8B8;
}

// The device behind the interface when it is one of ours.
CDevice* OurDevice(IDirect3DDevice9* device) { return dynamic_cast< CDevice* >( device ); }

// Empty and inverted rectangles fail too, so the widths and heights computed from accepted ones
// are at least 1 and can be divided by.
bool IsInside(const RECT& rect, const D3DSURFACE_DESC& desc)
{
	return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
		   rect.right <= static_cast< LONG >( desc.Width ) && rect.bottom <= static_cast< LONG >( desc.Height );
}

} // namespace

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
	if( sdkVersion != D3D_SDK_VERSION )
		return nullptr;
	return currentMaker ? currentMaker() : MakeSoftwareDirect3D();
}

void SetDirect3DMaker(Direct3DMaker maker) { currentMaker = maker; }

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite)
{
	// The cast yields null for a null device as well as for a foreign one, so one test covers
	// both.
	CDevice* ours = OurDevice( device );
	if( ours == nullptr || sprite == nullptr )
		return D3DERR_INVALIDCALL;
	*sprite = new CSpriteObject( ours );
	return D3D_OK;
}

HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line)
{
	CDevice* ours = OurDevice( device );
	if( ours == nullptr || line == nullptr )
		return D3DERR_INVALIDCALL;
	*line = new CLineObject( ours );
	return D3D_OK;
}

HRESULT D3DXGetImageInfoFromFile(const char* file, D3DXIMAGE_INFO* info)
{
	if( file == nullptr || info == nullptr )
		return D3DERR_INVALIDCALL;
	// The picture is deliberately left in place on success, for the texture call that follows.
	const CPngImage* picture = pictureOfFile.Read( file );
	if( picture == nullptr )
		return D3DXERR_INVALIDDATA;
	FillInfo( *picture, info );
	return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* device, const char* file, UINT width, UINT height, UINT mipLevels,
									DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD, DWORD, D3DCOLOR colorKey,
									D3DXIMAGE_INFO* info, PALETTEENTRY*, IDirect3DTexture9** texture)
{
	if( texture == nullptr )
		return D3DERR_INVALIDCALL;
	*texture = nullptr;
	if( device == nullptr || file == nullptr )
		return D3DERR_INVALIDCALL;
	// After a size query on the same unchanged file this decodes nothing. The failure paths below
	// that come after it also drop the picture, so no large buffer lingers.
	const CPngImage* picture = pictureOfFile.Read( file );
	if( picture == nullptr )
		return D3DXERR_INVALIDDATA;

	// Only the picture's own size and one level: nothing is scaled.
	const UINT pictureWidth = static_cast< UINT >( picture->width );
	const UINT pictureHeight = static_cast< UINT >( picture->height );
	// Both 0 and D3DX_DEFAULT stand for the picture's own size; any other value must equal it
	// exactly.
	if( ( width != 0 && width != D3DX_DEFAULT && width != pictureWidth ) ||
		( height != 0 && height != D3DX_DEFAULT && height != pictureHeight ) || mipLevels != 1 )
	{
		pictureOfFile.Forget();
		return D3DERR_INVALIDCALL;
	}
	if( format == D3DFMT_UNKNOWN )
		format = D3DFMT_A8R8G8B8;

	IDirect3DTexture9* made = nullptr;
	const HRESULT created = device->CreateTexture( pictureWidth, pictureHeight, 1, usage, format, pool, &made, nullptr );
	if( FAILED( created ) )
	{
		pictureOfFile.Forget();
		return created;
	}
	D3DLOCKED_RECT locked;
	// From here the texture has an owner only in this function, so a failed lock has to release
	// it.
	if( FAILED( made->LockRect( 0, &locked, nullptr, 0 ) ) )
	{
		made->Release();
		pictureOfFile.Forget();
		return D3DERR_INVALIDCALL;
	}
	const unsigned char* p = picture->rgba.data();
	for( int y = 0; y < picture->height; ++y )
	{
		// Pitch counts bytes, so the row is found through a byte pointer before it is read as
		// 32-bit texels.
		std::uint32_t* row = reinterpret_cast< std::uint32_t* >( static_cast< unsigned char* >( locked.pBits ) + static_cast< size_t >( y ) * locked.Pitch );
		for( int x = 0; x < picture->width; ++x, p += 4 )
		{
			// The bytes come as R, G, B, A and leave as A, R, G, B: 11 22 33 FF in hex becomes
			// 0xFF112233. The key is compared with the whole word, alpha included, so 0xFF112233
			// does not match a half transparent texel of that colour.
			const std::uint32_t texel = static_cast< std::uint32_t >( p[ 3 ] ) << 24 | static_cast< std::uint32_t >( p[ 0 ] ) << 16 |
										static_cast< std::uint32_t >( p[ 1 ] ) << 8 | p[ 2 ];
			// A colour key of 0 keys nothing.
			row[ x ] = ( colorKey != 0 && texel == colorKey ) ? 0 : texel;
		}
	}
	made->UnlockRect( 0 );
	// The picture still belongs to pictureOfFile, so the info must be filled before Forget empties
	// it.
	FillInfo( *picture, info );
	pictureOfFile.Forget();
	*texture = made;
	return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
						  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture)
{
	if( texture == nullptr )
		return D3DERR_INVALIDCALL;
	*texture = nullptr;
	if( device == nullptr || mipLevels != 1 )
		return D3DERR_INVALIDCALL;
	return device->CreateTexture( width, height, 1, usage, format, pool, texture, nullptr );
}

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* target, const PALETTEENTRY*, const RECT* targetRect,
								   IDirect3DSurface9* source, const PALETTEENTRY*, const RECT* sourceRect, DWORD filter,
								   D3DCOLOR colorKey)
{
	if( target == nullptr || source == nullptr || filter != D3DX_FILTER_POINT || colorKey != 0 )
		return D3DERR_INVALIDCALL;
	D3DSURFACE_DESC targetDesc, sourceDesc;
	if( FAILED( target->GetDesc( &targetDesc ) ) || FAILED( source->GetDesc( &sourceDesc ) ) )
		return D3DERR_INVALIDCALL;
	const RECT to = targetRect ? *targetRect : RECT{ 0, 0, static_cast< LONG >( targetDesc.Width ), static_cast< LONG >( targetDesc.Height ) };
	const RECT from = sourceRect ? *sourceRect : RECT{ 0, 0, static_cast< LONG >( sourceDesc.Width ), static_cast< LONG >( sourceDesc.Height ) };
	if( !IsInside( to, targetDesc ) || !IsInside( from, sourceDesc ) )
		return D3DERR_INVALIDCALL;

	// The source area is read whole before anything is written, so a copy
	// within one texture may overlap itself.
	const int fromWidth = from.right - from.left;
	const int fromHeight = from.bottom - from.top;
	std::vector< std::uint32_t > texels( static_cast< size_t >( fromWidth ) * fromHeight );
	D3DLOCKED_RECT locked;
	if( FAILED( source->LockRect( &locked, &from, D3DLOCK_READONLY ) ) )
		return D3DERR_INVALIDCALL;
	// An X8R8G8B8 source has no meaningful top byte. Setting it to 0xFF keeps the texels opaque
	// when the target is A8R8G8B8.
	const std::uint32_t opaque = sourceDesc.Format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0;
	for( int y = 0; y < fromHeight; ++y )
	{
		const std::uint32_t* row = reinterpret_cast< const std::uint32_t* >( static_cast< const unsigned char* >( locked.pBits ) + static_cast< size_t >( y ) * locked.Pitch );
		for( int x = 0; x < fromWidth; ++x )
			texels[ static_cast< size_t >( y ) * fromWidth + x ] = row[ x ] | opaque;
	}
	// This must come before the target is locked: a texture takes one lock at a time, so a copy
	// within one texture would be refused otherwise.
	source->UnlockRect();

	if( FAILED( target->LockRect( &locked, &to, 0 ) ) )
		return D3DERR_INVALIDCALL;
	const int toWidth = to.right - to.left;
	const int toHeight = to.bottom - to.top;
	// Growing 2 rows to 4 takes y = 0, 1, 2, 3 to 2/8, 6/8, 10/8 and 14/8, that is source rows 0,
	// 0, 1, 1. The result stays below fromHeight, since 2y + 1 is less than 2 * toHeight. Columns
	// work the same way.
	for( int y = 0; y < toHeight; ++y )
	{
		// The source texel under the target texel's centre.
		const int sy = static_cast< int >( ( ( 2LL * y + 1 ) * fromHeight ) / ( 2LL * toHeight ) );
		std::uint32_t* row = reinterpret_cast< std::uint32_t* >( static_cast< unsigned char* >( locked.pBits ) + static_cast< size_t >( y ) * locked.Pitch );
		for( int x = 0; x < toWidth; ++x )
		{
			const int sx = static_cast< int >( ( ( 2LL * x + 1 ) * fromWidth ) / ( 2LL * toWidth ) );
			row[ x ] = texels[ static_cast< size_t >( sy ) * fromWidth + sx ];
		}
	}
	target->UnlockRect();
	return D3D_OK;
}

} // end of namespace d3d9
} // end of namespace vorn
