/*
 * Walks a physics world's body list to find bodies by name, to record the poses they return to,
 * and to fill in missing bounce. Names and reset records are reached through a body's graphics
 * bridge, while bounce sits on its shapes. The changes are made in place, and a null world makes
 * each walk end at once with nothing done.
 */
#include "quillo_full/levelbodies.h"

#include "quillo_full/graphicsbridge.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/resetrecord.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {

const char* const BALL_NAME = "da_ball";
const char* const LAST_LEVEL_VERSION_WITHOUT_RESTITUTION = "1.5.4";

b2PhysBody* FindBodyByName(b2PhysWorld* world, const std::string& name)
{
	if( world == nullptr )
		return nullptr;
	for( b2PhysBody* body = world->GetBodyList(); body; body = body->GetNext() )
	{
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( bridge && bridge->HasName( name ) )
			return body;
	}
	return nullptr;
}

b2PhysBody* FindBall(b2PhysWorld* world)
{
	return FindBodyByName( world, BALL_NAME );
}

void StoreResetPositions(b2PhysWorld* world)
{
	if( world == nullptr )
		return;
	for( b2PhysBody* body = world->GetBodyList(); body; body = body->GetNext() )
	{
		CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( bridge == nullptr )
			continue;
		// Only the ball is given a new record here. Another body without one is passed over by the
		// next test and stores no pose.
		if( bridge->HasName( BALL_NAME ) && bridge->GetResetRecord() == nullptr )
		{
			*vorn::CLog::GetSingleton() << "Somehow there's no reset shit for this one" << std::endl;
			bridge->SetResetRecord( new CResetRecord );
		}
		if( CResetRecord* record = bridge->GetResetRecord() )
		{
			*vorn::CLog::GetSingleton() << "Resetting reset positions" << std::endl;
			record->positionX = body->GetCenterPosition().x;
			record->positionY = body->GetCenterPosition().y;
			record->angle = body->GetRotation();
			record->velocityX = 0;
			record->velocityY = 0;
			record->angularVelocity = 0;
		}
	}
}

void ApplyDefaultRestitution(b2PhysWorld* world, bool oldLevel)
{
	if( world == nullptr )
		return;
	const COptionsGameplay& options = GameplayOptions();
	for( b2PhysBody* body = world->GetBodyList(); body; body = body->GetNext() )
	{
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( bridge == nullptr )
			continue;
		const bool isBall = bridge->HasName( BALL_NAME );
		if( !isBall && !oldLevel )
			continue;
		const float restitution = isBall ? options.quilloBallRestitution : options.physicsDefaultRestitution;
		for( b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext() )
		{
			// Only an exact 0 counts as missing, so a bounce that is already there survives,
			// whichever level it came from.
			if( shape->m_restitution == 0.0f )
				shape->m_restitution = restitution;
		}
	}
}

bool IsLevelWithoutRestitution(const std::string& version)
{
	// The bound itself counts as old: "1.5.4" gives true, and so does an empty text, which sorts
	// before any other.
	return version <= std::string( LAST_LEVEL_VERSION_WITHOUT_RESTITUTION );
}

} // end of namespace quillo
