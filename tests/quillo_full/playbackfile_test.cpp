// The solution files: the raw recording's lines, the saved solution with its
// layout and checksum, the level text of level files and the names saved
// solutions get.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quillo_full/levelpng.h"
#include "quillo_full/leveltext.h"
#include "quillo_full/utils/levelstats.h"
#include "quillo_full/playbackaction.h"
#include "quillo_full/playbackplayer.h"
#include "quillo_full/solutionchecksum.h"
#include "quillo_full/solutionfilename.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "vorn/utils/cipher/stringcipher.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

using namespace quillo;

namespace {

// The names under the folder are fixed, so a test that uses a name again meets the file an earlier
// test left there, and must write or remove it before it counts on its content. Without
// TEST_TMPDIR the files land in the working directory.
std::string Scratch(const std::string& name)
{
	const char* folder = std::getenv( "TEST_TMPDIR" );
	return std::string( folder ? folder : "." ) + "/" + name;
}

// Binary mode keeps "\r\n" and single control bytes as given, and truncation drops what an earlier
// test wrote. The stream closes on return, so the text is in the file before the code under test
// opens it.
void WriteText(const std::string& file, const std::string& text)
{
	std::ofstream stream( file.c_str(), std::ios::binary | std::ios::trunc );
	stream << text;
}

// A file that cannot be opened reads as the empty text, the same as an empty file, so a comparison
// with a text known to have content also shows that the file is there.
std::string ReadText(const std::string& file)
{
	std::ifstream stream( file.c_str(), std::ios::binary );
	std::ostringstream text;
	text << stream.rdbuf();
	return text.str();
}

// The line ends are dropped and a final one adds no empty line: "a\n\nb\n" gives "a", "" and "b".
// The layout test counts on both, as it looks for an empty line by its index and for the closing
// tag at the end.
std::vector< std::string > Lines(const std::string& text)
{
	std::vector< std::string > lines;
	std::istringstream stream( text );
	std::string line;
	while( std::getline( stream, line ) )
		lines.push_back( line );
	return lines;
}

// Eleven points in a zigzag, the same on each call, so a test can build the path again to compare
// with one that was read. For ( 100, 200, 80 ) they run ( 100, 200 ), ( 108, 280 ), ( 116, 200 )
// up to ( 180, 200 ).
CMousePath MakePath(float x, float y, float size)
{
	CMousePath path;
	for( int i = 0; i <= 10; ++i )
		path.AddPoint( CMousePath::Vec2( x + size * i / 10.0f, y + ( i % 2 ) * size ) );
	return path;
}

// Has what the line joining must deal with: "\r\n" ends, blanks and tabs on both sides of a line,
// a blank inside a tag and an escaped sign. Trimming takes the " \t" after "Jerry's", while the
// blank before ">" stays because it is inside its line.
const char* const LEVEL_FILE_TEXT =
	"<Level version=\"1.8.0\" >\r\n"
	"  <MetaData>\r\n"
	"\t<LevelName>\r\n"
	"    Tom &amp; Jerry's \t\r\n"
	"\t</LevelName>\r\n"
	"  </MetaData>\r\n"
	"</Level>\r\n";
// What joining LEVEL_FILE_TEXT without line breaks must give. "&amp;" is still escaped, as the
// joining works on text and decodes nothing.
const char* const LEVEL_TEXT = "<Level version=\"1.8.0\" ><MetaData><LevelName>Tom &amp; Jerry's</LevelName></MetaData></Level>";

} // end of anonymous namespace

//-----------------------------------------------------------------------------
// Raw lines

TEST(RawActionLine, WritesTheFieldsWithTheColourOnlyWhenItHasAlpha)
{
	struct Case
	{
		int action;
		unsigned int time;
		int x, y;
		const char* path;
		Color color;
		const char* expected;
	};
	// Without a path the line ends in its fourth bar; with one, the path follows that bar and no
	// bar closes it. Red with full alpha is 255 + 255 * 2^24, thus ff0000ff. The last row has the
	// largest 32 bit time, which a signed number could not hold, and a negative position.
	const Case cases[] = {
		{ 1, 540, 612, 388, "", Color( 0, 0, 0, 0 ), "1|540|612|388|" },
		{ 2, 10, 0, 0, "/u/mouse_path_1.xml", Color( 255, 0, 0, 255 ), "2|10|0|0|/u/mouse_path_1.xml|ff0000ff" },
		// No leading zeros: r + g * 2^8 + b * 2^16 + a * 2^24.
		{ 2, 11, 0, 0, "/u/mouse_path_2.xml", Color( 4, 3, 2, 1 ), "2|11|0|0|/u/mouse_path_2.xml|1020304" },
		// Colour without alpha: no colour field.
		{ 2, 12, 0, 0, "/u/mouse_path_3.xml", Color( 9, 9, 9, 0 ), "2|12|0|0|/u/mouse_path_3.xml" },
		{ 5, 4294967295u, -3, 0, "", Color( 0, 0, 0, 0 ), "5|4294967295|-3|0|" },
	};
	for( const Case& c : cases )
	{
		CRawActionLine line;
		line.action = c.action;
		line.time = c.time;
		line.position = CIntPoint( c.x, c.y );
		line.pathFile = c.path;
		line.color = c.color;
		EXPECT_EQ( c.expected, FormatRawActionLine( line ) );

		// A fresh object for each row, so a value left by the row before cannot pass for one that
		// was read.
		CRawActionLine read;
		ASSERT_TRUE( ParseRawActionLine( FormatRawActionLine( line ), read ) ) << c.expected;
		EXPECT_EQ( c.action, read.action );
		EXPECT_EQ( c.time, read.time );
		EXPECT_EQ( c.x, read.position.x );
		EXPECT_EQ( c.y, read.position.y );
		EXPECT_EQ( c.path, read.pathFile );
		// A colour without alpha is not written, so its other parts are lost too: ( 9, 9, 9, 0 )
		// comes back as four zeros.
		const Color kept = c.color.a != 0 ? c.color : Color( 0, 0, 0, 0 );
		EXPECT_EQ( kept.r, read.color.r );
		EXPECT_EQ( kept.g, read.color.g );
		EXPECT_EQ( kept.b, read.color.b );
		EXPECT_EQ( kept.a, read.color.a );
	}
}

TEST(RawActionLine, ReadsWhatItCanOfLinesWrittenElsewhere)
{
	// The same object takes the later parses as well, so a field has to be set even when its text
	// is empty or no number.
	CRawActionLine line;
	ASSERT_TRUE( ParseRawActionLine( "4|120|500|300|", line ) );
	EXPECT_EQ( 4, line.action );
	EXPECT_EQ( 120u, line.time );
	EXPECT_EQ( 500, line.position.x );
	EXPECT_EQ( 300, line.position.y );
	EXPECT_EQ( "", line.pathFile );
	EXPECT_EQ( 0, line.color.a );

	// Four fields are enough; a carriage return is no part of the last one.
	ASSERT_TRUE( ParseRawActionLine( "1|7|8|9\r", line ) );
	EXPECT_EQ( 9, line.position.y );

	// An empty path field keeps its place, so the colour stays a colour.
	ASSERT_TRUE( ParseRawActionLine( "2|10|0|0||ff0000ff", line ) );
	EXPECT_EQ( "", line.pathFile );
	EXPECT_EQ( 255, line.color.r );
	EXPECT_EQ( 255, line.color.a );

	// Numbers beyond their type are clamped, text reads as 0.
	ASSERT_TRUE( ParseRawActionLine( "x|-5|99999999999|-99999999999|", line ) );
	// The line before left action 2 here, so the 0 is written by this parse. "-5" becomes 0
	// because the time has no sign, and 99999999999 stops at the largest int.
	EXPECT_EQ( 0, line.action );
	EXPECT_EQ( 0u, line.time );
	EXPECT_EQ( 2147483647, line.position.x );
	// Written as a difference because 2147483648 does not fit an int, so the smallest int has no
	// plain literal of that type.
	EXPECT_EQ( -2147483647 - 1, line.position.y );

	// Action, time, x and y are the least a line needs. The recording's reader stops at the first
	// line refused here.
	for( const char* shortLine : { "", "1|2|3", "1|2", "garbage" } )
		EXPECT_FALSE( ParseRawActionLine( shortLine, line ) ) << shortLine;
}

//-----------------------------------------------------------------------------
// Checksum

TEST(SolutionChecksum, IsSaltedAnewAndGivesItsDataBack)
{
	const std::string data = "data/levels/a.xml0123456789abcdef0123456789abcdef2140";
	const std::string first = CreateChecksum( data );
	const std::string second = CreateChecksum( data );
	// Equal data gives different checksums, so two checksums cannot be compared as texts. A check
	// has to extract the data and compare that.
	EXPECT_NE( first, second );
	EXPECT_EQ( data, ExtractChecksumData( first ) );
	EXPECT_EQ( data, ExtractChecksumData( second ) );
	EXPECT_EQ( 44u, GetSolutionChecksumKey().size() );
}

TEST(SolutionChecksum, RefusesChecksumsThatWereNotMadeSo)
{
	// A body whose data line changed after its hash was computed.
	std::string body = "saltsaltsaltsalt\ndata\n01.00.00\n";
	// The hash is taken over the first three lines with their line ends and then becomes the
	// fourth line.
	body += vorn::CFileSystemUtils::ChecksumString( body, 24 );
	std::string changed = body;
	// The replacement has the same length, so the number and the place of the lines stay and only
	// the hash no longer fits.
	changed.replace( changed.find( "data" ), 4, "dada" );
	// The unchanged body shows that the test builds its bodies rightly; otherwise the empty result
	// below could come from the building instead of the change.
	EXPECT_EQ( "data", ExtractChecksumData( vorn::CStringCipher::Encrypt( body, GetSolutionChecksumKey() ) ) );
	EXPECT_EQ( "", ExtractChecksumData( vorn::CStringCipher::Encrypt( changed, GetSolutionChecksumKey() ) ) );

	// Failure is told by an empty result alone. The samples cover no text, too little text, signs
	// that are not hex, and proper hex digits that hold no checksum.
	for( const char* bad : { "", "zz", "00112233", "not hex at all" } )
		EXPECT_EQ( "", ExtractChecksumData( bad ) ) << bad;
	// Fewer than four lines inside.
	EXPECT_EQ( "", ExtractChecksumData( vorn::CStringCipher::Encrypt( "a\nb\nc\n", GetSolutionChecksumKey() ) ) );
}

// Asking for more than is left gives an empty result and leaves the text whole, rather than
// handing out a short piece: 4 of "def" takes nothing, 3 takes it all.
TEST(SolutionChecksum, TakeFrontCutsOnlyWhatIsThere)
{
	std::string text = "abcdef";
	EXPECT_EQ( "abc", TakeFront( text, 3 ) );
	EXPECT_EQ( "def", text );
	EXPECT_EQ( "", TakeFront( text, 4 ) );
	EXPECT_EQ( "def", text );
	EXPECT_EQ( "def", TakeFront( text, 3 ) );
	EXPECT_EQ( "", text );
}

//-----------------------------------------------------------------------------
// Level text

TEST(LevelText, JoinsTheTrimmedLinesOfAnXmlLevel)
{
	const std::string lower = Scratch( "leveltext.xml" );
	// The base name differs too, since on a file system that ignores case "leveltext.XML" would be
	// the same file as the lower case one.
	const std::string upper = Scratch( "leveltext_upper.XML" );
	const std::string other = Scratch( "leveltext.txt" );
	WriteText( lower, LEVEL_FILE_TEXT );
	WriteText( upper, LEVEL_FILE_TEXT );
	WriteText( other, LEVEL_FILE_TEXT );

	EXPECT_EQ( LEVEL_TEXT, ReadLevelText( lower ) );
	EXPECT_EQ( LEVEL_TEXT, ReadLevelText( upper ) );
	// The content is the same as in the two files above, so it is the ending that decides whether
	// a file is read as a level.
	EXPECT_EQ( "", ReadLevelText( other ) );
	EXPECT_EQ( "", ReadLevelText( Scratch( "missing.xml" ) ) );
	EXPECT_EQ( "", ReadLevelText( Scratch( "missing.png" ) ) );
	// A folder is no level file.
	EXPECT_EQ( "", ReadLevelText( Scratch( "." ) + "/.xml" ) );
}

TEST(LevelText, IsTheTextALevelPictureCarries)
{
	vorn::CPngImage picture;
	picture.width = LEVEL_PNG_WIDTH;
	picture.height = LEVEL_PNG_HEIGHT;
	// Four bytes for each pixel, all of one value; the test looks at the text that comes back and
	// not at the picture.
	picture.rgba.assign( static_cast< size_t >( 4 * LEVEL_PNG_WIDTH * LEVEL_PNG_HEIGHT ), 200 );
	// The extension counts in any case.
	const std::string file = Scratch( "leveltext.PNG" );
	ASSERT_TRUE( WriteLevelPng( file, LEVEL_TEXT, picture ) );
	EXPECT_EQ( LEVEL_TEXT, ReadLevelText( file ) );

	// A picture whose level text spans lines keeps its line breaks, each
	// line trimmed: its scripts run line by line.
	const std::string lines = Scratch( "levellines.png" );
	ASSERT_TRUE( WriteLevelPng( lines, LEVEL_FILE_TEXT, picture ) );
	// With true the joining keeps the line breaks, which is the form a picture's level text is
	// read in. An XML level file is read without them.
	EXPECT_EQ( JoinTrimmedLines( LEVEL_FILE_TEXT, true ), ReadLevelText( lines ) );
	EXPECT_NE( std::string::npos, ReadLevelText( lines ).find( '\n' ) );
	// Taking the breaks out gives the very text the XML file gives, so both kinds of level file
	// agree on the content.
	EXPECT_EQ( LEVEL_TEXT, JoinedWithoutBreaks( ReadLevelText( lines ) ) );
}

//-----------------------------------------------------------------------------
// Raw recording

class RawRecordingTest : public ::testing::Test
{
protected:
	// Runs before each test of this class and of those derived from it, so a test may remove the
	// level file without harm to the next. The recording itself is not written here: a test fills
	// myRaw with the lines it needs. If the path file cannot be saved, the test body does not run.
	void SetUp() override
	{
		myLevel = Scratch( "rawlevel.xml" );
		WriteText( myLevel, LEVEL_FILE_TEXT );
		myPathFile = Scratch( "mouse_path_1.xml" );
		CMousePath path = MakePath( 100, 200, 80 );
		ASSERT_TRUE( vorn::SaveObjectToXmlFile( path, myPathFile, "MousePath" ) );
		myRaw = Scratch( "current_recording.tmp" );
	}

	// The level's path, which stands as the first line of the recordings and comes back from
	// GetLevelFile().
	std::string myLevel;
	// The saved stroke that a recording's action names in its path field; it holds MakePath( 100,
	// 200, 80 ).
	std::string myPathFile;
	// The recording's path. The tests rely on Load() taking this ".tmp" name as a raw recording
	// and an ".xml" name as a saved solution.
	std::string myRaw;
};

TEST_F(RawRecordingTest, ReadsTheActionsInStepOrderAndTheLevelItNames)
{
	// The times stand as 120, 30, 120, 30, 60. "1|2" has too few fields and ends the reading, so
	// the sound line after it with time 999 is not taken and five actions remain.
	WriteText( myRaw, myLevel + "\n"
		"4|120|500|300|\n"
		"2|30|0|0|" + myPathFile + "|ff0000ff\n"
		"1|120|612|388|\n"
		"5|30|0|0|\n"
		"2|60|0|0|" + Scratch( "no_such_path.xml" ) + "|ff00ff00\n"
		"1|2\n"
		"1|999|1|1|\n" );

	CPlaybackPlayer player;
	player.Load( myRaw );
	EXPECT_EQ( myLevel, player.GetLevelFile() );
	EXPECT_EQ( LEVEL_TEXT, player.GetLevelText() );

	// Sorted by step, equal steps in file order; the short line ends it.
	struct Expected
	{
		int action;
		unsigned int time;
		bool path;
	};
	// The two actions of time 30 keep the order 2, 5 and those of time 120 the order 4, 1, which
	// needs a stable sort. The stroke whose path file is missing stays in the list, with a null
	// path.
	const Expected expected[] = { { 2, 30, true }, { 5, 30, false }, { 2, 60, false }, { 4, 120, false }, { 1, 120, false } };
	// Has to stop the test on another count, as the loop below indexes the expected rows by the
	// actions it meets.
	ASSERT_EQ( 5u, player.GetActions().size() );
	size_t i = 0;
	for( const CPlaybackAction& action : player.GetActions() )
	{
		EXPECT_EQ( expected[ i ].action, action.action ) << i;
		EXPECT_EQ( expected[ i ].time, action.time ) << i;
		EXPECT_EQ( expected[ i ].path, action.path != nullptr ) << i;
		++i;
	}
	const CPlaybackAction& stroke = player.GetActions().front();
	EXPECT_EQ( MakePath( 100, 200, 80 ).GetPathPoints().size(), stroke.path->GetPathPoints().size() );
	EXPECT_EQ( 255, stroke.color.r );
	EXPECT_EQ( 0, stroke.color.g );
	EXPECT_EQ( 255, stroke.color.a );
	const CPlaybackAction& kick = player.GetActions().back();
	EXPECT_EQ( 612, kick.position.x );
	EXPECT_EQ( 388, kick.position.y );
}

TEST_F(RawRecordingTest, AnUnreadableOrNamelessRecordingLeavesThePlayerEmpty)
{
	// The first line, which should name the level, is empty. The action after it is well formed
	// but is not taken either, as there is no level to play it in.
	WriteText( myRaw, "\n1|10|1|1|\n" );
	for( const std::string& file : { myRaw, Scratch( "missing.tmp" ) } )
	{
		CPlaybackPlayer player;
		player.LoadRawRecording( file );
		EXPECT_EQ( "", player.GetLevelFile() );
		EXPECT_TRUE( player.GetActions().empty() );
		EXPECT_EQ( nullptr, player.GetLevelXml() );
	}
}

// Level names as a file system gives them: line ends, which would end the
// recording's first line, blanks at the ends, the signs and texts of XML's
// escapes and bytes above 0x7F; beside each, its line, as the XML writer
// writes the name as an element's text. Each reads back from the
// recording, with the actions after it, and through the solution saved
// from it.
struct SOddLevelName
{
	std::string name;
	std::string line;
};

// Blanks are escaped at the ends of a name and stay plain inside it. A name that already holds
// "&amp;" gets "&amp;amp;", so that reading undoes one layer and no more. Quotes stay, as they
// need no escape in an element's text, and the single byte 0xE9 passes through though it is not
// valid UTF-8.
const SOddLevelName ODD_LEVEL_NAMES[] = {
	{ "My Levels/R&D.png", "My Levels/R&amp;D.png" },
	{ "My Levels/<x>.png", "My Levels/&lt;x&gt;.png" },
	{ "My Levels/\"q\" 'a'.png", "My Levels/\"q\" 'a'.png" },
	{ "My Levels/two\nlines.png", "My Levels/two&#10;lines.png" },
	{ "My Levels/return.png\r", "My Levels/return.png&#13;" },
	{ "\r\n", "&#13;&#10;" },
	{ " My Levels/blanks.png ", "&#32;My Levels/blanks.png&#32;" },
	{ "  ", "&#32;&#32;" },
	{ "My Levels/&amp; &#10; &lt;x&gt;.png", "My Levels/&amp;amp; &amp;#10; &amp;lt;x&amp;gt;.png" },
	{ "My Levels/\t<tab>\x01.png", "My Levels/&#9;&lt;tab&gt;&#1;.png" },
	{ "My Levels/\xc3\xa9t\xc3\xa9 \xe9.png", "My Levels/\xc3\xa9t\xc3\xa9 \xe9.png" },
};

TEST_F(RawRecordingTest, TheLevelNameReadsBackWhateverItHolds)
{
	EXPECT_EQ( myLevel, FormatRawLevelLine( myLevel ) ) << "a plain name stands as it is";
	for( const SOddLevelName& odd : ODD_LEVEL_NAMES )
	{
		SCOPED_TRACE( odd.name );
		const std::string line = FormatRawLevelLine( odd.name );
		EXPECT_EQ( odd.line, line );
		// The same name goes through the real XML writer, so that the line format and the writer
		// cannot drift apart unnoticed. The node belongs to the test, which releases it.
		vorn::CXmlNode* node = vorn::CXmlNode::Create();
		node->SetName( "a" );
		node->SetContent( odd.name );
		EXPECT_EQ( "<a>" + line + "</a>", vorn::CompactXmlText( node ) ) << "the XML writer escapes the name otherwise";
		vorn::ReleaseXmlNode( node );
		EXPECT_EQ( std::string::npos, line.find_first_of( "\r\n" ) );
		EXPECT_EQ( odd.name, ParseRawLevelLine( line ) );
		// The action after the name shows a cut: a bare "two\nlines.png" would make "My
		// Levels/two" the level and "lines.png" the first action line, which is too short and
		// would end the reading with no action.
		WriteText( myRaw, line + "\n4|120|500|300|\n" );
		CPlaybackPlayer player;
		player.Load( myRaw );
		EXPECT_EQ( odd.name, player.GetLevelFile() );
		EXPECT_EQ( 1u, player.GetActions().size() );

		const std::string saved = Scratch( "odd_name.xml" );
		// No level file of such a name is written by the tests, so the save has to succeed without
		// one.
		ASSERT_TRUE( player.SaveSolutionFile( saved ) );
		CPlaybackPlayer loaded;
		loaded.Load( saved );
		EXPECT_EQ( odd.name, loaded.GetLevelFile() );
		EXPECT_EQ( 1u, loaded.GetActions().size() );
	}
}

// Lines as earlier games wrote them: "&" and the line ends escaped, every
// other sign as it is, or the name as it is.
TEST_F(RawRecordingTest, RecordingsOfEarlierGamesReadTheirLevelName)
{
	// Complete escapes are decoded while the "&" of "R&D" stands as it is, since no escape follows
	// it. Blanks at the ends belong to the name here, so the reader must not trim the line.
	const SOddLevelName earlier[] = {
		{ "My Levels/R&D\r\n.png", "My Levels/R&amp;D&#13;&#10;.png" },
		{ "My Levels/<x> \"q\"\t.png", "My Levels/<x> \"q\"\t.png" },
		{ " My Levels/blanks.png ", " My Levels/blanks.png " },
		{ "My Levels/R&D.png", "My Levels/R&D.png" },
	};
	for( const SOddLevelName& old : earlier )
	{
		SCOPED_TRACE( old.line );
		WriteText( myRaw, old.line + "\n4|120|500|300|\n" );
		CPlaybackPlayer player;
		player.Load( myRaw );
		EXPECT_EQ( old.name, player.GetLevelFile() );
		EXPECT_EQ( 1u, player.GetActions().size() );
	}
}

//-----------------------------------------------------------------------------
// Saved solution

class SavedSolutionTest : public RawRecordingTest
{
protected:
	// A recording of a stroke, a kick and a reset, with statistics, saved.
	void SaveSolution(const std::string& file)
	{
		// The recording stays in myRaw after the save, so a test can load it into another player.
		WriteText( myRaw, myLevel + "\n"
			"2|30|0|0|" + myPathFile + "|ff0000ff\n"
			"4|120|500|300|\n"
			"5|130|0|0|\n" );
		CPlaybackPlayer player;
		player.Load( myRaw );
		// The raw recording carries no statistics, so they are set by hand before the save. The
		// time 2140 is what the layout, the round trip and the checksum tests look for.
		CLevelStats stats;
		stats.myTime = 2140;
		stats.myDrawnObjects = 1;
		stats.myClickedBall = 1;
		stats.myErasedObjects = 2;
		player.SetStats( stats );
		// A failure here returns from this helper alone; the calling test is marked as failed but
		// goes on.
		ASSERT_TRUE( player.SaveSolutionFile( file ) );
	}
};

TEST_F(SavedSolutionTest, ASaveIsWholeOrLeavesTheOldFile)
{
	const std::string file = Scratch( "atomic.xml" );
	const std::string part = file + ".part";
	// A save cut off before left its part behind: the next save of the name
	// takes no notice of it and leaves none.
	WriteText( part, "<Playback version=\"1.2.0\">\n<Lev" );
	SaveSolution( file );
	EXPECT_FALSE( vorn::CFileSystemUtils::FileExists( part ) );
	// Kept to compare with after the failed save, which has to leave these very bytes.
	const std::string whole = ReadText( file );
	CPlaybackPlayer saved;
	saved.Load( file );
	EXPECT_EQ( 3u, saved.GetActions().size() );

	// A disk that fills up part way: the save fails with one line, the old
	// file stays as it was and no part is left. A new name gets no file.
	struct rlimit old;
	ASSERT_EQ( 0, getrlimit( RLIMIT_FSIZE, &old ) );
	// A write beyond the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
	// lets the write fail with an error, as a full disk would.
	void ( *oldHandler )( int ) = std::signal( SIGXFSZ, SIG_IGN );
	struct rlimit small = old;
	// Less than the solution needs, so the save starts to write and then fails. Only the soft
	// limit is lowered; the hard one stays, so the old value can be set again without special
	// rights.
	small.rlim_cur = 200;
	vorn::test::CLogCapture log;
	CPlaybackPlayer player;
	// Loaded before the limit is set, as the test is about the saving alone.
	player.Load( myRaw );
	// The limit holds for the whole process, so nothing but the two saves runs under it. Their
	// results are kept and checked after the limit and the handler are restored, since a failure
	// report could itself write to a file.
	ASSERT_EQ( 0, setrlimit( RLIMIT_FSIZE, &small ) );
	const bool overWritten = player.SaveSolutionFile( file );
	const bool newWritten = player.SaveSolutionFile( Scratch( "atomic_new.xml" ) );
	setrlimit( RLIMIT_FSIZE, &old );
	std::signal( SIGXFSZ, oldHandler );
	EXPECT_FALSE( overWritten );
	EXPECT_FALSE( newWritten );
	int lines = 0;
	// Counts the lines that begin with the message: the comparison adds 1 for them and 0 for
	// others. Two failed saves must give two lines, one each.
	for( const std::string& line : log.Texts() )
		lines += line.find( "Unable to write solution file: " ) == 0;
	EXPECT_EQ( 2, lines );
	EXPECT_EQ( whole, ReadText( file ) );
	EXPECT_FALSE( vorn::CFileSystemUtils::FileExists( part ) );
	EXPECT_FALSE( vorn::CFileSystemUtils::FileExists( Scratch( "atomic_new.xml" ) ) );
	EXPECT_FALSE( vorn::CFileSystemUtils::FileExists( Scratch( "atomic_new.xml.part" ) ) );
}

TEST_F(SavedSolutionTest, IsLaidOutForItsPlainTextReaders)
{
	const std::string file = Scratch( "layout.xml" );
	SaveSolution( file );
	const std::vector< std::string > lines = Lines( ReadText( file ) );
	ASSERT_GE( lines.size(), 12u );
	// The blank before ">" is part of the layout for tags with attributes; tags without attributes
	// have none.
	EXPECT_EQ( "<Playback version=\"1.2.0\" >", lines[ 0 ] );
	EXPECT_EQ( "  <Level>", lines[ 1 ] );
	EXPECT_EQ( "    " + myLevel, lines[ 2 ] );
	EXPECT_EQ( "  </Level>", lines[ 3 ] );
	// A find() result of 0 means that the line begins with the tag. The other attributes are left
	// open, so only the time is looked for.
	EXPECT_EQ( 0u, lines[ 4 ].find( "  <LevelStats " ) ) << lines[ 4 ];
	EXPECT_NE( std::string::npos, lines[ 4 ].find( "time=\"2140\" " ) );
	EXPECT_EQ( "  </LevelStats>", lines[ 5 ] );
	// The level text unescaped on one line, then the text's own line end.
	EXPECT_EQ( "  <LevelData>", lines[ 6 ] );
	// The level's own "&amp;" stands as it is in the level file. Escaping the text once more would
	// turn it into "&amp;amp;" and change the level for a plain text reader.
	EXPECT_EQ( std::string( "    " ) + LEVEL_TEXT, lines[ 7 ] );
	EXPECT_EQ( "", lines[ 8 ] );
	EXPECT_EQ( "  </LevelData>", lines[ 9 ] );
	EXPECT_EQ( "  <Checksum>", lines[ 10 ] );
	// The checksum is salted anew at each save, so its own line cannot be compared with a fixed
	// text and the check goes on with the first action.
	EXPECT_EQ( "  <PlaybackData action=\"2\" time=\"30\" >", lines[ 13 ] );
	EXPECT_EQ( "    <Position x=\"0\" y=\"0\" >", lines[ 14 ] );
	EXPECT_EQ( "</Playback>", lines.back() );
	// The digits stand in another order than in a raw line: the same red is ff0000ff there and
	// 0000FFFF here, so neither can be copied for the other.
	EXPECT_NE( std::string::npos, ReadText( file ).find( "    <Color _hex=\"0000FFFF\" a=\"255\" b=\"0\" g=\"0\" r=\"255\" >" ) );
}

TEST_F(SavedSolutionTest, LoadsAsItWasSavedWithAPassingChecksum)
{
	const std::string file = Scratch( "roundtrip.xml" );
	SaveSolution( file );

	// Capturing starts after the save, so the log holds what the loading says.
	vorn::test::CLogCapture log;
	CPlaybackPlayer player;
	player.Load( file );
	EXPECT_FALSE( log.Contains( "Solution, checksum mismatch" ) );
	EXPECT_TRUE( player.IsChecksumValid() );
	EXPECT_EQ( myLevel, player.GetLevelFile() );
	EXPECT_EQ( LEVEL_TEXT, player.GetLevelText() );
	ASSERT_NE( nullptr, player.GetStats() );
	EXPECT_EQ( 2140u, player.GetStats()->myTime );

	// The checks below take the first and second action without looking, so a wrong count has to
	// stop the test here.
	ASSERT_EQ( 3u, player.GetActions().size() );
	const CPlaybackAction& stroke = player.GetActions().front();
	EXPECT_EQ( 2, stroke.action );
	EXPECT_EQ( 30u, stroke.time );
	ASSERT_NE( nullptr, stroke.path );
	const CMousePath original = MakePath( 100, 200, 80 );
	// Compared for equality, with no tolerance: the points pass through the path file and the
	// solution as text and must come back as the same numbers.
	EXPECT_EQ( original.GetPathPoints(), stroke.path->GetPathPoints() );
	EXPECT_EQ( original.GetSimplifiedPoints(), stroke.path->GetSimplifiedPoints() );
	EXPECT_EQ( 255, stroke.color.r );
	EXPECT_EQ( 255, stroke.color.a );
	const CPlaybackAction& kick = *std::next( player.GetActions().begin() );
	EXPECT_EQ( 4, kick.action );
	EXPECT_EQ( 500, kick.position.x );
	EXPECT_EQ( 300, kick.position.y );
	EXPECT_EQ( nullptr, kick.path );

	// The level the solution carries, as an element.
	vorn::CXmlNode* level = player.GetLevelXml();
	ASSERT_NE( nullptr, level );
	EXPECT_EQ( "Level", level->GetName() );
	vorn::ReleaseXmlNode( level );

	// Saved again from the loaded player: the same level, actions and a
	// passing checksum, even with the level file gone.
	std::remove( myLevel.c_str() );
	const std::string again = Scratch( "roundtrip_again.xml" );
	ASSERT_TRUE( player.SaveSolutionFile( again ) );
	CPlaybackPlayer reloaded;
	reloaded.Load( again );
	EXPECT_TRUE( reloaded.IsChecksumValid() );
	EXPECT_EQ( LEVEL_TEXT, reloaded.GetLevelText() );
	EXPECT_EQ( 3u, reloaded.GetActions().size() );
}

TEST_F(SavedSolutionTest, AChangedFileFailsTheChecksumButStillLoads)
{
	const std::string file = Scratch( "changed.xml" );
	SaveSolution( file );
	// Each change starts from this text, so a mismatch comes from that one change and not from
	// those before it.
	const std::string text = ReadText( file );
	struct Change
	{
		const char* from;
		const char* to;
	};
	// One sample each of an action's time, an action's kind, the level text and the statistics.
	// They leave the tags intact, so the three actions can still be read.
	const Change changes[] = {
		{ "time=\"120\"", "time=\"121\"" },
		{ "action=\"4\"", "action=\"1\"" },
		{ "Tom &amp; Jerry", "Tom &amp; Jarry" },
		{ "time=\"2140\"", "time=\"1\"" },
	};
	for( const Change& change : changes )
	{
		std::string changed = text;
		const std::string::size_type at = changed.find( change.from );
		ASSERT_NE( std::string::npos, at ) << change.from;
		// The length comes from the text that is replaced, since the new one may be shorter, as
		// with "2140" and "1".
		changed.replace( at, std::string( change.from ).size(), change.to );
		WriteText( file, changed );

		vorn::test::CLogCapture log;
		CPlaybackPlayer player;
		player.Load( file );
		EXPECT_TRUE( log.Contains( "Solution, checksum mismatch" ) ) << change.from;
		// The mismatch is logged as an error but does not stop the loading, so whoever needs a
		// genuine solution has to ask IsChecksumValid().
		EXPECT_EQ( vorn::CLog::LINE_ERROR, log.TypeOf( "Solution, checksum mismatch" ) );
		EXPECT_FALSE( player.IsChecksumValid() );
		EXPECT_EQ( 3u, player.GetActions().size() );
	}
}

TEST_F(SavedSolutionTest, ReadsOnlyLowerCaseEndingsAndToleratesEmptyFiles)
{
	const std::string file = Scratch( "upper.XML" );
	SaveSolution( file );
	CPlaybackPlayer upper;
	// The save wrote the file under this ending without complaint; it is Load() that does not take
	// ".XML" for a solution and leaves the player empty.
	upper.Load( file );
	EXPECT_EQ( "", upper.GetLevelFile() );
	EXPECT_TRUE( upper.GetActions().empty() );

	// No action, and a solution that is no XML at all.
	const std::string empty = Scratch( "noactions.xml" );
	// Has a level name but no checksum. A checksum that is absent counts as a mismatch, just like
	// a wrong one.
	WriteText( empty, "<Playback version=\"1.2.0\" >\n  <Level>\n    a.xml\n  </Level>\n</Playback>\n" );
	const std::string broken = Scratch( "broken.xml" );
	// There is no Playback element around the level data, yet the level text is found, as checked
	// below; the level name stays empty because no element gives one.
	WriteText( broken, "  <LevelData>\n    <Level />\n  </LevelData>\n" );
	for( const std::string& name : { empty, broken } )
	{
		vorn::test::CLogCapture log;
		CPlaybackPlayer player;
		player.Load( name );
		EXPECT_TRUE( player.GetActions().empty() ) << name;
		EXPECT_TRUE( log.Contains( "Solution, checksum mismatch" ) ) << name;
	}
	CPlaybackPlayer levelOnly;
	levelOnly.Load( broken );
	EXPECT_EQ( "<Level />", levelOnly.GetLevelText() );
	EXPECT_EQ( "", levelOnly.GetLevelFile() );
}

// A solution that could not be opened or read through says so, with the
// system's reason, and nothing else: no checksum of it was read, nor was
// it found cut off. The player holds nothing of it, and the next read
// loads it whole.
TEST_F(SavedSolutionTest, AFileThatCannotBeReadSaysWhyAndNothingElse)
{
	{
		const std::string missing = Scratch( "missing.xml" );
		vorn::test::CLogCapture log;
		CPlaybackPlayer player;
		player.Load( missing );
		EXPECT_TRUE( player.GetActions().empty() );
		EXPECT_FALSE( player.IsChecksumValid() );
		// The whole list of lines is compared, so a further message, such as a checksum mismatch,
		// would fail the test too.
		EXPECT_EQ( std::vector< std::string >{ "The solution " + missing + " could not be opened (" + std::strerror( ENOENT ) + "), it is not read" },
			log.Texts() );
		EXPECT_FALSE( IsSolutionWhole( missing ) );
	}
	// The missing file above is checked in any case; what is skipped is the part that makes file
	// calls fail.
	if( !vorn::test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	SaveSolution( Scratch( "unread.xml" ) );
	// canonical() needs a file that exists, so the solution is saved first. The full path then
	// serves for the failing calls, the loading and the expected message alike.
	const std::string file = std::filesystem::canonical( Scratch( "unread.xml" ) ).string();
	for( const vorn::test::CReadFailure& c : vorn::test::ReadFailures() )
	{
		SCOPED_TRACE( c.what );
		vorn::test::CLogCapture log;
		CPlaybackPlayer player;
		{
			// Lives in a block of its own, so the failing calls are over before the second player
			// reads the same file.
			vorn::test::CFileCalls calls( std::filesystem::path( file ).parent_path().string() );
			calls.Fail( file, c );
			player.Load( file );
			// Shows that the prepared failure was really met; with some left, the checks below
			// would not be about a failed read.
			EXPECT_EQ( 0, calls.FailuresLeft() ) << "the file was not read";
		}
		EXPECT_TRUE( player.GetActions().empty() );
		EXPECT_TRUE( player.GetLevelText().empty() );
		EXPECT_FALSE( player.IsChecksumValid() );
		// The wording follows the place of the failure: "opened" when the file never opened, "read
		// through" when the reading broke off part way. The reason is the system's text for the
		// same error number.
		EXPECT_EQ( std::vector< std::string >{ "The solution " + file + " could not be " + ( c.partWay ? "read through" : "opened" ) + " (" +
			std::strerror( c.error ) + "), it is not read" }, log.Texts() );

		CPlaybackPlayer again;
		again.Load( file );
		EXPECT_TRUE( again.IsChecksumValid() );
		EXPECT_EQ( 3u, again.GetActions().size() );
	}
}

TEST_F(SavedSolutionTest, AStrokeWithAnEmptyPathKeepsNoPath)
{
	const std::string file = Scratch( "emptypath.xml" );
	// One stroke has a MousePath element without points, the other has no such element. Both stay
	// in the list with a null path, so code that plays an action has to check its path first.
	WriteText( file, "<Playback version=\"1.2.0\" >\n"
		"  <PlaybackData action=\"2\" time=\"5\" >\n    <MousePath>\n    </MousePath>\n  </PlaybackData>\n"
		"  <PlaybackData action=\"2\" time=\"6\" >\n  </PlaybackData>\n"
		"</Playback>\n" );
	CPlaybackPlayer player;
	player.Load( file );
	ASSERT_EQ( 2u, player.GetActions().size() );
	for( const CPlaybackAction& action : player.GetActions() )
		EXPECT_EQ( nullptr, action.path );
}

//-----------------------------------------------------------------------------
// Level statistics element

TEST(LevelStatsElement, RoundTripsWithAndWithoutTheFiles)
{
	CLevelStats stats;
	// Above 2147483647, so the time comes back right only if it is read as an unsigned number. The
	// counts below differ from each other, so two fields mixed up would show.
	stats.myTime = 4000000000u;
	stats.myDrawnObjects = 1;
	stats.myDrawnRopes = 2;
	stats.myClickedBall = 3;
	stats.myDrawnPins = 4;
	stats.myDrawingUnderTheBall = 5;
	// The game only counts up: a count below zero is refused on reading
	// (the store's tests), so the round trip takes the largest it counts.
	stats.myErasedObjects = 2147483647;
	stats.myHasAwesomeSolution = true;
	stats.myLevelFilename = "data/levels/a.xml";
	stats.myPlaybackFile = "/docs/a - 261213-0210.xml";
	stats.myVersion = "1.0.1";
	for( bool files : { false, true } )
	{
		// Set on both the written and the read object, as the flag decides whether the two file
		// names and the version take part. Without it the read object keeps its defaults: empty
		// names and version "1.0.0".
		stats.mySerializeFiles = files;
		vorn::CXmlNode* node = vorn::ObjectToXmlNode( stats, "LevelStats" );
		CLevelStats read;
		read.mySerializeFiles = files;
		ReadLevelStatsXml( node, read );
		vorn::ReleaseXmlNode( node );
		EXPECT_EQ( stats.myTime, read.myTime );
		EXPECT_EQ( stats.myDrawnObjects, read.myDrawnObjects );
		EXPECT_EQ( stats.myDrawnRopes, read.myDrawnRopes );
		EXPECT_EQ( stats.myClickedBall, read.myClickedBall );
		EXPECT_EQ( stats.myDrawnPins, read.myDrawnPins );
		EXPECT_EQ( stats.myDrawingUnderTheBall, read.myDrawingUnderTheBall );
		EXPECT_EQ( stats.myErasedObjects, read.myErasedObjects );
		EXPECT_TRUE( read.myHasAwesomeSolution );
		EXPECT_EQ( files ? stats.myLevelFilename : "", read.myLevelFilename );
		EXPECT_EQ( files ? stats.myPlaybackFile : "", read.myPlaybackFile );
		EXPECT_EQ( files ? stats.myVersion : "1.0.0", read.myVersion );
	}
	// A null element is allowed and leaves the object as it was, here with the time of a new one.
	CLevelStats untouched;
	ReadLevelStatsXml( nullptr, untouched );
	EXPECT_EQ( 0u, untouched.myTime );
}

//-----------------------------------------------------------------------------
// File names

TEST(SolutionFileName, TitlesKeepOnlyPlainCharacters)
{
	struct Case
	{
		const char* levelName;
		const char* levelFile;
		const char* title;
	};
	// Dots, slashes, colons and bytes above 0x7F are dropped, so "../../x" becomes "x" and cannot
	// lead out of a folder. If nothing but blanks remains, the level file's name without folder
	// and ending is tried: "The Pit: 2!.xml" gives "The Pit 2". If that gives nothing either, the
	// title is "solution".
	const Case cases[] = {
		{ "Up the Hill", "data/levels/x.xml", "Up the Hill" },
		{ "Wow: a level!", "data/levels/x.xml", "Wow a level" },
		{ "../../x", "data/levels/y.xml", "x" },
		{ "", "data/levels/The Pit: 2!.xml", "The Pit 2" },
		{ "\xc3\xa9t\xc3\xa9", "data/levels/y.xml", "t" },
		{ "", "", "solution" },
		{ "/..", "../..", "solution" },
		{ "   ", "data/levels/ .xml", "solution" },
	};
	for( const Case& c : cases )
		EXPECT_EQ( c.title, MakeSolutionTitle( c.levelName, c.levelFile ) ) << c.levelName << " " << c.levelFile;
	// A long name is cut to exactly the limit, not refused or replaced.
	EXPECT_EQ( MAX_SOLUTION_TITLE, MakeSolutionTitle( std::string( 500, 'a' ), "" ).size() );
}

TEST(SolutionFileName, IsStampedInsideTheDocumentsFolderAndNeverOverwrites)
{
	// tm_year counts from 1900 and tm_mon from 0, so 126 and 11 are December 2026. The stamp is
	// year, month, day and a 12 hour clock: 14:05 on the 13th gives "261213-0205".
	std::tm noon{};
	noon.tm_year = 126;
	noon.tm_mon = 11;
	noon.tm_mday = 13;
	noon.tm_hour = 14;
	noon.tm_min = 5;
	// Lets mktime() find out whether daylight saving time applies. The time is built and expected
	// as local time, so the test does not depend on the time zone.
	noon.tm_isdst = -1;
	const std::time_t when = std::mktime( &noon );

	const std::string folder = vorn::CFileSystemUtils::GetDocumentsPath( "My Solutions/" );
	ASSERT_FALSE( folder.empty() );
	// The test's user folder outlives a run.
	for( const char* left : { "Up the Hill - 261213-0205.xml", "Up the Hill - 261213-02051.xml", "x - 261213-0205.xml" } )
		std::remove( ( folder + left ).c_str() );
	// Needs the removal above: a file left from an earlier run would make the name taken and add a
	// digit to it.
	const std::string first = MakeSolutionPath( "Up the Hill", when );
	EXPECT_EQ( folder + "Up the Hill - 261213-0205.xml", first );
	// MakeSolutionPath() gives a name and the test makes the file, so that the second call finds
	// the name taken. It then puts "1" behind the stamp: "0205" becomes "02051".
	WriteText( first, "taken" );
	EXPECT_EQ( folder + "Up the Hill - 261213-02051.xml", MakeSolutionPath( "Up the Hill", when ) );

	// The two calls as a pair: the title is cleaned first and the path is made from the result, so
	// the file stays in the solutions folder.
	const std::string hostile = MakeSolutionPath( MakeSolutionTitle( "../../x", "" ), when );
	EXPECT_EQ( folder + "x - 261213-0205.xml", hostile );
}
