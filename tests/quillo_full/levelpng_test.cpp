/*
 * Saves level text inside a PNG's text chunks, reads it back, and checks what the readers return,
 * report and log for intact, damaged, foreign and newer files. The fixture writes a good file; the
 * tests split it into chunks, alter a text and join it again with valid CRCs, so that the level's
 * own checks are reached and not just the decoder's. Other tests assemble a PNG from raw chunks to
 * get layouts the writer does not produce. Error records and captured log lines are compared
 * together, and a tree that ReadLevelPngXml returns is released by the test that asked for it.
 */
#include "quillo_full/levelpng.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quillo_full/gameversion.h"
#include "tests/vorn/gfx/hostilepictures.h"
#include "tests/vorn/gfx/memorysurface.h"
#include "tests/vorn/gfx/scratchfile.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlnode.h"

namespace quillo {
namespace {

using vorn::test::ScratchPath;
using Texts = std::vector< std::pair< std::string, std::string > >;
using Pixel = vorn::CColor< unsigned char >;

// Holds escaped characters and UTF-8 bytes, so a reader or writer that re-encodes the text would
// break the byte comparison. The literal is split after \x9f because the following "e" is a hex
// digit and would be taken into the escape.
const std::string LEVEL = "<Level version=\"1.8.0\" ><MetaData full_version=\"1\" is_editable=\"1\" ><UID>4f2a</UID>"
						  "<LevelName>Tom &amp; Jerry&apos;s &lt;level&gt;</LevelName><LevelDescription>Gr\xc3\xbc\xc3\x9f" "e</LevelDescription>"
						  "</MetaData><Collectables ><Collectable gfx_file=\"data/gfx/collectable.xml\" ><Position x=\"3.5\" y=\"-2\" />"
						  "<Radius>1</Radius></Collectable></Collectables></Level>";

// A picture whose every pixel tells where it is.
vorn::CPngImage Picture(int width, int height)
{
	// Four bytes per pixel, row by row from the top. Pixel (17, 99) is 17, 99, 17 ^ 99 = 114 and
	// 255 - 116 = 139. The alpha stays between 56 and 255, so no pixel is fully transparent and a
	// lost alpha channel would show. Coordinates above 255 would wrap in the byte casts.
	vorn::CPngImage picture;
	picture.width = width;
	picture.height = height;
	for( int y = 0; y < height; ++y )
		for( int x = 0; x < width; ++x )
			picture.rgba.insert( picture.rgba.end(), { static_cast< unsigned char >( x ), static_cast< unsigned char >( y ),
														 static_cast< unsigned char >( x ^ y ), static_cast< unsigned char >( 255 - ( x + y ) % 200 ) } );
	return picture;
}

std::vector< unsigned char > PixelAt(const vorn::CPngImage& picture, int x, int y)
{
	// The point has to lie inside the picture, nothing checks it here. In a picture 256 wide, (17,
	// 99) starts at byte (99 * 256 + 17) * 4 = 101444.
	const auto at = picture.rgba.begin() + ( static_cast< long >( y ) * picture.width + x ) * 4;
	return std::vector< unsigned char >( at, at + 4 );
}

std::string ReadBytes(const std::string& file)
{
	// A file that cannot be opened gives an empty string, not a failure.
	std::ifstream in( file, std::ios::binary );
	return std::string( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );
}

void WriteBytes(const std::string& file, const std::string& bytes)
{
	// The temporary stream closes at the end of the statement, so the bytes are in the file before
	// the next call reads it.
	std::ofstream( file, std::ios::binary | std::ios::trunc ) << bytes;
}

vorn::CPngImage Decoded(const std::string& file)
{
	// The result of the read is dropped: a file that fails to decode shows up only when the caller
	// compares the size, texts or pixels.
	vorn::CPngImage image;
	vorn::ReadPngFile( file, image );
	return image;
}

// A file's chunks, (type, data), to change and put together again with
// fresh CRCs.
using Chunks = std::vector< std::pair< std::string, std::string > >;

Chunks SplitChunks(const std::string& bytes)
{
	Chunks chunks;
	// The first chunk follows the 8 bytes of the signature. A chunk is 4 bytes of length, 4 of
	// type, the data and 4 of CRC, so 12 bytes are the least that can still hold one, and a
	// shorter rest is dropped.
	size_t at = 8;
	while( at + 12 <= bytes.size() )
	{
		// Lengths are stored with the high byte first: 00 00 01 02 is 258, and the next chunk
		// begins 270 bytes on. The casts keep bytes above 127 from turning negative where char is
		// signed.
		const size_t length = ( static_cast< unsigned char >( bytes[ at ] ) << 24 ) | ( static_cast< unsigned char >( bytes[ at + 1 ] ) << 16 ) |
							  ( static_cast< unsigned char >( bytes[ at + 2 ] ) << 8 ) | static_cast< unsigned char >( bytes[ at + 3 ] );
		// The CRC is left out, as JoinChunks has it computed anew. A length running past the end
		// gives shortened data, since substr stops at the end, and the step after it ends the
		// loop.
		chunks.emplace_back( bytes.substr( at + 4, 4 ), bytes.substr( at + 8, length ) );
		at += 12 + length;
	}
	return chunks;
}

std::string JoinChunks(const Chunks& chunks)
{
	// SplitChunks skipped the signature, so it has to be put back first.
	std::string bytes = vorn::test::PngSignature();
	for( const auto& chunk : chunks )
		bytes += vorn::test::PngChunk( chunk.first, chunk.second );
	return bytes;
}

std::string TextChunk(const std::string& key, const std::string& text)
{
	// The zero is added as a char, because as part of a literal it would end the string there.
	return vorn::test::PngChunk( "tEXt", key + '\0' + text );
}

// A level PNG written by us, to change.
class LevelPng : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Named after the running test, so tests of this fixture do not overwrite each other's
		// file.
		myFile = ScratchPath( std::string( ::testing::UnitTest::GetInstance()->current_test_info()->name() ) + ".png" );
		ASSERT_TRUE( WriteLevelPng( myFile, LEVEL, Picture( LEVEL_PNG_WIDTH, LEVEL_PNG_HEIGHT ) ) );
	}

	// Rewrites the file with the text of one key changed.
	void ChangeText(const std::string& key, const std::string& text)
	{
		// Works on the file as it is now, so changes add up until the level is written again. If
		// no chunk has the key, the file keeps its content.
		Chunks chunks = SplitChunks( ReadBytes( myFile ) );
		for( auto& chunk : chunks )
		{
			// The zero is compared along with the key, so a key that merely begins with the wanted
			// one does not match. It is also kept in the replacement, which lets a text that was
			// emptied be found and changed again.
			if( chunk.first == "tEXt" && chunk.second.compare( 0, key.size() + 1, key + '\0' ) == 0 )
				chunk.second = key + '\0' + text;
		}
		WriteBytes( myFile, JoinChunks( chunks ) );
	}

	std::string myFile;
};

TEST_F(LevelPng, SavedLevelReadsBackWithItsChunksInOrder)
{
	vorn::test::CLogCapture log;
	CLevelPngError error;
	// The text comes back with its entities still escaped; only the XML reading further down turns
	// them into characters.
	EXPECT_EQ( LEVEL, ReadLevelPng( myFile, &error ) );
	EXPECT_FALSE( error.error );
	EXPECT_TRUE( error.message.empty() );
	EXPECT_TRUE( log.Lines().empty() );

	const vorn::CPngImage image = Decoded( myFile );
	// Compares the order as well as the content, so a new text chunk or a changed order in the
	// writer needs a change here.
	EXPECT_EQ( ( Texts{ { "QuilloLevel", LEVEL },
					   { "Checksum", vorn::CFileSystemUtils::ChecksumString( LEVEL, 32 ) },
					   { "Version", "1.0.0" },
					   { "QuilloVersion", GAME_VERSION } } ),
			   image.texts );
	EXPECT_EQ( 32u, image.texts[ 1 ].second.size() );
	EXPECT_EQ( Picture( LEVEL_PNG_WIDTH, LEVEL_PNG_HEIGHT ).rgba, image.rgba );

	vorn::CXmlNode* root = ReadLevelPngXml( myFile );
	ASSERT_NE( nullptr, root );
	EXPECT_EQ( "Level", root->GetName() );
	ASSERT_EQ( 2, root->GetChildCount() );
	const vorn::CXmlNode* metadata = root->GetChild( 0 );
	EXPECT_EQ( "MetaData", metadata->GetName() );
	ASSERT_EQ( 3, metadata->GetChildCount() );
	EXPECT_EQ( "Tom & Jerry's <level>", metadata->GetChild( 1 )->GetContent() );
	vorn::ReleaseXmlNode( root );
}

std::string RunCommand(const std::string& command)
{
	// Returns everything the command printed. Error output is joined in and a failure adds its
	// status, so a missing program makes the comparison fail with its reason in view, while a
	// clean run leaves the output untouched.
	std::string output;
	FILE* pipe = popen( ( command + " 2>&1" ).c_str(), "r" );
	if( pipe == nullptr )
		return "could not run " + command;
	char piece[ 512 ];
	while( std::fgets( piece, sizeof( piece ), pipe ) )
		output += piece;
	// This is the wait status and not the plain exit code: a command that exits with 1 usually
	// shows as 256.
	const int status = pclose( pipe );
	if( status != 0 )
		output += "exit status " + std::to_string( status );
	return output;
}

// Programs other than ours read the file: ImageMagick, and a strict reader
// in Python's standard library that also gives the chunks and pixels.
TEST_F(LevelPng, OtherProgramsReadTheFile)
{
	EXPECT_EQ( "PNG 256 192 8", RunCommand( "identify -format '%m %w %h %z' '" + myFile + "'" ) );

	const vorn::CPngImage picture = Picture( LEVEL_PNG_WIDTH, LEVEL_PNG_HEIGHT );
	// The script prints the size, then each key with the length of its text. The 5 is the length
	// of "1.0.0" and the 8 that of GAME_VERSION, so a version of another length needs this line
	// changed.
	std::string expected = "256 192\nQuilloLevel " + std::to_string( LEVEL.size() ) + "\nChecksum 32\nVersion 5\nQuilloVersion 8\n";
	std::string points;
	// Three corners and one inner point. For (255, 0) the expected line is "255,0 255 0 255 200",
	// as 255 - 255 % 200 is 200.
	for( const auto& point : std::vector< std::pair< int, int > >{ { 0, 0 }, { 255, 0 }, { 17, 99 }, { 255, 191 } } )
	{
		const std::vector< unsigned char > pixel = PixelAt( picture, point.first, point.second );
		points += " " + std::to_string( point.first ) + "," + std::to_string( point.second );
		expected += std::to_string( point.first ) + "," + std::to_string( point.second ) + " " + std::to_string( pixel[ 0 ] ) + " " +
					std::to_string( pixel[ 1 ] ) + " " + std::to_string( pixel[ 2 ] ) + " " + std::to_string( pixel[ 3 ] ) + "\n";
	}
	EXPECT_EQ( expected, RunCommand( "python3 '" QUILLO_SOURCE_DIR "/tests/quillo_full/check_png.py' '" + myFile + "'" + points ) );
}

// The checksum covers exactly the stored level text.
TEST_F(LevelPng, AChangedLevelIsRefusedAsCorrupted)
{
	std::string changed = LEVEL;
	// Turns 3.5 into 4.5: the XML stays well formed and the length the same, so nothing but the
	// checksum can tell.
	changed[ LEVEL.find( "3.5" ) ] = '4';
	const std::string checksum = vorn::CFileSystemUtils::ChecksumString( LEVEL, 32 );
	struct Case { const char* what; const char* key; std::string text; };
	const Case cases[] = {
		{ "one character of the level", "QuilloLevel", changed },
		{ "a character added to the level", "QuilloLevel", LEVEL + " " },
		{ "the level emptied", "QuilloLevel", "" },
		{ "one character of the checksum", "Checksum", "x" + checksum.substr( 1 ) },
		{ "the checksum emptied", "Checksum", "" },
	};
	for( const Case& c : cases )
	{
		// Written afresh for each case, or the change of the case before would still be in the
		// file. The small picture keeps this quick, as the checks do not depend on its size.
		ASSERT_TRUE( WriteLevelPng( myFile, LEVEL, Picture( 4, 3 ) ) );
		ChangeText( c.key, c.text );
		vorn::test::CLogCapture log;
		CLevelPngError error;
		EXPECT_EQ( "", ReadLevelPng( myFile, &error ) ) << c.what;
		EXPECT_TRUE( error.error ) << c.what;
		EXPECT_EQ( "File corrupted", error.message ) << c.what;
		// Compared before the second read below, whose own log lines would otherwise be counted
		// too.
		EXPECT_EQ( ( std::vector< std::string >{ "error: checksum didn't match!" } ), log.Texts() ) << c.what;
		EXPECT_EQ( vorn::CLog::LINE_ERROR, log.TypeOf( "error: checksum didn't match!" ) ) << c.what;
		EXPECT_EQ( nullptr, ReadLevelPngXml( myFile ) ) << c.what;
	}
}

// Long levels (past the size whose checksum is computed on a second thread
// while the text is parsed) give the answers, records and log lines of
// short ones: a tree only when the checksum matches and the game is not
// older than the level.
TEST_F(LevelPng, LongLevelsAreCheckedAsShortOnes)
{
	const std::string one = "<Collectable gfx_file=\"data/gfx/collectable.xml\" ><Position x=\"3.5\" y=\"-2\" /><Radius>1</Radius></Collectable>";
	std::string collectables;
	int count = 0;
	// One element is 109 characters, so the loop stops after 3758 of them, at 409622 characters.
	// The count is later compared with the number of children in the tree.
	for( ; collectables.size() < 400 * 1024; ++count )
		collectables += one;
	const std::string level = "<Level version=\"1.8.0\" ><Collectables >" + collectables + "</Collectables></Level>";
	std::string changed = level;
	// The middle falls in an end tag and makes it "</Colldctable>". The text is then broken as XML
	// too, yet the mismatch is the one line that may be logged.
	changed[ level.size() / 2 ] ^= 0x01;
	const std::string newer = "The level requires newer version of the game: 99.00.00";
	const std::string mismatch = "error: checksum didn't match!";

	struct Case
	{
		const char* what;
		std::string written;
		// Key and new text, applied in this order after the level is written, so the stored
		// checksum is still that of the written text.
		std::vector< std::pair< std::string, std::string > > changes;
		bool tree;
		// Empty means that the error record must stay unset. A null tree does not imply an error:
		// the text without an element is only logged.
		std::string message;
		std::vector< std::string > lines;
	};
	// The last case fails both checks. Both are logged, the version first, but the record keeps
	// the checksum's message, so a version found too new must not end the reading early.
	const Case cases[] = {
		{ "a long level", level, {}, true, "", {} },
		{ "one character changed", level, { { "QuilloLevel", changed } }, false, "File corrupted", { mismatch } },
		{ "the checksum changed", level, { { "Checksum", std::string( 32, 'x' ) } }, false, "File corrupted", { mismatch } },
		{ "a long text without an element", std::string( 400 * 1024, 'x' ), {}, false, "",
		  { "error: the level text of " + myFile + " holds no element" } },
		{ "from a newer game", level, { { "QuilloVersion", "99.00.00" } }, false, newer, { "error: " + newer } },
		{ "from a newer game and changed", level, { { "QuilloVersion", "99.00.00" }, { "QuilloLevel", changed } }, false,
		  "File corrupted", { "error: " + newer, mismatch } },
	};
	for( const Case& c : cases )
	{
		ASSERT_TRUE( WriteLevelPng( myFile, c.written, Picture( 4, 3 ) ) ) << c.what;
		for( const auto& change : c.changes )
			ChangeText( change.first, change.second );
		vorn::test::CLogCapture log;
		CLevelPngError error;
		vorn::CXmlNode* root = ReadLevelPngXml( myFile, &error );
		EXPECT_EQ( c.tree, root != nullptr ) << c.what;
		if( root != nullptr )
		{
			EXPECT_EQ( "Level", root->GetName() ) << c.what;
			ASSERT_EQ( 1, root->GetChildCount() ) << c.what;
			EXPECT_EQ( count, root->GetChild( 0 )->GetChildCount() ) << c.what;
			vorn::ReleaseXmlNode( root );
		}
		EXPECT_EQ( !c.message.empty(), error.error ) << c.what;
		EXPECT_EQ( c.message, error.message ) << c.what;
		EXPECT_EQ( c.lines, log.Texts() ) << c.what;
	}
}

// What the decoder cannot read is reported with its number.
TEST_F(LevelPng, UnreadableFilesGiveTheDecodersNumber)
{
	const std::string good = ReadBytes( myFile );
	// The closing chunk has no data and takes 12 bytes, so the 13th byte from the end is the last
	// one of the chunk before it.
	std::string brokenPicture = good;
	// The last byte of the picture data's CRC.
	brokenPicture[ brokenPicture.size() - 13 ] ^= 0x55;
	std::string noHeader = good;
	// Offset 12 is the type of the first chunk, after the signature and the 4 bytes of length. The
	// CRC is not renewed.
	noHeader.replace( 12, 4, "IHDX" );
	// The original header ends at byte 33: 8 of signature and 12 + 13 of chunk. The new one has
	// its own valid CRC, so it is the size that gets refused.
	std::string huge = vorn::test::PngSignature() + vorn::test::PngHeaderChunk( 20000, 10 ) + good.substr( 33 );

	struct Case { const char* name; std::string bytes; int number; };
	const Case cases[] = {
		{ "level.xml", "<Level version=\"1.8.0\" >\n  <MetaData>\n  </MetaData>\n</Level>\n", 28 },
		{ "empty.png", "", 27 },
		{ "short.png", good.substr( 0, 20 ), 27 },
		{ "no_header.png", noHeader, 29 },
		{ "huge.png", huge, 92 },
		{ "truncated.png", good.substr( 0, good.size() - 40 ), 30 },
		{ "broken_picture.png", brokenPicture, 57 },
	};
	for( const Case& c : cases )
	{
		const std::string file = ScratchPath( c.name );
		WriteBytes( file, c.bytes );
		const std::string number = std::to_string( c.number );
		vorn::test::CLogCapture log;
		CLevelPngError error;
		EXPECT_EQ( "", ReadLevelPng( file, &error ) ) << c.name;
		EXPECT_TRUE( error.error ) << c.name;
		EXPECT_EQ( "File read error: " + number, error.message ) << c.name;
		// Looks for the line instead of comparing the whole log, because the codec may add lines
		// of its own before it.
		EXPECT_TRUE( log.Contains( "error: " + number ) ) << c.name;

		// Without this, the number logged by ReadLevelPng would satisfy the check on
		// ReadLevelPngWebId.
		log.Clear();
		EXPECT_EQ( "", ReadLevelPngWebId( file ) ) << c.name;
		EXPECT_TRUE( log.Contains( "error: " + number ) ) << c.name;
		EXPECT_EQ( nullptr, ReadLevelPngXml( file ) ) << c.name;
	}

	vorn::test::CLogCapture log;
	CLevelPngError error;
	EXPECT_EQ( "", ReadLevelPng( ScratchPath( "no_such_level.png" ), &error ) );
	EXPECT_EQ( "File read error: 78", error.message );
	EXPECT_TRUE( log.Contains( "error: 78" ) );
}

// A text chunk without the zero after its key: the level is cut out of the
// file's bytes, and checked against the checksum like any other.
TEST(LevelPngWithoutKeyEnd, TheLevelIsCutOutAndStillChecked)
{
	const std::string checksum = vorn::CFileSystemUtils::ChecksumString( LEVEL, 32 );
	const std::string fine = TextChunk( "Checksum", checksum ) + TextChunk( "Version", "1.0.0" ) + TextChunk( "QuilloVersion", GAME_VERSION );
	const std::string keyless = vorn::test::PngChunk( "tEXt", "QuilloLevel" + LEVEL );
	// Drops the 8 characters of "</Level>", which leaves the search for the level's end with
	// nothing to find.
	const std::string endless = LEVEL.substr( 0, LEVEL.size() - 8 );
	struct Case { const char* what; std::string chunks; std::string level; const char* message; };
	// The "no level" case is an error, unlike a plain picture whose text chunks are all well
	// formed: here a chunk without its zero starts the search for a level, and the search fails.
	const Case cases[] = {
		{ "the level's own chunk", keyless + fine, LEVEL, "" },
		{ "another chunk", vorn::test::PngChunk( "tEXt", "Comment" ) + TextChunk( "QuilloLevel", LEVEL ) + fine, LEVEL, "" },
		{ "a level that does not match", keyless + TextChunk( "Checksum", "not the checksum of the level" ), "", "File corrupted" },
		{ "no checksum", keyless, "", "File corrupted" },
		{ "no level", vorn::test::PngChunk( "tEXt", "Comment" ) + fine, "", "File corrupted" },
		{ "a level without its end tag", vorn::test::PngChunk( "tEXt", "QuilloLevel" + endless ) + fine, "", "File corrupted" },
		{ "a level from a newer game", keyless + TextChunk( "Checksum", checksum ) + TextChunk( "QuilloVersion", "99.00.00" ), LEVEL,
		  "The level requires newer version of the game: 99.00.00" },
	};
	for( const Case& c : cases )
	{
		const std::string file = ScratchPath( "keyless.png" );
		WriteBytes( file, vorn::test::PlainPng( 3, 2, "\x10\x20\x30\xff", c.chunks ) );
		vorn::test::CLogCapture log;
		CLevelPngError error;
		EXPECT_EQ( c.level, ReadLevelPng( file, &error ) ) << c.what;
		EXPECT_EQ( c.message, error.message ) << c.what;
		EXPECT_EQ( *c.message != '\0', error.error ) << c.what;
		// The codec's own warning on the skipped chunk comes first.
		EXPECT_EQ( vorn::CLog::LINE_ERROR, log.TypeOf( "error: 75" ) ) << c.what;
		// A level from a newer game gives its text but no tree, so a message alone is enough to
		// expect null.
		EXPECT_EQ( *c.message != '\0' || c.level.empty(), ReadLevelPngXml( file ) == nullptr ) << c.what;
	}
}

// Versions compare as text, character by character: "1" comes after
// "01.00.00", so a file of version "1" is newer. A newer level is reported
// and its text still comes back, but it is not read as a level.
TEST_F(LevelPng, LevelsOfNewerGamesAreReported)
{
	struct Case { std::string version; bool newer; const char* shown; };
	const Case cases[] = {
		{ GAME_VERSION, false, "" },
		{ "", false, "" },
		{ "00.99.99", false, "" },
		{ "01.00.00.1", true, "01.00.00.1" },
		{ "01.00.01", true, "01.00.01" },
		{ "1", true, "1" },
		{ "10.00.00", true, "10.00.00" },
		{ std::string( 100, '9' ) + "\n", true, "99999999999999999999999999999999..." },
	};
	for( const Case& c : cases )
	{
		// No fresh level is needed for each case, since the same text is replaced every time and
		// the checksum does not cover the version.
		ChangeText( "QuilloVersion", c.version );
		vorn::test::CLogCapture log;
		CLevelPngError error;
		EXPECT_EQ( LEVEL, ReadLevelPng( myFile, &error ) ) << c.version;
		EXPECT_EQ( c.newer, error.error ) << c.version;
		const std::string message = c.newer ? std::string( "The level requires newer version of the game: " ) + c.shown : "";
		EXPECT_EQ( message, error.message ) << c.version;
		EXPECT_EQ( c.newer ? std::vector< std::string >{ "error: " + message } : std::vector< std::string >(), log.Texts() ) << c.version;

		CLevelPngError xmlError;
		vorn::CXmlNode* root = ReadLevelPngXml( myFile, &xmlError );
		EXPECT_EQ( c.newer, root == nullptr ) << c.version;
		EXPECT_EQ( message, xmlError.message ) << c.version;
		vorn::ReleaseXmlNode( root );
		// Refused also without a record to report in.
		root = ReadLevelPngXml( myFile );
		EXPECT_EQ( c.newer, root == nullptr ) << c.version;
		vorn::ReleaseXmlNode( root );
	}

	// When the checksum fails too, that is what the player is told.
	ChangeText( "QuilloVersion", "99.00.00" );
	ChangeText( "Checksum", "" );
	CLevelPngError error;
	EXPECT_EQ( "", ReadLevelPng( myFile, &error ) );
	EXPECT_EQ( "File corrupted", error.message );
}

// Character by character, as the game has always compared them: a game
// of version "10.00.00" takes "9.00.00" for newer.
TEST(GameVersionOrder, IsTheOrderOfTheText)
{
	struct Case { const char* version; const char* than; bool newer; };
	// Equal versions are not newer, and an empty one comes before everything else. Letters come
	// after digits, so "a" is newer than "99.99.99".
	const Case cases[] = {
		{ "9.00.00", "10.00.00", true },
		{ "10.00.00", "9.00.00", false },
		{ "01.00.01", "01.00.00", true },
		{ "01.00.00", "01.00.00", false },
		{ "01.00.00.1", "01.00.00", true },
		{ "", "01.00.00", false },
		{ "a", "99.99.99", true },
	};
	for( const Case& c : cases )
		EXPECT_EQ( c.newer, IsNewerVersion( c.version, c.than ) ) << c.version << " than " << c.than;
}

// A picture that carries no level is no level, and no error either.
TEST(LevelPngWithoutLevel, ReadsAsNoLevel)
{
	const std::string file = ScratchPath( "plain_picture.png" );
	WriteBytes( file, vorn::test::PlainPng( 5, 4, "\x01\x02\x03\x04", TextChunk( "Comment", "a holiday photo" ) ) );
	vorn::test::CLogCapture log;
	CLevelPngError error;
	EXPECT_EQ( "", ReadLevelPng( file, &error ) );
	EXPECT_FALSE( error.error );
	// Uses the same record again, which must still be unset after the second read.
	EXPECT_EQ( nullptr, ReadLevelPngXml( file, &error ) );
	EXPECT_FALSE( error.error );
	EXPECT_EQ( "", ReadLevelPngWebId( file ) );
	EXPECT_TRUE( log.Lines().empty() );
}

// The upload's information replaces any earlier one; the level and its
// other texts stay, the codec mark of other writers goes.
TEST_F(LevelPng, ShareInformationIsWrittenOnceAndAThumbnailBeside)
{
	Chunks chunks = SplitChunks( ReadBytes( myFile ) );
	// Goes in at the second place because the header has to remain the first chunk of a PNG.
	chunks.insert( chunks.begin() + 1, std::make_pair( std::string( "tEXt" ), std::string( "LodePNG" ) + '\0' + "20110417" ) );
	WriteBytes( myFile, JoinChunks( chunks ) );
	const std::string thumbnail = ScratchPath( "thumbnail.png" );

	// The first upload leaves values that differ from the second in every text, so a leftover of
	// any of them would show in the list below.
	WriteLevelPngShareInfo( myFile, "1001", thumbnail, "First name", "First description" );
	WriteLevelPngShareInfo( myFile, "2002", thumbnail, "Tom & Jerry", "Line one\nline two" );

	const vorn::CPngImage level = Decoded( myFile );
	EXPECT_EQ( ( Texts{ { "QuilloLevel", LEVEL },
					   { "Checksum", vorn::CFileSystemUtils::ChecksumString( LEVEL, 32 ) },
					   { "Version", "1.0.0" },
					   { "QuilloVersion", GAME_VERSION },
					   { "WebId", "2002" },
					   { "LevelName", "Tom & Jerry" },
					   { "LevelDesc", "Line one\nline two" } } ),
			   level.texts );
	EXPECT_EQ( Picture( LEVEL_PNG_WIDTH, LEVEL_PNG_HEIGHT ).rgba, level.rgba );
	EXPECT_EQ( LEVEL, ReadLevelPng( myFile ) );
	EXPECT_EQ( "2002", ReadLevelPngWebId( myFile ) );

	const vorn::CPngImage small = Decoded( thumbnail );
	ASSERT_EQ( LEVEL_THUMBNAIL_WIDTH, small.width );
	ASSERT_EQ( LEVEL_THUMBNAIL_HEIGHT, small.height );
	// The thumbnail gets the id alone, without the level text, so it cannot be read as a level
	// itself.
	EXPECT_EQ( ( Texts{ { "WebId", "2002" } } ), small.texts );
	// Thumbnail pixel (x, y) is level pixel (2x, 2y), taken as it is and not averaged with its
	// neighbours: (10, 7) comes from (20, 14).
	for( int y = 0; y < small.height; ++y )
		for( int x = 0; x < small.width; ++x )
			ASSERT_EQ( PixelAt( level, 2 * x, 2 * y ), PixelAt( small, x, y ) ) << x << "," << y;
}

// A level text with a zero byte comes only from a compressed chunk; a text
// chunk written again would end at the zero and the copy would no longer
// match its checksum. The upload leaves such a file as it is.
TEST(LevelPngShareInfo, ALevelTextHoldingAZeroByteIsNotRewritten)
{
	const std::string level = std::string( "<Level version=\"1.8.0\"><MetaData/>" ) + '\0' + "</Level>";
	// In a zTXt chunk the key's closing zero is followed by a byte for the compression method,
	// which is 0 for deflate. That is why two zeros stand before the compressed data.
	const std::string texts = vorn::test::PngChunk( "zTXt", std::string( "QuilloLevel" ) + std::string( 2, '\0' ) + vorn::test::Deflated( level ) ) +
		vorn::test::PngChunk( "tEXt", std::string( "Checksum" ) + '\0' + vorn::CFileSystemUtils::ChecksumString( level, 32 ) ) +
		vorn::test::PngChunk( "tEXt", std::string( "Version" ) + '\0' + "1.0.0" );
	const std::string file = ScratchPath( "zero_level.png" );
	const std::string thumbnail = ScratchPath( "zero_thumbnail.png" );
	// A thumbnail left by an earlier run would make the check that none was written fail.
	std::remove( thumbnail.c_str() );
	const std::string bytes = vorn::test::PlainPng( 4, 3, std::string( "\x10\x20\x30\xff", 4 ), texts );
	WriteBytes( file, bytes );
	// The level itself is readable and its checksum fits, so what follows is refused for the zero
	// byte and for nothing else.
	ASSERT_EQ( level, ReadLevelPng( file ) );

	vorn::test::CLogCapture log;
	WriteLevelPngShareInfo( file, "9", thumbnail, "name", "description" );
	EXPECT_EQ( 1u, log.Lines().size() );
	EXPECT_TRUE( log.Contains( "error: the text \"QuilloLevel\" of " + file + " holds a zero byte, the level is not rewritten" ) );
	EXPECT_EQ( bytes, ReadBytes( file ) );
	EXPECT_EQ( level, ReadLevelPng( file ) );
	EXPECT_FALSE( std::ifstream( thumbnail ).good() );

	// The upload's own texts are held to the same rule.
	const std::string plain = ScratchPath( "zero_name.png" );
	ASSERT_TRUE( WriteLevelPng( plain, "<Level/>", Picture( 8, 6 ) ) );
	const std::string before = ReadBytes( plain );
	// The length is given because the string would otherwise end at "na" and hold no zero at all.
	WriteLevelPngShareInfo( plain, "9", thumbnail, std::string( "na\0me", 5 ), "description" );
	EXPECT_EQ( before, ReadBytes( plain ) );
	// The same capture covers both refusals, one line for each.
	EXPECT_EQ( 2u, log.Lines().size() );
}

TEST(LevelPngShareInfo, ThumbnailOfASmallPictureIsFilledWithTransparentBlack)
{
	const std::string file = ScratchPath( "small_level.png" );
	const std::string thumbnail = ScratchPath( "small_thumbnail.png" );
	ASSERT_TRUE( WriteLevelPng( file, LEVEL, Picture( 101, 60 ) ) );
	WriteLevelPngShareInfo( file, "7", thumbnail, "", "" );

	const vorn::CPngImage level = Decoded( file );
	EXPECT_EQ( 101, level.width );
	const vorn::CPngImage small = Decoded( thumbnail );
	ASSERT_EQ( LEVEL_THUMBNAIL_WIDTH, small.width );
	for( int y = 0; y < small.height; ++y )
	{
		for( int x = 0; x < small.width; ++x )
		{
			// Column 50 comes from 100 and is the last inside, column 51 would need 102. Row 29
			// comes from 58, row 30 would need 60. PixelAt is called only for points inside, as it
			// does not check its range.
			const bool inside = 2 * x < 101 && 2 * y < 60;
			ASSERT_EQ( inside ? PixelAt( level, 2 * x, 2 * y ) : std::vector< unsigned char >( 4, 0 ), PixelAt( small, x, y ) )
				<< x << "," << y;
		}
	}
}

TEST(LevelPngShareInfo, AnUnreadableLevelIsLeftAlone)
{
	const std::string file = ScratchPath( "not_a_level.png" );
	const std::string thumbnail = ScratchPath( "no_thumbnail.png" );
	std::remove( thumbnail.c_str() );
	WriteBytes( file, "<Level version=\"1.8.0\" ></Level>" );
	vorn::test::CLogCapture log;
	WriteLevelPngShareInfo( file, "5", thumbnail, "name", "description" );
	// The codec names the file and the level code adds the number; exactly these two lines, in
	// this order.
	EXPECT_EQ( ( std::vector< std::string >{ "PNG: " + file + " is not a PNG file", "error: 28" } ), log.Texts() );
	EXPECT_EQ( "<Level version=\"1.8.0\" ></Level>", ReadBytes( file ) );
	EXPECT_FALSE( std::ifstream( thumbnail ).good() );
}

// Nearest pixel: column floor(x * W / width), row floor(y * H / height).
TEST(LevelPicture, IsResampledByNearestPixel)
{
	struct Case { int w; int h; };
	// Covers an exact halving, a picture that shrinks in width but grows in height, the reverse of
	// that, and a copy at the same size.
	for( const Case& c : { Case{ 512, 384 }, Case{ 300, 50 }, Case{ 7, 400 }, Case{ 256, 192 } } )
	{
		vorn::test::CPixelMemory image( c.w, c.h );
		// Coordinates go past 255, so one byte each cannot tell them all apart: columns 44 and 300
		// differ in the third value, 0 and 1, and rows 143 and 399 in the fourth, 144 and 150.
		for( int y = 0; y < c.h; ++y )
			for( int x = 0; x < c.w; ++x )
				image.PutPixel( x, y, Pixel( static_cast< unsigned char >( x ), static_cast< unsigned char >( y ),
											 static_cast< unsigned char >( x >> 8 ), static_cast< unsigned char >( 1 + y % 250 ) ) );

		const vorn::CPngImage picture = ResampleLevelPicture( image, LEVEL_PNG_WIDTH, LEVEL_PNG_HEIGHT );
		ASSERT_EQ( LEVEL_PNG_WIDTH, picture.width );
		ASSERT_EQ( LEVEL_PNG_HEIGHT, picture.height );
		for( int y = 0; y < picture.height; ++y )
		{
			for( int x = 0; x < picture.width; ++x )
			{
				// Multiplying before dividing keeps the fraction until the end: with a width of
				// 300, column 200 is 60000 / 256, which gives 234. The last column of a picture
				// 512 wide is 510, so the source is never left.
				const int sx = x * c.w / LEVEL_PNG_WIDTH;
				const int sy = y * c.h / LEVEL_PNG_HEIGHT;
				const std::vector< unsigned char > expected = { static_cast< unsigned char >( sx ), static_cast< unsigned char >( sy ),
																static_cast< unsigned char >( sx >> 8 ), static_cast< unsigned char >( 1 + sy % 250 ) };
				ASSERT_EQ( expected, PixelAt( picture, x, y ) ) << c.w << "x" << c.h << " at " << x << "," << y;
			}
		}
	}

	// With no source pixels there is nothing to pick from, yet the result still has its full 8 * 6
	// * 4 = 192 bytes, all zero.
	vorn::test::CPixelMemory empty( 0, 0 );
	const vorn::CPngImage picture = ResampleLevelPicture( empty, 8, 6 );
	EXPECT_EQ( std::vector< unsigned char >( 8 * 6 * 4, 0 ), picture.rgba );
}

} // namespace
} // namespace quillo
