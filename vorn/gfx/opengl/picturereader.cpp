/*
 * Turns the bytes of a PNG or BMP picture into RGBA pixels. ReadPictureFile loads a file and
 * passes it to ReadPicture, which chooses the path by the leading bytes. A PNG has its size
 * checked and goes to the engine's codec; a BMP passes ReadBmpHeader, then SDL_image, then
 * SurfaceToRgba. The BMP path fills the output only after its last check, and the decoder it uses
 * is loaded once and shared by all threads.
 */
#include "vorn/gfx/opengl/picturereader.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "vorn/gfx/opengl/bmpdecoder.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace vorn {

namespace {

// Picture files are read whole into memory.
const int maxPictureFileBytes = 64 * 1024 * 1024;

// The PNG codec's own ceiling, for BMP too.
const int maxPictureSide = 8192;

// Reads the lowest byte first, whatever the machine's byte order or the pointer's alignment. The
// caller must have checked that the bytes exist.
std::uint32_t Read16(const unsigned char* p) { return p[ 0 ] | ( p[ 1 ] << 8 ); }

std::uint32_t Read32(const unsigned char* p)
{
	// The top byte is made unsigned before the shift, since 0x80 or more shifted by 24 does not
	// fit a signed int.
	return p[ 0 ] | ( p[ 1 ] << 8 ) | ( p[ 2 ] << 16 ) | ( static_cast< std::uint32_t >( p[ 3 ] ) << 24 );
}

// Returns false so that a check can log and fail in one statement.
bool RefuseBmp(const std::string& name, const std::string& reason)
{
	CLog::GetSingleton()->Error() << "BMP: " << name << " refused: " << reason << std::endl;
	return false;
}

// What a BMP header claims. SDL_image reads whatever a header describes and
// trusts it (a bit count of 0 or 2056 gave surfaces that crash the blit, a
// small file a huge surface), so every field is checked before it decodes.
struct CBmpHeader
{
	// Wider than the file's 32-bit fields, so that a height of -2147483648 can still be made
	// positive.
	long long width = 0;
	long long height = 0;
	std::uint32_t bits = 0;
};

bool ReadBmpHeader(const unsigned char* data, std::size_t size, const std::string& name, int maxSide, CBmpHeader& header)
{
	// 14 bytes of file header and the 4-byte header size are needed for the two reads below.
	if( size < 18 )
		return RefuseBmp( name, "its header is cut short" );
	const std::uint32_t pixelsAt = Read32( data + 10 );
	const std::uint32_t headerSize = Read32( data + 14 );
	std::uint32_t compression = 0;
	std::uint32_t colours = 0;
	std::uint32_t paletteEntry = 4;
	if( headerSize == 12 )
	{
		// This short form has unsigned 16-bit sides and 3-byte palette entries. It has no
		// compression or colour count, so both stay 0.
		if( size < 14 + 12 )
			return RefuseBmp( name, "its header is cut short" );
		header.width = Read16( data + 18 );
		header.height = Read16( data + 20 );
		header.bits = Read16( data + 24 );
		paletteEntry = 3;
	}
	else if( headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124 )
	{
		// The longer headers begin with the same 40 bytes, and no field beyond them is read here.
		if( size < 14 + 40 )
			return RefuseBmp( name, "its header is cut short" );
		header.width = static_cast< std::int32_t >( Read32( data + 18 ) );
		header.height = static_cast< std::int32_t >( Read32( data + 22 ) );
		header.bits = Read16( data + 28 );
		compression = Read32( data + 30 );
		colours = Read32( data + 46 );
	}
	else
	{
		return RefuseBmp( name, "a header of " + std::to_string( headerSize ) + " bytes" );
	}

	const std::uint32_t bits = header.bits;
	if( bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32 )
		return RefuseBmp( name, std::to_string( bits ) + " bits a pixel" );
	// Only plain rows (and 16 or 32 bits with colour masks): the game uses
	// no compressed BMP, whose size cannot be checked before decoding.
	if( compression != 0 && !( compression == 3 && ( bits == 16 || bits == 32 ) ) )
		return RefuseBmp( name, "compression " + std::to_string( compression ) );

	// A negative height means rows from the top.
	header.height = std::llabs( header.height );
	// Clamped before the cast: a height of 2147483648 would turn negative as an int, but now stays
	// too large and is refused. A zero or negative width is refused there as well.
	if( !FitsTextureSize( static_cast< int >( std::min< long long >( header.width, INT32_MAX ) ),
						  static_cast< int >( std::min< long long >( header.height, INT32_MAX ) ), maxSide, name ) )
		return false;

	if( bits <= 8 )
	{
		if( colours > ( 1u << bits ) )
			return RefuseBmp( name, "a palette of " + std::to_string( colours ) + " colours" );
		// A colour count of 0 stands for the full palette. With 8 bits and a 40-byte header it
		// ends at 14 + 40 + 256 * 4 = 1078.
		const unsigned long long paletteEnd = 14ull + headerSize + static_cast< unsigned long long >( colours ? colours : 1u << bits ) * paletteEntry;
		if( paletteEnd > size )
			return RefuseBmp( name, "its palette is cut short" );
	}
	// Rows are padded to multiples of 4 bytes: 5 pixels of 24 bits are 120 bits, ( 120 + 31 ) / 32
	// * 4 = 16 bytes. The 64-bit sums keep a large pixel offset from wrapping round to a small
	// end.
	const unsigned long long rowBytes = ( static_cast< unsigned long long >( header.width ) * bits + 31 ) / 32 * 4;
	const unsigned long long pixelsEnd = pixelsAt + rowBytes * static_cast< unsigned long long >( header.height );
	if( pixelsEnd > size )
		return RefuseBmp( name, "its pixels need " + std::to_string( pixelsEnd ) + " bytes, the file has " + std::to_string( size ) );
	return true;
}

// SDL_image's decoder, opened with the first BMP picture, from whichever
// thread reads it.
BmpDecoder SystemBmpDecoder()
{
	static std::once_flag once;
	static BmpDecoder decoder = nullptr;
	// Threads arriving during the load wait for it to finish. A null result is kept, so a failed
	// load is not tried again.
	std::call_once( once, []() { decoder = OpenBmpDecoder( SDL_IMAGE_LIBRARY ); } );
	return decoder;
}

bool ReadBmp(const unsigned char* data, std::size_t size, const std::string& name, int maxSide, CPngImage& picture)
{
	CBmpHeader header;
	if( !ReadBmpHeader( data, size, name, maxSide, header ) )
		return false;

	const BmpDecoder decoder = SystemBmpDecoder();
	if( decoder == nullptr )
		return RefuseBmp( name, "SDL_image could not be loaded" );
	// The stream reads from data without copying it, so data must stay valid until the stream is
	// closed.
	SDL_RWops* stream = SDL_RWFromConstMem( data, static_cast< int >( size ) );
	SDL_Surface* surface = stream ? decoder( stream ) : nullptr;
	if( stream )
		SDL_RWclose( stream );
	if( surface == nullptr )
		return RefuseBmp( name, std::string( "SDL_image could not decode it: " ) + SDL_GetError() );

	// The limits were tested on the header's size, so a surface of another size is not accepted.
	const bool asClaimed = surface->w == header.width && surface->h == header.height;
	std::vector< unsigned char > rgba;
	const bool read = asClaimed && SurfaceToRgba( surface, rgba );
	if( read )
	{
		picture.width = surface->w;
		picture.height = surface->h;
		picture.rgba.swap( rgba );
	}
	// The pixels were copied into rgba, so the surface is released on success and failure alike.
	SDL_FreeSurface( surface );
	return read || RefuseBmp( name, "SDL_image decoded it into a surface that cannot be read" );
}

} // namespace

bool FitsTextureSize(int width, int height, int maxSide, const std::string& what)
{
	if( width > 0 && height > 0 && width <= maxSide && height <= maxSide )
		return true;
	CLog::GetSingleton()->Error() << "OpenGL texture refused: " << what << " is " << width << " x " << height
								  << ", the driver takes at most " << maxSide << " x " << maxSide << std::endl;
	return false;
}

bool ReadPicture(const unsigned char* data, std::size_t size, const std::string& name, int maxSide, CPngImage& picture)
{
	picture = CPngImage();
	// The lower limit wins: a maxSide of 16384 becomes 8192, a maxSide of 2048 stays.
	maxSide = std::min( maxSide, maxPictureSide );
	if( IsPngData( data, size ) )
	{
		int width = 0, height = 0;
		// If the size cannot be read, this check is passed over and ReadPngData decides about the
		// data.
		if( ReadPngSize( data, size, width, height ) && !FitsTextureSize( width, height, maxSide, name ) )
			return false;
		return ReadPngData( data, size, name, picture );
	}
	if( data != nullptr && size >= 2 && data[ 0 ] == 'B' && data[ 1 ] == 'M' )
		return ReadBmp( data, size, name, maxSide, picture );

	CLog::GetSingleton()->Error() << "Picture refused: " << name << " is neither a PNG nor a BMP picture" << std::endl;
	return false;
}

bool ReadPictureFile(const std::string& file, int maxSide, CPngImage& picture)
{
	// Emptied here too, because a failed file read returns before ReadPicture could do it.
	picture = CPngImage();
	CByteBuffer bytes;
	if( !CFileSystemUtils::ReadFileOfAtMost( file, maxPictureFileBytes, bytes ) )
		return false;
	return ReadPicture( reinterpret_cast< const unsigned char* >( bytes.data ), static_cast< std::size_t >( bytes.size ), file,
						maxSide, picture );
}

bool IsReadableSurface(const SDL_Surface* surface)
{
	if( surface == nullptr || surface->format == nullptr || surface->pixels == nullptr || surface->w <= 0 || surface->h <= 0 )
		return false;
	const SDL_PixelFormat* format = surface->format;
	const int bytes = format->BytesPerPixel;
	// Bits are rounded up to whole bytes, so 15 bits in 2 bytes pass, while 0 bits give 0 bytes
	// and match no pixel size.
	if( bytes < 1 || bytes > 4 || ( format->BitsPerPixel + 7 ) / 8 != bytes )
		return false;
	if( bytes == 1 && ( format->palette == nullptr || format->palette->colors == nullptr || format->palette->ncolors <= 0 ) )
		return false;
	// Padding after a row is allowed, a row shorter than its pixels is not. The product is taken
	// in 64 bits so that it cannot overflow.
	return surface->pitch > 0 && static_cast< long long >( surface->pitch ) >= static_cast< long long >( surface->w ) * bytes;
}

bool SurfaceToRgba(SDL_Surface* surface, std::vector< unsigned char >& rgba)
{
	if( !IsReadableSurface( surface ) )
		return false;

	const SDL_PixelFormat* format = surface->format;
	const int bytes = format->BytesPerPixel;
	const bool keyed = ( surface->flags & SDL_SRCCOLORKEY ) != 0;
	// The zero fill matters: skipped pixels below keep it as their result.
	rgba.assign( static_cast< std::size_t >( surface->w ) * surface->h * 4, 0 );
	if( SDL_MUSTLOCK( surface ) )
		SDL_LockSurface( surface );
	unsigned char* out = rgba.data();
	for( int y = 0; y < surface->h; ++y )
	{
		// Steps by pitch, which includes padding, and takes the pixel pointer only after the lock.
		const Uint8* row = static_cast< const Uint8* >( surface->pixels ) + static_cast< std::size_t >( y ) * surface->pitch;
		// The loop header advances out, so each continue below still moves on to the next output
		// pixel.
		for( int x = 0; x < surface->w; ++x, out += 4 )
		{
			const Uint8* p = row + static_cast< std::size_t >( x ) * bytes;
			Uint32 raw = 0;
			if( bytes == 3 )
				raw = p[ 0 ] | ( p[ 1 ] << 8 ) | ( p[ 2 ] << 16 );
			else if( bytes == 2 )
			{
				Uint16 value = 0;
				// Copied because p need not be aligned for a 16-bit read; the value keeps the
				// machine's byte order, which SDL's masks expect.
				std::memcpy( &value, p, 2 );
				raw = value;
			}
			else if( bytes == 4 )
				std::memcpy( &raw, p, 4 );
			else
				raw = *p;

			// The key is compared with the stored value or palette index, before any conversion to
			// RGBA.
			if( keyed && raw == format->colorkey )
				continue;
			if( bytes == 1 )
			{
				// SDL_GetRGBA would read past a palette shorter than the index.
				if( static_cast< int >( raw ) >= format->palette->ncolors )
				{
					// Only alpha is written; the colour is still black from the fill.
					out[ 3 ] = 255;
					continue;
				}
				const SDL_Color& c = format->palette->colors[ raw ];
				out[ 0 ] = c.r;
				out[ 1 ] = c.g;
				out[ 2 ] = c.b;
				out[ 3 ] = 255;
				continue;
			}
			SDL_GetRGBA( raw, const_cast< SDL_PixelFormat* >( format ), &out[ 0 ], &out[ 1 ], &out[ 2 ], &out[ 3 ] );
		}
	}
	if( SDL_MUSTLOCK( surface ) )
		SDL_UnlockSurface( surface );
	return true;
}

} // end of namespace vorn
