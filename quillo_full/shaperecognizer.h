#ifndef QUILLO_FULL_SHAPERECOGNIZER_H
#define QUILLO_FULL_SHAPERECOGNIZER_H

#include <vector>

#include "quillo_full/recognizedshape.h"
#include "quillo_full/camera.h"
#include "quillo_full/strokeraster.h"

namespace quillo {

class CMousePath;

// What the scorer makes of a stroke's turns, closure, crossings and
// proportions, with a confidence that weights the raster stage.
struct CStrokeVerdict
{
	enum ECode
	{
		BOX = 0,
		CIRCLE = 1,
		MESS = 50,
		LINE = 51,
		OPEN_STROKE = 52
	};

	int code;
	float confidence;
};

// Decides whether a finished stroke (a mouse path in screen pixels) was meant
// as a box, a circle, a closed polygon or an open line, and answers the shape
// in world units. Two stages: a scorer reads the stroke's features and gives
// a verdict; a raster stage paints the stroke into a grid, proposes up to 19
// candidate shapes and keeps the one whose area best matches the painted
// stroke, the verdict weighting the candidates.
class CShapeRecognizer
{
public:
	// Screen pixels and world units are related by the camera's fixed
	// mapping; its view transform plays no part.
	explicit CShapeRecognizer( const CCamera& camera );

	// The whole recognition, on a copy of the path. A path with coordinates
	// that are not finite or lie far outside any screen gives a line without
	// points (which no body builder accepts), with a warning.
	CRecognizedShape Recognize( const CMousePath& path ) const;

	// The two stages; makes the path's winding positive and writes its centre.
	CRecognizedShape ClassifyStroke( CMousePath& path ) const;

	CStrokeVerdict ScoreStrokeFeatures( const CMousePath& path ) const;

	// In candidate order: line boxes, upright boxes, turned boxes.
	std::vector< CRecognizedShape > MakeBoxCandidates( const CMousePath& path ) const;
	CRecognizedShape MakePolygonShape( const CMousePath& path ) const;
	CRecognizedShape MakeLineShape( const CMousePath& path ) const;
	CRecognizedShape MakeCircleCandidate( const CMousePath& path, const CStrokeGrid& grid, float gridScale ) const;

	// Farther than this from every screen, a coordinate is not a stroke.
	static const float COORDINATE_LIMIT;

private:
	const CCamera& myCamera;
};

} // end of namespace quillo

#endif
