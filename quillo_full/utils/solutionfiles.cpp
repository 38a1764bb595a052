#include "quillo_full/utils/solutionfiles.h"

#include <sstream>
#include <vector>

#include "quillo_full/utils/levelstats.h"
#include "quillo_full/utils/solutionmanager.h"
#include "vorn/log.h"
#include "vorn/utils/directory/directorylisting.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlentities.h"
#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlparser.h"

namespace quillo {

namespace {

const char* const OLDEST_VERSION = "1.2.0";
const char* const DEFAULT_VERSION = "1.0.0";
// The head of a solution file takes a few hundred bytes; the rest (the
// level and the recorded actions) is not needed here, and a file without a
// head must not be read whole.
const std::streamsize MAX_HEAD_BYTES = 1024 * 1024;

// Spaces and tabs in front, spaces, tabs and carriage returns behind.
std::string TrimLine( const std::string& line )
{
	const std::string::size_type first = line.find_first_not_of( " \t" );
	if( first == std::string::npos )
		return std::string();
	const std::string::size_type last = line.find_last_not_of( " \t\r" );
	return line.substr( first, last - first + 1 );
}

// -1, 0 or 1 as the number a is below, equal to or above b; both are digit
// strings of any length.
int CompareNumbers( const std::string& a, const std::string& b )
{
	const std::string::size_type aStart = std::min( a.find_first_not_of( '0' ), a.size() );
	const std::string::size_type bStart = std::min( b.find_first_not_of( '0' ), b.size() );
	const std::string aDigits = a.substr( aStart );
	const std::string bDigits = b.substr( bStart );
	if( aDigits.size() != bDigits.size() )
		return aDigits.size() < bDigits.size() ? -1 : 1;
	const int order = aDigits.compare( bDigits );
	return order < 0 ? -1 : ( order > 0 ? 1 : 0 );
}

// Whether the line holds the start tag of a "Playback" element (not of a
// "PlaybackData" one).
bool HasPlaybackStart( const std::string& line )
{
	static const std::string TAG = "<Playback";
	for( std::string::size_type at = line.find( TAG ); at != std::string::npos; at = line.find( TAG, at + 1 ) )
	{
		const std::string::size_type next = at + TAG.size();
		if( next == line.size() || line[ next ] == ' ' || line[ next ] == '\t' || line[ next ] == '\r' || line[ next ] == '>' || line[ next ] == '/' )
			return true;
	}
	return false;
}

void RefuseSolution( const std::string& file, const std::string& why )
{
	vorn::CLog::GetSingleton()->Warning() << "Can't load solution: " << file << ", because " << why << std::endl;
}

} // end of anonymous namespace

bool IsVersionAtLeast( const std::string& version, const std::string& other )
{
	const std::vector< std::string > mine = vorn::Split( ".", version );
	const std::vector< std::string > theirs = vorn::Split( ".", other );
	const std::size_t count = std::max( mine.size(), theirs.size() );
	for( std::size_t i = 0; i < count; ++i )
	{
		const int order = CompareNumbers( i < mine.size() ? mine[ i ] : "0", i < theirs.size() ? theirs[ i ] : "0" );
		if( order != 0 )
			return order > 0;
	}
	return true;
}

void LoadSolutionFile( const std::string& file, CSolutionManager& store )
{
	std::string head;
	{
		const vorn::readablefile::COpenFile opened = vorn::readablefile::OpenOnce( file );
		if( !opened.IsOpen() )
		{
			RefuseSolution( file, "it " + vorn::readablefile::NotReadReason( opened, opened.error ) );
			return;
		}
		head.resize( static_cast< std::size_t >( MAX_HEAD_BYTES ) );
		int error = 0;
		head.resize( vorn::readablefile::ReadUpTo( opened, &head[ 0 ], head.size(), error ) );
		if( error != 0 )
		{
			RefuseSolution( file, "it " + vorn::readablefile::NotReadReason( opened, error ) );
			return;
		}
	}

	std::string header;
	bool playback = false;
	std::string levelName;
	std::string statsText;
	bool insideLevel = false;
	std::istringstream lines( head );
	for( std::string line; std::getline( lines, line ); )
	{
		playback = playback || HasPlaybackStart( line );
		if( line.find( "<Playback version" ) != std::string::npos )
			header = line;
		// The name is a line of its own between the tags' lines, as the
		// writer lays out an element's text, and escaped as the writer
		// escapes it. The start tag's own line is none: a name that is
		// empty leaves no line between the tags, and the head names no
		// level; nor does a name on the tags' line.
		if( line.find( "</Level>" ) != std::string::npos )
			insideLevel = false;
		else if( line.find( "<Level>" ) != std::string::npos )
			insideLevel = true;
		else if( insideLevel )
			levelName = vorn::DecodeXmlEntities( TrimLine( line ) );
		if( line.find( "<LevelStats" ) != std::string::npos )
		{
			statsText += line;
			continue;
		}
		if( line.find( "</LevelStats>" ) != std::string::npos )
		{
			statsText += line;
			break;
		}
	}
	if( !playback )
	{
		RefuseSolution( file, "it is damaged or no solution: no Playback element begins in it" );
		return;
	}

	// A head without a version is of the first version the game wrote; a
	// version of other signs the game never wrote.
	std::string version = DEFAULT_VERSION;
	if( !header.empty() )
	{
		const std::vector< std::string > pieces = vorn::Split( "\"", header );
		const std::string written = pieces.size() >= 3 ? pieces[ 1 ] : std::string();
		if( !IsVersionText( written ) )
		{
			RefuseSolution( file, "it is damaged: its version \"" + vorn::ExcerptForLog( written, 40 ) + "\" is no version number" );
			return;
		}
		version = written;
	}
	if( !IsVersionAtLeast( version, OLDEST_VERSION ) )
	{
		RefuseSolution( file, "it is of a version too old (" + vorn::ExcerptForLog( version, 40 ) + ", older than " + OLDEST_VERSION + ")" );
		return;
	}

	CLevelStats stats;
	if( !statsText.empty() )
	{
		vorn::CXmlHandler handler;
		vorn::CXmlParser parser;
		parser.SetHandler( &handler );
		parser.ParseString( statsText );
		vorn::CXmlNode* root = handler.GetRootNode();
		ReadLevelStatsXml( root, stats );
		vorn::ReleaseXmlNode( root );
	}
	stats.myVersion = version;
	stats.myPlaybackFile = file;
	// A store record that lost its level is placed by the level its solution
	// file names, marks and all; a head without a level places none.
	store.AddSolution( levelName, levelName.empty() ? stats : store.TakeUnplacedRecord( file, stats ) );
}

void LoadSolutionFolder( const std::string& folder, CSolutionManager& store )
{
	vorn::CDirectoryListing listing;
	listing.Read( folder + "/*.xml" );
	while( !listing.IsEnd() )
	{
		const std::string name = listing.GetNext();
		if( !name.empty() )
			LoadSolutionFile( folder + "/" + name, store );
	}
}

} // end of namespace quillo
