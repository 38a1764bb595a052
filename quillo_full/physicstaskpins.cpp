// The pins of the physics task: the wall pins' attachment with the red user
// pin of a single-point pin, the user pins' anchoring, the bodies that carry
// the pins while the level is edited, and the pins the player places on
// bodies.
#include "quillo_full/physicstaskimpl.h"

#include <algorithm>

#include "quillo_full/bodyqueries.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/wallpin.h"
#include "quillo_full/wallpinattachment.h"
#include "vorn/gfx/pixel.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace quillo {

namespace {

// The user pin that marks a wall pin holding one body to the background.
const char* const WALL_PIN_USER_PIN_SPRITE = "data/gfx/game_pin_04.xml";
const vorn::CColor< unsigned char > WALL_PIN_USER_PIN_TINT( 190, 25, 24, 255 );

// Furthest a body may lie from a pin for the pin to find it at all.
const float PIN_SEARCH_RADIUS = 1.25f;

// The bodies under a pin at the point, as the attachment of a test run
// finds them: those the point lies on, or else the nearest within the
// options' pin buffer. Without the body that leaves, only those the point
// lies on: the leaving body would be the nearest one. A body that left
// before it, which the world destroys later (the pieces of a rope go one
// by one), is still found by the queries and passed by.
std::vector< b2PhysBody* > BodiesUnderPin(b2PhysWorld* world, const CFloatPoint& at, const b2PhysBody* leaving)
{
	std::vector< b2PhysBody* > bodies = leaving == nullptr ? GetBodiesAtPointOrNear( at, world, true, GameplayOptions().normalPinBuffer )
		: GetBodiesAtPoint( at, world, true );
	bodies.erase( std::remove_if( bodies.begin(), bodies.end(), [ leaving ]( const b2PhysBody* body )
	{
		return body == leaving || ( body->m_flags & b2PhysBody::e_destroyFlag ) != 0;
	} ), bodies.end() );
	return bodies;
}

} // end of anonymous namespace

void CPhysicsTask::CPhysicsTaskImpl::AttachWallPins()
{
	// The pins of rockets are set aside first.
	CreateRocketsFromForceObjects();
	for( IPhysicsTaskListener* listener : myListeners )
		listener->OnAttachingWallPins();
	quillo::AttachWallPins( myWorld, myWallPins, [ this ]( const CFloatPoint& position )
	{
		CUserPin* pin = nullptr;
		const bool placed = AddUserPinOnBody( position, WALL_PIN_USER_PIN_SPRITE, WALL_PIN_USER_PIN_TINT, &pin );
		// The player may not take the level's own pin away.
		if( pin )
			pin->SetRemoveable( false );
		return placed;
	} );
}

void CPhysicsTask::CPhysicsTaskImpl::AttachUserPins()
{
	myUserPins->AttachAll();
}

//.............................................................................

void CPhysicsTask::CPhysicsTaskImpl::SetEditorMode(bool editorMode)
{
	if( editorMode == myEditorMode )
		return;
	myEditorMode = editorMode;
	// The pins of a body moved since the last frame are taken along first.
	myPinCarriers.Follow();
	myPinCarriers.Clear();
	SettlePins();
}

void CPhysicsTask::CPhysicsTaskImpl::SettlePins()
{
	if( !myEditorMode || myWorld == nullptr )
		return;
	myPinCarriers.Follow();
	for( CWallPin* pin : myWallPins )
	{
		if( !myPinCarriers.IsCarried( pin ) )
			myPinCarriers.Carry( pin, WallPinCarrierAt( pin->GetWorldPosition(), nullptr ) );
	}
	for( CUserPin* pin : myUserPins->GetPins() )
	{
		const b2PhysVec2& at = pin->GetPosition();
		if( !pin->IsAnchored() && !myPinCarriers.IsCarried( pin ) )
			myPinCarriers.Carry( pin, UserPinCarrierAt( CFloatPoint( at.x, at.y ), nullptr ) );
	}
}

b2PhysBody* CPhysicsTask::CPhysicsTaskImpl::WallPinCarrierAt(const CFloatPoint& world, const b2PhysBody* leaving) const
{
	// A pin on a force arrow is the rocket's mount: it stays with its arrow.
	if( ForceObjectAt( world ) )
		return nullptr;
	for( b2PhysBody* body : BodiesUnderPin( myWorld, world, leaving ) )
		if( !body->IsStatic() )
			return body;
	return nullptr;
}

b2PhysBody* CPhysicsTask::CPhysicsTaskImpl::UserPinCarrierAt(const CFloatPoint& world, const b2PhysBody* leaving) const
{
	return ChooseUserPinAnchor( BodiesUnderPin( myWorld, world, leaving ) );
}

void CPhysicsTask::CPhysicsTaskImpl::HandOnPinsOf(b2PhysBody* body)
{
	if( myPinCarriers.GetCount() == 0 )
		return;
	// Where the body was moved to last, before it goes.
	myPinCarriers.Follow();
	for( const CCarriedPin& carried : myPinCarriers.Release( body ) )
	{
		if( CWallPin* wallPin = carried.wallPin )
		{
			if( b2PhysBody* heir = WallPinCarrierAt( wallPin->GetWorldPosition(), body ) )
				myPinCarriers.Carry( wallPin, heir );
			else
				RemoveWallPin( wallPin );
		}
		else if( CUserPin* userPin = carried.userPin )
		{
			const b2PhysVec2& at = userPin->GetPosition();
			if( b2PhysBody* heir = UserPinCarrierAt( CFloatPoint( at.x, at.y ), body ) )
				myPinCarriers.Carry( userPin, heir );
			else
				myUserPins->Remove( userPin );
		}
	}
}

bool CPhysicsTask::CPhysicsTaskImpl::AddUserPinOnBody(const CFloatPoint& world, const std::string& spriteFile,
	const vorn::CColor< unsigned char >& tint, CUserPin** added)
{
	if( added )
		*added = nullptr;
	if( myWorld == nullptr )
		return false;
	const COptionsGameplay& options = GameplayOptions();
	const CBodyQueryResult found = FindBodyNearPoint( world, myWorld, PIN_SEARCH_RADIUS, true );
	if( found.body == nullptr || !( found.distance < options.userPinInGameRadius ) )
		return false;
	if( !CanUserPinHold( found.body ) )
		return false;
	// The radius is compared with squared distances as it is: a pin counts
	// as already there a little further out than its own radius.
	if( myUserPins->CountPinsNear( world, found.body, options.userPinInGameRadius ) > 0 )
		return true;

	vorn::CSmartPtr< vorn::CSprite > sprite = LoadLevelSprite( spriteFile, "CPhysicsTaskImpl::AddUserPinOnBody" );
	if( sprite.IsValid() )
	{
		if( vorn::IPixel* image = sprite->GetImageOf( sprite.Get() ) )
			image->SetProperty( vorn::PIXEL_PROPERTY_COLOR, vorn::CAnyContainer( tint ) );
	}
	CUserPin* pin = myUserPins->AddAttached( b2PhysVec2( world.x, world.y ), found.body, sprite );
	if( added )
		*added = pin;

	if( options.userPinsAttachToMultipleBodies )
	{
		for( b2PhysBody* other : found.bodies )
			if( other != found.body )
				myUserPins->AttachPinsTouching( other );
	}
	return true;
}

} // end of namespace quillo
