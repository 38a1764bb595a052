#ifndef QUILLO_UI_ISLANDDATA_H
#define QUILLO_UI_ISLANDDATA_H

#include <string>
#include <vector>

#include "quillo_full/ui/levelmapdata.h"
#include "vorn/utils/math/vector2.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// One island of the sea map ("IslandEntry" of "data/map/island_data.xml"):
// the attributes "island_id" and "star_amount" (the stars the player needs
// before the island can be entered), then the children "ImageFile",
// "GfxPosition", "LockPosition" and "TextPosition" ("x", "y" each).
// Reading keeps what the element lacks.
struct CIslandEntry
{
	void Serialize( vorn::CXmlSerializer& xml );

	int myIslandId = -1;
	int myStarAmount = 0;
	std::string myImageFile;
	CMapPoint myGfxPosition = CMapPoint( 0, 0 );
	vorn::math::CVector2< float > myLockPosition = vorn::math::CVector2< float >( 0, 0 );
	vorn::math::CVector2< float > myTextPosition = vorn::math::CVector2< float >( 0, 0 );
};

// Which camera file an island uses while the player has stars_low <= stars
// < stars_high ("IslandCameraData" of "data/map/islands_and_cameras.xml":
// the attributes "island_id", "camera_filename", "stars_low" and
// "stars_high").
struct CIslandCameraData
{
	void Serialize( vorn::CXmlSerializer& xml );

	int myIslandId = 0;
	std::string myCameraFilename;
	int myStarsLow = 0;
	int myStarsHigh = 100000;
};

// The lists of the two files below their roots ("IslandData",
// "IslandsAndCameras"). Reading empties the list and appends one record per
// child of the list's element name in document order, other children
// skipped; writing gives one child per record.
void SerializeIslandData( vorn::CXmlSerializer& xml, std::vector< CIslandEntry >& islands );
void SerializeIslandCameras( vorn::CXmlSerializer& xml, std::vector< CIslandCameraData >& cameras );

} // end of namespace quillo

#endif
