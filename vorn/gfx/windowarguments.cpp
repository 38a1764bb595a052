/*
 * Reads console arguments by position and type, starts and reports on SDL's video, and ends the
 * program through the kernel when no window can be had. ReadWholeArgument builds on
 * IsNumberArgument and tells a missing number from a refused one. No state is kept here between
 * calls: the log, kernel and screen layer are reached as singletons.
 */
#include "vorn/gfx/windowarguments.h"

#include <cmath>
#include <cstdlib>

#include <SDL.h>

#include "vorn/gfx/screenlayer.h"
#include "vorn/kernel.h"
#include "vorn/log.h"

namespace vorn {

const char* const resizeUsage = "[ERROR] Resize needs a width and a height from 1 to 16384";
const char* const setFullscreenUsage = "[ERROR] SetFullscreen needs a mode: 0 windowed, 1 fullscreen, 2 desktop size";

bool IsNumberArgument(const CConsoleArgs* args, int i)
{
	return args != nullptr && i < args->Count() && args->IsType( i, CVariable::TYPE_NUMBER );
}

bool IsStringArgument(const CConsoleArgs* args, int i)
{
	return args != nullptr && i < args->Count() && args->IsType( i, CVariable::TYPE_STRING );
}

bool StartSdlVideo()
{
	CLog* log = CLog::GetSingleton();
	*log << "Initializing video ";
	if( SDL_Init( SDL_INIT_TIMER | SDL_INIT_VIDEO ) < 0 )
	{
		*log << std::endl;
		log->IncreaseIndent();
		log->Error() << "Error on initialing video or timer." << std::endl;
		log->Error() << " SDL Says:" << std::endl;
		log->Error() << SDL_GetError() << std::endl;
		log->Error() << "Exiting on error " << std::endl;
		log->DecreaseIndent();
		return false;
	}
	*log << "[OK]" << std::endl << std::endl;
	return true;
}

void LogSdlVersions()
{
	CLog* log = CLog::GetSingleton();
	SDL_version compiled;
	SDL_VERSION( &compiled );
	const SDL_version* linked = SDL_Linked_Version();
	*log << "Compiled with SDL version: " << int( compiled.major ) << "." << int( compiled.minor ) << "." << int( compiled.patch ) << std::endl;
	*log << "Running with SDL version: " << int( linked->major ) << "." << int( linked->minor ) << "." << int( linked->patch ) << std::endl;
	char driver[ 256 ] = {};
	*log << "Using driver: " << ( SDL_VideoDriverName( driver, sizeof( driver ) ) ? driver : "(none)" ) << std::endl << std::endl;
}

ENumberArgument ReadWholeArgument(const CConsoleArgs* args, int i, int low, int high, int& value)
{
	if( !IsNumberArgument( args, i ) )
		return NUMBER_ABSENT;
	const double number = args->GetNumber( i );
	// The bound is high + 1, so a fraction above high still counts: with high 16384, 16384.9 is
	// taken as 16384 and 16385 is refused. At the low end 0.9 is refused when low is 1. The sum is
	// made in double, so the largest int cannot overflow.
	if( !std::isfinite( number ) || number < low || number >= static_cast< double >( high ) + 1 )
		return NUMBER_REFUSED;
	// Written only here, so a caller's default survives the other two results.
	value = static_cast< int >( number );
	return NUMBER_TAKEN;
}

void RedrawWholeScreen()
{
	if( CScreenLayer::HasSingleton() )
		CScreenLayer::GetSingleton()->ForceRedraw();
}

void QuitWithoutWindow(const std::string& why)
{
	// Null when unset, which the log tells apart from an empty value.
	const char* display = std::getenv( "DISPLAY" );
	CLog::GetSingleton()->Error() << "Cannot open the game's window (" << why << ", DISPLAY is "
								  << ( display ? "\"" + std::string( display ) + "\"" : std::string( "not set" ) ) << "); quitting" << std::endl;
	// Quit only marks the end, so control returns to the caller; Run hands this status back later.
	CKernel::GetSingleton()->SetExitStatus( 1 );
	CKernel::GetSingleton()->Quit( "the game's window could not be opened" );
}

} // end of namespace vorn
