/*
 * Loads small XML files of texts into localization tables and checks what lookups return
 * afterwards: after a good load, a second one, a failed one and a round trip through an XML tree.
 * Each test writes its files into a temporary folder of its own, made before the test and removed
 * after it. The process-wide table is deleted at the same point, so that texts put there by one
 * test cannot reach the next.
 */
#include "vorn/utils/localization/localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace {

class LocalizationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// mkdtemp writes the final name over the X's, so this has to be a writable array and not a
		// pointer to a literal.
		char folder[] = "/tmp/vorn_locale_XXXXXX";
		ASSERT_NE(nullptr, mkdtemp(folder));
		m_folder = folder;
	}

	void TearDown() override
	{
		const std::string command = "rm -rf '" + m_folder + "'";
		EXPECT_EQ(0, std::system(command.c_str()));
		CLocalization::DeleteSingleton();
	}

	std::string Write(const std::string& name, const std::string& text)
	{
		const std::string path = m_folder + "/" + name;
		// The temporary stream closes at the end of the statement, so the text is on disk before
		// the path is handed to Load.
		std::ofstream(path) << text;
		return path;
	}

	std::string m_folder;
};

TEST_F(LocalizationTest, LooksUpTextsWithTheIdAsFallback)
{
	CLocalization locale;
	ASSERT_TRUE(locale.Load(Write("en.xml",
								  "<Locales>\n"
								  "  <Entry id=\"LOL_ERROR\">Error</Entry>\n"
								  "  <Entry id=\"LOL_A\">x</Entry>\n"
								  "  <Entry id=\"LOL_A\">y</Entry>\n"
								  "  <Entry id=\"LOL_a\">lower</Entry>\n"
								  "  <Other id=\"LOL_OTHER\">skipped</Other>\n"
								  "  <Entry id=\"LOL_AMP\">Tom &amp; Jerry</Entry>\n"
								  "</Locales>\n")));
	// Of two entries with the same id the first wins, ids are case-sensitive, and an id without an
	// entry comes back as its own text.
	const struct
	{
		const char* id;
		const char* text;
	} cases[] = {
		{"LOL_ERROR", "Error"},
		{"LOL_A", "x"},
		{"LOL_a", "lower"},
		{"LOL_OTHER", "LOL_OTHER"},
		{"LOL_AMP", "Tom & Jerry"},
		{"LOL_MISSING", "LOL_MISSING"},
		{"", ""},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(c.text, locale.GetString(c.id)) << c.id;
	}
	// Five Entry elements with LOL_A counted once make 4; the failed lookups above added nothing.
	EXPECT_EQ(4u, locale.GetCount());
}

TEST_F(LocalizationTest, EntryWithoutIdHasTheEmptyId)
{
	CLocalization locale;
	ASSERT_TRUE(locale.Load(Write("noid.xml", "<Locales><Entry>nameless</Entry></Locales>")));
	EXPECT_EQ("nameless", locale.GetString(""));
}

TEST_F(LocalizationTest, SecondLoadReplacesAndMissingFileKeeps)
{
	CLocalization locale;
	ASSERT_TRUE(locale.Load(Write("a.xml", "<Locales><Entry id=\"ONE\">1</Entry><Entry id=\"TWO\">2</Entry></Locales>")));
	ASSERT_TRUE(locale.Load(Write("b.xml", "<Locales><Entry id=\"TWO\">zwei</Entry></Locales>")));
	// A load replaces the whole table and does not merge: ONE is gone, so its id comes back.
	EXPECT_EQ("ONE", locale.GetString("ONE"));
	EXPECT_EQ("zwei", locale.GetString("TWO"));

	EXPECT_FALSE(locale.Load(m_folder + "/missing.xml"));
	EXPECT_EQ("zwei", locale.GetString("TWO"));
}

TEST_F(LocalizationTest, FileWithoutElementKeepsTheTexts)
{
	CLocalization locale;
	ASSERT_TRUE(locale.Load(Write("a.xml", "<Locales><Entry id=\"ONE\">1</Entry></Locales>")));
	for (const char* broken : {"", "not xml at all", "   \n\n"})
	{
		// The result is left unchecked here; what counts is that the old text survives.
		locale.Load(Write("broken.xml", broken));
		EXPECT_EQ("1", locale.GetString("ONE")) << broken;
	}
}

TEST_F(LocalizationTest, TruncatedFileIsRefusedAndTheEntriesBeforeStay)
{
	CLocalization locale;
	ASSERT_TRUE(locale.Load(Write("a.xml", "<Locales><Entry id=\"ONE\">1</Entry></Locales>")));
	EXPECT_FALSE(locale.Load(Write("cut.xml", "<Locales>\n  <Entry id=\"TWO\">2</Entry>\n  <Entry id=\"THR")));
	// TWO was complete before the cut, yet it is not taken over: a refused file changes nothing.
	EXPECT_EQ("TWO", locale.GetString("TWO"));
	EXPECT_EQ("1", locale.GetString("ONE"));
}

TEST_F(LocalizationTest, WritesAndReadsBackInIdOrder)
{
	CLocalization original;
	ASSERT_TRUE(original.Load(Write("a.xml",
									"<Locales><Entry id=\"B\">bee</Entry><Entry id=\"A\">ay</Entry></Locales>")));
	CXmlNode* root = ObjectToXmlNode(original, "Locales");
	ASSERT_EQ(2, root->GetChildCount());
	EXPECT_EQ("A", CAnyContainerCast<std::string>(root->GetChild(0)->GetAttribute("id")));
	EXPECT_EQ("ay", root->GetChild(0)->GetContent());
	const std::string path = m_folder + "/written.xml";
	ASSERT_TRUE(SaveXmlTree(root, path));
	// The tree is still the test's to release after saving; the copy below reads from the file
	// alone.
	ReleaseXmlNode(root);

	CLocalization copy;
	ASSERT_TRUE(copy.Load(path));
	EXPECT_EQ("bee", copy.GetString("B"));
	EXPECT_EQ("ay", copy.GetString("A"));
}

TEST_F(LocalizationTest, SharedTable)
{
	CLocalization* table = CLocalization::GetSingleton();
	EXPECT_EQ(table, CLocalization::GetSingleton());
	EXPECT_EQ("LOL_X", table->GetString("LOL_X"));
	ASSERT_TRUE(table->Load(Write("x.xml", "<Locales><Entry id=\"LOL_X\">ex</Entry></Locales>")));
	EXPECT_EQ("ex", CLocalization::GetSingleton()->GetString("LOL_X"));

	// Lookups go through GetSingleton again, since the new table has taken the place of the one
	// behind the older pointer.
	CLocalization::SetSingleton(new CLocalization);
	EXPECT_EQ("LOL_X", CLocalization::GetSingleton()->GetString("LOL_X"));
}

}  // namespace
}  // namespace vorn
