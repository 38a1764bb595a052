#ifndef VORN_GFX_OPENGL_CURSORSHAPES_H
#define VORN_GFX_OPENGL_CURSORSHAPES_H

namespace vorn {

enum
{
	CURSOR_KIND_COUNT = 10,
	// Header, three colours, 32 rows and the hotspot.
	CURSOR_SHAPE_LINES = 37
};

// Kind 0 has none; kinds 1 to 9 are the arrow, cross, text beam, hand, busy
// glass and the four resize arrows.
extern const char* const cursorShapes[ CURSOR_KIND_COUNT ][ CURSOR_SHAPE_LINES ];

// The shape of a kind from 1 to 9 as the two bit arrays of a 32 x 32 cursor
// (4 bytes a row, the leftmost pixel in the highest bit): data set for black
// pixels, mask for black and white ones; and its hotspot. False for other
// kinds.
bool CursorShapeBits(int kind, unsigned char data[ 4 * 32 ], unsigned char mask[ 4 * 32 ], int& hotX, int& hotY);

} // end of namespace vorn

#endif
