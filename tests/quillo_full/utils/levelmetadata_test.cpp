/*
 * Checks how a level's metadata record is cleared, written to XML and read back. Records go
 * through the serializer to a tree and from there to text, which is compared literally; the way
 * back parses that text into a second record. Escaping belongs to the writing step, so the record
 * itself holds plain text throughout. Reading changes just those fields that the element supplies.
 */
#include "quillo_full/utils/levelmetadata.h"

#include <gtest/gtest.h>

#include "tests/quillo_full/leveltestutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using namespace test;

// The CXmlTree holds the new node for the length of the call, so callers get plain text and have
// nothing to release.
std::string WriteText(const CLevelMetadata& metadata)
{
	CXmlTree tree( vorn::ObjectToXmlNode( metadata, "MetaData" ) );
	return XmlFileText( tree.get() );
}

TEST(LevelMetadataTest, ClearGivesAnEditableRecordOfEmptyTexts)
{
	CLevelMetadata metadata;
	metadata.author = "someone";
	metadata.levelName = "name";
	metadata.fullVersion = true;
	metadata.editable = false;
	metadata.Clear();
	// The joined string is empty only if each of the six texts is.
	EXPECT_EQ( "", metadata.uid + metadata.author + metadata.dateCreated + metadata.gameVersion + metadata.levelName +
		metadata.levelDescription );
	EXPECT_FALSE( metadata.fullVersion );
	EXPECT_TRUE( metadata.editable );
}

TEST(LevelMetadataTest, TextsWithMarkupAreWrittenEscapedOnceAndReadBackUnchanged)
{
	CLevelMetadata metadata;
	metadata.uid = "u1";
	metadata.author = "Tom & Jerry";
	metadata.dateCreated = "Mon,Jan 05,10:15 AM";
	metadata.gameVersion = "01.08.00";
	metadata.levelName = "a&b<c>";
	metadata.levelDescription = "it's \"hard\" & <fun>";
	metadata.fullVersion = true;

	const std::string text = WriteText( metadata );
	EXPECT_EQ( "<MetaData full_version=\"1\" is_editable=\"1\" >\n"
		"  <UID>\n    u1\n  </UID>\n"
		"  <Author>\n    Tom &amp; Jerry\n  </Author>\n"
		"  <DateCreated>\n    Mon,Jan 05,10:15 AM\n  </DateCreated>\n"
		"  <GameVersion>\n    01.08.00\n  </GameVersion>\n"
		"  <LevelName>\n    a&amp;b&lt;c&gt;\n  </LevelName>\n"
		"  <LevelDescription>\n    it's \"hard\" &amp; &lt;fun&gt;\n  </LevelDescription>\n"
		"</MetaData>\n", text );
	// The record keeps its plain texts: saving again writes the same.
	EXPECT_EQ( "a&b<c>", metadata.levelName );
	// Had writing escaped the record in place, the second pass would turn "&amp;" into
	// "&amp;amp;".
	EXPECT_EQ( text, WriteText( metadata ) );

	CXmlTree tree = ParseXml( text );
	CLevelMetadata read;
	vorn::XmlNodeToObject( tree.get(), read );
	EXPECT_EQ( "u1", read.uid );
	EXPECT_EQ( "Tom & Jerry", read.author );
	EXPECT_EQ( "Mon,Jan 05,10:15 AM", read.dateCreated );
	EXPECT_EQ( "01.08.00", read.gameVersion );
	EXPECT_EQ( "a&b<c>", read.levelName );
	EXPECT_EQ( "it's \"hard\" & <fun>", read.levelDescription );
	EXPECT_TRUE( read.fullVersion );
	EXPECT_TRUE( read.editable );
	// Writing the record read back closes the circle, and also shows that the line breaks and
	// indents around the texts were not taken into them.
	EXPECT_EQ( text, WriteText( read ) );
}

TEST(LevelMetadataTest, ReadingKeepsWhatTheElementDoesNotGive)
{
	CLevelMetadata metadata;
	metadata.author = "kept";
	metadata.levelName = "old name";
	// Set against the default of true, so that a reader that resets absent attributes would be
	// caught.
	metadata.editable = false;
	CXmlTree tree = ParseXml( "<MetaData full_version=\"1\"><LevelName>new name</LevelName></MetaData>" );
	vorn::XmlNodeToObject( tree.get(), metadata );
	EXPECT_EQ( "kept", metadata.author );
	EXPECT_EQ( "new name", metadata.levelName );
	EXPECT_FALSE( metadata.editable );
	EXPECT_TRUE( metadata.fullVersion );
}

} // namespace
} // namespace quillo
