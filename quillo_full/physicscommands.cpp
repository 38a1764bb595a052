/*
 * Runs the script commands that act on physics bodies through the current physics task. A command
 * checks its arguments, looks up the body by id where it names one, and passes the work to the
 * task, the body or its graphics bridge. The answer is an empty string on success and error text
 * otherwise; the Execute without arguments supplies the usage text, except for the removal of all
 * bodies, where it is the command itself. Commands that name a body fail without a task, while
 * explosions at a point, the removal of all bodies and the switch for constant forces quietly do
 * nothing.
 */
#include "quillo_full/physicscommands.h"

#include "quillo_full/constantforce.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/physicstask.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace quillo {

namespace {

// A missing task looks like an unknown body. Callers rely on this: once they hold a body, the task
// is known to exist, so they use it without another test.
b2PhysBody* FindBody(CPhysicsTask* task, const std::string& id)
{
	return task ? task->FindBody( id ) : nullptr;
}

const char* const notFound = "Error - Couldn't find body with id: ";

} // end of anonymous namespace

std::string CPhysicsSetPropertyCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 3 )
		return Execute();
	const std::string id = Text( args, 0 );
	const std::string property = Text( args, 1 );
	// For the two damping properties the body stores one minus this number, so 0.1 from the script
	// becomes 0.9 in the body. The velocities are taken as given.
	const float value = Number( args, 2 );
	// Only linearVelocity uses the fourth argument, as its y, so the count check does not ask for
	// it.
	const float value2 = Number( args, 3 );

	b2PhysBody* body = FindBody( GetPhysicsTask(), id );
	if( body == nullptr )
		return notFound + id;
	// The body is neither woken nor otherwise touched.
	if( property == "linearDamping" )
		body->m_linearDamping = 1.0f - value;
	else if( property == "angularDamping" )
		body->m_angularDamping = 1.0f - value;
	else if( property == "angularVelocity" )
		body->SetAngularVelocity( value );
	else if( property == "linearVelocity" )
		body->SetLinearVelocity( b2PhysVec2( value, value2 ) );
	else
		return "Error - Unknown property: " + property;
	return std::string();
}

std::string CPhysicsSetPropertyCommand::Execute()
{
	return "Error - PhysicsSetProperty( object_id, property, value ) requires at least couple of parameters.";
}

std::string CPhysicsSetCollisionBetweenCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 3 )
		return Execute();
	// The flag is checked before the bodies are looked up, so a wrong type is reported even when
	// the ids are unknown too. Zero stands for false and other numbers for true.
	if( !IsNumber( args, 2 ) )
		return "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) collide wasn't a boolean value";
	CPhysicsTask* task = GetPhysicsTask();
	const std::string first = Text( args, 0 );
	b2PhysBody* body1 = FindBody( task, first );
	if( body1 == nullptr )
		return "Error - PhysicsSetCollisionBetween( object1, object_id2, collide ) couldn't find object with id: " + first;
	const std::string second = Text( args, 1 );
	b2PhysBody* body2 = FindBody( task, second );
	if( body2 == nullptr )
		return "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) couldn't find object with id: " + second;
	task->SetCollisionBetween( body1, body2, Number( args, 2 ) != 0 );
	return std::string();
}

std::string CPhysicsSetCollisionBetweenCommand::Execute()
{
	return "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) requires at least couple of parameters.";
}

std::string CPhysicsRemoveAllJointsCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 1 )
		return Execute();
	const std::string id = Text( args, 0 );
	b2PhysBody* body = FindBody( GetPhysicsTask(), id );
	if( body == nullptr )
		return "Error - PhysicsRemoveAllJoints( object_id ) couldn't find object with id: " + id;
	GetPhysicsTask()->RemoveAllJoints( body );
	return std::string();
}

std::string CPhysicsRemoveAllJointsCommand::Execute()
{
	return "Error - PhysicsRemoveAllJoints( object_id ) requires at least one parameter.";
}

std::string CPhysicsRemoveAJointCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 1 )
		return Execute();
	const std::string id = Text( args, 0 );
	b2PhysBody* body = FindBody( GetPhysicsTask(), id );
	if( body == nullptr )
		return "Error - PhysicsRemoveAJoint( object_id ) couldn't find object with id: " + id;
	GetPhysicsTask()->RemoveAJoint( body );
	return std::string();
}

std::string CPhysicsRemoveAJointCommand::Execute()
{
	return "Error - PhysicsRemoveAJoint( object_id ) requires at least one parameter.";
}

std::string CPhysicsRenameObjectCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 2 )
		return Execute();
	const std::string id = Text( args, 0 );
	b2PhysBody* body = FindBody( GetPhysicsTask(), id );
	if( body == nullptr )
		return "Error - PhysicsRenameObject( object_id, object_new_id ) couldn't find an object with id: " + id;
	// The name is set on the graphics bridge and not on the body, so a body without a bridge can
	// be found but not renamed.
	CQuilloGraphicsBridge* bridge = GetBridge( body );
	if( bridge == nullptr )
		return "Error - PhysicsRenameObject( object_id, object_new_id ) couldn't complete the task.";
	bridge->SetName( Text( args, 1 ) );
	return std::string();
}

std::string CPhysicsRenameObjectCommand::Execute()
{
	return "Error - PhysicsRenameObject( object_id, object_new_id ) requires at least two parameters.";
}

std::string CPhysicsAddExplosionCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 4 || !IsNumber( args, 0 ) || !IsNumber( args, 1 ) || !IsNumber( args, 2 ) || !IsNumber( args, 3 ) )
		return Execute();
	// Without a task a valid call ends quietly with the empty string; there is no body here whose
	// lookup could fail.
	if( CPhysicsTask* task = GetPhysicsTask() )
		task->AddExplosion( CFloatPoint( Number( args, 0 ), Number( args, 1 ) ), Number( args, 2 ), Number( args, 3 ) );
	return std::string();
}

std::string CPhysicsAddExplosionCommand::Execute()
{
	return "Error - PhysicsAddExplosion( position.x, position.y, radius, force ) requires at least couple of parameters.";
}

std::string CPhysicsExplodeObjectCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 3 || !IsText( args, 0 ) || !IsNumber( args, 1 ) || !IsNumber( args, 2 ) )
		return Execute();
	const std::string id = Text( args, 0 );
	b2PhysBody* body = FindBody( GetPhysicsTask(), id );
	if( body == nullptr )
		return "Error - PhysicsExplodeObject(), couldn't find object with id: " + id;
	// A copy, not a reference, so the explosion uses the centre the body has now. It is added
	// before ResetBody runs, so nothing that call does to the body can shift the point.
	const b2PhysVec2 position = body->GetCenterPosition();
	GetPhysicsTask()->AddExplosion( CFloatPoint( position.x, position.y ), Number( args, 1 ), Number( args, 2 ) );
	GetPhysicsTask()->ResetBody( body );
	return std::string();
}

std::string CPhysicsExplodeObjectCommand::Execute()
{
	return "Error - PhysicsExplodeObject( object_id, radius, force ) requires at least couple of parameters.";
}

// Needs no arguments, so this overload does the work where its neighbours return usage text.
std::string PhysicsRemoveAllBodiesCommand::Execute()
{
	if( CPhysicsTask* task = GetPhysicsTask() )
		task->RemoveAllBodies();
	return std::string();
}

std::string CPhysicsAddConstantForceCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 3 )
		return Execute();
	// The seventh argument is optional, so its type matters only when it is present.
	if( Count( args ) >= 7 && !IsNumber( args, 6 ) )
		return "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, angular_force, apply_pos.x, apply_pos.y, is_relative ) is_relative wasn't a boolean value";
	const std::string id = IsText( args, 0 ) ? Text( args, 0 ) : std::string();
	b2PhysBody* body = FindBody( GetPhysicsTask(), id );
	if( body == nullptr )
		return notFound + id;
	const b2PhysVec2 force( Number( args, 1 ), Number( args, 2 ) );
	const float angular = Number( args, 3 );
	const b2PhysVec2 point( Number( args, 4 ), Number( args, 5 ) );
	// Left out, the flag counts as true: a call with just an id and two force components, three
	// arguments, gives a relative force. Given as 0 it is false.
	const bool relative = Count( args ) < 7 || Number( args, 6 ) != 0;
	// Allocated after the last check, so a failed call leaves nothing to delete. The command keeps
	// no pointer to it.
	GetPhysicsTask()->AddConstantForce( new CPhysicsRelativeForce( body, force, angular, point, relative ) );
	return std::string();
}

std::string CPhysicsAddConstantForceCommand::Execute()
{
	return "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, angular_force, apply_pos.x, apply_pos.y, is_relative ) requires at least couple of parameters.";
}

std::string CPhysicsSetUseConstantForcesCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 1 )
		return Execute();
	// With no task the setting is not kept for later; it is dropped.
	if( CPhysicsTask* task = GetPhysicsTask() )
		task->SetUseConstantForces( TruncatedYes( args, 0 ) );
	return std::string();
}

std::string CPhysicsSetUseConstantForcesCommand::Execute()
{
	return "Error - PhysicsSetUseConstantForces( value ) requires at least one parameter.";
}

std::string CPhysicsGfxPlayAnimationCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 2 )
		return Execute();
	const std::string id = Text( args, 0 );
	b2PhysBody* body = FindBody( GetPhysicsTask(), id );
	if( body == nullptr )
		return "Error - PhysicsGfxPlayAnimation( object_id, animation ) couldn't find an object with id: " + id;
	CQuilloGraphicsBridge* bridge = GetBridge( body );
	if( bridge == nullptr )
		return "Error - PhysicsGfxPlayAnimation( object_id, animation ) couldn't complete the task.";
	const std::string animation = Text( args, 1 );
	// A body can have several sprites, and they all get the same animation. Empty ones are passed
	// over, and the answer is the empty string even if none was left to play it.
	for( const CSpritePtr& sprite : bridge->GetSprites() )
		if( sprite.IsValid() )
			sprite->PlayAnimation( animation );
	return std::string();
}

std::string CPhysicsGfxPlayAnimationCommand::Execute()
{
	return "Error - PhysicsGfxPlayAnimation( object_id, animation ) requires at least two parameters.";
}

} // end of namespace quillo
