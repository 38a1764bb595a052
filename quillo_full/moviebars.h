#ifndef QUILLO_MOVIEBARS_H
#define QUILLO_MOVIEBARS_H

#include <vector>

#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

// The two black bars that slide in over the top and the bottom of the screen
// for a level's scripted scenes: slot 0 the top bar, slot 1 the bottom bar,
// both empty while the bars are closed. The game task keeps the slots; a
// level reload simply empties them, which takes the bars away at once.
typedef std::vector< vorn::CSmartPtr< vorn::CSprite > > MovieBars;

// Where the bars rest: 1030 x 81 pixels each, three pixels beyond the
// screen's sides; open they cover the top 78 and the bottom 75 rows.
const int MOVIE_BAR_WIDTH = 1030;
const int MOVIE_BAR_HEIGHT = 81;
const int MOVIE_BAR_X = -3;
const int MOVIE_BAR_TOP_OPEN = -3;
const int MOVIE_BAR_BOTTOM_OPEN = 693;
const int MOVIE_BAR_TOP_CLOSED = -86;
const int MOVIE_BAR_BOTTOM_CLOSED = 779;
// How long a slide takes, and how long a closed pair lives on after it.
const unsigned int MOVIE_BAR_SLIDE_MS = 2000;
const unsigned int MOVIE_BAR_LINGER_MS = 2500;

// Loads a new pair just outside the screen and slides it in over 2 s; a pair
// that was open is let go at once.
void OpenMovieBars( MovieBars& bars );
// Slides the pair out over 2 s and keeps the sprites alive for 2.5 s; the
// slots are empty at once. Slots that are already empty (never opened,
// closed, or emptied by a reload) are skipped: a level may close the bars at
// any time.
void CloseMovieBars( MovieBars& bars );

} // end of namespace quillo

#endif
