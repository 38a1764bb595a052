// Fuzz target: the files the game keeps for the player, each read where and
// as the game reads it, saved as the game saves it, then the saved file read
// and saved again, which must give the same bytes; on the way no count or
// number of what was read may leave its range. The first byte of an input
// picks the file:
//   0 1 2  the debug, game and gameplay options (the player's settings files
//          over the installation's defaults, saved at exit)
//   3      the level list with the stars
//   4      the solution store
//   5      a saved solution in "My Solutions/", whose head goes into the store
//   6      a drawing of the island map
//   7      the map's colour scheme
//   8      a locale file
// Run from the repository's folder: the installation's files are read from
// data/, never written.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "quillo_full/options/globaloptions.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/locales.h"
#include "quillo_full/ui/xmlresourcemanager.h"
#include "quillo_full/utils/colorcollection.h"
#include "quillo_full/utils/quillolevellist.h"
#include "quillo_full/utils/solutionfiles.h"
#include "quillo_full/utils/solutionmanager.h"
#include "tests/fuzz/fuzzfolders.h"
#include "tests/vorn/gfx/memorysurface.h"
#include "vorn/gfx/gfx.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/localization/localization.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace {

using namespace quillo;
using vorn::fuzz::CFuzzHome;
using vorn::fuzz::Require;
using vorn::fuzz::RequireFinite;

CFuzzHome* home = nullptr;

const char* const OPTION_FILES[] = { DEBUG_OPTIONS_FILE, GAME_OPTIONS_FILE, GAMEPLAY_OPTIONS_FILE };
const char* const MAP_DRAWING_FILE = "data/map/sea_drawing.xml";
const char* const MAP_COLORS_FILE = "data/map/map_colors.xml";
const char* const LOCALE_ROOT = "LocalizationData";

void RequireFinitePoints( const PointList& points )
{
	for( const auto& point : points )
	{
		RequireFinite( point.x, "a drawing point is not a finite number" );
		RequireFinite( point.y, "a drawing point is not a finite number" );
	}
}

void CheckOptions()
{
	const COptionsGameplay& gameplay = GameplayOptions();
	for( float value : { gameplay.userPinMaxWidths.x, gameplay.userPinMaxWidths.y, gameplay.userPinInGameRadius,
			 gameplay.wallPinInGameRadius, gameplay.physicsLineBoxThickness, gameplay.physicsDefaultDensity,
			 gameplay.physicsDefaultRestitution, gameplay.physicsWorldWidth, gameplay.physicsWorldHeight,
			 gameplay.editorSelectionBuffer, gameplay.forcePinBuffer, gameplay.normalPinBuffer,
			 gameplay.highDetailPixelPlot, gameplay.highDetailPixelChange, gameplay.lowDetailPixelPlot,
			 gameplay.lowDetailPixelChange, gameplay.quilloBallRadius, gameplay.quilloBallRestitution,
			 gameplay.ropeExtents.x, gameplay.ropeExtents.y, gameplay.ropeFriction, gameplay.ropeDensity,
			 gameplay.ropeOverlap, gameplay.ropeUserPinExtraRadius, gameplay.rocketImpactThreshold,
			 gameplay.ballClickForceLinear, gameplay.ballClickForceAngular, gameplay.editorMouseWheelRotationStep } )
		RequireFinite( value, "a gameplay option is not a finite number" );
	RequireFinite( GameOptions().soundFxVolume, "the effects volume is not a finite number" );
	RequireFinite( GameOptions().musicVolume, "the music volume is not a finite number" );
}

// The settings file of the record, read over the defaults when the options
// start, and the same file as the options write it when the program ends.
std::string Options( int record, const std::string& input )
{
	const char* file = OPTION_FILES[ record ];
	vorn::fuzz::WriteWholeFile( home->UserFile( file ), input );
	CGlobalOptions::GetSingleton();
	CheckOptions();
	CGlobalOptions::Delete();
	return vorn::fuzz::ReadWholeFile( home->UserFile( file ) );
}

// The player's level list over the installation's, and the list as it is
// saved at exit.
std::string LevelList( const std::string& input )
{
	vorn::fuzz::WriteWholeFile( home->UserFile( PLAYER_LEVEL_LIST_FILE ), input );
	CQuilloLevelList* list = CQuilloLevelList::GetSingleton();
	// Positions in a list file run up to 9999; index 0 is the placeholder.
	Require( list->GetLevelCount() >= 1 && list->GetLevelCount() <= 10000, "the level list's count is out of range" );
	Require( list->GetStarManager().GetStarCount( false ) >= 0, "the star count is negative" );
	Require( list->GetStarManager().myLastSeenStarCount >= 0, "the last seen star count is negative" );
	CQuilloLevelList::Delete();
	return vorn::fuzz::ReadWholeFile( home->UserFile( PLAYER_LEVEL_LIST_FILE ) );
}

// The store as the manager task reads it at start (the store file, then the
// heads of the saved solutions) and writes it when it ends.
std::string SolutionStore( const std::string& storeInput, const std::string& solutionInput )
{
	if( !storeInput.empty() )
		vorn::fuzz::WriteWholeFile( home->UserFile( SOLUTION_STORE_FILE ), storeInput );
	if( !solutionInput.empty() )
		vorn::fuzz::WriteWholeFile( home->DocumentsFile( "My Solutions/solution.xml" ), solutionInput );

	CSolutionManager* store = CSolutionManager::GetSingleton();
	store->Clear();
	const std::string storeFile = vorn::CFileSystemUtils::GetAppDataFileIfExists( SOLUTION_STORE_FILE );
	if( vorn::CFileSystemUtils::FileExists( storeFile ) )
		store->LoadFromFile( storeFile );
	LoadSolutionFolder( vorn::CFileSystemUtils::GetDocumentsFileIfExists( "My Solutions" ), *store );

	for( const auto& level : store->GetAllSolutions() )
	{
		for( const CLevelStats& stats : level.second )
		{
			Require( vorn::ToLower( stats.myLevelFilename ) == level.first, "a solution is kept under another level's name" );
			for( int count : { stats.myDrawnObjects, stats.myDrawnRopes, stats.myClickedBall, stats.myDrawnPins,
					 stats.myDrawingUnderTheBall, stats.myErasedObjects } )
				Require( count >= 0, "a solution's count is negative" );
		}
	}
	store->SaveToFile( vorn::CFileSystemUtils::GetAppDataPath( SOLUTION_STORE_FILE ) );
	store->Clear();
	return vorn::fuzz::ReadWholeFile( home->UserFile( SOLUTION_STORE_FILE ) );
}

// A drawing of the map as the map's drawing cache reads it (the player's
// copy first), and as the cache writes it back when the map closes.
std::string MapDrawing( const std::string& input )
{
	vorn::fuzz::WriteWholeFile( home->UserFile( MAP_DRAWING_FILE ), input );
	{
		CQuilloDrawingResourceManager cache;
		CDrawingResourceEntry* entry = cache.GetDrawing( MAP_DRAWING_FILE, true );
		Require( entry && entry->drawing.Get(), "the drawing cache holds no drawing" );
		for( const CQuilloDrawingData* drawing : entry->drawing->GetDrawings() )
		{
			RequireFinitePoints( drawing->GetPoints() );
			RequireFinitePoints( drawing->GetDensePoints() );
		}
		cache.MarkDrawingModified( MAP_DRAWING_FILE, entry->drawing );
	}
	return vorn::fuzz::ReadWholeFile( home->UserFile( MAP_DRAWING_FILE ) );
}

// The map's colours as the map reads them when it opens and writes them
// back when it closes.
std::string MapColors( const std::string& input )
{
	vorn::fuzz::WriteWholeFile( home->UserFile( MAP_COLORS_FILE ), input );
	{
		CXmlResourceManager cache;
		CXmlResourceEntry* colors = cache.GetResource( MAP_COLORS_FILE, true );
		Require( colors != nullptr, "the map's data cache holds no entry" );
		CColorCollection scheme;
		if( colors->tree )
			vorn::XmlNodeToObject( colors->tree, scheme );
		const int count = static_cast< int >( scheme.GetColors().size() );
		Require( scheme.GetCurrent() >= 0 && scheme.GetCurrent() <= count, "the current colour is out of range" );
		scheme.GetCurrentColor();
		colors->SetTree( vorn::ObjectToXmlNode( scheme, "ColorScheme" ) );
		colors->modified = true;
	}
	return vorn::fuzz::ReadWholeFile( home->UserFile( MAP_COLORS_FILE ) );
}

// A language's texts as the locales load them, and as the table writes
// itself.
std::string Locale( const std::string& input )
{
	const std::string file = home->ScratchFile( "xx.xml" ).string();
	vorn::fuzz::WriteWholeFile( file, input );
	ReadLocaleDisplayName( file );
	vorn::CLocalization* table = vorn::CLocalization::GetSingleton();
	vorn::LoadObjectFromXmlFile( *table, file, LOCALE_ROOT );
	table->GetString( "LOL_PASSWORD_2" );
	const std::string saved = home->ScratchFile( "saved.xml" ).string();
	vorn::SaveObjectToXmlFile( *table, saved, LOCALE_ROOT );
	vorn::CLocalization::DeleteSingleton();
	return vorn::fuzz::ReadWholeFile( saved );
}

enum EReader
{
	READER_DEBUG_OPTIONS,
	READER_GAME_OPTIONS,
	READER_GAMEPLAY_OPTIONS,
	READER_LEVEL_LIST,
	READER_SOLUTION_STORE,
	READER_SOLUTION_FILE,
	READER_MAP_DRAWING,
	READER_MAP_COLORS,
	READER_LOCALE,
	READER_COUNT
};

// What the reader saves of the input.
std::string ReadAndSave( int reader, const std::string& input )
{
	home->Clear();
	switch( reader )
	{
	case READER_DEBUG_OPTIONS:
	case READER_GAME_OPTIONS:
	case READER_GAMEPLAY_OPTIONS:
		return Options( reader - READER_DEBUG_OPTIONS, input );
	case READER_LEVEL_LIST:
		return LevelList( input );
	case READER_SOLUTION_STORE:
		return SolutionStore( input, std::string() );
	case READER_SOLUTION_FILE:
		return SolutionStore( std::string(), input );
	case READER_MAP_DRAWING:
		return MapDrawing( input );
	case READER_MAP_COLORS:
		return MapColors( input );
	default:
		return Locale( input );
	}
}

void WriteSeeds( const std::filesystem::path& folder )
{
	namespace fs = std::filesystem;
	using vorn::fuzz::WriteSeedFile;
	WriteSeedFile( folder, READER_DEBUG_OPTIONS, "data/dev/default_debugoptions.xml" );
	WriteSeedFile( folder, READER_GAME_OPTIONS, "data/dev/default_gameoptions.xml" );
	WriteSeedFile( folder, READER_GAMEPLAY_OPTIONS, "data/dev/default_gameplayoptions.xml" );
	WriteSeedFile( folder, READER_LEVEL_LIST, DEFAULT_LEVEL_LIST_FILE );
	for( const char* seed : { "player_level_list.xml", "player_level_list_damaged.xml", "solution_manager.xml" } )
		WriteSeedFile( folder, seed[ 0 ] == 'p' ? READER_LEVEL_LIST : READER_SOLUTION_STORE, fs::path( "tests/fuzz/seeds" ) / seed );
	for( const auto& file : fs::recursive_directory_iterator( "data/levels" ) )
	{
		const std::string name = file.path().filename().string();
		if( name.size() > 13 && name.compare( name.size() - 13, 13, ".solution.xml" ) == 0 )
			WriteSeedFile( folder, READER_SOLUTION_FILE, file.path() );
	}
	for( const auto& file : fs::directory_iterator( "data/map" ) )
	{
		if( file.path().filename().string().find( "_drawing.xml" ) != std::string::npos )
			WriteSeedFile( folder, READER_MAP_DRAWING, file.path() );
	}
	WriteSeedFile( folder, READER_MAP_COLORS, MAP_COLORS_FILE );
	for( const auto& file : fs::directory_iterator( "data/locales" ) )
		WriteSeedFile( folder, READER_LOCALE, file.path() );
}

// The game's pictures, each as large as its file says, so that a brush
// reads whole as in the game and its file is read once, not once per
// drawing of a map.
vorn::test::CGfxFactoryMemory* GameGfx()
{
	auto* gfx = new vorn::test::CGfxFactoryMemory;
	for( const auto& file : std::filesystem::recursive_directory_iterator( "data" ) )
	{
		if( file.path().extension() != ".png" )
			continue;
		const std::string bytes = vorn::fuzz::ReadWholeFile( file.path() ).substr( 0, 24 );
		if( bytes.size() < 24 )
			continue;
		const auto number = [&bytes]( std::size_t at ) {
			return static_cast< int >( static_cast< unsigned char >( bytes[ at ] ) << 24 | static_cast< unsigned char >( bytes[ at + 1 ] ) << 16
				| static_cast< unsigned char >( bytes[ at + 2 ] ) << 8 | static_cast< unsigned char >( bytes[ at + 3 ] ) );
		};
		gfx->AddImage( file.path().string(), number( 16 ), number( 20 ) );
	}
	return gfx;
}

} // namespace

extern "C" int LLVMFuzzerInitialize( int*, char*** )
{
	// Every refusal logs a line; the log file would only slow the run.
	vorn::CLog::GetSingleton()->SetFileMinType( vorn::CLog::LINE_ERROR + 1 );
	if( const char* seeds = std::getenv( "FUZZ_WRITE_SEEDS" ) )
	{
		WriteSeeds( seeds );
		std::exit( 0 );
	}
	vorn::Gfx::SetGfxFactory( GameGfx() );
	home = new CFuzzHome( "quillo_playerfiles_fuzz" );
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput( const std::uint8_t* data, std::size_t size )
{
	if( size == 0 )
		return 0;
	const int reader = data[ 0 ] % READER_COUNT;
	const std::string input( reinterpret_cast< const char* >( data + 1 ), size - 1 );
	const std::string first = ReadAndSave( reader, input );
	// A solution's head was saved as the store.
	const std::string second = ReadAndSave( reader == READER_SOLUTION_FILE ? READER_SOLUTION_STORE : reader, first );
	vorn::fuzz::RequireSameSave( first, second, "the file" );
	return 0;
}
