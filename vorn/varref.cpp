#include "vorn/varref.h"

#include <charconv>
#include <cstdlib>
#include <cxxabi.h>

namespace vorn {
namespace impl {

std::string DemangleTypeName( const char* name )
{
	int status = 0;
	char* readable = abi::__cxa_demangle( name, nullptr, nullptr, &status );
	if( readable == nullptr )
		return name;
	std::string result( readable );
	std::free( readable );
	return result;
}

namespace {

template< class T >
std::string WriteShortest( T value )
{
	// Enough for the longest shortest form of a double ("-2.2250738585072014e-308").
	char text[ 32 ];
	const std::to_chars_result written = std::to_chars( text, text + sizeof text, value );
	return std::string( text, written.ptr );
}

} // end of anonymous namespace

std::string WriteText( const float& value )
{
	return WriteShortest( value );
}

std::string WriteText( const double& value )
{
	return WriteShortest( value );
}

} // end of namespace impl
} // end of namespace vorn
