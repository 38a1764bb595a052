#include "quillo_full/quillomanagertask.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include "quillo_full/blackfader.h"
#include "quillo_full/cameraanimator.h"
#include "quillo_full/camera.h"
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
#include "vorn/log.h"
#include "vorn/mouse.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/filesystem/damagedfiles.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/foreignfolders.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/savefaults.h"
#include "vorn/utils/filesystem/userfolderlock.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/localization/localization.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

vorn::CTaskRegistration< CQuilloManagerTask > ourRegistration( "quillo" );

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

int XmlFileKind( const std::string& path )
{
	if( !vorn::userfolders::IsRegularFile( path ) )
		return 0;
	// The game reads no larger XML file: one of hundreds of megabytes would
	// be read whole here, line by line.
	if( vorn::userfolders::GetByteCount( path ) > vorn::MAX_XML_FILE_BYTES )
	{
		vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the dropped file is larger than the game reads: "
			<< vorn::ExcerptForLog( path, 200 ) << std::endl;
		return 0;
	}
	vorn::readablefile::CInputFile in( path );
	std::string line;
	while( std::getline( in, line ) )
	{
		if( line.find( LEVEL_MARK ) != std::string::npos )
			return 1;
		if( line.find( PLAYBACK_MARK ) != std::string::npos )
			return 2;
	}
	return 0;
}

int PictureFileKind( const std::string& path )
{
	vorn::CByteBuffer buffer;
	if( !vorn::CFileSystemUtils::ReadFileOfAtMost( path, MAX_DROPPED_PICTURE, buffer ) || buffer.size <= 0 )
		return 0;
	const std::string_view bytes( buffer.data, static_cast< size_t >( buffer.size ) );
	if( bytes.find( LEVEL_MARK ) != std::string_view::npos )
		return 1;
	if( bytes.find( PLAYBACK_MARK ) != std::string_view::npos )
		return 2;
	if( bytes.find( "WebId" ) != std::string_view::npos )
		return 3;
	return 0;
}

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

// The folder as the player knows it: the home folder as "~", so that the
// name fits on a line of the box.
std::string FolderForThePlayer( const std::string& folder )
{
	const char* home = std::getenv( "HOME" );
	const std::string prefix = home && *home ? std::string( home ) : std::string();
	if( prefix.empty() || prefix == "/" || folder.compare( 0, prefix.size(), prefix ) != 0
		|| ( folder.size() > prefix.size() && folder[ prefix.size() ] != '/' ) )
		return folder;
	return "~" + folder.substr( prefix.size() );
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

// Why saving the player's files failed, as the player is told, by kind.
const char* SaveFaultText( int fault )
{
	switch( fault )
	{
	case vorn::savefaults::SAVE_FAULT_DISK_FULL:
		return "LOL_NOT_SAVED_DISK_FULL";
	case vorn::savefaults::SAVE_FAULT_NOT_ALLOWED:
		return "LOL_NOT_SAVED_NOT_ALLOWED";
	default:
		return "LOL_NOT_SAVED_WHY";
	}
}

} // namespace

CSubTaskRegistration::CSubTaskRegistration( const std::string& name, SubTaskMaker maker )
{
	SubTaskMakers()[ name ] = maker;
}

int GetDroppedFileKind( const std::string& path )
{
	const std::string extension = vorn::ToLower( vorn::CFileSystemUtils::GetExtension( path ) );
	if( extension == "xml" )
		return XmlFileKind( path );
	if( extension == "png" )
		return PictureFileKind( path );
	return 0;
}

CQuilloManagerTask::CQuilloManagerTask() :
	mySubTask( nullptr ),
	myPopUpHandler( nullptr ),
	mySubTaskHeld( false ),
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
	if( hold.hold == vorn::userfolderlock::HOLD_OTHER_COPY || hold.holderUnknown )
	{
		StartBesideAnotherCopy( hold );
		return true;
	}
	TellUnguardedStart( hold );
	TellFoldersRenewed();

	vorn::savefaults::SetFileSorter( &PlayerFileKind );
	// The patch the update check recorded waits in temp/ from run to run.
	CleanUpUserFoldersAtStart( { RecordedPatchFile() } );

	// The first start has no store yet: nothing to read, nothing to report.
	const std::string store = vorn::CFileSystemUtils::GetAppDataFileIfExists( SOLUTION_STORE_FILE );
	if( vorn::userfolders::IsRegularFile( store ) )
		CSolutionManager::GetSingleton()->LoadFromFile( store );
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
	// The player's files are the other copy's, or may be: this one reads,
	// clears and plays nothing of them, and its end saves nothing (the save
	// path refuses). A copy that cannot see whether the lock file's holder
	// runs (a sandbox, beside a start as another user) tells the player how
	// to end the doubt.
	delete myConsoleImpl;
	myConsoleImpl = new CConsoleImpl( this );
	myEndsWithItsBox = true;
	if( !hold.holderUnknown )
	{
		vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - another copy of the game runs for this player (it holds "
			<< hold.path << "): this one says so and ends" << std::endl;
		OpenPopUp( POPUP_MESSAGEBOX,
			{ Localize( "LOL_ALREADY_RUNNING" ), "Game::ClosePopUp();", Localize( "LOL_ALREADY_RUNNING_TITLE" ), "" }, true );
		return;
	}
	vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - another copy of the game may run for this player (its lock file "
		<< hold.path << " is another user's and its holder cannot be seen from here): this one says so and ends" << std::endl;
	const std::string text = vorn::ReplaceString( "[FILE]", vorn::ReplaceControlCharacters( FolderForThePlayer( hold.path ), '?' ),
		Localize( "LOL_MAYBE_RUNNING" ) );
	OpenPopUp( POPUP_LONGMESSAGEBOX, { text, "Game::ClosePopUp();", Localize( "LOL_MAYBE_RUNNING_TITLE" ), "" }, true );
}

void CQuilloManagerTask::TellFoldersRenewed()
{
	// Saves into a folder another user's start left would fail at every
	// start; the start has made it anew, and the player hears once what
	// was another user's and where it was kept.
	const std::vector< vorn::foreignfolders::CRenewed > renewed = vorn::foreignfolders::TakeUntold();
	if( renewed.empty() )
		return;
	// The folders are named by the folder they were kept in, which the
	// card holds on a line; the log names each, and what of it could not be
	// copied.
	std::string folder;
	std::string kept;
	for( const vorn::foreignfolders::CRenewed& one : renewed )
	{
		kept += " " + one.keptAs;
		const std::string keptIn = vorn::CFileSystemUtils::GetDirectory( one.keptAs );
		folder = folder.empty() ? keptIn : CommonFolder( folder, keptIn );
	}
	vorn::CLog::GetSingleton()->Warning() << "CQuilloManagerTask - the player is told of the folders of another user kept aside:"
		<< kept << std::endl;
	const std::string text = vorn::ReplaceString( "[FOLDER]", vorn::ReplaceControlCharacters( FolderForThePlayer( folder ), '?' ),
		Localize( renewed.size() == 1 ? "LOL_FOLDERS_OF_ANOTHER_USER_ONE" : "LOL_FOLDERS_OF_ANOTHER_USER_MANY" ) );
	OpenPopUp( POPUP_LONGMESSAGEBOX, { text, "Game::ClosePopUp();", Localize( "LOL_FOLDERS_OF_ANOTHER_USER_TITLE" ), "" }, true );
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
		TellFilesKeptAside();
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
		vorn::CKernel::GetSingleton()->Quit( "the player closed the box of a second copy of the game" );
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
	const std::string text = Localize( NotSavedTextOf( fileKind ) ) + " " + Localize( SaveFaultText( fault ) );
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
	// Both kinds in one short sentence: the box holds four lines.
	std::string text;
	if( readInPart.empty() )
		text = vorn::ReplaceString( "[WHAT]", KeptAsideWords( notRead ),
			Localize( notRead.size() == 1 ? "LOL_FILES_NOT_READ_ONE" : "LOL_FILES_NOT_READ_MANY" ) );
	else if( notRead.empty() )
		text = vorn::ReplaceString( "[WHAT]", KeptAsideWords( readInPart ), Localize( "LOL_FILES_READ_IN_PART" ) );
	else
		text = vorn::ReplaceString( "[PART]", KeptAsideWords( readInPart ),
			vorn::ReplaceString( "[WHAT]", KeptAsideWords( notRead ), Localize( "LOL_FILES_NOT_READ_AND_IN_PART" ) ) );
	text += " " + vorn::ReplaceString( "[FOLDER]", vorn::ReplaceControlCharacters( FolderForThePlayer( folder ), '?' ),
		Localize( told.size() == 1 ? "LOL_FILES_KEPT_IN_ONE" : "LOL_FILES_KEPT_IN_MANY" ) );
	const char* title = readInPart.empty() ? "LOL_FILES_KEPT_ASIDE" : notRead.empty() ? "LOL_FILES_KEPT_ASIDE_IN_PART" : "LOL_FILES_KEPT_ASIDE_DAMAGED";
	OpenPopUp( POPUP_LONGMESSAGEBOX, { text, "Game::ClosePopUp();", Localize( title ), "" }, true );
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
	if( mySubTask )
		return mySubTask->HandleConsoleCommand( line );
	return true;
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
	myPopUpHandler->OpenPopUp( kind, texts, pauseSubTask );
	// A request that built nothing leaves no empty handler behind to hold
	// the sub-task for ever.
	if( created && myPopUpHandler && myPopUpHandler->IsEmpty() )
		DropPopUpHandler();
	else
		FollowPopUpHold();
}

void CQuilloManagerTask::ClosePopUp()
{
	if( myPopUpHandler )
		myPopUpHandler->ClosePopUp();
}

void CQuilloManagerTask::PopUpEscPressed()
{
	if( myPopUpHandler )
		myPopUpHandler->EscPressed();
}

void CQuilloManagerTask::PopUpEnterPressed()
{
	if( myPopUpHandler )
		myPopUpHandler->EnterPressed();
}

void CQuilloManagerTask::OnFileDropped( const std::string& path )
{
	int kind = GetDroppedFileKind( path );
	vorn::CLog::GetSingleton()->Debug() << "Drag-n-dropped: " << path << ", " << kind << std::endl;
	// A solution cut off would replay half a level, or half its actions.
	if( kind == 2 && !IsSolutionWhole( path ) )
		kind = 0;
	if( kind == 1 || kind == 2 )
	{
		// The path is handed over as an argument, never as console text.
		vorn::CConsoleArgs args;
		args.AddString( path );
		if( kind == 2 )
			args.AddString( "playback" );
		StartSubTask( kind == 1 ? "Editor" : "Game", &args );
		return;
	}
	if( kind == 3 )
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
