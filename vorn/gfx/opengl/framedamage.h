#ifndef VORN_GFX_OPENGL_FRAMEDAMAGE_H
#define VORN_GFX_OPENGL_FRAMEDAMAGE_H

#include <cstddef>
#include <limits>
#include <vector>

namespace vorn {

// An area of the virtual screen: left and top inside, right and bottom
// outside.
struct SScreenBox
{
	float left, top, right, bottom;

	float Area() const { return ( right - left ) * ( bottom - top ); }
	bool Meets(const SScreenBox& other) const
	{
		return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
	}
};

// What a textured quad of a frame shows besides its corners: the texture,
// the colour it is drawn with and the box around its corners.
struct SQuadLook
{
	unsigned int texture;
	float color[ 4 ];
	SScreenBox box;
};

// Floats per quad in a frame's vertices: an x, y, s and t for each corner.
const size_t VERTEX_FLOATS = 16;

// A frame's quads in drawing order: per quad its look and VERTEX_FLOATS
// floats.
struct SQuadList
{
	const SQuadLook* looks;
	const float* vertices;
	size_t count;
};

// A change of a texture's pixels since the last frame, in texture
// coordinates (0 to 1 across the texture).
struct STextureChange
{
	unsigned int texture;
	float left, top, right, bottom;
};

// Where a frame differs from the frame before it: the boxes of the virtual
// screen whose pixels may have changed, so that only they are drawn again
// over the picture of the frame before. Two frames show the same pixels
// outside the boxes when every quad that lies outside them is in both, in
// the same order, with the same texture, colour and corners, over texture
// pixels that did not change. The boxes are few: when more areas differ,
// the nearest are joined, so that the frame is drawn again in a few passes.
class CFrameDamage
{
public:
	explicit CFrameDamage(size_t mostBoxes = 4);

	// Compares the frames; the texture changes are those made since the
	// frame before was drawn. Gives up (false) as soon as the boxes cover
	// more than mostArea: a frame that changed that much is drawn whole,
	// and comparing the rest of it would be wasted.
	bool Compare(const SQuadList& before, const SQuadList& now, const std::vector< STextureChange >& changes,
		float mostArea = std::numeric_limits< float >::infinity());

	// The boxes found by the last comparison; none when nothing changed.
	const std::vector< SScreenBox >& GetBoxes() const { return myBoxes; }
	// Their area, in virtual screen pixels.
	float GetArea() const;

	// Adds a changed box, joined to the others as the comparison does.
	void Add(const SScreenBox& box);
	void Clear() { myBoxes.clear(); }

private:
	// Joins boxes that overlap until none do.
	void JoinOverlaps();
	void AddChangedTexels(const SQuadLook& look, const float* vertices, const STextureChange& change);

	size_t myMostBoxes;
	std::vector< SScreenBox > myBoxes;
};

// Whether two quads look the same: texture, colour and all 16 floats.
bool SameQuad(const SQuadLook& a, const float* aVertices, const SQuadLook& b, const float* bVertices);

} // end of namespace vorn

#endif
