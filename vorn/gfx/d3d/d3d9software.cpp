/*
 * Draws frames in main memory and copies them into the SDL window. The Direct3D object makes a
 * CSoftwareDevice, whose clear, strip and line calls wrap the back buffer in a CRenderTarget for
 * the rasterizer. DoPresent() then finds, through a column map and a row map, the word each window
 * pixel shows and writes it in the window's format. A reset makes a new buffer and empties the
 * maps, so the next present builds them again.
 */
#include "vorn/gfx/d3d/d3d9software.h"

#include <SDL.h>

#include <cstring>

#include "vorn/gfx/d3d/d3d9rasterizer.h"

namespace vorn {
namespace d3d9 {

namespace {

class CSoftwareDirect3D : public CDirect3D
{
protected:
	CDevice* MakeDevice(const D3DPRESENT_PARAMETERS& parameters) override
	{
		// Sizes outside 1 to MAX_TEXTURE_SIDE give no device, so a new device starts with a buffer
		// that has pixels.
		if( !( parameters.BackBufferWidth >= 1 && parameters.BackBufferWidth <= MAX_TEXTURE_SIDE &&
			   parameters.BackBufferHeight >= 1 && parameters.BackBufferHeight <= MAX_TEXTURE_SIDE ) )
			return nullptr;
		return new CSoftwareDevice( parameters );
	}
};

// Which of count source positions each of size target positions shows: the
// one under the target position's centre.
void MapPositions(std::vector< int >& map, int size, int count)
{
	map.resize( static_cast< size_t >( size ) );
	// With size 4 and count 2 the map is 0, 0, 1, 1; with size 2 and count 4 it is 1, 3. The
	// result stays below count, and 2LL keeps the products in 64 bits.
	for( int i = 0; i < size; ++i )
		map[ i ] = static_cast< int >( ( ( 2LL * i + 1 ) * count ) / ( 2LL * size ) );
}

bool IsPlainXrgb(const SDL_PixelFormat* format)
{
	return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u && format->Gmask == 0x0000FF00u && format->Bmask == 0x000000FFu;
}

// The word in the surface's own layout, opaque where it keeps alpha.
Uint32 ToSurfaceWord(const SDL_PixelFormat* format, std::uint32_t word)
{
	const Uint8 r = static_cast< Uint8 >( word >> 16 ), g = static_cast< Uint8 >( word >> 8 ), b = static_cast< Uint8 >( word );
	// A one-byte surface has a palette, so SDL looks for the closest entry.
	if( format->BytesPerPixel == 1 )
		return SDL_MapRGB( const_cast< SDL_PixelFormat* >( format ), r, g, b );
	// On a 5-6-5 surface 0xFFFF8040 gives 31 << 11 | 32 << 5 | 8, which is 0xFC08.
	return static_cast< Uint32 >( r >> format->Rloss ) << format->Rshift | static_cast< Uint32 >( g >> format->Gloss ) << format->Gshift |
		   static_cast< Uint32 >( b >> format->Bloss ) << format->Bshift | format->Amask;
}

void WriteSurfaceWord(Uint8* at, int bytes, Uint32 value)
{
	switch( bytes )
	{
	case 1: *at = static_cast< Uint8 >( value ); break;
	case 2:
	{
		const Uint16 half = static_cast< Uint16 >( value );
		std::memcpy( at, &half, 2 );
		break;
	}
	// Three bytes are stored one by one in the machine's order; copying them from the 32-bit value
	// would take the wrong three on a big-endian machine.
	case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
		at[ 0 ] = static_cast< Uint8 >( value >> 16 );
		at[ 1 ] = static_cast< Uint8 >( value >> 8 );
		at[ 2 ] = static_cast< Uint8 >( value );
#else
		at[ 0 ] = static_cast< Uint8 >( value );
		at[ 1 ] = static_cast< Uint8 >( value >> 8 );
		at[ 2 ] = static_cast< Uint8 >( value >> 16 );
#endif
		break;
	default: std::memcpy( at, &value, 4 ); break;
	}
}

} // namespace

IDirect3D9* MakeSoftwareDirect3D() { return new CSoftwareDirect3D; }

CSoftwareDevice::CSoftwareDevice(const D3DPRESENT_PARAMETERS& parameters)
	: CDevice( parameters )
{
	MakeBackBuffer();
}

void CSoftwareDevice::MakeBackBuffer()
{
	// What a new back buffer holds is undefined; black is the least surprise.
	myBackBuffer.assign( static_cast< size_t >( myBackBufferWidth ) * myBackBufferHeight, 0xFF000000u );
	myColumns.clear();
	myRows.clear();
}

// The buffer's storage may move here, so a pointer from GetBackBuffer() must be asked for again
// after a reset.
void CSoftwareDevice::DoReset() { MakeBackBuffer(); }

void CSoftwareDevice::DoClear(D3DCOLOR color)
{
	ClearTarget( CRenderTarget{ myBackBuffer.data(), myBackBufferWidth, myBackBufferHeight }, color );
}

void CSoftwareDevice::DoDrawTriangleStrip(const CVertex* vertices, UINT vertexCount)
{
	DrawTriangleStrip( CRenderTarget{ myBackBuffer.data(), myBackBufferWidth, myBackBufferHeight }, vertices, vertexCount, GetStates() );
}

void CSoftwareDevice::DoDrawLines(const D3DXVECTOR2* points, DWORD count, D3DCOLOR color)
{
	DrawLineStrip( CRenderTarget{ myBackBuffer.data(), myBackBufferWidth, myBackBufferHeight }, points, count, color );
}

HRESULT CSoftwareDevice::DoPresent()
{
	// The window may have been made anew since the last frame.
	SDL_Surface* screen = SDL_GetVideoSurface();
	// Without a window to show it in, the frame is dropped and still counts as presented.
	if( screen == nullptr || screen->format == nullptr || screen->pixels == nullptr || screen->w <= 0 || screen->h <= 0 )
		return D3D_OK;
	if( SDL_MUSTLOCK( screen ) && SDL_LockSurface( screen ) < 0 )
		return D3D_OK;

	// Emptied maps never match a window of at least one pixel, so a reset rebuilds them even when
	// the window kept its size.
	if( static_cast< int >( myColumns.size() ) != screen->w || static_cast< int >( myRows.size() ) != screen->h )
	{
		MapPositions( myColumns, screen->w, myBackBufferWidth );
		MapPositions( myRows, screen->h, myBackBufferHeight );
	}
	const SDL_PixelFormat* format = screen->format;
	const int bytes = format->BytesPerPixel;
	const bool plain = IsPlainXrgb( format );
	const bool sameWidth = screen->w == myBackBufferWidth;
	for( int y = 0; y < screen->h; ++y )
	{
		const std::uint32_t* from = myBackBuffer.data() + static_cast< size_t >( myRows[ y ] ) * myBackBufferWidth;
		Uint8* to = static_cast< Uint8* >( screen->pixels ) + static_cast< size_t >( y ) * screen->pitch;
		// At equal widths the column map leads each column to itself, so a whole row can be
		// copied; rows go singly because the pitch may exceed a row's bytes.
		if( plain && sameWidth )
		{
			std::memcpy( to, from, static_cast< size_t >( myBackBufferWidth ) * 4 );
			continue;
		}
		if( plain )
		{
			Uint32* words = reinterpret_cast< Uint32* >( to );
			for( int x = 0; x < screen->w; ++x )
				words[ x ] = from[ myColumns[ x ] ];
			continue;
		}
		for( int x = 0; x < screen->w; ++x )
			WriteSurfaceWord( to + static_cast< size_t >( x ) * bytes, bytes, ToSurfaceWord( format, from[ myColumns[ x ] ] ) );
	}

	if( SDL_MUSTLOCK( screen ) )
		SDL_UnlockSurface( screen );
	SDL_Flip( screen );
	return D3D_OK;
}

} // end of namespace d3d9
} // end of namespace vorn
