#ifndef VORN_VARREF_H
#define VORN_VARREF_H

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace vorn {

// A named reference to a program value that can be read and written as text.
// The reference never owns the value it points to; whoever holds the
// reference deletes it.
class CVarRefBase
{
public:
	virtual ~CVarRefBase() { }

	virtual void SetFromString( const std::string& text ) = 0;
	virtual std::string ToString() const = 0;
	virtual std::string GetName() const = 0;
	virtual std::string GetTypeName() const = 0;
	virtual bool IsReadOnly() const = 0;
};

namespace impl {

// A readable form of the platform's type name, for display only.
std::string DemangleTypeName( const char* name );

// Made once per type: containers and references are created often (every XML
// attribute, every signal argument), and demangling is not cheap.
template< class T >
const std::string& TypeName()
{
	static const std::string name = DemangleTypeName( typeid( T ).name() );
	return name;
}

template<>
inline const std::string& TypeName< std::string >()
{
	static const std::string name = "std::string";
	return name;
}

// Reads one T from the start of text. Returns false, leaving value alone,
// when the text holds no T. Strings take the whole text; pointers and types
// without stream extraction read nothing.
template< class T, class = void >
struct CTextReader
{
	static bool Read( const std::string&, T& ) { return false; }
};

template< class T >
struct CTextReader< T, std::enable_if_t<
	!std::is_pointer< T >::value &&
	std::is_default_constructible< T >::value &&
	std::is_same< decltype( std::declval< std::istream& >() >> std::declval< T& >() ), std::istream& >::value > >
{
	static bool Read( const std::string& text, T& value )
	{
		std::istringstream stream( text );
		stream.imbue( std::locale::classic() );
		T read{};
		// Extraction writes 0 or a limit into its target when it fails, so it
		// goes into a temporary first.
		if( !( stream >> read ) )
			return false;
		value = read;
		return true;
	}
};

template<>
struct CTextReader< std::string >
{
	static bool Read( const std::string& text, std::string& value ) { value = text; return true; }
};

template< class T, class = void >
struct CHasTextForm : std::false_type { };

template< class T >
struct CHasTextForm< T, std::void_t< decltype( std::declval< std::ostream& >() << std::declval< const T& >() ) > >
	: std::true_type { };

template< class T >
std::string WriteText( const T& value )
{
	std::ostringstream stream;
	stream.imbue( std::locale::classic() );
	stream << value;
	return stream.str();
}

// Numbers with a fraction are written in the shortest form that reads back
// as the same number ("0.1", "0.30000001", "1e+20"), never rounded to six
// digits: a level or option written and read again keeps its values.
std::string WriteText( const float& value );
std::string WriteText( const double& value );

} // end of namespace impl

//.............................................................................

// The name, type name and read-only flag that every reference carries.
class CVarRefNamed : public CVarRefBase
{
public:
	std::string GetName() const override { return myName; }
	std::string GetTypeName() const override { return myTypeName; }
	bool IsReadOnly() const override { return myReadOnly; }

protected:
	CVarRefNamed( const std::string& name, const std::string& typeName, bool readOnly ) :
		myName( name ),
		myTypeName( typeName ),
		myReadOnly( readOnly )
	{
	}

private:
	std::string myName;
	// Made once per type by impl::TypeName and never freed.
	const std::string& myTypeName;
	bool myReadOnly;
};

//.............................................................................

template< class T >
class CVarRef : public CVarRefNamed
{
public:
	CVarRef( const std::string& name, T* value ) :
		CVarRefNamed( name, impl::TypeName< T >(), false ),
		myValue( value )
	{
	}

	void SetFromString( const std::string& text ) override
	{
		if( IsReadOnly() || myValue == nullptr )
			return;
		impl::CTextReader< T >::Read( text, *myValue );
	}

	std::string ToString() const override { return myValue ? impl::WriteText( *myValue ) : std::string(); }

private:
	T* myValue;
};

//.............................................................................

template< class T >
class CVarRefConst : public CVarRefNamed
{
public:
	CVarRefConst( const std::string& name, const T* value ) :
		CVarRefNamed( name, impl::TypeName< T >(), true ),
		myValue( value )
	{
	}

	void SetFromString( const std::string& ) override { }
	std::string ToString() const override { return myValue ? impl::WriteText( *myValue ) : std::string(); }

private:
	const T* myValue;
};

//.............................................................................

// A free variable: the value lives inside the reference. The console makes
// one when a line assigns to a name that nothing is bound to.
template< class T >
class CVarRefEmpty : public CVarRefNamed
{
public:
	explicit CVarRefEmpty( const std::string& name ) :
		CVarRefNamed( name, impl::TypeName< T >(), false ),
		myValue()
	{
	}

	void SetFromString( const std::string& text ) override { impl::CTextReader< T >::Read( text, myValue ); }
	std::string ToString() const override { return impl::WriteText( myValue ); }

private:
	T myValue;
};

//.............................................................................

// For types that have no text form: prints nothing and cannot be set.
template< class T >
class CVarRefDummy : public CVarRefNamed
{
public:
	CVarRefDummy( const std::string& name, const T* value ) :
		CVarRefNamed( name, impl::TypeName< T >(), true ),
		myValue( value )
	{
	}

	void SetFromString( const std::string& ) override { }
	std::string ToString() const override { return std::string(); }

private:
	const T* myValue;
};

} // end of namespace vorn

#endif
