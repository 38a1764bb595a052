#include "quillo_full/options/globaloptions.h"

#include <ostream>
#include <string>

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

const char* const DEFAULT_DEBUG_OPTIONS_FILE = "data/dev/default_debugoptions.xml";
const char* const DEFAULT_GAMEPLAY_OPTIONS_FILE = "data/dev/default_gameplayoptions.xml";
const char* const DEFAULT_GAME_OPTIONS_FILE = "data/dev/default_gameoptions.xml";
const char* const DEBUG_OPTIONS_FILE = "data/dev/debugoptions.xml";
const char* const GAMEPLAY_OPTIONS_FILE = "data/dev/gameplayoptions.xml";
const char* const GAME_OPTIONS_FILE = "data/dev/gameoptions.xml";
const char* const DEBUG_OPTIONS_ROOT = "DebugOptions";
const char* const GAMEPLAY_OPTIONS_ROOT = "GameplayOptions";
const char* const GAME_OPTIONS_ROOT = "GameOptions";

namespace {

// The record from its default file; a missing default file is written from
// the record, which still holds the compiled-in values. An installation
// that cannot be written to keeps those values (the writer logs why), and
// so does one whose file is there but could not be read.
template< class T >
void LoadOrWriteDefaults(T& record, const std::string& file, const char* root)
{
	vorn::EXmlFileFound found = vorn::XML_FILE_MISSING;
	if( vorn::LoadObjectFromXmlFile( record, file, root, vorn::XML_LOAD_MAY_BE_MISSING, &found ) || found != vorn::XML_FILE_MISSING )
		return;
	vorn::CFileSystemUtils::CreateDirectoryRecursive( vorn::CFileSystemUtils::GetDirectory( file ) );
	vorn::SaveObjectToXmlFile( record, file, root );
}

// The player's copy when there is one, else the installation's. No file at
// all is the normal first start, not a fault: the values stay, unlogged.
// The player's copy is reached once, by its read, up to a cut; one that is
// another record's or holds a value that does not read is kept beside
// before it is saved over, and one that could not be opened is not saved
// over in this run (vorn::LoadPlayerFile). The installation's counts only
// where the player has no copy, and is never saved over.
template< class T >
void LoadSettings(T& record, const std::string& file, const char* root)
{
	vorn::EXmlFileFound found = vorn::XML_FILE_MISSING;
	vorn::LoadPlayerFile( record, vorn::CFileSystemUtils::GetAppDataFile( file ), root, vorn::XML_LOAD_MAY_BE_MISSING, &found );
	if( found == vorn::XML_FILE_MISSING )
		vorn::LoadObjectFromXmlFile( record, file, root, vorn::XML_LOAD_MAY_BE_MISSING );
}

template< class T >
void SaveToUserFolder(const T& record, const std::string& file, const char* root)
{
	const std::string path = vorn::CFileSystemUtils::GetAppDataPath( file );
	if( !path.empty() )
		vorn::SaveObjectToXmlFile( record, path, root );
}

void LogFullscreen(const COptionsGame& game)
{
	vorn::CLog::GetSingleton()->Debug() << "  game fullscreen: " << game.fullscreen << std::endl;
}

} // end of anonymous namespace

CGlobalOptions::CGlobalOptions() :
	myDebug( new COptionsDebug ),
	myGameplay( new COptionsGameplay ),
	myGame( new COptionsGame )
{
	LoadOrWriteDefaults( *myDebug, DEFAULT_DEBUG_OPTIONS_FILE, DEBUG_OPTIONS_ROOT );
	LoadOrWriteDefaults( *myGameplay, DEFAULT_GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT );
	LoadOrWriteDefaults( *myGame, DEFAULT_GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT );
	Reload();
}

CGlobalOptions::~CGlobalOptions()
{
	SaveToUserFolder( *myDebug, DEBUG_OPTIONS_FILE, DEBUG_OPTIONS_ROOT );
	SaveToUserFolder( *myGameplay, GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT );
	// Writing the game record takes the live window's mode first.
	SaveToUserFolder( *myGame, GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT );
	delete myGame;
	delete myGameplay;
	delete myDebug;
}

void CGlobalOptions::Reload()
{
	vorn::CLog* log = vorn::CLog::GetSingleton();
	log->Debug() << "Reloading CGlobalOptions" << std::endl;
	LogFullscreen( *myGame );
	LoadSettings( *myDebug, DEBUG_OPTIONS_FILE, DEBUG_OPTIONS_ROOT );
	LoadSettings( *myGameplay, GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT );
	LoadSettings( *myGame, GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT );
	LogFullscreen( *myGame );
	log->Debug() << "Reloading CGlobalOptions done" << std::endl;
	myGameplaySnapshot = vorn::ObjectToXmlNode( *myGameplay, GAMEPLAY_OPTIONS_ROOT );
}

void CGlobalOptions::RestoreGameplayOptions()
{
	vorn::XmlNodeToObject( myGameplaySnapshot.Get(), *myGameplay );
}

} // end of namespace quillo
