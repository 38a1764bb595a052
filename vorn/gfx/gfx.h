#ifndef VORN_GFX_GFX_H
#define VORN_GFX_GFX_H

// The graphics facade: sprites, fonts and brushes reach whichever back end is
// running through these functions. Together with the headers included here
// this is the whole face that a back end implements.

#include <string>

#include "vorn/gfx/brushblittinginterface.h"
#include "vorn/gfx/camera.h"
#include "vorn/gfx/gfxfactory.h"
#include "vorn/gfx/imagebuffer.h"
#include "vorn/gfx/pixel.h"

namespace vorn {
namespace Gfx {

// The colour key every image is loaded with.
inline CColor< unsigned char > ColorKey() { return CColor< unsigned char >( 255, 0, 255, 255 ); }

void SetGfxFactory(CGfxFactory* factory);
CGfxFactory* GetGfxFactory();
void DeleteGfxFactory();

// Without a factory every one of these answers the null surface, never null.
IPixel* NewBuffer(int w, int h);
IPixel* NewBuffer(int w, int h, const CColor< unsigned char >& fill);
IPixel* NewBuffer(const IPixel* source);
// See CGfxFactory::NewSharedBuffer.
IPixel* NewSharedBuffer(int w, int h);
IPixel* LoadImage(const std::string& file, const CColor< unsigned char >& colorKey);
void PreloadImage(const std::string& file);
void UnloadImage(const std::string& file);
// The only way to release a surface; the null surface is never released.
void FreeImage(IPixel* surface);

IPixel* ReservedQuery(int query);
void ReservedCommand(int command);

// Never null: without a game camera the null camera becomes current.
ICamera* GetCamera();
void SetCamera(ICamera* camera);

// The window's back buffer; the null surface until a graphics task sets it.
IPixel* GetScreen();
void SetScreen(IPixel* screen);

// While on, every sprite given an image other than the screen also keeps a
// background surface.
void SetUseBackgroundSurfaces(bool use);
bool GetUseBackgroundSurfaces();

// Helpers for surfaces that hold a grid of equal cells, such as font images.
IPixel* RespaceGrid(const IPixel* image, CRect< int > cell, CRect< int > spacing);
CRect< int > FindContentColumns(const IPixel* image, CRect< int > area, int threshold);
IPixel* PackGridCells(const IPixel* image, CRect< int > cell, int margin);

} // end of namespace Gfx
} // end of namespace vorn

#endif
