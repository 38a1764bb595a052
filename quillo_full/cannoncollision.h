#ifndef QUILLO_CANNONCOLLISION_H
#define QUILLO_CANNONCOLLISION_H

#include <string>

#include "quillo_full/collisionlistener.h"

namespace quillo {

// A body that fires: when it touches anything, an explosion goes off at a
// point in its frame after a delay of level time, at most once per delay
// plus a second of level time (the first contact fires). The explosion is a timed script
// line, "SetTimeOut( "Game::PhysicsAddExplosion(x, y, radius, force)",
// time);", on the script console.
class CCannonCollision : public ICollisionListener
{
public:
	std::string GetTypeName() const override { return "cannon"; }
	void Reset() override {}
	void OnCollision(b2PhysBody* other, float impact, const b2PhysVec2& point) override;
	// "RelativePosition" (x, y), "ExplosionRadius", "ExplosionForce",
	// "ExplosionTime" (ms); reading forgets when it last fired.
	void Serialize(vorn::CXmlSerializer& xml) override;

	// The line for an explosion at the world point.
	std::string MakeExplosionLine(const b2PhysVec2& point) const;

	b2PhysVec2 myRelativePosition = b2PhysVec2( 0, 0 );
	float myExplosionRadius = 0;
	float myExplosionForce = 0;
	unsigned int myExplosionTime = 0;

private:
	unsigned int myLastFireTime = 0;
	bool myFired = false;
};

} // end of namespace quillo

#endif
