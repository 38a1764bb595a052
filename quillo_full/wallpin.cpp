/*
 * A pin on the level with a sprite to show it and a list of the joints it holds. It keeps its
 * place twice, in world and in screen coordinates, and each move sets one and derives the other
 * through the camera. Dragging starts from the screen, while loading and SetWorldPosition start
 * from the world. When ForgetJoint removes the last joint, the sprite fades out and is deleted
 * later, apart from the pin.
 */
#include "quillo_full/wallpin.h"

#include <algorithm>

#include "quillo_full/deathtoasprite.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/options/globaloptions.h"
#include "vorn/gfx/animation/externalanimator.h"
#include "vorn/gfx/animation/spritemaskers.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

const char* const who = "CWallPin";

// A mark with nothing left to hold fades over a second and goes a little
// after its fade has ended.
const unsigned int FADE_TIME = 1000;
const unsigned int RELEASE_TIME = 1150;

std::string PinSpriteFile(int index)
{
	// Index 3 gives "data/gfx/pin_03.xml"; the zero is fixed, so the pattern suits one-digit
	// indexes.
	return "data/gfx/pin_0" + std::to_string( index ) + ".xml";
}

} // end of anonymous namespace

CWallPin::CWallPin() :
	mySkip( false ),
	mySingleAxis( false ),
	myDragging( false ),
	myRadius( GameplayOptions().wallPinInGameRadius ),
	mySavedZ( -10000 )
{
	LoadSprite( PinSpriteFile( vorn::RandomInt( 2, 5 ) ) );
}

CWallPin::CWallPin(const CIntPoint& screen, int index) :
	mySkip( false ),
	mySingleAxis( false ),
	myDragging( false ),
	myRadius( GameplayOptions().wallPinInGameRadius ),
	mySavedZ( -10000 )
{
	LoadSprite( PinSpriteFile( index ) );
	// A drag begun and ended at once places the sprite, derives the world position and leaves the
	// normal look.
	StartDrag( screen );
	EndDrag();
}

CWallPin::~CWallPin()
{
	myJoints.clear();
}

bool CWallPin::IsPointOver(const CFloatPoint& world, float margin) const
{
	const float dx = myWorldPosition.x - world.x;
	const float dy = myWorldPosition.y - world.y;
	const float reach = myRadius + margin;
	// Comparing squares saves a root. A point exactly on the edge is outside: radius 10 and margin
	// 5 reach 15, and an offset of 9 and 12 gives 225, which is not below 225.
	return dx * dx + dy * dy < reach * reach;
}

void CWallPin::StartDrag(const CIntPoint& screen)
{
	// Called again for each move of a drag, so the depth is saved on the first call only. A second
	// save would store -10, and EndDrag would leave the pin at that depth.
	if( !myDragging )
	{
		myDragging = true;
		if( mySprite.IsValid() )
		{
			mySprite->PlayAnimation( "on_drag" );
			mySavedZ = mySprite->GetZ();
			mySprite->SetZ( -10 );
		}
	}
	if( mySprite.IsValid() )
		mySprite->SetCenterPos( screen.x, screen.y );
	myScreenPosition = screen;
	myWorldPosition = CCamera::GetSingleton()->ScreenToWorldUnrotated( screen );
}

void CWallPin::EndDrag()
{
	// Without a drag there may be no saved depth, and the sprite would get the initial -10000.
	if( !myDragging )
		return;
	myDragging = false;
	if( mySprite.IsValid() )
	{
		mySprite->PlayAnimation( "normal" );
		mySprite->SetZ( mySavedZ );
	}
}

void CWallPin::SetWorldPosition(const CFloatPoint& world)
{
	myWorldPosition = world;
	myScreenPosition = CCamera::GetSingleton()->WorldToScreen( world );
	if( mySprite.IsValid() )
		mySprite->SetCenterPos( myScreenPosition.x, myScreenPosition.y );
}

// Kind 0 clears the flag and gives up the sprite, 1 loads the single-axis sprite, and any other
// kind sets the flag but keeps the current sprite.
void CWallPin::SetSingleAxis(int kind)
{
	mySingleAxis = kind != 0;
	myScreenPosition = CCamera::GetSingleton()->WorldToScreen( myWorldPosition );
	if( kind == 1 )
		LoadSprite( "data/gfx/single_axis_pin_01.xml" );
	else if( kind == 0 )
		ReleaseSprite();
	PlaceSprite();
}

void CWallPin::SetCrossSprite()
{
	// The drag places the new sprite with its normal look at the pin's
	// depth. A drag also takes the world point from the whole screen pixel,
	// which would move a pin between pixels at every load of its level.
	const CFloatPoint world = myWorldPosition;
	LoadSprite( "data/gfx/cross_pin_01.xml" );
	StartDrag( myScreenPosition );
	EndDrag();
	myWorldPosition = world;
}

void CWallPin::ForgetJoint(const b2Joint* joint)
{
	const size_t held = myJoints.size();
	myJoints.erase( std::remove( myJoints.begin(), myJoints.end(), joint ), myJoints.end() );
	// A pin that held no joints before the call does not fade; only going from some to none starts
	// it.
	if( held > 0 && myJoints.empty() )
		FadeSpriteAway();
}

void CWallPin::FadeSpriteAway()
{
	if( !mySprite.IsValid() )
		return;
	// The animator ends with the sprite, whenever that goes.
	new vorn::CExternalAnimator( new vorn::CSpriteSetAlphaUpdator( mySprite.Get(), 0, 1 ), FADE_TIME, "t", true );
	// The delayed deletion takes the sprite from mySprite, so it must be set up before the pin
	// lets go of it.
	DeleteSpriteLater( mySprite, RELEASE_TIME );
	ReleaseSprite();
}

// Only loads; the caller still has to place the new sprite, by PlaceSprite or by a drag.
void CWallPin::LoadSprite(const std::string& file)
{
	mySprite = LoadLevelSprite( file, who );
}

void CWallPin::PlaceSprite()
{
	if( !mySprite.IsValid() )
		return;
	mySprite->PlayAnimation( "normal" );
	mySprite->SetCenterPos( myScreenPosition.x, myScreenPosition.y );
}

void CWallPin::Serialize(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "gfx_file", vorn::CAnyContainer( mySprite.IsValid() ? mySprite->GetName() : std::string() ) );
		vorn::WriteFloatPointElement( xml, "Position", myWorldPosition.x, myWorldPosition.y );
		xml.WriteChildValue( myRadius, "Radius" );
		return;
	}

	// Without a "gfx_file" attribute the pin keeps its current look, for instance the random one
	// from the default constructor.
	std::string file = mySprite.IsValid() ? mySprite->GetName() : std::string();
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node && node->HasAttribute( "gfx_file" ) )
		file = vorn::AnyToString( node->GetAttribute( "gfx_file" ) );

	vorn::ReadFloatPointElement( xml, "Position", myWorldPosition.x, myWorldPosition.y );
	xml.ReadChildValue( myRadius, "Radius" );

	LoadSprite( file );
	myJoints.clear();
	// Cleared directly, because EndDrag would give the newly loaded sprite the depth saved from
	// the old one.
	myDragging = false;
	// The screen position is not stored, as it depends on the camera; it must be derived before
	// PlaceSprite uses it.
	myScreenPosition = CCamera::GetSingleton()->WorldToScreen( myWorldPosition );
	PlaceSprite();
}

} // end of namespace quillo
