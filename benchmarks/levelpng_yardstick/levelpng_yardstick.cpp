// Reading one level PNG as the editor does (ReadLevelPngXml: the file
// decoded by our codec, the level text checked against its checksum and the
// game's version, and parsed by our XML reader), side by side with a
// yardstick that only decodes the same file with plain libpng and parses its
// level text with pugixml. The files: the test level
// (tests/quillo_full/data/levels/current.xml, so run it from the source
// folder), the game's shipped levels (data/levels/island1/level1..10.xml,
// 40-48 KB of text: the size players meet) and the test level's three bodies
// repeated to 90, 300, 1,000 and 3,000, to show how a read grows with the
// file. Each is saved as the game saves a level PNG (the level written
// compact, its checksum and versions, a drawing's picture). For each it
// prints the time of one read for both, as the processor time of the
// reading thread (median of rounds that alternate the side going first, so
// that a busy moment of the machine weighs on both alike), the median and
// the range of the ratios in pairs of rounds (one with each side first, see
// yardstickrounds.h), and the ratio of the whole process's
// processor time too: a long level's checksum is computed on a second thread
// while the text is parsed.
//
// A measuring tool only, never part of the game or the test run; pugixml
// (Debian's libpugixml-dev) is linked here and nowhere else. Build it with
// -DVORN_BENCHMARKS=ON -DQUILLO_LEVELPNG_YARDSTICK=ON in a Release build and
// run it with an optional run count (default 16; an odd one is made even). With "parts" after the
// count it also prints where one read of ours spends its time (best of the
// runs for each part): the PNG's texts read, the level text checked against
// its checksum, parsed, and the tree released. With "only NAME" after the
// count it reads that level alone (e.g. "only '3,000 bodies'").

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <png.h>
#include <pugixml.hpp>

#include "benchmarks/yardstickrounds.h"

#include "quillo_full/levelpng.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlparser.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace {

typedef std::chrono::steady_clock CClock;

double MillisecondsSince(CClock::time_point start)
{
	return std::chrono::duration< double, std::milli >( CClock::now() - start ).count();
}

// A picture as a level's drawing looks: strokes on transparent black.
vorn::CPngImage Picture()
{
	vorn::CPngImage picture;
	picture.width = quillo::LEVEL_PNG_WIDTH;
	picture.height = quillo::LEVEL_PNG_HEIGHT;
	picture.rgba.assign( static_cast< size_t >( picture.width ) * picture.height * 4, 0 );
	for( int x = 10; x < 246; ++x )
	{
		for( int y : { 150 + x / 20, 151 + x / 20, 152 + x / 20, 20 + ( x * 7 ) % 120 } )
		{
			unsigned char* pixel = &picture.rgba[ ( static_cast< size_t >( y ) * picture.width + x ) * 4 ];
			pixel[ 0 ] = static_cast< unsigned char >( 40 + x / 2 );
			pixel[ 1 ] = 70;
			pixel[ 2 ] = static_cast< unsigned char >( 200 - x / 2 );
			pixel[ 3 ] = 255;
		}
	}
	return picture;
}

std::string CompactText(const vorn::CXmlNode* root)
{
	std::ostringstream text;
	vorn::CXmlStreamHandler writer;
	writer.SetCompact( true );
	writer.WriteNode( root, text );
	return text.str();
}

// The test level with the bodies of its world repeated the times given.
std::string LevelText(const std::string& file, int repeats)
{
	vorn::CXmlNode* root = vorn::LoadXmlTree( file );
	if( root == nullptr )
		return std::string();
	std::string text = CompactText( root );
	vorn::ReleaseXmlNode( root );
	const std::string::size_type first = text.find( "<Body " );
	const std::string::size_type end = text.find( "</Bodies>" );
	if( repeats > 1 && first != std::string::npos && end != std::string::npos && first < end )
	{
		const std::string bodies = text.substr( first, end - first );
		std::string more;
		for( int i = 1; i < repeats; ++i )
			more += bodies;
		text.insert( end, more );
	}
	return text;
}

std::string ReadFile(const std::string& file)
{
	std::ifstream in( file.c_str(), std::ios::binary );
	return std::string( std::istreambuf_iterator< char >( in ), std::istreambuf_iterator< char >() );
}

struct CMemoryReader
{
	const std::string* bytes;
	size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length)
{
	CMemoryReader* reader = static_cast< CMemoryReader* >( png_get_io_ptr( png ) );
	if( length > reader->bytes->size() - reader->at )
		png_error( png, "the file ends early" );
	std::memcpy( out, reader->bytes->data() + reader->at, length );
	reader->at += length;
}

// The yardstick: the file read, decoded into 8-bit RGBA with its text
// chunks by plain libpng, and the level text parsed by pugixml. Answers the
// number of the level's parts, so that nothing is optimised away.
__attribute__(( noinline )) size_t YardstickRead(const std::string& file)
{
	const std::string bytes = ReadFile( file );
	png_structp png = png_create_read_struct( PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr );
	png_infop info = png_create_info_struct( png );
	std::vector< unsigned char > pixels;
	std::vector< png_bytep > rows;
	std::string level;
	if( setjmp( png_jmpbuf( png ) ) )
	{
		png_destroy_read_struct( &png, &info, nullptr );
		return 0;
	}
	CMemoryReader reader = { &bytes, 0 };
	png_set_read_fn( png, &reader, &ReadFromMemory );
	png_read_info( png, info );
	png_set_expand( png );
	png_set_strip_16( png );
	png_set_gray_to_rgb( png );
	png_set_filler( png, 0xFF, PNG_FILLER_AFTER );
	png_read_update_info( png, info );
	const png_uint_32 width = png_get_image_width( png, info );
	const png_uint_32 height = png_get_image_height( png, info );
	pixels.resize( static_cast< size_t >( width ) * height * 4 );
	rows.resize( height );
	for( png_uint_32 y = 0; y < height; ++y )
		rows[ y ] = pixels.data() + static_cast< size_t >( y ) * width * 4;
	png_read_image( png, rows.data() );
	png_read_end( png, info );
	png_textp texts = nullptr;
	const int count = png_get_text( png, info, &texts, nullptr );
	for( int i = 0; i < count; ++i )
		if( std::strcmp( texts[ i ].key, "QuilloLevel" ) == 0 )
			level.assign( texts[ i ].text, texts[ i ].text_length );
	png_destroy_read_struct( &png, &info, nullptr );

	pugi::xml_document document;
	if( !document.load_buffer( level.data(), level.size() ) )
		return 0;
	size_t elements = 0;
	for( pugi::xml_node child : document.document_element().children() )
		elements += child.type() == pugi::node_element;
	return elements;
}

__attribute__(( noinline )) size_t OurRead(const std::string& file)
{
	vorn::CXmlNode* root = quillo::ReadLevelPngXml( file );
	if( root == nullptr )
		return 0;
	const size_t children = static_cast< size_t >( root->GetChildCount() );
	vorn::ReleaseXmlNode( root );
	return children;
}

// The parts of ReadLevelPngXml, each timed alone on the same file.
struct CParts
{
	double texts = 1e30;
	double checksum = 1e30;
	double parse = 1e30;
	double release = 1e30;
};

void TimeParts(const std::string& file, int reads, CParts& parts, size_t& sink)
{
	CClock::time_point start = CClock::now();
	std::string level;
	for( int i = 0; i < reads; ++i )
	{
		vorn::CPngImage image;
		vorn::ReadPngFileTexts( file, image );
		sink += image.texts.size();
		if( !image.texts.empty() )
			level = std::move( image.texts.front().second );
	}
	parts.texts = std::min( parts.texts, MillisecondsSince( start ) / reads );

	start = CClock::now();
	for( int i = 0; i < reads; ++i )
		sink += static_cast< size_t >( vorn::CFileSystemUtils::ChecksumString( level, 32 )[ 0 ] );
	parts.checksum = std::min( parts.checksum, MillisecondsSince( start ) / reads );

	double parse = 0, release = 0;
	for( int i = 0; i < reads; ++i )
	{
		start = CClock::now();
		vorn::CXmlHandler handler;
		vorn::CXmlParser parser;
		parser.SetHandler( &handler );
		parser.ParseString( level );
		vorn::CXmlNode* root = handler.GetRootNode();
		parse += MillisecondsSince( start );
		start = CClock::now();
		sink += root ? static_cast< size_t >( root->GetChildCount() ) : 0;
		vorn::ReleaseXmlNode( root );
		release += MillisecondsSince( start );
	}
	parts.parse = std::min( parts.parse, parse / reads );
	parts.release = std::min( parts.release, release / reads );
}

// The milliseconds of one read, of the thread and of the process.
struct CReadTime
{
	double thread = 0;
	double process = 0;
};

template< typename Read >
CReadTime RoundMilliseconds(Read read, const std::string& file, int reads, size_t& sink)
{
	const double thread = yardstick::ThreadMilliseconds();
	const double process = yardstick::ProcessMilliseconds();
	for( int i = 0; i < reads; ++i )
		sink += read( file );
	CReadTime time;
	time.thread = ( yardstick::ThreadMilliseconds() - thread ) / reads;
	time.process = ( yardstick::ProcessMilliseconds() - process ) / reads;
	return time;
}

struct CCase
{
	std::string name;
	std::string source;
	int repeats;
	int reads;
};

} // namespace

int main(int argc, char** argv)
{
	const int runs = yardstick::PairedRounds( argc > 1 ? std::max( 1, std::atoi( argv[ 1 ] ) ) : 16 );
	const bool showParts = argc > 2 && std::strcmp( argv[ 2 ], "parts" ) == 0;
	// "only NAME" after the count: that level alone, as for counting
	// instructions under callgrind.
	const char* only = argc > 3 && std::strcmp( argv[ 2 ], "only" ) == 0 ? argv[ 3 ] : nullptr;
	vorn::CLog::GetSingleton()->SetFileMinType( vorn::CLog::LINE_ERROR + 1 );
	// Freed memory stays in the heap's pools instead of going back to the
	// system between reads: otherwise whichever side's large blocks the heap
	// happens to return pays for faulting them in again, and the ratios of
	// the rounds swing by four times and more.
	mallopt( M_TRIM_THRESHOLD, 256 * 1024 * 1024 );
	mallopt( M_MMAP_THRESHOLD, 256 * 1024 * 1024 );
	const char* folder = std::getenv( "TMPDIR" );
	const std::string prefix = std::string( folder ? folder : "/tmp" ) + "/quillo_levelpng_yardstick_";

	const std::string testLevel = "tests/quillo_full/data/levels/current.xml";
	std::vector< CCase > cases;
	cases.push_back( { "test level", testLevel, 1, 200 } );
	for( int level = 1; level <= 10; ++level )
		cases.push_back( { "island1 " + std::to_string( level ), "data/levels/island1/level" + std::to_string( level ) + ".xml", 1, 50 } );
	cases.push_back( { "90 bodies", testLevel, 30, 50 } );
	cases.push_back( { "300 bodies", testLevel, 100, 20 } );
	cases.push_back( { "1,000 bodies", testLevel, 333, 10 } );
	cases.push_back( { "3,000 bodies", testLevel, 1000, 10 } );

	size_t sink = 0;
	yardstick::CRounds shipped, shippedProcess;
	yardstick::PrintLoad();
	std::printf( "%-14s %10s %9s %11s %6s %11s %7s", "level", "text bytes", "ours ms", "libpng+pugi", "ratio", "range", "process" );
	if( showParts )
		std::printf( " | %9s %9s %9s %9s", "texts", "checksum", "parse", "release" );
	std::printf( "\n" );
	std::vector< std::pair< CReadTime, CReadTime > > shippedRounds( static_cast< size_t >( runs ) );
	for( size_t c = 0; c < cases.size(); ++c )
	{
		const CCase& level = cases[ c ];
		if( only && level.name != only )
			continue;
		const std::string text = LevelText( level.source, level.repeats );
		if( text.empty() )
		{
			std::fprintf( stderr, "run it from the source folder: %s is missing\n", level.source.c_str() );
			return 1;
		}
		const std::string file = prefix + std::to_string( c ) + ".png";
		if( !quillo::WriteLevelPng( file, text, Picture() ) || OurRead( file ) == 0 || YardstickRead( file ) == 0 )
		{
			std::fprintf( stderr, "the level PNG of %s does not read back\n", level.name.c_str() );
			return 1;
		}
		yardstick::CRounds thread, process;
		CParts parts;
		const bool isShipped = level.name.compare( 0, 7, "island1" ) == 0;
		for( int run = 0; run < runs; ++run )
		{
			CReadTime ours, theirs;
			if( run % 2 == 0 )
			{
				ours = RoundMilliseconds( OurRead, file, level.reads, sink );
				theirs = RoundMilliseconds( YardstickRead, file, level.reads, sink );
			}
			else
			{
				theirs = RoundMilliseconds( YardstickRead, file, level.reads, sink );
				ours = RoundMilliseconds( OurRead, file, level.reads, sink );
			}
			thread.Add( ours.thread, theirs.thread );
			process.Add( ours.process, theirs.process );
			if( isShipped )
			{
				CReadTime& all = shippedRounds[ static_cast< size_t >( run ) ].first;
				CReadTime& allTheirs = shippedRounds[ static_cast< size_t >( run ) ].second;
				all.thread += ours.thread;
				all.process += ours.process;
				allTheirs.thread += theirs.thread;
				allTheirs.process += theirs.process;
			}
			if( showParts )
				TimeParts( file, level.reads, parts, sink );
		}
		std::printf( "%-14s %10zu %9.3f %11.3f %6.2f %5.2f-%5.2f %7.2f", level.name.c_str(), text.size(), thread.Ours(), thread.Theirs(),
					 thread.Ratio(), thread.LowestRatio(), thread.HighestRatio(), process.Ratio() );
		if( showParts )
			std::printf( " | %9.3f %9.3f %9.3f %9.3f", parts.texts, parts.checksum, parts.parse, parts.release );
		std::printf( "\n" );
		std::remove( file.c_str() );
	}
	for( const auto& round : shippedRounds )
	{
		shipped.Add( round.first.thread, round.second.thread );
		shippedProcess.Add( round.first.process, round.second.process );
	}
	if( !only )
		std::printf( "%-14s %10s %9.3f %11.3f %6.2f %5.2f-%5.2f %7.2f\n", "island1 all", "", shipped.Ours(), shipped.Theirs(), shipped.Ratio(),
				 shipped.LowestRatio(), shipped.HighestRatio(), shippedProcess.Ratio() );
	std::printf( "thread processor time of one read, median of %d alternating rounds; ratio is the median of the ratios of ours "
				 "to the yardstick's in pairs of rounds, one with each side first, range their lowest and highest, process the same of the "
				 "process's processor time\n", runs );
	yardstick::PrintLoad();
	return sink == 0 ? 1 : 0;
}
