/*
 * Holds one object per script command and a table that ties each to its name and its console.
 * RegisterCommands walks the table to put the commands on the given console or the script console,
 * and UnregisterCommands walks it again to take them off. Several sets can exist at once and share
 * the script console, so removal goes by the command's address and not by name alone. The count of
 * pushed cursors is shared by all sets as well, which is why Reset is static.
 */
#include "quillo_full/gameplaycommandset.h"

#include "quillo_full/mousecursorstack.h"
#include "quillo_full/scriptconsole.h"

namespace quillo {

namespace {

const int anyCursor = 7;

} // end of anonymous namespace

// Construction only binds the commands to the target; no console knows them until RegisterCommands
// runs. myNot is the one command that takes no target.
CGameplayCommandSet::CGameplayCommandSet(IQuilloGameplayInterface* target) :
	myTutorialStart( target ),
	myCameraLoadAnimation( target ),
	myMenuOpen( target ),
	myOptionsReload( target ),
	myBackgroundAddElement( target ),
	myBackgroundHideElement( target ),
	myBackgroundShowElement( target ),
	myMousePushCursor( target ),
	myMousePopCursor( target ),
	myGameSetLevelEnd( target ),
	myMovieBarsOpen( target ),
	myMovieBarsClose( target ),
	myPhysicsSetProperty( target ),
	myPhysicsSetCollisionBetween( target ),
	myPhysicsRemoveAllJoints( target ),
	myPhysicsRemoveAJoint( target ),
	myPhysicsRenameObject( target ),
	myPhysicsAddExplosion( target ),
	myPhysicsExplodeObject( target ),
	myPhysicsRemoveAllBodies( target ),
	myPhysicsAddConstantForce( target ),
	myPhysicsSetUseConstantForces( target ),
	myPhysicsGfxPlayAnimation( target ),
	myClearEvent( target ),
	myPlayParticleEffect( target ),
	myPlayParticleEffectOnElement( target ),
	myAddParticlesToBody( target ),
	myDebugLoadShape( target ),
	myDebugOpenRecording( target ),
	myRecordingStart( target ),
	myRecordingStop( target ),
	myRecordingPlay( target ),
	mySetTimeout( target ),
	mySetTimeAt( target ),
	myClearTimed( target ),
	myConsole( nullptr )
{
	// The entries point at this object's own members, so they are valid only as long as the set
	// stays where it is; a copied table would still point into the first set.
	myEntries = {
		{ "TutorialStart", &myTutorialStart, false },
		{ "CameraLoadAnimation", &myCameraLoadAnimation, false },
		{ "MenuOpen", &myMenuOpen, false },
		{ "OptionsReload", &myOptionsReload, false },
		{ "BackgroundAddElement", &myBackgroundAddElement, false },
		{ "BackgroundHideElement", &myBackgroundHideElement, false },
		{ "BackgroundShowElement", &myBackgroundShowElement, false },
		{ "MousePushCursor", &myMousePushCursor, false },
		{ "MousePopCursor", &myMousePopCursor, false },
		{ "GameSetLevelEnd", &myGameSetLevelEnd, false },
		{ "MovieBarsOpen", &myMovieBarsOpen, false },
		{ "MovieBarsClose", &myMovieBarsClose, false },
		{ "PhysicsSetProperty", &myPhysicsSetProperty, false },
		{ "PhysicsSetCollisionBetween", &myPhysicsSetCollisionBetween, false },
		{ "PhysicsRemoveAllJoints", &myPhysicsRemoveAllJoints, false },
		{ "PhysicsRemoveAJoint", &myPhysicsRemoveAJoint, false },
		{ "PhysicsRenameObject", &myPhysicsRenameObject, false },
		{ "PhysicsAddExplosion", &myPhysicsAddExplosion, false },
		{ "PhysicsExplodeObject", &myPhysicsExplodeObject, false },
		{ "PhysicsRemoveAllBodies", &myPhysicsRemoveAllBodies, false },
		{ "PhysicsAddConstantForce", &myPhysicsAddConstantForce, false },
		{ "PhysicsSetUseConstantForces", &myPhysicsSetUseConstantForces, false },
		{ "PhysicsGfxPlayAnimation", &myPhysicsGfxPlayAnimation, false },
		{ "ClearEvent", &myClearEvent, false },
		{ "PlayParticleEffect", &myPlayParticleEffect, false },
		{ "PlayParticleEffectOnElement", &myPlayParticleEffectOnElement, false },
		{ "AddParticlesToBody", &myAddParticlesToBody, false },
		{ "DebugLoadShape", &myDebugLoadShape, false },
		{ "DebugOpenRecording", &myDebugOpenRecording, false },
		{ "RecordingStart", &myRecordingStart, false },
		{ "RecordingStop", &myRecordingStop, false },
		{ "RecordingPlay", &myRecordingPlay, false },
		{ "SetTimeout", &mySetTimeout, true },
		{ "SetTimeAt", &mySetTimeAt, true },
		{ "ClearTimed", &myClearTimed, true },
		{ "Not", &myNot, false },
	};
}

// Reads myConsole, so a console that was registered must still be alive here unless
// UnregisterCommands ran earlier.
CGameplayCommandSet::~CGameplayCommandSet()
{
	UnregisterCommands();
}

void CGameplayCommandSet::RegisterCommands(vorn::CConsole* console)
{
	// Must come before myConsole is overwritten: the old console is found through it, and its
	// entries would otherwise keep pointing at this set's commands.
	UnregisterCommands();
	myConsole = console;
	// The newest set's timed commands are the ones the level scripts reach.
	for( const CEntry& entry : myEntries )
	{
		// Either console may be null, and its commands are then left out: with a null console and
		// an existing script console, just the timed commands are registered.
		vorn::CConsole* target = entry.onScriptConsole ? GetScriptConsole() : console;
		if( target )
			target->RegisterCommand( entry.name, entry.command );
	}
}

void CGameplayCommandSet::UnregisterCommands()
{
	// Only the names still holding this set's commands.
	for( const CEntry& entry : myEntries )
	{
		vorn::CConsole* target = entry.onScriptConsole ? GetScriptConsole() : myConsole;
		// If set A registers SetTimeout and set B then registers over it, the lookup during A's
		// removal finds B's command, the addresses differ, and B's stays in place.
		if( target && target->FindCommand( entry.name ) == entry.command )
			target->UnregisterCommand( entry.name );
	}
	// A repeated call then skips the private console, and finds none of this set's commands left
	// on the script console.
	myConsole = nullptr;
}

void CGameplayCommandSet::Reset()
{
	// The count drops before the stack is looked up, so the loop ends even when there is no cursor
	// stack. With a count of 2 it makes two pops and leaves 0, and a further reset does nothing
	// until a script pushes again.
	while( CMousePushCursorCommand::ourPushedCount > 0 )
	{
		--CMousePushCursorCommand::ourPushedCount;
		if( IMouseCursorStack* cursor = GetMouseCursorStack() )
			cursor->PopCursor( anyCursor );
	}
}

} // end of namespace quillo
