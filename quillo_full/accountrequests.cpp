#include "quillo_full/accountrequests.h"

#include "quillo_full/shellopen.h"
#include "quillo_full/utils/webapi.h"
#include "quillo_full/webinterface.h"
#include "vorn/log.h"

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
		// Without a service the page's name alone is no address to open.
		const std::string& server = CWebApiData::GetSingleton()->GetUpdateServer();
		if( server.empty() )
		{
			vorn::CLog::GetSingleton()->Warning() << "CWebInterface - no level-sharing service is configured, no page "
				<< page << " to open" << std::endl;
			return;
		}
		ShellOpen( server + page );
	}
};

CWebAccountRequests theWebRequests;
IAccountRequests* theRequests = &theWebRequests;

} // namespace

IAccountRequests& AccountRequests()
{
	return *theRequests;
}

IAccountRequests* SetAccountRequests( IAccountRequests* requests )
{
	IAccountRequests* const before = theRequests;
	theRequests = requests != nullptr ? requests : &theWebRequests;
	return before;
}

} // end of namespace quillo
