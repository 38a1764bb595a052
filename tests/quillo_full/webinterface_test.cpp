#include "quillo_full/webinterface.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/vorn/utils/xml/xmltestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "quillo_full/locales.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/utils/md5hex.h"
#include "quillo_full/utils/webapi.h"
#include "quillo_full/utils/webfilecache.h"
#include "tests/quillo_full/utils/webtestserver.h"
#include "vorn/log.h"
#include "vorn/utils/cipher/stringcipher.h"
#include "vorn/utils/filesystem/filesystemutils.h"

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
		web = CWebInterface::GetSingleton();
		lines.clear();
		web->SetLineRunner( [ this ]( const std::string& line ) { lines.push_back( line ); } );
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
	std::ofstream( cached.c_str() ) << "png";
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

TEST_F( WebInterfaceTest, WithoutAServiceTheGamePlaysOffline )
{
	// A working folder whose server file names no service, as the shipped
	// one does.
	char* kept = getcwd( nullptr, 0 );
	ASSERT_NE( nullptr, kept );
	const std::string runFolder( kept );
	free( kept );
	const std::string folder = ScratchPath( "webinterfaceoffline" );
	mkdir( folder.c_str(), 0700 );
	mkdir( ( folder + "/updates" ).c_str(), 0700 );
	WriteTextFile( folder + "/updates/server.xml", "<Server crypted=\"0\"><ServerAddress></ServerAddress></Server>" );
	ASSERT_EQ( 0, chdir( folder.c_str() ) );
	CWebApiData::Delete();
	ASSERT_TRUE( CWebApiData::GetSingleton()->GetServerAddress().empty() );

	const std::string offline = "Game::OpenPopUp(\"popup_offline\")";
	const int requests = theServer->GetRequestCount();
	const std::vector< std::function< void() > > requestsOfThePlayer = {
		[ this ]() { web->Login( "a@b.c", "secret", false ); },
		[ this ]() { web->CreateAccount( "a@b.c", "anna", "p", "p", true, false ); },
		[ this ]() { web->OpenUploadPopUp( "level.png" ); },
		[ this ]() { web->DownloadAndPlayLevel( "L1" ); },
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

	CWebApiData::Delete();
	ASSERT_EQ( 0, chdir( runFolder.c_str() ) );
}
