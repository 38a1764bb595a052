#include "quillo_full/foldernotices.h"

#include <cstdlib>

#include "quillo_full/locales.h"
#include "quillo_full/playerfilekinds.h"
#include "quillo_full/texthelpers.h"
#include "vorn/utils/string/stringutils.h"

namespace quillo {

namespace {

// The folder as the player knows it: the home folder as "~", which is
// also shorter.
std::string FolderForThePlayer( const std::string& folder )
{
	const char* home = std::getenv( "HOME" );
	const std::string prefix = home && *home ? std::string( home ) : std::string();
	if( prefix.empty() || prefix == "/" || folder.compare( 0, prefix.size(), prefix ) != 0
		|| ( folder.size() > prefix.size() && folder[ prefix.size() ] != '/' ) )
		return folder;
	return "~" + folder.substr( prefix.size() );
}

// The text of the key with the path, marked, in place of the tag.
std::string Naming( const char* key, const char* tag, const std::string& path )
{
	return vorn::ReplaceString( tag, MarkedPath( FolderForThePlayer( path ) ), Localize( key ) );
}

// The words of each kind told once, in the box's order, as a list:
// "progress", "progress and settings", "progress, solutions and settings".
std::string KeptAsideWords( const std::vector< int >& orders )
{
	std::vector< std::string > words;
	for( int order : orders )
	{
		const std::string word = Localize( KeptAsideWordsOf( order ) );
		if( words.empty() || words.back() != word )
			words.push_back( word );
	}
	std::string list;
	for( std::size_t i = 0; i < words.size(); ++i )
	{
		if( i > 0 )
			list += i + 1 == words.size() ? " " + Localize( "LOL_KEPT_ASIDE_AND" ) + " " : ", ";
		list += words[ i ];
	}
	return list;
}

} // end of anonymous namespace

std::string MaybeRunningText( const std::string& lockFile )
{
	return Naming( "LOL_MAYBE_RUNNING", "[FILE]", lockFile );
}

std::string FoldersOfAnotherUserText( std::size_t count, const std::string& folder )
{
	return Naming( count == 1 ? "LOL_FOLDERS_OF_ANOTHER_USER_ONE" : "LOL_FOLDERS_OF_ANOTHER_USER_MANY", "[FOLDER]", folder );
}

std::string NotYourFoldersText( bool othersMayChange, const std::string& folder, const std::string& owner,
	const std::string& runner, bool runsAsRoot )
{
	const std::string key = othersMayChange ? "LOL_NOT_YOUR_FOLDERS_OPEN" : runsAsRoot ? "LOL_NOT_YOUR_FOLDERS_OWNER_ROOT"
		: "LOL_NOT_YOUR_FOLDERS_OWNER";
	// User names come from the system's database: no control character of
	// theirs reaches the box. Long ones leave the box room only for the
	// shorter wording, which says what to do all the same.
	const auto named = [ & ]( const std::string& of ) {
		std::string text = vorn::ReplaceString( "[FOLDER]", MarkedPath( folder ), Localize( of.c_str() ) );
		text = vorn::ReplaceString( "[OWNER]", vorn::ReplaceControlCharacters( owner, '?' ), text );
		return vorn::ReplaceString( "[USER]", vorn::ReplaceControlCharacters( runner, '?' ), text );
	};
	return OrShorter( named( key ), named( key + "_SHORT" ) );
}

std::string FilesKeptAsideText( const std::vector< int >& notRead, const std::vector< int >& readInPart,
	const std::string& folder )
{
	// Both kinds in one short sentence, each kind of file named; where the
	// box's four lines have no room for the names, the sentence is said of
	// some of the player's files.
	std::string named;
	const char* some;
	if( readInPart.empty() )
	{
		named = vorn::ReplaceString( "[WHAT]", KeptAsideWords( notRead ),
			Localize( notRead.size() == 1 ? "LOL_FILES_NOT_READ_ONE" : "LOL_FILES_NOT_READ_MANY" ) );
		some = "LOL_FILES_NOT_READ_SOME";
	}
	else if( notRead.empty() )
	{
		named = vorn::ReplaceString( "[WHAT]", KeptAsideWords( readInPart ), Localize( "LOL_FILES_READ_IN_PART" ) );
		some = "LOL_FILES_READ_IN_PART_SOME";
	}
	else
	{
		named = vorn::ReplaceString( "[PART]", KeptAsideWords( readInPart ),
			vorn::ReplaceString( "[WHAT]", KeptAsideWords( notRead ), Localize( "LOL_FILES_NOT_READ_AND_IN_PART" ) ) );
		some = "LOL_FILES_NOT_READ_AND_IN_PART_SOME";
	}
	if( notRead.size() + readInPart.size() == 1 )
		return named + " " + Naming( "LOL_FILES_KEPT_IN_ONE", "[FOLDER]", folder );
	const std::string keptIn = " " + Naming( "LOL_FILES_KEPT_IN_MANY", "[FOLDER]", folder );
	return OrShorter( named + keptIn, Localize( some ) + keptIn );
}

const char* FilesKeptAsideTitle( const std::vector< int >& notRead, const std::vector< int >& readInPart )
{
	return readInPart.empty() ? "LOL_FILES_KEPT_ASIDE" : notRead.empty() ? "LOL_FILES_KEPT_ASIDE_IN_PART" : "LOL_FILES_KEPT_ASIDE_DAMAGED";
}

} // end of namespace quillo
