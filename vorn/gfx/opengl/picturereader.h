#ifndef VORN_GFX_OPENGL_PICTUREREADER_H
#define VORN_GFX_OPENGL_PICTUREREADER_H

#include <cstddef>
#include <string>
#include <vector>

#include "vorn/gfx/pngcodec.h"

struct SDL_Surface;

namespace vorn {

// Pictures from files as the OpenGL back end takes them: 8-bit RGBA rows from
// the top, in a CPngImage (whose texts are those of a PNG file).
//
// Pictures come from outside (levels are shared), so only the formats the
// game uses are read, recognised by their first bytes whatever the file is
// called: PNG through the engine's codec, and BMP without compression through
// SDL_image. The size a picture claims is checked against maxSide, and
// against what its bytes can hold, before anything is decoded; what SDL
// decodes is checked before its pixels are read. Any other content, a size
// beyond the limits or a damaged file is refused with a log line and leaves
// an empty picture.
bool ReadPictureFile(const std::string& file, int maxSide, CPngImage& picture);
// The same for a file already in memory; the name only labels log lines.
bool ReadPicture(const unsigned char* data, std::size_t size, const std::string& name, int maxSide, CPngImage& picture);

// Whether a picture of width x height fits textures of at most maxSide x
// maxSide; logs the refusal of what when it does not.
bool FitsTextureSize(int width, int height, int maxSide, const std::string& what);

// Whether the surface's pixels can be read as it describes them: a size, a
// pixel of 1 to 4 whole bytes, a palette for one-byte pixels, and rows long
// enough for its width.
bool IsReadableSurface(const SDL_Surface* surface);

// The surface's pixels as 8-bit RGBA rows without padding: alpha as stored
// (opaque in formats without alpha), colour-keyed pixels transparent black,
// palette indices past the palette's end black. False, with nothing written,
// for a surface that is not readable.
bool SurfaceToRgba(SDL_Surface* surface, std::vector< unsigned char >& rgba);

} // end of namespace vorn

#endif
