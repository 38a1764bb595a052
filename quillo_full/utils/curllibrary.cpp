#include "quillo_full/utils/curllibrary.h"

#include <dlfcn.h>

#include "vorn/log.h"

namespace quillo {

const char* const CURL_LIBRARY = "libcurl.so.4";

namespace {

template< class Function >
bool Find( void* library, const char* fileName, const char* name, Function& function )
{
	function = reinterpret_cast< Function >( dlsym( library, name ) );
	if( function )
		return true;
	vorn::CLog::GetSingleton()->Error() << "The web library " << fileName << " has no " << name << "; the game stays offline" << std::endl;
	return false;
}

bool FindAll( void* library, const char* fileName, CCurlLibrary& curl )
{
	return Find( library, fileName, "curl_global_init", curl.global_init ) && Find( library, fileName, "curl_easy_init", curl.easy_init ) &&
		Find( library, fileName, "curl_easy_setopt", curl.easy_setopt ) && Find( library, fileName, "curl_easy_perform", curl.easy_perform ) &&
		Find( library, fileName, "curl_easy_getinfo", curl.easy_getinfo ) && Find( library, fileName, "curl_easy_cleanup", curl.easy_cleanup ) &&
		Find( library, fileName, "curl_easy_strerror", curl.easy_strerror ) && Find( library, fileName, "curl_mime_init", curl.mime_init ) &&
		Find( library, fileName, "curl_mime_addpart", curl.mime_addpart ) && Find( library, fileName, "curl_mime_name", curl.mime_name ) &&
		Find( library, fileName, "curl_mime_data", curl.mime_data ) && Find( library, fileName, "curl_mime_filedata", curl.mime_filedata ) &&
		Find( library, fileName, "curl_mime_free", curl.mime_free );
}

} // namespace

CCurlLibrary OpenCurlLibrary( const char* fileName )
{
	void* library = dlopen( fileName, RTLD_NOW | RTLD_LOCAL );
	if( !library )
	{
		const char* why = dlerror();
		vorn::CLog::GetSingleton()->Error() << "The web library could not be loaded (" << ( why ? why : fileName ) << "); the game stays offline"
											<< std::endl;
		return CCurlLibrary();
	}
	CCurlLibrary found;
	if( !FindAll( library, fileName, found ) )
	{
		dlclose( library );
		return CCurlLibrary();
	}
	// Without it, every easy handle would try again to make the library
	// ready, from whichever worker thread makes one.
	const CURLcode code = found.global_init( CURL_GLOBAL_DEFAULT );
	if( code != CURLE_OK )
	{
		vorn::CLog::GetSingleton()->Error() << "The web library " << fileName << " could not be made ready (" << int( code )
											<< "); the game stays offline" << std::endl;
		// Left open: what it made ready so far (the TLS library's handlers
		// at exit among them) may point into it.
		return CCurlLibrary();
	}
	return found;
}

} // namespace quillo
