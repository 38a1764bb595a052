#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/testpipe.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlparser.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace vorn {
namespace {

std::string DescribeParsedString( const std::string& text )
{
	CXmlNode* root = test::ParseXmlString( text );
	std::string description = test::DescribeXmlTree( root );
	ReleaseXmlNode( root );
	return description;
}

// The tree the parser builds from the file, whole or not (LoadXmlTree
// refuses a file cut off inside its root; the parser's own work is tested
// here).
CXmlNode* ParseFileTree( const std::string& path )
{
	CXmlHandler handler;
	CXmlParser parser;
	parser.SetHandler( &handler );
	parser.ParseFile( path );
	return handler.GetRootNode();
}

std::string DescribeParsedFile( const std::string& text )
{
	const std::string path = test::ScratchPath( "parsed.xml" );
	test::WriteTextFile( path, text );
	CXmlNode* root = ParseFileTree( path );
	std::string description = test::DescribeXmlTree( root );
	ReleaseXmlNode( root );
	return description;
}

// A text of so many letters with the entity before the letter at entityAt
// (none when that is past the letters), and what it reads as.
struct CTextWithEntity
{
	std::string myText;
	std::string myDecoded;
};

CTextWithEntity TextWithEntityAt( size_t length, size_t entityAt, const char* entity, char decoded )
{
	CTextWithEntity made;
	for( size_t i = 0; i < length; ++i )
	{
		if( i == entityAt )
		{
			made.myText += entity;
			made.myDecoded += decoded;
		}
		const char c = static_cast< char >( 'a' + ( i + length ) % 26 );
		made.myText += c;
		made.myDecoded += c;
	}
	return made;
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
	CParseCase{ "tabs and a carriage return end a line of text", "<a>\n\t x\t \r\n</a>\n", "a'x'" },
	CParseCase{ "lines of blanks, tabs and carriage returns only", "<a>\n \t \r\n<b>\n\t\r\n</b>\n \n</a>\n", "a{b}" },
	CParseCase{ "a one-character text line", "<a>\n    <b>\n      0\n    </b>\n</a>\n", "a{b'0'}" },
	CParseCase{ "carriage returns", "<a>\r\n<b x=\"1\">t</b>\r\n</a>\r\n", "a{b[x=1]'t'}" },
	CParseCase{ "a tag broken over two lines glues its words", "<a x=\"1\"\n y=\"2\">t</a>", "a[x=1\"y=\"2]'t'" },
	CParseCase{ "empty file", "", "(null)" } ) );

// Inputs where trimming, line ends, entities and the order of attributes and
// text runs decide the tree.
const CParseCase TRICKY_STRING_CASES[] =
{
	CParseCase{ "text before a child stays when nothing follows it", "<a>one<b/></a>", "a'one'{b}" },
	CParseCase{ "blanks after a child deliver no text", "<a>x<b/> </a>", "a'x'{b}" },
	CParseCase{ "a carriage return after a child empties the text", "<a>one<b/>\r</a>", "a{b}" },
	CParseCase{ "CRLF between tags", "<a>\r\n<b>1</b>\r\n</a>", "a{b'1'}" },
	CParseCase{ "a carriage return inside text stays", "<a>\rx</a>", "a'\rx'" },
	CParseCase{ "entities are decoded once, from left to right",
		"<a v=\"&amp;lt;\" w=\"&amp;amp;amp;\" x=\"&quot;&apos;\">&amp;quot;&lt;&gt;</a>",
		"a[v=&lt; w=&amp;amp; x=\"']'&quot;<>'" },
	CParseCase{ "attributes in name order, the first of a name wins", "<a z=\"1\" b=\"2\" z=\"3\" a=\"4\"/>", "a[a=4 b=2 z=1]" },
	CParseCase{ "names sharing their start, repeated out of order", "<a idx=\"1\" id=\"2\" x=\"3\" id=\"4\" i=\"5\" idx=\"6\"/>",
		"a[i=5 id=2 idx=1 x=3]" },
	CParseCase{ "tabs separate attributes", "<a\tx=\"1\"\ty=\"2\"/>", "a[x=1 y=2]" },
	CParseCase{ "blanks around the equals sign", "<a x = \"1\" y= 2 />", "a[x=1 y=2]" },
	CParseCase{ "values holding an equals sign", "<a x=\"p=q\" y=r=s/>", "a[x=p=q y=r=s]" },
	CParseCase{ "a blank before the closing slash", "<a />", "a" },
	CParseCase{ "markup declarations at the top",
		"<?xml version=\"1.0\"?>\n<!DOCTYPE x>\n<!-- c -->\n<r/>", "?xml[version=1.0\"?]'\n'{r}" },
	CParseCase{ "an end tag with blanks", "<a>t</ a ></a>", "a't'" },
	CParseCase{ "a nameless empty tag with an attribute", "<r><=\"1\"/></r>", "r{}" },
	CParseCase{ "in a string the blanks after every \">\" vanish", "<a>x > y</a>", "a'x >y'" },
	CParseCase{ "two blanks between attributes stay in the name", "<a x=\"1\"  y=\"2\">t</a>", "a [x=1 y=2]'t'" },
	CParseCase{ "no blank between attributes", "<a x=\"1\"y=\"2\"/>", "a[x=1\"y=\"2]" },
	CParseCase{ "a character that ends names after the blank after a value",
		"<r><a x=\"1\" =y=\"2\"/><b x=\"1\" &y=\"2\"/><c x=\"1\" 'y=\"2\"/><d x=\"1\" \"y=\"2\"/><e x=\"1\" \ry=\"2\"/><f x=\"1\" =\"2\"/></r>",
		"r{a[x=1],b[&y=2 x=1],c['y=2 x=1],d[\"y=2 x=1],e[\ry=2 x=1],f[x=1]}" },
	CParseCase{ "a slash after the last value", "<a x=\"1\"/><b y=\"2\" /><c z=\"3\"\t/>", "c[z=3]" },
	CParseCase{ "a slash inside the tag", "<r><a x=\"1\" / y=\"2\"/></r>", "r{a /[x=1 y=2]}" },
	CParseCase{ "a slash after a value ends it", "<r><a x=\"1\"/y=\"2\"></a></r>", "r{a/y[x=1]}" },
	CParseCase{ "an unclosed quote", "<r><a x=\"1 y=\"2\"/></r>", "r{a[x=1 y=\"2\"/]}" },
	CParseCase{ "quotes in names", "<r><a\" x=\"1\"/><b y\"=\"2\"/></r>", "r{a\"[x=1],b[y\"=2]}" },
	CParseCase{ "a carriage return before the equals sign", "<r><a x\r=\"1\" y=\"2\"/></r>", "r{a[x=1 y=2]}" },
	CParseCase{ "empty and marked-up values", "<r><a x=\"\" y=\"&amp;p/q=r\" z=\"a b\"/></r>", "r{a[x= y=&p/q=r z=a b]}" },
	CParseCase{ "a value over a line break", "<r><a x=\"1\n2\" y=\"3\"/></r>", "r{a[x=1\n2 y=3]}" },
	CParseCase{ "a name without a value after the last value", "<r><a x=\"1\" y=\"2\" z/><b x=\"1\" y=\"2\" z></b></r>", "r{a z[x=1 y=2],b z[x=1 y=2]}" },
	CParseCase{ "an unclosed quote in the last value", "<r><a x=\"1\" y=\"2\" z=\"3/></r>", "r{a[x=1 y=2 z=3/]}" },
	CParseCase{ "eight and nine attributes",
		"<r><a b=\"1\" c=\"2\" d=\"3\" e=\"4\" f=\"5\" g=\"6\" h=\"7\" i=\"8\"/><j i=\"8\" h=\"7\" g=\"6\" f=\"5\" e=\"4\" d=\"3\" c=\"2\" b=\"1\" k=\"9\"/></r>",
		"r{a[b=1 c=2 d=3 e=4 f=5 g=6 h=7 i=8],j[b=1 c=2 d=3 e=4 f=5 g=6 h=7 i=8 k=9]}" },
	CParseCase{ "blanks and tabs before the closing slash", "<r><a x=\"1\" \t /><b y=\"2\"\t/><c z=\"3\" / /></r>", "r{a[x=1],b[y=2],c /[z=3]}" },
	CParseCase{ "an ampersand where a value would end", "<r><t x=\"a& b=\"c\" d=\"e\"/></r>", "r{t[x=a& b=\"c\" d=\"e\"/]}" },
	CParseCase{ "values ending in a slash", "<r><a x=\"1/\"/><b y=\"/\" /><c z=\"/\"></c></r>", "r{a[x=1/],b[y=/],c[z=/]}" },
	CParseCase{ "attributes of nested and repeated elements",
		"<r k=\"0\"><o id=\"1\" t=\"d\"><p/></o><o t=\"e\" id=\"2\"/></r>", "r[k=0]{o[id=1 t=d]{p},o[id=2 t=e]}" },
};

INSTANTIATE_TEST_SUITE_P( TrickyCases, XmlParserString, ::testing::ValuesIn( TRICKY_STRING_CASES ) );

// As CParseCase, for texts made at run time.
struct CMadeParseCase
{
	std::string myWhat;
	std::string myText;
	std::string myTree;
};

void PrintTo( const CMadeParseCase& c, std::ostream* stream )
{
	*stream << c.myWhat;
}

class XmlParserTrickyFile : public ::testing::TestWithParam< CMadeParseCase > { };

TEST_P( XmlParserTrickyFile, BuildsTheTree )
{
	EXPECT_EQ( GetParam().myTree, DescribeParsedFile( GetParam().myText ) ) << GetParam().myWhat;
}

const CMadeParseCase TRICKY_FILE_CASES[] =
{
	CMadeParseCase{ "a \">\" in a short line's text keeps its blanks", "<a>x > y</a>\n", "a'x > y'" },
	CMadeParseCase{ "a \">\" in a long line's text loses the blanks after it",
		"<a>" + LONG_TEXT + " > y</a>\n", "a'" + LONG_TEXT + " >y'" },
	CMadeParseCase{ "CRLF lines of text", "<a>\r\nhello \r\n world\r\n</a>\r\n", "a'helloworld'" },
	CMadeParseCase{ "lines of carriage returns only", "<a>\r\n\r\n</a>", "a" },
	CMadeParseCase{ "a comment over several lines", "<a>\n<!-- one\ntwo -->\nt\n</a>\n", "a't'" },
	CMadeParseCase{ "text around children", "<a>\n  one\n  <b/>\n  two\n  <c/>\n</a>\n", "a'two'{b,c}" },
	CMadeParseCase{ "an unfinished tag at the end", "<a>t</a>\n<b", "a't'" },
	CMadeParseCase{ "attributes over a long line",
		"<a " + LONG_TEXT + "=\"1\" b=\"&lt;" + LONG_TEXT + "&gt;\" c='3'/>\n",
		"a[b=<" + LONG_TEXT + "> c=3 " + LONG_TEXT + "=1]" },
	// Lines of a tag, a text and a tag, whatever the first tag is.
	CMadeParseCase{ "an end tag, a text and an end tag on a line", "<r>\n<a>\n<b>\n</b>t</a>\n<c/>\n</r>\n", "r{a't'{b},c}" },
	CMadeParseCase{ "an end tag, a text and a start tag on a line", "<a>\n<b>\n</b>t<c x=\"1\"/>\n</a>\n", "a't'{b,c[x=1]}" },
	CMadeParseCase{ "a tag with attributes, a text and its end tag on a line", "<a>\n<b x=\"1\" y=\"2\">t</b>\n</a>\n", "a{b[x=1 y=2]'t'}" },
	CMadeParseCase{ "an empty tag, a text and an end tag on a line", "<r>\n<a>\n<b/>t</a>\n<c/>\n</r>\n", "r{a't'{b},c}" },
	CMadeParseCase{ "an empty tag with attributes, a text and an end tag on a line", "<r>\n<a>\n<b x=\"1\"/>t</a>\n<c/>\n</r>\n", "r{a't'{b[x=1]},c}" },
	CMadeParseCase{ "a comment, a text and an end tag on a line", "<r>\n<a>\n<!-- c -->t</a>\n<c/>\n</r>\n", "r{a't',c}" },
	CMadeParseCase{ "blanks inside the first tag of a tag, a text and a tag", "<a>\n< b >t</b>\n</a>\n", "a{b't'}" },
};

INSTANTIATE_TEST_SUITE_P( Cases, XmlParserTrickyFile, ::testing::ValuesIn( TRICKY_FILE_CASES ) );

// A builder derived from the tree builder gets the tree through the handler's
// events; it must get the same tree as the plain builder, from strings and
// from files.
class CCountingTreeBuilder : public CXmlHandler
{
public:
	void StartElement( const std::string& name, const CXmlAttributeMap& attributes ) override
	{
		++myStarts;
		CXmlHandler::StartElement( name, attributes );
	}

	int myStarts = 0;
};

TEST( XmlParser, ADerivedTreeBuilderBuildsTheSameTree )
{
	std::vector< std::string > texts;
	for( const CParseCase& c : TRICKY_STRING_CASES )
		texts.push_back( c.myText );
	for( const CMadeParseCase& c : TRICKY_FILE_CASES )
		texts.push_back( c.myText );
	for( const std::string& text : texts )
	{
		CCountingTreeBuilder derived;
		CXmlParser parser;
		parser.SetHandler( &derived );
		parser.ParseString( text );
		CXmlNode* root = derived.GetRootNode();
		EXPECT_EQ( DescribeParsedString( text ), test::DescribeXmlTree( root ) ) << text;
		EXPECT_GT( derived.myStarts, 0 ) << text;
		ReleaseXmlNode( root );

		const std::string path = test::ScratchPath( "derived.xml" );
		test::WriteTextFile( path, text );
		CCountingTreeBuilder fromFile;
		CXmlParser fileParser;
		fileParser.SetHandler( &fromFile );
		fileParser.ParseFile( path );
		root = fromFile.GetRootNode();
		EXPECT_EQ( DescribeParsedFile( text ), test::DescribeXmlTree( root ) ) << text;
		ReleaseXmlNode( root );
	}
}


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

// Texts of thousands of characters gathered over many lines or pieces reach
// their elements trimmed, joined and decoded, one after the other, and the
// short texts after them are not touched by them.
TEST( XmlParser, LongGatheredTextsReachTheirElements )
{
	std::string lines;
	std::string joined;
	for( int i = 0; i < 1000; ++i )
	{
		lines += "    &lt;w" + std::to_string( i ) + "&gt; &amp; \r\n";
		joined += "<w" + std::to_string( i ) + "> &";
	}
	ASSERT_GT( joined.size(), 5000u );
	const std::string file = "<r>\n<a>\n" + lines + "</a>\n<b>\nshort\n</b>\n<c>\n" + lines + "  <d/>\n" + lines + "</c>\n<e>\nend\n</e>\n</r>\n";
	EXPECT_EQ( "r{a'" + joined + "',b'short',c'" + joined + "'{d},e'end'}", DescribeParsedFile( file ) );

	// In a string the text is cut after every ">", and the blank after it
	// goes.
	std::string pieces;
	std::string read;
	for( int i = 0; i < 1000; ++i )
	{
		pieces += "x" + std::to_string( i ) + " &amp;> ";
		read += "x" + std::to_string( i ) + " &>";
	}
	EXPECT_EQ( "r{a'" + read + "',b'short'}", DescribeParsedString( "<r><a>" + pieces + "</a><b>short</b></r>" ) );
}

// Texts gathered from lines of lengths on both sides of where the room they
// are gathered in grows, short lines and long ones read in pieces, each
// text after a longer or a shorter one and one line alone among them: every
// text reaches its element whole, nothing of the one before it with it. A
// first line longer than the read blocks comes at once into the room.
TEST( XmlParser, TextsGatheredOverLinesOfEveryLengthReachTheirElements )
{
	const size_t lengths[] = { 1, 2, 255, 256, 257, 300, 511, 512, 513, 1023, 1024, 1025, 4000, 100000 };
	std::string file = "<r>\n";
	std::vector< std::string > texts;
	char letter = 'a';
	for( const size_t first : lengths )
	{
		for( const size_t second : lengths )
		{
			for( const int lineCount : { 1, 2, 3 } )
			{
				if( second == 100000 && lineCount > 1 )
					continue;
				std::string text;
				file += "<v>\n";
				for( int line = 0; line < lineCount; ++line )
				{
					const std::string characters( line == 0 ? first : second, letter );
					letter = letter == 'z' ? 'a' : static_cast< char >( letter + 1 );
					file += "  " + characters + "\n";
					text += characters;
				}
				file += "</v>\n";
				texts.push_back( text );
			}
		}
	}
	file += "</r>\n";
	const std::string path = test::ScratchPath( "gathered.xml" );
	test::WriteTextFile( path, file );

	CXmlNode* root = ParseFileTree( path );
	ASSERT_NE( nullptr, root );
	ASSERT_EQ( static_cast< int >( texts.size() ), root->GetChildCount() );
	for( size_t i = 0; i < texts.size(); ++i )
	{
		const std::string& content = root->GetChild( static_cast< int >( i ) )->GetContent();
		EXPECT_TRUE( content == texts[ i ] ) << i << ": " << content.size() << " characters for " << texts[ i ].size();
	}
	ReleaseXmlNode( root );
}

// Feeds the text a line at a time, as a file's lines are cut: long lines in
// pieces that end after a ">".
void FeedLineByLine( CXmlParser& parser, const std::string& lines )
{
	std::string::size_type from = 0;
	while( from < lines.size() )
	{
		std::string::size_type newline = lines.find( '\n', from );
		if( newline == std::string::npos )
			newline = lines.size();
		const std::string line = lines.substr( from, newline - from );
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
}

// The tree of the text fed so.
CXmlNode* ParseLineByLine( const std::string& lines )
{
	CXmlHandler handler;
	CXmlParser parser;
	parser.SetHandler( &handler );
	handler.StartDocument();
	FeedLineByLine( parser, lines );
	return handler.GetRootNode();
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
		fromFile = ParseFileTree( path );
	}
	CXmlNode* fedLineByLine = ParseLineByLine( lines );

	ASSERT_NE( nullptr, fromFile );
	ASSERT_EQ( 12001, fromFile->GetChildCount() );
	EXPECT_EQ( "11999", fromFile->GetChild( 11999 )->GetContent() );
	EXPECT_EQ( longText, fromFile->GetChild( 12000 )->GetContent() );
	EXPECT_EQ( test::DescribeXmlTree( fedLineByLine ), test::DescribeXmlTree( fromFile ) );
	ReleaseXmlNode( fromFile );
	ReleaseXmlNode( fedLineByLine );
}

TEST( XmlParser, LongLinesAcrossTheReadBlocksParseAsTheirPieces )
{
	// A long line is fed in pieces as they end, also across the 64 KB read
	// blocks: lines of elements, of text and of an unfinished tag, longer
	// than a block, after a short line start or at a line start, with blanks
	// and carriage returns where trimming decides.
	std::string elements;
	for( int i = 0; elements.size() < 150 * 1024; ++i )
		elements += "<v n=\"" + std::to_string( i ) + "\" >  " + std::to_string( i ) + ( i % 3 ? "</v>" : " </v > \r" );
	const std::string text( 100 * 1024, 't' );
	// The first long line starts 100 characters before the first block ends.
	const std::string lines = "<r>\n" + std::string( 64 * 1024 - 105, ' ' ) + "\n<w>" + elements + "\n" + elements + "\r\n<t>\n  " + text +
		" > " + text + " \n</t>\n<u a=\"" + text + "\"/>\n" + elements + "<x y=\"" + text;

	const std::string path = test::ScratchPath( "longlines.xml" );
	test::WriteTextFile( path, lines );
	CXmlNode* fromFile = ParseFileTree( path );
	CXmlNode* fedLineByLine = ParseLineByLine( lines );
	ASSERT_NE( nullptr, fromFile );
	const std::string tree = test::DescribeXmlTree( fromFile );
	EXPECT_GT( std::count( tree.begin(), tree.end(), ',' ), 10000 );
	EXPECT_EQ( test::DescribeXmlTree( fedLineByLine ), tree );
	ReleaseXmlNode( fromFile );
	ReleaseXmlNode( fedLineByLine );
}

TEST( XmlParser, ALastLineWithoutLineFeedIsReadNoFurtherThanTheFileEnds )
{
	// The last read block of a file is not full: what lies after the file's
	// end in it is left from the block before, here lines of a ">" alone.
	// A last line without a line feed, a tag cut off after a few short
	// lines and around the length from which lines are fed in pieces, ends
	// where the file does: it is no tag.
	std::string firstBlock = "<r>\n<v>\n";
	while( firstBlock.size() < 64 * 1024 )
		firstBlock += ">\n";
	ASSERT_EQ( 64u * 1024, firstBlock.size() );
	for( size_t length = 240; length <= 262; ++length )
	{
		std::string lines = firstBlock;
		for( int i = 0; i < 20; ++i )
			lines += "q\n";
		lines += "<w" + std::string( length - 2, 'a' );
		const std::string path = test::ScratchPath( "lastline.xml" );
		test::WriteTextFile( path, lines );
		CXmlNode* fromFile = ParseFileTree( path );
		CXmlNode* fedLineByLine = ParseLineByLine( lines );
		ASSERT_NE( nullptr, fromFile ) << length;
		const std::string tree = test::DescribeXmlTree( fromFile );
		EXPECT_EQ( std::string::npos, tree.find( "aaa" ) ) << length;
		EXPECT_EQ( test::DescribeXmlTree( fedLineByLine ), tree ) << length;
		ReleaseXmlNode( fromFile );
		ReleaseXmlNode( fedLineByLine );
	}
}

TEST( XmlParser, TextLinesAcrossTheReadBlocksReachTheirElements )
{
	// Content on lines of its own, as the writer puts it, with lines that
	// straddle the 64 KB blocks, text over two lines and lines of several
	// lengths, so that every kind of line ends a block somewhere.
	std::string lines = "<r>\n";
	for( int i = 0; i < 30000; ++i )
	{
		const std::string number = std::to_string( i );
		lines += "  <v>\n    text " + number + ( i % 7 == 0 ? "\r\n" : "\n" );
		if( i % 5 == 0 )
			lines += "  more " + number + "\n";
		lines += "  </v>\n";
	}
	lines += "</r>\n";
	const std::string path = test::ScratchPath( "textlines.xml" );
	test::WriteTextFile( path, lines );

	CXmlNode* root = ParseFileTree( path );
	ASSERT_NE( nullptr, root );
	ASSERT_EQ( 30000, root->GetChildCount() );
	for( int i = 0; i < 30000; ++i )
	{
		const std::string number = std::to_string( i );
		const std::string expected = "text " + number + ( i % 5 == 0 ? "more " + number : "" );
		ASSERT_EQ( expected, root->GetChild( i )->GetContent() ) << i;
	}
	ReleaseXmlNode( root );
}

// Indentation of blanks and tabs in any mix, of every length up to well
// past what is skipped at a time, is dropped before tags and texts, and the
// characters just above a blank or a tab ("!", "\n" left aside) after it
// are kept.
TEST( XmlParser, IndentationOfEveryLengthAndMixIsDropped )
{
	std::string text = "<r>\n";
	std::string expected = "r{";
	for( size_t length = 0; length <= 40; ++length )
	{
		std::string indent;
		for( size_t i = 0; i < length; ++i )
			indent += ( i * 5 + length ) % 3 == 0 ? '\t' : ' ';
		const std::string content = ( length % 2 ? "!" : "\x0b" ) + std::to_string( length );
		text += indent + "<e" + std::to_string( length ) + ">\n" + indent + content + indent + "\n" + indent + "</e>\n";
		expected += std::string( length ? "," : "" ) + "e" + std::to_string( length ) + "'" + content + "'";
	}
	text += "</r>\n";
	expected += "}";
	EXPECT_EQ( expected, DescribeParsedFile( text ) );
}

// Element and attribute names of every length up to 40, of letters and of
// the characters below ">" that may stand in a name, in tags shorter and
// longer than the sixteen characters that names are looked through at a
// time; the attribute stands at every distance from the tag's end.
TEST( XmlParser, NamesOfEveryLengthEndWhereTheyEnd )
{
	const std::string nameCharacters = "a0Z9_.-:;?@\x01zb";
	const auto makeName = [ & ]( char first, size_t length, size_t seed )
	{
		std::string name( 1, first );
		for( size_t i = 1; i < length; ++i )
			name += nameCharacters[ ( i * seed + length ) % nameCharacters.size() ];
		return name;
	};
	std::string text = "<r>\n";
	std::string expected = "r{";
	for( size_t elementLength = 1; elementLength <= 40; ++elementLength )
	{
		for( size_t attributeLength = 1; attributeLength <= 40; attributeLength += 1 + elementLength % 3 )
		{
			const std::string element = makeName( 'e', elementLength, 7 );
			const std::string attribute = makeName( 'a', attributeLength, 3 );
			const std::string value( ( elementLength + attributeLength ) % 5, 'v' );
			const char* const blank = attributeLength % 4 == 0 ? "\t" : " ";
			const std::string end = elementLength % 2 ? "/>" : "></" + element + ">";
			text += "<" + element + blank + attribute + "=\"" + value + "\"" + end + "\n";
			expected += std::string( expected.size() > 2 ? "," : "" ) + element + "[" + attribute + "=" + value + "]";
		}
	}
	text += "</r>\n";
	expected += "}";
	EXPECT_EQ( expected, DescribeParsedFile( text ) );
	// A text fed whole keeps its line breaks: they would be the root's text.
	text.erase( std::remove( text.begin(), text.end(), '\n' ), text.end() );
	EXPECT_EQ( expected, DescribeParsedString( text ) );
}

// Element names of every length up to past the longest a node keeps in a
// string of its own, in each form a tag without attributes takes: empty,
// with its text and end tag on its line, with an entity in that text, and
// with its text on a line of its own. Each keeps its name whole, however
// long, and nothing of what follows it.
TEST( XmlParser, NamesOfElementsWithoutAttributesReadWholeAtEveryLength )
{
	std::string text = "<r>\n";
	std::string expected = "r{";
	for( size_t length = 1; length <= 20; ++length )
	{
		std::string name;
		for( size_t i = 0; i < length; ++i )
			name += static_cast< char >( 'a' + ( i * 5 + length ) % 26 );
		text += "<" + name + "/>\n<" + name + ">t</" + name + ">\n<" + name + ">a &amp; b</" + name + ">\n<" + name + ">\n  t\n</" + name + ">\n";
		expected += std::string( length > 1 ? "," : "" ) + name + "," + name + "'t'," + name + "'a & b'," + name + "'t'";
	}
	text += "</r>\n";
	expected += "}";
	EXPECT_EQ( expected, DescribeParsedFile( text ) );
	text.erase( std::remove( text.begin(), text.end(), '\n' ), text.end() );
	EXPECT_EQ( expected, DescribeParsedString( text ) );
}

// Attribute values of every length up to 40, plain or with an entity at
// every place, and the tags' ends at every distance after them: each value
// ends at its closing quote and is decoded when it holds an entity.
TEST( XmlParser, AttributeValuesOfEveryLengthEndAtTheirQuote )
{
	std::string text = "<r>\n";
	std::string expected = "r{";
	for( size_t length = 0; length <= 40; ++length )
	{
		for( size_t entityAt = 0; entityAt <= length + 1; ++entityAt )
		{
			// entityAt past the value: a plain one.
			std::string value;
			std::string decoded;
			for( size_t i = 0; i < length; ++i )
			{
				const char c = static_cast< char >( 'a' + ( i + length ) % 26 );
				if( i == entityAt )
				{
					value += "&amp;";
					decoded += '&';
				}
				value += c;
				decoded += c;
			}
			if( entityAt == length )
			{
				value += "&lt;";
				decoded += '<';
			}
			// Then another attribute, or the end of a tag that may be
			// shorter than sixteen characters.
			const std::string after( entityAt % 5, 'z' );
			const bool second = entityAt % 3 != 0;
			text += "<e a=\"" + value + "\"" + ( second ? " b=\"" + after + "\"" : "" ) + "/>\n";
			expected += std::string( expected.size() > 2 ? "," : "" ) + "e[a=" + decoded + ( second ? " b=" + after : "" ) + "]";
		}
	}
	text += "</r>\n";
	expected += "}";
	EXPECT_EQ( expected, DescribeParsedFile( text ) );
}

TEST( XmlParser, TextsWithAnEntityAnywhereReadDecoded )
{
	// Element texts of every length up to 40 with an entity at every place
	// or none, alone on their lines, between their tags on one line, and on
	// one long line that is read in pieces: the reader looks for the "&" on
	// its way to the text's end, and its search near the end of a line or
	// of the pieces looks through the sixteen characters before it.
	std::string alone = "<r>\n";
	std::string tagged = "<r>\n";
	std::string oneLine = "<r>";
	std::string expected = "r{";
	for( size_t length = 0; length <= 40; ++length )
	{
		for( size_t entityAt = 0; entityAt <= length + 1; ++entityAt )
		{
			// entityAt past the text: a plain one.
			CTextWithEntity made = TextWithEntityAt( length, entityAt, "&amp;", '&' );
			std::string& text = made.myText;
			std::string& decoded = made.myDecoded;
			if( entityAt == length )
			{
				text += "&gt;";
				decoded += '>';
			}
			alone += "<v>\n" + text + "\n</v>\n";
			tagged += "<v>" + text + "</v>\n";
			oneLine += "<v>" + text + "</v>";
			expected += std::string( expected.size() > 2 ? "," : "" ) + "v" + ( decoded.empty() ? "" : "'" + decoded + "'" );
		}
	}
	alone += "</r>\n";
	tagged += "</r>\n";
	oneLine += "</r>\n";
	expected += "}";
	EXPECT_EQ( expected, DescribeParsedFile( alone ) );
	EXPECT_EQ( expected, DescribeParsedFile( tagged ) );
	EXPECT_EQ( expected, DescribeParsedFile( oneLine ) );

	// Files that end a few characters after the "&" of an indented text
	// line, which the search reaches with fewer than sixteen characters
	// left.
	for( size_t after = 0; after <= 20; ++after )
	{
		const std::string text = "        x&amp;" + std::string( after, 'y' ) + "\n </v>";
		const std::string decoded = "x&" + std::string( after, 'y' );
		EXPECT_EQ( "r{v'" + decoded + "'}", DescribeParsedFile( "<r>\n<v>\n" + text ) ) << after;
		EXPECT_EQ( "r{v'" + decoded + "',w}", DescribeParsedFile( "<r>\n<v>\n" + text + "\n<w/>\n" ) ) << after;
	}
}

TEST( XmlParser, LongTextsOnOneLineReadDecodedWithAnEntityAnywhere )
{
	// Texts of every length up to 100, as long as those of drawn points,
	// with an entity at every place or none, on one long line that is read
	// in pieces: past its first sixteen characters the search for a text's
	// end goes on thirty-two at a time, and an "&" it misses leaves the
	// text undecoded.
	std::string oneLine = "<r>";
	std::string expected = "r{";
	for( size_t length = 0; length <= 100; ++length )
	{
		// entityAt at the end: a plain text.
		for( size_t entityAt = 0; entityAt <= length; ++entityAt )
		{
			const CTextWithEntity made = TextWithEntityAt( length, entityAt, "&lt;", '<' );
			const std::string& text = made.myText;
			const std::string& decoded = made.myDecoded;
			oneLine += "<v>" + text + "</v>";
			expected += std::string( expected.size() > 2 ? "," : "" ) + "v" + ( decoded.empty() ? "" : "'" + decoded + "'" );
		}
	}
	oneLine += "</r>\n";
	expected += "}";
	EXPECT_EQ( expected, DescribeParsedFile( oneLine ) );
}

// Elements of a text alone, as "<x>0</x>", are taken with their text and
// end tag at once where a text or a line is read in pieces; elements that
// only look like them, whole and cut off after every character, must read
// as the same pieces fed one by one, in a string and on a long line of a
// file, and so must a long line that the end of a read block cuts after
// every character of them.
TEST( XmlParser, ElementsOfATextAloneReadAsTheirPiecesWould )
{
	const CMadeParseCase kinds[] =
	{
		CMadeParseCase{ "a text alone", "<x>0</x>", "s{r{p'1',x'0',q}}" },
		CMadeParseCase{ "two after each other", "<x>12.5</x><y>-3</y>", "s{r{p'1',x'12.5',y'-3',q}}" },
		CMadeParseCase{ "a blank before the text", "<x> 0</x>", "s{r{p'1',x'0',q}}" },
		CMadeParseCase{ "blanks after the text", "<x>0 \t</x>", "s{r{p'1',x'0',q}}" },
		CMadeParseCase{ "a carriage return after the text", "<x>0\r</x>", "s{r{p'1',x'0',q}}" },
		CMadeParseCase{ "a character below a blank", "<x>\x01</x>", "s{r{p'1',x'\x01',q}}" },
		CMadeParseCase{ "an entity", "<x>a&amp;b</x>", "s{r{p'1',x'a&b',q}}" },
		CMadeParseCase{ "an entity alone", "<x>&lt;</x>", "s{r{p'1',x'<',q}}" },
		CMadeParseCase{ "a \">\" in the text", "<x>a>b</x>", "s{r{p'1',x'a>b',q}}" },
		CMadeParseCase{ "a start tag after the text", "<x>0<y>1</y></x>", "s{r{p'1',x'0'{y'1'},q}}" },
		CMadeParseCase{ "an empty element after the text", "<x>0<y/></x>", "s{r{p'1',x'0'{y},q}}" },
		CMadeParseCase{ "a \"<\" in the text", "<x>0<</x>", "s{r{p'1',x'0'{</x{q}}}}" },
		CMadeParseCase{ "an end tag with blanks", "<x>0</ x ></x>", "s{r{p'1',x'0'},q}" },
		CMadeParseCase{ "an end tag without a name", "<x>0</></x>", "s{r{p'1',x'0'},q}" },
		CMadeParseCase{ "an end tag with an attribute", "<x>0</x y=\"1\">", "s{r{p'1',x'0',q}}" },
		CMadeParseCase{ "no text", "<x></x>", "s{r{p'1',x,q}}" },
		CMadeParseCase{ "an empty element before a text", "<x/>0</x>", "s{r'0'{p'1',x},q}" },
		CMadeParseCase{ "an empty element with a blank", "<x />0</x>", "s{r'0'{p'1',x},q}" },
		CMadeParseCase{ "a comment before a text", "<!-- c -->0</x>", "s{r'0'{p'1'},q}" },
		CMadeParseCase{ "an element with an attribute", "<x a=\"1\">0</x>", "s{r{p'1',x[a=1]'0',q}}" },
		CMadeParseCase{ "an attribute without quotes", "<x a=1>0</x>", "s{r{p'1',x[a=1]'0',q}}" },
		CMadeParseCase{ "blanks around the name", "< x >0</x>", "s{r{p'1',x'0',q}}" },
		CMadeParseCase{ "a tab after the name", "<x\t>0</x>", "s{r{p'1',x'0',q}}" },
		CMadeParseCase{ "a tag without a name", "<>0</x>", "s{r'0'{p'1'},q}" },
		CMadeParseCase{ "a name of sixteen characters", "<abcdefghijklmnop>0</abcdefghijklmnop>", "s{r{p'1',abcdefghijklmnop'0',q}}" },
		CMadeParseCase{ "a name of fifteen characters", "<abcdefghijklmno>0</abcdefghijklmno>", "s{r{p'1',abcdefghijklmno'0',q}}" },
		CMadeParseCase{ "a declaration", "<?x?>0</x>", "s{r{p'1',?x?'0',q}}" },
		CMadeParseCase{ "a text of fifteen characters", "<x>" + std::string( 15, 't' ) + "</x>", "s{r{p'1',x'" + std::string( 15, 't' ) + "',q}}" },
		CMadeParseCase{ "a text of sixteen characters", "<x>" + std::string( 16, 't' ) + "</x>", "s{r{p'1',x'" + std::string( 16, 't' ) + "',q}}" },
		CMadeParseCase{ "a text of seventeen characters", "<x>" + std::string( 17, 't' ) + "</x>", "s{r{p'1',x'" + std::string( 17, 't' ) + "',q}}" },
		CMadeParseCase{ "a long text", "<x>" + std::string( 40, 't' ) + "</x>", "s{r{p'1',x'" + std::string( 40, 't' ) + "',q}}" },
		CMadeParseCase{ "an entity and a \">\" after it", "<x>a&amp;b>c</x>", "s{r{p'1',x'a&b>c',q}}" },
		CMadeParseCase{ "an entity and blanks after the text", "<x>a&amp; \t</x>", "s{r{p'1',x'a&',q}}" },
		CMadeParseCase{ "an \"&\" without \";\"", "<x>a&b</x>", "s{r{p'1',x'a&b',q}}" },
		CMadeParseCase{ "unknown and unended entities", "<x>&foo;&lt&gt;</x>", "s{r{p'1',x'&foo;&lt>',q}}" },
		CMadeParseCase{ "an entity and a start tag after the text", "<x>a&amp;<y>1</y></x>", "s{r{p'1',x'a&'{y'1'},q}}" },
		CMadeParseCase{ "an entity and a \"<\" in the text", "<x>&amp;<</x>", "s{r{p'1',x'&'{</x{q}}}}" },
		CMadeParseCase{ "an entity and an end tag without a name", "<x>&amp;</></x>", "s{r{p'1',x'&'},q}" },
		CMadeParseCase{ "an entity and an end tag with an attribute", "<x>&amp;</x y=\"1\">", "s{r{p'1',x'&',q}}" },
		CMadeParseCase{ "an entity in an element of a long name", "<abcdefghijklmnop>a&gt;</abcdefghijklmnop>", "s{r{p'1',abcdefghijklmnop'a>',q}}" },
		CMadeParseCase{ "a long text with an entity", "<x>" + std::string( 40, 't' ) + "&quot;</x>", "s{r{p'1',x'" + std::string( 40, 't' ) + "\"',q}}" },
		// After a short element, as the padding of the long line, the next
		// are looked for in the sixteen characters after their "<": each
		// that ends just inside or just outside those.
		CMadeParseCase{ "a text of nine characters", "<x>123456789</x>", "s{r{p'1',x'123456789',q}}" },
		CMadeParseCase{ "a text of ten characters", "<x>1234567890</x>", "s{r{p'1',x'1234567890',q}}" },
		CMadeParseCase{ "a text of eleven characters", "<x>12345678901</x>", "s{r{p'1',x'12345678901',q}}" },
		CMadeParseCase{ "a text of twelve characters", "<x>123456789012</x>", "s{r{p'1',x'123456789012',q}}" },
		CMadeParseCase{ "a text of thirteen characters", "<x>1234567890123</x>", "s{r{p'1',x'1234567890123',q}}" },
		CMadeParseCase{ "a text of fourteen characters", "<x>12345678901234</x>", "s{r{p'1',x'12345678901234',q}}" },
		CMadeParseCase{ "a name of eleven characters", "<abcdefghijk>0</abcdefghijk>", "s{r{p'1',abcdefghijk'0',q}}" },
		CMadeParseCase{ "a name of twelve characters", "<abcdefghijkl>0</a>", "s{r{p'1',abcdefghijkl'0',q}}" },
		CMadeParseCase{ "a name of thirteen characters", "<abcdefghijklm>0</a>", "s{r{p'1',abcdefghijklm'0',q}}" },
		CMadeParseCase{ "a name of fourteen characters", "<abcdefghijklmn>0</a>", "s{r{p'1',abcdefghijklmn'0',q}}" },
		CMadeParseCase{ "a long end tag", "<x>0</abcdefghijklmnop>", "s{r{p'1',x'0',q}}" },
		CMadeParseCase{ "an end tag whose \">\" ends the sixteen", "<x>0</abcdefgh>", "s{r{p'1',x'0',q}}" },
		CMadeParseCase{ "a \"=\" in the text", "<x>a=b</x>", "s{r{p'1',x'a=b',q}}" },
		CMadeParseCase{ "a \"=\" in the end tag", "<x>0</x=>", "s{r{p'1',x'0',q}}" },
		CMadeParseCase{ "a \"=\" where the tag's \">\" would be", "<x=a</x>", "s{r{p'1',x/x{q}}}" },
		CMadeParseCase{ "a \">\" right after the tag", "<x>>0</x>", "s{r{p'1',x'>0',q}}" },
		CMadeParseCase{ "a \"/\" at the end of a long name", "<abcdefghijkl/>0</a>", "s{r'0'{p'1',abcdefghijkl},q}" },
		CMadeParseCase{ "a tag that starts with \"!\"", "<!x>0</x>", "s{r'0'{p'1'},q}" },
		CMadeParseCase{ "a blank before the end tag", "<x>0 </x>", "s{r{p'1',x'0',q}}" },
		CMadeParseCase{ "a blank inside the name", "<x y>0</x>", "s{r{p'1',x y'0',q}}" },
		CMadeParseCase{ "a \"<\" inside the name", "<a<b>0</a>", "s{r{p'1',a<b'0',q}}" },
		CMadeParseCase{ "a blank inside the text", "<x>a b</x>", "s{r{p'1',x'a b',q}}" },
		CMadeParseCase{ "a \"<\" inside the end tag", "<x>0</<y>", "s{r{p'1',x'0',q}}" },
	};
	const std::string before = "<s><r><p>1</p>";
	const std::string after = "<q/></r></s>";
	// Elements before the kind that make the line long.
	std::string padding;
	while( padding.size() < 300 )
		padding += "<p>1</p>";
	for( const CMadeParseCase& kind : kinds )
	{
		const std::string text = kind.myText;
		EXPECT_EQ( kind.myTree, DescribeParsedString( before + text + after ) ) << kind.myWhat;
		EXPECT_EQ( kind.myTree, DescribeParsedFile( before + text + after + "\n" ) ) << kind.myWhat;
		for( size_t cut = 0; cut <= text.size(); ++cut )
		{
			// Cut off after cut characters, and then closed or not.
			for( const std::string& tail : { std::string(), after } )
			{
				const std::string whole = before + text.substr( 0, cut ) + tail;
				CXmlNode* const fed = ParseLineByLine( whole );
				const std::string expected = test::DescribeXmlTree( fed );
				ReleaseXmlNode( fed );
				EXPECT_EQ( expected, DescribeParsedString( whole ) ) << kind.myWhat << " / " << whole;

				const std::string line = "<s><r>" + padding + text.substr( 0, cut ) + tail;
				CXmlNode* const fedLine = ParseLineByLine( line );
				const std::string expectedLine = test::DescribeXmlTree( fedLine );
				ReleaseXmlNode( fedLine );
				EXPECT_EQ( expectedLine, DescribeParsedFile( line ) ) << kind.myWhat << " / " << line;
				EXPECT_EQ( expectedLine, DescribeParsedFile( line + "\n" ) ) << kind.myWhat << " / " << line;
			}
			// The whole kind on a line that the end of the first read
			// block cuts after cut characters of it.
			const size_t blockEnd = 64 * 1024;
			std::string lead = "<s><r>";
			while( lead.size() + 16 < blockEnd - cut )
				lead += "<p>1</p>";
			lead += "<p>" + std::string( blockEnd - cut - lead.size() - 7, '1' ) + "</p>";
			const std::string cutLine = lead + text + after + "\n";
			ASSERT_EQ( blockEnd, lead.size() + cut );
			CXmlNode* const fedCutLine = ParseLineByLine( cutLine );
			const std::string expectedCutLine = test::DescribeXmlTree( fedCutLine );
			ReleaseXmlNode( fedCutLine );
			EXPECT_EQ( expectedCutLine, DescribeParsedFile( cutLine ) ) << kind.myWhat << " / " << cut;
		}
	}
}

TEST( XmlParser, EveryKindOfLineParsesAsWhenFedOneByOne )
{
	// The file reader takes the commonest lines, a tag or a text alone, or
	// a tag, a text and a tag, where they stand; lines that only look like
	// them, around the length where
	// lines are fed in pieces, and at every place in the read blocks, must
	// read as the same lines fed one by one.
	const std::string pad256( 250, ' ' );
	const std::vector< std::string > kinds =
	{
		"<v>", "  <v>", "\t<v k=\"1\">", "<v> ", "<v>\t\r", "<v>\r", "< v >", "<v>x", "<v>>", "<v><w/>", "<v", "v>",
		"</v>", "  </v> ", "<!-- c -->", "<w/>", "<w />", "text", "  two words \r", "\r", "", "   ", "\t", "a < b", "a > b",
		"&lt;x&gt;", pad256 + "<v>", pad256 + "</v>", pad256 + "12345", pad256 + "123456", pad256 + "1234567",
		"<v>0</v>", "  <v k=\"1\">a b</v>  ", "<v>\rx</v>", "<v> \r </v>", "<v></v>", "<v>  </v>", "<v>x>y</v>", "<v>x</v>\r",
		"<v>x</v><w/>", "<v>x<w>", "<!-- c -->x</v>", "<w/>text</v >", "< v >  two  words \t< / v >", "<v>x</v", "<v>x</", "<v>x<",
		"<v>&amp;</v>", pad256 + "<v>1</v>", pad256.substr( 4 ) + "<v>1</v>",
		pad256 + "<v/>\r", pad256 + "x >  y", pad256 + "xx >  y", pad256 + "xxx >  y", pad256 + "<ww/>", pad256 + "<www/>", std::string( 300, 'x' ), "<v>" + std::string( 300, 'y' ),
	};
	std::string lines = "<r>\n";
	for( int i = 0; lines.size() < 200 * 1024; ++i )
	{
		const size_t kind = ( i * 7 + i / kinds.size() ) % kinds.size();
		lines += kinds[ kind ] + ( i % 11 == 0 ? "\r\n" : "\n" );
		if( i % 3 == 0 )
			lines += "<v>\n" + std::to_string( i ) + "\n</v>\n";
	}
	lines += "</r>";

	const std::string path = test::ScratchPath( "kinds.xml" );
	test::WriteTextFile( path, lines );
	CXmlNode* fromFile = ParseFileTree( path );
	CXmlNode* fedLineByLine = ParseLineByLine( lines );
	ASSERT_NE( nullptr, fromFile );
	const std::string tree = test::DescribeXmlTree( fromFile );
	EXPECT_GT( std::count( tree.begin(), tree.end(), ',' ), 1000 );
	EXPECT_EQ( test::DescribeXmlTree( fedLineByLine ), tree );
	ReleaseXmlNode( fromFile );
	ReleaseXmlNode( fedLineByLine );
}

TEST( XmlParser, IndentedLinesParseAsWhenFedOneByOne )
{
	// The first sixteen characters of an indented line are looked through
	// at once for the end of its indentation and the end of its tag or
	// text: every kind of line, behind every length of indentation in
	// blanks and tabs, puts what ends it, or an "=", "&" or "<" inside
	// it, at every place within those sixteen, just past them and beyond,
	// from a plain tree builder and from a derived one.
	const std::vector< std::string > kinds =
	{
		"<v>", "</v>", "<v k=\"1\"/>", "<v k=\"1\" j=\"2\">", "<v k=\"a&amp;b\"/>", "<vvvvvvvvvvvvvvvvvvvvvv>", "<v/>", "<v />",
		"< v >", "<v >\r", "<v>x", "<v>>", "<v", "<v =\"1\">", "<!-- c -->", "text", "&amp;", "a &amp; b", "x&lt;y", "a < b",
		"a > b", "a = b", "two words \r", "\r", "", "<v>0</v>", "<v>&amp;</v>", "<v>x</v>\r", "<v>x<w>", "<v></v>", "&", "<",
	};
	std::string lines = "<r>\n";
	for( size_t indent = 0; indent <= 24; ++indent )
	{
		for( size_t kind = 0; kind < kinds.size(); ++kind )
		{
			std::string indentation;
			for( size_t i = 0; i < indent; ++i )
				indentation += ( i + kind ) % 4 == 3 ? '\t' : ' ';
			lines += "<v>\n" + indentation + kinds[ kind ] + "\n" + indentation + "</v>\n";
		}
	}
	lines += "</r>\n";

	const std::string path = test::ScratchPath( "indented.xml" );
	test::WriteTextFile( path, lines );
	CXmlNode* fedLineByLine = ParseLineByLine( lines );
	ASSERT_NE( nullptr, fedLineByLine );
	const std::string expected = test::DescribeXmlTree( fedLineByLine );
	ReleaseXmlNode( fedLineByLine );
	EXPECT_EQ( expected, DescribeParsedFile( lines ) );

	CCountingTreeBuilder derived;
	CXmlParser parser;
	parser.SetHandler( &derived );
	parser.ParseFile( path );
	CXmlNode* root = derived.GetRootNode();
	EXPECT_EQ( expected, test::DescribeXmlTree( root ) );
	ReleaseXmlNode( root );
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

// Runs of long lines, one to five in a row, of texts, tags and both, and of
// lines just short enough to be read whole between them, each run ended by
// a short line of every kind, over several read blocks: the reader takes a
// long line after another without first looking for the commonest short
// kinds in it, and must read them all as the same lines fed one by one, to
// a tree and as events. A blank after a ">" shows whether a line was read
// whole or in pieces.
TEST( XmlParser, RunsOfLongLinesParseAsWhenFedOneByOne )
{
	const auto ofLength = []( const std::string& line, size_t length ) { return line + std::string( length - line.size(), 'x' ); };
	std::string entities;
	while( entities.size() < 300 )
		entities += "if a &lt; b &amp;&amp; c &gt; d ";
	const std::vector< std::string > longKinds =
	{
		entities, ofLength( "  a > b ", 257 ), ofLength( "a > b", 256 ), ofLength( "a > b", 255 ), ofLength( "a > b", 258 ),
		std::string( 250, ' ' ) + "<v/>", std::string( 250, ' ' ) + "<v>t</v>", "<v>" + std::string( 300, 'y' ) + "</v>",
		ofLength( "<v k=\"1\">a > b", 300 ) + "</v>", std::string( 260, 'z' ) + "<w/>", "<v>x > y</v>" + std::string( 260, ' ' ),
	};
	const std::vector< std::string > shortKinds = { "text > more", "<v>x</v>", "", "  ", "<w/>", "&amp;", "<v>" };
	std::string lines = "<r>\n";
	for( int i = 0; lines.size() < 300 * 1024; ++i )
	{
		// Each run in an element of its own, whose text is the run's last.
		lines += "<e>\n";
		const int runLength = 1 + i % 5;
		for( int j = 0; j < runLength; ++j )
			lines += longKinds[ ( i * 3 + j * 5 + i / 7 ) % longKinds.size() ] + ( ( i + j ) % 4 == 0 ? "\r\n" : "\n" );
		const std::string& after = shortKinds[ ( i + i / 5 ) % shortKinds.size() ];
		lines += after + "\n";
		if( after == "<v>" )
			lines += "</v>\n";
		lines += "</e>\n";
	}
	lines += "</r>";

	const std::string path = test::ScratchPath( "longruns.xml" );
	test::WriteTextFile( path, lines );
	CXmlNode* fromFile = ParseFileTree( path );
	CXmlNode* fedLineByLine = ParseLineByLine( lines );
	ASSERT_NE( nullptr, fromFile );
	const std::string tree = test::DescribeXmlTree( fromFile );
	EXPECT_GT( std::count( tree.begin(), tree.end(), ',' ), 500 );
	EXPECT_EQ( test::DescribeXmlTree( fedLineByLine ), tree );
	ReleaseXmlNode( fromFile );
	ReleaseXmlNode( fedLineByLine );

	// Every text run, those that a tree keeps none of included.
	CEventRecorder fileEvents;
	CXmlParser fileParser;
	fileParser.SetHandler( &fileEvents );
	fileParser.ParseFile( path );
	CEventRecorder fedEvents;
	CXmlParser fedParser;
	fedParser.SetHandler( &fedEvents );
	fedEvents.StartDocument();
	FeedLineByLine( fedParser, lines );
	fedEvents.EndDocument();
	EXPECT_GT( std::count( fileEvents.myEvents.begin(), fileEvents.myEvents.end(), '\'' ), 1000 );
	EXPECT_TRUE( fedEvents.myEvents == fileEvents.myEvents );
}

TEST( XmlParser, ReportsEventsInDocumentOrder )
{
	CEventRecorder recorder;
	CXmlParser parser;
	parser.SetHandler( &recorder );
	parser.ParseString( "<a k=\"v\">t<b/><c>u</c></a>" );
	EXPECT_EQ( "(doc <a k=v> 't' <b> </b> <c> 'u' </c> </a> doc)", recorder.myEvents );
}

// A handler that reads a file of its own at every "include" element while
// its file is read.
class CIncludingRecorder : public CEventRecorder
{
public:
	void StartElement( const std::string& name, const CXmlAttributeMap& attributes ) override
	{
		CEventRecorder::StartElement( name, attributes );
		if( name != "include" )
			return;
		CXmlNode* included = LoadXmlTree( myIncluded );
		myEvents += "[" + test::DescribeXmlTree( included ) + "] ";
		ReleaseXmlNode( included );
	}

	std::string myIncluded;
};

TEST( XmlParser, AFileReadWhileAnotherIsReadLeavesItsReadAlone )
{
	CIncludingRecorder recorder;
	recorder.myIncluded = test::ScratchPath( "included.xml" );
	test::WriteTextFile( recorder.myIncluded, "<in>\n  <x>\n    9\n  </x>\n  <y>\n    8\n  </y>\n</in>\n" );
	const std::string path = test::ScratchPath( "including.xml" );
	test::WriteTextFile( path, "<a>\n  one\n  <include/>\n  <b>\n    two\n  </b>\n  <c>\n    three\n  </c>\n</a>\n" );
	CXmlParser parser;
	parser.SetHandler( &recorder );
	parser.ParseFile( path );
	EXPECT_EQ( "(doc <a> 'one' <include> [in{x'9',y'8'}] </include> <b> 'two' </b> <c> 'three' </c> </a> doc)", recorder.myEvents );
}

TEST( XmlParser, ATagWithoutNameStartsNothing )
{
	CEventRecorder recorder;
	CXmlParser parser;
	parser.SetHandler( &recorder );
	parser.ParseString( "<=\"1\"><a/>" );
	EXPECT_EQ( "(doc <a> </a> doc)", recorder.myEvents );
}

// The tree builder gives an element its later children when it ends; a tree
// taken or dropped before that must still be whole, and nothing may leak.
TEST( XmlParser, TreesAreWholeWhereverTheBuilderStops )
{
	{
		CXmlHandler handler;
		CXmlParser parser;
		parser.SetHandler( &handler );
		handler.StartDocument();
		for( const char* piece : { "<r><a/>", "<b><c/><d/>", "<e>t</e><f x=\"1\"/>" } )
			parser.Feed( piece );
		CXmlNode* root = handler.GetRootNode();
		EXPECT_EQ( "r{a,b{c,d,e't',f[x=1]}}", test::DescribeXmlTree( root ) );
		ReleaseXmlNode( root );
	}
	{
		// Left open at the end of one document, released by the next.
		CXmlHandler handler;
		CXmlParser parser;
		parser.SetHandler( &handler );
		parser.ParseString( "<r><a/><b><c/><d/>" );
		parser.ParseString( "<s/>" );
		CXmlNode* root = handler.GetRootNode();
		EXPECT_EQ( "s", test::DescribeXmlTree( root ) );
		ReleaseXmlNode( root );
	}
	{
		// Never taken: the handler releases it.
		CXmlHandler handler;
		CXmlParser parser;
		parser.SetHandler( &handler );
		parser.Feed( "<r><a/><b><c/><d/>" );
	}
}

// A tag that repeats its attributes endlessly keeps the first value of each,
// in name order, whichever handler it goes to.
TEST( XmlParser, EndlesslyRepeatedAttributesKeepTheFirstValues )
{
	std::string tag = "<a";
	for( int i = 0; i < 100000; ++i )
		tag += " y=\"" + std::to_string( i ) + "\" x=\"" + std::to_string( i ) + "\"";
	tag += " w=\"last\"/>";
	EXPECT_EQ( "a[w=last x=0 y=0]", DescribeParsedString( tag ) );

	CEventRecorder recorder;
	CXmlParser parser;
	parser.SetHandler( &recorder );
	parser.ParseString( tag );
	EXPECT_EQ( "(doc <a w=last x=0 y=0> </a> doc)", recorder.myEvents );
}

// Short values that repeat share their containers between nodes; every
// attribute still reads back as written, of any length, after other values
// have taken the same room, after another document, and after the builder
// is gone.
TEST( XmlParser, AttributeValuesReadBackAsWrittenWhateverTheyShare )
{
	std::vector< std::string > values = { "", "0", "00", "-0.25", "&amp;", "a&lt;b", std::string( 15, 'f' ), std::string( 16, 's' ),
		std::string( 15, 'f' ) + "g" };
	for( int i = 0; i < 300; ++i )
		values.push_back( std::to_string( i * 37 % 1000 ) + ( i % 3 == 0 ? ".5" : "" ) );
	// What a value as written reads back as.
	const auto decoded = []( std::string value ) {
		for( const auto& entity : { std::make_pair( std::string( "&amp;" ), std::string( "&" ) ), std::make_pair( std::string( "&lt;" ), std::string( "<" ) ) } )
			for( std::string::size_type at; ( at = value.find( entity.first ) ) != std::string::npos; )
				value.replace( at, entity.first.size(), entity.second );
		return value;
	};
	const auto document = [ & ]( int shift ) {
		std::string text = "<r>\n";
		for( size_t e = 0; e < 2000; ++e )
			text += "<e a=\"" + values[ ( e * 7 + shift ) % values.size() ] + "\" b=\"" + values[ ( e * 13 + 5 + shift ) % values.size() ] +
				"\"/>\n";
		return text + "</r>\n";
	};
	const auto check = [ & ]( const CXmlNode* root, int shift, const char* when ) {
		ASSERT_NE( nullptr, root ) << when;
		ASSERT_EQ( 2000, root->GetChildCount() ) << when;
		for( int e = 0; e < 2000; ++e )
		{
			const CXmlNode* node = root->GetChild( e );
			const std::string a = decoded( values[ ( e * 7 + shift ) % values.size() ] );
			const std::string b = decoded( values[ ( e * 13 + 5 + shift ) % values.size() ] );
			const std::string* heldA = node->GetAttribute( "a" ).Get< std::string >();
			ASSERT_NE( nullptr, heldA ) << when << ", element " << e;
			EXPECT_EQ( a, *heldA ) << when << ", element " << e;
			EXPECT_EQ( b, AnyToString( node->GetAttribute( "b" ) ) ) << when << ", element " << e;
		}
	};

	CXmlNode* first = nullptr;
	CXmlNode* second = nullptr;
	{
		CXmlHandler handler;
		CXmlParser parser;
		parser.SetHandler( &handler );
		parser.ParseString( document( 0 ) );
		first = handler.GetRootNode();
		check( first, 0, "the first document" );
		parser.ParseString( document( 11 ) );
		second = handler.GetRootNode();
		check( first, 0, "the first document after the second" );
		check( second, 11, "the second document" );
	}
	check( first, 0, "the first document without its builder" );
	check( second, 11, "the second document without its builder" );
	ReleaseXmlNode( first );
	check( second, 11, "the second document alone" );
	ReleaseXmlNode( second );
}

// Tags of the form the writer writes, whose names and plain values go to
// the arena together: each name and value reads back as written, those with
// an entity decoded, a repeated name keeps its first value, and they stay so
// while another file of the same length is read by the same parser into the
// same read block and after that tree is gone.
TEST( XmlParser, AttributesOfPlainTagsKeepTheirTextsAfterTheNextFile )
{
	const struct
	{
		const char* myTag;
		const char* myTree;
	} cases[] = {
		{ "<e a=\"1\"/>", "e[a=1]" },
		{ "<e a=\"\" b=\"22\"/>", "e[a= b=22]" },
		{ "<e zz=\"3\" a=\"&amp;\" m=\"x&lt;y\"/>", "e[a=& m=x<y zz=3]" },
		{ "<e a=\"first\" b=\"&quot;q&quot;\" a=\"second\"/>", "e[a=first b=\"q\"]" },
		{ "<e long_attribute_name_here=\"a value longer than sixteen\" s=\"\" />", "e[long_attribute_name_here=a value longer than sixteen s=]" },
		{ "<e a=\"1\" b=\"2\"></e>", "e[a=1 b=2]" },
		{ "<e a=\"1\" b=\"2\">text</e>", "e[a=1 b=2]'text'" },
	};
	std::string text = "<r>\n";
	std::string tree = "r{";
	std::string other = "<r>\n";
	for( const auto& c : cases )
	{
		text += std::string( c.myTag ) + "\n";
		tree += std::string( tree.size() > 2 ? "," : "" ) + c.myTree;
		// The same length, other characters everywhere.
		std::string same( c.myTag );
		std::replace_if( same.begin(), same.end(), []( char ch ) { return ch >= 'a' && ch <= 'z' && ch != 'e'; }, 'k' );
		std::replace( same.begin(), same.end(), '&', 'k' );
		other += same + "\n";
	}
	text += "</r>\n";
	other += "</r>\n";
	tree += "}";
	const std::string firstPath = test::ScratchPath( "plain-first.xml" );
	const std::string otherPath = test::ScratchPath( "plain-other.xml" );
	test::WriteTextFile( firstPath, text );
	test::WriteTextFile( otherPath, other );

	CXmlHandler handler;
	CXmlParser parser;
	parser.SetHandler( &handler );
	parser.ParseFile( firstPath );
	CXmlNode* const first = handler.GetRootNode();
	EXPECT_EQ( tree, test::DescribeXmlTree( first ) );
	parser.ParseFile( otherPath );
	CXmlNode* const second = handler.GetRootNode();
	ASSERT_NE( nullptr, second );
	EXPECT_EQ( tree, test::DescribeXmlTree( first ) );
	ReleaseXmlNode( second );
	EXPECT_EQ( tree, test::DescribeXmlTree( first ) );
	ReleaseXmlNode( first );
}

// A value as it stands in a file and what it reads back as.
struct CReadValueCase
{
	const char* written;
	std::string read;
};

// A parsed value reads the same however often and in whatever order it is
// read, whether or not it was read before the tree is written, and a copy of
// it outlives its tree.
TEST( XmlParser, ParsedValuesReadTheSameBeforeAndAfterTheTreeIsWritten )
{
	const CReadValueCase cases[] = {
		{ "", "" },
		{ "7", "7" },
		{ "&amp;lt;", "&lt;" },
		{ "a&amp;b &quot;c&quot;", "a&b \"c\"" },
		{ "x&#65;y", "xAy" },
		{ "x&#1114112;y&#x20;", "x&#1114112;y " },
		{ "0123456789abcdef&gt;", "0123456789abcdef>" },
		{ "a long value that no short text could hold, &apos;quoted&apos;", "a long value that no short text could hold, 'quoted'" },
		{ "a long value that names an entity: &amp;amp;", "a long value that names an entity: &amp;" },
	};
	std::string text = "<r>\n";
	for( const CReadValueCase& value : cases )
		text += std::string( "<e v=\"" ) + value.written + "\" w=\"" + value.written + "\"/>\n";
	text += "</r>\n";
	const std::string path = test::ScratchPath( "values.xml" );
	test::WriteTextFile( path, text );

	CXmlNode* root = LoadXmlTree( path );
	ASSERT_NE( nullptr, root );
	ASSERT_EQ( static_cast< int >( std::size( cases ) ), root->GetChildCount() );
	const std::string unreadPath = test::ScratchPath( "unread.xml" );
	ASSERT_TRUE( SaveXmlTree( root, unreadPath ) );

	std::vector< CAnyContainer > copies;
	for( int i = 0; i < root->GetChildCount(); ++i )
	{
		const CXmlNode* node = root->GetChild( i );
		const CReadValueCase& value = cases[ i ];
		// Held across the reading of the other value.
		const CAnyContainer& first = node->GetAttribute( "v" );
		EXPECT_EQ( value.read, AnyToString( node->GetAttribute( "w" ) ) ) << value.written;
		EXPECT_EQ( value.read, AnyToString( first ) ) << value.written;
		EXPECT_EQ( &first, &node->GetAttribute( "v" ) ) << value.written;
		const std::string* held = node->GetAttribute( "v" ).Get< std::string >();
		ASSERT_NE( nullptr, held ) << value.written;
		EXPECT_EQ( value.read, *held ) << value.written;
		EXPECT_EQ( value.read, AnyToString( node->GetAttributeValue( 0 ) ) ) << value.written;
		copies.push_back( node->GetAttribute( "w" ) );
	}
	const std::string readPath = test::ScratchPath( "read.xml" );
	ASSERT_TRUE( SaveXmlTree( root, readPath ) );
	EXPECT_EQ( test::ReadTextFile( unreadPath ), test::ReadTextFile( readPath ) );

	CXmlNode* again = LoadXmlTree( readPath );
	EXPECT_EQ( test::DescribeXmlTree( root ), test::DescribeXmlTree( again ) );
	ReleaseXmlNode( again );
	ReleaseXmlNode( root );
	for( size_t i = 0; i < copies.size(); ++i )
		EXPECT_EQ( cases[ i ].read, AnyToString( copies[ i ] ) ) << cases[ i ].written;
}

// Tags of every attribute count, each node then given as many again one by
// one: every value reads back at every size its list is made or grown to.
TEST( XmlParser, NodesOfEveryAttributeCountKeepTheirValues )
{
	const int MOST = 20;
	const auto nameOf = []( int i ) { return "a" + std::string( i < 10 ? "0" : "" ) + std::to_string( i ); };
	std::string text = "<r>\n";
	for( int count = 0; count <= MOST; ++count )
	{
		text += "<e";
		for( int i = 0; i < count; ++i )
			text += " " + nameOf( i ) + "=\"" + std::to_string( count * 100 + i ) + "\"";
		text += "/>\n";
	}
	text += "</r>\n";
	const std::string path = test::ScratchPath( "counts.xml" );
	test::WriteTextFile( path, text );

	CXmlNode* root = LoadXmlTree( path );
	ASSERT_NE( nullptr, root );
	ASSERT_EQ( MOST + 1, root->GetChildCount() );
	for( int count = 0; count <= MOST; ++count )
	{
		CXmlNode* node = root->GetChild( count );
		ASSERT_EQ( count, node->GetAttributeCount() );
		for( int i = 0; i < count; ++i )
			node->AddAttribute( "b" + nameOf( i ), CAnyContainer( -i ) );
		ASSERT_EQ( 2 * count, node->GetAttributeCount() ) << count;
		for( int i = 0; i < count; ++i )
		{
			EXPECT_EQ( std::to_string( count * 100 + i ), AnyToString( node->GetAttribute( nameOf( i ) ) ) ) << count << " / " << i;
			EXPECT_EQ( -i, CAnyContainerToInt( node->GetAttribute( "b" + nameOf( i ) ) ) ) << count << " / " << i;
		}
	}
	ReleaseXmlNode( root );
}

// A parsed node goes on taking children and attributes as any other.
TEST( XmlParser, ParsedNodesTakeMoreChildrenAndAttributes )
{
	CXmlNode* root = test::ParseXmlString( "<a q=\"1\" s=\"2\"><b/><c/><d/></a>" );
	ASSERT_NE( nullptr, root );
	CXmlNode* child = CXmlNode::Create();
	child->SetName( "e" );
	root->AddChild( child );
	root->AddAttribute( "r", CAnyContainer( std::string( "3" ) ) );
	root->AddAttribute( "p", CAnyContainer( std::string( "4" ) ) );
	root->AddAttribute( "s", CAnyContainer( std::string( "5" ) ) );
	root->AddAttribute( "t", CAnyContainer( std::string( "6" ) ) );

	EXPECT_EQ( "a[p=4 q=1 r=3 s=2 t=6]{b,c,d,e}", test::DescribeXmlTree( root ) );
	ASSERT_EQ( 5, root->GetAttributeCount() );
	const char* const order[] = { "q", "s", "r", "p", "t" };
	for( int i = 0; i < 5; ++i )
		EXPECT_EQ( order[ i ], root->GetAttributeName( i ) );
	EXPECT_EQ( "2", AnyToString( root->GetAttribute( "s" ) ) );
	EXPECT_FALSE( root->HasAttribute( "o" ) );
	EXPECT_EQ( root, root->GetChild( 3 )->GetParent() );
	ReleaseXmlNode( root );
}

// Read nodes of every child count up to 70 (children are handed to their
// parent in one array when it ends, with room rounded up to a size the
// arrays are kept in) go on taking children; filling every array to its end
// while a second tree is read and the first freed leaves each tree whole.
TEST( XmlParser, ReadNodesOfEveryChildCountTakeMoreChildren )
{
	std::string text = "<r>\n";
	std::string expected = "r{";
	std::string grown = "r{";
	for( int count = 0; count <= 70; ++count )
	{
		const std::string name = "p" + std::to_string( count );
		text += "<" + name + ">\n";
		std::string children;
		for( int i = 0; i < count; ++i )
		{
			text += "<c>" + std::to_string( i ) + "</c>\n";
			children += std::string( i ? "," : "" ) + "c'" + std::to_string( i ) + "'";
		}
		text += "</" + name + ">\n";
		expected += std::string( count ? "," : "" ) + name + ( count ? "{" + children + "}" : "" );
		grown += std::string( count ? "," : "" ) + name + "{" + children + ( count ? "," : "" ) + "m,m,m,m,m,m,m,m,m}";
	}
	text += "</r>\n";
	expected += "}";
	grown += "}";

	const std::string path = test::ScratchPath( "children.xml" );
	test::WriteTextFile( path, text );
	CXmlNode* first = ParseFileTree( path );
	ASSERT_NE( nullptr, first );
	EXPECT_EQ( expected, test::DescribeXmlTree( first ) );
	// A text fed whole keeps its line breaks: they would be texts.
	text.erase( std::remove( text.begin(), text.end(), '\n' ), text.end() );
	CXmlNode* second = test::ParseXmlString( text );
	ASSERT_NE( nullptr, second );
	for( CXmlNode* tree : { first, second } )
	{
		for( int i = 0; i < tree->GetChildCount(); ++i )
		{
			for( int more = 0; more < 9; ++more )
			{
				CXmlNode* child = CXmlNode::Create();
				child->SetName( "m" );
				tree->GetChild( i )->AddChild( child );
			}
		}
	}
	EXPECT_EQ( grown, test::DescribeXmlTree( first ) );
	ReleaseXmlNode( first );
	EXPECT_EQ( grown, test::DescribeXmlTree( second ) );
	ReleaseXmlNode( second );
}

// A handler that reads on builds each tree as one of its own would: the
// elements that had children waiting in the document before, freed with it
// or taken away, leave nothing that the next document's elements, which may
// take their places in memory, would be mistaken for.
TEST( XmlParser, AHandlerReadingOnBuildsEachTreeAsAlone )
{
	struct CCase
	{
		const char* myWhat;
		std::string myFirst;
		std::string mySecond;
		std::string myTree;
	};
	const CCase cases[] = {
		{ "the same document again", "<a><x/><y/></a>", "<a><x/><y/></a>", "a{x,y}" },
		{ "children waiting at two depths", "<a><x><y/><z/></x><w/></a>", "<b><p><s/><t/></p><q/></b>", "b{p{s,t},q}" },
		{ "a first document cut off inside", "<a><x/><y/><z><u/><v/>", "<b><p/><q/></b>", "b{p,q}" },
	};
	for( const CCase& c : cases )
	{
		for( const bool taken : { false, true } )
		{
			CXmlHandler handler;
			CXmlParser parser;
			parser.SetHandler( &handler );
			parser.ParseString( c.myFirst );
			// Taken away and freed by its user, or freed by the handler when
			// the next document starts.
			if( taken )
				ReleaseXmlNode( handler.GetRootNode() );
			parser.ParseString( c.mySecond );
			CXmlNode* const root = handler.GetRootNode();
			EXPECT_EQ( c.myTree, test::DescribeXmlTree( root ) ) << c.myWhat << ( taken ? ", first tree taken" : "" );
			ReleaseXmlNode( root );
		}
	}
}

// The attributes of a read node stand at their positions in ascending name
// order, the first value of each name only, whatever order the tag gives
// them in and whatever is first asked of the node: a lookup by name, a
// position, the index, another attribute, or writing the tree.
TEST( XmlParser, ReadAttributesStandInNameOrderHoweverFirstReached )
{
	struct CCase
	{
		std::string myTag;
		std::string myPositions;
	};
	std::string reversed16, reversed17, positions16, positions17;
	for( int i = 16; i >= 1; --i )
		reversed16 += " n" + std::string( i < 10 ? "0" : "" ) + std::to_string( i ) + "=\"" + std::to_string( i ) + "\"";
	for( int i = 1; i <= 16; ++i )
		positions16 += std::string( i > 1 ? " " : "" ) + "n" + ( i < 10 ? "0" : "" ) + std::to_string( i ) + "=" + std::to_string( i );
	reversed17 = " n17=\"17\"" + reversed16 + " n05=\"again\"";
	positions17 = positions16 + " n17=17";
	const CCase cases[] =
	{
		{ "<a x=\"1\" y=\"2\"/>", "x=1 y=2" },
		{ "<a r=\"1\" g=\"2\" b=\"3\" a=\"4\" _hex=\"5\"/>", "_hex=5 a=4 b=3 g=2 r=1" },
		{ "<a y=\"1\" x=\"2\" y=\"3\"/>", "x=2 y=1" },
		{ "<a b=\"1\" a=\"2\" b=\"3\" a=\"4\" c=\"5\"/>", "a=2 b=1 c=5" },
		{ "<a Bb=\"1\" B=\"2\" a=\"3\" A=\"4\" ab=\"5\"/>", "A=4 B=2 Bb=1 a=3 ab=5" },
		{ "<a v=\"&lt;\" u=\"&amp;x\"/>", "u=&x v=<" },
		// First characters 64 apart, out of order, one name again.
		{ "<a a=\"1\" !=\"2\" _=\"3\" \x1f=\"4\" a=\"5\"/>", "\x1f=4 !=2 _=3 a=1" },
		{ "<a ab=\"1\" !b=\"2\" !a=\"3\"/>", "!a=3 !b=2 ab=1" },
		{ "<a y=1 x='2' y=3/>", "x=2 y=1" },
		{ "<a" + reversed16 + "/>", positions16 },
		{ "<a" + reversed17 + "/>", positions17 },
		// Elements whose long names their tree shares.
		{ "<aLongElementName x=\"1\" y=\"2\"/>", "x=1 y=2" },
		{ "<aLongElementName y=\"1\" x=\"2\"/>", "x=2 y=1" },
		{ "<aLongElementName r=\"1\" g=\"2\" b=\"3\" a=\"4\" _hex=\"5\"/>", "_hex=5 a=4 b=3 g=2 r=1" },
	};
	enum EFirst { BY_NAME, BY_POSITION, BY_INDEX, BY_ADDING, BY_WRITING, FIRST_COUNT };
	for( const CCase& c : cases )
	{
		for( int first = 0; first < FIRST_COUNT; ++first )
		{
			const std::string what = c.myTag + " / first " + std::to_string( first );
			CXmlNode* node = test::ParseXmlString( c.myTag );
			ASSERT_NE( nullptr, node ) << what;
			const std::string firstName = c.myPositions.substr( 0, c.myPositions.find( '=' ) );
			std::string expected = c.myPositions;
			std::string written;
			switch( first )
			{
			case BY_NAME:
				EXPECT_TRUE( node->HasAttribute( firstName ) ) << what;
				EXPECT_FALSE( node->HasAttribute( "0" ) ) << what;
				break;
			case BY_POSITION:
				EXPECT_EQ( firstName, node->GetAttributeName( 0 ) ) << what;
				break;
			case BY_INDEX:
				EXPECT_EQ( 0, node->GetAttributeIndex().at( firstName ) ) << what;
				break;
			case BY_ADDING:
				// A new name goes after those read, whatever its place in
				// name order; a name read already keeps its value.
				node->AddAttribute( "0", CAnyContainer( std::string( "added" ) ) );
				node->AddAttribute( firstName, CAnyContainer( std::string( "ignored" ) ) );
				expected += " 0=added";
				break;
			case BY_WRITING:
			{
				std::ostringstream stream;
				CXmlStreamHandler().WriteNode( node, stream );
				written = stream.str();
				break;
			}
			}

			std::string positions;
			const std::map< std::string, int > index = node->GetAttributeIndex();
			EXPECT_EQ( static_cast< size_t >( node->GetAttributeCount() ), index.size() ) << what;
			for( int i = 0; i < node->GetAttributeCount(); ++i )
			{
				const std::string name = node->GetAttributeName( i );
				const std::string value = AnyToString( node->GetAttributeValue( i ) );
				positions += ( i ? " " : "" ) + name + "=" + value;
				EXPECT_EQ( value, AnyToString( node->GetAttribute( name ) ) ) << what << " / " << name;
				EXPECT_EQ( i, index.count( name ) ? index.at( name ) : -1 ) << what << " / " << name;
			}
			EXPECT_EQ( expected, positions ) << what;
			if( first == BY_WRITING )
			{
				// Written in name order, and read back the same.
				CXmlNode* reread = test::ParseXmlString( written );
				ASSERT_NE( nullptr, reread ) << what;
				std::string rereadPositions;
				for( int i = 0; i < reread->GetAttributeCount(); ++i )
					rereadPositions += ( i ? " " : "" ) + reread->GetAttributeName( i ) + "=" + AnyToString( reread->GetAttributeValue( i ) );
				EXPECT_EQ( expected, rereadPositions ) << what << " / " << written;
				const std::string element = c.myTag.substr( 1, c.myTag.find( ' ' ) - 1 );
				EXPECT_EQ( 0u, written.find( "<" + element + " " + firstName + "=" ) ) << what << " / " << written;
				ReleaseXmlNode( reread );
			}
			ReleaseXmlNode( node );
		}
	}
}

// A file its caller opened is read through that descriptor, as far as the
// limit the caller sets: by what the reads bring, so a file that grew after
// it was opened is refused too. A read that fails is answered with its
// errno, and the parser logs nothing: its caller knows the file.
TEST( XmlParser, AnOpenFileIsReadThroughItsDescriptorUpToTheLimit )
{
	std::string items;
	for( int i = 0; items.size() < 200000; ++i )
		items += "  <Item n=\"" + std::to_string( i ) + "\"/>\n";
	const std::string small = "<List>\n  <Item n=\"0\"/>\n</List>\n";
	const std::string large = "<List>\n" + items + "</List>\n";
	struct Case
	{
		const char* what;
		std::string text;
		// The limit, from the file's size.
		long long beyondSize;
		// Bytes added to the file after it was opened.
		std::string grown;
		int error;
	};
	const Case cases[] = {
		{ "a file as large as the limit", small, 0, "", 0 },
		{ "a file a byte larger", small, -1, "", EFBIG },
		{ "a file that grew after it was opened", small, 0, "\n", EFBIG },
		{ "a file of many blocks", large, 0, "", 0 },
		{ "a file of many blocks, a byte larger", large, -1, "", EFBIG },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		const std::string path = test::ScratchPath( "descriptor.xml" );
		test::WriteTextFile( path, c.text );
		const int descriptor = open( path.c_str(), O_RDONLY );
		ASSERT_GE( descriptor, 0 );
		if( !c.grown.empty() )
		{
			std::ofstream out( path, std::ios::app | std::ios::binary );
			out << c.grown;
		}
		test::CLogCapture log;
		CXmlHandler handler;
		CXmlParser parser;
		parser.SetHandler( &handler );
		EXPECT_EQ( c.error, parser.ParseOpenFile( descriptor, static_cast< long long >( c.text.size() ) + c.beyondSize ) );
		close( descriptor );
		EXPECT_EQ( c.error == 0, handler.IsRootClosed() );
		EXPECT_TRUE( log.Lines().empty() ) << log.Joined();
		ReleaseXmlNode( handler.GetRootNode() );
	}

	// A descriptor that reads nothing but a failure.
	const int folder = open( test::ScratchPath( "" ).c_str(), O_RDONLY | O_DIRECTORY );
	ASSERT_GE( folder, 0 );
	CXmlHandler handler;
	CXmlParser parser;
	parser.SetHandler( &handler );
	EXPECT_EQ( EISDIR, parser.ParseOpenFile( folder, 1000 ) );
	close( folder );
	EXPECT_EQ( nullptr, handler.GetRootNode() );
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

TEST( XmlParser, MixedDocumentsReadAsWhenFedLineByLine )
{
	// Documents strung together from the pieces levels are made of, and
	// from broken ones, with lines of every indentation and length: each
	// must read the same from a file as fed a line at a time, and from a
	// string as fed a tag at a time, whichever of the reader's shortcuts a
	// line takes. The
	// generator is seeded, so a failure names a document that stays.
	const std::vector< std::string > indents = { "", " ", "\t", "    ", std::string( 17, ' ' ), "\t\t  ", "\r" };
	const std::vector< std::string > pieces = {
		"<x>", "<abc>", "<UncompressedPoints>", "<x a=\"1\">", "<x a=\"1\" b='2'>", "<x a=\"1\"  b=\"&amp;\" >",
		"<x/>", "<x a=\"2\"/>", "<x />", "</x>", "</abc>", "</UncompressedPoints>", "</ x >", "</>", "< x >",
		"<x y>", "<a<b>", "<!-- c -->", "<?d?>", "<>", "<x=a", "<", ">", "<p>1</p>", "<p>12.5</p>",
		"<q>a &amp; b</q>", "<q> 3 </q>", "<n>-0.25</n>", "0", "12.5", "a b", " t ", "&amp;", "a&lt;b", "&foo;",
		"=", "\r", "\t", "x\x01y" };
	std::minstd_rand random( 20261216 );
	const auto pick = [ &random ]( size_t count ) { return static_cast< size_t >( random() % count ); };
	for( int document = 0; document < 600; ++document )
	{
		std::string text = "<s>\n";
		const size_t lines = 1 + pick( 12 );
		for( size_t line = 0; line < lines; ++line )
		{
			text += indents[ pick( indents.size() ) ];
			// Mostly a piece or three; now and then a line long enough to
			// be read in pieces.
			const size_t count = pick( 8 ) == 0 ? 40 + pick( 80 ) : 1 + pick( 3 );
			for( size_t i = 0; i < count; ++i )
			{
				text += pieces[ pick( pieces.size() ) ];
				if( pick( 4 ) == 0 )
					text += std::string( 1 + pick( 40 ), 't' );
			}
			text += pick( 5 ) == 0 ? "\r\n" : "\n";
		}
		text += "</s>\n";
		CXmlNode* const fed = ParseLineByLine( text );
		EXPECT_EQ( test::DescribeXmlTree( fed ), DescribeParsedFile( text ) ) << document << ": " << text;
		ReleaseXmlNode( fed );
		// A string keeps its line breaks in texts: it reads as its tags
		// fed one at a time.
		CXmlHandler handler;
		CXmlParser parser;
		parser.SetHandler( &handler );
		handler.StartDocument();
		for( std::string::size_type at = 0; at < text.size(); )
		{
			const std::string::size_type close = text.find( '>', at );
			const std::string::size_type pieceEnd = close == std::string::npos ? text.size() : close + 1;
			parser.Feed( text.substr( at, pieceEnd - at ) );
			at = pieceEnd;
		}
		CXmlNode* const tagByTag = handler.GetRootNode();
		EXPECT_EQ( test::DescribeXmlTree( tagByTag ), DescribeParsedString( text ) ) << document << ": " << text;
		ReleaseXmlNode( tagByTag );
	}
}

} // end of anonymous namespace
} // end of namespace vorn
