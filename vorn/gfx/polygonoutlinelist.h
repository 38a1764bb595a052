#ifndef VORN_GFX_POLYGONOUTLINELIST_H
#define VORN_GFX_POLYGONOUTLINELIST_H

#include <list>
#include <vector>

#include "vorn/utils/color/color.h"
#include "vorn/utils/math/vector2.h"

namespace vorn {

// Coloured polygon outlines in screen pixels, drawn through the camera over
// the frames of whichever back end runs: the debug drawing of the game's
// physics queues them here, and the OpenGL and Direct3D screens draw them at
// the end of a frame. Outlines added after a drawn frame replace those drawn
// before. While no frame is drawn (no window yet, or none at all) only the
// newest MaxPending outlines are kept, so that debug drawing never piles up.
// A set that no new outline replaces goes after FramesShown drawn frames, so
// outlines vanish once their drawing stops (the collision shapes switched
// off, the game paused).
class CPolygonOutlineList
{
public:
	enum { MaxPending = 4096, FramesShown = 32 };

	struct CPolygon
	{
		std::vector< math::CVector2< int > > points;
		CColor< unsigned char > color;
	};

	// The one list both back ends draw.
	static CPolygonOutlineList& GetDebugOutlines();

	void AddPolygon(const CPolygon& polygon);
	bool IsEmpty() const { return myPolygons.empty(); }
	const std::list< CPolygon >& GetPolygons() const { return myPolygons; }

	// Called by a back end after it drew the list over a frame; answers how
	// many frames the present set has been drawn in, this one included, and
	// empties the list once that is FramesShown.
	int MarkDrawn();
	void Clear();

private:
	std::list< CPolygon > myPolygons;
	int myFramesDrawn = 0;
};

} // end of namespace vorn

#endif
