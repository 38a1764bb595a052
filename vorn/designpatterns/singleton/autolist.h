#ifndef VORN_DESIGNPATTERNS_SINGLETON_AUTOLIST_H
#define VORN_DESIGNPATTERNS_SINGLETON_AUTOLIST_H

#include <algorithm>
#include <list>

namespace vorn {

// Every live object of T, kept in one list by the objects' own constructors
// and destructors. The list exists only while at least one object lives.
template <class T>
class CAutoList
{
public:
	CAutoList()
	{
		if( ourList == nullptr )
			ourList = new std::list< T* >;
		ourList->push_back( AsObject() );
	}

	CAutoList( const CAutoList& ) : CAutoList() { }
	CAutoList& operator=( const CAutoList& ) { return *this; }

	virtual ~CAutoList()
	{
		if( ourList == nullptr )
			return;

		auto i = std::find( ourList->begin(), ourList->end(), AsObject() );
		if( i != ourList->end() )
			ourList->erase( i );

		if( ourList->empty() )
		{
			delete ourList;
			ourList = nullptr;
		}
	}

	static std::list< T* >& GetList()
	{
		if( ourList == nullptr )
			ourList = new std::list< T* >;
		return *ourList;
	}

	// Whether the list exists; unlike GetList this does not create it.
	static bool HasList() { return ourList != nullptr; }

private:
	// The address of the whole object, taken while T is not yet (or no
	// longer) constructed; the conversion is pure address arithmetic.
	__attribute__(( no_sanitize( "vptr" ) ))
	T* AsObject() { return static_cast< T* >( this ); }

	inline static std::list< T* >* ourList = nullptr;
};

} // end of namespace vorn

#endif
