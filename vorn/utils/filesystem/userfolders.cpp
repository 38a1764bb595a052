#include "vorn/utils/filesystem/userfolders.h"

#include <glob.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdlib>

namespace vorn {
namespace userfolders {

namespace {

std::string FromEnvironment( const char* variable )
{
	const char* value = std::getenv( variable );
	return value ? std::string( value ) : std::string();
}

std::string WithoutTrailingSlashes( std::string path )
{
	while( path.size() > 1 && path.back() == '/' )
		path.erase( path.size() - 1 );
	return path;
}

bool HasWildcards( const std::string& name )
{
	return name.find_first_of( "*?" ) != std::string::npos;
}

// The first path that matches a wildcard name; only '*' and '?' are
// wildcards, so other glob characters are escaped.
bool FirstMatch( const std::string& name, std::string& match )
{
	std::string pattern;
	for( char c : name )
	{
		if( c == '[' || c == ']' || c == '\\' )
			pattern += '\\';
		pattern += c;
	}

	glob_t found;
	const int result = glob( pattern.c_str(), GLOB_NOSORT, nullptr, &found );
	const bool any = ( result == 0 && found.gl_pathc > 0 );
	if( any )
		match = found.gl_pathv[ 0 ];
	globfree( &found );
	return any;
}

} // end of anonymous namespace

std::string GetFolder( int kind )
{
	const char* variable = ( kind == FOLDER_DOCUMENTS ) ? "XDG_DOCUMENTS_DIR" : "XDG_DATA_HOME";
	const char* fallback = ( kind == FOLDER_DOCUMENTS ) ? "/Documents" : "/.local/share";
	if( kind != FOLDER_DOCUMENTS && kind != FOLDER_APPDATA )
		return std::string();

	// Relative values are invalid for these variables and are ignored.
	std::string folder = FromEnvironment( variable );
	if( folder.empty() || folder[ 0 ] != '/' )
	{
		const std::string home = FromEnvironment( "HOME" );
		if( home.empty() || home[ 0 ] != '/' )
			return std::string();
		folder = WithoutTrailingSlashes( home ) + fallback;
	}

	folder = WithoutTrailingSlashes( folder );
	if( folder == "/" )
		return std::string();
	return folder;
}

bool PathExists( const std::string& path )
{
	struct stat status;
	return !path.empty() && stat( path.c_str(), &status ) == 0;
}

bool IsRegularFile( const std::string& path )
{
	struct stat status;
	return !path.empty() && stat( path.c_str(), &status ) == 0 && S_ISREG( status.st_mode );
}

void MakeDirectory( const std::string& path )
{
	mkdir( path.c_str(), 0755 );
}

bool AnyEntryMatches( const std::string& name )
{
	if( name.empty() )
		return false;
	if( !HasWildcards( name ) )
		return PathExists( name );

	std::string match;
	return FirstMatch( name, match );
}

bool GetEntryTime( const std::string& name, std::time_t& time )
{
	std::string path = name;
	if( name.empty() || ( HasWildcards( name ) && !FirstMatch( name, path ) ) )
		return false;

	struct stat status;
	if( stat( path.c_str(), &status ) != 0 )
		return false;

	time = status.st_mtime;
	if( time == 0 )
		time = status.st_ctime;
	if( time == 0 )
		time = status.st_atime;
	return true;
}

} // end of namespace userfolders
} // end of namespace vorn
