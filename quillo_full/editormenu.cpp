/*
 * Runs the editor's pause menu: a window of buttons that slides in along with slowly changing
 * fader sprites and slides out when a choice closes it. Clicks do not load, save or clear anything
 * themselves; they lead to request flags and file names. Loading and saving first go through a
 * file dialog, whose answer comes back by callback. Update has to be called regularly, since it
 * drives the dialogs, the slide and the fades. Once StartClosing has run, later dialog answers are
 * dropped.
 */
#include "quillo_full/editormenu.h"

#include <algorithm>

#include "quillo_full/blackfader.h"
#include "quillo_full/filedialogs.h"
#include "quillo_full/mainmenuwidget.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/log.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

const char* const TITLE_FADER_FILE = "data/gfx/title_fader_00.png";
// The list must fill FADER_COUNT: a shorter one would hand a null file name to LoadFader.
const char* const FADER_FILES[ CEditorMenu::FADER_COUNT ] = {
	"data/gfx/title_fader_02.png",
	"data/gfx/title_fader_03.png",
	"data/gfx/title_fader_04.png",
	"data/gfx/title_fader_05.png",
};

const unsigned int QUIT_FADE_MS = 1400;

vorn::CSmartPtr< vorn::CSprite > LoadFader( const char* file, int z )
{
	vorn::CSmartPtr< vorn::CSprite > sprite( vorn::CSpriteFactory::GetSingleton()->LoadSprite( file ) );
	// The sprite may be invalid, so the result is checked wherever it is used. Alpha 0 lets it
	// fade in instead of appearing at once.
	if( sprite.IsValid() )
	{
		sprite->Resize( 1024, 768 );
		sprite->SetZ( z );
		sprite->SetAlpha( 0 );
	}
	return sprite;
}

void Connect( vorn::ui::CButtonWidget* button, CEditorMenu* menu, void ( CEditorMenu::*handler )() )
{
	// A button that the window does not have is passed over.
	if( button )
		button->myOnClicked.Connect( new vorn::CSlotConnection( menu, handler ) );
}

} // namespace

CEditorMenu::CEditorMenu() :
	myStepPeriod( STEP_PERIOD ),
	myStepCount( 0 ),
	myClosing( false ),
	myInPlace( false ),
	myClosingStart( 0 ),
	myClearRequest( false ),
	myLoadRequest( false ),
	mySaveRequest( false ),
	myUploadRequest( false ),
	myQuitRequest( false )
{
	myStepTimer.Reset();
	myClosingTimer.Reset();

	myTitleFader = LoadFader( TITLE_FADER_FILE, 27 );
	for( const char* file : FADER_FILES )
	{
		myFaders.push_back( LoadFader( file, 26 ) );
		// A target is added even for a fader that failed to load, so both lists share their index.
		// PickFaderTargets replaces the 64 before the first step.
		myFaderTargets.push_back( 64 );
	}
	PickFaderTargets();

	myWindow.Reset( new CMainMenuWidget( vorn::ui::CDesktopWidget::GetSingleton(), vorn::CRect< int >( 274, 119, 475, 529 ), "mainmenu Window", true ) );
	myWindow->BuildEditorPauseMenu();
	myWindow->BringToFront();
	// Asked after BringToFront, so that the layer is the one the window has in front; it replaces
	// the z given at loading.
	const int top = myWindow->GetTopLayer();

	for( vorn::CSmartPtr< vorn::CSprite >& fader : myFaders )
	{
		if( fader.IsValid() )
		{
			fader->SetZ( top );
			fader->SetUseCamera( false );
		}
	}
	if( myTitleFader.IsValid() )
	{
		myTitleFader->SetZ( top );
		myTitleFader->SetUseCamera( false );
	}

	Connect( myWindow->GetContinueButton(), this, &CEditorMenu::OnCloseClicked );
	Connect( myWindow->GetRestartButton(), this, &CEditorMenu::OnClearLevelClicked );
	Connect( myWindow->GetLoadLevelButton(), this, &CEditorMenu::OnLoadClicked );
	Connect( myWindow->GetSaveButton(), this, &CEditorMenu::OnSaveClicked );
	Connect( myWindow->GetQuitButton(), this, &CEditorMenu::OnQuitClicked );
	Connect( myWindow->GetUploadButton(), this, &CEditorMenu::OnUploadClicked );
}

CEditorMenu::~CEditorMenu()
{
	// A dialog still open is dropped unanswered: its answers reach into
	// this menu.
	myDialogs.reset();
	// Unless the desktop took it down first, at the program's end.
	myWindow.Reset();
}

int CEditorMenu::FaderStep( int alpha, int target, int divisor )
{
	// Dividing the gap by a divisor that shrinks by 1 a step gives an even slope: from 0 to 64,
	// divisor 64 gives 1, then 1 + 63 / 63 = 2, and so on. Truncation drops a gain below 1, so
	// divisor 65 leaves 0 at 0.
	const double next = alpha + static_cast< double >( target - alpha ) / divisor;
	return std::min( 255, std::max( 0, vorn::math::TruncateToInt( next ) ) );
}

void CEditorMenu::Update()
{
	if( myDialogs )
		myDialogs->Update();
	if( myStepTimer.GetTime() <= static_cast< unsigned int >( myStepPeriod ) )
		return;
	if( myWindow )
	{
		myWindow->UpdateSlideIn();
		if( !myClosing && !myInPlace && myWindow->IsSlideDone() )
		{
			myInPlace = true;
			vorn::CLog::GetSingleton()->Debug() << "CEditorMenu - in place" << std::endl;
		}
	}
	// Restarting from now means that a late call makes one step, not several to catch up.
	myStepTimer.Reset();

	// myStepCount runs from 0 to LAST_STEP, which must stay below 65 or the divisor reaches 0.
	const int divisor = 65 - myStepCount;
	for( size_t i = 0; i < myFaders.size(); ++i )
	{
		if( myFaders[ i ].IsValid() )
			myFaders[ i ]->SetAlpha( FaderStep( myFaders[ i ]->GetAlpha(), myFaderTargets[ i ], divisor ) );
	}

	if( myTitleFader.IsValid() )
	{
		const int alpha = myTitleFader->GetAlpha();
		// The title climbs by 1 a step and falls by 2; the max turns 1 - 2 = -1 into 0.
		if( !myClosing && alpha < TITLE_TOP )
			myTitleFader->SetAlpha( alpha + 1 );
		else if( myClosing && alpha > 0 )
			myTitleFader->SetAlpha( std::max( 0, alpha - 2 ) );
	}

	++myStepCount;
	if( myStepCount > LAST_STEP )
	{
		myStepCount = 0;
		PickFaderTargets();
	}
}

void CEditorMenu::PickFaderTargets()
{
	// While closing, the targets must stay at the 0 set by StartClosing, or the faders would rise
	// again.
	if( myClosing )
		return;
	for( int& target : myFaderTargets )
		target = vorn::RandomInt( 0, FADER_TARGET_MAX );
}

void CEditorMenu::StartClosing()
{
	if( myClosing )
		return;
	// Set before the Cancel below, so that an answer it may bring finds myClosing true and does
	// nothing. A second call returns above and keeps the first start time.
	myClosing = true;
	myClosingStart = myClosingTimer.GetTime();
	std::fill( myFaderTargets.begin(), myFaderTargets.end(), 0 );
	if( myWindow )
		myWindow->StartSlideOut();
	// Nothing a dialog answers now is carried out.
	if( myDialogs && myDialogs->IsOpen() )
		myDialogs->Cancel();
}

unsigned int CEditorMenu::GetTimeSinceClosingBegan() const
{
	// A result of 0 can thus mean not closing as well as just begun.
	if( !myClosing )
		return 0;
	return myClosingTimer.GetTime() - myClosingStart;
}

void CEditorMenu::OnCloseClicked()
{
	StartClosing();
}

void CEditorMenu::OnClearLevelClicked()
{
	myClearRequest = true;
	StartClosing();
}

void CEditorMenu::OnUploadClicked()
{
	// The upload's boxes come over the open menu, as the options do: the
	// player who closes them is back in the menu.
	myUploadRequest = true;
}

void CEditorMenu::OnQuitClicked()
{
	myQuitRequest = true;
	FadeToBlack( QUIT_FADE_MS );
	StartClosing();
}

IFileDialogs& CEditorMenu::Dialogs()
{
	// Made at first use and then shared by loading, saving and the overwrite question.
	if( !myDialogs )
		myDialogs.reset( MakeFileDialogs() );
	return *myDialogs;
}

void CEditorMenu::OnLoadClicked()
{
	if( myClosing || ( myDialogs && myDialogs->IsOpen() ) )
		return;
	OpenFileDialog( Dialogs(), [ this ]( const std::string& path ) { OnLoadAnswered( path ); } );
}

void CEditorMenu::OnLoadAnswered( const std::string& path )
{
	// An empty path leaves the menu open with no request.
	if( myClosing || path.empty() )
		return;
	myLoadFileName = path;
	myLoadRequest = true;
	StartClosing();
}

void CEditorMenu::OnSaveClicked()
{
	if( myClosing || ( myDialogs && myDialogs->IsOpen() ) )
		return;
	SaveFileDialog( Dialogs(), [ this ]( const std::string& path ) { OnSaveAnswered( path ); } );
}

void CEditorMenu::OnSaveAnswered( const std::string& path )
{
	if( myClosing || path.empty() )
		return;
	// Writing over a level of the player is asked first, also over one that
	// a look cannot tell from no level.
	if( vorn::userfolders::LookAt( path ) != vorn::userfolders::ENTRY_MISSING )
	{
		// The path is captured by copy, since the reference may be gone when the player answers. A
		// no sets no request, and the menu stays.
		Dialogs().AskOverwrite( path, [ this, path ]( bool yes ) {
			if( yes )
				RequestSave( path );
		} );
		return;
	}
	RequestSave( path );
}

void CEditorMenu::RequestSave( const std::string& path )
{
	// Checked again because the overwrite question may be answered after closing began.
	if( myClosing )
		return;
	// The editor task saves while the menu stays, and closes it once the
	// level is saved.
	mySaveFileName = path;
	mySaveRequest = true;
}

bool CEditorMenu::DialogTakesEscape() const
{
	// False while no dialogs have been made, which leaves Escape to the caller.
	return myDialogs && myDialogs->TakesEscape();
}

void CEditorMenu::DialogReturnPressed()
{
	if( myDialogs )
		myDialogs->ReturnPressed();
}

void CEditorMenu::CancelDialog()
{
	if( myDialogs && myDialogs->IsOpen() )
		myDialogs->Cancel();
}

} // end of namespace quillo
