/*
 * Talks to the level-sharing service on worker threads and hands the answers to the main thread
 * when it polls. CWebApiData fills a job, gives it a request number and starts a worker; the
 * worker sends, parses the reply and stores the result in the shared record, provided its request
 * is still the pending one. Poll then copies the result into the client's own fields, which the
 * getters read without a lock. One reported request is waited for at a time, and beginning another
 * gives up the earlier one. An upload relies on a login stored in the shared record before.
 */
#include "quillo_full/utils/webapi.h"

#include <atomic>

#include <SDL/SDL_mutex.h>

#include "quillo_full/levelpng.h"
#include "quillo_full/texthelpers.h"
#include "quillo_full/utils/detachedworker.h"
#include "quillo_full/utils/md5hex.h"
#include "vorn/log.h"
#include "vorn/utils/cipher/stringcipher.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

const char* const SERVER_FILE = "updates/server.xml";
const char* const API_SCRIPT = "api_fernhollow.php";
const char* const DOWNLOAD_SCRIPT = "api_download.php";
const std::string::size_type MAX_WEB_ID = 64;

// The server file's cipher key: 22 characters of the program's own.
const std::string& ServerKey()
{
	// Encrypting and decrypting share this key; with a changed key, server files written under the
	// old one would no longer decrypt.
	static const std::string key( "fQ4#wz9!Lh2@tr7$Bn5%xK" );
	return key;
}

// The reply's lines, empty ones dropped, each trimmed.
std::vector< std::string > ReplyLines( const std::string& body )
{
	std::vector< std::string > lines = vorn::Split( "\n", body );
	for( std::string& line : lines )
		line = vorn::Trim( line );
	return lines;
}

} // namespace

// The key must stand at the start of the line: "id:42" gives "42" for "id:", while "upload_id:42"
// does not match. The value is left alone on a mismatch, so callers can try several keys in a row;
// when a key comes twice, the later line wins.
bool TakeReplyValue( const std::string& line, const char* key, std::string& value )
{
	const std::string::size_type length = std::char_traits< char >::length( key );
	if( line.compare( 0, length, key ) != 0 )
		return false;
	value = line.substr( length );
	return true;
}

//-----------------------------------------------------------------------------
// The record the workers and the main thread share. It lives as long as its
// last holder: the client and every job keep a reference, so a worker that
// ends after the client is gone still finds it.

class WebApiResult
{
public:
	// Creating the mutex can fail and give null; Lock then refuses every time, and its callers go
	// on without the shared fields.
	WebApiResult() : myMutex( SDL_CreateMutex() ) { }
	~WebApiResult()
	{
		if( myMutex )
			SDL_DestroyMutex( myMutex );
	}

	WebApiResult( const WebApiResult& ) = delete;
	WebApiResult& operator=( const WebApiResult& ) = delete;

	// After false the caller must neither touch the guarded fields nor call Unlock.
	bool Lock()
	{
		if( !myMutex || SDL_mutexP( myMutex ) != 0 )
		{
			vorn::CLog::GetSingleton()->Error() << "Thread fail: SDL_mutexP failed" << std::endl;
			return false;
		}
		return true;
	}

	void Unlock()
	{
		if( SDL_mutexV( myMutex ) != 0 )
			vorn::CLog::GetSingleton()->Error() << "Thread fail: SDL_mutexV failed" << std::endl;
	}

	// Guarded by the lock. The two lists hold the files of the pending
	// request's download: no other request's answer is ever taken for it.
	WebApiLoginResult login;
	WebApiStatus status;
	WebApiError error;
	std::vector< std::string > finished;
	std::vector< std::string > failed;
	bool ready = false;
	std::string serviceAddress;
	// The request whose answer the main thread waits for, 0 when none. The
	// answer of any other is dropped. Written under the lock; a download
	// reads it without, to stop a transfer that nobody waits for any more.
	std::atomic< unsigned int > pendingRequest{ 0 };

private:
	SDL_mutex* myMutex;
};

typedef std::shared_ptr< WebApiResult > SharedResult;

namespace {

// What each job carries to its worker. The worker deletes the job when it ends, through the job's
// real type, as there is no virtual destructor here. A download that nobody is told about has a
// null shared record and the request number 0.
struct CJob
{
	SharedResult shared;
	unsigned int request = 0;
};

struct LoginJob : CJob
{
	std::string email;
	std::string password;
};

struct RegisterJob : CJob
{
	FormFieldList fields;
};

struct UploadJob : CJob
{
	std::string levelFile;
	std::string levelName;
	std::string description;
	std::string tags;
	std::string thumbnailFile;
	// The per-user temporary folder: the upload's pictures that lie there go
	// when it ends.
	std::string tempFolder;
};

struct DownloadJob : CJob
{
	std::string url;
	std::string file;
};

// The service address as the workers see it; a lock that fails gives none.
std::string ServiceAddress( WebApiResult& shared )
{
	if( !shared.Lock() )
		return std::string();
	// Copied while locked, so that the worker goes on with a string of its own.
	const std::string address = shared.serviceAddress;
	shared.Unlock();
	return address;
}

// A service that the server file does not name is refused at once.
bool CheckAddress( const std::string& address, WebApiError& error )
{
	if( !address.empty() )
		return true;
	vorn::CLog::GetSingleton()->Error() << "No level-sharing service is set in " << SERVER_FILE << std::endl;
	error.flag = true;
	error.text = "No level-sharing service is set up";
	return false;
}

// Stores a worker's result when its request is still the one waited for;
// a newer request or the main thread's giving up leaves it unwanted.
template< class Store >
void StoreResult( const CJob& job, const char* request, Store store )
{
	if( !job.shared->Lock() )
		return;
	// The test and the store happen under one lock, so no new request or cancelling can slip in
	// between. When request 5 begins while 4 still runs, 4 is no longer the pending number and its
	// answer is dropped.
	const bool wanted = job.request == job.shared->pendingRequest;
	if( wanted )
	{
		store( *job.shared );
		job.shared->ready = true;
	}
	job.shared->Unlock();
	if( !wanted )
		vorn::CLog::GetSingleton()->Print( std::string( "The answer of a web request (" ) + request +
			") that nothing waits for any more is dropped\n" );
}

// A file the upload made for itself in the temporary folder; the level
// picture may also be one the player chose, which stays.
void RemoveUploadPicture( const std::string& file, const std::string& tempFolder )
{
	// Without the first test, an empty folder would match a file whose directory comes out empty.
	if( !tempFolder.empty() && vorn::CFileSystemUtils::GetDirectory( file ) == tempFolder )
		vorn::userfolders::RemoveFile( file );
}

int LoginThread( void* data )
{
	LoginJob* job = static_cast< LoginJob* >( data );
	// The password goes out as the job holds it; LoginWithPassword has already turned a typed one
	// into its MD5 text.
	FormFieldList fields = { { "email", job->email }, { "pass", job->password }, { "sublogin", "1" } };
	const std::string address = ServiceAddress( *job->shared );
	WebApiError error;
	WebApiLoginResult login;
	if( CheckAddress( address, error ) )
	{
		const std::string body = WebApiPostForm( address + API_SCRIPT, fields, &error );
		login = ParseLoginReply( body, &error );
	}

	StoreResult( *job, "log in", [ & ]( WebApiResult& shared ) {
		shared.login = login;
		shared.error = error;
	} );
	// The job may hold the last reference to the shared record, and with it the mutex, so it goes
	// only after StoreResult has unlocked.
	delete job;
	return 0;
}

int RegisterThread( void* data )
{
	RegisterJob* job = static_cast< RegisterJob* >( data );
	const std::string address = ServiceAddress( *job->shared );
	WebApiError error;
	WebApiStatus status;
	if( CheckAddress( address, error ) )
	{
		const std::string body = WebApiPostForm( address + API_SCRIPT, job->fields, &error );
		// A failed transfer keeps its own error text: parsing could replace it with the text of an
		// error block.
		if( !error.flag )
			status = ParseStatusReply( body, error );
	}

	StoreResult( *job, "create an account", [ & ]( WebApiResult& shared ) {
		shared.status = status;
		shared.error = error;
	} );
	delete job;
	return 0;
}

// Shares a level in two posts. The first sends its texts and brings back an upload id and an
// upload session; the id is written into the level picture, and the second post sends the picture
// and the thumbnail under that id and session.
int UploadThread( void* data )
{
	UploadJob* job = static_cast< UploadJob* >( data );
	std::string session;
	std::string id;
	std::string address;
	bool loggedIn = false;
	// Id, session and address are read under one lock, so they belong together. When the lock
	// fails, loggedIn stays false and the upload ends as if nobody were logged in.
	if( job->shared->Lock() )
	{
		session = job->shared->login.session;
		id = job->shared->login.id;
		loggedIn = job->shared->login.loggedIn;
		address = job->shared->serviceAddress;
		job->shared->Unlock();
	}
	if( !loggedIn )
	{
		vorn::CLog::GetSingleton()->Error() << "You have to be logged in to upload levels" << std::endl;
		RemoveUploadPicture( job->levelFile, job->tempFolder );
		delete job;
		return 0;
	}

	WebApiError error;
	WebApiStatus status;
	// The code stays 2 unless the reply to the second post reports success, which makes it 1; an
	// upload that stops earlier therefore reports 2.
	status.code = 2;
	if( CheckAddress( address, error ) )
	{
		FormFieldList first = { { "id", id }, { "session", session }, { "levelname", job->levelName },
			{ "description", job->description }, { "tags", job->tags }, { "subupload_part1", "1" } };
		const UploadPart1Reply reply = ParseUploadPart1Reply( WebApiPostForm( address + API_SCRIPT, first, &error ) );
		// The id goes into the player's level picture and its thumbnail.
		const bool usableId = reply.uploadId.empty() || IsValidWebId( reply.uploadId );
		if( !usableId )
			vorn::CLog::GetSingleton()->Error() << "The level-sharing service gave the upload an id the game does not "
				"accept; the level is not shared" << std::endl;
		if( usableId && !( reply.failed && error.flag ) )
		{
			// This has to come before the second post, so that the picture sent already carries
			// its id.
			WriteLevelPngShareInfo( job->levelFile, reply.uploadId, job->thumbnailFile, job->levelName, job->description );
			FormFieldList second = { { "id", id }, { "session", session }, { "upload_id", reply.uploadId },
				{ "upload_session", reply.uploadSession }, { "subupload_part2", "1" } };
			FormFieldList files = { { "file", job->levelFile }, { "thumbnail", job->thumbnailFile } };
			status = ParseUploadPart2Reply( WebApiPostFormWithFiles( address + API_SCRIPT, files, second, &error ) );
		}
	}

	// The second post reads these files, so they go only after it, and before the result is stored
	// and the main thread can learn that the upload is over.
	RemoveUploadPicture( job->thumbnailFile, job->tempFolder );
	RemoveUploadPicture( job->levelFile, job->tempFolder );
	StoreResult( *job, "upload", [ & ]( WebApiResult& shared ) {
		shared.status = status;
		shared.error = error;
	} );
	delete job;
	return 0;
}

int DownloadThread( void* data )
{
	DownloadJob* job = static_cast< DownloadJob* >( data );
	WebApiError error;
	TransferStop stop;
	// The lambda keeps the plain job pointer, which holds because the job is deleted only after
	// the transfer has returned. An unreported download leaves stop empty, since there is no
	// pending number to compare with.
	if( job->shared )
		stop = [ job ]() { return job->shared->pendingRequest != job->request; };
	const bool done = WebApiDownloadToFile( job->url, job->file, &error, stop );
	if( job->shared )
	{
		StoreResult( *job, "download", [ & ]( WebApiResult& shared ) {
			( done ? shared.finished : shared.failed ).push_back( job->file );
			shared.error = error;
		} );
	}
	delete job;
	return 0;
}

// libcurl is opened and made ready here, before the first transfer, rather
// than when the client is made: the main menu makes the client, and the
// library with its TLS libraries costs memory that a player who never goes
// online does not need.
template< class Job >
void StartWorker( int ( *worker )( void* ), Job* job )
{
	WebApiGlobalInit();
	if( !StartDetachedWorker( worker, job ) )
	{
		vorn::CLog::GetSingleton()->Error() << "Thread fail: could not start a web request" << std::endl;
		// No worker will ever store an answer for this request, so the failure is stored here,
		// under the same test of the pending number as in StoreResult. Otherwise the main thread
		// would wait for an answer that cannot come.
		if( job->shared && job->shared->Lock() )
		{
			if( job->request == job->shared->pendingRequest )
			{
				job->shared->error.flag = true;
				job->shared->error.text = "The request could not be started";
				job->shared->ready = true;
			}
			job->shared->Unlock();
		}
		// Only a job whose worker did not start still belongs here; after a successful start the
		// worker may already have deleted it.
		delete job;
	}
}

} // namespace

//-----------------------------------------------------------------------------

void ServerConfig::Serialize( vorn::CXmlSerializer& serializer )
{
	serializer.ReadChildValue( serverAddress, "ServerAddress" );
	serializer.WriteChildValue( serverAddress, "ServerAddress" );
	serializer.ReadChildValue( updateServer, "UpdateServer" );
	serializer.WriteChildValue( updateServer, "UpdateServer" );
}

ServerConfig LoadServerConfig( const std::string& file )
{
	ServerConfig config;
	// No file is no service: the game plays offline.
	vorn::CXmlFileRead read;
	vorn::CXmlNode* root = vorn::LoadXmlTree( file, read, vorn::XML_LOAD_MAY_BE_MISSING );
	if( !root )
		return config;
	vorn::XmlNodeToObject( root, config );
	// A file without the attribute counts as encrypted. Only the exact texts "0" and "false" turn
	// decryption off; "False" does not.
	bool crypted = true;
	if( root->HasAttribute( "crypted" ) )
	{
		const std::string text = vorn::AnyToString( root->GetAttribute( "crypted" ) );
		crypted = !( text == "0" || text == "false" );
	}
	vorn::ReleaseXmlNode( root );
	if( crypted )
	{
		config.serverAddress = vorn::CStringCipher::Decrypt( config.serverAddress, ServerKey() );
		config.updateServer = vorn::CStringCipher::Decrypt( config.updateServer, ServerKey() );
	}
	return config;
}

// Makes the text that LoadServerConfig turns back into the address when the server file is marked
// as encrypted.
std::string EncryptServerAddress( const std::string& address )
{
	return vorn::CStringCipher::Encrypt( address, ServerKey() );
}

// Collects the known values in whatever order the lines come and ignores other lines. The player
// counts as logged in only when the reply says "logged_in:1" and id, session, user name and email
// are all filled; the user level may be missing. A reply that falls short of this sets no error
// here, while an id or session of a refused form does.
WebApiLoginResult ParseLoginReply( const std::string& body, WebApiError* error )
{
	WebApiLoginResult result;
	std::string loggedIn = "0";
	for( const std::string& line : ReplyLines( body ) )
	{
		if( TakeReplyValue( line, "id:", result.id ) || TakeReplyValue( line, "game_session:", result.session ) ||
			TakeReplyValue( line, "username:", result.username ) || TakeReplyValue( line, "email:", result.email ) ||
			TakeReplyValue( line, "userlevel:", result.userlevel ) || TakeReplyValue( line, "logged_in:", loggedIn ) )
		{
			continue;
		}
	}
	if( loggedIn == "1" && !result.id.empty() && !result.session.empty() && !result.username.empty() &&
		!result.email.empty() )
	{
		// Both go back to the service in later requests' URLs and forms.
		if( IsValidWebId( result.id ) && IsValidWebId( result.session ) )
		{
			result.SetLoggedIn();
		}
		else
		{
			vorn::CLog::GetSingleton()->Warning() << "The level-sharing service answered the login with an id or a "
				"session the game does not accept; the player stays logged out" << std::endl;
			if( error )
			{
				error->flag = true;
				error->text = "The level-sharing service sent an answer the game cannot use.";
			}
		}
	}
	return result;
}

// Reads a reply of "success:" and "data:" lines, or one with an error block. The code starts at 2
// and becomes 1 only for "success:1", and the data is passed on only then.
WebApiStatus ParseStatusReply( const std::string& body, WebApiError& error )
{
	WebApiStatus status;
	status.code = 2;
	std::string success;
	std::string data;
	// The error block reads the lines as they came, untrimmed.
	const std::vector< std::string > raw = vorn::Split( "\n", body );
	for( size_t i = 0; i < raw.size(); ++i )
	{
		const std::string line = vorn::Trim( raw[ i ] );
		if( line.compare( 0, 6, "error:" ) == 0 )
		{
			std::string text;
			// Every line after "error:" is one message, of which the part between the first and
			// second colon is shown: "email:already used" becomes "* already used". A line without
			// a colon still gives a bare bullet.
			for( size_t j = i + 1; j < raw.size(); ++j )
			{
				const std::vector< std::string > pieces = vorn::Split( ":", raw[ j ] );
				text += "* " + ( pieces.size() >= 2 ? pieces[ 1 ] : std::string() ) + "\n";
			}
			error.flag = true;
			error.text = text;
			// The inner loop has used up the rest of the reply, so no later line may be read again
			// as a value.
			break;
		}
		if( !TakeReplyValue( line, "success:", success ) )
			TakeReplyValue( line, "data:", data );
	}
	if( success == "1" )
	{
		status.code = 1;
		status.data = data;
	}
	return status;
}

UploadPart1Reply ParseUploadPart1Reply( const std::string& body )
{
	UploadPart1Reply reply;
	for( const std::string& line : ReplyLines( body ) )
	{
		if( !TakeReplyValue( line, "upload_id:", reply.uploadId ) )
			TakeReplyValue( line, "upload_session:", reply.uploadSession );
	}
	// The second post needs both the id and the session, so one of them alone still counts as
	// failed.
	if( !reply.uploadId.empty() && !reply.uploadSession.empty() )
		reply.failed = false;
	return reply;
}

WebApiStatus ParseUploadPart2Reply( const std::string& body )
{
	WebApiStatus status;
	status.code = 2;
	std::string uploadId;
	std::string uploadOk;
	for( const std::string& line : ReplyLines( body ) )
	{
		if( !TakeReplyValue( line, "upload_id:", uploadId ) )
			TakeReplyValue( line, "upload_ok:", uploadOk );
	}
	// Success needs both the id and "upload_ok:1"; the id then becomes the status data.
	if( !uploadId.empty() && uploadOk == "1" )
	{
		status.code = 1;
		status.data = uploadId;
	}
	return status;
}

// Accepts 1 to 64 characters from ASCII letters, digits, "_" and "-". None of them has a meaning
// of its own in a URL, which lets MakeDownloadUrl append a level id without encoding it. The
// ranges are spelled out so that the answer does not depend on the locale.
bool IsValidWebId( const std::string& id )
{
	if( id.empty() || id.size() > MAX_WEB_ID )
		return false;
	for( char c : id )
	{
		const bool ok = ( c >= '0' && c <= '9' ) || ( c >= 'A' && c <= 'Z' ) || ( c >= 'a' && c <= 'z' ) || c == '_' || c == '-';
		if( !ok )
			return false;
	}
	return true;
}

//-----------------------------------------------------------------------------

class CWebApiData::CWebApiDataImpl
{
public:
	explicit CWebApiDataImpl( const std::string& serverFile ) :
		myShared( std::make_shared< WebApiResult >() ),
		myServer( LoadServerConfig( serverFile ) ),
		myRequestCount( 0 )
	{
		// Workers take the address from the shared record, because myServer goes away with the
		// client while a worker may still run.
		if( myShared->Lock() )
		{
			myShared->serviceAddress = myServer.serverAddress;
			myShared->Unlock();
		}
	}

	// Every reported request replaces what the main thread waits for: a
	// late answer to an earlier request, a download's too, is dropped
	// rather than taken for this one's.
	unsigned int BeginRequest()
	{
		// Counting up first makes 1 the first number, which leaves 0 to mean that nothing is
		// waited for.
		const unsigned int request = ++myRequestCount;
		if( myShared->Lock() )
		{
			const bool untaken = myShared->ready;
			myShared->pendingRequest = request;
			// Done under the same lock as the new number: an earlier worker either stored before
			// this and is wiped, or comes later and finds its number no longer pending.
			Forget();
			myShared->Unlock();
			if( untaken )
				vorn::CLog::GetSingleton()->Print( "The answer of an earlier web request that was never taken is dropped\n" );
		}
		return request;
	}

	// Under the lock: no answer waits.
	void Forget()
	{
		// The login is left out on purpose of this reset: later uploads take their id and session
		// from it.
		myShared->error = WebApiError();
		myShared->status = WebApiStatus();
		myShared->finished.clear();
		myShared->failed.clear();
		myShared->ready = false;
	}

	template< class Job >
	Job* MakeJob()
	{
		Job* job = new Job;
		job->shared = myShared;
		// The number becomes the pending one before the worker starts, so even a very quick answer
		// finds its request waited for. The caller fills in the remaining fields and passes the
		// job to StartWorker.
		job->request = BeginRequest();
		return job;
	}

	SharedResult myShared;
	ServerConfig myServer;
	unsigned int myRequestCount;
	// From here on, the main thread's copies: Poll fills them, and workers do not touch them.
	WebApiLoginResult myLogin;
	WebApiStatus myStatus;
	WebApiError myError;
	std::vector< std::string > myFinished;
	std::vector< std::string > myFailed;
};

CWebApiData::CWebApiData() : CWebApiData( SERVER_FILE ) { }

CWebApiData::CWebApiData( const std::string& serverFile ) : myImpl( new CWebApiDataImpl( serverFile ) ) { }

CWebApiData::~CWebApiData()
{
	delete myImpl;
}

void CWebApiData::Login( const std::string& email, const std::string& password )
{
	LoginJob* job = myImpl->MakeJob< LoginJob >();
	job->email = email;
	job->password = password;
	StartWorker( LoginThread, job );
}

void CWebApiData::LoginWithPassword( const std::string& email, const std::string& typedPassword )
{
	Login( email, MD5HexString( typedPassword ) );
}

void CWebApiData::Register( const std::string& email, const std::string& userName, const std::string& passwordHash )
{
	RegisterJob* job = myImpl->MakeJob< RegisterJob >();
	job->fields = { { "email", email }, { "user", userName }, { "pass", passwordHash }, { "subjoin", "1" } };
	StartWorker( RegisterThread, job );
}

void CWebApiData::Upload( const std::string& levelFile, const std::string& levelName, const std::string& description,
	const std::string& tags )
{
	UploadJob* job = myImpl->MakeJob< UploadJob >();
	job->levelFile = levelFile;
	job->levelName = levelName;
	job->description = description;
	job->tags = tags;
	// The random start of the name keeps the thumbnails of two uploads apart. The folder below is
	// cut from this same path, so it has the form that RemoveUploadPicture compares against.
	job->thumbnailFile = vorn::CFileSystemUtils::GetTempPath( RandomString( 8 ) + "qv_th.png" );
	job->tempFolder = vorn::CFileSystemUtils::GetDirectory( job->thumbnailFile );
	StartWorker( UploadThread, job );
}

unsigned int CWebApiData::Download( const std::string& url, const std::string& file )
{
	DownloadJob* job = myImpl->MakeJob< DownloadJob >();
	// Copied before the start, because the worker may have deleted the job by the time StartWorker
	// returns.
	const unsigned int request = job->request;
	job->url = url;
	job->file = file;
	StartWorker( DownloadThread, job );
	return request;
}

// Gives up a request only while it is the pending one; an older number changes nothing. A running
// download sees the 0 and is told to stop, and the answer of another kind of request is dropped
// when it arrives. The number 0 is turned away first, as it would match the state of waiting for
// nothing.
void CWebApiData::Cancel( unsigned int request )
{
	WebApiResult& shared = *myImpl->myShared;
	if( request == 0 || !shared.Lock() )
		return;
	if( shared.pendingRequest == request )
	{
		shared.pendingRequest = 0;
		myImpl->Forget();
	}
	shared.Unlock();
}

void CWebApiData::DownloadUnreported( const std::string& url, const std::string& file )
{
	// Made without MakeJob, so it takes no request number and does not push aside the request the
	// main thread waits for.
	DownloadJob* job = new DownloadJob;
	job->url = url;
	job->file = file;
	StartWorker( DownloadThread, job );
}

// Moves a waiting answer over to the main thread and returns true once for it. When the lock fails
// it returns false, and the answer stays for the next call.
bool CWebApiData::Poll()
{
	WebApiResult& shared = *myImpl->myShared;
	if( !shared.Lock() )
		return false;
	const bool ready = shared.ready;
	if( ready )
	{
		myImpl->myLogin = shared.login;
		myImpl->myStatus = shared.status;
		myImpl->myError = shared.error;
		// Download names are appended rather than replaced, so files not yet taken from an earlier
		// poll are kept; login, status and error show the latest answer only.
		myImpl->myFinished.insert( myImpl->myFinished.end(), shared.finished.begin(), shared.finished.end() );
		myImpl->myFailed.insert( myImpl->myFailed.end(), shared.failed.begin(), shared.failed.end() );
		shared.finished.clear();
		shared.failed.clear();
		shared.ready = false;
	}
	shared.Unlock();
	return ready;
}

// The reference follows the client's own copy, so the next Poll that finds an answer changes what
// it shows. The same holds for the status and the error.
const WebApiLoginResult& CWebApiData::GetResult() const
{
	return myImpl->myLogin;
}

const WebApiStatus& CWebApiData::GetStatus() const
{
	return myImpl->myStatus;
}

const WebApiError& CWebApiData::GetError() const
{
	return myImpl->myError;
}

std::vector< std::string > CWebApiData::TakeFinishedDownloads()
{
	std::vector< std::string > files;
	// Swapping with an empty list hands each file out once.
	files.swap( myImpl->myFinished );
	return files;
}

std::vector< std::string > CWebApiData::TakeFailedDownloads()
{
	std::vector< std::string > files;
	files.swap( myImpl->myFailed );
	return files;
}

// Returns an empty text for a level id that IsValidWebId refuses. The player's id and session come
// from the copy that Poll made, so a login has to be polled before its values appear in the URL.
std::string CWebApiData::MakeDownloadUrl( const std::string& levelId ) const
{
	if( !IsValidWebId( levelId ) )
	{
		vorn::CLog::GetSingleton()->Warning() << "CWebApiData::MakeDownloadUrl - not a level id, nothing is downloaded" << std::endl;
		return std::string();
	}
	const WebApiLoginResult& login = myImpl->myLogin;
	return myImpl->myServer.serverAddress + DOWNLOAD_SCRIPT + "?id=" + WebApiUrlEncode( login.id ) + "&session=" +
		WebApiUrlEncode( login.session ) + "&level_id=" + levelId;
}

const std::string& CWebApiData::GetUpdateServer() const
{
	return myImpl->myServer.updateServer;
}

const std::string& CWebApiData::GetServerAddress() const
{
	return myImpl->myServer.serverAddress;
}

bool CWebApiData::IsServiceConfigured() const
{
	return !GetServerAddress().empty();
}

// Prefers the update server and falls back to the service address; with neither set the answer is
// empty.
const std::string& CWebApiData::GetPagesAddress() const
{
	return GetUpdateServer().empty() ? GetServerAddress() : GetUpdateServer();
}

} // end of namespace quillo
