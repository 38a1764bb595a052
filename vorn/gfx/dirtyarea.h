#ifndef VORN_GFX_DIRTYAREA_H
#define VORN_GFX_DIRTYAREA_H

#include "vorn/gfx/rect.h"

namespace vorn {

// The area of a texture's copy in main memory that was drawn into since it
// last went up, as both back ends keep it: the first rectangle starts it,
// later ones grow it to their bounding union. Answers whether it now covers
// the whole copy (width x height): such a change goes up before the next
// frame is drawn instead of after it.
inline bool GrowDirtyArea(bool& dirty, CRect< int >& area, const CRect< int >& rect, int width, int height)
{
	area = dirty ? BoundingUnion( area, rect ) : rect;
	dirty = true;
	return area.w >= width && area.h >= height;
}

} // end of namespace vorn

#endif
