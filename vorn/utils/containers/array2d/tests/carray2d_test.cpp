// Built-in self-test of the two-dimensional array, run by the "unittest"
// task: cells inside both the old and the new size survive every Resize.
#include "vorn/tester/testtable.h"
#include "vorn/utils/containers/array2d/array2d.h"

namespace vorn {
namespace {

bool DiagonalHolds( const CArray2D< int >& array, int count, int value )
{
	for( int i = 0; i < count; ++i )
	{
		if( array.At( i, i ) != value )
			return false;
	}
	return true;
}

int CArray2DTest()
{
	{
		CArray2D< int > first;
		first.Resize( 10, 11 );
		VORN_TEST_ASSERT( first.Size() == 110 && first.At( 9, 10 ) == 0 );
		first.At( 1, 2 ) = 3;
		VORN_TEST_ASSERT( first.At( 1, 2 ) == 3 );
	}

	CArray2D< int > array;
	array.Resize( 10, 10 );
	for( int i = 0; i < 10; ++i )
		array.At( i, i ) = 7;
	VORN_TEST_ASSERT( DiagonalHolds( array, 10, 7 ) );

	array.Resize( 20, 10 );
	VORN_TEST_ASSERT( DiagonalHolds( array, 10, 7 ) );

	array.Resize( 20, 20 );
	VORN_TEST_ASSERT( DiagonalHolds( array, 10, 7 ) );

	array.Resize( 5, 5 );
	VORN_TEST_ASSERT( array.GetWidth() == 5 && array.GetHeight() == 5 );
	VORN_TEST_ASSERT( DiagonalHolds( array, 5, 7 ) );
	return 0;
}

VORN_REGISTER_TEST( "CArray2DTest", &CArray2DTest );

} // namespace
} // namespace vorn
