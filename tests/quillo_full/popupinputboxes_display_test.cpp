// The login, registration, upload and options boxes on a real (virtual)
// display through the OpenGL back end, opened through the pop-up handler as
// the game opens them, filled in a little and looked at once they have slid
// in: the card lies where the box is shown, its labels, inputs and controls
// are drawn in ink on it, the paper around it is untouched; every box, these
// and the small ones, keeps its contents off its card's frame. The frames
// are kept under artefacts/popups/ in the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/accountrequests.h"
#include "quillo_full/locales.h"
#include "quillo_full/loginbox.h"
#include "quillo_full/optionsbox.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/registerbox.h"
#include "quillo_full/uploadbox.h"
#include "quillo_full/webinterface.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "tests/vorn/ui/uireset.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/log.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"

namespace quillo {
namespace {

using namespace test;

bool IsInk( const SRgb& c )
{
	return c.r < 120 && c.g < 120 && c.b < 140;
}

bool IsTick( const SRgb& c )
{
	return c.g > c.r + 25 && c.g > c.b + 25;
}

class PopUpInputBoxesDisplayTest : public CDisplayTest
{
protected:
	void SetUpScene() override
	{
		SetLanguage( "en" );
		LayPaper();
		vorn::ui::CDesktopWidget::GetSingleton()->Resize( WIDTH, HEIGHT );
		handler.reset( new CPopUpHandler );
		// Nothing here should reach a service or write the user's files.
		web = CWebInterface::GetSingleton();
		web->SetLineRunner( []( const std::string& ) { } );
	}

	void TearDown() override
	{
		handler.reset();
		CWebInterface::Delete();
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

	// The card of a box shown at (x, y) of the size: paper around it, the
	// card lighter than the paper inside.
	void ExpectCard( int x, int y, int w, int h )
	{
		EXPECT_TRUE( NearPaper( At( x + w / 2, y - 8 ), 6 ) ) << "above the box";
		EXPECT_TRUE( NearPaper( At( x - 8, y + h / 2 ), 6 ) ) << "left of the box";
		EXPECT_TRUE( NearPaper( At( x + w + 8, y + h / 2 ), 6 ) ) << "right of the box";
		EXPECT_TRUE( NearPaper( At( x + w / 2, y + h + 10 ), 6 ) ) << "below the box";
		const SRgb inside = At( x + 30, y + h / 2 );
		EXPECT_GT( inside.r + inside.g + inside.b, PAPER.r + PAPER.g + PAPER.b ) << "the card is lighter than the paper";
	}

	void ExpectNoErrors( const vorn::test::CLogCapture& log )
	{
		for( const auto& line : log.Lines() )
			EXPECT_NE( vorn::CLog::LINE_ERROR, line.second ) << line.first;
	}

	std::unique_ptr< CPopUpHandler > handler;
	CWebInterface* web = nullptr;
};

TEST_F( PopUpInputBoxesDisplayTest, LoginBoxAfterItSlidIn )
{
	vorn::test::CLogCapture log;
	web->GetUserInfo().email = "anna@example.com";
	web->GetUserInfo().rememberMe = true;
	ASSERT_TRUE( handler->OpenPopUp( POPUP_LOGIN, {} ) );
	CLoginBox* box = dynamic_cast< CLoginBox* >( handler->GetCurrentWindow() );
	ASSERT_NE( nullptr, box );
	box->GetPasswordInput()->SetText( "secret" );
	SlideIn();
	SaveArtefact( "popups/login_box.png" );
	ExpectCard( 276, 250, 472, 261 );
	EXPECT_GT( Count( 276 + 65, 250 + 25, 40, IsInk ), 60 ) << "title";
	EXPECT_GT( Count( 276 + 64 + 120, 250 + 51 + 12, 100, IsInk ), 60 ) << "description";
	EXPECT_GT( Count( 276 + 73 + 40, 250 + 115 + 13, 30, IsInk ), 40 ) << "the address typed";
	EXPECT_GT( Count( 276 + 250 + 30, 250 + 115 + 13, 20, IsInk ), 20 ) << "the password's stars";
	EXPECT_GT( Count( 276 + 74 + 14, 250 + 146 + 25, 10, IsTick ), 10 ) << "remember-me ticked";
	EXPECT_GT( Count( 276 + 211 + 54, 250 + 218 + 21, 40, IsInk ), 40 ) << "register button";
	ExpectNoErrors( log );
}

TEST_F( PopUpInputBoxesDisplayTest, RegisterBoxAfterItSlidIn )
{
	vorn::test::CLogCapture log;
	web->GetRegisterForm().email = "anna@example.com";
	web->GetRegisterForm().userName = "anna";
	web->GetRegisterForm().password = "first";
	web->GetRegisterForm().passwordAgain = "second";
	web->GetRegisterForm().termsAccepted = true;
	ASSERT_TRUE( handler->OpenPopUp( POPUP_REGISTER, {} ) );
	SlideIn();
	SaveArtefact( "popups/register_box.png" );
	ExpectCard( 265, 250, 493, 314 );
	EXPECT_GT( Count( 265 + 100, 250 + 26, 50, IsInk ), 60 ) << "title";
	for( const int x : { 83, 259 } )
	{
		for( const int y : { 123, 180 } )
			EXPECT_GT( Count( 265 + x + 30, 250 + y + 13, 20, IsInk ), 20 ) << "input at " << x << ", " << y;
	}
	EXPECT_GT( Count( 265 + 83 + 14, 250 + 229 + 12, 10, IsTick ), 10 ) << "terms ticked";
	ExpectNoErrors( log );
}

TEST_F( PopUpInputBoxesDisplayTest, UploadBoxAfterItSlidIn )
{
	vorn::test::CLogCapture log;
	ASSERT_TRUE( handler->OpenPopUp( POPUP_UPLOAD, { "levels/mine.png" } ) );
	CUpload* box = dynamic_cast< CUpload* >( handler->GetCurrentWindow() );
	ASSERT_NE( nullptr, box );
	box->GetNameInput()->SetText( "Big drop" );
	box->GetDescriptionInput()->SetText( "Roll the ball down the long ramp and over the gap to the star." );
	box->GetTagsInput()->SetText( "ball, ramp" );
	SlideIn();
	SaveArtefact( "popups/upload_box.png" );
	ExpectCard( 274, 170, 477, 487 );
	EXPECT_GT( Count( 274 + 150, 170 + 30, 60, IsInk ), 60 ) << "title";
	EXPECT_GT( Count( 274 + 83 + 50, 170 + 153 + 13, 40, IsInk ), 40 ) << "name";
	EXPECT_GT( Count( 274 + 83 + 100, 170 + 218 + 30, 80, IsInk ), 80 ) << "description";
	EXPECT_GT( Count( 274 + 354 + 54, 170 + 444 + 21, 40, IsInk ), 40 ) << "upload button";
	ExpectNoErrors( log );
}

TEST_F( PopUpInputBoxesDisplayTest, OptionsBoxAfterItSlidIn )
{
	vorn::test::CLogCapture log;
	GameOptions().musicVolume = 0.5f;
	GameOptions().resolution = 800;
	ASSERT_TRUE( handler->OpenPopUp( POPUP_OPTIONS, {} ) );
	SlideIn();
	SaveArtefact( "popups/options_box.png" );
	ExpectCard( 276, 110, 475, 529 );
	EXPECT_GT( Count( 276 + 243, 110 + 23, 60, IsInk ), 60 ) << "title";
	EXPECT_GT( Count( 276 + 327, 110 + 76, 60, IsInk ), 40 ) << "language";
	EXPECT_GT( Count( 276 + 37 + 60, 110 + 221 + 10, 50, IsInk ), 30 ) << "resolution label";
	EXPECT_GT( Count( 276 + 321 + 61, 110 + 446 + 27, 40, IsInk ), 40 ) << "close button";
	ExpectNoErrors( log );
	handler.reset();
	GameOptions() = COptionsGame();
}

// The card's frame: its ink edge all round, and at the top the pencil line
// inside it too, under which a title belongs. Buttons may stand over the
// pencil line at the bottom, never over the ink edge.
const int FRAME_EDGE = 5;
const int FRAME_TOP = 15;

struct SBoxOnCard
{
	const char* name;
	EPopUpKind kind;
	std::vector< std::string > texts;
};

// Pixels of the box's frame that its contents change: the frame shown with
// the box whole against the same frame with the card alone. The card is
// where the box's rectangle is not paper with the contents hidden.
TEST_F( PopUpInputBoxesDisplayTest, EveryBoxKeepsItsContentsOffItsCardsFrame )
{
	const std::vector< SBoxOnCard > boxes = {
		{ "login", POPUP_LOGIN, {} },
		{ "register", POPUP_REGISTER, {} },
		{ "options", POPUP_OPTIONS, {} },
		{ "upload", POPUP_UPLOAD, { "levels/mine.png" } },
		{ "offline", POPUP_OFFLINE, {} },
		{ "message", POPUP_MESSAGEBOX, { "Could not reach the server.", "", "Sorry" } },
		{ "connecting", POPUP_CONNECTING, { "Connecting...", "player@example.org" } },
		{ "new_star", POPUP_NEWSTARBOX, {} },
	};
	for( const SBoxOnCard& entry : boxes )
	{
		SCOPED_TRACE( entry.name );
		ASSERT_TRUE( handler->OpenPopUp( entry.kind, entry.texts ) );
		SlideIn();
		const test::CDisplayFrame whole = shown;
		SaveArtefact( std::string( "popups/frame_" ) + entry.name + ".png" );
		vorn::ui::CWidget* box = dynamic_cast< vorn::ui::CWidget* >( handler->GetCurrentWindow() );
		ASSERT_NE( nullptr, box );
		for( vorn::ui::CWidget* child : box->GetChildren() )
			if( child->GetSprite().IsValid() )
				child->GetSprite()->SetInLayer( false );
		ShowFrames();
		SaveArtefact( std::string( "popups/frame_card_" ) + entry.name + ".png" );

		const vorn::CRect< int > rect = box->GetRect();
		int left = rect.x + rect.w, top = rect.y + rect.h, right = rect.x - 1, bottom = rect.y - 1;
		for( int y = rect.y; y < rect.y + rect.h; ++y )
			for( int x = rect.x; x < rect.x + rect.w; ++x )
				if( !NearPaper( At( x, y ), 6 ) )
				{
					left = std::min( left, x );
					right = std::max( right, x );
					top = std::min( top, y );
					bottom = std::max( bottom, y );
				}
		ASSERT_LT( left, right ) << "no card";
		int covered = 0;
		for( int y = top; y <= bottom; ++y )
			for( int x = left; x <= right; ++x )
			{
				const bool onFrame = x < left + FRAME_EDGE || x > right - FRAME_EDGE || y < top + FRAME_TOP || y > bottom - FRAME_EDGE;
				const SRgb a = whole.At( x, y );
				const SRgb b = At( x, y );
				if( onFrame && std::abs( a.r - b.r ) + std::abs( a.g - b.g ) + std::abs( a.b - b.b ) > 24 )
					++covered;
			}
		EXPECT_EQ( 0, covered ) << "pixels of the frame under the box's contents; card "
			<< left << ", " << top << " to " << right << ", " << bottom;
		handler->ClosePopUp();
		for( int i = 0; i < 200 && !handler->IsEmpty(); ++i )
		{
			RunFrame( 17 );
			handler->Update();
		}
	}
}

} // namespace
} // namespace quillo
