#ifndef VORN_GFX_X11WIDECHARACTERS_H
#define VORN_GFX_X11WIDECHARACTERS_H

namespace vorn {

// SDL 1.2 hands a key's character over in 16 bits. A key press whose
// character lies beyond them (an emoji, a letter of a historic script,
// typed on a layout that holds it or by a typing tool) reaches no listener:
// SDL finds no 16-bit form for it and drops the press; only the key's
// release comes. So every key press is copied as X hands it to SDL, and
// once SDL has read it, each press whose character is one of those is
// looked up as SDL looks up the others and noted. The event task passes a
// noted press on once every event SDL read before it has gone, or with the
// key's release where that comes first.
class CX11WideCharacters
{
public:
	// Notes the key presses that SDL read since the last call and that
	// carry a character SDL drops. Without an X11 window it does nothing.
	// It allocates nothing: it runs for every event.
	static void NotePresses();
	// Notes a press of the physical key (X's key code, SDL's scancode)
	// with its character, as NotePresses does.
	static void Note(int keycode, int character);
	// The character of the key's first noted press, taken from the notes
	// with every later press of the key (its repeats while held); 0 when
	// none is noted.
	static int Take(int keycode);
	// The oldest noted press, taken from the notes; false when none is.
	static bool TakeOldest(int& keycode, int& character);
	// Every key counts released (the focus went): the notes go.
	static void ForgetAll();

	// The character of X's key symbol when it is one that SDL cannot hand
	// over (a Unicode symbol beyond U+FFFF), else 0.
	static int WideCharacter(unsigned long keysym);
};

} // end of namespace vorn

#endif
