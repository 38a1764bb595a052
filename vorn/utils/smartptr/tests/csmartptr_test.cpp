// Built-in self-test of the reference-counted pointer, run by the "unittest"
// task: copies, assignments, self-assignment, pointers in lists and in a
// two-dimensional array. The objects count themselves, so that every step
// has a known number of live objects.
#include <list>

#include "vorn/tester/testtable.h"
#include "vorn/utils/containers/array2d/array2d.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
namespace test {

// Raised by the constructor and lowered by the destructor, so it shows at each step whether
// objects were deleted too early or too late.
int ourPointerTestLiveCount = 0;

class PointerTest
{
public:
	explicit PointerTest( int value_ ) : value( value_ ) { ++ourPointerTestLiveCount; }
	~PointerTest() { --ourPointerTestLiveCount; }

	int value;
};

} // namespace test

namespace {

using test::PointerTest;
typedef CSmartPtr< PointerTest > Pointer;
typedef CSmartPtrManager< PointerTest > Manager;

int IntSteps()
{
	typedef CSmartPtrManager< int > IntManager;
	// The handles below take this integer over, so it is not deleted by hand.
	int* first = new int( 1 );
	{
		CSmartPtr< int > p1( first );
		CSmartPtr< int > p2( p1 );
		// The copy has a cell of its own, which makes two cells for one integer.
		VORN_TEST_ASSERT( IntManager::GetSingleton()->GetHolderCount( first ) == 2 );

		int* second = new int( 2 );
		p2 = second;
		VORN_TEST_ASSERT( IntManager::GetSingleton()->GetHolderCount( first ) == 1 );
		VORN_TEST_ASSERT( IntManager::GetSingleton()->GetHolderCount( second ) == 1 );

		// The second int goes with its last cell; p2 keeps a cell of null.
		p2 = nullptr;
		// Only the address serves as a key here; the integer itself is already deleted.
		VORN_TEST_ASSERT( IntManager::GetSingleton()->GetHolderCount( second ) == 0 );
		// The manager counts cells of null under the null key like those of an object.
		VORN_TEST_ASSERT( IntManager::GetSingleton()->GetHolderCount( nullptr ) >= 1 && !p2.IsValid() );
	}
	VORN_TEST_ASSERT( IntManager::GetSingleton()->GetHolderCount( first ) == 0 );
	return 0;
}

int AssignmentSteps()
{
	// A reference, so it follows the counter through every step.
	const int& live = test::ourPointerTestLiveCount;
	{
		Pointer q1;
		Pointer q2( new PointerTest( 5 ) );
		VORN_TEST_ASSERT( live == 1 );
		q1 = q2;
		VORN_TEST_ASSERT( Manager::GetSingleton()->GetHolderCount( q1.Get() ) == 2 );

		// Each pass makes q2 drop its previous object and leaves it as the only holder of the new
		// one once temporary ends. After the last pass 24 lives through q2 and 5 through q1, which
		// makes two.
		for( int i = 0; i < 25; ++i )
		{
			Pointer temporary( new PointerTest( i ) );
			q2 = temporary;
		}
		VORN_TEST_ASSERT( live == 2 && q1->value == 5 && q2->value == 24 );
	}
	VORN_TEST_ASSERT( live == 0 );

	{
		Pointer q3( new PointerTest( 5 ) );
		PointerTest* held = q3.Get();
		Pointer& self = q3;
		// The assignment compares the pointers first and does nothing. Otherwise letting go of the
		// last handle would delete the object before it was attached again.
		q3 = self;
		VORN_TEST_ASSERT( live == 1 && q3.Get() == held && Manager::GetSingleton()->GetHolderCount( held ) == 1 );
	}
	VORN_TEST_ASSERT( live == 0 );
	return 0;
}

// Appends 5, 4, 3, 2, 1. Each temporary ends with its pass, so the list's copy is the sole handle.
void AppendFive( std::list< Pointer >& list )
{
	for( int value = 5; value >= 1; --value )
	{
		Pointer temporary( new PointerTest( value ) );
		list.push_back( temporary );
	}
}

int ListSteps()
{
	const int& live = test::ourPointerTestLiveCount;
	std::list< Pointer > l1;
	std::list< Pointer > l2;
	std::list< Pointer > l3;

	AppendFive( l1 );
	VORN_TEST_ASSERT( live == 5 );
	std::list< Pointer >::iterator i = l1.begin();
	++i;
	++i;
	++i;
	// Three steps from the front value 5 lead past 4 and 3 to 2.
	VORN_TEST_ASSERT( ( *i )->value == 2 );
	for( int n = 0; n < 5; ++n )
		l1.erase( l1.begin() );
	VORN_TEST_ASSERT( l1.empty() && live == 0 );

	AppendFive( l2 );
	l3.clear();
	// Copies the handles, not the objects: five objects stay alive with two handles each.
	l3.insert( l3.end(), l2.begin(), l2.end() );
	VORN_TEST_ASSERT( live == 5 && Manager::GetSingleton()->GetHolderCount( l3.front().Get() ) == 2 );
	for( int n = 0; n < 5; ++n )
		l2.erase( l2.begin() );
	// The handles in l3 alone must now keep all five objects alive.
	VORN_TEST_ASSERT( l2.empty() && live == 5 );
	l3.erase( l3.begin() );
	VORN_TEST_ASSERT( live == 4 && l3.front()->value == 4 );

	l3.clear();
	VORN_TEST_ASSERT( live == 0 );
	return 0;
}

// Makes six objects but leaves five: the second assignment to [1][0] drops the only handle of the
// object put there just before.
void AssignSix( CArray2D< Pointer >& array )
{
	array[ 0 ][ 0 ] = new PointerTest( 1 );
	array[ 0 ][ 1 ] = new PointerTest( 2 );
	array[ 0 ][ 2 ] = new PointerTest( 3 );
	array[ 1 ][ 0 ] = new PointerTest( 4 );
	array[ 1 ][ 0 ] = new PointerTest( 4 );
	array[ 2 ][ 0 ] = new PointerTest( 5 );
}

int ArraySteps()
{
	const int& live = test::ourPointerTestLiveCount;
	CArray2D< Pointer > a;
	a.Resize( 10, 10 );
	AssignSix( a );
	VORN_TEST_ASSERT( live == 5 );
	{
		// Filling with a null handle must drop the last handle of each of the five objects.
		Pointer none( nullptr );
		a.Fill( none );
	}
	VORN_TEST_ASSERT( live == 0 );

	AssignSix( a );
	VORN_TEST_ASSERT( live == 5 );
	a[ 0 ][ 0 ] = nullptr;
	a[ 0 ][ 1 ] = nullptr;
	a[ 0 ][ 2 ] = nullptr;
	a[ 1 ][ 0 ] = nullptr;
	// The element is null already, so this repeated assignment must change nothing.
	a[ 1 ][ 0 ] = nullptr;
	a[ 2 ][ 0 ] = nullptr;
	VORN_TEST_ASSERT( live == 0 );

	{
		// Here the array's own destruction has to release the objects.
		CArray2D< Pointer > b;
		b.Resize( 10, 10 );
		AssignSix( b );
		VORN_TEST_ASSERT( live == 5 );
	}
	VORN_TEST_ASSERT( live == 0 );

	{
		CArray2D< Pointer > c;
		c.Resize( 10, 10 );
		AssignSix( c );
		// Object 1 gets a second handle, the only one placed where neither index is 0.
		c[ 1 ][ 1 ] = c[ 0 ][ 0 ];
		VORN_TEST_ASSERT( live == 5 );
		// The element at [1][1] moves to [0][0]. The six assigned elements each have an index of 0
		// and are cut away, so only object 1 survives, through its second handle.
		c.Crop( 1, 1, 5, 5 );
		VORN_TEST_ASSERT( live == 1 && c[ 0 ][ 0 ]->value == 1 );
	}
	VORN_TEST_ASSERT( live == 0 );
	return 0;
}

int CSmartPtrTest()
{
	if( int failed = IntSteps() )
		return failed;
	if( int failed = AssignmentSteps() )
		return failed;
	if( int failed = ListSteps() )
		return failed;
	if( int failed = ArraySteps() )
		return failed;
	// Null cells are counted too, so this shows that none was left behind by the steps above.
	VORN_TEST_ASSERT( Manager::GetSingleton()->GetHolderCount( nullptr ) == 0 );
	return 0;
}

VORN_REGISTER_TEST( "CSmartPtrTest", &CSmartPtrTest );

} // namespace
} // namespace vorn
