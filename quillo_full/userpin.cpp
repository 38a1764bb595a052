/*
 * Implements a pin that holds physics bodies together at one point, with its sprite, joints and
 * collision rules. A pin is either placed at a fixed world point or attached to an anchor body,
 * whose movement it then follows. JoinToBody ties a further body to the anchor and adds rules that
 * stop the pinned bodies, and rope pieces touching them, from colliding. The pin owns its rules
 * and destroys its joints through the world, so it must be told through OnBodyRemoved or
 * ForgetJoint when a body or joint goes away.
 */
#include "quillo_full/userpin.h"

#include <cmath>

#include "quillo_full/collisionpairrules.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/pinjoint.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Collision/b2Collision.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

// Used when a pin is given no sprite, when a level file names none, and for every pin that is
// written.
const char* const DEFAULT_USER_PIN_SPRITE = "data/gfx/game_pin_01.xml";

namespace {

// Takes every occurrence of the value out of the list; the last element
// fills each gap, so the order is not kept.
template< class T, class Match >
void RemoveMatching(std::vector< T >& list, Match match)
{
	// After a removal the index stays, because the element moved into the gap is still untested.
	// Each element is thus matched exactly once, which matters since some matches destroy what
	// they match. Taking a out of {a, b, a} gives {a, b}, then {b}.
	for( size_t i = 0; i < list.size(); )
	{
		if( match( list[ i ] ) )
		{
			list[ i ] = list.back();
			list.pop_back();
		}
		else
		{
			++i;
		}
	}
}

bool IsRopePiece(const b2PhysBody* body)
{
	const CQuilloGraphicsBridge* bridge = GetBridge( body );
	return bridge && bridge->HasRopeNeighbour();
}

} // end of anonymous namespace

CUserPin::CUserPin(b2PhysWorld* world) :
	myAnchor( 0, 0 ),
	myAnchorBody( nullptr ),
	myPosition( 0, 0 ),
	myRadius( GameplayOptions().userPinInGameRadius ),
	myWorld( world ),
	myAnchored( false ),
	myRemoveable( true )
{
}

CUserPin::~CUserPin()
{
	Clear();
}

// Compares squares to save the root. With radius 0.5 and margin 0.25 a point counts when its
// squared distance is below 0.5625; one exactly on the edge does not.
bool CUserPin::IsPointOver(const CFloatPoint& world, float margin) const
{
	const float dx = myPosition.x - world.x;
	const float dy = myPosition.y - world.y;
	const float reach = myRadius + margin;
	return dx * dx + dy * dy < reach * reach;
}

// Leaves the anchor alone: with an anchor body, GetWorldPosition keeps answering from that body.
void CUserPin::SetPosition(const b2PhysVec2& world)
{
	myPosition = world;
	PlaceSprite();
}

void CUserPin::SetPosition(const b2PhysVec2& world, const vorn::CSmartPtr< vorn::CSprite >& sprite)
{
	myAnchored = false;
	myRemoveable = false;
	myPosition = world;
	TakeSprite( sprite );
}

// The point is kept in the body's own coordinates, so it moves and turns with the body. A null
// body still marks the pin as anchored but leaves the anchor body as it was.
void CUserPin::AttachToBody(b2PhysBody* body, const b2PhysVec2& world, const vorn::CSmartPtr< vorn::CSprite >& sprite)
{
	myAnchored = true;
	if( body )
	{
		myAnchorBody = body;
		myAnchor = body->GetLocalPoint( world );
	}
	myPosition = world;
	TakeSprite( sprite );
}

void CUserPin::TakeSprite(const vorn::CSmartPtr< vorn::CSprite >& sprite)
{
	mySprite = sprite;
	// Should the default not load either, the pin simply has no picture; PlaceSprite allows for
	// that.
	if( !mySprite.IsValid() )
		mySprite = LoadLevelSprite( DEFAULT_USER_PIN_SPRITE, "CUserPin" );
	PlaceSprite();
}

void CUserPin::PlaceSprite()
{
	if( !mySprite.IsValid() )
		return;
	// Uses the camera as it is now, so the sprite has to be placed again after the view or the pin
	// moves.
	const CIntPoint screen = CCamera::GetSingleton()->WorldToScreen( CFloatPoint( myPosition.x, myPosition.y ) );
	mySprite->SetCenterPos( screen.x, screen.y );
}

b2PhysVec2 CUserPin::GetWorldPosition() const
{
	if( myAnchorBody )
		return myAnchorBody->GetWorldPoint( myAnchor );
	return myPosition;
}

//.............................................................................

b2Joint* CUserPin::CreateJoint(b2PhysBody* body1, b2PhysBody* body2, const b2PhysVec2& point)
{
	b2Joint* joint = CreatePinJoint( myWorld, body1, body2, point );
	// Null joints are kept out, so the other methods can use the list without checking.
	if( joint )
		myJoints.push_back( joint );
	return joint;
}

void CUserPin::AddRuleIfTouching(b2PhysBody* a, b2PhysBody* b)
{
	// Tests contact at this moment only; pieces that meet later get no rule from this call.
	if( vorn::physics::b2TestBodiesTouch( a, b ) )
		myRules.push_back( AddCollisionPairRule( myWorld, a, b ) );
}

void CUserPin::AddRopeRules(b2PhysBody* piece, b2PhysBody* other)
{
	// The piece itself is not handled here, only its neighbours. On a rope of ground, p1, p2, p3
	// pinned at p2, p1 is tested, then the ground ends the walk and p3 is not tested. A neighbour
	// without a bridge ends just its own direction.
	const CQuilloGraphicsBridge* bridge = GetBridge( piece );
	b2PhysBody* ground = myWorld ? myWorld->GetGroundBody() : nullptr;
	if( bridge == nullptr || other == ground )
		return;

	// Back along the rope; a rope that reaches the ground body ends the whole
	// walk, forward too.
	for( b2PhysBody* previous = bridge->GetPrevRopeBody(); previous; )
	{
		if( previous == ground )
			return;
		const CQuilloGraphicsBridge* previousBridge = GetBridge( previous );
		if( previousBridge == nullptr )
			break;
		AddRuleIfTouching( previous, other );
		previous = previousBridge->GetPrevRopeBody();
	}
	for( b2PhysBody* next = bridge->GetNextRopeBody(); next && next != ground; )
	{
		const CQuilloGraphicsBridge* nextBridge = GetBridge( next );
		if( nextBridge == nullptr )
			break;
		AddRuleIfTouching( next, other );
		next = nextBridge->GetNextRopeBody();
	}
}

// Pairs the new body with each one already held, so a third body adds two such rules and a fourth
// adds three.
void CUserPin::AttachBody(b2PhysBody* body)
{
	for( size_t i = 0; i < myAttachedBodies.size(); ++i )
	{
		b2PhysBody* held = myAttachedBodies[ i ];
		// The bodies on one pin never collide with each other, touching or not.
		myRules.push_back( AddCollisionPairRule( myWorld, body, held ) );
		// One rope is walked per pair; when both are rope pieces, it is that of the new body.
		if( IsRopePiece( body ) )
			AddRopeRules( body, held );
		else if( IsRopePiece( held ) )
			AddRopeRules( held, body );
		// Stops adding rules once the world reports overload. The body is still recorded below,
		// without rules for the remaining pairs.
		if( vorn::physics::b2IsWorldOverloaded() )
			break;
	}
	// The joint to the anchor body keeps the two apart already.
	if( myAnchorBody )
	{
		if( IsRopePiece( body ) )
			AddRopeRules( body, myAnchorBody );
		else if( IsRopePiece( myAnchorBody ) )
			AddRopeRules( myAnchorBody, body );
	}
	// Added last, so that the loop above does not pair the body with itself.
	myAttachedBodies.push_back( body );
}

void CUserPin::JoinToBody(b2PhysBody* body)
{
	if( body == nullptr || myAnchorBody == nullptr )
		return;
	// The joint goes where the anchor body has carried the pin by now, which may differ from
	// myPosition.
	CreateJoint( myAnchorBody, body, GetWorldPosition() );
	AttachBody( body );
}

//.............................................................................

void CUserPin::OnBodyRemoved(b2PhysBody* body)
{
	// Call this before the body and its joints are destroyed: Box2D destroys a body's joints along
	// with it, and the joints are still read below.
	RemoveMatching( myAttachedBodies, [ body ]( b2PhysBody* held ) { return held == body; } );
	if( myWorld )
	{
		RemoveMatching( myJoints, [ this, body ]( b2Joint* joint )
		{
			if( joint->GetBody1() != body && joint->GetBody2() != body )
				return false;
			myWorld->DestroyJoint( joint );
			return true;
		} );
	}
	RemoveMatching( myRules, [ body ]( CCollisionPairRule* rule )
	{
		if( rule->first != body && rule->second != body )
			return false;
		// The rule is withdrawn before its memory goes, here and in Clear.
		rule->Remove();
		delete rule;
		return true;
	} );
}

void CUserPin::ForgetJoint(const b2Joint* joint)
{
	// Compares addresses only, so the joint may already be gone. It is not destroyed here; leaving
	// it in the list would make DestroyJoints destroy it a second time.
	RemoveMatching( myJoints, [ joint ]( b2Joint* own ) { return own == joint; } );
}

void CUserPin::DestroyJoints()
{
	if( myWorld )
	{
		for( b2Joint* joint : myJoints )
			myWorld->DestroyJoint( joint );
	}
	myJoints.clear();
}

void CUserPin::Clear()
{
	// Emptied lists make a repeated call harmless, as when the destructor follows an explicit
	// Clear. The anchor and the list of attached bodies are not touched.
	DestroyJoints();
	for( CCollisionPairRule* rule : myRules )
	{
		rule->Remove();
		delete rule;
	}
	myRules.clear();
	mySprite = vorn::CSmartPtr< vorn::CSprite >();
}

//.............................................................................

void CUserPin::Serialize(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		// Every pin of a level file shows the default pin.
		xml.WriteAttribute( "gfx_file", vorn::CAnyContainer( std::string( DEFAULT_USER_PIN_SPRITE ) ) );
		xml.WriteAttribute( "removeable", vorn::CAnyContainer( myRemoveable ) );
		vorn::WriteFloatPointElement( xml, "Position", myPosition.x, myPosition.y );
		// Writes the radius from the options, not the one this pin was made with.
		xml.WriteChildValue( GameplayOptions().userPinInGameRadius, "Radius" );
		return;
	}

	std::string file = DEFAULT_USER_PIN_SPRITE;
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node && node->HasAttribute( "gfx_file" ) )
		file = vorn::AnyToString( node->GetAttribute( "gfx_file" ) );
	// Without the attribute the pin keeps its present setting, which is removeable for a new pin.
	if( node && node->HasAttribute( "removeable" ) )
		myRemoveable = vorn::CAnyContainerToBool( node->GetAttribute( "removeable" ) );

	float x = myPosition.x;
	float y = myPosition.y;
	vorn::ReadFloatPointElement( xml, "Position", x, y );
	// A pin far out or nowhere would make every body query of the level
	// search nothing; it keeps the position it had.
	if( std::isfinite( x ) && std::isfinite( y ) )
		myPosition.Set( x, y );
	else
		vorn::CLog::GetSingleton()->Warning() << "CUserPin::Serialize() - a pin without a usable position stays at (" << myPosition.x << ", " << myPosition.y << ")" << std::endl;
	// "Radius" is read by nobody: the pin keeps the radius it was made with.

	mySprite = LoadLevelSprite( file, "CUserPin::Serialize" );
	// A pin that has been read starts unattached. With no anchor body, GetWorldPosition answers
	// the position just read, and JoinToBody does nothing until AttachToBody gives it a body.
	myAnchorBody = nullptr;
	myAttachedBodies.clear();
	myAnchored = false;
	PlaceSprite();
}

} // end of namespace quillo
