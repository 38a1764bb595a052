#ifndef QUILLO_UI_LEVELMAPDATA_H
#define QUILLO_UI_LEVELMAPDATA_H

#include <string>

#include "vorn/utils/math/vector2.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

typedef vorn::math::CVector2< int > CMapPoint;

// Binds an integer point as the int attributes "x" and "y" of the
// serializer's current element; reading keeps what is missing.
void SerializeIntPoint( vorn::CXmlSerializer& xml, CMapPoint& point );

// One level box of the island map ("LevelEntry" of "data/map/map_data.xml"):
// the attributes "id", "type", "island_id" and the children "LevelFilename",
// "GfxPosition" ("x", "y") and "StarAmount". Whether the ball may travel to
// and through the level (open) is worked out when the map data are read and
// is not stored.
class CLevelEntry
{
public:
	enum EType
	{
		// An ordinary level.
		TYPE_LEVEL = 0,
		// The way from an island onto the sea map.
		TYPE_HARBOUR = 1,
		// A box that cannot be entered.
		TYPE_LOCKED = 2,
		// The way back from the sea map.
		TYPE_SEA_EXIT = 3
	};

	CLevelEntry();

	// Reads missing attributes and children as their defaults; writes all six.
	void Serialize( vorn::CXmlSerializer& xml );

	// The two gates (types 1 and 3) are always open.
	void SetOpen( bool open );
	bool IsOpen() const { return myOpen; }
	int GetType() const { return myType; }
	bool CanBeEntered() const { return myType != TYPE_LOCKED; }
	// How log lines name the entry: its level file, or for an entry without
	// one (the gates) its kind and id, such as "harbour 7".
	std::string GetLogName() const;

	std::string myLevelFilename;
	// Map pixels of the 1024 x 768 virtual screen.
	CMapPoint myGfxPosition;
	int myId;
	int myType;
	int myStarAmount;
	int myIslandId;
	bool myOpen;
};

// An undirected link between two level entries ("Connection": the
// attributes "id_first" and "id_second"); -1 stands for no level.
class CLevelConnection
{
public:
	CLevelConnection();
	CLevelConnection( int first, int second );

	void Serialize( vorn::CXmlSerializer& xml );

	int myFirst;
	int mySecond;
};

} // end of namespace quillo

#endif
