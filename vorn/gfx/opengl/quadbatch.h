#ifndef VORN_GFX_OPENGL_QUADBATCH_H
#define VORN_GFX_OPENGL_QUADBATCH_H

#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vorn/gfx/opengl/framedamage.h"

namespace vorn {

// The textured quads that go to the screen during a frame. They are
// collected as the sprites draw and sent at the frame's end, consecutive
// quads with the same texture and colour in one call, in the order they
// were added, with the same pixels as when each is drawn on its own.
//
// Where the window keeps its back buffer from frame to frame
// (COpenGLWindowPresenter), a frame that differs little from the one before
// is not drawn whole: only the boxes where its quads differ (CFrameDamage)
// are cleared and drawn again, and only they go to the window; a frame that
// changed nothing draws nothing. A frame that changed most of the screen is
// drawn whole, as is one in which a texture that collected quads show
// changes before the frame ends: those quads are sent at once (Flush), with
// the texture as it was, and the rest follow.
//
// The layers that stay put (the paper, the ground) can be marked as the
// frame's first quads (MarkStaticEnd): a frame drawn whole keeps a copy of
// the window after them, and later frames, whole or in changed boxes, show
// that copy with one unblended quad instead of blending every layer again,
// until one of those quads or its texture's pixels change, the viewport
// changes or the context goes. Frames drawn whole in a row, because
// something over the whole screen changes each frame (a pause menu's
// flickering faders over the paused scene), keep their first quads that
// did not change in the same way, marked or not.
class COpenGLQuadBatch
{
public:
	COpenGLQuadBatch();

	// corners and texCoords: top left, bottom left, top right, bottom right,
	// each an x and a y.
	// Inline: every drawn sprite comes here, and its caller's corners then
	// go straight into the vertices.
	void Add(unsigned int texture, const float color[ 4 ], const float corners[ 4 ][ 2 ], const float texCoords[ 4 ][ 2 ]);

	// The quads added so far this frame are the layers that stay put; once
	// a frame, later calls are ignored.
	void MarkStaticEnd();

	// Sends the quads collected and not yet sent straight into the window,
	// whose frame is then drawn there whole; the state stays set for more.
	void Flush();
	// Flush, then the drawing state is switched off again, as the rest of
	// the back end expects it between quads.
	void Finish();

	// Brings the frame into the window's back buffer, once per frame: the
	// quads not yet sent, or those in the boxes that changed.
	void ComposeFrame();
	// Something was drawn over the composed frame (the debug outlines), or
	// the window took a new size: the window gets the whole back buffer by a
	// swap, which is also where a driver takes the window's new size, and the
	// frame after is drawn whole. Asked before a frame is composed, it holds
	// for that frame.
	void OnFrameDrawnOver();
	// Shows the composed frame in the window, then keeps its quads to
	// compare the next one with.
	void PresentFrame();
	// The window lost what it showed (it was covered): the next frame goes
	// to it whole.
	void OnWindowExposed() { myPresentWhole = true; }

	// The texture calls tell of every change of a texture's pixels: quads
	// collected over it are sent first, and the next frame draws again
	// where the change shows.
	void OnTextureMade(unsigned int texture, int width, int height);
	void OnTexturePixels(unsigned int texture, int x, int y, int width, int height);
	void OnTextureGone(unsigned int texture);
	// The OpenGL context went, with the back buffer's picture.
	void OnContextLost();

	// Off: every quad is drawn at once on its own, its state switched on and
	// off around it (the old way, kept to compare pictures against).
	void SetEnabled(bool enabled);
	bool IsEnabled() const { return myEnabled; }
	// Off: every frame is drawn whole and the buffers are swapped.
	void SetChangesOnly(bool changesOnly);

	// Draw calls made so far, for checks of the batching.
	int GetDrawCalls() const { return myDrawCalls; }
	// The frame's quads so far.
	SQuadList GetQuads() const { return SQuadList{ myLooks.data(), myVertices.data(), myQuads }; }
	// The quads of the last frame presented.
	SQuadList GetLastFrameQuads() const { return myBefore.List(); }
	// How the last frame was drawn, for checks and benchmarks: whole, only
	// where it changed, or not at all.
	enum EComposition { COMPOSED_NONE, COMPOSED_WHOLE, COMPOSED_CHANGES, COMPOSED_UNCHANGED };
	EComposition GetLastComposition() const { return myLastComposition; }
	// How often the kept copy of the layers that stay put was made anew,
	// and how many frames showed it.
	int GetStaticComposes() const { return myStaticComposes; }
	int GetStaticShown() const { return myStaticShown; }
	// The boxes the last frame drew again.
	const std::vector< SScreenBox >& GetLastDamage() const { return myDamage.GetBoxes(); }

private:
	struct SFrame
	{
		std::vector< SQuadLook > looks;
		std::vector< float > vertices;
		size_t quads = 0;

		SQuadList List() const { return SQuadList{ looks.data(), vertices.data(), quads }; }
	};

	static float Lower(float a, float b) { return b < a ? b : a; }
	static float Higher(float a, float b) { return a < b ? b : a; }
	static void SetCorner(float* vertex, const float corner[ 2 ], const float texCoord[ 2 ])
	{
		vertex[ 0 ] = corner[ 0 ];
		vertex[ 1 ] = corner[ 1 ];
		vertex[ 2 ] = texCoord[ 0 ];
		vertex[ 3 ] = texCoord[ 1 ];
	}
	// Room for twice the quads (at least 256) once the frame fills it.
	void Grow();
	// The batch switched off: the quad just added goes out on its own.
	void SendAlone(unsigned int texture, const float color[ 4 ], const float corners[ 4 ][ 2 ], const float texCoords[ 4 ][ 2 ]);
	void DrawAlone(unsigned int texture, const float color[ 4 ], const float corners[ 4 ][ 2 ], const float texCoords[ 4 ][ 2 ]);
	// The window, cleared once per frame before its first quad goes there.
	void BeginDirect();
	void StateOn();
	void StateOff();
	// Sends the frame's quads from the first given to the end given (all
	// of them by default); with a box, only those that meet it.
	void Send(size_t from, const SScreenBox* within, size_t end = static_cast< size_t >( -1 ));
	// Whether the kept copy shows this frame's first quads at this viewport.
	bool KeptMatches(const int viewport[ 4 ]) const;
	// Draws the kept copy over the viewport (within the scissor box).
	void DrawKept();
	// Copies the viewport after the marked quads into the kept copy.
	void KeepStatic(const int viewport[ 4 ]);
	// In a frame drawn whole from a clear window: the marked quads, from
	// the kept copy or drawn and kept; returns the first quad still to go.
	size_t SendStatic(const int viewport[ 4 ]);
	// The kept copy no longer shows the quads it was made of when it shows
	// this texture.
	void ForgetKeptTexture(unsigned int texture);
	// How many of this frame's first quads are the frame before's, over
	// texture pixels that did not change.
	size_t UnchangedLead() const;
	// In a frame drawn whole: the unchanged first quads, when the frame
	// before had as many, count as layers that stay put.
	void KeepUnchangedLead();
	void GrowIndices(size_t quads);
	// Whether a quad not yet sent shows the texture.
	bool IsPending(unsigned int texture) const;

	bool myEnabled;
	bool myChangesOnly;
	bool myStateSet;
	unsigned int myBoundTexture;
	float myStateColor[ 4 ];

	// This frame's quads: their looks and, per quad, 16 floats (x, y, s, t
	// of each corner). Only grow: the first myQuads are this frame's, so
	// adding a quad allocates nothing once the largest frame has been seen.
	std::vector< SQuadLook > myLooks;
	std::vector< float > myVertices;
	size_t myQuads;
	size_t mySent;
	// The frame before, as the kept picture shows it.
	SFrame myBefore;
	// Two triangles per quad, split as a triangle strip of its corners is,
	// for as many quads as the largest frame had.
	std::vector< unsigned int > myIndices;
	// The indices of one run of a pass over a box.
	std::vector< unsigned int > myPassIndices;

	// Whether the whole frame is being drawn (the back buffer was cleared
	// for it), and whether it was composed.
	bool myDirect;
	bool myComposed;
	// Whether the back buffer holds the last frame's picture, at this
	// viewport.
	bool myBackHolds;
	int myHeldViewport[ 4 ];
	// What goes to the window: all of it, or the box the changes lie in
	// (OpenGL's window pixels: x, y from the lower left, w, h).
	bool myPresentWhole;
	// The next present swaps the buffers whatever the back buffer holds.
	bool mySwapNext;
	int myPresentBox[ 4 ];
	CFrameDamage myDamage;
	std::vector< STextureChange > myTextureChanges;
	std::unordered_map< unsigned int, std::pair< int, int > > myTextureSizes;
	EComposition myLastComposition;
	int myDrawCalls;

	// The layers that stay put: how many of this frame's first quads they
	// are (none when 0), and the kept copy of the window after them, with
	// the quads it was made of and the viewport it covers.
	size_t myStaticEnd;
	bool myKeptValid;
	unsigned int myKeptTexture;
	int myKeptSize[ 2 ];
	int myKeptViewport[ 4 ];
	SFrame myKept;
	int myStaticComposes;
	int myStaticShown;
	// The unchanged first quads of the last frame drawn whole.
	size_t myLastLead;
};

// The back end's one batch.
inline COpenGLQuadBatch& GetQuadBatch()
{
	static COpenGLQuadBatch batch;
	return batch;
}

inline void COpenGLQuadBatch::Add(unsigned int texture, const float color[ 4 ], const float corners[ 4 ][ 2 ], const float texCoords[ 4 ][ 2 ])
{
	if( myLooks.size() <= myQuads )
		Grow();
	SQuadLook& look = myLooks[ myQuads ];
	look.texture = texture;
	std::memcpy( look.color, color, sizeof( look.color ) );
	float* vertex = myVertices.data() + myQuads * VERTEX_FLOATS;
	SetCorner( vertex, corners[ 0 ], texCoords[ 0 ] );
	SetCorner( vertex + 4, corners[ 1 ], texCoords[ 1 ] );
	SetCorner( vertex + 8, corners[ 2 ], texCoords[ 2 ] );
	SetCorner( vertex + 12, corners[ 3 ], texCoords[ 3 ] );
	// The box takes the corners in order, each as std::min and std::max
	// would.
	SScreenBox& box = look.box;
	box.left = Lower( Lower( Lower( corners[ 0 ][ 0 ], corners[ 1 ][ 0 ] ), corners[ 2 ][ 0 ] ), corners[ 3 ][ 0 ] );
	box.top = Lower( Lower( Lower( corners[ 0 ][ 1 ], corners[ 1 ][ 1 ] ), corners[ 2 ][ 1 ] ), corners[ 3 ][ 1 ] );
	box.right = Higher( Higher( Higher( corners[ 0 ][ 0 ], corners[ 1 ][ 0 ] ), corners[ 2 ][ 0 ] ), corners[ 3 ][ 0 ] );
	box.bottom = Higher( Higher( Higher( corners[ 0 ][ 1 ], corners[ 1 ][ 1 ] ), corners[ 2 ][ 1 ] ), corners[ 3 ][ 1 ] );
	++myQuads;

	if( !myEnabled )
		SendAlone( texture, color, corners, texCoords );
}

} // end of namespace vorn

#endif
