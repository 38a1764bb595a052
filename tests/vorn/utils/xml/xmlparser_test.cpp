#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/testpipe.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlparser.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace {

std::string DescribeParsedString( const std::string& text )
{
	CXmlNode* root = test::ParseXmlString( text );
	std::string description = test::DescribeXmlTree( root );
	ReleaseXmlNode( root );
	return description;
}

std::string DescribeParsedFile( const std::string& text )
{
	const std::string path = test::ScratchPath( "parsed.xml" );
	test::WriteTextFile( path, text );
	CXmlNode* root = LoadXmlTree( path );
	std::string description = test::DescribeXmlTree( root );
	ReleaseXmlNode( root );
	return description;
}

struct CParseCase
{
	const char* myWhat;
	const char* myText;
	const char* myTree;
};

class XmlParserString : public ::testing::TestWithParam< CParseCase > { };

TEST_P( XmlParserString, BuildsTheTree )
{
	EXPECT_EQ( GetParam().myTree, DescribeParsedString( GetParam().myText ) ) << GetParam().myWhat;
}

INSTANTIATE_TEST_SUITE_P( Cases, XmlParserString, ::testing::Values(
	CParseCase{ "empty element", "<a><b x=\"1\"/></a>", "a{b[x=1]}" },
	CParseCase{ "attributes with blanks and slashes",
		"<Elem a=\"1\" b=\"x y\" c=\"p/q\" />", "Elem[a=1 b=x y c=p/q]" },
	CParseCase{ "single quotes and bare values", "<a x='1' y=2/>", "a[x=1 y=2]" },
	CParseCase{ "single quotes do not protect blanks", "<a x='p q'/>", "a q'[x=p]" },
	CParseCase{ "the first of two equal names wins", "<a x=\"1\" x=\"2\"/>", "a[x=1]" },
	CParseCase{ "two blanks before the first attribute stay in the name", "<a  x=\"1\"/>", "a[x=1]" },
	CParseCase{ "two blanks in an open tag", "<a  x=\"1\"></a>", "a [x=1]" },
	CParseCase{ "comment before the root", "<!-- note --><r>t</r>", "r't'" },
	CParseCase{ "comment holding a \">\"", "<r><!-- a > b --></r>", "r'b -->'" },
	CParseCase{ "only the last text run stays", "<a>one<b/>two</a>", "a'two'{b}" },
	CParseCase{ "end tags close whatever is open", "<a><b></c><d/></a>", "a{b,d}" },
	CParseCase{ "a later top-level element replaces the root", "<a><x/></a><b/>", "b" },
	CParseCase{ "text and end tags outside every element", "lost</z><a>kept</a>tail", "a'kept'" },
	CParseCase{ "entities in content and attributes",
		"<a v=\"&lt;&amp;&gt;&quot;\">x &lt; y &amp;&amp; z</a>", "a[v=<&>\"]'x < y && z'" },
	CParseCase{ "unescaped ampersands of old files", "<a v=\"R&D\">Q&A</a>", "a[v=R&D]'Q&A'" },
	CParseCase{ "a declaration is an element of its own", "<?xml version=\"1.0\"?><r/>", "?xml[version=1.0\"?]{r}" },
	CParseCase{ "no blank before an attribute", "<a=1>t</a>", "a't'" },
	CParseCase{ "element name glued to an attribute", "<ax=\"1\" y=\"2\"/>", "ax[y=2]" },
	CParseCase{ "an empty tag is nothing", "<><a/>", "a" },
	CParseCase{ "no element at all", "just text", "(null)" },
	CParseCase{ "unclosed elements stay; text after the last tag is never delivered", "<a><b>text", "a{b}" },
	CParseCase{ "line breaks in a string reach the text", "<a>\n<b>1</b>\n</a>", "a'\n'{b'1'}" } ) );

class XmlParserFile : public ::testing::TestWithParam< CParseCase > { };

TEST_P( XmlParserFile, BuildsTheTree )
{
	EXPECT_EQ( GetParam().myTree, DescribeParsedFile( GetParam().myText ) ) << GetParam().myWhat;
}

const std::string LONG_TEXT( 300, 'x' );

INSTANTIATE_TEST_SUITE_P( Cases, XmlParserFile, ::testing::Values(
	CParseCase{ "indented lines", "<Timer>\n  <time>\n    1234\n  </time>\n</Timer>\n", "Timer{time'1234'}" },
	CParseCase{ "text over several lines is glued", "<a>\nhello\nworld\n</a>\n", "a'helloworld'" },
	CParseCase{ "blanks at line ends vanish", "<a>\n  two words  \n</a>", "a'two words'" },
	CParseCase{ "carriage returns", "<a>\r\n<b x=\"1\">t</b>\r\n</a>\r\n", "a{b[x=1]'t'}" },
	CParseCase{ "a tag broken over two lines glues its words", "<a x=\"1\"\n y=\"2\">t</a>", "a[x=1\"y=\"2]'t'" },
	CParseCase{ "empty file", "", "(null)" } ) );

TEST( XmlParser, LongLinesParseAsTheirPiecesWould )
{
	std::string oneLine;
	std::string separateLines;
	for( int i = 0; i < 40; ++i )
	{
		const std::string element = "<v>" + std::to_string( i % 10 ) + "</v>";
		oneLine += element;
		separateLines += element + "\n";
	}
	ASSERT_GT( oneLine.size(), 256u );

	const std::string expected = DescribeParsedFile( "<r>\n" + separateLines + "</r>\n" );
	EXPECT_EQ( expected, DescribeParsedFile( "<r>\n" + oneLine + "\n</r>\n" ) );
	EXPECT_EQ( expected, DescribeParsedFile( "<r>" + oneLine + "</r>" ) );
	EXPECT_EQ( 40u, std::count( expected.begin(), expected.end(), 'v' ) );
}

TEST( XmlParser, LongTextLineReachesTheElementUnchanged )
{
	EXPECT_EQ( "a'" + LONG_TEXT + "'", DescribeParsedFile( "<a>\n" + LONG_TEXT + "\n</a>\n" ) );
	EXPECT_EQ( "a'" + LONG_TEXT + "'{b}", DescribeParsedFile( "<a><b/>" + LONG_TEXT + "</a>" ) );
}

TEST( XmlParser, LinesAcrossTheReadBlocksParseAsWhenReadOneByOne )
{
	// Files are read in blocks of 64 KB: lines that straddle a block's end,
	// a line longer than a block, Windows line ends and a last line without
	// a line break must read as the same lines fed one by one.
	std::string lines = "<r>\r\n";
	for( int i = 0; i < 12000; ++i )
		lines += "  <v n=\"" + std::to_string( i ) + "\">" + std::to_string( i ) + "</v>" + ( i % 3 ? "\n" : "\r\n" );
	const std::string longText( 150 * 1024, 'x' );
	lines += "<t>\n" + longText + "\n</t>\n</r>";

	CXmlNode* fromFile = nullptr;
	{
		const std::string path = test::ScratchPath( "blocks.xml" );
		test::WriteTextFile( path, lines );
		fromFile = LoadXmlTree( path );
	}
	CXmlHandler handler;
	CXmlParser parser;
	parser.SetHandler( &handler );
	handler.StartDocument();
	std::string::size_type from = 0;
	while( from < lines.size() )
	{
		std::string::size_type newline = lines.find( '\n', from );
		if( newline == std::string::npos )
			newline = lines.size();
		const std::string line = lines.substr( from, newline - from );
		// Long lines in pieces that end after a ">", as the file reader cuts them.
		for( std::string::size_type at = 0; at < line.size() || at == 0; )
		{
			const std::string::size_type close = line.size() > 256 ? line.find( '>', at ) : std::string::npos;
			const std::string::size_type pieceEnd = close == std::string::npos ? line.size() : close + 1;
			parser.Feed( line.substr( at, pieceEnd - at ) );
			at = pieceEnd;
			if( line.empty() )
				break;
		}
		from = newline + 1;
	}
	CXmlNode* fedLineByLine = handler.GetRootNode();

	ASSERT_NE( nullptr, fromFile );
	ASSERT_EQ( 12001, fromFile->GetChildCount() );
	EXPECT_EQ( "11999", fromFile->GetChild( 11999 )->GetContent() );
	EXPECT_EQ( longText, fromFile->GetChild( 12000 )->GetContent() );
	EXPECT_EQ( test::DescribeXmlTree( fedLineByLine ), test::DescribeXmlTree( fromFile ) );
	ReleaseXmlNode( fromFile );
	ReleaseXmlNode( fedLineByLine );
}

TEST( XmlParser, UnreadableFilesAreLoggedAndGiveNoTree )
{
	// A missing file, a folder where a file was expected, and a pipe, which
	// would never end or never answer.
	test::CTestPipe pipe( test::ScratchPath( "pipe.xml" ), "<a/>\n" );
	for( const std::string& path : { test::ScratchPath( "does-not-exist.xml" ), test::ScratchPath( "" ), pipe.GetPath() } )
	{
		test::CLogCapture log;
		CXmlHandler handler;
		CXmlParser parser;
		parser.SetHandler( &handler );
		parser.ParseFile( path );

		EXPECT_EQ( nullptr, handler.GetRootNode() ) << path;
		EXPECT_TRUE( log.Contains( "Unable to open xml-file: " + path ) ) << path;
	}
}

// Records the events, to check what reaches a handler and in which order.
class CEventRecorder : public CXmlHandlerInterface
{
public:
	void StartDocument() override { myEvents += "(doc "; }
	void EndDocument() override { myEvents += "doc)"; }
	void Characters( const std::string& text ) override { myEvents += "'" + text + "' "; }
	void StartElement( const std::string& name, const CXmlAttributeMap& attributes ) override
	{
		myEvents += "<" + name;
		for( const CXmlAttributeMap::value_type& attribute : attributes )
			myEvents += " " + attribute.first + "=" + AnyToString( attribute.second );
		myEvents += "> ";
	}
	void EndElement( const std::string& name ) override { myEvents += "</" + name + "> "; }

	std::string myEvents;
};

TEST( XmlParser, ReportsEventsInDocumentOrder )
{
	CEventRecorder recorder;
	CXmlParser parser;
	parser.SetHandler( &recorder );
	parser.ParseString( "<a k=\"v\">t<b/><c>u</c></a>" );
	EXPECT_EQ( "(doc <a k=v> 't' <b> </b> <c> 'u' </c> </a> doc)", recorder.myEvents );
}

TEST( XmlParser, ATagWithoutNameStartsNothing )
{
	CEventRecorder recorder;
	CXmlParser parser;
	parser.SetHandler( &recorder );
	parser.ParseString( "<=\"1\"><a/>" );
	EXPECT_EQ( "(doc <a> </a> doc)", recorder.myEvents );
}

TEST( XmlParser, WithoutHandlerNothingHappens )
{
	CXmlParser parser;
	parser.ParseString( "<a x=\"1\">t</a>" );
	parser.ParseFile( test::ScratchPath( "also-missing.xml" ) );
	EXPECT_EQ( nullptr, parser.GetHandler() );
}

TEST( XmlParser, HostileInputEndsWithoutCrashOrHang )
{
	const std::string cases[] =
	{
		std::string( 100000, '<' ),
		std::string( 100000, '>' ),
		std::string( 100000, '=' ),
		"<a " + std::string( 5000, '=' ) + ">",
		"<a b=\"" + std::string( 5000, ' ' ) + "=\"/>",
		std::string( 3000, '"' ) + "<a=\"=\"=\"=>",
	};
	for( const std::string& text : cases )
	{
		CXmlNode* root = test::ParseXmlString( text );
		ReleaseXmlNode( root );
	}

	// A tag a megabyte long, with a hundred thousand attributes.
	std::string many = "<a";
	for( int i = 0; i < 100000; ++i )
		many += " attribute" + std::to_string( i ) + "=\"value " + std::to_string( i ) + "\"";
	many += "/>";
	CXmlNode* wide = test::ParseXmlString( many );
	ASSERT_NE( nullptr, wide );
	EXPECT_EQ( "a", wide->GetName() );
	EXPECT_EQ( 100000, wide->GetAttributeCount() );
	EXPECT_EQ( "value 99999", AnyToString( wide->GetAttribute( "attribute99999" ) ) );
	ReleaseXmlNode( wide );

	// Nested far deeper than a recursive walk would survive.
	std::string deep;
	for( int i = 0; i < 200000; ++i )
		deep += "<a>";
	CXmlNode* root = test::ParseXmlString( deep );
	ASSERT_NE( nullptr, root );
	int depth = 0;
	for( const CXmlNode* node = root; node; node = node->GetChild( 0 ) )
		++depth;
	EXPECT_EQ( 200000, depth );
	ReleaseXmlNode( root );
}

} // end of anonymous namespace
} // end of namespace vorn
