#include "vorn/gfx/pngcodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <png.h>

#include "vorn/log.h"

namespace vorn {

namespace {

// Larger images than this are refused before anything is allocated, so a
// hostile header cannot ask for gigabytes.
const png_uint_32 maxSide = 8192;

class CFile
{
public:
	CFile(const std::string& name, const char* mode) : myFile( std::fopen( name.c_str(), mode ) ) {}
	~CFile() { if( myFile ) std::fclose( myFile ); }
	FILE* Get() const { return myFile; }
	// Closes now, answering whether everything reached the disk.
	bool Close()
	{
		const bool ok = myFile != nullptr && std::fclose( myFile ) == 0;
		myFile = nullptr;
		return ok;
	}

private:
	FILE* myFile;
};

void OnPngError(png_structp png, png_const_charp message)
{
	CLog::GetSingleton()->Error() << "PNG: " << message << std::endl;
	png_longjmp( png, 1 );
}

void OnPngWarning(png_structp, png_const_charp) {}

// Everything after the error jump point lives here, so that no object of
// the caller's frame is in use when libpng jumps back.
__attribute__(( noinline ))
void WriteImage(png_structp png, png_infop info, FILE* file, const CPngImage& image, std::vector< png_text >& texts)
{
	png_init_io( png, file );
	png_set_compression_window_bits( png, 11 );
	png_set_IHDR( png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
				  PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT );
	for( size_t i = 0; i < texts.size(); ++i )
	{
		texts[ i ].compression = PNG_TEXT_COMPRESSION_NONE;
		texts[ i ].key = const_cast< char* >( image.texts[ i ].first.c_str() );
		texts[ i ].text = const_cast< char* >( image.texts[ i ].second.c_str() );
		texts[ i ].text_length = image.texts[ i ].second.size();
	}
	if( !texts.empty() )
		png_set_text( png, info, texts.data(), static_cast< int >( texts.size() ) );

	png_write_info( png, info );
	const size_t stride = static_cast< size_t >( image.width ) * 4;
	for( int y = 0; y < image.height; ++y )
		png_write_row( png, image.rgba.data() + stride * y );
	png_write_end( png, info );
}

__attribute__(( noinline ))
void ReadImage(png_structp png, png_infop info, FILE* file, CPngImage& image, std::vector< png_bytep >& rows)
{
	png_init_io( png, file );
	png_set_sig_bytes( png, 8 );
	png_set_user_limits( png, maxSide, maxSide );
	png_read_info( png, info );

	// Every kind of PNG becomes 8-bit RGBA.
	const int colorType = png_get_color_type( png, info );
	if( colorType == PNG_COLOR_TYPE_PALETTE )
		png_set_palette_to_rgb( png );
	if( colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA )
		png_set_gray_to_rgb( png );
	if( png_get_bit_depth( png, info ) < 8 )
		png_set_packing( png );
	if( png_get_valid( png, info, PNG_INFO_tRNS ) )
		png_set_tRNS_to_alpha( png );
	png_set_strip_16( png );
	png_set_filler( png, 0xFF, PNG_FILLER_AFTER );
	png_set_interlace_handling( png );
	png_read_update_info( png, info );

	const png_uint_32 width = png_get_image_width( png, info );
	const png_uint_32 height = png_get_image_height( png, info );
	image.width = static_cast< int >( width );
	image.height = static_cast< int >( height );
	image.rgba.resize( static_cast< size_t >( width ) * height * 4 );
	rows.resize( height );
	for( png_uint_32 y = 0; y < height; ++y )
		rows[ y ] = image.rgba.data() + static_cast< size_t >( y ) * width * 4;
	png_read_image( png, rows.data() );
	png_read_end( png, info );

	png_textp texts = nullptr;
	const int count = png_get_text( png, info, &texts, nullptr );
	for( int i = 0; i < count; ++i )
		image.texts.emplace_back( texts[ i ].key, std::string( texts[ i ].text, texts[ i ].text_length ) );

}

// Writes the whole file; false on any failure, with the reason logged by
// libpng's error handler where it has one.
bool WritePart(const std::string& partName, const CPngImage& image)
{
	CFile out( partName, "wb" );
	if( out.Get() == nullptr )
		return false;

	png_structp png = png_create_write_struct( PNG_LIBPNG_VER_STRING, nullptr, &OnPngError, &OnPngWarning );
	png_infop info = png ? png_create_info_struct( png ) : nullptr;
	if( info == nullptr )
	{
		png_destroy_write_struct( &png, nullptr );
		return false;
	}

	std::vector< png_text > texts( image.texts.size() );
	if( setjmp( png_jmpbuf( png ) ) )
	{
		png_destroy_write_struct( &png, &info );
		return false;
	}

	WriteImage( png, info, out.Get(), image, texts );
	png_destroy_write_struct( &png, &info );
	return out.Close();
}

} // namespace

bool WritePngFile(const std::string& file, const CPngImage& image)
{
	if( image.width <= 0 || image.height <= 0 ||
		image.rgba.size() != static_cast< size_t >( image.width ) * image.height * 4 )
	{
		CLog::GetSingleton()->Error() << "PNG: nothing to write to " << file << std::endl;
		return false;
	}

	// Written beside the file first and renamed over it, so that a failed
	// save (a full disk, a refused chunk) leaves the old file whole.
	const std::string partName = file + ".part";
	if( !WritePart( partName, image ) || std::rename( partName.c_str(), file.c_str() ) != 0 )
	{
		std::remove( partName.c_str() );
		CLog::GetSingleton()->Error() << "PNG: could not write " << file << std::endl;
		return false;
	}
	return true;
}

bool ReadPngFile(const std::string& file, CPngImage& image)
{
	image = CPngImage();
	CFile in( file, "rb" );
	if( in.Get() == nullptr )
	{
		CLog::GetSingleton()->Error() << "PNG: could not open " << file << std::endl;
		return false;
	}

	unsigned char signature[ 8 ] = {};
	if( std::fread( signature, 1, 8, in.Get() ) != 8 || png_sig_cmp( signature, 0, 8 ) != 0 )
	{
		CLog::GetSingleton()->Error() << "PNG: " << file << " is not a PNG file" << std::endl;
		return false;
	}

	png_structp png = png_create_read_struct( PNG_LIBPNG_VER_STRING, nullptr, &OnPngError, &OnPngWarning );
	png_infop info = png ? png_create_info_struct( png ) : nullptr;
	if( info == nullptr )
	{
		png_destroy_read_struct( &png, nullptr, nullptr );
		return false;
	}

	// Declared before setjmp: a jump back must not skip a destructor.
	std::vector< png_bytep > rows;
	if( setjmp( png_jmpbuf( png ) ) )
	{
		png_destroy_read_struct( &png, &info, nullptr );
		CLog::GetSingleton()->Error() << "PNG: " << file << " is damaged" << std::endl;
		image = CPngImage();
		return false;
	}

	ReadImage( png, info, in.Get(), image, rows );
	png_destroy_read_struct( &png, &info, nullptr );
	return true;
}

bool ReadPngSize(const std::string& file, int& width, int& height)
{
	CFile in( file, "rb" );
	unsigned char header[ 24 ] = {};
	if( in.Get() == nullptr || std::fread( header, 1, sizeof( header ), in.Get() ) != sizeof( header ) ||
		png_sig_cmp( header, 0, 8 ) != 0 || std::memcmp( header + 12, "IHDR", 4 ) != 0 )
		return false;

	const auto side = [&header](int at) {
		const png_uint_32 value = ( static_cast< png_uint_32 >( header[ at ] ) << 24 ) | ( header[ at + 1 ] << 16 ) |
								  ( header[ at + 2 ] << 8 ) | header[ at + 3 ];
		return static_cast< int >( std::min< png_uint_32 >( value, std::numeric_limits< int >::max() ) );
	};
	width = side( 16 );
	height = side( 20 );
	return true;
}

} // end of namespace vorn
