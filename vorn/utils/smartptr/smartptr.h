#ifndef VORN_UTILS_SMARTPTR_SMARTPTR_H
#define VORN_UTILS_SMARTPTR_SMARTPTR_H

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/utils/containers/map/maphelper.h"

namespace vorn {

template <class T>
struct CSmartPtrDefaultDeletor
{
	void operator()( T* object ) const { delete object; }
};

// Knows every handle of every object of T and deletes an object when its
// last handle goes. Since the count lives here rather than in the object,
// two smart pointers made independently from one raw pointer share it safely.
template <class T, class Deletor = CSmartPtrDefaultDeletor< T > >
class CSmartPtrManager : public CStaticSingleton< CSmartPtrManager< T, Deletor > >
{
public:
	typedef T* Cell;

	// At most this many handles of one object are looked at when one goes.
	enum { REMOVE_SCAN_LIMIT = CMapHelper< T*, Cell* >::REMOVE_SCAN_LIMIT };

	void AddHolder( T* object, Cell* cell )
	{
		myHolders.Add( object, cell );
	}

	void RemoveHolder( T* object, Cell* cell )
	{
		myHolders.Remove( object, cell );
	}

	void Release( T* object, Cell* cell )
	{
		RemoveHolder( object, cell );
		if( object != nullptr && myHolders.myMap.find( object ) == myHolders.myMap.end() )
			Deletor()( object );
	}

	// Number of handles of an object, for diagnostics.
	int GetHolderCount( T* object ) const
	{
		typename CMapHelper< T*, Cell* >::MapType::const_iterator entry = myHolders.myMap.find( object );
		return entry == myHolders.myMap.end() ? 0 : static_cast< int >( entry->second.size() );
	}

private:
	CMapHelper< T*, Cell* > myHolders;
};

// A reference-counted handle. Every handle owns a cell of its own that holds
// the object's pointer; the manager of T counts the cells of each object.
template <class T, class Deletor = CSmartPtrDefaultDeletor< T > >
class CSmartPtr
{
public:
	typedef CSmartPtrManager< T, Deletor > Manager;

	CSmartPtr() : myCell( nullptr ) { }

	CSmartPtr( T* object ) : myCell( nullptr ) { Attach( object ); }

	CSmartPtr( const CSmartPtr& other ) : myCell( nullptr ) { Attach( other.Get() ); }

	~CSmartPtr() { Detach(); }

	CSmartPtr& operator=( T* object )
	{
		if( Get() != object )
		{
			Detach();
			Attach( object );
		}
		return *this;
	}

	CSmartPtr& operator=( const CSmartPtr& other )
	{
		return operator=( other.Get() );
	}

	bool IsValid() const { return myCell != nullptr && *myCell != nullptr; }

	T* Get() const { return myCell ? *myCell : nullptr; }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }

	// Lets go of the object without deleting it: it went another way (the
	// widget tree took a window down) while this was its last handle.
	void Abandon()
	{
		if( myCell == nullptr )
			return;
		T** cell = myCell;
		myCell = nullptr;
		Manager::GetSingleton()->RemoveHolder( *cell, cell );
		delete cell;
	}

private:
	void Attach( T* object )
	{
		myCell = new T*( object );
		Manager::GetSingleton()->AddHolder( object, myCell );
	}

	void Detach()
	{
		if( myCell == nullptr )
			return;
		T** cell = myCell;
		myCell = nullptr;
		Manager::GetSingleton()->Release( *cell, cell );
		delete cell;
	}

	T** myCell;
};

} // end of namespace vorn

#endif
