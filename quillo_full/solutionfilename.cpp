/*
 * Builds the file path for a saved solution in two steps: MakeSolutionTitle turns a level's name
 * or file into a plain title, and MakeSolutionPath adds the folder and time stamp and makes the
 * name unique.
 */
#include "quillo_full/solutionfilename.h"

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/string/stringutils.h"

namespace quillo {

namespace {

bool IsTitleCharacter(char c)
{
	return ( c >= '0' && c <= '9' ) || ( c >= 'a' && c <= 'z' ) || ( c >= 'A' && c <= 'Z' ) || c == ' ';
}

} // end of anonymous namespace

std::string FilterTitleCharacters(const std::string& text)
{
	std::string kept;
	for( char c : text )
	{
		if( IsTitleCharacter( c ) )
			kept += c;
	}
	return kept;
}

std::string MakeSolutionTitle(const std::string& levelName, const std::string& levelFile)
{
	std::string title = vorn::Trim( FilterTitleCharacters( levelName ) );
	if( title.empty() )
		title = vorn::Trim( FilterTitleCharacters( vorn::CFileSystemUtils::GetFileNameWithoutExtension( levelFile ) ) );
	// Trimmed again because the cut can fall next to a blank, so a long title may end up shorter
	// than the limit.
	if( title.size() > MAX_SOLUTION_TITLE )
		title = vorn::Trim( title.substr( 0, MAX_SOLUTION_TITLE ) );
	if( title.empty() )
		title = "solution";
	return title;
}

std::string MakeSolutionPath(const std::string& title, std::time_t now)
{
	char stamp[ 80 ] = "";
	std::tm local{};
	if( localtime_r( &now, &local ) )
		std::strftime( stamp, sizeof( stamp ), "%y%m%d-%I%M", &local );

	const std::string path = vorn::CFileSystemUtils::GetDocumentsPath( "My Solutions/" + title + " - " + stamp );
	if( path.empty() )
		return std::string();
	*vorn::CLog::GetSingleton() << "Saving solution to: " << path << std::endl;
	// The stamp cannot tell 03:07 from 15:07, as both give 0307, so a free name is asked for; the
	// extension is added afterwards.
	const std::string free = vorn::CFileSystemUtils::MakeUniqueFileName( path, "xml" );
	return free.empty() ? free : free + ".xml";
}

} // end of namespace quillo
