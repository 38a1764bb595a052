/*
 * Drives the in-game open, save and overwrite dialogs with clicks and keys, and checks the rules
 * that turn a typed name into a level file. The fixture owns one set of dialogs; a test asks a
 * question with a callback, works on the window that appears, and compares what the callback
 * stored. A cancelled file question answers with an empty path, so each answer list also shows how
 * often the callback ran. Update() usually follows an answer before the next question, but a
 * question may also be asked from inside an answer, with no Update() between.
 */
#include "quillo_full/filedialogs.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/ingamefiledialogs.h"
#include "quillo_full/locales.h"
#include "quillo_full/mousecursor.h"
#include "tests/quillo_full/editormenutestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/eventbridge.h"
#include "vorn/keyboard.h"
#include "vorn/taskui.h"
#include "vorn/ui/textinputwidget.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {
namespace {

using vorn::test::Click;
using vorn::test::ClickOn;
using vorn::ui::CTextInputWidget;

TEST(LevelFileForSaveNameTest, ANameIsOneFileNameOfTheFolder)
{
	// The folder carries its closing slash, so that a name can be appended directly.
	const std::string folder = "/home/p/Documents/Quillomat/My Levels/";
	struct SCase
	{
		const char* name;
		std::string expected;
	};
	// A name keeps its ending only when that is png, in either case, with something before it. So
	// "ramp.PNG" stays as typed, "ramp.xml" becomes "ramp.xml.png", and ".png", which has nothing
	// before its ending, becomes ".png.png". An empty result means the name is refused: a
	// separator, a control character, or a name that is only "." or "..".
	const SCase cases[] = {
		{ "my ramp", folder + "my ramp.png" },
		{ "my ramp.png", folder + "my ramp.png" },
		{ "ramp.xml", folder + "ramp.xml.png" },
		{ "ramp.PNG", folder + "ramp.PNG" },
		{ "v1.2", folder + "v1.2.png" },
		{ "notes.txt", folder + "notes.txt.png" },
		{ "twice.png.png", folder + "twice.png.png" },
		{ ".png", folder + ".png.png" },
		{ ".hidden", folder + ".hidden.png" },
		{ "dot.", folder + "dot..png" },
		{ "", "" },
		{ ".", "" },
		{ "..", "" },
		{ "../ramp", "" },
		{ "sub/ramp", "" },
		{ "/etc/passwd", "" },
		{ "back\\slash", "" },
		{ "tab\there", "" },
		{ "new\nline", "" },
	};
	for( const SCase& c : cases )
		EXPECT_EQ( c.expected, LevelFileForSaveName( folder, c.name ) ) << "\"" << c.name << "\"";
	// Without this refusal the result would be a bare "ramp.png", relative to wherever the program
	// runs.
	EXPECT_EQ( "", LevelFileForSaveName( "", "ramp" ) ) << "no folder, no file";
}

// The in-game dialogs on the desktop, clicked and typed into as the player
// does.
class InGameFileDialogsTest : public test::CEditorMenuTest
{
protected:
	void SetUp() override
	{
		// The base fixture comes first, since the folder and the dialogs are asked for in the
		// surroundings it sets up.
		test::CEditorMenuTest::SetUp();
		folder = GetMyLevelsFolder();
		dialogs.reset( new CInGameFileDialogs );
	}

	void TearDown() override
	{
		// Reverse order of SetUp: the dialogs go while everything the base fixture made still
		// stands.
		dialogs.reset();
		test::CEditorMenuTest::TearDown();
	}

	// The returned callback holds the vector by reference, so the vector must outlive every call
	// of it. Each answer is appended, which makes a second answer to one question visible.
	CFileAnswer Into( std::vector< std::string >& answers )
	{
		return [ &answers ]( const std::string& path ) { answers.push_back( path ); };
	}

	// Fetched anew at each use, because one question can give way to another with a different
	// window.
	CFileDialogWindow* Window() const { return dialogs->GetWindow(); }

	std::string folder;
	std::unique_ptr< CInGameFileDialogs > dialogs;
};

TEST_F(InGameFileDialogsTest, TheOpenDialogListsTheLevelPicturesAndAClickOpensOne)
{
	// Written out of order, with two files that are no level pictures, to check both the sorting
	// and the filter.
	for( const char* name : { "b ramp.png", "a tower.png", "notes.txt", "c.xml" } )
		WriteLevel( folder + name );
	// A directory whose name ends like a level's must not be listed.
	std::filesystem::create_directories( folder + "folder.png" );

	std::vector< std::string > answers;
	dialogs->AskLevelToOpen( folder, Into( answers ) );
	ASSERT_TRUE( dialogs->IsOpen() );
	ASSERT_NE( nullptr, Window() );
	// Only a name to be typed needs an input, so the open dialog has none.
	EXPECT_EQ( nullptr, Window()->GetNameInput() );
	const std::vector< std::string > listed = { "a tower.png", "b ramp.png" };
	EXPECT_EQ( listed, Window()->GetNames() );
	// The rows drop the ".png" that GetNames() keeps. Row 2 lies past the two names and stays
	// blank.
	EXPECT_EQ( "a tower", Window()->GetRow( 0 )->GetSprite()->GetText() );
	EXPECT_EQ( "b ramp", Window()->GetRow( 1 )->GetSprite()->GetText() );
	EXPECT_EQ( "", Window()->GetRow( 2 )->GetSprite()->GetText() );

	// An empty row does nothing; a named one answers.
	ClickOn( Window()->GetRow( 5 ) );
	EXPECT_TRUE( answers.empty() );
	ClickOn( Window()->GetRow( 1 ) );
	ASSERT_EQ( 1u, answers.size() );
	EXPECT_EQ( folder + "b ramp.png", answers[ 0 ] );
	EXPECT_FALSE( dialogs->IsOpen() );
	dialogs->Update();
}

// Whatever name the save dialog takes, the open dialog lists the level,
// shows it under the name typed, and a click on it in the save dialog
// names the same file again.
TEST_F(InGameFileDialogsTest, EveryNameTheSaveDialogTakesIsListedByTheOpenDialog)
{
	const char* const typed[] = { "Ramp.PNG", "ramp.xml", "v1.2", "notes.txt", "twice.png.png", "dot.", "my ramp", "Caps.Png" };
	std::vector< std::string > saved;
	for( const char* name : typed )
	{
		const std::string file = LevelFileForSaveName( folder, name );
		ASSERT_FALSE( file.empty() ) << name;
		WriteLevel( file );
		// Cutting off the folder leaves the bare file name, the form in which ListLevelFiles() and
		// GetNames() give theirs.
		saved.push_back( file.substr( folder.size() ) );
	}
	// Plain byte order, in which capitals come before small letters: "Ramp.PNG" sorts ahead of
	// "dot..png".
	std::sort( saved.begin(), saved.end() );
	EXPECT_EQ( saved, ListLevelFiles( folder ) );

	std::vector< std::string > answers;
	dialogs->AskLevelToOpen( folder, Into( answers ) );
	EXPECT_EQ( saved, Window()->GetNames() );
	std::vector< std::string > shown;
	// Eight names fill exactly one page, so every row can be read without paging.
	for( int row = 0; row < static_cast< int >( saved.size() ); ++row )
		shown.push_back( Window()->GetRow( row )->GetSprite()->GetText() );
	// The ending is hidden only where the shorter name would save to the same file. "ramp.xml.png"
	// shows as "ramp.xml", but "twice.png.png" is shown whole, since "twice.png" would name
	// another file; "Ramp.PNG" likewise, since "Ramp" would give "Ramp.png".
	const std::vector< std::string > expected = { "Caps.Png", "Ramp.PNG", "dot.", "my ramp", "notes.txt", "ramp.xml", "twice.png.png", "v1.2" };
	EXPECT_EQ( expected, shown );
	dialogs->Cancel();
	dialogs->Update();

	for( int row = 0; row < static_cast< int >( saved.size() ); ++row )
	{
		dialogs->AskLevelToSave( folder, Into( answers ) );
		ClickOn( Window()->GetRow( row ) );
		ClickOn( Window()->GetAcceptButton() );
		// The list already starts with the empty answer of the Cancel above, so the newest entry
		// is the one to compare.
		EXPECT_EQ( folder + saved[ static_cast< std::size_t >( row ) ], answers.back() );
		dialogs->Update();
	}
}

TEST_F(InGameFileDialogsTest, ListsLongerThanAPageArePaged)
{
	// Nineteen levels, "level a" to "level s". At eight rows a page they take three pages of 8, 8
	// and 3.
	for( int i = 0; i < 19; ++i )
		WriteLevel( folder + "level " + std::string( 1, static_cast< char >( 'a' + i ) ) + ".png" );
	std::vector< std::string > answers;
	dialogs->AskLevelToOpen( folder, Into( answers ) );
	EXPECT_EQ( 3, Window()->GetPageCount() );
	// Previous on the first page must stay there, not wrap to the last.
	ClickOn( Window()->GetPreviousButton() );
	EXPECT_EQ( 0, Window()->GetPage() );
	ClickOn( Window()->GetNextButton() );
	ClickOn( Window()->GetNextButton() );
	// The third Next has no page to go to: pages count from 0, so the last one is 2.
	ClickOn( Window()->GetNextButton() );
	EXPECT_EQ( 2, Window()->GetPage() );
	// Row 2 of page 2 is entry 2 * 8 + 2 = 18, the last, which is "level s"; the row after it is
	// blank.
	EXPECT_EQ( "level s", Window()->GetRow( 2 )->GetSprite()->GetText() );
	EXPECT_EQ( "", Window()->GetRow( 3 )->GetSprite()->GetText() );
	ClickOn( Window()->GetRow( 0 ) );
	ASSERT_EQ( 1u, answers.size() );
	// A click has to add the page's offset: row 0 here is entry 16, "level q", not "level a".
	EXPECT_EQ( folder + "level q.png", answers[ 0 ] );
}

TEST_F(InGameFileDialogsTest, AnEmptyFolderSaysSoAndCancelAnswersNothingChosen)
{
	std::vector< std::string > answers;
	dialogs->AskLevelToOpen( folder, Into( answers ) );
	EXPECT_TRUE( Window()->GetNames().empty() );
	// The first row carries a notice for the player while the list of names is empty. It is no
	// level, so the click below must not answer.
	EXPECT_FALSE( Window()->GetRow( 0 )->GetSprite()->GetText().empty() );
	ClickOn( Window()->GetRow( 0 ) );
	EXPECT_TRUE( answers.empty() );
	ClickOn( Window()->GetCancelButton() );
	// Cancel still calls the callback, exactly once, and the empty path is how a caller tells it
	// from a choice.
	const std::vector< std::string > cancelled = { "" };
	EXPECT_EQ( cancelled, answers );
}

TEST_F(InGameFileDialogsTest, TheSaveDialogTakesATypedName_ReturnOrOk)
{
	WriteLevel( folder + "old ramp.png" );
	std::vector< std::string > answers;
	dialogs->AskLevelToSave( folder, Into( answers ) );
	CTextInputWidget* input = Window()->GetNameInput();
	ASSERT_NE( nullptr, input );
	// The input has the focus from the start, so the player can type without clicking it first.
	EXPECT_EQ( input, vorn::ui::GetFocusedWidget() );
	Type( "my ramp" );
	Press( CTextInputWidget::KEY_RETURN );
	ASSERT_EQ( 1u, answers.size() );
	EXPECT_EQ( folder + "my ramp.png", answers[ 0 ] );
	// The focus must be given up with the dialog, or later keys would still be directed at its
	// input.
	EXPECT_EQ( nullptr, vorn::ui::GetFocusedWidget() );
	dialogs->Update();

	// A click on a listed level takes its name; OK saves under it.
	dialogs->AskLevelToSave( folder, Into( answers ) );
	// The first answer only named a file and wrote none, so "old ramp" is still the one level
	// listed, in row 0.
	ClickOn( Window()->GetRow( 0 ) );
	EXPECT_EQ( "old ramp", Window()->GetNameInput()->GetText() );
	ClickOn( Window()->GetAcceptButton() );
	ASSERT_EQ( 2u, answers.size() );
	EXPECT_EQ( folder + "old ramp.png", answers[ 1 ] );
}

TEST_F(InGameFileDialogsTest, ANameThatIsNoFileNameKeepsTheDialogOpen)
{
	std::vector< std::string > answers;
	for( const char* name : { "", "../escape", "sub/dir", ".." } )
	{
		SCOPED_TRACE( name );
		dialogs->AskLevelToSave( folder, Into( answers ) );
		Type( name );
		Press( CTextInputWidget::KEY_RETURN );
		// Return and OK must refuse alike; if either let the name through, the dialog would be
		// closed here.
		ClickOn( Window()->GetAcceptButton() );
		EXPECT_TRUE( dialogs->IsOpen() );
		dialogs->Cancel();
		dialogs->Update();
	}
	// One empty answer for each of the four Cancels, and none from the eight refused attempts.
	const std::vector< std::string > cancelled( 4, "" );
	EXPECT_EQ( cancelled, answers );
}

TEST(SaveNameProblemTest, EachRefusedNameHasItsReason)
{
	struct SCase
	{
		const char* name;
		const char* reason;
	};
	// A slash is reported before dots: "../ramp" gets the slash reason, and the dots reason is
	// left for names that are nothing but "." or "..".
	const SCase cases[] = {
		{ "my ramp", "" },
		{ "v1.2", "" },
		{ "", "LOL_LEVEL_NAME_EMPTY" },
		{ "sub/ramp", "LOL_LEVEL_NAME_SLASH" },
		{ "../ramp", "LOL_LEVEL_NAME_SLASH" },
		{ "back\\slash", "LOL_LEVEL_NAME_SLASH" },
		{ ".", "LOL_LEVEL_NAME_DOTS" },
		{ "..", "LOL_LEVEL_NAME_DOTS" },
		{ "tab\there", "LOL_LEVEL_NAME_CONTROL" },
	};
	for( const SCase& c : cases )
	{
		EXPECT_EQ( c.reason, SaveNameProblem( c.name ) ) << "\"" << c.name << "\"";
		// Ties the two functions together: a name has no reason exactly when it yields a file. A
		// rule added to one of them alone breaks this line.
		EXPECT_EQ( *c.reason == 0, !LevelFileForSaveName( "/levels/", c.name ).empty() ) << "\"" << c.name << "\"";
	}
}

TEST_F(InGameFileDialogsTest, ARefusedNameSaysWhyUnderTheInput)
{
	struct SCase
	{
		const char* typed;
		const char* reason;
	};
	const SCase cases[] = {
		{ "", "LOL_LEVEL_NAME_EMPTY" },
		{ "a/b", "LOL_LEVEL_NAME_SLASH" },
		{ "..", "LOL_LEVEL_NAME_DOTS" },
	};
	std::vector< std::string > answers;
	for( const SCase& c : cases )
	{
		SCOPED_TRACE( c.typed );
		dialogs->AskLevelToSave( folder, Into( answers ) );
		EXPECT_EQ( "", Window()->GetReason() ) << "nothing to say before the player says a name";
		Type( c.typed );
		// The capture has to exist before Return is pressed, as that key press writes the line
		// looked for below.
		vorn::test::CLogCapture log;
		Press( CTextInputWidget::KEY_RETURN );
		ASSERT_TRUE( dialogs->IsOpen() );
		// The table holds text keys; the window and the log both show the localized text.
		EXPECT_EQ( Localize( c.reason ), Window()->GetReason() );
		EXPECT_TRUE( log.Contains( "CFileDialogWindow - the name is not saved: " + Localize( c.reason ) ) ) << log.Joined();
		dialogs->Cancel();
		dialogs->Update();
	}
	EXPECT_EQ( std::vector< std::string >( 3, "" ), answers );
}

// A letter beyond ASCII is taken as it is typed: the input holds and shows
// it, BackSpace takes it whole, and the name is saved with it. A letter of
// a script no font holds is taken too (it shows as a mark).
TEST_F(InGameFileDialogsTest, ALetterBeyondAsciiIsTakenWhole)
{
	struct SCase
	{
		const char* what;
		// The key code is 0 where the letter arrives without a key of its own; the character is
		// its code point, and utf8 the bytes the input must hold. For example 0xE9 is 00011 101001
		// in binary, which UTF-8 spreads over the bytes C3 and A9.
		int key;
		int character;
		const char* utf8;
	};
	const SCase cases[] = {
		{ "an accent composed with a dead key", 0, 0xE9, "\xC3\xA9" },
		{ "a letter with a key of its own", 252, 0xFC, "\xC3\xBC" },
		{ "a letter of Latin Extended-A", 0, 0x141, "\xC5\x81" },
		{ "a letter of another script", 0, 0x416, "\xD0\x96" },
		{ "a CJK letter", 0, 0x4E2D, "\xE4\xB8\xAD" },
	};
	std::vector< std::string > answers;
	for( const SCase& c : cases )
	{
		SCOPED_TRACE( c.what );
		dialogs->AskLevelToSave( folder, Into( answers ) );
		Type( "Caf" );
		Press( c.key, c.character );
		const std::string typed = std::string( "Caf" ) + c.utf8;
		EXPECT_EQ( typed, Window()->GetNameInput()->GetText() );
		EXPECT_EQ( typed, Window()->GetNameInput()->GetSprite()->GetText() );
		EXPECT_EQ( "", Window()->GetReason() );

		// One BackSpace has to remove all bytes of the letter, three for the CJK one. Removing a
		// single byte would leave a broken sequence after "Caf".
		Press( CTextInputWidget::KEY_BACKSPACE );
		EXPECT_EQ( "Caf", Window()->GetNameInput()->GetText() );
		Press( c.key, c.character );
		// A plain letter after the wide one shows that typing goes on behind its last byte.
		Type( "s" );
		// A dialog that took the name has closed: there is no button to click.
		ASSERT_TRUE( dialogs->IsOpen() );
		ClickOn( Window()->GetAcceptButton() );
		EXPECT_FALSE( dialogs->IsOpen() );
		ASSERT_FALSE( answers.empty() );
		EXPECT_EQ( folder + typed + "s.png", answers.back() );
		dialogs->Update();
	}
	EXPECT_EQ( 5u, answers.size() );
}

TEST_F(InGameFileDialogsTest, TheDialogsShowTheSystemPointerAndGiveThePencilBackWithItsColour)
{
	CMouseCursor* cursor = CMouseCursor::GetSingleton();
	cursor->PushCursor( CMouseCursor::CURSOR_DRAW );
	const vorn::CColor< unsigned char > red( 200, 30, 30, 255 );
	// Set while the pencil is the current cursor, so this is the colour that must come back with
	// it.
	cursor->SetCursorColor( red );
	std::vector< std::string > answers;
	for( bool save : { false, true } )
	{
		SCOPED_TRACE( save ? "save" : "open" );
		if( save )
			dialogs->AskLevelToSave( folder, Into( answers ) );
		else
			dialogs->AskLevelToOpen( folder, Into( answers ) );
		EXPECT_EQ( CMouseCursor::CURSOR_SYSTEM, cursor->GetCursorType() );
		ClickOn( Window()->GetCancelButton() );
		// The pencil is expected back once Update() has run after the answer, so the cursor is not
		// checked before.
		dialogs->Update();
		EXPECT_EQ( CMouseCursor::CURSOR_DRAW, cursor->GetCursorType() );
		EXPECT_EQ( red.r, cursor->GetCursorColor().r );
		EXPECT_EQ( red.g, cursor->GetCursorColor().g );
	}
	// Drops the singleton with its pushed pencil and red colour, which would otherwise carry over
	// into later tests.
	CMouseCursor::Delete();
}

TEST_F(InGameFileDialogsTest, EscapeInTheNameCancels)
{
	std::vector< std::string > answers;
	dialogs->AskLevelToSave( folder, Into( answers ) );
	// True only while there is a dialog to cancel; a bound Escape line asks this to decide whether
	// the key is the dialog's or the menu's.
	EXPECT_TRUE( dialogs->TakesEscape() );
	Type( "half" );
	Press( CTextInputWidget::KEY_ESCAPE );
	const std::vector< std::string > cancelled = { "" };
	EXPECT_EQ( cancelled, answers );
	EXPECT_FALSE( dialogs->IsOpen() );
	EXPECT_FALSE( dialogs->TakesEscape() );
}

TEST_F(InGameFileDialogsTest, TheOverwriteQuestionAnswersYesOrNo)
{
	for( bool yes : { true, false } )
	{
		std::vector< bool > answers;
		dialogs->AskOverwrite( folder + "my ramp.png", [ &answers ]( bool a ) { answers.push_back( a ); } );
		ASSERT_TRUE( dialogs->IsOpen() );
		EXPECT_EQ( CFileDialogWindow::KIND_QUESTION, Window()->GetKind() );
		ClickOn( yes ? Window()->GetAcceptButton() : Window()->GetCancelButton() );
		// A single entry: the button must answer once, and No must arrive as false instead of as
		// silence.
		const std::vector< bool > expected = { yes };
		EXPECT_EQ( expected, answers );
		EXPECT_FALSE( dialogs->IsOpen() );
		dialogs->Update();
	}
}

// Return on the question gives No, the answer that keeps the level, as its
// No button shows.
TEST_F(InGameFileDialogsTest, ReturnOnTheOverwriteQuestionAnswersNo)
{
	std::vector< bool > answers;
	// The question is asked from inside the save dialog's answer, so a dialog is open again as
	// soon as the name is accepted.
	dialogs->AskLevelToSave( folder, [ this, &answers ]( const std::string& path ) {
		dialogs->AskOverwrite( path, [ &answers ]( bool a ) { answers.push_back( a ); } );
	} );
	Type( "ramp" );
	Press( CTextInputWidget::KEY_RETURN );
	ASSERT_TRUE( dialogs->IsOpen() );
	ASSERT_EQ( CFileDialogWindow::KIND_QUESTION, Window()->GetKind() );
	EXPECT_TRUE( answers.empty() );
	// Called directly, as a bound Return key would do it.
	dialogs->ReturnPressed();
	EXPECT_EQ( std::vector< bool >{ false }, answers );
	EXPECT_FALSE( dialogs->IsOpen() );
	dialogs->Update();
	dialogs->ReturnPressed();
	EXPECT_EQ( std::vector< bool >{ false }, answers ) << "answered once";

	// The save and open dialogs take no Return but their name input's.
	std::vector< std::string > names;
	dialogs->AskLevelToOpen( folder, Into( names ) );
	dialogs->Update();
	dialogs->ReturnPressed();
	EXPECT_TRUE( dialogs->IsOpen() );
	EXPECT_TRUE( names.empty() );
}

// A bound key line, as the start script binds the editor's keys.
class CBoundLine : public vorn::IKeyEvent
{
public:
	explicit CBoundLine( std::function< void() > line ) : myLine( std::move( line ) ) { }
	// The number passed in is ignored: the line does the same however the key event arrives.
	void Execute( int ) override { myLine(); }

private:
	std::function< void() > myLine;
};

// The keys typed into the name, all in one frame with its Escape or its
// Return, are the dialog's alone, as the engine hands them on: the bound
// lines of the editor's keys (O puts the ball in, Space restarts, Return
// and Escape act on the dialogs as the editor does) hear none of them, not
// even once the Escape has cancelled the dialog, or the Return has answered
// it and the question it asked shows. Return pressed over the question
// answers it.
TEST_F(InGameFileDialogsTest, TheKeysTypedIntoTheNameAreTheDialogsAlone)
{
	vorn::CUiTask ui;
	ui.Init();
	int balls = 0;
	int resets = 0;
	int menuEscapes = 0;
	vorn::CKeyboard* keyboard = vorn::CKeyboard::GetSingleton();
	const auto bind = [ keyboard ]( int key, std::function< void() > line ) {
		// Bound at the UI task's own priority, so the lines compete with the typed input on equal
		// terms.
		keyboard->AddKeyEvent( key, vorn::CSmartPtr< vorn::IKeyEvent >( new CBoundLine( std::move( line ) ) ), vorn::CUiTask::KEY_EVENT_PRIORITY );
	};
	bind( 'o', [ &balls ]() { ++balls; } );
	bind( ' ', [ &resets ]() { ++resets; } );
	// If the Return that gives the name leaked through to this line, it would answer the new
	// question with No, and the overwrite list would not be empty.
	bind( CTextInputWidget::KEY_RETURN, [ this ]() { dialogs->ReturnPressed(); } );
	// Once the typed Escape has cancelled the dialog, TakesEscape() is false. The same key
	// reaching this line would then count as a menu Escape, which is how a leak shows.
	bind( CTextInputWidget::KEY_ESCAPE, [ this, &menuEscapes ]() {
		if( dialogs->TakesEscape() )
			dialogs->Cancel();
		else
			++menuEscapes;
	} );
	vorn::CEventBridge* bridge = vorn::CEventBridge::GetSingleton();
	// Sends each key down and up without updating the keyboard, so the whole string falls into one
	// frame. The bound lines get their chance in the keyboard->Update() that follows.
	const auto hand = [ bridge ]( const std::string& keys ) {
		for( char c : keys )
		{
			bridge->OnKeyDown( static_cast< unsigned char >( c ), c );
			bridge->OnKeyUp( static_cast< unsigned char >( c ), c );
		}
	};

	std::vector< std::string > answers;
	dialogs->AskLevelToSave( folder, Into( answers ) );
	// The "o" is bound to the ball and \x1b is Escape, so both could leak.
	hand( "no\x1b" );
	keyboard->Update();
	EXPECT_EQ( std::vector< std::string >{ "" }, answers );
	EXPECT_EQ( 0, menuEscapes ) << "the Escape that cancelled the dialog closed the menu too";
	EXPECT_EQ( 0, balls ) << "the letter of the cancelled name put a ball in";
	dialogs->Update();

	WriteLevel( folder + "one ball.png" );
	std::vector< bool > overwrites;
	std::vector< std::string > asked;
	dialogs->AskLevelToSave( folder, [ this, &overwrites, &asked ]( const std::string& path ) {
		asked.push_back( path );
		dialogs->AskOverwrite( path, [ &overwrites ]( bool yes ) { overwrites.push_back( yes ); } );
	} );
	hand( "one ball\r" );
	keyboard->Update();
	EXPECT_EQ( std::vector< std::string >{ folder + "one ball.png" }, asked );
	EXPECT_TRUE( overwrites.empty() ) << "the Return that gave the name answered the question it asked";
	EXPECT_EQ( 0, balls + resets ) << "the letters of the name put a ball in, the space restarted";
	ASSERT_TRUE( dialogs->IsOpen() );
	EXPECT_EQ( CFileDialogWindow::KIND_QUESTION, Window()->GetKind() );
	dialogs->Update();
	// A fresh Return in a later frame belongs to the question, and now its bound line must run.
	hand( "\r" );
	keyboard->Update();
	EXPECT_EQ( std::vector< bool >{ false }, overwrites );
	dialogs->Update();
	// The bound lines refer to this test's local counters, so the keyboard holding them goes
	// before the counters do.
	delete keyboard;
}

TEST_F(InGameFileDialogsTest, TheSheetTakesEveryClickAwayFromWhatLiesBehind)
{
	int behind = 0;
	// The button spans x 10 to 110 and y 10 to 50, so the clicks at (50, 30) land on it unless
	// something covers it.
	vorn::ui::CButtonWidget* button = new vorn::ui::CButtonWidget( vorn::ui::CDesktopWidget::GetSingleton(),
		vorn::CRect< int >( 10, 10, 100, 40 ), false, "behind", "" );
	struct SCounter : public vorn::CSlotTarget
	{
		explicit SCounter( int& n ) : count( n ) { }
		void Count() { ++count; }
		int& count;
	} counter( behind );
	button->myOnClicked.Connect( new vorn::CSlotConnection( &counter, &SCounter::Count ) );

	Click( 50, 30 );
	EXPECT_EQ( 1, behind );
	std::vector< std::string > answers;
	dialogs->AskLevelToOpen( folder, Into( answers ) );
	// Same point as before: the count staying at 1 shows that the open dialog swallowed the click,
	// though no control of it was aimed at.
	Click( 50, 30 );
	EXPECT_EQ( 1, behind );
	dialogs->Cancel();
	dialogs->Update();
	Click( 50, 30 );
	EXPECT_EQ( 2, behind );
	// Deleted while the counter its signal is connected to still lives.
	delete button;
}

TEST_F(InGameFileDialogsTest, TheFrontAsksInThePlayersLevelFolderAndLogsWhatItAsks)
{
	vorn::test::CLogCapture log;
	std::vector< std::string > answers;
	OpenFileDialog( *dialogs, Into( answers ) );
	ASSERT_TRUE( dialogs->IsOpen() );
	dialogs->Cancel();
	// Asked straight after the Cancel, with no Update() between: the dialogs must be ready for the
	// next question at once.
	SaveFileDialog( *dialogs, Into( answers ) );
	ASSERT_TRUE( dialogs->IsOpen() );
	EXPECT_EQ( CFileDialogWindow::KIND_SAVE, Window()->GetKind() );
	dialogs->Cancel();
	dialogs->Update();
	EXPECT_TRUE( log.Contains( "OpenFileDialog" ) );
	EXPECT_TRUE( log.Contains( "Fullscreen is: " + std::to_string( IsFullscreen() ) ) );
	EXPECT_TRUE( log.Contains( "my documents: " + folder ) );
	EXPECT_TRUE( log.Contains( "SaveFileDialog" ) );
	// Asking must leave the level folder in place, so that a first save has somewhere to go.
	EXPECT_TRUE( std::filesystem::is_directory( folder ) );
}

} // namespace
} // end of namespace quillo
