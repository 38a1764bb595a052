#ifndef QUILLO_PARTICLESYSTEM_H
#define QUILLO_PARTICLESYSTEM_H

#include <vector>

#include "quillo_full/particle.h"
#include "vorn/utils/containers/staticarray/staticarray.h"

namespace quillo {

// The live particles of a level: updated every simulation step, culled at
// random once there are too many, and kept in a pool when they end so that
// effects reuse them instead of allocating during play.
class CParticleSystem
{
public:
	enum { POOL_SIZE = 2048 };
	// The pool takes no more than this many particles; further finished
	// particles are deleted.
	enum { POOL_LIMIT = POOL_SIZE - 2 };

	CParticleSystem();
	// Deletes the live and the pooled particles.
	~CParticleSystem();

	// Moves every live particle on by ms. Dead particles leave; while there
	// are more than the live cap, particles below priority 1 leave at random
	// too, so that one update removes at most the excess by culling.
	void Update(unsigned int ms);

	// A pooled particle with the sprite, or a new one; not yet live. When
	// the live list is over its cap, a random live particle below priority
	// 1 makes room first.
	CParticle* ObtainParticle(const CSpritePtr& sprite);
	// A particle made live with these settings; the caller sets the others.
	// A particle of negative priority is not added while the live list is
	// over its cap: the answer is then the dummy, whose settings nobody
	// reads, and the sprite may be empty.
	CParticle& AddParticle(const CSpritePtr& sprite, float lifeTime, const CParticleVector& velocity, float spin, int priority);
	// Whether AddParticle would hand out the dummy for this priority.
	bool WouldDrop(int priority) const;
	// Appends an obtained particle to the live list.
	void AddLive(CParticle* particle);

	// Into the pool without its sprite when it may be reused and the pool
	// has room, deleted otherwise; nothing for the dummy.
	void Recycle(CParticle* particle);
	// Every live particle is recycled.
	void Clear();

	int GetLiveCount() const { return static_cast< int >( myLive.size() ); }
	int GetPooledCount() const { return myPool.GetPosition(); }
	int GetPeakCount() const { return myPeakCount; }
	int GetMaxLive() const { return myMaxLive; }
	void SetMaxLive(int maxLive) { myMaxLive = maxLive; }
	const std::vector< CParticle* >& GetLive() const { return myLive; }
	const CParticle& GetDummy() const { return myDummy; }

private:
	CParticleSystem(const CParticleSystem&) = delete;
	CParticleSystem& operator=(const CParticleSystem&) = delete;

	// The live particle at the index leaves: recycled, and the last live
	// particle takes its place.
	void RemoveLiveAt(size_t index);

	int myPeakCount;
	int myMaxLive;
	std::vector< CParticle* > myLive;
	// Used as a stack: the push position is the number of pooled particles.
	vorn::CStaticArrayWithPush< CParticle*, POOL_SIZE > myPool;
	CPhysicsParticle myDummy;
};

} // end of namespace quillo

#endif
