#ifndef QUILLO_DRAWINGRASTERIZER_H
#define QUILLO_DRAWINGRASTERIZER_H

#include "quillo_full/quillodrawingdata.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

// Turning drawings into sprites: a transparent surface just large enough
// for the drawing plus a margin of the brush's radius, on which the brush is
// stamped along the drawing's points in its colour. While progressive
// drawing is on (SetDrawSlowly) the sprite comes back empty and slow-drawing
// jobs fill it in.

// A new sprite of the drawing or picture, in the screen layer at depth 110.
// An empty handle for null, for a drawing without points and for a drawing
// too large to draw (each logged).
vorn::CSmartPtr< vorn::CSprite > CreateDrawing( CQuilloDrawingData* drawing, float scale );

// A new sprite (not yet in a handle) over a cleaned surface that covers the
// points plus margin on every side, with the brush set to the colour; null
// for no points or an absurd size.
vorn::CSprite* CreateDrawingCanvas( const PointList& points, vorn::CBrush& brush, const Color& color, int margin, float scale );

// Stamps the drawing into the sprite: one stamp at each of the dense
// points' stamp places (DenseStampPlaces), else brush lines along the
// outline. The brush must carry the colour already.
void DrawDrawingPoints( const PointList& outline, const PointList& dense, vorn::CBrush& brush, vorn::CSprite* sprite );

// Where the brush stamps a drawing's dense points on a sprite of the scale:
// the first point, and each later one that lies farther than a third of the
// brush's stamp distance from the point before it, so that the stamps an
// eraser collapsed onto one spot are stamped once. A drawing drawn at once
// and one drawn progressively are stamped at these same places.
PointList DenseStampPlaces( const PointList& dense, const vorn::CBrush& brush, float scale );

// CreateDrawingCanvas followed by DrawDrawingPoints.
vorn::CSprite* CreateDrawnCanvas( const PointList& outline, const PointList& dense, vorn::CBrush& brush, const Color& color, int margin, float scale );

} // end of namespace quillo

#endif
