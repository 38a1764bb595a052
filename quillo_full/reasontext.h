#ifndef QUILLO_REASONTEXT_H
#define QUILLO_REASONTEXT_H

#include <string>

#include "quillo_full/textframe.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

// Tells the player on screen why something was not taken: the text of a
// locale key on a text sprite, and the same words in the log after who
// refused and what. The save dialog says so under its name input when a
// name or a typed letter is refused, the level editor over the level when
// it refuses a key.
class CReasonText
{
public:
	explicit CReasonText( const std::string& who );

	// The text sprite that shows the reason; none shows nothing. Each
	// reason is laid out in the frame the sprite has now by the rule of
	// textframe.h, the frame growing downwards up to most high.
	void SetSprite( const vorn::CSmartPtr< vorn::CSprite >& sprite, int most = 0 );
	const vorn::CSmartPtr< vorn::CSprite >& GetSprite() const { return mySprite; }

	// Shows the text of the key and writes "<who> - <what>: <text>" in the
	// log.
	void Tell( const std::string& what, const std::string& key );
	// Shows the text of the key without a log line; "" shows nothing.
	void Show( const std::string& key );
	// What shows now; "" while nothing does.
	const std::string& GetText() const { return myText; }

private:
	void ShowText();

	std::string myWho;
	vorn::CSmartPtr< vorn::CSprite > mySprite;
	STextFrame myFrame;
	int myMost;
	std::string myText;
};

} // end of namespace quillo

#endif
