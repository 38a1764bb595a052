#ifndef QUILLO_GAMEPLAYCOMMANDSET_H
#define QUILLO_GAMEPLAYCOMMANDSET_H

#include "quillo_full/eventcommands.h"
#include "quillo_full/particlecommands.h"
#include "quillo_full/physicscommands.h"
#include "quillo_full/recordingcommands.h"
#include "quillo_full/scenecommands.h"
#include <vector>

#include "vorn/basiccommands.h"

namespace quillo {

class IQuilloGameplayInterface;

// Every script command, bound to one gameplay interface. The gameplay's
// private console holds them; the three timed commands go to the script
// console instead, where the level's scripts call them. A set that goes
// takes its commands off both consoles, the timed ones only while they are
// still its own (a newer set may have replaced them).
class CGameplayCommandSet
{
public:
	explicit CGameplayCommandSet(IQuilloGameplayInterface* target);
	~CGameplayCommandSet();

	// Registers the commands under their names; the console is not owned
	// and must outlive the set or unregister it first (Unregister).
	void RegisterCommands(vorn::CConsole* console);
	void UnregisterCommands();

	// Pops every cursor the scripts pushed and did not pop; a level's reset
	// calls it.
	static void Reset();

private:
	CGameplayCommandSet(const CGameplayCommandSet&) = delete;
	CGameplayCommandSet& operator=(const CGameplayCommandSet&) = delete;

	CTutorialStartCommand myTutorialStart;
	CCameraLoadAnimationCommand myCameraLoadAnimation;
	CMenuOpenCommand myMenuOpen;
	COptionsReloadCommand myOptionsReload;
	CBackgroundAddElementCommand myBackgroundAddElement;
	CBackgroundHideElementCommand myBackgroundHideElement;
	CBackgroundShowElementCommand myBackgroundShowElement;
	CMousePushCursorCommand myMousePushCursor;
	CMousePopCursorCommand myMousePopCursor;
	CGameSetLevelEndCommand myGameSetLevelEnd;
	CMovieBarsOpenCommand myMovieBarsOpen;
	CMovieBarsCloseCommand myMovieBarsClose;
	CPhysicsSetPropertyCommand myPhysicsSetProperty;
	CPhysicsSetCollisionBetweenCommand myPhysicsSetCollisionBetween;
	CPhysicsRemoveAllJointsCommand myPhysicsRemoveAllJoints;
	CPhysicsRemoveAJointCommand myPhysicsRemoveAJoint;
	CPhysicsRenameObjectCommand myPhysicsRenameObject;
	CPhysicsAddExplosionCommand myPhysicsAddExplosion;
	CPhysicsExplodeObjectCommand myPhysicsExplodeObject;
	PhysicsRemoveAllBodiesCommand myPhysicsRemoveAllBodies;
	CPhysicsAddConstantForceCommand myPhysicsAddConstantForce;
	CPhysicsSetUseConstantForcesCommand myPhysicsSetUseConstantForces;
	CPhysicsGfxPlayAnimationCommand myPhysicsGfxPlayAnimation;
	CClearEventCommand myClearEvent;
	CPlayParticleEffectCommand myPlayParticleEffect;
	CPlayParticleEffectOnElementCommand myPlayParticleEffectOnElement;
	CAddParticlesToBodyCommand myAddParticlesToBody;
	CDebugLoadShapeCommand myDebugLoadShape;
	CDebugOpenRecordingCommand myDebugOpenRecording;
	CRecordingStartCommand myRecordingStart;
	CRecordingStopCommand myRecordingStop;
	CRecordingPlayCommand myRecordingPlay;
	CSetTimeoutCommand mySetTimeout;
	CSetTimeAtCommand mySetTimeAt;
	CClearTimedCommand myClearTimed;
	vorn::CConsoleCmdNot myNot;

	// Every command with its name, in registration order; the timed ones
	// belong on the script console.
	struct CEntry
	{
		const char* name;
		vorn::CConsoleCommand* command;
		bool onScriptConsole;
	};
	std::vector< CEntry > myEntries;
	vorn::CConsole* myConsole;
};

} // end of namespace quillo

#endif
