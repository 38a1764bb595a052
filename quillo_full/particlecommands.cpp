/*
 * Checks script arguments and turns them into effects in the particle system reached through the
 * scripted events. Bad arguments lead to the Execute without parameters, which returns the usage
 * text; an unknown body gives an error with its id, and success an empty string. A screen point is
 * used as given, a body's centre goes through the camera first, and a body emitter is handed over
 * with the body itself.
 */
#include "quillo_full/particlecommands.h"

#include "quillo_full/camera.h"
#include "quillo_full/particleeffects.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/scriptedevents.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace quillo {

namespace {

const char* const notFound = "Error - Couldn't find body with id: ";

} // end of anonymous namespace

std::string CPlayParticleEffectCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 3 || !IsNumber( args, 0 ) || !IsNumber( args, 1 ) || !IsText( args, 2 ) )
		return Execute();
	// Without scripted events there is no particle system to use: the command does nothing and
	// still returns the empty string. An unknown effect name ends the same way, since
	// PlayParticleEffect ignores it.
	if( CScriptedEvents* events = GetScriptedEvents() )
		PlayParticleEffect( events->GetParticleSystem(), CParticleVector( Number( args, 0 ), Number( args, 1 ) ), Text( args, 2 ) );
	return std::string();
}

std::string CPlayParticleEffectCommand::Execute()
{
	return "Error - PlayParticleEffect( position.x, position.y, effect_name ) requires at least couple of parameters.";
}

std::string CPlayParticleEffectOnElementCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 2 || !IsText( args, 0 ) || !IsText( args, 1 ) )
		return Execute();
	const std::string id = Text( args, 0 );
	CPhysicsTask* task = GetPhysicsTask();
	b2PhysBody* body = task ? task->FindBody( id ) : nullptr;
	if( body == nullptr )
		return notFound + id;
	// The position is read once, so the effect starts where the body is now and does not follow
	// it.
	const b2PhysVec2& world = body->GetCenterPosition();
	const CIntPoint screen = CCamera::GetSingleton()->WorldToScreen( CFloatPoint( world.x, world.y ) );
	if( CScriptedEvents* events = GetScriptedEvents() )
		PlayParticleEffect( events->GetParticleSystem(), CParticleVector( static_cast< float >( screen.x ), static_cast< float >( screen.y ) ), Text( args, 1 ) );
	return std::string();
}

std::string CPlayParticleEffectOnElementCommand::Execute()
{
	return "Error - PlayParticleEffectOnElement( element_id, effect_name ) requires at least couple of parameters.";
}

std::string CAddParticlesToBodyCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 3 || !IsText( args, 0 ) || !IsText( args, 1 ) || !IsNumber( args, 2 ) )
		return Execute();
	const std::string id = Text( args, 0 );
	CPhysicsTask* task = GetPhysicsTask();
	b2PhysBody* body = task ? task->FindBody( id ) : nullptr;
	if( body == nullptr )
		return notFound + id;
	// Arguments 3 and 4 are the optional offset, so the check above leaves them out.
	if( CScriptedEvents* events = GetScriptedEvents() )
		events->AddBodyEmitter( body, Text( args, 1 ), Milliseconds( args->GetNumber( 2 ) ), CParticleVector( Number( args, 3 ), Number( args, 4 ) ) );
	return std::string();
}

std::string CAddParticlesToBodyCommand::Execute()
{
	return "Error - AddParticlesToBody( body_id, effect_name, time_out ) requires at least couple of parameters.";
}

} // end of namespace quillo
