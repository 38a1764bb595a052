// Built-in self-test of the fixed-size array, run by the "unittest" task: its
// elements are built, copied and destroyed exactly as often as they should.
#include "vorn/tester/testtable.h"
#include "vorn/utils/containers/staticarray/staticarray.h"

namespace vorn {
namespace test {

// Counts its live instances.
class CStaticArrayTestObject
{
public:
	CStaticArrayTestObject() : value( 0 ) { ++ourLiveCount; }
	CStaticArrayTestObject( int value_ ) : value( value_ ) { ++ourLiveCount; }
	// Copies have to count too, since the destructor lowers the count for each instance, however
	// it was built.
	CStaticArrayTestObject( const CStaticArrayTestObject& other ) : value( other.value ) { ++ourLiveCount; }
	// Assignment creates no instance, so it leaves the count alone.
	CStaticArrayTestObject& operator=( const CStaticArrayTestObject& other ) = default;
	~CStaticArrayTestObject() { --ourLiveCount; }

	int value;
	static int ourLiveCount;
};

int CStaticArrayTestObject::ourLiveCount = 0;

} // namespace test

namespace {

typedef CStaticArray< test::CStaticArrayTestObject, 5 > Array;

bool Holds( const Array& array, const int ( &values )[ 5 ] )
{
	for( int i = 0; i < 5; ++i )
	{
		if( array[ i ].value != values[ i ] )
			return false;
	}
	return true;
}

int CStaticArrayTester()
{
	// A reference, so each assertion below reads the counter as it is then, while the next line
	// keeps a fixed copy to measure from.
	const int& live = test::CStaticArrayTestObject::ourLiveCount;
	const int before = live;
	const int zeros[ 5 ] = { 0, 0, 0, 0, 0 };
	const int ascending[ 5 ] = { 0, 1, 2, 3, 4 };
	{
		Array a;
		VORN_TEST_ASSERT( live == before + 5 && Holds( a, zeros ) );
		// Each int becomes a temporary object that is assigned and destroyed within the statement,
		// so the count is back at five extra afterwards.
		for( int i = 0; i < 5; ++i )
			a[ i ] = i;
		VORN_TEST_ASSERT( live == before + 5 && Holds( a, ascending ) );

		Array b( a );
		VORN_TEST_ASSERT( live == before + 10 && Holds( b, ascending ) );
		{
			Array c;
			VORN_TEST_ASSERT( live == before + 15 );
			// Overwrites 0 to 4 with the zeros of c, which gives the later assignment from b
			// something to restore.
			a = c;
			VORN_TEST_ASSERT( Holds( a, zeros ) );
		}
		VORN_TEST_ASSERT( live == before + 10 );

		// Also shows that b kept its own elements while a was overwritten.
		a = b;
		VORN_TEST_ASSERT( live == before + 10 && Holds( a, ascending ) );
	}
	// Read after the block has ended, when a and b are destroyed.
	VORN_TEST_ASSERT( live == before );
	return 0;
}

VORN_REGISTER_TEST( "CStaticArrayTester", &CStaticArrayTester );

} // namespace
} // namespace vorn
