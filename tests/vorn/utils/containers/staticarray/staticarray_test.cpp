/*
 * Tests a fixed-size array that stores its elements inside itself, and a ring built on it that
 * pushes and pops at a moving position. Clearing resets the elements to their default values
 * without ending their lifetime.
 */
#include "vorn/utils/containers/staticarray/staticarray.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Counts its live objects, so a test can see how many elements an array constructs and destroys.
struct CCounted
{
	CCounted() : value( 0 ) { ++ourLive; }
	CCounted( const CCounted& other ) : value( other.value ) { ++ourLive; }
	CCounted& operator=( const CCounted& other ) = default;
	~CCounted() { --ourLive; }

	int value;
	static int ourLive;
};
int CCounted::ourLive = 0;

TEST( StaticArray, HoldsItsElementsInPlace )
{
	const int before = CCounted::ourLive;
	{
		CStaticArray< CCounted, 5 > first;
		EXPECT_EQ( before + 5, CCounted::ourLive );
		for( int i = 0; i < 5; ++i )
			first[ i ].value = i;

		CStaticArray< CCounted, 5 > second( first );
		EXPECT_EQ( before + 10, CCounted::ourLive );

		first.Clear();
		EXPECT_EQ( before + 10, CCounted::ourLive );
		// Clear overwrote the 3 but left second alone, so the assignment below can bring it back.
		EXPECT_EQ( 0, first[ 3 ].value );

		first = second;
		EXPECT_EQ( 3, first[ 3 ].value );
		EXPECT_EQ( 5, first.Size() );
	}
	EXPECT_EQ( before, CCounted::ourLive );

	CStaticArray< int, 4 > numbers;
	for( int i = 0; i < 4; ++i )
		EXPECT_EQ( 0, numbers[ i ] );
}

TEST( StaticArrayWithPush, RingWrapsBothWays )
{
	CStaticArrayWithPush< int, 3 > ring;
	EXPECT_EQ( 0, ring.GetPosition() );
	EXPECT_EQ( 1, ring.Push( 10 ) );
	EXPECT_EQ( 2, ring.Push( 20 ) );
	EXPECT_EQ( 20, ring.Back() );
	EXPECT_EQ( 0, ring.Push( 30 ) );  // at N - 1 the position wraps to 0
	EXPECT_EQ( 30, ring.Back() );

	// The position steps back from 0 to 2, the 30 there is reset to 0, and Back then reads element
	// 1.
	EXPECT_EQ( 2, ring.Pop() );  // at 0 it takes the element N - 1
	EXPECT_EQ( 0, ring[ 2 ] );
	EXPECT_EQ( 20, ring.Back() );

	ring.Clear();
	EXPECT_EQ( 0, ring.GetPosition() );
	EXPECT_EQ( 0, ring[ 0 ] );
	EXPECT_EQ( 0, ring[ 1 ] );

	CStaticArray< int, 3 >& base = ring;
	ring.Push( 1 );
	base.Clear();  // the ring's own Clear resets the position too
	EXPECT_EQ( 0, ring.GetPosition() );
}

} // namespace
} // namespace vorn
