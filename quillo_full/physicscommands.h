#ifndef QUILLO_PHYSICSCOMMANDS_H
#define QUILLO_PHYSICSCOMMANDS_H

#include <string>

#include "quillo_full/gameplaycommand.h"

namespace quillo {

// The script commands that act on the bodies of the level's world. Bodies
// are named by the name of their graphics bridge.

// "PhysicsSetProperty( object_id, property, value[, value2] )":
// "linearDamping" and "angularDamping" (the body keeps 1 - value of its
// speed per step), "angularVelocity", "linearVelocity" (value, value2).
class CPhysicsSetPropertyCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "PhysicsSetCollisionBetween( object_id1, object_id2, collide )".
class CPhysicsSetCollisionBetweenCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "PhysicsRemoveAllJoints( object_id )": every pin and link of the body.
class CPhysicsRemoveAllJointsCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "PhysicsRemoveAJoint( object_id )": the first wall pin's joints on it.
class CPhysicsRemoveAJointCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "PhysicsRenameObject( object_id, object_new_id )".
class CPhysicsRenameObjectCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "PhysicsAddExplosion( position.x, position.y, radius, force )", in world
// units.
class CPhysicsAddExplosionCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "PhysicsExplodeObject( object_id, radius, force )": an explosion where
// the body is, and the body itself back to where it started.
class CPhysicsExplodeObjectCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "PhysicsRemoveAllBodies": every body that the player may erase.
class PhysicsRemoveAllBodiesCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute() override;
};

// "PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y,
// angular_force, apply_pos.x, apply_pos.y, is_relative )": a force that
// pushes the body at every step.
class CPhysicsAddConstantForceCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "PhysicsSetUseConstantForces( value )".
class CPhysicsSetUseConstantForcesCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "PhysicsGfxPlayAnimation( object_id, animation )": every sprite of the
// body plays it.
class CPhysicsGfxPlayAnimationCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

} // end of namespace quillo

#endif
