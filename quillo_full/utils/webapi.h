#ifndef QUILLO_UTILS_WEBAPI_H
#define QUILLO_UTILS_WEBAPI_H

#include <memory>
#include <string>
#include <vector>

#include "quillo_full/utils/httptransfer.h"
#include "vorn/designpatterns/singleton/singleton.h"

namespace vorn {
class CXmlSerializer;
}

// The game's client of the level-sharing service. Each request (log in,
// create an account, upload a level in two steps, download a file) runs on
// a worker thread of its own and hands its result to the main thread
// through one record guarded by a mutex; the main thread never waits, it
// polls (the web interface does, from a fake thread).
namespace quillo {

struct WebApiLoginResult
{
	std::string session;
	std::string id;
	std::string username;
	std::string email;
	std::string userlevel;
	bool loggedIn = false;
	bool error = true;

	void SetLoggedIn()
	{
		error = false;
		loggedIn = true;
	}
};

// 0 nothing parsed, 1 succeeded, 2 failed; data is the uploaded level's id.
struct WebApiStatus
{
	int code = 0;
	std::string data;
};

struct UploadPart1Reply
{
	std::string uploadId;
	std::string uploadSession;
	bool failed = true;
};

// The service addresses of "updates/server.xml". Both end in "/": a
// request's URL is the address followed directly by a script name.
struct ServerConfig
{
	std::string updateServer;
	std::string serverAddress;

	void Serialize( vorn::CXmlSerializer& serializer );
};

// Reads a server file: "crypted" (absent means true) says the two addresses
// are enciphered with the program's server key. A missing or damaged file
// leaves both empty.
ServerConfig LoadServerConfig( const std::string& file );
// The enciphered form the server file stores, for whoever writes one.
std::string EncryptServerAddress( const std::string& address );

// Replies of the service: lines of a key, a colon and a value. Each line is
// trimmed of leading blanks and trailing blanks and carriage returns before
// its key is tested; the value is everything after the key's colon.
// When the trimmed line starts with the key (e.g. "id:"), the rest of the
// line goes into value.
bool TakeReplyValue( const std::string& line, const char* key, std::string& value );

// Logged in only when the reply says so with an id and a session that pass
// IsValidWebId (and a user name and an e-mail); a reply that breaks the id
// rule is refused with a log line and, when given, an error to show.
WebApiLoginResult ParseLoginReply( const std::string& body, WebApiError* error = nullptr );
WebApiStatus ParseStatusReply( const std::string& body, WebApiError& error );
UploadPart1Reply ParseUploadPart1Reply( const std::string& body );
WebApiStatus ParseUploadPart2Reply( const std::string& body );

// Level ids and upload ids that come from outside: 1 to 64 of
// A-Z, a-z, 0-9, "_" and "-". Anything else never reaches a URL or a line.
bool IsValidWebId( const std::string& id );

class WebApiResult;

class CWebApiData : public vorn::CSingleton< CWebApiData >
{
public:
	// Reads "updates/server.xml" from the working folder.
	CWebApiData();
	// Reads the given server file instead (tests).
	explicit CWebApiData( const std::string& serverFile );
	~CWebApiData() override;

	// password is already the 32-character MD5 text.
	void Login( const std::string& email, const std::string& password );
	void LoginWithPassword( const std::string& email, const std::string& typedPassword );
	void Register( const std::string& email, const std::string& userName, const std::string& passwordHash );
	void Upload( const std::string& levelFile, const std::string& levelName, const std::string& description,
		const std::string& tags );
	// Answers the request's number, for Cancel.
	unsigned int Download( const std::string& url, const std::string& file );
	// Fetches the file and reports nothing.
	void DownloadUnreported( const std::string& url, const std::string& file );
	// Nothing waits for the request any more: its answer will be dropped
	// and its download stopped. Does nothing once a newer request started.
	void Cancel( unsigned int request );

	// Takes the answer of the newest request, if it came, into the
	// main-thread copies; true when it did. Every request replaces the one
	// before: an earlier one's answer, a download's too, is dropped (one
	// log line) and never taken for a later one's. The finished and failed
	// downloads handed over are the newest request's own.
	bool Poll();

	const WebApiLoginResult& GetResult() const;
	const WebApiStatus& GetStatus() const;
	const WebApiError& GetError() const;
	std::vector< std::string > TakeFinishedDownloads();
	std::vector< std::string > TakeFailedDownloads();

	// The download URL of a shared level; "" (logged) for an id that is not a
	// web id.
	std::string MakeDownloadUrl( const std::string& levelId ) const;
	const std::string& GetUpdateServer() const;
	const std::string& GetServerAddress() const;
	// Whether the server file names a level-sharing service; every online
	// request and every page of the service asks this one answer. The
	// shipped file names none: the game then plays offline.
	bool IsServiceConfigured() const;
	// Where the service's web pages lie: the update server, or the service
	// itself when the file names no update server; empty without a service.
	const std::string& GetPagesAddress() const;

private:
	CWebApiData( const CWebApiData& ) = delete;
	CWebApiData& operator=( const CWebApiData& ) = delete;

	class CWebApiDataImpl;
	CWebApiDataImpl* myImpl;
};

} // end of namespace quillo

#endif
