#ifndef VORN_GFX_SURFACERULES_H
#define VORN_GFX_SURFACERULES_H

namespace vorn {

class CAnyContainer;
class IPixel;

// What every surface does alike, whatever holds its pixels (either back
// end's textures, or main memory in the tests): so that a rule changes in one
// place and every surface keeps it.

// Whether a blit from the source onto the target may go ahead. An empty
// source draws nothing, quietly; no target (null or the null surface) is
// logged in the source's own words: "<className>::BlitTo() - failed because
// we tried to blit to a null surface."
bool MayBlitTo(const IPixel& source, const IPixel* target, const char* className);

// The two properties every surface keeps: PIXEL_PROPERTY_USE_CAMERA sets
// useCamera, PIXEL_PROPERTY_COLOR the red, green and blue multipliers of
// color (the alpha stays). Other ids change nothing.
void SetSurfaceProperty(unsigned int id, const CAnyContainer& value, bool& useCamera, float* color);

} // end of namespace vorn

#endif
