#ifndef VORN_GFX_OPENGL_BMPDECODER_H
#define VORN_GFX_OPENGL_BMPDECODER_H

#include <SDL.h>

// SDL_image's BMP decoder, from the library opened by the program itself with
// the first BMP picture it reads instead of linked with it: linked, it and the
// libraries it needs (TIFF, JPEG, WebP, ...) were loaded at every start, some
// 0.6 MB resident, while the pictures on the way to the main menu are all PNG
// (the engine's own codec). Only the picture reader (picturereader.cpp) uses
// it.
namespace vorn {

// The library's binary interface.
extern const char* const SDL_IMAGE_LIBRARY;

// IMG_LoadBMP_RW: a surface of the stream's BMP picture, or null with the
// reason in SDL_GetError().
typedef SDL_Surface* ( *BmpDecoder )( SDL_RWops* stream );

// The decoder of the library file; null, with a log line naming the file,
// when the file cannot be opened or has no decoder. A library that had it
// stays open until the program ends.
BmpDecoder OpenBmpDecoder(const char* fileName);

} // end of namespace vorn

#endif
