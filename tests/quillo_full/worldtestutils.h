#ifndef TESTS_QUILLO_FULL_WORLDTESTUTILS_H
#define TESTS_QUILLO_FULL_WORLDTESTUTILS_H

#include <string>

#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {
namespace test {

using namespace vorn::physics;

// A world of 50 units each way with the game's gravity.
inline b2PhysWorld* MakeWorld()
{
	b2PhysAABB box;
	box.minVertex.Set( -50, -50 );
	box.maxVertex.Set( 50, 50 );
	return new b2PhysWorld( box, b2PhysVec2( 0, 10 ), true );
}

// A box body of half sizes hx, hy at a point; density 0 makes it static.
inline b2PhysBody* MakeBox(b2PhysWorld* world, float x, float y, float hx, float hy, float density = 1.0f, float angle = 0.0f)
{
	b2BoxDef shape;
	shape.extents.Set( hx, hy );
	shape.density = density;
	b2PhysBodyDef def;
	def.position.Set( x, y );
	def.rotation = angle;
	def.AddShape( &shape );
	return world->CreateBody( &def );
}

inline b2PhysBody* MakeCircle(b2PhysWorld* world, float x, float y, float radius, float density = 1.0f)
{
	b2CircleDef shape;
	shape.radius = radius;
	shape.density = density;
	b2PhysBodyDef def;
	def.position.Set( x, y );
	def.AddShape( &shape );
	return world->CreateBody( &def );
}

} // namespace test
} // namespace quillo

#endif
