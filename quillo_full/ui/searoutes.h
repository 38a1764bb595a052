#ifndef QUILLO_UI_SEAROUTES_H
#define QUILLO_UI_SEAROUTES_H

#include <memory>
#include <vector>

#include "quillo_full/quillodrawingdata.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// The way the boat sails between two islands ("SeaRoute": the attributes
// "island1" and "island2" and the drawn path "DrawData"). The route owns its
// drawing; a route read without "DrawData" has an empty drawing, never none.
struct CSeaRoute
{
	void Serialize( vorn::CXmlSerializer& xml );

	int myIsland1 = 0;
	int myIsland2 = 0;
	std::unique_ptr< CQuilloDrawingData > myDrawing;
};

// The sea routes of "data/map/sea_routes.xml" (root "SeaRoutesHandler").
class CSeaRoutesHandler
{
public:
	// Reading replaces the routes with one per "SeaRoute" child in document
	// order; writing gives one child per route.
	void Serialize( vorn::CXmlSerializer& xml );
	// Deletes every route with its drawing.
	void Clear() { myRoutes.clear(); }
	// A new copy of the drawing of the route from island a to island b: the
	// route stored as (a, b), else the one stored as (b, a) with its points
	// reversed; null when the islands have no route. The caller owns it.
	CQuilloDrawingData* FindRoute( int a, int b ) const;

	std::vector< CSeaRoute > myRoutes;
};

} // end of namespace quillo

#endif
