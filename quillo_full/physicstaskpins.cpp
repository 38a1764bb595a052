// The pins of the physics task: the wall pins' attachment with the red user
// pin of a single-point pin, the user pins' anchoring, and the pins the
// player places on bodies.
#include "quillo_full/physicstaskimpl.h"

#include "quillo_full/bodyqueries.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/wallpinattachment.h"
#include "vorn/gfx/pixel.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"

namespace quillo {

namespace {

// The user pin that marks a wall pin holding one body to the background.
const char* const WALL_PIN_USER_PIN_SPRITE = "data/gfx/game_pin_04.xml";
const vorn::CColor< unsigned char > WALL_PIN_USER_PIN_TINT( 190, 25, 24, 255 );

// Furthest a body may lie from a pin for the pin to find it at all.
const float PIN_SEARCH_RADIUS = 1.25f;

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
