#ifndef QUILLO_UTILS_VERTEXSERIALIZER_H
#define QUILLO_UTILS_VERTEXSERIALIZER_H

#include <string>
#include <vector>

#include "vorn/utils/math/vector2.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

typedef std::vector< vorn::math::CVector2< float > > PointList;

// Point lists as text: every point as x "," y ";", numbers in a stream's
// default format (six significant digits), so 12.5,40;13,41.25; for two
// points. Drawings and mouse paths keep thousands of points this way.

// One number as a stream writes a float by default.
void AppendFloatText( std::string& text, float value );
void AppendPointText( std::string& text, const vorn::math::CVector2< float >& point );

// Appends every point of the text to points, each plus offset. The text is
// cut at every ";" (empty pieces dropped) and each piece at ","; a piece
// with fewer than two parts is skipped, further parts are ignored. A number
// that does not read, or reads as infinite or not a number, counts as 0, so
// a damaged file can never carry a coordinate that breaks the arithmetic
// built on it.
void ReadPointText( const std::string& text, PointList& points, const vorn::math::CVector2< float >& offset = vorn::math::CVector2< float >( 0, 0 ) );

// A float read the same way: 0 when it does not read or is not finite.
float ReadFloatText( const std::string& text );

// The dense point list of a drawing as its XML form: one child "Vertices"
// whose text holds the points. Writing leaves out a point whose text equals
// the text of the point before it; the child is written even when empty.
// Reading empties the list first and reads the child's text.
class CVertexSerializer
{
public:
	explicit CVertexSerializer( PointList& points ) : myPoints( points ) {}

	void Serialize( vorn::CXmlSerializer& xml );

private:
	PointList& myPoints;
};

} // end of namespace quillo

#endif
