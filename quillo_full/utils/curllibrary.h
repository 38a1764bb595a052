#ifndef QUILLO_UTILS_CURLLIBRARY_H
#define QUILLO_UTILS_CURLLIBRARY_H

#include <curl/curl.h>

// libcurl opened by the program itself, with its first web transfer, instead
// of linked with it: linked, it and the libraries it needs (TLS, Kerberos,
// LDAP, SSH, ...) were loaded and relocated at every start, some 5 MB
// resident before the main menu, for players who never go online as well.
// Only the HTTP transfers (httptransfer.cpp) use it.
namespace quillo {

// The library's binary interface, unchanged since 2006.
extern const char* const CURL_LIBRARY;

// The library's functions the transfers call; all null when it could not be
// opened.
struct CCurlLibrary
{
	decltype( &::curl_global_init ) global_init = nullptr;
	decltype( &::curl_easy_init ) easy_init = nullptr;
	decltype( &::curl_easy_setopt ) easy_setopt = nullptr;
	decltype( &::curl_easy_perform ) easy_perform = nullptr;
	decltype( &::curl_easy_getinfo ) easy_getinfo = nullptr;
	decltype( &::curl_easy_cleanup ) easy_cleanup = nullptr;
	decltype( &::curl_easy_strerror ) easy_strerror = nullptr;
	decltype( &::curl_mime_init ) mime_init = nullptr;
	decltype( &::curl_mime_addpart ) mime_addpart = nullptr;
	decltype( &::curl_mime_name ) mime_name = nullptr;
	decltype( &::curl_mime_data ) mime_data = nullptr;
	decltype( &::curl_mime_filedata ) mime_filedata = nullptr;
	decltype( &::curl_mime_free ) mime_free = nullptr;

	bool IsLoaded() const { return easy_init != nullptr; }
};

// Opens the library file, finds every function above and makes the library
// ready for threads (curl_global_init, which must run before any other of
// its calls and not beside another thread's: the caller makes sure, once
// per program). When the file cannot be opened, lacks a function or cannot
// be made ready, a log line says so and the answer is not loaded. A loaded
// library stays open until the program ends: transfers on detached workers
// may still run while it ends.
CCurlLibrary OpenCurlLibrary( const char* fileName );

} // namespace quillo

#endif
