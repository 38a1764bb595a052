#include "quillo_full/quillomanagertask.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/vorn/utils/xml/xmltestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "tests/vorn/utils/filesystem/fulldisk.h"
#include "quillo_full/foldernotices.h"
#include "quillo_full/locales.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/playerfilekinds.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/quillomanagerconsole.h"
#include "quillo_full/texthelpers.h"
#include "quillo_full/userid.h"
#include "quillo_full/utils/quillolevellist.h"
#include "quillo_full/utils/solutionmanager.h"
#include "quillo_full/utils/webfilecache.h"
#include "quillo_full/webinterface.h"
#include "tests/quillo_full/utils/managerasgame.h"
#include "tests/quillo_full/utils/shippedkeys.h"
#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/consoleargs.h"
#include "vorn/eventbridge.h"
#include "vorn/kernel.h"
#include "vorn/keyboard.h"
#include "vorn/keyeventcommand.h"
#include "vorn/log.h"
#include "vorn/mouse.h"
#include "vorn/taskui.h"
#include "vorn/ui/textinputwidget.h"
#include "vorn/utils/filesystem/damagedfiles.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/foreignfolders.h"
#include "vorn/utils/filesystem/savefaults.h"
#include "vorn/utils/filesystem/unopenedfiles.h"
#include "vorn/utils/filesystem/userfolderlock.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/filesystem/userpath.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

using namespace quillo;
using vorn::test::ReadTextFile;
using vorn::test::ScratchPath;
using vorn::test::WriteTextFile;

namespace {

std::vector< std::string > theJournal;
std::string theLastArgs;
int theLiveProbes = 0;

// A sub-task that notes what the manager does with it.
class CProbeSubTask : public vorn::CTask
{
public:
	explicit CProbeSubTask( const std::string& name ) : myName( name ) { ++theLiveProbes; }
	~CProbeSubTask() override { --theLiveProbes; }
	bool Init( const vorn::CConsoleArgs* args ) override
	{
		theJournal.push_back( myName + ":init" );
		theLastArgs.clear();
		for( int i = 0; args && i < args->Count(); ++i )
			theLastArgs += args->GetString( i ) + "|";
		return true;
	}
	void Update() override { theJournal.push_back( myName + ":update" ); }
	void OnPause() override { theJournal.push_back( myName + ":pause" ); }
	void OnResume() override { theJournal.push_back( myName + ":resume" ); }
	void OnKill() override { theJournal.push_back( myName + ":kill" ); }
	bool HandleConsoleCommand( const std::string& line ) override
	{
		theJournal.push_back( myName + ":" + line );
		return true;
	}

private:
	std::string myName;
};

// A sub-task whose update ends by asking the manager for another one, as
// the main menu and the game do: the manager deletes it inside its own
// update.
CQuilloManagerTask* theManager = nullptr;
std::string theReplacement;

class CReplacingSubTask : public CProbeSubTask
{
public:
	CReplacingSubTask() : CProbeSubTask( "replacing" ) { }
	void Update() override
	{
		CProbeSubTask::Update();
		theManager->HandleConsoleCommand( theReplacement );
	}
};

const CSubTaskRegistration ourProbe( "Probe", []() -> vorn::CTask* { return new CProbeSubTask( "probe" ); } );
const CSubTaskRegistration ourReplacing( "Replacing", []() -> vorn::CTask* { return new CReplacingSubTask; } );
const CSubTaskRegistration ourGame( "Game", []() -> vorn::CTask* { return new CProbeSubTask( "game" ); } );
const CSubTaskRegistration ourEditor( "Editor", []() -> vorn::CTask* { return new CProbeSubTask( "editor" ); } );

// A window of its own kind that stays until closed.
class CStillWindow : public IPopUpWindow
{
public:
	CStillWindow() : IPopUpWindow( Position( 0, 0 ), Position( 0, -100 ) ) { }
};
const CPopUpKindRegistration ourStillKind( 91, []( const std::vector< std::string >& ) -> IPopUpWindow* {
	return new CStillWindow;
} );

std::vector< std::vector< std::string > > theMessages;
// The message box of this test program, short or long: it notes what it
// was asked to say, its text as a box with room for all of it shows it.
IPopUpWindow* NoteMessage( const std::vector< std::string >& texts )
{
	theMessages.push_back( texts );
	if( !texts.empty() )
		theMessages.back()[ 0 ] = FitText( texts[ 0 ], []( const std::string& ) { return true; } );
	return new CStillWindow;
}
const CPopUpKindRegistration ourMessageKind( POPUP_MESSAGEBOX, &NoteMessage );
const CPopUpKindRegistration ourLongMessageKind( POPUP_LONGMESSAGEBOX, &NoteMessage );

class ManagerTest : public vorn::test::CUiTest
{
protected:
	void SetUp() override
	{
		CUiTest::SetUp();
		theJournal.clear();
		// Files an earlier test left damaged are no news to this one's box.
		vorn::damagedfiles::ForgetAll();
		manager.reset( new CQuilloManagerTask );
		vorn::CConsoleArgs args;
		args.AddString( "Probe" );
		manager->Init( &args );
		theJournal.clear();
	}

	void TearDown() override
	{
		manager.reset();
		CUiTest::TearDown();
	}

	void Frame( unsigned int ms = 17 )
	{
		Advance( ms );
		manager->Update();
	}

	void Open( bool hold )
	{
		manager->OpenPopUp( 91, {}, hold );
	}

	// The game started anew with that hold on the per-user folders, the
	// program's own back afterwards: what it plays goes to theJournal, its
	// boxes to theMessages.
	void StartWith( const vorn::userfolderlock::CHold& hold )
	{
		const vorn::userfolderlock::CHold own = vorn::userfolders::GetHold();
		vorn::userfolders::SetHold( hold );
		manager.reset( new CQuilloManagerTask );
		theMessages.clear();
		theJournal.clear();
		vorn::CConsoleArgs args;
		args.AddString( "Probe" );
		manager->Init( &args );
		vorn::userfolders::SetHold( own );
	}

	// On as far as the first menu: the progress read, no file found
	// damaged, no box asked for.
	void ToFirstMenu()
	{
		vorn::damagedfiles::ForgetAll();
		CQuilloLevelList::GetSingleton();
		Frame();
		theMessages.clear();
	}

	// The player closes the box shown once it has come to its place; a box
	// that waited comes in.
	void CloseShownBox()
	{
		for( int i = 0; i < 40; ++i )
			Frame();
		manager->ClosePopUp();
	}

	std::unique_ptr< CQuilloManagerTask > manager;
};

} // namespace

// The copies of a folder another user left take the player's own files
// first, in this order: solutions, levels, progress, map drawings, then the
// player's other own files (options, the map's colours, the player id and
// the account), which are copied whenever the disk has room for them and
// their saves; then everything else, folders too, which is none of the
// player's own.
TEST( PlayerFileKinds, TheCopiesOfAnotherUsersFolderTakeThePlayersOwnFilesFirst )
{
	const std::string data = vorn::CFileSystemUtils::GetUserFolder( vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA );
	const std::string documents = vorn::CFileSystemUtils::GetUserFolder( vorn::CFileSystemUtils::SHELL_FOLDER_DOCUMENTS );
	ASSERT_FALSE( data.empty() );
	const int other = vorn::foreignfolders::RANK_OF_OTHER_FILES;
	const struct
	{
		std::string path;
		int rank;
	} cases[] = {
		{ documents + "/My Solutions/Rocket Cart - 240101-1200.xml", 0 },
		{ documents + "/My Levels/mine.png", 1 },
		{ documents + "/My Levels/a folder/mine.xml", 1 },
		{ data + "/data/player_level_list.xml", 2 },
		{ data + "/data/solution_manager.xml", 2 },
		{ data + "/data/map/island01_drawing.xml", 3 },
		{ data + "/data/map/map_colors.xml", 4 },
		{ data + "/data/dev/gameoptions.xml", 4 },
		{ data + "/" + USER_ID_FILE, 4 },
		{ data + "/" + USER_INFO_FILE, 4 },
		{ data + "/data/map/photo.png", other },
		{ data + "/data/dev/notes.txt", other },
		{ documents + "/My Solutions/notes.txt", other },
		{ documents + "/My Solutions", other },
		{ data + "/data/recordings/level.rec", other },
		{ data + "/My Solutions/level.xml", other },
		{ documents + "/data/player_level_list.xml", other },
		{ documents + "/" + USER_ID_FILE, other },
	};
	for( const auto& c : cases )
	{
		EXPECT_EQ( c.rank, CopyRank( c.path ) ) << c.path;
		EXPECT_EQ( c.rank != other, CopyRank( c.path ) < other ) << c.path << ": the player's own";
	}
}

// The box of the folders another user left says that the disk had no room
// to copy the rest when the copies of one of them ran out of room, and only
// then: files left out for the bounds of the copies or for holes are told
// as lying in the folders kept aside alone.
TEST( FolderNotices, TheBoxOfAnotherUsersFoldersSaysWhenTheDiskHadNoRoom )
{
	const std::string data = vorn::CFileSystemUtils::GetUserFolder( vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA );
	ASSERT_FALSE( data.empty() );
	const std::string noRoom = " " + Localize( "LOL_FOLDERS_OF_ANOTHER_USER_NO_ROOM" );
	typedef vorn::foreignfolders::CRenewed Renewed;
	const Renewed all = { data + "/data/map", data + "/data/map.aside", 0, false, false };
	const Renewed overBounds = { data + "/temp", data + "/temp.aside", 104, true, false };
	const Renewed withoutRoom = { data + "/data/recordings", data + "/data/recordings.aside2", 3, false, true };
	const struct
	{
		const char* name;
		std::vector< Renewed > renewed;
		bool told;
	} cases[] = {
		{ "all copied", { all }, false },
		{ "left out for the bounds", { overBounds }, false },
		{ "left out for the room on the disk", { withoutRoom }, true },
		{ "one of three without room", { all, overBounds, withoutRoom }, true },
	};
	for( const auto& c : cases )
	{
		const std::string text = FoldersOfAnotherUserText( c.renewed );
		EXPECT_EQ( c.told, text.size() > noRoom.size() && text.compare( text.size() - noRoom.size(), noRoom.size(), noRoom ) == 0 )
			<< c.name << ": " << text;
		EXPECT_EQ( c.told ? 1u : 0u, text.find( noRoom ) == std::string::npos ? 0u : 1u ) << c.name << ": said once";
	}
}

TEST( ManagerGameOptions, WindowAndAudioLines )
{
	COptionsGame& game = GameOptions();
	const COptionsGame saved = game;
	struct Case
	{
		int width;
		int height;
		const char* resize;
	};
	const Case cases[] = {
		{ 1280, 0, "Window::Resize(1280,960)" },
		{ 800, 0, "Window::Resize(800,600)" },
		{ 1280, 1024, "Window::Resize(1280,1024)" },
		{ 1366, 0, "Window::Resize(1366,1024)" },
	};
	game.fullscreen = 2;
	game.soundFxVolume = 0.5f;
	game.musicVolume = 1.0f;
	game.automaticUpdates = false;
	for( const Case& c : cases )
	{
		game.resolution = c.width;
		game.resolutionY = c.height;
		const std::vector< std::string > lines = CQuilloManagerTask::CConsoleImpl::GameOptionLines();
		ASSERT_EQ( 4u, lines.size() );
		EXPECT_EQ( c.resize, lines[ 0 ] );
		EXPECT_EQ( "Window::SetFullscreen(2)", lines[ 1 ] );
		EXPECT_EQ( "Audio::SetEffectVolume(0.5)", lines[ 2 ] );
		EXPECT_EQ( "Audio::SetMusicVolume(1)", lines[ 3 ] );
	}
	game.automaticUpdates = true;
	EXPECT_EQ( "StartTask( \"updatedownloader\", \"UpdateDownloader\" )", CQuilloManagerTask::CConsoleImpl::GameOptionLines().back() );
	game = saved;
}

TEST_F( ManagerTest, KillEndsTheSubTaskAndStillLetsGoOfTheManagersPictures )
{
	ASSERT_EQ( 1, theLiveProbes );
	vorn::test::CLogCapture log;
	manager->OnKill();
	EXPECT_EQ( std::vector< std::string >{ "probe:kill" }, theJournal );
	EXPECT_EQ( 0, theLiveProbes ) << "the sub-task is gone before the pictures are";
	EXPECT_TRUE( log.Contains( "Unloading fade images" ) );
}

// The system pointer, telling where it rests when asked.
class CRestingPointer : public vorn::IMouseHardware
{
public:
	void ShowCursor() override {}
	void HideCursor() override {}
	void SetCursor( int ) override {}
	void GrabInput( bool ) override {}
	void ReportPointer() override { theJournal.push_back( "pointer reported" ); }
};

// A screen that opens hears where the pointer rests, once it is made, so
// that a key or a click before the pointer moves acts there.
TEST_F( ManagerTest, ANewSubTaskHearsWhereThePointerRests )
{
	CRestingPointer pointer;
	vorn::CEventBridge::GetSingleton()->SetMouseHardware( &pointer );
	manager->StartSubTask( "Editor", nullptr );
	manager->HandleConsoleCommand( "StartSubTask( Game )" );
	vorn::CEventBridge::GetSingleton()->SetMouseHardware( nullptr );
	EXPECT_EQ( ( std::vector< std::string >{ "probe:kill", "editor:init", "pointer reported", "editor:kill", "game:init", "pointer reported" } ), theJournal );
}

TEST_F( ManagerTest, SubTaskNamesAreExact )
{
	vorn::test::CLogCapture log;
	EXPECT_TRUE( manager->HandleConsoleCommand( "StartSubTask( menu )" ) );
	EXPECT_NE( std::string::npos, log.Joined().find( "CQuilloTaskManager - couldnt create new task called: menu" ) );
	EXPECT_EQ( nullptr, manager->GetSubTask() );
	EXPECT_EQ( std::vector< std::string >{ "probe:kill" }, theJournal );
	// Without a sub-task every other line counts as handled.
	EXPECT_TRUE( manager->HandleConsoleCommand( "Whatever()" ) );

	manager->HandleConsoleCommand( "StartSubTask( Probe, \"a b\", 3 )" );
	EXPECT_EQ( "a b|3|", theLastArgs );
}

TEST_F( ManagerTest, KeyLinesAndVariables )
{
	EXPECT_TRUE( manager->HandleConsoleCommand( "EscPressed()" ) );
	EXPECT_EQ( std::vector< std::string >{ "probe:EscPressed()" }, theJournal );

	GameplayOptions().ropeInUse = true;
	manager->HandleConsoleCommand( "gameplay_ropeInUse = 0" );
	EXPECT_FALSE( GameplayOptions().ropeInUse );
	GameplayOptions().ropeInUse = true;

	vorn::test::CLogCapture log;
	theJournal.clear();
	manager->HandleConsoleCommand( "DebugMemoryDump()" );
	EXPECT_NE( std::string::npos, log.Joined().find( "CMemoryPool Dump: " ) );
	EXPECT_NE( std::string::npos, log.Joined().find( "Number o textures: " ) );
	EXPECT_EQ( std::vector< std::string >{ "probe:DebugMemoryDump()" }, theJournal );

	Open( true );
	theJournal.clear();
	EXPECT_TRUE( manager->HandleConsoleCommand( "EscPressed()" ) );
	EXPECT_TRUE( theJournal.empty() );
}

TEST_F( ManagerTest, SoftPopUpsLeaveTheSubTaskRunning )
{
	manager->HandleConsoleCommand( "OpenPopUpSoft( \"popup_messagebox\", \"text\", \"Game::ClosePopUp()\" )" );
	Open( false );
	Frame();
	EXPECT_EQ( ( std::vector< std::string >{ "probe:update" } ), theJournal );
}

// A scene drawing under the pointer, as the game, the map and the editor do.
class CHeldStroke : public vorn::CMouseableImpl
{
public:
	CHeldStroke() { vorn::CMouse::GetSingleton()->AddGlobalMouseable( this ); }
	void OnMouseButtonDown( int ) override { drawing = true; }
	void OnMouseButtonUp( int ) override { drawing = false; }
	bool drawing = false;
};

TEST_F( ManagerTest, APopUpSoftOrHoldingEndsTheStrokeUnderWay )
{
	for( bool hold : { false, true } )
	{
		CHeldStroke scene;
		vorn::CMouse::GetSingleton()->OnMouseButtonDown( 1 );
		ASSERT_TRUE( scene.drawing );
		Open( hold );
		EXPECT_FALSE( scene.drawing ) << ( hold ? "holding" : "soft" );
		vorn::CMouse::GetSingleton()->OnMouseButtonUp( 1 );
		for( int i = 0; i < 40; ++i )
			Frame();
		manager->ClosePopUp();
		for( int i = 0; i < 40 && manager->GetPopUpHandler(); ++i )
			Frame();
		ASSERT_EQ( nullptr, manager->GetPopUpHandler() );
	}
}

TEST_F( ManagerTest, HeldSubTaskResumesInTheFinishingFrame )
{
	Open( true );
	Frame();
	EXPECT_EQ( ( std::vector< std::string >{ "probe:pause" } ), theJournal );
	// A second holding pop-up comes in its turn and holds on.
	manager->OpenPopUp( 91, {}, true );
	CloseShownBox();
	CloseShownBox();
	EXPECT_EQ( ( std::vector< std::string >{ "probe:pause" } ), theJournal );
	for( int i = 0; i < 40 && manager->GetPopUpHandler(); ++i )
		Frame();
	EXPECT_EQ( nullptr, manager->GetPopUpHandler() );
	ASSERT_GE( theJournal.size(), 3u );
	EXPECT_EQ( "probe:resume", theJournal[ 1 ] );
	EXPECT_EQ( "probe:update", theJournal[ 2 ] );
}

// The window losing and getting back the focus while a box holds the
// sub-task leaves it paused: only the box's end resumes it.
TEST_F( ManagerTest, TheFocusComingBackLeavesAHeldSubTaskPaused )
{
	Open( true );
	Frame();
	manager->OnPause();
	manager->OnResume();
	EXPECT_EQ( ( std::vector< std::string >{ "probe:pause" } ), theJournal );
	CloseShownBox();
	for( int i = 0; i < 40 && manager->GetPopUpHandler(); ++i )
		Frame();
	ASSERT_GE( theJournal.size(), 2u );
	EXPECT_EQ( "probe:resume", theJournal[ 1 ] );
}

// A box that waited behind another holds the sub-task, or lets it run, as
// its own request asks, as if it had come first: the welcome page's buttons
// under a soft sign-up box work after a holding box before it, and a
// holding box after a soft one holds. The sub-task hears each change once.
TEST_F( ManagerTest, ABoxThatWaitedHoldsTheSubTaskAsItsOwnRequestAsks )
{
	const struct
	{
		bool first;
		bool second;
	} cases[] = { { true, false }, { false, true }, { false, false } };
	for( const auto& c : cases )
	{
		SCOPED_TRACE( std::string( c.first ? "holding" : "soft" ) + " then " + ( c.second ? "holding" : "soft" ) );
		theJournal.clear();
		Open( c.first );
		manager->OpenPopUp( 91, {}, c.second );
		Frame();
		EXPECT_EQ( c.first, manager->HoldsSubTask() );
		EXPECT_EQ( c.first ? std::vector< std::string >{ "probe:pause" } : std::vector< std::string >{ "probe:update" }, theJournal );
		CloseShownBox();
		theJournal.clear();
		Frame();
		EXPECT_EQ( c.second, manager->HoldsSubTask() );
		std::vector< std::string > expected;
		if( c.first != c.second )
			expected.push_back( c.second ? "probe:pause" : "probe:resume" );
		if( !c.second )
			expected.push_back( "probe:update" );
		EXPECT_EQ( expected, theJournal ) << "as the second box comes in";
		CloseShownBox();
		theJournal.clear();
		for( int i = 0; i < 40 && manager->GetPopUpHandler(); ++i )
			Frame();
		ASSERT_EQ( nullptr, manager->GetPopUpHandler() );
		EXPECT_FALSE( manager->HoldsSubTask() );
		EXPECT_EQ( c.second ? 1 : 0, std::count( theJournal.begin(), theJournal.end(), "probe:resume" ) );
		EXPECT_EQ( "probe:update", theJournal.back() );
	}
}

TEST_F( ManagerTest, ARequestThatBuildsNothingLeavesNoHandler )
{
	manager->OpenPopUp( 77, { "x" }, true );
	EXPECT_EQ( nullptr, manager->GetPopUpHandler() );
	EXPECT_EQ( ( std::vector< std::string >{ "probe:pause", "probe:resume" } ), theJournal );
	Frame();
	EXPECT_EQ( "probe:update", theJournal.back() );
}

TEST_F( ManagerTest, SubTaskStartedUnderAHoldingPopUpIsPausedUntilItEnds )
{
	Open( true );
	for( int i = 0; i < 30; ++i )
		Frame();
	manager->StartSubTask( "Probe", nullptr );
	EXPECT_EQ( ( std::vector< std::string >{ "probe:pause", "probe:kill", "probe:init", "probe:pause" } ), theJournal );
	manager->ClosePopUp();
	for( int i = 0; i < 40 && manager->GetPopUpHandler(); ++i )
		Frame();
	ASSERT_GE( theJournal.size(), 5u );
	EXPECT_EQ( "probe:resume", theJournal[ 4 ] );
}

// The sub-task is gone once the line that replaced it has run; the manager
// touches nothing of it afterwards (the sanitizer build checks), and the new
// one is updated from the next frame on. A line that names no sub-task ends
// the running one alike.
TEST_F( ManagerTest, ASubTaskReplacedByItsOwnUpdateIsGoneAtOnce )
{
	theManager = manager.get();
	for( const std::string& line : { std::string( "StartSubTask( Probe )" ), std::string( "StartSubTask( nothing )" ) } )
	{
		SCOPED_TRACE( line );
		theReplacement = line;
		manager->StartSubTask( "Replacing", nullptr );
		theJournal.clear();
		const int live = theLiveProbes;
		Frame();
		if( line.find( "Probe" ) != std::string::npos )
		{
			EXPECT_EQ( ( std::vector< std::string >{ "replacing:update", "replacing:kill", "probe:init" } ), theJournal );
			EXPECT_EQ( live, theLiveProbes );
			theJournal.clear();
			Frame();
			EXPECT_EQ( ( std::vector< std::string >{ "probe:update" } ), theJournal );
		}
		else
		{
			EXPECT_EQ( ( std::vector< std::string >{ "replacing:update", "replacing:kill" } ), theJournal );
			EXPECT_EQ( live - 1, theLiveProbes );
			EXPECT_EQ( nullptr, manager->GetSubTask() );
			Frame();
		}
	}
	theManager = nullptr;
}

TEST_F( ManagerTest, StartEmptiesTheTemporaryFolderButForTheWaitingPatch )
{
	manager.reset();
	const std::string stale = vorn::CFileSystemUtils::GetTempPath( "Ab3dEfGhzql.png" );
	const std::string patch = vorn::CFileSystemUtils::GetTempPath( "Ab3dEfGhc1.0c1.1.tmp" );
	WriteTextFile( stale, "an earlier run's upload" );
	WriteTextFile( patch, "a patch" );
	WriteTextFile( vorn::CFileSystemUtils::GetAppDataPath( "updates/update_info.xml" ),
		"<UpdateInfo checksum_file=\"c\" filename=\"" + patch + "\" update_from_version=\"1.0\" update_version=\"1.1\" >\n</UpdateInfo>\n" );

	manager.reset( new CQuilloManagerTask );
	vorn::CConsoleArgs args;
	args.AddString( "Probe" );
	manager->Init( &args );
	EXPECT_FALSE( vorn::CFileSystemUtils::FileExists( stale ) );
	EXPECT_EQ( "a patch", ReadTextFile( patch ) );
}

TEST_F( ManagerTest, DroppedFiles )
{
	const std::string level = ScratchPath( "Dropped Level.XML" );
	std::ofstream( level.c_str() ) << "<?xml version=\"1.0\"?>\n<Level version=\"3\">\n</Level>\n";
	const std::string solution = ScratchPath( "solution.xml" );
	std::ofstream( solution.c_str() ) << "<Playback version=\"2\">\n</Playback>\n";
	const std::string both = ScratchPath( "shared.png" );
	std::ofstream( both.c_str() ) << "\x89PNG....tEXtLevel....<Level version=\"3\">...WebId...";
	const std::string picture = ScratchPath( "onlyid.png" );
	std::ofstream( picture.c_str() ) << "\x89PNG....WebId....";
	const std::string text = ScratchPath( "notes.txt" );
	std::ofstream( text.c_str() ) << "<Level version=\"3\">";

	EXPECT_EQ( 1, GetDroppedFileKind( level ) );
	EXPECT_EQ( 2, GetDroppedFileKind( solution ) );
	EXPECT_EQ( 1, GetDroppedFileKind( both ) );
	EXPECT_EQ( 3, GetDroppedFileKind( picture ) );
	EXPECT_EQ( 0, GetDroppedFileKind( text ) );
	EXPECT_EQ( DROPPED_NOT_READ, GetDroppedFileKind( ScratchPath( "missing.xml" ) ) );
	EXPECT_EQ( DROPPED_UNKNOWN, GetDroppedFileKind( "" ) );

	vorn::test::CLogCapture log;
	manager->HandleConsoleCommand( "DragNDropFile( \"" + level + "\" )" );
	EXPECT_NE( std::string::npos, log.Joined().find( "Drag-n-dropped: " + level + ", 1" ) );
	EXPECT_EQ( "editor:init", theJournal[ 1 ] );
	EXPECT_EQ( level + "|", theLastArgs );

	manager->OnFileDropped( solution );
	EXPECT_EQ( solution + "|playback|", theLastArgs );
	EXPECT_EQ( "game:init", theJournal.back() );
}

// A save of the player's files that fails tells the player in a message box,
// once for each kind of failure, not at every frame or every save.
TEST_F( ManagerTest, AFailedSaveOfThePlayersFilesIsToldOncePerKind )
{
	vorn::savefaults::ForgetAll();
	theMessages.clear();
	const std::string folder = vorn::CFileSystemUtils::GetAppDataPath( "savefaults_test" );
	std::filesystem::remove_all( folder );
	std::filesystem::create_directories( folder );
	const std::string progress = folder + "/player_level_list.xml";
	Frame();
	EXPECT_TRUE( theMessages.empty() ) << "nothing failed yet";

	{
		const vorn::test::CFullDisk full;
		EXPECT_FALSE( vorn::userfolders::ReplaceFile( progress, "<LevelList/>" ) );
	}
	EXPECT_FALSE( vorn::userfolders::ReplaceFile( folder + "/missing/solution.xml", "x" ) );
	vorn::test::CLogCapture log;
	Frame();
	ASSERT_EQ( 1u, theMessages.size() );
	EXPECT_EQ( "Game::ClosePopUp();", theMessages[ 0 ][ 1 ] );
	EXPECT_NE( theMessages[ 0 ][ 0 ], "" );
	EXPECT_TRUE( log.Contains( "CQuilloManagerTask - the player is told that the game could not save" ) );
	Frame();
	EXPECT_EQ( 1u, manager->GetPopUpHandler()->GetWaitingCount() ) << "the other kind of failure, in the next frame";
	CloseShownBox();
	ASSERT_EQ( 2u, theMessages.size() ) << "told once the first box is closed";
	EXPECT_NE( theMessages[ 0 ][ 0 ], theMessages[ 1 ][ 0 ] );

	{
		const vorn::test::CFullDisk full;
		EXPECT_FALSE( vorn::userfolders::ReplaceFile( progress, "<LevelList/>" ) );
	}
	for( int i = 0; i < 5; ++i )
		Frame();
	EXPECT_EQ( 2u, theMessages.size() ) << "each kind is told once";
	std::filesystem::remove_all( folder );
	vorn::savefaults::ForgetAll();
}

// The box of a failed save names the kind of file that could not be saved,
// and each kind of file is told of, however many were told before.
TEST_F( ManagerTest, TheBoxOfAFailedSaveNamesTheKindOfFile )
{
	const auto appData = []( const std::string& name ) { return vorn::CFileSystemUtils::GetAppDataPath( name ); };
	const auto documents = []( const std::string& name ) { return vorn::CFileSystemUtils::GetDocumentsPath( name ); };
	struct CCase
	{
		std::string path;
		const char* kind;
	};
	const CCase cases[] = {
		{ appData( "data/player_level_list.xml" ), "LOL_NOT_SAVED_PROGRESS" },
		{ appData( "data/solution_manager.xml" ), "LOL_NOT_SAVED_PROGRESS" },
		{ appData( "data/dev/gameoptions.xml" ), "LOL_NOT_SAVED_OPTIONS" },
		{ appData( "data/map/island01_drawing.xml" ), "LOL_NOT_SAVED_MAP" },
		{ appData( "userid.txt" ), "LOL_NOT_SAVED_USER_ID" },
		{ appData( "updates/userinfo.xml" ), "LOL_NOT_SAVED_ACCOUNT" },
		{ documents( "My Levels/bridge.png" ), "LOL_NOT_SAVED_LEVEL" },
		{ documents( "My Solutions/level1.xml" ), "LOL_NOT_SAVED_SOLUTION" },
		{ appData( "cache/download.png" ), "LOL_NOT_SAVED_FILE" },
	};
	vorn::savefaults::ForgetAll();
	theMessages.clear();
	for( const CCase& c : cases )
	{
		// A folder in the file's place: the save cannot put the file there.
		std::filesystem::remove_all( c.path );
		std::filesystem::create_directories( c.path );
		EXPECT_FALSE( vorn::userfolders::ReplaceFile( c.path, "new" ) ) << c.path;
		Frame();
		ASSERT_EQ( 1u, theMessages.size() ) << c.path;
		EXPECT_EQ( Localize( c.kind ) + " " + Localize( "LOL_NOT_SAVED_WHY" ), theMessages[ 0 ][ 0 ] ) << c.path;
		EXPECT_EQ( Localize( "LOL_NOT_SAVED_TITLE" ), theMessages[ 0 ][ 2 ] ) << c.path;
		std::filesystem::remove_all( c.path );
		theMessages.clear();
		vorn::savefaults::ForgetAll();
		CloseShownBox();
	}

	// A level that fails after the progress failed alike is told too.
	const std::string progress = appData( "data/player_level_list.xml" );
	std::filesystem::create_directories( progress );
	EXPECT_FALSE( vorn::userfolders::ReplaceFile( progress, "new" ) );
	EXPECT_FALSE( vorn::userfolders::ReplaceFile( documents( "My Levels/" + std::string( 300, 'n' ) + ".png" ), "new" ) );
	for( int i = 0; i < 3; ++i )
		Frame();
	CloseShownBox();
	ASSERT_EQ( 2u, theMessages.size() );
	EXPECT_EQ( Localize( "LOL_NOT_SAVED_PROGRESS" ) + " " + Localize( "LOL_NOT_SAVED_WHY" ), theMessages[ 0 ][ 0 ] );
	EXPECT_EQ( Localize( "LOL_NOT_SAVED_LEVEL" ) + " " + Localize( "LOL_NOT_SAVED_WHY" ), theMessages[ 1 ][ 0 ] );
	std::filesystem::remove_all( progress );
	vorn::savefaults::ForgetAll();
}

// A save refused because a folder on its way has become one that other
// users may change since the start says so, in the box as in the log: not
// that the folder may not be written, which a chmod of the folder would
// not mend.
TEST_F( ManagerTest, ASaveOnAWayOthersMayNowChangeSaysSo )
{
	const std::string shell = vorn::CFileSystemUtils::GetShellFolderPath( vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA );
	const std::string progress = vorn::CFileSystemUtils::GetAppDataPath( PLAYER_LEVEL_LIST_FILE );
	struct stat status;
	ASSERT_EQ( 0, stat( shell.c_str(), &status ) );
	vorn::savefaults::ForgetAll();
	theMessages.clear();
	vorn::test::CLogCapture log;
	ASSERT_EQ( 0, chmod( shell.c_str(), 0777 ) );
	const bool saved = vorn::userfolders::ReplaceFile( progress, "<LevelList/>" );
	chmod( shell.c_str(), status.st_mode & 07777 );
	EXPECT_FALSE( saved );
	for( int i = 0; i < 3; ++i )
		Frame();
	ASSERT_EQ( 1u, theMessages.size() );
	EXPECT_EQ( Localize( "LOL_NOT_SAVED_PROGRESS" ) + " " + Localize( "LOL_NOT_SAVED_WAY" ), theMessages[ 0 ][ 0 ] );
	EXPECT_TRUE( log.Contains( "Could not save " + progress + ": " + shell + " may be changed by other users (every user)" ) )
		<< log.Joined();
	CloseShownBox();
	vorn::savefaults::ForgetAll();
}

// Saves cut off by a kill left ".part" files; the next start removes them
// from the per-user folders before anything is saved.
TEST_F( ManagerTest, TheStartRemovesPartFilesOfSavesThatWereCutOff )
{
	const std::string data = vorn::CFileSystemUtils::GetAppDataPath( "data/map/island01_drawing.xml.part" );
	const std::string level = vorn::CFileSystemUtils::GetDocumentsPath( "My Levels/Mine/bridge.png.part" );
	const std::string kept = vorn::CFileSystemUtils::GetAppDataPath( "data/notes.txt" );
	for( const std::string& file : { data, level, kept } )
		WriteTextFile( file, "cut off" );
	vorn::test::CLogCapture log;
	CQuilloManagerTask another;
	vorn::CConsoleArgs args;
	args.AddString( "Probe" );
	another.Init( &args );
	EXPECT_FALSE( std::filesystem::exists( data ) );
	EXPECT_FALSE( std::filesystem::exists( level ) );
	EXPECT_TRUE( std::filesystem::exists( kept ) );
	EXPECT_NE( std::string::npos, log.Joined().find( " part files of saves that were cut off" ) ) << log.Joined();
	another.OnKill();
}

// A dropped level or picture that could not be opened or read through is
// no file of an unknown format: the log says what happened and the box says
// that the file could not be opened, for each way a good file fails to read.
TEST_F( ManagerTest, ADroppedFileThatCouldNotBeReadIsToldSoNotAsOfAnUnknownFormat )
{
	if( !vorn::test::CFileCalls::Available() )
		GTEST_SKIP() << "the file calls cannot be recorded in this build";
	const std::string level = std::filesystem::weakly_canonical( ScratchPath( "dropped level.xml" ) ).string();
	WriteTextFile( level, "<Level version=\"3\">\n</Level>\n" );
	const std::string picture = std::filesystem::weakly_canonical( ScratchPath( "dropped level.png" ) ).string();
	WriteTextFile( picture, "\x89PNG....tEXtLevel....<Level version=\"3\">..." );
	for( const std::string& file : { level, picture } )
	{
		for( const vorn::test::CReadFailure& failure : vorn::test::ReadFailures() )
		{
			SCOPED_TRACE( file + ", " + failure.what );
			theMessages.clear();
			vorn::test::CLogCapture log;
			{
				vorn::test::CFileCalls calls( std::filesystem::path( file ).parent_path().string() );
				calls.Fail( file, failure );
				manager->OnFileDropped( file );
				EXPECT_EQ( 0, calls.FailuresLeft() );
			}
			const std::string reason = std::string( failure.partWay ? "could not be read through (" : "could not be opened (" ) +
				std::strerror( failure.error ) + ")";
			EXPECT_TRUE( log.Contains( "CQuilloManagerTask - the dropped file " + file + " " + reason ) ) << log.Joined();
			Frame();
			ASSERT_EQ( 1u, theMessages.size() );
			EXPECT_EQ( Localize( "LOL_DROPPED_FILE_NOT_READ" ), theMessages[ 0 ][ 0 ] );
			CloseShownBox();
		}
		EXPECT_EQ( DROPPED_LEVEL, GetDroppedFileKind( file ) ) << "read the next time";
	}
}

// A dropped XML file larger than any the game reads is not read at all.
TEST_F( ManagerTest, ADroppedXmlFileAboveTheCeilingIsNotRead )
{
	const std::string level = ScratchPath( "huge level.xml" );
	WriteTextFile( level, "<Level version=\"3\">\n</Level>\n" );
	EXPECT_EQ( 1, GetDroppedFileKind( level ) );
	ASSERT_EQ( 0, truncate( level.c_str(), vorn::MAX_XML_FILE_BYTES + 1 ) );
	vorn::test::CLogCapture log;
	EXPECT_EQ( 0, GetDroppedFileKind( level ) );
	EXPECT_TRUE( log.Contains( "CQuilloManagerTask - the dropped file is larger than the game reads: " + level ) );
	std::remove( level.c_str() );
}

// The game's own English texts for the boxes of one test: the locales are
// read from a scratch folder that links the repository's, and forgotten
// again at the end.
class CEnglishTexts
{
public:
	CEnglishTexts() : myStart( std::filesystem::current_path() )
	{
		const std::filesystem::path scratch = std::filesystem::path( ScratchPath( "english" ) );
		std::filesystem::remove_all( scratch );
		std::filesystem::create_directories( scratch / "data" );
		std::filesystem::create_directory_symlink( std::filesystem::path( QUILLO_SOURCE_DIR ) / "data" / "locales", scratch / "data" / "locales" );
		std::filesystem::current_path( scratch );
		ResetLocales();
		SetLanguage( "en" );
	}
	~CEnglishTexts()
	{
		std::filesystem::current_path( myStart );
		ResetLocales();
	}

private:
	std::filesystem::path myStart;
};

// Settings that name the documents folder but may not be read (other users
// may change them) leave the player's levels and solutions in the default
// folder: a box at the start says so, naming the settings, why they were
// not read and where the files go. Settings that are read say nothing.
TEST_F( ManagerTest, ADocumentsFolderOfSettingsThatAreNotReadIsToldAtTheStart )
{
	const CEnglishTexts english;
	const auto saved = []( const char* name ) {
		const char* value = std::getenv( name );
		return std::make_pair( value != nullptr, std::string( value ? value : "" ) );
	};
	const auto documents = saved( "XDG_DOCUMENTS_DIR" );
	const auto config = saved( "XDG_CONFIG_HOME" );
	const std::string folder = ScratchPath( "settings_not_read" );
	std::filesystem::remove_all( folder );
	std::filesystem::create_directories( folder );
	const std::string settings = folder + "/user-dirs.dirs";
	WriteTextFile( settings, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n" );
	unsetenv( "XDG_DOCUMENTS_DIR" );
	for( const mode_t mode : { 0644, 0666 } )
	{
		chmod( settings.c_str(), mode );
		// Each case an environment of its own: the folders are found anew.
		setenv( "XDG_CONFIG_HOME", ( folder + "/." + std::to_string( mode ) + "/.." ).c_str(), 1 );
		std::filesystem::create_directories( folder + "/." + std::to_string( mode ) );
		StartWith( vorn::userfolders::GetHold() );
		const std::string used = vorn::CFileSystemUtils::GetUserFolder( vorn::CFileSystemUtils::SHELL_FOLDER_DOCUMENTS );
		if( mode == 0644 )
		{
			EXPECT_TRUE( theMessages.empty() ) << theMessages[ 0 ][ 0 ];
			EXPECT_NE( std::string::npos, used.find( "/Dokumente/" ) ) << used;
			continue;
		}
		ASSERT_EQ( 1u, theMessages.size() );
		EXPECT_EQ( Localize( "LOL_DOCUMENTS_NOT_READ_TITLE" ), theMessages[ 0 ][ 2 ] );
		EXPECT_NE( std::string::npos, used.find( "/Documents/" ) ) << used;
		for( const std::string& said : { std::string( "user-dirs.dirs" ), Localize( "LOL_DOCUMENTS_NOT_READ_OTHERS_MAY_CHANGE" ),
			used.substr( used.rfind( "/Documents/" ) ) } )
			EXPECT_NE( std::string::npos, theMessages[ 0 ][ 0 ].find( said ) ) << said << " in: " << theMessages[ 0 ][ 0 ];
	}
	for( const auto& variable : { std::make_pair( "XDG_DOCUMENTS_DIR", documents ), std::make_pair( "XDG_CONFIG_HOME", config ) } )
	{
		if( variable.second.first )
			setenv( variable.first, variable.second.second.c_str(), 1 );
		else
			unsetenv( variable.first );
	}
	std::filesystem::remove_all( folder );
}

// A start whose way to the player's folders it may not use plays nothing,
// and its one box says why and what to do: a folder of another user's, one
// that others may change, one of which that cannot be told, and each way
// that cannot be walked, under a title of its own.
TEST_F( ManagerTest, AStartOnAWayItMayNotUseSaysWhyInItsBox )
{
	const CEnglishTexts english;
	const std::string folder = "/srv/games/ann";
	struct CCase
	{
		const char* name;
		int finding;
		int error;
		std::string said;
		const char* title;
	};
	const CCase cases[] = {
		{ "another user's folder", vorn::userpath::FINDING_OTHER_OWNER, 0, folder + " belongs to nobody", "LOL_NOT_YOUR_FOLDERS_TITLE" },
		{ "a folder others may change", vorn::userpath::FINDING_OTHERS_MAY_CHANGE, 0, "other users may change " + folder,
			"LOL_NOT_YOUR_FOLDERS_TITLE" },
		{ "a folder of which that cannot be told", vorn::userpath::FINDING_WRITERS_UNKNOWN, 0,
			"who else may change " + folder + " cannot be told", "LOL_NOT_YOUR_FOLDERS_TITLE" },
		{ "a folder that may not be looked into", vorn::userpath::FINDING_UNREACHABLE, EACCES, "may not look into " + folder,
			"LOL_WAY_CUT_TITLE" },
		{ "links in a loop", vorn::userpath::FINDING_UNREACHABLE, ELOOP, "the links at " + folder + " lead round in a loop",
			"LOL_WAY_CUT_TITLE" },
		{ "a link to nothing", vorn::userpath::FINDING_UNREACHABLE, ENOENT, "the link " + folder + " names nothing", "LOL_WAY_CUT_TITLE" },
		{ "a file in a folder's place", vorn::userpath::FINDING_UNREACHABLE, ENOTDIR, folder + " is no folder", "LOL_WAY_CUT_TITLE" },
		{ "a way that fails otherwise", vorn::userpath::FINDING_UNREACHABLE, EIO,
			"cannot reach " + folder + " (" + std::strerror( EIO ) + ")", "LOL_WAY_CUT_TITLE" },
	};
	for( const CCase& c : cases )
	{
		vorn::userfolderlock::CHold refused;
		refused.hold = vorn::userfolderlock::HOLD_REFUSED;
		refused.refusal.kind = c.finding;
		refused.refusal.path = folder;
		refused.refusal.owner = 65534;
		refused.refusal.error = c.error;
		StartWith( refused );
		EXPECT_TRUE( theJournal.empty() ) << c.name << ": nothing is played";
		ASSERT_EQ( 1u, theMessages.size() ) << c.name;
		EXPECT_NE( std::string::npos, theMessages[ 0 ][ 0 ].find( c.said ) ) << c.name << ": " << theMessages[ 0 ][ 0 ];
		EXPECT_EQ( Localize( c.title ), theMessages[ 0 ][ 2 ] ) << c.name;
	}
	manager.reset();
}

// A player whose progress, solutions, settings, map, account or web cache
// could not be read is told so in one message box once the progress is
// read: what the files held and the folder they are kept in; the log names
// each file under the name it is kept under. Whole files, and files of no
// such kind, raise none.
TEST_F( ManagerTest, FilesOfThePlayersThatCouldNotBeReadAreToldInOneBox )
{
	const CEnglishTexts english;
	// The box names the folder from the home folder on, which fits a line.
	const std::string home = std::getenv( "HOME" );
	const std::string full = vorn::CFileSystemUtils::GetAppDataPath( "data" );
	ASSERT_EQ( 0u, full.find( home + "/" ) );
	const std::string data = "~" + full.substr( home.size() );
	const std::string top = vorn::CFileSystemUtils::GetDirectory( data );
	const std::string one = "could not be read; the game starts anew. The file is kept in ";
	const std::string many = "could not be read; the game starts them anew. The files are kept in ";
	struct Case
	{
		const char* what;
		std::vector< const char* > files;
		std::string shown;
	};
	const Case cases[] = {
		{ "whole files", {}, "" },
		{ "the progress", { PLAYER_LEVEL_LIST_FILE }, "Your progress " + one + data + "." },
		{ "the solutions", { SOLUTION_STORE_FILE }, "Your solutions " + one + data + "." },
		{ "the settings", { GAME_OPTIONS_FILE }, "Your settings " + one + data + "/dev." },
		{ "two kinds", { PLAYER_LEVEL_LIST_FILE, GAME_OPTIONS_FILE }, "Your progress and settings " + many + data + "." },
		{ "three kinds", { GAME_OPTIONS_FILE, PLAYER_LEVEL_LIST_FILE, SOLUTION_STORE_FILE },
			"Your progress, solutions and settings " + many + data + "." },
		{ "settings of two files", { GAME_OPTIONS_FILE, GAMEPLAY_OPTIONS_FILE }, "Your settings " + many + data + "/dev." },
		{ "the map", { "data/map/island01_drawing.xml", "data/map/map_colors.xml" },
			"Your map colours and map drawing " + many + data + "/map." },
		{ "account and web cache", { USER_INFO_FILE, WEB_CACHE_INDEX_FILE }, "Your account and downloaded levels " + many + top + "." },
		{ "a file of no such kind", { "data/notes.xml" }, "" },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		manager.reset();
		CQuilloLevelList::Delete();
		CGlobalOptions::Delete();
		CSolutionManager::GetSingleton()->Clear();
		vorn::damagedfiles::ForgetAll();
		theMessages.clear();
		std::vector< std::string > paths;
		for( const char* file : c.files )
		{
			paths.push_back( vorn::CFileSystemUtils::GetAppDataPath( file ) );
			std::remove( ( paths.back() + ".damaged" ).c_str() );
			WriteTextFile( paths.back(), "\x01 not the player's file" );
			// The map, the account and the cache are read by their own
			// parts of the game; the others note the file again, which
			// tells it once.
			vorn::damagedfiles::NoteDamagedFile( paths.back() );
		}
		// The settings are read first, the store as the game starts, the
		// progress when the first menu asks for it.
		CGlobalOptions::GetSingleton();
		manager.reset( new CQuilloManagerTask );
		vorn::CConsoleArgs args;
		args.AddString( "Probe" );
		manager->Init( &args );
		Frame();
		EXPECT_TRUE( theMessages.empty() ) << "the progress is not read yet";
		CQuilloLevelList::GetSingleton();
		vorn::test::CLogCapture log;
		Frame();
		Frame();
		if( c.shown.empty() )
		{
			EXPECT_TRUE( theMessages.empty() );
			EXPECT_FALSE( log.Contains( "kept aside" ) );
		}
		else
		{
			ASSERT_EQ( 1u, theMessages.size() );
			EXPECT_EQ( c.shown, theMessages[ 0 ][ 0 ] );
			EXPECT_EQ( "Game::ClosePopUp();", theMessages[ 0 ][ 1 ] );
			EXPECT_EQ( Localize( "LOL_FILES_KEPT_ASIDE" ), theMessages[ 0 ][ 2 ] );
			// The log names them in the box's order, whatever order they
			// were read in.
			std::vector< std::string > kept( paths );
			std::sort( kept.begin(), kept.end(), []( const std::string& a, const std::string& b ) { return KeptAsideOrder( a ) < KeptAsideOrder( b ); } );
			std::string told = "CQuilloManagerTask - the player is told of the files kept aside:";
			for( const std::string& path : kept )
				told += " " + path + ".damaged";
			EXPECT_TRUE( log.Contains( told ) ) << log.Joined();
		}
		manager->OnKill();
		// The manager's end lets go of the texts; the next case reads them anew.
		ResetLocales();
		CQuilloLevelList::Delete();
		CGlobalOptions::Delete();
		for( const std::string& path : paths )
		{
			std::remove( ( path + ".damaged" ).c_str() );
			std::remove( path.c_str() );
		}
	}
	CSolutionManager::GetSingleton()->Clear();
	vorn::damagedfiles::ForgetAll();
}

// A player's good files that could not be opened at the start, for a
// moment (too many files open, a fault of the disk) or for good (not
// allowed), are no damaged files: the log says why each could not be
// opened, one box says that the game leaves them as they are, and the
// game's saves of the run (a level won, the end) leave them byte for byte,
// each with one line that says why and no box more. The next start reads
// them whole: the settings, the level done and the awesome solution.
TEST_F( ManagerTest, FilesOfThePlayersThatCouldNotBeOpenedAreLeftAsTheyWereAndToldOnce )
{
	if( !vorn::test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	const CEnglishTexts english;
	const std::string level = "levels/island1/a.xml";
	struct File
	{
		const char* name;
		std::string bytes;
		int error;
	};
	const File files[] = {
		{ GAMEPLAY_OPTIONS_FILE, "<GameplayOptions>\n  <ropeFriction>0.4</ropeFriction>\n</GameplayOptions>\n", EACCES },
		{ SOLUTION_STORE_FILE, "<SolutionManager>\n  <Solution drawn_objects=\"1\" has_awesome_solution=\"1\" time=\"300\">\n"
			"    <LevelFilename>" + level + "</LevelFilename>\n    <PlaybackFile>My Solutions/a.xml</PlaybackFile>\n"
			"  </Solution>\n</SolutionManager>\n", EMFILE },
		{ PLAYER_LEVEL_LIST_FILE, "<LevelList show_map=\"1\" version=\"2\">\n  <Level completed=\"1\" filename=\"" + level
			+ "\" island_id=\"1\" level_name=\"A\" position=\"1\" />\n</LevelList>\n", EIO },
	};
	const auto fresh = []() {
		CQuilloLevelList::Delete();
		CGlobalOptions::Delete();
		CSolutionManager::GetSingleton()->Clear();
		vorn::damagedfiles::ForgetAll();
		vorn::savefaults::ForgetAll();
		theMessages.clear();
	};
	const auto start = [ this ]() {
		CGlobalOptions::GetSingleton();
		manager.reset( new CQuilloManagerTask );
		vorn::CConsoleArgs args;
		args.AddString( "Probe" );
		manager->Init( &args );
		CQuilloLevelList::GetSingleton();
		Frame();
		Frame();
	};
	manager.reset();
	fresh();
	vorn::unopenedfiles::ForgetAll();
	for( const File& file : files )
		WriteTextFile( vorn::CFileSystemUtils::GetAppDataPath( file.name ), file.bytes );

	vorn::test::CLogCapture log;
	{
		vorn::test::CFileCalls calls( std::filesystem::canonical( vorn::CFileSystemUtils::GetUserFolder(
			vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA ) ).string() );
		for( const File& file : files )
			calls.FailOpens( std::filesystem::canonical( vorn::CFileSystemUtils::GetAppDataPath( file.name ) ).string(), file.error );
		start();
		EXPECT_EQ( 0, calls.FailuresLeft() ) << "a file was not read at the start";
	}
	EXPECT_FLOAT_EQ( COptionsGameplay().ropeFriction, GameplayOptions().ropeFriction );
	EXPECT_FALSE( CSolutionManager::GetSingleton()->HasLevel( level ) );
	EXPECT_FALSE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( level ) );
	ASSERT_EQ( 1u, theMessages.size() ) << log.Joined();
	EXPECT_EQ( "Your progress, solutions and settings could not be opened just now; the game saves nothing over the files. "
		"Start it again to read them.", theMessages[ 0 ][ 0 ] );
	EXPECT_EQ( "Not opened", theMessages[ 0 ][ 2 ] );
	for( const File& file : files )
	{
		const std::string path = vorn::CFileSystemUtils::GetAppDataPath( file.name );
		EXPECT_TRUE( log.Contains( "The xml-file " + path + " could not be opened (" + std::strerror( file.error ) + "), it is not read" ) )
			<< path << "\n" << log.Joined();
	}
	for( const char* damage : { "holds no element", "kept aside", "kept as", ".damaged" } )
		EXPECT_EQ( std::string::npos, log.Joined().find( damage ) ) << damage;

	// A level won saves the progress; the game's end saves everything.
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( level, true );
	EXPECT_FALSE( CQuilloLevelList::GetSingleton()->Save() );
	manager->OnKill();
	ResetLocales();
	CQuilloLevelList::Delete();
	CGlobalOptions::Delete();
	const std::vector< std::string > lines = log.Texts();
	for( const File& file : files )
	{
		const std::string path = vorn::CFileSystemUtils::GetAppDataPath( file.name );
		EXPECT_EQ( file.bytes, ReadTextFile( path ) ) << path;
		for( const char* beside : { ".damaged", ".part" } )
			EXPECT_FALSE( std::filesystem::exists( path + beside ) ) << path << beside;
		EXPECT_EQ( 1, std::count( lines.begin(), lines.end(), "Not saved " + path + ": it could not be opened when it was read ("
			+ std::strerror( file.error ) + "), and what this run holds in its place would be written over it" ) ) << path;
	}
	EXPECT_EQ( vorn::savefaults::SAVE_FAULT_NONE, vorn::savefaults::TakeUntold() ) << "the player was told already";

	// The next start.
	fresh();
	start();
	EXPECT_TRUE( theMessages.empty() );
	EXPECT_FLOAT_EQ( 0.4f, GameplayOptions().ropeFriction );
	EXPECT_TRUE( CSolutionManager::GetSingleton()->HasAwesomeSolution( level ) );
	EXPECT_TRUE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( level ) );
	manager->OnKill();
	ResetLocales();
	fresh();
	for( const File& file : files )
		std::remove( vorn::CFileSystemUtils::GetAppDataPath( file.name ).c_str() );
}

// A file found damaged later, as the map's drawing is when the map opens,
// is told in a box of its own then, once.
TEST_F( ManagerTest, AFileFoundDamagedLaterIsToldWhenItIsFound )
{
	const CEnglishTexts english;
	ToFirstMenu();
	const std::string drawing = vorn::CFileSystemUtils::GetAppDataPath( "data/map/sea_drawing.xml" );
	WriteTextFile( drawing, "<DrawingData><DrawData" );
	vorn::damagedfiles::NoteDamagedFile( drawing );
	Frame();
	ASSERT_EQ( 1u, theMessages.size() );
	EXPECT_NE( std::string::npos, theMessages[ 0 ][ 0 ].find( "Your map drawing could not be read" ) ) << theMessages[ 0 ][ 0 ];
	manager->ClosePopUp();
	Frame();
	vorn::damagedfiles::NoteDamagedFile( drawing );
	Frame();
	Frame();
	EXPECT_EQ( 1u, theMessages.size() ) << "the same file is told once";
	std::remove( drawing.c_str() );
	vorn::damagedfiles::ForgetAll();
	CQuilloLevelList::Delete();
}

// A drawing of the map cut off is read up to its cut, as the map reads it.
// As the player is told, a copy lies beside it already, and the box says
// that the game goes on with what it could read. A next start that finds
// the same cut drawing, not yet written anew, has told it: no box comes and
// no second copy is made. Told beside a file not read at all, each is said
// as it is.
TEST_F( ManagerTest, AFileReadInPartIsKeptAtOnceAndToldOnce )
{
	const CEnglishTexts english;
	ToFirstMenu();
	const std::string drawing = vorn::CFileSystemUtils::GetAppDataPath( "data/map/island01_drawing.xml" );
	const std::string folder = "~" + vorn::CFileSystemUtils::GetDirectory( drawing ).substr( std::string( std::getenv( "HOME" ) ).size() );
	for( const char* kept : { ".damaged", ".damaged2" } )
		std::remove( ( drawing + kept ).c_str() );
	const std::string cut = "<DrawingData>\n  <DrawData is_erasable=\"1\">\n    <Color r=\"1\" />\n  </DrawData>\n  <DrawData is_er";
	WriteTextFile( drawing, cut );
	for( const char* start : { "the start that finds the cut", "the next start" } )
	{
		SCOPED_TRACE( start );
		vorn::CXmlNode* before = vorn::LoadXmlTree( drawing, nullptr, true );
		ASSERT_NE( nullptr, before );
		EXPECT_EQ( 1, before->GetChildCount() );
		vorn::ReleaseXmlNode( before );
		Frame();
		Frame();
		ASSERT_EQ( 1u, theMessages.size() ) << "told at the first start alone";
		EXPECT_EQ( "Your map drawing could be read in part; the game goes on with that part. The file is kept in "
			+ folder + ".", theMessages[ 0 ][ 0 ] );
		EXPECT_EQ( "Read in part, kept aside", theMessages[ 0 ][ 2 ] );
		EXPECT_EQ( cut, ReadTextFile( drawing + ".damaged" ) );
		EXPECT_EQ( cut, ReadTextFile( drawing ) ) << "the next start reads the same part";
		EXPECT_FALSE( std::filesystem::exists( drawing + ".damaged2" ) );
		CloseShownBox();
		vorn::damagedfiles::ForgetAll();
	}

	// The progress not read at all, the drawing read in part once more.
	std::remove( ( drawing + ".damaged" ).c_str() );
	const std::string progress = vorn::CFileSystemUtils::GetAppDataPath( PLAYER_LEVEL_LIST_FILE );
	WriteTextFile( progress, "\x01 not the player's file" );
	vorn::damagedfiles::NoteDamagedFile( progress );
	vorn::ReleaseXmlNode( vorn::LoadXmlTree( drawing, nullptr, true ) );
	Frame();
	ASSERT_EQ( 2u, theMessages.size() );
	EXPECT_EQ( "Of your progress nothing could be read, of your map drawing only a part. The files are kept in " + vorn::CFileSystemUtils::GetDirectory( folder ) + ".",
		theMessages[ 1 ][ 0 ] );
	EXPECT_EQ( "Damaged, kept aside", theMessages[ 1 ][ 2 ] );
	for( const std::string& file : { drawing, drawing + ".damaged", progress + ".damaged" } )
		std::remove( file.c_str() );
	vorn::damagedfiles::ForgetAll();
	CQuilloLevelList::Delete();
}

// A solution dropped on the window that is cut off, in its level text or in
// its actions, opens nothing: the box for files the game cannot open says
// so. A whole one starts the game.
TEST_F( ManagerTest, ADroppedSolutionCutOffInItsLevelOpensNothing )
{
	const std::string head = "<Playback version=\"1.2.0\">\n  <Level>\n    levels/a.xml\n  </Level>\n  <LevelData>\n";
	const std::string level = "    <Level version=\"3\"><Body x=\"1\" y=\"2\"/><Ball x=\"3\" y=\"4\"/></Level>\n";
	const std::string actions = "  </LevelData>\n  <Checksum>\n    x\n  </Checksum>\n"
		"  <PlaybackData action=\"2\" time=\"140\" >\n    <Position x=\"0\" y=\"0\" > </Position>\n  </PlaybackData>\n"
		"  <PlaybackData action=\"2\" time=\"190\" >\n";
	const std::string tail = "    <Position x=\"5\" y=\"5\" > </Position>\n  </PlaybackData>\n</Playback>\n";
	struct Case
	{
		const char* what;
		std::string bytes;
		bool plays;
	};
	const Case cases[] = {
		{ "whole", head + level + actions + tail, true },
		{ "cut inside the level", head + level.substr( 0, level.find( "<Ball" ) + 5 ), false },
		{ "cut inside its actions", head + level + actions, false },
		{ "cut before the level's end mark", head + level, false },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		const std::string file = ScratchPath( "dropped solution.xml" );
		WriteTextFile( file, c.bytes );
		theJournal.clear();
		theMessages.clear();
		manager->OnFileDropped( file );
		if( c.plays )
		{
			EXPECT_EQ( "game:init", theJournal.back() );
			EXPECT_TRUE( theMessages.empty() );
			continue;
		}
		EXPECT_EQ( std::find( theJournal.begin(), theJournal.end(), "game:init" ), theJournal.end() );
		ASSERT_EQ( 1u, theMessages.size() );
		EXPECT_EQ( Localize( "LOL_UNKNOWN_FILE_FORMAT!SORRY" ), theMessages[ 0 ][ 0 ] );
		CloseShownBox();
		Frame();
		Frame();
	}
}

// A second copy of the game for the same player (a process of its own, as
// the "threadsafe" death test starts one, beside this one, which holds the
// player's folders): its manager starts no sub-task and clears nothing of
// the first copy's temporary and half-saved files; its one box says that the
// game already runs, and the program ends when the box has gone.
TEST_F( ManagerTest, ASecondCopyShowsItsBoxLeavesTheFirstCopysFilesAndEndsWithTheBox )
{
	manager.reset();
	const std::string temp = vorn::CFileSystemUtils::GetTempPath( "first_copy_upload.png" );
	const std::string part = vorn::CFileSystemUtils::GetAppDataPath( "data/first_copy_save.xml.part" );
	// What the first copy saved: the second one's end writes neither.
	const std::string store = vorn::CFileSystemUtils::GetAppDataPath( SOLUTION_STORE_FILE );
	const std::string progress = vorn::CFileSystemUtils::GetAppDataPath( PLAYER_LEVEL_LIST_FILE );
	// The files as they were come back at the end; one that was not there
	// goes again, since an empty one would be a damaged one to the next test.
	const auto restorer = []( const std::string& path ) {
		const bool existed = std::filesystem::exists( path );
		const std::string text = ReadTextFile( path );
		return [ path, existed, text ]() {
			if( existed )
				WriteTextFile( path, text );
			else
				std::remove( path.c_str() );
		};
	};
	const auto restoreStore = restorer( store );
	const auto restoreProgress = restorer( progress );
	WriteTextFile( store, "<SolutionManager>the first copy's store</SolutionManager>" );
	WriteTextFile( progress, "<LevelList>the first copy's progress</LevelList>" );

	GTEST_FLAG_SET( death_test_style, "threadsafe" );
	EXPECT_EXIT(
		{
			const vorn::test::CLogCapture log;
			WriteTextFile( temp, "the first copy's upload" );
			WriteTextFile( part, "the first copy's save under way" );
			theMessages.clear();
			theJournal.clear();
			CQuilloManagerTask beside;
			vorn::CConsoleArgs args;
			args.AddString( "Probe" );
			beside.Init( &args );
			// The box slides into its place.
			for( int i = 0; i < 40; ++i )
			{
				Advance( 17 );
				beside.Update();
			}
			bool asExpected = true;
			auto expect = [ &asExpected ]( bool holds, const char* what ) {
				if( !holds )
					std::fprintf( stderr, "not so: %s\n", what );
				asExpected = asExpected && holds;
			};
			expect( beside.GetSubTask() == nullptr && theJournal.empty(), "no sub-task" );
			expect( theMessages.size() == 1 && theMessages[ 0 ][ 0 ] == Localize( "LOL_ALREADY_RUNNING" ) &&
					theMessages[ 0 ][ 2 ] == Localize( "LOL_ALREADY_RUNNING_TITLE" ),
				"one box that says the game already runs" );
			expect( vorn::CFileSystemUtils::FileExists( temp ), "the first copy's temp/ file is kept" );
			expect( vorn::CFileSystemUtils::FileExists( part ), "the first copy's save under way is kept" );
			expect( !vorn::CKernel::GetSingleton()->IsQuitting(), "the program runs while the box shows" );
			beside.ClosePopUp();
			for( int i = 0; i < 600 && beside.GetPopUpHandler(); ++i )
			{
				Advance( 17 );
				beside.Update();
			}
			beside.Update();
			expect( vorn::CKernel::GetSingleton()->IsQuitting(), "the program ends with the box" );
			// Its end saves the store, and the progress as the level list's
			// end would.
			beside.OnKill();
			CQuilloLevelList::GetSingleton()->Save();
			const std::string lines = log.Joined();
			auto count = [ &lines ]( const std::string& text ) {
				int found = 0;
				for( size_t at = lines.find( text ); at != std::string::npos; at = lines.find( text, at + 1 ) )
					++found;
				return found;
			};
			expect( count( "Not saved " ) == 1 && count( "this copy saves nothing of the player's" ) == 1,
				"one line says that this copy saves nothing" );
			expect( count( "Unable to write" ) == 0 && count( "Could not save" ) == 0, "no save is logged as failed" );
			std::exit( asExpected ? 0 : 1 );
		},
		::testing::ExitedWithCode( 0 ), "" );
	EXPECT_EQ( "<SolutionManager>the first copy's store</SolutionManager>", ReadTextFile( store ) );
	EXPECT_EQ( "<LevelList>the first copy's progress</LevelList>", ReadTextFile( progress ) );
	std::remove( temp.c_str() );
	std::remove( part.c_str() );
	restoreStore();
	restoreProgress();
}

// A start that no lock keeps a second copy from (the per-user folder
// unknown, a lock file that can be neither opened nor put aside) tells the
// player in a box, and the game starts all the same; a start that holds the
// lock shows no box.
TEST_F( ManagerTest, AStartWithoutTheLockSaysSoInABoxAndPlays )
{
	const vorn::userfolderlock::CHold own = vorn::userfolders::GetHold();
	ASSERT_EQ( vorn::userfolderlock::HOLD_OWN, own.hold );
	vorn::userfolderlock::CHold none;
	none.hold = vorn::userfolderlock::HOLD_NONE;
	none.error = EACCES;
	none.path = own.path;
	for( const vorn::userfolderlock::CHold& hold : { own, none } )
	{
		StartWith( hold );
		ASSERT_FALSE( theJournal.empty() );
		EXPECT_EQ( "probe:init", theJournal.front() ) << "the game starts all the same";
		if( hold.hold == vorn::userfolderlock::HOLD_OWN )
		{
			EXPECT_TRUE( theMessages.empty() );
			continue;
		}
		ASSERT_EQ( 1u, theMessages.size() );
		EXPECT_EQ( Localize( "LOL_NO_LOCK" ), theMessages[ 0 ][ 0 ] );
		EXPECT_EQ( Localize( "LOL_UNGUARDED_TITLE" ), theMessages[ 0 ][ 2 ] );
	}
}

// The boxes of one start come one after the other, none lost: a start
// without the lock whose player id cannot be saved either shows the lock's
// box, and the box of the id once the player has closed the first.
TEST_F( ManagerTest, TheBoxesOfOneStartComeOneAfterTheOther )
{
	const vorn::userfolderlock::CHold own = vorn::userfolders::GetHold();
	vorn::userfolderlock::CHold none = own;
	none.hold = vorn::userfolderlock::HOLD_NONE;
	none.error = EACCES;
	const std::string id = vorn::CFileSystemUtils::GetAppDataPath( USER_ID_FILE );
	std::filesystem::remove_all( id );
	std::filesystem::create_directories( id );
	vorn::savefaults::ForgetAll();
	GetUserIdCache().clear();
	vorn::userfolders::SetHold( none );
	manager.reset( new CQuilloManagerTask );
	theMessages.clear();
	vorn::CConsoleArgs args;
	args.AddString( "Probe" );
	manager->Init( &args );
	vorn::userfolders::SetHold( own );
	Frame();
	ASSERT_EQ( 1u, theMessages.size() );
	EXPECT_EQ( Localize( "LOL_NO_LOCK" ), theMessages[ 0 ][ 0 ] );
	ASSERT_NE( nullptr, manager->GetPopUpHandler() );
	EXPECT_EQ( 1u, manager->GetPopUpHandler()->GetWaitingCount() );

	CloseShownBox();
	ASSERT_EQ( 2u, theMessages.size() ) << "the second box comes as the first is closed";
	EXPECT_EQ( Localize( "LOL_NOT_SAVED_USER_ID" ) + " " + Localize( "LOL_NOT_SAVED_WHY" ), theMessages[ 1 ][ 0 ] );
	EXPECT_EQ( Localize( "LOL_NOT_SAVED_TITLE" ), theMessages[ 1 ][ 2 ] );
	for( int i = 0; i < 40; ++i )
		Frame();
	EXPECT_NE( nullptr, manager->GetPopUpHandler() ) << "the second stays until it is closed";
	CloseShownBox();
	for( int i = 0; i < 40 && manager->GetPopUpHandler(); ++i )
		Frame();
	EXPECT_EQ( nullptr, manager->GetPopUpHandler() );
	EXPECT_EQ( 2u, theMessages.size() );
	std::filesystem::remove_all( id );
	vorn::savefaults::ForgetAll();
	GetUserIdCache().clear();
}

namespace {

// A box whose Return answers with a line for the screen below it, as the
// message box over a level that overloaded answers with "Game::Reset()".
class CAnsweringWindow : public IPopUpWindow
{
public:
	CAnsweringWindow() : IPopUpWindow( Position( 0, 0 ), Position( 0, -100 ) ) { }
	void OnEnterPressed() override { vorn::CApplicationFactory::GetSingleton()->GetConsole()->Execute( "Game::Reset()", false ); }
};
const CPopUpKindRegistration ourAnsweringKind( 94, []( const std::vector< std::string >& ) -> IPopUpWindow* {
	return new CAnsweringWindow;
} );

// A box with a text input that has the focus as the box comes, as the login
// and upload boxes have one; its Return answers the box, which takes the
// focus away from the input.
const vorn::CRect< int > TYPING_INPUT( 400, 300, 200, 26 );
class CTypingWindow : public IPopUpWindow, public vorn::ui::CWidget
{
public:
	CTypingWindow() :
		IPopUpWindow( Position( 0, 0 ), Position( 0, -100 ) ),
		vorn::ui::CWidget( vorn::ui::CDesktopWidget::GetSingleton(), vorn::CRect< int >( 300, 200, 400, 300 ), false, "typing box", "" ),
		myInput( new CAnsweringInput( this ) )
	{
		SetFocus( myInput );
	}
	vorn::ui::CTextInputWidget* GetInput() const { return myInput; }

private:
	class CAnsweringInput : public vorn::ui::CTextInputWidget
	{
	public:
		explicit CAnsweringInput( CWidget* box ) : vorn::ui::CTextInputWidget( box, TYPING_INPUT, false, "input", "", "cursor.png", true ) { }
		void OnKeyboardEvent( vorn::ui::IEvent* event ) override
		{
			vorn::ui::CTextInputWidget::OnKeyboardEvent( event );
			const vorn::ui::CKeyboardEvent* key = static_cast< const vorn::ui::CKeyboardEvent* >( event );
			if( key->type == vorn::ui::EVENT_KEY_DOWN && key->key == KEY_RETURN )
				vorn::ui::SetFocusedWidget( nullptr );
		}
	};

	vorn::ui::CTextInputWidget* myInput;
};
const int TYPING_KIND = 96;
const CPopUpKindRegistration ourTypingKind( TYPING_KIND, []( const std::vector< std::string >& ) -> IPopUpWindow* {
	return new CTypingWindow;
} );

// The manager as the program runs it: the task "Game" of the main console,
// over the probe sub-task, and each key line of the repository's start
// script bound to a key of its own of the engine's keyboard, as the start
// script binds its keys.
class ManagerKeysTest : public vorn::test::CUiTest
{
protected:
	void SetUp() override
	{
		CUiTest::SetUp();
		vorn::damagedfiles::ForgetAll();
		vorn::CConsoleArgs args;
		args.AddString( "Probe" );
		started.reset( new test::CManagerAsGame( args ) );
		manager = started->Get();
		ASSERT_NE( nullptr, manager );
		lines = test::ShippedGameKeyLines( QUILLO_SOURCE_DIR );
		for( size_t i = 0; i < lines.size(); ++i )
			vorn::CKeyboard::GetSingleton()->AddKeyEvent( KeyOf( i ),
				vorn::CSmartPtr< vorn::IKeyEvent >( new vorn::CKeyEventCommand( "Game::" + lines[ i ], true, false ) ), 5 );
		theJournal.clear();
	}

	void TearDown() override
	{
		started.reset();
		CUiTest::TearDown();
	}

	static int KeyOf( size_t line ) { return 'a' + static_cast< int >( line ); }

	void Frame()
	{
		Advance( 17 );
		manager->Update();
	}

	// A box of the kind, come to its place.
	void OpenInPlace( int kind, bool hold )
	{
		manager->OpenPopUp( kind, {}, hold );
		for( int i = 0; i < 40; ++i )
			Frame();
	}

	// The player presses and lets go of the key of the line in one frame.
	void Press( const std::string& line )
	{
		const auto found = std::find( lines.begin(), lines.end(), line );
		ASSERT_NE( lines.end(), found ) << line << " is no key line of the start script";
		const int key = KeyOf( static_cast< size_t >( found - lines.begin() ) );
		vorn::CEventBridge::GetSingleton()->OnKeyDown( key, 0 );
		vorn::CEventBridge::GetSingleton()->OnKeyUp( key, 0 );
		vorn::CKeyboard::GetSingleton()->Update();
	}

	// The lines the probe heard since the journal was cleared.
	static std::vector< std::string > Heard()
	{
		std::vector< std::string > heard;
		for( const std::string& entry : theJournal )
		{
			if( entry != "probe:update" && entry != "probe:pause" && entry != "probe:resume" )
				heard.push_back( entry );
		}
		return heard;
	}

	std::unique_ptr< test::CManagerAsGame > started;
	CQuilloManagerTask* manager = nullptr;
	std::vector< std::string > lines;
};

} // namespace

// A key typed into a box's text input reaches no line of the screen below,
// and a key that came while no input had the focus is no typing, wherever the
// focus went before the frame's dispatch: a click after the key, or a Return
// after it that answered the box. Under a box that lets the screen run, such
// a key reaches the screen once; under one that holds it, nothing.
TEST_F( ManagerKeysTest, AKeyReachesTheBoxsInputOrTheScreenAsItFoundThemWhenItArrived )
{
	enum EMove { STAYS, CLICK_ON_INPUT, CLICK_AWAY, RETURN_AFTER };
	const struct
	{
		const char* what;
		bool focusedFirst;
		EMove move;
	} moves[] = {
		{ "the input has the focus", true, STAYS },
		{ "no input has the focus", false, STAYS },
		{ "a click after the key gives the input the focus", false, CLICK_ON_INPUT },
		{ "a click after the key takes the focus away", true, CLICK_AWAY },
		{ "a Return typed after the key answers the box", true, RETURN_AFTER },
	};
	factory->AddImage( "cursor.png", 2, 15 );
	vorn::CUiTask ui;
	ui.Init();
	vorn::CEventBridge* bridge = vorn::CEventBridge::GetSingleton();
	const auto click = [ bridge ]( int x, int y ) {
		bridge->OnMouseMove( x, y, 0, 0 );
		bridge->OnMouseButtonDown( 1 );
		bridge->OnMouseButtonUp( 1 );
	};
	const std::string line = "Reset()";
	const auto found = std::find( lines.begin(), lines.end(), line );
	ASSERT_NE( lines.end(), found );
	const int key = KeyOf( static_cast< size_t >( found - lines.begin() ) );

	for( bool hold : { false, true } )
	{
		OpenInPlace( TYPING_KIND, hold );
		ASSERT_NE( nullptr, manager->GetPopUpHandler() );
		CTypingWindow* box = dynamic_cast< CTypingWindow* >( manager->GetPopUpHandler()->GetCurrentWindow() );
		ASSERT_NE( nullptr, box );
		vorn::ui::CTextInputWidget* input = box->GetInput();
		for( const auto& m : moves )
		{
			SCOPED_TRACE( std::string( hold ? "under a box that holds the screen: " : "under a box that lets the screen run: " ) + m.what );
			if( m.focusedFirst )
				click( TYPING_INPUT.x + 10, TYPING_INPUT.y + 10 );
			else
				click( 10, 10 );
			ASSERT_EQ( m.focusedFirst, vorn::ui::IsKeyboardFocus( input ) );
			input->SetText( std::string() );
			theJournal.clear();

			bridge->OnKeyDown( key, key );
			if( m.move == CLICK_ON_INPUT )
				click( TYPING_INPUT.x + 10, TYPING_INPUT.y + 10 );
			else if( m.move == CLICK_AWAY )
				click( 10, 10 );
			else if( m.move == RETURN_AFTER )
			{
				const int enter = vorn::ui::CTextInputWidget::KEY_RETURN;
				bridge->OnKeyDown( enter, enter );
				bridge->OnKeyUp( enter, enter );
			}
			bridge->OnKeyUp( key, key );
			vorn::CKeyboard::GetSingleton()->Update();

			EXPECT_EQ( m.focusedFirst ? std::string( 1, static_cast< char >( key ) ) : std::string(), input->GetText() );
			const bool reachesTheScreen = !m.focusedFirst && !hold;
			EXPECT_EQ( reachesTheScreen ? std::vector< std::string >{ "probe:" + line } : std::vector< std::string >(), Heard() );
		}
		manager->ClosePopUp( true );
		for( int i = 0; i < 40 && manager->GetPopUpHandler(); ++i )
			Frame();
		ASSERT_EQ( nullptr, manager->GetPopUpHandler() );
		EXPECT_EQ( std::vector< std::string >(), Heard() ) << "nothing typed under the box comes after it";
	}
}

// A key pressed while a box holds the screen below is the box's: Escape and
// Return answer it, and every other key line of the start script (Space,
// F6, the editor's keys) reaches nothing below, then or once the box has
// gone. Without a box, or under a box that lets the screen run, each
// reaches the screen. What the box answers to a key does reach it.
TEST_F( ManagerKeysTest, UnderAHoldingBoxTheKeysAreTheBoxs )
{
	ASSERT_GE( lines.size(), 16u );
	const struct
	{
		const char* what;
		bool box;
		bool hold;
	} cases[] = { { "no box", false, false }, { "a box that lets the screen run", true, false }, { "a box that holds the screen", true, true } };
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.what );
		if( c.box )
			OpenInPlace( 91, c.hold );
		for( const std::string& line : lines )
		{
			if( line == "EscPressed()" || line == "EnterPressed()" )
				continue;
			theJournal.clear();
			Press( line );
			EXPECT_EQ( c.hold ? std::vector< std::string >() : std::vector< std::string >{ "probe:" + line }, Heard() ) << line;
		}
		if( !c.box )
			continue;
		theJournal.clear();
		Press( "EscPressed()" );
		EXPECT_EQ( std::vector< std::string >(), Heard() ) << "Escape closes the box alone";
		EXPECT_EQ( nullptr, manager->GetPopUpHandler()->GetCurrentWindow() );
		for( int i = 0; i < 40 && manager->GetPopUpHandler(); ++i )
			Frame();
		ASSERT_EQ( nullptr, manager->GetPopUpHandler() );
		EXPECT_EQ( std::vector< std::string >(), Heard() ) << "nothing pressed under the box comes after it";
	}

	// Return on the box answers it with a line for the screen below.
	OpenInPlace( 94, true );
	theJournal.clear();
	Press( "EnterPressed()" );
	EXPECT_EQ( std::vector< std::string >{ "probe:Reset()" }, Heard() );
}
