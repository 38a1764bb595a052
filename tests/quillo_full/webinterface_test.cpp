#include "quillo_full/webinterface.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/vorn/utils/xml/xmltestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/locales.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/startupcleanup.h"
#include "quillo_full/updatedownloadertask.h"
#include "quillo_full/utils/md5hex.h"
#include "quillo_full/utils/webapi.h"
#include "quillo_full/utils/webfilecache.h"
#include "tests/quillo_full/utils/webtestserver.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/log.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/cipher/stringcipher.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userfolders.h"

using namespace quillo;
using vorn::test::ReadTextFile;
using vorn::test::ScratchPath;
using vorn::test::WriteTextFile;

namespace {

// One service and one working folder for the whole program: the web API
// reads its server file once.
class WebInterfaceTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		theServer = new CWebTestServer( ScratchPath( "webinterfaceserver" ) );
		const std::string folder = ScratchPath( "webinterfacerun" );
		mkdir( folder.c_str(), 0700 );
		mkdir( ( folder + "/updates" ).c_str(), 0700 );
		std::ofstream( ( folder + "/updates/server.xml" ).c_str() ) << "<Server crypted=\"0\"><ServerAddress>"
			<< theServer->GetAddress() << "</ServerAddress><UpdateServer>" << theServer->GetAddress()
			<< "web/</UpdateServer></Server>";
		if( chdir( folder.c_str() ) != 0 )
			return;
		theServer->Control( "account=a@b.c,anna," + MD5HexString( "secret" ) );
		SetWebApiTimeouts( 5000, 20000 );
		// As at the game's start: nothing of an earlier run in temp/.
		vorn::CFileSystemUtils::ClearTempFolder( {}, TempFileNames() );
	}

	static void TearDownTestSuite()
	{
		CWebInterface::Delete();
		CWebApiData::Delete();
		delete theServer;
	}

	void SetUp() override
	{
		ASSERT_TRUE( theServer->IsRunning() );
		// Each test starts as the game does, whichever ran before it: nobody
		// logged in, and no update check yet in this run.
		CWebApiData::Delete();
		CUpdateDownloaderTask::ResetCheckForTests();
		web = CWebInterface::GetSingleton();
		lines.clear();
		web->SetLineRunner( [ this ]( const std::string& line ) { lines.push_back( line ); } );
	}

	void TearDown() override
	{
		theServer->Control( "mode=normal" );
		web->SetDownloadTimeout( 20000 );
	}

	// Steps the poller until the request is answered.
	void Answer()
	{
		for( int i = 0; i < 4000 && web->GetRequest() != CWebInterface::REQUEST_NONE; ++i )
		{
			web->Update();
			std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
		}
	}

	// Steps the poller until the service has recorded more requests than
	// given.
	void WaitForRequests( int count )
	{
		for( int i = 0; i < 4000 && theServer->GetRequestCount() <= count; ++i )
		{
			web->Update();
			std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
		}
		ASSERT_LT( count, theServer->GetRequestCount() );
	}

	void LogIn()
	{
		if( CWebApiData::GetSingleton()->GetResult().loggedIn )
			return;
		web->Login( "a@b.c", "secret", false );
		Answer();
		ASSERT_TRUE( CWebApiData::GetSingleton()->GetResult().loggedIn );
		lines.clear();
	}

	// A level picture as the editor saves one for an upload.
	static void WriteLevel( const std::string& file )
	{
		vorn::CPngImage picture;
		picture.width = 64;
		picture.height = 48;
		picture.rgba.assign( 64 * 48 * 4, 180 );
		ASSERT_TRUE( WriteLevelPng( file, "<Level version=\"3\"></Level>", picture ) );
	}

	// Offers a level picture for download under the id; a copy that an
	// earlier run of the tests left in the cache goes first.
	static void OfferLevel( const std::string& id )
	{
		Uncache( id );
		const std::string file = ScratchPath( "offered_" + id + ".png" );
		WriteLevel( file );
		ASSERT_TRUE( theServer->Control( "level=" + id + "," + file ) );
	}

	static void Uncache( const std::string& id )
	{
		const std::string cached = WebFileCache::GetSingleton()->Get( "zq://" + id );
		if( !cached.empty() )
			std::remove( cached.c_str() );
	}

	// Thumbnails are made for an upload and go with it.
	static void ExpectNoThumbnails()
	{
		const std::string temp = vorn::CFileSystemUtils::GetDirectory( vorn::CFileSystemUtils::GetTempPath( "x" ) );
		for( const std::string& name : vorn::userfolders::FilesIn( temp ) )
			EXPECT_EQ( std::string::npos, name.find( "qv_th.png" ) ) << name;
	}

	size_t Count( const std::string& part ) const
	{
		size_t count = 0;
		for( const std::string& line : lines )
			count += line.find( part ) != std::string::npos ? 1 : 0;
		return count;
	}

	static CWebTestServer* theServer;
	CWebInterface* web = nullptr;
	std::vector< std::string > lines;
};

CWebTestServer* WebInterfaceTest::theServer = nullptr;

} // namespace

TEST_F( WebInterfaceTest, InputIsCheckedBeforeAnyRequest )
{
	web->Login( "", "", false );
	ASSERT_EQ( 1u, lines.size() );
	EXPECT_EQ( "Game::OpenPopUp(\"popup_messagebox\", \"" + Localize( "LOL_PLEASE_ENTER_A" ) +
		"\", \"Game::OpenPopUp(popup_login)\")", lines[ 0 ] );
	EXPECT_EQ( CWebInterface::REQUEST_NONE, web->GetRequest() );

	struct Case
	{
		const char* email;
		const char* user;
		const char* password;
		const char* again;
		bool terms;
		const char* key;
	};
	const Case cases[] = {
		{ "", "u", "p", "p", true, "LOL_PLEASE_ENTER_A" },
		{ "e", "u", "", "", true, "LOL_PLEASE_ENTER_AT" },
		{ "e", "u", "p", "q", true, "LOL_SORRY,_BUT_YOUR" },
		{ "e", "", "p", "p", true, "LOL_PLEASE_ENTER_YOUR_2" },
		{ "e", "u", "p", "p", false, "LOL_SORRY_BUT_YOU" },
	};
	for( const Case& c : cases )
	{
		lines.clear();
		web->CreateAccount( c.email, c.user, c.password, c.again, c.terms, true );
		ASSERT_EQ( 1u, lines.size() ) << c.key;
		EXPECT_EQ( "Game::OpenPopUp(\"popup_messagebox\", \"" + Localize( c.key ) +
			"\", \"Game::OpenPopUpSoft(popup_register, 543, 371)\")", lines[ 0 ] );
	}
}

TEST_F( WebInterfaceTest, OutsideTextIsShownNeverRun )
{
	const std::string line = CWebInterface::PopUpLine( "popup_connecting", { "x\"); quit(); (\"", "a;b" } );
	EXPECT_EQ( "Game::OpenPopUp(\"popup_connecting\", \"x'); quit(); ('\", \"a;b\")", line );
	web->DownloadAndPlayLevel( "1\";quit()" );
	EXPECT_TRUE( lines.empty() );
}

TEST_F( WebInterfaceTest, LoginUploadAndDownload )
{
	// Logged out: the upload asks for a login first and opens after it.
	web->OpenUploadPopUp( "level.png" );
	ASSERT_EQ( 1u, lines.size() );
	EXPECT_EQ( "Game::OpenPopUp(\"popup_login\")", lines[ 0 ] );
	lines.clear();

	web->Login( "a@b.c", "wrong", false );
	Answer();
	ASSERT_EQ( 2u, lines.size() );
	EXPECT_EQ( "Game::OpenPopUp(\"popup_connecting\", \"" + Localize( "LOL_CONNECTING_TO..." ) + "\", \"a@b.c\")", lines[ 0 ] );
	EXPECT_EQ( "Game::OpenPopUp(\"popup_messagebox\", \"" + Localize( "LOL_SORRY,_EMAIL_ADDRESS" ) +
		"\", \"Game::OpenPopUp(popup_login)\")", lines[ 1 ] );
	lines.clear();

	GameOptions().automaticUpdates = true;
	web->Login( "a@b.c", "secret", false );
	Answer();
	const std::vector< std::string > expected = { "Game::ClosePopUp();Game::RefreshLogin()",
		"StartTask( \"updatedownloader\", \"UpdateDownloader\" )", "Game::RefreshLogin()",
		"Game::OpenPopUp(\"popup_upload\", \"level.png\")" };
	ASSERT_EQ( 1 + expected.size(), lines.size() );
	EXPECT_EQ( expected, std::vector< std::string >( lines.begin() + 1, lines.end() ) );
	EXPECT_TRUE( web->GetPendingLine().empty() );

	// A level in the cache opens without a request.
	const std::string cached = vorn::CFileSystemUtils::GetAppDataPath( "cache/tempYcached.png" );
	WriteLevel( cached );
	WebFileCache::GetSingleton()->Put( "zq://abc", cached );
	lines.clear();
	const int requests = theServer->GetRequestCount();
	web->DownloadAndPlayLevel( "abc" );
	EXPECT_EQ( std::vector< std::string >{ "Game::DragNDropFile(\"" + cached + "\")" }, lines );
	EXPECT_EQ( requests, theServer->GetRequestCount() );

	// A level the service does not have ends in the failure box.
	lines.clear();
	web->DownloadAndPlayLevel( "missing" );
	Answer();
	ASSERT_EQ( 2u, lines.size() );
	EXPECT_EQ( "Game::OpenPopUp(\"popup_messagebox\", \"" + Localize( "LOL_SORRY,_DOWNLOAD_FAILED" ) +
		"\", \"Game::ClosePopUp()\")", lines[ 1 ] );
}

TEST_F( WebInterfaceTest, SignUpEmptiesTheFormsPasswords )
{
	RegisterFormRecord& form = web->GetRegisterForm();
	form = RegisterFormRecord{ "nina@b.c", "nina", "pass", "pass", true };
	web->CreateAccount( form.email, form.userName, form.password, form.passwordAgain, form.termsAccepted, false );
	Answer();
	// The new account logs in at once.
	Answer();
	ASSERT_FALSE( lines.empty() );
	EXPECT_EQ( "Game::OpenPopUp(\"popup_connecting\", \"" + Localize( "LOL_CREATING_AN_ACCOUNT..." ) + "\", \"\")", lines[ 0 ] );
	EXPECT_EQ( "", form.password );
	EXPECT_EQ( "", form.passwordAgain );
	EXPECT_EQ( "nina@b.c", form.email );
	EXPECT_EQ( "nina", form.userName );
	EXPECT_TRUE( form.termsAccepted );

	// A refused sign-up keeps them for the next try.
	form = RegisterFormRecord{ "a@b.c", "anna", "pass", "pass", true };
	web->CreateAccount( form.email, form.userName, form.password, form.passwordAgain, form.termsAccepted, false );
	Answer();
	EXPECT_EQ( "pass", form.password );
	EXPECT_EQ( "pass", form.passwordAgain );
}

TEST_F( WebInterfaceTest, UserInfoFileKeepsTheAccountPrivately )
{
	vorn::test::CLogCapture log;
	UserInfoRecord& info = web->GetUserInfo();
	info.email = "hidden@example.org";
	info.password = MD5HexString( "password" );
	info.rememberMe = true;
	ASSERT_TRUE( web->SaveUserInfo() );
	const std::string file = vorn::CFileSystemUtils::GetAppDataPath( "updates/userinfo.xml" );
	struct stat status;
	ASSERT_EQ( 0, stat( file.c_str(), &status ) );
	EXPECT_EQ( 0600u, status.st_mode & 0777 );
	const std::string text = ReadTextFile( file );
	EXPECT_EQ( std::string::npos, text.find( "hidden@example.org" ) );
	EXPECT_NE( std::string::npos, text.find( "<Password>" ) );

	info = UserInfoRecord();
	web->LoadUserInfo();
	EXPECT_EQ( "hidden@example.org", web->GetUserInfo().email );
	EXPECT_EQ( "5f4dcc3b5aa765d61d8327deb882cf99", web->GetUserInfo().password );

	// Remember-me off: no password is written.
	web->GetUserInfo().rememberMe = false;
	ASSERT_TRUE( web->SaveUserInfo() );
	EXPECT_EQ( std::string::npos, ReadTextFile( file ).find( "<Password>" ) );
	web->LoadUserInfo();
	EXPECT_EQ( "", web->GetUserInfo().password );
	EXPECT_EQ( std::string::npos, log.Joined().find( "hidden@example.org" ) );
	EXPECT_EQ( std::string::npos, log.Joined().find( "5f4dcc3b" ) );
}

// A user-info file that reads but is another file's document, or whose
// remember-me is no flag, is damaged: logged, read as no account, and kept
// beside, byte for byte, before the account is saved over it.
TEST_F( WebInterfaceTest, AUserInfoFileOfTheWrongKindIsKeptBeside )
{
	const std::string file = vorn::CFileSystemUtils::GetAppDataPath( "updates/userinfo.xml" );
	struct Case
	{
		const char* what;
		std::string bytes;
		const char* logged;
	};
	const Case cases[] = {
		{ "the cache index", "<WebCache>\n  <Entry id=\"zq://a\">\n    <Value>x.png</Value>\n  </Entry>\n</WebCache>\n",
			"holds <WebCache>, not <UserInfo>, it is not read" },
		{ "a remember-me that is no flag", "<UserInfo remember_me=\"always\">\n  <EmailAddress>x</EmailAddress>\n</UserInfo>\n",
			"holds remember_me \"always\", which is not a value it takes, the default stands in" },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		std::remove( ( file + ".damaged" ).c_str() );
		WriteTextFile( file, c.bytes );
		{
			vorn::test::CLogCapture log;
			web->LoadUserInfo();
			EXPECT_TRUE( log.Contains( "The xml-file " + file + " " + c.logged ) ) << log.Joined();
		}
		EXPECT_FALSE( web->GetUserInfo().rememberMe );
		web->GetUserInfo().email = "new@example.org";
		ASSERT_TRUE( web->SaveUserInfo() );
		EXPECT_EQ( c.bytes, ReadTextFile( file + ".damaged" ) );
	}
	std::remove( ( file + ".damaged" ).c_str() );
}

// For its lifetime the working folder is a scratch folder whose server file
// holds the given text, and the web API reads that file anew; then the
// suite's folder and server file come back.
class CServerFileFolder
{
public:
	CServerFileFolder( const std::string& name, const std::string& serverFile )
	{
		char* kept = getcwd( nullptr, 0 );
		if( kept != nullptr )
			myRunFolder = kept;
		free( kept );
		const std::string folder = ScratchPath( name );
		mkdir( folder.c_str(), 0700 );
		mkdir( ( folder + "/updates" ).c_str(), 0700 );
		WriteTextFile( folder + "/updates/server.xml", serverFile );
		myEntered = !myRunFolder.empty() && chdir( folder.c_str() ) == 0;
		CWebApiData::Delete();
	}

	~CServerFileFolder()
	{
		CWebApiData::Delete();
		if( myEntered && chdir( myRunFolder.c_str() ) != 0 )
			ADD_FAILURE() << "could not go back to " << myRunFolder;
	}

	bool IsEntered() const { return myEntered; }

private:
	std::string myRunFolder;
	bool myEntered = false;
};

TEST_F( WebInterfaceTest, WithoutAServiceTheGamePlaysOffline )
{
	// A working folder whose server file names no service, as the shipped
	// one does.
	CServerFileFolder folder( "webinterfaceoffline", "<Server crypted=\"0\"><ServerAddress></ServerAddress></Server>" );
	ASSERT_TRUE( folder.IsEntered() );
	ASSERT_TRUE( CWebApiData::GetSingleton()->GetServerAddress().empty() );

	const std::string offline = "Game::OpenPopUp(\"popup_offline\")";
	const int requests = theServer->GetRequestCount();
	const std::vector< std::function< void() > > requestsOfThePlayer = {
		[ this ]() { web->Login( "a@b.c", "secret", false ); },
		[ this ]() { web->CreateAccount( "a@b.c", "anna", "p", "p", true, false ); },
		[ this ]() { web->OpenUploadPopUp( "level.png" ); },
		[ this ]() { web->DownloadAndPlayLevel( "L1" ); },
		[ this ]() { web->OpenHomePage(); },
		[ this ]() { web->OpenServicePage( "lost_password.php" ); },
		[ this ]() { web->OpenServicePage( "terms_of_use.php" ); },
	};
	for( size_t i = 0; i < requestsOfThePlayer.size(); ++i )
	{
		lines.clear();
		vorn::test::CLogCapture log;
		requestsOfThePlayer[ i ]();
		EXPECT_EQ( std::vector< std::string >{ offline }, lines ) << "request " << i;
		EXPECT_EQ( CWebInterface::REQUEST_NONE, web->GetRequest() ) << "request " << i;
		EXPECT_NE( std::string::npos, log.Joined().find( "no level-sharing service is configured" ) ) << "request " << i;
		EXPECT_TRUE( web->GetPendingLine().empty() ) << "request " << i;
	}
	// Typing errors are still reported as such, and the start stays quiet.
	lines.clear();
	web->Login( "", "", false );
	ASSERT_EQ( 1u, lines.size() );
	EXPECT_NE( std::string::npos, lines[ 0 ].find( Localize( "LOL_PLEASE_ENTER_A" ) ) );
	lines.clear();
	GameOptions().playOffline = false;
	web->GetUserInfo().rememberMe = true;
	web->GetUserInfo().email = "a@b.c";
	web->GetUserInfo().password = MD5HexString( "secret" );
	web->AutoLogin();
	EXPECT_TRUE( lines.empty() );
	EXPECT_EQ( CWebInterface::REQUEST_NONE, web->GetRequest() );
	EXPECT_EQ( requests, theServer->GetRequestCount() );
}

TEST_F( WebInterfaceTest, AServiceWithoutAnUpdateServerShowsItsPagesAtTheService )
{
	CServerFileFolder folder( "webinterfacenoupdates",
		"<Server crypted=\"0\"><ServerAddress>" + theServer->GetAddress() + "</ServerAddress></Server>" );
	ASSERT_TRUE( folder.IsEntered() );
	ASSERT_TRUE( CWebApiData::GetSingleton()->GetUpdateServer().empty() );
	EXPECT_EQ( theServer->GetAddress(), CWebApiData::GetSingleton()->GetPagesAddress() );

	// No opener on the way: the page is handed to it, and no browser opens.
	const char* path = std::getenv( "PATH" );
	const std::string keptPath = path ? path : "";
	setenv( "PATH", ScratchPath( "webinterfacenoopener" ).c_str(), 1 );
	for( const char* page : { "lost_password.php", "terms_of_use.php" } )
	{
		lines.clear();
		vorn::test::CLogCapture log;
		web->OpenServicePage( page );
		EXPECT_TRUE( lines.empty() ) << page << ": " << ( lines.empty() ? "" : lines[ 0 ] );
		EXPECT_EQ( std::string::npos, log.Joined().find( "no level-sharing service is configured" ) ) << page;
		EXPECT_NE( std::string::npos, log.Joined().find( "ShellOpen - could not start" ) ) << page;
	}
	setenv( "PATH", keptPath.c_str(), 1 );
}

TEST_F( WebInterfaceTest, ASlowDownloadsAnswerIsNotTakenForTheUploadThatFollows )
{
	LogIn();
	OfferLevel( "slow1" );
	const std::string level = vorn::CFileSystemUtils::GetTempPath( "upload_me.png" );
	WriteLevel( level );

	// The service keeps the download waiting; the player closes the
	// connecting box and uploads, which the service answers slowly.
	ASSERT_TRUE( theServer->Control( "mode=hold" ) );
	int requests = theServer->GetRequestCount();
	web->DownloadAndPlayLevel( "slow1" );
	WaitForRequests( requests );
	ASSERT_TRUE( theServer->Control( "mode=slow&delay=1" ) );
	requests = theServer->GetRequestCount();
	web->UploadLevel( level, "Slow ramp", "", "" );
	// The download's answer comes while the upload's first step waits.
	WaitForRequests( requests );
	ASSERT_TRUE( theServer->Control( "release=1" ) );
	Answer();

	ASSERT_EQ( 3u, lines.size() ) << lines.back();
	EXPECT_NE( std::string::npos, lines[ 0 ].find( Localize( "LOL_DOWNLOADING_LEVEL..." ) ) );
	// The connecting box names the level, not the file made for it.
	EXPECT_EQ( CWebInterface::PopUpLine( "popup_connecting", { Localize( "LOL_UPLOADING_LEVEL..." ), "Slow ramp" } ),
		lines[ 1 ] );
	// The shared box, with the id the service gave in its second step.
	EXPECT_NE( std::string::npos, lines[ 2 ].find( Localize( "LOL_LEVEL_SHARED!" ) ) ) << lines[ 2 ];
	const std::string link = "web/view.php?id=";
	const size_t at = lines[ 2 ].find( link );
	ASSERT_NE( std::string::npos, at ) << lines[ 2 ];
	const std::string id = lines[ 2 ].substr( at + link.size(), lines[ 2 ].find( '"', at ) - at - link.size() );
	EXPECT_TRUE( IsValidWebId( id ) ) << lines[ 2 ];
	EXPECT_TRUE( vorn::CFileSystemUtils::FileExists( theServer->GetFolder() + "/levels/" + id + ".png" ) ) << id;
	EXPECT_EQ( 0u, Count( "DragNDropFile" ) );

	// The upload's pictures are gone with it.
	EXPECT_FALSE( vorn::CFileSystemUtils::FileExists( level ) );
	ExpectNoThumbnails();
}

TEST_F( WebInterfaceTest, ADownloadThatTimedOutSpoilsNotTheNext )
{
	LogIn();
	OfferLevel( "late1" );
	OfferLevel( "next1" );
	web->SetDownloadTimeout( 4000 );

	// The first answers after its time is up, while the second still runs.
	vorn::test::CLogCapture log;
	ASSERT_TRUE( theServer->Control( "mode=slow&delay=5.5" ) );
	int requests = theServer->GetRequestCount();
	web->DownloadAndPlayLevel( "late1" );
	WaitForRequests( requests );
	ASSERT_TRUE( theServer->Control( "delay=2" ) );
	Answer();
	ASSERT_EQ( 2u, lines.size() );
	EXPECT_NE( std::string::npos, lines[ 1 ].find( Localize( "LOL_SORRY,_DOWNLOAD_FAILED" ) ) );

	lines.clear();
	web->DownloadAndPlayLevel( "next1" );
	Answer();
	const std::string file = WebFileCache::GetSingleton()->Get( "zq://next1" );
	ASSERT_EQ( 2u, lines.size() ) << lines.back();
	EXPECT_EQ( "Game::ClosePopUp();Game::DragNDropFile(\"" + file + "\")", lines[ 1 ] );
	EXPECT_EQ( 0u, Count( Localize( "LOL_SORRY,_DOWNLOAD_FAILED" ) ) );

	// The first download's late answer is dropped with one line.
	for( int i = 0; i < 1000 && log.Joined().find( "nothing waits for any more" ) == std::string::npos; ++i )
		std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
	const std::string text = log.Joined();
	const std::string line = "The answer of a web request (download) that nothing waits for any more is dropped\n";
	const size_t dropped = text.find( line );
	ASSERT_NE( std::string::npos, dropped ) << text;
	EXPECT_EQ( std::string::npos, text.find( "nothing waits for any more", dropped + line.size() ) ) << text;
	EXPECT_EQ( std::string::npos, text.find( "Download failed, download a file" ) ) << text;
}

TEST_F( WebInterfaceTest, ADownloadedFileOpensOnlyAsALevelOrASolution )
{
	LogIn();
	// A picture whose only text names itself.
	vorn::CPngImage picture;
	picture.width = 8;
	picture.height = 8;
	picture.rgba.assign( 8 * 8 * 4, 90 );
	picture.texts.emplace_back( "WebId", "self1" );
	const std::string self = ScratchPath( "self1.png" );
	Uncache( "self1" );
	ASSERT_TRUE( vorn::WritePngFile( self, picture ) );
	ASSERT_TRUE( theServer->Control( "level=self1," + self ) );

	vorn::test::CLogCapture log;
	web->DownloadAndPlayLevel( "self1" );
	Answer();
	const std::string failed = "Game::OpenPopUp(\"popup_messagebox\", \"" + Localize( "LOL_SORRY,_DOWNLOAD_FAILED" ) +
		"\", \"Game::ClosePopUp()\")";
	ASSERT_EQ( 2u, lines.size() );
	EXPECT_EQ( failed, lines[ 1 ] );
	EXPECT_NE( std::string::npos, log.Joined().find( "neither a level nor a solution" ) );
	// It is not kept: the next try asks the service again, and fails again.
	EXPECT_FALSE( WebFileCache::GetSingleton()->Contains( "zq://self1" ) );
	lines.clear();
	const int requests = theServer->GetRequestCount();
	web->DownloadAndPlayLevel( "self1" );
	Answer();
	EXPECT_EQ( requests + 1, theServer->GetRequestCount() );
	EXPECT_EQ( ( std::vector< std::string >{ lines[ 0 ], failed } ), lines );

	// Such a picture already in the cache opens no more than a downloaded one.
	const std::string cached = vorn::CFileSystemUtils::GetAppDataPath( "cache/tempYself2.png" );
	ASSERT_TRUE( vorn::WritePngFile( cached, picture ) );
	WebFileCache::GetSingleton()->Put( "zq://self2", cached );
	lines.clear();
	web->DownloadAndPlayLevel( "self2" );
	EXPECT_EQ( std::vector< std::string >{ failed }, lines );
	EXPECT_EQ( CWebInterface::REQUEST_NONE, web->GetRequest() );
}

TEST_F( WebInterfaceTest, AnUploadIdOutsideTheRuleIsNotWrittenIntoTheLevel )
{
	LogIn();
	// A level the player chose stays where it is after the upload.
	const std::string level = ScratchPath( "chosen level.png" );
	WriteLevel( level );
	const std::string before = ReadTextFile( level );
	ASSERT_TRUE( theServer->Control( "answer=subupload_part1," +
		WebApiUrlEncode( "upload_id:../../x\";quit();\"\nupload_session:abc\n" ) ) );
	const int requests = theServer->GetRequestCount();
	vorn::test::CLogCapture log;
	web->UploadLevel( level, "Ramp", "", "" );
	Answer();
	theServer->Control( "answer=subupload_part1," );
	ASSERT_EQ( 2u, lines.size() );
	EXPECT_EQ( "Game::OpenPopUp(\"popup_messagebox\", \"" + Localize( "LOL_SORRY,_UPLOAD_FAILED" ) +
		"\", \"Game::ClosePopUp()\")", lines[ 1 ] );
	// Only the first step went out, and the level is as it was.
	EXPECT_EQ( requests + 1, theServer->GetRequestCount() );
	EXPECT_EQ( before, ReadTextFile( level ) );
	EXPECT_NE( std::string::npos, log.Joined().find( "gave the upload an id the game does not accept" ) );
	ExpectNoThumbnails();
}

TEST_F( WebInterfaceTest, ALoginWithAnIdOutsideTheRuleIsRefused )
{
	const std::string replies[] = {
		"id:7;quit()\ngame_session:abc\nusername:u\nemail:e@x\nlogged_in:1\n",
		"id:7\ngame_session:s\");quit();(\"\nusername:u\nemail:e@x\nlogged_in:1\n",
	};
	for( const std::string& reply : replies )
	{
		CWebApiData::Delete();
		lines.clear();
		ASSERT_TRUE( theServer->Control( "answer=sublogin," + WebApiUrlEncode( reply ) ) );
		web->Login( "a@b.c", "secret", false );
		Answer();
		theServer->Control( "answer=sublogin," );
		EXPECT_FALSE( CWebApiData::GetSingleton()->GetResult().loggedIn ) << reply;
		ASSERT_EQ( 2u, lines.size() ) << reply;
		EXPECT_EQ( "Game::OpenPopUp(\"popup_messagebox\", \"The level-sharing service sent an answer the game cannot use.\", "
			"\"Game::OpenPopUp(popup_login)\")", lines[ 1 ] ) << reply;
	}
}

TEST_F( WebInterfaceTest, TheUpdateCheckRunsOnceAfterTheFirstLogin )
{
	GameOptions().automaticUpdates = true;
	// The start script's game options start the task before anyone is
	// logged in: it checks nothing and stays, paused.
	vorn::CTaskFactory* tasks = vorn::CTaskFactory::GetSingleton();
	ASSERT_TRUE( tasks->StartTask( "updatedownloader", "UpdateDownloader", 100, nullptr ) );
	EXPECT_FALSE( CUpdateDownloaderTask::HasCheckStarted() );

	const std::string start = "StartTask( \"updatedownloader\", \"UpdateDownloader\" )";
	for( int login = 0; login < 2; ++login )
	{
		lines.clear();
		const int requests = theServer->GetRequestCount();
		web->Login( "a@b.c", "secret", false );
		Answer();
		ASSERT_TRUE( CWebApiData::GetSingleton()->GetResult().loggedIn );
		// The line as the console runs it.
		EXPECT_EQ( login == 0 ? 1u : 0u, Count( start ) ) << "login " << login;
		if( Count( start ) > 0 )
			tasks->StartTask( "updatedownloader", "UpdateDownloader", 100, nullptr );
		ASSERT_TRUE( CUpdateDownloaderTask::WaitForCheckForTests( 20000 ) );
		// The login, and after the first the update check.
		ASSERT_EQ( requests + ( login == 0 ? 2 : 1 ), theServer->GetRequestCount() ) << "login " << login;
		if( login == 0 )
		{
			EXPECT_NE( std::string::npos, theServer->GetRequest( requests + 2 ).find( "POST /web/?v=" ) );
		}
	}
	EXPECT_TRUE( CUpdateDownloaderTask::HasCheckStarted() );
}
