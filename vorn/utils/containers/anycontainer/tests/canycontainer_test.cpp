// Built-in self-test of the holder of one value of any type, run by the
// "unittest" task: typed reads, reads through the text, and empty containers.
#include <string>
#include <vector>

#include "vorn/tester/testtable.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace vorn {
namespace test {

// A value class without a text form.
struct CAnyContainerTestValue
{
	int value;
};

} // namespace test

namespace {

using test::CAnyContainerTestValue;

// Every number type, bool and text read from a container holding 1 or "1".
bool ReadsOneEverywhere( const CAnyContainer& box )
{
	return CAnyContainerCast< int >( box ) == 1 && CAnyContainerCast< unsigned int >( box ) == 1u &&
		CAnyContainerCast< float >( box ) == 1.0f && CAnyContainerCast< double >( box ) == 1.0 &&
		CAnyContainerCast< short >( box ) == 1 && CAnyContainerCast< long >( box ) == 1L &&
		CAnyContainerCast< bool >( box ) && CAnyContainerCast< std::string >( box ) == "1";
}

int CAnyContainerTest()
{
	{
		CAnyContainer a;
		VORN_TEST_ASSERT( a.GetTypeName().empty() && a.ToString().empty() );

		a = 1;
		VORN_TEST_ASSERT( CAnyContainerCast< int >( a ) == 1 );
		a = 2u;
		VORN_TEST_ASSERT( CAnyContainerCast< unsigned int >( a ) == 2u );
		a = std::string( "Sparky" );
		VORN_TEST_ASSERT( CAnyContainerCast< std::string >( a ) == "Sparky" );

		a = CAnyContainer();
		VORN_TEST_ASSERT( a.IsEmpty() && a.GetTypeName().empty() && a.ToString().empty() );

		// The held type is exactly the class, so the cast needs no text.
		a = CAnyContainerTestValue{ 5 };
		VORN_TEST_ASSERT( CAnyContainerCast< CAnyContainerTestValue >( a ).value == 5 );
		VORN_TEST_ASSERT( a.ToString().empty() );
	}
	{
		CAnyContainer b = 1;
		VORN_TEST_ASSERT( ReadsOneEverywhere( b ) );
		// Nothing is read into the class from another type; the cast gives
		// a default value of it.
		VORN_TEST_ASSERT( CAnyContainerCast< CAnyContainerTestValue >( b ).value == 0 );

		b = std::string( "1" );
		VORN_TEST_ASSERT( ReadsOneEverywhere( b ) );
		VORN_TEST_ASSERT( CAnyContainerCast< CAnyContainerTestValue >( b ).value == 0 );
	}
	{
		const CAnyContainer number( 1 );
		const CAnyContainer text( std::string( "2" ) );
		VORN_TEST_ASSERT( number.ToString() == "1" && text.ToString() == "2" );
	}
	{
		std::vector< CAnyContainer > boxes;
		boxes.push_back( CAnyContainer( 0 ) );
		boxes.push_back( CAnyContainer( std::string( "1" ) ) );
		boxes.push_back( CAnyContainer( 2 ) );
		boxes.push_back( CAnyContainer( CAnyContainerTestValue{ 3 } ) );
		VORN_TEST_ASSERT( CAnyContainerCast< int >( boxes[ 0 ] ) == 0 && CAnyContainerCast< int >( boxes[ 1 ] ) == 1 );
		VORN_TEST_ASSERT( CAnyContainerCast< int >( boxes[ 2 ] ) == 2 );
		VORN_TEST_ASSERT( CAnyContainerCast< CAnyContainerTestValue >( boxes[ 3 ] ).value == 3 );
	}
	return 0;
}

VORN_REGISTER_TEST( "CAnyContainerTest", &CAnyContainerTest );

} // namespace
} // namespace vorn
