#ifndef QUILLO_LEVELDRAWINGCHECK_H
#define QUILLO_LEVELDRAWINGCHECK_H

namespace quillo {

class CQuilloDrawingData;
class CQuilloDrawingDataCollection;

// A level's drawings lie on and near its 1024 x 768 screen. One that starts
// far left or right of it can only come from a damaged level file, so the
// level reader asks here for each drawing it reads. Pictures the game makes
// itself, such as the map's islands and routes, lie far right of the screen
// on purpose and never come here.

// Whether a single drawing read from a level may be kept. A first point left
// of x -1024 or right of 2048 is logged as a damaged level; beyond -10000 ..
// 11024, where its picture would ask for a canvas of absurd size, the drawing
// is turned away with a second line. A drawing without points is kept here:
// the collection it joins leaves it out.
bool IsKeptLevelDrawing( const CQuilloDrawingData& drawing );

// Deletes the members of a picture read from a level that IsKeptLevelDrawing
// turns away; the others stay in order.
void DropDamagedLevelDrawings( CQuilloDrawingDataCollection& drawings );

} // end of namespace quillo

#endif
