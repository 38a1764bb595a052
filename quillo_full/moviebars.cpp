#include "quillo_full/moviebars.h"

#include "quillo_full/deathtoasprite.h"
#include "vorn/gfx/animation/externalanimator.h"
#include "vorn/gfx/animation/spritemaskers.h"
#include "vorn/gfx/spritefactory.h"

namespace quillo {

namespace {

const char* const MOVIE_BAR_FILE = "data/gfx/movie_bar.xml";

// Eases out: fast at first, slowing to a stop. A quarter turn of sine that
// reaches 1 exactly, so that a bar stops on its resting row and not one
// pixel short of it (the positions are truncated).
const char* const SLIDE_FORMULA = "sin(t*1.5707964)";

void Slide( const vorn::CSmartPtr< vorn::CSprite >& bar, int y )
{
	if( !bar.IsValid() )
		return;
	// The animator lists itself with the animation updater, which deletes it
	// when it is done (or the sprite when that goes first).
	new vorn::CExternalAnimator( new vorn::CSpriteMoveToUpdator( bar.Get(), MOVIE_BAR_X, y ), MOVIE_BAR_SLIDE_MS, SLIDE_FORMULA, false );
}

vorn::CSmartPtr< vorn::CSprite > LoadBar( int y )
{
	vorn::CSmartPtr< vorn::CSprite > bar( vorn::CSpriteFactory::GetSingleton()->LoadSprite( MOVIE_BAR_FILE ) );
	if( !bar.IsValid() )
		return bar;
	bar->Resize( MOVIE_BAR_WIDTH, MOVIE_BAR_HEIGHT );
	bar->SetUseCamera( false );
	bar->MoveTo( MOVIE_BAR_X, y );
	return bar;
}

} // namespace

void OpenMovieBars( MovieBars& bars )
{
	bars.resize( 2 );
	bars[ 0 ] = LoadBar( -MOVIE_BAR_HEIGHT );
	bars[ 1 ] = LoadBar( 768 );
	Slide( bars[ 0 ], MOVIE_BAR_TOP_OPEN );
	Slide( bars[ 1 ], MOVIE_BAR_BOTTOM_OPEN );
}

void CloseMovieBars( MovieBars& bars )
{
	const int closed[ 2 ] = { MOVIE_BAR_TOP_CLOSED, MOVIE_BAR_BOTTOM_CLOSED };
	for( size_t i = 0; i < bars.size() && i < 2; ++i )
	{
		if( !bars[ i ].IsValid() )
			continue;
		Slide( bars[ i ], closed[ i ] );
		DeleteSpriteLater( bars[ i ], MOVIE_BAR_LINGER_MS );
		bars[ i ] = nullptr;
	}
}

} // end of namespace quillo
