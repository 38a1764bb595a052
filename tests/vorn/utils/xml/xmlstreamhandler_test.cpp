/*
 * Builds CXmlNode trees in memory, writes them with CXmlStreamHandler and checks the result in one
 * of two ways. The first tests compare the text byte for byte, or its length for very deep trees,
 * in the indented and the compact form. The round-trip tests take trees from tables of builders,
 * write them, read them back and compare the descriptions that DescribeXmlTree gives of both. The
 * last test passes written files to the external xmllint. The tests release a tree through its
 * root alone, so a node must not be released separately once it has a parent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlentities.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace vorn {
namespace {

// Returns a node without a parent: the caller either hands it to a parent with AddChild or
// releases it with ReleaseXmlNode.
CXmlNode* MakeNode( const std::string& name, const std::string& content = std::string() )
{
	CXmlNode* node = CXmlNode::Create();
	node->SetName( name );
	node->SetContent( content );
	return node;
}

// Returns the new child and not the parent, so calls can nest: AddNode( AddNode( a, "c" ), "d" )
// puts d below c. The parent takes the child over, so callers keep the result only to add to it.
CXmlNode* AddNode( CXmlNode* parent, const std::string& name, const std::string& content = std::string() )
{
	CXmlNode* node = MakeNode( name, content );
	parent->AddChild( node );
	return node;
}

// Uses a new writer and a new stream for each call, so nothing carries over from one result to the
// next. A null node gives an empty string.
std::string Write( const CXmlNode* node, bool compact )
{
	std::ostringstream stream;
	CXmlStreamHandler writer;
	writer.SetCompact( compact );
	writer.WriteNode( node, stream );
	return stream.str();
}

CXmlNode* MakeTimer()
{
	CXmlNode* timer = MakeNode( "Timer" );
	AddNode( timer, "time", "1234" );
	return timer;
}

TEST( XmlStreamHandler, WritesIndentedLines )
{
	CXmlNode* timer = MakeTimer();
	AddNode( timer, "empty" );
	// Each level indents by two blanks, and content stands on its own line one level deeper than
	// its tags. An element without content or children still gets a start and an end tag on
	// separate lines, not a self-closing tag.
	EXPECT_EQ( "<Timer>\n  <time>\n    1234\n  </time>\n  <empty>\n  </empty>\n</Timer>\n", Write( timer, false ) );
	ReleaseXmlNode( timer );
}

TEST( XmlStreamHandler, WritesCompactOnOneLine )
{
	CXmlNode* timer = MakeTimer();
	EXPECT_EQ( "<Timer><time>1234</time></Timer>", Write( timer, true ) );
	EXPECT_EQ( "<Timer><time>1234</time></Timer>", CompactXmlText( timer ) );
	EXPECT_EQ( "", CompactXmlText( nullptr ) );
	ReleaseXmlNode( timer );
}

// The attributes are added as target, function, count, scale and come out as count, function,
// scale, target. The blank after the last value belongs to the format: only an element without
// attributes closes its start tag directly, as in <Timer>.
TEST( XmlStreamHandler, WritesAttributesInNameOrderEachFollowedByABlank )
{
	CXmlNode* slot = MakeNode( "Slot" );
	slot->AddAttribute( "target", CAnyContainer( std::string( "Menu" ) ) );
	slot->AddAttribute( "function", CAnyContainer( std::string( "Close" ) ) );
	slot->AddAttribute( "count", CAnyContainer( 3 ) );
	slot->AddAttribute( "scale", CAnyContainer( 0.5f ) );
	EXPECT_EQ( "<Slot count=\"3\" function=\"Close\" scale=\"0.5\" target=\"Menu\" >\n</Slot>\n", Write( slot, false ) );
	ReleaseXmlNode( slot );
}

// Double quotes become &quot; only inside an attribute value, where they would end it. In content
// they stay, and apostrophes stay in both places because values are enclosed in double quotes.
TEST( XmlStreamHandler, EscapesTextAndAttributeValues )
{
	CXmlNode* node = MakeNode( "a", "x<y & \"q\" 'z' >" );
	node->AddAttribute( "v", CAnyContainer( std::string( "<\"a&b\"> 'c'" ) ) );
	EXPECT_EQ( "<a v=\"&lt;&quot;a&amp;b&quot;&gt; 'c'\" >x&lt;y &amp; \"q\" 'z' &gt;</a>", Write( node, true ) );
	ReleaseXmlNode( node );
}

// The reader trims every line of a file and joins the lines of a text: a
// blank at a text's ends and every control character go as references, so
// that they read back. Blanks inside a text, and in an attribute's quotes
// anywhere, stay as they are, and so do bytes above 0x7F.
TEST( XmlStreamHandler, EscapesBlanksAtTextEndsAndControlCharacters )
{
	struct SCase
	{
		std::string text;
		std::string content;
		std::string attribute;
	};
	// Only the outermost blanks of a content become references: three blanks give "&#32; &#32;",
	// with the middle one kept, and a single blank, being both ends at once, gives one reference
	// and not two. The byte 0x7F stays as it is. The last row shows that a text which looks like a
	// reference has its ampersand escaped, so it reads back as those characters.
	const SCase cases[] = {
		{ "end.png ", "end.png&#32;", "end.png " },
		{ " start", "&#32;start", " start" },
		{ " ", "&#32;", " " },
		{ "   ", "&#32; &#32;", "   " },
		{ "a b", "a b", "a b" },
		{ "\ta\nb\r", "&#9;a&#10;b&#13;", "&#9;a&#10;b&#13;" },
		{ std::string( "\x01\x1f\x7f\x80\xe9\xff", 6 ), "&#1;&#31;\x7f\x80\xe9\xff", "&#1;&#31;\x7f\x80\xe9\xff" },
		{ "&#233;", "&amp;#233;", "&amp;#233;" },
	};
	for( const SCase& c : cases )
	{
		CXmlNode* node = MakeNode( "a", c.text );
		node->AddAttribute( "v", CAnyContainer( c.text ) );
		// The same text goes through both paths in one element, as content and as attribute value,
		// because the two differ in how they treat blanks at the ends.
		EXPECT_EQ( "<a v=\"" + c.attribute + "\" >" + c.content + "</a>", Write( node, true ) ) << c.text;
		EXPECT_EQ( "<a v=\"" + c.attribute + "\" >\n  " + c.content + "\n</a>\n", Write( node, false ) ) << c.text;
		EXPECT_EQ( c.content, EscapeXmlContent( c.text ) );
		ReleaseXmlNode( node );
	}
}

TEST( XmlStreamHandler, WritingLeavesTheTreeIntact )
{
	CXmlNode* node = MakeTimer();
	node->AddAttribute( "name", CAnyContainer( std::string( "clock" ) ) );
	node->AddAttribute( "rate", CAnyContainer( 60 ) );
	// The description is taken before the first write, so a change made by either write shows up
	// in the comparison below.
	const std::string before = test::DescribeXmlTree( node );

	const std::string first = Write( node, false );
	const std::string second = Write( node, false );

	EXPECT_EQ( first, second );
	EXPECT_EQ( before, test::DescribeXmlTree( node ) );
	// Reads the attribute as an int again: writing it as text must not replace the stored value
	// with a string.
	EXPECT_EQ( 60, CAnyContainerCast< int >( node->GetAttribute( "rate" ) ) );
	ReleaseXmlNode( node );
}

TEST( XmlStreamHandler, NullNodeWritesNothing )
{
	EXPECT_EQ( "", Write( nullptr, false ) );
	EXPECT_TRUE( MakeXmlAttributeMap( nullptr ).empty() );
}

TEST( XmlStreamHandler, WritesAVeryDeepTree )
{
	CXmlNode* root = MakeNode( "a" );
	CXmlNode* node = root;
	// The root counts as the first level, so the loop starts at 1. With 100000 levels, a writer or
	// a release that called itself once per level could run out of stack.
	const int depth = 100000;
	for( int i = 1; i < depth; ++i )
		node = AddNode( node, "a" );

	const std::string text = Write( root, true );
	// Each level adds the seven characters of "<a></a>" and nothing else, which makes 700000 in
	// all.
	EXPECT_EQ( depth * std::string( "<a></a>" ).size(), text.size() );
	EXPECT_EQ( "<a><a><a>", text.substr( 0, 9 ) );
	EXPECT_EQ( "</a></a>", text.substr( text.size() - 8 ) );
	ReleaseXmlNode( root );
}

// The indented form of a deep tree stays proportional to the tree: levels past
// the 32nd are indented as the 32nd, so a small hostile file cannot be saved
// as a huge one.
TEST( XmlStreamHandler, IndentationStopsGrowingAtThirtyTwoLevels )
{
	CXmlNode* root = MakeNode( "a" );
	CXmlNode* node = root;
	const int depth = 20000;
	for( int i = 1; i < depth; ++i )
		node = AddNode( node, "a" );

	const std::string text = Write( root, false );
	// Each level has two tag lines with the same indentation, hence the doubled count, plus nine
	// characters for the tags and line ends. Level 5 adds 20 + 9 = 29 characters; from level 32
	// on, each level adds 128 + 9 = 137, so the total grows linearly with the depth.
	size_t expected = 0;
	for( int level = 0; level < depth; ++level )
		expected += 2 * ( 2 * std::min( level, 32 ) ) + std::string( "<a>\n</a>\n" ).size();
	EXPECT_EQ( expected, text.size() );
	// These are the start tags of levels 31, 32 and 33: 62 blanks, then 64, then 64 again. The
	// next check makes sure that no line goes beyond 64.
	EXPECT_NE( std::string::npos, text.find( "\n" + std::string( 62, ' ' ) + "<a>\n" + std::string( 64, ' ' ) + "<a>\n" +
											 std::string( 64, ' ' ) + "<a>\n" ) );
	EXPECT_EQ( std::string::npos, text.find( std::string( 65, ' ' ) ) );
	ReleaseXmlNode( root );
}

// Attributes of every kind, escaping in text and values, content before
// children and empty elements, byte for byte in both forms.
TEST( XmlStreamHandler, WritesATrickyTreeByteForByte )
{
	CXmlNode* level = MakeNode( "Level", "top & <text>" );
	level->AddAttribute( "version", CAnyContainer( std::string( "1.3.0" ) ) );
	level->AddAttribute( "id", CAnyContainer( 7 ) );
	level->AddAttribute( "scale", CAnyContainer( 0.5f ) );
	level->AddAttribute( "flag", CAnyContainer( true ) );
	level->AddAttribute( "quote", CAnyContainer( std::string( "a\"b&c<d>'e'" ) ) );
	// Adding a name a second time leaves the first value in place: the expected output has id="7"
	// and no trace of 8.
	level->AddAttribute( "id", CAnyContainer( 8 ) );
	AddNode( level, "empty" );
	CXmlNode* object = AddNode( level, "Object", "1.5 -2" );
	object->AddAttribute( "name", CAnyContainer( std::string( "x y/z" ) ) );
	AddNode( object, "Point", ">" );
	AddNode( level, "Note", "say \"hi\" & 'bye'" );

	EXPECT_EQ( "<Level flag=\"1\" id=\"7\" quote=\"a&quot;b&amp;c&lt;d&gt;'e'\" scale=\"0.5\" version=\"1.3.0\" >\n"
			   "  top &amp; &lt;text&gt;\n"
			   "  <empty>\n"
			   "  </empty>\n"
			   "  <Object name=\"x y/z\" >\n"
			   "    1.5 -2\n"
			   "    <Point>\n"
			   "      &gt;\n"
			   "    </Point>\n"
			   "  </Object>\n"
			   "  <Note>\n"
			   "    say \"hi\" &amp; 'bye'\n"
			   "  </Note>\n"
			   "</Level>\n",
			   Write( level, false ) );
	EXPECT_EQ( "<Level flag=\"1\" id=\"7\" quote=\"a&quot;b&amp;c&lt;d&gt;'e'\" scale=\"0.5\" version=\"1.3.0\" >"
			   "top &amp; &lt;text&gt;<empty></empty><Object name=\"x y/z\" >1.5 -2<Point>&gt;</Point></Object>"
			   "<Note>say \"hi\" &amp; 'bye'</Note></Level>",
			   Write( level, true ) );
	ReleaseXmlNode( level );
}

// Content lines follow their element's indentation, capped like the tags.
TEST( XmlStreamHandler, ContentAndAttributesBelowTheIndentationCap )
{
	// Levels run from 0 to 35, so the last four lie at or past the cap. At level 31 the tags have
	// 62 blanks and the content 64; from level 32 on, tags and content both have 64.
	const int depth = 36;
	CXmlNode* root = MakeNode( "n", "c" );
	root->AddAttribute( "d", CAnyContainer( 0 ) );
	CXmlNode* node = root;
	for( int level = 1; level < depth; ++level )
	{
		node = AddNode( node, "n", "c" );
		node->AddAttribute( "d", CAnyContainer( level ) );
	}

	// Each element has its content and at most one child, so all start tags and contents come
	// first, from the outside in, and the end tags follow from the inside out.
	std::string expected;
	for( int level = 0; level < depth; ++level )
	{
		expected += std::string( 2 * std::min( level, 32 ), ' ' ) + "<n d=\"" + std::to_string( level ) + "\" >\n";
		expected += std::string( 2 * std::min( level + 1, 32 ), ' ' ) + "c\n";
	}
	for( int level = depth - 1; level >= 0; --level )
		expected += std::string( 2 * std::min( level, 32 ), ' ' ) + "</n>\n";
	EXPECT_EQ( expected, Write( root, false ) );
	ReleaseXmlNode( root );
}

// A writer derived from the stream handler gets every element, text and end
// through its own writing operations.
class CDecoratingWriter : public CXmlStreamHandler
{
public:
	// Runs for elements without content as well: Timer has none, yet "()" appears below its start
	// tag. The parentheses are added before the base class sees the text, so it gets a text that
	// is not empty and gives it a line.
	void WriteCharacters( const std::string& text, std::ostream& stream ) override
	{
		CXmlStreamHandler::WriteCharacters( "(" + text + ")", stream );
	}

	// The map arrives const, so the extra attribute goes into a copy, which the base class then
	// puts in name order with the rest.
	void WriteStartElement( const std::string& name, const CXmlAttributeMap& attributes, std::ostream& stream ) override
	{
		CXmlAttributeMap more = attributes;
		more.emplace( "seen", CAnyContainer( std::string( "yes" ) ) );
		CXmlStreamHandler::WriteStartElement( name, more, stream );
	}

	// Changes the name in the end tag only, so the output is no longer matching XML. The test
	// compares it as plain text and never parses it.
	void WriteEndElement( const std::string& name, std::ostream& stream ) override
	{
		CXmlStreamHandler::WriteEndElement( name + "-end", stream );
	}
};

TEST( XmlStreamHandler, ADerivedWriterWritesThroughItsOwnOperations )
{
	CXmlNode* timer = MakeTimer();
	timer->AddAttribute( "rate", CAnyContainer( 60 ) );
	std::ostringstream stream;
	CDecoratingWriter writer;
	// Without a call to SetCompact the writer uses the indented form, as the expected text shows.
	writer.WriteNode( timer, stream );
	EXPECT_EQ( "<Timer rate=\"60\" seen=\"yes\" >\n  ()\n  <time seen=\"yes\" >\n    (1234)\n  </time-end>\n</Timer-end>\n", stream.str() );
	ReleaseXmlNode( timer );
}

// Writing into a stream that fails part way stops quietly; the stream shows
// the failure.
TEST( XmlStreamHandler, AFailingStreamShowsTheFailure )
{
	CXmlNode* timer = MakeTimer();
	std::ostringstream stream;
	// The stream is already bad before the first write, so no character may reach its buffer. The
	// writer must neither clear that state nor throw.
	stream.setstate( std::ios::badbit );
	CXmlStreamHandler writer;
	writer.WriteNode( timer, stream );
	EXPECT_TRUE( stream.bad() );
	EXPECT_EQ( "", stream.str() );
	ReleaseXmlNode( timer );
}

//-----------------------------------------------------------------------------
// Round trips: whatever tree the writer writes reads back the same.

struct CTreeCase
{
	// Added to a failed comparison's message, to tell which tree was at fault.
	const char* myWhat;
	// Builds a new tree on each call, and the caller must release it. Two tests and
	// MakeRepresentativeTree can therefore use the same entry without sharing nodes.
	std::function< CXmlNode*() > myBuild;
};

// These trees also go to xmllint through MakeRepresentativeTree, so a new entry must have a form
// in XML 1.0. Texts without one belong in ODD_TEXT_CASES.
const CTreeCase TREE_CASES[] =
{
	{ "nested elements", []
		{
			CXmlNode* level = MakeNode( "Level" );
			level->AddAttribute( "version", CAnyContainer( std::string( "1.3.0" ) ) );
			AddNode( AddNode( level, "MetaData" ), "LevelName", "First steps" );
			CXmlNode* objects = AddNode( level, "Objects" );
			for( int i = 0; i < 3; ++i )
			{
				CXmlNode* object = AddNode( objects, "Object" );
				object->AddAttribute( "id", CAnyContainer( i ) );
				AddNode( object, "Point", "1.5 -2" );
			}
			return level;
		} },
	{ "empty elements", []
		{
			CXmlNode* a = MakeNode( "a" );
			AddNode( a, "b" );
			AddNode( AddNode( a, "c" ), "d" );
			return a;
		} },
	{ "attributes with blanks, slashes and tabs", []
		{
			CXmlNode* a = MakeNode( "a" );
			a->AddAttribute( "name", CAnyContainer( std::string( "two  words" ) ) );
			a->AddAttribute( "path", CAnyContainer( std::string( "My Levels/a b.xml" ) ) );
			a->AddAttribute( "tab", CAnyContainer( std::string( "x\ty" ) ) );
			a->AddAttribute( "empty", CAnyContainer( std::string() ) );
			return a;
		} },
	{ "content with markup characters and quotes", []
		{
			CXmlNode* a = MakeNode( "a" );
			a->SetContent( "x<y && y>z, \"quoted\" and 'single'" );
			AddNode( a, "b", "</a>" );
			AddNode( a, "c", "<!-- not a comment -->" );
			return a;
		} },
	{ "attribute values with markup characters and quotes", []
		{
			CXmlNode* a = MakeNode( "a" );
			a->AddAttribute( "v", CAnyContainer( std::string( "<b c=\"d\"/> & 'e' = 1/2" ) ) );
			a->AddAttribute( "w", CAnyContainer( std::string( "'quoted'" ) ) );
			a->AddAttribute( "x", CAnyContainer( std::string( "\"" ) ) );
			return a;
		} },
	{ "texts that look like entities", []
		{
			CXmlNode* a = MakeNode( "a" );
			// Contents are stored as given: these are the texts themselves.
			AddNode( a, "b", "&amp;" );
			// The writer escapes each ampersand again, giving "&amp;quot;&amp;lt; &amp;amp;amp;".
			// The reader must undo exactly one layer: decoding twice would turn the text into
			// quotes and brackets.
			AddNode( a, "c", "&quot;&lt; &amp;amp;" );
			a->AddAttribute( "v", CAnyContainer( std::string( "&quot;&amp;" ) ) );
			return a;
		} },
	{ "texts with blanks at their ends or alone, tabs and line ends", []
		{
			CXmlNode* a = MakeNode( "a", " My Levels/end.png " );
			AddNode( a, "b", " " );
			// Goes out on a single line as "two&#10;lines&#13;&#10;&#9;and a tab&#9;". Raw line
			// ends would be joined and the tab at the end trimmed on reading.
			AddNode( a, "c", "two\nlines\r\n\tand a tab\t" );
			a->AddAttribute( "v", CAnyContainer( std::string( " two\nlines\t " ) ) );
			a->AddAttribute( "w", CAnyContainer( std::string( "  " ) ) );
			return a;
		} },
	{ "lines longer than 256 characters", []
		{
			CXmlNode* a = MakeNode( "a" );
			std::string content;
			// Gives "<0> <1> ... <59>", 289 characters before escaping and 649 after it, since
			// each bracket grows to four characters.
			for( int i = 0; i < 60; ++i )
				content += ( i ? " <" : "<" ) + std::to_string( i ) + ">";
			AddNode( a, "b", content );
			CXmlNode* c = AddNode( a, "c" );
			for( int i = 0; i < 30; ++i )
				c->AddAttribute( "attribute" + std::to_string( i ), CAnyContainer( std::string( "value > " ) + std::to_string( i ) ) );
			return a;
		} },
	{ "values of other types", []
		{
			CXmlNode* a = MakeNode( "a" );
			a->AddAttribute( "i", CAnyContainer( -12 ) );
			// Larger than a signed 32-bit integer can hold, so a writer that went through int
			// would show a different number.
			a->AddAttribute( "u", CAnyContainer( 4000000000u ) );
			a->AddAttribute( "f", CAnyContainer( 0.25f ) );
			a->AddAttribute( "b", CAnyContainer( true ) );
			return a;
		} },
};

// Every entry of the tables instantiated below runs through both tests of this fixture, once by
// way of a file in the indented form and once by way of a string in the compact form.
class XmlRoundTrip : public ::testing::TestWithParam< CTreeCase > { };

TEST_P( XmlRoundTrip, FileReadsBackTheWrittenTree )
{
	CXmlNode* tree = GetParam().myBuild();
	const std::string path = test::ScratchPath( "roundtrip.xml" );
	// Stops the test if saving fails, as there would be no file to read back.
	ASSERT_TRUE( SaveXmlTree( tree, path ) );

	CXmlNode* read = LoadXmlTree( path );
	EXPECT_EQ( test::DescribeXmlTree( tree ), test::DescribeXmlTree( read ) ) << GetParam().myWhat;

	// And the tree read back writes the same file again.
	std::ostringstream again;
	CXmlStreamHandler writer;
	// The writer keeps its default indented form, which is the form SaveXmlTree puts into the
	// file; compact output would not match.
	writer.WriteNode( read, again );
	EXPECT_EQ( test::ReadTextFile( path ), again.str() ) << GetParam().myWhat;

	ReleaseXmlNode( read );
	ReleaseXmlNode( tree );
}

TEST_P( XmlRoundTrip, CompactTextReadsBackTheWrittenTree )
{
	CXmlNode* tree = GetParam().myBuild();
	CXmlNode* read = test::ParseXmlString( Write( tree, true ) );
	EXPECT_EQ( test::DescribeXmlTree( tree ), test::DescribeXmlTree( read ) ) << GetParam().myWhat;
	ReleaseXmlNode( read );
	ReleaseXmlNode( tree );
}

INSTANTIATE_TEST_SUITE_P( Cases, XmlRoundTrip, ::testing::ValuesIn( TREE_CASES ) );

// Texts that XML 1.0 has no form for (control characters, bytes that are
// not UTF-8), so that they are left out of the standard parser's check
// below: the game's own reader reads them back all the same.
const CTreeCase ODD_TEXT_CASES[] =
{
	// A NUL goes as it is (no reference of it reads) and reads back so.
	{ "every byte, as content and as attribute value, alone and in a run", []
		{
			CXmlNode* a = MakeNode( "a" );
			std::string all;
			// The counter is an int because an eight-bit type could never reach 256 and the loop
			// would not end.
			for( int c = 0; c < 256; ++c )
			{
				// Built from a count and a character, so that the NUL byte gives a string of
				// length one. Built from a C string it would be empty.
				const std::string one( 1, static_cast< char >( c ) );
				all += one;
				CXmlNode* b = AddNode( a, "b", one );
				b->AddAttribute( "v", CAnyContainer( one ) );
				b->AddAttribute( "w", CAnyContainer( "x" + one + one + "y" ) );
				AddNode( b, "c", one + "x" + one );
			}
			a->AddAttribute( "all", CAnyContainer( all ) );
			AddNode( a, "all", all );
			return a;
		} },
	{ "control characters, blanks and references at every place of a text", []
		{
			CXmlNode* a = MakeNode( "a" );
			// Each odd text is tried in five positions: alone, before an x, after an x, between x
			// and y, and at both ends. Ten texts make fifty elements. The ones that look like
			// references, such as "&#32;", must come back as those characters and not as a blank.
			for( const char* odd : { " ", "  ", "\t", "\n", "\r", "\r\n", "\x01", "&#32;", "&#x20;", "&amp;" } )
			{
				for( const std::string& text : { std::string( odd ), odd + std::string( "x" ), "x" + std::string( odd ), "x" + std::string( odd ) + "y",
						 odd + std::string( "x" ) + odd } )
				{
					CXmlNode* b = AddNode( a, "b", text );
					b->AddAttribute( "v", CAnyContainer( text ) );
				}
			}
			return a;
		} },
	{ "a long text of line ends and blanks, past a file's longest line", []
		{
			std::string text;
			// Makes 2490 characters. The line ends inside become references, so the content stays
			// one long line in the file. The text starts with a blank and ends with a tab, which
			// tests both ends too.
			for( int i = 0; i < 200; ++i )
				text += " line " + std::to_string( i ) + " \r\n\t";
			CXmlNode* a = MakeNode( "a", text );
			a->AddAttribute( "v", CAnyContainer( text ) );
			return a;
		} },
};

// The prefix has to differ from those of the other instantiations of XmlRoundTrip, since it forms
// part of the test names.
INSTANTIATE_TEST_SUITE_P( OddTextCases, XmlRoundTrip, ::testing::ValuesIn( ODD_TEXT_CASES ) );

// Trees whose shape or size goes past what the cases above try.
const CTreeCase LARGE_TREE_CASES[] =
{
	{ "chains nested far below the indentation cap", []
		{
			CXmlNode* root = MakeNode( "Chains" );
			for( int c = 0; c < 4; ++c )
			{
				CXmlNode* at = root;
				for( int d = 0; d < 1000; ++d )
				{
					at = AddNode( at, "ChainLink" );
					// Puts an attribute on every hundredth link, ten per chain, so that start tags
					// with and without attributes alternate at great depth.
					if( d % 100 == 0 )
						at->AddAttribute( "d", CAnyContainer( d ) );
				}
				// By now "at" is the innermost of the 1000 links, so only the end of each chain
				// has content, and its number tells the four chains apart.
				at->SetContent( "end of chain " + std::to_string( c ) );
			}
			return root;
		} },
	{ "many attributes added against name order", []
		{
			CXmlNode* a = MakeNode( "a" );
			// Counts down from k200 to k1, so the insertion order cannot pass for name order. Each
			// value holds an ampersand that must be escaped.
			for( int i = 200; i > 0; --i )
				a->AddAttribute( "k" + std::to_string( i ), CAnyContainer( "v&" + std::to_string( i ) ) );
			return a;
		} },
	{ "a long text full of markup characters", []
		{
			std::string text;
			for( int i = 0; i < 2000; ++i )
				text += "if a < b && c > d then \"yes\" or 'no' &amp; " + std::to_string( i ) + " ";
			// Keeps the text from ending in a blank, which would be written as a reference. The
			// case is about markup characters only.
			text += "end";
			CXmlNode* a = MakeNode( "Text" );
			AddNode( a, "Body", text );
			AddNode( a, "After", "&lt;" );
			return a;
		} },
	{ "a long text without markup characters", []
		{
			std::string text;
			// Runs until the text has at least 100000 characters, none of which needs escaping.
			for( int i = 0; text.size() < 100000; ++i )
				text += "word" + std::to_string( i ) + " ";
			text += "end";
			CXmlNode* a = MakeNode( "Text" );
			AddNode( a, "Body", text );
			return a;
		} },
};

INSTANTIATE_TEST_SUITE_P( LargeCases, XmlRoundTrip, ::testing::ValuesIn( LARGE_TREE_CASES ) );


//-----------------------------------------------------------------------------

CXmlNode* MakeRepresentativeTree()
{
	// A well-formed document has exactly one root element, so the trees of all cases become
	// children of this one. Releasing it releases them as well.
	CXmlNode* root = MakeNode( "Everything" );
	for( const CTreeCase& c : TREE_CASES )
		root->AddChild( c.myBuild() );
	return root;
}

// Relies on the exit status: xmllint returns zero only for a file it accepts. A tool that cannot
// be started also gives false, so the caller checks for it first. The single quotes keep blanks in
// a path from splitting the command.
bool IsWellFormed( const std::string& xmllint, const std::string& path )
{
	const std::string command = "'" + xmllint + "' --noout '" + path + "' >/dev/null 2>&1";
	return std::system( command.c_str() ) == 0;
}

TEST( XmlStreamHandler, WrittenFilesAreWellFormedXml )
{
#ifdef VORN_XMLLINT
	const std::string xmllint = VORN_XMLLINT;
#else
	const std::string xmllint;
#endif
	// The name stays empty when the build does not define VORN_XMLLINT. The skip comes before any
	// tree is built, so nothing needs releasing.
	if( xmllint.empty() || access( xmllint.c_str(), X_OK ) != 0 )
		GTEST_SKIP() << "xmllint is not installed";

	CXmlNode* root = MakeRepresentativeTree();

	const std::string indented = test::ScratchPath( "wellformed.xml" );
	ASSERT_TRUE( SaveXmlTree( root, indented ) );
	EXPECT_TRUE( IsWellFormed( xmllint, indented ) ) << test::ReadTextFile( indented );

	const std::string compact = test::ScratchPath( "wellformed-compact.xml" );
	// SaveXmlTree writes the indented form, so the compact text has to be put into a file by hand.
	test::WriteTextFile( compact, Write( root, true ) );
	EXPECT_TRUE( IsWellFormed( xmllint, compact ) ) << test::ReadTextFile( compact );

	// The check itself must be able to fail.
	const std::string broken = test::ScratchPath( "broken.xml" );
	// Breaks the rules twice, with a stray quote after the attribute value and a bare < in the
	// content. If IsWellFormed accepted this, the two passes above would prove nothing.
	test::WriteTextFile( broken, "<a v=\"x\"y\">1 < 2</a>\n" );
	EXPECT_FALSE( IsWellFormed( xmllint, broken ) );

	ReleaseXmlNode( root );
}

} // end of anonymous namespace
} // end of namespace vorn
