/*
 * Collects debug outlines over a frame and drops them by a count of drawn frames.
 */
#include "vorn/gfx/polygonoutlinelist.h"

namespace vorn {

CPolygonOutlineList& CPolygonOutlineList::GetDebugOutlines()
{
	static CPolygonOutlineList outlines;
	return outlines;
}

void CPolygonOutlineList::AddPolygon(const CPolygon& polygon)
{
	// The first outline after a drawn frame starts a new set; Clear zeroes the count, so later
	// ones join it.
	if( myFramesDrawn > 0 )
		Clear();
	if( myPolygons.size() >= static_cast< size_t >( MaxPending ) )
		myPolygons.pop_front();
	myPolygons.push_back( polygon );
}

int CPolygonOutlineList::MarkDrawn()
{
	const int drawn = ++myFramesDrawn;
	if( drawn >= FramesShown )
		Clear();
	return drawn;
}

void CPolygonOutlineList::Clear()
{
	myPolygons.clear();
	myFramesDrawn = 0;
}

} // end of namespace vorn
