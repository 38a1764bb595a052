#include "vorn/gfx/pngcodec.h"

#include <algorithm>
#include <csetjmp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <png.h>
#include <zlib.h>

#include "vorn/log.h"
#include "vorn/utils/filesystem/damagedfiles.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/userfolders.h"

namespace vorn {

namespace {

// Larger images than this are refused before anything is allocated, so a
// hostile header cannot ask for gigabytes.
const png_uint_32 maxSide = 8192;

// Files and text are read whole into memory, so both have a ceiling.
const int maxFileBytes = 64 * 1024 * 1024;
const size_t maxTextBytes = 16 * 1024 * 1024;

// "IDAT" as libpng numbers the chunk being read.
const png_uint_32 idatType = 0x49444154u;

// The most bytes deflate can unpack from one (about 1032), with room to
// spare.
const double maxDeflateRatio = 1100.0;

void OnPngError(png_structp png, png_const_charp message)
{
	CLog::GetSingleton()->Error() << "PNG: " << message << std::endl;
	png_longjmp( png, 1 );
}

void OnPngWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
	static_cast< std::string* >( png_get_io_ptr( png ) )->append( reinterpret_cast< const char* >( data ), length );
}

void FlushNothing(png_structp) {}

// Everything after the error jump point lives here, so that no object of
// the caller's frame is in use when libpng jumps back.
__attribute__(( noinline ))
void WriteImage(png_structp png, png_infop info, std::string* bytes, const CPngImage& image, std::vector< png_text >& texts)
{
	png_set_write_fn( png, bytes, &AppendBytes, &FlushNothing );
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

// What a read needs besides libpng's own state: the bytes, where the next
// read starts, and the text chunks, which are read here rather than by
// libpng so that all the text of a file shares one size budget.
struct CReadContext
{
	const unsigned char* data;
	size_t size;
	size_t at;
	const std::string* name;
	CPngImage* image;
	size_t textBytes;
	bool warned;
	CPngReadReport* report;
	// Whether the pixels are unpacked; without them every IDAT chunk is
	// still read whole and its CRC checked, and then dropped.
	bool pixels;
	// Whether an IDAT chunk was met, and whether it was the chunk read
	// last, when they are not unpacked.
	bool idatMet;
	bool afterIdat;
};

CReadContext* Context(png_structp png) { return static_cast< CReadContext* >( png_get_error_ptr( png ) ); }

void OnReadError(png_structp png, png_const_charp message)
{
	CLog::GetSingleton()->Error() << "PNG: " << *Context( png )->name << " is damaged: " << message << std::endl;
	png_longjmp( png, 1 );
}

// Only the first warning of a file is logged: a damaged file can give one
// for every chunk.
void OnReadWarning(png_structp png, png_const_charp message)
{
	CReadContext* context = Context( png );
	// IDAT chunks that are not unpacked look to libpng like more pixel data
	// than the picture needs when they follow one another, as they do in
	// every file whose pixels take more than one chunk; pixel data split by
	// another chunk are refused in OnUnknownChunk.
	if( !context->pixels && png_get_io_chunk_type( png ) == idatType )
		return;
	if( context->warned )
		return;
	context->warned = true;
	CLog::GetSingleton()->Warning() << "PNG: " << *context->name << ": " << message << std::endl;
}

// A read past the end is an error: the file was cut short, or a chunk claims
// more bytes than the file holds.
void ReadBytes(png_structp png, png_bytep out, size_t length)
{
	CReadContext* context = Context( png );
	if( length > context->size - context->at )
	{
		context->report->fault = PNG_READ_TRUNCATED;
		png_error( png, "the file ends early" );
	}
	std::memcpy( out, context->data + context->at, length );
	context->at += length;
}

// The text of a compressed chunk, or false when it is not a whole zlib
// stream or would take more than budget bytes.
bool Inflate(const unsigned char* data, size_t size, size_t budget, std::string& text)
{
	z_stream stream = z_stream();
	if( inflateInit( &stream ) != Z_OK )
		return false;
	stream.next_in = const_cast< unsigned char* >( data );
	stream.avail_in = static_cast< uInt >( std::min< size_t >( size, std::numeric_limits< uInt >::max() ) );
	unsigned char piece[ 16384 ];
	int result = Z_OK;
	while( result == Z_OK && text.size() <= budget )
	{
		stream.next_out = piece;
		stream.avail_out = sizeof( piece );
		// Z_BUF_ERROR, which ends the loop, means no progress is possible:
		// the stream was cut short.
		result = inflate( &stream, Z_NO_FLUSH );
		text.append( reinterpret_cast< const char* >( piece ), sizeof( piece ) - stream.avail_out );
	}
	inflateEnd( &stream );
	return result == Z_STREAM_END && text.size() <= budget;
}

// Cuts the zero-terminated field at data[at], moving at past the zero.
bool TakeField(const unsigned char* data, size_t size, size_t& at, std::string& field)
{
	const unsigned char* end = static_cast< const unsigned char* >( std::memchr( data + at, 0, size - at ) );
	if( end == nullptr )
		return false;
	field.assign( reinterpret_cast< const char* >( data + at ), end - ( data + at ) );
	at = static_cast< size_t >( end - data ) + 1;
	return true;
}

// tEXt, zTXt and iTXt: keyword, zero, then the text as it is (tEXt), or
// compressed (zTXt), or after a compression flag, a method, a language tag
// and a translated keyword, compressed or not (iTXt).
bool ReadTextChunk(const png_unknown_chunk& chunk, size_t budget, std::string& key, std::string& text)
{
	const unsigned char* data = chunk.data;
	const size_t size = chunk.size;
	size_t at = 0;
	if( data == nullptr || !TakeField( data, size, at, key ) || key.empty() || key.size() > 79 )
		return false;

	bool compressed = false;
	if( std::memcmp( chunk.name, "zTXt", 4 ) == 0 )
	{
		if( at >= size || data[ at ] != 0 )
			return false;
		++at;
		compressed = true;
	}
	else if( std::memcmp( chunk.name, "iTXt", 4 ) == 0 )
	{
		if( size - at < 2 || data[ at ] > 1 || data[ at + 1 ] != 0 )
			return false;
		compressed = data[ at ] == 1;
		at += 2;
		std::string language, translated;
		if( !TakeField( data, size, at, language ) || !TakeField( data, size, at, translated ) )
			return false;
	}

	if( compressed )
		return Inflate( data + at, size - at, budget, text );
	if( size - at > budget )
		return false;
	text.assign( reinterpret_cast< const char* >( data + at ), size - at );
	return true;
}

int OnUnknownChunk(png_structp png, png_unknown_chunkp chunk)
{
	CReadContext* context = Context( png );
	const bool isIdat = std::memcmp( chunk->name, "IDAT", 4 ) == 0;
	// The pixel data of a read without pixels: read whole and CRC-checked
	// by libpng, then dropped here unpacked.
	if( !context->pixels )
	{
		// Pixel data after another chunk: unpacked, they would be damaged
		// (the picture cut short) or more than the picture needs. Without
		// unpacking them, which cannot be told, so the file is refused.
		if( isIdat && context->idatMet && !context->afterIdat )
		{
			context->report->fault = PNG_READ_DAMAGED;
			png_error( png, "its pixel data are split by another chunk" );
		}
		context->idatMet = context->idatMet || isIdat;
		context->afterIdat = isIdat;
		if( isIdat )
			return 1;
	}
	// An unknown critical chunk changes how the picture is to be read:
	// libpng refuses the file when it is not handled.
	if( ( chunk->name[ 0 ] & 0x20 ) == 0 )
		return 0;
	const bool isText = std::memcmp( chunk->name, "tEXt", 4 ) == 0 || std::memcmp( chunk->name, "zTXt", 4 ) == 0 ||
						std::memcmp( chunk->name, "iTXt", 4 ) == 0;
	if( !isText )
		return 1;

	if( chunk->data == nullptr || std::memchr( chunk->data, 0, chunk->size ) == nullptr )
		context->report->unterminatedTextKey = true;
	std::string key, text;
	if( !ReadTextChunk( *chunk, maxTextBytes - context->textBytes, key, text ) ||
		key.size() > maxTextBytes - context->textBytes - text.size() )
	{
		// What was unpacked counts even so: once the budget is spent, more
		// compressed chunks are not unpacked again and again up to it.
		context->textBytes = std::min( maxTextBytes, context->textBytes + text.size() );
		png_warning( png, "a text chunk is damaged or too large, and is skipped" );
		return 1;
	}
	context->textBytes += key.size() + text.size();
	// Unpacking grew the text by doubling; it is kept at its own size.
	text.shrink_to_fit();
	context->image->texts.emplace_back( std::move( key ), std::move( text ) );
	return 1;
}

__attribute__(( noinline ))
void ReadImage(png_structp png, png_infop info, CPngImage& image, std::vector< png_bytep >& rows)
{
	CReadContext* context = Context( png );
	png_set_read_fn( png, context, &ReadBytes );
	png_set_sig_bytes( png, 8 );
	png_set_user_limits( png, maxSide, maxSide );
	// No chunk can be longer than the file: a longer claim is refused before
	// libpng allocates it.
	png_set_chunk_malloc_max( png, context->size );
	// libpng itself reads only the chunks the pixels need (IHDR, PLTE, tRNS,
	// IDAT, IEND); every other chunk reaches OnUnknownChunk, within the
	// limit above, and only the text chunks are kept.
	png_set_keep_unknown_chunks( png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1 );
	png_set_keep_unknown_chunks( png, PNG_HANDLE_CHUNK_ALWAYS, reinterpret_cast< png_const_bytep >( "tEXt\0zTXt\0iTXt\0" ), 3 );
	// Without pixels the IDAT chunks come here too, so libpng never starts
	// to unpack them.
	if( !context->pixels )
		png_set_keep_unknown_chunks( png, PNG_HANDLE_CHUNK_ALWAYS, reinterpret_cast< png_const_bytep >( "IDAT\0" ), 1 );
	png_set_read_user_chunk_fn( png, nullptr, &OnUnknownChunk );
	context->at = 8;
	png_read_info( png, info );

	// Deflate packs at most about 1032 bytes into one: a picture whose
	// pixels need more than that many times the file's size cannot be in the
	// file, and is refused before its rows are allocated.
	const png_uint_32 width = png_get_image_width( png, info );
	const png_uint_32 height = png_get_image_height( png, info );
	const double packedBytes = static_cast< double >( width ) * height * png_get_channels( png, info ) *
							   png_get_bit_depth( png, info ) / 8.0;
	if( packedBytes > maxDeflateRatio * static_cast< double >( context->size ) )
	{
		context->report->fault = PNG_READ_DAMAGED;
		png_error( png, "its size claims more pixels than the file can hold" );
	}
	if( !context->pixels )
	{
		image.width = static_cast< int >( width );
		image.height = static_cast< int >( height );
		png_read_end( png, info );
		return;
	}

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

	image.width = static_cast< int >( width );
	image.height = static_cast< int >( height );
	image.rgba.resize( static_cast< size_t >( width ) * height * 4 );
	rows.resize( height );
	for( png_uint_32 y = 0; y < height; ++y )
		rows[ y ] = image.rgba.data() + static_cast< size_t >( y ) * width * 4;
	png_read_image( png, rows.data() );
	png_read_end( png, info );
}

// The whole file into bytes; false on any failure, with the reason logged
// by libpng's error handler where it has one.
bool EncodePng(const CPngImage& image, std::string& bytes)
{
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

	WriteImage( png, info, &bytes, image, texts );
	png_destroy_write_struct( &png, &info );
	return true;
}

bool DecodePng(const unsigned char* data, size_t size, const std::string& name, bool pixels, CPngImage& image,
			   CPngReadReport* report);

bool ReadPngFileAs(const std::string& file, bool pixels, CPngImage& image, CPngReadReport* report)
{
	image = CPngImage();
	CPngReadReport ownReport;
	if( report == nullptr )
		report = &ownReport;
	*report = CPngReadReport();

	// Reached once: the size is the opened file's, and a file noted as
	// damaged is the one read, whatever the path names by now.
	const readablefile::COpenFile opened = readablefile::OpenOnce( file );
	if( !opened.IsOpen() )
	{
		// Only a file that was read can be damaged.
		CLog::GetSingleton()->Error() << "PNG: could not open " << file << " (" << std::strerror( opened.error ) << ")" << std::endl;
		report->fault = PNG_READ_UNREADABLE;
		return false;
	}
	std::string bytes;
	const int error = readablefile::ReadRest( opened, bytes, maxFileBytes );
	if( error == EFBIG )
	{
		CLog::GetSingleton()->Error() << "PNG: " << file << " is larger than " << maxFileBytes << " bytes, it is not read" << std::endl;
		report->fault = PNG_READ_FILE_TOO_LARGE;
	}
	else if( error != 0 )
	{
		CLog::GetSingleton()->Error() << "PNG: could not read " << file << " (" << std::strerror( error ) << ")" << std::endl;
		report->fault = PNG_READ_UNREADABLE;
		return false;
	}
	else if( DecodePng( reinterpret_cast< const unsigned char* >( bytes.data() ), bytes.size(), file, pixels, image, report ) )
		return true;
	// A player's picture that was read but is no picture is kept when a
	// save goes over it.
	damagedfiles::NoteDamagedFile( file, opened.status );
	return false;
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

	// Through the one save path: on the disk beside the file first, then
	// renamed over it, so that a failed save (a full disk, a refused chunk,
	// a kill) leaves the old file whole.
	std::string bytes;
	if( !EncodePng( image, bytes ) || !userfolders::ReplaceFile( file, bytes ) )
	{
		CLog::GetSingleton()->Error() << "PNG: could not write " << file << std::endl;
		return false;
	}
	return true;
}

bool ReadPngFile(const std::string& file, CPngImage& image, CPngReadReport* report)
{
	return ReadPngFileAs( file, true, image, report );
}

bool ReadPngFileTexts(const std::string& file, CPngImage& image, CPngReadReport* report)
{
	return ReadPngFileAs( file, false, image, report );
}

bool ReadPngData(const unsigned char* data, size_t size, const std::string& name, CPngImage& image, CPngReadReport* report)
{
	CPngReadReport ownReport;
	return DecodePng( data, size, name, true, image, report ? report : &ownReport );
}

namespace {

bool DecodePng(const unsigned char* data, size_t size, const std::string& name, bool pixels, CPngImage& image,
			   CPngReadReport* const report)
{
	image = CPngImage();
	*report = CPngReadReport();

	// The signature and the header chunk with its size are looked at before
	// libpng is, so that each refusal has its reason and a picture beyond
	// the limit is never started on.
	const size_t headerEnd = 8 + 4 + 4 + 13 + 4;
	if( data != nullptr && size >= 8 && !IsPngData( data, size ) )
	{
		report->fault = PNG_READ_NOT_PNG;
		CLog::GetSingleton()->Error() << "PNG: " << name << " is not a PNG file" << std::endl;
		return false;
	}
	if( data == nullptr || size < headerEnd )
	{
		report->fault = PNG_READ_TOO_SHORT;
		CLog::GetSingleton()->Error() << "PNG: " << name << " is too short for a PNG file" << std::endl;
		return false;
	}
	int width = 0, height = 0;
	if( !ReadPngSize( data, size, width, height ) )
	{
		report->fault = PNG_READ_NO_HEADER;
		CLog::GetSingleton()->Error() << "PNG: " << name << " is damaged: its first chunk is not the header" << std::endl;
		return false;
	}
	if( width > static_cast< int >( maxSide ) || height > static_cast< int >( maxSide ) )
	{
		report->fault = PNG_READ_PICTURE_TOO_LARGE;
		CLog::GetSingleton()->Error() << "PNG: " << name << " is refused: its picture of " << width << " x " << height
			<< " pixels is larger than " << maxSide << " x " << maxSide << std::endl;
		return false;
	}

	CReadContext context = { data, size, 0, &name, &image, 0, false, report, pixels, false, false };
	png_structp png = png_create_read_struct( PNG_LIBPNG_VER_STRING, &context, &OnReadError, &OnReadWarning );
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
		image = CPngImage();
		if( report->fault == PNG_READ_OK )
			report->fault = PNG_READ_DAMAGED;
		return false;
	}

	ReadImage( png, info, image, rows );
	png_destroy_read_struct( &png, &info, nullptr );
	return true;
}

} // namespace

bool ReadPngSize(const std::string& file, int& width, int& height)
{
	// Pipes and devices are not opened: opening a pipe waits for a writer.
	const userpath::CDescriptor in( userpath::OpenForReading( file ) );
	unsigned char header[ 24 ] = {};
	return in.IsOpen() && readablefile::ReadUpTo( in.Get(), reinterpret_cast< char* >( header ), sizeof( header ) ) == sizeof( header ) &&
		   ReadPngSize( header, sizeof( header ), width, height );
}

bool ReadPngSize(const unsigned char* data, size_t size, int& width, int& height)
{
	if( data == nullptr || size < 24 || png_sig_cmp( data, 0, 8 ) != 0 || std::memcmp( data + 12, "IHDR", 4 ) != 0 )
		return false;

	const auto side = [data](int at) {
		const png_uint_32 value = ( static_cast< png_uint_32 >( data[ at ] ) << 24 ) | ( data[ at + 1 ] << 16 ) |
								  ( data[ at + 2 ] << 8 ) | data[ at + 3 ];
		return static_cast< int >( std::min< png_uint_32 >( value, std::numeric_limits< int >::max() ) );
	};
	width = side( 16 );
	height = side( 20 );
	return true;
}

bool IsPngData(const unsigned char* data, size_t size)
{
	return data != nullptr && size >= 8 && png_sig_cmp( data, 0, 8 ) == 0;
}

} // end of namespace vorn
