// Compares two screen snapshots (PNG files of one size) pixel by pixel.
//
//   snapshot_compare <a.png> <b.png> <tolerance> [<x> <y> <radius>]
//
// Every pixel outside the optional disc must have each of its red, green and
// blue channels within the tolerance of the other picture's; the disc leaves
// out what may differ on purpose (a sprite that turns at its own pace).
// Prints the number of pixels compared, how many are off, the largest
// difference and the first pixel off; answers 0 when none is off.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vorn/gfx/pngcodec.h"

int main(int argc, char** argv)
{
	if( argc != 4 && argc != 7 )
	{
		std::fprintf( stderr, "usage: snapshot_compare <a.png> <b.png> <tolerance> [<x> <y> <radius>]\n" );
		return 2;
	}
	vorn::CPngImage a, b;
	if( !vorn::ReadPngFile( argv[ 1 ], a ) || !vorn::ReadPngFile( argv[ 2 ], b ) )
	{
		std::printf( "cannot read the snapshots\n" );
		return 1;
	}
	if( a.width != b.width || a.height != b.height )
	{
		std::printf( "the snapshots differ in size: %d x %d and %d x %d\n", a.width, a.height, b.width, b.height );
		return 1;
	}
	const int tolerance = std::atoi( argv[ 3 ] );
	const bool disc = argc == 7;
	const long cx = disc ? std::atol( argv[ 4 ] ) : 0, cy = disc ? std::atol( argv[ 5 ] ) : 0, r = disc ? std::atol( argv[ 6 ] ) : 0;

	long compared = 0, off = 0;
	int largest = 0;
	std::string first;
	for( int y = 0; y < a.height; ++y )
	{
		for( int x = 0; x < a.width; ++x )
		{
			if( disc && ( x - cx ) * ( x - cx ) + ( y - cy ) * ( y - cy ) <= r * r )
				continue;
			++compared;
			const unsigned char* p = a.rgba.data() + ( static_cast< size_t >( y ) * a.width + x ) * 4;
			const unsigned char* q = b.rgba.data() + ( static_cast< size_t >( y ) * b.width + x ) * 4;
			int difference = 0;
			for( int c = 0; c < 3; ++c )
				difference = std::max( difference, std::abs( p[ c ] - q[ c ] ) );
			largest = std::max( largest, difference );
			if( difference <= tolerance )
				continue;
			if( off++ == 0 )
				first = std::to_string( x ) + "," + std::to_string( y ) + ": (" + std::to_string( p[ 0 ] ) + "," + std::to_string( p[ 1 ] ) + "," +
						std::to_string( p[ 2 ] ) + ") and (" + std::to_string( q[ 0 ] ) + "," + std::to_string( q[ 1 ] ) + "," + std::to_string( q[ 2 ] ) + ")";
		}
	}
	std::printf( "%ld pixels compared, %ld off by more than %d, largest difference %d%s%s\n", compared, off, tolerance, largest,
				 off ? ", first at " : "", first.c_str() );
	return off == 0 ? 0 : 1;
}
