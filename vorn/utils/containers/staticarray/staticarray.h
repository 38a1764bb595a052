#ifndef VORN_UTILS_CONTAINERS_STATICARRAY_STATICARRAY_H
#define VORN_UTILS_CONTAINERS_STATICARRAY_STATICARRAY_H

namespace vorn {

// N elements in place, without heap memory. Indices are not checked.
template <class T, int N>
class CStaticArray
{
public:
	CStaticArray() : myCount( N ) { ClearElements(); }
	virtual ~CStaticArray() { }

	CStaticArray( const CStaticArray& other ) = default;
	CStaticArray& operator=( const CStaticArray& other ) = default;

	// Every element becomes a default value.
	virtual void Clear() { ClearElements(); }

	T& operator[]( int index ) { return myData[ index ]; }
	const T& operator[]( int index ) const { return myData[ index ]; }

	int Size() const { return myCount; }

protected:
	void ClearElements()
	{
		const T empty = T();
		for( int i = 0; i < N; ++i )
			myData[ i ] = empty;
	}

	int myCount;
	T myData[ N ];
};

// A ring over the array: Push stores at the ring position and moves it on,
// wrapping at the end.
template <class T, int N>
class CStaticArrayWithPush : public CStaticArray< T, N >
{
public:
	CStaticArrayWithPush() : myPosition( 0 ) { }

	void Clear() override
	{
		myPosition = 0;
		this->ClearElements();
	}

	int Push( const T& value )
	{
		this->myData[ myPosition ] = value;
		myPosition = ( myPosition + 1 ) % N;
		return myPosition;
	}

	int Pop()
	{
		myPosition = ( myPosition == 0 ) ? N - 1 : myPosition - 1;
		this->myData[ myPosition ] = T();
		return myPosition;
	}

	T& Back() { return this->myData[ myPosition == 0 ? N - 1 : myPosition - 1 ]; }

	int GetPosition() const { return myPosition; }

private:
	int myPosition;
};

} // end of namespace vorn

#endif
