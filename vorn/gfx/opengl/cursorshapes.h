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

} // end of namespace vorn

#endif
