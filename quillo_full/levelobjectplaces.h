#ifndef QUILLO_LEVELOBJECTPLACES_H
#define QUILLO_LEVELOBJECTPLACES_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "quillo_full/camera.h"

namespace quillo {

// Where one object of a level lies: its kind (a draggable kind code), who it
// is (a body, pin or force arrow by its address, a star by its serial), its
// point and which way it faces (a body's rotation, an arrow's direction).
struct CObjectPlace
{
	int kind = 0;
	std::uintptr_t who = 0;
	CFloatPoint at;
	CFloatPoint facing;

	bool operator==(const CObjectPlace& other) const
	{
		return kind == other.kind && who == other.who && at == other.at && facing == other.facing;
	}
};

// Where every object of a level lay at one moment (CPhysicsTask::
// GetObjectPlaces). Taken before an edit, it tells afterwards which objects
// the edit put in or moved: those it does not hold as they lie now. It never
// follows its addresses, so an object gone since is no concern of it.
class CLevelObjectPlaces
{
public:
	void Add(const CObjectPlace& place) { myPlaces.push_back( place ); }
	// Whether the object lay exactly so.
	bool Holds(const CObjectPlace& place) const { return std::find( myPlaces.begin(), myPlaces.end(), place ) != myPlaces.end(); }
	size_t GetCount() const { return myPlaces.size(); }

private:
	std::vector< CObjectPlace > myPlaces;
};

} // end of namespace quillo

#endif
