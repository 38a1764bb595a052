#include "quillo_full/webinterface.h"

#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/utils/webapi.h"
#include "vorn/log.h"

namespace quillo {

void CWebInterface::DownloadAndPlayLevel( const std::string& levelId )
{
	if( !IsValidWebId( levelId ) )
	{
		vorn::CLog::GetSingleton()->Warning() << "CWebInterface::DownloadAndPlayLevel - not a level id, nothing is downloaded" << std::endl;
		return;
	}
	Offline( "DownloadAndPlayLevel" );
}

void CWebInterface::AutoLogin()
{
}

void CWebInterface::OpenUploadPopUp( const std::string& )
{
	Offline( "OpenUploadPopUp" );
}

void CWebInterface::Offline( const char* request )
{
	vorn::CLog::GetSingleton()->Print( std::string( "CWebInterface::" ) + request + " - the level-sharing service is not reachable from this game\n" );
	ExecuteConsoleCommand( "Game::OpenPopUp(\"popup_offline\")" );
}

} // end of namespace quillo
