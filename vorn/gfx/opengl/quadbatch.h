#ifndef VORN_GFX_OPENGL_QUADBATCH_H
#define VORN_GFX_OPENGL_QUADBATCH_H

#include <cstddef>
#include <vector>

namespace vorn {

// The textured quads that go to the screen during a frame. Consecutive quads
// with the same texture and colour are collected and drawn with one call;
// the drawing state (texturing, blending, the arrays) is set when the first
// quad comes and left on until something else needs the OpenGL state: a
// texture change (Finish is called by the texture calls), the end of the
// frame or another drawing. Quads reach the screen in the order they were
// added, with the same pixels as when each is drawn on its own.
class COpenGLQuadBatch
{
public:
	COpenGLQuadBatch();

	// corners and texCoords: top left, bottom left, top right, bottom right,
	// each an x and a y.
	void Add(unsigned int texture, const float color[ 4 ], const float corners[ 4 ][ 2 ], const float texCoords[ 4 ][ 2 ]);

	// Draws what was collected; the state stays set for more quads.
	void Flush();
	// Draws what was collected and switches the drawing state off again, as
	// the rest of the back end expects it between quads.
	void Finish();

	// Off: every quad is drawn at once on its own, its state switched on and
	// off around it (the old way, kept to compare pictures against).
	void SetEnabled(bool enabled);
	bool IsEnabled() const { return myEnabled; }

	// Draw calls made so far, for checks of the batching.
	int GetDrawCalls() const { return myDrawCalls; }

private:
	void DrawAlone(unsigned int texture, const float color[ 4 ], const float corners[ 4 ][ 2 ], const float texCoords[ 4 ][ 2 ]);
	// Makes room for twice as many quads, with their indices.
	void Grow();

	bool myEnabled;
	bool myStateSet;
	unsigned int myTexture;
	float myColor[ 4 ];
	// Per vertex: x, y, s, t; four vertices per quad. Only grows: the first
	// myQuads quads are the ones collected, so adding a quad writes its 16
	// floats and allocates nothing once the largest batch has been seen.
	std::vector< float > myVertices;
	size_t myQuads;
	// Two triangles per quad, split as a triangle strip of its corners is.
	// The same for every batch (its quads count from 0), so it is written
	// once for as many quads as the largest batch had.
	std::vector< unsigned int > myIndices;
	int myDrawCalls;
};

// The back end's one batch.
COpenGLQuadBatch& GetQuadBatch();

} // end of namespace vorn

#endif
