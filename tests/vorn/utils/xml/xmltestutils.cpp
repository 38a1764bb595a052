/*
 * Lets a test build a tree from a string, flatten a tree into one comparable line, and write and
 * read back whole files. A tree from ParseXmlString can go straight to DescribeXmlTree, which
 * walks it depth first. A path from ScratchPath serves WriteTextFile and ReadTextFile alike.
 */
#include "tests/vorn/utils/xml/xmltestutils.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlparser.h"

namespace vorn {
namespace test {

std::string DescribeXmlTree( const CXmlNode* node )
{
	if( !node )
		return "(null)";

	std::string text = node->GetName();
	if( node->GetAttributeCount() > 0 )
	{
		text += "[";
		bool first = true;
		// Each entry pairs a name with the number its value is fetched by, so the output follows
		// the order of the index, not of those numbers.
		for( const std::pair< const std::string, int >& entry : node->GetAttributeIndex() )
		{
			if( !first )
				text += " ";
			first = false;
			text += entry.first + "=" + AnyToString( node->GetAttributeValue( entry.second ) );
		}
		text += "]";
	}
	if( !node->GetContent().empty() )
		text += "'" + node->GetContent() + "'";
	if( node->GetChildCount() > 0 )
	{
		text += "{";
		for( int i = 0; i < node->GetChildCount(); ++i )
		{
			if( i > 0 )
				text += ",";
			text += DescribeXmlTree( node->GetChild( i ) );
		}
		text += "}";
	}
	return text;
}

CXmlNode* ParseXmlString( const std::string& text )
{
	CXmlHandler handler;
	CXmlParser parser;
	parser.SetHandler( &handler );
	parser.ParseString( text );
	return handler.GetRootNode();
}

std::string ScratchPath( const std::string& name )
{
	// The test runner points HOME at a scratch folder of this test program.
	const char* home = std::getenv( "HOME" );
	std::string folder = std::string( home && *home ? home : "/tmp" ) + "/xmltest";
	// The result is ignored because the folder already exists after the first call. One level is
	// made, so the parent has to exist.
	mkdir( folder.c_str(), 0755 );
	return folder + "/" + name;
}

void WriteTextFile( const std::string& path, const std::string& text )
{
	std::ofstream file( path.c_str(), std::ios::out | std::ios::binary | std::ios::trunc );
	file << text;
}

std::string ReadTextFile( const std::string& path )
{
	std::ifstream file( path.c_str(), std::ios::in | std::ios::binary );
	// A file that cannot be opened gives an empty string, just as an empty file does.
	return std::string( std::istreambuf_iterator< char >( file ), std::istreambuf_iterator< char >() );
}

} // end of namespace test
} // end of namespace vorn
