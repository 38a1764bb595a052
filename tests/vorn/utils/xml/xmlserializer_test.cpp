/*
 * Checks that objects survive the way through CXmlSerializer to a node tree or a file and back,
 * and that files which are cut, damaged, too large or unreadable do no harm to the object or to
 * the data on disk. CTestPoint and CTestRecord each have one Serialize method that serves both
 * directions, and the helpers such as ObjectToXmlNode and LoadObjectFromXmlFile are run on them.
 * The cursor tests work on the serializer alone, with small trees built by hand. The file tests
 * depend on notes that damagedfiles and unopenedfiles keep by path between a load and the next
 * save, so several of them clear those notes to start or end clean.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <list>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/utils/filesystem/damagedfiles.h"
#include "vorn/utils/filesystem/unopenedfiles.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace {

// A point kept as two attributes of its element.
struct CTestPoint
{
	int x = 0;
	int y = 0;

	bool operator==( const CTestPoint& other ) const { return x == other.x && y == other.y; }

	// An attribute that is missing on reading leaves its member as it was. A serializer in neither
	// mode passes both branches and changes nothing.
	void Serialize( CXmlSerializer& serializer )
	{
		CXmlNode* node = serializer.GetCurrentNode();
		if( serializer.IsReading() )
		{
			if( node->HasAttribute( "x" ) )
				x = CAnyContainerToInt( node->GetAttribute( "x" ) );
			if( node->HasAttribute( "y" ) )
				y = CAnyContainerToInt( node->GetAttribute( "y" ) );
		}
		else if( serializer.IsWriting() )
		{
			serializer.WriteAttribute( "x", CAnyContainer( x ) );
			serializer.WriteAttribute( "y", CAnyContainer( y ) );
		}
	}
};

// A data class the way the game's records look: an attribute, child values
// of every common type with defaults, a nested object, lists, and repeated
// records without a class of their own.
struct CTestRecord
{
	// The plain values start away from zero or empty, so a read that wrongly resets a missing
	// child to 0 shows up as a difference from a default record.
	std::string author = "nobody";
	std::string name = "untitled";
	int stars = -1;
	unsigned int flags = 7;
	short layer = 3;
	bool locked = true;
	float gravity = 9.81f;
	double scale = 1.0;
	CTestPoint start;
	std::list< std::string > tags;
	std::vector< int > scores;
	std::vector< CTestPoint > stops;

	// Floating point members are compared exactly, without a tolerance. A member added to the
	// record has to be added here too, or the round trip tests will not notice when it is lost.
	bool operator==( const CTestRecord& o ) const
	{
		return author == o.author && name == o.name && stars == o.stars && flags == o.flags &&
			layer == o.layer && locked == o.locked && gravity == o.gravity && scale == o.scale &&
			start == o.start && tags == o.tags && scores == o.scores && stops == o.stops;
	}

	// Lets one call in Serialize serve both directions. The else branch is also taken by a
	// serializer that neither reads nor writes, which is harmless because its write calls do
	// nothing.
	template< class T >
	void Bind( CXmlSerializer& serializer, T& value, const std::string& name )
	{
		if( serializer.IsReading() )
		{
			// The check keeps the default when the child is absent, and it does not move the
			// cursor, so the read that follows starts its search from the same place.
			if( serializer.HasChild( name ) )
				serializer.ReadChildValue( value, name );
		}
		else
		{
			serializer.WriteChildValue( value, name );
		}
	}

	// Reads and writes the members in the same order, so in a file written by this method the
	// single children are met one after the other. Reading adds to the lists without clearing
	// them, so the record should be fresh when it is read into.
	void Serialize( CXmlSerializer& serializer )
	{
		if( serializer.IsReading() )
		{
			if( serializer.GetCurrentNode()->HasAttribute( "author" ) )
				author = AnyToString( serializer.GetCurrentNode()->GetAttribute( "author" ) );
		}
		else
		{
			serializer.WriteAttribute( "author", CAnyContainer( author ) );
		}

		Bind( serializer, name, "Name" );
		Bind( serializer, stars, "Stars" );
		Bind( serializer, flags, "Flags" );
		Bind( serializer, layer, "Layer" );
		Bind( serializer, locked, "Locked" );
		Bind( serializer, gravity, "Gravity" );
		Bind( serializer, scale, "Scale" );

		if( serializer.IsReading() )
		{
			if( serializer.HasChild( "Start" ) )
				serializer.ReadChildObject( start, "Start" );
			serializer.ReadList( tags, "Tag" );
			serializer.ReadList( scores, "Score" );

			// GetChild by name could hand out the same child twice after an out-of-order hit, so
			// the repeated records are found by walking the children by index. XmlNodeToObject
			// then runs CTestPoint::Serialize with the Stop element as its current node.
			CXmlNode* node = serializer.GetCurrentNode();
			for( int i = 0; i < node->GetChildCount(); ++i )
			{
				if( node->GetChild( i )->GetName() != "Stop" )
					continue;
				CTestPoint stop;
				XmlNodeToObject( node->GetChild( i ), stop );
				stops.push_back( stop );
			}
		}
		else
		{
			serializer.WriteChildObject( start, "Start" );
			serializer.WriteList( tags, "Tag" );
			serializer.WriteList( scores, "Score" );
			for( const CTestPoint& stop : stops )
			{
				// Writes by hand the same two attributes that CTestPoint::Serialize reads back, so
				// the names here and there must stay equal. Each StartNode needs its EndNode, or
				// the next Stop would land inside this one.
				serializer.StartNode( "Stop" );
				serializer.WriteAttribute( "x", CAnyContainer( stop.x ) );
				serializer.WriteAttribute( "y", CAnyContainer( stop.y ) );
				serializer.EndNode( "Stop" );
			}
		}
	}
};

// Gives every member a value other than its default, so that a member skipped on writing or on
// reading makes the comparison fail.
CTestRecord FilledRecord()
{
	CTestRecord record;
	record.author = "Ann \"the <best>\" & co";
	record.name = "Tom's level: x<y & y>z";
	record.stars = 3;
	// Lies above 2147483647, the largest 32-bit signed value, so a conversion through a signed int
	// on the way would be noticed.
	record.flags = 4000000000u;
	record.layer = -2;
	record.locked = false;
	// This value and the scale below are exact in binary and short in decimal. Values that need
	// many digits are left to NumbersReadBackExactly.
	record.gravity = -0.5f;
	record.scale = 1234.5;
	record.start = CTestPoint{ -10, 20 };
	record.tags = { "easy", "two words", "a&b" };
	record.scores = { 10, -20, 0 };
	record.stops = { CTestPoint{ 1, 2 }, CTestPoint{ 3, 4 } };
	return record;
}

// The record is made by a function, so each test gets a fresh one, and myWhat names the case in
// the failure message.
struct CRecordCase
{
	const char* myWhat;
	std::function< CTestRecord() > myMake;
};

const CRecordCase RECORD_CASES[] =
{
	{ "defaults", [] { return CTestRecord(); } },
	{ "every member set", [] { return FilledRecord(); } },
	{ "empty texts and lists", []
		{
			CTestRecord record = FilledRecord();
			record.author.clear();
			record.name.clear();
			record.tags.clear();
			record.scores.clear();
			record.stops.clear();
			return record;
		} },
	{ "texts that look like markup, attributes that look like entities", []
		{
			// Starts from the defaults, so only the texts are unusual. The name would close its
			// own element and add a Stars element of 9 if it were written without escaping.
			CTestRecord record;
			record.author = "&quot; &amp; '\"' /> <";
			record.name = "</Name><Stars>9</Stars>";
			record.tags = { "<Tag>", "it's", "a > b" };
			return record;
		} },
};

class XmlSerializerRoundTrip : public ::testing::TestWithParam< CRecordCase > { };

// No file takes part here, so a case that fails in this test points at the conversion between
// object and nodes, while one that fails only in ThroughAFile points at the writing or parsing of
// text.
TEST_P( XmlSerializerRoundTrip, ThroughANodeTree )
{
	const CTestRecord written = GetParam().myMake();
	CXmlNode* node = ObjectToXmlNode( written, "Record" );
	ASSERT_NE( nullptr, node );
	EXPECT_EQ( "Record", node->GetName() );

	CTestRecord read;
	read.tags.clear();
	XmlNodeToObject( node, read );
	EXPECT_TRUE( written == read ) << GetParam().myWhat;
	// The tree made by ObjectToXmlNode belongs to the caller. It can go now because the record
	// read from it holds its own strings and lists.
	ReleaseXmlNode( node );
}

TEST_P( XmlSerializerRoundTrip, ThroughAFile )
{
	const CTestRecord written = GetParam().myMake();
	const std::string path = test::ScratchPath( "record.xml" );
	ASSERT_TRUE( SaveObjectToXmlFile( written, path, "Record" ) );

	CTestRecord read;
	ASSERT_TRUE( LoadObjectFromXmlFile( read, path, "Record" ) );
	EXPECT_TRUE( written == read ) << GetParam().myWhat << "\n" << test::ReadTextFile( path );

	// Saving what was read writes the same file.
	const std::string again = test::ScratchPath( "record-again.xml" );
	// Comparing the two files also catches a difference that the record's own comparison would
	// miss, such as a number spelled in another way the second time.
	ASSERT_TRUE( SaveObjectToXmlFile( read, again, "Record" ) );
	EXPECT_EQ( test::ReadTextFile( path ), test::ReadTextFile( again ) );
}

INSTANTIATE_TEST_SUITE_P( Cases, XmlSerializerRoundTrip, ::testing::ValuesIn( RECORD_CASES ) );

// Reads into a default record, so whatever the text leaves out shows up as a default in the
// result. The tree is released before the return, as nothing in the record points into it.
CTestRecord ReadRecordFrom( const std::string& xml )
{
	CXmlNode* root = test::ParseXmlString( xml );
	CTestRecord record;
	XmlNodeToObject( root, record );
	ReleaseXmlNode( root );
	return record;
}

TEST( XmlSerializer, ReadsChildrenInAnyOrder )
{
	// The children stand in exactly the reverse of the order in which Serialize asks for them:
	// Name is wanted first and comes last. Nearly every lookup therefore has to find a child that
	// lies before the cursor.
	const CTestRecord record = ReadRecordFrom(
		"<Record author=\"me\"><Stop x=\"5\" y=\"6\"/><Score>8</Score><Tag>t</Tag><Start x=\"1\" y=\"2\"/>"
		"<Scale>0.25</Scale><Gravity>1.5</Gravity><Locked>0</Locked><Layer>9</Layer>"
		"<Flags>11</Flags><Stars>2</Stars><Name>reversed</Name></Record>" );

	EXPECT_EQ( "me", record.author );
	EXPECT_EQ( "reversed", record.name );
	EXPECT_EQ( 2, record.stars );
	EXPECT_EQ( 11u, record.flags );
	EXPECT_EQ( 9, record.layer );
	EXPECT_FALSE( record.locked );
	EXPECT_EQ( 1.5f, record.gravity );
	EXPECT_EQ( 0.25, record.scale );
	EXPECT_TRUE( record.start == ( CTestPoint{ 1, 2 } ) );
	EXPECT_EQ( std::list< std::string >{ "t" }, record.tags );
	EXPECT_EQ( std::vector< int >{ 8 }, record.scores );
	ASSERT_EQ( 1u, record.stops.size() );
	EXPECT_TRUE( record.stops[ 0 ] == ( CTestPoint{ 5, 6 } ) );
}

TEST( XmlSerializer, MissingOrUnreadableChildrenKeepTheDefaults )
{
	EXPECT_TRUE( CTestRecord() == ReadRecordFrom( "<Record/>" ) );
	EXPECT_TRUE( CTestRecord() == ReadRecordFrom( "<Record><Unknown>1</Unknown></Record>" ) );
	// Here the children exist but their text does not fit the type. Stars has to stay -1 and
	// Gravity 9.81 instead of turning into 0, and the empty Flags keeps its 7.
	EXPECT_TRUE( CTestRecord() == ReadRecordFrom(
		"<Record><Stars>many</Stars><Locked>yes</Locked><Gravity>g</Gravity><Flags></Flags></Record>" ) );

	// A record read from no node at all stays as it was.
	CTestRecord record = FilledRecord();
	// The record is filled beforehand, so a reset to the defaults would be seen as well as a
	// changed value.
	XmlNodeToObject( nullptr, record );
	EXPECT_TRUE( FilledRecord() == record );
}

TEST( XmlSerializer, NumbersReadBackExactly )
{
	CTestRecord written;
	// Neither this value nor two thirds below has a short decimal form. A float can need 9
	// significant digits and a double 17 to come back bit for bit, so a writer using the usual 6
	// would fail the exact comparisons.
	written.gravity = 3.14159265f;
	written.scale = 2.0 / 3.0;
	CXmlNode* node = ObjectToXmlNode( written, "Record" );
	CTestRecord read;
	XmlNodeToObject( node, read );
	ReleaseXmlNode( node );

	EXPECT_EQ( written.gravity, read.gravity );
	EXPECT_EQ( written.scale, read.scale );
}

//-----------------------------------------------------------------------------
// The child cursor

CXmlNode* MakeParent( const std::vector< std::string >& childNames )
{
	// Adds the children in the order given, so an index into childNames is also the child's
	// position under the parent. Callers release only the parent.
	CXmlNode* parent = CXmlNode::Create();
	for( const std::string& name : childNames )
	{
		CXmlNode* child = CXmlNode::Create();
		child->SetName( name );
		parent->AddChild( child );
	}
	return parent;
}

// One run of lookups on a single serializer: myRequests and myFound run in parallel, and the
// cursor carries over from one request to the next.
struct CCursorCase
{
	std::vector< std::string > myChildren;
	std::vector< std::string > myRequests;
	// Position of the child each request returns, -1 for none.
	std::vector< int > myFound;
	// Where the cursor stands after the last request. A hit right at the cursor moves it one past
	// the child, so three hits in order end at 3, while a failed lookup leaves it alone.
	int myCursorAfter;
};

class XmlSerializerCursor : public ::testing::TestWithParam< CCursorCase > { };

TEST_P( XmlSerializerCursor, GetChildFindsChildrenByName )
{
	const CCursorCase& c = GetParam();
	CXmlNode* parent = MakeParent( c.myChildren );
	CXmlSerializer serializer( parent, CXmlSerializer::MODE_READ );

	for( size_t i = 0; i < c.myRequests.size(); ++i )
	{
		// HasChild is asked before GetChild, so that both answer for the same cursor position, and
		// the cursor is compared in between to show that asking did not move it.
		const bool has = serializer.HasChild( c.myRequests[ i ] );
		const int cursor = serializer.GetChildCursor();
		// Turns the expected position into a node; the -1 of a lookup that finds nothing relies on
		// the node's GetChild giving null for it.
		CXmlNode* expected = parent->GetChild( c.myFound[ i ] );
		EXPECT_EQ( expected != nullptr, has ) << "request " << i;
		EXPECT_EQ( cursor, serializer.GetChildCursor() ) << "HasChild moved the cursor";
		EXPECT_EQ( expected, serializer.GetChild( c.myRequests[ i ] ) ) << "request " << i;
	}
	EXPECT_EQ( c.myCursorAfter, serializer.GetChildCursor() );
	ReleaseXmlNode( parent );
}

// In the second case "c" is not at cursor 0, so it is found at 2 and the cursor rests there; "a"
// is then found at 0 and "b" at 1, each out of order, which leaves the cursor at 1 and not at 2.
INSTANTIATE_TEST_SUITE_P( Cases, XmlSerializerCursor, ::testing::Values(
	CCursorCase{ { "a", "b", "c" }, { "a", "b", "c" }, { 0, 1, 2 }, 3 },
	CCursorCase{ { "a", "b", "c" }, { "c", "a", "b" }, { 2, 0, 1 }, 1 },
	CCursorCase{ { "x", "x" }, { "x", "x" }, { 0, 1 }, 2 },
	// An out-of-order hit leaves the cursor on that child, so the same
	// child comes once more.
	CCursorCase{ { "p", "x", "x" }, { "x", "x" }, { 1, 1 }, 2 },
	CCursorCase{ { "a" }, { "missing", "a" }, { -1, 0 }, 1 },
	CCursorCase{ {}, { "a" }, { -1 }, 0 } ) );

TEST( XmlSerializer, TextsAreWrittenEscapedOnceAndReadBackAsGiven )
{
	// Markup characters and entity names typed into a text alike: the file
	// holds them escaped once, and they read back as they were given.
	CXmlNode* root = CXmlNode::Create();
	root->SetName( "MetaData" );
	CXmlSerializer writer( root, CXmlSerializer::MODE_WRITE );
	writer.WriteChildValue( std::string( "Fish & Chips <3" ), "LevelName" );
	writer.WriteChildValue( std::string( "typed &amp; &quot;" ), "LevelDescription" );

	const std::string path = test::ScratchPath( "escaped.xml" );
	ASSERT_TRUE( SaveXmlTree( root, path ) );
	// The tree is gone before the file is loaded, so the texts checked below can only come from
	// the file.
	ReleaseXmlNode( root );
	// The ampersand of a typed &amp; is escaped like any other, which gives &amp;amp;. Each text
	// also gets an indented line of its own, and the exact comparisons after loading show that
	// this added white space is taken off again.
	EXPECT_EQ( "<MetaData>\n  <LevelName>\n    Fish &amp; Chips &lt;3\n  </LevelName>\n  <LevelDescription>\n"
		"    typed &amp;amp; &amp;quot;\n  </LevelDescription>\n</MetaData>\n", test::ReadTextFile( path ) );

	root = LoadXmlTree( path );
	CXmlSerializer reader( root, CXmlSerializer::MODE_READ );
	std::string name;
	reader.ReadChildValue( name, "LevelName" );
	EXPECT_EQ( "Fish & Chips <3", name );
	std::string description;
	reader.ReadChildValue( description, "LevelDescription" );
	EXPECT_EQ( "typed &amp; &quot;", description );
	ReleaseXmlNode( root );
}

TEST( XmlSerializer, AFileCutOffInsideItsRootIsRefusedWithOneLine )
{
	// The first three texts end with their root still open. The last two are complete, one with a
	// line break after the root and one without, and must load without a word in the log.
	for( const char* text : { "<Level><World><Bodies>", "<Level>\n  <Name>\n    a\n  </Name>\n", "<?xml version=\"1.0\"?>\n<a><b>",
		"<a><b/></a>", "<?xml version=\"1.0\"?>\n<a><b/></a>\n" } )
	{
		const std::string path = test::ScratchPath( "cut.xml" );
		test::WriteTextFile( path, text );
		test::CLogCapture log;
		bool cutOff = false;
		CXmlNode* root = LoadXmlTree( path, &cutOff );
		// Works as the test for a complete text only because the closing tag of the root is </a>
		// in both complete samples and appears in none of the cut ones.
		const bool whole = std::string( text ).find( "</a>" ) != std::string::npos;
		EXPECT_EQ( whole, root != nullptr ) << text;
		EXPECT_EQ( !whole, cutOff ) << text;
		EXPECT_EQ( whole ? 0u : 1u, log.Lines().size() ) << text;
		// For the cut texts root is null here, so the release has to accept null.
		ReleaseXmlNode( root );
	}
}

// What a file cut off by a crash still holds before the cut, for a reader
// that can make sense of it; the file is still damaged and kept when it is
// written over.
TEST( XmlSerializer, AFileCutOffCanBeReadUpToTheCut )
{
	const std::string path = test::ScratchPath( "upto.xml" );
	test::WriteTextFile( path, "<List version=\"2\">\n  <Item n=\"1\"/>\n  <Item n=\"2\"/>\n  <Stars>\n    <Star id=\"a\"/>\n    <Star i" );
	// The notes outlive a single load, so they are cleared first; IsNoted further down then speaks
	// of this load alone.
	damagedfiles::ForgetAll();
	test::CLogCapture log;
	bool cutOff = false;
	// The third argument asks for the part before the cut instead of a null result. The cut is
	// still reported through cutOff.
	CXmlNode* root = LoadXmlTree( path, &cutOff, true );
	ASSERT_NE( nullptr, root );
	EXPECT_TRUE( cutOff );
	// List and Stars were still open at the cut and are kept with what they hold. The second Star
	// is dropped, as its start tag was never finished.
	EXPECT_EQ( "List[version=2]{Item[n=1],Item[n=2],Stars{Star[id=a]}}", test::DescribeXmlTree( root ) );
	ReleaseXmlNode( root );
	EXPECT_TRUE( log.Contains( "The xml-file " + path + " ends before its element <List> does, only what comes before the cut is read" ) );
	EXPECT_TRUE( damagedfiles::IsNoted( path ) );
	damagedfiles::ForgetAll();
}

// Where the cut runs through an element's text, the parser never handed the
// text over: the element is left out rather than read as empty. Where it
// runs through the element's end tag, the text before it is whole and is
// kept.
TEST( XmlSerializer, AFileCutInsideAnEndTagKeepsTheTextBeforeIt_OneCutInsideTheTextIsLeftOut )
{
	struct Case
	{
		const char* text;
		const char* tree;
	};
	// The expected trees show text in quotes and children in braces. In the last two rows b is
	// open at the cut both times: with nothing inside it is left out, but with the finished child
	// c it stays.
	const Case cases[] = {
		{ "<Options><a>0.25</a><b>0.3</b", "Options{a'0.25',b'0.3'}" },
		{ "<Options><a>0.25</a><b>0.3</", "Options{a'0.25',b'0.3'}" },
		{ "<Options><a>0.25</a><b>0.3<", "Options{a'0.25',b'0.3'}" },
		{ "<Options><a>0.25</a><b>0.3", "Options{a'0.25'}" },
		{ "<Options><a>0.25</a><b>", "Options{a'0.25'}" },
		{ "<Options><a>0.25</a><b><c>1</c>", "Options{a'0.25',b{c'1'}}" },
	};
	for( const Case& c : cases )
	{
		const std::string path = test::ScratchPath( "cutend.xml" );
		test::WriteTextFile( path, c.text );
		test::CLogCapture log;
		// The cutOff pointer is optional; null is passed where the answer is not wanted.
		CXmlNode* root = LoadXmlTree( path, nullptr, true );
		EXPECT_EQ( c.tree, test::DescribeXmlTree( root ) ) << c.text;
		ReleaseXmlNode( root );
	}
	damagedfiles::ForgetAll();
}

// A name read from a file of garbage reaches the log as text that cannot
// end the line or fill the screen.
TEST( XmlSerializer, ANameFromADamagedFileIsLoggedEscapedAndCut )
{
	const std::string path = test::ScratchPath( "garbage.xml" );
	// The bytes before the first "<" belong to no element and are passed over. The root's name is
	// then the bytes 01 and FF, a backslash and a hundred x, and the open b element makes the file
	// count as cut off.
	test::WriteTextFile( path, "\x89PNG\r\n<\x01\xff\\" + std::string( 100, 'x' ) + ">\n<b>" );
	test::CLogCapture log;
	EXPECT_EQ( nullptr, LoadXmlTree( path ) );
	// The name is cut after 40 of its own characters, counted before escaping: the two raw bytes,
	// the backslash and 37 x. The dots mark that more followed.
	EXPECT_TRUE( log.Contains( "The xml-file " + path + " ends before its element <\\x01\\xFF\\\\" + std::string( 37, 'x' ) +
		"...> does, it is not read" ) ) << log.Joined();
	damagedfiles::ForgetAll();
}

TEST( XmlSerializer, ReadListAppendsAndIgnoresTheCursor )
{
	CXmlNode* root = test::ParseXmlString( "<r><Tag>c</Tag><Other/><Tag>d e</Tag><N>1</N><N>x</N><N>3</N></r>" );
	CXmlSerializer serializer( root, CXmlSerializer::MODE_READ );
	// Other is at position 1 and the cursor at 0, so this is an out-of-order hit that leaves the
	// cursor at 1. The last check expects it there still, after both lists have been read.
	serializer.GetChild( "Other" );

	std::list< std::string > tags = { "a", "b" };
	serializer.ReadList( tags, "Tag" );
	EXPECT_EQ( ( std::list< std::string >{ "a", "b", "c", "d e" } ), tags );

	std::vector< int > numbers;
	serializer.ReadList( numbers, "N" );
	// An entry that is not a number becomes 0 and is not skipped, so the list keeps one entry for
	// each element. This differs from ReadChildValue, which leaves the old value in place.
	EXPECT_EQ( ( std::vector< int >{ 1, 0, 3 } ), numbers );
	EXPECT_EQ( 1, serializer.GetChildCursor() );
	ReleaseXmlNode( root );
}

// Calling an operation of the other direction is allowed and has no effect. That is what lets a
// Serialize method go through code for both directions without harm to the tree or the object.
TEST( XmlSerializer, EachDirectionBindsOnlyItsOwnOperations )
{
	CXmlNode* root = test::ParseXmlString( "<r><v>5</v></r>" );
	const std::string before = test::DescribeXmlTree( root );

	CXmlSerializer reader( root, CXmlSerializer::MODE_READ );
	reader.WriteChildValue( 1, "w" );
	reader.WriteChildObject( CTestPoint(), "p" );
	reader.WriteAttribute( "a", CAnyContainer( 1 ) );
	reader.WriteList( std::vector< int >{ 1 }, "n" );
	reader.StartNode( "s" );
	// StartNode must be ignored as well when reading: had it added or entered a node, the tree or
	// the current node would differ now.
	EXPECT_EQ( before, test::DescribeXmlTree( root ) );
	EXPECT_EQ( root, reader.GetCurrentNode() );

	CXmlSerializer writer( root, CXmlSerializer::MODE_WRITE );
	int value = 0;
	writer.ReadChildValue( value, "v" );
	std::vector< int > list;
	writer.ReadList( list, "v" );
	// The tree does hold a v with 5, so a read that went through would have changed the value and
	// filled the list.
	EXPECT_EQ( 0, value );
	EXPECT_TRUE( list.empty() );

	// Neither direction: nothing at all.
	CXmlSerializer neither( root, 2 );
	// The 2 passed as mode selects neither reading nor writing, so code that treats everything but
	// reading as writing relies on the serializer itself to ignore the calls.
	EXPECT_FALSE( neither.IsReading() );
	EXPECT_FALSE( neither.IsWriting() );
	neither.WriteChildValue( 1, "w" );
	neither.ReadChildValue( value, "v" );
	EXPECT_EQ( 0, value );
	EXPECT_EQ( before, test::DescribeXmlTree( root ) );
	ReleaseXmlNode( root );
}

TEST( XmlSerializer, StartAndEndNodeNestWithinOneSerializer )
{
	CXmlNode* root = CXmlNode::Create();
	root->SetName( "r" );
	CXmlSerializer serializer( root, CXmlSerializer::MODE_WRITE );
	// Each StartNode adds a child to the current node and makes it current, and EndNode goes back
	// to the parent. So c lands in b, d in a after b is closed, and e in the root.
	serializer.StartNode( "a" );
	serializer.StartNode( "b" );
	serializer.WriteChildValue( 1, "c" );
	serializer.EndNode( "b" );
	serializer.WriteChildValue( 2, "d" );
	serializer.EndNode( "a" );
	// One end too many stays on the node the serializer was built on.
	serializer.EndNode( "r" );
	serializer.WriteChildValue( 3, "e" );

	EXPECT_EQ( "r{a{b{c'1'},d'2'},e'3'}", test::DescribeXmlTree( root ) );
	EXPECT_EQ( root, serializer.GetCurrentNode() );
	EXPECT_EQ( root, serializer.GetRootNode() );
	ReleaseXmlNode( root );
}

TEST( XmlSerializer, KeepsSourceAndWarningsButReportsNothing )
{
	CXmlNode* parent = MakeParent( { "p", "x" } );
	CXmlSerializer serializer( parent, CXmlSerializer::MODE_READ );
	EXPECT_FALSE( serializer.GetWarnings() );
	EXPECT_EQ( "", serializer.GetFileName() );

	serializer.SetFileName( "cphysicsserializer" );
	serializer.SetLine( 120 );
	serializer.SetWarnings( true );
	EXPECT_EQ( "cphysicsserializer", serializer.GetFileName() );
	EXPECT_EQ( 120, serializer.GetLine() );
	EXPECT_TRUE( serializer.GetWarnings() );

	test::CLogCapture log;
	// The x at position 1 is an out-of-order hit and the next request finds nothing. Neither may
	// write to the log, although warnings are switched on.
	EXPECT_EQ( parent->GetChild( 1 ), serializer.GetChild( "x" ) );
	EXPECT_EQ( nullptr, serializer.GetChild( "missing" ) );
	EXPECT_TRUE( log.Lines().empty() );
	ReleaseXmlNode( parent );
}

//-----------------------------------------------------------------------------
// Files

TEST( XmlSerializerFile, TheRootNameIsNotCompared )
{
	const std::string path = test::ScratchPath( "otherroot.xml" );
	test::WriteTextFile( path, "<Other>\n  <Name>\n    found\n  </Name>\n</Other>\n" );
	CTestRecord record;
	// The file's root is Other while Record is asked for, and the load still succeeds and fills
	// the name from the child.
	EXPECT_TRUE( LoadObjectFromXmlFile( record, path, "Record" ) );
	EXPECT_EQ( "found", record.name );
}

TEST( XmlSerializerFile, AMissingFileLeavesTheObjectAndIsLogged )
{
	const std::string path = test::ScratchPath( "no-such-record.xml" );
	test::CLogCapture log;
	// Starts from a filled record, so that a load which first resets the object would fail the
	// comparison after it.
	CTestRecord record = FilledRecord();
	EXPECT_FALSE( LoadObjectFromXmlFile( record, path, "Record" ) );
	EXPECT_TRUE( FilledRecord() == record );
	EXPECT_TRUE( log.Contains( "Unable to open xml-file: " + path ) );
}

// A file that cannot be read is never written over without a copy: it is
// kept beside under a new name, with one line that says where, and the
// next save goes where it was.
TEST( XmlSerializerFile, AFileThatFailedToReadIsKeptBesideBeforeItIsWrittenOver )
{
	// The bytes are a std::string so they can be compared with the copy that is kept, and line is
	// the end of the log message that follows the path.
	struct Case
	{
		const char* name;
		std::string bytes;
		const char* line;
	};
	const std::string path = test::ScratchPath( "damaged.xml" );
	const Case cases[] = {
		{ "cut off", "<Record>\n  <Name>\n    x\n  </Name>\n  <Ti", "ends before its element <Record> does, it is not read" },
		{ "empty", "", "holds no element, it is not read" },
		{ "garbage", "\x01\x02 no element at all", "holds no element, it is not read" },
	};
	for( const Case& c : cases )
	{
		// Copies from the round before would take the name, and this round's copy would go to
		// ".damaged2" instead, as the end of the test shows.
		std::remove( ( path + ".damaged" ).c_str() );
		std::remove( ( path + ".damaged2" ).c_str() );
		test::WriteTextFile( path, c.bytes );
		test::CLogCapture log;
		CTestRecord record = FilledRecord();
		EXPECT_FALSE( LoadObjectFromXmlFile( record, path, "Record" ) ) << c.name;
		EXPECT_TRUE( FilledRecord() == record ) << c.name;
		EXPECT_TRUE( log.Contains( "The xml-file " + path + " " + c.line ) ) << c.name << "\n" << log.Joined();

		// The failed load above has noted the path, and this save acts on the note: the unreadable
		// bytes move to the copy and the new point takes the file's place.
		ASSERT_TRUE( SaveObjectToXmlFile( CTestPoint{ 1, 2 }, path, "Point" ) ) << c.name;
		EXPECT_EQ( c.bytes, test::ReadTextFile( path + ".damaged" ) ) << c.name;
		EXPECT_EQ( "<Point x=\"1\" y=\"2\" >\n</Point>\n", test::ReadTextFile( path ) ) << c.name;
		EXPECT_TRUE( log.Contains( "The file " + path + " could not be read, it is kept as " + path + ".damaged" ) ) << c.name;

		// Kept once: the file saved now is the game's own.
		ASSERT_TRUE( SaveObjectToXmlFile( CTestPoint{ 3, 4 }, path, "Point" ) ) << c.name;
		EXPECT_EQ( c.bytes, test::ReadTextFile( path + ".damaged" ) ) << c.name;
		EXPECT_EQ( "", test::ReadTextFile( path + ".damaged2" ) ) << c.name;
	}

	// A second damaged file of the name finds the first copy in its place.
	test::WriteTextFile( path, "<Record>" );
	// Loading just the tree is enough to have the path noted. The ".damaged" copy of the last
	// round is still there, so this one gets the next name.
	EXPECT_EQ( nullptr, LoadXmlTree( path ) );
	ASSERT_TRUE( SaveObjectToXmlFile( CTestPoint{ 5, 6 }, path, "Point" ) );
	EXPECT_EQ( "<Record>", test::ReadTextFile( path + ".damaged2" ) );

	// A file read whole is written over as before.
	std::remove( ( path + ".damaged" ).c_str() );
	std::remove( ( path + ".damaged2" ).c_str() );
	CTestPoint point;
	// The whole read of the point saved just before leaves nothing to keep, so the save after it
	// makes no copy.
	EXPECT_TRUE( LoadObjectFromXmlFile( point, path, "Point" ) );
	ASSERT_TRUE( SaveObjectToXmlFile( CTestPoint{ 7, 8 }, path, "Point" ) );
	EXPECT_EQ( "", test::ReadTextFile( path + ".damaged" ) );
}

// A file far larger than any the game writes is refused unread, at once
// and without the memory it would take, and kept like a damaged one.
TEST( XmlSerializerFile, AFileAboveTheSizeCeilingIsRefusedUnread )
{
	const std::string path = test::ScratchPath( "huge.xml" );
	const std::string tag = "<Point x=\"1\" y=\"2\" />";
	// A complete element is padded with line breaks to one byte above the ceiling, so only the
	// size can be the reason to refuse it. At 16 MiB, or 16777216 bytes, the 21 bytes of the tag
	// are followed by 16777196 line breaks.
	const size_t ceiling = static_cast< size_t >( MAX_XML_FILE_BYTES );
	test::WriteTextFile( path, tag + std::string( ceiling + 1 - tag.size(), '\n' ) );
	test::CLogCapture log;
	CTestPoint point{ 9, 9 };
	EXPECT_FALSE( LoadObjectFromXmlFile( point, path, "Point" ) );
	EXPECT_EQ( 9, point.x );
	EXPECT_TRUE( log.Contains( "The xml-file " + path + " is larger than 16 MiB, it is not read" ) ) << log.Joined();
	EXPECT_EQ( 1u, log.Lines().size() );
	EXPECT_TRUE( damagedfiles::IsNoted( path ) );

	// One byte less is read.
	ASSERT_EQ( 0, truncate( path.c_str(), MAX_XML_FILE_BYTES ) );
	// Clears the note from the refused load, so the second load starts without it.
	damagedfiles::ForgetAll();
	EXPECT_TRUE( LoadObjectFromXmlFile( point, path, "Point" ) );
	EXPECT_EQ( 1, point.x );
	std::remove( path.c_str() );
}

// A good file that could not be opened for a moment (too many files open,
// not allowed, a fault of the disk, also part way through its read) is no
// damaged file: the log says why it could not be read, nothing takes it for
// damaged, and the saves of the run leave it byte for byte, the first with
// one line that says why. A later read that gets through reads it whole,
// and a save after that replaces it again.
TEST( XmlSerializerFile, AFileThatCouldNotBeOpenedIsLeftAsItIsUntilItIsRead )
{
	if( !test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	const std::string folder = std::filesystem::canonical( test::ScratchPath( "" ) ).string();
	const std::string path = folder + "/unopened.xml";
	for( const test::CReadFailure& c : test::ReadFailures() )
	{
		SCOPED_TRACE( c.what );
		for( const char* beside : { ".damaged", ".part" } )
			std::remove( ( path + beside ).c_str() );
		// Saved before the failing file calls are set up, so each round begins with a good file on
		// disk whose bytes can be compared later.
		ASSERT_TRUE( SaveObjectToXmlFile( FilledRecord(), path, "Record" ) );
		const std::string good = test::ReadTextFile( path );
		damagedfiles::ForgetAll();
		unopenedfiles::ForgetAll();
		const std::string why = std::strerror( c.error );
		{
			// The failures last only as long as this object. The block ends before the second
			// load, which then reaches the file undisturbed.
			test::CFileCalls calls( folder );
			calls.Fail( path, c );
			test::CLogCapture log;
			CTestRecord record;
			EXPECT_FALSE( LoadPlayerFile( record, path, "Record" ) );
			// Shows that the planned failure really struck. Without this a load that never touched
			// the file could pass for one that handled the fault.
			EXPECT_EQ( 0, calls.FailuresLeft() ) << "the file was not read";
			EXPECT_TRUE( CTestRecord() == record );
			EXPECT_TRUE( log.Contains( "The xml-file " + path + ( c.partWay ? " could not be read through (" : " could not be opened (" ) + why
				+ "), it is not read" ) ) << log.Joined();
			EXPECT_FALSE( damagedfiles::IsNoted( path ) );
			// A fault in opening or reading must land in one list only: nothing under the damaged
			// files, and one entry with the path and error code under the unopened ones.
			EXPECT_TRUE( damagedfiles::TakeUntold().empty() );
			const std::vector< unopenedfiles::CUnopenedFile > told = unopenedfiles::TakeUntold();
			EXPECT_EQ( 1u, told.size() );
			for( const unopenedfiles::CUnopenedFile& file : told )
				EXPECT_TRUE( file.path == path && file.error == c.error ) << file.path << " " << file.error;

			// Two saves with different contents and root names are both refused, since it is the
			// path that is held back. Only the first may say so, which the count of 1 below
			// checks.
			EXPECT_FALSE( SaveObjectToXmlFile( CTestRecord(), path, "Record" ) );
			EXPECT_FALSE( SaveObjectToXmlFile( CTestPoint{ 1, 2 }, path, "Point" ) );
			EXPECT_EQ( good, test::ReadTextFile( path ) );
			for( const char* beside : { ".damaged", ".part" } )
				EXPECT_FALSE( std::filesystem::exists( path + beside ) ) << beside;
			const std::vector< std::string > lines = log.Texts();
			EXPECT_EQ( 1, std::count( lines.begin(), lines.end(), "Not saved " + path + ": it could not be opened when it was read ("
				+ why + "), and what this run holds in its place would be written over it" ) ) << log.Joined();
		}

		CTestRecord record;
		// This complete read is what frees the path again; the save after it would be refused
		// otherwise.
		EXPECT_TRUE( LoadPlayerFile( record, path, "Record" ) );
		EXPECT_TRUE( FilledRecord() == record );
		ASSERT_TRUE( SaveObjectToXmlFile( CTestPoint{ 3, 4 }, path, "Point" ) );
		EXPECT_EQ( "<Point x=\"3\" y=\"4\" >\n</Point>\n", test::ReadTextFile( path ) );
	}
	std::remove( path.c_str() );
	unopenedfiles::ForgetAll();
}

// A load reaches its file once: one walk to it, one open of it, whatever it
// holds, and the size it checks and the text it parses come through that
// one descriptor.
TEST( XmlSerializerFile, EachLoadReachesItsFileOnce )
{
	if( !test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	// Every kind of load is run against every kind of file, 25 pairs in all, so a second open
	// hidden in an error path shows up too.
	struct Load
	{
		const char* name;
		std::function< void( const std::string& ) > load;
	};
	const Load loads[] = {
		{ "LoadXmlTree", []( const std::string& path ) { ReleaseXmlNode( LoadXmlTree( path ) ); } },
		{ "LoadXmlTree up to the cut", []( const std::string& path ) { ReleaseXmlNode( LoadXmlTree( path, nullptr, true ) ); } },
		{ "LoadObjectFromXmlFile", []( const std::string& path ) { CTestRecord record; LoadObjectFromXmlFile( record, path, "Record" ); } },
		{ "LoadPlayerFile", []( const std::string& path ) { CTestRecord record; LoadPlayerFile( record, path, "Record" ); } },
		{ "LoadPlayerFile of another root", []( const std::string& path ) { CTestRecord record; LoadPlayerFile( record, path, "Other" ); } },
	};
	struct File
	{
		const char* name;
		// Null stands for a file that is not there, as opposed to the empty string, which makes a
		// file of no bytes.
		const char* bytes;
	};
	const File files[] = {
		{ "whole", "<Record author=\"a\">\n  <Name>\n    x\n  </Name>\n</Record>\n" },
		{ "empty", "" },
		{ "garbage", "\x01\x02 no element at all" },
		{ "cut off", "<Record>\n  <Name>\n    x\n  </Name>\n  <Ti" },
		{ "missing", nullptr },
	};
	// The recorded calls are compared with the path as text, so links in the folder's path are
	// resolved first.
	const std::string folder = std::filesystem::canonical( test::ScratchPath( "" ) ).string();
	const std::string path = folder + "/reached.xml";
	for( const File& file : files )
	{
		for( const Load& load : loads )
		{
			SCOPED_TRACE( std::string( load.name ) + ", " + file.name );
			std::remove( path.c_str() );
			if( file.bytes )
				test::WriteTextFile( path, file.bytes );
			const test::CLogCapture log;
			// Set up after the file has been written, so the calls counted are those of the load
			// alone.
			const test::CFileCalls calls( folder );
			load.load( path );
			const std::vector< std::string > made = calls.Calls();
			// The same count holds for the missing file: the one attempt to open it is made and
			// recorded even though it fails.
			EXPECT_EQ( 1, calls.WalksFromTheTop() ) << calls.Joined();
			EXPECT_EQ( 1, std::count( made.begin(), made.end(), "openat " + path ) ) << calls.Joined();
		}
	}
	std::remove( path.c_str() );
	damagedfiles::ForgetAll();
}

TEST( XmlSerializerFile, SavingReplacesTheFileWhole )
{
	const std::string path = test::ScratchPath( "replaced.xml" );
	// The old content is much longer than the 30 bytes that replace it, so a save that wrote over
	// the start without shortening the file would leave a tail of x behind.
	test::WriteTextFile( path, std::string( 5000, 'x' ) );

	ASSERT_TRUE( SaveObjectToXmlFile( CTestPoint{ 1, 2 }, path, "Point" ) );
	EXPECT_EQ( "<Point x=\"1\" y=\"2\" >\n</Point>\n", test::ReadTextFile( path ) );
	// The new text goes through a file with this ending, and nothing of it may remain once the
	// save is done.
	EXPECT_EQ( "", test::ReadTextFile( path + ".part" ) );
}

TEST( XmlSerializerFile, AFailedSaveIsReportedAndKeepsTheOldFile )
{
	test::CLogCapture log;
	// The folder in this path does not exist, and a save is expected to fail there and not to
	// create it.
	const std::string unreachable = test::ScratchPath( "no-such-folder/point.xml" );
	EXPECT_FALSE( SaveObjectToXmlFile( CTestPoint{ 1, 2 }, unreachable, "Point" ) );
	EXPECT_TRUE( log.Contains( "Unable to write xml-file: " + unreachable ) );

	// A folder in the file's place cannot be replaced; what is there stays.
	const std::string folder = test::ScratchPath( "taken" );
	mkdir( folder.c_str(), 0755 );
	EXPECT_FALSE( SaveObjectToXmlFile( CTestPoint{ 1, 2 }, folder, "Point" ) );
	EXPECT_EQ( "", test::ReadTextFile( folder + ".part" ) );
}

// Saves a point when the process ends, as the options and the level list do.
class CSavedAtExit : public CSingleton< CSavedAtExit >
{
public:
	// Runs while the process is being taken down, so everything a save uses, the node pool
	// included, must still work at that point.
	~CSavedAtExit() override { SaveObjectToXmlFile( CTestPoint{ 3, 4 }, Path(), "Point" ); }

	// Static, so the test can ask for the path without making the singleton in its own process.
	// The process that saves and the one that checks must get the same path from it.
	static std::string Path() { return test::ScratchPath( "saved-at-exit.xml" ); }
};

TEST( XmlSerializerFile, ASingletonSavesFromItsExitRoutine )
{
	const std::string path = CSavedAtExit::Path();
	// A file left from an earlier run would make the load at the end succeed even if nothing had
	// been saved.
	std::remove( path.c_str() );

	// A fresh process, so that the node pool is first used after the
	// singleton is made and its end could come before the singleton's.
	GTEST_FLAG_SET( death_test_style, "threadsafe" );
	// std::exit runs the destructors of static objects, the last one made going first. The node
	// pool is first used after the singleton exists, so without special care it would be gone
	// before the singleton's destructor needs it.
	EXPECT_EXIT(
		{
			CSavedAtExit::GetSingleton();
			ReleaseXmlNode( CXmlNode::Create() );
			std::exit( 0 );
		},
		::testing::ExitedWithCode( 0 ), "" );

	CTestPoint point;
	// The exit code alone does not show that the save worked, so the parent process reads back
	// what the other one wrote.
	EXPECT_TRUE( LoadObjectFromXmlFile( point, path, "Point" ) );
	EXPECT_EQ( ( CTestPoint{ 3, 4 } ), point );
}

} // end of anonymous namespace
} // end of namespace vorn
