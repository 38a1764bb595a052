/*
 * Opens a shared library at construction, looks functions up in it and closes it at the first
 * missing one, logging each failure.
 */
#include "vorn/utils/sharedlibrary/sharedlibrary.h"

#include <dlfcn.h>

#include "vorn/log.h"

namespace vorn {

CSharedLibrary::CSharedLibrary( const char* fileName, const char* role, const char* without ) :
	myHandle( dlopen( fileName, RTLD_NOW | RTLD_LOCAL ) ),
	myFileName( fileName ),
	myRole( role ),
	myWithout( without )
{
	if( myHandle == nullptr )
	{
		// dlerror describes the latest failure and may return null; the file name then stands in.
		const char* why = dlerror();
		CLog::GetSingleton()->Error() << "The " << myRole << " could not be loaded (" << ( why ? why : fileName ) << "); " << myWithout
									  << std::endl;
	}
}

CSharedLibrary::~CSharedLibrary()
{
	Close();
}

void CSharedLibrary::LogFailure( const std::string& what ) const
{
	CLog::GetSingleton()->Error() << "The " << myRole << " " << myFileName << " " << what << "; " << myWithout << std::endl;
}

void* CSharedLibrary::FindSymbol( const char* name )
{
	if( myHandle == nullptr )
		return nullptr;
	void* symbol = dlsym( myHandle, name );
	if( symbol == nullptr )
	{
		// Closing clears the handle, so later lookups return null without another log line, and
		// functions found earlier must not be called.
		LogFailure( std::string( "has no " ) + name );
		Close();
	}
	return symbol;
}

void CSharedLibrary::Close()
{
	if( myHandle != nullptr )
		dlclose( myHandle );
	// Null keeps the destructor from closing the library twice.
	myHandle = nullptr;
}

} // end of namespace vorn
