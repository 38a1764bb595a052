// The level objects of the physics task besides pins and ropes: the ball's
// kick, the stars' removal, the player's eraser and the editor's delete, the
// removals that scripts ask for, and one drawing of the whole level.
#include "quillo_full/physicstaskimpl.h"

#include "quillo_full/bodyqueries.h"
#include "quillo_full/draggablepins.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/wallpin.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

using vorn::physics::e_removeCollisionJoint;

namespace {

// How far the eraser and the editor look for a body, and how close it must
// be (a squared distance for polygon shapes, see FindBodyNearPoint).
const float REMOVE_SEARCH_RADIUS = 1.25f;
// As a squared distance, 0.25 means half a unit away from a polygon. The comparison is strict, so
// a body at exactly this value is not taken.
const float REMOVE_DISTANCE = 0.25f;

const char* const STAR_DRAWING_FILE = "data/gfx/drawing_thestar.xml";
const char* const BALL_DRAWING_FILE = "data/gfx/drawing_theball.xml";

// Places a copy of the picture with its top-left corner on the sprite's.
void AddDrawingOnSprite(CQuilloDrawingDataCollection& level, CQuilloDrawingDataCollection& picture, const vorn::CSprite& sprite)
{
	if( picture.IsEmpty() )
		return;
	const Vec2f topLeft = picture.GetTopLeft();
	// This moves the caller's picture itself, which works for repeated use because the top-left
	// corner is measured anew each time. With the picture at (10, 20) and a sprite at (100, 50) it
	// moves by (90, 30); for a next sprite at (300, 50) it moves by (200, 0).
	picture.MoveBy( Vec2f( sprite.GetX() - topLeft.x, sprite.GetY() - topLeft.y ) );
	// The level gets a clone, so moving the picture to the next sprite leaves the copies already
	// added where they are.
	level.AddDrawing( CloneDrawingData( &picture ) );
}

} // end of anonymous namespace

// Pushes and turns the ball towards the wanted strength, counting the motion it already has. The
// vertical part of the force is not used.
void CPhysicsTask::CPhysicsTaskImpl::KickBall(const b2PhysVec2& force, float spin)
{
	b2PhysBody* ball = FindBall( myWorld );
	if( ball == nullptr )
		return;
	// The force that would bring the resting ball to its present horizontal speed within one time
	// step: mass 2, speed 3 and a step of 0.01 give 600.
	const float momentum = ball->GetMass() * ball->GetLinearVelocity().x / myTimeStep;
	// Must be read before WakeUp, or a sleeping ball would count as awake and get half the kick.
	const bool awake = !ball->IsSleeping();
	ball->WakeUp();

	// Only what goes beyond the ball's present motion is added.
	float push = force.x;
	bool changed = false;
	// With a momentum of 600, a force of 1000 leaves a push of 400, and 500 asks for no change. A
	// force of -500 gives -1100, which also cancels the motion to the right.
	if( ( force.x > 0 && force.x > momentum ) || ( force.x < 0 && force.x < momentum ) )
	{
		push = force.x - momentum;
		changed = true;
	}
	float turn = spin;
	const float omega = ball->GetAngularVelocity();
	if( ( spin > 0 && spin > omega ) || ( spin < 0 && spin < omega ) )
	{
		turn = spin - omega;
		changed = true;
	}
	// A ball that was already awake gets half: a push of 400 becomes 200. A sleeping ball gets it
	// whole.
	if( awake )
	{
		push *= 0.5f;
		turn *= 0.5f;
	}
	if( !changed )
		return;
	ball->ApplyTorque( turn );
	ball->ApplyForce( b2PhysVec2( push, 0 ), myBallPosition );
}

//.............................................................................

void CPhysicsTask::CPhysicsTaskImpl::CollectOrRemoveStar(int index, bool remove)
{
	// The -1 that FindStar returns for an unknown serial ends here without effect.
	if( index < 0 || index >= static_cast< int >( myStars.size() ) )
		return;
	if( !remove )
	{
		myStars[ index ].Collect();
		return;
	}
	// The last star fills the gap, so the order changes and the indices are written anew. Of four
	// stars, removing number 1 puts number 3 in its place with index 1. An index kept from before
	// may now mean another star; the serial still finds the right one.
	myStars[ index ] = myStars.back();
	myStars.pop_back();
	for( size_t i = 0; i < myStars.size(); ++i )
		myStars[ i ].index = static_cast< int >( i );
}

int CPhysicsTask::CPhysicsTaskImpl::FindStar(unsigned int serial) const
{
	for( size_t i = 0; i < myStars.size(); ++i )
		if( myStars[ i ].serial == serial )
			return static_cast< int >( i );
	return -1;
}

//.............................................................................

bool CPhysicsTask::CPhysicsTaskImpl::EraseObjectAt(const CFloatPoint& world)
{
	if( myWorld == nullptr || vorn::physics::b2IsWorldOverloaded() )
		return false;
	// A pin goes alone, and quietly.
	if( myUserPins->RemoveAt( world, false ) )
		return false;

	const CBodyQueryResult found = FindBodyNearPoint( world, myWorld, REMOVE_SEARCH_RADIUS, false );
	// Written as a negated "less than", so that a distance that is not a number is refused too.
	if( found.body == nullptr || !( found.distance < REMOVE_DISTANCE ) )
		return false;
	const CQuilloGraphicsBridge* bridge = GetBridge( found.body );
	if( bridge && bridge->NameContains( ROPE_NAME_PART ) )
		RemoveBodiesByName( bridge->GetName(), false );
	else
		RemoveBody( found.body, true );
	if( !myEditorMode )
		Tell( &IPhysicsTaskListener::OnEraseObject );
	// True means a body or a rope went. False does not mean that nothing happened, since a removed
	// user pin also returns false.
	return true;
}

// Removes one thing per call, and the first hit wins: a pin lying on a body goes first, and the
// body needs a second call. Unlike EraseObjectAt, it returns true for pins as well.
bool CPhysicsTask::CPhysicsTaskImpl::RemoveObjectAt(const CFloatPoint& world)
{
	if( RemoveWallPinAt( world ) )
		return true;
	if( RemoveForceObjectAt( world ) )
		return true;
	if( myUserPins->RemoveAt( world, true ) )
		return true;
	const int star = StarAt( world );
	if( star >= 0 )
	{
		CollectOrRemoveStar( star, true );
		return true;
	}
	if( myWorld == nullptr )
		return false;
	const CBodyQueryResult found = FindBodyNearPoint( world, myWorld, REMOVE_SEARCH_RADIUS, true );
	if( found.body == nullptr || !( found.distance < REMOVE_DISTANCE ) )
		return false;
	const CQuilloGraphicsBridge* bridge = GetBridge( found.body );
	if( bridge && bridge->NameContains( ROPE_NAME_PART ) )
		RemoveBodiesByName( bridge->GetName(), true );
	else
		RemoveBody( found.body, true );
	// RemoveBody leaves the body pending in the world; here it is destroyed before the call
	// returns.
	myWorld->DestroyPendingBodies();
	return true;
}

void CPhysicsTask::CPhysicsTaskImpl::RemoveBodiesByName(const std::string& name, bool flush)
{
	if( myWorld == nullptr )
		return;
	// Copied first: the name goes with the first bridge deleted.
	const std::string doomed = name;
	for( b2PhysBody* body = myWorld->GetBodyList(); body; )
	{
		// Taken before RemoveBody, which may change the links of the body it removes.
		b2PhysBody* next = body->GetNext();
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( bridge && bridge->HasName( doomed ) )
			RemoveBody( body, true );
		body = next;
	}
	// Waits until the walk is over, so that no body is freed while the list is still being read.
	if( flush )
		myWorld->DestroyPendingBodies();
}

// Describes what lies at the point without creating a handle; MakeDraggable does that. User pins
// are asked before force objects here, while RemoveObjectAt asks them after.
CDraggableTarget CPhysicsTask::CPhysicsTaskImpl::FindDraggableAt(const CFloatPoint& world, bool allowAll)
{
	CDraggableTarget target;
	if( CWallPin* pin = WallPinAt( world, 0 ) )
	{
		target.kind = CDraggableTarget::WALL_PIN;
		target.wallPin = pin;
		return target;
	}
	if( CUserPin* pin = myUserPins->PinAt( world, 0 ) )
	{
		target.kind = CDraggableTarget::USER_PIN;
		target.userPin = pin;
		return target;
	}
	if( CForceObject* force = ForceObjectAt( world ) )
	{
		target.kind = CDraggableTarget::FORCE_OBJECT;
		target.forceObject = force;
		return target;
	}
	const int star = StarAt( world );
	if( star >= 0 )
	{
		target.kind = CDraggableTarget::STAR;
		target.star = star;
		return target;
	}
	if( myWorld == nullptr )
		return target;
	// With allowAll the first body that has a bridge decides. Without it, bodies other than the
	// ball and rockets are passed over, so a ball beneath a drawing can still be found.
	for( b2PhysBody* body : GetBodiesAtPointOrNear( world, myWorld, allowAll, GameplayOptions().editorSelectionBuffer ) )
	{
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( bridge == nullptr )
			continue;
		if( allowAll && bridge->NameContains( ROPE_NAME_PART ) )
		{
			target.kind = CDraggableTarget::BODIES;
			target.bodies = GetBodiesByName( bridge->GetName() );
			return target;
		}
		// Compares the first 9 characters, so "da_rocket2" matches and "my_da_rocket" does not; a
		// shorter name simply fails to match.
		if( allowAll || bridge->HasName( BALL_NAME ) || bridge->GetName().compare( 0, 9, "da_rocket" ) == 0 )
		{
			target.kind = CDraggableTarget::BODY;
			target.bodies.push_back( body );
			return target;
		}
	}
	return target;
}

IDraggableInterface* CPhysicsTask::CPhysicsTaskImpl::GetDraggableAt(const CFloatPoint& world, bool allowAll)
{
	return MakeDraggable( FindDraggableAt( world, allowAll ) );
}

// The caller receives a new object, or null when the target holds nothing to drag.
IDraggableInterface* CPhysicsTask::CPhysicsTaskImpl::MakeDraggable(const CDraggableTarget& target)
{
	switch( target.kind )
	{
	case CDraggableTarget::WALL_PIN:
		return new CDraggableWallPin( target.wallPin );
	case CDraggableTarget::USER_PIN:
		return new CDraggableUserPin( target.userPin, myWorld );
	case CDraggableTarget::FORCE_OBJECT:
		return new CDraggableForceObject( target.forceObject );
	case CDraggableTarget::STAR:
		// The star is given by its place in the list, so the target must be used before a removal
		// reorders the stars.
		return new CDraggableCollectable( &myStars, static_cast< unsigned int >( target.star ) );
	case CDraggableTarget::BODY:
	{
		CDraggableBody* body = new CDraggableBody( target.bodies.front(), &myBridgeFactory, myWorld );
		body->Track( myDraggableBodyHandles );
		return body;
	}
	case CDraggableTarget::BODIES:
	{
		CDraggableBodies* bodies = new CDraggableBodies( target.bodies, this );
		bodies->Track( myDraggableBodyHandles );
		return bodies;
	}
	default:
		return nullptr;
	}
}

// The record points into this task and takes the world pointer as it is now, so it must not
// outlive the task or a change of world.
CDraggableFactoryRecord CPhysicsTask::CPhysicsTaskImpl::MakeDraggableRecord()
{
	CDraggableFactoryRecord record;
	record.bridgeFactory = &myBridgeFactory;
	record.world = myWorld;
	record.stars = &myStars;
	record.wallPins = &myWallPins;
	record.forceObjects = &myForceObjects;
	record.userPins = myUserPins;
	record.task = myOwner;
	record.bodyHandles = myDraggableBodyHandles;
	record.lastingFactory = &myDraggableFactory;
	record.editorSelection = myEditorSelectionMaker;
	return record;
}

//.............................................................................

CQuilloDrawingDataCollection* CPhysicsTask::CPhysicsTaskImpl::CreateLevelDrawing()
{
	// The caller takes over the returned drawing. Background, bodies and stars are added in that
	// order.
	CQuilloDrawingDataCollection* level = new CQuilloDrawingDataCollection;
	CQuilloDrawingDataCollection star;
	CQuilloDrawingDataCollection ball;
	vorn::LoadObjectFromXmlFile( star, STAR_DRAWING_FILE, "DrawingData" );
	vorn::LoadObjectFromXmlFile( ball, BALL_DRAWING_FILE, "DrawingData" );

	if( const CQuilloDrawingDataCollection* background = myBackgroundHandler.GetDrawings() )
	{
		if( !background->IsEmpty() )
			level->AddDrawing( CloneDrawingData( background ) );
	}

	if( myWorld )
	{
		for( b2PhysBody* body = myWorld->GetBodyList(); body; body = body->GetNext() )
		{
			const CQuilloGraphicsBridge* bridge = GetBridge( body );
			if( bridge == nullptr )
				continue;
			level->AddDrawing( bridge->CopyPlacedDrawing() );
			const CSpritePtr sprite = bridge->GetMainSprite();
			// The ball's picture is added on top of whatever placed drawing its bridge supplied.
			if( bridge->HasName( BALL_NAME ) && sprite.IsValid() )
				AddDrawingOnSprite( *level, ball, *sprite );
		}
	}
	for( const CCollectable& collectable : myStars )
	{
		if( collectable.sprite.IsValid() )
			AddDrawingOnSprite( *level, star, *collectable.sprite );
	}

	// The picture spans the whole screen.
	level->AddDrawing( CreateEraserDrawing( Vec2i( 0, 0 ) ) );
	// Marks at two opposite corners stretch the drawing's extent to 1024 by 768, however little
	// the level holds.
	level->AddDrawing( CreateEraserDrawing( Vec2i( 1024, 768 ) ) );
	return level;
}

} // end of namespace quillo
