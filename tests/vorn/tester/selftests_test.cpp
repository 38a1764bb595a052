// The engine's built-in self-tests as the "unittest" task runs them, with
// every library that carries some linked in.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tester/scratchworkingfolder.h"
#include "vorn/log.h"
#include "vorn/tester/tester.h"
#include "vorn/tester/testertask.h"
#include "vorn/tester/testtable.h"

namespace vorn {
namespace tester {
namespace {

using test::CLogCapture;
using test::CScratchWorkingFolder;
using Line = std::pair< std::string, int >;
using Lines = std::vector< Line >;

const std::string ourDashes = "------------------------------------------------------------------ ";
const Line ourMissingSpriteFile = { "Unable to open xml-file: temp/test_sprite.xml", CLog::LINE_ERROR };

int IndexOf( const std::string& name )
{
	CTester* registry = CTester::GetSingleton();
	for( int i = 0; i < registry->GetTestCount(); ++i )
	{
		if( registry->GetTestName( i ) == name )
			return i;
	}
	return -1;
}

// The lines of a run in which every test of the table passes; the XML test
// first tries a file that it never writes.
Lines PassingRun( const Lines& failures, bool allPassed )
{
	Lines lines = { { "Vorn tester...", CLog::LINE_NORMAL }, { ourDashes, CLog::LINE_NORMAL }, { "", CLog::LINE_INDENT } };
	for( const TestTableEntry& entry : ourTestTable )
	{
		if( std::string( entry.name ) == "CXmlTest" )
			lines.push_back( ourMissingSpriteFile );
		lines.push_back( { std::string( entry.name ) + " [OK]", CLog::LINE_NORMAL } );
	}
	lines.insert( lines.end(), failures.begin(), failures.end() );
	lines.push_back( { "", CLog::LINE_UNINDENT } );
	lines.push_back( { ourDashes, CLog::LINE_NORMAL } );
	if( allPassed )
		lines.push_back( { "All tests OK", CLog::LINE_NORMAL } );
	else
		lines.push_back( { "Some of the tests failed miserably", CLog::LINE_ERROR } );
	lines.push_back( { "", CLog::LINE_NORMAL } );
	return lines;
}

TEST( BuiltInSelfTests, EachTestOfTheTableRegistersOnceInTheTablesOrderUnderItsFile )
{
	CTester* registry = CTester::GetSingleton();
	ASSERT_EQ( ourTestTableSize, registry->GetTestCount() );
	std::set< std::string > files;
	for( int i = 0; i < ourTestTableSize; ++i )
	{
		EXPECT_EQ( ourTestTable[ i ].name, registry->GetTestName( i ) ) << i;
		EXPECT_EQ( ourTestTable[ i ].file, registry->GetTestFile( i ) ) << i;
		EXPECT_EQ( 0u, registry->GetTestFile( i ).find( "..\\..\\Source\\vorn\\" ) ) << registry->GetTestFile( i );
		files.insert( registry->GetTestFile( i ) );
	}
	// Every path names one of the engine's source files, with the
	// backslashes read as folder separators.
	const std::filesystem::path root = std::filesystem::path( VORN_SOURCE_DIR );
	for( std::string file : files )
	{
		file = file.substr( std::string( "..\\..\\Source\\" ).size() );
		for( char& c : file )
			c = c == '\\' ? '/' : c;
		EXPECT_TRUE( std::filesystem::exists( root / ( file + ".cpp" ) ) ) << file;
	}
}

TEST( BuiltInSelfTests, EveryTestPassesAndTheRunLogsEachInTheTablesOrder )
{
	CScratchWorkingFolder folder( "passing" );
	CLogCapture log;
	EXPECT_TRUE( CTesterTask::RunTests() );
	EXPECT_EQ( PassingRun( {}, true ), log.Lines() );
}

std::string ReadWhole( const std::string& path )
{
	std::ifstream file( path, std::ios::binary );
	return std::string( std::istreambuf_iterator< char >( file ), std::istreambuf_iterator< char >() );
}

bool IsEmptyFolder( const std::filesystem::path& folder )
{
	return std::filesystem::is_directory( folder ) && std::filesystem::is_empty( folder );
}

// A run writes its files into a throw-away working folder of the system's
// temporary folder, which is gone afterwards: the folder the program runs
// in gets no "temp", and files of the same names there stay as they were.
TEST( BuiltInSelfTests, ARunLeavesNothingInTheWorkingFolder )
{
	CScratchWorkingFolder folder( "untouched" );
	const std::filesystem::path scratch = std::filesystem::path( ::testing::TempDir() ) / "selftests_tmp";
	std::filesystem::remove_all( scratch );
	std::filesystem::create_directories( scratch );
	const char* previousTmp = std::getenv( "TMPDIR" );
	const std::string keptTmp = previousTmp ? previousTmp : "";
	setenv( "TMPDIR", scratch.c_str(), 1 );

	EXPECT_TRUE( CTesterTask::RunTests() );
	EXPECT_FALSE( std::filesystem::exists( "temp" ) );
	EXPECT_EQ( folder.Path(), std::filesystem::current_path() );
	EXPECT_TRUE( IsEmptyFolder( scratch ) );

	std::filesystem::create_directory( "temp" );
	std::ofstream( "temp/test_xml.xml" ) << "<Mine />\n";
	EXPECT_TRUE( CTesterTask::RunTests() );
	EXPECT_EQ( "<Mine />\n", ReadWhole( "temp/test_xml.xml" ) );
	EXPECT_FALSE( std::filesystem::exists( "temp/textsprite.xml" ) );
	EXPECT_TRUE( IsEmptyFolder( scratch ) );

	// Where no throw-away folder can be made, the run says so and writes
	// into the working folder.
	setenv( "TMPDIR", ( scratch / "missing" ).c_str(), 1 );
	CLogCapture log;
	EXPECT_TRUE( CTesterTask::RunTests() );
	EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( "Built-in tests: unable to make a throw-away folder, the tests write into the working folder" ) );
	EXPECT_TRUE( std::filesystem::is_regular_file( "temp/textsprite.xml" ) );

	if( previousTmp )
		setenv( "TMPDIR", keptTmp.c_str(), 1 );
	else
		unsetenv( "TMPDIR" );
}

// A second start of the task finds what the first one left behind: the
// singletons' instances.
TEST( BuiltInSelfTests, ASecondRunPasses )
{
	CScratchWorkingFolder folder( "twice" );
	EXPECT_TRUE( CTesterTask::RunTests() );
	CLogCapture log;
	EXPECT_TRUE( CTesterTask::RunTests() );
	EXPECT_EQ( PassingRun( {}, true ), log.Lines() );
}

// The file-writing tests fail, with a log line, where their folder cannot
// be made or written into; the run goes on.
struct FolderCase
{
	const char* name;
	bool removeWorkingFolder;
	bool tempIsAFile;
	Line logged;
};

TEST( BuiltInSelfTests, TestsThatWriteFilesFailWithALogLineWhereTheyCannot )
{
	const FolderCase cases[] = {
		{ "working folder gone", true, false,
			{ "Built-in tests: unable to create the folder temp in the working folder", CLog::LINE_ERROR } },
		{ "temp is a file", false, true, { "Unable to write xml-file: temp/", CLog::LINE_ERROR } },
	};
	for( const FolderCase& c : cases )
	{
		for( const char* testName : { "CXmlTest", "CTextSpriteTest" } )
		{
			CScratchWorkingFolder folder( "unwritable" );
			if( c.removeWorkingFolder )
			{
				std::filesystem::create_directory( "gone" );
				std::filesystem::current_path( "gone" );
				std::filesystem::remove( folder.Path() / "gone" );
			}
			if( c.tempIsAFile )
				std::ofstream( "temp" ) << "not a folder";

			const int index = IndexOf( testName );
			ASSERT_GE( index, 0 );
			CLogCapture log;
			CTester* registry = CTester::GetSingleton();
			EXPECT_NE( 0, registry->RunTest( index ) ) << c.name << ", " << testName;
			EXPECT_FALSE( registry->GetFailedAssert().empty() ) << c.name << ", " << testName;
			bool logged = false;
			for( const Line& line : log.Lines() )
				logged = logged || ( line.first.compare( 0, c.logged.first.size(), c.logged.first ) == 0 && line.second == c.logged.second );
			EXPECT_TRUE( logged ) << c.name << ", " << testName;
		}
	}
}

int ourInjectedRuns = 0;

int InjectedFailure()
{
	++ourInjectedRuns;
	return 1;
}

int ourInjectedCheckLine = 0;

int InjectedFailedCheck()
{
	ourInjectedCheckLine = __LINE__ + 1;
	VORN_TEST_ASSERT( ourInjectedRuns == 0 );
	return 0;
}

int InjectedPass()
{
	return 0;
}

// Compares in a child process, so that the injected tests never reach the
// registry of the other tests; the child answers 0 when the lines match.
void RunWithInjectedFailures()
{
	CScratchWorkingFolder folder( "injected" );
	CTester failure( &InjectedFailure, "InjectedFailure", "..\\..\\Source\\vorn\\tester\\tests\\injected_test" );
	CTester failedCheck( &InjectedFailedCheck, "InjectedFailedCheck", "..\\..\\Source\\vorn\\tester\\tests\\injected_test" );
	CTester pass( &InjectedPass, "InjectedPass", "..\\..\\Source\\vorn\\tester\\tests\\injected_test" );

	CLogCapture log;
	const bool passed = CTesterTask::RunTests();
	const Lines failures = {
		{ "InjectedFailure FAILED!", CLog::LINE_ERROR },
		{ " in the file ..\\..\\Source\\vorn\\tester\\tests\\injected_test.", CLog::LINE_ERROR },
		{ "", CLog::LINE_NORMAL },
		{ " on the following test assert: ", CLog::LINE_ERROR },
		{ "", CLog::LINE_ERROR },
		{ "InjectedFailedCheck FAILED!", CLog::LINE_ERROR },
		{ " in the file ..\\..\\Source\\vorn\\tester\\tests\\injected_test.", CLog::LINE_ERROR },
		{ "", CLog::LINE_NORMAL },
		{ " on the following test assert: ourInjectedRuns == 0", CLog::LINE_ERROR },
		{ "line " + std::to_string( ourInjectedCheckLine ), CLog::LINE_ERROR },
		{ "InjectedPass [OK]", CLog::LINE_NORMAL },
	};
	const Lines expected = PassingRun( failures, false );
	if( passed || ourInjectedRuns != 1 || log.Lines() != expected )
	{
		for( const Line& line : log.Lines() )
			std::cerr << line.second << " " << line.first << "\n";
		std::_Exit( 1 );
	}
	std::_Exit( 0 );
}

TEST( BuiltInSelfTests, InjectedFailuresAreReportedAndTheOtherTestsStillRun )
{
	EXPECT_EXIT( RunWithInjectedFailures(), ::testing::ExitedWithCode( 0 ), "" );
}

} // namespace
} // namespace tester
} // namespace vorn
