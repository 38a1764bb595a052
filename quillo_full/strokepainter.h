#ifndef QUILLO_STROKEPAINTER_H
#define QUILLO_STROKEPAINTER_H

#include <vector>

#include "vorn/gfx/brush/brush.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

class CQuilloDrawingData;

// The eraser that follows the pointer. While a stroke goes on, every new
// segment is stamped with the eraser brush into each target sprite it comes
// near, so the picture clears at once under the pointer; when the stroke
// ends the same stroke is erased from the target drawing's points, so that
// the change survives a redraw and is saved. The editor erases background
// drawings and body decorations with it, the island map its map drawings.
//
// The owner fills the targets and the target drawing before a stroke and
// clears them after it; the painter never deletes what they refer to.
class CStrokePainter
{
public:
	// The eraser brush of "data/gfx/eraser_brush.xml" (the brush's defaults
	// when the file cannot be read).
	CStrokePainter();
	~CStrokePainter();

	// A screen point of the stroke. Points within 2 pixels of the last kept
	// one are dropped; the first point stamps a short segment of its own.
	void AddPoint( const vorn::math::CVector2< float >& point );
	// Erases the stroke from the target drawing and forgets the stroke and
	// the drawing: every stamp within the line width plus the radius of the
	// drawing's brush (at the scale) of the stroke goes, as its ink reaches
	// the line cleared on the screen. Without a (non-empty) drawing or
	// without points it does nothing and keeps both.
	void Finish();
	// Forgets the target drawing and the target sprites.
	void ClearTargets();

	// Whether the segment (screen points) comes within the line width of the
	// sprite's drawn rectangle: the rectangle at the sprite's scale, or the
	// bounds of the turned rectangle for a turned sprite.
	bool DoesSegmentTouchSprite( const vorn::math::CVector2< float >& a, const vorn::math::CVector2< float >& b,
		const vorn::CSmartPtr< vorn::CSprite >& sprite ) const;

	// Reads the brush from the element "Brush" of the eraser brush file.
	void LoadEraserBrush();

	std::vector< vorn::CSmartPtr< vorn::CSprite > >& GetTargets() { return myTargets; }
	const std::vector< vorn::math::CVector2< float > >& GetPoints() const { return myPoints; }
	// Not owned; null for none.
	void SetTargetDrawing( CQuilloDrawingData* drawing ) { myTargetDrawing = drawing; }
	CQuilloDrawingData* GetTargetDrawing() const { return myTargetDrawing; }
	// The half width of the line the eraser clears, and the widening of the
	// sprite test.
	void SetLineWidth( float width ) { myLineWidth = width; }
	float GetLineWidth() const { return myLineWidth; }
	vorn::CBrush& GetBrush() { return myBrush; }
	// Target drawing units per screen pixel of the stroke.
	void SetScale( float scale ) { myScale = scale; }
	float GetScale() const { return myScale; }

private:
	CStrokePainter( const CStrokePainter& ) = delete;
	CStrokePainter& operator=( const CStrokePainter& ) = delete;

	void EraseSegmentFromSprite( vorn::math::CVector2< float > a, vorn::math::CVector2< float > b, vorn::CSprite* sprite );

	std::vector< vorn::CSmartPtr< vorn::CSprite > > myTargets;
	std::vector< vorn::math::CVector2< float > > myPoints;
	CQuilloDrawingData* myTargetDrawing;
	float myLineWidth;
	vorn::CBrush myBrush;
	float myScale;
};

// The file the eraser brush is read from.
extern const char* const ERASER_BRUSH_FILE;

} // end of namespace quillo

#endif
