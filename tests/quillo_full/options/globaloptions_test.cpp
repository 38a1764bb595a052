// The option files: the compiled-in values, the installation's default files
// and the settings files in their layers, the gameplay snapshot, and the
// per-user files written at exit with the live window's mode.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "quillo_full/options/globaloptions.h"
#include "tests/vorn/utils/filesystem/fulldisk.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/gfx/d3d/globald3d.h"
#include "vorn/gfx/opengl/globalopengl.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// The gameplay file's children, in the order the file keeps them.
const char* const GAMEPLAY_FILE_ORDER[] = {
	"screenWidth", "screenHeight", "userPinMaxWidths", "userPinsCanBeAttachedToTheBall",
	"userPinsCanBeAttachedToBackground", "userPinInGameRadius", "userPinsAttachToMultipleBodies",
	"showUserPinsAtSinglePointWallpins", "wallPinInGameRadius", "useTheRightMouseButton",
	"touchpadDoubleClickTime", "mouseOnlyMenu", "mouseOnlyMenuExecute", "drawingAnimationDuration",
	"physicsLineBoxThickness", "physicsDefaultDensity", "physicsDefaultRestitution", "physicsWorldWidth",
	"physicsWorldHeight", "physicsDoHollowObjectsIfSomethingIsInside", "physicsDoHollowObjectsInEditor",
	"editorSelectionBuffer", "editorZoomCamera", "editorZoomInTime", "editorZoomOutTime",
	"editorUndoHistorySize", "forcePinBuffer", "normalPinBuffer", "resetBallIfShapeLifting",
	"showMapAfterLevelFinish", "showFloatingMovingBoat", "showStarCounter", "showOnlySinglePointWallpins",
	"useOnlyLineMethod", "highDetailPixelPlot", "highDetailPixelChange", "lowDetailPixelPlot",
	"lowDetailPixelChange", "quilloBallRadius", "quilloBallRestitution", "gameResetThingsIfLevelFinished",
	"ropeInUse", "ropeExtents", "ropeFriction", "ropeDensity", "ropeOverlap", "ropeUserPinExtraRadius",
	"ropeOnePinRopesInUse", "ropeAllowRopeFixing", "rocketImpactThreshold", "ballClickForceInUse",
	"ballClickForceLinear", "ballClickForceAngular", "ballClickTimeout", "customCursorsInUse",
	"waitBeforeLoadingNextLevel", "editorMouseWheelRotationStep", "playSoundEffects",
	"mapCanWeDrawOnZoomOut", "mainMenuStopMotion",
};

const char* const GAME_KEYS[] = {
	"fullscreen", "resolution", "resolutionY", "soundFxVolume", "musicVolume", "automaticUpdates",
	"playOffline", "showWelcomeMessage", "registeredUser", "touchpadControlsInUse", "language",
};

// The tree of a file; the test owns it.
struct CTree
{
	explicit CTree(const std::string& file) : root( vorn::LoadXmlTree( file ) ) { }
	~CTree() { vorn::ReleaseXmlNode( root ); }

	std::vector< std::string > ChildNames() const
	{
		std::vector< std::string > names;
		for( int i = 0; root && i < root->GetChildCount(); ++i )
			names.push_back( root->GetChild( i )->GetName() );
		return names;
	}

	const vorn::CXmlNode* Child(const std::string& name) const
	{
		for( int i = 0; root && i < root->GetChildCount(); ++i )
			if( root->GetChild( i )->GetName() == name )
				return root->GetChild( i );
		return nullptr;
	}

	std::string Text(const std::string& name) const
	{
		const vorn::CXmlNode* child = Child( name );
		return child ? child->GetContent() : "(missing)";
	}

	std::string Attribute(const std::string& name, const std::string& attribute) const
	{
		const vorn::CXmlNode* child = Child( name );
		return child && child->HasAttribute( attribute ) ? vorn::AnyToString( child->GetAttribute( attribute ) ) : "(missing)";
	}

	vorn::CXmlNode* root;
};

// Every test runs in an installation folder and a home of its own, both
// fresh; the window records of both back ends say no window was opened.
class GlobalOptionsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const char* scratch = std::getenv( "TEST_TMPDIR" );
		myRoot = fs::path( scratch ? scratch : "." ) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
		fs::remove_all( myRoot );
		fs::create_directories( myRoot / "install" );
		fs::create_directories( myRoot / "home" );
		myPreviousFolder = fs::current_path();
		fs::current_path( myRoot / "install" );
		const char* data = std::getenv( "XDG_DATA_HOME" );
		myPreviousDataHome = data ? data : "";
		setenv( "XDG_DATA_HOME", ( myRoot / "home" ).c_str(), 1 );
		ResetWindowRecords();
	}

	void TearDown() override
	{
		ResetWindowRecords();
		fs::current_path( myPreviousFolder );
		setenv( "XDG_DATA_HOME", myPreviousDataHome.c_str(), 1 );
	}

	static void ResetWindowRecords()
	{
		vorn::impl::CGlobalOpenGL::GetSingleton()->screenState = vorn::CScreenState();
		vorn::impl::CGlobalD3D::GetSingleton()->GetDeviceInfo() = vorn::impl::CGlobalD3D::CD3DDeviceInfo();
	}

	// The per-user path of a name (its folders made).
	static std::string UserFile(const std::string& name) { return vorn::CFileSystemUtils::GetAppDataPath( name ); }

	static void Write(const std::string& file, const std::string& text)
	{
		const fs::path folder = fs::path( file ).parent_path();
		if( !folder.empty() )
			fs::create_directories( folder );
		vorn::test::WriteTextFile( file, text );
	}

	fs::path myRoot;
	fs::path myPreviousFolder;
	std::string myPreviousDataHome;
};

TEST_F(GlobalOptionsTest, AFreshInstallationGetsTheDefaultFilesAndExitWritesTheUsersFiles)
{
	CGlobalOptions* options = new CGlobalOptions;
	for( const char* file : { DEFAULT_DEBUG_OPTIONS_FILE, DEFAULT_GAMEPLAY_OPTIONS_FILE, DEFAULT_GAME_OPTIONS_FILE } )
		EXPECT_TRUE( fs::is_regular_file( file ) ) << file;
	EXPECT_FALSE( fs::exists( myRoot / "home" / "Quillomat" / "data" / "dev" / "gameoptions.xml" ) );

	CTree gameplay( DEFAULT_GAMEPLAY_OPTIONS_FILE );
	ASSERT_NE( nullptr, gameplay.root );
	EXPECT_EQ( GAMEPLAY_OPTIONS_ROOT, gameplay.root->GetName() );
	EXPECT_EQ( std::vector< std::string >( std::begin( GAMEPLAY_FILE_ORDER ), std::end( GAMEPLAY_FILE_ORDER ) ), gameplay.ChildNames() );
	EXPECT_EQ( "1", gameplay.Attribute( "userPinMaxWidths", "x" ) );
	EXPECT_EQ( "1", gameplay.Attribute( "userPinMaxWidths", "y" ) );
	EXPECT_EQ( "1", gameplay.Attribute( "ropeExtents", "x" ) );
	EXPECT_EQ( "0.2", gameplay.Attribute( "ropeExtents", "y" ) );
	EXPECT_EQ( "0.035", gameplay.Text( "physicsLineBoxThickness" ) );
	EXPECT_EQ( "500", gameplay.Text( "ballClickForceLinear" ) );
	EXPECT_EQ( "4.95", gameplay.Text( "ballClickForceAngular" ) );
	EXPECT_EQ( "1", gameplay.Text( "ropeInUse" ) );
	EXPECT_EQ( "0", gameplay.Text( "useOnlyLineMethod" ) );
	EXPECT_EQ( "Game::EscPressed()", gameplay.Text( "mouseOnlyMenuExecute" ) );

	CTree game( DEFAULT_GAME_OPTIONS_FILE );
	EXPECT_EQ( std::vector< std::string >( std::begin( GAME_KEYS ), std::end( GAME_KEYS ) ), game.ChildNames() );
	EXPECT_EQ( "1", game.Text( "fullscreen" ) );
	EXPECT_EQ( "en", game.Text( "language" ) );
	CTree debug( DEFAULT_DEBUG_OPTIONS_FILE );
	EXPECT_EQ( 13u, debug.ChildNames().size() );
	EXPECT_EQ( "0", debug.Text( "runningDebug" ) );

	delete options;
	const std::string userGame = UserFile( GAME_OPTIONS_FILE );
	CTree written( userGame );
	EXPECT_EQ( std::vector< std::string >( std::begin( GAME_KEYS ), std::end( GAME_KEYS ) ), written.ChildNames() );
	EXPECT_EQ( vorn::test::ReadTextFile( DEFAULT_GAMEPLAY_OPTIONS_FILE ), vorn::test::ReadTextFile( UserFile( GAMEPLAY_OPTIONS_FILE ) ) );
	EXPECT_EQ( vorn::test::ReadTextFile( DEFAULT_DEBUG_OPTIONS_FILE ), vorn::test::ReadTextFile( UserFile( DEBUG_OPTIONS_FILE ) ) );
}

TEST_F(GlobalOptionsTest, SettingsLieOverTheDefaultFilesKeyByKey)
{
	// An older default file: the keys it lacks keep the compiled-in values.
	Write( DEFAULT_GAME_OPTIONS_FILE, "<GameOptions><resolution>800</resolution><musicVolume>0.5</musicVolume></GameOptions>" );
	// The player's copy holds one key; it goes before the installation's.
	Write( UserFile( GAME_OPTIONS_FILE ), "<GameOptions><musicVolume>0.25</musicVolume></GameOptions>" );
	Write( GAME_OPTIONS_FILE, "<GameOptions><resolution>640</resolution></GameOptions>" );
	// Without a copy of the player's, the installation's settings count:
	// keys in any order, a vector without "y", children of other names.
	Write( GAMEPLAY_OPTIONS_FILE,
		"<Anything>\n"
		"  <ropeFriction>0.4</ropeFriction>\n"
		"  <unknownKey>7</unknownKey>\n"
		"  <ropeExtents x=\"2.5\"/>\n"
		"  <ropeInUse>0</ropeInUse>\n"
		"  <ballClickTimeout>oops</ballClickTimeout>\n"
		"</Anything>\n" );

	CGlobalOptions options;
	const COptionsGame& game = options.GetGame();
	EXPECT_FLOAT_EQ( 0.25f, game.musicVolume );
	EXPECT_EQ( 800, game.resolution );
	EXPECT_FLOAT_EQ( 1.0f, game.soundFxVolume );
	EXPECT_EQ( "en", game.language );

	const COptionsGameplay& gameplay = options.GetGameplay();
	EXPECT_FLOAT_EQ( 0.4f, gameplay.ropeFriction );
	EXPECT_FLOAT_EQ( 2.5f, gameplay.ropeExtents.x );
	EXPECT_FLOAT_EQ( 0.2f, gameplay.ropeExtents.y );
	EXPECT_FALSE( gameplay.ropeInUse );
	EXPECT_EQ( 2500u, gameplay.ballClickTimeout );
	EXPECT_FLOAT_EQ( 0.9f, COptionsGameplay().ropeFriction );
}

// Options of the player's that cannot be read whole (cut off, garbage, far
// too large) leave the defaults in force for the run, but for the keys read
// whole before a cut, and are kept beside when the options are written at
// the end, never simply written over.
TEST_F(GlobalOptionsTest, UnreadableOptionsOfThePlayerAreKeptBesideWhenWritten)
{
	const std::string userGame = UserFile( GAME_OPTIONS_FILE );
	const std::string userGameplay = UserFile( GAMEPLAY_OPTIONS_FILE );
	const std::string cut = "<GameOptions><musicVolume>0.25</musicVolume><language>de";
	Write( userGame, cut );
	Write( userGameplay, std::string( static_cast< size_t >( vorn::MAX_XML_FILE_BYTES ) + 1, ' ' ) );
	{
		CGlobalOptions options;
		EXPECT_FLOAT_EQ( 0.25f, options.GetGame().musicVolume ) << "read before the cut";
		EXPECT_EQ( "en", options.GetGame().language ) << "the key the cut runs through";
	}
	EXPECT_EQ( cut, vorn::test::ReadTextFile( userGame + ".damaged" ) );
	EXPECT_EQ( static_cast< std::uintmax_t >( vorn::MAX_XML_FILE_BYTES ) + 1, fs::file_size( userGameplay + ".damaged" ) );
	EXPECT_EQ( "en", CTree( userGame ).Text( "language" ) );
	EXPECT_FALSE( fs::exists( UserFile( DEBUG_OPTIONS_FILE ) + ".damaged" ) ) << "a file read whole is written over";
}

// A settings file of the player's that reads but is another record's, or
// holds a value that does not read or lies outside its range, is damaged:
// its reading is logged, the value is the default for the run, and the file
// is kept beside, byte for byte, when the options are written at the end.
TEST_F(GlobalOptionsTest, OptionsOfTheWrongKindOrWithValuesOutOfTheirRangeAreKeptBeside)
{
	struct Case
	{
		const char* what;
		const char* file;
		std::string bytes;
		const char* logged;
	};
	const Case cases[] = {
		{ "an effects volume beyond any int", GAME_OPTIONS_FILE,
			"<GameOptions><soundFxVolume>-2147483649</soundFxVolume><musicVolume>0.5</musicVolume></GameOptions>",
			"holds soundFxVolume \"-2147483649\", which is not a value it takes, the default stands in" },
		{ "a language that climbs out of the folder", GAME_OPTIONS_FILE,
			"<GameOptions><musicVolume>0.5</musicVolume><language>../../../../etc/passwd</language></GameOptions>",
			"holds language \"../../../../etc/passwd\", which is not a value it takes, the default stands in" },
		{ "a window mode of no number", GAME_OPTIONS_FILE,
			"<GameOptions><fullscreen>yes</fullscreen><musicVolume>0.5</musicVolume></GameOptions>",
			"holds fullscreen \"yes\", which is not a value it takes, the default stands in" },
		{ "the gameplay record in the game file", GAME_OPTIONS_FILE,
			"<GameplayOptions><ropeFriction>0.4</ropeFriction></GameplayOptions>",
			"holds <GameplayOptions>, not <GameOptions>, it is not read" },
		{ "a time with a sign", GAMEPLAY_OPTIONS_FILE,
			"<GameplayOptions><ballClickTimeout>-1</ballClickTimeout></GameplayOptions>",
			"holds ballClickTimeout \"-1\", which is not a value it takes, the default stands in" },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		const std::string file = UserFile( c.file );
		fs::remove( file + ".damaged" );
		Write( file, c.bytes );
		{
			vorn::test::CLogCapture log;
			CGlobalOptions options;
			EXPECT_TRUE( log.Contains( "The xml-file " + file + " " + c.logged ) ) << log.Joined();
			EXPECT_FLOAT_EQ( COptionsGame().soundFxVolume, options.GetGame().soundFxVolume );
			EXPECT_EQ( COptionsGame().language, options.GetGame().language );
			EXPECT_EQ( COptionsGame().fullscreen, options.GetGame().fullscreen );
			EXPECT_EQ( COptionsGameplay().ballClickTimeout, options.GetGameplay().ballClickTimeout );
		}
		EXPECT_EQ( c.bytes, vorn::test::ReadTextFile( file + ".damaged" ) );
		EXPECT_EQ( "en", CTree( UserFile( GAME_OPTIONS_FILE ) ).Text( "language" ) );
		fs::remove( file );
	}
}

// Every ranged key of the settings against the edges of its range: a value
// just inside is taken, one just outside is refused, logged and replaced by
// the default in the file written at the end, and the file as it was is
// kept beside.
TEST_F(GlobalOptionsTest, EveryRangedKeyTakesItsRangeAndRefusesWhatLiesOutside)
{
	struct Case
	{
		const char* file;
		const char* root;
		const char* key;
		const char* text;
		bool taken;
	};
	const Case cases[] = {
		{ GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT, "resolution", "1", true },
		{ GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT, "resolution", "16384", true },
		{ GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT, "resolution", "-5", false },
		{ GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT, "resolution", "0", false },
		{ GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT, "resolution", "16385", false },
		{ GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT, "resolutionY", "0", true },
		{ GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT, "resolutionY", "-1", false },
		{ GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT, "resolutionY", "99999", false },
		{ GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT, "fullscreen", "3", false },
		{ GAME_OPTIONS_FILE, GAME_OPTIONS_ROOT, "musicVolume", "1.5", false },
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "screenWidth", "0", false },
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "screenHeight", "16385", false },
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "mouseOnlyMenu", "2", true },
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "mouseOnlyMenu", "3", false },
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "mouseOnlyMenu", "-1", false },
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "editorUndoHistorySize", "0", true },
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "editorUndoHistorySize", "-1", false },
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "quilloBallRadius", "0", true },
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "quilloBallRadius", "-0.75", false },
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "physicsWorldWidth", "-50", false },
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "ropeDensity", "-0.5", false },
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "ballClickForceLinear", "-500", false },
		// Turns the other way: any float.
		{ GAMEPLAY_OPTIONS_FILE, GAMEPLAY_OPTIONS_ROOT, "ballClickForceAngular", "-4.95", true },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( std::string( c.key ) + " " + c.text );
		const std::string file = UserFile( c.file );
		const std::string bytes = std::string( "<" ) + c.root + "><" + c.key + ">" + c.text + "</" + c.key + "></" + c.root + ">";
		fs::remove( file + ".damaged" );
		Write( file, bytes );
		{
			vorn::test::CLogCapture log;
			CGlobalOptions options;
			EXPECT_EQ( !c.taken, log.Contains( "The xml-file " + file + " holds " + c.key + " \"" + c.text +
				"\", which is not a value it takes, the default stands in" ) ) << log.Joined();
		}
		const std::string defaults = std::string( c.file ) == GAME_OPTIONS_FILE ? DEFAULT_GAME_OPTIONS_FILE : DEFAULT_GAMEPLAY_OPTIONS_FILE;
		EXPECT_EQ( c.taken ? c.text : CTree( defaults ).Text( c.key ), CTree( file ).Text( c.key ) );
		EXPECT_EQ( !c.taken, fs::exists( file + ".damaged" ) );
		fs::remove( file );
	}
}

// A vector's coordinates are sizes: one below 0 or of no number is refused
// alone, the other coordinate is taken.
TEST_F(GlobalOptionsTest, AVectorCoordinateOutOfItsRangeIsRefusedAlone)
{
	const std::string file = UserFile( GAMEPLAY_OPTIONS_FILE );
	for( const char* bad : { "-1", "1x" } )
	{
		SCOPED_TRACE( bad );
		Write( file, std::string( "<GameplayOptions><ropeExtents x=\"2.5\" y=\"" ) + bad + "\"/></GameplayOptions>" );
		vorn::test::CLogCapture log;
		CGlobalOptions options;
		EXPECT_TRUE( log.Contains( "The xml-file " + file + " holds ropeExtents y \"" + bad +
			"\", which is not a value it takes, the default stands in" ) ) << log.Joined();
		EXPECT_FLOAT_EQ( 2.5f, options.GetGameplay().ropeExtents.x );
		EXPECT_FLOAT_EQ( COptionsGameplay().ropeExtents.y, options.GetGameplay().ropeExtents.y );
	}
}

// A settings file cut off keeps the keys that stand whole before the cut.
TEST_F(GlobalOptionsTest, ACutOffSettingsFileKeepsTheKeysBeforeTheCut)
{
	const std::string file = UserFile( GAME_OPTIONS_FILE );
	const std::string cut = "<GameOptions>\n  <fullscreen>0</fullscreen>\n  <soundFxVolume>0.61</soundFxVolume>\n"
		"  <musicVolume>0.37</musicVolume>\n  <automaticUpdates>0</automaticUpdates>\n  <playOff";
	Write( file, cut );
	{
		CGlobalOptions options;
		EXPECT_FLOAT_EQ( 0.61f, options.GetGame().soundFxVolume );
		EXPECT_FLOAT_EQ( 0.37f, options.GetGame().musicVolume );
		EXPECT_FALSE( options.GetGame().automaticUpdates );
	}
	EXPECT_EQ( cut, vorn::test::ReadTextFile( file + ".damaged" ) );
	EXPECT_EQ( "0.37", CTree( file ).Text( "musicVolume" ) );
}

TEST_F(GlobalOptionsTest, ReloadLogsTakesASnapshotAndRestoresFromIt)
{
	vorn::test::CLogCapture log;
	CGlobalOptions options;
	std::vector< std::string > debugLines;
	for( const auto& line : log.Lines() )
		if( line.second == vorn::CLog::LINE_DEBUG )
			debugLines.push_back( line.first );
	EXPECT_EQ( std::vector< std::string >( { "Reloading CGlobalOptions", "  game fullscreen: 1", "  game fullscreen: 1",
		"Reloading CGlobalOptions done" } ), debugLines );
	ASSERT_NE( nullptr, options.GetGameplaySnapshot() );
	EXPECT_EQ( GAMEPLAY_OPTIONS_ROOT, options.GetGameplaySnapshot()->GetName() );

	// A level's script changes a gameplay option; the next level gets it back.
	COptionsGameplay& gameplay = options.GetGameplay();
	gameplay.ropeInUse = false;
	gameplay.ropeExtents.y = 3.0f;
	options.RestoreGameplayOptions();
	EXPECT_TRUE( gameplay.ropeInUse );
	EXPECT_FLOAT_EQ( 0.2f, gameplay.ropeExtents.y );

	// The player's file changes; a reload applies it and the snapshot too.
	Write( UserFile( GAMEPLAY_OPTIONS_FILE ), "<GameplayOptions><ropeInUse>0</ropeInUse><ballClickTimeout>100</ballClickTimeout></GameplayOptions>" );
	options.Reload();
	EXPECT_FALSE( gameplay.ropeInUse );
	EXPECT_EQ( 100u, gameplay.ballClickTimeout );
	gameplay.ropeInUse = true;
	options.RestoreGameplayOptions();
	EXPECT_FALSE( gameplay.ropeInUse );
}

TEST_F(GlobalOptionsTest, TheGameRecordWritesTheModeOfTheLastWindow)
{
	struct Case
	{
		bool glOpened;
		int glMode;
		bool d3dOpened;
		int d3dMode;
		int field;
		int written;
	};
	const Case cases[] = {
		{ false, 0, false, 0, 1, 1 },  // no window: the field stays
		{ true, 0, false, 0, 1, 0 },   // a plain window
		{ true, 2, false, 0, 0, 2 },   // the desktop-size window without frame
		{ false, 1, true, 1, 0, 1 },   // Direct3D in fullscreen
		{ false, 0, true, 2, 1, 2 },
	};
	for( const Case& c : cases )
	{
		ResetWindowRecords();
		vorn::CScreenState& gl = vorn::impl::CGlobalOpenGL::GetSingleton()->screenState;
		gl.windowOpened = c.glOpened;
		gl.mode = c.glMode;
		vorn::impl::CGlobalD3D::CD3DDeviceInfo& d3d = vorn::impl::CGlobalD3D::GetSingleton()->GetDeviceInfo();
		d3d.myWindowOpened = c.d3dOpened;
		d3d.myMode = c.d3dMode;
		COptionsGame game;
		game.fullscreen = c.field;
		vorn::CXmlNode* node = vorn::ObjectToXmlNode( game, GAME_OPTIONS_ROOT );
		COptionsGame read;
		read.fullscreen = -1;
		vorn::XmlNodeToObject( node, read );
		vorn::ReleaseXmlNode( node );
		EXPECT_EQ( c.written, read.fullscreen ) << c.glOpened << c.glMode << c.d3dOpened << c.d3dMode;
	}

	// At exit: a windowed window writes 0, whatever the field held.
	ResetWindowRecords();
	CGlobalOptions* options = new CGlobalOptions;
	vorn::impl::CGlobalOpenGL::GetSingleton()->screenState.windowOpened = true;
	options->GetGame().fullscreen = 1;
	delete options;
	EXPECT_EQ( "0", CTree( UserFile( GAME_OPTIONS_FILE ) ).Text( "fullscreen" ) );
}

TEST_F(GlobalOptionsTest, AFileThatCannotBeWrittenStaysAsItWas)
{
	const std::string userGame = UserFile( GAME_OPTIONS_FILE );
	const std::string old = "<GameOptions><musicVolume>0.5</musicVolume></GameOptions>";
	Write( userGame, old );
	CGlobalOptions* options = new CGlobalOptions;
	options->GetGame().musicVolume = 0.75f;
	vorn::test::CLogCapture log;
	{
		// No room for the new text.
		const vorn::test::CFullDisk full;
		delete options;
	}
	EXPECT_EQ( old, vorn::test::ReadTextFile( userGame ) );
	EXPECT_TRUE( log.Contains( "Could not save " + userGame + ": " + std::strerror( EFBIG ) ) ) << log.Joined();
	EXPECT_TRUE( log.Contains( "Unable to write xml-file: " + userGame ) ) << log.Joined();
}

TEST_F(GlobalOptionsTest, OneFileThatCannotBeWrittenStopsNoOther)
{
	// A folder with something in it where the file belongs: its save fails.
	const std::string userGame = UserFile( GAME_OPTIONS_FILE );
	fs::create_directories( userGame + "/kept" );
	CGlobalOptions* options = new CGlobalOptions;
	vorn::test::CLogCapture log;
	delete options;
	EXPECT_TRUE( fs::is_directory( userGame + "/kept" ) );
	ASSERT_EQ( 2u, log.Lines().size() ) << log.Joined();
	EXPECT_EQ( 0u, log.Lines()[ 0 ].first.find( "Could not save " + userGame + ": " ) ) << log.Lines()[ 0 ].first;
	EXPECT_TRUE( fs::is_regular_file( UserFile( GAMEPLAY_OPTIONS_FILE ) ) );
	EXPECT_TRUE( fs::is_regular_file( UserFile( DEBUG_OPTIONS_FILE ) ) );
	fs::remove_all( userGame );
}

TEST_F(GlobalOptionsTest, AnInstallationThatCannotBeWrittenKeepsTheCompiledInValues)
{
	// "data" is a file: no folder can be made for the default files.
	Write( "data", "not a folder" );
	vorn::test::CLogCapture log;
	CGlobalOptions options;
	EXPECT_FALSE( fs::exists( DEFAULT_GAME_OPTIONS_FILE ) );
	int failedWrites = 0;
	for( const auto& line : log.Lines() )
		failedWrites += line.first.find( "Unable to write xml-file: data/dev/default_" ) == 0;
	EXPECT_EQ( 3, failedWrites );
	EXPECT_EQ( 1, options.GetGame().fullscreen );
	EXPECT_FLOAT_EQ( 0.035f, options.GetGameplay().physicsLineBoxThickness );
}

// The text with one key's value written as another.
std::string WithValue( const std::string& text, const std::string& key, const char* from, const char* to )
{
	const std::string old = "<" + key + ">\n    " + from + "\n  </" + key + ">";
	std::string changed = text;
	const std::size_t at = changed.find( old );
	if( at != std::string::npos )
		changed.replace( at, old.size(), "<" + key + ">\n    " + to + "\n  </" + key + ">" );
	return changed;
}

// What the installation ships for the text that the compiled-in values
// write: the same, except that a first start on a desktop opens a window
// (fullscreen 0) where the compiled-in mode stays 1, and that the player's
// finished levels are recorded (automaticRecording 1): without a recording
// no solution is ever saved, and the map's solutions window stays empty.
std::string ShippedDefaultText( const std::string& file, const std::string& written )
{
	if( file == DEFAULT_DEBUG_OPTIONS_FILE )
		return WithValue( written, "automaticRecording", "0", "1" );
	if( file == DEFAULT_GAME_OPTIONS_FILE )
		return WithValue( written, "fullscreen", "1", "0" );
	return written;
}

// The default files shipped in data/dev are what the compiled-in values
// write (but for the windowed first start), so a source checkout makes no
// new files at its first start.
TEST_F(GlobalOptionsTest, TheShippedDefaultFilesHoldTheCompiledInValues)
{
	{
		CGlobalOptions options;
	}
	for( const char* file : { DEFAULT_DEBUG_OPTIONS_FILE, DEFAULT_GAMEPLAY_OPTIONS_FILE, DEFAULT_GAME_OPTIONS_FILE } )
	{
		const std::string shipped = vorn::test::ReadTextFile( std::string( QUILLO_SOURCE_DIR ) + "/" + file );
		EXPECT_FALSE( shipped.empty() ) << file;
		EXPECT_EQ( ShippedDefaultText( file, vorn::test::ReadTextFile( file ) ), shipped ) << file << " differs from the compiled-in values;"
			" run this test program with --gtest_also_run_disabled_tests --gtest_filter='*WriteTheShippedDefaultFiles*'";
	}
}

// Writes the shipped default files anew from the compiled-in values.
TEST_F(GlobalOptionsTest, DISABLED_WriteTheShippedDefaultFiles)
{
	{
		CGlobalOptions options;
	}
	for( const char* file : { DEFAULT_DEBUG_OPTIONS_FILE, DEFAULT_GAMEPLAY_OPTIONS_FILE, DEFAULT_GAME_OPTIONS_FILE } )
		vorn::test::WriteTextFile( std::string( QUILLO_SOURCE_DIR ) + "/" + file, ShippedDefaultText( file, vorn::test::ReadTextFile( file ) ) );
}

} // end of anonymous namespace
} // end of namespace quillo
