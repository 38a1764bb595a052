/*
 * Collects a frame's textured quads and settles at the frame's end how much of the window has to
 * be drawn again. Added quads wait in shared arrays, with a count of those already sent; sending
 * merges neighbours of one look into one call. PresentFrame runs ComposeFrame, which draws
 * everything, only the changed boxes or nothing, then shows the result and keeps the quads for
 * comparing the next frame. Texture notices must come before the pixels change, because they first
 * send waiting quads that use the texture. Drawing state is remembered between sends, so other GL
 * drawing here switches it off first.
 */
#include "vorn/gfx/opengl/quadbatch.h"

#include <GL/gl.h>
#include <SDL_video.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vorn/gfx/opengl/globalopengl.h"
#include "vorn/gfx/opengl/windowpresenter.h"

namespace vorn {

namespace {

// A frame whose changes cover more than this share of the screen is drawn
// whole: passes over changed boxes that cover most of it cost more.
const float MOST_DAMAGE_SHARE = 0.5f;
// Texture changes noted while no frame is drawn; more make the next frame
// draw everything.
const size_t MOST_TEXTURE_CHANGES = 256;

// Compares bytes, so 0.0 and -0.0 count as different; in Send such a mismatch costs one more draw
// call but leaves the picture right.
bool SameColor(const float a[ 4 ], const float b[ 4 ])
{
	return std::memcmp( a, b, 4 * sizeof( float ) ) == 0;
}

} // namespace

// myBackHolds starts false, so the first frame has no earlier picture to build on and is drawn
// whole.
COpenGLQuadBatch::COpenGLQuadBatch()
	: myEnabled( true )
	, myChangesOnly( true )
	, myStateSet( false )
	, myBoundTexture( 0 )
	, myStateColor{ 1.0f, 1.0f, 1.0f, 1.0f }
	, myQuads( 0 )
	, mySent( 0 )
	, myDirect( false )
	, myComposed( false )
	, myBackHolds( false )
	, myHeldViewport{ 0, 0, 0, 0 }
	, myPresentWhole( false )
	, mySwapNext( false )
	, myPresentBox{ 0, 0, 0, 0 }
	, myLastComposition( COMPOSED_NONE )
	, myDrawCalls( 0 )
	, myStaticEnd( 0 )
	, myKeptValid( false )
	, myKeptTexture( 0 )
	, myKeptSize{ 0, 0 }
	, myKeptViewport{ 0, 0, 0, 0 }
	, myStaticComposes( 0 )
	, myStaticShown( 0 )
	, myLastLead( 0 )
{
}

// A call before any quad was added leaves the mark at 0, so a later call in the same frame can
// still set it.
void COpenGLQuadBatch::MarkStaticEnd()
{
	if( myStaticEnd == 0 )
		myStaticEnd = myQuads;
}

// Quads already collected survive the resize: an empty array grows to 256 quads, a full one of 256
// to 512, with 16 floats each. The storage may move, so pointers into it must not be kept across
// an Add.
void COpenGLQuadBatch::Grow()
{
	const size_t quads = std::max< size_t >( 256, 2 * myQuads );
	myLooks.resize( quads );
	myVertices.resize( quads * VERTEX_FLOATS );
}

// Add has already counted the quad, so moving mySent up to myQuads keeps Flush from drawing it a
// second time.
void COpenGLQuadBatch::SendAlone(unsigned int texture, const float color[ 4 ], const float corners[ 4 ][ 2 ], const float texCoords[ 4 ][ 2 ])
{
	BeginDirect();
	DrawAlone( texture, color, corners, texCoords );
	mySent = myQuads;
}

void COpenGLQuadBatch::BeginDirect()
{
	// myDirect stays set until PresentFrame. From here on the last frame's picture is gone from
	// the back buffer, so ComposeFrame can no longer redraw just the changed boxes.
	if( myDirect )
		return;
	myDirect = true;
	glClearColor( 0.0f, 0.0f, 0.0f, 1.0f );
	glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
}

void COpenGLQuadBatch::Flush()
{
	if( mySent == myQuads )
		return;
	BeginDirect();
	Send( mySent, nullptr );
	mySent = myQuads;
}

void COpenGLQuadBatch::Finish()
{
	Flush();
	StateOff();
}

void COpenGLQuadBatch::StateOn()
{
	if( !myStateSet )
	{
		glEnable( GL_TEXTURE_2D );
		glEnable( GL_BLEND );
		glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
		glEnableClientState( GL_VERTEX_ARRAY );
		glEnableClientState( GL_TEXTURE_COORD_ARRAY );
		myStateSet = true;
		// Other code may have bound a texture since StateOff, so the remembered binding is dropped
		// here.
		myBoundTexture = 0;
		// No colour matches: the first run sets its own.
		myStateColor[ 0 ] = -1.0f;
	}
	// Set on every Send, not only when the state is switched on, because Grow and the swap in
	// PresentFrame can change where the vertices lie. Each vertex is four floats: x and y, then s
	// and t two floats in.
	glVertexPointer( 2, GL_FLOAT, 4 * sizeof( float ), myVertices.data() );
	glTexCoordPointer( 2, GL_FLOAT, 4 * sizeof( float ), myVertices.data() + 2 );
}

// Besides restoring the state, this makes the next StateOn forget the remembered texture and
// colour, so callers may bind and draw freely afterwards.
void COpenGLQuadBatch::StateOff()
{
	if( !myStateSet )
		return;
	glDisableClientState( GL_TEXTURE_COORD_ARRAY );
	glDisableClientState( GL_VERTEX_ARRAY );
	glDisable( GL_BLEND );
	glDisable( GL_TEXTURE_2D );
	myStateSet = false;
}

void COpenGLQuadBatch::GrowIndices(size_t quads)
{
	// The indices depend only on a quad's position in the array, so those already made stay valid
	// and only the missing ones are appended.
	const size_t from = myIndices.size() / 6;
	if( from >= quads )
		return;
	// A strip's second triangle is (2, 1, 3): the same corners in the same
	// order, so each pixel is covered and shaded as before.
	myIndices.resize( quads * 6 );
	for( size_t quad = from; quad < quads; ++quad )
	{
		// Quad 1, for example, starts at vertex 4 and gets the indices 4, 5, 6, 6, 5, 7.
		const unsigned int first = static_cast< unsigned int >( quad * 4 );
		unsigned int* index = myIndices.data() + quad * 6;
		index[ 0 ] = first;
		index[ 1 ] = first + 1;
		index[ 2 ] = first + 2;
		index[ 3 ] = first + 2;
		index[ 4 ] = first + 1;
		index[ 5 ] = first + 3;
	}
}

// Quads go out strictly in the order they were added, since blending depends on it: a different
// look ends a run even if the first look returns later. Leaving out quads that miss the box does
// not disturb this, as they would add nothing inside it.
void COpenGLQuadBatch::Send(size_t from, const SScreenBox* within, size_t last)
{
	const size_t quads = std::min( last, myQuads );
	if( from >= quads )
		return;
	GrowIndices( myLooks.size() );
	StateOn();
	size_t q = from;
	while( q < quads )
	{
		const SQuadLook& first = myLooks[ q ];
		if( within && !first.box.Meets( *within ) )
		{
			++q;
			continue;
		}
		// The run of quads in one texture and colour; with a box, the quads
		// that miss it are left out of the run instead of ending it.
		const unsigned int* indices = myIndices.data() + q * 6;
		size_t count = 1;
		const size_t lowest = q;
		size_t end = q + 1;
		// With quads left out, the run's indices are no longer contiguous in myIndices, so they
		// are gathered separately. For quads A, B, A where B misses the box, one call sends 12
		// indices over the vertices 0 to 11.
		if( within )
			myPassIndices.assign( indices, indices + 6 );
		for( ; end < quads; ++end )
		{
			const SQuadLook& look = myLooks[ end ];
			if( within && !look.box.Meets( *within ) )
				continue;
			if( look.texture != first.texture || !SameColor( look.color, first.color ) )
				break;
			if( within )
				myPassIndices.insert( myPassIndices.end(), myIndices.data() + end * 6, myIndices.data() + end * 6 + 6 );
			++count;
		}
		if( first.texture != myBoundTexture )
		{
			glBindTexture( GL_TEXTURE_2D, first.texture );
			myBoundTexture = first.texture;
		}
		if( !SameColor( first.color, myStateColor ) )
		{
			std::copy( first.color, first.color + 4, myStateColor );
			glColor4f( myStateColor[ 0 ], myStateColor[ 1 ], myStateColor[ 2 ], myStateColor[ 3 ] );
		}
		// The range spares the GL a pass over the indices to find it.
		const GLuint firstVertex = static_cast< GLuint >( lowest * 4 );
		const GLuint lastVertex = static_cast< GLuint >( end * 4 - 1 );
		if( within )
			glDrawRangeElements( GL_TRIANGLES, firstVertex, lastVertex, static_cast< GLsizei >( myPassIndices.size() ), GL_UNSIGNED_INT,
								 myPassIndices.data() );
		else
			glDrawRangeElements( GL_TRIANGLES, firstVertex, lastVertex, static_cast< GLsizei >( count * 6 ), GL_UNSIGNED_INT, indices );
		++myDrawCalls;
		// The quad that ended the run starts the next one.
		q = end;
	}
}

bool COpenGLQuadBatch::IsPending(unsigned int texture) const
{
	for( size_t q = mySent; q < myQuads; ++q )
		if( myLooks[ q ].texture == texture )
			return true;
	return false;
}

void COpenGLQuadBatch::ComposeFrame()
{
	if( myComposed )
		return;
	myComposed = true;
	const bool changesOnly = myEnabled && myChangesOnly && COpenGLWindowPresenter::CanPresentParts();
	GLint viewport[ 4 ] = {};
	glGetIntegerv( GL_VIEWPORT, viewport );
	const CCoordinateTransform& transform = impl::CGlobalOpenGL::GetSingleton()->transform;
	// The old picture can be built on only if the back buffer still holds it and the viewport has
	// neither moved nor changed size.
	const bool holds = changesOnly && myBackHolds && std::equal( viewport, viewport + 4, myHeldViewport );
	// In the virtual screen's units: for 800 x 600 the limit is 240000.
	const float mostArea = MOST_DAMAGE_SHARE * static_cast< float >( transform.internalWidth * transform.internalHeight );
	bool few = false;
	if( holds && !myDirect )
		few = myDamage.Compare( myBefore.List(), GetQuads(), myTextureChanges, mostArea );
	else
		myDamage.Clear();
	// Layers that stay put but changed are drawn whole once, to be kept
	// again.
	if( few && !myDamage.GetBoxes().empty() && myStaticEnd > 0 && !KeptMatches( viewport ) )
		few = false;
	// Has to run before the texture changes are cleared, as UnchangedLead reads them. Once quads
	// have gone out directly it is too late for a kept copy to stand in for them.
	if( !few && changesOnly && !myDirect )
		KeepUnchangedLead();
	myTextureChanges.clear();

	// The whole frame: from a clear window, all the quads.
	if( !few )
	{
		myDamage.Clear();
		if( !myDirect && myEnabled && myStaticEnd > 0 )
		{
			// The window must be cleared before the static quads go in, because KeepStatic copies
			// what it then shows. With mySent set past them, the Flush below sends only the rest.
			BeginDirect();
			mySent = SendStatic( viewport );
		}
		// Does nothing if the window was cleared above or earlier; otherwise it makes sure that a
		// frame without quads still comes out black.
		BeginDirect();
		Flush();
		StateOff();
		// Without partial presents this stays false, which makes PresentFrame swap the buffers.
		myBackHolds = changesOnly;
		std::copy( viewport, viewport + 4, myHeldViewport );
		myPresentWhole = true;
		myLastComposition = COMPOSED_WHOLE;
		return;
	}

	// Marks the quads as dealt with, so that a later Flush or texture notice does not draw them
	// over the composed picture.
	mySent = myQuads;
	const bool kept = myStaticEnd > 0 && KeptMatches( viewport );
	if( myDamage.GetBoxes().empty() )
	{
		myPresentBox[ 2 ] = myPresentBox[ 3 ] = 0;
		myLastComposition = COMPOSED_UNCHANGED;
		return;
	}

	// The changed boxes, in whole pixels of the window and a pixel more on
	// every side: cleared and drawn again with the quads that meet them.
	const float scaleX = static_cast< float >( viewport[ 2 ] ) / static_cast< float >( transform.internalWidth );
	const float scaleY = static_cast< float >( viewport[ 3 ] ) / static_cast< float >( transform.internalHeight );
	int presentLeft = viewport[ 2 ], presentTop = viewport[ 3 ], presentRight = 0, presentBottom = 0;
	glEnable( GL_SCISSOR_TEST );
	glClearColor( 0.0f, 0.0f, 0.0f, 1.0f );
	for( const SScreenBox& box : myDamage.GetBoxes() )
	{
		// At a scale of 2, a box from 10.25 to 20.25 becomes 20.5 to 40.5, rounds outwards to 20
		// and 41, and with the extra pixel covers 19 to 42.
		const int left = std::max( 0, static_cast< int >( std::floor( box.left * scaleX ) ) - 1 );
		const int top = std::max( 0, static_cast< int >( std::floor( box.top * scaleY ) ) - 1 );
		const int right = std::min( viewport[ 2 ], static_cast< int >( std::ceil( box.right * scaleX ) ) + 1 );
		const int bottom = std::min( viewport[ 3 ], static_cast< int >( std::ceil( box.bottom * scaleY ) ) + 1 );
		// A box wholly outside the window ends up empty or negative here, and glScissor rejects
		// negative sizes.
		if( right <= left || bottom <= top )
			continue;
		// Boxes count y from the top, OpenGL from the bottom: in a viewport 600 high, a box from
		// 100 to 150 starts 450 above the lower edge.
		glScissor( viewport[ 0 ] + left, viewport[ 1 ] + viewport[ 3 ] - bottom, right - left, bottom - top );
		glClear( GL_COLOR_BUFFER_BIT );
		// The widened pixel box goes back to virtual units with one unit more on each side, so
		// that no quad touching its edge is missed. The scissor keeps the surplus from showing.
		const SScreenBox pass{ left / scaleX - 1.0f, top / scaleY - 1.0f, right / scaleX + 1.0f, bottom / scaleY + 1.0f };
		if( kept )
			DrawKept();
		// The kept copy already contains the first myStaticEnd quads; drawing them again would
		// blend them twice.
		Send( kept ? myStaticEnd : 0, &pass );
		presentLeft = std::min( presentLeft, left );
		presentTop = std::min( presentTop, top );
		presentRight = std::max( presentRight, right );
		presentBottom = std::max( presentBottom, bottom );
	}
	glDisable( GL_SCISSOR_TEST );
	StateOff();
	if( kept )
		++myStaticShown;
	// Fails when every box was skipped; the frame then presents an empty box.
	if( presentRight > presentLeft && presentBottom > presentTop )
	{
		myPresentBox[ 0 ] = viewport[ 0 ] + presentLeft;
		myPresentBox[ 1 ] = viewport[ 1 ] + viewport[ 3 ] - presentBottom;
		myPresentBox[ 2 ] = presentRight - presentLeft;
		myPresentBox[ 3 ] = presentBottom - presentTop;
	}
	else
		myPresentBox[ 2 ] = myPresentBox[ 3 ] = 0;
	myLastComposition = COMPOSED_CHANGES;
}

// When this comes before the frame is composed, ComposeFrame may set myBackHolds again, so
// mySwapNext carries the request for a swap through to PresentFrame.
void COpenGLQuadBatch::OnFrameDrawnOver()
{
	myBackHolds = false;
	myPresentWhole = true;
	mySwapNext = true;
}

void COpenGLQuadBatch::PresentFrame()
{
	// Returns at once if the frame was composed earlier, which leaves room to draw over it before
	// it is presented.
	ComposeFrame();
	if( !myBackHolds || mySwapNext )
	{
		COpenGLWindowPresenter::SwapBuffers();
		// What the back buffer holds after a swap is undefined.
		myBackHolds = false;
		mySwapNext = false;
	}
	else if( myPresentWhole )
	{
		const SDL_Surface* window = SDL_GetVideoSurface();
		COpenGLWindowPresenter::PresentPart( 0, 0, window ? window->w : myHeldViewport[ 2 ], window ? window->h : myHeldViewport[ 3 ] );
	}
	else
	{
		// A frame that changed nothing still goes out, as every drawn
		// frame does, with nothing in it.
		COpenGLWindowPresenter::PresentPart( myPresentBox[ 0 ], myPresentBox[ 1 ], myPresentBox[ 2 ], myPresentBox[ 3 ] );
	}
	myPresentWhole = false;

	// Swapping instead of copying lets both sets of arrays keep their room. The current arrays
	// then hold stale quads, which the reset myQuads leaves to be overwritten.
	std::swap( myLooks, myBefore.looks );
	std::swap( myVertices, myBefore.vertices );
	myBefore.quads = myQuads;
	myQuads = 0;
	mySent = 0;
	myDirect = false;
	myComposed = false;
	myStaticEnd = 0;
}

// Compares quads only, not texture pixels; a changed texture is caught by ForgetKeptTexture, which
// clears myKeptValid.
bool COpenGLQuadBatch::KeptMatches(const int viewport[ 4 ]) const
{
	if( !myKeptValid || myKept.quads != myStaticEnd || !std::equal( viewport, viewport + 4, myKeptViewport ) )
		return false;
	for( size_t q = 0; q < myStaticEnd; ++q )
		if( !SameQuad( myKept.looks[ q ], myKept.vertices.data() + q * VERTEX_FLOATS, myLooks[ q ], myVertices.data() + q * VERTEX_FLOATS ) )
			return false;
	return true;
}

void COpenGLQuadBatch::DrawKept()
{
	// The copy is pixel for pixel the viewport: each pixel's centre falls
	// on its texel's centre, taken as it is, unblended.
	StateOff();
	const CCoordinateTransform& transform = impl::CGlobalOpenGL::GetSingleton()->transform;
	const float w = static_cast< float >( transform.internalWidth ), h = static_cast< float >( transform.internalHeight );
	glBindTexture( GL_TEXTURE_2D, myKeptTexture );
	glEnable( GL_TEXTURE_2D );
	glTexEnvi( GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE );
	glBegin( GL_TRIANGLE_STRIP );
	// The copied window has its lowest row at t = 0, so the top of the screen takes t = 1.
	glTexCoord2f( 0.0f, 1.0f );
	glVertex2f( 0.0f, 0.0f );
	glTexCoord2f( 0.0f, 0.0f );
	glVertex2f( 0.0f, h );
	glTexCoord2f( 1.0f, 1.0f );
	glVertex2f( w, 0.0f );
	glTexCoord2f( 1.0f, 0.0f );
	glVertex2f( w, h );
	glEnd();
	// Batched quads rely on modulation for their colour and alpha, and StateOn does not set it.
	glTexEnvi( GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE );
	glDisable( GL_TEXTURE_2D );
	++myDrawCalls;
}

// Must be called when the window holds exactly the static quads and nothing after them. The copy
// counts as invalid until the end, so an empty viewport leaves no stale copy in use.
void COpenGLQuadBatch::KeepStatic(const int viewport[ 4 ])
{
	myKeptValid = false;
	if( viewport[ 2 ] <= 0 || viewport[ 3 ] <= 0 )
		return;
	StateOff();
	if( myKeptTexture == 0 || myKeptSize[ 0 ] != viewport[ 2 ] || myKeptSize[ 1 ] != viewport[ 3 ] )
	{
		if( myKeptTexture == 0 )
			glGenTextures( 1, &myKeptTexture );
		glBindTexture( GL_TEXTURE_2D, myKeptTexture );
		glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST );
		glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST );
		glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE );
		glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE );
		glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA8, viewport[ 2 ], viewport[ 3 ], 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr );
		myKeptSize[ 0 ] = viewport[ 2 ];
		myKeptSize[ 1 ] = viewport[ 3 ];
	}
	else
		glBindTexture( GL_TEXTURE_2D, myKeptTexture );
	glCopyTexSubImage2D( GL_TEXTURE_2D, 0, 0, 0, viewport[ 0 ], viewport[ 1 ], viewport[ 2 ], viewport[ 3 ] );
	// The quads are copied because the frame's own arrays are swapped away and overwritten in
	// later frames.
	myKept.looks.assign( myLooks.begin(), myLooks.begin() + static_cast< std::ptrdiff_t >( myStaticEnd ) );
	myKept.vertices.assign( myVertices.begin(), myVertices.begin() + static_cast< std::ptrdiff_t >( myStaticEnd * VERTEX_FLOATS ) );
	myKept.quads = myStaticEnd;
	std::copy( viewport, viewport + 4, myKeptViewport );
	myKeptValid = true;
	++myStaticComposes;
}

size_t COpenGLQuadBatch::SendStatic(const int viewport[ 4 ])
{
	const size_t end = std::min( myStaticEnd, myQuads );
	if( end == 0 )
		return 0;
	if( KeptMatches( viewport ) )
	{
		DrawKept();
		++myStaticShown;
		return end;
	}
	// On a mismatch the static quads are drawn and copied at once, before any later quad can get
	// into the copy.
	Send( 0, nullptr, end );
	KeepStatic( viewport );
	return end;
}

// Stops at the first quad that differs: if quad 40 changed colour, the result is 40, however many
// later ones match. A change anywhere in a quad's texture ends the lead too, even outside the part
// it shows.
size_t COpenGLQuadBatch::UnchangedLead() const
{
	const size_t most = std::min( myQuads, myBefore.quads );
	size_t q = 0;
	for( ; q < most; ++q )
	{
		const SQuadLook& look = myLooks[ q ];
		if( !SameQuad( look, myVertices.data() + q * VERTEX_FLOATS, myBefore.looks[ q ], myBefore.vertices.data() + q * VERTEX_FLOATS ) )
			break;
		const auto changed = std::find_if( myTextureChanges.begin(), myTextureChanges.end(),
			[ &look ]( const STextureChange& change ) { return change.texture == look.texture; } );
		if( changed != myTextureChanges.end() )
			break;
	}
	return q;
}

void COpenGLQuadBatch::KeepUnchangedLead()
{
	// Only a lead that the frame before had as well: one that grows or
	// shrinks from frame to frame would be copied again every frame.
	const size_t lead = UnchangedLead();
	// With leads of 40 in successive whole frames, the first only records 40, the second makes the
	// copy and the third can show it. A lead that covers the whole frame does not count, and a
	// longer marked part is not shortened.
	const bool steady = lead > 0 && lead < myQuads && lead == myLastLead;
	myLastLead = lead;
	if( steady && lead > myStaticEnd )
		myStaticEnd = lead;
}

// Only the validity goes; the GL texture stays, to be filled again by KeepStatic.
void COpenGLQuadBatch::ForgetKeptTexture(unsigned int texture)
{
	if( !myKeptValid )
		return;
	for( size_t q = 0; q < myKept.quads; ++q )
		if( myKept.looks[ q ].texture == texture )
		{
			myKeptValid = false;
			return;
		}
}

void COpenGLQuadBatch::OnTextureMade(unsigned int texture, int width, int height)
{
	// The size is recorded first because OnTexturePixels divides by it.
	myTextureSizes[ texture ] = std::make_pair( width, height );
	OnTexturePixels( texture, 0, 0, width, height );
}

void COpenGLQuadBatch::OnTexturePixels(unsigned int texture, int x, int y, int width, int height)
{
	// Quads collected before the change show the texture as it was.
	if( IsPending( texture ) )
		Flush();
	ForgetKeptTexture( texture );
	// The remembered binding is given up, since the caller may bind this texture to change it.
	StateOff();
	if( myTextureChanges.size() >= MOST_TEXTURE_CHANGES )
	{
		// Dropping the noted changes is harmless once the next frame is bound to be drawn whole.
		myBackHolds = false;
		myTextureChanges.clear();
	}
	// Stands for the whole texture, and is used as it is when the texture's size is unknown.
	STextureChange change{ texture, 0.0f, 0.0f, 1.0f, 1.0f };
	const auto size = myTextureSizes.find( texture );
	if( size != myTextureSizes.end() && size->second.first > 0 && size->second.second > 0 )
	{
		// A texel more on every side: filtering carries a texel into its
		// neighbours' pixels.
		const float w = static_cast< float >( size->second.first ), h = static_cast< float >( size->second.second );
		// In texture coordinates: for a texture 256 wide, a change at x = 64 of width 32 runs from
		// 63/256 to 97/256. At the texture's edge the range goes slightly beyond 0 to 1.
		change.left = static_cast< float >( x - 1 ) / w;
		change.top = static_cast< float >( y - 1 ) / h;
		change.right = static_cast< float >( x + width + 1 ) / w;
		change.bottom = static_cast< float >( y + height + 1 ) / h;
	}
	myTextureChanges.push_back( change );
}

void COpenGLQuadBatch::OnTextureGone(unsigned int texture)
{
	if( IsPending( texture ) )
		Flush();
	ForgetKeptTexture( texture );
	StateOff();
	myTextureSizes.erase( texture );
	// OpenGL may give the same name to a new texture, so quads that look identical must still
	// count as changed.
	myTextureChanges.push_back( STextureChange{ texture, 0.0f, 0.0f, 1.0f, 1.0f } );
}

void COpenGLQuadBatch::OnContextLost()
{
	myBackHolds = false;
	// Cleared directly and not through StateOff, which would make GL calls for a state that went
	// with the context.
	myStateSet = false;
	// The kept copy's texture went with the context.
	myKeptValid = false;
	// Zero makes KeepStatic generate a new texture instead of using a name from the old context.
	myKeptTexture = 0;
	myTextureSizes.clear();
	myTextureChanges.clear();
}

void COpenGLQuadBatch::SetEnabled(bool enabled)
{
	// Quads still waiting go out first, so they stay beneath those drawn under the new setting.
	Finish();
	myEnabled = enabled;
}

void COpenGLQuadBatch::SetChangesOnly(bool changesOnly)
{
	myChangesOnly = changesOnly;
	myBackHolds = false;
}

void COpenGLQuadBatch::DrawAlone(unsigned int texture, const float color[ 4 ], const float corners[ 4 ][ 2 ], const float texCoords[ 4 ][ 2 ])
{
	// Batching state is dropped first because this binds its own texture and leaves blending and
	// texturing off. Clearing the window and counting the quad as sent are left to SendAlone.
	StateOff();
	glBindTexture( GL_TEXTURE_2D, texture );
	glEnable( GL_TEXTURE_2D );
	glEnable( GL_BLEND );
	glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
	glColor4f( color[ 0 ], color[ 1 ], color[ 2 ], color[ 3 ] );
	glBegin( GL_TRIANGLE_STRIP );
	for( int i = 0; i < 4; ++i )
	{
		glTexCoord2f( texCoords[ i ][ 0 ], texCoords[ i ][ 1 ] );
		glVertex2f( corners[ i ][ 0 ], corners[ i ][ 1 ] );
	}
	glEnd();
	glDisable( GL_BLEND );
	glDisable( GL_TEXTURE_2D );
	++myDrawCalls;
}

} // end of namespace vorn
