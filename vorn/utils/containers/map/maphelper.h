#ifndef VORN_UTILS_CONTAINERS_MAP_MAPHELPER_H
#define VORN_UTILS_CONTAINERS_MAP_MAPHELPER_H

#include <list>
#include <map>

namespace vorn {

// A map from a key to a list of values. A key is present exactly while its
// list holds a value, except that GetList creates an empty list on demand.
template <class K, class V>
class CMapHelper
{
public:
	typedef std::list< V > ListType;
	typedef std::map< K, ListType > MapType;

	// At most this many values of a list are looked at by one Remove.
	enum { REMOVE_SCAN_LIMIT = 10000 };

	CMapHelper() : myCurrentList( nullptr ) { }
	CMapHelper( const CMapHelper& other ) : myMap( other.myMap ), myCurrentList( nullptr ) { }
	CMapHelper& operator=( const CMapHelper& other )
	{
		myMap = other.myMap;
		myCurrentList = nullptr;
		return *this;
	}

	void Add( const K& key, const V& value )
	{
		myMap[ key ].push_back( value );
	}

	void Remove( const K& key, const V& value )
	{
		typename MapType::iterator entry = myMap.find( key );
		if( entry == myMap.end() )
			return;

		ListType& values = entry->second;
		int examined = 0;
		for( typename ListType::iterator i = values.begin(); i != values.end() && examined < REMOVE_SCAN_LIMIT; ++examined )
		{
			if( *i == value )
				i = values.erase( i );
			else
				++i;
		}

		if( values.empty() )
			EraseEntry( entry );
	}

	void RemoveValue( const V& value )
	{
		for( typename MapType::iterator entry = myMap.begin(); entry != myMap.end(); )
		{
			entry->second.remove( value );
			if( entry->second.empty() )
				entry = EraseEntry( entry );
			else
				++entry;
		}
	}

	int RemoveKey( const K& key )
	{
		typename MapType::iterator entry = myMap.find( key );
		if( entry == myMap.end() )
			return 0;
		EraseEntry( entry );
		return 1;
	}

	// The key's list, created empty when the key is absent.
	ListType& GetList( const K& key ) { return myMap[ key ]; }

	// The same, remembered as the current list.
	ListType& GetList( const K& key, bool makeCurrent )
	{
		ListType& values = myMap[ key ];
		if( makeCurrent )
			myCurrentList = &values;
		return values;
	}

	// Null until a list was made current, and again when that list is gone.
	ListType* GetCurrentList() const { return myCurrentList; }

	MapType myMap;

protected:
	typename MapType::iterator EraseEntry( typename MapType::iterator entry )
	{
		if( myCurrentList == &entry->second )
			myCurrentList = nullptr;
		return myMap.erase( entry );
	}

	ListType* myCurrentList;
};

namespace impl {

// Sorted lists order pointers by what they point at; a null pointer sorts
// first.
template <class V>
bool SortedLess( const V& a, const V& b ) { return a < b; }

template <class V>
bool SortedLess( V* const& a, V* const& b )
{
	if( a == nullptr || b == nullptr )
		return a == nullptr && b != nullptr;
	return *a < *b;
}

} // end of namespace impl

// The same map with every list kept in ascending order.
template <class K, class V>
class CMapHelperSorted : public CMapHelper< K, V >
{
public:
	typedef typename CMapHelper< K, V >::ListType ListType;
	typedef typename CMapHelper< K, V >::MapType MapType;

	// Inserts after the last value that is less, so a value goes before the
	// values equal to it.
	void Add( const K& key, const V& value )
	{
		ListType& values = this->myMap[ key ];
		typename ListType::iterator i = values.end();
		while( i != values.begin() )
		{
			typename ListType::iterator previous = i;
			--previous;
			if( impl::SortedLess( *previous, value ) )
				break;
			i = previous;
		}
		values.insert( i, value );
	}

	void Remove( const K& key, const V& value )
	{
		typename MapType::iterator entry = this->myMap.find( key );
		if( entry == this->myMap.end() )
			return;

		entry->second.remove( value );
		if( entry->second.empty() )
			this->EraseEntry( entry );
	}
};

} // end of namespace vorn

#endif
