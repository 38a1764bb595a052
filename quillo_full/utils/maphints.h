#ifndef QUILLO_UTILS_MAPHINTS_H
#define QUILLO_UTILS_MAPHINTS_H

#include <string>
#include <vector>

#include "quillo_full/utils/maphint.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

class CMapTutorial;

// Every illustrated hint of the island map ("data/tutorials/map_hints.xml",
// root "MapHints") and the one being shown. When the map opens it starts
// the first hint that matches its level and the player's star count; the map
// then steps it every frame and passes its events on.
class CMapHints
{
public:
	CMapHints();
	~CMapHints();

	// Reading replaces the hints with the "MapHint" children.
	void Serialize( vorn::CXmlSerializer& xml );

	// Starts the first matching hint in file order, replacing a running one;
	// with no match a running hint goes on.
	void Start( const std::string& levelFile, int starCount );
	void Update();
	void OnEvent( int event );
	// The running hint's picture disappears with it.
	void Stop();

	const std::vector< MapHint >& GetHints() const { return myHints; }
	// Null while no hint runs.
	const CMapTutorial* GetRunningTutorial() const { return myTutorial; }

private:
	CMapHints( const CMapHints& ) = delete;
	CMapHints& operator=( const CMapHints& ) = delete;

	CMapTutorial* myTutorial;
	std::vector< MapHint > myHints;
};

} // end of namespace quillo

#endif
