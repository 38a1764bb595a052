// The locales: the installed languages and their names, the language of the
// game options, texts by key, and the shipped English texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "quillo_full/locales.h"
#include "quillo_full/options/globaloptions.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/consolequote.h"
#include "vorn/utils/localization/localization.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

const char* const ENGLISH =
	"<LocalizationData language=\"English\">\n"
	"  <Entry id=\"LOL_LOCALE\">English</Entry>\n"
	"  <Entry id=\"LOL_CLOSE\">Close</Entry>\n"
	"</LocalizationData>\n";
const char* const FINNISH =
	"<!--\n"
	"language=\"ignored: the marker starts the line\"\n"
	"-->\n"
	"<LocalizationData language=\"Suomi\">\n"
	"  <Entry id=\"LOL_CLOSE\">Sulje</Entry>\n"
	"</LocalizationData>\n";

// Every test runs in an installation folder and a HOME of its own, with
// fresh locales and a fresh text table; the game options say "en".
class LocalesTest : public test::ProgressFolderTest
{
protected:
	void SetUp() override
	{
		test::ProgressFolderTest::SetUp();
		fs::create_directories( fs::path( "data" ) / "locales" );
		ResetLocales();
		vorn::CLocalization::DeleteSingleton();
		GameOptions().language = "en";
	}

	void TearDown() override
	{
		ResetLocales();
		vorn::CLocalization::DeleteSingleton();
		test::ProgressFolderTest::TearDown();
	}

	static void WriteLocale(const std::string& code, const std::string& text)
	{
		vorn::test::WriteTextFile( LocaleFileName( code ), text );
	}
};

TEST_F(LocalesTest, TheFirstTextFindsTheLanguagesOnce)
{
	WriteLocale( "en", ENGLISH );
	WriteLocale( "fi", FINNISH );
	// Only two lowercase letters make a language file.
	WriteLocale( "EN", ENGLISH );
	WriteLocale( "eng", ENGLISH );

	vorn::test::CLogCapture log;
	EXPECT_EQ( "Close", Localize( "LOL_CLOSE" ) );
	EXPECT_EQ( std::vector< std::string >( { "Locales: ", "  en", "  fi", "Locales done" } ), log.Texts() );
	EXPECT_EQ( "en", GetLanguage() );
	const std::map< std::string, std::string > names = { { "en", "English" }, { "fi", "Suomi" } };
	EXPECT_EQ( names, GetLocaleNames() );

	// A key without a text is its own text; nothing is searched again.
	EXPECT_EQ( "LOL_NO_SUCH_TEXT", Localize( "LOL_NO_SUCH_TEXT" ) );
	EXPECT_EQ( 4u, log.Lines().size() );

	SetLanguage( "fi" );
	EXPECT_EQ( "Sulje", Localize( "LOL_CLOSE" ) );
	EXPECT_EQ( "LOL_LOCALE", Localize( "LOL_LOCALE" ) );
	EXPECT_EQ( "fi", GetLanguage() );
}

TEST_F(LocalesTest, TheOptionsChooseTheLanguageWhenTheLocalesStart)
{
	WriteLocale( "en", ENGLISH );
	WriteLocale( "fi", FINNISH );
	SetLanguage( "fi" );
	EXPECT_EQ( "fi", GetLanguage() );
	EXPECT_EQ( "English", Localize( "LOL_LOCALE" ) );
	EXPECT_EQ( "en", GetLanguage() );

	// The code names a file: anything but two lowercase letters is English.
	for( const char* code : { "../../x", "FI", "f", "fin", "" } )
	{
		ResetLocales();
		GameOptions().language = code;
		vorn::test::CLogCapture log;
		EXPECT_EQ( "Close", Localize( "LOL_CLOSE" ) ) << code;
		EXPECT_EQ( "en", GetLanguage() ) << code;
		int complaints = 0;
		for( const std::string& text : log.Texts() )
			complaints += text.find( "Locales: the language" ) == 0;
		EXPECT_EQ( 1, complaints ) << code;
	}
}

TEST_F(LocalesTest, WithoutLanguageFilesTheKeysAreTheTexts)
{
	vorn::test::CLogCapture log;
	EXPECT_EQ( "LOL_CLOSE", Localize( "LOL_CLOSE" ) );
	const size_t lines = log.Lines().size();
	EXPECT_TRUE( GetLocaleNames().empty() );
	EXPECT_EQ( "LOL_OK", Localize( "LOL_OK" ) );
	EXPECT_EQ( lines, log.Lines().size() );
}

TEST_F(LocalesTest, DisplayNamesComeFromTheFirstLineThatNamesOne)
{
	struct Case
	{
		const char* text;
		const char* name;
	};
	const Case cases[] = {
		{ "<LocalizationData language=\"Deutsch\">\n", "Deutsch" },
		{ "language=\"Alone\"\n", "" },
		{ "language=\"First\"\n<Root language=\"Second\">\n", "Second" },
		{ "<Root language=\"Open\n<Root language=\"Closed\">\n", "Closed" },
		{ "<Root>\n<Entry id=\"x\">y</Entry>\n", "" },
		{ "<Root language=\"\">\n", "" },
	};
	for( const Case& c : cases )
	{
		vorn::test::WriteTextFile( "name.xml", c.text );
		EXPECT_EQ( c.name, ReadLocaleDisplayName( "name.xml" ) ) << c.text;
	}
	EXPECT_EQ( "", ReadLocaleDisplayName( "no_such_file.xml" ) );
}

// The English texts shipped with the game.
class EnglishLocaleTest : public ::testing::Test
{
protected:
	static std::string Shipped() { return std::string( QUILLO_SOURCE_DIR ) + "/data/locales/en.xml"; }
};

TEST_F(EnglishLocaleTest, EveryTextCanBeShownAndPassedOn)
{
	EXPECT_EQ( "English", ReadLocaleDisplayName( Shipped() ) );

	// One entry a line: the reader drops line breaks inside a text.
	std::ifstream file( Shipped() );
	int entryLines = 0;
	for( std::string line; std::getline( file, line ); )
	{
		if( line.find( "<Entry" ) == std::string::npos )
			continue;
		++entryLines;
		EXPECT_NE( std::string::npos, line.find( "</Entry>" ) ) << line;
	}

	vorn::CXmlNode* root = vorn::LoadXmlTree( Shipped() );
	ASSERT_NE( nullptr, root );
	EXPECT_EQ( "LocalizationData", root->GetName() );
	EXPECT_EQ( entryLines, root->GetChildCount() );
	std::set< std::string > ids;
	for( int i = 0; i < root->GetChildCount(); ++i )
	{
		const vorn::CXmlNode* entry = root->GetChild( i );
		const std::string id = entry->HasAttribute( "id" ) ? vorn::AnyToString( entry->GetAttribute( "id" ) ) : "";
		const std::string text = entry->GetContent();
		EXPECT_EQ( "Entry", entry->GetName() );
		EXPECT_EQ( 0u, id.find( "LOL_" ) ) << id;
		EXPECT_TRUE( ids.insert( id ).second ) << "twice: " << id;
		EXPECT_FALSE( text.empty() ) << id;
		// The font has only the printable ASCII glyphs, and pop-up texts
		// travel inside quoted console arguments.
		for( char c : text )
			EXPECT_TRUE( c >= ' ' && c <= '~' ) << id;
		EXPECT_TRUE( vorn::IsQuotableConsoleText( text ) ) << id;
	}
	vorn::ReleaseXmlNode( root );

	vorn::CLocalization table;
	ASSERT_TRUE( table.Load( Shipped() ) );
	EXPECT_EQ( "English", table.GetString( "LOL_LOCALE" ) );
	// The web interface names an element of the user-info file with it.
	EXPECT_TRUE( std::regex_match( table.GetString( "LOL_PASSWORD_2" ), std::regex( "[A-Za-z_][A-Za-z0-9_.-]*" ) ) );
}

TEST_F(EnglishLocaleTest, EveryKeyTheGameAsksForHasAText)
{
	vorn::CLocalization table;
	ASSERT_TRUE( table.Load( Shipped() ) );
	const std::regex key( "\"(LOL_[^\"\\s]+)\"" );
	int asked = 0;
	for( const fs::directory_entry& entry : fs::recursive_directory_iterator( std::string( QUILLO_SOURCE_DIR ) + "/quillo_full" ) )
	{
		const std::string extension = entry.path().extension().string();
		if( !entry.is_regular_file() || ( extension != ".cpp" && extension != ".h" ) )
			continue;
		const std::string source = vorn::test::ReadTextFile( entry.path().string() );
		for( std::sregex_iterator match( source.begin(), source.end(), key ), end; match != end; ++match )
		{
			const std::string id = ( *match )[ 1 ];
			++asked;
			EXPECT_NE( id, table.GetString( id ) ) << entry.path() << " asks for " << id;
		}
	}
	RecordProperty( "keys_asked", asked );
}

} // end of anonymous namespace
} // end of namespace quillo
