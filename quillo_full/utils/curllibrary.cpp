#include "quillo_full/utils/curllibrary.h"

#include <string>

#include "vorn/utils/sharedlibrary/sharedlibrary.h"

namespace quillo {

const char* const CURL_LIBRARY = "libcurl.so.4";

namespace {

bool FindAll( vorn::CSharedLibrary& library, CCurlLibrary& curl )
{
	return library.Find( "curl_global_init", curl.global_init ) && library.Find( "curl_easy_init", curl.easy_init ) &&
		library.Find( "curl_easy_setopt", curl.easy_setopt ) && library.Find( "curl_easy_perform", curl.easy_perform ) &&
		library.Find( "curl_easy_getinfo", curl.easy_getinfo ) && library.Find( "curl_easy_cleanup", curl.easy_cleanup ) &&
		library.Find( "curl_easy_strerror", curl.easy_strerror ) && library.Find( "curl_mime_init", curl.mime_init ) &&
		library.Find( "curl_mime_addpart", curl.mime_addpart ) && library.Find( "curl_mime_name", curl.mime_name ) &&
		library.Find( "curl_mime_data", curl.mime_data ) && library.Find( "curl_mime_filedata", curl.mime_filedata ) &&
		library.Find( "curl_mime_free", curl.mime_free );
}

} // namespace

CCurlLibrary OpenCurlLibrary( const char* fileName )
{
	vorn::CSharedLibrary library( fileName, "web library", "the game stays offline" );
	CCurlLibrary found;
	if( !FindAll( library, found ) )
		return CCurlLibrary();
	// Left open from here on, also when the set-up below fails: what it made
	// ready so far (the TLS library's handlers at exit among them) may point
	// into it.
	library.Keep();
	// Without it, every easy handle would try again to make the library
	// ready, from whichever worker thread makes one.
	const CURLcode code = found.global_init( CURL_GLOBAL_DEFAULT );
	if( code != CURLE_OK )
	{
		library.LogFailure( "could not be made ready (" + std::to_string( int( code ) ) + ")" );
		return CCurlLibrary();
	}
	return found;
}

} // namespace quillo
