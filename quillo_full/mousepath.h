#ifndef QUILLO_FULL_MOUSEPATH_H
#define QUILLO_FULL_MOUSEPATH_H

#include <vector>

#include "quillo_full/lifetoken.h"
#include "vorn/utils/math/vector2.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

class CUserPin;

// The pointer's trail while a mouse button is held, in virtual-screen pixels
// (whole numbers held in floats, y down). It keeps a fine copy of the stroke
// (the path points, from which drawings and bodies are made) and a coarse
// one (the simplified points), the bounding rectangle and the leftmost,
// rightmost, topmost and bottommost points of everything it was given.
//
// How closely each copy follows the pointer comes from the gameplay options,
// read at every point, in squared pixels: a point no farther than
// "highDetailPixelPlot" ("lowDetailPixelPlot") from the last kept point is
// not considered, and the last kept point is dropped when it lies within
// "highDetailPixelChange" ("lowDetailPixelChange") of the segment from the
// point before it to the new point.
class CMousePath
{
public:
	typedef vorn::math::CVector2< float > Vec2;

	CMousePath();

	// Empties both copies and restores every other field, the start pin too.
	void Clear();

	// Both coordinates are cut toward zero first.
	void AddPoint( const Vec2& point );

	std::vector< Vec2 > GetPoints() const { return myPoints; }
	const std::vector< Vec2 >& GetPathPoints() const { return myPoints; }
	const std::vector< Vec2 >& GetSimplifiedPoints() const { return mySimplifiedPoints; }

	// True unless both copies hold at least one point.
	bool IsEmpty() const;

	// Reverses the order of both copies (the recogniser wants one winding).
	void Reverse();

	// A point before the first or after the last simplified point, outside
	// the thinning and the extremes: the ends of a rope snapped onto pins.
	void PrependSimplifiedPoint( const Vec2& point ) { mySimplifiedPoints.insert( mySimplifiedPoints.begin(), point ); }
	void AppendSimplifiedPoint( const Vec2& point ) { mySimplifiedPoints.push_back( point ); }

	const Vec2& GetLeft() const { return myLeft; }
	const Vec2& GetRight() const { return myRight; }
	const Vec2& GetTop() const { return myTop; }
	const Vec2& GetBottom() const { return myBottom; }
	const Vec2& GetRectMin() const { return myRectMin; }
	const Vec2& GetRectMax() const { return myRectMax; }

	// The stroke's centroid; only the shape recogniser writes it, and it is
	// not saved.
	const Vec2& GetCenter() const { return myCenter; }
	void SetCenter( const Vec2& center ) { myCenter = center; }

	// A user pin found under the press point by the mouse controller; not
	// owned and not saved. The path watches the pin's life: once the pin is
	// gone (erased, or gone with the level, while the stroke was drawn) the
	// path answers null, with one log line the first time.
	CUserPin* GetStartPin() const;
	void SetStartPin( CUserPin* pin );

	// Reads or writes the path as the content of the serializer's current
	// node. Reading appends to the point lists and takes the extremes from
	// the data as they are; a rectangle that is missing or holds nothing
	// becomes the one around the points read (0, 0 without points).
	void Serialize( vorn::CXmlSerializer& xml );

	// A file holding more points than this in one list is read up to here.
	static constexpr int MAX_POINTS_READ = 16384;

private:
	std::vector< Vec2 > myPoints;
	std::vector< Vec2 > mySimplifiedPoints;
	Vec2 myLeft;
	Vec2 myRight;
	Vec2 myTop;
	Vec2 myBottom;
	Vec2 myRectMin;
	Vec2 myRectMax;
	Vec2 myCenter;
	CUserPin* myStartPin;
	CLifeWatch myStartPinLife;
	mutable bool myStalePinLogged;
};

} // end of namespace quillo

#endif
