#include "vorn/gfx/pngcodec.h"

#include "vorn/utils/filesystem/damagedfiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/vorn/gfx/boundedrun.h"
#include "tests/vorn/gfx/hostilepictures.h"
#include "tests/vorn/gfx/scratchfile.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/filecalls.h"

namespace vorn {
namespace {

using test::ScratchPath;

CPngImage Gradient(int w, int h)
{
	CPngImage image;
	image.width = w;
	image.height = h;
	// Sized once and filled in place: appending four bytes at a time makes
	// GCC's -O3 see an overflow in the vector's growth that cannot happen.
	image.rgba.resize( static_cast< size_t >( w ) * h * 4 );
	unsigned char* out = image.rgba.data();
	for( int y = 0; y < h; ++y )
		for( int x = 0; x < w; ++x )
		{
			*out++ = static_cast< unsigned char >( x * 7 );
			*out++ = static_cast< unsigned char >( y * 3 );
			*out++ = static_cast< unsigned char >( x + y );
			*out++ = static_cast< unsigned char >( 255 - x );
		}
	return image;
}

TEST(PngCodec, RoundTripKeepsPixelsAndTextChunks)
{
	CPngImage image = Gradient( 37, 11 );
	image.texts.emplace_back( "Comment", "Created with LodePNG" );
	image.texts.emplace_back( "Level", "<Level name=\"x\"/>" );
	const std::string file = ScratchPath( "roundtrip.png" );
	ASSERT_TRUE( WritePngFile( file, image ) );

	CPngImage back;
	ASSERT_TRUE( ReadPngFile( file, back ) );
	EXPECT_EQ( 37, back.width );
	EXPECT_EQ( 11, back.height );
	EXPECT_EQ( image.rgba, back.rgba );
	EXPECT_EQ( image.texts, back.texts );
}

TEST(PngCodec, BadFilesGiveAnEmptyImageAndALogLine)
{
	const std::string good = ScratchPath( "good.png" );
	ASSERT_TRUE( WritePngFile( good, Gradient( 64, 64 ) ) );
	std::ifstream in( good, std::ios::binary );
	const std::string bytes( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );

	struct Case { const char* name; std::string content; };
	const Case cases[] = {
		{ "empty.png", "" },
		{ "text.png", "this is not a picture" },
		{ "truncated.png", bytes.substr( 0, bytes.size() / 2 ) },
		{ "header_only.png", bytes.substr( 0, 40 ) },
	};
	for( const Case& c : cases )
	{
		const std::string file = ScratchPath( c.name );
		std::ofstream( file, std::ios::binary ) << c.content;
		test::CLogCapture log;
		CPngImage image;
		image.width = 5;
		EXPECT_FALSE( ReadPngFile( file, image ) ) << c.name;
		EXPECT_EQ( 0, image.width ) << c.name;
		EXPECT_TRUE( image.rgba.empty() ) << c.name;
		EXPECT_FALSE( log.Lines().empty() ) << c.name;
	}

	CPngImage missing;
	EXPECT_FALSE( ReadPngFile( ScratchPath( "no_such_file.png" ), missing ) );
}

// A picture is reached once: its size and its bytes come through one
// descriptor. A good one that could not be opened for a moment, or not read
// through, is unreadable, said with the system's reason, and no damaged
// file: nothing takes it for one to keep aside. A later read gets through.
TEST(PngCodec, APictureIsReachedOnceAndOneThatCouldNotBeOpenedIsNotDamaged)
{
	if( !test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	const std::string folder = std::filesystem::canonical( ScratchPath( "" ) ).string();
	const std::string file = folder + "/my level.png";
	ASSERT_TRUE( WritePngFile( file, Gradient( 9, 7 ) ) );
	{
		const test::CFileCalls calls( folder );
		CPngImage image;
		ASSERT_TRUE( ReadPngFile( file, image ) );
		EXPECT_EQ( 9, image.width );
		EXPECT_EQ( ( std::vector< std::string >{ "openat " + folder, "openat " + file } ), calls.Calls() ) << calls.Joined();
	}

	for( const test::CReadFailure& c : test::ReadFailures() )
	{
		SCOPED_TRACE( c.what );
		damagedfiles::ForgetAll();
		test::CFileCalls calls( folder );
		calls.Fail( file, c );
		test::CLogCapture log;
		CPngImage image;
		CPngReadReport report;
		EXPECT_FALSE( ReadPngFile( file, image, &report ) );
		EXPECT_EQ( PNG_READ_UNREADABLE, report.fault );
		EXPECT_EQ( std::vector< std::string >{ "PNG: could not " + std::string( c.partWay ? "read " : "open " ) + file + " (" +
			std::strerror( c.error ) + ")" }, log.Texts() );
		EXPECT_FALSE( damagedfiles::IsNoted( file ) );
		EXPECT_TRUE( ReadPngFile( file, image ) );
		EXPECT_EQ( 7, image.height );
	}
}

unsigned int Crc32(const std::string& bytes)
{
	unsigned int crc = 0xFFFFFFFFu;
	for( unsigned char byte : bytes )
	{
		crc ^= byte;
		for( int k = 0; k < 8; ++k )
			crc = ( crc >> 1 ) ^ ( 0xEDB88320u & ( 0u - ( crc & 1u ) ) );
	}
	return ~crc;
}

TEST(PngCodec, HugeSizeInTheHeaderIsRefusedBeforeAllocating)
{
	const std::string good = ScratchPath( "small.png" );
	ASSERT_TRUE( WritePngFile( good, Gradient( 4, 4 ) ) );
	std::ifstream in( good, std::ios::binary );
	std::string bytes( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );

	// IHDR's width and height become 60000 x 60000, with a matching CRC.
	for( int i : { 16, 20 } )
	{
		bytes[ i ] = 0; bytes[ i + 1 ] = 0; bytes[ i + 2 ] = static_cast< char >( 0xEA ); bytes[ i + 3 ] = 0x60;
	}
	const unsigned int crc = Crc32( bytes.substr( 12, 17 ) );
	for( int k = 0; k < 4; ++k )
		bytes[ 29 + k ] = static_cast< char >( ( crc >> ( 24 - 8 * k ) ) & 0xFF );
	const std::string huge = ScratchPath( "huge.png" );
	std::ofstream( huge, std::ios::binary ) << bytes;

	test::CLogCapture log;
	CPngImage image;
	EXPECT_FALSE( ReadPngFile( huge, image ) );
	EXPECT_TRUE( image.rgba.empty() );
	EXPECT_FALSE( log.Lines().empty() );
}

TEST(PngCodec, SizeIsReadFromTheHeaderAlone)
{
	const std::string good = ScratchPath( "sized.png" );
	ASSERT_TRUE( WritePngFile( good, Gradient( 37, 11 ) ) );
	std::ifstream in( good, std::ios::binary );
	const std::string bytes( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );
	std::string huge = bytes.substr( 0, 24 );
	huge.replace( 16, 8, std::string( "\xFF\xFF\xFF\xFF\x00\x01\x00\x00", 8 ) );
	std::string notHeader = bytes.substr( 0, 24 );
	notHeader.replace( 12, 4, "IDAT" );

	struct Case { const char* name; std::string content; bool read; int width; int height; };
	const Case cases[] = {
		{ "whole.png", bytes, true, 37, 11 },
		{ "header_only.png", bytes.substr( 0, 24 ), true, 37, 11 },
		{ "huge_header.png", huge, true, 0x7FFFFFFF, 65536 },
		{ "short.png", bytes.substr( 0, 23 ), false, -1, -1 },
		{ "no_ihdr.png", notHeader, false, -1, -1 },
		{ "text.png", "this is not a picture, not at all", false, -1, -1 },
	};
	for( const Case& c : cases )
	{
		const std::string file = ScratchPath( c.name );
		std::ofstream( file, std::ios::binary ) << c.content;
		int width = -1, height = -1;
		EXPECT_EQ( c.read, ReadPngSize( file, width, height ) ) << c.name;
		EXPECT_EQ( c.width, width ) << c.name;
		EXPECT_EQ( c.height, height ) << c.name;
	}
	int width = -1, height = -1;
	EXPECT_FALSE( ReadPngSize( ScratchPath( "no_such_file.png" ), width, height ) );
}

using Texts = std::vector< std::pair< std::string, std::string > >;

CPngImage ReadBytes(const std::string& bytes)
{
	CPngImage image;
	ReadPngData( reinterpret_cast< const unsigned char* >( bytes.data() ), bytes.size(), "bytes.png", image );
	return image;
}

std::string Text(const std::string& key, const std::string& text) { return test::PngChunk( "tEXt", key + '\0' + text ); }
std::string CompressedText(const std::string& key, const std::string& text)
{
	return test::PngChunk( "zTXt", key + std::string( 2, '\0' ) + test::Deflated( text ) );
}
std::string InternationalText(const std::string& key, const std::string& text, bool compressed)
{
	return test::PngChunk( "iTXt", key + '\0' + std::string( 1, compressed ? '\1' : '\0' ) + '\0' + "en" + '\0' + "Schl\xc3\xbcssel" +
									   '\0' + ( compressed ? test::Deflated( text ) : text ) );
}

// All three kinds of text chunk are read, in file order, before and after
// the pixels; an iTXt text arrives as its UTF-8 bytes.
TEST(PngCodec, ReadsEveryKindOfTextChunkInFileOrder)
{
	const std::string level = "<Level version=\"1.3.0\" ><Ball x=\"1\" /></Level>";
	std::string bytes = test::PlainPng( 2, 1, "\x01\x02\x03\x04", Text( "Comment", "plain" ) + CompressedText( "Level", level ) +
																		InternationalText( "Title", "Gr\xc3\xbc\xc3\x9f" "e", false ) );
	// One more after the pixels, before the end chunk.
	bytes.insert( bytes.size() - 12, InternationalText( "Checksum", "abc", true ) );

	const CPngImage image = ReadBytes( bytes );
	EXPECT_EQ( 2, image.width );
	EXPECT_EQ( ( Texts{ { "Comment", "plain" }, { "Level", level }, { "Title", "Gr\xc3\xbc\xc3\x9f" "e" }, { "Checksum", "abc" } } ),
			   image.texts );
}

// A damaged text chunk is skipped with a log line; the picture and the
// other texts still come through.
TEST(PngCodec, DamagedTextChunksAreSkipped)
{
	const std::string good = Text( "Good", "kept" );
	struct Case { const char* what; std::string chunk; };
	const Case cases[] = {
		{ "no zero after the key", test::PngChunk( "tEXt", "keyonly" ) },
		{ "an empty key", test::PngChunk( "tEXt", std::string( "\0text", 5 ) ) },
		{ "a key of 80 characters", Text( std::string( 80, 'k' ), "text" ) },
		{ "an unknown compression method", test::PngChunk( "zTXt", std::string( "Key\0\x01", 5 ) + test::Deflated( "text" ) ) },
		{ "a broken zlib stream", test::PngChunk( "zTXt", std::string( "Key\0\0", 5 ) + "not zlib at all" ) },
		{ "a zlib stream cut short", test::PngChunk( "zTXt", std::string( "Key\0\0", 5 ) + test::Deflated( std::string( 500, 'x' ) ).substr( 0, 8 ) ) },
		{ "an iTXt compression flag of 2", test::PngChunk( "iTXt", std::string( "Key\0\x02\0\0\0text", 12 ) ) },
		{ "an iTXt without its translated key", test::PngChunk( "iTXt", std::string( "Key\0\0\0en", 8 ) ) },
	};
	for( const Case& c : cases )
	{
		test::CLogCapture log;
		const CPngImage image = ReadBytes( test::PlainPng( 1, 1, "\x05\x06\x07\x08", c.chunk + good ) );
		EXPECT_EQ( 1, image.width ) << c.what;
		EXPECT_EQ( ( Texts{ { "Good", "kept" } } ), image.texts ) << c.what;
		EXPECT_FALSE( log.Lines().empty() ) << c.what;
	}
}

// Compressed text can unpack to a thousand times its size: all the text of
// a file shares one budget of 16 MiB of unpacking, past which chunks are
// skipped with a log line, so a small file cannot make the reader take
// gigabytes, nor unpack the same bomb again and again.
TEST(PngCodec, TextBeyondItsBudgetIsSkipped)
{
	const std::string packed = test::Deflated( std::string( 10 * 1024 * 1024, 'b' ) );
	std::string bombs;
	for( int i = 0; i < 40; ++i )
		bombs += test::PngChunk( "zTXt", "Bomb" + std::to_string( i ) + std::string( 2, '\0' ) + packed );
	const std::string bytes = test::PlainPng( 1, 1, "\x01\x01\x01\x01", bombs );
	ASSERT_LT( bytes.size(), 500u * 1024u );

	const test::CBoundedRun run = test::RunBounded( [&]() {
		test::CLogCapture log;
		const CPngImage image = ReadBytes( bytes );
		return image.width == 1 && image.texts.size() == 1 && image.texts[ 0 ].second.size() == 10u * 1024u * 1024u &&
			   log.Contains( "PNG: bytes.png: a text chunk is damaged or too large, and is skipped" );
	} );
	EXPECT_TRUE( run.finished );
	EXPECT_TRUE( run.answer );
	// The kept text and one more being unpacked (with what growing strings
	// and a sanitizer's quarantine hold on the way), not forty.
	EXPECT_LT( run.peakGrowthKb, 64 * 1024 );
}

// Only the chunks the pixels need are read: other chunks, unknown or
// broken, are passed over; an unknown critical one refuses the file.
TEST(PngCodec, ChunksThePixelsDoNotNeedArePassedOver)
{
	const std::string others = test::PngChunk( "prVt", "private" ) + test::PngChunk( "gAMA", "x" ) + test::PngChunk( "sRGB", "\x09" ) +
							   test::PngChunk( "iCCP", std::string( "profile\0\0not zlib", 18 ) ) + test::PngChunk( "sPLT", "broken" ) +
							   test::PngChunk( "tIME", "?" ) + test::PngChunk( "bKGD", "" );
	const CPngImage skipped = ReadBytes( test::PlainPng( 1, 1, "\x01\x02\x03\x04", others ) );
	EXPECT_EQ( ( std::vector< unsigned char >{ 1, 2, 3, 4 } ), skipped.rgba );
	EXPECT_TRUE( skipped.texts.empty() );

	// Transparency still applies: palette entry 1 is see-through.
	const std::string palette = test::PngSignature() + test::PngHeaderChunk( 2, 1, 8, 3 ) +
								test::PngChunk( "PLTE", std::string( "\x10\x20\x30\x40\x50\x60", 6 ) ) +
								test::PngChunk( "tRNS", std::string( "\xff\x00", 2 ) ) +
								test::PngChunk( "IDAT", test::Deflated( std::string( "\0\0\1", 3 ) ) ) + test::PngChunk( "IEND", "" );
	EXPECT_EQ( ( std::vector< unsigned char >{ 0x10, 0x20, 0x30, 0xff, 0x40, 0x50, 0x60, 0x00 } ), ReadBytes( palette ).rgba );

	test::CLogCapture log;
	const CPngImage refused = ReadBytes( test::PlainPng( 1, 1, "\x01\x02\x03\x04", test::PngChunk( "CRIT", "must know" ) ) );
	EXPECT_EQ( 0, refused.width );
	EXPECT_FALSE( log.Lines().empty() );
}

// A size within the limits that the file's bytes cannot hold even packed as
// tightly as deflate can: refused before the rows are allocated.
TEST(PngCodec, SizeBeyondWhatTheBytesCanHoldIsRefusedBeforeAllocating)
{
	const std::string bytes = test::PngSignature() + test::PngHeaderChunk( 8000, 8000 ) +
							  test::PngChunk( "IDAT", test::Deflated( std::string( 100, '\0' ) ) ) + test::PngChunk( "IEND", "" );
	const test::CBoundedRun run = test::RunBounded( [&]() {
		test::CLogCapture log;
		return ReadBytes( bytes ).rgba.empty() &&
			   log.Contains( "PNG: bytes.png is damaged: its size claims more pixels than the file can hold" );
	} );
	EXPECT_TRUE( run.finished );
	EXPECT_TRUE( run.answer );
	EXPECT_LT( run.peakGrowthKb, 16 * 1024 );
}

// Pixels that deflate cannot pack much: the picture takes several IDAT
// chunks, as a level's drawing does.
CPngImage Noise(int w, int h)
{
	CPngImage image;
	image.width = w;
	image.height = h;
	unsigned int seed = 7;
	for( int i = 0; i < w * h * 4; ++i )
	{
		seed = seed * 1103515245u + 12345u;
		image.rgba.push_back( static_cast< unsigned char >( seed >> 16 ) );
	}
	return image;
}

std::string FileBytes(const std::string& file)
{
	std::ifstream in( file, std::ios::binary );
	return std::string( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );
}

// What a read reports and logs, and the image it gives.
struct CRead
{
	bool read;
	CPngImage image;
	CPngReadReport report;
	std::vector< std::pair< std::string, int > > lines;
};

CRead ReadAs(bool pixels, const std::string& file)
{
	test::CLogCapture log;
	CRead result;
	result.read = pixels ? ReadPngFile( file, result.image, &result.report ) : ReadPngFileTexts( file, result.image, &result.report );
	result.lines = log.Lines();
	return result;
}

// A read of the texts alone gives what a whole read gives, the pixels
// apart: the same size and texts, the same refusals with the same reasons
// and log lines, for good files and damaged ones. Where only unpacking the
// pixels would tell, it differs: pixel data split by another chunk are
// refused (a whole read refuses them when the picture is cut short by the
// split and warns when the data after it are more than it needs), and
// pixels packed wrongly under a right CRC pass.
TEST(PngCodec, TextsAloneAreReadAndCheckedAsInAWholeRead)
{
	CPngImage noise = Noise( 120, 90 );
	noise.texts.emplace_back( "QuilloLevel", "<Level version=\"1.8.0\" />" );
	noise.texts.emplace_back( "Checksum", "abc" );
	const std::string noisy = ScratchPath( "noisy.png" );
	ASSERT_TRUE( WritePngFile( noisy, noise ) );
	const std::string good = FileBytes( noisy );
	std::vector< size_t > idats;
	for( size_t at = good.find( "IDAT" ); at != std::string::npos; at = good.find( "IDAT", at + 1 ) )
		idats.push_back( at - 4 );
	ASSERT_GE( idats.size(), 3u );
	const size_t firstText = good.find( "tEXt" ) - 4;
	const size_t end = good.size() - 12;

	std::string allTexts = test::PlainPng( 2, 1, "\x01\x02\x03\x04", Text( "Comment", "plain" ) + CompressedText( "Level", "<Level/>" ) +
																		   InternationalText( "Title", "Gr\xc3\xbc\xc3\x9f" "e", false ) );
	allTexts.insert( allTexts.size() - 12, InternationalText( "Checksum", "abc", true ) );
	const std::string palette = test::PngSignature() + test::PngHeaderChunk( 2, 1, 8, 3 ) +
								test::PngChunk( "PLTE", std::string( "\x10\x20\x30\x40\x50\x60", 6 ) ) +
								test::PngChunk( "tRNS", std::string( "\xff\x00", 2 ) ) + Text( "Key", "text" ) +
								test::PngChunk( "IDAT", test::Deflated( std::string( "\0\0\1", 3 ) ) ) + test::PngChunk( "IEND", "" );
	std::string brokenCrc = good;
	brokenCrc[ idats[ 1 ] + 9 ] ^= 0x40;
	std::string textBetween = good;
	textBetween.insert( idats[ 1 ], Text( "Between", "the pixels" ) );
	std::string idatAfterText = good;
	idatAfterText.insert( end, Text( "After", "the pixels" ) + test::PngChunk( "IDAT", test::Deflated( "more" ) ) );
	std::string sizeBeyond = good;
	sizeBeyond.replace( 8, 25, test::PngHeaderChunk( 8000, 8000 ) );
	std::string critical = good;
	critical.insert( firstText, test::PngChunk( "CRIT", "must know" ) );
	std::string keyless = good;
	keyless.insert( firstText, test::PngChunk( "tEXt", "nokey" ) );
	std::string noEnd = good.substr( 0, end );
	noEnd += Text( "After", "all" );

	struct Case { const char* name; std::string bytes; };
	const Case cases[] = {
		{ "several IDAT chunks", good },
		{ "texts before and after the pixels", allTexts },
		{ "a palette", palette },
		{ "a key without its end", keyless },
		{ "a broken CRC of pixel data", brokenCrc },
		{ "cut inside the pixels", good.substr( 0, idats[ 2 ] + 20 ) },
		{ "cut before the end chunk", good.substr( 0, end ) },
		{ "no end chunk", noEnd },
		{ "more pixels than the bytes hold", sizeBeyond },
		{ "an unknown critical chunk", critical },
		{ "no pixel data", test::PngSignature() + test::PngHeaderChunk( 2, 1 ) + Text( "Key", "text" ) + test::PngChunk( "IEND", "" ) },
		{ "no header", good.substr( 0, 12 ) + "IHDX" + good.substr( 16 ) },
		{ "not a PNG", "GIF89a, not a PNG at all, no, not in the least" },
		{ "empty", "" },
	};
	for( const Case& c : cases )
	{
		const std::string file = ScratchPath( "texts.png" );
		std::ofstream( file, std::ios::binary ) << c.bytes;
		const CRead whole = ReadAs( true, file );
		const CRead texts = ReadAs( false, file );
		EXPECT_EQ( whole.read, texts.read ) << c.name;
		EXPECT_EQ( whole.report.fault, texts.report.fault ) << c.name;
		EXPECT_EQ( whole.report.unterminatedTextKey, texts.report.unterminatedTextKey ) << c.name;
		EXPECT_EQ( whole.image.width, texts.image.width ) << c.name;
		EXPECT_EQ( whole.image.height, texts.image.height ) << c.name;
		EXPECT_EQ( whole.image.texts, texts.image.texts ) << c.name;
		EXPECT_EQ( whole.lines, texts.lines ) << c.name;
		EXPECT_TRUE( texts.image.rgba.empty() ) << c.name;
	}
	const CRead read = ReadAs( false, noisy );
	EXPECT_TRUE( read.read );
	EXPECT_EQ( noise.texts, read.image.texts );
	EXPECT_TRUE( read.lines.empty() );

	struct Split { const char* name; std::string bytes; bool wholeRead; };
	const Split splits[] = {
		{ "a text between IDAT chunks", textBetween, false },
		{ "an IDAT chunk after a text", idatAfterText, true },
	};
	for( const Split& c : splits )
	{
		const std::string file = ScratchPath( "split.png" );
		std::ofstream( file, std::ios::binary ) << c.bytes;
		EXPECT_EQ( c.wholeRead, ReadAs( true, file ).read ) << c.name;
		const CRead texts = ReadAs( false, file );
		EXPECT_FALSE( texts.read ) << c.name;
		EXPECT_EQ( PNG_READ_DAMAGED, texts.report.fault ) << c.name;
		EXPECT_EQ( ( std::vector< std::pair< std::string, int > >{
					   { "PNG: " + file + " is damaged: its pixel data are split by another chunk", CLog::LINE_ERROR } } ),
				   texts.lines ) << c.name;
	}

	// The last IDAT chunk's data changed, with a CRC to match.
	const size_t last = idats.back();
	const size_t length = static_cast< unsigned char >( good[ last + 3 ] ) + 256u * static_cast< unsigned char >( good[ last + 2 ] );
	std::string data = good.substr( last + 8, length );
	data[ data.size() / 2 ] ^= 0x5A;
	data[ data.size() - 1 ] ^= 0x5A;
	const std::string wrongPixels = good.substr( 0, last ) + test::PngChunk( "IDAT", data ) + good.substr( last + 12 + length );
	const std::string file = ScratchPath( "wrong_pixels.png" );
	std::ofstream( file, std::ios::binary ) << wrongPixels;
	EXPECT_EQ( PNG_READ_DAMAGED, ReadAs( true, file ).report.fault );
	const CRead passed = ReadAs( false, file );
	EXPECT_TRUE( passed.read );
	EXPECT_EQ( noise.texts, passed.image.texts );
}

TEST(PngCodec, RefusesToWriteWhatIsNotAnImage)
{
	test::CLogCapture log;
	CPngImage broken = Gradient( 4, 4 );
	broken.rgba.pop_back();
	EXPECT_FALSE( WritePngFile( ScratchPath( "broken.png" ), broken ) );
	EXPECT_FALSE( WritePngFile( "/no/such/folder/x.png", Gradient( 2, 2 ) ) );
	ASSERT_EQ( 3u, log.Lines().size() );
	EXPECT_EQ( "Could not save /no/such/folder/x.png: No such file or directory", log.Lines()[ 1 ].first );
}

// A save that fails once the file is open (here libpng refuses a text chunk
// without a key) keeps the old file whole and leaves nothing beside it.
TEST(PngCodec, FailedSaveLeavesTheOldFileWhole)
{
	test::CLogCapture log;
	const std::string file = ScratchPath( "kept.png" );
	const CPngImage old = Gradient( 5, 3 );
	ASSERT_TRUE( WritePngFile( file, old ) );

	CPngImage refused = Gradient( 9, 9 );
	refused.texts.emplace_back( "", "no key" );
	EXPECT_FALSE( WritePngFile( file, refused ) );
	EXPECT_FALSE( log.Lines().empty() );

	CPngImage back;
	ASSERT_TRUE( ReadPngFile( file, back ) );
	EXPECT_EQ( old.rgba, back.rgba );
	EXPECT_FALSE( std::ifstream( file + ".part" ).good() );

	// A good save still replaces it.
	ASSERT_TRUE( WritePngFile( file, Gradient( 9, 9 ) ) );
	ASSERT_TRUE( ReadPngFile( file, back ) );
	EXPECT_EQ( 9, back.width );
	EXPECT_FALSE( std::ifstream( file + ".part" ).good() );
}

// Pictures are saved through the one save path: a player's level picture
// that could not be read is kept beside before a new one takes its place.
TEST(PngCodec, ASaveOverAPictureThatFailedToReadKeepsItBeside)
{
	const std::string file = ScratchPath( "my level.png" );
	std::remove( ( file + ".damaged" ).c_str() );
	{
		std::ofstream out( file.c_str(), std::ios::binary );
		out << "\x89PNG cut off";
	}
	CPngImage image;
	EXPECT_FALSE( ReadPngFile( file, image ) );

	ASSERT_TRUE( WritePngFile( file, Gradient( 3, 3 ) ) );
	ASSERT_TRUE( ReadPngFile( file, image ) );
	EXPECT_EQ( 3, image.width );
	std::ifstream kept( ( file + ".damaged" ).c_str(), std::ios::binary );
	std::string bytes( ( std::istreambuf_iterator< char >( kept ) ), std::istreambuf_iterator< char >() );
	EXPECT_EQ( "\x89PNG cut off", bytes );
	damagedfiles::ForgetAll();
}

} // namespace
} // namespace vorn
