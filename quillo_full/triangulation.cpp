#include "quillo_full/triangulation.h"

#include <algorithm>
#include <cmath>

#include "quillo_full/utils/glulibrary.h"

namespace quillo {

// The cutting itself is GLU's polygon tessellator (opened with the first
// outline; without it no outline is cut); it needs no GL context.
// The tessellator reports through callbacks, which collect the triangles
// here. Any new vertex it would have to make (an outline that crosses or
// touches itself) or any error fails the whole outline.

namespace {

struct CTessellation
{
	const HGRD_VectorContainer* outline;
	HGRD_TriangleData result;
	int corners[ 3 ];
	int cornerCount;
	bool failed;
};

// Twice the signed area, in double so that collinear corners give exactly 0.
double TwiceArea( const HGRD_VectorContainer::Point& a, const HGRD_VectorContainer::Point& b, const HGRD_VectorContainer::Point& c )
{
	return ( static_cast< double >( b.x ) - a.x ) * ( static_cast< double >( c.y ) - a.y )
		- ( static_cast< double >( b.y ) - a.y ) * ( static_cast< double >( c.x ) - a.x );
}

void AddTriangle( CTessellation& tess )
{
	const HGRD_VectorContainer::Point* p = tess.outline->points;
	int a = tess.corners[ 0 ];
	int b = tess.corners[ 1 ];
	int c = tess.corners[ 2 ];
	const double area = TwiceArea( p[ a ], p[ b ], p[ c ] );
	// The tessellator may close a collinear run with a flat triangle; it
	// covers nothing and would give a body no mass.
	if( area == 0.0 )
		return;
	if( area < 0.0 )
		std::swap( a, c );
	if( tess.result.count >= HGRD_MAX_TRIANGLES )
	{
		tess.failed = true;
		return;
	}
	HGRD_TriangleHelper& triangle = tess.result.triangles[ tess.result.count++ ];
	triangle[ 0 ] = a;
	triangle[ 1 ] = b;
	triangle[ 2 ] = c;
}

void GLAPIENTRY OnBegin( GLenum type, void* data )
{
	CTessellation& tess = *static_cast< CTessellation* >( data );
	tess.cornerCount = 0;
	// With an edge-flag callback the tessellator hands out plain triangles.
	if( type != GL_TRIANGLES )
		tess.failed = true;
}

void GLAPIENTRY OnVertex( void* vertex, void* data )
{
	CTessellation& tess = *static_cast< CTessellation* >( data );
	tess.corners[ tess.cornerCount++ ] = *static_cast< const int* >( vertex );
	if( tess.cornerCount == 3 )
	{
		tess.cornerCount = 0;
		if( tess.corners[ 0 ] < 0 || tess.corners[ 1 ] < 0 || tess.corners[ 2 ] < 0 )
			tess.failed = true;
		else
			AddTriangle( tess );
	}
}

void GLAPIENTRY OnEdgeFlag( GLboolean, void* )
{
}

void GLAPIENTRY OnEnd( void* )
{
}

// Index of the vertices the tessellator would have to make.
const int NEW_VERTEX = -1;

void GLAPIENTRY OnCombine( GLdouble[ 3 ], void*[ 4 ], GLfloat[ 4 ], void** outData, void* data )
{
	static_cast< CTessellation* >( data )->failed = true;
	*outData = const_cast< int* >( &NEW_VERTEX );
}

void GLAPIENTRY OnError( GLenum, void* data )
{
	static_cast< CTessellation* >( data )->failed = true;
}

bool SamePoint( const HGRD_VectorContainer::Point& a, const HGRD_VectorContainer::Point& b )
{
	return a.x == b.x && a.y == b.y;
}

} // end of anonymous namespace

HGRD_VectorContainer::HGRD_VectorContainer() :
	count( 0 )
{
	for( Point& p : points )
		p.x = p.y = 0.0f;
}

HGRD_TriangleData::HGRD_TriangleData() :
	count( 0 )
{
	for( HGRD_TriangleHelper& t : triangles )
		t.indices[ 0 ] = t.indices[ 1 ] = t.indices[ 2 ] = 0;
}

HGRD_TriangleData HGRD_Triangulate( const HGRD_VectorContainer& outline )
{
	const int n = std::max( 0, std::min< int >( outline.count, HGRD_MAX_POINTS ) );
	for( int i = 0; i < n; ++i )
	{
		if( !std::isfinite( outline.points[ i ].x ) || !std::isfinite( outline.points[ i ].y ) )
			return HGRD_TriangleData();
	}

	// The ring of distinct corners: a point equal to the one before it and the
	// closing repeat of the first point add nothing.
	int ring[ HGRD_MAX_POINTS ];
	int size = 0;
	for( int i = 0; i < n; ++i )
	{
		if( size > 0 && SamePoint( outline.points[ ring[ size - 1 ] ], outline.points[ i ] ) )
			continue;
		ring[ size++ ] = i;
	}
	while( size > 1 && SamePoint( outline.points[ ring[ size - 1 ] ], outline.points[ ring[ 0 ] ] ) )
		--size;
	if( size < 3 )
		return HGRD_TriangleData();

	CTessellation tess;
	tess.outline = &outline;
	tess.cornerCount = 0;
	tess.failed = false;

	const CGluLibrary& glu = GetGluLibrary();
	if( !glu.IsLoaded() )
		return HGRD_TriangleData();
	GLUtesselator* tessellator = glu.newTess();
	if( !tessellator )
		return HGRD_TriangleData();

	glu.tessCallback( tessellator, GLU_TESS_BEGIN_DATA, reinterpret_cast< _GLUfuncptr >( &OnBegin ) );
	glu.tessCallback( tessellator, GLU_TESS_VERTEX_DATA, reinterpret_cast< _GLUfuncptr >( &OnVertex ) );
	glu.tessCallback( tessellator, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast< _GLUfuncptr >( &OnEdgeFlag ) );
	glu.tessCallback( tessellator, GLU_TESS_END_DATA, reinterpret_cast< _GLUfuncptr >( &OnEnd ) );
	glu.tessCallback( tessellator, GLU_TESS_COMBINE_DATA, reinterpret_cast< _GLUfuncptr >( &OnCombine ) );
	glu.tessCallback( tessellator, GLU_TESS_ERROR_DATA, reinterpret_cast< _GLUfuncptr >( &OnError ) );
	glu.tessProperty( tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD );
	glu.tessNormal( tessellator, 0.0, 0.0, 1.0 );

	// The tessellator keeps pointers to the coordinates and the vertex data
	// until the polygon ends.
	GLdouble coordinates[ HGRD_MAX_POINTS ][ 3 ];
	glu.tessBeginPolygon( tessellator, &tess );
	glu.tessBeginContour( tessellator );
	for( int i = 0; i < size; ++i )
	{
		const HGRD_VectorContainer::Point& p = outline.points[ ring[ i ] ];
		coordinates[ i ][ 0 ] = p.x;
		coordinates[ i ][ 1 ] = p.y;
		coordinates[ i ][ 2 ] = 0.0;
		glu.tessVertex( tessellator, coordinates[ i ], &ring[ i ] );
	}
	glu.tessEndContour( tessellator );
	glu.tessEndPolygon( tessellator );
	glu.deleteTess( tessellator );

	if( tess.failed || tess.cornerCount != 0 )
		return HGRD_TriangleData();
	return tess.result;
}

HGRD_TriangleData TriangulateOutline( const std::vector< vorn::math::CVector2< float > >& outline )
{
	HGRD_VectorContainer container;
	const int n = static_cast< int >( std::min< std::size_t >( outline.size(), HGRD_MAX_POINTS ) );
	container.count = n;
	for( int i = 0; i < n; ++i )
	{
		container.points[ i ].x = outline[ i ].x;
		container.points[ i ].y = outline[ i ].y;
	}
	return HGRD_Triangulate( container );
}

} // end of namespace quillo
