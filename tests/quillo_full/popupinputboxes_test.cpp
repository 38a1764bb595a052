// The pop-up boxes with inputs: login, account registration, upload and
// options. Each test runs in a working folder and HOME of its own (the
// boxes' pictures and font linked in from the repository), with tasks
// "Game" and "Audio" that note the lines sent to them and a recorder in
// place of the level-sharing service.

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/accountrequests.h"
#include "quillo_full/locales.h"
#include "quillo_full/loginbox.h"
#include "quillo_full/messagebox.h"
#include "quillo_full/offlinebox.h"
#include "quillo_full/optionsbox.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/registerbox.h"
#include "quillo_full/uploadbox.h"
#include "quillo_full/utils/md5hex.h"
#include "quillo_full/utils/webapi.h"
#include "quillo_full/webinterface.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/gfx/opengl/globalopengl.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/localization/localization.h"

using namespace quillo;
using vorn::CRect;
using vorn::test::ClickOn;
using vorn::ui::CTextInputWidget;

namespace {

namespace fs = std::filesystem;

typedef IPopUpWindow::Position Position;

// The lines that reached the tasks "Game" and "Audio", with their task.
std::vector< std::string > theLines;

// The integer parameter does nothing but make each instance a class of its own, so the static name
// below exists once for "Game" and once for "Audio". The factory makes the tasks from their type,
// and the fixture has no object to hand a name to, so it sets the static before it starts them.
template< int >
class CNotingTask : public vorn::CTask
{
public:
	void Update() override { }
	// Puts the task's name back in front of the line, so both tasks can share one list and a test
	// can still tell them apart: "SetEffectVolume(0.5)" sent to "Audio" is noted as
	// "Audio::SetEffectVolume(0.5)". Nothing is carried out; true reports the line as handled.
	bool HandleConsoleCommand( const std::string& line ) override
	{
		theLines.push_back( ourName + "::" + line );
		return true;
	}
	static inline std::string ourName;
};

typedef CNotingTask< 0 > CNotingGameTask;
typedef CNotingTask< 1 > CNotingAudioTask;

struct SLogin
{
	std::string email;
	std::string password;
};

struct SAccount
{
	std::string email, userName, password, passwordAgain;
	bool terms;
	bool welcome;
};

struct SUpload
{
	std::string file, name, description, tags;
};

// Stands in for the service: each call is copied into its list in the order it came, and nothing
// is answered. A box therefore gets no reply that would close it or open another, which is why the
// tests can submit the same box several times and count the entries afterwards.
class CRecordedRequests : public IAccountRequests
{
public:
	void Login( const std::string& email, const std::string& password ) override { logins.push_back( { email, password } ); }
	void CreateAccount( const std::string& email, const std::string& userName, const std::string& password,
		const std::string& passwordAgain, bool termsAccepted, bool welcomeMode ) override
	{
		accounts.push_back( { email, userName, password, passwordAgain, termsAccepted, welcomeMode } );
	}
	void UploadLevel( const std::string& levelFile, const std::string& name, const std::string& description,
		const std::string& tags ) override
	{
		uploads.push_back( { levelFile, name, description, tags } );
	}
	void OpenServicePage( const std::string& page ) override { pages.push_back( page ); }

	std::vector< SLogin > logins;
	std::vector< SAccount > accounts;
	std::vector< SUpload > uploads;
	std::vector< std::string > pages;
};

// The texts given to the options box's notice opener. The opener is a plain function that carries
// no state of its own, so the list has to be a global; SetUp empties it for each test.
std::vector< std::string > theNotices;

void NoteNotice( const std::string& text )
{
	theNotices.push_back( text );
}

// Holds just the few entries the tests look at: the language's own name, the Close button, the
// Language label and the notice after a change. The tests that need a second language write it to
// data/locales/fi.xml and then call ResetLocales().
const char* const FINNISH =
	"<LocalizationData language=\"Suomi\">\n"
	"  <Entry id=\"LOL_LOCALE\">Suomi</Entry>\n"
	"  <Entry id=\"LOL_CLOSE\">Sulje</Entry>\n"
	"  <Entry id=\"LOL_LANGUAGE\">Kieli</Entry>\n"
	"  <Entry id=\"LOL_LANGUAGE_CHANGE_MESSAGE\">Uusi kieli nakyy kaikkialla, kun peli alkaa uudelleen.</Entry>\n"
	"</LocalizationData>\n";

class InputBoxTest : public vorn::test::CUiTest
{
protected:
	// Order matters here. The folder is entered before any relative path such as "data/locales" is
	// used, so those paths fall in the test's own folder, while the repository is reached through
	// StartFolder(). The global hooks come last, and their former values are kept for TearDown.
	void SetUp() override
	{
		CUiTest::SetUp();
		folders.Enter();
		const fs::path repository = folders.StartFolder();
		// The locales folder is a real one with a copy of en.xml, unlike the linked folders below.
		// Tests add a fi.xml to it, and through a link that file would land in the repository.
		fs::create_directories( "data/locales" );
		for( const char* shared : { "gfx", "fonts", "sfx" } )
			fs::create_directory_symlink( repository / "data" / shared, fs::path( "data" ) / shared );
		fs::copy_file( repository / "data/locales/en.xml", "data/locales/en.xml" );
		// Languages and texts loaded before the change of folder are dropped, so that they are
		// looked up again from here. The stored language is set as well, because a test that
		// changes it through the options box leaves the new value behind in the global options.
		ResetLocales();
		vorn::CLocalization::DeleteSingleton();
		GameOptions().language = "en";

		vorn::CTaskFactory* factory = vorn::CTaskFactory::GetSingleton();
		// The tasks are started once and used again by a later test that finds "Game" still there;
		// "Audio" is not looked for separately, as the two are started together. The names must be
		// set before the start, or a line could be noted without its prefix.
		if( factory->FindTask( "Game" ) == nullptr )
		{
			CNotingGameTask::ourName = "Game";
			CNotingAudioTask::ourName = "Audio";
			factory->GetMakers().Register< CNotingGameTask >( "quillo_inputboxes_game" );
			factory->GetMakers().Register< CNotingAudioTask >( "quillo_inputboxes_audio" );
			factory->StartTask( "quillo_inputboxes_game", "Game", 0, nullptr );
			factory->StartTask( "quillo_inputboxes_audio", "Audio", 0, nullptr );
		}
		theLines.clear();
		theNotices.clear();
		// The installed pointer refers to a member of this fixture, so the former one must be back
		// in place before the fixture is destroyed. TearDown does that, also for tests that
		// install nullptr or another opener in between.
		myRequests = SetAccountRequests( &requests );
		myNotices = COptionsBox::SetNoticeOpener( &NoteNotice );
		web = CWebInterface::GetSingleton();
		// Lines the web interface would run are noted whole and not run. They carry their "Game::"
		// already, so they look the same in the list as those that come through the noting tasks.
		web->SetLineRunner( []( const std::string& line ) { theLines.push_back( line ); } );
		// The boxes are made above the desktop, the login box at y -300 for one, and the
		// registration box in welcome mode stands at 543 with a width of 493 and so ends at 1036.
		// A desktop that kept its children inside would move them and spoil the positions
		// compared.
		Desktop()->SetKeepChildrenInside( false );
	}

	// The web interface goes before the hooks are put back and the folder is left, and the base
	// fixture's part comes last, the reverse of SetUp. The noting tasks are not stopped here;
	// SetUp looks for them again.
	void TearDown() override
	{
		CWebInterface::Delete();
		COptionsBox::SetNoticeOpener( myNotices );
		SetAccountRequests( myRequests );
		ResetLocales();
		vorn::CLocalization::DeleteSingleton();
		folders.Leave();
		CUiTest::TearDown();
	}

	// The box slid in as the handler would have it.
	template< class Box >
	static Box* Shown( Box* box )
	{
		// Calls Update on the box itself without advancing the clock, a step for each call. The
		// cap of 100 keeps a box that never arrives from hanging the test. The same pointer is
		// returned, so the call can wrap a new expression, and ownership stays with the caller.
		box->SlideIn();
		for( int i = 0; i < 100 && box->IsMoving(); ++i )
			box->Update();
		return box;
	}

	// Keys reach the widget that has the keyboard focus, as the ui task
	// sends them; the test names the input it means to type into.
	static void Press( vorn::ui::CWidget* focused, int key, int character = 0 )
	{
		// A wrong focus is reported but does not stop the key, which then goes to whichever widget
		// has the focus. Without a character, a key below 128 stands for itself and a higher one
		// carries 0; an accented letter is sent as key 0 with its character, as in Press( input,
		// 0, 0xE9 ).
		EXPECT_EQ( focused, vorn::ui::GetFocusedWidget() ) << "a key for an input without the focus";
		vorn::ui::CKeyboardEvent event( vorn::ui::EVENT_KEY_DOWN, key, character != 0 ? character : ( key < 128 ? key : 0 ) );
		vorn::ui::SendToKeyboardFocus( &event );
	}

	// Sends one key for each byte, so the text should be plain ASCII. A letter that takes two
	// bytes in UTF-8 would arrive as two keys; the test that needs one calls Press with the
	// character's code instead.
	static void Type( CTextInputWidget* focused, const std::string& text )
	{
		for( char c : text )
			Press( focused, static_cast< unsigned char >( c ), c );
	}

	// Reads what is drawn, not what the widget holds: for a password input this gives the stars
	// while GetText() gives the letters. The marker text keeps a widget without a sprite from
	// passing for one whose text is empty.
	static std::string TextOf( const vorn::ui::CWidget* widget )
	{
		return widget != nullptr && widget->GetSprite().IsValid() ? widget->GetSprite()->GetText() : std::string( "<no sprite>" );
	}

	// The box's children from the first made to the last (the widget keeps
	// its frontmost, the last made, first).
	static std::vector< vorn::ui::CWidget* > InOrderMade( const vorn::ui::CWidget& box )
	{
		return std::vector< vorn::ui::CWidget* >( box.GetChildren().rbegin(), box.GetChildren().rend() );
	}

	// One expected child. The rectangle counts from the box's top left corner, so the same table
	// holds wherever the box stands on its way in.
	struct SChild
	{
		const char* name;
		CRect< int > rect;
		std::string text;
	};

	// Compares in the order the children were made, which is also the order from back to front.
	// The count is asserted first, because the loop indexes both lists by the same number; a
	// failed assert leaves this helper, not the test that called it.
	static void ExpectChildren( const vorn::ui::CWidget& box, const std::vector< SChild >& expected )
	{
		const std::vector< vorn::ui::CWidget* > made = InOrderMade( box );
		ASSERT_EQ( expected.size(), made.size() );
		for( size_t i = 0; i < expected.size(); ++i )
		{
			SCOPED_TRACE( "child " + std::to_string( i ) );
			EXPECT_EQ( expected[ i ].name, made[ i ]->GetName() );
			CRect< int > rect = made[ i ]->GetRect();
			// Children keep desktop coordinates, so the box's place is taken off first. The login
			// box's address input, made at y -185 in a box at -300, comes out at 115, and its x of
			// 349 less 276 gives 73.
			rect.x -= box.GetRect().x;
			rect.y -= box.GetRect().y;
			EXPECT_EQ( expected[ i ].rect, rect );
			EXPECT_EQ( box.GetSpriteAdapter(), made[ i ]->GetSpriteAdapter() );
			EXPECT_TRUE( made[ i ]->GetSprite().IsValid() );
			EXPECT_EQ( expected[ i ].text, TextOf( made[ i ] ) );
		}
	}

	std::vector< std::string > LinesTo( const std::string& space ) const
	{
		std::vector< std::string > lines;
		for( const std::string& line : theLines )
		{
			// Compares the prefix with both colons, six characters for "Game", so a task whose
			// name merely begins with the same letters is not taken in. A line shorter than the
			// prefix simply differs. The order of arrival is kept.
			if( line.compare( 0, space.size() + 2, space + "::" ) == 0 )
				lines.push_back( line );
		}
		return lines;
	}

	static std::string UserInfoText( const quillo::test::CProgressFolders& folders )
	{
		return quillo::test::ReadFile( folders.UserFile( "updates/userinfo.xml" ) );
	}

	quillo::test::CProgressFolders folders;
	CRecordedRequests requests;
	CWebInterface* web = nullptr;

private:
	IAccountRequests* myRequests = nullptr;
	COptionsBox::NoticeOpener myNotices = nullptr;
};

vorn::ui::CWidget* Focused()
{
	return vorn::ui::GetFocusedWidget();
}

} // namespace

// --- login ------------------------------------------------------------------

TEST_F( InputBoxTest, LoginBoxIsBuiltInOrderWithTheCursorInTheEmptyAddress )
{
	// The box is not slid in here, so its rectangle is the hidden place at y -300, while the shown
	// position already says 250. The focus checked at the end was therefore given while the box
	// was being made.
	std::unique_ptr< CLoginBox > box( new CLoginBox( Desktop() ) );
	EXPECT_EQ( "login_box", box->GetName() );
	EXPECT_EQ( CRect< int >( 276, -300, 472, 261 ), box->GetRect() );
	EXPECT_EQ( Position( 276, 250 ), box->GetShownPosition() );
	ExpectChildren( *box, {
		{ "login_decoration", CRect< int >( 0, 0, 130, 51 ), "" },
		{ "login_decoration", CRect< int >( 64, 51, 365, 30 ), Localize( "LOL_YOU_MUST_BE" ) },
		{ "login_decoration", CRect< int >( 73, 98, 145, 21 ), "E-mail" },
		{ "login_decoration", CRect< int >( 250, 98, 145, 21 ), "Password" },
		{ "input", CRect< int >( 73, 115, 148, 26 ), "" },
		{ "input", CRect< int >( 250, 115, 148, 26 ), "" },
		{ "play offline", CRect< int >( 56, 218, 148, 43 ), "Play offline" },
		{ "register", CRect< int >( 211, 218, 109, 43 ), "Register" },
		{ "login", CRect< int >( 324, 218, 109, 43 ), "Log in" },
		{ "remember_me", CRect< int >( 74, 146, 200, 50 ), "Remember me" },
		{ "trouble", CRect< int >( 64, 186, 341, 21 ), "Trouble signing in?" },
	} );
	// The decorations are the first four children in the table above, the title picture and three
	// labels; the inputs and buttons are not among them.
	EXPECT_EQ( 4u, box->GetDecorations().size() );
	EXPECT_FALSE( box->GetEmailInput()->GetPasswordMode() );
	EXPECT_TRUE( box->GetPasswordInput()->GetPasswordMode() );
	EXPECT_FALSE( box->GetRememberMe()->IsChecked() );
	EXPECT_EQ( box->GetEmailInput(), Focused() );
}

// The user info is filled in before the box is made, as the box takes the address and the tick
// from it while it is built. The remembered password is never put in its input, which stays empty
// and gets the cursor.
TEST_F( InputBoxTest, LoginBoxShowsTheRememberedAddressWithTheCursorInThePassword )
{
	web->GetUserInfo().email = "anna@example.com";
	web->GetUserInfo().rememberMe = true;
	std::unique_ptr< CLoginBox > box( new CLoginBox( Desktop() ) );
	EXPECT_EQ( "anna@example.com", box->GetEmailInput()->GetText() );
	EXPECT_TRUE( box->GetRememberMe()->IsChecked() );
	EXPECT_EQ( "", box->GetPasswordInput()->GetText() );
	EXPECT_EQ( box->GetPasswordInput(), Focused() );
}

TEST_F( InputBoxTest, LoginBoxTabsBothWaysAndEveryLoginHandsOverWhatWasTyped )
{
	std::unique_ptr< CLoginBox > box( Shown( new CLoginBox( Desktop() ) ) );
	Type( box->GetEmailInput(), "a@b.c" );
	Press( box->GetEmailInput(), CTextInputWidget::KEY_TAB );
	EXPECT_EQ( box->GetPasswordInput(), Focused() );
	Type( box->GetPasswordInput(), "pass word" );
	// Nine characters were typed, the space among them, and nine stars are shown. The login
	// requests further down still carry the text as typed.
	EXPECT_EQ( "*********", TextOf( box->GetPasswordInput() ) );
	Press( box->GetPasswordInput(), CTextInputWidget::KEY_TAB );
	EXPECT_EQ( box->GetEmailInput(), Focused() );

	// Three ways to log in: Return in the address, Return in the password and the button. The Tab
	// between them is needed because Press expects the named input to have the focus. The recorder
	// leaves the box as it is, so the same texts are handed over three times.
	Press( box->GetEmailInput(), CTextInputWidget::KEY_RETURN );
	Press( box->GetEmailInput(), CTextInputWidget::KEY_TAB );
	Press( box->GetPasswordInput(), CTextInputWidget::KEY_RETURN );
	box->GetLoginButton()->myOnClicked.Emit();
	ASSERT_EQ( 3u, requests.logins.size() );
	for( const SLogin& login : requests.logins )
	{
		EXPECT_EQ( "a@b.c", login.email );
		EXPECT_EQ( "pass word", login.password );
	}
	EXPECT_TRUE( theLines.empty() );
}

TEST_F( InputBoxTest, LoginBoxLinksAndButtons )
{
	std::unique_ptr< CLoginBox > box( new CLoginBox( Desktop() ) );
	// Still at its hidden place: sliding, Escape is ignored.
	box->SlideIn();
	// One step is enough to have the box under way but not in its place, which is the state in
	// which Escape must do nothing. After Shown has brought it in, the same key from the password
	// input does close it.
	box->Update();
	ASSERT_TRUE( box->IsMoving() );
	Press( box->GetEmailInput(), CTextInputWidget::KEY_ESCAPE );
	EXPECT_FALSE( box->IsDone() );
	Shown( box.get() );
	Press( box->GetEmailInput(), CTextInputWidget::KEY_TAB );
	Press( box->GetPasswordInput(), CTextInputWidget::KEY_ESCAPE );
	EXPECT_TRUE( box->IsDone() );

	// Emit calls what is connected to the signal directly, without a pointer event, so it works
	// although the box is already done. The link goes to the account requests, the two buttons
	// send lines to "Game"; none of the three counts as a login.
	box->GetTroubleLink()->myOnClicked.Emit();
	box->GetRegisterButton()->myOnClicked.Emit();
	box->GetPlayOfflineButton()->myOnClicked.Emit();
	EXPECT_EQ( std::vector< std::string >( { "lost_password.php" } ), requests.pages );
	EXPECT_EQ( std::vector< std::string >( { "Game::OpenPopUp(popup_register)", "Game::OpenPopUp(popup_offline)" } ), theLines );
	EXPECT_TRUE( requests.logins.empty() );
}

// Playing offline declines the account offer: the welcome picture, which
// points at the sign-up box beside it, goes with it. Going back to log in
// keeps the offer.
TEST_F( InputBoxTest, PlayingOfflineDeclinesTheAccountOffer )
{
	// Cancel comes first and its line is cleared before the other button is tried, so each list
	// holds just what one button sent. Going back to the login box must not send
	// SkipRegisteration, as that line gives up the offer.
	std::unique_ptr< COfflineBox > box( Shown( new COfflineBox( Desktop() ) ) );
	box->GetCancelButton()->myOnClicked.Emit();
	EXPECT_EQ( std::vector< std::string >( { "Game::OpenPopUp(popup_login)" } ), theLines );
	theLines.clear();
	box->GetPlayOfflineButton()->myOnClicked.Emit();
	EXPECT_EQ( std::vector< std::string >( { "Game::SkipRegisteration()" } ), theLines );
	EXPECT_TRUE( box->IsDone() );
}

// The trouble link and the terms of use are pages of the service: with
// none configured (the shipped server file names none) each shows the
// offline box, as logging in does, and no error is logged.
TEST( ServicePageTest, WithoutAServiceThePagesShowTheOfflineBox )
{
	// This test has no fixture, so it reads the server file from the folder the tests were started
	// in. With nullptr installed, AccountRequests() falls back to the web interface itself, and
	// the log line checked below is written by it.
	IAccountRequests* const before = SetAccountRequests( nullptr );
	ASSERT_TRUE( CWebApiData::GetSingleton()->GetUpdateServer().empty() ) << "the repository's server file names a service";
	std::vector< std::string > lines;
	CWebInterface::GetSingleton()->SetLineRunner( [ &lines ]( const std::string& line ) { lines.push_back( line ); } );
	for( const char* page : { "terms_of_use.php", "lost_password.php" } )
	{
		SCOPED_TRACE( page );
		lines.clear();
		vorn::test::CLogCapture log;
		AccountRequests().OpenServicePage( page );
		EXPECT_EQ( std::vector< std::string >{ "Game::OpenPopUp(\"popup_offline\")" }, lines );
		// The comparison relies on the log's levels rising with their gravity: whatever lies below
		// LINE_ERROR, such as the notice that no service is configured, is accepted.
		for( const auto& line : log.Lines() )
			EXPECT_LT( line.second, vorn::CLog::LINE_ERROR ) << line.first;
		EXPECT_TRUE( log.Contains( "CWebInterface::OpenServicePage - no level-sharing service is configured, the game plays offline" ) )
			<< log.Joined();
	}
	// The line runner holds a reference to the local list above, so the interface has to go before
	// this function returns; a later line would otherwise be written to a list that no longer
	// exists.
	CWebInterface::Delete();
	SetAccountRequests( before );
}

// Four ways for the box to go, each starting from the same remembered player. The box writes the
// file in its destructor, and a web interface made afresh then reads it back, which shows what the
// next start of the game would see.
TEST_F( InputBoxTest, LoginBoxWritesTheUserInfoWhenItGoes )
{
	const std::string previous = MD5HexString( "earlier secret" );
	struct
	{
		const char* name;
		const char* typedEmail;
		const char* typedPassword;
		bool remember;
		bool passwordElement;
		std::string rememberedPassword;
		// The address the next start shows: without remember-me the player
		// asked to keep none, not even the one remembered before.
		const char* rememberedEmail;
	} cases[] = {
		{ "remember-me off", "new@example.com", "password", false, false, "", "" },
		{ "remember-me off, no address", "", "password", false, false, "", "" },
		{ "remember-me on", "new@example.com", "password", true, true, "5f933566e6a228758725650790720349", "new@example.com" },
		{ "remember-me on, no password typed", "new@example.com", "", true, true, previous, "new@example.com" },
	};
	// The user info is set again in each round because the round before ended with a new web
	// interface that had read its own file. The old address and hash must be there so that
	// forgetting them can be told from never having had them.
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.name );
		web->GetUserInfo().email = "old@example.com";
		web->GetUserInfo().password = previous;
		web->GetUserInfo().rememberMe = true;
		vorn::test::CLogCapture log;
		{
			// The inner braces are the point: the destructor at their end writes the file, and the
			// log capture declared outside them also hears what is written to the log during that.
			// What a password leaves behind is its MD5 hex, and with none typed the earlier one
			// stays.
			CLoginBox box( Desktop() );
			box.GetEmailInput()->SetText( c.typedEmail );
			box.GetPasswordInput()->SetText( c.typedPassword );
			box.GetRememberMe()->SetChecked( c.remember );
		}
		const std::string file = folders.UserFile( "updates/userinfo.xml" );
		struct stat info;
		ASSERT_EQ( 0, stat( file.c_str(), &info ) );
		// The mask drops the bits for the kind of file and leaves the permissions: the owner may
		// read and write, nobody else may do either.
		EXPECT_EQ( 0600u, info.st_mode & 0777u );
		const std::string text = UserInfoText( folders );
		EXPECT_EQ( c.passwordElement, text.find( "<Password" ) != std::string::npos ) << text;
		// Scrambled in the file, and never in the log.
		for( const std::string& secret : { std::string( "new@example.com" ), std::string( "old@example.com" ), previous,
				 std::string( "5f933566e6a228758725650790720349" ), std::string( "password" ) } )
		{
			// The search minds upper and lower case, so the word "password" is not found in the
			// element name "Password" that the file holds when remember-me is on. A lower case
			// name in the file would make this fail with no secret in it.
			EXPECT_EQ( std::string::npos, text.find( secret ) ) << secret;
			EXPECT_EQ( std::string::npos, log.Joined().find( secret ) ) << secret;
		}

		// This run's login box shows what was typed, whatever the box.
		EXPECT_EQ( c.typedEmail, web->GetUserInfo().email );
		// What the next start reads.
		CWebInterface::Delete();
		// Asking for the singleton after deleting it makes a new one that has only the file to go
		// by. The pointer kept by the fixture must be taken anew as well, since the old one points
		// to the deleted object.
		web = CWebInterface::GetSingleton();
		EXPECT_EQ( c.rememberedEmail, web->GetUserInfo().email );
		EXPECT_EQ( c.remember, web->GetUserInfo().rememberMe );
		EXPECT_EQ( c.rememberedPassword, web->GetUserInfo().password );
	}
}

// --- registration -----------------------------------------------------------

TEST_F( InputBoxTest, RegisterBoxPlaceAndModeComeFromTheRequest )
{
	// Both coordinates must be given and not empty for the box to be in welcome mode; with one, or
	// with an empty second, it stands at its usual place and Skip leads back to the login box.
	// Fractions are kept in the position and cut off in the rectangle, so 543.9 gives x 543.
	struct
	{
		std::vector< std::string > texts;
		Position shown;
		bool welcome;
		const char* skipLine;
	} cases[] = {
		{ {}, Position( 265, 250 ), false, "Game::OpenPopUp(popup_login)" },
		{ { "543" }, Position( 265, 250 ), false, "Game::OpenPopUp(popup_login)" },
		{ { "543", "" }, Position( 265, 250 ), false, "Game::OpenPopUp(popup_login)" },
		{ { "543", "371" }, Position( 543, 371 ), true, "Game::SkipRegisteration()" },
		{ { "543.9", "371.5" }, Position( 543.9f, 371.5f ), true, "Game::SkipRegisteration()" },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.texts.size() );
		theLines.clear();
		// The box is made by the registered maker, the way a request by kind reaches it, so that
		// the reading of the texts is tested too. The maker's result belongs to the caller, here
		// the unique_ptr, and the cast only looks at it.
		std::unique_ptr< IPopUpWindow > window( FindPopUpWindowMaker( POPUP_REGISTER )( c.texts ) );
		CRegisterBox* box = dynamic_cast< CRegisterBox* >( window.get() );
		ASSERT_NE( nullptr, box );
		EXPECT_EQ( c.welcome, box->IsWelcomeMode() );
		EXPECT_EQ( c.shown, box->GetShownPosition() );
		EXPECT_EQ( Position( c.shown.x, -400 ), box->GetHiddenPosition() );
		EXPECT_EQ( CRect< int >( static_cast< int >( c.shown.x ), -400, 493, 314 ), box->GetRect() );
		// A close request while it slides in only declines the offer.
		box->SlideIn();
		box->Update();
		box->OnEscPressed();
		box->Close();
		EXPECT_FALSE( box->IsDone() );
		box->GetSkipButton()->myOnClicked.Emit();
		// In welcome mode the Escape and the Close above have each sent the line that declines,
		// and the Skip button sends it a third time: three equal lines. Otherwise the two requests
		// sent nothing during the slide, and the button's line for the login box stands alone.
		std::vector< std::string > expected;
		if( c.welcome )
			expected.insert( expected.end(), 2, "Game::SkipRegisteration()" );
		expected.push_back( c.skipLine );
		EXPECT_EQ( expected, theLines );
		// In its place, the Escape of its inputs closes it; in welcome mode
		// it declines the offer as Skip does, and the box stays, Escape
		// through the handler too, until its page closes it.
		Shown( box );
		theLines.clear();
		box->Close();
		EXPECT_EQ( !c.welcome, box->IsDone() );
		EXPECT_EQ( !c.welcome, box->ClosesOnEscape() );
		EXPECT_EQ( c.welcome ? std::vector< std::string >{ "Game::SkipRegisteration()" } : std::vector< std::string >{}, theLines );
	}
}

TEST_F( InputBoxTest, RegisterBoxIsBuiltInOrderAndWelcomePlacesItAsked )
{
	// The handler owns the box and starts its slide, so the box is neither deleted here nor slid
	// in by Shown. The children are compared before the first step, which their box-relative
	// rectangles allow.
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_REGISTER, { "543", "371" } ) );
	CRegisterBox* box = dynamic_cast< CRegisterBox* >( handler.GetCurrentWindow() );
	ASSERT_NE( nullptr, box );
	EXPECT_EQ( "register_box", box->GetName() );
	ExpectChildren( *box, {
		{ "login_decoration", CRect< int >( 0, 0, 204, 52 ), "" },
		{ "login_decoration", CRect< int >( 80, 57, 340, 60 ), Localize( "LOL_CREATE_YOUR_ACCOUNT" ) },
		{ "login_decoration", CRect< int >( 83, 104, 172, 21 ), "E-mail address" },
		{ "login_decoration", CRect< int >( 259, 104, 172, 21 ), "User name" },
		{ "login_decoration", CRect< int >( 83, 162, 172, 21 ), "Password" },
		{ "login_decoration", CRect< int >( 259, 162, 172, 21 ), Localize( "LOL_RE-TYPE_PASSWORD" ) },
		{ "input", CRect< int >( 83, 123, 148, 26 ), "" },
		{ "input", CRect< int >( 259, 123, 148, 26 ), "" },
		{ "input", CRect< int >( 83, 180, 148, 26 ), "" },
		{ "input", CRect< int >( 259, 180, 148, 26 ), "" },
		{ "remember_me", CRect< int >( 83, 229, 200, 25 ), "" },
		{ "trouble", CRect< int >( 112, 229, 318, 21 ), "I agree to the terms of use" },
		{ "cancel", CRect< int >( 237, 272, 109, 43 ), "Skip" },
		{ "register", CRect< int >( 356, 272, 109, 43 ), "Submit" },
	} );
	EXPECT_TRUE( box->GetPasswordInput()->GetPasswordMode() );
	EXPECT_TRUE( box->GetRepeatInput()->GetPasswordMode() );
	EXPECT_FALSE( box->GetUserNameInput()->GetPasswordMode() );
	EXPECT_EQ( box->GetEmailInput(), Focused() );

	// Nineteen steps from (543, -400) to (543, 371), beyond the right edge.
	int steps = 0;
	// Counts the handler's updates until the box says it no longer moves. At that moment its
	// rectangle is still a pixel short, at y 370 instead of 371.
	for( ; steps < 100 && box->IsMoving(); ++steps )
	{
		Advance( 17 );
		handler.Update();
	}
	EXPECT_EQ( 19, steps );
	EXPECT_EQ( CRect< int >( 543, 370, 493, 314 ), box->GetRect() );
	// The next step stores the place itself without a move.
	Advance( 17 );
	handler.Update();
	EXPECT_EQ( Position( 543, 371 ), box->GetCurrentPosition() );
	EXPECT_EQ( CRect< int >( 543, 370, 493, 314 ), box->GetRect() );

	box->GetTermsLink()->myOnClicked.Emit();
	EXPECT_EQ( std::vector< std::string >( { "terms_of_use.php" } ), requests.pages );
}

TEST_F( InputBoxTest, RegisterBoxTabWrapsAndReturnInEveryInputSubmits )
{
	// Typing with a Tab after each input goes round the four and must end at the first. Each
	// Return is again followed by a Tab, so each input submits once; with the button that makes
	// five requests, all with the same form.
	std::unique_ptr< CRegisterBox > box( Shown( new CRegisterBox( Desktop(), Position( 265, 250 ), false ) ) );
	CTextInputWidget* const inputs[] = { box->GetEmailInput(), box->GetUserNameInput(), box->GetPasswordInput(), box->GetRepeatInput() };
	const char* const typed[] = { "a@b.c", "anna", "secret", "secret" };
	for( int i = 0; i < 4; ++i )
	{
		ASSERT_EQ( inputs[ i ], Focused() ) << i;
		Type( inputs[ i ], typed[ i ] );
		Press( inputs[ i ], CTextInputWidget::KEY_TAB );
	}
	EXPECT_EQ( inputs[ 0 ], Focused() );
	EXPECT_EQ( "******", TextOf( box->GetRepeatInput() ) );
	box->GetTermsCheckbox()->SetChecked( true );

	for( CTextInputWidget* input : inputs )
	{
		Press( input, CTextInputWidget::KEY_RETURN );
		Press( input, CTextInputWidget::KEY_TAB );
	}
	box->GetSubmitButton()->myOnClicked.Emit();
	ASSERT_EQ( 5u, requests.accounts.size() );
	for( const SAccount& account : requests.accounts )
	{
		EXPECT_EQ( "a@b.c", account.email );
		EXPECT_EQ( "anna", account.userName );
		EXPECT_EQ( "secret", account.password );
		EXPECT_EQ( "secret", account.passwordAgain );
		EXPECT_TRUE( account.terms );
		EXPECT_FALSE( account.welcome );
	}
	// The form was kept at the submit.
	EXPECT_EQ( "anna", web->GetRegisterForm().userName );
	EXPECT_TRUE( web->GetRegisterForm().termsAccepted );
}

TEST_F( InputBoxTest, RegisterBoxComesBackAsTypedAfterDifferentPasswords )
{
	// Takes the recorder out, so the submit reaches the web interface's own handling of the form.
	// The passwords differ, and what comes out is a line for a message box whose command opens the
	// registration box again at 543, 371, its place in welcome mode.
	SetAccountRequests( nullptr );
	{
		std::unique_ptr< CRegisterBox > box( Shown( new CRegisterBox( Desktop(), Position( 543, 371 ), true ) ) );
		box->GetEmailInput()->SetText( "a@b.c" );
		box->GetUserNameInput()->SetText( "anna" );
		box->GetPasswordInput()->SetText( "secret" );
		box->GetRepeatInput()->SetText( "secret2" );
		box->GetTermsCheckbox()->SetChecked( true );
		box->GetSubmitButton()->myOnClicked.Emit();
	}
	ASSERT_EQ( 1u, theLines.size() );
	EXPECT_EQ( CWebInterface::PopUpLine( "popup_messagebox", { Localize( "LOL_SORRY,_BUT_YOUR" ),
		"Game::OpenPopUpSoft(popup_register, 543, 371)" } ), theLines[ 0 ] );

	// The first box is gone by now, so what the new one shows can only come from the form kept in
	// the web interface, both passwords and the tick included.
	std::unique_ptr< CRegisterBox > again( new CRegisterBox( Desktop(), Position( 543, 371 ), true ) );
	EXPECT_EQ( "a@b.c", again->GetEmailInput()->GetText() );
	EXPECT_EQ( "anna", again->GetUserNameInput()->GetText() );
	EXPECT_EQ( "secret", again->GetPasswordInput()->GetText() );
	EXPECT_EQ( "secret2", again->GetRepeatInput()->GetText() );
	EXPECT_TRUE( again->GetTermsCheckbox()->IsChecked() );

	// Typed into and closed without a submit, the box still keeps it.
	again->GetUserNameInput()->SetText( "anna2" );
	again->GetTermsCheckbox()->SetChecked( false );
	// The destructor stores the form, so the box has to go before the web interface is asked. The
	// changes made just above were never submitted.
	again.reset();
	EXPECT_EQ( "anna2", web->GetRegisterForm().userName );
	EXPECT_FALSE( web->GetRegisterForm().termsAccepted );
}

// --- upload -----------------------------------------------------------------

TEST_F( InputBoxTest, UploadBoxIsBuiltInOrderForItsLevel )
{
	// The box is made at x 276 but shown at 274, so on its way down it also shifts two pixels to
	// the left. That is why the rectangle and the shown position below do not agree in x.
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_UPLOAD, { "levels/mine.png" } ) );
	CUpload* box = dynamic_cast< CUpload* >( handler.GetCurrentWindow() );
	ASSERT_NE( nullptr, box );
	EXPECT_EQ( "upload_lox", box->GetName() );
	EXPECT_EQ( "levels/mine.png", box->GetLevelFile() );
	EXPECT_EQ( CRect< int >( 276, -550, 477, 487 ), box->GetRect() );
	EXPECT_EQ( Position( 274, 170 ), box->GetShownPosition() );
	ExpectChildren( *box, {
		{ "login_decoration", CRect< int >( 0, 0, 313, 59 ), "" },
		{ "login_decoration", CRect< int >( 83, 62, 337, 69 ), Localize( "LOL_TIME_TO_SHARE" ) },
		{ "login_decoration", CRect< int >( 83, 133, 337, 21 ), "Level name" },
		{ "login_decoration", CRect< int >( 83, 198, 337, 21 ), "Description" },
		{ "login_decoration", CRect< int >( 83, 345, 337, 21 ), "Tags" },
		{ "login_decoration", CRect< int >( 83, 394, 337, 21 ), "Separate tags with commas" },
		{ "input", CRect< int >( 83, 153, 321, 26 ), "" },
		{ "input", CRect< int >( 83, 218, 320, 108 ), "" },
		{ "input", CRect< int >( 83, 366, 321, 26 ), "" },
		{ "register", CRect< int >( 234, 444, 109, 43 ), "Cancel" },
		{ "register", CRect< int >( 354, 444, 109, 43 ), "Upload" },
	} );
	EXPECT_EQ( box->GetNameInput(), Focused() );
	// Cancel while it slides in: done at once.
	Advance( 17 );
	handler.Update();
	ASSERT_TRUE( box->IsMoving() );
	box->GetCancelButton()->myOnClicked.Emit();
	EXPECT_TRUE( box->IsDone() );
}

TEST_F( InputBoxTest, UploadBoxUploadsFromNameTagsAndButtonButNotFromTheDescription )
{
	std::unique_ptr< CUpload > box( Shown( new CUpload( Desktop(), "levels/mine.png" ) ) );
	// Tab goes round the three inputs.
	Press( box->GetNameInput(), CTextInputWidget::KEY_TAB );
	EXPECT_EQ( box->GetDescriptionInput(), Focused() );
	Press( box->GetDescriptionInput(), CTextInputWidget::KEY_TAB );
	EXPECT_EQ( box->GetTagsInput(), Focused() );
	Press( box->GetTagsInput(), CTextInputWidget::KEY_TAB );
	EXPECT_EQ( box->GetNameInput(), Focused() );

	// Empty texts go as they are.
	Press( box->GetNameInput(), CTextInputWidget::KEY_TAB );
	// Return in the description sends nothing, unlike in the other two inputs. It leaves no line
	// break either, as the description in the upload that follows is still empty.
	Press( box->GetDescriptionInput(), CTextInputWidget::KEY_RETURN );
	EXPECT_TRUE( requests.uploads.empty() );
	Press( box->GetDescriptionInput(), CTextInputWidget::KEY_TAB );
	Press( box->GetTagsInput(), CTextInputWidget::KEY_TAB );
	Press( box->GetNameInput(), CTextInputWidget::KEY_RETURN );
	ASSERT_EQ( 1u, requests.uploads.size() );
	EXPECT_EQ( "levels/mine.png", requests.uploads[ 0 ].file );
	EXPECT_EQ( "", requests.uploads[ 0 ].name );
	EXPECT_EQ( "", requests.uploads[ 0 ].description );
	EXPECT_EQ( "", requests.uploads[ 0 ].tags );

	Type( box->GetNameInput(), "Big drop" );
	Press( box->GetNameInput(), CTextInputWidget::KEY_TAB );
	Type( box->GetDescriptionInput(), "Roll it down" );
	Press( box->GetDescriptionInput(), CTextInputWidget::KEY_TAB );
	Type( box->GetTagsInput(), "ball, ramp" );
	Press( box->GetTagsInput(), CTextInputWidget::KEY_RETURN );
	box->GetUploadButton()->myOnClicked.Emit();
	// The upload with empty texts from before is still in the list, so Return in the tags and the
	// button bring it to three. The loop below starts at 1 to leave that first one out.
	ASSERT_EQ( 3u, requests.uploads.size() );
	for( size_t i = 1; i < 3; ++i )
	{
		EXPECT_EQ( "Big drop", requests.uploads[ i ].name );
		EXPECT_EQ( "Roll it down", requests.uploads[ i ].description );
		EXPECT_EQ( "ball, ramp", requests.uploads[ i ].tags );
	}
	Press( box->GetTagsInput(), CTextInputWidget::KEY_ESCAPE );
	EXPECT_TRUE( box->IsDone() );
	EXPECT_TRUE( theLines.empty() );
}

// "Café" typed into every input of the login, registration and upload
// boxes, the accent with a dead key: each holds and shows "Café", a
// password field a star for each letter; BackSpace takes the "é" whole, and
// the "e" typed after it makes "Cafe".
TEST_F( InputBoxTest, EveryInputHoldsOnlyTheLettersItShows )
{
	// Expects the first input of the list to have the focus, and the list to be in the box's Tab
	// order, because each round ends with a Tab to the next. The character 0xE9 takes two bytes in
	// UTF-8, so four stars for five bytes show that letters are counted, and BackSpace must take
	// both bytes.
	const auto typeInto = []( const std::vector< CTextInputWidget* >& inputs ) {
		for( size_t i = 0; i < inputs.size(); ++i )
		{
			SCOPED_TRACE( "input " + std::to_string( i ) );
			CTextInputWidget* input = inputs[ i ];
			Type( input, "Caf" );
			Press( input, 0, 0xE9 );
			EXPECT_EQ( "Caf\xC3\xA9", input->GetText() );
			EXPECT_EQ( input->GetPasswordMode() ? "****" : "Caf\xC3\xA9", TextOf( input ) );
			Press( input, CTextInputWidget::KEY_BACKSPACE );
			Type( input, "e" );
			EXPECT_EQ( "Cafe", input->GetText() );
			EXPECT_EQ( input->GetPasswordMode() ? "****" : "Cafe", TextOf( input ) );
			Press( input, CTextInputWidget::KEY_TAB );
		}
	};
	{
		// Each box lives in braces of its own, so it is gone before the next one is made and takes
		// the keyboard focus for its first input.
		std::unique_ptr< CLoginBox > box( Shown( new CLoginBox( Desktop() ) ) );
		typeInto( { box->GetEmailInput(), box->GetPasswordInput() } );
	}
	{
		std::unique_ptr< CRegisterBox > box( Shown( new CRegisterBox( Desktop(), Position( 265, 250 ), false ) ) );
		typeInto( { box->GetEmailInput(), box->GetUserNameInput(), box->GetPasswordInput(), box->GetRepeatInput() } );
	}
	{
		std::unique_ptr< CUpload > box( Shown( new CUpload( Desktop(), "levels/mine.png" ) ) );
		typeInto( { box->GetNameInput(), box->GetDescriptionInput(), box->GetTagsInput() } );
	}
}

// --- options ----------------------------------------------------------------

TEST_F( InputBoxTest, OptionsBoxIsBuiltInOrder )
{
	std::unique_ptr< COptionsBox > box( new COptionsBox( Desktop() ) );
	EXPECT_EQ( "options_box", box->GetName() );
	EXPECT_EQ( CRect< int >( 276, -600, 475, 529 ), box->GetRect() );
	EXPECT_EQ( Position( 276, 110 ), box->GetShownPosition() );
	ExpectChildren( *box, {
		{ "login_decoration", CRect< int >( 148, 0, 190, 46 ), "" },
		{ "login_decoration", CRect< int >( 37, 117, 167, 35 ), "Sound effects" },
		{ "login_decoration", CRect< int >( 37, 154, 167, 35 ), "Music volume" },
		{ "login_decoration", CRect< int >( 37, 191, 167, 35 ), "Resolution" },
		{ "login_decoration", CRect< int >( 101, 285, 220, 21 ), Localize( "LOL_SWITCHES_BETWEEN_WINDOWED" ) },
		{ "login_decoration", CRect< int >( 101, 345, 220, 21 ), Localize( "LOL_DOWNLOAD_UPDATES_AUTOMATICALLY" ) },
		{ "login_decoration", CRect< int >( 101, 405, 220, 21 ), Localize( "LOL_REMOVE_OBJECTS_WITH" ) },
		{ "login_decoration", CRect< int >( 37, 55, 167, 35 ), "Language" },
		{ "budget_button", CRect< int >( 247, 50, 160, 52 ), "English" },
		{ "budget_button", CRect< int >( 217, 50, 52, 52 ), "" },
		{ "budget_button", CRect< int >( 384, 50, 52, 52 ), "" },
		{ "slider", CRect< int >( 247, 117, 167, 34 ), "" },
		{ "slider", CRect< int >( 247, 154, 167, 34 ), "" },
		{ "slider", CRect< int >( 247, 191, 167, 34 ), "" },
		{ "checkbox", CRect< int >( 93, 251, 288, 92 ), "Fullscreen" },
		{ "checkbox", CRect< int >( 93, 311, 288, 92 ), "Automatic updates" },
		{ "checkbox", CRect< int >( 93, 371, 288, 92 ), Localize( "LOL_TABLETPC_CONTROLS" ) },
		{ "budget_button", CRect< int >( 321, 446, 123, 54 ), "Close" },
		{ "budget_button", CRect< int >( 23, 448, 158, 52 ), "Credits" },
		{ "slider_txt", CRect< int >( 37, 221, 167, 21 ), "1024 x 768" },
	} );
	// The decorations are the first eight children: the title picture, the six labels after it
	// and, last, the Language label. A later test finds that label by its index, 7.
	EXPECT_EQ( 8u, box->GetDecorations().size() );
	// The tracks as given; they move with the box, and its x stays.
	EXPECT_EQ( CRect< int >( 523, 207, 167, 34 ), box->GetSoundSlider()->GetTrackRect() );
	// The track's x is in desktop coordinates, 276 for the box and 247 for the slider in it, 523
	// together. Sliding in changes the box's y alone, so the x is the same afterwards.
	EXPECT_EQ( CRect< int >( 523, 281, 167, 34 ), box->GetResolutionSlider()->GetTrackRect() );
	Shown( box.get() );
	EXPECT_EQ( 523, box->GetMusicSlider()->GetTrackRect().x );
}

// A volume of 1 needs no line, and that is why the first case expects none. The numbers are
// written with up to six significant digits, so a third becomes 0.333333 and a half 0.5.
TEST_F( InputBoxTest, OptionsBoxSendsOnlyVolumesOtherThanOneAsItOpens )
{
	struct
	{
		float sound, music;
		std::vector< std::string > lines;
	} cases[] = {
		{ 1.0f, 1.0f, {} },
		{ 0.5f, 1.0f, { "Audio::SetEffectVolume(0.5)" } },
		{ 1.0f, 1.0f / 3.0f, { "Audio::SetMusicVolume(0.333333)" } },
		{ 0.0f, 0.25f, { "Audio::SetEffectVolume(0)", "Audio::SetMusicVolume(0.25)" } },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.sound );
		GameOptions().soundFxVolume = c.sound;
		GameOptions().musicVolume = c.music;
		theLines.clear();
		std::unique_ptr< COptionsBox > box( new COptionsBox( Desktop() ) );
		EXPECT_EQ( c.lines, LinesTo( "Audio" ) );
		// A drag sends one line per change.
		theLines.clear();
		// None of the cases starts with the music at 0.5, so the first call is a real change in
		// each of them. The second sets the same value again and must send nothing.
		box->GetMusicSlider()->SetValue( 0.5f );
		box->GetMusicSlider()->SetValue( 0.5f );
		EXPECT_EQ( std::vector< std::string >( { "Audio::SetMusicVolume(0.5)" } ), LinesTo( "Audio" ) );
	}
}

// The stored width picks one of three slider places, and the box writes a width back when it goes:
// 320 becomes 640, 700 becomes 800 and 1280 becomes 1024. The height is set to 999 beforehand to
// show that the box leaves it alone.
TEST_F( InputBoxTest, OptionsBoxResolutionLabelAndStoredWidth )
{
	struct
	{
		int stored;
		float slider;
		const char* label;
		int storedAfter;
	} cases[] = {
		{ 320, 0.17f, "640 x 480", 640 },
		{ 640, 0.17f, "640 x 480", 640 },
		{ 700, 0.5f, "800 x 600", 800 },
		{ 800, 0.5f, "800 x 600", 800 },
		{ 1024, 0.83f, "1024 x 768", 1024 },
		// The slider stands at 1 already: the label keeps its file's text.
		{ 1280, 1.0f, "", 1024 },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.stored );
		GameOptions().resolution = c.stored;
		GameOptions().resolutionY = 999;
		{
			// The label and the slider are read while the box lives; its destructor at the closing
			// brace then stores the width, which is checked outside.
			COptionsBox box( Desktop() );
			EXPECT_EQ( c.slider, box.GetResolutionSlider()->GetValue() );
			EXPECT_EQ( c.label, TextOf( box.GetResolutionLabel() ) );
		}
		EXPECT_EQ( c.storedAfter, GameOptions().resolution );
		EXPECT_EQ( 999, GameOptions().resolutionY );
	}
	// The upper end of a band belongs to it: 0.33 is still 640 and 0.331 already 800, 0.67 is
	// still 800 and 0.671 already 1024. The places used above, 0.17, 0.5 and 0.83, lie near the
	// middle of their bands, so a small slip of the slider keeps the width.
	const struct
	{
		float value;
		int width;
	} bands[] = { { 0.0f, 640 }, { 0.33f, 640 }, { 0.331f, 800 }, { 0.67f, 800 }, { 0.671f, 1024 }, { 1.0f, 1024 } };
	for( const auto& band : bands )
		EXPECT_EQ( band.width, COptionsBox::WidthForSliderValue( band.value ) ) << band.value;
}

// Sets the options by hand, changes some of the controls and compares before and after the box
// goes. A stored fullscreen of 1 shows as ticked and is written back as 2 although nobody touched
// the check box.
TEST_F( InputBoxTest, OptionsBoxWritesTheControlsAndAppliesThemWhenItGoes )
{
	COptionsGame& options = GameOptions();
	options.fullscreen = 1;
	options.automaticUpdates = true;
	options.touchpadControlsInUse = false;
	options.soundFxVolume = 1.0f;
	options.musicVolume = 1.0f;
	{
		std::unique_ptr< COptionsBox > box( Shown( new COptionsBox( Desktop() ) ) );
		EXPECT_TRUE( box->GetFullscreenCheckbox()->IsChecked() );
		EXPECT_TRUE( box->GetUpdatesCheckbox()->IsChecked() );
		EXPECT_FALSE( box->GetTabletCheckbox()->IsChecked() );
		box->GetUpdatesCheckbox()->SetChecked( false );
		box->GetTabletCheckbox()->SetChecked( true );
		box->GetSoundSlider()->SetValue( 0.25f );
		// Heard, but not yet stored.
		EXPECT_EQ( 1.0f, options.soundFxVolume );
		EXPECT_EQ( 1, options.fullscreen );
		// Moving the sound slider has already sent a line to "Audio". It is cleared here so that
		// the check after the box has gone sees just what closing it sends.
		theLines.clear();
		box->GetCloseButton()->myOnClicked.Emit();
		EXPECT_TRUE( box->IsDone() );
	}
	EXPECT_EQ( std::vector< std::string >( { "Game::ApplyGameOptions()" } ), theLines );
	EXPECT_EQ( 2, options.fullscreen );
	EXPECT_FALSE( options.automaticUpdates );
	EXPECT_TRUE( options.touchpadControlsInUse );
	EXPECT_EQ( 0.25f, options.soundFxVolume );
	EXPECT_EQ( 1.0f, options.musicVolume );
	EXPECT_TRUE( theNotices.empty() );

	// The box follows the live window, not the stored mode.
	const struct
	{
		int stored;
		int window;
		bool checked;
	} modes[] = { { 2, 0, false }, { 0, 1, true }, { 0, 2, true } };
	// Pretends that a window is open in the given mode, which the box then goes by: stored 2 with
	// window mode 0 is unticked and written as 0, while stored 0 with window mode 1 or 2 is ticked
	// and written as 2.
	vorn::CScreenState& screen = vorn::impl::CGlobalOpenGL::GetSingleton()->screenState;
	for( const auto& mode : modes )
	{
		options.fullscreen = mode.stored;
		screen.windowOpened = true;
		screen.mode = mode.window;
		{
			COptionsBox box( Desktop() );
			EXPECT_EQ( mode.checked, box.GetFullscreenCheckbox()->IsChecked() ) << mode.window;
		}
		EXPECT_EQ( mode.checked ? 2 : 0, options.fullscreen );
	}
	// The pretended open window is part of a singleton and would outlast the test, so that boxes
	// made by later tests would follow it instead of the stored mode.
	vorn::impl::CGlobalOpenGL::Delete();
}

TEST_F( InputBoxTest, OptionsBoxCreditsAndCloseWhileSliding )
{
	// A close request during the slide is ignored, but the Credits button is not: its line goes
	// out although the box is still on its way.
	std::unique_ptr< COptionsBox > box( new COptionsBox( Desktop() ) );
	box->SlideIn();
	box->Update();
	box->Close();
	EXPECT_FALSE( box->IsDone() );
	theLines.clear();
	box->GetCreditsButton()->myOnClicked.Emit();
	EXPECT_EQ( std::vector< std::string >( { "Game::OpenPopUp(popup_slideshow,data/gfx/credits.xml)" } ), theLines );
}

TEST_F( InputBoxTest, OptionsBoxCyclesTheLanguagesAndNoticesOnlyARealChange )
{
	vorn::test::WriteTextFile( "data/locales/fi.xml", FINNISH );
	// The languages are looked up again so that the file just written is found. The box then has
	// two to go through, English and Finnish.
	ResetLocales();
	{
		COptionsBox box( Desktop() );
		EXPECT_EQ( "en", GetLanguage() );
		// Four moves, with the language wrapping at both ends: Finnish, English by the next arrow,
		// Finnish by the previous one, English by the button, which moves on like the arrow. The
		// box ends with the language it began with, so no notice is due despite the changes
		// between.
		box.NextLanguage();
		EXPECT_EQ( "fi", GetLanguage() );
		EXPECT_EQ( "Suomi", TextOf( box.GetLanguageButton() ) );
		EXPECT_EQ( "Kieli", TextOf( box.GetDecorations()[ 7 ] ) );
		EXPECT_EQ( "Sulje", TextOf( box.GetCloseButton() ) );
		// Past the last comes the first, before the first the last.
		box.GetNextLanguageArrow()->myOnClicked.Emit();
		EXPECT_EQ( "en", GetLanguage() );
		box.GetPreviousLanguageArrow()->myOnClicked.Emit();
		EXPECT_EQ( "fi", GetLanguage() );
		box.GetLanguageButton()->myOnClicked.Emit();
		EXPECT_EQ( "en", GetLanguage() );
		EXPECT_EQ( "Close", TextOf( box.GetCloseButton() ) );
	}
	EXPECT_TRUE( theNotices.empty() );
	EXPECT_EQ( "en", GameOptions().language );

	{
		COptionsBox box( Desktop() );
		box.PreviousLanguage();
		EXPECT_EQ( "fi", GetLanguage() );
		// The stored language changes only when the box goes.
		EXPECT_EQ( "en", GameOptions().language );
	}
	// Both are the work of the destructor at the brace above. The notice is in Finnish, the
	// language chosen, and not in the one the box was opened in.
	EXPECT_EQ( "fi", GameOptions().language );
	EXPECT_EQ( std::vector< std::string >( { "Uusi kieli nakyy kaikkialla, kun peli alkaa uudelleen." } ), theNotices );
}

namespace {

// What the credits line opens, standing still as the slide show does.
class CStillShow : public IPopUpWindow
{
public:
	// Hidden and shown place are the same, so the window has no way to go in or out. The count of
	// living objects lets the test see that the handler has really deleted it.
	CStillShow() : IPopUpWindow( Position( 0, 0 ), Position( 0, 0 ) ) { ++ourLiving; }
	~CStillShow() override { --ourLiving; }
	static inline int ourLiving = 0;
};

// The notice opener is a plain function without room for an object, so the handler it should use
// is passed through this pointer. It must be set before an options box with a changed language
// goes.
CPopUpHandler* theHandler = nullptr;

// The manager's part: the notice, a message box without command or title,
// is asked of the same handler.
void OpenNoticeInHandler( const std::string& text )
{
	theHandler->OpenPopUp( POPUP_MESSAGEBOX, { text, "", "", "" } );
}

} // namespace

// The options box goes while the credits it opened slide in, and its
// destructor asks for the language notice in the handler that is deleting
// it: the notice waits for the credits and comes when they close.
TEST_F( InputBoxTest, OptionsBoxGoingForTheCreditsAfterALanguageChange )
{
	vorn::test::WriteTextFile( "data/locales/fi.xml", FINNISH );
	ResetLocales();
	// The maker registered for the slide show is kept, because registering the still window
	// replaces it for the whole program; the end of the test puts it back.
	const PopUpWindowMaker show = FindPopUpWindowMaker( POPUP_SLIDESHOW );
	const CPopUpKindRegistration stillShow( POPUP_SLIDESHOW, []( const std::vector< std::string >& ) -> IPopUpWindow* {
		return new CStillShow;
	} );
	{
		CPopUpHandler handler;
		theHandler = &handler;
		COptionsBox::SetNoticeOpener( &OpenNoticeInHandler );
		ASSERT_TRUE( handler.OpenPopUp( POPUP_OPTIONS, {} ) );
		COptionsBox* box = dynamic_cast< COptionsBox* >( handler.GetCurrentWindow() );
		ASSERT_NE( nullptr, box );
		box->NextLanguage();
		box->GetCreditsButton()->myOnClicked.Emit();
		ASSERT_EQ( std::vector< std::string >( { "Game::OpenPopUp(popup_slideshow,data/gfx/credits.xml)" } ), LinesTo( "Game" ) );
		// What the line does in the game, inside the player's click.
		{
			// The scope marks what happens in these braces as the player's own input, and its end
			// takes the mark away again before the handler is updated.
			const vorn::ui::CPlayerInputScope click;
			ASSERT_TRUE( handler.OpenPopUp( POPUP_SLIDESHOW, { "data/gfx/credits.xml" } ) );
		}
		EXPECT_EQ( box, handler.GetLeavingWindow() );
		// The options box is deleted in one of these updates, and its destructor calls back into
		// the same handler to ask for the notice. The loop ends once no window is leaving.
		for( int i = 0; i < 100 && handler.GetLeavingWindow() != nullptr; ++i )
		{
			Advance( 17 );
			handler.Update();
		}
		// The options were applied; the notice, in Finnish, waits for the
		// credits.
		EXPECT_EQ( "fi", GameOptions().language );
		EXPECT_NE( nullptr, dynamic_cast< CStillShow* >( handler.GetCurrentWindow() ) );
		EXPECT_EQ( 1u, handler.GetWaitingCount() );
		// The credits stand still, so closing them makes room at once and the waiting notice is
		// the current window without a further step. The closed window itself is deleted in the
		// update below, after which none is living.
		handler.ClosePopUp();
		CMessageBox* notice = dynamic_cast< CMessageBox* >( handler.GetCurrentWindow() );
		ASSERT_NE( nullptr, notice );
		EXPECT_EQ( "Uusi kieli nakyy kaikkialla, kun peli alkaa uudelleen.", TextOf( notice->GetDecorations()[ 1 ] ) );
		Advance( 17 );
		handler.Update();
		EXPECT_EQ( 0, CStillShow::ourLiving );
		theHandler = nullptr;
	}
	// A temporary is enough, as its constructor does the registering. Without a maker from before
	// there is nothing to put back.
	if( show != nullptr )
		CPopUpKindRegistration( POPUP_SLIDESHOW, show );
}

// --- every box on its way out ----------------------------------------------

// Escape has answered the box: while it slides out, a click on any of its
// controls (its buttons, links, check boxes, sliders and inputs, wherever
// each shows at that step) reaches the widget that stops the pointer behind
// it, and the box does what it would do unclicked: the same lines, requests
// and options, no box asked for, no input with the keys.
TEST_F( InputBoxTest, ABoxOnItsWayOutTakesNoClick )
{
	const struct
	{
		const char* what;
		int kind;
		std::vector< std::string > texts;
	} cases[] = {
		{ "message", POPUP_MESSAGEBOX, { "Saved.", "Game::Answered(ok)" } },
		{ "question", POPUP_MESSAGEBOX, { "Start anew?", "Game::Answered(anew)", "New Game", "", "Start", "Keep it", "Game::Answered(keep)" } },
		{ "offline", POPUP_OFFLINE, {} },
		{ "options", POPUP_OPTIONS, {} },
		{ "login", POPUP_LOGIN, {} },
		{ "register", POPUP_REGISTER, {} },
		{ "upload", POPUP_UPLOAD, { "levels/mine.png" } },
	};
	// What one run left behind, in a form that can be compared. The requests are kept as a number
	// and the options as one text, so a difference shows up as a whole and not by field.
	struct SOutcome
	{
		std::vector< std::string > lines;
		size_t requests;
		std::vector< std::string > notices;
		std::string language;
		std::string options;
		bool finished;
	};
	// Calls the given function for each child and then for that child's own children, down to the
	// last. A lambda has no name to call itself by, so it is handed to itself as the last
	// argument, and the void after the arrow is needed for that inner call to have a known type.
	const auto eachControl = []( vorn::ui::CWidget* widget, const auto& call, const auto& self ) -> void {
		for( vorn::ui::CWidget* child : widget->GetChildren() )
		{
			call( child );
			self( child, call, self );
		}
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.what );
		ASSERT_NE( nullptr, FindPopUpWindowMaker( c.kind ) );
		std::vector< SOutcome > outcomes;
		// The first run closes the box untouched and gives the measure, the second does the same
		// with clicks. Language, lines, notices and requests are set back for both, so that the
		// clicks are what differs between them.
		for( bool click : { false, true } )
		{
			GameOptions().language = "en";
			SetLanguage( "en" );
			theLines.clear();
			theNotices.clear();
			// Assigns into the same object and does not replace it, so the pointer installed in
			// SetUp still leads to the recorder.
			requests = CRecordedRequests();
			bool finished = false;
			{
				CPopUpHandler handler;
				ASSERT_TRUE( handler.OpenPopUp( c.kind, c.texts ) );
				vorn::ui::CWidget* box = dynamic_cast< vorn::ui::CWidget* >( handler.GetCurrentWindow() );
				ASSERT_NE( nullptr, box );
				for( int i = 0; i < 100 && handler.GetCurrentWindow()->IsMoving(); ++i )
				{
					Advance( 17 );
					handler.Update();
				}
				// The options box may send volume lines as it opens. Clearing the list only now
				// keeps the comparison to what happens from the close request on.
				theLines.clear();
				handler.ClosePopUp();
				ASSERT_EQ( box, dynamic_cast< vorn::ui::CWidget* >( handler.GetLeavingWindow() ) );
				for( int i = 0; i < 100 && handler.GetLeavingWindow() != nullptr; ++i )
				{
					// The controls are clicked at the first three steps of the way out, each time
					// where they stand by then. The box's pointer is good here because the loop
					// runs only while the handler still has a leaving window.
					if( click && i < 3 )
						eachControl( box, []( vorn::ui::CWidget* control ) { ClickOn( control ); }, eachControl );
					EXPECT_EQ( nullptr, Focused() );
					EXPECT_EQ( nullptr, handler.GetCurrentWindow() ) << "no box asked for";
					Advance( 17 );
					handler.Update();
				}
				// Read while the handler lives, whereas the outcome is put together after the
				// braces, so that lines, requests and options written by the destructors are
				// counted too.
				finished = handler.IsFinished();
			}
			const COptionsGame& options = GameOptions();
			std::ostringstream written;
			written << options.soundFxVolume << " " << options.musicVolume << " " << options.resolution << " " << options.fullscreen << " "
				<< options.automaticUpdates << " " << options.touchpadControlsInUse;
			outcomes.push_back( SOutcome{ theLines, requests.logins.size() + requests.accounts.size() + requests.uploads.size() +
				requests.pages.size(), theNotices, GetLanguage(), written.str(), finished } );
		}
		ASSERT_EQ( 2u, outcomes.size() );
		EXPECT_EQ( outcomes[ 0 ].lines, outcomes[ 1 ].lines );
		EXPECT_EQ( outcomes[ 0 ].requests, outcomes[ 1 ].requests );
		EXPECT_EQ( outcomes[ 0 ].notices, outcomes[ 1 ].notices );
		EXPECT_EQ( outcomes[ 0 ].language, outcomes[ 1 ].language );
		EXPECT_EQ( outcomes[ 0 ].options, outcomes[ 1 ].options );
		// The comparisons above would also hold if both runs had hung in the same way, so the
		// clicked run must have finished as well.
		EXPECT_TRUE( outcomes[ 1 ].finished ) << "the box went, with nothing after it";
	}
}
