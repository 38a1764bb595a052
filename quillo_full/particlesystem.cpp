/*
 * Owns the particles of running effects and moves them between two stores: the live list, which is
 * updated, and a pool of finished ones waiting for reuse. A new particle comes from
 * ObtainParticle, gets its settings and joins the live list; its death or an overfull list sends
 * it out again through Recycle. Order in the live list is not kept, so removal fills the gap with
 * the last entry. The cap on live particles is soft, since those of priority 1 or more stay
 * whatever the count.
 */
#include "quillo_full/particlesystem.h"

#include "vorn/utils/random/random.h"

namespace quillo {

CParticleSystem::CParticleSystem() :
	myPeakCount( 0 ),
	myMaxLive( 650 ),
	myDummy( CSpritePtr() )
{
	// Room for a burst of effects without growing during play.
	myLive.reserve( 1024 );
}

CParticleSystem::~CParticleSystem()
{
	for( CParticle* particle : myLive )
		delete particle;
	myLive.clear();
	while( myPool.GetPosition() > 0 )
	{
		delete myPool.Back();
		myPool.Pop();
	}
}

void CParticleSystem::Update(unsigned int ms)
{
	const int live = GetLiveCount();
	int excess = live > myMaxLive ? live - myMaxLive : 0;
	// With 700 live and a cap of 650 the excess is 50 and the chance 100, so a draw from 0 to 700
	// hits about one particle in seven. Deaths by age count against the excess too.
	int chance = 2 * excess;
	const float dt = static_cast< float >( ms ) / 1000.0f;

	size_t i = 0;
	while( i < myLive.size() )
	{
		CParticle* particle = myLive[ i ];
		particle->Update( dt );

		bool leaves = particle->myDead;
		if( excess > 0 )
		{
			const int r = vorn::RandomInt( 0, GetLiveCount() );
			if( r < chance )
				leaves = particle->myPriority < 1 || particle->myDead;
		}

		if( leaves )
		{
			// The last particle moves here and is updated next.
			RemoveLiveAt( i );
			--excess;
			chance -= 2;
		}
		else
		{
			++i;
		}
	}

	if( GetLiveCount() > myPeakCount )
		myPeakCount = GetLiveCount();
}

void CParticleSystem::RemoveLiveAt(size_t index)
{
	CParticle* particle = myLive[ index ];
	myLive[ index ] = myLive.back();
	myLive.pop_back();
	Recycle( particle );
}

void CParticleSystem::Recycle(CParticle* particle)
{
	// The dummy is a member, not a heap object, and deleting it would be undefined.
	if( particle == nullptr || particle == &myDummy )
		return;
	if( particle->myRecyclable && myPool.GetPosition() < POOL_LIMIT )
	{
		particle->ReleaseSprite();
		myPool.Push( particle );
	}
	else
	{
		delete particle;
	}
}

void CParticleSystem::Clear()
{
	for( CParticle* particle : myLive )
		Recycle( particle );
	myLive.clear();
}

CParticle* CParticleSystem::ObtainParticle(const CSpritePtr& sprite)
{
	if( GetLiveCount() > myMaxLive )
	{
		// One try only: if the pick has priority 1 or more, nothing leaves and the list grows.
		const size_t index = static_cast< size_t >( vorn::RandomInt( 0, GetLiveCount() - 1 ) );
		if( myLive[ index ]->myPriority < 1 )
			RemoveLiveAt( index );
	}

	// An empty pool gives nothing; it never wraps round to its far end.
	if( myPool.GetPosition() > 0 )
	{
		CParticle* particle = myPool.Back();
		myPool.Pop();
		particle->Reset( sprite );
		return particle;
	}
	return new CParticle( sprite );
}

bool CParticleSystem::WouldDrop(int priority) const
{
	return priority < 0 && GetLiveCount() > myMaxLive;
}

CParticle& CParticleSystem::AddParticle(const CSpritePtr& sprite, float lifeTime, const CParticleVector& velocity, float spin, int priority)
{
	if( WouldDrop( priority ) )
	{
		myDummy.myPriority = priority;
		myDummy.myLifeTime = lifeTime;
		myDummy.myVelocity = velocity;
		myDummy.mySpin = spin;
		return myDummy;
	}
	CParticle* particle = ObtainParticle( sprite );
	particle->myPriority = priority;
	particle->myLifeTime = lifeTime;
	particle->myVelocity = velocity;
	particle->mySpin = spin;
	AddLive( particle );
	return *particle;
}

void CParticleSystem::AddLive(CParticle* particle)
{
	if( particle && particle != &myDummy )
		myLive.push_back( particle );
}

} // end of namespace quillo
