#ifndef TESTS_QUILLO_FULL_REPLAYHARNESS_H
#define TESTS_QUILLO_FULL_REPLAYHARNESS_H

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "quillo_full/graphicsbridge.h"
#include "quillo_full/mousecontroller.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/playback.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/playbacktimer.h"
#include "vorn/utils/xml/xmlnode.h"

namespace quillo {
namespace test {

using vorn::physics::b2PhysBody;

// Ground along the bottom, the ball resting on it at the left and a star on
// the ground to the right: a kick to the right rolls the ball into the star.
const char* const ROLL_LEVEL =
	"<Level version=\"1.8.0\">\n"
	"  <MetaData full_version=\"1\" is_editable=\"1\">\n"
	"    <LevelName>Roll: the Ball!</LevelName>\n"
	"  </MetaData>\n"
	"  <Collectables>\n"
	"    <Collectable gfx_file=\"data/gfx/collectable.xml\">\n"
	"      <Position x=\"5\" y=\"3.5\"/>\n"
	"      <Radius>0.5</Radius>\n"
	"    </Collectable>\n"
	"  </Collectables>\n"
	"  <World>\n"
	"    <Bodies>\n"
	"      <Body linearDamping=\"0\" angularDamping=\"0\">\n"
	"        <Position x=\"0\" y=\"5\"/>\n"
	"        <Rotation>0</Rotation>\n"
	"        <Shapes>\n"
	"          <Shape shape_type=\"2\">\n"
	"            <LocalPosition x=\"0\" y=\"0\"/>\n"
	"            <LocalRotation>0</LocalRotation>\n"
	"            <Friction>0.5</Friction>\n"
	"            <Restitution>0</Restitution>\n"
	"            <Density>0</Density>\n"
	"            <GroupIndex>0</GroupIndex>\n"
	"            <Vertices>\n"
	"              <Vertex x=\"-15\" y=\"-0.5\"/>\n"
	"              <Vertex x=\"15\" y=\"-0.5\"/>\n"
	"              <Vertex x=\"15\" y=\"0.5\"/>\n"
	"              <Vertex x=\"-15\" y=\"0.5\"/>\n"
	"            </Vertices>\n"
	"          </Shape>\n"
	"        </Shapes>\n"
	"        <Gfx shape=\"2\">\n"
	"          <GameSpecificData>ground</GameSpecificData>\n"
	"        </Gfx>\n"
	"      </Body>\n"
	"      <Body linearDamping=\"0\" angularDamping=\"0\">\n"
	"        <Position x=\"-5\" y=\"3.75\"/>\n"
	"        <Rotation>0</Rotation>\n"
	"        <Shapes>\n"
	"          <Shape shape_type=\"0\">\n"
	"            <LocalPosition x=\"0\" y=\"0\"/>\n"
	"            <LocalRotation>0</LocalRotation>\n"
	"            <Friction>0.3</Friction>\n"
	"            <Restitution>0</Restitution>\n"
	"            <Density>1</Density>\n"
	"            <GroupIndex>0</GroupIndex>\n"
	"            <Radius>0.75</Radius>\n"
	"          </Shape>\n"
	"        </Shapes>\n"
	"        <Gfx shape=\"1\" reset_phys_pos=\"1\">\n"
	"          <GameSpecificData>da_ball</GameSpecificData>\n"
	"        </Gfx>\n"
	"      </Body>\n"
	"    </Bodies>\n"
	"  </World>\n"
	"</Level>\n";

// The step budget of a run: 15 seconds of play.
const int STEP_BUDGET = 900;

// The screen point of a world point.
inline CFloatPoint Screen(float x, float y)
{
	return CFloatPoint( 512.0f + 32.0f * x, 584.0f + 32.0f * y );
}

// Every body's position and angle, bit for bit, keyed by its name and order.
inline std::vector< std::string > BodyStates(CPhysicsTask& task)
{
	std::vector< std::string > states;
	for( b2PhysBody* body : task.GetBodies() )
	{
		const b2PhysVec2 position = body->GetOriginPosition();
		const float angle = body->GetRotation();
		unsigned int bits[ 3 ];
		std::memcpy( &bits[ 0 ], &position.x, 4 );
		std::memcpy( &bits[ 1 ], &position.y, 4 );
		std::memcpy( &bits[ 2 ], &angle, 4 );
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		std::ostringstream text;
		text << ( bridge ? bridge->GetName() : std::string( "?" ) ) << " " << bits[ 0 ] << " " << bits[ 1 ] << " " << bits[ 2 ];
		states.push_back( text.str() );
	}
	return states;
}


// A level played as the gameplay object plays it: a physics task, a mouse
// controller on it and a recorder or player, stepped in the gameplay's
// order on a clock in the caller's hand.
class CReplayRun
{
public:
	explicit CReplayRun(vorn::CPlaybackTimer* clock) : myClock( clock ) {}
	~CReplayRun() { End(); }

	// A fresh level from the element (released here) or else the file, a
	// controller in the test's colour on it, and the playback object.
	bool Start(IPlayback* object, vorn::CXmlNode* levelElement, const std::string& levelFile)
	{
		End();
		task.reset( new CPhysicsTask );
		bool loaded = true;
		if( levelElement )
		{
			task->LoadLevelXml( levelElement );
			vorn::ReleaseXmlNode( levelElement );
		}
		else
		{
			loaded = task->LoadLevel( levelFile );
		}
		controller.reset( new CMouseController );
		controller->SetPhysicsTask( task.get() );
		controller->SetDrawColor( Color( 200, 10, 20, 255 ) );
		playback.reset( object );
		if( playback )
		{
			playback->SetMouseController( controller.get() );
			playback->Start( levelFile );
		}
		myClock->SetTime( myClock->GetTime() + 1000 );
		return loaded;
	}

	void End()
	{
		playback.reset();
		controller.reset();
		task.reset();
	}

	// One simulation step of 17 ms; the application clock moves by the
	// given time (17 ms as the step, or none at all).
	void Step(unsigned int clockMs = 17)
	{
		myClock->SetTime( myClock->GetTime() + clockMs );
		task->Update( 0.017f );
		controller->Update();
		if( playback )
			playback->Tick();
	}

	// Steps until the level ends or the budget is spent; the steps taken,
	// or -1 when the level did not end. After each step the script may act.
	int Run(int budget, const std::function< void( int ) >& script = std::function< void( int ) >())
	{
		for( int step = 1; step <= budget; ++step )
		{
			Step();
			if( task->IsLevelEnd() )
				return step;
			if( script )
				script( step );
		}
		return -1;
	}

	void MoveTo(const CFloatPoint& point) { controller->OnMouseMoveClamped( point ); }

	void Draw(const std::vector< CFloatPoint >& points)
	{
		MoveTo( points.front() );
		controller->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
		for( size_t i = 1; i < points.size(); ++i )
			MoveTo( points[ i ] );
		controller->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
	}

	// A box of the side (pixels) drawn round from its top left corner.
	void DrawBox(const CFloatPoint& corner, float side)
	{
		std::vector< CFloatPoint > box;
		const float step = side / 8.0f;
		for( int i = 0; i <= 8; ++i )
			box.push_back( CFloatPoint( corner.x + step * i, corner.y ) );
		for( int i = 1; i <= 8; ++i )
			box.push_back( CFloatPoint( corner.x + side, corner.y + step * i ) );
		for( int i = 1; i <= 8; ++i )
			box.push_back( CFloatPoint( corner.x + side - step * i, corner.y + side ) );
		for( int i = 1; i <= 8; ++i )
			box.push_back( CFloatPoint( corner.x, corner.y + side - step * i ) );
		Draw( box );
	}

	// A click with the left button on the ball: a kick to the right.
	void KickBall()
	{
		const b2PhysVec2 ball = task->GetBallPosition();
		MoveTo( Screen( ball.x, ball.y ) );
		controller->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
		controller->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
	}

	std::unique_ptr< CPhysicsTask > task;
	std::unique_ptr< CMouseController > controller;
	std::unique_ptr< IPlayback > playback;

private:
	vorn::CPlaybackTimer* myClock;
};

} // namespace test
} // namespace quillo

#endif
