#include "vorn/varref.h"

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

} // end of namespace impl
} // end of namespace vorn
