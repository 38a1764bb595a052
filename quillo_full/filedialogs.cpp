/*
 * Connects the editor menu with the dialogs that pick or name a level file, and holds the rules
 * for level file names. A typed name is checked by SaveNameProblem, made a path by
 * LevelFileForSaveName and turned back by SaveNameForLevelFile. The maker is shared state that
 * decides what later MakeFileDialogs calls return, so it has to be installed before the dialogs
 * are made.
 */
#include "quillo_full/filedialogs.h"

#include <algorithm>
#include <filesystem>

#include "quillo_full/ingamefiledialogs.h"
#include "quillo_full/options/globaloptions.h"
#include "vorn/log.h"
#include "vorn/utils/directory/directorylisting.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/string/stringutils.h"

namespace quillo {

namespace {

CFileDialogsMaker& Maker()
{
	static CFileDialogsMaker maker;
	return maker;
}

bool HasControlCharacter( const std::string& text )
{
	// The cast matters where char is signed: the bytes of UTF-8 letters beyond ASCII would be
	// negative there and count as below 32.
	return std::any_of( text.begin(), text.end(), []( char c ) { return static_cast< unsigned char >( c ) < 32 || c == 127; } );
}

const char* const LEVEL_EXTENSION = ".png";

// A level picture's name ends in ".png", in any case: the save dialog adds
// the ending to every other name, and the open dialog lists exactly these.
bool HasLevelExtension( const std::string& name )
{
	const std::string ending( LEVEL_EXTENSION );
	// The name must be longer than the ending: ".png" alone is no level name, so saving under it
	// gives ".png.png".
	return name.size() > ending.size() && vorn::ToLower( name.substr( name.size() - ending.size() ) ) == ending;
}

} // namespace

void SetFileDialogsMaker( const CFileDialogsMaker& maker )
{
	Maker() = maker;
}

IFileDialogs* MakeFileDialogs()
{
	if( Maker() )
		return Maker()();
	return new CInGameFileDialogs;
}

std::string GetMyLevelsFolder()
{
	return vorn::CFileSystemUtils::GetDocumentsPath( "My Levels/" );
}

bool IsInMyLevelsFolder( const std::string& path )
{
	const std::string folderName = GetMyLevelsFolder();
	if( path.empty() || folderName.empty() )
		return false;
	std::error_code error;
	const std::filesystem::path file = std::filesystem::absolute( path, error ).lexically_normal();
	// The folder's trailing slash leaves an empty last part after normalising; parent_path drops
	// that part, not "My Levels" itself.
	const std::filesystem::path folder = std::filesystem::absolute( folderName, error ).lexically_normal().parent_path();
	if( error )
		return false;
	const std::filesystem::path inside = file.lexically_relative( folder );
	// A path outside the folder begins with ".." here, and the folder itself gives ".", so neither
	// counts as inside.
	return !inside.empty() && *inside.begin() != ".." && *inside.begin() != ".";
}

std::vector< std::string > ListLevelFiles( const std::string& folder )
{
	std::vector< std::string > names;
	if( folder.empty() )
		return names;
	vorn::CDirectoryListing listing;
	// The folder must end in a slash, as names are joined to it directly.
	listing.Read( folder + "*.*" );
	while( !listing.IsEnd() )
	{
		const std::string name = listing.GetNext();
		if( HasLevelExtension( name ) && vorn::userfolders::IsRegularFile( folder + name ) )
			names.push_back( name );
	}
	std::sort( names.begin(), names.end() );
	return names;
}

std::string SaveNameProblem( const std::string& name )
{
	if( name.empty() )
		return "LOL_LEVEL_NAME_EMPTY";
	if( name.find_first_of( "/\\" ) != std::string::npos )
		return "LOL_LEVEL_NAME_SLASH";
	if( name == "." || name == ".." )
		return "LOL_LEVEL_NAME_DOTS";
	if( HasControlCharacter( name ) )
		return "LOL_LEVEL_NAME_CONTROL";
	return std::string();
}

std::string LevelFileForSaveName( const std::string& folder, const std::string& name )
{
	if( folder.empty() || !SaveNameProblem( name ).empty() )
		return std::string();
	return folder + name + ( HasLevelExtension( name ) ? "" : LEVEL_EXTENSION );
}

std::string SaveNameForLevelFile( const std::string& fileName )
{
	const std::string ending( LEVEL_EXTENSION );
	// Case counts here: "A.PNG" stays whole, because "A" would be saved as "A.png".
	if( fileName.size() <= ending.size() || fileName.compare( fileName.size() - ending.size(), ending.size(), ending ) != 0 )
		return fileName;
	const std::string name = fileName.substr( 0, fileName.size() - ending.size() );
	// The short name is given only if saving it leads back to the same file: "a.png" gives "a",
	// but "a.png.png" stays whole, since "a.png" gets no second ending. The "/" stands in for a
	// folder, because an empty one would give no path.
	return LevelFileForSaveName( "/", name ) == "/" + fileName ? name : fileName;
}

int IsFullscreen()
{
	COptionsGame& game = GameOptions();
	game.UpdateFullscreenFromWindow();
	return game.fullscreen;
}

void OpenFileDialog( IFileDialogs& dialogs, const CFileAnswer& answer )
{
	vorn::CLog::GetSingleton()->Debug() << "OpenFileDialog" << std::endl;
	const std::string folder = GetMyLevelsFolder();
	// Asked before the line starts: the first look at the options logs.
	const int fullscreen = IsFullscreen();
	vorn::CLog::GetSingleton()->Debug() << "Fullscreen is: " << fullscreen << std::endl;
	vorn::CLog::GetSingleton()->Debug() << "my documents: " << folder << std::endl;
	dialogs.AskLevelToOpen( folder, answer );
}

void SaveFileDialog( IFileDialogs& dialogs, const CFileAnswer& answer )
{
	vorn::CLog::GetSingleton()->Debug() << "SaveFileDialog" << std::endl;
	const std::string folder = GetMyLevelsFolder();
	vorn::CLog::GetSingleton()->Debug() << "my documents: " << folder << std::endl;
	dialogs.AskLevelToSave( folder, answer );
}

} // end of namespace quillo
