#ifndef QUILLO_SLOWDRAWER_H
#define QUILLO_SLOWDRAWER_H

#include "quillo_full/utils/vertexserializer.h"
#include "vorn/gfx/brush/brush.h"
#include "vorn/gfx/sprite.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

class CQuilloDrawingData;

// Progressive drawing: a job on the kernel's fake threads that draws a
// drawing into a sprite a little every 25 ms, so that the picture appears as
// if being drawn by hand. The points are kept relative to the sprite, so a
// sprite that moves meanwhile (a body that starts falling) still receives
// the rest of its drawing in the right place.
class CSlowDrawer : public vorn::CFakeThread
{
public:
	// points are relative to the sprite's position; dots says that each
	// point is one stamp rather than the end of a line.
	CSlowDrawer( CQuilloDrawingData* drawing, const PointList& points, const vorn::CSmartPtr< vorn::CSprite >& sprite,
		const vorn::CBrush& brush, float speed, bool dots );
	~CSlowDrawer() override;

	void Update() override;
	// Draws everything that is left at once and ends the job; the drawing is
	// not touched from then on.
	bool Kill() override;

	const CQuilloDrawingData* GetDrawing() const { return myDrawing; }
	unsigned int GetStartDelay() const { return myStartDelay; }
	float GetSpeed() const { return mySpeed; }

private:
	CSlowDrawer( const CSlowDrawer& ) = delete;
	CSlowDrawer& operator=( const CSlowDrawer& ) = delete;

	vorn::math::CVector2< int > ToSprite( const vorn::math::CVector2< float >& p ) const;

	unsigned int myStartDelay;
	CQuilloDrawingData* myDrawing;
	PointList myPoints;
	vorn::CSmartPtr< vorn::CSprite > mySprite;
	std::size_t myNextIndex;
	vorn::math::CVector2< float > myPen;
	float mySpeed;
	vorn::CBrush myBrush;
	bool myDots;
};

// While off, no job draws (level loading switches them off while it builds).
void SetSlowDrawersActive( bool active );
bool GetSlowDrawersActive();

// Whether the rasteriser draws progressively, and over how many ms.
void SetDrawSlowly( bool slowly, unsigned int time );
bool GetDrawSlowly();
unsigned int GetSlowDrawingTime();

// Starts a job that draws the drawing (a stamp at each of its dense points'
// stamp places, DenseStampPlaces, when it has dense points, else its
// outline) into the sprite over about time ms, and turns the sprite about
// the drawing's centre. The drawing's brush must carry its colour. The points and the centre are taken moved by offset (a picture's
// MoveBy), the drawing itself stays as it is. Nothing without a sprite or
// without points.
void StartSlowDrawer( CQuilloDrawingData* drawing, unsigned int time, const vorn::CSmartPtr< vorn::CSprite >& sprite,
	const vorn::math::CVector2< float >& offset = vorn::math::CVector2< float >( 0, 0 ) );

// Kill (finish at once) every job, or every job of one drawing.
void FinishAllSlowDrawers();
void FinishSlowDrawersOf( const CQuilloDrawingData* drawing );

// True while any job is in the list; a finished job stays in it until the
// kernel deletes it.
bool IsAnySlowDrawerRunning();

} // end of namespace quillo

#endif
