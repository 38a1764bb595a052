#ifndef QUILLO_PARTICLE_H
#define QUILLO_PARTICLE_H

#include <vector>

#include "vorn/gfx/sprite.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

typedef vorn::CSmartPtr< vorn::CSprite > CSpritePtr;
typedef vorn::math::CVector2< float > CParticleVector;

// One short-lived sprite that moves, turns, grows, fades and changes colour
// on its own (smoke, fire, sparks). Positions are screen pixels.
//
// The particle keeps its own exact centre, angle, scale and colour and hands
// them to the sprite at every update: the sprite places itself on whole
// pixels, so a slow particle that moved its sprite by its own rounded
// position would never leave the pixel it started on. Whoever makes a
// particle places (SetCenterPos) and colours its sprite first; the particle
// starts from there and from then on keeps the middle of the picture as
// drawn, at its scale, on its position.
class CParticle
{
public:
	explicit CParticle(const CSpritePtr& sprite);
	// Plays "death" first when asked to.
	virtual ~CParticle();

	// Takes the new sprite and the defaults of every setting except
	// recyclable and priority, as a particle taken from the pool is reused.
	void Reset(const CSpritePtr& sprite);

	// One step of dt seconds: colour, position, turn, growth, then drag and
	// acceleration (the motion of this step uses the velocity of the last).
	// Without a sprite nothing happens, and the particle never dies by age.
	virtual void Update(float dt);

	// Plays "death" when asked to and lets the sprite go; the particle stays.
	void ReleaseSprite();

	const CSpritePtr& GetSprite() const { return mySprite; }
	const CParticleVector& GetPosition() const { return myPosition; }
	float GetAngle() const { return myAngle; }
	const CParticleVector& GetScale() const { return myScale; }
	// Red, green, blue and alpha in 0..1.
	const std::vector< float >& GetColor() const { return myColor; }

	bool myDead;
	float myAge;
	float myLifeTime;
	float myAlphaRate;
	float myColorRates[ 3 ];
	CParticleVector myVelocity;
	float mySpin;
	CParticleVector myScaleVelocity;
	float myDrag;
	// 0 or more: the sprite's own alpha (a byte, apart from the colour's
	// alpha) is set from it at every update.
	float myFixedAlpha;
	bool myOrientToVelocity;
	bool myDeathAnimation;
	CParticleVector myAcceleration;
	bool myRecyclable;
	// 1 or more: never culled while alive.
	int myPriority;

protected:
	// The defaults of a new particle, except recyclable and priority.
	void SetDefaults();
	// The sprite's centre, angle, scale and colour as the particle's own.
	void TakeSpriteState();

	CSpritePtr mySprite;
	CParticleVector myPosition;
	float myAngle;
	CParticleVector myScale;
	std::vector< float > myColor;

private:
	CParticle(const CParticle&) = delete;
	CParticle& operator=(const CParticle&) = delete;
};

// A particle that bounces on, or dies at, a floor line through a point at
// an angle. Never recycled.
class CPhysicsParticle : public CParticle
{
public:
	explicit CPhysicsParticle(const CSpritePtr& sprite);

	void Update(float dt) override;

	CParticleVector myFloorPoint;
	float myFloorAngle;
	bool myBounce;
	float myRestitution;
	bool myDieOnFloor;
	bool myKeepFloorVelocity;
};

} // end of namespace quillo

#endif
