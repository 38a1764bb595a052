/*
 * Runs the physics world of one level and keeps the objects around it, such as pins, forces and
 * stars, in step with its bodies. An update applies the constant forces, steps the world, moves
 * sprites and pins after the bodies, then reports impacts and checks the stars. The world calls
 * back in the middle of its step, so bodies that leave it are only queued there and let go of
 * afterwards. A body is removed in a fixed order: listeners and pins let go of it, its forces and
 * bridge are deleted, and the world destroys it last.
 */
#include "quillo_full/physicstaskimpl.h"

#include <algorithm>

#include "quillo_full/bodyplacement.h"
#include "quillo_full/bodyqueries.h"
#include "quillo_full/collisionpairrules.h"
#include "quillo_full/collisionpairtable.h"
#include "quillo_full/constantforce.h"
#include "quillo_full/forceobject.h"
#include "quillo_full/levelclock.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/overloadmessage.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/resetrecord.h"
#include "quillo_full/slowdrawer.h"
#include "quillo_full/soundhelpers.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/wallpin.h"
#include "quillo_full/wallpinattachment.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {

using namespace vorn::physics;

namespace {

// The playing area: a resettable body beyond it is put back.
const float boundLeft = -35.0f;
const float boundRight = 35.0f;
// Gravity is (0, 10), so y grows downwards and the top is the smaller number: a body at y = -30 is
// still in play, one at y = 20 has fallen out.
const float boundTop = -40.0f;
const float boundBottom = 15.0f;

// The solver's passes in each step. More of them hold stacks and joints more firmly but cost more
// time.
const int stepIterations = 15;

} // end of anonymous namespace

// The engine's step of 0.017 s and the 17 of the level clock describe the same step and must be
// changed together. The user pins start without a world, which BuildWorld hands them.
CPhysicsTask::CPhysicsTaskImpl::CPhysicsTaskImpl(CPhysicsTask* owner) :
	myWorld( nullptr ),
	myTimeStep( 0.017f ),
	myScriptedEventStep( 17 ),
	myLevelTime( 0 ),
	myLevelEnd( false ),
	myLevelEndSet( false ),
	myBodyFriction( 0.3f ),
	myPrepareOnLoad( true ),
	myLevelInTheMaking( false ),
	myEditorMode( false ),
	myUseConstantForces( true ),
	myUserPins( new CUserPinContainer( nullptr ) ),
	myWorldGeneration( 0 ),
	myOwner( owner ),
	myDraggableBodyHandles( std::make_shared< CDraggableBodyRegistry >() ),
	myDraggableFactory( this )
{
	SetGlobalEditorMode( false );
	BuildWorld();
	// This throws the first world away and builds another, so a new task and a reset one arrive at
	// the same state by the same path.
	ResetWorld();
}

CPhysicsTask::CPhysicsTaskImpl::~CPhysicsTaskImpl()
{
	ResetWorld();
	// ResetWorld has left a new empty world behind, so the listeners hear once more while it
	// exists. They are dropped before DeleteWorld, which therefore calls none of them.
	for( IPhysicsTaskListener* listener : myListeners )
		listener->OnWorldReset();
	myListeners.clear();
	DeleteWorld();
	// Deleted last, because DeleteWorld still reaches the user pins through DetachBody.
	delete myUserPins;
}

void CPhysicsTask::CPhysicsTaskImpl::BuildWorld()
{
	const COptionsGameplay& options = GameplayOptions();
	b2PhysAABB box;
	// The options are half sizes: a width of 50 gives a world from -50 to 50. The last argument of
	// the world lets resting bodies sleep.
	box.minVertex.Set( -options.physicsWorldWidth, -options.physicsWorldHeight );
	box.maxVertex.Set( options.physicsWorldWidth, options.physicsWorldHeight );
	myWorld = new b2PhysWorld( box, b2PhysVec2( 0, 10 ), true );
	myWorld->SetListener( this );
	myWorld->SetFilter( this );
	myUserPins->SetWorld( myWorld );
}

void CPhysicsTask::CPhysicsTaskImpl::DeleteWorld()
{
	if( myWorld == nullptr )
		return;
	// Empties the queue first, so that it keeps no pointer to a body destroyed below.
	ReleaseLeavingBodies();
	// The ground body belongs to the world and goes when the world is deleted.
	b2PhysBody* ground = myWorld->GetGroundBody();
	for( b2PhysBody* body = myWorld->GetBodyList(); body; )
	{
		b2PhysBody* next = body->GetNext();
		if( body != ground )
		{
			DetachBody( body );
			ForgetBody( body );
			myWorld->DestroyBody( body );
		}
		body = next;
	}
	// The world must not call back into a task that is half gone.
	myWorld->SetListener( nullptr );
	myWorld->SetFilter( nullptr );
	delete myWorld;
	myWorld = nullptr;
	// The impact dispatcher is given this count, which tells a new world from the old one even
	// when both had the same address.
	++myWorldGeneration;
}

// The listeners stay registered, and the editor mode, the preparing on load and the level in the
// making keep their settings. Everything that points to bodies or joints is cleared before
// DeleteWorld frees them.
void CPhysicsTask::CPhysicsTaskImpl::ResetWorld()
{
	ClearImpactSounds();
	FinishAllSlowDrawers();
	// The keepers let go of their bodies and joints while the world is
	// still there to destroy joints in.
	for( IPhysicsTaskListener* listener : myListeners )
		listener->OnWorldReset();
	myPinCarriers.Clear();
	myUserPins->Clear();
	myRopeLinks.Clear();

	ClearConstantForces();
	ClearWallPins();
	ClearForceObjects();
	DeleteWorld();
	BuildWorld();

	myLevelTime = 0;
	SetLevelTime( 0 );
	myLevelEnd = false;
	// Without this a level end decided by a script would outlive its level, and CheckLevelEnd
	// would ignore the stars of the next one.
	myLevelEndSet = false;
	myUseConstantForces = true;

	GetCollisionPairs().Clear();
	myBackgroundHandler.Clear();
	myLevelMetadata.Clear();
	myStars.clear();
	myBallPosition.SetZero();
	myBallTracker.Reset();
}

//.............................................................................

void CPhysicsTask::CPhysicsTaskImpl::Update(float frameTime)
{
	// The forces go in before StepPass, so that the world's step already works with them.
	ApplyConstantForces( myTimeStep );
	StepPass( frameTime );
	if( frameTime > 0 )
	{
		// The clock counts steps and not frame time: 60 updates with any time above 0 bring it to
		// 60 * 17 = 1020.
		myLevelTime += static_cast< unsigned int >( myScriptedEventStep );
		SetLevelTime( myLevelTime );
		for( IPhysicsTaskListener* listener : myListeners )
			listener->OnLevelTime( myScriptedEventStep );
	}
	DispatchImpacts();
	CheckLevelEnd();
	ShowOverloadMessage();
}

void CPhysicsTask::CPhysicsTaskImpl::StepPass(float frameTime)
{
	if( myWorld == nullptr || b2IsWorldOverloaded() )
		return;

	// Without a step nothing is collected, put back or reported as stepped; sprites and riding
	// pins just follow bodies that were moved by hand.
	if( frameTime <= 0 )
	{
		for( b2PhysBody* body = myWorld->GetBodyList(); body; body = body->GetNext() )
		{
			if( CQuilloGraphicsBridge* bridge = GetBridge( body ) )
				bridge->Update( body->GetCenterPosition(), body->GetRotation(), b2PhysVec2( 0, 0 ) );
		}
		myPinCarriers.Follow();
		return;
	}

	myWorld->Step( myTimeStep, stepIterations );
	// This comes before the walk over the bodies: the queued ones are still in the world's list,
	// and once their bridges are gone the loop passes over them.
	ReleaseLeavingBodies();
	myRopeLinks.BreakTwins();

	for( b2PhysBody* body = myWorld->GetBodyList(); body; )
	{
		// The body may be removed here.
		b2PhysBody* next = body->GetNext();
		if( CQuilloGraphicsBridge* bridge = GetBridge( body ) )
		{
			bridge->Update( body->GetCenterPosition(), body->GetRotation(), b2PhysVec2( 0, 0 ) );
			if( bridge->HasName( BALL_NAME ) )
				StarTest( body );
		}
		CheckBodyBounds( body );
		body = next;
	}

	// The pins are placed after the loop, so they follow bodies that have already been put back or
	// removed.
	WallPinPass();
	TrackBall();
	myUserPins->UpdatePins();

	for( IPhysicsTaskListener* listener : myListeners )
		listener->OnStepped();
}

void CPhysicsTask::CPhysicsTaskImpl::TrackBall()
{
	// StarTest has stored the ball's position earlier in the same step. Up to two strikes are let
	// pass; the third leads to the lines below.
	myBallTracker.Step( myBallPosition );
	if( myBallTracker.GetStrikes() <= 2 )
		return;
	if( GameplayOptions().resetBallIfShapeLifting )
		ResetBall();
	// Cleared whether or not the ball was put back, so the listeners hear again only after more
	// than two new strikes.
	myBallTracker.ClearStrikes();
	Tell( &IPhysicsTaskListener::OnDrawingUnderTheBall );
}

void CPhysicsTask::CPhysicsTaskImpl::StarTest(b2PhysBody* ball)
{
	const b2Shape* shape = ball->GetShapeList();
	// The ball is always built as one circle; another shape has no radius
	// to test with.
	if( shape == nullptr || shape->GetType() != e_circleShape )
		return;
	const float radius = static_cast< const b2CircleShape* >( shape )->m_radius;
	const b2PhysVec2 p = ball->GetCenterPosition();
	// Kept for TrackBall and GetBallPosition; in a step without a ball the last known position
	// stays.
	myBallPosition = p;

	for( CCollectable& star : myStars )
	{
		// Each star is collected once, and a collected one is not tested again.
		if( star.collected )
			continue;
		const float dx = star.position.x - p.x;
		const float dy = star.position.y - p.y;
		const float reach = radius + star.radius;
		// Squares are compared to save the root. A ball of 0.75 and a star of 1 reach 1.75: at an
		// offset of (1.2, 1.2) 2.88 is below 3.0625 and the star is collected, while just touching
		// does not count.
		if( reach * reach > dx * dx + dy * dy )
			star.Collect();
	}
}

void CPhysicsTask::CPhysicsTaskImpl::WallPinPass()
{
	for( b2Joint* joint = myWorld->GetJointList(); joint; joint = joint->m_next )
	{
		// Only the joints made for wall pins carry user data.
		if( joint->GetType() != e_revoluteJoint || joint->GetUserData() == nullptr )
			continue;
		// The anchor on the joint's first body carries the pin. If a pin has several joints, the
		// last one in the world's list decides where it is shown.
		const b2PhysVec2 anchor = joint->GetAnchor1();
		static_cast< CWallPin* >( joint->GetUserData() )->SetWorldPosition( CFloatPoint( anchor.x, anchor.y ) );
	}
}

//.............................................................................

void CPhysicsTask::CPhysicsTaskImpl::NotifyJointDestroyed(b2Joint* joint)
{
	// Every holder of the joint must drop its pointer here, because the joint is freed right
	// afterwards.
	for( CWallPin* pin : myWallPins )
		pin->ForgetJoint( joint );
	myUserPins->ForgetJoint( joint );
	myRopeLinks.ForgetJoint( joint );
	for( IPhysicsTaskListener* listener : myListeners )
		listener->OnJointDestroyed( joint );
}

// The answer decides the body's fate: 0 keeps it, 1 lets the engine destroy it. Nothing may be
// destroyed from here, since the engine is still walking its own lists.
int32 CPhysicsTask::CPhysicsTaskImpl::NotifyBoundaryViolated(b2PhysBody* body)
{
	const CQuilloGraphicsBridge* bridge = GetBridge( body );
	if( bridge && ( bridge->HasName( BALL_NAME ) || bridge->GetResetRecord() ) )
	{
		vorn::CLog::GetSingleton()->Error() << "Physics broken, kinda. A resetable body passed the boarders and leaked and died." << std::endl;
		// Kept: the engine froze it, and the bounds check after the step
		// puts it back, as alive as before.
		return 0;
	}
	// The engine is in the middle of its step: the body is let go of once
	// the step is over, before anything else sees it. The world destroys it
	// at its next step.
	if( std::find( myLeavingBodies.begin(), myLeavingBodies.end(), body ) == myLeavingBodies.end() )
		myLeavingBodies.push_back( body );
	return 1;
}

// Does what RemoveBody does except for destroying: the world does that itself, and a second time
// would free the body twice.
void CPhysicsTask::CPhysicsTaskImpl::ReleaseLeavingBodies()
{
	for( b2PhysBody* body : myLeavingBodies )
	{
		DetachBody( body );
		RemoveConstantForcesOfBody( body );
		ForgetBody( body );
	}
	myLeavingBodies.clear();
}

//.............................................................................

void CPhysicsTask::CPhysicsTaskImpl::DetachBody(b2PhysBody* body)
{
	if( body == nullptr )
		return;
	// The body is still whole here, with its bridge and joints, so the listeners can look at it.
	// ResetBody uses this too, so being told of a body's removal does not mean that the body is
	// destroyed.
	for( IPhysicsTaskListener* listener : myListeners )
		listener->OnBodyRemoved( body );
	myUserPins->OnBodyRemoved( body );
	HandOnPinsOf( body );
}

void CPhysicsTask::CPhysicsTaskImpl::ForgetBody(b2PhysBody* body)
{
	// Open handles on the body are told first, so that none goes on using it.
	myDraggableBodyHandles->ForgetBody( body );
	delete GetBridge( body );
	// The null pointer marks the body as let go: GetBridge finds nothing any more, and the walks
	// over the world leave such a body alone.
	body->m_userData = nullptr;
	GetCollisionPairs().RemoveBody( body );
}

// With destroyNow false the body stays in the world without its bridge, and destroying it is left
// to others.
void CPhysicsTask::CPhysicsTaskImpl::RemoveBody(b2PhysBody* body, bool destroyNow)
{
	if( body == nullptr )
		return;
	DetachBody( body );
	RemoveConstantForcesOfBody( body );
	ForgetBody( body );
	if( destroyNow && myWorld )
		myWorld->DestroyBody( body );
}

void CPhysicsTask::CPhysicsTaskImpl::CheckBodyBounds(b2PhysBody* body)
{
	const CQuilloGraphicsBridge* bridge = GetBridge( body );
	// Only bodies with a reset record are watched; a drawn body without one may leave the playing
	// area and goes at the edge of the world box instead.
	if( bridge == nullptr || bridge->GetResetRecord() == nullptr )
		return;

	const b2PhysVec2& p = body->GetCenterPosition();
	// A frozen body left the world box, which lies beyond the playing area,
	// even when its centre did not.
	const bool outside = p.y > boundBottom || p.y < boundTop || p.x < boundLeft || p.x > boundRight || body->IsFrozen();
	if( !outside )
		return;

	// Once the level has ended there is no more play to put things back for, so they are removed,
	// unless the option keeps resetting them.
	if( myLevelEnd && !GameplayOptions().gameResetThingsIfLevelFinished )
		RemoveBody( body, true );
	else
		ResetBody( body );
}

void CPhysicsTask::CPhysicsTaskImpl::ResetBody(b2PhysBody* body)
{
	const CQuilloGraphicsBridge* bridge = GetBridge( body );
	if( bridge == nullptr || bridge->GetResetRecord() == nullptr )
		return;

	// Pins and other holders let go before the jump, since a joint left on the body would pull it
	// back towards its old place. The bridge stays, so name and reset record serve the next reset
	// too.
	DetachBody( body );
	RemoveConstantForcesOfBody( body );
	const CResetRecord record = *bridge->GetResetRecord();
	if( !PlaceBody( body, b2PhysVec2( record.positionX, record.positionY ), record.angle,
		b2PhysVec2( record.velocityX, record.velocityY ), record.angularVelocity ) )
	{
		// Only a frozen body whose record lies outside the world box too gets
		// here; it could never come back, so it leaves the level.
		vorn::CLog::GetSingleton()->Error() << "CPhysicsTaskImpl::ResetBody() - the reset position lies outside the world, the body is removed" << std::endl;
		RemoveBody( body, true );
	}
}

void CPhysicsTask::CPhysicsTaskImpl::ResetBall()
{
	ResetBody( FindBall( myWorld ) );
}

//.............................................................................

void CPhysicsTask::CPhysicsTaskImpl::AddBall(const CFloatPoint& world)
{
	if( myWorld == nullptr )
		return;
	b2CircleDef shape;
	shape.radius = 0.75f;
	shape.friction = myBodyFriction;
	// The bounce a ball gets when its level is read: the ball plays the same
	// before and after its level is saved and read again.
	shape.restitution = GameplayOptions().quilloBallRestitution;
	// A density above 0 gives the ball mass, about 1.77 (pi * 0.75 * 0.75 * 1), and lets it move;
	// with 0 it would be a static body.
	shape.density = 1.0f;
	b2PhysBodyDef def;
	def.position.Set( world.x, world.y );
	def.AddShape( &shape );
	b2PhysBody* body = myWorld->CreateBody( &def );
	if( body == nullptr )
		return;

	CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, LoadLevelSprite( "data/gfx/the_ball.xml", "CPhysicsTaskImpl::AddBall" ) );
	bridge->Update( body->GetCenterPosition(), body->GetRotation(), b2PhysVec2( 0, 0 ) );
	bridge->SetShapeKind( 1 );
	bridge->SetName( BALL_NAME );
	// The mere presence of a record makes the ball resettable for CheckBodyBounds and
	// NotifyBoundaryViolated.
	bridge->SetResetRecord( new CResetRecord );
	SetBridge( body, bridge );
}

void CPhysicsTask::CPhysicsTaskImpl::AddCollectable(const CFloatPoint& world)
{
	CCollectable star;
	star.sprite = LoadLevelSprite( "data/gfx/collectable.xml", "CPhysicsTaskImpl::AddCollectable" );
	star.radius = 1.0f;
	star.position = world;
	// A star whose sprite did not load is still added, and still has to be collected for the level
	// to end.
	if( star.sprite.IsValid() )
	{
		const CIntPoint screen = CCamera::GetSingleton()->WorldToScreen( world );
		star.sprite->SetCenterPos( screen.x, screen.y );
	}
	star.index = static_cast< int >( myStars.size() );
	myStars.push_back( star );
}

void CPhysicsTask::CPhysicsTaskImpl::AddWallPin(CWallPin* pin)
{
	if( pin )
		myWallPins.push_back( pin );
}

int CPhysicsTask::CPhysicsTaskImpl::StarAt(const CFloatPoint& world) const
{
	for( size_t i = 0; i < myStars.size(); ++i )
	{
		const CCollectable& star = myStars[ i ];
		if( star.collected )
			continue;
		const float dx = star.position.x - world.x;
		const float dy = star.position.y - world.y;
		// The edge itself does not count as a hit; where stars overlap, the one added first wins.
		if( star.radius * star.radius > dx * dx + dy * dy )
			return static_cast< int >( i );
	}
	return -1;
}

CWallPin* CPhysicsTask::CPhysicsTaskImpl::WallPinAt(const CFloatPoint& world, float margin) const
{
	for( CWallPin* pin : myWallPins )
		if( pin->IsPointOver( world, margin ) )
			return pin;
	return nullptr;
}

bool CPhysicsTask::CPhysicsTaskImpl::RemoveWallPinAt(const CFloatPoint& world)
{
	// Returns straight after the removal, because RemoveWallPin changes the list this loop walks
	// through.
	for( CWallPin* pin : myWallPins )
		if( pin->IsPointOver( world, 0 ) )
			return RemoveWallPin( pin );
	return false;
}

bool CPhysicsTask::CPhysicsTaskImpl::RemoveWallPin(CWallPin* pin)
{
	const std::vector< CWallPin* >::iterator at = std::find( myWallPins.begin(), myWallPins.end(), pin );
	if( pin == nullptr || at == myWallPins.end() )
		return false;
	// Its joints stay in the world but no longer move a pin.
	for( b2Joint* joint : pin->GetJoints() )
		joint->m_userData = nullptr;
	*at = myWallPins.back();
	// The last pin has filled the gap, so the order is not kept: taking A out of A, B, C leaves C,
	// B. This works for the last pin as well.
	myWallPins.pop_back();
	delete pin;
	return true;
}

void CPhysicsTask::CPhysicsTaskImpl::ClearWallPins()
{
	// The pins' joints stay in the world but no longer move a pin.
	for( CWallPin* pin : myWallPins )
	{
		// WallPinPass writes to the pin behind this pointer, so it must be cleared before the pin
		// is deleted.
		for( b2Joint* joint : pin->GetJoints() )
			joint->m_userData = nullptr;
		delete pin;
	}
	myWallPins.clear();
}

void CPhysicsTask::CPhysicsTaskImpl::NotifyObjectDrawn(int kind, const CFloatPoint& position)
{
	vorn::CLog::GetSingleton()->Debug() << "CPhysicsTask - drawn object of kind " << kind << std::endl;
	for( IPhysicsTaskListener* listener : myListeners )
		listener->OnObjectDrawn( kind, position );
	myBallTracker.AddDrawnObject( kind, position );
}

bool CPhysicsTask::CPhysicsTaskImpl::IsUserPinInside(const std::vector< CFloatPoint >& outline)
{
	if( myUserPins->AnyPinInside( outline ) )
		return true;
	for( IPhysicsTaskListener* listener : myListeners )
		if( listener->IsUserPinInside( outline ) )
			return true;
	return false;
}

void CPhysicsTask::CPhysicsTaskImpl::NotifyDrawnBodyAdded(b2PhysBody* body)
{
	myUserPins->AttachPinsTouching( body );
	for( IPhysicsTaskListener* listener : myListeners )
		listener->OnDrawnBodyAdded( body );
}

void CPhysicsTask::CPhysicsTaskImpl::Tell(void (IPhysicsTaskListener::*moment)())
{
	// By index: a listener may add or remove listeners while it hears.
	for( size_t i = 0; i < myListeners.size(); ++i )
		( myListeners[ i ]->*moment )();
}

//.............................................................................

void CPhysicsTask::CPhysicsTaskImpl::DestroyJoint(b2Joint* joint)
{
	if( joint == nullptr || myWorld == nullptr )
		return;
	// The holders let go while the joint still exists; after the next line their pointers would
	// lead nowhere.
	NotifyJointDestroyed( joint );
	myWorld->DestroyJoint( joint );
}

void CPhysicsTask::CPhysicsTaskImpl::RemovePinJoints(b2PhysBody* body, bool all)
{
	if( body == nullptr || myWorld == nullptr )
		return;
	// The user pins let go of it as of a body that goes.
	myUserPins->OnBodyRemoved( body );

	for( size_t i = 0; i < myWallPins.size(); ++i )
	{
		// Copied: destroying a joint takes it out of the pin's list.
		const std::vector< b2Joint* > joints = myWallPins[ i ]->GetJoints();
		bool held = false;
		for( b2Joint* joint : joints )
		{
			// A pin may join several bodies: with joints A-B and B-C, freeing B destroys both,
			// freeing A only the first.
			if( joint->GetBody1() == body || joint->GetBody2() == body )
			{
				DestroyJoint( joint );
				held = true;
			}
		}
		// A single removal ends at the first wall pin that really held the body; pins without a
		// joint on it do not count.
		if( held && !all )
			return;
	}
	if( !all )
		return;

	// Rope links and the joints of any other pin; the walk starts again
	// after each one, since the listeners hear of every joint that goes.
	for( bool found = true; found; )
	{
		found = false;
		// The node is part of the joint and dies with it, so the loop cannot go on to its next
		// one. Each round destroys one joint, so the search ends when only remove-collision joints
		// are left.
		for( b2PhysJointNode* node = body->GetJointList(); node; node = node->next )
		{
			if( node->joint->GetType() != e_removeCollisionJoint )
			{
				DestroyJoint( node->joint );
				found = true;
				break;
			}
		}
	}
}

void CPhysicsTask::CPhysicsTaskImpl::RemoveAllBodies()
{
	if( myWorld == nullptr )
		return;
	for( b2PhysBody* body = myWorld->GetBodyList(); body; )
	{
		b2PhysBody* next = body->GetNext();
		if( IsBodyRemoveable( body ) )
		{
			// The fading must be set first, since RemoveBody deletes the bridge.
			GetBridge( body )->SetFadeOut( true );
			RemoveBody( body, true );
		}
		body = next;
	}
}

void CPhysicsTask::CPhysicsTaskImpl::ApplyConstantForces(float timeStep)
{
	// Switching the forces off keeps them in the list, ready to act again.
	if( myUseConstantForces )
		myConstantForces.Apply( timeStep );
}

void CPhysicsTask::CPhysicsTaskImpl::RemoveConstantForce(IPhysicsConstantForce* force)
{
	myConstantForces.Remove( force );
}

void CPhysicsTask::CPhysicsTaskImpl::RemoveConstantForcesOfBody(b2PhysBody* body)
{
	myConstantForces.DeleteForcesOfBody( body );
}

void CPhysicsTask::CPhysicsTaskImpl::ClearConstantForces()
{
	myConstantForces.Clear();
}

void CPhysicsTask::CPhysicsTaskImpl::DispatchImpacts()
{
	myImpactDispatcher.Dispatch( myWorld, DebugOptions().physicsShowCollisions, GameplayOptions().playSoundEffects, myWorldGeneration );
}

void CPhysicsTask::CPhysicsTaskImpl::SetLevelEnd(bool levelEnd)
{
	myLevelEnd = levelEnd;
	// Set for false as well: a script that says the level has not ended also stops the stars from
	// ending it, until the world is reset.
	myLevelEndSet = true;
}

void CPhysicsTask::CPhysicsTaskImpl::CheckLevelEnd()
{
	if( myLevelEndSet )
		return;
	const bool wasEnd = myLevelEnd;
	myLevelEnd = false;
	// A level without stars does not end by itself.
	if( myStars.empty() )
		return;
	for( const CCollectable& star : myStars )
		if( !star.collected )
			return;
	myLevelEnd = true;
	// The log gets one line when the end is reached, but the listeners below are told at each
	// update for as long as it lasts.
	if( !wasEnd )
		vorn::CLog::GetSingleton()->Debug() << "CPhysicsTask - level end: every star collected" << std::endl;
	for( IPhysicsTaskListener* listener : myListeners )
		listener->OnLevelEnd();
}

void CPhysicsTask::CPhysicsTaskImpl::RecheckBallPosition()
{
	if( myWorld == nullptr )
		return;
	int balls = 0;
	for( b2PhysBody* body = myWorld->GetBodyList(); body; body = body->GetNext() )
	{
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( bridge && bridge->HasName( BALL_NAME ) )
		{
			// The last one found stays the ball's position.
			myBallPosition = body->GetCenterPosition();
			++balls;
		}
	}
	if( balls == 0 && !myLevelInTheMaking )
		vorn::CLog::GetSingleton()->Error() << "CPhysicsTask::RecheckBallPosition() - couldn't find any reference to the ball in this level." << std::endl;
	else if( balls > 1 )
		vorn::CLog::GetSingleton()->Error() << "CPhysicsTask::RecheckBallPosition() - found multiple balls in this level, couldn't figure out which to use." << std::endl;
}

void CPhysicsTask::CPhysicsTaskImpl::ApplyDefaultRestitution(bool oldLevel)
{
	// The qualified name is needed: without it the compiler would find this method of the same
	// name, which does not take these arguments.
	quillo::ApplyDefaultRestitution( myWorld, oldLevel );
}

void CPhysicsTask::CPhysicsTaskImpl::AddListener(IPhysicsTaskListener* listener)
{
	// Null and repeated listeners are ignored, so each hears a moment once, in the order they were
	// added.
	if( listener && std::find( myListeners.begin(), myListeners.end(), listener ) == myListeners.end() )
		myListeners.push_back( listener );
}

void CPhysicsTask::CPhysicsTaskImpl::RemoveListener(IPhysicsTaskListener* listener)
{
	myListeners.erase( std::remove( myListeners.begin(), myListeners.end(), listener ), myListeners.end() );
}

} // end of namespace quillo
