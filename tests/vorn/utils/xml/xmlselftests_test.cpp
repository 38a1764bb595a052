/*
 * Looks up CXmlTest in the CTester singleton's registry, runs it by index and expects a result of
 * 0; the count at the end fails the test if it was registered twice or not at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/vorn/tester/scratchworkingfolder.h"
#include "vorn/tester/tester.h"

namespace vorn {
namespace {

TEST( XmlSelfTests, RegisteredBeforeMainAndPassing )
{
	// The test writes into the working folder.
	test::CScratchWorkingFolder folder( "xmlselftest" );
	tester::CTester* registry = tester::CTester::GetSingleton();
	int found = 0;
	for( int i = 0; i < registry->GetTestCount(); ++i )
	{
		if( registry->GetTestName( i ) != "CXmlTest" )
			continue;
		++found;
		EXPECT_EQ( 0, registry->RunTest( i ) );
		EXPECT_EQ( "..\\..\\Source\\vorn\\utils\\xml\\tests\\xml_tester", registry->GetTestFile( i ) );
	}
	EXPECT_EQ( 1, found );
}

} // namespace
} // namespace vorn
