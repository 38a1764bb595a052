#ifndef QUILLO_ACCOUNTREQUESTS_H
#define QUILLO_ACCOUNTREQUESTS_H

#include <string>

namespace quillo {

// What the login, registration and upload boxes ask of the level-sharing
// service, in one place. The game's requests go to the web interface, which
// checks them, shows the connecting and message boxes and talks to the
// service; the service's own pages ("lost_password.php", "terms_of_use.php")
// open in the browser under the service's address. Tests put a recorder in
// its place.
class IAccountRequests
{
public:
	virtual ~IAccountRequests() { }

	// The password as typed.
	virtual void Login( const std::string& email, const std::string& password ) = 0;
	virtual void CreateAccount( const std::string& email, const std::string& userName, const std::string& password,
		const std::string& passwordAgain, bool termsAccepted, bool welcomeMode ) = 0;
	virtual void UploadLevel( const std::string& levelFile, const std::string& name, const std::string& description,
		const std::string& tags ) = 0;
	// Without a service the offline box comes instead of the page.
	virtual void OpenServicePage( const std::string& page ) = 0;
};

// The requests in use: the game's unless a test set others.
IAccountRequests& AccountRequests();

// Returns the requests used before; null puts the game's back.
IAccountRequests* SetAccountRequests( IAccountRequests* requests );

} // end of namespace quillo

#endif
