// From stroke to body: recognising a finished 200-point stroke and building
// its body in a level's world, side by side with the recognition alone.
// Target: under 2 ms for the whole way.
#include <algorithm>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "quillo_full/camera.h"
#include "quillo_full/drawnbodies.h"
#include "quillo_full/mousepath.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/recognizedshape.h"
#include "quillo_full/shaperecognizer.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {
namespace {

enum EStroke
{
	ROUND,    // a circle drawn round once: recognised as a circle
	TRIANGLE, // a triangle drawn round once: a triangulated polygon
	OPEN      // a wave from left to right: a chain of line boxes
};

const float PI = 3.14159265f;

// The point of the outline at u in [0, 1], in screen pixels.
CFloatPoint Outline( EStroke kind, float u )
{
	if( kind == ROUND )
		return CFloatPoint( 512.0f + 100.0f * std::cos( 2.0f * PI * u ), 384.0f + 100.0f * std::sin( 2.0f * PI * u ) );
	if( kind == TRIANGLE )
	{
		const float corners[ 4 ][ 2 ] = { { 400, 450 }, { 620, 450 }, { 510, 260 }, { 400, 450 } };
		const float s = std::min( u, 0.9999f ) * 3.0f;
		const int side = static_cast< int >( s );
		const float f = s - side;
		return CFloatPoint( corners[ side ][ 0 ] + ( corners[ side + 1 ][ 0 ] - corners[ side ][ 0 ] ) * f,
			corners[ side ][ 1 ] + ( corners[ side + 1 ][ 1 ] - corners[ side ][ 1 ] ) * f );
	}
	return CFloatPoint( 250.0f + 500.0f * u, 400.0f + 60.0f * std::sin( 3.0f * PI * u ) );
}

// A hand-drawn stroke of 200 points or a few more in its fine copy: samples
// every few pixels, each a pixel off to alternate sides, as a trembling hand
// gives; the samples get denser until the path keeps 200 points.
CMousePath MakeStroke( EStroke kind )
{
	CMousePath path;
	for( int samples = 200; path.GetPathPoints().size() < 200; samples += 5 )
	{
		path.Clear();
		for( int i = 0; i <= samples; ++i )
		{
			const float u = static_cast< float >( i ) / samples;
			const CFloatPoint p = Outline( kind, u );
			const float off = i % 2 == 0 ? 1.0f : -1.0f;
			path.AddPoint( CFloatPoint( p.x + off, p.y - off ) );
		}
	}
	return path;
}

b2PhysBody* Build( CPhysicsTask& task, const CRecognizedShape& shape )
{
	std::vector< CFloatPoint > points = shape.GetPoints();
	const b2PhysVec2 position( shape.GetPosition().x, shape.GetPosition().y );
	switch( shape.GetKind() )
	{
	case SHAPE_BOX:
	case SHAPE_CIRCLE:
		return task.AddObject( position, shape.GetAngle(), b2PhysVec2( shape.GetSize().x, shape.GetSize().y ), shape.GetKind(), CSpritePtr(),
			false, false, points );
	case SHAPE_POLYGON:
		return task.AddPolygonObject( position, shape.GetAngle(), points, shape.GetKind(), CSpritePtr(), false, false );
	default:
		return task.AddLineObject( position, shape.GetAngle(), points, shape.GetKind(), CSpritePtr(), false, false );
	}
}

void Recognize( benchmark::State& state )
{
	const CMousePath path = MakeStroke( static_cast< EStroke >( state.range( 0 ) ) );
	const CShapeRecognizer recognizer( *CCamera::GetSingleton() );
	for( auto _ : state )
		benchmark::DoNotOptimize( recognizer.Recognize( path ) );
	state.counters[ "points" ] = static_cast< double >( path.GetPathPoints().size() );
}

void StrokeToBody( benchmark::State& state )
{
	const CMousePath path = MakeStroke( static_cast< EStroke >( state.range( 0 ) ) );
	const CShapeRecognizer recognizer( *CCamera::GetSingleton() );
	CPhysicsTask task;
	int kind = -1;
	int shapes = 0;
	for( auto _ : state )
	{
		const CRecognizedShape shape = recognizer.Recognize( path );
		b2PhysBody* body = Build( task, shape );
		state.PauseTiming();
		kind = shape.GetKind();
		shapes = 0;
		for( const b2Shape* s = body ? body->GetShapeList() : nullptr; s; s = s->GetNext() )
			++shapes;
		task.GetImpl()->RemoveBody( body, true );
		task.GetWorld()->DestroyPendingBodies();
		state.ResumeTiming();
	}
	state.counters[ "points" ] = static_cast< double >( path.GetPathPoints().size() );
	state.counters[ "kind" ] = kind;
	state.counters[ "shapes" ] = shapes;
}

BENCHMARK( Recognize )->Arg( ROUND )->Arg( TRIANGLE )->Arg( OPEN )->Unit( benchmark::kMicrosecond );
BENCHMARK( StrokeToBody )->Arg( ROUND )->Arg( TRIANGLE )->Arg( OPEN )->Unit( benchmark::kMicrosecond );

} // namespace
} // namespace quillo

BENCHMARK_MAIN();
