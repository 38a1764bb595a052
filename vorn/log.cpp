#include "vorn/log.h"

#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/writablefile.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

namespace vorn {

const char* const VORN_VERSION_TEXT = "Vorn version 0.3.0";

namespace {

// Process-wide state that must exist before main and outlive every exit
// routine that might still log, so it is made on first use and never freed.
std::recursive_mutex& LogMutex()
{
	static std::recursive_mutex* mutex = new std::recursive_mutex;
	return *mutex;
}

// The line being written, kept per thread, so that lines written piece by
// piece on two threads keep their texts and types apart; only whole lines go
// to the listeners, under the lock.
struct CPendingLine
{
	std::string text;
	int type = CLog::LINE_NORMAL;
};

// A thread's own line lives as long as the thread. The main thread's goes
// before the program's static objects, which may still log when they are
// destroyed; they share one line kept for the life of the process instead.
thread_local bool ourThreadLineGone = false;

struct CThreadLine : public CPendingLine
{
	~CThreadLine() { ourThreadLineGone = true; }
};

thread_local CThreadLine ourThreadLine;

// The repeat cap of the thread, null when none is active.
thread_local CLogRepeatCap* ourRepeatCap = nullptr;

CPendingLine& PendingLine()
{
	if( !ourThreadLineGone )
		return ourThreadLine;
	static CPendingLine* lateLine = new CPendingLine;
	return *lateLine;
}

std::string& LastTruncatedPath()
{
	static std::string* path = new std::string;
	return *path;
}

const char* const HEADER_RULE = "--------------------------------------------------------------\n";
const char* const SUMMARY_RULE = "------------------------";

std::tm LocalNow()
{
	const std::time_t now = std::time( nullptr );
	std::tm local = {};
	localtime_r( &now, &local );
	return local;
}

std::string ClockText()
{
	const std::tm local = LocalNow();
	char text[ 16 ];
	std::snprintf( text, sizeof( text ), "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec );
	return text;
}

// The file opened anew for each line, in the folder reached when the log
// began: a link planted on the way later takes no line elsewhere.
void AppendToFile( const userpath::CPlace& place, const std::string& text )
{
	const int file = writablefile::OpenIn( place, writablefile::OPEN_APPEND );
	if( file < 0 )
		return;
	writablefile::WriteAll( file, text );
	close( file );
}

int CountContaining( const std::vector< std::string >& entries, const char* what )
{
	int count = 0;
	for( const std::string& entry : entries )
	{
		if( entry.find( what ) != std::string::npos )
			++count;
	}
	return count;
}

} // end of anonymous namespace

//-----------------------------------------------------------------------------

class CLogFileImpl
{
public:
	CLogFileImpl( const std::string& path, const std::string& version, bool collect ) :
		myVersion( version ),
		myCollect( collect ),
		myLevel( 0 ),
		myUnit( "  " )
	{
		bool writeHeader = false;
		int file = -1;
		if( !userpath::Reach( path, false, myPlace, userpath::FOR_OWN_ENTRIES ) )
		{
			// Unwritable: every line is lost, as said where the log is
			// started.
		}
		else if( path != LastTruncatedPath() )
		{
			file = writablefile::OpenOrRenewIn( myPlace, writablefile::OPEN_TRUNCATE, myPutAside );
			LastTruncatedPath() = path;
			writeHeader = true;
		}
		else
		{
			file = writablefile::OpenIn( myPlace, writablefile::OPEN_APPEND );
		}
		myWritable = file >= 0;
		if( file >= 0 )
			close( file );

		myMarks[ CLog::LINE_NORMAL ] = "( ) ";
		myMarks[ CLog::LINE_ERROR ] = "<!> ";
		myMarks[ CLog::LINE_WARNING ] = "(!) ";
		myMarks[ CLog::LINE_DEBUG ] = "(d) ";
		myMarks[ CLog::LINE_INDENT ] = "(+) ";
		myMarks[ CLog::LINE_UNINDENT ] = "(-) ";

		if( writeHeader )
			WriteHeader();
	}

	~CLogFileImpl()
	{
		if( myCollect )
			WriteSummary();
	}

	bool IsWritable() const { return myWritable; }
	const std::string& PutAside() const { return myPutAside; }

	void Write( const std::string& text, int type )
	{
		if( myCollect && ( type == CLog::LINE_WARNING || type == CLog::LINE_ERROR ) )
		{
			const char* kind = ( type == CLog::LINE_WARNING ) ? "[WARNING]" : "[ERROR]";
			myEntries.push_back( ClockText() + " " + kind + " " + text );
		}

		std::string mark;
		std::map< int, std::string >::const_iterator i = myMarks.find( type );
		if( i != myMarks.end() )
			mark = i->second;
		if( type == CLog::LINE_INDENT )
			++myLevel;
		else if( type == CLog::LINE_UNINDENT )
			--myLevel;

		if( text.empty() )
			return;

		std::string line = mark;
		if( myLevel > 0 )
		{
			for( int level = 0; level < myLevel; ++level )
				line += myUnit;
		}
		else
		{
			myLevel = 0;
		}
		line += text;
		AppendToFile( myPlace, line );
	}

private:
	void WriteHeader()
	{
		const std::tm local = LocalNow();
		char date[ 80 ];
		if( std::strftime( date, sizeof( date ), "%a,%b %d,%I:%M %p", &local ) == 0 )
			date[ 0 ] = '\0';

		Write( HEADER_RULE, CLog::LINE_NORMAL );
		Write( std::string( "New log created on " ) + date + "\n", CLog::LINE_NORMAL );
		Write( "Using " + myVersion + "\n", CLog::LINE_NORMAL );
		Write( std::string( "Build in Unknown compiler at " ) + __DATE__ + " " + __TIME__ + "\n", CLog::LINE_NORMAL );
		Write( HEADER_RULE, CLog::LINE_NORMAL );
	}

	void WriteSummary()
	{
		std::string summary = "\n";
		summary += std::string( SUMMARY_RULE ) + myVersion + SUMMARY_RULE + "\n";
		summary += "\n";
		for( const std::string& entry : myEntries )
			summary += entry + "\n";
		summary += "\n";
		summary += myVersion + " - " + std::to_string( CountContaining( myEntries, "[ERROR]" ) ) + " error(s), "
			+ std::to_string( CountContaining( myEntries, "[WARNING]" ) ) + " warning(s)\n";
		AppendToFile( myPlace, summary );
	}

	userpath::CPlace myPlace;
	std::string myVersion;
	bool myCollect;
	bool myWritable;
	std::string myPutAside;
	int myLevel;
	std::string myUnit;
	std::vector< std::string > myEntries;
	std::map< int, std::string > myMarks;
};

//-----------------------------------------------------------------------------

CLogListenerForFile::CLogListenerForFile() :
	myImpl( nullptr ),
	myMinType( CLog::LINE_NORMAL )
{
}

CLogListenerForFile::CLogListenerForFile( const std::string& path, const std::string& version, bool collect ) :
	myImpl( nullptr ),
	myMinType( CLog::LINE_NORMAL )
{
	Open( path, version, collect );
}

CLogListenerForFile::~CLogListenerForFile()
{
	Close();
}

void CLogListenerForFile::Open( const std::string& path, const std::string& version, bool collect )
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	Close();
	myImpl = new CLogFileImpl( path, version, collect );
}

void CLogListenerForFile::Close()
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	delete myImpl;
	myImpl = nullptr;
}

bool CLogListenerForFile::IsWritable() const
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	return myImpl && myImpl->IsWritable();
}

std::string CLogListenerForFile::PutAside() const
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	return myImpl ? myImpl->PutAside() : std::string();
}

void CLogListenerForFile::SetMinType( int type )
{
	myMinType = type;
}

void CLogListenerForFile::OnLine( const std::string& line, int type )
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	if( myImpl && ( type < 0 || type >= myMinType ) )
		myImpl->Write( line, type );
}

//-----------------------------------------------------------------------------

namespace {

// The lines of a copy of the program that may not write the log file,
// which another running copy keeps (userfolderlock.h), or that cannot write
// it: they go to the standard error, marked as in the file.
class CLogListenerForStandardError : public ILogListener
{
public:
	void OnLine( const std::string& line, int type ) override
	{
		// The steps of the file's indentation carry no text.
		if( type < 0 )
			return;
		const char* mark = type == CLog::LINE_ERROR ? "<!> " : type == CLog::LINE_WARNING ? "(!) " :
			type == CLog::LINE_DEBUG ? "(d) " : "( ) ";
		const std::string text = mark + line;
		std::fwrite( text.data(), 1, text.size(), stderr );
	}
};

// The lines logged before main has said where the log may write: globals
// log while they are built. They wait here, a bounded number of them, for
// the log's own sink. A program whose main never says (a benchmark, a tool)
// gets them on the standard error as it exits, and every line after them.
class CHeldLines : public ILogListener
{
public:
	void OnLine( const std::string& line, int type ) override
	{
		if( myPassOn )
			myPassOn->OnLine( line, type );
		else if( myLines.size() < MAX_LINES )
			myLines.emplace_back( line, type );
		else if( type >= 0 )
			++myLeftOut;
	}

	void HandTo( ILogListener& sink )
	{
		for( const std::pair< std::string, int >& line : myLines )
			sink.OnLine( line.first, line.second );
		if( myLeftOut > 0 )
			sink.OnLine( std::to_string( myLeftOut ) + " lines logged at the start were left out\n", CLog::LINE_WARNING );
		myLines.clear();
		myLeftOut = 0;
	}

	void PassOnTo( ILogListener& sink )
	{
		HandTo( sink );
		myPassOn = &sink;
	}

private:
	static const size_t MAX_LINES = 1000;
	std::vector< std::pair< std::string, int > > myLines;
	int myLeftOut = 0;
	ILogListener* myPassOn = nullptr;
};

// Made on first use and never freed: lines come until the very end.
CHeldLines& HeldLines()
{
	static CHeldLines* lines = new CHeldLines;
	return *lines;
}

// Where the log of this process writes, once main has said: unknown
// before, and the same for a log made anew afterwards.
enum EOwnSink
{
	SINK_UNKNOWN,
	SINK_FILE,
	SINK_STANDARD_ERROR
};
EOwnSink ourOwnSink = SINK_UNKNOWN;

void SendHeldLinesToStandardError()
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	if( ourOwnSink != SINK_UNKNOWN )
		return;
	ourOwnSink = SINK_STANDARD_ERROR;
	static CLogListenerForStandardError* standardError = new CLogListenerForStandardError;
	HeldLines().PassOnTo( *standardError );
}

} // end of anonymous namespace

class CLog::CLogImpl
{
public:
	std::vector< ILogListener* > listeners;
	CLogListenerForFile* fileListener = nullptr;
	ILogListener* errorListener = nullptr;
	bool writesItsFile = false;
};

CLog::CLog() :
	myImpl( new CLogImpl )
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	if( ourOwnSink == SINK_UNKNOWN )
	{
		static const bool atExit = std::atexit( &SendHeldLinesToStandardError ) == 0;
		(void)atExit;
		myImpl->listeners.push_back( &HeldLines() );
		return;
	}
	OpenOwnSink( ourOwnSink == SINK_STANDARD_ERROR );
}

CLog::~CLog()
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	RemoveListener( myImpl->fileListener );
	delete myImpl->fileListener;
	RemoveListener( myImpl->errorListener );
	delete myImpl->errorListener;
	RemoveListener( &HeldLines() );
	delete myImpl;
	myImpl = nullptr;
}

void CLog::Start( bool notOurFolders )
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	if( ourOwnSink != SINK_UNKNOWN )
		return;
	// Lines said while the file is opened (a link on the way not
	// followed) wait with the others for it.
	OpenOwnSink( notOurFolders );
	RemoveListener( &HeldLines() );
	ourOwnSink = myImpl->writesItsFile ? SINK_FILE : SINK_STANDARD_ERROR;
	if( myImpl->fileListener )
		HeldLines().HandTo( *myImpl->fileListener );
	else
		HeldLines().HandTo( *myImpl->errorListener );
	const std::string putAside = myImpl->fileListener ? myImpl->fileListener->PutAside() : std::string();
	if( !putAside.empty() )
		Warning() << "The log file " << CFileSystemUtils::GetAppDataPath( "log.txt" ) << " could not be written (a start as "
			"another user or a link may leave such): it is kept as " << putAside << " and a new one is used" << std::endl;
}

bool CLog::WritesItsFile() const
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	return myImpl->writesItsFile;
}

void CLog::OpenOwnSink( bool notOurFolders )
{
	if( !notOurFolders )
	{
		const std::string path = CFileSystemUtils::GetAppDataPath( "log.txt" );
		myImpl->fileListener = new CLogListenerForFile( path, VORN_VERSION_TEXT, false );
		myImpl->fileListener->SetMinType( LINE_DEBUG );
		if( myImpl->fileListener->IsWritable() )
		{
			myImpl->writesItsFile = true;
			myImpl->listeners.insert( myImpl->listeners.begin(), myImpl->fileListener );
			return;
		}
		delete myImpl->fileListener;
		myImpl->fileListener = nullptr;
	}
	myImpl->errorListener = new CLogListenerForStandardError;
	myImpl->listeners.insert( myImpl->listeners.begin(), myImpl->errorListener );
	if( !notOurFolders )
		myImpl->errorListener->OnLine( "The log cannot be written to " + CFileSystemUtils::GetAppDataPath( "log.txt" )
			+ ", so it goes to the standard error\n", LINE_WARNING );
}

CLog& CLog::operator<<( std::ostream& ( *manipulator )( std::ostream& ) )
{
	std::ostringstream stream;
	manipulator( stream );
	Print( stream.str() );
	return *this;
}

void CLog::SetLineType( int type )
{
	if( ourThreadLineGone )
	{
		std::lock_guard< std::recursive_mutex > lock( LogMutex() );
		PendingLine().type = type;
		return;
	}
	ourThreadLine.type = type;
}

CLog& CLog::Error()
{
	SetLineType( LINE_ERROR );
	return *this;
}

CLog& CLog::Warning()
{
	SetLineType( LINE_WARNING );
	return *this;
}

CLog& CLog::Debug()
{
	SetLineType( LINE_DEBUG );
	return *this;
}

CLog& CLog::IncreaseIndent()
{
	SendToListeners( std::string(), LINE_INDENT );
	return *this;
}

CLog& CLog::DecreaseIndent()
{
	SendToListeners( std::string(), LINE_UNINDENT );
	return *this;
}

void CLog::SendToListeners( const std::string& line, int type )
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	// A copy, so that a listener may add or remove listeners while it hears
	// the line.
	const std::vector< ILogListener* > listeners = myImpl->listeners;
	for( ILogListener* listener : listeners )
		listener->OnLine( line, type );
}

void CLog::Print( const std::string& text )
{
	// The line shared after the thread's own is gone needs the lock all along.
	std::unique_lock< std::recursive_mutex > lock( LogMutex(), std::defer_lock );
	if( ourThreadLineGone )
		lock.lock();
	CPendingLine& pending = PendingLine();
	for( char c : text )
	{
		if( c != '\n' && c != '\r' && c != '\0' )
		{
			pending.text += c;
			continue;
		}

		// The line and the type are reset before the listeners hear the
		// line, so that a listener that logs starts a line of its own.
		const std::string line = pending.text + "\n";
		const int type = pending.type;
		pending.text.clear();
		pending.type = LINE_NORMAL;
		if( ( type == LINE_WARNING || type == LINE_ERROR ) && ourRepeatCap && !ourThreadLineGone && !ourRepeatCap->Admit( line ) )
			continue;
		SendToListeners( line, type );
	}
}

void CLog::PrintFormatted( const char* format, va_list arguments )
{
	char text[ 1024 ];
	std::vsnprintf( text, sizeof( text ), format, arguments );
	Print( text );
}

void CLog::Printf( const char* format, ... )
{
	va_list arguments;
	va_start( arguments, format );
	PrintFormatted( format, arguments );
	va_end( arguments );
}

CLog& CLog::Format( const char* format, ... )
{
	va_list arguments;
	va_start( arguments, format );
	PrintFormatted( format, arguments );
	va_end( arguments );
	return *this;
}

void CLog::AddListener( ILogListener* listener )
{
	if( listener == nullptr )
		return;
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	myImpl->listeners.push_back( listener );
}

void CLog::RemoveListener( ILogListener* listener )
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	for( std::vector< ILogListener* >::iterator i = myImpl->listeners.begin(); i != myImpl->listeners.end(); ++i )
	{
		if( *i == listener )
		{
			myImpl->listeners.erase( i );
			return;
		}
	}
}

void CLog::SetLogFile( const std::string& path )
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	if( myImpl->fileListener )
		myImpl->fileListener->Open( path, VORN_VERSION_TEXT, false );
}

void CLog::SetFileMinType( int type )
{
	std::lock_guard< std::recursive_mutex > lock( LogMutex() );
	if( myImpl->fileListener )
		myImpl->fileListener->SetMinType( type );
}

//-----------------------------------------------------------------------------

CLogIndent::CLogIndent( CLog* log ) :
	myLog( log )
{
	if( myLog )
		myLog->IncreaseIndent();
}

CLogIndent::~CLogIndent()
{
	if( myLog )
		myLog->DecreaseIndent();
}

CLogTrace::CLogTrace( const std::string& name ) :
	myName( name )
{
	CLog::GetSingleton()->Debug() << "<" << myName << "> [TRACE]" << std::endl;
	CLog::GetSingleton()->IncreaseIndent();
}

CLogRepeatCap::CLogRepeatCap( int linesPerKind ) :
	myLinesPerKind( linesPerKind ),
	myActive( ourRepeatCap == nullptr )
{
	if( myActive )
		ourRepeatCap = this;
}

CLogRepeatCap::~CLogRepeatCap()
{
	if( !myActive )
		return;
	ourRepeatCap = nullptr;
	for( const CKind& kind : myKinds )
	{
		if( kind.count > myLinesPerKind )
			CLog::GetSingleton()->Warning() << kind.text << ": " << ( kind.count - myLinesPerKind )
				<< " more lines like this were left out" << std::endl;
	}
}

bool CLogRepeatCap::Admit( const std::string& line )
{
	// The kind: the text before the first ":" (or the whole line) with each
	// run of digits as one "#", so that counts and names of places differ
	// in nothing.
	std::string text;
	bool digits = false;
	for( char c : line )
	{
		if( c == ':' || c == '\n' )
			break;
		const bool digit = c >= '0' && c <= '9';
		if( digit && !digits )
			text += '#';
		else if( !digit )
			text += c;
		digits = digit;
	}
	for( CKind& kind : myKinds )
	{
		if( kind.text == text )
			return ++kind.count <= myLinesPerKind;
	}
	// A flood of lines each of a kind of its own is capped as one more kind.
	const size_t maxKinds = 64;
	if( myKinds.size() == maxKinds - 1 )
		myKinds.push_back( CKind{ "Warnings and errors of other kinds", 0 } );
	if( myKinds.size() >= maxKinds )
		return ++myKinds.back().count <= myLinesPerKind;
	myKinds.push_back( CKind{ text, 1 } );
	return true;
}

CLogTrace::~CLogTrace()
{
	CLog::GetSingleton()->DecreaseIndent();
	CLog::GetSingleton()->Debug() << "</" << myName << "> [TRACE]" << std::endl;
}

} // end of namespace vorn
