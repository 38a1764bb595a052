#include "vorn/playbackmouse.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "vorn/eventbridge.h"
#include "vorn/log.h"
#include "vorn/playbacktimer.h"
#include "vorn/recordingfiles.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {

namespace {

// The leading decimal number of a piece, when it has one within the range.
bool ReadNumber(const std::string& piece, long long min, long long max, long long& number)
{
	const char* text = piece.c_str();
	char* end = nullptr;
	errno = 0;
	const long long value = std::strtoll( text, &end, 10 );
	if( end == text || errno == ERANGE || value < min || value > max )
		return false;
	number = value;
	return true;
}

// Reads the next line into line, without its "\n" and its "\r". A line
// longer than the limit is skipped up to its end and comes back as too long,
// so that a file without line breaks costs no more than the limit.
enum ELineRead { LINE_NONE, LINE_READ, LINE_TOO_LONG };
ELineRead ReadLine(std::istream& file, std::string& line)
{
	char buffer[ CPlaybackMouse::MAX_LINE_LENGTH + 2 ];
	file.getline( buffer, sizeof( buffer ) );
	const std::streamsize taken = file.gcount();
	if( file.fail() && !file.eof() && taken == static_cast< std::streamsize >( sizeof( buffer ) ) - 1 )
	{
		file.clear();
		file.ignore( std::numeric_limits< std::streamsize >::max(), '\n' );
		return LINE_TOO_LONG;
	}
	if( taken == 0 && file.fail() )
		return LINE_NONE;
	line.assign( buffer );
	if( !line.empty() && line.back() == '\r' )
		line.pop_back();
	if( line.size() > CPlaybackMouse::MAX_LINE_LENGTH )
		return LINE_TOO_LONG;
	return LINE_READ;
}

} // end of anonymous namespace

CPlaybackMouse::CPlayback CPlaybackMouse::CPlayback::Parse(const std::string& line)
{
	CPlayback event;
	const std::vector< std::string > pieces = Split( " ", line );
	long long number = 0;

	if( pieces.size() >= 1 && ReadNumber( pieces[ 0 ], 0, UINT32_MAX, number ) )
		event.time = static_cast< std::uint32_t >( number );

	if( pieces.size() >= 2 )
	{
		if( pieces[ 1 ] == "mm" )
			event.kind = KIND_MOVE;
		else if( pieces[ 1 ] == "mu" )
			event.kind = KIND_RELEASE;
		else if( pieces[ 1 ] == "md" )
			event.kind = KIND_PRESS;
	}

	if( pieces.size() >= 3 && ( event.kind == KIND_RELEASE || event.kind == KIND_PRESS ) &&
		ReadNumber( pieces[ 2 ], 0, UINT32_MAX, number ) )
	{
		event.button = static_cast< std::uint32_t >( number );
	}

	if( pieces.size() >= 4 && event.kind == KIND_MOVE )
	{
		if( ReadNumber( pieces[ 2 ], INT32_MIN, INT32_MAX, number ) )
			event.x = static_cast< std::int32_t >( number );
		if( ReadNumber( pieces[ 3 ], INT32_MIN, INT32_MAX, number ) )
			event.y = static_cast< std::int32_t >( number );
	}
	return event;
}

void CPlaybackMouse::CPlayback::DoTheMagic() const
{
	CEventBridge* bridge = CEventBridge::GetSingleton();
	switch( kind )
	{
	case KIND_MOVE:
		// Relative motion is not recorded, so it is replayed as none.
		CLog::GetSingleton()->Error() << "CPlaybackMouse::CPlayback::DoTheMagic() - HelperPlayback doesn't work properly with delta" << std::endl;
		bridge->OnMouseMove( x, y, 0, 0 );
		break;
	case KIND_RELEASE:
		bridge->OnMouseButtonUp( static_cast< int >( button ) );
		break;
	case KIND_PRESS:
		bridge->OnMouseButtonDown( static_cast< int >( button ) );
		break;
	default:
		break;
	}
}

CPlaybackMouse::CPlaybackMouse(const std::string& fileName)
	: myFileName( fileName )
	, myNext( 0 )
	, myPlaybackTimer( nullptr )
	, myRealTimer( nullptr )
	, myAliveFlag( nullptr )
{
	Load();

	myPlaybackTimer = new CPlaybackTimer;
	myPlaybackTimer->SetLink( &myPlaybackTimer );
	SetGlobalTimerImpl( myPlaybackTimer );
	myRealTimer = new CGlobalTimerImplTimeH;
}

CPlaybackMouse::~CPlaybackMouse()
{
	if( myAliveFlag != nullptr )
		*myAliveFlag = false;

	InstallRealTime();
	delete myRealTimer;
}

// Left installed, the playback clock would never move again once nothing
// updates it.
void CPlaybackMouse::InstallRealTime()
{
	if( myPlaybackTimer == nullptr )
		return;
	myPlaybackTimer->SetLink( nullptr );
	myPlaybackTimer = nullptr;
	SetGlobalTimerImpl( new CGlobalTimerImplTimeH );
}

void CPlaybackMouse::Load()
{
	const std::string path = FindRecording( myFileName, "CPlaybackMouse" );
	readablefile::CInputFile file( path );
	if( !file.is_open() )
	{
		CLog::GetSingleton()->Warning() << "CPlaybackMouse - could not open the recording \"" << myFileName << "\"" << std::endl;
		return;
	}

	std::string line;
	std::int32_t stamp = 0;
	const ELineRead stampRead = ReadLine( file, line );
	if( stampRead == LINE_READ )
	{
		std::istringstream stampText( line );
		if( !( stampText >> stamp ) )
			stamp = 0;
	}
	CRandomSeed( static_cast< double >( stamp ) );

	int tooLong = stampRead == LINE_TOO_LONG ? 1 : 0;
	for( ELineRead read = ReadLine( file, line ); read != LINE_NONE; read = ReadLine( file, line ) )
	{
		if( read == LINE_TOO_LONG )
		{
			++tooLong;
			continue;
		}
		// A line without a kind would replay as nothing.
		const CPlayback event = CPlayback::Parse( line );
		if( event.kind == CPlayback::KIND_NONE )
			continue;
		if( myEvents.size() >= MAX_EVENTS )
		{
			CLog::GetSingleton()->Warning() << "CPlaybackMouse - the recording \"" << myFileName << "\" holds more than "
				<< static_cast< int >( MAX_EVENTS ) << " events; the rest is left out" << std::endl;
			break;
		}
		myEvents.push_back( event );
	}
	if( tooLong > 0 )
		CLog::GetSingleton()->Warning() << "CPlaybackMouse - the recording \"" << myFileName << "\" has " << tooLong
			<< " lines longer than " << static_cast< int >( MAX_LINE_LENGTH ) << " characters; they are left out" << std::endl;
}

void CPlaybackMouse::Update()
{
	bool alive = true;
	myAliveFlag = &alive;

	while( myNext < myEvents.size() && myEvents[ myNext ].time <= GetGlobalTimer().GetTime() )
	{
		const CPlayback event = myEvents[ myNext++ ];
		event.DoTheMagic();
		// Something that heard the event may have ended the playback.
		if( !alive )
			return;
	}
	myAliveFlag = nullptr;

	// From the last event on, the clock is real time again.
	if( IsFinished() )
	{
		InstallRealTime();
		return;
	}
	if( myPlaybackTimer != nullptr )
		myPlaybackTimer->SetTime( std::min( myRealTimer->GetTime(), static_cast< unsigned int >( myEvents[ myNext ].time ) ) );
}

} // end of namespace vorn
