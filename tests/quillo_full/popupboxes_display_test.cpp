// The message and connecting boxes on a real (virtual) display through the
// OpenGL back end, opened through the pop-up handler as the game opens them
// and looked at once they have slid in: the card lies where the box is
// shown, its labels are written in ink on it, the paper around it is
// untouched. The frames are kept under artefacts/popups/ in the build tree.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quillo_full/foldernotices.h"
#include "quillo_full/locales.h"
#include "quillo_full/messagebox.h"
#include "quillo_full/playerfilekinds.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/texthelpers.h"
#include "quillo_full/ui/slideshow.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "tests/vorn/ui/uireset.h"
#include "tests/quillo_full/utf8characters.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/savefaults.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/filesystem/userpath.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"

namespace quillo {
namespace {

using namespace test;

bool IsInk( const SRgb& c )
{
	return c.r < 120 && c.g < 120 && c.b < 140;
}

class PopUpBoxesDisplayTest : public CDisplayTest
{
protected:
	void SetUpScene() override
	{
		SetLanguage( "en" );
		LayPaper();
		vorn::ui::CDesktopWidget::GetSingleton()->Resize( WIDTH, HEIGHT );
		handler.reset( new CPopUpHandler );
	}

	void TearDown() override
	{
		handler.reset();
		vorn::test::ResetUi();
		CDisplayTest::TearDown();
	}

	// Frames of the game until the current box has slid in (capped).
	void SlideIn()
	{
		for( int i = 0; i < 200; ++i )
		{
			RunFrame( 17 );
			handler->Update();
			const IPopUpWindow* window = handler->GetCurrentWindow();
			if( window != nullptr && !window->IsMoving() && handler->GetLeavingWindow() == nullptr )
				break;
		}
		ASSERT_NE( nullptr, handler->GetCurrentWindow() );
		EXPECT_FALSE( handler->GetCurrentWindow()->IsMoving() );
		ShowFrames();
	}

	// The box's card at (251, 250, 521, 171): paper above and beside it,
	// the card's ink frame at its left edge, lighter card inside.
	void ExpectCardAtShownPlace()
	{
		EXPECT_TRUE( NearPaper( At( 400, 235 ), 6 ) ) << "above the box";
		EXPECT_TRUE( NearPaper( At( 240, 330 ), 6 ) ) << "left of the box";
		EXPECT_TRUE( NearPaper( At( 785, 330 ), 6 ) ) << "right of the box";
		EXPECT_TRUE( NearPaper( At( 400, 430 ), 6 ) ) << "below the box";
		EXPECT_GT( Count( 257, 335, 4, IsInk ), 0 ) << "the card's left edge";
		const SRgb inside = At( 251 + 24, 250 + 60 );
		EXPECT_GT( inside.r + inside.g + inside.b, PAPER.r + PAPER.g + PAPER.b ) << "the card is lighter than the paper";
	}

	// Ink pixels in the screen rectangle.
	int InkIn( int x, int y, int w, int h ) const
	{
		int count = 0;
		for( int row = y; row < y + h; ++row )
			for( int column = x; column < x + w; ++column )
				count += IsInk( At( column, row ) ) ? 1 : 0;
		return count;
	}

	std::unique_ptr< CPopUpHandler > handler;
};

TEST_F( PopUpBoxesDisplayTest, MessageBoxAfterItSlidIn )
{
	vorn::test::CLogCapture log;
	ASSERT_TRUE( handler->OpenPopUp( POPUP_MESSAGEBOX, { "Could not reach the server.", "", "Sorry" } ) );
	SlideIn();
	SaveArtefact( "popups/message_box.png" );
	ExpectCardAtShownPlace();
	// The title, the text and the button's label are written in ink.
	EXPECT_GT( Count( 251 + 48 + 212, 250 + 26 + 15, 60, IsInk ), 40 ) << "title";
	EXPECT_GT( Count( 251 + 48 + 212, 250 + 63 + 20, 200, IsInk ), 200 ) << "text";
	EXPECT_GT( Count( 251 + 208 + 54, 250 + 124 + 21, 40, IsInk ), 60 ) << "button";
	for( const auto& line : log.Lines() )
		EXPECT_NE( vorn::CLog::LINE_ERROR, line.second ) << line.first;
}

// The New Game question: Start at the right in the plain look, and to its
// left Keep it, the answer that Return gives, in green with the Return
// key's arrow at its right end and its label beside the arrow.
TEST_F( PopUpBoxesDisplayTest, AQuestionShowsTheAnswerThatReturnGives )
{
	ASSERT_TRUE( handler->OpenPopUp( POPUP_MESSAGEBOX, { Localize( "LOL_START_A_NEW_GAME?" ), "", Localize( "LOL_NEW_GAME" ), "",
		Localize( "LOL_START" ), Localize( "LOL_KEEP_PROGRESS" ), "" } ) );
	SlideIn();
	SaveArtefact( "popups/new_game_question.png" );
	ExpectCardAtShownPlace();
	const auto green = []( const SRgb& c ) { return c.g > c.r + 12 && c.g > c.b + 20; };
	// The buttons' bodies: 2.5 to 128.5 across, 2.5 to 28.5 down.
	const int keepX = 251 + 122;
	const int startX = 251 + 265;
	const int top = 250 + 124;
	int keepGreen = 0;
	int startGreen = 0;
	for( int y = top + 6; y < top + 24; ++y )
	{
		for( int x = 8; x < 124; ++x )
		{
			keepGreen += green( At( keepX + x, y ) ) ? 1 : 0;
			startGreen += green( At( startX + x, y ) ) ? 1 : 0;
		}
	}
	EXPECT_GT( keepGreen, 600 ) << "Keep it is green";
	EXPECT_EQ( 0, startGreen ) << "Start is not";
	EXPECT_GT( InkIn( keepX + 110, top + 8, 15, 14 ), 12 ) << "the Return arrow at Keep it's right end";
	EXPECT_EQ( 0, InkIn( startX + 110, top + 8, 15, 14 ) ) << "none on Start";
	// The label keeps clear of the button's ends and of the arrow.
	EXPECT_GT( InkIn( keepX + 10, top + 6, 96, 20 ), 60 ) << "Keep it's label";
	EXPECT_EQ( 0, InkIn( keepX + 7, top + 11, 4, 9 ) ) << "Keep it's label leaves the left end clear";
	EXPECT_EQ( 0, InkIn( keepX + 104, top + 7, 5, 16 ) ) << "between the label and the arrow";
	EXPECT_GT( InkIn( startX + 10, top + 6, 113, 20 ), 60 ) << "Start's label";
}

// A text of two lines under a title with descenders: the title, both lines
// and the button each keep to their own band, with clear paper between.
TEST_F( PopUpBoxesDisplayTest, MessageBoxTextOfTwoLinesLeavesTheTitleAndButtonClear )
{
	ASSERT_TRUE( handler->OpenPopUp( POPUP_MESSAGEBOX,
		{ "The level could not be uploaded. Please try again in a little while.", "", "Sorry, upload failed" } ) );
	SlideIn();
	SaveArtefact( "popups/message_box_two_lines.png" );
	const int left = 251 + 40;
	const int width = 440;
	EXPECT_GT( InkIn( left, 250 + 30, width, 26 ), 100 ) << "title";
	EXPECT_EQ( 0, InkIn( left, 250 + 61, width, 5 ) ) << "between the title and the text";
	EXPECT_GT( InkIn( left, 250 + 67, width, 20 ), 200 ) << "first line";
	EXPECT_GT( InkIn( left, 250 + 93, width, 20 ), 200 ) << "second line";
	EXPECT_EQ( 0, InkIn( left, 250 + 116, 150, 9 ) ) << "between the text and the button, left of it";
	EXPECT_EQ( 0, InkIn( 251 + 208, 250 + 116, 109, 8 ) ) << "between the text and the button";
	EXPECT_GT( InkIn( 251 + 208, 250 + 125, 109, 40 ), 100 ) << "button";
}

// A failed save's box of three lines, as the game opens it: the card grows
// to its text, every line is drawn on the card, and the paper between the
// last line and the Close button stays clear.
TEST_F( PopUpBoxesDisplayTest, AFailedSavesBoxOfThreeLinesShowsThemAllAboveItsButton )
{
	const std::string text = NotSavedText( PLAYER_FILE_OTHER, vorn::savefaults::SAVE_FAULT_WAY_REFUSED );
	ASSERT_TRUE( handler->OpenPopUp( POPUP_MESSAGEBOX, { text, "Game::ClosePopUp();", Localize( "LOL_NOT_SAVED_TITLE" ), "" } ) );
	SlideIn();
	SaveArtefact( "popups/not_saved_on_its_way.png" );
	const CMessageBox* box = dynamic_cast< const CMessageBox* >( handler->GetCurrentWindow() );
	ASSERT_NE( nullptr, box );
	vorn::CTextSprite* label = static_cast< vorn::CTextSprite* >( box->GetDecorations()[ 1 ]->GetSprite().Get() );
	ASSERT_EQ( text, label->GetText() );
	const int lineHeight = label->GetLineHeight();
	ASSERT_GT( lineHeight, 0 );
	const vorn::CRect< int > lines = label->GetTextBounds();
	const int top = label->GetY() + lines.y;
	ASSERT_EQ( 3 * lineHeight, lines.h ) << "three lines";
	const vorn::CRect< int > button = box->GetButton()->GetRect();
	const vorn::CRect< int > card = box->GetRect();
	EXPECT_LE( top + lines.h, button.y ) << "the lines end above the button";
	EXPECT_LE( button.y + button.h, card.y + card.h ) << "the button lies on the card";
	for( int line = 0; line < 3; ++line )
		EXPECT_GT( InkIn( card.x + 30, top + line * lineHeight, card.w - 60, lineHeight ), 100 ) << "line " << line;
	EXPECT_EQ( 0, InkIn( card.x + 30, top + lines.h + 2, card.w - 60, button.y - top - lines.h - 2 ) )
		<< "between the last line and the button";
}

// A folder too long for the card, as a deep one outside the home is, is
// shortened in its middle so that the whole text shows on the long box: its
// start and the folder it names stay, and nothing after it is dropped.
TEST_F( PopUpBoxesDisplayTest, ALongFolderInABoxIsShortenedInItsMiddleNeverDropped )
{
	const std::string folder = "/var/tmp/a-folder-of-forty-three-chars-long/a-folder-of-forty-three-chars-long/"
		"a-folder-of-forty-three-chars-long/Quillomat/data/dev";
	const std::string said = "Your settings could not be read; the game starts anew. The file is kept in ";
	ASSERT_TRUE( handler->OpenPopUp( POPUP_LONGMESSAGEBOX, { said + MarkedPath( folder ) + ".", "", "Not read, kept aside" } ) );
	SlideIn();
	SaveArtefact( "popups/long_folder_box.png" );
	const CMessageBox* box = dynamic_cast< const CMessageBox* >( handler->GetCurrentWindow() );
	ASSERT_NE( nullptr, box );
	vorn::CSprite* sprite = box->GetDecorations()[ 1 ]->GetSprite().Get();
	ASSERT_EQ( vorn::SPRITE_TYPE_TEXT, sprite->GetType() );
	vorn::CTextSprite* label = static_cast< vorn::CTextSprite* >( sprite );
	const std::string shown = label->GetText();
	EXPECT_FALSE( label->ShowsWhole( said + folder + "." ) ) << "the folder as it is does not fit";
	EXPECT_TRUE( label->ShowsWhole( shown ) ) << shown;
	EXPECT_EQ( 0u, shown.find( said + "/var/t" ) ) << shown;
	EXPECT_NE( std::string::npos, shown.find( "...", said.size() ) ) << shown;
	EXPECT_EQ( "/data/dev.", shown.substr( shown.size() - 10 ) ) << shown;
}

// The boxes of a start, with the folders a player's home gives them, show
// whole on the long card as they are, with no folder shortened.
TEST_F( PopUpBoxesDisplayTest, TheBoxesOfAStartShowWholeWithTheFoldersOfAHome )
{
	const std::string data = "~/.local/share/Quillomat";
	// Folders kept aside in a folder, as the box of another user's folders names them.
	const auto Kept = []( const std::string& names, const std::string& folder ) {
		return vorn::ReplaceString( "[FOLDER]", folder, vorn::ReplaceString( "[NAMES]", names, Localize( "LOL_FOLDERS_OF_ANOTHER_USER_IN" ) ) );
	};
	const struct
	{
		const char* name;
		std::string text;
		const char* title;
	} cases[] = {
		{ "folders_of_another_user", vorn::ReplaceString( "[KEPT]", Kept( "data/map.aside " +
			Localize( "LOL_FOLDERS_OF_ANOTHER_USER_ONE_ONLY_THERE" ) + " " + Localize( "LOL_KEPT_ASIDE_AND" ) + " temp.aside " + vorn::ReplaceString( "[COUNT]", "20104",
			Localize( "LOL_FOLDERS_OF_ANOTHER_USER_MANY_ONLY_THERE" ) ), data ) + " " + Localize( "LOL_KEPT_ASIDE_AND" ) + " " +
			vorn::ReplaceString( "[COUNT]", "2", Localize( "LOL_FOLDERS_OF_ANOTHER_USER_MORE" ) ), Localize( "LOL_FOLDERS_OF_ANOTHER_USER_MANY" ) ),
			"LOL_FOLDERS_OF_ANOTHER_USER_TITLE" },
		{ "folder_of_another_user", vorn::ReplaceString( "[KEPT]", Kept( "map.aside3 " + Localize( "LOL_FOLDERS_OF_ANOTHER_USER_ONE_ONLY_THERE" ),
			data + "/data" ), Localize( "LOL_FOLDERS_OF_ANOTHER_USER_ONE" ) ), "LOL_FOLDERS_OF_ANOTHER_USER_TITLE" },
		{ "trees_of_another_user", vorn::ReplaceString( "[KEPT]", Kept( "Quillomat.aside " + Localize( "LOL_FOLDERS_OF_ANOTHER_USER_SOME_ONLY_THERE" ),
			"~/.local/share" ) + " " + Localize( "LOL_KEPT_ASIDE_AND" ) + " " + Kept( "Quillomat.aside", "~/Documents" ),
			Localize( "LOL_FOLDERS_OF_ANOTHER_USER_MANY" ) ), "LOL_FOLDERS_OF_ANOTHER_USER_TITLE" },
		{ "folders_of_another_user_no_room", vorn::ReplaceString( "[KEPT]", Kept( "temp.aside " + vorn::ReplaceString( "[COUNT]", "20104",
			Localize( "LOL_FOLDERS_OF_ANOTHER_USER_MANY_ONLY_THERE" ) ), data ) + " " + Localize( "LOL_KEPT_ASIDE_AND" ) + " " +
			vorn::ReplaceString( "[COUNT]", "3", Localize( "LOL_FOLDERS_OF_ANOTHER_USER_MORE" ) ), Localize( "LOL_FOLDERS_OF_ANOTHER_USER_MANY" ) ) +
			" " + Localize( "LOL_FOLDERS_OF_ANOTHER_USER_NO_ROOM" ), "LOL_FOLDERS_OF_ANOTHER_USER_TITLE" },
		{ "files_kept_aside", vorn::ReplaceString( "[PART]", Localize( "LOL_KEPT_ASIDE_SETTINGS" ), vorn::ReplaceString( "[WHAT]",
			Localize( "LOL_KEPT_ASIDE_PROGRESS" ) + ", " + Localize( "LOL_KEPT_ASIDE_SOLUTIONS" ) + " " + Localize( "LOL_KEPT_ASIDE_AND" ) +
			" " + Localize( "LOL_KEPT_ASIDE_MAP_DRAWING" ), Localize( "LOL_FILES_NOT_READ_AND_IN_PART" ) ) ) + " " +
			vorn::ReplaceString( "[FOLDER]", data + "/data", Localize( "LOL_FILES_KEPT_IN_MANY" ) ), "LOL_FILES_KEPT_ASIDE_DAMAGED" },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.name );
		handler.reset( new CPopUpHandler );
		ASSERT_TRUE( handler->OpenPopUp( POPUP_LONGMESSAGEBOX, { c.text, "", Localize( c.title ) } ) );
		SlideIn();
		SaveArtefact( std::string( "popups/start_" ) + c.name + ".png" );
		const CMessageBox* box = dynamic_cast< const CMessageBox* >( handler->GetCurrentWindow() );
		ASSERT_NE( nullptr, box );
		vorn::CTextSprite* label = static_cast< vorn::CTextSprite* >( box->GetDecorations()[ 1 ]->GetSprite().Get() );
		EXPECT_EQ( c.text, label->GetText() ) << "shown as it is";
		EXPECT_TRUE( label->ShowsWhole( c.text ) ) << c.text;
	}
}

// Folders another user left in both per-user folders of a player's home,
// with files lying only in each folder kept aside (a copy cut off that the
// player's own files stood in the way of): the box has no room to name both
// with their folders whole, and names the first, with its folder whole, and
// how many more, each with what lies only there. It shows whole above its
// button.
TEST_F( PopUpBoxesDisplayTest, TheBoxOfAnotherUsersFoldersInBothPerUserFoldersShowsWhole )
{
	const std::string data = vorn::CFileSystemUtils::GetUserFolder( vorn::CFileSystemUtils::SHELL_FOLDER_APPDATA );
	const std::string documents = vorn::CFileSystemUtils::GetUserFolder( vorn::CFileSystemUtils::SHELL_FOLDER_DOCUMENTS );
	ASSERT_FALSE( data.empty() );
	ASSERT_FALSE( documents.empty() );
	const std::string text = FoldersOfAnotherUserText( { { data + "/data/map", data + "/data/map.aside", 1, false },
		{ documents + "/My Solutions", documents + "/My Solutions.aside", 1, false } } );
	ASSERT_TRUE( handler->OpenPopUp( POPUP_LONGMESSAGEBOX, { text, "", Localize( "LOL_FOLDERS_OF_ANOTHER_USER_TITLE" ) } ) );
	SlideIn();
	SaveArtefact( "popups/start_folders_of_another_user_in_both.png" );
	const CMessageBox* box = dynamic_cast< const CMessageBox* >( handler->GetCurrentWindow() );
	ASSERT_NE( nullptr, box );
	vorn::CTextSprite* label = static_cast< vorn::CTextSprite* >( box->GetDecorations()[ 1 ]->GetSprite().Get() );
	const std::string shown = label->GetText();
	EXPECT_TRUE( label->ShowsWhole( shown ) ) << shown;
	EXPECT_EQ( std::string::npos, shown.find( "..." ) ) << "no folder shortened: " << shown;
	const std::string onlyThere = Localize( "LOL_FOLDERS_OF_ANOTHER_USER_ONE_ONLY_THERE" );
	const std::string many = Localize( "LOL_FOLDERS_OF_ANOTHER_USER_MANY" );
	EXPECT_EQ( 0u, shown.find( many.substr( 0, many.find( "[KEPT]" ) ) + "map.aside " + onlyThere + " in " ) ) << shown;
	EXPECT_NE( std::string::npos, shown.find( " " + Localize( "LOL_KEPT_ASIDE_AND" ) + " " + vorn::ReplaceString( "[COUNT]", "1",
		Localize( "LOL_FOLDERS_OF_ANOTHER_USER_MORE" ) ) + " " + onlyThere ) ) << shown;
}

// A box of the game that names a folder or a file: the path it names, its
// text and its title.
struct SNamingBox
{
	std::string name;
	std::string path;
	std::string text;
	std::string title;
};

// The game's boxes that name a folder or a file, each with the folder
// given: those of another user's folders, and for each way the kept-aside box words its
// files (one not read, more, read in part, both) the longest.
std::vector< SNamingBox > BoxesNaming( const std::string& folder )
{
	std::vector< SNamingBox > boxes = {
		{ "folder_of_another_user", folder, FoldersOfAnotherUserText( { { folder + "/map", folder + "/map.aside3", 1, false } } ),
			Localize( "LOL_FOLDERS_OF_ANOTHER_USER_TITLE" ) },
		{ "folders_of_another_user", folder, FoldersOfAnotherUserText( { { folder + "/map", folder + "/map.aside", 20104, false },
			{ folder + "/temp", folder + "/temp.aside2", 0, true }, { folder + "/recordings", folder + "/recordings.aside", 0, false } } ),
			Localize( "LOL_FOLDERS_OF_ANOTHER_USER_TITLE" ) },
		{ "folders_of_another_user_no_room", folder, FoldersOfAnotherUserText( { { folder + "/map", folder + "/map.aside", 20104, false, true },
			{ folder + "/temp", folder + "/temp.aside2", 0, true }, { folder + "/recordings", folder + "/recordings.aside", 0, false } } ),
			Localize( "LOL_FOLDERS_OF_ANOTHER_USER_TITLE" ) },
	};
	// A start on another user's folders, with user names as long as the
	// system allows (32 characters).
	const std::string owner = "a-user-name-of-thirty-two-chars_";
	const std::string runner = "another-user-name-as-long-as-may";
	for( const bool root : { true, false } )
	{
		boxes.push_back( { root ? "not_your_folders_root" : "not_your_folders", folder,
			NotYourFoldersText( vorn::userpath::FINDING_OTHER_OWNER, 0, folder, owner, root ? "root" : runner, root ),
			Localize( "LOL_NOT_YOUR_FOLDERS_TITLE" ) } );
	}
	// Each other finding of the way's rule, and each way that cannot be
	// walked.
	const struct
	{
		const char* name;
		int finding;
		int error;
	} findings[] = {
		{ "others_may_change", vorn::userpath::FINDING_OTHERS_MAY_CHANGE, 0 },
		{ "writers_unknown", vorn::userpath::FINDING_WRITERS_UNKNOWN, 0 },
		{ "way_not_searchable", vorn::userpath::FINDING_UNREACHABLE, EACCES },
		{ "way_loop", vorn::userpath::FINDING_UNREACHABLE, ELOOP },
		{ "way_nowhere", vorn::userpath::FINDING_UNREACHABLE, ENOENT },
		{ "way_no_folder", vorn::userpath::FINDING_UNREACHABLE, ENOTDIR },
		{ "way_unreachable", vorn::userpath::FINDING_UNREACHABLE, ENAMETOOLONG },
	};
	for( const auto& found : findings )
		boxes.push_back( { found.name, folder, NotYourFoldersText( found.finding, found.error, folder, runner, runner, false ),
			Localize( NotYourFoldersTitle( found.finding ) ) } );
	// Settings of the documents folder not read, for the longest reason,
	// the folder named twice.
	boxes.push_back( { "settings_not_read", folder, SettingsNotReadText( vorn::userfolders::SETTINGS_REFUSED,
		vorn::userpath::FINDING_OTHERS_MAY_CHANGE, owner, folder + "/user-dirs.dirs", folder ),
		Localize( "LOL_DOCUMENTS_NOT_READ_TITLE" ) } );
	boxes.push_back( { "settings_of_another_user", folder, SettingsNotReadText( vorn::userfolders::SETTINGS_REFUSED,
		vorn::userpath::FINDING_OTHER_OWNER, owner, folder + "/user-dirs.dirs", folder ),
		Localize( "LOL_DOCUMENTS_NOT_READ_TITLE" ) } );
	// Each kind of file not there, not read or read in part.
	std::map< std::pair< std::size_t, std::size_t >, SNamingBox > longest;
	int kinds = 0;
	while( KeptAsideWordsOf( kinds ) != nullptr )
		++kinds;
	int ways = 1;
	for( int k = 0; k < kinds; ++k )
		ways *= 3;
	for( int way = 1; way < ways; ++way )
	{
		std::vector< int > notRead;
		std::vector< int > readInPart;
		for( int k = 0, rest = way; k < kinds; ++k, rest /= 3 )
		{
			if( rest % 3 == 1 )
				notRead.push_back( k );
			else if( rest % 3 == 2 )
				readInPart.push_back( k );
		}
		const std::size_t notReadKinds = std::min< std::size_t >( notRead.size(), 2 );
		const std::size_t inPartKinds = std::min< std::size_t >( readInPart.size(), 2 );
		SNamingBox& kept = longest[ { notReadKinds, inPartKinds } ];
		const std::string text = FilesKeptAsideText( notRead, readInPart, folder );
		if( text.size() > kept.text.size() )
			kept = SNamingBox{ "files_kept_aside_" + std::to_string( notReadKinds ) + "_" + std::to_string( inPartKinds ), folder, text,
				Localize( FilesKeptAsideTitle( notRead, readInPart ) ) };
	}
	for( const auto& words : longest )
		boxes.push_back( words.second );
	return boxes;
}

// Every box of the game that names a folder or a file, with the longest
// folders it may name (a data folder wherever the player's settings put
// it: with blanks, with letters of two, three and four bytes, without a
// blank), keeps its text above its buttons: the frame from the buttons' top
// down is the frame of the box without a text. The text shows whole, in
// its shorter wording where the box has no room for the kinds of files
// named, the path shortened in its middle, its first and last characters
// and the words after it kept. The frames are kept as
// artefacts/popups/names_*.png.
TEST_F( PopUpBoxesDisplayTest, EveryBoxThatNamesAFolderKeepsItsTextAboveItsButtons )
{
	const struct
	{
		const char* name;
		std::string folder;
	} folders[] = {
		{ "blanks", "/media/a folder with spaces/and another quite long folder name here/x y z/Quillomat/data" },
		{ "letters", "/home/J\u00fcrgen M\u00fcller-L\u00fcdenscheidt/Donn\u00e9es partag\u00e9es de la famille/"
			"\u6771\u4eac\u306e\u30b2\u30fc\u30e0/\U0001f989 \U0001d49c\U0001d4c3\U0001d4c3\U0001d4b6 und J\u00fcrgens Spielst\u00e4nde/"
			"Quillomat/data" },
		{ "no_blank", "/var/lib/a-very-long-folder-name-without-any-blank-in-it-at-all/for-the-game/Quillomat/data" },
	};
	// The box without a text: what its buttons and the card below them show.
	ASSERT_TRUE( handler->OpenPopUp( POPUP_LONGMESSAGEBOX, { "", "", Localize( "LOL_FILES_KEPT_ASIDE" ) } ) );
	SlideIn();
	const CDisplayFrame without = shown;
	// The long card at (251, 220, 521, 231), its buttons 184 below its top.
	const int buttonsTop = 220 + 184;
	for( const auto& f : folders )
	{
		for( const SNamingBox& named : BoxesNaming( f.folder ) )
		{
			SCOPED_TRACE( named.name + " " + f.name );
			handler.reset( new CPopUpHandler );
			ASSERT_TRUE( handler->OpenPopUp( POPUP_LONGMESSAGEBOX, { named.text, "", named.title } ) );
			SlideIn();
			SaveArtefact( "popups/names_" + named.name + "_" + f.name + ".png" );
			int changed = 0;
			for( int y = buttonsTop; y < 220 + 231 + 10; ++y )
			{
				for( int x = 251 - 10; x < 251 + 521 + 10; ++x )
				{
					const SRgb a = At( x, y );
					const SRgb b = without.At( x, y );
					changed += std::abs( a.r - b.r ) + std::abs( a.g - b.g ) + std::abs( a.b - b.b ) > 24 ? 1 : 0;
				}
			}
			EXPECT_EQ( 0, changed ) << "pixels of the text on or below the buttons' top";
			EXPECT_GT( InkIn( 251 + 40, 220 + 67, 440, 100 ), 1000 ) << "the text";

			const CMessageBox* box = dynamic_cast< const CMessageBox* >( handler->GetCurrentWindow() );
			ASSERT_NE( nullptr, box );
			vorn::CTextSprite* label = static_cast< vorn::CTextSprite* >( box->GetDecorations()[ 1 ]->GetSprite().Get() );
			const std::string text = label->GetText();
			EXPECT_TRUE( label->ShowsWhole( text ) ) << text;
			// Each wording of the text ends with the words after the path.
			const std::string marked = MarkedPath( named.path );
			const std::size_t at = named.text.rfind( marked );
			ASSERT_NE( std::string::npos, at ) << "the path is named as it is";
			const std::size_t start = text.find( " " + Characters( named.path, 6, false ) );
			EXPECT_NE( std::string::npos, start ) << text;
			const std::string end = Characters( named.path, 12, true ) + named.text.substr( at + marked.size() );
			ASSERT_GE( text.size(), end.size() ) << text;
			EXPECT_EQ( end, text.substr( text.size() - end.size() ) ) << text;
			if( text.find( named.path ) == std::string::npos )
			{
				EXPECT_NE( std::string::npos, text.find( "...", start ) ) << text;
			}
		}
	}
}

// The descriptions of the kinds of solution, each in the box that its
// button on the solutions window opens: the text keeps to its two lines,
// above the button and clear of the paper beside it.
TEST_F( PopUpBoxesDisplayTest, SolutionDescriptionsKeepAboveTheButton )
{
	for( const char* key : { "LOL_YOU_CAN_ONLY", "LOL_CLICKING_THE_BALL", "LOL_DONE_AN_OVERLY" } )
	{
		SCOPED_TRACE( key );
		ASSERT_TRUE( handler->OpenPopUp( POPUP_MESSAGEBOX, { Localize( key ), "", Localize( "LOL_DESCRIPTION" ) } ) );
		SlideIn();
		SaveArtefact( std::string( "popups/description_" ) + key + ".png" );
		EXPECT_GT( InkIn( 251 + 40, 250 + 67, 440, 20 ), 200 ) << "first line";
		EXPECT_EQ( 0, InkIn( 251 + 40, 250 + 116, 440, 8 ) ) << "between the text and the button";
		EXPECT_EQ( 0, InkIn( 251 + 40, 250 + 124, 160, 34 ) ) << "left of the button";
		EXPECT_EQ( 0, InkIn( 251 + 325, 250 + 124, 160, 34 ) ) << "right of the button";
		handler->ClosePopUp();
		for( int i = 0; i < 200 && !handler->IsEmpty(); ++i )
		{
			RunFrame( 17 );
			handler->Update();
		}
	}
}

TEST_F( PopUpBoxesDisplayTest, ConnectingBoxAfterItSlidIn )
{
	vorn::test::CLogCapture log;
	ASSERT_TRUE( handler->OpenPopUp( POPUP_CONNECTING, { Localize( "LOL_CONNECTING_TO..." ), "player@example.org" } ) );
	SlideIn();
	SaveArtefact( "popups/connecting_box.png" );
	ExpectCardAtShownPlace();
	EXPECT_GT( Count( 251 + 116 + 100, 250 + 51 + 15, 90, IsInk ), 60 ) << "first line";
	EXPECT_GT( Count( 251 + 116 + 100, 250 + 84 + 15, 90, IsInk ), 60 ) << "second line";
	EXPECT_GT( Count( 251 + 75 + 16, 250 + 51 + 16, 14, IsInk ), 20 ) << "spiral";
	// Both lines end inside their 344 pixels, and the first line's
	// descenders stay above the second line.
	EXPECT_EQ( 0, InkIn( 251 + 116 + 344, 250 + 40, 40, 80 ) ) << "right of the lines";
	EXPECT_EQ( 0, InkIn( 251 + 116, 250 + 85, 344, 3 ) ) << "between the lines";
	for( const auto& line : log.Lines() )
		EXPECT_NE( vorn::CLog::LINE_ERROR, line.second ) << line.first;
}

// The offline box: three lines of text, the check box row and the two
// buttons, each in its own band, nothing past the card's right edge.
TEST_F( PopUpBoxesDisplayTest, OfflineBoxAfterItSlidIn )
{
	vorn::test::CLogCapture log;
	ASSERT_TRUE( handler->OpenPopUp( POPUP_OFFLINE, {} ) );
	SlideIn();
	SaveArtefact( "popups/offline_box.png" );
	const int x = 276;
	const int y = 250;
	EXPECT_TRUE( NearPaper( At( x + 200, y - 15 ), 6 ) ) << "above the box";
	EXPECT_TRUE( NearPaper( At( x + 485, y + 130 ), 6 ) ) << "right of the box";
	EXPECT_GT( InkIn( x + 64, y + 51, 365, 90 ), 600 ) << "text";
	EXPECT_EQ( 0, InkIn( x + 64, y + 141, 365, 44 ) ) << "between the text and the check box";
	EXPECT_GT( InkIn( x + 74, y + 188, 26, 26 ), 40 ) << "the check box";
	EXPECT_GT( InkIn( x + 108, y + 188, 150, 26 ), 100 ) << "its label";
	EXPECT_GT( InkIn( x + 173, y + 222, 109, 28 ), 150 ) << "cancel";
	EXPECT_GT( InkIn( x + 290, y + 222, 148, 28 ), 150 ) << "play offline";
	for( const auto& line : log.Lines() )
		EXPECT_NE( vorn::CLog::LINE_ERROR, line.second ) << line.first;
}

TEST_F( PopUpBoxesDisplayTest, NewStarBoxAfterItSlidIn )
{
	vorn::test::CLogCapture log;
	ASSERT_TRUE( handler->OpenPopUp( POPUP_NEWSTARBOX, {} ) );
	SlideIn();
	SaveArtefact( "popups/new_star_box.png" );
	ExpectCardAtShownPlace();
	const int x = 251;
	const int y = 250;
	EXPECT_GT( InkIn( x + 172, y + 51, 315, 30 ), 200 ) << "first line";
	EXPECT_GT( InkIn( x + 172, y + 84, 315, 30 ), 200 ) << "second line";
	EXPECT_EQ( 0, InkIn( x + 172 + 315, y + 40, 20, 80 ) ) << "right of the lines";
	EXPECT_GT( InkIn( x + 50, y + 30, 100, 100 ), 200 ) << "the star's ink line";
	EXPECT_GT( InkIn( x + 208, y + 124, 109, 43 ), 100 ) << "button";
	for( const auto& line : log.Lines() )
		EXPECT_NE( vorn::CLog::LINE_ERROR, line.second ) << line.first;
}

// The credits: each card in the middle of the screen over the game, one
// after the other, each kept as a picture.
TEST_F( PopUpBoxesDisplayTest, CreditsSlideShow )
{
	vorn::test::CLogCapture log;
	ASSERT_TRUE( handler->OpenPopUp( POPUP_SLIDESHOW, { "data/gfx/credits.xml" } ) );
	CSlideShow* show = dynamic_cast< CSlideShow* >( handler->GetCurrentWindow() );
	ASSERT_NE( nullptr, show );
	const size_t slides = show->GetSlides().size();
	ASSERT_EQ( 3u, slides );
	for( size_t i = 0; i < slides; ++i )
	{
		SCOPED_TRACE( i );
		// Into the middle of the slide's time.
		const size_t left = show->GetSlides().size();
		for( int frame = 0; frame < 100; ++frame )
		{
			RunFrame( 17 );
			handler->Update();
		}
		ASSERT_EQ( left, show->GetSlides().size() );
		ShowFrames();
		SaveArtefact( "popups/credits_" + std::to_string( i + 1 ) + ".png" );
		EXPECT_TRUE( NearPaper( At( 100, 100 ), 6 ) ) << "the game around the card";
		EXPECT_GT( InkIn( 152 + 100, 164 + 60, 520, 320 ), 2000 ) << "lettering on the card";
		// On to the next slide; after the last one the show closes and is
		// gone, so it is asked only while the handler still holds it.
		for( int frame = 0; frame < 400 && handler->GetCurrentWindow() == show && show->GetSlides().size() == left; ++frame )
		{
			RunFrame( 17 );
			handler->Update();
		}
		if( i + 1 < slides )
		{
			ASSERT_EQ( left - 1, show->GetSlides().size() );
		}
	}
	for( const auto& line : log.Lines() )
		EXPECT_NE( vorn::CLog::LINE_ERROR, line.second ) << line.first;
}

} // namespace
} // namespace quillo
