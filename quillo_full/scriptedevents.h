#ifndef QUILLO_SCRIPTEDEVENTS_H
#define QUILLO_SCRIPTEDEVENTS_H

#include <list>
#include <map>
#include <string>
#include <vector>

#include "quillo_full/utils/levelstats.h"
#include "quillo_full/particlesystem.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/tutorialrunner.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

class CBodyParticleEmitter;

// A script due at a level time. A script queued while a collision rule ran
// belongs to that rule's body and goes with it. The game's own scripts (the
// automated test run) run on the main console, everything else on the
// script console.
struct CDelayedScript
{
	unsigned int myTime = 0;
	std::string myScript;
	b2PhysBody* myBody = nullptr;
	bool myTrusted = false;
};

// The part of a level that runs scripts over time: the level's event scripts
// (at start-up, at the level's end, whenever the player draws an object),
// the queue of timed scripts, the effects repeated at bodies, the level's
// particles and statistics, and the link to a running tutorial. Level time
// is simulation time: it starts at 0 with every load and only goes on while
// the simulation steps. Every script of the level runs on the script
// console, each of its lines as a line of its own.
//
// The physics task owns one and tells it, as one of its listeners, of the
// passing steps, of bodies that leave and of the level's end.
class CScriptedEvents : public IPhysicsTaskListener
{
public:
	enum
	{
		EVENT_NONE = 0,
		EVENT_STARTUP = 1,
		EVENT_LEVELEND = 2,
		EVENT_DRAWANOBJECT = 3
	};

	// "event_startup", "event_levelend", "event_drawanobject"; any other
	// name is 0, whose name is empty.
	static int EventFromName(const std::string& name);
	static std::string EventName(int code);

	CScriptedEvents();
	~CScriptedEvents() override;

	// Empties the scripts, the queue, the emitters and the particles, sets
	// the level time to 0 and resets the statistics.
	void Clear();

	// The level's "Events" element: one "OnEvent" with its "event" name and
	// an "ExecuteScript" per stored script; the first script of an event
	// wins.
	void Serialize(vorn::CXmlSerializer& xml);

	void FireEvent(int code);
	// The start-up scripts, then (with the debug option) the automated test
	// run; the statistics start afresh.
	void OnStartup();
	void OnLevelEnd() override;
	// The player drew an object of the recognised kind.
	void OnDrawObject(int kind);
	// The player's actions, as the physics task tells them: counted in the
	// statistics and told to the tutorial.
	void OnDrawRope() override;
	void OnEraseObject() override;
	void OnDrawPin() override;
	void OnBallClickLeft() override;
	void OnBallClickRight() override;
	// The ball was carried up by drawings: counted.
	void OnDrawingUnderTheBall() override;

	// The event keeps an empty script; an unknown name does nothing.
	void ClearEvent(const std::string& name);
	const std::map< int, std::string >& GetEventScripts() const { return myEventScripts; }

	// Due the level time plus ms from now; among equal due times the
	// earlier queued runs first. Bound to the body of the collision rule
	// running, if one is.
	void AddDelayedScript(const std::string& script, unsigned int ms, bool trusted = false);
	// Due at that level time; nothing when it has passed.
	void SetTimeAt(const std::string& script, unsigned int time, bool trusted = false);
	void ClearDelayed();
	const std::list< CDelayedScript >& GetDelayed() const { return myDelayed; }

	// The effect at the body, offset in its frame, whenever more than the
	// interval has passed.
	void AddBodyEmitter(b2PhysBody* body, const std::string& effect, unsigned int interval, const CParticleVector& offset);
	int GetEmitterCount() const { return static_cast< int >( myEmitters.size() ); }

	// Lets go of the body: its queued scripts and emitters go, and its
	// collision rules may fire again at once.
	void OnBodyRemoved(b2PhysBody* body) override;

	// One simulation step of ms: the due scripts, the emitters, the
	// particles and the play time of the game in progress.
	void Update(unsigned int ms);
	unsigned int GetTime() const { return myTime; }

	// The statistics with the level time as their play time.
	CLevelStats& GetLevelStats();
	CParticleSystem& GetParticleSystem() { return myParticles; }

	// The game task's tutorial, told of the player's actions; an empty
	// handle for none.
	void SetTutorialRunner(const vorn::CSmartPtr< ITutorialRunner >& runner);

	// The physics task's moments.
	void OnObjectDrawn(int kind, const CFloatPoint& position) override { OnDrawObject( kind ); }
	void OnLevelTime(int ms) override;
	void OnWorldReset() override { Clear(); }

private:
	CScriptedEvents(const CScriptedEvents&) = delete;
	CScriptedEvents& operator=(const CScriptedEvents&) = delete;

	void RunDelayed(const CDelayedScript& entry);
	void ResetStats();
	void QueueAutomatedTestRun();
	ITutorialRunner* GetRunner() const;

	std::map< int, std::string > myEventScripts;
	std::list< CDelayedScript > myDelayed;
	unsigned int myTime;
	CLevelStats myStats;
	std::vector< CBodyParticleEmitter* > myEmitters;
	CParticleSystem myParticles;
	vorn::CSmartPtr< ITutorialRunner > myTutorialRunner;
	// Set by the destructor when a script run by Update deletes this object
	// (the level ends under it), so that Update stops at once.
	bool* myDestroyedFlag;
};

// The body whose collision rule is running its script, or null: timed
// scripts queued meanwhile belong to it.
b2PhysBody* GetCurrentCollisionBody();
void SetCurrentCollisionBody(b2PhysBody* body);

} // end of namespace quillo

#endif
