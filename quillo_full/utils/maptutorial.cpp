/*
 * Plays one map hint page by page: a picture fades in after a delay and leaves on the page's event
 * or timeout. Update counts time in fixed steps and OnEvent may come between them; both end a page
 * through NextPage, which fades the picture out and takes the page off the hint.
 */
#include "quillo_full/utils/maptutorial.h"

#include "quillo_full/deathtoasprite.h"
#include "vorn/gfx/animation/externalanimator.h"
#include "vorn/gfx/animation/spritemaskers.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/utils/filesystem/datafile.h"

namespace quillo {
namespace {

void StartFade( vorn::CSprite* sprite, unsigned char alpha )
{
	// The animation updater owns the animator and deletes it when it ends
	// or when the sprite goes.
	new vorn::CExternalAnimator( new vorn::CSpriteSetAlphaUpdator( sprite, alpha, 1 ), CMapTutorial::FADE_MS, "t", true );
}

} // end of anonymous namespace

CMapTutorial::CMapTutorial()
	: myStepTimer( *vorn::CGlobalAppTimer::GetSingleton() )
	, myElapsed( 0 )
	, myEndRequested( false )
{
}

CMapTutorial::~CMapTutorial()
{
}

void CMapTutorial::Start( const MapHint& hint )
{
	// A copy, because NextPage removes pages from it as they end.
	myHint = hint;
	myElapsed = 0;
	myPicture = nullptr;
	myEndRequested = false;
}

void CMapTutorial::Update()
{
	// One call counts at most one step, however long the frame took, so after slow frames the
	// hint's time lags behind real time.
	if( myStepTimer.GetDelta() < STEP_MS )
		return;
	myElapsed += STEP_MS;
	myStepTimer.UpdateDelta();
	if( myHint.pages.empty() )
		return;

	const MapTutorialPage& page = myHint.pages.front();
	if( !myPicture.IsValid() && myElapsed > PICTURE_DELAY_MS )
		ShowPicture( page );

	// The timeout runs from the start of the page, so it includes the delay before the picture
	// appears.
	const bool timedOut = myPicture.IsValid() && page.useTimeout && static_cast< unsigned int >( myElapsed ) > page.timeout;
	if( ( myEndRequested && myElapsed > MINIMUM_PAGE_MS ) || timedOut )
		NextPage();
}

void CMapTutorial::ShowPicture( const MapTutorialPage& page )
{
	// Hint files name pictures of the game's data only.
	const std::string file = vorn::CheckDataFileName( page.imageFilename, "", "Map hint" );
	myPicture = vorn::CSpriteFactory::GetSingleton()->LoadSprite( file );
	if( !myPicture.IsValid() )
		return;
	myPicture->SetAlpha( 0 );
	myPicture->SetUseCamera( false );
	StartFade( myPicture.Get(), 255 );
}

void CMapTutorial::OnEvent( int event )
{
	if( !myHint.pages.empty() && myHint.pages.front().eventTrigger == event )
		NextPage();
}

void CMapTutorial::NextPage()
{
	myEndRequested = false;
	// An event that arrives before the picture is up is dropped, not remembered.
	if( !myPicture.IsValid() )
		return;
	if( myElapsed <= MINIMUM_PAGE_MS )
	{
		// Too early to leave: Update calls NextPage again once myElapsed has passed
		// MINIMUM_PAGE_MS.
		myEndRequested = true;
		return;
	}
	StartFade( myPicture.Get(), 0 );
	DeleteSpriteLater( myPicture, REMOVAL_DELAY_MS );
	// The empty handle lets Update load the next page's picture, after the usual delay since the
	// clock restarts too.
	myPicture = nullptr;
	myElapsed = 0;
	// This destroys the page that Update still refers to, so Update must not use it after
	// NextPage.
	if( !myHint.pages.empty() )
		myHint.pages.pop_front();
}

} // end of namespace quillo
