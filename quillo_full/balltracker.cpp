#include "quillo_full/balltracker.h"

#include <algorithm>

namespace quillo {

namespace {

const int PATH_EVERY_STEPS = 5;
// Past this many steps the path drops its oldest entry for each new one:
// 0, 5, ..., 5000 are 1001 entries.
const int PATH_STEPS = 5000;
const size_t PATH_CAPACITY = PATH_STEPS / PATH_EVERY_STEPS + 1;

// Drawings further from the ball than this do not count.
const float NEAR_DISTANCE = 20.0f;
// A window whose score exceeds this counts towards the lifts.
const float LIFT_SCORE = 20.0f;

const b2PhysVec2 LOWEST_START( 0.0f, -1000.0f );
const b2PhysVec2 HIGHEST_START( 0.0f, 1000.0f );

} // end of anonymous namespace

CBallTracker::CBallTracker() :
	myPath( PATH_CAPACITY )
{
	Reset();
}

void CBallTracker::Reset()
{
	myStepCount = 0;
	myLastPosition.SetZero();
	myMovement.SetZero();
	myPathStart = 0;
	myPathCount = 0;
	myDrawnObjects.clear();
	myLowest = LOWEST_START;
	myHighest = HIGHEST_START;
	myStrikes = 0;
	myLifts = 0;
}

void CBallTracker::Step(const b2PhysVec2& ball)
{
	Record( ball );
	++myStepCount;
	if( myStepCount % WINDOW_STEPS == 0 )
		Evaluate();
}

void CBallTracker::Record(const b2PhysVec2& ball)
{
	if( myStepCount % PATH_EVERY_STEPS == 0 )
		AppendToPath( ball, myStepCount > PATH_STEPS );

	if( ball.y > myLowest.y )
		myLowest = ball;
	if( ball.y < myHighest.y )
		myHighest = ball;

	myMovement += ball - myLastPosition;
	myLastPosition = ball;
}

void CBallTracker::AppendToPath(const b2PhysVec2& ball, bool dropOldest)
{
	if( dropOldest && myPathCount > 0 )
	{
		myPathStart = ( myPathStart + 1 ) % PATH_CAPACITY;
		--myPathCount;
	}
	// Never reached before the drop starts; kept safe all the same.
	if( myPathCount == PATH_CAPACITY )
	{
		myPathStart = ( myPathStart + 1 ) % PATH_CAPACITY;
		--myPathCount;
	}
	myPath[ ( myPathStart + myPathCount ) % PATH_CAPACITY ] = ball;
	++myPathCount;
}

std::vector< b2PhysVec2 > CBallTracker::GetPath() const
{
	std::vector< b2PhysVec2 > path;
	path.reserve( myPathCount );
	for( size_t i = 0; i < myPathCount; ++i )
		path.push_back( myPath[ ( myPathStart + i ) % PATH_CAPACITY ] );
	return path;
}

void CBallTracker::AddDrawnObject(int objectId, const CFloatPoint& point)
{
	const b2PhysVec2 offset = myLastPosition - b2PhysVec2( point.x, point.y );
	myDrawnObjects.push_back( CDrawnObject{ objectId, myStepCount, offset.Length() } );
}

void CBallTracker::Evaluate()
{
	const float span = ( myLowest - myHighest ).Length();
	const bool up = myMovement.y < 0;

	// Drawings are recorded in step order: once one is too old, so are all
	// before it, and they never count again.
	const int oldest = myStepCount - DRAWING_MEMORY_STEPS;
	float score = 0;
	size_t kept = myDrawnObjects.size();
	while( kept > 0 && myDrawnObjects[ kept - 1 ].step >= oldest )
	{
		const CDrawnObject& object = myDrawnObjects[ kept - 1 ];
		if( object.distance < NEAR_DISTANCE )
		{
			const float h = ( NEAR_DISTANCE - object.distance ) / NEAR_DISTANCE;
			score += h * h + h;
		}
		--kept;
	}
	myDrawnObjects.erase( myDrawnObjects.begin(), myDrawnObjects.begin() + kept );

	const float threshold = myStrikes <= 1 ? 7.5f : 5.0f;
	if( score > LIFT_SCORE )
		++myLifts;
	else if( myLifts > 0 )
		--myLifts;

	// A window counts when the ball rose in it, or when it has been carried
	// for a while and moved enough under heavy drawing.
	bool counts = false;
	float value = 0;
	if( up )
	{
		value = score;
		counts = true;
	}
	else if( myLifts >= 3 && score > LIFT_SCORE )
	{
		value = std::min( std::max( span, 0.01f ), 0.99f ) * score;
		counts = value > 10.0f;
	}

	if( counts && score > threshold )
		myStrikes += value > 12.0f ? 2 : 1;
	else if( myStrikes > 0 )
		--myStrikes;

	myLowest = LOWEST_START;
	myHighest = HIGHEST_START;
	myMovement.SetZero();
}

} // end of namespace quillo
