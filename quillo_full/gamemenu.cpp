/*
 * Runs a pause menu from its opening until it has slid away. The constructor loads the pictures at
 * alpha 0, builds the window for the given type and connects its buttons; Update then moves
 * window, faders and overlay one step at a time. Each button slot ends in Close, which turns
 * myIsClosing on, and Update reads that flag to reverse the overlay and to stop choosing new fader
 * targets.
 */
#include "quillo_full/gamemenu.h"

#include <string>

#include "quillo_full/blackfader.h"
#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/mainmenuwidget.h"
#include "quillo_full/mousecursor.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/log.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

const char* const faderFiles[ CGameMenu::FADER_COUNT ] = {
	"data/gfx/title_fader_02.png",
	"data/gfx/title_fader_03.png",
	"data/gfx/title_fader_04.png",
	"data/gfx/title_fader_05.png",
};
const char* const overlayFile = "data/gfx/title_fader_00.png";
const int screenW = 1024;
const int screenH = 768;
const int faderZ = 26;
const int overlayZ = 27;
const int overlayFallPerStep = 2;
const unsigned int stepIntervalMs = 17;
// End and quit fade to black over this time; the game task carries them
// out once it has passed.
const unsigned int leaveFadeMs = 700;

// A picture that fails to load comes back as an invalid pointer and still takes its place in
// myFaders, so the indexes keep matching myFaderTargets and Update can skip it.
vorn::CSmartPtr< vorn::CSprite > LoadScreenPicture( const char* file, int z )
{
	vorn::CSmartPtr< vorn::CSprite > sprite = vorn::CSpriteFactory::GetSingleton()->LoadSprite( file );
	if( !sprite.IsValid() )
		return sprite;
	sprite->Resize( screenW, screenH );
	sprite->SetZ( z );
	sprite->SetAlpha( 0 );
	sprite->SetUseCamera( false );
	return sprite;
}

// A null button is skipped, so a menu layout may do without some of the buttons.
void Connect( vorn::ui::CButtonWidget* button, CGameMenu* menu, void ( CGameMenu::*slot )() )
{
	if( button )
		button->myOnClicked.Connect( new vorn::CSlotConnection( menu, slot ) );
}

} // end of anonymous namespace

CGameMenu::CGameMenu( int type ) :
	myFaderTargets( FADER_COUNT, 0 ),
	myStepInterval( stepIntervalMs ),
	myStepCount( 0 ),
	myIsClosing( false ),
	myCloseTime( 0 ),
	myRestartRequest( false ),
	myEndRequest( false ),
	myQuitRequest( false )
{
	myStepTimer.Reset();
	myClock.Reset();
	for( const char* file : faderFiles )
		myFaders.push_back( LoadScreenPicture( file, faderZ ) );
	myOverlay = LoadScreenPicture( overlayFile, overlayZ );
	// The targets start at 0; without this call the faders would stay invisible for the whole
	// first cycle.
	RandomizeFaders();

	vorn::ui::CDesktopWidget* desktop = vorn::ui::CDesktopWidget::GetSingleton();
	myWindow.Reset( new CMainMenuWidget( desktop, desktop->GetRect(), "mainmenu Window", true ) );
	if( type == TYPE_LEVEL )
		myWindow->BuildGamePauseMenu();
	else if( type == TYPE_PLAYBACK )
		myWindow->BuildPlaybackPauseMenu();
	else
		myWindow->BuildMapPauseMenu();
	ConnectButtons( type );

	CMouseCursor::GetSingleton()->PushCursor( CMouseCursor::CURSOR_SYSTEM );
	vorn::CLog::GetSingleton()->Debug() << "CGameMenu - open" << std::endl;
}

CGameMenu::~CGameMenu()
{
	// Unless the desktop took it down first, at the program's end.
	myWindow.Reset();
	// Balances the constructor's push, and is skipped when the cursor singleton does not exist.
	if( CMouseCursor::HasSingleton() )
		CMouseCursor::GetSingleton()->PopCursor( CMouseCursor::CURSOR_SYSTEM );
	myOverlay = nullptr;
	myFaders.clear();
	// The slot target disconnects the signals.
}

void CGameMenu::ConnectButtons( int type )
{
	Connect( myWindow->GetContinueButton(), this, &CGameMenu::OnClose );
	Connect( myWindow->GetRestartButton(), this, &CGameMenu::OnRestart );
	// Over the map the load-level row is the Close button.
	Connect( myWindow->GetLoadLevelButton(), this, type == TYPE_MAP ? &CGameMenu::OnClose : &CGameMenu::OnEndLevel );
	Connect( myWindow->GetQuitButton(), this, &CGameMenu::OnQuitToMenu );
}

void CGameMenu::RandomizeFaders()
{
	for( int& target : myFaderTargets )
		target = vorn::RandomInt( 0, FADER_MAX_ALPHA );
}

// The step must stay below CYCLE_STEPS, or the division is by zero; at step 64 the divisor is 1
// and the target is met exactly. Truncation delays a small rise: from 0 to 10 the alpha stays 0
// until step 55 (10 / 10 = 1), then gains 1 per step. A fall begins at once: from 10 to 0, step 0
// gives 9.85, cut to 9.
int CGameMenu::NextFaderAlpha( int alpha, int target, int step )
{
	const float d = static_cast< float >( target - alpha ) / static_cast< float >( CYCLE_STEPS - step );
	return static_cast< int >( static_cast< float >( alpha ) + d );
}

void CGameMenu::Update()
{
	// A late frame still makes just one step, because the timer is reset rather than reduced by
	// the interval.
	if( myStepTimer.GetTime() <= myStepInterval )
		return;
	if( myWindow )
		myWindow->UpdateSlideIn();
	myStepTimer.Reset();

	for( int i = 0; i < FADER_COUNT; ++i )
	{
		if( myFaders[ i ].IsValid() )
			myFaders[ i ]->SetAlpha( NextFaderAlpha( myFaders[ i ]->GetAlpha(), myFaderTargets[ i ], myStepCount ) );
	}

	if( myOverlay.IsValid() )
	{
		const int alpha = myOverlay->GetAlpha();
		// The test against the fall keeps the alpha from going negative: from 175 it reaches 1
		// after 87 steps, and the next step sets 0.
		if( myIsClosing && alpha > 0 )
			myOverlay->SetAlpha( alpha > overlayFallPerStep ? alpha - overlayFallPerStep : 0 );
		else if( !myIsClosing && alpha < OVERLAY_MAX_ALPHA )
			myOverlay->SetAlpha( alpha + 1 );
	}

	++myStepCount;
	if( myStepCount >= CYCLE_STEPS )
	{
		myStepCount = 0;
		if( !myIsClosing )
			RandomizeFaders();
	}
}

void CGameMenu::Close()
{
	// A second call would restart the closing time and the window's slide.
	if( myIsClosing )
		return;
	myIsClosing = true;
	myCloseTime = myClock.GetTime();
	vorn::CLog::GetSingleton()->Debug() << "CGameMenu - closing" << std::endl;
	// The step count runs on, so the faders reach 0 by the end of the current cycle, however few
	// steps that leaves.
	for( int& target : myFaderTargets )
		target = 0;
	if( myWindow )
		myWindow->StartSlideOut();
}

unsigned int CGameMenu::GetClosingTime() const
{
	return myIsClosing ? myClock.GetTime() - myCloseTime : 0;
}

void CGameMenu::OnClose()
{
	Close();
}

void CGameMenu::OnRestart()
{
	myRestartRequest = true;
	Close();
}

// The request is recorded even when the menu is already closing, since the guard against repeats
// is in Close alone.
void CGameMenu::OnEndLevel()
{
	myEndRequest = true;
	FadeToBlack( leaveFadeMs );
	Close();
}

void CGameMenu::OnQuitToMenu()
{
	ExecuteConsoleCommand( "Audio::StopMusicFadeOut( 1000 );" );
	myQuitRequest = true;
	FadeToBlack( leaveFadeMs );
	Close();
}

} // end of namespace quillo
