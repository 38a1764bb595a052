/*
 * A finished stroke is turned into a box, circle, polygon or line in world units. Recognize works
 * on a copy of the path, has ClassifyStroke pick a shape, and then tests an upright box against
 * the stroke, falling back to a polygon. ClassifyStroke settles winding and centre first, because
 * the line, polygon and circle makers read that centre. ScoreStrokeFeatures then either ends the
 * matter as a line or hands on a verdict. In the second case one grid holds the painted stroke,
 * and box, polygon and circle candidates are scored against it, with weights the verdict may
 * shift.
 */
#include "quillo_full/shaperecognizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "quillo_full/mousepath.h"
#include "quillo_full/strokegeometry.h"
#include "vorn/log.h"
#include "vorn/utils/math/averager.h"
#include "vorn/utils/math/mathutils.h"

namespace quillo {

using vorn::math::TruncateToInt;

// Two coordinates within this limit differ by at most two million, so rectangle sizes still fit an
// int when they are truncated.
const float CShapeRecognizer::COORDINATE_LIMIT = 1.0e6f;

namespace {

typedef CRecognizedShape::Vec2 Vec2;

// The recogniser's own rounding of pi; its thresholds were tuned with it.
const float PI_ROUGH = 3.1415925f;
const float TWO_PI_ROUGH = 6.283185f;
const float HALF_TURN = 3.14159f;

// The grid's longer side in cells.
const float GRID_CELLS = 200.0f;

// Box candidates are checked against the stroke: every stroke point within
// 20 pixels of the outline, and a stroke point within 10 pixels of each
// corner (squared distances).
const float OUTLINE_REACH_SQUARED = 400.0f;
const float CORNER_REACH_SQUARED = 100.0f;

// Polygon candidates with this many points are not rasterised.
const std::size_t POLYGON_RASTER_LIMIT = 100;

float DirectionAngle( const Vec2& v )
{
	const float length = v.Length();
	// Dividing by a zero length would give NaN; atan2( 0, 0 ) gives 0 instead.
	if( length == 0.0f )
		return std::atan2( 0.0f, 0.0f );
	return std::atan2( v.y / length, v.x / length );
}

float Cross( const Vec2& a, const Vec2& b )
{
	return a.x * b.y - a.y * b.x;
}

// The direction of 'onto', reached by turning 'from' by the angle between the
// two; a zero-length 'from' gives 0.
float TurnedOnto( const Vec2& from, const Vec2& onto )
{
	// The result is the direction of 'onto', perhaps a full turn off. With from (1, 0) and onto
	// (0, 1) the cross product is -1 and the dot product 0, so 0 - (-pi/2) gives pi/2.
	return DirectionAngle( from ) - std::atan2( Cross( onto, from ), vorn::math::Dot( onto, from ) );
}

Vec2 ToFloat( const CIntPoint& p )
{
	return Vec2( static_cast< float >( p.x ), static_cast< float >( p.y ) );
}

// Clamping comes before the cast, so a far-off value ends at the nearest bound instead of wrapping
// round in 16 bits.
int16_t ToCell( float value, int low, int high )
{
	return static_cast< int16_t >( std::max( low, std::min( TruncateToInt( value ), high ) ) );
}

bool IsSaneCoordinate( const Vec2& p )
{
	return std::isfinite( p.x ) && std::isfinite( p.y ) && std::fabs( p.x ) <= CShapeRecognizer::COORDINATE_LIMIT
		&& std::fabs( p.y ) <= CShapeRecognizer::COORDINATE_LIMIT;
}

bool IsSanePath( const CMousePath& path )
{
	for( const Vec2& p : path.GetPathPoints() )
		if( !IsSaneCoordinate( p ) )
			return false;
	for( const Vec2& p : path.GetSimplifiedPoints() )
		if( !IsSaneCoordinate( p ) )
			return false;
	// The extremes are read only for strokes with an area.
	if( path.GetPathPoints().size() < 3 )
		return true;
	const Vec2 extremes[] = { path.GetRectMin(), path.GetRectMax(), path.GetLeft(), path.GetRight(), path.GetTop(), path.GetBottom() };
	for( const Vec2& p : extremes )
		if( !IsSaneCoordinate( p ) )
			return false;
	// A rectangle with swapped corners would give negative widths and a meaningless grid scale
	// later on.
	return path.GetRectMin().x <= path.GetRectMax().x && path.GetRectMin().y <= path.GetRectMax().y;
}

// Grid cells of screen points relative to the rectangle's top-left corner.
// Points of a stroke always lie inside its rectangle; cells of points from a
// file whose rectangle disagrees are kept just outside the grid, so that a
// scan never walks far beyond it.
class CCellList
{
public:
	CCellList( const CStrokeGrid& grid ) :
		myMaxX( grid.GetWidth() ),
		myMaxY( grid.GetHeight() )
	{
	}

	void Clear()
	{
		xs.clear();
		ys.clear();
	}

	void Add( float x, float y )
	{
		// The range runs from one cell before the grid to one past it, so a point outside stays
		// outside instead of being moved onto the edge.
		xs.push_back( ToCell( x, -1, myMaxX ) );
		ys.push_back( ToCell( y, -1, myMaxY ) );
	}

	int Raster( CStrokeGrid& grid, ERasterMode mode ) const
	{
		return RasterPolygon( grid, xs.data(), ys.data(), static_cast< int >( xs.size() ), mode );
	}

	// Both lists grow together in Add; Raster passes the length of xs for both.
	std::vector< int16_t > xs;
	std::vector< int16_t > ys;

private:
	int myMaxX;
	int myMaxY;
};

} // end of anonymous namespace

CShapeRecognizer::CShapeRecognizer( const CCamera& camera ) :
	myCamera( camera )
{
}

CRecognizedShape CShapeRecognizer::Recognize( const CMousePath& path ) const
{
	if( !IsSanePath( path ) )
	{
		vorn::CLog::GetSingleton()->Warning() << "CShapeRecognizer::Recognize() - the stroke has coordinates that no screen has, ignored" << std::endl;
		CRecognizedShape nothing;
		nothing.SetKind( SHAPE_LINE );
		return nothing;
	}

	// ClassifyStroke may reverse the path and moves its centre, so it gets a copy and the caller's
	// path stays as it was.
	CMousePath stroke( path );
	stroke.SetCenter( Vec2( 0.0f, 0.0f ) );
	CRecognizedShape result = ClassifyStroke( stroke );

	// Line and polygon shapes bring their own points. For a box or circle the simplified stroke is
	// stored here, as offsets from the shape's position on the screen.
	if( result.GetPoints().empty() )
	{
		const Vec2 origin = ToFloat( myCamera.WorldToScreen( result.GetPosition() ) );
		std::vector< Vec2 > offsets;
		offsets.reserve( path.GetSimplifiedPoints().size() );
		for( const Vec2& p : path.GetSimplifiedPoints() )
			offsets.push_back( p - origin );
		result.SetPointsFromScreen( myCamera, offsets );
	}

	// Turned boxes and the other kinds are final here; the exact comparison fits because upright
	// candidates are made with an angle of exactly 0.
	if( result.GetKind() != SHAPE_BOX || result.GetAngle() != 0.0f )
		return result;

	// An upright box must follow the stroke: no stroke point far from its
	// outline, and a stroke point near each of its corners.
	const Vec2 position = result.GetPosition();
	const Vec2 half( result.GetSize().x * 0.5f, result.GetSize().y * 0.5f );
	// The corners go round the outline in order, as the distance test needs them joined one to the
	// next.
	const Vec2 worldCorners[ 4 ] = { Vec2( position.x - half.x, position.y - half.y ), Vec2( position.x + half.x, position.y - half.y ),
		Vec2( position.x + half.x, position.y + half.y ), Vec2( position.x - half.x, position.y + half.y ) };
	std::vector< Vec2 > corners;
	for( const Vec2& corner : worldCorners )
		corners.push_back( ToFloat( myCamera.WorldToScreen( corner ) ) );

	// The polygon that replaces a failed box is built from the copy, since ClassifyStroke has set
	// the centre there.
	for( const Vec2& p : stroke.GetPathPoints() )
		if( GetSquaredDistanceToOutline( p, corners ) > OUTLINE_REACH_SQUARED )
			return MakePolygonShape( stroke );

	for( const Vec2& corner : corners )
	{
		// The start value of 101 already counts as too far, so a corner passes only when some
		// stroke point comes within 10 pixels.
		float nearest = CORNER_REACH_SQUARED + 1.0f;
		for( const Vec2& p : stroke.GetPathPoints() )
			nearest = std::min( nearest, ( p - corner ).LengthSquared() );
		if( nearest > CORNER_REACH_SQUARED )
		{
			*vorn::CLog::GetSingleton() << "Trogdor strikes again!" << std::endl;
			return MakePolygonShape( stroke );
		}
	}
	return result;
}

CRecognizedShape CShapeRecognizer::ClassifyStroke( CMousePath& path ) const
{
	const bool enclosesArea = path.GetPathPoints().size() >= 3;
	// Winding is settled before the area and the centroid are taken, so both are computed from the
	// same order of points.
	if( enclosesArea && !HasPositiveWinding( path.GetPathPoints() ) )
		path.Reverse();
	const float strokeArea = enclosesArea ? GetPolygonArea( path.GetPathPoints() ) : 0.0f;

	// A stroke without area has no centroid. The middle of its rectangle
	// lies on it: a fixed body keeps the point it is made at, and its picture
	// turns about that point, which a flat picture can only keep on itself.
	path.SetCenter( strokeArea > 0.0f ? GetPolygonCentroid( path.GetPathPoints(), strokeArea ) : 0.5f * ( path.GetRectMin() + path.GetRectMax() ) );
	if( strokeArea <= 0.0f )
		return MakeLineShape( path );

	// Only BOX and CIRCLE verdicts get past the next two tests. The polygon has no verdict of its
	// own and can win only through its raster score.
	const CStrokeVerdict verdict = ScoreStrokeFeatures( path );
	if( verdict.code == CStrokeVerdict::MESS )
	{
		vorn::CLog::GetSingleton()->Debug() << "Found a Mess" << std::endl;
		return MakeLineShape( path );
	}
	if( verdict.code == CStrokeVerdict::LINE || verdict.code == CStrokeVerdict::OPEN_STROKE )
		return MakeLineShape( path );

	const float left = path.GetRectMin().x;
	const float top = path.GetRectMin().y;
	const int width = TruncateToInt( path.GetRectMax().x - left );
	const int height = TruncateToInt( path.GetRectMax().y - top );
	// A stroke narrower than a pixel both ways has no grid scale.
	if( std::max( width, height ) <= 0 )
		return MakeLineShape( path );
	// The longer side is stretched or shrunk to 200 cells. A stroke of 100 by 50 pixels has gs 2
	// and a grid of 201 by 101 cells, the extra one holding the far edge.
	const float gs = GRID_CELLS / static_cast< float >( std::max( width, height ) );
	CStrokeGrid grid( TruncateToInt( width * gs + 0.5f ) + 1, TruncateToInt( height * gs + 0.5f ) + 1 );

	CCellList cells( grid );
	int painted = 0;
	if( height == 0 )
		painted = RasterHorizontalSpan( grid, 0, TruncateToInt( width + 0.5f ), 0, RASTER_PAINT );
	else if( width == 0 )
		painted = RasterVerticalSpan( grid, 0, 0, TruncateToInt( height + 0.5f ), RASTER_PAINT );
	else
	{
		for( const Vec2& p : path.GetPathPoints() )
			cells.Add( ( p.x - left ) * gs, ( p.y - top ) * gs );
		painted = cells.Raster( grid, RASTER_PAINT );
	}
	// The stroke's count and each candidate's count are divided by the same gs, so the ratio
	// between them does not depend on the scale.
	const int strokeCells = TruncateToInt( painted / gs );

	// The order settles ties: a later candidate must score strictly higher, so boxes go before the
	// polygon and the polygon before the circle.
	std::vector< CRecognizedShape > candidates = MakeBoxCandidates( path );
	candidates.push_back( MakePolygonShape( path ) );
	candidates.push_back( MakeCircleCandidate( path, grid, gs ) );

	// Weak verdicts change nothing. A box verdict with 5 corners has 0.6375 and counts; one with 6
	// corners has 0.375 and does not.
	if( verdict.confidence > 0.45f )
	{
		for( CRecognizedShape& candidate : candidates )
		{
			float weight = candidate.GetWeight();
			if( verdict.code == CStrokeVerdict::CIRCLE && candidate.GetKind() == SHAPE_BOX )
				weight *= 0.9f;
			// Kinds and codes are compared as numbers, so BOX and CIRCLE must keep the values of
			// SHAPE_BOX and SHAPE_CIRCLE. A confidence of 0.75 multiplies the weight by 1.25.
			if( candidate.GetKind() == verdict.code )
				weight *= verdict.confidence / 3.0f + 1.0f;
			candidate.SetWeight( weight );
		}
	}

	const Vec2 topLeft( left, top );
	// A candidate needs a score above 0 to be taken at all; best stays -1 when none has one.
	int best = -1;
	float bestScore = 0.0f;
	for( std::size_t c = 0; c < candidates.size(); ++c )
	{
		CRecognizedShape& candidate = candidates[ c ];
		int inside = 0;
		float area = 0.0f;
		if( candidate.GetKind() == SHAPE_CIRCLE )
		{
			const CIntPoint centre = myCamera.WorldToScreen( candidate.GetPosition() );
			const int cx = centre.x - TruncateToInt( left + 0.5f );
			const int cy = centre.y - TruncateToInt( top + 0.5f );
			const int w = myCamera.WorldToScreenSize( candidate.GetSize() ).x;
			// Half the width is rounded to the nearest pixel: 41 gives 21.
			const int r = TruncateToInt( w * 0.5f + 0.5f );
			const int count = RasterDisc( grid, TruncateToInt( cx * gs ), TruncateToInt( cy * gs ), TruncateToInt( r * gs ), RASTER_COUNT );
			inside = TruncateToInt( count / gs + 0.5f );
			area = static_cast< float >( r ) * static_cast< float >( r ) * PI_ROUGH;
		}
		else
		{
			std::vector< Vec2 > outline;
			if( candidate.GetKind() == SHAPE_POLYGON )
			{
				// A skipped polygon gets no score and so cannot win, however well it fits.
				if( candidate.GetPoints().size() >= POLYGON_RASTER_LIMIT )
					continue;
				outline = candidate.GetTransformedPoints( candidate.GetPosition(), candidate.GetAngle() );
			}
			else
			{
				Vec2 corners[ 4 ];
				candidate.GetBoxCorners( candidate.GetPosition(), candidate.GetAngle(), corners );
				outline.assign( corners, corners + 4 );
			}
			for( Vec2& p : outline )
				p = ToFloat( myCamera.WorldToScreen( p ) );

			cells.Clear();
			for( const Vec2& p : outline )
				cells.Add( ( p.x - topLeft.x ) * gs + 0.5f, ( p.y - topLeft.y ) * gs + 0.5f );
			const int count = cells.Raster( grid, RASTER_COUNT );
			inside = TruncateToInt( count / gs + 0.5f );

			if( candidate.GetKind() == SHAPE_POLYGON )
				area = GetPolygonArea( outline );
			else
			{
				const CIntPoint size = myCamera.WorldToScreenSize( candidate.GetSize() );
				area = static_cast< float >( size.x ) * static_cast< float >( size.y );
			}
		}

		// These values are divisors below. The negated test also turns away an area that is NaN.
		if( inside <= 0 || !( area > 0.0f ) || strokeCells <= 0 )
			continue;
		// Rounding can lift the count above the stroke's own, which would push the first ratio
		// over 1.
		inside = std::min( inside, strokeCells );
		// The first ratio falls when the candidate misses parts of the stroke, the second when it
		// reaches beyond it. With gs 1, a stroke of 10000 cells and a candidate of area 10000
		// holding 9000 of them, the score is 0.9 + 0.9 - 1 = 0.8 before weighting.
		const float score = ( static_cast< float >( inside ) / strokeCells + inside / area - 1.0f ) * candidate.GetWeight();
		candidate.SetScore( score );
		if( score > bestScore )
		{
			bestScore = score;
			best = static_cast< int >( c );
		}
	}

	if( best < 0 )
		return CRecognizedShape();
	return candidates[ best ];
}

// Turns and crossings are read from the stroke cut at its loop, while size and the gap between the
// ends come from the whole stroke. Each kind gets a score, and the comparisons at the end pick the
// verdict.
CStrokeVerdict CShapeRecognizer::ScoreStrokeFeatures( const CMousePath& path ) const
{
	const std::vector< Vec2 >& points = path.GetPathPoints();
	const std::vector< Vec2 > loop = CutStrokeAtLoop( points );
	const int n = static_cast< int >( loop.size() );
	const float width = path.GetRectMax().x - path.GetRectMin().x;
	const float height = path.GetRectMax().y - path.GetRectMin().y;
	const float diag = std::sqrt( width * width + height * height );

	// A loop whose ends lie within a fifth of the diagonal counts as closed and gets one more
	// edge, from the last point back to the first.
	const bool closed = n > 0 && diag != 0.0f && ( loop.back() - loop.front() ).Length() / diag < 0.2f;
	const int edges = n == 0 ? 0 : ( closed ? n : n - 1 );

	std::vector< float > turns;
	turns.reserve( static_cast< std::size_t >( edges ) );
	float perimeter = 0.0f;
	int corners = 0;
	int sharp = 0;
	for( int k = 0; k < edges; ++k )
	{
		const Vec2& a = loop[ k ];
		const Vec2& b = loop[ ( k + 1 ) % n ];
		// The index wraps round, so the last turn of an open loop is measured against the way back
		// to the first point.
		const Vec2& c = loop[ ( k + 2 ) % n ];
		// The difference of two directions can pass half a turn and is brought back into range: 3
		// - (-3) = 6 becomes about -0.28.
		float turn = DirectionAngle( a - b ) - DirectionAngle( b - c );
		if( turn > PI_ROUGH )
			turn -= TWO_PI_ROUGH;
		else if( turn < -PI_ROUGH )
			turn += TWO_PI_ROUGH;
		turns.push_back( turn );
		perimeter += ( a - b ).Length();
		const float size = std::fabs( turn );
		// A corner turns by roughly 54 to 138 degrees. A right angle, about 1.57, is counted both
		// as a corner and as sharp.
		if( size > 0.95f && size < 2.4f )
			++corners;
		if( size > 1.5f )
			++sharp;
	}

	float line = 0.0f;
	if( corners < 2 && diag != 0.0f )
	{
		// A straight stroke has a ratio near 1; winding or closed ones grow well past 1.3.
		const float ratio = perimeter / diag;
		if( ratio > 0.5f && ratio < 1.3f )
			line = 2.0f;
	}

	const float gap = points.empty() ? 0.0f : ( points.front() - points.back() ).Length();
	// This return comes before all other scores count. With a diagonal of 200 pixels a gap of 80
	// is 0.4 of it, so the stroke is open.
	if( diag != 0.0f && ( gap > 100.0f || gap / diag > 0.35f ) )
	{
		vorn::CLog::GetSingleton()->Debug() << "New line" << std::endl;
		return CStrokeVerdict{ CStrokeVerdict::OPEN_STROKE, 2.1f };
	}

	static const float BOX_BY_CORNERS[] = { 1.0f, 0.85f, 0.5f, 0.2f };
	// The table is indexed from 4 corners: 4 give 1, 7 give 0.2, and counts outside 4 to 7 give no
	// box score.
	const float box = corners >= 4 && corners <= 7 ? BOX_BY_CORNERS[ corners - 4 ] : 0.0f;

	const int turnCount = static_cast< int >( turns.size() );
	float circle = 0.0f;
	const float aspect = height > 0.0f ? width / height : 0.0f;
	if( diag > 0.0f && aspect > 0.6f && aspect < 1.4f )
	{
		// The last tenth or so of the turns is exempt from the test for big ones, so a hook at the
		// end does not rule out a circle. Of 24 turns the first 20 are tested.
		const int limit = TruncateToInt( ( turnCount - 1 ) * 0.9f );
		// Small strokes with few points turn more coarsely and are allowed more: a diagonal of 50
		// pixels gives 20 / 50 + 0.8 = 1.2.
		const float threshold = turnCount < 30 && diag < 100.0f ? 20.0f / diag + 0.8f : 0.8f;
		int big = 0;
		int medium = 0;
		for( int k = 0; k < turnCount; ++k )
		{
			const float size = std::fabs( turns[ k ] );
			if( size > threshold && k < limit )
				++big;
			if( size > 0.45f && size < threshold )
				++medium;
		}
		// One big turn rules the circle out. Up to one medium turn is forgiven; two give 0.75 and
		// four give 0.5.
		if( turnCount == 0 )
			circle = 1.0f;
		else if( big > 0 )
			circle = 0.0f;
		else if( medium > 1 )
			circle = 1.0f / medium + 0.25f;
		else
			circle = 1.0f;
	}

	float mess = 0.0f;
	if( sharp > TruncateToInt( turnCount * 0.1f ) )
	{
		// Up to 5 crossings, or a tenth of the points if that is more, are tolerated. Both loops
		// stop once the limit is passed, which bounds the work on a tangled stroke.
		const int limit = std::max( 5, TruncateToInt( n * 0.1f ) );
		int crossings = 0;
		Vec2 crossing;
		for( int i = 0; i + 3 < n - 1 && crossings <= limit; ++i )
		{
			// Starting three segments on leaves out neighbours, which share an end or lie so close
			// that a wobble makes them cross.
			for( int j = i + 3; j < n - 1 && crossings <= limit; ++j )
			{
				if( SegmentBoxesOverlap( loop[ i ], loop[ i + 1 ], loop[ j ], loop[ j + 1 ] )
					&& vorn::math::SegmentIntersection( loop[ i ], loop[ i + 1 ], loop[ j ], loop[ j + 1 ], crossing ) )
					++crossings;
			}
		}
		if( crossings > limit )
			mess = 2.1f;
	}

	if( line < mess && mess > box && mess > circle )
		return CStrokeVerdict{ CStrokeVerdict::MESS, mess };
	if( line > box && line > circle )
		return CStrokeVerdict{ CStrokeVerdict::LINE, line };
	if( circle < box )
		return CStrokeVerdict{ CStrokeVerdict::BOX, 0.75f * box };
	// Ties end here, also when nothing scored; the confidence is then 0 and shifts no weights.
	return CStrokeVerdict{ CStrokeVerdict::CIRCLE, circle };
}

std::vector< CRecognizedShape > CShapeRecognizer::MakeBoxCandidates( const CMousePath& path ) const
{
	std::vector< CRecognizedShape > boxes;
	const Vec2& left = path.GetLeft();
	const Vec2& right = path.GetRight();
	const Vec2& top = path.GetTop();
	const Vec2& bottom = path.GetBottom();
	const auto near = []( const Vec2& a, const Vec2& b ) { return ( a - b ).Length() < 5.0f; };

	// A thin stroke along a diagonal: boxes along it, ever thicker.
	if( ( near( top, right ) && near( bottom, left ) ) || ( near( top, left ) && near( bottom, right ) ) )
	{
		const Vec2 centre( ( top.x + bottom.x ) * 0.5f, ( top.y + bottom.y ) * 0.5f );
		const float angle = DirectionAngle( top - bottom );
		const float length = ( top - bottom ).Length() + 5.0f;
		// The six thicknesses run 2, 3, 4.5, 6.75 and on to about 15 pixels.
		float thickness = 2.0f;
		for( int i = 0; i < 6; ++i )
		{
			boxes.push_back( CRecognizedShape( myCamera, centre.x, centre.y, angle, length, thickness ) );
			thickness *= 1.5f;
		}
	}

	const Vec2& rectMin = path.GetRectMin();
	const Vec2& rectMax = path.GetRectMax();
	const Vec2 middle( ( rectMin.x + rectMax.x ) * 0.5f, ( rectMin.y + rectMax.y ) * 0.5f );
	// A flat stroke still gets a box 2 pixels thick, never one without area.
	float width = std::max( rectMax.x - rectMin.x, 2.0f );
	float height = std::max( rectMax.y - rectMin.y, 2.0f );
	boxes.push_back( CRecognizedShape( myCamera, middle.x, middle.y, 0.0f, width, height ) );
	// Width and height shrink in turn, since the rectangle touches the outermost wobbles: 100 by
	// 100 is followed by 95 by 100, 95 by 95, 90.25 by 95 and so on.
	for( int i = 0; i < 3; ++i )
	{
		width *= 0.95f;
		boxes.push_back( CRecognizedShape( myCamera, middle.x, middle.y, 0.0f, width, height ) );
		height *= 0.95f;
		boxes.push_back( CRecognizedShape( myCamera, middle.x, middle.y, 0.0f, width, height ) );
	}

	if( top != bottom && left != right )
	{
		// The four extreme points are taken as the corners of a turned box, so its diagonals run
		// from top to bottom and from left to right and cross at its centre.
		const Vec2 centre = IntersectSegments( top, bottom, left, right );
		const Vec2 e1 = top - right;
		const Vec2 e2 = left - bottom;
		const Vec2 e3 = right - bottom;
		const Vec2 e4 = left - top;
		const float l1 = e1.Length();
		const float l2 = e2.Length();
		const float l3 = e3.Length();
		const float l4 = e4.Length();
		// Half a turn leaves a box unchanged. For a square standing on its corner, e2 points at
		// -135 degrees and first becomes 45.
		const float first = TurnedOnto( e1, e2 ) + HALF_TURN;
		const float second = TurnedOnto( e3, e4 ) + HALF_TURN;
		const auto add = [ & ]( float angle, float w, float h ) {
			boxes.push_back( CRecognizedShape( myCamera, centre.x, centre.y, angle, std::max( w, 5.0f ), std::max( h, 5.0f ) ) );
		};
		// Opposite sides of a drawn box differ in length, so one pair of boxes takes the longer
		// sides and the other the shorter.
		add( first, std::max( l1, l2 ), std::max( l3, l4 ) );
		add( second, std::max( l3, l4 ), std::max( l1, l2 ) );
		add( first, std::min( l1, l2 ), std::min( l3, l4 ) );
		add( second, std::min( l3, l4 ), std::min( l1, l2 ) );
	}
	return boxes;
}

CRecognizedShape CShapeRecognizer::MakePolygonShape( const CMousePath& path ) const
{
	if( path.GetPathPoints().size() < 3 )
		return CRecognizedShape();
	// The path's centre must be set beforehand, as the points are stored relative to it.
	CRecognizedShape shape = MakeLineShape( path );
	shape.SetKind( SHAPE_POLYGON );
	return shape;
}

CRecognizedShape CShapeRecognizer::MakeLineShape( const CMousePath& path ) const
{
	CRecognizedShape shape;
	shape.SetKind( SHAPE_LINE );
	shape.SetPositionFromScreen( myCamera, path.GetCenter() );
	std::vector< Vec2 > offsets;
	offsets.reserve( path.GetSimplifiedPoints().size() );
	for( const Vec2& p : path.GetSimplifiedPoints() )
		offsets.push_back( p - path.GetCenter() );
	shape.SetPointsFromScreen( myCamera, offsets );
	return shape;
}

CRecognizedShape CShapeRecognizer::MakeCircleCandidate( const CMousePath& path, const CStrokeGrid& grid, float gridScale ) const
{
	const Vec2& rectMin = path.GetRectMin();
	const float width = path.GetRectMax().x - rectMin.x;
	const float height = path.GetRectMax().y - rectMin.y;
	const Vec2 c = path.GetCenter() - rectMin;
	// This is the distance from the centre to the farthest corner of the rectangle, so the sixteen
	// starts lie on a circle enclosing the whole stroke. A centre at (50, 40) in 100 by 80 gives
	// about 64.
	const float reach = std::sqrt( vorn::math::Square( std::max( c.x, width - c.x ) ) + vorn::math::Square( std::max( c.y, height - c.y ) ) );

	// Rays from the rectangle's corners and from sixteen points around the
	// centre, each walked inwards to the first painted cell.
	Vec2 outer[ 20 ] = { Vec2( 0.0f, 0.0f ), Vec2( width, 0.0f ), Vec2( width, height ), Vec2( 0.0f, height ) };
	// A sixteenth of a full turn; each start is the one before it turned by this angle.
	const float turn = 0.392699f;
	const float cosine = std::cos( turn );
	const float sine = std::sin( turn );
	outer[ 4 ] = Vec2( c.x - reach, c.y );
	for( int i = 5; i < 20; ++i )
		outer[ i ] = vorn::math::RotateAround( outer[ i - 1 ], c, cosine, sine );

	const Vec2 target = gridScale * c;
	vorn::math::CAverager< float > radius;
	for( const Vec2& start : outer )
	{
		const Vec2 hit = MarchToFilledCell( grid, gridScale * start, target );
		// Hits are measured in grid cells and divided by the scale to get pixels. The average of
		// all 20 distances becomes the radius.
		radius.Add( ( hit - target ).Length() / gridScale );
	}

	const float r = radius.GetAverage();
	CRecognizedShape circle( myCamera, path.GetCenter().x, path.GetCenter().y, 0.0f, 2.0f * r, 2.0f * r );
	circle.SetKind( SHAPE_CIRCLE );
	return circle;
}

} // end of namespace quillo
