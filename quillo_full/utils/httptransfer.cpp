/*
 * Runs each web request as one blocking libcurl transfer, held by a CTransfer on the stack. The
 * public functions share one path: construct it with the URL, check IsStarted, add redirects, a
 * stop test or form parts, call Perform, and only then read status and body. The body gathers in
 * memory through WriteBody, so a download touches its file only after the transfer and its status
 * are good. Transfers have the library table and the two atomic time-outs in common.
 */
#include "quillo_full/utils/httptransfer.h"

#include <atomic>
#include <mutex>

#include "quillo_full/utils/curllibrary.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"

namespace quillo {

namespace {

// Atomic because workers read them while another thread may set them. A transfer takes both values
// when it is constructed, so a later change leaves running transfers alone.
std::atomic< long > theConnectTimeoutMs( 15000 );
std::atomic< long > theTotalTimeoutMs( 60000 );

const char* const FIREWALL_TEXT = "Couldn't find host. Check that your firewall allows quillo.exe to connect to the internet";

// The library, opened and made ready for threads on the first call, from
// whichever thread makes it.
const CCurlLibrary& Curl()
{
	static std::once_flag once;
	static CCurlLibrary curl;
	// Threads arriving during the opening wait here. A failed opening returns an empty table and
	// still counts as the one call, so it is not repeated.
	std::call_once( once, []() { curl = OpenCurlLibrary( CURL_LIBRARY ); } );
	return curl;
}

struct CBody
{
	std::string text;
	bool tooLong = false;
};

size_t WriteBody( char* data, size_t size, size_t count, void* userData )
{
	CBody* body = static_cast< CBody* >( userData );
	if( !body )
		return 0;
	const size_t bytes = size * count;
	// Checked before appending, so a chunk is taken whole or not at all: with 67108000 bytes held,
	// 864 more just reach the limit of 67108864, while 865 are refused. Returning less than the
	// chunk makes libcurl end the transfer.
	if( (long long)( body->text.size() + bytes ) > WEB_API_MAX_BODY )
	{
		body->tooLong = true;
		return 0;
	}
	return WebApiWriteToString( data, size, count, &body->text );
}

// One easy handle with the options every transfer shares; released with
// its MIME form, if any, however the transfer ends.
class CTransfer
{
public:
	explicit CTransfer( const std::string& url ) :
		myHandle( Curl().IsLoaded() ? Curl().easy_init() : nullptr ),
		myForm( nullptr )
	{
		// libcurl may fail without writing a message; the empty string then tells Perform to use
		// the general text for the code.
		myErrorText[ 0 ] = 0;
		if( !myHandle )
			return;
		Curl().easy_setopt( myHandle, CURLOPT_ERRORBUFFER, myErrorText );
		Curl().easy_setopt( myHandle, CURLOPT_URL, url.c_str() );
		// Keeps libcurl from using signals for its time-outs, which do not go together with
		// transfers on several threads.
		Curl().easy_setopt( myHandle, CURLOPT_NOSIGNAL, 1L );
		Curl().easy_setopt( myHandle, CURLOPT_CONNECTTIMEOUT_MS, theConnectTimeoutMs.load() );
		Curl().easy_setopt( myHandle, CURLOPT_TIMEOUT_MS, theTotalTimeoutMs.load() );
		Curl().easy_setopt( myHandle, CURLOPT_PROTOCOLS_STR, "http,https" );
		Curl().easy_setopt( myHandle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https" );
		Curl().easy_setopt( myHandle, CURLOPT_WRITEFUNCTION, WriteBody );
		Curl().easy_setopt( myHandle, CURLOPT_WRITEDATA, &myBody );
	}

	~CTransfer()
	{
		// The handle goes first, because the form may still be attached to it.
		if( myHandle )
			Curl().easy_cleanup( myHandle );
		if( myForm )
			Curl().mime_free( myForm );
	}

	// libcurl holds the addresses of myErrorText, myBody and, with a stop test, the object itself;
	// a copy would leave them pointing into the old one.
	CTransfer( const CTransfer& ) = delete;
	CTransfer& operator=( const CTransfer& ) = delete;

	bool IsValid() const { return myHandle != nullptr; }
	CURL* Handle() const { return myHandle; }

	// The transfer asks stop now and then and ends when it says so.
	void StopWhen( const TransferStop& stop )
	{
		// Without a stop test the progress callback stays off, so AskStop never meets a null
		// myStop.
		if( !stop )
			return;
		// Only the address is kept: the caller's function must live until Perform returns.
		myStop = &stop;
		Curl().easy_setopt( myHandle, CURLOPT_XFERINFOFUNCTION, AskStop );
		Curl().easy_setopt( myHandle, CURLOPT_XFERINFODATA, this );
		Curl().easy_setopt( myHandle, CURLOPT_NOPROGRESS, 0L );
	}

	void FollowRedirects()
	{
		Curl().easy_setopt( myHandle, CURLOPT_HEADER, 0L );
		Curl().easy_setopt( myHandle, CURLOPT_FOLLOWLOCATION, 1L );
		Curl().easy_setopt( myHandle, CURLOPT_MAXREDIRS, 10L );
	}

	void AddText( const std::string& name, const std::string& value )
	{
		if( name.empty() || value.empty() )
			return;
		curl_mimepart* part = Curl().mime_addpart( Form() );
		Curl().mime_name( part, name.c_str() );
		// Passing the size lets a value contain zero bytes; libcurl makes its own copy.
		Curl().mime_data( part, value.data(), value.size() );
	}

	void AddFile( const std::string& name, const std::string& path )
	{
		if( name.empty() || path.empty() )
			return;
		curl_mimepart* part = Curl().mime_addpart( Form() );
		Curl().mime_name( part, name.c_str() );
		// libcurl reads the file's content during Perform, not here, so the file must stay in
		// place until then.
		Curl().mime_filedata( part, path.c_str() );
	}

	// Runs the transfer; on failure logs it and fills the error record.
	bool Perform( WebApiError* error )
	{
		// Attaching the form makes the request a POST, and is done here because all parts have
		// been added by now.
		if( myForm )
			Curl().easy_setopt( myHandle, CURLOPT_MIMEPOST, myForm );
		const CURLcode code = Curl().easy_perform( myHandle );
		// An HTTP error such as 404 also arrives here as success, since libcurl is not told to
		// fail on it; callers look at Status for that.
		if( code == CURLE_OK )
			return true;
		// The caller stopped it and says so itself.
		if( myStopped )
		{
			WebApiSetTransferError( int( code ), error, "The transfer was stopped" );
			return false;
		}
		std::string text = myErrorText[ 0 ] ? std::string( myErrorText ) : std::string( Curl().easy_strerror( code ) );
		// libcurl sees only a refused write in this case, so the flag supplies the real reason.
		if( myBody.tooLong )
			text = "the answer is larger than the game accepts";
		vorn::CLog::GetSingleton()->Error() << "Error: [" << int( code ) << "] - " << text << std::endl;
		WebApiSetTransferError( int( code ), error, text );
		return false;
	}

	long Status() const
	{
		long status = 0;
		Curl().easy_getinfo( myHandle, CURLINFO_RESPONSE_CODE, &status );
		return status;
	}

	std::string& Body() { return myBody.text; }

private:
	// Static because libcurl takes a plain function; the object comes back through data. A nonzero
	// answer aborts the transfer, and myStopped lets Perform tell this from a network failure.
	static int AskStop( void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t )
	{
		CTransfer* transfer = static_cast< CTransfer* >( data );
		if( !( *transfer->myStop )() )
			return 0;
		transfer->myStopped = true;
		return 1;
	}

	curl_mime* Form()
	{
		// Made with the first part, so a transfer without parts has no form to attach or free.
		if( !myForm )
			myForm = Curl().mime_init( myHandle );
		return myForm;
	}

	CURL* myHandle;
	curl_mime* myForm;
	CBody myBody;
	char myErrorText[ CURL_ERROR_SIZE ];
	const TransferStop* myStop = nullptr;
	bool myStopped = false;
};

// Whether the transfer has its handle; when not, the error record says why
// (the library's own log line came when it was opened).
bool IsStarted( const CTransfer& transfer, WebApiError* error )
{
	if( transfer.IsValid() )
		return true;
	if( error )
	{
		error->flag = true;
		error->text = Curl().IsLoaded() ? "The transfer could not be started" : "The web library could not be loaded";
	}
	return false;
}

bool IsSuccessStatus( long status )
{
	// 299 still passes; 304 does not.
	return status >= 200 && status < 300;
}

// A post answered with an error page still hands the page back; its status
// is worth a line.
std::string FinishPost( CTransfer& transfer, WebApiError* error )
{
	if( !transfer.Perform( error ) )
		return std::string();
	const long status = transfer.Status();
	if( !IsSuccessStatus( status ) )
		vorn::CLog::GetSingleton()->Warning() << "The level-sharing service answered with HTTP status " << status << std::endl;
	return transfer.Body();
}

} // namespace

void WebApiGlobalInit()
{
	Curl();
}

void SetWebApiTimeouts( long connectMs, long totalMs )
{
	theConnectTimeoutMs = connectMs;
	theTotalTimeoutMs = totalMs;
}

long GetWebApiTotalTimeout()
{
	return theTotalTimeoutMs;
}

size_t WebApiWriteToString( char* data, size_t size, size_t count, void* text )
{
	if( !text )
		return 0;
	// Appends by length, so zero bytes in binary downloads survive.
	static_cast< std::string* >( text )->append( data, size * count );
	return size * count;
}

void WebApiSetTransferError( int code, WebApiError* error, const std::string& errorText )
{
	if( !error )
		return;
	error->flag = true;
	error->text = code == int( CURLE_COULDNT_RESOLVE_HOST ) ? std::string( FIREWALL_TEXT ) : errorText;
}

bool WebApiDownloadToFile( const std::string& url, const std::string& file, WebApiError* error,
	const TransferStop& stop )
{
	CTransfer transfer( url );
	if( !IsStarted( transfer, error ) )
		return false;
	transfer.FollowRedirects();
	transfer.StopWhen( stop );
	if( !transfer.Perform( error ) )
		return false;

	const long status = transfer.Status();
	if( !IsSuccessStatus( status ) )
	{
		vorn::CLog::GetSingleton()->Error() << "Download failed: the service answered with HTTP status " << status << std::endl;
		if( error )
		{
			error->flag = true;
			error->text = "The file could not be downloaded (HTTP status " + std::to_string( status ) + ")";
		}
		return false;
	}
	if( !vorn::userfolders::ReplaceFile( file, transfer.Body() ) )
	{
		vorn::CLog::GetSingleton()->Error() << "Download failed: could not write " << file << std::endl;
		if( error )
		{
			error->flag = true;
			error->text = "The downloaded file could not be written";
		}
		return false;
	}
	return true;
}

std::string WebApiGetText( const std::string& url )
{
	return WebApiGetOrPost( url, std::string(), nullptr );
}

std::string WebApiGetOrPost( const std::string& url, const std::string& body, WebApiError* error )
{
	CTransfer transfer( url );
	if( !IsStarted( transfer, error ) )
		return std::string();
	transfer.FollowRedirects();
	// libcurl copies the text and switches the request to POST. It measures the text as a C
	// string, so a body ends at its first zero byte.
	if( !body.empty() )
		Curl().easy_setopt( transfer.Handle(), CURLOPT_COPYPOSTFIELDS, body.c_str() );
	if( !transfer.Perform( error ) )
		return std::string();
	return transfer.Body();
}

std::string WebApiPostForm( const std::string& url, const FormFieldList& fields, WebApiError* error )
{
	return WebApiPostFormWithFiles( url, FormFieldList(), fields, error );
}

std::string WebApiPostFormWithFiles( const std::string& url, const FormFieldList& files, const FormFieldList& fields,
	WebApiError* error )
{
	CTransfer transfer( url );
	if( !IsStarted( transfer, error ) )
		return std::string();
	for( const auto& field : fields )
		transfer.AddText( field.first, field.second );
	for( const auto& file : files )
		transfer.AddFile( file.first, file.second );
	return FinishPost( transfer, error );
}

std::string WebApiPostFile( const std::string& url, const std::string& file, const FormFieldList& fields,
	WebApiError* error )
{
	CTransfer transfer( url );
	if( !IsStarted( transfer, error ) )
		return std::string();
	transfer.AddText( "name", file );
	transfer.AddText( "size", std::to_string( vorn::CFileSystemUtils::GetFileSize( file ) ) );
	for( const auto& field : fields )
		transfer.AddText( field.first, field.second );
	transfer.AddFile( "file", file );
	return FinishPost( transfer, error );
}

std::string WebApiUrlEncode( const std::string& text )
{
	static const char* const digits = "0123456789ABCDEF";
	std::string encoded;
	// The worst case, every byte becoming three characters, fits without growing the string.
	encoded.reserve( text.size() * 3 );
	// Unsigned, so bytes above 127 do not turn negative and index outside digits. Text is encoded
	// byte by byte: the UTF-8 pair 0xC3 0xA9 becomes "%C3%A9".
	for( unsigned char c : text )
	{
		if( ( c >= '0' && c <= '9' ) || ( c >= 'A' && c <= 'Z' ) || ( c >= 'a' && c <= 'z' ) || c == '-' || c == '.' ||
			c == '_' || c == '~' )
		{
			encoded += char( c );
		}
		else
		{
			encoded += '%';
			// High half first: a space, 0x20, gives digits 2 and 0, so "%20".
			encoded += digits[ c >> 4 ];
			encoded += digits[ c & 15 ];
		}
	}
	return encoded;
}

} // end of namespace quillo
