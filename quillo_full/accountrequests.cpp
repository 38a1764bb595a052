/*
 * Forwards account, upload and page requests to the web interface singleton, which is looked up
 * anew on each call. Callers reach the forwarder through one shared pointer, which can be switched
 * to another receiver at run time.
 */
#include "quillo_full/accountrequests.h"

#include "quillo_full/webinterface.h"

namespace quillo {

namespace {

class CWebAccountRequests : public IAccountRequests
{
public:
	void Login( const std::string& email, const std::string& password ) override
	{
		CWebInterface::GetSingleton()->Login( email, password, false );
	}

	void CreateAccount( const std::string& email, const std::string& userName, const std::string& password,
		const std::string& passwordAgain, bool termsAccepted, bool welcomeMode ) override
	{
		CWebInterface::GetSingleton()->CreateAccount( email, userName, password, passwordAgain, termsAccepted, welcomeMode );
	}

	void UploadLevel( const std::string& levelFile, const std::string& name, const std::string& description,
		const std::string& tags ) override
	{
		CWebInterface::GetSingleton()->UploadLevel( levelFile, name, description, tags );
	}

	void OpenServicePage( const std::string& page ) override
	{
		CWebInterface::GetSingleton()->OpenServicePage( page );
	}
};

CWebAccountRequests theWebRequests;
// Never null, as the setter replaces null with the forwarder, so AccountRequests can dereference
// it unchecked.
IAccountRequests* theRequests = &theWebRequests;

} // namespace

IAccountRequests& AccountRequests()
{
	return *theRequests;
}

// Takes no ownership: the object must outlive its use here. Passing the returned pointer back
// later restores the previous receiver.
IAccountRequests* SetAccountRequests( IAccountRequests* requests )
{
	IAccountRequests* const before = theRequests;
	theRequests = requests != nullptr ? requests : &theWebRequests;
	return before;
}

} // end of namespace quillo
