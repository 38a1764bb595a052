// Our XML reader and writer side by side with pugixml on the same files of
// about 1 MB each: a level-like tree (objects with attributes, point lists
// and notes), 40 chains of 1,000 nested elements, one long text full of
// escaped characters, and the level-like tree again on one line. For each it prints, best of the runs,
// the time to parse the file, to free the tree and to write it back, and
// the heap the parsed tree holds (what malloc counts as in use, read before
// and after the parse), and the ratios of ours to pugixml's.
//
// A measuring tool only, never part of the game or the test run; pugixml
// (Debian's libpugixml-dev) is linked here and nowhere else. Build it with
// -DVORN_BENCHMARKS=ON -DVORN_XML_YARDSTICK=ON and run it with an optional
// run count (default 15), or with "--write FOLDER" to leave the files there
// for profiling.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

using namespace vorn;

namespace {

typedef std::chrono::steady_clock CClock;

double MillisecondsSince(CClock::time_point start)
{
	return std::chrono::duration< double, std::milli >( CClock::now() - start ).count();
}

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

struct CFigures
{
	double parse = 1e30, release = 1e30, write = 1e30;
	size_t heap = 0;
};

void Keep(double& best, double ms) { best = std::min( best, ms ); }

// One round of ours, kept into figures.
void MeasureOurs(const std::string& path, CFigures& figures)
{
	// The node pool keeps blocks of earlier trees, which the new tree
	// would fill unseen: emptied first (no node lives here), the heap
	// figure holds every block this tree takes.
	CMemoryPoolObject< CXmlNode, 5000 >::GetPool().Clear();
	const size_t before = HeapInUse();
	CClock::time_point start = CClock::now();
	CXmlNode* root = LoadXmlTree( path );
	Keep( figures.parse, MillisecondsSince( start ) );
	figures.heap = std::max( figures.heap, HeapInUse() - before );

	start = CClock::now();
	SaveXmlTree( root, path + ".ours" );
	Keep( figures.write, MillisecondsSince( start ) );

	start = CClock::now();
	ReleaseXmlNode( root );
	Keep( figures.release, MillisecondsSince( start ) );
	std::remove( ( path + ".ours" ).c_str() );
}

// One round of pugixml, kept into figures.
void MeasurePugixml(const std::string& path, CFigures& figures)
{
	const size_t before = HeapInUse();
	CClock::time_point start = CClock::now();
	pugi::xml_document* document = new pugi::xml_document;
	document->load_file( path.c_str() );
	Keep( figures.parse, MillisecondsSince( start ) );
	figures.heap = std::max( figures.heap, HeapInUse() - before );

	start = CClock::now();
	document->save_file( ( path + ".pugixml" ).c_str() );
	Keep( figures.write, MillisecondsSince( start ) );

	start = CClock::now();
	delete document;
	Keep( figures.release, MillisecondsSince( start ) );
	std::remove( ( path + ".pugixml" ).c_str() );
}

} // namespace

int main(int argc, char** argv)
{
	// "--write FOLDER": only writes the files there, for profiling.
	if( argc > 2 && std::string( argv[ 1 ] ) == "--write" )
	{
		WriteLevelLike( std::string( argv[ 2 ] ) + "/level-like.xml" );
		WriteChains( std::string( argv[ 2 ] ) + "/chains.xml" );
		WriteEscapedText( std::string( argv[ 2 ] ) + "/escaped-text.xml" );
		WriteLevelLine( std::string( argv[ 2 ] ) + "/level-line.xml" );
		return 0;
	}
	const int runs = argc > 1 ? std::atoi( argv[ 1 ] ) : 15;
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

	std::printf( "%-13s %8s | %9s %9s %6s | %9s %9s %6s | %9s %9s %6s | %8s %8s %6s\n", "file", "KB", "parse ms", "pugixml", "ratio",
				 "free ms", "pugixml", "ratio", "write ms", "pugixml", "ratio", "heap MB", "pugixml", "ratio" );
	for( const CFile& file : files )
	{
		const std::string path = folder + "/" + file.name + ".xml";
		file.write( path );
		std::ifstream in( path, std::ios::binary | std::ios::ate );
		const double kilobytes = static_cast< double >( in.tellg() ) / 1024.0;
		// Rounds alternate, so that both sides meet the same moments of a
		// busy machine.
		CFigures ours;
		CFigures yardstick;
		for( int i = 0; i < runs; ++i )
		{
			MeasureOurs( path, ours );
			MeasurePugixml( path, yardstick );
		}
		const double mb = 1024.0 * 1024.0;
		std::printf( "%-13s %8.0f | %9.2f %9.2f %6.2f | %9.2f %9.2f %6.2f | %9.2f %9.2f %6.2f | %8.2f %8.2f %6.2f\n", file.name, kilobytes,
					 ours.parse, yardstick.parse, ours.parse / yardstick.parse, ours.release, yardstick.release,
					 ours.release / yardstick.release, ours.write, yardstick.write, ours.write / yardstick.write, ours.heap / mb,
					 yardstick.heap / mb, static_cast< double >( ours.heap ) / static_cast< double >( yardstick.heap ) );
		std::remove( path.c_str() );
	}
	std::printf( "best of %d alternating runs each; ratio is ours / pugixml\n", runs );
	const std::string rmdir = "rm -rf " + folder;
	return std::system( rmdir.c_str() ) == 0 ? 0 : 1;
}
