#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlentities.h"
#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlparser.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace vorn {
namespace {

// Releases the node when the test ends, whatever happens.
struct CNodeGuard
{
	explicit CNodeGuard( CXmlNode* node ) : myNode( node ) { }
	~CNodeGuard() { ReleaseXmlNode( myNode ); }
	CXmlNode* myNode;
};

TEST( XmlNode, AddAttributeKeepsTheFirstValueOfAName )
{
	CNodeGuard guard( CXmlNode::Create() );
	CXmlNode* node = guard.myNode;
	node->AddAttribute( "b", CAnyContainer( std::string( "first" ) ) );
	node->AddAttribute( "a", CAnyContainer( 7 ) );
	node->AddAttribute( "b", CAnyContainer( std::string( "second" ) ) );

	EXPECT_EQ( 2, node->GetAttributeCount() );
	EXPECT_TRUE( node->HasAttribute( "b" ) );
	EXPECT_FALSE( node->HasAttribute( "c" ) );
	EXPECT_EQ( "first", AnyToString( node->GetAttribute( "b" ) ) );
	EXPECT_EQ( 7, CAnyContainerCast< int >( node->GetAttribute( "a" ) ) );

	// Positions follow the order of adding, not of names.
	EXPECT_EQ( "b", node->GetAttributeName( 0 ) );
	EXPECT_EQ( "a", node->GetAttributeName( 1 ) );
	EXPECT_EQ( "7", AnyToString( node->GetAttributeValue( 1 ) ) );
}

TEST( XmlNode, LookupsOutOfRangeAnswerEmpty )
{
	CNodeGuard guard( CXmlNode::Create() );
	CXmlNode* node = guard.myNode;
	node->AddAttribute( "a", CAnyContainer( 1 ) );

	EXPECT_EQ( "", node->GetAttributeName( 5 ) );
	EXPECT_TRUE( node->GetAttributeValue( -1 ).IsEmpty() );
	EXPECT_TRUE( node->GetAttributeValue( 1 ).IsEmpty() );
	EXPECT_TRUE( node->GetAttribute( "missing" ).IsEmpty() );
	EXPECT_EQ( nullptr, node->GetChild( 0 ) );
	EXPECT_EQ( nullptr, node->GetChild( -1 ) );
}

TEST( XmlNode, AddChildLinksParentAndKeepsOrder )
{
	CNodeGuard guard( CXmlNode::Create() );
	CXmlNode* root = guard.myNode;
	root->SetName( "root" );
	for( const char* name : { "one", "two", "three" } )
	{
		CXmlNode* child = CXmlNode::Create();
		child->SetName( name );
		root->AddChild( child );
	}

	ASSERT_EQ( 3, root->GetChildCount() );
	for( int i = 0; i < 3; ++i )
		EXPECT_EQ( root, root->GetChild( i )->GetParent() );
	EXPECT_EQ( "root{one,two,three}", test::DescribeXmlTree( root ) );
}

TEST( XmlNode, ClearEmptiesTheNode )
{
	CNodeGuard guard( CXmlNode::Create() );
	CXmlNode* parent = guard.myNode;
	CXmlNode* node = CXmlNode::Create();
	parent->AddChild( node );
	node->SetName( "n" );
	node->SetContent( "text" );
	node->AddAttribute( "a", CAnyContainer( 1 ) );
	node->AddChild( CXmlNode::Create() );

	node->Clear();

	EXPECT_EQ( "", node->GetName() );
	EXPECT_EQ( "", node->GetContent() );
	EXPECT_EQ( 0, node->GetAttributeCount() );
	EXPECT_FALSE( node->HasAttribute( "a" ) );
	EXPECT_EQ( 0, node->GetChildCount() );
	EXPECT_EQ( nullptr, node->GetParent() );
}

// Reads two documents, one after the other, with one parser and handler,
// which are gone on return: the roots read are the caller's to free.
void ReadTwoRootsThenForget( const char* firstText, const char* secondText, CXmlNode*& first, CXmlNode*& second )
{
	CXmlHandler handler;
	CXmlParser parser;
	parser.SetHandler( &handler );
	parser.ParseString( firstText );
	first = handler.GetRootNode();
	parser.ParseString( secondText );
	second = handler.GetRootNode();
}

// The texts of a tree read from a file lie in memory its nodes share: they
// must stay whole after the parser and handler are gone, after the handler
// has read other documents, and wherever the tree is moved.
TEST( XmlNode, ReadTextsLiveAsLongAsTheirNodes )
{
	CXmlNode* first = nullptr;
	CXmlNode* second = nullptr;
	// The same handler reads on: a root that a later top-level element
	// replaces is freed while the document is read.
	ReadTwoRootsThenForget( "<a x=\"1 &amp; 2\" y=\"long value past the short string room\">text &lt;one&gt;<b>inner</b></a>",
		"<gone>old text</gone><c z=\"3\">kept text, long enough to need a heap block</c>", first, second );
	ASSERT_NE( nullptr, first );
	ASSERT_NE( nullptr, second );
	EXPECT_EQ( "c[z=3]'kept text, long enough to need a heap block'", test::DescribeXmlTree( second ) );

	// The first tree moves into a tree made by hand; the second is freed.
	CNodeGuard made( CXmlNode::Create() );
	made.myNode->SetName( "made" );
	made.myNode->SetContent( "own text" );
	made.myNode->AddChild( first );
	ReleaseXmlNode( second );
	EXPECT_EQ( "made'own text'{a[x=1 & 2 y=long value past the short string room]'text <one>'{b'inner'}}", test::DescribeXmlTree( made.myNode ) );
	std::ostringstream written;
	CXmlStreamHandler writer;
	writer.SetCompact( true );
	writer.WriteNode( made.myNode, written );
	EXPECT_EQ( "<made>own text<a x=\"1 &amp; 2\" y=\"long value past the short string room\" >text &lt;one&gt;<b>inner</b></a></made>", written.str() );
}

// The attribute names of a read node, short and long, lie with its texts:
// they stay whole after the parser and handler are gone and the handler has
// read another document, and keep their place among names added later,
// however the node's list grows and is put in order.
TEST( XmlNode, ReadAttributeNamesLiveAsLongAsTheirNodes )
{
	CXmlNode* read = nullptr;
	std::string expected = "r{";
	std::string written = "<r>";
	{
		CXmlHandler handler;
		CXmlParser parser;
		parser.SetHandler( &handler );
		std::string text = "<r>";
		for( size_t length = 1; length <= 40; length += 3 )
		{
			// "m..." read, then "a..." and "z..." added: before and after it.
			const std::string name = "m" + std::string( length - 1, static_cast< char >( 'a' + length % 26 ) );
			const std::string value = std::to_string( length );
			text += "<e " + name + "=\"" + value + "\"/>";
			expected += std::string( length > 1 ? "," : "" ) + "e[a=added " + name + "=" + value + " z=added]";
			written += "<e a=\"added\" " + name + "=\"" + value + "\" z=\"added\" ></e>";
		}
		parser.ParseString( text + "</r>" );
		read = handler.GetRootNode();
		parser.ParseString( "<other long_attribute_name_of_another_document=\"1\"/>" );
	}
	ASSERT_NE( nullptr, read );
	CNodeGuard guard( read );
	for( int i = 0; i < read->GetChildCount(); ++i )
	{
		CXmlNode* const e = read->GetChild( i );
		const std::string name = e->GetAttributeName( 0 );
		e->AddAttribute( "z", CAnyContainer( std::string( "added" ) ) );
		e->AddAttribute( "a", CAnyContainer( std::string( "added" ) ) );
		e->AddAttribute( name, CAnyContainer( std::string( "again" ) ) );
		// Added ones follow in the order of adding.
		ASSERT_EQ( 3, e->GetAttributeCount() );
		EXPECT_EQ( name, e->GetAttributeName( 0 ) );
		EXPECT_EQ( "z", e->GetAttributeName( 1 ) );
		EXPECT_EQ( "a", e->GetAttributeName( 2 ) );
		EXPECT_TRUE( e->HasAttribute( name ) ) << name;
	}
	expected += "}";
	written += "</r>";
	EXPECT_EQ( expected, test::DescribeXmlTree( read ) );
	std::ostringstream out;
	CXmlStreamHandler writer;
	writer.SetCompact( true );
	writer.WriteNode( read, out );
	EXPECT_EQ( written, out.str() );
}

// The long element names of a read tree are one string per name, which the
// nodes so named share with their arena: a node keeps its name after the
// parser, the handler and the rest of its document are gone (here without
// any text that would keep the arena alive), whatever becomes of its
// namesakes, and in another tree; renamed or cleared, it has a name of its
// own.
TEST( XmlNode, ReadLongNamesLiveAsLongAsTheirNodes )
{
	CXmlNode* first = nullptr;
	CXmlNode* second = nullptr;
	// A root that a later top-level element replaces is freed while the
	// second document is read, with the nodes that named the later ones first.
	ReadTwoRootsThenForget( "<GameSpecificData><UncompressedPoints/><UncompressedPoints/><UncompressedPoints/>"
			"<BackgroundDrawingData/><UncompressedPoints/><SixteenCharsLong/><FifteenCharLong/></GameSpecificData>",
		"<UncompressedPoints><UncompressedPoints/></UncompressedPoints>"
			"<LevelDescription><UncompressedPoints>text</UncompressedPoints><UncompressedPoints/></LevelDescription>",
		first, second );
	ASSERT_NE( nullptr, first );
	ASSERT_NE( nullptr, second );
	ASSERT_EQ( 7, first->GetChildCount() );

	first->GetChild( 0 )->SetName( "short" );
	first->GetChild( 1 )->SetName( "AnotherLongNameOfItsOwn" );
	// Its own name given back to it.
	first->GetChild( 2 )->SetName( first->GetChild( 2 )->GetName() );
	first->GetChild( 4 )->Clear();
	EXPECT_EQ( "", first->GetChild( 4 )->GetName() );
	first->GetChild( 4 )->SetName( "UncompressedPoints" );
	EXPECT_EQ( "GameSpecificData{short,AnotherLongNameOfItsOwn,UncompressedPoints,BackgroundDrawingData,"
		"UncompressedPoints,SixteenCharsLong,FifteenCharLong}", test::DescribeXmlTree( first ) );

	// Both trees move into one made by hand.
	CNodeGuard made( CXmlNode::Create() );
	made.myNode->SetName( "AMadeNodeWithALongName" );
	made.myNode->AddChild( second );
	made.myNode->AddChild( first );
	second->GetChild( 1 )->SetName( "Renamed" );
	std::ostringstream written;
	CXmlStreamHandler writer;
	writer.SetCompact( true );
	writer.WriteNode( made.myNode, written );
	EXPECT_EQ( "<AMadeNodeWithALongName><LevelDescription><UncompressedPoints>text</UncompressedPoints><Renamed></Renamed></LevelDescription>"
		"<GameSpecificData><short></short><AnotherLongNameOfItsOwn></AnotherLongNameOfItsOwn><UncompressedPoints></UncompressedPoints>"
		"<BackgroundDrawingData></BackgroundDrawingData><UncompressedPoints></UncompressedPoints><SixteenCharsLong></SixteenCharsLong>"
		"<FifteenCharLong></FifteenCharLong></GameSpecificData></AMadeNodeWithALongName>", written.str() );

	// More names than the arena looks back at, coming back in turns: each
	// node gets its own name however long ago it came last.
	std::string text = "<r>";
	std::string expected = "r{";
	for( int i = 0; i < 40; ++i )
	{
		const std::string name = "LongElementName" + std::to_string( i * 7 % 9 );
		text += "<" + name + "/>";
		expected += ( i ? "," : "" ) + name;
	}
	CNodeGuard turns( test::ParseXmlString( text + "</r>" ) );
	EXPECT_EQ( expected + "}", test::DescribeXmlTree( turns.myNode ) );
}

// A node read from a file that is edited takes text of its own; its
// neighbours keep theirs.
TEST( XmlNode, EditingAReadNodeLeavesItsNeighboursText )
{
	CNodeGuard guard( test::ParseXmlString( "<a x=\"1\">first<b>second &amp; more</b><c>third</c></a>" ) );
	CXmlNode* a = guard.myNode;
	ASSERT_NE( nullptr, a );
	ASSERT_EQ( 2, a->GetChildCount() );
	CXmlNode* b = a->GetChild( 0 );
	CXmlNode* c = a->GetChild( 1 );

	const struct
	{
		const char* myContent;
		const char* myTree;
	} edits[] = {
		{ "new text, longer than the text it replaces", "a[x=1]'new text, longer than the text it replaces'{b'second & more',c'third'}" },
		{ "", "a[x=1]{b'second & more',c'third'}" },
		{ "x", "a[x=1]'x'{b'second & more',c'third'}" },
	};
	for( const auto& edit : edits )
	{
		a->SetContent( edit.myContent );
		EXPECT_EQ( edit.myTree, test::DescribeXmlTree( a ) ) << edit.myContent;
	}
	// Its own text given again, and a text of a neighbour.
	a->SetContent( a->GetContent() );
	b->SetContent( c->GetContent() );
	c->Clear();
	c->SetName( "c" );
	a->AddAttribute( "y", CAnyContainer( 2 ) );
	EXPECT_EQ( "a[x=1 y=2]'x'{b'third',c}", test::DescribeXmlTree( a ) );
}

TEST( XmlNode, ReleasingATreeReturnsEverySlotToThePool )
{
	CMemoryPool& pool = CMemoryPoolObject< CXmlNode, 5000 >::GetPool();
	const int usedBefore = pool.GetUsedCount();

	// Children with and without children of their own, among each other,
	// holding a text, attributes and room for more children.
	CXmlNode* root = CXmlNode::Create();
	for( int i = 0; i < 3; ++i )
	{
		CXmlNode* child = CXmlNode::Create();
		root->AddChild( child );
		for( int j = 0; j < 4; ++j )
		{
			CXmlNode* grandChild = CXmlNode::Create();
			child->AddChild( grandChild );
			grandChild->SetContent( "text " + std::to_string( j ) );
			grandChild->AddAttribute( "a", CAnyContainer( j ) );
			if( ( i + j ) % 2 == 0 )
				grandChild->AddChild( CXmlNode::Create() );
		}
		root->AddChild( CXmlNode::Create() );
	}
	EXPECT_EQ( usedBefore + 1 + 3 + 12 + 6 + 3, pool.GetUsedCount() );

	ReleaseXmlNode( root );
	EXPECT_EQ( usedBefore, pool.GetUsedCount() );

	ReleaseXmlNode( nullptr );
}

TEST( XmlNode, ReleasesAVeryDeepTree )
{
	// A hostile file can nest elements far deeper than the call stack would
	// allow a recursive release.
	CMemoryPool& pool = CMemoryPoolObject< CXmlNode, 5000 >::GetPool();
	const int usedBefore = pool.GetUsedCount();
	CXmlNode* root = CXmlNode::Create();
	CXmlNode* node = root;
	for( int i = 0; i < 300000; ++i )
	{
		CXmlNode* child = CXmlNode::Create();
		node->AddChild( child );
		node = child;
	}
	EXPECT_EQ( usedBefore + 300001, pool.GetUsedCount() );
	ReleaseXmlNode( root );
	EXPECT_EQ( usedBefore, pool.GetUsedCount() ) << "every node goes back to the pool";
}

// A value that holds a tree of its own, released with the value.
struct CTreeValue
{
	explicit CTreeValue( CXmlNode* root ) : myRoot( root, ReleaseXmlNode ) { }
	std::shared_ptr< CXmlNode > myRoot;
};

TEST( XmlNode, ReleasingATreeWhoseValuesHoldTreesReturnsEverySlotOnce )
{
	// The values of a tree's attributes go while its nodes go back to the
	// pool, and take trees of their own with them, whose nodes go back to
	// the same pool meanwhile: every slot is free once after, and handed
	// out once again.
	CMemoryPool& pool = CMemoryPoolObject< CXmlNode, 5000 >::GetPool();
	const int usedBefore = pool.GetUsedCount();
	CXmlNode* root = test::ParseXmlString( "<r><e/><e/><e/><e/><e/><e/></r>" );
	ASSERT_NE( nullptr, root );
	ASSERT_EQ( 6, root->GetChildCount() );
	for( int i = 0; i < root->GetChildCount(); ++i )
	{
		CXmlNode* const inner = test::ParseXmlString( "<i><j/><j><k/></j></i>" );
		ASSERT_NE( nullptr, inner );
		root->GetChild( i )->AddAttribute( "tree", CAnyContainer( CTreeValue( inner ) ) );
	}
	const int nodes = 1 + 6 + 6 * 4;
	EXPECT_EQ( usedBefore + nodes, pool.GetUsedCount() );
	ReleaseXmlNode( root );
	EXPECT_EQ( usedBefore, pool.GetUsedCount() );

	std::vector< CXmlNode* > again;
	for( int i = 0; i < nodes; ++i )
		again.push_back( CXmlNode::Create() );
	EXPECT_EQ( usedBefore + nodes, pool.GetUsedCount() );
	std::vector< CXmlNode* > sorted = again;
	std::sort( sorted.begin(), sorted.end() );
	EXPECT_EQ( sorted.end(), std::adjacent_find( sorted.begin(), sorted.end() ) ) << "a slot handed out twice";
	for( CXmlNode* node : again )
		ReleaseXmlNode( node );
	EXPECT_EQ( usedBefore, pool.GetUsedCount() );
}

// A value that counts its copies alive.
struct CCountedValue
{
	CCountedValue() { ++theAlive; }
	CCountedValue( const CCountedValue& ) { ++theAlive; }
	~CCountedValue() { --theAlive; }
	static int theAlive;
};
int CCountedValue::theAlive = 0;

// A read tree is freed whole in one walk, and what its attribute lists came
// to hold after reading goes with it: values made of read texts (short ones
// shared with other values, long ones their own), names and values added to
// a read list, lists grown by them. The sanitizer build finds a text left
// behind; a value added is counted.
TEST( XmlNode, ReleasingAReadTreeFreesWhatItsAttributesCameToHold )
{
	CMemoryPool& pool = CMemoryPoolObject< CXmlNode, 5000 >::GetPool();
	const int usedBefore = pool.GetUsedCount();
	const std::string longValue = "a value longer than a short string holds";
	const std::string text = "<r><e a=\"1\" b=\"" + longValue + "\"><c/><c x=\"2\"/></e><e a=\"3\"/></r>";
	const struct
	{
		const char* myEdit;
		const char* myTree;
	} cases[] = {
		// Describing the tree makes values of every text: these are freed
		// without.
		{ "none", nullptr },
		{ "value by name", "r{e[a=1 b=a value longer than a short string holds]{c,c[x=2]},e[a=3]}" },
		{ "value by position", "r{e[a=1 b=a value longer than a short string holds]{c,c[x=2]},e[a=3]}" },
		{ "name added", nullptr },
	};
	for( const auto& c : cases )
	{
		CXmlNode* root = test::ParseXmlString( text );
		ASSERT_NE( nullptr, root );
		ASSERT_EQ( 2, root->GetChildCount() );
		for( int i = 0; i < root->GetChildCount(); ++i )
		{
			CXmlNode* const e = root->GetChild( i );
			const std::string edit = c.myEdit;
			if( edit == "value by name" )
			{
				EXPECT_FALSE( e->GetAttribute( "a" ).IsEmpty() );
				EXPECT_EQ( i == 0, AnyToString( e->GetAttribute( "b" ) ) == longValue );
			}
			else if( edit == "value by position" )
			{
				for( int at = 0; at < e->GetAttributeCount(); ++at )
					EXPECT_FALSE( e->GetAttributeValue( at ).IsEmpty() ) << at;
			}
			else if( edit == "name added" )
			{
				const int count = e->GetAttributeCount();
				e->AddAttribute( "an_added_name_longer_than_a_short_string", CAnyContainer( CCountedValue() ) );
				EXPECT_EQ( count + 1, e->GetAttributeCount() );
				EXPECT_EQ( i + 1, CCountedValue::theAlive );
				EXPECT_TRUE( e->HasAttribute( "an_added_name_longer_than_a_short_string" ) );
			}
		}
		if( c.myTree )
		{
			EXPECT_EQ( c.myTree, test::DescribeXmlTree( root ) ) << c.myEdit;
		}
		ReleaseXmlNode( root );
		EXPECT_EQ( usedBefore, pool.GetUsedCount() ) << c.myEdit;
		EXPECT_EQ( 0, CCountedValue::theAlive ) << c.myEdit;
	}
}

// The value of a read attribute becomes a container on the first ask, in
// place of its text, whichever of a tag's values are asked for before the
// list is put in name order: each entry keeps its name and value when the
// list is ordered and when added ones grow it past its room, is written as it
// was read or added, and goes with its node.
TEST( XmlNode, ReadValuesMadeContainersKeepTheirPlaceWhenOrderedAndGrown )
{
	const std::string longValue = "a value longer than a short string holds";
	// Read in descending name order.
	const std::string text = "<e d=\"4\" c=\"" + longValue + "\" b=\"2\" a=\"1\"/>";
	const std::string read = "a=\"1\" b=\"2\" c=\"" + longValue + "\" d=\"4\" ";
	const char* const askedFirst[] = { "", "a", "b", "d", "a d", "b c", "c d", "a b c d" };
	for( const char* asked : askedFirst )
	{
		CXmlNode* const e = test::ParseXmlString( text );
		ASSERT_NE( nullptr, e );
		std::istringstream names( asked );
		for( std::string name; names >> name; )
			EXPECT_FALSE( e->GetAttribute( name ).IsEmpty() ) << asked << " / " << name;

		// Asking by position puts texts and containers in name order.
		ASSERT_EQ( 4, e->GetAttributeCount() );
		const std::string ordered[] = { "a", "b", "c", "d" };
		for( int i = 0; i < 4; ++i )
			EXPECT_EQ( ordered[ i ], e->GetAttributeName( i ) ) << asked;
		CXmlStreamHandler writer;
		writer.SetCompact( true );
		std::ostringstream before;
		writer.WriteNode( e, before );
		EXPECT_EQ( "<e " + read + "></e>", before.str() ) << asked;

		// Names of their own among the read ones, past the room of four and
		// of eight.
		for( const char* added : { "ab", "f", "e", "bc", "g" } )
			e->AddAttribute( added, CAnyContainer( std::string( added ) + "!" ) );
		e->AddAttribute( "counted", CAnyContainer( CCountedValue() ) );
		e->AddAttribute( "h", CAnyContainer( std::string( "h!" ) ) );
		e->AddAttribute( "b", CAnyContainer( std::string( "again" ) ) );
		ASSERT_EQ( 11, e->GetAttributeCount() ) << asked;
		const std::string all[] = { "a", "b", "c", "d", "ab", "f", "e", "bc", "g", "counted", "h" };
		for( int i = 0; i < 11; ++i )
			EXPECT_EQ( all[ i ], e->GetAttributeName( i ) ) << asked;
		std::ostringstream after;
		writer.WriteNode( e, after );
		EXPECT_EQ( "<e a=\"1\" ab=\"ab!\" b=\"2\" bc=\"bc!\" c=\"" + longValue + "\" counted=\"\" d=\"4\" e=\"e!\" f=\"f!\" g=\"g!\" h=\"h!\" ></e>", after.str() ) << asked;
		EXPECT_EQ( "e[a=1 ab=ab! b=2 bc=bc! c=" + longValue + " counted= d=4 e=e! f=f! g=g! h=h!]", test::DescribeXmlTree( e ) ) << asked;
		EXPECT_EQ( longValue, AnyToString( e->GetAttribute( "c" ) ) ) << asked;
		EXPECT_EQ( 1, CCountedValue::theAlive ) << asked;
		ReleaseXmlNode( e );
		EXPECT_EQ( 0, CCountedValue::theAlive ) << asked;
	}
}

// Attributes keep the order in which they were added and the first value of
// a name, whatever order the names come in; names never added are absent.
TEST( XmlNode, AttributesKeepTheOrderOfAddingInAnyNameOrder )
{
	struct CCase
	{
		const char* myAdded;
		const char* myStored;
	};
	const CCase cases[] =
	{
		{ "a b c", "a=0 b=1 c=2" },
		{ "c b a", "c=0 b=1 a=2" },
		{ "a b b", "a=0 b=1" },
		{ "b a c a b", "b=0 a=1 c=2" },
		{ "a c b a c", "a=0 c=1 b=2" },
		{ "ab a abc ab", "ab=0 a=1 abc=2" },
		{ "B a A b", "B=0 a=1 A=2 b=3" },
	};
	for( const CCase& c : cases )
	{
		CNodeGuard guard( CXmlNode::Create() );
		CXmlNode* node = guard.myNode;
		std::istringstream added( c.myAdded );
		std::string name;
		for( int i = 0; added >> name; ++i )
			node->AddAttribute( name, CAnyContainer( i ) );

		std::string stored;
		for( int i = 0; i < node->GetAttributeCount(); ++i )
		{
			const std::string positionName = node->GetAttributeName( i );
			stored += ( i ? " " : "" ) + positionName + "=" + AnyToString( node->GetAttributeValue( i ) );
			// The lookup by name finds the value at the name's position.
			EXPECT_EQ( AnyToString( node->GetAttributeValue( i ) ), AnyToString( node->GetAttribute( positionName ) ) ) << c.myAdded;
		}
		EXPECT_EQ( c.myStored, stored ) << c.myAdded;
		for( const char* absent : { "", "0", "aa", "bb", "z", "abcd" } )
		{
			EXPECT_FALSE( node->HasAttribute( absent ) ) << c.myAdded << " / " << absent;
			EXPECT_TRUE( node->GetAttribute( absent ).IsEmpty() ) << c.myAdded << " / " << absent;
		}
	}

	// Many names, added scrambled and each twice.
	CNodeGuard guard( CXmlNode::Create() );
	CXmlNode* node = guard.myNode;
	const int count = 301;
	for( int round = 0; round < 2; ++round )
	{
		for( int i = 0; i < count; ++i )
		{
			const int id = i * 11 % count;
			node->AddAttribute( "n" + std::to_string( id ), CAnyContainer( round * 1000 + id ) );
		}
	}
	ASSERT_EQ( count, node->GetAttributeCount() );
	for( int i = 0; i < count; ++i )
	{
		const int id = i * 11 % count;
		EXPECT_EQ( "n" + std::to_string( id ), node->GetAttributeName( i ) );
		EXPECT_EQ( id, CAnyContainerCast< int >( node->GetAttribute( "n" + std::to_string( id ) ) ) );
	}
	EXPECT_FALSE( node->HasAttribute( "n" + std::to_string( count ) ) );
}

TEST( XmlNode, ChildrenKeepTheirOrderAtEveryCount )
{
	for( int count : { 1, 2, 3, 5, 17, 1000 } )
	{
		CNodeGuard guard( CXmlNode::Create() );
		CXmlNode* root = guard.myNode;
		for( int round = 0; round < 2; ++round )
		{
			for( int i = 0; i < count; ++i )
			{
				CXmlNode* child = CXmlNode::Create();
				child->SetName( std::to_string( i ) );
				root->AddChild( child );
			}
			ASSERT_EQ( count, root->GetChildCount() );
			for( int i = 0; i < count; ++i )
			{
				ASSERT_NE( nullptr, root->GetChild( i ) );
				EXPECT_EQ( std::to_string( i ), root->GetChild( i )->GetName() ) << count;
				EXPECT_EQ( root, root->GetChild( i )->GetParent() );
			}
			EXPECT_EQ( nullptr, root->GetChild( count ) );
			// A cleared node takes children again.
			root->Clear();
			EXPECT_EQ( 0, root->GetChildCount() );
			EXPECT_EQ( nullptr, root->GetChild( 0 ) );
		}
	}
}

TEST( XmlNode, TreesLargerThanAPoolBlockSpreadOverSeveralBlocks )
{
	// Nodes come from blocks of 5000 slots; a bigger tree takes more blocks,
	// and every node, in whichever block, goes back when the tree is freed.
	CMemoryPool& pool = CMemoryPoolObject< CXmlNode, 5000 >::GetPool();
	const int usedBefore = pool.GetUsedCount();
	CXmlNode* root = CXmlNode::Create();
	for( int i = 0; i < 12000; ++i )
	{
		CXmlNode* child = CXmlNode::Create();
		child->SetContent( "v" );
		root->AddChild( child );
	}
	EXPECT_EQ( usedBefore + 12001, pool.GetUsedCount() );
	EXPECT_GE( pool.GetBlockCount(), 3 );
	ReleaseXmlNode( root );
	EXPECT_EQ( usedBefore, pool.GetUsedCount() );
}

struct CContentCase
{
	const char* myText;
	const char* myStored;
};

class XmlNodeContent : public ::testing::TestWithParam< CContentCase > { };

TEST_P( XmlNodeContent, TheReaderDecodesTheFiveEntitiesAndCharacterReferencesOnce )
{
	std::string text = GetParam().myText;
	DecodeXmlEntitiesInPlace( text );
	EXPECT_EQ( GetParam().myStored, text );
}

// A text given to a node is its content as it stands: a text that holds
// entity names itself (a level name typed as "&amp;") is not decoded on the
// way to the file, and reads back as it was given.
TEST( XmlNode, ContentIsStoredAsGivenAndReadsBackAsGiven )
{
	for( const char* text : { "&amp;", "&quot;quoted&quot;", "a &lt;b&gt; & c", "&amp;amp;", "plain" } )
	{
		CNodeGuard guard( CXmlNode::Create() );
		guard.myNode->SetName( "Name" );
		guard.myNode->SetContent( text );
		EXPECT_EQ( text, guard.myNode->GetContent() );
		const std::string path = test::ScratchPath( "content.xml" );
		ASSERT_TRUE( SaveXmlTree( guard.myNode, path ) );
		CNodeGuard read( LoadXmlTree( path ) );
		ASSERT_NE( nullptr, read.myNode );
		EXPECT_EQ( text, read.myNode->GetContent() );
	}
}

INSTANTIATE_TEST_SUITE_P( Cases, XmlNodeContent, ::testing::Values(
	CContentCase{ "plain text", "plain text" },
	CContentCase{ "&lt;a&gt; &amp; &apos;b&apos; &quot;c&quot;", "<a> & 'b' \"c\"" },
	// Each entity is decoded once: these are how the writer escapes the
	// texts "&amp;", "&lt;" and "&quot;" themselves.
	CContentCase{ "x &amp;amp; y", "x &amp; y" },
	CContentCase{ "&amp;lt;", "&lt;" },
	CContentCase{ "&amp;quot;", "&quot;" },
	// Files written without escaping hold bare ampersands.
	CContentCase{ "R&D & more", "R&D & more" },
	CContentCase{ "&unknown; &#0; &", "&unknown; &#0; &" },
	// Character references give their character, in UTF-8 past ASCII.
	CContentCase{ "&#60;&#x3E; caf&#233;&#32;", "<> caf\xc3\xa9 " },
	CContentCase{ "&lt", "&lt" } ) );

TEST( XmlNode, EntitiesAreFoundAnywhereInTextsOfEveryLength )
{
	// Texts are looked through several characters at a time, in words that
	// may overlap: an "&" at every place of texts of every length up to past
	// the longest word must be found, and texts without one left alone.
	for( size_t length = 1; length <= 40; ++length )
	{
		for( size_t at = 0; at < length; ++at )
		{
			std::string text( length, 'x' );
			text[ at ] = '&';
			EXPECT_TRUE( MayHoldXmlEntities( text.data(), text.size() ) ) << length << " " << at;

			text.replace( at, 1, "&lt;" );
			std::string decoded( length, 'x' );
			decoded[ at ] = '<';
			// Into other room as well as in place.
			std::string copy( text.size(), '?' );
			copy.resize( DecodeXmlEntities( text.data(), text.size(), &copy[ 0 ] ) );
			EXPECT_EQ( decoded, copy ) << length << " " << at;
			DecodeXmlEntitiesInPlace( text );
			EXPECT_EQ( decoded, text ) << length << " " << at;
		}
		// Every other character, the bytes next to "&" included.
		for( const char other : { 'x', '%', '\'', '\xa6', '\0' } )
		{
			const std::string text( length, other );
			EXPECT_FALSE( MayHoldXmlEntities( text.data(), text.size() ) ) << length << " " << static_cast< int >( other );
		}
	}
	EXPECT_FALSE( MayHoldXmlEntities( "", 0 ) );

	// Runs of every length up to past the words they are copied in, between
	// entities and bare ampersands.
	std::string text;
	std::string decoded;
	const char* const entities[][ 2 ] = { { "&lt;", "<" }, { "&amp;", "&" }, { "&", "&" }, { "&quot;", "\"" }, { "&apos;", "'" }, { "&gt", "&gt" } };
	for( size_t run = 0; run <= 70; ++run )
	{
		const std::string characters( run, static_cast< char >( 'a' + run % 26 ) );
		text += characters + entities[ run % 6 ][ 0 ];
		decoded += characters + entities[ run % 6 ][ 1 ];
	}
	std::string copy( text.size(), '?' );
	copy.resize( DecodeXmlEntities( text.data(), text.size(), &copy[ 0 ] ) );
	EXPECT_EQ( decoded, copy );
	DecodeXmlEntitiesInPlace( text );
	EXPECT_EQ( decoded, text );
}

// Every entity and every near miss, with runs of every length before and
// after it up to past the sixteen characters copied at a time, and repeated
// with nothing between: decoded into other room and in place alike, each
// reads as the others around it leave it. Near misses stay as they are,
// however many characters follow them, and texts without any as a whole.
TEST( XmlNode, EachEntityAndNearMissDecodesWhereverItStands )
{
	const char* const cases[][ 2 ] = {
		{ "", "" }, { "&lt;", "<" }, { "&gt;", ">" }, { "&amp;", "&" }, { "&apos;", "'" }, { "&quot;", "\"" },
		{ "&amp;lt;", "&lt;" }, { "&&lt;", "&<" }, { "&amp;&", "&&" }, { "&&&", "&&&" },
		{ "&lt", "&lt" }, { "&gt", "&gt" }, { "&amp", "&amp" }, { "&apos", "&apos" }, { "&quot", "&quot" },
		{ "&lt:", "&lt:" }, { "&am;", "&am;" }, { "&amp:", "&amp:" }, { "&apo;", "&apo;" }, { "&quo;", "&quo;" },
		{ "&apos:", "&apos:" }, { "&quot:", "&quot:" }, { "&LT;", "&LT;" }, { "&unknown;", "&unknown;" }, { "& lt;", "& lt;" },
		// Character references, decimal and hexadecimal, give their
		// character in UTF-8; those of no character and unended ones stay.
		{ "&#60;", "<" }, { "&#x3c;", "<" }, { "&#x3C;", "<" }, { "&#9;", "\t" }, { "&#0065;", "A" }, { "&#32;", " " },
		{ "&#233;", "\xc3\xa9" }, { "&#xe9;", "\xc3\xa9" }, { "&#x20AC;", "\xe2\x82\xac" }, { "&#1114111;", "\xf4\x8f\xbf\xbf" },
		{ "&#x10000;", "\xf0\x90\x80\x80" }, { "&#38;amp;", "&amp;" }, { "&#x26;#60;", "&#60;" },
		{ "&#00000000000000000000000000000000000000049;", "1" },
		{ "&#99999999;", "&#99999999;" }, { "&#1114112;", "&#1114112;" }, { "&#x110000;", "&#x110000;" },
		{ "&#xFFFFFFFFFFFFFFFFF41;", "&#xFFFFFFFFFFFFFFFFF41;" }, { "&#0;", "&#0;" }, { "&#x0;", "&#x0;" },
		{ "&#xD800;", "&#xD800;" }, { "&#57343;", "&#57343;" }, { "&#;", "&#;" }, { "&#x;", "&#x;" }, { "&#", "&#" },
		{ "&#60", "&#60" }, { "&#x3c", "&#x3c" }, { "&#X3c;", "&#X3c;" }, { "&#6a;", "&#6a;" }, { "&#x3g;", "&#x3g;" },
		{ "&# 60;", "&# 60;" }, { "&#-60;", "&#-60;" }, { "&#+60;", "&#+60;" }, { "&#&#60;", "&#<" } };
	for( const auto& entity : cases )
	{
		const std::string raw = entity[ 0 ];
		const std::string read = entity[ 1 ];
		for( size_t before = 0; before <= 36; ++before )
		{
			for( size_t after = 0; after <= 36; ++after )
			{
				const std::string text = std::string( before, 'b' ) + raw + std::string( after, 'a' );
				const std::string decoded = std::string( before, 'b' ) + read + std::string( after, 'a' );
				std::string copy( text.size(), '?' );
				copy.resize( DecodeXmlEntities( text.data(), text.size(), &copy[ 0 ] ) );
				EXPECT_EQ( decoded, copy ) << raw << " " << before << " " << after;
				EXPECT_EQ( decoded, DecodeXmlEntities( text ) ) << raw << " " << before << " " << after;
			}
		}
		// A text made of the entity only, as many times as fill the
		// chunks it is read in and more.
		std::string text;
		std::string decoded;
		for( size_t times = 1; times <= 20; ++times )
		{
			text += raw;
			decoded += read;
			std::string copy( text.size(), '?' );
			copy.resize( DecodeXmlEntities( text.data(), text.size(), &copy[ 0 ] ) );
			EXPECT_EQ( decoded, copy ) << raw << " " << times;
			EXPECT_EQ( decoded, DecodeXmlEntities( text ) ) << raw << " " << times;
		}
	}
}

TEST( XmlNodeValues, ValuesAreWrittenInTheirShortestExactForm )
{
	struct CCase
	{
		CXmlNode* myNode;
		const char* myContent;
	};
	const CCase cases[] =
	{
		{ ValueToXmlNode( true, "b" ), "1" },
		{ ValueToXmlNode( false, "b" ), "0" },
		{ ValueToXmlNode( -42, "i" ), "-42" },
		{ ValueToXmlNode( 4000000000u, "u" ), "4000000000" },
		{ ValueToXmlNode( static_cast< short >( -7 ), "s" ), "-7" },
		{ ValueToXmlNode( 0.1f, "f" ), "0.1" },
		{ ValueToXmlNode( 0.5, "d" ), "0.5" },
		{ ValueToXmlNode( 100000000.0f, "f" ), "1e+08" },
		{ ValueToXmlNode( 1234567.0, "d" ), "1234567" },
		{ ValueToXmlNode( 3.14159265f, "f" ), "3.1415927" },
		{ ValueToXmlNode( 2.0 / 3.0, "d" ), "0.6666666666666666" },
		{ ValueToXmlNode( std::string( " a b " ), "t" ), " a b " },
	};
	for( const CCase& c : cases )
	{
		EXPECT_EQ( c.myContent, c.myNode->GetContent() ) << c.myNode->GetName();
		ReleaseXmlNode( c.myNode );
	}

	CNodeGuard named( ValueToXmlNode( 5, "Count" ) );
	EXPECT_EQ( "Count", named.myNode->GetName() );
	EXPECT_EQ( nullptr, named.myNode->GetParent() );
}

// Reads the text through a node into a variable that starts as initial.
template< class T >
T ReadAs( const std::string& content, T initial )
{
	CNodeGuard guard( CXmlNode::Create() );
	guard.myNode->SetContent( content );
	XmlNodeToValue( guard.myNode, initial );
	return initial;
}

TEST( XmlNodeValues, ReadingTakesTheLeadingValueOrKeepsTheOldOne )
{
	EXPECT_EQ( 42, ReadAs< int >( " 42abc", 0 ) );
	EXPECT_EQ( 9, ReadAs< int >( "abc", 9 ) );
	EXPECT_EQ( 9, ReadAs< int >( "", 9 ) );
	// Too large for an int: no value, not a clamped one.
	EXPECT_EQ( 9, ReadAs< int >( "99999999999", 9 ) );
	EXPECT_FLOAT_EQ( 2.5f, ReadAs< float >( "2.5xyz", 0.0f ) );
	EXPECT_FLOAT_EQ( 1e8f, ReadAs< float >( "1e+008", 0.0f ) );
	EXPECT_EQ( "a b", ReadAs< std::string >( "a b", "old" ) );
	EXPECT_EQ( "", ReadAs< std::string >( "", "old" ) );

	EXPECT_TRUE( ReadAs< bool >( "1", false ) );
	EXPECT_FALSE( ReadAs< bool >( "0", true ) );
	EXPECT_TRUE( ReadAs< bool >( "true", true ) );
	EXPECT_FALSE( ReadAs< bool >( "true", false ) );
	EXPECT_FALSE( ReadAs< bool >( "2", false ) );

	int untouched = 13;
	XmlNodeToValue< int >( nullptr, untouched );
	EXPECT_EQ( 13, untouched );
	std::string text = "kept";
	XmlNodeToValue< std::string >( nullptr, text );
	EXPECT_EQ( "kept", text );
}

template< class T >
T RoundTrip( const T& value )
{
	CNodeGuard guard( ValueToXmlNode( value, "v" ) );
	T read{};
	XmlNodeToValue( guard.myNode, read );
	return read;
}

TEST( XmlNodeValues, EveryBasicTypeReadsBackWhatWasWritten )
{
	EXPECT_EQ( true, RoundTrip( true ) );
	EXPECT_EQ( SHRT_MIN, RoundTrip< short >( SHRT_MIN ) );
	EXPECT_EQ( USHRT_MAX, RoundTrip< unsigned short >( USHRT_MAX ) );
	EXPECT_EQ( INT_MIN, RoundTrip( INT_MIN ) );
	EXPECT_EQ( UINT_MAX, RoundTrip( UINT_MAX ) );
	EXPECT_EQ( LONG_MIN, RoundTrip( LONG_MIN ) );
	EXPECT_EQ( ULONG_MAX, RoundTrip( ULONG_MAX ) );
	EXPECT_EQ( 0.125f, RoundTrip( 0.125f ) );
	EXPECT_EQ( -1.5e-7, RoundTrip( -1.5e-7 ) );
	EXPECT_EQ( 2.75L, RoundTrip( 2.75L ) );
	int target = 0;
	void* pointer = &target;
	EXPECT_EQ( pointer, RoundTrip( pointer ) );
	EXPECT_EQ( "x < y & \"z\"", RoundTrip( std::string( "x < y & \"z\"" ) ) );
}

} // end of anonymous namespace
} // end of namespace vorn
