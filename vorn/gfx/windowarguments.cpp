#include "vorn/gfx/windowarguments.h"

#include <cmath>
#include <cstdlib>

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

ENumberArgument ReadWholeArgument(const CConsoleArgs* args, int i, int low, int high, int& value)
{
	if( !IsNumberArgument( args, i ) )
		return NUMBER_ABSENT;
	const double number = args->GetNumber( i );
	if( !std::isfinite( number ) || number < low || number >= static_cast< double >( high ) + 1 )
		return NUMBER_REFUSED;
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
	const char* display = std::getenv( "DISPLAY" );
	CLog::GetSingleton()->Error() << "Cannot open the game's window (" << why << ", DISPLAY is "
								  << ( display ? "\"" + std::string( display ) + "\"" : std::string( "not set" ) ) << "); quitting" << std::endl;
	CKernel::GetSingleton()->SetExitStatus( 1 );
	CKernel::GetSingleton()->Quit();
}

} // end of namespace vorn
