#ifndef VORN_UTILS_CONTAINERS_ARRAY2D_ARRAY2D_H
#define VORN_UTILS_CONTAINERS_ARRAY2D_ARRAY2D_H

#include <climits>
#include <cstddef>
#include <vector>

namespace vorn {

// A two-dimensional array in rows, cell (x, y) at x + width * y. Access
// clamps coordinates into the array, so edge cells repeat outwards.
template <class T>
class CArray2D
{
public:
	CArray2D() : CArray2D( 0, 0 ) { }

	CArray2D( int width, int height ) :
		myWidth( 0 ),
		myHeight( 0 ),
		mySize( 0 )
	{
		Reallocate( width, height );
	}

	int GetWidth() const { return myWidth; }
	int GetHeight() const { return myHeight; }
	int Size() const { return mySize; }

	T& AtClamped( int x, int y ) { return myData[ Index( x, y ) ]; }
	const T& AtClamped( int x, int y ) const { return myData[ Index( x, y ) ]; }

	// Clamped on both sides as well: a negative coordinate reads the first
	// row or column instead of memory before the array.
	T& At( int x, int y ) { return myData[ Index( x, y ) ]; }
	const T& At( int x, int y ) const { return myData[ Index( x, y ) ]; }

	void Set( int x, int y, const T& value ) { At( x, y ) = value; }

	// The column x of the form array[ x ][ y ], for coordinates inside the
	// array; outside it, as with At, the nearest edge cell answers.
	class CColumn
	{
	public:
		CColumn( CArray2D& array, int x ) : myArray( array ), myX( x ) { }
		T& operator[]( int y ) const { return myArray.At( myX, y ); }

	private:
		CArray2D& myArray;
		int myX;
	};

	class CConstColumn
	{
	public:
		CConstColumn( const CArray2D& array, int x ) : myArray( array ), myX( x ) { }
		const T& operator[]( int y ) const { return myArray.At( myX, y ); }

	private:
		const CArray2D& myArray;
		int myX;
	};

	CColumn operator[]( int x ) { return CColumn( *this, x ); }
	CConstColumn operator[]( int x ) const { return CConstColumn( *this, x ); }

	void Fill( const T& value )
	{
		for( int i = 0; i < mySize; ++i )
			myData[ i ] = value;
	}

	// Reallocates without keeping the contents.
	void SetSize( int width, int height )
	{
		if( width == myWidth && height == myHeight )
			return;
		Reallocate( width, height );
	}

	// Keeps the cells that lie inside both the old and the new size; new
	// cells are default values.
	void Resize( int width, int height )
	{
		if( width == myWidth && height == myHeight )
			return;
		const CArray2D< T > old( *this );
		Reallocate( width, height );
		Paste( 0, 0, old );
	}

	// Copies source with its top-left cell at (x, y); what falls outside this
	// array is dropped.
	void Paste( int x, int y, const CArray2D< T >& source )
	{
		const int left = x > 0 ? x : 0;
		const int top = y > 0 ? y : 0;
		const int right = Min( myWidth, x + source.myWidth );
		const int bottom = Min( myHeight, y + source.myHeight );
		for( int cy = top; cy < bottom; ++cy )
		{
			for( int cx = left; cx < right; ++cx )
				myData[ cx + myWidth * cy ] = source.myData[ ( cx - x ) + source.myWidth * ( cy - y ) ];
		}
	}

	// The window of the given size at (x, y); where it reaches outside the
	// array, the edge cells repeat.
	void Crop( int x, int y, int width, int height )
	{
		LimitSize( width, height );

		std::vector< T > cells( static_cast< std::size_t >( width * height ) + 1 );
		if( mySize > 0 )
		{
			for( int j = 0; j < height; ++j )
			{
				for( int i = 0; i < width; ++i )
					cells[ i + width * j ] = AtClamped( x + i, y + j );
			}
		}

		myData.swap( cells );
		myWidth = width;
		myHeight = height;
		mySize = width * height;
	}

private:
	static int Min( int a, int b ) { return a < b ? a : b; }

	// Index of the clamped cell; an empty array answers with its one spare
	// cell, index 0.
	int Index( int x, int y ) const
	{
		if( x > myWidth - 1 ) x = myWidth - 1;
		if( x < 0 ) x = 0;
		if( y > myHeight - 1 ) y = myHeight - 1;
		if( y < 0 ) y = 0;
		return x + myWidth * y;
	}

	// Sizes come from image files too: a negative side counts as 0, and a
	// size whose cell count does not fit an int gives an empty array.
	static void LimitSize( int& width, int& height )
	{
		width = width > 0 ? width : 0;
		height = height > 0 ? height : 0;
		if( static_cast< long long >( width ) * height >= INT_MAX )
			width = height = 0;
	}

	void Reallocate( int width, int height )
	{
		LimitSize( width, height );
		myWidth = width;
		myHeight = height;
		mySize = myWidth * myHeight;
		myData.assign( static_cast< std::size_t >( mySize ) + 1, T() );
	}

	int myWidth;
	int myHeight;
	int mySize;
	std::vector< T > myData;
};

} // end of namespace vorn

#endif
