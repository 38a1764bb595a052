/*
 * Keeps the sprites of a physics body in step with it, and writes and reads the body's visible
 * side as level XML. Update stores the body's place and angle, then UpdateSprites turns them into
 * sprite positions, trying StretchRopePiece first for a linked rope piece. Element 0 of mySprites
 * is the main sprite; its turning centre is the reference for extra sprites, drawings and saving.
 * Drawings stay in the unturned frame around myCreationCentre, so the drawing methods convert
 * between that frame and the main sprite's present place. On loading, Serialize lets ReadSprite
 * make the sprite before it sets the turning centre and colour.
 */
#include "quillo_full/graphicsbridge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "quillo_full/collisionlistener.h"
#include "quillo_full/bodyqueries.h"
#include "quillo_full/brushfile.h"
#include "quillo_full/deathtoasprite.h"
#include "quillo_full/debugdraw.h"
#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/levelclock.h"
#include "quillo_full/leveldrawingcheck.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/utils/colorelement.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/resetrecord.h"
#include "quillo_full/rope.h"
#include "vorn/gfx/animation/externalanimator.h"
#include "vorn/gfx/animation/spritemaskers.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/log.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/math/mathutils.h"

namespace quillo {

using vorn::CSprite;
using vorn::math::TruncateToInt;

namespace {

// Rounds to the nearest whole number with halves going up, below zero too: 2.5 gives 3, -2.5 gives
// -2 and -1.7 gives -2. Truncation alone would turn -1.7 into -1.
int NearestPixel(double position)
{
	return TruncateToInt( std::floor( position + 0.5 ) );
}

const vorn::CColor< unsigned char > white( 255, 255, 255, 255 );

// Counts the collision listeners read in this run, so that the bodies that
// carry one get unique names.
int listenerCounter = 0;

bool IsWhite(const vorn::CColor< unsigned char >& color)
{
	// Alpha counts as well, so a half-transparent white is not white here and Serialize writes it
	// as a colour of its own.
	return color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
}

void DebugLine(const std::string& text)
{
	if( DebugOptions().runningDebug )
		vorn::CLog::GetSingleton()->Debug() << text << std::endl;
}

// The sprite of a drawing read from a level: the drawing rasterised with its
// brush.
CSpritePtr MakeDrawingSprite(CQuilloDrawingDataCollection* drawing)
{
	return CreateDrawing( drawing, 1.0f );
}

// The release time has to be later than the fade time, as in the calls with 1000 and 1150 or 1500
// and 1650; otherwise the sprite could go before its fade has finished.
void FadeSprite(const CSpritePtr& sprite, unsigned int fade, unsigned int release)
{
	// The animator ends with the sprite, whenever that goes.
	new vorn::CExternalAnimator( new vorn::CSpriteSetAlphaUpdator( sprite.Get(), 0, 1 ), fade, "t", true );
	DeleteSpriteLater( sprite, release );
}

} // end of anonymous namespace

void FadeOutSprite(const CSpritePtr& sprite)
{
	if( sprite.IsValid() )
		FadeSprite( sprite, 1000, 1150 );
}

CQuilloGraphicsBridge* GetBridge(const b2PhysBody* body)
{
	if( body == nullptr || body->m_userData == nullptr )
		return nullptr;
	// The user data is an untyped pointer, so it goes back to the interface type first. The
	// dynamic cast then gives null for a bridge of another class.
	return dynamic_cast< CQuilloGraphicsBridge* >( static_cast< IGraphicsBridge* >( body->m_userData ) );
}

//.............................................................................

CQuilloGraphicsBridge::CQuilloGraphicsBridge(const CSpritePtr& sprite) :
	myColor( 255, 255, 255, 255 ),
	myLastPosition( 0, 0 ),
	// Not an angle a body starts with, so that the first Update places the
	// sprites.
	myLastAngle( 1.0f ),
	myRotate( true ),
	myLastExtra( 0, 0 ),
	myInitialRotations( 1, 0.0f ),
	myShapeKind( -1 ),
	myCreationTime( GetLevelTime() ),
	myFadeOut( false ),
	myBody( nullptr ),
	myRopeLinked( false ),
	myNextRopeBody( nullptr ),
	myPrevRopeBody( nullptr ),
	myDrawing( nullptr ),
	myCollisionListener( nullptr ),
	myResetRecord( nullptr )
{
	// An empty handle is stored too, so index 0 exists from the start and pairs with the first
	// initial rotation; HasMainSprite tells whether it holds a sprite.
	mySprites.push_back( sprite );
	if( sprite.IsValid() )
		myCreationCentre = sprite->GetCenterPos();
}

CQuilloGraphicsBridge::~CQuilloGraphicsBridge()
{
	// The neighbours must not point at a body that is losing its bridge.
	if( CQuilloGraphicsBridge* next = GetBridge( myNextRopeBody ) )
	{
		// A neighbour that has meanwhile been linked to another body keeps that link; only a
		// pointer to this body is cleared.
		if( next->myPrevRopeBody == myBody )
			next->myPrevRopeBody = nullptr;
	}
	if( CQuilloGraphicsBridge* previous = GetBridge( myPrevRopeBody ) )
	{
		if( previous->myNextRopeBody == myBody )
			previous->myNextRopeBody = nullptr;
	}

	delete myDrawing;
	delete myCollisionListener;
	if( myFadeOut )
	{
		for( const CSpritePtr& sprite : mySprites )
			FadeOutSprite( sprite );
	}
	delete myResetRecord;
}

bool CQuilloGraphicsBridge::HasName(const std::string& name) const
{
	// Without a suffix the stored name is the whole name. Otherwise the length is checked first
	// and the two parts are compared in place: "da_box" with suffix "12" matches "da_box12", as 8
	// is 6 + 2.
	if( myNameSuffix.empty() )
		return myName == name;
	return name.size() == myName.size() + myNameSuffix.size() && name.compare( 0, myName.size(), myName ) == 0 &&
		name.compare( myName.size(), std::string::npos, myNameSuffix ) == 0;
}

bool CQuilloGraphicsBridge::NameContains(const std::string& part) const
{
	if( myName.find( part ) != std::string::npos )
		return true;
	// The part may lie in the number or across the joint: "box1" with suffix "2" contains "12".
	// The full name is built only when the stored name alone did not match.
	return !myNameSuffix.empty() && GetName().find( part ) != std::string::npos;
}

void CQuilloGraphicsBridge::SetName(const std::string& name)
{
	myName = name;
	myNameSuffix.clear();
}

void CQuilloGraphicsBridge::SetBody(b2PhysBody* body)
{
	myBody = body;
	// The listener holds the body as well, so it must follow every change made here.
	// SetCollisionListener does not pass the body on; Serialize does that itself for the listener
	// it creates.
	if( myCollisionListener )
		myCollisionListener->SetBody( body );
}

void CQuilloGraphicsBridge::SetCollisionListener(ICollisionListener* listener)
{
	// Setting the present listener again must change nothing, since the delete below would leave
	// the member pointing at a destroyed object.
	if( listener == myCollisionListener )
		return;
	delete myCollisionListener;
	myCollisionListener = listener;
}

void CQuilloGraphicsBridge::SetNextRopeBody(b2PhysBody* body)
{
	myNextRopeBody = body;
	// The flag is never taken back when a link is set to null. It lets UpdateSprites recognise a
	// former rope piece that has lost both neighbours and undo its stretched scale.
	if( body )
		myRopeLinked = true;
}

void CQuilloGraphicsBridge::SetPrevRopeBody(b2PhysBody* body)
{
	myPrevRopeBody = body;
	if( body )
		myRopeLinked = true;
}

void CQuilloGraphicsBridge::SetResetRecord(CResetRecord* record)
{
	if( record == myResetRecord )
		return;
	delete myResetRecord;
	myResetRecord = record;
}

void CQuilloGraphicsBridge::SetColor(const vorn::CColor< unsigned char >& color)
{
	// The colour is kept even when no sprite can take it, so that it is still saved. AddSprite
	// does not apply it to sprites that come later.
	myColor = color;
	for( const CSpritePtr& sprite : mySprites )
	{
		if( !sprite.IsValid() )
			continue;
		if( vorn::IPixel* image = sprite->GetImageOf( sprite.Get() ) )
			image->SetProperty( vorn::PIXEL_PROPERTY_COLOR, vorn::CAnyContainer( color ) );
	}
}

//.............................................................................

void CQuilloGraphicsBridge::AddSprite(const CSpritePtr& sprite, float initialRotation)
{
	mySprites.push_back( sprite );
	const size_t index = mySprites.size() - 1;
	if( sprite.IsValid() && HasMainSprite() )
	{
		// Every sprite turns about the main sprite's centre.
		const CFloatPoint centre = mySprites[ 0 ]->GetCenterPos();
		// The centre point counts from the sprite's own top-left corner. With the main centre at x
		// 100 and this sprite at x 80 it is 20, and adding 0.5 before truncation rounds a positive
		// offset to the nearest pixel.
		sprite->SetCenterPoint( TruncateToInt( centre.x - static_cast< float >( sprite->GetX() ) + 0.5f ),
			TruncateToInt( centre.y - static_cast< float >( sprite->GetY() ) + 0.5f ) );
	}
	if( myInitialRotations.size() <= index )
		myInitialRotations.resize( index + 1, 0.0f );
	myInitialRotations[ index ] = initialRotation;
}

void CQuilloGraphicsBridge::SetInitialRotation(std::size_t index, float initialRotation)
{
	// The index may lie beyond the present list; the entries in between become 0, meaning no turn
	// of their own.
	if( myInitialRotations.size() <= index )
		myInitialRotations.resize( index + 1, 0.0f );
	myInitialRotations[ index ] = initialRotation;
}

// The overlay is also an ordinary member of mySprites, which is how it gets moved and turned with
// the body. The old one must therefore leave that list before the handle is replaced.
void CQuilloGraphicsBridge::SetOverlaySprite(const CSpritePtr& sprite)
{
	if( myOverlaySprite.IsValid() )
	{
		for( size_t i = 0; i < mySprites.size(); )
		{
			if( mySprites[ i ].Get() == myOverlaySprite.Get() )
			{
				// The last sprite fills the gap, and the index stays where it is so that the moved
				// sprite is checked in the next round.
				mySprites[ i ] = mySprites.back();
				mySprites.pop_back();
			}
			else
			{
				++i;
			}
		}
	}
	myOverlaySprite = sprite;
	if( myOverlaySprite.IsValid() )
	{
		AddSprite( myOverlaySprite, 0 );
		// Placed at once, because Update returns early for a body at rest and the new sprite would
		// stay where it was made.
		UpdateSprites();
	}
}

// Mode 0 removes the overlay and returns to the default animation, and values other than 0, 1 and
// 2 are only logged. A body without a drawing reacts to mode 1 alone; mode 2 does nothing for it.
void CQuilloGraphicsBridge::SetSelectionHighlight(int mode)
{
	vorn::CLog::GetSingleton()->Debug() << "SetSelectionHighlight: " << mode << std::endl;
	if( mode == 0 )
	{
		SetOverlaySprite( CSpritePtr() );
		if( HasMainSprite() )
			mySprites[ 0 ]->PlayAnimation( "default" );
		return;
	}
	if( mode != 1 && mode != 2 )
		return;
	if( myDrawing == nullptr || !HasMainSprite() )
	{
		// A body shown by a sprite file plays the sprite's own highlight.
		if( myDrawing == nullptr && mode == 1 && HasMainSprite() )
			mySprites[ 0 ]->PlayAnimation( "highlight" );
		return;
	}

	// A drawn body: its outline traced with a dashed brush.
	vorn::CBrush brush;
	LoadBrushFromFile( brush, myShapeKind == 3 ? "data/gfx/dashed_double_brush.xml" : "data/gfx/dashed_brush.xml" );
	// Of a collection, only the first drawing is outlined.
	CQuilloDrawingData* outline = myDrawing;
	if( myDrawing->GetType() == DRAWING_TYPE_COLLECTION )
	{
		const std::vector< CQuilloDrawingData* >& members = static_cast< CQuilloDrawingDataCollection* >( myDrawing )->GetDrawings();
		if( !members.empty() )
			outline = members.front();
	}
	// Gives the points one fixed direction before they are traced. The reversal is done in the
	// stored drawing itself, so the new order outlasts this call.
	if( !HasPositiveArea( outline->GetPoints() ) )
		std::reverse( outline->GetPoints().begin(), outline->GetPoints().end() );

	const CSprite* main = mySprites[ 0 ].Get();
	const vorn::CRect< int > rect = main->GetRect();
	const CFloatPoint centre = main->GetCenterPos();
	// Leads from the sprite's present place back to the frame the drawing's points are in. With a
	// creation centre at x 200 and the sprite now centred at 260 the shift is -60, so a sprite
	// edge at 240 gives a corner at 240 + 5 - 60 = 185.
	const Vec2f shift( myCreationCentre.x - centre.x, myCreationCentre.y - centre.y );
	PointList bounds;
	bounds.push_back( Vec2f( static_cast< float >( rect.x + 5 ) + shift.x, static_cast< float >( rect.y + 5 ) + shift.y ) );
	bounds.push_back( Vec2f( static_cast< float >( rect.x + rect.w - 5 ) + shift.x, static_cast< float >( rect.y + rect.h - 5 ) + shift.y ) );

	const Color grey( 45, 45, 45, 255 );
	CSpritePtr canvas( CreateDrawingCanvas( bounds, brush, grey, brush.GetRadius(), 1.0f ) );
	if( !canvas.IsValid() )
		return;
	DrawDrawingPoints( outline->GetPoints(), PointList(), brush, canvas.Get() );
	// The outline was drawn in the creation frame, so it has to be brought to the body's present
	// place and angle. In mode 1 it then joins the sprites and follows the body; in mode 2 it is
	// not added to them and fades where it stands.
	FitSpriteToBody( canvas.Get() );
	if( mode == 1 )
		SetOverlaySprite( canvas );
	else
		FadeSprite( canvas, 1500, 1650 );
}

void CQuilloGraphicsBridge::FitSpriteToBody(CSprite* sprite) const
{
	if( sprite == nullptr || !HasMainSprite() )
		return;

	const CSprite* main = mySprites[ 0 ].Get();
	const vorn::CRect< int > mainRect = main->GetRect();
	const CFloatPoint mainCentre = main->GetCenterPos();
	if( mainRect.w > 0 && mainRect.h > 0 )
	{
		// The turning centre is carried over as a fraction, since the two pictures may differ in
		// size: 10 pixels into a main sprite 40 wide is 0.25, which is 20 in a sprite 80 wide. The
		// check above keeps an empty main sprite from causing a division by zero.
		const float relativeX = ( mainCentre.x - static_cast< float >( mainRect.x ) ) / static_cast< float >( mainRect.w );
		const float relativeY = ( mainCentre.y - static_cast< float >( mainRect.y ) ) / static_cast< float >( mainRect.h );
		const vorn::CRect< int > rect = sprite->GetRect();
		sprite->SetCenterPoint( relativeX * static_cast< float >( rect.w ), relativeY * static_cast< float >( rect.h ) );
	}
	if( myRotate )
		sprite->SetRotation( myLastAngle );
	const CIntPoint screen = CCamera::GetSingleton()->WorldToScreen( CFloatPoint( myLastPosition.x, myLastPosition.y ) );
	sprite->SetCenterPos( screen.x, screen.y );
}

//.............................................................................

void CQuilloGraphicsBridge::Update(const b2PhysVec2& position, float angle, const b2PhysVec2& extra)
{
	// The outlines wait half a second, until a new body has settled in.
	if( DebugOptions().physicsShowWireframeCollisions && HasMainSprite() &&
		GetLevelTime() - myCreationTime > 500 )
	{
		DebugDrawBodyShapes( myBody, white );
	}

	// The comparison is exact, so the smallest movement counts. A change of the camera alone is
	// not noticed here; UpdateSprites can be called directly to place the sprites anew from the
	// stored values.
	if( position.x == myLastPosition.x && position.y == myLastPosition.y && ( !myRotate || angle == myLastAngle ) )
		return;

	myLastPosition = position;
	// With rotation off the stored angle keeps its last value, and the check above ignores the
	// angle, so a body that only turns costs no sprite update.
	if( myRotate )
		myLastAngle = angle;
	myLastExtra = extra;
	UpdateSprites();
}

bool CQuilloGraphicsBridge::StretchRopePiece()
{
	b2PhysBody* own = myBody;
	// The last piece stands in as its own next piece, which the code below recognises in order to
	// take its far end instead of a neighbour's start.
	b2PhysBody* next = myNextRopeBody ? myNextRopeBody : own;
	// With no body, or a broken joint at either piece, nothing has been changed yet, and
	// UpdateSprites places the sprites the ordinary way.
	if( own == nullptr || next->IsJointBroken() || own->IsJointBroken() )
		return false;

	// From the link at the next piece's start (the rope's end for the last
	// piece) back to a little before this piece's start, where it overlaps
	// the piece before it; the first piece starts where the rope does.
	const float half = GetRopePieceHalfLength( own );
	b2PhysVec2 p = next->GetWorldPoint( b2PhysVec2( -GetRopePieceHalfLength( next ), 0 ) );
	if( next == own )
		p = own->GetWorldPoint( b2PhysVec2( half, 0 ) );
	const float before = myPrevRopeBody ? GameplayOptions().ropeOverlap : 0.0f;
	// Local x runs along the piece with 0 in its middle. With a half length of 10 and an overlap
	// of 2 this point lies at -12; the first piece has no overlap and begins at -10.
	const b2PhysVec2 q = own->GetWorldPoint( b2PhysVec2( -( half + before ), 0 ) );

	CCamera* camera = CCamera::GetSingleton();
	const CFloatPoint start = camera->WorldToScreenFloat( CFloatPoint( p.x, p.y ) );
	const CFloatPoint end = camera->WorldToScreenFloat( CFloatPoint( q.x, q.y ) );
	// The vector runs backwards, from the next piece to this one's start. From (100, 50) to (60,
	// 50) on the screen dx is -40, which gives a width of 46, a rotation of pi and a middle at x
	// 80.
	const float dx = end.x - start.x;
	const float dy = end.y - start.y;
	// Five pixels of overlap with the neighbour, plus one before truncation.
	const int width = TruncateToInt( std::sqrt( dx * dx + dy * dy ) + 6.0f );
	const float rotation = std::atan2( dy, dx );
	const CFloatPoint middle( ( start.x + end.x ) * 0.5f, ( start.y + end.y ) * 0.5f );

	for( const CSpritePtr& sprite : mySprites )
	{
		if( !sprite.IsValid() )
			continue;
		// Only the length follows the rope; the height, and so the thickness of the rope, stays.
		sprite->Resize( width, sprite->GetRect().h );
		sprite->SetRotation( rotation );
		// A resized picture is drawn from its corner at its new size and
		// turned about its own middle: the corner goes half the drawn size
		// before the middle, so that the piece spans its neighbours.
		const vorn::CRect< int > rect = sprite->GetRect();
		// With a middle at 80, a width of 46 and scale 1 this is floor( 80 - 23 + 0.5 ) = 57. The
		// size must be the one after Resize, or the piece would sit off its middle.
		sprite->MoveTo( static_cast< int >( std::floor( middle.x - 0.5f * rect.w * sprite->GetScaleX() + 0.5f ) ),
			static_cast< int >( std::floor( middle.y - 0.5f * rect.h * sprite->GetScaleY() + 0.5f ) ) );
	}
	return true;
}

// Works from the stored position and angle alone, so it may be called at any time to place the
// sprites again. A successfully stretched rope piece is finished early, since the ordinary
// placement would undo its position and rotation.
void CQuilloGraphicsBridge::UpdateSprites()
{
	const CIntPoint screen = CCamera::GetSingleton()->WorldToScreen( CFloatPoint( myLastPosition.x, myLastPosition.y ) );

	if( HasMainSprite() && HasRopeNeighbour() )
	{
		if( StretchRopePiece() )
			return;
		for( const CSpritePtr& sprite : mySprites )
			if( sprite.IsValid() )
				sprite->SetScale( 1, 1 );
	}

	// Reached also by a piece whose neighbours are both gone, which the block above no longer
	// handles; its main sprite must not keep a rope scale.
	if( myRopeLinked && HasMainSprite() )
		mySprites[ 0 ]->SetScale( 1, 1 );

	for( size_t i = 0; i < mySprites.size(); ++i )
	{
		const CSpritePtr& sprite = mySprites[ i ];
		if( !sprite.IsValid() )
			continue;
		// At its initial rotation a sprite appears unturned: initial 0.5 and body angle 0.5 give
		// 0. A sprite without an entry in the list counts as 0.
		if( myRotate )
			sprite->SetRotation( myLastAngle - ( i < myInitialRotations.size() ? myInitialRotations[ i ] : 0.0f ) );
		// All sprites get the same point. Their differing offsets lie in their centre points,
		// which AddSprite has set.
		sprite->SetCenterPos( screen.x, screen.y );
	}
}

} // end of namespace quillo

namespace quillo {

//.............................................................................

void CQuilloGraphicsBridge::SetDrawing(CQuilloDrawingData* drawing)
{
	if( drawing == myDrawing )
		return;
	delete myDrawing;
	myDrawing = drawing;
}

// The bridge owns the drawing from here on and changes its points, so the caller must neither
// delete it nor expect it to stay where it was.
void CQuilloGraphicsBridge::AddDrawing(CQuilloDrawingData* drawing)
{
	if( drawing == nullptr )
		return;
	if( myDrawing == nullptr )
		myDrawing = new CQuilloDrawingDataCollection;
	// A bridge that holds a single drawing keeps it, and the new one with it,
	// in a collection.
	if( myDrawing->GetType() != DRAWING_TYPE_COLLECTION )
	{
		CQuilloDrawingDataCollection* collection = new CQuilloDrawingDataCollection;
		// The collection takes over the old drawing, which is why the member is replaced without a
		// delete.
		collection->AddDrawing( myDrawing );
		myDrawing = collection;
	}
	if( HasMainSprite() )
	{
		// Back into the frame the body had when its sprite was made.
		const CFloatPoint centre = mySprites[ 0 ]->GetCenterPos();
		// The move comes before the turn, because the turn is about the creation centre. With
		// creation centre (100, 100) and the sprite now at (150, 100), a point at (150, 120) first
		// goes to (100, 120) and is then turned back.
		drawing->MoveBy( Vec2f( myCreationCentre.x - centre.x, myCreationCentre.y - centre.y ) );
		if( mySprites[ 0 ]->GetTransform() )
			drawing->Rotate( -( myLastAngle - myInitialRotations[ 0 ] ), myCreationCentre );
	}
	static_cast< CQuilloDrawingDataCollection* >( myDrawing )->AddDrawing( drawing );
}

void CQuilloGraphicsBridge::AddStrokeDrawing(CQuilloDrawingData* drawing)
{
	// This must come first: it converts the drawing with the old creation centre, which is
	// replaced below. The new centre is then read from the drawing as converted.
	AddDrawing( drawing );
	if( drawing == nullptr || !HasMainSprite() )
		return;
	const Vec2i centre = drawing->GetCenter();
	myCreationCentre = CFloatPoint( static_cast< float >( centre.x ), static_cast< float >( centre.y ) );
}

CQuilloDrawingData* CQuilloGraphicsBridge::GetDrawingWithPlacement()
{
	if( myDrawing == nullptr )
		return nullptr;
	if( HasMainSprite() )
	{
		const CFloatPoint centre = mySprites[ 0 ]->GetCenterPos();
		CDrawingPlacement placement;
		// The same angle, pivot and offset that AddDrawing applies to new points: they lead from
		// the present place back to the creation frame. Here they are handed to the drawing as a
		// placement.
		placement.angle = -( myLastAngle - myInitialRotations[ 0 ] );
		placement.pivot = myCreationCentre;
		placement.offset = Vec2f( myCreationCentre.x - centre.x, myCreationCentre.y - centre.y );
		myDrawing->SetPlacement( placement );
	}
	return myDrawing;
}

CQuilloDrawingData* CQuilloGraphicsBridge::CopyPlacedDrawing() const
{
	if( myDrawing == nullptr )
		return nullptr;
	// All moves below are made on the copy, so the stored drawing stays in the creation frame.
	CQuilloDrawingData* copy = CloneDrawingData( myDrawing );

	// The top-left of the drawing (less the margin of 5) goes to the top-left
	// of the sprites.
	bool any = false;
	Vec2f least( 0, 0 );
	for( const CSpritePtr& sprite : mySprites )
	{
		if( !sprite.IsValid() )
			continue;
		const Vec2f position( static_cast< float >( sprite->GetX() ), static_cast< float >( sprite->GetY() ) );
		// The first valid sprite sets the start value. Beginning from (0, 0) would win over every
		// sprite at positive coordinates.
		least = any ? Vec2f( std::min( least.x, position.x ), std::min( least.y, position.y ) ) : position;
		any = true;
	}
	if( any )
	{
		const Vec2f topLeft = copy->GetTopLeft();
		// With the sprites' left edge at 100 and the drawing's at 40 the move is 100 - 35 = 65,
		// which puts the drawing at 105, 5 pixels inside.
		copy->MoveBy( Vec2f( least.x - ( topLeft.x - 5.0f ), least.y - ( topLeft.y - 5.0f ) ) );
	}
	// Turned only after the move, since the pivot is the main sprite's centre at its present
	// place.
	if( myLastAngle != 0 && HasMainSprite() )
		copy->Rotate( myLastAngle - myInitialRotations[ 0 ], mySprites[ 0 ]->GetCenterPos() );
	return copy;
}

//.............................................................................

CFloatPoint CQuilloGraphicsBridge::GetRelativeCentre()
{
	// Needs a valid main sprite; Serialize checks for one before it calls this.
	const CSprite* main = mySprites[ 0 ].Get();
	const CFloatPoint centre = main->GetCenterPos();
	float left = static_cast< float >( main->GetX() );
	float top = static_cast< float >( main->GetY() );
	float width = static_cast< float >( main->GetRect().w );
	float height = static_cast< float >( main->GetRect().h );
	if( myDrawing )
	{
		myDrawing->UpdateBoundingBox();
		const CDrawingBox& box = myDrawing->GetBoundingBox();
		// Moves the box from the creation frame to the sprite's present place. With box.min.x 80,
		// creation centre 100 and centre 150 the left edge is 130; for a width of 40 the fraction
		// is 20 / 40 = 0.5, the same wherever the body has moved.
		left = box.min.x + centre.x - myCreationCentre.x;
		top = box.min.y + centre.y - myCreationCentre.y;
		width = box.max.x - box.min.x;
		height = box.max.y - box.min.y;
	}
	// An empty box has no fraction; its centre is the natural answer.
	return CFloatPoint( width != 0 ? ( centre.x - left ) / width : 0.5f,
		height != 0 ? ( centre.y - top ) / height : 0.5f );
}

void CQuilloGraphicsBridge::Serialize(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "shape", vorn::CAnyContainer( myShapeKind ) );
		// The stored name: the per-load number of a listener body is not.
		xml.WriteChildValue( myName, "GameSpecificData" );
		// White is left out as the usual case; reading starts from the present colour and replaces
		// it only by a stored one.
		if( !IsWhite( myColor ) )
			xml.WriteChildObject( myColor, "SpriteColor" );
		if( myCollisionListener )
		{
			xml.StartNode( "CollisionListener" );
			myCollisionListener->Serialize( xml );
			xml.EndNode( "CollisionListener" );
		}
		// The ball is marked resettable even without a record, and reading gives it one by its
		// name alone.
		if( myResetRecord || myName == BALL_NAME )
			xml.WriteAttribute( "reset_phys_pos", vorn::CAnyContainer( true ) );
		// A drawing is written also when it made no sprite (a drawing without
		// points gives none): the drawing would be lost on every save.
		if( !HasMainSprite() && myDrawing == nullptr )
			return;

		// This word picks the branch in ReadSprite, so the two must agree on the three spellings.
		std::string type = "file";
		if( myDrawing )
			type = myDrawing->GetType() == DRAWING_TYPE_COLLECTION ? "drawing_collection" : "drawing";
		xml.WriteAttribute( "type", vorn::CAnyContainer( type ) );
		xml.WriteChildValue( myInitialRotations[ 0 ], "InitialRotation" );
		if( HasMainSprite() )
		{
			const CFloatPoint relative = GetRelativeCentre();
			vorn::WriteFloatPointElement( xml, "CenterPoint", relative.x, relative.y );
		}
		if( myDrawing == nullptr )
			xml.WriteChildValue( mySprites[ 0 ]->GetName(), "GfxFilename" );
		else
			xml.WriteChildObject( *myDrawing, "DrawingData" );
		return;
	}

	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	if( node->HasAttribute( "shape" ) )
		myShapeKind = vorn::CAnyContainerCast< int >( node->GetAttribute( "shape" ) );
	if( xml.HasChild( "GameSpecificData" ) )
	{
		std::string name;
		xml.ReadChildValue( name, "GameSpecificData" );
		SetName( name );
	}

	// One empty handle remains, because ReadSprite assigns to index 0 and may also leave it empty.
	mySprites.clear();
	mySprites.resize( 1 );

	bool resettable = false;
	if( node->HasAttribute( "reset_phys_pos" ) )
		resettable = vorn::CAnyContainerToBool( node->GetAttribute( "reset_phys_pos" ) );
	// The name has to be read before this point for the ball to be recognised.
	if( resettable || myName == BALL_NAME )
		SetResetRecord( new CResetRecord );

	vorn::CColor< unsigned char > color = myColor;
	xml.ReadChildObject( color, "SpriteColor" );

	ICollisionListener* listener = nullptr;
	if( vorn::CXmlNode* element = xml.HasChild( "CollisionListener" ) ? xml.GetChild( "CollisionListener" ) : nullptr )
	{
		const std::string type = element->HasAttribute( "type" ) ? vorn::AnyToString( element->GetAttribute( "type" ) ) : std::string();
		listener = ICollisionListener::CreateNew( type );
		if( listener )
		{
			listener->SetBody( myBody );
			vorn::XmlNodeToObject( element, *listener );
		}
	}
	// Also called with null, so a listener from before the read is deleted when the level names
	// none or an unknown type.
	SetCollisionListener( listener );

	std::string type;
	if( node->HasAttribute( "type" ) )
		type = vorn::AnyToString( node->GetAttribute( "type" ) );
	xml.ReadChildValue( myInitialRotations[ 0 ], "InitialRotation" );
	// Marks a missing "CenterPoint": a stored value is a fraction of a box or sprite, far from
	// -10000, so the check below can tell whether one was read.
	CFloatPoint relative( -10000.0f, -10000.0f );
	vorn::ReadFloatPointElement( xml, "CenterPoint", relative.x, relative.y );

	ReadSprite( xml, type );

	if( HasMainSprite() )
	{
		CSprite* main = mySprites[ 0 ].Get();
		// Taken before the centre point is changed below, so it is the centre of the sprite as
		// ReadSprite made it.
		myCreationCentre = main->GetCenterPos();
		if( relative.x > -10000.0f && relative.y > -10000.0f )
		{
			if( myDrawing )
			{
				// A fraction of the drawing's box, as it was written: the
				// picture turns about the point it turned about when it was
				// saved, wherever the canvas's margins lie. Whole pixels, as
				// when the body was made.
				myDrawing->UpdateBoundingBox();
				const CDrawingBox& box = myDrawing->GetBoundingBox();
				// For a box from 10.2 to 50.2 and a fraction of 0.5 the point is 30.2, rounded to
				// 30; with the sprite's left edge at 5 the centre point becomes 25.
				main->SetCenterPoint( NearestPixel( box.min.x + relative.x * ( box.max.x - box.min.x ) ) - main->GetX(),
					NearestPixel( box.min.y + relative.y * ( box.max.y - box.min.y ) ) - main->GetY() );
			}
			else
				main->SetCenterPoint( TruncateToInt( relative.x * static_cast< float >( main->GetRect().w ) ),
					TruncateToInt( relative.y * static_cast< float >( main->GetRect().h ) ) );
		}
	}
	// Only now is there a sprite to tint, which is why the colour was held back until here.
	if( !IsWhite( color ) )
		SetColor( color );
	else
		myColor = color;

	if( myCollisionListener )
	{
		// The ball's listener uses up a number too, but its name gets no suffix, so lookups by the
		// exact ball name still match.
		++listenerCounter;
		myCollisionListener->SetId( listenerCounter );
		if( myName != BALL_NAME )
			myNameSuffix = std::to_string( listenerCounter );
	}
}

// Fills index 0 and, for the drawing types, hands the drawing to the bridge. A type other than the
// three known ones, or an empty file name, leaves the handle empty, which the caller checks.
void CQuilloGraphicsBridge::ReadSprite(vorn::CXmlSerializer& xml, const std::string& type)
{
	if( type == "file" )
	{
		DebugLine( "Found the gfx_file" );
		std::string file;
		xml.ReadChildValue( file, "GfxFilename" );
		DebugLine( "gfx_file: " + file );
		if( !file.empty() )
			mySprites[ 0 ] = LoadLevelSprite( file, "CQuilloGraphicsBridge" );
	}
	else if( type == "drawing" )
	{
		DebugLine( "Found the drawing" );
		// A single drawing is wrapped in a collection as well, so the next save writes it as
		// "drawing_collection".
		CQuilloDrawingDataCollection* collection = new CQuilloDrawingDataCollection;
		CQuilloDrawingData* drawing = new CQuilloDrawingData;
		xml.ReadChildObject( *drawing, "DrawingData" );
		collection->AddDrawing( drawing );
		DropDamagedLevelDrawings( *collection );
		SetDrawing( collection );
		mySprites[ 0 ] = MakeDrawingSprite( collection );
	}
	else if( type == "drawing_collection" )
	{
		DebugLine( "Found the drawing collection" );
		CQuilloDrawingDataCollection* collection = new CQuilloDrawingDataCollection;
		xml.ReadChildObject( *collection, "DrawingData" );
		// Done before rasterising, so that the sprite and the kept drawing show the same strokes.
		DropDamagedLevelDrawings( *collection );
		SetDrawing( collection );
		mySprites[ 0 ] = MakeDrawingSprite( collection );
	}
}

} // end of namespace quillo
