#ifndef QUILLO_PARTICLECOMMANDS_H
#define QUILLO_PARTICLECOMMANDS_H

#include <string>

#include "quillo_full/gameplaycommand.h"

namespace quillo {

// The script commands that start particle effects ("smoke", "fire",
// "explosion", "zetor") in the level's particle system.

// "PlayParticleEffect( position.x, position.y, effect_name )", at a point of
// the screen.
class CPlayParticleEffectCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "PlayParticleEffectOnElement( element_id, effect_name )", where the body
// is.
class CPlayParticleEffectOnElementCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

// "AddParticlesToBody( body_id, effect_name, time_out[, offset.x,
// offset.y] )": from now on the effect at the body (offset in its frame)
// whenever more than time_out ms have passed.
class CAddParticlesToBodyCommand : public CGameplayCommand
{
public:
	using CGameplayCommand::CGameplayCommand;
	std::string Execute(const vorn::CConsoleArgs* args) override;
	std::string Execute() override;
};

} // end of namespace quillo

#endif
