/*
 * Writes mouse events as lines of text while it listens to the event bridge. The constructor
 * starts the file with a stamp and seeds the random generator with the same number; each callback
 * then formats one line and appends it. With an empty path nothing is written, but the seeding
 * still happens.
 */
#include "vorn/recordmouse.h"

#include <cstdint>
#include <ctime>
#include <string>

#include "vorn/recordingfiles.h"
#include "vorn/utils/filesystem/writablefile.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {

CRecordMouse::CRecordMouse(const std::string& fileName)
	: myFileName( fileName )
{
	CEventBridge::GetSingleton()->AddMouseListener( this );

	const std::int32_t stamp = static_cast< std::int32_t >( static_cast< std::uint32_t >( std::time( nullptr ) ) );

	myPath = GetRecordingPath( fileName, "CRecordMouse" );

	// Truncating drops an earlier recording of the same name; every later write only appends.
	if( !myPath.empty() )
		writablefile::Write( myPath, std::to_string( stamp ) + "\n", writablefile::OPEN_TRUNCATE );

	CRandomSeed( static_cast< double >( stamp ) );
}

void CRecordMouse::AppendLine(const std::string& line)
{
	if( !myPath.empty() )
		writablefile::Write( myPath, line, writablefile::OPEN_APPEND );
}

void CRecordMouse::OnMouseMove(int x, int y)
{
	AppendLine( std::to_string( GetGlobalTimer().GetTime() ) + " mm " + std::to_string( x ) + " " + std::to_string( y ) + "\n" );
}

void CRecordMouse::OnMouseButtonDown(int button)
{
	AppendLine( std::to_string( GetGlobalTimer().GetTime() ) + " md " + std::to_string( static_cast< unsigned int >( button ) ) + "\n" );
}

void CRecordMouse::OnMouseButtonUp(int button)
{
	AppendLine( std::to_string( GetGlobalTimer().GetTime() ) + " mu " + std::to_string( static_cast< unsigned int >( button ) ) + "\n" );
}

} // end of namespace vorn
