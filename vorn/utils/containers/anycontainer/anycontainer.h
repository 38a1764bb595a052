#ifndef VORN_UTILS_CONTAINERS_ANYCONTAINER_ANYCONTAINER_H
#define VORN_UTILS_CONTAINERS_ANYCONTAINER_ANYCONTAINER_H

#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "vorn/varref.h"

namespace vorn {

template< class T > class CColor;

// The abstract holder of one value.
class CContainerBase
{
public:
	virtual ~CContainerBase() { }
	virtual const std::type_info& GetType() const = 0;
};

template< class T >
class CContainer : public CContainerBase
{
public:
	explicit CContainer( const T& value ) : myValue( value ) { }

	const std::type_info& GetType() const override { return typeid( T ); }

	const T& GetValue() const { return myValue; }

private:
	T myValue;
};

namespace impl {

// Types with a stream insertion print through a read-only reference; the
// others (colours, plain records) print nothing.
template< class T >
struct CAnyContainerPrinter
{
	typedef std::conditional_t< CHasTextForm< T >::value, CVarRefConst< T >, CVarRefDummy< T > > Type;
};

template< class U >
struct CAnyContainerPrinter< CColor< U > >
{
	typedef CVarRefDummy< CColor< U > > Type;
};

// The holder together with the printer that points at its value; both live
// and die in one allocation.
template< class T >
class CAnyContainerHolder : public CContainer< T >
{
public:
	explicit CAnyContainerHolder( const T& value ) :
		CContainer< T >( value ),
		myPrinter( std::string(), &this->GetValue() )
	{
	}

	const CVarRefBase* GetPrinter() const { return &myPrinter; }

private:
	typename CAnyContainerPrinter< T >::Type myPrinter;
};

// How a cast reads a type that the container does not hold from its text.
template< class T >
struct CAnyContainerTextCast
{
	static T Read( const std::string& text )
	{
		T value{};
		CTextReader< T >::Read( text, value );
		return value;
	}
};

// A colour has no text form: anything but a held colour reads as opaque black.
template< class U >
struct CAnyContainerTextCast< CColor< U > >
{
	static CColor< U > Read( const std::string& ) { return CColor< U >( 0, 0, 0, 255 ); }
};

} // end of namespace impl

//.............................................................................

// One boxed value of any type that can be read back typed or through its
// text. Containers are values: a copy reads the same value as its source and
// stays valid whatever becomes of the source. The held value never changes;
// assigning gives the container a new one.
class CAnyContainer
{
public:
	CAnyContainer() : myPrinter( nullptr ) { }

	template< class T, class = std::enable_if_t< !std::is_same< std::decay_t< T >, CAnyContainer >::value > >
	CAnyContainer( const T& value ) : myPrinter( nullptr ) { Set( value ); }

	// Text literals are held as std::string.
	CAnyContainer( const char* text ) : myPrinter( nullptr ) { Set( std::string( text ? text : "" ) ); }

	CAnyContainer( const CAnyContainer& other ) = default;
	CAnyContainer& operator=( const CAnyContainer& other ) = default;
	// A moved-from container is empty: its printer would point into the
	// holder that now belongs to the other container.
	CAnyContainer( CAnyContainer&& other ) noexcept :
		myValue( std::move( other.myValue ) ),
		myPrinter( other.myPrinter )
	{
		other.myPrinter = nullptr;
	}

	CAnyContainer& operator=( CAnyContainer&& other ) noexcept
	{
		if( this != &other )
		{
			myValue = std::move( other.myValue );
			myPrinter = other.myPrinter;
			other.myPrinter = nullptr;
		}
		return *this;
	}

	template< class T, class = std::enable_if_t< !std::is_same< std::decay_t< T >, CAnyContainer >::value > >
	CAnyContainer& operator=( const T& value ) { Set( value ); return *this; }

	CAnyContainer& operator=( const char* text ) { Set( std::string( text ? text : "" ) ); return *this; }

	bool IsEmpty() const { return !myValue; }

	// The held value's text, "" when empty.
	std::string ToString() const { return myPrinter ? myPrinter->ToString() : std::string(); }
	std::string GetTypeName() const { return myPrinter ? myPrinter->GetTypeName() : std::string(); }

	// An empty container holds void.
	const std::type_info& GetType() const { return myValue ? myValue->GetType() : typeid( void ); }

	// The held value when it is exactly a T, else null.
	template< class T >
	const T* Get() const
	{
		if( !myValue || myValue->GetType() != typeid( T ) )
			return nullptr;
		return &static_cast< const CContainer< T >* >( myValue.get() )->GetValue();
	}

	// A friend found only for an argument that is a container: as a free
	// function it would take any value of the engine's namespace through
	// the converting constructor, and a value without a text form of its own
	// would then print itself through a container of itself without end.
	friend std::ostream& operator<<( std::ostream& stream, const CAnyContainer& container )
	{
		return stream << container.ToString();
	}

private:
	template< class T >
	void Set( const T& value )
	{
		std::shared_ptr< impl::CAnyContainerHolder< T > > holder = std::make_shared< impl::CAnyContainerHolder< T > >( value );
		myPrinter = holder->GetPrinter();
		myValue = std::move( holder );
	}

	std::shared_ptr< const CContainerBase > myValue;
	// Points into the holder that myValue keeps alive.
	const CVarRefBase* myPrinter;
};

// The held value when the container holds exactly a T; otherwise its text
// read as a T (a default T when the text holds none).
template< class T >
T CAnyContainerCast( const CAnyContainer& container )
{
	if( const T* held = container.template Get< T >() )
		return *held;
	return impl::CAnyContainerTextCast< T >::Read( container.ToString() );
}

int CAnyContainerToInt( const CAnyContainer& container );
unsigned int CAnyContainerToUInt( const CAnyContainer& container );
bool CAnyContainerToBool( const CAnyContainer& container );
float CAnyContainerToFloat( const CAnyContainer& container );

} // end of namespace vorn

#endif
