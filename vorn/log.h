#ifndef VORN_LOG_H
#define VORN_LOG_H

#include "vorn/designpatterns/singleton/singleton.h"

#include <cstdarg>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace vorn {

// The version text of the log's header.
extern const char* const VORN_VERSION_TEXT;

// Receives every finished log line: its text ends with "\n"; its type is one
// of CLog's line types.
class ILogListener
{
public:
	virtual ~ILogListener() { }
	virtual void OnLine( const std::string& line, int type ) = 0;
};

class CLogFileImpl;

// Writes lines into a file, opening and closing it for every line so that a
// crash loses nothing that was logged. The first open of a path in a process
// empties the file and writes a header.
class CLogListenerForFile : public ILogListener
{
public:
	CLogListenerForFile();
	CLogListenerForFile( const std::string& path, const std::string& version, bool collect );
	~CLogListenerForFile() override;

	// collect: gather warning and error lines for a summary written when the
	// file is closed.
	void Open( const std::string& path, const std::string& version, bool collect );
	void Close();

	// Lines of a lower non-negative type are left out.
	void SetMinType( int type );

	// Whether the file could be opened for writing when it was opened.
	bool IsWritable() const;
	// Where an entry at the path that could not be written (another user's
	// file, a link, a folder) was put aside when the file was opened, so
	// that a new file took its place; empty when none was.
	std::string PutAside() const;

	void OnLine( const std::string& line, int type ) override;

private:
	CLogListenerForFile( const CLogListenerForFile& ) = delete;
	CLogListenerForFile& operator=( const CLogListenerForFile& ) = delete;

	CLogFileImpl* myImpl;
	int myMinType;
};

// The engine's one sink for diagnostic text, written in stream style:
//   CLog::GetSingleton()->Error() << "Could not open " << name << std::endl;
// A line's type is the one current when the line ends. Lines may come from
// worker threads as well: each thread writes its own line and sets its own
// type, and one lock guards the indentation and the listeners, which hear
// only whole lines. Its own listener writes "log.txt" in the per-user
// folder; a copy of the program that finds another running copy holding
// that folder (userfolderlock.h), or that cannot write the file, writes to
// the standard error instead. Which of them is known once main has taken
// the folder's lock and called Start; the lines before wait for it. A
// program that never calls Start writes them, and every later line, to the
// standard error as it exits.
class CLog : public CStaticSingleton< CLog >
{
public:
	enum ELineType
	{
		LINE_INDENT = -2,
		LINE_UNINDENT = -1,
		LINE_DEBUG = 0,
		LINE_NORMAL = 1,
		LINE_WARNING = 2,
		LINE_ERROR = 3
	};

	CLog();
	~CLog() override;

	// Opens the log's own file, or, when the per-user folders are not this
	// copy's to write (another copy of the program holds them, or they are
	// another user's), the standard error, and writes there the lines logged
	// so far. Called once by main; a log made anew later writes where the
	// first one did.
	void Start( bool notOurFolders );
	// Whether the lines go to the log's own file (false before Start and
	// when they go to the standard error).
	bool WritesItsFile() const;

	template <class T>
	CLog& operator<<( const T& value )
	{
		std::ostringstream stream;
		stream << value;
		Print( stream.str() );
		return *this;
	}

	// std::endl and its kind: what the manipulator writes into an empty
	// stream is printed.
	CLog& operator<<( std::ostream& ( *manipulator )( std::ostream& ) );

	CLog& Error();
	CLog& Warning();
	CLog& Debug();

	// Sent straight to the listeners as empty lines; a pending line and the
	// current type stay as they are.
	CLog& IncreaseIndent();
	CLog& DecreaseIndent();

	void Print( const std::string& text );

	// Formatted like printf, cut at 1023 characters. The format must be the
	// program's own text, never text from outside.
	void Printf( const char* format, ... ) __attribute__(( format( printf, 2, 3 ) ));
	CLog& Format( const char* format, ... ) __attribute__(( format( printf, 2, 3 ) ));

	// The log does not own added listeners; remove one before deleting it.
	void AddListener( ILogListener* listener );
	void RemoveListener( ILogListener* listener );

	void SetLogFile( const std::string& path );
	void SetFileMinType( int type );

private:
	CLog( const CLog& ) = delete;
	CLog& operator=( const CLog& ) = delete;

	void SetLineType( int type );
	void OpenOwnSink( bool notOurFolders );
	void SendToListeners( const std::string& line, int type );
	void PrintFormatted( const char* format, va_list arguments );

	class CLogImpl;
	CLogImpl* myImpl;
};

// Indents the lines written during its lifetime one step more.
class CLogIndent
{
public:
	explicit CLogIndent( CLog* log );
	~CLogIndent();

private:
	CLogIndent( const CLogIndent& ) = delete;
	CLogIndent& operator=( const CLogIndent& ) = delete;

	CLog* myLog;
};

// While it lives, warning and error lines of its thread are capped by kind:
// of the lines of one kind (the text before the first ":", its numbers
// left aside) the first few are written, the others only counted, and when
// it goes one line per capped kind tells how many were left out. A reader
// of a huge hostile file logs a few lines of each trouble instead of one
// for every piece. Caps do not nest: an inner one leaves the outer one on.
class CLogRepeatCap
{
public:
	explicit CLogRepeatCap( int linesPerKind = 5 );
	~CLogRepeatCap();

	// Whether the line goes out; called by the log for each line of the
	// thread's active cap.
	bool Admit( const std::string& line );

private:
	CLogRepeatCap( const CLogRepeatCap& ) = delete;
	CLogRepeatCap& operator=( const CLogRepeatCap& ) = delete;

	struct CKind
	{
		std::string text;
		int count;
	};
	int myLinesPerKind;
	std::vector< CKind > myKinds;
	bool myActive;
};

// Writes "<name> [TRACE]" and "</name> [TRACE]" debug lines around its
// lifetime, with the lines between indented.
class CLogTrace
{
public:
	explicit CLogTrace( const std::string& name );
	~CLogTrace();

private:
	CLogTrace( const CLogTrace& ) = delete;
	CLogTrace& operator=( const CLogTrace& ) = delete;

	std::string myName;
};

} // end of namespace vorn

#endif
