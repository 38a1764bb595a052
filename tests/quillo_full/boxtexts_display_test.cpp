// Every text of the locale that the game shows in a box or a hover text,
// laid out with the shipped fonts as the game lays it out: each box opened
// through the pop-up handler as the game opens it, each hover text and
// piece made from its sprite file. Every line lies inside its frame (the
// card, the button, the paper of a hover text), and the texts of a box lie
// above its buttons. Placeholders are filled with the longest values they
// take: a folder deeper than any home, user names as long as the system
// allows, the largest counts. A locale key that no text laid out here holds
// and that is not named as shown outside the boxes fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "quillo_full/cheapwidget.h"
#include "quillo_full/foldernotices.h"
#include "quillo_full/locales.h"
#include "quillo_full/playerfilekinds.h"
#include "quillo_full/popupbox.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/reasontext.h"
#include "quillo_full/texthelpers.h"
#include "quillo_full/webinterface.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "tests/vorn/ui/uireset.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/checkboxwidget.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/textinputwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/filesystem/savefaults.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/filesystem/userpath.h"
#include "vorn/utils/string/stringutils.h"

namespace quillo {
namespace {

using namespace test;
using vorn::CRect;

// Keys whose texts show outside any box or hover text, and where.
const struct
{
	const char* key;
	const char* where;
} SHOWN_ELSEWHERE[] = {
	{ "LOL_CONTINUE", "pause menu" }, { "LOL_END_LEVEL", "pause menu" }, { "LOL_END_PLAYBACK", "pause menu" },
	{ "LOL_LEVEL_EDITOR", "main menu" }, { "LOL_OPTIONS", "main menu" }, { "LOL_QUIT", "main menu" },
	{ "LOL_QUIT_TO_MENU", "pause menu" }, { "LOL_RESTART_LEVEL", "pause menu" }, { "LOL_CLEAR_LEVEL", "editor's menu" },
	{ "LOL_UPLOAD_LEVEL", "editor's menu" }, { "LOL_CLEAR_MAPS", "pause menu of the map" },
};

// A long folder, as deep as a box may ever name: with blanks and letters of
// two to four bytes.
const std::string FOLDER = "/media/a folder with spaces/J\u00fcrgen M\u00fcller-L\u00fcdenscheidt/Donn\u00e9es partag\u00e9es/"
	"\u6771\u4eac\u306e\u30b2\u30fc\u30e0/\U0001f989 und noch ein recht langer Ordnername/a-very-long-folder-name-without-any-blank/"
	"Quillomat/data";
const std::string OWNER = "a-user-name-of-thirty-two-chars_";
const std::string RUNNER = "another-user-name-as-long-as-may";

bool IsText( const vorn::CSprite* sprite )
{
	return sprite != nullptr && sprite->GetType() == vorn::SPRITE_TYPE_TEXT;
}

// Whether a lies inside b.
bool Inside( const CRect< int >& a, const CRect< int >& b )
{
	return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

bool Overlap( const CRect< int >& a, const CRect< int >& b )
{
	return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Show( const CRect< int >& r )
{
	std::ostringstream text;
	text << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
	return text.str();
}

class BoxTextsDisplayTest : public CDisplayTest
{
protected:
	void SetUpScene() override
	{
		SetLanguage( "en" );
		vorn::ui::CDesktopWidget::GetSingleton()->Resize( WIDTH, HEIGHT );
		CWebInterface::GetSingleton();
	}

	void TearDown() override
	{
		handler.reset();
		CWebInterface::Delete();
		vorn::test::ResetUi();
		CDisplayTest::TearDown();
	}

	// Where the label's lines lie on the screen.
	static CRect< int > LinesOf( vorn::CTextSprite& label )
	{
		CRect< int > lines = label.GetTextBounds();
		lines.x += label.GetX();
		lines.y += label.GetY();
		return lines;
	}

	// The label's text shows whole, every line inside the frame. A control
	// (a button, a row) is drawn for one line lower than the font's line
	// box: its lines keep to its width and to the lines its text rectangle
	// holds, at least one.
	void ExpectInFrame( vorn::CTextSprite& label, const CRect< int >& frame, const std::string& what, bool isControl = false )
	{
		const std::string text = label.GetText();
		if( text.empty() )
			return;
		seen.push_back( text );
		const int height = std::max( label.GetFontRect().h, label.GetLineHeight() );
		EXPECT_TRUE( label.ShowsWhole( text, height ) ) << what << ": not every line of \"" << text << "\" lies in its frame";
		const CRect< int > lines = LinesOf( label );
		const CRect< int > room = isControl ? CRect< int >( frame.x, lines.y, frame.w, lines.h ) : frame;
		EXPECT_TRUE( Inside( lines, room ) ) << what << ": \"" << text << "\" lies at " << Show( lines ) <<
			", outside its frame " << Show( frame );
	}

	// Opens the box as the game does and looks at every text on it: each
	// lies on the card, a button's inside the button, and the others above
	// the buttons.
	void CheckBox( int kind, const std::vector< std::string >& texts, const std::string& what )
	{
		SCOPED_TRACE( what );
		for( const std::string& text : texts )
			seen.push_back( text );
		handler.reset( new CPopUpHandler );
		ASSERT_TRUE( handler->OpenPopUp( kind, texts ) );
		CPopUpBox* box = dynamic_cast< CPopUpBox* >( handler->GetCurrentWindow() );
		ASSERT_NE( nullptr, box );
		const CRect< int > card = box->GetRect();
		const std::vector< vorn::ui::CWidget* >& decorations = box->GetDecorations();
		std::vector< CRect< int > > buttons;
		for( vorn::ui::CWidget* child : box->GetChildren() )
		{
			if( dynamic_cast< vorn::ui::CButtonWidget* >( child ) && !dynamic_cast< vorn::ui::CCheckboxWidget* >( child ) &&
				std::find( decorations.begin(), decorations.end(), child ) == decorations.end() )
				buttons.push_back( child->GetRect() );
		}
		for( vorn::ui::CWidget* child : box->GetChildren() )
		{
			// What the player types scrolls in its input.
			vorn::CSprite* sprite = child->GetSprite().Get();
			if( !IsText( sprite ) || dynamic_cast< vorn::ui::CTextInputWidget* >( child ) )
				continue;
			vorn::CTextSprite& label = *static_cast< vorn::CTextSprite* >( sprite );
			const bool isDecoration = std::find( decorations.begin(), decorations.end(), child ) != decorations.end();
			const bool isButton = !isDecoration && dynamic_cast< vorn::ui::CButtonWidget* >( child ) != nullptr;
			ExpectInFrame( label, isButton ? child->GetRect() : card, child->GetName(), isButton );
			if( !isDecoration || label.GetText().empty() )
				continue;
			for( const CRect< int >& button : buttons )
				EXPECT_FALSE( Overlap( LinesOf( label ), button ) ) << "\"" << label.GetText() << "\" at " <<
					Show( LinesOf( label ) ) << " lies over the button at " << Show( button );
		}
	}

	void CheckMessage( const std::string& text, const std::string& title, bool isLong = false )
	{
		CheckBox( isLong ? POPUP_LONGMESSAGEBOX : POPUP_MESSAGEBOX, { text, "", title }, title + ": " + text );
	}

	// A piece of a window that is no pop-up box (the file dialogs, the
	// solutions window), made from its file at its place, which keeps its
	// size.
	void CheckPiece( const std::string& file, const CRect< int >& rect, const std::string& text )
	{
		SCOPED_TRACE( file + ": " + text );
		seen.push_back( text );
		vorn::ui::CButtonWidget piece( vorn::ui::CDesktopWidget::GetSingleton(), rect, false, "piece", file );
		SetWidgetText( &piece, text );
		ASSERT_TRUE( IsText( piece.GetSprite().Get() ) );
		ExpectInFrame( *static_cast< vorn::CTextSprite* >( piece.GetSprite().Get() ), rect, file, true );
	}

	// A hover text or note on its paper: the lines lie on the paper.
	void CheckPaper( vorn::CSprite* sprite, const std::string& what )
	{
		ASSERT_TRUE( IsText( sprite ) ) << what;
		vorn::CTextSprite& tip = *static_cast< vorn::CTextSprite* >( sprite );
		const CRect< int > paper( tip.GetX(), tip.GetY(), tip.GetRect().w, tip.GetRect().h );
		ExpectInFrame( tip, paper, what );
		ASSERT_NE( nullptr, tip.GetBackdrop() ) << what;
		const vorn::CSprite& backdrop = *tip.GetBackdrop();
		EXPECT_NEAR( paper.h, backdrop.GetRect().h * backdrop.GetScaleY(), 0.5f ) << what << ": the paper grows with the text";
		EXPECT_GE( paper.y, 0 ) << what << ": on the screen";
		EXPECT_LE( paper.y + paper.h, HEIGHT ) << what << ": on the screen";
	}

	std::unique_ptr< CPopUpHandler > handler;
	// Every text laid out, as it was given, every wording of it.
	std::vector< std::string > seen;
};

TEST_F( BoxTextsDisplayTest, EveryTextOfEveryBoxAndHoverTextLiesInsideItsFrameAboveItsButtons )
{
	// The message boxes of the game, with their titles.
	const struct
	{
		const char* text;
		const char* title;
	} messages[] = {
		{ "LOL_ALREADY_RUNNING", "LOL_ALREADY_RUNNING_TITLE" }, { "LOL_UNKNOWN_FILE_FORMAT!SORRY", "LOL_ERROR" },
		{ "LOL_DROPPED_FILE_NOT_READ", "LOL_ERROR" },
		{ "LOL_YOU_CANNOT_ACCESS", "LOL_NEEDS_MORE_STARS" }, { "LOL_LANGUAGE_CHANGE_MESSAGE", "" },
		{ "LOL_YOU_CAN_ONLY", "LOL_DESCRIPTION" }, { "LOL_CLICKING_THE_BALL", "LOL_DESCRIPTION" },
		{ "LOL_DONE_AN_OVERLY", "LOL_DESCRIPTION" }, { "LOL_YOUR_ACCOUNT_HAS", "LOL_NEW_ACCOUNT!" },
		{ "LOL_YOUR_LEVEL_HAS", "LOL_LEVEL_SHARED!" }, { "LOL_SORRY,_UPLOAD_FAILED", "LOL_UPLOAD_SUCCESSFUL!" },
		{ "LOL_SORRY,_DOWNLOAD_FAILED", "" }, { "LOL_PLEASE_ENTER_A", "" }, { "LOL_PLEASE_ENTER_AT", "" },
		{ "LOL_PLEASE_ENTER_YOUR", "" }, { "LOL_PLEASE_ENTER_YOUR_2", "" }, { "LOL_SORRY,_BUT_YOUR", "" },
		{ "LOL_SORRY,_COULDN'T_REGISTER", "" }, { "LOL_SORRY,_EMAIL_ADDRESS", "" }, { "LOL_SORRY_BUT_YOU", "" },
	};
	for( const auto& m : messages )
		CheckMessage( Localize( m.text ), m.title[ 0 ] ? Localize( m.title ) : std::string( "Error:" ) );
	// The island's lock, with the most stars an island asks.
	for( const auto& words : { std::make_pair( "LOL_YOU_NEED", "LOL_STARS_TO_ENTER" ), std::make_pair( "LOL_SORRY,_YOU_HAVE", "LOL_SORRY,_YOU_HAVE_P2" ) } )
		CheckMessage( Localize( words.first ) + " 99999 " + Localize( words.second ), Localize( "LOL_NEEDS_MORE_STARS" ) );
	CheckBox( POPUP_TIMEPLAYED, {}, "time played" );
	seen.push_back( Localize( "LOL_TIME:" ) );
	// The New Game question with its two answers.
	CheckBox( POPUP_MESSAGEBOX, { Localize( "LOL_START_A_NEW_GAME?" ), "", Localize( "LOL_NEW_GAME" ), "", Localize( "LOL_START" ),
		Localize( "LOL_KEEP_PROGRESS" ), "" }, "new game" );
	// Every failed save, each kind of file for each fault.
	for( int kind = PLAYER_FILE_OTHER; kind <= PLAYER_FILE_SOLUTION; ++kind )
	{
		for( const int fault : { vorn::savefaults::SAVE_FAULT_DISK_FULL, vorn::savefaults::SAVE_FAULT_NOT_ALLOWED,
				 vorn::savefaults::SAVE_FAULT_WAY_REFUSED, vorn::savefaults::SAVE_FAULT_OTHER } )
			CheckMessage( NotSavedText( kind, fault ), Localize( "LOL_NOT_SAVED_TITLE" ) );
	}

	// The long boxes of a start: the folders of another user and the ways
	// to them, the settings not read, the files kept aside, not opened, and
	// the game unguarded.
	for( const char* key : { "LOL_NO_LOCK", "LOL_NO_LOCK_NO_LOG_FILE", "LOL_NO_LOG_FILE" } )
		CheckMessage( Localize( key ), Localize( "LOL_UNGUARDED_TITLE" ), true );
	const int findings[] = { vorn::userpath::FINDING_OTHER_OWNER, vorn::userpath::FINDING_OTHERS_MAY_CHANGE,
		vorn::userpath::FINDING_WRITERS_UNKNOWN, vorn::userpath::FINDING_UNREACHABLE };
	for( const int finding : findings )
	{
		for( const int error : { 0, EACCES, ELOOP, ENOENT, ENOTDIR, ENAMETOOLONG } )
		{
			if( ( finding == vorn::userpath::FINDING_UNREACHABLE ) != ( error != 0 ) )
				continue;
			for( const bool root : { false, true } )
				CheckMessage( NotYourFoldersText( finding, error, FOLDER, OWNER, root ? "root" : RUNNER, root ),
					Localize( NotYourFoldersTitle( finding ) ), true );
		}
		for( const int fault : { vorn::userfolders::SETTINGS_REFUSED, vorn::userfolders::SETTINGS_NO_PLAIN_FILE,
				 vorn::userfolders::SETTINGS_TOO_LARGE, vorn::userfolders::SETTINGS_UNREADABLE } )
			CheckMessage( SettingsNotReadText( fault, finding, OWNER, FOLDER + "/user-dirs.dirs", FOLDER ),
				Localize( "LOL_DOCUMENTS_NOT_READ_TITLE" ), true );
	}
	CheckMessage( FoldersOfAnotherUserText( { { FOLDER + "/map", FOLDER + "/map.aside3", 1, false } } ),
		Localize( "LOL_FOLDERS_OF_ANOTHER_USER_TITLE" ), true );
	CheckMessage( FoldersOfAnotherUserText( { { FOLDER + "/map", FOLDER + "/map.aside", 20104, false, true },
		{ FOLDER + "/temp", FOLDER + "/temp.aside2", 0, true }, { FOLDER + "/recordings", FOLDER + "/recordings.aside", 0, false },
		{ "/home/other/Documents/Quillomat", "/home/other/Documents/Quillomat.aside", 3, false } } ),
		Localize( "LOL_FOLDERS_OF_ANOTHER_USER_TITLE" ), true );
	int kinds = 0;
	while( KeptAsideWordsOf( kinds ) != nullptr )
		++kinds;
	ASSERT_GT( kinds, 2 );
	// One kind, two, and all of them, in each way a file is told of.
	const std::vector< std::vector< int > > someKinds = { { kinds - 1 }, { 0, kinds - 1 }, {} };
	std::vector< int > all;
	for( int k = 0; k < kinds; ++k )
		all.push_back( k );
	for( std::vector< int > notRead : someKinds )
	{
		if( notRead.empty() )
			notRead = all;
		for( const std::vector< int >& inPart : { std::vector< int >(), std::vector< int >{ 1 }, std::vector< int >{ 1, 2 }, all } )
		{
			CheckMessage( FilesKeptAsideText( notRead, {}, FOLDER ), Localize( FilesKeptAsideTitle( notRead, {} ) ), true );
			CheckMessage( FilesKeptAsideText( {}, inPart, FOLDER ), Localize( FilesKeptAsideTitle( {}, inPart ) ), true );
			CheckMessage( FilesKeptAsideText( notRead, inPart, FOLDER ), Localize( FilesKeptAsideTitle( notRead, inPart ) ), true );
		}
		CheckMessage( FilesNotOpenedText( notRead ), Localize( "LOL_FILES_NOT_OPENED" ), true );
	}

	// The boxes with their own cards.
	CWebInterface::GetSingleton()->GetUserInfo().email = "a-long-address-of-a-player.with-many-parts@example.org";
	CheckBox( POPUP_LOGIN, {}, "login" );
	CheckBox( POPUP_REGISTER, {}, "register" );
	CheckBox( POPUP_OFFLINE, {}, "offline" );
	CheckBox( POPUP_UPLOAD, {}, "upload" );
	CheckBox( POPUP_OPTIONS, {}, "options" );
	CheckBox( POPUP_NEWSTARBOX, {}, "new star" );
	for( const char* key : { "LOL_CONNECTING_TO...", "LOL_CREATING_AN_ACCOUNT...", "LOL_DOWNLOADING_LEVEL...", "LOL_UPLOADING_LEVEL..." } )
		CheckBox( POPUP_CONNECTING, { Localize( key ), "player" }, key );

	// The editor's file dialogs: their pieces as the dialog places them.
	const int x = 274;
	const int y = 140;
	const std::string longName = MarkedPath( "A level with a name as long as a player may type it, and longer still" );
	CheckPiece( "data/gfx/ui/message_box_title.xml", CRect< int >( x + 26, y + 150, 425, 30 ), longName );
	CheckPiece( "data/gfx/ui/message_box_text.xml", CRect< int >( x + 26, y + 200, 425, 60 ), Localize( "LOL_OVERWRITE_LEVEL" ) );
	for( const char* key : { "LOL_YES", "LOL_NO" } )
		CheckPiece( "data/gfx/ui/message_box_question_button.xml", CRect< int >( x + 100, y + 300, 133, 43 ), Localize( key ) );
	for( const char* key : { "LOL_LOAD_LEVEL", "LOL_SAVE_LEVEL" } )
		CheckPiece( "data/gfx/ui/message_box_title.xml", CRect< int >( x + 26, y + 20, 425, 30 ), Localize( key ) );
	CheckPiece( "data/gfx/ui/upload_input.xml", CRect< int >( x + 77, y + 60, 322, 26 ), Localize( "LOL_NO_SAVED_LEVELS" ) );
	CheckPiece( "data/gfx/ui/upload_input.xml", CRect< int >( x + 77, y + 60, 322, 26 ), longName );
	for( const char* key : { "LOL_LEVEL_NAME", "LOL_LEVEL_NAME_EMPTY", "LOL_LEVEL_NAME_SLASH", "LOL_LEVEL_NAME_DOTS", "LOL_LEVEL_NAME_CONTROL" } )
		CheckPiece( "data/gfx/ui/upload_input_desc.xml", CRect< int >( x + 77, y + 418, 337, 21 ), Localize( key ) );
	for( const char* key : { "LOL_OK", "LOL_CANCEL" } )
		CheckPiece( "data/gfx/ui/upload_small_button.xml", CRect< int >( x + 234, y + 440, 109, 43 ), Localize( key ) );
	// The solutions window of the map.
	for( const char* key : { "LOL_ELEGANT_SOLUTION", "LOL_OLD_SCHOOL_SOLUTION", "LOL_AWESOME_SOLUTION" } )
		CheckPiece( "data/gfx/ui/solutions_desc.xml", CRect< int >( 270 + 127, 60 + 305, 294, 56 ), Localize( key ) );
	for( const char* key : { "LOL_MARK_SOLUTION_AS", "LOL_REMOVE_THE_MARK" } )
		CheckPiece( "data/gfx/ui/solutions_mark_awesome.xml", CRect< int >( 270 + 68, 60 + 511, 340, 30 ), Localize( key ) );

	// The hover texts of the editor's toolbars, and its notes.
	const char* const tips[] = { "LOL_PINS!_DRAG_THESE", "LOL_THE_BALL!_DRAG", "LOL_STARS!_DRAG_STARS", "LOL_GAME_PINS!_PRE-SET",
		"LOL_ROCKET!_ROCKETS_WHAT", "LOL_FORCE!_FORCE_ARROWS", "LOL_DRAWING_TOOL._DRAW", "LOL_MOVE_TOOL._ALLOWS", "LOL_ROPE_DRAWING_TOOL." };
	for( const char* key : tips )
	{
		CCheapWidget button( CCheapSpriteHandle(), nullptr );
		SetWidgetTooltip( &button, Localize( key ), "data/gfx/editor/editor_alt_text.xml" );
		CheckPaper( button.GetTooltipSprite().Get(), key );
	}
	CReasonText note( "the test" );
	CCheapSpriteHandle paper( vorn::CSpriteFactory::GetSingleton()->LoadSprite( "data/gfx/editor/editor_alt_text.xml" ) );
	paper->MoveTo( 192, 24 );
	note.SetSprite( paper, 360 );
	for( const char* key : { "LOL_LET_GO_FIRST", "LOL_STOP_THE_TEST_RUN_FIRST", "LOL_NO_TEST_RUN", "LOL_NOTHING_TO_UNDO",
			 "LOL_NOTHING_TO_REDO", "LOL_NAME_CANNOT_BE_PLAYED" } )
	{
		note.Show( key );
		CheckPaper( paper.Get(), key );
	}

	// No key of the locale is left out: each is found in a text laid out
	// above, its words between the placeholders in their order, or named as
	// shown elsewhere.
	std::ifstream locale( "data/locales/en.xml" );
	ASSERT_TRUE( locale.good() );
	const std::string entries( ( std::istreambuf_iterator< char >( locale ) ), std::istreambuf_iterator< char >() );
	const std::regex entry( "<Entry id=\"([^\"]+)\">" );
	int keys = 0;
	for( auto match = std::sregex_iterator( entries.begin(), entries.end(), entry ); match != std::sregex_iterator(); ++match )
	{
		const std::string key = ( *match )[ 1 ];
		++keys;
		if( std::any_of( std::begin( SHOWN_ELSEWHERE ), std::end( SHOWN_ELSEWHERE ), [ & ]( const auto& e ) { return key == e.key; } ) )
			continue;
		std::vector< std::string > words;
		const std::string text = Localize( key );
		const std::regex placeholder( "\\[[A-Z]+\\]" );
		for( std::sregex_token_iterator piece( text.begin(), text.end(), placeholder, -1 ); piece != std::sregex_token_iterator(); ++piece )
			if( piece->length() > 0 )
				words.push_back( *piece );
		const bool found = std::any_of( seen.begin(), seen.end(), [ & ]( const std::string& laid ) {
			std::size_t at = 0;
			for( const std::string& w : words )
			{
				at = laid.find( w, at );
				if( at == std::string::npos )
					return false;
				at += w.size();
			}
			return true;
		} );
		EXPECT_TRUE( found ) << key << " (\"" << text << "\") is in no text laid out here";
	}
	EXPECT_GT( keys, 150 ) << "the locale's keys are read";
}

} // namespace
} // namespace quillo
