/*
 * Stands in front of CPhysicsTaskImpl, which does the work on the world, and adds what an edit
 * needs around it: early refusals, news to the listeners and undo snapshots. An editing call
 * usually changes the level first and then runs UpdateUndoState, which settles the pins and, while
 * an undo queue is recording, stores the whole level as XML. The three calls that add drawn bodies
 * take no snapshot here. The scripted events are owned here too, and listen to the implementation
 * until it is gone.
 */
#include "quillo_full/physicstask.h"

#include <cmath>

#include "quillo_full/bodyqueries.h"
#include "quillo_full/collisionpairrules.h"
#include "quillo_full/drawnbodies.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/scriptedevents.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/undoqueue.h"
#include "quillo_full/userpincontainer.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Common/b2Settings.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

namespace {

// One flag for the whole program, not one per task: with several tasks, the last SetEditorMode
// call decides it.
bool globalEditorMode = false;

// Every pin the player places looks the same; the drawing colour tints it.
const char* const GAME_PIN_SPRITE = "data/gfx/game_pin_00.xml";

} // end of anonymous namespace

bool IsGlobalEditorMode()
{
	return globalEditorMode;
}

// Changes the global flag alone. A task's own mode stays as it was, so a switch that has to reach
// both goes through CPhysicsTask::SetEditorMode.
void SetGlobalEditorMode(bool editorMode)
{
	globalEditorMode = editorMode;
}

//.............................................................................

CPhysicsTask::CPhysicsTask() :
	myImpl( nullptr ),
	myScriptedEvents( nullptr ),
	myJoinNewBodies( true ),
	myUndoQueue( nullptr )
{
	// The implementation receives this task while myScriptedEvents is still null, so its
	// constructor cannot use the scripts through it.
	myImpl = new CPhysicsTaskImpl( this );
	// The first listener: a body that goes leaves the scripts first.
	myScriptedEvents = new CScriptedEvents;
	myImpl->AddListener( myScriptedEvents );
}

CPhysicsTask::~CPhysicsTask()
{
	// The world still tells the scripted events of its bodies as it goes.
	delete myImpl;
	delete myScriptedEvents;
}

void CPhysicsTask::Update(float frameTime)
{
	myImpl->Update( frameTime );
}

void CPhysicsTask::ResetWorld()
{
	myImpl->ResetWorld();
}

// Has to run after the change, as the snapshot shows the level as it is at this moment. The pins
// are settled even when no snapshot follows.
void CPhysicsTask::UpdateUndoState()
{
	// An edit is over: the pins it left on bodies ride on them from now on.
	myImpl->SettlePins();
	// A snapshot copies the whole level: none is built that would be dropped.
	if( myUndoQueue == nullptr || !myUndoQueue->IsRecording() )
		return;

	// Snapshots are taken in the editor only, on the player's actions, so
	// the time they take is worth watching as levels grow.
	const unsigned int slowMilliseconds = 500;
	// Started before the level is turned into XML, so the time covers both building the snapshot
	// and pushing it, but not the logging.
	vorn::CTimer timer;
	vorn::CXmlNode* level = GetLevelXml();
	if( level == nullptr )
		return;
	myUndoQueue->Push( CUndoQueue::Snapshot( level ) );
	const unsigned int taken = timer.GetTime();

	vorn::CLog& log = *vorn::CLog::GetSingleton();
	// Only more than the limit warns: 500 is still quiet, 501 is not.
	if( taken > slowMilliseconds )
		log.Warning() << "ERROR PROFILER TAKES WAY TOO LONG" << std::endl;
	log.Debug() << "Profiler UpdateUndoState(): " << taken << std::endl;
}

void CPhysicsTask::AddBall(const CFloatPoint& world)
{
	myImpl->AddBall( world );
	UpdateUndoState();
}

void CPhysicsTask::AddCollectable(const CFloatPoint& world)
{
	myImpl->AddCollectable( world );
	UpdateUndoState();
}

void CPhysicsTask::AddWallPin(CWallPin* pin)
{
	myImpl->AddWallPin( pin );
	UpdateUndoState();
}

b2PhysBody* CPhysicsTask::AddObject(const b2PhysVec2& position, float angle, const b2PhysVec2& size, int kind,
	const vorn::CSmartPtr< vorn::CSprite >& sprite, bool isStatic, bool isRemoveable, std::vector< CFloatPoint >& outline)
{
	// The builder is a temporary that works on the implementation for this one call. The outline
	// goes in by non-const reference, so a caller should not count on getting it back unchanged.
	return CDrawnBodyBuilder( *myImpl ).AddObject( position, angle, size, kind, sprite, isStatic, isRemoveable, outline, myJoinNewBodies );
}

b2PhysBody* CPhysicsTask::AddPolygonObject(const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& outline, int kind,
	const vorn::CSmartPtr< vorn::CSprite >& sprite, bool isStatic, bool isRemoveable)
{
	return CDrawnBodyBuilder( *myImpl ).AddPolygonObject( position, angle, outline, kind, sprite, isStatic, isRemoveable, myJoinNewBodies );
}

b2PhysBody* CPhysicsTask::AddLineObject(const b2PhysVec2& position, float angle, std::vector< CFloatPoint >& points, int kind,
	const vorn::CSmartPtr< vorn::CSprite >& sprite, bool isStatic, bool isRemoveable)
{
	return CDrawnBodyBuilder( *myImpl ).AddLineObject( position, angle, points, kind, sprite, isStatic, isRemoveable, myJoinNewBodies );
}

void CPhysicsTask::RemoveAllBodies()
{
	myImpl->RemoveAllBodies();
}

void CPhysicsTask::RemoveAJoint(b2PhysBody* body)
{
	// The flag is the only difference from RemoveAllJoints: false here, true for every joint.
	myImpl->RemovePinJoints( body, false );
}

void CPhysicsTask::RemoveAllJoints(b2PhysBody* body)
{
	myImpl->RemovePinJoints( body, true );
}

void CPhysicsTask::AttachPins()
{
	myImpl->AttachWallPins();
	myImpl->AttachUserPins();
}

bool CPhysicsTask::AddUserPin(const CFloatPoint& world, const vorn::CSmartPtr< vorn::CSprite >& sprite, bool forced)
{
	// An overloaded world refuses the pin before anything else happens, so this path neither
	// settles pins nor takes a snapshot.
	if( vorn::physics::b2IsWorldOverloaded() )
		return false;
	// A pin over empty background is refused only when it is not forced and the option forbids it.
	// The body lookup comes last and is skipped when either of the others already allows the pin.
	if( !forced && !GameplayOptions().userPinsCanBeAttachedToBackground && GetBodyAt( world ) == nullptr )
	{
		UpdateUndoState();
		return false;
	}
	myImpl->GetUserPins()->AddAt( b2PhysVec2( world.x, world.y ), sprite );
	UpdateUndoState();
	return true;
}

bool CPhysicsTask::AddGamePin(const CFloatPoint& world, int unused, const vorn::CColor< unsigned char >& color)
{
	(void)unused;
	if( vorn::physics::b2IsWorldOverloaded() )
		return false;
	// The tint is the drawing colour as it is: the screen shows our colours
	// in their own channel order.
	const vorn::CColor< unsigned char > tint( color.r, color.g, color.b, 255 );
	const bool placed = myImpl->AddUserPinOnBody( world, GAME_PIN_SPRITE, tint );
	// Only a pin that was really placed reaches the background handler and the listeners. The undo
	// state is updated in both cases.
	if( placed )
	{
		vorn::CLog::GetSingleton()->Debug() << "CPhysicsTask - pin drawn" << std::endl;
		myImpl->GetBackgroundHandler().OnUserPinPlaced();
		myImpl->Tell( &IPhysicsTaskListener::OnDrawPin );
	}
	UpdateUndoState();
	return placed;
}

CUserPin* CPhysicsTask::GetUserPinAt(const CFloatPoint& world, float margin)
{
	return myImpl->GetUserPins()->PinAt( world, margin );
}

CUserPinContainer* CPhysicsTask::GetUserPins() const
{
	return myImpl->GetUserPins();
}

CBackgroundHandler* CPhysicsTask::GetBackgroundHandler()
{
	return &myImpl->GetBackgroundHandler();
}

int CPhysicsTask::AddRope(const b2PhysVec2& position, float angle, const std::vector< CFloatPoint >& points,
	const vorn::CSmartPtr< vorn::CSprite >& sprite, int number, bool removeable, const vorn::CColor< unsigned char >& color)
{
	(void)sprite;
	(void)number;
	// A rope needs two points to have any length. The result is 0 here and also after success, so
	// it does not tell the caller whether a rope was made.
	if( vorn::physics::b2IsWorldOverloaded() || points.size() < 2 )
		return 0;
	// The drawing is counted before the rope exists.
	if( !myImpl->IsEditorMode() )
	{
		vorn::CLog::GetSingleton()->Debug() << "CPhysicsTask - rope drawn" << std::endl;
		myImpl->Tell( &IPhysicsTaskListener::OnDrawRope );
	}
	// An unturned stroke is passed on as it is, which saves the copy and keeps its points free of
	// rounding.
	if( angle == 0.0f )
	{
		myImpl->AddNamedRope( position, points, removeable, color );
	}
	else
	{
		// The stroke turned about the position, as a drawn body turns its
		// outline.
		const float c = std::cos( angle );
		const float s = std::sin( angle );
		std::vector< CFloatPoint > turned;
		turned.reserve( points.size() );
		// The points are relative to the position, so turning them about zero turns the rope about
		// that position. With a quarter turn c is 0 and s is 1, and the point (2, 0) becomes (0,
		// 2).
		for( const CFloatPoint& p : points )
			turned.emplace_back( c * p.x - s * p.y, s * p.x + c * p.y );
		myImpl->AddNamedRope( position, turned, removeable, color );
	}
	UpdateUndoState();
	return 0;
}

void CPhysicsTask::KickBall(const b2PhysVec2& force, float spin)
{
	// The kick itself happens in the editor too. Only the messages to the listeners are left out
	// there.
	myImpl->KickBall( force, spin );
	if( myImpl->IsEditorMode() )
		return;
	// The messages name the side that was clicked, not the way the ball goes: a force.x of 5
	// pushes it right and reports OnBallClickLeft. A purely vertical kick reports neither.
	if( force.x > 0 )
	{
		vorn::CLog::GetSingleton()->Debug() << "CPhysicsTask - ball kicked to the right" << std::endl;
		myImpl->Tell( &IPhysicsTaskListener::OnBallClickLeft );
	}
	else if( force.x < 0 )
	{
		vorn::CLog::GetSingleton()->Debug() << "CPhysicsTask - ball kicked to the left" << std::endl;
		myImpl->Tell( &IPhysicsTaskListener::OnBallClickRight );
	}
}

void CPhysicsTask::EraseObjectAt(const CFloatPoint& world)
{
	// A miss changes nothing, so it leaves no extra snapshot in the undo queue.
	if( myImpl->EraseObjectAt( world ) )
		UpdateUndoState();
}

bool CPhysicsTask::RemoveObjectAt(const CFloatPoint& world)
{
	if( !myImpl->RemoveObjectAt( world ) )
		return false;
	UpdateUndoState();
	return true;
}

vorn::CSmartPtr< CQuilloDrawingData > CPhysicsTask::CreateLevelDrawing()
{
	return vorn::CSmartPtr< CQuilloDrawingData >( myImpl->CreateLevelDrawing() );
}

std::vector< b2PhysBody* > CPhysicsTask::GetBodies()
{
	// The list is the caller's own copy, but its pointers lead to bodies of the world and go stale
	// once a body is removed.
	return myImpl->GetBodies();
}

void CPhysicsTask::AddConstantForce(IPhysicsConstantForce* force)
{
	myImpl->GetConstantForces().Add( force );
	UpdateUndoState();
}

void CPhysicsTask::RemoveConstantForce(IPhysicsConstantForce* force)
{
	myImpl->RemoveConstantForce( force );
	UpdateUndoState();
}

void CPhysicsTask::SetUseConstantForces(bool use)
{
	myImpl->SetUseConstantForces( use );
}

void CPhysicsTask::ResetBody(b2PhysBody* body)
{
	// A null body is ignored, so the result of FindBody can be passed straight in.
	if( body )
		myImpl->ResetBody( body );
}

void CPhysicsTask::RecheckBallPosition()
{
	myImpl->RecheckBallPosition();
}

void CPhysicsTask::StoreResetPositions()
{
	// The namespace has to be spelled out: inside the class the plain name finds this method,
	// which takes no world, and hides the free function.
	quillo::StoreResetPositions( myImpl->GetWorld() );
}

b2PhysBody* CPhysicsTask::FindBody(const std::string& name)
{
	return FindBodyByName( myImpl->GetWorld(), name );
}

b2PhysBody* CPhysicsTask::GetBodyAt(const CFloatPoint& world)
{
	const std::vector< b2PhysBody* > bodies = GetBodiesAtPoint( world, myImpl->GetWorld(), true );
	// Where several bodies overlap, the first one of the query counts, and an empty spot gives
	// null.
	return bodies.empty() ? nullptr : bodies.front();
}

void CPhysicsTask::SetCollisionBetween(b2PhysBody* a, b2PhysBody* b, bool collide)
{
	if( collide )
		EnableCollisionBetween( myImpl->GetWorld(), a, b );
	else
		DisableCollisionBetween( myImpl->GetWorld(), a, b );
}

void CPhysicsTask::AddExplosion(const CFloatPoint& world, float radius, float force)
{
	ApplyExplosion( myImpl->GetWorld(), world, radius, force, true );
}

void CPhysicsTask::SetEditorMode(bool editorMode)
{
	// The mode is kept in two places, in the implementation and in the global flag, and both are
	// set here to keep them in step.
	myImpl->SetEditorMode( editorMode );
	SetGlobalEditorMode( editorMode );
}

bool CPhysicsTask::IsEditorMode() const
{
	return myImpl->IsEditorMode();
}

void CPhysicsTask::SetPrepareOnLoad(bool prepare)
{
	myImpl->SetPrepareOnLoad( prepare );
}

bool CPhysicsTask::IsPrepareOnLoad() const
{
	return myImpl->IsPrepareOnLoad();
}

void CPhysicsTask::SetLevelInTheMaking(bool making)
{
	myImpl->SetLevelInTheMaking( making );
}

bool CPhysicsTask::IsLevelInTheMaking() const
{
	return myImpl->IsLevelInTheMaking();
}

void CPhysicsTask::SetLevelEnd(bool levelEnd)
{
	myImpl->SetLevelEnd( levelEnd );
}

bool CPhysicsTask::IsLevelEnd() const
{
	return myImpl->IsLevelEnd();
}

b2PhysVec2 CPhysicsTask::GetBallPosition() const
{
	return myImpl->GetBallPosition();
}

void CPhysicsTask::AddListener(IPhysicsTaskListener* listener)
{
	myImpl->AddListener( listener );
}

void CPhysicsTask::RemoveListener(IPhysicsTaskListener* listener)
{
	myImpl->RemoveListener( listener );
}

b2PhysWorld* CPhysicsTask::GetWorld() const
{
	return myImpl->GetWorld();
}

} // end of namespace quillo
