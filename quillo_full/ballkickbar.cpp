/*
 * Times a pause in level time and mirrors it on a slider that runs from full to empty. Advance
 * updates the elapsed time, on which IsOver depends, before it looks at the bar, so the pause runs
 * its course even when the sprite cannot be loaded.
 */
#include "quillo_full/ballkickbar.h"

#include <algorithm>

#include "quillo_full/deathtoasprite.h"
#include "quillo_full/levelclock.h"
#include "vorn/gfx/animation/externalanimator.h"
#include "vorn/gfx/animation/spritemaskers.h"
#include "vorn/gfx/slidersprite.h"
#include "vorn/gfx/spritefactory.h"

namespace quillo {

namespace {

const char* const barFile = "data/gfx/ballkick_bar.xml";
const unsigned int FADE_TIME = 500;
// The bar is let go a little after its fade-out has ended.
const unsigned int RELEASE_DELAY = 550;
// The fade-out starts when this little of the pause is left.
const int FADE_OUT_LEFT = 349;

void FadeTo(vorn::CSprite* sprite, unsigned char alpha)
{
	new vorn::CExternalAnimator( new vorn::CSpriteSetAlphaUpdator( sprite, alpha, 1 ), FADE_TIME, "t", true );
}

} // end of anonymous namespace

CBallKickBar::CBallKickBar(unsigned int timeout) :
	myTimeout( timeout ),
	myStart( GetLevelTime() ),
	myElapsed( 0 ),
	myBar( vorn::CSpriteFactory::GetSingleton()->LoadSprite( barFile ) ),
	myFading( false )
{
	if( !myBar.IsValid() )
		return;
	myBar->SetUseCamera( false );
	myBar->SetAlpha( 0 );
	FadeTo( myBar.Get(), 255 );
}

CBallKickBar::~CBallKickBar()
{
	myBar = vorn::CSmartPtr< vorn::CSprite >();
}

void CBallKickBar::Advance()
{
	myElapsed = GetLevelTime() - myStart;

	if( !myBar.IsValid() || myBar->GetType() != vorn::SPRITE_TYPE_SLIDER )
		return;
	// With a timeout of 2000, 500 elapsed leaves 0.75 of the bar. Past the end the share turns
	// negative and is clamped to 0; a timeout of 0 skips the division.
	const float left = myTimeout > 0 ? 1.0f - static_cast< float >( myElapsed ) / static_cast< float >( myTimeout ) : 0.0f;
	static_cast< vorn::CSliderSprite* >( myBar.Get() )->SetValue( std::clamp( left, 0.0f, 1.0f ) );
	// Signed arithmetic, since 2000 - 2100 would wrap to a huge unsigned value and look like
	// plenty of time left. The flag keeps later steps from adding another fade.
	if( !myFading && static_cast< long long >( myTimeout ) - static_cast< long long >( myElapsed ) <= FADE_OUT_LEFT )
	{
		myFading = true;
		FadeTo( myBar.Get(), 0 );
		DeleteSpriteLater( myBar, RELEASE_DELAY );
	}
}

} // end of namespace quillo
