#include "vorn/utils/filesystem/unopenedfiles.h"

#include <cstring>
#include <map>
#include <mutex>

#include "vorn/log.h"

namespace vorn {
namespace unopenedfiles {

namespace {

struct CNote
{
	int error;
	bool told;
	// A save was refused and said so.
	bool refusalLogged;
};

// Files are saved from worker threads too (downloads), and objects of
// static life (the options) still save as the program exits: both live to
// the program's very end, never destroyed.
std::mutex& Lock()
{
	static std::mutex* const lock = new std::mutex;
	return *lock;
}

std::map< std::string, CNote >& Notes()
{
	static std::map< std::string, CNote >* const notes = new std::map< std::string, CNote >;
	return *notes;
}

// The paths noted and not told yet, in the order noted.
std::vector< std::string >& Untold()
{
	static std::vector< std::string >* const untold = new std::vector< std::string >;
	return *untold;
}

} // end of anonymous namespace

void Note( const std::string& path, int error )
{
	if( path.empty() )
		return;
	std::lock_guard< std::mutex > guard( Lock() );
	const auto noted = Notes().emplace( path, CNote{ error, false, false } );
	if( noted.second )
		Untold().push_back( path );
	else
		noted.first->second.error = error;
}

void NoteOpened( const std::string& path )
{
	std::lock_guard< std::mutex > guard( Lock() );
	Notes().erase( path );
}

bool RefusesSave( const std::string& path )
{
	std::lock_guard< std::mutex > guard( Lock() );
	const auto note = Notes().find( path );
	if( note == Notes().end() )
		return false;
	if( !note->second.refusalLogged )
	{
		note->second.refusalLogged = true;
		CLog::GetSingleton()->Warning() << "Not saved " << path << ": it could not be opened when it was read ("
			<< std::strerror( note->second.error ) << "), and what this run holds in its place would be written over it"
			<< std::endl;
	}
	return true;
}

std::vector< CUnopenedFile > TakeUntold()
{
	std::lock_guard< std::mutex > guard( Lock() );
	std::vector< CUnopenedFile > taken;
	for( const std::string& path : Untold() )
	{
		const auto note = Notes().find( path );
		if( note == Notes().end() || note->second.told )
			continue;
		note->second.told = true;
		taken.push_back( CUnopenedFile{ path, note->second.error } );
	}
	Untold().clear();
	return taken;
}

void ForgetAll()
{
	std::lock_guard< std::mutex > guard( Lock() );
	Notes().clear();
	Untold().clear();
}

} // end of namespace unopenedfiles
} // end of namespace vorn
