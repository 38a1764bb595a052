// Our XML reader and writer side by side with pugixml on the same files of
// about 1 MB each: a level-like tree (objects with attributes, point lists
// and notes), 40 chains of 1,000 nested elements, one long text full of
// escaped characters, and the level-like tree again on one line; and, run
// from the source folder, on the game's shipped levels and solutions
// (data/levels/island1 and island2, each file read once a round). For each it
// prints the time to parse the file, to free the tree and to write it back
// (processor time of the thread, median of alternating rounds), the median
// and the range of the ratios of ours to pugixml's in pairs of rounds (one
// with each side first, see yardstickrounds.h), and the heap
// the parsed tree holds (what malloc counts as in use, read before and after
// the parse).
//
// A measuring tool only, never part of the game or the test run; pugixml
// (Debian's libpugixml-dev) is linked here and nowhere else. Build it with
// -DVORN_BENCHMARKS=ON -DVORN_XML_YARDSTICK=ON and run it with an optional
// round count (default 16; an odd one is made even), or with "--write FOLDER" to leave the files there
// for profiling. "--parse ours|pugixml FILE..." only reads each file once
// with one side and frees the tree, for counting instructions under
// callgrind, e.g. with --toggle-collect=ParseOnce*.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "benchmarks/yardstickrounds.h"

#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

using namespace vorn;

namespace {

size_t HeapInUse()
{
	return mallinfo2().uordblks;
}

const size_t fileBytes = 1024 * 1024;

// Objects with three attributes, eight points and a note each, as a level's
// drawings are stored.
void WriteLevelLike(const std::string& path)
{
	CXmlNode* level = CXmlNode::Create();
	level->SetName( "Level" );
	level->AddAttribute( "version", CAnyContainer( std::string( "1.3.0" ) ) );
	std::ostringstream size;
	for( int i = 0; size.tellp() < static_cast< std::streamoff >( fileBytes ); ++i )
	{
		CXmlNode* object = CXmlNode::Create();
		object->SetName( "Object" );
		object->AddAttribute( "id", CAnyContainer( i ) );
		object->AddAttribute( "type", CAnyContainer( std::string( "drawing" ) ) );
		object->AddAttribute( "name", CAnyContainer( "stroke " + std::to_string( i ) ) );
		level->AddChild( object );
		for( int p = 0; p < 8; ++p )
		{
			object->AddChild( ValueToXmlNode( i * 0.37f + p * 1.25f, "x" ) );
			object->AddChild( ValueToXmlNode( p * -0.5f, "y" ) );
		}
		object->AddChild( ValueToXmlNode( std::string( "A line of text with \"quotes\" & more" ), "Note" ) );
		if( i % 200 == 0 )
		{
			size.str( "" );
			CXmlStreamHandler().WriteNode( level, size );
		}
	}
	SaveXmlTree( level, path );
	ReleaseXmlNode( level );
}

// The level-like tree on one line, its lines trimmed and joined, as the
// level text that level pictures carry.
void WriteLevelLine(const std::string& path)
{
	WriteLevelLike( path );
	std::ifstream in( path, std::ios::binary );
	std::string line;
	std::string joined;
	while( std::getline( in, line ) )
	{
		const std::string::size_type first = line.find_first_not_of( " \t\r" );
		if( first != std::string::npos )
			joined.append( line, first, line.find_last_not_of( " \t\r" ) + 1 - first );
	}
	in.close();
	std::ofstream( path, std::ios::binary | std::ios::trunc ) << joined;
}

// Chains of nested elements, each ending in a short content; a tag a line,
// without indentation.
void WriteChains(const std::string& path)
{
	CXmlNode* root = CXmlNode::Create();
	root->SetName( "Chains" );
	for( int c = 0; c < 40; ++c )
	{
		CXmlNode* at = root;
		for( int d = 0; d < 1000; ++d )
		{
			CXmlNode* link = CXmlNode::Create();
			link->SetName( "ChainLink" );
			at->AddChild( link );
			at = link;
		}
		at->SetContent( "end of chain " + std::to_string( c ) );
	}
	std::ostringstream compact;
	CXmlStreamHandler writer;
	writer.SetCompact( true );
	writer.WriteNode( root, compact );
	std::string text = compact.str();
	std::string lines;
	lines.reserve( text.size() * 2 );
	for( char c : text )
	{
		lines += c;
		if( c == '>' )
			lines += '\n';
	}
	std::ofstream( path, std::ios::binary ) << lines;
	ReleaseXmlNode( root );
}

// One element whose text is about 1 MB of words, markup characters and
// line breaks, written escaped.
void WriteEscapedText(const std::string& path)
{
	std::string text;
	for( int i = 0; text.size() < fileBytes * 8 / 10; ++i )
		text += "if a < b && c > d then say \"yes\" or 'no' " + std::to_string( i ) + ( i % 8 == 7 ? "\n" : " " );
	CXmlNode* root = CXmlNode::Create();
	root->SetName( "Text" );
	CXmlNode* body = CXmlNode::Create();
	body->SetName( "Body" );
	body->SetContent( "" );
	root->AddChild( body );
	// Stored as it is; the writer escapes it.
	body->SetContent( text );
	SaveXmlTree( root, path );
	ReleaseXmlNode( root );
}

// One side's times of one round.
struct CRound
{
	double parse = 0, release = 0, write = 0;
};

// Both sides' rounds add up the times of several files.
void operator+=(CRound& sum, const CRound& round)
{
	sum.parse += round.parse;
	sum.release += round.release;
	sum.write += round.write;
}

// One round of ours; heap keeps the most the tree held.
CRound MeasureOurs(const std::string& path, size_t& heap)
{
	// The node pool keeps blocks of earlier trees, which the new tree
	// would fill unseen: emptied first (no node lives here), the heap
	// figure holds every block this tree takes.
	CMemoryPoolObject< CXmlNode, 5000 >::GetPool().Clear();
	CRound round;
	const size_t before = HeapInUse();
	double start = yardstick::ThreadMilliseconds();
	CXmlNode* root = LoadXmlTree( path );
	round.parse = yardstick::ThreadMilliseconds() - start;
	heap = std::max( heap, HeapInUse() - before );

	start = yardstick::ThreadMilliseconds();
	SaveXmlTree( root, path + ".ours" );
	round.write = yardstick::ThreadMilliseconds() - start;

	start = yardstick::ThreadMilliseconds();
	ReleaseXmlNode( root );
	round.release = yardstick::ThreadMilliseconds() - start;
	std::remove( ( path + ".ours" ).c_str() );
	return round;
}

// One round of pugixml; heap keeps the most the tree held.
CRound MeasurePugixml(const std::string& path, size_t& heap)
{
	CRound round;
	const size_t before = HeapInUse();
	double start = yardstick::ThreadMilliseconds();
	pugi::xml_document* document = new pugi::xml_document;
	document->load_file( path.c_str() );
	round.parse = yardstick::ThreadMilliseconds() - start;
	heap = std::max( heap, HeapInUse() - before );

	start = yardstick::ThreadMilliseconds();
	document->save_file( ( path + ".pugixml" ).c_str() );
	round.write = yardstick::ThreadMilliseconds() - start;

	start = yardstick::ThreadMilliseconds();
	delete document;
	round.release = yardstick::ThreadMilliseconds() - start;
	std::remove( ( path + ".pugixml" ).c_str() );
	return round;
}

// The files of the game's levels and solutions under data/levels, when
// run from the source folder: copied into folder, as the measures write
// beside the file they read. Empty when there are none.
std::vector< std::string > CopyShippedLevels(const std::string& folder)
{
	std::vector< std::string > copies;
	for( const char* island : { "island1", "island2" } )
	{
		for( int level = 1; level <= 20; ++level )
		{
			for( const char* kind : { "", ".solution" } )
			{
				const std::string name = "level" + std::to_string( level ) + kind + ".xml";
				std::ifstream in( std::string( "data/levels/" ) + island + "/" + name, std::ios::binary );
				if( !in )
					continue;
				const std::string copy = folder + "/" + island + "-" + name;
				std::ofstream( copy, std::ios::binary ) << in.rdbuf();
				copies.push_back( copy );
			}
		}
	}
	return copies;
}

// Times the files, each read once a round by both sides, and prints their
// row.
void MeasureFiles(const char* name, const std::vector< std::string >& paths, int runs)
{
	double bytes = 0;
	for( const std::string& path : paths )
		bytes += static_cast< double >( std::ifstream( path, std::ios::binary | std::ios::ate ).tellg() );
	yardstick::CRounds parse, release, write;
	size_t oursHeap = 0, theirHeap = 0;
	for( int i = 0; i < runs; ++i )
	{
		CRound ours, theirs;
		for( const std::string& path : paths )
		{
			if( i % 2 == 0 )
			{
				ours += MeasureOurs( path, oursHeap );
				theirs += MeasurePugixml( path, theirHeap );
			}
			else
			{
				theirs += MeasurePugixml( path, theirHeap );
				ours += MeasureOurs( path, oursHeap );
			}
		}
		parse.Add( ours.parse, theirs.parse );
		release.Add( ours.release, theirs.release );
		write.Add( ours.write, theirs.write );
	}
	const double mb = 1024.0 * 1024.0;
	std::printf( "%-13s %6.0f | %8.2f %8.2f %5.2f %5.2f-%5.2f | %8.2f %8.2f %6.1f | %8.2f %8.2f %5.2f | %7.2f %7.2f %5.2f\n", name,
				 bytes / 1024.0, parse.Ours(), parse.Theirs(), parse.Ratio(), parse.LowestRatio(), parse.HighestRatio(), release.Ours(),
				 release.Theirs(), release.Ratio(), write.Ours(), write.Theirs(), write.Ratio(), oursHeap / mb, theirHeap / mb,
				 static_cast< double >( oursHeap ) / static_cast< double >( theirHeap ) );
}

// One read of the file by one side, the tree freed; apart so that an
// instruction counter can be limited to it. False when nothing was read.
__attribute__(( noinline )) bool ParseOnceOurs(const std::string& path)
{
	CXmlNode* root = LoadXmlTree( path );
	const bool read = root != nullptr;
	ReleaseXmlNode( root );
	return read;
}

__attribute__(( noinline )) bool ParseOncePugixml(const std::string& path)
{
	pugi::xml_document document;
	return static_cast< bool >( document.load_file( path.c_str() ) );
}

} // namespace

int main(int argc, char** argv)
{
	// "--parse ours|pugixml FILE...": each file read once by one side.
	if( argc > 3 && std::string( argv[ 1 ] ) == "--parse" )
	{
		const bool ours = std::string( argv[ 2 ] ) == "ours";
		if( !ours && std::string( argv[ 2 ] ) != "pugixml" )
		{
			std::fprintf( stderr, "usage: %s --parse ours|pugixml FILE...\n", argv[ 0 ] );
			return 1;
		}
		int failed = 0;
		for( int i = 3; i < argc; ++i )
		{
			if( !( ours ? ParseOnceOurs( argv[ i ] ) : ParseOncePugixml( argv[ i ] ) ) )
			{
				std::fprintf( stderr, "not read: %s\n", argv[ i ] );
				++failed;
			}
		}
		return failed == 0 ? 0 : 1;
	}
	// "--write FOLDER": only writes the files there, for profiling.
	if( argc > 2 && std::string( argv[ 1 ] ) == "--write" )
	{
		WriteLevelLike( std::string( argv[ 2 ] ) + "/level-like.xml" );
		WriteChains( std::string( argv[ 2 ] ) + "/chains.xml" );
		WriteEscapedText( std::string( argv[ 2 ] ) + "/escaped-text.xml" );
		WriteLevelLine( std::string( argv[ 2 ] ) + "/level-line.xml" );
		return 0;
	}
	const int runs = yardstick::PairedRounds( argc > 1 ? std::atoi( argv[ 1 ] ) : 16 );
	if( runs <= 0 )
	{
		std::fprintf( stderr, "usage: %s [runs]\n", argv[ 0 ] );
		return 1;
	}
	// Freed memory stays in the heap's pools instead of going back to the
	// system between runs, so that both sides are timed the same way.
	mallopt( M_TRIM_THRESHOLD, 256 * 1024 * 1024 );
	mallopt( M_MMAP_THRESHOLD, 256 * 1024 * 1024 );

	const std::string folder = "/tmp/vorn_xml_yardstick_" + std::to_string( getpid() );
	const std::string mkdir = "mkdir -p " + folder;
	if( std::system( mkdir.c_str() ) != 0 )
		return 1;
	struct CFile { const char* name; std::function< void(const std::string&) > write; };
	const CFile files[] = {
		{ "level-like", WriteLevelLike },
		{ "chains", WriteChains },
		{ "escaped-text", WriteEscapedText },
		{ "level-line", WriteLevelLine },
	};

	yardstick::PrintLoad();
	std::printf( "%-13s %6s | %8s %8s %5s %11s | %8s %8s %6s | %8s %8s %5s | %7s %7s %5s\n", "file", "KB", "parse ms", "pugixml",
				 "ratio", "range", "free ms", "pugixml", "ratio", "write ms", "pugixml", "ratio", "heap MB", "pugixml", "ratio" );
	for( const CFile& file : files )
	{
		const std::string path = folder + "/" + file.name + ".xml";
		file.write( path );
		MeasureFiles( file.name, { path }, runs );
		std::remove( path.c_str() );
	}
	const std::vector< std::string > shipped = CopyShippedLevels( folder );
	if( !shipped.empty() )
		MeasureFiles( "shipped", shipped, runs );
	else
		std::printf( "(no shipped levels: run it from the source folder to time them too)\n" );
	std::printf( "thread processor time, median of %d alternating rounds; ratio is the median of the ratios of ours to pugixml's in "
				 "pairs of rounds, one with each side first, range their lowest and highest\n", runs );
	yardstick::PrintLoad();
	const std::string rmdir = "rm -rf " + folder;
	return std::system( rmdir.c_str() ) == 0 ? 0 : 1;
}
