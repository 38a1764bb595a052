#ifndef QUILLO_FULL_RECOGNIZEDSHAPE_H
#define QUILLO_FULL_RECOGNIZEDSHAPE_H

#include <vector>

#include "quillo_full/camera.h"
#include "vorn/utils/math/vector2.h"

namespace quillo {

// The kinds of drawn objects; the recognised kind travels with an object
// into the scripted events, the ball tracker and the graphics bridge.
enum EShapeKind
{
	SHAPE_NONE = -1,
	SHAPE_BOX = 0,
	SHAPE_CIRCLE = 1,
	SHAPE_POLYGON = 2,
	SHAPE_LINE = 3,
	SHAPE_ROPE = 4
};

// One shape that the recogniser proposes for a stroke, in world units: the
// centre, the angle, the size (a circle's width and height are its
// diameter), the fit the recogniser found, and the outline (or the stroke,
// for lines) relative to the centre.
class CRecognizedShape
{
public:
	typedef vorn::math::CVector2< float > Vec2;

	// Kind box, everything 0, weight 0.91, no points.
	CRecognizedShape();

	// A box from screen pixels, placed in the world through the camera's
	// fixed mapping: x, y, width and height are cut toward zero first; the
	// angle is in radians. Weight 1.0; the bounds are the box's.
	CRecognizedShape( const CCamera& camera, float x, float y, float angle, float width, float height );

	int GetKind() const { return myKind; }
	void SetKind( int kind ) { myKind = kind; }
	const Vec2& GetPosition() const { return myPosition; }
	void SetPosition( const Vec2& position ) { myPosition = position; }
	float GetAngle() const { return myAngle; }
	void SetAngle( float angle ) { myAngle = angle; }
	const Vec2& GetSize() const { return mySize; }
	void SetSize( const Vec2& size ) { mySize = size; }
	float GetScore() const { return myScore; }
	void SetScore( float score ) { myScore = score; }
	float GetWeight() const { return myWeight; }
	void SetWeight( float weight ) { myWeight = weight; }

	const std::vector< Vec2 >& GetPoints() const { return myPoints; }
	std::vector< Vec2 >& GetPoints() { return myPoints; }

	// The world rectangle of the points placed at the position (or of the
	// box); -10000 and 10000 until something sets them.
	float GetMaxX() const { return myMaxX; }
	float GetMaxY() const { return myMaxY; }
	float GetMinX() const { return myMinX; }
	float GetMinY() const { return myMinY; }

	void SetPositionFromScreen( const CCamera& camera, const Vec2& screen );

	// The points become the offsets in world units; each point placed at the
	// position widens the bounds.
	void SetPointsFromScreen( const CCamera& camera, const std::vector< Vec2 >& offsets );

	// offset + rotation(angle) * point, for every point.
	std::vector< Vec2 > GetTransformedPoints( const Vec2& offset, float angle ) const;

	// The box's corners (-w/2, -h/2), (w/2, -h/2), (w/2, h/2), (-w/2, h/2),
	// turned by the angle and moved by the offset.
	void GetBoxCorners( const Vec2& offset, float angle, Vec2 corners[ 4 ] ) const;

private:
	void Widen( const Vec2& point );

	int myKind;
	Vec2 myPosition;
	float myAngle;
	Vec2 mySize;
	float myScore;
	float myWeight;
	std::vector< Vec2 > myPoints;
	float myMaxX;
	float myMaxY;
	float myMinX;
	float myMinY;
};

} // end of namespace quillo

#endif
