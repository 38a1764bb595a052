/*
 * Turns events from the map into fades, flights and pulses of star sprites, and into a delayed
 * change of the number shown. The public calls mostly start animations and set times on the clock;
 * Update, called every frame, steps the animations and acts on the times once they have passed. A
 * text or hide time of 0 means that nothing is pending. The two counter sprites are loaded on
 * first need, and RefreshText is the gate through which the number reaches the screen.
 */
#include "quillo_full/ui/starcounterdisplay.h"

#include "quillo_full/soundhelpers.h"
#include "quillo_full/ui/simpleanimation.h"
#include "quillo_full/utils/quillolevellist.h"
#include "quillo_full/utils/starmanager.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace quillo {
namespace {

typedef vorn::math::CVector2< float > CVector;

const char* const TEXT_SPRITE_FILE = "data/gfx/ui/small_display_text.xml";
const char* const STAR_SPRITE_FILE = "data/gfx/ui/small_display_star.xml";
const char* const BIG_STAR_FILE = "data/gfx/big_star.xml";

// The animations step at most every 17 ms of the clock, always by 16 ms.
const unsigned int STEP_MS = 16;
const unsigned int FADE_MS = 1000;
const unsigned int SHOW_MS = 5000;
const unsigned int TEXT_DELAY_MS = 1500;
const unsigned int FLY_IN_MS = 1000;
const unsigned int FLY_IN_BUSY_MS = 1650;
const unsigned int FLOAT_AWAY_MS = 1500;

// The big star's picture: its size on the map and the point it turns about
// and is placed by.
const CVector BIG_STAR_SIZE( 66, 63 );
const CVector BIG_STAR_CENTRE( 33, 56 );
// Where a fly-in ends: the counter's star in the top-left corner.
const CVector COUNTER_STAR( 30, 30 );

INumericFilter* SineFilter()
{
	return GetNumericFilter( 1 );
}

vorn::CSmartPtr< vorn::CSprite > LoadCounterSprite( const char* file )
{
	vorn::CSmartPtr< vorn::CSprite > sprite( vorn::CSpriteFactory::GetSingleton()->LoadSprite( file ) );
	if( sprite.IsValid() )
	{
		sprite->SetAlpha( 0 );
		sprite->SetUseCamera( false );
	}
	else
		vorn::CLog::GetSingleton()->Error() << "StarCounterDisplay - could not load " << file << std::endl;
	return sprite;
}

} // end of anonymous namespace

// The total is read here, but no sprite is loaded yet: that waits for the first refresh or pulse.
StarCounterDisplay::StarCounterDisplay()
	: vorn::CTimer( *vorn::CGlobalAppTimer::GetSingleton() )
	, myLastUpdate( 0 )
	, myBusyUntil( 0 )
	, myTextRefreshTime( 0 )
	, myAutoHideTime( 0 )
	, myStarCount( 0 )
	, myShownMode( MODE_HIDDEN )
	, myArrivalFilter( 0.9f )
	, myPulseFilter( 0.9f )
{
	myStarCount = GetCollectedStarCount();
}

StarCounterDisplay::~StarCounterDisplay()
{
}

void StarCounterDisplay::Update()
{
	const unsigned int now = GetTime();
	if( now - myLastUpdate > STEP_MS )
	{
		myLastUpdate = now;
		// The step stays 16 ms however long the frame took, so a slow frame slows the animations
		// instead of making them jump. A 1000 ms flight needs about 63 steps at least 17 ms apart,
		// roughly 1070 ms of the clock.
		myAnimations.Update( STEP_MS );

		if( myTextRefreshTime != 0 && now > myTextRefreshTime )
		{
			RefreshText();
			myTextRefreshTime = 0;
		}
	}

	if( myAutoHideTime != 0 && now > myAutoHideTime )
	{
		myAutoHideTime = 0;
		Hide();
	}
}

void StarCounterDisplay::FadeCounterSprite( const vorn::CSmartPtr< vorn::CSprite >& sprite, int from, int to )
{
	if( !sprite.IsValid() )
		return;
	// GetOrAdd finds the fade this sprite may already have, so that two fades never fight over its
	// alpha.
	CSimpleUpdatable* fade = myAnimations.GetOrAdd( sprite );
	if( fade->GetAnimation() && !fade->finished )
	{
		// Turning round ignores from and to. That works because Show fades only from the hidden
		// mode and Hide only from a shown one, so successive fades run in opposite directions.
		fade->reversing = !fade->reversing;
		return;
	}
	fade->Start( new animations::CAlphaSetter( from, to, SineFilter() ), FADE_MS );
}

void StarCounterDisplay::Show()
{
	// This must come before the fades: it loads missing sprites, and FadeCounterSprite skips a
	// sprite that does not exist, while the mode would still say shown.
	RefreshText();
	myAutoHideTime = GetTime() + SHOW_MS;
	if( myShownMode != MODE_HIDDEN )
	{
		// A counter opened by hover becomes a normally shown one, so the mouse leaving the corner
		// no longer hides it.
		myShownMode = MODE_SHOWN;
		return;
	}
	FadeCounterSprite( myStarSprite, 0, 255 );
	FadeCounterSprite( myTextSprite, 0, 255 );
	myShownMode = MODE_SHOWN;
}

void StarCounterDisplay::ShowByHover()
{
	if( myShownMode != MODE_HIDDEN )
		return;
	Show();
	// Set after Show, which has just written MODE_SHOWN. The 5000 ms limit from Show holds for a
	// hover too.
	myShownMode = MODE_SHOWN_BY_HOVER;
}

void StarCounterDisplay::HideIfShownByHover()
{
	if( myShownMode == MODE_SHOWN_BY_HOVER )
		Hide();
}

void StarCounterDisplay::ShowPinned()
{
	Show();
	// Show has just set a hide time; clearing it afterwards is what pins the counter.
	myAutoHideTime = 0;
	if( myStarSprite.IsValid() )
		myStarSprite->SetZ( 1 );
	if( myTextSprite.IsValid() )
		myTextSprite->SetZ( 1 );
}

void StarCounterDisplay::Hide()
{
	if( myShownMode == MODE_HIDDEN )
		return;
	myAutoHideTime = 0;
	myShownMode = MODE_HIDDEN;
	FadeCounterSprite( myStarSprite, 255, 0 );
	FadeCounterSprite( myTextSprite, 255, 0 );
}

void StarCounterDisplay::AddStar()
{
	++myStarCount;
	// Set before RefreshText, which therefore leaves the old number standing. A star at 10000 is
	// due at 11500; another at 11000 moves that to 12500, and the number then rises by two at
	// once.
	myTextRefreshTime = GetTime() + TEXT_DELAY_MS;
	RefreshText();
}

void StarCounterDisplay::Recount( bool pulse )
{
	myStarCount = GetCollectedStarCount();
	if( pulse )
		PulseStar( 100, 500 );
	// Replaces a longer wait left by AddStar, so the recounted total appears at the first
	// animation step more than 100 ms from now.
	myTextRefreshTime = GetTime() + 100;
	RefreshText();
}

void StarCounterDisplay::MakeCounterSprites()
{
	if( !myTextSprite.IsValid() )
		myTextSprite = LoadCounterSprite( TEXT_SPRITE_FILE );
	if( !myStarSprite.IsValid() )
		myStarSprite = LoadCounterSprite( STAR_SPRITE_FILE );
}

// While a time is pending, a call from Show or AddStar makes the sprites but leaves the number
// alone; Update calls again once the time has passed.
void StarCounterDisplay::RefreshText()
{
	MakeCounterSprites();

	// A refresh time of 0 (none pending) is always due, also in the first
	// millisecond of the clock, when the counter is often shown at once.
	const bool due = myTextRefreshTime == 0 || GetTime() > myTextRefreshTime;
	if( due && myTextSprite.IsValid() )
		myTextSprite->SetText( "x " + vorn::IntToString( myStarCount ) );
}

void StarCounterDisplay::PulseStar( int arrival, int growth )
{
	// A smaller arrival would make the fade-in time negative, and its cast to unsigned a huge
	// duration.
	if( arrival < 75 || growth < 0 )
	{
		vorn::CLog::GetSingleton()->Warning() << "StarCounterDisplay::PulseStar - refused arrival " << arrival << ", growth " << growth << std::endl;
		return;
	}
	// A recount may pulse before anything has shown the counter.
	MakeCounterSprites();
	vorn::CSmartPtr< vorn::CSprite > star( vorn::CSpriteFactory::GetSingleton()->LoadSprite( BIG_STAR_FILE ) );
	if( !star.IsValid() || !myStarSprite.IsValid() )
		return;

	// Arrival 1000 with growth 500 gives 925 ms to appear and 1425 ms in total, so the growth
	// waits for 925 / 1425, about 0.65 of the run.
	const int shown = arrival - 75;
	const vorn::CRect< int > rect = myStarSprite->GetRect();
	// The drawn size includes the sprite's scale, so the pulse starts exactly as large as the
	// counter's star.
	const int w = static_cast< int >( rect.w * myStarSprite->GetScaleX() );
	const int h = static_cast< int >( rect.h * myStarSprite->GetScaleY() );
	star->SetUseCamera( false );
	star->Resize( w, h );
	star->MoveTo( rect.x, rect.y );
	star->SetAlpha( 0 );

	const unsigned int total = static_cast< unsigned int >( shown + growth );
	myPulseFilter.SetWait( total > 0 ? static_cast< float >( shown ) / static_cast< float >( total ) : 0.0f );

	const CVector size( static_cast< float >( w ), static_cast< float >( h ) );
	myAnimations.Add( star )->Start( new animations::CResizerWithScale( size, 5.0f * size, &myPulseFilter ), total );
	// Ends 100 ms before the growth does, 1325 against 1425 ms in the example above. The test
	// keeps the unsigned subtraction from wrapping on a short pulse.
	myAnimations.Add( star )->Start( new animations::CAlphaSetter( 255, 0, &myPulseFilter ), total > 100 ? total - 100 : 0 );
	myAnimations.Add( star )->Start( new animations::CAlphaSetter( 0, 255, &myArrivalFilter ), static_cast< unsigned int >( shown ) );
}

vorn::CSmartPtr< vorn::CSprite > StarCounterDisplay::LaunchBigStar( const CVector& position, CVector& start )
{
	vorn::CSmartPtr< vorn::CSprite > star( vorn::CSpriteFactory::GetSingleton()->LoadSprite( BIG_STAR_FILE ) );
	// The shift is (33, 56) - (33, 31.5) = (0, 24.5): a position of (100, 100) starts at (100,
	// 124.5). It is set before the sprite is tested, so the caller gets it even when loading
	// failed.
	start = position + BIG_STAR_CENTRE - 0.5f * BIG_STAR_SIZE;
	if( !star.IsValid() )
		return star;
	star->SetUseCamera( false );
	star->SetCenterPoint( BIG_STAR_CENTRE.x, BIG_STAR_CENTRE.y );
	star->Resize( static_cast< int >( BIG_STAR_SIZE.x ), static_cast< int >( BIG_STAR_SIZE.y ) );
	star->SetCenterPos( static_cast< int >( start.x ), static_cast< int >( start.y ) );
	return star;
}

void StarCounterDisplay::FlyStarToCounter( const CVector& position )
{
	if( !myStarSprite.IsValid() )
		RefreshText();

	CVector start;
	vorn::CSmartPtr< vorn::CSprite > star = LaunchBigStar( position, start );
	if( star.IsValid() )
	{
		myAnimations.Add( star )->Start( new animations::CMover( start, COUNTER_STAR, SineFilter(), false ), FLY_IN_MS );
		myAnimations.Add( star )->Start( new animations::CResizer( BIG_STAR_SIZE, 5.0f * BIG_STAR_SIZE, GetNumericFilter( 2 ) ), FLY_IN_MS );
		myAnimations.Add( star )->Start( new animations::CAlphaSetter( 255, 0, &myArrivalFilter ), FLY_IN_MS );
	}

	// Started together with the flight, not at its end: the delay lies inside the pulse, which is
	// opaque at 925 ms, just before the 1000 ms flight lands.
	PulseStar( 1000, 500 );
	myBusyUntil = GetTime() + FLY_IN_BUSY_MS;
	PlayUiSound( 1 );
}

void StarCounterDisplay::FloatStarAway( const CVector& position )
{
	CVector start;
	vorn::CSmartPtr< vorn::CSprite > star = LaunchBigStar( position, start );
	if( star.IsValid() )
	{
		// Larger than the fly-in's star from the first step: it puffs up.
		myAnimations.Add( star )->Start( new animations::CAlphaSetter( 255, 0, SineFilter() ), FLOAT_AWAY_MS );
		myAnimations.Add( star )->Start( new animations::CResizer( CVector( 80, 75 ), CVector( 320, 305 ), SineFilter() ), FLOAT_AWAY_MS );
		myAnimations.Add( star )->Start( new animations::CMover( start, CVector( start.x, start.y - 250 ), SineFilter(), true ), FLOAT_AWAY_MS );
	}

	// The busy time and the sound do not depend on the sprite, so a star that failed to load still
	// keeps IsFlyInRunning true for its usual time.
	myBusyUntil = GetTime() + FLOAT_AWAY_MS;
	PlayUiSound( 2 );
}

bool StarCounterDisplay::IsFlyInRunning() const
{
	return GetTime() < myBusyUntil;
}

} // end of namespace quillo
