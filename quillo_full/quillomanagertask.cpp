#include "quillo_full/quillomanagertask.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "quillo_full/blackfader.h"
#include "quillo_full/cameraanimator.h"
#include "quillo_full/camera.h"
#include "quillo_full/foldernotices.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/locales.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/playbackplayer.h"
#include "quillo_full/playerfilekinds.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/quillomanagerconsole.h"
#include "quillo_full/startupcleanup.h"
#include "quillo_full/updatedownloadertask.h"
#include "quillo_full/userid.h"
#include "quillo_full/utils/quillolevellist.h"
#include "quillo_full/utils/solutionfiles.h"
#include "quillo_full/utils/solutionmanager.h"
#include "quillo_full/utils/webapi.h"
#include "quillo_full/utils/webfilecache.h"
#include "quillo_full/webinterface.h"
#include "vorn/consoleargs.h"
#include "vorn/eventbridge.h"
#include "vorn/kernel.h"
#include "vorn/keyboard.h"
#include "vorn/log.h"
#include "vorn/mouse.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/filesystem/damagedfiles.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/foreignfolders.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/savefaults.h"
#include "vorn/utils/filesystem/unopenedfiles.h"
#include "vorn/utils/filesystem/userfolderlock.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/localization/localization.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

vorn::CTaskRegistration< CQuilloManagerTask > ourRegistration( "quillo" );

// The player's own files come first in the copies of folders another user
// left, which the start makes before any task runs.
const bool ourCopyRankSet = ( vorn::foreignfolders::SetCopyRank( &CopyRank ), true );

const char* const LEVEL_MARK = "<Level version=\"";
const char* const PLAYBACK_MARK = "<Playback version=\"";
// A dropped picture is read whole, so it is held to the size the level
// picture reader accepts.
const int MAX_DROPPED_PICTURE = 64 * 1024 * 1024;

std::map< std::string, SubTaskMaker >& SubTaskMakers()
{
	static std::map< std::string, SubTaskMaker > makers;
	return makers;
}

// The dropped file's bytes, at most so many, read by one descriptor; the
// error of the open or the read (EFBIG for a larger file), logged.
int ReadDroppedFile( const std::string& path, long long most, std::string& bytes )
{
	const vorn::readablefile::COpenFile file = vorn::readablefile::OpenOnce( path );
	const int error = file.IsOpen() ? vorn::readablefile::ReadRest( file, bytes, most ) : file.error;
	if( error == EFBIG )
		vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the dropped file is larger than the game reads: "
			<< vorn::ExcerptForLog( path, 200 ) << std::endl;
	else if( error != 0 )
		vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the dropped file " << vorn::ExcerptForLog( path, 200 )
			<< " " << vorn::readablefile::NotReadReason( file, error ) << std::endl;
	return error;
}

int XmlFileKind( const std::string& text )
{
	// The kind of the first line that holds a mark; a line that holds both
	// holds a level.
	const std::string::size_type level = text.find( LEVEL_MARK );
	const std::string::size_type playback = text.find( PLAYBACK_MARK );
	if( playback == std::string::npos )
		return level == std::string::npos ? DROPPED_UNKNOWN : DROPPED_LEVEL;
	if( level == std::string::npos )
		return DROPPED_SOLUTION;
	return level < playback || text.find( '\n', playback ) > level ? DROPPED_LEVEL : DROPPED_SOLUTION;
}

int PictureFileKind( const std::string& bytes )
{
	if( bytes.find( LEVEL_MARK ) != std::string::npos )
		return DROPPED_LEVEL;
	if( bytes.find( PLAYBACK_MARK ) != std::string::npos )
		return DROPPED_SOLUTION;
	if( bytes.find( "WebId" ) != std::string::npos )
		return DROPPED_SHARED_PICTURE;
	return DROPPED_UNKNOWN;
}

} // namespace

CSubTaskRegistration::CSubTaskRegistration( const std::string& name, SubTaskMaker maker )
{
	SubTaskMakers()[ name ] = maker;
}

int GetDroppedFileKind( const std::string& path )
{
	const std::string extension = vorn::ToLower( vorn::CFileSystemUtils::GetExtension( path ) );
	const bool xml = extension == "xml";
	if( !xml && extension != "png" )
		return DROPPED_UNKNOWN;
	// The game reads no larger XML file: one of hundreds of megabytes would
	// be read whole here.
	std::string bytes;
	const int error = ReadDroppedFile( path, xml ? vorn::MAX_XML_FILE_BYTES : MAX_DROPPED_PICTURE, bytes );
	if( error == EFBIG )
		return DROPPED_UNKNOWN;
	if( error != 0 )
		return DROPPED_NOT_READ;
	return xml ? XmlFileKind( bytes ) : PictureFileKind( bytes );
}

CQuilloManagerTask::CQuilloManagerTask() :
	mySubTask( nullptr ),
	myPopUpHandler( nullptr ),
	mySubTaskHeld( false ),
	myPopUpCalls( 0 ),
	myConsoleImpl( nullptr ),
	myListening( false ),
	myKeptFilesTold( false ),
	myEndsWithItsBox( false )
{
	CCamera::GetSingleton();
}

CQuilloManagerTask::~CQuilloManagerTask()
{
	delete myConsoleImpl;
	CPopUpHandler* handler = myPopUpHandler;
	myPopUpHandler = nullptr;
	delete handler;
	vorn::CTask* subTask = mySubTask;
	mySubTask = nullptr;
	delete subTask;
	if( myListening )
		vorn::CEventBridge::GetSingleton()->RemoveWindowListener( this );
}

bool CQuilloManagerTask::Init()
{
	return Init( nullptr );
}

bool CQuilloManagerTask::Init( const vorn::CConsoleArgs* args )
{
	const vorn::userfolderlock::CHold& hold = vorn::userfolders::GetHold();
	if( hold.hold == vorn::userfolderlock::HOLD_REFUSED )
	{
		StartOnAnotherUsersFolders( hold );
		return true;
	}
	if( hold.hold == vorn::userfolderlock::HOLD_OTHER_COPY )
	{
		StartBesideAnotherCopy( hold );
		return true;
	}
	TellUnguardedStart( hold );
	TellFoldersRenewed();
	TellSettingsNotRead();

	vorn::savefaults::SetFileSorter( &PlayerFileKind );
	// The patch the update check recorded waits in temp/ from run to run.
	CleanUpUserFoldersAtStart( { RecordedPatchFile() } );

	// The first start has no store yet: nothing to read, nothing to report.
	// The store is reached once, by its read, which tells a missing store
	// from one that could not be opened.
	CSolutionManager::GetSingleton()->LoadFromFile( vorn::CFileSystemUtils::GetAppDataFile( SOLUTION_STORE_FILE ), true );
	LoadSolutionFolder( vorn::CFileSystemUtils::GetDocumentsFileIfExists( "My Solutions" ), *CSolutionManager::GetSingleton() );
	if( !myListening )
	{
		vorn::CEventBridge::GetSingleton()->AddWindowListener( this );
		myListening = true;
	}
	PreloadFaderImages();
	GetUserId();

	std::string name;
	vorn::CConsoleArgs rest;
	const vorn::CConsoleArgs* passed = nullptr;
	if( args )
	{
		rest = *args;
		if( rest.Count() > 0 && rest.IsType( 0, vorn::CVariable::TYPE_STRING ) )
		{
			name = rest.GetString( 0 );
			rest.PopFront();
		}
		if( rest.Count() > 0 )
			passed = &rest;
	}

	delete myConsoleImpl;
	myConsoleImpl = new CConsoleImpl( this );
	StartSubTask( name, passed );
	return true;
}

void CQuilloManagerTask::StartBesideAnotherCopy( const vorn::userfolderlock::CHold& hold )
{
	// The player's files are the other copy's: this one reads, clears and
	// plays nothing of them, and its end saves nothing (the save path
	// refuses).
	delete myConsoleImpl;
	myConsoleImpl = new CConsoleImpl( this );
	myEndsWithItsBox = true;
	vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - another copy of the game runs for this player (it holds "
		<< hold.path << "): this one says so and ends" << std::endl;
	OpenPopUp( POPUP_MESSAGEBOX,
		{ Localize( "LOL_ALREADY_RUNNING" ), "Game::ClosePopUp();", Localize( "LOL_ALREADY_RUNNING_TITLE" ), "" }, true );
}

void CQuilloManagerTask::StartOnAnotherUsersFolders( const vorn::userfolderlock::CHold& hold )
{
	// The start used nothing of the folders (vorn/utils/filesystem/
	// userpath.h): it plays nothing either, and its box says whose they are
	// and how to start the game for them.
	delete myConsoleImpl;
	myConsoleImpl = new CConsoleImpl( this );
	myEndsWithItsBox = true;
	const vorn::userpath::CFinding& finding = hold.refusal;
	vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the per-user folders are not this user's: this start says so "
		"and ends" << std::endl;
	const std::string text = NotYourFoldersText( finding.kind, finding.error, finding.path, vorn::userpath::UserName( finding.owner ),
		vorn::userpath::UserName( geteuid() ), geteuid() == 0 );
	OpenPopUp( POPUP_LONGMESSAGEBOX, { text, "Game::ClosePopUp();", Localize( NotYourFoldersTitle( finding.kind ) ), "" }, true );
}

void CQuilloManagerTask::TellSettingsNotRead()
{
	// Levels and solutions saved now go to the default documents folder,
	// while the player's may lie in the one the settings name: the player
	// hears where, and why the settings were not read.
	const vorn::userfolders::CSettingsNotice notice = vorn::userfolders::GetSettingsNotice();
	if( notice.fault == vorn::userfolders::SETTINGS_READ )
		return;
	vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the player is told that the documents folder of "
		<< notice.file << " is not used" << std::endl;
	const std::string text = SettingsNotReadText( notice.fault, notice.finding.kind, vorn::userpath::UserName( notice.finding.owner ),
		notice.file, vorn::CFileSystemUtils::GetUserFolder( vorn::CFileSystemUtils::SHELL_FOLDER_DOCUMENTS ) );
	OpenPopUp( POPUP_LONGMESSAGEBOX, { text, "Game::ClosePopUp();", Localize( "LOL_DOCUMENTS_NOT_READ_TITLE" ), "" }, true );
}

void CQuilloManagerTask::TellFoldersRenewed()
{
	// Saves into a folder another user left would fail at every start; the
	// start has made it anew, and the player hears once what was another
	// user's, where it was kept, and what lies there only.
	const std::vector< vorn::foreignfolders::CRenewed > renewed = vorn::foreignfolders::TakeUntold();
	if( renewed.empty() )
		return;
	std::string kept;
	for( const vorn::foreignfolders::CRenewed& one : renewed )
		kept += " " + one.keptAs;
	vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the player is told of the folders of another user kept aside:"
		<< kept << std::endl;
	OpenPopUp( POPUP_LONGMESSAGEBOX, { FoldersOfAnotherUserText( renewed ), "Game::ClosePopUp();",
		Localize( "LOL_FOLDERS_OF_ANOTHER_USER_TITLE" ), "" }, true );
}

void CQuilloManagerTask::TellUnguardedStart( const vorn::userfolderlock::CHold& hold )
{
	// Without a lock a second copy would run a whole game and write its old
	// progress over this one's at its end; without its log file the player
	// would look for the log in vain. Either is told at once, as the log
	// may be nowhere the player looks.
	const bool noLock = hold.hold == vorn::userfolderlock::HOLD_NONE;
	const bool noLogFile = !vorn::CLog::GetSingleton()->WritesItsFile();
	if( noLock )
		vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the player's folder could not be locked ("
			<< hold.path << ": " << std::strerror( hold.error ) << "), so a second copy of the game would not be stopped"
			<< std::endl;
	if( noLogFile )
		vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the player is told that the log goes to the standard error"
			<< std::endl;
	if( !noLock && !noLogFile )
		return;
	// One box for both troubles: it says what the player may lose and what to
	// do, in up to four lines.
	const char* text = noLock && noLogFile ? "LOL_NO_LOCK_NO_LOG_FILE" : noLock ? "LOL_NO_LOCK" : "LOL_NO_LOG_FILE";
	OpenPopUp( POPUP_LONGMESSAGEBOX, { Localize( text ), "Game::ClosePopUp();", Localize( "LOL_UNGUARDED_TITLE" ), "" }, true );
}

void CQuilloManagerTask::Update()
{
	// The options and the store are read before the progress, which the
	// first menu reads. A second copy of the game has read nothing of the
	// player's to tell of.
	if( !myKeptFilesTold && !myEndsWithItsBox && CQuilloLevelList::HasSingleton() )
		myKeptFilesTold = true;
	// Files read later (the map's drawings, the account) are told as they
	// are found.
	if( myKeptFilesTold )
	{
		TellFilesKeptAside();
		TellFilesNotOpened();
	}
	TellSaveFaults();
	if( myPopUpHandler )
	{
		if( myPopUpHandler->IsFinished() )
		{
			DropPopUpHandler();
		}
		else
		{
			myPopUpHandler->Update();
		}
	}
	FollowPopUpHold();
	if( myEndsWithItsBox && !myPopUpHandler )
		vorn::CKernel::GetSingleton()->Quit( vorn::userfolders::GetHold().hold == vorn::userfolderlock::HOLD_REFUSED ?
			"the player closed the box of a start on another user's folders" : "the player closed the box of a second copy of the game" );
	if( mySubTask && !mySubTaskHeld )
		mySubTask->Update();
	if( myPopUpHandler )
		myPopUpHandler->KeepInFront();
}

void CQuilloManagerTask::TellSaveFaults()
{
	// A finish screen while nothing could be saved would pass the failure
	// off as success: the player hears of each kind of failure of each kind
	// of file once.
	int fileKind = PLAYER_FILE_OTHER;
	const int fault = vorn::savefaults::TakeUntold( &fileKind );
	if( fault == vorn::savefaults::SAVE_FAULT_NONE )
		return;
	vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the player is told that the game could not save" << std::endl;
	const std::string text = NotSavedText( fileKind, fault );
	OpenPopUp( POPUP_MESSAGEBOX, { text, "Game::ClosePopUp();", Localize( "LOL_NOT_SAVED_TITLE" ), "" }, true );
}

void CQuilloManagerTask::TellFilesKeptAside()
{
	// A player whose progress could not be read would otherwise find the
	// game started over without a word. Each file is kept beside as the
	// player is told; the box says what the files held, whether the game
	// starts them anew or goes on with what it could read, and where they
	// lie; the log names each.
	const std::vector< vorn::damagedfiles::CNotedFile > noted = vorn::damagedfiles::TakeUntold();
	if( noted.empty() )
		return;
	struct CToldFile
	{
		int order;
		std::string kept;
		bool readInPart;
	};
	// In the box's order, whatever order the readers came in.
	std::vector< CToldFile > told;
	for( const vorn::damagedfiles::CNotedFile& file : noted )
	{
		const int order = KeptAsideOrder( file.path );
		if( order < 0 )
			continue;
		// A file read in part that an earlier start kept and told of, and
		// the game has not written anew since, is read alike once more.
		bool toldBefore = false;
		const std::string kept = vorn::damagedfiles::KeepNow( file.path, toldBefore );
		if( !kept.empty() && !toldBefore )
			told.push_back( CToldFile{ order, kept, file.damage == vorn::damagedfiles::DAMAGE_READ_IN_PART } );
	}
	if( told.empty() )
		return;
	std::stable_sort( told.begin(), told.end(), []( const CToldFile& a, const CToldFile& b ) { return a.order < b.order; } );
	std::string paths;
	std::vector< int > notRead;
	std::vector< int > readInPart;
	std::string folder;
	for( const CToldFile& file : told )
	{
		paths += " " + file.kept;
		( file.readInPart ? readInPart : notRead ).push_back( file.order );
		const std::string keptIn = vorn::CFileSystemUtils::GetDirectory( file.kept );
		folder = folder.empty() ? keptIn : CommonFolder( folder, keptIn );
	}
	vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the player is told of the files kept aside:" << paths << std::endl;
	OpenPopUp( POPUP_LONGMESSAGEBOX, { FilesKeptAsideText( notRead, readInPart, folder ), "Game::ClosePopUp();",
		Localize( FilesKeptAsideTitle( notRead, readInPart ) ), "" }, true );
}

void CQuilloManagerTask::TellFilesNotOpened()
{
	// A player whose progress could not be opened for a moment would find
	// the game started over and think it lost: the player hears that the
	// files are left as they are, and that the next start reads them.
	const std::vector< vorn::unopenedfiles::CUnopenedFile > noted = vorn::unopenedfiles::TakeUntold();
	std::vector< int > orders;
	std::string paths;
	for( const vorn::unopenedfiles::CUnopenedFile& file : noted )
	{
		const int order = KeptAsideOrder( file.path );
		if( order < 0 )
			continue;
		orders.push_back( order );
		paths += " " + file.path;
	}
	if( orders.empty() )
		return;
	std::stable_sort( orders.begin(), orders.end() );
	vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the player is told of the files that could not be opened:" << paths
		<< std::endl;
	OpenPopUp( POPUP_LONGMESSAGEBOX, { FilesNotOpenedText( orders ), "Game::ClosePopUp();", Localize( "LOL_FILES_NOT_OPENED" ), "" },
		true );
}

void CQuilloManagerTask::DropPopUpHandler()
{
	// The pointer is cleared first: deleting the handler deletes its windows,
	// whose last words may be lines that reach this task.
	CPopUpHandler* handler = myPopUpHandler;
	myPopUpHandler = nullptr;
	delete handler;
	vorn::CLog::GetSingleton()->Debug() << "Pop-ups closed" << std::endl;
	FollowPopUpHold();
}

void CQuilloManagerTask::FollowPopUpHold()
{
	const bool hold = myPopUpHandler && myPopUpHandler->HoldsOwner();
	if( hold == mySubTaskHeld )
		return;
	mySubTaskHeld = hold;
	if( !mySubTask )
		return;
	if( hold )
		mySubTask->OnPause();
	else
		mySubTask->OnResume();
}

void CQuilloManagerTask::OnKill()
{
	if( WebFileCache::HasSingleton() )
		WebFileCache::GetSingleton()->Save();
	CSolutionManager::GetSingleton()->SaveToFile( vorn::CFileSystemUtils::GetAppDataPath( SOLUTION_STORE_FILE ) );
	if( myListening )
	{
		vorn::CEventBridge::GetSingleton()->RemoveWindowListener( this );
		myListening = false;
	}
	// The sub-task ends first and goes, as it may still hold pictures and
	// the cursor; then the manager lets go of its own.
	if( mySubTask )
	{
		mySubTask->OnKill();
		vorn::CTask* subTask = mySubTask;
		mySubTask = nullptr;
		delete subTask;
	}
	// The pop-ups go with the game, before the desktop that holds their
	// windows.
	CPopUpHandler* handler = myPopUpHandler;
	myPopUpHandler = nullptr;
	delete handler;
	delete myConsoleImpl;
	myConsoleImpl = nullptr;
	vorn::CLocalization::DeleteSingleton();
	if( CMouseCursor::HasSingleton() )
		CMouseCursor::Delete();
	// A second copy loaded none.
	if( !myEndsWithItsBox )
	{
		vorn::CLog::GetSingleton()->Debug() << "Unloading fade images" << std::endl;
		UnloadFaderImages();
	}
}

// A sub-task the pop-ups hold stays paused until they let it go, whatever
// the window's focus does meanwhile.
void CQuilloManagerTask::OnPause()
{
	if( mySubTask && !mySubTaskHeld )
		mySubTask->OnPause();
}

void CQuilloManagerTask::OnResume()
{
	if( mySubTask && !mySubTaskHeld )
		mySubTask->OnResume();
}

bool CQuilloManagerTask::HandleConsoleCommand( const std::string& line )
{
	if( myConsoleImpl && myConsoleImpl->HandleCommand( line ) )
		return true;
	if( !mySubTask )
		return true;
	// A key pressed over the boxes is for the boxes: its line would act on
	// the screen below them now, or once they have gone (the sub-task keeps
	// requests it cannot carry out while it stands still).
	if( mySubTaskHeld && myPopUpCalls == 0 && vorn::CKeyboard::HasSingleton() && vorn::CKeyboard::GetSingleton()->IsDispatchingPress() )
	{
		vorn::CLog::GetSingleton()->Debug() << "CQuilloManagerTask - a key under the pop-ups does nothing: " << line << std::endl;
		return true;
	}
	return mySubTask->HandleConsoleCommand( line );
}

void CQuilloManagerTask::StartSubTask( const std::string& name, const vorn::CConsoleArgs* args )
{
	if( mySubTask )
		mySubTask->OnKill();
	CCameraAnimator::GetSingleton()->Clear();
	CMouseCursor::GetSingleton()->ClearCursorStack();
	vorn::CTask* old = mySubTask;
	mySubTask = nullptr;
	delete old;

	const auto maker = SubTaskMakers().find( name );
	if( maker == SubTaskMakers().end() )
	{
		vorn::CLog::GetSingleton()->Error() << "CQuilloTaskManager - couldnt create new task called: " << name << std::endl;
		return;
	}
	mySubTask = maker->second();
	mySubTask->Init( args );
	// The new screen hears where the pointer rests, so that a click or a
	// key before the pointer moves acts there.
	vorn::CEventBridge::GetSingleton()->ReportPointer();
	// A pausing pop-up is over it: the handler's end resumes it.
	if( mySubTaskHeld )
		mySubTask->OnPause();
}

template< class Call >
void CQuilloManagerTask::AskPopUps( Call call )
{
	if( !myPopUpHandler )
		return;
	++myPopUpCalls;
	call( *myPopUpHandler );
	--myPopUpCalls;
}

void CQuilloManagerTask::OpenPopUp( int kind, const std::vector< std::string >& texts, bool pauseSubTask )
{
	const bool created = myPopUpHandler == nullptr;
	if( created )
	{
		// The pop-up takes the pointer from whatever sub-task shows, paused
		// or not: the gesture under way ends as its release would end it.
		vorn::CMouse::GetSingleton()->EndGestures();
		if( mySubTask && pauseSubTask )
			mySubTask->OnPause();
		mySubTaskHeld = pauseSubTask;
		myPopUpHandler = new CPopUpHandler;
	}
	AskPopUps( [ & ]( CPopUpHandler& handler ) { handler.OpenPopUp( kind, texts, pauseSubTask ); } );
	// A request that built nothing leaves no empty handler behind to hold
	// the sub-task for ever.
	if( created && myPopUpHandler && myPopUpHandler->IsEmpty() )
		DropPopUpHandler();
	else
		FollowPopUpHold();
}

void CQuilloManagerTask::ClosePopUp( bool atOnce )
{
	AskPopUps( [ atOnce ]( CPopUpHandler& handler ) {
		if( atOnce )
			handler.ClosePopUpAtOnce();
		else
			handler.ClosePopUp();
	} );
}

void CQuilloManagerTask::PopUpEscPressed()
{
	AskPopUps( []( CPopUpHandler& handler ) { handler.EscPressed(); } );
}

void CQuilloManagerTask::PopUpEnterPressed()
{
	AskPopUps( []( CPopUpHandler& handler ) { handler.EnterPressed(); } );
}

void CQuilloManagerTask::OnFileDropped( const std::string& path )
{
	int kind = GetDroppedFileKind( path );
	vorn::CLog::GetSingleton()->Debug() << "Drag-n-dropped: " << path << ", " << kind << std::endl;
	// A solution cut off would replay half a level, or half its actions.
	if( kind == DROPPED_SOLUTION && !IsSolutionWhole( path ) )
		kind = DROPPED_UNKNOWN;
	if( kind == DROPPED_LEVEL || kind == DROPPED_SOLUTION )
	{
		// The path is handed over as an argument, never as console text.
		vorn::CConsoleArgs args;
		args.AddString( path );
		if( kind == DROPPED_SOLUTION )
			args.AddString( "playback" );
		StartSubTask( kind == DROPPED_LEVEL ? "Editor" : "Game", &args );
		return;
	}
	// A file that could not be read may be a good one: no word of its format.
	if( kind == DROPPED_NOT_READ )
	{
		OpenPopUp( POPUP_MESSAGEBOX, { Localize( "LOL_DROPPED_FILE_NOT_READ" ), "Game::ClosePopUp();", Localize( "LOL_ERROR" ), "" }, true );
		return;
	}
	if( kind == DROPPED_SHARED_PICTURE )
	{
		const std::string webId = ReadLevelPngWebId( path );
		if( IsValidWebId( webId ) )
		{
			CWebInterface::GetSingleton()->DownloadAndPlayLevel( webId );
			return;
		}
		vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the dropped picture carries no usable level id" << std::endl;
	}
	OpenPopUp( POPUP_MESSAGEBOX,
		{ Localize( "LOL_UNKNOWN_FILE_FORMAT!SORRY" ), "Game::ClosePopUp();", Localize( "LOL_ERROR" ), "" }, true );
}

} // end of namespace quillo
