#ifndef QUILLO_WEBINTERFACE_H
#define QUILLO_WEBINTERFACE_H

#include <functional>
#include <map>
#include <string>

#include "vorn/designpatterns/singleton/singleton.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// The remembered account's file, relative to the per-user
// application-data folder.
extern const char* const USER_INFO_FILE;

// The remembered account: the e-mail and the MD5 text of the password.
struct UserInfoRecord
{
	std::string email;
	std::string password;
	bool rememberMe = false;
};

// The account window's fields, kept between its attempts.
struct RegisterFormRecord
{
	std::string email;
	std::string userName;
	std::string password;
	std::string passwordAgain;
	bool termsAccepted = false;
};

// The game's side of the level-sharing service. The pop-ups, the menus, the
// manager and the editor call it; it checks their input, opens the
// connecting window, starts the web API's request and, when the answer
// arrives (a fake thread polls every 10 ms), turns it into pop-ups. It
// remembers the account in "updates/userinfo.xml" (per-user, readable by the
// player alone, enciphered; the address and the hash never reach the log)
// and plays shared levels through the web file cache.
//
// Text from outside (typed addresses, the service's and the transfer's
// error texts, locale texts, ids) reaches a console line only as a quoted
// argument; what cannot be quoted is shown with its quotes made apostrophes.
class CWebInterface : public vorn::CSingleton< CWebInterface >
{
public:
	enum ERequest
	{
		REQUEST_NONE = 0,
		REQUEST_LOGIN = 1,
		REQUEST_SILENT_LOGIN = 2,
		REQUEST_UPLOAD = 3,
		REQUEST_CREATE_ACCOUNT = 4,
		REQUEST_DOWNLOAD = 6
	};

	CWebInterface();
	~CWebInterface() override;

	void Login( const std::string& email, const std::string& password, bool silent );
	void CreateAccount( const std::string& email, const std::string& userName, const std::string& password,
		const std::string& passwordAgain, bool termsAccepted, bool openedSoftly );
	void OpenUploadPopUp( const std::string& levelFile );
	void UploadLevel( const std::string& levelFile, const std::string& name, const std::string& description,
		const std::string& tags );
	void AutoLogin();
	// An id that is not a web id is refused with a log line.
	void DownloadAndPlayLevel( const std::string& levelId );
	void OpenRegisterPopUp();
	// The service's home page in the browser; a page of the service
	// ("lost_password.php", "terms_of_use.php") under its page address.
	// Without a service the offline box says that the game plays offline.
	void OpenHomePage();
	void OpenServicePage( const std::string& page );

	// A file whose root is not "UserInfo", or whose "remember_me" is none
	// of "0", "1", "false" and "true", is kept beside before it is saved
	// over (vorn::LoadPlayerXmlTree). The address and the password are
	// read only under remember-me.
	void LoadUserInfo();
	// Writes the file beside the old one, readable by the player alone, and
	// renames it over; a failed write keeps the old file (logged). Without
	// remember-me it keeps neither the address nor the password.
	bool SaveUserInfo();
	UserInfoRecord& GetUserInfo() { return myUserInfo; }
	RegisterFormRecord& GetRegisterForm() { return myRegisterForm; }

	// The poller's step: takes a result of the web API and acts on it.
	void Update();

	int GetRequest() const { return myRequest; }
	// How long a download may take before it is reported failed (20 s);
	// tests shorten it.
	void SetDownloadTimeout( unsigned int ms );
	const std::string& GetPendingLine() const { return myPendingLine; }

	// Where the lines go: the main console, or a recorder in tests.
	void SetLineRunner( std::function< void( const std::string& ) > runner );

	// "Game::OpenPopUp(" with each text quoted, e.g. ("popup_messagebox",
	// {text, command}).
	static std::string PopUpLine( const std::string& name, const std::vector< std::string >& texts );

private:
	class CUpdateWebInterface;

	void Run( const std::string& line );
	// Without a service in the server file: one log line and the offline box.
	void Offline( const char* request );
	void StartDownload( const std::string& url, const std::string& line, const std::string& file );
	void OnDownloadFinished( const std::string& file );
	// True for a level or a solution; anything else ends in the failure box.
	bool IsPlayableDownload( const std::string& file );
	void LoginSuccessful();
	void LoginFailed( const std::string& text );
	void RegisterSuccessful();
	void RegisterFailed( const std::string& text );
	void UploadSuccessful( const std::string& levelId );
	void UploadFailed();
	void DownloadFailed();

	int myRequest;
	std::string myPendingLine;
	CUpdateWebInterface* myPoller;
	UserInfoRecord myUserInfo;
	RegisterFormRecord myRegisterForm;
	bool myRegisteredUser;
	bool myOpenedSoftly;
	std::map< std::string, std::string > myPendingDownloads;
	unsigned int myDownloadStart;
	unsigned int myDownloadRequest;
	unsigned int myDownloadTimeout;
	std::string myNewAccountEmail;
	std::string myNewAccountPassword;
	std::function< void( const std::string& ) > myLineRunner;
};

} // end of namespace quillo

#endif
