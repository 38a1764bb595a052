// Parses a large generated XML file the way the game reads its levels and
// drawings, and prints the throughput. Not a test: run it by hand,
//   vorn_xml_benchmark [megabytes] [repetitions]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

using namespace vorn;

namespace {

// A steady clock never runs backwards, so a change of the system time during a run cannot distort
// a measurement.
typedef std::chrono::steady_clock CClock;

double MillisecondsSince( CClock::time_point start )
{
	return std::chrono::duration< double, std::milli >( CClock::now() - start ).count();
}

// A level-like document: objects with attributes, nested point lists and
// some free text, until it reaches about the given size.
CXmlNode* MakeDocument( size_t bytes )
{
	CXmlNode* level = CXmlNode::Create();
	level->SetName( "Level" );
	level->AddAttribute( "version", CAnyContainer( std::string( "1.3.0" ) ) );

	// The size is only estimated, never measured: each object counts 140 + 8 * 52 + 44 = 600
	// bytes. The limit is tested before an object is begun, so the last one is always finished; 1
	// MB (1048576 bytes) gives 1748 objects.
	size_t estimate = 0;
	for( int i = 0; estimate < bytes; ++i )
	{
		CXmlNode* object = CXmlNode::Create();
		object->SetName( "Object" );
		object->AddAttribute( "id", CAnyContainer( i ) );
		object->AddAttribute( "type", CAnyContainer( std::string( "drawing" ) ) );
		// The & and the angle brackets must be escaped in XML, so every object makes the writer
		// escape and the parser decode.
		object->AddAttribute( "name", CAnyContainer( std::string( "stroke & <shape> " ) + std::to_string( i ) ) );
		level->AddChild( object );
		estimate += 140;

		for( int p = 0; p < 8; ++p )
		{
			object->AddChild( ValueToXmlNode( i * 0.37f + p * 1.25f, "x" ) );
			object->AddChild( ValueToXmlNode( p * -0.5f, "y" ) );
			estimate += 2 * 26;
		}
		object->AddChild( ValueToXmlNode( std::string( "A line of text with \"quotes\" & more" ), "Note" ) );
		estimate += 44;
	}
	return level;
}

} // end of anonymous namespace

int main( int argc, char** argv )
{
	// Text that is not a number converts to 0 and so ends in the usage message below.
	const double megabytes = argc > 1 ? std::atof( argv[ 1 ] ) : 1.0;
	const int repetitions = argc > 2 ? std::atoi( argv[ 2 ] ) : 20;
	if( megabytes <= 0.0 || repetitions <= 0 )
	{
		std::fprintf( stderr, "usage: %s [megabytes] [repetitions]\n", argv[ 0 ] );
		return 1;
	}

	// The process id keeps runs at the same time from overwriting each other's file.
	const std::string path = "/tmp/vorn_xml_benchmark_" + std::to_string( getpid() ) + ".xml";
	CXmlNode* document = MakeDocument( static_cast< size_t >( megabytes * 1024 * 1024 ) );

	CClock::time_point start = CClock::now();
	if( !SaveXmlTree( document, path ) )
	{
		std::fprintf( stderr, "could not write %s\n", path.c_str() );
		ReleaseXmlNode( document );
		return 1;
	}
	const double writeMs = MillisecondsSince( start );
	ReleaseXmlNode( document );

	// Opened at its end, so the read position is the file's real size, which the throughput uses
	// instead of the estimate.
	std::ifstream file( path.c_str(), std::ios::binary | std::ios::ate );
	const double fileMegabytes = static_cast< double >( file.tellg() ) / ( 1024.0 * 1024.0 );
	file.close();

	double best = 1e30;
	double total = 0.0;
	int nodes = 0;
	for( int i = 0; i < repetitions; ++i )
	{
		start = CClock::now();
		CXmlNode* root = LoadXmlTree( path );
		// Taken before the tree is counted and released, so only the loading is timed.
		const double ms = MillisecondsSince( start );
		// Each run overwrites the count, so the last one is reported; a load that returns null
		// gives 0.
		nodes = root ? root->GetChildCount() : 0;
		ReleaseXmlNode( root );
		best = ms < best ? ms : best;
		total += ms;
	}
	std::remove( path.c_str() );

	const double mean = total / repetitions;
	std::printf( "file: %.2f MB, %d objects, written in %.1f ms\n", fileMegabytes, nodes, writeMs );
	std::printf( "parse: best %.1f ms, mean %.1f ms over %d runs\n", best, mean, repetitions );
	// For example, 2 MB with a best of 40 ms and a mean of 50 ms prints 50.0 MB/s and 25.0 ms per
	// MB.
	std::printf( "throughput: %.1f MB/s (best), %.1f ms per MB (mean)\n", fileMegabytes / ( best / 1000.0 ), mean / fileMegabytes );
	return 0;
}
