#ifndef QUILLO_ROPE_H
#define QUILLO_ROPE_H

#include <memory>
#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"
#include "vorn/utils/color/color.h"

namespace vorn {
namespace physics {
class b2PhysBody;
}
}

namespace quillo {

using vorn::physics::b2BoxDef;
using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysVec2;

// A rope is a chain of short box bodies, its pieces, joined end to end by
// breakable links. The pieces' graphics bridges name the rope ("da_rope_" and
// a number, "removeable_" in front when the player may erase it) and link each
// piece to the one before and after it.

// Every rope piece's name contains this; the eraser, the draggable lookup and
// the rope head search rely on it.
extern const char* const ROPE_NAME_PART;
// Whether the body is a piece of a rope (its name says so).
bool IsRopeBody(const b2PhysBody* body);
// Rope pieces never collide with each other: they share this group.
const int ROPE_PIECE_GROUP = -3;

// The next rope number: one counter for the whole program, never reset, so
// that no two ropes of a run share a name.
int NextRopeNumber();
// "removeable_da_rope_7" or "da_rope_7".
std::string MakeRopeName(int number, bool removeable);

// One piece of a rope being laid along a stroke: the box from the piece's
// start to its end, in the stroke's frame, and where it starts.
struct CRopePiece
{
	std::unique_ptr< b2BoxDef > box;
	CFloatPoint start;
};

// Cuts the stroke into straight pieces of the length extents.x: each piece is
// a chord from its start towards the stroke point beyond one piece length.
// The pieces reach the stroke's last point: a rest of half a piece or more
// becomes a shorter last piece, a shorter rest lengthens the last piece (a
// stroke shorter than half a piece is one short piece). Each box is half its
// piece long plus the overlap, half extents.y thick, with the friction and
// density given. At most maxPieces pieces (then the rest is dropped); no
// pieces for fewer than two points, a stroke of no length, a piece length
// that is not positive or points that are not finite.
std::vector< CRopePiece > SplitIntoRopePieces(const std::vector< CFloatPoint >& points, const CFloatPoint& extents, float friction,
	float density, float overlap, size_t maxPieces);

// Half the piece's length from the link at its start to its end: its box's
// half length less the options' overlap. A piece within a hair of the
// options' piece length counts as exactly that long; half the options'
// piece length for a body without a box.
float GetRopePieceHalfLength(b2PhysBody* piece);

// The first piece of the body's rope: back along the previous-piece links
// while the names say rope.
b2PhysBody* GetFirstRopeBody(b2PhysBody* body);
// The pieces from the body on, along the next-piece links, while they are
// rope pieces.
std::vector< b2PhysBody* > CollectRopeChain(b2PhysBody* first);

// The description of one rope while it is built, read, written or copied:
// its pieces from first to last, its name and colour. It never owns the
// bodies.
class CRopeInfo
{
public:
	// An empty description: no pieces, no name, black.
	CRopeInfo();
	// The rope the body belongs to (Fill).
	explicit CRopeInfo(b2PhysBody* body);

	// For a rope piece: the whole chain from the rope's first piece, the
	// name and colour of the piece's bridge; any other body leaves the
	// description empty.
	void Fill(b2PhysBody* body);

	std::vector< b2PhysBody* > bodies;
	std::string name;
	vorn::CColor< unsigned char > color;
};

} // end of namespace quillo

#endif
