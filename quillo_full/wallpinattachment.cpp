/*
 * Makes each wall pin's joints in one pass over the pins and, if the options ask for it, chooses
 * the marks of the single-point pins in a second. The first pass counts the single-body pins of
 * each body and lists the joints made for them, so that a second such pin can undo the first. Both
 * tables last for one call. The second pass relies on the single-axis flag that each pin carries
 * by then, so it has to come last.
 */
#include "quillo_full/wallpinattachment.h"

#include <map>

#include "quillo_full/bodyqueries.h"
#include "quillo_full/collisionpairrules.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/pinjoint.h"
#include "quillo_full/wallpin.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {

namespace {

// A pin that holds one moving body to the background.
struct CSingleBodyPin
{
	b2PhysBody* body;
	b2Joint* joint;
	CWallPin* pin;
};

void DestroyJoints(b2PhysWorld* world, CWallPin* pin)
{
	for( b2Joint* joint : pin->GetJoints() )
		world->DestroyJoint( joint );
	// The pointers are dead once the world has destroyed the joints, so the list must not keep
	// them.
	pin->GetJoints().clear();
}

} // end of anonymous namespace

void AttachWallPins(b2PhysWorld* world, std::vector< CWallPin* >& pins, const CSinglePointPinMaker& makeUserPin)
{
	if( world == nullptr )
		return;
	const COptionsGameplay& options = GameplayOptions();
	std::map< b2PhysBody*, int > singleCounts;
	std::vector< CSingleBodyPin > singles;

	for( CWallPin* pin : pins )
	{
		if( pin->IsSkipped() )
			continue;
		const CFloatPoint position = pin->GetWorldPosition();
		const std::vector< b2PhysBody* > bodies = GetBodiesAtPointOrNear( position, world, true, options.normalPinBuffer );
		if( bodies.empty() )
			continue;

		b2PhysBody* anchor = world->GetGroundBody();
		b2PhysBody* first = nullptr;
		b2PhysBody* second = nullptr;
		std::vector< b2PhysBody* > extras;
		for( b2PhysBody* body : bodies )
		{
			// With a static body and moving bodies A, B and C, first is A, second B and extras
			// hold C. The joints are then A-B and A-C, and the static body goes unused.
			if( body->IsStatic() )
				anchor = body;   // the last static body found wins
			else if( first == nullptr )
				first = body;
			else if( second == nullptr )
				second = body;
			else
				extras.push_back( body );
		}
		if( first == nullptr )
			continue;

		if( second == nullptr )
		{
			// The count is read before it is raised: a body's first single pin reads 0 and gets a
			// joint, the second reads 1 and comes in here.
			if( singleCounts[ first ]++ > 0 )
			{
				// Held at two points, the body cannot turn: it is frozen, and
				// the pins before lose their joints.
				FreezeBody( first );
				if( options.showOnlySinglePointWallpins )
					pin->SetSingleAxis( 0 );
				for( size_t i = 0; i < singles.size(); )
				{
					if( singles[ i ].body != first )
					{
						++i;
						continue;
					}
					world->DestroyJoint( singles[ i ].joint );
					if( options.showOnlySinglePointWallpins )
						singles[ i ].pin->SetSingleAxis( 0 );
					singles[ i ].pin->GetJoints().clear();
					// The last entry fills the gap, so i stays where it is and the moved entry is
					// examined next.
					singles[ i ] = singles.back();
					singles.pop_back();
				}
				continue;
			}
			second = anchor;
		}

		// Joints from an earlier attachment go first, or attaching again would double them.
		DestroyJoints( world, pin );
		const b2PhysVec2 point( position.x, position.y );
		b2Joint* joint = CreatePinJoint( world, first, second, point, pin );
		if( joint )
			pin->GetJoints().push_back( joint );

		for( size_t e = 0; e < extras.size(); ++e )
		{
			if( b2Joint* extraJoint = CreatePinJoint( world, first, extras[ e ], point, pin ) )
				pin->GetJoints().push_back( extraJoint );
			// With second B and extras C and D, this parts B-C, then B-D and C-D.
			DisableCollisionBetween( world, second, extras[ e ] );
			for( size_t x = 0; x < e; ++x )
				DisableCollisionBetween( world, extras[ x ], extras[ e ] );
		}

		if( second == anchor )
		{
			if( joint )
				singles.push_back( CSingleBodyPin{ first, joint, pin } );
			if( options.showOnlySinglePointWallpins )
				pin->SetSingleAxis( 1 );
		}
		else if( options.showOnlySinglePointWallpins )
		{
			pin->SetSingleAxis( 0 );
		}
	}

	if( !options.showUserPinsAtSinglePointWallpins )
		return;
	for( CWallPin* pin : pins )
	{
		// This pass covers the skipped pins and those over no body too: without the flag they lose
		// their sprite.
		if( pin->IsSingleAxis() )
		{
			if( makeUserPin )
				makeUserPin( pin->GetWorldPosition() );
			pin->SetCrossSprite();
		}
		else
		{
			pin->ReleaseSprite();
		}
	}
}

} // end of namespace quillo
