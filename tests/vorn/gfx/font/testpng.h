/*
 * Decodes a PNG into a flat list of colours, row by row from the top, without using the engine's
 * own image code. It walks the chunks, joins and inflates the compressed data with zlib, then
 * undoes the filter of each row with the help of the row before it.
 */
#ifndef TESTS_VORN_GFX_FONT_TESTPNG_H
#define TESTS_VORN_GFX_FONT_TESTPNG_H

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "vorn/utils/color/color.h"

namespace vorn {
namespace test {

// Reads the 8-bit RGBA, non-interlaced PNG files that the data generators
// write, so that tests can compare the shipped pictures with what the
// engine makes of them. Answers false for anything else.
inline bool ReadTestPng(const std::string& file, int& width, int& height, std::vector< CColor< unsigned char > >& pixels)
{
	std::ifstream in( file.c_str(), std::ios::binary );
	const std::vector< unsigned char > data( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );
	if( data.size() < 8 )
		return false;
	auto be32 = [&data]( std::size_t at ) { return ( unsigned( data[ at ] ) << 24 ) | ( unsigned( data[ at + 1 ] ) << 16 ) | ( unsigned( data[ at + 2 ] ) << 8 ) | data[ at + 3 ]; };

	std::vector< unsigned char > compressed;
	width = height = 0;
	// A chunk is a length, a kind, the data and a checksum, four bytes each but for the data,
	// hence the step of 12 + length.
	for( std::size_t pos = 8; pos + 8 <= data.size(); )
	{
		const std::size_t length = be32( pos );
		const std::string kind( data.begin() + pos + 4, data.begin() + pos + 8 );
		if( pos + 12 + length > data.size() )
			return false;
		if( kind == "IHDR" )
		{
			width = static_cast< int >( be32( pos + 8 ) );
			height = static_cast< int >( be32( pos + 12 ) );
			// Depth 8, colour type 6 (RGBA) and no interlacing.
			if( data[ pos + 16 ] != 8 || data[ pos + 17 ] != 6 || data[ pos + 20 ] != 0 )
				return false;
		}
		else if( kind == "IDAT" )
		{
			// One zlib stream may be split over several IDAT chunks, so it is inflated only once
			// all are joined.
			compressed.insert( compressed.end(), data.begin() + pos + 8, data.begin() + pos + 8 + length );
		}
		pos += 12 + length;
	}

	const std::size_t stride = static_cast< std::size_t >( width ) * 4;
	// Each row is preceded by its filter byte: a 2 x 2 picture takes (8 + 1) x 2 = 18 bytes.
	std::vector< unsigned char > raw( ( stride + 1 ) * height );
	uLongf rawLength = static_cast< uLongf >( raw.size() );
	if( width <= 0 || height <= 0 || uncompress( raw.data(), &rawLength, compressed.data(), static_cast< uLong >( compressed.size() ) ) != Z_OK || rawLength != raw.size() )
		return false;

	// The row above the first one counts as zeros.
	std::vector< unsigned char > previous( stride, 0 );
	std::vector< unsigned char > row( stride );
	pixels.clear();
	for( int y = 0; y < height; ++y )
	{
		const unsigned char filter = raw[ y * ( stride + 1 ) ];
		const unsigned char* line = &raw[ y * ( stride + 1 ) + 1 ];
		for( std::size_t i = 0; i < stride; ++i )
		{
			const int a = i >= 4 ? row[ i - 4 ] : 0;
			const int b = previous[ i ];
			const int c = i >= 4 ? previous[ i - 4 ] : 0;
			int predictor = 0;
			switch( filter )
			{
			case 1: predictor = a; break;
			case 2: predictor = b; break;
			case 3: predictor = ( a + b ) / 2; break;
			case 4:
			{
				// With a = 10, b = 20 and c = 15, p is 15 and c is nearest. Ties go to a, then b.
				const int p = a + b - c;
				const int pa = std::abs( p - a ), pb = std::abs( p - b ), pc = std::abs( p - c );
				predictor = pa <= pb && pa <= pc ? a : ( pb <= pc ? b : c );
				break;
			}
			default: break;
			}
			// The sum wraps at 256: 250 + 10 gives 4.
			row[ i ] = static_cast< unsigned char >( line[ i ] + predictor );
		}
		for( std::size_t i = 0; i < stride; i += 4 )
			pixels.push_back( CColor< unsigned char >( row[ i ], row[ i + 1 ], row[ i + 2 ], row[ i + 3 ] ) );
		previous = row;
	}
	return true;
}

} // end of namespace test
} // end of namespace vorn

#endif
