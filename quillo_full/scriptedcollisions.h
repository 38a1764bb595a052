#ifndef QUILLO_SCRIPTEDCOLLISIONS_H
#define QUILLO_SCRIPTEDCOLLISIONS_H

#include <string>
#include <vector>

#include "quillo_full/collisionlistener.h"

namespace quillo {

// One rule of a body's scripted collisions: when the impact of a contact
// with a body the player may erase lies within the limits (and the rule's
// time-out has passed), its script runs.
struct CScriptedCollisionRule
{
	enum
	{
		LIMIT_ANY = 0,
		LIMIT_BETWEEN = 1,
		LIMIT_BELOW_MIN = 2,
		LIMIT_ABOVE_MAX = 3
	};

	// Any other limit type never matches.
	bool Matches(float impact) const;
	// The limits from their texts: a number, or the name of a gameplay
	// option ("rocketImpactThreshold"); anything else is 0.
	void ComputeLimits();

	int myLimitType = LIMIT_ANY;
	std::string myMinImpactText = "0";
	std::string myMaxImpactText = "0";
	float myMinImpact = 0;
	float myMaxImpact = 0;
	// ms of level time (levelclock.h); 0 fires on every contact.
	unsigned int myTimeOut = 0;
	unsigned int myLastFireTime = 0;
	// A rule that has not fired yet fires at its first match.
	bool myFired = false;
	std::string myScript;
};

// The collision rules of a body: the first rule that matches a contact runs
// its script on the script console, with the body as the current collision
// body, so that timed lines it queues go when the body goes.
class CScriptedCollisions : public ICollisionListener
{
public:
	CScriptedCollisions() {}
	~CScriptedCollisions() override;

	std::string GetTypeName() const override { return "scripted"; }
	// Every rule may fire again at once.
	void Reset() override;
	void OnCollision(b2PhysBody* other, float impact, const b2PhysVec2& point) override;
	// The text between "[UID]" and "[/UID]" in every script becomes the id.
	void SetId(int id) override;
	// One "OnCollision" per rule: the attributes "limit_type", "min_impact",
	// "max_impact", "time_out" and the child "ExecuteScript".
	void Serialize(vorn::CXmlSerializer& xml) override;

	const std::vector< CScriptedCollisionRule* >& GetRules() const { return myRules; }
	// Takes ownership.
	void AddRule(CScriptedCollisionRule* rule);

private:
	CScriptedCollisions(const CScriptedCollisions&) = delete;
	CScriptedCollisions& operator=(const CScriptedCollisions&) = delete;

	void DeleteRules();

	std::vector< CScriptedCollisionRule* > myRules;
};

} // end of namespace quillo

#endif
