#ifndef QUILLO_TEXTFRAME_H
#define QUILLO_TEXTFRAME_H

#include <string>

namespace vorn {
class CTextSprite;
namespace ui {
class CWidget;
}
}

namespace quillo {

// How a text lies in its frame: the one rule by which every box of the game
// (its title, text and button labels) and every hover text lays out what it
// says, so that no line shows outside its frame or over the buttons below
// it, whatever the text's length.
//
// The text is wrapped to the width of the label's text rectangle, and the
// rectangle becomes exactly as many whole lines tall as the text takes,
// never less tall than its frame was made: a line the font begins in a
// rectangle is drawn whole even where it runs out of it, so a rectangle of
// whole lines draws no line below itself. The label's sprite, and the
// backdrop behind its text, grow by as much as the rectangle. A text that
// would take more than room is first fitted to it (FitText: its marked
// paths shortened in their middle, else its shorter wording); one that
// takes more even so still gets the lines it needs, up to most. The owner
// places its frame by the growth: a box moves what lies below the text and
// grows its card, a hover text keeps the edge that faces its button.

// A label's frame as it was made, which each of its texts is laid out from:
// a label that shows one text after another is as tall as the one it shows.
struct STextFrame
{
	int textHeight;
	int spriteHeight;
};

STextFrame FrameOf( const vorn::CTextSprite& label );

struct STextLayout
{
	// The text as the label shows it, without the marks of texthelpers.h.
	std::string shown;
	// How much taller than its frame the label became; never negative.
	int growth;
};

// Lays the text out in the label and answers it; the label's text is left
// to the caller to set (widgets set it through their sprite adapters).
// Room and most below the frame's own height count as that height, so that
// (label, frame, text, 0, 0) fits a text into a frame that may not grow.
STextLayout LayOutText( vorn::CTextSprite& label, const STextFrame& frame, const std::string& text, int room, int most );

// A widget's text, laid out in the frame its sprite has now, which does not
// grow (a button, a row, a label among fixed controls); a sprite that is no
// text sprite takes the text as it is. Set through the widget's sprite
// adapter; answers the text as shown.
std::string SetWidgetText( vorn::ui::CWidget* widget, const std::string& text );

// A hover text that grows away from its button: the text is set, and the
// sprite, grown by whole lines, keeps the bottom edge it had when it was
// as tall as its frame. Answers the growth.
int ShowTipText( vorn::CTextSprite& tip, const STextFrame& frame, int frameTop, const std::string& text );

} // end of namespace quillo

#endif
