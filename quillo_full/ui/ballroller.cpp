#include "quillo_full/ui/ballroller.h"

#include <cmath>

#include "quillo_full/ui/maproutefinder.h"

namespace quillo {
namespace {

// The longest frame the ball moves by, in seconds.
const float MAX_FRAME_SECONDS = 0.5f;
// Radians per second of turning while it rolls.
const float TURN_RATE = 0.05f;
// The factor by which a held ball slows each frame.
const float HOLD_BRAKE = 0.9f;

CBallRoller::CVector Normalised( const CBallRoller::CVector& v )
{
	const float length = v.Length();
	if( length == 0.0f )
		return CBallRoller::CVector( 0, 0 );
	return CBallRoller::CVector( v.x / length, v.y / length );
}

} // end of anonymous namespace

const float CBallRoller::ARRIVAL_DISTANCE = 3.5f;
const float CBallRoller::FULL_SPEED = 150.0f;

CBallRoller::CBallRoller( const vorn::CSmartPtr< vorn::CSprite >& ball, const vorn::CSmartPtr< vorn::CSprite >& shadow )
	: myBall( ball )
	, myShadow( shadow )
	, myCurrentLevel( 0 )
	, myMoving( false )
	, myTimer( *vorn::CGlobalAppTimer::GetSingleton() )
	, mySpeedFactor( 0 )
	, myArrived( false )
	, myHold( false )
{
}

CBallRoller::~CBallRoller()
{
}

void CBallRoller::Reset()
{
	myRoute.clear();
	myMoving = false;
	myTimer.Reset();
	myTimer.UpdateDelta();
	myArrived = false;
	mySpeedFactor = 0;
	myHold = false;
}

CBallRoller::CVector CBallRoller::GetLevelPosition( int level ) const
{
	if( level < 0 || level >= static_cast< int >( myLevels.size() ) )
		return CVector( 0, 0 );
	const CMapPoint& p = myLevels[ level ].myGfxPosition;
	return CVector( static_cast< float >( p.x ), static_cast< float >( p.y ) );
}

void CBallRoller::SetLevel( int level )
{
	myCurrentLevel = level;
	if( level < 0 || level >= static_cast< int >( myLevels.size() ) )
		return;
	myPosition = GetLevelPosition( level );
	myTarget = myPosition;
	myMoving = false;
	PlaceSprites();
}

void CBallRoller::SetMapData( const std::vector< CLevelEntry >& levels, const std::vector< CLevelConnection >& connections, int level )
{
	myLevels = levels;
	myConnections = connections;
	SetLevel( level );
}

bool CBallRoller::MoveTo( int level )
{
	if( level == myCurrentLevel )
	{
		if( !myHold )
			myArrived = true;
		return true;
	}
	CMapRouteFinder finder;
	finder.levels = myLevels;
	finder.connections = myConnections;
	finder.Search( myCurrentLevel, level );
	if( finder.path.empty() )
		return false;
	myRoute = finder.path;
	myMoving = true;
	myTarget = GetLevelPosition( myRoute.front() );
	mySpeedFactor = 0;
	return true;
}

void CBallRoller::Update()
{
	if( myArrived )
		return;
	float dt = myTimer.GetDeltaSeconds();
	if( dt > MAX_FRAME_SECONDS )
		dt = MAX_FRAME_SECONDS;
	myTimer.UpdateDelta();
	if( !myMoving )
		return;

	// A long frame's step ends at the waypoint rather than past it, and the
	// waypoint counts as reached by where the ball is after the step.
	const CVector d = myTarget - myPosition;
	const float distance = d.Length();
	const float step = mySpeedFactor * FULL_SPEED * dt;
	if( step >= distance )
		myPosition = myTarget;
	else
	{
		const CVector direction = Normalised( d );
		myPosition = myPosition + CVector( direction.x * step, direction.y * step );
	}

	// Speeds up over about a second while the route goes on; a held ball at
	// the end of its route slows down instead.
	if( mySpeedFactor < 1.0f )
	{
		if( !myRoute.empty() )
			mySpeedFactor += dt;
		else
			mySpeedFactor *= HOLD_BRAKE;
	}
	else if( myRoute.empty() )
		mySpeedFactor *= HOLD_BRAKE;

	if( myBall.IsValid() )
	{
		const float turn = dt * TURN_RATE;
		const float angle = myBall->GetRotation();
		myBall->SetRotation( d.x > 0 ? angle - turn : angle + turn );
		PlaceSprites();
	}

	if( ( myTarget - myPosition ).LengthSquared() < ARRIVAL_DISTANCE * ARRIVAL_DISTANCE )
		NextWaypoint();
}

void CBallRoller::NextWaypoint()
{
	if( !myRoute.empty() )
	{
		myRoute.pop_front();
		if( !myRoute.empty() )
		{
			myTarget = GetLevelPosition( myRoute.front() );
			myCurrentLevel = myRoute.front();
			return;
		}
	}
	if( !myHold )
		myArrived = true;
}

void CBallRoller::PlaceSprites()
{
	const int x = static_cast< int >( myPosition.x );
	const int y = static_cast< int >( myPosition.y );
	if( myBall.IsValid() )
		myBall->SetCenterPos( x, y );
	if( myShadow.IsValid() )
		myShadow->SetCenterPos( x, y );
}

void CBallRoller::Hide()
{
	if( myBall.IsValid() )
		myBall->SetCenterPos( -100000, -100000 );
}

} // end of namespace quillo
