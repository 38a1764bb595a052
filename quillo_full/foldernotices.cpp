#include "quillo_full/foldernotices.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "quillo_full/locales.h"
#include "quillo_full/playerfilekinds.h"
#include "quillo_full/texthelpers.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/filesystem/userpath.h"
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

// The words as a list: "a", "a and b", "a, b and c".
std::string ListOf( const std::vector< std::string >& words )
{
	std::string list;
	for( std::size_t i = 0; i < words.size(); ++i )
	{
		if( i > 0 )
			list += i + 1 == words.size() ? " " + Localize( "LOL_KEPT_ASIDE_AND" ) + " " : ", ";
		list += words[ i ];
	}
	return list;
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
	return ListOf( words );
}

// A folder kept aside as a box names it: by its path from the folder that
// holds those kept of its per-user folder ("data/map.aside" in
// "~/.local/share/Quillomat"), and what lies only there.
struct CKeptName
{
	std::string name;
	std::string folder;
	int notCopied;
	bool notAllListed;
};

std::vector< CKeptName > KeptNames( const std::vector< vorn::foreignfolders::CRenewed >& renewed )
{
	std::vector< std::string > groups;
	std::vector< std::string > folders;
	std::vector< std::size_t > groupOf;
	for( const vorn::foreignfolders::CRenewed& one : renewed )
	{
		std::string group = vorn::CFileSystemUtils::GetDirectory( one.keptAs );
		for( int kind : { vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA, vorn::CFileSystemUtils::SHELL_FOLDER_DOCUMENTS } )
		{
			const std::string own = vorn::CFileSystemUtils::GetUserFolder( kind );
			if( one.folder == own || vorn::CFileSystemUtils::IsBelowFolder( one.folder, own ) )
				group = own;
		}
		const std::size_t at = static_cast< std::size_t >( std::find( groups.begin(), groups.end(), group ) - groups.begin() );
		const std::string keptIn = vorn::CFileSystemUtils::GetDirectory( one.keptAs );
		if( at == groups.size() )
		{
			groups.push_back( group );
			folders.push_back( keptIn );
		}
		folders[ at ] = CommonFolder( folders[ at ], keptIn );
		groupOf.push_back( at );
	}
	std::vector< CKeptName > names;
	for( std::size_t i = 0; i < renewed.size(); ++i )
	{
		const std::string& folder = folders[ groupOf[ i ] ];
		const std::string name = renewed[ i ].keptAs.substr( folder == "/" ? 1 : folder.size() + 1 );
		names.push_back( { vorn::ReplaceControlCharacters( name, '?' ), MarkedPath( FolderForThePlayer( folder ) ),
			renewed[ i ].notCopied, renewed[ i ].notAllListed } );
	}
	return names;
}

// What of the folders lies there only, as the box says it after their
// names: "(20104 files only there)"; empty for nothing.
std::string OnlyThere( int notCopied, bool notAllListed )
{
	if( notCopied == 0 && !notAllListed )
		return std::string();
	const char* said = notAllListed ? "LOL_FOLDERS_OF_ANOTHER_USER_SOME_ONLY_THERE"
		: notCopied == 1 ? "LOL_FOLDERS_OF_ANOTHER_USER_ONE_ONLY_THERE" : "LOL_FOLDERS_OF_ANOTHER_USER_MANY_ONLY_THERE";
	return " " + vorn::ReplaceString( "[COUNT]", std::to_string( notCopied ), Localize( said ) );
}

// The folders kept aside as a list the card holds, with the rest of its
// four lines: so many at most, those that hold what lies only there first,
// and how many more ("a in ~/x and 3 more"); the log names each.
std::string KeptInBox( std::vector< CKeptName > kept, std::size_t most )
{
	const auto holdsMore = []( const CKeptName& k ) { return k.notCopied > 0 || k.notAllListed; };
	std::stable_partition( kept.begin(), kept.end(), holdsMore );
	const std::size_t holding = static_cast< std::size_t >( std::count_if( kept.begin(), kept.end(), holdsMore ) );
	const std::size_t shown = kept.size() <= most ? kept.size() : std::max< std::size_t >( 1, std::min( holding, most ) );
	std::vector< std::string > parts;
	for( std::size_t i = 0; i < shown; )
	{
		std::vector< std::string > names;
		std::size_t next = i;
		for( ; next < shown && kept[ next ].folder == kept[ i ].folder; ++next )
			names.push_back( kept[ next ].name + OnlyThere( kept[ next ].notCopied, kept[ next ].notAllListed ) );
		parts.push_back( vorn::ReplaceString( "[FOLDER]", kept[ i ].folder,
			vorn::ReplaceString( "[NAMES]", ListOf( names ), Localize( "LOL_FOLDERS_OF_ANOTHER_USER_IN" ) ) ) );
		i = next;
	}
	if( shown < kept.size() )
	{
		int notCopied = 0;
		bool notAllListed = false;
		for( std::size_t i = shown; i < kept.size(); ++i )
		{
			notCopied += kept[ i ].notCopied;
			notAllListed = notAllListed || kept[ i ].notAllListed;
		}
		parts.push_back( vorn::ReplaceString( "[COUNT]", std::to_string( kept.size() - shown ),
			Localize( "LOL_FOLDERS_OF_ANOTHER_USER_MORE" ) ) + OnlyThere( notCopied, notAllListed ) );
	}
	return ListOf( parts );
}

} // end of anonymous namespace

// The folder that holds both folders: the longest run of whole folder
// names they begin with.
std::string CommonFolder( const std::string& a, const std::string& b )
{
	std::string::size_type same = 0;
	while( same < a.size() && same < b.size() && a[ same ] == b[ same ] )
		++same;
	if( same == a.size() && ( same == b.size() || b[ same ] == '/' ) )
		return a;
	if( same == b.size() && a[ same ] == '/' )
		return b;
	const std::string::size_type slash = same == 0 ? std::string::npos : a.rfind( '/', same - 1 );
	return slash == std::string::npos || slash == 0 ? std::string( "/" ) : a.substr( 0, slash );
}

std::string FoldersOfAnotherUserText( const std::vector< vorn::foreignfolders::CRenewed >& renewed )
{
	// The sentence of the disk's room takes the line of the second folder.
	const bool noRoom = std::any_of( renewed.begin(), renewed.end(),
		[]( const vorn::foreignfolders::CRenewed& one ) { return one.noRoom; } );
	const std::vector< CKeptName > kept = KeptNames( renewed );
	const auto naming = [ & ]( std::size_t most ) {
		const std::string text = vorn::ReplaceString( "[KEPT]", KeptInBox( kept, most ),
			Localize( renewed.size() == 1 ? "LOL_FOLDERS_OF_ANOTHER_USER_ONE" : "LOL_FOLDERS_OF_ANOTHER_USER_MANY" ) );
		return noRoom ? text + " " + Localize( "LOL_FOLDERS_OF_ANOTHER_USER_NO_ROOM" ) : text;
	};
	// Folders kept in two folders name both of these, and with what lies
	// only in each they may take more than the box's four lines however
	// short the paths: then one is named, and how many more.
	const bool apart = std::any_of( kept.begin(), kept.end(), [ &kept ]( const CKeptName& one ) { return one.folder != kept.front().folder; } );
	if( noRoom )
		return naming( 1 );
	return apart ? OrShorter( naming( 2 ), naming( 1 ) ) : naming( 2 );
}

namespace {

// The text of the way's finding, by its kind and, for a way that cannot be
// walked, by why.
std::string NotYourFoldersKey( int finding, int error, bool runsAsRoot )
{
	switch( finding )
	{
	case vorn::userpath::FINDING_OTHERS_MAY_CHANGE:
		return "LOL_NOT_YOUR_FOLDERS_OPEN";
	case vorn::userpath::FINDING_WRITERS_UNKNOWN:
		return "LOL_NOT_YOUR_FOLDERS_UNKNOWN";
	case vorn::userpath::FINDING_UNREACHABLE:
		return error == EACCES ? "LOL_WAY_NOT_SEARCHABLE" : error == ELOOP ? "LOL_WAY_LOOP" : error == ENOENT ? "LOL_WAY_NOWHERE"
			: error == ENOTDIR ? "LOL_WAY_NO_FOLDER" : "LOL_WAY_UNREACHABLE";
	default:
		return runsAsRoot ? "LOL_NOT_YOUR_FOLDERS_OWNER_ROOT" : "LOL_NOT_YOUR_FOLDERS_OWNER";
	}
}

// Why the settings were not read, as the box says it.
const char* SettingsWhyKey( int fault, int finding )
{
	switch( fault )
	{
	case vorn::userfolders::SETTINGS_NO_PLAIN_FILE:
		return "LOL_DOCUMENTS_NOT_READ_NO_FILE";
	case vorn::userfolders::SETTINGS_TOO_LARGE:
		return "LOL_DOCUMENTS_NOT_READ_TOO_LARGE";
	case vorn::userfolders::SETTINGS_REFUSED:
		break;
	default:
		return "LOL_DOCUMENTS_NOT_READ_UNREADABLE";
	}
	switch( finding )
	{
	case vorn::userpath::FINDING_OTHER_OWNER:
		return "LOL_DOCUMENTS_NOT_READ_OWNER";
	case vorn::userpath::FINDING_OTHERS_MAY_CHANGE:
		return "LOL_DOCUMENTS_NOT_READ_OTHERS_MAY_CHANGE";
	case vorn::userpath::FINDING_WRITERS_UNKNOWN:
		return "LOL_DOCUMENTS_NOT_READ_UNKNOWN";
	default:
		return "LOL_DOCUMENTS_NOT_READ_UNREACHABLE";
	}
}

} // end of anonymous namespace

std::string NotYourFoldersText( int finding, int error, const std::string& folder, const std::string& owner,
	const std::string& runner, bool runsAsRoot )
{
	const std::string key = NotYourFoldersKey( finding, error, runsAsRoot );
	// User names come from the system's database: no control character of
	// theirs reaches the box. Long ones leave the box room only for the
	// shorter wording, which says what to do all the same.
	const auto named = [ & ]( const std::string& of ) {
		std::string text = vorn::ReplaceString( "[FOLDER]", MarkedPath( folder ), Localize( of.c_str() ) );
		text = vorn::ReplaceString( "[OWNER]", vorn::ReplaceControlCharacters( owner, '?' ), text );
		text = vorn::ReplaceString( "[WHY]", std::strerror( error ), text );
		return vorn::ReplaceString( "[USER]", vorn::ReplaceControlCharacters( runner, '?' ), text );
	};
	return OrShorter( named( key ), named( key + "_SHORT" ) );
}

const char* NotYourFoldersTitle( int finding )
{
	return finding == vorn::userpath::FINDING_UNREACHABLE ? "LOL_WAY_CUT_TITLE" : "LOL_NOT_YOUR_FOLDERS_TITLE";
}

std::string SettingsNotReadText( int fault, int finding, const std::string& owner, const std::string& file,
	const std::string& folder )
{
	const std::string why = vorn::ReplaceString( "[OWNER]", vorn::ReplaceControlCharacters( owner, '?' ),
		Localize( SettingsWhyKey( fault, finding ) ) );
	const auto named = [ & ]( const char* key ) {
		std::string text = vorn::ReplaceString( "[FILE]", MarkedPath( FolderForThePlayer( file ) ), Localize( key ) );
		text = vorn::ReplaceString( "[FOLDER]", MarkedPath( FolderForThePlayer( folder ) ), text );
		return vorn::ReplaceString( "[WHY]", why, text );
	};
	return OrShorter( named( "LOL_DOCUMENTS_NOT_READ" ), named( "LOL_DOCUMENTS_NOT_READ_SHORT" ) );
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

std::string FilesNotOpenedText( const std::vector< int >& notOpened )
{
	// Where the box's four lines have no room for the names, the sentence is
	// said of some of the player's files; the log names each, and why.
	const std::string named = vorn::ReplaceString( "[WHAT]", KeptAsideWords( notOpened ),
		Localize( notOpened.size() == 1 ? "LOL_FILES_NOT_OPENED_ONE" : "LOL_FILES_NOT_OPENED_MANY" ) );
	return OrShorter( named, Localize( "LOL_FILES_NOT_OPENED_SOME" ) );
}

} // end of namespace quillo
