#ifndef QUILLO_UTILS_HTTPTRANSFER_H
#define QUILLO_UTILS_HTTPTRANSFER_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Blocking HTTP transfers, one per call, run to completion on the calling
// thread: the web API's workers and the update check call them from threads
// of their own. This is the only place that talks to libcurl (opened
// with the first of them, curllibrary.h).
//
// Every transfer is limited to http and https (redirects too), gives up
// after a connect and a total time-out, and keeps certificate checks on.
// Nothing here logs a URL or a form value: URLs carry session tokens and
// forms carry password hashes.
namespace quillo {

// What went wrong with the last request: a failed transfer or a refusal
// that the service explained.
struct WebApiError
{
	bool flag = false;
	std::string text;
};

// (name, value) pairs, one part of a multipart form each, in order.
typedef std::vector< std::pair< std::string, std::string > > FormFieldList;

// Opens libcurl and makes it ready for threads. Called on the main thread
// before the first worker starts (the web API client and the update task
// do); later calls do nothing. A transfer opens it itself when this was not
// called. When the library cannot be opened, a log line says so and every
// transfer fails.
void WebApiGlobalInit();

// The limits of every later transfer, in milliseconds. Tests shorten them.
void SetWebApiTimeouts( long connectMs, long totalMs );
long GetWebApiTotalTimeout();

// The largest body a transfer keeps; a longer one fails the transfer.
const long long WEB_API_MAX_BODY = 64ll * 1024 * 1024;

// Collects size * count bytes into the std::string behind text; without a
// text it takes nothing, which makes the library abort the transfer.
size_t WebApiWriteToString( char* data, size_t size, size_t count, void* text );

// For result code 6 (the host cannot be found) the firewall hint, else the
// transfer's own error text. Does nothing without an error record.
void WebApiSetTransferError( int code, WebApiError* error, const std::string& errorText );

// Asked about once a second while a transfer runs, and whenever data come:
// true stops the transfer, which then fails without a log line of its own
// (the caller knows why it stopped it).
typedef std::function< bool() > TransferStop;

// GET with redirects, into a file. True only when the transfer succeeded
// with a success status (2xx); the body is written beside the file and
// renamed over it, so a failed or stopped download leaves the file as it
// was.
bool WebApiDownloadToFile( const std::string& url, const std::string& file, WebApiError* error = nullptr,
	const TransferStop& stop = TransferStop() );

// GET with redirects; the body, "" on failure.
std::string WebApiGetText( const std::string& url );

// GET, or POST of the url-encoded body when it is not empty; redirects
// followed. The body of the answer, "" on failure.
std::string WebApiGetOrPost( const std::string& url, const std::string& body, WebApiError* error = nullptr );

// Multipart form POSTs (no redirects). Parts whose name or value is empty
// are left out. The answer's body comes back whatever its status (the
// status of an error page is logged); "" when the transfer failed.
std::string WebApiPostForm( const std::string& url, const FormFieldList& fields, WebApiError* error = nullptr );
// Every text part in order, then every file part in order.
std::string WebApiPostFormWithFiles( const std::string& url, const FormFieldList& files, const FormFieldList& fields,
	WebApiError* error = nullptr );
// "name" = the file path, "size" = its size in bytes, the extra parts, then
// the file as part "file".
std::string WebApiPostFile( const std::string& url, const std::string& file, const FormFieldList& fields,
	WebApiError* error = nullptr );

// Percent-encodes everything but letters, digits and "-._~".
std::string WebApiUrlEncode( const std::string& text );

} // end of namespace quillo

#endif
