// Task type "gameplayprobe", the baseline of the game task's frame benchmark
// (game_task_frame.sh): built into a copy of the program, it owns a gameplay
// object and nothing else of the game. It hands it every pointer event of
// the mouse, updates it once per frame and runs on it the lines of its
// namespace that it does not know itself (so a level's "Game::" lines reach
// the gameplay's console when the task is started under the name Game). Its
// own lines:
//   LoadLevel(file)  loads the level
//   Report()         logs the drawn bodies, pins, rope pieces and the ball
// and it logs what the player makes (with the drawing colour), kicks and
// reaches as it happens.
#include <cstdio>
#include <string>

#include "quillo_full/camera.h"
#include "quillo_full/gameplay.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/strokedrawer.h"
#include "quillo_full/userpin.h"
#include "quillo_full/userpincontainer.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/mouseable.h"
#include "vorn/log.h"
#include "vorn/mouse.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/tasks/task.h"
#include "vorn/tasks/taskfactory.h"

namespace quillo {
namespace {

void Note(const std::string& text)
{
	vorn::CLog::GetSingleton()->Print( "GameplayProbe - " + text + "\n" );
}

std::string Number(float value)
{
	char text[ 32 ];
	std::snprintf( text, sizeof( text ), "%.2f", value );
	return text;
}

class CTaskGameplayProbe : public vorn::CTask, public vorn::CMouseableImpl, public IPhysicsTaskListener
{
public:
	~CTaskGameplayProbe() override { Stop(); }

	using vorn::CTask::Init;
	bool Init() override
	{
		vorn::Gfx::SetCamera( CCamera::GetSingleton()->GetTransformer() );
		myGameplay = new CQuilloGameplay;
		myGameplay->GetPhysicsTask()->AddListener( this );
		vorn::CMouse::GetSingleton()->AddGlobalMouseable( this );
		myConsole = vorn::CApplicationFactory::GetSingleton()->CreateConsole();
		myConsole->RegisterCommand( "LoadLevel", &myLoadLevel );
		myConsole->RegisterCommand( "Report", &myReport );
		return true;
	}

	void Update() override
	{
		if( myGameplay )
			myGameplay->Update();
	}

	void OnKill() override { Stop(); }

	bool HandleConsoleCommand(const std::string& line) override
	{
		if( myConsole == nullptr || myGameplay == nullptr )
			return true;
		const std::string answer = myConsole->Execute( line, false );
		// Lines that are none of the probe's own are the level's.
		if( answer == line )
			myGameplay->RunScript( line );
		return true;
	}

	void OnMouseMove(int x, int y) override
	{
		if( myGameplay )
			myGameplay->OnMouseMove( x, y );
	}
	void OnMouseButtonDown(int button) override
	{
		if( myGameplay )
			myGameplay->OnMouseButtonDown( button );
	}
	void OnMouseButtonUp(int button) override
	{
		if( myGameplay )
			myGameplay->OnMouseButtonUp( button );
	}

	void OnObjectDrawn(int kind, const CFloatPoint& position) override
	{
		// Told before the controller picks the next colour: the stroke's own.
		const Color color = myGameplay->GetMouseController()->GetStrokeDrawer()->GetColor();
		Note( "drawn kind " + std::to_string( kind ) + " at " + Number( position.x ) + " " + Number( position.y ) + " colour "
			+ std::to_string( color.r ) + " " + std::to_string( color.g ) + " " + std::to_string( color.b ) );
	}
	void OnDrawPin() override { Note( "pin drawn" ); }
	void OnDrawRope() override { Note( "rope drawn" ); }
	void OnBallClickLeft() override { Note( "ball kicked to the right" ); }
	void OnBallClickRight() override { Note( "ball kicked to the left" ); }
	void OnLevelEnd() override
	{
		if( !myLevelEndSeen )
			Note( "level end" );
		myLevelEndSeen = true;
	}

private:
	void Stop()
	{
		if( vorn::CMouse::HasSingleton() )
			vorn::CMouse::GetSingleton()->RemoveGlobalMouseable( this );
		delete myConsole;
		myConsole = nullptr;
		if( myGameplay )
			myGameplay->GetPhysicsTask()->RemoveListener( this );
		delete myGameplay;
		myGameplay = nullptr;
	}

	void Report()
	{
		CPhysicsTask* task = myGameplay->GetPhysicsTask();
		int pieces = 0;
		for( b2PhysBody* body : task->GetBodies() )
		{
			const CQuilloGraphicsBridge* bridge = GetBridge( body );
			if( bridge == nullptr )
				continue;
			if( bridge->NameContains( "da_rope_" ) )
			{
				++pieces;
				const b2PhysVec2 at = body->GetCenterPosition();
				const vorn::CSprite* sprite = bridge->GetMainSprite().Get();
				Note( "rope piece at " + Number( at.x ) + " " + Number( at.y ) + ( sprite ? " drawn at " + std::to_string( sprite->GetCenterPos().x ) + " "
					+ std::to_string( sprite->GetCenterPos().y ) + " size " + std::to_string( sprite->GetRect().w ) + "x" + std::to_string( sprite->GetRect().h ) : " without picture" ) );
				continue;
			}
			if( !bridge->NameContains( "removeable" ) )
				continue;
			const b2PhysVec2 at = body->GetCenterPosition();
			const b2PhysVec2 speed = body->GetLinearVelocity();
			Note( "body kind " + std::to_string( bridge->GetShapeKind() ) + " at " + Number( at.x ) + " " + Number( at.y ) + " speed "
				+ Number( speed.x ) + " " + Number( speed.y ) + " turned " + Number( body->GetRotation() ) );
		}
		for( const CUserPin* pin : task->GetUserPins()->GetPins() )
		{
			int ropes = 0;
			for( b2PhysBody* body : pin->GetAttachedBodies() )
				ropes += GetBridge( body ) && GetBridge( body )->NameContains( "da_rope_" );
			Note( "pin at " + Number( pin->GetPosition().x ) + " " + Number( pin->GetPosition().y ) + " holds "
				+ std::to_string( pin->GetAttachedBodies().size() ) + " bodies, rope pieces " + std::to_string( ropes ) );
		}
		const b2PhysVec2 ball = task->GetBallPosition();
		Note( "ball at " + Number( ball.x ) + " " + Number( ball.y ) );
		Note( "pins " + std::to_string( task->GetUserPins()->GetPins().size() ) + ", rope pieces " + std::to_string( pieces ) );
	}

	class CLoadLevelCommand : public vorn::CConsoleCommand
	{
	public:
		explicit CLoadLevelCommand(CTaskGameplayProbe* owner) : myOwner( owner ) {}
		std::string Execute() override { return "Error - LoadLevel( file ) requires one parameter."; }
		std::string Execute(const vorn::CConsoleArgs* args) override
		{
			if( args == nullptr || args->Count() < 1 )
				return Execute();
			myOwner->myGameplay->LoadLevel( args->GetString( 0 ) );
			Note( "level loaded" );
			return std::string();
		}

	private:
		CTaskGameplayProbe* myOwner;
	};

	class CReportCommand : public vorn::CConsoleCommand
	{
	public:
		explicit CReportCommand(CTaskGameplayProbe* owner) : myOwner( owner ) {}
		std::string Execute() override
		{
			myOwner->Report();
			return std::string();
		}
		std::string Execute(const vorn::CConsoleArgs*) override { return Execute(); }

	private:
		CTaskGameplayProbe* myOwner;
	};

	CQuilloGameplay* myGameplay = nullptr;
	vorn::CConsole* myConsole = nullptr;
	bool myLevelEndSeen = false;
	CLoadLevelCommand myLoadLevel{ this };
	CReportCommand myReport{ this };
};

vorn::CTaskRegistration< CTaskGameplayProbe > ourRegistration( "gameplayprobe" );

} // namespace
} // namespace quillo
