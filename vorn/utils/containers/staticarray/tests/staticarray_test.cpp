// Built-in self-test of the fixed-size array, run by the "unittest" task.
#include "vorn/tester/tester.h"
#include "vorn/utils/containers/staticarray/staticarray.h"

namespace vorn {
namespace test {

// Counts its live instances, so that construction and clearing of the array
// can be followed.
class CStaticArrayTestObject
{
public:
	CStaticArrayTestObject() : myValue( 0 ) { ++ourLiveCount; }
	CStaticArrayTestObject( int value ) : myValue( value ) { ++ourLiveCount; }
	CStaticArrayTestObject( const CStaticArrayTestObject& other ) : myValue( other.myValue ) { ++ourLiveCount; }
	CStaticArrayTestObject& operator=( const CStaticArrayTestObject& other ) = default;
	~CStaticArrayTestObject() { --ourLiveCount; }

	int myValue;
	static int ourLiveCount;
};

int CStaticArrayTestObject::ourLiveCount = 0;

} // namespace test

namespace {

int CStaticArrayTester()
{
	typedef CStaticArray< test::CStaticArrayTestObject, 5 > Array;
	int failures = 0;
	auto check = [ &failures ]( bool passed ) { failures += passed ? 0 : 1; };
	const int before = test::CStaticArrayTestObject::ourLiveCount;
	{
		Array first;
		check( test::CStaticArrayTestObject::ourLiveCount == before + 5 );
		for( int i = 0; i < 5; ++i )
			first[ i ] = i;

		Array second( first );
		Array* third = new Array;
		first.Clear();
		check( test::CStaticArrayTestObject::ourLiveCount == before + 15 );
		check( first[ 4 ].myValue == 0 );
		delete third;

		first = second;
		check( first[ 4 ].myValue == 4 );
	}
	check( test::CStaticArrayTestObject::ourLiveCount == before );
	return failures;
}

tester::CTester ourRegistration( &CStaticArrayTester, "CStaticArrayTester", "..\\..\\Source\\vorn\\utils\\containers\\staticarray\\tests\\staticarray_test" );

} // namespace
} // namespace vorn
