/*
 * Turns calls from the game into requests on the shared web API object and its answers into
 * console lines. A public method checks its input, starts the request and notes its kind in
 * myRequest, which holds one kind at a time. The poller keeps calling Update, which takes the kind
 * back and passes the answer to a success or failure handler. An action that needs a login first
 * leaves its line in myPendingLine, and the next successful login runs it. Downloads also keep a
 * map from the target file to the line that opens it.
 */
#include "quillo_full/webinterface.h"

#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/locales.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/quillomanagertask.h"
#include "quillo_full/shellopen.h"
#include "quillo_full/updatedownloadertask.h"
#include "quillo_full/utils/md5hex.h"
#include "quillo_full/utils/webapi.h"
#include "quillo_full/utils/webfilecache.h"
#include "vorn/consolequote.h"
#include "vorn/log.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/utils/cipher/stringcipher.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/timer/timer.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

const char* const USER_INFO_FILE = "updates/userinfo.xml";

namespace {

const char* const USER_INFO_ROOT = "UserInfo";
const char* const PASSWORD_ELEMENT = "Password";
const unsigned int DOWNLOAD_TIMEOUT = 20000;
const unsigned int POLL_INTERVAL = 10;

// The user-info file's cipher key: 24 characters of the program's own.
const std::string& UserInfoKey()
{
	// Loading and saving share this key, so changing it would leave the accounts already stored
	// undecipherable.
	static const std::string key( "Kp3&vR8#qZ1!mW6@tB4$yN9%" );
	return key;
}

// A text shown in a pop-up, as one quoted argument: double quotes become
// apostrophes and control characters blanks, so that it is still shown and
// never read as code.
std::string Quote( const std::string& text )
{
	std::string shown = text;
	for( char& c : shown )
	{
		// The text say "hi" becomes say 'hi'. The cast below matters where char is signed: bytes
		// above 127 would count as negative there and be blanked, which would destroy UTF-8
		// letters.
		if( c == '"' )
			c = '\'';
		else if( static_cast< unsigned char >( c ) < 32 )
			c = ' ';
	}
	return vorn::QuoteConsoleArgument( shown, "CWebInterface" );
}

// The first child of that name counts. A missing child and an empty one both give an empty string,
// so a caller that must tell them apart asks HasChild.
std::string ChildText( const vorn::CXmlNode* root, const std::string& name )
{
	for( int i = 0; i < root->GetChildCount(); ++i )
	{
		if( root->GetChild( i )->GetName() == name )
			return root->GetChild( i )->GetContent();
	}
	return std::string();
}

bool HasChild( const vorn::CXmlNode* root, const std::string& name )
{
	for( int i = 0; i < root->GetChildCount(); ++i )
	{
		if( root->GetChild( i )->GetName() == name )
			return true;
	}
	return false;
}

bool ServiceConfigured()
{
	return CWebApiData::GetSingleton()->IsServiceConfigured();
}

} // namespace

// Forwards the scheduler's steps to the interface. It holds a plain pointer to its owner, so it
// must be killed no later than the owner's destruction.
class CWebInterface::CUpdateWebInterface : public vorn::CFakeThread
{
public:
	explicit CUpdateWebInterface( CWebInterface* owner ) : myOwner( owner )
	{
		SetInterval( POLL_INTERVAL );
		Resume();
	}
	void Update() override { myOwner->Update(); }

private:
	CWebInterface* myOwner;
};

CWebInterface::CWebInterface() :
	myRequest( REQUEST_NONE ),
	myPoller( nullptr ),
	myRegisteredUser( GameOptions().registeredUser ),
	myOpenedSoftly( false ),
	myDownloadStart( 0 ),
	myDownloadRequest( 0 ),
	myDownloadTimeout( DOWNLOAD_TIMEOUT ),
	myLineRunner( ExecuteConsoleCommand )
{
	// The poller comes after the member initialisers because its step works on this object, and
	// with REQUEST_NONE set that step returns at once.
	myPoller = new CUpdateWebInterface( this );
	LoadUserInfo();
}

CWebInterface::~CWebInterface()
{
	// The scheduler deletes a killed thread.
	if( myPoller )
		myPoller->Kill();
}

void CWebInterface::SetLineRunner( std::function< void( const std::string& ) > runner )
{
	myLineRunner = runner;
}

void CWebInterface::Run( const std::string& line )
{
	// Calling an empty std::function throws, so without a runner the line is dropped.
	if( myLineRunner )
		myLineRunner( line );
}

// The texts go through Quote but the name is inserted as it stands, so pass a plain literal. The
// name "popup_upload" with one text gives Game::OpenPopUp("popup_upload", followed by the quoted
// text and a closing bracket.
std::string CWebInterface::PopUpLine( const std::string& name, const std::vector< std::string >& texts )
{
	std::string line = "Game::OpenPopUp(\"" + name + "\"";
	for( const std::string& text : texts )
		line += ", " + Quote( text );
	return line + ")";
}

void CWebInterface::Offline( const char* request )
{
	vorn::CLog::GetSingleton()->Print( std::string( "CWebInterface::" ) + request +
		" - no level-sharing service is configured, the game plays offline\n" );
	Run( "Game::OpenPopUp(\"popup_offline\")" );
}

// The silent callers in this class pass the MD5 text of the password, and their request goes out
// without a connecting window. The empty checks come before the service check, so a blank field is
// reported even when the game is offline.
void CWebInterface::Login( const std::string& email, const std::string& password, bool silent )
{
	if( email.empty() )
	{
		LoginFailed( Localize( "LOL_PLEASE_ENTER_A" ) );
		return;
	}
	if( password.empty() )
	{
		LoginFailed( Localize( "LOL_PLEASE_ENTER_YOUR" ) );
		return;
	}
	if( !ServiceConfigured() )
	{
		Offline( "Login" );
		return;
	}
	if( silent )
	{
		CWebApiData::GetSingleton()->Login( email, password );
		myRequest = REQUEST_SILENT_LOGIN;
		return;
	}
	Run( PopUpLine( "popup_connecting", { Localize( "LOL_CONNECTING_TO..." ), email } ) );
	CWebApiData::GetSingleton()->LoginWithPassword( email, password );
	myRequest = REQUEST_LOGIN;
}

void CWebInterface::CreateAccount( const std::string& email, const std::string& userName, const std::string& password,
	const std::string& passwordAgain, bool termsAccepted, bool openedSoftly )
{
	// Stored before the checks, since RegisterFailed reads it for refusals made here as well as
	// for the service's.
	myOpenedSoftly = openedSoftly;
	const char* refusal = nullptr;
	// The first failing check decides the message: an empty e-mail together with two different
	// passwords reports just the e-mail.
	if( email.empty() )
		refusal = "LOL_PLEASE_ENTER_A";
	else if( password.empty() )
		refusal = "LOL_PLEASE_ENTER_AT";
	else if( password != passwordAgain )
		refusal = "LOL_SORRY,_BUT_YOUR";
	else if( userName.empty() )
		refusal = "LOL_PLEASE_ENTER_YOUR_2";
	else if( !termsAccepted )
		refusal = "LOL_SORRY_BUT_YOU";
	if( refusal )
	{
		RegisterFailed( Localize( refusal ) );
		return;
	}
	if( !ServiceConfigured() )
	{
		Offline( "CreateAccount" );
		return;
	}
	myNewAccountEmail = email;
	// Only the hash is kept. Once the account exists, RegisterSuccessful logs in silently with it
	// and the e-mail.
	myNewAccountPassword = MD5HexString( password );
	Run( PopUpLine( "popup_connecting", { Localize( "LOL_CREATING_AN_ACCOUNT..." ), "" } ) );
	CWebApiData::GetSingleton()->Register( email, userName, myNewAccountPassword );
	myRequest = REQUEST_CREATE_ACCOUNT;
}

void CWebInterface::OpenUploadPopUp( const std::string& levelFile )
{
	if( !ServiceConfigured() )
	{
		Offline( "OpenUploadPopUp" );
		return;
	}
	const std::string line = PopUpLine( "popup_upload", { levelFile } );
	if( CWebApiData::GetSingleton()->GetResult().loggedIn )
	{
		Run( line );
		return;
	}
	// The upload window waits for the login. A new pending line replaces the one before it.
	myPendingLine = line;
	Run( "Game::OpenPopUp(\"popup_login\")" );
}

void CWebInterface::UploadLevel( const std::string& levelFile, const std::string& name, const std::string& description,
	const std::string& tags )
{
	// Without a login this returns with no message; OpenUploadPopUp is the way in that asks for
	// the login first.
	if( !CWebApiData::GetSingleton()->GetResult().loggedIn )
		return;
	myRequest = REQUEST_UPLOAD;
	// The player knows the level by the name just typed; the file is one
	// the editor made in the temporary folder.
	Run( PopUpLine( "popup_connecting", { Localize( "LOL_UPLOADING_LEVEL..." ), name } ) );
	CWebApiData::GetSingleton()->Upload( levelFile, name, description, tags );
}

void CWebInterface::AutoLogin()
{
	if( GameOptions().playOffline || CWebApiData::GetSingleton()->GetResult().loggedIn )
		return;
	// Nothing to log in to: the start stays quiet.
	if( !ServiceConfigured() )
	{
		vorn::CLog::GetSingleton()->Print( "CWebInterface::AutoLogin - no level-sharing service is configured, the game plays offline\n" );
		return;
	}
	// Silent does not mean free of messages: if the remembered address or password is empty, Login
	// refuses it with a message box.
	if( myUserInfo.rememberMe )
	{
		Login( myUserInfo.email, myUserInfo.password, true );
		return;
	}
	Run( "Game::OpenPopUp(\"popup_login\")" );
}

void CWebInterface::DownloadAndPlayLevel( const std::string& levelId )
{
	// Checked before all else because the id goes into the URL, the cache key and, without Quote,
	// the pending console line below.
	if( !IsValidWebId( levelId ) )
	{
		vorn::CLog::GetSingleton()->Warning() << "CWebInterface::DownloadAndPlayLevel - not a level id, nothing is downloaded" << std::endl;
		return;
	}
	if( !ServiceConfigured() )
	{
		Offline( "DownloadAndPlayLevel" );
		return;
	}
	CWebApiData* client = CWebApiData::GetSingleton();
	if( !client->GetResult().loggedIn )
	{
		myPendingLine = "Game::DownloadAndPlayLevel(\"" + levelId + "\")";
		Run( "Game::OpenPopUp(\"popup_login\")" );
		return;
	}
	const std::string url = client->MakeDownloadUrl( levelId );
	const std::string key = "zq://" + levelId;
	WebFileCache* cache = WebFileCache::GetSingleton();
	if( cache->Contains( key ) )
	{
		const std::string file = cache->Get( key );
		// A cached level opens without a request. If the file cannot be played, the check itself
		// removes it and shows the failure box.
		if( IsPlayableDownload( file ) )
			Run( "Game::DragNDropFile(" + Quote( file ) + ")" );
		return;
	}
	const std::string file = cache->NewFileName( key, "png" );
	cache->Put( key, file );
	// The line begins with ClosePopUp to take down the connecting window that is opened just
	// below.
	StartDownload( url, "Game::ClosePopUp();Game::DragNDropFile(" + Quote( file ) + ")", file );
	Run( PopUpLine( "popup_connecting", { Localize( "LOL_DOWNLOADING_LEVEL..." ), levelId } ) );
}

void CWebInterface::OpenRegisterPopUp()
{
	Run( "Game::OpenPopUp(\"popup_register\")" );
}

void CWebInterface::OpenHomePage()
{
	if( !ServiceConfigured() )
	{
		Offline( "OpenHomePage" );
		return;
	}
	ShellOpen( CWebApiData::GetSingleton()->GetServerAddress() );
}

void CWebInterface::OpenServicePage( const std::string& page )
{
	if( !ServiceConfigured() )
	{
		Offline( "OpenServicePage" );
		return;
	}
	ShellOpen( CWebApiData::GetSingleton()->GetPagesAddress() + page );
}

void CWebInterface::StartDownload( const std::string& url, const std::string& line, const std::string& file )
{
	// The client answers the newest request only: an earlier download is
	// over for good.
	myPendingDownloads.clear();
	myDownloadRequest = CWebApiData::GetSingleton()->Download( url, file );
	myPendingDownloads.insert( std::make_pair( file, line ) );
	// Kind, start time and request number belong together: Update uses them to time out and cancel
	// this very download.
	myRequest = REQUEST_DOWNLOAD;
	myDownloadStart = vorn::GetGlobalTime();
}

// More than a query: on false the file is already deleted and the failure box shown, so callers
// must not report the failure again.
bool CWebInterface::IsPlayableDownload( const std::string& file )
{
	const int kind = GetDroppedFileKind( file );
	if( kind == 1 || kind == 2 )
		return true;
	// A picture that only names a shared level (its own, say) would ask for
	// that level again and again. The file goes, so that a later try asks
	// the service anew.
	vorn::CLog::GetSingleton()->Warning() << "CWebInterface - the downloaded file is neither a level nor a solution, "
		"it is not opened" << std::endl;
	vorn::userfolders::RemoveFile( file );
	DownloadFailed();
	return false;
}

void CWebInterface::SetDownloadTimeout( unsigned int ms )
{
	myDownloadTimeout = ms;
}

void CWebInterface::Update()
{
	if( myRequest == REQUEST_NONE )
		return;
	CWebApiData* client = CWebApiData::GetSingleton();
	// Nothing has arrived yet. Downloads alone have a time limit; the other requests go on
	// waiting. The comparison is strict: with a start at 5000 and a limit of 20000, the poll at
	// 25000 still waits and one at 25001 gives up.
	if( !client->Poll() )
	{
		// A download that never answers must not leave the connecting
		// window up for ever; should its answer still come, it is dropped.
		if( myRequest == REQUEST_DOWNLOAD && vorn::GetGlobalTime() - myDownloadStart > myDownloadTimeout )
		{
			client->Cancel( myDownloadRequest );
			myRequest = REQUEST_NONE;
			myPendingDownloads.clear();
			DownloadFailed();
		}
		return;
	}

	const int request = myRequest;
	// Cleared before the handlers run, because they may start the next request: RegisterSuccessful
	// logs in, and LoginSuccessful may run a pending download. Clearing it afterwards would wipe
	// the new kind, and its answer would not be picked up.
	myRequest = REQUEST_NONE;
	const WebApiLoginResult& login = client->GetResult();
	const WebApiStatus& status = client->GetStatus();
	const WebApiError& error = client->GetError();
	switch( request )
	{
	case REQUEST_LOGIN:
	case REQUEST_SILENT_LOGIN:
		// A login counts only with both an id and a session, and a raised error flag still turns
		// it into a failure. The service's own text is preferred to the general one.
		if( !login.error && !login.id.empty() && !login.session.empty() )
		{
			if( !error.flag )
				LoginSuccessful();
			else
				LoginFailed( error.text );
		}
		else
		{
			LoginFailed( error.flag ? error.text : Localize( "LOL_SORRY,_EMAIL_ADDRESS" ) );
		}
		break;
	case REQUEST_UPLOAD:
		// Code 2 is the failure; any other code counts as success, with the level's id in data.
		if( status.code != 2 )
			UploadSuccessful( status.data );
		else
			UploadFailed();
		break;
	case REQUEST_CREATE_ACCOUNT:
		// Here the error flag fails the request too, whatever the code. Code 2 without the flag
		// gives the general text.
		if( status.code != 2 && !error.flag )
			RegisterSuccessful();
		else if( error.flag )
			RegisterFailed( error.text );
		else
			RegisterFailed( Localize( "LOL_SORRY,_COULDN'T_REGISTER" ) );
		break;
	case REQUEST_DOWNLOAD:
	{
		// The answer is this download's own: its file came, or it failed.
		const std::vector< std::string > files = client->TakeFinishedDownloads();
		// The failed list is taken and dropped, since an empty list of finished files already
		// means failure.
		client->TakeFailedDownloads();
		if( files.empty() )
		{
			myPendingDownloads.clear();
			DownloadFailed();
			break;
		}
		for( const std::string& file : files )
			OnDownloadFinished( file );
		break;
	}
	default:
		break;
	}
}

void CWebInterface::OnDownloadFinished( const std::string& file )
{
	const auto entry = myPendingDownloads.find( file );
	if( entry == myPendingDownloads.end() )
	{
		vorn::CLog::GetSingleton()->Debug() << "Download failed, download a file (" << file
			<< " and now we don't know what to do with it" << std::endl;
		Run( PopUpLine( "popup_messagebox", { Localize( "LOL_SORRY,_DOWNLOAD_FAILED" ), "Game::ClosePopUp()" } ) );
		return;
	}
	// The line is copied and its entry erased before it runs, because it may start another
	// download, and StartDownload clears the map.
	const std::string line = entry->second;
	myPendingDownloads.erase( entry );
	// An empty line means there is nothing to open, and the file is then not examined.
	if( !line.empty() && IsPlayableDownload( file ) )
		Run( line );
}

void CWebInterface::LoginSuccessful()
{
	vorn::CLog::GetSingleton()->Debug() << "Login successful!" << std::endl;
	Run( "Game::ClosePopUp();Game::RefreshLogin()" );
	// The check runs once per run, after the first login: the task that the
	// game options started before anyone was logged in checked nothing.
	if( GameOptions().automaticUpdates && !CUpdateDownloaderTask::HasCheckStarted() )
		Run( "StartTask( \"updatedownloader\", \"UpdateDownloader\" )" );
	Run( "Game::RefreshLogin()" );
	if( !myPendingLine.empty() )
	{
		// Copied and cleared before running, since the line may itself set a new pending line,
		// which clearing afterwards would lose.
		const std::string line = myPendingLine;
		myPendingLine.clear();
		Run( line );
	}
}

// The pending line is left alone, so a second try that succeeds still leads to what the player
// wanted.
void CWebInterface::LoginFailed( const std::string& text )
{
	vorn::CLog::GetSingleton()->Debug() << "Login failed :(" << std::endl;
	Run( PopUpLine( "popup_messagebox", { text, "Game::OpenPopUp(popup_login)" } ) );
}

void CWebInterface::RegisterSuccessful()
{
	vorn::CLog::GetSingleton()->Debug() << "Register successful!" << std::endl;
	myRegisteredUser = true;
	GameOptions().registeredUser = true;
	// The account exists: its password is not kept for another form.
	myRegisterForm.password.clear();
	myRegisterForm.passwordAgain.clear();
	// Login merely starts the request and its answer comes in a later Update, so the pending line
	// set next is in time. It replaces any line that was waiting.
	Login( myNewAccountEmail, myNewAccountPassword, true );
	myPendingLine = "Game::OpenPopUp(" + Quote( "popup_messagebox" ) + ", " + Quote( Localize( "LOL_YOUR_ACCOUNT_HAS" ) ) +
		", \"Game::SkipRegisteration()\", " + Quote( Localize( "LOL_NEW_ACCOUNT!" ) ) + " )";
}

void CWebInterface::RegisterFailed( const std::string& text )
{
	vorn::CLog::GetSingleton()->Debug() << "Register failed :[" << std::endl;
	// The box's command reopens the form in the same manner as it was opened, soft or not.
	Run( PopUpLine( "popup_messagebox", { text, myOpenedSoftly ? "Game::OpenPopUpSoft(popup_register, 543, 371)"
		: "Game::OpenPopUp(popup_register)" } ) );
}

void CWebInterface::UploadSuccessful( const std::string& levelId )
{
	// A valid id abc ends the link in view.php?id=abc. With an invalid one the link stops after
	// the equals sign, and the upload is still reported as successful.
	const std::string link = CWebApiData::GetSingleton()->GetPagesAddress() + "view.php?id=" +
		( IsValidWebId( levelId ) ? levelId : std::string() );
	vorn::CLog::GetSingleton()->Debug() << Localize( "LOL_UPLOAD_SUCCESSFUL!" ) << std::endl;
	Run( PopUpLine( "popup_messagebox", { Localize( "LOL_YOUR_LEVEL_HAS" ), "Game::ClosePopUp()",
		Localize( "LOL_LEVEL_SHARED!" ), link } ) );
}

void CWebInterface::UploadFailed()
{
	Run( PopUpLine( "popup_messagebox", { Localize( "LOL_SORRY,_UPLOAD_FAILED" ), "Game::ClosePopUp()" } ) );
}

// Shared by three endings: the timeout, an answer without a file and a file that cannot be played.
void CWebInterface::DownloadFailed()
{
	vorn::CLog::GetSingleton()->Debug() << "Download failed :(" << std::endl;
	Run( PopUpLine( "popup_messagebox", { Localize( "LOL_SORRY,_DOWNLOAD_FAILED" ), "Game::ClosePopUp()" } ) );
}

void CWebInterface::LoadUserInfo()
{
	// Reset first, so that a missing or refused file leaves an empty account with remember-me off,
	// not the values of an earlier load.
	myUserInfo = UserInfoRecord();
	// Reached once, by its read: a player who never signed in has no file.
	const std::string file = vorn::CFileSystemUtils::GetAppDataFile( USER_INFO_FILE );
	vorn::CXmlFileRead read;
	vorn::CXmlNode* root = vorn::LoadPlayerXmlTree( file, USER_INFO_ROOT, vorn::XML_LOAD_MAY_BE_MISSING, &read );
	if( !root )
		return;
	vorn::CXmlSerializer reader( root, vorn::CXmlSerializer::MODE_READ );
	reader.SetFileName( file );
	if( root->HasAttribute( "remember_me" ) )
	{
		const std::string remember = vorn::AnyToString( root->GetAttribute( "remember_me" ) );
		// The value yes leaves remember-me off and is noted as bad; 0 and false turn it off
		// without a note. A missing attribute also means off.
		myUserInfo.rememberMe = remember == "1" || remember == "true";
		if( !myUserInfo.rememberMe && remember != "0" && remember != "false" )
			reader.NoteBadValue( "remember_me", remember );
	}
	// Without remember-me the player asked to keep nothing: an address that
	// an older game wrote even so is not shown again.
	if( myUserInfo.rememberMe )
	{
		myUserInfo.email = vorn::CStringCipher::Decrypt( ChildText( root, "EmailAddress" ), UserInfoKey() );
		// Older files named the element in the language of their day.
		const std::string element = HasChild( root, PASSWORD_ELEMENT ) ? std::string( PASSWORD_ELEMENT ) : Localize( "LOL_PASSWORD_2" );
		myUserInfo.password = vorn::CStringCipher::Decrypt( ChildText( root, element ), UserInfoKey() );
	}
	vorn::ReleaseXmlNode( root );
	vorn::EndPlayerFileRead( reader, &read );
}

bool CWebInterface::SaveUserInfo()
{
	vorn::CXmlNode* root = vorn::CXmlNode::Create();
	root->SetName( USER_INFO_ROOT );
	// Written as 1 or 0, two of the spellings that LoadUserInfo accepts.
	root->AddAttribute( "remember_me", vorn::CAnyContainer( std::string( myUserInfo.rememberMe ? "1" : "0" ) ) );
	// The address typed stays for this run (a login box opened again shows
	// it); only remember-me keeps it for the next start.
	const std::string email = myUserInfo.rememberMe ? myUserInfo.email : std::string();
	root->AddChild( vorn::ValueToXmlNode< std::string >( vorn::CStringCipher::Encrypt( email, UserInfoKey() ), "EmailAddress" ) );
	if( myUserInfo.rememberMe )
	{
		// Saving uses the fixed element name, so the password is found again after a change of
		// language.
		root->AddChild( vorn::ValueToXmlNode< std::string >(
			vorn::CStringCipher::Encrypt( myUserInfo.password, UserInfoKey() ), PASSWORD_ELEMENT ) );
	}
	// Readable by the player alone, from its first byte on.
	const std::string path = vorn::CFileSystemUtils::GetAppDataPath( USER_INFO_FILE );
	// An empty path counts as a failed save and nothing is written. The tree is released before
	// either return.
	const bool saved = !path.empty() && vorn::SaveXmlTree( root, path, true );
	vorn::ReleaseXmlNode( root );
	if( !saved )
	{
		vorn::CLog::GetSingleton()->Error() << "CWebInterface - could not write " << USER_INFO_FILE << std::endl;
		return false;
	}
	return true;
}

} // end of namespace quillo
